#include "invoices/InvoiceBatch.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/PageProgress.h"
#include "platform/AtomicBatch.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/DocumentKinds.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString documentProblem(const BatchDocument& doc, const QString& why) {
    const QString name = doc.data.Party.Name.trimmed();
    return QStringLiteral("Errore durante la scrittura del documento del cliente ") +
           (name.isEmpty() ? doc.code.trimmed()
                           : name + QStringLiteral(" (") + doc.code.trimmed() + QLatin1Char(')')) +
           QStringLiteral(":") + CRLF + why;
}

// The documents printed in a graphic layout (no page files) since the
// program started, by day and CustomerDocumentKey, as the report lists them.
struct PrintedThisRun {
    QHash<QString, QHash<QString, ListedDocument>> byDay;
};

QHash<QString, ListedDocument>& printedThisRun() {
    return ProgramState<PrintedThisRun>().byDay[Day().DayKey];
}

} // namespace

void FailureSummary::add(const QString& text) {
    if (first_.isEmpty()) first_ = text;
    ++count_;
}

QStringList FailureSummary::texts() const {
    if (count_ == 0) return {};
    if (count_ == 1) return {first_};
    return {first_ + CRLF + QStringLiteral("(") + title_ + QStringLiteral(": ") +
            QString::number(count_) + QStringLiteral(", questo e ") +
            (count_ == 2 ? QStringLiteral("un altro")
                         : QStringLiteral("altri ") + QString::number(count_ - 1)) +
            QStringLiteral(")")};
}

namespace {

// The customer by name and code ("Bar Marino (00123)"): the name the
// document was composed with, or else the one the day or the register
// knows; the code alone when none is known.
QString shownCustomer(DocumentKind kind, const QString& code, const QString& name) {
    return name.trimmed().isEmpty()
               ? PartyShownName(IssuedKindOf(kind), code.trimmed())
               : name.trimmed() + QStringLiteral(" (") + code.trimmed() + QLatin1Char(')');
}

} // namespace

QString PrintedDocumentText(DocumentKind kind, const QString& number, const QString& code,
                            const QString& name) {
    return KindNoun(IssuedKindOf(kind)) + QLatin1Char(' ') + number.trimmed() +
           QStringLiteral(" del cliente ") + shownCustomer(kind, code, name);
}

QString LaterCopyNotPrintedText(int copy, const QString& document) {
    return QStringLiteral("Copia ") + QString::number(copy) + QStringLiteral(" non stampata: ") +
           document + QStringLiteral(" (la prima copia è stampata).");
}

QString MissingDocumentNumberText(DocumentKind kind, const QString& code, const QString& name) {
    const bool invoice = kind == DocumentKind::Invoice;
    const QString c = code.trimmed();
    const QString first = invoice ? QStringLiteral("Mancano numeri di fattura...del cliente ") + c
                                  : QStringLiteral("Manca il numero di nota di accredito a ") + c +
                                        QStringLiteral("...");
    const IssuedKind issued = IssuedKindOf(kind);
    return first + QLatin1Char('\n') + shownCustomer(kind, c, name) + QStringLiteral(", ") +
           Day().DayDateText + QStringLiteral(": la ") + KindNoun(issued) +
           QStringLiteral(" non è ") + KindAgreed(issued, QStringLiteral("stampato")) +
           QStringLiteral(" finché non ha un numero.");
}

void RegisterBeforePrint::add(DocumentKind kind, const QString& code, const QString& number) {
    if (const qint32 n = DocumentNumberValue(number).value_or(0); n > 0)
        docs_.append({kind, code.trimmed(), n, number.trimmed()});
}

void RegisterBeforePrint::add(const TextTable& entries, DocumentKind kind, int only) {
    for (int r = 1; r <= EntryCount(entries); ++r)
        if (only == 0 || r == only)
            add(kind, entries(EntryField::Code, r), entries(EntryField::Number, r));
}

void RegisterBeforePrint::take() {
    QList<std::pair<IssuedKind, qint32>> numbers;
    numbers.reserve(docs_.size());
    for (const Listed& d : std::as_const(docs_))
        numbers.append({IssuedKindOf(d.kind), d.number});
    before_ = IssuedEntriesNow(numbers);
}

namespace {

bool sameEntry(const IssuedEntryBefore& a, const IssuedEntryBefore& b) {
    if (a.document.has_value() != b.document.has_value()) return false;
    return !a.document ||
           (a.document->party == b.document->party &&
            a.document->fingerprint == b.document->fingerprint && a.dayKey == b.dayKey);
}

} // namespace

bool RegisterBeforePrint::withdrawUnmade(const DocumentOutcomes& outcomes, QStringList* stillIssued,
                                         bool filesQueued) const {
    QList<IssuedEntryBefore> unmade;
    QList<const Listed*> unmadeDocs;
    // A register that could not be read has nothing to take back.
    if (before_.size() == docs_.size())
        for (qsizetype i = 0; i < docs_.size(); ++i)
            if (outcomes.failed(docs_[i].kind, docs_[i].code)) {
                unmade.append(before_[i]);
                unmadeDocs.append(&docs_[i]);
            }
    QList<std::pair<IssuedKind, qint32>> numbers;
    for (const Listed* d : std::as_const(unmadeDocs))
        numbers.append({IssuedKindOf(d->kind), d->number});
    const QList<IssuedEntryBefore> issued = IssuedEntriesNow(numbers);
    if (!PutBackIssuedEntries(unmade) && !filesQueued) return true;
    if (SaveDayBook()) return true;
    // The disk keeps them issued: the register in memory says the same.
    PutBackIssuedEntries(issued);
    for (qsizetype i = 0; i < unmade.size() && i < issued.size(); ++i) {
        if (sameEntry(unmade[i], issued[i]) || !stillIssued) continue;
        const Listed& d = *unmadeDocs[i];
        *stillIssued << QStringLiteral("La ") + PrintedDocumentText(d.kind, d.numberText, d.code) +
                            QStringLiteral(", non stampata, resta registrata come emessa: il "
                                           "registro dei documenti non si è potuto salvare.");
    }
    return false;
}

const std::function<bool(const BatchDocument&)>& BatchOptions::printerFor(DocumentKind kind) const {
    return kind == DocumentKind::Invoice ? printInvoice : printCreditNote;
}

QString BatchResult::countsText() const {
    return QStringLiteral("documenti scritti o stampati: ") +
           QString::number(invoices + creditNotes) + QStringLiteral(", non fatti: ") +
           QString::number(notProduced);
}

QSet<QString> DayDocumentKeys(const TextTable& dayBook) {
    QSet<QString> keys;
    // A day's rows name few customers: each customer's key is made once
    // for each kind of document his rows call for.
    QHash<QString, quint8> seen; // customer code as written -> kinds done (bits)
    for (int r = 1; r <= dayBook.rowCount(); ++r) {
        const QString& code = dayBook.at(DayField::CustomerCode, r);
        const DocumentKind kind = RowBelongsTo(dayBook, r, DocumentKind::CreditNote)
                                      ? DocumentKind::CreditNote
                                      : DocumentKind::Invoice;
        const quint8 bit = kind == DocumentKind::CreditNote ? 2 : 1;
        quint8& done = seen[code];
        if (done & bit) continue;
        done |= bit;
        if (CustomerCodeKey(code).isEmpty()) continue;
        keys.insert(CustomerDocumentKey(kind, code));
    }
    return keys;
}

BatchOptions DocumentRunSteps::batchOptions(const QString& folder) const {
    BatchOptions options;
    options.folder = folder;
    options.printInvoice = printInvoice;
    options.printCreditNote = printCreditNote;
    options.issued = issued;
    return options;
}

namespace {

// An entry's document checked and its rows collected, not yet merged and
// totalled: what AssembleDocument does up to the rows, each collected row
// in *rows. The customer is looked up into *customer, for the caller to
// make current once its question is answered; a failure makes it current
// at once (a customer not found leaves no earlier one's values).
bool collectDocument(const TextTable& dayBook, const TextTable& entries, int row, DocumentKind kind,
                     const DocumentRowIndex* index, BatchDocument* doc, TextTable* rows,
                     CurrentRecords* customer, QString* problem) {
    *customer = Current();
    auto refuse = [customer] {
        Current() = *customer;
        return false;
    };
    const bool invoice = kind == DocumentKind::Invoice;
    doc->kind = kind;
    doc->code = entries(EntryField::Code, row).trimmed();
    doc->number = entries(EntryField::Number, row).trimmed();
    doc->dayRows.clear();
    if (invoice ? doc->number.isEmpty() : doc->number.size() < 3) {
        *problem = MissingDocumentNumberText(kind, doc->code, entries(EntryField::Name, row));
        return false;
    }
    if (!LookUpDocumentCustomer(Data().Customers, doc->code, customer)) {
        *problem =
            QStringLiteral("Il cliente ") + doc->code + QStringLiteral(" non è stato trovato...");
        return refuse();
    }
    if (!CollectDocumentRows(dayBook, doc->code, kind, ConfiguredVatRates(), rows, &doc->dayRows,
                             problem, index))
        return refuse();
    if (rows->rowCount() > 0) doc->context = CurrentTextPageContext(*customer);
    return true;
}

// The collected rows merged and totalled into the document: a function of
// its arguments alone, so that documents can be composed side by side.
void composeDocument(BatchDocument* doc, TextTable& rows, const QString& reference,
                     const DocumentCompositionValues& values) {
    GroupDocumentRows(rows, values.extended);
    doc->data = BuildDocumentTotals(rows, values.dateText, doc->number, reference, values.rates);
    if (doc->kind != DocumentKind::Invoice) doc->data.CreditNoteNumberText = doc->number;
    const TextPageContext& c = doc->context;
    doc->data.Party = {c.CustCode, c.CustName, c.CustStreet, c.CustTown, c.CustVatNumber};
    doc->data.Paper = values.paper;
    // The pages draw the composition only, as the graphic layouts do.
    doc->context = TextPageContextOf(doc->data);
}

// An entry made into a document ready to compose: its rows collected and
// its customer confirmed.
struct CollectedDocument {
    BatchDocument doc;
    TextTable rows;
    QString reference;
};

// PrepareDocument up to the composition.
std::optional<CollectedDocument> collectEntry(const TextTable& dayBook, const TextTable& entries,
                                              int row, DocumentKind kind,
                                              const DocumentRowIndex* index,
                                              const DocumentRunSteps& steps,
                                              DocumentOutcomes& outcomes) {
    CollectedDocument c;
    QString why;
    CurrentRecords customer;
    if (!collectDocument(dayBook, entries, row, kind, index, &c.doc, &c.rows, &customer, &why)) {
        steps.problem(why);
        outcomes.notProduced(kind, entries(EntryField::Code, row));
        return std::nullopt;
    }
    // The buffers take the customer only once the question about his
    // details is answered OK: Cancel leaves them as they were.
    if (!c.doc.dayRows.isEmpty() && steps.confirmCustomer &&
        !steps.confirmCustomer(c.doc.code, customer)) {
        outcomes.notProduced(kind, c.doc.code);
        return std::nullopt;
    }
    Current() = customer;
    if (c.doc.dayRows.isEmpty()) return std::nullopt;
    c.reference = entries(EntryField::Reference, row);
    return c;
}

} // namespace

bool AssembleDocument(const TextTable& dayBook, const TextTable& entries, int row,
                      DocumentKind kind, const DocumentRowIndex* index, BatchDocument* doc,
                      QString* problem) {
    TextTable rows;
    CurrentRecords customer;
    if (!collectDocument(dayBook, entries, row, kind, index, doc, &rows, &customer, problem))
        return false;
    Current() = customer;
    if (rows.rowCount() > 0)
        composeDocument(doc, rows, entries(EntryField::Reference, row), CurrentCompositionValues());
    return true;
}

QString DocumentRefusal(const TextTable& dayBook, const TextTable& entries, int row,
                        DocumentKind kind) {
    BatchDocument doc;
    TextTable rows;
    CurrentRecords customer;
    QString problem;
    if (collectDocument(dayBook, entries, row, kind, nullptr, &doc, &rows, &customer, &problem))
        return {};
    return problem;
}

namespace {

// A document of the run as its steps know it: its composition, and what the
// register, the counters, the page files and the report take from it, read
// once from the document as listed.
struct RunDocument {
    const BatchDocument* composed = nullptr;
    LedgerDocument id;       // kind, number (0: none), customer code, day
    bool numberRead = false; // the listed number reads as a number
    QString key;             // CustomerDocumentKey
    std::optional<qint32> number() const {
        return numberRead ? std::optional<qint32>(id.number) : std::nullopt;
    }
};

RunDocument readRunDocument(const BatchDocument& doc) {
    const std::optional<qint32> number = DocumentNumberValue(doc.number);
    return {&doc,
            {IssuedKindOf(doc.kind), number.value_or(0), doc.code, Day().DayKey},
            number.has_value(),
            CustomerDocumentKey(doc.kind, doc.code)};
}

// A document queued for its page files.
struct Queued {
    const RunDocument* doc;
    QString name;
    QList<int> files;
    // The page files' bytes, composed as the document is first queued
    // and kept for every further attempt to write them.
    QList<QByteArray> pages;
};

// One commit of some of the documents with the notes and the report.
struct Attempt {
    bool committed = false;
    bool leftForTheNextStart = false;
    bool othersFailed = false; // a file of no document failed on its own
    bool hasReport = false;
    bool marksCleanUp = false; // its group marks a clean-up owed
    QList<Queued> tried;
    // The documents whose own file failed, with its errors; the errors
    // of every document's files.
    QHash<const RunDocument*, QStringList> alone, errors;
    QStringList groupTexts;
};

// What one group puts in place, gathered before its commit.
struct Group {
    int index = 0; // the batch's group
    FolderChange change;
    // The pages in place and the documents made anew, should it go through.
    QSet<QString> keep, remade;
    QHash<int, const RunDocument*> owner; // batch index -> its document
};

// One run of WriteDocumentBatch, step by step: what each step leaves for
// the next, and the result.
class DocumentRun {
public:
    DocumentRun(const QList<BatchDocument>& docs, const BatchOptions& options,
                DocumentOutcomes& outcomes);
    // The questions, then the one save of the numbers; false when the run
    // stops there.
    bool issueNumbers(TextTable& dayBook, plat::ReplaceAnswers& answers);
    // Each document to its printer or to its page files.
    void sortDocuments();
    // The documents of a graphic layout on paper.
    void printOnPaper();
    // The new pages, the notes and the report in place as one group (the
    // documents again without one whose own file fails).
    void writePageGroups();
    // The documents written noted as issued; the problems in the order told.
    void noteWritten();
    // The pages that no longer stand for a document, once the group is in.
    void removeStalePages();
    const BatchResult& result() const { return result_; }

private:
    bool stop(const QString& why);
    void issued(const RunDocument& doc);
    void failDocument(const Queued& q, const QString& why);
    void failWith(const Queued& q, const Attempt& a);
    Attempt attempt(const QList<Queued>& docs);
    void queueDocumentPages(plat::AtomicBatch& batch, const QList<Queued>& docs, Group& g,
                            Attempt& a);
    void queueNotes(plat::AtomicBatch& batch, Group& g, Attempt& a);
    void queueReport(plat::AtomicBatch& batch, Group& g, Attempt& a);
    void tellStopped(const Attempt& stoppedBy, const QList<QList<Queued>>& toTry);

    const QList<BatchDocument>& docs_;
    const BatchOptions& options_;
    DocumentOutcomes& outcomes_;
    BatchResult result_;
    QList<RunDocument> read_; // each document as read once, in order
    QList<IssuingDocument> issuing_;
    QList<Queued> pending_; // the documents that go to page files
    QList<const RunDocument*> toPrint_;
    FailureSummary pageFailures_{QStringLiteral("Documenti non scritti")};
    QHash<QString, ListedDocument>* printedNow_ = nullptr;
    QStringList printedLatest_; // first-page names of the documents printed now
    QSet<QString> printedAnew_; // documents printed now under no page-file name
    QString printFailure_;
    QString reportPath_;
    QList<Queued> written_;
    PageFolder folder_;
    // The pages in place (file names) and the documents made anew, over
    // every commit that went through.
    QSet<QString> keep_;
    QSet<QString> remade_;
    bool committed_ = false;
    bool cleanUpMarked_ = false; // a committed group marked the clean-up owed
};

DocumentRun::DocumentRun(const QList<BatchDocument>& docs, const BatchOptions& options,
                         DocumentOutcomes& outcomes)
    : docs_(docs), options_(options), outcomes_(outcomes) {
    read_.reserve(docs.size());
    for (const BatchDocument& doc : docs)
        read_.append(readRunDocument(doc));
    // Every number is on disk, the rows marked and the counters raised in one
    // save, before anything reaches paper or a page file. Each fingerprint is
    // of its own document's composition, let go once its prints are taken.
    issuing_ = IssuingDocuments(docs, &BatchDocumentComposition);
}

bool DocumentRun::stop(const QString& why) {
    for (const BatchDocument& doc : docs_)
        outcomes_.notProduced(doc.kind, doc.code);
    result_.notProduced = int(docs_.size());
    result_.stopped = true;
    result_.problems << why;
    return false;
}

bool DocumentRun::issueNumbers(TextTable& dayBook, plat::ReplaceAnswers& answers) {
    // A report that cannot be read is asked about with the numbers'
    // questions, before anything is saved: its write, after the paper, asks
    // nothing.
    if (QString refused;
        options_.writeReport && !answers.Ask({IssuedDocumentsReportPath()}, &refused))
        return stop(refused + CRLF +
                    QStringLiteral("Nessun documento è stato stampato o scritto."));
    plat::AtomicBatch::Step(QStringLiteral("numeri"));
    bool cancelled = false;
    QList<LedgerDocument> ids;
    ids.reserve(read_.size());
    for (const RunDocument& d : read_)
        ids.append(d.id);
    if (!IssueDocumentNumbers(dayBook, issuing_, ids, options_.saveDay, &cancelled))
        return stop(cancelled ? QStringLiteral("Nessun documento è stato stampato o scritto.")
                              : QStringLiteral("Il file del giorno non è stato salvato: "
                                               "nessun documento è stato stampato o scritto."));
    return true;
}

void DocumentRun::sortDocuments() {
    for (const RunDocument& d : read_) {
        const BatchDocument& doc = *d.composed;
        if (options_.printerFor(doc.kind)) {
            toPrint_ << &d;
            continue;
        }
        QString why;
        const QString name = DocumentPageFileName(doc.code, doc.kind, doc.data, d.number(), &why);
        if (name.isEmpty()) {
            pageFailures_.add(documentProblem(doc, why));
            outcomes_.notProduced(doc.kind, doc.code);
            ++result_.notProduced;
            continue;
        }
        pending_ << Queued{&d, name, {}, {}};
    }
}

void DocumentRun::issued(const RunDocument& d) {
    const BatchDocument& doc = *d.composed;
    outcomes_.produced(doc.kind, doc.code);
    NoteIssuedDocument(d.key, doc.number);
    ++(doc.kind == DocumentKind::Invoice ? result_.invoices : result_.creditNotes);
}

void DocumentRun::printOnPaper() {
    printedNow_ = &printedThisRun();
    QHash<QString, ListedDocument>& printedNow = *printedNow_;
    if (options_.wholeRun)
        for (auto it = printedNow.begin(); it != printedNow.end();)
            it = options_.listed.contains(it.key()) ? std::next(it) : printedNow.erase(it);
    // Paper comes first: the notes that a graphic print is its document's
    // latest go to disk with the pages and the report below. A printer that
    // fails is told once for the run, with what it did and did not print.
    if (toPrint_.isEmpty()) return;
    plat::PrintRun run;
    for (const RunDocument* d : toPrint_) {
        const BatchDocument* doc = d->composed;
        plat::AtomicBatch::Step(QStringLiteral("stampa ") + doc->number);
        // The layouts print the current customer: every document of the run
        // was assembled before the first print.
        FindDocumentCustomer(Data().Customers, doc->code);
        if (!options_.printerFor(doc->kind)(*doc)) {
            run.NotPrinted(
                PrintedDocumentText(doc->kind, doc->number, doc->code, doc->data.Party.Name));
            outcomes_.notProduced(doc->kind, doc->code);
            ++result_.notProduced;
            continue;
        }
        run.Printed(PrintedDocumentText(doc->kind, doc->number, doc->code, doc->data.Party.Name));
        issued(*d);
        const QString name = DocumentPageFileName(doc->code, doc->kind, doc->data, d->number());
        const PageFileName n = ParsePageFileName(FileNameOfPath(name));
        if (n.valid) {
            printedNow.insert(CustomerDocumentKey(n),
                              {n.Code, n.Number, n.Day, n.Agent, n.Amount, QString()});
            // Its earlier pages give way once the print is noted as the
            // latest; pages of this very print (same number and amount) stay
            // as its archive copy.
            printedLatest_ << name;
        } else {
            printedAnew_.insert(d->key);
        }
    }
    printFailure_ = run.FailureText();
}

void DocumentRun::failDocument(const Queued& q, const QString& why) {
    // The document keeps its number: printing it again gives the same.
    pageFailures_.add(documentProblem(*q.doc->composed, why));
    outcomes_.notProduced(q.doc->composed->kind, q.doc->composed->code);
    ++result_.notProduced;
}

void DocumentRun::failWith(const Queued& q, const Attempt& a) {
    failDocument(q, a.alone.value(q.doc, a.errors.value(q.doc)).join(CRLF));
}

void DocumentRun::queueDocumentPages(plat::AtomicBatch& batch, const QList<Queued>& docs, Group& g,
                                     Attempt& a) {
    for (Queued q : docs) {
        QString why;
        if (q.pages.isEmpty())
            q.pages = DocumentPageFiles(q.doc->composed->data, q.doc->composed->kind,
                                        q.doc->composed->context);
        if (!QueueComposedDocumentPages(batch, q.name, q.pages, q.doc->composed->context.CustCode,
                                        &q.files, &why, g.index)) {
            failDocument(q, why);
            continue;
        }
        for (int f : q.files) {
            g.owner.insert(f, q.doc);
            const QString name = FileNameOfPath(batch.path(f));
            g.keep.insert(name);
            g.change.added << name;
        }
        // Until its note is in place an earlier print of the document
        // stays the one listed.
        const QString first = PageFilePath(q.name, int(q.pages.size()), 1);
        if (!q.pages.isEmpty() && LatestPrintNoteNeeded(folder_, first)) {
            if (const int note = QueueLatestPrintNote(batch, first, g.index); note >= 0)
                g.owner.insert(note, q.doc);
            g.change.latest << FileNameOfPath(first);
        }
        g.remade.insert(q.doc->key);
        a.tried << q;
    }
}

void DocumentRun::queueNotes(plat::AtomicBatch& batch, Group& g, Attempt& a) {
    for (const QString& name : printedLatest_) {
        if (!LatestPrintNoteNeeded(folder_, name)) continue;
        QueueLatestPrintNote(batch, name, g.index);
        g.change.latest << FileNameOfPath(name);
    }
    if (options_.saveDay) {
        for (const QString& name :
             StaleDocumentPages(folder_, g.keep, g.remade, options_.listed, options_.wholeRun))
            g.change.removed.insert(name.toUpper());
    }
    if (options_.wholeRun) {
        // A document no longer listed is withdrawn with the report that
        // stops listing it: should its pages outlive a crash, no listing
        // counts them and the next clean-up removes them.
        QSet<QString> notes;
        for (const QString& name : folder_.names) {
            const PageFileName n = ParsePageFileName(name);
            if (!n.valid || options_.listed.contains(CustomerDocumentKey(n))) continue;
            const QString path = JoinPath(options_.folder, name);
            if (notes.contains(LatestPrintNotePath(path))) continue;
            notes.insert(LatestPrintNotePath(path));
            QueueWithdrawnDocumentNote(batch, path, g.index);
            g.change.withdrawn << name;
        }
    }
    // The clean-up this group makes owed is marked in the same group:
    // should it be cut short, the start finishes it.
    if (options_.saveDay && (!g.change.latest.isEmpty() || !g.change.withdrawn.isEmpty() ||
                             !g.change.removed.isEmpty())) {
        QueuePageCleanUpMark(batch, options_.folder, g.index);
        a.marksCleanUp = true;
    }
}

void DocumentRun::queueReport(plat::AtomicBatch& batch, Group& g, Attempt& a) {
    if (reportPath_.isEmpty()) return;
    QHash<QString, ListedDocument> printed = *printedNow_;
    for (const Queued& q : a.tried)
        printed.remove(q.doc->key);
    for (const Queued& q : written_)
        printed.remove(q.doc->key);
    QList<ListedDocument> printedInvoices, printedCreditNotes;
    QStringList keys = printed.keys();
    keys.sort();
    for (const QString& key : keys)
        (key.startsWith(DocumentCodeOf(DocumentKind::Invoice)) ? printedInvoices
                                                               : printedCreditNotes)
            .append(printed.value(key));
    batch.addLines(
        reportPath_,
        IssuedDocumentsReportLines(folder_, printedInvoices, printedCreditNotes, g.change),
        g.index);
    a.hasReport = true;
}

Attempt DocumentRun::attempt(const QList<Queued>& docs) {
    Attempt a;
    plat::AtomicBatch batch;
    // The report is read by other programs: it and its group get normal
    // permissions whatever the old files had.
    if (!reportPath_.isEmpty()) batch.setPermissions(plat::Permissions::Normal);
    Group g;
    g.index = batch.newGroup();
    g.keep = keep_;
    g.remade = remade_;
    queueDocumentPages(batch, docs, g, a);
    queueNotes(batch, g, a);
    queueReport(batch, g, a);
    plat::AtomicBatch::Step(QStringLiteral("gruppo"));
    if (batch.commit()) {
        ApplyFolderChange(folder_, g.change);
        a.committed = true;
        keep_ = g.keep;
        remade_ = g.remade;
        committed_ = true;
        cleanUpMarked_ = cleanUpMarked_ || a.marksCleanUp;
        for (Queued& q : a.tried)
            q.pages.clear(); // on the disk now
        written_ += a.tried;
        return a;
    }
    a.leftForTheNextStart = LeftForTheNextStart(batch);
    a.groupTexts = GroupFailureTexts(batch);
    for (int i = 0; i < batch.size(); ++i) {
        if (batch.ok(i)) continue;
        const RunDocument* doc = g.owner.value(i);
        if (doc) a.errors[doc] << batch.error(i);
        if (KeptForItsGroup(batch, i)) continue;
        if (doc)
            a.alone[doc] << batch.error(i);
        else
            a.othersFailed = true;
    }
    return a;
}

void DocumentRun::writePageGroups() {
    // Every document's new pages, the notes of the latest prints and the
    // report go in place as one group, before anything old goes: after a
    // crash at any point all of them are old or all new. The report is made
    // from the folder as the group and the clean-up after it will leave it.
    //
    // A document whose own file fails is left out and the rest written
    // again. Where the commit names the file that failed, the others of its
    // group name it in their errors and are written again at once; where
    // every member gives a reason of its own, the documents are tried again
    // in halves, each half that goes in place a whole group with the report
    // as the folder then stands, until the one that fails is alone. A group
    // stopped in its renames is finished by the next start, so nothing is
    // written over it now.
    QString reportWhy;
    reportPath_ = options_.writeReport ? IssuedDocumentsReportTarget(&reportWhy) : QString();
    if (options_.writeReport && reportPath_.isEmpty())
        result_.problems << QStringLiteral("Il report dei documenti emessi non è stato scritto:") +
                                CRLF + reportWhy;
    // The folder is read once; every commit that goes through is added to
    // what was read.
    folder_ = ReadPageFolder(options_.folder);
    remade_ = printedAnew_;

    // The documents still to be tried, in runs that go in place together.
    QList<QList<Queued>> toTry{pending_};
    std::optional<Attempt> stoppedBy;
    while (!toTry.isEmpty() && !stoppedBy) {
        const QList<Queued> docs = toTry.takeFirst();
        Attempt a = attempt(docs);
        if (a.committed) continue;
        if (a.leftForTheNextStart || a.alone.isEmpty()) {
            // Not a document's own file: nothing more goes in place now.
            stoppedBy = a;
            for (const Queued& q : a.tried)
                failWith(q, a);
            break;
        }
        if (a.alone.size() < a.tried.size()) {
            // The commit told which: those are left out, the others go again.
            QList<Queued> rest;
            for (const Queued& q : a.tried) {
                if (a.alone.contains(q.doc))
                    failWith(q, a);
                else
                    rest << q;
            }
            toTry.prepend(rest);
        } else if (a.tried.size() > 1) {
            // Every one gave a reason of its own: halves, to find which.
            const qsizetype half = a.tried.size() / 2;
            toTry.prepend(a.tried.mid(half));
            toTry.prepend(a.tried.mid(0, half));
        } else if (a.othersFailed && a.hasReport) {
            // One document, and the report or a note failed with it: without
            // the document, the rest shows whose fault it was.
            Attempt without = attempt({});
            if (!without.committed) {
                stoppedBy = without;
                failWith(a.tried.first(), a);
                break;
            }
            failWith(a.tried.first(), a);
        } else {
            failWith(a.tried.first(), a);
        }
    }
    if (stoppedBy) tellStopped(*stoppedBy, toTry);
}

void DocumentRun::tellStopped(const Attempt& stoppedBy, const QList<QList<Queued>>& toTry) {
    for (const QList<Queued>& docs : toTry)
        for (const Queued& q : docs)
            failDocument(q, QStringLiteral("non scritto: ") + stoppedBy.groupTexts.join(CRLF));
    if (stoppedBy.hasReport)
        result_.problems << QStringLiteral("Il report dei documenti emessi non è stato "
                                           "scritto:") +
                                CRLF + stoppedBy.groupTexts.join(CRLF);
    else if (!printedLatest_.isEmpty())
        result_.problems << QStringLiteral("Pagine di documenti precedenti non sostituite:") +
                                CRLF + stoppedBy.groupTexts.join(CRLF);
}

void DocumentRun::noteWritten() {
    for (const Queued& q : written_) {
        result_.written << q.name;
        issued(*q.doc);
        printedNow_->remove(q.doc->key);
    }
    QStringList told = pageFailures_.texts();
    if (!printFailure_.isEmpty()) told << printFailure_;
    result_.problems = told + result_.problems;
}

void DocumentRun::removeStalePages() {
    // Pages that no longer stand for a document go only now: the day file
    // that stops naming them is on disk, and so are the new pages, their
    // notes and the report that no longer lists them. A group that did not
    // go in place removes nothing.
    if (!options_.saveDay || !committed_) return;
    plat::AtomicBatch::Step(QStringLiteral("pulizia"));
    FailureSummary notRemoved(QStringLiteral("Pagine di documenti precedenti non rimosse"));
    QStringList left =
        RemoveStaleDocumentPages(folder_, keep_, remade_, options_.listed, options_.wholeRun);
    // Also the pages an earlier run left superseded when it stopped
    // before its own clean-up.
    left += RemoveSupersededPages(folder_);
    left.removeDuplicates();
    for (const QString& name : left)
        notRemoved.add(name);
    result_.problems << notRemoved.texts();
    // Pages left stay marked for the start; a mark that cannot go
    // only makes the start look again.
    if (left.isEmpty() && cleanUpMarked_) {
        plat::AtomicBatch::Step(QStringLiteral("fine pulizia"));
        RemovePageCleanUpMark(options_.folder);
    }
}

} // namespace

BatchResult WriteDocumentBatch(const QList<BatchDocument>& docs, const BatchOptions& options,
                               TextTable& dayBook, DocumentOutcomes& outcomes) {
    // Each document's customer is looked up again as it goes to paper.
    std::optional<CustomerCodeIndex> customers;
    if (docs.size() > 1 && !CustomerCodeIndex::of(Data().Customers))
        customers.emplace(Data().Customers);
    // Each document read once (kind, number, customer, day) and fingerprinted.
    DocumentRun run(docs, options, outcomes);
    // The answers about files that cannot be read hold until the report is
    // written.
    plat::ReplaceAnswers answers;
    if (!run.issueNumbers(dayBook, answers)) return run.result();
    if (options.issued) options.issued();
    run.sortDocuments();
    run.printOnPaper();
    run.writePageGroups();
    run.noteWritten();
    run.removeStalePages();
    return run.result();
}

std::optional<BatchDocument> PrepareDocument(const TextTable& dayBook, const TextTable& entries,
                                             int row, DocumentKind kind,
                                             const DocumentRowIndex* index,
                                             const DocumentRunSteps& steps,
                                             DocumentOutcomes& outcomes) {
    std::optional<CollectedDocument> c =
        collectEntry(dayBook, entries, row, kind, index, steps, outcomes);
    if (!c) return std::nullopt;
    composeDocument(&c->doc, c->rows, c->reference, CurrentCompositionValues(steps.city));
    return std::move(c->doc);
}

namespace {

// The documents of a whole run, prepared and composed.
struct PreparedRun {
    QList<BatchDocument> docs;
    int leftOut = 0; // entries told and left out before the batch
};

// The entries of both lists checked, and their customers asked about, in
// list order, the credit notes first; the documents then composed one by one.
PreparedRun prepareRunDocuments(const TextTable& dayBook, const TextTable& invoices,
                                const TextTable& creditNotes, const DocumentRowIndex& index,
                                const DocumentRunSteps& steps, DocumentOutcomes& outcomes) {
    PreparedRun run;
    QList<BatchDocument>& docs = run.docs;
    // The documents, and beside each the rows collected for it and its
    // reference, until it is composed.
    std::vector<TextTable> rows;
    QStringList references;
    const int most = EntryCount(creditNotes) + EntryCount(invoices);
    docs.reserve(most);
    rows.reserve(size_t(most));
    auto prepareAll = [&](const TextTable& entries, DocumentKind kind) {
        for (int row = 1; row <= EntryCount(entries); ++row) {
            if (auto c = collectEntry(dayBook, entries, row, kind, &index, steps, outcomes)) {
                docs.append(std::move(c->doc));
                rows.push_back(std::move(c->rows));
                references.append(c->reference);
            } else if (outcomes.failed(kind, entries(EntryField::Code, row))) {
                ++run.leftOut;
            }
        }
    };
    if (EntryCount(creditNotes) > 0) {
        if (FirstBadCreditNoteNumber(creditNotes) > 0) {
            steps.problem(BadCreditNoteNumbersText());
            run.leftOut += EntryCount(creditNotes);
        } else {
            prepareAll(creditNotes, DocumentKind::CreditNote);
        }
    }
    prepareAll(invoices, DocumentKind::Invoice);
    const DocumentCompositionValues values = CurrentCompositionValues(steps.city);
    // Each document's rows copied from the day book go as soon as it is
    // composed.
    for (qsizetype i = 0; i < docs.size(); ++i) {
        composeDocument(&docs[i], rows[size_t(i)], references.at(i), values);
        rows[size_t(i)] = TextTable();
    }
    return run;
}

// The documents a whole run keeps listed. The lists may be a part of the
// day (the excluded customers only, the restaurants only, or all but the
// excluded): the run withdraws only a document whose customer has no rows
// of its kind left in the day, never one the lists merely leave out.
QSet<QString> listedDocumentKeys(const TextTable& dayBook, const TextTable& invoices,
                                 const TextTable& creditNotes) {
    QSet<QString> listed = DayDocumentKeys(dayBook);
    for (int r = 1; r <= EntryCount(invoices); ++r)
        listed.insert(CustomerDocumentKey(DocumentKind::Invoice, invoices(EntryField::Code, r)));
    for (int r = 1; r <= EntryCount(creditNotes); ++r)
        listed.insert(
            CustomerDocumentKey(DocumentKind::CreditNote, creditNotes(EntryField::Code, r)));
    return listed;
}

} // namespace

BatchResult RunDocumentBatch(TextTable& dayBook, const TextTable& invoices,
                             const TextTable& creditNotes, const QString& folder,
                             const DocumentRunSteps& steps, DocumentOutcomes& outcomes) {
    const DocumentRowIndex index = IndexDocumentRows(dayBook);
    const CustomerCodeIndex customers(Data().Customers);
    // Every document is assembled first; the pages of all of them then reach
    // the disk together, replacing the earlier ones only once they are there.
    const PreparedRun run =
        prepareRunDocuments(dayBook, invoices, creditNotes, index, steps, outcomes);

    ShowProgressCaption(QStringLiteral("Scrittura dei documenti..."));
    BatchOptions options = steps.batchOptions(folder);
    options.wholeRun = true;
    options.writeReport = true;
    options.listed = listedDocumentKeys(dayBook, invoices, creditNotes);
    BatchResult result = WriteDocumentBatch(run.docs, options, dayBook, outcomes);
    result.notProduced += run.leftOut;
    // A day file that could not be saved has said so itself.
    if (!result.stopped)
        for (const QString& why : result.problems)
            steps.problem(why);
    return result;
}
