// The printed manual accounts through the recording printer: pages, the
// positions of the key items, the totals rows and their conditions, the
// rules of the envelope layouts.

#include "ConsignmentTestSupport.h"

#include "consignment/ManualAccount.h"
#include "consignment/SaleAccountLayouts.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "platform/Vb.h"

#include <gtest/gtest.h>

namespace {

class ManualLayoutTest : public PrintedAccountTest {
protected:
    SaleAccount account;
    SaleAccountPrintJob job;
    QStringList captions;

    void SetUp() override {
        PrintedAccountTest::SetUp();
        plat::SetSystemDecimalChar(QLatin1Char(','));
        SettingsRecord& s = Settings();
        s = SettingsRecord{};
        s.ConsignmentFooterText = "Piede del conto";
        job.SetCaption = [this](const QString& c) { captions << c; };
    }
    void TearDown() override { plat::ResetSystemDecimalChar(); }

    // n lines of distinct species at VAT 10 (line k: k kg at 5), then the
    // extra rows; computed as the window computes them.
    void account_(int n, const QList<QStringList>& extra = {}, const QString& commission = "10") {
        QList<QStringList> rows;
        for (int k = 1; k <= n; ++k) {
            QStringList r = SaleRow("Pescheria Rossi",
                                    QStringLiteral("Specie %1").arg(k, 2, 10, QLatin1Char('0')),
                                    QString::number(k), "5", "10");
            r[DayField::AccountNumber - 1] = "7";
            rows << r;
        }
        for (QStringList r : extra) {
            r[DayField::AccountNumber - 1] = "7";
            rows << r;
        }
        TextTable lines = CollectManualAccountRows(DayBookOf(rows), "7");
        account = ComputeManualSaleAccount(
            {"7", "14/03/2024", "Pescheria Rossi", "DDT 5", "2", commission}, lines,
            SaleAccountOptionsFromSettings());
        job.Lines = &account.Lines;
        job.Totals = &account.Totals;
    }
};

TEST_F(ManualLayoutTest, DefaultLayoutThirtyLinesAPageAndTotalsWithoutClassThree) {
    account_(30, {SaleRow("Pescheria Rossi", "Tonno", "2", "3", "4")});
    PrintManualAccountDefault(WithPaperNow(job));
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(captions.first(), "Selezione ...");
    EXPECT_EQ(captions.last(), "Pagina 2 di 2 in corso...");
    EXPECT_EQ(at("pagina 1 di 2", 1), QPointF(150, 5));
    EXPECT_EQ(at("pagina 2 di 2", 2), QPointF(150, 5));
    EXPECT_EQ(at("Pesca Ruvolo", 1), QPointF(0, 5));
    EXPECT_EQ(at("Spett.le", 1), QPointF(90, 18));
    EXPECT_EQ(at("Cooperativa Alba", 2), QPointF(110, 18));
    EXPECT_EQ(at("Via Molo 9", 1), QPointF(110, 26));
    EXPECT_EQ(at("Vs. Bolla n.", 1), QPointF(81, 38));
    EXPECT_EQ(at("7", 1), QPointF(10, 42));
    EXPECT_EQ(at("DDT 5", 1), QPointF(84, 42));
    // Lines 1 to 30 on page 1 (y 60 to 205); line 31 alone on page 2 at y 60.
    EXPECT_EQ(at("001 ", 1).y(), 60);
    EXPECT_DOUBLE_EQ(endOf("001 ", 1), 10);
    EXPECT_EQ(at("030 ", 1).y(), 205);
    EXPECT_EQ(at("031 ", 2).y(), 60);
    EXPECT_EQ(at("SBG Specie 01", 1), QPointF(11, 60));
    EXPECT_DOUBLE_EQ(endOf("5,00", 1), 154);
    EXPECT_DOUBLE_EQ(endOf("10", 1), 189);
    // The class-3 line shows its amount; the totals give class 3 rows of its
    // own, and the gross amount's caption names the classes it sums.
    EXPECT_DOUBLE_EQ(endOf("6,00", 2), 179);
    EXPECT_EQ(at("Continua ...", 1), QPointF(130, 231));
    EXPECT_EQ(text("Continua ...", 2), nullptr);
    EXPECT_EQ(at("Note", 2), QPointF(1, 231));
    EXPECT_EQ(at("Piede del conto", 2), QPointF(0, 276));
    EXPECT_EQ(at("Imponibile 10% e 22%", 2), QPointF(130, 221));
    EXPECT_TRUE(text("Imponibile 10% e 22%", 2)->bold);
    EXPECT_EQ(at("Commissioni (10,00%)", 2), QPointF(130, 226));
    EXPECT_EQ(text("Imponibile IVA 22%", 2), nullptr);
    EXPECT_EQ(at("Imponibile IVA 4%", 2), QPointF(130, 251));
    EXPECT_EQ(at("Importo IVA 4%", 2), QPointF(130, 256));
    EXPECT_DOUBLE_EQ(endOf("0,24", 2), 190);
    EXPECT_EQ(at("Imponibile IVA 10%", 2), QPointF(130, 241));
    EXPECT_EQ(at("Importo IVA 10%", 2), QPointF(130, 246));
    EXPECT_EQ(at("Totale ", 2), QPointF(130, 261));
    EXPECT_EQ(at("Spese Anticipate Euro", 2), QPointF(130, 266));
    EXPECT_EQ(at("Totale Euro", 2), QPointF(130, 271));
    // 2325 at VAT 10 less 10 %: 2092,50 + 209,25 VAT + 6,24 of class 3, less 2.
    EXPECT_DOUBLE_EQ(endOf("2.305,99", 2), 190);
}

TEST_F(ManualLayoutTest, DefaultLayoutWithoutLinesPrintsNoPage) {
    account_(0);
    account.Lines.clear();
    PrintManualAccountDefault(WithPaperNow(job));
    EXPECT_TRUE(rec->documents().isEmpty());
}

TEST_F(ManualLayoutTest, EnvelopeLayoutPagesFromThePageHeight) {
    // A printable height of 287 mm: a table of 137 mm, 24 lines a page.
    struct Case {
        int lines, pages;
    };
    for (const Case& c : {Case{24, 1}, Case{25, 2}}) {
        SCOPED_TRACE(c.lines);
        rec->clear();
        account_(c.lines, {}, "0");
        PrintManualAccountEnvelope(WithPaperNow(job), true);
        ASSERT_EQ(pages(), c.pages);
        EXPECT_EQ(at(QStringLiteral("pag. 1 di %1").arg(c.pages), 1), QPointF(54, 45));
        EXPECT_EQ(at("CONTO VENDITA N. 7", 1), QPointF(5, 45));
        EXPECT_EQ(at("Rif Doc. DDT 5", 1), QPointF(5, 50));
        EXPECT_EQ(at("Spett.le Ditta", 1), QPointF(122, 54));
        EXPECT_EQ(at("SBG Specie 01", 1), QPointF(1, 95));
        EXPECT_EQ(at("SBG Specie 24", 1), QPointF(1, 210));
        EXPECT_EQ(at("Continua ...", 1), c.pages == 2 ? QPointF(130, 238) : QPointF(-1, -1));
        const int last = c.pages;
        if (c.pages == 2) {
            EXPECT_EQ(at("SBG Specie 25", 2), QPointF(1, 95));
        }
        EXPECT_EQ(at("Imponibile Totale", last), QPointF(130, 226));
        // No commission: its row is left out; class 3 rows always stand.
        EXPECT_EQ(text("Commissioni (,00%)", last), nullptr);
        EXPECT_EQ(at("Imponibile IVA 4%", last), QPointF(130, 256));
        EXPECT_EQ(at("Importo IVA 4%", last), QPointF(130, 261));
        EXPECT_EQ(at("Spese Anticipate euro", last), QPointF(130, 271));
        EXPECT_EQ(at("Totale Euro", last), QPointF(130, 276));
        EXPECT_EQ(at("Note", last), QPointF(1, 228));
        // The grid: column rules at 0, 105, 130, 155 and 180.
        QList<double> xs;
        for (const plat::DrawnItem& i : doc().items)
            if (i.kind == plat::DrawnItem::Line && i.page == 1 && std::abs(i.xMm - i.x2Mm) < 0.01)
                xs << std::round(i.xMm);
        EXPECT_EQ(xs, QList<double>({0, 105, 130, 155, 180}));
    }
}

TEST_F(ManualLayoutTest, EnvelopeWithoutGridRulesUnderEachDescription) {
    account_(0, {SaleRow("Pescheria Rossi", "Orata", "1", "5", "10"),
                 SaleRow("Pescheria Rossi", "orata", "1", "6", "10"),
                 SaleRow("Pescheria Rossi", "Rombo", "1", "5", "10")});
    PrintManualAccountEnvelope(WithPaperNow(job), false);
    ASSERT_EQ(pages(), 1);
    // "Orata" and "orata" are one description: rules under line 2 and the last.
    EXPECT_EQ(hRules(1), QList<double>({104, 109}));
}

TEST_F(ManualLayoutTest, LayoutSettingChoosesTheLayout) {
    struct Case {
        int setting;
        const char* mark; // a text of that layout, at the place only that layout gives it
        QPointF where;
    };
    for (const Case& c :
         {Case{0, "Vs. Bolla n.", {81, 38}}, Case{1, "Vs. Bolla n.", {81, 33}},
          Case{2, "Denom. prodotto", {21, 84}}, Case{3, "CONTO VENDITA N. 7", {5, 45}},
          Case{4, "CONTO VENDITA N. 7", {5, 45}}, Case{5, "Vs. Bolla n.", {81, 38}},
          Case{6, "Vs. Bolla n.", {81, 38}}}) {
        rec->clear();
        account_(2);
        PrintManualAccountLayout(WithPaperNow(job), c.setting);
        EXPECT_EQ(rec->documents().size(), 1) << c.setting;
        EXPECT_EQ(at(c.mark), c.where) << c.setting;
    }
}

} // namespace

namespace {

TEST_F(ManualLayoutTest, LetterheadLayoutFollowsThePageHeight) {
    // A printable height of 287 mm and no top offset: a frame of 177 mm, 32
    // lines a page, the totals from y 226, the notes frame from y 237.
    struct Case {
        int lines, pages;
    };
    for (const Case& c : {Case{32, 1}, Case{33, 2}}) {
        SCOPED_TRACE(c.lines);
        rec->clear();
        account_(c.lines, {SaleRow("Pescheria Rossi", "Tonno", "2", "3", "4")});
        account.Lines.removeLast(); // the class-3 line's amounts stay in the totals
        PrintManualAccountLetterhead(WithPaperNow(job));
        ASSERT_EQ(pages(), c.pages);
        EXPECT_EQ(at("Pesca Ruvolo srl", 1), QPointF(0, 0));
        EXPECT_EQ(at("Spett.le", 1), QPointF(90, 15));
        EXPECT_EQ(at("Vs. Bolla n.", 1), QPointF(81, 33));
        EXPECT_EQ(at("DDT 5", 1), QPointF(84, 36));
        EXPECT_EQ(at("Peso Kg.", 1), QPointF(115, 46));
        EXPECT_EQ(at("001 ", 1).y(), 55);
        EXPECT_EQ(at("032 ", 1).y(), 210);
        const int last = c.pages;
        if (c.pages == 2) {
            EXPECT_EQ(at("033 ", 2).y(), 55);
            EXPECT_EQ(at("Continua ...", 1), QPointF(130, 228));
        }
        EXPECT_EQ(at("Note", last), QPointF(1, 238));
        EXPECT_EQ(at("Piede del conto", last), QPointF(0, 282));
        EXPECT_EQ(at("Imponibile 10% e 22%", last), QPointF(130, 226));
        EXPECT_EQ(text("Imponibile IVA 22%", last), nullptr);
        EXPECT_EQ(at("Imponibile IVA 10%", last), QPointF(130, 246));
        EXPECT_EQ(at("Imponibile IVA 4%", last), QPointF(130, 256));
        EXPECT_EQ(at("Totale ", last), QPointF(130, 266));
        EXPECT_EQ(at("Totale Euro", last), QPointF(130, 276));
    }
}

TEST_F(ManualLayoutTest, LetterheadLayoutBuiltInLetterhead) {
    Firm().FirmHeader[1] = "sebrolant";
    account_(1);
    PrintManualAccountLetterhead(WithPaperNow(job));
    // The addressee takes the size the letterhead leaves: 8 points.
    ASSERT_NE(text("Cooperativa Alba"), nullptr);
    EXPECT_DOUBLE_EQ(text("Cooperativa Alba")->fontSize, 8);
}

// Layouts 1, 3 and 4 print the built-in letterhead 5 mm above the page top,
// made of the firm's own header: its name, trade and market, its office
// telephone and its tax number; no other firm's text.
TEST_F(ManualLayoutTest, BuiltInLetterheadPlacesAndTheFirmsOwnTexts) {
    Firm().FirmHeader = {QString(),
                         "Ittica Sebrolant s.r.l.",
                         "Commissionari",
                         "Mercato Ittico di Orvanta",
                         "Via del Porto 3",
                         "60100 Ancona",
                         "Tel. 071 22 - P.IVA 01234567890",
                         QString()};
    struct Case {
        int layout;
        double S, T;
    };
    for (const Case& c : {Case{1, 0, 10}, Case{3, 3, 12}, Case{4, 4, 6}, Case{1, 5, 7}}) {
        SCOPED_TRACE(
            QStringLiteral("layout %1 S %2 T %3").arg(c.layout).arg(c.S).arg(c.T).toStdString());
        rec->clear();
        Settings().PrintSideOffset = qint16(c.S);
        Settings().PrintTopOffset = qint16(c.T);
        account_(2);
        PrintManualAccountLayout(WithPaperNow(job), c.layout);
        const double S = c.S, T = c.T;
        EXPECT_EQ(at("Ittica Sebrolant s.r.l."), QPointF(S, T - 5));
        EXPECT_TRUE(text("Ittica Sebrolant s.r.l.")->bold);
        EXPECT_EQ(at("Commissionari"), QPointF(S + 18, T));
        EXPECT_EQ(at("Mercato Ittico di Orvanta"), QPointF(S + 9, T + 5));
        EXPECT_EQ(at("Telefono: uff. 071 22"), QPointF(S + 14, T + 9));
        // S + 8.5 made whole, halves to even: 8 for S 0, 12 for S 3, 12 for S 4.
        EXPECT_EQ(at("Cod. Fisc e Part. IVA 01234567890"),
                  QPointF(std::nearbyint(S + 8.5), T + 13));
        for (const QString& t : doc().texts())
            EXPECT_FALSE(t.contains("BELMUSTRA", Qt::CaseInsensitive)) << t.toStdString();
    }
}

// Every manual layout shows the third class's taxable amount and VAT when the
// account has one: the printed class rows then add up to the printed total.
TEST_F(ManualLayoutTest, EveryLayoutPrintsTheThirdClass) {
    for (int layout : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(layout);
        rec->clear();
        account_(2, {SaleRow("Pescheria Rossi", "Tonno", "2", "3", "4"),
                     SaleRow("Pescheria Rossi", "Astice", "1", "20", "22")});
        const SaleAccountTotals& t = account.Totals;
        ASSERT_GT(t.Taxable3, 0);
        PrintManualAccountLayout(WithPaperNow(job), layout);
        const QStringList texts = doc().texts();
        auto shows = [&](const QString& wanted) {
            for (const QString& x : texts)
                if (x.contains(wanted)) return true;
            return false;
        };
        EXPECT_TRUE(shows(FormatThousands2(t.Taxable3))) << "taxable 3";
        EXPECT_TRUE(shows(FormatThousands2(t.Vat3))) << "VAT 3";
        EXPECT_TRUE(shows("4%")) << "the third rate named";
        EXPECT_TRUE(shows("Imponibile 10% e 22%")) << "the gross caption";
        EXPECT_FALSE(shows("Imponibile Totale"));
        EXPECT_FALSE(shows("Importo Totale Euro"));
    }
}

TEST_F(ManualLayoutTest, PlainLayoutPartialSumsAndTotals) {
    QList<QStringList> extra;
    for (int k = 1; k <= 18; ++k)
        extra << SaleRow("Pescheria Rossi",
                         QStringLiteral("ORATA %1").arg(k, 2, 10, QLatin1Char('0')), "1", "10",
                         k <= 16 ? "10" : "22");
    extra << SaleRow("Pescheria Rossi", "tonno", "2", "3", "4");
    account_(0, extra);
    PrintManualAccountPlain(WithPaperNow(job));
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(at("pagina 1 di 2", 1), QPointF(150, 1));
    EXPECT_EQ(at("P.IVA 09876543210", 1), QPointF(20, 54));
    EXPECT_EQ(at("SBG Orata 01", 1), QPointF(21, 93));
    EXPECT_EQ(at("SBG Orata 18", 1).y(), 178);
    EXPECT_EQ(at("SBG Tonno", 2), QPointF(21, 93));
    // Page 1: 16 lines at 10 % and 2 at 22 %, class 3 has no partial sum.
    EXPECT_DOUBLE_EQ(endOf("22% 20,00", 1), 178);
    EXPECT_DOUBLE_EQ(endOf("10% 160,00", 1), 178);
    EXPECT_EQ(at("Continua ...", 1), QPointF(1, 226));
    EXPECT_EQ(text("Importo parziale di questa pagina", 2), nullptr);
    EXPECT_EQ(at("Imponibile 10% e 22%", 2), QPointF(90, 212));
    EXPECT_EQ(at("Imp.le e Iva 4%", 2), QPointF(90, 222));
    EXPECT_EQ(at("Imp.le e Iva 10%", 2), QPointF(90, 227));
    EXPECT_EQ(at("Imp.le e Iva 22%", 2), QPointF(90, 232));
    EXPECT_EQ(at("Netto Euro", 2), QPointF(90, 247));
    EXPECT_EQ(text("Piede del conto", 1), nullptr);
    EXPECT_EQ(at("Piede del conto", 2), QPointF(0, 283));
}

// The place of the date line is the town of the settings, and the firm's
// three 12-point lines stand a line's height apart.
TEST_F(ManualLayoutTest, PlainLayoutTakesTheTownFromTheSettingsAndItsHeaderLinesDoNotTouch) {
    Settings().ConsignmentCity = "Cerreto Alto";
    account_(1);
    PrintManualAccountPlain(WithPaperNow(job));
    EXPECT_NE(text("Cerreto Alto, 14/03/2024", 1), nullptr);
    for (const plat::DrawnItem& i : doc().items)
        EXPECT_FALSE(i.text.contains("Orvanta")) << i.text.toStdString();
    const plat::DrawnItem* lines[] = {text("PESCA RUVOLO VIA DEL PORTO 3", 1),
                                      text("60100 Ancona Tel. 071 22", 1),
                                      text("P.IVA 01234567890", 1)};
    for (const plat::DrawnItem* l : lines)
        ASSERT_NE(l, nullptr);
    for (int k = 0; k < 2; ++k) {
        EXPECT_DOUBLE_EQ(lines[k]->fontSize, 12);
        EXPECT_LE(lines[k]->yMm + lines[k]->heightMm, lines[k + 1]->yMm + 1e-9) << k;
    }
}

} // namespace
