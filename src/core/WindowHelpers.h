#pragma once
// Window placement and small interactions shared by the windows.
// Positions are those of the whole window, frame included, in screen pixels.

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;
class QLineEdit;
class QListWidget;
class QScrollBar;

// Centres the window on its screen (a window larger than the screen gets a
// negative left and top).
void CenterForm(QWidget* window);

// Puts the window just right of the day-book editor (flush with the right
// edge of the screen when there is no room), centred from top to bottom.
// With the editor closed (EditorOpen False) it centres the window. The
// editor is the window registered through EditorLink (EditorWindow()).
void PlaceBesideEditor(QWidget* window);

// The top-left corner that puts a window whose frame is `frame` inside
// `area`: moved in by the least amount on each side; a frame wider or taller
// than the area keeps its left or top edge (the caption, the menus) in it.
QPoint PositionInside(const QRect& frame, const QRect& area);

// Moves a top-level window into the available area of its screen (without
// the panels and task bars) when its frame would reach outside it; its size
// and layout are never changed. A window not framed yet by the window manager
// is measured with the frame of the program's other windows. The program's
// windows call it whenever they are shown or moved (Form).
void KeepInsideScreen(QWidget* window);

// mode exactly "TOP": the window is kept above all others; any other text
// takes it out of that layer. The window keeps its place and size, is shown
// and does not take the focus.
void KeepOnTop(QWidget* window, const QString& mode);

// Selects the whole text of an entry box, the cursor at its start.
void SelectAllText(QLineEdit* box);

// Asks "OK pr cancellare:" + CR LF + the selected item (OK/Cancel) and, on OK,
// removes the selected item, lowers the scroll bar's maximum by one and
// selects the item now at that place (or the new last one). Returns the
// scroll bar's value afterwards, or nothing when nothing was deleted (no
// selection, or Cancel). The answer is kept in Vals().MsgAnswer.
[[nodiscard]] std::optional<int> DeleteSelectedListItem(QListWidget* list, QScrollBar* scrollBar);
