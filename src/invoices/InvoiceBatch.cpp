#include "invoices/InvoiceBatch.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "invoices/PageProgress.h"
#include "platform/AtomicBatch.h"
#include "store/DayBook.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString documentProblem(const BatchDocument& doc, const QString& why) {
    return QStringLiteral("Errore durante la scrittura del documento del cliente ") + doc.code +
           QStringLiteral(":") + CRLF + why;
}

NumberCounter counterFor(DocumentKind kind) {
    return kind == DocumentKind::Invoice ? NumberCounter::Invoice : NumberCounter::CreditNote;
}

} // namespace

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
    struct Queued {
        const BatchDocument* doc;
        QString name;
        QList<int> files;
    };
    QList<Queued> queued;
    QList<const BatchDocument*> printed;
    plat::AtomicBatch batch;
    for (const BatchDocument& doc : docs) {
        if (doc.printed) {
            printed << &doc;
            continue;
        }
        QString why;
        const QString name = DocumentPageFileName(doc.code, doc.kind, doc.data, &why);
        Queued q{&doc, name, {}};
        if (name.isEmpty() ||
            !QueueDocumentPages(batch, name, doc.kind, doc.data, doc.context, &q.files, &why)) {
            result.problems << documentProblem(doc, why);
            outcomes.notProduced(doc.kind, doc.code);
            continue;
        }
        queued << q;
    }

    // Every document's new pages go in place together, before anything old goes.
    batch.commit();

    // Only documents whose pages exist (or that were printed) mark their rows
    // and raise the stored numbers; the day file is saved once for all.
    QSet<QString> keep, remade;
    bool marked = false;
    auto issued = [&](const BatchDocument& doc) {
        MarkDocumentRows(dayBook, doc.dayRows, doc.number);
        if (const auto value = DocumentNumberValue(doc.number))
            RecordIssuedNumber(counterFor(doc.kind), *value);
        outcomes.produced(doc.kind, doc.code);
        // A single graphic print leaves the customer's page files alone: they
        // stay the archive copy. A whole run stands for every document.
        if (!doc.printed || options.wholeRun)
            remade.insert(CustomerDocumentKey(doc.kind, doc.code));
        ++(doc.kind == DocumentKind::Invoice ? result.invoices : result.creditNotes);
        marked = true;
    };
    for (const Queued& q : queued) {
        QStringList errors;
        for (int f : q.files)
            if (!batch.ok(f)) errors << batch.error(f);
        if (!errors.isEmpty()) {
            result.problems << documentProblem(*q.doc, errors.join(CRLF));
            outcomes.notProduced(q.doc->kind, q.doc->code);
            continue;
        }
        for (int f : q.files)
            keep.insert(FileNameOfPath(batch.path(f)));
        result.written << q.name;
        if (q.doc->kind == DocumentKind::Invoice) result.writtenInvoices << q.name;
        issued(*q.doc);
    }
    QList<ListedDocument> printedInvoices, printedCreditNotes;
    for (const BatchDocument* doc : printed) {
        issued(*doc);
        const PageFileName n = ParsePageFileName(
            FileNameOfPath(DocumentPageFileName(doc->code, doc->kind, doc->data)));
        if (n.valid)
            (doc->kind == DocumentKind::Invoice ? printedInvoices : printedCreditNotes)
                .append({n.Code, n.Number, n.Day, n.Agent, n.Amount, QString()});
    }
    plat::AtomicBatch::Step(QStringLiteral("giorno"));
    if (marked) {
        Data().DayBookChanged = true;
        if (options.saveDay && !SaveDayBook())
            result.problems << QStringLiteral("Il file del giorno non è stato salvato: i numeri "
                                              "dei documenti emessi sono solo in memoria.");
    }

    // Pages that no longer stand for a document go only now, once the new
    // ones and the day file are on disk.
    plat::AtomicBatch::Step(QStringLiteral("pulizia"));
    const QStringList left =
        RemoveStaleDocumentPages(options.folder, keep, remade, options.listed, options.wholeRun);
    for (const QString& name : left)
        result.problems << QStringLiteral("Pagina di un documento precedente non rimossa: ") + name;

    // The report is made last, from what is on disk and what was printed.
    if (options.writeReport) {
        plat::AtomicBatch::Step(QStringLiteral("report"));
        QString why;
        if (!WriteWholeIssuedDocumentsReport(options.folder, &why, printedInvoices,
                                             printedCreditNotes))
            result.problems << QStringLiteral("Il report dei documenti emessi non è stato "
                                              "scritto:") +
                                   CRLF + why;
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
    const auto& print = kind == DocumentKind::Invoice ? steps.printInvoice : steps.printCreditNote;
    if (print) {
        if (!print(doc)) {
            // A failed print marks nothing: the rows keep what they had.
            steps.problem(QStringLiteral("Stampa non riuscita del documento del cliente ") +
                          doc.code);
            outcomes.notProduced(kind, doc.code);
            return std::nullopt;
        }
        doc.printed = true;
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
    BatchOptions options;
    options.folder = folder;
    options.wholeRun = true;
    options.writeReport = true;
    for (int r = 1; r <= EntryCount(invoices); ++r)
        options.listed.insert(
            CustomerDocumentKey(DocumentKind::Invoice, invoices(EntryField::Code, r)));
    for (int r = 1; r <= EntryCount(creditNotes); ++r)
        options.listed.insert(
            CustomerDocumentKey(DocumentKind::CreditNote, creditNotes(EntryField::Code, r)));
    BatchResult result = WriteDocumentBatch(docs, options, dayBook, outcomes);
    for (const QString& why : result.problems)
        steps.problem(why);
    return result;
}
