#include "store/DocumentsToPrintAgain.h"

#include "core/Globals.h"
#include "store/IssuedDocuments.h"

#include <QByteArray>

#include <algorithm>
#include <utility>

namespace {

using Prints = QList<std::pair<qint32, QByteArray>>;

struct Mark {
    DocumentToPrintAgain document;
    QString dayKey;
    Prints printsWhenMarked;
};

struct Marks {
    QList<Mark> list;
};

QString partyKey(const QString& party) {
    return party.simplified().toUpper();
}

// What the register holds of the party's documents of the kind printed on
// the day: each number with its fingerprint, in number order.
Prints printsOf(const QList<IssuedDocument>& ofDay, IssuedKind kind, const QString& party) {
    Prints prints;
    const QString key = partyKey(party);
    for (const IssuedDocument& d : ofDay)
        if (d.kind == kind && partyKey(d.party) == key) prints.append({d.number, d.fingerprint});
    std::sort(prints.begin(), prints.end());
    return prints;
}

} // namespace

void MarkToPrintAgain(IssuedKind kind, const QString& party, const QString& named) {
    const QString dayKey = Day().DayKey;
    Prints prints = printsOf(IssuedDocumentsOfDayQuietly(dayKey), kind, party);
    if (prints.isEmpty()) return;
    QList<Mark>& list = ProgramState<Marks>().list;
    // One mark a document: a second sale joining it keeps it to be printed
    // again from the print it is on now.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Mark& m) {
                                  return m.dayKey == dayKey && m.document.kind == kind &&
                                         partyKey(m.document.party) == partyKey(party);
                              }),
               list.end());
    list.append({{kind, party, named}, dayKey, std::move(prints)});
}

QList<DocumentToPrintAgain> DocumentsToPrintAgain() {
    QList<Mark>& list = ProgramState<Marks>().list;
    const QString dayKey = Day().DayKey;
    // Another day's marks are of no use any more.
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Mark& m) { return m.dayKey != dayKey; }),
        list.end());
    if (list.isEmpty()) return {};
    const QList<IssuedDocument> ofDay = IssuedDocumentsOfDayQuietly(dayKey);
    // Printed again since: the register holds another print.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Mark& m) {
                                  return printsOf(ofDay, m.document.kind, m.document.party) !=
                                         m.printsWhenMarked;
                              }),
               list.end());
    QList<DocumentToPrintAgain> out;
    for (const Mark& m : std::as_const(list))
        out.append(m.document);
    return out;
}

bool IsToPrintAgain(const QList<DocumentToPrintAgain>& marks, IssuedKind kind,
                    const QString& party) {
    const QString key = partyKey(party);
    return std::any_of(marks.begin(), marks.end(), [&](const DocumentToPrintAgain& d) {
        return d.kind == kind && partyKey(d.party) == key;
    });
}
