// The per-customer statistics and the day's balance per supplier: runs,
// markers, sums, credit notes, summary lines and the printed pages.

#include "StatisticsFixture.h"

#include "platform/Printers.h"
#include "statistics/DayBalances.h"
#include "store/TableHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomerStatistics, RunsSumsAndCreditNotes) {
    // Bar Sole sells 10 x 12 + 5,5 x 11 = 180,50 over 15,5 kilos; its row at price 0 counts in the
    // 03 rows but adds no kilos. Il Faro sells 3 x 20 = 60,00. The prices 0 and -10 are the two
    // credit notes reported at the end.
    const TextTable day = DayBookOf({
        SaleRow(1, "A", "Bar Sole", "00001", "ORATA", "10", "12"),
        SaleRow(2, "A", "bar sole", "00009", "ORATA", "5,5", "11"),
        SaleRow(3, "A", "Bar Sole", "00009", "ORATA", "1", "0"),
        SaleRow(4, "B", "Ristorante Il Faro Sul Molo Nord", "00002", "SPIGOLA", "2", "-10"),
        SaleRow(5, "B", "Ristorante Il Faro Sul Molo Nord", "00002", "SPIGOLA", "3", "20"),
    });
    // The list holds the customer codes to mark. 00009 matches Bar Sole's last row, so its line
    // carries //> although its first row has 00001; 99999 matches no row and leaves no trace.
    const CustomerStatistics s = BuildCustomerStatistics(day, {"00009", "99999"});
    const QStringList expected = {
        // The marker is the code of the run's last row.
        PadCut("03 //> Bar Sole", 30) + " -> 15,500Kg. per € 180,50",
        // A long name prints whole and pushes the figures on.
        "02 -> Ristorante Il Faro Sul Molo Nord -> 3,000Kg. per € 60,00",
        "",
        "Numero di clienti diversi in questa lista = 2",
        "Totale  registrazioni in tabella = 5",
        "Totale  Kg. = 18,500",
        "Totale  € = 240,50",
        "Note di Accredito (non conteggiate) = 2",
    };
    EXPECT_EQ(s.lines, expected);
    EXPECT_TRUE(s.hasSales);
    EXPECT_EQ(CustomerRunLine(123, false, "X"), "123 -> X");
}

TEST(CustomerStatistics, DaysWithoutSalesAndRowsThatCannotCount) {
    // Neither a negative price nor a price of 0 is a sale, so hasSales stays false. The customers
    // are listed all the same, with zero kilos and amount: a filled list does not mean that
    // something was sold.
    const TextTable credits = DayBookOf({SaleRow(1, "A", "C1", "1", "ORATA", "2", "-5"),
                                         SaleRow(2, "A", "C2", "2", "ORATA", "1", "0")});
    const CustomerStatistics c = BuildCustomerStatistics(credits, {});
    EXPECT_FALSE(c.hasSales);
    EXPECT_EQ(c.creditNotes, 2);
    EXPECT_EQ(c.lines[0], PadCut("01 -> C1", 30) + " -> 0,000Kg. per € 0,00");

    // The unreadable weight costs the row its kilos and amount, not its place in the run: the line
    // says 02 but sums just 1 kilo at 5. The problem names row 4, the number held in the row, not
    // its position in the table.
    const TextTable bad = DayBookOf({SaleRow(4, "A", "C1", "1", "ORATA", "x", "5"),
                                     SaleRow(5, "A", "C1", "1", "ORATA", "1", "5")});
    const CustomerStatistics b = BuildCustomerStatistics(bad, {});
    EXPECT_EQ(b.problems.lines(), QStringList({"giorno riga 4: peso \"x\" non è un numero"}));
    EXPECT_EQ(b.rows, 2); // still one of the customer's rows
    EXPECT_EQ(b.lines[0], PadCut("02 -> C1", 30) + " -> 1,000Kg. per € 5,00");
}

TEST(SupplierBalance, LinesAndCaption) {
    // The last two rows are one supplier in different case: 5 x 10 - 1 x 10 = 40,00, with the
    // kilos left at the 5 sold. Together with 120,00 for Ab the total is 160.
    const TextTable day = DayBookOf({
        SaleRow(1, "Ab", "C", "1", "ORATA", "10", "12"),
        SaleRow(2, "Rossi Pesca del Mediterraneo Orientale", "C", "1", "ORATA", "5", "10"),
        SaleRow(3, "rossi pesca del mediterraneo orientale", "C", "1", "ORATA", "1", "-10"),
    });
    const SupplierBalance b = BuildSupplierBalance(day);
    // The text up to Ab has 9 characters, so with 30 blanks it ends at 39, one short of the 40
    // columns that longer names such as Rossi fill in the tests below.
    EXPECT_EQ(b.lines,
              QStringList({
                  // A short name is followed by 30 blanks only.
                  "001 -> Ab" + QString(30, QLatin1Char(' ')) + " -> € = 120,00 per 10,000 Kg.",
                  // The credit note lowers the amount; its kilo came back.
                  "002 -> Rossi Pesca del Mediterraneo Orientale -> € = 40,00 per 5,000 Kg.",
              }));
    EXPECT_DOUBLE_EQ(b.total, 160);
    EXPECT_EQ(BalanceCaption(b.total), "Saldo totale = 160,00 euro");
    EXPECT_FALSE(BuildSupplierBalance(
                     DayBookOf({SaleRow(1, "Modificare questa riga...", "", "", "", "", "")}))
                     .hasSales);
}

// The day's balance and the per-customer statistics read the same day: the
// kilos sold are the same in both (a credit note's kilos are goods returned,
// a row at price 0 goods given away), the balance's amount is net of the
// credit notes and the per-customer amount leaves them out.
TEST(DayBalances, CreditNotesCountTheSameInBothStatistics) {
    // The two amounts differ by the credit notes: in the first case the sales are 4,426 x 20 + 5,5
    // x 25 = 226,02, and taking off 1,5 x 9 = 13,50 leaves 212,52. At price 0 the amounts are
    // equal, yet one credit note is counted.
    const struct Case {
        const char* what;
        QList<QStringList> rows;
        QStringList balanceLines;
        double kilos;       // sold, in both statistics
        double netAmount;   // the balance's total
        double salesAmount; // the per-customer total
        int creditNotes;
    } cases[] = {
        {"sales and a credit note of the same supplier",
         {SaleRow(1, "Rossi", "Bar Sole", "00001", "ORATA", "4,426", "20"),
          SaleRow(2, "Rossi", "Da Gino", "00002", "SEPPIA", "5,5", "25"),
          SaleRow(3, "Rossi", "Da Gino", "00002", "SEPPIA", "1,5", "-9")},
         {PadCut("003 -> Rossi", 40) + " -> € = 212,52 per 9,926 Kg."},
         9.926,
         212.52,
         226.02,
         1},
        {"a credit note of a supplier that sold nothing that day",
         {SaleRow(1, "Bianchi", "Bar Sole", "00001", "ORATA", "2", "-10"),
          SaleRow(2, "Rossi", "Bar Sole", "00001", "ORATA", "3", "10")},
         {PadCut("001 -> Bianchi", 40) + " -> € = -20,00 per 0,000 Kg.",
          PadCut("001 -> Rossi", 40) + " -> € = 30,00 per 3,000 Kg."},
         3,
         10,
         30,
         1},
        {"goods given away at price 0",
         {SaleRow(1, "Rossi", "Bar Sole", "00001", "ORATA", "2", "10"),
          SaleRow(2, "Rossi", "Bar Sole", "00001", "ORATA", "1", "0")},
         {PadCut("002 -> Rossi", 40) + " -> € = 20,00 per 2,000 Kg."},
         2,
         20,
         20,
         1},
        {"no credit note",
         {SaleRow(1, "Rossi", "Bar Sole", "00001", "ORATA", "2", "10"),
          SaleRow(2, "Verdi", "Da Gino", "00002", "ORATA", "1,25", "8")},
         {PadCut("001 -> Rossi", 40) + " -> € = 20,00 per 2,000 Kg.",
          PadCut("001 -> Verdi", 40) + " -> € = 10,00 per 1,250 Kg."},
         3.25,
         30,
         30,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy that can be sorted, since the two statistics need different orders: rows of one
        // supplier must stand together for the balance, rows of one customer for the other.
        // Otherwise one name could give several lines.
        TextTable day = DayBookOf(c.rows);
        SortTableBy1Column(day, DayField::Supplier);
        const SupplierBalance b = BuildSupplierBalance(day);
        SortTableBy1Column(day, DayField::CustomerName);
        const CustomerStatistics s = BuildCustomerStatistics(day, {});
        EXPECT_EQ(b.lines, c.balanceLines);
        // Decimals such as 4,426 are not exact in binary, so the sums are compared with a
        // tolerance far below a gram or a cent.
        EXPECT_NEAR(b.kilos, c.kilos, 1e-9);
        EXPECT_NEAR(s.kilos, c.kilos, 1e-9);
        EXPECT_TRUE(s.lines.contains("Totale  Kg. = " + FormatKilos(c.kilos)));
        EXPECT_NEAR(b.total, c.netAmount, 1e-9);
        EXPECT_NEAR(s.amount, c.salesAmount, 1e-9);
        EXPECT_EQ(s.creditNotes, c.creditNotes);
    }
}

// Each line's amount is rounded once to the cent, as the documents carry it,
// and the sums are sums of such amounts: 3 x 0,335 is 1,02, not 1,005.
TEST(CustomerStatistics, AmountsAreSumsOfLinesRoundedToTheCent) {
    // 0,5 x 0,67 = 0,335 sits on the half cent and goes up to 0,34 on each row, and 3 x 0,34 =
    // 1,02. Rounding only the final sum could not reach 1,02.
    const TextTable day = DayBookOf({
        SaleRow(1, "A", "Bar Sole", "00001", "ORATA", "0,5", "0,67"),
        SaleRow(2, "A", "Bar Sole", "00001", "ORATA", "0,5", "0,67"),
        SaleRow(3, "A", "Bar Sole", "00001", "ORATA", "0,5", "0,67"),
    });
    const CustomerStatistics s = BuildCustomerStatistics(day, {});
    EXPECT_EQ(s.lines[0], PadCut("03 -> Bar Sole", 30) + " -> 1,500Kg. per € 1,02");
    const SupplierBalance b = BuildSupplierBalance(day);
    EXPECT_EQ(b.lines[0],
              "003 -> A" + QString(30, QLatin1Char(' ')) + " -> € = 1,02 per 1,500 Kg.");
    EXPECT_DOUBLE_EQ(b.total, 1.02);
}

// A line wider than the page prints smaller, whole; the others as they are.
TEST(CustomerStatistics, ALongNamePrintsWhole) {
    // The pages are recorded here instead of printed, until ResetPrinters at the end undoes it for
    // the tests that follow.
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    const QString name = "Società Cooperativa fra Armatori e Pescatori del Medio Adriatico";
    const TextTable day = DayBookOf({SaleRow(1, "A", name, "00001", "ORATA", "10", "12")});
    const CustomerStatistics s = BuildCustomerStatistics(day, {});
    PrintCustomerStatistics("12/12/2026", s.lines);
    const plat::RecordedDocument& doc = rec.lastDocument();
    bool found = false;
    for (const plat::DrawnItem& i : doc.items)
        if (i.kind == plat::DrawnItem::Text && i.text.contains(name)) {
            found = true;
            EXPECT_LE(i.xMm + i.widthMm, doc.pages[0].printableMm.width()) << i.text.toStdString();
        }
    // Without this check the test would pass if the name were cut or split over two items, since
    // the loop would then compare nothing.
    EXPECT_TRUE(found);
    plat::ResetPrinters();
}

TEST(CustomerStatistics, PrintedPages) {
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    struct Case {
        int lines, pages;
    };
    // The first page has room for 50 lines, yet exactly 50 already give a second page; the 51st
    // line goes onto that page and adds no third.
    for (const Case c : {Case{3, 1}, Case{50, 2}, Case{51, 2}}) {
        // Drops the earlier case's document, so that findText cannot answer from it.
        rec.clear();
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines.append(QStringLiteral("L%1").arg(i + 1));
        PrintCustomerStatistics("12/12/2026", lines);
        const plat::RecordedDocument& doc = rec.lastDocument();
        ASSERT_EQ(doc.pages.size(), c.pages) << c.lines;
        const plat::DrawnItem* first = rec.findText("001  L1");
        ASSERT_NE(first, nullptr);
        EXPECT_DOUBLE_EQ(first->yMm, 25);
        EXPECT_EQ(first->fontName, "Courier New");
        EXPECT_FALSE(first->bold);
        EXPECT_NE(rec.findText("Peso e totale imponibile per Cliente del 12/12/2026"), nullptr);
        // Later pages carry a shorter title, which is not a part of the first page's longer one,
        // so finding it proves the second heading. Lines are 5 mm apart: L50 stands at 25 + 49 x 5
        // = 270.
        if (c.pages > 1) {
            EXPECT_NE(rec.findText("Peso per Cliente del 12/12/2026"), nullptr);
            EXPECT_DOUBLE_EQ(rec.findText("050  L50")->yMm, 270);
        }
    }
    plat::ResetPrinters();
}

TEST(CustomerStatistics, SavedFileLines) {
    EXPECT_EQ(CustomerStatisticsFileLines("12/12/2026", "13/12/2026 10:05", {"a", "b"}),
              QStringList({"", "Peso totale per Cliente del giorno 12/12/2026",
                           "calcolato il 13/12/2026 10:05", "", "a", "b"}));
    // The period's dates come as year, month and day without separators and are turned round:
    // 20160910 becomes 10/09/2016.
    EXPECT_EQ(ResultFileLines("13/12/2026 10:05", "20160101", "20160910", {"x"}),
              QStringList({"", "Saldo calcolato il 13/12/2026 10:05",
                           "dal: 01/01/2016 al: 10/09/2016", "", "x"}));
}

} // namespace
