#pragma once
// The rules of a sale line typed in the day-book editor, as plain functions
// over the texts of its 35 entry boxes (box k holds day-book field k + 1):
// the check before a row is added or changed, the commission of the typed
// supplier, the conversion of a price per package, the price line, the
// credit-note test and the consignment-account number of the supplier.
//
// Numbers are read two ways:
// - the value: as every document reads a sale's numbers (ReadSaleNumber,
//   store/SaleNumbers.h: "." or "," as the one decimal separator); a text
//   that is not a number has none;
// - the leading value: plat::Val (a point as the only decimal separator,
//   0 when the text does not begin with a number).
// Texts are compared without regard to case.

#include "core/Hooks.h"
#include "store/DocumentKinds.h"
#include "store/EditorBoxes.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

// The texts of the editor's entry boxes Text1(0)..Text1(34).
using EntryBoxes = std::array<QString, box::Count>;

// Results of ValidateEntry.
constexpr short kEntryValid = 0;
constexpr short kEntryInvalid = 1;   // the caller reports it
constexpr short kEntryRefused = 999; // the user has been told or cancelled

// The text the lookups leave in a box when nothing matched.
inline const QString kNotFoundText = QStringLiteral("non trovato...");
// Whether a text is that marker (blanks around it and letter case aside):
// the drop-down list shows it, but no box takes it as a value.
bool IsNotFoundText(const QString& text);

// A number typed or pasted into a weight, price or amount box, as the day
// book keeps it: read the one way every document reads a sale's numbers
// (SaleNumberText, store/SaleNumbers.h: digits with at most one separator,
// "." or ",", which is the decimal one, and an optional minus sign in front),
// written with the system's decimal character ("12.5" -> "12,5", ",5" ->
// "0,5"); nothing when the text is no such number ("1.234,5" reads 1234,5
// with thousands separators and 1,2345 or nothing without), so a box never
// keeps a text two readers of the program would read differently.
std::optional<QString> PlainNumberText(const QString& text);
// The message of a box refused for such a text: the text quoted as the box
// holds it (as typed: EntryChain's filter gives back a separator it changed
// once the text is no number), and on a line of its own that letters and
// units are no numbers and the line was not written.
QString AmbiguousNumberText(const QString& text);

// Checks the boxes of a sale line before it is added (mode "") or written
// over a row (mode "MOD"), completing and normalising some of them; what it
// empties or rewrites stays in the boxes whatever the outcome. Stops at the
// first failure. Shows "è escluso..." for an excluded customer (result 999);
// "manca il prezzo...", the zero-packages question (Cancel gives 999),
// "codice Alfa non valido...", the comment-length message and a weight, price
// or advance-expenses text that is not a plain number (AmbiguousNumberText;
// a plain one is written back as PlainNumberText gives it); every other
// failure is silent (result 1). With `message` given, those three messages
// are not shown but handed over (result 1), for the caller to show as its
// one message; otherwise it is emptied.
// A box of a lookup (supplier, customer name and code, species, zone,
// origin, fishing gear, size, physical state, processing, presentation, first
// landing) holding "non trovato..." is emptied and fails.
// When the line is refused (result 1 or 999), *faultBox (when given) is the
// box at fault, else -1.
// With `zeroPackagesAgreed` the agent has already answered OK to the
// zero-packages question in this command, and it is not asked again.
short ValidateEntry(EntryBoxes& b, const QString& mode, int* faultBox = nullptr,
                    QString* message = nullptr, bool zeroPackagesAgreed = false);
// Whether a result and fault box of ValidateEntry are the agent's Cancel at
// the zero-packages question: the boxes then go back to what was typed.
bool ZeroPackagesCancelled(short result, int faultBox);

// What the agent is told about a line once it has been stored, each thing
// once while the program runs (information icon): its customer flagged
// excluded in the registry (sold to, but invoiced apart), its customer code
// or supplier missing from a registry that has entries. These notices say
// the sale is recorded, so they follow the store and never a refused line;
// they are shown where they take no key (the agent types the next line on).
[[nodiscard]] QStringList StoredLineNotices(const EntryBoxes& b);

// The commission percentage of the supplier named `name` (compared trimmed,
// case ignored, with Suppliers field 2 trimmed): field 7 with its comma made a
// point when it holds a point, trimmed; "0" when no supplier has that name.
QString SupplierCommission(const QString& name);

// Whether a customer code is on the excluded list: 999 when it is, 1 when
// the customer is excluded only by the flag of its own record (the line is
// stored, and the agent told once while the program runs), else 0.
// The editor asks it with the code trimmed. Without an entry in the table
// below the codes of Data().ExcludedCodes are compared (trimmed, case
// ignored); the program's wiring gives it the registries' own check.
int IsExcludedCustomerCode(const QString& code);

// What the entry rules ask of the parts built after the editor.
struct EntryRuleHooks {
    Hook<int(const QString& code)> excludedCodeCheck{"excludedCodeCheck", "_Esclusi"};

    template <class Visit> void forEachHook(Visit&& visit) const { visit(excludedCodeCheck); }
};
HOOK_TABLE_SIZE(EntryRuleHooks, 1);
void SetEntryRuleHooks(EntryRuleHooks hooks);

// True when the text reads as a date (day, month, year separated by "/",
// "-" or "."; or "yyyy-mm-dd"), and the date exists.
bool IsDateText(const QString& text);

// True when the price text ends with "c" or "C" (a price per package).
bool IsCasePrice(const QString& price);

// A price per package (see IsCasePrice) becomes the total weight (packages
// times the kilos of one package) and the price per kilo (package price over
// the kilos of one package), both "#0.00". Any other price is left alone.
void ConvertCasePrice(EntryBoxes& b);

// The price line shown under the boxes:
//   per package: T "x" N "=" A " + IVA " V " = " A+V " (" P " €/kg)"
//   per kilo:    T "x" W "=" A " + IVA " V " = " A+V " €/kg"
// (N and W written plain, the rest "#0.00"). A, V and A+V are the amounts
// the documents will carry: the line's amount rounded once to the cent (per
// package, from the total weight and the price per kilo P the day book will
// keep), its VAT rounded once on it. Nothing when the line cannot be
// computed (a price per package with no packages or no weight).
std::optional<QString> PriceLine(const EntryBoxes& b);

// Gives the account-number box the consignment-account number (field 11) of
// the first earlier row of the same supplier whose number is not "-", and
// the account-date and expenses boxes that row's account date and expenses:
// the line joins that account as it stands.
void FindSupplierAccountNumber(EntryBoxes& b);

// Number written plain: the shortest text with the system's decimal
// character (120, 12,5).
QString PlainNumber(double value);
