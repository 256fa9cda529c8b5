#pragma once
// What a reader checks on a printed consignment or manual account, and what
// the summary file of the yearly check holds of it.

#include "consignment/AccountSummaryFile.h"
#include "consignment/ManualAccount.h"
#include "consignment/SaleAccount.h"
#include "platform/Vb.h"
#include "PrintedAmounts.h"

#include <cstdlib>

#include <gtest/gtest.h>

// The figures a reader checks on the printed account.
inline void expectAccountAddsUp(const SaleAccount& a, const SaleAccountOptions& o, bool manual) {
    const SaleAccountTotals& t = a.Totals;
    const double rates[3] = {o.VatRate1, o.VatRate2, o.VatRate3};
    qint64 lines[3] = {0, 0, 0};
    for (const SaleAccountLineValue& v : a.Lines) {
        const int k = manual                    ? ManualLineClass(v.VatRate, o) - 1
                      : o.ZeroVat               ? 0
                      : v.VatRate == o.VatRate3 ? 2
                      : v.VatRate == o.VatRate1 ? 0
                      : v.VatRate == o.VatRate2 ? 1
                                                : -1;
        ASSERT_GE(k, 0);
        lines[k] += PrintedCents(v.Amount);
    }
    const qint64 gross = manual ? lines[0] + lines[1] : lines[0] + lines[1] + lines[2];
    EXPECT_EQ(PrintedCents(t.Gross), gross) << "the lines add up to the gross";
    EXPECT_EQ(PrintedCents(t.Commission),
              Cents::FromCents(gross).percent(t.CommissionPercent).cents());
    const qint64 taxables[3] = {PrintedCents(t.Taxable1), PrintedCents(t.Taxable2),
                                PrintedCents(t.Taxable3)};
    const qint64 vats[3] = {PrintedCents(t.Vat1), PrintedCents(t.Vat2), PrintedCents(t.Vat3)};
    const qint64 outside = manual ? lines[2] : 0;
    EXPECT_EQ(taxables[0] + taxables[1] + taxables[2],
              PrintedCents(t.Gross) - PrintedCents(t.Commission) + outside);
    EXPECT_EQ(PrintedCents(t.TaxableTotal), taxables[0] + taxables[1] + taxables[2]);
    if (manual) {
        EXPECT_EQ(taxables[2], lines[2]) << "the third class bears no commission";
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(vats[k], o.ZeroVat ? 0 : Cents::FromCents(taxables[k]).percent(rates[k]).cents());
        // Each class keeps to within a cent of its own share of the commission.
        const qint64 share =
            manual && k == 2 ? 0 : Cents::FromCents(lines[k]).percent(t.CommissionPercent).cents();
        EXPECT_LE(std::abs(taxables[k] - (lines[k] - share)), 2);
    }
    EXPECT_EQ(PrintedCents(t.Total), PrintedCents(t.TaxableTotal) + vats[0] + vats[1] + vats[2]);
    EXPECT_EQ(PrintedCents(t.Net), PrintedCents(t.Total) - PrintedCents(t.AdvanceExpenses));
    // The summary file the yearly check adds up holds the printed figures.
    const QStringList summary = SummaryFileLines(QStringLiteral("ALFA"), t);
    const double figures[] = {t.Gross, t.Commission, t.Taxable2,        t.Vat2, t.Taxable1,
                              t.Vat1,  t.Total,      t.AdvanceExpenses, t.Net};
    for (int i = 0; i < 9; ++i) {
        double v = 0;
        ASSERT_TRUE(plat::ToDouble(summary[i + 1], &v)) << summary[i + 1].toStdString();
        EXPECT_EQ(Cents::Round(v).cents(), PrintedCents(figures[i])) << "summary line " << i + 2;
    }
}
