#pragma once
// How the document windows' lists show a number that two parties carry:
// the refusal comes at print, but the agent should see it at a glance
// before, on the line itself, with who else carries it a pointer's rest
// away. The lines keep their format; the mark is added at their end.

#include <QListWidget>
#include <QString>
#include <QStringList>

// The mark a list line takes when another party carries its number too.
inline const QString kSharedNumberMark = QStringLiteral("  (!)");

// The line with the mark when `other` (OtherPartyOfEachClaim's text for the
// line's document) names another party; the line as it is otherwise.
inline QString MarkedListLine(const QString& line, const QString& other) {
    return other.isEmpty() ? line : line + kSharedNumberMark;
}

// Each item of the list whose document's number another party carries
// takes the text naming that party as its tooltip (`others` in the items'
// order, as OtherPartyOfEachClaim gives them).
inline void SetSharedNumberTips(QListWidget* list, const QStringList& others) {
    for (int i = 0; i < list->count() && i < others.size(); ++i)
        list->item(i)->setToolTip(others[i]);
}
