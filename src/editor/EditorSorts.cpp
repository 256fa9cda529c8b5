#include "editor/EditorSorts.h"

#include "store/DayBookSort.h"
#include "store/ListSink.h"

const std::vector<DayBookSortEntry>& DayBookSortEntries() {
    using S = SortOperation;
    static const std::vector<DayBookSortEntry> entries = {
        {"MenuOrImmi", "Per Immissione", 'I', S::Renumber, {1}},
        {"MenuRiordina", "Per Fornitore", 'F', S::OneKey, {2}},
        {"MenuOrCliente", "Per Cliente", 'C', S::OneKey, {3}},
        {"MenuOrClienteSpecie", "Per Cliente e specie", 0, S::TwoKeys, {3, 5}},
        {"MenuOrSpecieCliente", "Per Specie e Cliente", 0, S::TwoKeys, {5, 3}},
        {"MenuSpecieFornitore", "per Specie e Fornitore", 0, S::TwoKeys, {5, 2}},
        {"MenuCodCli", "per Codice Cliente", 'O', S::OneKey, {4}},
        {"MnuOrSpecie", "Per Specie", 'S', S::OneKey, {5}},
        {"MenuPrezzo", "Per Prezzo", 'P', S::OneKey, {8}},
        {"MenuNumCV", "Per Num. Conto Vendita", 'N', S::OneKey, {11}},
        {"MenuProv", "Per Provenienza", 'Z', S::OneKey, {18}},
        {"mENUoRiVA", "per aliquota IVA", 'A', S::OneKey, {9}},
        {"MenuFAT", "Per Fattura", 0, S::OneKey, {21}},
        {"MenuDDT", "Per DDT", 'D', S::OneKey, {20}},
        {"MenuFSI", "Per Fornitore+Specie+Immissione", 'K', S::ThreeKeys, {2, 5, 1}},
        {"MenuAttrezzoPesca", "Per Attrezzo di pesca", 0, S::OneKey, {26}},
        {"MenuPezzatura", "Per Pezzatura", 0, S::OneKey, {28}},
        {"MenuStatoFisico", "Per Stato Fisico", 0, S::OneKey, {29}},
        {"MenuLavorazione", "Per Lavorazione", 0, S::OneKey, {30}},
        {"MenuPreparazione", "Per Preparazione", 0, S::OneKey, {31}},
        {"MenuOrdinaDOCSANI", "Come Doc Sanitario", 0, S::FiveKeys, {3, 5, 8, 19, 32}},
    };
    return entries;
}

bool DayBookSortApplies(int index) {
    const std::vector<DayBookSortEntry>& entries = DayBookSortEntries();
    if (index < 0 || index >= int(entries.size())) return false;
    const DayBookSortEntry& e = entries[size_t(index)];
    // The price sort needs at least three lines.
    if (e.operation == SortOperation::OneKey && e.keys[0] == 8)
        return Sinks().dayList && Sinks().dayList->count() >= 3;
    return true;
}

bool RunDayBookSort(int index) {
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
    return true;
}
