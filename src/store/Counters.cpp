#include "store/Counters.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/YearLedger.h"

#include <algorithm>

void InstallCounterSources() {
    // A counter never stands below a number on paper or on another day of
    // the year, whatever its kind: a counter line lowered by hand, or typed
    // at the start while it could not be read, or a day removed, leaves the
    // year's documents ahead of it.
    SetPrintedNumberSource([](NumberCounter counter, const QStringList& ownParties) {
        const IssuedKind kind = IssuedKindOf(counter);
        qint32 highest =
            std::max(HighestIssuedNumber(kind, ownParties, Day().DayKey),
                     LedgerHighest(FolderOfPath(Day().DayFilePath), kind, Day().DayKey));
        // In the latest year the counter holds what the open day's rows
        // were saved with; a day of an earlier year has only its rows (but
        // those of the documents being numbered, and accounts typed and
        // never printed).
        if (!OpenDayOfCountersYear() && kind != IssuedKind::ConsignmentAccount)
            highest =
                std::max(highest, HighestNumberCarried(kind, nullptr,
                                                       CarriedExcept::RowsOfOthers(ownParties)));
        return highest;
    });
    SetDayNumberSource([](NumberCounter counter) {
        return HighestNumberCarried(IssuedKindOf(counter), nullptr, CarriedExcept::RowsAlone());
    });
    SetCountersYearSource(OpenDayOfCountersYear);
    SetNumberingNoteSource(LedgerProblemsToNameOnce);
}
