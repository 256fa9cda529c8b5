#pragma once
// The preferences window: the operating options of the whole program, the
// print adjustments, the document font, the VAT rates, the stall number, the
// bank accounts and texts of the documents. "&Applica" checks the boxes,
// puts the values into the settings record and the settings file and
// closes; "&Chiudi" and Esc close without taking anything.

#include "core/Form.h"
#include "settings/PreferencesLogic.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Preferenze : public Form {
    Q_OBJECT
public:
    Preferenze();

    // The boxes as the window holds them / puts values into the boxes.
    PreferencesBoxes readBoxes() const;
    void showBoxes(const PreferencesBoxes& boxes);

    // The check boxes of the on/off options, by control name.
    QCheckBox* checkBox(const QString& control) const { return checks_.value(control); }

    void Command1_Click(); // "&Chiudi"
    void Command2_Click(); // "&Applica"
    void Command3_Click(); // "Prede&finiti"
    void Command4_Click(); // "Personalizza"
    void Command5_Click(); // "Dimensioni DDT"
    void Command6_Click(); // "Default" font
    void Command7_Click(); // "Tutti" fonts
    void List1_Click();

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr,
              *Check5 = nullptr, *Check6 = nullptr, *Check7 = nullptr, *Check8 = nullptr,
              *Check9 = nullptr, *Check10 = nullptr, *Check11 = nullptr, *Check12 = nullptr,
              *Check13 = nullptr, *Check14 = nullptr, *Check15 = nullptr, *Check15a = nullptr,
              *Check16 = nullptr, *Check17 = nullptr, *Check18 = nullptr, *Check19 = nullptr,
              *Check20 = nullptr, *Check21 = nullptr, *Check22 = nullptr, *Check23 = nullptr,
              *Check24 = nullptr, *Check25 = nullptr, *Check26 = nullptr, *Check27 = nullptr,
              *Check28 = nullptr, *Check29 = nullptr, *Check30 = nullptr, *Check31 = nullptr,
              *Check32 = nullptr, *CheckFatQubex = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr,
              *Text5 = nullptr, *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr,
              *Text9 = nullptr, *Text10 = nullptr, *Text11 = nullptr, *Text12 = nullptr,
              *Text13 = nullptr, *Text14 = nullptr, *Text15 = nullptr, *Text16 = nullptr,
              *Text17 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr,
              *Combo5 = nullptr, *Combo6 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label8 = nullptr; // caption of the hidden Combo3
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr;

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    bool Form_KeyPress(QChar& ch) override;

private:
    void build();
    QMap<QString, QCheckBox*> checks_;
};
