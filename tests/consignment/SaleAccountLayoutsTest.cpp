// The printed consignment layouts through the recording printer: the pages,
// the positions of the key items, the totals and their conditions.

#include "ConsignmentTestSupport.h"

#include "consignment/AccountDrawing.h"
#include "consignment/SaleAccountLayouts.h"
#include "core/Globals.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "DemoTexts.h"
#include "platform/Printers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The job points at the fixture's own lines and totals, so a test fills them with setLines,
// changes single values afterwards and then prints. The captions a layout reports are collected in
// order, which lets a test check the first and the last one.
class LayoutTest : public PrintedAccountTest {
protected:
    QList<SaleAccountLineValue> lines;
    SaleAccountTotals totals;
    SaleAccountPrintJob job;
    QStringList captions;

    void SetUp() override {
        PrintedAccountTest::SetUp();
        job.Lines = &lines;
        job.Totals = &totals;
        job.SetCaption = [this](const QString& c) { captions << c; };
    }

    // Line i weighs i at price 10, so its amount is 10 * i and a line can be recognised by its
    // figures. The totals are fixed and do not follow the lines: three lines amount to 60 while
    // Gross stays 1000. Both are overwritten here, so a test's own changes have to come after the
    // call.
    void setLines(int n, const QString& description = QStringLiteral("Orata")) {
        lines.clear();
        for (int i = 1; i <= n; ++i) {
            SaleAccountLineValue v;
            v.Description = description;
            v.AlphaCodeText = " (SBG)";
            v.Weight = i;
            v.Price = 10;
            v.Amount = 10.0 * i;
            v.VatRate = 10;
            v.Packages = QString::number(i);
            lines << v;
        }
        totals = SaleAccountTotals{};
        totals.AccountNumberText = "41";
        totals.AccountDateText = "15/03/2024";
        totals.TransportDocRefText = "DDT 7";
        // The figures agree among themselves: 1000 less 8% is 920, the VAT on it at 10% is 92, and
        // 920 + 92 = 1012. With no expenses Net equals Total. Taxable2 and Taxable3 keep their
        // defaults, so a test that wants their lines printed has to set them.
        totals.Gross = 1000;
        totals.CommissionPercent = 8;
        totals.Commission = 80;
        totals.Taxable1 = 920;
        totals.Vat1 = 92;
        totals.Total = 1012;
        totals.AdvanceExpenses = 0;
        totals.Net = 1012;
        totals.TotalWeight = 55.5;
    }
};

TEST_F(LayoutTest, DefaultLayoutPagesLinesAndTotals) {
    Settings().PrintSideOffset = 10;
    Settings().PrintTopOffset = 5;
    setLines(30);
    PrintSaleAccountDefault(WithPaperNow(job));
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(at("pagina 1 di 2", 1), QPointF(160, 5));
    EXPECT_EQ(at("pagina 2 di 2", 2), QPointF(160, 5));
    EXPECT_EQ(at("Pesca Ruvolo", 1), QPointF(10, 5));
    EXPECT_EQ(at("Cooperativa Alba", 1), QPointF(120, 21));
    EXPECT_TRUE(text("Cooperativa Alba", 1)->bold);
    EXPECT_EQ(at("41", 1), QPointF(20, 42));
    EXPECT_EQ(at("Qualità", 1), QPointF(21, 51));
    // Line 1 at T+55, line 29 at T+195, line 30 alone on page 2 at T+55.
    EXPECT_EQ(at("Orata (SBG)", 1).y(), 60);
    EXPECT_DOUBLE_EQ(endOf("001 ", 1), 20);
    EXPECT_EQ(at("029 ", 1).y(), 200);
    EXPECT_EQ(at("030 ", 2).y(), 60);
    EXPECT_DOUBLE_EQ(endOf("30,000", 2), 139);
    EXPECT_DOUBLE_EQ(endOf("300,00", 2), 189);
    EXPECT_DOUBLE_EQ(endOf("10", 2), 199);
    EXPECT_EQ(at("Continua ...", 1), QPointF(140, 211));
    EXPECT_EQ(text("Continua ...", 2), nullptr);
    EXPECT_EQ(text("Totale Euro", 1), nullptr);
    // Totals: classes 2 and 3 left out, class 1 printed, expenses always.
    EXPECT_EQ(at("Imponibile Totale", 2), QPointF(140, 211));
    EXPECT_DOUBLE_EQ(endOf("1.000,00", 2), 200);
    EXPECT_EQ(at("Commissioni (8,00%)", 2), QPointF(140, 216));
    EXPECT_EQ(text("Imponibile IVA 22%", 2), nullptr);
    // The classes left out keep their room: this line stands 25 mm under the commission line at
    // 216, not at the next step of 5 mm.
    EXPECT_EQ(at("Imponibile IVA 10%", 2), QPointF(140, 241));
    EXPECT_EQ(at("Spese anticipate", 2), QPointF(140, 256));
    EXPECT_EQ(at("Totale Euro", 2), QPointF(140, 261));
    EXPECT_DOUBLE_EQ(endOf("1.012,00", 2), 200);
    EXPECT_EQ(text("Kg. Totali = 55,50"), nullptr);
    EXPECT_EQ(captions.first(), QStringLiteral("Selezione ..."));
    EXPECT_EQ(captions.last(), QStringLiteral("Pagina 2 di 2 in corso..."));
}

TEST_F(LayoutTest, DefaultLayoutOptionsAndTwentyNineLinesOnOnePage) {
    // Twenty-nine lines fill the page exactly, so neither a second page nor the continuation text
    // may appear.
    setLines(29);
    totals.Taxable2 = 100;
    totals.Vat2 = 22;
    // The two extra arguments turn on the total weight and the two lines on the intra-Community
    // supply. The totals column starts at 130 here and at 140 in the test above, whose side offset
    // is 10.
    PrintSaleAccountDefault(WithPaperNow(job, true, true));
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(text("Continua ..."), nullptr);
    EXPECT_EQ(at("Imponibile IVA 22%"), QPointF(130, 216));
    EXPECT_EQ(at("Kg. Totali = 55,50"), QPointF(15, 246));
    EXPECT_EQ(at("Cessione Intercomunitaria non imponibile"), QPointF(15, 226));
    EXPECT_EQ(at("Articolo EX 41 comma 1 DDLL 331/93"), QPointF(15, 231));
}

TEST_F(LayoutTest, LetterheadLayoutPageGeometryAndBuiltInLetterhead) {
    Firm().FirmHeader[1] = "SEBROLANT BELMUSTRA";
    setLines(33);
    PrintSaleAccountLetterhead(WithPaperNow(job));
    // Hp 287, T 0: H 177, 32 lines a page, bottom block at 222.
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(at("033 ", 2).y(), 55);
    EXPECT_EQ(at("032 ", 1).y(), 210);
    // The firm's own name, telephone and tax number, from its header.
    EXPECT_EQ(at("SEBROLANT BELMUSTRA", 1), QPointF(0, 0));
    EXPECT_EQ(at("Telefoni: uff. 071 22", 1), QPointF(14, 14));
    EXPECT_EQ(at("Cod. Fisc e Part. IVA 01234567890", 1), QPointF(8, 18));
    EXPECT_EQ(text("Cooperativa Alba", 1)->fontSize, 8);
    EXPECT_EQ(at("Continua ...", 1), QPointF(130, 238));
    EXPECT_EQ(at("pagina 1 di 2", 1), QPointF(170, 0));
    // The code text begins with a blank of its own and this layout shows a second one before it,
    // where the default layout prints a single blank.
    EXPECT_EQ(at("Orata  (SBG)", 1), QPointF(11, 55));
    EXPECT_EQ(at("Peso Kg.", 1), QPointF(115, 46));
    EXPECT_EQ(at("Imponibile Totale", 2), QPointF(130, 226));
    EXPECT_EQ(at("Imponibile IVA 10%", 2), QPointF(130, 247));
    // No expenses: no expenses line with the setting off.
    EXPECT_EQ(text("Spese anticipate", 2), nullptr);
    EXPECT_EQ(at("Totale Euro", 2), QPointF(130, 277));
    EXPECT_TRUE(captions.contains(QStringLiteral("riga 32 stampata")));
}

// The layout prints the account's computed totals and never changes them:
// the figures on paper are the ones the summary file and the yearly check get.
TEST_F(LayoutTest, LetterheadLayoutExpensesPercentagePrintsTheComputedTotal) {
    // The flag is a number, and -1 turns it on. The printed total then splits into three lines:
    // 1012 with VAT, the expenses of 30, and 1012 - 30 = 982 as Totale Euro.
    Settings().ExpensesPercentInConsignment = -1;
    setLines(2);
    totals.AdvanceExpenses = 30;
    totals.Total = 1012;
    // The job points at totals, so a layout that wrote to it would change the fixture's own
    // object. Comparing with this copy shows such a change.
    const SaleAccountTotals before = totals;
    PrintSaleAccountLetterhead(WithPaperNow(job));
    EXPECT_DOUBLE_EQ(totals.Total, before.Total);
    EXPECT_DOUBLE_EQ(totals.Commission, before.Commission);
    EXPECT_NE(text("1.012,00"), nullptr);
    EXPECT_EQ(at("Totale Ivato"), QPointF(130, 267));
    EXPECT_EQ(at("Spese Acc. (*)"), QPointF(130, 272));
    EXPECT_NE(text("982,00"), nullptr); // Totale Euro = Total - expenses
    EXPECT_EQ(at(ExpensesFootnote()), QPointF(2, 267));
    EXPECT_EQ(at("Pesca Ruvolo srl"), QPointF(0, 0));
    EXPECT_EQ(text("Cooperativa Alba")->fontSize, 9);
}

TEST_F(LayoutTest, PlainLayoutSubtotalsCapitalsAndFixedPlace) {
    // Nineteen lines are one more than the 18 of a page, and the lower-case name shows that the
    // layout prints capitals.
    setLines(19, "orata");
    lines[18].VatRate = 4;
    lines[17].Price = -3.5;
    lines[17].Amount = -63;
    totals.Taxable3 = 50;
    totals.Vat3 = 2;
    PrintSaleAccountPlain(WithPaperNow(job));
    ASSERT_EQ(pages(), 2);
    // Page 1: 18 lines and the subtotal of their amounts (10 + ... + 170 - 63).
    EXPECT_EQ(at("ORATA  (SBG)", 1), QPointF(21, 93));
    EXPECT_EQ(at("Importo parziale di questa pagina", 1), QPointF(90, 215));
    EXPECT_NE(text("1.467,00", 1), nullptr);
    EXPECT_DOUBLE_EQ(endOf("1.467,00", 1), 178);
    EXPECT_NE(text("-3,50", 1), nullptr);
    EXPECT_EQ(at("Continua ...", 1), QPointF(1, 226));
    EXPECT_EQ(at("ORATA  (SBG)", 2).y(), 93);
    EXPECT_NE(text("04", 2), nullptr);
    EXPECT_EQ(text("Importo parziale di questa pagina", 2), nullptr);
    EXPECT_EQ(at("Orvanta, 15/03/2024", 1), QPointF(10, 29));
    EXPECT_EQ(at("Conto Vendita n. ", 1), QPointF(110, 29));
    EXPECT_EQ(at("PESCA RUVOLO VIA DEL PORTO 3", 1), QPointF(0, 8));
    EXPECT_EQ(text("PESCA RUVOLO VIA DEL PORTO 3", 1)->fontName, QStringLiteral("Arial"));
    EXPECT_EQ(at("p.IVA 09876543210", 1), QPointF(20, 54));
    EXPECT_EQ(at("pagina 1 di 2", 1), QPointF(170, 1));
    // Totals: class 3 then class 1, class 2 left out.
    EXPECT_EQ(at("Imp.le e Iva 4%", 2), QPointF(90, 232));
    EXPECT_EQ(at("Imp.le e Iva 10%", 2), QPointF(90, 237));
    EXPECT_EQ(text("Imp.le e Iva 22%", 2), nullptr);
    // Taxable amount and VAT of a class share one label and have a column each, ending at 145 and
    // 163.
    EXPECT_DOUBLE_EQ(endOf("920,00", 2), 145);
    EXPECT_DOUBLE_EQ(endOf("92,00", 2), 163);
    EXPECT_EQ(at("Netto Euro", 2), QPointF(90, 257));
    for (const plat::DrawnItem& i : doc().items)
        EXPECT_FALSE(i.kind == plat::DrawnItem::Text && i.bold) << i.text.toStdString();
}

TEST_F(LayoutTest, NumberedLayoutRulesUnderDescriptionGroups) {
    setLines(3);
    lines[1].Description = "ORATA";
    lines[2].Description = "Spigola";
    lines[0].Description = "Orata";
    PrintSaleAccountNumbered(WithPaperNow(job), false);
    // Rules under the second line (the group ends) and the last one only.
    const QList<double> rules = hRules(1);
    EXPECT_FALSE(rules.contains(99));
    EXPECT_TRUE(rules.contains(104));
    EXPECT_TRUE(rules.contains(109));
    EXPECT_EQ(at("CONTO VENDITA N. 41"), QPointF(5, 45));
    EXPECT_EQ(at("pag. 1 di 1"), QPointF(54, 45));
    EXPECT_EQ(at("Orvanta, 15/03/2024"), QPointF(5, 30));
    EXPECT_EQ(at("Cooperativa Alba"), QPointF(122, 59));
    EXPECT_EQ(at("Via Molo 9"), QPointF(122, 64));
    EXPECT_DOUBLE_EQ(endOf("Peso Kg."), 139);
    EXPECT_EQ(at("Imponibile IVA 10%"), QPointF(140, 246));
    EXPECT_DOUBLE_EQ(endOf("1.012,00"), 200);
}

TEST_F(LayoutTest, NumberedLayoutWithGridOnEveryPage) {
    setLines(25);
    PrintSaleAccountNumbered(WithPaperNow(job), true);
    // Hp 287, T 0: H 137, 24 lines a page.
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(at("025 ", 2), QPointF(-1, -1)); // the numbered layouts print no line numbers
    EXPECT_EQ(at("Orata  (SBG)", 2), QPointF(1, 95));
    EXPECT_EQ(at("pag. 2 di 2", 2), QPointF(54, 45));
    EXPECT_EQ(at("Continua ...", 1), QPointF(140, 238));
    for (int page : {1, 2}) {
        bool grid = false;
        // The grid is recognised as a box from 85 down to 85 + 137 = 222. Rounding to whole
        // millimetres keeps small fractions in the drawn positions from failing the match.
        for (const plat::DrawnItem& i : doc().items)
            if (i.page == page && i.kind == plat::DrawnItem::Box && std::round(i.yMm) == 85 &&
                std::round(i.y2Mm - i.yMm) == 137)
                grid = true;
        EXPECT_TRUE(grid) << "page " << page;
    }
}

TEST_F(LayoutTest, CasesLayoutCountsCasesOverEveryPage) {
    setLines(25);
    lines[0].Packages = "0";
    lines[1].Packages = "abc";
    lines[2].Packages = "";
    lines[3].Packages = "7";
    totals.Taxable3 = 10;
    totals.Vat3 = 0.4;
    PrintSaleAccountWithCases(WithPaperNow(job));
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(at("025 ", 2).y(), 95);
    EXPECT_DOUBLE_EQ(endOf("025 ", 2), 9);
    // Line 4 holds 7 cases; lines 1 to 3 none, so their cells stay empty.
    EXPECT_EQ(at("007 ", 1).y(), 110);
    EXPECT_DOUBLE_EQ(endOf("007 ", 1), 19);
    EXPECT_EQ(at("001 ", 1).y(), 95);
    int casesCells = 0;
    // The cases column is told from the line numbers by its right edge. Page 1 has 24 lines and
    // three of them have no cases, which leaves 21.
    for (const plat::DrawnItem& i : doc().items)
        if (i.kind == plat::DrawnItem::Text && i.page == 1 && std::round(i.xMm + i.widthMm) == 19)
            ++casesCells;
    EXPECT_EQ(casesCells, 21); // lines 4 to 24
    // 7 + 5 + 6 + ... + 25 cases.
    EXPECT_EQ(at("Totale n. Colli = 322", 2), QPointF(1, 234));
    EXPECT_EQ(at("Imponibile Totale", 2), QPointF(150, 226));
    // The class-3 VAT would stand 2 mm right of the others: on this 200 mm
    // page that is off the sheet, so it ends with them.
    EXPECT_DOUBLE_EQ(endOf("0,40", 2), 200);
    EXPECT_DOUBLE_EQ(endOf("1.000,00", 2), 200);
    EXPECT_EQ(at("Continua ...", 1), QPointF(160, 238));
    EXPECT_EQ(at("Colli", 1), QPointF(11, 86));
}

TEST_F(LayoutTest, LayoutSettingChoosesTheLayout) {
    setLines(1);
    // Settings 0 and 5 both lead to the heading of the default layout; the other values have a
    // marker of their own.
    const QList<QPair<int, QString>> cases = {{0, "Qualità"},      {5, "Qualità"},
                                              {1, "Vs. Bolla n."}, {2, "Denom. prodotto"},
                                              {3, "Descrizione"},  {6, "Colli"}};
    for (const auto& [layout, marker] : cases) {
        // Without this the documents of the earlier layouts would still be counted and searched.
        rec->clear();
        PrintSaleAccountLayout(WithPaperNow(job), layout);
        EXPECT_EQ(rec->documents().size(), 1) << layout;
        EXPECT_NE(text(marker), nullptr) << layout;
    }
}

} // namespace

namespace {

// A customer's credit note keeps the invoice it corrects in the account's
// reference field: the account takes the supplier's delivery note from
// another row of the supplier, and never prints the invoice reference as one.
TEST_F(LayoutTest, CreditNoteReferenceIsNeverTheSuppliersDeliveryNote) {
    // The credit note, known by its negative price, is the supplier's last row. The account still
    // has to take DDT 44 from the sale before it.
    QList<QStringList> rows = {SaleRow("DELTA", "Orata", "1", "10"),
                               SaleRow("DELTA", "Sarda", "1", "-10")};
    rows[0][DayField::AccountTransportRef - 1] = QStringLiteral("DDT 44");
    rows[1][DayField::AccountTransportRef - 1] = QStringLiteral("Rif.Fat. 9 - 12/12/2026");
    const TextTable list = BuildAccountRows(DayBookOf(rows));
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list(AccountColumn::TransportDocRef, 1), QStringLiteral("DDT 44"));

    for (int layout : {0, 1, 2, 3, 4, 6}) {
        for (const QString& reference :
             {QStringLiteral("Rif.Fat. 9 - 12/12/2026"), QStringLiteral("R.Fat. 9 - 12/12/2026")}) {
            rec->clear();
            setLines(2);
            // Set after setLines, which writes DDT 7 into this field. Both spellings contain Fat.,
            // the piece searched for below.
            totals.TransportDocRefText = reference;
            PrintSaleAccountLayout(WithPaperNow(job), layout);
            for (const QString& t : doc().texts())
                EXPECT_FALSE(t.contains(QStringLiteral("Fat.")))
                    << layout << " " << t.toStdString();
        }
    }
}

} // namespace

namespace {

// An account made of the longest texts of the demo's registries, lists,
// settings and days prints every character of every field in every layout,
// automatic and manual, and nothing runs past the sheet.
TEST_F(LayoutTest, TheLongestDemoTextsArePrintedWhole) {
    for (int i = 1; i <= 7; ++i)
        Firm().FirmHeader[size_t(i)] = DemoSetting(QStringLiteral("DS_intesta%1").arg(i));
    Settings().ConsignmentFooterText = BuiltInFooterSentence(4) + BuiltInFooterSentence(5);
    CurrentRecords& a = Current();
    a.AddresseeName1 = LongestDemoField("_2020_Fornitori.txt", SupplierField::Name1);
    a.AddresseeName2 = LongestDemoField("_2020_Fornitori.txt", SupplierField::Name2);
    a.AddresseeStreet = LongestDemoField("_2020_Fornitori.txt", SupplierField::Street);
    a.AddresseeTown = LongestDemoField("_2020_Fornitori.txt", SupplierField::PostcodeTown);
    a.AddresseeVatNumber = LongestDemoField("_2020_Fornitori.txt", SupplierField::VatNumber);
    const QString species = LongestDayField(DayField::Species) + QLatin1Char(' ') +
                            LongestDayField(DayField::LatinName);
    for (bool manual : {false, true}) {
        for (int layout : {0, 1, 2, 3, 4, 6}) {
            if (manual && layout == 6) continue;
            // Manual layouts are traced as 100 more, so 103 is manual layout 3.
            SCOPED_TRACE((manual ? 100 : 0) + layout);
            rec->clear();
            setLines(3, species);
            totals.Taxable3 = 10;
            totals.Vat3 = 0.4;
            if (manual)
                PrintManualAccountLayout(WithPaperNow(job), layout);
            else
                PrintSaleAccountLayout(WithPaperNow(job), layout);
            // A long field may be drawn in several pieces, so it is looked for in the joined
            // texts.
            const QString joined = JoinedDrawnTexts(doc());
            QStringList whole = {a.AddresseeName1,
                                 a.AddresseeStreet,
                                 a.AddresseeTown,
                                 species.toUpper().left(20),
                                 totals.AccountNumberText,
                                 totals.TransportDocRefText,
                                 Settings().ConsignmentFooterText};
            // Layout 2 is held to the VAT number instead of the second name and the first header
            // line.
            if (layout != 2) whole << a.AddresseeName2 << Firm().FirmHeader[1];
            if (layout == 2) whole << a.AddresseeVatNumber;
            for (const QString& t : whole)
                EXPECT_TRUE(PrintedWhole(joined, t)) << t.toStdString();
            EXPECT_EQ(TextsPastTheSheet(doc(), 200, 6), QStringList());
        }
    }
}

} // namespace
