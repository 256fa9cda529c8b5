#include "invoices/OperatorPrint.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/RecordFile.h"
#include "store/RecordFields.h"

bool PrintOperatorDocument(TextTable& dayBook, const TextTable& entries, int row, DocumentKind kind,
                           const OperatorPrintJob& job, QString* problem,
                           const DocumentRowIndex* index, OperatorPrintData* printed,
                           DocumentOutcomes* outcomes) {
    const bool invoice = kind == DocumentKind::Invoice;
    const QString code = entries(EntryField::Code, row).trimmed();
    const QString number = entries(EntryField::Number, row).trimmed();
    const QString reference = entries(EntryField::Reference, row);
    if (invoice ? number.isEmpty() : number.size() < 3) {
        if (problem)
            *problem = (invoice ? QStringLiteral("Mancano numeri di fattura...del cliente ")
                                : QStringLiteral("Manca il numero di nota di accredito a ")) +
                       code;
        return false;
    }
    if (!FindDocumentCustomer(Data().Customers, code)) {
        if (problem) *problem = QStringLiteral("Cliente non trovato in anagrafica: ") + code;
        if (outcomes) outcomes->notProduced(kind, code);
        return false;
    }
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
    bool ok = true;
    for (int copy = 1; copy <= job.Copies && ok; ++copy)
        PrintDocumentWithTransport(data, job.Transport, !invoice, job.Window, &ok);
    if (printed) *printed = data;
    if (!ok && problem) *problem = QStringLiteral("Stampa non riuscita: ") + code;
    // Only a document that went through the printer takes its number; the
    // caller saves the day file.
    if (ok) RecordIssuedDocument(dayBook, dayRows, kind, number, false);
    if (outcomes) {
        if (ok)
            outcomes->produced(kind, code);
        else
            outcomes->notProduced(kind, code);
    }
    return ok;
}

int PrintAllOperatorDocuments(TextTable& dayBook, const TextTable& invoices,
                              const TextTable& creditNotes, const OperatorPrintJob& job,
                              QStringList* problems, DocumentOutcomes* outcomes) {
    const DocumentRowIndex index = IndexDocumentRows(dayBook);
    int printed = 0;
    for (auto [entries, kind] : {std::pair{&creditNotes, DocumentKind::CreditNote},
                                 std::pair{&invoices, DocumentKind::Invoice}}) {
        for (int r = 1; r <= EntryCount(*entries); ++r) {
            QString problem;
            if (PrintOperatorDocument(dayBook, *entries, r, kind, job, &problem, &index, nullptr,
                                      outcomes))
                ++printed;
            if (!problem.isEmpty() && problems) *problems << problem;
        }
    }
    return printed;
}
