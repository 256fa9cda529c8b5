#pragma once
// The code list picker MetodoPesca, serving the list chosen by
// Modes().CodeListKind (1 to 7, CodeListKinds.h). It is built afresh at each
// opening and discarded when it closes; its list box ListaMetodo is the one
// the data store's loaders fill (Sinks().codeList).

#include "widgets/ListWindowShape.h"

class MetodoPesca : public ListWindowForm {
    Q_OBJECT
public:
    MetodoPesca();

    QListWidget* ListaMetodo = nullptr;

    void MenuCopia_Click();
    void MenuEdit_Click();
    void MenuChiudi_Click();
    void ListaMetodo_Letter(QChar c);
};

// What the day-book editor's code-list buttons do: sets CodeListKind, shows
// MetodoPesca modally and discards it when it closes.
void ShowCodeListPicker(int kind);
