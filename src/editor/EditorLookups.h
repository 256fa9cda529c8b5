#pragma once
// The editor's lookups over the registries and reference lists in memory
// (Data()): the entries of the drop-down list of a box while it is typed in,
// the customer and species fill-in, the supplier's lot code, the customer of a
// custom code, the date shortcuts of the lot box, the allergen cycle and the
// automatic lots of the whole day. Plain functions; the window (Edita) writes
// what they give into its boxes.
//
// Texts are compared without regard to case.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TextTable;

// Where the drop-down list of a box takes its entries.
struct LookupSource {
    const TextTable* table = nullptr; // a table and its searched field ...
    int field = 0;
    const QStringList* items = nullptr; // ... or a one-column list,
    int compareFrom = 1;                // compared from this character (1 or 5)
    bool anywhere = false;              // the field contains the text anywhere
    int widthFactor = 1;                // the list is this many times the box's width
};

// The source of box `box` for the typed text (zones: searched anywhere when
// the trimmed text begins with a digit); nothing for a box without a list.
std::optional<LookupSource> LookupSourceOf(int box, const QString& typed);

// The entries of the list for the typed text (trimmed; `all` takes it as
// empty): every matching field text (or whole item) in table order; the
// single entry "non trovato..." when a non-empty text (or, searching
// anywhere, any text) matches nothing. A list compared from its fifth
// character (code, blank, description) lists first the entries whose code,
// or whole text, is the typed text (case ignored), then those whose
// description begins with it.
QStringList LookupEntries(const LookupSource& source, const QString& typed, bool all);

// Customers field 1 of the first customer whose field 2 equals `name`.
std::optional<QString> CustomerCodeForName(const QString& name);
// Customers field 2 of the first customer whose field 1 equals `code`.
std::optional<QString> CustomerNameForCode(const QString& code);
// Customers field 1 of the first customer whose custom code (field 12)
// equals `customCode` trimmed.
std::optional<QString> CustomerCodeForCustomCode(const QString& customCode);

// The species boxes a description fills: box 8 (VAT), 21, 22, 16, 23, 24, 26.
struct SpeciesFill {
    QString vat, latinName, family, oldCode, invoiceName, numericCode, fao;
};
std::optional<SpeciesFill> SpeciesFillFor(const QString& description);

// The lot code (Suppliers field 8) of the first supplier whose name (field
// 2) equals `name` as it stands; nothing when no supplier has that name.
std::optional<QString> SupplierLotCodeFor(const QString& name);

// The lot box after a double click: today "yymmdd", or "ddmmyy" when the box
// already ends with today's "yymmdd"; `prefix` (the supplier's lot code with
// automatic lots on, else empty) in front.
QString LotDoubleClickText(const QString& lotBox, const QString& prefix, const QDate& today);

// The lot box after "+/-": its last six characters read as "yymmdd" moved one
// day later (`later`) or earlier, with `prefix` in front.
QString ShiftedLotText(const QString& lotBox, bool later, const QString& prefix);

// The allergen box after a double click: "-" and the three texts cycle
// ("-", "Assenti", "Presenti", "PESCE - MOLLUSCHI - CROSTACEI", then "Assenti"
// again); any other text comes back unchanged.
QString NextAllergenText(const QString& text);

// Automatic lots of the whole day: every row's lot (field 19) becomes its own
// supplier's lot code followed by `lotDate`. A row whose supplier is not in
// the registry or has no lot code stops the work there: the rows before it
// keep their new lots, it and the rows after it their old ones.
struct AutoLotsResult {
    int rowsDone = 0;
    // The supplier (field 2, trimmed) of the row that stopped the work.
    std::optional<QString> supplierWithoutCode;
};
AutoLotsResult AssignAutomaticLots(const QString& lotDate);
