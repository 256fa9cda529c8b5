#pragma once
// The documents of the day without the windows: the window's own copy of the
// day-book rows, the document list built from it, the rows of one customer,
// the document lines composed from them with their traceability texts, and
// the numbers written back into the day book.

#include "core/TextTable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The window's rows: a copy of the given day-book rows ordered by customer
// name (text order, case ignored, equal names keep their order) without the
// credit notes (IsCreditNoteRow: a price text that begins with "-"). A day
// of credit notes alone keeps its first row: a table never loses its last.
TextTable DocumentWindowRows(const TextTable& dayBookRows);

// The price of a row as a number (system decimal character); 0 when the
// text is not a number, so such a row neither makes a document nor takes a
// number.
double RowPrice(const TextRow& row);

// The key that makes one document: the customer code (trimmed); a row
// without a code falls back on its customer name (trimmed, case ignored).
QString DocumentKey(const QString& code, const QString& name);

// One document per customer code among the rows with a price above zero,
// named and numbered after that customer's last such row, listed from the
// last row of the window's rows to the first (so from the last customer in
// text order). Two customers of one name stay two documents; a customer
// whose last row is priced 0 still gets its document. With no document,
// one row with empty fields.
TextTable BuildDocumentList(const TextTable& windowRows);

// Where each document's rows stand in the window's rows: by DocumentKey,
// the row numbers in order. The window's rows keep their order while the
// window is open, so the index is made once.
class CustomerRowIndex {
public:
    CustomerRowIndex() = default;
    explicit CustomerRowIndex(const TextTable& windowRows);
    const std::vector<int>& rowsOf(const QString& key) const;

private:
    QHash<QString, std::vector<int>> rows_;
};

// The rows of the document `key` (DocumentKey), in the window's order, as
// they lie (a row read from the day file stays in its compact form); a
// document without rows gives one empty row. Reads only: documents may be
// collected on several threads at once.
TextTable DocumentRows(const TextTable& windowRows, const CustomerRowIndex& index,
                       const QString& key);

// The rows of the document `key` (DocumentKey), in the window's order. When
// `typed` differs from `listed` (case ignored), field 20 of those rows of
// `windowRows` becomes `typed` and *changed is set. A document without rows
// gives one empty row.
TextTable CollectDocumentRows(TextTable& windowRows, const CustomerRowIndex& index,
                              const QString& key, const QString& typed, const QString& listed,
                              bool* changed);

// The lines of one document, index 0..n-1 (document line k is index k-1).
struct ComposedDocument {
    TextTable rows; // the customer's rows after grouping, one per line
    std::vector<short> Packages;
    std::vector<double> Weights;
    std::vector<double> Prices;
    QStringList Descriptions; // lot, " - ", species in lower case
    QStringList LatinNames;
    QStringList FirstLandings;
    QStringList Details;     // FAO code, family, state, processing, presentation, gear
    QStringList Origins;     // zone text and origin
    QStringList Allergens;   // "Allergeni:" and the allergens, or empty
    QStringList Productions; // "pescato" (caught) or "allevato" (farmed), from the zone
    QStringList Suppliers;   // "Fornitore: ", the supplier's name and address

    int lineCount() const { return int(Descriptions.size()); }
};

// The zone and supplier registries by name, each walked once for a run
// over many documents (FaoAreaOfZone and SupplierLine find the same rows).
// Valid while the registries stay as they were.
class CompositionRegistries {
public:
    CompositionRegistries(const TextTable* zones, const TextTable* suppliers);
    // The supplier's first registry row (its name trimmed, case ignored); 0
    // when none.
    int supplierRow(const QString& trimmedName) const;
    QString faoArea(const QString& zone) const;

private:
    QHash<QString, int> supplierRows_;
    QHash<QString, QString> zoneAreas_;
};

struct CompositionOptions {
    bool faoZone = false;             // FlagFAO: the FAO area in place of a zone beginning with "A"
    const TextTable* zones = nullptr; // zone text, FAO area
    const TextTable* suppliers = nullptr; // the supplier registry, for addresses
    // The same registries read once for the run; unset: walked here.
    const CompositionRegistries* registries = nullptr;
};

// "allevato" when the zone is one of farming (the aquaculture zone "C ...",
// or a zone naming "acquacoltura", "acquicoltura" or "allevat..."), else
// "pescato".
QString ProductionOfZone(const QString& zone);

// "Fornitore: " and the supplier's name, with its street and town from the
// registry when a supplier of that name (trimmed, case ignored) is there.
QString SupplierLine(const QString& supplierName, const TextTable* suppliers);
// What the registry adds to a supplier's line (SupplierLine of
// `supplierName`): its street and town (", Via Porto 1, 60100 Ancona");
// empty when it adds nothing.
QString SupplierAddressOfLine(const QString& line, const QString& supplierName);

// Groups the rows (species, price, lot, merge codes and supplier equal: one
// line with the weights and packages added, the other fields of the first
// row) and composes the texts of every line. Rows of two suppliers never
// merge, so every line names the supplier its fish came from.
ComposedDocument ComposeDocument(const TextTable& customerRows, const CompositionOptions& options);

// The FAO area of a zone: field 2 of the first zone whose field 1 equals the
// zone (case ignored); the zone itself when none does.
QString FaoAreaOfZone(const QString& zone, const TextTable& zones);

// Writes each document's number into field 20 of every day-book row of its
// customer (DocumentKey) whose price is above zero; a document without a
// number leaves one blank there.
void WriteDocumentNumbers(TextTable& dayBook, const TextTable& documents);
