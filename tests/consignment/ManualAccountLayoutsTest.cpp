// The printed manual accounts through the recording printer: pages, the
// positions of the key items, the totals rows and their conditions, the
// rules of the envelope layouts.

#include "ConsignmentTestSupport.h"

#include "consignment/ManualAccount.h"
#include "consignment/SaleAccountLayouts.h"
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
            QStringList r = SaleRow("Pescheria Rossi", QStringLiteral("Specie %1").arg(k, 2, 10, QLatin1Char('0')),
                                    QString::number(k), "5", "10");
            r[DayField::AccountNumber - 1] = "7";
            rows << r;
        }
        for (QStringList r : extra) {
            r[DayField::AccountNumber - 1] = "7";
            rows << r;
        }
        TextTable lines = CollectManualAccountRows(DayBookOf(rows), "7");
        account = ComputeManualSaleAccount({"7", "14/03/2024", "Pescheria Rossi", "DDT 5", "2", commission}, lines,
                                           SaleAccountOptionsFromSettings());
        job.Lines = &account.Lines;
        job.Totals = &account.Totals;
    }
};

TEST_F(ManualLayoutTest, DefaultLayoutThirtyLinesAPageAndTotalsWithoutClassThree) {
    account_(30, {SaleRow("Pescheria Rossi", "Tonno", "2", "3", "4")});
    PrintManualAccountDefault(job);
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(captions.first(), "Selezione ...");
    EXPECT_EQ(captions.last(), "Pagina 2 di 2 in corso...");
    EXPECT_EQ(at("pagina 1 di 2", 1), QPointF(150, 5));
    EXPECT_EQ(at("pagina 2 di 2", 2), QPointF(150, 5));
    EXPECT_EQ(at("Pesca Ruvolo", 1), QPointF(0, 5));
    EXPECT_EQ(at("Spett.le", 1), QPointF(90, 18));
    EXPECT_EQ(at("Cooperativa Alba", 2), QPointF(110, 18));
    EXPECT_EQ(at("Via Molo 9", 1), QPointF(110, 26));
    EXPECT_EQ(at("Vs. BOlla n.", 1), QPointF(81, 38));
    EXPECT_EQ(at("7", 1), QPointF(10, 42));
    EXPECT_EQ(at("DDT 5", 1), QPointF(84, 42));
    // Lines 1 to 30 on page 1 (y 60 to 205); line 31 alone on page 2 at y 60.
    EXPECT_EQ(at("001 ", 1).y(), 60);
    EXPECT_DOUBLE_EQ(endOf("001 ", 1), 10);
    EXPECT_EQ(at("030 ", 1).y(), 205);
    EXPECT_EQ(at("031 ", 2).y(), 60);
    EXPECT_EQ(at("SBG Specie 01", 1), QPointF(11, 60));
    EXPECT_DOUBLE_EQ(endOf("5,00", 1), 154);
    EXPECT_DOUBLE_EQ(endOf("10,", 1), 189);
    // The class-3 line shows its amount; the totals have no class-3 row.
    EXPECT_DOUBLE_EQ(endOf("6,00", 2), 179);
    EXPECT_EQ(at("Continua ...", 1), QPointF(130, 231));
    EXPECT_EQ(text("Continua ...", 2), nullptr);
    EXPECT_EQ(at("Note", 2), QPointF(1, 231));
    EXPECT_EQ(at("Piede del conto", 2), QPointF(0, 276));
    EXPECT_EQ(at("Imponibile Totale", 2), QPointF(130, 221));
    EXPECT_TRUE(text("Imponibile Totale", 2)->bold);
    EXPECT_EQ(at("Commissioni (10,00%)", 2), QPointF(130, 226));
    EXPECT_EQ(text("Imponibile IVA 22%", 2), nullptr);
    EXPECT_EQ(text("Imponibile IVA 4%", 2), nullptr);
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
    PrintManualAccountDefault(job);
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
        PrintManualAccountEnvelope(job, true);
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
    account_(0, {SaleRow("Pescheria Rossi", "Orata", "1", "5", "10"), SaleRow("Pescheria Rossi", "orata", "1", "6", "10"),
                 SaleRow("Pescheria Rossi", "Rombo", "1", "5", "10")});
    PrintManualAccountEnvelope(job, false);
    ASSERT_EQ(pages(), 1);
    // "Orata" and "orata" are one description: rules under line 2 and the last.
    EXPECT_EQ(hRules(1), QList<double>({104, 109}));
}

TEST_F(ManualLayoutTest, LayoutSettingChoosesTheLayout) {
    struct Case {
        int setting;
        const char* mark; // a text only that layout prints
    };
    for (const Case& c : {Case{0, "Vs. BOlla n."}, Case{3, "CONTO VENDITA N. 7"}, Case{4, "CONTO VENDITA N. 7"},
                          Case{5, "Vs. BOlla n."}, Case{6, "Vs. BOlla n."}}) {
        rec->clear();
        account_(2);
        PrintManualAccountLayout(job, c.setting);
        EXPECT_EQ(rec->documents().size(), 1) << c.setting;
        EXPECT_NE(text(c.mark), nullptr) << c.setting;
    }
}

} // namespace
