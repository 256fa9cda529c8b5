#pragma once
// Zvendita: the day's consignment-sale accounts, one per supplier. The list
// MList2 shows the accounts (ConsignmentAccountList) under the header line
// ListaTitolo; the boxes Text1(0) to Text1(5) show the selected account
// (number, date, supplier, transport reference, expenses, commission) and
// write it back into the list and the day book; the commands number,
// preview (F6) and print (F2) the accounts and write their summary files.
//
// The window acts on the account the agent chose by its supplier, never by
// its place in the list: after every sort, refill and renumbering the
// chosen account is found again and selected, and where it can no longer be
// found nothing is printed or written and the agent is told.
//
// The list, numbering, collection and computation are the plain functions
// of SaleAccount.h and AccountNumbering.h; the print of an account (compose,
// register, paper, summary) AccountPrintFlow.h.

#include "consignment/AccountNumbering.h"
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
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;

class Zvendita : public Form {
    Q_OBJECT
public:
    Zvendita();
    ~Zvendita() override;

    // ---- controls
    QListWidget *ListaTitolo = nullptr, *MList2 = nullptr, *ListaPreview = nullptr;
    std::array<QLineEdit*, 8> Text1{};
    // The boxes by what they hold.
    QLineEdit* numberBox() const { return Text1[0]; }
    QLineEdit* dateBox() const { return Text1[1]; }
    QLineEdit* supplierBox() const { return Text1[2]; }
    QLineEdit* expensesBox() const { return Text1[4]; }
    QLineEdit* commissionBox() const { return Text1[5]; }
    QLineEdit* cityBox() const { return Text1[6]; }
    QLineEdit* bankFeePercentBox() const { return Text1[7]; }
    std::array<QLabel*, 7> Label1{};
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command11 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr,
              *Check5 = nullptr, *Check6 = nullptr, *Check7 = nullptr, *Check8 = nullptr;
    QComboBox* Combo2 = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction *MenuPreferenza = nullptr, *MenuStampante = nullptr, *MenuStampante2 = nullptr,
            *MenuStampante1 = nullptr, *MenuPP = nullptr, *Menu_Salva = nullptr, *menuiva = nullptr,
            *MenuAiuto = nullptr;

    // ---- the window's tables and options
    TextTable ConsignmentAccountList{AccountColumn::Count, 1};
    SaleAccount Account; // the account composed last
    bool CheckOnlyOption = false;
    bool TotalWeightOption = false;
    bool LegalNoteOption = false;

    // Loading: the list built and numbered, the options read.
    void Form_Load();

    // ---- list and numbering
    void BuildSaleAccountList();
    void SortAccountListByNumber();
    void FillAccountList();
    void FillAccountListHeader();
    void ShowSelectedAccount();
    // The list row (1-based) of the account the agent chose: the row of the
    // chosen supplier (and, when two rows carry him, of the chosen number);
    // 0 when none was chosen or it is no longer in the list.
    int ChosenAccountRow() const;
    // Writes the numbering `proposed` (the list with other numbers) into
    // the day book and saves the day file with the counter raised to the
    // last number (SaveListNumbering); asks first when printed accounts
    // change number. The list takes the numbering only once it is saved:
    // false, the list as it was, when the user cancelled or the save failed.
    bool SaveAccountNumbering(const TextTable& proposed);
    bool SaveAccountNumbering();
    // Asks before account `number` passes from one supplier to another;
    // true when the user chose OK (nothing is changed here).
    [[nodiscard]] bool ConfirmSupplierChange(const QString& number, const QString& newSupplier,
                                             const QString& oldSupplier);
    void FillDayBookWindow();
    // True when a box differs from the account list's row `row` (case and
    // blanks around ignored).
    [[nodiscard]] bool AccountBoxesChanged(int row);

    // ---- preview and printing
    // The options of a print from the boxes.
    AccountPrintOptions PrintOptions();
    void PreviewSaleAccount(const ComposedAccount& composed);
    // Prints the account of list row `row` (AccountPrintFlow). False when the
    // account was not completed (missing supplier, a VAT rate in no class,
    // a question cancelled, a summary file not written); the reason was shown.
    bool PrintSaleAccount(int row);
    bool PrintSaleAccount(int row, const AccountPrintOptions& options);

    // ---- commands
    void Command1_Click(); // Stampa CV F2
    // Prints the chosen account, or with Check1 every account of the list
    // (with Check3 saved without paper); "fatto..." once every one is done.
    void PrintAccounts();
    void Command2_Click(); // Chiudi
    bool Command3_Click();
    // The data-change step: the boxes stored into the chosen account of the
    // list, the day book and the day file. False when refused (a box that is
    // not a number, a number the day book cannot hold, a number of another
    // supplier) or cancelled. Every question comes before the list, the day
    // book or the day file change.
    bool StoreAccountBoxes();
    void Command4_Click(); // Conferma dati F6
    // The boxes stored (StoreAccountBoxes), then the chosen account shown
    // as it would print, nothing registered or written.
    void StoreAndPreviewAccount();
    void Command11_Click(); // >>
    // Shows the suppliers' list for the supplier box.
    void ChooseSupplier();
    void MenuPP_Click(); // Rinumera
    // Gives every account of the list a number from a first number asked
    // for, saved with the day (SaveAccountNumbering).
    void RenumberAccounts();
    void MenuStampante1_Click(); // Canc_Numerazione
    // Sets every account of the list to 0 (not numbered), in the list only:
    // the day keeps its numbers until the numbering is saved.
    void ClearAccountNumbers();
    void Menu_Salva_Click(); // Salva_Numerazione
    // Saves the list's numbering (SaveAccountNumbering). What is typed in
    // the chosen account's boxes and not yet confirmed goes first through
    // the data-change step (StoreAccountBoxes, the questions of "Conferma
    // dati"); refused or cancelled there, the agent is told that it was not
    // taken and nothing is saved.
    bool SaveNumberingWithBoxes();
    void MenuAiuto_Click();
    void Check6_Click();
    // Colours the window and names the VAT menu after "Azzera IVA".
    void ShowVatChoice();
    void Check8_Click();
    // The bank fee box follows "Aggio Banca".
    void EnableBankFeeBox();

    // ---- the account boxes
    void Text1_DblClick(int index);
    void Text1_KeyDown(int index, int keyCode);
    // The character the box receives (QChar() when none).
    QChar Text1_KeyPress(int index, QChar typed);

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls and commands this window shares with the other
    // consignment window, for the shared set-up and keys.
    template <class Window> friend AccountWindowParts AccountWindowPartsOf(Window* w);
    AccountWindowParts parts_;
    void MList2_Click();
    void previewGone();
    int selectedPosition() const;
    void selectPosition(int position);
    void setCaption(const QString& text);
    void readSavedOptions();
    // Selects the chosen account's row, or none when it is no longer in the
    // list (the choice is kept, so no other account is taken for it).
    void selectChosen();
    // The chosen account's row; 0 after telling the agent that none is
    // chosen or that it is no longer in the list.
    int chosenRowOrTell();
    // The window's widths follow the list's longest line, up to the screen.
    void fitListWidth();
    QString lastNumberCaption() const;

    // The data-change step as a plan: the boxes over list row `r`, nothing
    // changed; nothing when a box is refused (told).
    std::optional<AccountChange> planBoxChange(int r);
    // The step's questions, each naming the account; true when every one
    // was answered OK.
    bool askBoxChange(const AccountChange& change);
    // The plan made the list's, the day book's and the window's (memory only).
    void applyBoxChange(const AccountChange& change);
    // The day, the list and the account chosen, as they were before a change
    // was applied, to be put back when the change does not reach the disk.
    struct ChoiceBefore {
        TextTable book;
        TextTable list;
        QString supplier;
        QString number;
    };
    ChoiceBefore choiceBefore() const;
    void putBack(const ChoiceBefore& before);
    // The print of the chosen account with changed boxes: the refusal of a
    // number of another supplier, every question, then the change with the
    // print's own save, then paper. *cancelled when the first question was.
    bool printChangedAccount(int r, AccountPrintOptions options, bool* cancelled);
    QString changeNamed(const AccountChange& change) const;
    // The text of box k (Text1) for the account of list row `row`: what the
    // box shows, except the expenses box while it still shows, unchanged, the
    // bank fee the window opened with, which no one typed for this account:
    // the account's own expenses stand for it, so a print with nothing typed
    // writes nothing into the day.
    QString accountBoxText(int k, int row) const;
    bool expensesBoxShowsBankFee_ = false;
    QString bankFeeShown_;
    // The boxes' options, place and bank fee made the window's settings (a
    // command of the agent went ahead with them); closing writes them.
    void takeOptions();
    bool optionsTaken_ = false;
    // The caption the window shows again when its preview is hidden.
    QString captionBeforeCommand_, captionBeforePreview_;
    bool previewing_ = false;
    std::array<bool, 6> takenFlags_{};

    bool printing_ = false;
    bool filling_ = false;
    // The account the agent chose: its supplier, and its number for when
    // two rows carry the same supplier.
    QString chosenSupplier_;
    QString chosenNumber_;
    short customInvoiceLayout_ = 0;
    short completeInvoiceLayout_ = 0;
};

// Opens Zvendita modally (loaded, then shown) and discards it when closed.
void ShowSaleAccounts();
