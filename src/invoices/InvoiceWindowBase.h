#pragma once
// What the invoice window (ZFatture) and the operator window (ZFattureQUBEX)
// are alike: the controls both have under the same names, the two entry
// lists and the active one, the keys, the closing, the numbering and
// correction commands, the checks before a print and the single print's
// question. Each window keeps its own layout (a builder of its own), its
// own option boxes and how it prints; it gives those to the flow here
// through the few hooks below, so that a fix made here holds for both.

#include "core/Form.h"
#include "core/TextTable.h"
#include "invoices/InvoiceLists.h"
#include "invoices/InvoiceWindowFlows.h"

#include <array>
#include <QFont>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

// A control, menu or menu entry given the name it is found by (objectName).
template <typename T> T* Named(T* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}
// A command button of an invoice window, named: never the default button
// that Enter in a box would press.
QPushButton* CommandButton(QWidget* parent, const char* name, const QString& caption);
// A named entry added to a menu.
QAction* MenuEntry(QMenu* menu, const char* name, const QString& caption);

// The fixed-pitch font of the three lists, so that their columns line up.
QFont DocumentListFont();

class InvoiceWindowBase : public Form {
    Q_OBJECT
public:
    // ---- controls both windows have ------------------------------------------------
    QMenuBar* menuBar = nullptr;
    QMenu *MenuMenu = nullptr, *MenuModifica = nullptr, *MenuNum = nullptr, *MenuMostra = nullptr,
          *menuaiuto1 = nullptr;
    QAction *MenuPF = nullptr, *MenuPreferenza = nullptr, *MenuStampante = nullptr;
    QAction *MenuAggiungiDataDDT = nullptr, *MenuTogliDataDDT = nullptr;
    QAction *MenuNumeraTutto = nullptr, *MenuNumAuto = nullptr, *MenuAutoNA = nullptr,
            *MenuZepa2 = nullptr;
    QAction *MenuMostraFat = nullptr, *MenuMostraReport = nullptr;
    // An entry of the menu bar itself: "Esclusi".
    QAction* MenuEsclusi = nullptr;
    QAction *MenuAiuto = nullptr, *MenuAiuto2 = nullptr;

    QListWidget *ListaTitolo = nullptr, *MList2 = nullptr, *ListNA = nullptr;
    std::array<QLineEdit*, 4> Text1{};
    // The boxes by what they show: the day, the customer, the reference
    // (the transport documents of an invoice, the invoice of a credit note)
    // and the number of the document shown.
    QLineEdit* dateBox() const { return Text1[0]; }
    QLineEdit* customerBox() const { return Text1[1]; }
    QLineEdit* referenceBox() const { return Text1[2]; }
    QLineEdit* numberBox() const { return Text1[3]; }
    std::array<QLabel*, 4> Label1{};
    QLineEdit* Text2 = nullptr; // "Città"
    QLabel *Label2 = nullptr, *Label3 = nullptr;
    QCheckBox* Tutte = nullptr;
    QComboBox* Combo2 = nullptr; // copies
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr,
                *ModificaFAT = nullptr, *ModificaNA = nullptr;

    // ---- window state --------------------------------------------------------------
    TextTable InvoiceEntries = EmptyEntries();
    TextTable CreditNoteEntries = EmptyEntries();
    bool InvoiceMode = true;

    // The closing steps (run once, whichever way the window closes): both
    // lists by number, the lists' numbers written into the day with the
    // agent's OK, the window's settings kept, and what closing tells.
    void Form_Unload();

    // ---- handlers both windows have ------------------------------------------------
    void Command2_Click(); // "Chiudi"
    void MList2_Click();
    void ListNA_Click();
    void MList2_DblClick();
    void ListNA_DblClick();
    void ModificaFAT_Click();
    void ModificaNA_Click();
    void Command3_Click(); // "Stampa Fat+Na"
    void MenuNumAuto_Click();
    // Numbers the invoices' list from a first number asked for.
    void NumberInvoiceList();
    void MenuAutoNA_Click();
    // Numbers the credit notes' list from a first number asked for.
    void NumberCreditNoteList();
    void MenuNumeraTutto_Click(); // "Numera Tutto"
    // Numbers both lists, each from a first number asked for.
    void NumberBothLists();
    void MenuZepa2_Click();
    // Takes the numbers off both lists and the day's rows, and saves the day
    // (CancelDocumentNumbering).
    void ClearListNumbers();
    void MenuAggiungiDataDDT_Click();
    // The day's date after every invoice's reference.
    void AddDayDateToInvoiceReferences();
    void MenuTogliDataDDT_Click();
    // The dates taken off the invoices' references.
    void RemoveDatesFromInvoiceReferences();

    void ShowInvoiceMode();
    void ShowCreditNoteMode();
    // Both lists sorted by an entry column (EntryField).
    void SortDocumentLists(int column);
    // Prints (or writes) every invoice and credit note of both lists, after
    // the checks of their numbers and the agent's OK.
    void PrintAllDocuments();

    // The numbers only the lists hold, which closing asks to write into the
    // day (ListNumbersNotInTheDay); empty when closing asks nothing.
    QStringList NumbersToWriteOnClosing() const;

protected:
    InvoiceWindowBase();

    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The menu bar both windows open with ("Menu", "ModificaDDT",
    // "Numerazione", "Mostra", "Esclusi", "Aiuto"), its shared entries made
    // and connected; each window then adds, connects and hides its own.
    void buildMenuBar();
    // The controls both windows have, once the window's builder has made
    // and placed them: the lists' font and colours, the boxes' behaviour,
    // and the signals of the lists and of the buttons that work alike.
    void setUpDocumentControls();

    // The steps each window takes its own way.
    // Writes the window's settings as its boxes leave them; false when a
    // write failed (closing says so).
    virtual bool writeWindowSettings() = 0;
    // Sorts both lists by customer code for a numbering (the invoice window
    // also turns "2 x pagina" off).
    virtual void sortListsByCode() { SortDocumentLists(EntryField::Code); }
    // What "Numera Tutto" shows once both lists are numbered.
    virtual void showAfterNumberingAll() { showFirstEntry(); }
    // The checks of a whole run that only this window has, after those of
    // both (refused: told, false).
    virtual bool runChecksOfWindow() { return true; }
    // The run itself, once the checks passed: its question and its print.
    virtual void printRun() = 0;
    // What the single print of the window needs before the document is
    // checked: false when the print does not go on (told, or the window did
    // what the double click does without printing).
    virtual bool readyToPrintOne() { return true; }
    // The orientation the single print wants (plat::vbPROR...).
    virtual int singlePrintOrientation() const = 0;
    // Prints the customer's document of the kind, the agent's OK given.
    virtual void printOneDocument(DocumentKind kind, const TextTable& entries,
                                  const QString& code) = 0;
    // "Tutte" unticked refuses the run (the invoice window also turns
    // "2 x pagina" off first).
    virtual void refusingOneAtATime() {}

    // Refills a list from its entries, without running its click handling.
    void fillList(QListWidget* list, const TextTable& entries);
    // The first invoice in invoice mode, or the first credit note when there
    // is no invoice.
    void showFirstEntry();
    void selectFirst(QListWidget* list);
    // The customer code of the list's chosen line; a list's line chosen
    // again by its customer (the first when he is no longer listed).
    QString chosenCode(const QListWidget* list, const TextTable& entries) const;
    void selectCode(QListWidget* list, const TextTable& entries, const QString& code);
    // The opening steps both windows take, in their order: the numbers the
    // day carries noted, the window centred, "Tutte" unticked, the boxes
    // cleared or set ("Città" as the settings keep it), the lists made from
    // the day sorted by name. False when there is nothing to list (told; the window
    // has then run its closing steps).
    bool loadEntries();
    // The last opening steps, once the window has filtered its lists: the
    // day in its box, the first document shown, the market export checked,
    // the lists by reference, then by number.
    void showLoadedEntries();

    // The documents whose pages or print failed, left unmarked on closing.
    DocumentOutcomes outcomes_;

private:
    // Numbers one list (NumberInvoiceEntries, NumberCreditNoteEntries).
    void numberList(DocumentKind kind);
    void printChosen(DocumentKind kind);
    void correctEntry(DocumentKind kind);

    bool unloaded_ = false;
    // The numbers the day's rows carried when the window opened: closing
    // names those it gave that are not saved yet.
    DayDocumentNumbers numbersAtOpening_;
};
