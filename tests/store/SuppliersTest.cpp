/*
 * Takes the supplier and carrier files through load, default, save and append, and checks the
 * table in Data(), the list sink with its caption, and the bytes on disk. Many tests write a file,
 * load it, change the table by hand, then save and read the file back. Appends are checked in the
 * file or through a fresh load. Table cells are addressed as (field, row), both counted from 1,
 * while list lines count from 0.
 */
#include "RegistryTestSupport.h"

#include "platform/Vb.h"
#include "store/Suppliers.h"

namespace {

class SuppliersTest : public RegistryTest {
protected:
    void writeSuppliers(const QByteArray& bytes) {
        app.write(QStringLiteral("_2020_Fornitori.txt"), bytes);
    }
    void writeCarriers(const QByteArray& bytes) {
        app.write(QStringLiteral("_2020_Vettori.txt"), bytes);
    }
    const TextTable& suppliers() const { return Data().Suppliers; }
    const TextTable& carriers() const { return Data().Carriers; }
};

// List line k always shows table row k + 1.
void expectListInStep(const TextTable& t, const ListSink& list, int codeField, int nameField) {
    // A failed ASSERT_EQ leaves only this helper, not the calling test; it keeps the loop from
    // reading rows the table lacks.
    ASSERT_EQ(list.count(), t.rowCount());
    for (int k = 0; k < list.count(); ++k)
        EXPECT_TRUE(list.item(k).startsWith(t(codeField, k + 1) + " - " + t(nameField, k + 1)))
            << "list line " << k;
}

} // namespace

TEST_F(SuppliersTest, MissingFileGivesTwoSampleRowsAndWritesNothing) {
    // The sample rows live in memory only; their codes are 1 and 2, unlike the 0001 of the default
    // file.
    LoadSuppliers();
    ASSERT_EQ(suppliers().rowCount(), 2);
    EXPECT_EQ(suppliers().fieldCount(), 9);
    const ListSink& list = *Sinks().suppliers;
    ASSERT_EQ(list.count(), 2);
    EXPECT_TRUE(list.item(0).startsWith("1 - "));
    EXPECT_TRUE(list.item(1).startsWith("2 - "));
    EXPECT_EQ(list.caption(), "Lista Fornitori 2 voci");
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(suppliers()(7, r), "0");
        EXPECT_EQ(suppliers()(8, r).size(), 3);
        EXPECT_EQ(suppliers()(8, r), suppliers()(8, r).toUpper());
        EXPECT_TRUE(suppliers()(9, r).isEmpty());
    }
    EXPECT_TRUE(suppliers()(3, 2).isEmpty());
    EXPECT_FALSE(app.exists("_2020_Fornitori.txt"));
    expectListInStep(suppliers(), list, 1, 2);
}

TEST_F(SuppliersTest, ReadsEachLineByTheFieldRules) {
    // Lines: a full record with blanks around fields, a 5-character line
    // (skipped), a three-field line, an eleven-field line.
    writeSuppliers(Cp1252(" 0001 \t Pesca Nord \tdi Rossi\tVia Po 1\t30015 Chioggia\t01234567890\t "
                          "6.5 \tPNR\tIT60X \r\n"
                          "abcde\r\n"
                          "0002\tMare Blu\tsecondo\r\n"
                          "0003\tA\tB\tC\tD\tE\t3\tLOT\tIBAN\tten\televen\r\n"));
    LoadSuppliers();
    const TextTable& t = suppliers();
    ASSERT_EQ(t.rowCount(), 3); // the short line leaves no row behind
    // Blanks around the first eight fields go, and the point of 6.5 becomes the system's comma.
    // The ninth keeps its trailing blank.
    EXPECT_EQ(t.row(1), (QStringList{"0001", "Pesca Nord", "di Rossi", "Via Po 1", "30015 Chioggia",
                                     "01234567890", "6,5", "PNR", "IT60X "}));
    EXPECT_EQ(t.row(2), (QStringList{"0002", "Mare Blu", "secondo", "", "", "", "", "", ""}));
    // The ninth field takes the rest of the line: out of eleven fields it holds the last three,
    // TABs included.
    EXPECT_EQ(t(9, 3), "IBAN\tten\televen");
    EXPECT_EQ(Sinks().suppliers->items(),
              (QStringList{"0001 - Pesca Nord", "0002 - Mare Blu", "0003 - A"}));
    EXPECT_EQ(Sinks().suppliers->caption(), "Lista Fornitori 3 voci");
    expectListInStep(t, *Sinks().suppliers, 1, 2);
}

TEST_F(SuppliersTest, CommissionTakesTheSystemDecimalCharacter) {
    struct Case {
        QChar system;
        const char* written;
        const char* read;
    } cases[] = {
        {',', "6.5", "6,5"}, {'.', "6,5", "6.5"}, {',', "6,5", "6,5"}, {'.', "6.5", "6.5"}};
    for (const Case& c : cases) {
        // Must be set before the load, which is where the character is replaced. A value already
        // in the system's form stays as it is.
        plat::SetSystemDecimalChar(c.system);
        writeSuppliers(Cp1252(QStringLiteral("0001\tN\t\t\t\t\t%1\tL\r\n").arg(c.written)));
        LoadSuppliers();
        ASSERT_EQ(suppliers().rowCount(), 1);
        EXPECT_EQ(suppliers()(7, 1), c.read)
            << c.written << " on a '" << c.system.toLatin1() << "' system";
    }
    // The setting is global, and other tests here expect 6,5 after a load.
    plat::SetSystemDecimalChar(QLatin1Char(','));
}

TEST_F(SuppliersTest, DefaultFileIsAnnouncedWrittenAndReadsBack) {
    EXPECT_TRUE(WriteDefaultSuppliers());
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_EQ(plat::DialogScript::messages().first(),
              "_Fornitori.txt\r\n....non trovato...\r\nScrivo il file di default... ");
    EXPECT_EQ(plat::DialogScript::log().first().buttons, int(plat::vbInformation));

    const QByteArray bytes = app.read("_2020_Fornitori.txt");
    // The file holds 6.5 with a point; the load below turns it into 6,5.
    ASSERT_TRUE(bytes.endsWith("\t6.5\tppqq\r\n"));
    EXPECT_TRUE(bytes.startsWith("0001\t"));
    EXPECT_EQ(bytes.count('\t'), 7); // eight fields, no IBAN
    EXPECT_EQ(bytes.count("\r\n"), 1);
    EXPECT_EQ(bytes.split('\t').at(5).size(), 11); // the VAT number

    LoadSuppliers();
    ASSERT_EQ(suppliers().rowCount(), 1);
    EXPECT_EQ(suppliers()(1, 1), "0001");
    EXPECT_EQ(suppliers()(7, 1), "6,5");
    EXPECT_EQ(suppliers()(8, 1), "ppqq");
    EXPECT_TRUE(suppliers()(9, 1).isEmpty());
    EXPECT_EQ(Sinks().suppliers->caption(), "Lista Fornitori 1 voci");
}

TEST_F(SuppliersTest, SaveLeavesOutEmptyCodesAndKeepsRecordsWhole) {
    writeSuppliers(Cp1252("0001\tUno\t\t\t\t\t5\tA\t\r\n"
                          "0002\tDue\t\t\t\t\t5\tB\tIBAN\textra\r\n"
                          "0003\tTre\t\t\t\t\t5\tC\t\r\n"));
    LoadSuppliers();
    // An empty code marks the row as deleted: the save skips the whole record, extra IBAN text
    // included, and reports its table row, 2, in leftOut.
    Data().Suppliers(1, 2) = QString();           // deleted in the editor
    // TAB, CR and LF each become one blank, hence the two blanks before invio. Written unchanged,
    // they would break the record into more fields and lines.
    Data().Suppliers(2, 3) = "Tre\tcon\r\ninvio"; // pasted TAB and line break
    QList<int> leftOut;
    ASSERT_TRUE(SaveSuppliers(&leftOut));
    EXPECT_EQ(leftOut, QList<int>{2});
    EXPECT_EQ(app.read("_2020_Fornitori.txt"),
              QByteArray("0001\tUno\t\t\t\t\t5\tA\t\r\n"
                         "0003\tTre con  invio\t\t\t\t\t5\tC\t\r\n"));
}

TEST_F(SuppliersTest, ExtraFieldsInTheIbanSurviveARewrite) {
    // The save replaces a TAB in a name but keeps those in the ninth field, where the load put
    // everything after the eighth TAB. The rewrite therefore gives back the same bytes.
    const QByteArray file = "0002\tDue\t\t\t\t\t5\tB\tIBAN\textra\televen\r\n";
    writeSuppliers(file);
    LoadSuppliers();
    ASSERT_TRUE(SaveSuppliers());
    EXPECT_EQ(app.read("_2020_Fornitori.txt"), file);
}

TEST_F(SuppliersTest, FailedRewriteIsReportedAndChangesNothing) {
    Paths().SuppliersFilePath = unwritablePath();
    Data().Suppliers.resize(9, 1);
    Data().Suppliers(1, 1) = "0001";
    EXPECT_FALSE(SaveSuppliers());
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages().first().contains(unwritablePath()));
    EXPECT_EQ(Data().Suppliers(1, 1), "0001");

    Paths().CarriersFilePath = unwritablePath();
    EXPECT_FALSE(WriteDefaultCarriers());
    // The message log runs on from the supplier save, so 2 means one more. A default carrier file
    // that succeeds shows no dialog, so this one reports the failure.
    EXPECT_EQ(plat::DialogScript::messages().size(), 2);
}

TEST_F(SuppliersTest, AppendedSupplierIsTrimmedAndStartsOnALineOfItsOwn) {
    writeSuppliers("0001\tUno\t\t\t\t\t5\tA"); // last line without its line end
    // The append has to end the open line first, or the new code would join field 8 of the old
    // record as A0002. It trims the IBAN too, while a load keeps that field's trailing blank.
    ASSERT_TRUE(AppendSupplier({" 0002 ", " Due ", "", "", "", "", "6,5", "B", " IT1 "}));
    EXPECT_EQ(app.read("_2020_Fornitori.txt"), QByteArray("0001\tUno\t\t\t\t\t5\tA\r\n"
                                                          "0002\tDue\t\t\t\t\t6,5\tB\tIT1\r\n"));
    LoadSuppliers();
    EXPECT_EQ(suppliers().rowCount(), 2);
}

// A field is trimmed when a TAB ends it: Town loses its blanks in the five-field line but keeps
// them where it runs to the line end. Fields past the third are dropped, not folded into the last
// one as for suppliers.
TEST_F(SuppliersTest, CarrierLinesFollowTheirRules) {
    struct Case {
        QByteArray file;
        QList<QStringList> rows;
    } cases[] = {
        {"x\r\n", {}},                // 1 character: skipped
        {"ab\r\n", {{"ab", "", ""}}}, // 2 characters: a carrier named ab
        {" Trasporti \t Via 1 \t Town \tfour\tfive\r\n", {{"Trasporti", "Via 1", "Town"}}},
        {"Ditta\tVia\t Town \r\n", {{"Ditta", "Via", " Town "}}},  // last field kept whole
        {"x\r\nDitta\tVia\tTown\r\n", {{"Ditta", "Via", "Town"}}}, // skipped line leaves no row
    };
    for (const Case& c : cases) {
        writeCarriers(c.file);
        LoadCarriers();
        ASSERT_EQ(carriers().rowCount(), c.rows.size()) << c.file.toStdString();
        for (int r = 1; r <= carriers().rowCount(); ++r) {
            EXPECT_EQ(carriers().row(r), c.rows[r - 1]) << c.file.toStdString();
            // Empty fields still get their separators, so the carrier ab shows two of them after
            // its name.
            EXPECT_EQ(Sinks().carriers->item(r - 1), c.rows[r - 1].join(" - "));
        }
        EXPECT_EQ(Sinks().carriers->count(), c.rows.size());
        EXPECT_EQ(Sinks().carriers->caption(),
                  QStringLiteral("Lista Vettori %1 voci").arg(c.rows.size()));
    }
}

TEST_F(SuppliersTest, MissingCarrierFileGivesOneSampleCarrier) {
    LoadCarriers();
    ASSERT_EQ(carriers().rowCount(), 1);
    // The sample's wording is left open: the expected line is built from the table, so only its
    // form is checked.
    EXPECT_EQ(Sinks().carriers->items(),
              QStringList{carriers()(1, 1) + " - " + carriers()(2, 1) + " - " + carriers()(3, 1)});
    EXPECT_FALSE(carriers()(1, 1).isEmpty());
    EXPECT_EQ(Sinks().carriers->caption(), "Lista Vettori 1 voci");
    EXPECT_FALSE(app.exists("_2020_Vettori.txt"));
}

TEST_F(SuppliersTest, DefaultCarrierFileIsWrittenSilently) {
    ASSERT_TRUE(WriteDefaultCarriers());
    // The suppliers' default file is announced by a dialog; this one is not.
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
    const QByteArray bytes = app.read("_2020_Vettori.txt");
    EXPECT_EQ(bytes.count('\t'), 2);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 1);
    LoadCarriers();
    EXPECT_EQ(carriers().rowCount(), 1);
    EXPECT_EQ(Sinks().carriers->caption(), "Lista Vettori 1 voci");
}

TEST_F(SuppliersTest, CarrierRewriteKeepsRowsAndDropsEmptyOnes) {
    writeCarriers("Uno\tVia 1\tTown 1\r\nDue\tVia 2\tTown 2\r\n");
    LoadCarriers();
    // A row whose three fields are all empty is left out of the file by the save.
    Data().Carriers.row(1) = QStringList{"", "", ""};
    Data().Carriers(2, 2) = "Via\t2";
    ASSERT_TRUE(SaveCarriers());
    EXPECT_EQ(app.read("_2020_Vettori.txt"), QByteArray("Due\tVia 2\tTown 2\r\n"));
    ASSERT_TRUE(AppendCarrier({" Tre ", "Via 3 ", " Town 3"}));
    // Loads again to see the file as it now stands: the save dropped the first row, and the append
    // put Tre at the end with its outer blanks removed.
    LoadCarriers();
    EXPECT_EQ(Sinks().carriers->items(),
              (QStringList{"Due - Via 2 - Town 2", "Tre - Via 3 - Town 3"}));
}
