// The code lists (MetodoPesca, ModMetodo) and the origins (Provenienza,
// ModProv): letter and text searches, picks into the right editor box, and
// the list files rewritten after an edit.

#include "EditorStandIn.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "reflists/MetodoPesca.h"
#include "reflists/ModMetodo.h"
#include "reflists/ModProv.h"
#include "reflists/Provenienza.h"
#include "store/CodeLists.h"
#include "store/EditorBoxes.h"
#include "store/Origins.h"
#include "widgets/ListWindowShape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// sendEvent delivers the press synchronously, so the window has fully handled it before the next
// line checks the result. It takes no ownership of the event, which is why the event can live on
// the stack. No key release follows.
void key(QWidget* w, int qtKey, const QString& text = QString()) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

// Three-letter codes put the first letter of the description at position 5, counted from 1: the
// "R" of "Reti" in "RDT Reti da traino". The letter searches over this list use that position.
const QStringList kGears = {QStringLiteral("AEP Ami e palangari"), QStringLiteral("DRA Draghe"),
                            QStringLiteral("RDT Reti da traino"), QStringLiteral("SCI Sciabiche")};
const QStringList kOrigins = {QStringLiteral("AD Andorra"), QStringLiteral("FI Finlandia"),
                              QStringLiteral("IT Italia"), QStringLiteral("AL Albania")};

// Each test gets its own folder and editor. Both members are built before SetUp runs, so the
// temporary folder exists by the time InitProgramPaths sets the paths. A test then writes a list
// file, loads it and opens the window, in that order, because the loaders read what the file holds
// at that moment.
class CodeListTest : public ::testing::Test {
protected:
    void SetUp() override { InitProgramPaths(); }
    // The last line is ended by CR LF too. An empty list therefore still gives a file of two
    // bytes, not an empty one.
    void writeList(const QString& name, const QStringList& items) {
        folder.write(name, Cp1252(items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    // Latin-1 and the CP1252 used for writing differ only in the bytes 80 to 9F hex, which the
    // texts compared here do not contain.
    QString file(const QString& name) const { return QString::fromLatin1(folder.read(name)); }

    TempAppFolder folder;
    EditorStandIn editor;
};

} // namespace

TEST(FindLineByLetter, SearchesDownFromTheSelectionWithoutWrapping) {
    const struct {
        QStringList lines;
        int selected;
        char letter;
        int position;
        int expected;
    } cases[] = {
        {kGears, 0, 'r', 5, 2},   // "RDT Reti da traino"
        {kGears, 2, 'd', 5, 0},   // nothing below matches; "DRA Draghe" above is not searched
        {kGears, 3, 'd', 5, 1},   // from the last line: from the top
        {kGears, 1, 'x', 5, 0},   // no match: the first line
        {kOrigins, 1, 'a', 4, 3}, // "AL Albania"
        {kOrigins, 3, 'a', 4, 0}, // last selected: from the top, "AD Andorra"
        {{}, -1, 'a', 4, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindLineByLetter(c.lines, c.selected, QChar(c.letter), c.position), c.expected)
            << c.selected << " " << c.letter;
}

TEST_F(CodeListTest, APickWritesTheWholeLineIntoTheBoxOfItsKind) {
    const struct {
        int kind;
        const char* caption;
        int box;
    } cases[] = {{1, "Attrezzo di Pesca", 25}, {2, "Pezzatura", 27},
                 {3, "Stato Fisico", 28},      {4, "Presentazione (Lavorazione)", 29},
                 {5, "Preparazione", 30},      {6, "Primo Imbarco", 33},
                 {7, "Allergeni", 34}};
    for (const auto& c : cases) {
        LoadCodeList(c.kind); // the built-in items, written to the file
        ASSERT_FALSE(CodeListArray(c.kind).isEmpty());
        // The handler is registered before the picker opens, and ShowCodeListPicker then runs it
        // on the window. A failing ASSERT in it leaves only the lambda; the test itself goes on
        // with the checks after the call.
        plat::DialogScript::modal([&](QWidget* w) {
            auto* picker = qobject_cast<MetodoPesca*>(w);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(picker->ListaMetodo->count(), CodeListArray(c.kind).size());
            picker->ListaMetodo->setCurrentRow(1);
            picker->MenuCopia_Click();
        });
        ShowCodeListPicker(c.kind);
        EXPECT_EQ(editor.box(c.box), CodeListArray(c.kind).at(1)) << c.kind;
        // A pick unloads this window, so the next kind starts with a fresh picker. The origin
        // window behaves differently and stays loaded.
        EXPECT_FALSE(FormLoaded<MetodoPesca>());
    }
    EXPECT_TRUE(editor.entryButtonsEnabled());
}

TEST_F(CodeListTest, EnterWithoutSelectionPicksTheFirstLineAndCopyPicksNothing) {
    writeList(QStringLiteral("_2020_MetodoPesca.txt"), kGears);
    LoadCodeList(1);
    plat::DialogScript::modal([](QWidget* w) {
        auto* picker = qobject_cast<MetodoPesca*>(w);
        picker->ListaMetodo->setCurrentRow(-1);
        picker->MenuCopia_Click(); // nothing selected: nothing happens
        key(picker->ListaMetodo, Qt::Key_Return);
    });
    ShowCodeListPicker(1);
    EXPECT_EQ(editor.box(box::FishingGear), QStringLiteral("AEP Ami e palangari"));
}

TEST_F(CodeListTest, ModifyTwiceChangesTheSameLineAndRewritesTheFile) {
    writeList(QStringLiteral("_2020_MetodoPesca.txt"), kGears);
    LoadCodeList(1);
    bool hiddenByReload = false;
    plat::DialogScript::modal([&](QWidget* w) {
        auto* picker = qobject_cast<MetodoPesca*>(w);
        // Without this the picker would be invisible from the start and hiddenByReload would prove
        // nothing.
        picker->show();
        picker->ListaMetodo->setCurrentRow(1);
        // The handler for the edit window is registered inside the picker's own handler, because
        // MenuEdit_Click below opens that second window while the first is still running.
        plat::DialogScript::modal([&](QWidget* e) {
            auto* m = qobject_cast<ModMetodo*>(e);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Aggiungi/Metodo Attrezzo di Pesca "));
            EXPECT_EQ(m->Text1[0]->text(), QStringLiteral("DRA Draghe"));
            m->Text1[0]->setText(QStringLiteral("DRB Draghe meccaniche"));
            m->Command3_Click();
            m->Text1[0]->setText(QStringLiteral("DRB Draghe tirate"));
            m->Command3_Click();
            // Read here, while the edit window is still open, since the picker's state after
            // closing would not show what the reload did.
            hiddenByReload = !picker->isVisible();
        });
        picker->MenuEdit_Click();
    });
    ShowCodeListPicker(1);
    EXPECT_TRUE(hiddenByReload);
    EXPECT_EQ(
        file(QStringLiteral("_2020_MetodoPesca.txt")),
        QStringLiteral(
            "AEP Ami e palangari\r\nDRB Draghe tirate\r\nRDT Reti da traino\r\nSCI Sciabiche\r\n"));
    // The list in memory must agree with the file, as later picks are made from it.
    EXPECT_EQ(Data().FishingGears.at(1), QStringLiteral("DRB Draghe tirate"));
    EXPECT_TRUE(editor.box(box::FishingGear).isEmpty()) << "an edit is no pick";
}

TEST_F(CodeListTest, AddAndDeleteRewriteTheFile) {
    writeList(QStringLiteral("_2020_Pezzatura.txt"),
              {QStringLiteral("XXX Piccola"), QStringLiteral("XXX Grande")});
    LoadCodeList(2);
    plat::DialogScript::modal([](QWidget* w) {
        auto* picker = qobject_cast<MetodoPesca*>(w);
        picker->ListaMetodo->setCurrentRow(1);
        plat::DialogScript::modal([picker](QWidget* e) {
            auto* m = qobject_cast<ModMetodo*>(e);
            // Lower case and the blank at the end are deliberate: both must survive storing, and
            // the question asked before deleting shows them again.
            m->Text1[0]->setText(QStringLiteral("xxx media "));
            m->Command2_Click(); // stored exactly as typed
            // The new line is appended after the two others and becomes the current one, so the
            // delete that follows acts on it.
            EXPECT_EQ(picker->ListaMetodo->currentRow(), 2);
            // Delete the last line (asked first): the new last line is shown.
            plat::DialogScript::answer(plat::vbOK);
            m->Command4_Click();
            EXPECT_EQ(m->Text1[0]->text(), QStringLiteral("XXX Grande"));
            EXPECT_EQ(picker->ListaMetodo->currentRow(), 1);
            // Cancel deletes nothing.
            plat::DialogScript::answer(plat::vbCancel);
            m->Command4_Click();
        });
        picker->MenuEdit_Click();
    });
    ShowCodeListPicker(2);
    // One question for each of the two deletions; adding asks nothing.
    EXPECT_EQ(plat::DialogScript::messages().size(), 2);
    EXPECT_EQ(plat::DialogScript::messages().at(0),
              QStringLiteral("OK pr cancellare:\r\nxxx media "));
    EXPECT_EQ(file(QStringLiteral("_2020_Pezzatura.txt")),
              QStringLiteral("XXX Piccola\r\nXXX Grande\r\n"));
}

TEST_F(CodeListTest, AnEmptyListOpensAndItsEditorHasModifyOff) {
    writeList(QStringLiteral("_2020_Allergeni.txt"), {});
    // Replaces the lone CR LF that writeList leaves by a file of no bytes. The file still exists,
    // so the loader gives an empty list and does not fall back on the built-in items.
    folder.write(QStringLiteral("_2020_Allergeni.txt"), QByteArray());
    LoadCodeList(7);
    plat::DialogScript::modal([](QWidget* w) {
        auto* picker = qobject_cast<MetodoPesca*>(w);
        EXPECT_EQ(picker->ListaMetodo->count(), 0);
        // There is no first line to fall back on here. Return must pick nothing and leave the
        // picker usable for the edit that follows.
        key(picker->ListaMetodo, Qt::Key_Return);
        plat::DialogScript::modal([](QWidget* e) {
            auto* m = qobject_cast<ModMetodo*>(e);
            EXPECT_FALSE(m->Command3->isEnabled());
            m->Text1[0]->setText(QStringLiteral("XXX Senza glutine"));
            m->Command2_Click();
        });
        picker->MenuEdit_Click();
    });
    ShowCodeListPicker(7);
    EXPECT_TRUE(editor.box(box::Allergens).isEmpty());
    // The first line added to an empty list must not be preceded by an empty line.
    EXPECT_EQ(file(QStringLiteral("_2020_Allergeni.txt")), QStringLiteral("XXX Senza glutine\r\n"));
}

// ---- origins ---------------------------------------------------------------------------

TEST_F(CodeListTest, OriginSearchWalksDownTheMatches) {
    writeList(QStringLiteral("_2020_Proveni.txt"), kOrigins);
    LoadOriginList();
    Provenienza& window = TheForm<Provenienza>();
    QListWidget* l = window.ListaProv;
    ASSERT_EQ(l->count(), 4);
    const struct {
        int selected;
        const char* text;
        int expected;
    } cases[] = {{-1, "ita", 2}, {2, "ita", 0}, {3, "orr", 0}, {1, "", 2}, {0, " fin ", 1}};
    for (const auto& c : cases) {
        l->setCurrentRow(c.selected);
        window.Text1->setText(QString::fromUtf8(c.text));
        window.Command1_Click();
        EXPECT_EQ(l->currentRow(), c.expected) << c.selected << " " << c.text;
    }
}

TEST_F(CodeListTest, OriginPickAndLetterSearch) {
    writeList(QStringLiteral("_2020_Proveni.txt"), kOrigins);
    LoadOriginList();
    Provenienza& window = TheForm<Provenienza>();
    EXPECT_EQ(window.ListaProv->currentRow(), 3) << "the loader leaves the last line selected";
    window.ListaProv->setCurrentRow(1);
    key(window.ListaProv, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(window.ListaProv->currentItem()->text(), QStringLiteral("AL Albania"));
    window.ListaProv->setCurrentRow(2);
    plat::DialogScript::modal([](QWidget* w) { qobject_cast<Provenienza*>(w)->MenuCopia_Click(); });
    ShowOriginPicker();
    EXPECT_EQ(editor.box(box::Origin), QStringLiteral("IT Italia"));
    EXPECT_TRUE(FormLoaded<Provenienza>()) << "kept, hidden, with its selection";
    EXPECT_EQ(TheForm<Provenienza>().ListaProv->currentRow(), 2);
}

TEST_F(CodeListTest, OriginEditorOnlyChangesAndWritesTheFileAndTheDump) {
    writeList(QStringLiteral("_2020_Proveni.txt"), kOrigins);
    LoadOriginList();
    Provenienza& window = TheForm<Provenienza>();
    window.ListaProv->setCurrentRow(2);
    plat::DialogScript::modal([](QWidget* e) {
        auto* m = qobject_cast<ModProv*>(e);
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Modifica Provenienza"));
        // Origins can only be changed, so adding and deleting are switched off.
        EXPECT_FALSE(m->Command2->isEnabled());
        EXPECT_FALSE(m->Command4->isEnabled());
        EXPECT_EQ(m->Text1[0]->text(), QStringLiteral("IT Italia"));
        m->Text1[0]->setText(QStringLiteral("IT Italia (UE)"));
        m->Command3_Click();
        m->Text1[0]->setText(QStringLiteral("IT Italia"));
        m->Command3_Click(); // the same line again
    });
    window.MenuEdit_Click();
    EXPECT_EQ(file(QStringLiteral("_2020_Proveni.txt")),
              QStringLiteral("AD Andorra\r\nFI Finlandia\r\nIT Italia\r\nAL Albania\r\n"));
    // The dump is written with the list, one print statement a line with the text between
    // exclamation marks, and it must show the state after the second change.
    EXPECT_EQ(file(QStringLiteral("zzzzz.txt")),
              QStringLiteral("print #numfile, !AD Andorra!\r\n"
                             "print #numfile, !FI Finlandia!\r\n"
                             "print #numfile, !IT Italia!\r\n"
                             "print #numfile, !AL Albania!\r\n"));
    // The reload after each change must replace the lines shown, not append to them.
    EXPECT_EQ(window.ListaProv->count(), 4);
}
