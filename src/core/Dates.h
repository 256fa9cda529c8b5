#pragma once
// Date texts in the program's four fixed forms: the day key "yyyymmdd", the
// lot date "yymmdd", the printed date "dd/mm/yyyy" and its short form
// "dd/mm/yy". Stepping a day uses the program's own calendar: February has 29
// days in every year divisible by 4 (no century rule); two-digit years are
// 2000 to 2099.
//
// Format names are matched without regard to case ("yyYYmmdd" is
// "yyyymmdd").

#include <QString>

// Writes the day after `date` into `result`, in the same format. With a
// format name that is none of the four, `result` is left as it was. The date
// is not checked: each part is the number its characters read as (no digits
// gives 0).
void NextDayText(const QString& date, QString& result, const QString& formatName);

// Writes the day before `date` into `result`, as NextDayText.
void PreviousDayText(const QString& date, QString& result, const QString& formatName);

// "yyyymmdd" to "dd/mm/yyyy": the last two characters, "/", characters 5 and
// 6, "/", the first four characters, of the key without blanks around it.
[[nodiscard]] QString DateKeyToText(const QString& dayKey);

// As DateKeyToText, without trimming.
QString DateKeyToText2(const QString& dayKey);
