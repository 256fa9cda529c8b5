#pragma once
// The data store's side of the one place every counter is derived
// (DocumentsLastNumber in core/Numbering.h): what the open day's year's
// documents carry (its register and its other day files, store/YearLedger.h)
// and what the open day's rows carry, for each kind.

// Makes the numbering unit count the open day's year's documents and the
// open day's rows, and tells it whether the open day is of the latest year
// (whose numbers the last-numbers file holds). Called when a day is loaded
// (which then looks at the year's day files again, RefreshYearLedger).
void InstallCounterSources();
