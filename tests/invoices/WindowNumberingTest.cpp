// Both invoice windows number, correct and close the same way: the stored
// last numbers only move forward, numbering at or below them asks first,
// and Cancel or an empty answer changes nothing. Every case runs against
// both windows.

#include "core/Form.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "InvoiceFixture.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/ZFatture.h"
#include "invoices/ZFattureQUBEX.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "store/Counters.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

using plat::DialogScript;

// One window as these tests drive it.
struct WindowUnderTest {
    const char* name;
    std::function<bool()> open;
    std::function<void()> numberInvoices;
    std::function<void()> numberCreditNotes;
    std::function<void()> close;
    std::function<TextTable&()> invoices;
    std::function<TextTable&()> creditNotes;
    // The correction of the selected invoice (row from 0) with the typed
    // number.
    std::function<void(int, const QString&)> correctInvoice;
    std::function<void()> unload;
    // The same for the selected credit note.
    std::function<void(int, const QString&)> correctCreditNote;
    // "Annulla Numerazione".
    std::function<void()> annul;
    // Every document of both lists printed ("Tutte", then the print button):
    // page files in the invoice window, paper in the operator window.
    std::function<void()> printAll;
    // The first invoice of the list printed alone (a double click).
    std::function<void()> printOne;
    // "Numera Tutto".
    std::function<void()> numberAll;
    // Both lists and their selections, as the window shows them.
    std::function<QStringList()> shown;
};

// The correction of the selected entry (row from 0) of either list with
// the typed number.
template <class W> void correctEntry(DocumentKind kind, int row, const QString& number) {
    W& w = TheForm<W>();
    const bool invoice = kind == DocumentKind::Invoice;
    invoice ? w.ShowInvoiceMode() : w.ShowCreditNoteMode();
    (invoice ? w.MList2 : w.ListNA)->setCurrentRow(row);
    w.Text1[2]->setText(
        (invoice ? w.InvoiceEntries : w.CreditNoteEntries)(EntryField::Reference, row + 1));
    w.Text1[3]->setText(number);
    invoice ? w.ModificaFAT_Click() : w.ModificaNA_Click();
}

template <class W> WindowUnderTest windowOf(const char* name) {
    return {
        name,
        [] { return TheForm<W>().Form_Load(); },
        [] { TheForm<W>().MenuNumAuto_Click(); },
        [] { TheForm<W>().MenuAutoNA_Click(); },
        [] { TheForm<W>().Form_Unload(); },
        []() -> TextTable& { return TheForm<W>().InvoiceEntries; },
        []() -> TextTable& { return TheForm<W>().CreditNoteEntries; },
        [](int row, const QString& number) { correctEntry<W>(DocumentKind::Invoice, row, number); },
        [] { UnloadForm<W>(); },
        [](int row, const QString& number) {
            correctEntry<W>(DocumentKind::CreditNote, row, number);
        },
        [] { TheForm<W>().MenuZepa2_Click(); },
        [] {
            W& w = TheForm<W>();
            w.Tutte->setChecked(true);
            w.Command3_Click();
        },
        [] {
            W& w = TheForm<W>();
            if constexpr (std::is_same_v<W, ZFatture>) w.Stampale->setChecked(true);
            w.ShowInvoiceMode();
            w.MList2->setCurrentRow(0);
            w.MList2_DblClick();
        },
        [] { TheForm<W>().MenuNumeraTutto_Click(); },
        [] {
            W& w = TheForm<W>();
            QStringList out;
            for (const QListWidget* list : {w.MList2, w.ListNA}) {
                for (int i = 0; i < list->count(); ++i)
                    out << list->item(i)->text();
                out << QString::number(list->currentRow());
            }
            return out;
        },
    };
}

const WindowUnderTest kWindows[] = {windowOf<ZFatture>("invoice window"),
                                    windowOf<ZFattureQUBEX>("operator window")};

QStringList numbers(const TextTable& entries) {
    QStringList out;
    for (int r = 1; r <= EntryCount(entries); ++r)
        out << entries(EntryField::Number, r);
    return out;
}

const QString kClosing = QStringLiteral(
    "Per salvare i numeri di fattura \r\nsalvare i dati prima di chiudere il programma.");

class WindowNumbering : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();

    void SetUp() override { freshDay(); }
    void TearDown() override {
        for (const WindowUnderTest& w : kWindows)
            w.unload();
    }
    static void freshDay() {
        Data().DayBookTable = DayBookOf({
            {"0001", "Zeta Pesca", "00300", "Orata", "37.2", "2", "10", "10", "1", "L1", "D3"},
            {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1", "12", "10", "2", "L2", "D1"},
            {"0003", "Trattoria Lido", "00205", "Gamberi", "37.1", "1", "30", "22", "1", "L3",
             "D2"},
            {"0004", "Bar Marino", "00123", "Spigola", "37.2", "1", "-12", "10", "1", "L2"},
            {"0005", "Nuovo Mare", "00300", "Seppia", "37.2", "1", "-4", "10", "1", "L5"},
        });
        DayBookRowCount() = 5;
        Numbers() = LastNumbers{0, 0, 7, 40};
    }
    // A fresh day with the window open on it.
    static void start(const WindowUnderTest& w) {
        DialogScript::clear();
        freshDay();
        ASSERT_TRUE(w.open());
    }
    // Numbers only the list holds are written into the day with the
    // agent's OK; the reminder to save the day follows only when numbers the
    // window gave are not on disk: those the closing writes into the day,
    // unless the test says otherwise (`reminder`).
    static void closeWith(const WindowUnderTest& w, std::optional<bool> reminder = std::nullopt) {
        const bool writes =
            !ListNumbersNotInTheDay(Data().DayBookTable, w.invoices(), w.creditNotes(), {})
                 .isEmpty();
        if (writes) DialogScript::answer(plat::vbOK);
        const bool told = reminder.value_or(writes);
        if (told) DialogScript::answer(plat::vbOK);
        w.close();
        const QStringList shown = DialogScript::messages();
        EXPECT_EQ(std::any_of(shown.begin(), shown.end(),
                              [](const QString& m) { return m.startsWith(kClosing); }),
                  told)
            << shown.join('\n').toStdString();
        w.unload();
    }
};

TEST_F(WindowNumbering, NumberingOnlyGoesForwardUnlessTheUserConfirms) {
    struct Case {
        const char* what;
        bool invoices;
        const char* answer;
        int confirm; // answer to the question about the typed number; 0: none asked
        QStringList listed;
        qint32 storedAfterClose;
        const char* asked = ""; // what the question says, when it is not about numbers issued
    };
    // Stored last numbers: invoices 40, credit notes 7.
    const Case cases[] = {
        {"invoices from the proposed number", true, "41", 0, {"00041", "00042", "00043"}, 43},
        {"invoices, Cancel", true, "", 0, {"", "", ""}, 40},
        {"invoices, blank answer", true, "  ", 0, {"", "", ""}, 40},
        {"invoices below the last, refused", true, "39", plat::vbCancel, {"", "", ""}, 40},
        {"invoices below the last, confirmed",
         true,
         "38",
         plat::vbOK,
         {"00038", "00039", "00040"},
         40},
        {"credit notes from the proposed number", false, "8", 0, {"NA008", "NA009"}, 9},
        {"credit notes, Cancel", false, "", 0, {"", ""}, 7},
        {"credit notes, blank answer", false, " ", 0, {"", ""}, 7},
        {"credit notes below the last, refused", false, "6", plat::vbCancel, {"", ""}, 7},
        {"credit notes below the last, confirmed", false, "2", plat::vbOK, {"NA002", "NA003"}, 7},
        // Past the next number: the question names the numbers left empty.
        {"invoices past the next, Cancel",
         true,
         "50",
         plat::vbCancel,
         {"", "", ""},
         40,
         "I numeri di fattura da 50 a 52 lasciano vuoti i numeri 41\u201349"},
        {"invoices past the next, confirmed",
         true,
         "50",
         plat::vbOK,
         {"00050", "00051", "00052"},
         52,
         "I numeri di fattura da 50 a 52 lasciano vuoti i numeri 41\u201349"},
        {"credit notes past the next, Cancel",
         false,
         "10",
         plat::vbCancel,
         {"", ""},
         7,
         "I numeri di nota di accredito da 10 a 11 lasciano vuoti i numeri 8\u20139"},
    };
    for (const WindowUnderTest& w : kWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            start(w);
            DialogScript::input(QString::fromUtf8(c.answer));
            if (c.confirm) DialogScript::answer(c.confirm);
            (c.invoices ? w.numberInvoices : w.numberCreditNotes)();
            EXPECT_EQ(DialogScript::log().first().defaultText, c.invoices ? "41" : "8");
            if (*c.asked) {
                ASSERT_EQ(DialogScript::log().size(), 2);
                const plat::ShownBox& question = DialogScript::log()[1];
                EXPECT_TRUE(question.text.contains(QString::fromUtf8(c.asked)))
                    << question.text.toStdString();
                // Cancel is the default answer.
                EXPECT_EQ(question.buttons & plat::vbDefaultButton2, plat::vbDefaultButton2);
            }
            EXPECT_EQ(numbers(c.invoices ? w.invoices() : w.creditNotes()), c.listed);
            // Numbering moves no stored number and touches no other list.
            EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
            EXPECT_EQ(Numbers().LastCreditNoteNumber, 7);
            EXPECT_EQ(numbers(c.invoices ? w.creditNotes() : w.invoices()),
                      c.invoices ? QStringList({"", ""}) : QStringList({"", "", ""}));
            closeWith(w);
            // The counter moves at the day's save, as the rows then carry it.
            ASSERT_TRUE(SaveDayBook());
            EXPECT_EQ(c.invoices ? Numbers().LastInvoiceNumber : Numbers().LastCreditNoteNumber,
                      c.storedAfterClose);
            EXPECT_EQ(DialogScript::pending(), 0);
        }
    }
}

// Numbering the list again replaces the window's own earlier numbering: the
// numbers come from the answer, the documents and the counter, never from
// numbers the list got a moment earlier. A number typed for a customer and
// recorded on its rows stays that customer's.
TEST_F(WindowNumbering, NumberingAgainReplacesTheListsOwnNumbers) {
    struct Case {
        const char* what;
        bool invoices;
        const char* typedOnRows; // an invoice number on 00205's rows, "" for none
        const char* first;       // at or below the last: asked, answered OK
        const char* again;
        QStringList listed;
        bool againLeavesGap = false; // `again` is past the next number
    };
    // Stored last numbers: invoices 40, credit notes 7.
    const Case cases[] = {
        {"invoices, again from the proposed number",
         true,
         "",
         "40",
         "41",
         {"00041", "00042", "00043"}},
        {"invoices, again from a higher number",
         true,
         "",
         "40",
         "50",
         {"00050", "00051", "00052"},
         true},
        {"invoices, a typed number kept", true, "00039", "40", "41", {"00041", "00039", "00042"}},
        {"credit notes, again from the proposed number", false, "", "7", "8", {"NA008", "NA009"}},
        {"credit notes, again from a higher number",
         false,
         "",
         "7",
         "10",
         {"NA010", "NA011"},
         true},
    };
    for (const WindowUnderTest& w : kWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            DialogScript::clear();
            freshDay();
            if (*c.typedOnRows) Data().DayBookTable(DayField::InvoiceNumber, 3) = c.typedOnRows;
            ASSERT_TRUE(w.open());
            auto number = c.invoices ? w.numberInvoices : w.numberCreditNotes;
            DialogScript::input(QString::fromUtf8(c.first));
            DialogScript::answer(plat::vbOK);
            number();
            const int shown = DialogScript::log().size();
            DialogScript::input(QString::fromUtf8(c.again));
            if (c.againLeavesGap) DialogScript::answer(plat::vbOK); // lascia vuoti i numeri …
            number();
            // The proposal follows the counter, which numbering the list
            // does not move.
            ASSERT_GT(DialogScript::log().size(), shown);
            EXPECT_EQ(DialogScript::log()[shown].defaultText, c.invoices ? "41" : "8");
            EXPECT_EQ(numbers(c.invoices ? w.invoices() : w.creditNotes()), c.listed);
            EXPECT_EQ(DialogScript::pending(), 0);
            closeWith(w);
        }
    }
}

// Closing with numbers only the list holds asks first, naming each document
// with its customer. Cancel leaves the day book, the counters and the disk as
// they were; OK writes them into the day book with the counters in memory,
// and the disk waits for the day's save.
TEST_F(WindowNumbering, ClosingWritesTheListsNumbersOnlyWithTheAgentsOK) {
    for (const WindowUnderTest& w : kWindows) {
        for (const int answer : {plat::vbCancel, plat::vbOK}) {
            SCOPED_TRACE(std::string(w.name) + (answer == plat::vbOK ? ": OK" : ": Cancel"));
            DialogScript::clear();
            freshDay();
            // The day as on the disk, as a day opened is.
            ASSERT_TRUE(SaveDayBook());
            ASSERT_TRUE(SaveLastNumbers());
            const QByteArray counterOnDisk = fx.app.read("_2020_ncv.txt");
            const TextTable dayBefore = Data().DayBookTable;
            ASSERT_TRUE(w.open());
            DialogScript::input("41");
            w.numberInvoices();
            DialogScript::answer(answer);
            // The reminder to save comes when the numbers went into the day.
            if (answer == plat::vbOK) DialogScript::answer(plat::vbOK);
            w.close();
            w.unload();
            const plat::ShownBox* asked = nullptr;
            for (const plat::ShownBox& b : DialogScript::log())
                if (b.text.startsWith("I numeri della lista non sono ancora nel giorno"))
                    asked = &b;
            ASSERT_NE(asked, nullptr);
            EXPECT_TRUE(asked->text.contains("fattura 00041 del 15/01/2024 di Bar Marino (00123)"))
                << asked->text.toStdString();
            EXPECT_EQ(fx.app.read("_2020_ncv.txt"), counterOnDisk);
            // The closing reminder says what became of the numbers, naming
            // those the day file does not carry yet.
            EXPECT_EQ(DialogScript::messages().last(),
                      answer == plat::vbOK
                          ? kClosing +
                                "\r\nNumeri non ancora salvati: fattura 00041 del 15/01/2024 di "
                                "Bar Marino (00123), fattura 00042 del 15/01/2024 di Trattoria "
                                "Lido (00205), fattura 00043 del 15/01/2024 di Zeta Pesca (00300)"
                          : QStringLiteral("I numeri della lista non sono stati scritti nel "
                                           "giorno del 15/01/2024: le righe restano con i numeri "
                                           "che avevano."));
            if (answer == plat::vbCancel) {
                EXPECT_EQ(Data().DayBookTable, dayBefore);
                EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
            } else {
                QStringList marks;
                for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
                    marks << Data().DayBookTable(DayField::InvoiceNumber, r);
                EXPECT_EQ(marks, (QStringList{"00043", "00041", "00042", "", ""}));
                // No counter moves until the day is saved with the rows.
                EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
                ASSERT_TRUE(SaveDayBook());
                EXPECT_EQ(Numbers().LastInvoiceNumber, 43);
            }
            EXPECT_EQ(DialogScript::pending(), 0);
        }
    }
}

// A number another customer's document carries is refused before any
// question, whether the numbering gives it or it is typed: here the rows of
// an excluded customer, whom the lists leave out, carry invoice 00042.
TEST_F(WindowNumbering, AnotherCustomersNumberIsRefusedBeforeAnyQuestion) {
    struct Case {
        const char* what;
        std::function<void(const WindowUnderTest&)> act;
    };
    const Case cases[] = {
        {"numbered from 41",
         [](const WindowUnderTest& w) {
             DialogScript::input("41");
             w.numberInvoices();
         }},
        {"numbered from 40, at or below the last",
         [](const WindowUnderTest& w) {
             DialogScript::input("40");
             w.numberInvoices();
         }},
        {"typed", [](const WindowUnderTest& w) { w.correctInvoice(0, "42"); }},
    };
    for (const WindowUnderTest& w : kWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            DialogScript::clear();
            freshDay();
            Data().Customers.appendRow(CustomerRow("00400", "Pesce Escluso", "ESCLUSO"));
            SaleRow excluded{"0006", "Pesce Escluso", "00400", "Orata", "37.2", "1", "10"};
            excluded.docNumber = "00042";
            Data().DayBookTable.appendRow(DayRow(excluded));
            DayBookRowCount() = 6;
            ASSERT_TRUE(w.open());
            const TextTable listed = w.invoices();
            const TextTable dayBefore = Data().DayBookTable;
            const LastNumbers numbersBefore = Numbers();
            const int shown = DialogScript::log().size();
            DialogScript::answer(plat::vbOK);
            c.act(w);
            // One message, the refusal, naming both customers; nothing asked.
            ASSERT_EQ(DialogScript::log().size(), shown + (QString(c.what) == "typed" ? 1 : 2));
            const plat::ShownBox& told = DialogScript::log().last();
            EXPECT_TRUE(told.text.startsWith("Un numero di documento non può essere dato a due "
                                             "clienti"))
                << told.text.toStdString();
            EXPECT_TRUE(told.text.contains("Pesce Escluso (00400)")) << told.text.toStdString();
            EXPECT_EQ(w.invoices(), listed);
            EXPECT_EQ(Data().DayBookTable, dayBefore);
            EXPECT_EQ(Numbers().LastInvoiceNumber, numbersBefore.LastInvoiceNumber);
            EXPECT_EQ(DialogScript::pending(), 0);
            closeWith(w);
        }
    }
}

TEST_F(WindowNumbering, ClosingAnOldDayNeverRewindsTheLastNumbers) {
    for (const WindowUnderTest& w : kWindows) {
        SCOPED_TRACE(w.name);
        freshDay();
        // A day invoiced weeks ago, reopened after later invoices.
        for (int r : {1, 5})
            Data().DayBookTable(DayField::InvoiceNumber, r) = r == 1 ? "00012" : "NA002";
        Data().DayBookTable(DayField::InvoiceNumber, 2) = "00010";
        Data().DayBookTable(DayField::InvoiceNumber, 3) = "00011";
        Data().DayBookTable(DayField::InvoiceNumber, 4) = "NA001";
        ASSERT_TRUE(w.open());
        closeWith(w);
        EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, 7);
        EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 1), "00012");
    }
}

// A corrected number below the last asks first; another invoice's number is
// refused; a number past the next one (45 over 41, 42, 43) would leave the
// numbers between never given, and a number the correction takes from an
// invoice that no other document then carries, below numbers that others
// still carry (41 of 41, 42, 43), would stay empty for good: both ask,
// naming the number.
TEST_F(WindowNumbering, ACorrectionBelowTheLastNumberAsksAndADuplicateIsRefused) {
    struct Case {
        const char* what;
        const char* typed;
        int confirm;      // 0: no question expected
        int ahead;        // the answer to "lascia vuoto il numero 44"; 0: not asked
        int gap;          // the answer to "resta vuoto"; 0: not asked
        const char* kept; // the first invoice's number afterwards
    };
    const Case cases[] = {
        {"a new number above the last", "45", 0, plat::vbOK, plat::vbOK, "00045"},
        {"a new number above the last, the numbers skipped refused", "45", 0, plat::vbCancel, 0,
         "00041"},
        {"a new number above the last, its gap refused", "45", 0, plat::vbOK, plat::vbCancel,
         "00041"},
        {"the next number", "44", 0, 0, plat::vbOK, "00044"},
        {"below the last, refused", "12", plat::vbCancel, 0, 0, "00041"},
        {"below the last, confirmed", "12", plat::vbOK, 0, plat::vbOK, "00012"},
        {"below the last, confirmed, its gap refused", "12", plat::vbOK, 0, plat::vbCancel,
         "00041"},
        {"another invoice's number", "42", 0, 0, 0, "00041"},
    };
    for (const WindowUnderTest& w : kWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            start(w);
            DialogScript::input("41");
            w.numberInvoices();
            if (c.confirm) DialogScript::answer(c.confirm);
            if (c.ahead) DialogScript::answer(c.ahead);
            if (c.gap) DialogScript::answer(c.gap);
            const bool duplicate = QString::fromUtf8(c.typed) == "42";
            if (duplicate) DialogScript::answer(plat::vbOK);
            const qsizetype before = DialogScript::messages().size();
            w.correctInvoice(0, QString::fromUtf8(c.typed));
            EXPECT_EQ(w.invoices()(EntryField::Number, 1), c.kept);
            const QStringList asked = DialogScript::messages().mid(before);
            const QStringList aheads = asked.filter("lascia vuoto il numero");
            ASSERT_EQ(aheads.size(), c.ahead ? 1 : 0);
            if (c.ahead) {
                EXPECT_TRUE(aheads[0].startsWith(
                    "Attenzione: Il numero di fattura 45 lascia vuoto il numero 44 (l'ultimo "
                    "numero dato è 43): non saranno più dati."))
                    << aheads[0].toStdString();
            }
            const QStringList gaps = asked.filter("resta vuoto");
            ASSERT_EQ(gaps.size(), c.gap ? 1 : 0);
            if (c.gap) {
                EXPECT_TRUE(gaps[0].startsWith(
                    "Attenzione: Il numero di fattura 41 lascia la fattura 00041 del 15/01/2024 "
                    "di Bar Marino (00123) e resta vuoto"))
                    << gaps[0].toStdString();
            }
            if (duplicate) {
                EXPECT_TRUE(DialogScript::messages().last().startsWith(
                    "Un numero di documento non può essere dato a due clienti:\r\nfattura 42 "
                    "per Bar Marino (00123): è data anche a"));
            }
            EXPECT_EQ(DialogScript::pending(), 0);
            closeWith(w);
        }
    }
}

TEST_F(WindowNumbering, OpeningKeepsTheMarketExportAndSaysItIsOutOfDate) {
    const QString exportFile = fx.app.file("xBanca/20240115.txt");
    fx.app.write("xBanca/20240115.txt", "export of the day");
    for (const WindowUnderTest& w : kWindows) {
        SCOPED_TRACE(w.name);
        start(w);
        EXPECT_TRUE(plat::FileExists(exportFile));
        ASSERT_FALSE(DialogScript::messages().isEmpty());
        EXPECT_TRUE(DialogScript::messages().first().contains(exportFile));
        EXPECT_TRUE(DialogScript::messages().first().contains("rifare l'esportazione"));
        closeWith(w);
    }
    EXPECT_EQ(fx.app.read("xBanca/20240115.txt"), "export of the day");
}

// The market export is said to be out of date only when it is: a document
// of the lists is still to be made, or the last one issued is newer than the
// file. An export made after every document of a reopened day is not
// mentioned.
TEST_F(WindowNumbering, TheMarketExportIsSaidOutOfDateOnlyWhenItIs) {
    const QString exportFile = fx.app.file("xBanca/20240115.txt");
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* what;
        bool numbered;       // every document of the day numbered already
        int pageFileMinutes; // a page file of the day this many minutes from now (0: none)
        bool said;
    };
    const Case cases[] = {
        {"documents still to make", false, 0, true},
        {"numbered, nothing issued on file", true, 0, false},
        {"issued after the export", true, 5, true},
        {"export made after every document", true, -5, false},
    };
    for (const WindowUnderTest& w : kWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            freshDay();
            DialogScript::clear();
            QDir(fx.app.file("2024_fat")).removeRecursively();
            fx.app.write("xBanca/20240115.txt", "export of the day");
            QFile exported(exportFile);
            ASSERT_TRUE(exported.open(QIODevice::ReadWrite));
            ASSERT_TRUE(exported.setFileTime(now, QFileDevice::FileModificationTime));
            exported.close();
            if (c.numbered)
                for (const auto& [r, number] :
                     {std::pair{1, "00012"}, std::pair{2, "00010"}, std::pair{3, "00011"},
                      std::pair{4, "NA001"}, std::pair{5, "NA002"}})
                    Data().DayBookTable(DayField::InvoiceNumber, r) = QString::fromLatin1(number);
            if (c.pageFileMinutes != 0) {
                const QString page = "2024_fat/20240115/page.txt";
                fx.app.write(page, "page");
                QFile f(fx.app.file(page));
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                ASSERT_TRUE(f.setFileTime(now.addSecs(60 * c.pageFileMinutes),
                                          QFileDevice::FileModificationTime));
            }
            ASSERT_TRUE(w.open());
            bool said = false;
            for (const QString& m : DialogScript::messages())
                said = said || m.contains(exportFile);
            EXPECT_EQ(said, c.said);
            closeWith(w);
            w.unload();
        }
    }
}

// The day of the fixture on disk, nothing issued yet: the day file, the
// last numbers (invoices 40, credit notes 7), no register, no pages.
class WindowRegister : public WindowNumbering {
protected:
    void savedDay(const std::function<void()>& marks = {}) {
        // A program started anew: nothing printed in this run either.
        for (const WindowUnderTest& w : kWindows)
            w.unload();
        fx.restart();
        rec = &plat::UseRecordingPrinter();
        DialogScript::clear();
        freshDay();
        if (marks) marks();
        QDir(fx.app.file("2024_fat")).removeRecursively();
        // Nothing on paper before the save: what an earlier case printed
        // would hold the counters up.
        QFile::remove(IssuedDocumentsFilePath());
        ForgetIssuedDocumentsRegister();
        ASSERT_TRUE(SaveDayBook());
        ASSERT_TRUE(SaveLastNumbers());
        rec->clear();
    }
    // What the disk holds of the day's documents, byte for byte, once the
    // writer's own thread has removed the lists of the groups it put in place.
    QMap<QString, QByteArray> disk() const {
        plat::WaitForFoldersSettled();
        QMap<QString, QByteArray> out;
        for (const QString& f :
             {QStringLiteral("2024/20240115.txt"), QStringLiteral("2024/_Documenti_emessi.txt"),
              QStringLiteral("_2020_ncv.txt")})
            out[f] = plat::FileExists(fx.app.file(f)) ? fx.app.read(f) : QByteArray("(none)");
        QStringList pages;
        QDirIterator it(fx.app.file("2024_fat"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            pages << it.next();
        pages.sort();
        out["2024_fat"] = pages.join('\n').toUtf8();
        return out;
    }
    // The question of the register or of the numbering, as last asked.
    static const plat::ShownBox* question(const QString& start) {
        const plat::ShownBox* found = nullptr;
        for (const plat::ShownBox& b : DialogScript::log())
            if (b.text.startsWith(start)) found = &b;
        return found;
    }
    // Field 21 of the day's rows by "FAT code" / "NAC code": of the day book
    // in memory, and of the day file on disk.
    static QMap<QString, QString> marksOf(const TextTable& t) {
        QMap<QString, QString> out;
        for (int r = 1; r <= t.rowCount(); ++r)
            out[(t(DayField::Price, r).startsWith('-') ? "NAC " : "FAT ") +
                t(DayField::CustomerCode, r)] = t(DayField::InvoiceNumber, r);
        return out;
    }
    static QMap<QString, QString> marksOnDisk() {
        QStringList lines;
        EXPECT_TRUE(plat::ReadLines(Day().DayFilePath, &lines));
        TextTable t(DayField::Count, 0);
        for (const QString& line : lines)
            t.appendRow(ParseDayBookLine(line));
        return marksOf(t);
    }
};

// Two customers given invoice 00011 in the editor's N.Fat box: a whole
// print, or the print of either alone, is refused before any question,
// naming both; nothing is printed or written and the register stays as it
// was.
TEST_F(WindowRegister, TwoCustomersUnderOneNumberAreRefusedBeforeAnyQuestion) {
    const struct {
        const char* what;
        std::function<void(const WindowUnderTest&)> print;
    } prints[] = {
        {"all", [](const WindowUnderTest& w) { w.printAll(); }},
        {"one", [](const WindowUnderTest& w) { w.printOne(); }},
    };
    for (const WindowUnderTest& w : kWindows) {
        for (const auto& p : prints) {
            SCOPED_TRACE(std::string(w.name) + ": " + p.what);
            savedDay([] {
                TextTable& t = Data().DayBookTable;
                t(DayField::InvoiceNumber, 1) = "00011"; // Zeta Pesca, 00300
                t(DayField::InvoiceNumber, 2) = "00011"; // Bar Marino, 00123
                t(DayField::InvoiceNumber, 3) = "00012";
                t(DayField::InvoiceNumber, 4) = "NA001";
                t(DayField::InvoiceNumber, 5) = "NA002";
            });
            ASSERT_TRUE(w.open());
            ASSERT_EQ(numbers(w.invoices()).count("00011"), 2);
            const QMap<QString, QByteArray> before = disk();
            const TextTable dayBefore = Data().DayBookTable;
            const LastNumbers numbersBefore = Numbers();
            DialogScript::clear();
            DialogScript::answer(plat::vbOK);
            p.print(w);
            ASSERT_EQ(DialogScript::log().size(), 1);
            const QString told = DialogScript::log().first().text;
            EXPECT_TRUE(told.startsWith("Un numero di documento non può essere dato a due "
                                        "clienti"))
                << told.toStdString();
            EXPECT_TRUE(told.contains("(00123)") && told.contains("(00300)")) << told.toStdString();
            EXPECT_TRUE(rec->documents().isEmpty());
            EXPECT_EQ(disk(), before);
            EXPECT_EQ(Data().DayBookTable, dayBefore);
            EXPECT_EQ(Numbers().LastInvoiceNumber, numbersBefore.LastInvoiceNumber);
            EXPECT_EQ(DialogScript::pending(), 0);
            closeWith(w);
        }
    }
}

// Numbering, correcting and annulling on a day whose documents are issued:
// each asks before anything changes, Cancel is the default and leaves the
// lists, the day book, the day file, the counter and the register as they
// were.
TEST_F(WindowRegister, CancelAtAnyNumberingQuestionChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(const WindowUnderTest&)> act;
        const char* asked;      // how the question begins
        bool leavesGap = false; // the typed first number is past the next
    };
    const Case cases[] = {
        {"invoices numbered again",
         [](const WindowUnderTest& w) {
             DialogScript::input("50");
             w.numberInvoices();
         },
         "Alcuni documenti sono già stati stampati", true},
        {"credit notes numbered again",
         [](const WindowUnderTest& w) {
             DialogScript::input("20");
             w.numberCreditNotes();
         },
         "Alcuni documenti sono già stati stampati", true},
        {"an invoice corrected", [](const WindowUnderTest& w) { w.correctInvoice(0, "60"); },
         "Alcuni documenti sono già stati stampati", true},
        {"an invoice corrected past the next number",
         [](const WindowUnderTest& w) { w.correctInvoice(0, "60"); },
         "Attenzione: Il numero di fattura 60 lascia vuoti i numeri 44–59 (l'ultimo numero "
         "emesso è 43)"},
        {"an invoice corrected below the last",
         [](const WindowUnderTest& w) { w.correctInvoice(0, "12"); }, ""},
        {"a credit note corrected", [](const WindowUnderTest& w) { w.correctCreditNote(0, "30"); },
         "Alcuni documenti sono già stati stampati", true},
        {"a credit note corrected past the next number",
         [](const WindowUnderTest& w) { w.correctCreditNote(0, "30"); },
         "Attenzione: Il numero di nota di accredito 30 lascia vuoti i numeri 10–29 (l'ultimo "
         "numero emesso è 9)"},
        {"the numbering annulled", [](const WindowUnderTest& w) { w.annul(); },
         "Alcuni documenti sono già stati stampati"},
    };
    for (const WindowUnderTest& w : kWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            savedDay();
            ASSERT_TRUE(w.open());
            DialogScript::input("41");
            w.numberInvoices();
            DialogScript::input("8");
            w.numberCreditNotes();
            DialogScript::answer(plat::vbOK);
            w.printAll();
            const QMap<QString, QString> printed = {{"FAT 00123", "00041"},
                                                    {"FAT 00205", "00042"},
                                                    {"FAT 00300", "00043"},
                                                    {"NAC 00123", "NA008"},
                                                    {"NAC 00300", "NA009"}};
            ASSERT_EQ(marksOnDisk(), printed);
            const QMap<QString, QByteArray> before = disk();
            const TextTable dayBefore = Data().DayBookTable;
            const TextTable invoicesBefore = w.invoices(), notesBefore = w.creditNotes();
            const LastNumbers numbersBefore = Numbers();
            const int shown = DialogScript::log().size();
            if (c.leavesGap) DialogScript::answer(plat::vbOK); // lascia vuoti i numeri …
            DialogScript::answer(plat::vbCancel);
            c.act(w);
            ASSERT_GT(DialogScript::log().size(), shown);
            const plat::ShownBox& asked = DialogScript::log().last();
            if (*c.asked) {
                EXPECT_TRUE(asked.text.startsWith(QString::fromUtf8(c.asked)))
                    << asked.text.toStdString();
            }
            EXPECT_EQ(asked.buttons & plat::vbDefaultButton2, plat::vbDefaultButton2)
                << asked.text.toStdString();
            EXPECT_EQ(w.invoices(), invoicesBefore);
            EXPECT_EQ(w.creditNotes(), notesBefore);
            EXPECT_EQ(Data().DayBookTable, dayBefore);
            EXPECT_EQ(Numbers().LastInvoiceNumber, numbersBefore.LastInvoiceNumber);
            EXPECT_EQ(Numbers().LastCreditNoteNumber, numbersBefore.LastCreditNoteNumber);
            EXPECT_EQ(disk(), before);
            EXPECT_EQ(DialogScript::pending(), 0);
            closeWith(w);
        }
    }
}

// "Numera Tutto" asks every question of both numberings before it numbers
// either list: Cancel at any of them (an empty first number is Cancel)
// leaves both lists, their order and the day as they were; OK to all
// numbers both. From 40 and 7, at the stored last numbers: each list asks
// its first number and the question about numbers already given.
TEST_F(WindowNumbering, NumberingAllIsAllOrNothing) {
    for (const WindowUnderTest& w : kWindows) {
        for (int cancelAt = -1; cancelAt < 4; ++cancelAt) {
            SCOPED_TRACE(std::string(w.name) + ", Cancel at question " +
                         std::to_string(cancelAt + 1));
            start(w);
            const TextTable dayBefore = Data().DayBookTable;
            const TextTable invoicesBefore = w.invoices(), notesBefore = w.creditNotes();
            const QStringList shownBefore = w.shown();
            DialogScript::clear();
            DialogScript::input(cancelAt == 0 ? "" : "40");
            if (cancelAt != 0) DialogScript::answer(cancelAt == 1 ? plat::vbCancel : plat::vbOK);
            if (cancelAt < 0 || cancelAt > 1) {
                DialogScript::input(cancelAt == 2 ? "" : "7");
                if (cancelAt != 2)
                    DialogScript::answer(cancelAt == 3 ? plat::vbCancel : plat::vbOK);
            }
            w.numberAll();
            EXPECT_EQ(DialogScript::pending(), 0);
            EXPECT_EQ(Data().DayBookTable, dayBefore);
            if (cancelAt >= 0) {
                EXPECT_EQ(w.invoices(), invoicesBefore);
                EXPECT_EQ(w.creditNotes(), notesBefore);
                EXPECT_EQ(w.shown(), shownBefore);
            } else {
                EXPECT_EQ(numbers(w.invoices()), (QStringList{"00040", "00041", "00042"}));
                EXPECT_EQ(numbers(w.creditNotes()), (QStringList{"NA007", "NA008"}));
            }
            w.unload();
        }
    }
}

// "Annulla Numerazione" with nothing on paper asks first, Cancel the
// default, naming every document that loses its number; Cancel changes
// nothing, OK clears and saves.
TEST_F(WindowRegister, AnnullingAsksAlsoWithNothingOnPaper) {
    for (const WindowUnderTest& w : kWindows) {
        for (const int answer : {plat::vbCancel, plat::vbOK}) {
            SCOPED_TRACE(std::string(w.name) + (answer == plat::vbOK ? ", OK" : ", Cancel"));
            savedDay([] {
                Data().DayBookTable(DayField::InvoiceNumber, 2) = "00041"; // Bar Marino
                Data().DayBookTable(DayField::InvoiceNumber, 4) = "NA008";
            });
            ASSERT_TRUE(w.open());
            const QMap<QString, QByteArray> before = disk();
            const TextTable dayBefore = Data().DayBookTable;
            const TextTable invoicesBefore = w.invoices(), notesBefore = w.creditNotes();
            DialogScript::clear();
            DialogScript::answer(answer);
            w.annul();
            ASSERT_EQ(DialogScript::log().size(), 1);
            const plat::ShownBox& asked = DialogScript::log().first();
            EXPECT_EQ(asked.buttons & 0x307, plat::vbOKCancel + plat::vbDefaultButton2);
            for (const char* named : {"la fattura 00041 del 15/01/2024 di Bar Marino (00123)",
                                      "la nota di accredito NA008 del 15/01/2024 di Bar Marino "
                                      "(00123)"})
                EXPECT_TRUE(asked.text.contains(named)) << named << "\n"
                                                        << asked.text.toStdString();
            if (answer == plat::vbCancel) {
                EXPECT_EQ(w.invoices(), invoicesBefore);
                EXPECT_EQ(w.creditNotes(), notesBefore);
                EXPECT_EQ(Data().DayBookTable, dayBefore);
                EXPECT_EQ(disk(), before);
            } else {
                EXPECT_EQ(numbers(w.invoices()), (QStringList{"", "", ""}));
                EXPECT_TRUE(marksOf(Data().DayBookTable).value("FAT 00123").isEmpty());
                EXPECT_TRUE(marksOnDisk().value("NAC 00123").isEmpty());
            }
            w.unload();
        }
    }
}

// The operator window leaves excluded customers out of its lists; annulling
// the numbering clears every row of the day, so their issued documents are
// named too, and Cancel keeps their numbers.
TEST_F(WindowRegister, AnnullingNamesTheIssuedDocumentsTheListLeavesOut) {
    savedDay([] {
        Data().DayBookTable(DayField::InvoiceNumber, 1) = "00041"; // Zeta Pesca, 00300
    });
    // 00300's invoice was written to page files before the customer was
    // excluded.
    fx.app.write("2024_fat/20240115/00300_FAT_00041_20240115_00077_2200_11.txt", "page");
    Data().Customers(CustomerField::Excluded, 3) = "ESCLUSO";
    const WindowUnderTest& w = kWindows[1];
    ASSERT_TRUE(w.open());
    ASSERT_EQ(numbers(w.invoices()).size(), 2); // 00300 left out
    DialogScript::answer(plat::vbCancel);
    w.annul();
    ASSERT_FALSE(DialogScript::messages().isEmpty());
    EXPECT_TRUE(DialogScript::messages().last().contains("fattura 00041 del cliente 00300"))
        << DialogScript::messages().last().toStdString();
    EXPECT_EQ(marksOf(Data().DayBookTable).value("FAT 00300"), "00041");
    EXPECT_EQ(marksOnDisk().value("FAT 00300"), "00041");
    closeWith(w);
}

} // namespace

// A number typed with "Modifica FAT" / "Modifica NA" goes on the customer's
// rows with its counter: when the document's print then fails (here its
// customer is not in the registry) the rows and the stored last number still
// agree, and the next save of the day puts both on disk together, so the
// number is never given to another document.
TEST_F(WindowRegister, ATypedNumberGoesWithItsCounterWhenThePrintFails) {
    struct Door {
        const char* name;
        std::function<void(DocumentKind, const QString&)> select;
        std::function<void(DocumentKind)> dblClick;
    };
    const auto select = [](auto& w, DocumentKind kind, const QString& code) {
        const bool invoice = kind == DocumentKind::Invoice;
        invoice ? w.ShowInvoiceMode() : w.ShowCreditNoteMode();
        const int row = EntryOfCustomer(invoice ? w.InvoiceEntries : w.CreditNoteEntries, code);
        ASSERT_GT(row, 0);
        (invoice ? w.MList2 : w.ListNA)->setCurrentRow(row - 1);
    };
    const Door doors[] = {
        {"invoice window",
         [&](DocumentKind kind, const QString& code) {
             ZFatture& w = TheForm<ZFatture>();
             w.Stampale->setChecked(true);
             select(w, kind, code);
         },
         [](DocumentKind kind) {
             ZFatture& w = TheForm<ZFatture>();
             kind == DocumentKind::Invoice ? w.MList2_DblClick() : w.ListNA_DblClick();
         }},
        {"operator window",
         [&](DocumentKind kind, const QString& code) {
             select(TheForm<ZFattureQUBEX>(), kind, code);
         },
         [](DocumentKind kind) {
             ZFattureQUBEX& w = TheForm<ZFattureQUBEX>();
             kind == DocumentKind::Invoice ? w.MList2_DblClick() : w.ListNA_DblClick();
         }},
    };
    const struct {
        DocumentKind kind;
        const char* typed;
        const char* mark;   // "FAT 00300" or "NAC 00300"
        const char* number; // as the rows carry it
        int fileLine;       // the counter's line of _2020_ncv.txt (from 0)
        qint32 counter;
    } cases[] = {
        {DocumentKind::Invoice, "45", "FAT 00300", "00045", 4, 45},
        {DocumentKind::CreditNote, "12", "NAC 00300", "NA012", 3, 12},
    };
    for (size_t i = 0; i < std::size(doors); ++i) {
        for (const auto& c : cases) {
            const bool invoice = c.kind == DocumentKind::Invoice;
            SCOPED_TRACE(std::string(doors[i].name) + (invoice ? ": invoice" : ": credit note"));
            const WindowUnderTest& w = kWindows[i];
            savedDay();
            Data().Customers(CustomerField::Code, 3) = "00399"; // 00300 no longer known
            ASSERT_TRUE(w.open());
            DialogScript::answer(plat::vbOK); // "lascia vuoti i numeri ..."
            (invoice ? w.correctInvoice : w.correctCreditNote)(
                EntryOfCustomer(invoice ? w.invoices() : w.creditNotes(), "00300") - 1,
                QString::fromUtf8(c.typed));
            doors[i].select(c.kind, "00300");
            for (int k = 0; k < 4; ++k)
                DialogScript::answer(plat::vbOK);
            doors[i].dblClick(c.kind);
            EXPECT_TRUE(DialogScript::messages().join('\n').contains("00300"))
                << DialogScript::messages().join('|').toStdString();
            EXPECT_TRUE(rec->documents().isEmpty());
            DialogScript::clear();
            // In memory the rows carry the number, and the last number as
            // the documents leave it follows them at once...
            EXPECT_EQ(marksOf(Data().DayBookTable).value(c.mark), c.number);
            EXPECT_EQ(LastNumberOfDocuments(CounterOf(c.kind)), c.counter);
            // ... and a plain save of the day writes both.
            ASSERT_TRUE(SaveDayBook());
            EXPECT_EQ(marksOnDisk().value(c.mark), c.number);
            const QStringList counters =
                QString::fromLatin1(disk().value("_2020_ncv.txt")).split("\r\n");
            EXPECT_EQ(counters.value(c.fileLine), QString::number(c.counter));
            w.unload();
        }
    }
}

// A number typed far above the last one and then put right for the same
// document: the counter comes back to what the documents carry, never below
// the number on the disk, and the correction is asked about only against
// numbers other than the wrong one (the disk's, another document's). A save
// writes the counter the correction leaves, and the next numbering goes on
// from it.
TEST_F(WindowRegister, ANumberTypedWrongAndPutRightBringsTheCounterBack) {
    const struct {
        const char* what;
        DocumentKind kind;
        const char* other;  // typed high for the other customer first ("": none)
        bool saved;         // the day saved with the wrong number before it is put right
        const char* right;  // the number put in place of 999
        qint32 asked;       // the last number the question names; 0: none asked
        qint32 counter;     // in memory and in _2020_ncv.txt afterwards
        const char* offers; // what the next numbering proposes; "": nothing left to number
    } cases[] = {
        {"invoice put right", DocumentKind::Invoice, "", false, "41", 0, 41, "42"},
        {"invoice put right after a save", DocumentKind::Invoice, "", true, "41", 999, 999, "1000"},
        {"invoice, another typed high", DocumentKind::Invoice, "500", false, "41", 500, 500, "501"},
        {"credit note put right", DocumentKind::CreditNote, "", false, "8", 0, 8, "9"},
        {"credit note put right after a save", DocumentKind::CreditNote, "", true, "8", 999, 999,
         "1000"},
        {"credit note, another typed high", DocumentKind::CreditNote, "500", false, "8", 500, 500,
         ""},
    };
    for (const WindowUnderTest& w : kWindows) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            const bool invoice = c.kind == DocumentKind::Invoice;
            const auto correct = [&](const char* code, const char* typed) {
                const TextTable& entries = invoice ? w.invoices() : w.creditNotes();
                (invoice ? w.correctInvoice : w.correctCreditNote)(
                    EntryOfCustomer(entries, QString::fromLatin1(code)) - 1,
                    QString::fromLatin1(typed));
            };
            // The last number as the documents leave it: what a save writes.
            const auto counter = [&c] { return LastNumberOfDocuments(CounterOf(c.kind)); };
            savedDay(); // last invoice 40, last credit note 7, on the disk
            ASSERT_TRUE(w.open());
            // Each number typed high leaves the ones below it empty: OK.
            if (*c.other) {
                DialogScript::answer(plat::vbOK);
                correct("00300", c.other);
            }
            DialogScript::answer(plat::vbOK);
            correct("00123", "999");
            ASSERT_EQ(DialogScript::messages().filter("lascia vuoti i numeri").size(),
                      *c.other ? 2 : 1);
            ASSERT_EQ(counter(), 999);
            if (c.saved) {
                ASSERT_TRUE(SaveDayBook());
            }
            DialogScript::clear();
            if (c.asked) DialogScript::answer(plat::vbOK);
            correct("00123", c.right);
            const TextTable& entries = invoice ? w.invoices() : w.creditNotes();
            EXPECT_EQ(
                DocumentNumberValue(entries(EntryField::Number, EntryOfCustomer(entries, "00123"))),
                QString::fromLatin1(c.right).toInt());
            EXPECT_EQ(AtOrBelowQuestionsAsked(),
                      c.asked ? QList<qint32>{c.asked} : QList<qint32>{});
            // Put right, the number leaves nothing empty.
            EXPECT_TRUE(DialogScript::messages().filter("lascia vuot").isEmpty())
                << DialogScript::messages().join('|').toStdString();
            EXPECT_EQ(counter(), c.counter);
            ASSERT_TRUE(SaveDayBook());
            EXPECT_EQ(QString::fromLatin1(disk().value("_2020_ncv.txt"))
                          .split("\r\n")
                          .value(invoice ? 4 : 3),
                      QString::number(c.counter));
            // The next numbering of the list goes on from the counter.
            DialogScript::clear();
            if (*c.offers) {
                DialogScript::input(QString());
            } else {
                DialogScript::answer(plat::vbOK);
            }
            (invoice ? w.numberInvoices : w.numberCreditNotes)();
            ASSERT_FALSE(DialogScript::log().isEmpty());
            if (*c.offers) {
                EXPECT_EQ(DialogScript::log().first().defaultText, c.offers);
            } else {
                EXPECT_TRUE(
                    DialogScript::log().first().text.contains("ha già un numero registrato"))
                    << DialogScript::log().first().text.toStdString();
            }
            EXPECT_EQ(DialogScript::pending(), 0);
            w.unload();
        }
    }
}

// A number typed far above the last one and then annulled with the rest of
// the numbering never holds the counter up: it stays the disk's, in memory
// and in the file the annulment saves.
TEST_F(WindowRegister, AnnullingATypedNumberBringsTheCounterBack) {
    for (const WindowUnderTest& w : kWindows) {
        for (const DocumentKind kind : {DocumentKind::Invoice, DocumentKind::CreditNote}) {
            const bool invoice = kind == DocumentKind::Invoice;
            SCOPED_TRACE(std::string(w.name) + (invoice ? ": invoice" : ": credit note"));
            savedDay(); // last invoice 40, last credit note 7, on the disk
            ASSERT_TRUE(w.open());
            DialogScript::answer(plat::vbOK); // "lascia vuoti i numeri ..."
            (invoice ? w.correctInvoice : w.correctCreditNote)(0, "999");
            const auto counter = [invoice] {
                return invoice ? Numbers().LastInvoiceNumber : Numbers().LastCreditNoteNumber;
            };
            // Typing moves no counter: the save writes what the documents carry.
            ASSERT_EQ(counter(), invoice ? 40 : 7);
            DialogScript::clear();
            DialogScript::answer(plat::vbOK);
            w.annul();
            EXPECT_EQ(counter(), invoice ? 40 : 7);
            EXPECT_EQ(marksOf(Data().DayBookTable).value(invoice ? "FAT 00123" : "NAC 00123"), "");
            EXPECT_EQ(QString::fromLatin1(disk().value("_2020_ncv.txt"))
                          .split("\r\n")
                          .value(invoice ? 4 : 3),
                      invoice ? "40" : "7");
            EXPECT_EQ(DialogScript::pending(), 0);
            w.unload();
        }
    }
}

// A number corrected past the next one would leave the numbers between never
// given: it asks first, naming them, Cancel the default; Cancel leaves the
// lists, the day, the counters and the register as they were, OK gives the
// number and the save writes it as the last. The next number, a number below
// the last, one that closes a gap and one put back after a slip leave
// nothing empty and never ask it; a number moved past the next from its own
// asks once, naming it with the rest. The day carries invoices 41 (00300) and
// 42 (00123) and credit note NA008 (00123); the disk's last numbers are 40
// and 7. Each case corrects 00205's invoice or 00300's credit note, after
// the corrections `before` (each answered OK).
TEST_F(WindowRegister, ACorrectionPastTheNextNumberAsksForTheNumbersItSkips) {
    struct Step {
        const char* code;
        const char* typed;
    };
    struct Case {
        const char* what;
        DocumentKind kind;
        std::vector<Step> before;
        const char* typed;
        const char* kept;     // the entry's number once given
        qint32 atOrBelow;     // the last number "non supera" names; 0: not asked
        qint32 saved;         // the last number the save then writes
        const char* gap = ""; // how the gap question begins; "": not asked
    };
    const Case cases[] = {
        {"invoice, the next number", DocumentKind::Invoice, {}, "43", "00043", 0, 43},
        {"invoice, one number skipped",
         DocumentKind::Invoice,
         {},
         "44",
         "00044",
         0,
         44,
         "Attenzione: Il numero di fattura 44 lascia vuoto il numero 43 (l'ultimo numero dato è "
         "42): non saranno più dati.\r\nIl numero va a: la fattura 00044 del 15/01/2024 di "
         "Trattoria Lido (00205)"},
        {"invoice, far past the next",
         DocumentKind::Invoice,
         {},
         "999",
         "00999",
         0,
         999,
         "Attenzione: Il numero di fattura 999 lascia vuoti i numeri 43–998 (l'ultimo numero "
         "dato è 42)"},
        {"invoice, below the last", DocumentKind::Invoice, {}, "12", "00012", 42, 42},
        {"invoice, closing the gap another correction left",
         DocumentKind::Invoice,
         {{"00123", "44"}},
         "42",
         "00042",
         44,
         44},
        {"invoice, past what another correction left",
         DocumentKind::Invoice,
         {{"00123", "44"}},
         "46",
         "00046",
         0,
         46,
         "Attenzione: Il numero di fattura 46 lascia vuoto il numero 45 (l'ultimo numero dato è "
         "44)"},
        {"invoice, its own number moved past the next",
         DocumentKind::Invoice,
         {{"00205", "43"}},
         "46",
         "00046",
         0,
         46,
         "Attenzione: Il numero di fattura 46 lascia vuoti i numeri 43–45 (l'ultimo numero "
         "dato è 42): non saranno più dati.\r\nIl numero 00043, che la fattura del 15/01/2024 "
         "di Trattoria Lido (00205) lascia, resta vuoto: non sarà più dato.\r\nIl numero va a: "
         "la fattura 00046 del 15/01/2024 di Trattoria Lido (00205)"},
        {"invoice, put back after a slip",
         DocumentKind::Invoice,
         {{"00205", "500"}},
         "43",
         "00043",
         0,
         43},
        {"credit note, the next number", DocumentKind::CreditNote, {}, "9", "NA009", 0, 9},
        {"credit note, past the next",
         DocumentKind::CreditNote,
         {},
         "12",
         "NA012",
         0,
         12,
         "Attenzione: Il numero di nota di accredito 12 lascia vuoti i numeri 9–11 (l'ultimo "
         "numero dato è 8): non saranno più dati.\r\nIl numero va a: la nota di accredito NA012 "
         "del 15/01/2024 di Nuovo Mare (00300)"},
        {"credit note, below the last", DocumentKind::CreditNote, {}, "3", "NA003", 8, 8},
        {"credit note, closing the gap another correction left",
         DocumentKind::CreditNote,
         {{"00123", "10"}},
         "8",
         "NA008",
         10,
         10},
        {"credit note, its own number moved past the next",
         DocumentKind::CreditNote,
         {{"00300", "9"}},
         "12",
         "NA012",
         0,
         12,
         "Attenzione: Il numero di nota di accredito 12 lascia vuoti i numeri 9–11 (l'ultimo "
         "numero dato è 8): non saranno più dati.\r\nIl numero NA009, che la nota di accredito "
         "del 15/01/2024 di Nuovo Mare (00300) lascia, resta vuoto: non sarà più dato.\r\nIl "
         "numero va a: la nota di accredito NA012 del 15/01/2024 di Nuovo Mare (00300)"},
        {"credit note, put back after a slip",
         DocumentKind::CreditNote,
         {{"00300", "70"}},
         "9",
         "NA009",
         0,
         9},
    };
    for (const WindowUnderTest& w : kWindows) {
        for (const Case& c : cases) {
            const bool invoice = c.kind == DocumentKind::Invoice;
            for (const int answer : {plat::vbCancel, plat::vbOK}) {
                if (answer == plat::vbCancel && !*c.gap) continue;
                SCOPED_TRACE(std::string(w.name) + ": " + c.what +
                             (answer == plat::vbOK ? "" : ", Cancel"));
                savedDay([] {
                    Data().DayBookTable(DayField::InvoiceNumber, 1) = "00041"; // 00300
                    Data().DayBookTable(DayField::InvoiceNumber, 2) = "00042"; // 00123
                    Data().DayBookTable(DayField::InvoiceNumber, 4) = "NA008"; // 00123
                });
                ASSERT_TRUE(w.open());
                const auto correct = [&](const char* code, const char* typed) {
                    const TextTable& entries = invoice ? w.invoices() : w.creditNotes();
                    const int row = EntryOfCustomer(entries, QString::fromLatin1(code));
                    ASSERT_GT(row, 0) << code;
                    (invoice ? w.correctInvoice : w.correctCreditNote)(row - 1,
                                                                       QString::fromUtf8(typed));
                };
                for (const Step& step : c.before) {
                    for (int k = 0; k < 3; ++k)
                        DialogScript::answer(plat::vbOK);
                    correct(step.code, step.typed);
                    DialogScript::clear();
                }
                const QMap<QString, QByteArray> before = disk();
                const TextTable dayBefore = Data().DayBookTable;
                const TextTable invoicesBefore = w.invoices(), notesBefore = w.creditNotes();
                const LastNumbers numbersBefore = Numbers();
                if (c.atOrBelow) DialogScript::answer(plat::vbOK);
                if (*c.gap) DialogScript::answer(answer);
                const char* code = invoice ? "00205" : "00300";
                correct(code, c.typed);
                EXPECT_EQ(AtOrBelowQuestionsAsked(),
                          c.atOrBelow ? QList<qint32>{c.atOrBelow} : QList<qint32>{});
                const QList<plat::ShownBox> gaps = [] {
                    QList<plat::ShownBox> out;
                    for (const plat::ShownBox& b : DialogScript::log())
                        if (b.text.contains("lascia vuot")) out << b;
                    return out;
                }();
                ASSERT_EQ(gaps.size(), *c.gap ? 1 : 0)
                    << DialogScript::messages().join('|').toStdString();
                EXPECT_EQ(DialogScript::pending(), 0);
                if (*c.gap) {
                    EXPECT_TRUE(gaps[0].text.startsWith(QString::fromUtf8(c.gap)))
                        << gaps[0].text.toStdString();
                    // The number the document leaves is said to stay empty
                    // only when it is one of those the question names.
                    EXPECT_EQ(gaps[0].text.contains(" lascia, resta vuoto"),
                              QString::fromUtf8(c.gap).contains(" lascia, resta vuoto"))
                        << gaps[0].text.toStdString();
                    EXPECT_EQ(gaps[0].buttons & 0x307, plat::vbOKCancel + plat::vbDefaultButton2);
                }
                if (answer == plat::vbCancel) {
                    EXPECT_EQ(w.invoices(), invoicesBefore);
                    EXPECT_EQ(w.creditNotes(), notesBefore);
                    EXPECT_EQ(Data().DayBookTable, dayBefore);
                    EXPECT_EQ(Numbers().LastInvoiceNumber, numbersBefore.LastInvoiceNumber);
                    EXPECT_EQ(Numbers().LastCreditNoteNumber, numbersBefore.LastCreditNoteNumber);
                    EXPECT_EQ(disk(), before);
                    w.unload();
                    continue;
                }
                const TextTable& entries = invoice ? w.invoices() : w.creditNotes();
                EXPECT_EQ(entries(EntryField::Number, EntryOfCustomer(entries, code)), c.kept);
                EXPECT_EQ(marksOf(Data().DayBookTable)
                              .value((invoice ? "FAT " : "NAC ") + QString::fromLatin1(code)),
                          c.kept);
                // The save writes the counter as the documents now leave it.
                ASSERT_TRUE(SaveDayBook());
                EXPECT_EQ(QString::fromLatin1(disk().value("_2020_ncv.txt"))
                              .split("\r\n")
                              .value(invoice ? 4 : 3),
                          QString::number(c.saved));
                w.unload();
            }
        }
    }
}

// The counter file lowered below an invoice and a credit note printed on an
// earlier day of the year (60 and NA020, for a customer not of this day):
// each window's numbering proposes the number above the printed one, and the
// save of the numbered day writes the numbers given after it.
TEST_F(WindowRegister, TheNumberingGoesAboveTheNumbersOnPaperOfTheYear) {
    for (const WindowUnderTest& w : kWindows) {
        SCOPED_TRACE(w.name);
        savedDay(); // last invoice 40, last credit note 7, on the disk
        InstallCounterSources();
        Day().DayKey = "20240114";
        ASSERT_TRUE(
            ClearDocumentsForPaper({{IssuedKind::Invoice, 60, "00999", QByteArray(20, 'a')},
                                    {IssuedKind::CreditNote, 20, "00999", QByteArray(20, 'b')}}));
        Day().DayKey = "20240115";
        // The counter lines lowered by hand below the paper.
        Numbers() = LastNumbers{0, 0, 7, 40};
        ASSERT_TRUE(SaveLastNumbers());
        ASSERT_EQ(QString::fromLatin1(disk().value("_2020_ncv.txt")).split("\r\n").mid(3, 2),
                  (QStringList{"7", "40"}));
        ASSERT_TRUE(w.open());
        DialogScript::clear();
        DialogScript::input(QString()); // Cancel: only the proposal is looked at
        w.numberInvoices();
        DialogScript::input(QString());
        w.numberCreditNotes();
        ASSERT_EQ(DialogScript::log().size(), 2);
        EXPECT_EQ(DialogScript::log()[0].defaultText, "61");
        EXPECT_EQ(DialogScript::log()[1].defaultText, "21");
        DialogScript::input("61");
        w.numberInvoices();
        DialogScript::input("21");
        w.numberCreditNotes();
        EXPECT_EQ(numbers(w.invoices()), (QStringList{"00061", "00062", "00063"}));
        EXPECT_EQ(DialogScript::pending(), 0);
        closeWith(w);
        ASSERT_TRUE(SaveDayBook());
        EXPECT_EQ(QString::fromLatin1(disk().value("_2020_ncv.txt")).split("\r\n").mid(3, 2),
                  (QStringList{"22", "63"}));
    }
}

// Printing one document issues it: its question names the document and its
// customer and has Cancel as the default, and Cancel prints nothing, writes
// nothing and leaves the window's boxes and the printer as they were.
TEST_F(WindowRegister, PrintingOneDocumentAsksWithCancelAsTheDefault) {
    struct Door {
        const char* name;
        std::function<void()> prepare, dblClick;
    } doors[] = {
        {"invoice window",
         [] {
             ZFatture& w = TheForm<ZFatture>();
             w.Stampale->setChecked(true);
             w.Tutte->setChecked(true);
             w.Paginax2->setChecked(true);
             w.ShowInvoiceMode();
             w.MList2->setCurrentRow(0);
         },
         [] { TheForm<ZFatture>().MList2_DblClick(); }},
        {"operator window",
         [] {
             ZFattureQUBEX& w = TheForm<ZFattureQUBEX>();
             w.Tutte->setChecked(true);
             w.ShowInvoiceMode();
             w.MList2->setCurrentRow(0);
         },
         [] { TheForm<ZFattureQUBEX>().MList2_DblClick(); }},
    };
    for (size_t i = 0; i < std::size(doors); ++i) {
        SCOPED_TRACE(doors[i].name);
        const WindowUnderTest& w = kWindows[i];
        savedDay([] {
            TextTable& t = Data().DayBookTable;
            t(DayField::InvoiceNumber, 1) = "00041";
            t(DayField::InvoiceNumber, 2) = "00042";
            t(DayField::InvoiceNumber, 3) = "00043";
        });
        ASSERT_TRUE(w.open());
        doors[i].prepare();
        // Each window wants the other orientation for its print.
        const int orientation = i == 0 ? plat::vbPRORPortrait : plat::vbPRORLandscape;
        plat::CurrentPrinter().setOrientation(orientation);
        const QMap<QString, QByteArray> before = disk();
        const auto ticksNow = [i] {
            return i == 0 ? QList<bool>{TheForm<ZFatture>().Tutte->isChecked(),
                                        TheForm<ZFatture>().Paginax2->isChecked()}
                          : QList<bool>{TheForm<ZFattureQUBEX>().Tutte->isChecked()};
        };
        const QList<bool> ticks = ticksNow();
        DialogScript::clear();
        DialogScript::answer(plat::vbCancel);
        doors[i].dblClick();
        ASSERT_FALSE(DialogScript::log().isEmpty());
        const plat::ShownBox& asked = DialogScript::log().first();
        EXPECT_TRUE(asked.text.contains(
            "OK per stampare la fattura 00041 del 15/01/2024 di Zeta Pesca (00300) ..."))
            << asked.text.toStdString();
        // The question says how the printer stands and what the print makes
        // of it, without contradicting itself; OK, its default, prints.
        EXPECT_TRUE(asked.text.startsWith(i == 0 ? "Stampante VERTICALE" : "Stampante ORIZZONTALE"))
            << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains(i == 0 ? "La stampa porta la stampante in ORIZZONTALE"
                                               : "La stampa porta la stampante in VERTICALE"))
            << asked.text.toStdString();
        EXPECT_FALSE(asked.text.contains("Disporre")) << asked.text.toStdString();
        EXPECT_EQ(asked.buttons & plat::vbDefaultButton2, 0);
        EXPECT_TRUE(rec->documents().isEmpty());
        EXPECT_EQ(disk(), before);
        EXPECT_EQ(plat::CurrentPrinter().Orientation(), orientation);
        EXPECT_EQ(ticksNow(), ticks);

        // Printed, then its price changed: printing it again under its
        // number asks the register's question after the print's own, and
        // Cancel there leaves the boxes, the layout flags and the printer
        // as they were too. The invoice window prints in a graphic layout
        // now ("Personalizzata 2" and "Completa"), which wants the sheet
        // upright.
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        doors[i].dblClick();
        const qsizetype onPaper = rec->documents().size();
        ASSERT_GE(onPaper, 1);
        // Zeta Pesca's sale, wherever the window's sort put it.
        TextTable& day = Data().DayBookTable;
        for (int r = 1; r <= day.rowCount(); ++r)
            if (day(DayField::CustomerName, r) == "Zeta Pesca") day(DayField::Price, r) = "11";
        doors[i].prepare();
        if (i == 0) {
            TheForm<ZFatture>().Check1->setChecked(true);
            TheForm<ZFatture>().Completa->setChecked(true);
        }
        plat::CurrentPrinter().setOrientation(plat::vbPRORLandscape);
        const InvoiceLayoutFlags flags = InvoiceFlags();
        const QMap<QString, QByteArray> printed = disk();
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        DialogScript::answer(plat::vbCancel);
        doors[i].dblClick();
        const QStringList asked2 = DialogScript::messages();
        ASSERT_GE(asked2.size(), 2);
        EXPECT_TRUE(asked2[1].startsWith("Questi numeri sono già su documenti stampati"))
            << asked2.join(" | ").toStdString();
        EXPECT_EQ(rec->documents().size(), onPaper);
        EXPECT_EQ(disk(), printed);
        EXPECT_EQ(plat::CurrentPrinter().Orientation(), plat::vbPRORLandscape);
        EXPECT_EQ(ticksNow(), ticks);
        EXPECT_EQ(InvoiceFlags().CompleteInvoiceLayout, flags.CompleteInvoiceLayout);
        EXPECT_EQ(InvoiceFlags().CustomInvoiceLayout, flags.CustomInvoiceLayout);
        w.unload();
    }
}

// A printed invoice whose number is corrected and then given back: the
// number it has on paper is its own, so giving it back asks nothing about
// the last number, though the day's other invoices carry higher ones.
TEST_F(WindowRegister, APrintedInvoiceGivenBackItsOwnNumberIsNotAskedAbout) {
    for (const WindowUnderTest& w : kWindows) {
        SCOPED_TRACE(w.name);
        savedDay([] {
            TextTable& t = Data().DayBookTable;
            t(DayField::InvoiceNumber, 1) = "00041";
            t(DayField::InvoiceNumber, 2) = "00042";
            t(DayField::InvoiceNumber, 3) = "00043";
        });
        ASSERT_TRUE(w.open());
        for (int k = 0; k < 4; ++k)
            DialogScript::answer(plat::vbOK);
        w.printOne();
        ASSERT_FALSE(rec->documents().isEmpty());
        const auto zeta = [&w] { return EntryOfCustomer(w.invoices(), "00300"); };
        ASSERT_EQ(w.invoices()(EntryField::Number, zeta()), "00041");
        DialogScript::clear();
        for (int k = 0; k < 4; ++k)
            DialogScript::answer(plat::vbOK);
        w.correctInvoice(zeta() - 1, "44");
        ASSERT_EQ(w.invoices()(EntryField::Number, zeta()), "00044");
        DialogScript::clear();
        for (int k = 0; k < 4; ++k)
            DialogScript::answer(plat::vbOK);
        w.correctInvoice(zeta() - 1, "41");
        EXPECT_EQ(w.invoices()(EntryField::Number, zeta()), "00041");
        EXPECT_EQ(AtOrBelowQuestionsAsked(), QList<qint32>{})
            << DialogScript::messages().join(" | ").toStdString();
        // Another customer's invoice, not on paper, given a number below the
        // last is asked about as before.
        DialogScript::clear();
        DialogScript::answer(plat::vbCancel);
        const int other = EntryOfCustomer(w.invoices(), "00123");
        ASSERT_GT(other, 0);
        const QString had = w.invoices()(EntryField::Number, other);
        w.correctInvoice(other - 1, "40");
        EXPECT_EQ(AtOrBelowQuestionsAsked(), QList<qint32>{43});
        EXPECT_EQ(w.invoices()(EntryField::Number, other), had);
        w.unload();
    }
}
