#pragma once
// The rules of the start form, without its window: the chosen date and its
// weekday, the day key, the checks an opening makes, the working copy of a
// day, the last-number boxes and the scan of the last day file of the year.

#include "core/Numbering.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// "Gennaio" .. "Dicembre", list position 0 being January.
QStringList MonthNames();

// The whole-number value of a box's text: the number it starts with
// (blanks around it removed), 0 when it starts with none.
int WholeNumberValue(const QString& text);

// Day (as typed), month list position (0 = January, -1 = none) and year (as
// typed) as "dd/mm/yyyy"; "01/01/2014" when they do not form a real date.
QString ChosenDateText(const QString& dayText, int monthIndex, const QString& yearText);

// "(Domenica)" .. "(Sabato)" for a "dd/mm/yyyy" date text.
QString WeekdayLabel(const QString& dateText);

// The highest day of the month at list position monthIndex (0 = January) in
// the year typed, when the month has a limit the day box is kept within: 29
// or 28 for February (29 when the year's value is divisible by 4), 30 for
// April, June, September and November; 0 for every other month.
int MonthDayLimit(int monthIndex, const QString& yearText);

// True for exactly four digits.
bool IsYearText(const QString& year);

// True when the text is "dd/mm/yyyy" with digits only and names a real
// calendar date.
bool IsRealDate(const QString& dateText);

// The parts of the key of the chosen day: day (whole-number value, "00"),
// month (list position + 1, "00"), year (as typed, trimmed).
struct DayKeyParts {
    QString day, month, year;
    QString DayKey() const { return year + month + day; }    // "yyyymmdd"
    QString DayKeyDMY() const { return day + month + year; } // "ddmmyyyy"
};
DayKeyParts MakeDayKeyParts(const QString& dayText, int monthIndex, const QString& yearText);

// The numeric value of a text as the day-key comparisons read it (the number
// it starts with).
double KeyValue(const QString& key);

// Days before this key belong to the older day-book program, as long as the
// system date is after 1 March 2020.
constexpr int kOlderProgramCutOffKey = 20200302;
constexpr int kOlderProgramDateThreshold = 20200301;
// True when the chosen day must be opened by the older program.
bool BelongsToOlderProgram(const QString& dayKey, const QString& todayKey);

// The working copy "<dayKey>.dat" of a day in its year folder. When it does
// not exist yet it is made: a copy of the day file "<dayKey>.txt" when there
// is one, otherwise a day file holding the placeholder row. Returns its path,
// or an empty text after reporting that the copy could not be made.
QString PrepareWorkingCopy(const QString& yearFolder, const QString& dayKey);

// A last-number box: true and the number when the trimmed text is a whole
// number from 0 to 2,147,483,647 written in digits; false for anything else
// (an empty box included).
bool ReadLastNumberBox(const QString& text, qint32* value);

// The proposed last consignment-account number for the start form: looks at
// the day files of the year Day().DayYear (deleting empty last day files on
// the way) and gives the year's last account (LastNumberShown); "0" when the
// year has no folder or no day file. No counter is changed.
QString ScanLastDayFile();

// What a start-form box shows for the counter: the stored number, or the
// year Day().DayYear's last number when its documents (every day file, in
// any layout, and the register) carry a higher one; "Continua" stores it.
qint32 LastNumberShown(NumberCounter counter);

// The highest transport, invoice or credit-note number the rows of the
// year's day files carry, with the day that carries it; nothing when none
// (or for the accounts, whose numbers on rows may be typed and never
// printed).
std::optional<std::pair<qint32, QString>> HighestNumberOfYearDays(const QString& year,
                                                                  NumberCounter counter);
