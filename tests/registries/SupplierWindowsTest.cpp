#include "EditorStandIn.h"
#include "RegistriesFixture.h"

#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "registries/Fornitori.h"
#include "registries/ModFOR.h"
#include "registries/RegistryWindows.h"
#include "store/EditorBoxes.h"
#include "store/Suppliers.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace {

using plat::DialogScript;

const QString kFile = QStringLiteral("_2020_Fornitori.txt");

class SupplierWindowsTest : public RegistriesTest {
protected:
    // The order matters: the base fixture first, then the file, then the load, and only afterwards
    // the window that a test creates.
    void SetUp() override {
        RegistriesTest::SetUp();
        // This date text is appended to the supplier's lot code when a supplier is copied: MB
        // gives MB261212.
        Vals().LotDateText = QStringLiteral("261212");
        // The second supplier has its commission with a point, which the loader turns into 6,5;
        // the third has no lot code. The tests depend on both.
        writeLines(
            kFile,
            {"0001\tPesca Nord\tdi Rossi\tVia Po 1\t30015 Chioggia\t01234567890\t5\tPN\tIT01",
             "0002\tMare Blu\t\tRiva 2\t30100 Venezia\t01234567891\t6.5\tMB\t",
             "0003\tLaguna\t\tVia 3\t45100 Rovigo\t01234567892\t7\t\t"});
        LoadSuppliers();
    }
    // TheForm hands back the same window on later calls, so without unloading it the next test
    // would start with old lines and an old selection.
    void TearDown() override { UnloadForm<Fornitori>(); }

    // The press is delivered at once and straight to the widget, so it needs neither focus nor an
    // active window.
    static void key(QWidget* w, int qtKey, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
    // Sends one key press per character so that the box's own key handling runs, which setText
    // would bypass. For digits and capital letters the Qt key code equals the character code, so
    // '6' becomes Qt::Key_6.
    static void type(QLineEdit* box, const QString& text) {
        for (QChar c : text)
            key(box, c.unicode() == '.' ? Qt::Key_Period : int(c.toUpper().unicode()), QString(c));
    }
    // A list shorter than nine gives empty texts for the rest, so no box keeps its earlier
    // content.
    static void setBoxes(ModFOR& m, const QStringList& texts) {
        for (int i = 0; i < 9; ++i)
            m.Text1[size_t(i)]->setText(texts.value(i));
    }

    // A member of the fixture, so it exists before SetUp runs and outlives TearDown.
    EditorStandIn editor;
};

} // namespace

TEST_F(SupplierWindowsTest, CopyWritesNameCommissionAndLotIntoTheEditor) {
    Fornitori& list = TheForm<Fornitori>();
    // Created after the data store read the file: it shows those lines.
    EXPECT_EQ(list.windowTitle(), "Lista Fornitori 3 voci");
    ASSERT_EQ(list.ListaFornitori->count(), 3);
    EXPECT_EQ(list.ListaFornitori->item(1)->text(), "0002 - Mare Blu");

    list.show();
    list.ListaFornitori->setCurrentRow(1);
    // One command does the whole copy: it fills three editor boxes, leaves the lot code in
    // LookupResult, enables the editor's buttons and hides the list. That is why the list is shown
    // again before each further copy.
    list.menu.MenuCopia->trigger();
    EXPECT_EQ(editor.box(box::Supplier), "Mare Blu");
    EXPECT_EQ(editor.box(box::Commission), "6,5");
    EXPECT_EQ(editor.box(box::Lot), "MB261212");
    EXPECT_EQ(Current().LookupResult, "MB");
    EXPECT_TRUE(editor.Command2->isEnabled());
    EXPECT_TRUE(editor.Command5->isEnabled());
    EXPECT_TRUE(editor.window->isEnabled());
    EXPECT_TRUE(list.isHidden());
    for (int k : {0, 2, 3, 5, 21})
        EXPECT_EQ(editor.box(k), "") << k; // code, address, VAT and IBAN stay out

    // A locked lot box keeps its text; a supplier without a lot code gives
    // the date text alone.
    editor.checks.at(4)->setChecked(true);
    list.show();
    list.ListaFornitori->setCurrentRow(2);
    key(list.ListaFornitori, Qt::Key_Return);
    EXPECT_EQ(editor.box(box::Supplier), "Laguna");
    // Still the lot of the earlier copy: the name changed to Laguna, but the checked box 4
    // protects the lot.
    EXPECT_EQ(editor.box(box::Lot), "MB261212");
    editor.checks.at(4)->setChecked(false);
    list.show();
    // Emits the signal directly, which runs the double-click handler without a mouse event.
    list.ListaFornitori->itemDoubleClicked(list.ListaFornitori->item(2));
    EXPECT_EQ(editor.box(box::Lot), "261212");
}

// Covers the ways out of the list that write nothing to the editor: Enter without a selection, a
// pick made for the consignment window, and the right button.
TEST_F(SupplierWindowsTest, NoSelectionConsignmentAndRightButton) {
    Fornitori& list = TheForm<Fornitori>();
    list.show();
    list.ListaFornitori->setCurrentRow(-1);
    key(list.ListaFornitori, Qt::Key_Return);
    EXPECT_TRUE(list.isVisible()); // nothing selected: nothing happens
    EXPECT_EQ(list.ListaFornitori->currentRow(), -1);

    // With this flag set the same copy command still hides the list but leaves the editor's boxes
    // alone.
    Vals().SupplierPickForConsignment = kTrue;
    list.ListaFornitori->setCurrentRow(0);
    list.menu.MenuCopia->trigger();
    EXPECT_TRUE(list.isHidden());
    EXPECT_EQ(editor.box(box::Supplier), ""); // the consignment window reads nothing back

    list.show();
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // The event goes to the viewport because that is the child of a list widget that receives
    // mouse events.
    QApplication::sendEvent(list.ListaFornitori->viewport(), &right);
    EXPECT_TRUE(list.isHidden());
    EXPECT_EQ(list.ListaFornitori->count(), 3); // only hidden: lines and selection stay
    EXPECT_EQ(list.ListaFornitori->currentRow(), 0);
}

TEST_F(SupplierWindowsTest, EditorAddsModifiesAndDeletes) {
    Fornitori& list = TheForm<Fornitori>();
    list.ListaFornitori->setCurrentRow(1);
    // The callback is only registered here; it runs when MenuEdit_Click opens the editor further
    // down. Its steps build on each other, each one starting from the suppliers the previous one
    // left.
    DialogScript::modal([&](QWidget* w) {
        auto& m = *qobject_cast<ModFOR*>(w);
        // The scroll bar counts suppliers from 1 and the list counts rows from 0, so row 1 is
        // position 2.
        EXPECT_EQ(m.hs1->value(), 2);
        EXPECT_EQ(m.hs1->maximum(), 3);
        EXPECT_EQ(m.Text1[0]->text(), "0002");
        EXPECT_TRUE(m.Command3->isEnabled());
        EXPECT_EQ(m.Label1[6]->text(), "Percentuale Provvigione");

        // Add: the fields trimmed, the code formed, 6.5 typed as 6,5.
        m.Command4_Click();
        EXPECT_EQ(boxes(m), QStringList(9, QString()));
        setBoxes(m, {" 12", " Nuovo Pesce ", "", " Via X 1", "Town ", "01234567890", "", " LOT ",
                     " IT60 "});
        // Typed key by key, as the change from point to comma belongs to typing in this box.
        type(m.Text1[6], "6.5");
        EXPECT_EQ(m.Text1[6]->text(), "6,5");
        m.Command2_Click();
        EXPECT_TRUE(bytes(kFile).endsWith(
            "0003\tLaguna\t\tVia 3\t45100 Rovigo\t01234567892\t7\t\t\r\n"
            "0012\tNuovo Pesce\t\tVia X 1\tTown\t01234567890\t6,5\tLOT\tIT60\r\n"));
        EXPECT_EQ(list.ListaFornitori->count(), 4);
        EXPECT_EQ(list.ListaFornitori->item(3)->text(), "0012 - Nuovo Pesce");
        EXPECT_EQ(m.hs1->maximum(), 4);
        EXPECT_EQ(m.hs1->value(), 4); // on the supplier just added
        EXPECT_EQ(m.Text1[0]->text(), "0012");
        EXPECT_EQ(list.ListaFornitori->currentRow(), 3);
        // Back to supplier 2, which the next two steps work on.
        m.hs1->setValue(2);
        EXPECT_EQ(m.Text1[0]->text(), "0002");

        // Incomplete: refused, the code box shows the code as it would be stored.
        m.Text1[0]->setText("");
        // The answer must be queued before the click, because the message box opens and closes
        // inside that call.
        DialogScript::answer(plat::vbOK);
        m.Command2_Click();
        EXPECT_EQ(DialogScript::messages().last(), "Dati incompleti...");
        EXPECT_EQ(m.Text1[0]->text(), "0000");
        EXPECT_EQ(list.ListaFornitori->count(), 4);

        // Modify supplier 2: stored (lot and IBAN untrimmed), the editor steps on.
        m.Text1[0]->setText("2");
        m.Text1[1]->setText("Mare Blu Srl ");
        m.Text1[8]->setText(" IBAN2 ");
        DialogScript::answer(plat::vbYes);
        m.Command3_Click();
        EXPECT_EQ(Data().Suppliers(SupplierField::Name1, 2), "Mare Blu Srl");
        // The row is rewritten from the boxes: code 2 is stored as 0002, the name loses its
        // trailing blank, and the commission that was 6.5 in the file is now 6,5.
        EXPECT_TRUE(bytes(kFile).contains(
            "0002\tMare Blu Srl\t\tRiva 2\t30100 Venezia\t01234567891\t6,5\tMB\t IBAN2 \r\n"));
        EXPECT_EQ(m.hs1->value(), 3);
        EXPECT_EQ(m.Text1[1]->text(), "Laguna");
        EXPECT_EQ(list.ListaFornitori->currentRow(), 2);

        // Delete supplier 3: asked, announced, gone from file and list, first
        // shown.
        DialogScript::answer(plat::vbYes);
        m.Command5_Click();
        // The last message is the announcement, so the question that names the supplier is the one
        // before it.
        EXPECT_TRUE(
            DialogScript::messages().at(DialogScript::messages().size() - 2).contains("Laguna"));
        // The announcement shows 3, not the stored code 0003.
        EXPECT_EQ(DialogScript::messages().last(), "3\r\nLaguna\r\ncancellata");
        EXPECT_FALSE(bytes(kFile).contains("Laguna"));
        EXPECT_EQ(list.ListaFornitori->count(), 3);
        EXPECT_EQ(m.hs1->maximum(), 3);
        EXPECT_EQ(m.hs1->value(), 1);
        EXPECT_EQ(m.Text1[1]->text(), "Pesca Nord");

        // Stepping moves the list's selection along.
        m.hs1->setValue(3);
        // Nuovo Pesce was fourth and moved up to position 3 when Laguna was deleted.
        EXPECT_EQ(m.Text1[1]->text(), "Nuovo Pesce");
        EXPECT_EQ(list.ListaFornitori->currentRow(), 2);

        // Enter moves along the boxes: VAT to commission, commission to code.
        m.show();
        m.Text1[5]->setFocus();
        key(m.Text1[5], Qt::Key_Return);
        // focusWidget reports the focus child inside the window, so this holds even if the window
        // is not active.
        EXPECT_EQ(m.focusWidget(), m.Text1[6]);
        key(m.Text1[6], Qt::Key_Return);
        // From the commission, Enter skips the lot and IBAN boxes and returns to the code.
        EXPECT_EQ(m.focusWidget(), m.Text1[0]);
    });
    list.MenuEdit_Click();
    EXPECT_FALSE(FormLoaded<ModFOR>());
    // After the editor closes the list selects the supplier shown last.
    EXPECT_EQ(list.ListaFornitori->currentRow(), 2);
}

// Without a selected row the editor opens with empty boxes and modifying disabled, so nothing can
// be stored over a supplier that was never shown. The first step of the scroll bar loads a
// supplier and enables the command.
TEST_F(SupplierWindowsTest, EditorOpenedWithoutSelectionWaitsForAStep) {
    Fornitori& list = TheForm<Fornitori>();
    list.ListaFornitori->setCurrentRow(-1);
    DialogScript::modal([&](QWidget* w) {
        auto& m = *qobject_cast<ModFOR*>(w);
        EXPECT_FALSE(m.Command3->isEnabled());
        EXPECT_EQ(boxes(m), QStringList(9, QString()));
        EXPECT_EQ(list.ListaFornitori->currentRow(), -1);
        m.hs1->setValue(2);
        EXPECT_TRUE(m.Command3->isEnabled());
        EXPECT_EQ(m.Text1[1]->text(), "Mare Blu");
    });
    list.MenuEdit_Click();
}

TEST_F(SupplierWindowsTest, ModifyFailureIsReportedAndTheFileKept) {
    Fornitori& list = TheForm<Fornitori>();
    list.ListaFornitori->setCurrentRow(0);
    const QByteArray before = bytes(kFile);
    // The path changes only after the suppliers were loaded, so reading has succeeded and just the
    // write fails, in a folder that does not exist.
    Paths().SuppliersFilePath = app.file("no-such-folder/_2020_Fornitori.txt");
    DialogScript::modal([&](QWidget* w) {
        auto& m = *qobject_cast<ModFOR*>(w);
        m.Text1[1]->setText("Changed");
        DialogScript::answer(plat::vbYes);
        m.Command3_Click();
    });
    list.MenuEdit_Click();
    EXPECT_TRUE(DialogScript::messages().last().startsWith("ERRORE"));
    EXPECT_EQ(bytes(kFile), before);
}

TEST_F(SupplierWindowsTest, CommissionCaptionFollowsTheConsignmentSetting) {
    // Set before the editor opens. Without this setting the caption is the plain one checked in
    // the add, modify and delete test.
    Settings().ExpensesPercentInConsignment = kTrue;
    TheForm<Fornitori>().ListaFornitori->setCurrentRow(0);
    DialogScript::modal([](QWidget* w) {
        EXPECT_EQ(qobject_cast<ModFOR*>(w)->Label1[6]->text(), "Provvigione (% imponibile)");
    });
    TheForm<Fornitori>().MenuEdit_Click();
}

// Deleting one supplier writes every other row as the file held it: a
// commission read as "6,5" goes back as "6.5", blanks around fields and a
// short record stay, whatever the loader made of them.
TEST_F(SupplierWindowsTest, DeletingASupplierKeepsEveryOtherRowByteForByte) {
    // Each row holds something that rebuilding it from the loaded table could alter: a decimal
    // point, blanks around fields, a record that stops at the seventh field, and one with an empty
    // code.
    const QStringList kept = {"0002\tMare Blu\t\tRiva 2\t30100 Venezia\t01234567891\t6.5\tMB\t",
                              "0003\t Laguna \t\tVia 3 \t45100 Rovigo\t01234567892\t7.25\t\t",
                              "0004\tCorto\t\t\t\t\t4,5", "\tSenza codice\t\t\t\t\t0.5\tSC\tIT02"};
    writeLines(
        kFile,
        QStringList{"0001\tPesca Nord\tdi Rossi\tVia Po 1\t30015 Chioggia\t01234567890\t5\tPN"
                    "\tIT01"} +
            kept);
    LoadSuppliers();
    Fornitori& list = TheForm<Fornitori>();
    list.ListaFornitori->setCurrentRow(0);
    DialogScript::modal([&](QWidget* w) {
        auto& m = *qobject_cast<ModFOR*>(w);
        // A failed ASSERT leaves only this callback, which is enough to keep the wrong supplier
        // from being deleted.
        ASSERT_EQ(m.Text1[0]->text(), "0001");
        DialogScript::answer(plat::vbYes);
        m.Command5_Click();
    });
    list.MenuEdit_Click();
    EXPECT_EQ(DialogScript::messages().last(), "1\r\nPesca Nord\r\ncancellata");
    // The whole file is compared, including the line end after the last row, so a lost or extra
    // line would show as well.
    EXPECT_EQ(bytes(kFile), (kept.join("\r\n") + "\r\n").toLatin1());
    // What the program works with is still the system's form.
    EXPECT_EQ(Data().Suppliers(SupplierField::Commission, 1), "6,5");
}
