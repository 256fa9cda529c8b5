/*
 * Follows the species table from file to memory and back: a test writes raw bytes into the
 * application folder, loads them, looks at the global table and at the list shown to the user, and
 * in some cases saves and compares the bytes again. Messages and window calls are recorded rather
 * than shown, so they can be checked too. Table and list are separate copies, and several tests
 * depend on one changing without the other.
 */
#include "RegistryTestSupport.h"

#include "store/Descriptions.h"
#include "store/RecordFields.h"

namespace {

class SpeciesTest : public RegistryTest {
protected:
    void writeSpecies(const QByteArray& bytes) { app.write("_2020_Descri32.txt", bytes); }
    void writeImported(const QByteArray& bytes) { app.write("_2020_Descri32_Brusk.txt", bytes); }
    TextTable& species() { return Data().Species; }
    QStringList listed() const { return Sinks().species->items(); }
};

} // namespace

TEST_F(SpeciesTest, SevenFieldLineReadsWithAnFaoDashOnlyInTheSpeciesFile) {
    // Both files get the same seven fields, so the results differ only by loader: the absent
    // eighth becomes "-" in the species table and stays empty in the imported one. That "-" is too
    // short for a code, which is why the list line below carries the mark.
    const QByteArray line = " 10 \tOrata\tSparus aurata\tSparidae\t123\tOrata fresca\t 42 \r\n";
    writeSpecies(line);
    writeImported(line);
    LoadSpecies();
    ASSERT_EQ(species().rowCount(), 1);
    EXPECT_EQ(species().row(1), (QStringList{"10", "Orata", "Sparus aurata", "Sparidae", "123",
                                             "Orata fresca", "42", "-"}));
    EXPECT_EQ(listed(), QStringList{"10 - Orata <--------definire"});
    EXPECT_EQ(Sinks().species->caption(), "Lista Specie 1 voci");

    LoadImportedDescriptions();
    ASSERT_EQ(Data().ImportedDescriptions.rowCount(), 1);
    // Field 7 is followed by a TAB once saved: its blanks go at once.
    EXPECT_EQ(Data().ImportedDescriptions(SpeciesField::NumericCode, 1), "42");
    EXPECT_EQ(Data().ImportedDescriptions(SpeciesField::FaoCode, 1), "");
}

TEST_F(SpeciesTest, IncompleteSpeciesAreMarked) {
    // A species is marked if its Latin name has fewer than two characters or its FAO code fewer
    // than three; the rows sit right at these limits.
    struct Case {
        const char* latin;
        const char* fao;
        bool marked;
    } cases[] = {{"S", "SBA", true},
                 {"Sp", "SB", true},
                 {"Sp", "SBA", false},
                 {"", "", true},
                 {"Sparus aurata", "SBA ", false}};
    for (const Case& c : cases) {
        species().resize(SpeciesField::Count, 1);
        species()(SpeciesField::VatRate, 1) = "10";
        species()(SpeciesField::Description, 1) = "Orata";
        species()(SpeciesField::LatinName, 1) = c.latin;
        species()(SpeciesField::FaoCode, 1) = c.fao;
        EXPECT_EQ(FormatSpeciesLine(1), c.marked ? "10 - Orata <--------definire" : "10 - Orata")
            << c.latin << " / " << c.fao;
    }
}

TEST_F(SpeciesTest, FieldEightIsTheRestOfTheLine) {
    // Only the first seven TABs divide the line. A later one belongs to field 8, whose outer
    // blanks are also kept, so saving gives back the same bytes.
    writeSpecies("4\tA\tLat\tF\t1\tN\t2\t SBA\textra \r\n");
    LoadSpecies();
    EXPECT_EQ(species()(SpeciesField::FaoCode, 1), " SBA\textra ");
    ASSERT_TRUE(SaveSpecies());
    EXPECT_EQ(app.read("_2020_Descri32.txt"),
              QByteArray("4\tA\tLat\tF\t1\tN\t2\t SBA\textra \r\n"));
}

TEST_F(SpeciesTest, SortsAreTextSortsAndStable) {
    writeSpecies("4\tSeppia\tLa\t\t\t\t\tCTC\r\n"
                 "10\tOrata\tLb\t\t\t\t\tSBA\r\n"
                 "22\tastice\tLc\t\t\t\t\tLBE\r\n"
                 "10\tAlice\tLd\t\t\t\t\tANE\r\n");
    LoadSpecies();
    // Rates are compared as text, giving 10, 22, 4, and the two rows with 10 keep their file
    // order, Orata before Alice. The second argument asks for the list to be refreshed.
    SortSpeciesTable(SpeciesField::VatRate, true);
    EXPECT_EQ(column(species(), 2),
              (QStringList{"Orata", "Alice", "astice", "Seppia"})); // "10" before "4"
    EXPECT_EQ(listed(), (QStringList{"10 - Orata", "10 - Alice", "22 - astice", "4 - Seppia"}));
    EXPECT_EQ(Data().WorkTable.rowCount(), 1);
    EXPECT_EQ(Data().WorkTable.fieldCount(), 8);
    EXPECT_EQ((windowCalls), (QList<QPair<StoreWindow, bool>>{{StoreWindow::DayList, true},
                                                              {StoreWindow::Editor, true}}));
    SortSpeciesTable(SpeciesField::Description, false);
    // Case is ignored: by character code "astice" would come after "Seppia".
    EXPECT_EQ(column(species(), 2), (QStringList{"Alice", "astice", "Orata", "Seppia"}));
    EXPECT_EQ(listed().first(), "10 - Orata"); // no refresh: the list is left
    SortSpeciesTable(SpeciesField::FaoCode, false);
    EXPECT_EQ(column(species(), 8), (QStringList{"ANE", "CTC", "LBE", "SBA"}));
}

TEST_F(SpeciesTest, RowWithoutVatIsListedButNotSaved) {
    writeSpecies("10\tOrata\tSp\t\t\t\t\tSBA\r\n4\tSeppia\tSe\t\t\t\t\tCTC\r\n");
    LoadSpecies();
    // The rate is emptied in memory, after loading, and the save then leaves that row out. The TAB
    // in the other row must become a blank, or it would push the later fields one place along at
    // the next load.
    species()(SpeciesField::VatRate, 2) = QString();
    species()(SpeciesField::Description, 1) = "Orata\treale"; // a pasted TAB
    ASSERT_TRUE(SaveSpecies());
    EXPECT_EQ(app.read("_2020_Descri32.txt"), QByteArray("10\tOrata reale\tSp\t\t\t\t\tSBA\r\n"));
}

TEST_F(SpeciesTest, MissingSpeciesFileIsMadeFromTheImportedList) {
    // The second record has no rate and the third only seven fields. In the file made from them
    // the empty rate is written as one blank, and the third line gains a closing TAB for its empty
    // eighth field.
    writeImported("10\tOrata\tSparus aurata\tSparidae\t1\tOrata\t11\tSBA\r\n"
                  "\tSenza iva\tX\t\t\t\t\t\r\n"
                  "04\tSeppia\tS\tSepiidae\t2\tSeppia\t12\r\n");
    LoadImportedDescriptions();
    LoadSpecies();
    ASSERT_EQ(plat::DialogScript::messages(),
              QStringList{"file: \r\ndescriz32.txt   assente\r\ndescriz.txt     assente\r\ngenero "
                          "il file di default"});
    EXPECT_EQ(plat::DialogScript::log().first().buttons, int(plat::vbExclamation));
    // No marks; the record without a code keeps a blank one, so no save drops it.
    EXPECT_EQ(listed(), (QStringList{"10 - Orata", "  - Senza iva", "04 - Seppia"}));
    EXPECT_EQ(Sinks().species->caption(), "Lista Specie 3 voci");
    EXPECT_EQ(species(), Data().ImportedDescriptions);
    EXPECT_EQ(app.read("_2020_Descri32.txt"),
              QByteArray("10\tOrata\tSparus aurata\tSparidae\t1\tOrata\t11\tSBA\r\n"
                         " \tSenza iva\tX\t\t\t\t\t\r\n"
                         "04\tSeppia\tS\tSepiidae\t2\tSeppia\t12\t\r\n"));
}

TEST_F(SpeciesTest, NeitherFileGivesTheTemporaryRowAndTwoWarnings) {
    LoadSpecies();
    EXPECT_EQ(plat::DialogScript::messages(),
              (QStringList{"NON trovo il file:\r\n" + Paths().ImportedDescriptionsFilePath +
                               "\r\nle descrizioni devono essere inserite manulamente...",
                           "file: \r\ndescriz32.txt   assente\r\ndescriz.txt     "
                           "assente\r\nspecie32.txt    assente"
                           "\r\ngenero un file temporaneo ma non sarà possibile inserire dati"}));
    ASSERT_EQ(species().rowCount(), 1);
    EXPECT_EQ(species().row(1), (QStringList{"10", "Sogliola", "", "", "", "", "", ""}));
    EXPECT_EQ(listed(), QStringList{"10 - Sogliola"});
    EXPECT_EQ(Sinks().species->caption(), "Lista Specie 1 voci");
    EXPECT_FALSE(app.exists("_2020_Descri32.txt"));
}

TEST_F(SpeciesTest, EmptySpeciesFileSaysZeroLines) {
    // A first load fills table and list, so the second has something to clear. The messages are
    // wiped in between to leave only those of the second load.
    writeSpecies("10\tOrata\r\n");
    LoadSpecies();
    writeSpecies("");
    plat::DialogScript::clear();
    LoadSpecies();
    ASSERT_EQ(plat::DialogScript::log().size(), 1);
    EXPECT_EQ(plat::DialogScript::log().first().text,
              "Attenzione: lette zero righe dal file \r\n" + Paths().SpeciesFilePath);
    EXPECT_EQ(plat::DialogScript::log().first().buttons, int(plat::vbOKOnly));
    EXPECT_EQ(Sinks().species->count(), 0);
    EXPECT_EQ(species().rowCount(), 0);
    EXPECT_EQ(Sinks().species->caption(), "Lista Specie 0 voci");
    // An empty file is not treated like an absent one: nothing is generated in its place.
    EXPECT_EQ(app.read("_2020_Descri32.txt"), QByteArray());
}

TEST_F(SpeciesTest, ReloadHidesTheSpeciesWindowOnlyWhileListsReloadedIsSet) {
    writeSpecies("10\tOrata\r\n");
    LoadSpecies();
    EXPECT_TRUE(windowCalls.isEmpty());
    Modes().ListsReloaded = kTrue;
    LoadSpecies();
    EXPECT_EQ((windowCalls), (QList<QPair<StoreWindow, bool>>{{StoreWindow::SpeciesList, false}}));
}

TEST_F(SpeciesTest, FailedSaveIsReportedAndLeavesTheFile) {
    writeSpecies("10\tOrata\r\n");
    LoadSpecies();
    species()(SpeciesField::Description, 1) = "Branzino";
    // The path is changed only after loading, so the save alone fails. The edit must survive in
    // memory and the first file keep its old text.
    Paths().SpeciesFilePath = unwritablePath();
    EXPECT_FALSE(SaveSpecies());
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_EQ(species()(SpeciesField::Description, 1), "Branzino");
    EXPECT_EQ(app.read("_2020_Descri32.txt"), QByteArray("10\tOrata\r\n"));
}

TEST_F(SpeciesTest, AppendedSpeciesStartsOnALineOfItsOwn) {
    // The file ends without a line break, so the append has to add one first; otherwise the new
    // rate would run into "Orata" and both species would share a line.
    writeSpecies("10\tOrata");
    ASSERT_TRUE(AppendSpecies({"4", "Seppia", "Sepia", "", "", "", "", "CTC"}));
    LoadSpecies();
    EXPECT_EQ(column(species(), 2), (QStringList{"Orata", "Seppia"}));
}
