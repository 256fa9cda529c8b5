#include "EditorStandIn.h"
#include "RegistriesFixture.h"

#include "platform/Vb.h"
#include "registries/Clienti.h"
#include "registries/ExcludedCodes.h"
#include "registries/ModCLI.h"
#include "registries/RegistryRules.h"
#include "registries/RegistryWindows.h"
#include "store/Customers.h"
#include "store/EditorBoxes.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace {

using plat::DialogScript;

const QString kFile = QStringLiteral("_2020_Client32.txt");

class CustomerWindowsTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        writeCustomers();
    }
    void TearDown() override { UnloadForm<Clienti>(); }

    // Three customers, the second one excluded, read into the table and the
    // list.
    void writeCustomers() {
        writeLines(
            kFile,
            {"00300\tGamma Pesca\tzeta\tVia C 3\t30015 Chioggia\t01234567893\t-\t-\tIT03\t\t\tG3",
             "00100\tAlfa Ittica\t\tVia A 1\t30100 Venezia\t01234567891\tESCLUSO\t-\t\t\t\t",
             "00200\tBeta Mare\tbeta\tVia B 2\t45100 Rovigo\t01234567892\t-\tRISTORANTE\t\t"
             "Via Cons 9\tAdria\tB2"});
        LoadCustomers();
    }

    EditorStandIn editor;
};

} // namespace

TEST_F(CustomerWindowsTest, CopyWritesNameCodeAndCustomCode) {
    Clienti& list = TheForm<Clienti>();
    EXPECT_EQ(list.windowTitle(), "Lista dei Clienti: ");
    ASSERT_EQ(list.ListaClienti->count(), 3);
    EXPECT_EQ(list.ListaClienti->item(0)->text(),
              " 00300 - G3 - Gamma Pesca               - zeta - -");
    list.show();
    list.ListaClienti->setCurrentRow(2);
    EXPECT_EQ(list.windowTitle(), "Clienti  3");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list.ListaClienti, &enter);
    EXPECT_EQ(editor.box(box::CustomerName), "Beta Mare");
    EXPECT_EQ(editor.box(box::CustomerCode), "00200");
    EXPECT_EQ(editor.Text2->text(), "B2");
    EXPECT_TRUE(editor.Command5->isEnabled());
    EXPECT_TRUE(list.isHidden());

    // The custom-code box hidden: name and code only.
    editor.Text2->hide();
    editor.Text2->clear();
    list.show();
    list.ListaClienti->setCurrentRow(0);
    list.menu.MenuCopia->trigger();
    EXPECT_EQ(editor.box(box::CustomerName), "Gamma Pesca");
    EXPECT_EQ(editor.Text2->text(), "");

    // Browsing for the note window: nothing copied, the window stays.
    Modes().CustomerPickForNote = kTrue;
    list.show();
    list.ListaClienti->setCurrentRow(1);
    list.ListaClienti->itemDoubleClicked(list.ListaClienti->item(1));
    EXPECT_EQ(editor.box(box::CustomerName), "Gamma Pesca");
    EXPECT_TRUE(list.isVisible());

    // Esc anywhere hides without copying.
    EXPECT_TRUE(list.previewKeyDown(plat::vbKeyEscape, 0));
    EXPECT_TRUE(list.isHidden());
}

TEST_F(CustomerWindowsTest, SearchAndRecordPanel) {
    Clienti& list = TheForm<Clienti>();
    list.show();
    list.Text1->setText(" beta ");
    list.Command1_Click(); // no selection: from the first line
    EXPECT_EQ(list.ListaClienti->currentRow(), 2);
    EXPECT_TRUE(list.Picture2->isVisible());
    EXPECT_EQ(list.Label1->text(), CustomerRecordText(3));
    EXPECT_TRUE(list.Label1->text().startsWith("00200\r\nBeta Mare\r\nbeta\r\n"));

    // Selecting another line hides the panel; a text only above the
    // selection selects the first line with no panel.
    list.ListaClienti->setCurrentRow(1);
    EXPECT_FALSE(list.Picture2->isVisible());
    list.Text1->setText("gamma");
    list.Command1_Click();
    EXPECT_EQ(list.ListaClienti->currentRow(), 0);
    EXPECT_FALSE(list.Picture2->isVisible());

    // Enter in the search box searches; an empty text steps one line down.
    list.Text1->clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list.Text1, &enter);
    EXPECT_EQ(list.ListaClienti->currentRow(), 1);
    EXPECT_TRUE(list.Picture2->isVisible());

    // "Mostra" without a selection shows the first customer.
    list.ListaClienti->setCurrentRow(-1);
    list.Command2_Click();
    EXPECT_EQ(list.ListaClienti->currentRow(), 0);
    EXPECT_EQ(list.Label1->text(), CustomerRecordText(1));
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.Label1, &click);
    EXPECT_FALSE(list.Picture2->isVisible());
}

TEST_F(CustomerWindowsTest, SortRefillsTheListAndRewritesTheFileAsTyped) {
    Clienti& list = TheForm<Clienti>();
    list.MenuOrdina2->trigger(); // nickname
    EXPECT_EQ(lines(list.ListaClienti),
              (QStringList{" zz         - Alfa Ittica               - 00100 - ESCLUSO",
                           " beta       - Beta Mare                 - 00200 - -",
                           " zeta       - Gamma Pesca               - 00300 - -"}));
    // The empty nickname sorts first in the table and stays empty in the file.
    EXPECT_EQ(Data().Customers(CustomerField::Nickname, 1), "");
    EXPECT_TRUE(bytes(kFile).startsWith("00100\tAlfa Ittica\t\tVia A 1\t"));
    EXPECT_FALSE(bytes(kFile).contains("zz"));
    EXPECT_TRUE(list.isEnabled());

    list.MenuOrdina1->trigger(); // code
    EXPECT_EQ(lines(list.ListaClienti).value(0),
              " 00100 -  - Alfa Ittica               -  - ESCLUSO");
    EXPECT_EQ(bytes(kFile),
              crlf({"00100\tAlfa Ittica\t\tVia A 1\t30100 Venezia\t01234567891\tESCLUSO\t-\t\t\t\t",
                    "00200\tBeta Mare\tbeta\tVia B 2\t45100 Rovigo\t01234567892\t-\tRISTORANTE\t\t"
                    "Via Cons 9\tAdria\tB2",
                    "00300\tGamma Pesca\tzeta\tVia C 3\t30015 "
                    "Chioggia\t01234567893\t-\t-\tIT03\t\t\tG3"}));
}

// A record without a code is still a record: a sort keeps it in the file.
TEST_F(CustomerWindowsTest, SortKeepsEveryRecord) {
    writeLines(kFile, {"00200\tBeta\tb\tS\tT\t01234567892\t-\t-\t\t\t\t",
                       "\tSenza Codice\ts\tS\tT\t01234567899\t-\t-\t\t\t\t", "",
                       "00100\tAlfa\ta\tS\tT\t01234567891\t-\t-\t\t\t\t"});
    LoadCustomers();
    ASSERT_TRUE(SortCustomersAndSave(2));
    // The record without a code reads with a blank one, which no save drops.
    EXPECT_EQ(bytes(kFile), crlf({"00100\tAlfa\ta\tS\tT\t01234567891\t-\t-\t\t\t\t",
                                  "00200\tBeta\tb\tS\tT\t01234567892\t-\t-\t\t\t\t",
                                  " \tSenza Codice\ts\tS\tT\t01234567899\t-\t-\t\t\t\t"}));
}

TEST(RegistryEntryName, ListLinePartsWithoutPaddingOrEmptyParts) {
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {" 00112 -  - Cliente Prova S.r.l.      - PROVA - -",
         "00112 - Cliente Prova S.r.l. - PROVA"},
        {" 00100 - A7 - Alfa Ittica               -  - ESCLUSO",
         "00100 - A7 - Alfa Ittica - ESCLUSO"},
        {"Trasporti Rossi - Via Roma 1 - 30100 Venezia",
         "Trasporti Rossi - Via Roma 1 - 30100 Venezia"},
        {"Pesca Nord-Est - ", "Pesca Nord-Est"},
        {"A37.2 - ", "A37.2"},
        {"  -  - ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryNameOfListLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.name))
            << c.line;
}

TEST_F(CustomerWindowsTest, EditorModifiesAddsAndDeletes) {
    Clienti& list = TheForm<Clienti>();
    list.ListaClienti->setCurrentRow(1);
    DialogScript::modal([&](QWidget* w) {
        auto& m = *qobject_cast<ModCLI*>(w);
        EXPECT_EQ(Modes().SelectedCustomerIndex, 1);
        EXPECT_EQ(m.hs1->value(), 2);
        EXPECT_EQ(boxes(m).mid(0, 8),
                  (QStringList{"00100", "Alfa Ittica", "", "Via A 1", "30100 Venezia",
                               "01234567891", "ESCLUSO", "-"}));
        EXPECT_TRUE(m.Text1[8]->isHidden());  // IBAN: never shown
        EXPECT_TRUE(m.Text1[11]->isHidden()); // custom code: not this agent
        EXPECT_TRUE(m.Command3->isEnabled());

        // Flags by double click.
        m.Text1_DblClick(6);
        EXPECT_EQ(m.Text1[6]->text(), "-");
        m.Text1_DblClick(6);
        EXPECT_EQ(m.Text1[6]->text(), "ESCLUSO");
        m.Text1_DblClick(7);
        EXPECT_EQ(m.Text1[7]->text(), "RISTORANTE");

        // A VAT box of ten characters is refused.
        m.Text1[5]->setText(" 0123456789 ");
        DialogScript::answer(plat::vbOK);
        m.Command3_Click();
        EXPECT_EQ(DialogScript::messages().last(), "Dati incompleti...");
        EXPECT_EQ(m.Text1[5]->text(), "0123456789");

        // Modify: every box trimmed into the row, the hidden ones kept; the
        // editor shows the next customer.
        m.Text1[5]->setText("01234567891");
        m.Text1[2]->setText(" alfa ");
        DialogScript::answer(plat::vbYes);
        m.Command3_Click();
        EXPECT_TRUE(bytes(kFile).contains("00100\tAlfa Ittica\talfa\tVia A 1\t30100 "
                                          "Venezia\t01234567891\tESCLUSO\tRISTORANTE\t\t\t\t\r\n"));
        EXPECT_EQ(m.hs1->value(), 3);
        EXPECT_EQ(m.Text1[1]->text(), "Beta Mare");
        EXPECT_EQ(m.Text1[11]->text(), "B2"); // filled though hidden
        EXPECT_EQ(list.ListaClienti->currentRow(), 2);

        // Modify on the last customer stays on it.
        m.Command3_Click();
        EXPECT_EQ(m.hs1->value(), 3);
        EXPECT_TRUE(bytes(kFile).contains("\tVia Cons 9\tAdria\tB2\r\n"));

        // Add while customer 3 is shown: appended as the last line (the
        // hidden boxes travel with it), the editor shows the new customer.
        m.Text1[0]->setText("00400");
        m.Text1[1]->setText("Delta");
        m.Command2_Click();
        EXPECT_TRUE(bytes(kFile).endsWith(
            "00400\tDelta\tbeta\tVia B 2\t45100 Rovigo\t01234567892\t-\tRISTORANTE\t\tVia Cons 9\t"
            "Adria\tB2\r\n"));
        EXPECT_EQ(list.ListaClienti->count(), 4);
        EXPECT_EQ(m.hs1->value(), 4);
        EXPECT_EQ(m.Text1[0]->text(), "00400");
        EXPECT_EQ(m.Text1[1]->text(), "Delta");

        // Delete the last customer: the new last one is shown.
        DialogScript::answer(plat::vbYes);
        m.Command5_Click();
        // The question names the customer as read, without the list's
        // padding, empty parts and unset flags.
        EXPECT_EQ(DialogScript::messages().last(),
                  "Eliminare\r\n00400 - B2 - Delta - beta\r\ndalla lista?");
        EXPECT_FALSE(bytes(kFile).contains("Delta"));
        EXPECT_EQ(list.ListaClienti->count(), 3);
        EXPECT_EQ(m.hs1->maximum(), 3);
        EXPECT_EQ(m.hs1->value(), 3);
        EXPECT_EQ(m.Text1[0]->text(), "00200");

        // Mouse over the VAT box shows the hint.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(m.Text1[5], &enter);
        EXPECT_EQ(m.Label4->text(), "Inserire partita iva ed eventualmente codice fiscale");
        QApplication::sendEvent(m.Text1[4], &enter);
        EXPECT_EQ(m.Label4->text(), "");

        m.Command4_Click();
        EXPECT_EQ(boxes(m), QStringList(12, QString()));
    });
    list.MenuEdit_Click();
    EXPECT_FALSE(FormLoaded<ModCLI>());
}

TEST_F(CustomerWindowsTest, EditorForACustomCodeAgentAndWithoutACustomer) {
    CustomCodeAgents() = {"A7"};
    Firm().AgentCode = "a7";
    DialogScript::modal([](QWidget* w) {
        auto& m = *qobject_cast<ModCLI*>(w);
        EXPECT_FALSE(m.Text1[11]->isHidden());
        EXPECT_TRUE(m.MenuAiuto->isVisible());
        EXPECT_FALSE(m.Command3->isEnabled()); // no customer given
        EXPECT_EQ(boxes(m), QStringList(12, QString()));
        m.MenuAiuto_Click();
        EXPECT_EQ(
            plat::DialogScript::messages().last(),
            "Codice Personalizzato\r\nil codice personalizzato si utilizza al posto del codice "
            "cliente per richiamare un cliente.\r\nInserire il Codic Personalizzato nel "
            "secondo campo e premere il bottone Modifica.\r\n\r\n");
    });
    ShowCustomerEditor(-1);
}

// The editor's boxes stand one under the other in the record's order, each
// with its caption on its left, with and without the custom-code box (a
// box left out of the layout stays where Qt puts it, over the others).
TEST_F(CustomerWindowsTest, EditorBoxesStandInTheRecordsOrder) {
    using namespace CustomerField;
    const struct {
        const char* agent;
        bool customCode;
    } cases[] = {{"", false}, {"A7", true}};
    for (const auto& c : cases) {
        CustomCodeAgents() = {"A7"};
        Firm().AgentCode = c.agent;
        DialogScript::modal([&](QWidget* w) {
            auto& m = *qobject_cast<ModCLI*>(w);
            QList<int> order = {Code};
            if (c.customCode) order << CustomCode;
            order << Name << Nickname << Street << PostcodeTown << VatNumber << Excluded
                  << Restaurant << DeliveryStreet << DeliveryPostcodeTown;
            int below = 0;
            for (int field : order) {
                const QLineEdit* box = m.Text1[size_t(RecordBoxOf(field))];
                const QLabel* caption = m.Label1[size_t(RecordBoxOf(field))];
                EXPECT_FALSE(box->isHidden()) << c.agent << " field " << field;
                EXPECT_GE(box->y(), below) << c.agent << " field " << field;
                EXPECT_LE(caption->geometry().right(), box->x()) << c.agent << " field " << field;
                EXPECT_EQ(caption->y(), box->y()) << c.agent << " field " << field;
                below = box->geometry().bottom() + 1;
            }
        });
        ShowCustomerEditor(-1);
    }
}

// A customer added or changed through the editor is stored with its flags as
// "ESCLUSO"/"RISTORANTE" or "-", whatever the boxes held (empty after
// "Pulisci Campi"), and the list shows it like every other customer.
TEST_F(CustomerWindowsTest, EditorStoresBothFlagsOfEveryCustomerItWrites) {
    const struct Case {
        const char* what;
        bool clear;         // "Pulisci Campi" before typing
        int excludedClicks; // double clicks on the excluded box
        int restaurantClicks;
        const char* typedExcluded; // typed into the excluded box (nullptr: not typed)
        bool modify;               // "Modifica" instead of "Aggiugi Nuovo"
        const char* excluded;
        const char* restaurant;
    } cases[] = {
        {"cleared, flags untouched", true, 0, 0, nullptr, false, "-", "-"},
        {"cleared, excluded once (a dash)", true, 1, 0, nullptr, false, "-", "-"},
        {"cleared, excluded twice", true, 2, 0, nullptr, false, "ESCLUSO", "-"},
        {"cleared, restaurant twice", true, 0, 2, nullptr, false, "-", "RISTORANTE"},
        {"cleared, both twice", true, 2, 2, nullptr, false, "ESCLUSO", "RISTORANTE"},
        {"cleared, excluded typed", true, 0, 0, " escluso", false, "ESCLUSO", "-"},
        {"cleared, a stray letter typed", true, 0, 0, "x", false, "-", "-"},
        {"over a shown excluded customer", false, 0, 0, nullptr, false, "ESCLUSO", "-"},
        {"over a shown customer, excluded off", false, 1, 0, nullptr, false, "-", "-"},
        {"a customer changed after clearing", true, 0, 2, nullptr, true, "-", "RISTORANTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeCustomers();
        Clienti& list = TheForm<Clienti>();
        list.ListaClienti->setCurrentRow(1); // Alfa Ittica, ESCLUSO
        DialogScript::modal([&](QWidget* w) {
            auto& m = *qobject_cast<ModCLI*>(w);
            if (c.clear) m.Command4->click();
            const QStringList typed = {"00500",       "Nuovo Cliente",  "PROVA",
                                       "Via Nuova 5", "30015 Chioggia", "01234567895"};
            for (int i = 0; i < typed.size(); ++i)
                m.Text1[size_t(i)]->setText(typed[i]);
            if (c.typedExcluded) m.Text1[6]->setText(c.typedExcluded);
            auto doubleClick = [](QLineEdit* box, int times) {
                for (int k = 0; k < times; ++k) {
                    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(4, 4), QPointF(4, 4),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(box, &dbl);
                }
            };
            doubleClick(m.Text1[6], c.excludedClicks);
            doubleClick(m.Text1[7], c.restaurantClicks);
            if (c.modify) DialogScript::answer(plat::vbYes); // the question before a change
            (c.modify ? m.Command3 : m.Command2)->click();
        });
        list.MenuEdit_Click();

        const TextTable& t = Data().Customers;
        const int row = c.modify ? 2 : t.rowCount();
        ASSERT_EQ(t(CustomerField::Code, row), "00500");
        EXPECT_EQ(t(CustomerField::Excluded, row), c.excluded);
        EXPECT_EQ(t(CustomerField::Restaurant, row), c.restaurant);
        // The file keeps its twelve fields a line.
        const QString line = "00500\tNuovo Cliente\tPROVA\tVia Nuova 5\t30015 Chioggia\t"
                             "01234567895\t" +
                             QString(c.excluded) + "\t" + c.restaurant + "\t";
        EXPECT_TRUE(bytes(kFile).contains(plat::EncodeCp1252(line))) << bytes(kFile).constData();
        EXPECT_EQ(list.ListaClienti->item(row - 1)->text(),
                  " 00500 -  - Nuovo Cliente             - PROVA - " + QString(c.excluded));
        EXPECT_EQ(IsCustomerExcluded(t, {}, "00500"), QString(c.excluded) == "ESCLUSO");
        UnloadForm<Clienti>();
    }
}
