#include "invoices/OperatorPrint.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/RecordFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/RecordFields.h"

#include <QWidget>

bool PrintOperatorDocument(TextTable& dayBook, const TextTable& entries, int row, DocumentKind kind,
                           const OperatorPrintJob& job, QString* problem,
                           const DocumentRowIndex* index, OperatorDocument* printed,
                           DocumentOutcomes* outcomes) {
    const bool invoice = kind == DocumentKind::Invoice;
    const QString code = entries(EntryField::Code, row).trimmed();
    const QString number = entries(EntryField::Number, row).trimmed();
    const QString reference = entries(EntryField::Reference, row);
    if (invoice ? number.isEmpty() : number.size() < 3) {
        if (problem)
            *problem = (invoice ? QStringLiteral("Mancano numeri di fattura...del cliente ")
                                : QStringLiteral("Manca il numero di nota di accredito a ")) +
                       code + (invoice ? QString() : QStringLiteral("..."));
        return false;
    }
    if (!FindDocumentCustomer(Data().Customers, code)) {
        if (problem) *problem = QStringLiteral("Cliente non trovato in anagrafica: ") + code;
        if (outcomes) outcomes->notProduced(kind, code);
        return false;
    }
    if (!ConfirmCustomerDetails(code)) return false;
    const VatRates rates = ConfiguredVatRates();
    TextTable rows;
    QList<int> dayRows;
    QString why;
    if (!CollectDocumentRows(dayBook, code, kind, rates, &rows, &dayRows, &why, index)) {
        if (problem) *problem = why;
        if (outcomes) outcomes->notProduced(kind, code);
        return false;
    }
    GroupDocumentRows(rows, Settings().ExtendedInvoices != 0);
    OperatorPrintData data =
        BuildOperatorDocumentTotals(rows, Day().DayDateText, number, reference, rates);
    if (!invoice && job.WriteRecords) {
        QString error;
        if (!WriteQuorRecordFile(QStringLiteral("NAC"), data, CurrentRecordContext(number),
                                 StartVals().QuorReportFolder, &error)) {
            if (problem) *problem = error;
            // The credit note is still printed: the record is written apart.
        }
    }
    // The costs are those of the delivery the invoice covers; a credit note
    // gives back goods, not transport.
    TransportBlock transport = job.Transport;
    if (!invoice) transport.Costs = 0;
    bool ok = true;
    TransportCosts totals;
    for (int copy = 1; copy <= job.Copies && ok; ++copy)
        totals = PrintDocumentWithTransport(data, transport, !invoice, job.Window, &ok);
    // Only a document that went through the printer takes its number; the
    // caller saves the day file.
    if (ok) RecordIssuedDocument(dayBook, dayRows, kind, number, false);
    if (outcomes) {
        if (ok)
            outcomes->produced(kind, code);
        else
            outcomes->notProduced(kind, code);
    }
    if (!ok) {
        if (problem) *problem = QStringLiteral("Stampa non riuscita: ") + code;
        return false;
    }
    if (printed) *printed = {kind, code, number, PrintedCents(totals.DocumentTotal)};
    return true;
}

QList<OperatorDocument> PrintAllOperatorDocuments(TextTable& dayBook, const TextTable& invoices,
                                                  const TextTable& creditNotes,
                                                  const OperatorPrintJob& job,
                                                  QStringList* problems,
                                                  DocumentOutcomes* outcomes) {
    const DocumentRowIndex index = IndexDocumentRows(dayBook);
    QList<OperatorDocument> printed;
    for (auto [entries, kind] : {std::pair{&creditNotes, DocumentKind::CreditNote},
                                 std::pair{&invoices, DocumentKind::Invoice}}) {
        for (int r = 1; r <= EntryCount(*entries); ++r) {
            QString problem;
            OperatorDocument doc;
            if (PrintOperatorDocument(dayBook, *entries, r, kind, job, &problem, &index, &doc,
                                      outcomes))
                printed.append(doc);
            if (!problem.isEmpty() && problems) *problems << problem;
        }
    }
    return printed;
}

QStringList RunOperatorBatch(TextTable& dayBook, const TextTable& invoices,
                             const TextTable& creditNotes, const OperatorPrintJob& job,
                             DocumentOutcomes* outcomes,
                             const std::function<void(const QString&)>& warn) {
    auto caption = [&](const QString& text) {
        if (job.Window) job.Window->setWindowTitle(text);
    };
    QStringList problems;
    const TextTable noEntries = EmptyEntries();
    const TextTable* toPrint = &creditNotes;
    if (FirstBadCreditNoteNumber(creditNotes) > 0) {
        warn(BadCreditNoteNumbersText());
        problems << QStringLiteral("Le note di accredito non sono state stampate.");
        toPrint = &noEntries;
    }
    const QList<OperatorDocument> printed =
        PrintAllOperatorDocuments(dayBook, invoices, *toPrint, job, &problems, outcomes);
    if (!printed.isEmpty() && !SaveDayBook())
        problems << QStringLiteral("Il file del giorno non è stato salvato.");

    caption(QStringLiteral("Selezione documenti...."));
    QList<OperatorDocument> earlier;
    QStringList unreadable;
    QString error;
    const QString recordPath = OperatorRecordPath(&error);
    if (!recordPath.isEmpty() && !ReadOperatorRecord(recordPath, &earlier, &unreadable, &error))
        problems << error;
    for (const QString& line : unreadable)
        problems << QStringLiteral("Riga non leggibile del registro documenti, tralasciata: ") +
                        line;
    const QList<OperatorDocument> day =
        OperatorRecordAfterBatch(earlier, printed, invoices, creditNotes);
    // Report and bank file go to disk together with the record.
    caption(QStringLiteral("Prepara i report..."));
    WriteOperatorDayFiles(day, &problems);
    return problems;
}
