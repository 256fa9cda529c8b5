#pragma once
// The zone editor ModZona, created at each opening from the zone list Zona.

#include "widgets/ListWindowShape.h"

class ModZona : public ListEditorForm {
    Q_OBJECT
public:
    ModZona();

    QPushButton* Command1 = nullptr; // "&Chiudi"
    QPushButton* Command2 = nullptr; // "Aggiugi &Nuovo"
    QPushButton* Command3 = nullptr; // "&Modifica"
    QPushButton* Command5 = nullptr; // "&Elimina"

    void ShowZoneRecord();
    // True when incomplete; trims both boxes in place.
    [[nodiscard]] bool CheckZoneFields();

    void Command2_Click(); // add
    void Command3_Click(); // modify
    void Command5_Click(); // delete
    void Text1_DblClick(int index);

protected:
    void hs1_Change() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The zone text stored for a new zone: a text that reads as a number becomes
// that whole number with at least two digits ("7" gives "07"); any other
// text is kept.
QString NewZoneText(const QString& text);
