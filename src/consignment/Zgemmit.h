#pragma once
// Zgemmit: the day's consignment accounts when their numbers are typed by
// hand in the editor (ManualConsignmentNumbers). The list MList2 has one
// entry per account number of the day book (ManualAccountList) under the
// title line ListaTitolo; the boxes Text1(0) to Text1(5) show the selected
// entry; the commands preview (F6) and print (F2) one account or all of
// them, each leaving its summary file. The window never writes the account
// fields of the day book: it keeps the day book in account-number order
// while it is open and renumbers it in row order when it closes.
//
// The list, lines, computation and preview lines are the plain functions of
// ManualAccount.h; the layouts SaleAccountLayouts.h; the summary file
// AccountSummaryFile.h.

#include "consignment/AccountPrintFlow.h"
#include "consignment/AccountWindowParts.h"
#include "consignment/SaleAccount.h"
#include "core/Form.h"
#include "core/TextTable.h"

#include <QString>

#include <array>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;

class Zgemmit : public Form {
    Q_OBJECT
public:
    Zgemmit();
    ~Zgemmit() override;

    // ---- controls
    QLabel* Label2 = nullptr;
    QListWidget *ListaTitolo = nullptr, *MList2 = nullptr, *ListaPreview = nullptr;
    std::array<QLabel*, 6> Label1{};
    std::array<QLineEdit*, 6> Text1{};
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction *MenuPreferenza = nullptr, *MenuStampante = nullptr, *MenuStampante1 = nullptr;

    // ---- the window's tables
    TextTable ManualAccountList{AccountColumn::Count, 1};
    SaleAccount ManualAccountTotals; // the account composed last
    bool PreviewMode = false;
    QString AmountFormat;

    void Form_Load();

    void BuildManualAccountList();
    void FillManualAccountListHeader();
    void ShowSelectedManualAccount();
    // The list row (1-based) of the account the agent chose (its number and
    // supplier); 0 when it is not in the list.
    int ChosenAccountRow() const;
    // The chosen account's row with the expenses and commission boxes, the
    // figures of this print.
    QStringList ChosenAccountForPrint() const;
    void PreviewManualSaleAccount(const ComposedAccount& composed);
    // Prints the chosen account (AccountPrintFlow), or with PreviewMode only
    // shows it. False when the account was not completed (unknown supplier,
    // a VAT rate in no class, a question cancelled, a summary file not
    // written); the reason was shown.
    bool PrintManualSaleAccount();
    // A number typed in the NCV box that is not the chosen account's: this
    // window numbers nothing (the numbers are typed on the day's rows in the
    // editor), so the command is refused, naming both numbers, rather than
    // printing the account under the number the list holds. True when it
    // refused.
    bool RefuseTypedAccountNumber();

    void Command1_Click(); // Stampa CV F2
    void Command2_Click(); // Chiudi
    void Command4_Click(); // Anteprima F6
    void Text1_DblClick(int index);
    void Text1_KeyDown(int index, int keyCode);

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The controls and commands this window shares with the other
    // consignment window, for the shared set-up and keys.
    template <class Window> friend AccountWindowParts AccountWindowPartsOf(Window* w);
    AccountWindowParts parts_;
    void MList2_Click();
    void previewGone();
    QString captionBeforePreview_;
    bool previewing_ = false;
    int selectedPosition() const;
    void selectPosition(int position);
    void setCaption(const QString& text);
    QString chosenNumber_, chosenSupplier_;
};

// Opens Zgemmit modally (loaded, then shown) and discards it when closed.
void ShowManualAccounts();
