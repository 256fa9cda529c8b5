/*
 * Checks number parsing, rounding, number formatting, string functions, collation, key codes and
 * unit conversion against tables of inputs and expected results. The decimal separator and the
 * default locale are shared state that the called functions read without taking them as arguments.
 * Tests with a decimal point therefore set the separator first, while those expecting a comma need
 * the comma in force when they start. The collation tests install a default locale for their scope
 * and run one common helper, which compares pairs of sample texts directly and by their sort keys.
 * The last test compares a number writer with Qt's own output on fixed border values and on random
 * ones.
 */
#include "platform/Vb.h"

#include <QLocale>
#include <QRandomGenerator>

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Reduces a comparison to -1, 0 or 1. A string compare promises only the sign of its result, while
// the functions tested here are expected to return exactly these three values.
int sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Sets the default locale for one test and puts the previous one back.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& l) { QLocale::setDefault(l); }
    // Runs at the end of the test's scope, also when a failed ASSERT leaves the test early, so the
    // next test never inherits this locale.
    ~DefaultLocale() { QLocale::setDefault(previous_); }

private:
    // A default-constructed QLocale takes the default in force at that moment. Members are
    // initialised before the constructor body runs, so this holds the former default; assigning it
    // after setDefault would save the new one.
    QLocale previous_;
};

} // namespace

// Reading stops at the first character that cannot continue the number, and text without a number
// gives 0. Blanks, tabs and line ends are skipped even between digits, so "\t8\n9" is 89. The
// comma always ends the number, D works as an exponent letter like E, and an exponent without
// digits is dropped. Four hex digits are read as a signed 16-bit value: &HFFFF is -1, while
// &H10000 is 65536.
TEST(Val, LeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},  {" 1 2", 12},   {"1.5", 1.5},   {"1,5", 1},     {"&H1F", 31},
        {"", 0},        {"-3e2", -300}, {"&h1f", 31},   {"&HFFFF", -1}, {"&H10000", 65536},
        {"&O17", 15},   {".5", 0.5},    {"abc", 0},     {"1.2.3", 1.2}, {"1D2", 100},
        {"  -  7", -7}, {"1e", 1},      {"+4", 4},      {"\t8\n9", 89}, {"5-3", 5},
        {"-", 0},       {"0012", 12},   {"2e-1x", 0.2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Unlike Val, the whole text must be a number. The point is a group separator here and is dropped
// without checking the group size, so "1.5" is 15; at the start or after the comma it makes the
// text invalid. Blanks are allowed around the number but not inside it, and "1e999" is refused
// because it exceeds the range of a double.
TEST(IsNumeric, WithDecimalComma) {
    struct Case {
        const char* text;
        bool numeric;
        double value;
    } cases[] = {
        {"1,5", true, 1.5},        {" 12 ", true, 12},  {"-3", true, -3},    {"+3", true, 3},
        {"1.234,5", true, 1234.5}, {"1.5", true, 15},   {",5", true, 0.5},   {"1,", true, 1},
        {"1e3", true, 1000},       {"&H1F", true, 31},  {"", false, 0},      {"   ", false, 0},
        {"abc", false, 0},         {"1,5,3", false, 0}, {",", false, 0},     {"1 2", false, 0},
        {"12abc", false, 0},       {"1e", false, 0},    {"-", false, 0},     {"+-5", false, 0},
        {".5", false, 0},          {"1,5.3", false, 0}, {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(IsNumeric(text), c.numeric) << c.text;
        // A value no case expects, so a conversion that reports success without writing its result
        // fails the test.
        double v = -99;
        EXPECT_EQ(ToDouble(text, &v), c.numeric) << c.text;
        // For refused texts only the returned flag is checked. The 0 in their table rows says
        // nothing about what the output holds after a failure.
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

// Point and comma swap roles: the comma now groups and is dropped, and a second point makes the
// text invalid.
TEST(IsNumeric, WithDecimalPoint) {
    SetSystemDecimalChar(QLatin1Char('.'));
    double v = 0;
    EXPECT_TRUE(ToDouble(QStringLiteral("1.5"), &v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_TRUE(ToDouble(QStringLiteral("1,234.5"), &v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_FALSE(IsNumeric(QStringLiteral("1.2.3")));
}

TEST(Rounding, HalvesToEven) {
    struct Case {
        double value;
        int result;
    } cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {-3.5, -4}, {0.5, 0},
                 {1.5, 2}, {2.4999, 2}, {2.6, 3},   {-0.4, 0},  {32767.4, 32767}};
    for (const Case& c : cases) {
        // Starts as true so that the test also proves that a successful call clears the flag.
        bool overflow = true;
        EXPECT_EQ(CInt(c.value, &overflow), c.result) << c.value;
        EXPECT_FALSE(overflow) << c.value;
        EXPECT_EQ(CLng(c.value), c.result) << c.value;
    }
    // The nearest double to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. Rounding works on the decimal digits instead: a tie after the odd 7 goes up to 2.68,
    // and a tie after the even 6 in 2.665 stays at 2.66.
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.675, 2), 2.68); // the 2.675 the number shows
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(RoundHalfEven(-1.5), -2);
    // Whole numbers: unchanged up to 15 digits, a negative zero is zero, and
    // beyond 15 digits only 15 significant digits are kept.
    struct Whole {
        double value, result;
    } wholes[] = {{1, 1},         {-7, -7},
                  {32767, 32767}, {999999999999999.0, 999999999999999.0},
                  {-0.0, 0},      {1234567890123456789.0, 1234567890123460000.0}};
    for (const Whole& w : wholes) {
        EXPECT_EQ(RoundHalfEven(w.value, 0), w.result) << w.value;
        EXPECT_EQ(RoundHalfEven(w.value, 2), w.result) << w.value;
        // Needs its own check because -0.0 == 0 holds, so the comparisons above would accept a
        // negative zero.
        EXPECT_FALSE(std::signbit(RoundHalfEven(w.value, 0)) && w.result == 0) << w.value;
    }
}

TEST(Rounding, OverflowIsClampedAndReported) {
    bool overflow = false;
    // The range is checked after rounding: 32767.5 ties to the even 32768, which no longer fits,
    // and is clamped. By the same rule -32768.5 becomes -32768 and fits.
    EXPECT_EQ(CInt(32767.5, &overflow), 32767);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(CInt(-40000, &overflow), -32768);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(CInt(-32768.5, &overflow), -32768); // even: no overflow
    EXPECT_FALSE(overflow);
    EXPECT_EQ(CLng(2147483647.5, &overflow), 2147483647);
    EXPECT_TRUE(overflow);
    // NaN has no nearest integer; it is reported as an overflow and gives the upper limit.
    EXPECT_EQ(CInt(std::nan(""), &overflow), 32767);
    EXPECT_TRUE(overflow);
}

// Halves go away from zero here, not to even as in CInt: -0.125 gives -0,13 and 2.5 gives 3. Ties
// are judged on the decimal digits, so 1.005 gives 1,01. A value that rounds to zero loses its
// sign. In a mask, 0 forces a digit and # shows one only if needed, yet the separator stays, as in
// "10,". A percent sign multiplies by 100, and quoted text is copied as it is.
TEST(Format, MasksWithDecimalComma) {
    struct Case {
        double value;
        const char* mask;
        const char* text;
    } cases[] = {
        {1234.5, "#0.00", "1234,50"},
        {0, "#0.00", "0,00"},
        {-0.004, "#0.00", "0,00"},
        {2.675, "#0.00", "2,68"},
        {1.005, "#0.00", "1,01"},
        {-0.125, "#0.00", "-0,13"},
        {1234567.5, "###,###,##0.00", "1.234.567,50"},
        {0, "###,###,##0.00", "0,00"},
        {999.999, "###,###,##0.00", "1.000,00"},
        {-1234.5, "###,###,##0.00", "-1.234,50"},
        {123, "###,###,##0.00", "123,00"},
        {1234567890123.0, "###,###,##0.00", "1.234.567.890.123,00"},
        {7, "0000", "0007"},
        {12345, "0000", "12345"},
        {5, "00", "05"},
        {-5, "00", "-05"},
        {0.5, "#.00", ",50"},
        {0, "#.00", ",00"},
        {12.5, "#.00", "12,50"},
        {1.2345, "#0.000", "1,235"},
        {10, "00.#", "10,"},
        {22.5, "00.#", "22,5"},
        {7, "000 ", "007 "},
        {-12.5, "00000.000", "-00012,500"},
        {2.5, "#0", "3"},
        {0, "#", ""},
        {0.125, "0.0%", "12,5%"},
        {5, "\"N.\"000", "N.005"},
        {1.1, "", "1,1"},
        {10, "", "10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.text))
            << c.value << " " << c.mask;
}

TEST(Format, MasksWithDecimalPoint) {
    // Masks keep their notation whatever the separator: the point marks the decimals and the comma
    // the grouping. Only the characters written to the result change.
    SetSystemDecimalChar(QLatin1Char('.'));
    EXPECT_EQ(Format(1234.5, QStringLiteral("###,###,##0.00")), QStringLiteral("1,234.50"));
    EXPECT_EQ(Format(0.5, QStringLiteral("#.00")), QStringLiteral(".50"));
    EXPECT_EQ(Format(1.1, QString()), QStringLiteral("1.1"));
}

// The C locale itself uses a point, so its comma is a special case and not something read from the
// locale. Each locale is passed as an argument, which leaves the default locale alone.
TEST(DecimalChar, FollowsTheLocaleAndIsTheCommaWithoutRegionalSettings) {
    const struct {
        QLocale locale;
        QChar expected;
    } cases[] = {
        {QLocale::c(), QLatin1Char(',')},
        {QLocale(QStringLiteral("C")), QLatin1Char(',')},
        {QLocale(QStringLiteral("POSIX")), QLatin1Char(',')},
        {QLocale(QLocale::Italian, QLocale::Italy), QLatin1Char(',')},
        {QLocale(QLocale::German, QLocale::Germany), QLatin1Char(',')},
        {QLocale(QLocale::English, QLocale::UnitedStates), QLatin1Char('.')},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QLatin1Char('.')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalCharOfLocale(c.locale), c.expected) << c.locale.name().toStdString();
}

TEST(Format, NoNumberGivesEmptyText) {
    // QString treats null and empty as equal, so this accepts either one.
    EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("#0.00")), QString());
    EXPECT_EQ(Format(std::numeric_limits<double>::infinity(), QStringLiteral("#0.00")), QString());
}

// Counts beyond the text give all of it and negative counts give an empty text. Mid counts from 1,
// and a length of -1 means up to the end. A start of 0 is raised to 1 without shortening the
// length, so ("abc", 0, 2) gives "ab", where QString::mid with the start less one would give only
// "a".
TEST(Strings, LeftRightMid) {
    const QString abc = QStringLiteral("abc");
    EXPECT_EQ(Left(abc, 0), QString());
    EXPECT_EQ(Left(abc, 2), QStringLiteral("ab"));
    EXPECT_EQ(Left(abc, 5), abc);
    EXPECT_EQ(Left(abc, -1), QString());
    EXPECT_EQ(Right(abc, 2), QStringLiteral("bc"));
    EXPECT_EQ(Right(abc, 9), abc);
    EXPECT_EQ(Right(abc, -2), QString());

    struct Case {
        const char* s;
        int start, length;
        const char* result;
    } mids[] = {{"abcdef", 2, 3, "bcd"}, {"abc", 3, -1, "c"},  {"abc", 4, -1, ""},
                {"abc", 2, 0, ""},       {"abc", 2, 10, "bc"}, {"abc", 0, 2, "ab"},
                {"", 1, 1, ""},          {"abc", 1, -1, "abc"}};
    for (const Case& c : mids)
        EXPECT_EQ(Mid(QString::fromUtf8(c.s), c.start, c.length), QString::fromUtf8(c.result))
            << c.s << " " << c.start << " " << c.length;
}

// Positions count from 1 and 0 means not found. An empty search text is found at the start
// position, except in an empty text, which gives 0. A start of 0 counts as 1, and one past the end
// finds nothing. Positions are characters, not UTF-8 bytes: "BC" is at 2 in "àbc".
TEST(Strings, InStr) {
    struct Case {
        const char* s;
        const char* find;
        int start;
        bool ignoreCase;
        int at;
    } cases[] = {
        {"abcabc", "c", 1, false, 3}, {"abcabc", "c", 4, false, 6}, {"abc", "C", 1, false, 0},
        {"abc", "C", 1, true, 3},     {"abc", "", 1, false, 1},     {"abc", "", 3, false, 3},
        {"", "", 1, false, 0},        {"abc", "x", 1, false, 0},    {"abc", "a", 4, false, 0},
        {"abc", "bc", 0, false, 2},   {"àbc", "BC", 1, true, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InStr(QString::fromUtf8(c.s), QString::fromUtf8(c.find), c.start, c.ignoreCase),
                  c.at)
            << c.s << " / " << c.find << " from " << c.start;
}

TEST(Strings, TrimAndCase) {
    EXPECT_EQ(Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(Trim(QStringLiteral("\ta \t")), QStringLiteral("\ta \t")); // blanks only, as VB
    EXPECT_EQ(LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
    EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
    EXPECT_EQ(UCase(QStringLiteral("però")), QStringLiteral("PERÒ"));
    EXPECT_EQ(LCase(QStringLiteral("PERÒ")), QStringLiteral("però"));
}

namespace {

// Chosen for pairs that are easy to order inconsistently: case variants, precomposed and combining
// accents, ß beside SS, blanks beside the empty text, punctuation and digits. The list does not
// depend on the locale, so it can be built once and reused under each.
const QStringList& collationSamples() {
    static const QStringList texts = {
        "orata",   "ORATA",   "Orata",   "b",          "A",          "a",  "à",
        "Àncora",  "ancora",  "zeta",    "Z",          "a b",        "ab", "a-b",
        "10",      "9",       "",        "  ",         "é",          "e",  "f",
        "Straße",  "STRASSE", "ß",       "rossi & c.", "ROSSI & C.", "Σ",  "σ",
        "x\u0301", "\u00e1",  "a\u0301", "0",          "_",          "~"};
    return texts;
}

// Every pair of sample texts compares as its sort keys do.
void expectKeysFollowComparison() {
    const QStringList& t = collationSamples();
    // Both loops run over the full list, so each pair is tried in both orders and each text
    // against itself. Keys and comparison both follow the default locale, which must stay in place
    // during the whole run.
    for (const QString& a : t)
        for (const QString& b : t) {
            const int byKey = sign(TextSortKey(a).compare(TextSortKey(b)));
            EXPECT_EQ(byKey, CompareText(a, b)) << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(TextSortKey(a) < TextSortKey(b), CompareText(a, b) < 0);
            const int byBytes = sign(TextSortKeyBytes(a).compare(TextSortKeyBytes(b)));
            EXPECT_EQ(byBytes, CompareText(a, b)) << a.toStdString() << " / " << b.toStdString();
        }
    // The comparison that stands for the keys, on the samples and on texts
    // as a sort joins them: long shared beginnings, control characters the
    // collation ignores.
    QStringList more = t;
    more << QStringLiteral("\u0001") << QStringLiteral("a\u0001b") << QStringLiteral("ab\u0001")
         << QStringLiteral("ORATA - A083721 - Mediterraneo Adriatico - L123 - 9,90")
         << QStringLiteral("orata - A083721 - Mediterraneo Adriatico - L123 - 9,9")
         << QStringLiteral("ORATA - A083721 - Mediterraneo Adriatico - L124 - 9,90")
         << QStringLiteral("ORATA - A083721 - Mediterraneo Adriàtico - L123 - 9,90");
    // The result is compared without sign(), so CompareSortKeys must return exactly -1, 0 or 1.
    // The reference is the byte key, not CompareText.
    for (const QString& a : more)
        for (const QString& b : more)
            EXPECT_EQ(CompareSortKeys(a, b), sign(TextSortKeyBytes(a).compare(TextSortKeyBytes(b))))
                << a.toStdString() << " / " << b.toStdString();
}

} // namespace

TEST(Collation, CaseIsIgnored) {
    EXPECT_EQ(CompareText(QStringLiteral("orata"), QStringLiteral("ORATA")), 0);
    EXPECT_EQ(CompareText(QStringLiteral("b"), QStringLiteral("A")), 1);
    EXPECT_EQ(CompareText(QStringLiteral("A"), QStringLiteral("b")), -1);
    EXPECT_EQ(CompareText(QString(), QStringLiteral("a")), -1);
    EXPECT_EQ(TextSortKey(QStringLiteral("orata")), TextSortKey(QStringLiteral("ORATA")));
    EXPECT_LT(TextSortKey(QStringLiteral("A")), TextSortKey(QStringLiteral("b")));
}

TEST(Collation, SortKeysFollowComparisonInTheDefaultLocale) {
    expectKeysFollowComparison();
}

TEST(Collation, ItalianLocale) {
    // Must be a named variable: a temporary would restore the old locale at the end of this
    // statement.
    DefaultLocale italian(QLocale(QLocale::Italian, QLocale::Italy));
    // Accented letters sort with their base letter, not after "z".
    EXPECT_EQ(CompareText(QStringLiteral("àb"), QStringLiteral("b")), -1);
    // The accent decides only when the base letters are equal: "Àncora" comes after "ancora",
    // although "àb" comes before "b".
    EXPECT_EQ(CompareText(QStringLiteral("Àncora"), QStringLiteral("ancora")), 1);
    EXPECT_EQ(CompareText(QStringLiteral("Orata"), QStringLiteral("oRATA")), 0);
    EXPECT_LT(TextSortKey(QStringLiteral("àb")), TextSortKey(QStringLiteral("b")));
    expectKeysFollowComparison();
}

// No particular order is expected here, only that keys and direct comparison agree.
TEST(Collation, CLocale) {
    DefaultLocale c(QLocale::c());
    expectKeysFollowComparison();
}

TEST(Collation, GermanLocale) {
    DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    expectKeysFollowComparison();
}

// The keypad flag separates keys that share a Qt code: 5 is 53 on the main row and 101 on the
// keypad, and plus is 187 or 107. Navigation keys keep their code on the keypad. Comma and period
// there both give 110, since the decimal key sends either one depending on the layout. A key
// without a counterpart gives 0.
TEST(Keys, VbKeyCodes) {
    struct Case {
        int qtKey;
        bool keypad;
        int vb;
    } cases[] = {
        {Qt::Key_F1, false, 112},    {Qt::Key_F2, false, vbKeyF2},  {Qt::Key_F12, false, 123},
        {Qt::Key_F5, true, 116},     {Qt::Key_0, true, 96},         {Qt::Key_5, true, 101},
        {Qt::Key_9, true, 105},      {Qt::Key_5, false, 53},        {Qt::Key_Plus, true, 107},
        {Qt::Key_Minus, true, 109},  {Qt::Key_Asterisk, true, 106}, {Qt::Key_Slash, true, 111},
        {Qt::Key_Comma, true, 110},  {Qt::Key_Period, true, 110},   {Qt::Key_Enter, true, 13},
        {Qt::Key_Return, false, 13}, {Qt::Key_Escape, false, 27},   {Qt::Key_A, false, 65},
        {Qt::Key_Z, false, 90},      {Qt::Key_Delete, false, 46},   {Qt::Key_PageDown, false, 34},
        {Qt::Key_Home, true, 36},    {Qt::Key_Down, true, 40},      {Qt::Key_Backspace, false, 8},
        {Qt::Key_Tab, false, 9},     {Qt::Key_Space, false, 32},    {Qt::Key_Plus, false, 187},
        {Qt::Key_Launch0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VbKeyCode(c.qtKey, c.keypad), c.vb) << std::hex << c.qtKey;
}

// One pixel is 15 twips, rounded to the nearest: 22 / 15 is about 1.47 and gives 1, 23 / 15 is
// about 1.53 and gives 2. Negative values mirror the positive ones.
TEST(Geometry, Twips) {
    EXPECT_EQ(TwipsToPixels(15), 1);
    EXPECT_EQ(TwipsToPixels(22), 1);
    EXPECT_EQ(TwipsToPixels(23), 2);
    EXPECT_EQ(TwipsToPixels(-23), -2);
    EXPECT_EQ(TwipsToPixels(8820), 588);
    EXPECT_EQ(PixelsToTwips(4), 60);
}

// The general text of a number is Qt's 'g' with 15 digits, character for
// character: documents' fingerprints on record hash it. Plain and exponent
// forms at their borders, signs, roundings of the 15th digit, binary
// fractions and amounts as the day's figures have them.
TEST(GeneralNumberText15, AsQtWritesIt) {
    // With 15 digits, 'g' changes to exponent form below 0.0001 and from 1e15 up. Rounding comes
    // first: 999999999999999.4 stays plain, while 999999999999999.6 rounds up to 1e+15.
    QList<double> values = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.1 + 0.2,
                            12.5,
                            -3.75,
                            1234.56,
                            0.0001,
                            0.00001,
                            -0.000099999999,
                            123456789012345.0,
                            999999999999999.0,
                            999999999999999.4,
                            999999999999999.6,
                            1e15,
                            1e16,
                            -1e15,
                            2.675,
                            1.0 / 3.0,
                            2.0 / 3.0,
                            100.0 / 7.0,
                            0.5,
                            1e-300,
                            1.7976931348623157e308,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            0.01,
                            -0.01,
                            0.1,
                            -0.5,
                            10.0,
                            100.1,
                            0.07,
                            9999999999999.99,
                            -9999999999999.99,
                            1e13,
                            1e13 - 0.01,
                            0.015,
                            1.005};
    // The fixed seed gives the same values on every run, so a failure can be reproduced.
    QRandomGenerator rng(15);
    for (int i = 0; i < 20000; ++i) {
        // Weights, prices and amounts in cents, and any double's bits.
        values << double(rng.bounded(1, 10000000)) / 100.0 * (i % 2 ? 1 : -1);
        values << double(rng.bounded(1, 600)) * double(rng.bounded(1, 3550)) / 1000.0;
        // Cents of any size the fast path takes, and tenths.
        values << double(qint64(rng.generate64() % 1000000000000000ULL)) / 100.0;
        values << double(rng.bounded(-100000, 100000)) / 10.0;
        // Random bits also reach very large and very small exponents, subnormals and NaN. Copying
        // them with memcpy is well defined, unlike reading the integer through a double pointer.
        quint64 bits = rng.generate64();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        values << any;
    }
    // Texts are compared, not numbers, so NaN can match and a lost minus on zero would show.
    // ASSERT stops at the first difference instead of reporting up to about 100,000 of them.
    for (double v : values)
        ASSERT_EQ(plat::GeneralNumberText15(v), QString::number(v, 'g', 15)) << v;
}
