/*
 * Runs the day-book sorts and the renumbering on small hand-made days and checks the row order,
 * the day list and the state left behind. The rows, the working copy, the changed flag and the
 * list sink are program-wide, so the fixture installs its own recording list before a test and
 * setRows lays out a known start. The sorts then act on those shared tables, and the helpers read
 * the result back from them. Rows are told apart by the number setRows gave them, except after a
 * renumbering, which rewrites it, so there the supplier text or the row identity is used.
 */
#include "TestSupport.h"

#include "core/Globals.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DayList.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/StoreWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace DayField;

// A day list that records how it is used.
class RecordingList : public MemoryListSink {
public:
    // Counts the calls as well as keeping the last state, so a test can tell a list that was never
    // hidden from one hidden and shown again.
    void setVisible(bool visible) override {
        visible_ = visible;
        (visible ? shows : hides)++;
    }
    // Passes the line on after counting it, so the stored items can still be compared with the
    // rows.
    void replace(int position, const QString& line) override {
        ++replaced;
        MemoryListSink::replace(position, line);
    }
    bool visible_ = true;
    int shows = 0, hides = 0, replaced = 0;
};

class DayBookSortTest : public ::testing::Test {
protected:
    // The program reaches the list through a plain pointer in Sinks(), so the list must be a
    // member that lives as long as the test.
    void SetUp() override {
        Sinks().dayList = &list;
        StoreWindowHooks windows;
        // Only requests to show the window are counted; a request to hide it adds nothing.
        windows.dayList = [this](bool visible) { windowShown += visible ? 1 : 0; };
        SetStoreWindowHooks(windows);
    }
    void TearDown() override { resetListSinks(); }

    // Day book rows: the row number is the row's tag, the other fields as given.
    void setRows(const QList<QList<QPair<int, QString>>>& rows) {
        TextTable& t = Data().DayBookTable;
        t.resize(kDayBookFieldCount, int(rows.size()));
        for (int r = 1; r <= int(rows.size()); ++r) {
            // Four digits with leading zeros: the third row given is tagged "0003", and order()
            // reports that tag wherever the row ends up.
            t(RowNumber, r) = QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
            for (const auto& [f, text] : rows[r - 1])
                t(f, r) = text;
        }
        list.clear();
        for (int r = 1; r <= t.rowCount(); ++r)
            list.append(FormatDayBookRow(r));
        // Zeroed last, so the counts a test reads come only from the calls it makes after setRows.
        list.shows = list.hides = list.replaced = 0;
        // Something left in the working copy by an earlier window.
        Data().WorkTable = TextTable(3, 4);
        // The leftover has another shape and a filled cell, so expectWorkTableEmpty passes only if
        // the sort really replaced the working copy.
        Data().WorkTable(1, 1) = "old";
    }
    QStringList order() const {
        QStringList out;
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= t.rowCount(); ++r)
            out.append(t(RowNumber, r));
        return out;
    }
    // Empty here means one blank row of full width, not a table without rows.
    void expectWorkTableEmpty() const {
        EXPECT_EQ(Data().WorkTable, TextTable(kDayBookFieldCount, 1));
    }
    // Rows count from 1 and list positions from 0. The count is asserted first so that no position
    // past the end is read.
    void expectListMatchesRows() const {
        ASSERT_EQ(list.count(), Data().DayBookTable.rowCount());
        for (int r = 1; r <= list.count(); ++r)
            EXPECT_EQ(list.item(r - 1), FormatDayBookRow(r));
    }

    RecordingList list;
    int windowShown = 0;
};

} // namespace

TEST_F(DayBookSortTest, EqualTextsKeepTheirOrderCaseIgnored) {
    setRows({{{Species, "orata"}},
             {{Species, "branzino"}},
             {{Species, "ORATA"}},
             {{Species, "Branzino"}},
             {{Species, "alice"}},
             {{Species, "Orata"}}});
    Data().DayBookChanged = false;
    SortDayBook(Species, true);
    // Alice is row 5; the two branzino rows, 2 and 4, and the three orata rows, 1, 3 and 6, stay
    // in the order they were given.
    EXPECT_EQ(order(), QStringList({"0005", "0002", "0004", "0001", "0003", "0006"}));
    EXPECT_EQ(SortField(), Species);
    EXPECT_FALSE(Data().DayBookChanged);
    expectWorkTableEmpty();
    expectListMatchesRows();
    // One replacement for each of the six rows: the lines are rewritten in place.
    EXPECT_EQ(list.replaced, 6);
    EXPECT_TRUE(list.visible_);
    EXPECT_EQ(windowShown, 1);
}

TEST_F(DayBookSortTest, PriceColumnSortsAsANumber) {
    setRows({{{Price, "12,5"}},
             {{Price, "100000"}},
             {{Price, "8"}},
             {{Price, "99999"}},
             {{Price, "0,5"}}});
    SortDayBook(Price, false);
    // 0,5 < 8 < 12,5 < 99999 as numbers; 100000 has six integer digits and
    // goes before 99999 as text.
    EXPECT_EQ(order(), QStringList({"0005", "0003", "0001", "0002", "0004"}));
    EXPECT_EQ(SortField(), Price);
}

// The key pads the integer part to five digits and rounds to three decimals, so 0,0005 becomes
// 00000,001. A minus sign stands before the padding, a longer integer part is kept whole, and
// empty text or text that is no number comes back unchanged.
TEST_F(DayBookSortTest, PriceKey) {
    struct Case {
        QString price, key;
    } cases[] = {{"12,5", "00012,500"},   {"8", "00008,000"},       {"-3", "-00003,000"},
                 {"0,0005", "00000,001"}, {"100000", "100000,000"}, {"", ""},
                 {"abc", "abc"}};
    for (const Case& c : cases)
        EXPECT_EQ(PriceSortKey(c.price), c.key) << c.price.toStdString();
}

TEST_F(DayBookSortTest, OtherColumnsAndLaterKeysCompareAsText) {
    // The weight is text: 12,5 before 8.
    setRows({{{Weight, "8"}}, {{Weight, "12,5"}}});
    SortDayBook(Weight, false);
    EXPECT_EQ(order(), QStringList({"0002", "0001"}));

    // A price as a later key of a several-key sort is text too.
    setRows({{{Supplier, "Rossi"}, {Species, "ORATA"}, {Price, "8"}},
             {{Supplier, "rossi"}, {Species, "orata"}, {Price, "12,5"}},
             {{Supplier, "Bianchi"}, {Species, "ORATA"}, {Price, "1"}}});
    SortDayBook5Keys(Supplier, Species, Price, VatRate, Packages, false);
    // Rows 1 and 2 tie on supplier and species when case is ignored, so the price decides: as text
    // "12,5" comes before "8", which puts row 2 first.
    EXPECT_EQ(order(), QStringList({"0003", "0002", "0001"}));
    EXPECT_EQ(SortField(), Supplier);
    expectWorkTableEmpty();
}

TEST_F(DayBookSortTest, SeveralKeySorts) {
    setRows({{{Supplier, "b"}, {CustomerName, "x"}, {CustomerCode, "2"}},
             {{Supplier, "a"}, {CustomerName, "y"}, {CustomerCode, "1"}},
             {{Supplier, "A"}, {CustomerName, "x"}, {CustomerCode, "2"}},
             {{Supplier, "a"}, {CustomerName, "X"}, {CustomerCode, "1"}}});
    SortDayBook2Keys(Supplier, CustomerName, true);
    // Rows 2, 3 and 4 share supplier a. Among them 3 and 4 tie on customer x and keep their order,
    // then comes 2 with y, and supplier b is last.
    EXPECT_EQ(order(), QStringList({"0003", "0004", "0002", "0001"}));
    EXPECT_EQ(SortField(), Supplier);
    expectListMatchesRows();
    EXPECT_TRUE(list.visible_);
    EXPECT_EQ(windowShown, 0); // only the one-column sort shows the day list window
    expectWorkTableEmpty();

    setRows({{{Supplier, "b"}, {CustomerName, "x"}, {CustomerCode, "2"}},
             {{Supplier, "a"}, {CustomerName, "y"}, {CustomerCode, "1"}},
             {{Supplier, "A"}, {CustomerName, "x"}, {CustomerCode, "2"}},
             {{Supplier, "a"}, {CustomerName, "X"}, {CustomerCode, "1"}}});
    SortDayBook3Keys(CustomerName, Supplier, CustomerCode, false);
    // Customer x comes first with rows 1, 3 and 4. Supplier a puts 3 and 4 before 1, and the code
    // puts 4 (code 1) before 3 (code 2).
    EXPECT_EQ(order(), QStringList({"0004", "0003", "0001", "0002"}));
    EXPECT_EQ(SortField(), CustomerName);
    EXPECT_EQ(list.replaced, 0);
    EXPECT_EQ(list.hides, 0);
    expectWorkTableEmpty();
}

TEST_F(DayBookSortTest, WithoutRefreshTheLinesStayButTheListIsShown) {
    setRows({{{Species, "sogliola"}}, {{Species, "alice"}}});
    const QStringList before = list.items();
    // Hidden beforehand, so finding it visible afterwards proves that the sort showed it.
    list.visible_ = false;
    SortDayBook(Species, false);
    EXPECT_EQ(order(), QStringList({"0002", "0001"}));
    EXPECT_EQ(list.items(), before);
    EXPECT_EQ(list.replaced, 0);
    EXPECT_TRUE(list.visible_);
    EXPECT_EQ(windowShown, 1);
}

TEST_F(DayBookSortTest, OneRowKeepsItsRowThroughEverySort) {
    Data().DayBookTable = TextTable(kDayBookFieldCount, 0);
    Data().DayBookTable.appendRow(PlaceholderDayBookRow());
    const TextTable one = Data().DayBookTable;
    SortDayBook(Price, true);
    SortDayBook2Keys(Supplier, CustomerName, true);
    SortDayBook3Keys(Supplier, CustomerName, CustomerCode, true);
    SortDayBook5Keys(Supplier, CustomerName, CustomerCode, Species, Price, true);
    EXPECT_EQ(Data().DayBookTable, one);
    Data().DayBookTable(RowNumber, 1) = "0042";
    RenumberDayBook(true);
    // The placeholder row carries number 0001, so equality with the copy shows that 0042 was
    // renumbered and nothing else changed.
    EXPECT_EQ(Data().DayBookTable, one);
    expectWorkTableEmpty();
}

// Every sort and the renumbering move rows with their identities: a row
// remembered before is found again holding the same sale.
TEST_F(DayBookSortTest, EverySortAndTheRenumberingKeepEachRowsIdentity) {
    setRows({{{Supplier, "c"}, {Price, "3,5"}, {CustomerName, "x"}},
             {{Supplier, "a"}, {Price, "12"}, {CustomerName, "z"}},
             {{Supplier, "b"}, {Price, "-1"}, {CustomerName, "y"}},
             {{Supplier, "a"}, {Price, "2"}, {CustomerName, "x"}}});
    // Two rows carrying one number, as a day typed before could hold.
    Data().DayBookTable(RowNumber, 4) = "0002";
    // Keyed by identity because two rows now share number 0002. The four sale texts all differ, so
    // a mixed-up row cannot pass unnoticed.
    std::map<RowId, QString> saleOf;
    auto sale = [](int r) {
        const TextTable& t = Data().DayBookTable;
        return t(Supplier, r) + "/" + t(Price, r) + "/" + t(CustomerName, r);
    };
    for (int r = 1; r <= 4; ++r)
        saleOf[Data().DayBookTable.row(r).id()] = sale(r);
    // These run one after another on the same table, each starting from the order the one before
    // left, while the identities noted at the start must hold throughout.
    const std::function<void()> sorts[] = {
        [] { SortDayBook(Price, true); },
        [] { SortDayBook(Supplier, false); },
        [] { SortDayBook2Keys(Supplier, CustomerName, true); },
        [] { SortDayBook3Keys(CustomerName, Supplier, Price, false); },
        [] { SortDayBook5Keys(CustomerName, Supplier, Price, Species, Weight, true); },
        [] { RenumberDayBook(true); },
    };
    for (const auto& sort : sorts) {
        sort();
        ASSERT_EQ(Data().DayBookTable.rowCount(), 4);
        for (const auto& [id, text] : saleOf) {
            const int at = Data().DayBookTable.rowOf(id);
            // rowOf gives 0 for an identity that is not in the table, and rows start at 1, so this
            // must stop the test before the row is read.
            ASSERT_GT(at, 0);
            EXPECT_EQ(sale(at), text);
        }
    }
}

TEST_F(DayBookSortTest, RenumberPutsRowsInNumberOrderAndNumbersThem) {
    setRows({{{Supplier, "c"}}, {{Supplier, "a"}}, {{Supplier, "b"}}});
    Data().DayBookTable(RowNumber, 1) = "0009";
    Data().DayBookTable(RowNumber, 2) = "0001";
    Data().DayBookTable(RowNumber, 3) = "0005";
    // Both values are tried because the renumbering must leave the flag as it found it, neither
    // setting nor clearing it.
    for (bool changed : {false, true}) {
        Data().DayBookChanged = changed;
        RenumberDayBook(true);
        EXPECT_EQ(Data().DayBookChanged, changed);
    }
    EXPECT_EQ(order(), QStringList({"0001", "0002", "0003"}));
    QStringList suppliers;
    for (int r = 1; r <= 3; ++r)
        suppliers.append(Data().DayBookTable(Supplier, r));
    // After a renumbering the numbers run 0001, 0002, 0003 whatever rows they sit on, so the
    // suppliers show the real order: old numbers 1, 5 and 9 belonged to a, b and c.
    EXPECT_EQ(suppliers, QStringList({"a", "b", "c"}));
    EXPECT_EQ(SortField(), RowNumber);
    expectListMatchesRows();
    expectWorkTableEmpty();

    // Two rows with the same number keep their order and get consecutive numbers.
    setRows({{{Supplier, "x"}}, {{Supplier, "first 2"}}, {{Supplier, "second 2"}}});
    Data().DayBookTable(RowNumber, 1) = "0003";
    Data().DayBookTable(RowNumber, 2) = "0002";
    Data().DayBookTable(RowNumber, 3) = "0002";
    RenumberDayBook(false);
    EXPECT_EQ(order(), QStringList({"0001", "0002", "0003"}));
    EXPECT_EQ(Data().DayBookTable(Supplier, 1), "first 2");
    EXPECT_EQ(Data().DayBookTable(Supplier, 2), "second 2");
    EXPECT_EQ(list.replaced, 0);
}
