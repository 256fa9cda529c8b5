#pragma once
// The manual consignment accounts, whose numbers and dates the user types in
// the editor (ManualConsignmentNumbers): the account list read from the day
// book, the lines of one account, its computation, the preview lines. Plain
// functions over the tables; the window Zgemmit shows and prints them.
//
// The list rows have the six columns of the automatic window's list
// (AccountColumn) and the computation gives the same result type
// (SaleAccount), so the summary file and the drawing helpers serve both.
// The manual arithmetic differs: class 3 is outside the gross and bears no
// commission.

#include "consignment/SaleAccount.h"
#include "consignment/SaleAccountPreview.h"
#include "core/TextTable.h"

#include <QString>
#include <QStringList>

// The account list of a day book sorted by account number (field 11): one
// row per number (case ignored), and one per supplier for the rows without
// a number (0, 9999, empty), walking from the last row to the first, each
// described by the last row of its number; a date that is not a
// valid date becomes dayDate. `lines` gets the list lines, made before a
// credit-note reference ("Rif. ...") is replaced in the rows by the
// supplier's first transport-document reference of the day book. The table
// is never empty: one row of empty texts when no row has a number.
struct ManualAccountListResult {
    TextTable rows{AccountColumn::Count, 1};
    QStringList lines;
};
ManualAccountListResult BuildManualAccountRows(const TextTable& dayBook, const QString& dayDate);

// The list line of row `row` (1-based) and the title line over the list,
// from the titles of day-book fields 11, 12, 2 and 13.
QString FormatManualAccountLine(const TextTable& list, int row);
QString ManualAccountListHeader(const QString& numberTitle, const QString& dateTitle,
                                const QString& supplierTitle, const QString& referenceTitle);

// The rows of every account number of a day book: those whose field 11,
// trimmed, compares equal to the number as given (case ignored; "07" is
// another number than "7", and a number given with blanks finds no row),
// in day-book order.
class AccountNumberRowIndex : public DayBookRowIndex {
public:
    explicit AccountNumberRowIndex(const TextTable& dayBook);
};

// The rows of the account number (AccountNumberRowIndex) grouped by species,
// price and VAT rate with the weights added. At least one row: an empty one
// when nothing was collected. The rows are taken from `index`, which must be
// of this day book, or from an index made for this account.
TextTable CollectManualAccountRows(const TextTable& dayBook, const QString& accountNumber,
                                   const AccountNumberRowIndex* index = nullptr);

// The suppliers other than `supplier` (SameSupplier) whose rows carry the
// account number: each trimmed name as the rows write it, once, in
// day-book order. Taken from `index`, of this day book.
QStringList OtherSuppliersOfAccountNumber(const TextTable& dayBook, const QString& supplier,
                                          const QString& accountNumber,
                                          const AccountNumberRowIndex& index);

// The account of a list row over its collected lines. Expenses and
// commission are the row's columns 5 and 6 (the window puts its boxes
// there), read as a sale's numbers are (SaleNumberOr0) without sign. Class 3
// stays out of the gross and the commission (Totals.Taxable3 is the class-3
// sum as it is) but is in the total with its VAT (Totals.Vat3): a printed
// account shows it on its own lines, and Totals.TaxableTotal is the sum of
// the three classes' taxable amounts (Gross - Commission + Taxable3), the
// figure that adds up with the VAT to Totals.Total. A line in no class is
// listed in UnclassedLines. The lines' field 5 loses its
// parenthesised suffix.
SaleAccount ComputeManualSaleAccount(const QStringList& accountRow, TextTable& lines,
                                     const SaleAccountOptions& options);

// The VAT class (1 to 3) a line's rate falls in, the later class winning
// when configured rates are equal; 0 for none.
int ManualLineClass(double vatRate, const SaleAccountOptions& rates);

// The preview list's lines of a computed manual account.
QStringList ManualAccountPreviewLines(const PreviewAddressee& addressee,
                                      const QStringList& accountRow, const SaleAccount& account,
                                      const SaleAccountOptions& rates);

// The box Enter or Down (next box) and Up (previous box) move the focus to
// from box `index` of the six; -1 when it stays (Down in the last box, Up in
// the first, any other key).
int ManualBoxFocusTarget(int index, int vbKeyCode);
