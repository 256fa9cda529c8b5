#pragma once
// One invoice or credit note made ready for print: the customer's day-book
// rows collected into `DocumentRows`, like lines merged, and the printed
// values computed into a `DocumentPrintData` record with one `DocumentLine`
// per merged row and the totals per VAT rate.
//
// Every amount is rounded to the cent here, once, so the paper adds up: a
// line's amount is its weight times its price rounded to the cent; the
// taxable amount of a VAT rate is the sum of its printed line amounts; its
// VAT is that sum's percentage rounded once; the totals are sums of these.
// The amounts are kept as doubles for the layouts, but each holds a whole
// number of cents (Cents::euros()), so formatting one with two decimals, or
// Cents::Round of one, gives back exactly the cents computed here: the
// layouts, the page files and their names all carry the same number.
//
// These are tax documents, so a document is not made from rows it cannot
// read: a price or weight that is not a number, or a VAT rate other than
// the three configured ones, stops that document with a message that names
// the day-book row.

#include "core/PrintHelpers.h"
#include "core/TextHelpers.h"
#include "core/TextTable.h"
#include "invoices/InvoiceLists.h"
#include "store/IssuedDocuments.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

struct DocumentLine {
    QString SpeciesText;        // Species as stored
    QString Zone;               // CatchZone, trimmed
    double Weight = 0;          // Weight
    double Price = 0;           // Price, negative on credit notes
    double VatRate = 0;         // VatRate
    double Amount = 0;          // Weight x Price, rounded to the cent
    double Packages = 0;        // Packages (0 when not a number)
    QString Origin;             // Origin, trimmed
    QString Lot;                // Lot, trimmed
    QString TransportDocNumber; // TransportDocNumber without the print marks ("(ddt)", "(ds)")
    QString SpeciesCode;        // SpeciesCode, trimmed
    QString CreditReference;    // AccountTransportRef, trimmed: a credit note's invoice
    QString LatinName;          // LatinName as stored
    QString MergeCodes;         // MergeCodes, trimmed
    QString TraceText;          // FAO code, code-list descriptions, boat, origin
};

// Who a document is made out to, as its paper names them.
struct DocumentParty {
    QString Code, Name, Street, Town, VatNumber;
};

// The three VAT rates (percent) of the settings.
struct VatRates {
    double Rate1 = 10, Rate2 = 22, Rate3 = 4;
};

// Everything a document's paper shows besides its party, lines and totals,
// fixed when the document is composed: the layouts draw these and their own
// fixed captions, never a setting, the firm or the day itself, so that every
// value on paper is in the register's fingerprint.
struct DocumentPaperValues {
    QString City;                           // the place before the date ("Città")
    std::array<QString, 8> Letterhead;      // the firm's header lines 1 to 7
    BuiltInLetterheadTexts FixedLetterhead; // the built-in letterhead's texts
    QString AgentCode, ApprovalMark;
    bool CreditNoteApprovalMark = true; // the credit note's letterhead names the mark
    QString Iban1, Iban2;               // the agent's bank
    std::array<QString, 7> FooterA, FooterB, GenericFooter, CompleteFooter; // lines 1 to 6
    VatRates Rates;        // the rates the totals' captions name
    bool Extended = false; // the extended invoices' lines and columns
};
// The paper values as the settings, the firm and the given place stand now.
DocumentPaperValues CurrentPaperValues(const QString& city);

struct DocumentPrintData {
    QString DateText;
    QString NumberText;
    QString TransportRefsText;
    QString CreditNoteNumberText;
    QList<DocumentLine> Lines;
    // Per class: the sum of the class's line amounts, and its VAT.
    double Taxable1 = 0, Taxable2 = 0, Taxable3 = 0;
    double Vat1 = 0, Vat2 = 0, Vat3 = 0;
    // The sums of the three classes; DocumentTotal = TaxableTotal + VatTotal.
    double TaxableTotal = 0, VatTotal = 0, DocumentTotal = 0;
    DocumentParty Party;
    DocumentPaperValues Paper;
};

VatRates ConfiguredVatRates();

// What every document of one run is composed with, read once from the
// settings and the day before documents are composed side by side.
struct DocumentCompositionValues {
    VatRates rates = ConfiguredVatRates();
    bool extended = false; // Settings().ExtendedInvoices
    QString dateText;      // Day().DayDateText
    DocumentPaperValues paper;
};
// The values as they stand now; `city` is the place the print was asked
// with (the window's "Città" box), the settings' own when not given.
DocumentCompositionValues CurrentCompositionValues(const std::optional<QString>& city = {});

// Looks the customer up in Customers (CustomerField::Code trimmed, case ignored) and
// fills the current-customer buffers (Current()). When no customer has the
// code the buffers are emptied (street, town and VAT number "xxxx"), never
// left with the previous customer's values, and the result is false.
bool FindDocumentCustomer(const TextTable& customers, const QString& code);
// The same into *customer (its other buffers left as they are), for a
// command that asks about the customer before the buffers take it.
bool LookUpDocumentCustomer(const TextTable& customers, const QString& code,
                            CurrentRecords* customer);

// The customers of a registry table by code (trimmed, case ignored), each
// code's first row, found in one walk. While it lives, the two look-ups
// above find the customers of that table here instead of walking it for
// each document: a command over every document of the day makes one and
// leaves the table as it is until it ends.
class CustomerCodeIndex {
public:
    explicit CustomerCodeIndex(const TextTable& customers);
    ~CustomerCodeIndex();
    CustomerCodeIndex(const CustomerCodeIndex&) = delete;
    CustomerCodeIndex& operator=(const CustomerCodeIndex&) = delete;

    // The index in force for the table; nullptr when none.
    static const CustomerCodeIndex* of(const TextTable& customers);
    // The first row (from 1) with the code; 0 when none.
    int rowOf(const QString& code) const;

private:
    const TextTable& table_;
    const CustomerCodeIndex* outer_;
    QHash<QString, int> rows_;
};

// Collects the rows of one document: every day-book row whose trimmed code
// equals `code` (case ignored) and whose price is above zero (an invoice) or
// below zero (a credit note), in day-book order, into `rows` (DayField::Count fields), and
// their row numbers into `dayRows`. Rows with an empty price belong to no
// document. Every such row is checked: when one has a price, weight or VAT
// rate that cannot be used, nothing is collected, the result is false and
// *problem says which row and why (a line amount too large to be counted in
// cents is refused too). The day book is not changed.
// A batch over every document gives the rows of each code at once
// (DocumentRowIndex, valid while the day book's rows keep their order).
using DocumentRowIndex = QHash<QString, QList<int>>;
DocumentRowIndex IndexDocumentRows(const TextTable& dayBook);
bool CollectDocumentRows(const TextTable& dayBook, const QString& code, DocumentKind kind,
                         const VatRates& rates, TextTable* rows, QList<int>* dayRows,
                         QString* problem, const DocumentRowIndex* index = nullptr);

// Merges the rows with equal species, price, zone and lot (with `extended`:
// species, price, lot and merge codes), adding weights and packages. Rows
// merge only when every other field a document prints of its lines is the
// same too, the VAT rate first of all: a merged line shows the first row's
// texts and rate, so rows that differ in any of them stay lines of their own.
bool GroupDocumentRows(TextTable& rows, bool extended);

// What a document's customer lacks of what an invoice must name: "ragione
// sociale", "indirizzo" (street or town), "partita IVA", in that order, from
// customer buffers a lookup filled (the current ones unless given); empty
// when nothing is missing.
QStringList MissingCustomerDetails(const CurrentRecords& customer = Current());
// Asks before a document is printed for a customer with missing details,
// naming the customer and what is missing. True when nothing is missing or
// the user answers yes.
bool ConfirmCustomerDetails(const QString& code, const CurrentRecords& customer = Current());

// The printed values of the grouped rows (party and paper values are the
// caller's to set).
DocumentPrintData BuildDocumentTotals(const TextTable& rows, const QString& dateText,
                                      const QString& numberText, const QString& referenceText,
                                      const VatRates& rates);

// The trace text of one row (see DocumentLine).
QString DocumentTraceText(const QStringList& row);
QString DocumentTraceText(const TextRow& row);

// The party of customer buffers as FindDocumentCustomer fills them.
DocumentParty DocumentPartyOf(const CurrentRecords& customer);

// The register's fingerprint (DocumentFingerprint) of an invoice or credit
// note as composed for paper: its kind, party (data.Party), date, number,
// references, the totals and VAT of each class, every printed line with its
// amounts and texts, the paper values (place, letterhead, bank, footers,
// rates: data.Paper), and the values typed for this one print (`perPrint`, such as
// the operator window's transport block and costs; `perLine`, one more text
// for each line). It is made from the composition, never from a layout, so
// the same document printed in a graphic layout or written to page files
// has one fingerprint, and any change the paper shows gives another.
QByteArray ComposedDocumentFingerprint(DocumentKind kind, const DocumentPrintData& data,
                                       const QStringList& perPrint = {},
                                       const QStringList& perLine = {});
// The same composition part by part (DocumentComposition), as the register
// keeps it to say what changed; `window` names the window whose paper it is
// ("FAT" the invoice window, "OPE" the operator window), and each per-print
// value comes with the part it belongs to. Its fingerprint is
// ComposedDocumentFingerprint's.
DocumentComposition
ComposedDocumentParts(DocumentKind kind, const DocumentPrintData& data, const QString& window,
                      const QList<std::pair<DocumentPart, QString>>& perPrint = {},
                      const QStringList& perLine = {});
// How a fingerprint's per-print values are written: an amount as its whole
// cents, as the paper shows it; a quantity to the last digit it carries.
QString FingerprintAmount(double euros);
QString FingerprintQuantity(double value);
