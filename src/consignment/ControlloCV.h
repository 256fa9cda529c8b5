#pragma once
// The check window ControlloCV ("Controllo Conti Vendita"): the consignment
// accounts of a year or a month, read from their summary files, totalled,
// merged per supplier and printed. It reads files only. The start form
// opens it afresh each time (OpenConsignmentCheck) and it is discarded when
// it closes.

#include "core/Form.h"
#include "core/TextTable.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

class ControlloCV : public Form {
    Q_OBJECT
public:
    ControlloCV();

    QFrame* Picture1 = nullptr;
    QLabel* Label1 = nullptr;        // "Anno"
    QLineEdit* Text1 = nullptr;      // the year
    QComboBox* Combo1 = nullptr;     // the months and "Tutto"
    QPushButton* Command3 = nullptr; // "Carica"
    QPushButton* Command4 = nullptr; // "Consolida"
    QPushButton* Command5 = nullptr; // "Stampa"
    QListWidget* List1 = nullptr;
    QLineEdit* Text2 = nullptr; // gross total
    QLineEdit* Text3 = nullptr; // commission total
    QMenu *MenuFile = nullptr, *MenuOrdina = nullptr;
    QAction *MenuChiudi = nullptr, *OrdinaNumero = nullptr, *OrdinaFornitore = nullptr,
            *OrdinaProvvigione = nullptr, *MenuCancella = nullptr, *MenuStampante = nullptr;

    void ListAccountSummaries(); // "Carica"
    void Command4_Click();       // "Consolida"
    void Command5_Click();       // "Stampa"
    void OrdinaNumero_Click();
    void OrdinaFornitore_Click();
    void MenuStampante_Click();

    // SummaryRows: the rows of the last load that found files.
    const TextTable& SummaryRows() const { return rows_; }

private:
    void showRows(bool withNumber);
    void sortBy(int field);

    TextTable rows_;
};

// A fresh check window (the previous one discarded), not shown.
ControlloCV* OpenConsignmentCheck();
