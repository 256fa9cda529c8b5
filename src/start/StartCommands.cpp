/*
 * Steps the day box up and down and handles the companion programs: starting one and ending this
 * program, and working out the name of the conversion or check program. It also deletes the
 * reference lists. The functions keep no state between calls; they work from their arguments,
 * Paths(), the settings and one small text file. The name lookups start nothing, while
 * RunHelperAndEnd takes a file name, looks for the program and starts it.
 */
#include "start/StartCommands.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/StartLogic.h"

#include <QFile>

namespace {
const QString kDefaultConversionProgram = QStringLiteral("Travasino.exe");
} // namespace

int LastDayOfMonth(int monthIndex, const QString& yearText) {
    switch (monthIndex) {
    case 0:
    case 2:
    case 4:
    case 6:
    case 7:
    case 9:
    case 11:
        return 31;
    case 3:
    case 5:
    case 8:
    case 10:
        return 30;
    case 1:
        // A year text that starts with no number counts as 0, and 0 % 4 is 0, so February then has
        // 29 days.
        return WholeNumberValue(yearText) % 4 == 0 ? 29 : 28;
    default:
        return 0;
    }
}

QString NextDayBoxText(const QString& dayText, int monthIndex, const QString& yearText) {
    int day = WholeNumberValue(dayText);
    // With April chosen "29" becomes "30", while "30" and also "31" stay as they are: a day past
    // the limit is not pulled back.
    if (day < LastDayOfMonth(monthIndex, yearText)) ++day;
    return plat::Format(day, QStringLiteral("00"));
}

QString PreviousDayBoxText(const QString& dayText) {
    const double day = plat::Val(dayText);
    if (day > 1) return plat::Format(day - 1, QStringLiteral("00"));
    // Returned as typed, without the two-digit format: "1" stays "1", whereas "10" becomes "09"
    // above.
    return dayText;
}

bool RunHelperAndEnd(const QString& fileName, const QString& argument) {
    const QString path = JoinPath(Paths().AppFolder, fileName);
    // The search must come before the start, because past EndProgram() nothing more can be shown;
    // the joined path serves only the message.
    if (plat::FindProgram(fileName).isEmpty()) {
        plat::MsgBox(path + Vals().NewLine + QStringLiteral("non trovato..."),
                     plat::vbOKOnly | plat::vbExclamation);
        return false;
    }
    // A start that fails is not reported: the program ends as after a start.
    plat::StartProgram(fileName, argument.isEmpty() ? QStringList() : QStringList{argument});
    EndProgram();
    return true;
}

QStringList RenewedListFiles() {
    const FilePaths& p = Paths();
    return {p.ImportedDescriptionsFilePath,
            p.PhysicalStatesFilePath,
            p.SizesFilePath,
            p.FishingGearFilePath,
            p.OriginsFilePath,
            p.PresentationsFilePath,
            p.ZonesFilePath};
}

void DeleteReferenceLists() {
    for (const QString& path : RenewedListFiles()) {
        // A path that is not set is skipped, and a removal that fails does not stop the loop.
        if (!path.isEmpty() && plat::FileExists(path)) plat::RemoveFile(path);
        plat::DoEvents();
    }
}

QString ConversionProgramFilePath() {
    return JoinPath(Paths().AppFolder, QStringLiteral("ProgDati.txt"));
}

QString ConversionProgramName() {
    const QString path = ConversionProgramFilePath();
    if (!plat::FileExists(path)) {
        plat::WriteLines(path, {kDefaultConversionProgram});
        return kDefaultConversionProgram;
    }
    QStringList lines;
    // A file that cannot be read, or has no line, leaves the default name.
    if (!plat::ReadLines(path, &lines) || lines.isEmpty()) return kDefaultConversionProgram;
    // A blank first line gives an empty name; the default covers only a file that is missing,
    // unreadable or without lines.
    return plat::Trim(lines.first());
}

QString OutsideConsignmentCheckProgram() {
    const QString kind = plat::Trim(ReadSettingText(Ini::OutsideConsignmentCheck));
    if (kind.compare(QLatin1String("SPUNTARIO"), Qt::CaseInsensitive) == 0) {
        const QString preferred = QStringLiteral("Spuntario_32.exe");
        // Only this kind has a second choice, and that one is returned without looking for it.
        return plat::FindProgram(preferred).isEmpty() ? QStringLiteral("Spuntario.exe") : preferred;
    }
    if (kind.compare(QLatin1String("TOVEK"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CV_Tovek_32.exe");
    return QString();
}
