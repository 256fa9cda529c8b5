#pragma once
// The operator window's one document page: A4 portrait with the letterhead,
// heading, addressee, shipping and bank lines, a product table of five lines
// a page, the transport block (reason, appearance, means, packages, weight,
// carrier, signatures, notes) and the totals grid with the transport costs.

#include "invoices/OperatorTotals.h"

#include <array>
#include <QString>

class QWidget;

// The transport boxes of the window, as typed (the costs already read).
struct TransportBlock {
    QString Reason, Appearance, Means;
    std::array<QString, 3> Carrier;
    double Costs = 0;   // as typed, positive
    double VatRate = 0; // percent
};

constexpr int kTransportRowsPerPage = 5;
int TransportPageCount(int lines);

// The zone as the table shows it: an "A" zone up to its "-", trimmed;
// otherwise its first character; a one-digit number gets a leading zero.
QString TransportZoneCode(const QString& zone);

// Draws one copy as one print job on the current printer: the composition
// (party, paper values, lines, totals) with the transport block and the
// costs composed for it (DocumentTransportCosts), never worked out again
// here. `creditNote` prints "Nota di Credito" without carrier lines. The
// caption of `window` (when given) shows the page in progress. Returns the
// costs printed; false in *ok when the printer refused the job.
TransportCosts PrintDocumentWithTransport(const OperatorPrintData& data,
                                          const TransportBlock& transport,
                                          const TransportCosts& costs, bool creditNote,
                                          QWidget* window = nullptr, bool* ok = nullptr);
