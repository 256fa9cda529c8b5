#pragma once
// Small pieces the statistics windows share: their fixed-pitch lists, menu
// entries, the day list and the editor around them, and the "Statistiche"
// folder shown in the file manager.

#include "core/Form.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "widgets/ListWindowShape.h"

#include <QString>
#include <QStringList>

class QAction;
class QPushButton;
class QVBoxLayout;
class QListWidget;
class QMenuBar;
class QWidget;

// A list box in the statistics' fixed-pitch font, white, one line per item.
QListWidget* MakeStatisticsList(QWidget* parent, const QString& name, double points = 8.25);

// Replaces the list's lines.
void ShowLines(QListWidget* list, const QStringList& lines);

// A menu-bar entry with its caption and object name.
QAction* AddMenuEntry(QMenuBar* bar, const QString& name, const QString& caption);

// Shows or hides the day list (ListaVoci of Albero).
void SetDayListShown(bool shown);
// Makes the day-book editor visible (when there is one).
void ShowEditorAgain();

// Opens the "Statistiche" folder (created when missing) in the file manager.
void ShowStatisticsFolder();

// A command button with its caption and object name, not a default button.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);

// A statistics window: Esc closes it, and so does a mouse press on the list
// given to closeOnPress.
class StatisticsForm : public Form {
    Q_OBJECT
public:
    // The window's object name and caption; it sees the keys first.
    StatisticsForm(const QString& name, const QString& caption);
    void closeOnPress(QListWidget* list);

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* pressCloses_ = nullptr;
};

// The day and period statistics windows: the list frame, opened without
// blocking (one window of a kind at a time), deleted when closed. While one
// is open the day list is hidden and the start form knows a statistics
// window is open; closing it shows the editor again.
class StatisticsListForm : public StatisticsForm {
    Q_OBJECT
public:
    StatisticsListForm(const QString& name, const QString& caption);

    QMenuBar* Menu = nullptr;
    QListWidget* Mtitolo = nullptr;                         // the heading lines
    QListWidget* MList2 = nullptr;                          // the list
    QAction* MenuChiudi = nullptr;                          // the menu's first entry
    QAction *MenuAiuto = nullptr, *MenuGrassetto = nullptr; // its last two

protected:
    // Adds "Aiuto" and "Grassetto" (bold type on and off in both lists) after
    // the window's own entries.
    void addClosingMenuEntries();
    // When another window of the program takes the focus, the window takes
    // it back, so that its keys (Esc) keep reaching it.
    void changeEvent(QEvent* event) override;
    // The opening common to both windows: centred, the day list hidden, the
    // start form told, the heading lines shown in full and not selectable.
    void openWithHeadings(const QStringList& headings);
    // The first close of the window: the start form told, the editor shown
    // again. False on any later call.
    bool leave();
    QVBoxLayout* frameLayout() const { return frameLayout_; }

private:
    QVBoxLayout* frameLayout_ = nullptr;
    bool left_ = false;
};

// Whether a statistics window that lost the focus takes it back: only from
// another top-level window of the program that is neither a dialog waiting
// for an answer nor another statistics list window; never from a message,
// a menu or another program.
bool TakesFocusBack(const QWidget* self, const QWidget* nowActive, const QWidget* modal,
                    const QWidget* popup);

// Brings the window of the kind to the front when it is open, else loads it
// (its Form_Load says whether it may show) and shows it without blocking.
template <class T> void ShowStatisticsListWindow() {
    if (FormLoaded<T>()) {
        TheForm<T>().activateWindow();
        return;
    }
    T& window = TheForm<T>();
    if (window.Form_Load()) window.show();
}

// Sets the bold type of the lists on or off, in turn (both lists together).
void ToggleBold(QListWidget* a, QListWidget* b);

// Shows a fresh window of the kind modally after its load, and discards it.
template <class T> void ShowFreshModal() {
    if (FormLoaded<T>()) UnloadForm<T>();
    T& window = TheForm<T>();
    window.Form_Load();
    plat::ShowModal(&window);
    UnloadForm<T>();
}
