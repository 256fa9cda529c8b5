// Credit-note entry: the invoice reference, the amount, the typing rules of
// the amount and date boxes, and the dialog NotaAcc writing the editor's
// boxes.

#include "PresetsTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "presets/NotaAcc.h"
#include "store/EditorBoxes.h"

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
    bool open(const std::function<void(NotaAcc&)>& steps) {
        plat::DialogScript::modal([&](QWidget* w) {
            auto* dialog = qobject_cast<NotaAcc*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->show();
            EXPECT_FALSE(editor.window->isEnabled()) << "the editor waits while the dialog is open";
            steps(*dialog);
        });
        return ShowCreditNoteEntry();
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
    editor.setBox(box::Price, QStringLiteral("-12,5"));
    editor.setBox(box::AccountReference, QStringLiteral("Rif.Fat. 123 - 12/01/2026"));
    const bool written = open([&](NotaAcc& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Nota di Accredito"));
        EXPECT_EQ(d.Label2->text(), QStringLiteral("data:\ni = ieri\no = oggi"));
        EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("12,50"));
        EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("123"));
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("12/01/2026"));
        d.Text1[1]->setText(QStringLiteral("1234"));
        d.Command2->click();
    });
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
    const bool written = ShowCreditNoteEntry();
    plat::DialogScript::setActive(scripted);
    EXPECT_TRUE(written);
    EXPECT_EQ(editor.box(box::Price), QStringLiteral("9,87"));
    EXPECT_EQ(editor.box(box::AccountReference), QStringLiteral("Rif.Fat.  - 12/12/2026"));
    EXPECT_TRUE(editor.window->isEnabled());
}
