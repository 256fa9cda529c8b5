#pragma once
// The shape the list windows and their editor windows share (registries and
// reference lists alike), built once:
//
// - a list box shows one line per table row, in row order: list line k (from
//   0) is table row k + 1 (LineOfRow / RowOfLine);
// - the list window's menu bar: "(F10 Menu)" holding "Copia", the window's
//   own items, "Aggiungi/Modifica" (F1) and "Chiudi", and the entry
//   "(F1 Aggiungi/Modifica)" on the bar itself (BuildListWindowMenu);
// - the list box's mouse and keys: a double click or Enter copies, the right
//   mouse button and Esc close, the first key selects the first line of a list
//   without selection, the arrows move, other keys run the letter search
//   (ListBoxBehaviour, FindLineByLetter, FindLineContaining);
// - the editor window: entry boxes Text1(i) with captions Label1(i), the
//   position control hs1 (value = row shown, from 1; small step 1, large step
//   10), the buttons "Aggiugi &Nuovo", "&Modifica", "&Elimina", an optional
//   button that empties the boxes and "&Chiudi"; Esc closes; after each add,
//   change or delete the list's file is rewritten and read back, the file
//   being the master copy (ListEditorForm);
// - what every pick does to the day-book editor (EnableEditorEntryButtons).

#include "core/Form.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QVBoxLayout;
class ListSink;
class ListWidgetSink;

inline int LineOfRow(int row) {
    return row - 1;
}
inline int RowOfLine(int line) {
    return line + 1;
}

// ---- searches over the lines of a list --------------------------------------

// The letter search of the list windows: from the line after the selected one
// (from the first line when the last one, or none, is selected) down to the
// last line, the first line whose character at `position` (from 1) equals
// `ch` without regard to case. Without a match: line 0. -1 for an empty list.
int FindLineByLetter(const QStringList& lines, int selected, QChar ch, int position);

// The search box of the list windows: from line `start` (from 0) down to the
// last, the first line containing `text` anywhere without regard to case, or
// -1.
int FindLineContaining(const QStringList& lines, int start, const QString& text);

// ---- the day-book editor ---------------------------------------------------------

// Every pick enables the editor's add and modify buttons ("Ag&giungi F5",
// "&Modifica F4": Command5 and Command2 of the editor window).
void EnableEditorEntryButtons();

// Writes a pick into the editor's box k (Text1(k)); false when there is no
// editor (nothing is written).
bool WriteEditorBox(int k, const QString& text);

// ---- the list window ---------------------------------------------------------------

struct ListWindowMenu {
    QMenuBar* bar = nullptr;
    QMenu* menupop = nullptr; // "(F10 Menu)"
    QAction* MenuCopia = nullptr;
    QAction* MenuEdit = nullptr; // "Aggiungi/Modifica", F1
    QAction* MenuChiudi = nullptr;
    QAction* menu2 = nullptr; // "(F1 Aggiungi/Modifica)" on the bar
};

// Builds the menu bar into the window's layout. `extraItems` are added to
// "(F10 Menu)" after "Copia" (a null action stands for a separator);
// `menu2Caption` is the bar entry's caption ("(F1 Aggiungi/Modifica)").
// With `closeOnBar` the "Chiudi" entry stands on the bar instead of in the
// drop-down.
ListWindowMenu
BuildListWindowMenu(QWidget* window, QVBoxLayout* layout, const QList<QAction*>& extraItems = {},
                    const QString& menu2Caption = QStringLiteral("(F1 Aggiungi/Modifica)"),
                    bool closeOnBar = false);

// Makes a list box look and work like the program's list boxes: uniform line
// heights, one selection, the font size of the list windows (ListFontSize).
void SetupListBox(QListWidget* list);

// Copies what a list sink holds (lines and selection) into a list box. A
// window created after the data store has filled its list takes the lines
// from the memory sink this way.
void CopySinkIntoList(const ListSink* sink, QListWidget* list);

// A window going away hands its list back to the data store: when `slot`
// (an entry of Sinks()) still points at the window's sink, it gets an empty
// memory list of its own again.
void ReleaseListSink(ListSink*& slot, const ListSink* mine);

// The mouse and keys of a list box. Installed as an event filter on the list.
class ListBoxBehaviour : public QObject {
public:
    explicit ListBoxBehaviour(QListWidget* list);

    std::function<void()> copy;        // double click, Enter
    std::function<void()> close;       // Esc, right mouse button
    std::function<void(QChar)> letter; // any other key: the character of its key code
    // A key before any of the above; return true to consume it.
    std::function<bool(int vbKey, int shift)> keyDown;
    // Whether the first key selects the first line of a list without
    // selection (the windows whose Enter must do nothing without a selection
    // turn it off).
    bool selectFirstOnKey = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_;
};

// ---- the editor window ---------------------------------------------------------------

class ListEditorForm : public Form {
    Q_OBJECT
public:
    explicit ListEditorForm(QWidget* parent = nullptr);

    std::vector<QLineEdit*> Text1;
    std::vector<QLabel*> Label1;
    QScrollBar* hs1 = nullptr;

    // Sets up hs1: minimum 1, maximum `count`, small step 1, large step 10,
    // then the value (hs1_Change runs when the value changes).
    void SetupStepper(int count, int value);

protected:
    // An entry box with its caption above it, at (x, y) twips with the width
    // given; the box's Tab stop as asked.
    QLineEdit* addEntryBox(int index, int x, int y, int width, bool tabStop);
    QPushButton* addButton(const QString& name, const QString& caption, int x, int y, int width,
                           int height, std::function<void()> click);
    void addStepper(int x, int y, int width, int height);

    // Runs on every change of hs1's value.
    virtual void hs1_Change() {}

    bool Form_KeyDown(int keyCode, int shift) override; // Esc closes
};
