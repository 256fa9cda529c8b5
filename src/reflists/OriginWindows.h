#pragma once
// The origin list Provenienza (a picker for the day-book editor's origin box
// Text1(17), with a search strip) and the origin editor ModProv, which only
// changes items (adding and deleting stay disabled). Provenienza is created
// once and only hidden when closed; its list box ListaProv is the one the
// data store fills (Sinks().origins). A change is written to the origin file
// and to the dump file "zzzzz.txt"; nothing is read back.

#include "widgets/ListWindowShape.h"

#include <memory>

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

class ModProv : public ListLineEditorForm {
    Q_OBJECT
public:
    ModProv();

    QPushButton* Command1 = nullptr; // "&Chiudi"
    QPushButton* Command2 = nullptr; // "Aggiugi &Nuovo" (always disabled)
    QPushButton* Command3 = nullptr; // "&Modifica"
    QPushButton* Command4 = nullptr; // "&Elimina" (always disabled)

    void Command3_Click();
    // Writes the origin file and the dump file from the list box.
    void SaveOriginList();

protected:
    QListWidget* editedList() const override;
    QPushButton* modifyButton() const override { return Command3; }
};

// The dump line of an origin item: "print #numfile, !" + item + "!".
QString OriginDumpLine(const QString& item);

// What the day-book editor's origin button does: shows Provenienza modally
// (placed beside the editor) until it hides.
void ShowOriginPicker();
