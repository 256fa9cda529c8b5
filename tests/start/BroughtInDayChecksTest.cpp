// A day brought in from a stick is looked at before it is copied: a number
// past its kind's maximum or a file that cannot be read refuses it, and
// every number it gives that another party already carries in the year (on
// paper here, in another day file, on the local rows the copy replaces, in
// the open day's rows) is named with both parties and their days.

#include "../store/CountersTestSupport.h"

#include "core/Files.h"
#include "start/BroughtInDayChecks.h"
#include "store/IssuedDocuments.h"
#include "store/YearLedger.h"

#include <QTemporaryDir>

namespace {

QStringList sale(const char* supplier, const char* code, const char* name, const char* transport,
                 const char* invoice, const char* account = "9999") {
    SaleFields s;
    s.supplier = QString::fromUtf8(supplier);
    s.code = QString::fromUtf8(code);
    s.name = QString::fromUtf8(name);
    s.transport = QString::fromUtf8(transport);
    s.invoice = QString::fromUtf8(invoice);
    s.account = QString::fromUtf8(account);
    return SaleRow(s);
}

// A register line: the document printed here for `party` on `dayKey`.
QByteArray registerLine(const char* code, int number, const char* party, const char* dayKey) {
    return QByteArray(code) + '\t' + QByteArray::number(number) + '\t' + party + '\t' +
           QByteArray(40, 'a') + '\t' + dayKey + "\r\n";
}

class BroughtInDayChecksTest : public ::testing::Test {
protected:
    TempAppFolder app;
    QTemporaryDir stick;

    void SetUp() override {
        ASSERT_TRUE(stick.isValid());
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        Data().Suppliers = TextTable(SupplierField::Count, 0);
        for (const auto& [code, name] : {std::pair{"0012", "Pesca Adriatica S.n.c."},
                                         std::pair{"0031", "Cooperativa Pescatori Orvanta"}}) {
            QStringList r(SupplierField::Count);
            r[SupplierField::Code - 1] = QString::fromUtf8(code);
            r[SupplierField::Name1 - 1] = QString::fromUtf8(name);
            Data().Suppliers.appendRow(r);
        }
        Data().Customers = TextTable(CustomerField::Count, 0);
        for (const auto& [code, name] :
             {std::pair{"00130", "Ristorante Il Faro"}, std::pair{"00140", "Bar Marino"}}) {
            QStringList r(CustomerField::Count);
            r[CustomerField::Code - 1] = QString::fromUtf8(code);
            r[CustomerField::Name - 1] = QString::fromUtf8(name);
            Data().Customers.appendRow(r);
        }
        // 17/12 is open, its rows in memory.
        ASSERT_NO_FATAL_FAILURE(
            UseDayWithCounters(app, QStringLiteral("20261217"), {"90", "160", "3", "45"}));
        Data().DayBookTable = TextTable(DayField::Count, 0);
    }

    void TearDown() override {
        Data().Suppliers = TextTable();
        Data().Customers = TextTable();
        Data().DayBookTable = TextTable();
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
    }

    QString onStick(const QString& name, const QList<QStringList>& rows) const {
        const QString path = stick.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(DayFileBytes(rows));
        return path;
    }
    QString local(const QString& name) const { return app.file(QStringLiteral("2026/") + name); }
    // The check of the stick's 16/12 holding `bytes`, to be copied here.
    BroughtInDayCheck checkOnStick(const QByteArray& bytes) const {
        const QString path = stick.path() + QStringLiteral("/20261216.txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        return CheckBroughtInDay(path, local(QStringLiteral("20261216.txt")));
    }
};

// The faults the day would bring: each number past its kind's maximum is
// named by day, row, party and number, and the day is refused; the
// numbers at the maximum and an account's mark of "not numbered yet" pass.
TEST_F(BroughtInDayChecksTest, ANumberPastItsKindsMaximumRefusesTheDay) {
    struct Case {
        const char* what;
        QList<QStringList> rows;
        QStringList named; // empty: the day may be copied
    };
    const Case cases[] = {
        {"an invoice of six digits",
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00041"),
          sale("Pesca Adriatica S.n.c.", "00140", "Bar Marino", "151", "123456")},
         {"riga 2, Bar Marino (00140): fattura 123456, oltre il massimo 99999"}},
        {"a credit note past 16 bits",
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "", "NA40000")},
         {"riga 1, Ristorante Il Faro (00130): nota di accredito NA40000, oltre il massimo "
          "32767"}},
        {"an account of five digits and a transport document past 32 bits",
         {sale("Cooperativa Pescatori Orvanta", "00130", "Ristorante Il Faro", "99999999999", "",
               "12345")},
         {"riga 1, Cooperativa Pescatori Orvanta (0031): conto vendita 12345, oltre il massimo "
          "9998",
          "riga 1, Ristorante Il Faro (00130): DDT 99999999999, oltre il massimo 2147483647"}},
        {"the highest numbers and the account mark",
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "2147483647", "99999",
               "9999"),
          sale("Pesca Adriatica S.n.c.", "00140", "Bar Marino", "", "NA32767", "9998")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = onStick(QStringLiteral("20261216.txt"), c.rows);
        const BroughtInDayCheck check = CheckBroughtInDay(path, local("20261216.txt"));
        if (c.named.isEmpty()) {
            EXPECT_TRUE(check.refusal.isEmpty()) << check.refusal.toStdString();
            continue;
        }
        const QStringList lines = check.refusal.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.value(0),
                  QString::fromUtf8("Il giorno 16/12/2026 non è stato copiato: il file"));
        EXPECT_EQ(lines.value(1), path);
        for (const QString& n : c.named)
            EXPECT_TRUE(lines.contains(n)) << check.refusal.toStdString();
    }
}

TEST_F(BroughtInDayChecksTest, AFileThatCannotBeReadIsRefusedNamingItAndTheCause) {
    // /proc/self/mem is there and cannot be read from its start, even by
    // the super-user a permission would not stop.
    const QString path = QStringLiteral("/proc/self/mem");
    const BroughtInDayCheck check = CheckBroughtInDay(path, local("20261216.txt"));
    const QStringList lines = check.refusal.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4) << check.refusal.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Il file"));
    EXPECT_EQ(lines[1], path);
    EXPECT_TRUE(lines[2].startsWith(QString::fromUtf8("non può essere letto: ")))
        << lines[2].toStdString();
    EXPECT_GT(lines[2].size(), QString::fromUtf8("non può essere letto: ").size());
    EXPECT_EQ(lines[3], QString::fromUtf8("Il giorno 16/12/2026 non è stato copiato."));
}

// Every number the day gives that another party carries, wherever that
// party carries it, named once per other party; the same party under its
// own number is no clash.
TEST_F(BroughtInDayChecksTest, EveryNumberAnotherPartyCarriesIsNamedWithBothParties) {
    struct Case {
        const char* what;
        QList<QStringList> stickRows;    // 20261216 on the stick
        QList<QStringList> localRows;    // 20261216 here ({}: none)
        QList<QStringList> day14, day15; // other days of the year folder ({}: none)
        QByteArray registerText;         // the year's register
        QList<QStringList> openRows;     // 17/12 in memory
        QStringList named;
    };
    const QString here = QString::fromUtf8(", nel giorno 16/12/2026 della chiavetta: ");
    const Case cases[] = {
        {"an account printed here for another supplier, over the local day",
         {sale("Cooperativa Pescatori Orvanta", "00140", "Bar Marino", "", "", "57")},
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "", "", "57")},
         {},
         {},
         registerLine("CV", 57, "Pesca Adriatica S.n.c.", "20261216"),
         {},
         {"conto vendita 57 per Cooperativa Pescatori Orvanta (0031)" + here +
          "è già di Pesca Adriatica S.n.c. (0012), stampato il 16/12/2026"}},
        {"an invoice, a transport document and an account of two other machines' days",
         {sale("Cooperativa Pescatori Orvanta", "00140", "Bar Marino", "150", "00040", "80")},
         {},
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00040")},
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "", "", "80")},
         {},
         {},
         {"conto vendita 80 per Cooperativa Pescatori Orvanta (0031)" + here +
              "è già di Pesca Adriatica S.n.c. (0012), nel giorno 15/12/2026",
          "DDT 150 per Bar Marino (00140)" + here +
              "è già di Ristorante Il Faro (00130), nel giorno 14/12/2026",
          "fattura 40 per Bar Marino (00140)" + here +
              "è già di Ristorante Il Faro (00130), nel giorno 14/12/2026"}},
        {"this machine's rows of the day the copy replaces, and the open day's",
         {sale("Pesca Adriatica S.n.c.", "00140", "Bar Marino", "151", "00046")},
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "151", "")},
         {},
         {},
         {},
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "", "00046")},
         {"DDT 151 per Bar Marino (00140)" + here +
              "è già di Ristorante Il Faro (00130), nelle righe di questo computer del giorno "
              "16/12/2026, che la copia sostituisce",
          "fattura 46 per Bar Marino (00140)" + here +
              "è già di Ristorante Il Faro (00130), nel giorno 17/12/2026"}},
        {"two parties of the day itself",
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "152", ""),
          sale("Pesca Adriatica S.n.c.", "00140", "Bar Marino", "152", "")},
         {},
         {},
         {},
         {},
         {},
         {"DDT 152 per Ristorante Il Faro (00130)" + here +
          "è dato anche a Bar Marino (00140), nello stesso giorno"}},
        {"each party under its own numbers of the day, on many rows",
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00040", "57"),
          sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00040", "57")},
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00040", "57")},
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "151", "")},
         {},
         registerLine("CV", 57, "Pesca Adriatica S.n.c.", "20261216") +
             registerLine("FAT", 40, "00130", "20261216"),
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "", "00041")},
         {}},
        {"the same party's numbers of other days: other documents",
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00040", "57"),
          sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00040", "57")},
         {},
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "")},
         {},
         registerLine("CV", 57, "Pesca Adriatica S.n.c.", "20261215"),
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "", "00040")},
         {"conto vendita 57 per Pesca Adriatica S.n.c. (0012)" + here +
              "è già di Pesca Adriatica S.n.c. (0012), stampato il 15/12/2026",
          "DDT 150 per Ristorante Il Faro (00130)" + here +
              "è già di Ristorante Il Faro (00130), nel giorno 14/12/2026",
          "fattura 40 per Ristorante Il Faro (00130)" + here +
              "è già di Ristorante Il Faro (00130), nel giorno 17/12/2026"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(app.file(QStringLiteral("2026"))).removeRecursively();
        QDir().mkpath(app.file(QStringLiteral("2026")));
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        const auto write = [&](const char* name, const QList<QStringList>& rows) {
            if (!rows.isEmpty())
                app.write(QStringLiteral("2026/") + QString::fromLatin1(name), DayFileBytes(rows));
        };
        write("20261214.txt", c.day14);
        write("20261215.txt", c.day15);
        write("20261216.txt", c.localRows);
        if (!c.registerText.isEmpty())
            app.write(QStringLiteral("2026/_Documenti_emessi.txt"), c.registerText);
        Data().DayBookTable = TextTable(DayField::Count, 0);
        for (const QStringList& r : c.openRows)
            Data().DayBookTable.appendRow(r);

        const BroughtInDayCheck check = CheckBroughtInDay(
            onStick(QStringLiteral("20261216.txt"), c.stickRows), local("20261216.txt"));
        EXPECT_TRUE(check.refusal.isEmpty()) << check.refusal.toStdString();
        QStringList expected;
        for (const QString& n : c.named)
            expected << n;
        QStringList got = check.clashes;
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected) << check.clashes.join(" | ").toStdString();
    }
}

// A file that is not a whole day file is refused naming the day and its
// first row that is no day's row, and why; a whole day of any shape the
// program writes is not.
TEST_F(BroughtInDayChecksTest, AFileThatIsNotAWholeDayFileIsRefusedNamingItsFirstBadRow) {
    const auto cutAfter = [](int fields) {
        return DayFileCutAfter(
            {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00040"),
             sale("Pesca Adriatica S.n.c.", "00140", "Bar Marino", "151", "00041")},
            fields);
    };
    const QByteArray random = RandomBytes(700, 12345);
    const auto withField = [](int field, const char* text) {
        QStringList row = sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "");
        row[field - 1] = QString::fromUtf8(text);
        return DayFileBytes({sale("Pesca Adriatica S.n.c.", "00140", "Bar Marino", "", ""), row});
    };
    QStringList creditNote = sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro",
                                  "R.Fat. 00040 - 10/12/2026", "NA007");
    creditNote[DayField::Price - 1] = QStringLiteral("-3,50");
    QStringList unnumbered =
        sale("Pesca Adriatica S.n.c.", "00140", "Bar Marino", "", "012/B", "-");
    unnumbered[DayField::Weight - 1] = QStringLiteral(" 2,5 ");

    struct Case {
        const char* what;
        QByteArray bytes;
        bool refused;
        QString named; // the line naming the first bad row; empty: any row
    };
    const Case cases[] = {
        {"700 random bytes", random, true, QString()},
        {"the second row cut after its 17th field", cutAfter(17), true,
         "riga 2: 17 campi invece di 35"},
        {"the second row cut after its 5th field", cutAfter(5), true,
         "riga 2: 5 campi invece di 35"},
        {"a row with a field too many", cutAfter(35).replace("\r\n0001", "\tx\r\n0001"), true,
         "riga 1: 36 campi invece di 35"},
        {"a NUL byte in a name", withField(DayField::Species, "ORA\x01TA").replace('\x01', '\0'),
         true, QString::fromUtf8("riga 2: un carattere che non è testo (codice 0)")},
        {"a weight written with thousands", withField(DayField::Weight, "1.234,5"), true,
         QString::fromUtf8("riga 2: il campo 7 (peso) non è un numero: \"1.234,5\"")},
        {"a commission that is a word", withField(DayField::Commission, "dieci"), true,
         QString::fromUtf8("riga 2: il campo 15 (commissione) non è un numero: \"dieci\"")},
        {"an invoice number of letters", withField(DayField::InvoiceNumber, "abc"), true,
         QString::fromUtf8("riga 2: il campo 21 (fattura) non è un numero: \"abc\"")},
        {"a row number of letters", withField(DayField::RowNumber, "00a1"), true,
         QString::fromUtf8("riga 2: il campo 1 (numero di riga) non è un numero: \"00a1\"")},
        {"a whole day: blank lines, a credit note's reference, a number's suffix, an account "
         "not numbered",
         DayFileBytes({creditNote}) + "\r\n" + DayFileBytes({unnumbered}), false, QString()},
        {"an empty day", QByteArray(), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = stick.path() + QStringLiteral("/20261216.txt");
        const BroughtInDayCheck check = checkOnStick(c.bytes);
        if (!c.refused) {
            EXPECT_TRUE(check.refusal.isEmpty()) << check.refusal.toStdString();
            continue;
        }
        const QStringList lines = check.refusal.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4) << check.refusal.toStdString();
        EXPECT_EQ(lines[0], QString::fromUtf8("Il giorno 16/12/2026 non è stato copiato: il file"));
        EXPECT_EQ(lines[1], path);
        EXPECT_EQ(lines[2], QString::fromUtf8("non è un file del giorno intero:"));
        if (!c.named.isEmpty()) {
            EXPECT_EQ(lines[3], c.named);
        } else {
            EXPECT_TRUE(lines[3].startsWith(QStringLiteral("riga "))) << lines[3].toStdString();
        }
    }
}

// The day book reads rows of the two earlier layouts (20 and 21 fields) and
// of today's (35), the fields they lack empty: a file whose rows are all of
// one of them is a whole day, also with an empty field after each row's
// last (a line ended by a TAB; past today's layout, any number of them).
// Any other length, alone or among whole rows, and a row of one layout
// among rows of a longer one, is a row cut short or of no day file:
// refused, naming it. Never a row one field short of its layout.
TEST_F(BroughtInDayChecksTest, EveryRowOfOneLayoutIsAWholeDayAndNoOtherLengthIs) {
    // Today's row with every field filled, so that a cut anywhere leaves
    // something behind it.
    QStringList full =
        sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00040");
    for (int f = 22; f <= DayField::Count; ++f)
        if (full[f - 1].isEmpty()) full[f - 1] = QStringLiteral("v") + QString::number(f);
    QStringList fullToo = full;
    fullToo[DayField::CustomerName - 1] = QStringLiteral("Bar Marino");
    fullToo[DayField::CustomerCode - 1] = QStringLiteral("00140");
    fullToo[DayField::TransportDocNumber - 1] = QStringLiteral("151");
    // A row of `n` fields: today's cut there, or longer with `past` in the
    // fields after the 35th.
    const auto ofLength = [](const QStringList& row, int n, const char* past = "x") {
        QStringList r = row.mid(0, n);
        while (r.size() < n)
            r << QString::fromUtf8(past);
        return r;
    };
    // The same row with its fields after the first `kept` empty, `n` in all.
    const auto emptyAfter = [](const QStringList& row, int kept, int n) {
        QStringList r = row.mid(0, kept);
        while (r.size() < n)
            r << QString();
        return r;
    };
    struct Case {
        QString what;
        QByteArray bytes;
        QString named; // the line naming the first bad row; empty: a whole day
    };
    std::vector<Case> cases;
    const auto refused = [](int row, int n, int layout) {
        return QStringLiteral("riga %1: %2 campi invece di %3").arg(row).arg(n).arg(layout);
    };
    for (const int n : {5, 17, 19, 20, 21, 22, 34, 35, 36}) {
        const bool layout = n == 20 || n == 21 || n == 35;
        // Every row of the file that long.
        cases.push_back({QStringLiteral("every row of %1 fields").arg(n),
                         DayFileBytes({ofLength(full, n), ofLength(fullToo, n)}),
                         layout ? QString() : refused(1, n, 35)});
        // One row that long between whole rows of the layout nearest it.
        const int near = n <= 20 ? 20 : n <= 27 ? 21 : 35;
        const int nearest = n < 19 ? 35 : near;
        cases.push_back(
            {QStringLiteral("a row of %1 fields among rows of %2").arg(n).arg(nearest),
             DayFileBytes({ofLength(full, nearest), ofLength(fullToo, n), ofLength(full, nearest)}),
             n == nearest ? QString() : refused(2, n, nearest)});
    }
    // Empty fields after the last: one past an earlier layout, any past
    // today's; more past an earlier one is today's row cut short.
    cases.push_back({QStringLiteral("rows of 21 fields ended by a TAB"),
                     DayFileBytes({ofLength(full, 21) << QString(), ofLength(fullToo, 21)}),
                     QString()});
    cases.push_back(
        {QStringLiteral("rows of 20 fields ended by a TAB"),
         DayFileBytes({ofLength(full, 20) << QString(), ofLength(fullToo, 20) << QString()}),
         QString()});
    cases.push_back({QStringLiteral("rows of 35 fields with an empty 36th"),
                     DayFileBytes({ofLength(full, 36, ""), ofLength(fullToo, 36, "")}), QString()});
    cases.push_back({QStringLiteral("rows of 35 fields with two blank fields after"),
                     DayFileBytes({ofLength(full, 37, " "), ofLength(fullToo, 35)}), QString()});
    cases.push_back({QStringLiteral("34 fields, every one past the 21st empty"),
                     DayFileBytes({emptyAfter(full, 21, 34)}), refused(1, 34, 35)});
    cases.push_back({QStringLiteral("23 fields, the 22nd and 23rd empty"),
                     DayFileBytes({emptyAfter(full, 21, 23)}), refused(1, 23, 35)});
    // Rows of two layouts: the shorter are cut short.
    cases.push_back({QStringLiteral("a row of 20 fields among rows of 21"),
                     DayFileBytes({ofLength(full, 21), ofLength(fullToo, 20)}),
                     refused(2, 20, 21)});
    cases.push_back({QStringLiteral("a row of 21 fields before rows of 35"),
                     DayFileBytes({ofLength(full, 21), ofLength(fullToo, 35)}),
                     refused(1, 21, 35)});
    // The older layouts' fields are checked as today's.
    QStringList oldWeight = ofLength(full, 21);
    oldWeight[DayField::Weight - 1] = QStringLiteral("due");
    cases.push_back({QStringLiteral("a row of 21 fields whose weight is a word"),
                     DayFileBytes({ofLength(fullToo, 21), oldWeight}),
                     QString::fromUtf8("riga 2: il campo 7 (peso) non è un numero: \"due\"")});
    QStringList oldTransport = ofLength(full, 20);
    oldTransport[DayField::TransportDocNumber - 1] = QStringLiteral("DDT?");
    cases.push_back({QStringLiteral("a row of 20 fields whose transport document is no number"),
                     DayFileBytes({oldTransport}),
                     QString::fromUtf8("riga 1: il campo 20 (DDT) non è un numero: \"DDT?\"")});
    cases.push_back({QStringLiteral("a control byte in a row of 20 fields"),
                     DayFileBytes({ofLength(full, 20)}).replace("ORATA", "ORA\x1bTA"),
                     QString::fromUtf8("riga 1: un carattere che non è testo (codice 27)")});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        const BroughtInDayCheck check = checkOnStick(c.bytes);
        if (c.named.isEmpty()) {
            EXPECT_TRUE(check.refusal.isEmpty()) << check.refusal.toStdString();
            EXPECT_EQ(check.bytes, c.bytes);
            continue;
        }
        const QStringList lines = check.refusal.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4) << check.refusal.toStdString();
        EXPECT_EQ(lines[2], QString::fromUtf8("non è un file del giorno intero:"));
        EXPECT_EQ(lines[3], c.named);
    }
}

// A day holds as many rows as a table of the program: 32,767 are a whole
// day, one more is refused naming it, a blank line counting as a row as the
// day book reads it.
TEST_F(BroughtInDayChecksTest, ADayOfMoreRowsThanADayHoldsIsRefused) {
    const QByteArray line =
        DayFileBytes({sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "", "")});
    struct Case {
        const char* what;
        QByteArray bytes;
        bool refused;
    };
    const Case cases[] = {
        {"32,767 rows", line.repeated(32767), false},
        {"32,768 rows", line.repeated(32768), true},
        {"32,767 rows and a blank line after them", line.repeated(32767) + "\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BroughtInDayCheck check = checkOnStick(c.bytes);
        if (!c.refused) {
            EXPECT_TRUE(check.refusal.isEmpty()) << check.refusal.toStdString();
            continue;
        }
        EXPECT_EQ(check.refusal.split(QStringLiteral("\r\n")).value(3),
                  QStringLiteral("riga 32768: un giorno tiene al massimo 32767 righe, "
                                 "il file ne ha 32768"));
    }
}

// The registries are not loaded on the start form, where days are brought
// in: the clash lines still name suppliers with their code and customers
// with their name, as the files of the registries give them.
TEST_F(BroughtInDayChecksTest, ClashLinesNameBothPartiesByNameAndCodeBeforeAnyDayIsOpened) {
    const QString suppliersBefore = Paths().SuppliersFilePath;
    const QString customersBefore = Paths().CustomersFilePath;
    Paths().SuppliersFilePath = app.file(QStringLiteral("_2020_Fornitori.txt"));
    Paths().CustomersFilePath = app.file(QStringLiteral("_2020_Client32.txt"));
    app.write(QStringLiteral("_2020_Fornitori.txt"),
              "0012\tPesca Adriatica S.n.c.\t\tVia del Porto 1\t60100 Ancona\t01234567890\t8\r\n"
              "0031\tCooperativa Pescatori Orvanta\t\tMolo 2\t60100 Ancona\t09876543210\t8\r\n");
    app.write(QStringLiteral("_2020_Client32.txt"),
              "00130\tRistorante Il Faro\t-\tVia Mare 3\t60100 Ancona\t11111111111\t-\t-\r\n"
              "00140\tBar Marino\t-\tVia Lido 4\t60100 Ancona\t22222222222\t-\t-\r\n");
    Data().Suppliers = TextTable();
    Data().Customers = TextTable();
    // Another day's rows name the other customer by code alone.
    QStringList byCode = sale("Pesca Adriatica S.n.c.", "00130", "", "150", "");
    byCode[DayField::CustomerName - 1].clear();
    app.write(QStringLiteral("2026/20261214.txt"),
              DayFileBytes({byCode, sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro",
                                         "", "", "80")}));
    const BroughtInDayCheck check = CheckBroughtInDay(
        onStick(QStringLiteral("20261216.txt"),
                {sale("Cooperativa Pescatori Orvanta", "00140", "Bar Marino", "150", "", "80")}),
        local("20261216.txt"));
    Paths().SuppliersFilePath = suppliersBefore;
    Paths().CustomersFilePath = customersBefore;
    QStringList got = check.clashes;
    got.sort();
    const QString here = QString::fromUtf8(", nel giorno 16/12/2026 della chiavetta: ");
    EXPECT_EQ(got, (QStringList{"DDT 150 per Bar Marino (00140)" + here +
                                    "è già di Ristorante Il Faro (00130), nel giorno 14/12/2026",
                                "conto vendita 80 per Cooperativa Pescatori Orvanta (0031)" + here +
                                    "è già di Pesca Adriatica S.n.c. (0012), nel giorno "
                                    "14/12/2026"}))
        << check.clashes.join(" | ").toStdString();
}

} // namespace
