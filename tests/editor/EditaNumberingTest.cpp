// The editor window's transport-document numbers over days, "DSI" and a
// crash: the numbers go on from the stored last number, reach the disk with
// it when the day is saved (opening a document window saves nothing), and
// survive a reopen; a number past what the field holds is refused. Offscreen, with scripted message
// boxes.

#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "editor/AddRow.h"
#include "editor/EditorCommands.h"
#include "editor/EditorNotices.h"
#include "editor/RowStore.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/ListSink.h"
#include "store/NumberOwners.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace box;
using plat::DialogScript;

class EditaNumberingTest : public EditorDayTest {
protected:
    void SetUp() override {
        EditorDayTest::SetUp();
        // Earlier days issued transport documents up to 23.
        ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                     {LastNumbersTitle(), "0", "23", "0", "0"}));
        LoadLastNumbers();
    }

    Edita& open() {
        LoadDayBook();
        return TheEditor();
    }

    // Numbers typed by hand on the rows, the counters at invoice 40 and
    // credit note 7, and one sale of C0101 added.
    Edita& openWithTypedNumbers() {
        Settings().EditDocNumbers = kTrue;
        Numbers().LastInvoiceNumber = 40;
        Numbers().LastCreditNoteNumber = 7;
        Edita& e = open();
        addSale(e, QStringLiteral("C0101"));
        return e;
    }

    // One sale of customer `code` typed and added with F5.
    static void addSale(Edita& e, const QString& code) {
        EntryBoxes b = ValidSale();
        b[CustomerName] = QStringLiteral("Cliente ") + code;
        b[CustomerCode] = code;
        e.SetBoxes(b);
        e.Text1[Weight]->setText(QStringLiteral("21"));
        e.previewKeyDown(plat::vbKeyF5, 0);
    }

    // The transport numbers of the rows, in row order.
    static QStringList rowNumbers() {
        QStringList out;
        for (const TextRow& r : Data().DayBookTable.rows())
            out.append(r.at(DayField::TransportDocNumber - 1));
        return out;
    }
    // The transport numbers in the day file on disk, and the stored last
    // transport number on disk.
    static QStringList fileNumbers() {
        QStringList lines, out;
        plat::ReadLines(Day().DayFilePath, &lines);
        for (const QString& line : lines)
            out.append(ParseDayBookLine(line).value(DayField::TransportDocNumber - 1));
        return out;
    }
    static QString storedLast() {
        QStringList lines;
        plat::ReadLines(Paths().LastNumbersFilePath, &lines);
        return lines.value(2);
    }

    // The program dies with the editor open: what is only in memory is gone;
    // the next start reads the files again.
    static void crashAndRestart() {
        Data().DayBookChanged = false;
        UnloadForm<Edita>();
        Numbers() = LastNumbers{};
        Data().DayBookTable = TextTable();
        LoadLastNumbers();
    }
};

TEST_F(EditaNumberingTest, TheNumbersGoOnAcrossDaysAndDSIOpensWithoutSaving) {
    // The next day: its first customers go on from 23, not from 001.
    ChooseDay(app, QStringLiteral("20240316"));
    Edita& e = open();
    addSale(e, QStringLiteral("C0101")); // over the placeholder
    addSale(e, QStringLiteral("C0102"));
    addSale(e, QStringLiteral("C0101"));
    EXPECT_EQ(rowNumbers(), (QStringList{"024", "025", "024"}));
    // The counter takes the numbers the rows carry when the day is saved.
    EXPECT_EQ(Numbers().LastTransportDocNumber, 23);

    // "DSI" for the customer shown: its window gets the sale as stored, and
    // opening it saves nothing (a document's number reaches the disk with
    // the counter when the document is printed, or the day saved).
    const QStringList dayBefore = fileNumbers();
    const QString lastBefore = storedLast();
    QStringList shownSale;
    QStringList numbersOnDisk;
    QString lastOnDisk;
    EditorCommands c;
    c.showTransportDocs = [&] {
        shownSale = Modes().SelectedRowData;
        numbersOnDisk = fileNumbers();
        lastOnDisk = storedLast();
    };
    SetEditorCommands(c);
    e.Command30->click();
    EXPECT_EQ(shownSale.value(DayField::TransportDocNumber - 1), QStringLiteral("024"));
    EXPECT_EQ(shownSale.value(DayField::CustomerCode - 1), QStringLiteral("C0101"));
    EXPECT_EQ(numbersOnDisk, dayBefore);
    EXPECT_EQ(lastOnDisk, lastBefore);
    EXPECT_TRUE(DialogScript::log().isEmpty());

    // Saved (F7); a crash afterwards: the reopened day keeps its numbers
    // and the next customer goes on after them.
    DialogScript::answer(plat::vbOK);
    e.previewKeyDown(plat::vbKeyF7, 0);
    ASSERT_EQ(fileNumbers(), (QStringList{"024", "025", "024"}));
    ASSERT_EQ(storedLast(), QStringLiteral("25"));
    DialogScript::clear();
    addSale(e, QStringLiteral("C0103")); // 026, in memory only
    crashAndRestart();
    EXPECT_EQ(Numbers().LastTransportDocNumber, 25);
    Edita& again = open();
    EXPECT_EQ(rowNumbers(), (QStringList{"024", "025", "024"}));
    addSale(again, QStringLiteral("C0104"));
    EXPECT_EQ(rowNumbers().last(), QStringLiteral("026"));

    // Saved (F7), then a third day starts after it.
    DialogScript::answer(plat::vbOK);
    again.previewKeyDown(plat::vbKeyF7, 0);
    EXPECT_EQ(storedLast(), QStringLiteral("26"));
    EXPECT_EQ(fileNumbers().last(), QStringLiteral("026"));
    UnloadForm<Edita>();
    ChooseDay(app, QStringLiteral("20240318"));
    Edita& third = open();
    addSale(third, QStringLiteral("C0102"));
    EXPECT_EQ(rowNumbers(), QStringList{"027"});
}

// The add reads the price as every document reads it: a sale under one euro
// a kilo is a sale (it gets its transport number) and a credit note under one
// euro keeps the invoice it refers to, whichever separator it was typed with.
TEST_F(EditaNumberingTest, APriceIsReadAsTheDocumentsReadIt) {
    struct Case {
        const char* price;
        const char* number;    // the transport number it gets
        const char* reference; // "Rif. Fattura" / "Rif. DDT" as stored
    } cases[] = {
        {"12", "024", "-"},
        {"0,50", "025", "-"},
        {"0.50", "026", "-"},
        {",5", "027", "-"},
        {"-0,50", "", "FT 12 del 01/03/2024"},
        {"-0.5", "", "FT 12 del 01/03/2024"},
        {"-12", "", "FT 12 del 01/03/2024"},
    };
    Edita& e = open();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EntryBoxes b = ValidSale();
        b[CustomerCode] = QStringLiteral("C01%1").arg(++n, 2, 10, QLatin1Char('0'));
        b[CustomerName] = QStringLiteral("Cliente ") + b[CustomerCode];
        b[Price] = QString::fromUtf8(c.price);
        b[AccountReference] = QStringLiteral("FT 12 del 01/03/2024");
        e.SetBoxes(b);
        e.previewKeyDown(plat::vbKeyF5, 0);
        const TextTable& t = Data().DayBookTable;
        ASSERT_EQ(t(DayField::CustomerCode, t.rowCount()), b[CustomerCode]);
        EXPECT_EQ(t(DayField::TransportDocNumber, t.rowCount()), QString::fromUtf8(c.number));
        EXPECT_EQ(t(DayField::AccountTransportRef, t.rowCount()), QString::fromUtf8(c.reference));
    }
    EXPECT_TRUE(DialogScript::messages().isEmpty())
        << DialogScript::messages().join('|').toStdString();
}

TEST_F(EditaNumberingTest, OneRowWindowOpensWithoutSaving) {
    Edita& e = open();
    addSale(e, QStringLiteral("C0101"));
    addSale(e, QStringLiteral("C0102"));
    const QStringList numbersBefore = fileNumbers();
    const QString lastBefore = storedLast();
    QStringList numbersOnDisk, rowPrinted;
    EditorCommands c;
    c.showOneRowDoc = [&] {
        numbersOnDisk = fileNumbers();
        rowPrinted = Modes().SelectedRowData;
    };
    SetEditorCommands(c);
    e.Command32->click();
    EXPECT_EQ(numbersOnDisk, numbersBefore);
    EXPECT_EQ(rowPrinted.value(DayField::TransportDocNumber - 1), QStringLiteral("025"));
    EXPECT_EQ(storedLast(), lastBefore);
    EXPECT_EQ(Numbers().LastTransportDocNumber, 23);
}

// "DSI" acts on the sale shown as stored: a customer code, name or transport
// number typed into the boxes and not stored is refused with a message
// naming what the boxes hold and what the sale stores (its transport number
// named as the window will print it), and no window opens.
TEST_F(EditaNumberingTest, DsiRefusesWhatTheBoxesHoldAndTheDayDoesNot) {
    Edita& e = open();
    addSale(e, QStringLiteral("C0101"));
    addSale(e, QStringLiteral("C0102")); // shown: C0102, DDT 025
    int opened = 0;
    EditorCommands c;
    c.showTransportDocs = [&] {
        ++opened;
        EXPECT_EQ(Modes().SelectedRowData.value(DayField::CustomerCode - 1), "C0102");
    };
    SetEditorCommands(c);
    struct Case {
        int box;
        const char* typed;
        const char* told;
    } cases[] = {
        {CustomerCode, "C0101", "Le caselle mostrano C0101, che non è salvato nella voce"},
        {CustomerName, "Ristorante Il Faro", "Le caselle mostrano Ristorante Il Faro"},
        {TransportDocNumber, "024", "Le caselle mostrano 024"},
    };
    for (bool transport : {false, true}) {
        plat::WritePrivateProfileString("VELMO", "FlagC4ds", transport ? "-1" : "0",
                                        Paths().SettingsFilePath);
        const QString stored = transport ? "Cliente C0102 (C0102), DDT 025."
                                         : "Cliente C0102 (C0102), documento sanitario 025.";
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.typed) + (transport ? " (DDT)" : " (DS)"));
            const QString shown = e.Text1[k.box]->text();
            e.Text1[k.box]->setText(k.typed);
            DialogScript::clear();
            e.Command30->click();
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(DialogScript::messages()[0].startsWith(k.told))
                << DialogScript::messages()[0].toStdString();
            EXPECT_TRUE(DialogScript::messages()[0].contains(stored))
                << DialogScript::messages()[0].toStdString();
            EXPECT_EQ(opened, 0);
            e.Text1[k.box]->setText(shown);
        }
    }
    DialogScript::clear();
    e.Command30->click();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

// A number past what the field holds is never given: the line is refused
// with a message and stays in the boxes; a customer who has a number still
// gets lines added, and so does a line without automatic numbering.
TEST_F(EditaNumberingTest, ANumberPastTheFieldRefusesTheLine) {
    ASSERT_TRUE(SetLastNumber(NumberCounter::TransportDoc,
                              HighestNumberOf(NumberCounter::TransportDoc) - 1));
    Edita& e = open();
    const QString last = QString::number(HighestNumberOf(NumberCounter::TransportDoc));
    addSale(e, QStringLiteral("C0101")); // the last one
    ASSERT_EQ(rowNumbers(), QStringList{last});

    DialogScript::answer(plat::vbOK);
    addSale(e, QStringLiteral("C0102"));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().first().startsWith(
        QStringLiteral("Il numero di DDT 2147483648 supera il massimo 2147483647")));
    EXPECT_EQ(Data().DayBookTable.rowCount(), 1);
    EXPECT_EQ(e.Text1[CustomerCode]->text(), QStringLiteral("C0102"));
    EXPECT_EQ(e.EntryStatus(), QStringLiteral("ERRORE"));
    EXPECT_EQ(Numbers().LastTransportDocNumber, HighestNumberOf(NumberCounter::TransportDoc) - 1);

    addSale(e, QStringLiteral("C0101"));
    EXPECT_EQ(rowNumbers(), (QStringList{last, last}));
    e.Check12->setChecked(false);
    addSale(e, QStringLiteral("C0102"));
    EXPECT_EQ(rowNumbers(), (QStringList{last, last, ""}));
    EXPECT_EQ(DialogScript::messages().size(), 1);
}

// A customer has one invoice a day: a number typed by hand on one of its
// rows numbers all of them. A number another customer's invoice carries is
// refused; a printed invoice's number that would change is asked first,
// naming the invoice, and Cancel leaves every row as it was.
TEST_F(EditaNumberingTest, AnInvoiceNumberTypedByHandNumbersTheCustomersWholeDocument) {
    Settings().EditDocNumbers = kTrue;
    Numbers().LastInvoiceNumber = 40;
    Edita& e = open();
    for (const char* code : {"C0101", "C0101", "C0102"})
        addSale(e, QString::fromLatin1(code));
    TextTable& t = Data().DayBookTable;
    ASSERT_EQ(t.rowCount(), 3);
    t(DayField::InvoiceNumber, 1) = t(DayField::InvoiceNumber, 2) = "00041";
    t(DayField::InvoiceNumber, 3) = "00042";
    ASSERT_TRUE(ClearDocumentsForPaper(
        {{IssuedKind::Invoice, 41, "C0101", RowsFingerprint({&t.row(1), &t.row(2)})}}));
    const auto numbers = [&t] {
        return QStringList{t(DayField::InvoiceNumber, 1), t(DayField::InvoiceNumber, 2),
                           t(DayField::InvoiceNumber, 3)};
    };
    const struct {
        const char* what;
        const char* typed;
        int answer; // to the question naming the printed invoice; 0: none asked
        const char* message;
        QStringList after;
    } cases[] = {
        {"another customer's number",
         "42",
         0,
         "fattura 42 per Cliente C0101 (C0101): è già di Cliente C0102 (C0102)",
         {"00041", "00041", "00042"}},
        {"the printed invoice's number changing, Cancel",
         "43",
         plat::vbCancel,
         "fattura 41 (C0101) diventa 00043",
         {"00041", "00041", "00042"}},
        {"the printed invoice's number changing, OK",
         "43",
         plat::vbOK,
         "fattura 41 (C0101) diventa 00043",
         {"00043", "00043", "00042"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        if (c.answer) DialogScript::answer(c.answer);
        e.hd->setValue(1);
        e.ShowDayBookRow();
        e.Command31->click();
        e.Text1[InvoiceNumber]->setText(QString::fromLatin1(c.typed));
        e.Command31->click();
        ASSERT_FALSE(DialogScript::log().isEmpty());
        EXPECT_TRUE(DialogScript::log()[0].text.contains(QString::fromUtf8(c.message)))
            << DialogScript::log()[0].text.toStdString();
        if (c.answer) {
            EXPECT_EQ(DialogScript::log()[0].buttons & plat::vbDefaultButton2,
                      plat::vbDefaultButton2);
        }
        EXPECT_EQ(numbers(), c.after);
        // The boxes show the row they name as the day holds it now.
        EXPECT_EQ(e.Text1[InvoiceNumber]->text(), t(DayField::InvoiceNumber, e.hd->value()));
    }
    // Given back, the number the invoice has on paper is its own: it is not
    // asked about as a number already given, though 00042 stands above it.
    DialogScript::clear();
    e.hd->setValue(1);
    e.ShowDayBookRow();
    e.Command31->click();
    e.Text1[InvoiceNumber]->setText(QStringLiteral("41"));
    e.Command31->click();
    EXPECT_EQ(AtOrBelowQuestionsAsked(), QList<qint32>{})
        << DialogScript::messages().join(" | ").toStdString();
    EXPECT_EQ(numbers(), (QStringList{"00041", "00041", "00042"}));
}

// N.Fat with the number the row already carries numbers the rest of the
// customer's document only once the row is written: a line the check refuses
// leaves the other rows and the stored last number as they were.
TEST_F(EditaNumberingTest, ARefusedLineGivesItsTypedInvoiceNumberToNoOtherRow) {
    Settings().EditDocNumbers = kTrue;
    Numbers().LastInvoiceNumber = 40;
    Edita& e = open();
    for (const char* code : {"C0101", "C0101"})
        addSale(e, QString::fromLatin1(code));
    TextTable& t = Data().DayBookTable;
    ASSERT_EQ(t.rowCount(), 2);
    t(DayField::InvoiceNumber, 1) = "00045";
    e.hd->setValue(1);
    e.ShowDayBookRow();
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "written");
        DialogScript::clear();
        e.Command31->click();
        e.Text1[InvoiceNumber]->setText(QStringLiteral("45"));
        if (refused) e.Text1[Price]->clear();
        e.Command31->click();
        EXPECT_EQ(t(DayField::InvoiceNumber, 2), refused ? QString() : QStringLiteral("00045"));
        // Typing moves no number held: the day's save writes what the rows
        // then carry.
        EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
        e.hd->setValue(1);
        e.ShowDayBookRow();
    }
}

// An invoice number typed by hand ("N.Fat") above the stored last number
// goes with the day: the save writes the counter the documents then carry;
// one at or below it is asked first, and Cancel leaves the row and the
// numbers as they were. A number typed for the row and replaced since (by a
// credit note's) no longer holds its counter up. Typing itself moves no
// number held.
TEST_F(EditaNumberingTest, AnInvoiceNumberTypedByHandIsNeverGivenAgain) {
    Edita& e = openWithTypedNumbers();
    const struct {
        const char* typed;
        bool creditRow; // the row's price made negative: a credit-note row
        int answer;     // the at-or-below question; 0 when none is expected
        const char* onRow;
        qint32 invoice, creditNote;
    } cases[] = {
        {"00038", false, plat::vbCancel, "", 40, 7},
        {"00038", false, plat::vbOK, "00038", 40, 7},
        {"00038", false, 0, "00038", 40, 7},
        {"41", false, 0, "00041", 41, 7},
        // The row made a credit note: no document carries invoice 41 now.
        {"NA008", true, 0, "NA008", 40, 8},
        {"NA005", true, plat::vbCancel, "NA008", 40, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogScript::clear();
        QString& price = Data().DayBookTable(DayField::Price, 1);
        if (c.creditRow && !price.startsWith('-')) {
            price.prepend('-');
            e.hd->setValue(1);
            e.ShowDayBookRow();
        }
        if (c.answer) DialogScript::answer(c.answer);
        e.hd->setValue(1);
        e.Command31->click();
        e.Text1[InvoiceNumber]->setText(QString::fromLatin1(c.typed));
        e.Command31->click();
        EXPECT_EQ(DialogScript::messages().size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_TRUE(DialogScript::messages()[0].contains("non supera l'ultimo numero dato"))
                << DialogScript::messages()[0].toStdString();
        }
        EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 1), QString::fromLatin1(c.onRow));
        if (c.answer == plat::vbCancel) {
            EXPECT_EQ(e.Text1[InvoiceNumber]->text(), QString::fromLatin1(c.onRow));
        }
        EXPECT_EQ(LastNumberOfDocuments(NumberCounter::Invoice), c.invoice);
        EXPECT_EQ(LastNumberOfDocuments(NumberCounter::CreditNote), c.creditNote);
        EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, 7);
    }
    DialogScript::answer(plat::vbOK);
    e.previewKeyDown(plat::vbKeyF7, 0);
    QStringList lines;
    ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &lines));
    EXPECT_EQ(lines.value(3), QStringLiteral("8"));
    EXPECT_EQ(lines.value(4), QStringLiteral("40"));
}

// A number typed on a row whose document already carries one, unprinted,
// renumbers the document: when the gap it asks about takes in the number
// the document leaves, the question names that number and the document, as
// the invoice windows' correction does, so that it is not read as a number
// another document carries.
TEST_F(EditaNumberingTest, AGapQuestionNamesTheNumberTheDocumentLeaves) {
    Edita& e = openWithTypedNumbers();
    const struct {
        bool creditRow;
        const char *first, *then, *left;
    } cases[] = {
        {false, "41", "43", "Il numero 00041, che la fattura del "},
        {true, "NA008", "NA010", "Il numero NA008, che la nota di accredito del "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        QString& price = Data().DayBookTable(DayField::Price, 1);
        if (c.creditRow && !price.startsWith('-')) price.prepend('-');
        for (const char* typed : {c.first, c.then}) {
            DialogScript::clear();
            DialogScript::answer(plat::vbCancel);
            e.hd->setValue(1);
            e.ShowDayBookRow();
            e.Command31->click();
            e.Text1[InvoiceNumber]->setText(QString::fromLatin1(typed));
            e.Command31->click();
        }
        ASSERT_EQ(DialogScript::messages().size(), 1);
        const QString asked = DialogScript::messages()[0];
        EXPECT_TRUE(asked.contains(QString::fromLatin1(c.left) + Day().DayDateText +
                                   QStringLiteral(" di Cliente C0101 (C0101) lascia, resta "
                                                  "vuoto: non sarà più dato.")))
            << asked.toStdString();
        // Cancel, the default, leaves the document on the number it had.
        EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 1),
                  IssuedNumberText(c.creditRow ? IssuedKind::CreditNote : IssuedKind::Invoice,
                                   DocumentNumberValue(QString::fromLatin1(c.first)).value_or(0)));
    }
}

// N.Fat: a slip of typing never becomes a gap nor a number the numbering
// can never reach. A number past the next one asks first, naming the
// numbers it leaves out (Cancel the default leaves the row as it was); one
// past what its kind can hold is refused with the invoice windows' message.
// Nothing typed moves a counter held.
TEST_F(EditaNumberingTest, ASlipInNFatAsksBeforeAGapAndRefusesANumberPastTheHighest) {
    Settings().EditDocNumbers = kTrue;
    Numbers().LastInvoiceNumber = 14;
    Numbers().LastCreditNoteNumber = 7;
    Edita& e = open();
    addSale(e, QStringLiteral("C0101"));
    const struct {
        const char* typed;
        bool creditRow;
        int answer;          // to the one message shown; 0 when none
        const char* message; // part of that message
        const char* onRow;
    } cases[] = {
        {"999", false, plat::vbCancel, "lascia vuoti i numeri 15\u2013998", ""},
        {"15", false, 0, "", "00015"},
        {"123456", false, plat::vbOK, "Il numero 123456 supera il massimo 99999.", "00015"},
        {"999", false, plat::vbOK, "Il numero di fattura 999 lascia vuoti i numeri 15\u2013998",
         "00999"},
        {"40000", true, plat::vbOK, "Il numero 40000 supera il massimo 32767.", "00999"},
        {"NA9", true, plat::vbCancel, "Il numero di nota di accredito 9 lascia vuoto il numero 8",
         "00999"},
        {"NA8", true, 0, "", "NA008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogScript::clear();
        QString& price = Data().DayBookTable(DayField::Price, 1);
        if (c.creditRow && !price.startsWith('-')) price.prepend('-');
        e.hd->setValue(1);
        e.ShowDayBookRow();
        if (c.answer) DialogScript::answer(c.answer);
        e.Command31->click();
        e.Text1[InvoiceNumber]->setText(QString::fromLatin1(c.typed));
        e.Command31->click();
        ASSERT_EQ(DialogScript::messages().size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_TRUE(DialogScript::messages()[0].contains(QString::fromUtf8(c.message)))
                << DialogScript::messages()[0].toStdString();
        }
        EXPECT_EQ(Data().DayBookTable(DayField::InvoiceNumber, 1), QString::fromLatin1(c.onRow));
        EXPECT_EQ(Numbers().LastInvoiceNumber, 14);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, 7);
    }
}

// N.Fat: a number typed far above the last one and then put right on the
// same row: the counter comes back to what the day's documents carry, never
// below the number on the disk, and the correction is asked about only
// against numbers other than the wrong one (the disk's, another customer's).
// The save writes the counter the correction leaves, and the next number
// offered follows it.
TEST_F(EditaNumberingTest, ANumberTypedWrongAndPutRightBringsTheCounterBack) {
    Settings().EditDocNumbers = kTrue;
    const struct {
        const char* what;
        bool credit;       // both rows credit notes
        const char* other; // typed high for the other customer first ("": none)
        bool saved;        // the day saved with the wrong number before it is put right
        const char* right; // the number put in place of 999 ("": none)
        qint32 asked;      // the last number the question names; 0: none asked
        qint32 counter;    // in memory and in _2020_ncv.txt afterwards
    } cases[] = {
        {"invoice put right", false, "", false, "41", 0, 41},
        {"invoice taken off", false, "", false, "", 0, 40},
        {"invoice put right after a save", false, "", true, "41", 999, 999},
        {"invoice, another typed high", false, "500", false, "41", 500, 500},
        {"credit note put right", true, "", false, "8", 0, 8},
        {"credit note put right after a save", true, "", true, "8", 999, 999},
        {"credit note, another typed high", true, "500", false, "8", 500, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Invoices up to 40 and credit notes up to 7 issued on earlier days.
        ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                     {LastNumbersTitle(), "0", "23", "7", "40"}));
        LoadLastNumbers();
        Data().DayBookTable = TextTable();
        Data().DayBookChanged = false;
        ASSERT_TRUE(plat::WriteLines(Day().DayFilePath, {}));
        UnloadForm<Edita>();
        Edita& e = open();
        addSale(e, QStringLiteral("C0101"));
        addSale(e, QStringLiteral("C0102"));
        TextTable& t = Data().DayBookTable;
        ASSERT_EQ(t.rowCount(), 2);
        if (c.credit)
            for (int r : {1, 2})
                t(DayField::Price, r).prepend('-');
        const auto type = [&e](int row, const char* typed) {
            e.hd->setValue(row);
            e.ShowDayBookRow();
            e.Command31->click();
            e.Text1[InvoiceNumber]->setText(QString::fromLatin1(typed));
            e.Command31->click();
        };
        const NumberCounter counter = c.credit ? NumberCounter::CreditNote : NumberCounter::Invoice;
        // The numbers typed far above the last ask first: the agent lets
        // the gap be.
        if (*c.other) {
            DialogScript::answer(plat::vbOK);
            type(2, c.other);
        }
        DialogScript::answer(plat::vbOK);
        type(1, "999");
        ASSERT_EQ(LastNumberOfDocuments(counter), 999);
        if (c.saved) {
            DialogScript::answer(plat::vbOK);
            e.previewKeyDown(plat::vbKeyF7, 0);
        }
        DialogScript::clear();
        if (c.asked) DialogScript::answer(plat::vbOK);
        type(1, c.right);
        EXPECT_EQ(DocumentNumberValue(t(DayField::InvoiceNumber, 1)).value_or(0),
                  QString::fromLatin1(c.right).toInt());
        EXPECT_EQ(AtOrBelowQuestionsAsked(), c.asked ? QList<qint32>{c.asked} : QList<qint32>{});
        EXPECT_EQ(LastNumberOfDocuments(counter), c.counter);
        DialogScript::answer(plat::vbOK);
        e.previewKeyDown(plat::vbKeyF7, 0);
        QStringList lines;
        ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &lines));
        EXPECT_EQ(lines.value(c.credit ? 3 : 4), QString::number(c.counter));
        // The number the invoice windows offer next follows it.
        DialogScript::clear();
        DialogScript::input(QString());
        NumberRequest next;
        next.counter = counter;
        EXPECT_FALSE(AskFirstNumber(next));
        ASSERT_EQ(DialogScript::log().size(), 1);
        EXPECT_EQ(DialogScript::log()[0].defaultText, QString::number(c.counter + 1));
        EXPECT_EQ(DialogScript::pending(), 0);
    }
}

// Accounts numbered by hand: a number typed in the account box at or below
// the stored last one, or carried by another supplier's account of the day,
// asks first; the supplier's own account asks nothing; Cancel adds or
// changes nothing. Typing gives no number: the counter rises when the
// account is printed.
TEST_F(EditaNumberingTest, AnAccountNumberTypedByHandAsksAtOrBelowTheLastOrIsRefusedForAnother) {
    Settings().EditConsignment = kTrue;
    Settings().ShowConsignmentBoxes = kTrue;
    Settings().ManualConsignmentNumbers = kTrue;
    Numbers().LastConsignmentNumber = 56;
    Edita& e = open();
    // Shown and active: the agent types into it.
    e.show();
    QApplication::setActiveWindow(&e);
    const QString rossi = QStringLiteral("Pescheria Rossi");
    const QString bianchi = QStringLiteral("Ittica Bianchi");
    const char* const atOrBelow = "non supera l'ultimo numero dato (56)";
    const char* const another = "Un numero di conto vendita non può essere dato a due fornitori";
    const struct {
        const char* what;
        int key; // F5 adds, F4 writes row 1
        const QString& supplier;
        const char* typed;
        const char* message;  // the words of the one message; nullptr: none expected
        int answer;           // 0: a refusal (nothing to answer) or no message
        QStringList accounts; // of the rows afterwards
    } cases[] = {
        {"the first sale, below the last: Cancel",
         plat::vbKeyF5,
         rossi,
         "40",
         atOrBelow,
         plat::vbCancel,
         {""}},
        {"the first sale, below the last: OK",
         plat::vbKeyF5,
         rossi,
         "40",
         atOrBelow,
         plat::vbOK,
         {"40"}},
        {"the supplier's own account", plat::vbKeyF5, rossi, "40", nullptr, 0, {"40", "40"}},
        {"another supplier's account is refused",
         plat::vbKeyF5,
         bianchi,
         "40",
         another,
         0,
         {"40", "40"}},
        {"above the last", plat::vbKeyF5, bianchi, "57", nullptr, 0, {"40", "40", "57"}},
        {"above the last, but another supplier's",
         plat::vbKeyF5,
         rossi,
         "57",
         another,
         0,
         {"40", "40", "57"}},
        {"not numbered yet", plat::vbKeyF5, rossi, "9999", nullptr, 0, {"40", "40", "57", "9999"}},
        {"a row keeps its number",
         plat::vbKeyF4,
         rossi,
         "40",
         nullptr,
         0,
         {"40", "40", "57", "9999"}},
        {"a row given another number: Cancel",
         plat::vbKeyF4,
         rossi,
         "55",
         atOrBelow,
         plat::vbCancel,
         {"40", "40", "57", "9999"}},
        {"a row moved to another supplier with its number is refused",
         plat::vbKeyF4,
         bianchi,
         "40",
         another,
         0,
         {"40", "40", "57", "9999"}},
        {"a row given a number above the last",
         plat::vbKeyF4,
         rossi,
         "58",
         nullptr,
         0,
         {"58", "40", "57", "9999"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        if (c.answer) DialogScript::answer(c.answer);
        const bool changedBefore = Data().DayBookChanged;
        const TextTable dayBefore = Data().DayBookTable;
        EntryBoxes b = ValidSale();
        if (c.key == plat::vbKeyF4) {
            e.hd->setValue(1);
            b = e.Boxes();
        }
        b[Supplier] = c.supplier;
        b[AccountNumber].clear();
        e.SetBoxes(b);
        // Typed by the agent, as a number given to the line.
        e.Text1[AccountNumber]->setFocus(Qt::OtherFocusReason);
        TypeText(e.Text1[AccountNumber], QString::fromLatin1(c.typed));
        ASSERT_EQ(e.Text1[AccountNumber]->text(), QString::fromLatin1(c.typed));
        e.Text1[Weight]->setText(QStringLiteral("21"));
        e.previewKeyDown(c.key, 0);
        ASSERT_EQ(DialogScript::messages().size(), c.message ? 1 : 0)
            << DialogScript::messages().join(" | ").toStdString();
        if (c.message) {
            EXPECT_TRUE(DialogScript::messages()[0].contains(QString::fromUtf8(c.message)))
                << DialogScript::messages()[0].toStdString();
            EXPECT_EQ(DialogScript::log()[0].buttons & 0x300,
                      c.answer ? plat::vbDefaultButton2 : 0);
        }
        if (c.message == another) {
            // Both suppliers are named.
            EXPECT_TRUE(DialogScript::messages()[0].contains(c.supplier));
            EXPECT_TRUE(
                DialogScript::messages()[0].contains(c.supplier == rossi ? bianchi : rossi));
        }
        QStringList accounts;
        for (const TextRow& row : Data().DayBookTable.rows())
            accounts.append(row.at(DayField::AccountNumber - 1));
        EXPECT_EQ(accounts, c.accounts);
        EXPECT_EQ(Numbers().LastConsignmentNumber, 56);
        if (c.answer == plat::vbCancel || c.message == another) {
            EXPECT_EQ(Data().DayBookTable, dayBefore);
            EXPECT_EQ(Data().DayBookChanged, changedBefore);
            EXPECT_EQ(e.Text1[AccountNumber]->text(), QString::fromLatin1(c.typed));
        }
    }
}

// With the consignment boxes typed by the agent, a new sale goes under the
// account number the agent gave it, never under the one a row shown before
// left in the box: a number typed goes on to the same supplier's next line
// only, and one another supplier's account carries is refused.
TEST_F(EditaNumberingTest, ANewSaleTakesNoAccountNumberItWasNotGiven) {
    Settings().EditConsignment = kTrue;
    Settings().ShowConsignmentBoxes = kTrue;
    Numbers().LastConsignmentNumber = 80;
    const QString rossi = QStringLiteral("Pescheria Rossi");
    const QString bianchi = QStringLiteral("Ittica Bianchi");
    const QString lagunare = QStringLiteral("Lagunare Sud");
    ASSERT_TRUE(WriteDaySales(2, [&](EntryBoxes& b, int r) {
        b[Supplier] = r == 1 ? rossi : bianchi;
        b[AccountNumber] = r == 1 ? QStringLiteral("72") : QStringLiteral("74");
    }));
    Edita& e = open();
    e.show();
    QApplication::setActiveWindow(&e);
    struct Line {
        const char* what;
        bool showRow2First; // the boxes show Bianchi's row (account 74) before the line
        const QString& supplier;
        const char* typed;  // typed into the account box; nullptr: left as it is
        const char* stored; // the new row's account; nullptr: refused, nothing added
        // What the question asked says; nullptr: none asked.
        const char* asked = nullptr;
    };
    const Line lines[] = {
        {"a row shown, another supplier's new sale", true, lagunare, nullptr, "9999"},
        {"a row shown, the same supplier's new sale", true, bianchi, nullptr, "9999"},
        // Under automatic accounts too: numbers past the next are asked.
        {"typed for a new supplier", false, lagunare, "90", "90",
         "Il numero di conto vendita 90 lascia vuoti i numeri 81\u201389"},
        {"carried to the same supplier's next line", false, lagunare, nullptr, "90"},
        {"not carried to another supplier's line", false, rossi, nullptr, "9999"},
        {"another supplier's account typed", false, lagunare, "72", nullptr},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.what);
        DialogScript::clear();
        if (l.showRow2First) {
            e.hd->setValue(2);
            e.ShowDayBookRow();
            ASSERT_EQ(e.Text1[AccountNumber]->text(), QStringLiteral("74"));
        }
        const int rows = Data().DayBookTable.rowCount();
        // A whole line over the boxes, the account box left as it is.
        EntryBoxes b = ValidSale();
        b[Supplier] = l.supplier;
        b[CustomerName] = QStringLiteral("Ristorante Nuovo");
        b[AccountNumber] = e.Text1[AccountNumber]->text();
        e.SetBoxes(b);
        if (l.typed) {
            e.Text1[AccountNumber]->clear();
            e.Text1[AccountNumber]->setFocus(Qt::OtherFocusReason);
            TypeText(e.Text1[AccountNumber], QString::fromLatin1(l.typed));
        }
        if (l.asked) DialogScript::answer(plat::vbOK);
        e.previewKeyDown(plat::vbKeyF5, 0);
        if (l.asked) {
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(DialogScript::messages()[0].contains(QString::fromUtf8(l.asked)))
                << DialogScript::messages()[0].toStdString();
        }
        const TextTable& t = Data().DayBookTable;
        if (!l.stored) {
            EXPECT_EQ(t.rowCount(), rows);
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(DialogScript::messages()[0].contains(QStringLiteral("conto vendita 72")));
            EXPECT_TRUE(DialogScript::messages()[0].contains(rossi));
            continue;
        }
        ASSERT_EQ(t.rowCount(), rows + 1) << DialogScript::messages().join(" | ").toStdString();
        EXPECT_EQ(t(DayField::AccountNumber, t.rowCount()), QString::fromLatin1(l.stored));
    }
}

// A customer whose first row of the day is a credit note (which carries no
// transport document) has one number for all its sales, whatever the order.
TEST_F(EditaNumberingTest, ACreditNoteFirstLeavesTheCustomerOneNumber) {
    Edita& e = open();
    EntryBoxes credit = ValidSale();
    credit[CustomerName] = QStringLiteral("Cliente C0101");
    credit[CustomerCode] = QStringLiteral("C0101");
    credit[Price] = QStringLiteral("-12");
    e.SetBoxes(credit);
    e.Text1[Weight]->setText(QStringLiteral("1"));
    e.previewKeyDown(plat::vbKeyF5, 0);
    addSale(e, QStringLiteral("C0101"));
    addSale(e, QStringLiteral("c0101 "));
    addSale(e, QStringLiteral("C0102"));
    addSale(e, QStringLiteral("C0101"));
    EXPECT_EQ(rowNumbers(), (QStringList{"", "024", "024", "025", "024"}));
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

// A last transport number that cannot be read never refuses a sale: the
// line is stored without a number, whether added or modified, and the agent
// is told once which file to put right, not at every line. A customer who
// has a number still takes it. Once the file can be read again, the next
// line stored (or the save) gives the sales left waiting their numbers,
// customer by customer in the order they came, and the counter goes on after
// them. Both ways the counter cannot be read: a damaged line, and a folder
// where the file should be.
TEST_F(EditaNumberingTest, AnUnreadableLastNumberStoresTheSaleWithoutANumber) {
    struct Case {
        const char* what;
        bool folder;       // a folder in the file's place, else a damaged line 3
        bool giveOnSave;   // the numbers given by the save (F7), else by the next line
        const char* named; // what the one message names besides the file
    };
    const Case cases[] = {
        {"a damaged line, the next line", false, false, "alla riga 3: \"4O\""},
        {"a damaged line, the save", false, true, "alla riga 3: \"4O\""},
        {"a folder in its place, the next line", true, false, "non si può leggere"},
        {"a folder in its place, the save", true, true, "non si può leggere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case a day opened afresh.
        Data().DayBookChanged = false;
        UnloadForm<Edita>();
        TellAgainOfWaitingTransportNumbers();
        QFile::remove(Day().DayFilePath);
        QFile::remove(Paths().LastNumbersFilePath);
        QDir(Paths().LastNumbersFilePath).removeRecursively();
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(Paths().LastNumbersFilePath));
        } else {
            ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                         {LastNumbersTitle(), "0", "4O", "0", "0"}));
        }
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        LoadLastNumbers();
        ASSERT_TRUE(CounterUnreadable(NumberCounter::TransportDoc));
        Edita& e = open();
        e.Check12->setChecked(false);
        addSale(e, QStringLiteral("C0101")); // over the placeholder
        addSale(e, QStringLiteral("C0102"));
        Data().DayBookTable(DayField::TransportDocNumber, 2) = QStringLiteral("019");
        e.Check12->setChecked(true);

        DialogScript::clear();
        // Told on the notice line, where it takes no key of the next line.
        addSale(e, QStringLiteral("C0103"));
        const QString m = e.Avviso->text();
        addSale(e, QStringLiteral("C0104"));
        addSale(e, QStringLiteral("C0102")); // has a number
        addSale(e, QStringLiteral("C0103"));
        // A sale moved to a customer without a number is stored too.
        e.hd->setValue(1);
        e.Text1[CustomerCode]->setText(QStringLiteral("C0105"));
        e.previewKeyDown(plat::vbKeyF4, 0);
        EXPECT_TRUE(DialogScript::messages().isEmpty());
        EXPECT_TRUE(m.contains(Paths().LastNumbersFilePath)) << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.named))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("senza numero di DDT"))) << m.toStdString();
        EXPECT_EQ(e.EntryStatus(), QStringLiteral("BENE"));
        EXPECT_EQ(rowNumbers(), (QStringList{"", "019", "", "", "019", ""}));
        EXPECT_EQ(Data().DayBookTable(DayField::CustomerCode, 1), QStringLiteral("C0105"));

        // The file put right: nothing is asked, and the waiting sales take
        // their numbers after the highest of the file and of the day.
        QDir(Paths().LastNumbersFilePath).removeRecursively();
        ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                     {LastNumbersTitle(), "0", "23", "0", "0"}));
        DialogScript::clear();
        if (c.giveOnSave) {
            DialogScript::answer(plat::vbOK);
            e.previewKeyDown(plat::vbKeyF7, 0);
            EXPECT_EQ(rowNumbers(), (QStringList{"026", "019", "024", "025", "019", "024"}));
            EXPECT_EQ(fileNumbers(), rowNumbers());
            EXPECT_EQ(storedLast(), QStringLiteral("26"));
        } else {
            addSale(e, QStringLiteral("C0106"));
            EXPECT_EQ(rowNumbers(), (QStringList{"026", "019", "024", "025", "019", "024", "027"}));
            EXPECT_TRUE(DialogScript::log().isEmpty());
        }
        EXPECT_EQ(DialogScript::messages().size(), c.giveOnSave ? 1 : 0); // the save question
        EXPECT_FALSE(CounterUnreadable(NumberCounter::TransportDoc));
        // The numbers reach the counter with the day's save.
        EXPECT_EQ(Numbers().LastTransportDocNumber, c.giveOnSave ? 26 : 23);
    }
}

// Told once a day opened: the same day opened again tells the agent again.
TEST_F(EditaNumberingTest, TheAgentIsToldAgainAfterADayIsOpened) {
    ASSERT_TRUE(
        plat::WriteLines(Paths().LastNumbersFilePath, {LastNumbersTitle(), "0", "", "0", "0"}));
    DialogScript::answer(plat::vbOK);
    LoadLastNumbers();
    Edita& e = open();
    for (int opened = 0; opened < 2; ++opened) {
        DialogScript::clear();
        ClearDayNotices();
        // Told among the notices at the first add, not at the second.
        addSale(e, QStringLiteral("C0101"));
        addSale(e, QStringLiteral("C0102"));
        EXPECT_EQ(e.Avviso->text().count(QStringLiteral("alla riga 3: \"\"")), 1) << opened;
        EXPECT_TRUE(DialogScript::messages().isEmpty()) << opened;
        TellAgainOfWaitingTransportNumbers();
    }
}

} // namespace
