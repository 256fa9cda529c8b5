// The operator invoice window's own products: the bank transaction file,
// the credit notes' accounting records, the totals with transport costs,
// the page with the transport block and the batch print; and the window,
// offscreen with scripted boxes.

#include "core/Form.h"
#include "core/LastNumbers.h"
#include "InvoiceFixture.h"
#include "invoices/OperatorPrint.h"
#include "invoices/RecordFile.h"
#include "invoices/TransactionFile.h"
#include "invoices/ZFattureQUBEX.h"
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
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using plat::DialogScript;

ListedDocument listed(const char* code, const char* number, const char* cents) {
    return {QString::fromLatin1(code), QString::fromLatin1(number), QStringLiteral("20260429"),
            QStringLiteral("00077"),   QString::fromLatin1(cents),  QString()};
}

QStringList readBack(const QString& path) {
    QStringList lines;
    EXPECT_TRUE(plat::ReadLines(path, &lines));
    return lines;
}

} // namespace

TEST(TransactionFile, RecordsFieldByField) {
    const QString header = TransactionHeaderRecord("29042026", "00077");
    EXPECT_EQ(header.size(), 300);
    EXPECT_EQ(header.left(30), "0029042026QALBEN    0000000077");
    EXPECT_EQ(header.mid(30).trimmed(), "");

    struct Case {
        ListedDocument doc;
        const char* kind;
        const char* amount;
        const char* description;
    } cases[] = {
        {listed("01234", "00012", "12345"), "FAT", "000000000012345",
         "FAT n. 00012/2026 per 01234"},
        {listed("01234", "NA003", "-2345"), "NAC", "-00000000002345",
         "NAC n. NA003/2026 per 01234"},
        {listed("01234", "00012", "7"), "fat", "000000000000007", "FAT n. 00012/2026 per 01234"},
    };
    for (const Case& c : cases) {
        const QString r = TransactionDetailRecord(c.doc, c.kind, "2026");
        SCOPED_TRACE(c.description);
        EXPECT_EQ(r.size(), 300);
        EXPECT_EQ(r.left(2), QString(c.kind).toUpper() == "FAT" ? "10" : "20");
        EXPECT_EQ(r.mid(2, 10), "0000001234");
        EXPECT_EQ(r.mid(12, 15), c.amount);
        EXPECT_EQ(r.mid(27, 10), "0000000077");
        // Right-aligned in its 140 characters, then 123 blanks.
        EXPECT_EQ(r.mid(37, 140), QString(113, ' ') + c.description);
        EXPECT_EQ(r.mid(177), QString(123, ' '));
    }

    EXPECT_EQ(TransactionTrailerRecord("29042026", 2, 10000).left(43),
              "9929042026000000000000000002000000000010000");
    EXPECT_EQ(TransactionTrailerRecord("29042026", 1, -500).mid(28, 15), "-00000000000500");
    EXPECT_EQ(TransactionTrailerRecord("29042026", 0, 0).size(), 300);
}

TEST(TransactionFile, WrittenFromTheDaysPageFiles) {
    InvoiceDay fx;
    const QString f = "2024_fat/20240115/";
    for (const char* name :
         {"00123_FAT_00042_20240115_00077_12345_21.txt",
          "00123_FAT_00042_20240115_00077_12345_22.txt",
          "00205_NAC_NA001_20240115_00077_-2345_11.txt", "00300_FAT_00043_xx_11.txt"})
        fx.app.write(f + name, "x");
    QString error;
    QStringList unreadable;
    ASSERT_TRUE(WriteTransactionFile(&error, &unreadable)) << error.toStdString();
    const QString path = TransactionFilePath(Paths().BankFolder, "00077", "20240115");
    QStringList lines = readBack(path);
    ASSERT_EQ(lines.size(), 4);
    // The two pages of invoice 00042 are one document.
    EXPECT_EQ(lines[1].left(27), "100000000123000000000012345");
    EXPECT_EQ(lines[2].left(27), "200000000205-00000000002345");
    EXPECT_EQ(lines[3].mid(10, 33), "000000000000000002000000000010000");
    EXPECT_EQ(unreadable, QStringList{"00300_FAT_00043_xx_11.txt"});

    // A second run replaces the file; with no page file it holds header and trailer.
    QDir(fx.folder()).removeRecursively();
    fx.app.write("XBanca/20240115.txt", "export");
    ASSERT_TRUE(WriteTransactionFile(&error));
    lines = readBack(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], "9915012024" + QString(33, '0') + QString(257, ' '));
    EXPECT_TRUE(plat::FileExists(fx.app.file("XBanca/20240115.txt")));
}

TEST(TransactionFile, AFailedWriteIsReported) {
    InvoiceDay fx;
    // A file where the bank folder should be.
    QDir(Paths().BankFolder).removeRecursively();
    fx.app.write("XBanca", "x");
    QString error;
    EXPECT_FALSE(WriteTransactionFile(&error));
    EXPECT_FALSE(error.isEmpty());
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
    c.FirmHeader7 = "P.IVA";
    c.DayKey = "20260429";
    c.CreditNoteNumberText = "NA003";
    c.CustCode = "00123";
    c.CustName = "Bar";
    c.CustVatNumber = "01234567890";
    c.Rates = ConfiguredVatRates();
    const QString line = BuildQuorRecord("nac", d, c);
    const QString expected =
        "00077" + QString("Ittica Velmo Commi") + "P.IVA" + "260429" + "00003" + "00123" + "Bar" +
        QString(15, ' ') + "01234567890" + "B" + QString(11, ' ') +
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
    EXPECT_TRUE(d.Document.Lines[0].TraceText.startsWith("ORASBG, "))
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
    const TransportCosts inv = DocumentTransportCosts(hundred, 10, 22, false);
    EXPECT_DOUBLE_EQ(inv.CostsVat, 2.2);
    EXPECT_DOUBLE_EQ(inv.DocumentTotal, 122.2);
    hundred.Taxable1 = -100;
    hundred.Vat1 = -10;
    const TransportCosts note = DocumentTransportCosts(hundred, 10, 22, true);
    EXPECT_DOUBLE_EQ(note.Costs, -10);
    EXPECT_DOUBLE_EQ(note.DocumentTotal, -122.2);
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
    const int printed = PrintAllOperatorDocuments(Data().DayBookTable,
                                                  entries({{"00300", "00051"}, {"00123", "00050"}}),
                                                  entries({{"00123", "NA004"}}), job, &problems);
    EXPECT_EQ(printed, 3);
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

TEST_F(OperatorBatch, AnUnknownCustomerPrintsNothingWithAnotherCustomersData) {
    OperatorPrintJob job;
    QStringList problems;
    const int printed = PrintAllOperatorDocuments(
        Data().DayBookTable, entries({{"00123", "00050"}, {"00999", "00051"}, {"00300", ""}}),
        entries({}), job, &problems);
    EXPECT_EQ(printed, 1);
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
                                        entries({}), job, &problems),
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
    EXPECT_TRUE(pageTexts(2).contains("Peso netto: 6,00kg"));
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

    // Closing with the numbers cancelled keeps the stored last number.
    w.MenuZepa2_Click();
    DialogScript::answer(plat::vbOK);
    w.Form_Unload();
    EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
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
                                        entries({{"00123", "NA004"}}), job, &problems),
              2);
    const QStringList pdfs = QDir(plat::PdfFolder()).entryList({"*.pdf"});
    EXPECT_EQ(pdfs.size(), 2);
    // Kept for a look at the pages when asked for.
    const QString keep = qEnvironmentVariable("VELMO_KEEP_PDF");
    if (!keep.isEmpty())
        for (const QString& f : pdfs)
            QFile::copy(plat::PdfFolder() + "/" + f, keep + "/" + f);
}

TEST_F(OperatorWindow, TheEditorsCarrierInvoiceCommandOpensItAndKeepsRestaurantMode) {
    Settings().RestaurantsMode = 0;
    DialogScript::modal([](QWidget* window) {
        EXPECT_EQ(window->objectName(), "ZFattureQUBEX");
        DialogScript::answer(plat::vbOK);
        window->close();
    });
    ShowOperatorInvoiceWindow();
    EXPECT_FALSE(FormLoaded<ZFattureQUBEX>());
    EXPECT_NE(Settings().RestaurantsMode, 0);
}
