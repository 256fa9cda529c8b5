/*
 * Finds a table row by linear search and copies its fields into buffers; both functions take row 0
 * as no record.
 */
#include "store/RecordLookup.h"

int FindTableRow(const TextTable& table, const std::function<bool(int row)>& match) {
    for (int r = 1; r <= table.rowCount(); ++r)
        if (match(r)) return r;
    return 0;
}

void FillFromRecord(const TextTable& table, int row, std::initializer_list<FieldTarget> targets) {
    for (const FieldTarget& t : targets) {
        if (row > 0)
            *t.buffer = table(t.field, row);
        else
            t.buffer->clear();
    }
}
