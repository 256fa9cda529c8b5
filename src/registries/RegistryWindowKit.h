#pragma once
// Small pieces the registry windows share on top of the list-window shape
// (widgets/ListWindowShape.h): twips, typing limits, the menu and font of
// the registry lists, and sorted list boxes.

#include "widgets/ListWindowShape.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QVBoxLayout;
class QWidget;

namespace regkit {

int px(int twips);

// At most `n` characters can be typed (texts the program sets are not cut).
void LimitTyping(QLineEdit* box, int n);

// The menu of the supplier and carrier lists: the list-window menu, its
// drop-down named "Menupop" and its two separators "sep1" and "sep2".
ListWindowMenu BuildRegistryListMenu(QWidget* window, QVBoxLayout* layout);

// The list font of the customer and carrier lists: Courier New, not bold.
void UseMonospaceListFont(QListWidget* list);

// Inserts a line into a list box kept in text order (case ignored, as the
// program's sorted lists), after the lines equal to it; returns its position.
int InsertSorted(QListWidget* list, const QString& line);

} // namespace regkit
