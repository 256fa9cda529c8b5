/*
 * Drives the carrier list and its editor through scripted dialogs over a two-line tab-separated
 * file. A copied carrier goes through a receiver to the window that asked for it, which the
 * fixture records in two string lists. The tests also tell hiding the list, which keeps its rows
 * and selection, from discarding it, which makes the next opening read the file again. Edits are
 * checked in the file, the list and the editor together.
 */
#include "RegistriesFixture.h"

#include "platform/Vb.h"
#include "registries/AnagraficaVettori.h"
#include "registries/ModVETTORI.h"
#include "registries/RegistryWindows.h"
#include "store/RecordFields.h"
#include "store/Suppliers.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace {

using plat::DialogScript;

const QString kFile = QStringLiteral("_2020_Vettori.txt");

class CarrierWindowsTest : public RegistriesTest {
protected:
    // Each receiver writes to its own list, so a copy sent to the wrong target shows up as an
    // unexpected entry in the other one.
    void SetUp() override {
        RegistriesTest::SetUp();
        writeLines(kFile, {"Trasporti Rossi\tVia Roma 1\t35100 Padova",
                           "Autolinee Blu\tVia Mare 2\t30015 Chioggia"});
        SetCarrierReceiver(CarrierPickTarget::SanitaryDoc,
                           [this](const QStringList& c) { sanitary = c; });
        SetCarrierReceiver(CarrierPickTarget::OperatorInvoice,
                           [this](const QStringList& c) { invoice = c; });
    }
    // A list that was only hidden stays loaded, so without this the next test could start with the
    // rows of this one.
    void TearDown() override { UnloadForm<AnagraficaVettori>(); }

    // Opens the list; `act` runs while it is shown.
    void open(const std::function<void(AnagraficaVettori&)>& act) {
        // The script has to be queued before the list is opened, because the opening call is what
        // runs it. The explicit show matters too: a window never shown already counts as hidden,
        // and the isHidden checks would prove nothing.
        DialogScript::modal([act](QWidget* w) {
            w->show();
            act(*qobject_cast<AnagraficaVettori*>(w));
        });
        ShowCarrierList();
    }

    QStringList sanitary, invoice;
};

} // namespace

TEST_F(CarrierWindowsTest, CopyGoesToTheWindowThatOpenedTheList) {
    // This mode picks the receiver: set, the copy reaches the sanitary document; cleared further
    // down, the same list feeds the invoice.
    Modes().CarrierPickForSanitaryDoc = kTrue;
    open([](AnagraficaVettori& list) {
        EXPECT_EQ(list.windowTitle(), "Lista Vettori 2 voci");
        EXPECT_EQ(list.ListaVettori->item(1)->text(),
                  "Autolinee Blu - Via Mare 2 - 30015 Chioggia");
        list.ListaVettori->setCurrentRow(1);
        list.menu.MenuCopia->trigger();
        EXPECT_TRUE(list.isHidden());
    });
    EXPECT_EQ(sanitary, (QStringList{"Autolinee Blu", "Via Mare 2", "30015 Chioggia"}));
    EXPECT_TRUE(invoice.isEmpty());
    EXPECT_FALSE(FormLoaded<AnagraficaVettori>()); // discarded by the copy

    Modes().CarrierPickForSanitaryDoc = kFalse;
    open([](AnagraficaVettori& list) {
        list.ListaVettori->setCurrentRow(0);
        list.ListaVettori->itemDoubleClicked(list.ListaVettori->item(0));
    });
    EXPECT_EQ(invoice, (QStringList{"Trasporti Rossi", "Via Roma 1", "35100 Padova"}));

    // Without a receiver for the window nothing is written and nothing stops.
    SetCarrierReceiver(CarrierPickTarget::OperatorInvoice, nullptr);
    // The previous copy left three strings here; they must go, or the final check could not tell
    // an old copy from a new one.
    invoice.clear();
    open([](AnagraficaVettori& list) {
        list.ListaVettori->setCurrentRow(0);
        list.menu.MenuCopia->trigger();
    });
    EXPECT_TRUE(invoice.isEmpty());
}

TEST_F(CarrierWindowsTest, RightButtonOnlyHidesEscAndChiudiDiscard) {
    open([](AnagraficaVettori& list) {
        list.ListaVettori->setCurrentRow(1);
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        // A list widget gets its mouse events through its viewport, so the press is sent there and
        // not to the list itself.
        QApplication::sendEvent(list.ListaVettori->viewport(), &right);
        EXPECT_TRUE(list.isHidden());
    });
    // Asserted, not just expected: the next steps make sense only if the same window instance is
    // reused.
    ASSERT_TRUE(FormLoaded<AnagraficaVettori>());
    // Shown again as it was, without reading the file again.
    writeLines(kFile, {"Altro\tVia\tCitta"});
    open([](AnagraficaVettori& list) {
        EXPECT_EQ(list.ListaVettori->count(), 2);
        EXPECT_EQ(list.ListaVettori->currentRow(), 1);
        EXPECT_TRUE(list.previewKeyDown(plat::vbKeyEscape, 0));
    });
    EXPECT_FALSE(FormLoaded<AnagraficaVettori>());
    // After Esc the list is built again from the rewritten file: one row instead of two, and no
    // selection.
    open([](AnagraficaVettori& list) {
        EXPECT_EQ(list.ListaVettori->count(), 1); // read afresh
        EXPECT_EQ(list.ListaVettori->currentRow(), -1);
        list.menu.MenuChiudi->trigger();
    });
    EXPECT_FALSE(FormLoaded<AnagraficaVettori>());
}

TEST_F(CarrierWindowsTest, EditorAddsModifiesAndDeletes) {
    open([this](AnagraficaVettori& list) {
        list.ListaVettori->setCurrentRow(0);
        // Queued from inside the list's own script and run by MenuEdit_Click below, so the list is
        // still alive while the editor refers to it.
        DialogScript::modal([this, &list](QWidget* w) {
            auto& m = *qobject_cast<ModVETTORI*>(w);
            EXPECT_EQ(m.windowTitle(), "Aggiungi/Modifica Lista dei Vettori");
            EXPECT_EQ(m.Text1[0]->text(), "Trasporti Rossi");
            EXPECT_TRUE(m.Command3->isEnabled());

            // Blanks around the texts are not stored.
            m.Command4_Click();
            m.Text1[0]->setText("  Nuovi Trasporti ");
            m.Text1[1]->setText(" Via Nuova 3");
            m.Text1[2]->setText("Rovigo ");
            m.Command2_Click();
            EXPECT_TRUE(bytes(kFile).endsWith("Nuovi Trasporti\tVia Nuova 3\tRovigo\r\n"));
            EXPECT_EQ(list.ListaVettori->count(), 3);
            // The scroll bar counts carriers from 1 while list rows count from 0: carrier 3 is row
            // 2.
            EXPECT_EQ(m.hs1->maximum(), 3);
            EXPECT_EQ(m.hs1->value(), 3); // on the carrier just added
            EXPECT_EQ(m.Text1[0]->text(), "Nuovi Trasporti");
            m.hs1->setValue(1);
            EXPECT_EQ(m.Text1[0]->text(), "Trasporti Rossi");

            // A carrier without a town cannot be changed.
            m.Text1[2]->setText("  ");
            // Answers are queued before the click, since the message opens and closes within that
            // call.
            DialogScript::answer(plat::vbOK);
            m.Command3_Click();
            EXPECT_EQ(DialogScript::messages().last(), "Dati incompleti...");
            // The refused change leaves the stored town as it was, although the box holds only
            // blanks.
            EXPECT_EQ(Data().Carriers(CarrierField::PostcodeTown, 1), "35100 Padova");

            m.Text1[2]->setText("35100 Padova (PD)");
            DialogScript::answer(plat::vbYes);
            m.Command3_Click();
            EXPECT_TRUE(
                bytes(kFile).startsWith("Trasporti Rossi\tVia Roma 1\t35100 Padova (PD)\r\n"));
            // A confirmed change moves on to the next carrier: from 1 to 2, which is list row 1.
            EXPECT_EQ(m.hs1->value(), 2);
            EXPECT_EQ(list.ListaVettori->currentRow(), 1);

            // Delete: only the question naming the carrier, gone from file and
            // list, the first shown.
            const int messages = int(DialogScript::messages().size());
            // The editor now stands on carrier 2, so Autolinee Blu is deleted and the carriers on
            // either side of it remain.
            DialogScript::answer(plat::vbYes);
            m.Command5_Click();
            EXPECT_EQ(int(DialogScript::messages().size()), messages + 1);
            EXPECT_TRUE(DialogScript::messages().last().startsWith("Eliminare\r\n"));
            EXPECT_EQ(bytes(kFile), QByteArray("Trasporti Rossi\tVia Roma 1\t35100 Padova (PD)\r\n"
                                               "Nuovi Trasporti\tVia Nuova 3\tRovigo\r\n"));
            EXPECT_EQ(list.ListaVettori->count(), 2);
            EXPECT_EQ(m.hs1->value(), 1);
            EXPECT_EQ(m.Text1[0]->text(), "Trasporti Rossi");

            // Enter in the town box goes back to the company name.
            m.show();
            m.Text1[2]->setFocus();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(m.Text1[2], &enter);
            // focusWidget gives the child that last took the focus inside this window, so the
            // check does not need the window to be active.
            EXPECT_EQ(m.focusWidget(), m.Text1[0]);
        });
        list.MenuEdit_Click();
        // The editor is gone once the menu call returns, while the list stays open until it is
        // closed here.
        EXPECT_FALSE(FormLoaded<ModVETTORI>());
        list.menu.MenuChiudi->trigger();
    });
}
