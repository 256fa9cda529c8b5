/*
 * Turns a computed sale account into the text lines of an on-screen preview. The heading comes
 * from the addressee and the account's grid row, the body from the computed lines and totals, and
 * the captions of the VAT classes from the options. Nothing is recalculated here: amounts are only
 * formatted, so the account must be computed beforehand.
 */
#include "consignment/SaleAccountPreview.h"

#include "consignment/AccountDrawing.h"
#include "core/Numbers.h"
#include "platform/Vb.h"
#include "store/DayList.h"

namespace {

QString amount(double v) {
    return plat::Format(v, QStringLiteral("###,###,##0.00"));
}

} // namespace

// The column constants count from 1 and the list from 0, hence each "- 1". A row too short for a
// column yields an empty text instead of failing.
QStringList PreviewHeadingLines(const PreviewAddressee& a, const QStringList& row) {
    QStringList out;
    out << QStringLiteral("Spett.le  ") + a.Name1;
    // A second name of one character, such as a lone blank, counts as absent and takes no line.
    if (a.Name2.size() > 1) out << a.Name2;
    out << a.Street + QLatin1Char(' ') + a.Town;
    out << QStringLiteral(" ");
    out << QStringLiteral("Num Conto Vendita: ") + row.value(AccountColumn::Number - 1);
    out << QStringLiteral("Data: ") + row.value(AccountColumn::Date - 1);
    out << QStringLiteral("Rif. DDT/Bolla n. ") +
               DeliveryNoteText(row.value(AccountColumn::TransportDocRef - 1));
    out << QStringLiteral(" ");
    return out;
}

QStringList SaleAccountPreviewLines(const PreviewAddressee& a, const QStringList& row,
                                    const SaleAccount& account, const SaleAccountOptions& rates) {
    QStringList out = PreviewHeadingLines(a, row);
    out << QStringLiteral("Nr.  Qualità                Kg.   Prezzo  Importo Iva");
    out << QStringLiteral(" ");
    for (int i = 1; i <= account.Lines.size(); ++i) {
        const SaleAccountLineValue& v = account.Lines[i - 1];
        // The 22 blanks are added before the cut to 20, so even an empty description fills its
        // column and the figures stay aligned.
        out << LineNumberText(i) + QLatin1Char(' ') +
                   CutTo(v.Description + QString(22, QLatin1Char(' ')), 20) +
                   QStringLiteral(" : ") + FormatWeight(v.Weight) + QStringLiteral(" x ") +
                   FormatThousands2(v.Price) + QStringLiteral(" = ") + FormatThousands2(v.Amount) +
                   QStringLiteral(" + ") + RateColumnText(v.VatRate) + QStringLiteral("% ");
    }
    const SaleAccountTotals& t = account.Totals;
    out << QStringLiteral(" ");
    out << QStringLiteral("Totale Imponibile = ") + amount(t.Gross);
    out << QStringLiteral("Totale commissioni (") +
               plat::Format(t.CommissionPercent, QStringLiteral("##.00")) +
               QStringLiteral(" %) = ") + amount(t.Commission);
    auto vatClass = [&](const QString& word, double rate, double taxable, double vat) {
        // A class with a zero or negative taxable amount loses both its lines, VAT included.
        if (!(taxable > 0)) return;
        out << word + RateText(rate) + QStringLiteral("% = ") + amount(taxable);
        out << QStringLiteral("Iva ") + RateText(rate) + QStringLiteral("% = ") + amount(vat);
    };
    // Class 3 comes before 1 and 2.
    vatClass(QStringLiteral("Imponibile "), rates.VatRate3, t.Taxable3, t.Vat3);
    vatClass(QStringLiteral("Imponibile "), rates.VatRate1, t.Taxable1, t.Vat1);
    vatClass(QStringLiteral("Imponibile "), rates.VatRate2, t.Taxable2, t.Vat2);
    out << QStringLiteral("Totale  = ") + amount(t.Total);
    // Without advance expenses the net is not shown, and the total above is the last amount.
    if (t.AdvanceExpenses != 0) {
        out << QStringLiteral("Spese anticipate = ") + amount(t.AdvanceExpenses);
        out << QStringLiteral("Totale = ") + amount(t.Net);
    }
    out << QStringLiteral(" ");
    out << QStringLiteral("Kg Totali ") + plat::Format(t.TotalWeight, QStringLiteral("#0.00"));
    out << QStringLiteral(" ");
    out << QStringLiteral("ESC per tornare....");
    return out;
}
