#pragma once
// The zone list Zona (a picker for the day-book editor's zone box Text1(5))
// and the zone editor ModZona. Zona is created, hidden, the first time it is
// needed and only hidden when closed, keeping its lines and selection; its
// list box ListaZona is the list the data store fills (Sinks().zones) and the
// one the world map looks zones up in. ModZona is created at each opening.

#include "widgets/ListWindowShape.h"

#include <memory>

class QListWidget;

class Zona : public ListWindowForm {
    Q_OBJECT
public:
    Zona();

    QListWidget* ListaZona = nullptr;
    QAction* menu1 = nullptr; // "(bottone destro del mouse)"

    void MenuCopia_Click();  // copy the selected zone into the editor
    void MenuEdit_Click();   // open the zone editor
    void MenuChiudi_Click(); // hide
    void ListaZona_Letter(QChar c);
};

class ModZona : public ListEditorForm {
    Q_OBJECT
public:
    ModZona();

    QPushButton* Command1 = nullptr; // "&Chiudi"
    QPushButton* Command2 = nullptr; // "Aggiugi &Nuovo"
    QPushButton* Command3 = nullptr; // "&Modifica"
    QPushButton* Command5 = nullptr; // "&Elimina"

    void ShowZoneRecord();
    // 1 incomplete, 0 complete; trims both boxes in place.
    void CheckZoneFields(short& result);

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

// What the day-book editor's zone button does: shows Zona modally (placed
// beside the editor) until it hides.
void ShowZonePicker();
