// Copying a day to and from a removable drive: the drive chooser xdisk (its
// list, its answers, its frame), the start form's two buttons in every
// wording, a day copied out to a stand-in stick and back byte for byte, the
// check of the day boxes and the report of a copy that fails.

#include "../store/CountersTestSupport.h"
#include "StartTestSupport.h"

#include "core/Files.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "start/Choosers.h"
#include "start/DayTransfer.h"
#include "start/ProgramStart.h"
#include "start/xdisk.h"
#include "store/Counters.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/YearLedger.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <map>

#include <sys/stat.h>

namespace {

using plat::DialogScript;

// Scripts the next drive chooser: picks the entry at `row` (none for -1)
// and presses "&OK"; `inside` sees the window first.
void chooseEntry(int row, std::function<void(xdisk&)> inside = {}) {
    DialogScript::modal([row, inside](QWidget* w) {
        auto* chooser = qobject_cast<xdisk*>(w);
        ASSERT_NE(chooser, nullptr);
        if (inside) inside(*chooser);
        if (row >= 0) chooser->List1->setCurrentRow(row);
        chooser->Command1->click();
    });
}

class TransferTest : public StartFixture {
protected:
    QTemporaryDir stick;

    void SetUp() override {
        StartFixture::SetUp();
        ASSERT_TRUE(stick.isValid());
        const QString root = stick.path();
        plat::SetVolumeSource([root] {
            return QList<plat::Volume>{{QStringLiteral("CHIAVETTA"), root},
                                       {QString(), root + QStringLiteral("/altra")}};
        });
        Paths().AppFolder = app.path();
    }

    void TearDown() override {
        plat::SetVolumeSource({});
        StartFixture::TearDown();
    }

    QString stickFile(const QString& name) const { return stick.path() + QLatin1Char('/') + name; }

    QByteArray stickBytes(const QString& name) const {
        QFile f(stickFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void transfer(TransferDirection d, TransferWording w = TransferWording::Button,
                  const QString& day = QStringLiteral("10"), int month = 11,
                  const QString& year = QStringLiteral("2026")) {
        TransferDay(d, w, day, month, year);
    }

    const QList<plat::Launch>& launched() const { return launches->launches(); }

    // "Copia da.." of 15/12/2026, OK to its first question and the stick
    // chosen, `answer` to the question before the copy (0: a refusal, no
    // question): that question (or the refusal) shown.
    QString importThe15th(int answer) {
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        chooseEntry(0);
        if (answer != 0) DialogScript::answer(answer);
        transfer(TransferDirection::Import, TransferWording::Button, "15", 11, "2026");
        EXPECT_EQ(DialogScript::pending(), 0);
        return DialogScript::messages().value(1);
    }

    // 16/12/2026 open with its counters on a year folder made anew, and
    // 15/12 of another machine on the stick holding `rows`.
    void readyToBringIn(const QList<QStringList>& rows) {
        SetSystemDate(QDate(2026, 12, 16));
        Vals().Today = QDate(2026, 12, 16);
        QDir(app.file(QStringLiteral("2026"))).removeRecursively();
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        ASSERT_NO_FATAL_FAILURE(
            UseDayWithCounters(app, QStringLiteral("20261216"), {"57", "100", "3", "70"}));
        QFile onStick(stickFile(QStringLiteral("20261215.txt")));
        ASSERT_TRUE(onStick.open(QIODevice::WriteOnly));
        onStick.write(DayFileBytes(rows));
    }
};

TEST_F(TransferTest, ChooserListsTheDrivesAndAnswers) {
    Modes().TransferMode = QStringLiteral("copia_in");
    Choosers().ShowExportInEditor = kFalse;
    chooseEntry(1, [&](xdisk& x) {
        EXPECT_EQ(x.windowTitle(), QStringLiteral("Scelta destinazione"));
        EXPECT_EQ(
            x.Label1->text(),
            QStringLiteral("Scegli la destinazione (Chiavetta) dove salvare il file dati..."));
        ASSERT_EQ(x.List1->count(), 2);
        EXPECT_EQ(x.List1->item(0)->text(), stick.path() + QStringLiteral(" [CHIAVETTA]"));
        EXPECT_EQ(x.List1->item(1)->text(), stick.path() + QStringLiteral("/altra []"));
        EXPECT_EQ(x.List1->currentRow(), 0);
        EXPECT_TRUE(x.Check1->isChecked());
        EXPECT_FALSE(x.Drive1->isVisibleTo(&x));
        EXPECT_EQ(x.MenuAggiorna->text(), QStringLiteral("AggiornaDischi"));
    });
    EXPECT_TRUE(ChooseTransferDrive());
    EXPECT_EQ(Modes().TransferDrive, stick.path() + QStringLiteral("/altra []"));
    EXPECT_EQ(Choosers().TransferFolder, stick.path() + QStringLiteral("/altra"));
    EXPECT_EQ(Choosers().ShowExportInEditor, kTrue);
}

// Enter takes the destination selected, from the list as from anywhere in
// the window.
TEST_F(TransferTest, EnterTakesTheSelectedDestination) {
    Modes().TransferMode = QStringLiteral("copia_in");
    DialogScript::modal([](QWidget* w) {
        auto* x = qobject_cast<xdisk*>(w);
        x->show();
        x->List1->setCurrentRow(1);
        x->List1->setFocus();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(x->List1, &key);
        }
        if (!x->Answered()) x->close();
    });
    EXPECT_TRUE(ChooseTransferDrive());
    EXPECT_EQ(Choosers().TransferFolder, stick.path() + QStringLiteral("/altra"));
}

TEST_F(TransferTest, ChooserLabelsByMode) {
    EXPECT_EQ(TransferChooserLabel(QStringLiteral("NOTA")),
              QStringLiteral(
                  "Scegli nella lista dove vuoi salvare il file da inviare per fatturazione..."));
    EXPECT_EQ(TransferChooserLabel(QStringLiteral("Copia_Da")),
              QStringLiteral("Scegli la sorgente (Chiavetta) da dove copiare il file dati..."));
    EXPECT_EQ(TransferChooserLabel(QString()),
              QStringLiteral("Scegli la Chiavetta dove operare..."));
}

TEST_F(TransferTest, NoteModeOffersTheTransmissionFolderFirst) {
    Modes().TransferMode = QStringLiteral("NOTA");
    StartVals().TransmissionFolder = app.file(QStringLiteral("xBanca"));
    chooseEntry(-1, [&](xdisk& x) {
        x.Check1->setChecked(false);
        ASSERT_EQ(x.List1->count(), 3);
        EXPECT_EQ(x.List1->currentRow(), 0);
    });
    EXPECT_TRUE(ChooseTransferDrive());
    EXPECT_EQ(Modes().TransferDrive, app.file(QStringLiteral("xBanca")));
    EXPECT_EQ(Choosers().TransferFolder, app.file(QStringLiteral("xBanca")));
    EXPECT_EQ(Choosers().ShowExportInEditor, kFalse);
}

TEST_F(TransferTest, CancelFrameAndEmptyListGiveNoAnswer) {
    Modes().TransferDrive = QStringLiteral("vecchia risposta");
    Choosers().ShowExportInEditor = kTrue;
    DialogScript::modal([](QWidget* w) { qobject_cast<xdisk*>(w)->Command2->click(); });
    EXPECT_FALSE(ChooseTransferDrive());
    EXPECT_TRUE(Modes().TransferDrive.isEmpty());
    EXPECT_EQ(Choosers().ShowExportInEditor, kTrue); // kept by "&Annulla"

    // Closed by its frame: as "&Annulla", the earlier answer is not reused.
    Modes().TransferDrive = QStringLiteral("vecchia risposta");
    Choosers().TransferFolder = stick.path();
    DialogScript::modal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(ChooseTransferDrive());
    EXPECT_TRUE(Modes().TransferDrive.isEmpty());
    EXPECT_TRUE(Choosers().TransferFolder.isEmpty());

    // No drive at all: "&OK" stores nothing and the window stays open.
    plat::SetVolumeSource([] { return QList<plat::Volume>{}; });
    bool stayed = false;
    DialogScript::modal([&](QWidget* w) {
        auto* x = qobject_cast<xdisk*>(w);
        EXPECT_EQ(x->List1->count(), 0);
        x->Command1->click();
        stayed = !x->Answered();
        x->close();
    });
    EXPECT_FALSE(ChooseTransferDrive());
    EXPECT_TRUE(stayed);
}

TEST_F(TransferTest, RefreshReadsTheDrivesAgain) {
    QList<plat::Volume> volumes;
    plat::SetVolumeSource([&] { return volumes; });
    DialogScript::modal([&](QWidget* w) {
        auto* x = qobject_cast<xdisk*>(w);
        EXPECT_EQ(x->List1->count(), 0);
        volumes = {{QStringLiteral("NUOVA"), stick.path()}};
        x->MenuAggiorna->trigger();
        ASSERT_EQ(x->List1->count(), 1);
        EXPECT_EQ(x->List1->currentRow(), 0);
        x->Command1->click();
    });
    EXPECT_TRUE(ChooseTransferDrive());
    EXPECT_EQ(Choosers().TransferFolder, stick.path());
}

TEST_F(TransferTest, ADayGoesToTheStickAndComesBackByteForByte) {
    // Every byte of the day's text survives, one Windows-1252 leaves
    // undefined too.
    QByteArray day = Cp1252(DayLine(1, QStringLiteral("Pescheria Gino")) + QStringLiteral("\r\n") +
                            DayLine(2, QString::fromUtf8("Caffè Né@")) + QStringLiteral("\r\n"));
    day.replace('@', char(0x81));
    app.write(QStringLiteral("2026/20261210.txt"), day);
    app.write(QStringLiteral("20261210.txt"), QByteArray("old"));
    QFile::copy(app.file(QStringLiteral("20261210.txt")),
                stickFile(QStringLiteral("20261210.txt")));

    // Out: the stick's older copy is replaced without a question.
    DialogScript::answer(plat::vbOK);
    chooseEntry(0);
    transfer(TransferDirection::Export);
    EXPECT_EQ(stickBytes(QStringLiteral("20261210.txt")), day);
    const QString local =
        JoinPath(app.file(QStringLiteral("2026")), QStringLiteral("20261210.txt"));
    const QString onStick = JoinPath(stick.path(), QStringLiteral("20261210.txt"));
    EXPECT_EQ(DialogScript::messages(),
              (QStringList{QStringLiteral("OK per copiare (esportare) i dati del giorno "
                                          "10/12/2026\r\nsu chiavetta...(esportazione)"),
                           QString::fromUtf8("il file\r\n") + local +
                               QString::fromUtf8("\r\nè stato copiato in \r\n") + onStick}));
    EXPECT_TRUE(launched().isEmpty());

    // Back: the local file is changed meanwhile; the import asks first.
    app.write(QStringLiteral("2026/20261210.txt"), QByteArray("changed\r\n"));
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    chooseEntry(0);
    DialogScript::answer(plat::vbOK);
    transfer(TransferDirection::Import);
    EXPECT_EQ(app.read(QStringLiteral("2026/20261210.txt")), day);
    EXPECT_EQ(DialogScript::messages(),
              (QStringList{QStringLiteral("OK per copiare (importare) i dati del giorno "
                                          "10/12/2026\r\nDALLA Chiavetta...(importazione)"),
                           QStringLiteral("il file:\r\n") + local +
                               QString::fromUtf8(
                                   "\r\nesiste...ok per sovrascrivere\r\n"
                                   "Il giorno 10/12/2026 di questo computer, che la copia "
                                   "sostituisce: 1 riga (1 vendita; 0 documenti)\r\n"
                                   "Il file della chiavetta che prende il suo posto: 2 righe (2 "
                                   "vendite; 0 documenti)\r\n"
                                   "La copia toglie da questo computer 1 vendita che il file "
                                   "della chiavetta non ha."),
                           QString::fromUtf8("il file\r\n") + onStick +
                               QString::fromUtf8("\r\nè stato copiato in \r\n") + local}));
    // The file manager opens on the year folder.
    ASSERT_EQ(launched().size(), 1);
    EXPECT_EQ(launched()[0].kind, plat::Launch::Folder);
    EXPECT_EQ(launched()[0].target, plat::ResolvePath(app.file(QStringLiteral("2026"))));
}

TEST_F(TransferTest, CancelledStepsCopyNothing) {
    app.write(QStringLiteral("2026/20261210.txt"), QByteArray("local\r\n"));
    QFile f(stickFile(QStringLiteral("20261210.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp1252(DayLine(1, QStringLiteral("Pescheria Gino"))) + "\r\n");
    f.close();

    DialogScript::answer(plat::vbCancel);
    transfer(TransferDirection::Export);
    DialogScript::answer(plat::vbOK);
    DialogScript::modal([](QWidget* w) { qobject_cast<xdisk*>(w)->Command2->click(); });
    transfer(TransferDirection::Export);
    DialogScript::answer(plat::vbOK);
    chooseEntry(0);
    DialogScript::answer(plat::vbCancel); // do not overwrite
    transfer(TransferDirection::Import);

    EXPECT_EQ(app.read(QStringLiteral("2026/20261210.txt")), QByteArray("local\r\n"));
    EXPECT_EQ(stickBytes(QStringLiteral("20261210.txt")),
              Cp1252(DayLine(1, QStringLiteral("Pescheria Gino"))) + "\r\n");
    EXPECT_EQ(DialogScript::pending(), 0);
    EXPECT_TRUE(launched().isEmpty());
}

// The chooser's answer stands only for a copy that goes ahead: Cancel at
// the question after it ("esiste...ok per sovrascrivere") gives back the
// drive chosen before, for the market export and the next copy.
TEST_F(TransferTest, CancelAfterTheChooserKeepsTheDriveChosenBefore) {
    app.write(QStringLiteral("2026/20261210.txt"), QByteArray("local\r\n"));
    Modes().TransferDrive = QStringLiteral("prima [X]");
    Choosers().TransferFolder = QStringLiteral("/media/prima");
    Choosers().ShowExportInEditor = kFalse;
    DialogScript::answer(plat::vbOK);
    chooseEntry(1, [](xdisk& x) { x.Check1->setChecked(true); });
    DialogScript::answer(plat::vbCancel); // do not overwrite
    transfer(TransferDirection::Import);
    EXPECT_EQ(DialogScript::pending(), 0);
    EXPECT_EQ(Modes().TransferDrive, QStringLiteral("prima [X]"));
    EXPECT_EQ(Choosers().TransferFolder, QStringLiteral("/media/prima"));
    EXPECT_EQ(Choosers().ShowExportInEditor, kFalse);
    EXPECT_EQ(app.read(QStringLiteral("2026/20261210.txt")), QByteArray("local\r\n"));
}

TEST_F(TransferTest, AMissingSourceIsReported) {
    // Export of a day without a local file: the file manager opens on the drive.
    DialogScript::answer(plat::vbOK);
    chooseEntry(0);
    transfer(TransferDirection::Export, TransferWording::Mouse);
    const QString local =
        JoinPath(app.file(QStringLiteral("2026")), QStringLiteral("20261210.txt"));
    EXPECT_EQ(DialogScript::messages().last(), QString::fromUtf8("il file\r\n") + local +
                                                   QString::fromUtf8("\r\nnon è stato trovato"));
    ASSERT_EQ(launched().size(), 1);
    EXPECT_EQ(launched()[0].target, plat::ResolvePath(stick.path()));

    // Import of a day the stick does not hold.
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    chooseEntry(0);
    transfer(TransferDirection::Import);
    EXPECT_EQ(DialogScript::messages().last(),
              QStringLiteral("il file\r\n") +
                  JoinPath(stick.path(), QStringLiteral("20261210.txt")) +
                  QStringLiteral("\r\nnon trovato"));
    EXPECT_FALSE(app.exists(QStringLiteral("2026/20261210.txt")));
}

TEST_F(TransferTest, AFailedCopyIsReportedNotCalledCopied) {
    // The chosen drive went away (or cannot be written) before the copy.
    app.write(QStringLiteral("2026/20261210.txt"), QByteArray("local\r\n"));
    const QString gone = stick.path() + QStringLiteral("/tolta");
    plat::SetVolumeSource([gone] { return QList<plat::Volume>{{QStringLiteral("X"), gone}}; });
    DialogScript::answer(plat::vbOK);
    chooseEntry(0);
    transfer(TransferDirection::Export);
    const QString last = DialogScript::messages().last();
    EXPECT_TRUE(last.contains(QString::fromUtf8("non è stato copiato in ")));
    for (const QString& m : DialogScript::messages())
        EXPECT_FALSE(m.contains(QString::fromUtf8("\r\nè stato copiato"))) << m.toStdString();
    EXPECT_EQ(DialogScript::log().last().buttons, plat::vbOKOnly | plat::vbExclamation);

    // An import into a year that has no folder.
    plat::SetVolumeSource([this] {
        return QList<plat::Volume>{{QStringLiteral("C"), stick.path()}};
    });
    QFile f(stickFile(QStringLiteral("20251210.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp1252(DayLine(1, QStringLiteral("Pescheria Gino"))) + "\r\n");
    f.close();
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    chooseEntry(0);
    transfer(TransferDirection::Import, TransferWording::Button, QStringLiteral("10"), 11,
             QStringLiteral("2025"));
    EXPECT_TRUE(
        DialogScript::messages().last().contains(QString::fromUtf8("non è stato copiato in ")));
    EXPECT_TRUE(launched().isEmpty());
}

TEST_F(TransferTest, TheDayBoxesMustNameARealDayBeforeAnyPathIsMade) {
    const DayBoxCase cases[] = {
        {"7", 11, "2026", "7/12/2026"},     {"31", 10, "2026", "31/11/2026"},
        {"10", -1, "2026", "10/00/2026"},   {"10", 11, "..", "10/12/.."},
        {"10", 11, "20/..", "10/12/20/.."}, {"1/", 11, "2026", "1//12/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        DialogScript::clear();
        TransferDay(TransferDirection::Export, TransferWording::Button, c.dayText(), c.month,
                    c.yearText());
        EXPECT_EQ(
            DialogScript::messages(),
            QStringList{c.expectedText() + QStringLiteral("\r\nimmettere una data valida...")});
    }
    QString name;
    EXPECT_TRUE(TransferDayFileName(QStringLiteral("29"), 1, QStringLiteral("2024"), &name));
    EXPECT_EQ(name, QStringLiteral("20240229.txt"));
    EXPECT_FALSE(TransferDayFileName(QStringLiteral("29"), 1, QStringLiteral("2023"), &name));
}

TEST_F(TransferTest, TextsByDirectionAndWording) {
    const TransferTexts exportMouse =
        TransferTextsFor(TransferDirection::Export, TransferWording::Mouse);
    EXPECT_EQ(exportMouse.confirmFirst, QStringLiteral("OK per copiare i dati del giorno "));
    EXPECT_EQ(exportMouse.copied, QString::fromUtf8("è stato copiato (esportato) in "));
    const TransferTexts importMouse =
        TransferTextsFor(TransferDirection::Import, TransferWording::Mouse);
    EXPECT_EQ(importMouse.confirmSecond, QStringLiteral("dalla chiavetta...(importazione)"));
    EXPECT_EQ(importMouse.missing, QString::fromUtf8("non è stato trovato"));
    EXPECT_EQ(TransferConfirmationText(TransferDirection::Import, TransferWording::Mouse,
                                       QStringLiteral("05"), 2, QStringLiteral("2026")),
              QStringLiteral("OK per copiare i dati del giorno 05/3/2026\r\n"
                             "dalla chiavetta...(importazione)"));
}

// ---- the start form's buttons ------------------------------------------------

class TransferButtonsTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram());
        choose(QStringLiteral("10"), 11, QStringLiteral("2026"));
    }

    static void press(QWidget* w, Qt::MouseButton button) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                      button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                      button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &r);
    }

    // The confirmation shown by the next transfer, which is then cancelled.
    QString confirmationOf(const std::function<void()>& action) {
        DialogScript::clear();
        DialogScript::answer(plat::vbCancel);
        action();
        EXPECT_EQ(DialogScript::messages().size(), 1);
        return DialogScript::messages().value(0);
    }
};

TEST_F(TransferButtonsTest, EachButtonAndMousePressHasItsDirectionAndWording) {
    B_Inizio& f = TheStartForm();
    EXPECT_EQ(confirmationOf([&] { f.Command18->click(); }),
              QStringLiteral("OK per copiare (importare) i dati del giorno 10/12/2026\r\n"
                             "DALLA Chiavetta...(importazione)"));
    EXPECT_EQ(Modes().TransferMode, QStringLiteral("COPIA_DA"));

    EXPECT_EQ(confirmationOf([&] { f.Command7->click(); }), // keyboard activation
              QStringLiteral("OK per copiare (esportare) i dati del giorno 10/12/2026\r\n"
                             "su chiavetta...(esportazione)"));
    EXPECT_EQ(Modes().TransferMode, QStringLiteral("COPIA_IN"));
    EXPECT_EQ(f.Command7->text(), QStringLiteral("Copia in.."));

    // A right-button press imports and says so on the button; the press does
    // not also run the keyboard's flow.
    EXPECT_EQ(confirmationOf([&] { press(f.Command7, Qt::RightButton); }),
              QStringLiteral("OK per copiare i dati del giorno 10/12/2026\r\n"
                             "dalla chiavetta...(importazione)"));
    EXPECT_EQ(f.Command7->text(), QStringLiteral("copia da.."));
    EXPECT_EQ(Modes().TransferMode, QStringLiteral("COPIA_DA"));

    EXPECT_EQ(confirmationOf([&] { press(f.Command7, Qt::LeftButton); }),
              QStringLiteral("OK per copiare i dati del giorno 10/12/2026\r\n"
                             "su chiavetta...(esportazione)"));
    EXPECT_EQ(f.Command7->text(), QStringLiteral("copia in.."));
    EXPECT_EQ(Modes().TransferMode, QStringLiteral("COPIA_IN"));
}

TEST_F(TransferButtonsTest, AMouseExportCopiesTheChosenDay) {
    app.write(QStringLiteral("2026/20261210.txt"), QByteArray("riga\r\n"));
    DialogScript::answer(plat::vbOK);
    chooseEntry(0, [](xdisk& x) {
        EXPECT_EQ(
            x.Label1->text(),
            QStringLiteral("Scegli la destinazione (Chiavetta) dove salvare il file dati..."));
    });
    press(TheStartForm().Command7, Qt::LeftButton);
    EXPECT_EQ(stickBytes(QStringLiteral("20261210.txt")), QByteArray("riga\r\n"));
    EXPECT_TRUE(DialogScript::messages().last().contains(
        QString::fromUtf8("è stato copiato (esportato) in ")));
}

// A day numbered on another machine counts as soon as it is brought in,
// without being opened: the latest year's counters go up to its numbers
// (its accounts too), the agent is told what moved, and a number it carries
// is not proposed again. A day of an earlier year moves nothing.
TEST_F(TransferTest, ADayBroughtInCountsAtOnceAndSaysWhatMoved) {
    struct Case {
        const char* what;
        const char* day; // dd, month index, yyyy of the day brought in
        int month;
        const char* year;
        QStringList counters; // account, transport, credit note, invoice after
        QStringList told;
    };
    const QString tail = QString::fromUtf8(", il numero più alto del giorno copiato e dell'anno.");
    const Case cases[] = {
        {"a day of this year",
         "15",
         11,
         "2026",
         {"95", "106", "3", "80"},
         {QStringLiteral("L'ultimo numero di conto vendita passa da 57 a 95") + tail,
          QStringLiteral("L'ultimo numero di DDT passa da 100 a 106") + tail,
          QStringLiteral("L'ultimo numero di fattura passa da 70 a 80") + tail}},
        {"a day of the year before", "15", 11, "2025", {"57", "100", "3", "70"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSystemDate(QDate(2026, 12, 16));
        Vals().Today = QDate(2026, 12, 16);
        QDir(app.file(QStringLiteral("2025"))).removeRecursively();
        QDir(app.file(QStringLiteral("2026"))).removeRecursively();
        ForgetYearLedgers();
        ASSERT_TRUE(QDir().mkpath(app.file(QStringLiteral("2025"))));
        ASSERT_NO_FATAL_FAILURE(
            UseDayWithCounters(app, QStringLiteral("20261216"), {"57", "100", "3", "70"}));
        const QString name = QString::fromLatin1(c.year) + QStringLiteral("12") +
                             QString::fromLatin1(c.day) + QStringLiteral(".txt");
        QFile onStick(stickFile(name));
        ASSERT_TRUE(onStick.open(QIODevice::WriteOnly));
        onStick.write(DayFileBytes({NumberedSale("COOP", "00130", "105", "00071", "91"),
                                    NumberedSale("DELTA", "00131", "106", "00080", "95")}));
        onStick.close();

        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        chooseEntry(0);
        transfer(TransferDirection::Import, TransferWording::Button, QString::fromLatin1(c.day),
                 c.month, QString::fromLatin1(c.year));
        ASSERT_TRUE(app.exists(QString::fromLatin1(c.year) + QLatin1Char('/') + name));
        QStringList counters;
        ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &counters));
        EXPECT_EQ(counters.mid(1), c.counters);
        const QStringList told = DialogScript::messages().last().split(QStringLiteral("\r\n"));
        for (const QString& line : c.told)
            EXPECT_TRUE(told.contains(line)) << told.join(" | ").toStdString();
        EXPECT_FALSE(told.join(QString()).contains(QStringLiteral("passa da")) && c.told.isEmpty())
            << told.join(" | ").toStdString();
        // Not opened, and still no number it carries is proposed again.
        if (!c.told.isEmpty()) {
            EXPECT_EQ(
                FirstNumberFreeFor({IssuedKind::Invoice, 80, QStringLiteral("00140"), {}}, 99999),
                81);
        }
    }
}

// Every file under a folder with its bytes: what "byte for byte as it was"
// compares.
std::map<QString, QByteArray> folderBytes(const QString& root) {
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A pipe is no file to compare (nor to wait on).
        if (plat::NotAFileCause(path)) continue;
        QFile f(path);
        out[path] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
    return out;
}

// A day on the stick is looked at before a byte is copied: a number past
// its kind's maximum, or a file that cannot be read, refuses it with
// nothing copied and the drive chosen before kept; a number it gives that
// another party carries is named in the overwrite question, or in a
// question of its own when the day is new here, and Cancel at either leaves
// the program folder byte for byte as it was.
TEST_F(TransferTest, ADayBroughtInIsCheckedBeforeAByteIsCopied) {
    struct Case {
        const char* what;
        QList<QStringList> stickRows; // empty: the stick's file cannot be read
        bool localDay;                // 16/12 here already
        QStringList shown;            // lines the question (or refusal) shows
        bool refused;
    };
    const Case cases[] = {
        {"an invoice past its maximum",
         {NumberedSale("COOP", "00130", "105", "00071"),
          NumberedSale("COOP", "00140", "106", "123456")},
         true,
         {QString::fromUtf8("Il giorno 16/12/2026 non è stato copiato: il file"),
          "riga 2, Cliente 00140 (00140): fattura 123456, oltre il massimo 99999"},
         true},
        {"a file that cannot be read", {}, false, {QStringLiteral("Il file")}, true},
        {"an account printed here for another supplier, over the local day",
         {NumberedSale("COOP", "00140", "", "", "57")},
         true,
         {QStringLiteral("esiste...ok per sovrascrivere"),
          QString::fromUtf8("Il giorno della chiavetta dà numeri che altri hanno già "
                            "nell'anno:"),
          QString::fromUtf8("conto vendita 57 per COOP, nel giorno 16/12/2026 della chiavetta: "
                            "è già di Pesca Adriatica, stampato il 16/12/2026")},
         false},
        {"a new day giving a transport document of another day to another customer",
         {NumberedSale("COOP", "00140", "150", "")},
         false,
         {QString::fromUtf8("Il giorno della chiavetta dà numeri che altri hanno già "
                            "nell'anno:"),
          QString::fromUtf8("DDT 150 per Cliente 00140 (00140), nel giorno 16/12/2026 della "
                            "chiavetta: è già di 00130, nel giorno 14/12/2026"),
          QStringLiteral("OK per copiare ugualmente, Annulla per non copiare...")},
         false},
    };
    const QString stickName = QStringLiteral("20261216.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int answer : {plat::vbCancel, plat::vbOK}) {
            if (c.refused && answer == plat::vbOK) continue;
            SCOPED_TRACE(answer == plat::vbOK ? "OK" : "Cancel");
            QDir(app.file(QStringLiteral("2026"))).removeRecursively();
            ForgetYearLedgers();
            ForgetIssuedDocumentsRegister();
            ASSERT_NO_FATAL_FAILURE(
                UseDayWithCounters(app, QStringLiteral("20261217"), {"57", "160", "3", "70"}));
            Data().DayBookTable = TextTable(DayField::Count, 0);
            app.write(QStringLiteral("2026/20261214.txt"),
                      DayFileBytes({NumberedSale("DELTA", "00130", "150", "")}));
            app.write(QStringLiteral("2026/_Documenti_emessi.txt"),
                      "CV\t57\tPesca Adriatica\t" + QByteArray(40, 'a') + "\t20261216\r\n");
            if (c.localDay)
                app.write(QStringLiteral("2026/20261216.txt"),
                          DayFileBytes({NumberedSale("Pesca Adriatica", "00130", "", "", "57")}));
            QFile::remove(stickFile(stickName));
            if (c.stickRows.isEmpty()) {
                ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), stickFile(stickName)));
            } else {
                QFile f(stickFile(stickName));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(DayFileBytes(c.stickRows));
            }
            const auto before = folderBytes(app.path());
            const qsizetype launchesBefore = launched().size();
            Modes().TransferDrive = QStringLiteral("prima [X]");
            Choosers().TransferFolder = QStringLiteral("/media/prima");

            DialogScript::clear();
            DialogScript::answer(plat::vbOK);
            chooseEntry(0);
            if (!c.refused) DialogScript::answer(answer);
            transfer(TransferDirection::Import, TransferWording::Button, QStringLiteral("16"), 11);
            EXPECT_EQ(DialogScript::pending(), 0);
            ASSERT_GE(DialogScript::messages().size(), 2);
            const QString asked = DialogScript::messages()[1];
            const QStringList lines = asked.split(QStringLiteral("\r\n"));
            for (const QString& line : c.shown)
                EXPECT_TRUE(lines.contains(line)) << asked.toStdString();
            // A question naming a clash leaves the folder as it is on Enter.
            if (!c.refused) {
                for (const plat::ShownBox& box : DialogScript::log()) {
                    if (box.text == asked) {
                        EXPECT_EQ(box.buttons & plat::vbDefaultButton2, plat::vbDefaultButton2);
                    }
                }
            }
            if (c.refused || answer == plat::vbCancel) {
                EXPECT_EQ(DialogScript::messages().size(), 2);
                EXPECT_TRUE(folderBytes(app.path()) == before);
                EXPECT_EQ(Modes().TransferDrive, QStringLiteral("prima [X]"));
                EXPECT_EQ(Choosers().TransferFolder, QStringLiteral("/media/prima"));
                EXPECT_EQ(launched().size(), launchesBefore);
            } else {
                EXPECT_EQ(app.read(QStringLiteral("2026/") + stickName), DayFileBytes(c.stickRows));
                EXPECT_TRUE(DialogScript::messages().last().contains(
                    QString::fromUtf8("è stato copiato in ")));
            }
        }
    }
}

// The day copied is the day checked: the stick's file saved again while the
// overwrite question is on screen, now with a number past its kind's
// maximum, does not reach the folder unchecked.
TEST_F(TransferTest, TheDayCopiedIsTheDayChecked) {
    const QString stickName = QStringLiteral("20261216.txt");
    const QByteArray checked = DayFileBytes({NumberedSale("COOP", "00130", "105", "00071")});
    ASSERT_NO_FATAL_FAILURE(
        UseDayWithCounters(app, QStringLiteral("20261217"), {"57", "160", "3", "70"}));
    Data().DayBookTable = TextTable(DayField::Count, 0);
    app.write(QStringLiteral("2026/") + stickName,
              DayFileBytes({NumberedSale("DELTA", "00130", "", "", "")}));
    QFile::remove(stickFile(stickName));
    {
        QFile f(stickFile(stickName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(checked);
    }
    Modes().TransferDrive = QStringLiteral("prima [X]");
    Choosers().TransferFolder = QStringLiteral("/media/prima");
    DialogScript::clear();
    DialogScript::setShownHandler([&](const plat::ShownBox& box) {
        if (!box.text.contains(QStringLiteral("esiste...ok per sovrascrivere"))) return;
        QFile f(stickFile(stickName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(DayFileBytes({NumberedSale("COOP", "00130", "105", "123456")}));
    });
    DialogScript::answer(plat::vbOK);
    chooseEntry(0);
    DialogScript::answer(plat::vbOK); // the overwrite question
    transfer(TransferDirection::Import, TransferWording::Button, QStringLiteral("16"), 11);
    DialogScript::setShownHandler({});
    EXPECT_EQ(DialogScript::pending(), 0);
    EXPECT_EQ(app.read(QStringLiteral("2026/") + stickName), checked);
    EXPECT_TRUE(DialogScript::messages().last().contains(QString::fromUtf8("è stato copiato in ")));
}

// "Copia da.." writes the day, the register's record that it was numbered
// elsewhere and the counters it raises as one group: whatever fails or
// stops the copy (a full disk, a failed sync, a kill at any step), the day
// is in the folder exactly when the message said it was copied, and after
// the next start its account counts exactly then (the next account 96, or
// 58 as before), whatever became of the year's index.
TEST_F(TransferTest, ACopyIsAllDoneOrNotDoneAndSaysWhichAfterAnyFault) {
    struct Case {
        const char* what;
        std::function<bool()> copy; // false: stopped as a kill stops it
    };
    auto transferOk = [this] {
        DialogScript::answer(plat::vbOK);
        chooseEntry(0);
        transfer(TransferDirection::Import, TransferWording::Button, "15", 11, "2026");
        return true;
    };
    auto faulty = [transferOk](plat::WriteStage stage, const char* name) {
        return [transferOk, stage, name] {
            plat::WriteFault fault(stage, QString::fromLatin1(name));
            return transferOk();
        };
    };
    std::vector<Case> cases = {
        {"nothing in the way", transferOk},
        {"the disk full after the day file", faulty(plat::WriteStage::Write, "_*")},
        {"the disk full at the day file", faulty(plat::WriteStage::Write, "20261215.txt")},
        {"the register's write fails", faulty(plat::WriteStage::Write, "_Documenti_emessi.txt")},
        {"the counters' sync fails", faulty(plat::WriteStage::Commit, "_2020_ncv.txt")},
        {"the folder's sync fails", faulty(plat::WriteStage::FolderSync, "")},
    };
    for (int step = 0; step < 8; ++step)
        cases.push_back(
            {"killed at a step", [transferOk, step] { return !KilledAtStep(step, transferOk); }});
    int kills = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(
            readyToBringIn({NumberedSale("COOP", "00130", "105", "00071", "91"),
                            NumberedSale("DELTA", "00131", "106", "00080", "95")}));

        DialogScript::clear();
        const bool finished = c.copy();
        if (!finished) ++kills;
        DialogScript::clear();
        // The next start: what a crash left is finished or taken back, the
        // index and the counters read anew (the counters' file as the
        // disk holds it, the index gone: a cache).
        plat::WaitForFoldersSettled();
        plat::RemoveSaveLeftovers(app.path());
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        QFile::remove(LedgerIndexFileIn(app.file(QStringLiteral("2026"))));
        ASSERT_NO_FATAL_FAILURE(
            UseDayWithCounters(app, QStringLiteral("20261216"), {"57", "100", "3", "70"}));
        InstallCounterSources();
        RefreshYearLedger(app.file(QStringLiteral("2026")), QStringLiteral("20261216"));
        const bool inPlace = app.exists(QStringLiteral("2026/20261215.txt"));
        const qint32 nextAccount =
            NextNumberAfter(NumberCounter::Consignment, 0, 9998).value_or(-1);
        EXPECT_EQ(nextAccount, inPlace ? 96 : 58);
        EXPECT_EQ(NextNumberAfter(NumberCounter::Invoice, 0, 99999).value_or(-1),
                  inPlace ? 81 : 71);
    }
    EXPECT_GT(kills, 0);
}

// What the message of a copy says is what the disk holds, right after it.
TEST_F(TransferTest, TheCopysMessageSaysWhatIsOnTheDisk) {
    struct Case {
        const char* what;
        plat::WriteStage stage;
        const char* name;
    };
    const Case cases[] = {
        {"the disk full after the day file", plat::WriteStage::Write, "_*"},
        {"the folder's sync fails", plat::WriteStage::FolderSync, ""},
        {"the counters' sync fails", plat::WriteStage::Commit, "_2020_ncv.txt"},
        {"the day file's rename fails", plat::WriteStage::Rename, "20261215.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(
            readyToBringIn({NumberedSale("COOP", "00130", "105", "00071", "91")}));
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        chooseEntry(0);
        {
            plat::WriteFault fault(c.stage, QString::fromLatin1(c.name));
            transfer(TransferDirection::Import, TransferWording::Button, "15", 11, "2026");
        }
        const QString told = DialogScript::messages().last();
        const bool saidCopied = told.contains(QStringLiteral("è stato copiato in")) &&
                                !told.contains(QStringLiteral("non è stato copiato"));
        const bool inPlace = app.exists(QStringLiteral("2026/20261215.txt"));
        EXPECT_EQ(saidCopied, inPlace) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("contano lo stesso"))) << told.toStdString();
        // The counters in memory follow what is on the disk.
        EXPECT_EQ(LastNumberOf(NumberCounter::Consignment), inPlace ? 91 : 57);
    }
}

// A file that is not a whole day file reaches nothing: the refusal names the
// day and its first bad row, and the folder stays as it was.
TEST_F(TransferTest, AFileThatIsNotAWholeDayIsRefusedAndNothingIsCopied) {
    const auto cutAfter = [](int fields) {
        return DayFileCutAfter({NumberedSale("COOP", "00130", "105", "00071", "91"),
                                NumberedSale("COOP", "00140", "106", "00072", "91")},
                               fields);
    };
    const QByteArray random = RandomBytes(700, 99);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* row; // the start of the line naming the bad row
    };
    const Case cases[] = {
        {"700 random bytes", random, "riga "},
        {"the second row cut after its 17th field", cutAfter(17), "riga 2: 17 campi"},
        {"the second row cut after its 5th field", cutAfter(5), "riga 2: 5 campi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool localDay : {false, true}) {
            ASSERT_NO_FATAL_FAILURE(readyToBringIn({}));
            if (localDay)
                app.write(QStringLiteral("2026/20261215.txt"),
                          DayFileBytes({NumberedSale("DELTA", "00130", "", "")}));
            {
                QFile f(stickFile(QStringLiteral("20261215.txt")));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(c.bytes);
            }
            const auto before = folderBytes(app.path());
            DialogScript::clear();
            DialogScript::answer(plat::vbOK);
            chooseEntry(0);
            transfer(TransferDirection::Import, TransferWording::Button, "15", 11, "2026");
            EXPECT_EQ(DialogScript::pending(), 0);
            ASSERT_EQ(DialogScript::messages().size(), 2);
            const QStringList lines = DialogScript::messages()[1].split(QStringLiteral("\r\n"));
            EXPECT_EQ(lines.value(0),
                      QString::fromUtf8("Il giorno 15/12/2026 non è stato copiato: il file"));
            EXPECT_TRUE(lines.value(3).startsWith(QString::fromUtf8(c.row)))
                << DialogScript::messages()[1].toStdString();
            EXPECT_TRUE(folderBytes(app.path()) == before);
        }
    }
}

// The question before a copy over a day of this computer says what the copy
// replaces and with what: the rows, sales and documents of each (an empty
// file called empty), and the sales and printed documents of this computer
// the stick's file does not carry, Annulla then its default. A day of an
// earlier layout is copied byte for byte.
TEST_F(TransferTest, TheQuestionBeforeACopySaysWhatItReplacesAndWithWhat) {
    const QStringList invoiced = NumberedSale("COOP", "00130", "105", "00071");
    const QStringList plain = NumberedSale("COOP", "00140", "", "");
    QStringList uninvoiced = invoiced;
    uninvoiced[DayField::InvoiceNumber - 1].clear();
    const QString here =
        QString::fromUtf8("Il giorno 15/12/2026 di questo computer, che la copia sostituisce: ");
    const QString there = QStringLiteral("Il file della chiavetta che prende il suo posto: ");
    const QString bothHere = QStringLiteral("2 righe (2 vendite; 2 documenti: 1 DDT, 1 fattura)");
    QByteArray older;
    for (const QStringList& row : {invoiced, plain, NumberedSale("COOP", "00150", "", "")})
        older += row.mid(0, 21).join(QLatin1Char('\t')).toUtf8() + "\r\n";
    struct Case {
        const char* what;
        QByteArray local;   // 15/12 here
        QByteArray onStick; // 15/12 on the stick
        QStringList shown;  // the lines after "esiste...ok per sovrascrivere"
        bool cancelFirst;
    };
    const Case cases[] = {
        {"an empty file over a day with sales and a printed invoice",
         DayFileBytes({invoiced, plain}),
         QByteArray(),
         {here + bothHere, there + QStringLiteral("vuoto"),
          QString::fromUtf8("La copia toglie da questo computer 2 vendite e 1 documento stampato "
                            "(fattura 71 per Cliente 00130 (00130)) che il file della chiavetta "
                            "non ha.")},
         true},
        {"the same day with a sale more, of the earlier layout of 21 fields",
         DayFileBytes({invoiced, plain}),
         older,
         {here + bothHere,
          there + QStringLiteral("3 righe (3 vendite; 2 documenti: 1 DDT, 1 fattura)")},
         false},
        {"the printed invoice taken off its sale",
         DayFileBytes({invoiced, plain}),
         DayFileBytes({uninvoiced, plain}),
         {here + bothHere, there + QStringLiteral("2 righe (2 vendite; 1 documento: 1 DDT)"),
          QString::fromUtf8("La copia toglie da questo computer 1 vendita e 1 documento stampato "
                            "(fattura 71 per Cliente 00130 (00130)) che il file della chiavetta "
                            "non ha.")},
         true},
        {"a day over an empty file",
         QByteArray(),
         DayFileBytes({plain}),
         {here + QStringLiteral("vuoto"),
          there + QStringLiteral("1 riga (1 vendita; 0 documenti)")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int answer : {plat::vbCancel, plat::vbOK}) {
            SCOPED_TRACE(answer == plat::vbOK ? "OK" : "Cancel");
            ASSERT_NO_FATAL_FAILURE(readyToBringIn({}));
            app.write(QStringLiteral("2026/20261215.txt"), c.local);
            app.write(QStringLiteral("2026/_Documenti_emessi.txt"),
                      "FAT\t71\t00130\t" + QByteArray(40, 'a') + "\t20261215\r\n");
            {
                QFile f(stickFile(QStringLiteral("20261215.txt")));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(c.onStick);
            }
            const auto before = folderBytes(app.path());
            const QString asked = importThe15th(answer);
            const QStringList lines = asked.split(QStringLiteral("\r\n"));
            ASSERT_GE(lines.size(), 3) << asked.toStdString();
            EXPECT_EQ(lines[2], QStringLiteral("esiste...ok per sovrascrivere"));
            EXPECT_EQ(lines.mid(3), c.shown) << asked.toStdString();
            for (const plat::ShownBox& box : DialogScript::log()) {
                if (box.text == asked) {
                    EXPECT_EQ((box.buttons & plat::vbDefaultButton2) != 0, c.cancelFirst);
                }
            }
            if (answer == plat::vbCancel) {
                EXPECT_TRUE(folderBytes(app.path()) == before);
            } else {
                EXPECT_EQ(app.read(QStringLiteral("2026/20261215.txt")), c.onStick);
            }
        }
    }
}

// Whatever stands where a day file should and is none is named at the copy
// as a day that cannot be read: another day's place (a folder, a pipe: the
// question is asked, Annulla its default, where none was), and the place of
// the day copied (a folder refuses the copy; a pipe is named). A pipe on the
// stick is refused; none is waited on.
TEST_F(TransferTest, WhatStandsWhereADayFileShouldAndIsNoneIsNamedAtTheCopy) {
    const auto folder = [](const QString& p) { return QDir().mkdir(p); };
    const auto pipe = [](const QString& p) { return ::mkfifo(QFile::encodeName(p), 0644) == 0; };
    struct Case {
        const char* what;
        std::function<bool(const QString&)> make;
        bool onStick;      // made on the stick as its 15/12, not in the folder
        const char* name;  // in the year folder
        const char* named; // the start of the line naming it
        const char* cause;
        bool refused;
    };
    const Case cases[] = {
        {"a folder as another day", folder, false, "20261213.txt", "13/12/2026 (", "è una cartella",
         false},
        {"a pipe as another day", pipe, false, "20261213.txt", "13/12/2026 (", "è un file speciale",
         false},
        {"a pipe as the day copied", pipe, false, "20261215.txt",
         "il giorno 15/12/2026 di questo computer", "è un file speciale", false},
        {"a folder as the day copied", folder, false, "20261215.txt", "c'è una cartella", "", true},
        {"a pipe on the stick", pipe, true, "", "non può essere letto: ", "è un file speciale",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(readyToBringIn({NumberedSale("COOP", "00140", "", "")}));
        const QString made = c.onStick
                                 ? stickFile(QStringLiteral("20261215.txt"))
                                 : app.file(QStringLiteral("2026/") + QString::fromLatin1(c.name));
        QFile::remove(made);
        ASSERT_TRUE(c.make(made));
        ForgetYearLedgers();
        const auto before = folderBytes(app.path());
        const QString shown = importThe15th(c.refused ? 0 : plat::vbCancel);
        EXPECT_EQ(DialogScript::messages().size(), 2);
        const QStringList lines = shown.split(QStringLiteral("\r\n"));
        const auto named = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
            return l.startsWith(QString::fromUtf8(c.named));
        });
        ASSERT_NE(named, lines.end()) << shown.toStdString();
        EXPECT_TRUE(named->contains(QString::fromUtf8(c.cause))) << named->toStdString();
        EXPECT_TRUE(shown.contains(made)) << shown.toStdString();
        for (const plat::ShownBox& box : DialogScript::log()) {
            if (box.text == shown && !c.refused) {
                EXPECT_EQ(box.buttons & plat::vbDefaultButton2, plat::vbDefaultButton2);
            }
        }
        if (c.refused) {
            EXPECT_EQ(shown.left(shown.indexOf(QStringLiteral("\r\n"))),
                      c.onStick ? QStringLiteral("Il file")
                                : QString::fromUtf8(
                                      "Il giorno 15/12/2026 non è stato copiato: al posto del "
                                      "suo file"));
        }
        EXPECT_TRUE(folderBytes(app.path()) == before);
        ASSERT_TRUE(QDir().rmdir(made) || QFile::remove(made));
    }
}

// A damaged register of the year is named in the question before a copy
// (what it lost is compared with nothing), Cancel the default; a copy made
// all the same leaves it damaged, its mark written with the day's lines.
TEST_F(TransferTest, TheQuestionBeforeACopyNamesADamagedRegister) {
    for (const int answer : {plat::vbCancel, plat::vbOK}) {
        SCOPED_TRACE(answer == plat::vbOK ? "OK" : "Cancel");
        ASSERT_NO_FATAL_FAILURE(readyToBringIn({NumberedSale("COOP", "00140", "", "")}));
        // A register the program wrote, cut before its check.
        QByteArray cut = RegisterFileBytes(app.file(QStringLiteral("2026")),
                                           {QStringLiteral("ALTROVE\tCV\t57\tCOOP\t20261214")});
        cut.truncate(cut.indexOf("ALTROVE"));
        app.write(QStringLiteral("2026/_Documenti_emessi.txt"), cut);
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        const auto before = folderBytes(app.path());
        importThe15th(answer);
        EXPECT_EQ(DialogScript::pending(), 0);
        ASSERT_GE(DialogScript::messages().size(), 2);
        const QString asked = DialogScript::messages()[1];
        EXPECT_TRUE(asked.contains(QString::fromUtf8("il registro dei documenti emessi non è più "
                                                     "come il programma l'ha scritto")))
            << asked.toStdString();
        EXPECT_TRUE(asked.contains(app.file(QStringLiteral("2026/_Documenti_emessi.txt"))));
        for (const plat::ShownBox& box : DialogScript::log()) {
            if (box.text == asked) {
                EXPECT_EQ(box.buttons & plat::vbDefaultButton2, plat::vbDefaultButton2);
            }
        }
        if (answer == plat::vbCancel) {
            EXPECT_TRUE(folderBytes(app.path()) == before);
        } else {
            EXPECT_TRUE(app.read(QStringLiteral("2026/_Documenti_emessi.txt"))
                            .contains("\r\nDANNEGGIATO\t"));
            bool named = false;
            for (const LedgerProblem& p : YearLedgerProblems(app.file(QStringLiteral("2026"))))
                named = named || p.kind == LedgerProblem::Kind::RegisterDamaged;
            EXPECT_TRUE(named);
        }
    }
}

// Before a copy, the question names every day file of the year the check
// could not read, and the local day it would replace when that cannot be
// read, with the file and the cause; Cancel is its default and copies
// nothing.
TEST_F(TransferTest, TheQuestionBeforeACopyNamesEveryDayItCouldNotRead) {
    struct Case {
        const char* what;
        const char* unreadable;       // the day file made unreadable here
        QList<QStringList> stickRows; // 20261215 on the stick
        const char* named;            // the start of the line naming it
    };
    const Case cases[] = {
        {"another day of the year, while the stick's day gives its transport document away",
         "20261214.txt",
         {NumberedSale("COOP", "00140", "150", "")},
         "14/12/2026 ("},
        {"another day, the stick's day giving an invoice",
         "20261213.txt",
         {NumberedSale("COOP", "00140", "", "00030")},
         "13/12/2026 ("},
        {"the local day the copy replaces",
         "20261215.txt",
         {NumberedSale("COOP", "00140", "", "")},
         "il giorno 15/12/2026 di questo computer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int answer : {plat::vbCancel, plat::vbOK}) {
            SCOPED_TRACE(answer == plat::vbOK ? "OK" : "Cancel");
            ASSERT_NO_FATAL_FAILURE(readyToBringIn(c.stickRows));
            const QString file =
                app.file(QStringLiteral("2026/") + QString::fromLatin1(c.unreadable));
            ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), file));
            ForgetYearLedgers();
            const auto before = folderBytes(app.path());
            const QString asked = importThe15th(answer);
            const QStringList lines = asked.split(QStringLiteral("\r\n"));
            const auto named = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
                return l.startsWith(QString::fromUtf8(c.named));
            });
            ASSERT_NE(named, lines.end()) << asked.toStdString();
            EXPECT_TRUE(named->contains(file)) << named->toStdString();
            EXPECT_TRUE(named->contains(QString::fromUtf8("non si può leggere (")))
                << named->toStdString();
            for (const plat::ShownBox& box : DialogScript::log()) {
                if (box.text == asked) {
                    EXPECT_EQ(box.buttons & plat::vbDefaultButton2, plat::vbDefaultButton2);
                }
            }
            if (answer == plat::vbCancel) {
                EXPECT_EQ(DialogScript::messages().size(), 2);
                EXPECT_TRUE(folderBytes(app.path()) == before);
            } else {
                EXPECT_TRUE(DialogScript::messages().last().contains(
                    QString::fromUtf8("è stato copiato in ")));
            }
        }
    }
}

} // namespace
