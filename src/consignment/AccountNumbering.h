#pragma once
// Numbering the day's consignment accounts, without the window: the
// automatic numbers given to the window's list as it opens, the numbering
// the user types or renumbers saved into the day book, and the question
// before an account already printed changes its number.
//
// Numbers come from the numbering unit's consignment counter (Numbering.h):
// the counter must be readable, numbers stop at HighestNumberOf (9,998:
// 9,999 and 0 mark an account not numbered yet). The list is numbered in
// memory; the day file and the counter are recorded as one group
// (SaveDayBookWithLastNumbers) by a command that asks, before any account
// is printed. A failed save gives no number: the day book and the counter
// are put back as they were.

#include "consignment/SaleAccount.h"
#include "core/TextTable.h"
#include "store/NumberOwners.h"
#include "store/YearLedger.h"

#include <QList>
#include <QString>
#include <QStringList>

// The list row other than `except` whose account carries the same number
// (by value); 0 when none does or the number marks an unnumbered account.
int AccountRowWithNumber(const TextTable& list, const QString& number, int except);

// The message that refuses a number that does not fit the day book
// (AccountNumberFits, store/DocumentKinds.h) for the supplier's account.
QString UnfitAccountNumberMessage(const QString& supplier, const QString& number);

struct AccountNumberingResult {
    QList<int> numberedRows; // list rows given a number, in the order given
    bool refused = false;    // stopped with a message (counter, limit or save)
};

// Gives every unnumbered account of the list (0 or 9999), in list order, the
// next number above the stored last one that the one-party check leaves
// free (FirstNumberFreeFor: no other account of the list carries it, nor
// another supplier's rows of the day, nor the register as printed for
// another supplier or on another day), in the list only: the day book, the
// day file and the counter are not touched. An account without a date
// takes `date`. Stops with a message, numbering nothing more, when the
// counter cannot be read or the next number would pass 9,998 (the accounts
// numbered before that are kept).
AccountNumberingResult NumberUnnumberedAccounts(TextTable& list, const QString& date);

// Each account of the list dated as its supplier's rows of `book` date it:
// the date the last of his rows carrying a date holds (typed in the
// editor's box), else `dayDate`.
void DateAccountRows(TextTable& list, const TextTable& book, const QString& dayDate);

// Whether the supplier's rows of `book` carry another number or date than
// the list row `accountRow` (AccountColumn order) gives the account: what a
// command that asks is still to write into the day. With an index of the
// same book's suppliers, his rows are taken from it.
bool AccountRowUnsaved(const TextTable& book, const QStringList& accountRow,
                       const SupplierRowIndex* index = nullptr);

// Writes the list's numbers, dates, expenses and commissions into the
// supplier's rows of the day book and records the day file. The numbers
// claim their accounts' numbers but move no counter until the accounts are
// printed (SettleCountersWith). Refused with a message, nothing changed, when
// a number does not fit the day book; false also when the save failed
// (reported; the day book's fields are then as they were).
bool SaveListNumbering(const TextTable& list);

// A number typed for one account (the data-change step) before it replaces
// `was`: a real number (not 0 or 9999) other than `was` at or below the
// stored last number is asked first (ConfirmNumbersAtOrBelowLast, which also
// refuses while the counter cannot be read). True when there is nothing to
// ask or the user chose OK; on false nothing is to change. `forAccount`
// names the account that takes the number (AccountNamed).
bool ConfirmTypedAccountNumber(const QString& typed, const QString& was,
                               const QString& forAccount = QString());

// Numbers of several accounts of one command (the manual window's print of
// every account) at or below the stored last number, asked in one question
// naming only those numbers (ConfirmNumbersAtOrBelowLast when they make one
// run). True when none is or the user chose OK; false also while the
// counter cannot be read (said).
// `accounts` names the accounts that take them (AccountNamed).
bool ConfirmAccountNumbersAtOrBelowLast(const QList<qint32>& numbers,
                                        const QStringList& accounts = {});

// When accounts go to paper: records the day file with the counter
// settled with the accounts `printed` (SettleCountersWith: a day of an
// earlier year moves nothing; never while the counter cannot be read), as
// one group, so that the account reaches paper only with its number on
// disk. False when the save failed (reported; the counter is put back, the
// day stays changed).
bool RecordPrintedAccounts(const QList<LedgerDocument>& printed);

// After the data-change step wrote one account's fields into the day book:
// records the day file. A number typed there is no account until it is
// printed, so it moves no counter: put right before the print it leaves no
// gap. False when the save failed (reported; the day stays changed).
bool SaveTypedAccountNumber();

// The accounts of the list whose number in the day book differs from the
// list's, that are already printed (their summary file exists in the
// consignment folder under the day book's number and date), each named
// "n. 41 (ALFA)". Only `rows` are looked at when given.
QStringList PrintedAccountsRenumbered(const TextTable& list, const QList<int>& rows = {});

// Asks (OK/Cancel) before printed accounts change number, naming them; true
// when there are none or the user chose OK.
bool ConfirmPrintedAccountsRenumbered(const QStringList& printed);

// The accounts of the list with the numbers they carry, for the one-number-
// one-party check (an unnumbered account carries none).
QList<NumberClaim> AccountListClaims(const TextTable& list);

// What the data-change step makes of one account, as a value: the boxes
// (number, date, supplier, transport reference, expenses, commission, as
// read) typed over list row `row` and written into the supplier's rows of
// the day book, the rows moved to the supplier typed. Nothing is changed
// until the plan is applied, after every question.
struct AccountChange {
    int row = 0;
    QString oldSupplier, supplier; // trimmed
    QString oldNumber;             // trimmed
    AccountFieldValues values;
    bool supplierChanges = false;
    TextTable list{AccountColumn::Count, 0}; // the list as changed (not sorted again)
    TextTable book;                          // the day book as changed
};
AccountChange PlanAccountChange(const TextTable& list, int row, const QStringList& boxes,
                                const TextTable& book);

// The number the change gives its supplier (claims) and every number of
// the list as changed, the old supplier left without one when his rows
// move (plan), for RefuseNumbersOfOtherParties.
QList<NumberClaim> AccountChangeClaims(const AccountChange& change);
QList<NumberClaim> AccountChangePlan(const AccountChange& change);

// How questions name an account: "conto vendita n. 57 del 15/03/2024 di
// Pesca Adriatica".
QString AccountNamed(const QString& number, const QString& date, const QString& supplier);

// How a question over every account of a list names them: "Conti vendita
// del 15/03/2024: n. 57 Pesca Adriatica, n. 58 Ittica Sud", the day's date
// and each number with its supplier.
QString AccountsOfDayText(const TextTable& list);
