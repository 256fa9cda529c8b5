#include "invoices/InvoiceBatch.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Settings.h"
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
