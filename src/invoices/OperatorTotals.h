#pragma once
// The printed values of one document of the operator invoice window: the
// invoice window's lines and totals per VAT rate, plus every line's packages
// as stored, the document's total packages and weight, a trace text that
// begins with the species code, and the transport costs with their VAT.

#include "invoices/DocumentAssembly.h"

#include <QStringList>

struct OperatorPrintData {
    DocumentPrintData Document;
    QStringList PackagesText; // per line, field 10 as stored
    double TotalPackages = 0;
    double TotalWeight = 0;
    double GoodsTotal = 0; // the total without transport costs
};

// The document of the grouped rows.
OperatorPrintData BuildOperatorDocumentTotals(const TextTable& rows, const QString& dateText,
                                              const QString& numberText,
                                              const QString& referenceText, const VatRates& rates);

// The net weight the page prints: the sum of its lines' weights as they are
// printed, to the gram, so that the lines add up to it on paper.
double PrintedNetWeight(const DocumentPrintData& data);

// The transport costs and their VAT as the page adds them to the document.
// Each holds whole cents, as the document's amounts do.
struct TransportCosts {
    double Costs = 0;         // the cost rounded to the cent, negative on a credit note
    double CostsVat = 0;      // what the costs add to their rate's VAT, in whole cents
    double DocumentTotal = 0; // the document's total + costs + their VAT
};

// Reads the cost and its VAT rate as typed ("12,50", "12.50", "22%"), through
// the one reader of typed numbers (ReadTypedNumber). The rate must
// be one of the three configured rates. False, with *problem, when the cost
// is not a number or the rate is not one of them; an empty cost is 0.
bool ReadTransportCosts(const QString& costText, const QString& vatText, const VatRates& rates,
                        double* costs, double* vatRate, QString* problem);
// The costs added to a document's totals (negated for a credit note). The
// VAT of the costs' rate is computed once on the rate's whole taxable amount,
// goods and costs; `rates` are the three configured rates the document's
// classes follow.
TransportCosts DocumentTransportCosts(const DocumentPrintData& data, double costs, double vatRate,
                                      bool creditNote, const VatRates& rates);
