#pragma once
// Shared fixture of the start tests: a small program folder that starts
// without any question (settings with the stall number, the imported
// reference list, suppliers, carriers, customers, last numbers), the system
// date pinned to 13 December 2026, launches recorded instead of carried out,
// and every window discarded after the test.

#include "TestSupport.h"

#include "core/Albero2.h"
#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "start/B_Inizio.h"
#include "start/ProgramStart.h"
#include "store/StoreWindows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Two lines of the imported reference list (8 fields).
inline QByteArray ReferenceListBytes() {
    return Cp1252(
        QStringLiteral("10\tORATA\tSparus aurata\tSparidae\tORATA\tOrata\t1001\tSBG\r\n"
                       "10\tSPIGOLA\tDicentrarchus labrax\tMoronidae\tSPIGOL\tSpigola\t1002"
                       "\tBSS\r\n"));
}

// A day file line of 35 fields: row number, supplier, customer, code, species
// and the given consignment-account number in field 11.
inline QString DayLine(int row, const QString& customer, const QString& account = QString()) {
    QStringList f(35);
    f[0] = QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0'));
    f[1] = QStringLiteral("Pesca Adriatica");
    f[2] = customer;
    f[3] = QStringLiteral("00101");
    f[4] = QStringLiteral("ORATA");
    f[6] = QStringLiteral("10,00");
    f[7] = QStringLiteral("12,00");
    f[8] = QStringLiteral("10");
    f[10] = account;
    return f.join(QLatin1Char('\t'));
}

// A table case of a day typed into the start form's boxes: the day box, the
// month list's index (0 for January), the year box, and the text the case
// expects for that day.
struct DayBoxCase {
    const char* day;
    int month;
    const char* year;
    const char* expected;

    QString dayText() const { return QString::fromUtf8(day); }
    QString yearText() const { return QString::fromUtf8(year); }
    QString expectedText() const { return QString::fromUtf8(expected); }
    // "day/month/year", to name the case in a failure.
    std::string name() const { return std::string(day) + "/" + std::to_string(month) + "/" + year; }
};

// Writes a data file's lines, making its folder first.
inline bool WriteFileLines(const QString& path, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).path());
    return plat::WriteLines(path, lines);
}

// The start module's windows wired as the program wires them: the main window
// runs start-up and holds the day list and the start form, the editor is
// linked and brings the start form back when it closes, the data store shows
// and hides the day list and the editor. The parts above the start module
// (the statistics windows, the pickers) are not part of these tests.
inline void InstallStartWindows() {
    MainWindowHooks main;
    main.startup = [] { StartupInit(); };
    main.loadDayList = [] { TheDayList(); };
    main.showStartForm = [] { ShowStartForm(); };
    main.unloadWindows = [] {};
    SetMainWindowHooks(main);

    EditorLinkHooks link;
    link.box = [](int k) -> QLineEdit* { return TheEditor().Text1[size_t(k)]; };
    link.window = []() -> QWidget* { return FormLoaded<Edita>() ? &TheForm<Edita>() : nullptr; };
    SetEditorLinkHooks(link);

    EditorWindowHooks editor;
    editor.closed = [] { ShowStartForm(); };
    SetEditorWindowHooks(editor);

    DayListHooks dayList;
    dayList.focusStatisticsWindow = [] {};
    dayList.focusStartForm = [] { FocusStartForm(); };
    SetDayListHooks(dayList);

    StoreWindowHooks windows;
    windows.dayList = [](bool visible) { SetDayListVisible(visible); };
    windows.editor = [](bool visible) {
        if (QWidget* e = EditorWindow()) e->setVisible(visible);
    };
    SetStoreWindowHooks(windows);
}

class StartFixture : public ::testing::Test {
protected:
    TempAppFolder app;
    std::unique_ptr<plat::LaunchRecorder> launches;

    void SetUp() override {
        SetSystemDate(QDate(2026, 12, 13));
        launches = std::make_unique<plat::LaunchRecorder>(true);
    }

    void TearDown() override {
        UnloadStartForm();
        if (FormLoaded<Edita>()) UnloadForm<Edita>();
        if (FormLoaded<Albero>()) UnloadForm<Albero>();
        UnloadMainWindow();
        flushDeletes();
        ReleaseSingleCopyLock();
    }

    // Starts the program on a folder that needs no question (written first),
    // every window installed and no message left over.
    void startProgram() {
        writeProgramFolder();
        StartVals().VersionText = ProgramVersionText();
        StartupInit();
        ASSERT_FALSE(ProgramEnded());
        plat::DialogScript::clear();
        InstallStartWindows();
    }

    // The start form with a chosen day (the month first, as a user would:
    // choosing the month keeps the day inside it).
    static B_Inizio& choose(const QString& day, int month, const QString& year) {
        B_Inizio& f = TheStartForm();
        f.Text3->setText(year);
        f.Combo1->setCurrentIndex(month);
        f.Text1->setText(day);
        return f;
    }

    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void writeSettings(const QString& extra = QString()) {
        app.write(QStringLiteral("Velmor_2020.ini"),
                  Cp1252(QStringLiteral("[VELMO]\r\nDS_intesta1=ITTICA PROVA s.r.l.\r\n"
                                        "CodiceCOM=0457\r\nnposteggio=07\r\n") +
                         extra));
    }

    // A folder the program starts on without a question.
    void writeProgramFolder() {
        writeSettings();
        app.write(QStringLiteral("_2020_Descri32_Brusk.txt"), ReferenceListBytes());
        app.write(QStringLiteral("_2020_Descri32.txt"), ReferenceListBytes());
        app.write(
            QStringLiteral("_2020_Fornitori.txt"),
            Cp1252(QStringLiteral("0001\tPesca Adriatica\tdi Rossi\tVia Porto 1\t47910 Orvanta\t"
                                  "01234567890\t6.5\tPAD\t\r\n")));
        app.write(QStringLiteral("_2020_Vettori.txt"),
                  Cp1252(QStringLiteral("Trasporti Orvanta\tVia Mare 2\t47910 Orvanta\r\n")));
        app.write(QStringLiteral("_2020_Client32.txt"),
                  Cp1252(QStringLiteral("00101\tPescheria Gino\tGINO\tVia Roma 1\t47910 Orvanta\t"
                                        "01234567890\t-\t-\t \t\t\tG1\r\n")));
        app.write(QStringLiteral("_2020_RAGIONE.txt"),
                  Cp1252(QStringLiteral("ITTICA PROVA s.r.l.\r\nRiga 2\r\nRiga 3\r\nRiga 4\r\n"
                                        "Riga 5\r\nRiga 6\r\nRiga 7\r\n0457\r\n")));
        // No consignment account yet this year: what the start form proposes
        // for a year without day files, so opening a day asks nothing.
        app.write(QStringLiteral("_2020_ncv.txt"), lastNumbersBytes(0, 18, 1, 9));
    }

    static QByteArray lastNumbersBytes(int consignment, int transport, int credit, int invoice) {
        return Cp1252(QStringLiteral("Ultimo numero Conto Vendita,DDT, Nota Accredito, Fattura\r\n"
                                     "%1\r\n%2\r\n%3\r\n%4\r\n")
                          .arg(consignment)
                          .arg(transport)
                          .arg(credit)
                          .arg(invoice));
    }
};
