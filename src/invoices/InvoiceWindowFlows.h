#pragma once
// What both invoice windows do the same way with their two lists: number
// the entries, correct one, record a document that was written or printed,
// cancel the numbering, warn about the market export and close. Each window
// keeps its own controls and calls these, so the two cannot drift apart.
//
// Numbers come from the numbering unit (core/Numbering.h): the stored last
// numbers only move forward, numbering at or below them asks first, and
// Cancel or an empty answer changes nothing.

#include "core/Numbering.h"
#include "core/TextTable.h"
#include "invoices/DocumentAssembly.h"
#include "invoices/InvoiceLists.h"
#include "store/YearLedger.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class QLineEdit;
class QListWidget;

// Asks for the first invoice number (proposing the invoices' last number as
// the documents leave it, DocumentsLastNumber, + 1) and,
// on an answer, runs `sortByCode` (the window sorts both lists by customer
// code) and numbers the invoices from it. False, with nothing changed, on
// Cancel, an empty or unusable answer, or a Cancel to the question asked
// when the numbers reach down to the stored last number or would renumber
// issued documents (ConfirmIssuedDocumentsChange). An entry whose number is
// recorded but no issued document's (a number typed for the customer,
// EntriesWithRecordedNumbers) keeps it, and no other entry is given it;
// when every entry keeps its number nothing is asked. The stored last
// number is not changed here: it follows the documents issued.
bool NumberInvoiceEntries(TextTable& invoices, const std::function<void()>& sortByCode);
// The same for the credit notes ("NA" numbers, proposing the credit notes'
// DocumentsLastNumber + 1).
bool NumberCreditNoteEntries(TextTable& creditNotes, const std::function<void()>& sortByCode);

// A numbering of one list, worked out and asked about, not yet given.
struct EntryNumberingPlan {
    // NothingToNumber: every entry keeps its recorded number (told).
    enum Outcome { Cancelled, NothingToNumber, Planned } outcome = Cancelled;
    DocumentKind kind = DocumentKind::Invoice;
    qint32 first = 0;                 // the first number answered
    QHash<QString, QString> recorded; // kept customers with their recorded numbers
    QSet<QString> kept;

    // Numbers `entries` (sorted by customer code) as planned.
    void applyTo(TextTable& entries) const;
};
// Asks every question of numbering `entries` (the first number, the
// numbers at or below the last one, issued documents renumbered) and gives
// the plan; nothing is changed.
EntryNumberingPlan PlanEntryNumbering(const TextTable& entries, DocumentKind kind);
// "Numera Tutto": both lists planned (every question of the invoices, then
// of the credit notes), then `sortByCode` run and both numbered. Cancel at
// any question changes neither list; a list whose entries all keep their
// numbers is told and left as it is while the other is numbered. True when
// a list was numbered.
bool NumberAllEntries(TextTable& invoices, TextTable& creditNotes,
                      const std::function<void()>& sortByCode);

// The entry (from 1) of the customer `code` (CustomerCodeKey) in the list;
// 0 when the list has none. A window keeps what the agent chose by its
// customer, which no sort, filter or renumbering gives to another entry.
int EntryOfCustomer(const TextTable& entries, const QString& code);
// The numbers of the listed documents a print would issue (`only`: the one
// entry of that customer; empty: every entry of both lists), refused before
// any question when another customer's document carries one of them, in the
// lists, in the day or on paper (RefuseNumbersOfOtherParties, which tells
// why). True when none is.
bool RefuseListNumbersOfOtherParties(const TextTable& invoices, const TextTable& creditNotes,
                                     DocumentKind kind = DocumentKind::Invoice,
                                     const QString& only = {});
// How a question names entry `row`'s document: "la fattura 00041 del
// 15/01/2024 di Bar Marino (00123)" ("senza numero" when it has none).
QString EntryDocumentText(const TextTable& entries, int row, DocumentKind kind);
// The question before one document of a list is printed: the printer's
// orientation, the document named (EntryDocumentText), the advice for the
// orientation `wanted`.
// How a question over a whole run names its documents: "Fatture del
// 14/12/2026: 00041 Bar Marino (00123), ..." and the credit notes the same
// way (at most 15 of each named, then how many more).
QString RunDocumentsText(const TextTable& invoices, const TextTable& creditNotes);
QString PrintOneDocumentQuestion(const TextTable& entries, int row, DocumentKind kind, int wanted);
// What a print tells when the chosen customer's entry is no longer listed:
// nothing is printed.
QString DocumentNotListedText(DocumentKind kind, const QString& code);

// The outcome of correcting one entry.
enum class EntryCorrection { Unchanged, Changed, Refused };

// Corrects entry `row` with the typed reference and number (put into the
// list's number form first, given back in *number). When neither differs
// from the entry, nothing happens. A number another entry of the list
// already carries is refused (said in a message); a changed number at or
// below the last number as the day's other documents leave it asks first
// (ConfirmTypedDocumentNumber: a number typed wrong for this entry does not
// count; Cancel refuses), and so does one that changes the number of an
// issued document (ConfirmIssuedDocumentsChange); a number past the highest
// is refused. Otherwise the entry takes both and its customer's day-book
// rows take the number (a credit note's rows also the reference, field 13);
// the next save of the day writes the counter the rows then carry (never
// below the disk's), so a document whose print then fails leaves no number
// on its rows that the counter could give again, and a number replaced
// leaves no gap. An invoice's reference
// is the one printed on the invoice and is kept in the list only: it never
// replaces the rows' own transport-document numbers (field 20).
EntryCorrection CorrectDocumentEntry(TextTable& dayBook, TextTable& entries, int row,
                                     DocumentKind kind, const QString& typedReference,
                                     const QString& typedNumber, QString* number);

// The correction buttons of both windows: corrects the entry selected in
// `list` from the reference and number boxes, then shows the number as kept
// (the normalised one, or the entry's own when the correction was refused)
// and the corrected list line.
void CorrectSelectedEntry(QListWidget* list, TextTable& entries, DocumentKind kind,
                          QLineEdit* referenceBox, QLineEdit* numberBox);

// A document about to go to paper or to its pages.
struct IssuingDocument {
    DocumentKind kind = DocumentKind::Invoice;
    QString code;
    QString number;
    QList<int> dayRows;
    // ComposedDocumentFingerprint of the composition its paper is made from,
    // and the same composition part by part.
    QByteArray fingerprint;
    DocumentParts parts{};
};

struct BatchDocument;
// The party a document of the invoice window was composed for: the one its
// pages and its graphic print name.
DocumentParty BatchDocumentParty(const BatchDocument& doc);
// The fingerprint of a document of the invoice window: its composition, with
// that party.
QByteArray BatchDocumentFingerprint(const BatchDocument& doc);
DocumentComposition BatchDocumentComposition(const BatchDocument& doc);

// The prints of `count` documents' compositions, in their order: compose(i)
// gives document i's, and is called once for each i, several at once on
// threads of their own (it must read only what belongs to document i and
// change nothing). Each composition goes once its prints are taken.
std::vector<DocumentComposition::Prints>
CompositionPrints(int count, const std::function<DocumentComposition(int)>& compose);

// The documents of a run as they are issued, each with the prints of its own
// composition (compose(doc), made as CompositionPrints makes them).
template <class Document, class Compose>
QList<IssuingDocument> IssuingDocuments(const QList<Document>& docs, const Compose& compose) {
    const std::vector<DocumentComposition::Prints> prints =
        CompositionPrints(int(docs.size()), [&](int i) { return compose(docs.at(i)); });
    QList<IssuingDocument> out;
    out.reserve(docs.size());
    for (qsizetype i = 0; i < docs.size(); ++i) {
        const Document& d = docs.at(i);
        const DocumentComposition::Prints& p = prints[size_t(i)];
        out.append({d.kind, d.code, d.number, d.dayRows, p.fingerprint, p.parts});
    }
    return out;
}

// Gives the documents their numbers before any of them reaches paper or its
// pages: their rows take their numbers, the stored last numbers follow
// forward (in memory), and with `save` the day file and the last-numbers
// file are saved together once (SaveDayBookWithLastNumbers). When that save
// fails (it says why) the rows and the stored numbers go back to what they
// were and the result is false: nothing may be printed or written then.
// A number already on paper for another document (the register of issued
// documents: another composition or another customer), or given to two of
// the documents, is asked about first, in one question naming them all;
// Cancel gives false with *cancelled set and nothing changed.
bool IssueDocumentNumbers(TextTable& dayBook, const QList<IssuingDocument>& docs, bool save = true,
                          bool* cancelled = nullptr);
// The same with each document as its run read it once (`read`, in the order
// of `docs`: kind, number, customer code and day), whose numbers are not
// read again from the documents' texts.
bool IssueDocumentNumbers(TextTable& dayBook, const QList<IssuingDocument>& docs,
                          const QList<LedgerDocument>& read, bool save, bool* cancelled);

// The documents of the day already on paper or in page files, by
// CustomerDocumentKey: the page files of the day's invoice folder, the
// operator window's record, and what either window printed or wrote since
// the program started (graphic prints leave no page file). Each with the
// number it carries.
QHash<QString, QString> IssuedDocumentNumbers();
// Notes a document printed or written now (for IssuedDocumentNumbers).
void NoteIssuedDocument(DocumentKind kind, const QString& code, const QString& number);
// The same by the document's CustomerDocumentKey, as a run made it once.
void NoteIssuedDocument(const QString& documentKey, const QString& number);

// When giving the entries `after` the numbers they hold there would change
// or clear the number of an issued document (IssuedDocumentNumbers), asks
// first (OK/Cancel) naming the documents; true when none would or the user
// chose OK.
bool ConfirmIssuedDocumentsChange(const TextTable& after, DocumentKind kind);

// Empties the numbers of both lists and field 21 of every day-book row, and
// saves the day file. Asks first, Cancel the default: when issued documents
// would lose their numbers, naming them (ConfirmIssuedDocumentsChange);
// otherwise naming every document that loses its number (kind, number, day,
// customer by name and code: the numbered entries and the customers whose
// rows carry another number). Cancel changes nothing and gives Refused, and
// so does a day with no number to annul (told). NotSaved when the save
// failed (said by the save).
enum class NumberingCancel { Saved, Refused, NotSaved };
NumberingCancel CancelDocumentNumbering(TextTable& dayBook, TextTable& invoices,
                                        TextTable& creditNotes);

// Whether the day's market export, when there is one, was made before the
// documents of the lists: one of them is still to be made (no number and
// not issued: it will come after the file), or the last one issued (a page
// file of the day's invoice folder, the operator record, a print of this
// run) is newer than the file.
[[nodiscard]] bool MarketExportPredatesDocuments(const TextTable& invoices,
                                                 const TextTable& creditNotes);
// An invoice window opening on a day whose market export predates its
// documents says so (the agent makes it again after invoicing); an export
// made after all of them is not mentioned. The file is kept.
void WarnAboutMarketExport(const TextTable& invoices, const TextTable& creditNotes);

// The listed numbers the day book does not carry yet (the list's own
// numbering), one text each naming the document, the day and the customer
// by name and code; the documents whose pages or print failed are left out.
QStringList ListNumbersNotInTheDay(const TextTable& dayBook, const TextTable& invoices,
                                   const TextTable& creditNotes, const DocumentOutcomes& outcomes);
// The closing steps of both windows. When the lists hold numbers the day
// book does not carry (ListNumbersNotInTheDay), asks first (OK/Cancel,
// naming them); Cancel or nothing to write leaves the day book and the
// counters as they were. On OK: the day book sorted by customer code, the
// listed numbers written back (not those of documents that failed), the
// stored last invoice and credit-note numbers raised in memory to the
// highest numbers written back (never lowered; they reach the disk with the
// day's next save), the day book put back into row-number order. True when
// the numbers were written.
// *leftOut tells that the agent chose Cancel at the question (numbers were
// pending and were not written).
bool CloseDocumentLists(const TextTable& invoices, const TextTable& creditNotes,
                        const DocumentOutcomes& outcomes, bool* leftOut = nullptr);

// The invoice and credit-note numbers the day's rows carry, one for each
// customer's document (by CustomerDocumentKey), as a window finds them when
// it opens.
struct DayDocumentNumber {
    DocumentKind kind = DocumentKind::Invoice;
    QString code, name, number;
};
using DayDocumentNumbers = QHash<QString, DayDocumentNumber>;
DayDocumentNumbers DocumentNumbersOfRows(const TextTable& dayBook);

// The numbers the window gave (the rows carry another number than
// `atOpening`) that the day file on disk does not carry yet, one text each
// naming the document, the day and the customer by name and code ("fattura
// 00041 del 15/01/2024 di Bar Marino (00123)"). Nothing when the window gave
// none or every one is saved (a print saves the day with its numbers).
QStringList NumbersGivenNotSaved(const TextTable& dayBook, const DayDocumentNumbers& atOpening);

// What both windows say when they close: a failed write of the window's own
// settings, named with the settings file; when the agent left the lists'
// numbers out of the day (`numbersLeftOut`), that they were not written;
// and, only when the window gave numbers the day file does not carry yet
// (`unsaved`, NumbersGivenNotSaved), the reminder that they last only once
// the day is saved, naming them.
void ShowInvoiceWindowClosingMessages(bool settingsWritten, bool numbersLeftOut = false,
                                      const QStringList& unsaved = {});
