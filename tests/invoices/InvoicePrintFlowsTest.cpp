// The print flows of both invoice windows driven without the windows: the
// document chosen by its customer, composed once, checked against the
// register with what its paper shows, recorded, then printed or written.

#include "invoices/InvoicePrintFlows.h"
#include "core/LastNumbers.h"
#include "InvoiceFixture.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/OperatorPrint.h"
#include "invoices/OperatorRecord.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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
         "Bar Marino, fattura 41 (00123)"},
        {"other costs, OK", DocumentKind::Invoice, 15, "Vettore Rossi", plat::vbOK,
         "Bar Marino, fattura 41 (00123)"},
        {"another carrier, Cancel", DocumentKind::Invoice, 10, "Vettore Bianchi", plat::vbCancel,
         "Bar Marino, fattura 41 (00123)"},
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
