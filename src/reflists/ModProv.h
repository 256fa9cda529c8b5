#pragma once
// The origin editor ModProv, which only changes items of Provenienza's list
// (adding and deleting stay disabled). A change is written to the origin file
// and to the dump file "zzzzz.txt"; nothing is read back.

#include "widgets/ListWindowShape.h"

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
