#include "store/ListSink.h"

#include "core/Globals.h"

namespace {

struct MemorySinks {
    MemoryListSink dayList, dayListTitle, suppliers, customers, carriers, species, zones, codeList,
        origins;
};

MemorySinks& memory() {
    static MemorySinks m;
    return m;
}

ListSinks makeDefault() {
    MemorySinks& m = memory();
    for (MemoryListSink* s : {&m.dayList, &m.dayListTitle, &m.suppliers, &m.customers, &m.carriers,
                              &m.species, &m.zones, &m.codeList, &m.origins}) {
        s->clear();
        s->setCaption(QString());
    }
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
    sinks() = makeDefault();
}
