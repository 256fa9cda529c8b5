#pragma once
// The code list editor ModMetodo: changes the list of Modes().CodeListKind
// that MetodoPesca shows.

#include "widgets/ListWindowShape.h"

class ModMetodo : public ListLineEditorForm {
    Q_OBJECT
public:
    ModMetodo();

    QLabel* Label2 = nullptr;        // the help label
    QPushButton* Command1 = nullptr; // "&Chiudi"
    QPushButton* Command2 = nullptr; // "Aggiugi &Nuovo"
    QPushButton* Command3 = nullptr; // "&Modifica"
    QPushButton* Command4 = nullptr; // "&Elimina"

    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    // Writes the list box to the kind's file and reads it back through the
    // kind's loader (which hides the list window).
    void SaveCodeList();

protected:
    QListWidget* editedList() const override;
    QPushButton* modifyButton() const override { return Command3; }
};
