// The print flows of both invoice windows driven without the windows: the
// document chosen by its customer, composed once, checked against the
// register with what its paper shows, recorded, then printed or written.

#include "invoices/InvoicePrintFlows.h"
#include "core/LastNumbers.h"
#include "core/Startup.h"
#include "InvoiceFixture.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/OperatorPrint.h"
#include "invoices/OperatorRecord.h"
#include "invoices/RecordFile.h"
#include "invoices/TransactionFile.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using plat::DialogScript;

const QString kRegisterQuestion =
    QStringLiteral("Questi numeri sono già su documenti stampati con un contenuto diverso:");

class PrintFlows : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();
    QStringList told;
    ProblemTeller tell = [this](const QString& why) { told << why; };

    // The program started on a day on disk with nothing issued: Bar Marino
    // (00123) has an invoice and a credit note, Zeta Pesca (00300) an
    // invoice; numbered 00041, 00042 and NA008 in the lists.
    void freshDay() {
        fx.restart();
        rec = &plat::UseRecordingPrinter();
        DialogScript::clear();
        told.clear();
        QDir(fx.app.file("2024_fat")).removeRecursively();
        Data().DayBookTable = DayBookOf({
            {"0001", "Bar Marino", "00123", "Spigola", "37.2", "1", "12", "10", "2", "L2", "D1"},
            {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1", "-12", "10", "1", "L2"},
            {"0003", "Zeta Pesca", "00300", "Orata", "37.2", "2", "10", "10", "1", "L1", "D3"},
        });
        DayBookRowCount() = 3;
        ASSERT_TRUE(SaveDayBook());
        Numbers() = LastNumbers{0, 0, 7, 40};
        ASSERT_TRUE(SaveLastNumbers());
        QFile::remove(IssuedDocumentsFilePath());
        ForgetIssuedDocumentsRegister();
        invoices = BuildDocumentEntries(Data().DayBookTable, DocumentKind::Invoice);
        creditNotes = BuildDocumentEntries(Data().DayBookTable, DocumentKind::CreditNote);
        SortEntries(invoices, EntryField::Code);
        NumberInvoices(invoices, 41);
        NumberCreditNotes(creditNotes, 8);
    }
    const TextTable& entriesOf(DocumentKind kind) const {
        return kind == DocumentKind::Invoice ? invoices : creditNotes;
    }
    // freshDay, the credit notes' accounting records going to a folder of
    // none.
    void freshDayWithRecords() {
        freshDay();
        StartVals().QuorReportFolder = fx.app.file("_ReportQuor");
        QDir(StartVals().QuorReportFolder).removeRecursively();
    }
    // The operator window's print of Bar Marino's (00123) document of
    // `kind`: alone, or in a whole run. The problems it gave.
    QStringList operatorPrint(DocumentKind kind, bool wholeRun, const OperatorPrintJob& job) {
        return wholeRun ? RunOperatorBatch(Data().DayBookTable, invoices, creditNotes, job,
                                           &outcomes, [](const QString&) {})
                        : PrintOneOperatorDocument(Data().DayBookTable, entriesOf(kind), "00123",
                                                   kind, job, &outcomes);
    }
    // The register's fingerprint of the document printed under the number.
    static std::optional<QByteArray> registered(DocumentKind kind, qint32 number) {
        const IssuedKind k =
            kind == DocumentKind::Invoice ? IssuedKind::Invoice : IssuedKind::CreditNote;
        for (const IssuedDocument& d : IssuedDocumentsOfDay(Day().DayKey))
            if (d.kind == k && d.number == number) return d.fingerprint;
        return std::nullopt;
    }
    QByteArray read(const QString& relative) const {
        return plat::FileExists(fx.app.file(relative)) ? fx.app.read(relative) : "(none)";
    }

    TextTable invoices = EmptyEntries(), creditNotes = EmptyEntries();
    DocumentOutcomes outcomes;
};

// A document of Bar Marino (00123) the operator window prints: printed
// once before or not, alone or in a whole run.
struct OperatorCase {
    const char* what;
    DocumentKind kind;
    bool printedBefore;
    bool wholeRun;
};

// Its number as listed, its value, and the accounting record of the credit
// note NA008.
QString ListedNumberOf(const TextTable& entries) {
    return entries(EntryField::Number, EntryOfCustomer(entries, "00123"));
}
qint32 ListedValueOf(DocumentKind kind) {
    return kind == DocumentKind::Invoice ? 41 : 8;
}
const QString kCreditNoteRecord = QStringLiteral("_ReportQuor/20240115_NA008_Quor.txt");

InvoicePrintOptions pageFiles() {
    return {};
}

InvoicePrintOptions graphic() {
    InvoicePrintOptions o;
    o.invoiceLayout = GraphicLayout::CustomLayout1;
    o.creditNoteLayout = GraphicLayout::CreditNoteWithHeader;
    return o;
}

// One composition, two layouts: a document written to page files and then
// printed in a graphic layout (or the other way round) is the same document
// to the register: the second print asks nothing and the register keeps
// one fingerprint for it, the one of its composition.
TEST_F(PrintFlows, GraphicAndPageFilePrintsOfOneDocumentRegisterOneFingerprint) {
    struct Case {
        const char* what;
        DocumentKind kind;
        qint32 number;
        InvoicePrintOptions first, second;
    };
    const Case cases[] = {
        {"invoice: pages, then graphic", DocumentKind::Invoice, 41, pageFiles(), graphic()},
        {"invoice: graphic, then pages", DocumentKind::Invoice, 41, graphic(), pageFiles()},
        {"credit note: pages, then graphic", DocumentKind::CreditNote, 8, pageFiles(), graphic()},
        {"credit note: graphic, then pages", DocumentKind::CreditNote, 8, graphic(), pageFiles()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDay();
        ASSERT_TRUE(PrintInvoiceDocument(Data().DayBookTable, entriesOf(c.kind), "00123", c.kind,
                                         c.first, outcomes, tell));
        const std::optional<QByteArray> first = registered(c.kind, c.number);
        ASSERT_TRUE(first.has_value());
        // The fingerprint is the composition's, whatever printed it.
        BatchDocument doc;
        QString problem;
        ASSERT_TRUE(AssembleDocument(Data().DayBookTable, entriesOf(c.kind),
                                     EntryOfCustomer(entriesOf(c.kind), "00123"), c.kind, nullptr,
                                     &doc, &problem));
        EXPECT_EQ(*first, BatchDocumentFingerprint(doc));

        const int shown = DialogScript::log().size();
        const qsizetype paper = rec->documents().size();
        ASSERT_TRUE(PrintInvoiceDocument(Data().DayBookTable, entriesOf(c.kind), "00123", c.kind,
                                         c.second, outcomes, tell));
        EXPECT_EQ(DialogScript::log().size(), shown); // nothing asked
        EXPECT_EQ(registered(c.kind, c.number), first);
        // The graphic print went to paper; the pages went to the folder.
        if (c.second.invoiceLayout) {
            EXPECT_EQ(rec->documents().size(), paper + 1);
        } else {
            EXPECT_FALSE(plat::ListFolder(fx.folder(), "*.txt").isEmpty());
        }
        EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    }
}

// The operator window's transport costs are on the invoice's paper: an
// invoice printed again with other costs (or another carrier) under its
// number asks first, naming it; Cancel prints nothing and leaves the record
// and the register as they were. A credit note carries no costs: other
// costs leave it the same document.
TEST_F(PrintFlows, AnOperatorReprintWithOtherTransportCostsAsks) {
    struct Case {
        const char* what;
        DocumentKind kind;
        double costs;
        const char* carrier;
        int answer; // 0: no question expected
        const char* named;
    };
    const Case cases[] = {
        {"the same costs", DocumentKind::Invoice, 10, "Vettore Rossi", 0, ""},
        {"other costs, Cancel", DocumentKind::Invoice, 15, "Vettore Rossi", plat::vbCancel,
         "Bar Marino, fattura 41 (00123): stampata il 15/01/2024; cambiano: colli, trasporto e "
         "spese\r"},
        {"other costs, OK", DocumentKind::Invoice, 15, "Vettore Rossi", plat::vbOK,
         "Bar Marino, fattura 41 (00123): stampata il 15/01/2024; cambiano: colli, trasporto e "
         "spese\r"},
        {"another carrier, Cancel", DocumentKind::Invoice, 10, "Vettore Bianchi", plat::vbCancel,
         "Bar Marino, fattura 41 (00123): stampata il 15/01/2024; cambiano: vettore\r"},
        {"a credit note, other costs", DocumentKind::CreditNote, 15, "Vettore Bianchi", 0, ""},
    };
    auto jobWith = [](double costs, const QString& carrier) {
        OperatorPrintJob j;
        j.Transport.Reason = "Vendita";
        j.Transport.Means = "Vettore";
        j.Transport.Costs = costs;
        j.Transport.VatRate = 22;
        j.Transport.Carrier[0] = carrier;
        j.WriteRecords = false;
        return j;
    };
    const QString record = "2024_fat/20240115/Operatore/20240115_00077_Documenti.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDay();
        const TextTable& entries = entriesOf(c.kind);
        QStringList problems = PrintOneOperatorDocument(
            Data().DayBookTable, entries, "00123", c.kind, jobWith(10, "Vettore Rossi"), &outcomes);
        ASSERT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        ASSERT_EQ(rec->documents().size(), 1);
        const QByteArray recordBefore = read(record);
        const QByteArray registerBefore = read("2024/_Documenti_emessi.txt");
        const QByteArray dayBefore = read("2024/20240115.txt");

        if (c.answer) DialogScript::answer(c.answer);
        problems = PrintOneOperatorDocument(Data().DayBookTable, entries, "00123", c.kind,
                                            jobWith(c.costs, c.carrier), &outcomes);
        const QStringList asked = DialogScript::messages().filter(kRegisterQuestion);
        EXPECT_EQ(asked.size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_TRUE(asked.value(0).contains(c.named)) << asked.value(0).toStdString();
        }
        if (c.answer == plat::vbCancel) {
            EXPECT_EQ(rec->documents().size(), 1);
            EXPECT_EQ(read(record), recordBefore);
            EXPECT_EQ(read("2024/_Documenti_emessi.txt"), registerBefore);
            EXPECT_EQ(read("2024/20240115.txt"), dayBefore);
            EXPECT_EQ(problems, QStringList{"Nessun documento è stato stampato."});
        } else {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            EXPECT_EQ(rec->documents().size(), 2);
        }
        // The record keeps the total the paper shows: 13,20 of goods, the
        // costs and their VAT on invoices only.
        QList<OperatorDocument> recorded;
        ASSERT_TRUE(ReadOperatorRecord(fx.app.file(record), &recorded));
        ASSERT_EQ(recorded.size(), 1);
        const bool newCosts = c.kind == DocumentKind::Invoice && c.answer == plat::vbOK;
        EXPECT_EQ(recorded[0].Cents, c.kind == DocumentKind::CreditNote ? -1320
                                     : newCosts                         ? 1320 + 1830
                                                                        : 1320 + 1220);
        EXPECT_EQ(DialogScript::pending(), 0);
    }
}

// The same invoice from the operator window after the invoice window: the
// operator window's paper adds packages, transport and costs, and the
// question says so, and that lines, prices and totals are the same; from
// the invoice window again after the operator window, the reverse.
TEST_F(PrintFlows, AnotherWindowsPaperIsToldAsThatWindowsOwn) {
    freshDay();
    OperatorPrintJob job;
    job.Transport.Reason = "Vendita";
    job.Transport.Carrier[0] = "Vettore Rossi";
    job.Transport.VatRate = 22;
    job.WriteRecords = false;
    ASSERT_TRUE(PrintInvoiceDocument(Data().DayBookTable, invoices, "00123", DocumentKind::Invoice,
                                     graphic(), outcomes, tell));
    ASSERT_TRUE(DialogScript::messages().filter(kRegisterQuestion).isEmpty());
    const struct {
        const char* what;
        std::function<void()> print;
        const char* said;
    } steps[] = {
        {"operator window after the invoice window",
         [&] {
             PrintOneOperatorDocument(Data().DayBookTable, invoices, "00123", DocumentKind::Invoice,
                                      job, &outcomes);
         },
         "Bar Marino, fattura 41 (00123): stampata il 15/01/2024 dalla finestra \"Stampa "
         "Fatture\", ora dalla finestra \"Stampa Fatture\" (Fatture con Vettore), che stampa "
         "anche colli, trasporto, vettore e spese di trasporto; righe, prezzi e totali sono gli "
         "stessi\r"},
        {"invoice window after the operator window",
         [&] {
             PrintInvoiceDocument(Data().DayBookTable, invoices, "00123", DocumentKind::Invoice,
                                  graphic(), outcomes, tell);
         },
         "Bar Marino, fattura 41 (00123): stampata il 15/01/2024 dalla finestra \"Stampa "
         "Fatture\" (Fatture con Vettore), ora dalla finestra \"Stampa Fatture\", che non "
         "stampa colli, trasporto, vettore e spese di trasporto; righe, prezzi e totali sono gli "
         "stessi\r"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        step.print();
        const QStringList asked = DialogScript::messages().filter(kRegisterQuestion);
        ASSERT_EQ(asked.size(), 1) << DialogScript::messages().join('\n').toStdString();
        EXPECT_TRUE(asked[0].contains(step.said)) << asked[0].toStdString();
        // Lines, prices and totals are the same, and the question says so;
        // the place, footers and letterhead only one window's page prints
        // are that window's layout, which the agent did not change.
        EXPECT_FALSE(asked[0].contains("righe diverse")) << asked[0].toStdString();
        EXPECT_FALSE(asked[0].contains("cambiano")) << asked[0].toStdString();
    }
}

// Every file of the program folder by its path, with its bytes.
QMap<QString, QByteArray> FolderBytes(const QString& root) {
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        out.insert(QDir(root).relativeFilePath(path),
                   f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)"));
    }
    return out;
}

// An output the print writes after its paper (the report, a credit note's
// accounting record, the operator's bank file) that exists and cannot be
// read is asked about before anything is saved: No prints nothing and
// leaves every file of the program folder byte for byte; Yes prints and
// replaces it, asking nothing more.
TEST_F(PrintFlows, AnUnreadableOutputIsAskedAboutBeforeAnythingChanges) {
    const QString report = "2024_fat/Report/20240115_00077_RepFat.txt";
    auto operatorJob = [] {
        OperatorPrintJob j;
        j.Transport.VatRate = 22;
        return j;
    };
    struct Flow {
        const char* what;
        std::function<QString()> unreadable; // the output planted, from the program folder
        std::function<QStringList()> print;  // the problems told
    };
    auto relative = [this](const QString& path) {
        return QDir(fx.app.path()).relativeFilePath(path);
    };
    const Flow flows[] = {
        {"invoice window, one invoice on paper", [&] { return report; },
         [&] {
             PrintInvoiceDocument(Data().DayBookTable, invoices, "00123", DocumentKind::Invoice,
                                  graphic(), outcomes, tell);
             return told;
         }},
        {"invoice window, one credit note in pages", [&] { return report; },
         [&] {
             PrintInvoiceDocument(Data().DayBookTable, creditNotes, "00123",
                                  DocumentKind::CreditNote, pageFiles(), outcomes, tell);
             return told;
         }},
        {"invoice window, every document", [&] { return report; },
         [&] {
             const BatchResult done = PrintInvoiceLists(Data().DayBookTable, invoices, creditNotes,
                                                        pageFiles(), outcomes, tell);
             return told + (done.stopped ? done.problems : QStringList());
         }},
        {"operator window, one credit note's record",
         [&] {
             const QString number =
                 creditNotes(EntryField::Number, EntryOfCustomer(creditNotes, "00123"));
             return relative(
                 QuorRecordFilePath(StartVals().QuorReportFolder, CurrentRecordContext(number)));
         },
         [&] {
             return PrintOneOperatorDocument(Data().DayBookTable, creditNotes, "00123",
                                             DocumentKind::CreditNote, operatorJob(), &outcomes);
         }},
        {"operator window, one invoice and the report", [&] { return report; },
         [&] {
             return PrintOneOperatorDocument(Data().DayBookTable, invoices, "00300",
                                             DocumentKind::Invoice, operatorJob(), &outcomes);
         }},
        {"operator window, every document and the bank file",
         [&] {
             return relative(
                 TransactionFilePath(Paths().BankFolder, Firm().AgentCode, Day().DayKey));
         },
         [&] {
             return RunOperatorBatch(Data().DayBookTable, invoices, creditNotes, operatorJob(),
                                     &outcomes, [](const QString&) {});
         }},
    };
    const QByteArray earlier = "earlier output\r\n";
    for (const Flow& f : flows) {
        for (const int answer : {plat::vbNo, plat::vbYes}) {
            SCOPED_TRACE(std::string(f.what) + (answer == plat::vbYes ? ", Yes" : ", No"));
            freshDay();
            StartVals().QuorReportFolder = fx.app.file("_ReportQuor");
            const QString planted = f.unreadable();
            ASSERT_FALSE(planted.isEmpty());
            fx.app.write(planted, earlier);
            plat::ReadFault fault(QFileInfo(planted).fileName());
            const QMap<QString, QByteArray> before = FolderBytes(fx.app.path());
            DialogScript::answer(answer);
            const QStringList problems = f.print();
            EXPECT_EQ(DialogScript::pending(), 0);
            ASSERT_EQ(DialogScript::log().size(), 1)
                << DialogScript::messages().join('|').toStdString();
            EXPECT_TRUE(DialogScript::messages()[0].contains("non si può leggere"))
                << DialogScript::messages()[0].toStdString();
            if (answer == plat::vbNo) {
                EXPECT_TRUE(rec->documents().isEmpty());
                EXPECT_EQ(FolderBytes(fx.app.path()), before);
                EXPECT_FALSE(problems.filter("non è stato sostituito").isEmpty())
                    << problems.join('|').toStdString();
            } else {
                EXPECT_TRUE(!rec->documents().isEmpty() ||
                            !plat::ListFolder(fx.folder(), "*.txt").isEmpty());
                EXPECT_NE(fx.app.read(planted), earlier);
                EXPECT_TRUE(problems.isEmpty()) << problems.join('|').toStdString();
            }
        }
    }
}

// The question about a customer's missing details comes before the
// customer buffers take him: No leaves them on the customer they held,
// nothing printed; Yes prints with him current.
TEST_F(PrintFlows, ACustomerWithMissingDetailsIsAskedAboutBeforeTheBuffersTakeHim) {
    OperatorPrintJob job;
    job.Transport.VatRate = 22;
    job.WriteRecords = false;
    QStringList operatorProblems;
    const struct {
        const char* what;
        std::function<void()> print;
    } flows[] = {
        {"invoice window",
         [&] {
             PrintInvoiceDocument(Data().DayBookTable, invoices, "00300", DocumentKind::Invoice,
                                  graphic(), outcomes, tell);
         }},
        {"operator window",
         [&] {
             operatorProblems = PrintOneOperatorDocument(Data().DayBookTable, invoices, "00300",
                                                         DocumentKind::Invoice, job, &outcomes);
         }},
    };
    for (const auto& f : flows) {
        for (const int answer : {plat::vbNo, plat::vbYes}) {
            SCOPED_TRACE(std::string(f.what) + (answer == plat::vbYes ? ", Yes" : ", No"));
            freshDay();
            Data().Customers(CustomerField::VatNumber, 3).clear(); // Zeta Pesca's
            ASSERT_TRUE(FindDocumentCustomer(Data().Customers, "00205"));
            DialogScript::answer(answer);
            f.print();
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(
                DialogScript::messages()[0].startsWith("Al cliente Zeta Pesca (00300) mancano:"))
                << DialogScript::messages()[0].toStdString();
            const CurrentRecords& now = Current();
            if (answer == plat::vbNo) {
                EXPECT_TRUE(rec->documents().isEmpty());
                // The operator window says that nothing was printed, and
                // which document: its "Pronto" alone would read as done.
                if (std::string(f.what) == "operator window") {
                    EXPECT_EQ(operatorProblems,
                              QStringList{"Nessun documento è stato stampato: la fattura 00042 del "
                                          "15/01/2024 di Zeta Pesca (00300)."});
                }
                EXPECT_EQ(now.CustCode, "00205");
                EXPECT_EQ(now.CustName, "Trattoria Lido");
                EXPECT_EQ(now.CustVatNumber, "01234567890");
            } else {
                EXPECT_EQ(rec->documents().size(), 1);
                EXPECT_EQ(now.CustCode, "00300");
                EXPECT_EQ(now.CustVatNumber, "");
            }
        }
    }
}

// A print of the operator window that the printer refuses leaves the
// register as it was: a number never printed stays free, and a document
// printed before stays registered as that print showed it, although this
// print changed it (other transport costs on the invoice, another price on
// the credit note; the register's question answered OK). A credit note's
// accounting record, written before the paper, is put back as it was too:
// none, or the earlier print's. The document is named. Printed again, it is
// registered and recorded as now composed. Both kinds, a whole run and the
// document printed alone.
TEST_F(PrintFlows, AnOperatorPrintThePrinterRefusesLeavesTheRegisterAsItWas) {
    auto jobWith = [](double costs) {
        OperatorPrintJob j;
        j.Transport.Costs = costs;
        j.Transport.VatRate = 22;
        return j;
    };
    const OperatorCase cases[] = {
        {"an invoice alone, first print", DocumentKind::Invoice, false, false},
        {"an invoice alone, printed before", DocumentKind::Invoice, true, false},
        {"an invoice in a run, first print", DocumentKind::Invoice, false, true},
        {"an invoice in a run, printed before", DocumentKind::Invoice, true, true},
        {"a credit note alone, first print", DocumentKind::CreditNote, false, false},
        {"a credit note alone, printed before", DocumentKind::CreditNote, true, false},
        {"a credit note in a run, first print", DocumentKind::CreditNote, false, true},
        {"a credit note in a run, printed before", DocumentKind::CreditNote, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDayWithRecords();
        const QString number = ListedNumberOf(entriesOf(c.kind));
        const qint32 value = ListedValueOf(c.kind);
        const QString& creditNoteRecord = kCreditNoteRecord;
        auto print = [&](const OperatorPrintJob& job) {
            return operatorPrint(c.kind, c.wholeRun, job);
        };
        OperatorPrintJob job = jobWith(10);
        if (c.printedBefore) {
            const QStringList problems = print(job);
            ASSERT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            if (c.kind == DocumentKind::Invoice)
                job = jobWith(15);
            else
                Data().DayBookTable(DayField::Price, 2) = "-13";
            DialogScript::answer(plat::vbOK); // the register's question
        }
        const std::optional<QByteArray> before = registered(c.kind, value);
        ASSERT_EQ(before.has_value(), c.printedBefore);
        const QByteArray registerBefore = read("2024/_Documenti_emessi.txt");
        const QByteArray recordBefore = read(creditNoteRecord);
        plat::AtomicBatch::SetStepHook([&](const QString& step) {
            if (step.startsWith("stampa ")) rec->setRefuseDocuments(step == "stampa " + number);
        });
        const QStringList problems = print(job);
        plat::AtomicBatch::SetStepHook({});
        rec->setRefuseDocuments(false);
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_EQ(registered(c.kind, value), before);
        if (c.kind == DocumentKind::CreditNote) {
            EXPECT_EQ(read(creditNoteRecord), recordBefore);
        }
        // Alone, the print leaves the register byte for byte (in a run the
        // other invoice takes the new costs).
        if (c.printedBefore && !c.wholeRun) {
            EXPECT_EQ(read("2024/_Documenti_emessi.txt"), registerBefore);
        }
        EXPECT_TRUE(problems.join('\n').contains(" " + number + " del cliente Bar Marino (00123)"))
            << problems.join('\n').toStdString();

        DialogScript::clear();
        if (c.printedBefore) DialogScript::answer(plat::vbOK); // the register's question
        EXPECT_TRUE(print(job).isEmpty());
        EXPECT_EQ(DialogScript::pending(), 0);
        const std::optional<QByteArray> now = registered(c.kind, value);
        ASSERT_TRUE(now.has_value());
        EXPECT_NE(now, before);
        // The credit note's record is this print's (another price).
        if (c.kind == DocumentKind::CreditNote) {
            EXPECT_NE(read(creditNoteRecord), recordBefore);
            EXPECT_NE(read(creditNoteRecord), "(none)");
        }
    }
}

// The operator window's take-back of a document the printer refused, with
// the disk full from the refusal on: the register's take-back cannot be
// saved, so the document stays recorded as issued (on the disk and in
// memory, where no later save takes it back alone), and a credit note's
// accounting record stays with it, as this print wrote it: the register
// and the record never disagree, and the document is named as recorded.
// The same where only the register refuses writes: a take-back that wrote
// the record alone, before the register's group, would leave the record
// the earlier print's under a document still registered as this one.
// Once the disk has room, printing again prints it under its number.
TEST_F(PrintFlows, AnOperatorTakeBackTheDiskRefusesLeavesRegisterAndRecordTogether) {
    const OperatorCase cases[] = {
        {"a credit note alone, first print", DocumentKind::CreditNote, false, false},
        {"a credit note in a run, first print", DocumentKind::CreditNote, false, true},
        {"a credit note alone, printed before", DocumentKind::CreditNote, true, false},
        {"an invoice alone, first print", DocumentKind::Invoice, false, false},
    };
    for (const auto& c : cases)
        for (const bool registerOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.what) +
                         (registerOnly ? ", only the register refusing" : ""));
            freshDayWithRecords();
            const QString number = ListedNumberOf(entriesOf(c.kind));
            const qint32 value = ListedValueOf(c.kind);
            const QString& record = kCreditNoteRecord;
            OperatorPrintJob job;
            job.Transport.VatRate = 22;
            auto print = [&] { return operatorPrint(c.kind, c.wholeRun, job); };
            if (c.printedBefore) {
                ASSERT_TRUE(print().isEmpty());
                Data().DayBookTable(DayField::Price, 2) = "-13";
                DialogScript::answer(plat::vbOK); // the register's question
            }
            std::optional<plat::WriteFault> diskFull;
            plat::AtomicBatch::SetStepHook([&](const QString& step) {
                if (step != "stampa " + number) return;
                rec->setRefuseDocuments(true);
                diskFull.emplace(plat::WriteStage::Write,
                                 registerOnly ? QStringLiteral("_Documenti_emessi.txt")
                                              : QString());
            });
            for (int i = 0; i < 4; ++i)
                DialogScript::answer(plat::vbOK); // the failed saves
            const QStringList problems = print();
            plat::AtomicBatch::SetStepHook({});
            rec->setRefuseDocuments(false);
            diskFull.reset();
            const std::optional<QByteArray> inMemory = registered(c.kind, value);
            ForgetIssuedDocumentsRegister();
            const std::optional<QByteArray> onDisk = registered(c.kind, value);
            EXPECT_TRUE(onDisk.has_value());
            EXPECT_EQ(inMemory, onDisk);
            if (c.kind == DocumentKind::CreditNote) {
                EXPECT_NE(read(record), "(none)");
            }
            const QString said = problems.join('\n');
            EXPECT_TRUE(said.contains("La " + PrintedDocumentText(c.kind, number, "00123") +
                                      ", non stampata, resta registrata come emessa"))
                << said.toStdString();

            DialogScript::clear();
            EXPECT_TRUE(print().isEmpty());
            EXPECT_EQ(DialogScript::pending(), 0);
            EXPECT_TRUE(registered(c.kind, value).has_value());
            if (c.kind == DocumentKind::CreditNote) {
                EXPECT_NE(read(record), "(none)");
            }
        }
}

// A document whose first copy printed is on paper: a later copy the printer
// does not take is named, and the document stays issued, in each way one
// document is printed in copies.
TEST_F(PrintFlows, ALaterCopyThePrinterRefusesLeavesTheDocumentIssued) {
    const struct {
        const char* what;
        std::optional<InvoicePrintOptions> invoiceWindow; // none: the operator window
    } cases[] = {
        {"the operator window", std::nullopt},
        {"a graphic layout", graphic()},
        {"its pages printed", pageFiles()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDay();
        DocumentOutcomes done;
        const QString number = invoices(EntryField::Number, EntryOfCustomer(invoices, "00123"));
        rec->setRefuseAfterEnded(1);
        QStringList problems;
        if (c.invoiceWindow) {
            InvoicePrintOptions o = *c.invoiceWindow;
            o.copies = 2;
            o.printPages = !o.invoiceLayout;
            EXPECT_TRUE(PrintInvoiceDocument(Data().DayBookTable, invoices, "00123",
                                             DocumentKind::Invoice, o, done, tell));
            problems = told;
        } else {
            OperatorPrintJob job;
            job.Copies = 2;
            problems = PrintOneOperatorDocument(Data().DayBookTable, invoices, "00123",
                                                DocumentKind::Invoice, job, &done);
        }
        rec->setRefuseAfterEnded(-1);
        EXPECT_FALSE(done.failed(DocumentKind::Invoice, "00123"));
        EXPECT_TRUE(registered(DocumentKind::Invoice, 41).has_value());
        const std::string said = problems.join('\n').toStdString();
        EXPECT_NE(said.find("Copia 2 non stampata: "), std::string::npos) << said;
        EXPECT_NE(said.find(number.toStdString()), std::string::npos) << said;
    }
}

// A window keeps what the agent chose by its customer: a customer the list
// no longer has is told, and nothing is printed, written or recorded.
TEST_F(PrintFlows, ACustomerNoLongerListedPrintsNothing) {
    freshDay();
    const QByteArray dayBefore = read("2024/20240115.txt");
    EXPECT_FALSE(PrintInvoiceDocument(Data().DayBookTable, invoices, "00205", DocumentKind::Invoice,
                                      graphic(), outcomes, tell));
    EXPECT_EQ(told, QStringList{DocumentNotListedText(DocumentKind::Invoice, "00205")});
    OperatorPrintJob job;
    job.Transport.VatRate = 22;
    EXPECT_EQ(PrintOneOperatorDocument(Data().DayBookTable, creditNotes, "00300",
                                       DocumentKind::CreditNote, job, &outcomes),
              QStringList{DocumentNotListedText(DocumentKind::CreditNote, "00300")});
    EXPECT_TRUE(told.first().contains("00205"));
    EXPECT_TRUE(rec->documents().isEmpty());
    EXPECT_EQ(read("2024/20240115.txt"), dayBefore);
    EXPECT_EQ(read("2024/_Documenti_emessi.txt"), "(none)");
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

} // namespace
