#include "invoices/InvoiceWindowFlows.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/PrintHelpers.h"
#include "core/Startup.h"
#include "invoices/DocumentListModes.h"
#include "invoices/InvoiceBatch.h"
#include "invoices/OperatorRecord.h"
#include "invoices/PageFiles.h"
#include "notes/MarketExport.h"
#include "platform/Dialogs.h"
#include "platform/Parallel.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The documents printed or written since the program started, by day key and
// CustomerDocumentKey.
struct IssuedThisRun {
    QHash<QString, QHash<QString, QString>> byDay;
    QHash<QString, QDateTime> lastByDay; // when the last of them was issued
};

QString documentNoun(DocumentKind kind) {
    return FactsOf(kind).noun;
}

// The customers whose entries keep their numbers when the list is numbered
// (EntriesWithRecordedNumbers), each with that number: a number typed for a
// customer and recorded is given to that customer's document, never left to
// none. What is recorded is what the customer's day-book rows carry, never a
// number only the list holds: the list's own earlier numbering is replaced by
// the new one.
QHash<QString, QString> recordedNumbers(const TextTable& dayBook, const TextTable& entries,
                                        DocumentKind kind) {
    QSet<qint32> issued;
    const QString prefix = CustomerDocumentKey(kind, QString());
    const QHash<QString, QString> numbers = IssuedDocumentNumbers();
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        if (!it.key().startsWith(prefix)) continue;
        if (const std::optional<qint32> v = DocumentNumberValue(it.value())) issued.insert(*v);
    }
    // The listed customers with the numbers their rows carry, in list order.
    const TextTable onRows = BuildDocumentEntries(dayBook, kind);
    TextTable recorded = entries;
    for (int r = 1; r <= EntryCount(recorded); ++r) {
        const int at = EntryOfCustomer(onRows, recorded(EntryField::Code, r));
        recorded(EntryField::Number, r) = at > 0 ? onRows(EntryField::Number, at) : QString();
    }
    QHash<QString, QString> kept;
    for (const QString& key :
         EntriesWithRecordedNumbers(recorded, LastNumberOf(CounterOf(kind)), issued))
        kept.insert(key, recorded(EntryField::Number, EntryOfCustomer(recorded, key)));
    return kept;
}

// The entries of the kept customers with their recorded numbers.
void giveRecordedNumbers(TextTable& entries, const QHash<QString, QString>& kept) {
    for (int r = 1; r <= EntryCount(entries); ++r) {
        const auto it = kept.constFind(CustomerCodeKey(entries(EntryField::Code, r)));
        if (it != kept.cend()) entries(EntryField::Number, r) = it.value();
    }
}

QSet<QString> keysOf(const QHash<QString, QString>& kept) {
    QSet<QString> keys;
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        keys.insert(it.key());
    return keys;
}

NumberClaim claimOf(const TextTable& entries, int row, DocumentKind kind) {
    return {IssuedKindOf(kind), DocumentNumberValue(entries(EntryField::Number, row)).value_or(0),
            entries(EntryField::Code, row).trimmed(), entries(EntryField::Name, row).trimmed()};
}

// Every entry of the list with the number it would carry: the whole plan of
// a command on the list, so that customers it renumbers are judged by it.
QList<NumberClaim> planOf(const TextTable& entries, DocumentKind kind) {
    QList<NumberClaim> plan;
    for (int r = 1; r <= EntryCount(entries); ++r)
        plan << claimOf(entries, r, kind);
    return plan;
}

// The numbers a numbering gives (the entries not kept), refused before any
// question when another customer's document, in the day or on paper,
// carries one of them.
bool refuseNumberingOfOtherParties(const TextTable& after, DocumentKind kind,
                                   const QSet<QString>& kept) {
    QList<NumberClaim> claims;
    for (int r = 1; r <= EntryCount(after); ++r)
        if (!kept.contains(CustomerCodeKey(after(EntryField::Code, r))))
            claims << claimOf(after, r, kind);
    return RefuseNumbersOfOtherParties(claims, planOf(after, kind));
}

// Nothing to number: every entry keeps the number recorded for it. Told,
// with the way to number them anew; false (nothing changed).
bool allKeepTheirNumbers(DocumentKind kind) {
    plat::MsgBox(QStringLiteral("Ogni ") + documentNoun(kind) +
                     QStringLiteral(" della lista ha già un numero registrato, che resta suo.") +
                     CRLF +
                     QStringLiteral("Per numerarle di nuovo annullare prima la numerazione."),
                 plat::vbInformation);
    return false;
}

} // namespace

EntryNumberingPlan PlanEntryNumbering(const TextTable& entries, DocumentKind kind) {
    const bool invoice = kind == DocumentKind::Invoice;
    EntryNumberingPlan plan;
    plan.kind = kind;
    plan.recorded = recordedNumbers(Data().DayBookTable, entries, kind);
    plan.kept = keysOf(plan.recorded);
    NumberRequest request;
    request.counter = CounterOf(kind);
    request.count = EntryCount(entries) - int(plan.kept.size());
    if (request.count == 0) {
        allKeepTheirNumbers(kind);
        plan.outcome = EntryNumberingPlan::NothingToNumber;
        return plan;
    }
    request.prompt =
        invoice ? QStringLiteral("immettere il numero della prima fattura di oggi... ")
                : QStringLiteral("immettere il numero della nota di accredito di oggi... ");
    request.title = invoice ? QStringLiteral("Numerazione Automatica Fatture")
                            : QStringLiteral("Numerazione Automatica Note di Accredito");
    request.highest = HighestNumberOf(CounterOf(kind));
    request.askGap = true;
    for (int r = 1; r <= EntryCount(entries); ++r)
        if (!plan.kept.contains(CustomerCodeKey(entries(EntryField::Code, r))))
            request.parties << entries(EntryField::Code, r).trimmed();
    const auto numberedFrom = [&](qint32 from) {
        EntryNumberingPlan trial = plan;
        trial.first = from;
        TextTable after = entries;
        SortEntries(after, EntryField::Code);
        trial.applyTo(after);
        return after;
    };
    request.check = [&](qint32 from) {
        return refuseNumberingOfOtherParties(numberedFrom(from), kind, plan.kept);
    };
    // The questions name the documents the numbers go to (the first ones of
    // a long list).
    request.documents = [&](qint32 from) {
        constexpr int kNamed = 15;
        const TextTable after = numberedFrom(from);
        QStringList named;
        int given = 0;
        for (int r = 1; r <= after.rowCount(); ++r) {
            if (plan.kept.contains(CustomerCodeKey(after(EntryField::Code, r)))) continue;
            if (++given <= kNamed) named << EntryDocumentText(after, r, kind);
        }
        if (given > kNamed)
            named << QStringLiteral("... e altre ") + QString::number(given - kNamed);
        return named;
    };
    const std::optional<qint32> first = AskFirstNumber(request);
    if (!first) return plan;
    if (!ConfirmIssuedDocumentsChange(numberedFrom(*first), kind)) return plan;
    plan.first = *first;
    plan.outcome = EntryNumberingPlan::Planned;
    return plan;
}

void EntryNumberingPlan::applyTo(TextTable& entries) const {
    giveRecordedNumbers(entries, recorded);
    if (kind == DocumentKind::Invoice)
        NumberInvoices(entries, first, kept);
    else
        NumberCreditNotes(entries, first, kept);
}

namespace {

bool numberEntries(TextTable& entries, DocumentKind kind, const std::function<void()>& sortByCode) {
    const EntryNumberingPlan plan = PlanEntryNumbering(entries, kind);
    if (plan.outcome != EntryNumberingPlan::Planned) return false;
    if (sortByCode) sortByCode();
    plan.applyTo(entries);
    return true;
}

} // namespace

bool NumberInvoiceEntries(TextTable& invoices, const std::function<void()>& sortByCode) {
    return numberEntries(invoices, DocumentKind::Invoice, sortByCode);
}

bool NumberCreditNoteEntries(TextTable& creditNotes, const std::function<void()>& sortByCode) {
    return numberEntries(creditNotes, DocumentKind::CreditNote, sortByCode);
}

bool NumberAllEntries(TextTable& invoices, TextTable& creditNotes,
                      const std::function<void()>& sortByCode) {
    // Both numberings are worked out and asked about first; a Cancel at any
    // question, of either list, leaves both lists as they were.
    std::optional<EntryNumberingPlan> invoicePlan, creditNotePlan;
    for (auto [entries, kind, plan] :
         {std::tuple{&invoices, DocumentKind::Invoice, &invoicePlan},
          std::tuple{&creditNotes, DocumentKind::CreditNote, &creditNotePlan}}) {
        if (EntryCount(*entries) == 0) continue;
        *plan = PlanEntryNumbering(*entries, kind);
        if ((*plan)->outcome == EntryNumberingPlan::Cancelled) return false;
    }
    const auto planned = [](const std::optional<EntryNumberingPlan>& plan) {
        return plan && plan->outcome == EntryNumberingPlan::Planned;
    };
    if (!planned(invoicePlan) && !planned(creditNotePlan)) return false;
    if (sortByCode) sortByCode();
    if (planned(invoicePlan)) invoicePlan->applyTo(invoices);
    if (planned(creditNotePlan)) creditNotePlan->applyTo(creditNotes);
    return true;
}

int EntryOfCustomer(const TextTable& entries, const QString& code) {
    if (code.trimmed().isEmpty()) return 0;
    for (int r = 1; r <= EntryCount(entries); ++r)
        if (SameCustomerCode(entries(EntryField::Code, r), code)) return r;
    return 0;
}

bool RefuseListNumbersOfOtherParties(const TextTable& invoices, const TextTable& creditNotes,
                                     DocumentKind kind, const QString& only) {
    QList<NumberClaim> claims, plan;
    for (const auto& [entries, k] : {std::pair{&invoices, DocumentKind::Invoice},
                                     std::pair{&creditNotes, DocumentKind::CreditNote}}) {
        const QList<NumberClaim> listed = planOf(*entries, k);
        plan += listed;
        for (int r = 1; r <= EntryCount(*entries); ++r)
            if (only.isEmpty() ||
                (k == kind && SameCustomerCode(entries->at(EntryField::Code, r), only)))
                claims << listed[r - 1];
    }
    return RefuseNumbersOfOtherParties(claims, plan);
}

namespace {

// How a question names entry `row`'s document, with `number` after the kind
// (none: "la fattura del 15/01/2024 di Bar Marino (00123)", for a question
// that says its number apart).
QString entryDocument(const TextTable& entries, int row, DocumentKind kind,
                      const QString& number = {}) {
    return DayDocumentWords(IssuedKindOf(kind), entries(EntryField::Name, row),
                            entries(EntryField::Code, row), number);
}

} // namespace

QString EntryDocumentText(const TextTable& entries, int row, DocumentKind kind) {
    const QString number = entries(EntryField::Number, row).trimmed();
    // Named as the kind's other messages name it, with its article.
    return entryDocument(entries, row, kind,
                         number.isEmpty() ? QStringLiteral("senza numero") : number);
}

QString RunDocumentsText(const TextTable& invoices, const TextTable& creditNotes) {
    constexpr int kNamed = 15;
    QStringList lines;
    for (const auto& [entries, heading] :
         {std::pair<const TextTable*, QString>{&invoices, QStringLiteral("Fatture del ")},
          {&creditNotes, QStringLiteral("Note di accredito del ")}}) {
        // An empty list (one blank entry) names nothing: a day without
        // credit notes says nothing of them.
        const int count = EntryCount(*entries);
        if (count == 0) continue;
        QStringList named;
        for (int r = 1; r <= count && r <= kNamed; ++r) {
            const QString number = (*entries)(EntryField::Number, r).trimmed();
            named << (number.isEmpty() ? QStringLiteral("senza numero") : number) +
                         QLatin1Char(' ') + (*entries)(EntryField::Name, r).trimmed() +
                         QStringLiteral(" (") + (*entries)(EntryField::Code, r).trimmed() +
                         QLatin1Char(')');
        }
        if (count > kNamed)
            named << QStringLiteral("... e altre ") + QString::number(count - kNamed);
        lines << heading + Day().DayDateText + QStringLiteral(": ") +
                     named.join(QStringLiteral(", "));
    }
    return lines.join(CRLF);
}

QString PrintOneDocumentQuestion(const TextTable& entries, int row, DocumentKind kind, int wanted) {
    const QString ask = QStringLiteral("OK per stampare ") + EntryDocumentText(entries, row, kind) +
                        QStringLiteral(" ...");
    const QString middle =
        kind == DocumentKind::Invoice ? CRLF + CRLF + ask + CRLF : CRLF + ask + CRLF + CRLF;
    return PrinterOrientationText() + middle + OrientationHint(wanted) + CRLF +
           QStringLiteral("OK per continuare...");
}

QString DocumentNotListedText(DocumentKind kind, const QString& code) {
    return QStringLiteral("La ") + documentNoun(kind) + QStringLiteral(" del cliente ") +
           code.trimmed() + QStringLiteral(" non è più nella lista: nulla è stato stampato.");
}

namespace {

// The highest invoice (first) and credit-note (second) numbers the day
// holds: the marks of the day book's rows (but the rows `except`) and the
// documents issued (IssuedDocumentNumbers), on paper even if no row carries
// their number now.
using DayHighest = std::array<qint32, 2>;

// The highest invoice and credit-note numbers of the documents issued on the
// day (IssuedDocumentNumbers), whatever the rows carry now, but the document
// `own` (a CustomerDocumentKey; none when empty).
DayHighest highestIssuedOfDay(const QString& own = {}) {
    DayHighest highest = {0, 0};
    const QHash<QString, QString> issued = IssuedDocumentNumbers();
    for (auto it = issued.cbegin(); it != issued.cend(); ++it) {
        if (it.key() == own) continue;
        const bool invoice = it.key().startsWith(DocumentCodeOf(DocumentKind::Invoice));
        qint32& h = highest[invoice ? 0 : 1];
        h = std::max(h, DocumentNumberValue(it.value()).value_or(0));
    }
    return highest;
}

DayHighest highestNumbersOfDay(const TextTable& dayBook, const QList<int>& except = {},
                               const QString& own = {}) {
    const DayHighest issued = highestIssuedOfDay(own);
    const CarriedExcept rowsBut = CarriedExcept::RowsAlone(except);
    return {std::max(issued[0], HighestNumberCarried(IssuedKind::Invoice, &dayBook, rowsBut)),
            std::max(issued[1], HighestNumberCarried(IssuedKind::CreditNote, &dayBook, rowsBut))};
}

qint32 highestOfKind(const DayHighest& highest, DocumentKind kind) {
    return highest[kind == DocumentKind::Invoice ? 0 : 1];
}

// Before the number of entry `row` is corrected from `was` to `value`: a
// number given to no document on paper that no other document of the kind
// then carries, below a number one still carries, would stay empty for
// good, so it asks (OK/Cancel, Cancel the default), naming it. True when
// nothing would stay empty or the user chose OK.
bool confirmCorrectionLeavesNoGap(const TextTable& dayBook, const TextTable& entries,
                                  const TextTable& planned, int row, DocumentKind kind, qint32 was,
                                  qint32 value) {
    if (was <= 0 || was == value) return true;
    qint32 highest = std::max(
        value,
        highestOfKind(highestNumbersOfDay(dayBook, DocumentEntryRows(dayBook, planned, row, kind)),
                      kind));
    for (int r = 1; r <= EntryCount(planned); ++r) {
        if (r == row) continue;
        const qint32 n = DocumentNumberValue(planned(EntryField::Number, r)).value_or(0);
        if (n == was) return true; // another document keeps it
        highest = std::max(highest, n);
    }
    if (highest <= was) return true;
    // A number on paper stays a document whatever the list now says.
    if (IssuedRecordsOfYear(Day().YearFolder, IssuedKindOf(kind)).count(was)) return true;
    const QHash<QString, QString> issued = IssuedDocumentNumbers();
    for (auto it = issued.cbegin(); it != issued.cend(); ++it)
        if (it.key().startsWith(DocumentCodeOf(kind)) &&
            DocumentNumberValue(it.value()).value_or(0) == was)
            return true;
    const QString noun = KindNoun(IssuedKindOf(kind));
    const int answer = plat::MsgBox(
        QStringLiteral("Attenzione: Il numero di ") + noun + QLatin1Char(' ') +
            QString::number(was) + QStringLiteral(" lascia ") +
            EntryDocumentText(entries, row, kind) +
            QStringLiteral(" e resta vuoto: nessun altro documento lo porta e la numerazione "
                           "arriva a ") +
            QString::number(highest) + QStringLiteral(". Non sarà più dato.") + CRLF +
            QStringLiteral("OK per lasciarlo vuoto, Annulla per non cambiare nulla..."),
        plat::vbOKCancel + plat::vbExclamation + plat::vbDefaultButton2);
    Vals().MsgAnswer = short(answer);
    return answer == plat::vbOK;
}

} // namespace

EntryCorrection CorrectDocumentEntry(TextTable& dayBook, TextTable& entries, int row,
                                     DocumentKind kind, const QString& typedReference,
                                     const QString& typedNumber, QString* number) {
    const bool invoice = kind == DocumentKind::Invoice;
    const QString normalised =
        invoice ? NormalisedInvoiceNumber(typedNumber) : NormalisedCreditNoteNumber(typedNumber);
    if (number) *number = normalised;
    if (row < 1 || row > EntryCount(entries)) return EntryCorrection::Unchanged;
    const QString reference = typedReference.trimmed();
    const bool numberChanged =
        entries(EntryField::Number, row).trimmed().compare(normalised, Qt::CaseInsensitive) != 0;
    const bool referenceChanged =
        entries(EntryField::Reference, row).compare(reference, Qt::CaseInsensitive) != 0;
    if (!numberChanged && !referenceChanged) return EntryCorrection::Unchanged;
    std::optional<qint32> value;
    if (numberChanged) {
        // Another customer's number, in the list, the day or on paper, is
        // refused before anything is asked.
        TextTable planned = entries;
        planned(EntryField::Number, row) = normalised;
        if (!RefuseNumbersOfOtherParties({claimOf(planned, row, kind)}, planOf(planned, kind)))
            return EntryCorrection::Refused;
        value = DocumentNumberValue(normalised);
        const QStringList named = {EntryDocumentText(planned, row, kind)};
        // Refused, it names the document as it stays.
        if (!RefuseNumberOverHighest(
                CounterOf(kind), value ? qint64(*value) : std::numeric_limits<qint64>::max(),
                normalised,
                kNumberNotCorrected + CRLF + QStringLiteral("Resta com'era: ") +
                    EntryDocumentText(entries, row, kind) + QLatin1Char('.')))
            return EntryCorrection::Refused;
        // Asked against the last number as the day's other documents leave
        // it: a number typed wrong for this document, or the one it has on
        // paper, does not count against its correction.
        const QString code = entries(EntryField::Code, row).trimmed();
        const qint32 elsewhere = highestOfKind(
            highestNumbersOfDay(dayBook, DocumentEntryRows(dayBook, entries, row, kind),
                                CustomerDocumentKey(kind, code)),
            kind);
        // The number the document has on paper, given back to it, is its
        // own, not one given to another: nothing to ask against the last.
        if (*value > 0 && !IsOwnIssuedNumber(IssuedKindOf(kind), *value, code, Day().DayKey) &&
            !ConfirmTypedDocumentNumber(CounterOf(kind), *value, elsewhere, named, {code}))
            return EntryCorrection::Refused;
        // Past the next number the ones between would never be given: the
        // list's other entries count as given, so numbering on from them
        // leaves nothing empty.
        qint32 listed = 0;
        for (int r = 1; r <= EntryCount(entries); ++r)
            if (r != row)
                listed = std::max(listed,
                                  DocumentNumberValue(entries(EntryField::Number, r)).value_or(0));
        // What the document has on paper is given: no gap below it.
        const qint32 lastIssued =
            std::max(SettledLastNumber(
                         CounterOf(kind),
                         highestOfKind(highestNumbersOfDay(
                                           dayBook, DocumentEntryRows(dayBook, entries, row, kind)),
                                       kind)),
                     listed);
        // The number the entry had, when it lies in the gap asked about, is
        // named there as the one the document leaves.
        const qint32 was = DocumentNumberValue(entries(EntryField::Number, row)).value_or(0);
        const bool namedInGap = was > lastIssued && was < *value;
        const QString leftEmpty = namedInGap
                                      ? NumberLeftEmptyLine(entries(EntryField::Number, row),
                                                            entryDocument(entries, row, kind))
                                      : QString();
        if (!ConfirmNumbersLeaveNoGap(CounterOf(kind), *value, *value, lastIssued, named, {}, 0,
                                      leftEmpty))
            return EntryCorrection::Refused;
        if (!namedInGap && !confirmCorrectionLeavesNoGap(dayBook, entries, planned, row, kind, was,
                                                         value.value_or(0)))
            return EntryCorrection::Refused;
        TextTable after = entries;
        after(EntryField::Number, row) = normalised;
        if (!ConfirmIssuedDocumentsChange(after, kind)) return EntryCorrection::Refused;
    }
    entries(EntryField::Reference, row) = reference;
    entries(EntryField::Number, row) = normalised;
    // The rows now carry the number; the next save of the day writes the
    // counter as the documents then leave it (SaveDayBook).
    WriteBackDocumentEntry(dayBook, entries, row, kind);
    Data().DayBookChanged = true;
    return EntryCorrection::Changed;
}

void CorrectSelectedEntry(QListWidget* list, TextTable& entries, DocumentKind kind,
                          QLineEdit* referenceBox, QLineEdit* numberBox) {
    const int p = list->currentRow();
    if (list->count() == 0 || p < 0) return;
    QString number;
    const EntryCorrection done =
        CorrectDocumentEntry(Data().DayBookTable, entries, p + 1, kind, referenceBox->text(),
                             numberBox->text(), &number);
    if (done == EntryCorrection::Refused) {
        numberBox->setText(entries(EntryField::Number, p + 1));
        return;
    }
    numberBox->setText(number);
    if (done == EntryCorrection::Changed)
        list->item(p)->setText(FormatDocumentEntry(entries, p + 1));
}

DocumentParty BatchDocumentParty(const BatchDocument& doc) {
    return doc.data.Party;
}

DocumentComposition BatchDocumentComposition(const BatchDocument& doc) {
    return ComposedDocumentParts(doc.kind, doc.data, QStringLiteral("FAT"));
}

QByteArray BatchDocumentFingerprint(const BatchDocument& doc) {
    return BatchDocumentComposition(doc).fingerprint();
}

std::vector<DocumentComposition::Prints>
CompositionPrints(int count, const std::function<DocumentComposition(int)>& compose) {
    // A whole day's documents hash every row: side by side, a piece of the
    // documents on each of a few threads.
    std::vector<DocumentComposition::Prints> prints(size_t(std::max(count, 0)));
    const int pieces = plat::PieceCount(count, 32);
    plat::RunTasks(pieces, [&](int k) {
        const int end = int(qint64(count) * (k + 1) / pieces);
        for (int i = int(qint64(count) * k / pieces); i < end; ++i)
            prints[size_t(i)] = compose(i).prints();
    });
    return prints;
}

bool IssueDocumentNumbers(TextTable& dayBook, const QList<IssuingDocument>& docs, bool save,
                          bool* cancelled) {
    QList<LedgerDocument> read;
    read.reserve(docs.size());
    for (const IssuingDocument& doc : docs)
        read.append({IssuedKindOf(doc.kind), DocumentNumberValue(doc.number).value_or(0), doc.code,
                     Day().DayKey});
    return IssueDocumentNumbers(dayBook, docs, read, save, cancelled);
}

bool IssueDocumentNumbers(TextTable& dayBook, const QList<IssuingDocument>& docs,
                          const QList<LedgerDocument>& read, bool save, bool* cancelled) {
    if (cancelled) *cancelled = false;
    if (docs.isEmpty()) return true;
    // Each number names one document: a number already on paper for another
    // composition or another customer, or given to two documents of this
    // call, is asked about before anything changes.
    QList<IssuedDocument> registered;
    for (qsizetype i = 0; i < docs.size(); ++i)
        registered.append({read.at(i).kind, read.at(i).number, read.at(i).party,
                           docs.at(i).fingerprint, docs.at(i).parts});
    if (!ClearDocumentsForPaper(registered, false)) {
        if (cancelled) *cancelled = true;
        return false;
    }
    // What the rows and counters held, to go back to when the save fails.
    QList<QPair<int, QString>> marks;
    CounterRaises raises;
    const bool changed = Data().DayBookChanged;
    for (const IssuingDocument& doc : docs) {
        for (int r : doc.dayRows)
            if (r >= 1 && r <= dayBook.rowCount())
                marks.append({r, dayBook.at(DayField::InvoiceNumber, r)});
        MarkDocumentRows(dayBook, doc.dayRows, doc.number);
    }
    SettleCountersWith(Day().DayKey, read, raises);
    Data().DayBookChanged = true;
    if (!save || SaveDayBookWithLastNumbers()) return true;
    ForgetUnsavedIssuedDocuments();
    for (auto it = marks.crbegin(); it != marks.crend(); ++it)
        dayBook.row(it->first).setField(DayField::InvoiceNumber - 1, it->second);
    raises.Undo();
    Data().DayBookChanged = changed;
    return false;
}

QHash<QString, QString> IssuedDocumentNumbers() {
    QHash<QString, QString> issued;
    // The register of issued documents knows every print, graphic ones too,
    // across starts of the program (of a document printed under two numbers,
    // the higher); what the day's files say comes over it.
    for (const IssuedDocument& d : IssuedDocumentsOfDay(Day().DayKey)) {
        const std::optional<DocumentKind> kind = DocumentKindOf(d.kind);
        if (!kind) continue;
        const QString key = CustomerDocumentKey(*kind, d.party);
        if (DocumentNumberValue(issued.value(key)).value_or(0) > d.number) continue;
        issued.insert(key, IssuedNumberText(d.kind, d.number));
    }
    const QString folder = DayInvoiceFolder();
    if (!folder.isEmpty() && plat::FolderExists(folder)) {
        const PageFolder read = ReadPageFolder(folder);
        for (DocumentKind kind : {DocumentKind::Invoice, DocumentKind::CreditNote})
            for (const ListedDocument& d : ListDocumentPageFiles(read, DocumentCodeOf(kind), {}))
                issued.insert(CustomerDocumentKey(ParsePageFileName(d.FileName)), d.Number);
    }
    QList<OperatorDocument> printed;
    const QString record = OperatorRecordPath();
    if (!record.isEmpty() && plat::FileExists(record) && ReadOperatorRecord(record, &printed))
        for (const OperatorDocument& d : printed)
            issued.insert(CustomerDocumentKey(d.Kind, d.Code), d.Number);
    const auto& now = ProgramState<IssuedThisRun>().byDay.value(Day().DayKey);
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        issued.insert(it.key(), it.value());
    return issued;
}

void NoteIssuedDocument(DocumentKind kind, const QString& code, const QString& number) {
    NoteIssuedDocument(CustomerDocumentKey(kind, code), number);
}

void NoteIssuedDocument(const QString& documentKey, const QString& number) {
    IssuedThisRun& run = ProgramState<IssuedThisRun>();
    run.byDay[Day().DayKey].insert(documentKey, number.trimmed());
    // Only ever compared with file times, as an instant: the clock's UTC
    // needs no look at the time zone for each document of a run.
    run.lastByDay[Day().DayKey] = QDateTime::currentDateTimeUtc();
}

namespace {

// The issued documents whose number the entries `after` would change or
// clear, as the question names them.
QStringList issuedChanges(const TextTable& after, DocumentKind kind,
                          const QHash<QString, QString>& issued) {
    QStringList changed;
    for (int r = 1; r <= EntryCount(after); ++r) {
        const QString code = after(EntryField::Code, r).trimmed();
        const auto it = issued.constFind(CustomerDocumentKey(kind, code));
        if (it == issued.cend()) continue;
        const QString now = after(EntryField::Number, r).trimmed();
        const std::optional<qint32> was = DocumentNumberValue(it.value());
        if (was && DocumentNumberValue(now) == was) continue;
        const QString name = after(EntryField::Name, r).trimmed();
        changed << documentNoun(kind) + QLatin1Char(' ') + it.value() +
                       QStringLiteral(" del cliente ") + code +
                       (name.isEmpty() ? QString()
                                       : QStringLiteral(" (") + name + QLatin1Char(')')) +
                       QStringLiteral(" del ") + Day().DayDateText +
                       (now.isEmpty() ? QStringLiteral(": senza numero")
                                      : QStringLiteral(": diventa ") + now);
    }
    return changed;
}

bool askAboutIssuedChanges(const QStringList& changed) {
    return ConfirmPrintedNumbersChange(
        changed, QStringLiteral("OK per cambiarli ugualmente"),
        QStringLiteral("Alcuni documenti sono già stati stampati o scritti su file e "
                       "cambierebbero numero:"));
}

} // namespace

bool ConfirmIssuedDocumentsChange(const TextTable& after, DocumentKind kind) {
    const QHash<QString, QString> issued = IssuedDocumentNumbers();
    if (issued.isEmpty()) return true;
    return askAboutIssuedChanges(issuedChanges(after, kind, issued));
}

namespace {

// The documents of `kind` an annulment takes the number from, as a question
// names them (EntryDocumentText): each entry of the list with a number, and
// each customer whose day-book rows carry another one (or are not listed).
QStringList numberedDocuments(const TextTable& dayBook, const TextTable& entries,
                              DocumentKind kind) {
    QStringList out;
    for (int r = 1; r <= EntryCount(entries); ++r)
        if (!entries(EntryField::Number, r).trimmed().isEmpty())
            out << EntryDocumentText(entries, r, kind);
    const TextTable onRows = BuildDocumentEntries(dayBook, kind);
    for (int r = 1; r <= EntryCount(onRows); ++r) {
        const QString number = onRows(EntryField::Number, r).trimmed();
        if (number.isEmpty()) continue;
        const int listed = EntryOfCustomer(entries, onRows(EntryField::Code, r));
        if (listed > 0 &&
            entries(EntryField::Number, listed).trimmed().compare(number, Qt::CaseInsensitive) == 0)
            continue;
        out << EntryDocumentText(onRows, r, kind);
    }
    return out;
}

} // namespace

NumberingCancel CancelDocumentNumbering(TextTable& dayBook, TextTable& invoices,
                                        TextTable& creditNotes) {
    TextTable clearedInvoices = invoices, clearedCreditNotes = creditNotes;
    for (TextTable* entries : {&clearedInvoices, &clearedCreditNotes})
        for (int r = 1; r <= EntryCount(*entries); ++r)
            (*entries)(EntryField::Number, r).clear();
    // Every row of the day loses its number, also the rows of customers the
    // lists leave out (excluded customers, a list filtered for restaurants):
    // their issued documents are named as well.
    auto withUnlisted = [&dayBook](TextTable cleared, DocumentKind kind) {
        const TextTable all = BuildDocumentEntries(dayBook, kind);
        for (int r = 1; r <= EntryCount(all); ++r) {
            if (EntryOfCustomer(cleared, all(EntryField::Code, r)) > 0) continue;
            if (EntryCount(cleared) == 0) cleared = TextTable(EntryField::Count, 0);
            cleared.appendRow(QStringList{all(EntryField::Code, r), all(EntryField::Name, r),
                                          QString(), QString()});
        }
        return cleared;
    };
    // Issued documents losing their numbers are the question; with none on
    // paper, every document losing its number is named.
    const QHash<QString, QString> issued = IssuedDocumentNumbers();
    const QStringList issuedLosing =
        issuedChanges(withUnlisted(clearedInvoices, DocumentKind::Invoice), DocumentKind::Invoice,
                      issued) +
        issuedChanges(withUnlisted(clearedCreditNotes, DocumentKind::CreditNote),
                      DocumentKind::CreditNote, issued);
    if (!issuedLosing.isEmpty()) {
        if (!askAboutIssuedChanges(issuedLosing)) return NumberingCancel::Refused;
    } else {
        const QStringList numbered =
            numberedDocuments(dayBook, invoices, DocumentKind::Invoice) +
            numberedDocuments(dayBook, creditNotes, DocumentKind::CreditNote);
        if (numbered.isEmpty()) {
            plat::MsgBox(QStringLiteral("Nessun documento del ") + Day().DayDateText +
                             QStringLiteral(" ha un numero: nulla da annullare."),
                         plat::vbInformation);
            return NumberingCancel::Refused;
        }
        if (!ConfirmPrintedNumbersChange(
                numbered, QStringLiteral("OK per annullare la numerazione"),
                QStringLiteral("Annulla la numerazione: questi documenti perdono il numero, "
                               "nella lista e nel giorno:")))
            return NumberingCancel::Refused;
    }
    invoices = clearedInvoices;
    creditNotes = clearedCreditNotes;
    for (int r = 1; r <= dayBook.rowCount(); ++r)
        dayBook(DayField::InvoiceNumber, r).clear();
    // The save writes each counter as the documents now leave it: a number
    // typed and annulled holds it up no more (never below the disk's).
    Data().DayBookChanged = true;
    return SaveDayBook() ? NumberingCancel::Saved : NumberingCancel::NotSaved;
}

namespace {

// When the day's last document was issued, as far as anything tells: the
// newest page file of the day's invoice folder, the operator record, a print
// of this run. Invalid when nothing does.
QDateTime lastIssueTime() {
    QDateTime last = ProgramState<IssuedThisRun>().lastByDay.value(Day().DayKey);
    auto later = [&last](const QDateTime& t) {
        if (t.isValid() && (!last.isValid() || t > last)) last = t;
    };
    const QString folder = DayInvoiceFolder();
    if (!folder.isEmpty() && plat::FolderExists(folder))
        for (const QFileInfo& f : QDir(plat::ResolvePath(folder)).entryInfoList(QDir::Files))
            later(f.lastModified());
    const QString record = OperatorRecordPath();
    if (!record.isEmpty() && plat::FileExists(record))
        later(QFileInfo(plat::ResolvePath(record)).lastModified());
    return last;
}

} // namespace

bool MarketExportPredatesDocuments(const TextTable& invoices, const TextTable& creditNotes) {
    const QString file = DayMarketExportFile();
    if (file.isEmpty()) return false;
    // A listed document still to be made (no number, nothing issued) comes
    // after the file whatever its time.
    const QHash<QString, QString> issued = IssuedDocumentNumbers();
    for (const auto& [entries, kind] : {std::pair{&invoices, DocumentKind::Invoice},
                                        std::pair{&creditNotes, DocumentKind::CreditNote}})
        for (int r = 1; r <= EntryCount(*entries); ++r)
            if (entries->at(EntryField::Number, r).trimmed().isEmpty() &&
                !issued.contains(
                    CustomerDocumentKey(kind, entries->at(EntryField::Code, r).trimmed())))
                return true;
    const QDateTime last = lastIssueTime();
    return last.isValid() && QFileInfo(plat::ResolvePath(file)).lastModified() < last;
}

void WarnAboutMarketExport(const TextTable& invoices, const TextTable& creditNotes) {
    if (!MarketExportPredatesDocuments(invoices, creditNotes)) return;
    SayMarketExportOutOfDate(QStringLiteral("è stato fatto prima delle fatture: dopo la "
                                            "fatturazione rifare l'esportazione per il mercato."));
}

QStringList ListNumbersNotInTheDay(const TextTable& dayBook, const TextTable& invoices,
                                   const TextTable& creditNotes, const DocumentOutcomes& outcomes) {
    QStringList pending;
    for (const auto& [entries, kind] : {std::pair{&invoices, DocumentKind::Invoice},
                                        std::pair{&creditNotes, DocumentKind::CreditNote}}) {
        const TextTable onRows = BuildDocumentEntries(dayBook, kind);
        for (int r = 1; r <= EntryCount(*entries); ++r) {
            const QString code = entries->at(EntryField::Code, r).trimmed();
            if (outcomes.failed(kind, code)) continue;
            const QString number = entries->at(EntryField::Number, r).trimmed();
            const int at = EntryOfCustomer(onRows, code);
            const QString carried = at > 0 ? onRows(EntryField::Number, at).trimmed() : QString();
            if (number.compare(carried, Qt::CaseInsensitive) == 0) continue;
            pending << documentNoun(kind) + QLatin1Char(' ') +
                           (number.isEmpty() ? QStringLiteral("senza numero") : number) +
                           QStringLiteral(" del ") + Day().DayDateText + QStringLiteral(" di ") +
                           entries->at(EntryField::Name, r).trimmed() + QStringLiteral(" (") +
                           code + QLatin1Char(')') +
                           (carried.isEmpty() ? QString()
                                              : QStringLiteral(", nel giorno ") + carried);
        }
    }
    return pending;
}

bool CloseDocumentLists(const TextTable& invoices, const TextTable& creditNotes,
                        const DocumentOutcomes& outcomes, bool* leftOut) {
    if (leftOut) *leftOut = false;
    TextTable& dayBook = Data().DayBookTable;
    const QStringList pending = ListNumbersNotInTheDay(dayBook, invoices, creditNotes, outcomes);
    // The list's numbering reaches the day only with the agent's OK: Cancel
    // leaves the day book and the counters as they were.
    if (pending.isEmpty() ||
        plat::MsgBox(QStringLiteral("I numeri della lista non sono ancora nel giorno:") + CRLF +
                         pending.join(CRLF) + CRLF + CRLF +
                         QStringLiteral("OK per scriverli nel giorno (poi salvare i dati), "
                                        "Annulla per chiudere senza scriverli."),
                     plat::vbOKCancel + plat::vbQuestion) != plat::vbOK) {
        if (leftOut) *leftOut = !pending.isEmpty();
        // The rows back in the order the window found them.
        RenumberDayBook(true);
        return false;
    }
    SortDayBook(DayField::CustomerCode, false);
    WriteBackAllDocumentEntries(dayBook, invoices, creditNotes, outcomes);
    // No counter moves here: the next save of the day writes each counter as
    // the rows then carry it, so a day closed without saving leaves none up.
    RenumberDayBook(true);
    Data().DayBookChanged = true;
    return true;
}

DayDocumentNumbers DocumentNumbersOfRows(const TextTable& dayBook) {
    DayDocumentNumbers numbers;
    for (DocumentKind kind : {DocumentKind::Invoice, DocumentKind::CreditNote}) {
        const TextTable entries = BuildDocumentEntries(dayBook, kind);
        for (int r = 1; r <= EntryCount(entries); ++r) {
            const QString code = entries(EntryField::Code, r).trimmed();
            numbers.insert(CustomerDocumentKey(kind, code),
                           {kind, code, entries(EntryField::Name, r).trimmed(),
                            entries(EntryField::Number, r).trimmed()});
        }
    }
    return numbers;
}

namespace {

// The rows of the day file as the disk holds it; none when it is missing or
// cannot be read (then nothing of the day counts as saved).
TextTable savedDayRows() {
    TextTable rows(DayField::Count, 0);
    QStringList lines;
    const QString path = Day().DayFilePath;
    if (path.isEmpty() || !plat::FileExists(path) || !plat::ReadLines(path, &lines)) return rows;
    for (const QString& line : std::as_const(lines))
        rows.appendRow(ParseDayBookLine(line));
    return rows;
}

bool sameNumber(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList NumbersGivenNotSaved(const TextTable& dayBook, const DayDocumentNumbers& atOpening) {
    const DayDocumentNumbers now = DocumentNumbersOfRows(dayBook);
    QStringList given;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!sameNumber(it->number, atOpening.value(it.key()).number)) given << it.key();
    if (given.isEmpty()) return {};
    // Only now is the disk read: a window that gave no number reads nothing.
    const DayDocumentNumbers saved = DocumentNumbersOfRows(savedDayRows());
    given.sort();
    QStringList unsaved;
    for (const QString& key : std::as_const(given)) {
        const DayDocumentNumber& d = now[key];
        if (sameNumber(d.number, saved.value(key).number)) continue;
        unsaved << documentNoun(d.kind) + QLatin1Char(' ') +
                       (d.number.isEmpty() ? QStringLiteral("senza numero") : d.number) +
                       QStringLiteral(" del ") + Day().DayDateText + QStringLiteral(" di ") +
                       d.name + QStringLiteral(" (") + d.code + QLatin1Char(')');
    }
    return unsaved;
}

void ShowInvoiceWindowClosingMessages(bool settingsWritten, bool numbersLeftOut,
                                      const QStringList& unsaved) {
    if (!settingsWritten)
        plat::MsgBox(QStringLiteral("Le impostazioni della finestra non sono state salvate in ") +
                         Paths().SettingsFilePath,
                     plat::vbExclamation);
    // After Cancel at the closing question the lists' numbers are not in
    // the day: the reminder names only what the rows carry unsaved.
    if (numbersLeftOut)
        plat::MsgBox(QStringLiteral("I numeri della lista non sono stati scritti nel giorno del ") +
                         Day().DayDateText +
                         QStringLiteral(": le righe restano con i numeri che avevano."),
                     plat::vbInformation);
    if (unsaved.isEmpty()) return;
    constexpr int kNamed = 15;
    QStringList named = unsaved.mid(0, kNamed);
    if (unsaved.size() > kNamed)
        named << QStringLiteral("... e altri ") + QString::number(unsaved.size() - kNamed);
    plat::MsgBox(QStringLiteral("Per salvare i numeri di fattura \r\n") +
                     QStringLiteral("salvare i dati prima di chiudere il programma.") + CRLF +
                     QStringLiteral("Numeri non ancora salvati: ") +
                     named.join(QStringLiteral(", ")),
                 plat::vbInformation);
}
