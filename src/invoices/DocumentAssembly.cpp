/*
 * Takes one customer's day-book rows through to a printable invoice or credit note and to the
 * composition its fingerprint is made from. The steps depend on each other in order:
 * CollectDocumentRows checks the rows and copies them out, GroupDocumentRows merges the copies,
 * BuildDocumentTotals computes amounts from the merged rows, and ComposedDocumentParts comes last
 * because it reads the party and paper values the caller has set by then. Collecting and totalling
 * must be given the same VAT rates. Two indexes spare a batch the repeated table walks: the
 * day-book one is passed as an argument, while the customer one registers itself in a program-wide
 * chain that the look-up searches.
 */
#include "invoices/DocumentAssembly.h"

#include "core/Globals.h"
#include "core/Money.h"
#include "core/Numbers.h"
#include "core/RegistryIndexes.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"
#include "store/RecordLookup.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"

namespace {

// For messages only: a row without a stored number is named by its position in the table, so a
// refusal can still be traced to a row.
QString rowName(const TextTable& dayBook, int r) {
    const QString n = dayBook(DayField::RowNumber, r).trimmed();
    return n.isEmpty() ? QString::number(r) : n;
}

// The comparison is exact, with no tolerance, as it is in BuildDocumentTotals. A rate accepted
// here therefore finds its class there, as long as both get the same rates.
bool isRate(double rate, const VatRates& rates) {
    return rate == rates.Rate1 || rate == rates.Rate2 || rate == rates.Rate3;
}

// IndexDocumentRows files rows under this key and collectRows looks them up by it. Both must keep
// using the same form, or a batch would miss rows that the plain walk finds.
QString indexKey(QStringView code) {
    return code.trimmed().toString().toUpper();
}

// The rows of `code` of the wanted document, every one checked: a credit
// note's rows (IsCreditNotePrice), or an invoice's, which are the other rows
// with a price above zero. Rows with an empty price belong to no document.
bool collectRows(const TextTable& dayBook, const QString& code, bool positive,
                 const VatRates& rates, QList<int>* found, QString* problem,
                 const DocumentRowIndex* index) {
    QList<int> all;
    if (index) {
        // A code without rows gives an empty list here, so the result is a success with nothing
        // collected, just as after the walk below.
        all = index->value(indexKey(code));
    } else {
        for (int r = 1; r <= dayBook.rowCount(); ++r)
            if (QStringView(dayBook(DayField::CustomerCode, r))
                    .trimmed()
                    .compare(code, Qt::CaseInsensitive) == 0)
                all.append(r);
    }
    // Each row is tried first on a quick path that only reads. When that path does not settle it,
    // the row is read again below, field by field, to find which one to name in the message.
    for (int r : all) {
        // Each field read where it lies in the row; texts are made only for
        // a message.
        const FieldView priceField = dayBook.view(DayField::Price, r);
        double price = 0;
        const bool priceRead =
            priceField.withText([&](QStringView text) { return ReadSaleNumber(text, &price); });
        // A credit note takes its own rows, "-0,00" too; an invoice the sales
        // priced above 0.
        const bool credit = IsCreditNotePrice(priceField);
        // A price of plain 0 goes to neither document: the invoice refuses it as not above zero,
        // the credit note because it is not a credit-note price. The row is skipped before its
        // weight and rate are read, so a bad weight there cannot stop this document.
        if (priceRead && (positive ? credit || price <= 0 : !credit)) continue;
        double weight = 0;
        double rate = 0;
        // The chain stops at the first check that fails and reports nothing itself. The code below
        // repeats the checks in the order price, weight, rate, amount, so a row with several
        // faults is reported for the first of them.
        if (priceRead && dayBook.view(DayField::Weight, r).withText([&](QStringView text) {
                return ReadSaleNumber(text, &weight);
            }) &&
            dayBook.view(DayField::VatRate, r).withText([&](QStringView text) {
                return ReadSaleNumber(text, &rate);
            }) &&
            isRate(rate, rates) && Cents::TryRound(weight * price)) {
            found->append(r);
            continue;
        }
        const QString priceText = dayBook(DayField::Price, r).trimmed();
        if (priceText.isEmpty()) continue;
        // The customer by name and code, as the agent knows him.
        const QString customerName = dayBook(DayField::CustomerName, r).trimmed();
        const QString customer =
            customerName.isEmpty() ? code
                                   : customerName + QStringLiteral(" (") + code + QLatin1Char(')');
        if (!ReadSaleNumber(priceText, &price)) {
            // A row of the other sign is not this document's business.
            if (IsCreditNotePrice(priceText) == positive) continue;
            *problem = QStringLiteral("Prezzo \"%1\" non numerico alla riga %2 del cliente %3: "
                                      "documento non stampato.")
                           .arg(priceText, rowName(dayBook, r), customer);
            // Rows accepted before this one stay in `found`. CollectDocumentRows keeps that list
            // to itself and drops it on failure, so the caller never sees half a document.
            return false;
        }
        if (positive ? credit || price <= 0 : !credit) continue;
        if (!ReadSaleNumber(dayBook(DayField::Weight, r), &weight)) {
            *problem =
                QStringLiteral("Peso \"%1\" non numerico alla riga %2 del cliente %3: "
                               "documento non stampato.")
                    .arg(dayBook(DayField::Weight, r).trimmed(), rowName(dayBook, r), customer);
            return false;
        }
        if (!ReadSaleNumber(dayBook(DayField::VatRate, r), &rate) || !isRate(rate, rates)) {
            *problem =
                QStringLiteral("Aliquota IVA \"%1\" non prevista alla riga %2 del cliente "
                               "%3 (aliquote: %4, %5, %6): documento non stampato.")
                    .arg(dayBook(DayField::VatRate, r).trimmed(), rowName(dayBook, r), customer)
                    .arg(rates.Rate1)
                    .arg(rates.Rate2)
                    .arg(rates.Rate3);
            return false;
        }
        if (!Cents::TryRound(weight * price)) {
            *problem = QStringLiteral("Importo fuori misura alla riga %1 del cliente %2 (peso %3, "
                                      "prezzo %4): documento non stampato.")
                           .arg(rowName(dayBook, r), customer,
                                dayBook(DayField::Weight, r).trimmed(), priceText);
            return false;
        }
        // A row that passes every check on the second reading is taken after all, still in its
        // day-book place.
        found->append(r);
    }
    return true;
}

// The document gets a table of its own, replacing whatever `rows` held. GroupDocumentRows can then
// merge and sum in it while the day book stays as it was.
void copyRows(const TextTable& dayBook, const QList<int>& found, TextTable* rows) {
    *rows = TextTable(DayField::Count, 0);
    rows->rows().reserve(size_t(found.size()));
    for (int r : found)
        rows->appendRow(dayBook.row(r));
}

} // namespace

VatRates ConfiguredVatRates() {
    return {Settings().VatRate1, Settings().VatRate2, Settings().VatRate3};
}

// Gathers the values in one record, so a document composed from it does not follow a setting
// changed later. The numeric switches become flags by `!= 0`, so a value of 2 counts as on just as
// 1 does.
DocumentPaperValues CurrentPaperValues(const QString& city) {
    const SettingsRecord& s = Settings();
    DocumentPaperValues p;
    p.City = city;
    p.Letterhead = Firm().FirmHeader;
    p.FixedLetterhead = FirmLetterheadTexts();
    p.AgentCode = Firm().AgentCode;
    p.ApprovalMark = s.ApprovalMark;
    p.CreditNoteApprovalMark = s.PrintApprovalMark != 0;
    p.Iban1 = s.AgentIban1;
    p.Iban2 = s.AgentIban2;
    p.FooterA = s.CustomFooterA;
    p.FooterB = s.CustomFooterB;
    p.GenericFooter = s.GenericFooter;
    p.CompleteFooter = s.CompleteFooter;
    p.Rates = ConfiguredVatRates();
    p.Extended = s.ExtendedInvoices != 0;
    return p;
}

// The rates are filled by the record's own initialiser, which calls ConfiguredVatRates when `v` is
// made. A city that is given but blank stays blank on paper; the settings' city is used only when
// none is given at all.
DocumentCompositionValues CurrentCompositionValues(const std::optional<QString>& city) {
    DocumentCompositionValues v;
    v.extended = Settings().ExtendedInvoices != 0;
    v.dateText = Day().DayDateText;
    v.paper = CurrentPaperValues(city.value_or(Settings().ConsignmentCity).trimmed());
    return v;
}

bool FindDocumentCustomer(const TextTable& customers, const QString& code) {
    return LookUpDocumentCustomer(customers, code, &Current());
}

bool LookUpDocumentCustomer(const TextTable& customers, const QString& code,
                            CurrentRecords* customer) {
    CurrentRecords& c = *customer;
    const QString wanted = code.trimmed();
    // An index is used only when one is alive for this very table. Both ways return the first row
    // with the code, so having an index changes the speed and not the customer found.
    const CustomerCodeIndex* index = CustomerCodeIndex::of(customers);
    const int row = index ? index->rowOf(wanted) : FindTableRow(customers, [&](int r) {
        return customers(CustomerField::Code, r).trimmed().compare(wanted, Qt::CaseInsensitive) ==
               0;
    });
    // Runs for a missing customer too, with no valid row, which is what clears the previous
    // customer's values. Only the nine buffers listed here are touched.
    FillFromRecord(customers, row,
                   {{CustomerField::Code, &c.CustCode},
                    {CustomerField::Name, &c.CustName},
                    {CustomerField::Nickname, &c.CustNickname},
                    {CustomerField::Street, &c.CustStreet},
                    {CustomerField::PostcodeTown, &c.CustTown},
                    {CustomerField::VatNumber, &c.CustVatNumber},
                    {CustomerField::Iban, &c.CustIban},
                    {CustomerField::DeliveryStreet, &c.CustDestStreet},
                    {CustomerField::DeliveryPostcodeTown, &c.CustDestTown}});
    if (row > 0) return true;
    // Must follow the fill, which would otherwise overwrite the marks. MissingCustomerDetails
    // counts "xxxx" as blank, so the two have to change together.
    c.CustStreet = c.CustTown = c.CustVatNumber = QStringLiteral("xxxx");
    return false;
}

namespace {

// Returns the pointer by reference so that the index's constructor and destructor can set it.
// There is one for the whole program, written without a lock, so an index should be made and ended
// while no other thread is looking customers up.
const CustomerCodeIndex*& innermostCustomerIndex() {
    static const CustomerCodeIndex* index = nullptr;
    return index;
}

// A code as QString::compare with Qt::CaseInsensitive sees it, trimmed.
QString customerCodeKey(const QString& code) {
    return CaseIgnoredKey(QStringView(code).trimmed());
}

} // namespace

CustomerCodeIndex::CustomerCodeIndex(const TextTable& customers)
    : table_(customers), outer_(innermostCustomerIndex()) {
    for (int r = 1; r <= customers.rowCount(); ++r) {
        const QString key = customerCodeKey(customers(CustomerField::Code, r));
        // The first row wins for a repeated code, as in the plain walk: with the same code on rows
        // 3 and 9, row 3 is kept.
        if (!rows_.contains(key)) rows_.insert(key, r);
    }
    // Put in force only once the map is complete. The index that was innermost before is already
    // held in `outer_`.
    innermostCustomerIndex() = this;
}

// Puts back the index that was in force before this one. Indexes must therefore end in the reverse
// order of their making, as nested local objects do; otherwise the chain would lead to one that no
// longer exists.
CustomerCodeIndex::~CustomerCodeIndex() {
    innermostCustomerIndex() = outer_;
}

// Tables are told apart by address, not by content, so a copy of the registry does not find the
// original's index. The walk goes outwards, so indexes over different tables can be in force
// together.
const CustomerCodeIndex* CustomerCodeIndex::of(const TextTable& customers) {
    for (const CustomerCodeIndex* i = innermostCustomerIndex(); i; i = i->outer_)
        if (&i->table_ == &customers) return i;
    return nullptr;
}

// Rows count from 1, so 0 cannot be mistaken for a customer.
int CustomerCodeIndex::rowOf(const QString& code) const {
    return rows_.value(customerCodeKey(code), 0);
}

// One pass in ascending order, so each list is in day-book order: a code on rows 2, 5 and 9 gets
// 2, 5, 9. The document's lines rely on that order. The numbers are positions, so inserting or
// removing a day-book row makes the index stale.
DocumentRowIndex IndexDocumentRows(const TextTable& dayBook) {
    DocumentRowIndex index;
    for (int r = 1; r <= dayBook.rowCount(); ++r)
        index[indexKey(dayBook(DayField::CustomerCode, r))].append(r);
    return index;
}

// Works on local lists first, so on failure `rows` and `dayRows` keep what they held. `problem`
// and `dayRows` may be null; `rows` may not. A kind other than Invoice collects the credit-note
// rows.
bool CollectDocumentRows(const TextTable& dayBook, const QString& code, DocumentKind kind,
                         const VatRates& rates, TextTable* rows, QList<int>* dayRows,
                         QString* problem, const DocumentRowIndex* index) {
    QList<int> found;
    QString why;
    if (!collectRows(dayBook, code.trimmed(), kind == DocumentKind::Invoice, rates, &found, &why,
                     index)) {
        if (problem) *problem = why;
        return false;
    }
    copyRows(dayBook, found, rows);
    // Row k of `rows` comes from entry k - 1 of this list only until GroupDocumentRows merges
    // lines; after that the positions no longer match.
    if (dayRows) *dayRows = found;
    return true;
}

// Must run before BuildDocumentTotals, because amounts are rounded per printed line. Two rows of
// 0.3 at 0.51 give 0.15 each, 0.30 together, while the merged line of 0.6 gives 0.31.
bool GroupDocumentRows(TextTable& rows, bool extended) {
    // The layout's own keys first (they decide the order of the lines), then
    // every other field a line prints: its rate, its texts and trace.
    QList<int> keys =
        extended
            ? QList<int>{DayField::Species, DayField::Price, DayField::Lot, DayField::MergeCodes}
            : QList<int>{DayField::Species, DayField::Price, DayField::CatchZone, DayField::Lot};
    // CatchZone and MergeCodes are listed because each is a leading key in only one of the two
    // layouts; the `contains` test keeps a field from being added twice. A field newly printed on
    // lines belongs in this list, or rows differing in it would merge and show only the first
    // row's text.
    for (int field :
         {DayField::VatRate, DayField::CatchZone, DayField::MergeCodes, DayField::Origin,
          DayField::LatinName, DayField::SpeciesCode, DayField::TransportDocNumber,
          DayField::AccountTransportRef, DayField::FaoCode, DayField::FishingGear, DayField::Size,
          DayField::PhysicalState, DayField::Processing, DayField::Presentation,
          DayField::FirstLanding})
        if (!keys.contains(field)) keys.append(field);
    return GroupTableRows(rows, keys, {DayField::Weight, DayField::Packages}, nullptr,
                          ReadSaleNumber);
}

// A customer who was not found has an emptied name and "xxxx" in the other fields, so all three
// details are reported. The address counts as missing when either the street or the town is blank.
QStringList MissingCustomerDetails(const CurrentRecords& c) {
    // FindDocumentCustomer writes "xxxx" where a customer was not found.
    auto blank = [](const QString& text) {
        const QString t = text.trimmed();
        return t.isEmpty() || t == QLatin1String("xxxx");
    };
    QStringList missing;
    if (blank(c.CustName)) missing << QStringLiteral("ragione sociale");
    if (blank(c.CustStreet) || blank(c.CustTown)) missing << QStringLiteral("indirizzo");
    if (blank(c.CustVatNumber)) missing << QStringLiteral("partita IVA");
    return missing;
}

// Expects `customer` to be already looked up for this same `code`. The code is passed apart
// because the buffers are empty after a failed look-up, and the question still has to name
// someone.
bool ConfirmCustomerDetails(const QString& code, const CurrentRecords& customer) {
    const QStringList missing = MissingCustomerDetails(customer);
    if (missing.isEmpty()) return true;
    const QString name = customer.CustName.trimmed();
    const QString who = name.isEmpty()
                            ? code.trimmed()
                            : name + QStringLiteral(" (") + code.trimmed() + QLatin1Char(')');
    const QString text =
        QStringLiteral("Al cliente %1 mancano: %2.").arg(who, missing.join(QStringLiteral(", "))) +
        Vals().NewLine + QStringLiteral("Stampare comunque il documento?");
    return plat::MsgBox(text, plat::vbYesNo + plat::vbQuestion) == plat::vbYes;
}

namespace {

// The trace text from the row's fields as `f` (a day-book field) gives them.
template <class Field> QString traceText(const Field& f) {
    // The field numbers given to `f` count from 1, as in the day book; the callers below turn them
    // into list positions.
    const QString sep = QStringLiteral(", ");
    QString t = f(DayField::FaoCode) + sep;
    // The first four characters of these fields are dropped, leaving the description: "XYZ Reti"
    // prints as "Reti". A shorter field leaves an empty text, but its comma is still written.
    for (int field : {DayField::FishingGear, DayField::Size, DayField::PhysicalState,
                      DayField::Processing, DayField::Presentation})
        t += f(field).mid(4) + sep;
    // The first character is dropped here too, and a text of three characters or fewer is left out
    // together with its comma.
    const QString boat = f(DayField::FirstLanding).trimmed();
    if (boat.size() > 3) t += boat.mid(1).trimmed() + sep;
    t += QStringLiteral("Prov. ") + f(DayField::Origin);
    return t.trimmed();
}

} // namespace

QString DocumentTraceText(const QStringList& row) {
    return traceText([&](int field) { return row.value(field - 1); });
}

QString DocumentTraceText(const TextRow& row) {
    // Only the fields it shows are read, not the whole row.
    return traceText([&](int field) { return row.value(field - 1); });
}

// Expects rows that CollectDocumentRows accepted with these same `rates`. A line whose rate
// matches none of the three would still be listed, but its amount would enter no total.
DocumentPrintData BuildDocumentTotals(const TextTable& rows, const QString& dateText,
                                      const QString& numberText, const QString& referenceText,
                                      const VatRates& rates) {
    DocumentPrintData d;
    d.DateText = dateText;
    d.NumberText = numberText;
    d.TransportRefsText = WithoutPrintMarks(referenceText);
    d.Lines.reserve(rows.rowCount());
    Cents taxable[3];
    for (int r = 1; r <= rows.rowCount(); ++r) {
        DocumentLine l;
        l.SpeciesText = rows(DayField::Species, r);
        l.Zone = rows(DayField::CatchZone, r).trimmed();
        // Weight, price and rate were checked as numbers when the rows were collected. Packages
        // was not, so there a text that is no number counts as 0 instead of stopping the document.
        l.Weight = SaleNumberOr0(rows(DayField::Weight, r));
        l.Price = SaleNumberOr0(rows(DayField::Price, r));
        l.VatRate = SaleNumberOr0(rows(DayField::VatRate, r));
        // The classes are summed from this Cents value and not from the double kept for the
        // layouts, so the totals match the printed lines to the cent.
        const Cents amount = LineAmount(l.Weight, l.Price);
        l.Amount = amount.euros();
        l.Packages = SaleNumberOr0(rows(DayField::Packages, r));
        l.Origin = rows(DayField::Origin, r).trimmed();
        l.Lot = rows(DayField::Lot, r).trimmed();
        // The marks say what was printed of the row, not what this document is.
        l.TransportDocNumber = WithoutPrintMarks(rows(DayField::TransportDocNumber, r));
        l.SpeciesCode = rows(DayField::SpeciesCode, r).trimmed();
        l.CreditReference = rows(DayField::AccountTransportRef, r).trimmed();
        l.LatinName = rows(DayField::LatinName, r);
        l.MergeCodes = rows(DayField::MergeCodes, r).trimmed();
        l.TraceText = DocumentTraceText(rows.row(r));
        // A rate configured twice counts in its first class only, never twice.
        if (l.VatRate == rates.Rate1)
            taxable[0] += amount;
        else if (l.VatRate == rates.Rate2)
            taxable[1] += amount;
        else if (l.VatRate == rates.Rate3)
            taxable[2] += amount;
        d.Lines.append(l);
    }
    // VAT is taken on the sum of the class, not line by line. Two lines of 0.14 at 10% make 0.28
    // and a VAT of 0.03; rounding each line's 0.014 would give only 0.02.
    const Cents vat[3] = {taxable[0].percent(rates.Rate1), taxable[1].percent(rates.Rate2),
                          taxable[2].percent(rates.Rate3)};
    const Cents taxableTotal = taxable[0] + taxable[1] + taxable[2];
    const Cents vatTotal = vat[0] + vat[1] + vat[2];
    d.Taxable1 = taxable[0].euros();
    d.Taxable2 = taxable[1].euros();
    d.Taxable3 = taxable[2].euros();
    d.Vat1 = vat[0].euros();
    d.Vat2 = vat[1].euros();
    d.Vat3 = vat[2].euros();
    d.TaxableTotal = taxableTotal.euros();
    d.VatTotal = vatTotal.euros();
    // Added as cents before the change to a double: 0.28 taxable and 0.03 VAT give exactly 0.31.
    d.DocumentTotal = (taxableTotal + vatTotal).euros();
    return d;
}

// Filled by position, and the five members are all texts, so reordering DocumentParty would swap
// values here without a compile error.
DocumentParty DocumentPartyOf(const CurrentRecords& c) {
    return {c.CustCode, c.CustName, c.CustStreet, c.CustTown, c.CustVatNumber};
}

// Passing through Cents means that a double a hair away from 12.34 still writes the same text as
// 12.34.
QString FingerprintAmount(double euros) {
    return Cents::Round(euros).digits();
}

// Quantities are not cut to cents, so weights of 1.234 and 1.235 stay different in the
// fingerprint.
QString FingerprintQuantity(double value) {
    return plat::GeneralNumberText15(value);
}

namespace {

// A text of its own, trimmed: the texts every document shares (the firm's,
// the settings', the day's) are read, never shared by the composition, so
// that documents composed side by side on several threads do not take turns
// at the same texts' counts.
QString ownTrimmed(QStringView text) {
    return text.trimmed().toString();
}

// The fields with TAB between them, each as given (a view: see ownTrimmed).
QString joinedFields(std::initializer_list<QStringView> fields) {
    // Starting from the number of fields leaves room for the tabs, which are one fewer, so the
    // text is built without growing again.
    qsizetype size = qsizetype(fields.size());
    for (QStringView f : fields)
        size += f.size();
    QString joined;
    joined.reserve(size);
    bool first = true;
    for (QStringView f : fields) {
        // An empty field still gets its tab, so a value that moves from one field to the next
        // gives a different text.
        if (!first) joined += QLatin1Char('\t');
        first = false;
        joined += f;
    }
    return joined;
}

} // namespace

// Treat the order and form of the parts as fixed. Documents in the register are compared by this
// composition, so moving, adding or dropping a field would make an unchanged document look
// changed.
DocumentComposition ComposedDocumentParts(DocumentKind kind, const DocumentPrintData& data,
                                          const QString& window,
                                          const QList<std::pair<DocumentPart, QString>>& perPrint,
                                          const QStringList& perLine) {
    using P = DocumentPart;
    const DocumentParty& party = data.Party;
    const QChar tab = QLatin1Char('\t');
    // Gives a view into the text, not a copy, so it may be used only while `data` is alive; where
    // a text is kept, `toString` makes one of its own.
    const auto trim = [](const QString& text) { return QStringView(text).trimmed(); };
    DocumentComposition c(window);
    c.add(P::Date, DocumentCodeOf(kind));
    // One heading text; the registry's address and VAT number are parts of
    // their own, so that a registry changed between two prints says which.
    c.addJoined({{P::Party, trim(party.Code).toString()},
                 {P::Party, trim(party.Name).toString()},
                 {P::PartyAddress, trim(party.Street).toString()},
                 {P::PartyAddress, trim(party.Town).toString()},
                 {P::PartyVat, trim(party.VatNumber).toString()}},
                tab);
    c.add(P::Date, ownTrimmed(data.DateText));
    c.add(P::Date, ownTrimmed(data.NumberText));
    c.add(P::References, ownTrimmed(data.CreditNoteNumberText));
    c.add(P::References, ownTrimmed(data.TransportRefsText));
    // The amounts are temporary texts that joinedFields sees through views. They last until the
    // end of this statement, so the joining has to happen inside it.
    c.add(P::Totals,
          joinedFields({FingerprintAmount(data.Taxable1), FingerprintAmount(data.Vat1),
                        FingerprintAmount(data.Taxable2), FingerprintAmount(data.Vat2),
                        FingerprintAmount(data.Taxable3), FingerprintAmount(data.Vat3),
                        FingerprintAmount(data.TaxableTotal), FingerprintAmount(data.VatTotal),
                        FingerprintAmount(data.DocumentTotal)}));
    const DocumentPaperValues& p = data.Paper;
    // Unlike ownTrimmed, this keeps the spaces at the ends, so the built-in letterhead's texts go
    // in exactly as given.
    const auto own = [](const QString& text) { return QStringView(text).toString(); };
    QList<std::pair<DocumentPart, QString>> paper = {
        {P::Place, ownTrimmed(p.City)},
        {P::Firm, ownTrimmed(p.AgentCode)},
        {P::Firm, ownTrimmed(p.ApprovalMark)},
        {P::Firm, p.CreditNoteApprovalMark ? QStringLiteral("1") : QStringLiteral("0")},
        {P::Firm, ownTrimmed(p.Iban1)},
        {P::Firm, ownTrimmed(p.Iban2)},
        {P::Settings, FingerprintQuantity(p.Rates.Rate1)},
        {P::Settings, FingerprintQuantity(p.Rates.Rate2)},
        {P::Settings, FingerprintQuantity(p.Rates.Rate3)},
        {P::Settings, p.Extended ? QStringLiteral("1") : QStringLiteral("0")},
        {P::Firm, own(p.FixedLetterhead.name)},
        {P::Firm, own(p.FixedLetterhead.trade)},
        {P::Firm, own(p.FixedLetterhead.market)},
        {P::Firm, own(p.FixedLetterhead.phone)},
        {P::Firm, own(p.FixedLetterhead.taxNumber)}};
    // Entry 0 of the letterhead and footer arrays is not used; their lines start at 1. Blank lines
    // are added as well, so text moved from one line to another shows as a change.
    for (size_t i = 1; i < p.Letterhead.size(); ++i)
        paper.append({P::Firm, ownTrimmed(p.Letterhead[i])});
    for (const auto* footer : {&p.FooterA, &p.FooterB, &p.GenericFooter, &p.CompleteFooter})
        for (size_t i = 1; i < footer->size(); ++i)
            paper.append({P::Notes, ownTrimmed((*footer)[i])});
    c.addJoined(paper, tab);
    // These texts go in as given, untrimmed, so a caller has to write them the same way at each
    // print for the fingerprints to agree.
    for (const auto& [part, text] : perPrint)
        c.add(part, text);
    for (int i = 0; i < data.Lines.size(); ++i) {
        const DocumentLine& l = data.Lines[i];
        // Zone, origin, lot, species code, credit reference and merge codes go in as they are
        // because BuildDocumentTotals has trimmed them. The species and Latin names are kept there
        // as stored, so they are trimmed here.
        const QString row =
            joinedFields({trim(l.SpeciesText), l.Zone, FingerprintQuantity(l.Weight),
                          FingerprintQuantity(l.Price), FingerprintQuantity(l.VatRate),
                          FingerprintAmount(l.Amount), FingerprintQuantity(l.Packages), l.Origin,
                          l.Lot, trim(l.TransportDocNumber), l.SpeciesCode, l.CreditReference,
                          trim(l.LatinName), l.MergeCodes, trim(l.TraceText)});
        // With three lines and two texts, the third line is added with no text at all, which is
        // not the same as a blank one. Texts beyond the last line are ignored.
        c.addRow(row, i < perLine.size() ? std::optional<QString>(ownTrimmed(perLine[i]))
                                         : std::nullopt);
    }
    return c;
}

// Files each per-print text under Extras and keeps only the fingerprint. To match one from
// ComposedDocumentParts, the same texts must come in the same order.
QByteArray ComposedDocumentFingerprint(DocumentKind kind, const DocumentPrintData& data,
                                       const QStringList& perPrint, const QStringList& perLine) {
    QList<std::pair<DocumentPart, QString>> extras;
    for (const QString& text : perPrint)
        extras.append({DocumentPart::Extras, text});
    return ComposedDocumentParts(kind, data, QString(), extras, perLine).fingerprint();
}
