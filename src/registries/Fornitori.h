#pragma once
// The supplier list Fornitori, a picker: a copy writes the chosen supplier's
// name, commission and lot code into the day-book editor's boxes (nothing while
// the consignment-account window has it open,
// Vals().SupplierPickForConsignment). It is created hidden on first use, takes
// over the lines the data store has read (Sinks().suppliers) and is only hidden
// when closed, keeping its lines and selection. Its list line k shows supplier
// row k + 1.

#include "widgets/ListWindowShape.h"

class QAction;
class QListWidget;

class Fornitori : public ListWindowForm {
    Q_OBJECT
public:
    Fornitori();

    QListWidget* ListaFornitori = nullptr;
    QAction* menu1 = nullptr;      // "(bottone destro del mouse)"
    QAction* MnuPrivacy = nullptr; // "StampaPrivacy"

    void MenuCopia_Click();  // copy the selected supplier, then hide
    void MenuEdit_Click();   // the supplier editor, modally
    void MenuChiudi_Click(); // hide
    void MnuPrivacy_Click(); // the privacy letters to the suppliers

    // Copies the selected supplier into the day-book editor's boxes.
    void CopySupplierToForm(QWidget* target);
};
