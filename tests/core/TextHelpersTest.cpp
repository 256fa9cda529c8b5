#include "core/TextHelpers.h"
#include "core/Globals.h"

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
        QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(PopLastField(line), QString::fromUtf8(c.field)) << c.line;
        EXPECT_EQ(line, QString::fromUtf8(c.rest)) << c.line;
    }
}
