// The manual consignment window end to end, offscreen, with scripted boxes:
// the list as it opens, printing one or all accounts, the preview and its
// summary file, the refusals (unknown supplier, VAT rate of no class,
// summary not written), the keys, the closing and the editor's entry.

#include "ConsignmentTestSupport.h"

#include "consignment/Zgemmit.h"
#include "core/LastNumbers.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using plat::DialogScript;

QStringList ManualSale(const QString& number, const QString& supplier, const QString& species,
                       const QString& weight, const QString& price,
                       const QString& vat = QStringLiteral("10"),
                       const QString& commission = QStringLiteral("10"),
                       const QString& expenses = QStringLiteral("5")) {
    QStringList r = SaleRow(supplier, species, weight, price, vat);
    r[DayField::AccountNumber - 1] = number;
    r[DayField::AccountDate - 1] = QStringLiteral("14/03/2024");
    r[DayField::AccountTransportRef - 1] = QStringLiteral("DDT ") + number;
    r[DayField::AdvanceExpenses - 1] = expenses;
    r[DayField::Commission - 1] = commission;
    return r;
}

class ZgemmitTest : public ConsignmentDayTest {
protected:
    plat::RecordingPrinterDevice* rec = nullptr;

    void SetUp() override {
        ConsignmentDayTest::SetUp();
        rec = RecordingA4Printer();
        plat::WriteLines(Paths().SettingsFilePath, {QStringLiteral("[VELMO]")});
        Settings().ConsignmentPrintLayout = 0;
        // The numbers typed in these days are above the last one issued.
        Numbers().LastConsignmentNumber = 0;
        ASSERT_TRUE(SaveLastNumbers());
    }
    void TearDown() override {
        if (FormLoaded<Zgemmit>()) UnloadForm<Zgemmit>();
    }

    Zgemmit& open() {
        Zgemmit& w = TheForm<Zgemmit>();
        w.Form_Load();
        return w;
    }

    QStringList summary(const QString& name) const {
        QStringList lines;
        if (!plat::ReadLines(app.file(cvNo(name)), &lines)) return {QStringLiteral("(missing)")};
        return lines;
    }

    // The worked example of one account (7) and a second one (9) of another supplier.
    void example() {
        loadDay({ManualSale("9", "Ittica Bianchi", "Spigola", "2", "10", "22", "8", "0"),
                 ManualSale("7", "Pescheria Rossi", "Orata", "10", "5", "10"),
                 ManualSale("7", "Pescheria Rossi", "Rombo", "4", "10", "22"),
                 ManualSale("7", "Pescheria Rossi", "Sogliola", "2", "3", "4")});
    }
};

TEST_F(ZgemmitTest, OpensWithTheAccountsAndPrintsTheSelectedOne) {
    example();
    Zgemmit& w = open();
    EXPECT_EQ(w.windowTitle(), "Conti Vendita WQZ");
    ASSERT_EQ(w.MList2->count(), 2);
    EXPECT_TRUE(w.MList2->item(0)->text().startsWith("00009|14/03/2024|Ittica Bianchi"));
    EXPECT_EQ(w.ListaTitolo->item(0)->text().left(4), " NCV");
    EXPECT_EQ(w.Label1[5]->text(), "Provvigione %");
    EXPECT_FALSE(w.Check2->isEnabled());
    // The list is in account-number order; the day book keeps its own.
    EXPECT_EQ(Data().DayBookTable(DayField::AccountNumber, 1), "9");
    EXPECT_FALSE(Data().DayBookChanged);

    w.MList2->setCurrentRow(1);
    EXPECT_EQ(w.Text1[0]->text(), "7");
    EXPECT_EQ(w.Text1[2]->text(), "Pescheria Rossi");
    w.previewKeyDown(plat::vbKeyF2, 0);
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    ASSERT_EQ(rec->documents().size(), 1);
    EXPECT_EQ(rec->lastDocument().name, QStringLiteral("ContoManuale_7_Pescheria-Rossi_20240315"));
    // The page in progress was in the title while it printed; the window's
    // own title is back once the print is over.
    EXPECT_EQ(w.windowTitle(), "Conti Vendita WQZ");
    EXPECT_EQ(summary("03140007.txt"), QStringList({"Pescheria Rossi", "90", "9", "36", "7,92",
                                                    "45", "4,5", "99,66", "5", "94,66", "no"}));
}

TEST_F(ZgemmitTest, ChangedCommissionBoxCountsForThisPrintOnly) {
    example();
    Zgemmit& w = open();
    w.MList2->setCurrentRow(1);
    w.Text1[5]->setText("-20");
    w.Command1_Click();
    EXPECT_EQ(summary("03140007.txt").value(2), "18");
    w.MList2->setCurrentRow(0);
    w.MList2->setCurrentRow(1);
    EXPECT_EQ(w.Text1[5]->text(), "10");
}

// This window numbers nothing: a number typed in its NCV box that is not
// the chosen account's is refused by every command, naming both, and
// nothing is printed or shown under the list's number; the box gets the
// account's number back and the expenses typed stay. The same number
// written otherwise ("007" for 7) is no change.
TEST_F(ZgemmitTest, ANumberTypedInTheNcvBoxIsRefusedNotIgnored) {
    const struct {
        const char* typed;
        const char* command; // "F2", "F4+F2" (print all) or "F6" (preview)
        bool refused;
    } cases[] = {
        {"57", "F2", true}, {"57", "F4+F2", true}, {"57", "F6", true},
        {"", "F2", true},   {"007", "F2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.command);
        example();
        Zgemmit& w = open();
        w.MList2->setCurrentRow(1); // Pescheria Rossi, account 7
        w.Text1[0]->setText(c.typed);
        w.Text1[4]->setText("12");
        DialogScript::clear();
        const std::string command = c.command;
        if (command == "F4+F2") {
            w.previewKeyDown(plat::vbKeyF4, 0);
            if (!c.refused) DialogScript::answer(plat::vbOK);
        }
        w.previewKeyDown(command == "F6" ? plat::vbKeyF6 : plat::vbKeyF2, 0);
        EXPECT_EQ(DialogScript::pending(), 0);
        const QStringList refusals = DialogScript::messages().filter("casella NCV");
        if (c.refused) {
            ASSERT_EQ(refusals.size(), 1) << DialogScript::messages().join("|").toStdString();
            EXPECT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(refusals[0].contains(QStringLiteral("\"") + c.typed +
                                             "\" scritto nella casella NCV non è quello del "
                                             "conto vendita di Pescheria Rossi (n. 7)"))
                << refusals[0].toStdString();
            EXPECT_TRUE(refusals[0].contains("Nessun conto vendita è stato stampato."));
            EXPECT_TRUE(rec->documents().isEmpty());
            EXPECT_FALSE(w.ListaPreview->isVisible());
            EXPECT_TRUE(QDir(app.file("2024/CV_NO")).entryList(QDir::Files).isEmpty());
            EXPECT_EQ(w.Text1[0]->text(), "7");
            EXPECT_EQ(w.Text1[4]->text(), "12");
        } else {
            EXPECT_TRUE(refusals.isEmpty());
            EXPECT_EQ(rec->documents().size(), 1);
            EXPECT_TRUE(QFile::exists(app.file(cvNo("03140007.txt"))));
        }
        UnloadForm<Zgemmit>();
        rec->clear();
    }
}

// F6 shows the account as it would be printed and nothing more: no paper,
// no summary, nothing in the register of issued documents, no day file or
// counter written.
TEST_F(ZgemmitTest, PreviewShowsTheAccountAndWritesNothing) {
    example();
    QDir().mkpath(app.file("2024/CV_SI"));
    plat::WriteLines(app.file("2024/CV_SI/03140007.txt"), {"x"});
    Zgemmit& w = open();
    w.show();
    const QString dayName = QDir(app.path()).relativeFilePath(Day().DayFilePath);
    const QByteArray dayFile = app.read(dayName);
    const QByteArray counter = app.read("_2020_ncv.txt");
    w.MList2->setCurrentRow(1);
    w.Text1[5]->setText("12");
    const QString caption = w.windowTitle();
    w.previewKeyDown(plat::vbKeyF6, 0);
    EXPECT_TRUE(w.PreviewMode);
    EXPECT_EQ(w.windowTitle(), "Preview ContoVendita ...");
    EXPECT_TRUE(DialogScript::messages().isEmpty())
        << DialogScript::messages().join("|").toStdString();
    EXPECT_TRUE(rec->documents().isEmpty());
    ASSERT_TRUE(w.ListaPreview->isVisible());
    EXPECT_EQ(w.ListaPreview->item(0)->text(), "Spett.le  Pescheria Rossi");
    EXPECT_EQ(w.ListaPreview->item(w.ListaPreview->count() - 1)->text(), "ESC per tornare....");
    // The commission typed for this print is the one shown.
    EXPECT_EQ(w.ManualAccountTotals.Totals.CommissionPercent, 12);
    EXPECT_TRUE(QDir(app.file("2024/CV_NO")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(app.file("2024/CV_SI/03140007.txt")));
    EXPECT_FALSE(QFile::exists(IssuedDocumentsFilePath()));
    EXPECT_TRUE(IssuedDocumentsOfDay(Day().DayKey).isEmpty());
    EXPECT_EQ(app.read(dayName), dayFile);
    EXPECT_EQ(app.read("_2020_ncv.txt"), counter);
    w.previewKeyDown(plat::vbKeyEscape, 0);
    EXPECT_FALSE(w.ListaPreview->isVisible());
    EXPECT_TRUE(w.isVisible()); // the first Esc only hides the preview
    // and gives the window back its caption and options.
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_TRUE(w.Check2->isVisible());
}

// A print with a preview shown, of every account ("Stampa Tutti i CV") or
// of the one chosen: Cancel at its question leaves the preview, its caption
// and the window's options as they were; OK takes it away and prints, the
// window's own caption back.
// The window destroyed while its preview shows: the preview, hidden as the
// window goes, tells a window whose own members are already gone nothing.
TEST_F(ZgemmitTest, DestroyedWithThePreviewShownItReadsNothingOfItself) {
    example();
    Zgemmit& w = open();
    w.show();
    w.MList2->setCurrentRow(1);
    w.previewKeyDown(plat::vbKeyF6, 0);
    ASSERT_TRUE(w.ListaPreview->isVisible());
    const QStringList titles = TitlesWhileDestroyed(w, [] { UnloadForm<Zgemmit>(); });
    EXPECT_FALSE(FormLoaded<Zgemmit>());
    EXPECT_TRUE(titles.isEmpty()) << titles.join('|').toStdString();
}

TEST_F(ZgemmitTest, PrintingTakesThePreviewAwayOnlyOnOk) {
    struct Case {
        const char* name;
        bool everyAccount;
        int lastNumber;       // the stored last account number
        const char* question; // a part of the question cancelled
        int printed;
    };
    const Case cases[] = {
        // Account 7 at or below the last number: the print asks.
        {"the chosen account", false, 7, "non supera", 1},
        {"every account", true, 0, "OK per stampare tutti", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec->clear();
        example();
        Numbers().LastConsignmentNumber = c.lastNumber;
        ASSERT_TRUE(SaveLastNumbers());
        Zgemmit& w = open();
        w.show();
        const QString ownCaption = w.windowTitle();
        w.MList2->setCurrentRow(1);
        w.previewKeyDown(plat::vbKeyF6, 0);
        ASSERT_TRUE(w.ListaPreview->isVisible());
        const QString caption = w.windowTitle();
        ASSERT_NE(caption, ownCaption);
        w.Check1->setChecked(c.everyAccount);
        DialogScript::clear();
        DialogScript::answer(plat::vbCancel);
        w.Command1_Click();
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains(c.question))
            << DialogScript::messages()[0].toStdString();
        EXPECT_TRUE(w.ListaPreview->isVisible());
        EXPECT_TRUE(w.PreviewMode);
        EXPECT_EQ(w.windowTitle(), caption);
        EXPECT_FALSE(w.Check2->isVisible());
        EXPECT_TRUE(rec->documents().isEmpty());
        DialogScript::answer(plat::vbOK);
        w.Command1_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_FALSE(w.ListaPreview->isVisible());
        EXPECT_FALSE(w.PreviewMode);
        EXPECT_EQ(w.windowTitle(), ownCaption);
        EXPECT_TRUE(w.Check2->isVisible());
        EXPECT_EQ(rec->documents().size(), c.printed);
        UnloadForm<Zgemmit>();
    }
}

TEST_F(ZgemmitTest, AccountsThatCannotBePrintedRightAreRefused) {
    struct Case {
        const char* name;
        QList<QStringList> rows;
        const char* message; // a part of the one message shown
    };
    const QList<Case> cases = {
        {"supplier not in the registry",
         {ManualSale("3", "Pesca Ignota", "Orata", "1", "10")},
         "Pesca Ignota"},
        {"a VAT rate of no class",
         {ManualSale("3", "Pescheria Rossi", "Orata", "1", "10", "5")},
         "aliquota IVA"},
        {"a commission that is not a number",
         {ManualSale("3", "Pescheria Rossi", "Orata", "1", "10", "10", "dieci")},
         "devono essere numeri"},
        // An account never mixes suppliers, nor goes out without a number.
        {"one number in the rows of two suppliers",
         {ManualSale("3", "Pescheria Rossi", "Orata", "1", "10"),
          ManualSale("3", "Ittica Bianchi", "Acciuga", "7", "3")},
         "è dato a più fornitori"},
        {"rows not numbered",
         {ManualSale("9999", "Pescheria Rossi", "Orata", "1", "10"),
          ManualSale("9999", "Ittica Bianchi", "Acciuga", "7", "3")},
         "non ha un numero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The addressee buffers other windows read are not the account's.
        Current().AddresseeName1 = "Ittica Bianchi";
        rec->clear();
        DialogScript::clear();
        loadDay(c.rows);
        Zgemmit& w = open();
        DialogScript::answer(plat::vbOK);
        w.Command1_Click();
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains(c.message))
            << DialogScript::messages()[0].toStdString();
        EXPECT_TRUE(rec->documents().isEmpty());
        EXPECT_FALSE(QFile::exists(app.file(cvNo("03140003.txt"))));
        EXPECT_EQ(Current().AddresseeName1, QStringLiteral("Ittica Bianchi"));
        UnloadForm<Zgemmit>();
    }
}

// A manual account that did not reach paper is not summarised; the message
// names the account, the printer and the reason.
TEST_F(ZgemmitTest, AFailedPrintWritesNoSummary) {
    example();
    Zgemmit& w = open();
    w.MList2->setCurrentRow(1);
    rec->setRefuseDocuments(true);
    DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const QString m = DialogScript::messages()[0];
    EXPECT_TRUE(m.startsWith("Il conto vendita n. 7 di Pescheria Rossi non è stato stampato sulla "
                             "stampante \"Prova\""))
        << m.toStdString();
    EXPECT_TRUE(m.contains("la stampante ha rifiutato il documento")) << m.toStdString();
    EXPECT_EQ(summary("03140007.txt"), QStringList{"(missing)"});
}

TEST_F(ZgemmitTest, AFailedSummaryWriteIsReported) {
    example();
    QDir(app.file("2024/CV_NO")).removeRecursively();
    Zgemmit& w = open();
    DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(
        DialogScript::messages()[0].contains("Errore durante il salvataggio del file riassuntivo"));
}

TEST_F(ZgemmitTest, PrintAllSkipsAccountsWithoutCommission) {
    loadDay({ManualSale("1", "Pescheria Rossi", "Orata", "1", "10"),
             ManualSale("2", "Ittica Bianchi", "Orata", "1", "10", "10", "0"),
             ManualSale("3", "Ittica Bianchi", "Rombo", "1", "10", "10", "7")});
    Zgemmit& w = open();
    w.previewKeyDown(plat::vbKeyF4, 0);
    ASSERT_TRUE(w.Check1->isChecked());
    DialogScript::answer(plat::vbCancel);
    w.previewKeyDown(plat::vbKeyF2, 0);
    EXPECT_TRUE(rec->documents().isEmpty());
    DialogScript::answer(plat::vbOK);
    w.previewKeyDown(plat::vbKeyF2, 0);
    EXPECT_EQ(DialogScript::messages().last().toStdString(),
              ("OK per stampare tutti i Conti Vendita" + Vals().NewLine +
               "(salta quelli con provvigione=0)" + Vals().NewLine +
               "Conti vendita del 15/03/2024: n. 3 Ittica Bianchi, n. 2 Ittica Bianchi, n. 1 "
               "Pescheria Rossi")
                  .toStdString());
    EXPECT_EQ(rec->documents().size(), 2);
    EXPECT_TRUE(QFile::exists(app.file(cvNo("03140001.txt"))));
    EXPECT_FALSE(QFile::exists(app.file(cvNo("03140002.txt"))));
    EXPECT_TRUE(QFile::exists(app.file(cvNo("03140003.txt"))));
}

TEST_F(ZgemmitTest, KeysAndClosing) {
    example();
    Zgemmit& w = open();
    w.show();
    EXPECT_EQ(w.MList2->currentRow(), 0);
    w.previewKeyDown(plat::vbKeyF8, 0);
    EXPECT_EQ(w.MList2->currentRow(), 1);
    w.previewKeyDown(plat::vbKeyF9, 0);
    EXPECT_EQ(w.MList2->currentRow(), 0);
    w.Text1_DblClick(2);
    EXPECT_EQ(w.Text1[2]->text(), Day().DayDateText);
    w.previewKeyDown(plat::vbKeyF4, 0);
    w.previewKeyDown(plat::vbKeyEscape, 0);
    EXPECT_FALSE(w.isVisible());
    auto key = [](const char* k) {
        return plat::GetPrivateProfileString("VELMO", k, "?", 128, Paths().SettingsFilePath);
    };
    EXPECT_EQ(key("FlagC1"), "-1");
    EXPECT_EQ(key("FlagC2"), "0");
    // Back in row order, renumbered.
    const TextTable& book = Data().DayBookTable;
    EXPECT_EQ(book(DayField::AccountNumber, 1), "9");
    for (int r = 1; r <= book.rowCount(); ++r)
        EXPECT_EQ(book(DayField::RowNumber, r), plat::Format(qint64(r), "0000"));
    UnloadForm<Zgemmit>();
    EXPECT_TRUE(open().Check1->isChecked());
}

TEST_F(ZgemmitTest, TheOpenerOpensTheWindowModally) {
    example();
    QString opened;
    DialogScript::modal([&](QWidget* window) {
        opened = window->objectName();
        window->close();
    });
    ShowManualAccounts();
    EXPECT_EQ(opened, "Zgemmit");
    EXPECT_FALSE(FormLoaded<Zgemmit>());
}

// The manual accounts' list marks an account whose number another supplier
// carries in the year (another day of the folder, the register), naming him
// and the day in the line's tooltip; the other lines stay as they were.
TEST_F(ZgemmitTest, AnAccountNumberAnotherSupplierCarriesIsMarkedOnItsLine) {
    struct Case {
        const char* what;
        QByteArray otherDay;     // 2024/20240313.txt
        QByteArray registerText; // 2024/_Documenti_emessi.txt
        const char* tip;         // of account 7's line; "": none
    };
    const auto dayOf = [](const char* supplier) {
        return DayBookLine(ManualSale("7", supplier, "Orata", "1", "5", "10")).toLatin1() + "\r\n";
    };
    const Case cases[] = {
        {"another day gives 7 to Ittica Bianchi",
         dayOf("Ittica Bianchi"),
         {},
         "conto vendita 7 per Pescheria Rossi (0001): è già di Ittica Bianchi (0002), nel giorno "
         "13/03/2024"},
        {"7 printed for OMEGA",
         {},
         "CV\t7\tOMEGA\t" + QByteArray(40, 'a') + "\t20240312\r\n",
         "conto vendita 7 per Pescheria Rossi (0001): è stato stampato il 12/03/2024 per OMEGA"},
        {"7 Pescheria Rossi's own of another day: another account", dayOf("Pescheria Rossi"),
         "CV\t7\tPescheria Rossi\t" + QByteArray(40, 'a') + "\t20240313\r\n",
         "conto vendita 7 per Pescheria Rossi (0001): è stato stampato il 13/03/2024 per "
         "Pescheria Rossi (0001)"},
        {"7 Pescheria Rossi's own of the day, printed",
         {},
         "CV\t7\tPescheria Rossi\t" + QByteArray(40, 'a') + "\t20240315\r\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(app.file("2024/20240313.txt"));
        QFile::remove(app.file("2024/_Documenti_emessi.txt"));
        if (!c.otherDay.isEmpty()) app.write("2024/20240313.txt", c.otherDay);
        if (!c.registerText.isEmpty()) app.write("2024/_Documenti_emessi.txt", c.registerText);
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        example();
        Zgemmit& w = open();
        ASSERT_EQ(w.MList2->count(), 2);
        // Account 9 (Ittica Bianchi) is listed first, then 7.
        const QString seven = w.MList2->item(1)->text();
        ASSERT_TRUE(seven.contains("Pescheria Rossi")) << seven.toStdString();
        EXPECT_EQ(seven.endsWith("  (!)"), *c.tip != 0) << seven.toStdString();
        EXPECT_EQ(w.MList2->item(1)->toolTip(), QString::fromUtf8(c.tip));
        EXPECT_FALSE(w.MList2->item(0)->text().endsWith("  (!)"));
        EXPECT_TRUE(w.MList2->item(0)->toolTip().isEmpty());
        UnloadForm<Zgemmit>();
    }
}

} // namespace
