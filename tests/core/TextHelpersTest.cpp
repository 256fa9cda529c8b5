/*
 * Checks the helpers that cut names and lines apart, and the customer lookup with and without its
 * index. LookUpCustomerByCode returns a row counted from 1, or 0 for no match, and leaves the
 * customer's details in Current(). Current() and the tables in Data() are shared by the whole
 * program, so the tests that use them call resetProgramState.
 */
#include "core/TextHelpers.h"
#include "core/Globals.h"
#include "core/RegistryIndexes.h"

#include <gtest/gtest.h>

TEST(CurrentRecordsState, EmptiedWithTheProgramState) {
    Current().CustCode = QStringLiteral("00001");
    Current().LookupResult = QStringLiteral("PN");
    Current().AddresseeName1 = QStringLiteral("Pesca Nord");
    resetProgramState();
    EXPECT_TRUE(Current().CustCode.isEmpty());
    EXPECT_TRUE(Current().LookupResult.isEmpty());
    EXPECT_TRUE(Current().AddresseeName1.isEmpty());
}

// With the marker found, in any letter case, the result is the trimmed text before its first
// place. Without it the text comes back untouched, blanks included. An empty marker gives an empty
// result.
TEST(TextHelpers, TextBeforeMarker) {
    struct Case {
        const char* text;
        const char* marker;
        const char* result;
    } cases[] = {
        {"  Orata -- fresca", "--", "Orata"},
        {"--Orata", "--", ""},
        {"Orata", "", ""},
        {"  Orata  ", "x", "  Orata  "},
        {"Orata FRESCA di giornata", "fresca", "Orata"},
        {"a-b-c", "-", "a"},
        {"", "-", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextBeforeMarker(QString::fromUtf8(c.text), QString::fromUtf8(c.marker)),
                  QString::fromUtf8(c.result))
            << c.text << " / " << c.marker;
}

// The row "Orata)))) (x" gives "Orata)", although cutting at "(" and trimming would leave
// "Orata))))". Keep that case in mind before simplifying the helper.
TEST(TextHelpers, StripParenthesisSuffix) {
    struct Case {
        const char* name;
        const char* result;
    } cases[] = {
        {"  Orata  ", "Orata"},
        {"Orata (Sparus aurata)", "Orata"},
        {"  Orata   (Sparus aurata)  ", "Orata"},
        {"(abc)", ""},
        {"Orata)))) (x", "Orata)"},
        {"Orata)", "Orata)"}, // no "(": only trimmed
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripParenthesisSuffix(QString::fromUtf8(c.name)), QString::fromUtf8(c.result))
            << c.name;
}

// A TAB in the last place does not separate: "a\tb\t" yields "b\t" and leaves "a". With no
// separator the whole line is returned and also stays in place, so a caller cannot loop until the
// line is empty.
TEST(TextHelpers, PopLastField) {
    struct Case {
        const char* line;
        const char* field;
        const char* rest;
    } cases[] = {
        {"a\tb\tc", "c", "a\tb"}, {"abc", "abc", "abc"}, {"a\tb\t", "b\t", "a"},
        {"\t", "\t", "\t"},       {"\tx", "x", ""},      {"", "", ""},
    };
    for (const Case& c : cases) {
        // The helper shortens the string it is given, so each case needs a fresh one.
        QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(PopLastField(line), QString::fromUtf8(c.field)) << c.line;
        EXPECT_EQ(line, QString::fromUtf8(c.rest)) << c.line;
    }
}

// The registry walked once for a whole print-all finds the same customer as
// the walk for each document: the first of two rows of one code, codes and
// names with blanks around them or in other letter case, a name looked up
// when the code is empty, and nothing where nothing matches.
TEST(TextHelpers, CustomerIndexFindsWhatTheWalkFinds) {
    resetProgramState();
    TextTable& customers = Data().Customers;
    customers = TextTable(11, 0);
    // The street is made from the name, so the two rows with code 00001 can be told apart by it.
    auto add = [&](const QString& code, const QString& name) {
        QStringList row(11);
        row[0] = code;
        row[1] = name;
        row[3] = name + QStringLiteral(" street");
        customers.appendRow(row);
    };
    add(QStringLiteral("00001"), QStringLiteral("ROSSI MARIO"));
    add(QStringLiteral(" 00002 "), QStringLiteral(" Bianchi "));
    add(QStringLiteral("00001"), QStringLiteral("VERDI"));
    add(QStringLiteral("ab7"), QStringLiteral("rossi mario"));
    // This row's empty code must not match a search with an empty code: such a search goes by
    // name.
    add(QString(), QStringLiteral("Neri"));
    // A code that is given but unknown does not fall back on the name, hence 0 for 00009.
    const struct {
        QString code, name;
        int row;
    } cases[] = {
        {QStringLiteral("00001"), QString(), 1},
        {QStringLiteral(" 00002"), QString(), 2},
        {QStringLiteral("AB7"), QString(), 4},
        {QStringLiteral("00009"), QStringLiteral("ROSSI MARIO"), 0},
        {QString(), QStringLiteral("Bianchi"), 2},
        {QString(), QStringLiteral("rossi mario"), 1},
        {QString(), QStringLiteral("Neri"), 5},
        {QString(), QStringLiteral("Gialli"), 0},
    };
    for (const auto& c : cases) {
        const int walked = LookUpCustomerByCode(c.code, c.name);
        // Copied at once, because the next lookup overwrites Current().
        const QString street = Current().CustStreet;
        int indexed = -1;
        QString indexedStreet;
        {
            // The index is not passed to the lookup; it counts only while it lives, so the block
            // sets its span.
            const CustomerLookupIndex index;
            indexed = LookUpCustomerByCode(c.code, c.name);
            indexedStreet = Current().CustStreet;
        }
        EXPECT_EQ(walked, c.row) << c.code.toStdString() << " " << c.name.toStdString();
        EXPECT_EQ(indexed, walked) << c.code.toStdString() << " " << c.name.toStdString();
        EXPECT_EQ(indexedStreet, street);
    }
    // Gone with the command: a customer added after it is found again.
    add(QStringLiteral("00003"), QStringLiteral("Gialli"));
    // An index left over from the five earlier rows would miss row 6.
    EXPECT_EQ(LookUpCustomerByCode(QStringLiteral("00003"), QString()), 6);
    resetProgramState();
}
