#pragma once
// Albero2: the main window, the program's frame. A multiple-document window
// (a QMdiArea) in which the start form and the day list live as child
// windows; the day-book editor is a separate top-level window. Its load runs
// start-up and shows the start form; closing it asks the exit question and
// ends the program.
//
// The main window sits below the windows it holds, so it reaches them through
// the table the program's wiring fills (SetMainWindowHooks) and through the
// day list's own registration (RegisterDayListWindow). Any window may hide, show
// or toggle it (SetMainWindowVisible, ToggleMainWindow).

#include "core/Hooks.h"

#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

struct MainWindowHooks {
    // Start-up (StartupInit); it may end the program.
    Hook<void()> startup{"startup", "StartupInit"};
    // Creates the day list inside the main window (it registers itself).
    Hook<void()> loadDayList{"loadDayList", "Albero"};
    // Creates, loads and shows the start form inside the main window.
    Hook<void()> showStartForm{"showStartForm", "B_Inizio"};
    // Run when the exit question is answered with OK, before the program
    // ends: the windows of the other parts are discarded.
    Hook<void()> unloadWindows{"unloadWindows"};

    template <class Visit> void forEachHook(Visit&& visit) const {
        visit(startup);
        visit(loadDayList);
        visit(showStartForm);
        visit(unloadWindows);
    }
};
HOOK_TABLE_SIZE(MainWindowHooks, 4);
void SetMainWindowHooks(MainWindowHooks hooks);

class Albero2 : public QMainWindow {
    Q_OBJECT
public:
    Albero2();

    QMdiArea* MdiArea = nullptr;

    // Outer size less inner size, in twips, measured once by the load.
    short BorderWidth = 0;
    short BorderHeight = 0;

    // The load handler: caption and version, start-up, maximised window,
    // the start form.
    void Form_Load();
    // The exit question; sets cancel to keep the program running.
    void Form_QueryUnload(bool& cancel);
    // Places the day list in the top-left corner of the inner area.
    void Form_Resize();

    // Puts a child window (start form, day list) in the window's area and
    // returns its frame.
    QMdiSubWindow* AddChildWindow(QWidget* child, bool withFrame);

signals:
    // The load has drawn the window on the screen, with the day list in it
    // and before the start form: the moment the agent first sees the
    // program.
    void drawnAtLoad();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool loading_ = false;
};

// The main window, created (not shown, not loaded) on first use.
Albero2& TheMainWindow();
bool MainWindowLoaded();
// Discards the main window (tests).
void UnloadMainWindow();

// Writes a text into the main window's status line (nothing when the main
// window is not loaded). The path of every PDF file the program writes is
// shown there.
void ShowMainWindowStatus(const QString& text);
// The status-line text for a PDF file just written.
QString PdfWrittenStatusText(const QString& path);

// Shows or hides the main window (hiding it hides the day list with it).
void SetMainWindowVisible(bool visible);
bool MainWindowVisible();
// Hidden when visible, shown when hidden (the day list's keys and the
// editor's "&Lista_F12").
void ToggleMainWindow();
// Shows the main window if hidden, hides it if shown, leaving the keyboard
// with the window typed in (the editor): shown, it does not take it.
void ToggleMainWindowBehind();

// The day list window registers itself when it is created: the main window
// places it on every resize and closes it at the exit.
void RegisterDayListWindow(QWidget* dayList);
QWidget* DayListWindow();

// Puts a child window into the main window's area when the main window is
// loaded; otherwise (tests without the main window) the child stays a
// top-level window. Returns the widget to move and size: the child's frame
// inside the main window, or the child itself.
QWidget* PlaceInMainWindow(QWidget* child, bool withFrame);
// The widget that frames a child window (its sub-window inside the main
// window, or the child itself).
QWidget* ChildFrame(QWidget* child);
