// The statistics windows end to end, offscreen, through the openers the
// editor and the start form call, with scripted boxes and file chooser.

#include "StatisticsFixture.h"

#include "core/Settings.h"
#include "core/Startup.h"
#include "EditorStandIn.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/B_Inizio.h"
#include "start/SceltaFile.h"
#include "statistics/DayStatistics.h"
#include "statistics/KiliMese.h"
#include "statistics/RXcli.h"
#include "statistics/RXFor.h"
#include "statistics/Statistica.h"
#include "statistics/Statistica2.h"
#include "statistics/StatisticsWidgets.h"
#include "store/DayBookSort.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <functional>

#include <gtest/gtest.h>

namespace {

using plat::DialogScript;

// Copies the texts out of the widget, so a result kept from before a refill or a close can still
// be compared afterwards.
QStringList linesOf(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Scripts the next file chooser: the name typed and "Applica".
void chooseFile(const QString& name) {
    // The handler runs when the chooser opens, after this function has returned, so the name is
    // captured by value. It has to be queued before the save is triggered, because the save blocks
    // until the chooser closes.
    DialogScript::modal([name](QWidget* w) {
        auto* chooser = qobject_cast<SceltaFile*>(w);
        ASSERT_NE(chooser, nullptr);
        chooser->Text1->setText(name);
        chooser->Command1_Click();
    });
}

// Lets the windows that closed themselves be deleted.
void flushDeletes() {
    // No event loop runs between the steps of a test, so deletions asked for with deleteLater
    // would stay pending. Sending these events by hand lets a following FormLoaded check see the
    // window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives each test the same open day with three sales, a fixed system date and an editor window.
// The day, the table and the date are global state, so SetUp assigns them afresh, and TearDown
// clears away closed windows and the recording printer before the next test starts.
class StatisticsWindowsTest : public StatisticsFixture {
protected:
    // The tests that hide its window check that closing a statistics window shows it again.
    EditorStandIn editor;

    void SetUp() override {
        StatisticsFixture::SetUp();
        Day().DayKey = "20261212";
        Day().DayDateText = "12/12/2026";
        // A negative price marks a credit note. The amounts are 10 × 12 = 120 and 1 × -12 = -12
        // for Rossi, and 2 × 20 = 40 for Bianchi; several expected totals below rest on them.
        Data().DayBookTable = DayBookOf({
            SaleRow(1, "Rossi", "Bar Sole", "00001", "ORATA", "10", "12"),
            SaleRow(2, "Bianchi", "Bar Luna", "00002", "SPIGOLA", "2", "20"),
            SaleRow(3, "Rossi", "Bar Luna", "00002", "ORATA", "1", "-12"),
        });
        // One day after the open day, so a check can tell the day a result is about (12/12) from
        // the day it was calculated (13/12).
        SetSystemDate(QDate(2026, 12, 13));
    }
    void TearDown() override {
        // Some tests end right after closing their window; without this the window would still be
        // waiting for deletion when the next test begins.
        flushDeletes();
        plat::ResetPrinters();
    }
    QStringList rowNumbers() const {
        QStringList out;
        // The first cell is the zero-padded row number, so the list shows the current order of the
        // day book.
        for (const TextRow& row : Data().DayBookTable.rows())
            out.append(row[0]);
        return out;
    }
};

TEST_F(StatisticsWindowsTest, DayStatisticsListSaveAndClose) {
    SortDayBook(DayField::Supplier, false); // as the editor's "Stat" leaves it
    // Hidden first, so that its being visible at the end proves that closing the statistics
    // brought it back.
    editor.window->hide();
    ShowDayStatistics();
    ASSERT_TRUE(FormLoaded<Statistica>());
    Statistica& w = TheForm<Statistica>();
    EXPECT_EQ(StartVals().StatisticsFormOpen, kTrue);
    EXPECT_EQ(w.windowTitle(), "Statistica del giorno");
    EXPECT_EQ(linesOf(w.Mtitolo), DayStatisticsHeadings());
    const QStringList lines = linesOf(w.MList2);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "Bianchi");
    EXPECT_EQ(lines[3], "Rossi");
    EXPECT_EQ(w.MenuStampa->text(), "StampaTutto");
    EXPECT_TRUE(w.MenuStampaFor->text().isEmpty());

    w.MList2->setCurrentRow(3);
    EXPECT_EQ(w.MenuStampaFor->text(), "Stampa_Rossi");
    w.MList2->setCurrentRow(4);
    EXPECT_TRUE(w.MenuStampaFor->text().isEmpty());

    // The supplier printout takes the last supplier's lines and the totals.
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    w.MList2->setCurrentRow(3);
    w.MenuStampaFor->trigger();
    QStringList printed = rec.lastDocument().texts();
    // Empty texts are dropped so that positions can be compared: three heading texts remain in
    // front, and from index 3 the printout must equal the list from the line below Rossi's name to
    // its end.
    printed.removeAll(QString());
    EXPECT_EQ(printed.mid(3), lines.mid(4));
    EXPECT_TRUE(w.isEnabled());

    // Scripted replies are used up in the order they are queued: first the chooser, then the
    // message box that follows the save. Both must be in place before the menu action runs.
    chooseFile("giorno.txt");
    DialogScript::answer(plat::vbOK); // "fatto..."
    w.MenuSalva->trigger();
    EXPECT_EQ(app.read("Statistiche/giorno.txt"),
              Cp1252(DayStatisticsFileLines(DayStatisticsHeadings(), lines).join("\r\n") + "\r\n"));
    EXPECT_EQ(DialogScript::messages().last(), "fatto...");

    // Saving again under a name that exists asks first: No keeps the file
    // and says nothing more, Yes replaces it.
    app.write("Statistiche/giorno.txt", "di prima");
    // No comes first on purpose: it must leave the old file in place, so the round with Yes again
    // finds an existing file and is asked the same question.
    for (const int answer : {int(plat::vbNo), int(plat::vbYes)}) {
        // Starts each round with an empty message log and without the OK that a No leaves unused,
        // which would otherwise answer the next round's question.
        DialogScript::clear();
        chooseFile("giorno.txt");
        DialogScript::answer(answer);
        DialogScript::answer(plat::vbOK); // "fatto..." after a Yes
        w.MenuSalva->trigger();
        ASSERT_FALSE(DialogScript::messages().isEmpty());
        EXPECT_TRUE(DialogScript::messages().first().contains(app.file("Statistiche/giorno.txt")));
        EXPECT_TRUE(DialogScript::messages().first().endsWith("sostituirlo con quello nuovo?"));
        if (answer == plat::vbNo) {
            EXPECT_EQ(DialogScript::messages().size(), 1);
            EXPECT_EQ(app.read("Statistiche/giorno.txt"), "di prima");
        } else {
            EXPECT_EQ(DialogScript::messages().last(), "fatto...");
            EXPECT_NE(app.read("Statistiche/giorno.txt"), "di prima");
        }
    }
    DialogScript::clear();

    w.close();
    flushDeletes();
    EXPECT_FALSE(FormLoaded<Statistica>());
    EXPECT_EQ(StartVals().StatisticsFormOpen, kFalse);
    // The supplier sort had put row 0002 first, so this order shows that closing the window sorted
    // the day book back by row number.
    EXPECT_EQ(rowNumbers(), QStringList({"0001", "0002", "0003"}));
    EXPECT_TRUE(editor.window->isVisible());
}

TEST_F(StatisticsWindowsTest, ASuppliersPrintoutHoldsItsOwnLinesWhateverBlanksStartItsName) {
    // The names differ in leading blanks, and "  Neri" and "Neri" differ in nothing else. Each
    // supplier sells a different species, so the species on paper tells whose lines were printed.
    Data().DayBookTable = DayBookOf({
        SaleRow(1, "  Neri", "Bar Sole", "00001", "ORATA", "10", "12"),
        SaleRow(2, "      Verdi", "Bar Luna", "00002", "SPIGOLA", "2", "20"),
        SaleRow(3, "Bianchi", "Bar Luna", "00002", "SARDE", "5", "3"),
        SaleRow(4, "Neri", "Bar Sole", "00001", "SCAMPI", "1", "30"),
    });
    SortDayBook(DayField::Supplier, false);
    editor.window->hide();
    ShowDayStatistics();
    Statistica& w = TheForm<Statistica>();
    const QStringList lines = linesOf(w.MList2);
    // "  Neri" and "Neri" are two suppliers: each prints its own lines.
    const struct {
        const char* name;
        const char* caption;
        const char* species;
    } cases[] = {{"  Neri", "Stampa_Neri", "ORATA"},
                 {"      Verdi", "Stampa_Verdi", "SPIGOLA"},
                 {"Bianchi", "Stampa_Bianchi", "SARDE"},
                 {"Neri", "Stampa_Neri", "SCAMPI"}};
    // Both Neri cases expect the same caption, since it drops the leading blanks; the selected
    // line therefore has to decide what is printed, not the caption.
    for (const auto& c : cases) {
        // indexOf compares whole texts, blanks included, so "Neri" does not match the line "
        // Neri". A name that is not listed gives -1 and ends the test at the next check.
        const int line = int(lines.indexOf(QString::fromUtf8(c.name)));
        ASSERT_GE(line, 0) << c.name;
        w.MList2->setCurrentRow(line);
        EXPECT_EQ(w.MenuStampaFor->text(), QString::fromUtf8(c.caption)) << c.name;
        plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
        w.MenuStampaFor->trigger();
        const QStringList printed = rec.lastDocument().texts();
        ASSERT_FALSE(printed.isEmpty()) << c.name;
        // "Stampa_" has seven characters, so mid(7) leaves the name without its blanks, which is
        // the first text on the page.
        EXPECT_EQ(printed[0], QString::fromUtf8(c.caption).mid(7)) << c.name;
        // The line below the name in the list is the fourth printed text. value() gives an empty
        // string when the printout is too short, so the check fails instead of reading past the
        // end.
        EXPECT_EQ(lines.value(line + 1), printed.value(3)) << c.name;
        EXPECT_TRUE(printed.value(3).contains(QString::fromUtf8(c.species))) << c.name;
    }
    w.close();
    flushDeletes();
}

TEST_F(StatisticsWindowsTest, DayStatisticsOfADayWithoutSalesSaysSo) {
    // The row has a text in the supplier field but no customer, weight or price, so there is no
    // sale to count. The window still opens, with an empty list.
    Data().DayBookTable = DayBookOf({SaleRow(1, "Modificare questa riga...", "", "", "", "", "")});
    DialogScript::answer(plat::vbOK);
    ShowDayStatistics();
    EXPECT_EQ(DialogScript::messages(), QStringList({"nulla da fare..."}));
    EXPECT_EQ(TheForm<Statistica>().MList2->count(), 0);
    // A failed save is reported and never followed by "fatto...".
    chooseFile("no/such/folder/x.txt");
    DialogScript::answer(plat::vbOK);
    TheForm<Statistica>().MenuSalva->trigger();
    EXPECT_TRUE(DialogScript::messages().last().startsWith("Errore durante il salvataggio di "));
    TheForm<Statistica>().close();
}

TEST_F(StatisticsWindowsTest, CustomerStatisticsThroughItsOpener) {
    plat::LaunchRecorder launches;
    // The customer window is modal and its opener returns only after it is closed. All checks on
    // the open window therefore sit in a handler queued before the opener is called, and the
    // handler must close the window at its end.
    DialogScript::modal([this](QWidget* w) {
        auto* window = qobject_cast<RXcli*>(w);
        ASSERT_NE(window, nullptr);
        const QStringList lines = linesOf(window->List1);
        // The last of the eight lines counts row 3, the one with the price -12, as a credit note
        // left out of the weights.
        ASSERT_EQ(lines.size(), 8);
        EXPECT_TRUE(lines[0].startsWith("02 -> Bar Luna"));
        EXPECT_EQ(lines.last(), "Note di Accredito (non conteggiate) = 1");
        chooseFile("clienti.txt");
        DialogScript::answer(plat::vbOK); // "fatto..."
        window->MenuSalva->trigger();
        // The first four lines of the file are its heading, so the eight list lines stand at index
        // 4 to 11. The calculation line is compared only up to its date, because the rest is not
        // fixed by the test.
        const QStringList saved =
            plat::DecodeCp1252(app.read("Statistiche/clienti.txt")).split("\r\n");
        EXPECT_EQ(saved[1], "Peso totale per Cliente del giorno 12/12/2026");
        EXPECT_TRUE(saved[2].startsWith("calcolato il 13/12/2026 "));
        EXPECT_EQ(saved.mid(4, 8), lines);
        window->close();
    });
    ShowCustomerStatistics();
    EXPECT_FALSE(FormLoaded<RXcli>());
    // The day book is back in row-number order; the folder was shown.
    EXPECT_EQ(rowNumbers(), QStringList({"0001", "0002", "0003"}));
    // The single launch comes from the save made inside the window.
    ASSERT_EQ(launches.launches().size(), 1);
    EXPECT_EQ(launches.launches()[0].kind, plat::Launch::Folder);
    EXPECT_TRUE(Modes().ResultFileName.isEmpty());
}

TEST_F(StatisticsWindowsTest, DayBalanceMode) {
    // Sorting by species puts row 0002, the only SPIGOLA, last. As that differs from the
    // row-number order, the final comparison would notice a day book merely put back by number.
    SortDayBook(DayField::Species, false);
    const QStringList before = rowNumbers();
    DialogScript::modal([](QWidget* w) {
        auto* window = qobject_cast<RXFor*>(w);
        ASSERT_NE(window, nullptr);
        // isVisibleTo tells whether the range boxes were hidden themselves, whatever the state of
        // the window around them.
        EXPECT_FALSE(window->Picture1->isVisibleTo(window));
        // Bianchi's 2 × 20 = 40 and Rossi's 10 × 12 - 1 × 12 = 108 make 148. Rossi's weight stays
        // at 10 kilos.
        EXPECT_EQ(window->windowTitle(), "Saldo totale = 148,00 euro");
        // Rossi's credit note lowers his amount; its kilo came back, unsold.
        EXPECT_EQ(linesOf(window->List1),
                  QStringList({PadCut("001 -> Bianchi", 40) + " -> € = 40,00 per 2,000 Kg.",
                               PadCut("002 -> Rossi", 40) + " -> € = 108,00 per 10,000 Kg."}));
        // The hidden first-day box holds a date unrelated to the open day, so the name and heading
        // of the printout have to come from Day() and not from the boxes.
        EXPECT_EQ(window->Text1->text(), "20160101");
        // Its printout is named after the day balance and the day, and its
        // page has the heading with the day, the lines and the total.
        plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
        // Each printed line is the list line with its three-digit number in front, so the second
        // one starts with "002  ".
        window->MenuStampa->trigger();
        ASSERT_EQ(rec.documents().size(), 1);
        EXPECT_EQ(rec.lastDocument().name, "Statistica_Saldo-fornitori_" + Day().DayKey);
        const QStringList texts = rec.lastDocument().texts();
        EXPECT_TRUE(texts.contains("Saldo per Fornitore del " + Day().DayDateText));
        EXPECT_TRUE(texts.contains("002  " + linesOf(window->List1).value(1)));
        EXPECT_EQ(texts.filter("Saldo totale").value(0), "Saldo totale = 148,00 euro");
        window->close();
    });
    ShowRangeStatistics();
    EXPECT_EQ(rowNumbers(), before); // sorted back by the sort in force
}

// Scripts the next file chooser: what it proposes is checked, then it is
// closed with "Chiudi".
void closeChooser(const QString& folder, const QString& name) {
    // Folder and name are captured by value, because the checks run when the chooser opens and the
    // arguments of this call are gone by then.
    DialogScript::modal([folder, name](QWidget* w) {
        auto* chooser = qobject_cast<SceltaFile*>(w);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->Dir1Path(), folder);
        EXPECT_EQ(chooser->Text1->text(), name);
        chooser->Command2_Click();
    });
}

// "Salva" of every statistics window proposes its file in the statistics
// folder under the day or the month; a chooser closed with "Chiudi" writes
// nothing and says so, never "fatto..." (and the folder shown where the
// window shows it after a save).
TEST_F(StatisticsWindowsTest, SaveProposalsAndAChooserClosedWithoutAName) {
    // Each case opens its window, runs the script at the right moment, saves and closes again, so
    // the loop below can treat all four alike.
    const QString folder = app.file("Statistiche");
    // Each window's "Salva", with `script` run just before it (the chooser
    // closed, the message answered).
    using Save = std::function<void(const std::function<void()>& script)>;
    // Describes one window: the file name it should propose, whether it shows the statistics
    // folder after "Salva" even when no name was given, and the steps that lead to the save.
    struct Case {
        const char* window;
        const char* proposed;
        bool folderShown;
        Save save;
    };
    // The moment of calling the script differs by kind of window. RXcli and RXFor are modal, so
    // the script runs inside the handler of the open window; queued earlier, the chooser's handler
    // would come before the window's own. The other two openers return at once and the script
    // follows them.
    const Case cases[] = {
        {"Statistica", "20261212_Statistica.txt", false,
         [](const std::function<void()>& script) {
             SortDayBook(DayField::Supplier, false);
             ShowDayStatistics();
             script();
             TheForm<Statistica>().SaveStatisticsList();
             TheForm<Statistica>().close();
         }},
        {"RXcli", "20261212_Peso_x_Cliente.txt", true,
         [](const std::function<void()>& script) {
             DialogScript::modal([script](QWidget* w) {
                 script();
                 qobject_cast<RXcli*>(w)->MenuSalva_Click();
                 w->close();
             });
             ShowCustomerStatistics();
         }},
        // The day balance is the open day's, not the hidden range boxes'.
        {"RXFor", "20261212_Saldo.txt", true,
         [](const std::function<void()>& script) {
             DialogScript::modal([script](QWidget* w) {
                 script();
                 qobject_cast<RXFor*>(w)->SaveResultList();
                 w->close();
             });
             ShowRangeStatistics();
         }},
        // Year and month name the monthly results (and their credit notes).
        {"KiliMese", "KiliMese_202612_01_31.txt", false,
         [](const std::function<void()>& script) {
             // The month list counts from 0, so index 11 is December. With the year 2026 it gives
             // the 202612 of the proposed name, and the click handler fills in the days 01 and 31.
             KiliMese* w = MonthlyKilosWindow();
             w->Label3->setText("2026");
             w->Combo1->setCurrentIndex(11);
             w->Combo1_Click();
             script();
             w->SaveResultList();
             UnloadForm<KiliMese>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        DialogScript::clear();
        // Created anew for each window, so the count checked at the end of the round covers that
        // window alone.
        plat::LaunchRecorder launches;
        const QString proposed = QString::fromLatin1(c.proposed);
        // Capturing by reference is enough here, as the script is called before save returns.
        c.save([&] {
            closeChooser(folder, proposed);
            DialogScript::answer(plat::vbOK); // "Nessun file salvato."
        });
        flushDeletes();
        EXPECT_EQ(DialogScript::messages(), QStringList{"Nessun file salvato."});
        EXPECT_FALSE(app.exists("Statistiche/" + proposed));
        EXPECT_EQ(launches.launches().size(), c.folderShown ? 1 : 0);
    }
}

// A day balance opened before any sort has run (sort column 0) is built and
// leaves the day book in its order; it is saved under the day, with its
// total.
TEST_F(StatisticsWindowsTest, DayBalanceBeforeAnySortAndItsFile) {
    // SortField gives access to the global sort column, so assigning to it puts the program in the
    // state before a first sort.
    SortField() = 0;
    const QStringList before = rowNumbers();
    DialogScript::modal([this](QWidget* w) {
        auto* window = qobject_cast<RXFor*>(w);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->List1->count(), 2);
        chooseFile("20261212_Saldo.txt");
        DialogScript::answer(plat::vbOK); // "fatto..."
        window->SaveResultList();
        // After four heading lines come the two suppliers at index 4 and 5, an empty line and the
        // total. The last, empty element results from the CR LF that ends the file.
        const QStringList saved =
            plat::DecodeCp1252(app.read("Statistiche/20261212_Saldo.txt")).split("\r\n");
        // A day balance has no range of its own, so the open day stands at both ends.
        EXPECT_EQ(saved.value(2), "dal: 12/12/2026 al: 12/12/2026");
        EXPECT_EQ(saved.mid(4, 2), linesOf(window->List1));
        // It ends with the total its printout ends with, a line apart.
        EXPECT_EQ(saved.mid(6), QStringList({"", "Saldo totale = 148,00 euro", ""}));
        window->close();
    });
    ShowRangeStatistics();
    EXPECT_EQ(rowNumbers().size(), before.size());
}

// The list windows take the focus back from another window of the program,
// never from a dialog waiting for an answer, a menu, another program or
// another list window.
TEST_F(StatisticsWindowsTest, ListWindowsTakeTheFocusBack) {
    SortDayBook(DayField::Supplier, false);
    ShowDayStatistics();
    Statistica& w = TheForm<Statistica>();
    QWidget other, modal, popup;
    Statistica2 second;
    Statistica* hidden = nullptr;
    // The active window, the modal dialog and the popup are passed in as arguments, so each
    // situation can be tried without real focus changes. No active window at all means that
    // another program has the focus.
    const struct {
        const char* name;
        QWidget* active;
        QWidget* modal;
        QWidget* popup;
        bool takes;
    } cases[] = {
        {"another window", &other, nullptr, nullptr, true},
        {"itself", &w, nullptr, nullptr, false},
        {"another program", nullptr, nullptr, nullptr, false},
        {"a dialog", &modal, &modal, nullptr, false},
        {"a menu", &other, nullptr, &popup, false},
        {"another list window", &second, nullptr, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TakesFocusBack(&w, c.active, c.modal, c.popup), c.takes) << c.name;
    // A null list window has nothing to give the focus to, so the answer is no even where an open
    // window would take it.
    EXPECT_FALSE(TakesFocusBack(hidden, &other, nullptr, nullptr));
    w.close();
    flushDeletes();
}

// Adds day files for January and February 2026 and switches ShowRangeStatistics from the balance
// of the open day to a range chosen by its first and last day.
class RangeWindowTest : public StatisticsWindowsTest {
protected:
    void SetUp() override {
        StatisticsWindowsTest::SetUp();
        // With this setting the range boxes are shown; the tests of the base class, which do not
        // set it, get the day balance.
        Settings().BalanceFromTo = -1;
        // January holds 2 × 10 and 3 × 10 for one supplier, written "Rossi" and "rossi", plus a
        // credit note. Verdi's February file lies outside January and shows up when a range
        // reaches too far.
        writeDay("20260105", {SaleRow(1, "Rossi", "Bar Sole", "1", "ORATA", "2", "10"),
                              SaleRow(2, "Rossi", "Bar Sole", "1", "ORATA", "1", "-10")});
        writeDay("20260107", {SaleRow(1, "rossi", "Bar Luna", "2", "ORATA", "3", "10")});
        writeDay("20260210", {SaleRow(1, "Verdi", "Bar Luna", "2", "SEPPIA", "1", "5")});
    }
    // Opens the window in range mode and runs `inside` in it.
    void inWindow(std::function<void(RXFor&)> inside) {
        // A failed ASSERT in `inside` leaves only that function, so the window is still closed and
        // ShowRangeStatistics can return.
        DialogScript::modal([inside](QWidget* w) {
            auto* window = qobject_cast<RXFor*>(w);
            ASSERT_NE(window, nullptr);
            inside(*window);
            window->close();
        });
        ShowRangeStatistics();
    }
    // The supplier command over January 2026, both options, answered OK.
    static void supplierRangeOfJanuary(RXFor& w) {
        // The first day must be set before the last one: a change of the first day copies it into
        // the last, which would undo a last day typed earlier.
        w.Text1->setText("20260101");
        w.Text2->setText("20260131");
        // Without a ticked option the command would stop at a message and leave both scripted
        // answers unused.
        w.Check1->setChecked(true);
        w.Check2->setChecked(true);
        DialogScript::answer(plat::vbOK); // confirmation
        DialogScript::answer(plat::vbOK); // "fatto..."
        w.Command4_Click();
    }
};

TEST_F(RangeWindowTest, SupplierCommandOverARange) {
    inWindow([this](RXFor& w) {
        EXPECT_TRUE(w.Picture1->isVisibleTo(&w));
        // Both boxes start at the system date, 13 December, not at the open day, the 12th.
        EXPECT_EQ(w.Text1->text(), "20261213");
        EXPECT_EQ(w.Text2->text(), "20261213");
        EXPECT_EQ(w.DayFolder(), app.file("2026"));
        w.Text1->setText("20260101");
        EXPECT_EQ(w.Text2->text(), "20260101"); // the last day follows the first
        supplierRangeOfJanuary(w);
        // The confirmation names the files really found in the range: for 1 to 31 January these
        // are the 5th and the 7th.
        EXPECT_TRUE(DialogScript::messages()[0].startsWith(
            "Il calcolo include il:\r\n20260105.txt\r\ne finisce al: \r\n20260107.txt\r\n"));
        // 2 × 10 + 3 × 10 = 50 euro for 5 kilos, both spellings merged under "Rossi". Unlike in
        // the day balance, the credit note of -10 is not subtracted but only counted.
        EXPECT_EQ(linesOf(w.List1),
                  QStringList({RangeSpeciesLine({"Rossi", "ORATA", "5,000", "50,00"}), "  ",
                               "totale € = 50,00", "totale kg = 5,000",
                               "Numero di Note di Accredito (non conteggiate) = 1", "  ",
                               RangeKeyLine({"Rossi", "", "", "50,00"})}));
        // The title keeps the days as typed, while the confirmation shows the days of the files.
        EXPECT_EQ(w.ReportTitle, "Statistica per Fornitore dal: 01/01/2026 al: 31/01/2026");
        EXPECT_TRUE(w.isEnabled());

        // Saved as a text file in "Statistiche", proposed by the two days.
        plat::LaunchRecorder launches;
        // Accepts the proposed name unchanged, so the file read back below proves the proposal as
        // well as the save.
        DialogScript::modal([](QWidget* c) {
            auto* chooser = qobject_cast<SceltaFile*>(c);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->Text1->text(), "20260101_20260131.txt");
            chooser->Command1_Click();
        });
        DialogScript::answer(plat::vbOK);
        w.SaveResultList();
        const QStringList saved =
            plat::DecodeCp1252(app.read("Statistiche/20260101_20260131.txt")).split("\r\n");
        EXPECT_EQ(saved[3 - 1], "dal: 01/01/2026 al: 31/01/2026");
        EXPECT_EQ(saved.mid(4, 7), linesOf(w.List1).mid(0, 7));
    });
}

// Cancel at the confirmation keeps the last result: its lines, its title
// and its work file; only OK computes anew.
TEST_F(RangeWindowTest, CancelKeepsTheLastResult) {
    inWindow([this](RXFor& w) {
        supplierRangeOfJanuary(w);
        const QStringList lines = linesOf(w.List1);
        ASSERT_FALSE(lines.isEmpty());
        const QString title = w.ReportTitle;
        // Puts a known text in the work file, so that any rewriting of it after the Cancel would
        // show.
        app.write("zzzztemp.txt", "work\r\n");
        // One last day shortens the range to the first file, the other extends it to Verdi's.
        // Either would change the lines if it were computed, so unchanged lines prove that nothing
        // ran.
        for (const char* last : {"20260105", "20260210"}) {
            SCOPED_TRACE(last);
            DialogScript::clear();
            w.Text2->setText(last);
            DialogScript::answer(plat::vbCancel);
            w.Command1_Click();
            // One entry means that the confirmation was the only box: no "fatto..." came after the
            // Cancel.
            ASSERT_EQ(DialogScript::log().size(), 1);
            EXPECT_EQ(linesOf(w.List1), lines);
            EXPECT_EQ(w.ReportTitle, title);
            EXPECT_EQ(app.read("zzzztemp.txt"), "work\r\n");
            EXPECT_TRUE(w.List1->isVisibleTo(&w));
        }
    });
}

TEST_F(RangeWindowTest, RefusalsAndCorrections) {
    inWindow([](RXFor& w) {
        // No option: both come back ticked, nothing else happens.
        DialogScript::answer(plat::vbOK);
        // The options come back ticked and stay so, which lets the cases below get past this
        // question to the checks of the dates.
        w.Command1_Click();
        EXPECT_TRUE(w.Check1->isChecked() && w.Check2->isChecked());
        EXPECT_EQ(DialogScript::messages(),
                  QStringList({"Scegliere le opzioni (fornitori o specie e fornitori..."}));

        // `supplier` picks the command to run, and the last two fields are what the boxes hold
        // after the message. An impossible date such as month 13 resets both to the system date; a
        // last day beyond the last file is pulled back to it, 20260301 to 20260210; the other
        // refusals leave the boxes alone.
        const struct {
            const char *first, *last;
            bool supplier;
            const char* message;
            const char *firstAfter, *lastAfter;
        } cases[] = {
            {"20261301", "20261301", false, "Sistemare le date nel formato aaaammgg", "20261213",
             "20261213"},
            {"20251230", "20260105", false, "deve essere lo stesso anno", "20251230", "20260105"},
            {"20260108", "20260301", true, "Sistemare le date ...\r\nL'ultimo file è 20260210.txt",
             "20260108", "20260210"},
            {"20260301", "20260302", true, "Nulla da fare... nessun dato nell'intervallo scelto...",
             "20260301", "20260302"},
            {"20260211", "20260302", false,
             "primo file: sistemare le date da...a (il primo file è 20260105.txt)", "20260211",
             "20260302"},
        };
        for (const auto& c : cases) {
            DialogScript::clear();
            w.Text1->setText(c.first);
            w.Text2->setText(c.last);
            DialogScript::answer(plat::vbOK);
            if (c.supplier)
                w.Command4_Click();
            else
                w.Command1_Click();
            // Nothing was computed: no "fatto...".
            EXPECT_EQ(DialogScript::messages(), QStringList({c.message})) << c.first;
            EXPECT_EQ(w.Text1->text(), c.firstAfter) << c.first;
            EXPECT_EQ(w.Text2->text(), c.lastAfter) << c.first;
            // No case has computed anything since the window opened, so the list must still be
            // empty.
            EXPECT_EQ(w.List1->count(), 0);
        }
    });
}

TEST_F(StatisticsWindowsTest, MonthlyKilosFromTheStartForm) {
    // March gives 2 × 12,5 + 1 × 12,5 = 37,50 euro for 3 kilos, without the credit note of -12,5.
    // The 100 kilos of April would be plain to see in the total if the month were not respected.
    writeDay("20260302", {SaleRow(1, "A", "C", "1", "ORATA", "2", "12,5"),
                          SaleRow(2, "A", "C", "1", "ORATA", "1", "-12,5")});
    writeDay("20260303", {SaleRow(1, "B", "C", "1", "ORATA", "1", "12,5")});
    writeDay("20260401", {SaleRow(1, "B", "C", "1", "ORATA", "100", "1")});
    KiliMese* w = MonthlyKilosWindow();
    // The year has to be set before the month is clicked, because the last day depends on both:
    // February 2026 has 28 days.
    w->Label3->setText("2026");
    w->Combo1->setCurrentIndex(1);
    w->Combo1_Click();
    EXPECT_EQ(w->Text2->text(), "28");
    w->Combo1->setCurrentIndex(2);
    w->Combo1_Click();
    EXPECT_EQ(w->Text1->text(), "01");
    EXPECT_EQ(w->Text2->text(), "31");

    DialogScript::answer(plat::vbOK); // confirmation
    DialogScript::answer(plat::vbOK); // "fatto..."
    w->ComputeMonthlyTotals();
    EXPECT_EQ(DialogScript::messages()[0],
              "Il calcolo comprende il file:\r\n20260302.txt\r\ne finisce con il file: \r\n"
              "20260303.txt\r\ncompreso\r\n\r\nNon comprende le note di accredito.\r\n\r\n"
              "..... OK per continuare");
    // The totals stand at the top of the list, between two blank lines.
    EXPECT_EQ(linesOf(w->List1).mid(0, 4),
              QStringList({"  ", "totale kg = 3,000", "totale € = 37,50", "  "}));
    EXPECT_EQ(w->windowTitle(), "Chili venduti in un mese");
    EXPECT_TRUE(w->isEnabled());

    // The typed name applies to the result alone. The credit notes are saved beside it under a
    // name made from year, month and days, as a copy of the work file ZZZ_NA.txt.
    chooseFile("marzo.txt");
    DialogScript::answer(plat::vbOK);
    w->SaveResultList();
    const QStringList saved = plat::DecodeCp1252(app.read("Statistiche/marzo.txt")).split("\r\n");
    EXPECT_EQ(saved[2], "dal: 01/03/2026 al: 31/03/2026");
    EXPECT_EQ(saved.mid(4, w->List1->count()), linesOf(w->List1));
    EXPECT_EQ(app.read("Statistiche/KiliMese_202603_01_31_NA.txt"), app.read("ZZZ_NA.txt"));
    // Two empty texts would pass the comparison above too, so the list is also required to hold
    // something.
    EXPECT_FALSE(app.read("ZZZ_NA.txt").isEmpty());

    // The last day before the first one is refused, the days put back.
    DialogScript::clear();
    // The typed days are joined to year and month for the message, giving 20260320 and 20260310,
    // and the boxes then return to the whole month, 01 to 31.
    w->Text1->setText("20");
    w->Text2->setText("10");
    DialogScript::answer(plat::vbOK);
    w->ComputeMonthlyTotals();
    EXPECT_EQ(DialogScript::messages(),
              QStringList({"Sistemare le date nel formato aaaammgg\r\n20260320\r\n20260310"}));
    EXPECT_EQ(w->Text1->text(), "01");
    EXPECT_EQ(w->Text2->text(), "31");
    UnloadForm<KiliMese>();
}

// Cancel at the confirmation keeps the last result: its lines, its title
// and its work files, the credit-note list among them.
TEST_F(StatisticsWindowsTest, MonthlyKilosCancelKeepsTheLastResult) {
    writeDay("20260302", {SaleRow(1, "A", "C", "1", "ORATA", "2", "12,5"),
                          SaleRow(2, "A", "C", "1", "ORATA", "1", "-12,5")});
    writeDay("20260303", {SaleRow(1, "B", "C", "1", "ORATA", "1", "12,5")});
    KiliMese* w = MonthlyKilosWindow();
    w->Label3->setText("2026");
    w->Combo1->setCurrentIndex(2);
    w->Combo1_Click();
    DialogScript::answer(plat::vbOK); // confirmation
    DialogScript::answer(plat::vbOK); // "fatto..."
    w->ComputeMonthlyTotals();
    const QStringList lines = linesOf(w->List1);
    ASSERT_FALSE(lines.isEmpty());
    const QString title = w->ReportTitle;
    const QByteArray credits = app.read("ZZZ_NA.txt");
    ASSERT_FALSE(credits.isEmpty());
    app.write("zzzztemp.txt", "work\r\n");
    DialogScript::clear();
    // Starting on the 3rd would drop the first file and with it the credit note, so a calculation
    // in spite of the Cancel would change both the lines and ZZZ_NA.txt.
    w->Text1->setText("03");
    DialogScript::answer(plat::vbCancel);
    w->ComputeMonthlyTotals();
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_EQ(linesOf(w->List1), lines);
    EXPECT_EQ(w->ReportTitle, title);
    EXPECT_EQ(app.read("ZZZ_NA.txt"), credits);
    EXPECT_EQ(app.read("zzzztemp.txt"), "work\r\n");
    EXPECT_TRUE(w->List1->isVisibleTo(w));
    UnloadForm<KiliMese>();
}

// The monthly window is taller by design than a small screen: it keeps its
// frame within the screen's free area and its controls at their least size.
TEST_F(StatisticsWindowsTest, MonthlyWindowFitsTheScreen) {
    KiliMese* w = MonthlyKilosWindow();
    // The available area leaves out what the desktop keeps for itself, such as a task bar.
    const QRect area = w->screen()->availableGeometry();
    // The upper limit is the designed height. A twip is 1/1440 inch, so at 96 dots per inch 11535
    // twips are 769 pixels.
    EXPECT_LE(w->height(), plat::TwipsToPixels(11535));
    // height() does not include the window frame, so 32 pixels are added for it here and in the
    // check of the lower edge.
    EXPECT_LE(w->height() + 32, area.height());
    EXPECT_GE(w->height(), w->minimumSizeHint().height());
    EXPECT_GE(w->y(), area.y());
    EXPECT_LE(w->y() + w->height() + 32, area.y() + area.height());
    UnloadForm<KiliMese>();
}

TEST_F(StatisticsWindowsTest, PeriodStatisticsOfTheCurrentYear) {
    // Rossi has 2,5 × 4 = 10 and 1 × 10 = 10, together 20 euro. Bianchi's negative price stays in
    // the amounts here and gives -3. The file of 2025 must not count, as the period starts out as
    // the current year.
    writeDay("20261203", {SaleRow(1, "Rossi", "C", "1", "ORATA", "2,5", "4")});
    writeDay("20261210", {SaleRow(1, "Rossi", "C", "1", "ORATA", "1", "10"),
                          SaleRow(2, "Bianchi", "C", "1", "ORATA", "1", "-3")});
    writeDay("20251210", {SaleRow(1, "Verdi", "C", "1", "ORATA", "1", "10")});
    ShowPeriodStatistics();
    ASSERT_TRUE(FormLoaded<Statistica2>());
    Statistica2& w = TheForm<Statistica2>();
    // The boxes are filled with the first and last day file of the system date's year.
    EXPECT_EQ(w.Text1->text(), "20261203");
    EXPECT_EQ(w.Text2->text(), "20261210");
    EXPECT_EQ(StartVals().StatisticsFormOpen, kTrue);
    w.Command1_Click();
    EXPECT_EQ(linesOf(w.MList2), QStringList({PadCut("Bianchi", 40) + " =  -3,00 €",
                                              PadCut("Rossi", 40) + " =  20,00 €"}));
    EXPECT_EQ(w.windowTitle(), "20261210.txt");
    // With the 3rd left out, Rossi keeps just the 10 euro of the 10th. Bianchi sorts before him,
    // so his line is the second of two.
    w.Text1->setText("20261210");
    w.Command1_Click();
    EXPECT_EQ(w.MList2->count(), 2);
    EXPECT_TRUE(w.MList2->item(1)->text().endsWith(" =  10,00 €"));

    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    w.MenuStampa->trigger();
    EXPECT_NE(rec.findText("Statistica dal 20261210 al 20261210 pag. 1 di 1"), nullptr);
    EXPECT_NE(rec.findText("fornitore            | euro"), nullptr);

    editor.window->hide();
    w.close();
    flushDeletes();
    EXPECT_EQ(StartVals().StatisticsFormOpen, kFalse);
    EXPECT_TRUE(editor.window->isVisible());

    // A year without day files: said, and the window does not stay.
    SetSystemDate(QDate(2027, 1, 2));
    // The message appears while the opener runs, so its answer is queued first.
    DialogScript::answer(plat::vbOK);
    ShowPeriodStatistics();
    flushDeletes();
    EXPECT_EQ(DialogScript::messages().last(), " non ci sono dati...nulla da fare");
    EXPECT_FALSE(FormLoaded<Statistica2>());
}

TEST_F(StatisticsWindowsTest, TheStartFormOpensTheMonthlyWindow) {
    // The start form reaches the monthly window through this hook, which must be set before the
    // button is clicked.
    StartFormHooks hooks;
    hooks.monthlyKilosWindow = []() -> QWidget* { return MonthlyKilosWindow(); };
    SetStartFormHooks(hooks);
    B_Inizio& start = TheStartForm();
    // The blanks around the year must not reach the window, whose label is expected to read
    // "2026".
    start.Text3->setText(" 2026 ");
    start.Combo1->setCurrentIndex(4);
    // The start form shows the window as a modal one, so the click returns only once the handler
    // has closed it. Index 4 is the fifth month, "05 Maggio", with 31 days.
    DialogScript::modal([](QWidget* w) {
        auto* window = qobject_cast<KiliMese*>(w);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Label3->text(), "2026");
        EXPECT_EQ(window->Combo1->currentText(), "05 Maggio");
        EXPECT_EQ(window->Text2->text(), "31");
        window->close();
    });
    start.Command17_Click();
    UnloadStartForm();
}

// A list takes the size of every line from one of them: the longest line
// must still show whole, wherever it stands, and a later fill with shorter
// lines must not keep the old width.
TEST(StatisticsLists, NoLineIsCutShort) {
    QWidget window;
    QListWidget* made = MakeStatisticsList(&window, "List1");
    // The list is made narrower than the long lines, so their width has to come from the text and
    // not from the space at hand.
    made->resize(300, 200);
    made->show();
    const QFontMetrics metrics(made->font());
    // The longest line stands first in one fill and last in the next, because a size taken from a
    // fixed position would fit just one of them. All fills go into the same list, one after the
    // other.
    const QList<QStringList> fills{
        {QString(90, 'x'), "  ", "totale kg = 1,000"},
        {"  ", "totale", QString(120, 'y') + "|"},
        {"a", "b"},
    };
    for (const QStringList& lines : fills) {
        ShowLines(made, lines);
        for (int i = 0; i < made->count(); ++i)
            EXPECT_GE(made->visualItemRect(made->item(i)).width(),
                      metrics.horizontalAdvance(lines[i]))
                << lines[i].toStdString();
    }
}

} // namespace
