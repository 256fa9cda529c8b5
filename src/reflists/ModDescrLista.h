#pragma once
// The full reference list ModDescrLista (the imported reference list),
// created at each opening from the species editor ModDescr.

#include "widgets/ListWindowShape.h"

#include <QStringList>

class QRadioButton;

class ModDescrLista : public Form {
    Q_OBJECT
public:
    ModDescrLista();

    QWidget* Picture1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // "Cerca"
    QPushButton* Command2 = nullptr; // "Cerca  Ancora"
    QRadioButton* Option1 = nullptr; // "Tutto"
    QRadioButton* Option2 = nullptr; // "ALFA3"
    QLabel* Label1 = nullptr;        // ALFA code of the selected line
    QListWidget* List1 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void List1_DblClick();

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void search(bool again);
};

// The lines of the reference list window: each line of the imported
// reference file less its first three characters, sorted without regard to
// case (equal lines keep their order).
QStringList ReferenceListLines(const QString& path);
