// The editor window, offscreen with scripted boxes: opening, adding,
// modifying, deleting, saving, emptying the day, closing, the lock ticks and
// the credit-note layout.

#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "core/EditorLink.h"
#include "core/Settings.h"
#include "editor/Edita.h"
#include "editor/RowStore.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayList.h"
#include "store/ListSink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace box;

// Drives the editor window offscreen, with scripted answers standing in for the user at message
// boxes. A test writes a day file or leaves the day without one, opens the window, fills the boxes
// and sends a command, mostly as F3 (delete), F4 (modify), F5 (add) or F7 (save) through
// previewKeyDown. The outcome is then read from several places that must agree: the day table in
// memory, the day list, the boxes, the message log and the file on disk. Those stores are shared
// by all the tests, so settings and day file are normally prepared before open(), and answers are
// queued before the command that asks for them.
class EditaTest : public EditorDayTest {
protected:
    // The save hook is global and one test installs a lambda that captures its own locals by
    // reference. It is removed before the base teardown runs, since a save made after that test's
    // body has ended would otherwise call into variables that no longer exist.
    void TearDown() override {
        SetSaveDayBookHook(nullptr);
        EditorDayTest::TearDown();
    }

    // A day file of `rows` sales: supplier, customer and code vary by row.
    void writeDay(int rows) {
        // The lambda varies one sale by its row number: row 2 becomes "Cliente 2", code "C0002",
        // price "12,00" and transport document "002". Tests rely on these derived values when they
        // check which row was shown, changed or deleted. A failed ASSERT here leaves just this
        // helper, and the calling test still goes on.
        ASSERT_TRUE(WriteDaySales(rows, [](EntryBoxes& b, int r) {
            b[CustomerName] = QStringLiteral("Cliente %1").arg(r);
            b[CustomerCode] = QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0'));
            b[Price] = QStringLiteral("%1,00").arg(10 + r);
            b[TransportDocNumber] = QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
            b[AccountNumber] = QStringLiteral("-");
            b[AccountDate] = QStringLiteral("-");
            b[AccountReference] = QStringLiteral("-");
            b[AdvanceExpenses] = QStringLiteral("0");
            b[Commission] = QStringLiteral("8,5");
            b[ControlMark] = QStringLiteral("no");
        }));
    }

    // Loads the day into the table first and then asks for the window, so the editor opens on the
    // rows just read. A test that wants rows must call writeDay before this; without a day file
    // the editor opens on the placeholder row.
    Edita& open() {
        LoadDayBook();
        return TheEditor();
    }

    // Writes the boxes as the pickers and the typing would; the change of an
    // enabled box enables the add and modify buttons.
    static void fill(Edita& e, const EntryBoxes& b) {
        e.SetBoxes(b);
        // QLineEdit emits textChanged when the text really differs, and SetBoxes may have left
        // this very weight in the box. Adding a space and then taking it away guarantees a change,
        // so the buttons come on even when the same sale is filled in twice.
        e.Text1[Weight]->setText(b[Weight] + QStringLiteral(" "));
        e.Text1[Weight]->setText(b[Weight]);
    }

    // Reads the file again at each call, independently of the table in memory. Tests compare the
    // two to tell a line that is only stored in the table from one that has been saved.
    static QStringList fileLines() {
        QStringList lines;
        plat::ReadLines(Day().DayFilePath, &lines);
        return lines;
    }
};

// No day file is written here, so the load yields a day of one row, numbered 0001, whose supplier
// text asks for the row to be modified.
TEST_F(EditaTest, OpensOnThePlaceholderOfANewDay) {
    Edita& e = open();
    EXPECT_EQ(Vals().EditorOpen, kTrue);
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(e.isEnabled());
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Aggiunge/Modifica/Cancella n.Voci = 1"));
    EXPECT_EQ(e.Text1[Supplier]->text(), QStringLiteral("Modificare questa riga..."));
    EXPECT_EQ(e.Text1[RowNumber]->text(), QStringLiteral("0001"));
    // On the placeholder the add button is off and the modify button is on: the first sale is
    // meant to overwrite this row and not to be appended after it.
    EXPECT_FALSE(e.Command5->isEnabled());
    EXPECT_TRUE(e.Command2->isEnabled());
    EXPECT_EQ(e.EntryStatus(), QStringLiteral("NORMALE"));
    // The three faces go with the entry status: Image2 is shown for NORMALE, Image3 for BENE and
    // Image1 for ERRORE. isVisibleTo asks whether the picture would show within the window,
    // whatever the state of the window itself.
    EXPECT_TRUE(e.Image2->isVisibleTo(&e));
    EXPECT_FALSE(e.Image1->isVisibleTo(&e));
    EXPECT_EQ(e.Label1[3]->text(), QStringLiteral("Codice Cliente"));
    EXPECT_EQ(e.Label1[5]->text(), QStringLiteral("ZonaPesca"));
    EXPECT_EQ(e.Label1[8]->text(), QStringLiteral("+ Iva"));
    EXPECT_EQ(e.Label4->text(), QStringLiteral("15/03/2024"));
    EXPECT_TRUE(e.Check12->isChecked());
    EXPECT_TRUE(e.Check17->isChecked());
    EXPECT_FALSE(e.Text1[AccountNumber]->isVisibleTo(&e));
    EXPECT_FALSE(e.Text1[Vat]->isEnabledTo(&e));
    // Opening the editor also has an effect on disk: both folders exist under the day's year once
    // the window is up, and the folder in use is the CV_NO one.
    EXPECT_TRUE(QDir(app.file(QStringLiteral("2024/CV_SI"))).exists());
    EXPECT_TRUE(QDir(app.file(QStringLiteral("2024/CV_NO"))).exists());
    EXPECT_TRUE(EditorVals().ConsignmentFolder.contains(QStringLiteral("CV_NO")));
    // Other windows reach the boxes through the editor link.
    EXPECT_EQ(EditorBox(Supplier), e.Text1[Supplier]);
    EXPECT_EQ(EditorWindow(), &e);
    // The size is fixed.
    EXPECT_EQ(e.width(), plat::TwipsToPixels(8205));
    e.resize(900, 900);
    EXPECT_EQ(e.width(), plat::TwipsToPixels(8205));
}

TEST_F(EditaTest, WithoutScrollBarTheWindowIsNarrower) {
    Settings().ScrollBarRight = kFalse;
    Edita& e = open();
    EXPECT_EQ(e.width(), plat::TwipsToPixels(7785));
    // The scroll bar still exists without its setting, because tests and commands move between
    // rows through hd. It just lies at or beyond the right edge of the window, which is 420 twips
    // narrower (7785 against 8205).
    EXPECT_GE(e.hd->x(), e.width());
}

TEST_F(EditaTest, BoxesFollowTheTabOrder) {
    Edita& e = open();
    // The chain does not follow the box numbers at its start: 5 comes before 4, box 1 follows 4,
    // and box 0 sits between 8 and 9. From 9 on it runs in order. The 35 entries give 34
    // neighbouring pairs, and the step from the last box onwards is not checked.
    const int order[] = {2,  3,  5,  4,  1,  6,  7,  8,  0,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                         18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(e.Text1[size_t(order[i])]->nextInFocusChain(), e.Text1[size_t(order[i + 1])])
            << "after box " << order[i];
}

// On a placeholder day F5 works as a modification of row 1, not as an append. That is why the
// table still has one row afterwards, the number stays 0001 and the day list keeps a single line.
TEST_F(EditaTest, FirstSaleReplacesThePlaceholder) {
    Edita& e = open();
    fill(e, ValidSale());
    EXPECT_FALSE(e.previewKeyDown(plat::vbKeyF5, 0)); // the key goes on to the box
    const TextTable& t = Data().DayBookTable;
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t(DayField::RowNumber, 1), QStringLiteral("0001"));
    EXPECT_EQ(t(DayField::Supplier, 1), QStringLiteral("Pescheria Rossi"));
    EXPECT_EQ(t(DayField::Price, 1), QStringLiteral("12,00"));
    EXPECT_EQ(t(DayField::Commission, 1), QStringLiteral("8,5"));
    EXPECT_EQ(t(DayField::TransportDocNumber, 1), QStringLiteral("001"));
    // The modify's second check completes the account number it had set to "-".
    EXPECT_EQ(t(DayField::AccountNumber, 1), QStringLiteral("9999"));
    EXPECT_EQ(t(DayField::AccountTransportRef, 1), QStringLiteral("-"));
    EXPECT_EQ(t(DayField::ControlMark, 1), QStringLiteral("no"));
    // The merge codes are derived from the boxes and stored without surrounding spaces, so the
    // expected value is trimmed before the comparison.
    EXPECT_EQ(t(DayField::MergeCodes, 1), MergeCodesOf(ValidSale()).trimmed());
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_EQ(e.EntryStatus(), QStringLiteral("BENE"));
    EXPECT_EQ(Sinks().dayList->count(), 1);
    EXPECT_EQ(Sinks().dayList->item(0), FormatDayBookRow(1));
}

// Typing starts as soon as a day opens, in the first box of the entry chain
// that takes input, and goes on there after each line is stored.
TEST_F(EditaTest, TheFirstEntryBoxHasTheFocusOnOpeningAndAfterEachLine) {
    // The three flags lock Supplier, CustomerName and CustomerCode through EditorOption5, 6 and 7.
    // The expected box is the first of them left open: with supplier and name locked it is
    // CustomerCode, while locking just the code changes nothing and the focus stays on Supplier.
    struct Case {
        bool supplierLocked, nameLocked, codeLocked;
        int expected;
    };
    const Case cases[] = {{false, false, false, Supplier},
                          {true, false, false, CustomerName},
                          {true, true, false, CustomerCode},
                          {false, false, true, Supplier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The row counts of 1 and 2 below hold only if the day starts from the placeholder, so a
        // file left by an earlier case is removed before the load. The options are set before
        // open() because the focus is checked as soon as the window is up.
        QFile::remove(Day().DayFilePath);
        Settings().EditorOption5 = c.supplierLocked ? kTrue : kFalse;
        Settings().EditorOption6 = c.nameLocked ? kTrue : kFalse;
        Settings().EditorOption7 = c.codeLocked ? kTrue : kFalse;
        Edita& e = open();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), e.Text1[size_t(c.expected)]);

        // The first sale (over the placeholder), then a second one.
        EntryBoxes sale = ValidSale();
        fill(e, sale);
        // The focus is moved away on purpose. Left in the entry box, it would still be there after
        // the add and the check below would pass without the command having moved it.
        e.Text1[Packages]->setFocus();
        e.previewKeyDown(plat::vbKeyF5, 0);
        ASSERT_EQ(Data().DayBookTable.rowCount(), 1);
        EXPECT_EQ(QApplication::focusWidget(), e.Text1[size_t(c.expected)]);
        sale[Weight] = QStringLiteral("7");
        fill(e, sale);
        e.Text1[Packages]->setFocus();
        e.previewKeyDown(plat::vbKeyF5, 0);
        ASSERT_EQ(Data().DayBookTable.rowCount(), 2);
        EXPECT_EQ(QApplication::focusWidget(), e.Text1[size_t(c.expected)]);
        // Its text is selected: what is typed next replaces it.
        EXPECT_EQ(e.Text1[size_t(c.expected)]->selectedText(), e.Text1[size_t(c.expected)]->text());
        // Unloading the window lets the next case open it anew with its own locks, instead of
        // going on with the boxes and ticks of this one.
        UnloadForm<Edita>();
    }
}

// The "Num." box shows the number the row shown is stored with: after each
// add, and after a modification of a row whose number was out of step.
TEST_F(EditaTest, TheRowNumberBoxFollowsTheStoredRow) {
    writeDay(2);
    Edita& e = open();
    e.hd->setValue(1);
    EXPECT_EQ(e.Text1[RowNumber]->text(), QStringLiteral("0001"));
    // The day starts with two rows, so the two adds land on rows 3 and 4 with numbers 0003 and
    // 0004. After each add the scroll bar stands on the new row and the number box must agree with
    // what the table holds there.
    for (const char* expected : {"0003", "0004"}) {
        fill(e, ValidSale());
        // An add turns this button off until a box changes, and F5 then adds nothing. Turning it
        // on directly keeps this test about the row number, not about which change enables the
        // button.
        e.Command5->setEnabled(true);
        e.previewKeyDown(plat::vbKeyF5, 0);
        const int row = Data().DayBookTable.rowCount();
        EXPECT_EQ(Data().DayBookTable(DayField::RowNumber, row), QString::fromUtf8(expected));
        EXPECT_EQ(e.hd->value(), row);
        EXPECT_EQ(e.Text1[RowNumber]->text(), QString::fromUtf8(expected));
    }
}

// The first sale of a new day goes over the placeholder: refused, it keeps
// every box typed, names the box at fault and gives it the focus, whichever
// button answers the message; the placeholder stays.
TEST_F(EditaTest, RefusedFirstSaleOfANewDayKeepsItsBoxes) {
    // The refusal is told in one message whose answer makes no difference, so the same steps run
    // once with OK and once with Cancel and must end alike.
    for (int answer : {plat::vbOK, plat::vbCancel}) {
        SCOPED_TRACE(answer);
        Edita& e = open();
        EntryBoxes sale = ValidSale();
        sale[FirstLanding].clear();
        fill(e, sale);
        // Answers are queued before the key is sent, because the message opens and is answered
        // inside previewKeyDown and the call returns after that.
        plat::DialogScript::answer(answer);
        e.previewKeyDown(plat::vbKeyF5, 0);
        EXPECT_EQ(plat::DialogScript::messages(),
                  QStringList{QStringLiteral("dati errati o mancanti...\r\nCampo: 1° Sbarco")});
        EXPECT_TRUE(IsPlaceholderDay());
        EXPECT_FALSE(Data().DayBookChanged);
        // The boxes are compared without surrounding spaces: the promise is that the typed content
        // survives the refusal, not its exact padding. FirstLanding is left out, being the box at
        // fault.
        for (int k : {Supplier, CustomerName, CustomerCode, Species, Zone, Weight, Vat, Packages,
                      Origin, Lot, FishingGear, Size, PhysicalState, Processing, Presentation})
            EXPECT_EQ(e.Text1[size_t(k)]->text().trimmed(), sale[size_t(k)]) << k;
        EXPECT_EQ(QApplication::focusWidget(), e.Text1[FirstLanding]);

        // Completed, the same line is stored.
        TypeText(e.Text1[FirstLanding], QStringLiteral("MARIA"));
        e.previewKeyDown(plat::vbKeyF5, 0);
        EXPECT_FALSE(IsPlaceholderDay());
        EXPECT_EQ(Data().DayBookTable(DayField::FirstLanding, 1), QStringLiteral("MARIA"));
        // The pass now undoes what it left behind. The message log is compared as a whole list
        // above, so the first pass's message must go, and the day file is removed so that the
        // second pass starts from the placeholder again.
        UnloadForm<Edita>();
        plat::DialogScript::clear();
        QFile::remove(Day().DayFilePath);
    }
}

TEST_F(EditaTest, OpenAddThreeRowsSaveAndReload) {
    Edita& e = open();
    EntryBoxes sale = ValidSale();
    fill(e, sale);
    e.previewKeyDown(plat::vbKeyF5, 0);

    sale[CustomerName] = QStringLiteral("Trattoria Sole");
    sale[CustomerCode] = QStringLiteral("C0020");
    // The trailing "c" makes this a price per package. With 4 packages of 20 kg the weight becomes
    // 80 kg and the amount 4 x 30 = 120, so the row is stored with 80,00 kg at 120 / 80 = 1,50 per
    // kg.
    sale[Price] = QStringLiteral("30c");
    fill(e, sale);
    e.previewKeyDown(plat::vbKeyF5, 0);

    sale = ValidSale();
    // A negative price turns the line into a credit note. Its invoice reference is then stored in
    // AccountTransportRef, where an ordinary sale such as row 2 has "-", and it takes no
    // transport-document number.
    sale[Price] = QStringLiteral("-5");
    sale[AccountReference] = QStringLiteral("FT 12 del 01/03/2024");
    fill(e, sale);
    e.previewKeyDown(plat::vbKeyF5, 0);

    const TextTable& t = Data().DayBookTable;
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(DayBookRowCount(), 3);
    EXPECT_EQ(Sinks().dayList->count(), 3);
    EXPECT_EQ(e.hd->maximum(), 3);
    EXPECT_EQ(e.hd->value(), 3);
    EXPECT_EQ(t(DayField::RowNumber, 2), QStringLiteral("0002"));
    // Price per package: 4 packages of 20 kg at 30 each.
    EXPECT_EQ(t(DayField::Weight, 2), QStringLiteral("80,00"));
    EXPECT_EQ(t(DayField::Price, 2), QStringLiteral("1,50"));
    // A new customer gets the next transport-document number, a credit note none.
    EXPECT_EQ(t(DayField::TransportDocNumber, 2), QStringLiteral("002"));
    EXPECT_EQ(t(DayField::TransportDocNumber, 3), QString());
    EXPECT_EQ(t(DayField::AccountTransportRef, 3), QStringLiteral("FT 12 del 01/03/2024"));
    EXPECT_EQ(t(DayField::AccountTransportRef, 2), QStringLiteral("-"));
    EXPECT_EQ(e.windowTitle(),
              QStringLiteral("Aggiunge/Modifica/Cancella - n.Voci immesse = 3, totali = 2"));
    // Ready for the next line: comment and lot emptied, customer kept.
    EXPECT_EQ(e.Text1[Lot]->text(), QString());
    EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Ristorante Mare"));
    EXPECT_FALSE(e.Command5->isEnabled());

    // Saving by key asks first, and the question carries the number of rows to be written. The
    // answer must be in the script before F7 is sent.
    plat::DialogScript::answer(plat::vbOK);
    e.previewKeyDown(plat::vbKeyF7, 0);
    EXPECT_EQ(plat::DialogScript::messages().last(),
              QStringLiteral("OK per salvare 3 dati immessi...\r\nnel file del giorno ") +
                  Day().DayDateText);
    EXPECT_EQ(plat::DialogScript::log().last().buttons, plat::vbOKCancel + plat::vbInformation);
    EXPECT_FALSE(Data().DayBookChanged);
    // A completed save clears both traces of unsaved work, the changed flag and the count of
    // additions that drives the automatic save, and the title goes back to the plain row count.
    EXPECT_EQ(Vals().AddsSinceSave, 0);
    EXPECT_EQ(e.EntryStatus(), QStringLiteral("BENE"));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Aggiunge/Modifica/Cancella - n.Voci = 3"));

    // One line end per row shows that nothing but the three rows was written. The file is then
    // taken round the full circle: loading it must give back an equal table, and saving that table
    // must give the same bytes, so no field changes form on its way to disk and back.
    const QByteArray saved = app.read(QStringLiteral("2024/20240315.txt"));
    EXPECT_EQ(saved.count("\r\n"), 3);
    const TextTable before = Data().DayBookTable;
    ASSERT_TRUE(LoadDayBook());
    EXPECT_EQ(Data().DayBookTable, before);
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(app.read(QStringLiteral("2024/20240315.txt")), saved);
}

TEST_F(EditaTest, RefusedAddKeepsTheDayAndReportsIt) {
    // With real rows in the day F5 takes the path of an add, not the overwriting of the
    // placeholder. The two paths word their refusals differently, which is why this text is not
    // the one expected for the first sale of a new day.
    writeDay(2);
    Edita& e = open();
    EntryBoxes sale = ValidSale();
    sale[Lot].clear();
    sale[TransportDocNumber] = QStringLiteral("005");
    fill(e, sale);
    e.previewKeyDown(plat::vbKeyF5, 0);
    // The message names the box at fault, which has the focus; what was
    // typed in the other boxes stays.
    EXPECT_EQ(plat::DialogScript::messages(),
              QStringList{QStringLiteral("Dati errati o incompleti (o cliente escluso)\r\n"
                                         "Campo: Lotti")});
    EXPECT_TRUE(e.Text1[Lot]->hasFocus());
    for (int k : {Supplier, CustomerName, CustomerCode, Species, Zone, Origin, FirstLanding})
        EXPECT_EQ(e.Text1[size_t(k)]->text(), sale[size_t(k)]) << k;
    EXPECT_EQ(Data().DayBookTable.rowCount(), 2);
    EXPECT_FALSE(Data().DayBookChanged);
    EXPECT_EQ(e.EntryStatus(), QStringLiteral("ERRORE"));
    // A refused add keeps what was typed but not the numbers that belong to a stored row. The
    // transport-document number 005 set above is emptied and the account number goes back to "-",
    // so neither is carried into the next attempt.
    EXPECT_EQ(e.Text1[TransportDocNumber]->text(), QString());
    EXPECT_EQ(e.Text1[AccountNumber]->text(), QStringLiteral("-"));
    EXPECT_EQ(e.Text1[Species]->text(), QStringLiteral("Orata"));
}

TEST_F(EditaTest, SecondF5WithoutChangeAddsNothing) {
    writeDay(1);
    Edita& e = open();
    fill(e, ValidSale());
    e.previewKeyDown(plat::vbKeyF5, 0);
    ASSERT_EQ(Data().DayBookTable.rowCount(), 2);
    // The first F5 turned the add button off. Nothing has changed in the boxes since, so this
    // second one must not store the same sale twice, as a key pressed twice in haste would.
    e.previewKeyDown(plat::vbKeyF5, 0);
    EXPECT_EQ(Data().DayBookTable.rowCount(), 2);
    // A change in a box enables the add again.
    e.Text1[Lot]->setText(QStringLiteral("ROS240102"));
    EXPECT_TRUE(e.Command5->isEnabled());
}

TEST_F(EditaTest, KeepTicksDecideWhatTheAddEmpties) {
    writeDay(1);
    // Settings and ticks work in opposite directions. These settings make the add empty the weight
    // and both customer boxes, which it otherwise leaves, while the ticks below save boxes it
    // otherwise empties: lot and fishing gear stay, and Size, which has no tick on, is cleared.
    Settings().ClearWeight = kTrue;
    Settings().ClearCustomer = kTrue;
    Edita& e = open();
    e.Check4->setChecked(true); // keep the lot
    e.Check10->setChecked(true);
    EntryBoxes sale = ValidSale();
    sale[Comment] = QStringLiteral("fresco");
    fill(e, sale);
    e.previewKeyDown(plat::vbKeyF5, 0);
    ASSERT_EQ(Data().DayBookTable.rowCount(), 2);
    EXPECT_EQ(e.Text1[Lot]->text(), QStringLiteral("ROS240101"));
    EXPECT_EQ(e.Text1[FishingGear]->text(), QStringLiteral("GNS Reti da posta"));
    EXPECT_EQ(e.Text1[Size]->text(), QString());
    EXPECT_EQ(e.Text1[Weight]->text(), QString());
    EXPECT_EQ(e.Text1[CustomerName]->text(), QString());
    EXPECT_EQ(e.Text1[CustomerCode]->text(), QString());
    EXPECT_EQ(e.Text1[Comment]->text(), QString());
    // Species and price are emptied neither by default nor by these settings, so the next line of
    // the same fish needs less typing.
    EXPECT_EQ(e.Text1[Species]->text(), QStringLiteral("Orata"));
    EXPECT_EQ(e.Text1[Price]->text(), QStringLiteral("12,00"));
}

TEST_F(EditaTest, AutoSaveEveryNAdditions) {
    writeDay(1);
    // With a limit of 2 the file lags behind the table. The first add leaves it at 1 line with the
    // count at 1; the second reaches the limit, writes all 3 rows and restarts the count; after
    // the third the table has 4 rows and the file still 3.
    Settings().AutoSaveEvery = 2;
    Edita& e = open();
    EntryBoxes sale = ValidSale();
    fill(e, sale);
    e.previewKeyDown(plat::vbKeyF5, 0);
    EXPECT_EQ(fileLines().size(), 1);
    EXPECT_EQ(Vals().AddsSinceSave, 1);
    EXPECT_TRUE(Data().DayBookChanged);
    fill(e, sale);
    e.previewKeyDown(plat::vbKeyF5, 0);
    EXPECT_EQ(fileLines().size(), 3);
    EXPECT_EQ(Vals().AddsSinceSave, 0);
    EXPECT_FALSE(Data().DayBookChanged);
    // The notice panel is already hidden again when the key returns, so its label text is what
    // shows that the automatic save went through it.
    EXPECT_FALSE(e.Autosave->isVisible());
    EXPECT_EQ(e.Label3->text(), QStringLiteral("Salvataggio Automatico in corso..."));
    fill(e, sale);
    e.previewKeyDown(plat::vbKeyF5, 0);
    EXPECT_EQ(fileLines().size(), 3);
    // Unlike a save by F7, the automatic one asks nothing: a question here would interrupt the
    // entry of lines.
    EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
}

TEST_F(EditaTest, ModifyWritesTheRowShownWhateverTheListSelection) {
    writeDay(3);
    Edita& e = open();
    e.hd->setValue(2);
    ASSERT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Cliente 2"));
    // List lines count from 0 and rows from 1, so this selects row 1 while the editor shows row 2.
    // A modification that took its target from the list would write the new species over row 1,
    // which the checks below rule out.
    Sinks().dayList->select(0); // the list moved by itself
    e.Text1[Species]->setText(QStringLiteral("Spigola"));
    e.previewKeyDown(plat::vbKeyF4, 0);
    const TextTable& t = Data().DayBookTable;
    EXPECT_EQ(t(DayField::Species, 2), QStringLiteral("Spigola"));
    EXPECT_EQ(t(DayField::Species, 1), QStringLiteral("Orata"));
    EXPECT_EQ(t(DayField::CustomerName, 1), QStringLiteral("Cliente 1"));
    // The customer is unchanged: its number stays.
    EXPECT_EQ(t(DayField::TransportDocNumber, 2), QStringLiteral("002"));
    EXPECT_TRUE(Data().DayBookChanged);
    // The editor goes on to the next row.
    EXPECT_EQ(e.hd->value(), 3);
    EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Cliente 3"));
    EXPECT_EQ(Sinks().dayList->selected(), 2);
}

TEST_F(EditaTest, ModifyToAnotherCustomerTakesItsNumber) {
    writeDay(3);
    Edita& e = open();
    e.hd->setValue(3);
    // The code is typed in lower case and must still match C0001. Row 3 then belongs to the
    // customer of row 1 and takes over that customer's document number, 001, in place of its own
    // 003.
    e.Text1[CustomerCode]->setText(QStringLiteral("c0001"));
    e.previewKeyDown(plat::vbKeyF4, 0);
    EXPECT_EQ(Data().DayBookTable(DayField::TransportDocNumber, 3), QStringLiteral("001"));
    // Without automatic numbering a row of an issued invoice keeps its number.
    e.Check12->setChecked(false);
    // The number is put straight into the table, behind the window's back. Moving the scroll bar
    // to row 1 is what brings it into the box, and the ASSERT makes sure of that before the
    // modification, which would otherwise store an empty number.
    Data().DayBookTable(DayField::InvoiceNumber, 1) = QStringLiteral("00012");
    e.hd->setValue(1);
    ASSERT_EQ(e.Text1[InvoiceNumber]->text(), QStringLiteral("00012"));
    e.Text1[Species]->setText(QStringLiteral("Sogliola"));
    e.previewKeyDown(plat::vbKeyF4, 0);
    EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 1), QStringLiteral("00012"));
    EXPECT_EQ(Data().DayBookTable(DayField::Species, 1), QStringLiteral("Sogliola"));
    EXPECT_EQ(Data().DayBookTable(DayField::TransportDocNumber, 1), QStringLiteral("001"));
}

// A line refused by a check that says what is wrong gives that one message,
// in an add as in a modification: the box at fault has the focus, nothing is
// stored and what was typed stays.
TEST_F(EditaTest, ARefusalThatSaysWhyIsOneMessage) {
    // One line that must be refused: the box given a bad text, that text, and the full message
    // expected. The message ends with the caption of the box, which is how the agent finds it.
    struct Case {
        const char* name;
        int box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"noPrice", Price, "", "manca il prezzo...\r\nCampo: Prezzo"},
        {"zeroPrice", Price, "0", "manca il prezzo...\r\nCampo: Prezzo"},
        {"shortFao", Fao, "S", "codice Alfa non valido...\r\nCampo: Alfa"},
    };
    for (const Case& c : cases) {
        for (int key : {plat::vbKeyF5, plat::vbKeyF4}) {
            SCOPED_TRACE(std::string(c.name) + (key == plat::vbKeyF5 ? " add" : " modify"));
            writeDay(2);
            Edita& e = open();
            e.hd->setValue(1);
            const QStringList stored = Data().DayBookTable.row(1).toList();
            // For an add the boxes get a complete valid sale; for a modification they already hold
            // row 1, which writeDay made valid. The bad text goes in after this, so one box alone
            // is at fault whichever command runs.
            if (key == plat::vbKeyF5) fill(e, ValidSale());
            e.Text1[Species]->setText(QStringLiteral("Spigola"));
            e.Text1[size_t(c.box)]->setText(QString::fromUtf8(c.text));
            e.Command5->setEnabled(true);
            e.previewKeyDown(key, 0);
            EXPECT_EQ(plat::DialogScript::messages(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(Data().DayBookTable.rowCount(), 2);
            // Row 1 is what a modification would have overwritten, and the row count is what an
            // add would have raised. Checking both covers either command with the same lines.
            EXPECT_EQ(Data().DayBookTable.row(1).toList(), stored);
            EXPECT_EQ(e.Text1[Species]->text(), QStringLiteral("Spigola"));
            EXPECT_TRUE(e.Text1[size_t(c.box)]->hasFocus());
            EXPECT_FALSE(Data().DayBookChanged);
            UnloadForm<Edita>();
            plat::DialogScript::clear();
        }
    }
}

// Cancel at "il numero di colli è pari a 0" gives the boxes back exactly as
// typed (the decimal forms, the commission, the packages), in an add and
// in a modification; nothing is stored. OK is asked for once in a
// modification, though it checks the boxes twice.
TEST_F(EditaTest, CancelAtTheZeroPackagesQuestionLeavesTheBoxesAsTyped) {
    const QString zeroPackages =
        QString::fromUtf8("il numero di colli è pari a 0...ok per continuare");
    struct Case {
        const char* what;
        int key;
    };
    const Case cases[] = {
        {"add", plat::vbKeyF5},
        {"modify", plat::vbKeyF4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeDay(2);
        Edita& e = open();
        e.hd->setValue(1);
        const QStringList stored = Data().DayBookTable.row(1).toList();
        if (c.key == plat::vbKeyF5) fill(e, ValidSale());
        // These values are written in forms the editor would rewrite when storing: a point for the
        // decimal, one decimal digit, a bare commission. Had the check left its own tidied forms
        // in the boxes, they would no longer equal the texts captured below.
        e.Text1[Weight]->setText(QStringLiteral("12.5"));
        e.Text1[Price]->setText(QStringLiteral("11,5"));
        e.Text1[Vat]->setText(QStringLiteral("10,0"));
        e.Text1[Commission]->setText(QStringLiteral("3"));
        e.Text1[Packages]->setText(QStringLiteral("0"));
        e.Command5->setEnabled(true);
        // The snapshot is taken after the last change and just before the key, so it is exactly
        // what the agent had on screen when the question came up.
        const EntryBoxes typed = e.Boxes();
        plat::DialogScript::clear();
        plat::DialogScript::answer(plat::vbCancel);
        e.previewKeyDown(c.key, 0);
        // Nothing pending means the queued Cancel was really consumed by a question. Together with
        // the single message it shows that the command asked exactly once and stopped there.
        EXPECT_EQ(plat::DialogScript::pending(), 0);
        EXPECT_EQ(plat::DialogScript::messages(), QStringList{zeroPackages});
        for (int k = 0; k < box::Count; ++k)
            EXPECT_EQ(e.Text1[size_t(k)]->text(), typed[size_t(k)]) << "box " << k;
        EXPECT_EQ(Data().DayBookTable.rowCount(), 2);
        EXPECT_EQ(Data().DayBookTable.row(1).toList(), stored);
        EXPECT_FALSE(Data().DayBookChanged);
        UnloadForm<Edita>();
    }
    // OK stores the line with no packages, asked once in the whole command.
    writeDay(2);
    Edita& e = open();
    e.hd->setValue(1);
    e.Text1[Packages]->setText(QStringLiteral("0"));
    e.Command5->setEnabled(true);
    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbOK);
    // A modification checks its boxes twice, so a question asked inside the check could come up
    // twice. A single OK is queued, the question must appear once in the log, and the row is
    // stored with 0 packages.
    e.previewKeyDown(plat::vbKeyF4, 0);
    EXPECT_EQ(plat::DialogScript::messages().count(zeroPackages), 1);
    EXPECT_EQ(Data().DayBookTable(DayField::Packages, 1), QStringLiteral("0"));
    UnloadForm<Edita>();
}

// Every message given before a refused line agrees with the refusal: for a
// customer flagged excluded in its record, one missing from the registry and
// a known one, a line refused by any check, in an add or a modification, is
// told once (why it is refused) and nothing is stored; no notice that the
// sale is recorded comes before it or instead of it. Those notices follow
// the line once it is stored.
TEST_F(EditaTest, EveryMessageBeforeARefusalAgreesWithIt) {
    // The hook stands in for the customer record's exclusion flag: it answers 1 for F0002 and 0
    // for any other code. With the two customers added below, this gives the three kinds under
    // test; N0009 is deliberately left out of the registry.
    EntryRuleHooks hooks;
    hooks.excludedCodeCheck = [](const QString& code) {
        return code == QStringLiteral("F0002") ? 1 : 0;
    };
    SetEntryRuleHooks(hooks);
    AddCustomer(QStringLiteral("C0012"), QStringLiteral("Ristorante Mare"));
    AddCustomer(QStringLiteral("F0002"), QStringLiteral("Bar Escluso"));
    const struct {
        const char* name;
        const char* code;
        const char* storedNotice; // the words of the notice of a stored line
    } customers[] = {
        {"Bar Escluso", "F0002", "va fatturata a parte"},
        {"Bar Nuovo", "N0009", "non è nell'anagrafica clienti"},
        {"Ristorante Mare", "C0012", nullptr},
    };
    // The editor on row 1 of a day of two sales, the boxes holding a sale to
    // the customer with box k holding `text`.
    auto saleOnRow1 = [this](const char* name, const char* code, int k,
                             const QString& text) -> Edita& {
        // Each call starts from a fresh file of two rows, because the passes before it may have
        // changed the day. The order matters: row 1 is shown first and the boxes are filled
        // afterwards, since showing a row would overwrite them.
        writeDay(2);
        Edita& e = open();
        e.hd->setValue(1);
        EntryBoxes sale = ValidSale();
        sale[CustomerName] = QString::fromUtf8(name);
        sale[CustomerCode] = QString::fromUtf8(code);
        sale[size_t(k)] = text;
        fill(e, sale);
        // The account number goes in as key presses with the focus in the box, not through setText
        // like the others, because the refusal under test concerns a number entered by hand.
        if (k == AccountNumber) {
            // A number the agent types.
            e.Text1[AccountNumber]->clear();
            e.Text1[AccountNumber]->setFocus(Qt::OtherFocusReason);
            TypeText(e.Text1[AccountNumber], text);
        }
        e.Command5->setEnabled(true);
        // The script is emptied last, so the log holds just what the command itself says. Any
        // answer must therefore be queued after this function returns; one queued before would be
        // thrown away.
        plat::DialogScript::clear();
        return e;
    };
    // Makes the account number a box the agent may fill by hand and sets 56 as the last number
    // issued. The 40 typed in that case is lower, which brings up the question answered with
    // Cancel.
    auto manualAccounts = [] {
        Settings().EditConsignment = kTrue;
        Settings().ShowConsignmentBoxes = kTrue;
        Settings().ManualConsignmentNumbers = kTrue;
        Numbers().LastConsignmentNumber = 56;
    };
    // A sale that fails one check: the box, its bad text, the answer to a question if the check
    // asks one, and settings to apply first. The texts vary between empty, a lone space, too
    // short, out of range and "non trovato...", since these can be caught by different conditions.
    const struct {
        int box;
        QString text;
        int answer; // to the question the refusal asks (0: none)
        std::function<void()> setUp;
    } refusals[] = {
        {Supplier, QStringLiteral("Ross"), 0, {}},
        {CustomerName, QStringLiteral("non trovato..."), 0, {}},
        {Species, QStringLiteral("Or"), 0, {}},
        {Zone, QStringLiteral("A02"), 0, {}},
        {Weight, QStringLiteral("0"), 0, {}},
        {Price, QString(), 0, {}},
        {Price, QStringLiteral("abc"), 0, {}},
        {Vat, QStringLiteral("101"), 0, {}},
        {Packages, QStringLiteral("-2"), 0, {}},
        {Packages, QStringLiteral("0"), plat::vbCancel, {}},
        {Fao, QStringLiteral("SB"), 0, {}},
        {Origin, QStringLiteral("IT"), 0, {}},
        {Lot, QStringLiteral(" "), 0, {}},
        {LatinName, QStringLiteral("Sp"), 0, {}},
        {Family, QString(), 0, {}},
        {CommonName, QString(), 0, {}},
        {FishingGear, QStringLiteral("non trovato..."), 0, {}},
        {Size, QString(), 0, {}},
        {PhysicalState, QString(), 0, {}},
        {Processing, QString(), 0, {}},
        {Presentation, QStringLiteral("non trovato..."), 0, {}},
        {Comment, QString(300, u'x'), 0, [] { Settings().CopyCustomNameToComment = kFalse; }},
        {FirstLanding, QStringLiteral(" "), 0, {}},
        // A number typed by hand below the last one issued: Cancel.
        {AccountNumber, QStringLiteral("40"), plat::vbCancel, manualAccounts},
    };
    // Three customers, two commands and 24 bad boxes give 144 refusals. The customer's own notice
    // must stay silent in all of them, which a test of one kind of customer or one failing box
    // would not show.
    for (const auto& customer : customers) {
        for (int key : {plat::vbKeyF5, plat::vbKeyF4}) {
            for (const auto& refusal : refusals) {
                SCOPED_TRACE(
                    std::string(customer.name) + (key == plat::vbKeyF5 ? " add " : " modify ") +
                    std::to_string(refusal.box) + " \"" + refusal.text.toStdString() + "\"");
                // The settings start from their defaults in each pass and are then adjusted by the
                // case, before the window opens. Without the reset the manual numbering or the
                // comment setting of one case would carry over into the next.
                Settings() = SettingsRecord();
                if (refusal.setUp) refusal.setUp();
                Edita& e = saleOnRow1(customer.name, customer.code, refusal.box, refusal.text);
                const TextTable before = Data().DayBookTable;
                if (refusal.answer) plat::DialogScript::answer(refusal.answer);
                // A modification refused without a message of its own asks OK
                // or Cancel: OK.
                else if (key == plat::vbKeyF4)
                    plat::DialogScript::answer(plat::vbOK);
                e.previewKeyDown(key, 0);
                const QStringList told = plat::DialogScript::messages();
                EXPECT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
                // The stem "registrat" matches the Italian for "recorded" in its different
                // endings. A message with it would tell the agent the sale was stored although the
                // line has just been refused.
                for (const QString& message : told)
                    EXPECT_FALSE(message.contains(QStringLiteral("registrat")))
                        << message.toStdString();
                EXPECT_EQ(Data().DayBookTable, before);
                // The flag that marks a command in progress must be lowered on the refusal path
                // too; left up, later commands and list clicks would be ignored.
                EXPECT_FALSE(e.CommandRunning());
                UnloadForm<Edita>();
            }
        }
    }

    // The same lines complete: stored, and then the notice, once, on the
    // editor's notice line (no message: it would take the next line's keys).
    Settings() = SettingsRecord();
    for (const auto& customer : customers) {
        for (int key : {plat::vbKeyF5, plat::vbKeyF4}) {
            SCOPED_TRACE(std::string(customer.name) + (key == plat::vbKeyF5 ? " add" : " modify"));
            Edita& e = saleOnRow1(customer.name, customer.code, Comment, QString());
            e.previewKeyDown(key, 0);
            // The row to look at depends on the command: an add to a day of two rows lands on row
            // 3, a modification writes row 1, the one shown.
            const int stored = key == plat::vbKeyF5 ? 3 : 1;
            ASSERT_GE(Data().DayBookTable.rowCount(), stored);
            EXPECT_EQ(Data().DayBookTable(DayField::CustomerCode, stored),
                      QString::fromUtf8(customer.code));
            const QStringList told = plat::DialogScript::messages();
            EXPECT_TRUE(told.isEmpty()) << told.join(QStringLiteral(" | ")).toStdString();
            // The notice is expected after an add and for the two customers that have one. A
            // modification of the row, or a sale to the known customer, must leave the notice line
            // hidden.
            const bool toldNow = customer.storedNotice && key == plat::vbKeyF5;
            EXPECT_EQ(e.Avviso->isVisible(), toldNow) << e.Avviso->text().toStdString();
            if (toldNow) {
                EXPECT_TRUE(e.Avviso->text().contains(QString::fromUtf8(customer.storedNotice)));
            }
            // Read: the day's notices stay until then.
            QTest::mouseClick(e.Avviso, Qt::LeftButton);
            UnloadForm<Edita>();
        }
    }
    // The hooks are global, so the exclusion rule is withdrawn at the end; otherwise F0002 would
    // stay excluded in whatever runs next.
    SetEntryRuleHooks({});
}

// A press on the day list's line that is already selected shows its row
// again: after an add (the boxes hold the next line, the added row's line
// is selected) and over a row edited but not written.
TEST_F(EditaTest, APressOnTheSelectedLineShowsItsRowAgain) {
    // Each case leaves the editor on a row whose boxes no longer match the table, with list and
    // scroll bar already on that row. That is the state in which showing the row again could be
    // mistaken for nothing to do.
    const struct {
        const char* name;
        std::function<void(Edita&)> before;
        int row;
    } cases[] = {
        {"after an add",
         [](Edita& e) {
             EntryBoxes sale = ValidSale();
             sale[Comment] = QStringLiteral("8.90 - nessuno");
             fill(e, sale);
             e.previewKeyDown(plat::vbKeyF5, 0);
             ASSERT_EQ(Data().DayBookTable.rowCount(), 3);
             // After the add the boxes are ready for the next line while row 3 stays selected.
             // Changing the supplier makes sure they differ from the stored row, so the comparison
             // at the end cannot succeed by chance.
             e.Text1[Supplier]->setText(QStringLiteral("Coop"));
         },
         3},
        {"over an edited row",
         [](Edita& e) {
             e.hd->setValue(2);
             e.Text1[Comment]->setText(QStringLiteral("12.00"));
             e.Text1[Species]->setText(QStringLiteral("Rombo"));
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeDay(2);
        Edita& e = open();
        c.before(e);
        ASSERT_EQ(Sinks().dayList->selected(), c.row - 1);
        ASSERT_EQ(e.hd->value(), c.row);
        // The scroll bar already has this value, and setting an equal value emits no valueChanged.
        // The row must therefore be loaded explicitly here and not as a side effect of moving the
        // bar.
        EditorShowRow(c.row);
        for (int k = 0; k < box::Count; ++k)
            EXPECT_EQ(e.Text1[size_t(k)]->text(), Data().DayBookTable(DayFieldOfBox(k), c.row))
                << k;
        EXPECT_EQ(e.ShownRowPosition(), c.row);
        UnloadForm<Edita>();
        plat::DialogScript::clear();
    }
}

// A grey box cannot be scrolled by the agent: it shows the start of a text
// longer than itself, whoever wrote it, and a box locked by its tick over a
// long text shows its start too; the box typed in keeps its cursor where the
// typing goes on.
TEST_F(EditaTest, GreyBoxesShowTheStartOfTheirText) {
    writeDay(1);
    Edita& e = open();
    e.show();
    const QString longText =
        QStringLiteral("Rombo chiodato dell'Adriatico settentrionale, pescato con reti da posta");
    QList<int> grey;
    for (int k = 0; k < box::Count; ++k)
        if (!e.Text1[size_t(k)]->isEnabledTo(&e)) grey.append(k);
    // Without a grey box the loop below would check nothing and pass, so the test stops here if
    // the layout has none.
    ASSERT_FALSE(grey.isEmpty());
    for (int k : grey) {
        e.Text1[size_t(k)]->setText(longText);
        EXPECT_EQ(e.Text1[size_t(k)]->cursorPosition(), 0) << k;
    }
    // The species fill-in writes its grey boxes.
    TextTable& species = Data().Species;
    // The species table is cut to no rows and given a single one, so the lookup of "Rombo" has one
    // possible match. Its long texts go to the boxes filled from the species.
    species.resize(SpeciesField::Count, 0);
    species.appendRow({QStringLiteral("10"), QStringLiteral("Rombo"), longText, longText, longText,
                       longText, QStringLiteral("123"), QStringLiteral("TUR")});
    e.FillSpeciesFields(QStringLiteral("Rombo"));
    for (int k : {Vat, SpeciesCode}) {
        // The fill-in is of interest here only for boxes the agent cannot scroll, so both are
        // first confirmed to be among the grey ones found above.
        ASSERT_TRUE(grey.contains(k)) << k;
        EXPECT_FALSE(e.Text1[size_t(k)]->text().isEmpty()) << k;
        EXPECT_EQ(e.Text1[size_t(k)]->cursorPosition(), 0) << k;
    }

    const struct {
        QCheckBox* tick;
        int box;
    } locks[] = {{e.Check5, Supplier}, {e.Check9, Price}, {e.Check6, CustomerName}};
    for (const auto& lock : locks) {
        // The box is unlocked first because a disabled box takes no focus. The cursor is then put
        // at the end and the tick set again, so position 0 afterwards can come only from the
        // locking.
        lock.tick->setChecked(false);
        e.Text1[size_t(lock.box)]->setText(longText);
        // The agent has gone to its end.
        e.Text1[size_t(lock.box)]->setFocus(Qt::OtherFocusReason);
        e.Text1[size_t(lock.box)]->setCursorPosition(int(longText.size()));
        ASSERT_EQ(e.Text1[size_t(lock.box)]->cursorPosition(), longText.size());
        lock.tick->setChecked(true);
        EXPECT_FALSE(e.Text1[size_t(lock.box)]->isEnabled());
        EXPECT_EQ(e.Text1[size_t(lock.box)]->cursorPosition(), 0) << lock.box;
        lock.tick->setChecked(false);
    }

    QLineEdit* typed = e.Text1[Comment];
    typed->setFocus(Qt::OtherFocusReason);
    typed->clear();
    // The text arrives key by key. If the rule that sends grey boxes back to their start also
    // applied here, each character would land in front of the one before and the text would come
    // out scrambled.
    TypeText(typed, QStringLiteral("10.00 - solfiti"));
    EXPECT_EQ(typed->text(), QStringLiteral("10.00 - solfiti"));
    EXPECT_EQ(typed->cursorPosition(), typed->text().size());
}

TEST_F(EditaTest, ListClicksAreIgnoredWhileACommandRuns) {
    writeDay(3);
    Edita& e = open();
    e.hd->setValue(1);
    e.Text1[Species]->setText(QStringLiteral("Spigola"));
    bool enabledDuringSave = true;
    int rowDuringSave = 0;
    // The hook runs in the middle of the save, with the command still in progress. It makes the
    // calls that a click in the day list makes and notes what the window did, because the state
    // cannot be seen from outside until the key returns.
    SetSaveDayBookHook([&](bool) {
        EditorShowRow(3);
        EditorDayListSelected();
        enabledDuringSave = e.isEnabled();
        rowDuringSave = e.hd->value();
    });
    plat::DialogScript::answer(plat::vbOK);
    e.previewKeyDown(plat::vbKeyF7, 0);
    EXPECT_FALSE(enabledDuringSave);
    // Row 1 with its unsaved species is still shown, although row 3 was asked for during the save.
    // Had the click been obeyed, the text typed in the boxes would have been replaced.
    EXPECT_EQ(rowDuringSave, 1);
    EXPECT_EQ(e.Text1[Species]->text(), QStringLiteral("Spigola"));
    // Once the command is over a click moves the editor.
    EditorShowRow(3);
    EXPECT_EQ(e.hd->value(), 3);
    EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Cliente 3"));
}

TEST_F(EditaTest, DeleteAsksAndShowsTheRowBefore) {
    writeDay(3);
    Edita& e = open();
    e.hd->setValue(3);
    // The first round is cancelled and must leave all three rows. The second deletes the last row,
    // so the scroll bar's maximum drops to 2 and the editor goes to the row before.
    plat::DialogScript::answer(plat::vbCancel);
    e.previewKeyDown(plat::vbKeyF3, 0);
    EXPECT_EQ(Data().DayBookTable.rowCount(), 3);
    plat::DialogScript::answer(plat::vbOK);
    e.previewKeyDown(plat::vbKeyF3, 0);
    // The question names the sale.
    EXPECT_EQ(
        plat::DialogScript::messages().last(),
        QStringLiteral("OK per cancellare la voce n. 3\r\nriga 0003: Cliente 3 (C0003), Orata"));
    ASSERT_EQ(Data().DayBookTable.rowCount(), 2);
    EXPECT_EQ(Sinks().dayList->count(), 2);
    EXPECT_EQ(e.hd->maximum(), 2);
    EXPECT_EQ(e.hd->value(), 2);
    EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Cliente 2"));
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_EQ(e.EntryStatus(), QStringLiteral("NORMALE"));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Aggiunge/Modifica/Cancella - n.Voci = 2"));
}

// Every question before the editor deletes defaults to Cancel: Enter or a
// Space typed on the real box, as a hurried user answers it, deletes
// nothing.
TEST_F(EditaTest, DeleteQuestionsDefaultToCancel) {
    // A deletion seen from its question: how many rows the day has, which one is shown, how many
    // earlier questions are passed with OK, and the command that starts it. Emptying the day asks
    // twice, so it appears once for each question.
    struct Case {
        const char* name;
        int rows;
        int shown;    // the row shown when the command runs
        int okBefore; // questions answered OK before the one looked at
        std::function<void(Edita&)> command;
        const char* question;
    };
    const auto deleteKey = [](Edita& e) { e.previewKeyDown(plat::vbKeyF3, 0); };
    const auto emptyDay = [](Edita& e) { e.MenuCancellaTutto->trigger(); };
    const Case cases[] = {
        {"onlyRow", 1, 1, 0, deleteKey,
         "OK per cancellare la voce n. 1\r\nriga 0001: Cliente 1 (C0001), Orata"},
        {"rowOfMany", 3, 2, 0, deleteKey,
         "OK per cancellare la voce n. 2\r\nriga 0002: Cliente 2 (C0002), Orata"},
        {"emptyTheDay", 3, 1, 0, emptyDay, "OK per cancellare tutti i dati..."},
        {"emptyTheDaySure", 3, 1, 1, emptyDay, "Sei sicuro?...OK per confermare"},
    };
    for (const Case& c : cases) {
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Space ? " space" : " enter"));
            writeDay(c.rows);
            Edita& e = open();
            e.show();
            e.hd->setValue(c.shown);
            // The rows are copied out as plain lists before the command, so the comparison at the
            // end covers the content of all the rows and not just their number.
            const QList<QStringList> before = [] {
                QList<QStringList> rows;
                for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
                    rows.append(Data().DayBookTable.row(r).toList());
                return rows;
            }();
            for (int i = 0; i < c.okBefore; ++i)
                plat::DialogScript::answer(plat::vbOK);
            bool looked = false;
            // The callback runs while the question is open and sends a real key to whatever has
            // the focus. The key presses the default button, so the result depends on the box
            // itself and not on a scripted answer. For the second question of emptying the day,
            // the queued OK deals with the first.
            plat::DialogScript::look([&](QWidget*) {
                looked = true;
                TypeKeyToFocus(key, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
            });
            c.command(e);
            // Had no question come up, the callback would not have run and the rows might be
            // unchanged for another reason. This check makes the result count.
            EXPECT_TRUE(looked);
            ASSERT_FALSE(plat::DialogScript::log().isEmpty());
            const plat::ShownBox& asked = plat::DialogScript::log().last();
            EXPECT_EQ(asked.text, QString::fromUtf8(c.question));
            // The style value packs several choices: the low three bits hold the set of buttons
            // and the bits of 0x300 the default one. Masking each part lets the icon vary without
            // breaking the check.
            EXPECT_EQ(asked.buttons & 0x7, plat::vbOKCancel);
            EXPECT_EQ(asked.buttons & 0x300, plat::vbDefaultButton2);
            QList<QStringList> after;
            for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
                after.append(Data().DayBookTable.row(r).toList());
            EXPECT_EQ(after, before);
            EXPECT_FALSE(Data().DayBookChanged);
            UnloadForm<Edita>();
            plat::DialogScript::clear();
        }
    }
}

TEST_F(EditaTest, DeletingTheOnlyRowAsksAndReachesTheFile) {
    writeDay(1);
    Edita& e = open();
    plat::DialogScript::answer(plat::vbCancel);
    e.previewKeyDown(plat::vbKeyF3, 0);
    EXPECT_EQ(Data().DayBookTable(DayField::Supplier, 1), QStringLiteral("Pescheria Rossi"));
    EXPECT_FALSE(Data().DayBookChanged);

    plat::DialogScript::answer(plat::vbOK);
    e.previewKeyDown(plat::vbKeyF3, 0);
    EXPECT_EQ(
        plat::DialogScript::messages().last(),
        QStringLiteral("OK per cancellare la voce n. 1\r\nriga 0001: Cliente 1 (C0001), Orata"));
    // A day is not left without rows: deleting the last one puts the placeholder back in row 1.
    // The changed flag goes up, so the deletion can still reach the file.
    EXPECT_EQ(Data().DayBookTable.row(1), PlaceholderDayBookRow());
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_EQ(e.EntryStatus(), QStringLiteral("BENE"));

    plat::DialogScript::answer(plat::vbOK);
    e.previewKeyDown(plat::vbKeyF7, 0);
    // The placeholder counts as one row in the question and is written like a sale. Loading the
    // file again must recognise it as the placeholder, or the deleted day would come back with a
    // bogus sale in it.
    EXPECT_EQ(plat::DialogScript::messages().last(),
              QStringLiteral("OK per salvare 1 dati immessi...\r\nnel file del giorno ") +
                  Day().DayDateText);
    ASSERT_EQ(fileLines().size(), 1);
    LoadDayBook();
    EXPECT_TRUE(IsPlaceholderDay());
}

TEST_F(EditaTest, SavingAnUntouchedEmptyDayHasNothingToDo) {
    Edita& e = open();
    // The count is raised by hand so that its reset can be seen: even a save with nothing to do
    // sets it back to 0, while no question is asked and no file is created.
    Vals().AddsSinceSave = 3;
    e.previewKeyDown(plat::vbKeyF7, 0);
    EXPECT_EQ(plat::DialogScript::messages(), QStringList{QStringLiteral("nulla da fare...")});
    EXPECT_FALSE(QFile::exists(Day().DayFilePath));
    EXPECT_EQ(Vals().AddsSinceSave, 0);
    EXPECT_TRUE(e.Command5->isEnabled());
}

TEST_F(EditaTest, CancelledSaveLeavesTheFileAndRestartsTheCount) {
    writeDay(2);
    const QByteArray before = app.read(QStringLiteral("2024/20240315.txt"));
    Edita& e = open();
    e.Text1[Species]->setText(QStringLiteral("Spigola"));
    e.previewKeyDown(plat::vbKeyF4, 0);
    Vals().AddsSinceSave = 4;
    plat::DialogScript::answer(plat::vbCancel);
    // The save is called directly because its result says how it ended, which the key does not
    // return. Cancel keeps the changed flag, so the rows still count as unsaved, but restarts the
    // count from 4 to 0 and so puts off the next automatic save.
    EXPECT_EQ(e.Command20_Click(), Edita::SaveResult::Cancelled);
    EXPECT_EQ(app.read(QStringLiteral("2024/20240315.txt")), before);
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_EQ(Vals().AddsSinceSave, 0);
}

TEST_F(EditaTest, CancellaTuttoLeavesThePlaceholderAndTheNextSaveWritesIt) {
    writeDay(3);
    Edita& e = open();
    e.hd->setValue(3);
    // Emptying the day takes two confirmations. OK followed by Cancel must leave all three rows,
    // which shows that the first OK alone deletes nothing.
    plat::DialogScript::answer(plat::vbOK);
    plat::DialogScript::answer(plat::vbCancel);
    e.MenuCancellaTutto->trigger();
    EXPECT_EQ(Data().DayBookTable.rowCount(), 3);

    plat::DialogScript::answer(plat::vbOK);
    plat::DialogScript::answer(plat::vbOK);
    e.MenuCancellaTutto->trigger();
    // The log still holds the two questions of the cancelled round, so they are skipped and the
    // second round's pair is compared in order.
    EXPECT_EQ(plat::DialogScript::messages().mid(2),
              (QStringList{QStringLiteral("OK per cancellare tutti i dati..."),
                           QStringLiteral("Sei sicuro?...OK per confermare")}));
    ASSERT_EQ(Data().DayBookTable.rowCount(), 1);
    EXPECT_EQ(Data().DayBookTable.row(1), PlaceholderDayBookRow());
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_EQ(Sinks().dayList->items(), QStringList{NewFirstRowText()});
    EXPECT_EQ(e.hd->maximum(), 1);
    EXPECT_EQ(e.Text1[Supplier]->text(), QStringLiteral("Modificare questa riga..."));

    plat::DialogScript::answer(plat::vbOK);
    e.MenuSalva->trigger();
    ASSERT_EQ(fileLines().size(), 1);
    EXPECT_TRUE(
        fileLines().first().startsWith(QStringLiteral("0001\tModificare questa riga...\t")));
}

TEST_F(EditaTest, FailedSaveOnClosingKeepsTheEditorOpen) {
    writeDay(2);
    Edita& e = open();
    e.Text1[Species]->setText(QStringLiteral("Spigola"));
    e.previewKeyDown(plat::vbKeyF4, 0);
    ASSERT_TRUE(Data().DayBookChanged);
    // The day's folder has gone: the write cannot succeed.
    Day().DayFilePath = app.file(QStringLiteral("gone/20240315.txt"));

    plat::DialogScript::answer(plat::vbOK);
    // close() returns false when the window refuses to close. The agent agreed to save and the
    // write failed, so closing would lose the change: the editor stays loaded, the changed flag
    // stays up and the new species is still in the table.
    EXPECT_FALSE(e.close());
    ASSERT_TRUE(FormLoaded<Edita>());
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(Vals().EditorOpen, kTrue);
    EXPECT_EQ(e.EntryStatus(), QStringLiteral("ERRORE"));
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_TRUE(plat::DialogScript::messages().last().startsWith(QStringLiteral("Errore ")));
    EXPECT_TRUE(
        plat::DialogScript::messages().last().contains(QStringLiteral(" durante il salvataggio")));
    EXPECT_EQ(Data().DayBookTable(DayField::Species, 1), QStringLiteral("Spigola"));

    // Once the folder is back, closing saves and goes on.
    Day().DayFilePath = app.file(QStringLiteral("2024/20240315.txt"));
    bool closed = false;
    EditorWindowHooks hooks;
    hooks.closed = [&] { closed = true; };
    // The hook reports that closing went all the way through. It is set after the failed attempt,
    // so it can be raised only by the second one, where the path is valid again and the save
    // succeeds.
    SetEditorWindowHooks(hooks);
    plat::DialogScript::answer(plat::vbOK);
    EXPECT_TRUE(e.close());
    EXPECT_TRUE(closed);
    EXPECT_EQ(Vals().EditorOpen, kFalse);
    EXPECT_FALSE(Data().DayBookChanged);
    EXPECT_TRUE(fileLines().first().contains(QStringLiteral("Spigola")));
}

// Closing and answering Cancel to the save question leaves the file as it
// was, and the day list, which stays on screen behind the start form, shows
// the file's rows rather than the ones left unsaved.
TEST_F(EditaTest, ClosingWithoutSavingShowsTheFilesRowsInTheDayList) {
    writeDay(2);
    Edita& e = open();
    const QByteArray before = app.read(QStringLiteral("2024/20240315.txt"));
    // List lines and table are copied before any change, while they still match the file. They are
    // the measure for what must be back on screen after closing.
    const QStringList fileRows = Sinks().dayList->items();
    const TextTable fileTable = Data().DayBookTable;
    ASSERT_EQ(fileRows.size(), 2);
    e.Text1[Species]->setText(QStringLiteral("Spigola"));
    // Two kinds of unsaved work are made: row 1 is modified and a third row added. Undoing them
    // means both restoring a line and removing one, so a refresh of the count or of the text alone
    // would be noticed.
    e.previewKeyDown(plat::vbKeyF4, 0);
    EntryBoxes sale = ValidSale();
    sale[CustomerName] = QStringLiteral("Cliente nuovo");
    fill(e, sale);
    e.previewKeyDown(plat::vbKeyF5, 0);
    ASSERT_EQ(Sinks().dayList->count(), 3);
    ASSERT_NE(Sinks().dayList->item(0), fileRows[0]);

    bool closed = false;
    EditorWindowHooks hooks;
    hooks.closed = [&] { closed = true; };
    SetEditorWindowHooks(hooks);
    plat::DialogScript::answer(plat::vbCancel);
    EXPECT_TRUE(e.close());
    EXPECT_TRUE(closed);
    EXPECT_EQ(plat::DialogScript::messages().last(), SaveQuestionText(3));
    EXPECT_EQ(app.read(QStringLiteral("2024/20240315.txt")), before);
    EXPECT_EQ(Sinks().dayList->items(), fileRows);
    // After Cancel the table, like the list, is back to the file's two rows, and the changed flag
    // is down. Work refused at the question must not linger in memory, where a later save could
    // write it.
    EXPECT_EQ(Data().DayBookTable.rows(), fileTable.rows());
    EXPECT_FALSE(Data().DayBookChanged);
    EXPECT_GE(Sinks().dayList->selected(), 0) << "a line stays selected";
}

TEST_F(EditaTest, ClosingKeepsTheLockTicks) {
    Settings().EditorOption5 = kTrue;
    Edita& e = open();
    EXPECT_TRUE(e.Check5->isChecked());
    EXPECT_FALSE(e.Text1[Supplier]->isEnabledTo(&e));
    EXPECT_FALSE(e.Check7->isChecked()); // a stored 1 is not a tick
    // Unticking one lock and ticking another shows both directions of the change on closing. The
    // settings file takes VB truth values, -1 for a tick and 0 for none, which is also why a
    // stored 1 does not count as ticked.
    e.Check5->setChecked(false);
    e.Check7->setChecked(true);
    EXPECT_TRUE(e.close()); // nothing changed: no question
    EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
    const QString ini = Paths().SettingsFilePath;
    EXPECT_EQ(plat::GetPrivateProfileString(QStringLiteral("VELMO"), QStringLiteral("flag5"), {},
                                            128, ini),
              QStringLiteral("0"));
    EXPECT_EQ(plat::GetPrivateProfileString(QStringLiteral("VELMO"), QStringLiteral("flag6"), {},
                                            128, ini),
              QStringLiteral("0"));
    EXPECT_EQ(plat::GetPrivateProfileString(QStringLiteral("VELMO"), QStringLiteral("flag7"), {},
                                            128, ini),
              QStringLiteral("-1"));
    // The record in memory is brought up to date along with the file, so an editor opened later in
    // the same session finds the same ticks.
    EXPECT_EQ(Settings().EditorOption7, kTrue);
}

TEST_F(EditaTest, CustomerLockTicksExcludeEachOther) {
    Edita& e = open();
    e.Check6->setChecked(true);
    EXPECT_FALSE(e.Text1[CustomerName]->isEnabledTo(&e));
    // Locking the code releases the name. The two ticks give way to each other so that one of the
    // customer boxes stays open for entry; with both locked no customer could be entered.
    e.Check7->setChecked(true);
    EXPECT_FALSE(e.Check6->isChecked());
    EXPECT_TRUE(e.Text1[CustomerName]->isEnabledTo(&e));
    EXPECT_FALSE(e.Text1[CustomerCode]->isEnabledTo(&e));
    // PageDown switches between name entry and code entry.
    e.previewKeyDown(plat::vbKeyPageDown, 0);
    EXPECT_TRUE(e.Check6->isChecked());
    EXPECT_FALSE(e.Check7->isChecked());
    e.previewKeyDown(plat::vbKeyPageUp, 0);
    EXPECT_TRUE(e.Check7->isChecked());
    for (QCheckBox* c : {e.Check8, e.Check9})
        c->setChecked(true);
    EXPECT_FALSE(e.Text1[Weight]->isEnabledTo(&e));
    EXPECT_FALSE(e.Text1[Price]->isEnabledTo(&e));
}

TEST_F(EditaTest, CreditNoteLayoutFollowsThePrice) {
    writeDay(1);
    Edita& e = open();
    // The leading space is deliberate: the sign must be recognised although it is not the first
    // character. The layout follows the text as it changes, with no command needed.
    e.Text1[Price]->setText(QStringLiteral(" -12,50"));
    EXPECT_EQ(e.Label1[12]->text(), QStringLiteral("Rif. Fattura"));
    EXPECT_TRUE(e.Text1[AccountReference]->isVisibleTo(&e));
    EXPECT_TRUE(e.Text1[AccountReference]->isEnabledTo(&e));
    EXPECT_FALSE(e.Text1[AccountNumber]->isVisibleTo(&e));
    // Both numbers are given a value while the credit-note layout is on. Going back to a positive
    // price must empty them, so that a sale does not keep numbers entered for a credit note.
    e.Text1[InvoiceNumber]->setText(QStringLiteral("na5"));
    e.Text1[TransportDocNumber]->setText(QStringLiteral("004"));
    e.Text1[Price]->setText(QStringLiteral("12,50"));
    EXPECT_EQ(e.Label1[12]->text(), QStringLiteral("Rif. DDT"));
    EXPECT_FALSE(e.Text1[AccountReference]->isVisibleTo(&e));
    EXPECT_EQ(e.Text1[InvoiceNumber]->text(), QString());
    EXPECT_EQ(e.Text1[TransportDocNumber]->text(), QString());
    // The price line follows what is typed.
    EXPECT_EQ(e.Label2->text(), QString::fromUtf8("12,50x20=250,00 + IVA 25,00 = 275,00 €/kg"));
}

TEST_F(EditaTest, EditableConsignmentBoxesOnlyChangeTheCaption) {
    writeDay(1);
    // With the consignment boxes both shown and editable, a negative price may change the caption
    // but must not hide or lock the account number, which the agent can be filling in.
    Settings().EditConsignment = kTrue;
    Settings().ShowConsignmentBoxes = kTrue;
    Edita& e = open();
    EXPECT_TRUE(e.Text1[AccountNumber]->isEnabledTo(&e));
    EXPECT_FALSE(e.Text1[ControlMark]->isEnabledTo(&e));
    e.Text1[Price]->setText(QStringLiteral("-3"));
    EXPECT_EQ(e.Label1[12]->text(), QStringLiteral("Rif. Fattura"));
    EXPECT_TRUE(e.Text1[AccountNumber]->isVisibleTo(&e));
    EXPECT_TRUE(e.Text1[AccountNumber]->isEnabledTo(&e));
}

TEST_F(EditaTest, FontSizeReachesTheMainBoxesOnly) {
    Settings().EditorFontSize = 14;
    Edita& e = open();
    // The size chosen in the settings reaches the entry boxes and their labels, while boxes such
    // as Fao and the merge codes keep their own font, so both sides of the division are sampled.
    EXPECT_DOUBLE_EQ(e.Text1[FishingGear]->font().pointSizeF(), 14);
    EXPECT_DOUBLE_EQ(e.Text1[Size]->font().pointSizeF(), 14);
    EXPECT_DOUBLE_EQ(e.Label1[18]->font().pointSizeF(), 14);
    EXPECT_NE(e.Text1[Fao]->font().pointSizeF(), 14);
    EXPECT_NE(e.Text1[MergeCodes]->font().pointSizeF(), 14);
    EXPECT_NE(e.Label1[16]->font().pointSizeF(), 14);
}

TEST_F(EditaTest, StatusFaces) {
    Edita& e = open();
    // The status is matched without regard to case and reported in capitals. An unknown word such
    // as "altro" is ignored, and the last valid status stays with its face.
    e.ShowEntryStatus(QStringLiteral("bene"));
    EXPECT_TRUE(e.Image3->isVisibleTo(&e));
    EXPECT_FALSE(e.Image2->isVisibleTo(&e));
    e.ShowEntryStatus(QStringLiteral("altro"));
    EXPECT_EQ(e.EntryStatus(), QStringLiteral("BENE"));
    e.ShowEntryStatus(QStringLiteral("Errore"));
    EXPECT_TRUE(e.Image1->isVisibleTo(&e));
    EXPECT_FALSE(e.Image3->isVisibleTo(&e));
}

TEST_F(EditaTest, SyncDayListSelectionFindsTheCustomersNumber) {
    writeDay(3);
    Edita& e = open();
    // Two rows now match the name searched: row 2, whose number is blank, and row 3, renamed in
    // lower case. The search must ignore case and pass over the blank number, so it answers 003; a
    // name found in no row gives an empty text.
    Data().DayBookTable(DayField::TransportDocNumber, 2) = QStringLiteral("   ");
    Data().DayBookTable(DayField::CustomerName, 3) = QStringLiteral("cliente 2");
    EXPECT_EQ(e.SyncDayListSelection(QStringLiteral("CLIENTE 2")), QStringLiteral("003"));
    EXPECT_EQ(e.SyncDayListSelection(QStringLiteral("Nessuno")), QString());
}

} // namespace

namespace {

TEST_F(EditaTest, ConsignmentBoxesFollowTheTwoSettings) {
    Edita& e = open();
    // The settings change after the window is open, so ShowEditorFields must be called again to
    // apply them. Showing and editing are independent: here the boxes are visible but locked,
    // below they are hidden but enabled.
    Settings().ShowConsignmentBoxes = kTrue;
    Settings().EditConsignment = kFalse;
    ShowEditorFields(e);
    for (int k = 10; k <= 15; ++k) {
        EXPECT_TRUE(e.Text1[size_t(k)]->isVisibleTo(&e)) << k;
        EXPECT_TRUE(e.Label1[size_t(k)]->isVisibleTo(&e)) << k;
        EXPECT_FALSE(e.Text1[size_t(k)]->isEnabledTo(&e)) << k;
    }
    Settings().ShowConsignmentBoxes = kFalse;
    Settings().EditConsignment = kTrue;
    ShowEditorFields(e);
    // This loop stops at 14, unlike the one above, because the control mark does not follow the
    // edit setting: it stays disabled together with its label.
    for (int k = 10; k <= 14; ++k) {
        EXPECT_FALSE(e.Text1[size_t(k)]->isVisibleTo(&e)) << k;
        EXPECT_TRUE(e.Text1[size_t(k)]->isEnabledTo(&e)) << k;
    }
    EXPECT_FALSE(e.Text1[ControlMark]->isEnabledTo(&e));
    EXPECT_FALSE(e.Label1[15]->isEnabledTo(&e));
}

} // namespace

namespace {

// The add's guard is given back on its error path: the corrected line is
// added at the next F5 instead of being ignored as a second add.
TEST_F(EditaTest, AfterARefusedAddTheCorrectedLineIsAdded) {
    writeDay(2);
    Edita& e = open();
    EntryBoxes sale = ValidSale();
    sale[Lot].clear();
    fill(e, sale);
    e.previewKeyDown(plat::vbKeyF5, 0);
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    // The flag is checked right after the refusal, before the second attempt, so a failure points
    // to the error path and not to the add that follows.
    EXPECT_FALSE(e.CommandRunning());
    ASSERT_EQ(Data().DayBookTable.rowCount(), 2);

    e.Text1[Lot]->setText(QStringLiteral("ROS240101"));
    e.previewKeyDown(plat::vbKeyF5, 0);
    // The message count is still 1, so the corrected line went in without a further word, and the
    // third row shows that it was really stored.
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_EQ(Data().DayBookTable.rowCount(), 3);
    EXPECT_EQ(e.EntryStatus(), QStringLiteral("BENE"));
    EXPECT_FALSE(e.CommandRunning());
}

} // namespace
