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

namespace {

// The last-numbers file holds the numbers of the latest year: a day of an
// earlier year (another year's folder beside it is later, up to today's),
// opened to look at or reprint it, and its year's register never move them.
bool dayOfCountersYear() {
    const QString dayPath = Day().DayFilePath;
    static QString lookedFor;
    static bool latest = true;
    if (dayPath == lookedFor) return latest;
    lookedFor = dayPath;
    const QString yearFolder = FolderOfPath(dayPath);
    bool ok = false;
    const int year = QFileInfo(yearFolder).fileName().toInt(&ok);
    latest = true;
    if (!ok || yearFolder.isEmpty()) return latest;
    static const QRegularExpression yearName(QStringLiteral("^\\d{4}$"));
    const QStringList years =
        QDir(FolderOfPath(yearFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : years)
        if (yearName.match(name).hasMatch() && name.toInt() > year &&
            name.toInt() <= Vals().Today.year())
            latest = false;
    return latest;
}

} // namespace

void InstallCounterSources() {
    // The accounts' counter is the one whose register can run ahead of it:
    // an account typed in the editor is counted when it is printed, and a
    // counter line typed at the start while it could not be read may stand
    // below a printed account. The other kinds record their number with the
    // counter before the paper (a run that fails gives its counter back,
    // and numbering the same documents again gives them their numbers).
    SetPrintedNumberSource([](NumberCounter counter) {
        return counter == NumberCounter::Consignment && dayOfCountersYear()
                   ? HighestIssuedNumber(IssuedKindOf(counter))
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
