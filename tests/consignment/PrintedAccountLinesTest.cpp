// Generated accounts and manual accounts printed in every layout, checked on
// the printed texts alone: every line shows the weight its amount was
// computed from, so its weight times its price is its printed amount, and the
// printed lines add up to the gross the account prints.

#include "ConsignmentTestSupport.h"
#include "GeneratedAccounts.h"

#include "consignment/ManualAccount.h"
#include "consignment/SaleAccount.h"
#include "consignment/SaleAccountLayouts.h"
#include "core/Settings.h"
#include "platform/Vb.h"
#include "PrintedAmounts.h"
#include "PrintedFigures.h"

#include <gtest/gtest.h>

namespace {

class PrintedAccountLines : public PrintedAccountTest {
protected:
    // The decimal character is process-wide state. It is set to a comma whatever the system uses,
    // and TearDown has to put it back for the tests that follow. The settings are emptied after
    // the base SetUp and before the test derives its options from them.
    void SetUp() override {
        PrintedAccountTest::SetUp();
        plat::SetSystemDecimalChar(QLatin1Char(','));
        Settings() = SettingsRecord{};
    }
    void TearDown() override { plat::ResetSystemDecimalChar(); }
};

TEST_F(PrintedAccountLines, EveryLayoutMultipliesOut) {
    QRandomGenerator g(4807);
    for (int i = 0; i < 40; ++i) {
        const bool manual = i % 2 == 1;
        const SaleAccountOptions o = SaleAccountOptionsFromSettings();
        TextTable lines = GeneratedAccountLines(g, manual);
        const QStringList row = AccountRow("1", "ALFA", "10", "8,5");
        const SaleAccount a =
            manual ? ComputeManualSaleAccount(row, lines, o) : ComputeSaleAccount(row, lines, o);
        SaleAccountPrintJob job;
        // The job holds plain pointers into a, so a has to outlive the prints of the inner loop.
        job.Lines = &a.Lines;
        job.Totals = &a.Totals;
        qint64 gross = 0;
        // The expected gross is summed in whole cents, which leaves no binary rounding to compare.
        // In a manual account the lines of class 3 stay out of it, and the same condition is
        // applied to the printed lines below.
        for (const SaleAccountLineValue& v : a.Lines)
            if (!manual || ManualLineClass(v.VatRate, o) != 3) gross += PrintedCents(v.Amount);
        for (int layout : manual ? QList<int>{0, 1, 2, 3, 4} : QList<int>{0, 1, 2, 3, 4, 6}) {
            SCOPED_TRACE(testing::Message()
                         << "account " << i << (manual ? " manual" : "") << " layout " << layout);
            rec->clear();
            if (manual)
                PrintManualAccountLayout(WithPaperNow(job), layout);
            else
                PrintSaleAccountLayout(WithPaperNow(job), layout);
            const QList<PrintedSaleLine> printed = PrintedSaleLines(doc());
            EXPECT_EQ(printed.size(), a.Lines.size());
            qint64 sum = 0;
            for (int k = 0; k < printed.size(); ++k) {
                const PrintedSaleLine& l = printed[k];
                EXPECT_EQ(PrintedProduct(l), l.amount) << l.texts.toStdString();
                // The size check above does not stop the test, so a surplus printed line would
                // index past a.Lines. The test on k comes first to prevent that, and the surplus
                // amount goes into the sum.
                if (!manual || k >= a.Lines.size() || ManualLineClass(a.Lines[k].VatRate, o) != 3)
                    sum += l.amount;
            }
            EXPECT_EQ(sum, gross);
            EXPECT_EQ(PrintedCents(a.Totals.Gross), gross);
        }
    }
}

} // namespace
