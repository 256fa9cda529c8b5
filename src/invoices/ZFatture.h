#pragma once
// The invoice window: the day's invoices and credit notes, one per run of a
// customer's rows, their numbering and corrections, and the printing of one
// document, of a batch or of all of them, as graphic pages or as text page
// files with the report of issued documents. A document's rows take its
// number, and the day file is saved, once its pages are on disk or its print
// went through; closing writes the other listed numbers back.
//
// The lists, numbering, document assembly, page files, report, the run of
// a whole batch and the print flows are plain functions (InvoiceLists.h,
// DocumentAssembly.h, PageFiles.h, InvoiceBatch.h, InvoicePrintFlows.h);
// the window reads its boxes, calls them and shows the result.

#include "core/Form.h"
#include "core/TextTable.h"
#include "invoices/DocumentAssembly.h"
#include "invoices/InvoiceBatch.h"
#include "invoices/InvoiceLists.h"
#include "invoices/InvoicePrintFlows.h"
#include "invoices/InvoiceWindowFlows.h"

#include <array>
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

// The layout flags the invoice window keeps for the program's run.
struct InvoiceLayoutFlags {
    short CustomInvoiceLayout = 0;   // FlagPersonalizzata
    short CompleteInvoiceLayout = 0; // FlagPersonalizzataCompleta
};
InvoiceLayoutFlags& InvoiceFlags();

class ZFatture : public Form {
    Q_OBJECT
public:
    ZFatture();

    // The opening steps; false when the window refused to open (it has then
    // run its closing steps and must not be shown).
    bool Form_Load();
    // The closing steps (run once, whichever way the window closes).
    void Form_Unload();

    // ---- controls --------------------------------------------------------------
    QMenuBar* menuBar = nullptr;
    QMenu *MenuMenu = nullptr, *MenuModifica = nullptr, *MenuNum = nullptr, *MenuMostra = nullptr,
          *menuaiuto1 = nullptr;
    // An entry of the menu bar itself: "Esclusi=" and the count; a click
    // names the excluded customers.
    QAction* MenuEsclusi = nullptr;
    QAction *MenuPF = nullptr, *MenuPreferenza = nullptr, *MenuStampante = nullptr;
    QAction *MenuAggiungiDataDDT = nullptr, *MenuTogliDataDDT = nullptr;
    QAction *MenuNumeraTutto = nullptr, *MenuNumAuto = nullptr, *MenuAutoNA = nullptr,
            *MenuZepa2 = nullptr;
    QAction *MenuTransazioni = nullptr, *MenuMostraFat = nullptr, *MenuMostraReport = nullptr;
    QAction *MenuAiuto = nullptr, *MenuAiuto2 = nullptr, *MenuQuor = nullptr,
            *MenuSemplice = nullptr;

    QListWidget* ListaTitolo = nullptr;
    QListWidget* MList2 = nullptr;
    QListWidget* ListNA = nullptr;
    std::array<QLineEdit*, 4> Text1{};
    std::array<QLabel*, 4> Label1{};
    QLineEdit* Text2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QCheckBox *Check1 = nullptr, *Personalizzata = nullptr, *Completa = nullptr, *Tutte = nullptr,
              *Stampale = nullptr, *Paginax2 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton *Command1 = nullptr, *Command4 = nullptr, *Command5 = nullptr, *Command3 = nullptr,
                *Command6 = nullptr, *Command7 = nullptr, *ModificaFAT = nullptr,
                *ModificaNA = nullptr, *Command2 = nullptr;

    // ---- window state ------------------------------------------------------------
    TextTable InvoiceEntries = EmptyEntries();
    TextTable CreditNoteEntries = EmptyEntries();
    bool InvoiceMode = true;
    short ExcludedOnly = 0;
    short RestaurantsOnly = 0;

    // ---- handlers (named after the events they stand for) ----------------------
    void MList2_Click();
    void MList2_GotFocus();
    void MList2_DblClick();
    void ListNA_Click();
    void ListNA_GotFocus();
    void ListNA_DblClick();
    void ModificaFAT_Click();
    void ModificaNA_Click();
    void Personalizzata_Click();
    void Check1_Click();
    void Check2_Click();
    // "Esclusi" changed: the lists are made again only at the next opening,
    // so the window says so and closes.
    void CloseToListExcludedOnly();
    void Check3_Click();
    // The same for "Solo Ristoranti".
    void CloseToListRestaurantsOnly();
    void Command1_Click();
    // Both lists by customer code, one document a page.
    void SortListsByCode();
    void Command2_Click();
    void Command3_Click();
    // Prints (or writes) every invoice and credit note of both lists, after
    // the checks of their numbers and the agent's OK.
    void PrintAllDocuments();
    void Command4_Click();
    // Both lists by number, two documents a page.
    void SortListsByNumber();
    void Command5_Click();
    void Command6_Click();
    // Switches the run's boxes between the archive run (printed, every
    // document, two a page, by number) and the customers' run (by code).
    void ToggleArchiveRun();
    void Command7_Click();
    // A run of text pages for the report of issued documents, then its
    // folder opened; the boxes come back when the run is not made.
    void WriteIssuedDocumentsReport();
    void MenuNumAuto_Click();
    // Numbers the invoices' list from a first number asked for.
    void NumberInvoiceList();
    void MenuEsclusi_Click();
    void MenuAutoNA_Click();
    // Numbers the credit notes' list from a first number asked for.
    void NumberCreditNoteList();
    void MenuNumeraTutto_Click();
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
    void MenuAiuto_Click();
    void MenuAiuto2_Click();
    void MenuSemplice_Click();
    void MenuMostraFat_Click();
    // Opens the day's invoice folder (or says it is not there).
    void OpenInvoiceFolder();
    void MenuTransazioni_Click();
    // Opens the bank transactions' folder (or says it is not there).
    void OpenBankFolder();
    void MenuMostraReport_Click();
    // Opens the report of issued documents (or says it is not there).
    void OpenIssuedDocumentsReport();

    // ---- operations other commands use --------------------------------------------
    void ShowInvoiceMode();
    void ShowCreditNoteMode();
    void Modifica_Vet_Tabella_Tutto(int field);
    QString PrinterOrientationPrompt(int wanted) const;
    // How the option boxes say to print (InvoicePrintFlows.h).
    InvoicePrintOptions PrintOptions() const;
    // The numbers only the lists hold, which closing asks to write into the
    // day (ListNumbersNotInTheDay); empty when closing asks nothing.
    QStringList NumbersToWriteOnClosing() const;

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The codes of the excluded customers listed when the window loaded.
    QStringList excludedCodes_;
    void build();
    void fillList(QListWidget* list, const TextTable& entries);
    void selectFirst(QListWidget* list);
    // The customer code of the list's chosen line; a list's line chosen
    // again by its customer (the first when he is no longer listed).
    QString chosenCode(const QListWidget* list, const TextTable& entries) const;
    void selectCode(QListWidget* list, const TextTable& entries, const QString& code);
    // The first invoice in invoice mode, or the first credit note when there
    // is no invoice.
    void showFirstEntry();
    int copies() const;
    bool anyCustomLayout() const;
    bool exactlyOneCustomLayout() const;
    // "Completa" chooses the layout Completa only together with one of the
    // custom layouts. Ticked alone it would be ignored: the agent is told why
    // and the box stays as the agent left it. True when so refused.
    bool refuseCompleteLayoutAlone();
    void openInvoiceFolder();
    void setCaption(const QString& text);
    void problem(const QString& text);
    // The double click on a list and the correction buttons, for either list.
    void printSelected(DocumentKind kind);
    void correctEntry(DocumentKind kind);

    // The documents whose pages or print failed, left unmarked on closing.
    DocumentOutcomes outcomes_;
    bool unloaded_ = false;
    // The numbers the day's rows carried when the window opened: closing
    // names those it gave that are not saved yet.
    DayDocumentNumbers numbersAtOpening_;
    // Set when "Stampa Fat+Na" got the agent's OK to its question.
    bool runConfirmed_ = false;
    bool loading_ = false;
    QStringList runProblems_;
};

// Shows the invoice window modally (the editor's invoice command).
void ShowInvoiceWindow();

// The help texts of the window's "Aiuto" menu.
QString InvoiceHelpText();
QString InvoicePrintHelpText();
QString SimpleRecordHelpText();
