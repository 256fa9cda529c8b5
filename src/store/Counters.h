#pragma once
// The data store's side of the one place every counter is derived
// (SettledLastNumber in core/Numbering.h): what the register of issued
// documents holds as printed in the year and what the open day's rows
// carry, for each kind.

#include "core/TextTable.h"

#include <array>

class CounterRaises;

// Makes the numbering unit count the register's printed numbers and the
// open day's rows. Called when a day is loaded.
void InstallCounterSources();

// Brings every counter up to what the documents leave it at a save of the
// day whose rows and documents just cleared for paper carry numbers up to
// `rowsCarried` (by kind, in kIssuedKinds' order): the numbers on
// the saved rows, whoever gave them (a day brought from another machine
// too), the register's accounts and the number held, never lower. An account number on the
// rows is typed, not issued, until its account is printed: it counts
// through the register only.
void SettleCountersForSave(const std::array<qint32, 4>& rowsCarried, CounterRaises& raises);
