// The print of a consignment account through both windows: the account the
// agent chose is the one printed whatever the list does meanwhile; no
// question leaves anything changed when it is cancelled; a reprint that
// would put other paper under an issued number asks, naming the account;
// a preview writes nothing; a manual number goes through the numbering
// unit; one summary per account number.

#include "ConsignmentTestSupport.h"

#include "consignment/AccountNumbering.h"
#include "consignment/AccountPrintFlow.h"
#include "consignment/AccountSummaryFile.h"
#include "consignment/Zgemmit.h"
#include "consignment/Zvendita.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/YearLedger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

using plat::DialogScript;

// Everything a cancelled command must leave as it was.
struct DayState {
    QByteArray dayFile, counterFile, registerFile;
    QStringList summaries; // name and contents of each summary file
    QStringList dayBook;   // the day book's rows in memory
    QStringList list;      // the window's account list
    qint32 counter = 0;

    bool operator==(const DayState&) const = default;
};

class AccountPrintFlowTest : public ConsignmentDayTest {
protected:
    plat::RecordingPrinterDevice* rec = nullptr;

    void SetUp() override {
        ConsignmentDayTest::SetUp();
        rec = RecordingA4Printer();
        Numbers().LastConsignmentNumber = 60;
        ASSERT_TRUE(SaveLastNumbers());
        Vals().Today = QDate(2024, 3, 15);
        plat::WriteLines(Paths().SettingsFilePath, {QStringLiteral("[VELMO]")});
        Settings().BankFee.clear();
        Settings().ConsignmentPrintLayout = 0;
        for (const char* name : {"Pesca Adriatica", "Marea", "Cooperativa", "Fratelli", "Mare Blu"})
            Data().Suppliers.appendRow(
                {"0009", name, "", "Via Riva 3", "60100 Ancona", "01122334455", "8", "MBL", ""});
    }
    void TearDown() override {
        if (FormLoaded<Zvendita>()) UnloadForm<Zvendita>();
        if (FormLoaded<Zgemmit>()) UnloadForm<Zgemmit>();
    }

    static QStringList numbered(const QString& number, QStringList row) {
        row[DayField::AccountNumber - 1] = number;
        return row;
    }

    // The day of the four accounts 57 to 60.
    void fourAccounts() {
        loadDay({numbered("57", SaleRow("Pesca Adriatica", "Orata", "8,5", "9,5")),
                 numbered("58", SaleRow("Marea", "Sarda", "3", "4")),
                 numbered("59", SaleRow("Cooperativa", "Spigola", "2", "12")),
                 numbered("60", SaleRow("Fratelli", "Rombo", "5", "20")),
                 numbered("60", SaleRow("Fratelli", "Triglia", "1", "15"))});
    }

    Zvendita& openAccounts() {
        Zvendita& w = TheForm<Zvendita>();
        w.Form_Load();
        return w;
    }

    static int rowOf(const QListWidget* list, const QString& text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(text)) return i;
        return -1;
    }

    QString dayName() const { return QDir(app.path()).relativeFilePath(Day().DayFilePath); }

    QStringList summaryNames() const {
        return QDir(app.file("2024/CV_NO")).entryList(QDir::Files, QDir::Name);
    }

    DayState state(const TextTable* list = nullptr) const {
        DayState s;
        s.dayFile = app.read(dayName());
        s.counterFile = app.read("_2020_ncv.txt");
        s.registerFile =
            QFile::exists(IssuedDocumentsFilePath())
                ? app.read(QDir(app.path()).relativeFilePath(IssuedDocumentsFilePath()))
                : QByteArray();
        for (const QString& name : summaryNames())
            s.summaries << name + ":" + QString::fromLatin1(app.read(cvNo(name)));
        for (const TextRow& r : Data().DayBookTable.rows())
            s.dayBook << r.toList().join('|');
        if (list)
            for (const TextRow& r : list->rows())
                s.list << r.toList().join('|');
        s.counter = Numbers().LastConsignmentNumber;
        return s;
    }

    // The day file and the counter as they were, no register and no summary.
    void restoreDay(const QByteArray& dayFile, const QByteArray& counterFile) {
        app.write(dayName(), dayFile);
        app.write("_2020_ncv.txt", counterFile);
        forgetRegister();
        QDir(app.file("2024/CV_NO")).removeRecursively();
        QDir().mkpath(app.file("2024/CV_NO"));
    }

    // The year as before any print: no register, and no index saying the
    // program wrote one (a register gone from such a year is damaged).
    void forgetRegister() {
        QFile::remove(IssuedDocumentsFilePath());
        QFile::remove(LedgerIndexFileIn(FolderOfPath(IssuedDocumentsFilePath())));
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
    }

    static QStringList previewLines(const QListWidget* preview) {
        QStringList out;
        for (int i = 0; i < preview->count(); ++i)
            out << preview->item(i)->text();
        return out;
    }
};

// Fratelli's account 60 clicked, a number typed, F2 or F6: the data-change
// step sorts the list by number again, and the account printed or shown is
// still Fratelli's under the typed number, wherever it now stands.
TEST_F(AccountPrintFlowTest, TheChosenAccountIsPrintedWhereverTheSortPutsIt) {
    struct Case {
        const char* typed;
        bool preview;
    };
    for (const Case& c :
         {Case{"55", false}, Case{"61", false}, Case{"55", true}, Case{"61", true}}) {
        SCOPED_TRACE(std::string(c.typed) + (c.preview ? " F6" : " F2"));
        QDir(app.file("2024/CV_NO")).removeRecursively();
        QDir().mkpath(app.file("2024/CV_NO"));
        QFile::remove(IssuedDocumentsFilePath());
        ForgetIssuedDocumentsRegister();
        Numbers().LastConsignmentNumber = 60;
        ASSERT_TRUE(SaveLastNumbers());
        rec->clear();
        DialogScript::clear();
        fourAccounts();
        Zvendita& w = openAccounts();
        const int fratelli = rowOf(w.MList2, "Fratelli");
        ASSERT_EQ(fratelli, 3);
        w.MList2->setCurrentRow(fratelli);
        w.Text1[0]->setText(c.typed);
        const bool below = QString(c.typed).toInt() <= 60;
        if (!c.preview) DialogScript::answer(plat::vbOK); // OK per aggiornare i dati....
        DialogScript::answer(plat::vbOK);                 // OK per continuare con i dati immessi...
        if (below) DialogScript::answer(plat::vbOK);      // not above the last number issued
        if (!c.preview) DialogScript::answer(plat::vbOK); // fatto...
        if (c.preview)
            w.Command4_Click();
        else
            w.Command1_Click();
        EXPECT_EQ(DialogScript::pending(), 0) << DialogScript::messages().join("|").toStdString();
        EXPECT_EQ(fileNumbers("Fratelli"), QStringList({c.typed, c.typed}));
        EXPECT_EQ(fileNumbers("Cooperativa"), QStringList{"59"});
        // The list shows Fratelli's account selected in its new place.
        ASSERT_GE(w.MList2->currentRow(), 0);
        EXPECT_TRUE(w.MList2->currentItem()->text().contains("Fratelli"));
        EXPECT_EQ(w.Text1[2]->text(), "Fratelli");
        if (c.preview) {
            const QStringList shown = previewLines(w.ListaPreview);
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.first(), "Spett.le  Fratelli");
            EXPECT_TRUE(shown.contains(QStringLiteral("Num Conto Vendita: ") + c.typed));
            EXPECT_TRUE(rec->documents().isEmpty());
            EXPECT_TRUE(summaryNames().isEmpty());
            EXPECT_TRUE(IssuedDocumentsOfDay(Day().DayKey).isEmpty());
        } else {
            EXPECT_EQ(DialogScript::messages().last(), "fatto...");
            ASSERT_EQ(rec->documents().size(), 1);
            EXPECT_EQ(rec->lastDocument().name,
                      QStringLiteral("ContoVendita_%1_Fratelli_20240315").arg(c.typed));
            EXPECT_EQ(summaryNames(),
                      QStringList{QStringLiteral("0315%1.txt").arg(c.typed, 4, QLatin1Char('0'))});
            EXPECT_EQ(app.read(cvNo(summaryNames().value(0))).split('\r').first(), "Fratelli");
            const QList<IssuedDocument> issued = IssuedDocumentsOfDay(Day().DayKey);
            ASSERT_EQ(issued.size(), 1);
            EXPECT_EQ(issued[0].number, QString(c.typed).toInt());
            EXPECT_EQ(issued[0].party, "Fratelli");
        }
        UnloadForm<Zvendita>();
    }
}

// An account that is no longer in the list when the command runs is never
// replaced by the one now in its place: nothing is printed or written and
// the agent is told which account it was.
TEST_F(AccountPrintFlowTest, AChosenAccountGoneFromTheListIsNotReplacedByAnother) {
    fourAccounts();
    Zvendita& w = openAccounts();
    w.MList2->setCurrentRow(rowOf(w.MList2, "Fratelli"));
    // The list loses Fratelli's account (a list built again without it).
    TextTable without(AccountColumn::Count, 0);
    for (int r = 1; r <= w.ConsignmentAccountList.rowCount(); ++r)
        if (w.ConsignmentAccountList(AccountColumn::Supplier, r) != "Fratelli")
            without.appendRow(w.ConsignmentAccountList.row(r).toList());
    w.ConsignmentAccountList = without;
    w.FillAccountList();
    EXPECT_EQ(w.MList2->currentRow(), -1);
    const DayState before = state(&w.ConsignmentAccountList);
    for (const auto& command : {std::function<void()>([&w] { w.Command1_Click(); }),
                                std::function<void()>([&w] { w.Command4_Click(); })}) {
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        command();
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].startsWith(
            "Il conto vendita scelto (Fratelli n. 60) non è più nella lista"))
            << DialogScript::messages()[0].toStdString();
        EXPECT_TRUE(rec->documents().isEmpty());
        EXPECT_FALSE(w.ListaPreview->isVisibleTo(&w));
        EXPECT_TRUE(state(&w.ConsignmentAccountList) == before);
    }
}

// Account 57 printed; then chosen again with another number (55, not above
// the last) and another supplier, and printed: Cancel at any question of
// the way leaves the day file, the day book, the list, the counter, the
// register and the summaries as they were. The same for renumbering.
TEST_F(AccountPrintFlowTest, CancelAtAnyQuestionChangesNothing) {
    fourAccounts();
    Zvendita& w = openAccounts();
    w.MList2->setCurrentRow(0);
    ASSERT_EQ(w.Text1[2]->text(), "Pesca Adriatica");
    DialogScript::answer(plat::vbOK); // fatto...
    w.Command1_Click();
    ASSERT_EQ(summaryNames(), QStringList{"03150057.txt"});
    ASSERT_EQ(rec->documents().size(), 1);
    const DayState before = state(&w.ConsignmentAccountList);

    const char* typedQuestions[] = {
        "OK per aggiornare i dati....",
        "OK per continuare con i dati immessi...",
        "n. 57 (Pesca Adriatica)",
        "Il numero di conto vendita 55 non supera l'ultimo numero dato (60)",
        "Attenzione NCV = 55 : Il fornitore è stato cambiato da:",
    };
    for (int k = 0; k < int(std::size(typedQuestions)); ++k) {
        SCOPED_TRACE(typedQuestions[k]);
        w.MList2->setCurrentRow(0);
        w.Text1[0]->setText("55");
        w.Text1[2]->setText("Mare Blu");
        DialogScript::clear();
        for (int i = 0; i < k; ++i)
            DialogScript::answer(plat::vbOK);
        DialogScript::answer(plat::vbCancel);
        w.Command1_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        ASSERT_EQ(DialogScript::messages().size(), k + 1)
            << DialogScript::messages().join("|").toStdString();
        EXPECT_TRUE(DialogScript::messages()[k].contains(QString::fromUtf8(typedQuestions[k])))
            << DialogScript::messages()[k].toStdString();
        EXPECT_EQ(rec->documents().size(), 1);
        EXPECT_TRUE(state(&w.ConsignmentAccountList) == before);
    }

    // Renumbering from 61: the question to renumber, the one to save, the
    // printed account that would change number.
    const char* renumberQuestions[] = {"OK per rinumerare i conti vendita...",
                                       "ok per salvare i numeri di conto vendita....",
                                       "n. 57 (Pesca Adriatica)"};
    for (int k = 0; k < int(std::size(renumberQuestions)); ++k) {
        SCOPED_TRACE(renumberQuestions[k]);
        DialogScript::clear();
        for (int i = 0; i < k; ++i)
            DialogScript::answer(plat::vbOK);
        DialogScript::answer(plat::vbCancel);
        if (k > 0) DialogScript::input("61");
        w.MenuPP_Click();
        ASSERT_EQ(DialogScript::messages().size(), k + 1);
        EXPECT_TRUE(DialogScript::messages()[k].contains(renumberQuestions[k]));
        EXPECT_TRUE(state(&w.ConsignmentAccountList) == before);
        EXPECT_TRUE(w.MList2->item(0)->text().startsWith(" 00057 |"));
    }

    // OK to every question: account 55 is Mare Blu's, and printed.
    w.MList2->setCurrentRow(0);
    w.Text1[0]->setText("55");
    w.Text1[2]->setText("Mare Blu");
    DialogScript::clear();
    for (int i = 0; i < 6; ++i)
        DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    EXPECT_EQ(DialogScript::messages().last(), "fatto...");
    EXPECT_EQ(fileNumbers("Mare Blu"), QStringList{"55"});
    EXPECT_TRUE(fileNumbers("Pesca Adriatica").isEmpty());
    EXPECT_EQ(rec->lastDocument().name, "ContoVendita_55_Mare-Blu_20240315");
    EXPECT_EQ(app.read(cvNo("03150055.txt")).split('\r').first(), "Mare Blu");
}

// Account 41 printed, then printed again with something else on paper: the
// register asks, naming the account; Cancel prints nothing and leaves the
// summary and the register; OK prints and leaves one summary, under the
// date printed last. Printed again as it was, nothing is asked.
TEST_F(AccountPrintFlowTest, AReprintWithOtherPaperAsksNamingTheAccount) {
    struct Case {
        const char* what;
        std::function<void(Zvendita&)> change;
        int stepQuestions; // the data-change step's questions before the print
        const char* summary;
    };
    const Case cases[] = {
        {"Senza Note Acc.", [](Zvendita& w) { w.Check4->setChecked(true); }, 0, "03150041.txt"},
        {"Azzera IVA", [](Zvendita& w) { w.Check6->setChecked(true); }, 0, "03150041.txt"},
        {"another date", [](Zvendita& w) { w.Text1[1]->setText("16/03/2024"); }, 2, "03160041.txt"},
        {"another reference", [](Zvendita& w) { w.Text1[3]->setText("DDT 12"); }, 2,
         "03150041.txt"},
        {"nothing", [](Zvendita&) {}, 0, "03150041.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(app.file("2024/CV_NO")).removeRecursively();
        QDir().mkpath(app.file("2024/CV_NO"));
        QFile::remove(IssuedDocumentsFilePath());
        ForgetIssuedDocumentsRegister();
        rec->clear();
        DialogScript::clear();
        loadDay({numbered("41", SaleRow("Pescheria Rossi", "Orata", "8,5", "9,5")),
                 numbered("41", SaleRow("Pescheria Rossi", "Orata", "1", "-9,5")),
                 numbered("41", SaleRow("Pescheria Rossi", "Rombo", "1", "19", "22"))});
        Zvendita& w = openAccounts();
        DialogScript::answer(plat::vbOK); // fatto...
        w.Command1_Click();
        ASSERT_EQ(summaryNames(), QStringList{"03150041.txt"});
        const QByteArray summary = app.read(cvNo("03150041.txt"));
        const QByteArray issued =
            app.read(QDir(app.path()).relativeFilePath(IssuedDocumentsFilePath()));
        ASSERT_FALSE(issued.isEmpty());
        const QByteArray dayFile = app.read(dayName());

        c.change(w);
        const bool asks = std::string(c.what) != "nothing";
        for (int answer : {plat::vbCancel, plat::vbOK}) {
            if (!asks && answer == plat::vbCancel) continue;
            DialogScript::clear();
            // The boxes' questions come each time: a cancelled print leaves
            // the boxes typed and the list as it was.
            for (int i = 0; i < c.stepQuestions; ++i)
                DialogScript::answer(plat::vbOK);
            if (asks) DialogScript::answer(answer);
            if (answer == plat::vbOK) DialogScript::answer(plat::vbOK); // fatto...
            w.Command1_Click();
            EXPECT_EQ(DialogScript::pending(), 0);
            const QStringList asked = DialogScript::messages().filter("già su documenti stampati");
            if (!asks) {
                EXPECT_TRUE(asked.isEmpty()) << asked.join("|").toStdString();
            } else {
                ASSERT_EQ(asked.size(), 1) << DialogScript::messages().join("|").toStdString();
                EXPECT_TRUE(asked[0].contains("conto vendita 41 (Pescheria Rossi)"))
                    << asked[0].toStdString();
            }
            if (answer == plat::vbCancel) {
                EXPECT_EQ(rec->documents().size(), 1);
                EXPECT_EQ(summaryNames(), QStringList{"03150041.txt"});
                EXPECT_EQ(app.read(cvNo("03150041.txt")), summary);
                EXPECT_EQ(app.read(QDir(app.path()).relativeFilePath(IssuedDocumentsFilePath())),
                          issued);
                EXPECT_FALSE(DialogScript::messages().contains("fatto..."));
                // Not even the boxes' change, asked and confirmed, reached the day.
                EXPECT_EQ(app.read(dayName()), dayFile);
            } else {
                EXPECT_EQ(rec->documents().size(), 2);
                // One summary per account number, whatever its date.
                EXPECT_EQ(summaryNames(), QStringList{c.summary});
                EXPECT_EQ(DialogScript::messages().last(), "fatto...");
            }
        }
        UnloadForm<Zvendita>();
    }
}

// The amounts on paper and in the summary are those the register
// fingerprints: "Senza Note Acc." leaves the credit note out of both.
TEST_F(AccountPrintFlowTest, PaperSummaryAndFingerprintComeFromOneComposition) {
    loadDay({numbered("41", SaleRow("Pescheria Rossi", "Orata", "10", "10")),
             numbered("41", SaleRow("Pescheria Rossi", "Orata", "1", "-10"))});
    const QStringList row = AccountRow("41", "Pescheria Rossi", "", "10");
    AccountPrintOptions with, without;
    without.withoutCreditNotes = true;
    Current().AddresseeName1 = QStringLiteral("Ittica Bianchi");
    Current().AddresseeStreet = QStringLiteral("Via Molo 2");
    const ComposedAccount a = ComposeAccount(Data().DayBookTable, row, false, with);
    // The supplier's registry row is the addressee; the buffers other
    // windows read stay as they were.
    EXPECT_EQ(a.paper.addressee.Name1, "Pescheria Rossi");
    EXPECT_EQ(a.paper.addressee.Street, "Via Porto 1");
    EXPECT_EQ(a.paper.addresseeVatNumber, "01234567890");
    EXPECT_EQ(Current().AddresseeName1, "Ittica Bianchi");
    EXPECT_EQ(Current().AddresseeStreet, "Via Molo 2");
    const ComposedAccount b = ComposeAccount(Data().DayBookTable, row, false, without);
    ASSERT_TRUE(a.refusal.isEmpty()) << a.refusal.toStdString();
    EXPECT_EQ(a.account.Lines.size(), 2);
    EXPECT_EQ(b.account.Lines.size(), 1);
    EXPECT_EQ(a.summaryLines.value(1), "90,00");
    EXPECT_EQ(b.summaryLines.value(1), "100,00");
    EXPECT_NE(a.document().fingerprint, b.document().fingerprint);
    // The same composition, the same fingerprint; another commission typed
    // for the print, another one.
    EXPECT_EQ(a.document().fingerprint,
              ComposeAccount(Data().DayBookTable, row, false, with).document().fingerprint);
    EXPECT_NE(a.document().fingerprint,
              ComposeAccount(Data().DayBookTable, AccountRow("41", "Pescheria Rossi", "", "12"),
                             false, with)
                  .document()
                  .fingerprint);
    EXPECT_EQ(a.summaryName, "03150041.txt");
    // What the paper needs is refused before any of it is made.
    const ComposedAccount dated =
        ComposeAccount(Data().DayBookTable,
                       AccountRow("41", "Pescheria Rossi", "", "10", "", "oggi"), false, with);
    EXPECT_TRUE(dated.refusal.startsWith("Numero o data non validi per il file riassuntivo"))
        << dated.refusal.toStdString();
}

class ManualPrintFlowTest : public AccountPrintFlowTest {
protected:
    void SetUp() override {
        AccountPrintFlowTest::SetUp();
        Numbers().LastConsignmentNumber = 56;
        ASSERT_TRUE(SaveLastNumbers());
    }

    static QStringList manual(const QString& number, const QString& supplier,
                              const QString& commission = "5") {
        QStringList r = SaleRow(supplier, "Orata", "10", "10");
        r[DayField::AccountNumber - 1] = number;
        r[DayField::AccountDate - 1] = "15/03/2024";
        r[DayField::Commission - 1] = commission;
        return r;
    }

    Zgemmit& openManual() {
        Zgemmit& w = TheForm<Zgemmit>();
        w.Form_Load();
        return w;
    }

    void choose(Zgemmit& w, const QString& number) {
        for (int i = 0; i < w.MList2->count(); ++i)
            if (w.ManualAccountList(AccountColumn::Number, i + 1) == number)
                w.MList2->setCurrentRow(i);
        ASSERT_EQ(w.Text1[0]->text(), number);
    }

    QStringList summaryLines(const QString& name) const {
        QStringList lines;
        plat::ReadLines(app.file(cvNo(name)), &lines);
        return lines;
    }
};

// A number typed in the editor and printed by the manual window goes through
// the numbering unit: at or below the last issued it is asked first (Cancel
// prints and writes nothing), above it raises the counter, with the day
// file and the register; this supplier's account printed again today asks
// nothing.
TEST_F(ManualPrintFlowTest, NumbersAtOrBelowTheLastAskAndIssuedOnesRaiseTheCounter) {
    loadDay({manual("40", "Pescheria Rossi"), manual("60", "Ittica Bianchi"),
             manual("58", "Fratelli")});
    Zgemmit& w = openManual();
    // The last number is called issued once it is on paper: 56 is only the
    // counter's, 60 is printed on the way.
    const struct Step {
        const char* number;
        int asked; // 0: no question; else the answer to "non supera l'ultimo numero"
        bool printed;
        const char* counter;
        const char* lastCalled = "dato";
    } steps[] = {
        {"40", plat::vbCancel, false, "56"},
        {"40", plat::vbOK, true, "56"},
        {"40", 0, true, "56"},
        {"60", 0, true, "60"},
        {"58", plat::vbOK, true, "60", "emesso"},
    };
    int documents = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.number) + (s.asked ? " asked" : ""));
        choose(w, s.number);
        const DayState before = state();
        DialogScript::clear();
        if (s.asked) DialogScript::answer(s.asked);
        w.Command1_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        if (s.asked) {
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(DialogScript::messages()[0].contains(
                QStringLiteral("Il numero di conto vendita %1 non supera l'ultimo numero %2")
                    .arg(s.number, s.lastCalled)))
                << DialogScript::messages()[0].toStdString();
        } else {
            EXPECT_TRUE(DialogScript::messages().isEmpty())
                << DialogScript::messages().join("|").toStdString();
        }
        if (s.printed) ++documents;
        EXPECT_EQ(rec->documents().size(), documents);
        const QString summary = QStringLiteral("0315%1.txt").arg(s.number, 4, QLatin1Char('0'));
        EXPECT_EQ(QFile::exists(app.file(cvNo(summary))), s.printed);
        if (!s.printed) {
            EXPECT_TRUE(state() == before);
        }
        EXPECT_EQ(storedCounter(), s.counter);
        EXPECT_EQ(QString::number(Numbers().LastConsignmentNumber), s.counter);
    }
    EXPECT_EQ(IssuedDocumentsOfDay(Day().DayKey).size(), 3);
}

// The commission typed for one print is on the paper and in the register's
// fingerprint: printed again with another, it asks naming the account.
TEST_F(ManualPrintFlowTest, AReprintWithAnotherCommissionAsks) {
    loadDay({manual("60", "Fratelli")});
    Zgemmit& w = openManual();
    choose(w, "60");
    w.Command1_Click();
    ASSERT_TRUE(DialogScript::messages().isEmpty());
    ASSERT_EQ(rec->documents().size(), 1);
    const QStringList printed = summaryLines("03150060.txt");
    EXPECT_EQ(printed.value(2), "5");
    for (int answer : {plat::vbCancel, plat::vbOK}) {
        w.Text1[5]->setText("12");
        DialogScript::clear();
        DialogScript::answer(answer);
        w.Command1_Click();
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains("conto vendita 60 (Fratelli)"))
            << DialogScript::messages()[0].toStdString();
        EXPECT_EQ(rec->documents().size(), answer == plat::vbOK ? 2 : 1);
        EXPECT_EQ(summaryLines("03150060.txt").value(2), answer == plat::vbOK ? "12" : "5");
    }
}

// Account 57 printed; then a box typed (expenses, commission, reference)
// with another place, F2, OK to the step's questions and Cancel at the
// register's: nothing reaches the day book, the day file, the counter, the
// register, the settings or paper, and closing writes no setting. OK
// instead applies the boxes and the place with the print.
TEST_F(AccountPrintFlowTest, ATypedChangeCancelledAtTheRegistersQuestionChangesNothing) {
    fourAccounts();
    Zvendita& w = openAccounts();
    w.MList2->setCurrentRow(0);
    ASSERT_EQ(w.Text1[2]->text(), "Pesca Adriatica");
    DialogScript::answer(plat::vbOK); // fatto...
    w.Command1_Click();
    ASSERT_EQ(rec->documents().size(), 1);
    const QString settingsFile = QDir(app.path()).relativeFilePath(Paths().SettingsFilePath);
    const QByteArray settings = app.read(settingsFile);
    const QString city = Settings().ConsignmentCity;
    const DayState before = state(&w.ConsignmentAccountList);
    struct Case {
        const char* what;
        int box;
        const char* typed;
        int field; // the day-book field the box writes
    };
    const Case cases[] = {{"expenses", 4, "12,50", DayField::AdvanceExpenses},
                          {"commission", 5, "7", DayField::Commission},
                          {"reference", 3, "DDT 9", DayField::AccountTransportRef}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.MList2->setCurrentRow(0);
        w.Text1[size_t(c.box)]->setText(c.typed);
        w.Text1[6]->setText("Cerreto Alto");
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);     // OK per aggiornare i dati....
        DialogScript::answer(plat::vbOK);     // OK per continuare con i dati immessi...
        DialogScript::answer(plat::vbCancel); // the register's question
        w.Command1_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        const QStringList asked = DialogScript::messages();
        ASSERT_EQ(asked.size(), 3) << asked.join("|").toStdString();
        for (int i : {0, 1})
            EXPECT_TRUE(asked[i].contains("conto vendita n. 57 del 15/03/2024 di Pesca Adriatica"))
                << asked[i].toStdString();
        EXPECT_TRUE(asked[2].contains("già su documenti stampati")) << asked[2].toStdString();
        EXPECT_TRUE(asked[2].contains("conto vendita 57 (Pesca Adriatica)"));
        EXPECT_EQ(rec->documents().size(), 1);
        EXPECT_TRUE(state(&w.ConsignmentAccountList) == before);
        EXPECT_EQ(Settings().ConsignmentCity, city);
        EXPECT_EQ(app.read(settingsFile), settings);
    }

    // OK: the typed expenses and the place go with the print.
    w.MList2->setCurrentRow(0);
    w.Text1[4]->setText("12,50");
    w.Text1[6]->setText("Cerreto Alto");
    DialogScript::clear();
    for (int i = 0; i < 4; ++i)
        DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    EXPECT_EQ(DialogScript::messages().last(), "fatto...");
    EXPECT_EQ(rec->documents().size(), 2);
    for (const TextRow& r : Data().DayBookTable.rows()) {
        if (r.value(DayField::Supplier - 1) == "Pesca Adriatica") {
            EXPECT_EQ(r.value(DayField::AdvanceExpenses - 1), "12,50");
        }
    }
    EXPECT_TRUE(app.read(dayName()).contains("12,50"));
    EXPECT_EQ(Settings().ConsignmentCity, "Cerreto Alto");
}

// A box changed and the window closed without a command keeps no setting;
// the options a print went ahead with are kept at closing.
TEST_F(AccountPrintFlowTest, ClosingKeepsOnlyTheOptionsACommandTook) {
    fourAccounts();
    const QString settingsFile = QDir(app.path()).relativeFilePath(Paths().SettingsFilePath);
    const QByteArray settings = app.read(settingsFile);
    for (bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "printed" : "closed");
        Zvendita& w = openAccounts();
        w.MList2->setCurrentRow(0);
        w.Check7->setChecked(true);
        w.Check5->setChecked(true);
        w.Text1[6]->setText("Cerreto Alto");
        if (printed) {
            DialogScript::clear();
            DialogScript::answer(plat::vbOK); // fatto...
            w.Command1_Click();
        }
        w.close();
        UnloadForm<Zvendita>();
        auto key = [](const char* k) {
            return plat::GetPrivateProfileString("VELMO", k, "?", 128, Paths().SettingsFilePath);
        };
        if (!printed) {
            EXPECT_EQ(app.read(settingsFile), settings);
        } else {
            EXPECT_EQ(key("FlagNOTA"), "-1");
            EXPECT_EQ(key("FlagKT"), "-1");
            EXPECT_EQ(key("CittaCV"), "Cerreto Alto");
        }
    }
}

// A number another supplier's account carries, in the day or printed on
// another day, is refused when typed or given by renumbering, before any
// question, naming both; nothing changes.
TEST_F(AccountPrintFlowTest, ANumberOfAnotherSupplierIsRefusedBeforeAnyQuestion) {
    fourAccounts();
    ASSERT_TRUE(
        plat::WriteLines(app.file("2024/_Documenti_emessi.txt"),
                         {QStringLiteral("CV\t70\tPesca Adriatica\t") +
                              QString(40, QLatin1Char('0')) + QStringLiteral("\t20240314"),
                          QStringLiteral("CV\t45\tMarea\t") + QString(40, QLatin1Char('0')) +
                              QStringLiteral("\t20240314")}));
    ForgetIssuedDocumentsRegister();
    Zvendita& w = openAccounts();
    const DayState before = state(&w.ConsignmentAccountList);
    struct Case {
        const char* what;
        std::function<void()> command;
        int before; // questions answered OK before the refusal
        QStringList named;
        const char* first = "68"; // renumbering's first number
    };
    auto typed = [&w](const char* number, bool preview) {
        return [&w, number, preview] {
            w.MList2->setCurrentRow(rowOf(w.MList2, "Fratelli"));
            w.Text1[0]->setText(number);
            if (preview)
                w.Command4_Click();
            else
                w.Command1_Click();
        };
    };
    const Case cases[] = {
        {"typed, of the day, F2",
         typed("59", false),
         0,
         {"conto vendita 59 per Fratelli", "Cooperativa"}},
        {"typed, of the day, F6",
         typed("59", true),
         0,
         {"conto vendita 59 per Fratelli", "Cooperativa"}},
        {"typed, printed on another day",
         typed("70", false),
         0,
         {"conto vendita 70 per Fratelli", "14/03/2024", "Pesca Adriatica"}},
        {"renumbered from 68",
         [&w] { w.MenuPP_Click(); },
         1,
         {"conto vendita 70 per Cooperativa", "14/03/2024", "Pesca Adriatica"}},
        // Below the last number: refused before the question about it.
        {"renumbered from 43",
         [&w] { w.MenuPP_Click(); },
         1,
         {"conto vendita 45 per Cooperativa", "14/03/2024", "Marea"},
         "43"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        for (int i = 0; i < c.before; ++i)
            DialogScript::answer(plat::vbOK);
        DialogScript::input(c.first);
        DialogScript::answer(plat::vbOK); // the refusal
        c.command();
        const QStringList shown = DialogScript::messages();
        ASSERT_EQ(shown.size(), c.before + 1) << shown.join("|").toStdString();
        const QString refusal = shown.last();
        EXPECT_TRUE(
            refusal.startsWith("Un numero di conto vendita non può essere dato a due fornitori"))
            << refusal.toStdString();
        for (const QString& name : c.named)
            EXPECT_TRUE(refusal.contains(name)) << refusal.toStdString();
        EXPECT_TRUE(rec->documents().isEmpty());
        EXPECT_TRUE(state(&w.ConsignmentAccountList) == before);
        w.MList2->setCurrentRow(rowOf(w.MList2, "Fratelli"));
    }
}

// An unchanged account printed again never asks, in any layout, whatever
// option that changes nothing on its paper is ticked in between.
TEST_F(AccountPrintFlowTest, AnUnchangedAccountPrintedAgainNeverAsks) {
    struct Option {
        const char* what;
        std::function<void(Zvendita&)> tick;
    };
    const Option options[] = {
        {"nothing", [](Zvendita&) {}},
        {"Senza Note Acc. without credit notes", [](Zvendita& w) { w.Check4->setChecked(true); }},
        {"two copies", [](Zvendita& w) { w.Combo2->setCurrentIndex(1); }},
    };
    for (int layout : {0, 1, 2, 3, 4, 6}) {
        for (const Option& o : options) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", " << o.what);
            QFile::remove(IssuedDocumentsFilePath());
            ForgetIssuedDocumentsRegister();
            Settings().ConsignmentPrintLayout = short(layout);
            rec->clear();
            fourAccounts();
            Zvendita& w = openAccounts();
            w.MList2->setCurrentRow(0);
            DialogScript::clear();
            DialogScript::answer(plat::vbOK); // fatto...
            w.Command1_Click();
            ASSERT_EQ(rec->documents().size(), 1);
            o.tick(w);
            DialogScript::clear();
            DialogScript::answer(plat::vbOK); // fatto...
            w.Command1_Click();
            EXPECT_EQ(DialogScript::messages(), QStringList{"fatto..."});
            EXPECT_GE(rec->documents().size(), 2);
            UnloadForm<Zvendita>();
        }
    }
}

// Printed once and again with nothing typed: the expenses box still shows
// the bank fee the window opened with, which no one typed for the account.
// Nothing is asked and the day keeps the account's own expenses, in memory
// and on disk.
TEST_F(AccountPrintFlowTest, APrintWithNothingTypedWritesNoFieldOfTheDay) {
    struct Case {
        const char* bankFee;
        const char* expenses;
    } cases[] = {{"", "0"}, {"5", ""}, {"5", "0"}, {"2,5", "2,5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bank fee " << c.bankFee << ", expenses " << c.expenses);
        forgetRegister();
        Settings().BankFee = QString::fromUtf8(c.bankFee);
        QStringList sale = numbered("57", SaleRow("Pesca Adriatica", "Orata", "8,5", "9,5"));
        sale[DayField::AdvanceExpenses - 1] = QString::fromUtf8(c.expenses);
        loadDay({sale, numbered("58", SaleRow("Marea", "Sarda", "3", "4"))});
        Zvendita& w = openAccounts();
        w.MList2->setCurrentRow(0);
        ASSERT_EQ(w.Text1[4]->text(), QString::fromUtf8(c.bankFee));
        for (int print = 1; print <= 2; ++print) {
            DialogScript::clear();
            DialogScript::answer(plat::vbOK); // fatto...
            w.Command1_Click();
            EXPECT_EQ(DialogScript::messages(), QStringList{"fatto..."}) << "print " << print;
        }
        const QStringList day =
            QString::fromLatin1(app.read(dayName())).split("\r\n").filter("Pesca Adriatica");
        ASSERT_EQ(day.size(), 1);
        EXPECT_EQ(day[0].split('\t').value(DayField::AdvanceExpenses - 1),
                  QString::fromUtf8(c.expenses));
        for (const TextRow& r : Data().DayBookTable.rows()) {
            if (r.at(DayField::Supplier - 1) == QStringLiteral("Pesca Adriatica")) {
                EXPECT_EQ(r.at(DayField::AdvanceExpenses - 1), QString::fromUtf8(c.expenses));
            }
        }
        UnloadForm<Zvendita>();
    }
}

// "Stampa Tutti i CV" over accounts the list numbered as the window opened
// (the day's rows carry no number yet): every row of each supplier, his name
// written with blanks around or not, takes his account's number and date in
// the print's save, in the day file as in memory.
TEST_F(AccountPrintFlowTest, PrintAllWritesTheListsNumbersOnEveryRowOfEachSupplier) {
    loadDay({SaleRow("Pesca Adriatica", "Orata", "8,5", "9,5"), SaleRow("Marea", "Sarda", "3", "4"),
             SaleRow("Marea ", "Spigola", "2", "12"), SaleRow("Cooperativa", "Rombo", "5", "20"),
             SaleRow(" Pesca Adriatica", "Triglia", "1", "15")});
    Zvendita& w = openAccounts();
    QHash<QString, QPair<QString, QString>> given; // by supplier: number and date
    for (int r = 1; r <= w.ConsignmentAccountList.rowCount(); ++r)
        given.insert(w.ConsignmentAccountList(AccountColumn::Supplier, r).trimmed(),
                     {w.ConsignmentAccountList(AccountColumn::Number, r).trimmed(),
                      w.ConsignmentAccountList(AccountColumn::Date, r).trimmed()});
    ASSERT_EQ(given.size(), 3);
    w.Check1->setChecked(true);
    DialogScript::answer(plat::vbOK); // OK per stampare tutti i Conti Vendita...
    DialogScript::answer(plat::vbOK); // fatto...
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().last(), "fatto...");
    EXPECT_EQ(rec->documents().size(), 3);
    ASSERT_TRUE(LoadDayBook()); // as saved
    ASSERT_EQ(Data().DayBookTable.rowCount(), 5);
    for (const TextRow& row : Data().DayBookTable.rows()) {
        const QString supplier = row.at(DayField::Supplier - 1).trimmed();
        SCOPED_TRACE(supplier.toStdString());
        ASSERT_TRUE(given.contains(supplier));
        EXPECT_FALSE(IsUnnumbered(given[supplier].first));
        EXPECT_EQ(row.at(DayField::AccountNumber - 1).trimmed(), given[supplier].first);
        EXPECT_EQ(row.at(DayField::AccountDate - 1).trimmed(), given[supplier].second);
    }
}

// "Stampa Tutti i CV" replaces, account by account, the summaries each
// account supersedes and no other, on the first print (the summaries go
// with the record) as on a print made again (each written after its
// paper): the same number under another date, with its twin, and the
// supplier's summary of the day under another number; another supplier's
// summary of the day and a summary of another day stay.
TEST_F(AccountPrintFlowTest, PrintAllReplacesEachAccountsEarlierSummariesAndNoOther) {
    fourAccounts();
    struct Planted {
        const char* name;
        const char* firstLine;
        bool stays;
    };
    const Planted planted[] = {
        {"03140058.txt", "Marea", false},           // account 58 dated the day before
        {"03150061.txt", "Cooperativa", false},     // Cooperativa's, numbered 61 before
        {"03150062.txt", "Altro", true},            // another supplier's of the day
        {"03140063.txt", "Marea", true},            // another day, another number
        {"03160057.txt", "Pesca Adriatica", false}, // account 57 under a later date
    };
    const QStringList accounts = {"03150057.txt", "03150058.txt", "03150059.txt", "03150060.txt"};
    for (const char* run : {"first print", "print made again"}) {
        SCOPED_TRACE(run);
        QStringList expected = accounts;
        for (const Planted& p : planted) {
            app.write(cvNo(p.name), QByteArray(p.firstLine) + "\r\nriassunto precedente\r\n");
            if (p.stays) expected << p.name;
        }
        app.write("2024/CV_SI/03140058.txt", "Marea\r\nriassunto precedente\r\n");
        expected.sort();
        Zvendita& w = openAccounts();
        w.Check1->setChecked(true);
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // OK per stampare tutti i Conti Vendita...
        DialogScript::answer(plat::vbOK); // fatto...
        w.Command1_Click();
        ASSERT_EQ(DialogScript::messages().last(), "fatto...")
            << DialogScript::messages().join("|").toStdString();
        EXPECT_EQ(summaryNames().join(' ').toStdString(), expected.join(' ').toStdString());
        EXPECT_FALSE(QFile::exists(app.file("2024/CV_SI/03140058.txt")));
        for (const QString& name : accounts)
            EXPECT_FALSE(app.read(cvNo(name)).contains("riassunto precedente"))
                << name.toStdString();
        UnloadForm<Zvendita>();
    }
}

// Every print of accounts, through both windows, for one account and for
// every account, cut short by a kill at each of its steps or failing at
// each write, sync, rename or folder sync: after the next start every
// account the register holds has its summary, every account on paper is
// registered and summarised, the start has nothing to tell, and a fault
// that hit the print was told.
class AccountPrintFaultsTest : public ManualPrintFlowTest {
protected:
    struct Flow {
        const char* what;
        bool manual;
        bool every;
        // One account not numbered yet, which the print numbers past the
        // last number, raising the counter.
        bool fresh;
    };
    static constexpr Flow kFlows[] = {
        {"automatic, one account", false, false, false},
        {"automatic, every account", false, true, false},
        {"automatic, every account, one of them new", false, true, true},
        {"manual, one account", true, false, false},
        {"manual, every account", true, true, false}};

    QByteArray dayStart, counterStart;
    // Account 58's summary of an earlier date, which its print supersedes.
    bool earlierSummary = false;

    void plantEarlierSummary() {
        if (earlierSummary) app.write(cvNo("03140058.txt"), "Marea\r\nriassunto del 14/03\r\n");
    }
    void prepare(const Flow& f) {
        if (f.manual)
            loadDay({manual("57", "Pesca Adriatica"), manual("58", "Marea"),
                     manual("59", "Cooperativa")});
        else if (f.fresh)
            loadDay({numbered("57", SaleRow("Pesca Adriatica", "Orata", "8,5", "9,5")),
                     numbered("58", SaleRow("Marea", "Sarda", "3", "4")),
                     numbered("9999", SaleRow("Cooperativa", "Spigola", "2", "12"))});
        else
            fourAccounts();
        dayStart = app.read(dayName());
        counterStart = app.read("_2020_ncv.txt");
        plantEarlierSummary();
    }
    void reopen() {
        LoadLastNumbers();
        ForgetIssuedDocumentsRegister();
        LoadDayBook();
    }
    void restore() {
        restoreDay(dayStart, counterStart);
        plantEarlierSummary();
        reopen();
        rec->clear();
        DialogScript::clear();
    }
    // The print, every question answered OK.
    void print(const Flow& f) {
        for (int i = 0; i < 8; ++i)
            DialogScript::answer(plat::vbOK);
        if (f.manual) {
            Zgemmit& w = openManual();
            if (f.every)
                w.Check1->setChecked(true);
            else
                choose(w, "58");
            w.Command1_Click();
        } else {
            Zvendita& w = openAccounts();
            if (f.every)
                w.Check1->setChecked(true);
            else
                w.MList2->setCurrentRow(1);
            w.Command1_Click();
        }
        closeWindows();
    }
    static void closeWindows() {
        if (FormLoaded<Zvendita>()) UnloadForm<Zvendita>();
        if (FormLoaded<Zgemmit>()) UnloadForm<Zgemmit>();
    }
    // What the next start finds, against what reached paper.
    void expectWholeAfterTheStart() {
        QStringList onPaper;
        for (const plat::RecordedDocument& d : rec->documents())
            onPaper << d.name.section('_', 1, 1);
        plat::RemoveSaveLeftovers(app.path());
        reopen();
        EXPECT_EQ(RegisteredAccountsWithoutSummary(app.file("2024")), QStringList{});
        // The counter goes in place with the rows that carry its numbers:
        // it stands where it stood before the print or at the highest
        // account the day's rows carry, never above both.
        qint32 carried = 0;
        for (const TextRow& row : Data().DayBookTable.rows()) {
            const QString number = row.at(DayField::AccountNumber - 1).trimmed();
            if (!IsUnnumbered(number) && AccountNumberFits(number))
                carried = std::max<qint32>(carried, AccountNumberValue(number));
        }
        const qint32 before = QString::fromLatin1(counterStart).split("\r\n").value(1).toInt();
        EXPECT_LE(LastNumberOf(NumberCounter::Consignment), std::max(before, carried))
            << "before the print " << before << ", on the rows " << carried;
        QStringList registered;
        for (const IssuedDocument& d : IssuedDocumentsOfDay(Day().DayKey))
            registered << QString::number(d.number);
        for (const QString& number : std::as_const(onPaper)) {
            EXPECT_TRUE(registered.contains(number)) << number.toStdString();
            EXPECT_TRUE(QFile::exists(
                app.file(cvNo(QStringLiteral("0315%1.txt").arg(number, 4, QLatin1Char('0'))))))
                << number.toStdString();
        }
        DialogScript::clear();
        TellAccountsWithoutSummary();
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join("|").toStdString();
        if (earlierSummary) {
            EXPECT_NE(QFile::exists(app.file(cvNo("03140058.txt"))),
                      QFile::exists(app.file(cvNo("03150058.txt"))))
                << summaryNames().join(' ').toStdString();
        }
        EXPECT_TRUE(QDir(app.file("2024/CV_NO")).entryList({"*.da_togliere"}).isEmpty());
    }
};

// Account 58 also has a summary of an earlier date, which the print
// replaces: a kill once the new one is in place leaves its removal to the
// start, never two summaries of one account.
TEST_F(AccountPrintFaultsTest, AKillAtAnyStepLeavesNoRegisteredAccountWithoutItsSummary) {
    earlierSummary = true;
    for (const Flow& f : kFlows) {
        prepare(f);
        QStringList steps;
        plat::AtomicBatch::SetStepHook([&](const QString& step) { steps << step; });
        print(f);
        plat::AtomicBatch::SetStepHook({});
        ASSERT_FALSE(rec->documents().isEmpty()) << f.what;
        for (int k = 0; k < steps.size(); ++k) {
            SCOPED_TRACE(std::string(f.what) + ", killed at " + steps[k].toStdString());
            restore();
            EXPECT_TRUE(KilledAtStep(k, [&] { print(f); }));
            closeWindows();
            expectWholeAfterTheStart();
        }
        restore();
    }
}

// A paper that fails after its record: the summary written with the record
// is taken back, so the yearly check does not count an account not on
// paper (an earlier summary under its name comes back byte for byte, a new
// one goes), and the account is named as registered without a summary.
TEST_F(AccountPrintFaultsTest, APaperThatFailsTakesBackTheSummaryWrittenWithItsRecord) {
    const QByteArray earlier = "Marea\r\nriassunto precedente\r\n";
    for (const Flow& f : kFlows) {
        SCOPED_TRACE(f.what);
        prepare(f);
        restore();
        app.write(cvNo("03150058.txt"), earlier);
        rec->setRefuseDocuments(true);
        print(f);
        rec->setRefuseDocuments(false);
        EXPECT_FALSE(DialogScript::messages().filter("non è stato stampato").isEmpty())
            << DialogScript::messages().join("|").toStdString();
        EXPECT_EQ(summaryNames(), QStringList{"03150058.txt"});
        EXPECT_EQ(app.read(cvNo("03150058.txt")), earlier);
        EXPECT_FALSE(IssuedDocumentsOfDay(Day().DayKey).isEmpty());
        QFile::remove(app.file(cvNo("03150058.txt")));
        EXPECT_FALSE(RegisteredAccountsWithoutSummary(app.file("2024")).isEmpty());
        restore();
    }
}

TEST_F(AccountPrintFaultsTest, AFailingWriteOrSyncIsToldAndLeavesNoAccountWithoutItsSummary) {
    const std::pair<plat::WriteStage, const char*> stages[] = {
        {plat::WriteStage::Write, "write"},
        {plat::WriteStage::Commit, "sync"},
        {plat::WriteStage::Rename, "rename"},
        {plat::WriteStage::FolderSync, "folder sync"}};
    for (const Flow& f : kFlows) {
        prepare(f);
        for (const auto& [stage, name] : stages) {
            int failingRuns = 0;
            for (int n = 0;; ++n) {
                SCOPED_TRACE(std::string(f.what) + ", " + name + " " + std::to_string(n) +
                             " failing");
                restore();
                int failures = 0;
                {
                    plat::WriteFault fault(stage, QString(), n);
                    print(f);
                    failures = fault.failures();
                }
                // What was said besides the print's questions and its end.
                const QStringList told = DialogScript::messages().filter(
                    QRegularExpression("^(?!fatto\\.\\.\\.$|OK per )"));
                if (failures == 0) {
                    EXPECT_TRUE(told.isEmpty()) << told.join("|").toStdString();
                    break;
                }
                if (told.isEmpty()) {
                    // Only a folder that does not sync once every file of a
                    // group is renamed passes untold: the group's list, on
                    // the disk already, makes the group whole.
                    EXPECT_EQ(stage, plat::WriteStage::FolderSync);
                } else {
                    ++failingRuns;
                }
                expectWholeAfterTheStart();
            }
            EXPECT_GT(failingRuns, 0) << f.what << ", " << name;
        }
        restore();
    }
}

// "Stampa Tutti i CV" of the manual window over accounts numbered at or
// below the last issued asks once, naming only those numbers; Cancel
// prints and changes nothing, OK prints them all.
TEST_F(ManualPrintFlowTest, PrintingEveryAccountAsksOnceAboutNumbersAtOrBelowTheLast) {
    loadDay({manual("40", "Pescheria Rossi"), manual("41", "Ittica Bianchi"),
             manual("50", "Fratelli"), manual("57", "Marea")});
    Zgemmit& w = openManual();
    w.Check1->setChecked(true);
    for (int answer : {plat::vbCancel, plat::vbOK}) {
        SCOPED_TRACE(answer == plat::vbOK ? "OK" : "Cancel");
        const DayState before = state();
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // OK per stampare tutti i Conti Vendita
        DialogScript::answer(answer);
        w.Command1_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        const QStringList asked =
            DialogScript::messages().filter("non superano l'ultimo numero dato (56)");
        ASSERT_EQ(asked.size(), 1) << DialogScript::messages().join("|").toStdString();
        EXPECT_TRUE(asked[0].contains("conto vendita da 40 a 41, 50 non superano"))
            << asked[0].toStdString();
        EXPECT_FALSE(asked[0].contains("57"));
        if (answer == plat::vbCancel) {
            EXPECT_TRUE(rec->documents().isEmpty());
            EXPECT_TRUE(state() == before);
        } else {
            EXPECT_EQ(rec->documents().size(), 4);
            EXPECT_EQ(storedCounter(), "57");
        }
    }
}

// The new year began (its folder made, its counter set back to its account
// 1) while manual accounts of 15/03/2024 were still to print: that day goes
// on from 2024's documents (account 56 of a day brought in, then 60 printed
// here). Printed one at a time, again or all at once, no account of 2024
// moves the new year's counter; a reprint writes nothing; a number at or
// below 2024's last is asked about, with the run's one question.
TEST_F(ManualPrintFlowTest, AnAccountOfAnEarlierYearMovesNoCounterOfTheNewYear) {
    ASSERT_TRUE(BringInDay(app.file("2024/20240314.txt"),
                           plat::EncodeCp1252(
                               DayBookLine(DayBookOf({manual("56", "Marea")}).row(1)) + "\r\n"))
                    .written);
    ASSERT_TRUE(QDir().mkpath(app.file("2025")));
    Vals().Today = QDate(2025, 1, 10);
    Numbers().LastConsignmentNumber = 1;
    ASSERT_TRUE(SaveLastNumbers());
    loadDay({manual("60", "Ittica Bianchi"), manual("40", "Pescheria Rossi")});
    Zgemmit& w = openManual();
    const struct Step {
        const char* what;
        const char* number; // the account chosen; none: every account
        int printed;        // documents on paper after the step
        bool writes;        // the day file, the register, the counter file
        const char* asked;  // the at-or-below question's numbers, if asked
    } steps[] = {
        {"60, above 2024's last", "60", 1, true, nullptr},
        {"60 again", "60", 2, false, nullptr},
        {"every account", nullptr, 4, true, "40"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const DayState before = state();
        const std::optional<plat::FileStamp> stamp = plat::StampOfFile(Day().DayFilePath);
        DialogScript::clear();
        w.Check1->setChecked(!s.number);
        if (s.number) {
            choose(w, s.number);
        } else {
            DialogScript::answer(plat::vbOK); // OK per stampare tutti i Conti Vendita
        }
        if (s.asked) DialogScript::answer(plat::vbOK);
        w.Command1_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        const QStringList asked =
            DialogScript::messages().filter("non supera l'ultimo numero emesso");
        if (s.asked) {
            ASSERT_EQ(asked.size(), 1) << DialogScript::messages().join("|").toStdString();
            EXPECT_TRUE(asked[0].contains(
                QStringLiteral("conto vendita %1 non supera l'ultimo numero emesso (60)")
                    .arg(s.asked)))
                << asked[0].toStdString();
        } else {
            EXPECT_TRUE(asked.isEmpty()) << DialogScript::messages().join("|").toStdString();
        }
        EXPECT_EQ(rec->documents().size(), s.printed);
        EXPECT_EQ(storedCounter(), "1");
        EXPECT_EQ(Numbers().LastConsignmentNumber, 1);
        if (!s.writes) {
            EXPECT_TRUE(state() == before);
            EXPECT_EQ(plat::StampOfFile(Day().DayFilePath), stamp);
        }
    }
}

// An account's summary that exists and cannot be read is asked about with
// the print's other questions, before anything is saved: No prints nothing
// and leaves the day file, the counter, the register and the summaries byte
// for byte; Yes prints and replaces it, asking nothing more. Through both
// windows, one account and every account.
TEST_F(ManualPrintFlowTest, AnUnreadableSummaryIsAskedAboutBeforeAnythingChanges) {
    struct Flow {
        const char* what;
        bool manual;
        bool every;
        QString unreadable; // the summary planted unreadable
        QString supplier;   // its account's
    };
    const Flow flows[] = {
        {"automatic, one account", false, false, "03150057.txt", "Pesca Adriatica"},
        {"automatic, every account", false, true, "03150058.txt", "Marea"},
        {"manual, one account", true, false, "03150057.txt", "Pescheria Rossi"},
        {"manual, every account", true, true, "03150058.txt", "Ittica Bianchi"},
    };
    for (const Flow& f : flows) {
        for (const int answer : {plat::vbNo, plat::vbYes}) {
            SCOPED_TRACE(std::string(f.what) + (answer == plat::vbYes ? ", Yes" : ", No"));
            QDir(app.file("2024/CV_NO")).removeRecursively();
            QDir().mkpath(app.file("2024/CV_NO"));
            QFile::remove(IssuedDocumentsFilePath());
            ForgetIssuedDocumentsRegister();
            Numbers().LastConsignmentNumber = 56;
            ASSERT_TRUE(SaveLastNumbers());
            rec->clear();
            if (f.manual)
                loadDay({manual("57", "Pescheria Rossi"), manual("58", "Ittica Bianchi")});
            else
                fourAccounts();
            app.write(cvNo(f.unreadable), "earlier summary\r\n");
            plat::ReadFault fault(f.unreadable);
            // The windows sort the day book as they open: the state is taken
            // with the window open.
            std::optional<DayState> before;
            auto run = [&](auto& w) {
                before = state();
                DialogScript::clear();
                if (f.every) DialogScript::answer(plat::vbOK); // OK per stampare tutti...
                DialogScript::answer(answer);
                // What was not done is told; the automatic window's
                // "fatto..." ends a print.
                if (answer == plat::vbNo || !f.manual) DialogScript::answer(plat::vbOK);
                w.Command1_Click();
            };
            if (f.manual) {
                Zgemmit& w = openManual();
                w.Check1->setChecked(f.every);
                if (!f.every) choose(w, "57");
                run(w);
                UnloadForm<Zgemmit>();
            } else {
                Zvendita& w = openAccounts();
                w.Check1->setChecked(f.every);
                w.MList2->setCurrentRow(0);
                run(w);
                UnloadForm<Zvendita>();
            }
            const QStringList asked =
                DialogScript::messages().filter("Il file riassuntivo esistente non si può leggere");
            ASSERT_EQ(asked.size(), 1) << DialogScript::messages().join("|").toStdString();
            EXPECT_EQ(DialogScript::pending(), 0);
            if (answer == plat::vbNo) {
                // Nothing asked after it: the last word says nothing was done.
                EXPECT_TRUE(DialogScript::messages().last().contains("non è stato sostituito"))
                    << DialogScript::messages().last().toStdString();
                EXPECT_TRUE(rec->documents().isEmpty());
                EXPECT_TRUE(state() == *before);
                EXPECT_EQ(app.read(cvNo(f.unreadable)), QByteArray("earlier summary\r\n"));
            } else {
                EXPECT_FALSE(rec->documents().isEmpty())
                    << DialogScript::messages().join("|").toStdString();
                EXPECT_EQ(app.read(cvNo(f.unreadable)).split('\r').first(), f.supplier);
                EXPECT_FALSE(IssuedDocumentsOfDay(Day().DayKey).isEmpty());
            }
        }
    }
}

// ---- the lists and the caption --------------------------------------------------

// The "stesso numero" mark stands at the end of a longer line: the window
// widens to show it whole, within the screen.
TEST_F(AccountPrintFlowTest, TheSameNumberMarkShowsInTheList) {
    loadDay({numbered("41", SaleRow("Pescheria Rossi", "Orata", "1", "10")),
             numbered("41", SaleRow("Ittica Bianchi", "Orata", "1", "10"))});
    Zvendita& w = openAccounts();
    w.resize(547, 538); // the editor's size, where the window opens
    w.FillAccountList();
    w.show();
    QCoreApplication::processEvents();
    const QFontMetrics metrics(w.MList2->font());
    for (int i = 0; i < w.MList2->count(); ++i) {
        QListWidgetItem* item = w.MList2->item(i);
        ASSERT_TRUE(item->text().contains("<<< stesso numero di "));
        const QRect where = w.MList2->visualItemRect(item);
        EXPECT_LE(where.left() + metrics.horizontalAdvance(item->text()),
                  w.MList2->viewport()->width())
            << item->text().toStdString();
    }
    EXPECT_TRUE(w.screen()->availableGeometry().contains(w.frameGeometry()));
}

// A consignment counter line that cannot be read is shown as "?", never as
// the 0 it is held as.
TEST_F(AccountPrintFlowTest, AnUnreadableCounterIsShownAsAQuestionMark) {
    plat::WriteLines(Paths().LastNumbersFilePath, {"t", "4x0", "1", "2", "3"});
    DialogScript::answer(plat::vbOK); // the unreadable line is told
    LoadLastNumbers();
    loadDay({numbered("41", SaleRow("Pescheria Rossi", "Orata", "1", "10"))});
    DialogScript::clear();
    Zvendita& w = openAccounts();
    EXPECT_EQ(w.windowTitle(), "Conti Vendita del 15/03/2024 Ultimo ncv=?");
}

// "Stampa Tutti i CV" through the window: every account composed and asked
// about first, then the register, the day file and the counter in one save
// before the first paper. Printed again as they were, nothing is saved or
// asked. With one account changed since, the register's one question names
// it: Cancel, or a failed save (told), prints nothing and changes nothing;
// OK prints them all after one save.
TEST_F(AccountPrintFlowTest, PrintAllAsksAndSavesOnceBeforeTheFirstPaper) {
    fourAccounts();
    Zvendita& w = openAccounts();
    w.Check1->setChecked(true);
    QStringList steps;
    QList<IssuedDocument> registeredAtFirstPaper;
    const auto printAll = [&] {
        steps.clear();
        registeredAtFirstPaper.clear();
        plat::AtomicBatch::SetStepHook([&](const QString& step) {
            if (step.startsWith("stampa del conto vendita") && steps.filter("stampa").isEmpty()) {
                ForgetIssuedDocumentsRegister(); // read back from the disk
                registeredAtFirstPaper = IssuedDocumentsOfDay(Day().DayKey);
            }
            steps << step;
        });
        w.Command1_Click();
        plat::AtomicBatch::SetStepHook({});
    };
    const auto groupsSaved = [&] { return steps.filter(QRegularExpression("^elenco ")).size(); };

    DialogScript::answer(plat::vbOK); // OK per stampare tutti i Conti Vendita...
    DialogScript::answer(plat::vbOK); // fatto...
    printAll();
    EXPECT_EQ(DialogScript::messages().last(), "fatto...");
    EXPECT_EQ(rec->documents().size(), 4);
    EXPECT_EQ(groupsSaved(), 1);
    EXPECT_EQ(registeredAtFirstPaper.size(), 4);
    EXPECT_EQ(summaryNames(),
              (QStringList{"03150057.txt", "03150058.txt", "03150059.txt", "03150060.txt"}));

    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    printAll();
    EXPECT_EQ(DialogScript::messages().size(), 2);
    EXPECT_EQ(rec->documents().size(), 8);
    EXPECT_EQ(groupsSaved(), 0);

    // Marea's price corrected in the day book (as the editor saves it).
    for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
        if (Data().DayBookTable(DayField::Supplier, r) == "Marea")
            Data().DayBookTable(DayField::Price, r) = "5";
    ASSERT_TRUE(SaveDayBook());
    const DayState before = state(&w.ConsignmentAccountList);
    struct Case {
        const char* what;
        int answer;     // to the register's question
        bool diskFails; // the day file cannot be written
        int printed;
    };
    const Case cases[] = {
        {"Cancel", plat::vbCancel, false, 0},
        {"a failed save", plat::vbOK, true, 0},
        {"OK", plat::vbOK, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec->clear();
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        DialogScript::answer(c.answer);
        if (c.diskFails) DialogScript::answer(plat::vbOK); // the failed save told
        DialogScript::answer(plat::vbOK);                  // fatto...
        {
            std::optional<plat::WriteFault> fault;
            if (c.diskFails)
                fault.emplace(plat::WriteStage::Write, QFileInfo(Day().DayFilePath).fileName());
            printAll();
        }
        ASSERT_GE(DialogScript::messages().size(), 2);
        // Only the changed account is named.
        EXPECT_TRUE(DialogScript::messages()[1].contains("conto vendita 58 (Marea)"))
            << DialogScript::messages()[1].toStdString();
        EXPECT_FALSE(DialogScript::messages()[1].contains("57"));
        EXPECT_EQ(rec->documents().size(), c.printed);
        if (c.printed == 0) {
            EXPECT_TRUE(state(&w.ConsignmentAccountList) == before);
            EXPECT_NE(DialogScript::messages().last(), "fatto...");
        } else {
            EXPECT_EQ(groupsSaved(), 1);
            EXPECT_EQ(DialogScript::messages().last(), "fatto...");
        }
        if (c.diskFails) {
            ASSERT_GE(DialogScript::messages().size(), 3);
            EXPECT_TRUE(DialogScript::messages()[2].contains(Day().DayFilePath))
                << DialogScript::messages()[2].toStdString();
        }
    }
}

// A kill at any step of "Stampa Tutti i CV", then a start: every account on
// paper is in the register and the day file, with the counter at or above
// its number; printing all again asks nothing and prints every account.
TEST_F(AccountPrintFlowTest, AKillAtAnyStepOfPrintAllLosesNoAccountOnPaper) {
    fourAccounts();
    Numbers().LastConsignmentNumber = 56;
    ASSERT_TRUE(SaveLastNumbers());
    const QByteArray dayStart = app.read(dayName());
    const QByteArray counterStart = app.read("_2020_ncv.txt");
    const auto reopen = [] {
        LoadLastNumbers();
        LoadDayBook();
    };
    const auto printAll = [&] {
        Zvendita& w = openAccounts();
        w.Check1->setChecked(true);
        DialogScript::answer(plat::vbOK);
        DialogScript::answer(plat::vbOK);
        w.Command1_Click();
        UnloadForm<Zvendita>();
    };
    QStringList steps;
    plat::AtomicBatch::SetStepHook([&](const QString& step) { steps << step; });
    printAll();
    plat::AtomicBatch::SetStepHook({});
    ASSERT_EQ(rec->documents().size(), 4);
    ASSERT_GE(steps.filter("stampa del conto vendita").size(), 4);

    for (int k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].toStdString() + " (" + std::to_string(k) + ")");
        restoreDay(dayStart, counterStart);
        reopen();
        rec->clear();
        DialogScript::clear();
        EXPECT_TRUE(KilledAtStep(k, printAll));
        if (FormLoaded<Zvendita>()) UnloadForm<Zvendita>();
        QStringList onPaper;
        for (const plat::RecordedDocument& d : rec->documents())
            onPaper << d.name.section('_', 1, 1);

        plat::RemoveSaveLeftovers(app.path());
        reopen();
        QStringList registered;
        for (const IssuedDocument& d : IssuedDocumentsOfDay(Day().DayKey))
            registered << QString::number(d.number);
        for (const QString& number : std::as_const(onPaper)) {
            EXPECT_TRUE(registered.contains(number)) << number.toStdString();
            EXPECT_GE(Numbers().LastConsignmentNumber, number.toInt());
            EXPECT_TRUE(fileNumbers().contains(number)) << number.toStdString();
        }

        rec->clear();
        DialogScript::clear();
        printAll();
        EXPECT_EQ(rec->documents().size(), 4);
        EXPECT_EQ(DialogScript::messages().size(), 2)
            << DialogScript::messages().join("|").toStdString();
    }
}

} // namespace
