#include "TransportFixture.h"

#include "EditorStandIn.h"

#include "core/LastNumbers.h"
#include "core/TextHelpers.h"
#include "editor/EditorNotices.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "registries/RegistryWindows.h"
#include "store/DayBook.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/IssuedDocuments.h"
#include "store/YearLedger.h"
#include "transport/TransportWindows.h"
#include "transport/Zsani.h"
#include "transport/Zsani1R.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

using plat::DialogScript;

class DocWindows : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        rec = &plat::UseRecordingPrinter();
        Data().Customers = TableOf({Customer("00101", "Rossi"), Customer("00102", "Bianchi"),
                                    Customer("00103", "Verdi", "Via Fornace 3", "47930 Cerreto")},
                                   CustomerField::Count);
        // Rossi's free row comes first: a customer whose last row is free
        // gets no document.
        setDay({SaleRow("Rossi", "0", {{DayField::TransportDocNumber, "keep"}}),
                SaleRow("Rossi", "5,00",
                        {{DayField::TransportDocNumber, "002"}, {DayField::Lot, "L1"}}),
                SaleRow("Bianchi", "3,00", {{DayField::TransportDocNumber, "001"}}),
                SaleRow("Rossi", "7,00",
                        {{DayField::TransportDocNumber, "002"}, {DayField::Lot, "L2"}}),
                SaleRow("Verdi", "-2,00", {{DayField::TransportDocNumber, "old"}})});
    }

    void setDay(const QList<QStringList>& rows) {
        Data().DayBookTable = TableOf(rows);
        for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
            Data().DayBookTable(DayField::RowNumber, r) =
                QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
    }

    static QStringList lines(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    static QString line(const QString& name, const QString& number) {
        return (name + QString(60, QLatin1Char(' '))).left(50) + " |  " + number;
    }
    // Field 20 of every day-book row, in row order.
    static QStringList dayNumbers() {
        QStringList out;
        for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
            out.append(Data().DayBookTable(DayField::TransportDocNumber, r));
        return out;
    }
    QString dayFile() const { return plat::DecodeCp1252(app.read("2026/20261211.txt")); }

    plat::RecordingPrinterDevice* rec = nullptr;
};

TEST_F(DocWindows, OpensOnTheDocumentsOfTheDay) {
    Zsani w;
    EXPECT_EQ(lines(w.MList2), (QStringList{line("Rossi", "002"), line("Bianchi", "001")}));
    EXPECT_EQ(w.Text1[1]->text(), "Rossi");
    EXPECT_EQ(w.Text1[2]->text(), "002");
    EXPECT_EQ(w.Text1[0]->text(), "11/12/2026");
    EXPECT_EQ(w.windowTitle(), "Stampa Documento Sanitario del 11/12/2026");
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_FALSE(w.Text7[0]->isEnabled());
    w.Check2->click();
    EXPECT_TRUE(w.Text7[0]->isEnabled() && w.Combo1->isEnabled() && w.Command10->isEnabled());

    // The carrier list hands its choice to this window.
    Modes().CarrierPickForSanitaryDoc = kTrue;
    EXPECT_TRUE(
        DeliverCarrier({"Corriere Ittico Padano", "Via Mercato 4", "44100 Castel Ferrano"}));
    EXPECT_EQ(w.Text7[2]->text(), "44100 Castel Ferrano");
    w.Command11_Click();
    EXPECT_TRUE(w.Text7[0]->text().isEmpty());
}

TEST_F(DocWindows, SalvaWritesPositivePriceRowsAndReadsTheDayBack) {
    Zsani w;
    w.MList2->setCurrentRow(1); // Bianchi
    w.Text1[2]->setText("3");   // after Rossi's 002: no number left empty
    w.Command3_Click();
    EXPECT_TRUE(DialogScript::messages().isEmpty())
        << DialogScript::messages().join("\n").toStdString();
    EXPECT_EQ(w.MList2->item(1)->text(), line("Bianchi", "003 "));
    EXPECT_EQ(w.DocumentTable(2, 2), "003 ");
    EXPECT_TRUE(w.NumbersUnsaved());

    DialogScript::answer(plat::vbOK);
    EXPECT_EQ(w.Command6_Click(), DocWindow::SaveResult::Saved);
    const QStringList fileLines = dayFile().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(fileLines.size(), 5);
    EXPECT_EQ(fileLines[2].split('\t')[DayField::TransportDocNumber - 1], "003 ");
    EXPECT_EQ(fileLines[4].split('\t')[DayField::TransportDocNumber - 1], "old");
    EXPECT_EQ(fileLines[0].split('\t')[DayField::TransportDocNumber - 1], "keep");
    EXPECT_EQ(dayNumbers(), (QStringList{"keep", "002", "003", "002", "old"}));
    EXPECT_FALSE(w.NumbersUnsaved());
}

// "Modifica" with the number another customer's document carries is
// refused, naming both: the list and the day stay as they were.
TEST_F(DocWindows, ModificaNeverGivesOneNumberToTwoCustomers) {
    Zsani w;
    const QStringList before = lines(w.MList2);
    w.MList2->setCurrentRow(1); // Bianchi
    w.Text1[2]->setText("2");   // Rossi's 002
    w.Command3_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains(
        "Documento sanitario 002 per Bianchi: è dato anche a Rossi"))
        << DialogScript::messages()[0].toStdString();
    EXPECT_EQ(lines(w.MList2), before);
    EXPECT_FALSE(w.NumbersUnsaved());
    EXPECT_EQ(dayNumbers(), (QStringList{"keep", "002", "001", "002", "old"}));
}

TEST_F(DocWindows, SalvaCancelledChangesNothing) {
    Zsani w;
    w.Text1[2]->setText("9");
    DialogScript::answer(plat::vbOK); // the numbers left empty
    w.Command3_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(
        "Attenzione: Il numero di documento sanitario 9 lascia vuoti i numeri 2\u20138 "
        "(l'ultimo numero dato è 1)"))
        << DialogScript::messages()[0].toStdString();
    EXPECT_EQ(w.DocumentTable(2, 1), "009 ");
    DialogScript::answer(plat::vbCancel);
    EXPECT_EQ(w.Command6_Click(), DocWindow::SaveResult::Cancelled);
    EXPECT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages()[1].startsWith(
        "Ok per salvare la attuale numerazione dei documenti...."))
        << DialogScript::messages()[1].toStdString();
    EXPECT_FALSE(app.exists("2026/20261211.txt"));
    EXPECT_EQ(dayNumbers(), (QStringList{"keep", "002", "001", "002", "old"}));
}

// A day file that cannot be written: the failure is told, the numbers stay
// in the window and in memory, and "&Chiudi" leaves the window open.
TEST_F(DocWindows, SalvaThatCannotWriteKeepsTheWindowOpen) {
    Day().DayFilePath = app.file("manca/20261211.txt");
    Zsani w;
    w.show();
    w.Text1[2]->setText("7");
    DialogScript::answer(plat::vbOK); // the numbers left empty
    w.Command3_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("lascia vuoti i numeri 2\u20136"))
        << DialogScript::messages()[0].toStdString();
    DialogScript::clear();
    DialogScript::answer(plat::vbOK); // Salva
    DialogScript::answer(plat::vbOK); // the write error
    w.Command2->click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages()[1].contains("durante il salvataggio"));
    EXPECT_EQ(w.DocumentTable(2, 1), "007 ");
    EXPECT_EQ(dayNumbers()[1], "007 ");
    EXPECT_TRUE(w.NumbersUnsaved());
    // Esc asks again, and closes once the user gives up saving.
    DialogScript::answer(plat::vbCancel);
    EXPECT_TRUE(w.previewKeyDown(plat::vbKeyEscape, 0));
    EXPECT_FALSE(w.isVisible());
}

// The stages of a write a disk can fail at, each failing in turn.
const std::pair<plat::WriteStage, const char*> kFaultStages[] = {
    {plat::WriteStage::Write, "write "},
    {plat::WriteStage::Commit, "sync "},
    {plat::WriteStage::Rename, "rename "},
    {plat::WriteStage::FolderSync, "folder sync "}};

// "Salva" writes the last-numbers file and the day file as one group: a
// write, a sync, a rename or a folder sync failing at any step of it (the group's
// list included) is a failed save, told naming the day file, with the
// numbers left unsaved and both files on the disk as they were.
TEST_F(DocWindows, SalvaWhoseWriteSyncRenameOrFolderSyncFailsIsAFailedSave) {
    // Each attempt the number after the highest given before (Rossi's 002,
    // then the one the attempt before saved or left in the day): it leaves
    // no number empty, and nothing is asked but the save.
    int next = 3;
    for (const auto& [stage, stageName] : kFaultStages) {
        int failingRuns = 0;
        int savedRuns = 0;
        for (int n = 0;; ++n) {
            SCOPED_TRACE(stageName + std::to_string(n));
            ASSERT_TRUE(SaveDayBookWithLastNumbers());
            const QByteArray day = app.read("2026/20261211.txt");
            const QByteArray counter = app.read("_2020_ncv.txt");
            Zsani w;
            w.MList2->setCurrentRow(1); // Bianchi
            w.Text1[2]->setText(QString::number(next++));
            w.Command3_Click();
            DialogScript::clear();
            DialogScript::answer(plat::vbOK); // Salva
            DialogScript::answer(plat::vbOK); // the write error, when there is one
            DocWindow::SaveResult result;
            int failures = 0;
            {
                plat::WriteFault fault(stage, QString(), n);
                result = w.Command6_Click();
                failures = fault.failures();
            }
            const QStringList shown = DialogScript::messages();
            DialogScript::clear();
            if (failures == 0) {
                EXPECT_EQ(result, DocWindow::SaveResult::Saved);
                break;
            }
            if (stage == plat::WriteStage::FolderSync && result == DocWindow::SaveResult::Saved) {
                // A folder that does not sync once every file is renamed:
                // the group's list, on the disk already, makes both files
                // new whatever the disk keeps, so the save stands.
                ++savedRuns;
                EXPECT_TRUE(shown.size() == 1) << shown.join("\n").toStdString();
                EXPECT_FALSE(w.NumbersUnsaved());
                EXPECT_NE(app.read("2026/20261211.txt"), day);
                EXPECT_NE(app.read("_2020_ncv.txt"), counter);
                continue;
            }
            ++failingRuns;
            EXPECT_EQ(result, DocWindow::SaveResult::Failed);
            ASSERT_EQ(shown.size(), 2) << shown.join("\n").toStdString();
            EXPECT_TRUE(shown[1].contains("durante il salvataggio")) << shown[1].toStdString();
            EXPECT_TRUE(shown[1].contains(Day().DayFilePath)) << shown[1].toStdString();
            EXPECT_TRUE(w.NumbersUnsaved());
            EXPECT_EQ(app.read("2026/20261211.txt"), day);
            EXPECT_EQ(app.read("_2020_ncv.txt"), counter);
        }
        // The list's, then the counter's and the day file's; a folder sync
        // fails the save only before the renames (the list's).
        const bool folderSync = stage == plat::WriteStage::FolderSync;
        EXPECT_EQ(failingRuns, folderSync ? 1 : 3);
        EXPECT_EQ(savedRuns, folderSync ? 2 : 0);
    }
}

TEST_F(DocWindows, ClosingAsksOnlyForUnsavedNumbers) {
    {
        Zsani w;
        w.show();
        w.previewKeyDown(plat::vbKeyEscape, 0);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(DialogScript::messages().isEmpty());
    }
    Zsani w;
    w.show();
    w.Text1[2]->setText("4");
    DialogScript::answer(plat::vbOK); // the numbers left empty
    w.Command3_Click();
    DialogScript::answer(plat::vbOK);
    w.previewKeyDown(plat::vbKeyEscape, 0);
    const QString nl = Vals().NewLine;
    EXPECT_EQ(
        DialogScript::messages(),
        (QStringList{"Attenzione: Il numero di documento sanitario 4 lascia vuoti i numeri "
                     "2\u20133 (l'ultimo numero dato è 1): non saranno più dati." +
                         nl + "Il numero va a: documento sanitario 004 del 11/12/2026 per Rossi" +
                         nl + "OK per numerare ugualmente, Annulla per non cambiare nulla...",
                     "Ok per salvare la attuale numerazione dei documenti...." + nl +
                         "Documento sanitario 004 del 11/12/2026 per Rossi"}));
    EXPECT_EQ(dayNumbers(), (QStringList{"keep", "004", "001", "004", "old"}));
}

TEST_F(DocWindows, ControllaRepairsAndSaves) {
    setDay({SaleRow("A", "1", {{DayField::TransportDocNumber, "001"}}),
            SaleRow("B", "1", {{DayField::TransportDocNumber, "002"}}),
            SaleRow("C", "1", {{DayField::TransportDocNumber, "002"}}), SaleRow("D", "1")});
    Zsani w;
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    w.Command4_Click();
    // Listed D, C, B, A: C keeps 002 and B, the later of the pair, is renumbered.
    EXPECT_EQ(lines(w.MList2), (QStringList{line("A", "001"), line("C", "002"), line("D", "003"),
                                            line("B", "004")}));
    EXPECT_EQ(dayNumbers(), (QStringList{"001", "004", "002", "003"}));
    EXPECT_TRUE(w.MList2->isVisibleTo(&w));

    // A first number that is no number is refused, before the check's
    // description.
    w.Text2->setText("abc");
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    w.Command4_Click();
    EXPECT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().last(), "sistemare il Primo Numero...");
    EXPECT_EQ(w.Text2->text(), "001");
}

// Transport documents number on through the year: the windows propose the
// number after the last one issued, the check keeps the numbers already
// given above 999, and saving raises the last number but never lowers it.
TEST_F(DocWindows, NumbersRunOnFromTheLastTransportDocument) {
    Numbers().LastTransportDocNumber = 1499;
    setDay({SaleRow("A", "1", {{DayField::TransportDocNumber, "1500 (ddt)"}}),
            SaleRow("B", "1", {{DayField::TransportDocNumber, "1501"}}), SaleRow("C", "1")});
    {
        Zsani w;
        EXPECT_EQ(w.Text2->text(), "1500");
        DialogScript::answer(plat::vbOK);
        DialogScript::answer(plat::vbOK);
        w.Command4_Click();
        EXPECT_EQ(lines(w.MList2),
                  (QStringList{line("A", "1500 (ddt)"), line("B", "1501"), line("C", "1502")}));
        EXPECT_EQ(dayNumbers(), (QStringList{"1500 (ddt)", "1501", "1502"}));
        EXPECT_EQ(Numbers().LastTransportDocNumber, 1502);
        const QStringList stored =
            plat::DecodeCp1252(app.read("_2020_ncv.txt")).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_GE(stored.size(), 3);
        EXPECT_EQ(stored[2], "1502");

        // Saving lower numbers leaves the last number where it is.
        w.MList2->setCurrentRow(2);
        w.Text1[2]->setText("7");
        DialogScript::answer(plat::vbOK); // 7 is below the last number issued
        w.Command3_Click();
        EXPECT_TRUE(DialogScript::messages().last().contains("non supera l'ultimo numero"));
        DialogScript::answer(plat::vbOK);
        EXPECT_EQ(w.Command6_Click(), DocWindow::SaveResult::Saved);
        EXPECT_EQ(Numbers().LastTransportDocNumber, 1502);
    }
    Zsani1R one;
    EXPECT_EQ(one.Text2->text(), "1503");
}

TEST_F(DocWindows, PrintingMarksTheNumberAndAsksForATypedOne) {
    Zsani w;
    w.Command1_Click();
    ASSERT_EQ(rec->documents().size(), 1);
    EXPECT_TRUE(rec->texts().contains("Rossi"));
    EXPECT_TRUE(rec->texts().contains("L2 - ORATA ()"));
    EXPECT_EQ(w.MList2->item(0)->text(), line("Rossi", "002 (ds)"));
    // The number box shows what is stored, as the list does.
    EXPECT_EQ(w.Text1[2]->text(), "002 (ds)");
    EXPECT_EQ(w.LastDocument.lineCount(), 3);

    // A typed number past the next one (003) is asked about first, naming
    // the numbers it leaves empty; Cancel prints nothing and changes
    // nothing.
    const QString nl = Vals().NewLine;
    const QStringList dayBefore = dayNumbers();
    const QByteArray fileBefore = app.read("2026/20261211.txt");
    ASSERT_EQ(Numbers().LastTransportDocNumber, 2);
    const auto nothingChanged = [&] {
        EXPECT_EQ(rec->documents().size(), 1);
        EXPECT_EQ(w.DocWindowRows(DayField::TransportDocNumber, 1), "001");
        EXPECT_EQ(w.DocumentTable(2, 2), "001");
        EXPECT_EQ(dayNumbers(), dayBefore);
        EXPECT_EQ(app.read("2026/20261211.txt"), fileBefore);
        EXPECT_EQ(Numbers().LastTransportDocNumber, 2);
        EXPECT_FALSE(w.NumbersUnsaved());
    };
    w.MList2->setCurrentRow(1);
    w.Text1[2]->setText("015");
    DialogScript::clear();
    DialogScript::answer(plat::vbCancel);
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages(),
              QStringList{"Attenzione: Il numero di documento sanitario 15 lascia vuoti i numeri "
                          "3\u201314 (l'ultimo numero emesso è 2): non saranno più dati." +
                          nl +
                          "Il numero va a: documento sanitario 015 del 11/12/2026 per Bianchi" +
                          nl + "OK per numerare ugualmente, Annulla per non cambiare nulla..."});
    nothingChanged();

    // OK to that question, the print is confirmed next: Cancel to it prints
    // nothing and changes nothing either.
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbCancel);
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages()[0].contains("lascia vuoti i numeri 3\u201314"));
    EXPECT_EQ(DialogScript::messages()[1],
              "OK per stampare questo Documento..." + nl +
                  "Documento sanitario 015 del 11/12/2026 per Bianchi");
    nothingChanged();

    w.Check4->setChecked(true);
    EXPECT_EQ(w.Command1->text(), "Stampa DDT F2");
    EXPECT_EQ(w.windowTitle(), "Stampa DDT");
    DialogScript::clear();
    DialogScript::answer(plat::vbOK); // the numbers left empty
    DialogScript::answer(plat::vbOK); // the print
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(
        "Attenzione: Il numero di DDT 15 lascia vuoti i numeri 3\u201314"))
        << DialogScript::messages()[0].toStdString();
    EXPECT_EQ(rec->documents().size(), 2);
    EXPECT_TRUE(rec->lastDocument().texts().contains("(IT M1Z CE) no. 015 del 11/12/2026"));
    // The typed number is the document's number: on paper, in the list and
    // in the day file, with the print mark, and the last number raised.
    EXPECT_EQ(w.MList2->item(1)->text(), line("Bianchi", "015 (ddt)"));
    EXPECT_EQ(dayNumbers(), (QStringList{"keep", "002 (ds)", "015 (ddt)", "002 (ds)", "old"}));
    EXPECT_TRUE(dayFile().contains("\t015 (ddt)\t"));
    EXPECT_EQ(Numbers().LastTransportDocNumber, 15);
    EXPECT_FALSE(w.NumbersUnsaved());
    EXPECT_EQ(w.Text1[2]->text(), "015 (ddt)");

    // Printed again as the other kind: box and list read the same, and the
    // box is no typed number for the print after.
    w.Check4->setChecked(false);
    w.Command1_Click();
    EXPECT_EQ(rec->documents().size(), 3);
    EXPECT_EQ(w.MList2->item(1)->text(), line("Bianchi", "015 (ds)(ddt)"));
    EXPECT_EQ(w.Text1[2]->text(), "015 (ds)(ddt)");
    const qsizetype asked = DialogScript::messages().size();
    w.Command1_Click();
    EXPECT_EQ(rec->documents().size(), 4);
    EXPECT_EQ(DialogScript::messages().size(), asked);
}

// A customer no longer in the registry is told once, in one message naming
// every such customer: his document prints nothing, least of all with the
// previous customer's address, and keeps its number unmarked; a print of
// every document goes on with the others.
TEST_F(DocWindows, CustomerNotFoundIsToldOnceAndPrintsNothing) {
    const QString nl = Vals().NewLine;
    const QString rossiMissing =
        "Il cliente Rossi non è stato trovato nell'anagrafica clienti:" + nl +
        "il suo documento non viene stampato.";
    struct Case {
        const char* what;
        QList<QStringList> registry;
        bool printAll;
        QString told;
        int printed;
        QStringList listed; // the window's lines afterwards
    };
    const QList<Case> cases = {
        {"the chosen document",
         {Customer("00102", "Bianchi")},
         false,
         rossiMissing,
         0,
         {line("Rossi", "002"), line("Bianchi", "001")}},
        {"every document, one customer missing",
         {Customer("00102", "Bianchi")},
         true,
         rossiMissing,
         1,
         {line("Rossi", "002"), line("Bianchi", "001 (ds)")}},
        {"every document, no customer in the registry",
         {},
         true,
         "Questi clienti non sono stati trovati nell'anagrafica clienti:" + nl + "Rossi" + nl +
             "Bianchi" + nl + "i loro documenti non vengono stampati.",
         0,
         {line("Rossi", "002"), line("Bianchi", "001")}},
    };
    const TextTable day = Data().DayBookTable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data().DayBookTable = day;
        Data().Customers = TableOf(c.registry, CustomerField::Count);
        Current().CustName = "Bianchi";
        Current().CustStreet = "Via Bianchi";
        rec->clear();
        DialogScript::clear();
        Zsani w;
        w.Check1->setChecked(c.printAll);
        DialogScript::answer(plat::vbOK);
        w.Command1_Click();
        ASSERT_EQ(DialogScript::messages(), QStringList{c.told});
        EXPECT_EQ(rec->documents().size(), c.printed);
        if (c.printed == 0) {
            EXPECT_NE(Current().CustStreet, "Via Bianchi");
        }
        EXPECT_EQ(lines(w.MList2), c.listed);
    }
}

TEST_F(DocWindows, PrintAllAsksForDocumentsWithoutNumbers) {
    setDay({SaleRow("A", "1", {{DayField::TransportDocNumber, "003"}}), SaleRow("B", "1"),
            SaleRow("C", "1", {{DayField::TransportDocNumber, "001"}})});
    Data().Customers =
        TableOf({Customer("1", "A"), Customer("2", "B"), Customer("3", "C")}, CustomerField::Count);
    Zsani w;
    w.Check1->setChecked(true);
    // The question comes before the run: Cancel prints nothing and marks
    // nothing.
    const QStringList before = lines(w.MList2);
    DialogScript::answer(plat::vbCancel);
    w.Command1_Click();
    EXPECT_EQ(rec->documents().size(), 0);
    EXPECT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(lines(w.MList2), before);

    // Two copies: the question comes once for the whole run.
    w.Combo2->setCurrentIndex(1);
    DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    EXPECT_EQ(rec->documents().size(), 6);
    EXPECT_EQ(DialogScript::messages().size(), 2);
    EXPECT_EQ(lines(w.MList2),
              (QStringList{line("C", "001 (ds)"), line("B", " (ds)"), line("A", "003 (ds)")}));
}

TEST_F(DocWindows, NumberingMenus) {
    Zsani w;
    // From a first number past the next one (no number issued yet, the
    // list's own numbers given anew): the numbers left empty are asked
    // about, and Cancel changes nothing.
    const QStringList listed = lines(w.MList2);
    const QString first = w.Text2->text();
    DialogScript::input("7");
    DialogScript::answer(plat::vbCancel);
    w.MenuNumAuto_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0],
              "Attenzione: I numeri di documento sanitario da 7 a 8 lasciano vuoti i numeri "
              "1\u20136 (l'ultimo numero dato è 0): non saranno più dati." +
                  Vals().NewLine +
                  "I numeri vanno a: documento sanitario 007 del 11/12/2026 per Rossi, "
                  "documento sanitario 008 del 11/12/2026 per Bianchi" +
                  Vals().NewLine + "OK per numerare ugualmente, Annulla per non cambiare nulla...");
    EXPECT_EQ(lines(w.MList2), listed);
    EXPECT_EQ(w.Text2->text(), first);
    EXPECT_FALSE(w.NumbersUnsaved());
    EXPECT_EQ(dayNumbers(), (QStringList{"keep", "002", "001", "002", "old"}));
    EXPECT_FALSE(app.exists("2026/20261211.txt"));

    DialogScript::clear();
    DialogScript::input("7");
    DialogScript::answer(plat::vbOK);
    w.MenuNumAuto_Click();
    EXPECT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(lines(w.MList2), (QStringList{line("Rossi", "007"), line("Bianchi", "008")}));
    EXPECT_EQ(w.Text2->text(), "7");

    DialogScript::answer(plat::vbOK);
    w.MenuAnnulla_Click();
    // The question keeps its count and names each document that loses its
    // number, by kind, number, day and customer (these have no code).
    EXPECT_EQ(DialogScript::messages().last().split("\r\n").mid(1),
              (QStringList{"I 2 documenti del 11/12/2026 perdono il numero nella lista; il giorno "
                           "cambia con \"Salva\".",
                           "Documento sanitario 007 del 11/12/2026 per Rossi",
                           "Documento sanitario 008 del 11/12/2026 per Bianchi"}));
    EXPECT_EQ(lines(w.MList2), (QStringList{line("Rossi", ""), line("Bianchi", "")}));
    // The day changes with "Salva", as after the other numbering commands.
    EXPECT_EQ(dayNumbers(), (QStringList{"keep", "002", "001", "002", "old"}));
    DialogScript::answer(plat::vbOK);
    EXPECT_EQ(w.Command6_Click(), DocWindow::SaveResult::Saved);
    EXPECT_EQ(dayNumbers(), (QStringList{"keep", "", "", "", "old"}));
    EXPECT_TRUE(dayFile().contains("\t \t"));
}

// The question before the numbers are cancelled defaults to Cancel: Enter
// typed on the real box keeps them.
TEST_F(DocWindows, CancellingTheNumbersDefaultsToCancel) {
    Zsani w;
    const QStringList before = lines(w.MList2);
    bool looked = false;
    DialogScript::look([&](QWidget*) {
        looked = true;
        TypeKeyToFocus(Qt::Key_Return);
    });
    w.MenuAnnulla_Click();
    EXPECT_TRUE(looked);
    EXPECT_TRUE(DialogScript::log().last().text.startsWith("OK per annullare la numerazione"));
    EXPECT_EQ(DialogScript::log().last().buttons & 0x300, plat::vbDefaultButton2);
    EXPECT_EQ(lines(w.MList2), before);
}

TEST_F(DocWindows, CancellingTheNumbersWarnsOnlyWhenANumberWasPrinted) {
    // A bracket in a customer's name is not a print mark: only the numbers
    // say what was printed.
    const struct {
        QString name, number;
        bool warned;
    } cases[] = {
        {"Bar (Centro)", "004", false},
        {"Pesce (", "", false},
        {"Rossi", "004 (ds)", true},
        {"Bar (Centro)", "004 (ddt)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.name + " " + c.number).toStdString());
        setDay({SaleRow(c.name, "1", {{DayField::TransportDocNumber, c.number}})});
        Zsani w;
        ASSERT_EQ(lines(w.MList2), QStringList{line(c.name, c.number)});
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        if (c.warned) DialogScript::answer(plat::vbCancel);
        w.MenuAnnulla_Click();
        EXPECT_EQ(DialogScript::messages().size(), c.warned ? 2 : 1);
        // A refused warning keeps the number.
        EXPECT_EQ(lines(w.MList2), QStringList{line(c.name, c.warned ? c.number : "")});
    }
}

TEST_F(DocWindows, SortOrderIsRememberedAndKeysMoveTheSelection) {
    {
        Zsani w;
        w.Command8_Click();
        EXPECT_EQ(lines(w.MList2), (QStringList{line("Rossi", "002"), line("Bianchi", "001")}));
        w.Command7_Click();
        EXPECT_EQ(lines(w.MList2), (QStringList{line("Bianchi", "001"), line("Rossi", "002")}));
        w.Command8_Click();
        w.Check6->setChecked(true);
        w.close();
    }
    const QString ini = Paths().SettingsFilePath;
    EXPECT_EQ(plat::GetPrivateProfileString("VELMO", "flagSortOrder", "", 128, ini), "-1");
    EXPECT_EQ(plat::GetPrivateProfileString("VELMO", "FlagC2ds", "", 128, ini), "-1");
    EXPECT_EQ(plat::GetPrivateProfileString("VELMO", "FlagC4ds", "", 128, ini), "0");

    setDay({SaleRow("A", "1", {{DayField::TransportDocNumber, "001"}}),
            SaleRow("B", "1", {{DayField::TransportDocNumber, "003"}}),
            SaleRow("C", "1", {{DayField::TransportDocNumber, "002"}})});
    Zsani w;
    EXPECT_TRUE(w.Check6->isChecked());
    EXPECT_EQ(lines(w.MList2), (QStringList{line("B", "003"), line("C", "002"), line("A", "001")}));
    // The document chosen as the window opened (C, listed first before the
    // sort) stays chosen after the sort, boxes and all.
    EXPECT_EQ(w.MList2->currentRow(), 1);
    EXPECT_EQ(w.Text1[1]->text(), "C");
    struct Step {
        int key;
        int row;
    };
    for (const Step& s : {Step{plat::vbKeyF8, 0}, Step{plat::vbKeyF8, 2}, Step{plat::vbKeyF9, 0},
                          Step{plat::vbKeyF9, 1}}) {
        w.previewKeyDown(s.key, 0);
        EXPECT_EQ(w.MList2->currentRow(), s.row);
    }
    EXPECT_EQ(w.Text1[2]->text(), "002");
    w.Command5_Click(); // by customer: C stays chosen
    EXPECT_EQ(lines(w.MList2), (QStringList{line("A", "001"), line("B", "003"), line("C", "002")}));
    EXPECT_EQ(w.MList2->currentRow(), 2);
    EXPECT_EQ(w.Text1[1]->text(), "C");
    w.previewKeyDown(plat::vbKeyF4, 0);
    EXPECT_TRUE(w.Check1->isChecked());
}

// "DSI": the document of the sale the editor shows, as the day book stores
// it; what the editor's boxes hold and the day does not is not read.
TEST_F(DocWindows, EditorsCustomerOnly) {
    EditorStandIn editor;
    editor.setBox(EditorBoxOf(DayField::CustomerName), "Rossi");
    editor.setBox(EditorBoxOf(DayField::TransportDocNumber), " 002 ");
    Modes().SelectedRowData = Data().DayBookTable.row(3).toList(); // Bianchi, 001
    Modes().SanitaryDocForCustomer = kTrue;
    Zsani w;
    w.show();
    EXPECT_EQ(lines(w.MList2), QStringList{line("Bianchi", "001")});
    EXPECT_FALSE(w.Command4->isEnabled());
    EXPECT_FALSE(w.Command5->isEnabled());
    EXPECT_TRUE(w.Text2->isHidden());
    w.Command1_Click();
    EXPECT_EQ(rec->documents().size(), 1);
    EXPECT_EQ(Modes().SanitaryDocForCustomer, kFalse);
    EXPECT_FALSE(w.isVisible());
}

// A number typed for the document "DSI" shows is for that document, even
// with "Stampa Tutti i documenti F4" ticked from an earlier print of the
// whole day: asked, saying the list is not printed, and printed under it;
// never the document printed again under its old number.
TEST_F(DocWindows, ATypedNumberIsPrintedWhateverTheWholeDayTick) {
    Modes().SelectedRowData = Data().DayBookTable.row(3).toList(); // Bianchi, 001
    Modes().SanitaryDocForCustomer = kTrue;
    Zsani w;
    w.show();
    w.Check1->setChecked(true);
    w.Text1[2]->setText("015");
    DialogScript::answer(plat::vbOK); // the numbers left empty
    DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(
        "Attenzione: Il numero di documento sanitario 15 lascia vuoti i numeri "))
        << DialogScript::messages()[0].toStdString();
    EXPECT_TRUE(DialogScript::messages()[1].contains("Documento sanitario 015 del 11/12/2026 per "
                                                     "Bianchi"))
        << DialogScript::messages()[1].toStdString();
    EXPECT_TRUE(DialogScript::messages()[1].contains("vale per questo documento solo"));
    ASSERT_EQ(rec->documents().size(), 1);
    EXPECT_EQ(dayNumbers().value(2), "015 (ds)");
    EXPECT_EQ(Numbers().LastTransportDocNumber, 15);
}

TEST_F(DocWindows, OneRowWindow) {
    Modes().SelectedRowData = Data().DayBookTable.row(4).toList(); // Rossi, 7,00
    Settings().NewSanitaryDocLayout = -1;
    Zsani1R w;
    w.show();
    EXPECT_EQ(lines(w.MList2), QStringList{line("Rossi", "002")});
    EXPECT_EQ(w.windowTitle(), "Stampa Documento Sanitario (1 Riga) del 11/12/2026");
    EXPECT_EQ(w.Label1[2]->text(), "DS numero");

    w.Text1[2]->setText("21");
    DialogScript::answer(plat::vbOK); // the numbers left empty
    w.Command3_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(
        "Attenzione: Il numero di documento sanitario 21 lascia vuoti i numeri 1\u201320"))
        << DialogScript::messages()[0].toStdString();
    DialogScript::answer(plat::vbOK);
    w.Command2_Click();
    EXPECT_FALSE(w.isVisible());
    // Every positive-price row of the customer in the whole day takes it.
    EXPECT_EQ(dayNumbers(), (QStringList{"keep", "021", "001", "021", "old"}));
    EXPECT_EQ(plat::GetPrivateProfileString("VELMO", "FlagC4ds", "", 128, Paths().SettingsFilePath),
              "0");
}

// Both document windows keep the prices and transport-document options in
// the settings: a window opens with what the last one closed with.
TEST_F(DocWindows, BothWindowsKeepThePrintOptions) {
    Modes().SelectedRowData = Data().DayBookTable.row(4).toList();
    auto roundTrip = [](auto* kind, bool prices, bool transport) {
        using Window = std::remove_pointer_t<decltype(kind)>;
        {
            Window w;
            w.Check6->setChecked(prices);
            w.Check4->setChecked(transport);
            w.close();
        }
        const QString ini = Paths().SettingsFilePath;
        EXPECT_EQ(plat::GetPrivateProfileString("VELMO", "FlagC2ds", "", 128, ini),
                  prices ? "-1" : "0");
        EXPECT_EQ(plat::GetPrivateProfileString("VELMO", "FlagC4ds", "", 128, ini),
                  transport ? "-1" : "0");
        Window w;
        EXPECT_EQ(w.Check6->isChecked(), prices);
        EXPECT_EQ(w.Check4->isChecked(), transport);
        // In transport mode the button names the transport document at once.
        if (transport) {
            EXPECT_EQ(w.Command1->text(), QStringLiteral("Stampa DDT F2"));
        }
    };
    for (const auto& [prices, transport] : {std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(prices);
        roundTrip(static_cast<Zsani*>(nullptr), prices, transport);
        roundTrip(static_cast<Zsani1R*>(nullptr), prices, transport);
    }
}

// The one-row window opens ready, with the close button first and the
// print button, date box and list out of the Tab order; "fonte" shows the
// font the printer took.
TEST_F(DocWindows, OneRowWindowKeyboardAndFontCaption) {
    Modes().SelectedRowData = Data().DayBookTable.row(4).toList();
    Settings().DocumentFontName = QStringLiteral("Liberation Sans");
    Zsani1R w;
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.mmmq->text(), plat::CurrentPrinter().FontName() + "/11");
    EXPECT_EQ(plat::CurrentPrinter().FontName(), "Liberation Sans");
    for (QWidget* x : std::initializer_list<QWidget*>{w.Command2, w.Command1, w.Text1[0], w.MList2})
        EXPECT_FALSE(x->focusPolicy() & Qt::TabFocus) << x->objectName().toStdString();
    EXPECT_EQ(w.Command2->nextInFocusChain(), w.Text1[2]);
    EXPECT_FALSE(w.Text1[1]->isEnabled());
}

// The allergen layout does not read the destination boxes, and leaves them
// as typed; the new layout prints them trimmed and trims the boxes.
TEST_F(DocWindows, DestinationBoxesTrimmedOnlyByTheLayoutsThatPrintThem) {
    for (short allergens : {short(-1), short(0)}) {
        SCOPED_TRACE(allergens);
        Settings().NewSanitaryDocLayout = -1;
        Settings().PrintAllergens = allergens;
        Zsani w;
        w.Check2->click(); // untick "Usa indirizzo Predefinito"
        w.Text7[0]->setText("  Corriere Ittico  ");
        // The destination is the document's, whatever the layout draws of
        // it: printed again in the other layout, Rossi's 002 is the same
        // document and asks nothing.
        DialogScript::clear();
        w.Command1_Click();
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join(" | ").toStdString();
        EXPECT_EQ(w.Text7[0]->text(), allergens ? "  Corriere Ittico  " : "Corriere Ittico");
        EXPECT_EQ(rec->texts().contains("Corriere Ittico"), allergens == 0);
    }
}

TEST_F(DocWindows, OneRowWindowPrintsTheDeliveryAddressAndCloses) {
    plat::WritePrivateProfileString("VELMO", "FlagC4ds", "-1", Paths().SettingsFilePath);
    Modes().SelectedRowData = SaleRow("Verdi", "4,00", {{DayField::TransportDocNumber, "005"}});
    Modes().SanitaryDocForRow = kTrue;
    Zsani1R w;
    w.show();
    EXPECT_TRUE(w.Check4->isChecked());
    EXPECT_EQ(w.Command1->text(), "Stampa DDT F2");
    w.previewKeyDown(plat::vbKeyF2, 0);
    ASSERT_EQ(rec->documents().size(), 1);
    EXPECT_TRUE(rec->texts().contains("Via Fornace 3"));
    EXPECT_TRUE(rec->texts().contains("DOCUMENTO di TRASPORTO - IT M1Z CE"));
    EXPECT_EQ(Modes().SanitaryDocForRow, kFalse);
    EXPECT_FALSE(w.isVisible());
}

// A registry changed between two prints of a transport document is said as
// what changed: the supplier's address printed on the lines, the customer's
// address or VAT number; the lines themselves are the same.
TEST_F(DocWindows, ARegistryChangedBetweenTwoPrintsIsNamedAsSuch) {
    for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
        Data().DayBookTable(DayField::Supplier, r) = QStringLiteral("Pescheria Rossi");
    QStringList supplier(SupplierField::Count);
    supplier[SupplierField::Code - 1] = QStringLiteral("0001");
    supplier[SupplierField::Name1 - 1] = QStringLiteral("Pescheria Rossi");
    supplier[SupplierField::Street - 1] = QStringLiteral("Via Porto 1");
    supplier[SupplierField::PostcodeTown - 1] = QStringLiteral("60100 Ancona");
    Data().Suppliers = TableOf({supplier}, SupplierField::Count);
    const auto printAll = [](int answer) {
        Zsani whole;
        whole.Check1->setChecked(true);
        if (answer) DialogScript::answer(answer);
        whole.Command1_Click();
    };
    printAll(0);
    ASSERT_EQ(rec->documents().size(), 2);
    const struct {
        const char* what;
        TextTable* registry;
        int field;
        int row;
        const char* said;
    } cases[] = {
        {"the supplier's address", &Data().Suppliers, SupplierField::Street, 1,
         "documento sanitario 001 (Bianchi): stampato il 11/12/2026; cambiano: indirizzo del "
         "fornitore\r"},
        {"the customer's address", &Data().Customers, CustomerField::Street, 2,
         "documento sanitario 001 (Bianchi): stampato il 11/12/2026; cambiano: indirizzo del "
         "cliente"},
        {"the customer's VAT number", &Data().Customers, CustomerField::VatNumber, 2,
         "documento sanitario 001 (Bianchi): stampato il 11/12/2026; cambiano: partita IVA del "
         "cliente\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString was = (*c.registry)(c.field, c.row);
        (*c.registry)(c.field, c.row) = was + QStringLiteral(" bis");
        DialogScript::clear();
        const qsizetype printed = rec->documents().size();
        printAll(plat::vbCancel);
        ASSERT_FALSE(DialogScript::messages().isEmpty());
        const QString asked = DialogScript::messages()[0];
        EXPECT_TRUE(asked.contains(QString::fromUtf8(c.said))) << asked.toStdString();
        EXPECT_FALSE(asked.contains(QStringLiteral("righe diverse"))) << asked.toStdString();
        EXPECT_EQ(rec->documents().size(), printed);
        (*c.registry)(c.field, c.row) = was;
    }
}

// One number, one document: after the whole day's documents are printed, a
// one-row document under Rossi's number 002 (two rows) is another document.
// It is asked about, naming it; Cancel prints nothing, OK prints it, and the
// whole-day document printed again is asked about in its turn.
TEST_F(DocWindows, AOneRowDocumentUnderAWholeDayNumberAsksFirst) {
    {
        Zsani whole;
        whole.Check1->setChecked(true);
        DialogScript::answer(plat::vbOK); // save the numbers on closing, if asked
        whole.Command1_Click();
    }
    DialogScript::clear();
    const int printedWhole = int(rec->documents().size());
    ASSERT_EQ(printedWhole, 2);
    // The one-row window on Rossi's 7,00 row; `answer` to the question, 0
    // when none is expected.
    const auto oneRow = [this](int answer) {
        Modes().SelectedRowData = Data().DayBookTable.row(4).toList();
        Zsani1R w;
        w.show();
        if (answer) DialogScript::answer(answer);
        w.Command1_Click();
    };
    oneRow(plat::vbCancel);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    // A sanitary document is called by its name, not "DDT".
    EXPECT_TRUE(DialogScript::messages()[0].contains(
        "documento sanitario 002 (Rossi): stampato il 11/12/2026 con righe diverse"))
        << DialogScript::messages()[0].toStdString();
    EXPECT_EQ(int(rec->documents().size()), printedWhole);

    oneRow(plat::vbOK);
    EXPECT_EQ(int(rec->documents().size()), printedWhole + 1);
    DialogScript::clear();
    oneRow(0); // the same one-row document again: nothing asked
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_EQ(int(rec->documents().size()), printedWhole + 2);
    {
        Zsani whole;
        whole.Check1->setChecked(true);
        DialogScript::answer(plat::vbCancel);
        whole.Command1_Click();
    }
    ASSERT_GE(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("documento sanitario 002 (Rossi)"))
        << DialogScript::messages().join(" | ").toStdString();
    // The run is asked about before any of it is printed: Cancel prints
    // none of it, Bianchi's unchanged document included.
    EXPECT_EQ(int(rec->documents().size()), printedWhole + 2);
}

// The editor's document commands open the windows modally and discard them
// once they close.
TEST_F(DocWindows, EditorCommandsOpenTheWindows) {
    QStringList opened;
    DialogScript::modal([&](QWidget* w) {
        opened.append(w->objectName());
        auto* z = qobject_cast<Zsani*>(w);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(lines(z->MList2), (QStringList{line("Rossi", "002"), line("Bianchi", "001")}));
    });
    ShowTransportDocs();
    EXPECT_FALSE(FormLoaded<Zsani>());

    Modes().SelectedRowData = Data().DayBookTable.row(3).toList();
    DialogScript::modal([&](QWidget* w) {
        opened.append(w->objectName());
        auto* z = qobject_cast<Zsani1R*>(w);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(lines(z->MList2), QStringList{line("Bianchi", "001")});
    });
    ShowOneRowDoc();
    EXPECT_FALSE(FormLoaded<Zsani1R>());
    EXPECT_EQ(opened, (QStringList{"Zsani", "Zsani1R"}));
}

// A reopened day whose documents are printed: "Controlla" from the first
// number proposed keeps them; a first number that would move printed
// numbers, or give numbers already issued, asks first naming them, and
// Cancel changes nothing, neither in the window nor on disk.
TEST_F(DocWindows, ControllaOnAReopenedPrintedDay) {
    const QStringList printedRun = {"019 (ds)(ddt)", "020 (ds)(ddt)", "021 (ds)(ddt)",
                                    "022 (ds)(ddt)"};
    struct Case {
        const char* what;
        qint32 last;         // the last transport number stored
        QStringList numbers; // field 20 of A, B, C, D
        QString proposed;    // "Primo numero" as the window opens
        QString first;       // typed over it ("" keeps it)
        QList<int> answers;  // to the questions between the check and the save
        QStringList asked;   // texts the questions hold
        QStringList after;   // field 20 of A..D afterwards
        qint32 lastAfter;
    };
    const int ok = plat::vbOK, cancel = plat::vbCancel;
    const Case cases[] = {
        {"printed run, first number proposed", 22, printedRun, "19", "", {}, {}, printedRun, 22},
        {"first number above the printed run, Cancel",
         22,
         printedRun,
         "19",
         "23",
         {cancel},
         {"Documento sanitario 019 (ds)(ddt) del 11/12/2026 per A: diventa 026",
          "Documento sanitario 022 (ds)(ddt) del 11/12/2026 per D: diventa 023"},
         printedRun,
         22},
        {"first number above the printed run, OK",
         22,
         printedRun,
         "19",
         "23",
         {ok},
         {"Documento sanitario 020 (ds)(ddt) del 11/12/2026 per B: diventa 025"},
         {"026", "025", "024", "023"},
         26},
        {"first number below the printed run, Cancel",
         22,
         printedRun,
         "19",
         "1",
         {cancel},
         {"Documento sanitario 019 (ds)(ddt) del 11/12/2026 per A: diventa 004"},
         printedRun,
         22},
        {"first number below the printed run, OK, then Cancel at the numbers issued",
         22,
         printedRun,
         "19",
         "1",
         {ok, cancel},
         {"Documento sanitario 022 (ds)(ddt) del 11/12/2026 per D: diventa 001",
          "da 1 a 4 non superano l'ultimo numero dato (22)"},
         printedRun,
         22},
        {"a printed and an unprinted document under one number",
         6,
         {"006", "006 (ddt)", "", ""},
         "6",
         "",
         {},
         {},
         {"009", "006 (ddt)", "007", "008"},
         9},
        {"a new day numbers on from the last number",
         22,
         {"", "", "", ""},
         "23",
         "",
         {},
         {},
         {"023", "024", "025", "026"},
         26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Numbers().LastTransportDocNumber = c.last;
        ASSERT_TRUE(SaveLastNumbers());
        setDay({SaleRow("A", "1", {{DayField::TransportDocNumber, c.numbers[0]}}),
                SaleRow("B", "1", {{DayField::TransportDocNumber, c.numbers[1]}}),
                SaleRow("C", "1", {{DayField::TransportDocNumber, c.numbers[2]}}),
                SaleRow("D", "1", {{DayField::TransportDocNumber, c.numbers[3]}})});
        ASSERT_TRUE(SaveDayBook());
        const QByteArray fileBefore = app.read("2026/20261211.txt");
        Zsani w;
        EXPECT_EQ(w.Text2->text(), c.proposed);
        if (!c.first.isEmpty()) w.Text2->setText(c.first);
        const QStringList listBefore = lines(w.MList2);
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // the check's description
        for (int a : c.answers)
            DialogScript::answer(a);
        const bool cancelled = c.answers.contains(cancel);
        // "Ok per salvare ..." only when the check changed a number.
        const bool saveAsked = !cancelled && c.after != c.numbers;
        if (saveAsked) DialogScript::answer(plat::vbOK);
        w.Command4_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        const QString shown = DialogScript::messages().join("\n");
        EXPECT_EQ(shown.contains("Ok per salvare"), saveAsked);
        for (const QString& text : c.asked)
            EXPECT_TRUE(shown.contains(text)) << shown.toStdString();
        EXPECT_EQ(dayNumbers(), c.after);
        EXPECT_EQ(Numbers().LastTransportDocNumber, c.lastAfter);
        if (cancelled) {
            EXPECT_EQ(lines(w.MList2), listBefore);
            EXPECT_EQ(app.read("2026/20261211.txt"), fileBefore);
        }
    }

    // The one-row window: a customer's printed number on all its rows stays
    // with Controlla; a first number above it asks, and Cancel keeps it.
    Numbers().LastTransportDocNumber = 22;
    ASSERT_TRUE(SaveLastNumbers());
    QList<QStringList> rows;
    for (const char* lot : {"L1", "L2", "L3", "L4"})
        rows.append(SaleRow("Rossi", "5,00",
                            {{DayField::TransportDocNumber, "022 (ds)"},
                             {DayField::CustomerCode, "00101"},
                             {DayField::Lot, lot}}));
    setDay(rows);
    ASSERT_TRUE(SaveDayBook());
    Modes().SelectedRowData = Data().DayBookTable.row(2).toList();
    Zsani1R one;
    EXPECT_EQ(one.Text2->text(), "22");
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    one.Command4_Click();
    EXPECT_EQ(DialogScript::messages().size(), 1); // the description: nothing to save
    one.Text2->setText("23");
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbCancel);
    one.Command4_Click();
    EXPECT_TRUE(DialogScript::messages().last().contains(
        "Documento sanitario 022 (ds) del 11/12/2026 per Rossi (00101): diventa 023"));
    EXPECT_EQ(dayNumbers(), QStringList(4, "022 (ds)"));
    EXPECT_EQ(lines(one.MList2), QStringList{line("Rossi", "022 (ds)")});
}

// Printed numbers are not changed by the other numbering commands without a
// question naming them either: "Modifica" and "Num_Automatica".
TEST_F(DocWindows, ModificaAndAutomaticNumberingAskBeforeChangingAPrintedNumber) {
    setDay({SaleRow("A", "1", {{DayField::TransportDocNumber, "019 (ds)"}}),
            SaleRow("B", "1", {{DayField::TransportDocNumber, "020"}})});
    Zsani w;
    w.Command7_Click(); // by number: A first
    w.MList2->setCurrentRow(0);
    ASSERT_EQ(w.Text1[1]->text(), "A");
    w.Text1[2]->setText("30");
    DialogScript::answer(plat::vbCancel);
    w.Command3_Click();
    EXPECT_TRUE(DialogScript::messages().last().contains(
        "Documento sanitario 019 (ds) del 11/12/2026 per A: diventa 030"));
    EXPECT_EQ(lines(w.MList2), (QStringList{line("A", "019 (ds)"), line("B", "020")}));

    // Renumbering from where the day began keeps the printed number and its
    // mark without a question; from elsewhere it asks.
    DialogScript::clear();
    DialogScript::input("19");
    w.MenuNumAuto_Click();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_EQ(lines(w.MList2), (QStringList{line("A", "019 (ds)"), line("B", "020")}));
    DialogScript::input("40");
    DialogScript::answer(plat::vbCancel);
    w.MenuNumAuto_Click();
    EXPECT_TRUE(DialogScript::messages().last().contains(
        "Documento sanitario 019 (ds) del 11/12/2026 per A: diventa 040"));
    EXPECT_EQ(lines(w.MList2), (QStringList{line("A", "019 (ds)"), line("B", "020")}));
}

// The last number near and at the end of what a number can hold: the
// window proposes the next number, never one already issued, and a number
// past the end is refused with a message, changing nothing.
TEST_F(DocWindows, NumbersPastTheLimitAreRefused) {
    setDay({SaleRow("A", "1"), SaleRow("B", "1")});
    for (qint32 last : {32767, 40000}) {
        Numbers().LastTransportDocNumber = last;
        Zsani w;
        EXPECT_EQ(w.Text2->text(), QString::number(qint64(last) + 1));
    }
    Numbers().LastTransportDocNumber = std::numeric_limits<qint32>::max() - 1;
    Zsani w;
    EXPECT_EQ(w.Text2->text(), "2147483647");
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    w.Command4_Click(); // two documents from 2147483647 do not fit: told before any question
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("oltre il massimo 2147483647"));
    EXPECT_EQ(lines(w.MList2), (QStringList{line("B", ""), line("A", "")}));
    EXPECT_EQ(Numbers().LastTransportDocNumber, std::numeric_limits<qint32>::max() - 1);

    // A typed number whose digits do not read as one number from 1 up is
    // refused, never cut, read as another number or given as 0.
    for (const char* typed : {"2147483648", "1 234", "0", "000"}) {
        SCOPED_TRACE(typed);
        w.Text1[2]->setText(typed);
        w.Command3_Click();
        EXPECT_TRUE(DialogScript::messages().last().contains(
            QStringLiteral("\"") + typed + "\" non è un numero da 1 a 2147483647"));
        EXPECT_EQ(lines(w.MList2), (QStringList{line("B", ""), line("A", "")}));
    }
}

// "Controlla" gives numbers: from a damaged last transport number it gives
// none (never counting from 0), naming the file and the line; from a
// readable one, numbers given anew at or below it are asked first.
TEST_F(DocWindows, ControllaNumbersOnlyFromAReadableLastNumber) {
    setDay({SaleRow("A", "1", {{DayField::TransportDocNumber, "003"}}), SaleRow("B", "1"),
            SaleRow("C", "1")});
    const QStringList dayBefore = dayNumbers();
    struct Case {
        const char* what;
        const char* counterLine;
        int answer; // the at-or-below question; 0 when none is expected
    } cases[] = {
        {"readable, the question cancelled", "40", plat::vbCancel},
        {"damaged counter", "4O", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.write("_2020_ncv.txt", QByteArray("t\r\n1\r\n") + c.counterLine + "\r\n2\r\n3\r\n");
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        LoadLastNumbers();
        DialogScript::clear();
        Zsani w;
        EXPECT_EQ(w.Text2->text(), "3");
        const QStringList listBefore = lines(w.MList2);
        DialogScript::answer(plat::vbOK); // what the check does
        if (c.answer) DialogScript::answer(c.answer);
        w.Command4_Click();
        const QString said = DialogScript::messages().join("\n");
        if (c.answer) {
            EXPECT_TRUE(said.contains(
                "I numeri di documento sanitario da 4 a 5 non superano l'ultimo numero "
                "dato (40)"))
                << said.toStdString();
        } else {
            EXPECT_TRUE(said.contains(Paths().LastNumbersFilePath)) << said.toStdString();
            EXPECT_TRUE(said.contains("alla riga 3: \"4O\"")) << said.toStdString();
        }
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_EQ(dayNumbers(), dayBefore);
        EXPECT_EQ(lines(w.MList2), listBefore);
    }
    // A day without numbers and a damaged counter: nothing is proposed.
    setDay({SaleRow("A", "1"), SaleRow("B", "1")});
    Zsani w;
    EXPECT_EQ(w.Text2->text(), "");
}

// A printer that takes the whole document and then fails at its end, as a
// printer that jams or loses its connection on the last page.
class FailingAtEndPrinter : public plat::RecordingPrinterDevice {
public:
    bool endDocument(QString* error) override {
        if (error) *error = QStringLiteral("stampante non raggiungibile");
        abortDocument();
        return false;
    }
};

// A print that fails (the printer at the end of the document, the PDF
// printer on a full disk) marks nothing: the message names the document,
// the file or printer and the reason; the number stays recorded for the
// reprint, and "Salva" stores no print mark. Printing all stops at the
// first failure.
TEST_F(DocWindows, AFailedPrintMarksNothing) {
    Settings().NewSanitaryDocLayout = -1;
    for (bool pdf : {false, true}) {
        SCOPED_TRACE(pdf ? "PDF on a full disk" : "printer failing at the end");
        setDay({SaleRow("Rossi", "5,00", {{DayField::TransportDocNumber, "005"}}),
                SaleRow("Bianchi", "3,00", {{DayField::TransportDocNumber, "006"}})});
        Numbers().LastTransportDocNumber = 6;
        ASSERT_TRUE(SaveDayBookWithLastNumbers());
        if (pdf)
            ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName()));
        else
            plat::SetCurrentPrinter(
                std::make_unique<plat::Printer>(std::make_unique<FailingAtEndPrinter>()));
        Zsani w;
        DialogScript::clear();
        {
            std::optional<plat::WriteFault> full;
            if (pdf) full.emplace(plat::WriteStage::Write);
            w.Command1_Click(); // Rossi
            w.Check1->setChecked(true);
            w.Command1_Click(); // all: stops at the first
        }
        const QStringList shown = DialogScript::messages();
        ASSERT_EQ(shown.size(), 2) << shown.join("\n").toStdString();
        for (const QString& m : shown) {
            EXPECT_TRUE(m.contains("Il documento sanitario n. 005 di Rossi non è stato stampato"))
                << m.toStdString();
            EXPECT_TRUE(m.contains(pdf ? ".pdf" : "stampante non raggiungibile"))
                << m.toStdString();
            if (pdf) {
                EXPECT_TRUE(m.contains("disco pieno")) << m.toStdString();
            }
        }
        EXPECT_EQ(lines(w.MList2), (QStringList{line("Rossi", "005"), line("Bianchi", "006")}));
        if (pdf) {
            EXPECT_TRUE(QDir(plat::PdfFolder()).entryList(QDir::Files).isEmpty());
        }
        // The numbers were on the disk before the print and no mark was
        // added: "Salva" has nothing to save and asks nothing.
        const qsizetype asked = DialogScript::messages().size();
        EXPECT_FALSE(w.NumbersUnsaved());
        EXPECT_EQ(w.Command6_Click(), DocWindow::SaveResult::Saved);
        EXPECT_EQ(DialogScript::messages().size(), asked);
        EXPECT_EQ(dayNumbers(), (QStringList{"005", "006"}));
        EXPECT_FALSE(dayFile().contains("(ds)"));
        plat::ResetPrinters();
        rec = &plat::UseRecordingPrinter();
    }
}

// Record first, then paper: a crash at any step from recording the number
// to saving the print mark, then a reopening and a second print, leaves the
// same number on paper and in the day file (with its mark), and the stored
// last number at or above it. A write, sync, rename or folder sync failing
// at any point of the print is told, and a document on paper has its
// number in the day file and the counter on the disk.
TEST_F(DocWindows, ACrashOrAFaultAroundThePrintKeepsTheNumberForTheReprint) {
    Numbers().LastTransportDocNumber = 40;
    ASSERT_TRUE(SaveDayBookWithLastNumbers());
    const QByteArray dayStart = app.read("2026/20261211.txt");
    const QByteArray numbersStart = app.read("_2020_ncv.txt");
    const auto reopen = [] {
        LoadLastNumbers();
        LoadDayBook();
    };
    // The day, the counters and the register as before the first print,
    // read again, with no paper and no box shown.
    const auto startOver = [&] {
        app.write("2026/20261211.txt", dayStart);
        app.write("_2020_ncv.txt", numbersStart);
        QFile::remove(app.path() + "/2026/_Documenti_emessi.txt");
        reopen();
        rec->clear();
        DialogScript::clear();
    };
    const auto printedNumbers = [&] { return NumbersOnPaper(*rec); };
    // Bianchi's document, given 41 by hand, printed as a transport document.
    const auto printBianchi = [](Zsani& w, const QString& typed) {
        w.Check4->setChecked(true);
        for (int r = 1; r <= w.DocumentTable.rowCount(); ++r)
            if (w.DocumentTable(DocListField::Customer, r) == "Bianchi")
                w.MList2->setCurrentRow(r - 1);
        if (!typed.isEmpty()) {
            w.Text1[2]->setText(typed);
            DialogScript::answer(plat::vbOK); // "OK per stampare questo Documento..."
        }
        w.Command1_Click();
    };

    QStringList steps;
    plat::AtomicBatch::SetStepHook([&](const QString& step) { steps.append(step); });
    {
        Zsani w;
        printBianchi(w, "41");
    }
    plat::AtomicBatch::SetStepHook({});
    ASSERT_EQ(printedNumbers(), QStringList{"041"});
    ASSERT_GE(steps.size(), 3);

    for (int k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].toStdString() + " (" + std::to_string(k) + ")");
        startOver();
        int seen = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (seen++ == k) throw std::runtime_error("stop");
        });
        {
            Zsani w;
            EXPECT_THROW(printBianchi(w, "41"), std::runtime_error);
        }
        plat::AtomicBatch::SetStepHook({});
        const QStringList firstPaper = printedNumbers();

        reopen();
        {
            Zsani w;
            printBianchi(w, QString());
        }
        const QStringList paper = printedNumbers();
        ASSERT_EQ(paper.size(), firstPaper.size() + 1);
        // The paper of the run that crashed, if any, carries the reprint's
        // number.
        for (const QString& n : paper)
            EXPECT_EQ(n, paper.last());
        reopen();
        const QString bianchi = Data().DayBookTable(DayField::TransportDocNumber, 3);
        EXPECT_EQ(bianchi, paper.last() + " (ddt)");
        EXPECT_GE(Numbers().LastTransportDocNumber, paper.last().toInt());
    }

    for (const auto& [stage, stageName] : kFaultStages) {
        int failingRuns = 0;
        for (int n = 0;; ++n) {
            SCOPED_TRACE(stageName + std::to_string(n));
            startOver();
            DialogScript::answer(plat::vbOK); // the failure told, when there is one
            int failures = 0;
            {
                plat::WriteFault fault(stage, QString(), n);
                Zsani w;
                printBianchi(w, "41");
                failures = fault.failures();
            }
            const QStringList told =
                DialogScript::messages().filter(QRegularExpression("^(?!OK per stampare)"));
            if (failures == 0) {
                EXPECT_TRUE(told.isEmpty()) << told.join("|").toStdString();
                break;
            }
            if (told.isEmpty()) {
                // Only a folder that does not sync once every file of a
                // group is renamed passes untold: the group's list, on the
                // disk already, makes the group whole whatever the disk keeps.
                EXPECT_EQ(stage, plat::WriteStage::FolderSync);
            } else {
                ++failingRuns;
            }
            reopen();
            for (const QString& n : printedNumbers()) {
                EXPECT_TRUE(Data().DayBookTable(DayField::TransportDocNumber, 3).startsWith(n));
                EXPECT_GE(Numbers().LastTransportDocNumber, n.toInt());
            }
        }
        EXPECT_GT(failingRuns, 0);
    }
    DialogScript::clear(); // the answer kept for a failure the last run did not have
}

// Every question and refusal of the transport windows names the documents
// it is about as the window calls them (a sanitary document by its own
// name, though it takes a transport document's number), with the number,
// the day and the customer by name and code, and gives its reason.
TEST_F(DocWindows, EveryQuestionNamesItsDocumentsAsTheWindowCallsThem) {
    // The steps, in order: "M" Modifica, "S" Salva, "P" the print, "F" the
    // print on a printer that fails; "?" after a step answers its question
    // Cancel.
    struct Case {
        const char* what;
        const char* customer;
        const char* typed; // in the number box, when not null
        QStringList steps;
        QStringList texts; // "{K}"/"{k}": the kind, starting a line or not
    };
    const Case cases[] = {
        {"a number at or below the last one issued",
         "Bianchi",
         "12",
         {"M?"},
         {"Il numero di {k} 12 non supera l'ultimo numero dato (40)",
          "Il numero va a: {k} 012 del 11/12/2026 per Bianchi (00102)"}},
        {"a printed number changed",
         "Verdi",
         "50",
         {"M?"},
         {"{K} 003 (ds) del 11/12/2026 per Verdi (00103): diventa 050"}},
        {"a number another customer's document carries",
         "Bianchi",
         "2",
         {"M"},
         {"{K} 002 per Bianchi (00102): è dato anche a Rossi (00101)",
          "Il numero non è stato cambiato."}},
        {"a typed number that is no number",
         "Bianchi",
         "1 234",
         {"M"},
         {"Il numero di {k} \"1 234\" non è un numero da 1 a",
          "La numerazione non è stata cambiata."}},
        {"a number that leaves numbers empty",
         "Bianchi",
         "50",
         {"M?"},
         {"Il numero di {k} 50 lascia vuoti i numeri 41\u201349 (l'ultimo numero dato è 40)",
          "Il numero va a: {k} 050 del 11/12/2026 per Bianchi (00102)"}},
        {"a typed number printed that leaves numbers empty",
         "Bianchi",
         "50",
         {"P?"},
         {"Il numero di {k} 50 lascia vuoti i numeri 41\u201349 (l'ultimo numero dato è 40)",
          "Il numero va a: {k} 050 del 11/12/2026 per Bianchi (00102)"}},
        {"the save",
         "Bianchi",
         "41",
         {"M", "S?"},
         {"Ok per salvare la attuale numerazione dei documenti....",
          "{K} 041 del 11/12/2026 per Bianchi (00102)"}},
        {"a typed number printed",
         "Bianchi",
         "41",
         {"P?"},
         {"OK per stampare questo Documento...", "{K} 041 del 11/12/2026 per Bianchi (00102)"}},
        {"a print that fails",
         "Bianchi",
         nullptr,
         {"F"},
         {"Il {k} n. 001 di Bianchi (00102) non è stato stampato",
          "Il documento non è segnato come stampato."}},
    };
    const auto run = [this](Zsani& w, const Case& c) {
        for (int r = 1; r <= w.DocumentTable.rowCount(); ++r)
            if (w.DocumentTable(DocListField::Customer, r) == c.customer)
                w.MList2->setCurrentRow(r - 1);
        if (c.typed) w.Text1[2]->setText(c.typed);
        for (const QString& step : c.steps) {
            if (step.endsWith('?')) DialogScript::answer(plat::vbCancel);
            if (step.startsWith('M')) w.Command3_Click();
            if (step.startsWith('S')) w.Command6_Click();
            if (step.startsWith('F')) {
                plat::SetCurrentPrinter(
                    std::make_unique<plat::Printer>(std::make_unique<FailingAtEndPrinter>()));
                rec = nullptr; // gone with the printer it recorded for
            }
            if (step.startsWith('P') || step.startsWith('F')) w.Command1_Click();
        }
    };
    for (bool transport : {false, true}) {
        const QString noun = transport ? "DDT" : "documento sanitario";
        const QString Noun = transport ? "DDT" : "Documento sanitario";
        const QString other = transport ? "documento sanitario" : "DDT ";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (transport ? " (DDT)" : " (DS)"));
            Numbers().LastTransportDocNumber = 40;
            Data().Customers = TableOf({Customer("00101", "Rossi"), Customer("00102", "Bianchi"),
                                        Customer("00103", "Verdi")},
                                       CustomerField::Count);
            setDay({NumberedSale("Rossi", "00101", "002", "L1"),
                    NumberedSale("Bianchi", "00102", "001", "L2"),
                    NumberedSale("Verdi", "00103", "003 (ds)", "L3")});
            plat::WritePrivateProfileString("VELMO", "FlagC4ds", transport ? "-1" : "0",
                                            Paths().SettingsFilePath);
            // No paper yet: a failed print leaves its number in the register.
            QFile::remove(app.path() + "/2026/_Documenti_emessi.txt");
            ForgetIssuedDocumentsRegister();
            DialogScript::clear();
            rec = &plat::UseRecordingPrinter();
            Zsani w;
            ASSERT_EQ(w.Check4->isChecked(), transport);
            run(w, c);
            ASSERT_FALSE(DialogScript::messages().isEmpty());
            const QString shown = DialogScript::messages().join('\n');
            for (QString t : c.texts) {
                t.replace("{K}", Noun).replace("{k}", noun);
                EXPECT_TRUE(shown.contains(t)) << t.toStdString() << "\n" << shown.toStdString();
            }
            EXPECT_FALSE(shown.contains(other, Qt::CaseInsensitive)) << shown.toStdString();
            // Cancel, or a refusal, prints and changes nothing.
            if (rec) {
                EXPECT_TRUE(rec->documents().isEmpty());
            }
            EXPECT_EQ(DialogScript::pending(), 0);
        }
    }
    rec = &plat::UseRecordingPrinter();
}

// The captions, the window's own from its opening, follow the kind of
// document in both windows; with one
// customer listed the whole-day numbering commands are off with "Controlla".
TEST_F(DocWindows, CaptionsAndCommandsFollowTheMode) {
    Modes().SelectedRowData = Data().DayBookTable.row(2).toList();
    for (bool transport : {false, true}) {
        SCOPED_TRACE(transport);
        plat::WritePrivateProfileString("VELMO", "FlagC4ds", transport ? "-1" : "0",
                                        Paths().SettingsFilePath);
        Zsani whole;
        Zsani1R one;
        for (DocWindow* w : std::initializer_list<DocWindow*>{&whole, &one}) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_EQ(w->Label1[2]->text(), transport ? "numero DDT" : "DS numero");
            EXPECT_EQ(w->Label1[1]->text(), transport ? "DDT del" : "Doc. Sanitario del");
            EXPECT_EQ(w->Command1->text(), transport ? "Stampa DDT F2" : "Stampa Doc. F2");
            // The caption names the kind the boxes name.
            const QString oneRow = w == &one ? " (1 Riga)" : "";
            EXPECT_EQ(w->windowTitle(), (transport ? "Stampa DDT" : "Stampa Documento Sanitario") +
                                            oneRow + " del 11/12/2026");
            w->Check4->click();
            EXPECT_EQ(w->Label1[2]->text(), transport ? "DS numero" : "numero DDT");
        }
        for (QAction* a : {whole.MenuNumAuto, whole.MenuAggiorna, whole.MenuAnnulla})
            EXPECT_TRUE(a->isEnabled());
        EXPECT_TRUE(whole.Command4->isEnabled());
    }
    EditorStandIn editor;
    editor.setBox(EditorBoxOf(DayField::CustomerName), "Bianchi");
    editor.setBox(EditorBoxOf(DayField::TransportDocNumber), "001");
    Modes().SanitaryDocForCustomer = kTrue;
    Zsani w;
    for (QAction* a : {w.MenuNumAuto, w.MenuAggiorna, w.MenuAnnulla})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(w.Command4->isEnabled());
    Modes().SanitaryDocForCustomer = kFalse;
}

TEST_F(DocWindows, HelpTexts) {
    Zsani w;
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    w.MenuA_Click();
    w.MenuA2_Click();
    const QStringList shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(rec->deviceName() + "\r\n\r\nLa procedura Consolida"));
    EXPECT_TRUE(shown[0].endsWith("permettono di ordinare la lista.\r\n"));
    EXPECT_TRUE(shown[1].startsWith("Destinatario Merce:\r\n"));
}

} // namespace

// Each caption names the box on its own row, in both windows: the date box
// is captioned "Doc. Sanitario del", the customer box "Destinatario".
TEST_F(DocWindows, EachCaptionNamesTheBoxBesideIt) {
    auto check = [](DocWindow& w) {
        w.show();
        struct Pair {
            int label, box;
        } pairs[] = {{1, 0}, {0, 1}, {2, 2}};
        for (const Pair& p : pairs) {
            SCOPED_TRACE(p.label);
            const QLabel* label = w.Label1[size_t(p.label)];
            const QLineEdit* box = w.Text1[size_t(p.box)];
            EXPECT_EQ(label->buddy(), box);
            EXPECT_EQ(label->geometry().center().y(), box->geometry().center().y());
        }
    };
    Zsani whole;
    check(whole);
    Zsani1R one;
    check(one);
}

// A number another customer carries in the year is marked on its line, and
// the line's tooltip names that customer and the day; a number no one else
// carries keeps its line as it was.
TEST_F(DocWindows, ANumberAnotherCustomerCarriesIsMarkedOnItsLine) {
    struct Case {
        const char* what;
        QByteArray otherDay;     // 2026/20261210.txt
        QByteArray registerText; // 2026/_Documenti_emessi.txt
        QStringList lines;
        QStringList tips; // what each line's tooltip holds (empty: no tooltip)
    };
    const auto dayLine = [](const char* name, const char* number) {
        return DayBookLine(SaleRow(name, "4,00", {{DayField::TransportDocNumber, number}}))
                   .toLatin1() +
               "\r\n";
    };
    const Case cases[] = {
        {"another day gives Bianchi's number to Verdi",
         dayLine("Verdi", "001"),
         {},
         {line("Rossi", "002"), line("Bianchi", "001") + "  (!)"},
         {"", "è già di Verdi, nel giorno 10/12/2026"}},
        {"Rossi's number printed for Verdi",
         {},
         "DDT\t2\tVerdi\t" + QByteArray(40, 'a') + "\t20261209\r\n",
         {line("Rossi", "002") + "  (!)", line("Bianchi", "001")},
         {"stampato il 09/12/2026 per Verdi", ""}},
        {"each customer's own number of another day: another document",
         dayLine("Bianchi", "001"),
         "DDT\t2\tRossi\t" + QByteArray(40, 'a') + "\t20261209\r\n",
         {line("Rossi", "002") + "  (!)", line("Bianchi", "001") + "  (!)"},
         {"stampato il 09/12/2026 per Rossi", "è già di Bianchi, nel giorno 10/12/2026"}},
        {"each customer's own number printed on the day",
         {},
         "DDT\t2\tRossi\t" + QByteArray(40, 'a') + "\t20261211\r\n",
         {line("Rossi", "002"), line("Bianchi", "001")},
         {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(app.file("2026/20261210.txt"));
        QFile::remove(app.file("2026/_Documenti_emessi.txt"));
        if (!c.otherDay.isEmpty()) app.write("2026/20261210.txt", c.otherDay);
        if (!c.registerText.isEmpty()) app.write("2026/_Documenti_emessi.txt", c.registerText);
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        Zsani w;
        EXPECT_EQ(lines(w.MList2), c.lines);
        ASSERT_EQ(w.MList2->count(), c.tips.size());
        for (int i = 0; i < c.tips.size(); ++i) {
            const QString tip = w.MList2->item(i)->toolTip();
            if (c.tips[i].isEmpty())
                EXPECT_TRUE(tip.isEmpty()) << tip.toStdString();
            else
                EXPECT_TRUE(tip.contains(c.tips[i])) << tip.toStdString();
        }
    }
}

// A sale stored onto a document already on paper marks the document's line
// in the window that prints it (why, a pointer's rest away) until it is
// printed again: a print cancelled leaves the mark, the print made takes it
// away; the other documents are not marked.
TEST_F(DocWindows, ADocumentASaleJoinedAfterItsPrintIsMarkedUntilPrintedAgain) {
    {
        Zsani w;
        w.Command1_Click();
        ASSERT_EQ(rec->documents().size(), 1);
        EXPECT_EQ(lines(w.MList2),
                  (QStringList{line("Rossi", "002 (ds)"), line("Bianchi", "001")}));
    }
    // Rossi buys again, stored by the editor under his printed number.
    TextTable& day = Data().DayBookTable;
    day.appendRow(SaleRow("Rossi", "9,00",
                          {{DayField::RowNumber, "0006"},
                           {DayField::TransportDocNumber, "002 (ds)"},
                           {DayField::Lot, "L3"}}));
    EntryBoxes boxes;
    for (int k = 0; k < box::Count; ++k)
        boxes[size_t(k)] = day(DayFieldOfBox(k), day.rowCount());
    const DayNotice told = StoredLineNotice(day.row(day.rowCount()), boxes);
    EXPECT_TRUE(told.text.contains("documento sanitario 002 di Rossi")) << told.text.toStdString();

    Zsani w;
    const QStringList marked = {line("Rossi", "002 (ds)") + kPrintAgainMark,
                                line("Bianchi", "001")};
    EXPECT_EQ(lines(w.MList2), marked);
    EXPECT_TRUE(w.MList2->item(0)->toolTip().contains(kPrintAgainTip));
    EXPECT_TRUE(w.MList2->item(1)->toolTip().isEmpty());

    // The print asks about the new contents under the number: Cancel.
    w.MList2->setCurrentRow(0);
    DialogScript::clear();
    DialogScript::answer(plat::vbCancel);
    w.Command1_Click();
    EXPECT_EQ(rec->documents().size(), 1);
    EXPECT_EQ(lines(w.MList2), marked);

    // OK: printed again with the sale, and no longer marked.
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    ASSERT_EQ(rec->documents().size(), 2);
    EXPECT_TRUE(rec->lastDocument().texts().contains("L3 - ORATA ()"));
    EXPECT_EQ(lines(w.MList2), (QStringList{line("Rossi", "002 (ds)"), line("Bianchi", "001")}));
    EXPECT_TRUE(DocumentsToPrintAgain().isEmpty());
}
