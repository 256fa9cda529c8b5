#pragma once
// Small pieces the statistics windows share: their fixed-pitch lists, menu
// entries, the day list and the editor around them, and the "Statistiche"
// folder shown in the file manager.

#include "reflists/ListWindowShape.h"

#include <QString>
#include <QStringList>

class QAction;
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
