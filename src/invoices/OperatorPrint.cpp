#include "invoices/OperatorPrint.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Money.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "invoices/InvoiceBatch.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/RecordFile.h"
#include "platform/AtomicBatch.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/RecordFields.h"

#include <QWidget>

namespace {

// PrepareOperatorDocument up to the composition: the checks, the customer
// asked about, the rows collected (into *rows) and the customer's buffers
// kept for the print.
bool collectOperatorDocument(const TextTable& dayBook, const TextTable& entries, int row,
                             DocumentKind kind, QString* problem, const DocumentRowIndex* index,
                             DocumentOutcomes* outcomes, PreparedOperatorDocument* doc,
                             TextTable* rows) {
    const bool invoice = kind == DocumentKind::Invoice;
    doc->kind = kind;
    doc->code = entries(EntryField::Code, row).trimmed();
    doc->number = entries(EntryField::Number, row).trimmed();
    doc->dayRows.clear();
    const QString& code = doc->code;
    if (invoice ? doc->number.isEmpty() : doc->number.size() < 3) {
        if (problem)
            *problem = MissingDocumentNumberText(kind, code, entries(EntryField::Name, row));
        return false;
    }
    // The buffers take the customer only once the question about his
    // details is answered OK: Cancel leaves them as they were. A customer
    // not found leaves no earlier one's values.
    CurrentRecords customer = Current();
    if (!LookUpDocumentCustomer(Data().Customers, code, &customer)) {
        Current() = customer;
        if (problem) *problem = QStringLiteral("Cliente non trovato in anagrafica: ") + code;
        if (outcomes) outcomes->notProduced(kind, code);
        return false;
    }
    if (!ConfirmCustomerDetails(code, customer)) return false;
    Current() = customer;
    QString why;
    if (!CollectDocumentRows(dayBook, code, kind, ConfiguredVatRates(), rows, &doc->dayRows, &why,
                             index)) {
        if (problem) *problem = why;
        if (outcomes) outcomes->notProduced(kind, code);
        return false;
    }
    // Printing needs the customer of this document current.
    doc->customer = Current();
    return true;
}

// The collected rows merged and totalled, with the transport block and
// costs of this print: a function of its arguments alone, so that
// documents can be composed side by side.
void composeOperatorDocument(PreparedOperatorDocument* doc, TextTable& rows,
                             const QString& reference, const TransportBlock& transport,
                             const DocumentCompositionValues& values) {
    const bool invoice = doc->kind == DocumentKind::Invoice;
    GroupDocumentRows(rows, values.extended);
    doc->data =
        BuildOperatorDocumentTotals(rows, values.dateText, doc->number, reference, values.rates);
    // The costs are those of the delivery the invoice covers; a credit note
    // gives back goods, not transport, and names no carrier.
    doc->transport = transport;
    if (!invoice) {
        doc->transport.Costs = 0;
        doc->transport.Carrier = {};
    }
    doc->costs = DocumentTransportCosts(doc->data.Document, doc->transport.Costs,
                                        doc->transport.VatRate, !invoice, values.rates);
    doc->data.Document.Party = DocumentPartyOf(doc->customer);
    // The operator page names no place and prints none of the invoice
    // window's footers or built-in letterhead: they are not its content.
    DocumentPaperValues& paper = doc->data.Document.Paper = values.paper;
    paper.City.clear();
    paper.FixedLetterhead = {};
    paper.CreditNoteApprovalMark = true;
    paper.FooterA = paper.FooterB = paper.GenericFooter = paper.CompleteFooter = {};
}

} // namespace

bool PrepareOperatorDocument(const TextTable& dayBook, const TextTable& entries, int row,
                             DocumentKind kind, const TransportBlock& transport, QString* problem,
                             const DocumentRowIndex* index, DocumentOutcomes* outcomes,
                             PreparedOperatorDocument* doc) {
    TextTable rows;
    if (!collectOperatorDocument(dayBook, entries, row, kind, problem, index, outcomes, doc, &rows))
        return false;
    composeOperatorDocument(doc, rows, entries(EntryField::Reference, row), transport,
                            CurrentCompositionValues());
    return true;
}

DocumentComposition OperatorDocumentComposition(const PreparedOperatorDocument& doc) {
    const TransportBlock& t = doc.transport;
    const auto cents = FingerprintAmount;
    const auto quantity = FingerprintQuantity;
    const QChar tab = QLatin1Char('\t');
    const QList<std::pair<DocumentPart, QString>> perPrint = {
        {DocumentPart::Extras,
         QStringList{t.Reason.trimmed(), t.Appearance.trimmed(), t.Means.trimmed()}.join(tab)},
        {DocumentPart::Carrier,
         QStringList{t.Carrier[0].trimmed(), t.Carrier[1].trimmed(), t.Carrier[2].trimmed()}.join(
             tab)},
        {DocumentPart::Extras,
         QStringList{cents(doc.costs.Costs), quantity(t.VatRate), cents(doc.costs.CostsVat),
                     cents(doc.costs.DocumentTotal)}
             .join(tab)},
        {DocumentPart::Extras,
         QStringList{quantity(doc.data.TotalPackages), quantity(doc.data.TotalWeight)}.join(tab)}};
    return ComposedDocumentParts(doc.kind, doc.data.Document, QStringLiteral("OPE"), perPrint,
                                 doc.data.PackagesText);
}

QByteArray OperatorDocumentFingerprint(const PreparedOperatorDocument& doc) {
    return OperatorDocumentComposition(doc).fingerprint();
}

bool PrintPreparedOperatorDocument(const PreparedOperatorDocument& doc, const OperatorPrintJob& job,
                                   QString* problem, OperatorDocument* printed,
                                   DocumentOutcomes* outcomes) {
    const bool invoice = doc.kind == DocumentKind::Invoice;
    Current() = doc.customer;
    bool ok = true;
    plat::AtomicBatch::Step(QStringLiteral("stampa ") + doc.number);
    PrintDocumentWithTransport(doc.data, doc.transport, doc.costs, !invoice, job.Window, &ok);
    // The document is on paper once its first copy is: a later copy the
    // printer does not take is told, and the document stays issued.
    for (int copy = 2; copy <= job.Copies && ok; ++copy) {
        bool copied = true;
        PrintDocumentWithTransport(doc.data, doc.transport, doc.costs, !invoice, job.Window,
                                   &copied);
        if (copied) continue;
        if (problem) {
            const QString text =
                LaterCopyNotPrintedText(copy, PrintedDocumentText(doc.kind, doc.number, doc.code,
                                                                  doc.data.Document.Party.Name));
            *problem = problem->isEmpty() ? text : *problem + QStringLiteral("\r\n") + text;
        }
        break;
    }
    if (outcomes) {
        if (ok)
            outcomes->produced(doc.kind, doc.code);
        else
            outcomes->notProduced(doc.kind, doc.code);
    }
    if (!ok) {
        // The document keeps its number: printing it again gives the same.
        if (problem) *problem = QStringLiteral("Stampa non riuscita: ") + doc.code;
        return false;
    }
    NoteIssuedDocument(doc.kind, doc.code, doc.number);
    if (printed) *printed = {doc.kind, doc.code, doc.number, PrintedCents(doc.costs.DocumentTotal)};
    return true;
}

QStringList WriteCreditNoteRecords(const QList<PreparedOperatorDocument>& docs,
                                   const OperatorPrintJob& job) {
    if (!job.WriteRecords) return {};
    QList<QuorRecordWrite> records;
    const CurrentRecords before = Current();
    for (const PreparedOperatorDocument& d : docs) {
        if (d.kind == DocumentKind::Invoice) continue;
        // The record names the document's own customer.
        Current() = d.customer;
        records.append({DocumentCodeOf(d.kind), d.data, CurrentRecordContext(d.number)});
    }
    Current() = before;
    // The credit notes are printed whatever became of their records.
    return WriteQuorRecordFiles(records, StartVals().QuorReportFolder);
}

namespace {

// The documents as they are issued, each fingerprinted from its own
// composition.
QList<IssuingDocument> issuing(const QList<PreparedOperatorDocument>& docs) {
    return IssuingDocuments(docs, &OperatorDocumentComposition);
}

// The accounting record of each credit note among `docs` that the job
// writes, by its path (none when the job writes no records).
QList<std::pair<const PreparedOperatorDocument*, QString>>
creditNoteRecords(const QList<PreparedOperatorDocument>& docs, const OperatorPrintJob& job) {
    QList<std::pair<const PreparedOperatorDocument*, QString>> records;
    if (!job.WriteRecords) return records;
    const QString folder = StartVals().QuorReportFolder;
    for (const PreparedOperatorDocument& d : docs)
        if (d.kind != DocumentKind::Invoice)
            records.append({&d, QuorRecordFilePath(folder, CurrentRecordContext(d.number))});
    return records;
}

// What a print changes before its paper, as it stood: the register's
// entries under the documents' numbers and the credit notes' accounting
// records. A document the printer then does not take gets both back, so
// that neither the register nor the accounting says it was issued.
class OperatorPrintBefore {
public:
    // Taken before the numbers are issued and the records written.
    OperatorPrintBefore(const QList<PreparedOperatorDocument>& docs, const OperatorPrintJob& job) {
        for (const PreparedOperatorDocument& d : docs)
            register_.add(d.kind, d.code, d.number);
        register_.take();
        const auto records = creditNoteRecords(docs, job);
        if (records.isEmpty()) return;
        // The records' folder is listed once: a record it does not hold was
        // not there before.
        QStringList paths;
        for (const auto& r : records)
            paths << r.second;
        const QStringList listed = FolderNames(StartVals().QuorReportFolder).MayExist(paths);
        const QSet<QString> mayExist(listed.cbegin(), listed.cend());
        for (const auto& [doc, path] : records) {
            Record r{doc->kind, doc->code, doc->number, path, std::nullopt, true};
            // A record that cannot be read now (the agent agreed to replace
            // it) is left as this print writes it.
            if (mayExist.contains(path) && plat::FileExists(path)) {
                QByteArray bytes;
                r.known = plat::CanReadFile(path) && plat::ReadFileBytes(path, &bytes);
                r.bytes = bytes;
            }
            records_.append(r);
        }
    }
    // The documents of `unmade` taken back: the register's entries, and
    // each credit note's record as it was (none, or its earlier print's).
    // A record that was there goes back in one group with the register's
    // take-back and the day; one that was not is removed once that group is
    // on the disk. When the group fails, the register keeps the document
    // issued and its record stays with it, both named. One problem for each
    // document that stays recorded and each record that could not be put
    // back.
    QStringList putBack(const DocumentOutcomes& unmade) const {
        bool queued = false;
        for (const Record& r : records_)
            if (r.known && r.bytes && unmade.failed(r.kind, r.code)) {
                AddToNextDaySave(r.path, *r.bytes);
                queued = true;
            }
        QStringList problems;
        const bool takenBack = register_.withdrawUnmade(unmade, &problems, queued);
        for (const Record& r : records_) {
            if (!r.known || !unmade.failed(r.kind, r.code)) continue;
            QString why = QStringLiteral("resta come per la nota emessa: il registro dei "
                                         "documenti non si è potuto salvare");
            if (takenBack && (r.bytes || plat::RemoveFile(r.path, &why))) continue;
            problems << QStringLiteral("Il file per la contabilità della ") +
                            PrintedDocumentText(r.kind, r.number, r.code) +
                            QStringLiteral(", non stampata, non è stato ripristinato: ") + r.path +
                            QStringLiteral("\r\n") + why;
        }
        return problems;
    }

private:
    struct Record {
        DocumentKind kind;
        QString code, number, path;
        std::optional<QByteArray> bytes; // none: there was no record
        bool known;                      // what was there is known
    };
    RegisterBeforePrint register_;
    QList<Record> records_;
};

// What a print tells of the documents it printed that the record on the
// disk does not hold (its group, with the report and the bank file, was not
// written): on paper, and not in those files. Nothing when it holds them.
QStringList notRecordedTexts(const QList<OperatorDocument>& printed) {
    QList<OperatorDocument> recorded;
    if (const QString path = OperatorRecordPath(); !path.isEmpty())
        ReadOperatorRecord(path, &recorded);
    QList<OperatorDocument> missing;
    for (const OperatorDocument& d : printed)
        if (!recorded.contains(d)) missing << d;
    if (missing.isEmpty()) return {};
    constexpr int kNamed = 15;
    QStringList named;
    for (const OperatorDocument& d : missing.mid(0, kNamed))
        named << PrintedDocumentText(d.Kind, d.Number, d.Code);
    if (missing.size() > kNamed)
        named << QStringLiteral("... e altri ") + QString::number(missing.size() - kNamed);
    return {(missing.size() == 1 ? QStringLiteral("Stampato, ma non scritto nel registro dei "
                                                  "documenti, nel report e nel file per la "
                                                  "banca del ")
                                 : QStringLiteral("Stampati, ma non scritti nel registro dei "
                                                  "documenti, nel report e nel file per la "
                                                  "banca del ")) +
            Day().DayDateText + QStringLiteral(": ") + named.join(QStringLiteral(", "))};
}

const QString kDayNotSaved =
    QStringLiteral("Il file del giorno non è stato salvato: nessun documento è stato stampato.");
const QString kNothingPrinted = QStringLiteral("Nessun documento è stato stampato.");

// The files a print writes over that exist and cannot be read, asked about
// with its other questions, before its numbers are issued: the credit
// notes' accounting records (when the job writes them) and `dayFiles`. The
// writes after the paper then ask nothing. No stops the print before
// anything has changed: false, with *problem saying so. The answers hold
// while `answers` lives.
bool mayReplaceOutputs(plat::ReplaceAnswers& answers, const QList<PreparedOperatorDocument>& docs,
                       const OperatorPrintJob& job, const QStringList& dayFiles, QString* problem) {
    QStringList paths;
    if (const auto records = creditNoteRecords(docs, job); !records.isEmpty()) {
        // The records' folder is listed once: a record it does not hold
        // cannot be there to ask about.
        for (const auto& r : records)
            paths << r.second;
        paths = FolderNames(StartVals().QuorReportFolder).MayExist(paths);
    }
    paths += dayFiles;
    QString refused;
    if (answers.Ask(paths, &refused)) return true;
    if (problem) *problem = refused + QStringLiteral("\r\n") + kNothingPrinted;
    return false;
}

// PrintOperatorDocument, with the day's record files (`dayFiles`) that the
// caller writes after it asked about too.
bool printOperatorDocument(TextTable& dayBook, const TextTable& entries, int row, DocumentKind kind,
                           const OperatorPrintJob& job, QString* problem,
                           const DocumentRowIndex* index, OperatorDocument* printed,
                           DocumentOutcomes* outcomes, plat::ReplaceAnswers& answers,
                           const QStringList& dayFiles) {
    PreparedOperatorDocument doc;
    if (!PrepareOperatorDocument(dayBook, entries, row, kind, job.Transport, problem, index,
                                 outcomes, &doc))
        return false;
    if (!mayReplaceOutputs(answers, {doc}, job, dayFiles, problem)) {
        if (outcomes) outcomes->notProduced(kind, doc.code);
        return false;
    }
    const OperatorPrintBefore before({doc}, job);
    plat::AtomicBatch::Step(QStringLiteral("numeri"));
    bool cancelled = false;
    if (!IssueDocumentNumbers(dayBook, issuing({doc}), true, &cancelled)) {
        if (problem) *problem = cancelled ? kNothingPrinted : kDayNotSaved;
        if (outcomes) outcomes->notProduced(kind, doc.code);
        return false;
    }
    if (job.issued) job.issued();
    if (const QStringList notWritten = WriteCreditNoteRecords({doc}, job);
        !notWritten.isEmpty() && problem)
        *problem = notWritten.join(QStringLiteral("\r\n"));
    // A printer that fails is told once, in the document's own text: the
    // printer, why, and the document not printed, which the register does
    // not record as issued.
    plat::PrintRun run;
    if (PrintPreparedOperatorDocument(doc, job, problem, printed, outcomes)) return true;
    DocumentOutcomes unmade;
    unmade.notProduced(kind, doc.code);
    const QStringList notPutBack = before.putBack(unmade);
    run.NotPrinted(PrintedDocumentText(kind, doc.number, doc.code, doc.data.Document.Party.Name));
    if (const QString failure = run.FailureText(); !failure.isEmpty() && problem)
        *problem = failure;
    if (!notPutBack.isEmpty() && problem) {
        QStringList told{*problem};
        told.removeAll(QString());
        *problem = (told + notPutBack).join(QStringLiteral("\r\n"));
    }
    return false;
}

// PrintAllOperatorDocuments, with the day's record files (`dayFiles`) that
// the caller writes after it asked about too.
QList<OperatorDocument> printAllOperatorDocuments(TextTable& dayBook, const TextTable& invoices,
                                                  const TextTable& creditNotes,
                                                  const OperatorPrintJob& job,
                                                  QStringList* problems, DocumentOutcomes* outcomes,
                                                  bool* stopped, plat::ReplaceAnswers& answers,
                                                  const QStringList& dayFiles);

} // namespace

bool PrintOperatorDocument(TextTable& dayBook, const TextTable& entries, int row, DocumentKind kind,
                           const OperatorPrintJob& job, QString* problem,
                           const DocumentRowIndex* index, OperatorDocument* printed,
                           DocumentOutcomes* outcomes) {
    plat::ReplaceAnswers answers;
    return printOperatorDocument(dayBook, entries, row, kind, job, problem, index, printed,
                                 outcomes, answers, {});
}

QStringList PrintOneOperatorDocument(TextTable& dayBook, const TextTable& entries,
                                     const QString& code, DocumentKind kind,
                                     const OperatorPrintJob& job, DocumentOutcomes* outcomes) {
    const int row = EntryOfCustomer(entries, code);
    if (row <= 0) return {DocumentNotListedText(kind, code)};
    QString problem;
    OperatorDocument printed;
    QStringList problems;
    // The record, the report and the bank file are written after the paper:
    // those that cannot be read are asked about before anything changes.
    plat::ReplaceAnswers answers;
    const bool done =
        printOperatorDocument(dayBook, entries, row, kind, job, &problem, nullptr, &printed,
                              outcomes, answers, OperatorDayFilePaths(true));
    if (!problem.isEmpty()) problems << problem;
    // A print that stopped at an answer (a customer's missing details
    // answered No) says so too: the window's "Pronto" alone would read as
    // done.
    if (!done && problem.isEmpty())
        problems << QStringLiteral("Nessun documento è stato stampato: ") +
                        EntryDocumentText(entries, row, kind) + QStringLiteral(".");
    // The document printed goes into the record at once, and the report and
    // the bank file are made again from it, as after a batch: the three go
    // to disk as one group.
    if (done && !RecordPrintedOperatorDocument(printed, &problems))
        problems += notRecordedTexts({printed});
    return problems;
}

QList<OperatorDocument> PrintAllOperatorDocuments(TextTable& dayBook, const TextTable& invoices,
                                                  const TextTable& creditNotes,
                                                  const OperatorPrintJob& job,
                                                  QStringList* problems, DocumentOutcomes* outcomes,
                                                  bool* stopped) {
    plat::ReplaceAnswers answers;
    return printAllOperatorDocuments(dayBook, invoices, creditNotes, job, problems, outcomes,
                                     stopped, answers, {});
}

namespace {

QList<OperatorDocument> printAllOperatorDocuments(TextTable& dayBook, const TextTable& invoices,
                                                  const TextTable& creditNotes,
                                                  const OperatorPrintJob& job,
                                                  QStringList* problems, DocumentOutcomes* outcomes,
                                                  bool* stopped, plat::ReplaceAnswers& answers,
                                                  const QStringList& dayFiles) {
    const DocumentRowIndex index = IndexDocumentRows(dayBook);
    const CustomerCodeIndex customers(Data().Customers);
    // The entries are checked, and their customers asked about, in list
    // order; the documents are then composed one by one.
    struct Collected {
        PreparedOperatorDocument doc;
        TextTable rows;
        QString reference;
    };
    QList<Collected> collected;
    for (auto [entries, kind] : {std::pair{&creditNotes, DocumentKind::CreditNote},
                                 std::pair{&invoices, DocumentKind::Invoice}}) {
        for (int r = 1; r <= EntryCount(*entries); ++r) {
            QString problem;
            Collected c;
            if (collectOperatorDocument(dayBook, *entries, r, kind, &problem, &index, outcomes,
                                        &c.doc, &c.rows)) {
                c.reference = (*entries)(EntryField::Reference, r);
                collected.append(std::move(c));
            }
            if (!problem.isEmpty() && problems) *problems << problem;
        }
    }
    const DocumentCompositionValues values = CurrentCompositionValues();
    QList<PreparedOperatorDocument> docs;
    docs.reserve(collected.size());
    // Each document's rows copied from the day book go as soon as it is
    // composed.
    for (Collected& c : collected) {
        composeOperatorDocument(&c.doc, c.rows, c.reference, job.Transport, values);
        c.rows = TextTable();
        docs.append(std::move(c.doc));
    }
    collected.clear();
    QList<OperatorDocument> printed;
    if (stopped) *stopped = false;
    auto stop = [&](const QString& why) {
        if (problems) *problems << why;
        if (outcomes)
            for (const PreparedOperatorDocument& d : docs)
                outcomes->notProduced(d.kind, d.code);
        if (stopped) *stopped = true;
        return printed;
    };
    if (QString refused; !mayReplaceOutputs(answers, docs, job, dayFiles, &refused))
        return stop(refused);
    const OperatorPrintBefore before(docs, job);
    // Every number is on disk before the first sheet is printed.
    plat::AtomicBatch::Step(QStringLiteral("numeri"));
    bool cancelled = false;
    if (!IssueDocumentNumbers(dayBook, issuing(docs), true, &cancelled))
        return stop(cancelled ? kNothingPrinted : kDayNotSaved);
    if (job.issued) job.issued();
    if (problems) *problems += WriteCreditNoteRecords(docs, job);
    // A printer that fails is told once for the run, with what it did and
    // did not print. A document it did not take is not recorded as issued.
    plat::PrintRun run;
    DocumentOutcomes unmade;
    for (PreparedOperatorDocument& d : docs) {
        OperatorDocument doc;
        const QString name =
            PrintedDocumentText(d.kind, d.number, d.code, d.data.Document.Party.Name);
        QString laterCopy;
        if (PrintPreparedOperatorDocument(d, job, &laterCopy, &doc, outcomes)) {
            run.Printed(name);
            printed.append(doc);
            if (!laterCopy.isEmpty() && problems) *problems << laterCopy;
        } else {
            run.NotPrinted(name);
            unmade.notProduced(d.kind, d.code);
        }
    }
    const QStringList notPutBack = before.putBack(unmade);
    if (const QString failure = run.FailureText(); !failure.isEmpty() && problems)
        *problems << failure;
    if (problems) *problems += notPutBack;
    return printed;
}

} // namespace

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
    bool stopped = false;
    // The record, the report and the bank file are written after the paper:
    // those that cannot be read are asked about before anything changes.
    plat::ReplaceAnswers answers;
    const QList<OperatorDocument> printed =
        printAllOperatorDocuments(dayBook, invoices, *toPrint, job, &problems, outcomes, &stopped,
                                  answers, OperatorDayFilePaths(false));
    // Without the day file on disk nothing was printed: the record, the
    // report and the bank file stay as they are.
    if (stopped) return problems;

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
    if (!WriteOperatorDayFiles(day, &problems)) problems += notRecordedTexts(printed);
    return problems;
}
