// The agent types on while the editor works: the keys typed while a line is
// stored, a message opens or a window closes go where they would have gone
// had the agent waited, in order; every line is stored as typed, and no
// message takes a key typed before it was on the screen. Typed through the
// window system at 10 and 50 ms a key.

#include "EditorTestSupport.h"
#include "WindowSystemTypist.h"

#include "core/Settings.h"
#include "editor/EditorCommands.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTimer>

namespace {

using namespace box;

class EditaTypingOnTest : public EditorTypingTest {
protected:
    // The day of one sale; the editor opened on it, its last row shown.
    Edita& openDayOfOneSale() { return openDayWithKeyboard(1); }

    // The automatic save at every add: the agent types on while it runs.
    static void saveAtEachAdd() {
        Settings().AutoSave = kTrue;
        Settings().AutoSaveEvery = 1;
        Vals().AddsSinceSave = 0;
    }

    static QString cell(int field, int row) { return Data().DayBookTable(field, row); }

    // The day of one sale, the day saved at every add, and the keyboard in
    // the first box of a new line whose other boxes keep their values.
    Edita& openReadyToTypeLines() {
        Edita& e = openDayOfOneSale();
        skipAllButTheLineBoxes(e);
        saveAtEachAdd();
        e.SetBoxes(ValidSale());
        e.FocusFirstEntryBox();
        return e;
    }
};

} // namespace

// A line added to a customer whose documents are on paper is told with the
// notice "La vendita è registrata su documenti già stampati…" while the agent
// types the next line on (the add saving the day meanwhile, as the automatic
// save does): the notice is shown in the editor and takes no key; the keys
// typed on go to the next line's boxes, in order, Enter included.
TEST_F(EditaTypingOnTest, KeysTypedBeforeANoticeShowsGoToTheNextLine) {
    for (const int ms : {10, 50}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        ASSERT_TRUE(WriteDaySales(1, [](EntryBoxes& b, int) {
            b[TransportDocNumber] = QStringLiteral("111");
            b[AccountNumber] = QStringLiteral("-");
        }));
        Edita& e = open();
        waitForKeyboard(e);
        ASSERT_TRUE(ClearDocumentsForPaper(
            {{IssuedKind::TransportDoc, 111, "C0012", QByteArray(20, 'x')}}));
        Numbers().LastTransportDocNumber = 111;
        saveAtEachAdd();
        e.Check12->setChecked(true);
        EntryBoxes line = ValidSale();
        line[Weight] = QStringLiteral("3");
        line[Lot] = QStringLiteral("ROS9");
        e.SetBoxes(line);
        focusBox(e, Packages);

        const Typing typed =
            TypeThroughWindowSystem(&e, Keys("\r") + Keys("Itt\r") + Keys("Tra\r"), ms);
        EXPECT_TRUE(typed.finished);
        EXPECT_TRUE(typed.answered.isEmpty()) << typed.answered.join(" | ").toStdString();
        EXPECT_TRUE(e.Avviso->isVisible());
        EXPECT_TRUE(e.Avviso->text().contains(QStringLiteral("già stampati")));
        // The line ended is stored as typed.
        ASSERT_EQ(Data().DayBookTable.rowCount(), 2);
        EXPECT_EQ(cell(DayField::CustomerCode, 2), QStringLiteral("C0012"));
        EXPECT_EQ(cell(DayField::Weight, 2), QStringLiteral("3"));
        // The next line has what was typed for it, in its boxes.
        EXPECT_EQ(e.Text1[Supplier]->text(), QStringLiteral("Ittica Bianchi"));
        EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Trattoria Sole"));
        EXPECT_EQ(e.Text1[CustomerCode]->text(), QStringLiteral("C0020"));
        EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
        UnloadForm<Edita>();
    }
}

// Three lines typed on, each ended by F5 while the add before still runs
// (saving the day), then F7 and Enter: every line is a row of its own, with
// its own supplier, customer, species, weight, price and packages, and the
// save question is answered by the Enter typed after F7.
TEST_F(EditaTypingOnTest, LinesEndedByF5AreStoredAsTyped) {
    const struct {
        const char* keys;
        const char* supplier;
        const char* code;
        const char* species;
        const char* weight;
        const char* price;
        const char* packages;
    } lines[] = {
        {"Pes\rTra\r\rOra\r12\r3,5\r2", "Pescheria Rossi", "C0020", "Orata", "12", "3,50", "2"},
        {"Itt\rRistorante L\r\rOst\r7\r11\r1", "Ittica Bianchi", "C0031", "Ostrica", "7", "11,00",
         "1"},
        {"Pes\rRistorante M\r\rOra\r4,5\r9\r3", "Pescheria Rossi", "C0012", "Orata", "4,5", "9,00",
         "3"},
    };
    for (const int ms : {10, 50}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        Edita& e = openReadyToTypeLines();
        std::vector<TypedStep> steps;
        for (const auto& l : lines)
            steps = steps + Keys(l.keys) + Key(Qt::Key_F5);
        steps = steps + Key(Qt::Key_F7) + Keys("\r");
        const Typing typed = TypeThroughWindowSystem(&e, steps, ms);
        EXPECT_TRUE(typed.finished);
        const TextTable& t = Data().DayBookTable;
        ASSERT_EQ(t.rowCount(), 4);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(lines[i].keys);
            const int row = i + 2;
            EXPECT_EQ(cell(DayField::Supplier, row).toStdString(), lines[i].supplier);
            EXPECT_EQ(cell(DayField::CustomerCode, row).toStdString(), lines[i].code);
            EXPECT_EQ(cell(DayField::Species, row).toStdString(), lines[i].species);
            EXPECT_EQ(cell(DayField::Weight, row).toStdString(), lines[i].weight);
            EXPECT_EQ(cell(DayField::Price, row).toStdString(), lines[i].price);
            EXPECT_EQ(cell(DayField::Packages, row).toStdString(), lines[i].packages);
        }
        // Saved, and no question left open.
        EXPECT_FALSE(Data().DayBookChanged);
        QStringList saved;
        ASSERT_TRUE(plat::ReadLines(Day().DayFilePath, &saved));
        EXPECT_EQ(saved.size(), 4);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QMessageBox*>(w) && w->isVisible());
        UnloadForm<Edita>();
    }
}

// After a line the editor refuses, the next line typed on goes to the
// first box of a new line and is stored as typed: the refused line is stored
// nowhere (the notice line says why), and no box keeps a value the keys were
// meant to replace. Typed before the refusal is on the screen (1 ms) or into
// it (50 ms), the keys of the next line answer nothing.
TEST_F(EditaTypingOnTest, TheLineTypedOnAfterARefusalIsStoredAsTyped) {
    for (const int ms : {1, 10, 50}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        Edita& e = openReadyToTypeLines();
        // Price 0: refused, and the agent types on.
        const std::vector<TypedStep> steps = Keys("Pes\rTra\r\rOra\r12\r0\r2") + Key(Qt::Key_F5) +
                                             Keys("Itt\rRistorante L\r\rOst\r7\r11\r1") +
                                             Key(Qt::Key_F5);
        const Typing typed = TypeThroughWindowSystem(&e, steps, ms);
        EXPECT_TRUE(typed.finished);
        const TextTable& t = Data().DayBookTable;
        ASSERT_EQ(t.rowCount(), 2);
        EXPECT_EQ(cell(DayField::Supplier, 2), QStringLiteral("Ittica Bianchi"));
        EXPECT_EQ(cell(DayField::CustomerCode, 2), QStringLiteral("C0031"));
        EXPECT_EQ(cell(DayField::Species, 2), QStringLiteral("Ostrica"));
        EXPECT_EQ(cell(DayField::Weight, 2), QStringLiteral("7"));
        EXPECT_EQ(cell(DayField::Price, 2), QStringLiteral("11,00"));
        EXPECT_EQ(cell(DayField::Packages, 2), QStringLiteral("1"));
        EXPECT_TRUE(e.Avviso->text().startsWith(QStringLiteral("Riga non registrata")));
        EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
        UnloadForm<Edita>();
    }
}

// A day file of the year that cannot be read is a problem the year names
// once; found at an add (the automatic DDT giving a number), it is told on
// the notice line, never in a message that would take the keys of the next
// line typed on: the line ended is stored, the next one's keys reach its
// boxes.
TEST_F(EditaTypingOnTest, AYearProblemFoundAtAnAddIsANoticeAndTakesNoKey) {
    const QString other = QStringLiteral("20240314.txt");
    ASSERT_TRUE(
        plat::WriteLines(Day().YearFolder + QLatin1Char('/') + other, {SaleLine(ValidSale())}));
    // Named once a day: one pace.
    for (const int ms : {10}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        writeDay(1);
        const plat::ReadFault unreadable(other);
        Edita& e = open();
        waitForKeyboard(e);
        saveAtEachAdd();
        e.Check12->setChecked(true);
        EntryBoxes line = ValidSale();
        line[Weight] = QStringLiteral("3");
        e.SetBoxes(line);
        focusBox(e, Packages);

        const Typing typed =
            TypeThroughWindowSystem(&e, Keys("\r") + Keys("Itt\r") + Keys("Tra\r"), ms);
        EXPECT_TRUE(typed.finished);
        EXPECT_TRUE(typed.answered.isEmpty()) << typed.answered.join(" | ").toStdString();
        ASSERT_EQ(Data().DayBookTable.rowCount(), 2);
        EXPECT_EQ(cell(DayField::Weight, 2), QStringLiteral("3"));
        EXPECT_TRUE(e.Avviso->isVisible());
        EXPECT_TRUE(e.Avviso->text().contains(QStringLiteral("non si può leggere")))
            << e.Avviso->text().toStdString();
        EXPECT_EQ(e.Text1[Supplier]->text(), QStringLiteral("Ittica Bianchi"));
        EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Trattoria Sole"));
        EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
        UnloadForm<Edita>();
    }
}

// The agent answers a refusal with Enter and types the correction at once:
// the keys that arrive while the message hands the keyboard back are the
// correction's, never dropped with the refused line; the line is stored
// with the price typed after the answer.
TEST_F(EditaTypingOnTest, TheCorrectionTypedAtOnceAfterARefusalIsAnsweredIsKept) {
    for (const int ms : {1, 10, 50}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        Edita& e = openReadyToTypeLines();
        // Price 0: refused; the agent answers and types the price.
        const std::vector<TypedStep> steps = Keys("Pes\rTra\r\rOra\r12\r0\r2") + Key(Qt::Key_F5) +
                                             AnswerTheMessage() + Keys("3,5\r2") + Key(Qt::Key_F5);
        const Typing typed = TypeThroughWindowSystem(&e, steps, ms);
        EXPECT_TRUE(typed.finished);
        ASSERT_EQ(typed.answered.size(), 1);
        ASSERT_EQ(Data().DayBookTable.rowCount(), 2);
        EXPECT_EQ(cell(DayField::Supplier, 2), QStringLiteral("Pescheria Rossi"));
        EXPECT_EQ(cell(DayField::Weight, 2), QStringLiteral("12"));
        EXPECT_EQ(cell(DayField::Price, 2), QStringLiteral("3,50"));
        EXPECT_EQ(cell(DayField::Packages, 2), QStringLiteral("2"));
        EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
        UnloadForm<Edita>();
    }
}

// F7 and then a whole line typed on without looking: the save's question
// takes no key of the line (its first key, a letter, is none of its
// answers: the agent typed on), and the line is stored as typed.
TEST_F(EditaTypingOnTest, ALineTypedOnPastTheSaveQuestionIsStoredAsTyped) {
    for (const int ms : {1, 10}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        Edita& e = openReadyToTypeLines();
        Data().DayBookChanged = true;
        const std::vector<TypedStep> steps =
            Key(Qt::Key_F7) + Keys("Itt\rRistorante L\r\rOst\r7\r11\r1") + Key(Qt::Key_F5);
        const Typing typed = TypeThroughWindowSystem(&e, steps, ms);
        EXPECT_TRUE(typed.finished);
        ASSERT_EQ(Data().DayBookTable.rowCount(), 2);
        EXPECT_EQ(cell(DayField::Supplier, 2), QStringLiteral("Ittica Bianchi"));
        EXPECT_EQ(cell(DayField::CustomerCode, 2), QStringLiteral("C0031"));
        EXPECT_EQ(cell(DayField::Price, 2), QStringLiteral("11,00"));
        EXPECT_EQ(cell(DayField::Packages, 2), QStringLiteral("1"));
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QMessageBox*>(w) && w->isVisible());
        EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
        UnloadForm<Edita>();
    }
}
