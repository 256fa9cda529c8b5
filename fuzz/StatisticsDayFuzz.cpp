// A day file as the statistics read it: the range statistics per customer
// and per supplier (first landing or not), the month's totals with and
// without the complete list, and the period totals per supplier. The first
// byte chooses the reading; the rest is the day file.
#include "FuzzSupport.h"

#include "statistics/DayStatistics.h"
#include "statistics/MonthlyStatistics.h"
#include "statistics/RangeStatistics.h"
#include "statistics/StatisticsCommon.h"

namespace {

void range(const QString& path, RangeCommand command, bool firstLanding) {
    StatisticsProblems problems;
    RangeReader reader(command, firstLanding, FuzzFolder() + QStringLiteral("/zzzztemp.txt"));
    FuzzRequire(reader.append(path, &problems), "a readable day file refused");
    const RangeResult result = EvaluateReadRange(reader, command, true, true, &problems);
    FuzzRequire(!result.lines.isEmpty(), "no result lines");
    problems.message();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int choice = TakeChoice(data, size, 5);
    FuzzBegin();
    const QString yearFolder = FuzzFolder() + QStringLiteral("/2026");
    const QString name = QStringLiteral("20261210.txt");
    const QString path = yearFolder + QLatin1Char('/') + name;
    PutFile(path, data, size);
    switch (choice) {
    case 0:
        range(path, RangeCommand::Customer, false);
        break;
    case 1:
        range(path, RangeCommand::Supplier, false);
        break;
    case 2:
        range(path, RangeCommand::Supplier, true);
        break;
    case 3:
        for (bool complete : {false, true}) {
            const MonthlyResult result = ComputeMonthlyTotals(yearFolder, {name}, complete);
            result.problems.message();
        }
        break;
    default: {
        const PeriodResult result = ComputePeriodTotals(yearFolder, {name}, 20261201, 20261231);
        FuzzRequire(result.daysTaken == 1, "the day not taken");
        FuzzRequire(result.lines.size() >= result.totals.size(), "a supplier without its line");
        result.problems.message();
        break;
    }
    }
    return 0;
}
