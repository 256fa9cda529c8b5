#pragma once
// The typing rules of the consignment window's account boxes Text1(0) to
// Text1(7): where Enter and the arrows move the focus, which characters the
// two number boxes take, and what a double click writes.

#include <QChar>
#include <QString>

// The box the focus moves to for a key (VB key code) pressed in box
// `index`; -1 when the focus stays.
int AccountBoxFocusTarget(int index, int vbKeyCode);

// The character box `index` receives when `typed` is typed while it holds
// `currentText`: the expenses and commission boxes (4 and 5) take digits and
// one decimal character; another character becomes the decimal character,
// or a TAB once the box holds one. Backspace, TAB and Enter always pass.
QChar AccountBoxCharacter(int index, QChar typed, const QString& currentText, QChar decimal);

// The text a double click leaves in box `index` (the supplier box takes the
// day's date, the transport reference box gets " del " and the date added);
// the other boxes keep their text.
QString AccountBoxDoubleClickText(int index, const QString& currentText, const QString& dayDateText);
