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
//
// What it does as the invoice window does (the lists and their modes, the
// keys, the closing, numbering and corrections, the checks before a print
// and the single print's question) lives once in InvoiceWindowBase.h.

#include "invoices/InvoiceWindowBase.h"
#include "invoices/OperatorPrint.h"

#include <array>
#include <initializer_list>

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

class ZFattureQUBEX : public InvoiceWindowBase {
    Q_OBJECT
public:
    ZFattureQUBEX();
    ~ZFattureQUBEX() override;

    bool Form_Load();

    QAction* MenuAV = nullptr;
    QWidget *Client = nullptr, *Picture1 = nullptr;
    QLineEdit *Text8 = nullptr, *Text3 = nullptr, *Text6 = nullptr, *Text4 = nullptr,
              *Text5 = nullptr;
    std::array<QLineEdit*, 3> Text7{};
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr,
           *Label8 = nullptr;
    QPushButton *Command8 = nullptr, *Command9 = nullptr;

    void LoadTransportDefaults();
    // The transport block as typed; false (after a message) when the costs
    // or their VAT rate cannot be used.
    bool ReadTransportBlock(TransportBlock* block);

    void Command7_Click(); // "Seleziona Alfanumerici"
    // Leaves out of both lists the customers whose code is digits only.
    void DropDigitCodeEntries();
    void Command8_Click(); // "Seleziona Ristoranti"
    // Keeps only the restaurants in the invoices' list.
    void KeepRestaurantEntries();
    void Command6_Click(); // "Scegli..."
    // Shows the carriers' list for the carrier box.
    void ChooseCarrier();
    // The width stays; the invoice list takes the height the window gives.
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool writeWindowSettings() override;
    void showAfterNumberingAll() override;
    // The transport block must read before any question.
    bool runChecksOfWindow() override { return readJob(); }
    void printRun() override;
    bool readyToPrintOne() override { return readJob(); }
    int singlePrintOrientation() const override;
    void printOneDocument(DocumentKind kind, const TextTable& entries,
                          const QString& code) override;

private:
    void build();
    static void placeTwips(QWidget* w, int left, int top, int width, int height);
    struct TwipsPlace {
        QWidget* widget;
        int left, top, width, height;
    };
    static void placeAllTwips(std::initializer_list<TwipsPlace> places);
    // Both lists refilled from their entries, the active one's first entry
    // in the boxes.
    void showEntries();
    // The print job as the boxes give it, into job_; false (told) when the
    // transport block does not read.
    bool readJob();
    OperatorPrintJob job_;
};

// Opens the window modally (the editor's invoice command when invoices go
// with a carrier). From then on the restaurant mode stays on for the run.
void ShowOperatorInvoiceWindow();
