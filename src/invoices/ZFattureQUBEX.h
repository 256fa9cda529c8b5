#pragma once
// The operator invoice window: the day's invoices and credit notes in the
// invoice window's lists (excluded customers left out), their numbering and
// corrections, the transport block every document carries (reason,
// appearance, means, costs and their VAT, carrier; the costs on invoices
// only), printing one document by double click or every one in a batch.
// A printed document's rows take its number and the day file is saved at
// once; closing writes the other numbers back. Every document printed goes
// into the window's record of the day (OperatorRecord.h); the batch makes
// the report of issued documents and the bank transaction file from that
// record.

#include "core/Form.h"
#include "core/TextTable.h"
#include "invoices/InvoiceLists.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/OperatorPrint.h"

#include <array>
#include <initializer_list>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

// The window's width (twips, frame included), kept whatever the user drags,
// and the height of its bottom panel.
constexpr int kOperatorWindowWidthTwips = 11535;
constexpr int kPanelHeightTwips = 2610;
// The invoice list's height for a client area `clientHeight` high (twips):
// what the panels, the title, the credit-note list and a button row leave;
// -1 when they leave nothing, and the list keeps its height.
int OperatorInvoiceListHeight(int clientHeight);

// The width a label's, check box's or button's caption needs to show whole.
int CaptionWidth(const QWidget* w);
// Draws the caption smaller, down to 7 points, while it is wider than the
// control, so that it is never cut.
void ShowCaptionWhole(QWidget* w);

// The texts of the help menu.
QString OperatorHelpText();
QString OperatorPrintHelpText();

class ZFattureQUBEX : public Form {
    Q_OBJECT
public:
    ZFattureQUBEX();
    ~ZFattureQUBEX() override;

    bool Form_Load();
    void Form_Unload();

    QMenuBar* menuBar = nullptr;
    QMenu *MenuMenu = nullptr, *MenuModifica = nullptr, *MenuNum = nullptr, *MenuMostra = nullptr,
          *menuaiuto1 = nullptr;
    QAction *MenuPF = nullptr, *MenuPreferenza = nullptr, *MenuMostraFat = nullptr,
            *MenuMostraReport = nullptr, *MenuEsclusi = nullptr, *MenuStampante = nullptr,
            *MenuAggiungiDataDDT = nullptr, *MenuTogliDataDDT = nullptr, *MenuNumeraTutto = nullptr,
            *MenuNumAuto = nullptr, *MenuAutoNA = nullptr, *MenuZepa2 = nullptr, *MenuAV = nullptr,
            *MenuAiuto = nullptr, *MenuAiuto2 = nullptr;

    QWidget *Client = nullptr, *Picture1 = nullptr;
    QListWidget *ListaTitolo = nullptr, *MList2 = nullptr, *ListNA = nullptr;
    std::array<QLineEdit*, 4> Text1{};
    QLineEdit *Text2 = nullptr, *Text8 = nullptr, *Text3 = nullptr, *Text6 = nullptr,
              *Text4 = nullptr, *Text5 = nullptr;
    std::array<QLineEdit*, 3> Text7{};
    std::array<QLabel*, 4> Label1{};
    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QCheckBox* Tutte = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton *Command1 = nullptr, *Command4 = nullptr, *Command5 = nullptr, *Command3 = nullptr,
                *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr, *Command9 = nullptr,
                *Command2 = nullptr, *ModificaFAT = nullptr, *ModificaNA = nullptr;

    TextTable InvoiceEntries = EmptyEntries();
    TextTable CreditNoteEntries = EmptyEntries();
    bool InvoiceMode = true;

    void LoadTransportDefaults();
    // The transport block as typed; false (after a message) when the costs
    // or their VAT rate cannot be used.
    bool ReadTransportBlock(TransportBlock* block);

    void ShowInvoiceMode();
    void ShowCreditNoteMode();
    void SortDocumentLists(int column);
    void MList2_Click();
    void ListNA_Click();
    void MList2_DblClick();
    void ListNA_DblClick();
    void Command3_Click(); // "Stampa Fat+Na"
    // Prints every invoice and credit note of both lists with the operator's
    // layout, after the checks of their numbers and the agent's OK.
    void PrintAllDocuments();
    void Command7_Click(); // "Seleziona Alfanumerici"
    // Leaves out of both lists the customers whose code is digits only.
    void DropDigitCodeEntries();
    void Command8_Click(); // "Seleziona Ristoranti"
    // Keeps only the restaurants in the invoices' list.
    void KeepRestaurantEntries();
    void Command6_Click(); // "Scegli..."
    // Shows the carriers' list for the carrier box.
    void ChooseCarrier();
    void ModificaFAT_Click();
    void ModificaNA_Click();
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
    // The width stays; the invoice list takes the height the window gives.
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void build();
    static void placeTwips(QWidget* w, int left, int top, int width, int height);
    struct TwipsPlace {
        QWidget* widget;
        int left, top, width, height;
    };
    static void placeAllTwips(std::initializer_list<TwipsPlace> places);
    void fill(QListWidget* list, const TextTable& entries);
    // Both lists refilled from their entries, the active one's first entry
    // in the boxes.
    void showEntries();
    void printOne(DocumentKind kind);
    void correct(DocumentKind kind);
    OperatorPrintJob job(bool* ok);
    bool unloaded_ = false;
    // The numbers the day's rows carried when the window opened: closing
    // names those it gave that are not saved yet.
    DayDocumentNumbers numbersAtOpening_;
    // The documents whose print failed, left unmarked on closing.
    DocumentOutcomes outcomes_;
};

// Opens the window modally (the editor's invoice command when invoices go
// with a carrier). From then on the restaurant mode stays on for the run.
void ShowOperatorInvoiceWindow();
