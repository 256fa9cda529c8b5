#pragma once
// The species editor ModDescr with its reference panel of the imported
// reference list; created at each opening from the species list Descrizioni.

#include "widgets/ListWindowShape.h"

#include <QHash>

#include <array>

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
    [[nodiscard]] bool CheckSpeciesFields(); // true when incomplete
    void Command2_Click();                   // add
    void Command3_Click();                   // modify
    void Command4_Click();                   // clear the boxes
    void Command5_Click();                   // delete
    void Command6_Click();                   // copy boxes 2, 3, 5, 7 from the reference panel
    void Command7_Click();                   // the full reference list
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
