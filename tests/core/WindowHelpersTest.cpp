#include "core/WindowHelpers.h"
#include "core/EditorLink.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

struct ListFixture {
    QListWidget list;
    QScrollBar bar{Qt::Horizontal};
    explicit ListFixture(int selected) {
        list.addItems({"uno", "due", "tre"});
        list.setCurrentRow(selected);
        bar.setRange(1, 3);
        bar.setValue(selected + 1);
    }
};

} // namespace

TEST(DeleteSelectedListItem, SelectionAndScrollBarFollow) {
    struct Case {
        int selected;
        short result;
        int newRow;
        const char* newText;
    } cases[] = {{0, 1, 0, "due"}, {1, 2, 1, "tre"}, {2, 2, 1, "due"}};
    for (const Case& c : cases) {
        DialogScript::clear();
        ListFixture f(c.selected);
        DialogScript::answer(plat::vbOK);
        EXPECT_EQ(DeleteSelectedListItem(&f.list, &f.bar), c.result) << c.selected;
        EXPECT_EQ(f.list.count(), 2);
        EXPECT_EQ(f.bar.maximum(), 2);
        EXPECT_EQ(f.list.currentRow(), c.newRow);
        EXPECT_EQ(f.list.currentItem()->text(), c.newText);
        ASSERT_EQ(DialogScript::log().size(), 1);
        EXPECT_EQ(DialogScript::log()[0].text,
                  QStringLiteral("OK pr cancellare:\r\n") +
                      ListFixture(c.selected).list.item(c.selected)->text());
        EXPECT_EQ(DialogScript::log()[0].buttons, plat::vbOKCancel | plat::vbInformation);
        EXPECT_EQ(Vals().MsgAnswer, plat::vbOK);
    }
}

TEST(DeleteSelectedListItem, NothingSelectedOrCancel) {
    ListFixture f(1);
    f.list.setCurrentRow(-1);
    EXPECT_EQ(DeleteSelectedListItem(&f.list, &f.bar), -1);
    EXPECT_TRUE(DialogScript::log().isEmpty());

    f.list.setCurrentRow(1);
    DialogScript::answer(plat::vbCancel);
    EXPECT_EQ(DeleteSelectedListItem(&f.list, &f.bar), -1);
    EXPECT_EQ(Vals().MsgAnswer, plat::vbCancel);
    EXPECT_EQ(f.list.count(), 3);
    EXPECT_EQ(f.bar.maximum(), 3);
}

TEST(DeleteSelectedListItem, TheOnlyItem) {
    QListWidget list;
    QScrollBar bar(Qt::Horizontal);
    list.addItem("solo");
    list.setCurrentRow(0);
    bar.setRange(1, 1);
    bar.setValue(1);
    DialogScript::answer(plat::vbOK);
    EXPECT_EQ(DeleteSelectedListItem(&list, &bar), 0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_EQ(bar.value(), bar.maximum());
}

TEST(Placement, CenterAndBesideTheEditor) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget w;
    w.resize(200, 100);
    CenterForm(&w);
    EXPECT_EQ(w.frameGeometry().topLeft(),
              QPoint(screen.x() + (screen.width() - w.frameGeometry().width()) / 2,
                     screen.y() + (screen.height() - w.frameGeometry().height()) / 2));

    QWidget big;
    big.resize(screen.width() + 200, screen.height() + 100);
    CenterForm(&big);
    EXPECT_LT(big.x(), screen.x());
    EXPECT_LT(big.y(), screen.y());

    // Editor closed: centred.
    QWidget editor;
    editor.setGeometry(screen.x() + 10, screen.y() + 10, 100, 100);
    RegisterEditorLink({nullptr, [&] { return &editor; }});
    w.move(0, 0);
    PlaceBesideEditor(&w);
    EXPECT_EQ(w.x(), screen.x() + (screen.width() - w.frameGeometry().width()) / 2);

    // Editor open with room on its right: just right of it.
    Vals().EditorOpen = kTrue;
    PlaceBesideEditor(&w);
    EXPECT_EQ(w.x(), editor.frameGeometry().x() + editor.frameGeometry().width());
    EXPECT_EQ(w.y(), screen.y() + (screen.height() - w.frameGeometry().height()) / 2);

    // No room: flush with the right edge of the screen.
    editor.move(screen.x() + screen.width() - 150, screen.y());
    PlaceBesideEditor(&w);
    EXPECT_EQ(w.x(), screen.x() + screen.width() - w.frameGeometry().width());
}

TEST(KeepOnTop, OnlyExactlyTopJoinsTheLayer) {
    QWidget w;
    w.setGeometry(50, 60, 200, 100);
    struct Case {
        const char* mode;
        bool top;
    } cases[] = {{"TOP", true}, {"top", false}, {"TOPO", false}, {"SOTTO", false}, {"TOP", true}};
    for (const Case& c : cases) {
        KeepOnTop(&w, c.mode);
        EXPECT_EQ(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.top) << c.mode;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.geometry(), QRect(50, 60, 200, 100)) << c.mode;
    }
}

TEST(SelectAllText, SelectsTheWholeText) {
    QLineEdit box("Pesce spada");
    box.setCursorPosition(3);
    SelectAllText(&box);
    EXPECT_EQ(box.selectedText(), "Pesce spada");
    EXPECT_EQ(box.selectionStart(), 0);
}

TEST(WaitSeconds, WindowEventsRunWhileWaiting) {
    int ticks = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start(1);
    WaitSeconds(0.05);
    EXPECT_GT(ticks, 0);
}
