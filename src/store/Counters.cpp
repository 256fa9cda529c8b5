#include "store/Counters.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/YearLedger.h"

#include <algorithm>

namespace {

// A counter never stands below a number on paper or on another day of the
// year, whatever its kind: a counter line lowered by hand, or typed at the
// start while it could not be read, or a day removed, leaves the year's
// documents ahead of it. `sure`: without the accounts counted only while
// the register is damaged.
qint32 yearsHighest(NumberCounter counter, const QStringList& ownParties, bool sure) {
    const IssuedKind kind = IssuedKindOf(counter);
    const QString folder = FolderOfPath(Day().DayFilePath);
    qint32 highest = std::max(HighestIssuedNumber(kind, ownParties, Day().DayKey, sure),
                              sure ? LedgerSureHighest(folder, kind, Day().DayKey)
                                   : LedgerHighest(folder, kind, Day().DayKey));
    // In the latest year the counter holds what the open day's rows were
    // saved with; a day of an earlier year has only its rows (but those of
    // the documents being numbered, and accounts typed and never printed).
    if (!OpenDayOfCountersYear() && kind != IssuedKind::ConsignmentAccount)
        highest = std::max(
            highest, HighestNumberCarried(kind, nullptr, CarriedExcept::RowsOfOthers(ownParties)));
    return highest;
}

} // namespace

void InstallCounterSources() {
    SetPrintedNumberSource([](NumberCounter counter, const QStringList& ownParties) {
        return yearsHighest(counter, ownParties, false);
    });
    SetSurePrintedNumberSource([](NumberCounter counter, const QStringList& ownParties) {
        return yearsHighest(counter, ownParties, true);
    });
    SetDayNumberSource([](NumberCounter counter) {
        return HighestNumberCarried(IssuedKindOf(counter), nullptr, CarriedExcept::RowsAlone());
    });
    SetCountersYearSource(OpenDayOfCountersYear);
    SetNumberingNoteSource(LedgerProblemsToNameOnce);
}
