#pragma once
// The customer editor ModCLI: one customer at a time in twelve boxes (the IBAN
// box is hidden; the custom-code box is shown only for the agents of
// CustomCodeAgents()); hs1 is the row shown and moves the list's selection.

#include "widgets/ListWindowShape.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;

class ModCLI : public TableEditorForm {
    Q_OBJECT
public:
    ModCLI();

    QLabel* Label2 = nullptr; // "<- doppio click" beside the restaurant box
    QLabel* Label3 = nullptr; // "<- doppio click" beside the excluded box
    QLabel* Label4 = nullptr; // the hint line
    QLabel* Label5 = nullptr; // the caption over the delivery address
    QMenu* MenuA = nullptr;
    QAction* MenuAiuto = nullptr;
    QAction* MenuEsclusiRistoranti = nullptr;

    void ShowCustomerRecord();
    // True when incomplete; boxes 0 to 5 take their trimmed texts.
    [[nodiscard]] bool ValidateCustomerBoxes();

    void Command2_Click() override; // add
    void Command3_Click() override; // modify
    void Command5_Click() override; // delete
    void Text1_DblClick(int index);
    void MenuAiuto_Click();
    void MenuEsclusiRistoranti_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutBoxes();
};

// The help texts of the customer editor's "Aiuto" menu.
QString CustomCodeHelpText();
QString ExcludedAndRestaurantsHelpText();
