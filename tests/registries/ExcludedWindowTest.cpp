#include "EditorStandIn.h"
#include "RegistriesFixture.h"

#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "registries/Esclusi.h"
#include "registries/ExcludedCodes.h"
#include "registries/RegistryWindows.h"
#include "store/EditorBoxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using plat::DialogScript;

const QString kFile = QStringLiteral("_Esclusi.txt");

class ExcludedWindowTest : public RegistriesTest {
protected:
    // File, loaded list and editor box are prepared before any test opens the window, because the
    // window picks up both the entries and the code 777 when it is shown.
    void SetUp() override {
        RegistriesTest::SetUp();
        writeLines(kFile, {"00456", "_r_00123"});
        LoadExcludedList();
        editor.boxes[box::CustomerCode]->setText("777");
    }
    // Destroys the window even when a test leaves it open, so the next test does not inherit its
    // list or its width.
    void TearDown() override { UnloadForm<Esclusi>(); }

    EditorStandIn editor;
};

} // namespace

TEST_F(ExcludedWindowTest, TypedCodesMarksAndStores) {
    ShowExcludedCustomers();
    Esclusi& w = TheForm<Esclusi>();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(editor.Command47->isHidden());
    EXPECT_EQ(w.Text1->text(), "777");
    EXPECT_EQ(lines(w.List1), (QStringList{"00456", "_r_00123"}));

    // Three typed codes, three outcomes: " 45 " is trimmed and padded to 00045, "abc" is refused,
    // and 1234567, longer than five digits, goes in unpadded.
    w.Text1->setText(" 45 ");
    w.Command4_Click();
    w.Text1->setText("abc");
    w.Command4_Click();
    w.Text1->setText("1234567");
    w.Command4_Click();
    EXPECT_EQ(lines(w.List1), (QStringList{"00045", "00456", "1234567", "_r_00123"}));
    EXPECT_EQ(bytes(kFile), crlf({"00456", "_r_00123"})); // not stored yet

    // The editor's "-" button adds its code as typed.
    AddExcludedCodeFromEditor("99");
    EXPECT_TRUE(lines(w.List1).contains("99"));

    // "Cancella" without a selection asks for one and selects the first line.
    w.List1->setCurrentRow(-1);
    // This OK answers the request to select a code. Nothing is removed yet, so deleting takes a
    // second click, which brings the real question.
    DialogScript::answer(plat::vbOK);
    w.Command6_Click();
    EXPECT_EQ(DialogScript::messages().last(), "selezionare il codice da cancellare...");
    EXPECT_EQ(w.List1->currentRow(), 0);
    DialogScript::answer(plat::vbNo);
    w.Command6_Click(); // asked, and No keeps the line
    EXPECT_EQ(DialogScript::messages().last(), "Eliminare\r\n00045\r\ndalla lista?");
    EXPECT_EQ(w.List1->currentItem()->text(), "00045");
    DialogScript::answer(plat::vbYes);
    w.Command6_Click(); // removes 00045; the next line is selected
    EXPECT_EQ(w.List1->currentItem()->text(), "00456");

    // "Marca" stores at once.
    w.MenuMarca_Click();
    EXPECT_TRUE(lines(w.List1).contains("_r_00456"));
    // The whole list is written in its sorted order. 1234567 and 99 reach the file only now, and
    // 00456 moves to the end because "_" sorts after the digits.
    EXPECT_EQ(bytes(kFile), crlf({"1234567", "99", "_r_00123", "_r_00456"}));
    EXPECT_EQ(CheckExcludedCode("00456"), 0);
    EXPECT_EQ(CheckExcludedCode("99"), 999);
    // The row is looked up by its text, since sorting moves entries whenever one is marked.
    w.List1->setCurrentRow(lines(w.List1).indexOf("_r_00123"));
    // Emitting the signal stands in for a double click on the line. It takes the prefix off 00123
    // and stores the list, so the code is refused again.
    w.List1->itemDoubleClicked(w.List1->currentItem());
    EXPECT_EQ(CheckExcludedCode("00123"), 999);

    // An emptied list is stored as an empty file.
    w.List1->clear();
    w.Command2_Click();
    EXPECT_EQ(bytes(kFile), QByteArray());
    EXPECT_EQ(CheckExcludedCode("00123"), 0);

    // Closing hides the editor's "-" button and destroys the window.
    w.close();
    EXPECT_TRUE(editor.Command47->isHidden());
    // The test runs no event loop, so the deferred deletion has to be delivered by hand before the
    // form counts as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormLoaded<Esclusi>());
}

TEST_F(ExcludedWindowTest, PastesReplaceTheListAndStoreIt) {
    ShowExcludedCustomers();
    Esclusi& w = TheForm<Esclusi>();
    // The resting width, compared later to tell whether a paste has folded the window back.
    const int narrow = w.width();

    QApplication::clipboard()->setText(QStringLiteral("123\r\n45678\r\n123456\r\n"));
    w.MenuIncolla_Click();
    EXPECT_EQ(lines(w.List1), (QStringList{"00123", "45678"})); // a long number is dropped
    EXPECT_EQ(bytes(kFile), crlf({"00123", "45678"}));
    EXPECT_EQ(DialogScript::messages(), (QStringList{"dai una occhiata e premi ok...", "fatto.."}));
    EXPECT_EQ(w.width(), narrow);

    QApplication::clipboard()->setText(QStringLiteral("12 Ittica Rossi\n45678 Pesce Blu\n"));
    w.MenuIncolla2_Click();
    // The second paste replaces the first: 00123 is gone, and 12 became 00012.
    EXPECT_EQ(lines(w.List1), (QStringList{"00012", "45678"}));
    EXPECT_EQ(w.Text2->toPlainText(), "12 Ittica Rossi\n45678 Pesce Blu\n");

    // No text on the clipboard: a warning, the window stays wide.
    QApplication::clipboard()->clear();
    DialogScript::answer(plat::vbOK);
    w.MenuIncolla_Click();
    EXPECT_EQ(DialogScript::messages().last(), "Nessun testo da incollare...");
    EXPECT_GT(w.width(), narrow);
    // The file still holds the second paste, so an empty clipboard does not empty the stored list.
    EXPECT_EQ(bytes(kFile), crlf({"00012", "45678"}));
}

// A paste whose list cannot be stored names the file and never ends with
// "fatto..": the file stays as it was.
TEST_F(ExcludedWindowTest, APasteThatCannotBeStoredIsNotCalledDone) {
    ShowExcludedCustomers();
    Esclusi& w = TheForm<Esclusi>();
    const QByteArray before = bytes(kFile);
    QApplication::clipboard()->setText(QStringLiteral("123\r\n45678\r\n"));
    DialogScript::clear();
    DialogScript::answer(plat::vbOK); // "dai una occhiata e premi ok..."
    DialogScript::answer(plat::vbOK); // the file not written
    {
        // The write fault lasts only for this block, so the file is read back normally afterwards.
        plat::WriteFault full(plat::WriteStage::Write, kFile);
        w.MenuIncolla_Click();
    }
    const QStringList m = DialogScript::messages();
    // Exactly two boxes: the request to look over the list and the error. A closing "fatto.."
    // would be a third.
    ASSERT_EQ(m.size(), 2) << m.join('|').toStdString();
    EXPECT_TRUE(m[1].startsWith("ERRORE: il file non è stato scritto:")) << m[1].toStdString();
    EXPECT_TRUE(m[1].contains(kFile));
    EXPECT_EQ(bytes(kFile), before);
}

TEST_F(ExcludedWindowTest, DoubleClickInTheCodeBoxGivesTheDate) {
    ShowExcludedCustomers();
    Esclusi& w = TheForm<Esclusi>();
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    w.Text1_DblClick();
    EXPECT_EQ(w.Text1->text(), today);
    Settings().AutoLots = kTrue;
    Current().LookupResult = "MB";
    // A real mouse event, unlike the direct call above, also proves that the box is connected to
    // the handler. With AutoLots on, the lookup result "MB" goes in front of the date.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Text1, &dbl);
    EXPECT_EQ(w.Text1->text(), "MB" + today);

    w.MenuManuale_Click();
    EXPECT_TRUE(
        DialogScript::messages().last().startsWith("Inserimento Manuale:\r\n\r\nil codice"));
    w.MenuAutomatico_Click();
    EXPECT_TRUE(
        DialogScript::messages().last().endsWith("Il programma salva la lista automaticamente"));
}
