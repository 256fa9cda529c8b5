#pragma once
// Znota: the day-book note window. It prints the chosen day's day book per
// supplier for the office that issues the invoices: the note of the supplier
// chosen in the list List2, the notes of all suppliers in turn, or all rows
// of the day as one note; and it starts the market statistics export.
//
// Opened modally by the editor's note command, it takes the editor's place
// and size and hides the editor. While it is open the day book stays sorted
// by supplier; closing it renumbers the rows by their order of field 1 and
// stores its five options (FlagC1pn, FlagC2pn, FlagC4pn, FlagZ5,
// flagOrdina1) in the settings file.

#include "core/Form.h"
#include "core/TextTable.h"
#include "notes/NoteLogic.h"
#include "notes/NotePrint.h"

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

class Znota : public Form {
    Q_OBJECT
public:
    Znota();

    QListWidget* List2 = nullptr;      // shows NoteEntries, "origin ::: supplier"
    std::array<QLineEdit*, 2> Text1{}; // the day; the entry whose note prints
    std::array<QLabel*, 2> Label1{};
    QLabel *Label2 = nullptr, *Label3 = nullptr; // the note's receiver; the printer
    QComboBox* Combo2 = nullptr;                 // copies
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr,
              *Check5 = nullptr, *Check6 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    QListWidget* ListaEsclusi = nullptr; // shows ExcludedCodes on demand, hidden
    QMenuBar* MenuBar = nullptr;
    QMenu* MenuMenu = nullptr;
    QAction *MenuPreferenza = nullptr, *MenuStampante = nullptr, *Menuesporta = nullptr,
            *MenuStampante1 = nullptr, *MenuPP = nullptr, *MenuClienti = nullptr,
            *MenuAiuto = nullptr, *MenuEsclusi = nullptr;

    // The window's own state.
    short NotePrintAll = 0;    // Check1: every supplier's note in turn
    short NoteOneDocument = 0; // Check2: all rows as one note
    short NoteWriteTotal = 0;  // Check4: the total also beside the last partial amount
    QString NoteOrigin;        // origin of the note printed last
    TextTable NoteRows;        // the rows of the note being printed
    // The suppliers List2 shows, one per line in the same order, and the
    // codes of the excluded customers whose rows the notes leave out.
    QList<NoteEntry> NoteEntries;
    QStringList ExcludedCodes;

    // The opening: options from the settings, the supplier list, the
    // editor hidden; a market export of the day already made is kept and
    // said to be out of date.
    void Form_Load();
    // The closing steps (run once, by whatever closes the window).
    void Form_Unload();
    bool Unloaded() const { return unloaded_; }

    // Rebuilds the entries and List2 from the day book, which is sorted by
    // supplier first.
    void BuildSupplierList();
    // The note of the entry at that position of NoteEntries (and List2).
    // False when its print failed (the note said why); true also when the
    // entry has nothing to print.
    bool PrintSelectedNote(int position);

    void Command1_Click(); // print (F2, double click on the list)
    void Command3_Click(); // the market export (F3, menu "&Esporta" F6)
    void List2_Click();
    void List2_DblClick();
    void Check1_Click();
    void Check2_Click();
    void ListaEsclusi_Click();
    void MenuEsclusi_Click();
    void MenuAiuto_Click();
    void MenuClienti_Click();
    void MenuPreferenza_Click();
    void MenuStampante_Click();
    void MenuStampante1_Click();

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void build();
    void showPrinter(); // Label3: the current printer and its orientation
    // What the note is told of the window: the entry, the origin, the
    // options and the caption to show its progress in.
    NotePrintContext noteContext();
    int copies() const;
    bool unloaded_ = false;
};

// Opens the note window modally over the editor and discards it when it has
// closed (the editor's note command).
void ShowDayBookNote();
