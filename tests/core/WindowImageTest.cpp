/*
 * Prints pictures of widgets on a simulated printer and checks the recorded documents, the preview
 * and the messages shown. Some tests go through StampaRARA, whose modal window is worked by a
 * handler given to DialogScript before the call. Others take the steps one by one: the picture is
 * read into ChooserState, a printer name is stored beside it, and CheckPrintFitsSheet prints with
 * both. Positions and sizes are millimetres on a 210 x 297 sheet.
 */
#include "TestSupport.h"

#include "core/frmStampaRARA.h"
#include "core/WindowImage.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

// One plain colour makes a pixel test decisive: red is the picture, white the paper, and the grey
// made from red is a known number.
QPixmap redPicture(int w, int h) {
    QPixmap pm(w, h);
    pm.fill(Qt::red);
    return pm;
}

// One A4 printer without margins (210 x 297 mm), the default.
class WindowImage : public ::testing::Test {
protected:
    // The tests start from the colour printer; the black and white test replaces it before it
    // opens the window.
    void SetUp() override { setPrinter(2); }
    // Replaces the whole list of printers. The name must be the same in the printer and in the
    // default device string, whose first field it is.
    void setPrinter(int color) {
        plat::TestPrinter laser{QStringLiteral("Laser")};
        laser.color = color;
        plat::UseTestPrinters({laser}, QStringLiteral("Laser,winspool,Ne01:"));
    }
    // The recording of the chooser's printer, which the image print opens.
    TempAppFolder folder;
};

} // namespace

// Three refused calls leave four messages, because the empty label raises two: the unknown picture
// format, then the general printer error. The messages are checked in the order of the calls.
TEST_F(WindowImage, ObjectsThatCannotBePrinted) {
    QObject notAWidget;
    EXPECT_FALSE(StampaRARA(&notAWidget, 10, 10, 50, 50));
    QLabel box;
    box.setPixmap(redPicture(10, 10));
    // The picture is good here, so only the width of 0 can be the reason for the refusal.
    EXPECT_FALSE(StampaRARA(&box, 10, 10, 0, 50));
    QLabel empty; // no picture and no size: nothing to capture
    empty.resize(0, 0);
    EXPECT_FALSE(StampaRARA(&empty, 10, 10, 50, 50));

    const QStringList shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], QStringLiteral("L' oggetto da stampare\r\ne' di tipo errato.\r\n\r\n"
                                       "Object doesn't support this property or method"));
    EXPECT_EQ(
        shown[1],
        QStringLiteral("Parametri errati.\r\n\r\nLa larghezza e l' altezza di stampa\r\n"
                       "richieste devono essere > 0.\r\n\r\nInvalid procedure call or argument"));
    EXPECT_EQ(shown[2],
              QStringLiteral(
                  "Formato grafico sconosciuto.\r\n\r\nL' operazione di stampa viene interrotta."));
    EXPECT_EQ(shown[3],
              QStringLiteral(
                  "Si e' verificata una condizione\r\ninaspettata elaborando l' immagine.\r\n\r\n"
                  "Printer error"));
    // No modal box in the log means that the preview window did not open for any of these objects.
    EXPECT_EQ(DialogScript::log()[0].title, QStringLiteral(" Errore in frmStampaRARA/StampaRARA"));
    for (const plat::ShownBox& b : DialogScript::log())
        EXPECT_NE(b.kind, plat::ShownBox::Modal);
}

TEST_F(WindowImage, PicturePreviewedAndPrintedWithCopies) {
    QLabel box;
    box.setObjectName(QStringLiteral("picLogo"));
    box.setPixmap(redPicture(40, 20));
    // Registered before StampaRARA is called, since that call does not return until the window
    // closes. The handler runs while the window is open.
    DialogScript::modal([](QWidget* w) {
        auto& f = dynamic_cast<frmStampaRARA&>(*w);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("  Stampa di: picLogo"));
        EXPECT_TRUE(f.txtNCopies->isVisibleTo(&f));
        EXPECT_FALSE(f.lblFuoriFoglio->isVisibleTo(&f));
        EXPECT_EQ(f.picPreview->toolTip(), QStringLiteral("Anteprima di stampa "));
        // The image sits on the preview where it will go on the sheet.
        const QImage preview = f.picPreview->pixmap().toImage();
        // The sheet point (50, 60) lies inside the rectangle asked for, x 20 to 100 and y 30 to
        // 70. Dividing by the sheet's size and multiplying by the preview's turns it into pixels,
        // whatever size the preview has.
        const int px = qRound(50.0 * f.picPreview->width() / 210),
                  py = qRound(60.0 * f.picPreview->height() / 297);
        EXPECT_EQ(preview.pixelColor(px, py), QColor(Qt::red));
        EXPECT_EQ(preview.pixelColor(2, 2), QColor(Qt::white));
        // The number of copies has to be typed before the print button is clicked; the close
        // button then ends the modal window and lets StampaRARA return.
        f.txtNCopies->setText(QStringLiteral("2"));
        f.cmdStampa->click();
        f.cmdChiudi->click();
    });
    EXPECT_TRUE(StampaRARA(&box, 20, 30, 80, 40, 0, QString()));
    // The typed number of copies outlives the window in ChooserState, while the picture does not.
    EXPECT_EQ(ChooserState().CopiesCount, 2);
    EXPECT_TRUE(ChooserState().Image.isNull()); // let go when the window closed

    // Two copies, each a document of its own with the picture where asked.
    const QList<plat::RecordedDocument> docs = plat::TestPrinterDocuments(QStringLiteral("Laser"));
    ASSERT_EQ(docs.size(), 2);
    for (const plat::RecordedDocument& d : docs) {
        EXPECT_EQ(d.state, plat::RecordedDocument::Ended);
        // The document takes the label's object name, as the window's title does.
        EXPECT_EQ(d.name, QStringLiteral("picLogo"));
        ASSERT_EQ(d.items.size(), 1);
        const plat::DrawnItem& i = d.items[0];
        EXPECT_EQ(i.kind, plat::DrawnItem::Picture);
        EXPECT_EQ(i.scaleMode, plat::vbMillimeters);
        EXPECT_DOUBLE_EQ(i.x, 20);
        EXPECT_DOUBLE_EQ(i.y, 30);
        EXPECT_DOUBLE_EQ(i.width, 80);
        EXPECT_DOUBLE_EQ(i.height, 40);
        // The picture is handed over with its own 40 x 20 pixels; the 80 x 40 mm are given to the
        // drawing, which does the stretching.
        EXPECT_EQ(i.image.size(), QSize(40, 20));
    }
}

// Does without the window what it would do: reads the picture, opens the printer and prints.
// ChooserState carries the picture, the printer's name and the number of copies from one step to
// the next, so all three are set before CheckPrintFitsSheet.
TEST_F(WindowImage, ImagePrintGoesToTheChoosersPrinter) {
    QLabel box;
    box.setPixmap(redPicture(40, 20));
    ASSERT_TRUE(Legge_PictureBox(&box));
    EXPECT_EQ(ChooserState().Image.size(), QSize(40, 20));
    EXPECT_EQ(ChooserState().Image.format(), QImage::Format_RGB888);
    QString name;
    ASSERT_TRUE(OpenDocPrinter(name));
    ChooserState().PrinterName = name;
    ChooserState().CopiesCount = 2;

    // A sheet that fits: printed as asked, no question.
    EXPECT_TRUE(CheckPrintFitsSheet(20, 30, 80, 40, QStringLiteral("Logo")));
    // The right edge is at 20 + 80 = 100 of 210 mm and the bottom at 30 + 40 = 70 of 297, so no
    // question is due. The empty log also makes the failure below its first entry.
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    const QList<plat::RecordedDocument> docs = plat::TestPrinterDocuments(QStringLiteral("Laser"));
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs[1].name, QStringLiteral("Logo"));
    // A printer whose page cannot be had: the print failure, nothing printed.
    plat::TestPrinter broken{QStringLiteral("Laser")};
    // The printer keeps its name, so the name stored in ChooserState still finds it and the
    // failure comes from the missing device context.
    broken.canMakeContext = false;
    plat::UseTestPrinters({broken}, QStringLiteral("Laser,winspool,Ne01:"));
    EXPECT_FALSE(CheckPrintFitsSheet(20, 30, 80, 40, QStringLiteral("Logo")));
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_TRUE(DialogScript::log()[0].text.startsWith(
        QStringLiteral("prhDC = 0\r\nLa funzione di Stampa")));
    EXPECT_EQ(DialogScript::log()[0].title, QStringLiteral(" Errore in frmStampaRARA/Print_RARA"));
}

// The right edge falls at 100 + 200 = 300 mm on a sheet of 210, while the bottom, 10 + 50 = 60,
// fits. One side too long is enough for the question.
TEST_F(WindowImage, RectanglePastTheSheetAsksToScale) {
    QLabel box;
    box.setPixmap(redPicture(40, 20));
    ASSERT_TRUE(Legge_PictureBox(&box));
    QString name;
    ASSERT_TRUE(OpenDocPrinter(name));
    ChooserState().PrinterName = name;

    // The answer is set before the call, because the question is asked and answered inside it.
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(CheckPrintFitsSheet(100, 10, 200, 50, QStringLiteral("Logo")));
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_EQ(DialogScript::log()[0].text,
              QStringLiteral("Le dimensioni di stampa richieste\r\nsono superiori a "
                             "quelle del foglio\r\ndella stampante selezionata.\r\n\r\n"
                             "Posso cambiare la scala?"));
    EXPECT_EQ(DialogScript::log()[0].title, QStringLiteral(" Errore di Scala"));
    EXPECT_EQ(DialogScript::log()[0].buttons, plat::vbYesNoCancel + plat::vbQuestion);

    DialogScript::answer(plat::vbYes);
    EXPECT_TRUE(CheckPrintFitsSheet(100, 10, 200, 50, QStringLiteral("Logo")));
    DialogScript::answer(plat::vbNo);
    EXPECT_TRUE(CheckPrintFitsSheet(100, 10, 200, 50, QStringLiteral("Logo")));

    // Cancel printed nothing; Yes scaled everything by 210 / 300; No printed as asked.
    const QList<plat::RecordedDocument> docs = plat::TestPrinterDocuments(QStringLiteral("Laser"));
    // Two documents for three calls: the cancelled one left none.
    ASSERT_EQ(docs.size(), 2);
    // The offsets shrink with the size, 100 to 70 and 200 to 140, so the right edge lands on 70 +
    // 140 = 210, just at the sheet's edge.
    const plat::DrawnItem scaled = docs[0].items.at(0);
    EXPECT_DOUBLE_EQ(scaled.x, 70);
    EXPECT_DOUBLE_EQ(scaled.y, 7);
    EXPECT_DOUBLE_EQ(scaled.width, 140);
    EXPECT_DOUBLE_EQ(scaled.height, 35);
    const plat::DrawnItem asked = docs[1].items.at(0);
    EXPECT_DOUBLE_EQ(asked.x, 100);
    EXPECT_DOUBLE_EQ(asked.width, 200);
}

// The rectangle ends at 180 + 50 = 230 mm, past the 210 of the sheet, which is what makes the
// warning visible and starts its timer.
TEST_F(WindowImage, OffSheetWarningBlinks) {
    QLabel box;
    box.setPixmap(redPicture(40, 20));
    DialogScript::modal([](QWidget* w) {
        auto& f = dynamic_cast<frmStampaRARA&>(*w);
        EXPECT_TRUE(f.lblFuoriFoglio->isVisibleTo(&f));
        EXPECT_TRUE(f.Timer1->isActive());
        EXPECT_EQ(f.Timer1->interval(), 500);
        const bool before = f.WarningRed;
        // The tick is called directly, so the test need not wait 500 ms. The first call turns the
        // label red, the second takes the red away.
        f.Timer1_Timer();
        EXPECT_NE(f.WarningRed, before);
        EXPECT_EQ(f.lblFuoriFoglio->palette().color(QPalette::Window), QColor(Qt::red));
        f.Timer1_Timer();
        EXPECT_NE(f.lblFuoriFoglio->palette().color(QPalette::Window), QColor(Qt::red));
    });
    EXPECT_TRUE(StampaRARA(&box, 180, 10, 50, 50, 0, QStringLiteral("Logo")));
}

TEST_F(WindowImage, BlackAndWhitePrinterShowsAGreyPreview) {
    // Has to come before StampaRARA, so that the window finds the black and white printer when it
    // draws the preview.
    setPrinter(1);
    QLabel box;
    box.setPixmap(redPicture(40, 20));
    DialogScript::modal([](QWidget* w) {
        auto& f = dynamic_cast<frmStampaRARA&>(*w);
        const QImage preview = f.picPreview->pixmap().toImage();
        const QColor c = preview.pixelColor(qRound(50.0 * f.picPreview->width() / 210),
                                            qRound(60.0 * f.picPreview->height() / 297));
        // A plain mean of the three channels. Qt's weighted qGray would give 87 for pure red, so
        // the two are not interchangeable here.
        EXPECT_EQ(c, QColor(85, 85, 85)); // (255 + 0 + 0) / 3
    });
    EXPECT_TRUE(StampaRARA(&box, 20, 30, 80, 40));
}

// The third argument decides whether the child controls are in the copy. The point (20, 20) lies
// inside the child, which covers x 10 to 39 and y 10 to 29, so it is blue only when they are.
TEST_F(WindowImage, CopyOfAWindowWithItsControls) {
    QWidget form;
    form.resize(120, 80);
    form.setStyleSheet(QStringLiteral("background: white;"));
    auto* child = new QLabel(&form);
    child->setGeometry(10, 10, 30, 20);
    child->setStyleSheet(QStringLiteral("background: blue;"));
    child->setAutoFillBackground(true);
    QLabel destination;
    ASSERT_TRUE(Copia_Oggetto(&form, &destination, true));
    EXPECT_EQ(destination.size(), form.frameGeometry().size());
    const QImage with = destination.pixmap().toImage();
    EXPECT_EQ(with.pixelColor(20, 20), QColor(Qt::blue));
    // The same destination is used again, so the second copy has to replace the first for the blue
    // to go.
    ASSERT_TRUE(Copia_Oggetto(&form, &destination, false));
    EXPECT_NE(destination.pixmap().toImage().pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_FALSE(Copia_Oggetto(nullptr, &destination, true));
}

// The size comes back through the two references: portrait when no orientation is given, the sides
// swapped for 2. A refused orientation sets both to -1, so a caller does not go on with the sizes
// of an earlier call.
TEST_F(WindowImage, SheetSizeForAnOrientation) {
    qint32 w = 0, h = 0;
    EXPECT_TRUE(FoglioStampa(w, h));
    EXPECT_EQ(w, 210);
    EXPECT_EQ(h, 297);
    EXPECT_TRUE(FoglioStampa(w, h, 2));
    EXPECT_EQ(w, 297);
    EXPECT_EQ(h, 210);
    EXPECT_FALSE(FoglioStampa(w, h, 3));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    ASSERT_EQ(DialogScript::messages(), QStringList{QStringLiteral("Orientamento errato")});
    EXPECT_EQ(DialogScript::log()[0].title,
              QStringLiteral(" Errore in frmStampaRARA/FoglioStampa"));

    plat::UseTestPrinters({}, QStringLiteral("Nessuna"), false);
    // The chooser's state is shared by the whole program, so it is put back to its defaults for
    // the case without printers.
    ChooserState() = PrinterChooserState{};
    EXPECT_FALSE(FoglioStampa(w, h));
    EXPECT_EQ(w, -1);
}
