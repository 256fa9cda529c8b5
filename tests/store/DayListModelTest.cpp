// The day-list model against a list that writes every line at once: the same
// steps on generated days must leave both showing the same lines, and the
// model must tell a view exactly what changed.

#include "TestSupport.h"

#include "core/Globals.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DayList.h"
#include "store/DayListModel.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/TableHelpers.h"

#include <QCoreApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using namespace DayField;

// Every step goes to the model and to a list of plain texts alike.
class BothLists : public ListSink {
public:
    DayListModel model;
    MemoryListSink plain;

    void clear() override {
        both([](ListSink& s) { s.clear(); });
    }
    void append(const QString& line) override {
        both([&](ListSink& s) { s.append(line); });
    }
    void replace(int position, const QString& line) override {
        both([&](ListSink& s) { s.replace(position, line); });
    }
    void remove(int position) override {
        both([&](ListSink& s) { s.remove(position); });
    }
    int count() const override { return model.count(); }
    QString item(int position) const override { return model.item(position); }
    void appendDayBookRows(int count) override {
        both([&](ListSink& s) { s.appendDayBookRows(count); });
    }
    void showDayBookRow(int position) override {
        both([&](ListSink& s) { s.showDayBookRow(position); });
    }
    void showDayBookRows() override {
        both([](ListSink& s) { s.showDayBookRows(); });
    }
    void removeDayBookRow(int position) override {
        both([&](ListSink& s) { s.removeDayBookRow(position); });
    }
    void dayBookReordered(const std::vector<int>& order) override {
        both([&](ListSink& s) { s.dayBookReordered(order); });
    }

private:
    void both(const std::function<void(ListSink&)>& step) {
        step(model);
        step(plain);
    }
};

// A day of `rows` rows with few distinct suppliers, customers and species,
// numbers with either decimal character, and credit-note marks.
void generateDay(int rows, quint32 seed) {
    QRandomGenerator random(seed);
    const QStringList suppliers = {"Pescherecci Tirreno", "pescherecci tirreno", "Adriatica Srl",
                                   "Città Mare", "Zeta"};
    const QStringList species = {"ORATA", "orata", "SPIGOLA", "GAMBERO ROSSO", "ALICE"};
    TextTable& t = Data().DayBookTable;
    t.resize(kDayBookFieldCount, rows);
    for (int r = 1; r <= rows; ++r) {
        auto pick = [&](const QStringList& from) { return from[random.bounded(from.size())]; };
        t(RowNumber, r) =
            QStringLiteral("%1").arg(random.bounded(1, rows + 1), 4, 10, QLatin1Char('0'));
        t(Supplier, r) = pick(suppliers);
        t(CustomerName, r) = QStringLiteral("Cliente %1").arg(random.bounded(12));
        t(CustomerCode, r) = QStringLiteral("%1").arg(random.bounded(400), 5, 10, QLatin1Char('0'));
        t(Species, r) = pick(species);
        t(Weight, r) = QStringLiteral("%1,%2").arg(random.bounded(100)).arg(random.bounded(100));
        t(Price, r) = QStringLiteral("%1,%2").arg(random.bounded(50)).arg(random.bounded(10));
        t(VatRate, r) = random.bounded(3) == 0 ? "4" : "10";
        t(InvoiceNumber, r) = random.bounded(5) == 0 ? QStringLiteral("NA%1").arg(r) : QString();
        t(Lot, r) = QStringLiteral("L%1").arg(random.bounded(1000));
    }
}

class DayListModelTest : public ::testing::Test {
protected:
    void SetUp() override { Sinks().dayList = &lists; }
    void TearDown() override { resetListSinks(); }

    void expectSameLines(const char* step) const {
        SCOPED_TRACE(step);
        ASSERT_EQ(lists.model.count(), lists.plain.count());
        EXPECT_EQ(lists.model.items(), lists.plain.items());
    }

    BothLists lists;
};

} // namespace

TEST_F(DayListModelTest, ShowsWhatAListOfWrittenLinesShows) {
    for (quint32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        generateDay(150, seed);
        lists.clear();
        lists.appendDayBookRows(Data().DayBookTable.rowCount());
        expectSameLines("load");
        for (int r = 1; r <= lists.count(); ++r)
            ASSERT_EQ(lists.model.item(r - 1), FormatDayBookRow(r));

        // Sorts that leave the lines as they were, then ones that show the
        // new order.
        SortDayBook(Species, false);
        expectSameLines("species, lines kept");
        SortDayBook2Keys(Supplier, CustomerName, false);
        expectSameLines("two keys, lines kept");
        SortDayBook(Price, true);
        expectSameLines("price, shown");
        SortDayBook5Keys(Supplier, CustomerName, CustomerCode, Species, Price, false);
        expectSameLines("five keys, lines kept");
        SortDayBook3Keys(CustomerName, Supplier, CustomerCode, true);
        expectSameLines("three keys, shown");

        // An edit of a row shows that row; a deleted row leaves the lines
        // under it on their rows.
        Data().DayBookTable(Supplier, 7) = "Nuovo fornitore";
        lists.showDayBookRow(6);
        expectSameLines("edited");
        SortDayBook(Supplier, true);
        lists.removeDayBookRow(10);
        RemoveTableRow(Data().DayBookTable, 11);
        expectSameLines("deleted");
        // A delete after a sort the lines do not show yet.
        SortDayBook(Species, false);
        lists.removeDayBookRow(0);
        RemoveTableRow(Data().DayBookTable, 1);
        expectSameLines("deleted, lines kept");
        lists.showDayBookRows();
        expectSameLines("shown after the delete");
        for (int r = 1; r <= lists.count(); ++r)
            ASSERT_EQ(lists.model.item(r - 1), FormatDayBookRow(r));

        // A row added at the end, a text put over a line, and the renumbering.
        Data().DayBookTable.appendRow();
        Data().DayBookTable(Supplier, Data().DayBookTable.rowCount()) = "Ultimo";
        lists.showDayBookRow(lists.count());
        lists.replace(3, "a text of its own");
        lists.replace(3, "another text");
        expectSameLines("added and replaced");
        RenumberDayBook(true);
        expectSameLines("renumbered");
    }

    // A cleared day: its one line is a text, not a row.
    Data().DayBookTable = TextTable(kDayBookFieldCount, 0);
    Data().DayBookTable.appendRow(PlaceholderDayBookRow());
    lists.clear();
    lists.append(NewFirstRowText());
    expectSameLines("cleared");
    SortDayBook(Supplier, true);
    expectSameLines("cleared and sorted");
    EXPECT_EQ(lists.model.item(0), FormatDayBookRow(1));
}

// A view hears of each change as narrowly as it is: a shown sort changes
// the lines in place, a kept one changes nothing, an edit one line.
TEST_F(DayListModelTest, TellsTheViewWhatChanged) {
    DayListModel model;
    Sinks().dayList = &model;
    generateDay(40, 9);
    struct Heard {
        int resets = 0, inserted = 0, removed = 0;
        QList<std::pair<int, int>> changed;
    } heard;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++heard.resets; });
    QObject::connect(
        &model, &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex&, int first, int last) { heard.inserted += last - first + 1; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++heard.removed; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         heard.changed.append({from.row(), to.row()});
                     });

    model.clear();
    model.appendDayBookRows(40);
    EXPECT_EQ(heard.resets, 1);
    EXPECT_EQ(heard.inserted, 40);
    EXPECT_TRUE(heard.changed.isEmpty());

    const QStringList before = model.items();
    SortDayBook(Supplier, false);
    EXPECT_TRUE(heard.changed.isEmpty());
    EXPECT_EQ(model.items(), before);

    SortDayBook(Species, true);
    EXPECT_EQ(heard.changed, (QList<std::pair<int, int>>{{0, 39}}));
    heard.changed.clear();

    model.showDayBookRow(5);
    EXPECT_EQ(heard.changed, (QList<std::pair<int, int>>{{5, 5}}));
    model.removeDayBookRow(2);
    EXPECT_EQ(heard.removed, 1);
    EXPECT_EQ(model.count(), 39);
    EXPECT_EQ(heard.resets, 1);
    EXPECT_EQ(heard.inserted, 40);
}

TEST_F(DayListModelTest, SelectionAndColours) {
    DayListModel model;
    generateDay(5, 4);
    model.appendDayBookRows(5);

    // Without a view the model keeps the selected line; a line removed
    // above it moves it up, the line itself removed leaves none.
    EXPECT_EQ(model.selected(), -1);
    model.select(3);
    EXPECT_EQ(model.selected(), 3);
    model.remove(1);
    EXPECT_EQ(model.selected(), 2);
    model.remove(2);
    EXPECT_EQ(model.selected(), -1);
    model.select(9);
    EXPECT_EQ(model.selected(), -1);

    // Lines wear no colours of their own until they are given some; the view
    // then wears them as its ground.
    const QModelIndex line = model.index(0);
    EXPECT_FALSE(line.data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(line.data(Qt::BackgroundRole).isValid());
    model.select(1);
    DayListView view;
    model.setView(&view);
    EXPECT_EQ(view.currentRow(), 1); // the line chosen before the view came
    model.setColours(QColor(255, 255, 0), QColor(10, 20, 30));
    EXPECT_EQ(line.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_EQ(line.data(Qt::BackgroundRole).value<QColor>(), QColor(10, 20, 30));
    EXPECT_EQ(view.palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_EQ(view.palette().color(QPalette::Text), QColor(255, 255, 0));

    // With a view its current line is the selection, both ways.
    model.select(2);
    EXPECT_EQ(view.currentRow(), 2);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(2));
    view.setCurrentRow(0);
    EXPECT_EQ(model.selected(), 0);
    model.select(-1);
    EXPECT_EQ(view.currentRow(), -1);
    EXPECT_FALSE(view.selectionModel()->hasSelection());
    EXPECT_EQ(view.count(), 3);
    EXPECT_EQ(view.lineText(0), model.item(0));
}

// The day list draws its lines itself, laying each text out once: every
// line must come out pixel for pixel as the style draws it, in every state
// a line of the list can be in.
TEST_F(DayListModelTest, LinesAreDrawnAsTheStyleDrawsThem) {
    generateDay(30, 7);
    struct Case {
        const char* what;
        int selected;     // -1: none
        bool colours;     // the settings' colours
        bool focus;       // the list has the keyboard
        bool enabled;     // the list can be used
        int scrolledRows; // lines scrolled out at the top
        int scrolledPx;   // scrolled sideways
    };
    const Case cases[] = {
        {"plain", -1, false, false, true, 0, 0},
        {"a line chosen", 3, false, false, true, 0, 0},
        {"a line chosen, the list with the keyboard", 2, false, true, true, 0, 0},
        {"the settings' colours", 4, true, true, true, 0, 0},
        {"a disabled list", 1, true, false, false, 0, 0},
        {"scrolled down and sideways", 12, false, true, true, 9, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QImage> images;
        for (const bool own : {true, false}) {
            DayListModel model;
            // Lines of the day and lines of text, short and long ones (cut
            // short by the style), accented letters and an empty line; first
            // lines the font draws a glyph at a time (the code page's own
            // punctuation) and lines it does not: a tab, a soft hyphen, a
            // combining accent, letters of a script the font has not.
            model.appendMany(
                {QStringLiteral("Prezzo \u20AC 12,50 \u2014 \u201CORATA\u201D \u2026 "
                                "\u2018\u0152\u2122\u0161\u2019 \u0192\u02C6\u02DC\u0178"),
                 QStringLiteral("0001\tORATA\t12,50"), QStringLiteral("SPI\u00ADGOLA tagliata"),
                 QStringLiteral("Cafe\u0301 del porto"),
                 QStringLiteral("\u6F22\u5B57 ORATA \u0627\u0644")});
            model.appendDayBookRows(20);
            model.appendMany({QString(), QStringLiteral("È già pronta la cassa di ORATA à 12,50"),
                              QStringLiteral("x").repeated(400)});
            model.appendDayBookRows(0);
            DayListView view;
            if (!own) view.setItemDelegate(new QStyledItemDelegate(&view));
            QFont font(QStringLiteral("Courier New"));
            font.setStyleHint(QFont::TypeWriter);
            font.setPointSizeF(9);
            view.setFont(font);
            view.setUniformItemSizes(true);
            view.setFrameShape(QFrame::Box);
            view.resize(520, 300);
            model.setView(&view);
            if (c.colours) model.setColours(QColor(255, 255, 255), QColor(0, 0, 128));
            view.show();
            if (c.selected >= 0) model.select(c.selected);
            if (c.focus) {
                view.activateWindow();
                view.setFocus(Qt::OtherFocusReason);
            }
            view.setEnabled(c.enabled);
            view.verticalScrollBar()->setValue(c.scrolledRows);
            view.horizontalScrollBar()->setValue(c.scrolledPx);
            QCoreApplication::processEvents();
            images.push_back(view.grab().toImage());
        }
        ASSERT_EQ(images[0].size(), images[1].size());
        EXPECT_TRUE(images[0] == images[1]);
    }
}
