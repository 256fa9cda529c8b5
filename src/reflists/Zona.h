#pragma once
// The zone list Zona: a picker for the day-book editor's zone box Text1(5).
// Created, hidden, the first time it is needed and only hidden when closed,
// keeping its lines and selection; its list box ListaZona is the list the
// data store fills (Sinks().zones).

#include "widgets/ListWindowShape.h"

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

// What the day-book editor's zone button does: shows Zona modally (placed
// beside the editor) until it hides.
void ShowZonePicker();
