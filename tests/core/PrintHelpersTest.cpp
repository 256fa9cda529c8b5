/*
 * Checks the page-printing helpers by drawing on a recording printer and reading back the
 * position, size, font and colour of what was drawn. A test normally fills in the global settings,
 * calls InitPrinterPage, which reads them and begins the document, draws, and then calls items(),
 * which ends the document and hands over the record. Printer state such as font size and line
 * width carries over from one helper to the next, so several tests look at what a call leaves
 * behind. The PDF test runs one layout twice and compares the words in the file with the recorded
 * positions.
 */
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"

#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

using plat::DrawnItem;

namespace {

// An A4 recording printer with 4 mm margins: 202 x 289 mm printable.
class PrintHelpers : public ::testing::Test {
protected:
    // The recording printer becomes the current one, so the helpers draw on it without being
    // handed a printer.
    void SetUp() override { rec = &plat::UseRecordingPrinter(QStringLiteral("Laser")); }
    // Looked up afresh on each call, because a test may install another printer midway, as the
    // print area test does.
    plat::Printer& printer() { return plat::CurrentPrinter(); }
    // Ends the document before reading, so it belongs after the last drawing call. To draw again a
    // test calls InitPrinterPage first, and rec->clear() if the earlier items must not be counted.
    QList<DrawnItem> items() {
        printer().EndDoc();
        return rec->items();
    }
    TempAppFolder folder;
    // Set only in SetUp. A test that installs another recording printer must not go on using rec
    // or items(), since rec still points to the first device.
    plat::RecordingPrinterDevice* rec = nullptr;
};

} // namespace

TEST_F(PrintHelpers, InitPrinterPagePreparesTheDocumentFont) {
    Settings().DocumentFontName = QStringLiteral("Courier New");
    Settings().DocumentFontSize = 10.5;
    Settings().PrintSideOffset = 10;
    // Switched off beforehand so that the bold found below can only come from InitPrinterPage.
    printer().setFontBold(false);
    InitPrinterPage();
    EXPECT_EQ(printer().ScaleMode(), plat::vbMillimeters);
    EXPECT_EQ(printer().FontName(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(printer().FontSize(), 10.5);
    EXPECT_TRUE(printer().FontBold());
    // The side offset counts twice: 210 - 2 x 4 gives the printable 202 mm, and 202 - 2 x 10
    // leaves 182.
    EXPECT_EQ(Printing().PrintAreaWidth, 202 - 20);
    // Has to stand before items(), which ends the document.
    EXPECT_TRUE(printer().DocumentOpen()); // the document has begun
    EXPECT_TRUE(items().isEmpty());        // but nothing is drawn
}

// Rounding comes last, after margins and side offsets are taken off. With 4.6 mm margins and a
// side offset of 3: 210 - 9.2 = 200.8, less 6 is 194.8, so 195.
TEST_F(PrintHelpers, PrintAreaWidthIsThePrintableWidthLessBothSidesRounded) {
    struct Case {
        double margin; // each side of the sheet
        int orientation;
        qint16 side;
        qint16 expected;
    } cases[] = {
        {4, 1, 0, 202},    {4, 1, 10, 182},
        {4, 2, 10, 269},   {4.25, 1, 0, 202}, // 201.5: halves to even
        {4.75, 1, 0, 200},                    // 200.5: halves to even
        {4.6, 1, 3, 195},                     // 200.8 - 6
    };
    for (const Case& c : cases) {
        // The margins are given when the printer is installed, so each case installs its own.
        plat::UseRecordingPrinter(QStringLiteral("P"), QPageSize(QPageSize::A4),
                                  QMarginsF(c.margin, c.margin, c.margin, c.margin));
        // Orientation and side offset must be in place before InitPrinterPage, which works the
        // width out from them. Landscape with 4 mm margins and an offset of 10 gives 297 - 8 - 20
        // = 269.
        plat::CurrentPrinter().setOrientation(c.orientation);
        Settings().PrintSideOffset = c.side;
        InitPrinterPage();
        EXPECT_EQ(Printing().PrintAreaWidth, c.expected)
            << c.margin << " " << c.orientation << " " << c.side;
    }
}

TEST_F(PrintHelpers, PrintTextAtPlacesTheTextAndLeavesItsFont) {
    InitPrinterPage();
    PrintTextAt(20, 30.4, QStringLiteral("Spett.le"), QStringLiteral("Times New Roman"), 14,
                kFalse);
    // Rounding halves upwards would give 21 for this x, so 20.5 tells the two ways of rounding
    // apart.
    PrintTextAt(20.5, 40, QStringLiteral("Ditta"), QStringLiteral("Arial"), 9, kTrue);
    // The font of the last text stays set on the printer, so a caller that wants the document font
    // again has to set it itself.
    EXPECT_EQ(printer().FontName(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(printer().FontSize(), 9);
    EXPECT_TRUE(printer().FontBold());
    const QList<DrawnItem> it = items();
    ASSERT_EQ(it.size(), 2);
    EXPECT_DOUBLE_EQ(it[0].x, 20);
    EXPECT_DOUBLE_EQ(it[0].y, 30); // 16-bit positions: rounded
    EXPECT_EQ(it[0].fontName, QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(it[0].fontSize, 14);
    EXPECT_FALSE(it[0].bold);
    EXPECT_DOUBLE_EQ(it[1].x, 20); // 20.5: halves to even
    EXPECT_TRUE(it[1].bold);
}

TEST_F(PrintHelpers, PrintCenteredPrintsTheTextTrimmedAndCentred) {
    InitPrinterPage();
    // The last argument is the middle of the text, not its left edge; 101 is half of the printable
    // 202 mm. With three blanks in front and two behind, centring before trimming would put the
    // words off the middle.
    EXPECT_TRUE(PrintCentered(50, QStringLiteral("   CONTO VENDITA  "), 101));
    const QList<DrawnItem> it = items();
    ASSERT_EQ(it.size(), 1);
    EXPECT_EQ(it[0].text, QStringLiteral("CONTO VENDITA"));
    EXPECT_NEAR(it[0].x + it[0].width / 2, 101, 1e-9);
    EXPECT_DOUBLE_EQ(it[0].y, 50);
}

TEST_F(PrintHelpers, PrintRightAlignedEndsAtXPlusWidth) {
    InitPrinterPage();
    EXPECT_TRUE(PrintRightAligned(100, 60, 30, QStringLiteral("1.234,56")));
    // Fractions survive here, unlike in PrintTextAt: 100.5 + 29.5 ends at 130 exactly, while an x
    // rounded to 100 would end at 129.5.
    EXPECT_TRUE(PrintRightAligned(100.5, 70.25, 29.5, QStringLiteral("Totale")));
    EXPECT_TRUE(PrintRightAligned(10, 80, 40, 12.5)); // a number in its text form
    const QList<DrawnItem> it = items();
    ASSERT_EQ(it.size(), 3);
    EXPECT_NEAR(it[0].x + it[0].width, 130, 1e-9);
    // A text of zero width standing at 130 would pass the right-edge check too, so the width is
    // checked by itself.
    EXPECT_GT(it[0].width, 5); // a real width, not zero
    EXPECT_NEAR(it[1].x + it[1].width, 130, 1e-9);
    EXPECT_DOUBLE_EQ(it[1].y, 70.25);
    EXPECT_EQ(it[2].text, QStringLiteral("12,5"));
    EXPECT_NEAR(it[2].x + it[2].width, 50, 1e-9);
}

TEST_F(PrintHelpers, RulesAndBoxes) {
    Settings().PrintSideOffset = 10;
    InitPrinterPage();
    // A drawing colour other than red lets the checks below tell which of the two colours a box
    // took.
    printer().setForeColor(0x808080);
    EXPECT_TRUE(DrawHLine(Settings().PrintSideOffset, 40, Printing().PrintAreaWidth, 3));
    // The helpers differ in the line width they leave behind: DrawHLine and DrawBoxAt keep the one
    // they were given, DrawVLine goes back to 1. Drawing code that follows must not count on the
    // width it had before.
    EXPECT_EQ(printer().DrawWidth(), 3); // stays set
    EXPECT_TRUE(DrawVLine(50, 40, 20, 5));
    EXPECT_EQ(printer().DrawWidth(), 1); // back to 1
    EXPECT_TRUE(DrawBoxAt(10, 100, 50.5, 20, plat::vbRed, 2, kFalse));
    EXPECT_TRUE(DrawBoxAt(10, 130, 50, 20, plat::vbRed, 2, kTrue));
    EXPECT_EQ(printer().DrawWidth(), 2);
    const QList<DrawnItem> it = items();
    ASSERT_EQ(it.size(), 4);
    // The full-width rule ends PrintSideOffset before the printable area's right edge.
    EXPECT_EQ(it[0].kind, DrawnItem::Line);
    EXPECT_DOUBLE_EQ(it[0].x, 10);
    // 10 + 182 = 192, the same as 202 - 10.
    EXPECT_DOUBLE_EQ(it[0].x2, printer().ScaleWidth() - 10);
    EXPECT_EQ(it[0].drawWidth, 3);
    EXPECT_EQ(it[1].drawWidth, 5);
    EXPECT_DOUBLE_EQ(it[1].y2, 60);
    // Outline: the drawing colour (the colour argument is not used); filled: the colour.
    EXPECT_EQ(it[2].kind, DrawnItem::Box);
    EXPECT_EQ(it[2].color, 0x808080);
    // The right edge is 10 + 50.5, so a box keeps fractions of a millimetre.
    EXPECT_DOUBLE_EQ(it[2].x2, 60.5);
    EXPECT_EQ(it[3].kind, DrawnItem::FilledBox);
    EXPECT_EQ(it[3].color, plat::vbRed);
}

TEST_F(PrintHelpers, RulesGivenNoWidthAreOneWideWhateverWasSetBefore) {
    InitPrinterPage();
    // A width of 5 left on the printer shows that the default of 1 comes from the helper and not
    // from the printer's state. It is set again before DrawVLine because DrawHLine has changed it
    // by then.
    printer().setDrawWidth(5);
    EXPECT_TRUE(DrawHLine(10, 40, 50));
    printer().setDrawWidth(5);
    EXPECT_TRUE(DrawVLine(10, 40, 50));
    const QList<DrawnItem> it = items();
    ASSERT_EQ(it.size(), 2);
    EXPECT_EQ(it[0].drawWidth, 1);
    EXPECT_EQ(it[1].drawWidth, 1);
    // The third argument is a length, not an end point: 10 + 50 = 60 across, and 40 + 50 = 90
    // down.
    EXPECT_DOUBLE_EQ(it[0].x2, 60);
    EXPECT_DOUBLE_EQ(it[1].y2, 90);
}

// The oval draws the mark its document composed, whatever the settings
// hold by the time it is drawn.
TEST_F(PrintHelpers, OvalMarkDrawsTheMarkItIsGiven) {
    // Both settings contradict the call: the oval is switched off and another mark is stored. The
    // drawing must follow the argument alone, so the decision whether to print an oval lies with
    // the caller.
    Settings().PrintOval = kFalse;
    Settings().ApprovalMark = QStringLiteral("IT 1452 CE");
    InitPrinterPage();
    EXPECT_TRUE(DrawOvalMark(165, 8, QStringLiteral("IT M1Z CE")));
    const QList<DrawnItem> it = items();
    ASSERT_EQ(it.size(), 2);
    EXPECT_EQ(it[0].kind, DrawnItem::Ellipse);
    EXPECT_EQ(it[1].text, QStringLiteral("IT M1Z CE"));
}

TEST_F(PrintHelpers, OvalMarkIsCentred19MillimetresToTheLeft) {
    Settings().PrintOval = kTrue;
    Settings().OvalLineWidth = 10;
    Settings().ApprovalMark = QStringLiteral("IT 1452 CE");
    InitPrinterPage();
    // The x given is not the centre: 165 - 19 = 146 is, for the ellipse and for the text inside
    // it. The y given is the centre as it stands.
    EXPECT_TRUE(DrawOvalMark(165, 20, Settings().ApprovalMark));
    // OvalLineWidth applies to the ellipse only; afterwards the printer is back at a width of 1.
    EXPECT_EQ(printer().DrawWidth(), 1);
    const QList<DrawnItem> it = items();
    ASSERT_EQ(it.size(), 2);
    EXPECT_EQ(it[0].kind, DrawnItem::Ellipse);
    // An ellipse is recorded by its centre, whereas a text is recorded by its left and top edge.
    // That is why the text checks below add half the width and half the height.
    EXPECT_DOUBLE_EQ(it[0].x, 146);
    EXPECT_DOUBLE_EQ(it[0].y, 20);
    EXPECT_DOUBLE_EQ(it[0].width, 22);
    EXPECT_NEAR(it[0].height, 6.6, 1e-9);
    EXPECT_EQ(it[0].drawWidth, 10);
    EXPECT_EQ(it[0].color, plat::vbBlack);
    EXPECT_EQ(it[1].text, QStringLiteral("IT 1452 CE"));
    EXPECT_DOUBLE_EQ(it[1].fontSize, 8);
    EXPECT_NEAR(it[1].x + it[1].width / 2, 146, 1e-9);
    EXPECT_NEAR(it[1].y + it[1].height / 2, 20, 1e-9);
}

// The mark is written at 8 points, so the caller's size has to be put back, and it comes back as a
// whole number with halves going to the even one: 10.5 becomes 10 but 11.5 becomes 12. A caller
// working with fractional sizes must set its size again after the oval.
TEST_F(PrintHelpers, OvalMarkGivesTheFontSizeBackInWholePoints) {
    Settings().PrintOval = kTrue;
    struct Case {
        double before, after;
    } cases[] = {{8.25, 8}, {10.5, 10}, {11.5, 12}, {11, 11}, {9.75, 10}};
    for (const Case& c : cases) {
        printer().setFontSize(c.before);
        DrawOvalMark(100, 10, QStringLiteral("IT 1452 CE"));
        EXPECT_DOUBLE_EQ(printer().FontSize(), c.after) << c.before;
    }
}

TEST_F(PrintHelpers, FooterLinesAboveY) {
    Settings().SanitaryDocFooter1 = QStringLiteral("Prodotto conforme");
    Settings().SanitaryDocFooter2 = QStringLiteral("Conservare a 0-4 gradi");
    Settings().SanitaryDocFromRight = 7;
    InitPrinterPage();
    // The y given is a lower limit and the lines stand above it: the first at 150 - 10 = 140, the
    // second 4 mm further down at 144. Both share one left edge.
    EXPECT_TRUE(PrintFooterLines(150, 20));
    const QList<DrawnItem> it = items();
    ASSERT_EQ(it.size(), 2);
    EXPECT_DOUBLE_EQ(it[0].x, 32);
    EXPECT_DOUBLE_EQ(it[0].y, 140);
    EXPECT_DOUBLE_EQ(it[1].x, 32);
    EXPECT_DOUBLE_EQ(it[1].y, 144);
    EXPECT_EQ(it[1].text, QStringLiteral("Conservare a 0-4 gradi"));
}

TEST_F(PrintHelpers, PrinterNameTexts) {
    QWidget window;
    // The caption is put together from the printer's name, two blanks and the orientation, and it
    // replaces the window's title. It does not follow later changes, so it is called again after
    // the orientation is set.
    ShowPrinterInCaption(&window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Laser  - Verticale"));
    EXPECT_EQ(PrinterOrientationText(), QStringLiteral("Stampante VERTICALE"));
    printer().setOrientation(plat::vbPRORLandscape);
    ShowPrinterInCaption(&window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Laser  - Orizzontale"));
    EXPECT_EQ(PrinterOrientationText(), QStringLiteral("Stampante ORIZZONTALE"));
    EXPECT_EQ(CurrentPrinterName(), QStringLiteral("Laser"));

    // Only the name gives way to the placeholder text. The orientation is still reported as set
    // above, landscape, even with no printer available.
    rec->setAvailable(false);
    EXPECT_EQ(CurrentPrinterName(), QStringLiteral("nessuna stampante..."));
    ShowPrinterInCaption(&window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("nessuna stampante...  - Orizzontale"));
    EXPECT_EQ(PrinterOrientationText(), QStringLiteral("Stampante ORIZZONTALE"));
}

TEST_F(PrintHelpers, PrinterFailuresArePassedOn) {
    // From here on no document can begin. InitPrinterPage and PrintTextAt are simply called and
    // must come back, while the helpers that return a result have to answer false.
    rec->setRefuseDocuments(true);
    printer().setReportFailures(false);
    InitPrinterPage(); // goes on
    PrintTextAt(10, 10, QStringLiteral("x"), QStringLiteral("Arial"), 10, kFalse);
    EXPECT_FALSE(DrawHLine(0, 10, 100));
    EXPECT_FALSE(DrawBoxAt(0, 0, 10, 10, 0, 1, kFalse));
    EXPECT_FALSE(PrintRightAligned(10, 10, 10, QStringLiteral("x")));
    EXPECT_FALSE(DrawHLine(0, 10, 100, 0)); // a line width of 0 is refused

    // The next document starts afresh even though nobody closed the failed one.
    rec->setRefuseDocuments(false);
    InitPrinterPage();
    PrintTextAt(10, 10, QStringLiteral("nuovo"), QStringLiteral("Arial"), 10, kFalse);
    // Only the new text counts; nothing from the refused document may turn up in the record.
    EXPECT_EQ(items().size(), 1);
}

// ---- a whole layout: the same on paper and in the recording -----------------------

namespace {

// A small consignment-account-like page, then a second page.
void drawSampleLayout() {
    // The settings the layout depends on are filled in here, because the second run starts from
    // freshly reset ones.
    Settings().DocumentFontName = QStringLiteral("Arial");
    Settings().DocumentFontSize = 10;
    Settings().PrintSideOffset = 10;
    Settings().PrintOval = kTrue;
    InitPrinterPage();
    PrintTextAt(10, 10, QStringLiteral("Pescheria Orvanta"), QStringLiteral("Arial"), 14, kTrue);
    PrintCentered(30, QStringLiteral(" CONTO VENDITA N. 12 "), 101);
    DrawHLine(10, 40, Printing().PrintAreaWidth, 2);
    PrintTextAt(12, 45, QStringLiteral("Orate"), QStringLiteral("Arial"), 10, kFalse);
    PrintRightAligned(140, 45, 40, QStringLiteral("1.234,56"));
    PrintTextAt(12, 52, QStringLiteral("Spigole"), QStringLiteral("Arial"), 10, kFalse);
    PrintRightAligned(140, 52, 40, QStringLiteral("78,90"));
    // The frame runs from 10 to 192 mm across and from 42 to 60 mm down, around the two rows at 45
    // and 52.
    DrawBoxAt(10, 42, 182, 18, 0, 1, kFalse);
    // The centre lies at 190 - 19 = 171, so an ellipse 22 mm wide ends at 182, inside the
    // printable 202 mm.
    DrawOvalMark(190, 80, QStringLiteral("IT 1452 CE"));
    plat::CurrentPrinter().NewPage();
    PrintTextAt(10, 10, QStringLiteral("Seconda"), QStringLiteral("Courier New"), 12, kFalse);
    // The document is ended here, since the caller reads the finished pages or the output file
    // straight afterwards.
    plat::CurrentPrinter().EndDoc();
}

} // namespace

TEST(PrintHelpersPdf, LayoutComesOutAsPdfAndAsRecording) {
    // There is no fixture here, so the test holds its own folder for as long as it runs.
    TempAppFolder folder;
    // The recording first.
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter(
        plat::PdfPrinterName(), QPageSize(QPageSize::A4), QMarginsF(4, 4, 4, 4));
    drawSampleLayout();
    // A copy of the list, needed further down after ResetPrinters has put the recording printer
    // aside.
    const QList<DrawnItem> recorded = rec.items();
    ASSERT_EQ(rec.documents().size(), 1);
    ASSERT_EQ(rec.documents()[0].pages.size(), 2);

    // Then the same on the PDF printer.
    plat::ResetPrinters();
    ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName()));
    // Both runs must start from the same settings, or a difference in position could come from
    // them rather than from the printer.
    resetSettings();
    drawSampleLayout();
    const QString file = plat::CurrentPrinter().LastOutputFile();
    ASSERT_FALSE(file.isEmpty()) << plat::CurrentPrinter().LastError().toStdString();

    const QString info = poppler(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    // The final "-" makes pdftotext write to standard output instead of a file, which is where the
    // text is read from.
    const QString text = poppler(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), file, QStringLiteral("-")});
    for (const char* t : {"Pescheria Orvanta", "CONTO VENDITA N. 12", "Orate", "1.234,56",
                          "Spigole", "78,90", "IT 1452 CE", "Seconda"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();

    // Every text stands where the recording put it: the left edge of its
    // first word and the right edge of its last one (points from the sheet's
    // corner; the printable area starts 4 mm in).
    const QString bbox =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // The groups are left, top, right and bottom edge, then the word itself. The bottom edge,
    // group 4, is not used, hence the jump from 3 to 5 below.
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    struct Word {
        double x0, y0, x1;
        QString text;
    };
    QList<Word> words;
    for (auto m = word.globalMatch(bbox); m.hasNext();) {
        const auto w = m.next();
        words.append({w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                      w.captured(5)});
    }
    // Points per millimetre, about 2.835. An item at x = 10 mm is expected at (10 + 4) x 2.835 =
    // 39.7 points from the sheet's left edge.
    const double pt = 72 / 25.4;
    int checked = 0;
    for (const DrawnItem& item : recorded) {
        // Lines, boxes and ellipses have no words for pdftotext to find.
        if (item.kind != DrawnItem::Text) continue;
        // pdftotext reports single words, so a text of several words is tied down by its first and
        // last one.
        const QStringList parts = item.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool found = false;
        for (const Word& w : words) {
            // The same word may stand elsewhere too, so a word at another x is passed over instead
            // of failing. The tolerance of 0.8 points is a little under 0.3 mm.
            if (w.text != parts.first() || std::abs(w.x0 - (item.xMm + 4) * pt) > 0.8) continue;
            found = true;
            EXPECT_NEAR(w.y0, (item.yMm + 4) * pt, 1.5) << item.text.toStdString();
        }
        EXPECT_TRUE(found) << "no word \"" << parts.first().toStdString() << "\" at x " << item.xMm;
        for (const Word& w : words)
            if (w.text == parts.last() && std::abs(w.x1 - (item.xMm + item.widthMm + 4) * pt) < 0.8)
                ++checked;
    }
    // The layout draws eight texts, seven on the first page and one on the second. A text added to
    // it should raise this number.
    EXPECT_GE(checked, 8); // the right edges agree too
}

// Every fitted text comes out whole: the lines joined give the text back,
// none is wider than its box, and the font never goes under the floor (or
// under the size the caller started from, when that is smaller).
TEST_F(PrintHelpers, FittedTextsKeepEveryCharacterInsideTheirBox) {
    struct Case {
        const char* what;
        QString text;
        // 0 stands for no box at all, so neither shrinking nor wrapping takes place.
        double width;
        double startPoints;
        bool wraps;       // goes on on further lines
        double minPoints; // the printed size is at least this
        double maxPoints; // and at most this
    } cases[] = {
        {"fits as it is", QStringLiteral("Banchi Rossi"), 60, 10, false, 10, 10},
        {"a little too wide: smaller font", QStringLiteral("IT45R0854267890000000123456"), 44, 10,
         false, 7, 9.5},
        {"no box: whole on one line", QStringLiteral("Via delle Acciughe 128/B"), 0, 10, false, 10,
         10},
        {"long address: floor then next lines",
         QStringLiteral("Via del Porto Vecchio e della Darsena Nuova 128/B - 47910 San Clemente "
                        "Orvanta (OR)"),
         40, 10, true, 7, 7},
        {"a code without blanks broken between characters",
         QStringLiteral("IT45R0854267890000000123456"), 18, 10, true, 7, 7},
        {"a caller under the floor keeps its size", QStringLiteral("D.L. 24/01/2012, n. 1 art. 62"),
         20, 6, true, 6, 6},
    };
    for (const Case& c : cases) {
        rec->clear();
        InitPrinterPage();
        // Must follow InitPrinterPage, which sets the document's font size and would overwrite the
        // starting size.
        printer().setFontSize(c.startPoints);
        // The result is the number of lines drawn. With a step of 4 they stand at 50, 54, 58 and
        // so on, which is what a caller needs to place whatever comes below.
        const int used = PrintFittedText(20, 50, c.width, c.text, TextAlign::Left, 4);
        EXPECT_DOUBLE_EQ(printer().FontSize(), c.startPoints) << c.what; // given back
        const QList<DrawnItem> it = items();
        EXPECT_EQ(used, it.size()) << c.what;
        EXPECT_EQ(used > 1, c.wraps) << c.what << " " << used;
        QStringList drawn;
        for (int i = 0; i < it.size(); ++i) {
            drawn << it[i].text;
            EXPECT_DOUBLE_EQ(it[i].x, 20) << c.what;
            EXPECT_DOUBLE_EQ(it[i].y, 50 + 4 * i) << c.what;
            EXPECT_GE(it[i].fontSize, c.minPoints) << c.what;
            EXPECT_LE(it[i].fontSize, c.maxPoints) << c.what;
            if (c.width > 0) {
                EXPECT_LE(it[i].width, c.width + 1e-9) << c.what << " " << it[i].text.toStdString();
            }
        }
        const QString joined = drawn.join(QString());
        QString expected = c.text;
        // Blanks are left out on both sides because a break may swallow one, while a code broken
        // between characters has none to lose. What remains must match character for character.
        EXPECT_EQ(joined.simplified().remove(QLatin1Char(' ')),
                  expected.simplified().remove(QLatin1Char(' ')))
            << c.what;
        // Breaks fall on blanks where there are blanks: words stay whole.
        if (c.text.contains(QLatin1Char(' ')) && used > 1) {
            // Joining with blanks gives the text back only if no word was cut in two.
            EXPECT_EQ(drawn.join(QLatin1Char(' ')).simplified(), c.text.simplified()) << c.what;
        }
    }
}

TEST_F(PrintHelpers, FittedTextMeasuresWithoutDrawingAndAlignsEachLine) {
    InitPrinterPage();
    printer().setFontSize(10);
    const QString text = QStringLiteral("Pescheria Fratelli Bortolazzi di Ravenna e Cervia");
    // FitTextToWidth measures with the printer's current font and gives the size back, so the
    // starting size has to be set before the call.
    const FittedText plan = FitTextToWidth(text, 30);
    EXPECT_DOUBLE_EQ(printer().FontSize(), 10);
    // With a single line the checks of line order and line step below would prove nothing.
    ASSERT_GT(plan.lines.size(), 1);
    EXPECT_DOUBLE_EQ(plan.fontSize, FittedTextFloorPoints);
    EXPECT_TRUE(items().isEmpty()); // measuring draws nothing

    // items() has ended the document, so the drawing part starts a new one and sets the size to 10
    // again; only then do the plan and the drawing start from the same point.
    rec->clear();
    InitPrinterPage();
    printer().setFontSize(10);
    EXPECT_EQ(PrintFittedText(100, 20, 30, text, TextAlign::Right), plan.lines.size());
    EXPECT_EQ(PrintFittedText(100, 60, 30, text, TextAlign::Centre), plan.lines.size());
    const QList<DrawnItem> it = items();
    // The right-aligned lines come first in the record and the centred ones after them, so line i
    // of the second block is at plan.lines.size() + i. The count must hold before those positions
    // are read.
    ASSERT_EQ(it.size(), 2 * plan.lines.size());
    for (int i = 0; i < plan.lines.size(); ++i) {
        const DrawnItem& right = it[i];
        const DrawnItem& centre = it[plan.lines.size() + i];
        EXPECT_EQ(right.text, plan.lines[i]);
        // The box runs from 100 to 130: right-aligned lines end at 130, centred ones have their
        // middle at 115.
        EXPECT_NEAR(right.x + right.width, 130, 1e-9);
        EXPECT_NEAR(centre.x + centre.width / 2, 115, 1e-9);
        // Without a step given, lines follow at the printed font's line height.
        EXPECT_NEAR(right.y, 20 + i * right.height, 1e-9);
    }
}

// A block of several lines is broken at its own size first and made smaller
// only when it needs more lines than it has.
TEST_F(PrintHelpers, FittedBlockShrinksOnlyPastItsLines) {
    InitPrinterPage();
    printer().setFontSize(10);
    const QString text = QStringLiteral("Merluzzo (Merluccius merluccius) FAO 37.2.1 Reti da "
                                        "circuizione Fresco Lotto L2026-1214-0007");
    const FittedText roomy = FitTextToWidth(text, 69, 5);
    EXPECT_DOUBLE_EQ(roomy.fontSize, 10);
    EXPECT_GT(roomy.lines.size(), 1);
    EXPECT_LE(roomy.lines.size(), 5);
    // One line fewer than the text took at 10 points, which leaves a smaller font as the only way
    // to fit it.
    const FittedText tight = FitTextToWidth(text, 69, int(roomy.lines.size()) - 1);
    EXPECT_LT(tight.fontSize, 10);
    EXPECT_LT(tight.lineHeight, roomy.lineHeight);
    for (const FittedText& f : {roomy, tight}) {
        EXPECT_EQ(f.lines.join(QLatin1Char(' ')).simplified(), text);
        // TextWidth measures in the font now set, so the size found for the block has to be set
        // before its lines are measured.
        printer().setFontSize(f.fontSize);
        for (const QString& line : f.lines)
            EXPECT_LE(printer().TextWidth(line), 69 + 1e-9) << line.toStdString();
    }
}

// The built-in letterheads take every fact of the firm from its own header.
TEST_F(PrintHelpers, BuiltInLetterheadTextsComeFromTheFirmHeader) {
    struct Case {
        const char* what;
        // Entries 1, 2 and 3 are taken over whole as name, trade and market. Telephone and VAT
        // number are searched for in the text of the others, and may stand in different entries or
        // share one. In the second firm the 12-digit number comes before the 11-digit VAT number
        // and must be neither taken nor cut short.
        std::array<QString, 8> header;
        QString phone, taxNumber;
    } cases[] = {
        {"the demo firm",
         {QString(), QStringLiteral("ITTICA MARCHETTI s.r.l."),
          QStringLiteral("Commissionaria prodotti ittici"),
          QStringLiteral("Mercato Ittico all'Ingrosso di Orvanta"),
          QStringLiteral("Via del Porto Canale 14"), QStringLiteral("47910 ORVANTA (OV)"),
          QStringLiteral("P.IVA 01928374650"),
          QStringLiteral("Tel. 0541 700000 - info@itticamarchetti.example")},
         QStringLiteral("0541 700000"),
         QStringLiteral("01928374650")},
        {"telephone and VAT on one line, a longer number ignored",
         {QString(), QStringLiteral("Sebrolant srl"), QString(), QString(),
          QStringLiteral("CCIAA 123456789012"), QString(),
          QStringLiteral("Telefono 0734/218456 C.F. e P.IVA 01874260448"), QString()},
         QStringLiteral("0734/218456"),
         QStringLiteral("01874260448")},
        {"no telephone, no VAT number",
         {QString(), QStringLiteral("Pesca Nord"), QString(), QString(), QString(), QString(),
          QString(), QString()},
         QString(),
         QString()},
    };
    for (const Case& c : cases) {
        Firm().FirmHeader = c.header;
        const BuiltInLetterheadTexts t = FirmLetterheadTexts();
        EXPECT_EQ(t.name, c.header[1]) << c.what;
        EXPECT_EQ(t.trade, c.header[2]) << c.what;
        EXPECT_EQ(t.market, c.header[3]) << c.what;
        EXPECT_EQ(t.phone, c.phone) << c.what;
        EXPECT_EQ(t.taxNumber, c.taxNumber) << c.what;
    }
}
