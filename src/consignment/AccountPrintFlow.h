#pragma once
// Printing a consignment account, as plain functions over the day: the
// account the agent chose (its row of the window's list), composed once,
// checked with the register of issued documents, recorded, put on paper and
// summarised. Both consignment windows (the automatic Zvendita and the
// manual Zgemmit) call these; the windows only gather the options from their
// boxes and show the outcome.
//
// The composition holds everything the paper shows: the party (the
// supplier and his address from the registry), the number, date and
// transport reference, every printed line with its amounts, the values of
// this print (commission, expenses, credit notes left out, VAT zeroed) and
// the totals. The paper, the summary file and the register's fingerprint
// (DocumentFingerprint) are all made from it, so a reprint that would put
// anything else on paper under an issued number asks first.
//
// A print changes nothing before its questions are answered: Cancel at any
// of them leaves the day book, the day file, the counter, the register and
// the summary files as they were.

#include "consignment/AccountPaper.h"
#include "consignment/ManualAccount.h"
#include "consignment/SaleAccount.h"
#include "consignment/SaleAccountPreview.h"
#include "core/TextTable.h"
#include "store/IssuedDocuments.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The options of one print, as the window's boxes give them.
struct AccountPrintOptions {
    bool withoutCreditNotes = false; // "Senza Note Acc." (automatic accounts)
    bool zeroVat = false;            // "Azzera IVA" (automatic accounts)
    bool checkOnly = false;          // "Solo Controllo": the summary, no paper
    bool totalWeight = false;        // "Kg. Totali"
    bool legalNote = false;          // "Nota DDLL 331/93"
    int copies = 1;
    // The window's caption while the layout works.
    std::function<void(const QString&)> setCaption;
    // The day book's rows by supplier, while a command prints every account.
    const SupplierRowIndex* rowIndex = nullptr;
    // The day book's rows by account number, while a command prints every
    // manual account.
    const AccountNumberRowIndex* numberIndex = nullptr;
    // The suppliers' registry by name, while a command prints every account.
    const SupplierRegistryIndex* supplierIndex = nullptr;
    // The automatic window's list, numbered in memory as it opened: the
    // numbers it gave below an account going to paper reach the day with
    // that account, so that no counter passes a number no row carries.
    const TextTable* accountList = nullptr;
    // The stored last account number when a command over every manual
    // account began: a number above it is a new one, though an account
    // printed before it in the run raised the counter past it. Unset: the
    // stored last number as it is.
    std::optional<qint32> lastNumberAtStart;
    // The place of the place-and-date line as the window's box gives it;
    // unset: the settings' ConsignmentCity.
    std::optional<QString> city;
    // The command's own change (boxes typed, options taken), made once
    // every question of the print is answered and before the one save of
    // the day file, the counter and the register; takeBack undoes it when
    // that save fails. A command with a change always saves the day.
    // True when it changed the day book, which is then saved.
    std::function<bool()> applyChange;
    std::function<void()> takeBack;
};

// The captions of the expenses and commission boxes, which the refusal of a
// figure that is no number names: the automatic window's follow the
// setting that makes the expenses a percentage of the gross.
QString AccountExpensesCaption(bool manual);
QString AccountCommissionCaption(bool manual);

// One account as it goes to paper.
struct ComposedAccount {
    bool manual = false;
    QString supplier;       // trimmed
    QStringList accountRow; // the six list columns as printed (AccountColumn)
    // The heading, addressee, place, notes, footer and caption rates on
    // paper (the addressee and the place also in the preview).
    AccountPaper paper;
    bool withoutCreditNotes = false;
    bool zeroVat = false;
    TextTable lines; // the collected day-book lines
    SaleAccount account;
    QString summaryName; // "mmdd" + number + ".txt"
    QStringList summaryLines;
    // Why the account cannot go to paper (a message for the agent, ending
    // with what was not done); empty when it can.
    QString refusal;

    // The account for the register: kind, number, supplier and the
    // fingerprint of the heading and rows below.
    IssuedDocument document() const;
    // The texts of the heading (party, date, references, the values of this
    // print, everything else the paper shows, the totals) and of every
    // printed line, as the fingerprint takes them. Options that change
    // nothing on paper ("Senza Note Acc." on an account without credit
    // notes) are not in it: only what they change on paper is.
    QStringList fingerprintHeading() const;
    QStringList fingerprintRows() const;
    // The same texts, each in its part.
    DocumentComposition composition() const;
};

// Composes the account of a list row over the day book. The automatic
// accounts take the supplier's lines (without his credit notes with
// options.withoutCreditNotes), the manual ones the lines that carry the
// row's number; the row's expenses and commission columns are the figures
// of this print as typed. Loads the supplier's address into the addressee
// buffers the layouts print (cleared when he is not in the registry). The
// result's refusal says what keeps it from paper: a figure that is no
// number, a supplier not in the registry, a line in no VAT class or with a
// price that is no number, no number, a number in the rows of another
// supplier (manual), a date or number that names no summary file. The
// indexes of the options, when given, must be of this day book; a manual
// account without one makes its own.
ComposedAccount ComposeAccount(const TextTable& dayBook, const QStringList& accountRow, bool manual,
                               const AccountPrintOptions& options);

// The preview list's lines of a composition.
QStringList ComposedAccountPreviewLines(const ComposedAccount& composed);

// The print of a composed account: its refusal said (false), then for a
// manual number at or below the stored last one that this supplier's
// account of the day does not hold yet, the numbering unit's question;
// then, when its summary file exists and cannot be read, whether to replace
// it (No prints and changes nothing, told; the write after the paper asks
// nothing); then the register's question when the number is on other
// paper; then the
// register, the day file, (for a number above it) the raised counter and
// the summary file are recorded as one group (the summary alone when
// nothing else changes); then the copies on paper (none with
// options.checkOnly), and the summary replaces the account's summary under
// any other date. A failed paper puts the summary file back as it was.
// False when anything was refused, cancelled or failed (said, except a
// cancel); nothing is on paper or in a summary then unless the failure came
// after the paper (a superseded summary not removed).
bool PrintComposedAccount(const ComposedAccount& composed, const AccountPrintOptions& options);

struct AccountRunResult {
    bool allDone = true; // false when an account was refused, cancelled or failed
    QList<int> printed;  // the list rows printed (or summarised), in order
    SaleAccount last;    // the account put on paper last
};

// A command over several accounts of a window's list (`rows`, in print
// order; the automatic accounts, or the manual ones with `manual`): every
// account composed and asked about first (a refused or cancelled one is
// told and left out, the others go on), then the register asked about all
// of them in one question and recorded with the day file and the counter
// in one save, then each account on paper and summarised as
// PrintComposedAccount does; `showing` is called with each row before its
// paper. The summaries that exist and cannot be read are asked about once
// every account is composed, before the register: No to any of them, Cancel
// at the register's question, or a failed save (told), prints nothing and
// changes nothing. The accounts' rows are taken from
// options.rowIndex (automatic) or options.numberIndex (manual), or from an
// index made once for the run.
AccountRunResult PrintEveryAccount(const TextTable& list, const QList<int>& rows, bool manual,
                                   const AccountPrintOptions& options,
                                   const std::function<void(int row)>& showing = {});

// The automatic window's print of list row `row` (1-based): refused, with a
// message, when another row of the list carries the same number; otherwise
// composed over the day book and printed. *composed (when given) gets the
// composition. `book`, when given, is the day book as the command's change
// (options.applyChange) will make it, and `list` the list as it makes it.
bool PrintListedAccount(const TextTable& list, int row, const AccountPrintOptions& options,
                        ComposedAccount* composed = nullptr, const TextTable* book = nullptr);

// The manual window's print of an account row (its expenses and commission
// as typed for this print).
bool PrintManualAccount(const QStringList& accountRow, const AccountPrintOptions& options,
                        ComposedAccount* composed = nullptr);
