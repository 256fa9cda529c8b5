// The operator invoice window as the user drives it, offscreen with scripted
// boxes: the batch print with the transport block, the files it leaves, the
// menus, the window's size rules and what closing keeps.

#include "invoices/ZFattureQUBEX.h"
#include "core/Form.h"
#include "core/LastNumbers.h"
#include "InvoiceFixture.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/OperatorRecord.h"
#include "invoices/PageFiles.h"
#include "invoices/TransactionFile.h"
#include "notes/NotesState.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using plat::DialogScript;

class OperatorWindowUse : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();

    void SetUp() override {
        StartVals().QuorReportFolder = fx.app.file("_ReportQuor");
        Settings().QuorReport = kTrue;
        freshDayBook();
    }
    static void freshDayBook() {
        Data().DayBookTable = DayBookOf({
            {"0001", "Zeta Pesca", "00300", "Orata", "37.2", "2", "10", "10", "1"},
            {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1", "12", "10", "2"},
            {"0003", "Bar Marino", "00123", "Spigola", "37.2", "1", "-12", "10", "1"},
            {"0004", "Trattoria Lido", "00205", "Gamberi", "37.1", "1", "30", "22", "1"},
        });
    }
    void TearDown() override { UnloadForm<ZFattureQUBEX>(); }

    ZFattureQUBEX& open() {
        ZFattureQUBEX& w = TheForm<ZFattureQUBEX>();
        EXPECT_TRUE(w.Form_Load());
        return w;
    }
    // Numbers the invoices from `first` and the credit notes from `firstNote`.
    // Past the next numbers (`leavesGaps`), each numbering asks about the
    // numbers it leaves empty and is answered OK.
    static void numberAll(ZFattureQUBEX& w, const QString& first, const QString& firstNote,
                          bool leavesGaps = true) {
        DialogScript::input(first);
        if (leavesGaps) DialogScript::answer(plat::vbOK); // lascia vuoti i numeri …
        w.MenuNumAuto_Click();
        DialogScript::input(firstNote);
        if (leavesGaps) DialogScript::answer(plat::vbOK); // lascia vuoti i numeri …
        w.MenuAutoNA_Click();
    }
    QStringList headings() const { return PrintedHeadings(*rec); }
    static void doubleClick(QWidget* w) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static QString setting(const char* key) {
        return plat::GetPrivateProfileString(Vals().SettingsSection, key, "?", 128,
                                             Paths().SettingsFilePath);
    }
};

TEST_F(OperatorWindowUse, TheBatchPrintsEveryDocumentWithTheTransportBlockAndWritesTheFiles) {
    // A page file the invoice window left for the same customer earlier in
    // the day: the operator window's files list its own documents only.
    // Numbering the customer anew asks first, since that invoice is issued.
    fx.app.write("2024_fat/20240115/00123_FAT_00047_20240115_00077_1320_11.txt", "x");
    Data().DayBookTable(DayField::CustomerName, 1) = "Acqua Viva";
    ZFattureQUBEX& w = open();
    DialogScript::input("50");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri …
    DialogScript::answer(plat::vbOK); // the invoice 00047 already issued
    w.MenuNumAuto_Click();
    DialogScript::input("4");
    DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 1–3
    w.MenuAutoNA_Click();
    EXPECT_EQ(DialogScript::pending(), 0);
    // The list as the user sorted it, by name, is the printing order.
    w.Command5->click();
    w.Text8->setText("Conto vendita");
    w.Text3->setText("Cassette polistirolo");
    w.Text4->setText("10");
    w.Text5->setText("22%");
    w.Text7[0]->setText("Trasporti Rossi s.r.l.");
    w.Text7[1]->setText("Via Roma 1");
    w.Text7[2]->setText("48100 Orvanta");
    w.Tutte->setChecked(true);
    DialogScript::answer(plat::vbOK); // the confirmation
    DialogScript::answer(plat::vbOK); // the closing message
    w.Command3->click();

    EXPECT_EQ(DialogScript::messages().last(), "quanto richiesto è stato fatto....");
    // Credit notes first, then the invoices in the order of the names.
    ASSERT_EQ(headings(), QStringList({"Nota di Credito n. NA004", "Fattura n. 00052",
                                       "Fattura n. 00050", "Fattura n. 00051"}));
    const plat::RecordedDocument& invoice = rec->documents()[2];
    for (const char* t :
         {"Causale trasporto: Conto vendita", "Aspetto esteriore dei beni: Cassette polistirolo",
          "Trasporto mezzo: Vettore", "Trasporti Rossi s.r.l.", "Via Roma 1", "Bar Marino"})
        EXPECT_TRUE(invoice.texts().contains(t)) << t;
    // Bar Marino: 12 at 10 % with costs 10 and their VAT at 22 %: 12 + 1,20 + 10 + 2,20.
    EXPECT_TRUE(invoice.texts().contains("25,40"));
    // The credit note gives back goods, not transport: -12 and its VAT only.
    const plat::RecordedDocument& note = rec->documents()[0];
    EXPECT_FALSE(note.texts().contains("Trasporti Rossi s.r.l."));
    EXPECT_TRUE(note.texts().contains("-13,20"));
    EXPECT_FALSE(note.texts().contains("-10,00"));
    EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 2), "00050");
    EXPECT_TRUE(Data().DayBookChanged);

    // The bank file: one record per document printed, with its printed
    // total, invoices by customer code, then the credit note.
    QStringList bank;
    ASSERT_TRUE(
        plat::ReadLines(TransactionFilePath(Paths().BankFolder, "00077", "20240115"), &bank));
    QStringList details;
    for (const QString& r : bank.mid(1, bank.size() - 2))
        details << r.left(27);
    EXPECT_EQ(details, QStringList({"100000000123000000000002540", "100000000205000000000004880",
                                    "100000000300000000000003420", "200000000123-00000000001320"}));
    EXPECT_EQ(bank.last().mid(10, 33), "000000000000000004000000000009520");
    // The report lists the same four documents, not the page file.
    QStringList report;
    ASSERT_TRUE(plat::ReadLines(IssuedDocumentsReportPath(), &report));
    EXPECT_TRUE(report.contains("numero Fatture emesse = 3")) << report.join('|').toStdString();
    EXPECT_TRUE(report.contains("numero Note di credito = 1"));
    for (const QString& line : report)
        EXPECT_FALSE(line.startsWith("Fat n.00051 a: 00123")) << line.toStdString();
    QStringList record;
    ASSERT_TRUE(plat::ReadLines(fx.app.file("_ReportQuor/20240115_NA004_Quor.txt"), &record));
    EXPECT_EQ(record.size(), 1);
    EXPECT_EQ(w.windowTitle(), "Fatturazione");
}

TEST_F(OperatorWindowUse, TheBatchStopsBeforePrintingWhenItCannotGoOn) {
    struct Case {
        const char* what;
        bool all;
        bool numbered;
        const char* costs;
        int confirm; // 0: no confirmation asked
        const char* message;
    };
    const Case cases[] = {
        {"all unchecked", false, true, "0", 0,
         "per stampare un documento alla volta fare doppio click sulla lista..."},
        {"unnumbered", true, false, "0", 0,
         "Non tutte le fatture sono numerate... numerare tutte le fatture"},
        {"credit note unnumbered", true, true, "0", 0,
         "Non tutte le note di credito sono numerate... numerare tutte le note di credito"},
        {"cost not a number", true, true, "dieci", 0, "dieci"},
        {"cancelled", true, true, "0", plat::vbCancel, "OK per continuare..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec->clear();
        DialogScript::clear();
        ZFattureQUBEX& w = open();
        if (c.numbered) numberAll(w, "50", "4");
        if (QString(c.what).startsWith("credit note"))
            w.CreditNoteEntries(EntryField::Number, 1) = " ";
        w.Tutte->setChecked(c.all);
        w.Text4->setText(c.costs);
        if (c.confirm)
            DialogScript::answer(c.confirm);
        else
            DialogScript::answer(plat::vbOK);
        w.Command3_Click();
        EXPECT_TRUE(DialogScript::messages().last().contains(c.message))
            << DialogScript::messages().last().toStdString();
        EXPECT_TRUE(rec->documents().isEmpty());
        EXPECT_FALSE(
            plat::FileExists(TransactionFilePath(Paths().BankFolder, "00077", "20240115")));
        UnloadForm<ZFattureQUBEX>();
    }
}

// A printer that fails part way through the run is told once, in the run's
// last message: the printer, why, the documents printed and those not. The
// run still goes through every document, as it does.
TEST_F(OperatorWindowUse, APrinterThatFailsIsToldOnceForTheRun) {
    ZFattureQUBEX& w = open();
    numberAll(w, "50", "4");
    DialogScript::clear(); // the numbering's questions, all answered
    w.Tutte->setChecked(true);
    rec->setRefuseAfterEnded(1);
    DialogScript::answer(plat::vbOK); // the confirmation
    DialogScript::answer(plat::vbOK); // the closing message
    w.Command3_Click();
    rec->setRefuseAfterEnded(-1);
    const QStringList m = DialogScript::messages();
    ASSERT_EQ(m.size(), 2) << m.join("\n|").toStdString();
    EXPECT_TRUE(m[1].startsWith("Non tutto è stato fatto:\r\nStampa non riuscita sulla stampante "
                                "\"Stampante di prova\": la stampante ha rifiutato il documento\r\n"
                                "Non stampati (3): fattura "))
        << m[1].toStdString();
    EXPECT_TRUE(
        m[1].endsWith("\r\nStampati (1): nota di accredito NA004 del cliente Bar Marino (00123)"))
        << m[1].toStdString();
    EXPECT_EQ(rec->documents().size(), 1);
}

TEST_F(OperatorWindowUse, ACustomerMissingFromTheRegistryIsNamedAndGetsNoDocument) {
    Data().DayBookTable.appendRow(
        DayRow({"0005", "Sconosciuto", "00999", "Orata", "37.2", "1", "9", "10", "1"}));
    ZFattureQUBEX& w = open();
    numberAll(w, "50", "4");
    w.Tutte->setChecked(true);
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    w.Command3_Click();
    const QString shown = DialogScript::messages().last();
    EXPECT_TRUE(shown.contains("00999")) << shown.toStdString();
    EXPECT_NE(shown, "quanto richiesto è stato fatto....");
    // Every other document is printed, and none carries the missing code's rows.
    EXPECT_EQ(headings().size(), 4);
    for (const QString& t : rec->texts())
        EXPECT_FALSE(t.contains("Sconosciuto"));
    const TextTable& book = Data().DayBookTable;
    for (int r = 1; r <= book.rowCount(); ++r)
        if (book(DayField::CustomerCode, r) == "00999") {
            EXPECT_EQ(book(DayField::InvoiceNumber, r), "");
        }
}

TEST_F(OperatorWindowUse, MenusInTheirOrderWithTheHiddenOnesHidden) {
    ZFattureQUBEX& w = open();
    auto captions = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            out << a->text();
        return out;
    };
    EXPECT_EQ(captions(w.MenuMenu),
              QStringList({"Personalizza Fatture", "Preferenze", "Stampante"}));
    EXPECT_EQ(captions(w.MenuNum), QStringList({"Numera Tutto", "Numerasolo Fatture",
                                                "Numera solo Note di Credito", "AnnullaNum_FAT"}));
    QStringList bar, shown;
    for (QAction* a : w.menuBar->actions()) {
        bar << a->text();
        if (a->isVisible()) shown << a->text();
    }
    EXPECT_EQ(bar, QStringList({"&Menu", "ModificaDDT", "Numerazione", "Mostra", "Esclusi",
                                "Anagrafica_Vettori", "Aiuto"}));
    EXPECT_EQ(shown,
              QStringList({"&Menu", "ModificaDDT", "Numerazione", "Anagrafica_Vettori", "Aiuto"}));
}

TEST_F(OperatorWindowUse, MenuEntriesOpenTheirWindowsAndHelp) {
    ZFattureQUBEX& w = open();
    Modes().CarrierPickForSanitaryDoc = kTrue;
    struct Case {
        QAction* action;
        QPushButton* button;
        const char* window;  // the modal window opened
        const char* message; // or a line of the message shown
    };
    const Case cases[] = {
        {w.MenuPF, nullptr, "Personalizza_Fattura", nullptr},
        {w.MenuPreferenza, nullptr, "Preferenze", nullptr},
        {w.MenuAV, nullptr, "AnagraficaVettori", nullptr},
        {nullptr, w.Command9, "AnagraficaVettori", nullptr},
        {w.MenuAiuto, nullptr, nullptr, "- per ordinare la lista usare i 3 bottoni a destra"},
        {w.MenuAiuto, nullptr, nullptr,
         "Consente di emettere fatture ai RistorantiI Clienti Ristoranti non entrano nella lista "
         "trasmessa alla banca."},
        {w.MenuAiuto2, nullptr, nullptr,
         "Per stampare tutte le fatture o le note di credito spuntare il check box Tutte e avviare "
         "la stampa con il "
         "bottene Stampa.Non ci sono formati da scegliere."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window ? c.window : c.message);
        QString opened;
        if (c.window)
            DialogScript::modal([&opened](QWidget* window) {
                opened = window->objectName();
                window->hide();
            });
        else
            DialogScript::answer(plat::vbOK);
        const int before = int(DialogScript::messages().size());
        if (c.action)
            c.action->trigger();
        else
            c.button->click();
        if (c.window) {
            EXPECT_EQ(opened, c.window);
            EXPECT_EQ(DialogScript::messages().size(), before);
        } else {
            ASSERT_EQ(DialogScript::messages().size(), before + 1);
            EXPECT_TRUE(DialogScript::messages().last().split("\r\n").contains(c.message));
        }
        EXPECT_EQ(DialogScript::pending(), 0);
    }
    // Opening the carrier list from the menu or ">>" does not choose the
    // window the picked carrier goes to.
    EXPECT_EQ(Modes().CarrierPickForSanitaryDoc, kTrue);
}

TEST_F(OperatorWindowUse, TheWidthStaysAndTheInvoiceListTakesTheHeight) {
    ZFattureQUBEX& w = open();
    const int width = plat::TwipsToPixels(kOperatorWindowWidthTwips);
    const int menu = w.menuBar->sizeHint().height();
    w.resize(300, menu + plat::TwipsToPixels(9000));
    w.Form_Resize();
    EXPECT_EQ(w.width(), width);
    EXPECT_EQ(w.MList2->height(), plat::TwipsToPixels(9000 - 4035));
    // The bottom panel stays under the list, at the bottom.
    EXPECT_EQ(w.Picture1->geometry().bottom(), w.Client->height() - 1);
    EXPECT_LE(w.MList2->geometry().bottom(), w.Picture1->y());
    // Shorter than the panels and lists: the list keeps its height.
    w.resize(width, menu + plat::TwipsToPixels(3000));
    w.Form_Resize();
    EXPECT_EQ(w.MList2->height(), plat::TwipsToPixels(9000 - 4035));
    EXPECT_EQ(OperatorInvoiceListHeight(4035), 0);
    EXPECT_EQ(OperatorInvoiceListHeight(4034), -1);
}

TEST_F(OperatorWindowUse, DoubleClicksGiveBackTheUsualTransportTexts) {
    ZFattureQUBEX& w = open();
    for (QLineEdit* box : {w.Text8, w.Text3, w.Text6, w.Text4, w.Text5, w.Text7[0]})
        box->setText("scritto");
    for (QLineEdit* box : {w.Text8, w.Text3, w.Text6, w.Text4, w.Text5, w.Text7[0]})
        doubleClick(box);
    EXPECT_EQ(w.Text8->text(), "Vendita");
    EXPECT_EQ(w.Text3->text(), "Casse");
    EXPECT_EQ(w.Text6->text(), "Vettore");
    for (QLineEdit* box : {w.Text4, w.Text5, w.Text7[0]})
        EXPECT_EQ(box->text(), "scritto");
}

TEST_F(OperatorWindowUse, SortButtonsOrderTheInvoiceList) {
    // By name Zeta Pesca's rows come first once renamed.
    Data().DayBookTable(DayField::CustomerName, 1) = "Acqua Viva";
    ZFattureQUBEX& w = open();
    numberAll(w, "50", "4"); // in code order: 00123 -> 50, 00205 -> 51, 00300 -> 52
    w.InvoiceEntries(EntryField::Number, 1) = "00099";
    struct Case {
        QPushButton* button;
        QStringList codes;
    };
    const Case cases[] = {
        {w.Command4, {"00205", "00300", "00123"}},
        {w.Command5, {"00300", "00123", "00205"}},
        {w.Command1, {"00123", "00205", "00300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        c.button->click();
        QStringList codes, lines;
        for (int r = 1; r <= 3; ++r)
            codes << w.InvoiceEntries(EntryField::Code, r);
        for (int p = 0; p < w.MList2->count(); ++p)
            lines << w.MList2->item(p)->text().left(5);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(lines, c.codes);
    }
}

TEST_F(OperatorWindowUse, CancellingANumberingQuestionChangesNoNumber) {
    ZFattureQUBEX& w = open();
    numberAll(w, "50", "4");
    // Numbers the counter has not passed: numbering again asks for the first.
    Numbers().LastCreditNoteNumber = 3;
    for (auto [action, kind] :
         {std::pair{w.MenuNumAuto, "invoices"}, std::pair{w.MenuAutoNA, "credit notes"}}) {
        SCOPED_TRACE(kind);
        DialogScript::input("");
        action->trigger();
        EXPECT_EQ(w.InvoiceEntries(EntryField::Number, 1), "00050");
        EXPECT_EQ(w.CreditNoteEntries(EntryField::Number, 1), "NA004");
        EXPECT_EQ(Numbers().LastCreditNoteNumber, 3);
    }
    // A number only the list's own numbering gave is no customer's yet, even
    // once the counter passed it: numbering again asks for the first number
    // from the counter, and Cancel keeps the list as it was.
    Numbers().LastCreditNoteNumber = 4;
    DialogScript::clear();
    DialogScript::input("");
    w.MenuAutoNA->trigger();
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_EQ(DialogScript::log().first().defaultText, "5");
    EXPECT_EQ(w.CreditNoteEntries(EntryField::Number, 1), "NA004");
    // Recorded on the customer's rows (typed for it), the number stays the
    // customer's: nothing is asked, and the agent is told how to renumber.
    for (const int r :
         DocumentEntryRows(Data().DayBookTable, w.CreditNoteEntries, 1, DocumentKind::CreditNote))
        Data().DayBookTable(DayField::InvoiceNumber, r) = "NA004";
    for (int r = 2; r <= EntryCount(w.CreditNoteEntries); ++r)
        for (const int row : DocumentEntryRows(Data().DayBookTable, w.CreditNoteEntries, r,
                                               DocumentKind::CreditNote))
            Data().DayBookTable(DayField::InvoiceNumber, row) = "NA003";
    DialogScript::clear();
    w.MenuAutoNA->trigger();
    EXPECT_EQ(w.CreditNoteEntries(EntryField::Number, 1), "NA004");
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().first().contains("annullare prima la numerazione"));
}

TEST_F(OperatorWindowUse, ClosingKeepsARealLastNumberAndStoresTheTransportBlock) {
    struct Case {
        const char* what;
        bool invoices;
        const char* firstNumber; // "" leaves the invoices unnumbered
        int lastAfter;
    };
    const Case cases[] = {
        {"numbered invoices", true, "50", 52},
        {"invoices without numbers", true, "", 40},
        {"credit notes only", false, "", 40},
    };
    const TextTable day = Data().DayBookTable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Numbers().LastInvoiceNumber = 40;
        Data().DayBookTable = day;
        if (!c.invoices)
            Data().DayBookTable =
                DayBookOf({{"0001", "Bar Marino", "00123", "Spigola", "37.2", "1", "-12"}});
        ZFattureQUBEX& w = open();
        if (*c.firstNumber) {
            DialogScript::input(c.firstNumber);
            DialogScript::answer(plat::vbOK); // lascia vuoti i numeri 41–49
            w.MenuNumAuto_Click();
        }
        w.Text7[1]->setText("Via Nuova 2");
        w.Text6->clear();
        // The numbers go into the day with the agent's OK; then, and only
        // then, the reminder to save them, naming them.
        if (*c.firstNumber) {
            DialogScript::answer(plat::vbOK);
            DialogScript::answer(plat::vbOK);
        }
        const qsizetype before = DialogScript::messages().size();
        w.close();
        const QStringList told = DialogScript::messages().mid(before);
        ASSERT_TRUE(SaveDayBook());
        EXPECT_EQ(Numbers().LastInvoiceNumber, c.lastAfter);
        EXPECT_EQ(setting("Vettore_2"), "Via Nuova 2");
        EXPECT_EQ(setting("Mezzo"), "");
        if (*c.firstNumber)
            EXPECT_EQ(told.value(1),
                      "Per salvare i numeri di fattura \r\nsalvare i dati prima di chiudere il "
                      "programma.\r\nNumeri non ancora salvati: fattura 00050 del 15/01/2024 di "
                      "Bar Marino (00123), fattura 00051 del 15/01/2024 di Trattoria Lido (00205), "
                      "fattura 00052 del 15/01/2024 di Zeta Pesca (00300)");
        else
            EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
        UnloadForm<ZFattureQUBEX>();
        // The next opening shows the usual means again. The numbers it
        // finds in the day are none it gave: closing says nothing.
        ZFattureQUBEX& again = open();
        EXPECT_EQ(again.Text6->text(), "Vettore");
        EXPECT_EQ(again.Text7[1]->text(), "Via Nuova 2");
        again.close();
        UnloadForm<ZFattureQUBEX>();
    }
}

// The transport block is read from its keys in whatever letter case the
// settings file spells them, and closing without a change leaves the file
// byte for byte as it was.
TEST_F(OperatorWindowUse, TheTransportBlockKeepsTheSettingsFileAsItWas) {
    const QByteArray file = "[VELMO]\r\ncausale=Reso\r\nASPETTO=Cartoni\r\nmezzo=Mittente\r\n"
                            "spese=5\r\nSpeseIva=10%\r\nvettore_1=Trasporti Blu\r\n"
                            "VETTORE_2=Via Mare 4\r\nVettore_3= \r\ncittacv=Orvanta\r\n";
    fx.app.write("Velmor_2020.ini", file);
    Settings().ConsignmentCity = QStringLiteral("Orvanta");
    ZFattureQUBEX& w = open();
    const QStringList shown = {w.Text8->text(),    w.Text3->text(),   w.Text6->text(),
                               w.Text4->text(),    w.Text5->text(),   w.Text7[0]->text(),
                               w.Text7[1]->text(), w.Text7[2]->text()};
    // A blank carrier line shows the usual "-".
    EXPECT_EQ(shown, (QStringList{"Reso", "Cartoni", "Mittente", "5", "10%", "Trasporti Blu",
                                  "Via Mare 4", "-"}));
    w.Text7[2]->setText(" "); // as the file had it
    w.close();                // no number given: nothing to remind of

    EXPECT_EQ(fx.app.read("Velmor_2020.ini"), file);
}

TEST_F(OperatorWindowUse, AnExcludedCustomerIsNotListedPrintedOrRecorded) {
    Data().Customers.appendRow(CustomerRow("00400", "Mensa Cantieri", "ESCLUSO"));
    Data().DayBookTable.appendRow(
        DayRow({"0005", "Mensa Cantieri", "00400", "Sarde", "37.2", "10", "2", "10", "2"}));
    ZFattureQUBEX& w = open();
    for (int p = 0; p < w.MList2->count(); ++p)
        EXPECT_FALSE(w.MList2->item(p)->text().startsWith("00400"));
    EXPECT_EQ(w.MList2->count(), 3);
    numberAll(w, "50", "4");
    w.Tutte->setChecked(true);
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    w.Command3_Click();
    EXPECT_EQ(DialogScript::messages().last(), "quanto richiesto è stato fatto....");
    EXPECT_EQ(headings().size(), 4);
    for (const QString& t : rec->texts())
        EXPECT_FALSE(t.contains("Mensa")) << t.toStdString();
    QString problem;
    for (const QString& path : {TransactionFilePath(Paths().BankFolder, "00077", "20240115"),
                                IssuedDocumentsReportPath(), OperatorRecordPath(&problem)}) {
        QStringList lines;
        ASSERT_TRUE(plat::ReadLines(path, &lines)) << path.toStdString();
        for (const QString& line : lines)
            EXPECT_FALSE(line.left(12).contains("00400") || line.contains(" 00400"))
                << path.toStdString() << ": " << line.toStdString();
    }
    const TextTable& book = Data().DayBookTable;
    for (int r = 1; r <= book.rowCount(); ++r)
        if (book(DayField::CustomerCode, r) == "00400") {
            EXPECT_EQ(book(DayField::InvoiceNumber, r), "");
        }
}

TEST_F(OperatorWindowUse, ABadlyNumberedCreditNoteHoldsBackOnlyTheCreditNotes) {
    struct Case {
        const char* number;
        bool printed;
    };
    const Case cases[] = {
        {"NA 12", true}, {"na7", true}, {"NA000", false}, {"NAx", false}, {"N/A1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        rec->clear();
        DialogScript::clear();
        // Each case numbers the same day afresh from the next numbers (the
        // counters set back once the window has opened and settled them with
        // what the day holds), so no numbers are left empty.
        ZFattureQUBEX& w = open();
        Numbers().LastInvoiceNumber = 49;
        Numbers().LastCreditNoteNumber = 3;
        // The credit note an earlier case printed is numbered anew: asked.
        if (&c != &cases[0]) DialogScript::answer(plat::vbOK);
        numberAll(w, "50", "4", false);
        w.CreditNoteEntries(EntryField::Number, 1) = c.number;
        w.Tutte->setChecked(true);
        DialogScript::answer(plat::vbOK);                 // the confirmation
        if (!c.printed) DialogScript::answer(plat::vbOK); // the numbering message
        DialogScript::answer(plat::vbOK);                 // the closing message
        w.Command3_Click();
        const QStringList shown = DialogScript::messages();
        const QString badNumbers = "Non tutte le note di accredito sono numerate correttamente... "
                                   "numerare tutte le note di accredito";
        EXPECT_EQ(shown.contains(badNumbers), !c.printed) << shown.join('|').toStdString();
        QStringList expected = {"Fattura n. 00050", "Fattura n. 00051", "Fattura n. 00052"};
        if (c.printed) expected.prepend(QStringLiteral("Nota di Credito n. ") + c.number);
        EXPECT_EQ(headings(), expected);
        // The invoices still reach the report and the bank file.
        QStringList bank;
        ASSERT_TRUE(
            plat::ReadLines(TransactionFilePath(Paths().BankFolder, "00077", "20240115"), &bank));
        EXPECT_EQ(bank.size(), c.printed ? 6 : 5);
        EXPECT_TRUE(plat::FileExists(IssuedDocumentsReportPath()));
        if (c.printed) {
            EXPECT_EQ(bank[4].mid(37, 140).trimmed(),
                      QStringLiteral("NAC n. %1/2024 per 00123").arg(c.number));
        }
        UnloadForm<ZFattureQUBEX>();
        QFile::remove(OperatorRecordPath());
    }
}

TEST_F(OperatorWindowUse, CaptionsLabelsAndSelectionFollowTheActiveList) {
    // The supplier of a note printed before the window opened.
    NoteVals().NoteSupplierCode = "Pesca Adriatica";
    ZFattureQUBEX& w = open();
    EXPECT_EQ(w.windowTitle(), "Stampa Fatture del 15/01/2024");
    EXPECT_EQ(w.Label1[3]->text(), "numero fattura");
    EXPECT_EQ(w.Tutte->text(), "Tutte");
    EXPECT_GE(w.Tutte->width(), CaptionWidth(w.Tutte));
    EXPECT_TRUE(NoteVals().NoteSupplierCode.isEmpty());
    w.ShowCreditNoteMode();
    EXPECT_EQ(w.windowTitle(), "Stampa Note di Accredito del 15/01/2024");
    EXPECT_EQ(w.Label1[3]->text(), "num.Nota acc.");
    EXPECT_EQ(w.Tutte->text(), "Stampa Tutte le N.di Acc.");
    EXPECT_EQ(w.MList2->currentRow(), -1);
    EXPECT_EQ(w.Text1[1]->text(), "Bar Marino");
    EXPECT_EQ(w.ModificaNA->isHidden(), false);
    EXPECT_EQ(w.ModificaFAT->isHidden(), true);
    // A click on the invoice list while the credit notes are active shows
    // nothing of the invoices.
    w.MList2_Click();
    EXPECT_EQ(w.Text1[1]->text(), "Bar Marino");
    EXPECT_EQ(w.Text1[3]->text(), w.CreditNoteEntries(EntryField::Number, 1));
    w.ShowInvoiceMode();
    EXPECT_EQ(w.windowTitle(), "Stampa Fatture del 15/01/2024");
    EXPECT_EQ(w.ListNA->currentRow(), -1);
    EXPECT_EQ(w.MList2->currentRow(), 0);
    EXPECT_EQ(w.Label1[3]->text(), "numero fattura");
    // The check box names the invoices again.
    EXPECT_EQ(w.Tutte->text(), "Tutte");
    // The labels and buttons show their whole captions.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             w.Label1[0], w.Label1[1], w.Label1[2], w.Label1[3], w.ModificaFAT, w.ModificaNA,
             w.Label4, w.Label5, w.Label6, w.Label7, w.Label8, w.Command3, w.Command1, w.Command5,
             w.Command4, w.Command7, w.Command8, w.Command6}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_GE(widget->width(), CaptionWidth(widget));
        EXPECT_GE(widget->font().pointSizeF(), 7.0);
    }
    w.ShowCreditNoteMode();
    EXPECT_GE(w.Label1[3]->width(), CaptionWidth(w.Label1[3]));
    // The credit note's reference box is captioned as the invoice it names.
    EXPECT_EQ(w.Label1[2]->text(), "rif. fattura");
    EXPECT_GE(w.Label1[2]->width(), CaptionWidth(w.Label1[2]));
    w.ShowInvoiceMode();
    EXPECT_EQ(w.Label1[2]->text(), "riferimento DDT");
    // Kept for a look at the window when asked for.
    const QString keep = qEnvironmentVariable("VELMO_KEEP_SHOTS");
    if (!keep.isEmpty()) w.grab().save(keep + "/ZFattureQUBEX.png");
}

TEST_F(OperatorWindowUse, TheAlphanumericSelectionKeepsListsEntriesAndBoxesTogether) {
    Data().DayBookTable(DayField::CustomerCode, 1) = "Z0300";
    ZFattureQUBEX& w = open();
    // Trattoria Lido (00205) in the boxes before the selection.
    for (int r = 1; r <= EntryCount(w.InvoiceEntries); ++r)
        if (w.InvoiceEntries(EntryField::Code, r) == "00205") w.MList2->setCurrentRow(r - 1);
    ASSERT_EQ(w.Text1[1]->text(), "Trattoria Lido");
    w.Command7->click();
    ASSERT_EQ(EntryCount(w.InvoiceEntries), 1);
    EXPECT_EQ(w.InvoiceEntries(EntryField::Code, 1), "Z0300");
    EXPECT_EQ(EntryCount(w.CreditNoteEntries), 0);
    ASSERT_EQ(w.MList2->count(), 1);
    EXPECT_EQ(w.MList2->item(0)->text(), FormatDocumentEntry(w.InvoiceEntries, 1));
    EXPECT_EQ(w.ListNA->count(), 0);
    // The boxes show the entry that is selected now, never a removed one.
    EXPECT_EQ(w.MList2->currentRow(), 0);
    EXPECT_EQ(w.Text1[1]->text(), "Zeta Pesca");
}

TEST_F(OperatorWindowUse, SortingSetsTheTransportOrderAndLeavesShortListsAlone) {
    Settings().SanitaryDocSortOrder = 1;
    ZFattureQUBEX& w = open();
    // Opening sorts the three invoices.
    EXPECT_EQ(Settings().SanitaryDocSortOrder, 0);
    Settings().SanitaryDocSortOrder = 1;
    // The one credit note's line is not refilled by a sort.
    w.ListNA->item(0)->setText("come era");
    w.Command1->click();
    EXPECT_EQ(Settings().SanitaryDocSortOrder, 0);
    EXPECT_EQ(w.ListNA->item(0)->text(), "come era");
    EXPECT_TRUE(w.InvoiceMode);
}

// One document printed alone on a printer that fails: one message, naming
// the printer, why and the document, never the printer's own box as well.
TEST_F(OperatorWindowUse, APrinterThatFailsIsToldOnceForOneDocument) {
    ZFattureQUBEX& w = open();
    numberAll(w, "50", "4");
    w.ShowInvoiceMode();
    w.MList2->setCurrentRow(0); // 00123, Bar Marino
    rec->setRefuseAfterEnded(0);
    DialogScript::clear();
    DialogScript::answer(plat::vbOK); // the confirmation
    DialogScript::answer(plat::vbOK); // the failure
    DialogScript::answer(plat::vbOK); // "Pronto per nuova operazione...."
    w.MList2_DblClick();
    rec->setRefuseAfterEnded(-1);
    const QStringList m = DialogScript::messages();
    ASSERT_EQ(m.size(), 3) << m.join("\n|").toStdString();
    EXPECT_EQ(m[2], "Pronto per nuova operazione....");
    EXPECT_TRUE(m[1].contains("Stampa non riuscita sulla stampante \"Stampante di prova\": la "
                              "stampante ha rifiutato il documento"))
        << m[1].toStdString();
    EXPECT_TRUE(m[1].contains("fattura 00050 del cliente Bar Marino (00123)"))
        << m[1].toStdString();
    EXPECT_TRUE(rec->documents().isEmpty());
}

TEST_F(OperatorWindowUse, ADocumentPrintedAloneIsRecordedWithItsPrintedTotal) {
    ZFattureQUBEX& w = open();
    numberAll(w, "50", "4");
    w.ShowInvoiceMode();
    w.MList2->setCurrentRow(0); // 00123, Bar Marino
    w.Text4->setText("10");
    for (const char* costs : {"10", "5"}) {
        w.Text4->setText(costs);
        DialogScript::answer(plat::vbOK); // the confirmation
        DialogScript::answer(plat::vbOK); // "Pronto per nuova operazione...."
        w.MList2_DblClick();
    }
    QList<OperatorDocument> record;
    ASSERT_TRUE(ReadOperatorRecord(OperatorRecordPath(), &record));
    // 12 + 1,20 + 5 + 1,10: the last print, once.
    EXPECT_EQ(record, QList<OperatorDocument>({{DocumentKind::Invoice, "00123", "00050", 1930}}));
    EXPECT_TRUE(rec->documents().last().texts().contains("19,30"));
    // The report and the bank file are made again at once: the document once,
    // at the amount on the last paper.
    const QString report =
        QString::fromLatin1(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt"));
    EXPECT_TRUE(report.contains("numero Fatture emesse = 1\r\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("19,30"));
    EXPECT_FALSE(report.contains("25,40"));
    QStringList bank;
    ASSERT_TRUE(
        plat::ReadLines(TransactionFilePath(Paths().BankFolder, "00077", "20240115"), &bank));
    EXPECT_EQ(bank.filter("00123").size(), 1) << bank.join('|').toStdString();
}

// After a print, printed or refused, the list stays on the document the
// agent chose, and the boxes show it: a correction typed next goes to it.
TEST_F(OperatorWindowUse, APrintLeavesTheListOnThePrintedDocument) {
    const struct {
        const char* what;
        bool known; // the customer is in the registry
        int printed;
    } cases[] = {{"customer not in the registry", false, 0}, {"printed", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec->clear();
        freshDayBook();
        Numbers() = LastNumbers{0, 0, 3, 49};
        Data().Customers(CustomerField::Code, 2) = c.known ? "00205" : "00299";
        ZFattureQUBEX& w = open();
        numberAll(w, "50", "4");
        w.ShowInvoiceMode();
        const int row = EntryOfCustomer(w.InvoiceEntries, "00205");
        ASSERT_GT(row, 1); // not the first line: a jump to it shows
        w.MList2->setCurrentRow(row - 1);
        for (int k = 0; k < 3; ++k)
            DialogScript::answer(plat::vbOK);
        w.MList2_DblClick();
        DialogScript::clear();
        EXPECT_EQ(rec->documents().size(), c.printed);
        EXPECT_EQ(w.MList2->currentRow(), EntryOfCustomer(w.InvoiceEntries, "00205") - 1);
        EXPECT_EQ(w.Text1[1]->text(), "Trattoria Lido");
        EXPECT_EQ(w.Text1[3]->text(), w.InvoiceEntries(EntryField::Number, row));
        // The other numbers the list gave are written into the day on closing.
        DialogScript::answer(plat::vbOK);
        DialogScript::answer(plat::vbOK);
        w.Form_Unload();
        EXPECT_EQ(DialogScript::pending(), 0);
        UnloadForm<ZFattureQUBEX>();
    }
}

// A document printed alone rewrites record, report and bank file as one
// group, never the record on its own first: stopped at any step (a kill),
// the three are all old or all new once the next start has cleaned up; a
// file of the group that cannot be written (full disk, a folder that takes
// no new file, a failed sync) leaves all three old, and the message names
// that file first and the others only as kept because of it.
TEST_F(OperatorWindowUse, ADocumentPrintedAloneWritesRecordReportAndBankFileAsOneGroup) {
    ZFattureQUBEX& w = open();
    numberAll(w, "50", "4");
    w.ShowInvoiceMode();
    const QStringList paths = {OperatorRecordPath(), IssuedDocumentsReportPath(),
                               TransactionFilePath(Paths().BankFolder, "00077", "20240115")};
    auto contents = [&] {
        QList<QByteArray> out;
        for (const QString& p : paths) {
            QFile f(plat::ResolvePath(p));
            out << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-"));
        }
        return out;
    };
    auto print = [&](const char* costs) {
        w.MList2->setCurrentRow(0); // 00123, Bar Marino
        w.Text4->setText(costs);
        DialogScript::answer(plat::vbOK); // the confirmation
        DialogScript::answer(plat::vbOK); // "Pronto per nuova operazione...."
        w.MList2_DblClick();
    };
    print("10");
    const QList<QByteArray> old = contents();
    int steps = 0;
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    print("5");
    plat::AtomicBatch::SetStepHook({});
    const QList<QByteArray> fresh = contents();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(old[i], "-") << paths[i].toStdString();
        ASSERT_NE(old[i], fresh[i]) << paths[i].toStdString();
    }
    ASSERT_GE(steps, 5);

    struct Stop {};
    for (int kill = 0; kill < steps; ++kill) {
        SCOPED_TRACE(kill);
        print("10");
        ASSERT_EQ(contents(), old);
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == kill) throw Stop{};
        });
        EXPECT_THROW(print("5"), Stop);
        plat::AtomicBatch::SetStepHook({});
        DialogScript::clear();
        plat::RemoveSaveLeftovers(fx.app.path());
        const QList<QByteArray> now = contents();
        EXPECT_TRUE(now == old || now == fresh)
            << "record new: " << (now[0] == fresh[0]) << ", report new: " << (now[1] == fresh[1])
            << ", bank file new: " << (now[2] == fresh[2]);
    }

    for (plat::WriteStage stage :
         {plat::WriteStage::Open, plat::WriteStage::Write, plat::WriteStage::Commit}) {
        for (int failing = 0; failing < 3; ++failing) {
            SCOPED_TRACE(paths[failing].toStdString() + " at stage " + std::to_string(int(stage)));
            print("10");
            ASSERT_EQ(contents(), old);
            DialogScript::clear();
            {
                plat::WriteFault fault(stage, QFileInfo(paths[failing]).fileName());
                print("5");
            }
            EXPECT_EQ(contents(), old);
            ASSERT_GE(DialogScript::messages().size(), 2);
            const QString told = DialogScript::messages().at(DialogScript::messages().size() - 2);
            const qsizetype kept = told.indexOf("Per questo restano come erano anche: ");
            ASSERT_GT(kept, 0) << told.toStdString();
            EXPECT_TRUE(told.left(kept).contains(paths[failing])) << told.toStdString();
            for (int other = 0; other < 3; ++other) {
                if (other == failing) continue;
                EXPECT_FALSE(told.left(kept).contains(paths[other])) << told.toStdString();
                EXPECT_TRUE(told.mid(kept).contains(paths[other])) << told.toStdString();
            }
        }
    }

    // Every sync of the group failing in turn (the files', the group's own
    // list "..._Documenti.txt.~vmgruppo...", the folders'): when the paper
    // went out and the three files stayed as they were, the message says so
    // as every other save does, the error first, then what failed (the
    // list or folder when no file did), the files kept for it, and the
    // document printed but not recorded.
    int listNamed = 0;
    for (plat::WriteStage stage : {plat::WriteStage::Commit, plat::WriteStage::FolderSync}) {
        for (int n = 0;; ++n) {
            SCOPED_TRACE("stage " + std::to_string(int(stage)) + ", failing " + std::to_string(n));
            print("10");
            ASSERT_EQ(contents(), old);
            DialogScript::clear();
            const qsizetype printed = rec->documents().size();
            int failures = 0;
            {
                plat::WriteFault fault(stage, QString(), n);
                print("5");
                failures = fault.failures();
            }
            plat::RemoveSaveLeftovers(fx.app.path());
            if (failures == 0) break;
            // A day file not saved prints nothing (told as the day's saves
            // tell it); a group saved all the same says nothing here.
            if (rec->documents().size() == printed || contents() != old) continue;
            ASSERT_GE(DialogScript::messages().size(), 2);
            const QStringList told =
                DialogScript::messages().at(DialogScript::messages().size() - 2).split("\r\n");
            const qsizetype kept = told.indexOf(
                QRegularExpression(QStringLiteral("^Per questo restano come erano anche: .*")));
            ASSERT_GE(kept, 2) << told.join('\n').toStdString();
            EXPECT_TRUE(told.at(kept - 1).startsWith("non scritto: ") ||
                        told.at(kept - 1).contains(":"))
                << told.join('\n').toStdString();
            EXPECT_EQ(told.filter("Errore 75 durante il salvataggio").size(), 1)
                << told.join('\n').toStdString();
            EXPECT_LT(told.indexOf("Errore 75 durante il salvataggio"), kept - 1)
                << told.join('\n').toStdString();
            EXPECT_TRUE(
                told.contains("Stampato, ma non scritto nel registro dei documenti, nel "
                              "report e nel file per la banca del 15/01/2024: fattura 00050 "
                              "del cliente "
                              "Bar Marino (00123)"))
                << told.join('\n').toStdString();
            if (told.at(kept - 1).contains(".~vmgruppo")) {
                ++listNamed;
                EXPECT_TRUE(told.at(kept - 1).startsWith("non scritto: l'elenco del gruppo " +
                                                         paths[0] + ".~vmgruppo"))
                    << told.join('\n').toStdString();
            }
        }
    }
    EXPECT_GE(listNamed, 1);
}

// The batch writes record, report and bank file as one group after its
// paper: every sync of that group failing in turn (the files', the group's
// own list, the folders'), a run that printed and left the three as they
// were says why as every other save does ("Errore 75 durante il
// salvataggio", then what failed: the list or folder when no file did),
// which files stayed as they were for it, and the documents printed but
// not recorded.
TEST_F(OperatorWindowUse, ABatchWhoseRecordGroupFailsSaysWhyAndWhatWasPrinted) {
    ZFattureQUBEX& w = open();
    numberAll(w, "50", "4");
    const QString record = OperatorRecordPath();
    auto recordBytes = [&] {
        QFile f(plat::ResolvePath(record));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-");
    };
    // Each run with other costs, so that a record written is another one;
    // the register's question about the new costs is answered OK.
    auto run = [&](const char* costs) {
        DialogScript::clear();
        w.Text4->setText(costs);
        w.Tutte->setChecked(true);
        DialogScript::answer(plat::vbOK); // the confirmation
        DialogScript::answer(plat::vbOK); // the register, when it asks
        w.Command3_Click();
        const QStringList told = DialogScript::messages();
        DialogScript::clear();
        return told;
    };
    run("10");
    int listNamed = 0;
    for (plat::WriteStage stage : {plat::WriteStage::Commit, plat::WriteStage::FolderSync}) {
        for (int n = 0;; ++n) {
            SCOPED_TRACE("stage " + std::to_string(int(stage)) + ", failing " + std::to_string(n));
            run("10");
            const QByteArray before = recordBytes();
            const qsizetype printed = rec->documents().size();
            QStringList shown;
            int failures = 0;
            {
                plat::WriteFault fault(stage, QString(), n);
                shown = run("5");
                failures = fault.failures();
            }
            plat::RemoveSaveLeftovers(fx.app.path());
            if (failures == 0) break;
            if (rec->documents().size() == printed || recordBytes() != before) continue;
            const QStringList notAll = shown.filter("Non tutto è stato fatto:");
            ASSERT_EQ(notAll.size(), 1) << shown.join('\n').toStdString();
            const QStringList told = notAll[0].split("\r\n");
            const qsizetype kept = told.indexOf(
                QRegularExpression(QStringLiteral("^Per questo restano come erano anche: .*")));
            // "Per questo" follows the error and what failed.
            ASSERT_GE(kept, 3) << told.join('\n').toStdString();
            EXPECT_EQ(told.at(1), "Errore 75 durante il salvataggio")
                << told.join('\n').toStdString();
            EXPECT_TRUE(told.at(kept - 1).contains(": ")) << told.join('\n').toStdString();
            if (told.at(kept - 1).startsWith("non scritto: l'elenco del gruppo " + record +
                                             ".~vmgruppo"))
                ++listNamed;
            EXPECT_TRUE(told.last().startsWith(
                "Stampati, ma non scritti nel registro dei "
                "documenti, nel report e nel file per la banca del 15/01/2024: "))
                << told.join('\n').toStdString();
            // The invoices, printed with the new costs; the credit note,
            // which carries no costs, is in the record as printed now.
            EXPECT_EQ(told.last().section(": ", 1),
                      "fattura 00050 del cliente Bar Marino (00123), fattura 00051 del cliente "
                      "Trattoria Lido (00205), fattura 00052 del cliente Zeta Pesca (00300)");
        }
    }
    EXPECT_GE(listNamed, 1);
}

} // namespace

// The cost and cost-VAT boxes are read as every typed number is: "8.5" and
// "8,5" are the same 8,50 €, what is no number is refused with its text.
TEST_F(OperatorWindowUse, TheCostBoxesReadTheForeignDecimalCharacter) {
    const struct {
        const char* typed;
        bool costRead;
        double cost;
    } cases[] = {{"8.5", true, 8.5},
                 {"8,5", true, 8.5},
                 {"1.234,5", false, 0},
                 {"", true, 0},
                 {"abc", false, 0}};
    ZFattureQUBEX& w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogScript::clear();
        w.Text4->setText(QString::fromUtf8(c.typed));
        w.Text5->setText("22%");
        TransportBlock block;
        EXPECT_EQ(w.ReadTransportBlock(&block), c.costRead);
        if (c.costRead) {
            EXPECT_EQ(block.Costs, c.cost);
        } else {
            ASSERT_FALSE(DialogScript::messages().isEmpty());
            EXPECT_TRUE(DialogScript::messages().last().contains(QString::fromUtf8(c.typed)));
        }
        // The VAT box: only a configured rate, typed either way, is taken.
        w.Text4->setText("10");
        w.Text5->setText(QString::fromUtf8(c.typed));
        DialogScript::clear();
        EXPECT_FALSE(w.ReadTransportBlock(&block)) << "no configured rate";
    }
    w.Text5->setText("22,0");
    TransportBlock block;
    EXPECT_TRUE(w.ReadTransportBlock(&block));
    EXPECT_EQ(block.VatRate, 22);
    w.Text5->setText("22.0 %");
    EXPECT_TRUE(w.ReadTransportBlock(&block));
}
