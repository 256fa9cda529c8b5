/*
 * Turns the day book into consignment accounts by supplier: the account list, the lines of one
 * account and its totals, reckoned in cents. CollectAccountLines picks and merges a supplier's
 * rows, ComputeSaleAccount sorts their amounts into three VAT classes, and SetAccountTotals
 * derives commission, taxable amounts, VAT and net from the class sums; the manual accounts share
 * that last step. The day-book indexes hold row numbers and must be rebuilt once the indexed field
 * or the order of the rows changes. Settings and the supplier registry come from global data.
 */
#include "consignment/SaleAccount.h"

#include "consignment/AccountDrawing.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Vb.h"
#include "store/DayList.h"
#include "store/DocumentKinds.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/RecordLookup.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"

#include <QHash>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace {

// Blanks appended up to `width` characters; a longer text is kept whole.
QString padTo(const QString& text, int width) {
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

// SameSupplier against one name for the many rows of a day book: each
// distinct text of the rows (a day has a few dozen suppliers) is compared
// once.
class SupplierMatcher {
public:
    explicit SupplierMatcher(const QString& supplier) : supplier_(supplier) {}
    bool matches(const QString& text) {
        auto it = seen_.constFind(text);
        if (it == seen_.constEnd()) it = seen_.insert(text, SameSupplier(text, supplier_));
        return *it;
    }

private:
    QString supplier_;
    // Answers are kept under the text exactly as the row writes it, so two spellings of one name
    // take an entry each. They hold for supplier_ alone.
    QHash<QString, bool> seen_;
};

// Calls `visit` with every day-book row of the supplier, in day-book order:
// from the index when there is one, else by walking the day book.
template <class Visit>
void forEachRowOf(const TextTable& dayBook, const QString& supplier, const SupplierRowIndex* index,
                  Visit visit) {
    // The index's row numbers are used without looking at the supplier field again, so the index
    // must describe the day book as it is now.
    if (index) {
        for (int row : index->rowsOf(supplier))
            visit(row);
        return;
    }
    SupplierMatcher same(supplier);
    for (int row = 1; row <= dayBook.rowCount(); ++row)
        if (same.matches(dayBook(DayField::Supplier, row))) visit(row);
}

} // namespace

bool SameSupplier(const QString& a, const QString& b) {
    // Blanks around a name do not count, and two blank names are the same supplier.
    return plat::CompareText(plat::Trim(a), plat::Trim(b)) == 0;
}

// Only neighbouring rows are joined, so the day book has to be ordered by supplier; a supplier
// split into two runs gets two list rows. The last row of a run supplies date, expenses and
// commission, while number and reference may be taken from rows above it.
TextTable BuildAccountRows(const TextTable& dayBook) {
    TextTable list(AccountColumn::Count, 1);
    int count = 0;
    QString previous;
    for (int row = dayBook.rowCount(); row >= 1; --row) {
        const QString& supplier = dayBook(DayField::Supplier, row);
        // Without the count test, a last row with a blank supplier would equal the still empty
        // `previous` and be joined to a list row that does not exist.
        if (count > 0 && SameSupplier(supplier, previous)) {
            // A credit note's invoice reference is no delivery note: another
            // row of the supplier gives it.
            QString& reference = list(AccountColumn::TransportDocRef, count);
            const QString& here = dayBook(DayField::AccountTransportRef, row);
            // Once a reference that is no credit note's has been found it stays, so the one
            // nearest the end of the run wins.
            if (IsCreditNoteReference(reference) && !IsCreditNoteReference(here)) reference = here;
            // A sale added after the account was numbered has no number yet:
            // it joins the account, which keeps the number its rows carry.
            QString& number = list(AccountColumn::Number, count);
            const QString& numbered = dayBook(DayField::AccountNumber, row);
            // The number follows the same rule: 0, 8, 9 met from the bottom up give the account
            // number 8.
            if (IsUnnumbered(number) && !IsUnnumbered(numbered)) number = numbered;
            continue;
        }
        ++count;
        if (count > 1) list.resizeRows(count);
        list(AccountColumn::Number, count) = dayBook(DayField::AccountNumber, row);
        list(AccountColumn::Date, count) = dayBook(DayField::AccountDate, row);
        list(AccountColumn::Supplier, count) = supplier;
        list(AccountColumn::TransportDocRef, count) = dayBook(DayField::AccountTransportRef, row);
        list(AccountColumn::AdvanceExpenses, count) =
            ToSystemDecimalAll(dayBook(DayField::AdvanceExpenses, row));
        list(AccountColumn::Commission, count) =
            ToSystemDecimalAll(dayBook(DayField::Commission, row));
        previous = supplier;
    }
    return list;
}

void SortAccountRowsByNumber(TextTable& list) {
    const int n = list.rowCount();
    if (n < 2) return;
    QStringList keys;
    keys.append(QString()); // position 0 unused: StableSortTexts sorts 1..n
    for (int i = 1; i <= n; ++i) {
        const QString text = plat::Trim(list(AccountColumn::Number, i));
        // A key is the padded number, a blank and the row's position: number 12 in row 3 gives
        // "0012 000003". The padding makes text order agree with numeric order up to 9999, and the
        // position keeps equal numbers in their old order. A number that cannot be read sorts by
        // its text.
        double v = 0;
        const QString key =
            plat::ToDouble(text, &v) ? plat::Format(v, QStringLiteral("0000")) : text;
        keys.append(key + QLatin1Char(' ') + plat::Format(i, QStringLiteral("000000")));
    }
    StableSortTexts(keys, 1, n);
    // The rows are read from a copy because the loop overwrites `list` in place and would
    // otherwise pick up rows already replaced.
    const TextTable copy = list;
    for (int i = 1; i <= n; ++i) {
        // The last six characters of the key are the row's old position, so the width must stay
        // the same as in the format that built it.
        const int from = plat::Right(keys[i], 6).toInt();
        list.row(i) = copy.row(from);
    }
}

QString FormatAccountListLine(const TextTable& list, int row) {
    QString line = QStringLiteral(" ");
    line +=
        plat::Format(AccountNumberValue(list(AccountColumn::Number, row)), QStringLiteral("00000"));
    line += QStringLiteral(" |");
    line += list(AccountColumn::Date, row) + QLatin1Char('|');
    line += FillTo(list(AccountColumn::Supplier, row), 15) + QLatin1Char('|');
    line += FillTo(list(AccountColumn::TransportDocRef, row), 15) + QLatin1Char('|');
    // padTo keeps an expense longer than seven characters whole, so a wide amount shifts the line
    // rather than losing digits.
    line += padTo(list(AccountColumn::AdvanceExpenses, row), 7) + QLatin1Char('|');
    line += list(AccountColumn::Commission, row) + QStringLiteral(" %");
    return line;
}

QStringList AccountNumbersOfOthers(const TextTable& list) {
    // Each list row becomes one claim by its supplier on a consignment account number;
    // OtherPartyOfEachClaim then compares the claims with each other.
    QList<NumberClaim> claims;
    for (int r = 1; r <= list.rowCount(); ++r)
        claims.append({IssuedKind::ConsignmentAccount,
                       AccountNumberCarried(list(AccountColumn::Number, r)),
                       list(AccountColumn::Supplier, r).trimmed(),
                       {},
                       false});
    return OtherPartyOfEachClaim(claims);
}

QString AccountListHeaderLine(const QString& numberTitle, const QString& dateTitle) {
    return QStringLiteral("   ") + numberTitle + padTo(QStringLiteral(" | "), 5) + dateTitle +
           QStringLiteral("|") + QStringLiteral("   Fornitore   |") +
           QStringLiteral("     DDT_CV    |") + QStringLiteral("SpeAnt.|") +
           QStringLiteral("Prov.%");
}

// A value that is not set leaves its field alone in each row. The result counts the supplier's
// rows visited, even if no value was set. Supplier is not among the fields written, so the index
// passed in stays valid, but an index over the account numbers does not survive a new number.
int WriteAccountFields(TextTable& dayBook, const QString& supplier,
                       const AccountFieldValues& values, const SupplierRowIndex* index) {
    int written = 0;
    // The reference is the supplier's delivery note: a credit note's row
    // keeps there the invoice it corrects, and a credit note's reference
    // (shown for an account whose first row is a credit note) is no
    // delivery note for the other rows.
    const bool deliveryNote =
        values.transportDocRef && !IsCreditNoteReference(*values.transportDocRef);
    forEachRowOf(dayBook, supplier, index, [&](int row) {
        if (values.number) dayBook(DayField::AccountNumber, row) = *values.number;
        if (values.date) dayBook(DayField::AccountDate, row) = *values.date;
        if (deliveryNote &&
            !IsCreditNoteReference(QString(dayBook(DayField::AccountTransportRef, row))))
            dayBook(DayField::AccountTransportRef, row) = *values.transportDocRef;
        if (values.expenses) dayBook(DayField::AdvanceExpenses, row) = *values.expenses;
        if (values.commission) dayBook(DayField::Commission, row) = *values.commission;
        ++written;
    });
    return written;
}

int MoveAccountRows(TextTable& dayBook, const QString& number, const QString& oldSupplier,
                    const QString& newSupplier) {
    int moved = 0;
    for (int row = 1; row <= dayBook.rowCount(); ++row) {
        // The number is compared as written, blanks included, whereas the supplier is compared
        // trimmed. Both must match, so another supplier's rows under the same number stay where
        // they are.
        if (plat::CompareText(dayBook.at(DayField::AccountNumber, row), number) != 0) continue;
        if (!SameSupplier(dayBook.at(DayField::Supplier, row), oldSupplier)) continue;
        // This is the field SupplierRowIndex is built on: an index made before the move is out of
        // date afterwards.
        dayBook(DayField::Supplier, row) = newSupplier;
        ++moved;
    }
    return moved;
}

std::optional<qint32> LastAccountNumberToStore(const TextTable& accounts) {
    // Last means lowest in the list, not highest: numbers 15, 12, 0 give 12. The list therefore
    // has to be in number order if the greatest number is wanted. Without a numbered row the
    // result is empty, which a caller can tell from a number.
    for (int r = accounts.rowCount(); r >= 1; --r) {
        const QString& number = accounts(AccountColumn::Number, r);
        if (!IsUnnumbered(number)) return AccountNumberValue(number);
    }
    return std::nullopt;
}

// Rows are added in ascending order, so rowsOf returns them in day-book order. The index is a
// snapshot: it does not follow later changes to the table.
DayBookRowIndex::DayBookRowIndex(const TextTable& dayBook, int field) {
    // Each distinct text's key is made once. The rows are added through the
    // key, never through a pointer kept into rows_: a growing hash moves
    // its values, and a day with many suppliers would write through stale
    // pointers.
    // The texts are looked up where they lie in the rows, decoded only for
    // the first row of each. Texts that compare equal have the same key.
    QHash<FieldView, QByteArray> keyOf;
    for (int row = 1; row <= dayBook.rowCount(); ++row) {
        const FieldView text = dayBook.view(field, row);
        auto it = keyOf.constFind(text);
        if (it == keyOf.constEnd())
            it = keyOf.insert(text, plat::TextSortKeyBytes(plat::Trim(text.toString())));
        rows_[*it].push_back(row);
    }
}

const std::vector<int>& DayBookRowIndex::rowsOf(const QString& text) const {
    // The stored keys were made from trimmed texts but `text` is taken as it comes, so a caller
    // that wants blanks ignored must trim it first. The reference returned belongs to the index
    // and must not outlive it.
    const auto it = rows_.constFind(plat::TextSortKeyBytes(text));
    return it == rows_.constEnd() ? none_ : *it;
}

SupplierRowIndex::SupplierRowIndex(const TextTable& dayBook) : rows_(dayBook, DayField::Supplier) {}

const std::vector<int>& SupplierRowIndex::rowsOf(const QString& supplier) const {
    // Trimming here gives the lookup the same meaning as SameSupplier, so searching with or
    // without an index finds the same rows.
    return rows_.rowsOf(plat::Trim(supplier));
}

TextTable CollectAccountLines(const TextTable& dayBook, const QString& supplier,
                              bool withoutCreditNotes, const SupplierRowIndex* index) {
    // The sales in day-book order, then the credit notes in day-book order.
    std::vector<int> sales, creditNotes;
    auto take = [&](int row) {
        // Credit notes are tested first, so leaving them out can never let one through as a sale.
        // A row that is neither a credit note nor priced above zero is dropped;
        // UnreadablePriceRows names those whose price cannot be read.
        if (IsCreditNotePrice(dayBook(DayField::Price, row))) {
            if (!withoutCreditNotes) creditNotes.push_back(row);
        } else if (SaleNumberOr0(dayBook(DayField::Price, row)) > 0) {
            sales.push_back(row);
        }
    };
    forEachRowOf(dayBook, supplier, index, take);
    // Sized once: a supplier of a busy day has hundreds of lines. A supplier
    // without any keeps one blank line.
    TextTable lines(DayField::Count, std::max<int>(1, int(sales.size() + creditNotes.size())));
    int count = 0;
    // `count` runs on across both lists, which places the credit notes directly after the sales in
    // the rows reserved above.
    for (const std::vector<int>* rows : {&sales, &creditNotes})
        for (int row : *rows)
            lines.row(++count) = lines.fitted(dayBook.row(row));
    // Lines of another VAT rate stay apart: a merged line takes its first
    // row's rate, so the account's classes would depend on the rows' order.
    GroupTableRows(lines, {DayField::Species, DayField::Price, DayField::VatRate},
                   {DayField::Weight, DayField::Packages}, nullptr, ReadSaleNumber);
    return lines;
}

// Removes blanks only, not tabs or other white space, and copies nothing: the result points into
// the caller's text and is valid as long as that is. A text of blanks gives an empty view.
QStringView TrimmedField(QStringView text) {
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

QStringList UnreadablePriceRows(const TextTable& dayBook, const QString& supplier,
                                const SupplierRowIndex* index) {
    QStringList out;
    auto check = [&](int row) {
        // Read where the field lies: only a price that cannot be read is
        // made into a text.
        const bool readable = dayBook.view(DayField::Price, row).withText([](QStringView text) {
            const QStringView price = TrimmedField(text);
            double v = 0;
            // An empty price passes as readable, so a row still without a price is not reported.
            return price.isEmpty() || ReadSaleNumber(price, &v);
        });
        if (readable) return;
        const QString price = plat::Trim(dayBook(DayField::Price, row));
        out << QStringLiteral("riga ") + dayBook(DayField::RowNumber, row) + QStringLiteral("  ") +
                   dayBook(DayField::Species, row) + QStringLiteral("  prezzo \"") + price +
                   QStringLiteral("\"");
    };
    forEachRowOf(dayBook, supplier, index, check);
    return out;
}

SaleAccountOptions SaleAccountOptionsFromSettings() {
    const SettingsRecord& s = Settings();
    // ZeroVat is not set here; it keeps its default until a caller changes it.
    SaleAccountOptions o;
    o.VatRate1 = s.VatRate1;
    o.VatRate2 = s.VatRate2;
    o.VatRate3 = s.VatRate3;
    o.ExpensesPercent = s.ExpensesPercentInConsignment != 0;
    o.WithSize = s.ConsignmentWithSize != 0;
    return o;
}

QString AccountLineDescription(TextTable& lines, int i, bool withSize) {
    const QString species = StripParenthesisSuffix(lines(DayField::Species, i));
    // The shortened species is written back to the caller's table, with or without size, so later
    // readers of `lines` see it without the suffix.
    lines(DayField::Species, i) = species;
    if (!withSize) return species;
    // Positions count from 1, so Mid from 4 skips the first three characters: "abcDEF" gives
    // "DEF". A shorter text gives an empty part, but its separating blank stays in the
    // description.
    const QString size = plat::Trim(plat::Mid(lines(DayField::Size, i), 4));
    const QString processing = plat::Trim(plat::Mid(lines(DayField::Processing, i), 4));
    const QString zone = lines(DayField::CatchZone, i);
    // Only the zone's first word is kept: in "XX YY" the blank is at position 3 and the two
    // characters before it remain. A zone without a blank is used whole.
    const int blank = plat::InStr(zone, QStringLiteral(" "));
    const QString zoneCode = plat::Trim(blank > 0 ? plat::Left(zone, blank - 1) : zone);
    return species + QLatin1Char(' ') + size + QLatin1Char(' ') + processing + QLatin1Char(' ') +
           zoneCode;
}

void SetAccountHeading(SaleAccountTotals& totals, const QStringList& accountRow) {
    // The column constants count from 1, hence the - 1; a row that is too short gives empty texts.
    totals.AccountNumberText = accountRow.value(AccountColumn::Number - 1);
    totals.AccountDateText = accountRow.value(AccountColumn::Date - 1);
    totals.TransportDocRefText = accountRow.value(AccountColumn::TransportDocRef - 1);
}

// Needs t.CommissionPercent set beforehand, and the sums in the order of classes 1 to 3. The
// arithmetic stays in Cents until the results are stored, so the printed figures add up exactly.
void SetAccountTotals(SaleAccountTotals& t, const Cents sums[3], bool thirdClassOutside,
                      double expenses, const SaleAccountOptions& options) {
    const int commissioned = thirdClassOutside ? 2 : 3;
    Cents gross;
    for (int k = 0; k < commissioned; ++k)
        gross += sums[k];
    const double p = t.CommissionPercent;
    const Cents commission = gross.percent(p);
    Cents taxable[3];
    Cents shares;
    int largest = 0;
    for (int k = 0; k < 3; ++k) {
        // A class outside the commission has a share of zero, so its whole sum is taxable.
        const Cents share = k < commissioned ? sums[k].percent(p) : Cents();
        taxable[k] = sums[k] - share;
        shares += share;
        // Sizes are compared without sign, as a sum may be negative. Only a class that bears
        // commission can become `largest`, which keeps the rounding difference out of an outside
        // class 3.
        const qint64 a = sums[k].cents() < 0 ? -sums[k].cents() : sums[k].cents();
        const qint64 b = sums[largest].cents() < 0 ? -sums[largest].cents() : sums[largest].cents();
        if (k < commissioned && a > b) largest = k;
    }
    // The rounded shares may not add up to the rounded commission, and the largest class takes the
    // difference. With 0.33 in each of three classes at 10%, the shares make 0.09 but the
    // commission on 0.99 is 0.10: class 1 drops from 0.30 to 0.29, and the taxable total is 0.89 =
    // 0.99 - 0.10. This must precede the VAT, which is reckoned on the corrected amounts.
    taxable[largest] -= commission - shares;
    const double rates[3] = {options.VatRate1, options.VatRate2, options.VatRate3};
    Cents vat[3];
    if (!options.ZeroVat)
        for (int k = 0; k < 3; ++k)
            vat[k] = taxable[k].percent(rates[k]);
    const Cents taxableTotal = taxable[0] + taxable[1] + taxable[2];
    const Cents total = taxableTotal + vat[0] + vat[1] + vat[2];
    // `expenses` is either a percentage of the gross or an amount: 5 on a gross of 200.00 deducts
    // 10.00 in the first case and 5.00 in the second.
    const Cents advance =
        options.ExpensesPercent ? gross.percent(expenses) : Cents::Round(expenses);
    t.Gross = gross.euros();
    t.Commission = commission.euros();
    t.Taxable1 = taxable[0].euros();
    t.Taxable2 = taxable[1].euros();
    t.Taxable3 = taxable[2].euros();
    t.Vat1 = vat[0].euros();
    t.Vat2 = vat[1].euros();
    t.Vat3 = vat[2].euros();
    t.TaxableTotal = taxableTotal.euros();
    t.Total = total.euros();
    t.AdvanceExpenses = advance.euros();
    t.Net = (total - advance).euros();
}

SaleAccount ComputeSaleAccount(const QStringList& accountRow, TextTable& lines,
                               const SaleAccountOptions& options) {
    SaleAccount account;
    SaleAccountTotals& t = account.Totals;
    SetAccountHeading(t, accountRow);
    auto column = [&](int c) { return accountRow.value(c - 1); };
    // Expenses and commission keep their sign here; ComputeManualSaleAccount drops it.
    const double expenses = SaleNumberOr0(column(AccountColumn::AdvanceExpenses));
    t.CommissionPercent = SaleNumberOr0(column(AccountColumn::Commission));

    Cents sums[3];
    const int n = lines.rowCount();
    account.Lines.reserve(n);
    for (int i = 1; i <= n; ++i) {
        SaleAccountLineValue v;
        v.Description = AccountLineDescription(lines, i, options.WithSize);
        v.Weight = SaleNumberOr0(lines(DayField::Weight, i));
        v.Price = SaleNumberOr0(lines(DayField::Price, i));
        v.AlphaCodeText = QStringLiteral(" (") + lines(DayField::FaoCode, i) + QStringLiteral(")");
        v.Packages = lines(DayField::Packages, i);
        const Cents amount = LineAmount(v.Weight, v.Price);
        v.Amount = amount.euros();
        t.TotalWeight += v.Weight;
        // Under ZeroVat the lines go into class 1 whatever their rate, and "0" is written over the
        // rate in the caller's table. No line can then be unclassed.
        if (options.ZeroVat) {
            lines(DayField::VatRate, i) = QStringLiteral("0");
            v.VatRate = 0;
            sums[0] += amount;
        } else {
            v.VatRate = SaleNumberOr0(lines(DayField::VatRate, i));
            // The order decides when configured rates are equal: class 3 wins over class 1, and
            // class 1 over class 2. A line matching none keeps its weight in the total, but its
            // amount is in no sum, so it is noted unless it is blank and worth nothing.
            if (v.VatRate == options.VatRate3)
                sums[2] += amount;
            else if (v.VatRate == options.VatRate1)
                sums[0] += amount;
            else if (v.VatRate == options.VatRate2)
                sums[1] += amount;
            else if (v.Amount != 0 || !plat::Trim(lines(DayField::Species, i)).isEmpty())
                account.UnclassedLines.append(i);
        }
        // Lines without a class are appended too, so Lines[i - 1] is table row i;
        // UnclassedLinesMessage depends on this.
        account.Lines.append(v);
    }
    // With `false` all three classes count in the gross and bear commission, unlike in the manual
    // accounts.
    SetAccountTotals(t, sums, false, expenses, options);
    return account;
}

QString UnclassedLinesMessage(const SaleAccount& account, const TextTable& lines,
                              const QString& supplier, const SaleAccountOptions& options) {
    // An empty text means there is nothing to report. Otherwise `lines` must be the table the
    // account was computed from, because the row numbers noted there are used on it again.
    if (account.UnclassedLines.isEmpty()) return QString();
    const QString nl = Vals().NewLine;
    QString text = QStringLiteral("Attenzione: aliquota IVA non prevista nel conto vendita di ") +
                   plat::Trim(supplier) + nl;
    for (int i : account.UnclassedLines) {
        const SaleAccountLineValue& v = account.Lines[i - 1];
        text += v.Description + QStringLiteral("  prezzo ") + FormatThousands2(v.Price) +
                QStringLiteral("  aliquota \"") + lines(DayField::VatRate, i) +
                QStringLiteral("\"") + nl;
    }
    text += QStringLiteral("Le aliquote previste sono ") + RateText(options.VatRate1) +
            QStringLiteral(", ") + RateText(options.VatRate2) + QStringLiteral(", ") +
            RateText(options.VatRate3) + QStringLiteral(": correggere la riga.");
    return text;
}

SupplierRegistryIndex::SupplierRegistryIndex(const TextTable& suppliers) {
    // Texts that compare equal (SameSupplier) have the same key; the first
    // row of each name is the one a walk of the registry would find.
    for (int r = 1; r <= suppliers.rowCount(); ++r) {
        const QByteArray key =
            plat::TextSortKeyBytes(plat::Trim(suppliers(SupplierField::Name1, r)));
        if (!rows_.contains(key)) rows_.insert(key, r);
    }
}

int SupplierRegistryIndex::rowOf(const QString& supplier) const {
    // Rows count from 1, so 0 means the name is not in the registry.
    return rows_.value(plat::TextSortKeyBytes(plat::Trim(supplier)), 0);
}

bool FindSupplierAddressee(const QString& supplier, SupplierAddressee* out,
                           const SupplierRegistryIndex* index) {
    const TextTable& suppliers = Data().Suppliers;
    // Both ways find the first registry row with the name, provided the index was built from this
    // same supplier table.
    const int row = index ? index->rowOf(supplier) : FindTableRow(suppliers, [&](int r) {
        return SameSupplier(suppliers(SupplierField::Name1, r), supplier);
    });
    // Runs before the result is known, with row 0 when nothing was found, so callers must go by
    // the return value and not by the texts in `out`.
    FillFromRecord(suppliers, row,
                   {{SupplierField::Name1, &out->lines.Name1},
                    {SupplierField::Name2, &out->lines.Name2},
                    {SupplierField::Street, &out->lines.Street},
                    {SupplierField::PostcodeTown, &out->lines.Town},
                    {SupplierField::VatNumber, &out->vatNumber}});
    return row > 0;
}

QString SupplierNotFoundMessage(const QString& supplier) {
    const QString nl = Vals().NewLine;
    return QStringLiteral("Attenzione:") + nl + supplier + nl + QStringLiteral("non trovato") + nl +
           QStringLiteral("correggere l'anagrafica dei fornitori.");
}
