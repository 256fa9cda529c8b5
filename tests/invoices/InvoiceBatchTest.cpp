// A run of documents put on disk and into the day book: stopped as a kill
// would stop it between any two of its steps, every document keeps its old
// pages or has its new ones, and the day file marks only numbers whose pages
// are there.

#include "invoices/InvoiceBatch.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "InvoiceFixture.h"
#include "invoices/InvoiceWindowFlows.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "SmallDisk.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Killed {};

DocumentPrintData document(const QString& number, int lines, double price) {
    DocumentPrintData d;
    d.DateText = "15/01/2024";
    d.NumberText = number;
    d.CreditNoteNumberText = number.startsWith("NA") ? number : QString();
    for (int i = 0; i < lines; ++i) {
        DocumentLine l;
        l.SpeciesText = QStringLiteral("Orata %1").arg(i + 1);
        l.Weight = 1;
        l.Price = price;
        l.VatRate = 10;
        l.Amount = price;
        d.Lines.append(l);
        d.Taxable1 += l.Amount;
    }
    d.Vat1 = 0.1 * d.Taxable1;
    d.TaxableTotal = d.Taxable1;
    d.DocumentTotal = 1.1 * d.Taxable1;
    return d;
}

BatchDocument batchDocument(DocumentKind kind, const QString& code, const QString& number,
                            QList<int> rows, int lines, double price) {
    BatchDocument doc;
    doc.kind = kind;
    doc.code = code;
    doc.number = number;
    doc.dayRows = rows;
    doc.data = document(number, lines, price);
    doc.context.CustCode = code;
    doc.context.AgentCode = "00077";
    doc.context.DayDateText = "15/01/2024";
    return doc;
}

// The page files on disk by "kind code": the amounts (in cents, from their
// names) they carry.
QMap<QString, QSet<QString>> pageAmounts(const QString& folder) {
    QMap<QString, QSet<QString>> out;
    for (const QString& name : plat::ListFolder(folder, "*.txt")) {
        const PageFileName n = ParsePageFileName(name);
        if (n.valid) out[n.Kind + " " + n.Code].insert(n.Amount);
    }
    return out;
}

// The codes of a list's entries, in order.
QStringList column(const TextTable& entries) {
    QStringList out;
    for (int r = 1; r <= EntryCount(entries); ++r)
        out << entries(EntryField::Code, r);
    return out;
}

class InvoiceBatch : public ::testing::Test {
protected:
    InvoiceDay fx;

    void TearDown() override { plat::AtomicBatch::SetStepHook({}); }

    // No page, report or issued document yet, and `rows` the day.
    void freshDay(const QList<SaleRow>& rows) {
        QDir(fx.app.file("2024_fat")).removeRecursively();
        QDir().mkpath(fx.app.file("2024"));
        QFile::remove(IssuedDocumentsFilePath());
        ForgetIssuedDocumentsRegister();
        Data().DayBookTable = DayBookOf(rows);
    }

    // The day as an earlier run left it: pages, report and day file.
    void earlierRun() {
        freshDay({
            {"0001", "Bar Marino", "00123", "Orata", "", "1", "8"},
            {"0002", "Marino Bar", "00123", "Orata", "", "1", "8"},
            {"0003", "Trattoria Lido", "00205", "Orata", "", "1", "8"},
            {"0004", "Zeta Pesca", "00300", "Orata", "", "1", "-8"},
            {"0005", "Pesce Azzurro", "00999", "Orata", "", "1", "8"},
        });
        Numbers() = LastNumbers{0, 0, 1, 43};
        BatchOptions options;
        options.folder = fx.folder();
        options.writeReport = true;
        DocumentOutcomes outcomes;
        const BatchResult old = WriteDocumentBatch(
            {batchDocument(DocumentKind::Invoice, "00123", "00041", {1, 2}, 17, 8),
             batchDocument(DocumentKind::Invoice, "00205", "00042", {3}, 1, 8),
             batchDocument(DocumentKind::Invoice, "00999", "00043", {5}, 1, 8),
             batchDocument(DocumentKind::CreditNote, "00300", "NA001", {4}, 1, -8)},
            options, Data().DayBookTable, outcomes);
        ASSERT_TRUE(old.problems.isEmpty()) << old.problems.join('\n').toStdString();
        ASSERT_EQ(old.written.size(), 4);
    }

    // A print under a printed number with other contents on paper asks first
    // (the register of issued documents); here the agent says OK.
    static QList<BatchDocument> okToReprint(const QList<BatchDocument>& docs) {
        plat::DialogScript::clear();
        QList<IssuedDocument> issued;
        for (const BatchDocument& d : docs)
            issued.append(
                {d.kind == DocumentKind::Invoice ? IssuedKind::Invoice : IssuedKind::CreditNote,
                 DocumentNumberValue(d.number).value_or(0), d.code, BatchDocumentFingerprint(d)});
        if (!DocumentsMatchRegister(issued)) plat::DialogScript::answer(plat::vbOK);
        return docs;
    }

    // A whole run of the documents, with the report, that lists 00123's and
    // 00205's invoices and 00300's credit note (00999 no longer).
    BatchResult wholeRun(const QList<BatchDocument>& docs) {
        BatchOptions options;
        options.folder = fx.folder();
        options.wholeRun = true;
        options.writeReport = true;
        options.listed = {CustomerDocumentKey(DocumentKind::Invoice, "00123"),
                          CustomerDocumentKey(DocumentKind::Invoice, "00205"),
                          CustomerDocumentKey(DocumentKind::CreditNote, "00300")};
        DocumentOutcomes outcomes;
        return WriteDocumentBatch(okToReprint(docs), options, Data().DayBookTable, outcomes);
    }

    // The new run: 00123 renumbered, 00205 at a new amount, 00999 no longer
    // listed, the credit note renumbered.
    BatchResult newRun() {
        return wholeRun({batchDocument(DocumentKind::Invoice, "00123", "00051", {1, 2}, 17, 9),
                         batchDocument(DocumentKind::Invoice, "00205", "00042", {3}, 1, 10),
                         batchDocument(DocumentKind::CreditNote, "00300", "NA005", {4}, 1, -9)});
    }

    // The documents on disk by "kind code" key, each checked to have every
    // one of its pages.
    QMap<QString, QStringList> documentsOnDisk() const {
        QMap<QString, QStringList> out;
        for (const QString& kind : {QStringLiteral("FAT"), QStringLiteral("NAC")})
            for (const ListedDocument& d : ListDocumentPageFiles(fx.folder(), kind)) {
                const QStringList pages = DocumentPageFiles(fx.folder() + "/" + d.FileName);
                const PageFileName first = ParsePageFileName(d.FileName);
                const int count = first.PageField.left(first.PageField.size() - 1).toInt();
                EXPECT_EQ(pages.size(), count) << d.FileName.toStdString();
                out[kind + " " + d.Code] << d.Number;
            }
        return out;
    }

    // The day as the earlier run left it, then `run` stopped at its step
    // `kill` (from 0) as a kill would stop it, and the program started again.
    void killedAt(int kill, const std::function<void()>& run) {
        earlierRun();
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == kill) throw Killed{};
        });
        EXPECT_THROW(run(), Killed);
        plat::AtomicBatch::SetStepHook({});
        plat::RemoveSaveLeftovers(fx.app.path());
    }

    // After a kill and a start: the report and the pages were one group.
    // The report lists what the pages stand for, each document once at the
    // amount of its pages (never older than them), and it is the report
    // from before the run or the one the run makes, whole.
    void expectOneGroup(const QMap<QString, QStringList>& before,
                        const QMap<QString, QStringList>& after) const {
        const QMap<QString, QStringList> now = fx.reported();
        EXPECT_EQ(now, fx.listedAmounts());
        for (auto it = now.begin(); it != now.end(); ++it)
            EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
        EXPECT_TRUE(now == before || now == after);
    }

    // The numbers the day file on disk gives each "kind code".
    QMap<QString, QString> numbersInDayFile() const {
        QStringList lines;
        EXPECT_TRUE(plat::ReadLines(Day().DayFilePath, &lines));
        QMap<QString, QString> out;
        for (const QString& line : lines) {
            const QStringList f = ParseDayBookLine(line);
            const QString kind = f[DayField::Price - 1].startsWith('-') ? "NAC" : "FAT";
            out[kind + " " + f[DayField::CustomerCode - 1]] = f[DayField::InvoiceNumber - 1];
        }
        return out;
    }
};

TEST_F(InvoiceBatch, ACompleteRunReplacesEveryPageAndMarksTheDay) {
    earlierRun();
    const BatchResult done = newRun();
    EXPECT_TRUE(done.problems.isEmpty()) << done.problems.join('\n').toStdString();
    EXPECT_EQ(done.invoices, 2);
    EXPECT_EQ(done.creditNotes, 1);
    const QMap<QString, QStringList> expected = {
        {"FAT 00123", {"00051"}}, {"FAT 00205", {"00042"}}, {"NAC 00300", {"NA005"}}};
    EXPECT_EQ(documentsOnDisk(), expected);
    EXPECT_EQ(plat::ListFolder(fx.folder(), "*.txt").size(), 4); // 2 + 1 + 1 pages
    const QMap<QString, QString> day = numbersInDayFile();
    EXPECT_EQ(day["FAT 00123"], "00051");
    EXPECT_EQ(day["NAC 00300"], "NA005");
    const QByteArray report = fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt");
    EXPECT_TRUE(report.contains("numero Fatture emesse = 2\r\n"));
    EXPECT_TRUE(report.contains("numero Note di credito = 1\r\n"));
    EXPECT_EQ(Numbers().LastInvoiceNumber, 51);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 5);
}

TEST_F(InvoiceBatch, AKillAtAnyStepThenAReopenAndASecondRunAgree) {
    // The steps of a run, counted on a run that goes through.
    earlierRun();
    const QMap<QString, QStringList> oldReport = fx.reported();
    int steps = 0;
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    newRun();
    plat::AtomicBatch::SetStepHook({});
    ASSERT_GT(steps, 6);
    const QMap<QString, QStringList> newReport = fx.reported();
    const QMap<QString, QStringList> expectedNew = {
        {"FAT 00123", {"168,30"}}, {"FAT 00205", {"11,00"}}, {"NAC 00300", {"-9,90"}}};
    ASSERT_EQ(newReport, expectedNew);
    ASSERT_EQ(fx.listedAmounts(), expectedNew);

    const QMap<QString, QStringList> oldNumbers = {
        {"FAT 00123", {"00041"}}, {"FAT 00205", {"00042"}}, {"NAC 00300", {"NA001"}}};
    const QMap<QString, QStringList> newNumbers = {
        {"FAT 00123", {"00051"}}, {"FAT 00205", {"00042"}}, {"NAC 00300", {"NA005"}}};
    for (int kill = 0; kill < steps; ++kill) {
        SCOPED_TRACE(kill);
        killedAt(kill, [&] { newRun(); });
        expectOneGroup(oldReport, newReport);

        const QMap<QString, QStringList> disk = documentsOnDisk();
        const QMap<QString, QString> day = numbersInDayFile();
        for (auto it = oldNumbers.begin(); it != oldNumbers.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // Old, new, or (before the old pages go) both: never none.
            const QStringList there = disk.value(it.key());
            ASSERT_FALSE(there.isEmpty());
            for (const QString& n : there)
                EXPECT_TRUE(n == it.value()[0] || n == newNumbers[it.key()][0]) << n.toStdString();
            // A page carries the new number only once the day file does.
            if (there.contains(newNumbers[it.key()][0])) {
                EXPECT_EQ(day.value(it.key()), newNumbers[it.key()][0]);
            }
        }
        EXPECT_TRUE(plat::FileExists(fx.app.file("2024_fat/Report/20240115_00077_RepFat.txt")));
        // The counter on disk is never behind the day file.
        Numbers() = {};
        LoadLastNumbers();
        EXPECT_GE(Numbers().LastInvoiceNumber,
                  DocumentNumberValue(day.value("FAT 00123")).value_or(0));

        // Reopened from disk and run again: pages, day file, counter and
        // report agree, one document per customer.
        ASSERT_TRUE(LoadDayBook());
        const BatchResult again = newRun();
        EXPECT_TRUE(again.problems.isEmpty()) << again.problems.join('\n').toStdString();
        EXPECT_EQ(documentsOnDisk(), newNumbers);
        const QMap<QString, QString> after = numbersInDayFile();
        for (auto it = newNumbers.begin(); it != newNumbers.end(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()[0]) << it.key().toStdString();
        Numbers() = {};
        LoadLastNumbers();
        EXPECT_EQ(Numbers().LastInvoiceNumber, 51);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, 5);
        const QByteArray report = fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt");
        EXPECT_TRUE(report.contains("numero Fatture emesse = 2\r\n"));
        EXPECT_TRUE(report.contains("numero Note di credito = 1\r\n"));
    }
}

TEST_F(InvoiceBatch, ADayFileThatCannotBeSavedStopsTheRunBeforeAnyPageOrPaper) {
    earlierRun();
    const QByteArray dayBefore = fx.app.read("2024/20240115.txt");
    const QMap<QString, QStringList> before = documentsOnDisk();
    const LastNumbers numbersBefore = Numbers();
    // The day file's folder cannot take the new file.
    const QString dayFile = Day().DayFilePath;
    Day().DayFilePath = fx.app.file("missing/20240115.txt");
    BatchOptions options;
    options.folder = fx.folder();
    options.wholeRun = true;
    options.writeReport = true;
    int printed = 0;
    options.printInvoice = [&](const BatchDocument&) { return ++printed > 0; };
    DocumentOutcomes outcomes;
    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbOK);
    const BatchResult done =
        WriteDocumentBatch({batchDocument(DocumentKind::Invoice, "00123", "00051", {1, 2}, 3, 9),
                            batchDocument(DocumentKind::CreditNote, "00300", "NA005", {4}, 1, -9)},
                           options, Data().DayBookTable, outcomes);
    Day().DayFilePath = dayFile;
    EXPECT_TRUE(done.stopped);
    EXPECT_EQ(plat::DialogScript::messages().size(), 1); // the save's own message
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(documentsOnDisk(), before);
    EXPECT_EQ(fx.app.read("2024/20240115.txt"), dayBefore);
    // Nothing was issued: memory is as it was.
    EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 1), "00041");
    EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 4), "NA001");
    EXPECT_EQ(Numbers().LastInvoiceNumber, numbersBefore.LastInvoiceNumber);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, numbersBefore.LastCreditNoteNumber);
    EXPECT_TRUE(outcomes.failed(DocumentKind::Invoice, "00123"));
}

// The prints of a run's documents, made side by side, are each document's
// own as made alone, in the documents' order, for runs of every size.
TEST_F(InvoiceBatch, PrintsMadeSideBySideAreEachDocumentsOwnInOrder) {
    for (const int count : {0, 1, 31, 64, 65, 130, 257}) {
        SCOPED_TRACE(count);
        QList<BatchDocument> docs;
        for (int i = 0; i < count; ++i)
            docs << batchDocument(i % 3 ? DocumentKind::Invoice : DocumentKind::CreditNote,
                                  QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                                  QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')), {},
                                  1 + i % 7, 2.5 + i);
        std::vector<int> composed(size_t(count), 0);
        const std::vector<DocumentComposition::Prints> prints =
            CompositionPrints(count, [&](int i) {
                ++composed[size_t(i)];
                return BatchDocumentComposition(docs.at(i));
            });
        ASSERT_EQ(prints.size(), size_t(count));
        EXPECT_EQ(composed, std::vector<int>(size_t(count), 1)) << "each composed once";
        for (int i = 0; i < count; ++i) {
            const DocumentComposition::Prints alone = BatchDocumentComposition(docs.at(i)).prints();
            EXPECT_EQ(prints[size_t(i)].fingerprint, alone.fingerprint) << i;
            EXPECT_EQ(prints[size_t(i)].parts.prints, alone.parts.prints) << i;
        }
    }
}

// A whole run composes its documents side by side: each document it issues
// is the one composed alone from its entry, for a day of many customers.
TEST_F(InvoiceBatch, AWholeRunIssuesEachDocumentAsComposedAlone) {
    TextTable& customers = Data().Customers;
    customers = TextTable(CustomerField::Count, 0);
    QList<SaleRow> rows;
    for (int c = 0; c < 150; ++c) {
        const QString code = QStringLiteral("%1").arg(200 + c, 5, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("Cliente %1").arg(c);
        customers.appendRow(CustomerRow(code, name));
        for (int k = 0; k <= c % 4; ++k)
            rows.append({QString::number(rows.size() + 1), name, code, k % 2 ? "Orata" : "Rombo",
                         k == 2 ? "FAO 37" : "", QString::number(1 + k) + ",5",
                         QString::number(c % 5 == 4 ? -3 : 7 + k), k == 1 ? "22" : "10"});
    }
    freshDay(rows);
    Numbers() = LastNumbers{0, 0, 0, 0};
    TextTable invoices = BuildDocumentEntries(Data().DayBookTable, DocumentKind::Invoice);
    NumberInvoices(invoices, 1);
    TextTable notes = BuildDocumentEntries(Data().DayBookTable, DocumentKind::CreditNote);
    NumberCreditNotes(notes, 1);
    ASSERT_GE(EntryCount(invoices) + EntryCount(notes), 150);
    DocumentRunSteps steps;
    QStringList told;
    steps.problem = [&](const QString& why) { told << why; };
    DocumentOutcomes outcomes;
    const BatchResult done =
        RunDocumentBatch(Data().DayBookTable, invoices, notes, fx.folder(), steps, outcomes);
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    EXPECT_EQ(done.invoices, EntryCount(invoices));
    EXPECT_EQ(done.creditNotes, EntryCount(notes));
    QHash<QString, QByteArray> issued;
    for (const IssuedDocument& d : IssuedDocumentsOfDay(Day().DayKey))
        issued.insert(QString::number(int(d.kind)) + d.party + QString::number(d.number),
                      d.fingerprint);
    for (const auto& [entries, kind] :
         {std::pair{&invoices, DocumentKind::Invoice}, std::pair{&notes, DocumentKind::CreditNote}})
        for (int r = 1; r <= EntryCount(*entries); ++r) {
            DocumentOutcomes alone;
            const std::optional<BatchDocument> doc =
                PrepareDocument(Data().DayBookTable, *entries, r, kind, nullptr, steps, alone);
            ASSERT_TRUE(doc.has_value()) << r;
            const QString key = QString::number(int(IssuedKindOf(kind))) + doc->code +
                                QString::number(DocumentNumberValue(doc->number).value_or(0));
            EXPECT_EQ(issued.value(key), BatchDocumentFingerprint(*doc)) << key.toStdString();
        }
}

// The documents of a run may come in any order of their numbers: the
// counters end at the highest number of each kind the run gives, in memory
// and on disk, and never below what they held.
TEST_F(InvoiceBatch, TheCountersEndAtTheHighestNumberOfEachKindWhateverTheOrder) {
    struct Case {
        const char* name;
        LastNumbers before;
        QList<std::pair<DocumentKind, QString>> numbers; // in the run's order
        qint32 invoice, creditNote;                      // the counters after
    };
    const DocumentKind fat = DocumentKind::Invoice, nac = DocumentKind::CreditNote;
    const Case cases[] = {
        {"highest in the middle",
         {0, 0, 1, 43},
         {{nac, "NA003"},
          {nac, "NA007"},
          {nac, "NA005"},
          {fat, "00045"},
          {fat, "00049"},
          {fat, "00047"}},
         49,
         7},
        {"highest first", {0, 0, 1, 43}, {{fat, "00052"}, {fat, "00044"}, {fat, "00046"}}, 52, 1},
        {"all below the stored ones",
         {0, 0, 9, 60},
         {{nac, "NA004"}, {nac, "NA002"}, {fat, "00045"}, {fat, "00041"}},
         60,
         9},
    };
    const QStringList codes{"00123", "00205", "00300"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<SaleRow> rows;
        QList<IssuingDocument> docs;
        int seen[2] = {0, 0};
        for (const auto& [kind, number] : c.numbers) {
            const QString code = codes.at(seen[kind == fat ? 0 : 1]++);
            const int row = int(rows.size()) + 1;
            rows.append({QString::number(row), "Cliente " + code, code, "Orata", "", "1",
                         kind == fat ? "8" : "-8"});
            const BatchDocument doc = batchDocument(kind, code, number, {row}, 1, 8);
            docs.append({kind, code, number, {row}, BatchDocumentFingerprint(doc)});
        }
        // Saved at once, or held in memory for a save to come.
        for (const bool save : {true, false}) {
            SCOPED_TRACE(save ? "saved" : "in memory");
            freshDay(rows);
            Numbers() = c.before;
            ASSERT_TRUE(SaveLastNumbers());
            bool cancelled = true;
            ASSERT_TRUE(IssueDocumentNumbers(Data().DayBookTable, docs, save, &cancelled));
            EXPECT_FALSE(cancelled);
            EXPECT_EQ(Numbers().LastInvoiceNumber, c.invoice);
            EXPECT_EQ(Numbers().LastCreditNoteNumber, c.creditNote);
            if (!save) continue;
            Numbers() = {};
            LoadLastNumbers();
            EXPECT_EQ(Numbers().LastInvoiceNumber, c.invoice);
            EXPECT_EQ(Numbers().LastCreditNoteNumber, c.creditNote);
        }
    }
}

TEST_F(InvoiceBatch, FailedPagesKeepTheirNumberAndAreToldOnce) {
    earlierRun();
    // Neither document's pages can be named (an agent code no file name can
    // carry).
    BatchOptions options;
    options.folder = fx.folder();
    DocumentOutcomes outcomes;
    const QList<BatchDocument> docs = {
        batchDocument(DocumentKind::Invoice, "00123", "00051", {1, 2}, 1, 9),
        batchDocument(DocumentKind::Invoice, "00205", "00052", {3}, 1, 9)};
    Firm().AgentCode = "00/77";
    const BatchResult done = WriteDocumentBatch(docs, options, Data().DayBookTable, outcomes);
    Firm().AgentCode = "00077";
    ASSERT_EQ(done.problems.size(), 1) << done.problems.join('\n').toStdString();
    EXPECT_TRUE(done.problems[0].contains("00123"));
    EXPECT_TRUE(done.problems[0].contains("questo e un altro)"));
    // The numbers stay given: a reprint gives the same ones, and the counter
    // will not give them again.
    EXPECT_EQ(numbersInDayFile()["FAT 00123"], "00051");
    EXPECT_EQ(numbersInDayFile()["FAT 00205"], "00052");
    Numbers() = {};
    LoadLastNumbers();
    EXPECT_EQ(Numbers().LastInvoiceNumber, 52);
    // The earlier pages stay.
    EXPECT_EQ(documentsOnDisk()["FAT 00123"], QStringList{"00041"});
}

TEST_F(InvoiceBatch, PrintedDocumentsAreMarkedAndReportedWithoutPages) {
    earlierRun();
    BatchDocument printed = batchDocument(DocumentKind::Invoice, "00123", "00051", {1, 2}, 3, 9);
    BatchOptions options;
    options.folder = fx.folder();
    QStringList paper;
    options.printInvoice = [&](const BatchDocument& doc) {
        // The number is on disk before the paper.
        EXPECT_EQ(numbersInDayFile()["FAT 00123"], "00051");
        paper << doc.number;
        return true;
    };
    options.wholeRun = true;
    options.writeReport = true;
    options.listed = {CustomerDocumentKey(DocumentKind::Invoice, "00123")};
    DocumentOutcomes outcomes;
    const BatchResult done = WriteDocumentBatch({printed}, options, Data().DayBookTable, outcomes);
    EXPECT_TRUE(done.problems.isEmpty());
    EXPECT_EQ(paper, QStringList{"00051"});
    EXPECT_EQ(done.invoices, 1);
    // The printed invoice stands for the customer's earlier pages; the
    // documents no longer listed go.
    EXPECT_TRUE(plat::ListFolder(fx.folder(), "*.txt").isEmpty());
    EXPECT_EQ(numbersInDayFile()["FAT 00123"], "00051");
    const QByteArray report = fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt");
    EXPECT_TRUE(report.contains("numero Fatture emesse = 1\r\n"));
    EXPECT_TRUE(report.contains("Fat n.00051 a: 00123 per euro      29,70\r\n"));
}

// A single print (the window's double click) of a document already on disk,
// stopped at any step and started again: its pages, its note of the latest
// print and the report went in place as one group.
TEST_F(InvoiceBatch, ASinglePrintStoppedAtAnyStepLeavesPagesAndReportOfOneGroup) {
    struct Case {
        const char* what;
        BatchDocument doc;
        QMap<QString, QStringList> printed; // the document as the report lists it after
    };
    const Case cases[] = {
        {"a new amount",
         batchDocument(DocumentKind::Invoice, "00205", "00042", {3}, 1, 12),
         {{"FAT 00205", {"13,20"}}}},
        {"another number and two pages",
         batchDocument(DocumentKind::Invoice, "00123", "00051", {1, 2}, 20, 9),
         {{"FAT 00123", {"198,00"}}}},
        {"a credit note renumbered",
         batchDocument(DocumentKind::CreditNote, "00300", "NA005", {4}, 1, -9),
         {{"NAC 00300", {"-9,90"}}}},
        {"printed again as it was",
         batchDocument(DocumentKind::Invoice, "00205", "00042", {3}, 1, 8),
         {{"FAT 00205", {"8,80"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto print = [&] {
            BatchOptions options;
            options.folder = fx.folder();
            options.writeReport = true;
            DocumentOutcomes outcomes;
            return WriteDocumentBatch(okToReprint({c.doc}), options, Data().DayBookTable, outcomes);
        };
        earlierRun();
        const QMap<QString, QStringList> before = fx.reported();
        QMap<QString, QStringList> after = before;
        after.insert(c.printed);
        int steps = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
        const BatchResult done = print();
        plat::AtomicBatch::SetStepHook({});
        ASSERT_TRUE(done.problems.isEmpty()) << done.problems.join('\n').toStdString();
        ASSERT_EQ(fx.reported(), after);
        ASSERT_EQ(fx.listedAmounts(), after);
        ASSERT_GT(steps, 4);

        for (int kill = 0; kill < steps; ++kill) {
            SCOPED_TRACE(kill);
            killedAt(kill, [&] { print(); });
            expectOneGroup(before, after);
            // Printed again, the document stands once, at its new amount.
            ASSERT_TRUE(LoadDayBook());
            EXPECT_TRUE(print().problems.isEmpty());
            EXPECT_EQ(fx.reported(), after);
            EXPECT_EQ(fx.listedAmounts(), after);
        }
    }
}

// A run of documents printed again as they were (written again over their
// own pages, with no note: nothing else of theirs is on disk) and of others
// printed anew (noted as their latest print), and of one no longer listed:
// stopped at any step and started again, every document is listed once, old
// or new, with the report of the same group, and the run made again leaves
// one set of pages each, at the new amounts.
TEST_F(InvoiceBatch, ARunOfUnchangedAndChangedDocumentsStoppedAtAnyStepListsEachOnce) {
    auto run = [&] {
        return wholeRun({batchDocument(DocumentKind::Invoice, "00123", "00041", {1, 2}, 17, 8),
                         batchDocument(DocumentKind::Invoice, "00205", "00042", {3}, 1, 10),
                         batchDocument(DocumentKind::CreditNote, "00300", "NA001", {4}, 1, -8)});
    };
    earlierRun();
    const QMap<QString, QStringList> before = fx.reported();
    int steps = 0;
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    const BatchResult done = run();
    plat::AtomicBatch::SetStepHook({});
    ASSERT_TRUE(done.problems.isEmpty()) << done.problems.join('\n').toStdString();
    const QMap<QString, QStringList> after = {
        {"FAT 00123", {"149,60"}}, {"FAT 00205", {"11,00"}}, {"NAC 00300", {"-8,80"}}};
    ASSERT_EQ(fx.reported(), after);
    ASSERT_EQ(fx.listedAmounts(), after);
    ASSERT_GT(steps, 6);

    for (int kill = 0; kill < steps; ++kill) {
        SCOPED_TRACE(kill);
        killedAt(kill, [&] { run(); });
        expectOneGroup(before, after);
        ASSERT_TRUE(LoadDayBook());
        const BatchResult again = run();
        EXPECT_TRUE(again.problems.isEmpty()) << again.problems.join('\n').toStdString();
        EXPECT_EQ(fx.reported(), after);
        EXPECT_EQ(fx.listedAmounts(), after);
        const QMap<QString, QSet<QString>> pages = pageAmounts(fx.folder());
        EXPECT_EQ(pages.keys(), after.keys());
        for (auto it = pages.begin(); it != pages.end(); ++it)
            EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
    }
}

// A reprint with changed amounts stopped at any step (a kill), the next
// start, then one document printed on its own: the report lists every
// document once, at the amount of the one set of pages each has on disk,
// which is its old or its reprinted one (the document printed alone at its
// newest), and no superseded page stays beside them.
TEST_F(InvoiceBatch, AReprintStoppedAtAnyStepThenASinglePrintListEachDocumentOnce) {
    const QList<QString> all = {CustomerDocumentKey(DocumentKind::Invoice, "00123"),
                                CustomerDocumentKey(DocumentKind::Invoice, "00205"),
                                CustomerDocumentKey(DocumentKind::Invoice, "00999"),
                                CustomerDocumentKey(DocumentKind::CreditNote, "00300")};
    auto reprint = [&] {
        BatchOptions options;
        options.folder = fx.folder();
        options.wholeRun = true;
        options.writeReport = true;
        options.listed = QSet<QString>(all.begin(), all.end());
        DocumentOutcomes outcomes;
        return WriteDocumentBatch(
            okToReprint({batchDocument(DocumentKind::Invoice, "00123", "00041", {1, 2}, 17, 9),
                         batchDocument(DocumentKind::Invoice, "00205", "00042", {3}, 1, 10),
                         batchDocument(DocumentKind::Invoice, "00999", "00043", {5}, 1, 7),
                         batchDocument(DocumentKind::CreditNote, "00300", "NA001", {4}, 1, -9)}),
            options, Data().DayBookTable, outcomes);
    };
    auto printAlone = [&] {
        BatchOptions options;
        options.folder = fx.folder();
        options.writeReport = true;
        DocumentOutcomes outcomes;
        return WriteDocumentBatch(
            okToReprint({batchDocument(DocumentKind::Invoice, "00205", "00042", {3}, 1, 12)}),
            options, Data().DayBookTable, outcomes);
    };
    const QMap<QString, QStringList> oldAmounts = {{"FAT 00123", {"14960"}},
                                                   {"FAT 00205", {"880"}},
                                                   {"FAT 00999", {"880"}},
                                                   {"NAC 00300", {"-880"}}};
    const QMap<QString, QStringList> newAmounts = {{"FAT 00123", {"16830"}},
                                                   {"FAT 00205", {"1100"}},
                                                   {"FAT 00999", {"770"}},
                                                   {"NAC 00300", {"-990"}}};
    earlierRun();
    int steps = 0;
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    ASSERT_TRUE(reprint().problems.isEmpty());
    plat::AtomicBatch::SetStepHook({});
    ASSERT_GT(steps, 8);

    for (int kill = 0; kill <= steps; ++kill) {
        SCOPED_TRACE(kill);
        earlierRun();
        ASSERT_EQ(pageAmounts(fx.folder()).value("FAT 00123"), QSet<QString>{"14960"});
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == kill) throw Killed{};
        });
        if (kill < steps)
            EXPECT_THROW(reprint(), Killed);
        else
            EXPECT_TRUE(reprint().problems.isEmpty());
        plat::AtomicBatch::SetStepHook({});
        plat::RemoveSaveLeftovers(fx.app.path());
        ASSERT_TRUE(LoadDayBook());

        const BatchResult alone = printAlone();
        EXPECT_TRUE(alone.problems.isEmpty()) << alone.problems.join('\n').toStdString();
        const QMap<QString, QStringList> reported =
            reportedAmounts(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt"));
        const QMap<QString, QSet<QString>> pages = pageAmounts(fx.folder());
        EXPECT_EQ(reported.keys(), oldAmounts.keys());
        for (auto it = oldAmounts.begin(); it != oldAmounts.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // One set of pages, listed once at its amount.
            ASSERT_EQ(pages.value(it.key()).size(), 1);
            const QString amount = *pages.value(it.key()).begin();
            EXPECT_EQ(reported.value(it.key()), QStringList{euros(amount)});
            if (it.key() == "FAT 00205")
                EXPECT_EQ(amount, "1320");
            else
                EXPECT_TRUE(amount == it.value()[0] || amount == newAmounts[it.key()][0])
                    << amount.toStdString();
        }
    }
}

// A whole run and a single print that supersede earlier prints (other
// amounts, other numbers, a document withdrawn), stopped at any step,
// their clean-up's removals included: the next start alone (no later run)
// leaves the folder one print of each document, the one the report lists,
// says nothing, and leaves no clean-up owed. Printed through to the end,
// nothing is owed either.
TEST_F(InvoiceBatch, AReprintStoppedAtAnyStepIsCleanedUpByTheNextStart) {
    const struct {
        const char* what;
        std::function<BatchResult()> run;
    } runs[] = {
        {"whole run", [&] { return newRun(); }},
        {"single print",
         [&] {
             BatchOptions options;
             options.folder = fx.folder();
             options.writeReport = true;
             DocumentOutcomes outcomes;
             return WriteDocumentBatch(okToReprint({batchDocument(DocumentKind::Invoice, "00123",
                                                                  "00041", {1, 2}, 17, 11)}),
                                       options, Data().DayBookTable, outcomes);
         }},
    };
    const QString mark = fx.folder() + "/Ultima_stampa/pulizia_da_finire";
    for (const auto& r : runs) {
        earlierRun();
        QStringList steps;
        plat::AtomicBatch::SetStepHook([&](const QString& step) { steps << step; });
        ASSERT_TRUE(r.run().problems.isEmpty()) << r.what;
        plat::AtomicBatch::SetStepHook({});
        ASSERT_FALSE(steps.filter("rimozione ").isEmpty()) << r.what;
        EXPECT_FALSE(QFile::exists(mark)) << r.what;
        for (int kill = 0; kill <= steps.size(); ++kill) {
            SCOPED_TRACE(std::string(r.what) + ", killed at " +
                         (kill < steps.size() ? steps[kill].toStdString() : "no step"));
            if (kill < steps.size()) {
                killedAt(kill, [&] { r.run(); });
            } else {
                earlierRun();
                EXPECT_TRUE(r.run().problems.isEmpty());
            }
            EXPECT_TRUE(FinishPageCleanUps(fx.app.path()).isEmpty());
            EXPECT_FALSE(QFile::exists(mark));
            const QMap<QString, QStringList> reported = fx.reported();
            EXPECT_EQ(reported, fx.listedAmounts());
            const QMap<QString, QSet<QString>> pages = pageAmounts(fx.folder());
            EXPECT_EQ(pages.keys(), reported.keys());
            for (auto it = pages.begin(); it != pages.end(); ++it)
                EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
            // A start after that finds nothing more to do.
            EXPECT_TRUE(FinishPageCleanUps(fx.app.path()).isEmpty());
        }
    }
}

// A start that cannot remove the superseded pages (the disk gone read-only)
// names them and keeps the mark; the next start, the disk writable again,
// removes them and the mark.
TEST_F(InvoiceBatch, AStartThatCannotRemoveSupersededPagesNamesThemAndTriesAgain) {
    SmallDisk disk(fx.app.file("2024_fat"), 1024 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    earlierRun();
    QStringList steps;
    plat::AtomicBatch::SetStepHook([&](const QString& step) { steps << step; });
    ASSERT_TRUE(newRun().problems.isEmpty());
    plat::AtomicBatch::SetStepHook({});
    const int cleanUp = int(steps.indexOf("pulizia"));
    ASSERT_GE(cleanUp, 0);
    killedAt(cleanUp, [&] { newRun(); });
    const QString mark = fx.folder() + "/Ultima_stampa/pulizia_da_finire";
    ASSERT_TRUE(QFile::exists(mark));
    ASSERT_TRUE(disk.makeReadOnly());
    const QStringList told = FinishPageCleanUps(fx.app.path());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(fx.folder())) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("00123_FAT_00041_20240115_00077_14960_")) << told[0].toStdString();
    EXPECT_TRUE(QFile::exists(mark));
    ASSERT_TRUE(disk.makeWritable());
    EXPECT_TRUE(FinishPageCleanUps(fx.app.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(mark));
    const QMap<QString, QSet<QString>> pages = pageAmounts(fx.folder());
    EXPECT_EQ(pages.keys(), fx.reported().keys());
    for (auto it = pages.begin(); it != pages.end(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
}

// A document printed again in a graphic layout after a price changed: its
// earlier pages, at the old amount, give way with the report that lists the
// new one; stopped at any step and started again, the report and the pages
// the day's listing finds agree.
TEST_F(InvoiceBatch, AGraphicReprintRemovesTheEarlierPagesWithTheReport) {
    auto printGraphic = [&] {
        BatchOptions options;
        options.folder = fx.folder();
        options.writeReport = true;
        options.printInvoice = [](const BatchDocument&) { return true; };
        DocumentOutcomes outcomes;
        return WriteDocumentBatch(
            okToReprint({batchDocument(DocumentKind::Invoice, "00205", "00042", {3}, 1, 10)}),
            options, Data().DayBookTable, outcomes);
    };
    const QString oldPage = "00205_FAT_00042_20240115_00077_880_11.txt";
    earlierRun();
    int steps = 0;
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    ASSERT_TRUE(printGraphic().problems.isEmpty());
    plat::AtomicBatch::SetStepHook({});
    EXPECT_FALSE(plat::FileExists(fx.folder() + "/" + oldPage));
    EXPECT_EQ(reportedAmounts(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt"))
                  .value("FAT 00205"),
              QStringList{"11,00"});

    for (int kill = 0; kill < steps; ++kill) {
        SCOPED_TRACE(kill);
        earlierRun();
        ASSERT_TRUE(plat::FileExists(fx.folder() + "/" + oldPage));
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == kill) throw Killed{};
        });
        EXPECT_THROW(printGraphic(), Killed);
        plat::AtomicBatch::SetStepHook({});
        plat::RemoveSaveLeftovers(fx.app.path());
        const QStringList reported =
            reportedAmounts(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt"))
                .value("FAT 00205");
        bool listed = false;
        for (const ListedDocument& d : ListDocumentPageFiles(fx.folder(), "FAT"))
            listed = listed || d.FileName == oldPage;
        // The old page is listed exactly while the report still says 8,80.
        EXPECT_EQ(reported, QStringList{listed ? "8,80" : "11,00"});
    }
}

// A day of many customers, each with one document (every fourth a credit
// note, every fifth two pages), and a folder standing where one document's
// page goes.
class BlockedPage : public InvoiceBatch {
protected:
    QList<BatchDocument> docs;

    void manyDocuments(int count) {
        QList<SaleRow> rows;
        docs.clear();
        int invoice = 100, note = 0;
        for (int i = 1; i <= count; ++i) {
            const QString code = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            const bool credit = i % 4 == 0;
            rows.append({QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), "Cliente " + code,
                         code, "Orata", "", "1", credit ? "-8" : "8"});
            const QString number =
                credit ? QStringLiteral("NA%1").arg(++note, 3, 10, QLatin1Char('0'))
                       : QStringLiteral("%1").arg(++invoice, 5, 10, QLatin1Char('0'));
            docs.append(batchDocument(credit ? DocumentKind::CreditNote : DocumentKind::Invoice,
                                      code, number, {i}, i % 5 == 0 ? 20 : 1, credit ? -8 : 8));
        }
        freshDay(rows);
        ASSERT_TRUE(SaveDayBook());
        Numbers() = LastNumbers{0, 0, 0, 100};
    }

    // The path of page `page` of document `index`, made a folder.
    QString block(int index, int page) {
        const BatchDocument& d = docs[index];
        const QString path = PageFilePath(DocumentPageFileName(d.code, d.kind, d.data),
                                          TextPageCount(int(d.data.Lines.size())), page);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    BatchResult run(DocumentOutcomes& outcomes) {
        BatchOptions options;
        options.folder = fx.folder();
        options.wholeRun = true;
        options.writeReport = true;
        options.listed = DayDocumentKeys(Data().DayBookTable);
        return WriteDocumentBatch(docs, options, Data().DayBookTable, outcomes);
    }

    static QString key(const BatchDocument& d) {
        return (d.kind == DocumentKind::Invoice ? "FAT " : "NAC ") + d.code;
    }

    // The report agrees with the pages, and every document but the blocked
    // one is there under its number.
    void expectAllBut(int blocked) {
        QMap<QString, QStringList> expected;
        for (int i = 0; i < docs.size(); ++i)
            if (i != blocked) expected[key(docs[i])] << docs[i].number;
        EXPECT_EQ(documentsOnDisk(), expected);
        EXPECT_EQ(fx.reported(), fx.listedAmounts());
        EXPECT_EQ(fx.reported().size(), docs.size() - 1);
    }
};

TEST_F(BlockedPage, EveryOtherDocumentIsWrittenAndTheBlockedOneNamed) {
    struct Case {
        const char* what;
        int index, page; // the document (from 0) and the page blocked
    };
    const Case cases[] = {
        {"the first invoice", 0, 1},  {"an invoice in the middle", 6, 1},
        {"a credit note", 3, 1},      {"the second page of a two-page invoice", 4, 2},
        {"the last document", 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manyDocuments(21);
        const QString blockedPath = block(c.index, c.page);
        const BatchDocument& blocked = docs[c.index];
        DocumentOutcomes outcomes;
        const BatchResult done = run(outcomes);
        expectAllBut(c.index);
        // One text names the document: its customer, its file and why.
        const QString told = done.problems.join('\n');
        EXPECT_EQ(done.problems.size(), 1) << told.toStdString();
        EXPECT_EQ(told.count("del cliente "), 1) << told.toStdString();
        EXPECT_TRUE(told.contains("del cliente " + blocked.code)) << told.toStdString();
        EXPECT_TRUE(told.contains(blockedPath)) << told.toStdString();
        EXPECT_TRUE(told.contains("directory")) << told.toStdString();
        EXPECT_EQ(done.invoices + done.creditNotes, 20);
        EXPECT_EQ(done.notProduced, 1);
        EXPECT_EQ(done.countsText(), "documenti scritti o stampati: 20, non fatti: 1");
        for (const BatchDocument& d : docs)
            EXPECT_EQ(outcomes.failed(d.kind, d.code), d.code == blocked.code)
                << d.code.toStdString();
        // Its number stays recorded for the next print.
        EXPECT_EQ(numbersInDayFile()[key(blocked)], blocked.number);
        Numbers() = {};
        LoadLastNumbers();
        EXPECT_EQ(Numbers().LastInvoiceNumber, 116);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, 5);
        // Once the folder is gone, printing again writes it under that number.
        QDir(blockedPath).removeRecursively();
        ASSERT_TRUE(LoadDayBook());
        DocumentOutcomes again;
        EXPECT_TRUE(run(again).problems.isEmpty());
        EXPECT_EQ(documentsOnDisk().value(key(blocked)), QStringList{blocked.number});
        EXPECT_EQ(fx.reported().size(), docs.size());
    }
}

TEST_F(BlockedPage, AKillAtAnyStepOfTheWriteAroundItThenAStartKeepPagesAndReportOne) {
    const int blocked = 2;
    manyDocuments(6);
    block(blocked, 1);
    int steps = 0;
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    DocumentOutcomes outcomes;
    run(outcomes);
    plat::AtomicBatch::SetStepHook({});
    expectAllBut(blocked);
    ASSERT_GT(steps, 8);
    for (int kill = 0; kill < steps; ++kill) {
        SCOPED_TRACE(kill);
        manyDocuments(6);
        block(blocked, 1);
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == kill) throw Killed{};
        });
        EXPECT_THROW(run(outcomes), Killed);
        plat::AtomicBatch::SetStepHook({});
        plat::RemoveSaveLeftovers(fx.app.path());
        // Whatever went in place went with its report: each document listed
        // once, at the amount of its pages; none is half written.
        const QMap<QString, QStringList> reported = fx.reported();
        EXPECT_EQ(reported, fx.listedAmounts());
        for (auto it = reported.begin(); it != reported.end(); ++it)
            EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
        const QMap<QString, QStringList> disk = documentsOnDisk();
        EXPECT_FALSE(disk.contains(key(docs[blocked])));
        // Started again: every document but the blocked one written.
        ASSERT_TRUE(LoadDayBook());
        DocumentOutcomes again;
        const BatchResult done = run(again);
        EXPECT_EQ(done.notProduced, 1);
        expectAllBut(blocked);
    }
}

// A run for some customers only (the excluded customers, the restaurants,
// all but the excluded, one customer) after a run of the whole day: every
// document it was not about keeps its pages and its report line.
TEST_F(InvoiceBatch, ARunForSomeCustomersKeepsEveryOtherDocument) {
    TextTable& customers = Data().Customers;
    customers = TextTable(CustomerField::Count, 0);
    customers.appendRow(CustomerRow("00101", "Bar Marino"));
    customers.appendRow(CustomerRow("00111", "Pesce Escluso", "ESCLUSO"));
    customers.appendRow(CustomerRow("00121", "Ristorante Lido", "-", "RISTORANTE"));
    customers.appendRow(CustomerRow("00131", "Zeta Pesca"));
    auto dayOfFour = [&] {
        freshDay({
            {"0001", "Bar Marino", "00101", "Orata", "", "1", "8"},
            {"0002", "Pesce Escluso", "00111", "Orata", "", "1", "9"},
            {"0003", "Ristorante Lido", "00121", "Orata", "", "1", "10"},
            {"0004", "Zeta Pesca", "00131", "Orata", "", "1", "11"},
            {"0005", "Bar Marino", "00101", "Rombo", "", "1", "-3"},
        });
        Numbers() = LastNumbers{0, 0, 0, 9};
    };
    auto runOf = [&](TextTable invoices) {
        DocumentRunSteps steps;
        QStringList told;
        steps.problem = [&](const QString& why) { told << why; };
        TextTable notes = BuildDocumentEntries(Data().DayBookTable, DocumentKind::CreditNote);
        if (EntryCount(notes) > 0 && FirstUnnumberedEntry(notes) > 0) NumberCreditNotes(notes, 1);
        DocumentOutcomes outcomes;
        RunDocumentBatch(Data().DayBookTable, invoices, notes, fx.folder(), steps, outcomes);
        EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    };
    auto dayInvoices = [&] {
        TextTable inv = BuildDocumentEntries(Data().DayBookTable, DocumentKind::Invoice);
        SortEntries(inv, EntryField::Code);
        if (FirstUnnumberedEntry(inv) > 0) NumberInvoices(inv, 10);
        return inv;
    };
    struct Case {
        const char* what;
        std::function<void(TextTable&)> filter;
        QStringList about; // the invoices the run makes
    };
    const Case cases[] = {
        {"the excluded only",
         [&](TextTable& t) { FilterExcludedEntries(t, customers, true); },
         {"00111"}},
        {"all but the excluded",
         [&](TextTable& t) { FilterExcludedEntries(t, customers, false); },
         {"00101", "00121", "00131"}},
        {"the restaurants only",
         [&](TextTable& t) {
             FilterExcludedEntries(t, customers, false);
             FilterRestaurantEntries(t, customers);
         },
         {"00121"}},
        {"one customer, printed alone", {}, {"00131"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dayOfFour();
        runOf(dayInvoices()); // FAT 10 to 13 and NA001, all written
        const QMap<QString, QStringList> whole = fx.reported();
        ASSERT_EQ(whole.size(), 5);
        const QStringList pagesBefore = plat::ListFolder(fx.folder(), "*.txt");
        ASSERT_EQ(pagesBefore.size(), 5);
        ASSERT_TRUE(LoadDayBook());
        if (c.filter) {
            TextTable inv = dayInvoices();
            c.filter(inv);
            ASSERT_EQ(column(inv), c.about);
            runOf(inv);
        } else {
            // The window's single print: the document of one entry.
            const TextTable inv = dayInvoices();
            DocumentRunSteps steps;
            steps.problem = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
            DocumentOutcomes outcomes;
            const std::optional<BatchDocument> doc = PrepareDocument(
                Data().DayBookTable, inv, 4, DocumentKind::Invoice, nullptr, steps, outcomes);
            ASSERT_TRUE(doc);
            BatchOptions options = steps.batchOptions(fx.folder());
            options.writeReport = true;
            WriteDocumentBatch({*doc}, options, Data().DayBookTable, outcomes);
        }
        EXPECT_EQ(plat::ListFolder(fx.folder(), "*.txt"), pagesBefore);
        EXPECT_EQ(fx.reported(), whole);
        EXPECT_EQ(fx.listedAmounts(), whole);
    }

    // A document whose customer has no rows left in the day is withdrawn by
    // a run of any part of it.
    dayOfFour();
    runOf(dayInvoices());
    ASSERT_TRUE(LoadDayBook());
    Data().DayBookTable.removeRow(4); // 00131's one sale
    TextTable inv = dayInvoices();
    FilterExcludedEntries(inv, customers, true);
    runOf(inv);
    EXPECT_FALSE(fx.reported().contains("FAT 00131"));
    EXPECT_FALSE(fx.listedAmounts().contains("FAT 00131"));
    EXPECT_EQ(fx.reported().size(), 4);
}

TEST_F(InvoiceBatch, AssemblingAnEntry) {
    Data().DayBookTable = DayBookOf({
        {"0001", "Bar Marino", "00123", "Orata", "", "2", "8"},
        {"0002", "Marino Bar", " 00123", "Spigola", "", "1", "-5"},
        {"0003", "Trattoria Lido", "00205", "Orata", "", "kg?", "8"},
    });
    struct Case {
        const char* what;
        DocumentKind kind;
        const char* code;
        const char* number;
        bool ok;
        int rows;
        const char* problem; // start of *problem when not ok
    };
    const Case cases[] = {
        {"an invoice", DocumentKind::Invoice, "00123", "00041", true, 1, ""},
        {"a credit note under another spelling of the code", DocumentKind::CreditNote, "00123 ",
         "NA007", true, 1, ""},
        {"no rows of that kind", DocumentKind::CreditNote, "00205", "NA008", true, 0, ""},
        {"an invoice without number", DocumentKind::Invoice, "00123", " ", false, 0,
         "Mancano numeri di fattura...del cliente 00123"},
        {"a credit note without number", DocumentKind::CreditNote, "00123", "NA", false, 0,
         "Manca il numero di nota di accredito a 00123..."},
        {"an unknown customer", DocumentKind::Invoice, "00999", "00042", false, 0,
         "Il cliente 00999 non è stato trovato..."},
        {"a row that cannot be used", DocumentKind::Invoice, "00205", "00042", false, 0,
         "Peso \"kg?\" non numerico alla riga 0003 del cliente Trattoria Lido (00205)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextTable entries = EmptyEntries();
        entries(EntryField::Code, 1) = c.code;
        entries(EntryField::Number, 1) = c.number;
        entries(EntryField::Reference, 1) = "D1";
        BatchDocument doc;
        QString problem;
        EXPECT_EQ(
            AssembleDocument(Data().DayBookTable, entries, 1, c.kind, nullptr, &doc, &problem),
            c.ok);
        if (c.ok)
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.startsWith(QString::fromUtf8(c.problem))) << problem.toStdString();
        // A document left without its number names its customer and day,
        // and that it is not printed.
        if (!c.ok && QString::fromUtf8(c.problem).startsWith(QStringLiteral("Manca"))) {
            EXPECT_TRUE(problem.contains(QStringLiteral("\nBar Marino (00123), ") +
                                         Day().DayDateText + QStringLiteral(": la ")) &&
                        problem.contains(QStringLiteral("non è stampata")))
                << problem.toStdString();
        }
        EXPECT_EQ(doc.dayRows.size(), c.rows);
        if (c.ok && c.rows > 0) {
            EXPECT_EQ(doc.code, "00123");
            EXPECT_EQ(doc.context.CustName, "Bar Marino");
            EXPECT_EQ(c.kind == DocumentKind::Invoice ? doc.data.NumberText
                                                      : doc.data.CreditNoteNumberText,
                      c.number);
        }
    }
}

// Failures of one kind are told once, and the count of the others agrees
// with its noun.
TEST(FailureSummaryText, TellsTheFirstFailureAndHowManyMore) {
    const struct {
        int failures;
        QStringList texts;
    } cases[] = {
        {0, {}},
        {1, {"guasto 1"}},
        {2, {"guasto 1\r\n(Documenti non stampati: 2, questo e un altro)"}},
        {3, {"guasto 1\r\n(Documenti non stampati: 3, questo e altri 2)"}},
    };
    for (const auto& c : cases) {
        FailureSummary summary(QStringLiteral("Documenti non stampati"));
        for (int i = 1; i <= c.failures; ++i)
            summary.add(QStringLiteral("guasto %1").arg(i));
        EXPECT_EQ(summary.texts(), c.texts) << c.failures;
    }
}

} // namespace
