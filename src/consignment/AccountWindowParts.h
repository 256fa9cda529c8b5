#pragma once
// The controls and commands both consignment windows (Zvendita, Zgemmit)
// have alike, and the set-up and key handling they share: the account list
// MList2 with its preview ListaPreview, the account boxes Text1, the "print
// every account" box Check1 and the preview (Command4), print (Command1)
// and close (Command2) commands.

#include <QList>

#include <functional>

class QAction;
class QCheckBox;
class QMenuBar;
class QEvent;
class QLineEdit;
class QListWidget;
class QObject;
class QPushButton;
class QWidget;

struct AccountWindowParts {
    QWidget* window = nullptr;
    QListWidget* header = nullptr; // the one-line title above the list
    QListWidget* list = nullptr;
    QListWidget* preview = nullptr;
    QList<QLineEdit*> boxes; // every Text1 box; the first six are in the tab chain
    QCheckBox* printAll = nullptr;
    QPushButton* previewButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* closeButton = nullptr;
    std::function<void()> listClick, previewAccount, printAccount, close;
    std::function<void()> previewGone;        // the preview was hidden (Esc, a click)
    std::function<void(int)> select;          // selects a list row
    std::function<void(int)> boxDblClick;     // Text1_DblClick
    std::function<void(int, int)> boxKeyDown; // Text1_KeyDown (box, VB key code)
};

// The parts of a consignment window (Zvendita or Zgemmit, which name their
// controls and handlers alike and befriend this function).
template <class Window> AccountWindowParts AccountWindowPartsOf(Window* w) {
    AccountWindowParts p;
    p.window = w;
    p.header = w->ListaTitolo;
    p.list = w->MList2;
    p.preview = w->ListaPreview;
    p.boxes = QList<QLineEdit*>(w->Text1.begin(), w->Text1.end());
    p.printAll = w->Check1;
    p.previewButton = w->Command4;
    p.printButton = w->Command1;
    p.closeButton = w->Command2;
    p.listClick = [w] { w->MList2_Click(); };
    p.previewAccount = [w] { w->Command4_Click(); };
    p.printAccount = [w] { w->Command1_Click(); };
    p.close = [w] { w->Command2_Click(); };
    p.previewGone = [w] { w->previewGone(); };
    p.select = [w](int row) { w->selectPosition(row); };
    p.boxDblClick = [w](int i) { w->Text1_DblClick(i); };
    p.boxKeyDown = [w](int i, int keyCode) { w->Text1_KeyDown(i, keyCode); };
    return p;
}

// A new menu bar for the window with its "Menu": "Preferenze" (F1) shows
// the preferences, "Stampante" (F5) the printer chooser.
QMenuBar* AddAccountWindowMenu(QWidget* window, QAction*& preferences, QAction*& printer);

// The tab chain (list, the first six boxes, Check1, Command4, Command1,
// Command2), the list's and commands' signals, a click on the preview
// hiding it (previewGone told, however it was hidden), and the title line
// that follows the list sideways: one line
// high, it has no scroll bar of its own, which would not fit in it.
void WireAccountWindow(const AccountWindowParts& parts);

// Stops telling the window that its preview was hidden. Each window calls
// it first thing in its destructor: the preview is hidden only once the
// window's own members are gone (the base window hides its children as it
// is destroyed), and previewGone must not read them then.
void UnwatchAccountPreview(QWidget* window);

// F2 prints, F6 previews, F4 turns "print every account" on or off; then
// the list keys (AccountListKeyDown). True when the key was one of these.
bool AccountWindowKeyDown(const AccountWindowParts& parts, int keyCode);

// The events of the account boxes: the index of the box `watched` is (-1
// when it is none of them). A double click runs boxDblClick and is consumed
// (*consumed true); a key press runs boxKeyDown and is left to the box.
int AccountBoxEvent(const AccountWindowParts& parts, QObject* watched, QEvent* event,
                    bool* consumed);
