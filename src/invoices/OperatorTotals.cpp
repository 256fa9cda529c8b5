#include "invoices/OperatorTotals.h"

#include "core/Money.h"
#include "core/Numbers.h"
#include "store/RecordFields.h"

OperatorPrintData BuildOperatorDocumentTotals(const TextTable& rows, const QString& dateText,
                                              const QString& numberText,
                                              const QString& referenceText, const VatRates& rates) {
    OperatorPrintData out;
    out.Document = BuildDocumentTotals(rows, dateText, numberText, referenceText, rates);
    out.PackagesText.reserve(rows.rowCount());
    for (int r = 1; r <= rows.rowCount(); ++r) {
        DocumentLine& l = out.Document.Lines[r - 1];
        out.PackagesText << rows(DayField::Packages, r);
        out.TotalPackages += l.Packages;
        out.TotalWeight += l.Weight;
    }
    out.GoodsTotal = out.Document.DocumentTotal;
    return out;
}

double PrintedNetWeight(const DocumentPrintData& data) {
    double total = 0;
    for (const DocumentLine& l : data.Lines)
        total += WeightToTheGram(l.Weight);
    return WeightToTheGram(total);
}

bool ReadTransportCosts(const QString& costText, const QString& vatText, const VatRates& rates,
                        double* costs, double* vatRate, QString* problem) {
    double c = 0;
    if (!costText.trimmed().isEmpty() && (!ReadTypedNumber(costText, &c) || !Cents::TryRound(c))) {
        if (problem)
            *problem = QStringLiteral("Le spese di trasporto non sono un numero: ") + costText;
        return false;
    }
    QString rateText = vatText.trimmed();
    if (rateText.endsWith(QLatin1Char('%'))) rateText.chop(1);
    double v = 0;
    if (!ReadTypedNumber(rateText, &v) ||
        (v != rates.Rate1 && v != rates.Rate2 && v != rates.Rate3)) {
        if (problem)
            *problem = QStringLiteral(
                           "L'aliquota IVA delle spese non è una delle tre aliquote impostate: ") +
                       vatText;
        return false;
    }
    *costs = c;
    *vatRate = v;
    return true;
}

TransportCosts DocumentTransportCosts(const DocumentPrintData& data, double costs, double vatRate,
                                      bool creditNote, const VatRates& rates) {
    // The document's amounts already hold whole cents; the costs are rounded
    // once here. They are taxed with the goods of their rate: the rate's VAT
    // is computed once on goods and costs together, and the costs' VAT is
    // what that adds to the VAT the goods' rows show.
    const Cents typed = Cents::Round(costs);
    const Cents c = creditNote ? -typed : typed;
    const struct {
        double rate, taxable, vat;
    } classes[] = {{rates.Rate1, data.Taxable1, data.Vat1},
                   {rates.Rate2, data.Taxable2, data.Vat2},
                   {rates.Rate3, data.Taxable3, data.Vat3}};
    Cents goodsTaxable, goodsVat;
    // A rate configured twice counts in its first class, as the goods do.
    for (const auto& k : classes)
        if (k.rate == vatRate) {
            goodsTaxable = Cents::Round(k.taxable);
            goodsVat = Cents::Round(k.vat);
            break;
        }
    const Cents vat = (goodsTaxable + c).percent(vatRate) - goodsVat;
    TransportCosts t;
    t.Costs = c.euros();
    t.CostsVat = vat.euros();
    Cents goods;
    for (const auto& k : classes)
        goods += Cents::Round(k.taxable) + Cents::Round(k.vat);
    t.DocumentTotal = (goods + c + vat).euros();
    return t;
}
