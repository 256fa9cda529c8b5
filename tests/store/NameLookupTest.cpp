// The customer and supplier lookups of the core (FindCustomerByName,
// LookupSupplierLotCode) over registry tables built by the fields' names.

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "store/RecordFields.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using plat::DialogScript;

namespace {

// A table row of `count` fields, the named ones filled and the others empty.
QStringList Row(int count, std::initializer_list<std::pair<int, const char*>> fields) {
    // The row starts as `count` null strings, so a field that is not named reads as empty and the
    // row still has the full width of the table.
    QStringList row(count);
    // Fields count from 1 and list positions from 0: field 1 goes to row[0], field `count` to
    // row[count - 1]. A field outside 1 to `count` would index past the list. A field named twice
    // keeps the later text.
    for (const auto& [field, text] : fields)
        row[field - 1] = QString::fromUtf8(text);
    return row;
}

} // namespace

namespace {

// Three customers, two of them under one name: row 1 has "Rossi Pesce" with two blanks after it,
// row 3 has the same name in capitals. That pair lets the tests tell the first match from an exact
// one, and show that blanks at the end of a stored name do not hinder the search.
class CustomerLookup : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace CustomerField;
        TextTable& c = Data().Customers;
        // The table is shared by the whole program, so it is brought back to no rows before the
        // customers go in. The first row appended is then row 1, the number the tests expect from
        // the lookup.
        c.resize(Count, 0);
        c.appendRow(Row(Count, {{Code, "00001"},
                                {Name, "Rossi Pesce  "},
                                {Nickname, "Rossino"},
                                {Street, "Via Roma 1"},
                                {PostcodeTown, "30100 Venezia"},
                                {VatNumber, "IT01234567890"},
                                {Excluded, "-"},
                                {Restaurant, "RISTORANTE"},
                                {Iban, "IT60X0542811101000000123456"},
                                {DeliveryStreet, "Via Dest 2"},
                                {DeliveryPostcodeTown, "30200 Mestre"},
                                {CustomCode, "C1"}}));
        c.appendRow(Row(Count, {{Code, "00002"},
                                {Name, "Bianchi Srl"},
                                {Nickname, "Bianco"},
                                {Street, "Calle Larga 5"},
                                {PostcodeTown, "30122 Venezia"},
                                {VatNumber, "IT09876543210"},
                                {Excluded, "-"},
                                {Restaurant, "-"},
                                {Iban, "IT11B0000000000000000000002"},
                                {DeliveryStreet, "Riva 9"},
                                {DeliveryPostcodeTown, "30015 Chioggia"},
                                {CustomCode, "C2"}}));
        // This row gives no bank or delivery fields. It would be the exact match for "ROSSI
        // PESCE", yet row 1 has to win, being the earlier one.
        c.appendRow(Row(Count, {{Code, "00003"},
                                {Name, "ROSSI PESCE"},
                                {Nickname, "Altro"},
                                {Street, "Via Due"},
                                {PostcodeTown, "00100 Roma"},
                                {VatNumber, "IT55555555555"},
                                {Excluded, "-"},
                                {Restaurant, "-"}}));
    }
};

} // namespace

TEST_F(CustomerLookup, FindsTheFirstMatchWhateverTheCase) {
    struct Case {
        const char* name;
        int row;
    } cases[] = {{"Rossi Pesce", 1}, {"rossi pesce", 1}, {"ROSSI PESCE", 1}, {"bianchi srl", 2}};
    // The four spellings must lead to the row expected and also leave that row's code in the
    // current records, so a right row number with the wrong customer copied would show. The table
    // is read by field first, then row, both counted from 1.
    for (const Case& c : cases) {
        EXPECT_EQ(FindCustomerByName(QString::fromUtf8(c.name)), c.row) << c.name;
        EXPECT_EQ(Current().CustCode, Data().Customers(CustomerField::Code, c.row)) << c.name;
    }
    // A lookup that finds its customer shows no message; the one for a missing customer is checked
    // further on.
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

TEST_F(CustomerLookup, CopiesTheNineFields) {
    ASSERT_EQ(FindCustomerByName(QStringLiteral("Bianchi Srl")), 2);
    // This is a reference to the shared records, not a copy: after the second lookup below, the
    // same `c` already shows the other customer.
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
    // A customer is loaded first so that the buffers hold values; without it, finding them empty
    // after the failed lookup would prove nothing.
    ASSERT_EQ(FindCustomerByName(QStringLiteral("Bianchi Srl")), 2);

    // The name given is not trimmed: blanks around it find nothing.
    EXPECT_EQ(FindCustomerByName(QStringLiteral(" Bianchi Srl")), 0);
    ASSERT_EQ(DialogScript::log().size(), 1);
    // Two blanks stand after "cliente": one belongs to the message, the other is the leading blank
    // of the name given, which is shown unchanged.
    EXPECT_EQ(DialogScript::log().at(0).text,
              QStringLiteral("Il cliente  Bianchi Srl non è stato trovato..."));
    EXPECT_EQ(DialogScript::log().at(0).buttons, int(plat::vbExclamation));

    // After a failure the nine buffers fall into two groups: street, town and VAT number hold
    // "xxxx", and the other six are empty. Code that tests for a missing customer has to know
    // which group it reads.
    const CurrentRecords& c = Current();
    EXPECT_EQ(c.CustStreet, QStringLiteral("xxxx"));
    EXPECT_EQ(c.CustTown, QStringLiteral("xxxx"));
    EXPECT_EQ(c.CustVatNumber, QStringLiteral("xxxx"));
    for (const QString* buffer : {&c.CustCode, &c.CustName, &c.CustNickname, &c.CustIban,
                                  &c.CustDestStreet, &c.CustDestTown})
        EXPECT_TRUE(buffer->isEmpty()) << buffer->toStdString();
}

TEST_F(CustomerLookup, TableWithFewerFieldsGivesEmptyBuffers) {
    // A table of two fields: code and name.
    Data().Customers.resize(CustomerField::Name, 0);
    // The delivery town lies beyond the two fields of this table, so the lookup has to give an
    // empty text for it and must not read outside the row.
    Data().Customers.appendRow({"00009", "Corto"});
    ASSERT_EQ(FindCustomerByName(QStringLiteral("corto")), 1);
    EXPECT_EQ(Current().CustCode, QStringLiteral("00009"));
    EXPECT_TRUE(Current().CustDestTown.isEmpty());
}

namespace {

// Suppliers 1 and 3 share a name apart from case but have different lot codes, PN and PN2, so the
// code returned tells which row was taken. Supplier 2 has a blank before its name, to show that
// names are not trimmed here.
class SupplierLotCode : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace SupplierField;
        TextTable& s = Data().Suppliers;
        s.resize(Count, 0);
        s.appendRow(Row(Count, {{Code, "0001"},
                                {Name1, "Pesca Nord"},
                                {Name2, "Soc. Coop."},
                                {Street, "Via Porto 1"},
                                {PostcodeTown, "30015 Chioggia"},
                                {VatNumber, "01234567890"},
                                {Commission, "8,5"},
                                {LotCode, "PN"}}));
        s.appendRow(Row(
            Count, {{Code, "0002"}, {Name1, " Mare Blu"}, {Commission, "10"}, {LotCode, "MB"}}));
        s.appendRow(Row(
            Count, {{Code, "0003"}, {Name1, "PESCA NORD"}, {Commission, "7"}, {LotCode, "PN2"}}));
    }
};

} // namespace

TEST_F(SupplierLotCode, FoundWhateverTheCase) {
    LookupSupplierLotCode(QStringLiteral("pesca nord"), true);
    EXPECT_EQ(Current().LookupResult, QStringLiteral("PN")); // the first of two
}

// With the switch off the result is not even emptied, so "OLD" survives although the supplier
// exists and has a code. A caller cannot take a filled result as proof that a lookup took place.
TEST_F(SupplierLotCode, OffLeavesTheResultEvenForAKnownSupplier) {
    Current().LookupResult = QStringLiteral("OLD");
    LookupSupplierLotCode(QStringLiteral("Pesca Nord"), false);
    EXPECT_EQ(Current().LookupResult, QStringLiteral("OLD"));
}

TEST_F(SupplierLotCode, UnknownSupplierLeavesNoEarlierLotCode) {
    LookupSupplierLotCode(QStringLiteral("Pesca Nord"), true);
    // The first result is asserted so that the empty one below can only come from the second
    // lookup clearing it. Unlike the switched-off case, an unknown name does empty the result.
    ASSERT_EQ(Current().LookupResult, QStringLiteral("PN"));
    // Names are compared as they stand: " Mare Blu" is not "Mare Blu".
    LookupSupplierLotCode(QStringLiteral("Mare Blu"), true);
    EXPECT_TRUE(Current().LookupResult.isEmpty());
    LookupSupplierLotCode(QStringLiteral(" Mare Blu"), true);
    EXPECT_EQ(Current().LookupResult, QStringLiteral("MB"));
}

// Without a second argument the lookup goes by the AutoLots setting as it stands at the time of
// the call: the same supplier leaves "OLD" under kFalse and gives "PN" once the setting is kTrue.
TEST_F(SupplierLotCode, FollowsTheAutoLotsSetting) {
    Current().LookupResult = QStringLiteral("OLD");
    Settings().AutoLots = kFalse;
    LookupSupplierLotCode(QStringLiteral("Pesca Nord"));
    EXPECT_EQ(Current().LookupResult, QStringLiteral("OLD"));
    Settings().AutoLots = kTrue;
    LookupSupplierLotCode(QStringLiteral("Pesca Nord"));
    EXPECT_EQ(Current().LookupResult, QStringLiteral("PN"));
}
