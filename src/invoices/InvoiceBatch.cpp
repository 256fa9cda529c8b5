#include "invoices/InvoiceBatch.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/PageProgress.h"
#include "platform/AtomicBatch.h"
#include "platform/Paths.h"
#include "store/DayBook.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString documentProblem(const BatchDocument& doc, const QString& why) {
    return QStringLiteral("Errore durante la scrittura del documento del cliente ") + doc.code +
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
            QString::number(count_) + QStringLiteral(", questo e altri ") +
            QString::number(count_ - 1) + QStringLiteral(")")};
}

const std::function<bool(const BatchDocument&)>& BatchOptions::printerFor(DocumentKind kind) const {
    return kind == DocumentKind::Invoice ? printInvoice : printCreditNote;
}

BatchOptions DocumentRunSteps::batchOptions(const QString& folder) const {
    BatchOptions options;
    options.folder = folder;
    options.printInvoice = printInvoice;
    options.printCreditNote = printCreditNote;
    return options;
}

bool AssembleDocument(const TextTable& dayBook, const TextTable& entries, int row,
                      DocumentKind kind, const DocumentRowIndex* index, BatchDocument* doc,
                      QString* problem) {
    const bool invoice = kind == DocumentKind::Invoice;
    doc->kind = kind;
    doc->code = entries(EntryField::Code, row).trimmed();
    doc->number = entries(EntryField::Number, row).trimmed();
    doc->dayRows.clear();
    if (invoice ? doc->number.isEmpty() : doc->number.size() < 3) {
        *problem = invoice ? QStringLiteral("Mancano numeri di fattura...del cliente ") + doc->code
                           : QStringLiteral("Manca il numero di nota di accredito a ") + doc->code +
                                 QStringLiteral("...");
        return false;
    }
    if (!FindDocumentCustomer(Data().Customers, doc->code)) {
        *problem =
            QStringLiteral("Il cliente ") + doc->code + QStringLiteral(" non è stato trovato...");
        return false;
    }
    const VatRates rates = ConfiguredVatRates();
    TextTable rows;
    if (!CollectDocumentRows(dayBook, doc->code, kind, rates, &rows, &doc->dayRows, problem, index))
        return false;
    if (rows.rowCount() == 0) return true;
    GroupDocumentRows(rows, Settings().ExtendedInvoices != 0);
    doc->data = BuildDocumentTotals(rows, Day().DayDateText, doc->number,
                                    entries(EntryField::Reference, row), rates);
    if (!invoice) doc->data.CreditNoteNumberText = doc->number;
    doc->context = CurrentTextPageContext();
    return true;
}

BatchResult WriteDocumentBatch(const QList<BatchDocument>& docs, const BatchOptions& options,
                               TextTable& dayBook, DocumentOutcomes& outcomes) {
    BatchResult result;

    // Every number is on disk, the rows marked and the counters raised in one
    // save, before anything reaches paper or a page file.
    QList<IssuingDocument> issuing;
    for (const BatchDocument& doc : docs)
        issuing.append(
            {doc.kind, doc.code, doc.number, doc.dayRows, BatchDocumentFingerprint(doc)});
    plat::AtomicBatch::Step(QStringLiteral("numeri"));
    bool cancelled = false;
    if (!IssueDocumentNumbers(dayBook, issuing, options.saveDay, &cancelled)) {
        for (const BatchDocument& doc : docs)
            outcomes.notProduced(doc.kind, doc.code);
        result.stopped = true;
        result.problems << (cancelled ? QStringLiteral("Nessun documento è stato stampato o "
                                                       "scritto.")
                                      : QStringLiteral("Il file del giorno non è stato salvato: "
                                                       "nessun documento è stato stampato o "
                                                       "scritto."));
        return result;
    }

    struct Queued {
        const BatchDocument* doc;
        QString name;
        QList<int> files;
    };
    QList<Queued> pending; // the documents that go to page files
    QList<const BatchDocument*> toPrint;
    FailureSummary pageFailures(QStringLiteral("Documenti non scritti")),
        printFailures(QStringLiteral("Documenti non stampati"));
    for (const BatchDocument& doc : docs) {
        if (options.printerFor(doc.kind)) {
            toPrint << &doc;
            continue;
        }
        QString why;
        const QString name = DocumentPageFileName(doc.code, doc.kind, doc.data, &why);
        if (name.isEmpty()) {
            pageFailures.add(documentProblem(doc, why));
            outcomes.notProduced(doc.kind, doc.code);
            continue;
        }
        pending << Queued{&doc, name, {}};
    }

    auto issued = [&](const BatchDocument& doc) {
        outcomes.produced(doc.kind, doc.code);
        NoteIssuedDocument(doc.kind, doc.code, doc.number);
        ++(doc.kind == DocumentKind::Invoice ? result.invoices : result.creditNotes);
    };
    QHash<QString, ListedDocument>& printedNow = printedThisRun();
    QStringList printedLatest; // first-page names of the documents printed now
    QSet<QString> printedAnew; // documents printed now under no page-file name
    if (options.wholeRun)
        for (auto it = printedNow.begin(); it != printedNow.end();)
            it = options.listed.contains(it.key()) ? std::next(it) : printedNow.erase(it);
    // Paper comes first: the notes that a graphic print is its document's
    // latest go to disk with the pages and the report below.
    for (const BatchDocument* doc : toPrint) {
        plat::AtomicBatch::Step(QStringLiteral("stampa ") + doc->number);
        // The layouts print the current customer: every document of the run
        // was assembled before the first print.
        FindDocumentCustomer(Data().Customers, doc->code);
        if (!options.printerFor(doc->kind)(*doc)) {
            printFailures.add(QStringLiteral("Stampa non riuscita del documento del cliente ") +
                              doc->code);
            outcomes.notProduced(doc->kind, doc->code);
            continue;
        }
        issued(*doc);
        const QString name = DocumentPageFileName(doc->code, doc->kind, doc->data);
        const PageFileName n = ParsePageFileName(FileNameOfPath(name));
        if (n.valid) {
            printedNow.insert(CustomerDocumentKey(n),
                              {n.Code, n.Number, n.Day, n.Agent, n.Amount, QString()});
            // Its earlier pages give way once the print is noted as the
            // latest; pages of this very print (same number and amount) stay
            // as its archive copy.
            printedLatest << name;
        } else {
            printedAnew.insert(CustomerDocumentKey(doc->kind, doc->code));
        }
    }

    // Every document's new pages, the notes of the latest prints and the
    // report go in place as one group, before anything old goes: after a
    // crash at any point all of them are old or all new. The report is made
    // from the folder as the group and the clean-up after it will leave it.
    // A document whose own file fails is left out and the rest written
    // again; a group stopped in its renames is finished by the next start,
    // so nothing is written over it now.
    QString reportWhy;
    const QString reportPath =
        options.writeReport ? IssuedDocumentsReportTarget(&reportWhy) : QString();
    if (options.writeReport && reportPath.isEmpty())
        result.problems << QStringLiteral("Il report dei documenti emessi non è stato scritto:") +
                               CRLF + reportWhy;
    QList<Queued> written;
    QSet<QString> keep, remade;
    bool committed = false;
    for (;;) {
        plat::AtomicBatch batch;
        // The report is read by other programs: it and its group get normal
        // permissions whatever the old files had.
        if (!reportPath.isEmpty()) batch.setPermissions(plat::Permissions::Normal);
        const int group = batch.newGroup();
        FolderChange change;
        keep.clear();
        remade = printedAnew;
        QList<Queued> queued;
        for (auto it = pending.begin(); it != pending.end();) {
            Queued q = *it;
            QString why;
            if (!QueueDocumentPages(batch, q.name, q.doc->kind, q.doc->data, q.doc->context,
                                    &q.files, &why, group)) {
                pageFailures.add(documentProblem(*q.doc, why));
                outcomes.notProduced(q.doc->kind, q.doc->code);
                it = pending.erase(it);
                continue;
            }
            for (int f : q.files)
                if (const QString name = FileNameOfPath(batch.path(f));
                    ParsePageFileName(name).valid) {
                    keep.insert(name);
                    change.added << name;
                }
            change.latest << FileNameOfPath(
                PageFilePath(q.name, TextPageCount(int(q.doc->data.Lines.size())), 1));
            remade.insert(CustomerDocumentKey(q.doc->kind, q.doc->code));
            queued << q;
            ++it;
        }
        for (const QString& name : printedLatest) {
            QueueLatestPrintNote(batch, name, group);
            change.latest << FileNameOfPath(name);
        }
        if (options.saveDay) {
            for (const QString& name :
                 StaleDocumentPages(options.folder, keep, remade, options.listed, options.wholeRun))
                change.removed.insert(name.toUpper());
        }
        if (options.wholeRun) {
            // A document no longer listed is withdrawn with the report that
            // stops listing it: should its pages outlive a crash, no listing
            // counts them and the next clean-up removes them.
            QSet<QString> notes;
            for (const QString& name : plat::ListFolder(options.folder, QStringLiteral("*.txt"))) {
                const PageFileName n = ParsePageFileName(name);
                if (!n.valid || options.listed.contains(CustomerDocumentKey(n))) continue;
                const QString path = JoinPath(options.folder, name);
                if (notes.contains(LatestPrintNotePath(path))) continue;
                notes.insert(LatestPrintNotePath(path));
                QueueWithdrawnDocumentNote(batch, path, group);
                change.withdrawn << name;
            }
        }
        int report = -1;
        if (!reportPath.isEmpty()) {
            QHash<QString, ListedDocument> printed = printedNow;
            for (const Queued& q : queued)
                printed.remove(CustomerDocumentKey(q.doc->kind, q.doc->code));
            QList<ListedDocument> printedInvoices, printedCreditNotes;
            QStringList keys = printed.keys();
            keys.sort();
            for (const QString& key : keys)
                (key.startsWith(QStringLiteral("FAT")) ? printedInvoices : printedCreditNotes)
                    .append(printed.value(key));
            report = batch.addLines(reportPath,
                                    IssuedDocumentsReportLines(options.folder, printedInvoices,
                                                               printedCreditNotes, change),
                                    group);
        }
        plat::AtomicBatch::Step(QStringLiteral("gruppo"));
        if (batch.commit()) {
            written = queued;
            committed = true;
            break;
        }
        // The documents whose own files failed; the others were kept as they
        // were only for them.
        QList<Queued> failedAlone, keptForThem;
        for (const Queued& q : queued) {
            bool alone = false;
            for (int f : q.files)
                alone = alone || (!batch.ok(f) && !KeptForItsGroup(batch, f));
            (alone ? failedAlone : keptForThem) << q;
        }
        const bool stop = failedAlone.isEmpty() || LeftForTheNextStart(batch);
        for (const Queued& q : failedAlone + (stop ? keptForThem : QList<Queued>{})) {
            QStringList errors;
            for (int f : q.files)
                if (!batch.ok(f)) errors << batch.error(f);
            // The document keeps its number: printing it again gives the same.
            pageFailures.add(documentProblem(*q.doc, errors.join(CRLF)));
            outcomes.notProduced(q.doc->kind, q.doc->code);
            pending.removeIf([&](const Queued& p) { return p.doc == q.doc; });
        }
        if (!stop) continue;
        if (report >= 0)
            result.problems << QStringLiteral("Il report dei documenti emessi non è stato "
                                              "scritto:") +
                                   CRLF + GroupFailureTexts(batch).join(CRLF);
        else if (!printedLatest.isEmpty())
            result.problems << QStringLiteral("Pagine di documenti precedenti non sostituite:") +
                                   CRLF + GroupFailureTexts(batch).join(CRLF);
        break;
    }

    for (const Queued& q : written) {
        result.written << q.name;
        if (q.doc->kind == DocumentKind::Invoice) result.writtenInvoices << q.name;
        issued(*q.doc);
        printedNow.remove(CustomerDocumentKey(q.doc->kind, q.doc->code));
    }
    result.problems = pageFailures.texts() + printFailures.texts() + result.problems;

    // Pages that no longer stand for a document go only now: the day file
    // that stops naming them is on disk, and so are the new pages, their
    // notes and the report that no longer lists them. A group that did not
    // go in place removes nothing.
    if (options.saveDay && committed) {
        plat::AtomicBatch::Step(QStringLiteral("pulizia"));
        FailureSummary notRemoved(QStringLiteral("Pagine di documenti precedenti non rimosse"));
        QStringList left = RemoveStaleDocumentPages(options.folder, keep, remade, options.listed,
                                                    options.wholeRun);
        // Also the pages an earlier run left superseded when it stopped
        // before its own clean-up.
        left += RemoveSupersededPages(options.folder);
        left.removeDuplicates();
        for (const QString& name : left)
            notRemoved.add(name);
        result.problems << notRemoved.texts();
    }
    return result;
}

std::optional<BatchDocument> PrepareDocument(const TextTable& dayBook, const TextTable& entries,
                                             int row, DocumentKind kind,
                                             const DocumentRowIndex* index,
                                             const DocumentRunSteps& steps,
                                             DocumentOutcomes& outcomes) {
    BatchDocument doc;
    QString why;
    if (!AssembleDocument(dayBook, entries, row, kind, index, &doc, &why)) {
        steps.problem(why);
        outcomes.notProduced(kind, entries(EntryField::Code, row));
        return std::nullopt;
    }
    if (doc.dayRows.isEmpty()) return std::nullopt;
    if (steps.confirmCustomer && !steps.confirmCustomer(doc.code)) {
        outcomes.notProduced(kind, doc.code);
        return std::nullopt;
    }
    return doc;
}

BatchResult RunDocumentBatch(TextTable& dayBook, const TextTable& invoices,
                             const TextTable& creditNotes, const QString& folder,
                             const DocumentRunSteps& steps, DocumentOutcomes& outcomes) {
    const DocumentRowIndex index = IndexDocumentRows(dayBook);
    // Every document is assembled first; the pages of all of them then reach
    // the disk together, replacing the earlier ones only once they are there.
    QList<BatchDocument> docs;
    auto prepareAll = [&](const TextTable& entries, DocumentKind kind) {
        for (int row = 1; row <= EntryCount(entries); ++row) {
            if (auto doc = PrepareDocument(dayBook, entries, row, kind, &index, steps, outcomes))
                docs.append(std::move(*doc));
        }
    };
    if (EntryCount(creditNotes) > 0) {
        if (FirstBadCreditNoteNumber(creditNotes) > 0) {
            steps.problem(BadCreditNoteNumbersText());
        } else {
            prepareAll(creditNotes, DocumentKind::CreditNote);
        }
    }
    prepareAll(invoices, DocumentKind::Invoice);

    ShowProgressCaption(QStringLiteral("Scrittura dei documenti..."));
    BatchOptions options = steps.batchOptions(folder);
    options.wholeRun = true;
    options.writeReport = true;
    for (int r = 1; r <= EntryCount(invoices); ++r)
        options.listed.insert(
            CustomerDocumentKey(DocumentKind::Invoice, invoices(EntryField::Code, r)));
    for (int r = 1; r <= EntryCount(creditNotes); ++r)
        options.listed.insert(
            CustomerDocumentKey(DocumentKind::CreditNote, creditNotes(EntryField::Code, r)));
    BatchResult result = WriteDocumentBatch(docs, options, dayBook, outcomes);
    // A day file that could not be saved has said so itself.
    if (!result.stopped)
        for (const QString& why : result.problems)
            steps.problem(why);
    return result;
}
