// The invoice window end to end, offscreen with scripted boxes: opening and
// closing, numbering, corrections, single documents and the batch run.

#include "invoices/ZFatture.h"
#include "core/Form.h"
#include "core/LastNumbers.h"
#include "InvoiceFixture.h"
#include "invoices/PageFiles.h"
#include "notes/NotesState.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using plat::DialogScript;

const QString kClosing = QStringLiteral(
    "Per salvare i numeri di fattura \r\nsalvare i dati prima di chiudere il programma.");

class InvoiceWindow : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();

    void SetUp() override {
        Numbers().LastInvoiceNumber = 40;
        // A day in row-number order; the window sorts it by name.
        Data().DayBookTable = DayBookOf({
            {"0001", "Zeta Pesca", "00300", "Orata", "37.2", "2", "10", "10", "1", "L1", "D3"},
            {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1,5", "12", "10", "2", "L2", "D1"},
            {"0003", "Trattoria Lido", "00205", "Gamberi", "37.1", "1", "30", "22", "1", "L3",
             "D2"},
            {"0004", "Bar Marino", "00123", "Spigola", "37.2", "1", "-12", "10", "1", "L2", "", "",
             "", "", "FAT 00039"},
            {"0005", "Bar Marino", "00123", "Sogliola", "37.2", "0,5", "20", "10", "1", "L4", "D1"},
        });
        DayBookRowCount() = 5;
    }
    void TearDown() override { UnloadForm<ZFatture>(); }

    ZFatture& open() {
        ZFatture& w = TheForm<ZFatture>();
        EXPECT_TRUE(w.Form_Load());
        return w;
    }
    // "Stampa Fat+Na" of every document with the boxes given, on a printer
    // that refuses the documents after `printedBeforeFailing` printed whole
    // (-1: each fails at its end); the three messages are answered OK (the
    // question, the printer's failure, the last word). What was said.
    QStringList runAllOnAFailingPrinter(ZFatture& w, bool graphic, bool pages, bool archive,
                                        int printedBeforeFailing) {
        w.Personalizzata->setChecked(graphic);
        w.Check1->setChecked(false);
        w.Completa->setChecked(false);
        w.Tutte->setChecked(true);
        w.Stampale->setChecked(pages);
        w.Paginax2->setChecked(archive);
        rec->clear();
        rec->setRefuseAfterEnded(printedBeforeFailing);
        rec->setFailAtEnd(printedBeforeFailing < 0);
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // confirmation
        DialogScript::answer(plat::vbOK); // the printer's failure
        DialogScript::answer(plat::vbOK); // final
        w.Command3_Click();
        rec->setRefuseAfterEnded(-1);
        rec->setFailAtEnd(false);
        return DialogScript::messages();
    }
    // Numbers only the lists hold go into the day with the agent's OK; the
    // reminder to save the day follows only when numbers the window gave
    // are not on disk: those the closing writes into the day, unless the
    // test says otherwise (`reminder`).
    void closeWindow(ZFatture& w, std::optional<bool> reminder = std::nullopt) {
        const bool writes = !w.NumbersToWriteOnClosing().isEmpty();
        if (writes) DialogScript::answer(plat::vbOK);
        const bool told = reminder.value_or(writes);
        if (told) DialogScript::answer(plat::vbOK);
        EXPECT_TRUE(w.previewKeyDown(plat::vbKeyEscape, 0));
        EXPECT_EQ(Reminded(), told);
    }
    static bool Reminded() {
        const QStringList shown = DialogScript::messages();
        return std::any_of(shown.begin(), shown.end(),
                           [](const QString& m) { return m.startsWith(kClosing); });
    }
    static QStringList lines(QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text().left(5);
        return out;
    }
    QString field(int f, int row) const { return Data().DayBookTable(f, row); }
};

// The caption and the hint line under the buttons name the list the window
// works on: the listing of the day's printed pages (the day's folder made)
// puts the caption back when done. The hint line changes only as the
// pointer moves: over a list's lines to what that list's double click does,
// over a box to the box's hint, and back to the active list's line when the
// pointer leaves. The pointer standing over a list as the window opens
// under it (an Enter without a move) changes nothing.
TEST_F(InvoiceWindow, TheCaptionAndTheHintLineNameTheListWorkedOn) {
    ASSERT_TRUE(QDir().mkpath(DayInvoiceFolder()));
    ZFatture& w = open();
    const QString invoices = QStringLiteral("Fatture - doppio click per stampare");
    const QString creditNotes = QStringLiteral("Note di accredito - doppio click per stampare");
    const QString twoPerSheet = QStringLiteral("Stampa due fatture per pagina (foglio verticale)");
    EXPECT_EQ(w.windowTitle(), "Stampa Fatture del 15/01/2024");
    EXPECT_EQ(w.Label3->text(), invoices);
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    EXPECT_EQ(w.windowTitle(), "Stampa Fatture del 15/01/2024");
    const struct {
        bool creditNoteMode;
        QWidget* over;
        QEvent::Type event;
        QString hint;
    } steps[] = {
        {false, w.ListNA, QEvent::Enter, invoices},
        {false, w.ListNA->viewport(), QEvent::Enter, invoices},
        {false, w.ListNA->viewport(), QEvent::MouseMove, creditNotes},
        {false, w.ListNA, QEvent::Leave, invoices},
        {false, w.MList2->viewport(), QEvent::MouseMove, invoices},
        {false, w.Paginax2, QEvent::Enter, invoices},
        {false, w.Paginax2, QEvent::MouseMove, twoPerSheet},
        {false, w.Paginax2, QEvent::Leave, invoices},
        {false, w.Command2, QEvent::MouseMove, QString()},
        {false, w.Command2, QEvent::Leave, invoices},
        {true, w.MList2, QEvent::Enter, creditNotes},
        {true, w.MList2->viewport(), QEvent::MouseMove, invoices},
        {true, w.MList2->viewport(), QEvent::Leave, creditNotes},
        {true, w.Personalizzata, QEvent::MouseMove,
         QStringLiteral("Stampa le fatture con grafica")},
        {true, w.Personalizzata, QEvent::Leave, creditNotes},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.over->objectName().toStdString() + " " + std::to_string(step.event));
        if (step.creditNoteMode && w.InvoiceMode) {
            w.ShowCreditNoteMode();
            EXPECT_EQ(w.windowTitle(), "Stampa Note di Accredito del 15/01/2024");
            EXPECT_EQ(w.Label3->text(), creditNotes);
        }
        SendPointerEvent(step.over, step.event);
        EXPECT_EQ(w.Label3->text(), step.hint);
    }
    closeWindow(w);
}

TEST_F(InvoiceWindow, OpensOnTheDaysDocumentsAndClosingWritesNumbersBack) {
    ZFatture& w = open();
    EXPECT_EQ(lines(w.MList2), (QStringList{"00123", "00205", "00300"})); // by reference
    EXPECT_EQ(lines(w.ListNA), (QStringList{"00123"}));
    EXPECT_EQ(w.windowTitle(), "Stampa Fatture del 15/01/2024");
    EXPECT_EQ(w.ListaTitolo->item(0)->text(), DocumentListHeader());
    EXPECT_EQ(w.Text1[0]->text(), "15/01/2024");
    EXPECT_EQ(w.Text1[1]->text(), "Bar Marino");
    // The name shows from its start, however narrow the box.
    EXPECT_EQ(w.Text1[1]->cursorPosition(), 0);
    EXPECT_EQ(w.Text1[2]->text(), "D1");
    EXPECT_EQ(w.Label2->text(), "0 Esclusi");
    EXPECT_EQ(w.Combo2->count(), 3);

    DialogScript::input("41");
    w.MenuNumAuto_Click();
    EXPECT_EQ(DialogScript::log().last().defaultText, "41");
    EXPECT_EQ(w.InvoiceEntries(EntryField::Number, 3), "00043");
    EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
    DialogScript::input("1");
    w.MenuAutoNA_Click();
    EXPECT_EQ(w.CreditNoteEntries(EntryField::Number, 1), "NA001");
    // The stored numbers follow the documents, not the numbering.
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 0);

    closeWindow(w);
    // Closing moves no counter and writes nothing to the disk: the counters
    // go with the day's save, as the rows then carry them.
    EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 0);
    EXPECT_FALSE(plat::FileExists(Paths().LastNumbersFilePath));
    ASSERT_TRUE(SaveDayBook());
    QStringList stored;
    ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &stored));
    EXPECT_EQ(stored.value(3), "1");
    EXPECT_EQ(stored.value(4), "43");
    // Row-number order again, numbers written back by customer and sign; the
    // credit note keeps its invoice reference.
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(field(DayField::RowNumber, r),
                  QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(field(DayField::InvoiceNumber, 1), "00043");
    EXPECT_EQ(field(DayField::InvoiceNumber, 2), "00041");
    EXPECT_EQ(field(DayField::InvoiceNumber, 3), "00042");
    EXPECT_EQ(field(DayField::InvoiceNumber, 4), "NA001");
    EXPECT_EQ(field(DayField::AccountTransportRef, 4), "FAT 00039");
    EXPECT_EQ(plat::GetPrivateProfileString(Vals().SettingsSection, "FlagEE", "?", 128,
                                            Paths().SettingsFilePath),
              "0");
    EXPECT_EQ(plat::GetPrivateProfileString(Vals().SettingsSection, "CittaCV", "?", 128,
                                            Paths().SettingsFilePath),
              "Orvanta");
}

// The layout boxes ticked when the window closes are those ticked when it
// opens again: "Completa" comes back with the custom layout it went with.
TEST_F(InvoiceWindow, TheLayoutChoiceComesBackAfterARestart) {
    const struct {
        bool custom, second, complete;
    } choices[] = {{false, true, true},
                   {true, false, true},
                   {false, true, false},
                   {true, false, false},
                   {false, false, false}};
    for (const auto& c : choices) {
        ZFatture& w = open();
        w.Personalizzata->setChecked(c.custom);
        w.Check1->setChecked(c.second);
        w.Completa->setChecked(c.complete);
        closeWindow(w);
        UnloadForm<ZFatture>();
        DialogScript::clear();
        ZFatture& again = open();
        EXPECT_EQ(again.Personalizzata->isChecked(), c.custom);
        EXPECT_EQ(again.Check1->isChecked(), c.second);
        EXPECT_EQ(again.Completa->isChecked(), c.complete);
        closeWindow(again);
        UnloadForm<ZFatture>();
        DialogScript::clear();
    }
}

TEST_F(InvoiceWindow, ClosingWithoutNumbersKeepsTheStoredLastNumber) {
    ZFatture& w = open();
    closeWindow(w);
    EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
}

TEST_F(InvoiceWindow, AnEmptyDayIsRefused) {
    Data().DayBookTable = DayBookOf({{"0001", "", "", "", "", "", ""}});
    DialogScript::answer(plat::vbOK); // nulla da fare
    EXPECT_FALSE(TheForm<ZFatture>().Form_Load());
    // No number was given: closing has nothing to remind of.
    EXPECT_EQ(DialogScript::messages(), QStringList{" nulla da fare...."});
}

TEST_F(InvoiceWindow, ExcludedCustomersAreLeftOutOrListedAlone) {
    Data().Customers(CustomerField::Excluded, 2) = "ESCLUSO"; // 00205
    // An excluded customer who bought nothing on the day is not told of.
    Data().Customers.appendRow(CustomerRow("00400", "Mensa Aziendale", "ESCLUSO"));
    DialogScript::answer(plat::vbOK); // numero 1 cliente escluso
    ZFatture& w = open();
    // One excluded customer is told in the singular, two in the plural,
    // with what becomes of their invoices.
    EXPECT_EQ(DialogScript::messages().first(),
              "numero 1 cliente escluso\r\nTrattoria Lido (00205)\r\nLe loro fatture del "
              "15/01/2024 non sono nella lista.");
    EXPECT_EQ(lines(w.MList2), (QStringList{"00123", "00300"}));
    EXPECT_EQ(w.Label2->text(), "1 Escluso");
    EXPECT_EQ(w.MenuEsclusi->text(), "Esclusi=2");
    // The entry does what it says: it names them all.
    ASSERT_TRUE(w.MenuEsclusi->isVisible());
    w.MenuEsclusi->trigger();
    EXPECT_EQ(DialogScript::messages().last(), "Lista Clienti Esclusi\r\n\r\n1 " +
                                                   Data().Customers(CustomerField::Name, 2) +
                                                   "\r\n2 Mensa Aziendale");
    closeWindow(w);
    UnloadForm<ZFatture>();

    plat::WritePrivateProfileString(Vals().SettingsSection, "FlagEE", "-1",
                                    Paths().SettingsFilePath);
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    ZFatture& again = open();
    EXPECT_EQ(DialogScript::messages().first(),
              "numero 1 cliente escluso\r\nTrattoria Lido (00205)\r\nSolo le loro fatture del "
              "15/01/2024 sono nella lista (\"Solo gli Esclusi\").");
    EXPECT_EQ(lines(again.MList2), (QStringList{"00205"}));
    EXPECT_EQ(again.Label2->text(), "2 Esclusi");
    closeWindow(again);
    UnloadForm<ZFatture>();

    // No excluded customer bought on the day: the window opens saying
    // nothing of them.
    plat::WritePrivateProfileString(Vals().SettingsSection, "FlagEE", "0",
                                    Paths().SettingsFilePath);
    Data().Customers(CustomerField::Excluded, 2) = "-";
    DialogScript::clear();
    ZFatture& third = open();
    EXPECT_TRUE(DialogScript::messages().isEmpty())
        << DialogScript::messages().join('\n').toStdString();
    EXPECT_EQ(third.MenuEsclusi->text(), "Esclusi=1");
    EXPECT_EQ(third.Label2->text(), "0 Esclusi");
    closeWindow(third);
}

TEST_F(InvoiceWindow, CorrectionsAreNormalisedAndWrittenBack) {
    ZFatture& w = open();
    w.MList2->setCurrentRow(0); // 00123
    w.Text1[2]->setText(" D7 ");
    w.Text1[3]->setText("12/B");
    // 12 is below the last invoice number issued (40): Cancel keeps all.
    DialogScript::answer(plat::vbCancel);
    w.ModificaFAT_Click();
    EXPECT_TRUE(DialogScript::messages().last().contains("Il numero di fattura 12 non supera "
                                                         "l'ultimo numero dato (40)"));
    EXPECT_EQ(w.Text1[3]->text(), "");
    EXPECT_FALSE(Data().DayBookChanged);
    w.Text1[3]->setText("12/B");
    DialogScript::answer(plat::vbOK);
    w.ModificaFAT_Click();
    EXPECT_EQ(w.Text1[3]->text(), "012/B");
    EXPECT_TRUE(w.MList2->item(0)->text().endsWith("| 012/B"));
    EXPECT_EQ(w.InvoiceEntries(EntryField::Reference, 1), "D7");
    EXPECT_TRUE(Data().DayBookChanged);
    // The number reaches the customer's invoice rows; each row keeps its own
    // transport-document number.
    QStringList numbers, transportDocs;
    for (int r = 1; r <= 5; ++r)
        if (field(DayField::CustomerCode, r) == "00123") {
            numbers << field(DayField::InvoiceNumber, r);
            transportDocs << field(DayField::TransportDocNumber, r);
        }
    EXPECT_EQ(numbers, (QStringList{"012/B", "", "012/B"}));
    EXPECT_EQ(transportDocs, (QStringList{"D1", "", "D1"}));

    // A number another invoice of the list carries is refused.
    w.InvoiceEntries(EntryField::Number, 2) = "00077";
    w.MList2->setCurrentRow(0);
    w.Text1[3]->setText("77");
    DialogScript::answer(plat::vbOK);
    w.ModificaFAT_Click();
    EXPECT_TRUE(DialogScript::messages().last().startsWith(
        "Un numero di documento non può essere dato a due clienti:\r\nfattura 77 per Bar "
        "Marino (00123): è data anche a Trattoria Lido (00205)"));
    EXPECT_EQ(w.InvoiceEntries(EntryField::Number, 1), "012/B");

    w.ShowCreditNoteMode();
    EXPECT_EQ(w.windowTitle(), "Stampa Note di Accredito del 15/01/2024");
    EXPECT_EQ(w.Label1[3]->text(), "num.Nota acc.");
    EXPECT_EQ(w.Label1[2]->text(), "rif. fattura");
    EXPECT_EQ(w.Text1[2]->text(), "FAT 00039");
    w.Text1[3]->setText("na5");
    // No credit note is numbered yet: 5 leaves 1-4 empty, OK.
    DialogScript::answer(plat::vbOK);
    w.ModificaNA_Click();
    EXPECT_TRUE(DialogScript::messages().last().startsWith(
        "Attenzione: Il numero di nota di accredito 5 lascia vuoti i numeri 1–4"));
    EXPECT_EQ(w.CreditNoteEntries(EntryField::Number, 1), "NA005");
    EXPECT_EQ(w.Tutte->text(), "Stampa Tutte le N.di Acc.");
    EXPECT_EQ(w.MenuZepa2->text(), "AnnullaNum_NA");
    // Back on the invoices, every caption is the invoices' again.
    w.ShowInvoiceMode();
    EXPECT_EQ(w.Tutte->text(), "Tutte");
    EXPECT_EQ(w.MenuZepa2->text(), "AnnullaNum_FAT");
    EXPECT_EQ(w.windowTitle(), "Stampa Fatture del 15/01/2024");
    closeWindow(w);
}

TEST_F(InvoiceWindow, KeysMoveThroughTheInvoices) {
    ZFatture& w = open();
    w.MList2->setCurrentRow(0);
    w.previewKeyDown(plat::vbKeyF8, 0);
    EXPECT_EQ(w.MList2->currentRow(), 2);
    w.previewKeyDown(plat::vbKeyF9, 0);
    EXPECT_EQ(w.MList2->currentRow(), 0);
    w.Command5_Click();
    EXPECT_EQ(lines(w.MList2), (QStringList{"00123", "00205", "00300"}));
    w.Command4_Click();
    EXPECT_TRUE(w.Paginax2->isChecked());
    w.Command1_Click();
    EXPECT_FALSE(w.Paginax2->isChecked());
    closeWindow(w);
}

// Runs the batch with the confirmation and final message answered.
// Numbers the invoices from 41 and the credit notes from 7 and sets the
// customers preset (pages and report only).
void numberForCustomers(ZFatture& w) {
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    DialogScript::input("7");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–6
    w.MenuAutoNA_Click();
    w.Command6_Click(); // archive preset
    w.Command6_Click(); // customers preset
}

// Numbers the invoices from 41 and the credit notes from 7.
void numberAll(ZFatture& w) {
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    DialogScript::input("7");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–6
    w.MenuAutoNA_Click();
}

void runBatch(ZFatture& w) {
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    w.Command3_Click();
}

TEST_F(InvoiceWindow, TheBatchWritesPagesAndReportAndMarksTheDayBook) {
    ZFatture& w = open();
    numberAll(w);
    w.Command6_Click(); // archive preset
    EXPECT_EQ(w.Command6->text(), "Archivio");
    w.Command6_Click(); // customers preset: pages and report only
    EXPECT_EQ(w.Command6->text(), "x Clienti");
    runBatch(w);
    const QList<plat::ShownBox>& log = DialogScript::log();
    EXPECT_TRUE(log[log.size() - 2].text.contains(
        "Salva su disco le fatture (un file per pagina) ordinate per codice cliente"));
    EXPECT_EQ(log.last().text, "quanto richiesto è stato fatto....");
    EXPECT_EQ(plat::ListFolder(fx.folder(), "*.txt"),
              (QStringList{"00123_FAT_00041_20240115_00077_3080_11.txt",
                           "00123_NAC_NA007_20240115_00077_-1320_11.txt",
                           "00205_FAT_00042_20240115_00077_3660_11.txt",
                           "00300_FAT_00043_20240115_00077_2200_11.txt"}));
    const QByteArray report = fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt");
    EXPECT_TRUE(report.contains("numero Fatture emesse = 3\r\n"));
    EXPECT_TRUE(report.contains("Fat n.00042 a: 00205 per euro      36,60\r\n"));
    EXPECT_TRUE(report.contains("Nac n.NA007 a: 00123 per euro     -13,20\r\n"));
    EXPECT_TRUE(report.contains("*************** Totale euro =      89,40\r\n"));
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_TRUE(rec->documents().isEmpty());
    closeWindow(w);
}

// "2 x pagina" prints the archive copies of the documents the run wrote. A
// run of the excluded customers alone leaves the other customers' pages of
// an earlier run in the folder: they are not among its sheets.
TEST_F(InvoiceWindow, TheArchiveSheetsAreTheRunsDocumentsOnly) {
    ZFatture& w = open();
    numberAll(w);
    w.Command6_Click(); // archive preset
    w.Command6_Click(); // customers preset: pages and report only
    runBatch(w);
    ASSERT_EQ(DialogScript::log().last().text, "quanto richiesto è stato fatto....");
    closeWindow(w);
    UnloadForm<ZFatture>();

    Data().Customers(CustomerField::Excluded, 2) = "ESCLUSO"; // 00205
    plat::WritePrivateProfileString(Vals().SettingsSection, "FlagEE", "-1",
                                    Paths().SettingsFilePath);
    DialogScript::clear();
    DialogScript::answer(plat::vbOK); // numero 1 cliente escluso
    ZFatture& excluded = open();
    ASSERT_EQ(lines(excluded.MList2), (QStringList{"00205"}));
    excluded.Command6_Click(); // archive preset
    ASSERT_TRUE(excluded.Paginax2->isChecked());
    rec->clear();
    runBatch(excluded);
    ASSERT_EQ(DialogScript::log().last().text, "quanto richiesto è stato fatto....")
        << DialogScript::messages().join("\n").toStdString();
    // The others' invoice pages stay in the folder, out of the run's paper:
    // its sheets hold the invoice it listed and the credit note (the credit
    // notes are listed whoever is excluded).
    EXPECT_EQ(plat::ListFolder(fx.folder(), "*.txt").size(), 4);
    QStringList printed;
    static const QRegularExpression title(
        QStringLiteral("(FATTURA N\\.\\d+|NOTA di CREDITO N\\.NA\\d+)"));
    for (const plat::RecordedDocument& sheet : rec->documents())
        for (const QString& text : sheet.texts())
            if (const auto m = title.match(text); m.hasMatch()) printed << m.captured(1);
    EXPECT_EQ(printed, (QStringList{"FATTURA N.00042", "NOTA di CREDITO N.NA007"}));
    closeWindow(excluded);
}

// Customer codes the registry takes but a file name cannot hold as they are
// ("D'AMICO", "ROSSI 2", "PESCÀ") get their pages too: a number given is
// never spent on a document that is not made.
TEST_F(InvoiceWindow, CodesAFileNameCannotHoldAsTheyAreGetTheirPages) {
    const auto recoded = [](const QString& code) {
        return code == "00123" ? "D'AMICO" : code == "00205" ? "ROSSI 2" : "PESCÀ";
    };
    for (int r = 1; r <= 5; ++r) {
        QString& code = Data().DayBookTable(DayField::CustomerCode, r);
        code = recoded(code);
    }
    for (int r = 1; r <= Data().Customers.rowCount(); ++r) {
        QString& code = Data().Customers(CustomerField::Code, r);
        code = recoded(code);
    }
    ZFatture& w = open();
    numberAll(w);
    w.Command6_Click(); // archive preset
    w.Command6_Click(); // customers preset: pages and report only
    runBatch(w);
    EXPECT_EQ(DialogScript::log().last().text, "quanto richiesto è stato fatto....")
        << DialogScript::messages().join("\n").toStdString();
    EXPECT_EQ(plat::ListFolder(fx.folder(), "*.txt"),
              (QStringList{"D-0027AMICO_FAT_00041_20240115_00077_3080_11.txt",
                           "D-0027AMICO_NAC_NA007_20240115_00077_-1320_11.txt",
                           "PESC-00C0_FAT_00042_20240115_00077_2200_11.txt",
                           "ROSSI-00202_FAT_00043_20240115_00077_3660_11.txt"}));
    const QString report =
        plat::DecodeCp1252(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt"));
    EXPECT_TRUE(report.contains("Fat n.00043 a: ROSSI 2 per euro      36,60\r\n"));
    EXPECT_TRUE(report.contains("Fat n.00042 a: PESCÀ per euro      22,00\r\n"));
    EXPECT_TRUE(report.contains("Nac n.NA007 a: D'AMICO per euro     -13,20\r\n"));
    closeWindow(w);
}

// A run on a printer that fails: "Tutte" in a graphic layout, "Stampa ed
// esporta" (the written documents printed, credit notes too) and "Archivio" (first pages two to
// a sheet). The failure is told once for the whole run, naming the printer,
// why, and what did and did not print, however many documents it hit; the
// run ends with "Non tutto è stato fatto", never "quanto richiesto è stato
// fatto....".
TEST_F(InvoiceWindow, APrinterThatFailsIsToldOnceForTheRun) {
    ZFatture& w = open();
    numberAll(w);
    const struct {
        const char* command;
        bool graphic, pages, archive;
        int printedBeforeFailing; // documents printed whole before it refuses; -1: it fails
                                  // at the end of each
        const char* notPrinted;
        const char* printed;
    } cases[] = {
        {"Tutte, Personalizzata", true, false, false, 0,
         "Non stampati (4): nota di accredito NA007 del cliente Bar Marino (00123), fattura 00041 "
         "del cliente "
         "Bar Marino (00123), fattura 00042 del cliente Trattoria Lido (00205), fattura 00043 del "
         "cliente Zeta Pesca (00300)",
         "Stampati (0): nessuno"},
        {"Stampa ed esporta", false, true, false, -1,
         "Non stampati (4): nota di accredito NA007 del cliente Bar Marino (00123), fattura 00041 "
         "del cliente Bar Marino (00123), fattura 00042 del cliente Trattoria Lido (00205), "
         "fattura 00043 del cliente Zeta Pesca (00300)",
         "Stampati (0): nessuno"},
        {"Archivio", false, true, true, -1, "Non stampati (3): foglio dell'archivio 00123_FAT_",
         "Stampati (0): nessuno"},
        {"Tutte, Personalizzata, guasto dopo due", true, false, false, 2,
         "Non stampati (2): fattura 00042 del cliente Trattoria Lido (00205), fattura 00043 del "
         "cliente Zeta Pesca (00300)",
         "Stampati (2): nota di accredito NA007 del cliente Bar Marino (00123), fattura 00041 del "
         "cliente "
         "Bar Marino (00123)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QStringList m =
            runAllOnAFailingPrinter(w, c.graphic, c.pages, c.archive, c.printedBeforeFailing);
        ASSERT_EQ(m.size(), 3) << m.join("\n|").toStdString();
        EXPECT_TRUE(m[1].startsWith("Stampa non riuscita sulla stampante \"Stampante di prova\": "))
            << m[1].toStdString();
        EXPECT_TRUE(m[1].contains(c.printedBeforeFailing < 0
                                      ? "il documento non è stato completato"
                                      : "la stampante ha rifiutato il documento"))
            << m[1].toStdString();
        EXPECT_TRUE(m[1].contains(QStringLiteral("\r\n") + c.notPrinted)) << m[1].toStdString();
        EXPECT_TRUE(m[1].contains(QStringLiteral("\r\n") + c.printed)) << m[1].toStdString();
        EXPECT_TRUE(m[2].startsWith("Non tutto è stato fatto: 1 problema (")) << m[2].toStdString();
    }
    closeWindow(w);
}

// The run's last word counts as not made every document the printer did not
// take, as the message before it named them: on paper in a graphic layout,
// its pages printed one to a sheet (all refused, or the last two), or two
// pages to a sheet.
TEST_F(InvoiceWindow, TheRunsLastWordCountsTheDocumentsNotPrinted) {
    ZFatture& w = open();
    numberAll(w);
    const struct {
        const char* command;
        bool graphic, pages, archive;
        int printedBeforeFailing; // -1: every document fails at its end
        const char* counts;
    } cases[] = {
        {"Tutte, Personalizzata", true, false, false, 0,
         "documenti scritti o stampati: 0, non fatti: 4"},
        {"Stampa ed esporta", false, true, false, -1,
         "documenti scritti o stampati: 0, non fatti: 4"},
        {"Stampa ed esporta, guasto dopo due", false, true, false, 2,
         "documenti scritti o stampati: 2, non fatti: 2"},
        {"Archivio", false, true, true, -1, "documenti scritti o stampati: 0, non fatti: 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QStringList m =
            runAllOnAFailingPrinter(w, c.graphic, c.pages, c.archive, c.printedBeforeFailing);
        ASSERT_EQ(m.size(), 3) << m.join("\n|").toStdString();
        EXPECT_TRUE(m[2].endsWith(QStringLiteral("; ") + c.counts + QLatin1Char('.')))
            << m[2].toStdString();
    }
    closeWindow(w);
}

// After the batch the correction boxes show the entry selected in the list,
// not the last credit note the batch went through: a correction made right
// after it changes nothing the user did not type.
TEST_F(InvoiceWindow, TheBatchLeavesTheBoxesOnTheSelectedEntry) {
    ZFatture& w = open();
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    DialogScript::input("7");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–6
    w.MenuAutoNA_Click();
    w.ShowInvoiceMode();
    w.MList2->setCurrentRow(1);
    w.MList2_Click();
    w.Command6_Click(); // archive preset
    w.Command6_Click(); // customers preset: pages and report only
    runBatch(w);
    ASSERT_EQ(DialogScript::log().last().text, "quanto richiesto è stato fatto....");
    const int r = w.MList2->currentRow() + 1;
    ASSERT_GE(r, 1);
    EXPECT_EQ((QStringList{w.Text1[1]->text(), w.Text1[2]->text(), w.Text1[3]->text()}),
              (QStringList{w.InvoiceEntries(EntryField::Name, r),
                           w.InvoiceEntries(EntryField::Reference, r),
                           w.InvoiceEntries(EntryField::Number, r)}));
    const TextTable invoices = w.InvoiceEntries, notes = w.CreditNoteEntries;
    w.ModificaFAT_Click();
    w.ListNA->setCurrentRow(0);
    w.ShowCreditNoteMode();
    w.ModificaNA_Click();
    for (int f : {EntryField::Reference, EntryField::Number}) {
        for (int i = 1; i <= EntryCount(invoices); ++i)
            EXPECT_EQ(w.InvoiceEntries(f, i), invoices(f, i)) << f << " " << i;
        EXPECT_EQ(w.CreditNoteEntries(f, 1), notes(f, 1)) << f;
    }
    closeWindow(w);
}

TEST_F(InvoiceWindow, ABadRowStopsItsDocumentOnlyAndIsNamed) {
    Data().DayBookTable(DayField::Weight, 3) = "kg?"; // 00205
    Data().DayBookTable(DayField::Price, 1) = "10";
    Data().Customers(CustomerField::Code, 3) = "00399"; // 00300 no longer known
    ZFatture& w = open();
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    DialogScript::input("7");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–6
    w.MenuAutoNA_Click();
    w.Tutte->setChecked(true);
    DialogScript::answer(plat::vbOK); // confirmation
    DialogScript::answer(plat::vbOK); // the bad weight
    DialogScript::answer(plat::vbOK); // the unknown customer
    DialogScript::answer(plat::vbOK); // final
    w.Command3_Click();
    const QStringList m = DialogScript::messages();
    EXPECT_TRUE(m.contains(
        "Peso \"kg?\" non numerico alla riga 0003 del cliente Trattoria Lido (00205): documento "
        "non stampato."));
    EXPECT_TRUE(m.contains("Il cliente 00300 non è stato trovato..."));
    EXPECT_TRUE(m.last().startsWith("Non tutto è stato fatto: 2 problemi ("))
        << m.last().toStdString();
    // Only the sound invoice and the credit note were written, and only the
    // written invoice's rows carry its number.
    EXPECT_EQ(plat::ListFolder(fx.folder(), "*_FAT_*.txt").size(), 1);
    EXPECT_EQ(plat::ListFolder(fx.folder(), "*_NAC_*.txt").size(), 1);
    for (int r = 1; r <= 5; ++r) {
        const QString code = field(DayField::CustomerCode, r);
        if (code == "00205" || code == "00300") {
            EXPECT_EQ(field(DayField::InvoiceNumber, r), "") << r;
        }
    }
    closeWindow(w);
}

TEST_F(InvoiceWindow, PageFilesThatCannotBeWrittenAreToldOnceAndKeepTheirNumbers) {
    ZFatture& w = open();
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    DialogScript::input("7");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–6
    w.MenuAutoNA_Click();
    fx.app.write("2024_fat/20240115", "a file where the day's folder belongs");
    w.Tutte->setChecked(true);
    DialogScript::answer(plat::vbOK); // confirmation
    DialogScript::answer(plat::vbOK); // the four documents not written, told once
    DialogScript::answer(plat::vbOK); // final
    w.Command3_Click();
    const QStringList m = DialogScript::messages();
    EXPECT_TRUE(m.last().startsWith("Non tutto è stato fatto: 1 problema ("));
    EXPECT_TRUE(
        m[m.size() - 2].startsWith("Errore durante la scrittura del documento del cliente "));
    EXPECT_TRUE(m[m.size() - 2].contains("questo e altri 3")) << m[m.size() - 2].toStdString();
    EXPECT_FALSE(m.contains("quanto richiesto è stato fatto...."));
    // The numbers were on disk before the pages were tried: they stay the
    // documents' own, for the next print.
    for (int r = 1; r <= 5; ++r)
        EXPECT_FALSE(field(DayField::InvoiceNumber, r).isEmpty()) << r;
    closeWindow(w);
}

// The batch writes every page, note and the report as one group: a page
// that fails at any stage (a failed rename puts its group back as it was)
// is reported, its invoice keeps the number it was given, and the others
// are written with a report that lists them.
TEST_F(InvoiceWindow, APageFailingInTheBatchWriteIsReportedAndKeepsItsNumber) {
    const plat::WriteStage stages[] = {plat::WriteStage::Open, plat::WriteStage::Write,
                                       plat::WriteStage::Flush, plat::WriteStage::Commit,
                                       plat::WriteStage::Rename};
    const QString failing = "00205_FAT_00042_20240115_00077_3660_11.txt";
    for (plat::WriteStage stage : stages) {
        SCOPED_TRACE(int(stage));
        QDir(fx.app.file("2024_fat")).removeRecursively();
        Data().DayBookTable = DayBookOf({
            {"0001", "Zeta Pesca", "00300", "Orata", "37.2", "2", "10", "10", "1", "L1", "D3"},
            {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1,5", "12", "10", "2", "L2", "D1"},
            {"0003", "Trattoria Lido", "00205", "Gamberi", "37.1", "1", "30", "22", "1", "L3",
             "D2"},
        });
        DayBookRowCount() = 3;
        ZFatture& w = open();
        // Each round numbers the day afresh (once the window has settled
        // the counter with the pages an earlier round left).
        Numbers().LastInvoiceNumber = 40;
        DialogScript::input("41");
        w.MenuNumAuto_Click();
        w.Tutte->setChecked(true);
        DialogScript::answer(plat::vbOK); // confirmation
        DialogScript::answer(plat::vbOK); // the failed page
        DialogScript::answer(plat::vbOK); // final
        {
            plat::WriteFault fault(stage, failing);
            w.Command3_Click();
            EXPECT_EQ(fault.failures(), 1);
        }
        const QStringList m = DialogScript::messages();
        const QString told = m[m.size() - 2];
        EXPECT_TRUE(
            told.startsWith("Errore durante la scrittura del documento del cliente Trattoria "
                            "Lido (00205):"))
            << told.toStdString();
        EXPECT_TRUE(told.contains(failing)) << told.toStdString();
        EXPECT_TRUE(m.last().startsWith("Non tutto è stato fatto"));
        for (int r = 1; r <= 3; ++r) {
            const QString code = field(DayField::CustomerCode, r);
            EXPECT_EQ(field(DayField::InvoiceNumber, r), code == "00205"   ? "00042"
                                                         : code == "00123" ? "00041"
                                                                           : "00043")
                << r;
        }
        const QStringList pages = {"00123_FAT_00041_20240115_00077_1980_11.txt",
                                   "00300_FAT_00043_20240115_00077_2200_11.txt"};
        // Nothing is left for the next start to finish.
        QStringList unfinished;
        plat::RemoveSaveLeftovers(fx.app.path(), 3, &unfinished);
        EXPECT_TRUE(unfinished.isEmpty()) << unfinished.join(' ').toStdString();
        EXPECT_EQ(plat::ListFolder(fx.folder(), "*.txt"), pages);
        const QByteArray report = fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt");
        EXPECT_TRUE(report.contains(
            QStringLiteral("numero Fatture emesse = %1\r\n").arg(pages.size()).toLatin1()))
            << report.toStdString();
        closeWindow(w);
        UnloadForm<ZFatture>();
    }
}

TEST_F(InvoiceWindow, ADayReopenedAfterTheBatchHoldsTheNumbersOfItsPages) {
    struct Case {
        const char* what;
        const char* failingPage; // "" when every page is written
    };
    const Case cases[] = {
        {"every page written", ""},
        {"one page failing", "00205_FAT_00042_20240115_00077_3660_11.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        QDir(fx.folder()).removeRecursively();
        ZFatture& w = open();
        // The same day numbered afresh (the window remembers what the
        // earlier case issued: the counters are set back once it is open).
        Numbers() = LastNumbers{0, 0, 0, 40};
        numberForCustomers(w);
        if (*c.failingPage) DialogScript::answer(plat::vbOK); // the failed page
        {
            std::optional<plat::WriteFault> fault;
            if (*c.failingPage) fault.emplace(plat::WriteStage::Write, c.failingPage);
            runBatch(w);
        }
        // The program ends without the day being saved from the editor.
        UnloadForm<ZFatture>();
        ASSERT_TRUE(LoadDayBook());
        QMap<QString, QString> pages;
        for (const QString& kind : {QStringLiteral("FAT"), QStringLiteral("NAC")})
            for (const ListedDocument& d : ListDocumentPageFiles(fx.folder(), kind))
                pages[kind + d.Code] = d.Number;
        QStringList invoiced;
        for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r) {
            const QString code = field(DayField::CustomerCode, r);
            const bool note = field(DayField::Price, r).startsWith('-');
            // A document whose page failed keeps the number it was given.
            const QString key = (note ? "NAC" : "FAT") + code;
            EXPECT_EQ(field(DayField::InvoiceNumber, r),
                      pages.contains(key) || key != "FAT00205" ? pages.value(key) : "00042")
                << r;
            if (!note && !field(DayField::InvoiceNumber, r).isEmpty()) invoiced << code;
        }
        invoiced.removeDuplicates();
        invoiced.sort();
        EXPECT_EQ(invoiced, (QStringList{"00123", "00205", "00300"}));
        EXPECT_EQ(Numbers().LastInvoiceNumber, 43);
        if (*c.failingPage) pages["FAT00205"] = "00042";
        // Reopened, the window lists the numbers of the pages (and the one
        // kept for the page that failed).
        DialogScript::clear();
        ZFatture& again = open();
        for (int r = 1; r <= EntryCount(again.InvoiceEntries); ++r)
            EXPECT_EQ(again.InvoiceEntries(EntryField::Number, r),
                      pages.value("FAT" + again.InvoiceEntries(EntryField::Code, r)));
        closeWindow(again);
        UnloadForm<ZFatture>();
    }
}

TEST_F(InvoiceWindow, AGraphicBatchIsReportedAndMarkedAsPrinted) {
    ZFatture& w = open();
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    DialogScript::input("7");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–6
    w.MenuAutoNA_Click();
    w.Personalizzata->setChecked(true);
    w.Tutte->setChecked(true);
    runBatch(w);
    EXPECT_EQ(DialogScript::messages().last(), "quanto richiesto è stato fatto....");
    EXPECT_EQ(rec->documents().size(), 4);
    const QByteArray report = fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt");
    EXPECT_TRUE(report.contains("numero Fatture emesse = 3\r\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("numero Note di credito = 1\r\n"));
    EXPECT_TRUE(report.contains("Fat n.00042 a: 00205 per euro      36,60\r\n"));
    QStringList saved;
    ASSERT_TRUE(plat::ReadLines(Day().DayFilePath, &saved));
    EXPECT_EQ(saved.filter("\t00041\t").size(), 2);
    EXPECT_EQ(saved.filter("\tNA007\t").size(), 1);
    closeWindow(w);
}

TEST_F(InvoiceWindow, ACodeUnderTwoNamesGivesOneInvoice) {
    Data().DayBookTable = DayBookOf({
        {"0001", "Bar Marino", "00123", "Spigola", "37.2", "1", "12", "10", "1", "L2", "D1"},
        {"0002", "Lido Azzurro", "00205", "Gamberi", "37.1", "1", "30", "22", "1", "L3", "D2"},
        {"0003", "Marino Bar", "00123", "Orata", "37.2", "2", "10", "10", "1", "L1", "D1"},
    });
    DayBookRowCount() = 3;
    ZFatture& w = open();
    EXPECT_EQ(lines(w.MList2), (QStringList{"00123", "00205"}));
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    w.Command6_Click();
    w.Command6_Click();
    runBatch(w);
    EXPECT_EQ(plat::ListFolder(fx.folder(), "*.txt"),
              (QStringList{"00123_FAT_00041_20240115_00077_3520_11.txt",
                           "00205_FAT_00042_20240115_00077_3660_11.txt"}));
    const QByteArray report = fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt");
    EXPECT_TRUE(report.contains("numero Fatture emesse = 2\r\n"));
    closeWindow(w);
}

TEST_F(InvoiceWindow, TheBatchRefusesUnnumberedDocuments) {
    ZFatture& w = open();
    w.Tutte->setChecked(false);
    w.Paginax2->setChecked(true);
    DialogScript::answer(plat::vbOK);
    w.Command3_Click();
    EXPECT_FALSE(w.Paginax2->isChecked());
    EXPECT_EQ(DialogScript::messages().last(),
              "per stampare un documento alla volta fare doppio click sulla lista...");
    w.Tutte->setChecked(true);
    DialogScript::answer(plat::vbOK);
    w.Command3_Click();
    EXPECT_EQ(DialogScript::messages().last(),
              "Non tutte le fatture sono numerate... numerare tutte le fatture");
    EXPECT_TRUE(plat::ListFolder(fx.folder(), "*.txt").isEmpty());
    closeWindow(w);
}

// "Report" runs the batch as text pages; Cancel at its question prints and
// writes nothing and leaves the option boxes as the agent left them.
TEST_F(InvoiceWindow, TheReportCancelledLeavesTheBoxesAsTheyWere) {
    ZFatture& w = open();
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    DialogScript::input("7");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–6
    w.MenuAutoNA_Click();
    QCheckBox* const boxes[] = {w.Personalizzata, w.Completa, w.Stampale, w.Tutte, w.Paginax2};
    const QList<bool> ticked = {true, true, true, false, true};
    for (int i = 0; i < 5; ++i)
        boxes[i]->setChecked(ticked[i]);
    DialogScript::answer(plat::vbCancel);
    w.Command7_Click();
    QList<bool> after;
    for (QCheckBox* b : boxes)
        after << b->isChecked();
    EXPECT_EQ(after, ticked);
    EXPECT_TRUE(plat::ListFolder(fx.folder(), "*.txt").isEmpty());
    EXPECT_TRUE(rec->documents().isEmpty());
    EXPECT_EQ(DialogScript::pending(), 0);
    closeWindow(w);
}

TEST_F(InvoiceWindow, DoubleClickWithoutPrintingOpensTheInvoiceFolder) {
    ZFatture& w = open();
    plat::LaunchRecorder launches;
    w.MList2->setCurrentRow(0);
    w.MList2_DblClick();
    ASSERT_EQ(launches.launches().size(), 1);
    EXPECT_EQ(launches.launches()[0].kind, plat::Launch::Folder);
    EXPECT_EQ(launches.launches()[0].target, fx.folder());
    closeWindow(w);
}

TEST_F(InvoiceWindow, DoubleClickPrintsOneInvoiceAsTextPagesOnALandscapeSheet) {
    ZFatture& w = open();
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    w.Stampale->setChecked(true);
    w.Combo2->setCurrentIndex(1);
    w.MList2->setCurrentRow(1); // 00205
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    w.MList2_DblClick();
    EXPECT_TRUE(DialogScript::log()[DialogScript::log().size() - 2].text.contains(
        "\r\n\r\nOK per stampare la fattura 00042 del 15/01/2024 di Trattoria Lido (00205) "
        "...\r\n"));
    // Two copies of one page.
    ASSERT_EQ(rec->documents().size(), 2);
    EXPECT_EQ(rec->documents()[0].pages[0].orientation, 2);
    EXPECT_TRUE(rec->documents()[0].texts().join("\n").contains("FATTURA N.00042"));
    for (int r = 1; r <= 5; ++r)
        if (field(DayField::CustomerCode, r) == "00205") {
            EXPECT_EQ(field(DayField::InvoiceNumber, r), "00042");
        }
    closeWindow(w);
}

// "Completa" chooses the layout Completa together with a custom layout.
// Ticked alone it cannot be honoured: the double click and the batch say so
// and print nothing, and the box keeps the agent's tick.
TEST_F(InvoiceWindow, CompletaAloneIsToldAndKeptWithACustomLayoutItPrints) {
    const QString told = QStringLiteral(
        "\"Completa\" stampa con la grafica Completa solo insieme a \"Personalizzata\" o "
        "\"Personalizzata 2\".");
    enum Command { InvoiceClick, CreditNoteClick, Batch };
    const struct {
        const char* what;
        Command command;
        bool print;    // "Stampa"
        bool custom;   // "Personalizzata"
        int documents; // printed
    } cases[] = {
        {"fattura, Stampa", InvoiceClick, true, false, 0},
        {"fattura, senza Stampa", InvoiceClick, false, false, 0},
        {"nota di credito", CreditNoteClick, true, false, 0},
        {"tutte", Batch, true, false, 0},
        {"fattura con Personalizzata", InvoiceClick, true, true, 1},
    };
    Settings().CompleteFooter[1] = QStringLiteral("piede della Completa");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec->clear();
        DialogScript::clear();
        ZFatture& w = open();
        DialogScript::input("41");
        w.MenuNumAuto_Click();
        DialogScript::input("7");
        DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–6
        w.MenuAutoNA_Click();
        DialogScript::clear(); // from the second case on, the lists keep their numbers
        plat::LaunchRecorder launches;
        w.Stampale->setChecked(c.print);
        w.Personalizzata->setChecked(c.custom);
        w.Check1->setChecked(false);
        w.Completa->setChecked(true);
        w.Tutte->setChecked(c.command == Batch);
        w.MList2->setCurrentRow(1); // 00205
        for (int k = 0; k < 3; ++k)
            DialogScript::answer(plat::vbOK);
        if (c.command == InvoiceClick) w.MList2_DblClick();
        if (c.command == CreditNoteClick) {
            w.ShowCreditNoteMode();
            w.ListNA_DblClick();
        }
        if (c.command == Batch) w.Command3_Click();
        const QStringList m = DialogScript::messages();
        EXPECT_TRUE(w.Completa->isChecked());
        EXPECT_EQ(rec->documents().size(), c.documents);
        if (c.documents == 0) {
            ASSERT_FALSE(m.isEmpty());
            EXPECT_TRUE(m.first().startsWith(told)) << m.join('|').toStdString();
            EXPECT_TRUE(m.first().endsWith("Nulla è stato stampato."));
            EXPECT_EQ(m.size(), 1) << m.join('|').toStdString();
            EXPECT_TRUE(launches.launches().isEmpty());
            EXPECT_TRUE(plat::ListFolder(fx.folder(), "*.txt").isEmpty());
        } else {
            EXPECT_FALSE(m.join('|').contains(told));
            EXPECT_EQ(rec->documents()[0].pages[0].orientation, 1);
            EXPECT_TRUE(rec->documents()[0].texts().contains("piede della Completa"));
        }
        DialogScript::clear();
        closeWindow(w);
        UnloadForm<ZFatture>();
    }
}

// A double click that prints an invoice again after its price changed,
// stopped at any step and started again: its pages, their note and the
// report went in place as one group, so the report lists each document once
// at the amount of the pages the listing finds, all old or all new.
TEST_F(InvoiceWindow, ADoubleClickStoppedAtAnyStepLeavesReportAndPagesTogether) {
    struct Killed {};
    ZFatture& w = open();
    numberForCustomers(w);
    int priceRow = 0;
    for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
        if (field(DayField::CustomerCode, r) == "00205") priceRow = r;
    ASSERT_GT(priceRow, 0);
    // The day as the batch leaves it, with 00205 at `price`.
    auto batchAt = [&](const QString& price) {
        Data().DayBookTable(DayField::Price, priceRow) = price;
        w.Stampale->setChecked(false);
        w.Tutte->setChecked(true); // a double click leaves it off
        runBatch(w);
        ASSERT_EQ(DialogScript::messages().last(), "quanto richiesto è stato fatto....");
    };
    auto doubleClick = [&] {
        Data().DayBookTable(DayField::Price, priceRow) = "40";
        w.Stampale->setChecked(true);
        w.MList2->setCurrentRow(int(lines(w.MList2).indexOf("00205")));
        DialogScript::answer(plat::vbOK); // confirmation
        DialogScript::answer(plat::vbOK); // ready
        w.MList2_DblClick();
    };
    batchAt("30");
    const QMap<QString, QStringList> before = fx.reported();
    ASSERT_EQ(before.value("FAT 00205"), QStringList{"36,60"});
    int steps = 0;
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    doubleClick();
    plat::AtomicBatch::SetStepHook({});
    QMap<QString, QStringList> after = before;
    after["FAT 00205"] = QStringList{"48,80"};
    ASSERT_EQ(fx.reported(), after);
    ASSERT_EQ(fx.listedAmounts(), after);
    ASSERT_GT(steps, 4);

    for (int kill = 0; kill < steps; ++kill) {
        SCOPED_TRACE(kill);
        batchAt("30");
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == kill) throw Killed{};
        });
        EXPECT_THROW(doubleClick(), Killed);
        plat::AtomicBatch::SetStepHook({});
        DialogScript::clear();
        plat::RemoveSaveLeftovers(fx.app.path());
        const QMap<QString, QStringList> now = fx.reported();
        EXPECT_EQ(now, fx.listedAmounts());
        EXPECT_TRUE(now == before || now == after);
    }
    closeWindow(w);
}

TEST_F(InvoiceWindow, ThePrintShowsItsProgressInTheCaption) {
    NoteVals().NoteSupplierCode = "Pesca Adriatica";
    ZFatture& w = open();
    EXPECT_TRUE(NoteVals().NoteSupplierCode.isEmpty());
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    DialogScript::input("7");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–6
    w.MenuAutoNA_Click();
    CaptionLog log(&w);
    w.Command6_Click();
    w.Command6_Click(); // customers preset: pages and report
    runBatch(w);
    for (const char* caption : {"00123 Pagina 1 di 1 in corso...",
                                "00205 Pagina 1 di 1 in corso...", "Selezione documenti...."})
        EXPECT_TRUE(log.captions.contains(caption)) << log.captions.join('|').toStdString();
    // A graphic credit note shows its pages too.
    log.captions.clear();
    w.Personalizzata->setChecked(true);
    w.ListNA->setCurrentRow(0);
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    w.ListNA_DblClick();
    EXPECT_TRUE(log.captions.contains("00123 Pagina 1 di 1 in corso..."))
        << log.captions.join('|').toStdString();
    closeWindow(w);
}

TEST_F(InvoiceWindow, TheInvoiceListFillsTheBoxesOnlyWhileItIsActive) {
    ZFatture& w = open();
    w.ShowCreditNoteMode();
    const QString shown = w.Text1[3]->text();
    EXPECT_EQ(shown, w.CreditNoteEntries(EntryField::Number, 1));
    w.MList2->setCurrentRow(1);
    w.MList2_Click();
    EXPECT_EQ(w.Text1[2]->text(), "FAT 00039");
    EXPECT_EQ(w.Text1[3]->text(), shown);
    w.ShowInvoiceMode();
    EXPECT_EQ(w.Text1[1]->text(), w.InvoiceEntries(EntryField::Name, w.MList2->currentRow() + 1));
    closeWindow(w);
}

// The window opens on the invoices whenever the day has any: the focus the
// window gives a list as it shows changes no mode, the agent's click does,
// and every caption follows the active list. An empty list never becomes
// the active one.
TEST_F(InvoiceWindow, TheModeFollowsTheAgentNotTheOpeningFocus) {
    ZFatture& w = open();
    w.show();
    auto focus = [](QWidget* list, Qt::FocusReason reason) {
        QFocusEvent e(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(list, &e);
    };
    auto mode = [&w] {
        return QStringList{w.InvoiceMode ? "fatture" : "note", w.windowTitle(), w.MenuZepa2->text(),
                           w.Tutte->text()};
    };
    const QStringList invoices = {"fatture", "Stampa Fatture del 15/01/2024", "AnnullaNum_FAT",
                                  "Tutte"};
    const QStringList notes = {"note", "Stampa Note di Accredito del 15/01/2024", "AnnullaNum_NA",
                               "Stampa Tutte le N.di Acc."};
    EXPECT_EQ(mode(), invoices);
    for (Qt::FocusReason reason :
         {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason, Qt::PopupFocusReason}) {
        focus(w.ListNA, reason);
        EXPECT_EQ(mode(), invoices) << int(reason);
    }
    focus(w.ListNA, Qt::MouseFocusReason);
    EXPECT_EQ(mode(), notes);
    focus(w.MList2, Qt::MouseFocusReason);
    EXPECT_EQ(mode(), invoices);
    w.hide();
    closeWindow(w);
    UnloadForm<ZFatture>();

    // A day of invoices only.
    Data().DayBookTable.removeRow(4);
    ZFatture& again = open();
    again.ShowCreditNoteMode();
    EXPECT_TRUE(again.InvoiceMode);
    EXPECT_EQ(again.MenuZepa2->text(), "AnnullaNum_FAT");
    closeWindow(again);
}

TEST_F(InvoiceWindow, DoubleClickPrintsACreditNoteInTheGraphicLayout) {
    ZFatture& w = open();
    DialogScript::input("3");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–2
    w.MenuAutoNA_Click();
    w.Personalizzata->setChecked(true);
    w.ListNA->setCurrentRow(0);
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    w.ListNA_DblClick();
    ASSERT_EQ(rec->documents().size(), 1);
    const plat::RecordedDocument& d = rec->documents()[0];
    EXPECT_EQ(d.state, plat::RecordedDocument::Ended);
    EXPECT_EQ(d.pages[0].orientation, 1);
    EXPECT_TRUE(d.texts().contains("*-13,20*"));
    EXPECT_TRUE(d.texts().contains("Spigola"));
    closeWindow(w);
}

// Every question about the numbers the window gives names the documents
// that would take them, with number, day and customer by name and code,
// and gives its reason; Cancel (answered to each) leaves the lists as they
// were.
TEST_F(InvoiceWindow, EveryNumberingQuestionNamesTheDocumentsItNumbers) {
    enum Step { NumberInvoices, NumberCreditNotes, TypeForLido };
    struct Case {
        const char* what;
        Step step;
        const char* typed; // the first number, or the number typed for 00205
        QStringList texts;
    };
    const Case cases[] = {
        {"invoices numbered at or below the last",
         NumberInvoices,
         "12",
         {"I numeri di fattura da 12 a 14 non superano l'ultimo numero dato (40)",
          "I numeri vanno a: la fattura 00012 del 15/01/2024 di Bar Marino (00123), la fattura "
          "00013 del 15/01/2024 di Trattoria Lido (00205), la fattura 00014 del 15/01/2024 di "
          "Zeta Pesca (00300)"}},
        {"invoices numbered past the next",
         NumberInvoices,
         "50",
         {"I numeri di fattura da 50 a 52 lasciano vuoti i numeri 41\u201349",
          "I numeri vanno a: la fattura 00050 del 15/01/2024 di Bar Marino (00123)"}},
        {"a credit note numbered past the next",
         NumberCreditNotes,
         "3",
         {"Il numero di nota di accredito 3 lascia vuoti i numeri 1\u20132",
          "Il numero va a: la nota di accredito NA003 del 15/01/2024 di Bar Marino (00123)"}},
        {"one invoice's number typed at or below the last",
         TypeForLido,
         "12",
         {"Il numero di fattura 12 non supera l'ultimo numero dato (40)",
          "Il numero va a: la fattura 00012 del 15/01/2024 di Trattoria Lido (00205)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZFatture& w = open();
        const QStringList invoicesBefore = lines(w.MList2), notesBefore = lines(w.ListNA);
        DialogScript::clear();
        if (c.step == TypeForLido) {
            w.MList2->setCurrentRow(1); // 00205
            w.Text1[3]->setText(c.typed);
        } else {
            DialogScript::input(c.typed);
        }
        DialogScript::answer(plat::vbCancel);
        if (c.step == NumberInvoices) w.MenuNumAuto_Click();
        if (c.step == NumberCreditNotes) w.MenuAutoNA_Click();
        if (c.step == TypeForLido) w.ModificaFAT_Click();
        EXPECT_EQ(DialogScript::pending(), 0);
        const QString shown = DialogScript::messages().join('\n');
        for (const QString& t : c.texts)
            EXPECT_TRUE(shown.contains(t)) << t.toStdString() << "\n" << shown.toStdString();
        EXPECT_EQ(lines(w.MList2), invoicesBefore);
        EXPECT_EQ(lines(w.ListNA), notesBefore);
        EXPECT_FALSE(Data().DayBookChanged);
        UnloadForm<ZFatture>();
    }
}

TEST_F(InvoiceWindow, HelpAndMissingReport) {
    ZFatture& w = open();
    DialogScript::answer(plat::vbOK);
    w.MenuMostraReport_Click();
    EXPECT_TRUE(
        DialogScript::messages().last().endsWith("20240115_00077_RepFat.txt\r\nnon esiste...."));
    DialogScript::answer(plat::vbOK);
    w.MenuAiuto_Click();
    EXPECT_TRUE(DialogScript::messages().last().contains(
        "\r\n- per ordinare la lista usare i 3 bottoni in alto\r\n"));
    closeWindow(w);
}

TEST_F(InvoiceWindow, TheEditorsInvoiceCommandOpensTheWindow) {
    DialogScript::modal([](QWidget* window) {
        EXPECT_EQ(window->objectName(), "ZFatture");
        window->close();
    });
    ShowInvoiceWindow();
    EXPECT_FALSE(FormLoaded<ZFatture>());
    EXPECT_FALSE(Reminded());
}

} // namespace
