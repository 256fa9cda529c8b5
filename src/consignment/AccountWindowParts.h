#pragma once
// The controls and commands both consignment windows (Zvendita, Zgemmit)
// have alike, and the set-up and key handling they share: the account list
// MList2 with its preview ListaPreview, the account boxes Text1, the "print
// every account" box Check1 and the preview (Command4), print (Command1)
// and close (Command2) commands.

#include <QList>

#include <functional>

class QCheckBox;
class QEvent;
class QLineEdit;
class QListWidget;
class QObject;
class QPushButton;
class QWidget;

struct AccountWindowParts {
    QWidget* window = nullptr;
    QListWidget* list = nullptr;
    QListWidget* preview = nullptr;
    QList<QLineEdit*> boxes; // every Text1 box; the first six are in the tab chain
    QCheckBox* printAll = nullptr;
    QPushButton* previewButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* closeButton = nullptr;
    std::function<void()> listClick, previewAccount, printAccount, close;
    std::function<void(int)> select;             // selects a list row
    std::function<void(int)> boxDblClick;        // Text1_DblClick
    std::function<void(int, int)> boxKeyDown;    // Text1_KeyDown (box, VB key code)
};

// The tab chain (list, the first six boxes, Check1, Command4, Command1,
// Command2), the list's and commands' signals, and a click on the preview
// hiding it.
void WireAccountWindow(const AccountWindowParts& parts);

// F2 prints, F6 previews, F4 turns "print every account" on or off; then
// the list keys (AccountListKeyDown). True when the key was one of these.
bool AccountWindowKeyDown(const AccountWindowParts& parts, int keyCode);

// The events of the account boxes: the index of the box `watched` is (-1
// when it is none of them). A double click runs boxDblClick and is consumed
// (*consumed true); a key press runs boxKeyDown and is left to the box.
int AccountBoxEvent(const AccountWindowParts& parts, QObject* watched, QEvent* event, bool* consumed);
