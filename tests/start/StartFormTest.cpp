// The start form offscreen with scripted boxes: its set-up, the day boxes,
// the keys, the fish pictures, opening a day (and every refusal), the
// last-number boxes, working-copy mode and the deletion of working copies.

#include "../store/CountersTestSupport.h"
#include "StartTestSupport.h"

#include "core/Files.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/ProgramStart.h"
#include "store/DayBook.h"
#include "store/DayList.h"
#include "store/DayListModel.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>

#include <array>
#include <functional>

#include <sys/stat.h>

namespace {

class StartFormTest : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }

    bool formShownAndReady() {
        if (!StartFormLoaded()) return false;
        B_Inizio& f = TheStartForm();
        return !f.isHidden() && f.isEnabled();
    }

    // Opens the day of the case and checks that it is refused as an invalid
    // date: the date typed in the message, the form ready again, no folder
    // and no day file made of it.
    B_Inizio& expectInvalidDate(const DayBoxCase& c) {
        plat::DialogScript::clear();
        B_Inizio& f = choose(c.dayText(), c.month, c.yearText());
        f.Command2_Click();
        EXPECT_EQ(
            plat::DialogScript::messages(),
            QStringList{c.expectedText() + QStringLiteral("\r\nimmettere una data valida...")});
        EXPECT_TRUE(formShownAndReady());
        EXPECT_TRUE(yearFolders().isEmpty());
        EXPECT_TRUE(Day().DayFilePath.isEmpty());
        return f;
    }

    QStringList yearFolders() const {
        return QDir(app.path()).entryList(QStringList{QStringLiteral("2*")}, QDir::Dirs);
    }

    // The first numbering question after the day opened names `named`
    // (the day not counted), the next does not.
    static void expectNamedInTheFirstNumberingQuestionOnly(const QString& named) {
        for (int question = 0; question < 2; ++question) {
            SCOPED_TRACE(question);
            plat::DialogScript::clear();
            plat::DialogScript::answer(plat::vbOK);
            EXPECT_TRUE(ConfirmNumbersLeaveNoGap(NumberCounter::TransportDoc, 200, 200, 12));
            ASSERT_EQ(plat::DialogScript::messages().size(), 1);
            EXPECT_EQ(plat::DialogScript::messages()[0].contains(named), question == 0)
                << plat::DialogScript::messages()[0].toStdString();
        }
    }

    QString settingText(const QString& key) const {
        return plat::GetPrivateProfileString(QStringLiteral("VELMO"), key, QStringLiteral("?"), 128,
                                             app.file(QStringLiteral("Velmor_2020.ini")));
    }
};

TEST_F(StartFormTest, LoadSetsTheFormUp) {
    QDir().mkpath(app.file(QStringLiteral("2026")));
    ASSERT_TRUE(WriteFileLines(app.file(QStringLiteral("2026/20261212.txt")),
                               {DayLine(1, QStringLiteral("Gino"), QStringLiteral("58"))}));
    // Account 58 is on paper: the box proposes the year's last account.
    app.write(QStringLiteral("2026/_Documenti_emessi.txt"),
              "CV\t58\tPesca Adriatica\t" + QByteArray(40, 'a') + "\t20261212\r\n");
    B_Inizio& f = TheStartForm();

    EXPECT_EQ(f.Text1->text(), QStringLiteral("13"));
    EXPECT_EQ(f.Text1->selectedText(), QStringLiteral("13"));
    ASSERT_EQ(f.Combo1->count(), 12);
    EXPECT_EQ(f.Combo1->itemText(0), QStringLiteral("Gennaio"));
    EXPECT_EQ(f.Combo1->itemText(8), QStringLiteral("Settembre"));
    EXPECT_EQ(f.Combo1->currentIndex(), 11);
    EXPECT_EQ(f.Text3->text(), QStringLiteral("2026"));
    EXPECT_EQ(Day().DayYear, QStringLiteral("2026"));
    EXPECT_EQ(f.Label13->text(), QStringLiteral("(Domenica)"));
    EXPECT_EQ(f.Text2->text(), QStringLiteral("58"));
    EXPECT_EQ(f.Text4->text(), QStringLiteral("1"));
    EXPECT_EQ(f.Text5->text(), QStringLiteral("9"));
    EXPECT_EQ(f.Text6->text(), QStringLiteral("18"));
    EXPECT_EQ(f.Label4->text(),
              QStringLiteral("ITTICA PROVA s.r.l.\nRiga 2\nRiga 3\nRiga 4\nRiga 5\nRiga 6\nRiga 7\n"
                             "Codice :0457 posteggio = 07"));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Scegliere Anno, Mese e il Giorno desiderato ... "));
    EXPECT_EQ(f.Label7->text(), ProgramVersionText());
    EXPECT_TRUE(f.Label14->text().endsWith(QStringLiteral(" -  Separatore decimali = VIRGOLA")))
        << f.Label14->text().toStdString();
    EXPECT_EQ(f.Label15->text(),
              QString::fromUtf8(" Utilizza la modalità con codici ALFA3 dal  1 marzo 2020"));
    EXPECT_EQ(f.Command9->text(), QStringLiteral("2612.dat"));
    EXPECT_FALSE(f.Command14->isVisibleTo(&f));
    EXPECT_FALSE(f.Command16->isVisibleTo(&f));
    EXPECT_FALSE(f.Command15->isEnabled());
    EXPECT_TRUE(f.Command6->isVisibleTo(&f));
    EXPECT_FALSE(f.File1->isVisibleTo(&f));
    EXPECT_EQ(f.Command2->y(), f.Command1->y());
    EXPECT_EQ(f.Command2->width(), f.Command1->width());
    EXPECT_TRUE(
        f.windowTitle().startsWith(QStringLiteral("Velmorina 13/12/2026 - ITTICA PROVA s.r.l. (")));
    EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral("  ") + app.path() + QStringLiteral(") ")));
    EXPECT_EQ(f.windowTitle(), StartVals().StartFormCaption);
    EXPECT_EQ(StartVals().StartFormOpen, kTrue);
    EXPECT_EQ(f.BackColor(), QColor(255, 255, 255));
    EXPECT_EQ(Data().ExcludedCodes, QStringList{QStringLiteral("99999")});
    // Only the first fish.
    EXPECT_TRUE(f.Image1->isVisibleTo(&f));
    for (QLabel* l : {f.Image6, f.Image7, f.Image8, f.Image2})
        EXPECT_FALSE(l->isVisibleTo(&f));
}

TEST_F(StartFormTest, ExcludedCustomersComeFromTheirFile) {
    app.write(QStringLiteral("_Esclusi.txt"), QByteArray("00107\r\n00108\r\n"));
    TheStartForm();
    EXPECT_EQ(Data().ExcludedCodes,
              (QStringList{QStringLiteral("00107"), QStringLiteral("00108")}));
}

TEST_F(StartFormTest, FishPicturesRotateAndAreStored) {
    B_Inizio& f = TheStartForm();
    f.RotateStartFish();
    EXPECT_FALSE(f.Image1->isVisibleTo(&f));
    EXPECT_TRUE(f.Image6->isVisibleTo(&f));
    EXPECT_EQ(settingText(QStringLiteral("v_pesce1")), QStringLiteral("0"));
    EXPECT_EQ(settingText(QStringLiteral("v_pesce2")), QStringLiteral("-1"));
    f.RotateStartFish();
    f.RotateStartFish();
    EXPECT_TRUE(f.Image8->isVisibleTo(&f));
    f.RotateStartFish();
    EXPECT_TRUE(f.Image1->isVisibleTo(&f));
    EXPECT_FALSE(f.Image8->isVisibleTo(&f));
    EXPECT_EQ(settingText(QStringLiteral("v_pesce1")), QStringLiteral("-1"));
    EXPECT_EQ(settingText(QStringLiteral("v_pesce4")), QStringLiteral("0"));
}

// Each fish is drawn when it first shows: whichever the rotation brings up
// on a shown form has its picture, and every fish shows a different one.
TEST_F(StartFormTest, EachFishShownHasItsPicture) {
    B_Inizio& f = TheStartForm();
    f.show();
    QList<QImage> seen;
    for (QLabel* fish : {f.Image1, f.Image6, f.Image7, f.Image8}) {
        SCOPED_TRACE(fish->objectName().toStdString());
        ASSERT_TRUE(fish->isVisible());
        const QImage picture = fish->pixmap().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(120, 64));
        EXPECT_FALSE(seen.contains(picture));
        seen.append(picture);
        f.RotateStartFish();
    }
    EXPECT_TRUE(f.Image1->isVisible());
    f.hide();
}

TEST_F(StartFormTest, NoFishShownStaysSo) {
    UnloadStartForm();
    Settings().StartFishShown1 = 0;
    B_Inizio& f = TheStartForm();
    for (QLabel* l : {f.Image1, f.Image6, f.Image7, f.Image8})
        EXPECT_FALSE(l->isVisibleTo(&f));
    f.RotateStartFish();
    for (QLabel* l : {f.Image1, f.Image6, f.Image7, f.Image8})
        EXPECT_FALSE(l->isVisibleTo(&f));
}

// The weekday beside the boxes is the one of the date they make, whichever
// box changed: the day, the month in its list (by the program or by a key
// on the list) or the year.
TEST_F(StartFormTest, TheWeekdayFollowsTheDateWhicheverBoxChanges) {
    B_Inizio& f = TheStartForm();
    const struct {
        const char* what;
        std::function<void(B_Inizio&)> change;
        const char* date;
        const char* weekday;
    } cases[] = {
        {"the day", [](B_Inizio& f) { f.Text1->setText(QStringLiteral("16")); }, "16/03/2024",
         "(Sabato)"},
        {"the month", [](B_Inizio& f) { f.Combo1->setCurrentIndex(3); }, "15/04/2024", "(Lunedì)"},
        {"the month by a key on its list",
         [](B_Inizio& f) {
             f.Combo1->setFocus();
             QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
             QApplication::sendEvent(f.Combo1, &down);
         },
         "15/04/2024", "(Lunedì)"},
        {"the year", [](B_Inizio& f) { f.Text3->setText(QStringLiteral("2025")); }, "15/03/2025",
         "(Sabato)"},
        {"a month with fewer days",
         [](B_Inizio& f) {
             f.Text1->setText(QStringLiteral("31"));
             f.Combo1->setCurrentIndex(1);
         },
         "29/02/2024", "(Giovedì)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.Combo1->setCurrentIndex(2);
        f.Text3->setText(QStringLiteral("2024"));
        f.Text1->clear();
        f.Text1->setText(QStringLiteral("15"));
        ASSERT_EQ(f.Label13->text(), QString::fromUtf8("(Venerdì)"));
        c.change(f);
        EXPECT_EQ(f.ChosenDateText(), QString::fromLatin1(c.date));
        EXPECT_EQ(f.Label13->text(), QString::fromUtf8(c.weekday));
    }
}

TEST_F(StartFormTest, DayBoxesFollowTheMonthAndToday) {
    B_Inizio& f = TheStartForm();
    f.Text1->setText(QStringLiteral("30"));
    f.Text3->setText(QStringLiteral("2024"));
    f.Combo1->setCurrentIndex(1);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("29"));
    EXPECT_EQ(f.Label13->text(), QString::fromUtf8("(Giovedì)"));
    f.Text3->setText(QStringLiteral("2023"));
    f.Combo1->setCurrentIndex(0);
    f.Combo1->setCurrentIndex(1);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("28"));
    f.Text1->setText(QStringLiteral("31"));
    f.Combo1->setCurrentIndex(3);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("30"));
    f.Text1->setText(QStringLiteral("31"));
    f.Combo1->setCurrentIndex(4);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("31"));

    f.Text1_DblClick();
    f.Text3_DblClick();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("13"));
    EXPECT_EQ(f.Text3->text(), QStringLiteral("2026"));
    EXPECT_EQ(f.ChosenDateText(), QStringLiteral("13/05/2026"));
}

TEST_F(StartFormTest, KeysOfTheForm) {
    B_Inizio& f = TheStartForm();
    // Shift+F1 twice: working copies on (grey) and off (white).
    EXPECT_TRUE(f.previewKeyDown(plat::vbKeyF1, plat::vbShiftMask));
    EXPECT_EQ(Vals().UseWorkingCopy, kTrue);
    EXPECT_EQ(f.BackColor(), QColor(128, 128, 128));
    f.previewKeyDown(plat::vbKeyF1, plat::vbShiftMask);
    EXPECT_EQ(Vals().UseWorkingCopy, kFalse);
    EXPECT_EQ(f.BackColor(), QColor(255, 255, 255));
    // Shift+Enter and Shift+Esc do nothing.
    EXPECT_FALSE(f.previewKeyDown(plat::vbKeyReturn, plat::vbShiftMask));
    EXPECT_FALSE(f.previewKeyDown(plat::vbKeyEscape, plat::vbShiftMask));
    EXPECT_TRUE(StartFormLoaded());
    EXPECT_TRUE(Day().DayFilePath.isEmpty());
    // Esc unloads the form; the program goes on.
    EXPECT_TRUE(f.previewKeyDown(plat::vbKeyEscape, 0));
    flushDeletes();
    EXPECT_FALSE(StartFormLoaded());
    EXPECT_FALSE(ProgramEnded());
    EXPECT_EQ(StartVals().StartFormOpen, kTrue);
}

TEST_F(StartFormTest, AbbandonaEndsTheProgram) {
    B_Inizio& f = TheStartForm();
    f.Command1->click();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(StartVals().StartFormOpen, kFalse);
}

// ---------------------------------------------------------------------------
// Opening a day

TEST_F(StartFormTest, OpensTheChosenDayIntoTheDayList) {
    ASSERT_TRUE(
        WriteFileLines(app.file(QStringLiteral("2026/20261212.txt")),
                       {DayLine(1, QStringLiteral("Gino")), DayLine(2, QStringLiteral("Faro")),
                        DayLine(3, QStringLiteral("Vela"))}));
    const QByteArray numbers = app.read(QStringLiteral("_2020_ncv.txt"));
    B_Inizio& f = choose(QStringLiteral("12"), 11, QStringLiteral("2026"));
    f.Text2->setText(QStringLiteral("0"));  // as stored: nothing to write
    f.previewKeyDown(plat::vbKeyReturn, 0); // Enter opens the day
    flushDeletes();

    EXPECT_TRUE(plat::DialogScript::messages().isEmpty())
        << plat::DialogScript::messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Day().DayKey, QStringLiteral("20261212"));
    EXPECT_EQ(Day().DayYear, QStringLiteral("2026"));
    EXPECT_EQ(Day().DayDateText, QStringLiteral("12/12/2026"));
    EXPECT_EQ(StartVals().DayKeyDMY, QStringLiteral("12122026"));
    EXPECT_EQ(Day().DayFilePath, JoinPath(Day().YearFolder, QStringLiteral("20261212.txt")));
    EXPECT_TRUE(plat::FileExists(Day().DayFilePath));
    EXPECT_TRUE(plat::FolderExists(StartVals().InvoiceFolder));
    EXPECT_TRUE(StartVals().InvoiceFolder.contains(QStringLiteral("2026_fat/20261212")));
    EXPECT_EQ(StartVals().QuorReportFolder, app.file(QStringLiteral("_ReportQuor")));
    // The market export's folder is the bank folder made at the start, by
    // the name it has on the disk: one folder, one name wherever it shows.
    EXPECT_EQ(StartVals().TransmissionFolder, app.file(QStringLiteral("XBanca")));
    EXPECT_EQ(Modes().ListsReloaded, kTrue);
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), numbers);
    // The lists were loaded, the code lists written with their contents.
    EXPECT_EQ(Data().Customers.rowCount(), 1);
    EXPECT_EQ(Data().Suppliers.rowCount(), 1);
    EXPECT_EQ(Data().Species.rowCount(), 2);
    EXPECT_FALSE(Data().Zones.rowCount() == 0);
    EXPECT_FALSE(Data().FishingGears.isEmpty());
    EXPECT_TRUE(app.exists(QStringLiteral("_2020_MetodoPesca.txt")));

    // The day list: the title line and one line per row, the first selected,
    // which opened the editor; the start form is gone.
    Albero& list = TheDayList();
    ASSERT_EQ(list.Titoli->count(), 1);
    EXPECT_EQ(list.Titoli->item(0)->text(), DayListHeaderText());
    EXPECT_EQ(list.Titoli->currentRow(), -1);
    ASSERT_EQ(list.ListaVoci->count(), 3);
    EXPECT_EQ(list.ListaVoci->lineText(2), FormatDayBookRow(3));
    EXPECT_EQ(list.ListaVoci->currentRow(), 0);
    EXPECT_TRUE(list.ListaVoci->isVisibleTo(&list));
    EXPECT_TRUE(FormLoaded<Edita>());
    EXPECT_EQ(Vals().EditorOpen, kTrue);
    EXPECT_FALSE(StartFormLoaded());
    EXPECT_EQ(StartVals().StartFormOpen, kTrue);
}

// A day of the year that cannot be read, or that carries a number its kind
// cannot carry, is named in one message when "Continua" opens the day, and
// once more in the first numbering question after it; the number past its
// highest stops nothing (the invoice box is not taken past 99999).
TEST_F(StartFormTest, DaysThatCannotBeCountedAreNamedWhenTheDayOpens) {
    app.write(QStringLiteral("2026/20261210.txt"),
              DayFileBytes({NumberedSale("ALFA", "00102", "150", "", "")}));
    app.write(QStringLiteral("2026/20261211.txt"),
              DayFileBytes({NumberedSale("ALFA", "00101", "12", "123456", "")}));
    plat::ReadFault unreadable(QStringLiteral("20261210.txt"));
    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbOK);
    choose(QStringLiteral("12"), 11, QStringLiteral("2026")).Command2_Click();
    flushDeletes();
    ASSERT_EQ(Day().DayKey, QStringLiteral("20261212"));
    const QStringList shown = plat::DialogScript::messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    for (const char* named : {"10/12/2026", "20261210.txt", "non si può leggere", "11/12/2026",
                              "riga 1, 00101: fattura 123456 oltre il massimo 99999"})
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(named)))
            << named << " in " << shown[0].toStdString();
    expectNamedInTheFirstNumberingQuestionOnly(QStringLiteral("10/12/2026"));
}

// What stands in the year folder under a day file's name and is no file a
// day can be read from (a folder, a pipe, a link to nothing) is named as a
// day that cannot be read: when "Continua" opens another day, and once in
// the first numbering question after it. A pipe is never waited on.
TEST_F(StartFormTest, WhatStandsWhereADayFileShouldAndIsNoneIsNamedWhenTheDayOpens) {
    struct Case {
        const char* what;
        std::function<bool(const QString&)> make;
        const char* cause;
    };
    const Case cases[] = {
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, "è una cartella"},
        {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p), 0644) == 0; },
         "è un file speciale"},
        {"a link to nothing",
         [](const QString& p) { return QFile::link(p + QStringLiteral(".gone"), p); },
         "è un collegamento a un file che non c'è"},
    };
    app.write(QStringLiteral("2026/20261211.txt"),
              DayFileBytes({NumberedSale("ALFA", "00101", "12", "", "")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString stray = app.file(QStringLiteral("2026/20261210.txt"));
        ASSERT_TRUE(c.make(stray));
        ForgetYearLedgers(); // the program started afresh: nothing named yet
        plat::DialogScript::clear();
        plat::DialogScript::answer(plat::vbOK);
        choose(QStringLiteral("12"), 11, QStringLiteral("2026")).Command2_Click();
        flushDeletes();
        ASSERT_EQ(Day().DayKey, QStringLiteral("20261212"));
        const QStringList shown = plat::DialogScript::messages();
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
        for (const char* named : {"10/12/2026", "20261210.txt", "non si può leggere", c.cause})
            EXPECT_TRUE(shown[0].contains(QString::fromUtf8(named)))
                << named << " in " << shown[0].toStdString();
        expectNamedInTheFirstNumberingQuestionOnly(QStringLiteral("10/12/2026"));
        ASSERT_TRUE(QDir().rmdir(stray) || QFile::remove(stray));
        // The program closed and started again on the next case.
        StartFixture::TearDown();
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }
}

// The start form's own questions about its boxes (a last number lowered, a
// raise that leaves numbers empty) and its refusal of a number below one a
// day gives rest on the year's days as much as any other: a day that
// cannot be read is named in them before any day is opened, so that an
// agent who cancels and stays at the form has been told.
TEST_F(StartFormTest, TheBoxesQuestionsNameADayThatCannotBeRead) {
    struct Case {
        const char* what;
        QLineEdit* B_Inizio::*box;
        const char* typed;
        const char* asked;
        // A DDT a readable day carries, and the last numbers' DDT line
        // damaged (those days are then its floor), if any.
        const char* transportOnThe9th;
    };
    const Case cases[] = {
        {"lowered", &B_Inizio::Text2, "55", "scende da 56 a 55", nullptr},
        {"raised past a gap", &B_Inizio::Text6, "25", "vuoti i numeri 19", nullptr},
        {"refused below a number a day gives", &B_Inizio::Text6, "25",
         "sotto un numero già dato: DDT 30 nel giorno 09/12/2026", "30"}};
    QByteArray counters = lastNumbersBytes(56, 18, 1, 9);
    app.write(QStringLiteral("2026/20261210.txt"),
              DayFileBytes({NumberedSale("ALFA", "00102", "150", "", "")}));
    plat::ReadFault unreadable(QStringLiteral("20261210.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(app.file(QStringLiteral("2026/20261209.txt")));
        if (c.transportOnThe9th)
            app.write(QStringLiteral("2026/20261209.txt"),
                      DayFileBytes({NumberedSale("ALFA", "00101", c.transportOnThe9th, "")}));
        ForgetYearLedgers(); // the program started afresh: nothing named yet
        counters = lastNumbersBytes(56, 18, 1, 9);
        if (c.transportOnThe9th) counters.replace("\r\n18\r\n", "\r\n1x8\r\n");
        app.write(QStringLiteral("_2020_ncv.txt"), counters);
        LoadLastNumbers();
        plat::DialogScript::clear();
        plat::DialogScript::answer(plat::vbCancel);
        B_Inizio& f = choose(QStringLiteral("12"), 11, QStringLiteral("2026"));
        (f.*c.box)->setText(QString::fromLatin1(c.typed));
        f.Command2_Click();
        ASSERT_EQ(plat::DialogScript::messages().size(), 1);
        const QString asked = plat::DialogScript::messages()[0];
        for (const char* named : {c.asked, "10/12/2026", "20261210.txt", "non si può leggere"})
            EXPECT_TRUE(asked.contains(QString::fromUtf8(named)))
                << named << " in " << asked.toStdString();
        EXPECT_TRUE(Day().DayFilePath.isEmpty());
        EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), counters);
    }
}

// The editor's window is made while the agent reads the start form, seen by
// nothing (not loaded) until Enter opens the day in that same window.
TEST_F(StartFormTest, TheEditorMadeWhileTheFormWaitsIsTheOneTheDayOpensIn) {
    ASSERT_TRUE(WriteFileLines(app.file(QStringLiteral("2026/20261212.txt")),
                               {DayLine(1, QStringLiteral("Gino"))}));
    B_Inizio& f = choose(QStringLiteral("12"), 11, QStringLiteral("2026"));
    QElapsedTimer reading;
    reading.start();
    while (!FormSlot<Edita>::ahead && reading.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_TRUE(FormSlot<Edita>::ahead);
    const Edita* made = FormSlot<Edita>::ahead.data();
    EXPECT_FALSE(FormLoaded<Edita>());
    EXPECT_FALSE(made->isVisible());

    f.previewKeyDown(plat::vbKeyReturn, 0);
    flushDeletes();
    EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
    ASSERT_TRUE(FormLoaded<Edita>());
    EXPECT_EQ(&TheForm<Edita>(), made);
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(Vals().EditorOpen, kTrue);
}

// The day the form proposes (today) is read while the agent reads the form:
// Enter on it opens its file as it is at Enter, and Enter on another day
// opens that day.
TEST_F(StartFormTest, TheProposedDayReadWhileTheFormWaitsOpensAsItsFileIsAtEnter) {
    const QString today = app.file(QStringLiteral("2026/20261213.txt"));
    const QString yesterday = app.file(QStringLiteral("2026/20261212.txt"));
    struct Case {
        const char* what;
        std::function<void()> beforeEnter;
        QString day;
        QStringList customers; // of the rows opened
    };
    const std::vector<Case> cases = {
        {"unchanged",
         [] {},
         QStringLiteral("13"),
         {QStringLiteral("Gino"), QStringLiteral("Faro")}},
        {"written again",
         [&] {
             ASSERT_TRUE(WriteFileLines(today, {DayLine(1, QStringLiteral("Vela")),
                                                DayLine(2, QStringLiteral("Porto")),
                                                DayLine(3, QStringLiteral("Molo"))}));
         },
         QStringLiteral("13"),
         {QStringLiteral("Vela"), QStringLiteral("Porto"), QStringLiteral("Molo")}},
        {"written again in place, same size",
         [&] {
             QFile f(today);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             const QByteArray bytes = f.readAll().replace("Gino", "Lino");
             ASSERT_TRUE(f.seek(0));
             ASSERT_EQ(f.write(bytes), bytes.size());
         },
         QStringLiteral("13"),
         {QStringLiteral("Lino"), QStringLiteral("Faro")}},
        {"another day chosen", [] {}, QStringLiteral("12"), {QStringLiteral("Neri")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        resetProgramState();
        ASSERT_TRUE(WriteFileLines(
            today, {DayLine(1, QStringLiteral("Gino")), DayLine(2, QStringLiteral("Faro"))}));
        ASSERT_TRUE(WriteFileLines(yesterday, {DayLine(1, QStringLiteral("Neri"))}));
        SetUp();
        B_Inizio& f = TheStartForm();
        ASSERT_EQ(f.Text1->text(), QStringLiteral("13"));
        // The agent reads the form: the day's few lines are read meanwhile.
        QThread::msleep(100);
        c.beforeEnter();
        f.Text1->setText(c.day);
        f.previewKeyDown(plat::vbKeyReturn, 0);
        flushDeletes();
        EXPECT_TRUE(plat::DialogScript::messages().isEmpty())
            << plat::DialogScript::messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Day().DayKey, QStringLiteral("202612") + c.day);
        QStringList opened;
        for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
            opened << Data().DayBookTable(DayField::CustomerName, r);
        EXPECT_EQ(opened, c.customers);
        EXPECT_EQ(TheDayList().ListaVoci->count(), c.customers.size());
    }
}

TEST_F(StartFormTest, ListColoursComeFromTheSettings) {
    Settings().ListBackColour1 = 10;
    Settings().ListBackColour2 = 20;
    Settings().ListBackColour3 = 300; // out of range: kept within 0..255
    Settings().ListTextColour = 3;
    choose(QStringLiteral("12"), 11, QStringLiteral("2026")).Command2_Click();
    Albero& list = TheDayList();
    for (QAbstractItemView* l :
         std::initializer_list<QAbstractItemView*>{list.ListaVoci, list.Titoli}) {
        EXPECT_EQ(l->palette().color(QPalette::Base), QColor(10, 20, 255));
        EXPECT_EQ(l->palette().color(QPalette::Text), QColor(0, 0, 255));
        EXPECT_FALSE(l->font().bold());
    }
    // The lines of the day take their colours from the model.
    ASSERT_GT(list.ListaVoci->count(), 0);
    const QModelIndex line = list.ListaVoci->model()->index(0, 0);
    EXPECT_EQ(line.data(Qt::BackgroundRole).value<QColor>(), QColor(10, 20, 255));
    EXPECT_EQ(line.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
}

TEST_F(StartFormTest, FutureDayIsRefusedWithBothMessages) {
    B_Inizio& f = choose(QStringLiteral("14"), 11, QStringLiteral("2026"));
    const int customersBefore = Data().Customers.rowCount();
    f.Command2_Click();
    EXPECT_EQ(plat::DialogScript::messages(),
              (QStringList{QString::fromUtf8("Secondo questo PC oggi è 13/12/2026"),
                           QStringLiteral("Non si possono inserire dati per il futuro")}));
    for (const plat::ShownBox& b : plat::DialogScript::log())
        EXPECT_EQ(b.buttons, plat::vbOKOnly | plat::vbExclamation);
    EXPECT_TRUE(formShownAndReady());
    EXPECT_TRUE(yearFolders().isEmpty()) << yearFolders().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(Day().DayFilePath.isEmpty());
    EXPECT_FALSE(FormLoaded<Edita>());
    // A refused day changes nothing, the lists included; another day can be
    // chosen and opened, and loads them.
    EXPECT_EQ(Data().Customers.rowCount(), customersBefore);
    f.Text1->setText(QStringLiteral("13"));
    f.Command2_Click();
    EXPECT_EQ(Day().DayKey, QStringLiteral("20261213"));
    EXPECT_EQ(Data().Customers.rowCount(), 1);
}

// Not a calendar date: the date shown with the message, today's day in the
// box, no folder made of it. A day that cannot exist is invalid even when
// its key comes after today's.
TEST_F(StartFormTest, NotARealDateIsRefused) {
    const DayBoxCase cases[] = {
        {"31", 3, "2026", "31/04/2026"},  {"", 11, "2026", "00/12/2026"},
        {"29", 1, "2025", "29/02/2025"},  {"45", 11, "2026", "45/12/2026"},
        {"99", 11, "2026", "99/12/2026"}, {"32", 0, "2026", "32/01/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(expectInvalidDate(c).Text1->text(), QStringLiteral("13"));
    }
}

// A year box that is not four digits is a typing slip: refused as an invalid
// date before anything else, whatever its numeric value; the boxes stay as
// typed, nothing is loaded, no program is started and the form stays.
TEST_F(StartFormTest, AYearThatIsNotFourDigitsIsAnInvalidDate) {
    const DayBoxCase cases[] = {
        {"15", 11, "20x6", "15/12/20x6"},
        {"15", 11, "206", "15/12/206"},
        {"15", 11, "", "15/12/"},
        {"15", 11, "abcd", "15/12/abcd"},
        {"12", 11, "2026\t", "12/12/2026\t"},
        {"1", 0, "20266", "01/01/20266"},
        {"3", 2, "2019x", "03/03/2019x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name());
        B_Inizio& f = expectInvalidDate(c);
        EXPECT_EQ(f.Text1->text(), c.dayText());
        EXPECT_EQ(f.Text3->text(), c.yearText());
        EXPECT_FALSE(ProgramEnded());
        EXPECT_TRUE(launches->launches().isEmpty());
        EXPECT_EQ(Data().Customers.rowCount(), 0);
    }
}

TEST_F(StartFormTest, LeapDayOpensInALeapYear) {
    choose(QStringLiteral("29"), 1, QStringLiteral("2024")).Command2_Click();
    EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
    EXPECT_EQ(Day().DayFilePath, JoinPath(Day().YearFolder, QStringLiteral("20240229.txt")));
    EXPECT_TRUE(QFileInfo(app.file(QStringLiteral("2024"))).isDir());
    EXPECT_EQ(TheDayList().ListaVoci->count(), 1); // the placeholder row
}

TEST_F(StartFormTest, YearAfterTheCurrentOneIsPutBack) {
    B_Inizio& f = choose(QStringLiteral("12"), 11, QStringLiteral("2099"));
    f.Command2_Click();
    EXPECT_EQ(f.Text3->text(), QStringLiteral("2026"));
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
    EXPECT_EQ(Data().Customers.rowCount(), 0); // nothing loaded
    EXPECT_TRUE(formShownAndReady());
    EXPECT_TRUE(launches->launches().isEmpty());
}

// Days before 2 March 2020 belong to the older program: when it is there it
// is started and this program ends, without a message; when it is missing
// its path and "non trovato..." are shown and the start form stays.
TEST_F(StartFormTest, DaysBeforeMarch2020StartTheOlderProgram) {
    struct Case {
        const char* day;
        int month;
        const char* year;
        bool present;
    } cases[] = {
        {"15", 2, "2019", true},  {"31", 1, "2020", true},  {"1", 2, "2020", false},
        {"15", 2, "2019", false}, {"12", 11, "1999", true},
    };
    for (const Case& c : cases) {
        resetProgramState();
        SetSystemDate(QDate(2026, 12, 13));
        plat::DialogScript::clear();
        UnloadStartForm();
        flushDeletes();
        launches.reset();
        launches = std::make_unique<plat::LaunchRecorder>(true);
        if (c.present)
            app.write(QStringLiteral("Velmor_32.exe"), QByteArray("older"));
        else
            QFile::remove(app.file(QStringLiteral("Velmor_32.exe")));
        StartupInit();
        plat::DialogScript::clear();
        choose(QString::fromLatin1(c.day), c.month, QString::fromLatin1(c.year)).Command2_Click();
        SCOPED_TRACE(std::string(c.day) + "/" + std::to_string(c.month) + "/" + c.year);
        EXPECT_EQ(ProgramEnded(), c.present);
        ASSERT_EQ(launches->launches().size(), c.present ? 1 : 0);
        if (c.present) {
            EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
            EXPECT_EQ(QFileInfo(launches->launches()[0].target).fileName(),
                      QStringLiteral("Velmor_32.exe"));
        } else {
            EXPECT_EQ(plat::DialogScript::messages(),
                      QStringList{JoinPath(Paths().AppFolder, QStringLiteral("Velmor_32.exe")) +
                                  QStringLiteral("\r\nnon trovato...")});
            EXPECT_TRUE(formShownAndReady());
        }
        EXPECT_TRUE(Day().DayFilePath.isEmpty());
        EXPECT_EQ(Data().Customers.rowCount(), 0);
    }
}

TEST_F(StartFormTest, The2ndOfMarch2020IsThisProgramsDay) {
    choose(QStringLiteral("2"), 2, QStringLiteral("2020")).Command2_Click();
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(launches->launches().isEmpty());
    EXPECT_EQ(Day().DayKey, QStringLiteral("20200302"));
}

// ---------------------------------------------------------------------------
// The last-number boxes

TEST_F(StartFormTest, ChangingOneBoxStoresAllFour) {
    B_Inizio& f = choose(QStringLiteral("12"), 11, QStringLiteral("2026"));
    EXPECT_EQ(f.Text2->text(), QStringLiteral("0")); // a year without day files
    f.Text2->setText(QStringLiteral("56"));
    f.Text6->setText(QStringLiteral("25"));
    // Both raised past the year's documents: the numbers left empty are
    // asked, each.
    plat::DialogScript::answer(plat::vbOK);
    plat::DialogScript::answer(plat::vbOK);
    f.Command2_Click();
    ASSERT_EQ(plat::DialogScript::messages().size(), 2);
    EXPECT_TRUE(plat::DialogScript::messages()[0].contains("vuoti i numeri 1\u201356"))
        << plat::DialogScript::messages()[0].toStdString();
    EXPECT_TRUE(plat::DialogScript::messages()[1].contains("vuoti i numeri 19\u201325"))
        << plat::DialogScript::messages()[1].toStdString();
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), lastNumbersBytes(56, 25, 1, 9));
    EXPECT_EQ(Numbers().LastTransportDocNumber, 25);
}

// A year without day files proposes 0 accounts: lower than the stored 56,
// so it is asked, naming the numbers; Cancel keeps 56 and the day closed.
TEST_F(StartFormTest, FirstDayOfANewYearAsksBeforeStoringTheProposedZero) {
    app.write(QStringLiteral("_2020_ncv.txt"), lastNumbersBytes(56, 18, 1, 9));
    LoadLastNumbers();
    plat::DialogScript::answer(plat::vbCancel);
    choose(QStringLiteral("12"), 11, QStringLiteral("2026")).Command2_Click();
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages()[0].contains(
        "l'ultimo numero di conto vendita scende da 56 a 0: i numeri da 1 a 56"));
    EXPECT_TRUE(formShownAndReady());
    EXPECT_TRUE(Day().DayFilePath.isEmpty());
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), lastNumbersBytes(56, 18, 1, 9));
    // The box shows the number Cancel kept.
    EXPECT_EQ(TheStartForm().Text2->text(), QStringLiteral("56"));

    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbOK);
    TheStartForm().Text2->setText(QStringLiteral("0"));
    choose(QStringLiteral("12"), 11, QStringLiteral("2026")).Command2_Click();
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), lastNumbersBytes(0, 18, 1, 9));
}

// Cancel on a lowered number keeps every stored number, and the boxes say
// so: a lowered box shows its stored number again, a raised one keeps what
// was typed, and the next Enter opens the day without asking again.
TEST_F(StartFormTest, AfterACancelledLoweringTheBoxesShowTheStoredNumbers) {
    app.write(QStringLiteral("_2020_ncv.txt"), lastNumbersBytes(0, 18, 4, 20));
    LoadLastNumbers();
    struct Box {
        QLineEdit* box;
        const char* typed;
        const char* afterCancel;
    };
    B_Inizio& f = choose(QStringLiteral("12"), 11, QStringLiteral("2026"));
    const Box boxes[] = {{f.Text5, "12", "20"}, {f.Text4, "2", "4"}, {f.Text6, "30", "30"}};
    for (const Box& b : boxes)
        b.box->setText(QString::fromLatin1(b.typed));
    plat::DialogScript::answer(plat::vbCancel); // the first lowering asked
    f.Command2_Click();
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(formShownAndReady());
    EXPECT_TRUE(Day().DayFilePath.isEmpty());
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), lastNumbersBytes(0, 18, 4, 20));
    for (const Box& b : boxes)
        EXPECT_EQ(b.box->text(), QString::fromLatin1(b.afterCancel)) << b.typed;

    // The next Enter asks only about the numbers the raise leaves empty.
    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbOK);
    f.Command2_Click();
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages()[0].contains("vuoti i numeri 19\u201330"));
    EXPECT_FALSE(Day().DayFilePath.isEmpty());
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), lastNumbersBytes(0, 30, 4, 20));
}

// A last-numbers line that could not be read is shown in its box as the file
// has it; opening with it left there keeps the line, a number typed stores it.
TEST_F(StartFormTest, AnUnreadableLastNumberIsShownAsTheFileHasIt) {
    const QByteArray damaged =
        Cp1252(QStringLiteral("Ultimo numero Conto Vendita,DDT, Nota Accredito, Fattura\r\n"
                              "0\r\n18\r\n1\r\n4x0\r\n"));
    app.write(QStringLiteral("_2020_ncv.txt"), damaged);
    plat::DialogScript::answer(plat::vbOK);
    LoadLastNumbers();
    ASSERT_TRUE(plat::DialogScript::messages().value(0).contains("riga 5"));
    plat::DialogScript::clear();
    TheStartForm().Form_Load();
    B_Inizio& f = choose(QStringLiteral("12"), 11, QStringLiteral("2026"));
    EXPECT_EQ(f.Text5->text(), QStringLiteral("4x0"));
    EXPECT_EQ(f.Text4->text(), QStringLiteral("1"));
    f.Command2_Click();
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
    EXPECT_FALSE(Day().DayFilePath.isEmpty());
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), damaged);
}

// A last-numbers file that cannot be read (a folder in its place) shows "?"
// in all four boxes, never the 0 held, and a blank line "?" in its box;
// opening with them left so stores nothing and touches no file. A file put
// right before the form is shown again is read, and its numbers shown.
TEST_F(StartFormTest, ANumberThatCannotBeReadIsShownAsAQuestionMark) {
    const QString path = app.file(QStringLiteral("_2020_ncv.txt"));
    struct Case {
        const char* what;
        bool folder;
        QByteArray file;
        std::array<const char*, 4> boxes; // Text2, Text4, Text5, Text6
    };
    const Case cases[] = {
        {"a blank line",
         false,
         lastNumbersBytes(0, 18, 1, 20).replace("\r\n1\r\n", "\r\n \r\n"),
         {nullptr, "?", "20", "18"}},
        {"a folder in the file's place", true, {}, {"?", "?", "?", "?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data().DayBookChanged = false;
        if (FormLoaded<Edita>()) UnloadForm<Edita>();
        UnloadStartForm();
        QFile::remove(path);
        if (c.folder)
            ASSERT_TRUE(QDir().mkpath(path));
        else
            app.write(QStringLiteral("_2020_ncv.txt"), c.file);
        plat::DialogScript::clear();
        plat::DialogScript::answer(plat::vbOK);
        LoadLastNumbers();
        ASSERT_EQ(plat::DialogScript::messages().size(), 1);
        plat::DialogScript::clear();
        B_Inizio& f = choose(QStringLiteral("12"), 11, QStringLiteral("2026"));
        QLineEdit* const boxes[] = {f.Text2, f.Text4, f.Text5, f.Text6};
        for (size_t i = 0; i < 4; ++i)
            if (c.boxes[i]) {
                EXPECT_EQ(boxes[i]->text(), QString::fromLatin1(c.boxes[i])) << i;
            }
        f.Command2_Click();
        EXPECT_TRUE(plat::DialogScript::log().isEmpty());
        EXPECT_FALSE(Day().DayFilePath.isEmpty());
        if (c.folder) {
            EXPECT_TRUE(QFileInfo(path).isDir());
        } else {
            EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), c.file);
        }
        Day().DayFilePath.clear();
    }

    // Put right while the program runs: the next form shows the file's numbers.
    Data().DayBookChanged = false;
    if (FormLoaded<Edita>()) UnloadForm<Edita>();
    UnloadStartForm();
    QDir(path).removeRecursively();
    app.write(QStringLiteral("_2020_ncv.txt"), lastNumbersBytes(0, 18, 4, 20));
    B_Inizio& f = choose(QStringLiteral("12"), 11, QStringLiteral("2026"));
    EXPECT_EQ(f.Text4->text(), QStringLiteral("4"));
    EXPECT_EQ(f.Text5->text(), QStringLiteral("20"));
    EXPECT_EQ(f.Text6->text(), QStringLiteral("18"));
    EXPECT_FALSE(CounterUnreadable(NumberCounter::CreditNote));
}

// A box that is not a number is refused before anything is loaded or
// stored; the numbers are not set to 0.
TEST_F(StartFormTest, LastNumberBoxThatIsNotANumberIsRefused) {
    const QByteArray numbers = app.read(QStringLiteral("_2020_ncv.txt"));
    for (const char* text : {"abc", "", "-4", "12,5"}) {
        plat::DialogScript::clear();
        B_Inizio& f = choose(QStringLiteral("12"), 11, QStringLiteral("2026"));
        f.Text5->setText(QString::fromLatin1(text));
        f.Command2_Click();
        EXPECT_EQ(plat::DialogScript::messages(),
                  QStringList{QStringLiteral("Ultima FAT: \"") + QString::fromLatin1(text) +
                              QString::fromUtf8("\" non è un numero.\r\nScrivere l'ultimo numero "
                                                "usato (0 se nessuno).")})
            << text;
        EXPECT_TRUE(formShownAndReady());
        EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), numbers);
        EXPECT_EQ(Numbers().LastInvoiceNumber, 9);
        EXPECT_EQ(Data().Customers.rowCount(), 0);
        EXPECT_TRUE(Day().DayFilePath.isEmpty());
    }
}

// ---------------------------------------------------------------------------
// Working copies

TEST_F(StartFormTest, WorkingCopyModeOpensTheDatFile) {
    B_Inizio& f = choose(QStringLiteral("11"), 11, QStringLiteral("2026"));
    f.previewKeyDown(plat::vbKeyF1, plat::vbShiftMask);
    f.Command2_Click();
    EXPECT_EQ(Day().DayFilePath, JoinPath(Day().YearFolder, QStringLiteral("20261211.dat")));
    EXPECT_EQ(app.read(QStringLiteral("2026/20261211.dat")),
              Cp1252(DayBookLine(PlaceholderDayBookRow()) + QStringLiteral("\r\n")));
    EXPECT_FALSE(app.exists(QStringLiteral("2026/20261211.txt")));
    Albero& list = TheDayList();
    ASSERT_EQ(list.ListaVoci->count(), 1);
    EXPECT_EQ(Data().DayBookTable(DayField::Supplier, 1),
              QStringLiteral("Modificare questa riga..."));
    EXPECT_EQ(list.ListaVoci->lineText(0), FormatDayBookRow(1));
}

TEST_F(StartFormTest, ShiftF2DeletesTheWorkingCopiesAndEnds) {
    app.write(QStringLiteral("2026/20261210.dat"), QByteArray("a\r\n"));
    app.write(QStringLiteral("2026/20261211.DAT"), QByteArray("b\r\n"));
    app.write(QStringLiteral("2026/20261211.txt"), QByteArray("day\r\n"));
    B_Inizio& f = TheStartForm();
    plat::DialogScript::answer(plat::vbOK);
    f.previewKeyDown(plat::vbKeyF2, plat::vbShiftMask);
    EXPECT_EQ(plat::DialogScript::messages(),
              (QStringList{QStringLiteral("Ok per cancellare tutti i .DAT del 2026"),
                           QStringLiteral("Tutto OK...")}));
    EXPECT_EQ(plat::DialogScript::log()[0].buttons,
              plat::vbOKCancel | plat::vbInformation | plat::vbDefaultButton2);
    EXPECT_FALSE(app.exists(QStringLiteral("2026/20261210.dat")));
    EXPECT_FALSE(app.exists(QStringLiteral("2026/20261211.DAT")));
    EXPECT_TRUE(app.exists(QStringLiteral("2026/20261211.txt")));
    EXPECT_TRUE(ProgramEnded());
}

// The start form's questions before deleting files default to Cancel: Enter
// typed on the real box deletes nothing and the program goes on.
TEST_F(StartFormTest, DeletingQuestionsDefaultToCancel) {
    struct Case {
        const char* name;
        std::function<void(B_Inizio&)> command;
        const char* question;
    };
    const Case cases[] = {
        {"working copies", [](B_Inizio& f) { f.previewKeyDown(plat::vbKeyF2, plat::vbShiftMask); },
         "Ok per cancellare tutti i .DAT del 2026"},
        {"privacy wipe", [](B_Inizio& f) { f.Command4->click(); },
         "Questo programma cancella definitivamente i dati"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::DialogScript::clear();
        app.write(QStringLiteral("2026/20261210.dat"), QByteArray("a\r\n"));
        B_Inizio& f = TheStartForm();
        bool looked = false;
        plat::DialogScript::look([&](QWidget*) {
            looked = true;
            TypeKeyToFocus(Qt::Key_Return);
        });
        c.command(f);
        EXPECT_TRUE(looked);
        ASSERT_EQ(plat::DialogScript::log().size(), 1);
        EXPECT_TRUE(plat::DialogScript::log()[0].text.startsWith(QString::fromUtf8(c.question)));
        EXPECT_EQ(plat::DialogScript::log()[0].buttons & 0x300, plat::vbDefaultButton2);
        EXPECT_TRUE(app.exists(QStringLiteral("2026/20261210.dat")));
        EXPECT_FALSE(ProgramEnded());
    }
}

TEST_F(StartFormTest, ShiftF2CancelledDeletesNothing) {
    app.write(QStringLiteral("2026/20261210.dat"), QByteArray("a\r\n"));
    B_Inizio& f = TheStartForm();
    f.previewKeyDown(plat::vbKeyF1, plat::vbShiftMask);
    plat::DialogScript::answer(plat::vbCancel);
    f.previewKeyDown(plat::vbKeyF2, plat::vbShiftMask);
    EXPECT_TRUE(app.exists(QStringLiteral("2026/20261210.dat")));
    EXPECT_EQ(Vals().UseWorkingCopy, kFalse);
    EXPECT_EQ(f.BackColor(), QColor(255, 255, 255));
    EXPECT_FALSE(ProgramEnded());
}

// Only a four-digit year names the folder whose ".dat" files are deleted.
TEST_F(StartFormTest, ShiftF2RefusesAYearThatIsNotFourDigits) {
    app.write(QStringLiteral("keep.dat"), QByteArray("k\r\n"));
    app.write(QStringLiteral("2026/20261210.dat"), QByteArray("a\r\n"));
    B_Inizio& f = TheStartForm();
    for (const char* year : {"2026/..", "..", "", "26"}) {
        plat::DialogScript::clear();
        f.Text3->setText(QString::fromLatin1(year));
        f.previewKeyDown(plat::vbKeyF2, plat::vbShiftMask);
        ASSERT_EQ(plat::DialogScript::messages().size(), 1) << year;
        EXPECT_TRUE(
            plat::DialogScript::messages()[0].startsWith(QStringLiteral("Anno non valido")));
        EXPECT_TRUE(app.exists(QStringLiteral("keep.dat")));
        EXPECT_TRUE(app.exists(QStringLiteral("2026/20261210.dat")));
        EXPECT_FALSE(ProgramEnded());
    }
}

TEST_F(StartFormTest, ShiftF2WithoutWorkingCopiesSaysNothing) {
    B_Inizio& f = TheStartForm();
    plat::DialogScript::answer(plat::vbOK);
    f.previewKeyDown(plat::vbKeyF2, plat::vbShiftMask);
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(StartFormLoaded());
}

} // namespace
