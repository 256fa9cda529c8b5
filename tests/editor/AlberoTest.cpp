// The day list window offscreen: the lists the data store fills, its
// layout, the editor it opens and moves, the focus rule and the key that
// hides the main window.

#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "core/Albero2.h"
#include "core/EditorLink.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DayList.h"
#include "store/DayListModel.h"
#include "store/ListSink.h"
#include "store/ListWidgetSink.h"
#include "store/StoreWindows.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

#include <gtest/gtest.h>

namespace {

using namespace box;

class AlberoTest : public ::testing::Test {
protected:
    TempAppFolder app;

    void SetUp() override {
        UseProgramFolder(app);
        FillSuppliers();
        LinkTheEditor();
    }

    void TearDown() override {
        if (FormLoaded<Edita>()) UnloadForm<Edita>();
        if (FormLoaded<Albero>()) UnloadForm<Albero>();
        UnloadMainWindow();
    }

    // A day of `rows` sales in 2024/20240315.txt, chosen as the open day.
    void chooseDay(int rows) {
        ChooseDay(app);
        ASSERT_TRUE(WriteDaySales(rows, [](EntryBoxes& b, int r) {
            b[CustomerName] = QStringLiteral("Cliente %1").arg(r);
        }));
    }

    static void sendKey(QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(w, &press);
    }
    static void sendFocusIn(QWidget* w) {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(w, &in);
    }
};

// The store's day-list loaders fill the window's lists; closing the window
// gives the store its memory lists back.
TEST_F(AlberoTest, FillsTheStoresDayLists) {
    Albero& list = TheDayList();
    auto* sink = dynamic_cast<DayListModel*>(Sinks().dayList);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->widget(), list.ListaVoci);
    EXPECT_EQ(list.ListaVoci->model(), sink);
    EXPECT_NE(dynamic_cast<ListWidgetSink*>(Sinks().dayListTitle), nullptr);
    chooseDay(3);
    LoadDayBook();
    FillDayListHeader();
    ASSERT_EQ(list.ListaVoci->count(), 3);
    EXPECT_EQ(list.ListaVoci->lineText(1), FormatDayBookRow(2));
    ASSERT_EQ(list.Titoli->count(), 1);
    EXPECT_EQ(list.Titoli->item(0)->text(), DayListHeaderText());
    EXPECT_EQ(list.ListaVoci->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(list.ListaVoci->font().pointSizeF(), Settings().ListFontSize);
    EXPECT_EQ(DayListWindow(), &list);

    UnloadForm<Albero>();
    EXPECT_EQ(Sinks().dayList->widget(), nullptr);
    EXPECT_EQ(Sinks().dayListTitle->widget(), nullptr);
    LoadDayBook(); // the memory list takes the lines now
    EXPECT_EQ(Sinks().dayList->count(), 3);
}

// The lists take the width; the lines take the height under the title,
// none at all when the window is too low.
TEST_F(AlberoTest, ResizeLaysTheListsOut) {
    Albero& list = TheDayList();
    list.resize(700, 320);
    list.Form_Resize();
    EXPECT_EQ(list.Titoli->width(), 700 - list.Titoli->x());
    EXPECT_GE(list.Titoli->height(), QFontMetrics(list.Titoli->font()).height());
    EXPECT_GT(list.ListaVoci->y(), list.Titoli->geometry().bottom());
    EXPECT_EQ(list.ListaVoci->width(), 700);
    EXPECT_EQ(list.ListaVoci->geometry().bottom(), 319);
    list.ListaVoci->hide();
    list.resize(700, 10);
    list.Form_Resize();
    EXPECT_EQ(list.ListaVoci->height(), 0);
    EXPECT_TRUE(list.ListaVoci->isVisibleTo(&list));
}

TEST_F(AlberoTest, SortsShowTheWindow) {
    // The data store shows the day list through the program's wiring.
    StoreWindowHooks windows;
    windows.dayList = [](bool visible) { SetDayListVisible(visible); };
    SetStoreWindowHooks(windows);
    Albero& list = TheDayList();
    chooseDay(2);
    LoadDayBook();
    SetDayListVisible(false);
    EXPECT_FALSE(list.isVisible());
    SortDayBook(DayField::CustomerName, true);
    EXPECT_TRUE(list.isVisible());
}

// Selecting a line opens the editor; a press on a line moves it there.
TEST_F(AlberoTest, SelectingALineOpensAndMovesTheEditor) {
    Albero& list = TheDayList();
    chooseDay(3);
    LoadDayBook();
    EXPECT_FALSE(FormLoaded<Edita>());
    list.ListaVoci->setCurrentRow(0);
    ASSERT_TRUE(FormLoaded<Edita>());
    EXPECT_EQ(Vals().EditorOpen, kTrue);
    Edita& editor = TheForm<Edita>();
    EXPECT_TRUE(editor.isEnabled());

    list.ListaVoci->setCurrentRow(2);
    list.ListaVoci_MouseDown();
    EXPECT_EQ(editor.hd->value(), 3);
    EXPECT_EQ(editor.Text1[CustomerName]->text(), QStringLiteral("Cliente 3"));
    list.ListaVoci->setCurrentRow(0);
    list.ListaVoci_MouseDown();
    EXPECT_EQ(editor.hd->value(), 1);
}

// A press before the editor is open moves nothing.
TEST_F(AlberoTest, PressWithoutAnOpenEditorDoesNothing) {
    Albero& list = TheDayList();
    chooseDay(2);
    LoadDayBook();
    {
        const QSignalBlocker quiet(list.ListaVoci->selectionModel());
        list.ListaVoci->setCurrentRow(1);
    }
    list.ListaVoci_MouseDown();
    EXPECT_FALSE(FormLoaded<Edita>());
}

// The focus goes to the statistics window or the start form, in that order,
// when no editor is open.
TEST_F(AlberoTest, FocusRule) {
    Albero& list = TheDayList();
    int statistics = 0, start = 0;
    DayListHooks hooks;
    hooks.focusStatisticsWindow = [&] { ++statistics; };
    hooks.focusStartForm = [&] { ++start; };
    SetDayListHooks(hooks);
    sendFocusIn(list.ListaVoci);
    EXPECT_EQ(statistics + start, 0);
    StartVals().StartFormOpen = kTrue;
    sendFocusIn(list.ListaVoci);
    EXPECT_EQ(start, 1);
    StartVals().StatisticsFormOpen = kTrue;
    sendFocusIn(list.ListaVoci);
    EXPECT_EQ(statistics, 1);
    EXPECT_EQ(start, 1);
    // With the editor open, neither.
    chooseDay(1);
    LoadDayBook();
    list.ListaVoci->setCurrentRow(0);
    ASSERT_EQ(Vals().EditorOpen, kTrue);
    statistics = start = 0;
    sendFocusIn(list.ListaVoci);
    EXPECT_EQ(statistics + start, 0);
}

// Before any day is open a click on the bare window opens no editor.
TEST_F(AlberoTest, BareClickBeforeADayOpensNoEditor) {
    Albero& list = TheDayList();
    int start = 0;
    DayListHooks hooks;
    hooks.focusStartForm = [&] { ++start; };
    SetDayListHooks(hooks);
    StartVals().StartFormOpen = kTrue;
    list.Form_Click();
    EXPECT_FALSE(FormLoaded<Edita>());
    EXPECT_EQ(start, 1);

    chooseDay(1);
    LoadDayBook();
    list.Form_Click();
    EXPECT_TRUE(FormLoaded<Edita>());
}

// The window stays for the whole run: a close is refused.
TEST_F(AlberoTest, CloseIsRefused) {
    Albero& list = TheDayList();
    EXPECT_FALSE(list.close());
    EXPECT_TRUE(FormLoaded<Albero>());
    EXPECT_EQ(Sinks().dayList->widget(), list.ListaVoci);
}

// Any key on the list hides the main window, the next one shows it again.
TEST_F(AlberoTest, KeyOnTheListTogglesTheMainWindow) {
    Albero2& main = TheMainWindow();
    main.show();
    Albero& list = TheDayList();
    sendKey(list.ListaVoci);
    EXPECT_FALSE(MainWindowVisible());
    sendKey(list.ListaVoci);
    EXPECT_TRUE(MainWindowVisible());
}

} // namespace
