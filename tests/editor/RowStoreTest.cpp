// Storing a row, transport-document numbers, merge codes, the automatic-save
// count and emptying the day, without windows.

#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "core/Numbering.h"
#include "core/Settings.h"
#include "editor/RowStore.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/Counters.h"
#include "store/DayBook.h"
#include "store/DayList.h"
#include "store/IssuedDocuments.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QDir>
#include <QFile>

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

// The next number goes on from the higher of the day's highest number and
// the stored last one, whatever markers and texts the day holds, so that a
// new day never starts again from 001 over numbers printed on earlier days.
TEST(TransportDocNumbers, NextAfterTheDayAndTheStoredLastNumber) {
    struct Case {
        const char* what;
        QList<QPair<QString, QString>> day;
        qint32 stored;
        std::optional<QString> next;
    } cases[] = {
        {"an empty day, nothing stored", {{"A", ""}}, 0, QStringLiteral("001")},
        {"an empty day after earlier days", {{"A", ""}}, 23, QStringLiteral("024")},
        {"markers and texts",
         {{"A", ""}, {"B", "003"}, {"C", "012 (ds)"}, {"D", "non specificato"}},
         0,
         QStringLiteral("013")},
        {"the day above the stored number", {{"A", "1234(ddt)"}}, 40, QStringLiteral("1235")},
        {"the stored number above the day", {{"A", "012 (ds)"}}, 40, QStringLiteral("041")},
        {"past 16 bits", {{"A", "40000"}}, 10, QStringLiteral("40001")},
        {"the last number the field holds",
         {{"A", ""}},
         HighestNumberOf(NumberCounter::TransportDoc) - 1,
         QString::number(HighestNumberOf(NumberCounter::TransportDoc))},
        {"past what the field holds",
         {{"A", ""}},
         HighestNumberOf(NumberCounter::TransportDoc),
         std::nullopt},
        {"a day at the field's end",
         {{"A", QString::number(HighestNumberOf(NumberCounter::TransportDoc))}},
         10,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dayWithDocNumbers(c.day);
        Numbers().LastTransportDocNumber = c.stored;
        EXPECT_EQ(NextTransportDocNumber(), c.next);
        // Asking changes no stored number.
        EXPECT_EQ(Numbers().LastTransportDocNumber, c.stored);
    }
}

// A day whose file and last-numbers file are in a temporary program folder:
// its one row of customer C0001 carries `number`, the stored last number is
// `last`.
class TransportNumbersOnDisk : public ::testing::Test {
protected:
    TempAppFolder app;
    void dayOf(const QString& number, qint32 last) {
        UseProgramFolder(app);
        ChooseDay(app);
        dayWithDocNumbers({{QStringLiteral("C0001"), number}});
        Numbers().LastTransportDocNumber = last;
    }
};

// A new customer's number is carried by its row and by nothing else: the
// counter follows the rows when the day is saved, so a number given to a
// sale that is then deleted leaves no gap, and one kept reaches the disk
// with the day.
TEST_F(TransportNumbersOnDisk, TheCounterFollowsTheNumbersTheRowsCarryAtTheSave) {
    dayOf(QStringLiteral("024"), 24);
    auto counterOnDisk = [&] {
        QStringList counter;
        plat::ReadLines(app.file(QStringLiteral("_2020_ncv.txt")), &counter);
        return counter.value(2);
    };

    // The customer's own number; a new customer's is the next, held nowhere.
    EntryBoxes b;
    ASSERT_TRUE(AssignTransportDocNumber(b, QStringLiteral("c0001")));
    EXPECT_EQ(b[TransportDocNumber], QStringLiteral("024"));
    ASSERT_TRUE(AssignTransportDocNumber(b, QStringLiteral("C0002")));
    EXPECT_EQ(b[TransportDocNumber], QStringLiteral("025"));
    EXPECT_EQ(Numbers().LastTransportDocNumber, 24);

    // The sale is not stored (or stored and deleted): the save writes no 25,
    // and the next new customer takes 25 again.
    ASSERT_TRUE(SaveDayBookWithTransportNumbers());
    EXPECT_NE(counterOnDisk(), QStringLiteral("25"));
    EXPECT_EQ(Numbers().LastTransportDocNumber, 24);
    ASSERT_TRUE(AssignTransportDocNumber(b, QStringLiteral("C0003")));
    EXPECT_EQ(b[TransportDocNumber], QStringLiteral("025"));

    // Stored, the day and the counter reach the disk together.
    Data().DayBookTable.appendRow(QStringList(DayField::Count));
    Data().DayBookTable(DayField::CustomerCode, 2) = QStringLiteral("C0003");
    Data().DayBookTable(DayField::TransportDocNumber, 2) = b[TransportDocNumber];
    ASSERT_TRUE(SaveDayBookWithTransportNumbers());
    EXPECT_EQ(counterOnDisk(), QStringLiteral("25"));
    QStringList day;
    ASSERT_TRUE(plat::ReadLines(Day().DayFilePath, &day));
    EXPECT_TRUE(day.value(1).contains(QStringLiteral("\t025\t")));
}

// A day whose numbers run above the stored last number (a counter written
// apart from its day and lost) raises it when the day is saved, with the day.
TEST_F(TransportNumbersOnDisk, ADayAboveTheStoredNumberRaisesItWhenSaved) {
    dayOf(QStringLiteral("760 (ddt)"), 18);
    ASSERT_TRUE(SaveDayBookWithTransportNumbers());
    EXPECT_EQ(Numbers().LastTransportDocNumber, 760);
    QStringList counter;
    ASSERT_TRUE(plat::ReadLines(app.file(QStringLiteral("_2020_ncv.txt")), &counter));
    EXPECT_EQ(counter.value(2), QStringLiteral("760"));
    EXPECT_TRUE(QFile::exists(Day().DayFilePath));
}

TEST(TransportDocNumbers, ANumberPastTheFieldIsRefusedAndNothingChanges) {
    dayWithDocNumbers(
        {{QStringLiteral("C0001"), QString::number(HighestNumberOf(NumberCounter::TransportDoc))}});
    Numbers().LastTransportDocNumber = HighestNumberOf(NumberCounter::TransportDoc);
    EntryBoxes b;
    b[TransportDocNumber] = QStringLiteral("x");
    EXPECT_FALSE(AssignTransportDocNumber(b, QStringLiteral("C0002")));
    EXPECT_EQ(b[TransportDocNumber], QStringLiteral("x"));
    EXPECT_EQ(Numbers().LastTransportDocNumber, HighestNumberOf(NumberCounter::TransportDoc));
    // The customer who has a number keeps it.
    EXPECT_TRUE(AssignTransportDocNumber(b, QStringLiteral("C0001")));
    EXPECT_EQ(b[TransportDocNumber], QString::number(HighestNumberOf(NumberCounter::TransportDoc)));
}

// The number of a modified row: a sale moved to another customer takes that
// customer's number or the next (the number it leaves counts only where
// another row still carries it); the day's only row keeps its own number or
// takes the next (never a fixed "001"); a credit note keeps its box. The
// invoice number stays while the row stays with its customer; a row moved
// to another customer leaves its invoice for that customer's (here without
// a number).
TEST(TransportDocNumbers, ModifiedRow) {
    struct Case {
        const char* what;
        QList<QPair<QString, QString>> day;
        int row;
        bool onlyRow;
        QString code, price, number;
        QString expected, rowNumber, invoice;
    } cases[] = {
        {"same customer keeps",
         {{"A", "030"}, {"B", "031"}},
         1,
         false,
         "a",
         "5",
         "030",
         "030",
         "",
         "00012"},
        {"another customer's number",
         {{"A", "030"}, {"B", "031"}},
         1,
         false,
         "B",
         "5",
         "030",
         "031",
         "",
         ""},
        {"a new customer", {{"A", "030"}, {"B", "031"}}, 1, false, "C", "5", "030", "041", "", ""},
        // A number above the counter that only the moved row carried was
        // never issued: it goes again, no gap left behind.
        {"a new customer, the number it leaves its own alone",
         {{"A", "041"}, {"B", "031"}},
         1,
         false,
         "C",
         "5",
         "041",
         "041",
         "",
         ""},
        {"a new customer, the number it leaves still on another row",
         {{"A", "041"}, {"A", "041"}},
         1,
         false,
         "C",
         "5",
         "041",
         "042",
         "",
         ""},
        {"a new customer, the number it leaves below another row's",
         {{"A", "041"}, {"B", "042"}},
         1,
         false,
         "C",
         "5",
         "041",
         "043",
         "",
         ""},
        {"credit note untouched",
         {{"A", "030"}, {"B", "031"}},
         1,
         false,
         "C",
         "-5",
         "030",
         "030",
         "",
         ""},
        {"the customer's row without a number takes the customer's",
         {{"A", ""}, {"A", "030"}},
         1,
         false,
         "A",
         "5",
         "",
         "030",
         "",
         "00012"},
        {"only row, placeholder", {{"", ""}}, 1, true, "A", "5", "", "041", "0001", ""},
        {"only row keeps its number",
         {{"A", "035"}},
         1,
         true,
         "A",
         "5",
         "035",
         "035",
         "0001",
         "00012"},
        {"only row without number", {{"A", ""}}, 1, true, "A", "5", "", "041", "0001", "00012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dayWithDocNumbers(c.day);
        Numbers().LastTransportDocNumber = 40;
        EntryBoxes b;
        b[CustomerCode] = c.code;
        b[Price] = c.price;
        b[TransportDocNumber] = c.number;
        b[InvoiceNumber] = QStringLiteral("00012");
        ASSERT_TRUE(NumberModifiedRow(b, c.row, true, c.onlyRow));
        EXPECT_EQ(b[TransportDocNumber], c.expected);
        EXPECT_EQ(b[RowNumber], c.rowNumber);
        EXPECT_EQ(b[InvoiceNumber], c.invoice);
    }
    // Automatic numbering off: both numbers of a row that stays with its
    // customer stay.
    EntryBoxes b;
    b[CustomerCode] = QStringLiteral("A");
    b[TransportDocNumber] = QStringLiteral("030");
    b[InvoiceNumber] = QStringLiteral("00012");
    ASSERT_TRUE(NumberModifiedRow(b, 1, false, true));
    EXPECT_EQ(b[TransportDocNumber], QStringLiteral("030"));
    EXPECT_EQ(b[InvoiceNumber], QStringLiteral("00012"));
    // Past the field: refused, the boxes as they were.
    Numbers().LastTransportDocNumber = HighestNumberOf(NumberCounter::TransportDoc);
    b[CustomerCode] = QStringLiteral("Z");
    b[Price] = QStringLiteral("5");
    EXPECT_FALSE(NumberModifiedRow(b, 1, true, false));
    EXPECT_EQ(b[TransportDocNumber], QStringLiteral("030"));
}

// The customer's number is its first numbered row's; a sale joining it takes
// the number without the printed mark.
TEST(TransportDocNumbers, CustomerKeepsTheNumberOfItsFirstRowWithoutTheMark) {
    dayWithDocNumbers({{QStringLiteral("C0001"), QStringLiteral("002")},
                       {QStringLiteral("x"), QString()},
                       {QStringLiteral("x"), QString()},
                       {QStringLiteral("x"), QString()},
                       {QStringLiteral("C0012"), QStringLiteral("007(ddt)")},
                       {QStringLiteral("C0012"), QStringLiteral("009")}});
    EntryBoxes b;
    AssignTransportDocNumber(b, QStringLiteral("c0012"));
    EXPECT_EQ(b[TransportDocNumber], QStringLiteral("007"));
    EXPECT_EQ(TransportDocNumberOfCustomer(QStringLiteral("c0012")), QStringLiteral("007(ddt)"));
    EXPECT_EQ(TransportDocNumberOfCustomer(QStringLiteral("nobody")), QStringLiteral("0"));
}

TEST(TransportDocNumbers, CustomerWhoseFirstRowHasNoNumberGetsTheNextFree) {
    for (const QString& first : {QStringLiteral("0"), QString()}) {
        dayWithDocNumbers(
            {{QStringLiteral("C0012"), first}, {QStringLiteral("C0001"), QStringLiteral("004")}});
        Numbers().LastTransportDocNumber = 0;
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
        for (int r = 1; r <= 11; ++r) {
            Data().DayBookTable(DayField::RowNumber, r) = RowNumberText(r);
            Sinks().dayList->append(QStringLiteral("line %1").arg(r));
        }
    }
};

// Two rows never carry one number: an added row goes after the highest
// number of the day, whatever was deleted before it; a stored row keeps
// the number it has.
TEST_F(StoreRowTest, AnAddedRowGoesAfterTheHighestNumberAndAStoredRowKeepsItsOwn) {
    struct Case {
        const char* what;
        QStringList numbers; // of the day's rows, the last the one stored
        QString stored;
    } cases[] = {
        {"added after rows typed in order", {"0001", "0002", "0003", ""}, "0004"},
        {"added after the first row was deleted", {"0002", "0003", ""}, "0004"},
        {"added after a row in the middle was deleted", {"0001", "0003", ""}, "0004"},
        {"added after a sort", {"0005", "0001", "0003", ""}, "0006"},
        {"added to an empty day", {""}, "0001"},
        {"texts that are no number count for nothing", {"abc", "", ""}, "0001"},
        {"a modified row keeps its number", {"0002", "0004", "0003"}, "0003"},
        {"the placeholder's first sale", {"0001"}, "0001"},
        {"past four digits", {"9999", ""}, "10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextTable& t = Data().DayBookTable;
        t.resize(DayField::Count, int(c.numbers.size()));
        Sinks().dayList->clear();
        for (int r = 1; r <= t.rowCount(); ++r) {
            t(DayField::RowNumber, r) = c.numbers[r - 1];
            Sinks().dayList->append(QString());
        }
        EntryBoxes b = ValidSale();
        b[RowNumber] = QStringLiteral("0099"); // what the box showed is not the number
        StoreDayBookRow(b, t.rowCount());
        EXPECT_EQ(t(DayField::RowNumber, t.rowCount()), c.stored);
        EXPECT_EQ(b[RowNumber], c.stored);
        for (int r = 1; r < t.rowCount(); ++r)
            EXPECT_EQ(t(DayField::RowNumber, r), c.numbers[r - 1]);
    }
}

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
    Day().DayDateText = QStringLiteral("14/12/2026");
    EXPECT_EQ(
        SaveQuestionText(12),
        QStringLiteral("OK per salvare 12 dati immessi...\r\nnel file del giorno 14/12/2026"));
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

// A customer has one invoice and one credit note a day, and a document keeps
// the number it was issued with: a line added to a customer, or moved to it,
// takes the number the customer's document carries in the day's other
// lines or, when they were all deleted or moved since it was printed, in
// the register of issued documents.
TEST(CustomerDocumentNumber, ALineJoinsTheNumberOfItsCustomersDocument) {
    TempAppFolder app;
    QDir().mkpath(app.file("2026"));
    Day().DayKey = "20261214";
    Day().DayFilePath = app.file("2026/20261214.txt");
    TextTable& t = Data().DayBookTable;
    t.resize(DayField::Count, 0);
    const auto row = [](const char* code, const char* price, const char* invoice) {
        QStringList r(DayField::Count);
        r[DayField::CustomerCode - 1] = QString::fromLatin1(code);
        r[DayField::Price - 1] = QString::fromLatin1(price);
        r[DayField::InvoiceNumber - 1] = QString::fromLatin1(invoice);
        return r;
    };
    t.appendRow(row("00101", "5", "00010"));
    t.appendRow(row("00101", "-2", "NA004"));
    t.appendRow(row("00102", "7", ""));
    // 00103's invoice 11 and credit note 2 were printed; their lines have
    // left the day since. 00104's invoice 12 was printed on another day.
    ASSERT_TRUE(
        ClearDocumentsForPaper({{IssuedKind::Invoice, 11, "00103", QByteArray(20, 'x')},
                                {IssuedKind::CreditNote, 2, "00103", QByteArray(20, 'y')}}));
    Day().DayKey = "20261215";
    Day().DayFilePath = app.file("2026/20261215.txt");
    ASSERT_TRUE(ClearDocumentsForPaper({{IssuedKind::Invoice, 12, "00104", QByteArray(20, 'z')}}));
    Day().DayKey = "20261214";
    Day().DayFilePath = app.file("2026/20261214.txt");
    struct Case {
        const char* code;
        bool creditNote;
        int except;
        const char* number;
    } cases[] = {
        {" 00101 ", false, 0, "00010"}, {"00101", true, 0, "NA004"},  {"00101", false, 1, ""},
        {"00102", false, 0, ""},        {"00103", false, 0, "00011"}, {"00103", true, 0, "NA002"},
        {"00104", false, 0, ""},        {"", false, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomerDocumentNumberOfDay(c.code, c.creditNote, c.except), c.number)
            << c.code << " " << c.creditNote << " " << c.except;

    // A line of 00101's invoice moved to 00102 leaves invoice 10 for 00102's
    // (none yet); moved to 00103 it takes the number 00103's was printed
    // with.
    EntryBoxes b;
    b[CustomerCode] = "00102";
    b[Price] = "5";
    b[InvoiceNumber] = "00010";
    ASSERT_TRUE(NumberModifiedRow(b, 1, false, false));
    EXPECT_EQ(b[InvoiceNumber], "");
    b[CustomerCode] = "00103";
    b[InvoiceNumber] = "00010";
    ASSERT_TRUE(NumberModifiedRow(b, 1, false, false));
    EXPECT_EQ(b[InvoiceNumber], "00011");
}

// A sale of a customer whose transport document of the day is on paper but
// whose rows all left it (moved to another customer) takes the printed
// number again, as long as no other customer's rows carry it; otherwise, or
// without a printed document, the next number.
TEST(TransportDocNumbers, ASaleJoinsTheDocumentItsCustomerHasOnPaper) {
    TempAppFolder app;
    QDir().mkpath(app.file("2026"));
    Day().DayKey = "20261214";
    Day().DayFilePath = app.file("2026/20261214.txt");
    // 00103's document 113 went to paper with 00103's one row, since moved
    // to 00101 under 114; 00104's 110 too, and 110 is now on 00105's rows.
    ASSERT_TRUE(
        ClearDocumentsForPaper({{IssuedKind::TransportDoc, 113, "00103", QByteArray(20, 'x')},
                                {IssuedKind::TransportDoc, 110, "00104", QByteArray(20, 'y')}}));
    struct Case {
        const char* what;
        const char* code;
        const char* expected;
    } cases[] = {
        {"printed, no row carries it", " 00103 ", "113"},
        {"printed, another customer's rows carry it now", "00104", "115"},
        {"never printed", "00106", "115"},
        {"its rows carry a number", "00101", "114"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dayWithDocNumbers({{"00101", "114"}, {"00105", "110"}});
        Numbers().LastTransportDocNumber = 114;
        EntryBoxes b;
        b[Price] = QStringLiteral("5");
        ASSERT_TRUE(AssignTransportDocNumber(b, QString::fromLatin1(c.code)));
        EXPECT_EQ(b[TransportDocNumber], c.expected);
    }
    // Through the editor's store of a row moved back to 00103.
    dayWithDocNumbers({{"00101", "114"}});
    EntryBoxes b;
    b[CustomerCode] = QStringLiteral("00103");
    b[Price] = QStringLiteral("5");
    b[TransportDocNumber] = QStringLiteral("114");
    ASSERT_TRUE(NumberModifiedRow(b, 1, true, false));
    EXPECT_EQ(b[TransportDocNumber], "113");
}

// A new number goes above every number on paper in the year, whoever's and
// whatever the counter says (a counter line lowered by hand, or typed lower
// at the start): the counter never stands below a printed document.
TEST(TransportDocNumbers, ANewNumberGoesAboveTheNumbersOnPaper) {
    TempAppFolder app;
    QDir().mkpath(app.file("2026"));
    dayWithDocNumbers({});
    InstallCounterSources();
    Day().DayKey = "20261213";
    Day().DayFilePath = app.file("2026/20261213.txt");
    ASSERT_TRUE(
        ClearDocumentsForPaper({{IssuedKind::TransportDoc, 41, "00200", QByteArray(20, 'a')},
                                {IssuedKind::TransportDoc, 45, "00101", QByteArray(20, 'b')}}));
    Day().DayKey = "20261214";
    Day().DayFilePath = app.file("2026/20261214.txt");
    ASSERT_TRUE(
        ClearDocumentsForPaper({{IssuedKind::TransportDoc, 42, "00201", QByteArray(20, 'c')}}));
    struct Case {
        const char* what;
        QList<QPair<QString, QString>> day;
        const char* customer;
        qint32 stored;
        const char* next;
    } cases[] = {
        {"above another day's and another customer's paper", {{"00101", ""}}, "00101", 40, "046"},
        {"above the customer's own paper of the day", {{"00101", ""}}, " 00201 ", 40, "046"},
        {"above the customer's own paper of another day", {{"00101", ""}}, "00200", 40, "046"},
        {"the day's rows above the paper",
         {{"00300", "047"}, {"00301", "048"}},
         "00101",
         40,
         "049"},
        {"the counter above every paper", {{"00101", ""}}, "00101", 50, "051"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dayWithDocNumbers(c.day);
        Numbers().LastTransportDocNumber = c.stored;
        EXPECT_EQ(NextTransportDocNumber(QString::fromLatin1(c.customer)), c.next);
    }
    // Through the door of a new sale: a customer without a number of the day.
    dayWithDocNumbers({{"00101", ""}});
    Numbers().LastTransportDocNumber = 40;
    EntryBoxes b;
    b[Price] = QStringLiteral("5");
    ASSERT_TRUE(AssignTransportDocNumber(b, QStringLiteral("00310")));
    EXPECT_EQ(b[TransportDocNumber], "046");
}

// The editor's customer-only document ("DSI") goes under the number of the
// customer's sales, whatever row is shown: a credit note's box holds the
// invoice it refers to, never a document number.
TEST(TransportDocNumbers, TheShownCustomersDocumentNumber) {
    dayWithDocNumbers({{"00101", "023 (ds)"}, {"00102", ""}});
    struct Case {
        const char* shown;
        const char* code;
        const char* expected;
    } cases[] = {
        {" 023 (ds) ", "00101", "023 (ds)"}, {"Rif.Fat. 9 - 11/12/2026", "00101", "023 (ds)"},
        {"", "00101", "023 (ds)"},           {"Rif.Fat. 9 - 11/12/2026", "00102", ""},
        {"Rif.Fat. 9 - 11/12/2026", "", ""}, {"005", "", "005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomerTransportDocNumber(c.shown, c.code), c.expected)
            << c.shown << " / " << c.code;
}

// A sale joining its customer's transport document takes the number without
// the printed mark of the rows that went to paper with it; a sale moved to
// another customer takes that customer's number of the day, with automatic
// numbers or without (then none when the customer has none yet), never the
// old customer's.
TEST(TransportDocNumbers, AJoiningOrMovedSaleTakesItsCustomersNumberWithoutTheMark) {
    TempAppFolder app;
    QDir().mkpath(app.file("2026"));
    Day().DayKey = "20261214";
    Day().DayFilePath = app.file("2026/20261214.txt");
    struct Case {
        const char* what;
        const char* code; // the sale's customer
        bool autoNumber;
        const char* price;
        const char* expected; // field 20 of the sale afterwards
    } cases[] = {
        {"moved to a printed document, automatic", "00102", true, "5", "112"},
        {"moved to a printed document, by hand", "00102", false, "5", "112"},
        {"moved to a customer without a document, by hand", "00103", false, "5", ""},
        {"moved to a customer without a document, automatic", "00103", true, "5", "113"},
        {"kept by its customer, by hand", "00101", false, "5", "111 (ddt)"},
        {"kept by its customer, automatic", "00101", true, "5", "111 (ddt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dayWithDocNumbers({{"00101", "111 (ddt)"}, {"00102", "112 (ds)"}, {"00101", "111 (ddt)"}});
        for (int r = 1; r <= 3; ++r)
            Data().DayBookTable(DayField::Price, r) = QStringLiteral("5");
        Numbers().LastTransportDocNumber = 112;
        EntryBoxes b;
        b[CustomerCode] = QString::fromLatin1(c.code);
        b[Price] = QString::fromLatin1(c.price);
        b[TransportDocNumber] = QStringLiteral("111 (ddt)");
        ASSERT_TRUE(NumberModifiedRow(b, 1, c.autoNumber, false));
        EXPECT_EQ(b[TransportDocNumber], QString::fromLatin1(c.expected));
    }
    // A new sale of a customer whose rows went to paper.
    dayWithDocNumbers({{"00101", "111 (ddt)"}});
    EntryBoxes b;
    b[Price] = QStringLiteral("5");
    ASSERT_TRUE(AssignTransportDocNumber(b, QStringLiteral("00101")));
    EXPECT_EQ(b[TransportDocNumber], QStringLiteral("111"));
}

// The editor's automatic DDT asks nothing, nor does a window's numbering
// that settles the counters on numbers above the last: what the year
// cannot vouch for (a day file that cannot be read, a register cut short)
// is said once, before the first number given after the day is opened.
TEST(TransportDocNumbers, ANumberGivenWithoutAQuestionNamesTheYearsProblemsOnce) {
    struct Door {
        const char* what;
        std::function<bool()> give;
    };
    const Door doors[] = {
        {"the editor's automatic DDT",
         [] { return NextTransportDocNumber(QStringLiteral("00101")).has_value(); }},
        {"a numbering that settles the counters without a question",
         [] {
             // Each time a number above the last, which the counter takes.
             CounterRaises raises;
             const qint32 number = Numbers().LastInvoiceNumber + 1;
             return SettleCountersWith(QStringLiteral("20261217"),
                                       {{IssuedKind::Invoice, number, QStringLiteral("00101"),
                                         QStringLiteral("20261217")}},
                                       raises) &&
                    Numbers().LastInvoiceNumber == number;
         }},
    };
    struct Case {
        const char* what;
        std::function<void(TempAppFolder&)> spoil;
        const char* named;
    };
    const Case cases[] = {
        {"a day that cannot be read",
         [](TempAppFolder& app) {
             app.write(
                 "2026/20261213.txt",
                 "0001\tALFA\tCliente\t00102\tORATA\t\t2\t9\t10\t\t\t\t\t\t\t\t\t\t\t150\r\n");
         },
         "13/12/2026"},
        {"a register cut before its days brought in",
         [](TempAppFolder& app) {
             const QByteArray whole =
                 RegisterFileBytes(app.file("2026"), {"ALTROVE\tCV\t95\tCOOP\t20261216"});
             app.write("2026/_Documenti_emessi.txt", whole.left(whole.indexOf("ALTROVE")));
         },
         "registro dei documenti emessi"},
    };
    for (const Door& door : doors)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(door.what) + ", " + c.what);
            TempAppFolder app;
            QDir().mkpath(app.file("2026"));
            c.spoil(app);
            plat::ReadFault unreadable("20261213.txt");
            ForgetYearLedgers();
            ForgetIssuedDocumentsRegister();
            InstallCounterSources();
            Day().DayKey = "20261217";
            Day().DayFilePath = app.file("2026/20261217.txt");
            dayWithDocNumbers({{"00101", ""}});
            Numbers().LastTransportDocNumber = 40;
            for (int asked = 0; asked < 2; ++asked) {
                plat::DialogScript::clear();
                if (asked == 0) plat::DialogScript::answer(plat::vbOK);
                EXPECT_TRUE(door.give());
                const QStringList shown = plat::DialogScript::messages();
                EXPECT_EQ(shown.size(), asked == 0 ? 1 : 0) << shown.join("|").toStdString();
                if (asked == 0 && !shown.isEmpty()) {
                    EXPECT_TRUE(shown[0].contains(QLatin1String(c.named)))
                        << shown[0].toStdString();
                }
            }
        }
}
