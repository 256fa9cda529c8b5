#pragma once
// What the agent must act on after a line, kept until the agent has read it.
//
// A line stored onto documents already on paper, a customer excluded by its
// record, a party missing from its registry, a line refused while the agent
// typed on: each is told where it takes no key (the agent types the next
// line on meanwhile), and each stays, naming its line (supplier, customer,
// species, weight), until the agent clears the notices with a click on them
// or Ctrl+L. The notices belong to the open day: the editor opened again on
// it shows them again; another day starts without. The documents on paper a
// sale joined are also marked to be printed again where they are printed
// (store/DocumentsToPrintAgain.h).

#include "core/TextTable.h"
#include "editor/EntryRules.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QScrollArea;

// One notice: the line it is about and what it says (lines apart by "\n").
struct DayNotice {
    QString line;
    QString text;
    bool isEmpty() const { return text.trimmed().isEmpty(); }
};

// How a notice names a line of the boxes: "fornitore Pesca Adriatica,
// cliente Gino Rossi (00101), specie ORATA, peso 12" ("-" for an empty box).
QString NoticeLineName(const EntryBoxes& b);

// What the agent is told about a sale line stored as day-book row `stored`
// (`b`: the boxes it was stored from; `printedBefore`: the documents on
// paper the row was on before a correction, which are not news): the
// documents on paper it joined (each then marked to be printed again) and
// the notices of its parties (StoredLineNotices). Empty when nothing is
// told.
DayNotice StoredLineNotice(const TextRow& stored, const EntryBoxes& b,
                           const QStringList& printedBefore = {});

// What the agent is told about a line refused while typing on: the line and
// why (`why` on one line).
DayNotice RefusedLineNotice(const EntryBoxes& line, const QString& why);

// The open day's notices, newest first.
QList<DayNotice> KeptDayNotices();
// Keeps a notice (nothing for an empty one) for the open day.
void KeepDayNotice(const DayNotice& notice);
// The agent has read them.
void ClearDayNotices();
// The notices as the board shows them, newest first, a blank line apart.
QString DayNoticesText(const QList<DayNotice>& notices);

// The editor's board of kept notices: a small window of its own beside the
// editor (`editor` is a window of fixed size whose every part is a box or a
// command), below it when the notices fit there whole, else to its right or
// left, else above; it follows the editor, never takes the focus or a key,
// and is as large as every notice needs (beyond the room there is, the
// oldest scroll). A click on it, or Ctrl+L in the editor, clears them.
class NoticeBoard : public QFrame {
public:
    explicit NoticeBoard(QWidget* editor);
    // The label holding the notices' text (the editor's `Avviso`).
    QLabel* text() const { return text_; }
    QAction* clearAction() const { return clear_; }
    // Keeps the notice and shows the board (a beep says a new one came).
    void keep(const DayNotice& notice);
    // Shows the open day's notices as they are kept (hidden when none, or
    // while the editor is not on the screen).
    void refresh();
    // The agent has read them: gone from the day and from the board.
    void clearAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The height the notices need at `width`.
    int neededHeight(int width) const;
    void place();

    QWidget* editor_ = nullptr;
    QLabel* heading_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* text_ = nullptr;
    QAction* clear_ = nullptr;
};
