// Start-up against small program folders: the files of the previous version,
// the species file, the list generator, the second copy, the clock check and
// the values start-up prepares.

#include "StartTestSupport.h"

#include "core/Files.h"
#include "core/Settings.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "start/ProgramStart.h"

#include <QDir>

namespace {

class StartupTest : public StartFixture {};

// Every old-name file is copied once under its current name; an existing
// current file is never replaced, and the old file is never changed.
TEST_F(StartupTest, CopiesThePreviousVersionsFilesOnce) {
    struct Pair {
        const char* oldName;
        const char* current;
    };
    const Pair pairs[] = {
        {"_Client32.txt", "_2020_Client32.txt"},
        {"RAGIONE.txt", "_2020_RAGIONE.txt"},
        {"PRIVACY.txt", "_2020_Privacy.txt"},
        {"_Barca.txt", "_2020_Barca.txt"},
        {"ncv.txt", "_2020_ncv.txt"},
        {"_Vettori.txt", "_2020_Vettori.txt"},
        {"_Fornitori.txt", "_2020_Fornitori.txt"},
    };
    app.write(QStringLiteral("Velmor_32.ini"),
              Cp1252(QStringLiteral("[VELMO]\r\nDS_intesta1=VECCHIA DITTA\r\nnposteggio=05\r\n")));
    app.write(QStringLiteral("_2020_Descri32_Brusk.txt"), ReferenceListBytes());
    app.write(QStringLiteral("_2020_Descri32.txt"), ReferenceListBytes());
    app.write(QStringLiteral("Clienti.txt"), Cp1252(QStringLiteral("1\tVecchio cliente\r\n")));
    for (const Pair& p : pairs)
        app.write(QString::fromLatin1(p.oldName),
                  Cp1252(QStringLiteral("old ") + QString::fromLatin1(p.oldName) +
                         QStringLiteral("\r\n0\r\n0\r\n0\r\n0\r\n")));

    StartupInit();
    ASSERT_FALSE(ProgramEnded());
    EXPECT_TRUE(app.exists(QStringLiteral("Velmor_2020.ini")));
    EXPECT_EQ(Firm().FirmName, QStringLiteral("VECCHIA DITTA"));
    EXPECT_EQ(Firm().StallNumber, QStringLiteral("05"));
    for (const Pair& p : pairs)
        EXPECT_EQ(app.read(QString::fromLatin1(p.current)),
                  app.read(QString::fromLatin1(p.oldName)))
            << p.current;
    // The oldest customer file is left for the customer loader.
    EXPECT_FALSE(app.exists(QStringLiteral("_2020_Clienti.txt")));
    EXPECT_TRUE(app.exists(QStringLiteral("Clienti.txt")));

    // A second start: the old files changed, the current ones stay.
    ReleaseSingleCopyLock();
    resetProgramState();
    SetSystemDate(QDate(2026, 12, 13));
    const QByteArray settings = app.read(QStringLiteral("Velmor_2020.ini"));
    app.write(QStringLiteral("Velmor_32.ini"),
              Cp1252(QStringLiteral("[VELMO]\r\nDS_intesta1=CAMBIATA\r\nnposteggio=09\r\n")));
    QList<QByteArray> before;
    for (const Pair& p : pairs) {
        before.append(app.read(QString::fromLatin1(p.current)));
        app.write(QString::fromLatin1(p.oldName), QByteArray("changed\r\n"));
    }
    StartupInit();
    ASSERT_FALSE(ProgramEnded());
    EXPECT_EQ(app.read(QStringLiteral("Velmor_2020.ini")), settings);
    EXPECT_EQ(Firm().FirmName, QStringLiteral("VECCHIA DITTA"));
    for (size_t i = 0; i < std::size(pairs); ++i)
        EXPECT_EQ(app.read(QString::fromLatin1(pairs[i].current)), before[qsizetype(i)])
            << pairs[i].current;
}

TEST_F(StartupTest, SpeciesFileMadeFromTheReferenceListWithItsMessage) {
    writeProgramFolder();
    QFile::remove(app.file(QStringLiteral("_2020_Descri32.txt")));
    StartupInit();
    ASSERT_FALSE(ProgramEnded());
    EXPECT_EQ(app.read(QStringLiteral("_2020_Descri32.txt")), ReferenceListBytes());
    const QString species = Paths().SpeciesFilePath;
    EXPECT_TRUE(
        plat::DialogScript::messages().contains(QStringLiteral("Generato il file \r\n") + species +
                                                QStringLiteral("\r\nper la versione 2020..")))
        << plat::DialogScript::messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(StartupTest, SpeciesFileOfThePreviousVersionIsConvertedInstead) {
    writeProgramFolder();
    QFile::remove(app.file(QStringLiteral("_2020_Descri32.txt")));
    const QByteArray old =
        Cp1252(QStringLiteral("22\tCOZZA\tMytilus\tMytilidae\tCOZZA\tCozza\t2001\tMSM\r\n"));
    app.write(QStringLiteral("_Descri32.txt"), old);
    StartupInit();
    EXPECT_EQ(app.read(QStringLiteral("_2020_Descri32.txt")), old);
    const QStringList shown = plat::DialogScript::messages();
    EXPECT_TRUE(
        shown.contains(QStringLiteral("Convertito il file \r\n") + Paths().OldSpeciesFilePath +
                       QStringLiteral("\r\ne scritto il file\r\n") + Paths().SpeciesFilePath +
                       QStringLiteral("\r\nper la versione 2020..")));
    for (const QString& m : shown)
        EXPECT_FALSE(m.startsWith(QStringLiteral("Generato il file"))) << m.toStdString();
}

// Without the reference list only the settings are read: the generator is
// started and the program ends; no data file is made.
TEST_F(StartupTest, MissingReferenceListStartsTheGeneratorAndEnds) {
    writeSettings();
    app.write(QStringLiteral("_Client32.txt"), QByteArray("old\r\n"));
    app.write(QStringLiteral("Velmor_2020_Descri.exe"), QByteArray("program"));
    StartupInit();
    EXPECT_TRUE(ProgramEnded());
    ASSERT_EQ(launches->launches().size(), 1);
    EXPECT_EQ(QFileInfo(launches->launches()[0].target).fileName(),
              QStringLiteral("Velmor_2020_Descri.exe"));
    EXPECT_EQ(
        plat::DialogScript::messages(),
        QStringList{QStringLiteral(
            "lancio il programma per la generazione delle liste...(Velmo_2020 viene chiuso)")});
    QStringList files = plat::ListFolder(app.path(), QStringLiteral("*"), plat::ListKind::Both);
    files.removeAll(QStringLiteral("Velmor_2020.lock"));
    EXPECT_EQ(files,
              (QStringList{QStringLiteral("_Client32.txt"), QStringLiteral("Velmor_2020.ini"),
                           QStringLiteral("Velmor_2020_Descri.exe")}));
}

// The generator missing too: the user is told where it was looked for.
TEST_F(StartupTest, MissingListGeneratorIsToldWithItsPath) {
    writeSettings();
    launches->setResult(false);
    StartupInit();
    EXPECT_TRUE(ProgramEnded());
    const QStringList shown = plat::DialogScript::messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(JoinPath(app.path(), QStringLiteral("Velmor_2020_Descri.exe"))))
        << shown[1].toStdString();
}

// A second copy shows only its warning and touches no file.
TEST_F(StartupTest, SecondCopyIsRefusedWithTheExecutableName) {
    app.write(QStringLiteral("Velmor_32.ini"),
              Cp1252(QStringLiteral("[VELMO]\r\nnposteggio=05\r\n")));
    plat::SingleInstance running(app.path());
    ASSERT_TRUE(running.tryLock());
    StartupInit();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(plat::DialogScript::messages(),
              QStringList{ExecutableName() + QStringLiteral(".exe  gia' attivo...!")});
    ASSERT_EQ(plat::DialogScript::log().size(), 1);
    EXPECT_EQ(plat::DialogScript::log()[0].buttons, plat::vbOKOnly | plat::vbExclamation);
    EXPECT_FALSE(app.exists(QStringLiteral("Velmor_2020.ini")));
    EXPECT_TRUE(Paths().SettingsFilePath.isEmpty());
}

// A program folder that cannot be written is told as such, with its path,
// not as a second running copy.
TEST_F(StartupTest, AProgramFolderThatCannotBeWrittenIsToldWithItsPath) {
    const QString folder = app.file(QStringLiteral("non-scrivibile"));
    app.write(QStringLiteral("non-scrivibile"), "un file, non una cartella");
    qputenv("VELMORINA_DIR", folder.toLocal8Bit());
    StartupInit();
    EXPECT_TRUE(ProgramEnded());
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    const QString shown = plat::DialogScript::messages()[0];
    EXPECT_TRUE(shown.startsWith(QStringLiteral("La cartella del programma non si può scrivere:")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(folder));
    EXPECT_FALSE(shown.contains(QStringLiteral("attivo")));
    qputenv("VELMORINA_DIR", app.path().toLocal8Bit());
}

// What saves cut short left beside the data files goes at the next start;
// the data files themselves stay.
TEST_F(StartupTest, LeftoversOfInterruptedSavesGoAtTheNextStart) {
    writeProgramFolder();
    app.write(QStringLiteral("_2020_Client32.txt.~vmAb12Cd"), "mezzo salvataggio");
    app.write(QStringLiteral("2026/20261212.txt"), Cp1252(DayLine(1, QStringLiteral("Rossi"))));
    app.write(QStringLiteral("2026/20261212.txt.Qm7rTz"), "salvataggio di prima");
    const QByteArray customers = app.read(QStringLiteral("_2020_Client32.txt"));
    StartupInit();
    ASSERT_FALSE(ProgramEnded());
    EXPECT_FALSE(app.exists(QStringLiteral("_2020_Client32.txt.~vmAb12Cd")));
    EXPECT_FALSE(app.exists(QStringLiteral("2026/20261212.txt.Qm7rTz")));
    EXPECT_EQ(app.read(QStringLiteral("_2020_Client32.txt")), customers);
    EXPECT_TRUE(app.exists(QStringLiteral("2026/20261212.txt")));
}

// A wrong clock is told, and only the lot date waits for a right one: the
// decimal character, the field titles and the firm header are set anyway.
TEST_F(StartupTest, ClockCheck) {
    writeProgramFolder();
    SetSystemDate(QDate(2022, 12, 13));
    StartupInit();
    ASSERT_FALSE(ProgramEnded());
    EXPECT_EQ(
        plat::DialogScript::messages(),
        QStringList{QString::fromUtf8("Oggi NON è il 13/12/2022\r\n\r\nAprire il pannello di "
                                      "controllo e impostare la data corretta.\r\n(altrimenti il "
                                      "programma non funziona....)\r\n")});
    EXPECT_TRUE(Vals().LotDateText.isEmpty());
    EXPECT_EQ(Vals().DecimalSeparator, QStringLiteral(","));
    EXPECT_EQ(Vals().ForeignDecimalChar, QStringLiteral("."));
    EXPECT_EQ(Vals().DayBookFieldTitles, DayBookFieldTitleList());
    EXPECT_EQ(Firm().FirmHeader[2], QStringLiteral("Riga 2"));

    ReleaseSingleCopyLock();
    resetProgramState();
    plat::DialogScript::clear();
    SetSystemDate(QDate(2022, 12, 14));
    StartupInit();
    EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
    EXPECT_EQ(Vals().LotDateText, QStringLiteral("221213"));
}

// What a plain start prepares: paths, folders, default registry files, last
// numbers, titles, firm header.
TEST_F(StartupTest, PreparesTheProgramWideValues) {
    writeSettings();
    app.write(QStringLiteral("_2020_Descri32_Brusk.txt"), ReferenceListBytes());
    app.write(QStringLiteral("_2020_Descri32.txt"), ReferenceListBytes());
    SetSystemDate(QDate(2026, 3, 1));
    StartupInit();
    ASSERT_FALSE(ProgramEnded());

    EXPECT_EQ(Paths().AppFolder, app.path());
    EXPECT_EQ(Vals().Today, QDate(2026, 3, 1));
    EXPECT_EQ(Vals().LotDateText, QStringLiteral("260228"));
    EXPECT_EQ(Data().ImportedDescriptions.rowCount(), 2);
    for (const char* folder : {"XBanca", "PREDEF", "PREDEF_FOR"})
        EXPECT_TRUE(QFileInfo(app.file(QString::fromLatin1(folder))).isDir()) << folder;
    // Default suppliers (with their message) and carriers, last numbers.
    EXPECT_TRUE(app.exists(QStringLiteral("_2020_Fornitori.txt")));
    EXPECT_TRUE(app.exists(QStringLiteral("_2020_Vettori.txt")));
    EXPECT_TRUE(app.exists(QStringLiteral("_2020_ncv.txt")));
    // The firm header file is missing: 23 X and agent code "0".
    EXPECT_EQ(Firm().FirmHeader[1], QString(23, QLatin1Char('X')));
    EXPECT_EQ(Firm().AgentCode, QStringLiteral("0"));
    EXPECT_EQ(Firm().FirmName, QStringLiteral("ITTICA PROVA s.r.l."));

    const QStringList titles = Vals().DayBookFieldTitles;
    ASSERT_EQ(titles.size(), 35);
    EXPECT_EQ(titles[0], QStringLiteral("Num."));
    EXPECT_EQ(titles[3], QStringLiteral("Codice"));
    EXPECT_EQ(titles[16], QStringLiteral("Codice"));
    EXPECT_EQ(titles[23], QStringLiteral("Nome Comune Vortane"));
    EXPECT_EQ(titles[34], QStringLiteral("Allegeni"));
}

// A save of the counter and a day file (one group) killed after the
// counter's rename, then its list of renames damaged or left whole, then the
// program started: a whole list is finished without a word; a damaged one
// is obeyed in no part, the two files are as before the save, and one
// message names the list and both files. A file outside the program folder
// is never touched.
TEST_F(StartupTest, AGroupCutShortIsFinishedOrPutBackAndADamagedListIsToldOnce) {
    struct Stop {};
    const QString counter = QStringLiteral("_2020_ncv.txt");
    const QString dayFile = QStringLiteral("2026/20261213.txt");
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "list cut short" : "list whole");
        TempAppFolder outside; // a folder beside the program folder
        outside.write(QStringLiteral("fresco.txt"), QByteArray("fuori\r\n"));
        qputenv("VELMORINA_DIR", app.path().toLocal8Bit());
        writeProgramFolder();
        const QString program = app.path();
        const QByteArray oldCounter = app.read(counter);
        app.write(dayFile, QByteArray("vecchio giorno\r\n"));
        {
            plat::AtomicBatch batch;
            const int group = batch.newGroup();
            batch.add(program + QLatin1Char('/') + counter, QByteArray("nuovo contatore\r\n"),
                      group);
            batch.add(program + QLatin1Char('/') + dayFile, QByteArray("nuovo giorno\r\n"), group);
            int step = 0;
            plat::AtomicBatch::SetStepHook([&](const QString&) {
                if (step++ == 2) throw Stop{}; // after the counter's rename
            });
            EXPECT_THROW(batch.commit(), Stop);
            plat::AtomicBatch::SetStepHook({});
        }
        QString list;
        for (const QString& name : QDir(program).entryList(QDir::Files | QDir::Hidden))
            if (name.contains(QLatin1String(".~vmgruppo")))
                list = program + QLatin1Char('/') + name;
        ASSERT_FALSE(list.isEmpty());
        if (damaged) {
            QFile f(list);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(f.size() / 2));
            plat::DialogScript::answer(plat::vbOK);
        }
        StartupInit();
        ASSERT_FALSE(ProgramEnded());
        const QStringList told =
            plat::DialogScript::messages().filter(QStringLiteral("salvataggi interrotti"));
        if (damaged) {
            EXPECT_EQ(app.read(counter), oldCounter);
            EXPECT_EQ(app.read(dayFile), QByteArray("vecchio giorno\r\n"));
            ASSERT_EQ(told.size(), 1);
            for (const QString& named :
                 {list, program + QLatin1Char('/') + counter, program + QLatin1Char('/') + dayFile})
                EXPECT_TRUE(told[0].contains(named)) << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QStringLiteral("non sarà ripetuto")));
            // Marked as told once the message was read: the next start says
            // nothing of it and leaves the files as they are.
            EXPECT_FALSE(QFileInfo::exists(list));
            ReleaseSingleCopyLock();
            resetProgramState();
            SetSystemDate(QDate(2026, 12, 13));
            plat::DialogScript::clear();
            StartupInit();
            ASSERT_FALSE(ProgramEnded());
            EXPECT_TRUE(plat::DialogScript::messages()
                            .filter(QStringLiteral("salvataggi interrotti"))
                            .isEmpty());
            EXPECT_EQ(app.read(counter), oldCounter);
            EXPECT_EQ(app.read(dayFile), QByteArray("vecchio giorno\r\n"));
        } else {
            EXPECT_EQ(app.read(counter), QByteArray("nuovo contatore\r\n"));
            EXPECT_EQ(app.read(dayFile), QByteArray("nuovo giorno\r\n"));
            EXPECT_TRUE(told.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(list));
        }
        EXPECT_EQ(outside.read(QStringLiteral("fresco.txt")), QByteArray("fuori\r\n"));
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("fresco.txt")});
        ReleaseSingleCopyLock();
        resetProgramState();
        SetSystemDate(QDate(2026, 12, 13));
        plat::DialogScript::clear();
    }
}

// A settings key start-up writes back (the built-in footer sentences) that
// cannot be written, or whose folder sync fails, is told once, naming the
// settings file and the key.
TEST_F(StartupTest, ASettingsWriteBackThatFailsIsTold) {
    for (const plat::WriteStage stage :
         {plat::WriteStage::Open, plat::WriteStage::Rename, plat::WriteStage::FolderSync}) {
        SCOPED_TRACE(int(stage));
        writeProgramFolder();
        plat::DialogScript::answer(plat::vbOK);
        {
            plat::WriteFault fault(stage, QStringLiteral("Velmor_2020.ini"));
            StartupInit();
            EXPECT_GT(fault.failures(), 0);
        }
        ASSERT_FALSE(ProgramEnded());
        const QStringList told =
            plat::DialogScript::messages().filter(QStringLiteral("Impostazioni non salvate"));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(Paths().SettingsFilePath)) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(Ini::GenericFooter.name(1))) << told[0].toStdString();
        ReleaseSingleCopyLock();
        resetProgramState();
        SetSystemDate(QDate(2026, 12, 13));
        plat::DialogScript::clear();
    }
}

// What saves left to threads of their own is done before the program ends
// (held here, as a slow disk would keep them): the list of a group whose
// folders were not yet synced goes, and a file written behind is written.
TEST(EndProgramTest, WaitsForTheWritesLeftToThreads) {
    TempAppFolder app;
    Paths().AppFolder = app.path();
    const auto lists = [&app] {
        return QDir(app.path())
            .entryList(QDir::Files | QDir::Hidden)
            .filter(QStringLiteral(".~vmgruppo"));
    };
    const QString behind = app.file(QStringLiteral("c.txt"));
    plat::HoldFolderSyncs hold;
    plat::AtomicBatch batch;
    const int group = batch.newGroup();
    batch.addLines(app.file(QStringLiteral("a.txt")), {QStringLiteral("a")}, group);
    batch.addLines(app.file(QStringLiteral("b.txt")), {QStringLiteral("b")}, group);
    ASSERT_TRUE(batch.commit());
    plat::WriteFilesBehind(
        {behind}, [behind] { EXPECT_TRUE(plat::WriteLines(behind, {QStringLiteral("c")})); });
    ASSERT_EQ(lists().size(), 1);
    ASSERT_FALSE(QFileInfo::exists(behind));

    EndProgram();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_TRUE(lists().isEmpty());
    EXPECT_EQ(app.read(QStringLiteral("c.txt")), QByteArray("c\r\n"));
    EXPECT_EQ(app.read(QStringLiteral("a.txt")), QByteArray("a\r\n"));
    EXPECT_EQ(plat::FolderSyncsOwed(), 0);
}

TEST(MigrateDataFileTest, BareNamesBecomeProgramFolderPaths) {
    TempAppFolder app;
    Paths().AppFolder = app.path();
    app.write(QStringLiteral("old.txt"), QByteArray("A\r\n"));

    const QString target = app.file(QStringLiteral("new.txt"));
    EXPECT_TRUE(MigrateDataFile(QStringLiteral("old.txt"), target));
    EXPECT_EQ(app.read(QStringLiteral("new.txt")), QByteArray("A\r\n"));

    // A path inside the program folder (in other letter case) is taken as it
    // is, not joined to the folder once more.
    if (app.path() != app.path().toUpper()) {
        EXPECT_TRUE(MigrateDataFile(app.path().toUpper() + QStringLiteral("/old.txt"),
                                    app.file(QStringLiteral("second.txt"))));
        EXPECT_EQ(app.read(QStringLiteral("second.txt")), QByteArray("A\r\n"));
    }

    // Neither a missing old file nor an existing target changes anything.
    EXPECT_TRUE(MigrateDataFile(QStringLiteral("none.txt"), app.file(QStringLiteral("other.txt"))));
    EXPECT_FALSE(app.exists(QStringLiteral("other.txt")));
    app.write(QStringLiteral("old.txt"), QByteArray("B\r\n"));
    EXPECT_TRUE(MigrateDataFile(QStringLiteral("old.txt"), target));
    EXPECT_EQ(app.read(QStringLiteral("new.txt")), QByteArray("A\r\n"));
}

} // namespace
