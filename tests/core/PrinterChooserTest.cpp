/*
 * Drives the printer chooser as a user would, with made-up printers in place of the system's.
 * Windows are answered by callbacks queued in DialogScript, so a callback has to be queued before
 * the call that opens its window, and the checks on the open form run inside it. What the chooser
 * remembers, such as the default printer's name and the device settings, lives in ChooserState and
 * outlasts the window, which is why many tests open it more than once. The remaining tests call
 * the helpers for names and sizes directly.
 */
#include "TestSupport.h"

#include "core/frmStampaRARA.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Vb.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

const QString kLaser = QStringLiteral("Laser");
const QString kLabels = QStringLiteral("Etichette");

plat::TestPrinter printer(const QString& name) {
    return plat::TestPrinter{name};
}

// Two printers standing in for the system's (A4 sheets, no margins), the
// second one the default.
class Chooser : public ::testing::Test {
protected:
    // The default printer is an entry of the form name, driver, port. It names the second printer,
    // so that preselecting the default cannot be confused with simply taking the first.
    void SetUp() override {
        plat::UseTestPrinters({printer(kLaser), printer(kLabels)},
                              QStringLiteral("Etichette,winspool,Ne01:"));
    }

    // Opens the chooser; `inside` runs while it is shown.
    void open(std::function<void(frmStampaRARA&)> inside = {}) {
        DialogScript::modal([inside](QWidget* w) {
            auto* form = dynamic_cast<frmStampaRARA*>(w);
            // A failed ASSERT leaves only this callback, not the test that called open().
            ASSERT_NE(form, nullptr);
            if (inside) inside(*form);
        });
        // Opens the window and runs the queued callback before it returns, so a test can check the
        // outcome right after open().
        ChoosePrinter(QStringLiteral("stampante"));
    }

    static void pick(frmStampaRARA& f, const QString& name) {
        // Goes through the combo box, so the form reacts as it does to a user's pick. A name that
        // is not listed gives index -1, which clears the selection.
        f.cboPrinterNames->setCurrentIndex(f.cboPrinterNames->findText(name));
    }

    // Confirms the driver dialog with the orientation given.
    static void scriptDriverDialog(bool landscape, bool confirm = true) {
        // Must be queued before cmdProprieta is clicked, because the driver dialog opens within
        // that click.
        DialogScript::modal([landscape, confirm](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("PrinterSettingsDialog"));
            w->findChild<QRadioButton*>(landscape ? QStringLiteral("optLandscape")
                                                  : QStringLiteral("optPortrait"))
                ->setChecked(true);
            w->findChild<QPushButton*>(confirm ? QStringLiteral("cmdOK")
                                               : QStringLiteral("cmdCancel"))
                ->click();
        });
    }

    // Stands in for the program folder; the preview picture is read back from it.
    TempAppFolder folder;
};

QStringList listed(const frmStampaRARA& f) {
    QStringList out;
    for (int i = 0; i < f.cboPrinterNames->count(); ++i)
        out.append(f.cboPrinterNames->itemText(i));
    return out;
}

} // namespace

TEST_F(Chooser, OpensOnlyForStampante) {
    ChoosePrinter(QStringLiteral("Opzioni"));
    EXPECT_TRUE(DialogScript::log().isEmpty());
    bool shown = false;
    // Capturing by reference works here because the callback runs during the ChoosePrinter call
    // below.
    DialogScript::modal([&](QWidget* w) {
        shown = true;
        EXPECT_EQ(w->objectName(), QStringLiteral("frmStampaRARA"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("  Impostazioni stampante"));
    });
    ChoosePrinter(QStringLiteral("STAMPANTE"));
    EXPECT_TRUE(shown);
}

TEST_F(Chooser, ListsThePrintersAndPreselectsTheDefault) {
    open([](frmStampaRARA& f) {
        // The PDF printer is listed last although the test printers do not include it.
        EXPECT_EQ(listed(f), (QStringList{kLaser, kLabels, plat::PdfPrinterName()}));
        EXPECT_EQ(f.cboPrinterNames->currentText(), kLabels);
        EXPECT_EQ(plat::CurrentPrinter().DeviceName(), kLabels);
        EXPECT_EQ(f.lblFgW->text(), QStringLiteral("210"));
        EXPECT_EQ(f.lblFgH->text(), QStringLiteral("297"));
        EXPECT_EQ(f.fraFoglio->title(), QStringLiteral(" Foglio: A4,  Portrait"));
        // The longer side is 1905 twips and the other follows the paper: 1905 x 210 / 297 = 1347.
        EXPECT_EQ(f.PreviewTwips.size(), QSize(1347, 1905));
        EXPECT_EQ(f.picPreview->size(),
                  QSize(plat::TwipsToPixels(1347), plat::TwipsToPixels(1905)));
        EXPECT_EQ(f.SheetTwips, QRect(1560, 240, 1347 + 120, 1905 + 120));
        EXPECT_EQ(f.txtNCopies->text(), QStringLiteral("1"));
        // Asks whether the field itself was hidden, whatever the state of the window around it.
        EXPECT_FALSE(f.txtNCopies->isVisibleTo(&f));
        EXPECT_EQ(f.zLabel1->buddy(), f.cboPrinterNames);
    });
    EXPECT_EQ(ChooserState().PrinterName, kLabels);
}

TEST_F(Chooser, PickMakesThePrinterCurrentAtOnce) {
    open([](frmStampaRARA& f) {
        pick(f, kLaser);
        EXPECT_EQ(plat::CurrentPrinter().DeviceName(), kLaser);
        EXPECT_EQ(f.windowTitle(), kLaser);
        EXPECT_EQ(ChooserState().ChosenPrinterName, kLaser);
        pick(f, plat::PdfPrinterName());
        EXPECT_EQ(plat::CurrentPrinter().DeviceName(), plat::PdfPrinterName());
        // The sizes shown are the printable ones: the PDF printer has 4 mm margins, so 210 - 8 =
        // 202 and 297 - 8 = 289. The test printers have none and show the full sheet.
        EXPECT_EQ(f.lblFgW->text(), QStringLiteral("202"));
        EXPECT_EQ(f.lblFgH->text(), QStringLiteral("289"));
        f.cmdChiudi->click();
    });
    // The pick stays after closing.
    EXPECT_EQ(plat::CurrentPrinter().DeviceName(), plat::PdfPrinterName());
}

TEST_F(Chooser, EachOpeningMakesTheRememberedDefaultCurrentAgain) {
    open();
    // Changes the current printer without the chooser, so that the next opening has something to
    // put back.
    ASSERT_TRUE(plat::SelectPrinter(kLaser));
    open(); // opened and closed at once
    EXPECT_EQ(plat::CurrentPrinter().DeviceName(), kLabels);

    // A default changed after the first opening is not followed.
    plat::UseTestPrinters({printer(kLaser), printer(kLabels)},
                          QStringLiteral("Laser,winspool,Ne01:"));
    open([](frmStampaRARA& f) { EXPECT_EQ(f.cboPrinterNames->currentText(), kLabels); });
    EXPECT_EQ(plat::CurrentPrinter().DeviceName(), kLabels);
}

TEST_F(Chooser, RememberedPrinterMissingPicksTheFirst) {
    open();
    // The remembered Etichette is gone and the system default is now Laser, in second place.
    // Ending up on Nuova shows that the first entry is taken and not the new default.
    plat::UseTestPrinters({printer(QStringLiteral("Nuova")), printer(kLaser)},
                          QStringLiteral("Laser,winspool,Ne01:"));
    open([](frmStampaRARA& f) { EXPECT_EQ(f.cboPrinterNames->currentIndex(), 0); });
    EXPECT_EQ(plat::CurrentPrinter().DeviceName(), QStringLiteral("Nuova"));
}

TEST_F(Chooser, NoDefaultPrinterShowsItsMessageAndNoWindow) {
    // An entry without a comma yields no printer name.
    plat::UseTestPrinters({printer(kLaser)}, QStringLiteral("Laser"));
    EXPECT_FALSE(StampaRARA());
    ASSERT_EQ(DialogScript::log().size(), 1); // the message, no window
    EXPECT_EQ(DialogScript::log()[0].text, QStringLiteral("Stampante di default non specificata."));
    EXPECT_EQ(DialogScript::log()[0].title,
              QStringLiteral(" Errore in frmStampaRARA/GetDefPrinterName"));
    EXPECT_EQ(DialogScript::log()[0].buttons, plat::vbCritical);
    // The name stays empty, and that is what makes the next opening read the default again; a name
    // once found is kept.
    EXPECT_TRUE(ChooserState().PrinterName.isEmpty());

    // The next opening tries again.
    plat::UseTestPrinters({printer(kLaser)}, QStringLiteral("Laser,winspool,LPT1:"));
    open();
    EXPECT_EQ(ChooserState().PrinterName, kLaser);
}

TEST(ChooserHelpers, DefaultPrinterNameIsTheEntryBeforeTheFirstComma) {
    struct Case {
        const char* entry;
        const char* name;
        bool message;
    } cases[] = {{"HP LaserJet,winspool,Ne01:", "HP LaserJet", false},
                 {"A,B", "A", false},
                 {",winspool,Ne01:", "", false},
                 {"Senza virgola", "", true},
                 {"", "", true}};
    for (const Case& c : cases) {
        // The log keeps growing, so it is emptied to count the messages of one case only.
        DialogScript::clear();
        plat::UseTestPrinters({}, QString::fromUtf8(c.entry));
        EXPECT_EQ(GetDefPrinterName(), QString::fromUtf8(c.name)) << c.entry;
        EXPECT_EQ(DialogScript::messages().size(), c.message ? 1 : 0) << c.entry;
    }
    // Without a fixture the test has to undo its own replacement of the printers.
    plat::ResetPrinters();
}

TEST_F(Chooser, PrinterThatCannotBeOpenedAfterAPick) {
    plat::TestPrinter broken = printer(QStringLiteral("Rotta"));
    broken.canOpen = false;
    plat::UseTestPrinters({printer(kLaser), broken}, QStringLiteral("Laser,winspool,Ne01:"));
    open([](frmStampaRARA& f) {
        pick(f, QStringLiteral("Rotta"));
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_EQ(DialogScript::messages()[0],
                  QStringLiteral("Non posso accedere alla stampante richiesta.\r\n"));
        // log() holds windows as well as messages: entry 0 is the chooser itself, entry 1 the
        // message.
        EXPECT_EQ(DialogScript::log()[1].title,
                  QStringLiteral(" Errore in frmStampaRARA/OpenDocPrinter"));
        EXPECT_TRUE(ChooserState().ChosenPrinterName.isEmpty());
        EXPECT_EQ(ChooserState().PrinterHandle, 0);
        EXPECT_EQ(plat::CurrentPrinter().DeviceName(),
                  QStringLiteral("Rotta"));                 // current all the same
        EXPECT_EQ(f.lblFgW->text(), QStringLiteral("210")); // the frame keeps what it showed
        // No driver dialog now (none is scripted); the frame shows -1 and a square.
        f.cmdProprieta->click();
        // The pick left no opened printer, so the sizes cannot be read any more; -1 by -1 then
        // gives the square preview of 1905 twips.
        EXPECT_EQ(f.lblFgW->text(), QStringLiteral("-1"));
        EXPECT_EQ(f.lblFgH->text(), QStringLiteral("-1"));
        EXPECT_EQ(f.PreviewTwips.size(), QSize(1905, 1905));
    });
}

TEST_F(Chooser, DriverSettingsStayInTheChooserUntilClosedWithApply) {
    open([](frmStampaRARA& f) {
        pick(f, kLaser);
        scriptDriverDialog(true);
        f.cmdProprieta->click();
        // Turning the sheet swaps width and height in the labels and in the preview alike.
        EXPECT_EQ(f.fraFoglio->title(), QStringLiteral(" Foglio: A4,  Landscape"));
        EXPECT_EQ(f.lblFgW->text(), QStringLiteral("297"));
        EXPECT_EQ(f.lblFgH->text(), QStringLiteral("210"));
        EXPECT_EQ(f.PreviewTwips.size(), QSize(1905, 1347));
        // Not applied to the current printer.
        EXPECT_EQ(plat::CurrentPrinter().Orientation(), 1);
        f.cmdChiudi->click();
    });
    open([](frmStampaRARA& f) {
        // After cmdChiudi the next opening is back on the remembered default, and the frame shows
        // portrait.
        EXPECT_EQ(f.fraFoglio->title(), QStringLiteral(" Foglio: A4,  Portrait"));
    });

    // Closed with the close box: the change stays.
    open([](frmStampaRARA& f) {
        scriptDriverDialog(true);
        f.cmdProprieta->click();
        f.close();
    });
    open([](frmStampaRARA& f) {
        EXPECT_EQ(f.fraFoglio->title(), QStringLiteral(" Foglio: A4,  Landscape"));
        EXPECT_EQ(f.lblFgW->text(), QStringLiteral("297"));
    });
}

TEST_F(Chooser, CancelledDriverDialogKeepsTheRecordAndRefreshes) {
    open([](frmStampaRARA& f) {
        const DevModeRecord before = ChooserState().DeviceModeRecord;
        // Landscape is chosen before cancelling, so a record still in portrait shows that the
        // choice was dropped.
        scriptDriverDialog(true, false);
        f.cmdProprieta->click();
        EXPECT_EQ(ChooserState().DeviceModeRecord.Orientation, before.Orientation);
        EXPECT_EQ(f.fraFoglio->title(), QStringLiteral(" Foglio: A4,  Portrait"));
    });
}

TEST_F(Chooser, PreviewPictureGoesIntoTheProgramFolder) {
    open([](frmStampaRARA& f) { f.zLabel1_DblClick(); });
    const QByteArray bmp = folder.read(QStringLiteral("PicPrev.bmp"));
    // The two headers of a BMP file take 14 + 40 = 54 bytes, so anything longer also holds picture
    // data.
    ASSERT_GT(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
}

TEST(ChooserHelpers, PaperSizeNames) {
    struct Case {
        int code;
        // The codes lie around the edges of the known ranges: 47 and 50 have names with a gap
        // between them, 68 is followed by an unknown 69, and 256 stands alone.
        const char* name;
    } cases[] = {{1, "Letter"},
                 {8, "A3"},
                 {9, "A4"},
                 {47, "Envelope Invite"},
                 {48, "Unknown"},
                 {49, "Unknown"},
                 {50, "Letter Extra"},
                 {68, "A3 Extra Transverse"},
                 {69, "Unknown"},
                 {256, "User"},
                 {300, "Unknown"},
                 {0, "Unknown"}};
    for (const Case& c : cases)
        EXPECT_EQ(PaperSizeName(c.code), QString::fromLatin1(c.name)) << c.code;
}

TEST(ChooserHelpers, SheetPictureKeepsTheSheetsProportions) {
    struct Case {
        int w, h;
        // The longer side gets 1905 and the shorter one is scaled and rounded: 202 x 1905 / 289 =
        // 1331.5, so 1332. Equal sides give a square, and so do 0 and -1, where there is no
        // proportion to work out.
        QSize twips;
    } cases[] = {{210, 297, {1347, 1905}}, {297, 210, {1905, 1347}}, {200, 200, {1905, 1905}},
                 {-1, -1, {1905, 1905}},   {0, 0, {1905, 1905}},     {202, 289, {1332, 1905}}};
    for (const Case& c : cases)
        EXPECT_EQ(SheetPictureSize(c.w, c.h), c.twips) << c.w << "x" << c.h;
}

TEST_F(Chooser, FirstPrinterOpenedMergesTheDriversSettings) {
    // Paper and orientation differ from the A4 portrait seen in the other tests, so what the frame
    // shows must come from this printer. A3 is 297 x 420 mm, hence a width of 420 when turned.
    plat::TestPrinter landscape = printer(kLaser);
    landscape.orientation = 2;
    landscape.paper = QPageSize(QPageSize::A3);
    landscape.color = 1;
    plat::UseTestPrinters({landscape}, QStringLiteral("Laser,winspool,Ne01:"));
    open([](frmStampaRARA& f) {
        EXPECT_EQ(f.fraFoglio->title(), QStringLiteral(" Foglio: A3,  Landscape"));
        EXPECT_EQ(f.lblFgW->text(), QStringLiteral("420"));
        EXPECT_EQ(ChooserState().ColourMode, 1);
        EXPECT_EQ(ChooserState().DeviceModeRecord.Fields, kDevModeFieldMask);
    });
}
