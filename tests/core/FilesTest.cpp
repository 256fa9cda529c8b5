/*
 * Exercises the path helpers, the folder and file checks, the day's invoice archive folder, the
 * disk error texts and the opening of files, on real files in a temporary folder. A TempAppFolder
 * stands in as the program folder, so it has to exist before InitProgramPaths works out the paths
 * under it. Code under test reads the shared Paths(), Day(), Settings() and Firm(), which the
 * tests fill or inspect directly. Messages land in the DialogScript log and started programs in a
 * LaunchRecorder, and the tests check both afterwards.
 */
#include "TestSupport.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using plat::DialogScript;

TEST(Paths, JoinAndSplit) {
    struct Join {
        const char* folder;
        const char* name;
        const char* expected;
    } joins[] = {{"/data", "x.txt", "/data/x.txt"},
                 {"/data/", "x.txt", "/data/x.txt"},
                 {"/", "x.txt", "/x.txt"},
                 {"C:\\", "x.txt", "C:\\x.txt"},
                 {"", "x.txt", "/x.txt"}};
    // A separator is added only when the folder does not already end in "/" or "\". An empty
    // folder gets one too, so "" and "x.txt" give "/x.txt", a path from the root and not a
    // relative one.
    for (const Join& j : joins)
        EXPECT_EQ(JoinPath(j.folder, j.name), j.expected) << j.folder;

    struct Split {
        const char* path;
        const char* name;
        const char* folder;
    } splits[] = {{"/a/b.txt", "b.txt", "/a"},
                  {"/a/", "", "/a"},
                  {"b.txt", "b.txt", ""},
                  {"C:\\a\\b.txt", "b.txt", "C:\\a"},
                  {"/a\\b/c.txt", "c.txt", "/a\\b"}};
    // The cut is at the last separator of either kind: "/a\b/c.txt" gives "c.txt" and keeps the
    // backslash inside the folder "/a\b". A trailing slash means an empty name, and no separator
    // at all means an empty folder.
    for (const Split& s : splits) {
        EXPECT_EQ(FileNameOfPath(s.path), s.name) << s.path;
        EXPECT_EQ(FolderOfPath(s.path), s.folder) << s.path;
    }
}

TEST(Paths, ProgramPathsHangOffTheProgramFolder) {
    TempAppFolder dir;
    InitProgramPaths();
    EXPECT_EQ(Paths().AppFolder, dir.path());
    EXPECT_EQ(Paths().SettingsFilePath, dir.file("Velmor_2020.ini"));
    EXPECT_EQ(Paths().LastNumbersFilePath, dir.file("_2020_ncv.txt"));
    EXPECT_EQ(Paths().BankCustomersFilePath, dir.file("_CLIENTI_Anag_banca.txt"));
    EXPECT_EQ(Paths().SupplierPresetFolder, dir.file("PREDEF_FOR"));
    // Start values before the settings replace them.
    EXPECT_EQ(Settings().ListFontSize, 8);
    EXPECT_EQ(Settings().OvalLineWidth, 1);
    // The stall number starts as two blanks, not as an empty text, so a plain isEmpty() test would
    // take it for a filled one.
    EXPECT_EQ(Firm().StallNumber, "  ");
}

TEST(Paths, FolderAndFileExistence) {
    TempAppFolder dir;
    dir.write("Cartella/f.txt", "x");
    struct Case {
        QString path;
        bool folder, file;
    } cases[] = {
        {dir.file("Cartella"), true, false},       {dir.file("Cartella/"), true, false},
        {dir.file("Cartella\\"), true, false},     {dir.file("CARTELLA"), true, false},
        {dir.file("Cartella/f.txt"), false, true}, {dir.file("cartella/F.TXT"), false, true},
        {dir.file("manca"), false, false},         {QString(), false, false},
    };
    // Names match whatever their case, even where the file system tells cases apart, and a folder
    // may end in either separator. A folder never passes for a file nor a file for a folder, and a
    // null path is neither.
    for (const Case& c : cases) {
        EXPECT_EQ(plat::FolderExists(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(plat::FileExists(c.path), c.file) << c.path.toStdString();
    }
}

TEST(EnsureFolder, ExistingNewAndFailing) {
    TempAppFolder dir;
    EXPECT_TRUE(EnsureFolder(dir.path()));
    // Neither "a" nor "a/b" exists yet, so the missing parent has to be created along the way.
    EXPECT_TRUE(EnsureFolder(dir.file("a/b")));
    EXPECT_TRUE(QFileInfo(dir.file("a/b")).isDir());
    EXPECT_FALSE(EnsureFolder(QStringLiteral("Q:\\x")));
    dir.write("file", "x");
    // A plain file stands where a parent folder would have to be, so nothing can be created below
    // it.
    EXPECT_FALSE(EnsureFolder(dir.file("file/sub")));

    // Only the two failures speak: the three successful calls add nothing to the log.
    ASSERT_EQ(DialogScript::log().size(), 2);
    // The message shows the path with the "/" added at its end, then on a new line the error
    // number and its description.
    EXPECT_EQ(DialogScript::log()[0].text, "Q:\\x/\r\n68 " + FileErrorDescription(68));
    EXPECT_EQ(DialogScript::log()[0].buttons, plat::vbOKOnly | plat::vbCritical);
    EXPECT_EQ(DialogScript::log()[1].text,
              dir.file("file/sub/") + "\r\n64 " + FileErrorDescription(64));
}

TEST(InvoiceArchiveFolder, CreatedOnceBesideTheYearFolder) {
    TempAppFolder dir;
    InitProgramPaths();
    Day().DayYear = "2026";
    Day().DayDateText = "29/04/2026";
    // The date is turned round to year, month, day: "29/04/2026" becomes "20260429", inside a
    // folder named after DayYear plus "_fat".
    EXPECT_EQ(InvoiceArchiveFolder(), dir.file("2026_fat/20260429"));
    EXPECT_TRUE(QFileInfo(dir.file("2026_fat/20260429")).isDir());
    // The second call finds the folder already there and must return the same path, not fail or
    // pick another name.
    EXPECT_EQ(InvoiceArchiveFolder(), dir.file("2026_fat/20260429"));
}

TEST(InvoiceArchiveFolder, OnlyAProperDayBecomesAFolder) {
    TempAppFolder dir;
    InitProgramPaths();
    struct Case {
        const char* year;
        const char* date;
    } cases[] = {{"../x", "29/04/2026"}, {"26", "29/04/2026"}, {"2026", "29/04/../"}, {"", ""}};
    // Both texts become parts of a path, so a year that is not four digits or a date with ".." in
    // it must give an empty path. Callers have to treat the empty text as "no folder".
    for (const Case& c : cases) {
        Day().DayYear = c.year;
        Day().DayDateText = c.date;
        EXPECT_EQ(InvoiceArchiveFolder(), "") << c.year << " " << c.date;
    }
    // Refusing has to come before creating: a half-made folder left by one of the calls above
    // would show up here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(CountFirstLineTabs, FieldsOfTheFirstLine) {
    TempAppFolder dir;
    QStringList fields;
    for (int i = 1; i <= 35; ++i)
        fields << QString::number(i);
    dir.write("day.txt", fields.join('\t').toLatin1() + "\r\n1\t2\t3\r\n");
    dir.write("cr.txt", "a\tb\rc\t\t\t");
    dir.write("empty.txt", "");
    // 35 fields have 34 tabs between them; the two tabs of the second line are not counted.
    EXPECT_EQ(CountFirstLineTabs(dir.file("day.txt")), 34);
    // A lone carriage return ends the line as well, so the one tab of "a\tb" counts and the three
    // after "\r" do not.
    EXPECT_EQ(CountFirstLineTabs(dir.file("cr.txt")), 1);
    EXPECT_EQ(CountFirstLineTabs(dir.file("empty.txt")), 0);
    // A missing file gives 0 just like an empty one, so the result alone does not tell them apart.
    EXPECT_EQ(CountFirstLineTabs(dir.file("missing.txt")), 0);
}

TEST(ShowDiskErrorMessage, OneMessagePerNumber) {
    struct Case {
        int number;
        QString text;
    } cases[] = {
        {5, "Errore 5: Controllare di dati... dati incompleti..."},
        {57, "Errore 57: Errore di Input/output..."},
        {61, "Errore 61: Dischetto Pieno..."},
        {68, "Errore 68: Dischetto non accessibile..."},
        {70, "Errore 70: Dischetto protetto in scrittura...togliere la protezione e riprovare"},
        {71, "Errore 71: Manca il Dischetto..."},
        {64, "Errore 64 percorso non trovato"},
        {74, QString::fromUtf8("Errore 74 Il disco scelto non può essere scritto")},
        {76, "Errore 76 durante il salvataggio"},
    };
    // The texts are compared whole, since their punctuation differs: 64, 74 and 76 have no colon
    // after the number.
    for (const Case& c : cases) {
        DialogScript::clear();
        ShowDiskErrorMessage(c.number);
        ASSERT_EQ(DialogScript::log().size(), 1);
        EXPECT_EQ(DialogScript::log()[0].text, c.text);
        EXPECT_EQ(DialogScript::log()[0].buttons, plat::vbOKOnly | plat::vbExclamation);
    }
}

TEST(OpenWithEditor, StartsTheEditorWithThePathAsOneArgument) {
    TempAppFolder dir;
    InitProgramPaths();
    dir.write("scrivello.exe", "x");
    // The blank and the semicolon would split or end the argument if the path went through a
    // command line; it must arrive as one piece.
    dir.write("stat a; b.txt", "x");
    plat::LaunchRecorder rec;
    OpenWithEditor(nullptr, dir.file("stat a; b.txt"));
    ASSERT_EQ(rec.launches().size(), 1);
    EXPECT_EQ(rec.launches()[0].kind, plat::Launch::Program);
    EXPECT_EQ(rec.launches()[0].target, dir.file("scrivello.exe"));
    EXPECT_EQ(rec.launches()[0].args, QStringList{dir.file("stat a; b.txt")});
}

TEST(OpenWithEditor, WithoutTheEditorTheSystemOpensTheFile) {
    TempAppFolder dir;
    InitProgramPaths();
    dir.write("stat.txt", "x");
    plat::LaunchRecorder rec;
    OpenWithEditor(nullptr, dir.file("stat.txt"));
    OpenWithEditor(nullptr, dir.file("manca.txt"));
    // One launch for two calls: the existing file goes to the system as a document, the missing
    // one starts nothing.
    ASSERT_EQ(rec.launches().size(), 1);
    EXPECT_EQ(rec.launches()[0].kind, plat::Launch::Document);
    EXPECT_EQ(rec.launches()[0].target, dir.file("stat.txt"));
}

TEST(ShellOpen, OnlyTheProgramsOwnFiles) {
    TempAppFolder dir;
    TempAppFolder other; // becomes the program folder last: VELMORINA_DIR points at it
    dir.write("fuori.txt", "x");
    dir.write("Scrivello.exe", "x");
    other.write("dentro.txt", "x");
    plat::LaunchRecorder rec;
    // The results follow the ShellExecute convention: above 32 is success, 5 is access denied and
    // 2 is file not found.
    EXPECT_EQ(ShellOpen(nullptr, dir.file("fuori.txt")), 5);
    // This path begins in the program folder but leads out through "..", so the check must work on
    // the resolved path and not on its first characters.
    EXPECT_EQ(
        ShellOpen(nullptr, other.file("../" + QFileInfo(dir.path()).fileName() + "/fuori.txt")), 5);
    OpenWithEditor(nullptr, dir.file("fuori.txt"));
    EXPECT_TRUE(rec.launches().isEmpty());
    EXPECT_EQ(ShellOpen(nullptr, other.file("manca.txt")), 2);
    EXPECT_GT(ShellOpen(nullptr, other.file("DENTRO.txt")), 32);
    ASSERT_EQ(rec.launches().size(), 1);
    // The name asked for was "DENTRO.txt"; the launch gets the spelling found on the disk.
    EXPECT_EQ(rec.launches()[0].target, other.file("dentro.txt"));
}
