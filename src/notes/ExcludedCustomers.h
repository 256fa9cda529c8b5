#pragma once
// The customers whose registry record is flagged excluded, as the document
// windows leave them out: a window keeps their codes, a list ListaEsclusi
// that shows them and a menu entry MenuEsclusi that shows how many there
// are; its printouts drop the rows of the listed codes (FilterExcludedRows)
// and the market export also asks the registry row by row
// (IsExcludedCustomer).

#include "core/TextTable.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QAction;
class QListWidget;

// The codes (field 1 as stored) of the customers whose excluded flag
// (field 7), trimmed, is longer than three characters, in registry order.
QStringList ListedExcludedCodes(const TextTable& customers);

// ListedExcludedCodes of the registry, which the window keeps: its list (if
// any) is refilled to show them, the menu entry's caption becomes "Esclusi="
// and the count, and, when there is at least one, "numero n clienti esclusi"
// is said, naming them. With `sales` (the day's rows) it is said only of the
// excluded customers who have rows there, and not at all when none has:
// an excluded customer who bought nothing that day changes nothing of the
// window's documents. `consequence`, when given, ends the message with
// what becomes of their documents.
QStringList ShowExcludedCustomers(QListWidget* list, QAction* menu,
                                  const TextTable* sales = nullptr,
                                  const QString& consequence = {});

// The source rows whose customer code (field 4, as stored) is none of the
// listed codes (each trimmed; case ignored), in source order. `found` gets
// one code per row left out, in the order of the list and then of the rows.
TextTable RowsWithoutListedCustomers(const TextTable& source, const QStringList& listed,
                                     QStringList* found = nullptr);

// What the agent is told of the rows left out (`found`, one code a row): one
// message per customer, in the order first found: "trovato ", the code, " - "
// and the registry's name when it has one, then on a line of its own that
// the customer's line or its n lines are left out.
QStringList LeftOutCustomersMessages(const QStringList& found, const TextTable& customers);

// The target becomes RowsWithoutListedCustomers of the source, and the agent
// is told LeftOutCustomersMessages of the rows left out. Without listed codes
// the target is a copy of the source.
void FilterExcludedRows(const QStringList& listed, const TextTable& source, TextTable& target);

// Whether a customer code is flagged "ESCLUSO" in a registry: the first
// customer whose trimmed code equals the trimmed code (case ignored) decides.
// Built once for a run over many rows.
class ExcludedCustomerLookup {
public:
    explicit ExcludedCustomerLookup(const TextTable& customers);
    bool isExcluded(const QString& code) const;

private:
    QHash<QString, bool> excluded_; // lower-case trimmed code -> flag
};

// True when the customer of that code is flagged "ESCLUSO" in the registry in
// memory (false for an empty registry or an unknown code).
bool IsExcludedCustomer(const QString& code);

// The lines of the excluded-customers message: "Lista Clienti Esclusi", an
// empty line, then a running number, a blank and the company name of every
// customer whose flag equals "ESCLUSO" (case ignored, not trimmed). Empty
// when there is none.
QString ExcludedCustomersMessage(const TextTable& customers);

// What a click on a window's "Esclusi=" entry says: the
// ExcludedCustomersMessage of the registry in memory, or "nessun cliente
// escluso..." when the window lists none or none of them reads "ESCLUSO".
void TellExcludedCustomers(const QStringList& listed);
