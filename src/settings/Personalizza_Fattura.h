#pragma once
// The footer lines of the four graphic invoice layouts, six per layout, with
// a default command for each layout. "&Applica" stores all 24 lines; the
// window stays open.

#include "core/Form.h"
#include "settings/InvoiceFootersLogic.h"

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollArea;

class Personalizza_Fattura : public Form {
    Q_OBJECT
public:
    Personalizza_Fattura();

    InvoiceFooterBoxes readBoxes() const;
    void showBoxes(const InvoiceFooterBoxes& boxes);

    void Command1_Click(); // "Default Personalizzata 2"
    void Command2_Click(); // "&Applica"
    void Command3_Click(); // "&Chiudi"
    void Command4_Click(); // "Default Personalizzata &1"
    void Command5_Click(); // "generica"
    void Command6_Click(); // "Default Completa"

    std::array<QLineEdit*, 6> Text1{}; // generic layout
    std::array<QLineEdit*, 6> Text2{}; // complete layout
    std::array<QLineEdit*, 6> Text3{}; // custom layout 1
    std::array<QLineEdit*, 6> Text4{}; // custom layout 2
    // The four groups of lines, scrolling where the screen is too low.
    QScrollArea* Groups = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr;

private:
    void build();
    void setDefault(FooterLayout layout);
};
