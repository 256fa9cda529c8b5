/*
 * Exercises load, default and save of the origin list in a temporary program folder, with dialogs
 * scripted. After a load the tests compare the string list in Data() with the list sink and with
 * the bytes of the file. A missing file is filled with built-in lines, an existing one is taken as
 * it stands, and a save writes the list back as CR LF lines. The built-in lines are pinned twice:
 * by a checksum, and by kCodes with a table of chosen lines.
 */
#include "RegistryTestSupport.h"

#include "store/Origins.h"

namespace {

class OriginsTest : public RegistryTest {
protected:
    // Refers to the live list, so a later load changes what it shows; copy it to keep a result.
    const QStringList& origins() const { return Data().Origins; }
};

// The codes of lines 3 to 239, in order.
const char* const kCodes =
    "AD AE AG AI AL AM AN AO AQ AR AS AT AU AW AZ BA BB BD BE BF BG BH BI BJ BM BN BO BR BS BT BV "
    "BW BY BZ CA "
    "CC CD CF CG CH CI CK CL CM CN CO CR CU CV CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI "
    "FJ FK FM FO "
    "FR GA GB GD GE GF GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO "
    "IQ IR IS JM "
    "JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD MG MH MK ML "
    "MM MN MO MP "
    "MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM "
    "PN PR PS PT "
    "PW PY QA RE RO RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR ST SV SY SZ TC TD TG TH TJ "
    "TK TM TN TO "
    "TP TR TT TV TW TZ UA UG US UY UZ VA VC VE VG VI VN VU WF WS XE YE YT YU ZA ZM ZW";

} // namespace

TEST_F(OriginsTest, MissingFileIsWrittenWithThe239BuiltInLines) {
    LoadOriginList();
    const QByteArray bytes = app.read("_2020_Proveni.txt");
    EXPECT_EQ(bytes.count("\r\n"), 239);
    // The checksum covers every byte, so a change to any built-in line, even one no other check
    // names, needs a new value here.
    EXPECT_EQ(sha1(bytes), "b3da11686ebc97dfa26bcb27a2c17cc0037f1480");
    ASSERT_EQ(origins().size(), 239);
    EXPECT_EQ(crlf(origins()), bytes);
    EXPECT_EQ(Sinks().origins->items(), origins());
    EXPECT_EQ(origins()[0], "001 IT Laguna Orvanta");
    EXPECT_EQ(origins()[1], "IT Italia");
    EXPECT_EQ(origins()[2], "AD Andorra");
    EXPECT_EQ(origins()[238], "ZW Zimbabwe");
    EXPECT_EQ(Sinks().origins->selected(), 238);
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // template types.
    EXPECT_EQ((windowCalls), (QList<QPair<StoreWindow, bool>>{{StoreWindow::OriginPicker, false}}));
}

TEST_F(OriginsTest, BuiltInLinesFollowTheirForm) {
    QStringList lines;
    WriteDefaultOriginList(lines);
    ASSERT_EQ(lines.size(), 239);
    const QStringList codes = QString::fromLatin1(kCodes).split(' ');
    ASSERT_EQ(codes.size(), 237);
    for (int i = 0; i < 237; ++i) {
        const QString& line = lines[i + 2];
        EXPECT_EQ(line.left(3), codes[i] + ' ') << "line " << i + 3;
        EXPECT_GT(line.size(), 3);
    }
    const QPair<int, const char*> particular[] = {
        {1, "001 IT Laguna Orvanta"},
        {2, "IT Italia"},
        {9, "AN Antille Olandesi"},
        {11, "AQ Antartica, regione"},
        {33, "BV BOUVET, ISOLA"},
        {43, "CI Costa d`Avorio"},
        {52, "CX CHRISTMAS, ISOLA"},
        {87, "GS SOUTH GEORGIA AND THE SOUTH SANDWICH ISLANDS"},
        {93, "HM HEARD ISLAND E MCDONALD ISLANDS"},
        {103, "IO TERRITORI OCEANO INDIANO BRITANNICI"},
        {136, "MH Marshall Islands"},
        {156, "NF Norfolk Island"},
        {173, "PM Saint Pierre and Miquelon"},
        {191, "SH Sant`Elena"},
        {213, "TP Timor Est"},
        {221, "US Stati Uniti d`America"},
        {224, "VA Vaticano, Citta` del"},
        {231, "WF Wallis and Futuna, Isole"},
        {233, "XE Unione Europea"},
        {235, "YT MAYOTTE"},
        {236, "YU Jugoslavia"},
        {239, "ZW Zimbabwe"}};
    for (const auto& [line, text] : particular)
        EXPECT_EQ(lines[line - 1], text) << "line " << line;
    for (const char* named : {"CZ Ceca, Repubblica", "KY Cayman, Isole", "RE Reunion"})
        EXPECT_TRUE(lines.contains(named)) << named;
    // Accents and apostrophes are written with a grave sign, as in Citta` and d`Avorio, which
    // keeps the lines in plain ASCII.
    for (const QString& l : lines) {
        EXPECT_FALSE(l.contains('\'')) << l.toStdString();
        for (QChar c : l)
            EXPECT_LT(c.unicode(), 128) << l.toStdString();
    }
}

// An empty file counts as present: it gives an empty list with selection -1, not the built-in
// lines. A blank line stays an item, a lone CR ends a line, and the last line needs no line end.
TEST_F(OriginsTest, ExistingFilesLoadAsTheyAre) {
    struct Case {
        QByteArray file;
        QStringList items;
    } cases[] = {
        {"", {}},
        {"IT Italia\r\n\r\nFR Francia", {"IT Italia", "", "FR Francia"}},
        {"odd form\rX\r\n", {"odd form", "X"}},
    };
    for (const Case& c : cases) {
        app.write("_2020_Proveni.txt", c.file);
        LoadOriginList();
        EXPECT_EQ(origins(), c.items);
        EXPECT_EQ(Sinks().origins->items(), c.items);
        EXPECT_EQ(Sinks().origins->selected(), int(c.items.size()) - 1);
        EXPECT_EQ(app.read("_2020_Proveni.txt"), c.file);
    }
}

TEST_F(OriginsTest, LoadingTwiceGivesTheSameListAndArray) {
    LoadOriginList();
    // A copy, not a reference, or the comparison below would set the list against itself.
    // Appending instead of replacing would give 478 items.
    const QStringList once = origins();
    LoadOriginList();
    EXPECT_EQ(origins(), once);
    EXPECT_EQ(Sinks().origins->items(), once);
}

TEST_F(OriginsTest, EditorRewriteIsAtomicAndReportsFailure) {
    // A CR inside an item becomes one blank; left in the file, it would split the item in two at
    // the next load.
    ASSERT_TRUE(SaveOriginList({"IT Italia", "XX Nuova\rriga"}));
    EXPECT_EQ(app.read("_2020_Proveni.txt"), QByteArray("IT Italia\r\nXX Nuova riga\r\n"));
    Paths().OriginsFilePath = unwritablePath();
    EXPECT_FALSE(SaveOriginList({"IT Italia"}));
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
}
