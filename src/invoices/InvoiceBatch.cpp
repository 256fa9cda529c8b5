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
        issuing.append({doc.kind, doc.code, doc.number, doc.dayRows});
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
    QList<Queued> queued;
    QList<const BatchDocument*> toPrint;
    FailureSummary pageFailures(QStringLiteral("Documenti non scritti")),
        printFailures(QStringLiteral("Documenti non stampati"));
    plat::AtomicBatch batch;
    for (const BatchDocument& doc : docs) {
        if (options.printerFor(doc.kind)) {
            toPrint << &doc;
            continue;
        }
        QString why;
        const QString name = DocumentPageFileName(doc.code, doc.kind, doc.data, &why);
        Queued q{&doc, name, {}};
        if (name.isEmpty() ||
            !QueueDocumentPages(batch, name, doc.kind, doc.data, doc.context, &q.files, &why)) {
            pageFailures.add(documentProblem(doc, why));
            outcomes.notProduced(doc.kind, doc.code);
            continue;
        }
        queued << q;
    }

    // Every document's new pages go in place together, before anything old goes.
    batch.commit();

    QSet<QString> keep, remade;
    auto issued = [&](const BatchDocument& doc) {
        outcomes.produced(doc.kind, doc.code);
        NoteIssuedDocument(doc.kind, doc.code, doc.number);
        ++(doc.kind == DocumentKind::Invoice ? result.invoices : result.creditNotes);
    };
    for (const Queued& q : queued) {
        QStringList errors;
        for (int f : q.files)
            if (!batch.ok(f)) errors << batch.error(f);
        if (!errors.isEmpty()) {
            // The document keeps its number: printing it again gives the same.
            pageFailures.add(documentProblem(*q.doc, errors.join(CRLF)));
            outcomes.notProduced(q.doc->kind, q.doc->code);
            continue;
        }
        for (int f : q.files)
            keep.insert(FileNameOfPath(batch.path(f)));
        result.written << q.name;
        if (q.doc->kind == DocumentKind::Invoice) result.writtenInvoices << q.name;
        issued(*q.doc);
        remade.insert(CustomerDocumentKey(q.doc->kind, q.doc->code));
    }
    QHash<QString, ListedDocument>& printedNow = printedThisRun();
    QStringList printedLatest; // first-page names of the documents printed now
    if (options.wholeRun)
        for (auto it = printedNow.begin(); it != printedNow.end();)
            it = options.listed.contains(it.key()) ? std::next(it) : printedNow.erase(it);
    for (const Queued& q : queued)
        if (!outcomes.failed(q.doc->kind, q.doc->code))
            printedNow.remove(CustomerDocumentKey(q.doc->kind, q.doc->code));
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
            // latest, with the report; pages of this very print (same number
            // and amount) stay as its archive copy.
            printedLatest << name;
        } else {
            remade.insert(CustomerDocumentKey(doc->kind, doc->code));
        }
    }
    result.problems << pageFailures.texts() << printFailures.texts();

    // Pages that no longer stand for a document go only now: the day file
    // that stops naming them is on disk, and so are the new pages.
    if (options.saveDay) {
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

    // The report is made last, from what is on disk and what was printed,
    // with the notes of the documents printed now in a graphic layout.
    if (options.writeReport) {
        plat::AtomicBatch::Step(QStringLiteral("report"));
        QString why;
        QList<ListedDocument> printedInvoices, printedCreditNotes;
        QStringList keys = printedNow.keys();
        keys.sort();
        for (const QString& key : keys)
            (key.startsWith(QStringLiteral("FAT")) ? printedInvoices : printedCreditNotes)
                .append(printedNow.value(key));
        if (!WriteWholeIssuedDocumentsReport(options.folder, &why, printedInvoices,
                                             printedCreditNotes, printedLatest))
            result.problems << QStringLiteral("Il report dei documenti emessi non è stato "
                                              "scritto:") +
                                   CRLF + why;
    } else if (!printedLatest.isEmpty()) {
        plat::AtomicBatch notes;
        const int group = notes.newGroup();
        for (const QString& name : printedLatest)
            QueueLatestPrintNote(notes, name, group);
        if (!notes.commit())
            result.problems << QStringLiteral("Pagine di documenti precedenti non sostituite:") +
                                   CRLF + GroupFailureTexts(notes).join(CRLF);
    }
    if (options.saveDay && !printedLatest.isEmpty()) {
        FailureSummary notRemoved(QStringLiteral("Pagine di documenti precedenti non rimosse"));
        for (const QString& name : RemoveSupersededPages(options.folder))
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
