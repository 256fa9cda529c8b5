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

#include <QHash>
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
    // What became of one document sent to print.
    enum class PrintResult { Skipped, Printed, Failed };

    // ---- state -------------------------------------------------------------
    TextTable DocWindowRows;       // the window's rows of the day book
    TextTable DocumentTable;       // customer name, number text; row i is line i - 1
    ComposedDocument LastDocument; // the document printed last (CurrentDocRows, lines)
    short TransportDocMode = 0;    // -1: print as transport document
    short PricesOnDocument = 0;    // -1: print prices

    // ---- controls ------------------------------------------------------------
    QListWidget* MList2 = nullptr;
    std::array<QLineEdit*, 3> Text1{};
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
    void Text1_Change();
    void Command1_Click();       // "Stampa Doc. F2"
    void Command3_Click();       // "Modifica"
    void Command4_Click();       // "Controlla"
    SaveResult Command6_Click(); // "Salva"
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
    // Prints document `index` (row of DocumentTable); with useTypedNumber
    // the number box's text counts when it differs from the listed number
    // (it becomes the document's number, after the questions). The number
    // is recorded (day file and last number together) before the document
    // goes to the printer; the document is marked printed only when the
    // printer took it whole, and a failure is told naming the document.
    PrintResult PrintSelectedDocument(int index, bool useTypedNumber);
    // The print command's run of documents; false when it stopped (Cancel
    // or a failed print), so no further copy is printed.
    virtual bool PrintAllDocuments() = 0;

    // True when the list holds numbers not yet saved into the day book.
    bool NumbersUnsaved() const;

protected:
    explicit DocWindow(const QString& name);
    static QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);
    // Builds the shared controls; the window lays them out.
    void buildSharedControls();
    // The list from the window's rows (or the editor's customer), selected.
    void loadDocuments(bool forEditorCustomer);
    void rememberSavedNumbers();
    void selectLine(int line);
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

    // Records the numbers of the documents `rows` (rows of DocumentTable)
    // in the day book and saves it with the raised last number as one group
    // (SaveDocumentNumbers for those documents). Nothing to do when every
    // one is recorded already.
    bool recordDocuments(const QList<int>& rows);
    // Rows of DocumentTable whose number is not yet on disk as listed.
    QList<int> unrecordedDocuments() const;
    // Before the list's numbers become `after`: asks when printed
    // documents would change or lose their number (naming them), and with
    // askIssued when numbers would be given anew at or below the last one
    // issued. True when the change may go ahead; false changes nothing.
    bool confirmNumbersChange(const TextTable& after, const QString& okLine, bool askIssued) const;

    CustomerRowIndex rowIndex_;
    bool printGuard_ = false;
    bool closingSaved_ = false;

private:
    // By document key: the number text (trimmed) last saved, and the one
    // known to be in the day file on disk with the last number at or above
    // it (empty when the day book was not saved at opening).
    QHash<QString, QString> savedNumbers_;
    QHash<QString, QString> recordedNumbers_;
    QList<int> printedInRun_; // documents printed by the running print command
    bool dayOnDiskAtOpen_ = false;
};
