// The editor's lookups as plain functions over the tables in memory: the
// entries of the drop-down list, the customer and species fill-in, the lot
// texts, the allergen cycle, the automatic lots of the day and the 21 sorts
// of the "&Ordina" menu.

#include "EditorTestSupport.h"

#include "core/TextHelpers.h"
#include "editor/EditorLookups.h"
#include "editor/EditorSorts.h"
#include "store/DayBookSort.h"
#include "store/DayList.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <gtest/gtest.h>

namespace {

using namespace box;

QStringList entries(int k, const QString& typed, bool all = false) {
    const std::optional<LookupSource> s = LookupSourceOf(k, typed);
    return s ? LookupEntries(*s, typed, all) : QStringList{QStringLiteral("<no list>")};
}

class EditorLookupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextTable& s = Data().Suppliers;
        s.resize(SupplierField::Count, 0);
        for (const char* name :
             {"MARE srl", "Ittica Bianchi", "Mare Nostrum", "mare blu", "mA pesca", "Amare"})
            s.appendRow({{}, QString::fromLatin1(name), {}, {}, {}, {}, {}, QStringLiteral("XX")});
        TextTable& z = Data().Zones;
        z.resize(ZoneField::Count, 0);
        for (const char* zone : {"A0237 - Mediterraneo", "A0227 - Atlantico", "B27 nord", "A6"})
            z.appendRow({QString::fromLatin1(zone), {}});
        Data().FishingGears = {QStringLiteral("GNS Reti da posta"),
                               QStringLiteral("AEP Ami e palangari")};
        Data().Origins = {QStringLiteral("IT Italia"), QStringLiteral("FR Francia")};
        AddCustomer(QStringLiteral("C0012"), QStringLiteral("Ristorante Mare"),
                    QStringLiteral("RM1"));
        AddCustomer(QStringLiteral("C0013"), QStringLiteral("Ristorante Mare"));
        AddCustomer(QStringLiteral("c0020"), QStringLiteral("Trattoria Sole"),
                    QStringLiteral("TS"));
        TextTable& sp = Data().Species;
        sp.resize(SpeciesField::Count, 0);
        sp.appendRow({QStringLiteral("10"), QStringLiteral("Orata"),
                      QStringLiteral("Sparus aurata"), QStringLiteral("Sparidae"),
                      QStringLiteral("ORA"), QStringLiteral("Orata"), QStringLiteral("123"),
                      QStringLiteral("SBG")});
    }
};

TEST_F(EditorLookupsTest, ListEntriesBeginWithTheTypedTextInTableOrder) {
    EXPECT_EQ(entries(Supplier, QStringLiteral("ma")),
              (QStringList{"MARE srl", "Mare Nostrum", "mare blu", "mA pesca"}));
    // The typed text is trimmed, the table's is not; an empty text lists all.
    EXPECT_EQ(entries(Supplier, QStringLiteral("  itt ")), QStringList{"Ittica Bianchi"});
    EXPECT_EQ(entries(Supplier, QString()).size(), 6);
    EXPECT_EQ(entries(Supplier, QStringLiteral("ma"), true).size(), 6);
    EXPECT_EQ(entries(Supplier, QStringLiteral("zz")), QStringList{"non trovato..."});
    // Customers by name (duplicates kept) and by code.
    EXPECT_EQ(entries(CustomerName, QStringLiteral("rist")),
              (QStringList{"Ristorante Mare", "Ristorante Mare"}));
    EXPECT_EQ(entries(CustomerCode, QStringLiteral("C00")),
              (QStringList{"C0012", "C0013", "c0020"}));
}

TEST_F(EditorLookupsTest, ZonesAreSearchedAnywhereWhenTheTextBeginsWithADigit) {
    EXPECT_EQ(entries(Zone, QStringLiteral("27")), (QStringList{"A0227 - Atlantico", "B27 nord"}));
    EXPECT_EQ(entries(Zone, QStringLiteral("A02")),
              (QStringList{"A0237 - Mediterraneo", "A0227 - Atlantico"}));
    EXPECT_EQ(entries(Zone, QStringLiteral("6")), QStringList{"A6"});
    EXPECT_EQ(entries(Zone, QStringLiteral("9")), QStringList{"non trovato..."});
    EXPECT_EQ(LookupSourceOf(Zone, QStringLiteral("2"))->widthFactor, 2);
}

TEST_F(EditorLookupsTest, CodeListsCompareTheDescriptionAndListTheWholeItem) {
    EXPECT_EQ(entries(FishingGear, QStringLiteral("Ami")), QStringList{"AEP Ami e palangari"});
    // Origins from their first character.
    EXPECT_EQ(entries(Origin, QStringLiteral("it")), QStringList{"IT Italia"});
    EXPECT_EQ(entries(Weight, QStringLiteral("1")), QStringList{"<no list>"});
    EXPECT_EQ(entries(Comment, QStringLiteral("1")), QStringList{"<no list>"});
}

// A code list is searched by its descriptions and by its codes: the entry
// whose code (or whole text) is typed comes first, then the descriptions
// that begin with the text, each entry once; a code typed in part, or a
// text in the middle of a description, finds nothing.
TEST_F(EditorLookupsTest, CodeListsFindATypedCodeFirst) {
    Data().FishingGears = {QStringLiteral("GNS Reti da posta"),
                           QStringLiteral("RDT Reti derivanti"),
                           QStringLiteral("RET Reti a strascico"), QStringLiteral("Ret Retini"),
                           QStringLiteral("AEP Ami e palangari")};
    Data().Sizes = {QStringLiteral("001 Piccola"), QStringLiteral("002 Media")};
    Data().Presentations = {QStringLiteral("WHL Intero"), QStringLiteral("FIL Filetti")};
    const struct {
        int box;
        const char* typed;
        QStringList found;
    } cases[] = {
        {FishingGear, "RDT", {"RDT Reti derivanti"}},
        {FishingGear, " rdt ", {"RDT Reti derivanti"}},
        {FishingGear, "aep", {"AEP Ami e palangari"}},
        // Two entries with that code first, then the descriptions.
        {FishingGear,
         "ret",
         {"RET Reti a strascico", "Ret Retini", "GNS Reti da posta", "RDT Reti derivanti"}},
        {FishingGear,
         "Reti",
         {"GNS Reti da posta", "RDT Reti derivanti", "RET Reti a strascico", "Ret Retini"}},
        {FishingGear, "RDT Reti derivanti", {"RDT Reti derivanti"}},
        {FishingGear, "RD", {"non trovato..."}},
        {FishingGear, "derivanti", {"non trovato..."}},
        {Size, "002", {"002 Media"}},
        {Size, "Picc", {"001 Piccola"}},
        {Size, "003", {"non trovato..."}},
        {Presentation, "fil", {"FIL Filetti"}},
        {Presentation, "", {"WHL Intero", "FIL Filetti"}},
        // A list compared from its first character has no code of its own.
        {Origin, "IT", {"IT Italia"}},
        {Origin, "Italia", {"non trovato..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(entries(c.box, QString::fromUtf8(c.typed)), c.found);
    }
}

TEST_F(EditorLookupsTest, CustomerAndSpeciesFillIn) {
    // The first customer of two with the same name; case ignored, nothing trimmed.
    EXPECT_EQ(CustomerCodeForName(QStringLiteral("ristorante MARE")), QStringLiteral("C0012"));
    EXPECT_FALSE(CustomerCodeForName(QStringLiteral("Ristorante Mare ")));
    EXPECT_EQ(CustomerNameForCode(QStringLiteral("C0020")), QStringLiteral("Trattoria Sole"));
    EXPECT_FALSE(CustomerNameForCode(QStringLiteral("C9999")));
    // Custom codes: small letters find capitals; an empty code the first empty one.
    EXPECT_EQ(CustomerCodeForCustomCode(QStringLiteral(" rm1 ")), QStringLiteral("C0012"));
    EXPECT_EQ(CustomerCodeForCustomCode(QString()), QStringLiteral("C0013"));
    EXPECT_FALSE(CustomerCodeForCustomCode(QStringLiteral("ZZ")));

    const std::optional<SpeciesFill> f = SpeciesFillFor(QStringLiteral("ORATA"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->vat, QStringLiteral("10"));
    EXPECT_EQ(f->latinName, QStringLiteral("Sparus aurata"));
    EXPECT_EQ(f->family, QStringLiteral("Sparidae"));
    EXPECT_EQ(f->oldCode, QStringLiteral("ORA"));
    EXPECT_EQ(f->invoiceName, QStringLiteral("Orata"));
    EXPECT_EQ(f->numericCode, QStringLiteral("123"));
    EXPECT_EQ(f->fao, QStringLiteral("SBG"));
    EXPECT_FALSE(SpeciesFillFor(QStringLiteral("Spigola")));
}

TEST_F(EditorLookupsTest, LotTextsAndTheAllergenCycle) {
    const QDate today(2024, 3, 1);
    EXPECT_EQ(LotDoubleClickText(QStringLiteral("ROS"), QString(), today),
              QStringLiteral("240301"));
    EXPECT_EQ(LotDoubleClickText(QStringLiteral("240301"), QString(), today),
              QStringLiteral("010324"));
    EXPECT_EQ(LotDoubleClickText(QStringLiteral("ROS240301 "), QStringLiteral("ROS"), today),
              QStringLiteral("ROS010324"));
    // One day later / earlier across the leap day.
    EXPECT_EQ(ShiftedLotText(QStringLiteral("ROS240229"), true, QString()),
              QStringLiteral("240301"));
    EXPECT_EQ(ShiftedLotText(QStringLiteral("ROS240229"), false, QStringLiteral("BIA")),
              QStringLiteral("BIA240228"));

    QString a = QStringLiteral("-");
    QStringList seen;
    for (int i = 0; i < 4; ++i)
        seen.append(a = NextAllergenText(a));
    EXPECT_EQ(seen,
              (QStringList{"Assenti", "Presenti", "PESCE - MOLLUSCHI - CROSTACEI", "Assenti"}));
    EXPECT_EQ(NextAllergenText(QStringLiteral(" presenti ")),
              QStringLiteral("PESCE - MOLLUSCHI - CROSTACEI"));
    EXPECT_EQ(NextAllergenText(QStringLiteral("glutine")), QStringLiteral("glutine"));
}

TEST_F(EditorLookupsTest, AutomaticLotsTakeEachRowsOwnSupplierAndStopAtOneWithoutCode) {
    TextTable& s = Data().Suppliers;
    s(SupplierField::LotCode, 2) = QStringLiteral("BIA"); // Ittica Bianchi
    s(SupplierField::LotCode, 4) = QString();             // mare blu: no code
    TextTable& t = Data().DayBookTable;
    t.resize(DayField::Count, 4);
    const char* suppliers[] = {"MARE srl", " Ittica Bianchi ", "mare blu", "MARE srl"};
    for (int r = 1; r <= 4; ++r) {
        t(DayField::Supplier, r) = QString::fromLatin1(suppliers[r - 1]);
        t(DayField::Lot, r) = QStringLiteral("OLD");
    }
    Current().LookupResult = QStringLiteral("STALE");
    const AutoLotsResult result = AssignAutomaticLots(QStringLiteral("240229"));
    EXPECT_EQ(result.rowsDone, 2);
    EXPECT_EQ(result.supplierWithoutCode, QStringLiteral("mare blu"));
    EXPECT_EQ(t(DayField::Lot, 1), QStringLiteral("XX240229"));
    EXPECT_EQ(t(DayField::Lot, 2), QStringLiteral("BIA240229"));
    EXPECT_EQ(t(DayField::Lot, 3), QStringLiteral("OLD"));
    EXPECT_EQ(t(DayField::Lot, 4), QStringLiteral("OLD"));

    // A supplier missing from the registry stops the work too: it never takes
    // the code of the row before.
    t(DayField::Supplier, 3) = QStringLiteral("Sconosciuto");
    const AutoLotsResult unknown = AssignAutomaticLots(QStringLiteral("240229"));
    EXPECT_EQ(unknown.supplierWithoutCode, QStringLiteral("Sconosciuto"));
    EXPECT_EQ(t(DayField::Lot, 3), QStringLiteral("OLD"));
}

// ---- the sorts of "&Ordina"

class EditorSortsTest : public ::testing::Test {
protected:
    MemoryListSink list;
    void SetUp() override { Sinks().dayList = &list; }
    void TearDown() override { resetListSinks(); }

    // Rows tagged r1.. in the comment field (33); `fields` gives each row's
    // value of the listed fields.
    void setDay(const QList<int>& fieldNumbers, const QList<QStringList>& rows) {
        TextTable& t = Data().DayBookTable;
        t.resize(DayField::Count, int(rows.size()));
        list.clear();
        for (int r = 1; r <= int(rows.size()); ++r) {
            t(DayField::RowNumber, r) = QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
            t(DayField::InvoiceComment, r) = QStringLiteral("r%1").arg(r);
            for (int i = 0; i < fieldNumbers.size(); ++i)
                t(fieldNumbers[i], r) = rows[r - 1].value(i);
            list.append(QStringLiteral("line %1").arg(r));
        }
    }
    static QStringList tags() {
        QStringList out;
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= t.rowCount(); ++r)
            out.append(t(DayField::InvoiceComment, r));
        return out;
    }
    static int entry(const char* name) {
        const auto& e = DayBookSortEntries();
        for (size_t i = 0; i < e.size(); ++i)
            if (QLatin1String(e[i].name) == QLatin1String(name)) return int(i);
        return -1;
    }
};

TEST_F(EditorSortsTest, EveryOneFieldEntrySortsByItsFieldKeepingEqualKeysInOrder) {
    const std::pair<const char*, int> oneField[] = {
        {"MenuRiordina", 2},       {"MenuOrCliente", 3},    {"MenuCodCli", 4},
        {"MnuOrSpecie", 5},        {"MenuNumCV", 11},       {"MenuProv", 18},
        {"mENUoRiVA", 9},          {"MenuFAT", 21},         {"MenuDDT", 20},
        {"MenuAttrezzoPesca", 26}, {"MenuPezzatura", 28},   {"MenuStatoFisico", 29},
        {"MenuLavorazione", 30},   {"MenuPreparazione", 31}};
    for (const auto& [name, field] : oneField) {
        // "A" and "a" are equal keys: rows 2 and 4 keep their order.
        setDay({field}, {{"b"}, {"A"}, {"c"}, {"a"}});
        ASSERT_TRUE(RunDayBookSort(entry(name))) << name;
        EXPECT_EQ(tags(), (QStringList{"r2", "r4", "r1", "r3"})) << name;
        EXPECT_EQ(SortField(), field) << name;
        // The day list is rewritten in the new order.
        EXPECT_EQ(list.item(0), FormatDayBookRow(1)) << name;
    }
    EXPECT_EQ(DayBookSortEntries().size(), 21u);
}

TEST_F(EditorSortsTest, SeveralFieldEntriesTakeTheirKeysInOrder) {
    // Customer, species.
    setDay({3, 5}, {{"Bar", "Orata"}, {"Alfa", "Triglia"}, {"alfa", "Alice"}, {"Bar", "Alice"}});
    RunDayBookSort(entry("MenuOrClienteSpecie"));
    EXPECT_EQ(tags(), (QStringList{"r3", "r2", "r4", "r1"}));
    // Species, customer.
    setDay({3, 5}, {{"Bar", "Orata"}, {"Alfa", "Triglia"}, {"Zeta", "Alice"}, {"Bar", "Alice"}});
    RunDayBookSort(entry("MenuOrSpecieCliente"));
    EXPECT_EQ(tags(), (QStringList{"r4", "r3", "r1", "r2"}));
    // Species, supplier.
    setDay({2, 5}, {{"Rossi", "Orata"}, {"Bianchi", "Orata"}, {"Verdi", "Alice"}});
    RunDayBookSort(entry("MenuSpecieFornitore"));
    EXPECT_EQ(tags(), (QStringList{"r3", "r2", "r1"}));
    // Supplier, species, row number.
    setDay({2, 5, 1},
           {{"Rossi", "Orata", "0003"}, {"Rossi", "Orata", "0001"}, {"Bianchi", "Zz", "0009"}});
    RunDayBookSort(entry("MenuFSI"));
    EXPECT_EQ(tags(), (QStringList{"r3", "r2", "r1"}));
}

TEST_F(EditorSortsTest, PriceIsNumericAloneAndTextInTheSanitaryDocOrder) {
    setDay({8}, {{"10"}, {"9,5"}, {"0"}});
    RunDayBookSort(entry("MenuPrezzo"));
    EXPECT_EQ(tags(), (QStringList{"r3", "r2", "r1"})); // 0, 9.5, 10

    // Same customer and species: "10" comes before "9" as text.
    setDay({3, 5, 8, 19, 32}, {{"Bar", "Orata", "9", "L1", "x"},
                               {"Bar", "Orata", "10", "L1", "x"},
                               {"Alfa", "Orata", "50", "L1", "x"}});
    RunDayBookSort(entry("MenuOrdinaDOCSANI"));
    EXPECT_EQ(tags(), (QStringList{"r3", "r2", "r1"}));

    // Fewer than three lines: the price sort does nothing at all.
    setDay({8}, {{"10"}, {"9"}});
    EXPECT_FALSE(DayBookSortApplies(entry("MenuPrezzo")));
    EXPECT_FALSE(RunDayBookSort(entry("MenuPrezzo")));
    EXPECT_EQ(tags(), (QStringList{"r1", "r2"}));
}

TEST_F(EditorSortsTest, EntryOrderRenumbersTheRows) {
    setDay({1}, {{"0003"}, {"0001"}, {"0004"}, {"0002"}});
    Data().DayBookChanged = false;
    RunDayBookSort(entry("MenuOrImmi"));
    EXPECT_EQ(tags(), (QStringList{"r2", "r4", "r1", "r3"}));
    const TextTable& t = Data().DayBookTable;
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(t(DayField::RowNumber, r), QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')));
    EXPECT_FALSE(Data().DayBookChanged);
}

} // namespace
