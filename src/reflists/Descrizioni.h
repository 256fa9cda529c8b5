#pragma once
// The species list Descrizioni: a picker for the day-book editor, with
// searches, the VAT change and the sorts. Created, hidden, the first time it
// is needed and only hidden when closed; its list box ListaDescr is the one
// the data store fills (Sinks().species).

#include "widgets/ListWindowShape.h"

class Descrizioni : public ListWindowForm {
    Q_OBJECT
public:
    Descrizioni();

    QListWidget* ListaDescr = nullptr;
    QWidget* Picture1 = nullptr;
    QLineEdit* Text1 = nullptr; // search text
    QLineEdit* Text2 = nullptr; // the VAT rate to replace
    QLineEdit* Text3 = nullptr; // the new VAT rate
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr; // "&Cerca"
    QPushButton* Command2 = nullptr; // "Esegui"
    QPushButton* Command3 = nullptr; // "Ce&rca ALFA"
    QAction* menuDPL = nullptr;
    QAction* MenuCancella = nullptr;
    QAction* MenuOrdinaIVA = nullptr;
    QAction* MenuOrdinaAlfa3 = nullptr;
    QAction* MenuOrdinaDenem = nullptr;
    QAction* MenuOrdinaNomeLatino = nullptr;
    QAction* MenuReset = nullptr;
    QAction* MenuAiuto = nullptr; // "Chiudi" on the bar

    void MenuCopia_Click();
    void menuDPL_Click();
    void MenuEdit_Click();
    void MenuCancella_Click();
    void Command1_Click(); // search by text
    void Command2_Click(); // VAT change
    void Command3_Click(); // search by ALFA code
    void SortBy(int field);
    void ListaDescr_Letter(QChar c);

private:
    void vatBoxesChanged();
    bool loading_ = true;
};

// What the day-book editor's species button does: shows Descrizioni
// modally until it hides.
void ShowSpeciesPicker();
