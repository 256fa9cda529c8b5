// Whole-cent amounts: the one rounding step, the Italian texts, percentages.

#include "core/Money.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(CentsTest, RoundsHalvesAwayFromZeroOnTheWrittenValue) {
    const struct {
        double euros;
        qint64 cents;
    } cases[] = {
        {12.524, 1252}, // 1,010 kg x 12,40
        {1.010 * 12.40, 1252},
        {2.675, 268}, // binary value just below the half
        {1.005, 101},
        {-1.005, -101}, // credit notes round the same way, mirrored
        {0.125, 13},
        {-0.125, -13},
        {0.124999, 12},
        {0.004999, 0},
        {0.005, 1},
        {-0.004, 0},
        {0, 0},
        {2.5 * 1.01, 253}, // 2,525 as written
        {999999999.995, 100000000000},
        {37685.08, 3768508},
    };
    // The half is judged on the decimal value as written: 2.675 is stored slightly below itself,
    // yet must give 268. The allowance for that has to stay small, since 0.124999 is 12.4999 cents
    // and must still give 12. Round and TryRound must agree on every amount that fits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.euros);
        const std::optional<Cents> r = Cents::TryRound(c.euros);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->cents(), c.cents);
        EXPECT_EQ(Cents::Round(c.euros).cents(), c.cents);
    }
}

TEST(CentsTest, RefusesWhatCannotBeCountedInCents) {
    // The limit is far below what a qint64 could hold: 1e12 euros would be 1e14 cents and is
    // refused all the same. TryRound reports the refusal by giving no value, while Round returns
    // zero, so a caller that must notice the difference needs TryRound.
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), 1e308, 1e12, -2e12}) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(Cents::TryRound(v).has_value());
        EXPECT_EQ(Cents::Round(v), Cents());
    }
}

TEST(CentsTest, WholeCentValuesComeBackUnchanged) {
    // The documents keep their amounts as doubles of whole cents; rounding one
    // again must give the same cents, however the double was summed.
    for (qint64 c : {qint64(0), qint64(1), qint64(-1), qint64(1377), qint64(-700),
                     qint64(123456789), qint64(99999999999)}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Cents::Round(Cents::FromCents(c).euros()).cents(), c);
    }
    // 0.1 has no exact binary form, so a thousand additions do not land exactly on 100; rounding
    // must absorb the error and give 10000 cents.
    double sum = 0;
    for (int i = 0; i < 1000; ++i)
        sum += 0.1;
    EXPECT_EQ(Cents::Round(sum).cents(), 10000);
}

TEST(CentsTest, ParsesTheItalianForm) {
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"1.234,56", 123456},
        {"1234,56", 123456},
        {"-0,50", -50},
        {"-0,5", -50},
        {"+7,05", 705},
        {" 12 ", 1200},
        {"1.234.567", 123456700},
        {"0", 0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {",50", std::nullopt},
        {"12,", std::nullopt},
        {"12,345", std::nullopt}, // three decimals are no amount
        {"1.23", std::nullopt},   // "." groups three digits
        {"1234.567", std::nullopt},
        {"1..234", std::nullopt},
        {".234", std::nullopt},
        {"1.234,5,6", std::nullopt},
        {"12 34", std::nullopt},
        {"8.5", std::nullopt},
    };
    // A single decimal counts as tens of cents, so "-0,5" is -50, with the sign kept although the
    // whole part is zero. Dots are accepted only in front of full groups of three digits, and a
    // comma needs digits on both sides.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Cents> r = Cents::Parse(QString::fromUtf8(c.text));
        // This must stop the test on a mismatch, because both optionals are dereferenced below.
        ASSERT_EQ(r.has_value(), c.cents.has_value());
        if (r) {
            EXPECT_EQ(r->cents(), *c.cents);
        }
    }
}

TEST(CentsTest, FormatsAndParsesBack) {
    const struct {
        qint64 cents;
        const char* grouped;
        const char* plain;
    } cases[] = {
        {0, "0,00", "0,00"},
        {5, "0,05", "0,05"},
        {-5, "-0,05", "-0,05"},
        {123456, "1.234,56", "1234,56"},
        {-123456789, "-1.234.567,89", "1234567,89"},
        {100000, "1.000,00", "1000,00"},
        {99999, "999,99", "999,99"},
    };
    for (const auto& c : cases) {
        const Cents v = Cents::FromCents(c.cents);
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(v.format(), QString::fromUtf8(c.grouped));
        // The grouped text has to be readable by Parse again without loss, minus sign and
        // thousands dots included.
        EXPECT_EQ(Cents::Parse(v.format()), v);
        // The digits are the bare count of cents with no separators: 1.234,56 euros gives
        // "123456".
        EXPECT_EQ(v.digits(), QString::number(c.cents));
    }
    // The plain form drops only the thousands dots; the sign and the two decimals stay.
    EXPECT_EQ(Cents::FromCents(-123456789).formatPlain(), QStringLiteral("-1234567,89"));
    EXPECT_EQ(Cents::FromCents(100000).formatPlain(), QStringLiteral("1000,00"));
}

TEST(CentsTest, PercentRoundsOnce) {
    const struct {
        qint64 cents;
        double rate;
        qint64 expected;
    } cases[] = {
        {1252, 10, 125}, {125, 10, 13},     {-125, 10, -13}, {10000, 22, 2200},
        {18906, 4, 756}, {333, 8.5, 28},    {0, 22, 0},      {1, 50, 1},
        {-1, 50, -1},    {19999, 22, 4400}, {4545, 10, 455},
    };
    // The result is rounded to whole cents with halves away from zero: 10% of 125 is 12.5 and
    // gives 13, 10% of -125 gives -13, and 22% of 19999 is 4399.78 and gives 4400.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cents << " at " << c.rate);
        EXPECT_EQ(Cents::FromCents(c.cents).percent(c.rate).cents(), c.expected);
    }
}

TEST(CentsTest, ArithmeticAndOrder) {
    // 1252 plus 125 makes 1377, and taking 1377 away again must leave exactly zero.
    Cents a = Cents::FromCents(1252);
    a += Cents::FromCents(125);
    EXPECT_EQ(a.cents(), 1377);
    a -= Cents::FromCents(1377);
    EXPECT_TRUE(a.isZero());
    // A default Cents is zero, which makes it the value to compare signs against.
    EXPECT_LT(Cents::FromCents(-1), Cents());
    EXPECT_EQ((-Cents::FromCents(700)).digits(), QStringLiteral("-700"));
    EXPECT_EQ((Cents::FromCents(5) - Cents::FromCents(7)).cents(), -2);
}

} // namespace
