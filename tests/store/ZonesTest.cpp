/*
 * Checks how the zone list moves between its text file, the table in memory and the lines of the
 * picker. Most tests put bytes in the file or leave it missing, call LoadZoneList, and compare the
 * table and picker; those on editing change the table, call SaveZoneList and read the bytes back.
 * A missing file and an empty one are different cases throughout: the first brings the built-in
 * zones, the second an empty list. Table rows and columns count from 1, picker items and split
 * file lines from 0, so row 31 is items()[30].
 */
#include "RegistryTestSupport.h"

#include "store/CodeLists.h"
#include "store/RegistryFiles.h"
#include "store/TableHelpers.h"
#include "store/Zones.h"

namespace {

// The helpers give the three views of one list that the tests compare: raw file bytes, table, and
// picker lines. Column 1 of the table holds the zone text and column 2 its area.
class ZonesTest : public RegistryTest {
protected:
    void writeZones(const QByteArray& bytes) { app.write("_2020_Zona.txt", bytes); }
    QByteArray zoneFile() const { return app.read("_2020_Zona.txt"); }
    TextTable& zones() { return Data().Zones; }
    QStringList items() const { return Sinks().zones->items(); }
};

} // namespace

TEST_F(ZonesTest, MissingFileGivesTheBuiltInZonesWrittenAtOnce) {
    LoadZoneList();
    ASSERT_EQ(zones().rowCount(), 83);
    ASSERT_EQ(items().size(), 83);
    EXPECT_EQ(items().first(), "A0018 - Mar Artico\tFAO n.18");
    EXPECT_EQ(items().last(), "C - Prodotto di acquacoltura\tAllevato");
    // Row 31 is 250 characters with four blanks at its end: its list item
    // keeps them, the table and the file lose them.
    EXPECT_TRUE(items()[30].endsWith("sudovestoccidentali    \tFAO n.27 VII"));
    EXPECT_EQ(BuiltInZoneText(31).size(), 250);
    EXPECT_TRUE(zones()(1, 31).endsWith("sudovestoccidentali"));

    const QByteArray bytes = zoneFile();
    // The digest covers the whole file, so a change to one zone, blank or line end fails here even
    // where the sample lines below do not look.
    EXPECT_EQ(sha1(bytes), "e2a8ffd872fd5164d564788ddea7c47a3550bffd");
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 84); // 83 lines and nothing after the last CR LF
    EXPECT_EQ(lines[0], "A0018 - Mar Artico\tFAO n.18\r");
    EXPECT_TRUE(lines[30].endsWith("sudovestoccidentali\tFAO n.27 VII\r"));
    EXPECT_EQ(lines[82], "C - Prodotto di acquacoltura\tAllevato\r");
    // æ and ø are single Windows-1252 bytes.
    EXPECT_EQ(lines[24], "A02275 - Islanda e isole F\xE6r\xF8"
                         "er\tFAO n.27 V\r");
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());

    // The next load reads the file.
    LoadZoneList();
    EXPECT_EQ(zones().rowCount(), 83);
    // The picker line now joins text and area with " - ", while the load that made the built-in
    // list joined them with a TAB. Code that takes a picker line apart has to expect both forms.
    EXPECT_EQ(items().first(), "A0018 - Mar Artico - FAO n.18");
    EXPECT_EQ(items()[24],
              QStringLiteral("A02275 - Islanda e isole F\u00e6r\u00f8er - FAO n.27 V"));
    EXPECT_EQ(zoneFile(), bytes);
}

// The zone file written with the other built-in lists and then loaded is the
// zone list the loader alone makes of a missing file: the same file, table
// and picker lines. A file that was there stays as it is.
TEST_F(ZonesTest, BuiltInZonesWrittenWithTheOtherListsLoadAsTheLoaderAloneMakesThem) {
    LoadZoneList();
    const QByteArray alone = zoneFile();
    const std::vector<TextRow> rows = zones().rows();
    const QStringList picker = items();
    // The file has to go first, because WriteMissingBuiltInLists leaves a list alone when its file
    // exists.
    ASSERT_TRUE(QFile::remove(app.path() + QStringLiteral("/_2020_Zona.txt")));
    // Emptying the table makes sure the rows compared below come from the second load and are not
    // left over from the first.
    zones().resize(2, 0);

    const QStringList written = WriteMissingBuiltInLists();
    ASSERT_TRUE(written.contains(Paths().ZonesFilePath));
    plat::WaitForFoldersSettled();
    EXPECT_EQ(zoneFile(), alone);
    // Changed since it was written: the load neither reads nor writes it.
    writeZones("A9 - Mare\tFAO n.9\r\n");
    // The second argument hands the load the list that was written earlier. The file now holds one
    // zone, yet the table must get all the built-in rows, which shows the disk is not read.
    LoadZoneList(false, TakeFileWrittenBehind(Paths().ZonesFilePath, nullptr));
    EXPECT_EQ(zones().rows(), rows);
    EXPECT_EQ(items(), picker);
    EXPECT_EQ(zoneFile(), "A9 - Mare\tFAO n.9\r\n") << "the list is not written again";
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());

    // A zone file that was there is left alone and read.
    EXPECT_FALSE(WriteMissingBuiltInLists().contains(Paths().ZonesFilePath));
    EXPECT_EQ(zoneFile(), "A9 - Mare\tFAO n.9\r\n");
}

TEST_F(ZonesTest, BuiltInZonesAsListed) {
    EXPECT_EQ(BuiltInZoneCount(), 83);
    const struct {
        int row;
        const char* text;
        const char* area;
    } rows[] = {
        {6, "A022710a - Azores grounds", "FAO n.27 XA"},
        {19, "A02273a - Skagerrak and Kattegat", "FAO n.27 IIIa"},
        {20, "A02273d - Mar Baltico", "FAO n.27 IIId"},
        {28, "A02276 - Rockall,  Costa nordoccidentale della Scozia e Irlanda del Nord",
         "FAO n.27 VI"},
        {32, "A02277a - Mare d'Irlanda", "FAO n.27 VIIA"},
        {51, "A0327 - Mar Baltico", "FAO n.27 IIId"},
        {58, "A083711 - Mediterraneo Baleari", "FAO n.37.1.1"},
        {80, "A1284 - Atlantico Antartico", "FAO n.48"},
        {82, "B - Prodotto della pesca in acqua dolce", "Pesca in acqua dolce"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(BuiltInZoneText(r.row), r.text) << r.row;
        EXPECT_EQ(BuiltInZoneArea(r.row), r.area) << r.row;
    }
    EXPECT_EQ(BuiltInZoneText(27),
              QStringLiteral("A02275b - Fondali delle isole F\u00e6r\u00f8er"));
    // A row one past the last, 84 of 83, gives an empty text and not an error.
    EXPECT_TRUE(BuiltInZoneText(84).isEmpty());
}

// An empty file counts as a list the user has emptied, so the built-in zones do not return and the
// file stays at zero bytes.
TEST_F(ZonesTest, EmptyFileGivesNoZonesAndIsNotRewritten) {
    writeZones("");
    LoadZoneList();
    EXPECT_EQ(zones().rowCount(), 0);
    EXPECT_EQ(Sinks().zones->count(), 0);
    EXPECT_EQ(zoneFile(), QByteArray());
}

TEST_F(ZonesTest, LinesOfAnyFormLoad) {
    // The line is split at its first TAB, so later TABs belong to the area: "A1\tFAO\tmore" gives
    // "A1" and "FAO\tmore". The text loses blanks at both ends, the area just those at its end,
    // and an area with nothing left becomes "-".
    struct Case {
        const char* what;
        QByteArray line;
        QString text, area;
        QByteArray saved; // the line the next save writes ("" for none)
    } cases[] = {
        {"no TAB", "A0227 - Atlantico nord-orientale", "A0227 - Atlantico nord-orientale", "-",
         "A0227 - Atlantico nord-orientale\t-\r\n"},
        {"blanks around the fields", "  A0227 - X  \t  FAO n.27  ", "A0227 - X", "  FAO n.27",
         "A0227 - X\t  FAO n.27\r\n"},
        {"two TABs", "A1\tFAO\tmore", "A1", "FAO\tmore", "A1\tFAO\tmore\r\n"},
        {"empty line", "", "", "-", ""},
        {"blanks only", "    ", "", "-", ""},
        {"TAB and blanks", "A2\t   ", "A2", "-", "A2\t-\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeZones(c.line + "\r\n");
        LoadZoneList();
        // Even an empty line takes a table row and a picker line, " - -"; it is the save that
        // drops it.
        ASSERT_EQ(zones().rowCount(), 1);
        EXPECT_EQ(zones()(1, 1), c.text);
        EXPECT_EQ(zones()(2, 1), c.area);
        EXPECT_EQ(items(), QStringList{c.text + " - " + c.area});
        ASSERT_TRUE(SaveZoneList());
        // A row without zone text is not written, even though its area holds "-". The two blank
        // cases therefore leave an empty file, not a line with a lone dash.
        EXPECT_EQ(zoneFile(), c.saved);
    }
}

// Loading neither sorts nor merges: a repeated zone keeps its own row and its place in the file.
TEST_F(ZonesTest, FileOrderIsKeptAndEqualZonesStaySeparate) {
    writeZones("B\tx\r\nA\ty\r\nB\tx\r\n");
    LoadZoneList();
    EXPECT_EQ(items(), (QStringList{"B - x", "A - y", "B - x"}));
}

TEST_F(ZonesTest, DeletingZonesInTheEditor) {
    LoadZoneList();
    zones()(1, 2) = QString(); // the editor empties both fields
    zones()(2, 2) = QString();
    ASSERT_TRUE(SaveZoneList());
    LoadZoneList();
    ASSERT_EQ(zones().rowCount(), 82);
    EXPECT_EQ(zones()(1, 1), "A0018 - Mar Artico");
    // Row 2 was left out of the file, so the zone that was third moves up. Row numbers are not
    // stable across a save and a load.
    EXPECT_EQ(zones()(1, 2), "A0227 - Atlantico nord-orientale");
    EXPECT_EQ(items().size(), 82);
    EXPECT_EQ(zoneFile().count("\r\n"), 82);

    // Just the text is blanked here and the areas stay filled, which is enough for the save to
    // leave out all 82 rows.
    for (int r = 1; r <= zones().rowCount(); ++r)
        zones()(1, r) = "  ";
    ASSERT_TRUE(SaveZoneList());
    EXPECT_EQ(zoneFile(), QByteArray());
    LoadZoneList();
    EXPECT_EQ(zones().rowCount(), 0); // the built-in zones come back only when the file is deleted
    EXPECT_EQ(zoneFile(), QByteArray());
}

TEST_F(ZonesTest, SaveCleansTheZoneTextAndFailsWithoutTouchingAnything) {
    zones().resize(2, 1);
    zones()(1, 1) = "  A9\tcon TAB  ";
    zones()(2, 1) = "FAO\r\nn.9";
    ASSERT_TRUE(SaveZoneList());
    // A TAB inside the text becomes a blank, since the next load would split the line there. CR
    // and LF each become a blank too, hence the two between "FAO" and "n.9".
    EXPECT_EQ(zoneFile(), QByteArray("A9 con TAB\tFAO  n.9\r\n"));
    // The inner TAB is replaced in the written line alone; the table keeps it until the file is
    // loaded again.
    EXPECT_EQ(zones()(1, 1), "A9\tcon TAB"); // end blanks gone from the table too

    zones()(1, 1) = "  A8  ";
    Paths().ZonesFilePath = unwritablePath();
    EXPECT_FALSE(SaveZoneList());
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
    // The trimmed text reaches the table after a successful write, so a failed save leaves the
    // blanks the user typed. The earlier save raised no message, which is why one is counted.
    EXPECT_EQ(zones()(1, 1), "  A8  "); // the table stays as it was
}

// Failing to write the new file costs one message but not the list: table and picker are filled as
// if the write had worked.
TEST_F(ZonesTest, UnwritableMissingFileStillGivesTheBuiltInZones) {
    Paths().ZonesFilePath = unwritablePath();
    LoadZoneList();
    EXPECT_EQ(zones().rowCount(), 83);
    EXPECT_EQ(items().size(), 83);
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
}

TEST_F(ZonesTest, ShowFormShowsThePicker) {
    writeZones("A\tB\r\n");
    LoadZoneList();
    // Without the argument a load fills the picker and opens no window, so it can run unseen.
    EXPECT_TRUE(windowCalls.isEmpty());
    LoadZoneList(true);
    EXPECT_EQ((windowCalls), (QList<QPair<StoreWindow, bool>>{{StoreWindow::ZonePicker, true}}));
}

TEST_F(ZonesTest, LongFileIsReadWholeWithAWarning) {
    QByteArray bytes;
    // Three rows over kMaxTableRows: the limit brings a warning and cuts nothing, so the last row
    // must still be "Z" followed by n.
    const int n = kMaxTableRows + 3;
    for (int i = 1; i <= n; ++i)
        bytes += "Z" + QByteArray::number(i) + "\tA\r\n";
    writeZones(bytes);
    LoadZoneList();
    EXPECT_EQ(zones().rowCount(), n);
    EXPECT_EQ(items().size(), n);
    EXPECT_EQ(zones()(1, n), "Z" + QString::number(n));
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    // The message has to name the number of rows found, not just say that there are too many.
    EXPECT_TRUE(plat::DialogScript::messages().first().contains(QString::number(n)));
}
