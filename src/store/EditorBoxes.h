#pragma once
// The day-book editor's entry boxes Text1(0)..Text1(34) by meaning. Box k
// shows day-book field k + 1, so each name is tied to its field here; the
// windows that write into the editor (registries, reference lists, presets,
// settings) use these names as the editor itself does.

#include "store/RecordFields.h"

namespace box {
enum : int {
    RowNumber = EditorBoxOf(DayField::RowNumber),
    Supplier = EditorBoxOf(DayField::Supplier),
    CustomerName = EditorBoxOf(DayField::CustomerName),
    CustomerCode = EditorBoxOf(DayField::CustomerCode),
    Species = EditorBoxOf(DayField::Species),
    Zone = EditorBoxOf(DayField::CatchZone),
    Weight = EditorBoxOf(DayField::Weight),
    Price = EditorBoxOf(DayField::Price),
    Vat = EditorBoxOf(DayField::VatRate),
    Packages = EditorBoxOf(DayField::Packages),
    AccountNumber = EditorBoxOf(DayField::AccountNumber),
    AccountDate = EditorBoxOf(DayField::AccountDate),
    AccountReference = EditorBoxOf(DayField::AccountTransportRef),
    AdvanceExpenses = EditorBoxOf(DayField::AdvanceExpenses),
    Commission = EditorBoxOf(DayField::Commission),
    ControlMark = EditorBoxOf(DayField::ControlMark),
    SpeciesCode = EditorBoxOf(DayField::SpeciesCode),
    Origin = EditorBoxOf(DayField::Origin),
    Lot = EditorBoxOf(DayField::Lot),
    TransportDocNumber = EditorBoxOf(DayField::TransportDocNumber),
    InvoiceNumber = EditorBoxOf(DayField::InvoiceNumber),
    LatinName = EditorBoxOf(DayField::LatinName),
    Family = EditorBoxOf(DayField::Family),
    CommonName = EditorBoxOf(DayField::MarketCommonName),
    CommonCode = EditorBoxOf(DayField::MarketNumericCode),
    FishingGear = EditorBoxOf(DayField::FishingGear),
    Fao = EditorBoxOf(DayField::FaoCode),
    Size = EditorBoxOf(DayField::Size),
    PhysicalState = EditorBoxOf(DayField::PhysicalState),
    Processing = EditorBoxOf(DayField::Processing),
    Presentation = EditorBoxOf(DayField::Presentation),
    MergeCodes = EditorBoxOf(DayField::MergeCodes),
    Comment = EditorBoxOf(DayField::InvoiceComment),
    FirstLanding = EditorBoxOf(DayField::FirstLanding),
    Allergens = EditorBoxOf(DayField::Allergens),
    Count = DayField::Count,
};
} // namespace box

// A box's day-book field, the inverse of EditorBoxOf.
constexpr int DayFieldOfBox(int k) {
    return k + 1;
}
