#include "core/WindowHelpers.h"
#include "core/EditorLink.h"
#include "core/Form.h"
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
        int result;
        int newRow;
        const char* newText;
    } cases[] = {{0, 1, 0, "due"}, {1, 2, 1, "tre"}, {2, 2, 1, "due"}};
    for (const Case& c : cases) {
        DialogScript::clear();
        ListFixture f(c.selected);
        DialogScript::answer(plat::vbOK);
        EXPECT_EQ(DeleteSelectedListItem(&f.list, &f.bar), std::optional<int>(c.result))
            << c.selected;
        EXPECT_EQ(f.list.count(), 2);
        EXPECT_EQ(f.bar.maximum(), 2);
        EXPECT_EQ(f.list.currentRow(), c.newRow);
        EXPECT_EQ(f.list.currentItem()->text(), c.newText);
        ASSERT_EQ(DialogScript::log().size(), 1);
        EXPECT_EQ(DialogScript::log()[0].text,
                  QStringLiteral("OK pr cancellare:\r\n") +
                      ListFixture(c.selected).list.item(c.selected)->text());
        EXPECT_EQ(DialogScript::log()[0].buttons,
                  plat::vbOKCancel | plat::vbInformation | plat::vbDefaultButton2);
        EXPECT_EQ(Vals().MsgAnswer, plat::vbOK);
    }
}

TEST(DeleteSelectedListItem, NothingSelectedOrCancel) {
    ListFixture f(1);
    f.list.setCurrentRow(-1);
    EXPECT_EQ(DeleteSelectedListItem(&f.list, &f.bar), std::nullopt);
    EXPECT_TRUE(DialogScript::log().isEmpty());

    f.list.setCurrentRow(1);
    DialogScript::answer(plat::vbCancel);
    EXPECT_EQ(DeleteSelectedListItem(&f.list, &f.bar), std::nullopt);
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
    EXPECT_EQ(DeleteSelectedListItem(&list, &bar), std::optional<int>(0));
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
    EditorLinkHooks link;
    link.window = [&]() -> QWidget* { return &editor; };
    SetEditorLinkHooks(link);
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

TEST(Placement, PositionInsideMovesInByTheLeastAmount) {
    const QRect area(0, 30, 1280, 740); // a panel above, a task bar below
    const struct {
        QRect frame;
        QPoint expected;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100}},  // already inside
        {{1100, 100, 400, 300}, {880, 100}}, // off the right edge
        {{-50, 100, 400, 300}, {0, 100}},    // off the left edge
        {{100, 600, 400, 300}, {100, 470}},  // off the bottom
        {{100, 0, 400, 300}, {100, 30}},     // under the panel
        {{1200, 700, 400, 300}, {880, 470}}, // off a corner
        {{880, 470, 400, 300}, {880, 470}},  // touching two edges
        {{300, 200, 1400, 300}, {0, 200}},   // wider than the area: left edge in
        {{100, -200, 400, 900}, {100, 30}},  // taller than the area: top edge in
    };
    for (const auto& c : cases)
        EXPECT_EQ(PositionInside(c.frame, area), c.expected)
            << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x"
            << c.frame.height();
}

// The program's windows come back inside the screen whenever the program
// places them outside, before or after they are shown; their size stays.
TEST(Placement, TheProgramsWindowsStayInsideTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Form f;
    f.resize(300, 200);
    // Placed before it is shown: shown flush with the right edge.
    f.move(area.x() + area.width() - 100, area.y() + 50);
    f.show();
    EXPECT_TRUE(area.contains(f.frameGeometry()));
    EXPECT_EQ(f.frameGeometry().right(), area.right());
    // Moved while shown.
    f.move(area.x() - 40, area.y() + area.height() - 20);
    EXPECT_EQ(f.frameGeometry().topLeft(),
              QPoint(area.x(), area.y() + area.height() - f.frameGeometry().height()));
    EXPECT_EQ(f.size(), QSize(300, 200));
    // Inside already: left where it is.
    f.move(area.x() + 10, area.y() + 20);
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(area.x() + 10, area.y() + 20));

    // Larger than the screen: its caption corner stays in reach.
    Form big;
    big.resize(area.width() + 100, area.height() + 50);
    big.move(area.x() - 30, area.y() - 30);
    big.show();
    EXPECT_EQ(big.frameGeometry().topLeft(), area.topLeft());
    EXPECT_EQ(big.size(), QSize(area.width() + 100, area.height() + 50));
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

// A window made ahead is nobody's until the first TheForm takes it: the
// program goes on as if it had not been made, and unloading drops it.
namespace {
struct AheadForm : Form {};
} // namespace

TEST(MakeFormAhead, TheFirstTheFormTakesTheWindowMadeAhead) {
    MakeFormAhead<AheadForm>();
    EXPECT_FALSE(FormLoaded<AheadForm>());
    QPointer<AheadForm> ahead = FormSlot<AheadForm>::ahead;
    ASSERT_TRUE(ahead);
    AheadForm& taken = TheForm<AheadForm>();
    EXPECT_EQ(&taken, ahead.data());
    EXPECT_TRUE(FormLoaded<AheadForm>());
    MakeFormAhead<AheadForm>(); // there is one: nothing is made
    EXPECT_FALSE(FormSlot<AheadForm>::ahead);
    UnloadForm<AheadForm>();
    EXPECT_TRUE(ahead.isNull());

    // Made ahead and never taken: unloading the kind drops it too.
    MakeFormAhead<AheadForm>();
    ahead = FormSlot<AheadForm>::ahead;
    ASSERT_TRUE(ahead);
    UnloadForm<AheadForm>();
    EXPECT_TRUE(ahead.isNull());
    EXPECT_FALSE(FormLoaded<AheadForm>());
}
