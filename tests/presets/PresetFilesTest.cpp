// Preset files: the two line orders byte for byte, the code rules of the
// store commands, recalling presets into the editor and the list lines.

#include "PresetsTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "presets/PresetFiles.h"
#include "store/EditorBoxes.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class PresetFilesTest : public ::testing::Test {
protected:
    // GoogleTest calls this after the members are constructed, so the temporary folder and the
    // editor exist before the preset folders are set up.
    void SetUp() override { UsePresetFolders(); }
    // Every box holds a text of its own: "b<k>" (box 5 with blanks around
    // it, box 22 empty), so a line in the wrong place shows.
    void fillBoxes() {
        // Covers box numbers 0 to 34. The three special boxes are overwritten after the loop, so
        // this order has to stay.
        for (int k = 0; k < 35; ++k)
            editor.setBox(k, QStringLiteral("b%1").arg(k));
        // The blanks at both ends must reach the file and come back from it. A trim anywhere in
        // the store or recall path would show in the byte comparison.
        editor.setBox(box::Zone, QStringLiteral("  A0237 - Mediterraneo "));
        editor.setBox(box::Family, QString());
        // The accented letter makes the comparisons cover text outside ASCII as well.
        editor.setBox(box::Species, QStringLiteral("ORATA è"));
    }
    // Writes the file directly instead of through the store commands, so the recall tests don't
    // depend on the code that stores presets. The folder is relative to the temporary app folder.
    void writePreset(const QString& folder, const QString& name, const QStringList& lines) {
        app.write(folder + QLatin1Char('/') + name, CrLfBytes(lines));
    }

    // Declared before the editor, so it is constructed first and destroyed last.
    TempAppFolder app;
    PresetEditorStandIn editor;
};

} // namespace

// ---- the file formats -------------------------------------------------------------------

TEST_F(PresetFilesTest, ASupplierPresetFileHoldsItsNineteenLinesInOrder) {
    fillBoxes();
    // The answer has to be queued before the command runs, because the command asks for the code
    // while it is running.
    plat::DialogScript::input(QStringLiteral("7"));
    StoreSupplierPreset();

    const QByteArray expected =
        CrLfBytes({"b1", "ORATA è", "  A0237 - Mediterraneo ", "b8", "b16", "b17", "b18", "b21", "",
                   "b23", "b24", "b25", "b26", "b27", "b28", "b29", "b30", "b33", "07"});
    EXPECT_EQ(app.read(QStringLiteral("PREDEF_FOR/07.txt")), expected);
    EXPECT_EQ(editor.statuses, QStringList{QStringLiteral("BENE")});
    // The log keeps the dialogs in the order shown, and the question for the code is the first one
    // of this command.
    const plat::ShownBox& asked = plat::DialogScript::log().first();
    EXPECT_EQ(asked.text, QStringLiteral("a che numero (01-99) o codice (12 caratteri)  "));
    EXPECT_EQ(asked.title, QStringLiteral("Fornitore Predefinito"));
    EXPECT_TRUE(editor.window->isEnabled()) << "the editor is ready again after the command";
}

TEST_F(PresetFilesTest, ASpeciesPresetFileHoldsItsSixteenLinesWithTheCodeAsLineEight) {
    fillBoxes();
    plat::DialogScript::input(QStringLiteral("ORATE1"));
    StoreSpeciesPreset();

    // The order differs from the supplier file: box 17 comes before 8 and 16, and boxes 1, 18 and
    // 33 are left out. Seven boxes, the code and boxes 23 to 30 make 16 lines.
    const QByteArray expected =
        CrLfBytes({"ORATA è", "  A0237 - Mediterraneo ", "b17", "b8", "b16", "b21", "", "ORATE1",
                   "b23", "b24", "b25", "b26", "b27", "b28", "b29", "b30"});
    EXPECT_EQ(app.read(QStringLiteral("PREDEF/ORATE1.txt")), expected);
    // The question ends with the text of the species box, so it changes with what the editor
    // holds.
    EXPECT_EQ(
        plat::DialogScript::log().first().text,
        QStringLiteral("a che numero (01-99) o codice (12 caratteri) vuoi associare ORATA è"));
    EXPECT_EQ(plat::DialogScript::log().first().title, QStringLiteral("Specie Predefinita"));
    EXPECT_EQ(editor.statuses, QStringList{QStringLiteral("BENE")});
}

TEST_F(PresetFilesTest, ALineBreakInsideABoxDoesNotShiftTheLinesAfterIt) {
    fillBoxes();
    editor.setBox(box::Origin, QStringLiteral("IT\r\nItalia"));
    // The line builder takes a function that reads a box by number, so it can be checked here
    // without a dialog or a file.
    const QStringList lines = SupplierPresetLines([this](int k) { return editor.box(k); }, "05");
    // The later checks index into the list, so a wrong size has to stop the test here.
    ASSERT_EQ(lines.size(), 19);
    // Box 17 is the sixth line, index 5. The carriage return and the line feed each become one
    // blank, which is why two blanks stand between the words.
    EXPECT_EQ(lines[5], QStringLiteral("IT  Italia"));
    // Box 18 still follows directly. A break written as it stands would have pushed this line and
    // the code down, and recall goes by line position.
    EXPECT_EQ(lines[6], QStringLiteral("b18"));
}

// ---- the code rules ---------------------------------------------------------------------------

TEST(PresetCodeRules, SupplierAnswers) {
    using A = PresetCodeAnswer;
    // A number loses its sign, is rounded and padded to two digits: -7 gives 07. Zero or a number
    // out of range ends the command, while text that breaks the code rules asks again with a
    // message. The code is filled in for accepted answers alone.
    const struct {
        const char* answer;
        A::Outcome outcome;
        const char* code;
        const char* message;
    } cases[] = {
        {"7", A::Accepted, "07", ""},
        {"-7", A::Accepted, "07", ""},
        {"99", A::Accepted, "99", ""},
        {"2.5", A::Accepted, "02", ""}, // rounded, a half to the even neighbour
        {"3.5", A::Accepted, "04", ""},
        {"A", A::Accepted, "A", ""},
        {"Orate12", A::Accepted, "Orate12", ""},
        {"ABCDEFGHIJKL", A::Accepted, "ABCDEFGHIJKL", ""},
        {"", A::End, "", ""},
        {"0", A::End, "", ""},
        {"99999", A::End, "", ""}, // beyond the 16-bit range: 0
        {"150", A::End, "", "massimo 99...."},
        {"ab cd", A::AskAgain, "", "immettere un codice senza spazi...."},
        {"../x", A::AskAgain, "",
         "il codice deve contenere solo lettere e numeri (massimo 12 caratteri)...."},
        {"a\\b", A::AskAgain, "",
         "il codice deve contenere solo lettere e numeri (massimo 12 caratteri)...."},
        {"ABCDEFGHIJKLM", A::AskAgain, "",
         "il codice deve contenere solo lettere e numeri (massimo 12 caratteri)...."},
    };
    for (const auto& c : cases) {
        // The answers are decoded as UTF-8, and each check below prints the answer, so a failure
        // names its row.
        const A a = CheckSupplierPresetAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(a.outcome, c.outcome) << c.answer;
        EXPECT_EQ(a.code, QString::fromUtf8(c.code)) << c.answer;
        EXPECT_EQ(a.message, QString::fromUtf8(c.message)) << c.answer;
    }
}

TEST(PresetCodeRules, SpeciesAnswersInTwoAndThreeDigitNumbering) {
    using A = PresetCodeAnswer;
    // Taken from the function instead of spelled out. The supplier table above holds the same
    // wording as a literal, so a change of the text shows there.
    const QString rule = PresetCodeRuleMessage();
    // The flag picks the numbering: two digits up to 99, or three digits up to 999. So 7 becomes
    // 007, and 150 is accepted with the flag and ends the command without it. Unlike for
    // suppliers, a single letter is asked again and a number that is too large ends without a
    // message.
    const struct {
        const char* answer;
        bool numeric;
        A::Outcome outcome;
        const char* code;
        QString message;
    } cases[] = {
        {"5", false, A::Accepted, "05", ""},
        {"7", true, A::Accepted, "007", ""},
        {"150", true, A::Accepted, "150", ""},
        {"150", false, A::End, "", ""}, // above 99: ends without a message
        {"1500", false, A::End, "", ""},
        {"1000", true, A::End, "", ""},
        {"0", true, A::End, "", ""},
        {"A", false, A::AskAgain, "", QStringLiteral("almeno 2 caratteri...")},
        {"ab cd", false, A::AskAgain, "", QStringLiteral("togliere gli spazi dal nome..")},
        {"../x", false, A::AskAgain, "", rule},
        {"O1", false, A::Accepted, "O1", ""},
    };
    for (const auto& c : cases) {
        const A a = CheckSpeciesPresetAnswer(QString::fromUtf8(c.answer), c.numeric);
        // The flag is printed too, because the answer 150 stands in the table once for each
        // numbering.
        EXPECT_EQ(a.outcome, c.outcome) << c.answer << " " << c.numeric;
        EXPECT_EQ(a.code, QString::fromUtf8(c.code)) << c.answer;
        EXPECT_EQ(a.message, c.message) << c.answer;
    }
}

TEST(PresetCodeRules, APathNeverLeavesThePresetFolder) {
    // A valid code becomes folder, slash, code and the .txt ending; the code itself is not
    // changed.
    EXPECT_EQ(PresetFilePath(QStringLiteral("/p/PREDEF"), QStringLiteral("07")),
              QStringLiteral("/p/PREDEF/07.txt"));
    // Either kind of slash, an absolute path or an empty code gives an empty path, so a caller can
    // tell a refused code from a usable one without touching the disk.
    for (const char* code : {"../x", "..\\x", "a/b", "/etc/passwd", ""})
        EXPECT_TRUE(PresetFilePath(QStringLiteral("/p/PREDEF"), QString::fromUtf8(code)).isEmpty())
            << code;
}

TEST_F(PresetFilesTest, RefusedAnswersAskAgainAndNothingLandsOutsideTheFolder) {
    fillBoxes();
    // Three answers for a single command: the first two are refused and the question comes back
    // each time, until -7 is accepted as 07 and ends the loop.
    plat::DialogScript::input(QStringLiteral("ab cd"));
    plat::DialogScript::input(QStringLiteral("../x"));
    plat::DialogScript::input(QStringLiteral("-7"));
    StoreSupplierPreset();

    // The message list leaves out the input boxes: three questions were asked, yet just the two
    // refusals appear.
    EXPECT_EQ(plat::DialogScript::messages(),
              (QStringList{QStringLiteral("immettere un codice senza spazi...."),
                           PresetCodeRuleMessage()}));
    EXPECT_TRUE(app.exists(QStringLiteral("PREDEF_FOR/07.txt")));
    // Joined to the folder unchecked, the answer ../x would have ended up here, one level above
    // the supplier folder.
    EXPECT_FALSE(app.exists(QStringLiteral("x.txt")));
    // Listing the whole folder also catches a stray file under a name the test did not think of.
    EXPECT_EQ(QDir(Paths().SupplierPresetFolder).entryList(QDir::Files),
              QStringList{QStringLiteral("07.txt")});
}

TEST_F(PresetFilesTest, AnEndedCommandWritesNothing) {
    fillBoxes();
    // Three ways to end the command: an empty answer, zero and a number above 99.
    for (const char* answer : {"", "0", "150"}) {
        plat::DialogScript::input(QString::fromUtf8(answer));
        StoreSupplierPreset();
    }
    // One message for three runs: 150 gives a reason, the empty answer and zero end silently.
    EXPECT_EQ(plat::DialogScript::messages(), QStringList{QStringLiteral("massimo 99....")});
    EXPECT_TRUE(QDir(Paths().SupplierPresetFolder).entryList(QDir::Files).isEmpty());
    // An ended command reports neither success nor failure to the editor.
    EXPECT_TRUE(editor.statuses.isEmpty());
    EXPECT_TRUE(editor.window->isEnabled());
}

TEST_F(PresetFilesTest, AnEmptySupplierOrSpeciesBoxOnlyRemindsWhatToFillIn) {
    // The boxes are still empty here and no answer is queued, because the commands stop at the
    // reminder before asking for a code.
    StoreSupplierPreset();
    StoreSpeciesPreset();
    const QStringList shown = plat::DialogScript::messages();
    // Exactly one reminder for each command, and the checks below index both.
    ASSERT_EQ(shown.size(), 2);
    // Just the beginning and the end of the supplier reminder are compared; the list of fields
    // between them can change without breaking this test.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("immettere:\r\nFornitore\r\nZona\r\n")));
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(
        "e sarà possibile richiamerlo con un numero (da 01 1 99)o con un codice alfanumerico")));
    EXPECT_EQ(shown[1], QStringLiteral("Immettere Specie, provenienza e zona e ripetere il "
                                       "comando...la specie verrà memorizzata e sarà possibile "
                                       "richiamerla con un numero"));
    EXPECT_TRUE(editor.window->isEnabled());
}

TEST_F(PresetFilesTest, AnExistingPresetIsReplacedOnlyAfterOK) {
    writePreset(QStringLiteral("PREDEF_FOR"), QStringLiteral("07.txt"), {QStringLiteral("old")});
    // The bytes are kept as they lie on disk, so the check after Cancel proves that the file was
    // not touched at all.
    const QByteArray old = app.read(QStringLiteral("PREDEF_FOR/07.txt"));
    fillBoxes();

    plat::DialogScript::input(QStringLiteral("07"));
    // Answers the overwrite question, which comes after the code has been accepted. Input texts
    // and button answers are queued by separate calls.
    plat::DialogScript::answer(plat::vbCancel);
    StoreSupplierPreset();
    EXPECT_EQ(app.read(QStringLiteral("PREDEF_FOR/07.txt")), old);
    // The button pressed is left in the shared values, where code that runs after the command can
    // read it.
    EXPECT_EQ(Vals().MsgAnswer, plat::vbCancel);

    // Typed without the zero this time. It is padded to 07 before the look for an existing file,
    // so the same preset is found and the question appears again.
    plat::DialogScript::input(QStringLiteral("7"));
    plat::DialogScript::answer(plat::vbOK);
    StoreSupplierPreset();
    EXPECT_TRUE(app.read(QStringLiteral("PREDEF_FOR/07.txt")).startsWith("b1\r\nORATA"));
    EXPECT_EQ(plat::DialogScript::messages(),
              (QStringList{QStringLiteral("OK per sovrascrivere"),
                           QStringLiteral("OK per sovrascrivere")}));
    // One status for two runs: the cancelled one sets none.
    EXPECT_EQ(editor.statuses, QStringList{QStringLiteral("BENE")});
}

TEST_F(PresetFilesTest, AFileThatCannotBeWrittenIsReportedAndTheStatusShowsErrore) {
    // The species folder's name is taken by a file: nothing can be written.
    Paths().SpeciesPresetFolder = app.file(QStringLiteral("blocked"));
    app.write(QStringLiteral("blocked"), "x");
    fillBoxes();
    plat::DialogScript::input(QStringLiteral("05"));
    StoreSpeciesPreset();

    const QStringList shown = plat::DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    // Just the fixed opening is compared, not the text after the colon.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Il predefinito non è stato salvato:")));
    EXPECT_EQ(editor.statuses, QStringList{QStringLiteral("ERRORE")});
}

TEST_F(PresetFilesTest, WithoutTheEditorsHookTheStatusFacesAreShownByName) {
    PresetEditorStandIn plain(false); // registers itself in place of the fixture's editor
    for (int k = 0; k < 35; ++k)
        plain.setBox(k, QStringLiteral("b%1").arg(k));
    plat::DialogScript::input(QStringLiteral("3"));
    StoreSupplierPreset();
    // The window itself need not be on screen: isVisibleTo tells whether the face would show
    // together with its window. After a successful store faces 0 and 1 are hidden and face 2
    // shows.
    EXPECT_FALSE(plain.faces[0]->isVisibleTo(plain.window.get()));
    EXPECT_FALSE(plain.faces[1]->isVisibleTo(plain.window.get()));
    EXPECT_TRUE(plain.faces[2]->isVisibleTo(plain.window.get()));
}

// ---- recalling presets
// ---------------------------------------------------------------------------

TEST_F(PresetFilesTest, ASupplierPresetFillsEighteenBoxesWithTheEditorDisabled) {
    QStringList lines;
    for (int i = 1; i <= 18; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    lines[2] = QString(); // an empty line empties its box
    lines.append(QStringLiteral("12"));
    writePreset(QStringLiteral("PREDEF_FOR"), QStringLiteral("12.txt"), lines);
    fillBoxes();
    // Shown first, so that the check for a hidden list further down proves that the recall hid it.
    editor.List1->show();
    bool enabledWhileFilled = false;
    QObject::connect(editor.boxes[26], &QLineEdit::textChanged,
                     [&] { enabledWhileFilled = editor.window->isEnabled(); });

    EXPECT_TRUE(LoadSupplierPreset(QStringLiteral("12")));
    // The box numbers are written out in line order instead of taken from the program's own table,
    // so a mistake in that table shows. Box 5 receives the emptied third line.
    const int boxes[] = {1, 4, 5, 8, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 33};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(editor.box(boxes[i]), lines[i]) << "box " << boxes[i];
    EXPECT_EQ(editor.box(box::Weight), QStringLiteral("b6"))
        << "the weight box is not part of a preset";
    EXPECT_EQ(editor.box(box::CustomerName), QStringLiteral("b2"));
    // The recall ticks the checks in this list; 8 and 9 are not in it and have to stay clear.
    for (int n : kPresetChecks)
        EXPECT_TRUE(editor.ticked(n)) << "Check" << n;
    EXPECT_FALSE(editor.ticked(8));
    EXPECT_FALSE(editor.ticked(9));
    EXPECT_TRUE(editor.Command5->isEnabled());
    EXPECT_TRUE(editor.List1->isHidden());
    EXPECT_FALSE(enabledWhileFilled);
    // The editor is disabled just while the boxes are filled and has to be usable again
    // afterwards.
    EXPECT_TRUE(editor.window->isEnabled());
}

// A code that names no preset file changes nothing: not the boxes (the
// supplier's number as typed, the trace boxes), not the keep ticks, not the
// lookup list, whatever the length of the code.
TEST_F(PresetFilesTest, ASupplierCodeWithoutFileLeavesTheBoxesAndTicksAsTheyWere) {
    // Codes of one, two and, once the blanks are dropped, three characters, none of which has a
    // file.
    for (const char* code : {"1", "07", " 123 "}) {
        SCOPED_TRACE(code);
        // Filled afresh in each round, so one code's result can't hide behind the one before.
        fillBoxes();
        editor.List1->show();
        EXPECT_FALSE(LoadSupplierPreset(QString::fromLatin1(code)));
        // The expected texts repeat the three exceptions of fillBoxes: a padded zone, an empty
        // family and the accented species. A change there has to be made here as well.
        for (int k = 0; k < 35; ++k)
            EXPECT_EQ(editor.box(k), k == box::Zone      ? QStringLiteral("  A0237 - Mediterraneo ")
                                     : k == box::Family  ? QString()
                                     : k == box::Species ? QStringLiteral("ORATA è")
                                                         : QStringLiteral("b%1").arg(k))
                << "box " << k;
        for (int n : kPresetChecks)
            EXPECT_FALSE(editor.ticked(n)) << "Check" << n;
        EXPECT_FALSE(editor.List1->isHidden());
        EXPECT_TRUE(editor.window->isEnabled());
    }
}

TEST_F(PresetFilesTest, PresetsNoLockOffLeavesTheChecksAlone) {
    // Has to be set before the recall, which reads it to decide about the ticks.
    Settings().PresetsNoLock = 0;
    writePreset(QStringLiteral("PREDEF_FOR"), QStringLiteral("12.txt"), {QStringLiteral("X")});
    EXPECT_TRUE(LoadSupplierPreset(QStringLiteral(" 12 "))) << "blanks around the code dropped";
    for (int n : kPresetChecks)
        EXPECT_FALSE(editor.ticked(n)) << "Check" << n;
}

TEST_F(PresetFilesTest, AShortSupplierFileEmptiesTheBoxesOfItsMissingLines) {
    writePreset(QStringLiteral("PREDEF_FOR"), QStringLiteral("AB.txt"),
                {QStringLiteral("Pescheria"), QStringLiteral("ORATA")});
    fillBoxes();
    EXPECT_TRUE(LoadSupplierPreset(QStringLiteral("AB")));
    EXPECT_EQ(editor.box(box::Supplier), QStringLiteral("Pescheria"));
    EXPECT_EQ(editor.box(box::Species), QStringLiteral("ORATA"));
    for (int k : {5, 8, 16, 18, 30, 33})
        EXPECT_TRUE(editor.box(k).isEmpty()) << "box " << k;
}

TEST_F(PresetFilesTest, PresetDateReplacesTheLotWithTodaysDate) {
    // The lot is the seventh line, so the file needs nothing after it.
    writePreset(QStringLiteral("PREDEF_FOR"), QStringLiteral("12.txt"),
                {"F", "S", "Z", "10", "C", "O", "LOTTO-VECCHIO"});
    // A fixed day keeps the expected lot constant: 9 January 2026 is written as year, month and
    // day in two digits each, 260109.
    Vals().Today = QDate(2026, 1, 9);
    // The prefix that goes in front of the date when automatic lots are on; without them it is
    // ignored.
    Current().LookupResult = QStringLiteral("PSC");
    Settings().PresetDate = kTrue;
    const struct {
        short autoLots;
        const char* lot;
    } cases[] = {{kFalse, "260109"}, {kTrue, "PSC260109"}};
    for (const auto& c : cases) {
        Settings().AutoLots = c.autoLots;
        EXPECT_TRUE(LoadSupplierPreset(QStringLiteral("12")));
        EXPECT_EQ(editor.box(box::Lot), QString::fromUtf8(c.lot));
    }
}

TEST_F(PresetFilesTest, SpeciesRecallInTwoAndThreeDigitNumbering) {
    // Two files whose codes differ just in the number of digits, so the species that arrives tells
    // which one was read.
    writePreset(QStringLiteral("PREDEF"), QStringLiteral("05.txt"), {"ORATA", "Z05"});
    writePreset(QStringLiteral("PREDEF"), QStringLiteral("005.txt"), {"SPIGOLA", "Z005"});
    // A recall does not pad the code: 5 finds nothing although 05.txt exists. With three-digit
    // numbering 05 is refused for the same file, and 005 is needed.
    const struct {
        bool numeric;
        const char* code;
        bool applied;
        const char* species;
    } cases[] = {
        {false, "5", false, "-"}, {false, "05", true, "ORATA"},   {false, "06", false, "-"},
        {true, "05", false, "-"}, {true, "005", true, "SPIGOLA"},
    };
    for (const auto& c : cases) {
        editor.numericCodes = c.numeric;
        // The dash marks a box that was left alone, so a recall that isn't applied is told apart
        // from one that empties the box.
        editor.setBox(box::Species, QStringLiteral("-"));
        EXPECT_EQ(LoadSpeciesPreset(QString::fromUtf8(c.code)), c.applied)
            << c.code << " " << c.numeric;
        EXPECT_EQ(editor.box(box::Species), QString::fromUtf8(c.species))
            << c.code << " " << c.numeric;
        // Holds for refused codes as well, so the way out without a preset must not leave the
        // species box or the window disabled.
        EXPECT_TRUE(editor.boxes[4]->isEnabled());
        EXPECT_TRUE(editor.window->isEnabled());
    }
}

TEST_F(PresetFilesTest, ASpeciesPresetLeavesTheBoxesOfEmptyOrMissingLinesAlone) {
    QStringList lines = {"",        "ZONA", "IT Italia", "10",  "SC", "Sparus",
                         "Sparidi", "05",   "  ",        "123", "GNS"};
    writePreset(QStringLiteral("PREDEF"), QStringLiteral("05.txt"), lines);
    fillBoxes();
    // Starts as true, so the check for false below also proves that the signal came.
    bool enabledWhileFilled = true;
    QObject::connect(editor.boxes[5], &QLineEdit::textChanged,
                     [&] { enabledWhileFilled = editor.window->isEnabled(); });
    EXPECT_TRUE(LoadSpeciesPreset(QStringLiteral("05")));
    EXPECT_EQ(editor.box(box::Species), QStringLiteral("ORATA è"))
        << "an empty line 1 keeps the species";
    EXPECT_EQ(editor.box(box::Zone), QStringLiteral("ZONA"));
    EXPECT_EQ(editor.box(box::Origin), QStringLiteral("IT Italia"));
    EXPECT_EQ(editor.box(box::Vat), QStringLiteral("10"));
    EXPECT_EQ(editor.box(box::Family), QStringLiteral("Sparidi"));
    EXPECT_EQ(editor.box(box::CommonName), QStringLiteral("b23")) << "a blank line leaves its box";
    EXPECT_EQ(editor.box(box::CommonCode), QStringLiteral("123"));
    EXPECT_EQ(editor.box(box::FishingGear), QStringLiteral("GNS"));
    EXPECT_EQ(editor.box(box::Presentation), QStringLiteral("b30"))
        << "a missing line leaves its box";
    // Supplier and lot have no line in a species file, so they keep what the user entered.
    EXPECT_EQ(editor.box(box::Supplier), QStringLiteral("b1"));
    EXPECT_EQ(editor.box(box::Lot), QStringLiteral("b18"));
    EXPECT_FALSE(enabledWhileFilled);
    for (int n : kPresetChecks)
        EXPECT_TRUE(editor.ticked(n)) << "Check" << n;
    EXPECT_TRUE(editor.Command5->isEnabled());
}

TEST_F(PresetFilesTest, AStoredPresetComesBackIntoTheSameBoxes) {
    fillBoxes();
    plat::DialogScript::input(QStringLiteral("SPIGOLE"));
    StoreSupplierPreset();
    const PresetEditorStandIn* e = &editor;
    // Remembers the texts of the supplier preset's boxes before the editor is emptied; the other
    // boxes are not stored and not compared.
    std::map<int, QString> stored;
    for (int k : kSupplierPresetBoxes)
        stored[k] = e->box(k);
    // With all boxes empty, text that comes back can just have come from the file.
    for (int k = 0; k < 35; ++k)
        editor.setBox(k, QString());
    EXPECT_TRUE(LoadSupplierPreset(QStringLiteral("spigole"))); // file names without regard to case
    // Covers the blanks around the zone and the accented species on their way to the disk and
    // back.
    for (const auto& [k, text] : stored)
        EXPECT_EQ(editor.box(k), text) << "box " << k;
}

// ---- tables and list lines
// -------------------------------------------------------------------------

TEST_F(PresetFilesTest, TheSpeciesTableTakesItsFieldsFromTheFirstEightLines) {
    // The eighth line deliberately differs from the file name: the table's code is expected to be
    // 05, from the name, and not xx. The ninth line must not reach the table either.
    writePreset(QStringLiteral("PREDEF"), QStringLiteral("05.txt"),
                {"ORATA", "A0237", "IT Italia", "10", "SC", "Sparus aurata", "Sparidi", "xx", "N"});
    // One call does two things: it fills the shared table and returns the finished list lines.
    const QStringList lines = LoadSpeciesPresetTable(Paths().SpeciesPresetFolder);
    // Table rows count from 1, while the returned lines count from 0.
    const TextTable& t = Presets().SpeciesPresetTable;
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t(SpeciesPresetField::VatRate, 1), QStringLiteral("10"));
    EXPECT_EQ(t(SpeciesPresetField::Species, 1), QStringLiteral("ORATA"));
    EXPECT_EQ(t(SpeciesPresetField::Origin, 1), QStringLiteral("IT Italia"));
    EXPECT_EQ(t(SpeciesPresetField::LatinName, 1), QStringLiteral("Sparus aurata"));
    EXPECT_EQ(t(SpeciesPresetField::Code, 1), QStringLiteral("05"));
    EXPECT_TRUE(t(9, 1).isEmpty());
    EXPECT_EQ(t(SpeciesPresetField::FileName, 1), QStringLiteral("05.txt"));
    EXPECT_EQ(lines, QStringList{FormatSpeciesPresetLine(1)});
}

TEST_F(PresetFilesTest, TheSupplierTableListsTheFolderInNameOrderWithTheCodeInFieldFive) {
    // Written before A1, so the order checked below can't simply be the order of creation.
    writePreset(QStringLiteral("PREDEF_FOR"), QStringLiteral("b2.txt"), {"Beta"});
    // The upper-case ending must be accepted too. The fifth line holds a species code, but that
    // field of the table takes the preset's code from the file name.
    writePreset(QStringLiteral("PREDEF_FOR"), QStringLiteral("A1.TXT"),
                {"Alfa", "ORATA", "Z", "10", "speciescode", "O", "LOT"});
    writePreset(QStringLiteral("PREDEF_FOR"), QStringLiteral("note.doc"), {"x"});
    const QStringList lines = LoadSupplierPresetTable(Paths().SupplierPresetFolder);
    const TextTable& t = Presets().SupplierPresetTable;
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t(SupplierPresetField::Supplier, 1), QStringLiteral("Alfa"));
    EXPECT_EQ(t(SupplierPresetField::Code, 1), QStringLiteral("A1"));
    EXPECT_EQ(t(SupplierPresetField::Lot, 1), QStringLiteral("LOT"));
    EXPECT_EQ(t(SupplierPresetField::Code, 2), QStringLiteral("b2"));
    // The file has a single line; fields without a line stay empty.
    EXPECT_TRUE(t(SupplierPresetField::Species, 2).isEmpty());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("A1           | alfa")));
}

TEST(PresetListLines, ColumnsAreCutAndFilledToTheirWidths) {
    const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    // The row is put straight into the shared table, so the formatting is tested without files.
    TextTable& s = Presets().SupplierPresetTable;
    s.resize(SupplierPresetField::Count, 1);
    // Most texts are longer than their columns, to show the cut. The supplier's first 20
    // characters end with the blank after Srl, the lot of 11 characters loses its last one and the
    // species stops after 15.
    s.row(1) = QStringList{"Pescheria ROSSI Srl di Chioggia",
                           "ORATA DI ALLEVAMENTO",
                           "A0237 - Mediterraneo",
                           "10",
                           "05",
                           "IT",
                           "LOTTO123456",
                           "Sparus aurata",
                           "",
                           "",
                           "",
                           ""};
    // code 12 | supplier W, lower case | lot 10, lower case | species 15 | zone 10 | VAT | Latin
    EXPECT_EQ(FormatSupplierPresetLine(QStringLiteral("05"), 1, 1),
              "05" + blanks(10) + " | pescheria rossi srl  | lotto12345 | ORATA DI ALLEVA | " +
                  "A0237 - Me | 10 | Sparus aurata");
    // Factor 2 doubles the wide column; LargePresetWindow makes it 30 a factor.
    EXPECT_EQ(FormatSupplierPresetLine(QStringLiteral("05"), 1, 2).section(" | ", 1, 1),
              "pescheria rossi srl di chioggia" + blanks(9));
    // The wide column now has 30 characters for factor 1. The supplier name has 31, so just its
    // last letter is lost.
    Settings().LargePresetWindow = kTrue;
    EXPECT_EQ(FormatSupplierPresetLine(QStringLiteral("05"), 1, 1).section(" | ", 1, 1),
              QStringLiteral("pescheria rossi srl di chioggi"));
    // A code of 13 characters shows only its first 12.
    EXPECT_TRUE(FormatSupplierPresetLine(QStringLiteral("ABCDEFGHIJKLM"), 1, 1)
                    .startsWith(QStringLiteral("ABCDEFGHIJKL | ")));

    // Put back because the settings are shared: the species line below expects 20 characters
    // again.
    Settings().LargePresetWindow = kFalse;
    TextTable& t = Presets().SpeciesPresetTable;
    t.resize(12, 1);
    // The species table has its own field order, with the VAT rate first, the code eighth and the
    // file name last.
    t.row(1) =
        QStringList{"10", "ORATA", "A0237", "IT Italia", "", "", "", "05", "", "", "", "05.txt"};
    // code 12 | species W, lower case | zone W | origin 3 | VAT | file name
    EXPECT_EQ(FormatSpeciesPresetLine(1, 1), "05" + blanks(10) + " | orata" + blanks(15) +
                                                 " | A0237" + blanks(15) + " | IT  | 10 | 05.txt");
}
