#include "SmallDisk.h"
#include "TestSupport.h"

#include "platform/Dialogs.h"
#include "platform/PrinterQt.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <functional>

#include <gtest/gtest.h>

using namespace plat;

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;

class PrinterFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetPrinters(); }
    void TearDown() override { ResetPrinters(); }
    TempAppFolder folder;
};

using RecordingPrinter = PrinterFixture;

} // namespace

// ---- text placement and the current position ---------------------------------

TEST_F(RecordingPrinter, PrintPlacesTopLeftAndMovesToTheNextLine) {
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbMillimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(11);
    p.setCurrentX(30);
    p.setCurrentY(40);
    const double lineHeight = p.TextHeight(QStringLiteral("a"));
    ASSERT_GT(lineHeight, 3.5); // 11 points is about 4.3 mm with the line's leading
    ASSERT_LT(lineHeight, 5.0);

    EXPECT_TRUE(p.Print(QStringLiteral("Primo")));
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 40 + lineHeight);

    // Without a new line the position moves past the text.
    p.setCurrentX(10);
    EXPECT_TRUE(p.Print(QStringLiteral("Secondo"), false));
    EXPECT_DOUBLE_EQ(p.CurrentX(), 10 + p.TextWidth(QStringLiteral("Secondo")));
    EXPECT_DOUBLE_EQ(p.CurrentY(), 40 + lineHeight);

    // A line break starts the next line at the left edge; an empty text only moves down.
    p.setCurrentX(50);
    p.setCurrentY(100);
    EXPECT_TRUE(p.Print(QStringLiteral("riga uno\r\nriga due")));
    EXPECT_TRUE(p.Print(QString()));
    EXPECT_DOUBLE_EQ(p.CurrentY(), 100 + 3 * lineHeight);
    EXPECT_TRUE(p.EndDoc());

    const QList<DrawnItem> items = rec.items();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(rec.texts(), (QStringList{"Primo", "Secondo", "riga uno", "riga due"}));
    EXPECT_DOUBLE_EQ(items[0].x, 30);
    EXPECT_DOUBLE_EQ(items[0].y, 40);
    EXPECT_EQ(items[0].fontName, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(items[0].fontSize, 11);
    EXPECT_DOUBLE_EQ(items[0].width, p.TextWidth(QStringLiteral("Primo")));
    EXPECT_DOUBLE_EQ(items[2].x, 50);
    EXPECT_DOUBLE_EQ(items[3].x, 0);
    EXPECT_DOUBLE_EQ(items[3].y, 100 + lineHeight);
    EXPECT_EQ(rec.documents().size(), 1);
    EXPECT_EQ(rec.lastDocument().state, RecordedDocument::Ended);
}

TEST_F(RecordingPrinter, FontSettingsPersistAndFractionalSizesAreKept) {
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(8.25);
    p.setFontBold(true);
    p.setFontItalic(true);
    p.Print(QStringLiteral("uno"));
    p.setFontBold(false);
    p.Print(QStringLiteral("due"));
    p.EndDoc();

    EXPECT_DOUBLE_EQ(p.FontSize(), 8.25);
    EXPECT_EQ(p.FontName(), QStringLiteral("Times New Roman"));
    const QList<DrawnItem> items = rec.items();
    ASSERT_EQ(items.size(), 2);
    for (const DrawnItem& i : items) {
        EXPECT_EQ(i.fontName, QStringLiteral("Times New Roman"));
        EXPECT_DOUBLE_EQ(i.fontSize, 8.25);
        EXPECT_TRUE(i.italic);
    }
    EXPECT_TRUE(items[0].bold);
    EXPECT_FALSE(items[1].bold);

    // Refused values leave the setting as it was.
    EXPECT_FALSE(p.setFontSize(0));
    EXPECT_FALSE(p.setFontName(QStringLiteral("  ")));
    EXPECT_FALSE(p.setDrawWidth(0));
    EXPECT_FALSE(p.setOrientation(3));
    EXPECT_DOUBLE_EQ(p.FontSize(), 8.25);
    EXPECT_EQ(p.FontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(p.DrawWidth(), 1);
    EXPECT_EQ(p.Orientation(), 1);
}

TEST(PrinterFonts, WindowsFontsPrintWithTheirLiberationTwins) {
    struct Case {
        const char* name;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"arial", "Liberation Sans"},
                 {"Courier New", "Liberation Mono"},
                 {"Courier", "Liberation Mono"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Liberation Sans", "Liberation Sans"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PrinterFontFamily(QString::fromLatin1(c.name)), QString::fromLatin1(c.family))
            << c.name;
        const QFontInfo info(PrinterFont(QString::fromLatin1(c.name), 10, false, false));
        EXPECT_EQ(info.family(), QString::fromLatin1(c.family))
            << c.name << " (fonts-liberation installed?)";
    }
    // The printer's font list offers the Windows names next to the installed fonts.
    Printer p(std::make_unique<RecordingPrinterDevice>());
    const QStringList fonts = p.Fonts();
    for (const char* name : {"Arial", "Courier New", "Times New Roman", "Liberation Sans"})
        EXPECT_TRUE(fonts.contains(QString::fromLatin1(name))) << name;
}

TEST_F(RecordingPrinter, TextIsMeasuredWithTheRealFontMetrics) {
    UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbMillimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    // A proportional font: "W" is far wider than "i".
    EXPECT_GT(p.TextWidth(QStringLiteral("WWWW")), 2.5 * p.TextWidth(QStringLiteral("iiii")));
    // Twice the size, twice the width.
    const double w10 = p.TextWidth(QStringLiteral("Totale imponibile"));
    p.setFontSize(20);
    EXPECT_NEAR(p.TextWidth(QStringLiteral("Totale imponibile")), 2 * w10, 0.02 * w10);
    // Several lines: the widest line and one line height each.
    EXPECT_DOUBLE_EQ(p.TextWidth(QStringLiteral("ab\r\nabcdef")),
                     p.TextWidth(QStringLiteral("abcdef")));
    EXPECT_DOUBLE_EQ(p.TextHeight(QStringLiteral("a\r\nb\r\nc")),
                     3 * p.TextHeight(QStringLiteral("a")));
    // A fixed-pitch font: every character is as wide as any other; 10 points
    // of Courier New are 6 points (2.117 mm) a character (less a little: the
    // font is set in whole printer dots, as Windows does).
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    EXPECT_NEAR(p.TextWidth(QStringLiteral("iiii")), p.TextWidth(QStringLiteral("WWWW")), 1e-9);
    EXPECT_NEAR(p.TextWidth(QStringLiteral("0123456789")), 10 * 6 * 25.4 / 72, 0.1);
    // Arial 10: "0" is 0.556 em wide in Arial and in its twin.
    p.setFontName(QStringLiteral("Arial"));
    EXPECT_NEAR(p.TextWidth(QStringLiteral("0000000000")), 10 * 0.556 * 10 * 25.4 / 72, 0.1);
}

TEST_F(RecordingPrinter, SwitchingFontsBackAndForthMeasuresEachTextInItsOwnFont) {
    // Layouts change the font for nearly every text; whatever the printer
    // keeps from earlier fonts, a text is measured as a printer that has
    // never seen another font would measure it.
    struct Use {
        const char* font;
        double size;
        bool bold, italic;
        const char* text;
    };
    const Use uses[] = {
        {"Arial", 9, false, false, "Descrizione e Denom.scientifica"},
        {"Arial", 10, true, false, "Fattura n. 00051"},
        {"Courier New", 8.25, false, false, "00123 Bar Marino"},
        {"Arial", 9, false, true, "Descrizione e Denom.scientifica"},
        {"Arial", 9, false, false, "1.234,56"},
        {"Times New Roman", 9, false, false, "1.234,56"},
        {"Arial", 10, true, false, "1.234,56"},
        {"Arial", 9, false, false, "Descrizione e Denom.scientifica"},
        {"Arial", 9.5, false, false, "Descrizione e Denom.scientifica"},
    };
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbMillimeters);
    for (const Use& u : uses) {
        SCOPED_TRACE(std::string(u.font) + " " + std::to_string(u.size) + " " + u.text);
        Printer fresh(std::make_unique<RecordingPrinterDevice>());
        for (Printer* q : {&p, &fresh}) {
            q->setScaleMode(vbMillimeters);
            q->setFontName(QString::fromLatin1(u.font));
            q->setFontSize(u.size);
            q->setFontBold(u.bold);
            q->setFontItalic(u.italic);
        }
        const QString text = QString::fromLatin1(u.text);
        EXPECT_DOUBLE_EQ(p.TextWidth(text), fresh.TextWidth(text));
        EXPECT_DOUBLE_EQ(p.TextHeight(text), fresh.TextHeight(text));
        ASSERT_TRUE(p.Print(text));
        EXPECT_DOUBLE_EQ(rec.lastDocument().items.last().widthMm, fresh.TextWidth(text));
    }
    p.EndDoc();
}

TEST_F(RecordingPrinter, RecordingAndPdfPrinterMeasureAlike) {
    UseRecordingPrinter();
    Printer pdf(QtPrinterDevice::pdfPrinter(PdfPrinterName(), PdfFolder()));
    Printer& rec = CurrentPrinter();
    for (Printer* p : {&rec, &pdf}) {
        p->setScaleMode(vbMillimeters);
        p->setFontName(QStringLiteral("Arial"));
        p->setFontSize(11);
        p->setFontBold(true);
    }
    for (const QString& t :
         {QStringLiteral("FATTURA N. 12 del 03/02/2024"), QStringLiteral("1.234,56")}) {
        EXPECT_NEAR(rec.TextWidth(t), pdf.TextWidth(t), 0.01) << t.toStdString();
        EXPECT_NEAR(rec.TextHeight(t), pdf.TextHeight(t), 0.01) << t.toStdString();
    }
    EXPECT_DOUBLE_EQ(rec.ScaleWidth(), pdf.ScaleWidth());
    EXPECT_DOUBLE_EQ(rec.ScaleHeight(), pdf.ScaleHeight());
}

// ---- scale ----------------------------------------------------------------------

TEST_F(RecordingPrinter, ScaleModesConvertThePrintableAreaAndThePosition) {
    UseRecordingPrinter(QStringLiteral("P"), QPageSize(QPageSize::A4), QMarginsF(5, 5, 5, 5));
    Printer& p = CurrentPrinter();
    EXPECT_EQ(p.ScaleMode(), vbTwips); // the printer's own scale until a document sets another
    struct Case {
        int mode;
        double perMm;
    } cases[] = {{vbMillimeters, 1},    {vbCentimeters, 0.1}, {vbTwips, kTwipsPerMm},
                 {vbPoints, 72 / 25.4}, {vbInches, 1 / 25.4}, {vbPixels, 600 / 25.4}};
    for (const Case& c : cases) {
        ASSERT_TRUE(p.setScaleMode(c.mode));
        EXPECT_NEAR(p.ScaleWidth(), 200 * c.perMm, 1e-9) << c.mode;
        EXPECT_NEAR(p.ScaleHeight(), 287 * c.perMm, 1e-9) << c.mode;
    }
    // The position stays where it is on the page when the scale changes.
    p.setScaleMode(vbMillimeters);
    p.setCurrentX(10);
    p.setCurrentY(20);
    p.setScaleMode(vbTwips);
    EXPECT_NEAR(p.CurrentX(), 10 * kTwipsPerMm, 1e-9);
    EXPECT_NEAR(p.CurrentY(), 20 * kTwipsPerMm, 1e-9);
    EXPECT_FALSE(p.setScaleMode(0));
    EXPECT_EQ(p.ScaleMode(), vbTwips);
    // Landscape swaps width and height.
    p.setScaleMode(vbMillimeters);
    p.setOrientation(vbPRORLandscape);
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 287);
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), 200);
}

TEST_F(RecordingPrinter, ItemsKeepTheCallersUnitsAndMillimetres) {
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbTwips);
    p.setCurrentX(567);
    p.setCurrentY(1134);
    p.Print(QStringLiteral("x"));
    p.EndDoc();
    const DrawnItem i = rec.items().at(0);
    EXPECT_EQ(i.scaleMode, vbTwips);
    EXPECT_DOUBLE_EQ(i.x, 567);
    EXPECT_DOUBLE_EQ(i.y, 1134);
    EXPECT_NEAR(i.xMm, 567 / kTwipsPerMm, 1e-9);
    EXPECT_NEAR(i.yMm, 1134 / kTwipsPerMm, 1e-9);
}

// ---- drawing --------------------------------------------------------------------

TEST_F(RecordingPrinter, LinesBoxesAndEllipses) {
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbMillimeters);
    p.setDrawWidth(3);
    EXPECT_TRUE(p.Line(10, 20, 110, 20));
    EXPECT_DOUBLE_EQ(p.CurrentX(), 110); // the position follows the line's end
    EXPECT_TRUE(p.Box(5, 6, 50, 30));
    EXPECT_TRUE(p.FilledBox(5, 6, 50, 30, vbRed));
    p.setDrawWidth(10);
    EXPECT_TRUE(p.Circle(100, 50, 11, vbBlack, 0.3));
    EXPECT_TRUE(p.Circle(60, 60, 10, -1, 2.0));
    EXPECT_TRUE(p.EndDoc());

    const QList<DrawnItem> items = rec.items();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].kind, DrawnItem::Line);
    EXPECT_DOUBLE_EQ(items[0].x2, 110);
    EXPECT_DOUBLE_EQ(items[0].y2, 20);
    EXPECT_EQ(items[0].drawWidth, 3);
    EXPECT_EQ(items[1].kind, DrawnItem::Box);
    EXPECT_EQ(items[1].color, vbBlack); // the drawing colour
    EXPECT_EQ(items[2].kind, DrawnItem::FilledBox);
    EXPECT_EQ(items[2].color, vbRed);
    EXPECT_DOUBLE_EQ(items[2].width, 45);
    EXPECT_DOUBLE_EQ(items[2].height, 24);
    // Aspect below 1: the radius is the horizontal one.
    EXPECT_EQ(items[3].kind, DrawnItem::Ellipse);
    EXPECT_DOUBLE_EQ(items[3].x, 100);
    EXPECT_DOUBLE_EQ(items[3].width, 22);
    EXPECT_NEAR(items[3].height, 6.6, 1e-9);
    EXPECT_EQ(items[3].drawWidth, 10);
    // Aspect above 1: the radius is the vertical one.
    EXPECT_DOUBLE_EQ(items[4].height, 20);
    EXPECT_DOUBLE_EQ(items[4].width, 10);
}

// ---- documents and pages ------------------------------------------------------------

TEST_F(RecordingPrinter, DocumentsPagesAndOrientation) {
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbMillimeters);
    EXPECT_FALSE(p.DocumentOpen()); // settings alone start nothing
    EXPECT_TRUE(rec.documents().isEmpty());
    p.setCurrentY(50);
    p.Print(QStringLiteral("pagina 1"));
    EXPECT_EQ(p.Page(), 1);
    p.setOrientation(vbPRORLandscape); // from the next page on
    EXPECT_TRUE(p.NewPage());
    EXPECT_EQ(p.Page(), 2);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0);
    p.Print(QStringLiteral("pagina 2"));
    EXPECT_TRUE(p.EndDoc());
    EXPECT_EQ(p.Page(), 0);

    p.Print(QStringLiteral("buttato"));
    EXPECT_TRUE(p.KillDoc());
    EXPECT_TRUE(p.EndDoc()); // nothing open: nothing to do

    ASSERT_EQ(rec.documents().size(), 2);
    const RecordedDocument& first = rec.documents()[0];
    ASSERT_EQ(first.pages.size(), 2);
    EXPECT_EQ(first.pages[0].orientation, 1);
    EXPECT_EQ(first.pages[1].orientation, 2);
    EXPECT_DOUBLE_EQ(first.pages[1].printableMm.width(), 289);
    EXPECT_EQ(first.itemsOnPage(2).at(0).text, QStringLiteral("pagina 2"));
    EXPECT_EQ(first.state, RecordedDocument::Ended);
    EXPECT_EQ(rec.documents()[1].state, RecordedDocument::Killed);
}

// A recording cleared and printed on again (a run made twice) records the
// new documents alone, whatever their sizes against those cleared, and a
// copy taken before the clear keeps what it had.
TEST_F(RecordingPrinter, ARecordingClearedHoldsOnlyTheDocumentsPrintedSince) {
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbMillimeters);
    const auto printRun = [&p](const QString& run, const QList<int>& lines) {
        QList<QStringList> expected;
        for (int d = 0; d < lines.size(); ++d) {
            QStringList texts;
            for (int k = 0; k < lines[d]; ++k) {
                texts << QStringLiteral("%1 documento %2 riga %3").arg(run).arg(d).arg(k);
                p.Print(texts.last());
            }
            EXPECT_TRUE(p.EndDoc());
            expected << texts;
        }
        return expected;
    };
    const auto textsOf = [](const QList<RecordedDocument>& documents) {
        QList<QStringList> out;
        for (const RecordedDocument& d : documents) {
            EXPECT_EQ(d.state, RecordedDocument::Ended);
            out << d.texts();
        }
        return out;
    };
    // Each run against the one before: fewer documents, more, each larger
    // than its place's, each smaller, one document of one line.
    const QList<QList<int>> runs = {{30, 5, 12},        {3},       {40, 40, 2, 7},
                                    {1, 1, 1, 1, 1, 1}, {60, 200}, {1}};
    QList<QStringList> before;
    QList<RecordedDocument> kept;
    for (int r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(r);
        const QList<QStringList> expected = printRun(QStringLiteral("giro %1").arg(r), runs[r]);
        EXPECT_EQ(textsOf(rec.documents()), expected);
        if (r > 0) {
            EXPECT_EQ(textsOf(kept), before);
        }
        kept = rec.documents();
        before = expected;
        rec.clear();
        EXPECT_TRUE(rec.documents().isEmpty());
        EXPECT_TRUE(rec.texts().isEmpty());
        EXPECT_EQ(textsOf(kept), before);
    }
}

TEST_F(RecordingPrinter, RefusedDocumentIsEndedAndReportedOnce) {
    RecordingPrinterDevice& rec = UseRecordingPrinter(QStringLiteral("Laser"));
    Printer& p = CurrentPrinter();
    rec.setRefuseDocuments(true);
    EXPECT_FALSE(p.Print(QStringLiteral("uno")));
    EXPECT_FALSE(p.Print(QStringLiteral("due")));
    EXPECT_FALSE(p.Line(0, 0, 10, 10));
    EXPECT_FALSE(p.DocumentOpen());
    EXPECT_FALSE(p.EndDoc()); // the failed document is closed, and said so
    const QStringList shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Laser")));
    EXPECT_FALSE(p.LastError().isEmpty());

    // The next document prints.
    rec.setRefuseDocuments(false);
    EXPECT_TRUE(p.Print(QStringLiteral("tre")));
    EXPECT_TRUE(p.EndDoc());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("tre")});
}

// Within a run no failed document has a box of its own: the run keeps the
// printer and the reasons, and its one text names them with the documents
// printed and not. A run within a run keeps its own documents' failures;
// after the runs the printer tells a failure in its box again.
TEST_F(RecordingPrinter, ARunTellsItsFailuresOnceInItsOwnText) {
    RecordingPrinterDevice& rec = UseRecordingPrinter(QStringLiteral("Laser"));
    Printer& p = CurrentPrinter();
    auto document = [&p](const char* text) {
        p.Print(QString::fromLatin1(text));
        return p.EndDoc();
    };
    {
        PrintRun run;
        EXPECT_TRUE(run.FailureText().isEmpty());
        ASSERT_TRUE(document("uno"));
        run.Printed(QStringLiteral("fattura 1"));
        rec.setRefuseDocuments(true);
        for (const char* d : {"due", "tre"}) {
            ASSERT_FALSE(document(d));
            run.NotPrinted(QStringLiteral("fattura ") + QLatin1String(d));
        }
        {
            PrintRun inner;
            rec.setRefuseDocuments(false);
            rec.setFailAtEnd(true);
            ASSERT_FALSE(document("quattro"));
            EXPECT_EQ(inner.Failures(), 1);
        }
        rec.setFailAtEnd(false);
        EXPECT_EQ(run.Failures(), 2);
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages()[0].toStdString();
        EXPECT_EQ(run.FailureText(),
                  "Stampa non riuscita sulla stampante \"Laser\": la stampante ha rifiutato il "
                  "documento\r\nNon stampati (2): fattura due, fattura tre\r\nStampati (1): "
                  "fattura 1");
    }
    rec.setRefuseDocuments(true);
    EXPECT_FALSE(document("cinque"));
    EXPECT_EQ(DialogScript::messages().size(), 1);
}

// A print that tells its own failure holds the printer's box back for its
// length, and gives it back as it found it: inside a caller that holds it
// too, the box stays held.
TEST_F(RecordingPrinter, FailuresToldByCallerGiveTheBoxBackAsTheyFoundIt) {
    UseRecordingPrinter(QStringLiteral("Laser"));
    Printer& p = CurrentPrinter();
    {
        FailuresToldByCaller outer(p);
        { FailuresToldByCaller inner(p); }
        EXPECT_FALSE(p.ReportsFailures());
    }
    EXPECT_TRUE(p.ReportsFailures());
}

TEST_F(RecordingPrinter, PageFailureThrowsTheDocumentAway) {
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    rec.setFailFromPage(2);
    EXPECT_TRUE(p.Print(QStringLiteral("pagina 1")));
    EXPECT_FALSE(p.NewPage());
    EXPECT_FALSE(p.Print(QStringLiteral("pagina 2")));
    EXPECT_FALSE(p.DocumentOpen());
    EXPECT_EQ(rec.lastDocument().state, RecordedDocument::Killed);
    EXPECT_EQ(DialogScript::messages().size(), 1);
    EXPECT_FALSE(p.EndDoc());
    EXPECT_EQ(DialogScript::messages().size(), 1);
}

TEST_F(RecordingPrinter, UnreadablePrinter) {
    RecordingPrinterDevice& rec = UseRecordingPrinter(QStringLiteral("Spenta"));
    rec.setAvailable(false);
    Printer& p = CurrentPrinter();
    EXPECT_EQ(p.DeviceName(), QString());
    EXPECT_EQ(p.Orientation(), 0);
    p.setOrientation(vbPRORPortrait);
    EXPECT_EQ(p.Orientation(), 0);
    EXPECT_FALSE(p.Print(QStringLiteral("x")));
    p.setReportFailures(false);
    EXPECT_FALSE(p.EndDoc());
    EXPECT_FALSE(p.Print(QStringLiteral("y")));
    EXPECT_FALSE(p.EndDoc());
    EXPECT_EQ(DialogScript::messages().size(), 1); // the second failure was not reported
}

TEST_F(RecordingPrinter, OpenDocumentIsEndedWhenThePrinterChanges) {
    // The first printer's device goes with it: its documents are kept in a
    // store that outlives it.
    const auto store = std::make_shared<QList<RecordedDocument>>();
    SetCurrentPrinter(std::make_unique<Printer>(std::make_unique<RecordingPrinterDevice>(
        QStringLiteral("A"), QPageSize(QPageSize::A4), QMarginsF(4, 4, 4, 4), 600, store)));
    CurrentPrinter().Print(QStringLiteral("in corso"));
    UseRecordingPrinter(QStringLiteral("B"));
    ASSERT_EQ(store->size(), 1);
    EXPECT_EQ(store->at(0).state, RecordedDocument::Ended);
}

// ---- the PDF printer ---------------------------------------------------------------

using PdfPrinter = PrinterFixture;

TEST_F(PdfPrinter, WritesEachDocumentToANewFileInThePdfFolder) {
    ASSERT_TRUE(SelectPrinter(PdfPrinterName()));
    Printer& p = CurrentPrinter();
    EXPECT_EQ(p.DeviceName(), PdfPrinterName());
    p.setScaleMode(vbMillimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(12);
    p.setCurrentX(20);
    p.setCurrentY(20);
    p.Print(QStringLiteral("Conto vendita numero 7"));
    p.Box(10, 10, 190, 60);
    p.setOrientation(vbPRORLandscape);
    p.NewPage();
    p.setCurrentX(20);
    p.setCurrentY(20);
    p.Print(QStringLiteral("Seconda pagina orizzontale"));
    ASSERT_TRUE(p.EndDoc()) << p.LastError().toStdString();

    const QString file = p.LastOutputFile();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(QFileInfo(file).absolutePath(),
              QFileInfo(folder.file(QStringLiteral("PDF"))).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Stampa_\\d{8}_\\d{6}(_\\d+)?\\.pdf$"))
                    .match(QFileInfo(file).fileName())
                    .hasMatch())
        << file.toStdString();

    const QString info =
        poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("2"), file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 842"))))
        << info.toStdString();
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+842(\\.\\d+)? x 595"))))
        << info.toStdString();
    const QString text = poppler(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Conto vendita numero 7"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Seconda pagina orizzontale"))) << text.toStdString();

    // A second document is a second file; a document thrown away leaves none.
    p.Print(QStringLiteral("altro"));
    ASSERT_TRUE(p.EndDoc());
    EXPECT_NE(p.LastOutputFile(), file);
    p.Print(QStringLiteral("annullato"));
    p.KillDoc();
    EXPECT_EQ(QDir(folder.file(QStringLiteral("PDF"))).entryList(QDir::Files).size(), 2);
}

// A named document is a file of that name with that title; a name already
// in the folder, from this run or an earlier one, is never written over.
// A QPrinter asks the print system for its printers, even for a PDF file: a
// printer only named or turned (the start form's caption) makes none; the
// first measure makes one, which the printer's documents then share.
TEST_F(PdfPrinter, MakesItsQPrinterOnlyWhenAMeasureOrADocumentNeedsIt) {
    const int before = QtPrinterDevice::printersMade();
    ASSERT_TRUE(SelectPrinter(PdfPrinterName()));
    Printer& p = CurrentPrinter();
    auto printOne = [&](const QString& text) {
        p.Print(text);
        ASSERT_TRUE(p.EndDoc()) << p.LastError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(p.LastOutputFile()));
    };
    struct Step {
        const char* what;
        std::function<void()> run;
        int made; // QPrinters made since the start, after the step
    } steps[] = {
        {"name", [&] { EXPECT_EQ(p.DeviceName(), PdfPrinterName()); }, 0},
        {"orientation", [&] { EXPECT_EQ(p.Orientation(), vbPRORPortrait); }, 0},
        {"available", [&] { EXPECT_TRUE(p.IsAvailable()); }, 0},
        {"turned", [&] { EXPECT_TRUE(p.setOrientation(vbPRORLandscape)); }, 0},
        {"page width", [&] { EXPECT_GT(p.ScaleWidth(), p.ScaleHeight()); }, 1},
        {"first document", [&] { printOne(QStringLiteral("uno")); }, 1},
        {"second document", [&] { printOne(QStringLiteral("due")); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(QtPrinterDevice::printersMade() - before, step.made);
    }
}

TEST_F(PdfPrinter, NamedDocumentsAreFilesOfTheirNameAndTitle) {
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("PDF"))));
    // Left by an earlier run of the program.
    folder.write(QStringLiteral("PDF/Fattura_00012_Bar-Marino_20261214.pdf"), "earlier");
    ASSERT_TRUE(SelectPrinter(PdfPrinterName()));
    Printer& p = CurrentPrinter();
    NameDocuments(DocKind::Invoice, QStringLiteral("00012"), QStringLiteral("Bar Marino"),
                  QStringLiteral("20261214"));
    QStringList written;
    for (int copy = 0; copy < 2; ++copy) {
        p.Print(QStringLiteral("Fattura N. 00012"));
        ASSERT_TRUE(p.EndDoc()) << p.LastError().toStdString();
        written.append(QFileInfo(p.LastOutputFile()).fileName());
    }
    EXPECT_EQ(written, (QStringList{QStringLiteral("Fattura_00012_Bar-Marino_20261214_2.pdf"),
                                    QStringLiteral("Fattura_00012_Bar-Marino_20261214_3.pdf")}));
    EXPECT_EQ(folder.read(QStringLiteral("PDF/Fattura_00012_Bar-Marino_20261214.pdf")),
              QByteArray("earlier"));
    const QString info = poppler(QStringLiteral("pdfinfo"), {p.LastOutputFile()});
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Title:\\s+Fattura_00012_Bar-Marino_20261214_3\\n"))))
        << info.toStdString();

    // The next kind of document carries its own name.
    NameDocuments(DocKind::ConsignmentAccount, QStringLiteral("0057"),
                  QStringLiteral("Pesca Adriatica"), QStringLiteral("20261214"));
    p.Print(QStringLiteral("Conto vendita"));
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(QFileInfo(p.LastOutputFile()).fileName(),
              QStringLiteral("ContoVendita_0057_Pesca-Adriatica_20261214.pdf"));
}

// The name of a document, made of its parts, is fit for a file name on
// every system and readable.
TEST(DocumentNames, PartsAreMadeFitForAFileName) {
    struct Case {
        QString kind, number, party, day, expected;
    };
    const Case cases[] = {
        {"Fattura", "00012", "Bar Marino", "20261214", "Fattura_00012_Bar-Marino_20261214"},
        {"ContoVendita", "0057", "Pesca Adriatica", "20261214",
         "ContoVendita_0057_Pesca-Adriatica_20261214"},
        {"Nota", "", "Città d'Orvanta  S.r.l.", "20261214", "Nota_Citta-d-Orvanta-S-r-l_20261214"},
        {"DDT", "______________", "Bar_Marino/Via: 1", "20261214", "DDT_Bar-Marino-Via-1_20261214"},
        {"Lista", "", "", "", "Lista"},
        {"Statistica", "", " ..Pesce** ", "", "Statistica_Pesce"},
        {"Privacy", "", QString(60, QLatin1Char('x')), "",
         "Privacy_" + QString(40, QLatin1Char('x'))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentName(c.kind, c.number, c.party, c.day), c.expected)
            << c.party.toStdString();
    // A name given in any other way is made fit part by part.
    EXPECT_EQ(DocumentFileBase(QStringLiteral("Privacy Bar Marino_2026")),
              QStringLiteral("Privacy-Bar-Marino_2026"));
}

// The recording printer keeps the name each document carried: the last one
// given to NameDocuments, unless the printer object was given its own.
TEST_F(RecordingPrinter, DocumentsCarryTheNameGivenLast) {
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.Print(QStringLiteral("senza nome"));
    p.EndDoc();
    NameDocuments(DocKind::TransportDoc, QStringLiteral("017"), QStringLiteral("Bar Marino"),
                  QStringLiteral("20261214"));
    for (int i = 0; i < 2; ++i) {
        p.Print(QStringLiteral("DDT"));
        p.EndDoc();
    }
    p.setDocumentName(QStringLiteral("Finestra"));
    p.Print(QStringLiteral("immagine"));
    p.EndDoc();
    ASSERT_EQ(rec.documents().size(), 4);
    EXPECT_EQ(rec.documents()[0].name, QString());
    EXPECT_EQ(rec.documents()[1].name, QStringLiteral("DDT_017_Bar-Marino_20261214"));
    EXPECT_EQ(rec.documents()[2].name, QStringLiteral("DDT_017_Bar-Marino_20261214"));
    EXPECT_EQ(rec.documents()[3].name, QStringLiteral("Finestra"));
}

TEST_F(PdfPrinter, TextLandsWhereTheLayoutPutIt) {
    ASSERT_TRUE(SelectPrinter(PdfPrinterName()));
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbMillimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    const QString word = QStringLiteral("Orvanta,Pescheria,Mercato,Ittico,Consegna,Fattura,Totale");
    p.setCurrentX(100 - p.TextWidth(word)); // ends at 100 mm
    p.setCurrentY(50);
    p.Print(word);
    ASSERT_TRUE(p.EndDoc());
    // pdftotext -bbox gives each word's box in points from the sheet's corner;
    // the printable area starts 4 mm in.
    const QString html =
        poppler(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), p.LastOutputFile(), QStringLiteral("-")});
    const QRegularExpression re(QStringLiteral(
        "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
        "yMax=\"([\\d.]+)\">Orvanta,Pescheria,Mercato,Ittico,Consegna,Fattura,Totale<"));
    const QRegularExpressionMatch m = re.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    const double ptPerMm = 72 / 25.4;
    EXPECT_NEAR(m.captured(3).toDouble(), (4 + 100) * ptPerMm, 0.6);
    EXPECT_NEAR(m.captured(1).toDouble(), (4 + 100 - p.TextWidth(word)) * ptPerMm, 0.6);
    EXPECT_NEAR(m.captured(2).toDouble(), (4 + 50) * ptPerMm, 1.5);
}

TEST_F(PdfPrinter, UnwritableFolderIsReportedAndLeavesNoJob) {
    // A file where the PDF folder should be: the folder cannot be made.
    folder.write(QStringLiteral("PDF"), "not a folder");
    ASSERT_TRUE(SelectPrinter(PdfPrinterName()));
    Printer& p = CurrentPrinter();
    EXPECT_FALSE(p.Print(QStringLiteral("x")));
    EXPECT_FALSE(p.DocumentOpen());
    EXPECT_FALSE(p.EndDoc());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains(PdfPrinterName()));
}

// A failure is told once. A layout that prepares its page twice throws the
// failed document away unclosed and begins it again: the same failure of
// that document is not told a second time. The next document, after
// EndDoc, is a print of its own and its failure is told; a document thrown
// away whole (not failed) leaves nothing told.
TEST_F(PdfPrinter, AFailureIsToldOnceForTheDocumentBegunAgainInItsPlace) {
    folder.write(QStringLiteral("PDF"), "not a folder");
    ASSERT_TRUE(SelectPrinter(PdfPrinterName()));
    Printer& p = CurrentPrinter();
    const struct {
        const char* name;
        std::function<void()> between; // what closes the first failed document
        int told;                      // messages once the second one failed
    } cases[] = {
        {"begun again after KillDoc", [&p] { p.KillDoc(); }, 1},
        {"begun again twice",
         [&p] {
             p.KillDoc();
             p.Print(QStringLiteral("x"));
             p.KillDoc();
         },
         1},
        {"a new document after EndDoc", [&p] { EXPECT_FALSE(p.EndDoc()); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript::clear();
        EXPECT_FALSE(p.Print(QStringLiteral("x")));
        c.between();
        EXPECT_FALSE(p.Print(QStringLiteral("y")));
        EXPECT_FALSE(p.EndDoc());
        const QStringList shown = DialogScript::messages();
        ASSERT_EQ(shown.size(), c.told);
        for (const QString& m : shown)
            EXPECT_TRUE(m.contains(QStringLiteral("Impossibile creare la cartella")));
    }
    // A document that prints in between: the next failure is told again.
    DialogScript::clear();
    EXPECT_FALSE(p.Print(QStringLiteral("x")));
    QFile::remove(folder.file(QStringLiteral("PDF")));
    p.KillDoc();
    EXPECT_TRUE(p.Print(QStringLiteral("stampato")));
    p.KillDoc();
    QDir(folder.file(QStringLiteral("PDF"))).removeRecursively();
    folder.write(QStringLiteral("PDF"), "not a folder");
    EXPECT_FALSE(p.Print(QStringLiteral("y")));
    EXPECT_FALSE(p.EndDoc());
    EXPECT_EQ(DialogScript::messages().size(), 2);
}

namespace {

// A document of a few pages of text, as long as a day's invoice.
void printPages(Printer& p, int pages) {
    p.setScaleMode(vbMillimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    for (int page = 1; page <= pages; ++page) {
        for (int line = 0; line < 40; ++line)
            p.Print(QStringLiteral("Pagina %1 riga %2: orata, spigola, rombo, sogliola, triglia")
                        .arg(page)
                        .arg(line));
        if (page < pages) p.NewPage();
    }
}

// The files in the PDF folder (the filler of a small disk left out).
QStringList pdfFolderFiles() {
    QStringList names = QDir(PdfFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeAll(QStringLiteral("filler"));
    return names;
}

} // namespace

// A PDF file that is not written whole is a failed print: the end of the
// document fails, the message names the file and the reason, and neither
// the file nor its temporary part stays. A full disk at each step of the
// file's writing, by the writer's test faults.
TEST_F(PdfPrinter, AFileNotWrittenWholeIsAFailedPrintNamingFileAndReason) {
    const WriteStage stages[] = {WriteStage::Open,   WriteStage::Write,  WriteStage::Flush,
                                 WriteStage::Commit, WriteStage::Rename, WriteStage::FolderSync};
    ASSERT_TRUE(SelectPrinter(PdfPrinterName()));
    Printer& p = CurrentPrinter();
    for (WriteStage stage : stages) {
        SCOPED_TRACE(int(stage));
        DialogScript::clear();
        {
            WriteFault fault(stage);
            printPages(p, 2);
            EXPECT_FALSE(p.EndDoc());
            EXPECT_GE(fault.failures(), 1);
        }
        EXPECT_TRUE(p.LastOutputFile().isEmpty());
        EXPECT_TRUE(
            p.LastError().startsWith("Impossibile scrivere il file " + PdfFolder() + "/Stampa_"))
            << p.LastError().toStdString();
        // A folder's sync fails as a broken disk makes it fail.
        EXPECT_TRUE(p.LastError().contains(stage == WriteStage::FolderSync ? ".pdf: errore"
                                                                           : ".pdf: disco pieno"))
            << p.LastError().toStdString();
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains(p.LastError()));
        EXPECT_EQ(pdfFolderFiles(), QStringList());
    }
    // Without the fault the same document prints.
    printPages(p, 2);
    ASSERT_TRUE(p.EndDoc()) << p.LastError().toStdString();
    EXPECT_EQ(pdfFolderFiles(), QStringList{QFileInfo(p.LastOutputFile()).fileName()});
}

// The same on a real disk that fills up while the PDF engine writes (the
// engine itself reports nothing), that is mounted read-only, and on a folder
// taken away while the document is drawn.
TEST_F(PdfPrinter, AFullReadOnlyOrVanishedFolderFailsThePrint) {
    ASSERT_TRUE(SelectPrinter(PdfPrinterName()));
    Printer& p = CurrentPrinter();

    printPages(p, 1);
    ASSERT_TRUE(QDir(PdfFolder()).removeRecursively());
    EXPECT_FALSE(p.EndDoc());
    EXPECT_TRUE(p.LastError().endsWith(".pdf: cartella mancante")) << p.LastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(PdfFolder()));

    SmallDisk disk(PdfFolder(), 512 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString reason;
    };
    const Case cases[] = {
        {"full part-way", [&] { disk.fill(8 * 1024); }, "disco pieno"},
        {"full", [&] { disk.fill(); }, "disco pieno"},
        {"read-only", [&] { ASSERT_TRUE(disk.makeReadOnly()); }, "disco in sola lettura"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript::clear();
        c.prepare();
        printPages(p, 6);
        EXPECT_FALSE(p.EndDoc());
        EXPECT_TRUE(p.LastError().endsWith(".pdf: " + c.reason)) << p.LastError().toStdString();
        EXPECT_EQ(DialogScript::messages().size(), 1);
        EXPECT_EQ(pdfFolderFiles(), QStringList());
        disk.makeWritable();
        disk.empty();
    }
    printPages(p, 6);
    EXPECT_TRUE(p.EndDoc()) << p.LastError().toStdString();
    EXPECT_EQ(pdfFolderFiles().size(), 1);
}

// ---- the printers offered -------------------------------------------------------------

using PrinterCatalog = PrinterFixture;

TEST_F(PrinterCatalog, SystemPrintersThenThePdfPrinter) {
    const QList<PrinterEntry> all = InstalledPrinters();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.last().deviceName, PdfPrinterName());
    QStringList names;
    for (const PrinterEntry& e : all)
        names.append(e.deviceName);
    names.removeLast();
    EXPECT_EQ(names, QPrinterInfo::availablePrinterNames());
    const QString def = QPrinterInfo::defaultPrinterName();
    EXPECT_EQ(DefaultPrinterName(), def.isEmpty() ? PdfPrinterName() : def);
    EXPECT_EQ(CurrentPrinter().DeviceName(), DefaultPrinterName());
    EXPECT_TRUE(DefaultPrinterEntry().startsWith(DefaultPrinterName() + QLatin1Char(',')));
}

TEST_F(PrinterCatalog, TestPrintersStandInForTheSystems) {
    UseTestPrinters(
        {TestPrinter{QStringLiteral("Laser")}, TestPrinter{QStringLiteral("Etichette")}},
        QStringLiteral("Etichette,winspool,Ne01:"));
    QStringList names;
    for (const PrinterEntry& e : InstalledPrinters())
        names.append(e.deviceName);
    EXPECT_EQ(names, (QStringList{"Laser", "Etichette", PdfPrinterName()}));
    EXPECT_EQ(DefaultPrinterName(), QStringLiteral("Etichette"));
    EXPECT_EQ(CurrentPrinter().DeviceName(), QStringLiteral("Etichette"));
    ASSERT_NE(CurrentRecording(), nullptr);

    EXPECT_TRUE(SelectPrinter(QStringLiteral("Laser")));
    EXPECT_EQ(CurrentPrinter().DeviceName(), QStringLiteral("Laser"));
    EXPECT_FALSE(SelectPrinter(QStringLiteral("laser"))); // names are exact
    EXPECT_EQ(CurrentPrinter().DeviceName(), QStringLiteral("Laser"));

    QSizeF size;
    ASSERT_TRUE(PrintableSizeMm(QStringLiteral("Laser"), PrinterSettings{}, &size));
    EXPECT_EQ(size, QSizeF(210, 297));
    ASSERT_TRUE(PrintableSizeMm(QStringLiteral("Laser"), PrinterSettings{8, 2, 1, 2},
                                &size)); // A3 landscape
    EXPECT_EQ(size, QSizeF(420, 297));
    ASSERT_TRUE(PrintableSizeMm(PdfPrinterName(), PrinterSettings{}, &size));
    EXPECT_EQ(size, QSizeF(202, 289));
    EXPECT_FALSE(PrintableSizeMm(QStringLiteral("Nessuna"), PrinterSettings{}, &size));

    // Merging keeps the printer's values where the wanted ones are not valid.
    PrinterSettings merged;
    ASSERT_TRUE(
        MergePrinterSettings(QStringLiteral("Laser"), PrinterSettings{0, 2, 0, 7}, &merged));
    EXPECT_EQ(merged.paperSize, 9);
    EXPECT_EQ(merged.orientation, 2);
    EXPECT_EQ(merged.copies, 1);
    EXPECT_EQ(merged.color, 2);
}

TEST_F(PrinterCatalog, NoPrinterAtAllGivesAnUnreadablePrinter) {
    UseTestPrinters({}, QStringLiteral(""), false);
    EXPECT_TRUE(InstalledPrinters().isEmpty());
    EXPECT_EQ(CurrentPrinter().DeviceName(), QString());
    EXPECT_EQ(CurrentPrinter().Orientation(), 0);
}

TEST_F(PrinterCatalog, ProgramsOwnSettingsDialog) {
    UseTestPrinters({TestPrinter{QStringLiteral("Laser")}}, QStringLiteral("Laser,winspool,Ne01:"));
    PrinterSettings s{9, 1, 2, 2};
    DialogScript::modal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("PrinterSettingsDialog"));
        auto* paper = w->findChild<QComboBox*>(QStringLiteral("cboPaper"));
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->currentData().toInt(), 9);
        EXPECT_EQ(w->findChild<QSpinBox*>(QStringLiteral("spnCopies"))->value(), 2);
        paper->setCurrentIndex(paper->findData(8));
        w->findChild<QRadioButton*>(QStringLiteral("optLandscape"))->setChecked(true);
        w->findChild<QCheckBox*>(QStringLiteral("chkColor"))->setChecked(false);
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    ASSERT_TRUE(ShowPrinterSettingsDialog(nullptr, QStringLiteral("Laser"), s));
    EXPECT_EQ(s.paperSize, 8);
    EXPECT_EQ(s.orientation, 2);
    EXPECT_EQ(s.copies, 2);
    EXPECT_EQ(s.color, 1);

    DialogScript::modal([](QWidget* w) {
        w->findChild<QRadioButton*>(QStringLiteral("optPortrait"))->setChecked(true);
        w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    EXPECT_FALSE(ShowPrinterSettingsDialog(nullptr, QStringLiteral("Laser"), s));
    EXPECT_EQ(s.orientation, 2); // cancelled: unchanged
}

TEST_F(RecordingPrinter, PictureIsDrawnIntoTheRectangle) {
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    QImage image(40, 20, QImage::Format_RGB888);
    image.fill(Qt::red);
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbMillimeters);
    EXPECT_TRUE(p.PaintPicture(image, 10, 20, 80, 40));
    EXPECT_FALSE(p.PaintPicture(QImage(), 0, 0, 1, 1));
    p.EndDoc();
    ASSERT_EQ(rec.items().size(), 1);
    EXPECT_EQ(rec.items()[0].kind, DrawnItem::Picture);
    EXPECT_DOUBLE_EQ(rec.items()[0].x2, 90);
    EXPECT_EQ(rec.items()[0].image.size(), QSize(40, 20));
}

TEST_F(RecordingPrinter, AWidthStaysRightHoweverManyTextsWereMeasuredSinceAndInWhichFont) {
    UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbMillimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    const QString caption = QStringLiteral("Peso netto WWW");
    const double first = p.TextWidth(caption);
    p.setFontSize(20);
    const double large = p.TextWidth(caption);
    // Many texts measured in between, more than any store of measured texts
    // keeps, with the caption measured again now and then, and in the other
    // font too: every answer is the first one of its font.
    for (int i = 0; i < 20000; ++i) {
        p.setFontSize(i % 3 == 0 ? 20 : 10);
        const QString other = QString::number(i) + QStringLiteral(" iiii");
        const double width = p.TextWidth(other);
        ASSERT_GT(width, 0) << i;
        if (i % 997 == 0) {
            p.setFontSize(10);
            ASSERT_DOUBLE_EQ(p.TextWidth(caption), first) << i;
            p.setFontSize(20);
            ASSERT_DOUBLE_EQ(p.TextWidth(caption), large) << i;
        }
    }
    p.setFontSize(10);
    EXPECT_DOUBLE_EQ(p.TextWidth(caption), first);
    EXPECT_GT(large, 1.9 * first);
}

// Amounts are measured without being shaped where the font allows it: every
// amount, in the fonts and sizes the documents use and in fonts that kern
// digits where kerning is on (Liberation Serif for "Times New Roman",
// Liberation Sans Narrow), measures exactly as the shaped text does (a
// right-aligned amount that measured otherwise would stand off its column);
// texts that are not amounts are shaped as before.
TEST_F(RecordingPrinter, AmountsMeasureExactlyAsTheirShapedText) {
    RecordingPrinterDevice& rec = UseRecordingPrinter();
    Printer& p = CurrentPrinter();
    p.setScaleMode(vbMillimeters);
    QStringList amounts = {QStringLiteral("0,00"),       QStringLiteral("1.234.567,89"),
                           QStringLiteral("-12,50"),     QStringLiteral("7,333"),
                           QStringLiteral("1.234,500"),  QStringLiteral("100"),
                           QStringLiteral("-"),          QStringLiteral(",.,"),
                           QStringLiteral("0123456789"), QStringLiteral("11,11"),
                           QStringLiteral("1"),          QStringLiteral("-0,01"),
                           QStringLiteral("12,50%"),     QStringLiteral("1 234,00"),
                           QStringLiteral("Totale 1,00")};
    quint32 seed = 20261216;
    const QString characters = QStringLiteral("0123456789.,-");
    for (int i = 0; i < 200; ++i) {
        QString text;
        for (int n = 1 + int((seed = seed * 1664525u + 1013904223u) >> 28); n > 0; --n)
            text += characters[int((seed = seed * 1664525u + 1013904223u) >> 16) % 13];
        amounts << text;
    }
    struct Font {
        const char* name;
        double size;
        bool bold;
        bool italic;
    };
    const Font fonts[] = {
        {"Arial", 10, false, false},       {"Arial", 8.5, true, false},
        {"Courier New", 10, false, false}, {"Times New Roman", 12, false, true},
        {"DejaVu Sans", 9, false, false},  {"DejaVu Serif", 14, true, false},
        {"Noto Sans", 11, false, false},   {"Liberation Sans Narrow", 7, false, false}};
    for (const Font& f : fonts) {
        SCOPED_TRACE(f.name);
        p.setFontName(QString::fromLatin1(f.name));
        p.setFontSize(f.size);
        p.setFontBold(f.bold);
        p.setFontItalic(f.italic);
        const QFontMetricsF shaped(
            PrinterFont(QString::fromLatin1(f.name), f.size, f.bold, f.italic),
            rec.metricsDevice());
        for (const QString& amount : amounts) {
            SCOPED_TRACE(amount.toStdString());
            // Twice: the first amount of a font decides how the font's
            // amounts are measured.
            for (int again = 0; again < 2; ++again)
                ASSERT_EQ(p.TextWidth(amount),
                          shaped.horizontalAdvance(amount) * 25.4 / rec.resolution());
        }
    }
}
