#pragma once
// What a reader checks on a printed invoice or credit note: the lines add up
// to the taxable amount of their rate, each rate's VAT is its printed taxable
// amount's rounded once, and the total is the sum of the printed parts.

#include "invoices/DocumentAssembly.h"
#include "PrintedAmounts.h"

#include <map>

#include <gtest/gtest.h>

inline DocumentPrintData documentOf(TextTable rows, bool extended = false) {
    GroupDocumentRows(rows, extended);
    return BuildDocumentTotals(rows, "15/01/2024", "00042", "D1", VatRates{});
}

// Every sum the paper shows holds for the printed texts themselves.
inline void expectAddsUp(const DocumentPrintData& d, const VatRates& rates = {}) {
    std::map<double, qint64> lines;
    for (const DocumentLine& l : d.Lines)
        lines[l.VatRate] += PrintedCents(l.Amount);
    const struct {
        double rate, taxable, vat;
    } classes[] = {{rates.Rate1, d.Taxable1, d.Vat1},
                   {rates.Rate2, d.Taxable2, d.Vat2},
                   {rates.Rate3, d.Taxable3, d.Vat3}};
    qint64 taxable = 0, vat = 0;
    for (const auto& c : classes) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(PrintedCents(c.taxable), lines[c.rate]) << "lines add up to the class";
        EXPECT_EQ(PrintedCents(c.vat),
                  Cents::FromCents(PrintedCents(c.taxable)).percent(c.rate).cents())
            << "the class's VAT is its printed taxable amount's, rounded once";
        taxable += PrintedCents(c.taxable);
        vat += PrintedCents(c.vat);
    }
    EXPECT_EQ(PrintedCents(d.TaxableTotal), taxable);
    EXPECT_EQ(PrintedCents(d.VatTotal), vat);
    EXPECT_EQ(PrintedCents(d.DocumentTotal), taxable + vat);
}
