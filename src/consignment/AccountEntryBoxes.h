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
// `currentText`: in the expenses and commission boxes (4 and 5) the first
// "." or "," typed becomes the decimal character; every other character is
// taken as typed (ReadAccountAmountBox then refuses what is no number).
// Backspace, TAB and Enter always pass.
QChar AccountBoxCharacter(int index, QChar typed, const QString& currentText, QChar decimal);

// The text a double click leaves in box `index` (the supplier box takes the
// day's date, the transport reference box gets " del " and the date added);
// the other boxes keep their text.
QString AccountBoxDoubleClickText(int index, const QString& currentText,
                                  const QString& dayDateText);

// An expenses or commission box read as the account reads it, as a sale's
// numbers are read (ReadSaleNumber, so "8.5" is 8.5 whatever the computer's
// decimal character): empty is 0; false for any other text that is not a
// number ("abc", "1.234,5", "+5"), so no account is made from a misread box.
bool ReadAccountAmountBox(const QString& text, double* value);

// What both account windows say before they make an account whose expenses
// or commission box is not a number: the account and each such box by its
// caption and text. Empty when both boxes read.
struct AccountAmountBox {
    QString caption;
    QString text;
};
QString AccountAmountBoxesMessage(const QString& accountNumber, const AccountAmountBox& expenses,
                                  const AccountAmountBox& commission);
