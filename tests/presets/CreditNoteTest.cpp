// Credit-note entry: the invoice reference, the amount, the typing rules of
// the amount and date boxes, and the dialog NotaAcc writing the editor's
// boxes.

#include "PresetsTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "presets/NotaAcc.h"
#include "store/DocumentKinds.h"
#include "store/EditorBoxes.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

class CreditNoteTest : public ::testing::Test {
protected:
    // Opens the dialog as the editor does and runs `steps` on it; the result
    // of ShowCreditNoteEntry.
    bool open(const std::function<void(NotaAcc&)>& steps,
              CreditNoteLine line = CreditNoteLine::NewLine) {
        plat::DialogScript::modal([&](QWidget* w) {
            auto* dialog = qobject_cast<NotaAcc*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->show();
            EXPECT_FALSE(editor.window->isEnabled()) << "the editor waits while the dialog is open";
            steps(*dialog);
        });
        return ShowCreditNoteEntry(line);
    }

    PresetEditorStandIn editor;
};

} // namespace

TEST(CreditNoteRules, TheReferenceTakesTheShortFormBeyondTwentyFiveCharacters) {
    const struct {
        const char* number;
        const char* date;
        const char* reference;
    } cases[] = {
        {"123", "12/01/2026", "Rif.Fat. 123 - 12/01/2026"}, // exactly 25 characters
        {"1234", "12/01/2026", "R.Fat. 1234 - 12/01/2026"},
        {"12345", "12/01/2026", "R.Fat. 12345 - 12/01/2026"},
        {"", "12/01/2026", "Rif.Fat.  - 12/01/2026"},
        {"7", "1/2/26", "Rif.Fat. 7 - 1/2/26"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreditNoteReference(QString::fromUtf8(c.number), QString::fromUtf8(c.date)),
                  QString::fromUtf8(c.reference))
            << c.number;
}

TEST(CreditNoteRules, AReferenceSplitsIntoNumberAndDate) {
    const struct {
        const char* reference;
        const char* number;
        const char* date;
    } cases[] = {
        {"Rif.Fat. 123 - 12/01/2026", "123", "12/01/2026"},
        {"R.Fat. 1234 - 12/01/2026", "1234", "12/01/2026"},
        {"non specificato", "", ""},
        {"", "", ""},
        {"DDT -6", "", ""}, // the "-" right after the blank: no number between
    };
    for (const auto& c : cases) {
        QString number = QStringLiteral("x"), date = QStringLiteral("x");
        SplitCreditNoteReference(QString::fromUtf8(c.reference), &number, &date);
        EXPECT_EQ(number, QString::fromUtf8(c.number)) << c.reference;
        EXPECT_EQ(date, QString::fromUtf8(c.date)) << c.reference;
    }
}

TEST(CreditNoteRules, AmountsAreReadWithoutSignAndWrittenAsHashDotZeroZero) {
    const struct {
        const char* text;
        double amount;
        const char* written;
    } cases[] = {
        {"", 0, ",00"},           {"abc", 0, ",00"},        {"0,5", 0.5, ",50"},
        {"-12,5", 12.5, "12,50"}, {"12.50", 12.5, "12,50"}, {" 1234,567 ", 1234.567, "1234,57"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CreditNoteAmount(QString::fromUtf8(c.text)), c.amount) << c.text;
        EXPECT_EQ(CreditNoteAmountText(CreditNoteAmount(QString::fromUtf8(c.text))),
                  QString::fromUtf8(c.written))
            << c.text;
    }
}

TEST(CreditNoteRules, DatesAndTheCharactersTheBoxesTake) {
    for (const char* d : {"12/01/2026", "1/2/26", " 29/02/2024 "})
        EXPECT_TRUE(IsCreditNoteDate(QString::fromUtf8(d))) << d;
    for (const char* d : {"", "abc", "31/02/2026", "12/13/2026", "12/01", "12/01/202"})
        EXPECT_FALSE(IsCreditNoteDate(QString::fromUtf8(d))) << d;

    using K = CreditNoteKey;
    EXPECT_EQ(AmountBoxKey(QLatin1Char('5'), QStringLiteral("12")), K::Take);
    EXPECT_EQ(AmountBoxKey(QChar(8), QStringLiteral("12,")), K::Take);
    EXPECT_EQ(AmountBoxKey(QLatin1Char('a'), QStringLiteral("12")), K::DecimalChar);
    EXPECT_EQ(AmountBoxKey(QLatin1Char('.'), QStringLiteral("12")), K::DecimalChar);
    EXPECT_EQ(AmountBoxKey(QLatin1Char('a'), QStringLiteral("12,5")), K::Refuse);
    EXPECT_EQ(AmountBoxKey(QLatin1Char(','), QStringLiteral("12,5")), K::Refuse);
    const struct {
        char ch;
        K action;
    } date[] = {{'/', K::Take},   {'7', K::Take},      {'-', K::Refuse},
                {'.', K::Refuse}, {'i', K::Yesterday}, {'I', K::Yesterday},
                {'o', K::Today},  {'O', K::Today},     {'x', K::Refuse}};
    for (const auto& c : date)
        EXPECT_EQ(DateBoxKey(QLatin1Char(c.ch)), c.action) << c.ch;
}

TEST_F(CreditNoteTest, OKWritesTheFourBoxesOfTheCreditNote) {
    // A credit note shown in the editor, to correct.
    editor.setBox(box::Price, QStringLiteral("-12,5"));
    editor.setBox(box::AccountReference, QStringLiteral("Rif.Fat. 123 - 12/01/2026"));
    editor.setBox(box::InvoiceNumber, QStringLiteral("NA"));
    const bool written = open(
        [&](NotaAcc& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Nota di Accredito"));
            EXPECT_EQ(d.Label2->text(), QStringLiteral("data:\ni = ieri\no = oggi"));
            EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("12,50"));
            EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("123"));
            EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("12/01/2026"));
            d.Text1[1]->setText(QStringLiteral("1234"));
            d.Command2->click();
        },
        CreditNoteLine::ShownNote);
    EXPECT_TRUE(written);
    EXPECT_EQ(editor.box(box::Price), QStringLiteral("12,50"))
        << "without sign: the editor adds it";
    EXPECT_EQ(editor.box(box::AccountReference), QStringLiteral("R.Fat. 1234 - 12/01/2026"));
    EXPECT_EQ(editor.box(box::TransportDocNumber), QStringLiteral("R.Fat. 1234 - 12/01/2026"));
    EXPECT_EQ(editor.box(box::InvoiceNumber), QStringLiteral("NA"));
    EXPECT_TRUE(editor.window->isEnabled());
    EXPECT_FALSE(FormLoaded<NotaAcc>());
}

TEST_F(CreditNoteTest, ALongNumberOrABadDateIsEmptiedAndTheDialogStaysOpen) {
    editor.setBox(box::Price, QStringLiteral("8"));
    const bool written = open([&](NotaAcc& d) {
        EXPECT_EQ(d.Text1[1]->text(), QString()) << "no reference: both invoice boxes empty";
        d.Text1[1]->setText(QStringLiteral("123456"));
        d.Text1[2]->setText(QStringLiteral("12/01/2026"));
        d.Command2->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Text1[1]->text().isEmpty());
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("12/01/2026"));
        d.Text1[1]->setText(QStringLiteral("12345"));
        d.Text1[2]->setText(QStringLiteral("31/02/2026"));
        d.Command2->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Text1[2]->text().isEmpty());
        EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("12345"));
        EXPECT_FALSE(editor.window->isEnabled());
        d.Command1->click(); // Annulla
    });
    EXPECT_FALSE(written);
    EXPECT_EQ(editor.box(box::Price), QStringLiteral("8"));
    EXPECT_TRUE(editor.box(box::InvoiceNumber).isEmpty());
    EXPECT_TRUE(editor.window->isEnabled()) << "enabled again when the dialog closes";
}

// Esc is "&Annulla" wherever the focus is: the dialog closes, nothing is
// written, the editor is enabled again.
TEST_F(CreditNoteTest, EscClosesWithoutWriting) {
    editor.setBox(box::Price, QStringLiteral("8"));
    for (int where = 0; where < 4; ++where) {
        SCOPED_TRACE(where);
        const bool written = open([&](NotaAcc& d) {
            d.Text1[1]->setText(QStringLiteral("12"));
            d.Text1[2]->setText(QStringLiteral("12/01/2026"));
            QWidget* target = where < 3 ? static_cast<QWidget*>(d.Text1[size_t(where)])
                                        : static_cast<QWidget*>(d.Command2);
            PressKey(target, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_FALSE(written);
        EXPECT_EQ(editor.box(box::Price), QStringLiteral("8"));
        EXPECT_TRUE(editor.box(box::AccountReference).isEmpty());
        EXPECT_TRUE(editor.window->isEnabled());
        EXPECT_FALSE(FormLoaded<NotaAcc>());
    }
}

TEST_F(CreditNoteTest, TheBoxesTypingRulesAndTheDayOfTheDayBook) {
    Day().DayDateText = QStringLiteral("01/03/2024");
    const bool written = open([&](NotaAcc& d) {
        EXPECT_EQ(d.Text1[0]->text(), QStringLiteral(",00"));
        d.Text1[0]->clear();
        TypeText(d.Text1[0], QStringLiteral("0x5.x"));
        EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("0,5")) << "a letter before any decimal "
                                                                "character becomes one; later ones "
                                                                "are refused";
        PressKey(d.Text1[0], Qt::Key_Return);
        TypeText(d.Text1[1], QStringLiteral("A/7"));
        EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("A/7"));
        TypeText(d.Text1[2], QStringLiteral("i"));
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("29/02/2024"));
        d.Command11->click();
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("01/03/2024"));
        d.Command12->click();
        d.Command12->click();
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("28/02/2024"));
        TypeText(d.Text1[2], QStringLiteral("o"));
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("01/03/2024"));
        d.Text1[2]->setText(QStringLiteral("1/2/26"));
        d.Command11->click();
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("02/02/2026"));
        d.Text1[2]->setText(QStringLiteral("1/2/26"));
        TypeText(d.Text1[2], QStringLiteral("-.x"));
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("1/2/26"));
        d.Text1[2]->setText(QStringLiteral("junk"));
        d.Command11->click();
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("junk")) << "not a date: left alone";
        d.Text1[2]->setText(QStringLiteral("1/2/26"));
        PressKey(d.Text1[2], Qt::Key_Return); // the same as OK
    });
    EXPECT_TRUE(written);
    EXPECT_EQ(editor.box(box::Price), QStringLiteral(",50"));
    EXPECT_EQ(editor.box(box::AccountReference), QStringLiteral("Rif.Fat. A/7 - 1/2/26"));
}

// "-" typed quickly in the price box: the keys after it come while the window
// opens, still sent to the editor's window until the window manager hands
// the window the keyboard. They are the window's, in order: the amount, Enter
// to the invoice number, Enter to the date, "o" for the day, Enter for OK.
TEST_F(CreditNoteTest, KeysTypedAsTheWindowOpensReachItInOrder) {
    Day().DayDateText = QStringLiteral("12/12/2026");
    editor.setBox(box::Price, QStringLiteral("11"));
    editor.window->show();
    QApplication::setActiveWindow(editor.window.get());
    QTimer::singleShot(0, [&] {
        QWindow* typedIn = editor.window->windowHandle();
        for (const char ch : std::string("9,87\r\ro\r")) {
            if (ch == '\r')
                QTest::keyClick(typedIn, Qt::Key_Return);
            else
                QTest::keyClick(typedIn, ch);
        }
    });
    // Keys that never arrive must not hold the test up.
    QTimer::singleShot(3000, [] {
        if (FormLoaded<NotaAcc>()) TheForm<NotaAcc>().Command1_Click();
    });
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    const bool written = ShowCreditNoteEntry(CreditNoteLine::NewLine);
    plat::DialogScript::setActive(scripted);
    EXPECT_TRUE(written);
    EXPECT_EQ(editor.box(box::Price), QStringLiteral("9,87"));
    EXPECT_EQ(editor.box(box::AccountReference), QStringLiteral("Rif.Fat.  - 12/12/2026"));
    EXPECT_TRUE(editor.window->isEnabled());
}

// A second credit note typed after the first: the window opens with the
// number and date of the note shown in the editor only when that note is the
// one corrected (numbered or not yet), never with those the line before left
// in the boxes, even when it left a credit note's number there; Enter moves
// to the next box with its text selected, so that what is typed replaces it
// ("90" over "88" gives "90", not "8890").
TEST_F(CreditNoteTest, EachBoxTakenByEnterIsReplacedByWhatIsTyped) {
    const struct {
        const char* what;
        CreditNoteLine line;
        const char* invoiceBox; // the editor's invoice-number box
        const char* number;     // then in the window's boxes
        const char* date;
    } cases[] = {
        {"the next line after a credit note added", CreditNoteLine::NewLine, "", "", ""},
        {"the next line after a numbered credit note added", CreditNoteLine::NewLine, "NA003", "",
         ""},
        {"a numbered credit note shown, to correct", CreditNoteLine::ShownNote, "NA003", "88",
         "16/12/2026"},
        {"a credit note not yet numbered shown, to correct", CreditNoteLine::ShownNote, "", "88",
         "16/12/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor.setBox(box::Price, QStringLiteral("-9,87"));
        editor.setBox(box::AccountReference, QStringLiteral("Rif.Fat. 88 - 16/12/2026"));
        editor.setBox(box::InvoiceNumber, QString::fromLatin1(c.invoiceBox));
        const bool written = open(
            [&](NotaAcc& d) {
                EXPECT_EQ(d.Text1[1]->text().toStdString(), c.number);
                EXPECT_EQ(d.Text1[2]->text().toStdString(), c.date);
                PressKey(d.Text1[0], Qt::Key_Return);
                TypeText(d.Text1[1], QStringLiteral("90"));
                EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("90"));
                PressKey(d.Text1[1], Qt::Key_Return);
                TypeText(d.Text1[2], QStringLiteral("17/12/2026"));
                EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("17/12/2026"));
                d.Command1->click();
            },
            c.line);
        EXPECT_FALSE(written);
    }
}

namespace {

// A day-file line of a sale of `code`'s under invoice `invoice`.
QByteArray InvoicedSale(const char* code, const char* invoice) {
    QStringList fields(35);
    fields[DayField::RowNumber - 1] = QStringLiteral("0001");
    fields[DayField::Supplier - 1] = QStringLiteral("Pescheria Rossi");
    fields[DayField::CustomerName - 1] = QStringLiteral("Cliente ") + QLatin1String(code);
    fields[DayField::CustomerCode - 1] = QLatin1String(code);
    fields[DayField::Species - 1] = QStringLiteral("Orata");
    fields[DayField::InvoiceNumber - 1] = QLatin1String(invoice);
    return Cp1252(fields.join(QLatin1Char('\t'))) + "\r\n";
}

// 2026 of a program folder: the open day 17/12 carries invoice 88 of C0012
// in memory, another day of the year invoice 89 of C0012 and 90 of C0020,
// the register invoice 91 printed for C0012.
class InvoiceOfYearTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths().AppFolder = dir.path();
        Day().DayKey = QStringLiteral("20261217");
        Day().DayYear = QStringLiteral("2026");
        Day().YearFolder = dir.file(QStringLiteral("2026"));
        Day().DayFilePath = dir.file(QStringLiteral("2026/20261217.txt"));
        dir.write(QStringLiteral("2026/20261205.txt"),
                  InvoicedSale("C0012", "00089") + InvoicedSale("C0020", "00090"));
        dir.write(QStringLiteral("2026/_Documenti_emessi.txt"),
                  "FAT\t91\tC0012\t" + QByteArray(40, 'a') + "\t20261201\r\n");
        TextTable& t = Data().DayBookTable;
        t.resize(35, 1);
        t.set(DayField::RowNumber, 1, QStringLiteral("0001"));
        t.set(DayField::CustomerName, 1, QStringLiteral("Ristorante Mare"));
        t.set(DayField::CustomerCode, 1, QStringLiteral("C0012"));
        t.set(DayField::InvoiceNumber, 1, QStringLiteral("00088"));
    }
    void TearDown() override {
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
    }
    TempAppFolder dir;
};

} // namespace

// Whether the year's documents gave an invoice to the customer: the open
// day's rows, the year's other day files and its register; another
// customer's invoice, a number none carries, another year's or a number that
// is none was not given.
TEST_F(InvoiceOfYearTest, AnInvoiceIsTheCustomersWhenTheYearsDocumentsGaveItToHim) {
    const struct {
        const char* number;
        const char* date;
        const char* code;
        const char* name;
        bool given;
    } cases[] = {
        {"88", "16/12/2026", "C0012", "Ristorante Mare", true}, // the open day's rows
        {"00088", "1/12/26", "C0012", "", true},
        {"89", "05/12/2026", "C0012", "Ristorante Mare", true},  // another day of the year
        {"91", "01/12/2026", "c0012", "", true},                 // the register
        {"90", "05/12/2026", "C0012", "Ristorante Mare", false}, // another customer's
        {"90", "05/12/2026", "C0020", "", true},
        {"92", "05/12/2026", "C0012", "Ristorante Mare", false}, // never given
        {"88", "16/12/2025", "C0012", "Ristorante Mare", false}, // another year
        {"8x", "16/12/2026", "C0012", "Ristorante Mare", false},
        {"88", "16/12/2026", "", "Ristorante Mare", false}, // the rows hold the code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.date + " " + c.code);
        EXPECT_EQ(InvoiceGivenToCustomer(QString::fromLatin1(c.number), QString::fromLatin1(c.date),
                                         QString::fromLatin1(c.code), QString::fromLatin1(c.name)),
                  c.given);
    }
}

// OK on a reference to an invoice the year never gave the customer asks,
// naming the customer and the number: OK keeps it, Cancel goes back to the
// number box, selected, and writes nothing.
TEST_F(InvoiceOfYearTest, AnInvoiceNeverGivenToTheCustomerIsAskedAbout) {
    PresetEditorStandIn editor;
    editor.setBox(box::CustomerName, QStringLiteral("Ristorante Mare"));
    editor.setBox(box::CustomerCode, QStringLiteral("C0012"));
    const struct {
        const char* number;
        int answer; // 0: not asked
        bool written;
    } cases[] = {
        {"88", 0, true},
        {"92", plat::vbCancel, false},
        {"92", plat::vbOK, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " answered " + std::to_string(c.answer));
        plat::DialogScript::clear();
        editor.setBox(box::Price, QStringLiteral("5"));
        editor.setBox(box::InvoiceNumber, QString());
        if (c.answer) plat::DialogScript::answer(c.answer);
        plat::DialogScript::modal([&](QWidget* w) {
            auto* d = qobject_cast<NotaAcc*>(w);
            ASSERT_NE(d, nullptr);
            d->show();
            d->Text1[1]->setText(QString::fromLatin1(c.number));
            d->Text1[2]->setText(QStringLiteral("16/12/2026"));
            PressKey(d->Text1[2], Qt::Key_Return);
            if (c.written) return;
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->focusWidget(), d->Text1[1]);
            EXPECT_EQ(d->Text1[1]->selectedText().toStdString(), c.number);
            d->Command1->click();
        });
        EXPECT_EQ(ShowCreditNoteEntry(CreditNoteLine::NewLine), c.written);
        const QStringList asked = plat::DialogScript::messages();
        if (!c.answer) {
            EXPECT_TRUE(asked.isEmpty()) << asked.join(" | ").toStdString();
        } else {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked.first().contains(QStringLiteral("La fattura 92 ")));
            EXPECT_TRUE(asked.first().contains(QStringLiteral("Ristorante Mare (C0012)")));
            EXPECT_TRUE(asked.first().contains(QStringLiteral("2026")));
        }
        EXPECT_EQ(editor.box(box::AccountReference).toStdString(),
                  c.written ? "Rif.Fat. " + std::string(c.number) + " - 16/12/2026" : "");
        editor.setBox(box::AccountReference, QString());
        EXPECT_EQ(plat::DialogScript::pending(), 0);
    }
}
