#pragma once
// What a reader checks on a printed invoice or credit note: the lines add up
// to the taxable amount of their rate, each rate's VAT is its printed taxable
// amount's rounded once, and the total is the sum of the printed parts.

#include "InvoiceFixture.h"
#include "invoices/DocumentAssembly.h"
#include "PrintedAmounts.h"

#include <QRandomGenerator>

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

// A generated document of one customer: 1 to 30 rows of a few species,
// zones and prices (so that rows merge), weights with three decimals,
// the three rates, every price of one sign.
inline TextTable GeneratedDocument(QRandomGenerator& g, bool creditNote) {
    static const char* species[] = {"Orata", "Spigola", "Rombo", "Alici"};
    static const char* zones[] = {"37.2", "27", ""};
    static const char* rates[] = {"10", "22", "4"};
    static const char* prices[] = {"12,4", "7,99", "0,35", "15", "3,33", "21,05"};
    const int n = 1 + int(g.bounded(30));
    QList<SaleRow> rows;
    for (int i = 0; i < n; ++i) {
        SaleRow r;
        r.number = QString::number(i + 1);
        r.name = "B";
        r.code = "1";
        r.species = species[g.bounded(4)];
        r.zone = zones[g.bounded(3)];
        const int grams = 1 + int(g.bounded(60000));
        r.weight = QString::number(grams / 1000) + "," +
                   QStringLiteral("%1").arg(grams % 1000, 3, 10, QLatin1Char('0'));
        r.price = (creditNote ? "-" : "") + QString(prices[g.bounded(6)]);
        r.vat = rates[g.bounded(3)];
        r.packages = QString::number(1 + g.bounded(5));
        rows << r;
    }
    return DayBookOf(rows);
}
