#pragma once
// Albero: the day list window, a child window of the main window. Titoli
// holds the title line, ListaVoci one line per day-book row (line k shows row
// k + 1): a view of the day-list model, which writes a line only when it is
// drawn. Selecting a line (by the user or by the program) enables the
// day-book editor, creating and opening it when it does not exist yet; a
// mouse press on a line moves the open editor to that row. The list hands the
// keyboard focus back to the editor, a statistics window or the start form.
//
// The window fills the data store's list sinks Sinks().dayList and
// Sinks().dayListTitle while it exists.

#include "core/Form.h"
#include "core/Hooks.h"
#include "store/DayListModel.h"

#include <functional>
#include <memory>

class QListWidget;
class ListWidgetSink;
class ListSink;

// Where the day list sends the focus when no editor is open.
struct DayListHooks {
    // StatisticsFormOpen set: the open statistics window.
    Hook<void()> focusStatisticsWindow{"focusStatisticsWindow", "Statistica"};
    // StartFormOpen set: the start form.
    Hook<void()> focusStartForm{"focusStartForm", "B_Inizio"};

    template <class Visit> void forEachHook(Visit&& visit) const {
        visit(focusStatisticsWindow);
        visit(focusStartForm);
    }
};
HOOK_TABLE_SIZE(DayListHooks, 2);
void SetDayListHooks(DayListHooks hooks);

class Albero : public Form {
    Q_OBJECT
public:
    Albero();
    ~Albero() override;

    QListWidget* Titoli = nullptr;
    DayListView* ListaVoci = nullptr;

    // The load handler: list font size, top-left corner of the main window.
    void Form_Load();
    // Both lists take the inner width; ListaVoci the inner height below
    // Titoli, and it is made visible.
    void Form_Resize();
    // A line selected (by a click or by the program).
    void ListaVoci_Click();
    // A mouse button pressed on a line.
    void ListaVoci_MouseDown();
    // ListaVoci received the focus: the focus rule.
    void ListaVoci_GotFocus();
    // A key pressed while ListaVoci has the focus.
    void ListaVoci_KeyDown();
    // A click on the bare window.
    void Form_Click();

    // Both lists take the background of the settings Colore1..Colore3 and
    // the text colour of ColoreTesto (1 white, 2 black, 3 blue, 4 yellow,
    // any other black), in a font that is not bold.
    void ApplyListColours();

    // The height Titoli needs for one line in its font (pixels).
    int TitleHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    // The window lives as long as the program: a close asked for by the
    // user (Ctrl+F4 in the main window) is refused.
    void Form_QueryUnload(bool& cancel) override;

private:
    std::unique_ptr<DayListModel> listSink_;
    std::unique_ptr<ListWidgetSink> titleSink_;
    ListSink* previousList_ = nullptr;
    ListSink* previousTitle_ = nullptr;
};

// The day list, created, placed in the main window and loaded on first use.
Albero& TheDayList();
// Shows or hides the day list window (its frame inside the main window).
void SetDayListVisible(bool visible);
