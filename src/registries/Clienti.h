#pragma once
// The customer list Clienti, the customer picker of the day-book editor (a copy
// writes the customer's name and code, and the custom code when the editor
// shows that box) and the browser of the note window
// (Modes().CustomerPickForNote set: the copy does nothing). It searches the
// lines, shows a customer's record in a panel, sorts the registry, opens the
// editor and prints the privacy letters. Created on first use, taking over the
// lines the data store has read (Sinks().customers); closing only hides it.
// Line k is table row k + 1.

#include "widgets/ListWindowShape.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

class Clienti : public ListWindowForm {
    Q_OBJECT
public:
    Clienti();

    QFrame* Picture1 = nullptr;      // the strip: search box and buttons
    QLineEdit* Text1 = nullptr;      // search text
    QPushButton* Command1 = nullptr; // "&Cerca"
    QPushButton* Command2 = nullptr; // "Mostra"
    QListWidget* ListaClienti = nullptr;
    QFrame* Picture2 = nullptr; // the record panel
    QLabel* Label1 = nullptr;   // its text

    // menu: Menupop, MenuCopia, MenuEdit, MenuChiudi, menu2
    QAction* SEP03 = nullptr;
    QAction* sep1 = nullptr;
    QAction* menu1 = nullptr; // "(Bot.dx del mouse)"
    QMenu* MenuPrivacy0 = nullptr;
    QAction *MenuPrivacy1 = nullptr, *MenuPrivacy = nullptr;
    QMenu* MenuOrdina0 = nullptr;
    QAction *MenuOrdina1 = nullptr, *MenuOrdina = nullptr, *MenuOrdina2 = nullptr;

    void MenuCopia_Click();             // copy into the editor, then hide
    void MenuEdit_Click();              // the customer editor on the selected customer
    void MenuChiudi_Click();            // hide
    void Command1_Click();              // search
    void Command2_Click();              // show the record panel
    void MenuOrdina_Click(short field); // sort by field 1, 2 or 3
    void MenuPrivacy1_Click();
    void MenuPrivacy_Click();
    void ListaClienti_Click(); // the selected line changed
    void Label1_Click();       // hides the panel

    // The list fitted to the window (width and height less 120 twips, less
    // the strip).
    void FitCustomerList();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRecord(int line);

    QWidget* client_ = nullptr;
};
