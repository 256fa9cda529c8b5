#pragma once
// Small pieces the registry windows share on top of the list-window shape
// (reflists/ListWindowShape.h): twips, the light-yellow entry boxes with
// their captions at the left, typing limits, and reading a list box.

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace regkit {

int px(int twips);

// The light yellow of the editors' entry boxes (red 255, green 255, blue 224).
void PaintEntryBox(QLineEdit* box);

// The caption of an entry box on the box's line, from `left` to the box.
void PlaceCaptionLeft(QLabel* caption, const QLineEdit* box, int leftTwips);

// At most `n` characters can be typed (texts the program sets are not cut).
void LimitTyping(QLineEdit* box, int n);

// The lines of a list box.
QStringList ListLines(const QListWidget* list);

// Inserts a line into a list box kept in text order (case ignored, as the
// program's sorted lists), after the lines equal to it; returns its position.
int InsertSorted(QListWidget* list, const QString& line);

} // namespace regkit
