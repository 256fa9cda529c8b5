/*
 * Turns the day book into one list entry per customer and carries the numbers decided on that list
 * back into the day-book rows. Entries are built from the day book for one kind of document, then
 * filtered, sorted, numbered or checked in place, and finally written back by collecting the
 * customer's rows afresh from the entry's code. Between the two tables the link is the customer
 * key, not a stored row number, so entries may be reordered or removed freely before the
 * write-back. Loops over entries are bounded by EntryCount, because an empty list still holds one
 * blank row. Documents marked failed are skipped both by the full write-back and by the search for
 * the highest number.
 */
#include "invoices/InvoiceLists.h"

#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Numbers.h"
#include "platform/Vb.h"
#include "registries/ExcludedCodes.h"
#include "store/DocumentKinds.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/SaleNumbers.h"
#include "store/SharedNumberMarks.h"
#include "store/TableHelpers.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The day-book price as a number; false when it is not one.
bool priceOf(const TextTable& dayBook, int row, double* price) {
    return ReadSaleNumber(dayBook(DayField::Price, row), price);
}

// The result is exactly `width` characters long, which keeps the columns of the list lines under
// one another.
QString padOrCut(const QString& text, int width) {
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

// The value of the number a text starts with (0 when it starts with none).
double leadingNumber(const QString& text) {
    // Only leading digits with an optional sign count: "12/B" gives 12, and "abc" has no match and
    // gives 0. The normalising functions rely on this to turn any typed text into a well-formed
    // number.
    static const QRegularExpression lead(QStringLiteral("^[+-]?\\d+"));
    const auto m = lead.match(text.trimmed());
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

// The day-book field an entry's reference is read from when the list is built.
int fieldFor(DocumentKind kind) {
    return kind == DocumentKind::Invoice ? DayField::TransportDocNumber
                                         : DayField::AccountTransportRef;
}

} // namespace

TextTable EmptyEntries() {
    return TextTable(EntryField::Count, 1);
}

// The comparison puts each row in exactly one of the two kinds, so a customer with rows of both
// signs gets one entry in each list.
bool RowBelongsTo(const TextTable& dayBook, int row, DocumentKind kind) {
    return IsCreditNotePrice(dayBook(DayField::Price, row)) == (kind == DocumentKind::CreditNote);
}

TextTable BuildDocumentEntries(const TextTable& dayBook, DocumentKind kind) {
    TextTable entries = EmptyEntries();
    // It holds entry positions, which stay valid during the walk because entries are only
    // appended, never moved or removed.
    QHash<QString, int> listed; // customer key -> its entry
    int count = 0;
    for (int r = dayBook.rowCount(); r >= 1; --r) {
        if (!RowBelongsTo(dayBook, r, kind)) continue;
        const QString& code = dayBook(DayField::CustomerCode, r);
        const QString key = CustomerCodeKey(code);
        if (key.isEmpty()) continue;
        if (const auto it = listed.constFind(key); it != listed.cend()) {
            // A number typed on one of the customer's rows is the document's,
            // whichever row it is on.
            QString& number = entries(EntryField::Number, *it);
            // Only a blank number is filled, so the first number met going upward wins. With "",
            // "00041" and "00042" from the bottom row up, the entry ends with "00041", while its
            // name and reference stay those of the bottom row.
            if (number.trimmed().isEmpty() &&
                !dayBook(DayField::InvoiceNumber, r).trimmed().isEmpty())
                number = dayBook(DayField::InvoiceNumber, r);
            continue;
        }
        ++count;
        listed.insert(key, count);
        // The table starts with one blank row, which the first customer fills; appending for him
        // too would leave a blank entry at the top.
        if (count > 1) entries.appendRow();
        entries(EntryField::Code, count) = code.trimmed();
        entries(EntryField::Name, count) = dayBook(DayField::CustomerName, r);
        entries(EntryField::Reference, count) = dayBook(fieldFor(kind), r);
        entries(EntryField::Number, count) = dayBook(DayField::InvoiceNumber, r);
    }
    return entries;
}

// A single row with an empty code is the placeholder of an empty list and counts as 0. With two or
// more rows every row counts, whatever its code.
int EntryCount(const TextTable& entries) {
    if (entries.rowCount() == 0) return 0;
    if (entries.rowCount() == 1 && entries(EntryField::Code, 1).isEmpty()) return 0;
    return entries.rowCount();
}

QString FormatDocumentEntry(const TextTable& entries, int row) {
    return entries(EntryField::Code, row) + QStringLiteral(" | ") +
           padOrCut(entries(EntryField::Name, row), 25) + QStringLiteral(" | ") +
           padOrCut(entries(EntryField::Reference, row), 25) + QStringLiteral("| ") +
           entries(EntryField::Number, row);
}

// Works in two passes. The first collects a claim for every entry, because a number shared by two
// entries shows only when the whole list is known; the second adds the marks to the lines. Both
// lists and the claims run in table order, so line r, claim r and shared text r (from 0) belong to
// entry r + 1.
QStringList DocumentListLines(const TextTable& entries, QStringList* others) {
    QStringList lines;
    const int n = EntryCount(entries);
    lines.reserve(n);
    QList<NumberClaim> claims;
    for (int r = 1; r <= n; ++r) {
        lines.append(FormatDocumentEntry(entries, r));
        // Both lists' numbers share the field: the letters tell a credit note.
        const QString& number = entries(EntryField::Number, r);
        const IssuedKind kind = StartsWithRowPrefix(IssuedKind::CreditNote, number)
                                    ? IssuedKind::CreditNote
                                    : IssuedKind::Invoice;
        claims.append({kind, DocumentNumberValue(number).value_or(0),
                       entries(EntryField::Code, r).trimmed(),
                       entries(EntryField::Name, r).trimmed(), false});
    }
    const QStringList shared = OtherPartyOfEachClaim(claims);
    // A document a sale joined after it went to paper says so on its line.
    const QList<DocumentToPrintAgain> reprint = DocumentsToPrintAgain();
    // The print-again text goes on first and the shared-number mark last, so that the mark stays
    // at the end of the line. A claim without a customer code is looked up by the customer's name.
    for (int r = 0; r < n; ++r)
        lines[r] = MarkedListLine(
            PrintAgainListLine(lines[r], reprint, claims[r].kind,
                               claims[r].party.isEmpty() ? claims[r].partyName : claims[r].party),
            shared.value(r));
    if (others) *others = shared;
    return lines;
}

// The widths of 26 make up for the blanks that the list lines put around their bars. For a
// five-character code the bars of title and line fall at the same offsets, 6, 34 and 61 counted
// from 0, so changing a width here or in FormatDocumentEntry means changing the other.
QString DocumentListHeader() {
    return QStringLiteral("Codice|") + padOrCut(QStringLiteral(" Cliente"), 26) +
           QStringLiteral(" |") + padOrCut(QStringLiteral(" DDT Riferimento"), 26) +
           QStringLiteral("|") + QStringLiteral(" N.Fat ");
}

void SortEntries(TextTable& entries, int column) {
    if (EntryCount(entries) < 2) return;
    SortTableBy1Column(entries, column);
}

QString NormalisedInvoiceNumber(const QString& typed) {
    const QString t = typed.trimmed();
    const int slash = t.indexOf(QLatin1Char('/'));
    // With a slash the number part has three digits and just one character after the slash is
    // kept: "12/BC" becomes "012/B", and "/B" becomes "000/B".
    if (slash >= 0)
        return plat::Format(leadingNumber(t), QStringLiteral("000")) + QLatin1Char('/') +
               t.mid(slash + 1, 1);
    return plat::Format(leadingNumber(t), RowDigitsMask(IssuedKind::Invoice));
}

QString NormalisedCreditNoteNumber(const QString& typed) {
    // The prefix is taken off before the digits are read and put back afterwards, so it appears
    // once whether or not it was typed. A text with no leading digits ends as "NA000", which
    // IsGoodCreditNoteNumber refuses.
    const QString t = WithoutRowPrefix(IssuedKind::CreditNote, typed).toString();
    return RowPrefixOf(IssuedKind::CreditNote) +
           plat::Format(leadingNumber(t), RowDigitsMask(IssuedKind::CreditNote));
}

// These rows can be fewer than those that made the entry: RowBelongsTo counts a row at price 0 as
// an invoice row, but it is not collected here. A customer with nothing but such rows is listed
// and yet gives an empty result, and so does an entry without a code.
QList<int> DocumentEntryRows(const TextTable& dayBook, const TextTable& entries, int row,
                             DocumentKind kind) {
    QList<int> rows;
    const QString key = CustomerCodeKey(entries(EntryField::Code, row));
    if (key.isEmpty()) return rows;
    for (int r = 1; r <= dayBook.rowCount(); ++r) {
        if (CustomerCodeKey(dayBook.at(DayField::CustomerCode, r)) != key) continue;
        double price = 0;
        if (!priceOf(dayBook, r, &price)) continue;
        const bool credit = IsCreditNotePrice(dayBook(DayField::Price, r));
        // The condition reads as two cases. For an invoice a row is dropped when it is a credit or
        // its price is 0 or less, so 12 stays and 0 goes; for a credit note every row that is not
        // a credit is dropped.
        if (kind == DocumentKind::Invoice ? credit || price <= 0 : !credit) continue;
        rows.append(r);
    }
    return rows;
}

// An entry whose document has no rows changes nothing. The customer's other rows, of the opposite
// sign, keep their own number, since invoice and credit note are numbered apart.
void WriteBackDocumentEntry(TextTable& dayBook, const TextTable& entries, int row,
                            DocumentKind kind, bool withReference) {
    const QString& reference = entries(EntryField::Reference, row);
    const QString& number = entries(EntryField::Number, row);
    for (int r : DocumentEntryRows(dayBook, entries, row, kind)) {
        if (withReference && kind == DocumentKind::CreditNote)
            dayBook(DayField::AccountTransportRef, r) = reference;
        dayBook(DayField::InvoiceNumber, r) = number;
    }
}

void MarkDocumentRows(TextTable& dayBook, const QList<int>& dayRows, const QString& number) {
    // A row read from the day file keeps reading its line: a whole day's
    // rows taking their numbers would otherwise each become a list of texts.
    // A row that already carries the number (a run made again) is left as
    // it is.
    constexpr int field = DayField::InvoiceNumber - 1;
    for (int r : dayRows) {
        TextRow& row = dayBook.row(r);
        // TextRow counts its fields from 0, hence the constant one below the day-book field. The
        // size is tested before the view is taken, so a row too short to have the field counts as
        // not carrying the number.
        if (field < row.size() && row.view(field) == FieldView(number)) continue;
        row.setField(field, number);
    }
}

// A document with no recorded outcome counts as not failed, so with the default outcomes every
// entry is written.
void WriteBackAllDocumentEntries(TextTable& dayBook, const TextTable& invoices,
                                 const TextTable& creditNotes, const DocumentOutcomes& outcomes) {
    for (int r = 1; r <= EntryCount(creditNotes); ++r)
        if (!outcomes.failed(DocumentKind::CreditNote, creditNotes(EntryField::Code, r)))
            WriteBackDocumentEntry(dayBook, creditNotes, r, DocumentKind::CreditNote, false);
    for (int r = 1; r <= EntryCount(invoices); ++r)
        if (!outcomes.failed(DocumentKind::Invoice, invoices(EntryField::Code, r)))
            WriteBackDocumentEntry(dayBook, invoices, r, DocumentKind::Invoice);
}

namespace {

// The kind is part of the key because one set holds the failures of both kinds: a customer's
// failed credit note must not hold back his invoice.
QString outcomeKey(DocumentKind kind, const QString& code) {
    return (kind == DocumentKind::Invoice ? QStringLiteral("F:") : QStringLiteral("N:")) +
           CustomerCodeKey(code);
}

} // namespace

// Only failures are stored, so success means taking the key out, and doing so for a document that
// never failed has no effect.
void DocumentOutcomes::produced(DocumentKind kind, const QString& code) {
    failed_.remove(outcomeKey(kind, code));
}

void DocumentOutcomes::notProduced(DocumentKind kind, const QString& code) {
    failed_.insert(outcomeKey(kind, code));
}

bool DocumentOutcomes::failed(DocumentKind kind, const QString& code) const {
    return failed_.contains(outcomeKey(kind, code));
}

// The number of a failed document is left out, so the result may be lower than the highest number
// shown in the list.
std::optional<qint32> HighestEntryNumber(const TextTable& entries, const DocumentOutcomes& outcomes,
                                         DocumentKind kind) {
    QStringList numbers;
    for (int r = 1; r <= EntryCount(entries); ++r)
        if (!outcomes.failed(kind, entries(EntryField::Code, r)))
            numbers << entries(EntryField::Number, r);
    return HighestDocumentNumber(numbers);
}

// A `number` that cannot be read gives 0 at once, so two entries without a number never count as
// sharing one. Rows are counted from 1, so an `except` of 0 compares them all.
int EntryWithNumber(const TextTable& entries, const QString& number, int except) {
    const std::optional<qint32> wanted = DocumentNumberValue(number);
    if (!wanted) return 0;
    for (int r = 1; r <= EntryCount(entries); ++r)
        if (r != except && DocumentNumberValue(entries(EntryField::Number, r)) == wanted) return r;
    return 0;
}

namespace {

// Numbers the entries from `first` upward in table order, each written as
// the day book writes a number of the kind; the entries of `kept` customers
// keep theirs, and no other entry is given a number one of them carries.
// Gives the last number given (first - 1 when none).
qint32 numberEntries(TextTable& entries, qint32 first, const QSet<QString>& kept, IssuedKind kind) {
    // The numbers of kept customers are gathered before any is given, since a kept entry may stand
    // further down the list. With first 5 and a kept entry carrying 6, three other entries get 5,
    // 7 and 8, and 8 is returned. A kept entry without a readable number reserves nothing and
    // stays as it is.
    const int n = EntryCount(entries);
    QSet<qint32> taken;
    for (int r = 1; r <= n; ++r)
        if (kept.contains(CustomerCodeKey(entries(EntryField::Code, r))))
            if (const std::optional<qint32> v = DocumentNumberValue(entries(EntryField::Number, r)))
                taken.insert(*v);
    qint32 next = first;
    qint32 last = first - 1;
    for (int r = 1; r <= n; ++r) {
        if (kept.contains(CustomerCodeKey(entries(EntryField::Code, r)))) continue;
        while (taken.contains(next))
            ++next;
        last = next++;
        entries(EntryField::Number, r) = DayNumberText(kind, last);
    }
    return last;
}

} // namespace

void NumberInvoices(TextTable& entries, qint32 first, const QSet<QString>& kept) {
    numberEntries(entries, first, kept, IssuedKind::Invoice);
}

qint32 NumberCreditNotes(TextTable& entries, qint32 first, const QSet<QString>& kept) {
    // Raising the first number also fixes the result when no entry is numbered: it is then 0, one
    // below the start.
    if (first <= 0) first = 1;
    return numberEntries(entries, first, kept, IssuedKind::CreditNote);
}

// With `lastRecorded` 40 and 38 issued, entries numbered 38, 39, 39 and 41 keep only the customer
// of the first 39: 38 is issued, the second 39 is a repeat and 41 lies above the recorded range.
// The keys are made as numberEntries makes them, so the set can be passed on as its `kept`.
QSet<QString> EntriesWithRecordedNumbers(const TextTable& entries, qint32 lastRecorded,
                                         const QSet<qint32>& issued) {
    QSet<QString> kept;
    QSet<qint32> seen;
    for (int r = 1; r <= EntryCount(entries); ++r) {
        const std::optional<qint32> v = DocumentNumberValue(entries(EntryField::Number, r));
        if (!v || *v < 1 || *v > lastRecorded || issued.contains(*v) || seen.contains(*v)) continue;
        seen.insert(*v);
        kept.insert(CustomerCodeKey(entries(EntryField::Code, r)));
    }
    return kept;
}

// A number made of blanks counts as missing, and an empty list gives 0 like a fully numbered one.
int FirstUnnumberedEntry(const TextTable& entries) {
    const int n = EntryCount(entries);
    for (int r = 1; r <= n; ++r)
        if (entries(EntryField::Number, r).trimmed().isEmpty()) return r;
    return 0;
}

bool IsGoodCreditNoteNumber(const QString& number) {
    // An unreadable number is treated as 0, so one comparison refuses both.
    return StartsWithRowPrefix(IssuedKind::CreditNote, number) &&
           DocumentNumberValue(number).value_or(0) != 0;
}

int FirstBadCreditNoteNumber(const TextTable& creditNotes) {
    for (int r = 1; r <= EntryCount(creditNotes); ++r)
        if (!IsGoodCreditNoteNumber(creditNotes(EntryField::Number, r))) return r;
    return 0;
}

QString BadCreditNoteNumbersText() {
    return QStringLiteral("Non tutte le note di accredito sono numerate correttamente... "
                          "numerare tutte le note di accredito");
}

QString UnnumberedDocumentsText(DocumentKind kind) {
    return kind == DocumentKind::Invoice
               ? QStringLiteral("Non tutte le fatture sono numerate... numerare tutte le fatture")
               : QStringLiteral("Non tutte le note di credito sono numerate... numerare tutte le "
                                "note di credito");
}

// Cutting to three characters first replaces a date added earlier instead of adding a second one:
// "123" followed by a date becomes "123" followed by the new date. Anything else beyond the third
// character is lost as well.
void AddDateToReferences(TextTable& entries, const QString& dateText) {
    const int n = EntryCount(entries);
    for (int r = 1; r <= n; ++r)
        entries(EntryField::Reference, r) =
            entries(EntryField::Reference, r).trimmed().left(3) + QLatin1Char(' ') + dateText;
}

void RemoveDateFromReferences(TextTable& entries) {
    const int n = EntryCount(entries);
    for (int r = 1; r <= n; ++r)
        entries(EntryField::Reference, r) = entries(EntryField::Reference, r).trimmed().left(3);
}

namespace {

// The customer row of a code (first five characters of the trimmed code);
// 0 when none.
int customerRow(const TextTable& customers, const QString& code) {
    // Only the code asked for is cut to five characters; the customer's code is trimmed and
    // compared whole, ignoring case. The first match decides when several rows have the same code.
    const QString wanted = code.trimmed().left(5);
    for (int r = 1; r <= customers.rowCount(); ++r)
        if (sameText(customers(CustomerField::Code, r).trimmed(), wanted)) return r;
    return 0;
}

// Removes the entries for which `drop` holds, last first; returns how many.
template <class Drop> int removeEntries(TextTable& entries, Drop drop) {
    // Going from the last row to the first keeps the positions still to be visited unchanged by a
    // removal. The loop never removes the final remaining row, because an entry table must hold at
    // least one; when every entry was to go, that row is replaced by the blank placeholder, so the
    // list reads as empty.
    const int n = EntryCount(entries);
    int removed = 0;
    for (int r = n; r >= 1; --r) {
        if (!drop(entries(EntryField::Code, r))) continue;
        ++removed;
        if (entries.rowCount() > 1) entries.removeRow(r);
    }
    if (removed == n && n > 0) entries = EmptyEntries();
    return removed;
}

} // namespace

// The answer depends on the program-wide list of excluded codes as well as on the customers passed
// in, so it can change when that list does.
bool IsExcludedCustomer(const TextTable& customers, const QString& code) {
    return IsCustomerExcluded(customers, Data().ExcludedCodes, code.trimmed().left(5));
}

// A code with no customer row counts as not a restaurant, so the restaurant filter removes its
// entry.
bool IsNotRestaurant(const TextTable& customers, const QString& code) {
    const int r = customerRow(customers, code);
    return r == 0 || !sameText(customers(CustomerField::Restaurant, r).trimmed(),
                               QStringLiteral("RISTORANTE"));
}

int FilterExcludedEntries(TextTable& invoices, const TextTable& customers, bool excludedOnly) {
    return removeEntries(invoices, [&](const QString& code) {
        // One comparison serves both directions. With `excludedOnly` false an entry goes when its
        // customer is excluded; with it true an entry goes when he is not.
        return IsExcludedCustomer(customers, code) != excludedOnly;
    });
}

void FilterRestaurantEntries(TextTable& invoices, const TextTable& customers) {
    removeEntries(invoices, [&](const QString& code) { return IsNotRestaurant(customers, code); });
}

int RemoveDigitCodeEntries(TextTable& entries) {
    return removeEntries(entries, [](const QString& code) {
        // The test for an empty code must come first, since reading the first character of an
        // empty text is not allowed. An entry without a code is therefore kept.
        return !code.isEmpty() && code.at(0) >= QLatin1Char('0') && code.at(0) <= QLatin1Char('9');
    });
}
