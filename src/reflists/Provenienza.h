#pragma once
// The origin list Provenienza: a picker for the day-book editor's origin box
// Text1(17), with a search strip. Created once and only hidden when closed;
// its list box ListaProv is the one the data store fills (Sinks().origins).

#include "widgets/ListWindowShape.h"

class Provenienza : public ListWindowForm {
    Q_OBJECT
public:
    Provenienza();

    QWidget* Picture1 = nullptr;     // the search strip
    QLineEdit* Text1 = nullptr;      // search text
    QPushButton* Command1 = nullptr; // "&Cerca"
    QListWidget* ListaProv = nullptr;

    void MenuCopia_Click();
    void MenuEdit_Click();
    void MenuChiudi_Click();
    void Command1_Click(); // search
    void ListaProv_Letter(QChar c);
};

// What the day-book editor's origin button does: shows Provenienza modally
// (placed beside the editor) until it hides.
void ShowOriginPicker();
