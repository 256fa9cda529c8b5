// The editor's doors to the document and statistics windows, offscreen with
// stand-in windows: what is hidden, disabled or taken out of the top-most
// place while each window is open, the mode variables it is told, what is
// shown again when it closes, the refusals, F2 and F6, the hints of the
// buttons and the message of a window that is not there.

#include "EditorTestSupport.h"

#include "core/Albero2.h"
#include "core/Settings.h"
#include "core/WindowHelpers.h"
#include "editor/Albero.h"
#include "editor/EditorCommands.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DayListModel.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <functional>
#include <utility>

namespace {

using plat::DialogScript;

// What the windows around the editor looked like while a document window
// was open.
struct Seen {
    bool opened = false;
    bool editorVisible = false, editorEnabled = false, editorOnTop = false;
    bool mainVisible = false, dayListVisible = false;
    short forCustomer = 0, forRow = 0;
    QStringList rowData;
};

class EditaDocumentsTest : public EditorAmongWindowsTest {
protected:
    Seen seen;

    static bool onTop(const QWidget* w) {
        return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }
    std::function<void()> recorder(Edita& e) {
        return [this, &e] {
            seen.opened = true;
            seen.editorVisible = e.isVisible();
            seen.editorEnabled = e.isEnabled();
            seen.editorOnTop = onTop(&e);
            seen.mainVisible = MainWindowVisible();
            seen.dayListVisible = TheDayList().isVisible();
            seen.forCustomer = Modes().SanitaryDocForCustomer;
            seen.forRow = Modes().SanitaryDocForRow;
            seen.rowData = Modes().SelectedRowData;
        };
    }
    // Every document and statistics entry records into `seen`.
    void installRecorders(Edita& e) {
        EditorCommands c;
        c.showTransportDocs = c.showOneRowDoc = c.showSaleAccounts = c.showManualAccounts =
            c.showDayBookNote = c.showInvoices = c.showOperatorInvoices = c.showRangeStatistics =
                c.showCustomerStatistics = c.showDayStatistics = recorder(e);
        SetEditorCommands(c);
    }
    static DayListView* dayList() { return TheDayList().ListaVoci; }
    // Closes the editor of the day of three rows: the save question is
    // asked (and cancelled) or nothing is, and the day file stays `before`.
    void closeAnswering(Edita& e, bool asked, const QByteArray& before) {
        DialogScript::clear();
        DialogScript::answer(plat::vbCancel);
        EXPECT_TRUE(e.close());
        if (asked)
            EXPECT_EQ(DialogScript::messages(),
                      QStringList{QStringLiteral("OK per salvare 3 dati immessi...\r\nnel file "
                                                 "del giorno ") +
                                  Day().DayDateText});
        else
            EXPECT_TRUE(DialogScript::messages().isEmpty())
                << DialogScript::messages().join('|').toStdString();
        EXPECT_EQ(app.read(QStringLiteral("2024/20240315.txt")), before);
        DialogScript::clear();
        UnloadForm<Edita>();
    }
};

TEST_F(EditaDocumentsTest, WhatEachWindowFindsAroundItAndWhatComesBack) {
    struct Case {
        const char* name;
        QPushButton* Edita::*button;
        bool editorVisible, editorEnabled, editorOnTop, mainVisible, dayListVisible;
        bool editorVisibleAfter, editorOnTopAfter;
    } cases[] = {
        {"Doc. Trasporto", &Edita::Command12, false, false, true, false, false, true, true},
        {"DSI", &Edita::Command30, true, true, true, false, false, true, true},
        {"1R", &Edita::Command32, false, true, true, false, false, true, true},
        {"Conti Vendita", &Edita::Command16, false, false, true, true, true, true, true},
        {"Velmorina", &Edita::Command21, false, true, true, true, true, true, true},
        {"Fat", &Edita::Command22, true, true, false, false, false, true, false},
        {"Saldo", &Edita::Command19, true, true, false, true, true, true, true},
        {"KgCli", &Edita::Command29, true, true, false, true, true, true, true},
    };
    writeDay(3);
    Edita& e = open();
    installRecorders(e);
    for (const Case& c : cases) {
        KeepOnTop(&e, QStringLiteral("TOP"));
        e.show();
        dayList()->setCurrentRow(1);
        seen = Seen{};
        (e.*c.button)->click();
        ASSERT_TRUE(seen.opened) << c.name;
        EXPECT_EQ(seen.editorVisible, c.editorVisible) << c.name;
        EXPECT_EQ(seen.editorEnabled, c.editorEnabled) << c.name;
        EXPECT_EQ(seen.editorOnTop, c.editorOnTop) << c.name;
        EXPECT_EQ(seen.mainVisible, c.mainVisible) << c.name;
        EXPECT_EQ(seen.dayListVisible, c.dayListVisible) << c.name;
        // Closed again: everything hidden or disabled is back.
        EXPECT_EQ(e.isVisible(), c.editorVisibleAfter) << c.name;
        EXPECT_TRUE(e.isEnabled()) << c.name;
        EXPECT_EQ(onTop(&e), c.editorOnTopAfter) << c.name;
        EXPECT_TRUE(MainWindowVisible()) << c.name;
        EXPECT_TRUE(TheDayList().isVisible()) << c.name;
        EXPECT_TRUE(DialogScript::log().isEmpty()) << c.name;
    }
}

TEST_F(EditaDocumentsTest, TheSanitaryDocumentsAreToldTheirModeAndTheRow) {
    writeDay(3);
    Edita& e = open();
    installRecorders(e);
    Modes().SanitaryDocForCustomer = kTrue;
    e.hd->setValue(2);
    e.Command12->click();
    EXPECT_EQ(seen.forCustomer, kFalse);
    // Afterwards the editor still shows its sale and its line is selected.
    EXPECT_EQ(e.hd->value(), 2);
    EXPECT_EQ(dayList()->currentRow(), 1);

    // One customer: the editor comes back to the row it showed.
    dayList()->setCurrentRow(2);
    e.hd->setValue(3);
    e.Command30->click();
    EXPECT_EQ(seen.forCustomer, kTrue);
    EXPECT_EQ(e.hd->value(), 3);
    EXPECT_EQ(dayList()->currentRow(), 2);

    // One row: a copy of the row of the selected line.
    dayList()->setCurrentRow(1);
    e.Command32->click();
    EXPECT_EQ(seen.forRow, kTrue);
    EXPECT_EQ(seen.rowData, Data().DayBookTable.row(2));
    EXPECT_EQ(seen.rowData.size(), DayField::Count);
    EXPECT_EQ(e.hd->value(), 2);
    EXPECT_EQ(dayList()->currentRow(), 1);
}

TEST_F(EditaDocumentsTest, TheVariantsTheSettingsChoose) {
    writeDay(2);
    Edita& e = open();
    QStringList opened;
    EditorCommands c;
    c.showSaleAccounts = [&] { opened << "Zvendita"; };
    c.showManualAccounts = [&] { opened << "Zgemmit"; };
    c.showInvoices = [&] { opened << "ZFatture"; };
    c.showOperatorInvoices = [&] { opened << "ZFattureQUBEX"; };
    SetEditorCommands(c);
    for (short on : {kFalse, kTrue}) {
        Settings().ManualConsignmentNumbers = on;
        Settings().InvoicesWithCarrier = on;
        e.Command16->click();
        e.Command22->click();
    }
    EXPECT_EQ(opened, (QStringList{"Zvendita", "ZFatture", "Zgemmit", "ZFattureQUBEX"}));
}

TEST_F(EditaDocumentsTest, F2AndF6OpenTheAccountsAndTheNote) {
    writeDay(2);
    Edita& e = open();
    QStringList opened;
    EditorCommands c;
    c.showSaleAccounts = [&] { opened << "Zvendita"; };
    c.showDayBookNote = [&] { opened << "Znota"; };
    SetEditorCommands(c);
    e.previewKeyDown(plat::vbKeyF2, 0);
    e.previewKeyDown(plat::vbKeyF6, 0);
    EXPECT_EQ(opened, (QStringList{"Zvendita", "Znota"}));
}

TEST_F(EditaDocumentsTest, NoDocumentWindowMarksTheDayChangedAndTheNoteLeavesEntryOrder) {
    writeDay(3);
    Edita& e = open();
    EditorCommands c;
    c.showSaleAccounts = [] {};
    // The note window leaves the rows sorted its way.
    c.showDayBookNote = [] {
        TextTable& t = Data().DayBookTable;
        std::reverse(t.rows().begin(), t.rows().end());
    };
    c.showInvoices = c.showTransportDocs = [] {};
    SetEditorCommands(c);
    for (QPushButton* b : {e.Command12, e.Command22, e.Command21, e.Command16}) {
        Data().DayBookChanged = false;
        b->click();
        EXPECT_FALSE(Data().DayBookChanged) << b->objectName().toStdString();
    }
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(Data().DayBookTable(DayField::RowNumber, r), RowNumberText(r));
    EXPECT_EQ(Data().DayBookTable(DayField::CustomerName, 1), QStringLiteral("Cliente 1"));
}

// The accounts window may write into the day without saving it: closing the
// editor afterwards asks to save only when the day then differs from its
// file. A window where nothing was done, or that saved what it did, leaves
// nothing to ask, and the closing writes no byte.
TEST_F(EditaDocumentsTest, ClosingAfterTheAccountsAsksOnlyForWhatIsUnsaved) {
    const struct {
        const char* what;
        std::function<void()> window;
        bool asked;
    } cases[] = {
        {"nothing done", [] {}, false},
        {"an account numbered and left unsaved",
         [] { Data().DayBookTable(DayField::AccountNumber, 2) = QStringLiteral("41"); }, true},
        {"an account numbered and saved",
         [] {
             Data().DayBookTable(DayField::AccountNumber, 2) = QStringLiteral("41");
             ASSERT_TRUE(SaveDayBook());
         },
         false},
        {"a change taken back",
         [] {
             TextTable& t = Data().DayBookTable;
             const QString was = t(DayField::AccountNumber, 2);
             t(DayField::AccountNumber, 2) = QStringLiteral("41");
             t(DayField::AccountNumber, 2) = was;
         },
         false},
        // Copied into the year folder by hand while the window was open:
        // numbers above the stored counters, none of them this day's.
        {"another day of the year carrying higher numbers",
         [] {
             EntryBoxes b = ValidSale();
             b[box::RowNumber] = RowNumberText(1);
             b[box::CustomerName] = QStringLiteral("Cliente 9");
             b[box::CustomerCode] = QStringLiteral("C0009");
             b[box::TransportDocNumber] = QStringLiteral("120");
             b[box::InvoiceNumber] = QStringLiteral("00050");
             ASSERT_TRUE(plat::WriteLines(Day().YearFolder + QStringLiteral("/20240316.txt"),
                                          {SaleLine(b)}));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeDay(3);
        Edita& e = open();
        EditorCommands commands;
        commands.showSaleAccounts = c.window;
        SetEditorCommands(commands);
        e.Command16->click();
        const QByteArray before = app.read(QStringLiteral("2024/20240315.txt"));
        closeAnswering(e, c.asked, before);
    }
}

// A day file written elsewhere may hold blanks around a field and prices
// with a point: the day as read holds them settled, which is no change of
// the agent's. A window that marks the day changed without changing a field
// (the transport window marks it as its boxes are filled) leaves nothing to
// ask; a field the window did change is still asked about.
TEST_F(EditaDocumentsTest, ClosingAsksNothingOfWhatReadingTheDaySettled) {
    const struct {
        const char* what;
        int field;
        const char* inFile;
        std::function<void()> window;
        bool asked;
    } cases[] = {
        {"a blank after a field", DayField::Lot, "OLD2 ", [] {}, false},
        {"blanks before and after the merge codes", DayField::MergeCodes, "  RDT BSS MED ", [] {},
         false},
        {"a price with a point", DayField::Price, "12.50", [] {}, false},
        {"a padded field the window changed", DayField::Lot, "OLD2 ",
         [] { Data().DayBookTable(DayField::Lot, 2) = QStringLiteral("NEW2"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteDaySales(3, [&c](EntryBoxes& b, int r) {
            b[box::CustomerName] = QStringLiteral("Cliente %1").arg(r);
            b[box::CustomerCode] = QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0'));
            b[box::Lot] = QStringLiteral("OLD%1").arg(r);
            if (r == 2) b[EditorBoxOf(c.field)] = QString::fromLatin1(c.inFile);
        }));
        Edita& e = open();
        EditorCommands commands;
        commands.showTransportDocs = [&c] {
            Data().DayBookChanged = true;
            c.window();
        };
        SetEditorCommands(commands);
        e.Command12->click();
        const QByteArray before = app.read(QStringLiteral("2024/20240315.txt"));
        closeAnswering(e, c.asked, before);
    }
}

// The invoice window sorts the day by customer as it opens, its run saves
// the day in that order, and its closing puts the rows back in their order,
// numbered again, without saving. The file then holds the rows of the day,
// only in another order and under other numbers: closing the editor asks
// nothing. A row that differs in any other field (the last one of the line
// too), or one row given twice in place of another, is still asked about.
TEST_F(EditaDocumentsTest, ClosingAfterAPrintThatSavedAnotherOrderAsksOnlyForOtherRows) {
    using Change = std::function<void(TextTable&)>;
    const struct {
        const char* what;
        Change after; // what else was done before the editor closes
        bool asked;
    } cases[] = {
        {"printed only", [](TextTable&) {}, false},
        {"a price changed", [](TextTable& t) { t(DayField::Price, 1) = QStringLiteral("99,00"); },
         true},
        {"two rows swap their prices",
         [](TextTable& t) { std::swap(t(DayField::Price, 1), t(DayField::Price, 2)); }, true},
        {"a lot written in capitals",
         [](TextTable& t) { t(DayField::Lot, 3) = t(DayField::Lot, 3).toLower(); }, true},
        {"the allergens, last on the line",
         [](TextTable& t) { t(DayField::Allergens, 2) = QStringLiteral("SBG"); }, true},
        {"one row given twice in place of another",
         [](TextTable& t) {
             for (int f = DayField::RowNumber + 1; f <= t.fieldCount(); ++f)
                 t(f, 2) = t(f, 1);
         },
         true},
        {"a row number changed once more",
         [](TextTable& t) { t(DayField::RowNumber, 3) = QStringLiteral("0009"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows numbered with gaps (rows deleted before), customers in the
        // other order than the rows.
        ASSERT_TRUE(WriteDaySales(3, [](EntryBoxes& b, int r) {
            using namespace box;
            b[RowNumber] = RowNumberText(2 * r);
            b[CustomerName] = QStringLiteral("Cliente %1").arg(4 - r);
            b[CustomerCode] = QStringLiteral("C%1").arg(4 - r, 4, 10, QLatin1Char('0'));
            b[Price] = QStringLiteral("%1,00").arg(10 + r);
            b[Lot] = QStringLiteral("OLD%1").arg(r);
        }));
        Edita& e = open();
        EditorCommands commands;
        commands.showInvoices = [&c] {
            SortDayBook(DayField::CustomerCode, false);
            ASSERT_TRUE(SaveDayBook());
            RenumberDayBook(true);
            Data().DayBookChanged = true;
            c.after(Data().DayBookTable);
        };
        SetEditorCommands(commands);
        e.Command22->click();
        const QByteArray before = app.read(QStringLiteral("2024/20240315.txt"));
        // Saved in the customers' order: the last row first.
        ASSERT_TRUE(before.startsWith("0006\t"));
        closeAnswering(e, c.asked, before);
    }
}

TEST_F(EditaDocumentsTest, AnEmptyDayIsRefusedByTheDocumentCommands) {
    // No day file: the day holds its placeholder row.
    Edita& e = open();
    ASSERT_TRUE(e.DayIsEmpty());
    installRecorders(e);
    for (QPushButton* b : {e.Command12, e.Command16, e.Command21, e.Command22}) {
        DialogScript::answer(plat::vbOK);
        b->click();
        EXPECT_FALSE(seen.opened) << b->objectName().toStdString();
        EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("nulla da fare..."));
        EXPECT_EQ(DialogScript::log().last().buttons, plat::vbExclamation);
        EXPECT_TRUE(e.isVisible()) << b->objectName().toStdString();
        EXPECT_TRUE(e.isEnabled()) << b->objectName().toStdString();
    }
    // The placeholder line is still a line: "DSI" selects it, "1R" takes it
    // when selected, "Stat" and "Saldo" open; "KgCli" does nothing.
    dayList()->setCurrentRow(-1);
    for (QPushButton* b : {e.Command30, e.Command32, e.Command42, e.Command19}) {
        seen = Seen{};
        dayList()->setCurrentRow(0);
        if (b == e.Command30) dayList()->setCurrentRow(-1);
        b->click();
        EXPECT_TRUE(seen.opened) << b->objectName().toStdString();
    }
    seen = Seen{};
    e.Command29->click();
    EXPECT_FALSE(seen.opened);
}

TEST_F(EditaDocumentsTest, DocumentsOfOneCustomerOrRowNeedASelectedLine) {
    writeDay(3);
    Edita& e = open();
    installRecorders(e);
    struct Case {
        QPushButton* button;
        QString message;
    } cases[] = {
        {e.Command30, QStringLiteral("selezionare il cliente sulla lista...")},
        {e.Command32, QStringLiteral("Selezionare il Cliente sulla lista..(Hai salvato?)")}};
    for (const Case& c : cases) {
        dayList()->setCurrentRow(-1);
        DialogScript::answer(plat::vbOK);
        c.button->click();
        EXPECT_FALSE(seen.opened);
        EXPECT_EQ(DialogScript::messages().last(), c.message);
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(MainWindowVisible());
    }
}

TEST_F(EditaDocumentsTest, AccountsNeedAPrinterTurnedUpright) {
    writeDay(2);
    Edita& e = open();
    installRecorders(e);
    plat::CurrentRecording()->setAvailable(false); // its orientation cannot be read
    DialogScript::answer(plat::vbOK);              // the check's own warning
    DialogScript::answer(plat::vbOK);
    e.Command16->click();
    EXPECT_FALSE(seen.opened);
    EXPECT_EQ(DialogScript::messages().last(),
              QStringLiteral("Orientare la stampate in verticale...."));
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(e.isEnabled());
}

TEST_F(EditaDocumentsTest, WeightPerCustomerNeedsMoreThanOneLine) {
    writeDay(1);
    Edita& e = open();
    installRecorders(e);
    e.Command29->click();
    EXPECT_FALSE(seen.opened);
    e.Command19->click();
    EXPECT_TRUE(seen.opened);
}

TEST_F(EditaDocumentsTest, TheStatisticsFirstSaveWhenTheSettingsSaySoEvenIfTheSaveIsCancelled) {
    writeDay(2);
    Settings().BalanceFromTo = kTrue;
    Edita& e = open();
    installRecorders(e);
    for (QPushButton* b : {e.Command19, e.Command29}) {
        seen = Seen{};
        DialogScript::answer(plat::vbCancel);
        b->click();
        EXPECT_TRUE(DialogScript::messages().last().startsWith(QStringLiteral("OK per salvare ")))
            << b->objectName().toStdString();
        EXPECT_TRUE(seen.opened) << b->objectName().toStdString();
    }
}

TEST_F(EditaDocumentsTest, TheDayStatisticsOpenWithoutBlockingOverTheDaySortedBySupplier) {
    ASSERT_TRUE(WriteDaySales(3, [](EntryBoxes& b, int r) {
        b[box::Supplier] = QStringList{"Zeta", "Alfa", "Mare"}.at(r - 1);
    }));
    Edita& e = open();
    QStringList suppliersSeen;
    EditorCommands c;
    c.showDayStatistics = [&] {
        for (int r = 1; r <= 3; ++r)
            suppliersSeen << Data().DayBookTable(DayField::Supplier, r);
        EXPECT_FALSE(e.isVisible());
    };
    SetEditorCommands(c);
    e.Command42->click();
    EXPECT_EQ(suppliersSeen, (QStringList{"Alfa", "Mare", "Zeta"}));
    // The statistics window is still open: the editor stays hidden until it
    // closes.
    EXPECT_FALSE(e.isVisible());
}

TEST_F(EditaDocumentsTest, AWindowThatIsNotThereIsNamedAndNothingStaysHidden) {
    writeDay(3);
    Edita& e = open();
    SetEditorCommands(EditorCommands{});
    struct Case {
        QPushButton* button;
        const char* name;
    } cases[] = {{e.Command12, "Doc. Trasporto"},
                 {e.Command30, "DSI"},
                 {e.Command32, "1R"},
                 {e.Command16, "Conti Vendita F2"},
                 {e.Command21, "Velmorina F6"},
                 {e.Command22, "Fat"},
                 {e.Command19, "Saldo"},
                 {e.Command29, "KgCli"},
                 {e.Command42, "Stat"}};
    for (const Case& c : cases) {
        e.show();
        dayList()->setCurrentRow(0);
        DialogScript::answer(plat::vbOK);
        c.button->click();
        EXPECT_EQ(DialogScript::messages().last(),
                  QStringLiteral("Finestra non disponibile: ") + QString::fromUtf8(c.name));
        EXPECT_TRUE(e.isVisible()) << c.name;
        EXPECT_TRUE(e.isEnabled()) << c.name;
        EXPECT_TRUE(MainWindowVisible()) << c.name;
    }
    // The day statistics put the day back in entry order themselves.
    EXPECT_EQ(Data().DayBookTable(DayField::RowNumber, 1), QStringLiteral("0001"));
}

TEST_F(EditaDocumentsTest, HintsOfTheButtons) {
    writeDay(1);
    Edita& e = open();
    const std::pair<QPushButton*, QString> hints[] = {
        {e.Command19, QStringLiteral("totale € e Kg per fornitore")},
        {e.Command29, QStringLiteral("numero immissioni e Kg per cliente")},
        {e.Command30, QStringLiteral("stampa documento sanitario per il cliente selezionato")},
        {e.Command32, QStringLiteral("stampa documento sanitario per la riga selezionata")}};
    for (const auto& [button, hint] : hints) {
        e.Label2->clear();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(e.Label2->text(), hint);
    }
}

} // namespace
