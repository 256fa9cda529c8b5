#pragma once
// The colours of the day list: one of four text colours and a background
// mixed on three bars, shown on a small preview list. "Applica" colours the
// day list at once and stores the choice; the window stays open.

#include "core/Form.h"
#include "settings/ListColoursLogic.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

class Colori : public Form {
    Q_OBJECT
public:
    Colori();

    // The colours the window holds.
    ListColourChoice choice() const;

    void Command1_Click(); // "Prova": the preview
    void Command2_Click(); // "Chiudi"
    void Command3_Click(); // "Applica"
    void Command4_Click(); // "Default"
    void Check1_Click();   // "Grigio"
    void HScroll1_Change();
    void HScroll2_Change();
    void HScroll3_Change();

    QGroupBox* Frame1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr;
    QListWidget* List1 = nullptr;
    QScrollBar *HScroll1 = nullptr, *HScroll2 = nullptr, *HScroll3 = nullptr;
    QLabel *Picture1 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;

private:
    void build();
    int chosenCode() const;
};
