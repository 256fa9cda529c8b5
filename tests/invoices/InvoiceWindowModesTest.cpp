// Both invoice windows as the agent meets them: which list is the active one
// after clicks, keys and pointer moves, with the caption, the boxes and the
// hint line that go with it; the caption once a print is over; and what
// closing says about numbers still to be saved.

#include "core/Form.h"
#include "core/LastNumbers.h"
#include "InvoiceFixture.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/ZFatture.h"
#include "invoices/ZFattureQUBEX.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "store/DayBook.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

namespace {

using plat::DialogScript;

const QString kInvoiceHint = QStringLiteral("Fatture - doppio click per stampare");
const QString kCreditNoteHint = QStringLiteral("Note di accredito - doppio click per stampare");
const QString kReminder = QStringLiteral(
    "Per salvare i numeri di fattura \r\nsalvare i dati prima di chiudere il programma.");

// Both lists numbered in the lists only (41, 42 and NA007, NA008).
template <class W> void numberLists(W& w) {
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    DialogScript::input("7");
    w.MenuAutoNA_Click();
}

template <class W> class InvoiceWindowModes : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();

    void SetUp() override {
        Numbers().LastInvoiceNumber = 40;
        Numbers().LastCreditNoteNumber = 6;
        // Two invoices and two credit notes, none of them the same
        // customer's first in both lists.
        Data().DayBookTable = DayBookOf({
            {"0001", "Zeta Pesca", "00300", "Orata", "37.2", "2", "10"},
            {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1", "12"},
            {"0003", "Trattoria Lido", "00205", "Gamberi", "37.1", "1", "-30", "22"},
            {"0004", "Zeta Pesca", "00300", "Orata", "37.2", "1", "-10"},
        });
        DayBookRowCount() = 4;
        ASSERT_TRUE(SaveDayBook()); // the day as on the disk, as a day opened is
    }
    void TearDown() override { UnloadForm<W>(); }

    W& open() {
        W& w = TheForm<W>();
        EXPECT_TRUE(w.Form_Load());
        w.show();
        return w;
    }
    // A press and release of the left button on a line, as a click makes
    // them (the list's viewport gets the mouse).
    static void click(QListWidget* list, int row) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(list->viewport(), &e);
        }
    }
    static void key(QWidget* to, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &e);
    }
    // The lines of a list shown selected.
    static QString selected(const QListWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) rows << QString::number(i);
        return rows.join(',');
    }
    // What the window shows of the list it works on.
    static QStringList shown(const W& w) {
        return {w.InvoiceMode ? "fatture" : "note",
                w.windowTitle(),
                w.MenuZepa2->text(),
                w.Label1[3]->text(),
                w.Text1[1]->text(),
                w.Text1[3]->text(),
                selected(w.MList2),
                selected(w.ListNA)};
    }
    // The same, as it should be with the invoice (or credit-note) list
    // active on line `row`, the only line selected in either list.
    static QStringList expected(const W& w, bool invoices, int row) {
        const TextTable& entries = invoices ? w.InvoiceEntries : w.CreditNoteEntries;
        return {invoices ? "fatture" : "note",
                invoices ? "Stampa Fatture del 15/01/2024"
                         : "Stampa Note di Accredito del 15/01/2024",
                invoices ? "AnnullaNum_FAT" : "AnnullaNum_NA",
                invoices ? "numero fattura" : "num.Nota acc.",
                entries(EntryField::Name, row + 1),
                entries(EntryField::Number, row + 1),
                invoices ? QString::number(row) : QString(),
                invoices ? QString() : QString::number(row)};
    }
    // Closes the window; `reminder` says whether the reminder to save the
    // numbers is to be told.
    static QStringList close(W& w, bool writesNumbers, bool reminder) {
        if (writesNumbers) DialogScript::answer(plat::vbOK);
        if (reminder) DialogScript::answer(plat::vbOK);
        const qsizetype before = DialogScript::messages().size();
        w.close();
        return DialogScript::messages().mid(before);
    }
};

using Windows = ::testing::Types<ZFatture, ZFattureQUBEX>;
TYPED_TEST_SUITE(InvoiceWindowModes, Windows);

// The list the agent clicks, keys in or steps through with F8 and F9 becomes
// the active one at once, whatever had the focus: a click on a credit note
// while the credit-note list already has the focus (the window gave it its
// first focus) shows that credit note, under the credit notes' caption and
// hint line, and the other list loses its selection.
TYPED_TEST(InvoiceWindowModes, TheListTheAgentActsOnIsTheActiveOne) {
    using W = TypeParam;
    W& w = this->open();
    numberLists(w);
    ASSERT_EQ(w.MList2->count(), 2);
    ASSERT_EQ(w.ListNA->count(), 2);
    const struct {
        const char* what;
        std::function<void()> act;
        bool invoices;
        int row;
    } steps[] = {
        {"the invoices shown, the window's first focus on the credit notes",
         [&] {
             w.ShowInvoiceMode();
             w.ListNA->setFocus(Qt::ActiveWindowFocusReason);
         },
         true, 0},
        {"a click on the second credit note", [&] { this->click(w.ListNA, 1); }, false, 1},
        {"a click on the second invoice", [&] { this->click(w.MList2, 1); }, true, 1},
        {"a click on the first credit note", [&] { this->click(w.ListNA, 0); }, false, 0},
        {"a click on the credit note shown", [&] { this->click(w.ListNA, 0); }, false, 0},
        {"F9", [&] { w.previewKeyDown(plat::vbKeyF9, 0); }, true, 0},
        {"a key on the credit-note list, which has the focus",
         [&] {
             w.ListNA->setFocus(Qt::ActiveWindowFocusReason);
             this->key(w.ListNA, Qt::Key_Down);
         },
         false, 1},
        {"F8", [&] { w.previewKeyDown(plat::vbKeyF8, 0); }, true, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(this->shown(w), this->expected(w, step.invoices, step.row));
        EXPECT_EQ(w.Label3->text(), step.invoices ? kInvoiceHint : kCreditNoteHint);
    }
    this->close(w, true, true);
}

// The hint line reads the invoices' line when the window opens, wherever
// the pointer stands; it changes only while the pointer moves: over a list
// to what a click there does, and back to the active list's line once the
// pointer leaves the list.
TYPED_TEST(InvoiceWindowModes, TheHintLineFollowsTheModeAndThePointersMoves) {
    using W = TypeParam;
    W& w = this->open();
    QList<QObject*> under = {w.ListNA, w.ListNA->viewport(), w.MList2->viewport()};
    if constexpr (std::is_same_v<W, ZFattureQUBEX>) under << w.Client << w.Picture1;
    for (QObject* at : under) {
        SCOPED_TRACE(at->objectName().toStdString());
        SendPointerEvent(at, QEvent::Enter); // the window opened under the pointer
        EXPECT_EQ(w.Label3->text(), kInvoiceHint);
    }
    const struct {
        bool creditNotes; // the credit-note list made the active one first
        QObject* over;
        QEvent::Type event;
        QString hint;
    } steps[] = {
        {false, w.ListNA->viewport(), QEvent::MouseMove, kCreditNoteHint},
        {false, w.ListNA, QEvent::Leave, kInvoiceHint},
        {false, w.MList2->viewport(), QEvent::MouseMove, kInvoiceHint},
        {true, w.MList2, QEvent::Enter, kCreditNoteHint},
        {true, w.MList2->viewport(), QEvent::MouseMove, kInvoiceHint},
        {true, w.MList2->viewport(), QEvent::Leave, kCreditNoteHint},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.event));
        if (step.creditNotes) w.ShowCreditNoteMode();
        SendPointerEvent(step.over, step.event);
        EXPECT_EQ(w.Label3->text(), step.hint);
    }
    this->close(w, false, false);
}

// The question before every document is printed names the documents the
// day has, kind by kind: a day without credit notes says nothing of them.
TYPED_TEST(InvoiceWindowModes, ThePrintAllQuestionNamesOnlyTheDocumentsTheDayHas) {
    using W = TypeParam;
    const QString invoices = "Fatture del 15/01/2024: 00041 Bar Marino (00123), 00042 Zeta Pesca "
                             "(00300)";
    const QString creditNotes = "Note di accredito del 15/01/2024: NA007 Trattoria Lido (00205), "
                                "NA008 Zeta Pesca (00300)";
    const TextTable day = Data().DayBookTable;
    TextTable invoicesOnly = day;
    invoicesOnly.removeRow(4);
    invoicesOnly.removeRow(3);
    const struct {
        const char* what;
        TextTable day;
        QStringList named;
    } cases[] = {
        {"invoices and credit notes", day, {invoices, creditNotes}},
        {"invoices only", invoicesOnly, {invoices}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Data().DayBookTable = c.day;
        W& w = this->open();
        DialogScript::input("41");
        w.MenuNumAuto_Click();
        if (w.ListNA->count() > 0) {
            DialogScript::input("7");
            w.MenuAutoNA_Click();
        }
        w.Tutte->setChecked(true);
        DialogScript::answer(plat::vbCancel);
        w.Command3_Click();
        const QString asked = DialogScript::messages().last();
        const QStringList lines = asked.split("\r\n");
        for (const QString& line : c.named)
            EXPECT_TRUE(lines.contains(line)) << asked.toStdString();
        EXPECT_EQ(asked.count("del 15/01/2024: "), c.named.size()) << asked.toStdString();
        EXPECT_FALSE(asked.contains("senza numero")) << asked.toStdString();
        EXPECT_FALSE(asked.contains("()")) << asked.toStdString();
        DialogScript::answer(plat::vbCancel); // the numbers not written at closing
        this->close(w, false, false);
        UnloadForm<W>();
    }
}

// A document printed alone shows its pages' progress in the caption; once
// the print is over, before "Pronto per nuova operazione" is said, the
// window's own caption is back: nothing says the print is still going.
TYPED_TEST(InvoiceWindowModes, ACaptionSaysAPrintIsGoingOnlyWhileItIs) {
    using W = TypeParam;
    W& w = this->open();
    numberLists(w);
    if constexpr (!std::is_same_v<W, ZFattureQUBEX>) w.Personalizzata->setChecked(true);
    for (const bool invoice : {true, false}) {
        SCOPED_TRACE(invoice ? "invoice" : "credit note");
        QListWidget* list = invoice ? w.MList2 : w.ListNA;
        this->click(list, 0);
        const QString code =
            (invoice ? w.InvoiceEntries : w.CreditNoteEntries)(EntryField::Code, 1);
        const QString caption = w.windowTitle();
        CaptionLog log(&w);
        DialogScript::answer(plat::vbOK); // the question
        DialogScript::answer(plat::vbOK); // Pronto per nuova operazione
        invoice ? w.MList2_DblClick() : w.ListNA_DblClick();
        EXPECT_TRUE(log.captions.contains(code + " Pagina 1 di 1 in corso..."))
            << log.captions.join('|').toStdString();
        EXPECT_EQ(w.windowTitle(), caption);
        EXPECT_TRUE(DialogScript::messages().last().startsWith("Pronto per nuova operazione"));
    }
    this->close(w, true, true);
}

// Closing reminds the agent to save the day only when the window gave
// numbers that the day file does not carry yet, and names them; after a
// print that saved them, after a reprint, or when nothing was numbered it
// says nothing of them.
TYPED_TEST(InvoiceWindowModes, ClosingRemindsOfUnsavedNumbersOnly) {
    using W = TypeParam;
    const struct {
        const char* what;
        std::function<void(W&)> use;
        bool writesNumbers; // the closing question is asked and answered OK
        QString unsaved;    // the reminder's second line; none: no reminder
    } cases[] = {
        {"nothing done", [](W&) {}, false, {}},
        {"numbers in the lists, written at closing", [](W& w) { numberLists(w); }, true,
         "Numeri non ancora salvati: fattura 00041 del 15/01/2024 di Bar Marino (00123), "
         "fattura 00042 del 15/01/2024 di Zeta Pesca (00300), nota di accredito NA007 del "
         "15/01/2024 di Trattoria Lido (00205), nota di accredito NA008 del 15/01/2024 di Zeta "
         "Pesca (00300)"},
        {"a number corrected",
         [](W& w) {
             w.ShowInvoiceMode();
             w.MList2->setCurrentRow(0);
             w.Text1[3]->setText("41");
             w.ModificaFAT_Click();
         },
         false, "Numeri non ancora salvati: fattura 00041 del 15/01/2024 di Zeta Pesca (00300)"},
        {"every document printed, numbers saved",
         [](W& w) {
             numberLists(w);
             w.Tutte->setChecked(true);
             DialogScript::answer(plat::vbOK); // the run's question
             DialogScript::answer(plat::vbOK); // quanto richiesto è stato fatto
             w.Command3_Click();
         },
         false,
         {}},
    };
    const TextTable day = Data().DayBookTable;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Data().DayBookTable = day;
        ASSERT_TRUE(SaveDayBook());
        W& w = this->open();
        c.use(w);
        ASSERT_EQ(DialogScript::pending(), 0);
        const QStringList told = this->close(w, c.writesNumbers, !c.unsaved.isEmpty());
        EXPECT_EQ(told.filter(kReminder),
                  c.unsaved.isEmpty() ? QStringList() : QStringList{kReminder + "\r\n" + c.unsaved})
            << told.join('\n').toStdString();
        UnloadForm<W>();
    }
    // A document printed again the next time: its number is saved already.
    W& w = this->open();
    w.ShowInvoiceMode();
    w.MList2->setCurrentRow(0);
    if constexpr (!std::is_same_v<W, ZFattureQUBEX>) w.Personalizzata->setChecked(true);
    DialogScript::answer(plat::vbOK); // the question
    DialogScript::answer(plat::vbOK); // Pronto per nuova operazione
    w.MList2_DblClick();
    EXPECT_TRUE(this->close(w, false, false).filter(kReminder).isEmpty());
}

} // namespace
