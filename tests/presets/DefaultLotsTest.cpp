// Default lots: the add rule, the proposed lot, and the window's working copy
// that only "Salva" writes to "LottiPredeiniti.txt".

#include "PresetsTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "presets/Lotti_predefiniti.h"
#include "store/EditorBoxes.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Gives the entries' texts in row order, with blank and repeated entries kept, so a comparison
// checks order, count and duplicates at once.
QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// A double click as the mouse gives it: press, release, double click, release.
void doubleClick(QWidget* w) {
    const QPointF at(5, 5);
    const QEvent::Type steps[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
    for (QEvent::Type t : steps) {
        // In Qt a release event names the button in button() but no longer lists it among the held
        // buttons(), hence NoButton for the two releases.
        const bool down = t != QEvent::MouseButtonRelease;
        QMouseEvent e(t, at, w->mapToGlobal(at), Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

// SetUp runs once app and editor are built, so the program paths are set with the temporary folder
// already there. Members are destroyed in reverse order: the editor goes before the folder.
class DefaultLotsTest : public ::testing::Test {
protected:
    void SetUp() override { InitProgramPaths(); }

    // Opens the window as the editor does and runs `steps` while it is shown;
    // true when it had closed itself by the end.
    bool open(const std::function<void(Lotti_predefiniti&)>& steps) {
        return RunShownWindow<Lotti_predefiniti>(&ShowDefaultLots, steps);
    }

    TempAppFolder app;
    PresetEditorStandIn editor;
};

} // namespace

TEST(DefaultLotRules, OnlyLotsLongerThanThreeCharactersAreAddedWithoutTheirBlanks) {
    // An empty result means nothing is to be added. The length counts after trimming: "  AB  " is
    // six characters typed but two left, so it is refused. The limit lies between "ABC" and
    // "ABCD", and the blank inside "L 2026" stays.
    const struct {
        const char* typed;
        const char* added;
    } cases[] = {{"ABC", ""},    {" ABCD ", "ABCD"}, {"ABCD", "ABCD"},
                 {"  AB  ", ""}, {"", ""},           {"L 2026", "L 2026"}};
    for (const auto& c : cases)
        EXPECT_EQ(LotToAdd(QString::fromUtf8(c.typed)), QString::fromUtf8(c.added)) << c.typed;
}

TEST(DefaultLotRules, TheProposedLotIsTheComputersDateAfterTheSupplierLotCode) {
    // A plain TEST has no fixture SetUp, so the paths are set here.
    InitProgramPaths();
    // The two dates differ so that the result shows its source: 12 January gives 20260112, while
    // the day book's 5 January would give 20260105.
    Vals().Today = QDate(2026, 1, 12);
    Day().DayDateText = QStringLiteral("05/01/2026"); // the day book's day plays no part
    // Set before the first check on purpose: the code is there, yet the lot is the bare date until
    // AutoLots is on.
    Current().LookupResult = QStringLiteral("PSC");
    EXPECT_EQ(ProposedLot(), QStringLiteral("20260112"));
    Settings().AutoLots = kTrue;
    EXPECT_EQ(ProposedLot(), QStringLiteral("PSC20260112"));
}

TEST_F(DefaultLotsTest, WithoutAFileTheListIsEmptyUntilSalvaWritesIt) {
    open([&](Lotti_predefiniti& w) {
        // Answers are used up in the order queued: Cancel goes to the first Reset, OK to the
        // second.
        plat::DialogScript::answer(plat::vbCancel);
        plat::DialogScript::answer(plat::vbOK);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Lotti Predefiniti"));
        EXPECT_EQ(w.List1->count(), 0);
        // Four lots are typed and three added: "ABC" is too short, and " ABCD " trims to the same
        // text as "ABCD", which is kept twice because duplicates are allowed.
        for (const char* typed : {"ABC", " ABCD ", "ABCD", "LOTTO 7"}) {
            w.Text1->setText(QString::fromUtf8(typed));
            w.Command4->click();
        }
        EXPECT_EQ(items(w.List1), (QStringList{"ABCD", "ABCD", "LOTTO 7"}));
        EXPECT_EQ(w.Text1->text(), QStringLiteral("LOTTO 7")) << "the entry box keeps its text";
        EXPECT_FALSE(app.exists(QStringLiteral("LottiPredeiniti.txt")));
        w.Command2->click(); // Salva
        w.Command5->click(); // Reset, Cancel: the list stays
        EXPECT_EQ(w.List1->count(), 3);
        w.Command5->click(); // Reset, OK
        EXPECT_EQ(w.List1->count(), 0);
        // The three entries come back because Reset emptied only the list in the window, not the
        // file Salva wrote.
        w.Command3->click(); // Carica Lista: the file again
        EXPECT_EQ(w.List1->count(), 3);
    });
    const QStringList shown = plat::DialogScript::messages();
    // One message for opening without a file and one for each Reset. Adding, saving and loading
    // the existing file show none.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("nessuna lista disponibile"));
    EXPECT_EQ(shown[1], QStringLiteral("OK per cancellare la lista attuale"));
    EXPECT_EQ(app.read(QStringLiteral("LottiPredeiniti.txt")),
              QByteArray("ABCD\r\nABCD\r\nLOTTO 7\r\n"));
}

TEST_F(DefaultLotsTest, ChangesWithoutSalvaAreDroppedAndAnEmptyListSavesAnEmptyFile) {
    // The blank line in the middle counts as an entry, but the line end after L3 does not start a
    // fourth.
    app.write(QStringLiteral("LottiPredeiniti.txt"), "L1\r\n\r\nL3\r\n");
    plat::DialogScript::answer(plat::vbOK);
    const bool closed = open([&](Lotti_predefiniti& w) {
        EXPECT_EQ(items(w.List1), (QStringList{"L1", "", "L3"})) << "an empty line is an entry";
        w.Command5->click();
        EXPECT_EQ(w.List1->count(), 0);
        // The key goes to the list, not to the window itself, so Esc has to work while a child
        // holds the focus.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w.List1, &esc);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(app.read(QStringLiteral("LottiPredeiniti.txt")), QByteArray("L1\r\n\r\nL3\r\n"));

    open([&](Lotti_predefiniti& w) {
        EXPECT_EQ(w.List1->count(), 3) << "the next opening shows the file again";
        // Emptied directly, not through Reset, so no question is asked and no answer has to be
        // queued.
        w.List1->clear();
        w.Command2->click();
    });
    EXPECT_EQ(app.read(QStringLiteral("LottiPredeiniti.txt")), QByteArray());
    open([&](Lotti_predefiniti& w) { EXPECT_EQ(w.List1->count(), 0); });
    // The single message is the Reset of the first opening. A missing file would have added
    // "nessuna lista disponibile", so this also shows that Salva left an empty file rather than
    // none.
    EXPECT_EQ(plat::DialogScript::messages().size(), 1) << "an empty file opens without a message";
}

TEST_F(DefaultLotsTest, CancellaRemovesTheSelectedLotAndAsksForOneWithoutSelection) {
    app.write(QStringLiteral("LottiPredeiniti.txt"), "A111\r\nB222\r\nC333\r\n");
    open([&](Lotti_predefiniti& w) {
        w.List1->setCurrentRow(0);
        plat::DialogScript::answer(plat::vbNo);
        w.Command6->click(); // asked naming the lot: No keeps it
        EXPECT_EQ(items(w.List1), (QStringList{"A111", "B222", "C333"}));
        plat::DialogScript::answer(plat::vbYes);
        w.Command6->click();
        EXPECT_EQ(items(w.List1), (QStringList{"B222", "C333"}));
        EXPECT_EQ(w.List1->currentRow(), 0) << "the entry that took its place";
        w.List1->setCurrentRow(1);
        plat::DialogScript::answer(plat::vbYes);
        w.Command6->click();
        EXPECT_EQ(items(w.List1), QStringList{"B222"});
        EXPECT_EQ(w.List1->currentRow(), -1) << "after the last entry none is selected";
        // With nothing selected the click removes nothing: it shows the request to select a lot
        // and moves the selection to the first row.
        w.Command6->click();
        EXPECT_EQ(w.List1->count(), 1);
        EXPECT_EQ(w.List1->currentRow(), 0);
        w.List1->clear();
        w.Command6->click(); // an empty list: nothing
    });
    // Five clicks give four messages: A111 is asked about twice, for No and then Yes, and the
    // click on the empty list is silent.
    EXPECT_EQ(plat::DialogScript::messages(),
              (QStringList{QStringLiteral("Eliminare\r\nA111\r\ndalla lista?"),
                           QStringLiteral("Eliminare\r\nA111\r\ndalla lista?"),
                           QStringLiteral("Eliminare\r\nC333\r\ndalla lista?"),
                           QStringLiteral("selezionare il lotto da cancellare...")}));
}

TEST_F(DefaultLotsTest, ADoubleClickedLotGoesIntoTheEditorsLotBox) {
    // The second line is blank, which makes row 1 an empty entry.
    app.write(QStringLiteral("LottiPredeiniti.txt"), "A111\r\n\r\n");
    // Filled beforehand, so that an emptied box can be told from one never written.
    editor.setBox(box::Lot, QStringLiteral("old"));
    Vals().Today = QDate(2026, 3, 4);
    const bool closed = open([&](Lotti_predefiniti& w) {
        doubleClick(w.Text1);
        EXPECT_EQ(w.Text1->text(), QStringLiteral("20260304"));
        EXPECT_EQ(w.List1->count(), 2) << "a proposed lot is not added by itself";
        w.List1->setCurrentRow(1);
        w.List1_DblClick();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(editor.box(box::Lot), QString()) << "the empty entry empties the lot box";

    open([&](Lotti_predefiniti& w) {
        w.List1->setCurrentRow(0);
        // An item view takes its mouse events on the viewport, so the double click is sent there
        // and not to the list widget.
        doubleClick(w.List1->viewport());
    });
    EXPECT_EQ(editor.box(box::Lot), QStringLiteral("A111"));
}

TEST_F(DefaultLotsTest, ASalvaThatCannotWriteIsReported) {
    // A folder holds the file's name: the list cannot be written.
    QDir().mkpath(app.file(QStringLiteral("LottiPredeiniti.txt")));
    open([&](Lotti_predefiniti& w) {
        w.Text1->setText(QStringLiteral("ABCD"));
        w.Command4->click();
        w.Command2->click();
    });
    const QStringList shown = plat::DialogScript::messages();
    // The first message comes from the opening, which finds no list to read, and the second from
    // Salva. Only the fixed start of the second is compared.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("La lista dei lotti non è stata salvata:")));
}
