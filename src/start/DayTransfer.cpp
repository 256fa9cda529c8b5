/*
 * Carries one day file between the year folder and a removable drive, from the first question to
 * the closing message. TransferDay turns the boxes of the start form into one file name and joins
 * it to both folders. An export is then a plain byte copy, while an import goes through
 * CheckBroughtInDay, at most one more question and BringInDayFile, which hands the bytes to the
 * year's ledger. The drive chosen arrives through Choosers(), so the chooser has to run before the
 * drive's path is made.
 */
#include "start/DayTransfer.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/BroughtInDayChecks.h"
#include "start/Choosers.h"
#include "start/StartLogic.h"
#include "start/xdisk.h"
#include "store/YearLedger.h"

#include <array>

#include <QRegularExpression>

// The braces fill TransferTexts by position: confirmFirst, confirmSecond, copied, missing. All
// four are strings, so reordering the struct's fields would still compile and would swap the
// messages.
TransferTexts TransferTextsFor(TransferDirection direction, TransferWording wording) {
    const bool mouse = wording == TransferWording::Mouse;
    if (direction == TransferDirection::Export)
        return {mouse ? QStringLiteral("OK per copiare i dati del giorno ")
                      : QStringLiteral("OK per copiare (esportare) i dati del giorno "),
                QStringLiteral("su chiavetta...(esportazione)"),
                mouse ? QStringLiteral("è stato copiato (esportato) in ")
                      : QStringLiteral("è stato copiato in "),
                QStringLiteral("non è stato trovato")};
    return {mouse ? QStringLiteral("OK per copiare i dati del giorno ")
                  : QStringLiteral("OK per copiare (importare) i dati del giorno "),
            mouse ? QStringLiteral("dalla chiavetta...(importazione)")
                  : QStringLiteral("DALLA Chiavetta...(importazione)"),
            QStringLiteral("è stato copiato in "),
            mouse ? QStringLiteral("non è stato trovato") : QStringLiteral("non trovato")};
}

bool TransferDayFileName(const QString& dayText, int monthIndex, const QString& yearText,
                         QString* name) {
    // The month position counts from 0: position 11 with day "16" and year "2026" gives
    // 20261216.txt.
    const QString month = plat::Format(monthIndex + 1, QStringLiteral("00"));
    *name = yearText + month + dayText + QStringLiteral(".txt");
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    // The day must have two digits even where the date is real: "5" in December 2026 would
    // otherwise name 2026125.txt, a digit short of a day key.
    return IsYearText(yearText) && twoDigits.match(dayText).hasMatch() &&
           IsRealDate(dayText + QLatin1Char('/') + month + QLatin1Char('/') + yearText);
}

QString TransferConfirmationText(TransferDirection direction, TransferWording wording,
                                 const QString& dayText, int monthIndex, const QString& yearText) {
    const TransferTexts t = TransferTextsFor(direction, wording);
    return t.confirmFirst + dayText + QLatin1Char('/') + QString::number(monthIndex + 1) +
           QLatin1Char('/') + yearText + Vals().NewLine + t.confirmSecond;
}

bool CopyDayFile(const QString& from, const QString& to, QString* error) {
    return plat::CopyFileBytes(from, to, error);
}

namespace {

// Serves both directions: the caller passes the paths in the order of the copy, source first, and
// the cause closes the message.
void reportFailedCopy(const QString& from, const QString& to, const QString& error) {
    const QString nl = Vals().NewLine;
    plat::MsgBox(QStringLiteral("il file") + nl + from + nl +
                     QStringLiteral("non è stato copiato in ") + nl + to + nl + error,
                 plat::vbOKOnly | plat::vbExclamation);
}

} // namespace

void TransferDay(TransferDirection direction, TransferWording wording, const QString& dayText,
                 int monthIndex, const QString& yearText) {
    const QString nl = Vals().NewLine;
    const TransferTexts texts = TransferTextsFor(direction, wording);

    // Only a real day names the files copied.
    QString fileName;
    if (!TransferDayFileName(dayText, monthIndex, yearText, &fileName)) {
        plat::MsgBox(dayText + QLatin1Char('/') +
                         plat::Format(monthIndex + 1, QStringLiteral("00")) + QLatin1Char('/') +
                         yearText + nl + QStringLiteral("immettere una data valida..."),
                     plat::vbOKOnly | plat::vbExclamation);
        return;
    }

    Vals().MsgAnswer = short(
        plat::MsgBox(TransferConfirmationText(direction, wording, dayText, monthIndex, yearText),
                     plat::vbOKCancel | plat::vbInformation));
    // Cancel here comes before the chooser opens, so the drive chosen earlier needs no putting
    // back.
    if (Vals().MsgAnswer == plat::vbCancel) return;

    // The chooser's answer stands only for a copy that goes ahead: Cancel at
    // the question after it gives the drive chosen before back.
    const QString driveBefore = Modes().TransferDrive;
    const QString folderBefore = Choosers().TransferFolder;
    const short showBefore = Choosers().ShowExportInEditor;
    if (!ChooseTransferDrive()) return;
    // Read only after the chooser has closed: until then TransferFolder still holds the earlier
    // choice.
    const QString driveFolder = Choosers().TransferFolder;
    const QString localPath = JoinPath(JoinPath(Paths().AppFolder, yearText), fileName);
    const QString drivePath = JoinPath(driveFolder, fileName);
    QString error;

    // An export asks nothing more from here: a file of the same name on the drive is replaced, and
    // the last numbers are not touched.
    if (direction == TransferDirection::Export) {
        if (!plat::FileExists(localPath)) {
            plat::MsgBox(QStringLiteral("il file") + nl + localPath + nl + texts.missing,
                         plat::vbOKOnly | plat::vbExclamation);
            plat::OpenFolder(driveFolder);
            return;
        }
        if (!CopyDayFile(localPath, drivePath, &error)) {
            reportFailedCopy(localPath, drivePath, error);
            return;
        }
        plat::MsgBox(QStringLiteral("il file") + nl + localPath + nl + texts.copied + nl +
                         drivePath,
                     plat::vbOKOnly | plat::vbInformation);
        return;
    }

    // Puts back together the three values saved before the chooser opened. It is called on a
    // refusal and on Cancel at either question below; an import that goes on to the copy keeps the
    // new drive.
    const auto keepDriveChosenBefore = [&] {
        Modes().TransferDrive = driveBefore;
        Choosers().TransferFolder = folderBefore;
        Choosers().ShowExportInEditor = showBefore;
    };
    // The day is looked at before anything is copied: one it cannot read or
    // that carries a number past its kind's maximum is refused, and the
    // numbers it gives that others already carry are named in the question.
    BroughtInDayCheck check;
    // With no such file on the drive, check stays as constructed, without refusal or bytes, and
    // checked stays false so that those empty bytes are never handed on as the day's content.
    const bool checked = plat::FileExists(drivePath);
    if (checked) {
        check = CheckBroughtInDay(drivePath, localPath);
        if (!check.refusal.isEmpty()) {
            plat::MsgBox(check.refusal, plat::vbOKOnly | plat::vbExclamation);
            keepDriveChosenBefore();
            return;
        }
    }
    // What the agent should know before answering: the day files that
    // could not be read and the numbers another document already has.
    const QString clashes = BroughtInQuestionText(check);
    // What the copy replaces, and with what.
    const QString replaced = BroughtInReplacementText(check);
    // A copy that gives a number twice, that could not be checked against
    // a day, or that drops sales or printed documents of this computer is
    // never the answer of an Enter.
    const bool cancelFirst = !clashes.isEmpty() || check.dropsLocalWork;
    // A day file already here is asked about whatever the check found. Without one, the question
    // comes only when cancelFirst is set, so a day with nothing to warn of is copied without a
    // second question.
    if (plat::FileExists(localPath)) {
        // vbDefaultButton2 moves the default to Annulla, the second button; adding 0 leaves it on
        // OK.
        Vals().MsgAnswer = short(plat::MsgBox(QStringLiteral("il file:") + nl + localPath + nl +
                                                  QStringLiteral("esiste...ok per sovrascrivere") +
                                                  (replaced.isEmpty() ? QString() : nl + replaced) +
                                                  (clashes.isEmpty() ? QString() : nl + clashes),
                                              plat::vbOKCancel | plat::vbExclamation |
                                                  (cancelFirst ? plat::vbDefaultButton2 : 0)));
        if (Vals().MsgAnswer == plat::vbCancel) {
            keepDriveChosenBefore();
            return;
        }
    } else if (cancelFirst) {
        // The open day's rows, not saved yet, or what could not be read.
        Vals().MsgAnswer = short(plat::MsgBox(
            (replaced.isEmpty() ? QString() : replaced + nl) +
                (clashes.isEmpty() ? QString() : clashes + nl) +
                QStringLiteral("OK per copiare ugualmente, Annulla per non copiare..."),
            plat::vbOKCancel | plat::vbExclamation | plat::vbDefaultButton2));
        if (Vals().MsgAnswer == plat::vbCancel) {
            keepDriveChosenBefore();
            return;
        }
    }
    // Looked for after the questions too, as a drive can be pulled out while a box is open. A day
    // that was not on the drive at all ends here as well.
    if (!plat::FileExists(drivePath)) {
        plat::MsgBox(QStringLiteral("il file") + nl + drivePath + nl + texts.missing,
                     plat::vbOKOnly | plat::vbExclamation);
        return;
    }
    // Filled by BringInDayFile with one of two things: the causes when the copy fails, or the
    // counters that moved when it succeeds.
    QStringList told;
    bool completedAtStart = false;
    // The day copied is the day checked, whatever the stick holds by now.
    if (!BringInDayFile(drivePath, localPath, &told, &completedAtStart,
                        checked ? &check.bytes : nullptr)) {
        if (!completedAtStart) {
            reportFailedCopy(drivePath, localPath, told.join(nl));
            return;
        }
        // An interrupted copy gets its own message: the next start finishes it, so the plain "non
        // è stato copiato" of reportFailedCopy would mislead the user.
        plat::MsgBox(QStringLiteral("il file") + nl + drivePath + nl +
                         QStringLiteral("non è stato copiato del tutto in ") + nl + localPath + nl +
                         told.join(nl) + nl +
                         QStringLiteral("La copia sarà completata al prossimo avvio del "
                                        "programma."),
                     plat::vbOKOnly | plat::vbExclamation);
        return;
    }
    plat::MsgBox(QStringLiteral("il file") + nl + drivePath + nl + texts.copied + nl + localPath +
                     (told.isEmpty() ? QString() : nl + told.join(nl)),
                 plat::vbOKOnly | plat::vbInformation);
    plat::OpenFolder(JoinPath(Paths().AppFolder, yearText));
}

bool BringInDayFile(const QString& from, const QString& to, QStringList* told,
                    bool* completedAtStart, const QByteArray* checked) {
    // Both outputs are reset before anything can fail, so no early return leaves lines or a flag
    // from a previous call.
    told->clear();
    if (completedAtStart) *completedAtStart = false;
    QByteArray bytes;
    QString error;
    // With checked bytes given, `from` is not opened at all, and what was written to it since the
    // check has no effect.
    if (checked)
        bytes = *checked;
    else if (!plat::ReadFileBytes(from, &bytes, &error)) {
        *told << error;
        // Nothing has been written at this point, so completedAtStart stays false and the caller
        // reports a plain failure.
        return false;
    }
    // The only step here that writes. Its result tells the three endings apart: written, failed,
    // or left for the next start to complete.
    const BroughtInDay done = BringInDay(to, bytes);
    if (!done.written) {
        *told = done.errors;
        if (completedAtStart) *completedAtStart = done.leftForTheStart;
        return false;
    }
    // before and after are both indexed by the kind's counterLine, so each kind is compared on its
    // own counter. A counter going from 57 to 60 adds one line; one that stays at 57 adds none.
    for (const DocumentKindFacts& f : DocumentKindTable()) {
        const qint32 before = done.before[size_t(f.counterLine)];
        const qint32 now = done.after[size_t(f.counterLine)];
        if (now != before)
            *told << QStringLiteral("L'ultimo numero di ") + CounterNoun(f.counter) +
                         QStringLiteral(" passa da ") + QString::number(before) +
                         QStringLiteral(" a ") + QString::number(now) +
                         QStringLiteral(", il numero più alto del giorno "
                                        "copiato e dell'anno.");
    }
    // Success does not depend on told: it stays empty when the day raised no counter.
    return true;
}
