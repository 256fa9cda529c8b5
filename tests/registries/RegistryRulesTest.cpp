/*
 * Runs the rules behind the supplier, carrier and customer boxes directly, without opening a
 * window. The check functions take the box texts by reference, clean them in place and return true
 * when the record is incomplete, so the tests look at both the answer and the rewritten list. The
 * later tests cover the customer flags, the line search, the record text and the custom code
 * agents. The record text and the agents come from program-wide state, which those tests fill
 * before calling the function.
 */
#include "RegistriesFixture.h"

#include "registries/RegistryRules.h"
#include "store/Customers.h"
#include "store/RecordFields.h"

namespace {

// Nine boxes in the order the supplier check expects. Lot and IBAN carry blanks on purpose, so a
// check that trims too much would show.
QStringList supplierBoxes(const QString& code, const QString& vat) {
    return {code, "Pesca Nord", "", "Via Po 1", "30015 Chioggia", vat, "6,5", " LOT ", " IBAN "};
}

} // namespace

// The leading number of the text is taken, rounded and padded to four digits. A half goes to the
// even neighbour: 7.5 gives 0008 but 6.5 gives 0006. The minus sign stands outside the four
// digits, a longer number is not cut, and text without a leading number counts as 0.
TEST(SupplierRules, CodeIsAWholeNumberOfAtLeastFourDigits) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"12", "0012"},          {"7.5", "0008"},  {"6.5", "0006"},
                 {"12345", "12345"},      {"A12", "0000"},  {"", "0000"},
                 {"-3", "-0003"},         {"0012", "0012"}, {"12abc", "0012"},
                 {"99999999", "99999999"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormSupplierCode(c.typed), c.stored) << c.typed;
}

// Two conditions must hold together: a length of exactly eleven and a leading number above zero.
// 1234567890X passes because its digits are read up to the X, while A1234567890 has the right
// length but reads as 0.
TEST(SupplierRules, VatNumberNeedsElevenCharactersAndANumberAboveZero) {
    const struct {
        const char* vat;
        bool taken;
    } cases[] = {{"01234567890", true},   {"12345678901", true},
                 {"00000000000", false},  {"0123456789", false},
                 {"012345678901", false}, {"A1234567890", false},
                 {"1234567890X", true},   {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSupplierVatNumber(c.vat), c.taken) << c.vat;
}

TEST(SupplierRules, CheckTrimsTheFirstSevenBoxesAndRewritesTheCode) {
    QStringList boxes = {" 12 ",          " Pesca Nord ", " ",     " Via Po 1", "Chioggia ",
                         " 01234567890 ", " 6,5 ",        " LOT ", " IBAN "};
    // False means complete: the blank second name is only trimmed to empty and does not block the
    // record.
    EXPECT_FALSE(CheckSupplierFields(boxes));
    EXPECT_EQ(boxes, (QStringList{"0012", "Pesca Nord", "", "Via Po 1", "Chioggia", "01234567890",
                                  "6,5", " LOT ", " IBAN "}));

    // Each required box, and the VAT rule, makes the record incomplete; the
    // code is rewritten all the same.
    for (int required : {0, 1, 3, 4}) {
        QStringList b = supplierBoxes("12", "01234567890");
        b[required] = "   ";
        EXPECT_TRUE(CheckSupplierFields(b)) << "box " << required;
        // An empty code becomes 0000, which is no longer an empty text, yet the record must still
        // count as incomplete.
        EXPECT_EQ(b[0], required == 0 ? "0000" : "0012");
    }
    QStringList refused = supplierBoxes("7.5", "00000000000");
    EXPECT_TRUE(CheckSupplierFields(refused));
    EXPECT_EQ(refused[0], "0008");
    // The second name is already empty here, so with boxes 6 to 8 cleared as well all four
    // optional boxes are empty at once.
    QStringList secondNameEmpty = supplierBoxes("1", "12345678901");
    secondNameEmpty[6] = secondNameEmpty[7] = secondNameEmpty[8] = "";
    EXPECT_FALSE(CheckSupplierFields(secondNameEmpty));
}

TEST(CarrierRules, EveryBoxIsRequiredAndTrimmed) {
    QStringList boxes = {"  Trasporti Rossi ", " Via Roma 1", "Padova  "};
    EXPECT_FALSE(CheckCarrierFields(boxes));
    EXPECT_EQ(boxes, (QStringList{"Trasporti Rossi", "Via Roma 1", "Padova"}));
    // One box at a time is blanked, so a rule that skipped any of the three would fail under its
    // own number.
    for (int k = 0; k < 3; ++k) {
        QStringList b = {"A", "B", "C"};
        b[k] = " ";
        EXPECT_TRUE(CheckCarrierFields(b)) << "box " << k;
    }
}

// Unlike the supplier rule, eleven characters are a minimum here: longer text after the VAT number
// is accepted. The customer code is trimmed but not padded or rounded.
TEST(CustomerRules, CheckNeedsCodeNameStreetTownAndElevenVatCharacters) {
    QStringList boxes = {" 00123 ", " Ittica ", "", " Via Po ",   " Chioggia ", " 01234567890 ",
                         " - ",     "",         "", " Via Mare ", "",           " X "};
    EXPECT_FALSE(ValidateCustomerBoxes(boxes));
    EXPECT_EQ(boxes.mid(0, 6),
              (QStringList{"00123", "Ittica", "", "Via Po", "Chioggia", "01234567890"}));
    EXPECT_EQ(boxes.mid(6, 2), (QStringList{"-", "-"})); // the flags as stored
    EXPECT_EQ(boxes[9], " Via Mare ");                   // boxes 9 to 11 stay as typed
    EXPECT_EQ(boxes[11], " X ");

    for (int required : {0, 1, 3, 4}) {
        QStringList b = {"1", "N", "", "S", "T", "01234567890", "-", "-", "", "", "", ""};
        b[required] = "";
        EXPECT_TRUE(ValidateCustomerBoxes(b)) << "box " << required;
    }
    // Twelve characters as typed but ten once trimmed, so the length has to be measured after
    // trimming.
    QStringList shortVat = {"1", "N", "", "S", "T", " 0123456789 ", "-", "-", "", "", "", ""};
    EXPECT_TRUE(ValidateCustomerBoxes(shortVat));
    // This list ends after box 5, so the check must also work when the flag boxes are absent.
    QStringList withFiscalCode = {"1", "N", "", "S", "T", "12345678901 cf XXXXXX00Y00Z000Z"};
    EXPECT_FALSE(ValidateCustomerBoxes(withFiscalCode));
}

// A flag is kept only if the trimmed box equals the whole word, whatever its case. An abbreviation
// such as ESCL, or the other flag's word, is stored as a dash.
TEST(CustomerRules, FlagsAreStoredAsTheirWordOrADash) {
    const struct {
        const char* box;
        const char* excluded;
        const char* restaurant;
    } cases[] = {
        {"", "-", "-"},
        {"   ", "-", "-"},
        {"-", "-", "-"},
        {"ESCLUSO", "ESCLUSO", "-"},
        {" escluso ", "ESCLUSO", "-"},
        {"RISTORANTE", "-", "RISTORANTE"},
        {"Ristorante ", "-", "RISTORANTE"},
        {"ESCL", "-", "-"},
        {"x", "-", "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredCustomerFlag(c.box, "ESCLUSO"), c.excluded) << '"' << c.box << '"';
        EXPECT_EQ(StoredCustomerFlag(c.box, "RISTORANTE"), c.restaurant) << '"' << c.box << '"';
    }
}

// Only a dash turns into the word; an empty box or any other text goes to the dash first, so an
// empty box needs two double clicks to reach ESCLUSO.
TEST(CustomerRules, DoubleClickFlagsCycle) {
    EXPECT_EQ(ToggleExcludedFlag(""), "-");
    EXPECT_EQ(ToggleExcludedFlag("-"), "ESCLUSO");
    EXPECT_EQ(ToggleExcludedFlag("ESCLUSO"), "-");
    EXPECT_EQ(ToggleRestaurantFlag("-"), "RISTORANTE");
    EXPECT_EQ(ToggleRestaurantFlag("RISTORANTE"), "-");
    EXPECT_EQ(ToggleRestaurantFlag("x"), "-");
}

TEST(CustomerRules, SearchStartsAfterTheSelectionAndNeverWrapsBack) {
    const QStringList lines = {" 00001 -  - Alfa", " 00002 -  - Beta", " 00003 -  - Gamma",
                               " 00004 -  - beta due"};
    struct Case {
        int selected;
        const char* text;
        int start, found;
    } cases[] = {
        {-1, "beta", 0, 1}, // no selection: from the first line itself
        {1, "BETA", 2, 3},  // after the selected line, case ignored
        {3, "alfa", 0, 0},  // the last line selected: from the first
        {2, "alfa", 3, -1}, // only above the selection: not found
        {0, "  ", 1, 1},    // an empty text steps one line down
        {1, "00003", 2, 2},
    };
    for (const Case& c : cases) {
        const CustomerSearch s = SearchCustomerLines(lines, c.selected, c.text);
        EXPECT_EQ(s.start, c.start) << c.selected << " " << c.text;
        EXPECT_EQ(s.found, c.found) << c.selected << " " << c.text;
    }
    EXPECT_EQ(SearchCustomerLines({}, -1, "x").found, -1);
}

TEST(CustomerRules, RecordTextHoldsTheTwelveFieldsOnLines) {
    // Rows count from 1, so a table of one row has row 1, and asking for row 2 must give an empty
    // text.
    Data().Customers = TextTable(CustomerField::Count, 1);
    const QStringList f = {"00123", "Ittica", "Nick", "Via Po", "Chioggia", "01234567890",
                           "-",     "-",      "IT60", "Via B",  "Rovigo",   " C7 "};
    Data().Customers.row(1) = f;
    // The last field loses its trailing blank but keeps its leading one.
    EXPECT_EQ(CustomerRecordText(1), "00123\r\nIttica\r\nNick\r\nVia Po\r\nChioggia\r\n"
                                     "01234567890\r\n-\r\n-\r\nIT60\r\nVia B\r\nRovigo\r\n C7");
    EXPECT_EQ(CustomerRecordText(2), "");
}

TEST(CustomerRules, CustomCodeAgentsAreComparedWithoutCase) {
    CustomCodeAgents() = {"ab12"};
    EXPECT_TRUE(IsCustomCodeAgent("AB12"));
    EXPECT_TRUE(IsCustomCodeAgent(" ab12 "));
    EXPECT_FALSE(IsCustomCodeAgent("ab13"));
    // Resetting the program state has to empty the agent list too, otherwise ab12 would still be
    // recognised.
    resetProgramState();
    EXPECT_FALSE(IsCustomCodeAgent("ab12"));
}
