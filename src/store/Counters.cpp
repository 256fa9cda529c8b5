#include "store/Counters.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The last-numbers file holds the numbers of the latest year: a day of an
// earlier year (another year's folder beside it is later, up to today's),
// opened to look at or reprint it, and its year's register never move them.
// Asked afresh each time: the same day file is of an earlier year once the
// next year's folder is made or today passes into it.
bool dayOfCountersYear() {
    const QString yearFolder = FolderOfPath(Day().DayFilePath);
    bool ok = false;
    const int year = QFileInfo(yearFolder).fileName().toInt(&ok);
    if (!ok || yearFolder.isEmpty()) return true;
    static const QRegularExpression yearName(QStringLiteral("^\\d{4}$"));
    const QStringList years =
        QDir(FolderOfPath(yearFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return std::none_of(years.begin(), years.end(), [year](const QString& name) {
        return yearName.match(name).hasMatch() && name.toInt() > year &&
               name.toInt() <= Vals().Today.year();
    });
}

} // namespace

void InstallCounterSources() {
    // A counter never stands below a number on paper, whatever its kind: a
    // counter line lowered by hand or typed at the start while it could not
    // be read, or a day removed, leaves the register ahead of it.
    SetPrintedNumberSource([](NumberCounter counter, const QStringList& ownParties) {
        return dayOfCountersYear()
                   ? HighestIssuedNumber(IssuedKindOf(counter), ownParties, Day().DayKey)
                   : 0;
    });
    SetDayNumberSource([](NumberCounter counter) {
        if (!dayOfCountersYear()) return 0;
        qint32 highest = 0;
        const IssuedKind kind = IssuedKindOf(counter);
        for (const TextRow& row : Data().DayBookTable.rows())
            highest = std::max(highest, RowNumberOf(kind, row));
        return highest;
    });
}

void SettleCountersForSave(const std::array<qint32, 4>& rowsCarried, CounterRaises& raises) {
    const bool rowsCount = dayOfCountersYear();
    for (size_t k = 0; k < std::size(kIssuedKinds); ++k) {
        const IssuedKind kind = kIssuedKinds[k];
        const bool typedOnly = kind == IssuedKind::ConsignmentAccount;
        SettleCounter(CounterOf(kind), rowsCount && !typedOnly ? rowsCarried[k] : 0, raises);
    }
}
