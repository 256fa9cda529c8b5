/*
 * Builds the list of manual accounts, collects and computes one account, and turns the result into
 * preview text. BuildManualAccountRows reads the day book from its end into one row per account;
 * CollectManualAccountRows gathers the rows of a chosen number, and ComputeManualSaleAccount adds
 * them up by VAT class. ManualAccountPreviewLines must get the same rates as the computation,
 * because it works out each line's class again through ManualLineClass. Nothing is remembered
 * between calls, so an index passed in has to match the day book as it stands.
 */
#include "consignment/ManualAccount.h"

#include "consignment/AccountDrawing.h"
#include "core/Numbers.h"
#include "editor/EntryRules.h"
#include "platform/Vb.h"
#include "store/RecordFields.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"

#include <QSet>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Blanks appended up to `width` characters, or the text cut to it.
QString fitTo(const QString& text, int width) {
    return text.size() >= width ? text.left(width)
                                : text + QString(width - text.size(), QLatin1Char(' '));
}

QString blanksAfter(const QString& text, int width) {
    // A longer text gets no blanks and is not cut, so an amount stays whole at the price of
    // shifting the columns after it.
    return QString(std::max<qsizetype>(0, width - text.size()), QLatin1Char(' '));
}

bool startsWithRif(const QString& text) {
    return plat::Trim(text).startsWith(QStringLiteral("Rif."), Qt::CaseInsensitive);
}

} // namespace

// The first row met for a key, the lowest in the day book, supplies the whole list row; rows above
// it with the same key are skipped. Numbers 5, 7, 5 in rows 1 to 3 give the list 5 (from row 3),
// then 7 (from row 2).
ManualAccountListResult BuildManualAccountRows(const TextTable& dayBook, const QString& dayDate) {
    ManualAccountListResult out;
    TextTable& list = out.rows;
    int count = 0;
    QSet<QString> listed;
    for (int row = dayBook.rowCount(); row >= 1; --row) {
        const QString number = dayBook(DayField::AccountNumber, row);
        // Rows without a number are no account yet: each supplier's stand
        // on a line of their own, never under another supplier's name.
        const QString key =
            IsUnnumbered(number)
                ? QStringLiteral("\x1f") + plat::Trim(dayBook(DayField::Supplier, row)).toUpper()
                : plat::Trim(number).toUpper();
        // The control character in front of a supplier's key keeps it apart from the numbers: a
        // supplier called "12" does not hide account 12.
        if (listed.contains(key)) continue;
        listed.insert(key);
        ++count;
        // The table starts with one row, which the first account takes; an empty day book leaves
        // that single blank row.
        if (count > 1) list.resizeRows(count);
        const QString date = dayBook(DayField::AccountDate, row);
        list(AccountColumn::Number, count) = number;
        list(AccountColumn::Date, count) = IsDateText(date) ? date : dayDate;
        list(AccountColumn::Supplier, count) = dayBook(DayField::Supplier, row);
        list(AccountColumn::TransportDocRef, count) = dayBook(DayField::AccountTransportRef, row);
        list(AccountColumn::AdvanceExpenses, count) =
            ToSystemDecimalAll(dayBook(DayField::AdvanceExpenses, row));
        list(AccountColumn::Commission, count) =
            ToSystemDecimalAll(dayBook(DayField::Commission, row));
    }
    // A credit note refers to an earlier sale ("Rif. ..."): the account shows
    // the supplier's transport document of the day instead, and so does its
    // list line.
    for (int k = 1; k <= list.rowCount(); ++k) {
        // Searches the supplier's rows from the top, whatever their account number, and takes the
        // first reference not starting with "Rif.", even an empty one. If there is none, the
        // credit note's reference stays.
        if (!startsWithRif(list(AccountColumn::TransportDocRef, k))) continue;
        for (int row = 1; row <= dayBook.rowCount(); ++row) {
            if (plat::CompareText(dayBook(DayField::Supplier, row),
                                  list(AccountColumn::Supplier, k)) != 0)
                continue;
            const QString ref = dayBook(DayField::AccountTransportRef, row);
            if (startsWithRif(ref)) continue;
            list(AccountColumn::TransportDocRef, k) = ref;
            break;
        }
    }
    // Has to come after the replacement above, or the lines would still show the "Rif." texts.
    for (int k = 1; k <= list.rowCount(); ++k)
        out.lines << FormatManualAccountLine(list, k);
    return out;
}

QString FormatManualAccountLine(const TextTable& list, int row) {
    auto c = [&](int column) { return list(column, row); };
    const QString expenses = c(AccountColumn::AdvanceExpenses);
    const QString commission = c(AccountColumn::Commission);
    // The number gets at least five digits, so 12 appears as 00012. Supplier and reference are cut
    // to 19 characters, while expenses and commission are only padded: "10" becomes "10%" and
    // three blanks.
    return plat::Format(AccountNumberValue(c(AccountColumn::Number)), QStringLiteral("00000")) +
           QLatin1Char('|') + c(AccountColumn::Date) + QLatin1Char('|') +
           fitTo(c(AccountColumn::Supplier), 19) + QLatin1Char('|') +
           fitTo(c(AccountColumn::TransportDocRef), 19) + QLatin1Char('|') + QLatin1Char(' ') +
           expenses + blanksAfter(expenses, 6) + QLatin1Char('|') + QLatin1Char(' ') + commission +
           QLatin1Char('%') + blanksAfter(commission, 5);
}

QString ManualAccountListHeader(const QString& numberTitle, const QString& dateTitle,
                                const QString& supplierTitle, const QString& referenceTitle) {
    // The width 19 has to stay equal to the one FormatManualAccountLine uses for supplier and
    // reference, or the titles no longer stand over their columns.
    return QLatin1Char(' ') + numberTitle + QStringLiteral(" | ") + dateTitle +
           QStringLiteral("  |") + fitTo(supplierTitle, 19) + QLatin1Char('|') +
           fitTo(referenceTitle, 19) + QStringLiteral("|SpeAnt.|Prov. %");
}

AccountNumberRowIndex::AccountNumberRowIndex(const TextTable& dayBook)
    : DayBookRowIndex(dayBook, DayField::AccountNumber) {}

TextTable CollectManualAccountRows(const TextTable& dayBook, const QString& accountNumber,
                                   const AccountNumberRowIndex* index) {
    // Keeps an index made here alive until the function returns, since `rows` below is a reference
    // into it.
    std::optional<AccountNumberRowIndex> own;
    if (!index) index = &own.emplace(dayBook);
    const std::vector<int>& rows = index->rowsOf(accountNumber);
    TextTable lines(DayField::Count, std::max<int>(1, int(rows.size())));
    int n = 0;
    // Rows are copied whatever their price, in day-book order; CollectAccountLines, by contrast,
    // puts credit notes last and drops rows without a positive price.
    for (int row : rows)
        lines.row(++n) = lines.fitted(dayBook.row(row));
    // Lines of another VAT rate stay apart, as in the automatic accounts.
    GroupTableRows(lines, {DayField::Species, DayField::Price, DayField::VatRate},
                   {DayField::Weight}, nullptr, ReadSaleNumber);
    return lines;
}

QStringList OtherSuppliersOfAccountNumber(const TextTable& dayBook, const QString& supplier,
                                          const QString& accountNumber,
                                          const AccountNumberRowIndex& index) {
    QStringList others;
    // A name met before is either this supplier or listed already.
    QSet<QString> seen;
    for (int row : index.rowsOf(accountNumber)) {
        const QString rowSupplier = plat::Trim(dayBook(DayField::Supplier, row));
        // Names are remembered with their case, so "Mare" and "MARE" are both listed when neither
        // is `supplier`.
        if (seen.contains(rowSupplier)) continue;
        seen.insert(rowSupplier);
        if (!SameSupplier(rowSupplier, supplier)) others << rowSupplier;
    }
    return others;
}

int ManualLineClass(double vatRate, const SaleAccountOptions& rates) {
    // Rates are compared exactly, without tolerance. With 10, 10 and 22 configured for classes 1
    // to 3, a line at 10 falls in class 2; ComputeSaleAccount tests class 1 before class 2 and
    // would put it in class 1.
    if (vatRate == rates.VatRate3) return 3;
    if (vatRate == rates.VatRate2) return 2;
    if (vatRate == rates.VatRate1) return 1;
    return 0;
}

SaleAccount ComputeManualSaleAccount(const QStringList& accountRow, TextTable& lines,
                                     const SaleAccountOptions& options) {
    SaleAccount account;
    SaleAccountTotals& t = account.Totals;
    SetAccountHeading(t, accountRow);
    // Column constants count from 1 and the string list from 0; value() gives an empty text for a
    // column the row lacks.
    auto column = [&](int c) { return accountRow.value(c - 1); };
    const double expenses = std::fabs(SaleNumberOr0(column(AccountColumn::AdvanceExpenses)));
    t.CommissionPercent = std::fabs(SaleNumberOr0(column(AccountColumn::Commission)));

    Cents sums[3];
    for (int i = 1; i <= lines.rowCount(); ++i) {
        SaleAccountLineValue v;
        const QString fao = lines(DayField::FaoCode, i);
        // This call also stores the shortened species back into `lines`, where the test for
        // unclassed lines below reads it.
        const QString described = AccountLineDescription(lines, i, options.WithSize);
        v.Description = (options.WithSize ? plat::Trim(fao) : fao) + QLatin1Char(' ') + described;
        v.Weight = SaleNumberOr0(lines(DayField::Weight, i));
        v.Price = SaleNumberOr0(lines(DayField::Price, i));
        v.VatRate = SaleNumberOr0(lines(DayField::VatRate, i));
        v.Packages = lines(DayField::Packages, i);
        const Cents amount = LineAmount(v.Weight, v.Price);
        v.Amount = amount.euros();
        t.TotalWeight += v.Weight;
        const int k = ManualLineClass(v.VatRate, options);
        // A line in no class still counts in the weight and in account.Lines, but its amount
        // enters no sum. A blank line worth nothing is not reported.
        if (k > 0)
            sums[k - 1] += amount;
        else if (v.Amount != 0 || !plat::Trim(lines(DayField::Species, i)).isEmpty())
            account.UnclassedLines.append(i);
        account.Lines.append(v);
    }
    // Class 3 stays out of the gross and the commission; it is added, with
    // its VAT, into the taxable total and the total.
    SaleAccountOptions manual = options;
    // Changed on a copy: here expenses are a plain amount and VAT is charged, whatever the
    // caller's options say.
    manual.ExpensesPercent = false;
    manual.ZeroVat = false;
    // With 100.00 in class 1 at 10%, 50.00 in class 3 at 22% and 10% commission: gross 100.00,
    // commission 10.00, taxable 90.00 + 50.00 = 140.00, VAT 9.00 + 11.00, total 160.00.
    SetAccountTotals(t, sums, true, expenses, manual);
    return account;
}

QStringList ManualAccountPreviewLines(const PreviewAddressee& a, const QStringList& row,
                                      const SaleAccount& account, const SaleAccountOptions& rates) {
    auto amount = [](double v) { return plat::Format(v, QStringLiteral("###,###,###,##0.00")); };
    QStringList out = PreviewHeadingLines(a, row);
    out << QStringLiteral("Nr.  Qualità   Kg.   Prezzo    Importo    Iva");
    out << QStringLiteral(" ");
    const double classRates[3] = {rates.VatRate1, rates.VatRate2, rates.VatRate3};
    for (int i = 1; i <= account.Lines.size(); ++i) {
        const SaleAccountLineValue& v = account.Lines[i - 1];
        QString line = LineNumberText(i) + QLatin1Char(' ') + v.Description +
                       QStringLiteral(" : ") + FormatThousands2(v.Weight) + QStringLiteral(" x ") +
                       FormatThousands2(v.Price) + QStringLiteral(" = ");
        // With equal configured rates the line shows one part per equal
        // rate; its amount stands in the class that took it.
        const int taken = ManualLineClass(v.VatRate, rates);
        // With rates 10, 10 and 22, a line at 10 prints two parts: class 1 with a zero amount,
        // then class 2 with the line's amount. A line in no class ends after the equals sign.
        for (int k = 1; k <= 3; ++k) {
            if (v.VatRate != classRates[k - 1]) continue;
            line += FormatThousands2(k == taken ? v.Amount : 0.0) + QStringLiteral(" + ") +
                    RateColumnText(v.VatRate) + QStringLiteral("% ");
        }
        out << line;
    }
    const SaleAccountTotals& t = account.Totals;
    out << QStringLiteral(" ");
    // Gross is classes 1 and 2 before commission; class 3 shows only in its own line below.
    out << QStringLiteral("Totale Imponibile = ") + amount(t.Gross);
    out << QStringLiteral("Totale commissioni (") +
               plat::Format(t.CommissionPercent, QStringLiteral("##.00")) +
               QStringLiteral(" %) = ") + amount(t.Commission);
    out << QString();
    auto vatClass = [&](double rate, double base, double vat) {
        // A class whose taxable amount is zero or negative gets no line, though its figures are
        // still part of Total.
        if (!(base > 0)) return;
        out << QStringLiteral("Imponibile ") + RateText(rate) + QStringLiteral("% = ") +
                   amount(base) + QStringLiteral(" Iva ") + RateText(rate) +
                   QStringLiteral("% = ") + amount(vat);
    };
    vatClass(rates.VatRate3, t.Taxable3, t.Vat3);
    vatClass(rates.VatRate1, t.Taxable1, t.Vat1);
    vatClass(rates.VatRate2, t.Taxable2, t.Vat2);
    out << QStringLiteral("Totale  =") + plat::Format(t.Total, QStringLiteral("##.00"));
    // Without expenses Net equals Total, so the second total is left out.
    if (t.AdvanceExpenses != 0) {
        out << QStringLiteral("Spese anticipate = ") + amount(t.AdvanceExpenses);
        out << QStringLiteral("Totale =") + plat::Format(t.Net, QStringLiteral("##.00"));
    }
    out << QStringLiteral(" ");
    out << QStringLiteral("ESC per tornare....");
    return out;
}

int ManualBoxFocusTarget(int index, int vbKeyCode) {
    int target = -1;
    if (vbKeyCode == plat::vbKeyReturn || vbKeyCode == plat::vbKeyDown)
        target = index + 1;
    else if (vbKeyCode == plat::vbKeyUp)
        target = index - 1;
    // Down from box 5 gives 6 and Up from box 0 gives -1; both end as -1 here, as does a key that
    // set no target.
    return target >= 0 && target <= 5 ? target : -1;
}
