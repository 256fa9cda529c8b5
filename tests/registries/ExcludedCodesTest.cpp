#include "RegistriesFixture.h"

#include "registries/ExcludedCodes.h"
#include "store/RecordFields.h"

namespace {

class ExcludedCodesTest : public RegistriesTest {
protected:
    const QString file = QStringLiteral("_Esclusi.txt");
};

} // namespace

TEST_F(ExcludedCodesTest, MissingOrEmptyFileGivesTheDefaultEntry) {
    LoadExcludedList();
    EXPECT_EQ(Data().ExcludedCodes, (QStringList{"", "99999"}));
    EXPECT_EQ(ExcludedCodesCopy(), (QStringList{"", "99999"}));
    EXPECT_EQ(CheckExcludedCode("99999"), 999);
    EXPECT_EQ(CheckExcludedCode("00123"), 0);

    app.write(file, QByteArray());
    LoadExcludedList();
    EXPECT_EQ(Data().ExcludedCodes, (QStringList{"", "99999"}));
}

TEST_F(ExcludedCodesTest, LoadKeepsEveryLineInBothLists) {
    writeLines(file, {"00123", "_r_00456", "1234567"});
    LoadExcludedList();
    EXPECT_EQ(Data().ExcludedCodes, (QStringList{"", "00123", "_r_00456", "1234567"}));
    EXPECT_EQ(ExcludedCodesCopy(), Data().ExcludedCodes);
}

// Every entry is compared, however long the list: a third entry does not let
// the excluded customers through.
TEST_F(ExcludedCodesTest, CheckComparesEveryEntry) {
    writeLines(file, {"00123", "_r_00456"});
    LoadExcludedList();
    EXPECT_EQ(CheckExcludedCode("00123"), 999);
    EXPECT_EQ(CheckExcludedCode("00456"), 0); // reinstated

    ASSERT_TRUE(StoreExcludedList({"00123", "_r_00456", "00789", "00999"}));
    LoadExcludedList();
    for (const char* code : {"00123", "00789", "00999"})
        EXPECT_EQ(CheckExcludedCode(code), 999) << code;
    EXPECT_EQ(CheckExcludedCode("00456"), 0);
    EXPECT_EQ(CheckExcludedCode("00124"), 0);
    EXPECT_EQ(CheckExcludedCode(""), 0);
}

TEST_F(ExcludedCodesTest, CheckIgnoresCaseAndEmptyEntries) {
    Data().ExcludedCodes = {"", "", "ab1", "Esclusi"};
    EXPECT_EQ(CheckExcludedCode("AB1"), 999);
    EXPECT_EQ(CheckExcludedCode(""), 0);
}

TEST_F(ExcludedCodesTest, PaddingAndTypedCodes) {
    const struct {
        const char* in;
        const char* padded;
        const char* typed;
    } cases[] = {{"123", "00123", "00123"},
                 {"1", "00001", "00001"},
                 {"12345", "12345", "12345"},
                 {"1234567", "", "1234567"},
                 {"", "", ""},
                 {"abc", "00abc", ""},
                 {" 77 ", "0 77 ", "00077"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PadCode5(c.in), c.padded) << c.in;
        EXPECT_EQ(TypedExcludedCode(c.in), c.typed) << c.in;
    }
}

TEST_F(ExcludedCodesTest, MarkTogglesTheReinstatedPrefix) {
    EXPECT_EQ(ToggleReinstated("00123"), "_r_00123");
    EXPECT_EQ(ToggleReinstated("_r_00123"), "00123");
    EXPECT_EQ(ToggleReinstated("_R_00123"), "00123");
}

TEST_F(ExcludedCodesTest, StoreWritesTheFileAndTheCopyWithoutPrefixes) {
    ASSERT_TRUE(StoreExcludedList({"00123", "_R_00456"}));
    EXPECT_EQ(bytes(file), QByteArray("00123\r\n_R_00456\r\n"));
    EXPECT_EQ(Data().ExcludedCodes, (QStringList{"", "00123", "_R_00456"}));
    EXPECT_EQ(ExcludedCodesCopy(), (QStringList{"", "00123", "00456"}));
}

// An emptied list is stored: the file is emptied (the old codes do not come
// back) and no customer is refused any more.
TEST_F(ExcludedCodesTest, StoringAnEmptyListEmptiesTheFile) {
    writeLines(file, {"00123", "00456"});
    LoadExcludedList();
    ASSERT_TRUE(StoreExcludedList({}));
    EXPECT_EQ(bytes(file), QByteArray());
    EXPECT_EQ(Data().ExcludedCodes, (QStringList{"", "Esclusi"}));
    EXPECT_EQ(ExcludedCodesCopy(), (QStringList{"", "Esclusi"}));
    EXPECT_EQ(CheckExcludedCode("00123"), 0);
}

TEST_F(ExcludedCodesTest, AFailedStoreIsReportedAndKeepsTheOldFile) {
    Paths().ExcludedFilePath = app.file("no-such-folder/_Esclusi.txt");
    EXPECT_FALSE(StoreExcludedList({"00123"}));
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages()[0].startsWith("ERRORE"));
}

TEST_F(ExcludedCodesTest, FirstPasteLayoutSplitsAtLineBreaksTabsAndDoubleBlanks) {
    const struct {
        const char* text;
        QStringList codes;
    } cases[] = {
        {"123\r\n45678\r\n", {"00123", "45678"}},
        {"123\n45678", {"00123", "45678"}}, // the last piece counts too
        {"12345\t67890", {"12345", "67890"}},
        {"11  22   33", {"00011", "00022", "00033"}},
        {"123\r\n\r\n123456\r\nabc\r\n7", {"00123", "00007"}}, // empty, too long, not a number
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PastedCodesByLines(c.text), c.codes) << c.text;
    EXPECT_EQ(PastedTextPreview("1\t2  3"), "1\r2\r\r3");
}

TEST_F(ExcludedCodesTest, SecondPasteLayoutTakesTheFirstWordOfEachLine) {
    EXPECT_EQ(PastedCodesFirstWord("123 Ittica Rossi\r\n45678 Pesce Blu\r\n"),
              (QStringList{"00123", "45678"}));
    EXPECT_EQ(PastedCodesFirstWord("7 A\n8\nxx B\n1234567 C"), (QStringList{"00007", "00008"}));
}

TEST_F(ExcludedCodesTest, PastedCodesStoredAreExactlyTheFileLines) {
    ASSERT_TRUE(StoreExcludedList(PastedCodesByLines("123\r\n45678\r\n")));
    EXPECT_EQ(bytes(file), QByteArray("00123\r\n45678\r\n"));
    LoadExcludedList();
    EXPECT_EQ(Data().ExcludedCodes, (QStringList{"", "00123", "45678"}));
}

// One rule for the entry check and the invoice windows: the excluded-codes
// list or the customer's own "ESCLUSO" flag; the first customer of a code
// decides, and a reinstated code is excluded only by the flag.
TEST_F(ExcludedCodesTest, ACustomerIsExcludedByTheListOrByItsOwnFlag) {
    TextTable customers(CustomerField::Count, 4);
    const QStringList rows[] = {{"00100", "Alfa", "", "", "", "", "ESCLUSO"},
                                {"00200", "Beta", "", "", "", "", "-"},
                                {" 00300 ", "Gamma", "", "", "", "", " esCLUSO "},
                                {"00200", "Beta bis", "", "", "", "", "ESCLUSO"}};
    for (int r = 1; r <= 4; ++r)
        customers.row(r) = customers.fitted(rows[r - 1]);
    const QStringList list = {"", "00200", "_r_00100", "00999"};
    const struct {
        const char* code;
        bool excluded;
    } cases[] = {
        {"00100", true},   // flagged, though reinstated on the list
        {" 00100 ", true}, // the code is trimmed
        {"00200", true},   // on the list; its first record is not flagged
        {"00300", true},   // the flag and the code compared trimmed, case ignored
        {"00999", true},   // on the list, no record
        {"00400", false},  // neither
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCustomerExcluded(customers, list, c.code), c.excluded) << c.code;
    // Without the list only the flags count, and the first record decides.
    const QStringList none = {"", "Esclusi"};
    EXPECT_FALSE(IsCustomerExcluded(customers, none, "00200"));
    EXPECT_TRUE(IsCustomerExcluded(customers, none, "00100"));
}
