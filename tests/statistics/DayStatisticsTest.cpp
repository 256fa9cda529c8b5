// The day statistics per supplier and species: grouping, averages, credit
// notes, the rows that cannot count, the list texts, the sections one
// supplier prints and the printed pages.

#include "StatisticsFixture.h"

#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "statistics/DayBalances.h"
#include "statistics/DayStatistics.h"
#include "statistics/StatisticsCommon.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kBlank20(20, QLatin1Char(' '));
const QString kBlank40(40, QLatin1Char(' '));

// The expected lines are laid out by the same DaySpeciesLine that the program offers, so comparing
// with them checks the figures and texts but not the columns; the bar positions are checked on
// their own in the first test.
QString speciesLine(const char* species, const char* weight, const char* amount,
                    const char* average) {
    return DaySpeciesLine(QString::fromUtf8(species), QString::fromUtf8(weight),
                          QString::fromUtf8(amount), QString::fromUtf8(average));
}

TEST(DayStatistics, GroupsPerSupplierAndSpeciesWithCreditNotesApart) {
    // ORATA sells 10 x 12 + 5,5 x 11 = 180,50 over 15,5 kilos, on average 11,65; species, like
    // suppliers, are matched without regard to case. The negative price goes to a separate ACC.
    // ORATA group with 2 x -12 = -24,00.
    const TextTable day = DayBookOf({
        SaleRow(1, "Rossi Pesca", "Bar Sole", "00001", "ORATA", "10", "12"),
        SaleRow(2, "Rossi Pesca", "Bar Luna", "00002", "orata", "5,5", "11"),
        SaleRow(3, "ROSSI PESCA", "Bar Sole", "00001", "SPIGOLA", "7,25", "10"),
        SaleRow(4, "Rossi Pesca", "Bar Sole", "00001", "ORATA", "2", "-12"),
        SaleRow(5, "Bianchi", "Bar Sole", "00001", "TRIGLIA DI SCOGLIO GRANDE", "3", "20"),
    });
    // The names come back sorted and without repeats, ROSSI PESCA joined to Rossi Pesca, although
    // Bianchi is the last row of the day.
    const QStringList suppliers = DaySupplierNames(day);
    EXPECT_EQ(suppliers, QStringList({"Bianchi", "Rossi Pesca"}));
    const DayStatisticsResult r = BuildDayStatistics(day, suppliers);
    EXPECT_TRUE(r.problems.isEmpty());
    EXPECT_TRUE(r.hasSales);
    // The total amount is net of the credit note: 60 + 180,50 + 72,50 - 24 = 289,00. The total
    // weight includes its kilos: 3 + 15,5 + 7,25 + 2 = 27,750. The long species name is cut to its
    // first 20 characters.
    const QStringList expected = {
        "Bianchi",
        speciesLine("TRIGLIA DI SCOGLIO G", "3,000", "60,00", "20,00"),
        " ",
        "Rossi Pesca",
        speciesLine("ACC. ORATA", "2,000", "-24,00", "-12,00"),
        speciesLine("ORATA", "15,500", "180,50", "11,65"),
        speciesLine("SPIGOLA", "7,250", "72,50", "10,00"),
        " ",
        kBlank40 + " totale importo € 289,00",
        kBlank40 + " totale        kg 27,750",
    };
    EXPECT_EQ(r.lines, expected);
    // The species lines are 74 characters, their bars under the headings'.
    const QStringList headings = DayStatisticsHeadings();
    const QString line = r.lines[1];
    EXPECT_EQ(line.size(), 74);
    // These positions count from 1, so the bar at 22 has index 21.
    for (int pos : {22, 44, 54, 65}) {
        EXPECT_EQ(headings[0].at(pos - 1), QLatin1Char('|')) << pos;
        EXPECT_EQ(headings[1].at(pos - 1), QLatin1Char('|')) << pos;
        EXPECT_EQ(line.at(pos - 1), QLatin1Char('|')) << pos;
    }
    EXPECT_EQ(headings[0].size(), 73);
}

TEST(DayStatistics, AnAmountTooWideForItsColumnIsCut) {
    // 1000 x 100 gives 100000,00, nine characters, of which eight are kept: the last decimal is
    // lost, the whole euros are not. The weight 1000,000 has eight and stays whole.
    const TextTable day = DayBookOf({SaleRow(1, "A", "C", "1", "ORATA", "1000", "100")});
    const DayStatisticsResult r = BuildDayStatistics(day, DaySupplierNames(day));
    EXPECT_EQ(r.lines[1], speciesLine("ORATA", "1000,000", "100000,0", "100,00"));
}

// Weights show as they are typed, to the gram, whatever decimals each row
// was typed with: "27,5", "80" and "13,645" line up as 27,500, 80,000 and
// 13,645 in the lists, their printouts and files.
TEST(StatisticsWeights, ThreeDecimalsAsWeightsAreTyped) {
    // Half a gram rounds up, as 0,0005 to 0,001, and -0,0004, which rounds to zero, shows no minus
    // sign. Thousands get no separator.
    const struct {
        double kg;
        const char* text;
    } cases[] = {
        {27.5, "27,500"},   {80, "80,000"},     {13.645, "13,645"}, {0, "0,000"},
        {0.0005, "0,001"},  {-2.25, "-2,250"},  {1.0005, "1,001"},  {12345.5, "12345,500"},
        {-0.0004, "0,000"}, {31.005, "31,005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatKilos(c.kg), QString::fromUtf8(c.text)) << c.kg;

    // The weights add up to 27,5 + 80 + 13,645 + 12000,25 = 12121,395 and the amounts to 275 + 800
    // + 136,45 + 12000,25 = 13211,70; the customer and supplier lines below must show the same two
    // sums.
    const TextTable day = DayBookOf({
        SaleRow(1, "Rossi", "Bar Sole", "00001", "ORATA", "27,5", "10"),
        SaleRow(2, "Rossi", "Bar Sole", "00001", "SPIGOLA", "80", "10"),
        SaleRow(3, "Rossi", "Bar Sole", "00001", "TRIGLIA", "13,645", "10"),
        SaleRow(4, "Rossi", "Bar Sole", "00001", "TONNO", "12000,25", "1"),
    });
    const DayStatisticsResult r = BuildDayStatistics(day, DaySupplierNames(day));
    QStringList weights;
    // Section 2, between the second and the third bar, is the weight. The species come sorted by
    // name, so TONNO precedes TRIGLIA though its row is the last.
    for (const QString& line : r.lines.mid(1, 4))
        weights << line.section(QLatin1Char('|'), 2, 2).trimmed();
    EXPECT_EQ(weights, QStringList({"27,500", "80,000", "12000,250", "13,645"}));
    // A weight wider than its column is shown whole, never cut.
    EXPECT_TRUE(r.lines.last().endsWith(" totale        kg 12121,395"));
    const CustomerStatistics c = BuildCustomerStatistics(day, {});
    EXPECT_EQ(c.lines[0], PadCut("04 -> Bar Sole", 30) + " -> 12121,395Kg. per € 13211,70");
    EXPECT_TRUE(c.lines.contains("Totale  Kg. = 12121,395"));
    EXPECT_EQ(BuildSupplierBalance(day).lines[0],
              PadCut("004 -> Rossi", 40) + " -> € = 13211,70 per 12121,395 Kg.");
}

TEST(DayStatistics, DaysWithoutSalesAndRowsThatCannotCount) {
    struct Case {
        const char* what;
        QList<QStringList> rows;
        bool hasSales;
        int lines;    // list lines (0: an empty list)
        int problems; // rows named as not counted
    };
    QStringList placeholder = SaleRow(1, "Modificare questa riga...", "", "", "", "", "");
    // Five lines are one supplier with one species: name, species line, blank and two totals. Such
    // a list can exist without sales, as for credit notes alone or a weight of 0. An empty price
    // is reported as a problem, unlike the placeholder's empty fields, and with no row left to
    // count the supplier's name is dropped too.
    const Case cases[] = {
        {"placeholder only", {placeholder}, false, 0, 0},
        {"credit notes only", {SaleRow(1, "A", "C", "1", "ORATA", "2", "-5")}, false, 5, 0},
        {"no weight", {SaleRow(1, "A", "C", "1", "ORATA", "0", "5")}, false, 5, 0},
        {"weight not a number",
         {SaleRow(1, "A", "C", "1", "ORATA", "abc", "5"),
          SaleRow(2, "A", "C", "1", "ORATA", "1", "5")},
         true,
         5,
         1},
        {"empty price", {SaleRow(7, "A", "C", "1", "ORATA", "1", "")}, false, 0, 1},
    };
    for (const Case& c : cases) {
        const TextTable day = DayBookOf(c.rows);
        const DayStatisticsResult r = BuildDayStatistics(day, DaySupplierNames(day));
        EXPECT_EQ(r.hasSales, c.hasSales) << c.what;
        EXPECT_EQ(r.lines.size(), c.lines) << c.what;
        EXPECT_EQ(r.problems.lines().size(), c.problems) << c.what;
    }
    // A group without weight has the average 0, not a division by zero.
    const TextTable zero = DayBookOf({SaleRow(1, "A", "C", "1", "ORATA", "0", "5")});
    EXPECT_EQ(BuildDayStatistics(zero, {"A"}).lines[1],
              speciesLine("ORATA", "0,000", "0,00", "0,00"));
    // The row left out is named by its row number and field.
    const TextTable bad = DayBookOf({SaleRow(12, "A", "C", "1", "ORATA", "1,2,3", "5")});
    EXPECT_EQ(BuildDayStatistics(bad, {"A"}).problems.lines(),
              QStringList({"giorno riga 12: peso \"1,2,3\" non è un numero"}));
}

TEST(DayStatistics, ClickCaptionsAndSupplierSections) {
    const struct {
        const char* supplier;
        const char* caption;
    } captions[] = {
        {"Rossi Pesca", "Stampa_Rossi Pesca"},
        {"  Rossi  ", "Stampa_Rossi"},
        {"     Rossi", "Stampa_Rossi"},
        {" ", ""},
        {"", ""},
    };
    // Blanks around the name are removed, and a name of blanks alone gives an empty caption, not a
    // bare Stampa_.
    for (const auto& c : captions)
        EXPECT_EQ(SupplierPrintCaption(QString::fromUtf8(c.supplier)), QString::fromUtf8(c.caption))
            << c.supplier;

    // "Rossi" is the start of "Rossi Pesca"; each keeps its own lines.
    const TextTable day = DayBookOf({
        SaleRow(1, "Rossi", "C", "1", "ORATA", "1", "10"),
        SaleRow(2, "Rossi Pesca", "C", "1", "SPIGOLA", "2", "10"),
    });
    const DayStatisticsResult list = BuildDayStatistics(day, DaySupplierNames(day));
    const struct {
        int line, supplier;
    } lines[] = {{0, 0}, {1, -1}, {2, -1}, {3, 1}, {4, -1}, {6, -1}, {7, -1}, {-1, -1}};
    for (const auto& c : lines)
        EXPECT_EQ(SupplierAtLine(list, c.line), c.supplier) << c.line;
    EXPECT_EQ(SupplierSection(list, 0),
              QStringList({speciesLine("ORATA", "1,000", "10,00", "10,00"), " "}));
    // The last section runs to the end of the list and so brings along the totals of the whole
    // day: 1 + 2 = 3,000 kilos, not the supplier's own 2. An index past the last supplier gives an
    // empty section.
    const QStringList last = SupplierSection(list, 1);
    ASSERT_EQ(last.size(), 4);
    EXPECT_EQ(last[0], speciesLine("SPIGOLA", "2,000", "20,00", "10,00"));
    EXPECT_TRUE(last[3].endsWith(" totale        kg 3,000"));
    EXPECT_TRUE(SupplierSection(list, 2).isEmpty());
}

TEST(DayStatistics, SavedFileHoldsHeadingsAndList) {
    const QStringList headings = DayStatisticsHeadings();
    const QStringList lines = {"A", "x", " ", "B", "y", " ", "t1", "t2"};
    EXPECT_EQ(
        DayStatisticsFileLines(headings, lines),
        QStringList({"", headings[0], headings[1], "", "A", "x", " ", "B", "y", " ", "t1", "t2"}));
}

// Gives each test a recording printer with a known page size. googletest runs TearDown even when
// an ASSERT ends the test body early, so the printer is reset then too.
class DayStatisticsPrintTest : public ::testing::Test {
protected:
    plat::RecordingPrinterDevice* rec = nullptr;
    // A4 with 5 mm margins: 287 mm printable, so R = 50 and 49 lines a page.
    void SetUp() override {
        rec = &plat::UseRecordingPrinter(QStringLiteral("Prova"), QPageSize(QPageSize::A4),
                                         QMarginsF(5, 5, 5, 5));
    }
    void TearDown() override { plat::ResetPrinters(); }
};

TEST_F(DayStatisticsPrintTest, PagesOfTheWholeList) {
    // Both results fit the height divided by 5 mm, rounded, less 7: 287 / 5 = 57,4 gives 57 and
    // then 50.
    EXPECT_EQ(StatisticsPageCapacity(287), 50);
    EXPECT_EQ(StatisticsPageCapacity(282.5), 49); // 56.5 rounds to 56

    const QStringList headings = DayStatisticsHeadings();
    struct Case {
        int lines;
        int pages;
        int onFirstPage;
    };
    // 49 lines fill the first page exactly and open no second one; 60 leave 11 for page 2, which
    // therefore begins with riga 50.
    for (const Case c : {Case{10, 1, 10}, Case{49, 1, 49}, Case{60, 2, 49}}) {
        rec->clear();
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines.append(QStringLiteral("riga %1").arg(i + 1));
        PrintStatisticsList("Statistica del giorno 12/12/2026", headings[0], headings[1], lines);
        const plat::RecordedDocument& doc = rec->lastDocument();
        ASSERT_EQ(doc.state, plat::RecordedDocument::Ended) << c.lines;
        ASSERT_EQ(doc.pages.size(), c.pages) << c.lines;
        for (int page = 1; page <= c.pages; ++page) {
            // Empty texts and other drawn items are left out to keep the indexes below fixed:
            // title, two headings, then the list.
            QList<plat::DrawnItem> texts;
            for (const plat::DrawnItem& item : doc.itemsOnPage(page))
                if (item.kind == plat::DrawnItem::Text && !item.text.isEmpty()) texts.append(item);
            ASSERT_GE(texts.size(), 3);
            EXPECT_EQ(texts[0].text,
                      QStringLiteral("Statistica del giorno 12/12/2026 pag. %1 di %2")
                          .arg(page)
                          .arg(c.pages));
            EXPECT_DOUBLE_EQ(texts[0].yMm, 5);
            EXPECT_EQ(texts[1].text, headings[0]);
            EXPECT_DOUBLE_EQ(texts[2].yMm, 15);
            EXPECT_EQ(texts[3].text, page == 1 ? "riga 1" : "riga 50");
            EXPECT_DOUBLE_EQ(texts[3].yMm, 25);
            for (const plat::DrawnItem& t : texts) {
                EXPECT_EQ(t.fontName, "Courier New");
                EXPECT_TRUE(t.bold);
                EXPECT_DOUBLE_EQ(t.xMm, 10);
            }
            // The last line of a full page stands at 25 + 5 x 48 = 265 mm. The second page repeats
            // the title and headings, so it holds 3 + 60 - 49 = 14 texts.
            if (page == 1)
                EXPECT_DOUBLE_EQ(texts.last().yMm, 25 + 5 * (c.onFirstPage - 1)) << c.lines;
            else
                EXPECT_EQ(texts.size(), 3 + c.lines - c.onFirstPage);
        }
    }
    rec->clear();
    // An empty list starts no document at all, so no page with headings alone comes out.
    PrintStatisticsList("t", headings[0], headings[1], {});
    EXPECT_TRUE(rec->documents().isEmpty());
}

TEST_F(DayStatisticsPrintTest, OneSupplierSection) {
    const QStringList headings = DayStatisticsHeadings();
    PrintSupplierSection("Rossi", headings, {"a", " "});
    const QStringList texts = rec->lastDocument().texts();
    EXPECT_EQ(texts.mid(texts.size() - 5),
              QStringList({"Rossi", headings[0], headings[1], "a", " "}));
    const plat::DrawnItem* name = rec->findText("Rossi");
    ASSERT_NE(name, nullptr);
    // The name stands at the very top, where the whole list has its title at 5 mm, but the lines
    // begin at 25 in both.
    EXPECT_DOUBLE_EQ(name->yMm, 0);
    EXPECT_DOUBLE_EQ(name->fontSize, 10);
    EXPECT_DOUBLE_EQ(rec->findText("a")->yMm, 25);
}

} // namespace

// A statistics file that the program cannot read is replaced only after the
// agent's Yes to a question naming it; the new file can be read by all.
TEST_F(StatisticsFixture, AStatisticsFileThatCannotBeReadIsReplacedOnlyAfterYes) {
    const QString path = app.file("Statistiche/20261212_Statistica.txt");
    // Both answers start from the same unreadable file, written anew each time: after No it must
    // be found unchanged, after Yes replaced.
    for (int answer : {plat::vbNo, plat::vbYes}) {
        SCOPED_TRACE(answer);
        app.write("Statistiche/20261212_Statistica.txt", "illeggibile\r\n");
        // With write permission alone the old file stays recognisable: if others can read it
        // afterwards, it has been replaced.
        QFile::setPermissions(path, QFile::WriteOwner);
        plat::DialogScript::clear();
        // The first answer is for the question, the second for the message that follows it after
        // Yes and No alike.
        plat::DialogScript::answer(answer);
        plat::DialogScript::answer(plat::vbOK);
        bool saved = false;
        {
            // The read fault lasts only for this block, so it is over before the file is read back
            // below.
            plat::ReadFault fault("20261212_Statistica.txt");
            saved = SaveStatisticsFile(path, {"riga 1", "riga 2"});
        }
        ASSERT_EQ(plat::DialogScript::messages().size(), 2);
        EXPECT_TRUE(plat::DialogScript::messages().at(0).contains(path));
        EXPECT_EQ(plat::DialogScript::log().at(0).buttons, plat::vbYesNo | plat::vbExclamation);
        EXPECT_EQ(saved, answer == plat::vbYes);
        EXPECT_EQ(plat::DialogScript::messages().at(1) == "fatto...", answer == plat::vbYes);
        EXPECT_EQ(bool(QFile::permissions(path) & QFile::ReadOther), answer == plat::vbYes);
        // The owner's read permission was taken away above and must return before the content can
        // be compared.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner);
        EXPECT_EQ(app.read("Statistiche/20261212_Statistica.txt"),
                  answer == plat::vbYes ? QByteArray("riga 1\r\nriga 2\r\n")
                                        : QByteArray("illeggibile\r\n"));
    }
}
