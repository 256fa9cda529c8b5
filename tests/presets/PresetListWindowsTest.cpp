// The preset list windows DescPreFOR and DescPre: the searches and the key
// jump, apply, delete and rename, the printed lists and the help texts, and
// one path through each window with scripted boxes.

#include "PresetsTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "presets/DescPre.h"
#include "presets/DescPreFOR.h"
#include "presets/PresetFiles.h"
#include "presets/PresetLists.h"
#include "store/EditorBoxes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

class PresetWindowTest : public ::testing::Test {
protected:
    void SetUp() override { UsePresetFolders(); }
    // The printing tests install a recording printer for the whole process; without this reset the
    // next test would still print to it.
    void TearDown() override { plat::ResetPrinters(); }

    // The code becomes the file name, which is where the list takes it from.
    void supplierPreset(const QString& code, const QStringList& lines) {
        write(QStringLiteral("PREDEF_FOR/") + code + QStringLiteral(".txt"), lines);
    }
    void speciesPreset(const QString& code, const QStringList& lines) {
        write(QStringLiteral("PREDEF/") + code + QStringLiteral(".txt"), lines);
    }
    // Both helpers write through here, so the files have the same line ends as the ones the byte
    // tests expect from the store commands.
    void write(const QString& name, const QStringList& lines) { app.write(name, CrLfBytes(lines)); }

    TempAppFolder app;
    PresetEditorStandIn editor;
};

} // namespace

// ---- searches ---------------------------------------------------------------------------------

TEST(PresetSearches, ByCodeFromTheTopWithoutRegardToCase) {
    // The last code is longer than the list's 12-character code column.
    const QStringList codes = {"01", "02", "15", "ORATE1", "ORATEGRANDI2024"};
    // A match needs the typed text at the start of a code, and the first one from the top wins: 0
    // finds 01, 1 finds 15 and not 01, orate finds ORATE1 before the longer code. Text that runs
    // past the end of a code, such as 019, matches nothing.
    const struct {
        const char* code;
        int line;
    } cases[] = {{"0", 0},
                 {"01", 0},
                 {"019", -1},
                 {"1", 2},
                 {"orate", 3},
                 {"X", -1},
                 {"orategrandi2", 4},
                 {"ORATEGRANDI2024", 4},
                 {"ORATEGRANDI20245", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FindPresetLineByCode(codes, QString::fromUtf8(c.code)), c.line) << c.code;
}

TEST(PresetSearches, ByTextGoesOnFromTheSelectionAndStartsAgainAtTheSecondLine) {
    // Rows 3 and 7 (positions 2 and 6) hold ORATA.
    const QStringList lines = {"01 | ORATA", "02 | x", "03 | ORATA", "04 | x",
                               "05 | x",     "06 | x", "07 | orata", "08 | x"};
    // The search begins below the selected line, so position 2, which holds the text itself, is
    // passed over and 6 is found.
    EXPECT_EQ(PresetTextSearch(lines, 2, QStringLiteral("orat")), 6);
    // The result 0 is a fallback here and not a match search from the top: position 2 holds the
    // text as well but isn't returned.
    EXPECT_EQ(PresetTextSearch(lines, 6, QStringLiteral("orat")), 0) << "none after: first row";
    EXPECT_EQ(PresetTextSearch(lines, 0, QStringLiteral("orat")), 2);
    EXPECT_EQ(PresetTextSearch(lines, -1, QStringLiteral("orat")), 0)
        << "nothing selected: line 0 too";
    EXPECT_EQ(PresetTextSearch(lines, 7, QStringLiteral("ORATA")), 2)
        << "from the last: from line 1";
    // An empty text or an empty list gives -1, so the caller has no row to select.
    EXPECT_EQ(PresetTextSearch(lines, 2, QString()), -1);
    EXPECT_EQ(PresetTextSearch({}, -1, QStringLiteral("x")), -1);
}

TEST(PresetSearches, TheKeyJumpLooksAtTheFourthCharacter) {
    // The fourth characters are A, B and B. The last argument chooses between the supplier list,
    // true, and the species list, false, which differ when nothing is found.
    const QStringList lines = {"SC1A         | a", "RANB         | b", "ORAB         | c"};
    EXPECT_EQ(PresetKeyJump(lines, -1, QLatin1Char('b'), true), 1);
    // Starts below the selection, so pressing the same key again walks on to the next code with
    // that letter.
    EXPECT_EQ(PresetKeyJump(lines, 1, QLatin1Char('B'), true), 2);
    EXPECT_EQ(PresetKeyJump(lines, 2, QLatin1Char('A'), true), 0) << "from the last: from the top";
    EXPECT_EQ(PresetKeyJump(lines, 1, QLatin1Char('Q'), true), 0) << "suppliers: the first row";
    EXPECT_EQ(PresetKeyJump(lines, 1, QLatin1Char('Q'), false), 1) << "species: stays";
    // The search runs from the selection to the end and does not wrap from the middle, so a hit
    // further up is not found.
    EXPECT_EQ(PresetKeyJump(lines, 1, QLatin1Char('A'), false), 1) << "line 0 lies above";
    EXPECT_EQ(PresetKeyJump({}, -1, QLatin1Char('A'), true), -1);
}

// ---- rename and delete ------------------------------------------------------------------------

TEST_F(PresetWindowTest, RenameRules) {
    supplierPreset(QStringLiteral("05"), {QStringLiteral("F")});
    supplierPreset(QStringLiteral("USED"), {QStringLiteral("G")});
    const QString folder = Paths().SupplierPresetFolder;
    const QString rule = PresetCodeRuleMessage();
    // Ignored answers end without a message: too short, or a number above 99. Refused ones carry
    // the text to show. A minus sign is refused here, whereas the store command drops it.
    const struct {
        const char* answer;
        PresetRename::Outcome outcome;
        QString message;
    } refused[] = {
        {"", PresetRename::Ignored, ""},
        {"7", PresetRename::Ignored, ""},   // one character
        {"150", PresetRename::Ignored, ""}, // a number above 99
        {"123", PresetRename::Ignored, ""},
        {"../x", PresetRename::Refused, rule},
        {"-5", PresetRename::Refused, rule},
        {"ABCDEFGHIJKLM", PresetRename::Refused, rule},
        {"used", PresetRename::Refused, QStringLiteral("Questo nome/numero è già usato....")},
    };
    for (const auto& c : refused) {
        // All rows try to rename the same preset, which must still be there after each of them.
        const PresetRename r =
            RenamePresetFile(folder, QStringLiteral("05"), QString::fromUtf8(c.answer));
        EXPECT_EQ(r.outcome, c.outcome) << c.answer;
        EXPECT_EQ(r.message, c.message) << c.answer;
        EXPECT_TRUE(app.exists(QStringLiteral("PREDEF_FOR/05.txt"))) << c.answer;
    }
    // The place ../x would have led to, one level above the supplier folder.
    EXPECT_FALSE(app.exists(QStringLiteral("x.txt")));

    // The new code is valid and free, but 99.txt does not exist, so the failure comes from the
    // rename itself.
    const PresetRename gone = RenamePresetFile(folder, QStringLiteral("99"), QStringLiteral("NEW"));
    EXPECT_EQ(gone.outcome, PresetRename::Refused)
        << "a rename the file system refuses is reported";
    EXPECT_EQ(gone.message, QStringLiteral("rinomina non riuscita"));

    EXPECT_EQ(RenamePresetFile(folder, QStringLiteral("05"), QStringLiteral("ABC")).outcome,
              PresetRename::Renamed);
    EXPECT_FALSE(app.exists(QStringLiteral("PREDEF_FOR/05.txt")));
    // The content moves along unchanged.
    EXPECT_EQ(app.read(QStringLiteral("PREDEF_FOR/ABC.txt")), QByteArray("F\r\n"));
}

// ---- the supplier preset list -------------------------------------------------------------------

TEST_F(PresetWindowTest, SupplierListFindsByCodeAndAppliesTheRowsOwnCode) {
    // In name order these four become rows 0 to 3. The last code has 13 characters, one more than
    // the list's code column shows.
    supplierPreset(QStringLiteral("01"), {"Rossi", "ORATA", "A0237", "10"});
    supplierPreset(QStringLiteral("02"), {"Bianchi", "SPIGOLA"});
    supplierPreset(QStringLiteral("15"), {"Verdi"});
    supplierPreset(QStringLiteral("ORATEGRANDI14"), {"Neri", "ORATA GRANDE"});
    // A mark that the applied preset has to replace.
    editor.setBox(box::Supplier, QStringLiteral("-"));
    // The editor's own reaction to a changed box while it is enabled.
    QObject::connect(editor.boxes[1], &QLineEdit::textChanged, [&] {
        // Applying a preset changes box 1. If the editor were enabled at that moment, this would
        // switch Command2 back on, which the check after the window has closed would notice.
        if (editor.window->isEnabled()) editor.Command2->setEnabled(true);
    });

    // The callback works on the window while it is open. The result tells whether the window
    // closed by itself through what the callback did.
    const bool closed = RunShownWindow<DescPreFOR>(&ShowSupplierPresets, [&](DescPreFOR& w) {
        EXPECT_EQ(w.windowTitle(),
                  QStringLiteral("Lista delle Fornitori Predefiniti - presenti 4"));
        EXPECT_EQ(w.ListaDescr->count(), 4);
        EXPECT_FALSE(w.File1->isVisible());
        TypeText(w.Text1, QStringLiteral("0"));
        EXPECT_EQ(w.ListaDescr->currentRow(), 0);
        TypeText(w.Text1, QStringLiteral("1"));
        EXPECT_EQ(w.ListaDescr->currentRow(), 0);
        // The box would now read 019, which no code starts with, so the character is removed again
        // and the box always holds the start of a real code.
        TypeText(w.Text1, QStringLiteral("9"));
        EXPECT_EQ(w.Text1->text(), QStringLiteral("01"))
            << "a character that matches nothing is taken back";
        w.Text1->clear();
        EXPECT_EQ(w.ListaDescr->currentRow(), -1);
        // Lower case finds the upper-case code.
        TypeText(w.Text1, QStringLiteral("o"));
        EXPECT_EQ(w.ListaDescr->currentRow(), 3);
        // The row shows 12 characters of the code; the search and the apply step have to use the
        // full one.
        EXPECT_TRUE(w.ListaDescr->item(3)->text().startsWith(QStringLiteral("ORATEGRANDI1 | ")));
        // The whole code can be typed, beyond what the list's column shows.
        TypeText(w.Text1, QStringLiteral("rategrandi14"));
        EXPECT_EQ(w.Text1->text(), QStringLiteral("orategrandi14"));
        EXPECT_EQ(w.ListaDescr->currentRow(), 3);
        // With a row selected, Enter in the code box applies it and closes the window.
        PressKey(w.Text1, Qt::Key_Return); // Enter with a row selected: Apply
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(editor.box(box::Supplier), QStringLiteral("Neri")) << "the 13-character code applies";
    EXPECT_EQ(editor.box(box::Species), QStringLiteral("ORATA GRANDE"));
    // Stays off because the boxes were filled while the editor was disabled.
    EXPECT_FALSE(editor.Command2->isEnabled());
    EXPECT_FALSE(FormLoaded<DescPreFOR>()) << "discarded when it closes";
}

TEST_F(PresetWindowTest, SupplierListSearchBoxDeleteAndRename) {
    // Codes 01 to 08; presets 3 and 7 are the hits for the text search, at rows 2 and 6.
    for (int i = 1; i <= 8; ++i)
        supplierPreset(
            QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
            {QStringLiteral("Fornitore %1").arg(i), (i == 3 || i == 7) ? "ORATA" : "SOGLIOLA"});
    // Queued in the order they are used: Cancel and OK for the two deletions, then the two new
    // names for the renames.
    plat::DialogScript::answer(plat::vbCancel);
    plat::DialogScript::answer(plat::vbOK);
    plat::DialogScript::input(QStringLiteral("../x"));
    plat::DialogScript::input(QStringLiteral("ABC"));

    const bool closed = RunShownWindow<DescPreFOR>(&ShowSupplierPresets, [&](DescPreFOR& w) {
        w.Text2->setText(QStringLiteral("orat"));
        PressKey(w.Text2, Qt::Key_Return);
        EXPECT_EQ(w.ListaDescr->currentRow(), -1) << "Enter without a selected row does nothing";
        // The button starts a search even without a selection, so it finds the first hit at row 2.
        // From then on Enter in the text box continues the search.
        w.Command1->click();
        EXPECT_EQ(w.ListaDescr->currentRow(), 2);
        PressKey(w.Text2, Qt::Key_Return);
        EXPECT_EQ(w.ListaDescr->currentRow(), 6);
        // There is no hit after row 6, so the search falls back to the first row.
        w.Command1->click();
        EXPECT_EQ(w.ListaDescr->currentRow(), 0);

        // Delete row 2 (code 02): Cancel keeps it, OK deletes file and row.
        w.ListaDescr->setCurrentRow(1);
        w.MenuElimina->trigger();
        EXPECT_EQ(w.ListaDescr->count(), 8);
        w.MenuElimina->trigger();
        EXPECT_EQ(w.ListaDescr->count(), 7);
        EXPECT_FALSE(app.exists(QStringLiteral("PREDEF_FOR/02.txt")));
        // The shared table must lose its row together with the list, or the codes after it would
        // belong to the wrong rows.
        EXPECT_EQ(Presets().SupplierPresetTable.rowCount(), 7);
        // Table rows count from 1 and list rows from 0, so table row 2 and list item 1 are the
        // same preset, now 03.
        EXPECT_EQ(Presets().SupplierPresetTable(SupplierPresetField::Code, 2),
                  QStringLiteral("03"));
        EXPECT_TRUE(w.ListaDescr->item(1)->text().startsWith(QStringLiteral("03 ")));

        // Rename the row now at position 3 (code 05): a refused code, then ABC.
        w.ListaDescr->setCurrentRow(3);
        w.MenuRinomina->trigger();
        // The refused name leaves the file alone, and the window stays open for another try.
        EXPECT_TRUE(app.exists(QStringLiteral("PREDEF_FOR/05.txt")));
        w.MenuRinomina->trigger();
        EXPECT_TRUE(app.exists(QStringLiteral("PREDEF_FOR/ABC.txt")));
        EXPECT_FALSE(app.exists(QStringLiteral("PREDEF_FOR/05.txt")));
        // Table row 4 is list row 3. The new code is written into the row and the list is not
        // sorted again, although ABC would come after the numbers.
        EXPECT_EQ(Presets().SupplierPresetTable(SupplierPresetField::Code, 4),
                  QStringLiteral("ABC"));
        EXPECT_TRUE(
            w.ListaDescr->item(3)->text().startsWith(QStringLiteral("ABC          | fornitore 5")))
            << "the row keeps its place";
        PressKey(w.ListaDescr, Qt::Key_Escape);
    });
    EXPECT_TRUE(closed);
    const QStringList shown = plat::DialogScript::messages();
    // Two questions about deleting and one refusal. The successful rename shows no message.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(
        shown[0].startsWith(QStringLiteral("OK per eliminare\r\n02           | fornitore 2")));
    EXPECT_EQ(shown[2], PresetCodeRuleMessage());
    // The window was left with Escape, so the selected row was not taken over.
    EXPECT_EQ(editor.box(box::Supplier), QString()) << "closing applies nothing";
}

TEST_F(PresetWindowTest, SupplierListKeyJumpAndTheOnlyPresetDeleted) {
    // The fourth characters A and B are what the key jump looks at.
    supplierPreset(QStringLiteral("SC1A"), {"A"});
    supplierPreset(QStringLiteral("SC2B"), {"B"});
    plat::DialogScript::answer(plat::vbOK);
    plat::DialogScript::answer(plat::vbOK);
    RunShownWindow<DescPreFOR>(&ShowSupplierPresets, [&](DescPreFOR& w) {
        // The key goes to the list and not to a text box, where it would be typed.
        PressKey(w.ListaDescr, Qt::Key_B, QStringLiteral("b"));
        EXPECT_EQ(w.ListaDescr->currentRow(), 1);
        PressKey(w.ListaDescr, Qt::Key_Q, QStringLiteral("q"));
        EXPECT_EQ(w.ListaDescr->currentRow(), 0) << "no code with Q: the first row";
        w.MenuElimina->trigger();
        // Selects the remaining row explicitly instead of relying on what the first deletion
        // leaves selected.
        w.ListaDescr->setCurrentRow(0);
        w.MenuElimina->trigger();
        EXPECT_EQ(w.ListaDescr->count(), 0);
        EXPECT_TRUE(QDir(Paths().SupplierPresetFolder).entryList(QDir::Files).isEmpty());
        // The list is empty now, so applying has no row to work with and must not close the
        // window.
        w.MenuCopia->trigger(); // nothing selected: nothing happens
        EXPECT_TRUE(w.isVisible());
        w.MenuStampa->trigger(); // an empty list prints nothing
        w.MenuChiudi->trigger();
    });
    // Closing without applying leaves the button enabled.
    EXPECT_TRUE(editor.Command2->isEnabled());
}

TEST_F(PresetWindowTest, SupplierListPrintsFortySixRowsOnAPageOf277Millimetres) {
    // With ZZ below this makes 100 rows, which fill pages of 46, 46 and 8.
    for (int i = 1; i <= 99; ++i)
        supplierPreset(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                       {QStringLiteral("fornitore %1").arg(i), "ORATA", "A0237", "10"});
    // Sorted last, with texts found in no other row, so a search for one of them leads to this
    // row.
    supplierPreset(QStringLiteral("ZZ"), {"ultimo", "SPIGOLA", "A0227", "4"});
    // An A4 page with margins of 10 mm leaves 190 by 277 mm to print on.
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter(
        QStringLiteral("P"), QPageSize(QPageSize::A4), QMarginsF(10, 10, 10, 10));
    RunShownWindow<DescPreFOR>(&ShowSupplierPresets,
                               [&](DescPreFOR& w) { w.MenuStampa->trigger(); });

    const plat::RecordedDocument& doc = rec.lastDocument();
    EXPECT_EQ(doc.state, plat::RecordedDocument::Ended);
    ASSERT_EQ(doc.pages.size(), 3);
    const double w = 190;
    // The column starts come from whole millimetres: 0.12 of 190 is 22.8, taken as 23, and 0.35 of
    // 190 is 66.5, taken as 66. That puts the columns at 24, 90 and 181.
    const double x2 = 1 + 23, x3 = x2 + 66, x5 = x3 + 66 + 25; // [0.12 W], [0.35 W], ...
    ASSERT_NEAR(doc.pages[0].printableMm.width(), w, 0.01);
    auto rowsOn = [&](int page) {
        QList<plat::DrawnItem> firsts;
        // One item stands for each row: text that starts in the first column at 1 mm. The limit of
        // 10 mm keeps out the title, which is at 4 mm.
        for (const plat::DrawnItem& it : doc.itemsOnPage(page))
            if (it.kind == plat::DrawnItem::Text && std::abs(it.xMm - 1) < 0.01 && it.yMm > 10)
                firsts.append(it);
        return firsts;
    };
    const QList<plat::DrawnItem> page1 = rowsOn(1);
    ASSERT_EQ(page1.size(), 46);
    EXPECT_EQ(page1.first().text, QStringLiteral("FORNITORE 1"));
    EXPECT_NEAR(page1.first().yMm, 15, 0.01);
    // Rows are 5 mm apart, so the 46th lies 45 steps below the first, at 240 mm.
    EXPECT_NEAR(page1.last().yMm, 15 + 45 * 5, 0.01);
    const plat::DrawnItem* title = rec.findText(QStringLiteral("Dati Predefiniti Fornitori "));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->yMm, 4, 0.01);
    const QList<plat::DrawnItem> page2 = rowsOn(2);
    ASSERT_EQ(page2.size(), 46);
    // Rows on a following page start 1 mm higher than on the first.
    EXPECT_NEAR(page2.first().yMm, 14, 0.01);
    EXPECT_EQ(rowsOn(3).size(), 8);
    int continued = 0;
    // Counts the title of the continuation pages, expected twice for three pages.
    for (const QString& t : doc.texts())
        continued += t == QStringLiteral("Dati Predefiniti Fornitori (continua)");
    EXPECT_EQ(continued, 2);
    const plat::DrawnItem* zone = rec.findText(QStringLiteral("A0227"));
    ASSERT_NE(zone, nullptr);
    EXPECT_NEAR(zone->xMm, x3, 0.01);
    EXPECT_NEAR(rec.findText(QStringLiteral("SPIGOLA"))->xMm, x2, 0.01);
    // The code is printed in its own column near the right edge, while the list on screen shows it
    // first.
    EXPECT_NEAR(rec.findText(QStringLiteral("ZZ"))->xMm, x5, 0.01);
}

TEST_F(PresetWindowTest, SupplierHelpText) {
    RunShownWindow<DescPreFOR>(&ShowSupplierPresets,
                               [&](DescPreFOR& w) { w.MenuAiuto->trigger(); });
    // The first entry of the log is the window itself, the second is the help box.
    ASSERT_EQ(plat::DialogScript::log().size(), 2);
    const plat::ShownBox& help = plat::DialogScript::log()[1];
    EXPECT_EQ(help.buttons, plat::vbOKOnly);
    EXPECT_TRUE(help.title.isEmpty());
    EXPECT_EQ(
        help.text,
        QStringLiteral(
            "Questa è la lista dei Dati Predefiniti associati ai Fornitori.\r\n"
            "Scrivere il codice nella casella in alto a sinistra e dare invio per riportare i "
            "dati.\r\n"
            "Oppure : Scrivere un testo da cercare nella casella in alto a destra.\r\n"
            "Oppure : Scorrere la lista e fare doppio click sulla riga desiderata.\r\n"
            "Per memorizzare una nuova specie predefinita basta immetere i dati al solito modo "
            "e clickare il bottone con l'omino blu (a destra del pesciolino). Il programma "
            "richiederà il codice corrispondente che potrà essere:\r\n\r\n"
            "- un numero di due cifre da 01 a 99\r\n"
            "- una parola di 12 caratteri (senza spazi).\r\n\r\n"
            "il codice immesso NON deve essere preceduto dal segno meno e deve contenere solo "
            "lettere e numeri (senza spazi)\r\n\r\n"
            "Questa procedura può essere richiamata anche immettendo il segno meno nella "
            "casella del Fornitore."));
}

// ---- the species preset list
// -----------------------------------------------------------------------

TEST_F(PresetWindowTest, SpeciesListOnAnEmptyFolderTakesBackEveryTypedCharacter) {
    RunShownWindow<DescPre>(&ShowSpeciesPresets, [&](DescPre& w) {
        EXPECT_EQ(w.windowTitle(),
                  QStringLiteral("Lista delle Specie Predefinite (massimo 99) - presenti 0"));
        // With no codes at all, each character fails to match and is removed as it is typed.
        TypeText(w.Text1, QStringLiteral("or"));
        EXPECT_TRUE(w.Text1->text().isEmpty());
        // Searching and printing on an empty list must pass without a message, which the size of
        // the log confirms below.
        w.Command1->click();
        w.MenuStampa->trigger();
        PressKey(w.Text1, Qt::Key_Escape);
    });
    EXPECT_EQ(plat::DialogScript::log().size(), 1) << "nothing but the window was shown";
}

TEST_F(PresetWindowTest, SpeciesListAppliesAndEnablesTheAddButton) {
    speciesPreset(QStringLiteral("05"),
                  {"ORATA", "A0237", "IT Italia", "10", "SC", "Sparus aurata"});
    // The one code here with a fourth character; 05 is too short for the key jump to find.
    speciesPreset(QStringLiteral("SC1A"), {"SPIGOLA", "A0227", "GR Grecia", "10"});
    editor.setBox(box::Species, QStringLiteral("-"));
    const bool closed = RunShownWindow<DescPre>(&ShowSpeciesPresets, [&](DescPre& w) {
        // Section 3 is the origin column, three characters wide: of IT Italia it keeps the letters
        // IT and a blank.
        EXPECT_EQ(w.ListaDescr->item(0)->text().section(QStringLiteral(" | "), 3, 3),
                  QStringLiteral("IT "));
        TypeText(w.Text1, QStringLiteral("s"));
        EXPECT_EQ(w.ListaDescr->currentRow(), 1);
        w.Text1->clear();
        EXPECT_EQ(w.ListaDescr->currentRow(), -1) << "emptying the code box selects no row";
        w.ListaDescr->setCurrentRow(0);
        PressKey(w.ListaDescr, Qt::Key_Q, QStringLiteral("q"));
        EXPECT_EQ(w.ListaDescr->currentRow(), 0) << "no code with Q: the selection stays";
        // SC1A has the A in fourth place and lies below the selected row, so the jump finds it.
        PressKey(w.ListaDescr, Qt::Key_A, QStringLiteral("a"));
        EXPECT_EQ(w.ListaDescr->currentRow(), 1);
        w.ListaDescr->setCurrentRow(0);
        // This is the window's own button, which applies the selected row and closes. The Command2
        // checked below is the editor's.
        w.Command2->click();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(editor.box(box::Species), QStringLiteral("ORATA"));
    EXPECT_EQ(editor.box(box::LatinName), QStringLiteral("Sparus aurata"));
    EXPECT_FALSE(editor.Command2->isEnabled());
    EXPECT_TRUE(editor.Command5->isEnabled());
}

TEST_F(PresetWindowTest, SpeciesListPrintsInLandscapeAndGivesThePrinterBackItsOrientation) {
    speciesPreset(QStringLiteral("05"),
                  {"ORATA", "A0237", "IT Italia", "10", "SC", "Sparus aurata"});
    // The printer starts in portrait, so the switch to landscape has to come from the print
    // command.
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter(
        QStringLiteral("P"), QPageSize(QPageSize::A4), QMarginsF(10, 10, 10, 10));
    ASSERT_EQ(plat::CurrentPrinter().Orientation(), plat::vbPRORPortrait);
    // Meant for the rename inside the window, which asks for the new code.
    plat::DialogScript::input(QStringLiteral("123"));
    RunShownWindow<DescPre>(&ShowSpeciesPresets, [&](DescPre& w) {
        w.ListaDescr->setCurrentRow(0);
        w.MenuRinomina->trigger(); // 123: a number above 99, nothing happens
        EXPECT_TRUE(app.exists(QStringLiteral("PREDEF/05.txt")));
        w.MenuStampa->trigger();
    });
    const plat::RecordedDocument& doc = rec.lastDocument();
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(doc.pages[0].orientation, plat::vbPRORLandscape);
    // The printer is shared with the rest of the program, so the print command has to set the
    // orientation back when it is done.
    EXPECT_EQ(plat::CurrentPrinter().Orientation(), plat::vbPRORPortrait);

    // The long side of the A4 sheet, 297 mm less two margins of 10, is now the width.
    ASSERT_NEAR(doc.pages[0].printableMm.width(), 277, 0.01);
    // x2 = 1 + [0.075 W], x3 = x2 + [0.125 W], x4 = x3 + [0.2 W], x5 = x4 + [0.075 W],
    // x6 = x5 + [0.15 W], x7 = x6 + [0.025 W] with W = 277.
    const double x2 = 22, x4 = 112, x7 = 182;
    const plat::DrawnItem* species = rec.findText(QStringLiteral("ORATA"));
    // The pointer is used in the next lines, so a text that was not found has to stop the test
    // here.
    ASSERT_NE(species, nullptr);
    EXPECT_NEAR(species->xMm, x2, 0.01);
    EXPECT_NEAR(species->yMm, 15, 0.01);
    EXPECT_DOUBLE_EQ(species->fontSize, 8);
    EXPECT_NEAR(rec.findText(QStringLiteral("IT Italia"))->xMm, x4, 0.01);
    EXPECT_NEAR(rec.findText(QStringLiteral("05.txt"))->xMm, x7, 0.01);
    EXPECT_NE(rec.findText(QStringLiteral("Lista delle Macro delle Spece (Predefinite)")), nullptr);
}

TEST_F(PresetWindowTest, SpeciesHelpTextEndsWithTheSpeciesBox) {
    RunShownWindow<DescPre>(&ShowSpeciesPresets, [&](DescPre& w) { w.MenuAiuto->trigger(); });
    // The list of messages does not contain the window, so the help text comes first. If no help
    // was shown, value gives an empty string and the checks fail without a crash.
    const QString help = plat::DialogScript::messages().value(0);
    EXPECT_TRUE(help.startsWith(QStringLiteral("Questa è la lista delle specie predefinite.\r\n")));
    EXPECT_TRUE(help.contains(QStringLiteral(
        "- una parola di 12 caratteri per esempio SC1, RANE22, ORATE1, O1, ecc.\r\n\r\n")));
    // The closing sentence is where this help differs from the supplier one, which names the
    // supplier box.
    EXPECT_TRUE(help.endsWith(QStringLiteral("il segno meno nella casella della specie.")));
}
