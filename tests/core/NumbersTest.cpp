/*
 * Checks how numbers pass between text and double when the decimal character is a comma or a
 * point. The cases share two pieces of process-wide state: the character set through
 * plat::SetSystemDecimalChar and the pair held in Vals(). Except for ComputersOwnBeforeStartUp,
 * each test sets the computer's character before it converts anything. The table-driven tests
 * repeat their rows under both characters, so a result that should not depend on the computer is
 * proved on each.
 */
#include "core/Numbers.h"
#include "core/Globals.h"
#include "platform/Vb.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

// Sets the computer's decimal character and the program-wide characters as
// start-up does.
void useDecimal(char c) {
    plat::SetSystemDecimalChar(QLatin1Char(c));
    // Must follow the call above, because detection reads the character just set. Detection also
    // fills ForeignDecimalChar, so only its return value needs storing here.
    Vals().DecimalSeparator = DetectDecimalSeparator();
}

} // namespace

TEST(DecimalCharacter, DetectedFromTheComputer) {
    plat::SetSystemDecimalChar(QLatin1Char(','));
    EXPECT_EQ(DetectDecimalSeparator(), QStringLiteral(","));
    // ForeignDecimalChar is read after detection because the call above sets it as a side effect,
    // always to the opposite character.
    EXPECT_EQ(Vals().ForeignDecimalChar, QStringLiteral("."));
    plat::SetSystemDecimalChar(QLatin1Char('.'));
    EXPECT_EQ(DetectDecimalSeparator(), QStringLiteral("."));
    EXPECT_EQ(Vals().ForeignDecimalChar, QStringLiteral(","));
}

TEST(DecimalCharacter, ComputersOwnBeforeStartUp) {
    // No start-up has run: the computer's character (pinned to ",") is used.
    ASSERT_TRUE(Vals().DecimalSeparator.isEmpty());
    // With DecimalSeparator still empty, DecimalChar falls back to the computer's character. This
    // test sets neither value itself, so it holds only in a process where nothing has assigned
    // them otherwise.
    EXPECT_EQ(DecimalChar(), QStringLiteral(","));
    EXPECT_EQ(ForeignChar(), QStringLiteral("."));
    QString t = QStringLiteral("12.5");
    EXPECT_EQ(ToSystemDecimal(t), QStringLiteral("12,5"));
}

TEST(NumberTexts, EdgeCases) {
    // ToSys swaps only the first foreign character, so "1.234.5" becomes "1,234.5" on a comma
    // computer, while All swaps every one and gives "1,234,5". NoPoint and IfPoint turn the first
    // comma into a point whatever the computer: NoPoint only if the text has no point yet, IfPoint
    // only if it already has one, as in "1.2,3,4" to "1.2.3,4".
    enum Proc { ToSys, NoPoint, IfPoint, All };
    struct Case {
        Proc proc;
        const char* computer; // "," "." or "either"
        const char* input;
        const char* result;
    } cases[] = {
        {ToSys, ",", "12.5", "12,5"},
        {ToSys, ",", "12,5", "12,5"},
        {ToSys, ".", "12,5", "12.5"},
        {ToSys, ",", "1.234.5", "1,234.5"},
        {ToSys, "either", "", ""},
        {ToSys, "either", "15", "15"},
        {NoPoint, "either", "6,5", "6.5"},
        {NoPoint, "either", "1.234,5", "1.234,5"},
        {NoPoint, "either", "1,2,3", "1.2,3"},
        {IfPoint, "either", "6,5", "6,5"},
        {IfPoint, "either", "1.234,5", "1.234.5"},
        {IfPoint, "either", "1.2,3,4", "1.2.3,4"},
        {All, ",", "1.5", "1,5"},
        {All, ",", "1.234.5", "1,234,5"},
        {All, ",", "1.234,5", "1.234,5"},
        {All, ".", "1,234,5", "1.234.5"},
        {All, "either", "15", "15"},
        {All, "either", "", ""},
    };
    for (const Case& c : cases) {
        const QString computer = QString::fromLatin1(c.computer);
        for (char d : {',', '.'}) {
            // An "either" row runs twice, once for each character; a row naming one character is
            // skipped for the other.
            if (computer != QLatin1String("either") && computer != QString(QLatin1Char(d)))
                continue;
            useDecimal(d);
            const QString input = QString::fromUtf8(c.input);
            const QString expected = QString::fromUtf8(c.result);
            switch (c.proc) {
            case ToSys:
                EXPECT_EQ(ToSystemDecimal(input), expected) << c.input << " on " << d;
                break;
            case NoPoint:
                EXPECT_EQ(CommaToPointIfNoPoint(input), expected) << c.input << " on " << d;
                break;
            case IfPoint:
                EXPECT_EQ(CommaToPointIfPoint(input), expected) << c.input << " on " << d;
                break;
            case All:
                EXPECT_EQ(ToSystemDecimalAll(input), expected) << c.input << " on " << d;
                break;
            }
        }
    }
}

TEST(NumberTexts, ConversionAllReadsTheComputerAfresh) {
    // The program-wide character says "." but the computer now writes ",".
    Vals().DecimalSeparator = QStringLiteral(".");
    // Both stored characters are set by hand to disagree with the computer. A conversion relying
    // on them would look for commas and leave "2.5" as it is.
    Vals().ForeignDecimalChar = QStringLiteral(",");
    plat::SetSystemDecimalChar(QLatin1Char(','));
    EXPECT_EQ(ToSystemDecimalAll(QStringLiteral("2.5")), QStringLiteral("2,5"));
}

TEST(AmountFormat, SameTextWhateverTheComputer) {
    struct Case {
        const char* computer;
        // "A" picks FormatAmount, which does not group thousands, "T2" and "T3" the grouping forms
        // with two and three decimals; any other text falls through to FormatThousandsN.
        const char* proc;
        double value;
        int n; // FormatThousandsN only
        const char* text;
    } cases[] = {
        {"either", "T2", 0, 0, "0,00"},
        {"either", "T2", 999.999, 0, "1.000,00"},
        {".", "T2", -1234.5, 0, "-1.234,50"},
        {"either", "T2", -1234.5, 0, "-1.234,50"},
        {"either", "T2", 1234567.5, 0, "1.234.567,50"},
        {"either", "T2", 12.345, 0, "12,35"},
        {"either", "T2", 1234567890123.0, 0, "1.234.567.890.123,00"},
        {"either", "A", 1234567.5, 0, "1234567,50"},
        {"either", "A", 1234.5, 0, "1234,50"},
        {"either", "A", 0.125, 0, "0,13"},
        {"either", "A", -0.125, 0, "-0,13"},
        {"either", "A", 2.675, 0, "2,68"},
        {"either", "A", -0.001, 0, "0,00"},
        {"either", "T3", 1234567.5, 0, "1.234.567,500"},
        {"either", "T3", 0.0005, 0, "0,001"},
        {"either", "TN", 2.5, 4, "2,5000"},
        {"either", "TN", 1234.5, 1, "1.234,5"},
        {"either", "TN", 1234.5, 0, "1.235"},
        {"either", "TN", 1234567.25, 2, "1.234.567,25"},
        {"either", "TN", 1234.5, -1, "1.235"},
    };
    for (const Case& c : cases) {
        const QString computer = QString::fromLatin1(c.computer);
        for (char d : {',', '.'}) {
            if (computer != QLatin1String("either") && computer != QString(QLatin1Char(d)))
                continue;
            useDecimal(d);
            const QString proc = QString::fromLatin1(c.proc);
            QString got;
            if (proc == QLatin1String("A"))
                got = FormatAmount(c.value);
            else if (proc == QLatin1String("T2"))
                got = FormatThousands2(c.value);
            else if (proc == QLatin1String("T3"))
                got = FormatThousands3(c.value);
            else
                got = FormatThousandsN(c.value, qint16(c.n));
            EXPECT_EQ(got, QString::fromUtf8(c.text)) << c.proc << " " << c.value << " on " << d;
        }
    }
}

TEST(AmountFormat, NoNumberGivesEmptyText) {
    useDecimal('.');
    // QString compares a null and an empty string as equal, so either one passes.
    EXPECT_EQ(FormatThousands2(std::numeric_limits<double>::quiet_NaN()), QString());
    EXPECT_EQ(FormatAmount(std::numeric_limits<double>::infinity()), QString());
}

TEST(TypedNumber, ForeignDecimalCharacterIsReadOnEitherComputer) {
    struct Case {
        const char* typed;
        bool number;
        double value;
    } cases[] = {
        {"8.5", true, 8.5},    {"8,5", true, 8.5},      {" 12.50 ", true, 12.5},
        {"12,50", true, 12.5}, {"-3,25", true, -3.25},  {"+4", true, 4},
        {"22", true, 22},      {"1.234,5", false, 0}, // a thousands separator is never read as one
        {"1,234.5", false, 0}, {"1.234.567", false, 0}, {"", false, 0},
        {"   ", false, 0},     {"abc", false, 0},       {"8.5%", false, 0},
        {"1e308", false, 0},   {"-", false, 0},         {",", false, 0},
        {"8 5", false, 0},
    };
    for (char computer : {',', '.'}) {
        useDecimal(computer);
        for (const Case& c : cases) {
            // Adds the computer's character and the typed text to every failure below, since the
            // assertions themselves do not name the row.
            SCOPED_TRACE(testing::Message()
                         << "computer '" << computer << "' typed \"" << c.typed << "\"");
            // A marker that no row yields, fresh for each row, so the refused branch can tell that
            // the output was not written.
            double v = -999;
            ASSERT_EQ(ReadTypedNumber(QString::fromUtf8(c.typed), &v), c.number);
            if (c.number) {
                EXPECT_DOUBLE_EQ(v, c.value);
                // What a box stores reads back the same with the table reader.
                const QString stored = TypedDecimalText(QString::fromUtf8(c.typed));
                double again = 0;
                // Reading the stored text under the same computer character closes the loop: "8.5"
                // and "8,5" must both come back as 8.5 on either computer. ASSERT leaves the whole
                // test here, so a failed read is not followed by a misleading comparison with 0.
                ASSERT_TRUE(plat::ToDouble(stored, &again)) << stored.toStdString();
                EXPECT_DOUBLE_EQ(again, c.value);
            } else {
                EXPECT_EQ(v, -999) << "a refused text leaves the value alone";
            }
        }
    }
}
