// Storing a row, transport-document numbers, merge codes, the automatic-save
// count and emptying the day, without windows.

#include "EditorTestSupport.h"

#include "core/Settings.h"
#include "editor/RowStore.h"
#include "store/DayBook.h"
#include "store/DayList.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <gtest/gtest.h>

namespace {

using namespace box;

// A day book whose rows have the given customer codes and field-20 texts.
void dayWithDocNumbers(const QList<QPair<QString, QString>>& rows) {
    TextTable& t = Data().DayBookTable;
    t.resize(DayField::Count, 0);
    for (const auto& [code, number] : rows) {
        QStringList r;
        for (int i = 0; i < 35; ++i)
            r.append(QString());
        r[DayField::CustomerCode - 1] = code;
        r[DayField::TransportDocNumber - 1] = number;
        t.appendRow(r);
    }
}

TEST(TransportDocNumbers, NextAfterTheHighestIgnoringMarkersAndText) {
    dayWithDocNumbers({{QStringLiteral("A"), QString()},
                       {QStringLiteral("B"), QStringLiteral("003")},
                       {QStringLiteral("C"), QStringLiteral("012 (ds)")},
                       {QStringLiteral("D"), QStringLiteral("non specificato")}});
    EXPECT_EQ(NextTransportDocNumber(), QStringLiteral("013"));
}

TEST(TransportDocNumbers, FirstOfTheDayAndWide) {
    dayWithDocNumbers({{QStringLiteral("A"), QString()}});
    EXPECT_EQ(NextTransportDocNumber(), QStringLiteral("001"));
    dayWithDocNumbers({{QStringLiteral("A"), QStringLiteral("1234(ddt)")}});
    EXPECT_EQ(NextTransportDocNumber(), QStringLiteral("1235"));
}

TEST(TransportDocNumbers, NumberValue) {
    EXPECT_EQ(TransportDocNumberValue(QStringLiteral("012 (ds)")), 12);
    EXPECT_EQ(TransportDocNumberValue(QStringLiteral("007(ddt)")), 7);
    EXPECT_EQ(TransportDocNumberValue(QString()), 0);
    EXPECT_EQ(TransportDocNumberValue(QStringLiteral("abc")), 0);
}

TEST(TransportDocNumbers, CustomerKeepsTheNumberOfItsFirstRowWithMarker) {
    dayWithDocNumbers({{QStringLiteral("C0001"), QStringLiteral("002")},
                       {QStringLiteral("x"), QString()},
                       {QStringLiteral("x"), QString()},
                       {QStringLiteral("x"), QString()},
                       {QStringLiteral("C0012"), QStringLiteral("007(ddt)")},
                       {QStringLiteral("C0012"), QStringLiteral("009")}});
    EntryBoxes b;
    AssignTransportDocNumber(b, QStringLiteral("c0012"));
    EXPECT_EQ(b[TransportDocNumber], QStringLiteral("007(ddt)"));
    EXPECT_EQ(TransportDocNumberOfCustomer(QStringLiteral("nobody")), QStringLiteral("0"));
}

TEST(TransportDocNumbers, CustomerWhoseFirstRowHasNoNumberGetsTheNextFree) {
    for (const QString& first : {QStringLiteral("0"), QString()}) {
        dayWithDocNumbers(
            {{QStringLiteral("C0012"), first}, {QStringLiteral("C0001"), QStringLiteral("004")}});
        EntryBoxes b;
        AssignTransportDocNumber(b, QStringLiteral("C0012"));
        EXPECT_EQ(b[TransportDocNumber], QStringLiteral("005"));
    }
}

TEST(MergeCodes, EmptyBoxesKeepTheirBlanks) {
    EntryBoxes b;
    b[Zone] = QStringLiteral("A0237 - Mediterraneo");
    b[Origin] = QStringLiteral("IT Italia");
    b[Comment] = QStringLiteral(" fresco ");
    BuildMergeCodes(b);
    EXPECT_EQ(b[MergeCodes], QString(8, u' ') + QStringLiteral("A0237 IT *fresco"));
}

TEST(MergeCodes, EveryPieceInOrder) {
    EntryBoxes b = ValidSale();
    b[Allergens] = QStringLiteral("Pesce");
    b[Zone] = QStringLiteral("FAO n.27");
    b[FirstLanding] = QStringLiteral("MA");
    EXPECT_EQ(MergeCodesOf(b), QStringLiteral("GNS SBG 002 FRE NON WHL MA Pesce FAO n.27 IT "));
}

class StoreRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vals().DayBookFieldTitles = DayBookFieldTitleList();
        Data().DayBookTable.resize(DayField::Count, 12);
        for (int r = 1; r <= 11; ++r)
            Sinks().dayList->append(QStringLiteral("line %1").arg(r));
    }
};

TEST_F(StoreRowTest, RowNumberReferenceAndAppendedLine) {
    EntryBoxes b = ValidSale();
    StoreDayBookRow(b, 12);
    const TextTable& t = Data().DayBookTable;
    EXPECT_EQ(t(DayField::RowNumber, 12), QStringLiteral("0012"));
    EXPECT_EQ(t(DayField::AccountTransportRef, 12), QStringLiteral("-"));
    EXPECT_EQ(b[AccountReference], QStringLiteral("-"));
    for (int k = 1; k < 35; ++k)
        EXPECT_EQ(t(k + 1, 12), b[size_t(k)]) << k;
    ASSERT_EQ(Sinks().dayList->count(), 12);
    EXPECT_EQ(Sinks().dayList->item(11), FormatDayBookRow(12));
}

TEST_F(StoreRowTest, ExistingLineIsRewrittenAndTheRowIsWhatTheFileGivesBack) {
    EntryBoxes b = ValidSale();
    b[Species] = QStringLiteral("  Orata ");
    b[Allergens] = QStringLiteral(" Pesce ");
    b[AccountReference] = QStringLiteral("DDT 5");
    BuildMergeCodes(b); // ends with a blank
    StoreDayBookRow(b, 3);
    const QStringList stored = Data().DayBookTable.row(3).toList();
    EXPECT_EQ(stored, ParseDayBookLine(DayBookLine(stored)));
    EXPECT_EQ(Data().DayBookTable(DayField::Species, 3), QStringLiteral("Orata"));
    EXPECT_EQ(Data().DayBookTable(DayField::Allergens, 3),
              QStringLiteral(" Pesce ")); // the last field keeps them
    EXPECT_FALSE(Data().DayBookTable(DayField::MergeCodes, 3).endsWith(u' '));
    EXPECT_EQ(Data().DayBookTable(DayField::AccountTransportRef, 3), QStringLiteral("DDT 5"));
    EXPECT_EQ(Sinks().dayList->count(), 11);
    EXPECT_EQ(Sinks().dayList->item(2), FormatDayBookRow(3));
}

TEST_F(StoreRowTest, TabsAndLineBreaksBecomeBlanks) {
    EntryBoxes b = ValidSale();
    b[Comment] = QStringLiteral("a\tb\r\nc");
    b[Supplier] = QStringLiteral("Pescheria\nRossi");
    StoreDayBookRow(b, 12);
    EXPECT_EQ(Data().DayBookTable(DayField::InvoiceComment, 12), QStringLiteral("a b  c"));
    EXPECT_EQ(Data().DayBookTable(DayField::Supplier, 12), QStringLiteral("Pescheria Rossi"));
    EXPECT_EQ(b[Comment], QStringLiteral("a b  c"));
    EXPECT_EQ(DayBookLine(Data().DayBookTable.row(12)).count(u'\t'), 34);
}

TEST(AppendRow, NewTableWhenTheListIsEmpty) {
    Data().DayBookTable.resize(DayField::Count, 3);
    EXPECT_EQ(AppendEmptyDayBookRow(), 1);
    Sinks().dayList->append(QStringLiteral("x"));
    Data().DayBookTable(DayField::Species, 1) = QStringLiteral("kept");
    EXPECT_EQ(AppendEmptyDayBookRow(), 2);
    EXPECT_EQ(Data().DayBookTable(DayField::Species, 1), QStringLiteral("kept"));
    EXPECT_EQ(DayBookRowCount(), 2);
}

TEST(AutoSaveCount, EveryNthAdditionExactly) {
    Settings().AutoSaveEvery = 5;
    QList<int> due;
    for (int i = 1; i <= 12; ++i) {
        if (CountAdditionForAutoSave()) {
            due.append(i);
            Vals().AddsSinceSave = 0; // what the automatic save does
        }
    }
    EXPECT_EQ(due, (QList<int>{5, 10}));
}

TEST(AutoSaveCount, NeverWhenOffOrZero) {
    Settings().AutoSave = kFalse;
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(CountAdditionForAutoSave());
    Settings().AutoSave = kTrue;
    Settings().AutoSaveEvery = 0;
    Vals().AddsSinceSave = 0;
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(CountAdditionForAutoSave());
}

TEST(DayCommands, SaveQuestion) {
    EXPECT_EQ(SaveQuestionText(12), QStringLiteral("OK per salvare 12 dati immessi..."));
}

TEST(DayCommands, ClearWholeDayLeavesThePlaceholderAndMarksTheDay) {
    Vals().DayBookFieldTitles = DayBookFieldTitleList();
    Data().DayBookTable.resize(DayField::Count, 3);
    for (int r = 1; r <= 3; ++r)
        Sinks().dayList->append(QStringLiteral("line"));
    ClearWholeDay();
    ASSERT_EQ(Data().DayBookTable.rowCount(), 1);
    EXPECT_EQ(Data().DayBookTable.row(1), PlaceholderDayBookRow());
    EXPECT_EQ(DayBookRowCount(), 1);
    EXPECT_TRUE(Data().DayBookChanged);
    ASSERT_EQ(Sinks().dayList->count(), 1);
    EXPECT_EQ(Sinks().dayList->item(0), NewFirstRowText());
    EXPECT_EQ(Sinks().dayList->selected(), 0);
    EXPECT_TRUE(IsPlaceholderDay());
}

TEST(DayCommands, PlaceholderDayNeedsOneLineAndThePlaceholderSupplier) {
    Data().DayBookTable.resize(DayField::Count, 1);
    Data().DayBookTable(DayField::Supplier, 1) = QStringLiteral("MODIFICARE questa riga...");
    Sinks().dayList->append(QStringLiteral("x"));
    EXPECT_TRUE(IsPlaceholderDay());
    Data().DayBookTable(DayField::Supplier, 1) = QStringLiteral("Pescheria Rossi");
    EXPECT_FALSE(IsPlaceholderDay());
}

} // namespace
