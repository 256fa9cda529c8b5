#pragma once
// The consignment-sale account of one supplier, as plain functions over the
// tables: the day's account list (one row per supplier) and its numbering,
// the collection of an account's sale lines from the day book, and the
// computation of the account (amounts, commission, VAT classes, totals).
// The consignment windows call these and show or print the results; the
// manual-numbering window shares the computation and its result types.
//
// Supplier names are compared trimmed and without regard to case
// (SameSupplier): a name stored with a trailing blank is the same supplier,
// so it never makes a second account nor escapes the account's numbering.

#include "core/Money.h"
#include "core/TextTable.h"
#include "store/DocumentKinds.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Columns of a row of the account list (ConsignmentAccountList).
namespace AccountColumn {
constexpr int Number = 1;          // DayField::AccountNumber
constexpr int Date = 2;            // DayField::AccountDate
constexpr int Supplier = 3;        // DayField::Supplier, as stored
constexpr int TransportDocRef = 4; // DayField::AccountTransportRef
constexpr int AdvanceExpenses =
    5; // DayField::AdvanceExpenses (a percentage of the gross with FlagPravon)
constexpr int Commission = 6; // DayField::Commission
constexpr int Count = 6;
} // namespace AccountColumn

// Two supplier names are one supplier: trimmed, case ignored.
bool SameSupplier(const QString& a, const QString& b);

// An account number's text is read by AccountNumberValue, IsUnnumbered and
// AccountNumberFits (store/DocumentKinds.h).

// The account list of a day book already sorted by supplier: one row per
// supplier, walking from the last row to the first, each filled from the
// last row of its supplier (expenses and commission through
// ToSystemDecimalAll); when that row has no account number (a sale added
// after the account was numbered), the number of the nearest row of the
// supplier that has one. An empty day book gives one empty row.
TextTable BuildAccountRows(const TextTable& dayBook);

// Reorders the list rows by account number (key "0000" of the number, a
// non-numeric text unchanged; equal keys keep their order).
void SortAccountRowsByNumber(TextTable& list);

// The fixed-width list line of one row (1-based).
QString FormatAccountListLine(const TextTable& list, int row);
// For each row of an account list (1 first), the text naming another
// supplier who carries its number in the year (the day's other rows, the
// register of printed accounts, the year's other days, another row of the
// list); empty for a row whose number no one else carries or that has none.
QStringList AccountNumbersOfOthers(const TextTable& list);
// The header line above the list, from the titles of the AccountNumber and
// AccountDate fields.
QString AccountListHeaderLine(const QString& numberTitle, const QString& dateTitle);

// Writes the values into every day-book row of the supplier; returns the
// number of rows written. Fields not given (null) are left alone. With an
// index of the same day book's suppliers, his rows are taken from it.
struct AccountFieldValues {
    std::optional<QString> number, date, transportDocRef, expenses, commission;
};
class SupplierRowIndex;
int WriteAccountFields(TextTable& dayBook, const QString& supplier,
                       const AccountFieldValues& values, const SupplierRowIndex* index = nullptr);

// Gives the new supplier to the day-book rows of account `number` that
// belong to the old supplier (only those: another supplier's rows that carry
// the same number stay his). Returns the number of rows changed.
int MoveAccountRows(TextTable& dayBook, const QString& number, const QString& oldSupplier,
                    const QString& newSupplier);

// The last account number to keep after the account list: the number of the
// last account, unless that account is not numbered (0 or 9999); then the
// nearest real number above it in the list. Nothing when no account holds a
// real number, so an unnumbered list never resets the numbering.
std::optional<qint32> LastAccountNumberToStore(const TextTable& accounts);

// The rows of a day book by the text of one field, trimmed and compared
// without regard to case (CompareText), in day-book order, found in one
// walk: a run over all the accounts of a day looks each account's rows up
// here instead of walking the whole day book again. Valid while the day
// book's rows and their order stay as they were.
class DayBookRowIndex {
public:
    DayBookRowIndex(const TextTable& dayBook, int field);
    // The rows (1-based) whose field, trimmed, compares equal to `text` as
    // it is given.
    const std::vector<int>& rowsOf(const QString& text) const;

private:
    QHash<QByteArray, std::vector<int>> rows_;
    std::vector<int> none_;
};

// The rows of every supplier of a day book.
class SupplierRowIndex {
public:
    explicit SupplierRowIndex(const TextTable& dayBook);
    // The rows (1-based) whose supplier is the same supplier (SameSupplier).
    const std::vector<int>& rowsOf(const QString& supplier) const;

private:
    DayBookRowIndex rows_;
};

// The supplier's sale lines (price above 0), then, unless withoutCreditNotes,
// his credit-note lines (IsCreditNotePrice), grouped by species, price and VAT
// rate with weights and packages added. A sale priced 0 or at a price that
// is not a number is never collected; a credit note always is ("-0,00"
// too). At least one row: an empty one when nothing was collected. With an
// index of the same day book, the supplier's rows are taken from it.
TextTable CollectAccountLines(const TextTable& dayBook, const QString& supplier,
                              bool withoutCreditNotes, const SupplierRowIndex* index = nullptr);

// A day-book field as plat::Trim leaves it (blanks off both ends), without a
// copy: what a run over every row of the accounts compares where it lies.
QStringView TrimmedField(QStringView text);

// The supplier's day-book rows whose price is written but is not a number:
// the collection leaves them out, so the account would miss them. Each as
// a message line (row number, species and the price text); empty when
// there are none.
QStringList UnreadablePriceRows(const TextTable& dayBook, const QString& supplier,
                                const SupplierRowIndex* index = nullptr);
// The supplier's name, address and VAT number from his registry row (the
// first whose name is the same supplier), for an account's paper. When the
// supplier is not in the registry they are all empty, so no account shows
// another supplier's name and address, and the result is false. The
// addressee buffers other windows read are left as they are.
struct PreviewAddressee {
    QString Name1, Name2, Street, Town;
};
struct SupplierAddressee {
    PreviewAddressee lines;
    QString vatNumber;
};
// The suppliers' registry rows by name (SameSupplier), each name's first
// row, found in one walk: a run over every account of a day looks each
// supplier up here instead of walking the registry for each account. Valid
// while the registry's rows stay as they were.
class SupplierRegistryIndex {
public:
    explicit SupplierRegistryIndex(const TextTable& suppliers);
    // The first registry row (from 1) of the same supplier; 0 when none.
    int rowOf(const QString& supplier) const;

private:
    QHash<QByteArray, int> rows_;
};
// With an index of Data().Suppliers, the supplier's row is taken from it.
bool FindSupplierAddressee(const QString& supplier, SupplierAddressee* out,
                           const SupplierRegistryIndex* index = nullptr);
// The message that says the supplier is missing from the registry.
QString SupplierNotFoundMessage(const QString& supplier);

// ---- computation ------------------------------------------------------------

// The amounts below each hold a whole number of cents: a line's amount is
// its weight times its price rounded to the cent; the class sums, the
// commission, the taxable amounts and their VAT are computed in cents
// (Cents) and rounded once each, so the printed account adds up:
//   lines -> Gross (the commissioned classes), Gross - Commission + the
//   classes outside the commission = Taxable1 + Taxable2 + Taxable3 =
//   TaxableTotal, TaxableTotal + Vat1 + Vat2 + Vat3 = Total,
//   Total - AdvanceExpenses = Net.
struct SaleAccountLineValue {
    QString AlphaCodeText; // " (" + FAO code + ")"
    QString Packages;      // DayField::Packages as stored
    QString Description;
    double Weight = 0;
    double Price = 0;
    double VatRate = 0;
    double Amount = 0;
};

struct SaleAccountTotals {
    double TotalWeight = 0;
    double CommissionPercent = 0;
    double AdvanceExpenses = 0;
    double Taxable1 = 0, Taxable2 = 0, Taxable3 = 0;
    double Vat1 = 0, Vat2 = 0, Vat3 = 0;
    double TaxableTotal = 0; // Taxable1 + Taxable2 + Taxable3
    double Gross = 0;
    double Commission = 0;
    double Total = 0;
    double Net = 0;
    QString AccountNumberText;
    QString AccountDateText;
    QString TransportDocRefText;
};

// What the computation reads besides the account and its lines.
struct SaleAccountOptions {
    double VatRate1 = 10, VatRate2 = 22, VatRate3 = 4;
    bool ZeroVat = false;         // "Azzera IVA": everything in class 1, no VAT
    bool ExpensesPercent = false; // FlagPravon: the expenses figure is a % of the gross
    bool WithSize = false;        // FlagCVconPazzatura: size, processing and zone in descriptions
};
// The options of the settings record (ZeroVat off).
SaleAccountOptions SaleAccountOptionsFromSettings();

struct SaleAccount {
    QList<SaleAccountLineValue> Lines;
    SaleAccountTotals Totals;
    // Lines (1-based) whose VAT rate is none of the three configured rates:
    // their amounts reach no class, so the account's totals would be wrong.
    QList<int> UnclassedLines;
};

// The description of line i: the species without its parenthesised suffix
// (written back into the line's Species field), and with the size option its
// size, processing and catch-zone code.
QString AccountLineDescription(TextTable& lines, int i, bool withSize);

// The account's number, date and transport reference from its list row.
void SetAccountHeading(SaleAccountTotals& totals, const QStringList& accountRow);

// The totals of an account from the sums of its line amounts per VAT class
// (classSums[0] is class 1), as the layouts print them. The commission is
// `CommissionPercent` of the gross, rounded once; each class's taxable amount
// is its sum less its share of the commission, and the share of the class
// with the largest sum takes the cent the rounding of the shares leaves over,
// so the taxable amounts add up to the gross less the commission. With
// `thirdClassOutside` (the manual accounts) class 3 is neither in the gross
// nor in the commission: its taxable amount is its sum. `expenses` is the
// advance expenses figure as typed (a percentage of the gross with
// options.ExpensesPercent); with options.ZeroVat no VAT is computed.
// Reads CommissionPercent from `t`, sets every amount.
void SetAccountTotals(SaleAccountTotals& t, const Cents classSums[3], bool thirdClassOutside,
                      double expenses, const SaleAccountOptions& options);

// Computes the account of a list row (its six columns) over its collected
// lines. The expenses and commission columns, and the lines' numbers, are read
// as a sale's numbers are (SaleNumberOr0: "8.5" and "8,5" are 8.5; a text that
// is no number is 0). The lines' Species field becomes
// the stripped species text and, with ZeroVat, their VatRate field becomes "0". A line whose rate
// matches two configured rates (equal rates) counts once, in the first class of the order 3, 1, 2.
SaleAccount ComputeSaleAccount(const QStringList& accountRow, TextTable& lines,
                               const SaleAccountOptions& options);

// The message that names the lines in no VAT class ("" when there are none).
QString UnclassedLinesMessage(const SaleAccount& account, const TextTable& lines,
                              const QString& supplier, const SaleAccountOptions& options);
