// The operator invoice window's own products: the bank transaction file,
// the credit notes' accounting records, the totals with transport costs,
// the page with the transport block and the batch print; and the window,
// offscreen with scripted boxes.

#include "core/Form.h"
#include "core/LastNumbers.h"
#include "core/Numbers.h"
#include "InvoiceFixture.h"
#include "invoices/OperatorPrint.h"
#include "invoices/OperatorRecord.h"
#include "invoices/PageFiles.h"
#include "invoices/RecordFile.h"
#include "invoices/TransactionFile.h"
#include "invoices/ZFattureQUBEX.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

using plat::DialogScript;

BankDocument bankDoc(DocumentKind kind, const char* code, const char* number, BankCents cents) {
    return {kind, QString::fromLatin1(code), QString::fromLatin1(number), cents};
}

QStringList readBack(const QString& path) {
    QStringList lines;
    EXPECT_TRUE(plat::ReadLines(path, &lines));
    return lines;
}

// A credit note of one line of the day (Bar Marino's sea bass, given back),
// totalled with the settings' rates as the operator window totals it.
OperatorPrintData OneLineCreditNote(const QString& number) {
    TextTable rows =
        DayBookOf({{"0001", "Bar Marino", "00123", "Spigola", "37.2", "10", "-2", "10"}});
    return BuildOperatorDocumentTotals(rows, "15/01/2024", number, "", ConfiguredVatRates());
}

// The signed amount a detail record carries (positions 13-27).
qint64 recordAmount(const QString& record) {
    return record.mid(12, 15).toLongLong();
}

constexpr auto FAT = DocumentKind::Invoice;
constexpr auto NAC = DocumentKind::CreditNote;

} // namespace

TEST(TransactionFile, RecordsFieldByField) {
    const QString header = TransactionHeaderRecord("29042026", "00077");
    EXPECT_EQ(header.size(), 300);
    EXPECT_EQ(header.left(30), "0029042026QALBEN    0000000077");
    EXPECT_EQ(header.mid(30).trimmed(), "");

    struct Case {
        BankDocument doc;
        const char* code;
        const char* amount;
        const char* description;
    } cases[] = {
        {bankDoc(FAT, "01234", "00012", 12345), "0000001234", "000000000012345",
         "FAT n. 00012/2026 per 01234"},
        {bankDoc(NAC, "01234", "NA003", -2345), "0000001234", "-00000000002345",
         "NAC n. NA003/2026 per 01234"},
        {bankDoc(FAT, "01234", "00012", 7), "0000001234", "000000000000007",
         "FAT n. 00012/2026 per 01234"},
        // Codes the registry accepts besides five characters keep the width.
        {bankDoc(FAT, "12", "00013", 100), "0000000012", "000000000000100",
         "FAT n. 00013/2026 per 12"},
        {bankDoc(FAT, "ROSSI12345", "00014", 999999999999999), "ROSSI12345", "999999999999999",
         "FAT n. 00014/2026 per ROSSI12345"},
        {bankDoc(NAC, "BAR001", "NA 12", -99999999999999), "0000BAR001", "-99999999999999",
         "NAC n. NA 12/2026 per BAR001"},
        {bankDoc(NAC, "01234", "NA004", 0), "0000001234", "000000000000000",
         "NAC n. NA004/2026 per 01234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        QString problem;
        const QString r = TransactionDetailRecord(c.doc, "00077", "2026", &problem);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_EQ(r.size(), 300);
        EXPECT_EQ(r.left(2), c.doc.Kind == FAT ? "10" : "20");
        EXPECT_EQ(r.mid(2, 10), c.code);
        EXPECT_EQ(r.mid(12, 15), c.amount);
        EXPECT_EQ(r.mid(27, 10), "0000000077");
        // Right-aligned in its 140 characters, then 123 blanks.
        EXPECT_EQ(r.mid(37, 140), QString(140 - int(strlen(c.description)), ' ') + c.description);
        EXPECT_EQ(r.mid(177), QString(123, ' '));
    }

    EXPECT_EQ(TransactionTrailerRecord("29042026", 2, 10000).left(43),
              "9929042026000000000000000002000000000010000");
    EXPECT_EQ(TransactionTrailerRecord("29042026", 1, -500).mid(28, 15), "-00000000000500");
    EXPECT_EQ(TransactionTrailerRecord("29042026", 0, 0).size(), 300);
}

TEST(TransactionFile, AValueThatDoesNotFitIsRefusedNamingTheDocument) {
    struct Case {
        const char* what;
        BankDocument doc;
        const char* agent;
        const char* named; // in the message
    } cases[] = {
        {"code of 11", bankDoc(FAT, "ROSSI123456", "00012", 100), "00077", "ROSSI123456"},
        {"invoice of 16 digits", bankDoc(FAT, "01234", "00012", 1000000000000000), "00077",
         "00012"},
        {"credit note of 15 digits", bankDoc(NAC, "01234", "NA003", -100000000000000), "00077",
         "NA003"},
        {"agent of 11", bankDoc(FAT, "01234", "00012", 100), "00000000077", "00077"},
        {"number too long", bankDoc(FAT, "01234", QByteArray(120, '9').constData(), 100), "00077",
         "01234"},
        {"line break in number", bankDoc(FAT, "01234", "12\r\n99", 100), "00077", "01234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList records{"earlier"};
        QString problem;
        EXPECT_FALSE(TransactionRecords({bankDoc(FAT, "00001", "00001", 500), c.doc}, "20260429",
                                        c.agent, &records, &problem));
        EXPECT_TRUE(problem.contains(c.named)) << problem.toStdString();
        EXPECT_EQ(records, QStringList{"earlier"});
    }
    // Two documents that fit their fields but not the trailer's.
    QStringList records;
    QString problem;
    EXPECT_FALSE(TransactionRecords(
        {bankDoc(FAT, "00001", "00001", 999999999999999), bankDoc(FAT, "00002", "00002", 1)},
        "20260429", "00077", &records, &problem));
    EXPECT_TRUE(problem.contains("totale")) << problem.toStdString();
}

TEST(TransactionFile, EveryRecordIs300AndTheTrailerAddsTheDetails) {
    const QList<BankDocument> docs = {
        bankDoc(NAC, "BAR001", "NA001", -1815),  bankDoc(FAT, "00123", "00050", 27046),
        bankDoc(FAT, "7", "00051", 1),           bankDoc(FAT, "ROSSI12345", "00052", 999999999),
        bankDoc(NAC, "00205", "NA 12", -999999), bankDoc(FAT, "00300", "00053", 0),
    };
    QStringList records;
    QString problem;
    ASSERT_TRUE(TransactionRecords(docs, "20260429", "AG7", &records, &problem))
        << problem.toStdString();
    ASSERT_EQ(records.size(), 8);
    qint64 sum = 0;
    QStringList kinds;
    for (int i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].size(), 300) << i;
        if (i > 0 && i < 7) {
            sum += recordAmount(records[i]);
            kinds << records[i].left(2);
        }
    }
    // The invoices first, then the credit notes, each in the given order.
    EXPECT_EQ(kinds, QStringList({"10", "10", "10", "10", "20", "20"}));
    EXPECT_EQ(sum, 27046 + 1 + 999999999 - 1815 - 999999);
    EXPECT_EQ(records.last().mid(10, 18).toLongLong(), 6);
    EXPECT_EQ(records.last().mid(28, 15).toLongLong(), sum);
    EXPECT_EQ(records.first().mid(20, 10), "0000000AG7");
}

TEST(TransactionFile, ThePathIsCheckedBeforeAnyFileIsTouched) {
    struct Case {
        const char* agent;
        const char* day;
        bool made;
    } cases[] = {
        {"00077", "20240115", true},  {"AG7", "20240229", true},   {"../00077", "20240115", false},
        {"00 77", "20240115", false}, {"", "20240115", false},     {"00077", "20230229", false},
        {"00077", "2024011", false},  {"00077", "../../x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.agent) + " " + c.day);
        QString problem;
        const QString path = TransactionFilePath("/banca", c.agent, c.day, &problem);
        EXPECT_EQ(!path.isEmpty(), c.made);
        EXPECT_EQ(problem.isEmpty(), c.made);
        if (c.made) {
            EXPECT_EQ(path, QStringLiteral("/banca/Transazioni_%1_%2.txt").arg(c.agent, c.day));
        }
    }
}

TEST(RecordFile, ZeroPaddedFields) {
    struct Case {
        double value;
        int width;
        const char* text;
    } cases[] = {{10, 5, "01000"},    {-20, 12, "-000000002000"}, {0.005, 3, "001"},
                 {-0.005, 3, "-001"}, {123456.78, 5, "12345678"}, {0, 11, "00000000000"}};
    for (const Case& c : cases)
        EXPECT_EQ(ZeroPaddedField(c.value, c.width), c.text) << c.value;
}

TEST(RecordFile, CreditNoteLineAndFile) {
    InvoiceDay fx;
    Settings().VatRate1 = 10;
    Settings().VatRate2 = 22;
    Settings().VatRate3 = 4;
    TextTable rows =
        DayBookOf({{"0001", "Bar Marino", "00123", "Spigola", "37.2", "10", "-2", "10"}});
    const OperatorPrintData d =
        BuildOperatorDocumentTotals(rows, "15/01/2024", "NA003", "", ConfiguredVatRates());
    RecordContext c;
    c.AgentCode = "00077";
    c.FirmName = "Ittica Velmo Commissionaria";
    c.FirmHeader7 = "P.IVA 01928374650";
    c.DayKey = "20260429";
    c.CreditNoteNumberText = "NA003";
    c.CustCode = "00123";
    c.CustName = "Bar";
    c.CustVatNumber = "01234567890";
    c.Rates = ConfiguredVatRates();
    const QString line = BuildQuorRecord("nac", d, c);
    const QString expected =
        "00077" + QString("Ittica Velmo Commi") + "01928374650" + "260429" + "00003" + "00123" +
        "Bar" + QString(15, ' ') + "01234567890" + "B" + QString(11, ' ') +
        "01000-000000002000-00000000200" + "02200" + "000000000000" + "00000000000" + "00400" +
        "000000000000" + "00000000000" +
        QString("00000"
                "000000000000"
                "00000000000")
            .repeated(2) +
        "-000000002200" + "-000000000200" + "-000000002200" + "NAC" + QString(32, ' ');
    EXPECT_EQ(line, expected);

    const QString folder = fx.app.file("_ReportQuor");
    QString error;
    ASSERT_TRUE(WriteQuorRecordFile("NAC", d, c, folder, &error));
    EXPECT_EQ(readBack(folder + "/20260429_NA003_Quor.txt"), QStringList{expected});
    // A number that is not a plain name part never builds a path.
    c.CreditNoteNumberText = "../x";
    EXPECT_FALSE(WriteQuorRecordFile("NAC", d, c, folder, &error));
    // A firm file whose seventh line does not end with an eleven-digit tax
    // number writes no record, and the message names the file and the line.
    c.CreditNoteNumberText = "NA004";
    for (const char* line7 : {"Tel. 0541 700000 - info@itticamarchetti.example", "P.IVA",
                              "P.IVA 0192837465", "P.IVA 01928374650 "}) {
        SCOPED_TRACE(line7);
        c.FirmHeader7 = line7;
        error.clear();
        EXPECT_FALSE(WriteQuorRecordFile("NAC", d, c, folder, &error));
        EXPECT_TRUE(error.contains("La riga 7 di ")) << error.toStdString();
        EXPECT_TRUE(error.contains("_2020_RAGIONE.txt")) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + "/20260429_NA004_Quor.txt"));
    }
}

// A print's records go to the disk together, each on its own: a record
// refused before anything is made, one whose existing file cannot be read
// and may not be replaced, and one the disk fails are told in the records'
// order, and every other record is written.
TEST(RecordFile, RecordsWrittenTogetherStandEachOnItsOwn) {
    InvoiceDay fx;
    const OperatorPrintData d = OneLineCreditNote("NA001");
    RecordContext c = CurrentRecordContext("NA001");
    c.FirmHeader7 = "P.IVA 01928374650";
    c.DayKey = "20260429";
    const QString folder = fx.app.file("_ReportQuor");
    auto record = [&](const char* number) {
        RecordContext rc = c;
        rc.CreditNoteNumberText = number;
        return QuorRecordWrite{"NAC", d, rc};
    };
    auto path = [&](const char* number) {
        return folder + "/20260429_" + QString(number) + "_Quor.txt";
    };
    const QByteArray earlier = "earlier record\r\n";
    fx.app.write("_ReportQuor/20260429_NA002_Quor.txt", earlier);
    fx.app.write("_ReportQuor/20260429_NA005_Quor.txt", earlier);
    plat::ReadFault unreadable("20260429_NA002_Quor.txt");
    plat::WriteFault failing(plat::WriteStage::Write, "20260429_NA004_Quor.txt");
    DialogScript::clear();
    DialogScript::answer(plat::vbNo);
    const QStringList errors =
        WriteQuorRecordFiles({record("NA001"), record("../x"), record("NA002"), record("NA003"),
                              record("NA004"), record("NA005")},
                             folder);
    EXPECT_EQ(DialogScript::pending(), 0);
    ASSERT_EQ(errors.size(), 3) << errors.join('|').toStdString();
    EXPECT_TRUE(errors[0].startsWith("Numero di nota di accredito non valido: ../x"));
    EXPECT_TRUE(errors[1].startsWith(path("NA002"))) << errors[1].toStdString();
    EXPECT_TRUE(errors[1].contains("non è stato sostituito")) << errors[1].toStdString();
    EXPECT_TRUE(errors[2].startsWith(path("NA004"))) << errors[2].toStdString();
    EXPECT_EQ(fx.app.read("_ReportQuor/20260429_NA002_Quor.txt"), earlier);
    EXPECT_FALSE(QFileInfo::exists(path("NA004")));
    for (const char* written : {"NA001", "NA003", "NA005"}) {
        SCOPED_TRACE(written);
        RecordContext rc = c;
        rc.CreditNoteNumberText = written;
        EXPECT_EQ(readBack(path(written)), QStringList{BuildQuorRecord("NAC", d, rc)});
    }
    DialogScript::clear();
}

TEST(OperatorTotals, PackagesWeightTraceAndCosts) {
    InvoiceDay fx;
    TextTable rows = DayBookOf({
        {"0001", "Bar", "00123", "Orata", "37.2", "2,5", "8", "10", "3"},
        {"0002", "Bar", "00123", "Spigola", "37.2", "1", "5", "0", "x"},
    });
    rows(DayField::SpeciesCode, 1) = "ORA";
    rows(DayField::FaoCode, 1) = "SBG";
    const OperatorPrintData d =
        BuildOperatorDocumentTotals(rows, "15/01/2024", "00001", "D1", {10, 22, 4});
    EXPECT_DOUBLE_EQ(d.Document.Taxable1, 20);
    EXPECT_DOUBLE_EQ(d.Document.Vat1, 2);
    EXPECT_DOUBLE_EQ(d.Document.DocumentTotal, 22);
    EXPECT_DOUBLE_EQ(d.GoodsTotal, 22);
    // The rate-0 line counts in weight, not in any class; "x" packages add nothing but print.
    EXPECT_DOUBLE_EQ(d.TotalWeight, 3.5);
    EXPECT_DOUBLE_EQ(d.TotalPackages, 3);
    EXPECT_EQ(d.PackagesText, QStringList({"3", "x"}));
    // The species code is a value of the line of its own, composed as the
    // invoice window composes it; the page prints it before the trace.
    EXPECT_EQ(d.Document.Lines[0].SpeciesCode, "ORA");
    EXPECT_TRUE(d.Document.Lines[0].TraceText.startsWith("SBG, "))
        << d.Document.Lines[0].TraceText.toStdString();

    struct Case {
        const char* cost;
        const char* vat;
        bool ok;
        double costs, rate;
    } cases[] = {{"10", "22%", true, 10, 22}, {"12,50", "10", true, 12.5, 10},
                 {"", "4 %", true, 0, 4},     {"dieci", "22%", false, 0, 0},
                 {"10", "21%", false, 0, 0},  {"10", "", false, 0, 0}};
    for (const Case& c : cases) {
        double costs = -1, rate = -1;
        QString problem;
        EXPECT_EQ(ReadTransportCosts(c.cost, c.vat, {10, 22, 4}, &costs, &rate, &problem), c.ok)
            << c.cost << c.vat;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(costs, c.costs);
            EXPECT_DOUBLE_EQ(rate, c.rate);
        } else {
            EXPECT_FALSE(problem.isEmpty());
        }
    }

    DocumentPrintData hundred;
    hundred.Taxable1 = 100;
    hundred.Vat1 = 10;
    const TransportCosts inv = DocumentTransportCosts(hundred, 10, 22, false, {10, 22, 4});
    EXPECT_DOUBLE_EQ(inv.CostsVat, 2.2);
    EXPECT_DOUBLE_EQ(inv.DocumentTotal, 122.2);
    hundred.Taxable1 = -100;
    hundred.Vat1 = -10;
    const TransportCosts note = DocumentTransportCosts(hundred, 10, 22, true, {10, 22, 4});
    EXPECT_DOUBLE_EQ(note.Costs, -10);
    EXPECT_DOUBLE_EQ(note.DocumentTotal, -122.2);
    // Costs at the rate of goods: the rate's VAT is rounded once on both.
    // Goods 0,05 at 10% carry 0,01 (0,005 rounded up), costs 0,05 alone
    // would too, but 0,10 together carry 0,01: the costs add nothing.
    DocumentPrintData small;
    small.Taxable1 = 0.05;
    small.Vat1 = 0.01;
    const TransportCosts shared = DocumentTransportCosts(small, 0.05, 10, false, {10, 22, 4});
    EXPECT_DOUBLE_EQ(shared.Costs, 0.05);
    EXPECT_DOUBLE_EQ(shared.CostsVat, 0);
    EXPECT_DOUBLE_EQ(shared.DocumentTotal, 0.11);
}

TEST(TransportLayout, ZoneCodesAndPages) {
    struct Case {
        const char* zone;
        const char* code;
    } cases[] = {{"A0227 - Atlantico nord-orientale", "A0227"},
                 {"a37 ", "a37"},
                 {"37.2 Mediterraneo", "03"},
                 {"M", "M"},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(TransportZoneCode(c.zone), c.code) << c.zone;
    EXPECT_EQ(TransportPageCount(5), 1);
    EXPECT_EQ(TransportPageCount(6), 2);
    EXPECT_EQ(TransportPageCount(0), 1);
}

class OperatorBatch : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();
    void SetUp() override {
        StartVals().QuorReportFolder = fx.app.file("_ReportQuor");
        Data().DayBookTable = DayBookOf({
            {"0001", "Zeta Pesca", "00300", "Orata", "37.2", "2", "10", "10", "1"},
            {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1", "12", "10", "2"},
            {"0003", "Bar Marino", "00123", "Spigola", "37.2", "1", "-12", "10", "1"},
            {"0004", "Mare Nuovo", "00999", "Gamberi", "37.1", "1", "30", "22", "1"},
        });
    }
    static TextTable entries(std::initializer_list<std::array<const char*, 2>> codeNumber) {
        TextTable t(EntryField::Count, 0);
        for (auto [code, number] : codeNumber)
            t.appendRow({code, "", "D1", number});
        return t;
    }
    QStringList headings() const { return PrintedHeadings(*rec); }
};

TEST_F(OperatorBatch, PrintsCreditNotesThenInvoicesInListOrder) {
    OperatorPrintJob job;
    job.Transport.Reason = "Vendita";
    job.Transport.Carrier = {"Trasporti Rossi", "Via Roma 1", "48100 Orvanta"};
    QStringList problems;
    const QList<OperatorDocument> printed = PrintAllOperatorDocuments(
        Data().DayBookTable, entries({{"00300", "00051"}, {"00123", "00050"}}),
        entries({{"00123", "NA004"}}), job, &problems);
    EXPECT_EQ(printed.size(), 3);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('|').toStdString();
    EXPECT_EQ(headings(),
              QStringList({"Nota di Credito n. NA004", "Fattura n. 00051", "Fattura n. 00050"}));
    // Every printed document's rows carry its number at once, the credit
    // note's too; the invoice's reference does not replace the rows' own
    // transport-document numbers.
    EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 2), "00050");
    EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 3), "NA004");
    EXPECT_EQ(Data().DayBookTable(DayField::TransportDocNumber, 2), "");
    EXPECT_EQ(Numbers().LastInvoiceNumber, 51);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 4);
    // The carrier prints on invoices only.
    EXPECT_FALSE(rec->documents()[0].texts().contains("Trasporti Rossi"));
    EXPECT_TRUE(rec->documents()[1].texts().contains("Trasporti Rossi"));
    EXPECT_TRUE(plat::FileExists(fx.app.file("_ReportQuor/20240115_NA004_Quor.txt")));
}

// The records of the run's credit notes that exist and cannot be read are
// asked about in list order, each once, before anything is printed, one
// whose name differs only in case as well; a readable one and a missing
// one are not asked about. No to any of them prints nothing.
TEST_F(OperatorBatch, UnreadableCreditNoteRecordsAreAskedAboutInListOrder) {
    Data().DayBookTable = DayBookOf({
        {"0001", "Zeta Pesca", "00300", "Orata", "37.2", "2", "-10", "10", "1"},
        {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1", "-12", "10", "1"},
        {"0003", "Bar Marino", "00123", "Spigola", "37.2", "1", "12", "10", "2"},
    });
    const QDir folder(StartVals().QuorReportFolder);
    ASSERT_TRUE(folder.mkpath("."));
    // NA007 (00300) is listed first, its record's name in other case;
    // NA006 (00123) after it; NA005's record reads; NA008's is missing.
    const QString unreadable[] = {folder.filePath("20240115_na007_quor.txt"),
                                  folder.filePath("20240115_NA006_Quor.txt")};
    const QString readable = folder.filePath("20240115_NA005_Quor.txt");
    const struct {
        std::vector<int> answers;
        QStringList asked; // a part of each question, in order
        bool printed;
    } cases[] = {
        {{plat::vbYes, plat::vbYes}, {"NA007", "NA006"}, true},
        {{plat::vbNo}, {"NA007"}, false},
        {{plat::vbYes, plat::vbNo}, {"NA007", "NA006"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.join(' ').toStdString() + (c.printed ? " printed" : ""));
        for (const QString& name : folder.entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(folder.filePath(name)));
        for (const QString& path : unreadable) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("illeggibile\r\n");
        }
        {
            QFile f(readable);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("vecchia\r\n");
        }
        plat::ReadFault faults[] = {plat::ReadFault(QFileInfo(unreadable[0]).fileName()),
                                    plat::ReadFault(QFileInfo(unreadable[1]).fileName())};
        DialogScript::clear();
        for (int a : c.answers)
            DialogScript::answer(a);
        OperatorPrintJob job;
        QStringList problems;
        const qsizetype before = rec->documents().size();
        const QList<OperatorDocument> printed = PrintAllOperatorDocuments(
            Data().DayBookTable, entries({{"00123", "00050"}}),
            entries({{"00300", "NA007"}, {"00123", "NA006"}}), job, &problems);
        const QStringList questions = DialogScript::messages();
        ASSERT_EQ(questions.size(), c.asked.size()) << questions.join('|').toStdString();
        for (qsizetype i = 0; i < questions.size(); ++i)
            EXPECT_TRUE(questions[i].contains(c.asked[i] + "_Quor", Qt::CaseInsensitive))
                << questions[i].toStdString();
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_EQ(printed.size(), c.printed ? 3 : 0);
        EXPECT_EQ(rec->documents().size() - before, c.printed ? 3 : 0);
    }
    DialogScript::clear();
}

TEST_F(OperatorBatch, AnUnknownCustomerPrintsNothingWithAnotherCustomersData) {
    OperatorPrintJob job;
    QStringList problems;
    const QList<OperatorDocument> printed = PrintAllOperatorDocuments(
        Data().DayBookTable, entries({{"00123", "00050"}, {"00999", "00051"}, {"00300", ""}}),
        entries({}), job, &problems);
    EXPECT_EQ(printed.size(), 1);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains("00999"));
    EXPECT_TRUE(problems[1].contains("00300"));
    EXPECT_EQ(rec->documents().size(), 1);
    EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 4), "");
}

TEST_F(OperatorBatch, TotalsGridWithCostsOnTheLastPageOnly) {
    QList<SaleRow> rows;
    for (int i = 0; i < 6; ++i)
        rows.append({QString::number(i), "Bar Marino", "00123", "Specie " + QString::number(i),
                     "37.2", "1", QString::number(10 + i), "10", "1"});
    Data().DayBookTable = DayBookOf(rows);
    OperatorPrintJob job;
    job.Transport.Costs = 10;
    job.Transport.VatRate = 22;
    QStringList problems;
    ASSERT_EQ(PrintAllOperatorDocuments(Data().DayBookTable, entries({{"00123", "00050"}}),
                                        entries({}), job, &problems)
                  .size(),
              1);
    const plat::RecordedDocument& doc = rec->documents()[0];
    ASSERT_EQ(doc.pages.size(), 2);
    auto pageTexts = [&](int page) {
        QStringList t;
        for (const plat::DrawnItem& i : doc.itemsOnPage(page))
            if (i.kind == plat::DrawnItem::Text) t << i.text;
        return t;
    };
    // Taxable 75 at 10 %: 75 + 7,50 + 10 + 2,20.
    EXPECT_TRUE(pageTexts(2).contains("94,70"));
    EXPECT_FALSE(pageTexts(1).contains("94,70"));
    EXPECT_TRUE(pageTexts(1).contains("Continua ..."));
    EXPECT_TRUE(pageTexts(2).contains("10,00"));
    EXPECT_TRUE(pageTexts(2).contains("Peso netto: 6,000kg"));
}

class OperatorWindow : public OperatorBatch {
protected:
    void TearDown() override { UnloadForm<ZFattureQUBEX>(); }
};

TEST_F(OperatorWindow, TransportDefaultsNumberingAndClosing) {
    Numbers().LastInvoiceNumber = 40;
    Numbers().LastCreditNoteNumber = 3;
    ZFattureQUBEX& w = TheForm<ZFattureQUBEX>();
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.Text8->text(), "Vendita");
    EXPECT_EQ(w.Text5->text(), "22%");
    EXPECT_EQ(w.Text7[2]->text(), "-");
    EXPECT_EQ(w.MList2->count(), 3);
    EXPECT_EQ(w.ListNA->count(), 1);

    // Cancelling the credit-note question changes no number.
    w.CreditNoteEntries(EntryField::Number, 1) = "NA007";
    DialogScript::input("");
    w.MenuAutoNA_Click();
    EXPECT_EQ(w.CreditNoteEntries(EntryField::Number, 1), "NA007");
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 3);

    // A cost that is not a number is refused before anything prints.
    w.Tutte->setChecked(true);
    w.Text4->setText("dieci");
    DialogScript::answer(plat::vbOK);
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    w.Command3_Click();
    EXPECT_TRUE(rec->documents().isEmpty());
    EXPECT_TRUE(DialogScript::messages().last().contains("dieci"));

    // Closing with the numbers cancelled keeps the stored last number, and
    // with no number given it has nothing to remind of.
    DialogScript::answer(plat::vbOK);
    w.MenuZepa2_Click();
    const qsizetype before = DialogScript::messages().size();
    w.Form_Unload();
    EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
    EXPECT_EQ(DialogScript::messages().size(), before);
}

TEST_F(OperatorBatch, TheDocumentsReachThePdfPrinter) {
    ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName()));
    Data().DayBookTable(DayField::LatinName, 1) = "Sparus aurata";
    Data().DayBookTable(DayField::Lot, 1) = "L240115";
    OperatorPrintJob job;
    job.Transport = {"Vendita", "Casse",
                     "Vettore", {"Trasporti Rossi s.r.l.", "Via Roma 1", "48100 Orvanta"},
                     10,        22};
    QStringList problems;
    EXPECT_EQ(PrintAllOperatorDocuments(Data().DayBookTable, entries({{"00300", "00051"}}),
                                        entries({{"00123", "NA004"}}), job, &problems)
                  .size(),
              2);
    const QStringList pdfs = QDir(plat::PdfFolder()).entryList({"*.pdf"});
    EXPECT_EQ(pdfs.size(), 2);
    // Kept for a look at the pages when asked for.
    const QString keep = qEnvironmentVariable("VELMO_KEEP_PDF");
    if (!keep.isEmpty())
        for (const QString& f : pdfs)
            QFile::copy(plat::PdfFolder() + "/" + f, keep + "/" + f);
}

// Opening the window leaves the restaurant preference as the agent set it,
// on or off, so that the preferences never save a value nobody chose.
TEST_F(OperatorWindow, TheEditorsCarrierInvoiceCommandOpensItAndLeavesRestaurantMode) {
    for (short mode : {short(0), short(-1)}) {
        SCOPED_TRACE(mode);
        Settings().RestaurantsMode = mode;
        bool opened = false;
        DialogScript::modal([&](QWidget* window) {
            opened = window->objectName() == "ZFattureQUBEX";
            window->close(); // no number given: closing says nothing
        });
        ShowOperatorInvoiceWindow();
        EXPECT_TRUE(opened);
        EXPECT_FALSE(FormLoaded<ZFattureQUBEX>());
        EXPECT_EQ(Settings().RestaurantsMode, mode);
    }
}

TEST(OperatorRecord, LinesReadBackAndOthersAreLeftOut) {
    const OperatorDocument invoice{FAT, "00123", "00050", 2540};
    const OperatorDocument note{NAC, "BAR001", "NA 12", -1320};
    for (const OperatorDocument& d : {invoice, note}) {
        OperatorDocument back;
        ASSERT_TRUE(ParseOperatorRecordLine(OperatorRecordLine(d), &back));
        EXPECT_EQ(back, d);
    }
    EXPECT_EQ(OperatorRecordLine(note), "NAC;BAR001;NA 12;-1320");
    for (const char* line :
         {"XYZ;00123;00050;1", "FAT;;00050;1", "FAT;00123;00050;12,5", "FAT;00123;00050",
          "FAT;00123;00050;1;2", "fat;00123;00050;1", "FAT;00123;00050;1234567890123456789"}) {
        OperatorDocument d;
        EXPECT_FALSE(ParseOperatorRecordLine(line, &d)) << line;
    }
}

TEST(OperatorRecord, APrintReplacesTheSameDocumentAndTheBatchKeepsWhatItLists) {
    QList<OperatorDocument> docs;
    PutOperatorDocument(docs, {NAC, "00123", "NA004", -1320});
    PutOperatorDocument(docs, {FAT, "00300", "00052", 3420});
    PutOperatorDocument(docs, {FAT, "00123", "00050", 2540});
    // Printed again with other costs: the same invoice, one line.
    PutOperatorDocument(docs, {FAT, "00300", "00052", 2200});
    EXPECT_EQ(docs, (QList<OperatorDocument>{{FAT, "00123", "00050", 2540},
                                             {FAT, "00300", "00052", 2200},
                                             {NAC, "00123", "NA004", -1320}}));

    auto entries = [](QStringList codes) {
        TextTable t(EntryField::Count, 0);
        for (const QString& c : codes)
            t.appendRow({c, "", "", "1"});
        return t;
    };
    // 00123 printed now; 00300 listed but not printed this time keeps its
    // earlier print; 00205 listed and never printed has none; the credit
    // note is no longer listed.
    const QList<OperatorDocument> after = OperatorRecordAfterBatch(
        docs, {{FAT, "00123", "00050", 2600}}, entries({"00300", "00205", "00123"}), entries({}));
    EXPECT_EQ(after, (QList<OperatorDocument>{{FAT, "00123", "00050", 2600},
                                              {FAT, "00300", "00052", 2200}}));
}

TEST(OperatorRecord, RecordReportAndBankFileGoTogether) {
    InvoiceDay fx;
    const QList<OperatorDocument> docs = {{FAT, "00123", "00050", 2540},
                                          {NAC, "00205", "NA004", -1320}};
    QString problem;
    const QString recordPath = OperatorRecordPath(&problem);
    ASSERT_FALSE(recordPath.isEmpty()) << problem.toStdString();
    EXPECT_TRUE(recordPath.endsWith("2024_fat/20240115/Operatore/20240115_00077_Documenti.txt"))
        << recordPath.toStdString();
    const QString bankPath = TransactionFilePath(Paths().BankFolder, "00077", "20240115");
    QStringList problems;
    ASSERT_TRUE(WriteOperatorDayFiles(docs, &problems)) << problems.join('|').toStdString();
    QList<OperatorDocument> back;
    ASSERT_TRUE(ReadOperatorRecord(recordPath, &back));
    EXPECT_EQ(back, docs);
    const QStringList bank = readBack(bankPath);
    ASSERT_EQ(bank.size(), 4);
    EXPECT_EQ(bank[1].left(27), "100000000123000000000002540");
    EXPECT_EQ(bank[2].left(27), "200000000205-00000000001320");
    const QStringList report = readBack(IssuedDocumentsReportPath());
    EXPECT_TRUE(report.contains("numero Fatture emesse = 1"));
    EXPECT_TRUE(report.contains("numero Note di credito = 1"));

    // A value that does not fit the bank file: the bank file stays as it
    // was and the document is named; record and report take the new day.
    const QList<OperatorDocument> huge = {{FAT, "00123", "00050", 1000000000000000}};
    problems.clear();
    EXPECT_FALSE(WriteOperatorDayFiles(huge, &problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("00050") && problems[0].contains("00123"))
        << problems[0].toStdString();
    EXPECT_EQ(readBack(bankPath), bank);
    ASSERT_TRUE(ReadOperatorRecord(recordPath, &back));
    EXPECT_EQ(back, huge);

    // A bank folder that cannot be written: nothing of the group is.
    QDir(Paths().BankFolder).removeRecursively();
    fx.app.write("XBanca", "x");
    problems.clear();
    EXPECT_FALSE(WriteOperatorDayFiles(docs, &problems));
    EXPECT_FALSE(problems.isEmpty());
    ASSERT_TRUE(ReadOperatorRecord(recordPath, &back));
    EXPECT_EQ(back, huge);

    // A day key that is no date touches no file.
    Day().DayKey = "2024011";
    problems.clear();
    EXPECT_FALSE(WriteOperatorDayFiles(docs, &problems));
    EXPECT_FALSE(problems.isEmpty());

    // A code that would break its record line is named, not recorded.
    Day().DayKey = "20240115";
    ASSERT_TRUE(QFile::remove(fx.app.file("XBanca")));
    problems.clear();
    EXPECT_FALSE(WriteOperatorDayFiles({{FAT, "00;12", "00050", 100}}, &problems));
    EXPECT_TRUE(problems.join('|').contains("00;12")) << problems.join('|').toStdString();
}

// Record, report and bank file stopped at any step of their group (a kill)
// are all old or all new once the next start has finished or rolled back
// what the stop left.
TEST(OperatorRecord, RecordReportAndBankFileAreAllOldOrAllNewAfterAStopAtAnyStep) {
    InvoiceDay fx;
    const QList<OperatorDocument> before = {{FAT, "00123", "00050", 2540}};
    const QList<OperatorDocument> after = {{FAT, "00123", "00051", 2600},
                                           {NAC, "00205", "NA004", -1320}};
    const QStringList paths = {OperatorRecordPath(), IssuedDocumentsReportPath(),
                               TransactionFilePath(Paths().BankFolder, "00077", "20240115")};
    auto contents = [&] {
        QList<QByteArray> out;
        for (const QString& p : paths) {
            QFile f(p);
            out << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-"));
        }
        return out;
    };
    QStringList problems;
    ASSERT_TRUE(WriteOperatorDayFiles(after, &problems));
    const QList<QByteArray> fresh = contents();
    int steps = 0;
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    ASSERT_TRUE(WriteOperatorDayFiles(before, &problems));
    plat::AtomicBatch::SetStepHook({});
    const QList<QByteArray> old = contents();
    ASSERT_NE(old, fresh);
    ASSERT_GE(steps, 4);

    struct Stop {};
    for (int kill = 0; kill < steps; ++kill) {
        SCOPED_TRACE(kill);
        ASSERT_TRUE(WriteOperatorDayFiles(before, &problems));
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == kill) throw Stop{};
        });
        EXPECT_THROW(WriteOperatorDayFiles(after, &problems), Stop);
        plat::AtomicBatch::SetStepHook({});
        plat::RemoveSaveLeftovers(fx.app.path());
        const QList<QByteArray> now = contents();
        EXPECT_TRUE(now == old || now == fresh) << kill;
        EXPECT_EQ(now == fresh, kill > 0);
    }
}

// An existing output the program cannot read is replaced only after the
// agent's Yes to a question naming it, for every writer of the operator's
// outputs; a replaced output can be read by everyone, whatever the old
// file's permissions were.
TEST(OperatorRecord, AnOutputThatCannotBeReadIsReplacedOnlyAfterYes) {
    InvoiceDay fx;
    const QList<OperatorDocument> docs = {{NAC, "00205", "NA004", -1320}};
    const OperatorPrintData data = OneLineCreditNote("NA004");
    const QString quorFolder = fx.app.file("_ReportQuor");
    const RecordContext context = CurrentRecordContext("NA004");
    const struct {
        const char* what;
        QString path;
        std::function<bool()> write;
    } writers[] = {
        {"report", IssuedDocumentsReportPath(),
         [&] {
             QString why;
             return WriteWholeIssuedDocumentsReport(fx.folder(), &why);
         }},
        {"report of the operator batch", IssuedDocumentsReportPath(),
         [&] {
             QStringList problems;
             return WriteOperatorDayFiles(docs, &problems);
         }},
        {"bank file", TransactionFilePath(Paths().BankFolder, "00077", "20240115"),
         [&] {
             QStringList problems;
             return WriteOperatorDayFiles(docs, &problems);
         }},
        {"accounting record", QuorRecordFilePath(quorFolder, context),
         [&] {
             QString why;
             return WriteQuorRecordFile("NAC", data, context, quorFolder, &why);
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        const QString name = QFileInfo(w.path).fileName();
        QDir().mkpath(QFileInfo(w.path).path());
        for (int answer : {plat::vbNo, plat::vbYes}) {
            SCOPED_TRACE(answer);
            {
                QFile f(w.path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("illeggibile\r\n");
            }
            QFile::setPermissions(w.path, QFile::WriteOwner);
            const QByteArray before = [&] {
                QFile f(w.path);
                f.open(QIODevice::ReadOnly);
                return f.readAll();
            }();
            DialogScript::clear();
            DialogScript::answer(answer);
            bool written = false;
            {
                plat::ReadFault fault(name);
                written = w.write();
            }
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(DialogScript::messages()[0].contains(w.path))
                << DialogScript::messages()[0].toStdString();
            QFile f(w.path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray now = f.readAll();
            if (answer == plat::vbNo) {
                EXPECT_FALSE(written);
                EXPECT_EQ(now, before);
                EXPECT_FALSE(QFile::permissions(w.path) & QFile::ReadOwner); // as it was
            } else {
                EXPECT_TRUE(written);
                EXPECT_NE(now, before);
                EXPECT_EQ(QFile::permissions(w.path) & 0x7777,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                              QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
            }
        }
    }
    DialogScript::clear();
}

// The accounting record's path is built only from a day key that is a date
// and a credit-note number: a day key from wild data writes nothing anywhere.
TEST(RecordFile, ADayKeyThatIsNoDateBuildsNoPath) {
    InvoiceDay fx;
    const OperatorPrintData data = OneLineCreditNote("NA004");
    const QString folder = fx.app.file("_ReportQuor/a/b/c");
    for (const char* key : {"../../../X", "2024011", "20241301", ""}) {
        SCOPED_TRACE(key);
        RecordContext c = CurrentRecordContext("NA004");
        c.DayKey = key;
        EXPECT_TRUE(QuorRecordFilePath(folder, c).isEmpty());
        QString error;
        EXPECT_FALSE(WriteQuorRecordFile("NAC", data, c, folder, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(plat::FolderExists(fx.app.file("_ReportQuor")));
    EXPECT_FALSE(QFileInfo::exists(fx.app.file("_ReportQuor/X_NA004_Quor.txt")));
}

// A document printed on its own goes into the record at once, in place of
// the customer's earlier one, with the report and the bank file made again
// from it; a record with a line that does not read is left exactly as it
// is and named, and so are the report and the bank file.
TEST(OperatorRecord, ADocumentPrintedOnItsOwnIsRecordedUnlessTheRecordHasUnreadLines) {
    InvoiceDay fx;
    QString error;
    const QString path = OperatorRecordPath(&error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    const QString bankPath = TransactionFilePath(Paths().BankFolder, "00077", "20240115");
    QList<OperatorDocument> back;
    QStringList problems;

    // No record yet: it is made.
    ASSERT_TRUE(RecordPrintedOperatorDocument({FAT, "00123", "00050", 2540}, &problems))
        << problems.join('|').toStdString();
    ASSERT_TRUE(ReadOperatorRecord(path, &back));
    EXPECT_EQ(back, (QList<OperatorDocument>{{FAT, "00123", "00050", 2540}}));

    // The same customer's invoice again replaces it; a credit note is added.
    ASSERT_TRUE(RecordPrintedOperatorDocument({FAT, "00123", "00051", 2600}, &problems));
    ASSERT_TRUE(RecordPrintedOperatorDocument({NAC, "00123", "NA004", -300}, &problems));
    ASSERT_TRUE(ReadOperatorRecord(path, &back));
    EXPECT_EQ(back, (QList<OperatorDocument>{{FAT, "00123", "00051", 2600},
                                             {NAC, "00123", "NA004", -300}}));
    const QStringList report = readBack(IssuedDocumentsReportPath());
    EXPECT_TRUE(report.contains("Fat n.00051 a: 00123 per euro      26,00"))
        << report.join('|').toStdString();
    EXPECT_EQ(readBack(bankPath).value(1).left(27), "100000000123000000000002600");

    // A line that is no document: nothing is written, the agent is told.
    ASSERT_TRUE(plat::AppendLine(path, QStringLiteral("riga rovinata")));
    QList<QByteArray> before;
    for (const QString& p : {path, IssuedDocumentsReportPath(), bankPath}) {
        QByteArray bytes;
        ASSERT_TRUE(plat::ReadFileBytes(p, &bytes));
        before << bytes;
    }
    problems.clear();
    EXPECT_FALSE(RecordPrintedOperatorDocument({FAT, "00300", "00052", 2200}, &problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("righe non leggibili")) &&
                problems[0].contains(path))
        << problems[0].toStdString();
    QList<QByteArray> after;
    for (const QString& p : {path, IssuedDocumentsReportPath(), bankPath}) {
        QByteArray bytes;
        ASSERT_TRUE(plat::ReadFileBytes(p, &bytes));
        after << bytes;
    }
    EXPECT_EQ(after, before);
}

TEST(OperatorRecord, PrintedCentsAreThoseOnThePaper) {
    const struct {
        double amount;
        BankCents cents;
    } cases[] = {{25.4, 2540}, {-13.2, -1320}, {1234567.891, 123456789},
                 {0.005, 1},   {-0.004, 0},    {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(PrintedCents(c.amount), c.cents) << c.amount;
        // The same figure the page prints.
        const QString printed = FormatThousands2(c.amount);
        EXPECT_EQ(QString(printed).remove('.').remove(',').remove('-').toLongLong(),
                  c.cents < 0 ? -c.cents : c.cents)
            << printed.toStdString();
    }
}

TEST(OperatorPrint, CreditNoteNumbersTheBatchAccepts) {
    const struct {
        const char* number;
        bool good;
    } cases[] = {{"NA001", true}, {"na7", true},    {"NA 12", true},  {" NA004 ", true},
                 {"NA", false},   {"NA000", false}, {"NAx", false},   {"12", false},
                 {"N/A1", false}, {"", false},      {"NA1 2", false}, {"NA2.5", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsGoodCreditNoteNumber(c.number), c.good) << c.number;
}
