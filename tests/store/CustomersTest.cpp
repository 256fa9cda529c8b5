/*
 * Checks how customer records pass from disk to the in-memory table, from there to the displayed
 * list, and back to disk. Tests put bytes into the fixture's folder or fill the table directly,
 * call the load, sort, append or save function, then compare table, list, recorded dialogs and
 * file bytes. The table, list and dialog log are shared program state, so the order of calls
 * inside a test matters: formatting a line in its long form can change the table that a later save
 * writes. Loading tries the current file first and turns to the older sources only when that is
 * missing.
 */
#include "RegistryTestSupport.h"

#include "store/Customers.h"
#include "store/RecordFields.h"

namespace {

class CustomersTest : public RegistryTest {
protected:
    void writeCustomers(const QByteArray& bytes) { app.write("_2020_Client32.txt", bytes); }
    TextTable& customers() { return Data().Customers; }
    QStringList listed() const { return Sinks().customers->items(); }
    // Pads the given texts with empty fields up to the full width, because comparing two string
    // lists also compares their lengths. Three given texts thus match a loaded row of twelve
    // fields.
    static QStringList row12(std::initializer_list<const char*> given) {
        QStringList r;
        for (const char* g : given)
            r.append(QString::fromUtf8(g));
        while (r.size() < CustomerField::Count)
            r.append(QString());
        return r;
    }
};

} // namespace

TEST_F(CustomersTest, ReadingRuleForLinesOfAnyLength) {
    struct Case {
        const char* what;
        QByteArray line;
        QStringList fields;
    } cases[] = {
        // Only field 12 keeps its blanks: a field before it is followed by a
        // TAB once saved and reads trimmed, so it is trimmed at once.
        {"nine fields as the bank conversion writes them",
         "00007\tDitta\t-\tVia 1\t30015 Chioggia (VE)\t00000000001\t \t \t ",
         row12({"00007", "Ditta", "-", "Via 1", "30015 Chioggia (VE)", "00000000001", "", "", ""})},
        {"three fields, the third trimmed", "00001\tDitta\t nick ",
         row12({"00001", "Ditta", "nick"})},
        {"an empty line", "", row12({})},
        {"twelve fields, inner ones trimmed, the last kept",
         " 1 \t 2 \t3\t4\t5\t6\tESCLUSO\t-\tIT\t10\t11\t twelve ",
         row12({"1", "2", "3", "4", "5", "6", "ESCLUSO", "-", "IT", "10", "11", " twelve "})},
        {"more than twelve fields stay in field 12",
         "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t 14",
         row12({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12\t13\t 14"})},
    };
    for (const Case& c : cases) {
        // The line break makes even the empty case one line, which must load as one row of twelve
        // empty fields. A file of no bytes at all gives no rows instead.
        writeCustomers(c.line + "\r\n");
        LoadCustomers();
        ASSERT_EQ(customers().rowCount(), 1) << c.what;
        EXPECT_EQ(customers().row(1), c.fields) << c.what;
        EXPECT_EQ(listed().size(), 1) << c.what;
    }
}

// The blank line in the middle keeps its own table row and its own list line, so position in the
// list and row number stay in step. Names are padded to 25 characters: "Beta" takes 21 blanks.
TEST_F(CustomersTest, ListHoldsTheShortLineOfEveryRowInFileOrder) {
    writeCustomers("00002\tBeta\tbb\t\t\t\t-\t-\t\t\t\tC2\r\n"
                   "\r\n"
                   "00001\tAlfa\t\t\t\t\tESCLUSO\t-\t\t\t\t\r\n");
    LoadCustomers();
    ASSERT_EQ(customers().rowCount(), 3);
    const QString blanks = QString(21, ' ');
    EXPECT_EQ(listed(), (QStringList{" 00002 - C2 - Beta" + blanks + " - bb - -",
                                     "  -  - " + QString(25, ' ') + " -  - ",
                                     " 00001 -  - Alfa" + blanks + " -  - ESCLUSO"}));
}

// Both forms cut the name to 25 characters, dropping "Z1234" here. The short form prints the
// nickname whole; the long form puts it first, cut or padded to ten characters, moves the code
// behind the name and leaves out field 12.
TEST_F(CustomersTest, DisplayLinesFitTheNameAndNickname) {
    customers().resize(CustomerField::Count, 2);
    customers().row(1) =
        row12({"00001", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "nickname-long", "", "", "", "-"});
    customers().row(2) = row12({"00002", "Pesce", "", "", "", "", "ESCLUSO", "", "", "", "", "K9"});
    EXPECT_EQ(FormatCustomerLine(1, false),
              " 00001 -  - ABCDEFGHIJKLMNOPQRSTUVWXY - nickname-long - -");
    EXPECT_EQ(FormatCustomerLine(1, true), " nickname-l - ABCDEFGHIJKLMNOPQRSTUVWXY - 00001 - -");
    EXPECT_EQ(FormatCustomerLine(2, false),
              " 00002 - K9 - Pesce" + QString(20, ' ') + " -  - ESCLUSO");
    EXPECT_TRUE(
        customers()(CustomerField::Nickname, 2).isEmpty()); // the short form changes nothing
    // Must come after the short-form checks on this row, since this call writes to the table as
    // well as returning text.
    EXPECT_EQ(FormatCustomerLine(2, true),
              " zz         - Pesce" + QString(20, ' ') + " - 00002 - ESCLUSO");
    EXPECT_EQ(customers()(CustomerField::Nickname, 2),
              "zz"); // the long form fills an empty nickname in the table
}

// The blank line loads as row 2, so the edits below go to row 3. On saving, a tab inside the name
// becomes one blank and CR LF becomes two, which keeps the record on one line with its fields in
// place.
TEST_F(CustomersTest, SaveWritesRowsAsTheyStandAndLeavesOutEmptyCodes) {
    writeCustomers("00001\tAlfa\t a \t\t\t\t-\t-\t\t\t\t\r\n"
                   "\r\n"
                   "00002\tBeta\t\t\t\t\t-\t-\t\t\t\t\r\n");
    LoadCustomers();
    customers()(CustomerField::Code, 3) = " "; // a code of one blank is a code: the row is written
    customers()(CustomerField::Name, 3) = "Beta\tsecond\r\nline";
    ASSERT_TRUE(SaveCustomers());
    EXPECT_EQ(app.read("_2020_Client32.txt"),
              QByteArray("00001\tAlfa\ta\t\t\t\t-\t-\t\t\t\t\r\n"
                         " \tBeta second  line\t\t\t\t\t-\t-\t\t\t\t\r\n"));
    LoadCustomers();
    EXPECT_EQ(customers().rowCount(), 2); // the empty line has gone
}

// The accented letter is a single byte in code page 1252, so the save has to write that same
// encoding. Field 12 holds " 77", a tab and "extra": its leading blank and inner tab must survive,
// although a tab inside the name field is replaced.
TEST_F(CustomersTest, SaveRoundTripsAFileByteForByte) {
    const QByteArray file =
        Cp1252("00001\tCaffè Rossi\tcr\tVia 1\t30015 Chioggia\t01234567890cfRSSMRA\tESCLUSO\t"
               "RISTORANTE\tIT60X\tVia 2\t30019 Sottomarina\t 77\textra\r\n"
               "00002\tBeta\t\t\t\t\t-\t-\t\t\t\t\r\n");
    writeCustomers(file);
    LoadCustomers();
    ASSERT_TRUE(SaveCustomers());
    EXPECT_EQ(app.read("_2020_Client32.txt"), file);
}

TEST_F(CustomersTest, FailedSaveIsReportedAndLeavesFileAndTable) {
    writeCustomers("00001\tAlfa\r\n");
    LoadCustomers();
    const TextTable before = customers();
    // Redirected only after the load, so that the table is filled from the real file and just the
    // write fails. The copy taken before shows that a failed save does not alter the rows in
    // memory.
    Paths().CustomersFilePath = unwritablePath();
    EXPECT_FALSE(SaveCustomers());
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_EQ(customers(), before);
    EXPECT_EQ(app.read("_2020_Client32.txt"), QByteArray("00001\tAlfa\r\n"));
}

// The existing file has no final line break, so the append must add one first or both customers
// would run together. The three given fields are filled up to twelve, and the tab in the nickname
// becomes a blank.
TEST_F(CustomersTest, AppendedCustomerIsOneLineOfTwelveFields) {
    writeCustomers("00001\tAlfa");
    ASSERT_TRUE(AppendCustomer({"00002", "Beta", "b\tb"}));
    EXPECT_EQ(app.read("_2020_Client32.txt"),
              QByteArray("00001\tAlfa\r\n00002\tBeta\tb b\t\t\t\t\t\t\t\t\t\r\n"));
}

TEST_F(CustomersTest, SortIsStableAndIgnoresCase) {
    customers().resize(CustomerField::Count, 0);
    customers().appendRow(row12({"00003", "orata", "", "", "", "", "-"}));
    customers().appendRow(row12({"00001", "Branzino", "b", "", "", "", "-"}));
    customers().appendRow(row12({"00003", "ORATA", "", "", "", "", "-"}));
    customers().appendRow(row12({"00002", "alice", "a", "", "", "", "-"}));
    SortCustomerTable(CustomerField::Code, false);
    // The two rows with code 00003 keep their order of entry, "orata" before "ORATA". The sort by
    // name below tells case handling apart: comparing raw characters would put "Branzino" before
    // "alice".
    EXPECT_EQ(column(customers(), 2), (QStringList{"Branzino", "alice", "orata", "ORATA"}));
    // The sort leaves the shared work table at one row of twelve fields, not with a copy of the
    // customers.
    EXPECT_EQ(Data().WorkTable.rowCount(), 1);
    EXPECT_EQ(Data().WorkTable.fieldCount(), 12);
    SortCustomerTable(CustomerField::Name, false);
    EXPECT_EQ(column(customers(), 2), (QStringList{"alice", "Branzino", "orata", "ORATA"}));
    EXPECT_TRUE(windowCalls.isEmpty()); // no refresh: no windows touched
    EXPECT_EQ(Sinks().customers->count(), 0);
}

// The rows are ordered first and the list is filled afterwards in its long form, which writes "zz"
// into the empty nicknames. The save then stores that text, so the same two customers move from
// the front to the end at the next sort.
TEST_F(CustomersTest, SortByNicknameShowsZzAndSortsThemAsZzAfterTheSave) {
    writeCustomers("00001\tAlfa\tmm\r\n"
                   "00002\tBeta\t\r\n"
                   "00003\tGamma\taa\r\n"
                   "00004\tDelta\t\r\n");
    LoadCustomers();
    SortCustomerTable(CustomerField::Nickname, true);
    // Rows without a nickname sort by the empty text (first, in their order),
    // and their lines show "zz".
    EXPECT_EQ(column(customers(), 1), (QStringList{"00002", "00004", "00003", "00001"}));
    EXPECT_EQ(column(customers(), 3), (QStringList{"zz", "zz", "aa", "mm"}));
    ASSERT_EQ(Sinks().customers->count(), 4);
    EXPECT_TRUE(Sinks().customers->item(0).startsWith(" zz         - Beta"));
    EXPECT_EQ((windowCalls), (QList<QPair<StoreWindow, bool>>{{StoreWindow::DayList, true},
                                                              {StoreWindow::Editor, true}}));
    ASSERT_TRUE(SaveCustomers());
    LoadCustomers();
    SortCustomerTable(CustomerField::Nickname, true);
    EXPECT_EQ(column(customers(), 1), (QStringList{"00003", "00001", "00002", "00004"}));
}

TEST_F(CustomersTest, SortByCodeRefillsTheShortForm) {
    writeCustomers("00002\tBeta\r\n00001\tAlfa\r\n");
    LoadCustomers();
    SortCustomerTable(CustomerField::Code, true);
    ASSERT_EQ(Sinks().customers->count(), 2);
    // The refreshed list must match the short form exactly. The long form would show the nickname
    // first and also fill it in the table.
    EXPECT_EQ(Sinks().customers->item(0), FormatCustomerLine(1, false));
    EXPECT_TRUE(Sinks().customers->item(0).startsWith(" 00001 - "));
    EXPECT_TRUE(
        customers()(CustomerField::Nickname, 1).isEmpty()); // the short form leaves the nickname
}

// With no source file at all, the table still gets one usable row. Its list line is only code and
// name, without the leading blank and padding of a formatted line, and nothing is written to disk.
TEST_F(CustomersTest, NoCustomerFileGivesThePlaceholderAndAWarning) {
    LoadCustomers();
    ASSERT_EQ(customers().rowCount(), 1);
    EXPECT_EQ(customers()(CustomerField::Code, 1), "00000");
    EXPECT_FALSE(customers()(CustomerField::Name, 1).isEmpty());
    EXPECT_FALSE(customers()(CustomerField::Nickname, 1).isEmpty());
    for (int f = 4; f <= 12; ++f)
        EXPECT_TRUE(customers()(f, 1).isEmpty());
    EXPECT_EQ(listed(), QStringList{"00000 - " + customers()(CustomerField::Name, 1)});
    EXPECT_EQ(Sinks().customers->caption(), "Lista Clienti 1 voci");
    ASSERT_EQ(plat::DialogScript::log().size(), 1);
    const plat::ShownBox& box = plat::DialogScript::log().first();
    EXPECT_EQ(box.buttons, int(plat::vbExclamation));
    EXPECT_EQ(box.text, "ATTENZIONE, non è stato trovato nessuno di questi file:\r\n" +
                            Paths().CustomersFilePath + "\r\n" + Paths().BankCustomersFilePath +
                            "\r\n" + Paths().OldestCustomersFilePath +
                            "\r\ni clienti devono essere immessi manualmente...");
    EXPECT_FALSE(app.exists("_2020_Client32.txt"));
}

// This older format has no title lines, and its codes are kept as found: "7" is not padded. Field
// 6 is cut to eleven characters, fields 7 and 8 become "-", and no current file is created from
// it.
TEST_F(CustomersTest, OldestFileIsReadWhenTheCurrentOneIsMissing) {
    app.write("Clienti.txt", "7\tDitta\tdd\tVia 1\t30015 Chioggia\t01234567890XYZ\r\n"
                             "8\tAltra\r\n");
    LoadCustomers();
    ASSERT_EQ(customers().rowCount(), 2);
    EXPECT_EQ(customers().row(1),
              row12({"7", "Ditta", "dd", "Via 1", "30015 Chioggia", "01234567890", "-", "-"}));
    EXPECT_EQ(customers().row(2), row12({"8", "Altra", "", "", "", "", "-", "-"}));
    EXPECT_EQ(listed().size(), 2);
    EXPECT_TRUE(listed().first().startsWith(" 7 -  - Ditta"));
    EXPECT_FALSE(app.exists("_2020_Client32.txt"));
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
}

// With all three files present, the current one wins and the bank conversion must not run, since
// that would overwrite it.
TEST_F(CustomersTest, CurrentFileIsPreferredToTheOlderOnes) {
    writeCustomers("00001\tCorrente\r\n");
    app.write("Clienti.txt", "7\tVecchio\r\n");
    app.write("_CLIENTI_Anag_banca.txt", "t1\r\nt2\r\n9\tBanca\r\n");
    LoadCustomers();
    EXPECT_EQ(column(customers(), 2), QStringList{"Corrente"});
    EXPECT_EQ(app.read("_2020_Client32.txt"), QByteArray("00001\tCorrente\r\n"));
}

// The first two lines are skipped as titles. Codes become the leading number padded to five
// digits: " 12abc" gives 00012 and "x" gives 00000. The last column is padded to eleven digits in
// the same way, so "IT0123" gives zeros. Postal code and town are joined with the province suffix,
// and the third column is replaced by "-".
TEST_F(CustomersTest, BankFileIsConvertedOnceAndRead) {
    app.write("_CLIENTI_Anag_banca.txt",
              Cp1252("CODICE\tRAGIONE SOCIALE\r\n"
                     "intestazione\r\n"
                     "7\tPescheria Uno\tx\tVia Roma 1\t30015\tchioggia\t  01234567890 \r\n"
                     " 12abc\tDue\t\tVia 2\t35100\tPADOVA\tIT0123\r\n"
                     "x\tTre\t\tVia 3\t00100\tRoma\t\r\n"
                     "4\tQuattro\t\tVia 4\t47890\tSan Marino\t9\r\n"));
    LoadCustomers();
    EXPECT_EQ(
        app.read("_2020_Client32.txt"),
        QByteArray(
            "00007\tPescheria Uno\t-\tVia Roma 1\t30015 chioggia (VE)\t01234567890\t \t \t \r\n"
            "00012\tDue\t-\tVia 2\t35100 PADOVA (PD)\t00000000000\t \t \t \r\n"
            "00000\tTre\t-\tVia 3\t00100 Roma" +
            QByteArray(TownProvinceSuffix("Roma").toLatin1()) +
            "\t00000000000\t \t \t \r\n"
            "00004\tQuattro\t-\tVia 4\t47890 San Marino\t00000000009\t \t \t \r\n"));
    ASSERT_EQ(customers().rowCount(), 4);
    EXPECT_EQ(customers().row(1), row12({"00007", "Pescheria Uno", "-", "Via Roma 1",
                                         "30015 chioggia (VE)", "01234567890", "", "", ""}));
    EXPECT_EQ(listed().size(), 4);
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
    // Every later load reads the converted file.
    app.write("_CLIENTI_Anag_banca.txt", "a\r\nb\r\n99\tNuovo\r\n");
    // The bank file now holds a single customer, so still finding four rows proves that the
    // converted file was read.
    LoadCustomers();
    EXPECT_EQ(customers().rowCount(), 4);
}

TEST_F(CustomersTest, TownProvinceTable) {
    EXPECT_EQ(TownProvinceSuffix("CHIOGGIA"), " (VE)");
    EXPECT_EQ(TownProvinceSuffix("Rovigo"), " (RO)");
    // A listed town with an empty suffix differs from an unlisted one, which gets a default suffix
    // in brackets.
    EXPECT_EQ(TownProvinceSuffix("san marino"), "");
    EXPECT_EQ(TownProvinceSuffix("Chioggia Sud"), TownProvinceSuffix("Anywhere")); // compared whole
    EXPECT_TRUE(TownProvinceSuffix("Anywhere").startsWith(" ("));
}

// A bank file too short to hold its two title lines ends the load early: no rows, no list, no
// converted file. As the file exists, neither the placeholder nor the warning appears.
TEST_F(CustomersTest, BankFileWithoutTitleLinesLeavesTheTableAsItWas) {
    customers().resize(CustomerField::Count, 1);
    customers()(CustomerField::Code, 1) = "keep";
    app.write("_CLIENTI_Anag_banca.txt", "only one line\r\n");
    LoadCustomers();
    EXPECT_EQ(customers()(CustomerField::Code, 1), "keep");
    EXPECT_EQ(Sinks().customers->count(), 0);
    EXPECT_FALSE(app.exists("_2020_Client32.txt"));
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
}

// The first load puts a row in the table so that the second has something to clear. An empty
// current file still counts as found, so no older source, placeholder or warning comes in.
TEST_F(CustomersTest, EmptyFileGivesNoRows) {
    writeCustomers("00001\tAlfa\r\n");
    LoadCustomers();
    writeCustomers("");
    LoadCustomers();
    EXPECT_EQ(customers().rowCount(), 0); // no stale rows from the previous load
    EXPECT_EQ(Sinks().customers->count(), 0);
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
}
