#pragma once
// A window's record buffers filled from one row of a registry table: the
// document windows look a customer or supplier up and copy its fields into
// the current-record buffers, or empty them when it is missing so that no
// document shows the previous record's name or address.

#include "core/TextTable.h"

#include <QString>

#include <functional>
#include <initializer_list>

// The first row (from 1) for which `match` holds; 0 when none does.
int FindTableRow(const TextTable& table, const std::function<bool(int row)>& match);

// A buffer and the field it is filled from.
struct FieldTarget {
    int field;
    QString* buffer;
};
// Fills every buffer from its field of `row`; row 0 (no record) empties them.
void FillFromRecord(const TextTable& table, int row, std::initializer_list<FieldTarget> targets);
