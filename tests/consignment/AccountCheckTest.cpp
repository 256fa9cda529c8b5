// The check of the consignment accounts: which summary files a month or the
// year takes, the list lines and their cuts, the totals (damaged amounts
// and amounts that are not plain decimals of the line's width left out and
// named), the merge per supplier, the window's load, refusals
// and sorts, and the printed list with its page break.

#include "TestSupport.h"

#include "consignment/AccountCheck.h"
#include "consignment/AccountSummaryFile.h"
#include "consignment/ControlloCV.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QByteArray summary(const QString& supplier, const QString& gross, const QString& commission) {
    // The files hold more lines than the check reads.
    return Cp1252(supplier + "\r\n" + gross + "\r\n" + commission + "\r\n12/12/2026\r\n");
}

class AccountCheckTest : public ::testing::Test {
protected:
    TempAppFolder app;
    QString folder() const { return app.file(QStringLiteral("2026/CV_NO")); }

    void SetUp() override {
        Vals().Today = QDate(2026, 12, 13);
        app.write("2026/CV_NO/12100012.txt", summary("Rossi Pesca", "100,50", "8,04"));
        app.write("2026/CV_NO/12110013.txt", summary("ROSSI PESCA", "200,50", "16,04"));
        app.write("2026/CV_NO/12110014.txt", summary("Bianchi Mare", "50", "4"));
        app.write("2026/CV_NO/11300009.txt", summary("Bianchi Mare", "10,25", "0,82"));
        app.write("2026/CV_NO/121210000.txt", summary("Verdi", "1", "0,1"));
        app.write("2026/CV_NO/note.dat", "not a summary");
    }
};

TEST_F(AccountCheckTest, FilesOfAMonthAndOfTheYear) {
    EXPECT_EQ(ListCheckFiles(folder(), 12),
              (QStringList{"12100012.txt", "12110013.txt", "12110014.txt", "121210000.txt"}));
    EXPECT_EQ(ListCheckFiles(folder(), 11), QStringList{"11300009.txt"});
    EXPECT_TRUE(ListCheckFiles(folder(), 1).isEmpty());
    EXPECT_EQ(ListCheckFiles(folder(), kWholeYearItem).size(), 5);
    EXPECT_TRUE(ListCheckFiles(app.file("1999/CV_NO"), kWholeYearItem).isEmpty());
    EXPECT_TRUE(ListCheckFiles(folder(), 0).isEmpty());
    EXPECT_TRUE(ListCheckFiles(folder(), 14).isEmpty());
    EXPECT_EQ(AccountNumberOfSummaryName("12100012.txt"), "0012");
    EXPECT_EQ(AccountNumberOfSummaryName("121210000.txt"), "10000");
}

TEST_F(AccountCheckTest, YearsThatBuildAPath) {
    for (const char* ok : {"2026", "1999"})
        EXPECT_TRUE(IsCheckYear(ok)) << ok;
    for (const char* bad : {"", "20x6", "202", "20261", "../..", " 2026"})
        EXPECT_FALSE(IsCheckYear(bad)) << bad;
}

TEST_F(AccountCheckTest, LinesCutTheSupplierAndNeverAnAmount) {
    TextTable t(SummaryField::Count, 2);
    t(SummaryField::Number, 1) = "0012";
    t(SummaryField::Supplier, 1) = "Rossi";
    t(SummaryField::Gross, 1) = "100,50";
    t(SummaryField::Commission, 1) = "8,04";
    t(SummaryField::Number, 2) = "0013";
    t(SummaryField::Supplier, 2) = QString(45, 'S') + "END";
    t(SummaryField::Gross, 2) = "123456789012,34";
    t(SummaryField::Commission, 2) = "1234567,89";
    EXPECT_EQ(FormatCheckLine(t, 1, true),
              "0012 | Rossi" + QString(35, ' ') + " |     100,50 |     8,04");
    EXPECT_EQ(FormatCheckLine(t, 1, true).size(), 71);
    EXPECT_EQ(FormatCheckLine(t, 1, false).left(7), "     | ");
    // Wider amounts widen the line: cut, they would read as other numbers.
    EXPECT_EQ(FormatCheckLine(t, 2, true),
              "0013 | " + QString(40, 'S') + " | 123456789012,34 | 1234567,89");
}

// Every file the totals cannot use is named with its reason and left out of
// them, whatever is wrong with it; it keeps its row with what could be read.
TEST_F(AccountCheckTest, TotalsLeaveOutEveryUnusableFileAndNameIt) {
    struct Bad {
        const char* name;
        QByteArray bytes;
        QString reason;
    };
    const QList<Bad> bad = {
        {"12120015.txt", summary("Guasto", "1O0,00", "3"),
         "importo non numerico alla riga 2: 1O0,00"},
        {"12120016.txt", "Corto\r\n", "incompleto (1 di 3 righe)"},
        {"12120017.txt", "Due righe\r\n400,00\r\n", "incompleto (2 di 3 righe)"},
        {"12120018.txt", "", "file vuoto"},
        {"12120019.txt", "\r\n  \r\n\r\n\r\n", "solo righe vuote"},
        {"12120020.txt", summary("Senza lordo", " ", "3"), "riga 2 vuota"},
        {"12120021.txt", summary("Senza provvigione", "400,00", ""), "riga 3 vuota"},
        {"12120022.txt", summary("Illeggibile", "400,00", "32"),
         "non si può leggere (errore di lettura del disco)"},
        {"12120099.txt", QByteArray(), "non si può leggere (file non trovato)"},
    };
    QStringList paths = {folder() + "/12100012.txt", folder() + "/12110014.txt"};
    QList<UnusableSummary> expected;
    for (const Bad& b : bad) {
        if (QString(b.name) != "12120099.txt") app.write(QString("2026/CV_NO/") + b.name, b.bytes);
        paths << folder() + "/" + b.name;
        expected.append({folder() + "/" + b.name, b.reason});
    }
    plat::ReadFault unreadable("12120022.txt");
    const AccountCheckLoad load = ReadAccountSummaries(paths);
    ASSERT_EQ(load.rows.rowCount(), paths.size());
    EXPECT_DOUBLE_EQ(load.grossTotal, 150.5);
    EXPECT_DOUBLE_EQ(load.commissionTotal, 12.04);
    ASSERT_EQ(load.unusableFiles.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(load.unusableFiles[i].path, expected[i].path);
        EXPECT_EQ(load.unusableFiles[i].reason, expected[i].reason)
            << expected[i].path.toStdString();
    }
    EXPECT_EQ(load.rows(SummaryField::Supplier, 4), "Corto");
    EXPECT_EQ(load.rows(SummaryField::Gross, 4), "");
    // A file left out shows no amount in the list.
    EXPECT_EQ(load.rows(SummaryField::Supplier, 3), "Guasto");
    EXPECT_EQ(load.rows(SummaryField::Commission, 3), "");
    EXPECT_EQ(load.rows(SummaryField::Number, 11), "0099");
    EXPECT_EQ(load.rows(SummaryField::Supplier, 11), "");
    EXPECT_TRUE(UnusableSummariesText(load.unusableFiles)
                    .startsWith("file riassuntivi non utilizzabili, esclusi dai totali:\n"
                                "12120015.txt: importo non numerico alla riga 2: 1O0,00\n"
                                "12120016.txt: incompleto (1 di 3 righe)\n"));
    EXPECT_TRUE(UnusableSummariesText({}).isEmpty());
}

// Only plain decimal numbers of the line's width are amounts: exponents,
// thousands separators and amounts of more than 17 characters leave the
// file out of the totals, named, and the totals stay what the good files add
// up to.
TEST_F(AccountCheckTest, AmountsThatAreNotPlainDecimalsOfTheLinesWidth) {
    const QString twenty = "12345678901234567890";
    const struct {
        QString gross, commission, reason;
    } cases[] = {
        {"1e308", "1", "importo non numerico alla riga 2: 1e308"},
        {"3,5e2", "1", "importo non numerico alla riga 2: 3,5e2"},
        {"100", "1E2", "importo non numerico alla riga 3: 1E2"},
        {"1.234,50", "1", "importo non numerico alla riga 2: 1.234,50"},
        {"1 000", "1", "importo non numerico alla riga 2: 1 000"},
        {"--5", "1", "importo non numerico alla riga 2: --5"},
        {"0x10", "1", "importo non numerico alla riga 2: 0x10"},
        {"inf", "1", "importo non numerico alla riga 2: inf"},
        {twenty, "1", "importo di 20 caratteri alla riga 2 (al massimo 17)"},
        {"100", QString(309, '9'), "importo di 309 caratteri alla riga 3 (al massimo 17)"},
    };
    const QString good = folder() + "/12100012.txt"; // 100,50 and 8,04
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        app.write("2026/CV_NO/12120030.txt", summary("Guasto", c.gross, c.commission));
        const AccountCheckLoad load = ReadAccountSummaries({good, folder() + "/12120030.txt"});
        EXPECT_DOUBLE_EQ(load.grossTotal, 100.5);
        EXPECT_DOUBLE_EQ(load.commissionTotal, 8.04);
        ASSERT_EQ(load.unusableFiles.size(), 1);
        EXPECT_EQ(load.unusableFiles[0].reason, c.reason);
        EXPECT_EQ(FormatCheckTotal(load.grossTotal), "100,50");
    }
    // Plain decimals up to the width are read, with either decimal character.
    const struct {
        QString gross;
        double value;
    } plain[] = {{"1234567890123,45", 1234567890123.45},
                 {" -12,5 ", -12.5},
                 {",50", 0.5},
                 {"7.25", 7.25},
                 {"0", 0}};
    for (const auto& p : plain) {
        app.write("2026/CV_NO/12120031.txt", summary("Buono", p.gross, "1"));
        const AccountCheckLoad load = ReadAccountSummaries({folder() + "/12120031.txt"});
        EXPECT_TRUE(load.unusableFiles.isEmpty()) << p.gross.toStdString();
        EXPECT_DOUBLE_EQ(load.grossTotal, p.value) << p.gross.toStdString();
    }
}

TEST_F(AccountCheckTest, MergePerSupplierIgnoresCaseAndDropsTrailingZeros) {
    const QStringList paths = {folder() + "/12110014.txt", folder() + "/12100012.txt",
                               folder() + "/11300009.txt", folder() + "/12110013.txt"};
    TextTable rows = ReadAccountSummaries(paths).rows;
    ConsolidateBySupplier(rows);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows(SummaryField::Supplier, 1), "Bianchi Mare");
    EXPECT_EQ(rows(SummaryField::Number, 1), "0014"); // first of its run keeps its number
    EXPECT_EQ(rows(SummaryField::Gross, 1), "60,25");
    EXPECT_EQ(rows(SummaryField::Supplier, 2), "Rossi Pesca");
    EXPECT_EQ(rows(SummaryField::Gross, 2), "301");
    EXPECT_EQ(rows(SummaryField::Commission, 2), "24,08");
}

class ControlloCVTest : public AccountCheckTest {
protected:
    ControlloCV* w = nullptr;
    void SetUp() override {
        AccountCheckTest::SetUp();
        w = OpenConsignmentCheck();
    }
    void TearDown() override { UnloadForm<ControlloCV>(); }
    QStringList shown() const {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i)
            out.append(w->List1->item(i)->text());
        return out;
    }
};

TEST_F(ControlloCVTest, LoadsAMonthTotalsAndMerges) {
    EXPECT_EQ(w->Text1->text(), "2026");
    EXPECT_EQ(w->Combo1->count(), 13);
    EXPECT_FALSE(w->Command4->isEnabled());
    w->Combo1->setCurrentIndex(11);
    w->ListAccountSummaries();
    EXPECT_EQ(w->windowTitle(), "trovati 4");
    ASSERT_EQ(shown().size(), 4);
    EXPECT_TRUE(shown()[0].startsWith("0012 | Rossi Pesca"));
    EXPECT_EQ(w->Text2->text(), "352,00");
    EXPECT_EQ(w->Text3->text(), "28,18");
    EXPECT_TRUE(w->Command4->isEnabled());
    EXPECT_EQ(Day().DayYear, "2026");

    w->OrdinaFornitore_Click();
    EXPECT_TRUE(shown()[0].contains("Bianchi Mare"));
    w->Command4_Click();
    EXPECT_EQ(shown().size(), 3);
    EXPECT_TRUE(shown()[1].startsWith("     | Rossi Pesca"));
    EXPECT_FALSE(w->Command4->isEnabled());
    EXPECT_EQ(w->Text2->text(), "352,00"); // totals stay those of the load
    w->OrdinaNumero_Click();
    EXPECT_TRUE(shown()[0].startsWith("0012 | Rossi Pesca"));
}

// The window opens on the month of today, not on the first of the list.
TEST_F(ControlloCVTest, OpensOnTheCurrentMonth) {
    const QDate today = Vals().Today;
    for (const auto& [date, month] :
         {std::pair{QDate(2026, 3, 15), "Marzo"}, std::pair{QDate(2026, 12, 31), "Dicembre"},
          std::pair{QDate(2026, 1, 2), "Gennaio"}}) {
        SCOPED_TRACE(month);
        UnloadForm<ControlloCV>();
        Vals().Today = date;
        w = OpenConsignmentCheck();
        EXPECT_EQ(w->Combo1->currentText(), QString::fromLatin1(month));
    }
    Vals().Today = today;
}

TEST_F(ControlloCVTest, TheLoadNamesTheFilesItLeftOutOfTheTotals) {
    app.write("2026/CV_NO/12120015.txt", "Corto\r\n");
    app.write("2026/CV_NO/12120016.txt", "");
    w->Combo1->setCurrentIndex(11);
    plat::DialogScript::answer(plat::vbOK);
    w->ListAccountSummaries();
    EXPECT_EQ(shown().size(), 6);
    EXPECT_EQ(w->Text2->text(), "352,00");
    EXPECT_EQ(plat::DialogScript::messages(),
              QStringList{"file riassuntivi non utilizzabili, esclusi dai totali:\n"
                          "12120015.txt: incompleto (1 di 3 righe)\n"
                          "12120016.txt: file vuoto"});
}

// The register of issued documents knows every account printed: one whose
// summary is missing (a print cut short, a file removed) is named by the
// load of its month and of the year, found or not, instead of the totals
// leaving it out without a word. A summary in "CV_SI", or under another
// date, counts as the account's; other kinds and damaged lines are passed
// over, and a month without such an account says nothing.
TEST_F(ControlloCVTest, TheLoadNamesEveryRegisteredAccountWithoutASummary) {
    const QString fp = QString(40, QLatin1Char('a'));
    const auto entry = [&](const char* code, int number, const char* party, const char* day) {
        return QStringLiteral("%1\t%2\t%3\t%4\t%5")
            .arg(QLatin1String(code))
            .arg(number)
            .arg(QLatin1String(party), fp, QLatin1String(day));
    };
    ASSERT_TRUE(plat::WriteLines(
        app.file("2026/_Documenti_emessi.txt"),
        {entry("CV", 12, "Rossi Pesca", "20261210"), entry("CV", 15, "Marea", "20261212"),
         entry("CV", 16, "Cooperativa", "20261211"), entry("CV", 17, "Fratelli", "20261211"),
         entry("CV", 8, "Mare Blu", "20260305"), entry("DDT", 18, "Rossi Pesca", "20261212"),
         "CV\t19\tdanneggiata", entry("CV", 9, "Bianchi Mare", "20261201")}));
    app.write("2026/CV_SI/12110016.txt", summary("Cooperativa", "5", "1"));
    const struct {
        int month; // the list's item: 1 to 12, 13 the whole year
        const char* named;
    } cases[] = {
        {12, "n. 15 (Marea), n. 17 (Fratelli)"},
        {13, "n. 8 (Mare Blu), n. 15 (Marea), n. 17 (Fratelli)"},
        {3, "n. 8 (Mare Blu)"},
        {11, nullptr},
        {1, nullptr}, // nothing found and nothing missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        plat::DialogScript::clear();
        if (c.named) plat::DialogScript::answer(plat::vbOK);
        w->Combo1->setCurrentIndex(c.month - 1);
        w->ListAccountSummaries();
        const QStringList said = plat::DialogScript::messages();
        if (!c.named) {
            EXPECT_TRUE(said.isEmpty()) << said.join("|").toStdString();
            continue;
        }
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith("Conti vendita del 2026 registrati come stampati ma senza "
                                       "file riassuntivo:\r\n" +
                                       QString::fromLatin1(c.named) + "\r\n"))
            << said[0].toStdString();
    }
}

// An account with two summaries (a reprint under another date cut short
// before it removed the earlier one) is counted twice: the load and the
// start name it with its files.
TEST_F(ControlloCVTest, AnAccountWithTwoSummariesIsNamedByTheLoadAndTheStart) {
    app.write("2026/CV_NO/12130012.txt", summary("Rossi Pesca", "100,50", "8,04"));
    const QString named = "n. 12 (12100012.txt, 12130012.txt)";
    plat::DialogScript::answer(plat::vbOK);
    w->Combo1->setCurrentIndex(12); // the whole year
    w->ListAccountSummaries();
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_EQ(plat::DialogScript::messages()[0],
              "Conti vendita del 2026 con più di un file riassuntivo:\r\n" + named +
                  "\r\nIl Controllo CV li conta più di una volta: ristampare questi conti "
                  "vendita per togliere i file superati.");
    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbOK);
    TellAccountsWithoutSummary();
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages()[0].contains(named));
    QFile::remove(app.file("2026/CV_NO/12130012.txt"));
    plat::DialogScript::clear();
    TellAccountsWithoutSummary();
    EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
}

TEST_F(ControlloCVTest, NothingFoundAndRefusedYears) {
    w->Combo1->setCurrentIndex(0);
    w->ListAccountSummaries();
    EXPECT_EQ(w->windowTitle(), "trovati 0");
    EXPECT_EQ(shown(), QStringList{"trovato niente"});

    // A future year goes back to this year without a word.
    w->Text1->setText("2031");
    w->ListAccountSummaries();
    EXPECT_EQ(w->Text1->text(), "2026");
    EXPECT_TRUE(shown().isEmpty());

    // A year that is not four digits builds no path and says so.
    for (const char* bad : {"", "../2026", "20x6"}) {
        w->Text1->setText(bad);
        plat::DialogScript::answer(plat::vbOK);
        w->ListAccountSummaries();
        EXPECT_EQ(w->Text1->text(), "2026") << bad;
        ASSERT_FALSE(plat::DialogScript::messages().isEmpty());
        EXPECT_TRUE(plat::DialogScript::messages().last().startsWith("anno non valido")) << bad;
    }
    EXPECT_EQ(Day().DayYear, "2026"); // kept from the one valid load
}

TEST_F(ControlloCVTest, PrintedListBreaksAfterFiftyLines) {
    for (int i = 1; i <= 50; ++i)
        app.write(QString("2026/CV_NO/0101%1.txt").arg(i, 4, 10, QChar('0')),
                  summary(QString("Fornitore %1").arg(i), "10", "1"));
    auto& rec = plat::UseRecordingPrinter();
    w->Combo1->setCurrentIndex(0);
    w->ListAccountSummaries();
    ASSERT_EQ(w->List1->count(), 50);
    w->Command5_Click();
    ASSERT_EQ(rec.documents().size(), 1);
    EXPECT_EQ(rec.lastDocument().name, QStringLiteral("ControlloCV_2026_Gennaio"));
    const QStringList texts = rec.texts();
    EXPECT_TRUE(texts.contains("   13/12/2026Gennaio / 2026"));
    EXPECT_TRUE(texts.contains("        |    Fornitore" + QString(28, ' ') +
                               " |    Importo | Provvigione"));
    const plat::DrawnItem* last =
        rec.findText("   0050 | Fornitore 50" + QString(28, ' ') + " |         10 |        1");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->page, 1);
    const plat::DrawnItem* total = rec.findText("   Totale conti vendita 500,00");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->page, 2);
    ASSERT_NE(rec.findText("   Totale provvigioni   50,00"), nullptr);
    EXPECT_EQ(rec.findText("-")->page, 2);
}

} // namespace
