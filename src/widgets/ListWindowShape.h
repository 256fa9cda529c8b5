#pragma once
// The shape the list windows and their editor windows share (registries and
// reference lists alike), built once:
//
// - a list box shows one line per table row, in row order: list line k (from
//   0) is table row k + 1 (LineOfRow / RowOfLine);
// - the list window, whose list box the data store fills and which Esc hides
//   (ListWindowForm), with its search strip (AddSearchStrip);
// - the list window's menu bar: "(F10 Menu)" holding "Copia", the window's
//   own items, "Aggiungi/Modifica" (F1) and "Chiudi", and the entry
//   "(F1 Aggiungi/Modifica)" on the bar itself (BuildListWindowMenu,
//   ConnectListWindowMenu);
// - the list box's mouse and keys: a double click or Enter copies, the right
//   mouse button and Esc close, the first key selects the first line of a list
//   without selection, the arrows move, other keys run the letter search
//   (ListBoxBehaviour, FindLineByLetter, FindLineContaining);
// - the editor window: entry boxes Text1(i) with captions Label1(i), the
//   position control hs1 (value = row shown, from 1; small step 1, large step
//   10), the buttons "Aggiugi &Nuovo", "&Modifica", "&Elimina", an optional
//   button that empties the boxes and "&Chiudi"; Esc closes; after each add,
//   change or delete the list's file is rewritten and read back, the file
//   being the master copy (ListEditorForm); the editors of a registry table
//   (TableEditorForm) and of a list window's lines (ListLineEditorForm);
// - what every pick does to the day-book editor (EnableEditorEntryButtons).

#include "core/Form.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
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
class TextTable;
struct DataTables;
struct ListSinks;

inline int LineOfRow(int row) {
    return row - 1;
}
inline int RowOfLine(int line) {
    return line + 1;
}

// ---- searches over the lines of a list --------------------------------------

// The lines of a list box.
QStringList ListLines(const QListWidget* list);

// The letter search of the list windows: from the line after the selected one
// (from the first line when the last one, or none, is selected) down to the
// last line, the first line whose character at `position` (from 1) equals
// `ch` without regard to case. Without a match: line 0. -1 for an empty list.
int FindLineByLetter(const QStringList& lines, int selected, QChar ch, int position);

// The search box of the list windows: from line `start` (from 0) down to the
// last, the first line containing `text` anywhere without regard to case, or
// -1.
int FindLineContaining(const QStringList& lines, int start, const QString& text);

// The letter search of a list box: selects the line FindLineByLetter gives
// for the list's lines and selection (nothing for an empty list).
void SelectLineByLetter(QListWidget* list, QChar ch, int position);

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

// Connects the menu of a list window `w` (its member `menu`) to the window's
// handlers: "Copia" to MenuCopia_Click, "Aggiungi/Modifica" and the bar entry
// to MenuEdit_Click, "Chiudi" to MenuChiudi_Click.
template <class W> void ConnectListWindowMenu(W* w) {
    const ListWindowMenu& m = w->menu;
    QObject::connect(m.MenuCopia, &QAction::triggered, w, [w] { w->MenuCopia_Click(); });
    QObject::connect(m.MenuEdit, &QAction::triggered, w, [w] { w->MenuEdit_Click(); });
    QObject::connect(m.menu2, &QAction::triggered, w, [w] { w->MenuEdit_Click(); });
    QObject::connect(m.MenuChiudi, &QAction::triggered, w, [w] { w->MenuChiudi_Click(); });
}

// The windows T... are discarded, in that order, by resetProgramState()
// (registered on the first call).
template <class... T> void UnloadOnReset() {
    static const bool registered = (registerStateReset([] { (UnloadForm<T>(), ...); }), true);
    (void)registered;
}

// Shows the window T modally and discards it once it has closed (the editors
// a list window opens).
template <class T> void ShowModalThenUnload() {
    T& window = TheForm<T>();
    plat::ShowModal(&window);
    UnloadForm<T>();
}

// The search strip above a list: "Picture1", added to the window's layout,
// with a row (2-pixel margins) that starts with the search box "Text1",
// stretching; the caller adds the rest of the row.
struct SearchStrip {
    QWidget* Picture1;
    QHBoxLayout* row;
    QLineEdit* Text1;
};
SearchStrip AddSearchStrip(QWidget* window, QVBoxLayout* layout);
// A button of a strip, named; it does not take Enter as the default button.
QPushButton* StripButton(QWidget* strip, const QString& name, const QString& caption);

// The size of the picker windows (5265 by 6405 twips, at least 3945 wide).
void SizePickerWindow(QWidget* window);
// At the right edge of the screen, 120 twips from it, halfway down.
void PlaceAtScreenRight(QWidget* window);
// The search strip above a list takes the list's background colour.
void PaintLikeList(QWidget* strip, const QListWidget* list);

// The light yellow of the editors' entry boxes (red 255, green 255, blue 224).
void PaintEntryBox(QLineEdit* box);
// The caption of an entry box on the box's line, from `leftTwips` to the box.
void PlaceCaptionLeft(QLabel* caption, const QLineEdit* box, int leftTwips);

// Whether the event is a press of Enter (either key).
bool IsEnterKey(const QEvent* event);

// Asks before an entry leaves a list: "Eliminare", the entry named, "dalla
// lista?", with Yes and No and No the default, so that a stray Space or
// Enter on a delete button keeps the entry. True for Yes.
bool ConfirmDeletion(const QString& entry);
// "Sostituire", the entry, "con i dati dei campi?": the same question before
// an entry is written over with what the boxes hold.
bool ConfirmReplacement(const QString& entry);
// The entry of a registry list line as a question names it: the parts the
// line joins with " - ", without their padding, leaving out the empty ones
// and the "-" of a flag not set (" 00112 -  - Cliente Prova S.r.l.      -
// PROVA - -" gives "00112 - Cliente Prova S.r.l. - PROVA").
QString EntryNameOfListLine(const QString& line);
// The search of a list window: the button and Enter in the search box run
// `search`.
void ConnectSearch(QPushButton* button, QLineEdit* box, std::function<void()> search);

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

// A list window. Its list box is the one the data store fills (Sinks().*slot,
// from installListSink on) and, when the window goes away, the data store
// goes on filling a memory list of its own. Keys are previewed; Esc hides the
// window, or closes it with `escapeCloses` (a window that does otherwise has
// its own Form_KeyDown).
class ListWindowForm : public Form {
    Q_OBJECT
public:
    ListWindowMenu menu;

protected:
    explicit ListWindowForm(ListSink* ListSinks::*slot);
    ~ListWindowForm() override;

    // The list the data store fills now (before installListSink, the memory
    // list that stands in for the window).
    ListSink* storeList() const;
    // The list box becomes the data store's list. With `takeLines` it first
    // takes the lines and selection the data store has already read.
    void installListSink(QListWidget* list, bool takeLines);

    bool Form_KeyDown(int keyCode, int shift) override;
    bool escapeCloses = false;

private:
    ListSink* ListSinks::*slot_;
    std::unique_ptr<ListWidgetSink> sink_;
};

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

    // The texts of the entry boxes, in order.
    QStringList boxTexts() const;
    // Writes the texts into the boxes (a missing text empties its box); a box
    // that already holds its text is left as it is.
    void setBoxTexts(const QStringList& texts);
    // Empties every entry box.
    void clearBoxes();

protected:
    // An entry box with its caption above it, at (x, y) twips with the width
    // given. Every box is a Tab stop: Tab goes through the boxes before the
    // buttons.
    QLineEdit* addEntryBox(int index, int x, int y, int width);
    QPushButton* addButton(const QString& name, const QString& caption, int x, int y, int width,
                           int height, std::function<void()> click);
    void addStepper(int x, int y, int width, int height);

    // hs1's value or maximum set without running hs1_Change.
    void setStepperValueQuietly(int value);
    void setStepperMaximumQuietly(int maximum);

    // Enter in entry box i moves the focus to box (i + 1) modulo `ring` when
    // i is below `ring`, and does nothing else in the other boxes. True when
    // the event was Enter in an entry box (it is consumed).
    bool enterMovesFocus(QObject* watched, QEvent* event, int ring);

    // Shows "Dati incompleti..." when `incomplete`; true then (the add or
    // change stops).
    static bool refuseIncomplete(bool incomplete);

    // The focus back in the first entry box, where typing continues after a
    // command.
    void focusFirstBox();

    // Runs on every change of hs1's value.
    virtual void hs1_Change() {}

    bool Form_KeyDown(int keyCode, int shift) override; // Esc closes
};

// What a registry editor works on: the table (Data().*table, one record per
// row), the list the data store fills with it (Sinks().*list), and the
// table's rules and file.
struct RegistryTable {
    TextTable DataTables::*table;
    ListSink* ListSinks::*list;
    // The field that names a record to the agent (a code; a carrier's name):
    // the editor finds a record just added by it, wherever the file put it.
    int keyField;
    // Whether the fields are incomplete (they are trimmed or normalised in
    // place).
    bool (*incomplete)(QStringList& fields);
    // Adds a record at the end of the file.
    bool (*append)(const QStringList& fields);
    // Writes the table to the file (a failure is reported and the file stays
    // as it was).
    bool (*save)();
    // Reads the file back into the table and the list.
    void (*load)();
};

// The editor of a registry table: hs1 is the row shown, and moves the
// selection of the table's list; every add, change or delete goes to the
// table's file at once and the table and the list are read back from it.
class TableEditorForm : public ListEditorForm {
    Q_OBJECT
public:
    QPushButton* Command1 = nullptr; // "&Chiudi"
    QPushButton* Command2 = nullptr; // "Aggiugi &Nuovo"
    QPushButton* Command3 = nullptr; // "&Modifica"
    QPushButton* Command4 = nullptr; // "&Pulisci Campi"
    QPushButton* Command5 = nullptr; // "&Elimina"

    virtual void Command2_Click();     // add (addRecord)
    virtual void Command3_Click();     // modify (modifyRecord)
    void Command4_Click();             // empty the boxes
    virtual void Command5_Click() = 0; // delete

protected:
    explicit TableEditorForm(const RegistryTable& registry);

    TextTable& table() const;
    ListSink* list() const;

    // The buttons in a row at `y` twips, 1485 by 555 twips each: "&Elimina"
    // at 240, "Aggiugi &Nuovo" at 1710, "&Modifica" at `modifyX`, "&Pulisci
    // Campi" 1500 twips further and "&Chiudi" at 6270. Every command but
    // "&Chiudi" leaves the focus in the first box. Tab goes through the
    // boxes in their order, then add, modify, empty, delete and close.
    void addButtonRow(int y, int modifyX);
    // The Tab order: the visible entry boxes from top to bottom, then the
    // buttons (add, modify, empty, delete, close).
    void chainTabOrder();

    // The record shown, as its list line names it (its fields when the list
    // has no line for it); empty when hs1 is past the last record.
    QString shownRecordName() const;
    // Whether the record shown may be deleted: there is one, and the user
    // answers Yes to the question naming it.
    bool confirmDeleteShown() const;
    // Before the entry shown is written over with `fields` (as the table
    // holds them): true when nothing changes or the user answers Yes to
    // ConfirmReplacement naming the entry.
    bool confirmReplaceShown(const QStringList& fields) const;

    // Entry boxes 0 to count - 1, one under another from 480 twips down,
    // 360 apart, at 3000 twips and 4755 wide, light yellow, their captions at
    // their left from 240 twips; the window watches their keys.
    void addRecordBoxes(int count);

    // The table's file (RegistryTable).
    bool appendRecord(const QStringList& fields) { return registry_.append(fields); }
    bool saveRecords() { return registry_.save(); }
    void loadRecords() { registry_.load(); }

    // Opening on table row `row` (the row selected in the list); 0 for none:
    // the boxes stay empty for a new record and "&Modifica" waits for a step.
    void openOnRow(int row);
    // The row hs1 is on: its list line selected, its fields in the boxes
    // (empty boxes past the last row).
    void showRecord();
    // hs1 on `value` (without hs1_Change), the record shown.
    void setPosition(int value);
    // True when the boxes are incomplete; the boxes take the texts as
    // checked.
    [[nodiscard]] bool checkRecordBoxes();

    // The record shown, and "&Modifica" enabled when the list has lines.
    void hs1_Change() override;

    // The row of the record just added with `fields` (the boxes' texts): the
    // last row whose key field holds the same text, blanks and case aside;
    // `otherwise` when no row does (the record did not reach the file).
    int rowOfAddedRecord(const QStringList& fields, int otherwise) const;

    // The buttons of the supplier and carrier editors. Add: the boxes become
    // a new record at the end of the file, and the editor shows it.
    void addRecord();
    // Change: the boxes replace the record shown; hs1 moves on to the next.
    void modifyRecord();
    // Delete: fields 1 to `fields` of the record shown are emptied, which
    // leaves it out of the file; hs1 goes back to the first record.
    void deleteRecord(int fields);

private:
    const RegistryTable registry_;
    bool opening_ = false;
};

// The editor of the lines of a list window (one entry box, Text1(0)): hs1 is
// line hs1 - 1 of the list, selected as hs1 moves. Enter in the box does
// nothing.
class ListLineEditorForm : public ListEditorForm {
    Q_OBJECT
protected:
    ListLineEditorForm() = default;

    // The list window's list box.
    virtual QListWidget* editedList() const = 0;
    // "&Modifica", enabled once there is a line to change.
    virtual QPushButton* modifyButton() const = 0;

    // Opening on the list's selected line; "&Modifica" enabled only when a
    // line is selected.
    void openOnSelectedLine();
    // Selects line `line` and shows it in the box (nothing past the list).
    void showLine(int line);
    // "&Modifica": the selected line takes the box's text; false without a
    // selection.
    bool changeSelectedLine();

    // The line hs1 is on, and "&Modifica" enabled when the list has lines.
    void hs1_Change() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
