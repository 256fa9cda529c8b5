#pragma once
// Copying the file of the day chosen on the start form between the program's
// year folder and the root of a removable drive (a USB stick), in both
// directions, with the drive picked in the drive chooser xdisk.

#include <QString>
#include <QStringList>

enum class TransferDirection { Export, Import };
// The start form words its boxes in two ways: the buttons' wording and the
// wording of a mouse press on "Copia in..".
enum class TransferWording { Button, Mouse };

struct TransferTexts {
    QString confirmFirst;  // "OK per copiare ... del giorno "
    QString confirmSecond; // "su chiavetta...(esportazione)" ...
    QString copied;        // "è stato copiato in " ...
    QString missing;       // "non è stato trovato" / "non trovato"
};
TransferTexts TransferTextsFor(TransferDirection direction, TransferWording wording);

// The day file's name from the start form's boxes as they stand: the year
// text, the month position + 1 as two digits, the day text and ".txt". True
// only when that names a real day: a four-digit year, a two-digit day and a
// real date; the name is set in both cases.
bool TransferDayFileName(const QString& dayText, int monthIndex, const QString& yearText,
                         QString* name);

// The confirmation: the first part, day text, "/", month position + 1 (no
// leading zero), "/", year text, CR LF and the second line.
QString TransferConfirmationText(TransferDirection direction, TransferWording wording,
                                 const QString& dayText, int monthIndex, const QString& yearText);

// Copies a file byte for byte over `to` (replaced whole, atomically: a failed
// copy leaves the old file). False and the reason in *error on failure.
bool CopyDayFile(const QString& from, const QString& to, QString* error);

// The whole command: checks the boxes (a date that is not real is refused
// before any path is made), asks for confirmation, opens the drive chooser,
// copies (asking before an import replaces the local file) and says how it
// went; a copy that fails is reported. A successful import, and an export
// whose local file is missing, open a folder in the file manager.
void TransferDay(TransferDirection direction, TransferWording wording, const QString& dayText,
                 int monthIndex, const QString& yearText);

// Brings in the day file `from` (numbered on another machine) as `to`: the
// day file, the register's record of the documents it carries (numbered
// elsewhere, so its accounts count) and the latest year's counters raised
// to them are written in one group (store/YearLedger.h, BringInDay), all or
// nothing. True when the group is on the disk; *told gets one line for each
// counter that moved ("L'ultimo numero di DDT passa da 100 a 120, ...").
// False when nothing was copied (*told says why) or, with *completedAtStart
// set, when the copy was interrupted and the next start completes it.
// `checked`: the bytes of `from` that were checked before (the copy writes
// them, without reading `from` again).
bool BringInDayFile(const QString& from, const QString& to, QStringList* told,
                    bool* completedAtStart = nullptr, const QByteArray* checked = nullptr);
