// The checks of a sale line, the price per package, the price line and the
// supplier lookups of the editor, without windows.

#include "EditorTestSupport.h"

#include "core/Settings.h"
#include "editor/EntryRules.h"
#include "platform/Dialogs.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace box;

// One row of the ValidateEntry table: an edit applied to a sale that passes, and the outcome
// expected from it. Since the starting line is valid, a failure can be put down to the edited box.
// A message of "" is itself a check: the row then demands that nothing was shown.
struct ValidationCase {
    const char* name;
    std::function<void(EntryBoxes&)> change;
    short result;
    QString message;  // the one message shown ("" for none)
    int boxIndex;     // a box to look at afterwards (-1: none)
    QString boxAfter; // its text
    int answer;       // scripted answer of the zero-packages question (0: none)

    // The defaults let a row stop early. The one that matters is k = -1: index 0 is a real box, so
    // a row that names no box must carry -1 to skip the box check, not a zeroed value.
    ValidationCase(const char* n, std::function<void(EntryBoxes&)> c, short r, QString m = {},
                   int k = -1, QString after = {}, int a = 0)
        : name(n), change(std::move(c)), result(r), message(std::move(m)), boxIndex(k),
          boxAfter(std::move(after)), answer(a) {}
};

// Rows that look at the commission need the two suppliers in the registry, and the
// excludedCodeTrimmed row needs 99999 in the excluded codes. Both are in place before the row's
// line is checked.
class ValidateEntryTest : public ::testing::TestWithParam<ValidationCase> {
protected:
    void SetUp() override {
        FillSuppliers();
        Data().ExcludedCodes = QStringList{QString(), QStringLiteral("99999")};
    }
};

// Runs one row from a fresh ValidSale. ValidateEntry changes the boxes it is given as well as
// judging them, so the same b serves for the result and for the text left behind: the valid row
// goes in with a price of 12 and comes out with 12,00.
TEST_P(ValidateEntryTest, ResultMessageAndBoxes) {
    const ValidationCase& c = GetParam();
    EntryBoxes b = ValidSale();
    c.change(b);
    // Queued before the check, because the question is asked inside ValidateEntry and needs its
    // answer by then. A row with 0 queues nothing.
    if (c.answer) plat::DialogScript::answer(c.answer);
    EXPECT_EQ(ValidateEntry(b, QString()), c.result);
    // Questions are listed here together with plain messages: emptyPackagesOk expects the
    // zero-packages question in this list although its line is valid.
    const QStringList shown = plat::DialogScript::messages();
    if (c.message.isEmpty()) {
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(" / ")).toStdString();
    } else {
        // ASSERT and not EXPECT, because first() on an empty list is not allowed; the test must
        // stop here when no message came.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first(), c.message);
    }
    if (c.boxIndex >= 0) {
        // QString compares null and empty as equal, so a row that gives {} as the text afterwards
        // demands a box that was emptied.
        EXPECT_EQ(b[size_t(c.boxIndex)], c.boxAfter);
    }
}

// Builds the edit that writes one text into one box. The lambda keeps the pointer and not a copy
// of the characters, so the text must outlive the table; the string literals passed here do. The
// UTF-8 decoding happens when the row runs.
auto set(int k, const char* text) {
    return [k, text](EntryBoxes& b) { b[size_t(k)] = QString::fromUtf8(text); };
}

// The messages are compared whole, so these three constants have to follow the wording of the
// rules to the letter, dots included.
const QString kNoPrice = QStringLiteral("manca il prezzo...");
const QString kBadFao = QStringLiteral("codice Alfa non valido...");
// Asked for a box holding 0 and for an empty one alike. OK keeps the line and leaves 0 in the box;
// Cancel refuses the line and empties the box.
const QString kZeroPackages = QStringLiteral("il numero di colli è pari a 0...ok per continuare");

// The rows pin three treatments of a bad box. Some are emptied (a customer code of four
// characters, "non trovato..."), some keep the typed text (a weight of "abc"), and some are
// replaced: -2 packages become 1 though the line is still invalid, while an impossible date
// becomes "-" and expenses of -5 become 0 on a line that passes. Limits are tested on both sides:
// VAT 100 against 101, a comment of 250 characters against 251. Supplier names match whole, blanks
// and case aside: "Rossi" gets commission 0, " pescheria rossi " gets 8,5.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidateEntryTest,
    ::testing::Values(
        ValidationCase{
            "valid", [](EntryBoxes&) {}, kEntryValid, {}, Price, QStringLiteral("12,00")},
        ValidationCase{"placeholderSupplier",
                       set(Supplier, "modificare QUESTA riga..."),
                       kEntryInvalid,
                       {},
                       Supplier,
                       {}},
        ValidationCase{
            "fourCharSupplier", set(Supplier, " Ross "), kEntryInvalid, {}, Supplier, {}},
        // The check tells nothing of a supplier missing from the registry:
        // that is said once the line is stored.
        ValidationCase{"unknownSupplierCommissionZero",
                       set(Supplier, "Rossi"),
                       kEntryValid,
                       {},
                       Commission,
                       QStringLiteral("0")},
        ValidationCase{"registrySupplierCommission",
                       set(Supplier, " pescheria rossi "),
                       kEntryValid,
                       {},
                       Commission,
                       QStringLiteral("8,5")},
        ValidationCase{"pointCommissionMadeSystem",
                       set(Supplier, "Ittica Bianchi"),
                       kEntryValid,
                       {},
                       Commission,
                       QStringLiteral("7,0")},
        ValidationCase{
            "supplierNotFound", set(Supplier, "non trovato..."), kEntryInvalid, {}, Supplier, {}},
        ValidationCase{"customerNotFound",
                       set(CustomerName, "NON Trovato..."),
                       kEntryInvalid,
                       {},
                       CustomerName,
                       {}},
        ValidationCase{
            "shortCustomerCode", set(CustomerCode, "C001"), kEntryInvalid, {}, CustomerCode, {}},
        ValidationCase{"shortSpecies", set(Species, "Or"), kEntryInvalid, {}, Species, {}},
        ValidationCase{"shortZone", set(Zone, "A02"), kEntryInvalid, {}, Zone, {}},
        ValidationCase{"zoneNotFound", set(Zone, "non trovato..."), kEntryInvalid, {}, Zone, {}},
        ValidationCase{
            "zeroWeight", set(Weight, "0"), kEntryInvalid, {}, Weight, QStringLiteral("0")},
        ValidationCase{
            "letterWeight", set(Weight, "abc"), kEntryInvalid, {}, Weight, QStringLiteral("abc")},
        ValidationCase{"zeroPrice", set(Price, "0"), kEntryInvalid, kNoPrice},
        ValidationCase{"letterPrice", set(Price, "abc"), kEntryInvalid, kNoPrice, Price,
                       QStringLiteral("abc")},
        ValidationCase{
            "negativePrice", set(Price, "-12,5"), kEntryValid, {}, Price, QStringLiteral("-12,50")},
        ValidationCase{
            "casePriceKept", set(Price, "12,5c"), kEntryValid, {}, Price, QStringLiteral("12,5c")},
        ValidationCase{"vat100", set(Vat, "100"), kEntryValid, {}, Vat, QStringLiteral("100")},
        ValidationCase{"vat101", set(Vat, "101"), kEntryInvalid},
        ValidationCase{"vatNegative", set(Vat, "-1"), kEntryInvalid},
        ValidationCase{
            "vatLetters", set(Vat, "iva"), kEntryInvalid, {}, Vat, QStringLiteral("iva")},
        ValidationCase{"negativePackages",
                       set(Packages, "-2"),
                       kEntryInvalid,
                       {},
                       Packages,
                       QStringLiteral("1")},
        ValidationCase{"zeroPackagesCancel",
                       set(Packages, "0"),
                       kEntryRefused,
                       kZeroPackages,
                       Packages,
                       {},
                       plat::vbCancel},
        ValidationCase{"emptyPackagesOk", set(Packages, ""), kEntryValid, kZeroPackages, Packages,
                       QStringLiteral("0"), plat::vbOK},
        ValidationCase{"emptyAccountNumber",
                       set(AccountNumber, ""),
                       kEntryValid,
                       {},
                       AccountNumber,
                       QStringLiteral("9999")},
        ValidationCase{"impossibleAccountDate",
                       set(AccountDate, "31/02/2024"),
                       kEntryValid,
                       {},
                       AccountDate,
                       QStringLiteral("-")},
        ValidationCase{"realAccountDate",
                       set(AccountDate, "29/02/2024"),
                       kEntryValid,
                       {},
                       AccountDate,
                       QStringLiteral("29/02/2024")},
        ValidationCase{
            "emptyExpensesStay", set(AdvanceExpenses, ""), kEntryValid, {}, AdvanceExpenses, {}},
        ValidationCase{"negativeExpenses",
                       set(AdvanceExpenses, "-5"),
                       kEntryValid,
                       {},
                       AdvanceExpenses,
                       QStringLiteral("0")},
        ValidationCase{"twoLetterFao", set(Fao, "SB"), kEntryInvalid, kBadFao},
        ValidationCase{"shortOrigin", set(Origin, "IT"), kEntryInvalid, {}, Origin, {}},
        ValidationCase{
            "originNotFound", set(Origin, "Non trovato..."), kEntryInvalid, {}, Origin, {}},
        ValidationCase{"blankLot", set(Lot, "   "), kEntryInvalid},
        ValidationCase{"shortLatinName", set(LatinName, "Sp"), kEntryInvalid},
        ValidationCase{"emptyFamily", set(Family, ""), kEntryInvalid},
        ValidationCase{"emptyCommonName", set(CommonName, " "), kEntryInvalid},
        ValidationCase{"gearUnspecified",
                       set(FishingGear, "XXX non specificato"),
                       kEntryValid,
                       {},
                       FishingGear,
                       QStringLiteral("non specificato")},
        ValidationCase{
            "gearNotFound", set(FishingGear, "non trovato..."), kEntryInvalid, {}, FishingGear, {}},
        ValidationCase{"emptySize", set(Size, ""), kEntryInvalid},
        ValidationCase{"sizeNotFound", set(Size, "non trovato..."), kEntryInvalid, {}, Size, {}},
        ValidationCase{"stateNotFound",
                       set(PhysicalState, "non trovato..."),
                       kEntryInvalid,
                       {},
                       PhysicalState,
                       {}},
        ValidationCase{"processingNotFound",
                       set(Processing, "non trovato..."),
                       kEntryInvalid,
                       {},
                       Processing,
                       {}},
        ValidationCase{"emptyPresentation", set(Presentation, ""), kEntryInvalid},
        ValidationCase{"presentationNotFound",
                       set(Presentation, "non trovato..."),
                       kEntryInvalid,
                       {},
                       Presentation,
                       {}},
        ValidationCase{"comment250", [](EntryBoxes& b) { b[Comment] = QString(250, u'x'); },
                       kEntryValid},
        ValidationCase{"comment251", [](EntryBoxes& b) { b[Comment] = QString(251, u'x'); },
                       kEntryInvalid,
                       QStringLiteral("Il campo commento supera i 250 caratteri...")},
        ValidationCase{"emptyFirstLanding", set(FirstLanding, " "), kEntryInvalid},
        ValidationCase{"firstLandingNotFound",
                       set(FirstLanding, "non trovato..."),
                       kEntryInvalid,
                       {},
                       FirstLanding,
                       {}},
        ValidationCase{"excludedCodeTrimmed", set(CustomerCode, " 99999 "), kEntryRefused,
                       QStringLiteral("Ristorante Mare\r\nè escluso...")}),
    [](const ::testing::TestParamInfo<ValidationCase>& info) {
        // The row's name becomes the end of the test's name, so it must be unique in the table and
        // made of letters, digits and underscores, as googletest requires.
        return std::string(info.param.name);
    });

// A customer code or a supplier missing from its registry passes the check
// silently and is told once the line is stored, once while the program runs;
// an empty registry (none kept) tells nothing.
TEST(ValidateEntryUnknownParties, ToldOnceAndStored) {
    // The notice carries the customer's name and code from the boxes, so this text holds just for
    // "Bar Nuovo" with 00999, the pair used in the lines below.
    const QString customerTold = QStringLiteral(
        "Bar Nuovo\r\ncodice 00999: non è nell'anagrafica clienti. La vendita viene registrata, "
        "ma le fatture non troveranno il cliente finché non viene aggiunto all'anagrafica...");
    // Unlike the customer's notice, this one shows no code, just the name, and says that the
    // commission is 0, which is the value ValidateEntry writes for a supplier it does not find.
    const QString supplierTold = QStringLiteral(
        "Pesce Ignoto\r\nnon è nell'anagrafica fornitori (provvigione 0). La vendita viene "
        "registrata, ma i conti vendita non troveranno il fornitore finché non viene aggiunto "
        "all'anagrafica...");
    // One sale typed in a running sequence; told lists the notices expected for that line alone,
    // in order.
    struct Line {
        const char* supplier;
        const char* customer;
        const char* code;
        QStringList told;
    };
    // Both registries need at least one row here, since an empty one turns its comparison off and
    // no notice would appear.
    FillSuppliers();
    AddCustomer(QStringLiteral("C0012"), QStringLiteral("Ristorante Mare"));
    // The order of the lines is part of the test, because what was told is remembered from one to
    // the next. The third line reports the customer; the fourth repeats that customer with a new
    // supplier and so yields the supplier's notice alone; the fifth spells the same supplier in
    // lower case with a trailing blank and must yield nothing.
    const Line lines[] = {
        {"Pescheria Rossi", "Ristorante Mare", "C0012", {}},
        {"Pescheria Rossi", "Ristorante Mare", " c0012 ", {}}, // blanks and case aside
        {"Pescheria Rossi", "Bar Nuovo", "00999", {customerTold}},
        {"Pesce Ignoto", "Bar Nuovo", "00999", {supplierTold}}, // the code told already
        {"pesce ignoto ", "Bar Nuovo", "00999", {}},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.code);
        // Clears what the dialogs recorded for the line before, so the empty-log check below
        // speaks of this line alone. It does not make the rules forget whom they have reported.
        plat::DialogScript::clear();
        EntryBoxes b = ValidSale();
        b[Supplier] = QString::fromUtf8(l.supplier);
        b[CustomerName] = QString::fromUtf8(l.customer);
        b[CustomerCode] = QString::fromUtf8(l.code);
        EXPECT_EQ(ValidateEntry(b, QString()), kEntryValid);
        // Called after ValidateEntry on the same boxes, the order in which a line is checked and
        // then stored. The notices come back as a list for the caller to show, not through a
        // dialog.
        EXPECT_EQ(StoredLineNotices(b), l.told);
        // Told where it takes no key: the agent types the next line on.
        EXPECT_TRUE(plat::DialogScript::log().isEmpty());
    }

    // No registry kept: nothing to compare with.
    plat::DialogScript::clear();
    // Customers and Suppliers are emptied together, so that neither comparison can produce a
    // notice.
    Data().Customers = TextTable();
    Data().Suppliers = TextTable();
    EntryBoxes b = ValidSale();
    // A code and a supplier not used above: had they been reported already, the silence would
    // prove the once-only rule and not the effect of an empty registry.
    b[CustomerCode] = QStringLiteral("00777");
    b[Supplier] = QStringLiteral("Altro Pescatore");
    EXPECT_EQ(ValidateEntry(b, QString()), kEntryValid);
    EXPECT_TRUE(StoredLineNotices(b).isEmpty());
}

// A rule with a message of its own hands it to the caller that asks for it,
// for one message naming the box: nothing is shown, the line is refused.
TEST(ValidateEntryMessage, HandedToTheCallerInsteadOfShown) {
    // Covers the optional last two arguments of ValidateEntry: where the number of the failing box
    // goes, and where its message goes.
    FillSuppliers();
    struct Case {
        int box;
        const char* text;
        const char* message;
    };
    // Two rules that have a message and one that has none. The first two show the same texts in a
    // dialog when no message argument is passed, as the table above checks.
    const Case cases[] = {
        {Price, "0", "manca il prezzo..."},
        {Fao, "SB", "codice Alfa non valido..."},
        {Species, "Or", ""}, // a silent failure hands nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plat::DialogScript::clear();
        EntryBoxes b = ValidSale();
        b[size_t(c.box)] = QString::fromUtf8(c.text);
        int fault = -1;
        // Filled beforehand so that the Species row proves something: its expected "" is reached
        // only if the check overwrites the old text even when it has nothing to say.
        QString message = QStringLiteral("left over");
        EXPECT_EQ(ValidateEntry(b, QString(), &fault, &message), kEntryInvalid);
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_EQ(fault, c.box);
        // With the message handed over, the dialog must stay closed; otherwise the agent would be
        // told the same thing twice.
        EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
    }
}

// A refused line names the box to correct: the first box that fails, with
// or without a message of its own.
TEST(ValidateEntryFault, NamesTheFirstBoxThatFails) {
    FillSuppliers();
    // Needed by the 99999 row, whose text is a well-formed code and fails just because it is on
    // this list.
    Data().ExcludedCodes = QStringList{QStringLiteral("99999")};
    // The box serves twice, as the one to spoil and as the one that must be named. The result is
    // kept per row because an excluded customer and a cancelled question give kEntryRefused, the
    // other faults kEntryInvalid.
    struct Case {
        int box;
        const char* text;
        short result;
        int answer; // to a question the check asks (0: none)
    };
    const Case cases[] = {
        {Supplier, "Ross", kEntryInvalid, 0},
        {CustomerName, "non trovato...", kEntryInvalid, 0},
        {CustomerCode, "99999", kEntryRefused, 0},
        {Species, "Or", kEntryInvalid, 0},
        {Zone, "A02", kEntryInvalid, 0},
        {Weight, "0", kEntryInvalid, 0},
        {Price, "abc", kEntryInvalid, 0},
        {Vat, "101", kEntryInvalid, 0},
        {Packages, "-2", kEntryInvalid, 0},
        {Packages, "0", kEntryRefused, plat::vbCancel},
        {Fao, "SB", kEntryInvalid, 0},
        {Origin, "IT", kEntryInvalid, 0},
        {Lot, " ", kEntryInvalid, 0},
        {LatinName, "Sp", kEntryInvalid, 0},
        {Family, "", kEntryInvalid, 0},
        {CommonName, "", kEntryInvalid, 0},
        {FishingGear, "non trovato...", kEntryInvalid, 0},
        {Size, "", kEntryInvalid, 0},
        {PhysicalState, "", kEntryInvalid, 0},
        {Processing, "", kEntryInvalid, 0},
        {Presentation, "non trovato...", kEntryInvalid, 0},
        {FirstLanding, " ", kEntryInvalid, 0},
    };
    for (const Case& c : cases) {
        plat::DialogScript::clear();
        EntryBoxes b = ValidSale();
        b[size_t(c.box)] = QString::fromUtf8(c.text);
        if (c.answer) plat::DialogScript::answer(c.answer);
        // A value that is neither a box nor the -1 of a passing line, so a check that forgot to
        // write the fault would be noticed in both directions.
        int fault = 12345;
        EXPECT_EQ(ValidateEntry(b, QString(), &fault), c.result) << c.box << " " << c.text;
        EXPECT_EQ(fault, c.box) << c.text;
    }
    // A line that passes names no box.
    plat::DialogScript::clear();
    EntryBoxes b = ValidSale();
    int fault = 12345;
    EXPECT_EQ(ValidateEntry(b, QString(), &fault), kEntryValid);
    // The -1 must be written on success too; a caller that reuses its variable would otherwise
    // still see the box of an earlier failure.
    EXPECT_EQ(fault, -1);
}

// Two lines are checked one after the other without clearing the dialog log, so the log holds the
// missing price first and the long comment second. The results are ignored because just the style
// of the two boxes matters here.
TEST(ValidateEntryMessages, MessageBoxesUseTheirIcons) {
    FillSuppliers();
    EntryBoxes b = ValidSale();
    b[Price] = QStringLiteral("0");
    ValidateEntry(b, QString());
    b = ValidSale();
    b[Comment] = QString(300, u'x');
    ValidateEntry(b, QString());
    const auto& log = plat::DialogScript::log();
    // Stops the test on any other count, since the entries are then read by index.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].buttons, plat::vbExclamation);
    EXPECT_EQ(log[1].buttons, plat::vbOKOnly);
}

// The rule trims the code before it asks, tabs included, so a replacement for the check can
// compare codes without trimming them itself.
TEST(ValidateEntryMessages, ExcludedCheckReceivesTrimmedCode) {
    QString asked;
    EntryRuleHooks hooks;
    // The lambda writes into the local variable asked through a reference, so the hook must not
    // outlive this test; it is removed right after the check. Returning 0 means that the customer
    // is not excluded.
    hooks.excludedCodeCheck = [&](const QString& code) {
        asked = code;
        return 0;
    };
    SetEntryRuleHooks(hooks);
    EntryBoxes b = ValidSale();
    b[CustomerCode] = QStringLiteral("\tC0012  ");
    ValidateEntry(b, QString());
    SetEntryRuleHooks({});
    EXPECT_EQ(asked, QStringLiteral("C0012"));
}

// A customer on the excluded list is refused at every line; one excluded
// only by its own record passes the check, and the agent is told once its
// first line is stored, whatever blanks or letter case the code is typed
// with.
TEST(ValidateEntryMessages, ListedCustomersAreRefusedFlaggedOnesToldOnce) {
    EntryRuleHooks hooks;
    // Stands in for the excluded check with its three outcomes: 999 for a listed customer, whose
    // line is refused; 1 for one excluded by its own record, whose line passes with a notice; 0
    // for the rest. F0002 is matched without regard to case, so that the lower-case line below is
    // flagged too and its silence comes from having been told already.
    hooks.excludedCodeCheck = [](const QString& code) {
        if (code == QStringLiteral("L0001")) return 999;
        return code.compare(QStringLiteral("f0002"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    };
    SetEntryRuleHooks(hooks);
    // Told means a dialog on a refused line and a notice on a stored one. L0001 comes twice to
    // show that the refusal is repeated, F0002 twice to show that its notice is not, even when
    // typed " f0002 ".
    const struct {
        const char* code;
        short result;
        bool told;
    } lines[] = {
        {"L0001", kEntryRefused, true},  {"F0002", kEntryValid, true},
        {" f0002 ", kEntryValid, false}, {"L0001", kEntryRefused, true},
        {"C0003", kEntryValid, false},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.code);
        plat::DialogScript::clear();
        if (line.told) plat::DialogScript::answer(plat::vbOK);
        EntryBoxes b = ValidSale();
        b[CustomerCode] = QString::fromLatin1(line.code);
        EXPECT_EQ(ValidateEntry(b, QString()), line.result);
        if (line.result == kEntryValid) {
            EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
            const QStringList notices = StoredLineNotices(b);
            // The exact count depends on no other notice joining in. This test fills no customer
            // registry; with one, C0003 would be reported as missing from it and the count would
            // be 1.
            EXPECT_EQ(notices.size(), line.told ? 1 : 0);
            if (line.told) {
                EXPECT_TRUE(notices.first().contains(QStringLiteral("\"Solo gli Esclusi\"")));
            }
        } else {
            EXPECT_EQ(plat::DialogScript::messages().size(), line.told ? 1 : 0);
        }
    }
    SetEntryRuleHooks({});
}

// The comment made of species, presentation and processing.
struct CommentCase {
    // The boxes that feed the composed comment, and the comment expected. The mode is handed to
    // ValidateEntry as its second argument; an empty one composes, MOD leaves the comment as it
    // was.
    const char* name;
    QString species, commonName, presentation, mode;
    QString comment;
};

class CommentCompositionTest : public ::testing::TestWithParam<CommentCase> {};

// The comment box starts as "typed", which makes a replaced comment distinguishable from an
// untouched one. The processing is the same for all rows: "FIL Filettato" adds "Filettato", the
// text without its code.
TEST_P(CommentCompositionTest, Composes) {
    const CommentCase& c = GetParam();
    // Composition happens only with this setting on; OffByDefault checks the same call without it.
    Settings().CopyCustomNameToComment = kTrue;
    EntryBoxes b = ValidSale();
    b[Species] = c.species;
    b[CommonName] = c.commonName;
    b[Presentation] = c.presentation;
    b[Processing] = QStringLiteral("FIL Filettato");
    b[Comment] = QStringLiteral("typed");
    EXPECT_EQ(ValidateEntry(b, c.mode), kEntryValid);
    EXPECT_EQ(b[Comment], c.comment);
}

// The pieces are species, presentation and processing, joined by ", ". The species is dropped when
// it equals the common name, blanks and case aside: "orata" against " Orata ". The presentation
// counts only under the code OTH, in either case, and not when its text is "Altro": "OTH Filetti"
// gives "Filetti", while "WHL Intero" gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CommentCompositionTest,
    ::testing::Values(CommentCase{"allPieces", QStringLiteral("Orata fresca"),
                                  QStringLiteral("Orata"), QStringLiteral("OTH Filetti"), QString(),
                                  QStringLiteral("Orata fresca, Filetti, Filettato")},
                      CommentCase{"presentationAltro", QStringLiteral("Orata fresca"),
                                  QStringLiteral("Orata"), QStringLiteral("OTH Altro"), QString(),
                                  QStringLiteral("Orata fresca, Filettato")},
                      CommentCase{"speciesIsCommonName", QStringLiteral("orata"),
                                  QStringLiteral(" Orata "), QStringLiteral("oth Filetti"),
                                  QString(), QStringLiteral("Filetti, Filettato")},
                      CommentCase{"notOth", QStringLiteral("Orata fresca"), QStringLiteral("Orata"),
                                  QStringLiteral("WHL Intero"), QString(),
                                  QStringLiteral("Orata fresca, Filettato")},
                      CommentCase{"modifyLeavesIt", QStringLiteral("Orata fresca"),
                                  QStringLiteral("Orata"), QStringLiteral("OTH Filetti"),
                                  QStringLiteral("MOD"), QStringLiteral("typed")}),
    [](const ::testing::TestParamInfo<CommentCase>& info) { return std::string(info.param.name); });

// The setting is left untouched here, so the typed comment must come through a valid check
// unchanged.
TEST(CommentComposition, OffByDefault) {
    EntryBoxes b = ValidSale();
    b[Comment] = QStringLiteral("typed");
    EXPECT_EQ(ValidateEntry(b, QString()), kEntryValid);
    EXPECT_EQ(b[Comment], QStringLiteral("typed"));
}

// ---- price per package and the price line -------------------------------

EntryBoxes priceBoxes(const char* weight, const char* price, const char* packages,
                      const char* vat = "10") {
    // Fills just the four boxes these price functions work from, so such a line is no valid sale
    // and is not meant for ValidateEntry.
    EntryBoxes b;
    b[Weight] = QString::fromUtf8(weight);
    b[Price] = QString::fromUtf8(price);
    b[Packages] = QString::fromUtf8(packages);
    b[Vat] = QString::fromUtf8(vat);
    return b;
}

TEST(CasePrice, ThirtyPerPackageOfTwentyKilos) {
    // The c may be in either case and may follow a blank. With 4 packages of 20 kg at 30 each, the
    // weight becomes 20 x 4 = 80,00 and the price 30 / 20 = 1,50 per kilo; 80 x 1,50 gives the
    // same 120,00 as 30 x 4.
    for (const char* price : {"30c", "30C", " 30 c"}) {
        EntryBoxes b = priceBoxes("20", price, "4");
        // Read before the conversion, which overwrites weight and price: afterwards the price has
        // lost its c and the line would count as sold by the kilo. value_or turns a missing line
        // into "", so the comparison fails without reading an empty optional.
        EXPECT_EQ(PriceLine(b).value_or(QString()),
                  QString::fromUtf8("30x4=120,00 + IVA 12,00 = 132,00 (1,50 €/kg)"))
            << price;
        ConvertCasePrice(b);
        EXPECT_EQ(b[Weight], QStringLiteral("80,00")) << price;
        EXPECT_EQ(b[Price], QStringLiteral("1,50")) << price;
    }
}

// 10 / 3 has no exact decimal form, so the box gets 3,33, while the weight is exact at 3 x 7 =
// 21,00.
TEST(CasePrice, DivisionRoundedOnlyWhenWritten) {
    EntryBoxes b = priceBoxes("3", "10c", "7");
    ConvertCasePrice(b);
    EXPECT_EQ(b[Weight], QStringLiteral("21,00"));
    EXPECT_EQ(b[Price], QStringLiteral("3,33"));
}

// The price per kilo is 30 / 20 and does not involve the number of packages, so a count of 0
// affects the weight alone.
TEST(CasePrice, ZeroPackagesGiveZeroWeightAndThePricePerKilo) {
    EntryBoxes b = priceBoxes("20", "30c", "0");
    ConvertCasePrice(b);
    EXPECT_EQ(b[Weight], QStringLiteral("0,00"));
    EXPECT_EQ(b[Price], QStringLiteral("1,50"));
}

// Without the c nothing is rewritten, not even the number format: 12,5 stays 12,5. Padding to two
// decimals is done by ValidateEntry.
TEST(CasePrice, PlainPriceLeftAlone) {
    EntryBoxes b = priceBoxes("20", "12,5", "4");
    ConvertCasePrice(b);
    EXPECT_EQ(b[Weight], QStringLiteral("20"));
    EXPECT_EQ(b[Price], QStringLiteral("12,5"));
}

// The total is the sum of the two rounded amounts. In the second case 67,13 + 6,71 gives 73,84,
// whereas rounding 67,134 plus 10% in one go would give 73,85. The price is printed as typed,
// which is why "xyz" appears in the last line.
TEST(PriceLineTest, PerKilo) {
    EXPECT_EQ(PriceLine(priceBoxes("20", "12,5", "4")).value_or(QString()),
              QString::fromUtf8("12,5x20=250,00 + IVA 25,00 = 275,00 €/kg"));
    // The amounts the invoice will carry, each rounded once: 67,134 is 67,13.
    EXPECT_EQ(PriceLine(priceBoxes("5,01", "13,40", "1")).value_or(QString()),
              QString::fromUtf8("13,40x5,01=67,13 + IVA 6,71 = 73,84 €/kg"));
    // A weight typed past the gram counts as the documents print it.
    EXPECT_EQ(PriceLine(priceBoxes("2,0005", "10", "1", "22")).value_or(QString()),
              QString::fromUtf8("10x2,001=20,01 + IVA 4,40 = 24,41 €/kg"));
    // Per package: the amount of the total weight and the price per kilo
    // the day book keeps (21,00 kg at 3,33), not 10 x 7.
    EXPECT_EQ(PriceLine(priceBoxes("3", "10c", "7")).value_or(QString()),
              QString::fromUtf8("10x7=69,93 + IVA 6,99 = 76,92 (3,33 €/kg)"));
    // Boxes that are not numbers count 0.
    EXPECT_EQ(PriceLine(priceBoxes("", "xyz", "", "")).value_or(QString()),
              QString::fromUtf8("xyzx0=0,00 + IVA 0,00 = 0,00 €/kg"));
}

// No line at all, unlike a price per kilo, which yields a line of zeros when the weight is empty.
// Callers must therefore test the optional before they show it.
TEST(PriceLineTest, PerPackageWithoutPackagesOrWeightGivesNoLine) {
    EXPECT_FALSE(PriceLine(priceBoxes("20", "30c", "0")).has_value());
    EXPECT_FALSE(PriceLine(priceBoxes("", "30c", "4")).has_value());
}

// The VAT rate and packages boxes are read as every document reads the
// field they fill: "." or "," is the one decimal separator, so a rate typed
// "4.5" is kept as 4,5, never as 45, and a text with a thousands separator
// is no rate at all.
TEST(NumberBoxes, VatAndPackagesKeepTheNumberTheDocumentsRead) {
    // What is typed in the two boxes and what must be left in them. " 22,0 " loses blanks and the
    // idle zero, and "1.000" packages is 1, not a thousand, because the point is read as a decimal
    // separator.
    const struct {
        const char* vat;
        const char* packages;
        short result;
        const char* keptVat;
        const char* keptPackages;
    } cases[] = {
        {"4.5", "3", kEntryValid, "4,5", "3"},           {" 22,0 ", "2", kEntryValid, "22", "2"},
        {"10", "1.000", kEntryValid, "10", "1"},         {"10", " 12 ", kEntryValid, "10", "12"},
        {"1.234,5", "1", kEntryInvalid, "1.234,5", "1"}, {"abc", "1", kEntryInvalid, "abc", "1"},
    };
    for (const auto& c : cases) {
        EntryBoxes b = ValidSale();
        b[Vat] = QString::fromLatin1(c.vat);
        b[Packages] = QString::fromLatin1(c.packages);
        int fault = -1;
        EXPECT_EQ(ValidateEntry(b, QString(), &fault), c.result) << c.vat << " / " << c.packages;
        // The kept texts are compared just for lines that pass; in the refused rows they merely
        // repeat the input, and the test asks that the VAT box is named.
        if (c.result == kEntryValid) {
            EXPECT_EQ(b[Vat], QString::fromLatin1(c.keptVat)) << c.vat;
            EXPECT_EQ(b[Packages], QString::fromLatin1(c.keptPackages)) << c.packages;
        } else {
            EXPECT_EQ(fault, int(Vat)) << c.vat;
        }
    }
}

// The sign alone decides, once leading blanks are passed over. Such a price is also accepted by
// ValidateEntry, which turns -12,5 into -12,50, and an empty box is no credit note.
TEST(CreditNote, LeadingMinusAfterBlanks) {
    EXPECT_TRUE(IsCreditNotePrice(QStringLiteral(" -12,50")));
    EXPECT_FALSE(IsCreditNotePrice(QStringLiteral("12,50")));
    EXPECT_FALSE(IsCreditNotePrice(QString()));
}

// Accepts day first with slashes or dashes, a two-digit year, and year first. The day must exist:
// 29 February passes in 2024 and fails in 2023. "12/13/2024" shows that a date is not read again
// as month first when the month is out of range. A text that fails here is what ValidateEntry
// replaces with "-".
TEST(AccountDate, WhatCountsAsADate) {
    EXPECT_TRUE(IsDateText(QStringLiteral("29/02/2024")));
    EXPECT_TRUE(IsDateText(QStringLiteral("1-3-24")));
    EXPECT_TRUE(IsDateText(QStringLiteral("2024-03-01")));
    EXPECT_FALSE(IsDateText(QStringLiteral("29/02/2023")));
    EXPECT_FALSE(IsDateText(QStringLiteral("-")));
    EXPECT_FALSE(IsDateText(QString()));
    EXPECT_FALSE(IsDateText(QStringLiteral("12/13/2024")));
}

TEST(SupplierAccount, FirstEarlierRowWithANumber) {
    // The lookup receives only the boxes and finds the earlier sales in this shared table, so the
    // rows have to be written here. Field and row numbers both start at 1.
    TextTable& t = Data().DayBookTable;
    // Row 1 belongs to the supplier but holds "-", which is no number, so the search goes on; row
    // 2 matches although its name is in capitals and gives 0042; row 3 would give 0043 and must
    // not be reached.
    t.resize(DayField::Count, 3);
    t(DayField::Supplier, 1) = QStringLiteral("Pescheria Rossi");
    t(DayField::AccountNumber, 1) = QStringLiteral("-");
    t(DayField::Supplier, 2) = QStringLiteral("PESCHERIA ROSSI");
    t(DayField::AccountNumber, 2) = QStringLiteral("0042");
    t(DayField::Supplier, 3) = QStringLiteral("Pescheria Rossi");
    t(DayField::AccountNumber, 3) = QStringLiteral("0043");
    EntryBoxes b;
    b[Supplier] = QStringLiteral("pescheria rossi");
    b[AccountNumber] = QStringLiteral("-");
    FindSupplierAccountNumber(b);
    EXPECT_EQ(b[AccountNumber], QStringLiteral("0042"));
    b[Supplier] = QStringLiteral("Ittica Bianchi");
    // Reset because the first lookup wrote 0042 into the box. Ittica Bianchi has no row, and the
    // "-" must then stay.
    b[AccountNumber] = QStringLiteral("-");
    FindSupplierAccountNumber(b);
    EXPECT_EQ(b[AccountNumber], QStringLiteral("-"));
}

} // namespace

// A number box keeps a text every reader of the day book reads alike: a
// plain number is written with the system's decimal character, a text that
// reads one way with thousands separators and another way without is none.
TEST(PlainNumberText, OneReadingOrNone) {
    // A lone point or comma is taken as the decimal separator, so "12.5" and "12,5" both give
    // 12,5. Incomplete forms are completed or shortened: ",5" becomes 0,5 and "12," becomes 12. A
    // second separator, an inner blank, a trailing minus or an exponent gives nullopt, as does an
    // empty text or a bare "-"; nullopt is not the same as 0, and a caller has to treat it as no
    // number.
    const struct {
        const char* typed;
        std::optional<QString> kept;
    } cases[] = {
        {"12", QStringLiteral("12")},
        {" 12,5 ", QStringLiteral("12,5")},
        {"12.5", QStringLiteral("12,5")},
        {",5", QStringLiteral("0,5")},
        {"12,", QStringLiteral("12")},
        {"-3.25", QStringLiteral("-3,25")},
        {"1.234,5", std::nullopt},
        {"1,234.5", std::nullopt},
        {"1.234.567", std::nullopt},
        {"12 5", std::nullopt},
        {"12-", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainNumberText(QString::fromLatin1(c.typed)), c.kept) << c.typed;
}
