#pragma once
// Named field numbers (1-based, as the tables address them) of the day-book
// row and of the registry records. Code reads `t(DayField::Commission, row)`
// instead of `t(15, row)`; the editor's box k holds day-book field k + 1
// (EditorBoxOf).

namespace DayField {
constexpr int RowNumber = 1; // "0001"
constexpr int Supplier = 2;  // supplier name
constexpr int CustomerName = 3;
constexpr int CustomerCode = 4; // five digits
constexpr int Species = 5;
constexpr int CatchZone = 6;
constexpr int Weight = 7; // kg, system decimal character
constexpr int Price = 8;  // per kg, negative for a credit note
constexpr int VatRate = 9;
constexpr int Packages = 10;
constexpr int AccountNumber = 11;       // consignment-account number
constexpr int AccountDate = 12;         // consignment-account date
constexpr int AccountTransportRef = 13; // credit note: the invoice reference
constexpr int AdvanceExpenses = 14;
constexpr int Commission = 15; // percentage
constexpr int ControlMark = 16;
constexpr int SpeciesCode = 17;
constexpr int Origin = 18;
constexpr int Lot = 19;
constexpr int TransportDocNumber = 20;
constexpr int InvoiceNumber = 21; // credit notes: "NA" and the number
constexpr int LatinName = 22;
constexpr int Family = 23;
constexpr int MarketCommonName = 24;
constexpr int MarketNumericCode = 25;
constexpr int FishingGear = 26;
constexpr int FaoCode = 27; // three letters
constexpr int Size = 28;
constexpr int PhysicalState = 29;
constexpr int Processing = 30;
constexpr int Presentation = 31;
constexpr int MergeCodes = 32;
constexpr int InvoiceComment = 33; // at most 250 characters
constexpr int FirstLanding = 34;
constexpr int Allergens = 35;
constexpr int Count = 35;
} // namespace DayField

// The editor box that shows a day-book field.
constexpr int EditorBoxOf(int dayField) {
    return dayField - 1;
}

namespace CustomerField {
constexpr int Code = 1;
constexpr int Name = 2;
constexpr int Nickname = 3;
constexpr int Street = 4;
constexpr int PostcodeTown = 5;
constexpr int VatNumber = 6;  // optionally followed by "cf" and the fiscal code
constexpr int Excluded = 7;   // "ESCLUSO" or "-"
constexpr int Restaurant = 8; // "RISTORANTE" or "-"
constexpr int Iban = 9;
constexpr int DeliveryStreet = 10;
constexpr int DeliveryPostcodeTown = 11;
constexpr int CustomCode = 12;
constexpr int Count = 12;
} // namespace CustomerField

namespace SupplierField {
constexpr int Code = 1; // four digits
constexpr int Name1 = 2;
constexpr int Name2 = 3;
constexpr int Street = 4;
constexpr int PostcodeTown = 5;
constexpr int VatNumber = 6;  // 11 characters
constexpr int Commission = 7; // percentage
constexpr int LotCode = 8;
constexpr int Iban = 9;
constexpr int Count = 9;
} // namespace SupplierField

namespace CarrierField {
constexpr int Name = 1;
constexpr int Street = 2;
constexpr int PostcodeTown = 3;
constexpr int Count = 3;
} // namespace CarrierField

namespace SpeciesField {
constexpr int VatRate = 1;
constexpr int Description = 2;
constexpr int LatinName = 3;
constexpr int Family = 4;
constexpr int OldMarketCode = 5;
constexpr int InvoiceName = 6;
constexpr int NumericCode = 7;
constexpr int FaoCode = 8;
constexpr int Count = 8;
} // namespace SpeciesField

namespace ZoneField {
constexpr int Zone = 1;    // "A0227 - Atlantico nord-orientale"
constexpr int FaoArea = 2; // "FAO n.27", "-" when the line gives none
constexpr int Count = 2;
} // namespace ZoneField
