/*
 * Holds the sort menu as one table and turns an index into it into a call on the day-book sorts.
 * Each row pairs an operation with its keys; the runner first asks whether the entry applies, then
 * picks the sort by the operation and hands it the keys by position. An index is simply a row's
 * place in the table, so moving a row changes what that index runs.
 */
#include "editor/EditorSorts.h"

#include "store/DayBookSort.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

const std::vector<DayBookSortEntry>& DayBookSortEntries() {
    using S = SortOperation;
    using namespace DayField;
    // Built on the first call and shared by reference from then on. A row needs as many keys as
    // its operation takes, since RunDayBookSort reads them by position without looking at the
    // size; Renumber reads none.
    static const std::vector<DayBookSortEntry> entries = {
        {"MenuOrImmi", "Per Immissione", 'I', S::Renumber, {RowNumber}},
        {"MenuRiordina", "Per Fornitore", 'F', S::OneKey, {Supplier}},
        {"MenuOrCliente", "Per Cliente", 'C', S::OneKey, {CustomerName}},
        {"MenuOrClienteSpecie", "Per Cliente e specie", 0, S::TwoKeys, {CustomerName, Species}},
        {"MenuOrSpecieCliente", "Per Specie e Cliente", 0, S::TwoKeys, {Species, CustomerName}},
        {"MenuSpecieFornitore", "per Specie e Fornitore", 0, S::TwoKeys, {Species, Supplier}},
        {"MenuCodCli", "per Codice Cliente", 'O', S::OneKey, {CustomerCode}},
        {"MnuOrSpecie", "Per Specie", 'S', S::OneKey, {Species}},
        {"MenuPrezzo", "Per Prezzo", 'P', S::OneKey, {Price}},
        {"MenuNumCV", "Per Num. Conto Vendita", 'N', S::OneKey, {AccountNumber}},
        {"MenuProv", "Per Provenienza", 'Z', S::OneKey, {Origin}},
        {"mENUoRiVA", "per aliquota IVA", 'A', S::OneKey, {VatRate}},
        {"MenuFAT", "Per Fattura", 0, S::OneKey, {InvoiceNumber}},
        {"MenuDDT", "Per DDT", 'D', S::OneKey, {TransportDocNumber}},
        {"MenuFSI",
         "Per Fornitore+Specie+Immissione",
         'K',
         S::ThreeKeys,
         {Supplier, Species, RowNumber}},
        {"MenuAttrezzoPesca", "Per Attrezzo di pesca", 0, S::OneKey, {FishingGear}},
        {"MenuPezzatura", "Per Pezzatura", 0, S::OneKey, {Size}},
        {"MenuStatoFisico", "Per Stato Fisico", 0, S::OneKey, {PhysicalState}},
        {"MenuLavorazione", "Per Lavorazione", 0, S::OneKey, {Processing}},
        {"MenuPreparazione", "Per Preparazione", 0, S::OneKey, {Presentation}},
        {"MenuOrdinaDOCSANI",
         "Come Doc Sanitario",
         0,
         S::FiveKeys,
         {CustomerName, Species, Price, Lot, MergeCodes}},
    };
    return entries;
}

bool DayBookSortApplies(int index) {
    const std::vector<DayBookSortEntry>& entries = DayBookSortEntries();
    // Tested while still signed: -1 cast to size_t would become a huge index.
    if (index < 0 || index >= int(entries.size())) return false;
    // Only a single-key sort on the price is held back: with 2 lines, or no day list, it is
    // refused, with 3 it runs. "Come Doc Sanitario" has the price as third key and is not
    // affected.
    const DayBookSortEntry& e = entries[size_t(index)];
    // The price sort needs at least three lines.
    if (e.operation == SortOperation::OneKey && e.keys[0] == DayField::Price)
        return Sinks().dayList && Sinks().dayList->count() >= 3;
    return true;
}

bool RunDayBookSort(int index) {
    // Must come first, as it also keeps the lookup below within the table.
    if (!DayBookSortApplies(index)) return false;
    const DayBookSortEntry& e = DayBookSortEntries()[size_t(index)];
    const std::vector<int>& k = e.keys;
    switch (e.operation) {
    case SortOperation::Renumber:
        RenumberDayBook(true);
        break;
    case SortOperation::OneKey:
        SortDayBook(k[0], true);
        break;
    case SortOperation::TwoKeys:
        SortDayBook2Keys(k[0], k[1], true);
        break;
    case SortOperation::ThreeKeys:
        SortDayBook3Keys(k[0], k[1], k[2], true);
        break;
    case SortOperation::FiveKeys:
        SortDayBook5Keys(k[0], k[1], k[2], k[3], k[4], true);
        break;
    }
    // Tells that a sort was called, not that any row moved.
    return true;
}
