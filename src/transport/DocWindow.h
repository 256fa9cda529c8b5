#pragma once
// What the two document windows share: the whole-day window Zsani and the
// one-row window Zsani1R hold the same state (their rows, the document list,
// the composed document) and the same commands: the list and its boxes,
// "Modifica", "Controlla", "Salva", printing one document, the kind switch
// and the menus. Each window adds its own controls and load.

#include "core/Form.h"
#include "core/TextTable.h"
#include "transport/DocComposition.h"
#include "transport/DocLayouts.h"
#include "transport/DocPrintFlow.h"

#include <QList>
#include <QString>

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

// The help text of the windows' "?" ("Aiuto") for the printer named.
QString DocWindowHelpText(const QString& printerName);
// The help text of "Destinatario Merce".
QString DestinationHelpText();

class DocWindow : public Form {
    Q_OBJECT
public:
    enum class SaveResult { Cancelled, Saved, Failed };

    // ---- state -------------------------------------------------------------
    TransportDocs Docs;                        // the rows, the list and what is saved of it
    TextTable& DocWindowRows = Docs.rows;      // the window's rows of the day book
    TextTable& DocumentTable = Docs.documents; // customer name, number text; row i is line i - 1
    ComposedDocument LastDocument;             // the document printed last (CurrentDocRows, lines)
    short TransportDocMode = 0;                // -1: print as transport document
    short PricesOnDocument = 0;                // -1: print prices

    // ---- controls ------------------------------------------------------------
    QListWidget* MList2 = nullptr;
    std::array<QLineEdit*, 3> Text1{};
    // The boxes by what they hold: the day, the chosen document's customer
    // and its number (typed for "Modifica" and a print).
    QLineEdit* dayBox() const { return Text1[0]; }
    QLineEdit* customerBox() const { return Text1[1]; }
    QLineEdit* numberBox() const { return Text1[2]; }
    std::array<QLabel*, 3> Label1{};
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QCheckBox *Check4 = nullptr, *Check6 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command6 = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* MenuMenu = nullptr;
    QAction *MenuPO = nullptr, *MenuStampante = nullptr, *MenuDimensioni = nullptr,
            *MenuStampante1 = nullptr, *mmmq = nullptr, *MenuRp = nullptr, *MenuA = nullptr;

    // ---- shared commands -------------------------------------------------------
    void MList2_Click();
    // The chosen document's customer and number in the boxes.
    void ShowChosenDocument();
    // Opens the customers' editor on the chosen document's customer.
    void EditChosenCustomer();
    void Text1_Change();
    void Command1_Click(); // "Stampa Doc. F2"
    // Prints the chosen document, or the whole day's (PrintTransportDocuments).
    void PrintDocuments();
    void Command3_Click(); // "Modifica"
    // The number box's number given to the chosen document (in the list).
    void StoreTypedNumber();
    void Command4_Click(); // "Controlla"
    // Checks the numbering from the first number (progressive, complete,
    // one "(ds)", no doubles) and saves the list so put right.
    void CheckAndSaveNumbering();
    SaveResult Command6_Click(); // "Salva"
    // Saves the list's numbers into the day, after the agent's OK.
    SaveResult SaveNumbering();
    void Check4_Click();
    void MenuA_Click();
    void MenuPO_Click();
    void MenuDimensioni_Click();
    void MenuStampante_Click();

    void FillDocumentList();
    void ShowDocumentKindCaptions();
    // The caption the window opens with: the kind it prints now ("Stampa DDT"
    // or "Stampa Documento Sanitario", as its boxes say), `oneRow` for the
    // one-row window, and the day.
    QString OpeningTitle(bool oneRow) const;
    // Writes the numbers into the day book and saves the day file with the
    // last transport document number raised to them (one group) and, once
    // written, reads the day back. False when a file could not be written
    // (already reported): the numbers stay in the window and in memory.
    bool SaveDocumentNumbers();
    // What the print command prints: the document chosen, with the number
    // typed in its box, or (in the whole-day window with "Stampa Tutti")
    // every document of the list.
    TransportPrintRequest PrintRequest() const;
    // The paper the boxes and the settings choose.
    PaperChoice ChosenPaper() const;

    // True when the list holds numbers not yet saved into the day book.
    bool NumbersUnsaved() const;
    // The row of DocumentTable of the document the agent chose, found again
    // by its key; 0 (and the agent told when `tell`) when the list no longer
    // holds it.
    int ChosenDocument(bool tell = true) const;
    // The list's row `row` names no customer (the blank line).
    bool IsBlankLine(int row) const;
    // The list holds a customer's document: not only the blank line a list
    // without documents keeps (a day of credit notes only).
    bool HasDocuments() const;

protected:
    explicit DocWindow(const QString& name);
    static QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);
    // Builds the shared controls; the window lays them out.
    void buildSharedControls();
    // The list from the window's rows (or the editor's customer), selected.
    void loadDocuments(bool forEditorCustomer);
    void selectLine(int line);
    // The chosen document's line selected again after the list was filled
    // anew; the first line when none was chosen or it is gone.
    void selectChosen();
    // True when the print command prints every document of the list.
    virtual bool printsWholeDay() const { return false; }
    // The print options both document windows keep in the settings (prices,
    // transport document): set from the settings when the window loads and
    // written back, one at a time with events let run, when it closes.
    void loadPrintOptions();
    void savePrintOptions();
    // The window's own part of what a layout prints; the layout to print
    // decides whether the typed destination lines are trimmed in the boxes.
    virtual void fillDestination(DocumentPrintInput& input, DocLayout layout) const = 0;
    // "fonte": the printer takes the document font, and the caption shows
    // the font name the printer then has and the size.
    void showPrinterFontCaption();
    // On a screen less than 500 pixels high the window goes to its top edge.
    void moveToTopOnLowScreen();
    // "&Chiudi": save (asking), then close unless the save failed.
    void closeAfterSave();
    // The closing step: numbers not saved are offered for saving first.
    void Form_QueryUnload(bool& cancel) override;
    virtual void Form_Unload() = 0;

    // The save question for the list becoming `list`, naming the documents
    // whose numbers it would write; true on OK, and when nothing is to be
    // written (then nothing is asked).
    bool confirmSave(const TextTable& list) const;
    // Saves the list's numbers once the save question was answered OK.
    SaveResult saveConfirmed();
    // Before the list's numbers become `after` (ConfirmTransportNumbersChange).
    bool confirmNumbersChange(const TextTable& after, const QString& okLine, bool askIssued) const;

    bool printGuard_ = false;
    bool closingSaved_ = false;

private:
    QString chosenKey_; // the key of the document whose boxes are shown
    bool dayOnDiskAtOpen_ = false;
};
