/*
 * Writes day-book rows into a list as formatted text, for sinks that don't format on reading, and
 * keeps the table of sinks in use. That table starts out pointing at static in-memory sinks;
 * callers reach it by reference through Sinks(), and a reset empties those sinks and points every
 * entry back at them.
 */
#include "store/ListSink.h"

#include "core/Globals.h"
#include "store/DayList.h"
#include "store/DayListModel.h"

#include <algorithm>
#include <initializer_list>

void ListSink::appendDayBookRows(int count) {
    // Taken before appending, as count() may grow meanwhile: with 3 lines present, k = 0 writes
    // row 4.
    const int first = this->count() + 1;
    appendGenerated(count,
                    [first](int k, QString& line) { FormatDayBookRowInto(first + k, line); });
}

void ListSink::showDayBookRow(int position) {
    if (position < count())
        replace(position, FormatDayBookRow(position + 1));
    else
        append(FormatDayBookRow(position + 1));
}

void ListSink::showDayBookRows() {
    const int n = std::min(Data().DayBookTable.rowCount(), count());
    for (int i = 0; i < n; ++i)
        replace(i, FormatDayBookRow(i + 1));
}

namespace {

struct MemorySinks {
    // The day list without a window: the model the window's view shows.
    DayListModel dayList;
    MemoryListSink dayListTitle, suppliers, customers, carriers, species, zones, codeList, origins;
};

MemorySinks& memory() {
    static MemorySinks m;
    return m;
}

ListSinks makeDefault() {
    MemorySinks& m = memory();
    for (ListSink* s : std::initializer_list<ListSink*>{&m.dayList, &m.dayListTitle, &m.suppliers,
                                                        &m.customers, &m.carriers, &m.species,
                                                        &m.zones, &m.codeList, &m.origins}) {
        s->clear();
        s->setCaption(QString());
    }
    // Matched to the fields of ListSinks by position; all share one pointer type, so a swapped
    // pair would still compile.
    return ListSinks{&m.dayList, &m.dayListTitle, &m.suppliers, &m.customers, &m.carriers,
                     &m.species, &m.zones,        &m.codeList,  &m.origins};
}

ListSinks& sinks() {
    static ListSinks s = [] {
        registerStateReset(&resetListSinks);
        return makeDefault();
    }();
    return s;
}

} // namespace

ListSinks& Sinks() {
    return sinks();
}

void resetListSinks() {
    // Assigns in place, so references from Sinks() stay valid while pointers copied out of it may
    // go stale.
    sinks() = makeDefault();
}
