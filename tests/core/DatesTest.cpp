/*
 * Checks the day-stepping and date-formatting functions of core/Dates.h by comparing their text
 * output with literal expected strings. The stepping functions take a date, a QString they write
 * the answer into, and a format naming the layout; the tests cover single steps, rejected formats
 * and a long chain of steps. The key-to-text functions return their answer instead, and are
 * checked for how they treat spaces around an eight-digit key.
 */
#include "core/Dates.h"

#include <gtest/gtest.h>

TEST(DateTexts, NextAndPreviousDay) {
    struct Case {
        bool next;
        const char* date;
        // Letter case doesn't matter: the rows with "yyYYmmdd" and "DD/MM/YYYY" expect the same
        // layouts as their lowercase forms.
        const char* format;
        const char* result;
    } cases[] = {
        // The year ends, in each of the four forms.
        {true, "20231231", "yyyymmdd", "20240101"},
        {true, "231231", "yymmdd", "240101"},
        {true, "31/12/2023", "dd/mm/yyyy", "01/01/2024"},
        {true, "31/12/23", "dd/mm/yy", "01/01/24"},
        // February: every year divisible by 4 has 29 days, 2100 included.
        {true, "20240228", "yyyymmdd", "20240229"},
        {true, "20230228", "yyyymmdd", "20230301"},
        {true, "20240229", "yyyymmdd", "20240301"},
        {true, "28/02/2024", "dd/mm/yyyy", "29/02/2024"},
        {true, "28/02/2100", "dd/mm/yyyy", "29/02/2100"},
        {true, "240228", "yymmdd", "240229"},
        {true, "28/02/23", "dd/mm/yy", "01/03/23"},
        {true, "20230430", "yyyymmdd", "20230501"},
        {true, "30/04/2023", "dd/mm/yyyy", "01/05/2023"},
        {true, "20230131", "yyyymmdd", "20230201"},
        {true, "20230101", "yyyymmdd", "20230102"}, // leading zeros kept
        {true, "090109", "yymmdd", "090110"},
        {true, "20230101", "yyYYmmdd", "20230102"},
        {true, "01/01/2023", "DD/MM/YYYY", "02/01/2023"},
        {false, "20240301", "yyyymmdd", "20240229"},
        {false, "20230301", "yyyymmdd", "20230228"},
        {false, "240301", "yymmdd", "240229"},
        {false, "01/03/2024", "dd/mm/yyyy", "29/02/2024"},
        {false, "20240101", "yyyymmdd", "20231231"},
        {false, "01/01/2024", "dd/mm/yyyy", "31/12/2023"},
        {false, "01/01/24", "dd/mm/yy", "31/12/23"},
        {false, "240101", "yymmdd", "231231"},
        {false, "20230501", "yyyymmdd", "20230430"},
        {false, "20230801", "yyyymmdd", "20230731"},
        {false, "20230102", "yyyymmdd", "20230101"},
        {false, "10/10/2023", "dd/mm/yyyy", "09/10/2023"},
        // Two-digit years stay within 2000 to 2099: they wrap, never three digits.
        {true, "31/12/99", "dd/mm/yy", "01/01/00"},
        {true, "991231", "yymmdd", "000101"},
        {false, "01/01/00", "dd/mm/yy", "31/12/99"},
        {false, "000101", "yymmdd", "991231"},
        {true, "31/12/2099", "dd/mm/yyyy", "01/01/2100"},
        // Not a date: each part reads as the number of its characters.
        {true, "abcdefgh", "yyyymmdd", "00000001"},
        {true, "2024013x", "yyyymmdd", "20240104"}, // day "3x" reads 3
    };
    for (const Case& c : cases) {
        // No row expects "before", so a call that leaves the result unwritten fails its row
        // instead of passing on a leftover value.
        QString result = QStringLiteral("before");
        if (c.next)
            NextDayText(QString::fromLatin1(c.date), result, QString::fromLatin1(c.format));
        else
            PreviousDayText(QString::fromLatin1(c.date), result, QString::fromLatin1(c.format));
        // EXPECT_EQ lets the remaining rows run after a failure. All rows share this one check, so
        // the message has to name the direction, date and format.
        EXPECT_EQ(result, QString::fromLatin1(c.result))
            << (c.next ? "next " : "previous ") << c.date << " " << c.format << " gave "
            << result.toStdString();
    }
}

TEST(DateTexts, UnknownFormatLeavesTheResult) {
    // "ddmmyy" has the same letters and length as the accepted "yymmdd", so the order of the parts
    // must match too.
    for (const char* format : {"yyyy-mm-dd", "", "ddmmyy"}) {
        QString result = QStringLiteral("earlier");
        NextDayText(QStringLiteral("20240101"), result, QString::fromLatin1(format));
        EXPECT_EQ(result, QStringLiteral("earlier")) << format;
        // Reuses the result from the call above, which must still hold "earlier" for this check to
        // mean anything.
        PreviousDayText(QStringLiteral("20240101"), result, QString::fromLatin1(format));
        EXPECT_EQ(result, QStringLiteral("earlier")) << format;
    }
}

TEST(DateTexts, SteppingThroughAYear) {
    // A day key stepped forward 366 times through 2024 reaches the next year,
    // and stepped back returns to its start.
    QString key = QStringLiteral("20240101");
    // The same string is both input and result, so the date must be read before the result is
    // overwritten. 2024 has 29 February, hence 366 steps; 365 would stop at 20241231.
    for (int i = 0; i < 366; ++i)
        NextDayText(key, key, QStringLiteral("yyyymmdd"));
    EXPECT_EQ(key, QStringLiteral("20250101"));
    // Starts from the key the forward loop left, so an error there also shows up in the final
    // comparison.
    for (int i = 0; i < 366; ++i)
        PreviousDayText(key, key, QStringLiteral("yyyymmdd"));
    EXPECT_EQ(key, QStringLiteral("20240101"));
}

TEST(DateTexts, DayKeyToPrintedDate) {
    EXPECT_EQ(DateKeyToText(QStringLiteral("20240315 ")), QStringLiteral("15/03/2024"));
    // Leading spaces would shift the year, month and day positions unless they are removed before
    // the key is split.
    const QString constant = QStringLiteral("  20240315");
    EXPECT_EQ(DateKeyToText(constant), QStringLiteral("15/03/2024"));
    EXPECT_EQ(DateKeyToText(QStringLiteral("20241231")), QStringLiteral("31/12/2024"));

    EXPECT_EQ(DateKeyToText2(QStringLiteral("20240315")), QStringLiteral("15/03/2024"));
    // The trailing space makes the key nine characters long. The expected day "5 " is its last two
    // characters, while month and year still match their places counted from the start.
    EXPECT_EQ(DateKeyToText2(QStringLiteral("20240315 ")),
              QStringLiteral("5 /03/2024")); // not trimmed
}
