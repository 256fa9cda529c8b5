#include "invoices/InvoiceBatch.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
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

    // 1. The new pages in place, each document's together.
    batch.commit();

    // 2. The rows of what exists take their numbers; the day file is saved.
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

    // 3. What no longer stands for a document goes.
    plat::AtomicBatch::Step(QStringLiteral("pulizia"));
    const QStringList left =
        RemoveStaleDocumentPages(options.folder, keep, remade, options.listed, options.wholeRun);
    for (const QString& name : left)
        result.problems << QStringLiteral("Pagina di un documento precedente non rimossa: ") + name;

    // 4. The report.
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
