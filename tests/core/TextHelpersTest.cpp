#include "core/TextHelpers.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

class CustomerLookup : public ::testing::Test {
protected:
    void SetUp() override {
        TextTable& c = Data().Customers;
        c.resize(12, 0);
        c.appendRow({"00001", "Rossi Pesce  ", "Rossino", "Via Roma 1", "30100 Venezia",
                     "IT01234567890", "-", "RISTORANTE", "IT60X0542811101000000123456",
                     "Via Dest 2", "30200 Mestre", "C1"});
        c.appendRow({"00002", "Bianchi Srl", "Bianco", "Calle Larga 5", "30122 Venezia",
                     "IT09876543210", "-", "-", "IT11B0000000000000000000002", "Riva 9",
                     "30015 Chioggia", "C2"});
        c.appendRow({"00003", "ROSSI PESCE", "Altro", "Via Due", "00100 Roma", "IT55555555555", "-",
                     "-", "", "", "", ""});
    }
};

} // namespace

TEST_F(CustomerLookup, FindsTheFirstMatchWhateverTheCase) {
    struct Case {
        const char* name;
        int row;
    } cases[] = {{"Rossi Pesce", 1}, {"rossi pesce", 1}, {"ROSSI PESCE", 1}, {"bianchi srl", 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(FindCustomerByName(QString::fromUtf8(c.name)), c.row) << c.name;
        EXPECT_EQ(Current().CustCode, Data().Customers(1, c.row)) << c.name;
    }
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

TEST_F(CustomerLookup, CopiesTheNineFields) {
    ASSERT_EQ(FindCustomerByName(QStringLiteral("Bianchi Srl")), 2);
    const CurrentRecords& c = Current();
    EXPECT_EQ(c.CustCode, QStringLiteral("00002"));
    EXPECT_EQ(c.CustName, QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(c.CustNickname, QStringLiteral("Bianco"));
    EXPECT_EQ(c.CustStreet, QStringLiteral("Calle Larga 5"));
    EXPECT_EQ(c.CustTown, QStringLiteral("30122 Venezia"));
    EXPECT_EQ(c.CustVatNumber, QStringLiteral("IT09876543210"));
    EXPECT_EQ(c.CustIban, QStringLiteral("IT11B0000000000000000000002"));
    EXPECT_EQ(c.CustDestStreet, QStringLiteral("Riva 9"));
    EXPECT_EQ(c.CustDestTown, QStringLiteral("30015 Chioggia"));

    // The name is copied as stored, blanks included.
    ASSERT_EQ(FindCustomerByName(QStringLiteral("Rossi Pesce")), 1);
    EXPECT_EQ(c.CustName, QStringLiteral("Rossi Pesce  "));
}

TEST_F(CustomerLookup, FailedLookupLeavesNoValueOfThePreviousCustomer) {
    ASSERT_EQ(FindCustomerByName(QStringLiteral("Bianchi Srl")), 2);

    // The name given is not trimmed: blanks around it find nothing.
    EXPECT_EQ(FindCustomerByName(QStringLiteral(" Bianchi Srl")), 0);
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_EQ(DialogScript::log().at(0).text,
              QStringLiteral("Il cliente  Bianchi Srl non è stato trovato..."));
    EXPECT_EQ(DialogScript::log().at(0).buttons, int(plat::vbExclamation));

    const CurrentRecords& c = Current();
    EXPECT_EQ(c.CustStreet, QStringLiteral("xxxx"));
    EXPECT_EQ(c.CustTown, QStringLiteral("xxxx"));
    EXPECT_EQ(c.CustVatNumber, QStringLiteral("xxxx"));
    for (const QString* buffer : {&c.CustCode, &c.CustName, &c.CustNickname, &c.CustIban,
                                  &c.CustDestStreet, &c.CustDestTown})
        EXPECT_TRUE(buffer->isEmpty()) << buffer->toStdString();
}

TEST_F(CustomerLookup, TableWithFewerFieldsGivesEmptyBuffers) {
    Data().Customers.resize(2, 0);
    Data().Customers.appendRow({"00009", "Corto"});
    ASSERT_EQ(FindCustomerByName(QStringLiteral("corto")), 1);
    EXPECT_EQ(Current().CustCode, QStringLiteral("00009"));
    EXPECT_TRUE(Current().CustDestTown.isEmpty());
}

namespace {

class SupplierLotCode : public ::testing::Test {
protected:
    void SetUp() override {
        TextTable& s = Data().Suppliers;
        s.resize(9, 0);
        s.appendRow({"0001", "Pesca Nord", "Soc. Coop.", "Via Porto 1", "30015 Chioggia",
                     "01234567890", "8,5", "PN", ""});
        s.appendRow({"0002", " Mare Blu", "", "", "", "", "10", "MB", ""});
        s.appendRow({"0003", "PESCA NORD", "", "", "", "", "7", "PN2", ""});
    }
};

} // namespace

TEST_F(SupplierLotCode, FoundWhateverTheCase) {
    LookupSupplierLotCode(QStringLiteral("pesca nord"), true);
    EXPECT_EQ(Current().LookupResult, QStringLiteral("PN")); // the first of two
}

TEST_F(SupplierLotCode, OffLeavesTheResultEvenForAKnownSupplier) {
    Current().LookupResult = QStringLiteral("OLD");
    LookupSupplierLotCode(QStringLiteral("Pesca Nord"), false);
    EXPECT_EQ(Current().LookupResult, QStringLiteral("OLD"));
}

TEST_F(SupplierLotCode, UnknownSupplierLeavesNoEarlierLotCode) {
    LookupSupplierLotCode(QStringLiteral("Pesca Nord"), true);
    ASSERT_EQ(Current().LookupResult, QStringLiteral("PN"));
    // Names are compared as they stand: " Mare Blu" is not "Mare Blu".
    LookupSupplierLotCode(QStringLiteral("Mare Blu"), true);
    EXPECT_TRUE(Current().LookupResult.isEmpty());
    LookupSupplierLotCode(QStringLiteral(" Mare Blu"), true);
    EXPECT_EQ(Current().LookupResult, QStringLiteral("MB"));
}

TEST_F(SupplierLotCode, FollowsTheAutoLotsSetting) {
    Current().LookupResult = QStringLiteral("OLD");
    Settings().AutoLots = kFalse;
    LookupSupplierLotCode(QStringLiteral("Pesca Nord"));
    EXPECT_EQ(Current().LookupResult, QStringLiteral("OLD"));
    Settings().AutoLots = kTrue;
    LookupSupplierLotCode(QStringLiteral("Pesca Nord"));
    EXPECT_EQ(Current().LookupResult, QStringLiteral("PN"));
}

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
    for (const Case& c : cases) {
        QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(StripParenthesisSuffix(name), QString::fromUtf8(c.result)) << c.name;
        EXPECT_EQ(name, QString::fromUtf8(c.result)) << "caller's text: " << c.name;
    }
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
