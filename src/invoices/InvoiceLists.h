#pragma once
// The day's document lists of the invoice windows: one entry per customer
// code among the rows of one sign, the list lines, sorting, numbering, the
// corrections of an entry and the write-back of entries into the day book.
//
// An entry table (`InvoiceEntries`, `CreditNoteEntries`) has four text
// fields per row, addressed (field, row) from 1: code, name, reference,
// number. It always holds at least one row; a table whose only row has an
// empty code stands for an empty list. List line p shows row p + 1.
//
// The reference of an invoice entry is the transport-document reference
// printed on the invoice, read from day-book field 20 and never written
// back: field 20 is each row's own transport-document number, which the
// transport documents print. The reference of a credit-note entry is the
// invoice it refers to (field 13), so that opening and closing the window
// leaves both fields of every credit-note row as they were.
//
// A customer is its code, trimmed, case ignored (CustomerCodeKey): the
// lists, the rows a document collects and the write-back all meet there.

#include "core/TextTable.h"
#include "store/DocumentKinds.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace EntryField {
constexpr int Code = 1;
constexpr int Name = 2;
constexpr int Reference = 3;
constexpr int Number = 4;
constexpr int Count = 4;
} // namespace EntryField

// A table of one empty entry.
TextTable EmptyEntries();

// True when the row belongs to the documents of that kind: credit notes are
// the rows whose price text begins with "-", invoices every other row
// (empty and zero prices included).
bool RowBelongsTo(const TextTable& dayBook, int row, DocumentKind kind);

// One entry per customer code (CustomerCodeKey) among the rows of that kind,
// whatever the day book's order and whatever names the code stands under:
// walking the day book from its last row to its first, each entry is taken
// from the first row met of its code, in the order met; its number is the
// first one met among the customer's rows of that kind, so that a number
// typed on any one of them is shown. Rows without a code make no entry.
TextTable BuildDocumentEntries(const TextTable& dayBook, DocumentKind kind);

// The number of listed entries (0 for the empty table).
int EntryCount(const TextTable& entries);

// The list line of row `row`: code, " | ", name and reference padded or cut
// to 25 characters, "| ", number.
QString FormatDocumentEntry(const TextTable& entries, int row);
// Every list line, in table order (none for the empty table). A document
// whose number another customer carries in the year (the day's other rows,
// the register of printed documents, the year's other days, another entry)
// is marked at the end of its line (kSharedNumberMark); `others`, when
// given, gets the text naming that customer for each line (empty for none).
QStringList DocumentListLines(const TextTable& entries, QStringList* others = nullptr);
// The column titles above the lists.
QString DocumentListHeader();

// Sorts the entries by one column (text order, case ignored, ties keep their
// order) when there are at least two.
void SortEntries(TextTable& entries, int column);

// The number typed for an invoice as the list keeps it: "12/B" gives
// "012/B", "7" gives "00007", "abc" gives "00000".
QString NormalisedInvoiceNumber(const QString& typed);
// The number typed for a credit note: "na5" gives "NA005", "12" gives
// "NA012".
QString NormalisedCreditNoteNumber(const QString& typed);

// The day-book rows of entry `row`'s document, which WriteBackDocumentEntry
// writes: its customer's (same CustomerCodeKey) with a price above zero
// (invoice) or below zero (credit note).
QList<int> DocumentEntryRows(const TextTable& dayBook, const TextTable& entries, int row,
                             DocumentKind kind);

// Writes one entry (row `row`) into its customer's day-book rows (same
// CustomerCodeKey): for an invoice, field 21 of the rows whose price is above
// zero; for a credit note, field 21 (and, with `withReference`, field 13) of
// the rows whose price is below zero. Rows at price 0 and rows whose price
// is not a number are left alone.
void WriteBackDocumentEntry(TextTable& dayBook, const TextTable& entries, int row,
                            DocumentKind kind, bool withReference = true);

// Marks the day-book rows of a document that was written or printed with
// its number (field 21).
void MarkDocumentRows(TextTable& dayBook, const QList<int>& dayRows, const QString& number);

// The documents of a window whose pages or print failed. Such a document is
// not written back when the window closes, so the day book never marks a
// document that has no pages; producing it later clears the mark.
class DocumentOutcomes {
public:
    void produced(DocumentKind kind, const QString& code);
    void notProduced(DocumentKind kind, const QString& code);
    bool failed(DocumentKind kind, const QString& code) const;

private:
    QSet<QString> failed_;
};

// Every credit-note entry (numbers only: their references were written when
// they were corrected), then every invoice entry; the entries of failed
// documents are left out.
void WriteBackAllDocumentEntries(TextTable& dayBook, const TextTable& invoices,
                                 const TextTable& creditNotes,
                                 const DocumentOutcomes& outcomes = {});

// The highest number (DocumentNumberValue) of the entries whose document did
// not fail; nothing when none has a number.
std::optional<qint32> HighestEntryNumber(const TextTable& entries, const DocumentOutcomes& outcomes,
                                         DocumentKind kind);

// The entry other than `except` that carries the same number (by value:
// "00041" and "41" meet); 0 when none.
int EntryWithNumber(const TextTable& entries, const QString& number, int except);

// Gives the invoice entries the numbers first, first + 1, ... ("00000").
// The entries of the `kept` customers (CustomerCodeKey) keep their numbers,
// which the others are not given.
void NumberInvoices(TextTable& entries, qint32 first, const QSet<QString>& kept = {});
// Gives the credit-note entries "NA" and first, first + 1, ... ("000"); a
// first number of 0 or less starts from 1; `kept` as above. Returns the last
// number given.
qint32 NumberCreditNotes(TextTable& entries, qint32 first, const QSet<QString>& kept = {});
// The customers (CustomerCodeKey) of the entries whose number is already
// recorded (1 to `lastRecorded`: the counter will never give it again) but
// is no issued document's (`issued`): a number typed for the customer, which
// numbering them anew would leave to no document. Of two entries with one
// number, the first.
QSet<QString> EntriesWithRecordedNumbers(const TextTable& entries, qint32 lastRecorded,
                                         const QSet<qint32>& issued);

// The first row whose trimmed number is empty; 0 when every entry has one.
int FirstUnnumberedEntry(const TextTable& entries);
// Whether a credit-note number passes the batches' check: "NA" (either case)
// and then a number other than 0 (DocumentNumberValue: "NA004", "na7",
// "NA 12" pass; "NA", "NA000", "NAx", "NA1 2", "12" do not).
bool IsGoodCreditNoteNumber(const QString& number);
// The first credit-note entry (from 1) whose number does not pass; 0 when
// every one does.
int FirstBadCreditNoteNumber(const TextTable& creditNotes);
// What a batch tells when a credit note does not pass.
QString BadCreditNoteNumbersText();
// What "Stampa Fat+Na" tells when an invoice (or a credit note) of the list
// has no number yet.
QString UnnumberedDocumentsText(DocumentKind kind);

// Reference := its first three characters after trimming, with (add) a blank
// and the date behind them.
void AddDateToReferences(TextTable& entries, const QString& dateText);
void RemoveDateFromReferences(TextTable& entries);

// True when the customer of that code (first five characters of the trimmed
// code) is excluded by the program's one rule (IsCustomerExcluded,
// registries/ExcludedCodes.h): on the excluded-codes list of the program, or
// marked "ESCLUSO" in `customers`.
bool IsExcludedCustomer(const TextTable& customers, const QString& code);
// True when no customer of that code is marked "RISTORANTE".
bool IsNotRestaurant(const TextTable& customers, const QString& code);

// The exclusion filter on the invoice entries. Without `excludedOnly` the
// entries of excluded customers are removed; with it, those of the other
// customers. Returns the number of entries left out.
int FilterExcludedEntries(TextTable& invoices, const TextTable& customers, bool excludedOnly);
// Removes the entries of customers who are not restaurants.
void FilterRestaurantEntries(TextTable& invoices, const TextTable& customers);
// Removes the entries whose customer code begins with a digit "0" to "9",
// so the customers with an alphanumeric code remain. Returns how many.
int RemoveDigitCodeEntries(TextTable& entries);
