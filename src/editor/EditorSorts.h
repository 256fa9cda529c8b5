#pragma once
// The 21 entries of the editor's menu "&Ordina": each reorders the day book
// in place with the data store's sorts (store/DayBookSort.h), rewriting the
// day list. Rows with equal keys keep their order; only "Per Prezzo" compares
// the price as a number.

#include <QString>

#include <vector>

enum class SortOperation { Renumber, OneKey, TwoKeys, ThreeKeys, FiveKeys };

struct DayBookSortEntry {
    const char* name;    // the menu entry's name (objectName)
    const char* caption; // its caption
    char ctrlKey;        // Ctrl + this letter, 0 for none
    SortOperation operation;
    std::vector<int> keys; // the day-book fields, in order of precedence
};

// The entries in menu order.
const std::vector<DayBookSortEntry>& DayBookSortEntries();

// False for "Per Prezzo" on a day list of fewer than 3 lines (and for an
// index outside 0..20): the entry then does nothing at all.
bool DayBookSortApplies(int index);

// Runs entry `index` (0..20) on the day book with the day list rewritten.
// "Per Prezzo" does nothing on a day list of fewer than 3 lines; the result
// tells whether the sort ran.
bool RunDayBookSort(int index);
