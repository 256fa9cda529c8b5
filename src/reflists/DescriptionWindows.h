#pragma once
// The species windows: the species list Descrizioni (a picker for the
// day-book editor, with searches, the VAT change and the sorts), the species
// editor ModDescr with its reference panel of the imported reference list,
// and the full reference list ModDescrLista.
//
// Descrizioni is created, hidden, the first time it is needed and only
// hidden when closed; its list box ListaDescr is the one the data store fills
// (Sinks().species). ModDescr and ModDescrLista are created at each opening.

#include "widgets/ListWindowShape.h"

#include <QHash>

#include <array>
#include <memory>

class QRadioButton;

class Descrizioni : public ListWindowForm {
    Q_OBJECT
public:
    Descrizioni();

    QListWidget* ListaDescr = nullptr;
    QWidget* Picture1 = nullptr;
    QLineEdit* Text1 = nullptr; // search text
    QLineEdit* Text2 = nullptr; // the VAT rate to replace
    QLineEdit* Text3 = nullptr; // the new VAT rate
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr; // "&Cerca"
    QPushButton* Command2 = nullptr; // "Esegui"
    QPushButton* Command3 = nullptr; // "Ce&rca ALFA"
    QAction* menuDPL = nullptr;
    QAction* MenuCancella = nullptr;
    QAction* MenuOrdinaIVA = nullptr;
    QAction* MenuOrdinaAlfa3 = nullptr;
    QAction* MenuOrdinaDenem = nullptr;
    QAction* MenuOrdinaNomeLatino = nullptr;
    QAction* MenuReset = nullptr;
    QAction* MenuAiuto = nullptr; // "Chiudi" on the bar

    void MenuCopia_Click();
    void menuDPL_Click();
    void MenuEdit_Click();
    void MenuCancella_Click();
    void Command1_Click(); // search by text
    void Command2_Click(); // VAT change
    void Command3_Click(); // search by ALFA code
    void SortBy(int field);
    void ListaDescr_Letter(QChar c);

private:
    void vatBoxesChanged();
    bool loading_ = true;
};

class ModDescr : public ListEditorForm {
    Q_OBJECT
public:
    ModDescr();

    QLabel* Label2 = nullptr;                // counter "12/345"
    QLabel* Label3 = nullptr;                // previous species
    QLabel* Label4 = nullptr;                // next species
    QLabel* Label5 = nullptr;                // status line
    QLabel* Label6 = nullptr;                // heading of the reference column
    std::array<QLineEdit*, 8> Text2{};       // reference boxes
    std::array<QPushButton*, 8> Command14{}; // "<<"
    QPushButton* Command1 = nullptr;         // "&Chiudi"
    QPushButton* Command2 = nullptr;         // "Aggiugi &Nuovo"
    QPushButton* Command3 = nullptr;         // "&Modifica"
    QPushButton* Command4 = nullptr;         // "&Pulisci"
    QPushButton* Command5 = nullptr;         // "&Elimina"
    QPushButton* Command6 = nullptr;         // "<= Copia"
    QPushButton* Command7 = nullptr;         // "Lista Completa"
    QPushButton* Command8 = nullptr;         // "Trova" ALFA (species)
    QPushButton* Command9 = nullptr;         // "Trova" Latin (species)
    QPushButton* Command10 = nullptr;        // "Trova" ALFA (reference)
    QPushButton* Command11 = nullptr;        // "Trova" Latin (reference)
    QPushButton* Command12 = nullptr;        // "Successivo" Latin
    QPushButton* Command13 = nullptr;        // "Successivo" ALFA
    QAction* MenuOrdinaAlfa = nullptr;
    QAction* MenuOrdinaLatino = nullptr;
    QAction* MenuOrdinaPersonalizzato = nullptr;
    QAction* MenuNIF = nullptr;
    QAction* MenuLatiniDiversi = nullptr;

    void ShowSpeciesRecord();
    void CheckSpeciesFields(short& result); // 1 incomplete, 0 complete
    void Command2_Click();                  // add
    void Command3_Click();                  // modify
    void Command4_Click();                  // clear the boxes
    void Command5_Click();                  // delete
    void Command6_Click();                  // copy boxes 2, 3, 5, 7 from the reference panel
    void Command7_Click();                  // the full reference list
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click(int k);
    void Text1_DblClick(int k);
    void ReferenceLookupByAlfa();
    void ReferenceLookupByLatin();
    void SortBy(int field);
    void MenuLatiniDiversi_Click(); // start the list generator

protected:
    void hs1_Change() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void showReference(int entry);
    bool walkTo(int position); // shows the species at the position
    QHash<QObject*, QString> status_;
};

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

// What the day-book editor's species button does: shows Descrizioni
// modally until it hides.
void ShowSpeciesPicker();
