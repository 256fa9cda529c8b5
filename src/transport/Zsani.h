#pragma once
// The whole-day document window: one transport or sanitary document per
// customer of the day (or only the editor's current customer), printed one
// or all, numbered, checked and saved into the day book.

#include "transport/DocWindow.h"

class Zsani : public DocWindow {
    Q_OBJECT
public:
    Zsani();
    ~Zsani() override;

    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    QComboBox* Combo1 = nullptr;
    std::array<QLineEdit*, 3> Text7{};
    QPushButton *Command5 = nullptr, *Command7 = nullptr, *Command8 = nullptr, *Command9 = nullptr,
                *Command10 = nullptr, *Command11 = nullptr;
    QAction *MenuNumAuto = nullptr, *MenuAggiorna = nullptr, *MenuAnnulla = nullptr,
            *MenuA2 = nullptr;
    QMenu* MenuAiuto = nullptr;

    void Command5_Click();  // "Ordina per Cliente"
    void Command7_Click();  // "Ordina per Numero +"
    void Command8_Click();  // "Ordina per Numero -"
    void Command9_Click();  // "Modifica Clienti"
    void Command10_Click(); // "Scegli Vettore"
    // Shows the carriers' list for the carrier boxes.
    void ChooseCarrier();
    void Command11_Click(); // "Cancella"
    // Empties the carrier boxes.
    void ClearCarrierBoxes();
    void Check2_MouseUp();
    // The carrier boxes and their chooser follow Check2.
    void EnableCarrierBoxes();
    void MenuNumAuto_Click();
    // Numbers the list from a first number asked for (in the list only:
    // "Salva" writes it into the day).
    void NumberDocuments();
    void MenuAnnulla_Click();
    // Takes the numbers off the list (the day changes with "Salva").
    void ClearDocumentNumbers();
    void MenuAggiorna_Click();
    void MenuA2_Click();

protected:
    bool printsWholeDay() const override;
    bool Form_KeyDown(int keyCode, int shift) override;
    void fillDestination(DocumentPrintInput& input, DocLayout layout) const override;
    void Form_Unload() override;

private:
    void build();
    void sortBy(int column, bool ascending, short order);
};
