// The consignment window end to end, offscreen, with scripted boxes: the
// numbering as it opens, the print command over one or all accounts, the
// data-change step, renumbering, the preview, the keys and the closing.

#include "ConsignmentTestSupport.h"

#include "consignment/AccountNumbering.h"
#include "consignment/AccountPrintFlow.h"
#include "consignment/SaleAccount.h"
#include "consignment/Zvendita.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "editor/AddRow.h"
#include "editor/RowStore.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/EditorBoxes.h"
#include "store/IssuedDocuments.h"
#include "store/YearLedger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>

#include <QListWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using plat::DialogScript;

class ZvenditaTest : public ConsignmentDayTest {
protected:
    plat::RecordingPrinterDevice* rec = nullptr;

    void SetUp() override {
        ConsignmentDayTest::SetUp();
        rec = RecordingA4Printer();
        Numbers().LastConsignmentNumber = 40;
        ASSERT_TRUE(SaveLastNumbers());
        Vals().Today = QDate(2024, 3, 15);
        plat::WriteLines(Paths().SettingsFilePath, {QStringLiteral("[VELMO]")});
    }
    void TearDown() override {
        if (FormLoaded<Zvendita>()) UnloadForm<Zvendita>();
    }

    // Writes the day file and loads it.
    void day(const QList<QStringList>& rows) { loadDay(rows); }

    Zvendita& open() {
        Zvendita& w = TheForm<Zvendita>();
        w.Form_Load();
        return w;
    }

    // The day of two accounts (Pescheria Rossi, Ittica Bianchi) saved
    // without paper by "print every account", OK to both questions.
    Zvendita& saveTwoAccountsWithoutPaper() {
        day({SaleRow("Pescheria Rossi", "Orata", "10", "10"),
             SaleRow("Ittica Bianchi", "Spigola", "5", "10", "22")});
        Zvendita& w = open();
        w.Check1->setChecked(true);
        w.Check3->setChecked(true);
        DialogScript::answer(plat::vbOK);
        DialogScript::answer(plat::vbOK); // fatto...
        w.Command1_Click();
        return w;
    }

    static QStringList listLines(const Zvendita& w) {
        QStringList out;
        for (int i = 0; i < w.MList2->count(); ++i)
            out << w.MList2->item(i)->text();
        return out;
    }
};

// Opening numbers, dates and sorts the window's own list; the day book (its
// rows and their order), the day file and the counter stay as they were
// until a command that asks ("Salva_Numerazione" here) writes the list, a
// date typed on a row with it. Numbers saved and never printed move no
// counter.
TEST_F(ZvenditaTest, OpeningNumbersTheListAndChangesNothingUntilACommandAsks) {
    QStringList numbered = SaleRow("DELTA", "Orata", "1", "10");
    numbered[DayField::AccountNumber - 1] = "12";
    QStringList dated = SaleRow("BETA", "Orata", "1", "10");
    dated[DayField::AccountDate - 1] = "14/03/2024";
    day({dated, SaleRow("GAMMA", "Orata", "2", "10"), numbered, SaleRow("ALFA", "Sarda", "3", "10"),
         SaleRow("ALFA", "Orata", "1", "10"), [] {
             QStringList r = SaleRow("EPSILON", "Orata", "1", "10");
             r[DayField::AccountNumber - 1] = "9999";
             return r;
         }()});
    const QString dayName = QDir(app.path()).relativeFilePath(Day().DayFilePath);
    const QByteArray dayFile = app.read(dayName);
    const QByteArray counter = app.read("_2020_ncv.txt");
    const TextTable book = Data().DayBookTable;
    Zvendita& w = open();
    // Built from the supplier that sorts last: GAMMA 41, EPSILON (9999) 42, DELTA
    // keeps 12, BETA 43, ALFA 44.
    EXPECT_EQ(listLines(w).size(), 5);
    QStringList order;
    for (int i = 1; i <= w.ConsignmentAccountList.rowCount(); ++i)
        order << w.ConsignmentAccountList(AccountColumn::Number, i) + " " +
                     w.ConsignmentAccountList(AccountColumn::Date, i) + " " +
                     w.ConsignmentAccountList(AccountColumn::Supplier, i);
    EXPECT_EQ(order,
              QStringList({"12 15/03/2024 DELTA", "41 15/03/2024 GAMMA", "42 15/03/2024 EPSILON",
                           "43 14/03/2024 BETA", "44 15/03/2024 ALFA"}));
    EXPECT_EQ(w.MList2->currentRow(), 0);
    EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("12"));
    EXPECT_EQ(w.Text1[2]->text(), QStringLiteral("DELTA"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Conti Vendita del 15/03/2024 Ultimo ncv=40"));
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    // Nothing of the day has changed: not its file, not its rows, not their
    // order, not the counter.
    EXPECT_EQ(app.read(dayName), dayFile);
    EXPECT_EQ(app.read("_2020_ncv.txt"), counter);
    EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
    EXPECT_TRUE(Data().DayBookTable == book);
    EXPECT_FALSE(Data().DayBookChanged);

    DialogScript::answer(plat::vbOK); // ok per salvare i numeri di conto vendita....
    DialogScript::answer(plat::vbOK); // fatto...
    w.Menu_Salva_Click();
    EXPECT_EQ(fileNumbers("ALFA"), QStringList({"44", "44"}));
    EXPECT_EQ(fileNumbers("BETA"), QStringList({"43"}));
    EXPECT_EQ(fileNumbers("DELTA"), QStringList({"12"}));
    EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
    EXPECT_EQ(app.read("_2020_ncv.txt"), counter);
    for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
        EXPECT_EQ(Data().DayBookTable(DayField::AccountDate, r),
                  Data().DayBookTable(DayField::Supplier, r) == "BETA"
                      ? QStringLiteral("14/03/2024")
                      : QStringLiteral("15/03/2024"));
    EXPECT_TRUE(app.read(dayName).contains("\t14/03/2024\t"));
}

// One account number, one supplier: a number the register holds as printed
// for another supplier (the counter typed lower at the start) is skipped
// when the window numbers, and refused, naming both suppliers, when an
// account carrying it is printed: nothing reaches paper, the register or the
// day file then.
TEST_F(ZvenditaTest, AnotherSuppliersPrintedNumberIsSkippedAndRefused) {
    struct Case {
        const char* what;
        const char* alfaCarries; // ALFA's number in the day file
        const char* listed;      // ALFA's number in the list
        bool printed;
    } cases[] = {
        {"numbered by the window", "", "42", true},
        {"carried by the day's rows", "41", "41", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(app.file("2024/CV_NO")).removeRecursively();
        QDir().mkpath(app.file("2024/CV_NO"));
        QFile::remove(app.file("2024/_Documenti_emessi.txt"));
        ForgetIssuedDocumentsRegister();
        // OMEGA's account 41, printed on the 14th; the counter typed back to
        // 40 at the start.
        Day().DayKey = "20240314";
        ASSERT_TRUE(ClearDocumentsForPaper(
            {{IssuedKind::ConsignmentAccount, 41, "OMEGA", QByteArray(20, 'o')}}));
        Numbers().LastConsignmentNumber = 40;
        ASSERT_TRUE(SaveLastNumbers());
        Day().DayKey = "20240315";
        QStringList alfa = SaleRow("Pescheria Rossi", "Orata", "1", "10");
        alfa[DayField::AccountNumber - 1] = c.alfaCarries;
        day({alfa});
        const QString dayName = QDir(app.path()).relativeFilePath(Day().DayFilePath);
        const QByteArray dayFile = app.read(dayName);
        const QByteArray issued = app.read("2024/_Documenti_emessi.txt");
        const qsizetype printedBefore = rec->documents().size();
        Zvendita& w = open();
        EXPECT_EQ(w.ConsignmentAccountList(AccountColumn::Number, 1), c.listed);
        // The caption shows the last number the list numbers on from: OMEGA's
        // account on paper, above the counter held.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Conti Vendita del 15/03/2024 Ultimo ncv=41"));
        EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
        EXPECT_EQ(app.read(dayName), dayFile);
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // fatto... or the refusal
        w.Command1_Click();
        const QStringList said = DialogScript::messages();
        ASSERT_EQ(said.size(), 1);
        if (c.printed) {
            EXPECT_EQ(said[0], "fatto...");
            EXPECT_EQ(rec->documents().size() - printedBefore, 1);
            EXPECT_EQ(fileNumbers("Pescheria Rossi"), QStringList{c.listed});
            EXPECT_EQ(storedCounter(), QString::fromLatin1(c.listed));
        } else {
            EXPECT_EQ(
                said[0],
                "Un numero di conto vendita non può essere dato a due fornitori:\r\n"
                "conto vendita 41 per Pescheria Rossi (0001): è stato stampato il 14/03/2024 per "
                "OMEGA\r\nIl numero non è stato cambiato.");
            EXPECT_EQ(DialogScript::log()[0].buttons & 0x7, plat::vbOKOnly);
            EXPECT_EQ(rec->documents().size(), printedBefore);
            EXPECT_EQ(app.read(dayName), dayFile);
            EXPECT_EQ(app.read("2024/_Documenti_emessi.txt"), issued);
            EXPECT_TRUE(QDir(app.file("2024/CV_NO")).entryList(QDir::Files).isEmpty());
        }
        UnloadForm<Zvendita>();
    }
}

// The list's numbers reach the day file with the print that asks for them:
// a save that fails there gives no number. The day book and the counter
// hold none the day file lacks, the counter file is as it was and the next
// start finds nothing to finish; no paper.
TEST_F(ZvenditaTest, AFailedSaveAtThePrintGivesNoNumber) {
    // A folder that does not sync once the files are renamed fails no save:
    // the group's list on the disk makes them new whatever the disk keeps.
    enum class Fault { DayFileIsAFolder, Rename, Sync };
    for (Fault fault : {Fault::DayFileIsAFolder, Fault::Rename, Fault::Sync}) {
        SCOPED_TRACE(int(fault));
        day({SaleRow("Pescheria Rossi", "Orata", "1", "10"),
             SaleRow("Ittica Bianchi", "Orata", "1", "10")});
        Numbers().LastConsignmentNumber = 40;
        ASSERT_TRUE(SaveLastNumbers());
        const QByteArray counter = app.read("_2020_ncv.txt");
        const QString dayName = QDir(app.path()).relativeFilePath(Day().DayFilePath);
        const QByteArray dayFile = app.read(dayName);
        ASSERT_FALSE(dayFile.isEmpty());
        Zvendita& w = open();
        w.Check1->setChecked(true);
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // OK per stampare tutti i Conti Vendita...
        DialogScript::answer(plat::vbOK); // the failed save
        const qsizetype printed = rec->documents().size();
        if (fault == Fault::DayFileIsAFolder) {
            QFile::remove(Day().DayFilePath);
            QDir().mkpath(Day().DayFilePath);
            w.Command1_Click();
        } else {
            plat::WriteFault once(fault == Fault::Rename ? plat::WriteStage::Rename
                                                         : plat::WriteStage::Commit,
                                  QFileInfo(Day().DayFilePath).fileName(), 0);
            w.Command1_Click();
            EXPECT_EQ(once.failures(), 1);
        }
        EXPECT_EQ(DialogScript::pending(), 0) << DialogScript::messages().join("|").toStdString();
        EXPECT_EQ(DialogScript::messages().filter("durante il salvataggio").size(), 1);
        EXPECT_FALSE(DialogScript::messages().contains("fatto..."));
        EXPECT_EQ(rec->documents().size(), printed);
        for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
            EXPECT_EQ(Data().DayBookTable(DayField::AccountNumber, r), "");
        EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(app.read("_2020_ncv.txt"), counter);
            if (fault != Fault::DayFileIsAFolder) {
                EXPECT_EQ(app.read(dayName), dayFile);
            }
            QStringList unfinished;
            plat::RemoveSaveLeftovers(app.path(), 3, &unfinished);
            EXPECT_TRUE(unfinished.isEmpty()) << unfinished.join(' ').toStdString();
        }
        UnloadForm<Zvendita>();
        if (fault == Fault::DayFileIsAFolder) QDir(Day().DayFilePath).removeRecursively();
    }
}

// The window opens over the editor, narrower than its menu bar: every menu,
// "?" last, stays in the bar instead of behind its "»".
TEST_F(ZvenditaTest, EveryMenuShowsOverANarrowEditor) {
    day({SaleRow("ALFA", "Orata", "1", "10")});
    Zvendita& w = open();
    w.resize(547, 538); // the editor's size
    w.show();
    ASSERT_EQ(w.menuBar->actions().last(), w.MenuAiuto);
    for (QAction* a : w.menuBar->actions()) {
        const QRect r = w.menuBar->actionGeometry(a);
        EXPECT_FALSE(r.isEmpty()) << a->text().toStdString();
        EXPECT_LE(r.right(), w.menuBar->width() - 1) << a->text().toStdString();
    }
}

TEST_F(ZvenditaTest, ReprintingAnOldDayNeverRewindsTheLastNumber) {
    QStringList a = SaleRow("Pescheria Rossi", "Orata", "1", "10");
    a[DayField::AccountNumber - 1] = "12";
    QStringList b = SaleRow("Ittica Bianchi", "Orata", "1", "10");
    b[DayField::AccountNumber - 1] = "13";
    day({a, b});
    Zvendita& w = open();
    w.Check1->setChecked(true);
    w.Check3->setChecked(true);
    DialogScript::answer(plat::vbOK); // OK per salvare tutti
    DialogScript::answer(plat::vbOK); // fatto...
    w.Command1_Click();
    EXPECT_EQ(DialogScript::messages().last(), "fatto...");
    EXPECT_EQ(QDir(app.file("2024/CV_NO")).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
    EXPECT_EQ(app.read("_2020_ncv.txt").split('\r').value(1).trimmed(), QByteArray("40"));
}

TEST_F(ZvenditaTest, TwoAccountsUnderOneNumberAreShownAndRefusedBeforeAnyFile) {
    Data().Suppliers.appendRow(
        {"0003", "Mare Blu", "", "Via Riva 3", "60100 Ancona", "01122334455", "8", "MBL", ""});
    QStringList a = SaleRow("Pescheria Rossi", "Orata", "1", "10");
    a[DayField::AccountNumber - 1] = "41";
    QStringList b = SaleRow("Ittica Bianchi", "Orata", "2", "10");
    b[DayField::AccountNumber - 1] = "041";
    QStringList c = SaleRow("Mare Blu", "Orata", "2", "10");
    c[DayField::AccountNumber - 1] = "42";
    day({a, b, c});
    Zvendita& w = open();
    const QStringList lines = listLines(w);
    EXPECT_TRUE(lines[0].endsWith("<<< stesso numero di Ittica Bianchi")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("<<< stesso numero di Pescheria Rossi"))
        << lines[1].toStdString();
    EXPECT_FALSE(lines[2].contains("<<<"));
    w.Check1->setChecked(true);
    w.Check3->setChecked(true);
    DialogScript::answer(plat::vbOK); // OK per salvare tutti
    DialogScript::answer(plat::vbOK); // the first of the two refused
    DialogScript::answer(plat::vbOK); // the second refused
    w.Command1_Click();
    const QStringList m = DialogScript::messages();
    ASSERT_EQ(m.size(), 3) << m.join("|").toStdString();
    EXPECT_TRUE(m[1].startsWith("Il numero di conto vendita 41 è dato a due fornitori: "
                                "Pescheria Rossi e Ittica Bianchi."))
        << m[1].toStdString();
    EXPECT_TRUE(m[2].startsWith("Il numero di conto vendita 041 è dato a due fornitori: "
                                "Ittica Bianchi e Pescheria Rossi."))
        << m[2].toStdString();
    // Only Mare Blu's summary was written; no "fatto...".
    EXPECT_EQ(QDir(app.file("2024/CV_NO")).entryList(QDir::Files).size(), 1);
}

// A cancelled print says no "fatto..." and leaves the printer as it was.
TEST_F(ZvenditaTest, ACancelledPrintQuestionIsNotFollowedByFatto) {
    day({SaleRow("Pescheria Rossi", "Orata", "1", "10")});
    Zvendita& w = open();
    plat::CurrentPrinter().setOrientation(plat::vbPRORLandscape);
    // Printing every account, cancelled.
    w.Check1->setChecked(true);
    DialogScript::answer(plat::vbCancel);
    w.Command1_Click();
    // Changed boxes, their update cancelled.
    w.Check1->setChecked(false);
    w.Text1[3]->setText("changed");
    DialogScript::answer(plat::vbCancel);
    w.Command1_Click();
    EXPECT_FALSE(DialogScript::messages().contains("fatto..."));
    EXPECT_TRUE(rec->documents().isEmpty());
    EXPECT_EQ(plat::CurrentPrinter().Orientation(), plat::vbPRORLandscape);
    // Printed, the sheet is upright.
    w.Text1[3]->setText(w.ConsignmentAccountList(AccountColumn::TransportDocRef, 1));
    DialogScript::answer(plat::vbOK); // fatto...
    w.Command1_Click();
    EXPECT_EQ(rec->documents().size(), 1);
    EXPECT_EQ(plat::CurrentPrinter().Orientation(), plat::vbPRORPortrait);
}

TEST_F(ZvenditaTest, PrintAllWithCheckOnlyWritesEverySummaryAndPrintsNothing) {
    Zvendita& w = saveTwoAccountsWithoutPaper();
    EXPECT_EQ(DialogScript::log()[0].text,
              QStringLiteral("OK per salvare tutti i Conti Vendita  (senza stampare)...\r\n(i dati "
                             "devono essere stati aggiornati)\r\nConti vendita del 15/03/2024: "
                             "n. 41 Pescheria Rossi, n. 42 Ittica Bianchi"));
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("fatto..."));
    EXPECT_TRUE(rec->documents().isEmpty());
    // Ittica Bianchi sorts first: 42; Pescheria Rossi 41.
    EXPECT_EQ(app.read(cvNo("03150041.txt")).split('\r').first(), QByteArray("Pescheria Rossi"));
    EXPECT_EQ(
        app.read(cvNo("03150042.txt")),
        QByteArray(
            "Ittica "
            "Bianchi\r\n50,00\r\n,00\r\n50,00\r\n11,00\r\n,00\r\n,00\r\n61,00\r\n,00\r\n61,00\r\n"
            "no\r\n,00\r\n,00\r\n"));
    EXPECT_TRUE(w.windowTitle().startsWith(
        QStringLiteral("Conti Vendita...pronto... del 15/03/2024 Ultimo ncv=")))
        << w.windowTitle().toStdString();
    EXPECT_TRUE(w.Check2->isVisibleTo(&w));
}

// Started with the program folder given relative ("VELMORINA_DIR=data" from
// the folder above it): the start makes it absolute once, and printing every
// account saves every summary.
TEST_F(ZvenditaTest, PrintAllWithTheProgramFolderGivenRelative) {
    const QFileInfo folder(app.path());
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    qputenv("VELMORINA_DIR", QFile::encodeName(folder.fileName()));
    InitProgramPaths();
    EXPECT_EQ(Paths().AppFolder, folder.absoluteFilePath());
    EXPECT_EQ(plat::AppFolder(), folder.absoluteFilePath());
    Day().YearFolder = JoinPath(Paths().AppFolder, QStringLiteral("2024"));
    Day().DayFilePath = JoinPath(Day().YearFolder, QStringLiteral("20240315.txt"));
    saveTwoAccountsWithoutPaper();
    QDir::setCurrent(current);
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("fatto..."))
        << DialogScript::messages().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(app.file(cvNo("03150041.txt"))));
    EXPECT_TRUE(QFile::exists(app.file(cvNo("03150042.txt"))));
}

TEST_F(ZvenditaTest, PrintAllGoesOnPastAMissingSupplierWithItsMessage) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10"),
         SaleRow("Sconosciuto", "Orata", "1", "10")});
    Zvendita& w = open();
    w.Check1->setChecked(true);
    w.Combo2->setCurrentIndex(1);
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK); // not found
    w.Command1_Click();
    EXPECT_TRUE(DialogScript::messages().contains(
        "Attenzione:\r\nSconosciuto\r\nnon trovato\r\ncorreggere l'anagrafica dei fornitori."));
    // One account was not printed: the run does not end with "fatto...".
    EXPECT_FALSE(DialogScript::messages().contains("fatto..."));
    EXPECT_EQ(rec->documents().size(), 2); // two copies of the one account found
    EXPECT_TRUE(app.exists(cvNo("03150042.txt")));
    EXPECT_FALSE(app.exists(cvNo("03150041.txt")));
}

// One account printed with F2: "fatto..." ends the command only when the
// account was printed; a supplier missing from the registry prints nothing
// and is told, with no "fatto..." after it. A number the list gave below the
// printed account reaches the day file with it: no counter passes a number
// no row carries.
TEST_F(ZvenditaTest, APrintOfOneAccountSaysDoneOnlyWhenItWasPrinted) {
    const struct {
        const char* supplier; // the account selected
        const char* told;
        int documents;
        const char* other;   // the other supplier
        const char* otherOn; // his number in the day file afterwards
    } cases[] = {
        // The list's lower number reaches the day with the printed account.
        {"Pescheria Rossi", "fatto...", 1, "Sconosciuto", "41"},
        {"Sconosciuto",
         "Attenzione:\r\nSconosciuto\r\nnon trovato\r\ncorreggere l'anagrafica dei fornitori.", 0,
         "Pescheria Rossi", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supplier);
        day({SaleRow("Pescheria Rossi", "Orata", "10", "10"),
             SaleRow("Sconosciuto", "Orata", "1", "10")});
        Zvendita& w = open();
        ASSERT_EQ(w.MList2->count(), 2);
        for (int i = 0; i < w.MList2->count(); ++i)
            if (w.MList2->item(i)->text().contains(c.supplier)) w.MList2->setCurrentRow(i);
        ASSERT_TRUE(w.MList2->currentItem()->text().contains(c.supplier));
        const qsizetype printed = rec->documents().size();
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        w.Command1_Click();
        EXPECT_EQ(DialogScript::messages(), QStringList{c.told});
        EXPECT_EQ(rec->documents().size() - printed, c.documents);
        EXPECT_EQ(fileNumbers(c.other), QStringList{c.otherOn});
        UnloadForm<Zvendita>();
    }
}

TEST_F(ZvenditaTest, ChangedBoxesAreAppliedThenTheSameAccountPrinted) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10"),
         SaleRow("Pescheria Rossi", "Orata", "1", "-10"),
         SaleRow("Ittica Bianchi", "Spigola", "5", "10")});
    Zvendita& w = open();
    w.MList2->setCurrentRow(0); // 41 Pescheria Rossi
    ASSERT_EQ(w.Text1[2]->text(), QStringLiteral("Pescheria Rossi"));
    w.Text1[3]->setText("DDT 9");
    w.Text1[4]->setText("5");
    w.Text1[5]->setText("10");
    DialogScript::answer(plat::vbOK); // OK per aggiornare i dati....
    DialogScript::answer(plat::vbOK); // OK per continuare con i dati immessi...
    DialogScript::answer(plat::vbOK); // fatto...
    w.Command1_Click();
    EXPECT_EQ(DialogScript::messages(),
              QStringList({"OK per aggiornare i dati....\r\nIl conto vendita n. 41 del "
                           "15/03/2024 di Pescheria Rossi.",
                           "OK per continuare con i dati immessi...\r\nIl conto vendita n. 41 del "
                           "15/03/2024 di Pescheria Rossi.",
                           "fatto..."}));
    const TextTable& book = Data().DayBookTable;
    for (int r = 1; r <= book.rowCount(); ++r) {
        if (book(DayField::Supplier, r) != "Pescheria Rossi") continue;
        EXPECT_EQ(book(DayField::AccountTransportRef, r), QStringLiteral("DDT 9"));
        EXPECT_EQ(book(DayField::AdvanceExpenses, r), QStringLiteral("5"));
        EXPECT_EQ(book(DayField::Commission, r), QStringLiteral("10"));
    }
    ASSERT_EQ(rec->documents().size(), 1);
    // Named after its number, supplier and day in the queue and as a PDF file.
    EXPECT_EQ(rec->lastDocument().name, QStringLiteral("ContoVendita_41_Pescheria-Rossi_20240315"));
    EXPECT_NE(rec->findText("Pescheria Rossi"), nullptr);
    EXPECT_NE(rec->findText("DDT 9"), nullptr);
    // 100 - 10, commission 10%: 81 + VAT 8,10 = 89,10, less 5 expenses.
    EXPECT_NE(rec->findText("84,10"), nullptr);
    const QList<QByteArray> summary = app.read(cvNo("03150041.txt")).split('\n');
    EXPECT_EQ(summary.value(1), QByteArray("90,00\r"));
    EXPECT_EQ(summary.value(9), QByteArray("84,10\r"));
}

// A sale typed after its supplier's account was printed with expenses joins
// the account: the reprint that its new line makes ask keeps the expenses
// and the date typed for the account.
TEST_F(ZvenditaTest, ASaleTypedAfterThePrintKeepsTheAccountsExpensesOnTheReprint) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10"),
         SaleRow("Ittica Bianchi", "Spigola", "5", "10")});
    {
        Zvendita& w = open();
        w.MList2->setCurrentRow(0); // 41 Pescheria Rossi
        ASSERT_EQ(w.Text1[2]->text(), QStringLiteral("Pescheria Rossi"));
        w.Text1[1]->setText("14/03/2024");
        w.Text1[4]->setText("5");
        DialogScript::answer(plat::vbOK); // OK per aggiornare i dati....
        DialogScript::answer(plat::vbOK); // OK per continuare con i dati immessi...
        DialogScript::answer(plat::vbOK); // fatto...
        w.Command1_Click();
        UnloadForm<Zvendita>();
    }
    ASSERT_EQ(rec->documents().size(), 1);
    const QList<QByteArray> printed = app.read(cvNo("03140041.txt")).split('\n');
    ASSERT_EQ(printed.value(8), QByteArray("5,00\r"));

    // The editor's new line of the same supplier, a crate more of orata.
    EntryBoxes b;
    const QStringList typed = SaleRow("Pescheria Rossi", "Orata", "2", "10");
    for (int f = 1; f <= DayField::Count; ++f)
        if (EditorBoxOf(f) >= 0 && f <= typed.size()) b[size_t(EditorBoxOf(f))] = typed[f - 1];
    PrepareAddedRow(b, false);
    StoreDayBookRow(b, AppendEmptyDayBookRow());
    const TextTable list = BuildAccountRows(DayBookSortedBy(DayField::Supplier));
    bool found = false;
    for (int r = 1; r <= list.rowCount(); ++r) {
        if (list(AccountColumn::Supplier, r).trimmed() != QStringLiteral("Pescheria Rossi"))
            continue;
        found = true;
        EXPECT_EQ(list(AccountColumn::Number, r).trimmed(), QStringLiteral("41"));
        EXPECT_EQ(list(AccountColumn::Date, r), QStringLiteral("14/03/2024"));
        EXPECT_EQ(list(AccountColumn::AdvanceExpenses, r), QStringLiteral("5"));
    }
    EXPECT_TRUE(found);

    // The reprint asks (its lines changed) and keeps the expenses.
    Zvendita& w = open();
    w.MList2->setCurrentRow(0);
    ASSERT_EQ(w.Text1[2]->text(), QStringLiteral("Pescheria Rossi"));
    EXPECT_EQ(w.Text1[4]->text(), QStringLiteral("5"));
    DialogScript::clear();
    DialogScript::answer(plat::vbOK); // Questi numeri sono già su documenti stampati...
    DialogScript::answer(plat::vbOK); // fatto...
    w.Command1_Click();
    // The question names the new line, and no change of the expenses.
    const QString question = DialogScript::messages().value(0);
    EXPECT_TRUE(question.contains(QStringLiteral("conto vendita 41 (Pescheria Rossi)")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("con righe diverse"))) << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("spese"))) << question.toStdString();
    ASSERT_EQ(rec->documents().size(), 2);
    const QList<QByteArray> reprinted = app.read(cvNo("03140041.txt")).split('\n');
    EXPECT_EQ(reprinted.value(1), QByteArray("120,00\r"));
    EXPECT_EQ(reprinted.value(8), QByteArray("5,00\r"));
}

TEST_F(ZvenditaTest, ARateInNoClassIsReportedAndTheAccountNotPrinted) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10"),
         SaleRow("Pescheria Rossi", "Rombo", "1", "30", "5")});
    Zvendita& w = open();
    DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("Rombo"));
    EXPECT_TRUE(DialogScript::messages()[0].contains("aliquota \"5\""));
    EXPECT_TRUE(rec->documents().isEmpty());
    EXPECT_FALSE(app.exists(cvNo("03150041.txt")));
}

TEST_F(ZvenditaTest, APriceThatIsNotANumberIsReportedAndTheAccountNotPrinted) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10"),
         SaleRow("Pescheria Rossi", "Rombo", "1", "12,x"),
         SaleRow("Pescheria Rossi", "Sarda", "1", "0")});
    Zvendita& w = open();
    DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("Rombo  prezzo \"12,x\""));
    EXPECT_FALSE(DialogScript::messages()[0].contains("Sarda"));
    EXPECT_TRUE(rec->documents().isEmpty());
    EXPECT_FALSE(app.exists(cvNo("03150041.txt")));
}

TEST_F(ZvenditaTest, AFailedSummaryIsReportedAndNotFollowedByFatto) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10")});
    QDir(app.file("2024/CV_NO")).removeRecursively();
    Zvendita& w = open();
    w.Check3->setChecked(true);
    DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(
        "Errore durante il salvataggio del file riassuntivo"));
}

// An account that did not reach paper (or its PDF file) is not summarised,
// since the yearly check would count it, and the command does not end with
// "fatto...": each failure names the account, the printer and the reason.
TEST_F(ZvenditaTest, AFailedPrintWritesNoSummaryAndNoFatto) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10"),
         SaleRow("Ittica Bianchi", "Orata", "1", "10")});
    Zvendita& w = open(); // Pescheria Rossi 41, Ittica Bianchi 42
    // The two accounts are in the day file and the register of issued
    // documents before the disk fills: the print itself is what fails here.
    DialogScript::answer(plat::vbOK); // ok per salvare i numeri...
    DialogScript::answer(plat::vbOK); // fatto...
    w.Menu_Salva_Click();
    DialogScript::clear();
    for (int r = 1; r <= 2; ++r)
        ASSERT_TRUE(ClearDocumentsForPaper(
            {ComposeAccount(Data().DayBookTable, w.ConsignmentAccountList.row(r).toList(), false,
                            AccountPrintOptions{})
                 .document()}));
    struct Case {
        const char* what;
        std::function<void()> printer;
        const char* reason;
    };
    const Case cases[] = {
        {"the printer refuses", [this] { rec->setRefuseDocuments(true); },
         "la stampante ha rifiutato il documento"},
        {"the PDF file on a full disk",
         [] { ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName())); }, ".pdf: disco pieno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.printer();
        DialogScript::clear();
        w.Check1->setChecked(true);
        DialogScript::answer(plat::vbOK); // OK per stampare tutti i Conti Vendita...
        DialogScript::answer(plat::vbOK);
        DialogScript::answer(plat::vbOK);
        {
            plat::WriteFault full(plat::WriteStage::Write);
            w.Command1_Click();
        }
        const QStringList said = DialogScript::messages();
        ASSERT_EQ(said.size(), 3);
        EXPECT_TRUE(said[1].startsWith("Il conto vendita n. 41 di Pescheria Rossi non è stato "
                                       "stampato sulla stampante"))
            << said[1].toStdString();
        EXPECT_TRUE(said[2].startsWith("Il conto vendita n. 42 di Ittica Bianchi"))
            << said[2].toStdString();
        for (const QString& m : said.mid(1)) {
            EXPECT_TRUE(m.contains(c.reason)) << m.toStdString();
            EXPECT_TRUE(m.endsWith("Il file riassuntivo non è stato scritto.")) << m.toStdString();
        }
        EXPECT_TRUE(QDir(app.file("2024/CV_NO")).entryList(QDir::Files).isEmpty());
    }
    plat::ResetPrinters();
    rec = RecordingA4Printer();
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK); // fatto...
    w.Command1_Click();
    EXPECT_EQ(DialogScript::messages().last(), "fatto...");
    EXPECT_EQ(QDir(app.file("2024/CV_NO")).entryList(QDir::Files).size(), 2);
}

// Changing the number of an account already printed (its summary exists)
// asks first, naming it; Cancel changes nothing in the list or the day file.
// The numbers saved or renumbered are never printed here: the counter stays
// where it was.
TEST_F(ZvenditaTest, RenumberingPrintedAccountsAsksFirst) {
    day({SaleRow("ALFA", "Orata", "1", "10"), SaleRow("BETA", "Orata", "1", "10")});
    Zvendita& w = open();             // BETA 41, ALFA 42
    DialogScript::answer(plat::vbOK); // ok per salvare i numeri...
    DialogScript::answer(plat::vbOK); // fatto...
    w.Menu_Salva_Click();
    plat::WriteLines(app.file(cvNo("03150042.txt")), {"ALFA"});
    const QStringList before = fileNumbers("ALFA");
    ASSERT_EQ(before, QStringList{"42"});
    const auto renumber = [&w](int answer) {
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // OK per rinumerare i conti vendita...
        DialogScript::input("43");
        // Every account of the day is renumbered: 41 and 42, on the rows
        // now, are left empty, and asked about.
        DialogScript::answer(plat::vbOK);
        DialogScript::answer(plat::vbOK);                           // ok per salvare i numeri...
        DialogScript::answer(answer);                               // the printed accounts
        if (answer == plat::vbOK) DialogScript::answer(plat::vbOK); // fatto...
        w.MenuPP_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
    };
    renumber(plat::vbCancel);
    EXPECT_TRUE(DialogScript::messages()[1].contains(
        QString::fromUtf8("lasciano vuoti i numeri 41\u201342 (l'ultimo numero dato \u00e8 40)")))
        << DialogScript::messages()[1].toStdString();
    EXPECT_TRUE(DialogScript::messages()[3].contains("n. 42 (ALFA)"))
        << DialogScript::messages()[3].toStdString();
    EXPECT_FALSE(DialogScript::messages()[3].contains("BETA"));
    EXPECT_EQ(fileNumbers("ALFA"), before);
    EXPECT_EQ(w.ConsignmentAccountList(AccountColumn::Number, 2), "42");
    EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
    renumber(plat::vbOK);
    EXPECT_EQ(fileNumbers("ALFA"), QStringList{"44"});
    EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
    EXPECT_EQ(app.read("_2020_ncv.txt").split('\r').value(1).trimmed(), QByteArray("40"));

    // The number box of the data-change step asks the same.
    plat::WriteLines(app.file(cvNo("03150044.txt")), {"ALFA"});
    w.MList2->setCurrentRow(1);
    ASSERT_EQ(w.Text1[2]->text(), "ALFA");
    w.Text1[0]->setText("7");
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);     // OK per continuare con i dati immessi...
    DialogScript::answer(plat::vbCancel); // the printed account
    EXPECT_FALSE(w.Command3_Click());
    EXPECT_TRUE(DialogScript::messages()[1].contains("n. 44 (ALFA)"));
    EXPECT_EQ(w.ConsignmentAccountList(AccountColumn::Number, 2), "44");
}

// "Rinumera" writes consecutive numbers on the day's rows; they are never
// printed here, so the counter stays as it was.
TEST_F(ZvenditaTest, RenumberWritesConsecutiveNumbersAndMovesNoCounter) {
    day({SaleRow("ALFA", "Orata", "1", "10"), SaleRow("BETA", "Orata", "1", "10"),
         SaleRow("GAMMA", "Orata", "1", "10")});
    Zvendita& w = open();
    for (const QString& answer : {QString("0"), QString(), QString("parola"), QString("40000")}) {
        DialogScript::answer(plat::vbOK);
        DialogScript::input(answer);
        w.MenuPP_Click();
        EXPECT_EQ(w.ConsignmentAccountList(AccountColumn::Number, 1), QStringLiteral("41"))
            << answer.toStdString();
    }
    // A usable answer that is no number, or a run past 9998 (9999 marks an
    // account not numbered), is said; Cancel is not.
    const QStringList said = DialogScript::messages();
    EXPECT_EQ(said.filter("Numero non valido: 0").size(), 1);
    EXPECT_EQ(said.filter("Numero non valido: parola").size(), 1);
    EXPECT_FALSE(said.filter("oltre il massimo 9998").isEmpty());
    // The proposal is the next number: the list's numbers are not given
    // until a command saves them.
    EXPECT_EQ(DialogScript::log()[1].defaultText, "41");
    // A first number past the next one names the gap it leaves first.
    DialogScript::answer(plat::vbOK);
    DialogScript::input("100");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 41–99
    DialogScript::answer(plat::vbOK); // ok per salvare i numeri...
    DialogScript::answer(plat::vbOK); // fatto...
    w.MenuPP_Click();
    const QStringList gap =
        DialogScript::messages().filter(QString::fromUtf8("vuoti i numeri 41\u201399"));
    ASSERT_EQ(gap.size(), 1);
    // It names the accounts the numbers go to, with their suppliers.
    EXPECT_TRUE(gap[0].contains("I numeri vanno a: conto vendita n. 100 del 15/03/2024 di GAMMA, "
                                "conto vendita n. 101 del 15/03/2024 di BETA, conto vendita n. "
                                "102 del 15/03/2024 di ALFA"))
        << gap[0].toStdString();
    EXPECT_EQ(DialogScript::log().last().text, QStringLiteral("fatto..."));
    QStringList numbers;
    for (int i = 1; i <= 3; ++i)
        numbers << w.ConsignmentAccountList(AccountColumn::Number, i) + " " +
                       w.ConsignmentAccountList(AccountColumn::Supplier, i);
    EXPECT_EQ(numbers, QStringList({"100 GAMMA", "101 BETA", "102 ALFA"}));
    for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
        if (Data().DayBookTable(DayField::Supplier, r) == "ALFA") {
            EXPECT_EQ(Data().DayBookTable(DayField::AccountNumber, r), QStringLiteral("102"));
        }
    EXPECT_EQ(fileNumbers("ALFA"), QStringList{"102"});
    EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
    EXPECT_EQ(storedCounter(), "40");
}

// A recording printer that runs `atEnd` as each document ends: what is on
// disk when the paper comes out.
class PrinterLookingAtTheDisk : public plat::RecordingPrinterDevice {
public:
    std::function<void()> atEnd;
    bool endDocument(QString* error) override {
        if (atEnd) atEnd();
        return RecordingPrinterDevice::endDocument(error);
    }
};

// A number typed in the data-change step goes through the numbering unit: at
// or below the last number it is asked first (Cancel changes nothing), and
// it reaches the day file with the counter before the account is printed.
TEST_F(ZvenditaTest, ATypedNumberIsOnDiskWithTheCounterBeforePaper) {
    struct Case {
        const char* what;
        const char* typed;
        int answer;          // the at-or-below question; 0 when none is expected
        const char* printed; // "" when nothing is printed
        const char* inFile;
        const char* counter;
    } cases[] = {
        {"above the last", "42", 0, "42", "42", "42"},
        {"at or below the last, cancelled", "30", plat::vbCancel, "", "", "40"},
        {"at or below the last, confirmed", "30", plat::vbOK, "30", "30", "40"},
        {"the number the list gave", "41", 0, "41", "41", "41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(app.file("_2020_ncv.txt"));
        // The account an earlier case printed would count for the counter.
        QFile::remove(app.file("2024/_Documenti_emessi.txt"));
        ForgetIssuedDocumentsRegister();
        Numbers().LastConsignmentNumber = 40;
        ASSERT_TRUE(SaveLastNumbers());
        day({SaleRow("Pescheria Rossi", "Orata", "10", "10")});
        auto device = std::make_unique<PrinterLookingAtTheDisk>();
        PrinterLookingAtTheDisk* printer = device.get();
        QStringList fileAtPrint, counterAtPrint;
        printer->atEnd = [&] {
            fileAtPrint << fileNumbers("Pescheria Rossi");
            counterAtPrint << storedCounter();
        };
        plat::SetCurrentPrinter(std::make_unique<plat::Printer>(std::move(device)));
        Zvendita& w = open(); // numbers the account 41 in the list only
        ASSERT_EQ(w.ConsignmentAccountList(AccountColumn::Number, 1), QStringLiteral("41"));
        ASSERT_EQ(fileNumbers("Pescheria Rossi"), QStringList{""});
        w.MList2->setCurrentRow(0);
        w.Text1[0]->setText(c.typed);
        w.Text1[3]->setText("DDT 9");
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // OK per aggiornare i dati....
        DialogScript::answer(plat::vbOK); // OK per continuare con i dati immessi...
        if (c.answer) DialogScript::answer(c.answer);
        if (*c.printed) DialogScript::answer(plat::vbOK); // fatto...
        w.Command1_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        if (c.answer) {
            EXPECT_TRUE(DialogScript::messages()[2].contains(
                "Il numero di conto vendita 30 non supera l'ultimo numero dato (40)"))
                << DialogScript::messages()[2].toStdString();
        }
        if (*c.printed) {
            ASSERT_EQ(printer->documents().size(), 1);
            EXPECT_TRUE(printer->lastDocument().name.startsWith(QStringLiteral("ContoVendita_") +
                                                                c.printed + "_"));
            EXPECT_EQ(fileAtPrint, QStringList{c.printed});
            EXPECT_EQ(counterAtPrint, QStringList{c.counter});
        } else {
            EXPECT_TRUE(printer->documents().isEmpty());
            EXPECT_EQ(w.ConsignmentAccountList(AccountColumn::Number, 1), QStringLiteral("41"));
        }
        EXPECT_EQ(fileNumbers("Pescheria Rossi"), QStringList{c.inFile});
        EXPECT_EQ(storedCounter(), QString::fromLatin1(c.counter));
        UnloadForm<Zvendita>();
    }
}

// A number typed in the data-change step is no account until it is
// printed: past the next number it asks first, naming the gap (Cancel the
// default changes nothing); OK saves it on the rows and moves no counter, so
// putting it right asks nothing about the wrong number (no "non supera") and
// the gap it names starts from the counter. A mistyped first number of
// "Rinumera" asks the same; renumbered with OK, the numbers move no counter
// either, and a renumbering put right is not asked about them.
TEST_F(ZvenditaTest, ATypedNumberPastTheNextAsksForTheGapAndMovesNoCounter) {
    day({SaleRow("ALFA", "Orata", "1", "10"), SaleRow("BETA", "Orata", "1", "10")});
    Zvendita& w = open(); // BETA 41, ALFA 42 in the list only
    ASSERT_EQ(storedCounter(), "40");
    const int alfa = w.ConsignmentAccountList(AccountColumn::Supplier, 1) == "ALFA" ? 1 : 2;
    ASSERT_EQ(fileNumbers("ALFA"), QStringList{""});
    const struct {
        const char* typed;
        int gap;            // the answer to the gap question; 0: none asked
        const char* named;  // what the gap question names
        const char* onRows; // ALFA's number in the day file afterwards
    } cases[] = {
        {"150", plat::vbCancel, "Il numero di conto vendita 150 lascia vuoti i numeri 41\u2013149",
         ""},
        {"150", plat::vbOK, "Il numero di conto vendita 150 lascia vuoti i numeri 41\u2013149",
         "150"},
        // Put right: 150 moved no counter, the gap starts above 40.
        {"43", plat::vbOK,
         "Il numero di conto vendita 43 lascia vuoti i numeri 41\u201342 (l'ultimo numero "
         "dato \u00e8 40)",
         "43"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.gap == plat::vbCancel ? " cancelled" : ""));
        w.MList2->setCurrentRow(alfa - 1);
        w.Text1[0]->setText(c.typed);
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // OK per continuare con i dati immessi...
        if (c.gap) DialogScript::answer(c.gap);
        EXPECT_EQ(w.Command3_Click(), c.gap != plat::vbCancel);
        EXPECT_EQ(DialogScript::pending(), 0);
        const QStringList gaps = DialogScript::messages().filter("lascia vuoti");
        EXPECT_EQ(gaps.size(), c.gap ? 1 : 0);
        if (c.gap) {
            EXPECT_TRUE(gaps[0].contains(QString::fromUtf8(c.named))) << gaps[0].toStdString();
        }
        EXPECT_TRUE(DialogScript::messages().filter("non supera").isEmpty());
        EXPECT_EQ(fileNumbers("ALFA"), QStringList{c.onRows});
        EXPECT_EQ(storedCounter(), "40");
        EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
    }

    // "Rinumera" with a mistyped first number: the gap is named, Cancel
    // keeps the numbering and the counter.
    DialogScript::clear();
    DialogScript::answer(plat::vbOK); // OK per rinumerare...
    DialogScript::input("430");
    DialogScript::answer(plat::vbCancel);
    w.MenuPP_Click();
    EXPECT_EQ(DialogScript::messages()
                  .filter(QString::fromUtf8("lasciano vuoti i numeri 41\u2013429"))
                  .size(),
              1);
    EXPECT_EQ(fileNumbers("ALFA"), QStringList{"43"});
    EXPECT_EQ(storedCounter(), "40");

    // "Rinumera" from 150, OK to the gap: the numbers are on the rows, the
    // counter stays at 40 (not 151).
    const auto renumberFrom = [&w](const char* first) {
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // OK per rinumerare...
        DialogScript::input(first);
        DialogScript::answer(plat::vbOK); // lasciano vuoti i numeri...
        DialogScript::answer(plat::vbOK); // ok per salvare i numeri...
        DialogScript::answer(plat::vbOK); // fatto...
        w.MenuPP_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_EQ(DialogScript::messages().filter("lasciano vuoti").size(), 1);
        EXPECT_TRUE(DialogScript::messages().filter("non supera").isEmpty())
            << DialogScript::messages().join("|").toStdString();
        EXPECT_EQ(DialogScript::messages().last(), "fatto...");
    };
    const auto rowNumbers = [this] {
        QStringList n = fileNumbers();
        n.sort();
        return n;
    };
    renumberFrom("150");
    EXPECT_EQ(rowNumbers(), QStringList({"150", "151"}));
    EXPECT_EQ(storedCounter(), "40");
    EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
    // Put right from 101: nothing at or below the last number is asked (151
    // was never issued); the gap is named from the counter.
    renumberFrom("101");
    EXPECT_EQ(DialogScript::messages()
                  .filter(QString::fromUtf8("lasciano vuoti i numeri 41\u2013100 (l'ultimo numero "
                                            "dato \u00e8 40)"))
                  .size(),
              1)
        << DialogScript::messages().join("|").toStdString();
    EXPECT_EQ(rowNumbers(), QStringList({"101", "102"}));
    EXPECT_EQ(storedCounter(), "40");
    EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
}

// Clearing the numbering and saving the account without a number never
// lowers the last number. Saved on the rows, 41 moves no counter; printed,
// it raises it to 41, which stays.
TEST_F(ZvenditaTest, ClearedNumberingNeverResetsTheLastNumber) {
    day({SaleRow("Pescheria Rossi", "Orata", "1", "10")});
    Zvendita& w = open();
    DialogScript::answer(plat::vbOK); // ok per salvare i numeri...
    DialogScript::answer(plat::vbOK); // fatto...
    w.Menu_Salva_Click();
    EXPECT_EQ(fileNumbers(), QStringList{"41"});
    EXPECT_EQ(Numbers().LastConsignmentNumber, 40);
    EXPECT_EQ(storedCounter(), "40");
    DialogScript::clear();
    DialogScript::answer(plat::vbOK); // fatto...
    w.Command1_Click();
    EXPECT_EQ(DialogScript::messages(), QStringList{"fatto..."});
    EXPECT_EQ(rec->documents().size(), 1);
    EXPECT_EQ(Numbers().LastConsignmentNumber, 41);
    EXPECT_EQ(storedCounter(), "41");
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    w.MenuStampante1_Click();
    EXPECT_TRUE(listLines(w)[0].startsWith(" 00000 |"));
    EXPECT_EQ(Data().DayBookTable(DayField::AccountNumber, 1), QStringLiteral("41"));
    w.Check3->setChecked(true);
    DialogScript::answer(plat::vbOK); // OK per aggiornare i dati....
    DialogScript::answer(plat::vbOK); // OK per continuare con i dati immessi...
    DialogScript::answer(plat::vbOK); // n. 41, printed, perde il numero
    w.Text1[0]->setText("0");
    w.Text1[3]->setText("x");
    w.Command1_Click();
    EXPECT_EQ(DialogScript::pending(), 0);
    EXPECT_EQ(DialogScript::messages()
                  .filter("n. 41 (Pescheria Rossi) del 15/03/2024: perde il "
                          "numero")
                  .size(),
              1);
    EXPECT_EQ(Numbers().LastConsignmentNumber, 41);
    EXPECT_EQ(storedCounter(), "41");
}

// "Salva_Numerazione" with a number typed in the account's box and not yet
// confirmed (F6): the number goes through the questions of "Conferma dati"
// and is saved with the rest of the numbering, or the agent hears that it
// was not taken and nothing is saved. It is never dropped without a word.
TEST_F(ZvenditaTest, SavingTheNumberingTakesTheNumberTypedInTheBoxOrSaysItWasNot) {
    const QString notTaken = QString::fromUtf8(
        "I dati scritti per il conto vendita n. %1 del 15/03/2024 di ALFA non sono stati presi: "
        "la numerazione non è stata salvata.");
    const struct {
        const char* what;
        const char* typed; // nullptr: the box as the list has it
        QList<int> answers;
        const char* asked; // a question the typed number raises ("" none)
        const char* alfa;  // ALFA's number in the day file afterwards
        const char* beta;
        bool taken;
    } cases[] = {
        {"nothing typed", nullptr, {plat::vbOK, plat::vbOK}, "", "42", "41", true},
        {"a number at or below the last, confirmed",
         "30",
         {plat::vbOK, plat::vbOK, plat::vbOK, plat::vbOK},
         "non supera l'ultimo numero dato (40)",
         "30",
         "41",
         true},
        {"a number at or below the last, cancelled",
         "30",
         {plat::vbOK, plat::vbCancel, plat::vbOK},
         "non supera l'ultimo numero dato (40)",
         "",
         "",
         false},
        {"the data-change question cancelled",
         "30",
         {plat::vbCancel, plat::vbOK},
         "",
         "",
         "",
         false},
        {"the other supplier's number", "41", {plat::vbOK, plat::vbOK}, "BETA", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        day({SaleRow("ALFA", "Orata", "1", "10"), SaleRow("BETA", "Orata", "1", "10")});
        Zvendita& w = open(); // BETA 41, ALFA 42, in the list only
        const int alfa = w.ConsignmentAccountList(AccountColumn::Supplier, 1) == "ALFA" ? 1 : 2;
        w.MList2->setCurrentRow(alfa - 1);
        ASSERT_EQ(w.Text1[2]->text(), QStringLiteral("ALFA"));
        if (c.typed) w.Text1[0]->setText(c.typed);
        DialogScript::clear();
        for (int answer : c.answers)
            DialogScript::answer(answer);
        w.Menu_Salva_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        const QStringList said = DialogScript::messages();
        if (*c.asked) {
            EXPECT_EQ(said.filter(c.asked).size(), 1) << said.join('|').toStdString();
        }
        if (c.taken) {
            EXPECT_EQ(said.filter("ok per salvare i numeri di conto vendita").size(), 1);
            EXPECT_EQ(said.last(), QStringLiteral("fatto..."));
        } else {
            EXPECT_EQ(said.last(), notTaken.arg(c.typed)) << said.join('|').toStdString();
            EXPECT_TRUE(said.filter("ok per salvare i numeri di conto vendita").isEmpty());
            // The box keeps what was typed, to be put right.
            EXPECT_EQ(w.Text1[0]->text(), QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(fileNumbers("ALFA"), QStringList{c.alfa});
        EXPECT_EQ(fileNumbers("BETA"), QStringList{c.beta});
        EXPECT_EQ(storedCounter(), "40");
        UnloadForm<Zvendita>();
    }
}

// Clearing the accounts' numbering defaults to Cancel: Enter typed on the
// real box keeps every number.
TEST_F(ZvenditaTest, ClearingTheNumberingDefaultsToCancel) {
    day({SaleRow("Pescheria Rossi", "Orata", "1", "10")});
    Zvendita& w = open();
    const QStringList before = listLines(w);
    const TextTable book = Data().DayBookTable;
    bool looked = false;
    DialogScript::look([&](QWidget*) {
        looked = true;
        TypeKeyToFocus(Qt::Key_Return);
    });
    w.MenuStampante1_Click();
    EXPECT_TRUE(looked);
    EXPECT_EQ(DialogScript::log().last().text,
              QStringLiteral("OK per cancellare la numerazione attuale dei conti vendita...\r\n"
                             "Conti vendita del 15/03/2024: n. 41 Pescheria Rossi"));
    EXPECT_EQ(DialogScript::log().last().buttons & 0x300, plat::vbDefaultButton2);
    EXPECT_EQ(listLines(w), before);
    EXPECT_TRUE(Data().DayBookTable == book);
}

TEST_F(ZvenditaTest, SupplierChangeMovesOnlyTheOldSuppliersRows) {
    // The same number typed by hand for two suppliers.
    QStringList one = SaleRow("ALFA", "Orata", "1", "10");
    one[DayField::AccountNumber - 1] = "41";
    QStringList other = SaleRow("BETA", "Sarda", "1", "10");
    other[DayField::AccountNumber - 1] = "41";
    day({one, other});
    Zvendita& w = open();
    ASSERT_EQ(w.Text1[2]->text(), QStringLiteral("BETA"));
    w.MList2->setCurrentRow(1);
    ASSERT_EQ(w.Text1[2]->text(), QStringLiteral("ALFA"));
    // Under the number both carry, the new supplier is refused: 41 is BETA's too.
    w.Text1[2]->setText("ALFIO");
    DialogScript::answer(plat::vbOK);
    EXPECT_FALSE(w.Command3_Click());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("conto vendita 41 per ALFIO"))
        << DialogScript::messages()[0].toStdString();
    EXPECT_TRUE(DialogScript::messages()[0].contains("BETA"));
    // Under a number of his own, only the old supplier's rows move.
    w.Text1[0]->setText("42");
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    EXPECT_TRUE(w.Command3_Click());
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages()[1].startsWith(
        "Attenzione NCV = 42 : Il fornitore è stato cambiato da:"));
    QStringList suppliers;
    for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
        suppliers << Data().DayBookTable(DayField::Supplier, r) + " " +
                         Data().DayBookTable(DayField::AccountNumber, r);
    suppliers.sort();
    EXPECT_EQ(suppliers, QStringList({"ALFIO 42", "BETA 41"}));
}

TEST_F(ZvenditaTest, PreviewKeysAndClosing) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10"),
         SaleRow("Ittica Bianchi", "Spigola", "5", "10")});
    Settings().BankFeePercent = " 1 ";
    Zvendita& w = open();
    w.show();
    // F8 from the first account selects the last, F9 from the last the first.
    w.previewKeyDown(plat::vbKeyF8, 0);
    EXPECT_EQ(w.MList2->currentRow(), 1);
    w.previewKeyDown(plat::vbKeyF9, 0);
    EXPECT_EQ(w.MList2->currentRow(), 0);
    w.previewKeyDown(plat::vbKeyF4, 0);
    EXPECT_TRUE(w.Check1->isChecked());
    w.previewKeyDown(plat::vbKeyF4, 0);

    const QString caption = w.windowTitle();
    DialogScript::answer(plat::vbOK); // OK per continuare con i dati immessi...
    w.previewKeyDown(plat::vbKeyF6, 0);
    ASSERT_TRUE(w.ListaPreview->isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Preview ContoVendita ..."));
    QStringList shown;
    for (int i = 0; i < w.ListaPreview->count(); ++i)
        shown << w.ListaPreview->item(i)->text();
    EXPECT_EQ(shown.first(), QStringLiteral("Spett.le  Pescheria Rossi"));
    EXPECT_TRUE(shown.contains("Totale Imponibile = 100,00"));
    EXPECT_EQ(shown.last(), QStringLiteral("ESC per tornare...."));

    w.previewKeyDown(plat::vbKeyEscape, 0);
    EXPECT_FALSE(w.ListaPreview->isVisible());
    EXPECT_TRUE(w.isVisible());
    // The preview gone, its caption goes too.
    EXPECT_EQ(w.windowTitle(), caption);
    // A click on the preview hides it alike.
    DialogScript::answer(plat::vbOK);
    w.previewKeyDown(plat::vbKeyF6, 0);
    ASSERT_TRUE(w.ListaPreview->isVisible());
    emit w.ListaPreview->itemClicked(w.ListaPreview->item(0));
    EXPECT_FALSE(w.ListaPreview->isVisible());
    EXPECT_EQ(w.windowTitle(), caption);
    w.Check6->setChecked(true);
    EXPECT_EQ(w.menuiva->text(), QStringLiteral("(Iva Azzerata)"));
    w.Text1[6]->setText("Ancona");
    w.previewKeyDown(plat::vbKeyEscape, 0);
    EXPECT_FALSE(w.isVisible());
    auto key = [](const char* k) {
        return plat::GetPrivateProfileString("VELMO", k, "?", 128, Paths().SettingsFilePath);
    };
    // The options and the place kept are those the last command (F6) went
    // ahead with: "Azzera IVA" and the place typed after it are not kept.
    EXPECT_EQ(key("FlagIVA"), QStringLiteral("0"));
    EXPECT_EQ(key("FlagC1"), QStringLiteral("0"));
    // The city goes under the one key the start-up reads (never "CittaVC").
    EXPECT_EQ(key("CittaCV"), QStringLiteral("Orvanta"));
    EXPECT_EQ(key("CittaVC"), QStringLiteral("?"));
    EXPECT_EQ(key("PercentualeAggioBanca"), QStringLiteral("1"));
    EXPECT_EQ(key("FlagPersonalizzatacompleta"), QStringLiteral("0"));
    EXPECT_EQ(Vals().SupplierPickForConsignment, kFalse);
    // Closing puts the day book back in row-number order.
    EXPECT_EQ(Data().DayBookTable(DayField::Supplier, 1), QStringLiteral("Pescheria Rossi"));
}

// The window destroyed while its preview shows: the preview, hidden as the
// window goes, tells a window whose own members are already gone nothing
// (its caption would be read from freed memory).
TEST_F(ZvenditaTest, DestroyedWithThePreviewShownItReadsNothingOfItself) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10")});
    Zvendita& w = open();
    w.show();
    DialogScript::answer(plat::vbOK); // OK per continuare con i dati immessi...
    w.previewKeyDown(plat::vbKeyF6, 0);
    ASSERT_TRUE(w.ListaPreview->isVisible());
    const QStringList titles = TitlesWhileDestroyed(w, [] { UnloadForm<Zvendita>(); });
    EXPECT_FALSE(FormLoaded<Zvendita>());
    EXPECT_TRUE(titles.isEmpty()) << titles.join('|').toStdString();
}

// The one-line title above the account list never shows a scroll bar (it
// would not fit in its line): when the list's lines are wider than the
// window, the title moves sideways with the list.
TEST_F(ZvenditaTest, TheTitleLineFollowsTheListSideways) {
    const QString longName = QStringLiteral("Cooperativa ") + QString(150, QLatin1Char('x'));
    QStringList one = SaleRow(longName, "Orata", "1", "10");
    one[DayField::AccountNumber - 1] = "41";
    QStringList other = SaleRow("Ittica Bianchi", "Sarda", "1", "10");
    other[DayField::AccountNumber - 1] = "41";
    day({one, other});
    Zvendita& w = open();
    w.show();
    QCoreApplication::processEvents();
    QScrollBar* list = w.MList2->horizontalScrollBar();
    QScrollBar* title = w.ListaTitolo->horizontalScrollBar();
    ASSERT_GT(list->maximum(), 0); // the list is wider than the window
    for (int x : {list->maximum() / 2, 0, 37}) {
        list->setValue(x);
        QCoreApplication::processEvents();
        EXPECT_EQ(title->value(), x);
        EXPECT_FALSE(title->isVisible());
        EXPECT_FALSE(w.ListaTitolo->verticalScrollBar()->isVisible());
    }
    // Every control stands whole inside the window.
    for (QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisible()) {
            EXPECT_TRUE(w.rect().contains(c->geometry())) << c->objectName().toStdString();
        }
}

TEST_F(ZvenditaTest, FlagsOfTheSettingsFileTickTheBoxes) {
    plat::WriteLines(Paths().SettingsFilePath,
                     {"[VELMO]", "FlagIVA=-1", "FlagNOTA=-1", "FlagKT=-1"});
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10")});
    Settings().BankFee = "7";
    Zvendita& w = open();
    EXPECT_TRUE(w.Check6->isChecked());
    EXPECT_TRUE(w.Check7->isChecked());
    EXPECT_TRUE(w.Check5->isChecked());
    EXPECT_TRUE(w.TotalWeightOption);
    EXPECT_EQ(w.menuiva->text(), QStringLiteral("(Iva Azzerata)"));
    EXPECT_EQ(w.Text1[4]->text(), QStringLiteral("7"));
    w.Check6->setChecked(false);
    EXPECT_FALSE(w.Check7->isChecked());
}

TEST_F(ZvenditaTest, TheOpenerShowsTheWindowModally) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10")});
    bool shown = false;
    DialogScript::modal([&](QWidget* window) {
        auto* w = qobject_cast<Zvendita*>(window);
        ASSERT_NE(w, nullptr);
        shown = true;
        EXPECT_EQ(w->MList2->count(), 1);
        w->previewKeyDown(plat::vbKeyEscape, 0);
    });
    ShowSaleAccounts();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(FormLoaded<Zvendita>());
}

TEST_F(ZvenditaTest, TheOpenerOpensTheWindowModally) {
    day({SaleRow("Pescheria Rossi", "Orata", "10", "10")});
    QString opened;
    DialogScript::modal([&](QWidget* window) {
        opened = window->objectName();
        window->close();
    });
    ShowSaleAccounts();
    EXPECT_EQ(opened, QStringLiteral("Zvendita"));
}

// An account number another supplier carries in the year is marked on its
// line, and the tooltip names that supplier with his code and the day; two
// suppliers of the day keep their own mark ("<<< stesso numero di"), and a
// number no one else carries keeps its line as it was.
TEST_F(ZvenditaTest, AnAccountNumberAnotherSupplierCarriesIsMarkedOnItsLine) {
    struct Case {
        const char* what;
        const char* otherDaySupplier; // 14/03 carries account 41 for him (none: "")
        const char* printedFor;       // the register holds 41 printed on 14/03 for him
        bool marked;
        const char* tip;
    };
    const Case cases[] = {
        {"another day gives 41 to Ittica Bianchi", "Ittica Bianchi", "", true,
         "conto vendita 41 per Pescheria Rossi (0001): è già di Ittica Bianchi (0002), nel "
         "giorno 14/03/2024"},
        {"41 printed for OMEGA", "", "OMEGA", true,
         "conto vendita 41 per Pescheria Rossi (0001): è stato stampato il 14/03/2024 per "
         "OMEGA"},
        {"41 Pescheria Rossi's own of another day: another account", "Pescheria Rossi",
         "Pescheria Rossi", true,
         "conto vendita 41 per Pescheria Rossi (0001): è stato stampato il 14/03/2024 per "
         "Pescheria Rossi (0001)"},
        {"41 Pescheria Rossi's own elsewhere in the day file of 14/03 alone", "Pescheria Rossi", "",
         true,
         "conto vendita 41 per Pescheria Rossi (0001): è già di Pescheria Rossi (0001), nel "
         "giorno 14/03/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(app.file("2024/20240314.txt"));
        QFile::remove(app.file("2024/_Documenti_emessi.txt"));
        if (*c.otherDaySupplier) {
            QStringList other = SaleRow(QString::fromUtf8(c.otherDaySupplier), "Orata", "1", "10");
            other[DayField::AccountNumber - 1] = "41";
            app.write("2024/20240314.txt", DayBookLine(other).toLatin1() + "\r\n");
        }
        if (*c.printedFor)
            app.write("2024/_Documenti_emessi.txt", "CV\t41\t" + QByteArray(c.printedFor) + '\t' +
                                                        QByteArray(40, 'a') + "\t20240314\r\n");
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        QStringList rossi = SaleRow("Pescheria Rossi", "Orata", "1", "10");
        rossi[DayField::AccountNumber - 1] = "41";
        day({rossi, SaleRow("Ittica Bianchi", "Orata", "2", "10")});
        Zvendita& w = open();
        int row = 1;
        while (row <= w.ConsignmentAccountList.rowCount() &&
               w.ConsignmentAccountList(AccountColumn::Supplier, row) != "Pescheria Rossi")
            ++row;
        ASSERT_LE(row, w.MList2->count());
        const QListWidgetItem* item = w.MList2->item(row - 1);
        EXPECT_EQ(item->text().endsWith("  (!)"), c.marked) << item->text().toStdString();
        EXPECT_EQ(item->toolTip(), QString::fromUtf8(c.tip));
        EXPECT_EQ(item->text().remove("  (!)"),
                  FormatAccountListLine(w.ConsignmentAccountList, row));
        // Ittica Bianchi's account carries no number of another supplier.
        EXPECT_TRUE(w.MList2->item(row == 1 ? 1 : 0)->toolTip().isEmpty());
        UnloadForm<Zvendita>();
    }
}

} // namespace

namespace {

// An account a sale joined after its print is marked on its line (why, a
// pointer's rest away) until the register holds a new print of it; the
// other accounts are not marked.
TEST_F(ZvenditaTest, AnAccountASaleJoinedAfterItsPrintIsMarkedUntilPrintedAgain) {
    QStringList rossi = SaleRow("Pescheria Rossi", "Orata", "1", "10");
    rossi[DayField::AccountNumber - 1] = "41";
    day({rossi, SaleRow("Ittica Bianchi", "Orata", "2", "10")});
    ASSERT_TRUE(ClearDocumentsForPaper(
        {{IssuedKind::ConsignmentAccount, 41, "Pescheria Rossi", QByteArray(20, 'a')}}));
    MarkToPrintAgain(IssuedKind::ConsignmentAccount, "Pescheria Rossi",
                     "conto vendita 41 di Pescheria Rossi");
    const auto markedLines = [this] {
        Zvendita& w = open();
        QStringList marked;
        for (int i = 0; i < w.MList2->count(); ++i) {
            const QListWidgetItem* item = w.MList2->item(i);
            if (item->text().endsWith(kPrintAgainMark)) {
                EXPECT_TRUE(item->toolTip().startsWith(kPrintAgainTip));
                marked << w.ConsignmentAccountList(AccountColumn::Supplier, i + 1);
            } else {
                EXPECT_TRUE(item->toolTip().isEmpty()) << item->toolTip().toStdString();
            }
        }
        UnloadForm<Zvendita>();
        return marked;
    };
    EXPECT_EQ(markedLines(), QStringList{"Pescheria Rossi"});
    DialogScript::answer(plat::vbOK);
    ASSERT_TRUE(ClearDocumentsForPaper(
        {{IssuedKind::ConsignmentAccount, 41, "Pescheria Rossi", QByteArray(20, 'b')}}));
    EXPECT_TRUE(markedLines().isEmpty());
}

} // namespace
