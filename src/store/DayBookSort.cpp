#include "store/DayBookSort.h"

#include "core/Globals.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayList.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/StoreWindows.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

struct SortState {
    short sortField = 0;
};

SortState& state() {
    return ProgramState<SortState>();
}

// Reorders the rows of a day book by the given columns (1-based); with
// priceAsNumber the price column is keyed by PriceSortKey. Stable. The
// order taken (the old position of each new row); empty when nothing moved
// (one row, or a column outside the row: 0 when no sort has run yet).
std::vector<int> reorderRows(TextTable& t, const QList<int>& keys, bool priceAsNumber) {
    const int n = t.rowCount();
    const bool columnsInRow = std::all_of(keys.begin(), keys.end(),
                                          [](int k) { return k >= 1 && k <= kDayBookFieldCount; });
    if (n > 1 && columnsInRow) {
        std::vector<TextRow>& rows = t.rows();
        auto cellOf = [&](const TextRow& row, int k) {
            const QString cell = row.at(k - 1);
            return (priceAsNumber && k == DayField::Price) ? PriceSortKey(cell) : cell;
        };
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        if (keys.size() == 1) {
            // A column holds few distinct texts (suppliers, species...): each
            // is collated once, and the rows are ordered by the rank of their
            // text among them (texts that collate equal share a rank).
            QHash<QString, int> index;
            std::vector<QByteArray> distinct;
            std::vector<int> rank(static_cast<size_t>(n));
            for (int r = 0; r < n; ++r) {
                const QString cell = cellOf(rows[size_t(r)], keys[0]);
                auto known = index.constFind(cell);
                if (known == index.cend()) {
                    known = index.insert(cell, int(distinct.size()));
                    distinct.push_back(plat::TextSortKeyBytes(cell));
                }
                rank[size_t(r)] = *known;
            }
            std::vector<int> byKey(distinct.size());
            std::iota(byKey.begin(), byKey.end(), 0);
            std::sort(byKey.begin(), byKey.end(),
                      [&](int a, int b) { return distinct[size_t(a)] < distinct[size_t(b)]; });
            std::vector<int> rankOf(distinct.size());
            int k = 0;
            for (size_t i = 0; i < byKey.size(); ++i) {
                if (i > 0 && distinct[size_t(byKey[i])] != distinct[size_t(byKey[i - 1])]) ++k;
                rankOf[size_t(byKey[i])] = k;
            }
            for (int& r : rank)
                r = rankOf[size_t(r)];
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return rank[size_t(a)] < rank[size_t(b)]; });
        } else {
            std::vector<QByteArray> sortKeys(static_cast<size_t>(n));
            const QString join = QStringLiteral(" - ");
            QString text; // reused: keeps its capacity from row to row
            for (int r = 0; r < n; ++r) {
                text.truncate(0);
                for (int i = 0; i < keys.size(); ++i) {
                    if (i) text += join;
                    text += cellOf(rows[size_t(r)], keys[i]);
                }
                sortKeys[size_t(r)] = plat::TextSortKeyBytes(text);
            }
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return sortKeys[size_t(a)] < sortKeys[size_t(b)];
            });
        }
        std::vector<TextRow> sorted;
        sorted.reserve(size_t(n));
        for (int q : order)
            sorted.push_back(std::move(rows[size_t(q)]));
        rows.swap(sorted);
        return order;
    }
    return {};
}

// Reorders the day book by the given columns, the day list with it.
void reorderDayBook(const QList<int>& keys, bool priceAsNumber) {
    const std::vector<int> order = reorderRows(Data().DayBookTable, keys, priceAsNumber);
    if (!order.empty()) Sinks().dayList->dayBookReordered(order);
    // The working copy ends as one empty row of 35 fields.
    Data().WorkTable.resize(kDayBookFieldCount, 1);
}

// Every existing line of the day list shows its row.
void rewriteDayList() {
    ListSink* list = Sinks().dayList;
    list->setVisible(false);
    list->showDayBookRows();
}

void showDayListAndWindow() {
    Sinks().dayList->setVisible(true);
    plat::DoEvents();
    SetStoreWindowVisible(StoreWindow::DayList, true);
    plat::DoEvents();
}

void sortByKeys(const QList<int>& keys, bool refresh) {
    SortField() = short(keys.first());
    reorderDayBook(keys, false);
    if (!refresh) return;
    rewriteDayList();
    Sinks().dayList->setVisible(true);
}

} // namespace

short& SortField() {
    return state().sortField;
}

QString PriceSortKey(const QString& price) {
    return FormatNumberText(price, 5, 3);
}

void SortDayBook(int column, bool refresh) {
    SortField() = short(column);
    reorderDayBook({column}, true);
    if (refresh) rewriteDayList();
    showDayListAndWindow();
}

TextTable DayBookSortedBy(int column) {
    TextTable sorted = Data().DayBookTable;
    reorderRows(sorted, {column}, true);
    return sorted;
}

void SortDayBook2Keys(int key1, int key2, bool refresh) {
    sortByKeys({key1, key2}, refresh);
}

void SortDayBook3Keys(int key1, int key2, int key3, bool refresh) {
    sortByKeys({key1, key2, key3}, refresh);
}

void SortDayBook5Keys(int key1, int key2, int key3, int key4, int key5, bool refresh) {
    sortByKeys({key1, key2, key3, key4, key5}, refresh);
}

void RenumberDayBook(bool refresh) {
    reorderDayBook({DayField::RowNumber}, false);
    TextTable& t = Data().DayBookTable;
    for (int r = 1; r <= t.rowCount(); ++r)
        t(DayField::RowNumber, r) = QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
    SortField() = DayField::RowNumber;
    if (refresh) rewriteDayList();
    showDayListAndWindow();
}
