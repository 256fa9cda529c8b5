#include "start/StartLogic.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

QStringList MonthNames() {
    return {QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
            QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
            QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
            QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
}

int WholeNumberValue(const QString& text) {
    return plat::CInt(plat::Val(plat::Trim(text)));
}

bool IsYearText(const QString& year) {
    return plat::IsPathPart(plat::PathPart::Year, year);
}

bool IsRealDate(const QString& dateText) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    if (!form.match(dateText).hasMatch()) return false;
    const QDate d(dateText.mid(6, 4).toInt(), dateText.mid(3, 2).toInt(), dateText.left(2).toInt());
    return d.isValid();
}

QString ChosenDateText(const QString& dayText, int monthIndex, const QString& yearText) {
    const QString text = plat::Format(WholeNumberValue(dayText), QStringLiteral("00")) +
                         QLatin1Char('/') + plat::Format(monthIndex + 1, QStringLiteral("00")) +
                         QLatin1Char('/') + yearText;
    return IsRealDate(text) ? text : QStringLiteral("01/01/2014");
}

QString WeekdayLabel(const QString& dateText) {
    static const char* const names[] = {"(Domenica)", "(Lunedì)",  "(Martedì)", "(Mercoledì)",
                                        "(Giovedì)",  "(Venerdì)", "(Sabato)"};
    const QDate d = QDate::fromString(dateText, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return QString();
    // Qt counts Monday as 1 and Sunday as 7.
    return QString::fromUtf8(names[d.dayOfWeek() % 7]);
}

int MonthDayLimit(int monthIndex, const QString& yearText) {
    switch (monthIndex + 1) {
    case 2:
        return WholeNumberValue(yearText) % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 0;
    }
}

DayKeyParts MakeDayKeyParts(const QString& dayText, int monthIndex, const QString& yearText) {
    DayKeyParts k;
    k.day = plat::Format(WholeNumberValue(dayText), QStringLiteral("00"));
    k.month = plat::Format(monthIndex + 1, QStringLiteral("00"));
    k.year = plat::Trim(yearText);
    return k;
}

double KeyValue(const QString& key) {
    return plat::Val(key);
}

bool BelongsToOlderProgram(const QString& dayKey, const QString& todayKey) {
    return KeyValue(todayKey) > kOlderProgramDateThreshold &&
           KeyValue(dayKey) < kOlderProgramCutOffKey;
}

QString PrepareWorkingCopy(const QString& yearFolder, const QString& dayKey) {
    const QString copyPath = JoinPath(yearFolder, dayKey + QStringLiteral(".dat"));
    if (plat::FileExists(copyPath)) return copyPath;
    const QString dayPath = JoinPath(yearFolder, dayKey + QStringLiteral(".txt"));
    QString error;
    bool made = false;
    if (plat::FileExists(dayPath)) {
        made = CopyDataFile(dayPath, copyPath);
    } else {
        // A day without sales: the placeholder row, which every command
        // recognises as "no sale yet".
        made = plat::WriteLines(copyPath, {DayBookLine(PlaceholderDayBookRow())}, &error);
    }
    if (made) return copyPath;
    // Without its copy the day would open empty while its sales stay in the
    // day file: say so and open nothing.
    plat::MsgBox(QStringLiteral("Non è stato possibile preparare la copia di lavoro") +
                     Vals().NewLine + copyPath +
                     (error.isEmpty() ? QString() : Vals().NewLine + error),
                 plat::vbOKOnly | plat::vbExclamation);
    return QString();
}

bool ReadLastNumberBox(const QString& text, qint32* value) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString t = plat::Trim(text);
    if (!digits.match(t).hasMatch()) return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v > std::numeric_limits<qint32>::max()) return false;
    *value = qint32(v);
    return true;
}

namespace {

// The day files of the year folder, oldest first: "yyyymmdd.txt" (the
// extension in any case) naming a real date of that year. Every other file
// there (the register of issued documents, a copy of the last-numbers file,
// notes) is no day and is never scanned or deleted.
QStringList dayFilesOfYear(const QString& folder, const QString& year) {
    QStringList days;
    for (const QString& name : plat::ListFolder(folder, QStringLiteral("*.txt"))) {
        const QString key = name.left(name.size() - 4);
        if (name.size() == 12 && key.startsWith(year) &&
            plat::IsPathPart(plat::PathPart::DayKey, key))
            days.append(name);
    }
    std::stable_sort(days.begin(), days.end(),
                     [](const QString& a, const QString& b) { return a.left(8) < b.left(8); });
    return days;
}

} // namespace

qint32 LastNumberShown(NumberCounter counter) {
    const QString folder = JoinPath(Paths().AppFolder, Day().DayYear);
    const qint32 stored = LastNumberOf(counter);
    if (!IsYearText(Day().DayYear) || !plat::FolderExists(folder)) return stored;
    return std::max(stored, YearLastNumber(folder, IssuedKindOf(counter)));
}

std::optional<std::pair<qint32, QString>> HighestNumberOfYearDays(const QString& year,
                                                                  NumberCounter counter) {
    const QString folder = JoinPath(Paths().AppFolder, year);
    if (!IsYearText(year) || !plat::FolderExists(folder)) return std::nullopt;
    const IssuedKind kind = IssuedKindOf(counter);
    const std::optional<LedgerEntry> top = LedgerTopDocument(folder, kind);
    if (!top) return std::nullopt;
    return std::pair{top->number, top->dayKey};
}

QString ScanLastDayFile() {
    const QString year = Day().DayYear;
    const QString folder = JoinPath(Paths().AppFolder, year);
    if (!IsYearText(year) || !plat::FolderExists(folder)) return QStringLiteral("0");

    // The last day file by date that is not empty; empty ones are deleted
    // (one that cannot be deleted is passed over).
    QStringList files = dayFilesOfYear(folder, year);
    QString path;
    while (!files.isEmpty()) {
        const QString candidate = JoinPath(folder, files.takeLast());
        const QString resolved = plat::ResolvePath(candidate);
        if (QFileInfo(resolved).size() != 0) {
            path = candidate;
            break;
        }
        if (plat::RemoveFile(resolved)) files = dayFilesOfYear(folder, year);
    }
    if (path.isEmpty()) return QStringLiteral("0");

    // Every day file of the year counts, in whatever layout and whichever
    // machine numbered it (the year's index keeps what each carries). An
    // account number typed on the rows and never printed claims its number
    // but is no account: the box proposes the last account the year's
    // documents count. Nothing is raised here: the boxes show the year's
    // last numbers (LastNumberShown) and "Continua" stores what they show,
    // so that a number later taken off the rows before any save was never
    // a counter's.
    RefreshYearLedger(folder);
    return QString::number(LastNumberShown(NumberCounter::Consignment));
}
