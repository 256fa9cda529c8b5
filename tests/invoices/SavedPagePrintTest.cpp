// Printing saved text pages: a whole document one landscape sheet a page,
// and first pages two to a portrait sheet for the archive.

#include "invoices/SavedPagePrint.h"
#include "InvoiceFixture.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

QByteArray pageText(const QString& first, int lines) {
    QByteArray b;
    for (int i = 0; i < lines; ++i)
        b += (i == 0 ? first.toLatin1() : QByteArray("riga ") + QByteArray::number(i + 1)) + "\r\n";
    return b;
}

class SavedPagePrint : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();
    void write(const QString& name, int lines = 55) {
        fx.app.write("2024_fat/20240115/" + name, pageText(name, lines));
    }
    QString path(const QString& name) const { return fx.folder() + "/" + name; }
};

TEST_F(SavedPagePrint, AWholeDocumentPrintsEachPageOnALandscapeSheetInPageOrder) {
    for (const char* p :
         {"00205_FAT_00043_20240115_00077_99_33.txt", "00205_FAT_00043_20240115_00077_99_31.txt",
          "00205_FAT_00043_20240115_00077_99_32.txt"})
        write(p);
    ASSERT_TRUE(PrintSavedDocument(path("00205_FAT_00043_20240115_00077_99_11.txt")));
    const auto& docs = rec->documents();
    ASSERT_EQ(docs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(docs[i].state, plat::RecordedDocument::Ended);
        ASSERT_EQ(docs[i].pages.size(), 1);
        EXPECT_EQ(docs[i].pages[0].orientation, 2);
        const QStringList texts = docs[i].texts();
        ASSERT_EQ(texts.size(), 55);
        EXPECT_TRUE(texts[0].endsWith(QStringLiteral("_3%1.txt").arg(i + 1)));
        // Every line lies on the sheet, the last one included, in Courier.
        const plat::DrawnItem& last = docs[i].items.last();
        EXPECT_LE(last.yMm + last.heightMm, docs[i].pages[0].printableMm.height() + 0.01);
        EXPECT_EQ(last.fontName, "Courier");
        EXPECT_DOUBLE_EQ(last.fontSize, 10);
    }
    // A document that has no page prints nothing.
    EXPECT_FALSE(PrintSavedDocument(path("00300_FAT_00050_20240115_00077_99_11.txt")));
    EXPECT_EQ(rec->documents().size(), 3);
}

// A page's lines keep their right border on the sheet: on a sheet too narrow
// for 132 characters at 10 points the page prints smaller, never cut.
TEST_F(SavedPagePrint, EveryLineEndsOnTheSheetWhateverItsWidth) {
    const QString line = " |" + QString(128, 'x') + " |";
    const struct {
        const char* what;
        QPageSize paper;
        bool smaller;
    } cases[] = {{"A4", QPageSize(QPageSize::A4), false}, {"A5", QPageSize(QPageSize::A5), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec = &plat::UseRecordingPrinter("Stampante di prova", c.paper);
        QByteArray page;
        for (int i = 0; i < 40; ++i)
            page += line.toLatin1() + "\r\n";
        fx.app.write("2024_fat/20240115/00205_FAT_00043_20240115_00077_99_11.txt", page);
        ASSERT_TRUE(PrintSavedDocument(path("00205_FAT_00043_20240115_00077_99_11.txt")));
        const plat::RecordedDocument& d = rec->documents().last();
        const double width = d.pages[0].printableMm.width();
        for (const plat::DrawnItem& i : d.items)
            if (i.kind == plat::DrawnItem::Text) {
                EXPECT_LE(i.xMm + i.widthMm, width + 0.01) << i.text.toStdString();
                EXPECT_EQ(i.fontSize < 10, c.smaller) << i.fontSize;
            }
    }
}

// The invoices a run wrote (each named as the run names it, by the name of
// a one-page print), two to a sheet in the folder's order; the folder's
// other documents (a credit note, an invoice of a customer the run did not
// list, kept from an earlier run) are not the run's.
TEST_F(SavedPagePrint, ArchiveSheetsPutTwoFirstPagesOfTheRunOnEachPortraitSheet) {
    for (const char* p :
         {"00101_FAT_00041_20240115_00077_10_11.txt", "00102_FAT_00042_20240115_00077_10_21.txt",
          "00102_FAT_00042_20240115_00077_10_22.txt", "00103_FAT_00043_20240115_00077_10_11.txt",
          "00104_FAT_00044_20240115_00077_10_11.txt", "00105_FAT_00045_20240115_00077_10_11.txt",
          "00106_NAC_NA001_20240115_00077_-10_11.txt", "00107_FAT_00039_20240115_00077_10_11.txt"})
        write(p, 53);
    QStringList run;
    for (const char* p :
         {"00105_FAT_00045_20240115_00077_10_11.txt", "00101_FAT_00041_20240115_00077_10_11.txt",
          "00102_FAT_00042_20240115_00077_10_11.txt", "00104_FAT_00044_20240115_00077_10_11.txt",
          "00103_FAT_00043_20240115_00077_10_11.txt", "00106_NAC_NA001_20240115_00077_-10_11.txt"})
        run << path(p);
    EXPECT_EQ(PrintArchiveSheets(fx.folder(), "FAT", run), 3);
    const auto& docs = rec->documents();
    ASSERT_EQ(docs.size(), 3);
    const double half = docs[0].pages[0].printableMm.height() / 2;
    for (const auto& d : docs) {
        EXPECT_EQ(d.pages.size(), 1);
        EXPECT_EQ(d.pages[0].orientation, 1);
    }
    // Sheet 1: the first invoice in the upper half, the first page of the
    // two-page one in the lower half; its second page is not printed.
    const QStringList sheet1 = docs[0].texts();
    ASSERT_EQ(sheet1.size(), 106);
    EXPECT_TRUE(sheet1[0].startsWith("00101_"));
    EXPECT_TRUE(sheet1[53].endsWith("_21.txt"));
    for (int i = 0; i < docs[0].items.size(); ++i) {
        const plat::DrawnItem& item = docs[0].items[i];
        if (i < 53)
            EXPECT_LE(item.yMm + item.heightMm, half + 0.01) << i;
        else
            EXPECT_GE(item.yMm, half) << i;
    }
    // Five documents: the last sheet has an empty lower half.
    EXPECT_EQ(docs[2].texts().size(), 53);
    EXPECT_TRUE(docs[2].texts()[0].startsWith("00105_"));
    QStringList firstLines;
    for (const auto& d : docs)
        for (const QString& t : d.texts())
            if (t.contains("_2024")) firstLines << t.left(5);
    EXPECT_EQ(firstLines, (QStringList{"00101", "00102", "00103", "00104", "00105"}));

    // A run that wrote no invoice prints no sheet of them.
    rec->clear();
    EXPECT_EQ(
        PrintArchiveSheets(fx.folder(), "FAT", {path("00106_NAC_NA001_20240115_00077_-10_11.txt")}),
        0);
    EXPECT_TRUE(rec->documents().isEmpty());
}

TEST_F(SavedPagePrint, OnlyTextFilesArePrinted) {
    write("00101_FAT_00041_20240115_00077_10_11.txt", 3);
    PrintPageFileHalf(path("00101_FAT_00041_20240115_00077_10_11.pdf"), 1);
    PrintPageFileHalf(QString(), 2);
    EXPECT_TRUE(rec->texts().isEmpty());
    PrintPageFileHalf(path("00101_FAT_00041_20240115_00077_10_11.TXT"), 2);
    const QList<plat::DrawnItem> items = rec->items();
    ASSERT_EQ(items.size(), 3);
    // From the middle of the sheet, the first line one step below it.
    EXPECT_GT(items[0].yMm, rec->lastDocument().pages[0].printableMm.height() / 2);
    EXPECT_EQ(items[0].fontName, "Courier");
    EXPECT_DOUBLE_EQ(items[0].fontSize, 7);
}

// A saved document or an archive sheet that does not print is told, naming
// what was not printed and why, and is not counted as printed: the printer's
// failure at the end of a sheet, and a page file that cannot be read.
TEST_F(SavedPagePrint, SheetsThatDoNotPrintAreNamedAndNotCounted) {
    const QString first = "00205_FAT_00043_20240115_00077_99_21.txt",
                  second = "00205_FAT_00043_20240115_00077_99_22.txt",
                  other = "00101_FAT_00041_20240115_00077_10_11.txt";
    for (const QString& name : {first, second, other})
        write(name, 5);
    const struct {
        const char* what;
        bool printerFails;
        QString unreadable;
        QStringList named;      // in the document's problem
        QStringList notOnPaper; // of the archive sheet's documents
    } cases[] = {
        {"printer", true, QString(), {first, second}, {other, first}},
        {"second page unreadable", false, second, {second}, {}},
        {"first page unreadable", false, first, {first}, {first}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec->setFailAtEnd(c.printerFails);
        std::unique_ptr<plat::ReadFault> fault;
        if (!c.unreadable.isEmpty()) fault = std::make_unique<plat::ReadFault>(c.unreadable);
        QString problem;
        EXPECT_FALSE(PrintSavedDocument(path(first), &problem));
        EXPECT_TRUE(problem.startsWith("Documento non stampato: " + first))
            << problem.toStdString();
        const QString detail = problem.mid(problem.indexOf("\r\n"));
        for (const QString& page : {first, second})
            EXPECT_EQ(detail.contains(page), c.named.contains(page)) << problem.toStdString();

        // Two documents: one archive sheet, not counted, named with both
        // and with the documents it leaves off paper.
        QStringList problems, notOnPaper;
        const QStringList run{path(other), path("00205_FAT_00043_20240115_00077_99_11.txt")};
        const int printed = c.printerFails || c.unreadable == first ? 0 : 1;
        EXPECT_EQ(PrintArchiveSheets(fx.folder(), "FAT", run), printed);
        EXPECT_EQ(PrintArchiveSheets(fx.folder(), "FAT", run, &problems, &notOnPaper), printed);
        QStringList expected;
        for (const QString& name : c.notOnPaper)
            expected << path(name);
        EXPECT_EQ(notOnPaper, expected);
        if (printed == 0) {
            ASSERT_EQ(problems.size(), 1);
            EXPECT_TRUE(problems[0].startsWith("Foglio dell'archivio non stampato (" + other +
                                               ", " + first + "):"))
                << problems[0].toStdString();
            for (const QString& name : {other, first})
                EXPECT_EQ(problems[0].contains("Non stampato: " + PageFileDocumentText(name)),
                          c.notOnPaper.contains(name))
                    << problems[0].toStdString();
        } else {
            EXPECT_TRUE(problems.isEmpty()); // the first pages read
        }
    }
    rec->setFailAtEnd(false);
    QString problem;
    EXPECT_FALSE(PrintSavedDocument(path("00300_FAT_00050_20240115_00077_99_11.txt"), &problem));
    EXPECT_TRUE(problem.contains("nessuna pagina salvata")) << problem.toStdString();
}

} // namespace
