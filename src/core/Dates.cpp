/*
 * Moves dates held as text one day forward or back, and turns eight-digit day keys into slashed
 * dates. The two day steps share one path: the format name picks a form, the text is cut into day,
 * month and year at that form's fixed positions, the numbers are stepped, and the result is
 * written back in the same form. The key conversions bypass that path and only rearrange
 * characters. No state is kept between calls.
 */
#include "core/Dates.h"

#include "platform/Vb.h"

#include <optional>

namespace {

enum class DateForm { DayKey, LotDate, Printed, PrintedShort };

// Case is ignored, but blanks are not trimmed. For a name that matches none of the four, both day
// steps return early and leave the caller's result as it was.
std::optional<DateForm> formOf(const QString& formatName) {
    const QString f = formatName.toLower();
    if (f == QLatin1String("yyyymmdd")) return DateForm::DayKey;
    if (f == QLatin1String("yymmdd")) return DateForm::LotDate;
    if (f == QLatin1String("dd/mm/yyyy")) return DateForm::Printed;
    if (f == QLatin1String("dd/mm/yy")) return DateForm::PrintedShort;
    return std::nullopt;
}

struct DayMonthYear {
    int day = 0, month = 0, year = 0;
};

// A part of a date text as a 16-bit number (no digits gives 0).
int partValue(const QString& part) {
    return plat::CInt(plat::Val(part));
}

// Positions count from 1 and the separators are skipped unchecked, so 05-03-2024 reads like
// 05/03/2024. Nothing here checks that the parts make a real date.
DayMonthYear readDate(const QString& date, DateForm form) {
    DayMonthYear d;
    switch (form) {
    case DateForm::DayKey:
        d.day = partValue(plat::Right(date, 2));
        d.month = partValue(plat::Mid(date, 5, 2));
        d.year = partValue(plat::Left(date, 4));
        break;
    case DateForm::LotDate:
        d.day = partValue(plat::Right(date, 2));
        d.month = partValue(plat::Mid(date, 3, 2));
        d.year = partValue(plat::Left(date, 2)) + 2000;
        break;
    case DateForm::Printed:
        d.day = partValue(plat::Left(date, 2));
        d.month = partValue(plat::Mid(date, 4, 2));
        d.year = partValue(plat::Right(date, 4));
        break;
    case DateForm::PrintedShort:
        d.day = partValue(plat::Left(date, 2));
        d.month = partValue(plat::Mid(date, 4, 2));
        d.year = partValue(plat::Right(date, 2)) + 2000;
        break;
    }
    return d;
}

// February has 29 days in every year divisible by 4. A month number outside
// 1..12 (a text that is no date) is given 31 days.
int monthLength(int month, int year) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return year % 4 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

// At least `width` digits, leading zeros kept; a negative number keeps its
// sign in front.
QString digits(int value, int width) {
    // Widened to 64 bits before negating, because the lowest int has no positive counterpart.
    const QString n = QString::number(value < 0 ? -qint64(value) : qint64(value));
    return (value < 0 ? QStringLiteral("-") : QString()) + n.rightJustified(width, u'0');
}

// The two digits of a year in the short forms, which always mean 2000 to
// 2099: the day after 31/12/99 is 01/01/00, the day before 01/01/00 is
// 31/12/99.
QString shortYear(int year) {
    // The remainder of a negative number is negative in C++, hence the added 100: 1999 gives -1,
    // then 99.
    return digits(((year - 2000) % 100 + 100) % 100, 2);
}

QString writeDate(const DayMonthYear& d, DateForm form) {
    const QString dd = digits(d.day, 2), mm = digits(d.month, 2);
    switch (form) {
    case DateForm::DayKey:
        return digits(d.year, 4) + mm + dd;
    case DateForm::LotDate:
        return shortYear(d.year) + mm + dd;
    case DateForm::Printed:
        return dd + u'/' + mm + u'/' + digits(d.year, 4);
    case DateForm::PrintedShort:
        return dd + u'/' + mm + u'/' + shortYear(d.year);
    }
    return QString();
}

QString keyToText(const QString& key) {
    return plat::Right(key, 2) + u'/' + plat::Mid(key, 5, 2) + u'/' + plat::Left(key, 4);
}

} // namespace

void NextDayText(const QString& date, QString& result, const QString& formatName) {
    const auto form = formOf(formatName);
    if (!form) return;
    DayMonthYear d = readDate(date, *form);
    d.day += 1;
    // With 20240228 the day becomes 29, which February 2024 has, so it stays; from 20240229 it
    // becomes 30 and rolls to 20240301.
    if (d.day > monthLength(d.month, d.year)) {
        d.day = 1;
        if (d.month >= 12) {
            d.month = 1;
            d.year += 1;
        } else {
            d.month += 1;
        }
    }
    result = writeDate(d, *form);
}

void PreviousDayText(const QString& date, QString& result, const QString& formatName) {
    const auto form = formOf(formatName);
    if (!form) return;
    DayMonthYear d = readDate(date, *form);
    if (d.day < 2) {
        if (d.month <= 1) {
            d.month = 12;
            d.year -= 1;
        } else {
            d.month -= 1;
        }
        // Needs the month and year already stepped back: 01/03/2024 takes February's length,
        // giving 29/02/2024.
        d.day = monthLength(d.month, d.year);
    } else {
        d.day -= 1;
    }
    result = writeDate(d, *form);
}

QString DateKeyToText(const QString& dayKey) {
    return keyToText(plat::Trim(dayKey));
}

// Unlike DateKeyToText, blanks around the key are kept and shift the characters picked.
QString DateKeyToText2(const QString& dayKey) {
    return keyToText(dayKey);
}
