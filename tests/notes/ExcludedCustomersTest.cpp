// The excluded customers of the document windows: the listed codes and the
// menu caption, the rows left out with a message each, the registry's own
// flag, and the names shown.

#include "NotesTestSupport.h"
#include "TestSupport.h"

#include "notes/ExcludedCustomers.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using plat::DialogScript;

// The CustomerField numbers count from one and QStringList from zero, hence the "- 1" at each
// assignment. Rows land in the table in call order, and the tests rely on that order.
void AddCustomer(const QString& code, const QString& name, const QString& flag) {
    TextTable& c = Data().Customers;
    // A table without fields is first given its columns and no rows; later calls find the columns
    // there and only append.
    if (c.fieldCount() == 0) c.resize(CustomerField::Count, 0);
    QStringList row(CustomerField::Count);
    row[CustomerField::Code - 1] = code;
    row[CustomerField::Name - 1] = name;
    row[CustomerField::Excluded - 1] = flag;
    c.appendRow(row);
}

// The tests address rows by number (2, 4 and 6), so they count on the registry holding just these
// six rows, in this order, when they begin.
class ExcludedCustomersTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddCustomer(QStringLiteral("00100"), QStringLiteral("Ristorante Mare"),
                    QStringLiteral("-"));
        // The trailing blank belongs to the stored code: the list of codes returns "00200 " with
        // it, while messages show "00200".
        AddCustomer(QStringLiteral("00200 "), QStringLiteral("Bar Sole"),
                    QStringLiteral("ESCLUSO"));
        // Five characters as stored but two without the blanks. This customer is not listed, so
        // the length is judged on the trimmed flag.
        AddCustomer(QStringLiteral("00300"), QStringLiteral("Hotel Luna"), QStringLiteral(" SI  "));
        // Lower case counts as well: this code is listed, and the registry check also finds it
        // excluded.
        AddCustomer(QStringLiteral("00400"), QStringLiteral("Trattoria Blu"),
                    QStringLiteral("escluso"));
        // A second row for code 00200, with a flag that would clear it. The first row must win,
        // both for the answer and for the name shown.
        AddCustomer(QStringLiteral("00200"), QStringLiteral("Bar Sole bis"), QStringLiteral("-"));
        // Four characters once trimmed, so the code is listed, yet the registry check does not
        // take this flag as an exclusion. The two rules differ on this row.
        AddCustomer(QStringLiteral("00500"), QStringLiteral("Mercato"), QStringLiteral(" NOTA "));
    }
};

TEST_F(ExcludedCustomersTest, TheListHoldsCodesWhoseFlagIsLongerThanThreeCharacters) {
    EXPECT_EQ(ListedExcludedCodes(Data().Customers), (QStringList{"00200 ", "00400", "00500"}));
    QListWidget list;
    QAction menu(QStringLiteral("&Esclusi"));
    // A leftover item: the count of 3 below holds only if the list is emptied before it is filled.
    list.addItem(QStringLiteral("vecchio"));
    // The answer has to be queued before the call, because the message box appears inside it.
    DialogScript::answer(plat::vbOK);
    const QStringList codes = ShowExcludedCustomers(&list, &menu);
    ASSERT_EQ(codes.size(), 3);
    EXPECT_EQ(codes.first(), QStringLiteral("00200 "));
    // The list shows the codes the window keeps, in their order.
    ASSERT_EQ(list.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.item(i)->text(), codes[i]);
    // The whole caption is replaced, the "&" of the shortcut included.
    EXPECT_EQ(menu.text(), QStringLiteral("Esclusi=3"));
    EXPECT_EQ(DialogScript::messages(),
              QStringList{"numero 3 clienti esclusi\r\nBar Sole (00200), Trattoria Blu (00400), "
                          "Mercato (00500)"});
    EXPECT_EQ(DialogScript::log().last().buttons, plat::vbInformation);

    // One excluded customer is told in the singular.
    Data().Customers(CustomerField::Excluded, 4) = QStringLiteral("-"); // 00400
    // With rows 4 and 6 cleared, row 2 is the only one whose flag still has more than three
    // characters.
    Data().Customers(CustomerField::Excluded, 6) = QStringLiteral("-"); // 00500
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    EXPECT_EQ(ShowExcludedCustomers(&list, &menu), QStringList{"00200 "});
    EXPECT_EQ(DialogScript::messages(),
              QStringList{"numero 1 cliente escluso\r\nBar Sole (00200)"});

    // No excluded customer: no message, "Esclusi=0".
    Data().Customers.resize(CustomerField::Count, 0);
    // No answer is queued after this clear, as no box is expected; the empty log at the end
    // confirms it.
    DialogScript::clear();
    EXPECT_TRUE(ShowExcludedCustomers(&list, &menu).isEmpty());
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(menu.text(), QStringLiteral("Esclusi=0"));
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

TEST_F(ExcludedCustomersTest, RowsOfListedCodesAreLeftOutEachWithItsMessage) {
    auto row = [](const char* number, const char* code) {
        return DayRow({{DayField::RowNumber, QString::fromLatin1(number)},
                       {DayField::CustomerCode, QString::fromLatin1(code)}});
    };
    // Codes 00400 twice, 00200 once and "00200 " once, around one customer who is not listed, so
    // that order, repeats and blanks all show in the result.
    const TextTable source =
        TableOf({row("0001", "00100"), row("0002", "00400"), row("0003", "00200"),
                 row("0004", "00400"), row("0005", "00200 ")});
    QStringList found;
    // Blanks are taken off the listed codes but not off the rows' codes: " 00400" matches rows
    // 0002 and 0004, and "00200" matches row 0003 only.
    const TextTable kept = RowsWithoutListedCustomers(
        source, {QStringLiteral(" 00400"), QStringLiteral("00200")}, &found);
    ASSERT_EQ(kept.rowCount(), 2);
    EXPECT_EQ(kept(DayField::RowNumber, 1), QStringLiteral("0001"));
    // Field 4 is compared as stored: "00200 " is not "00200".
    EXPECT_EQ(kept(DayField::RowNumber, 2), QStringLiteral("0005"));
    // One entry per row left out, in row order and with repeats. Two entries for 00400 correspond
    // to the "2 righe" of its message.
    EXPECT_EQ(found, (QStringList{"00400", "00400", "00200"}));

    // One message per customer, named as the registry names it.
    TextTable target;
    FilterExcludedRows({QStringLiteral(" 00400"), QStringLiteral("00200")}, source, target);
    EXPECT_EQ(target, kept);
    EXPECT_EQ(DialogScript::messages(),
              (QStringList{"trovato 00400 - Trattoria Blu\r\ncliente escluso: le sue 2 righe sono "
                           "lasciate fuori",
                           "trovato 00200 - Bar Sole\r\ncliente escluso: la sua riga è lasciata "
                           "fuori"}));
    EXPECT_EQ(DialogScript::log().last().buttons, plat::vbOKOnly);

    // Nothing listed: a copy. Everything listed: no rows.
    FilterExcludedRows({}, source, target);
    // The target held the two kept rows before this call, so equality with the five source rows
    // shows that it is replaced, not added to.
    EXPECT_EQ(target, source);
    EXPECT_EQ(RowsWithoutListedCustomers(TableOf({row("0001", "00100")}), {"00100"}).rowCount(), 0);
}

TEST_F(ExcludedCustomersTest, TheRegistryFlagOfTheFirstCustomerOfACodeDecides) {
    // The lookup is built once from the table, while IsExcludedCustomer takes only a code. Both
    // must give the same answer for each case.
    const ExcludedCustomerLookup lookup(Data().Customers);
    struct Case {
        const char* code;
        bool expected;
    } cases[] = {{"00100", false}, {"00200", true},  {" 00200 ", true}, {"00300", false},
                 {"00400", true},  {"00500", false}, {"99999", false},  {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsExcludedCustomer(QString::fromLatin1(c.code)), c.expected) << c.code;
        EXPECT_EQ(lookup.isExcluded(QString::fromLatin1(c.code)), c.expected) << c.code;
    }
    // Code 00200 was excluded a moment ago. The free function must follow the emptied registry and
    // not an earlier answer.
    Data().Customers.resize(CustomerField::Count, 0);
    EXPECT_FALSE(IsExcludedCustomer(QStringLiteral("00200")));
}

// The numbers count the names shown, not the registry rows: Trattoria Blu is row 4 but number 2.
// Mercato, whose flag is NOTA, is not named.
TEST_F(ExcludedCustomersTest, TheNamesOfTheFlaggedCustomers) {
    EXPECT_EQ(ExcludedCustomersMessage(Data().Customers),
              QStringLiteral("Lista Clienti Esclusi\r\n\r\n1 Bar Sole\r\n2 Trattoria Blu"));
    Data().Customers.set(CustomerField::Excluded, 2, QStringLiteral("-"));
    // A leading blank is enough to keep a customer out of this text. With nobody left to name, the
    // result is empty, without even the heading.
    Data().Customers.set(CustomerField::Excluded, 4, QStringLiteral(" ESCLUSO"));
    EXPECT_EQ(ExcludedCustomersMessage(Data().Customers), QString());
}

} // namespace
