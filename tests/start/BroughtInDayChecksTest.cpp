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
        {"each party under its own numbers everywhere",
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00040", "57")},
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "00040", "57")},
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "150", "")},
         {},
         registerLine("CV", 57, "Pesca Adriatica S.n.c.", "20261216") +
             registerLine("FAT", 40, "00130", "20261216"),
         {sale("Pesca Adriatica S.n.c.", "00130", "Ristorante Il Faro", "", "00040")},
         {}},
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

} // namespace
