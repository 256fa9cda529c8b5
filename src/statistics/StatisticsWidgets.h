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

// The frame of the day and period statistics windows: a layout without
// margins holding the menu bar, the heading list Mtitolo (no scroll bars)
// and the result list MList2 below it.
struct StatisticsListFrame {
    QVBoxLayout* layout = nullptr;
    QMenuBar* menu = nullptr;
    QListWidget* heading = nullptr;
    QListWidget* list = nullptr;
};
StatisticsListFrame BuildStatisticsListFrame(QWidget* window);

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

// Shows a fresh window of the kind modally after its load, and discards it.
template <class T>
void ShowFreshModal() {
    if (FormLoaded<T>()) UnloadForm<T>();
    T& window = TheForm<T>();
    window.Form_Load();
    plat::ShowModal(&window);
    UnloadForm<T>();
}
