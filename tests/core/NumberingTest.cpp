// Issuing numbers from the stored last numbers: forward only, asking before
// going back, Cancel and empty answers changing nothing.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

class NumberingTest : public ::testing::Test {
protected:
    TempAppFolder dir;
    void SetUp() override {
        InitProgramPaths();
        Numbers() = LastNumbers{7, 30, 4, 40};
    }
    // The stored file's line for the counter ("" when the file is missing).
    static QString storedLine(int line) {
        QStringList lines;
        if (!plat::ReadLines(Paths().LastNumbersFilePath, &lines)) return QString();
        return lines.value(line - 1);
    }
};

TEST_F(NumberingTest, EachCounterIsItsOwnStoredNumber) {
    EXPECT_EQ(LastNumberOf(NumberCounter::Consignment), 7);
    EXPECT_EQ(LastNumberOf(NumberCounter::TransportDoc), 30);
    EXPECT_EQ(LastNumberOf(NumberCounter::CreditNote), 4);
    EXPECT_EQ(LastNumberOf(NumberCounter::Invoice), 40);
    LastNumberOf(NumberCounter::TransportDoc) = 31;
    EXPECT_EQ(Numbers().LastTransportDocNumber, 31);
}

TEST_F(NumberingTest, AskingForTheFirstNumber) {
    struct Case {
        const char* what;
        const char* answer;
        int count;
        int confirm; // answer to the "at or below" question; 0 when none is expected
        std::optional<qint32> first;
        const char* message; // start of the message shown; "" when none
    };
    const Case cases[] = {
        {"the proposed next number", "41", 3, 0, 41, ""},
        {"a number further on", " 100 ", 2, 0, 100, ""},
        {"Cancel", "", 3, 0, std::nullopt, ""},
        {"blanks only", "   ", 3, 0, std::nullopt, ""},
        {"not a number", "abc", 3, 0, std::nullopt, "Numero non valido: abc"},
        {"zero", "0", 3, 0, std::nullopt, "Numero non valido: 0"},
        {"negative", "-5", 3, 0, std::nullopt, "Numero non valido: -5"},
        {"a fraction", "41,5", 3, 0, std::nullopt, "Numero non valido: 41,5"},
        {"below the last, confirmed", "38", 3, plat::vbOK, 38,
         "Attenzione: I numeri di fattura da 38 a 40 non superano l'ultimo numero emesso (40)"},
        {"below the last, cancelled", "38", 3, plat::vbCancel, std::nullopt,
         "Attenzione: I numeri di fattura da 38 a 40"},
        {"the last itself, one document", "40", 1, plat::vbCancel, std::nullopt,
         "Attenzione: Il numero di fattura 40 non supera l'ultimo numero emesso (40) e può"},
        {"a run ending on the last", "39", 2, plat::vbOK, 39,
         "Attenzione: I numeri di fattura da 39 a 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        DialogScript::input(QString::fromUtf8(c.answer));
        if (c.confirm != 0)
            DialogScript::answer(c.confirm);
        else if (*c.message)
            DialogScript::answer(plat::vbOK);
        NumberRequest r;
        r.counter = NumberCounter::Invoice;
        r.count = c.count;
        r.prompt = QStringLiteral("primo numero");
        r.title = QStringLiteral("Numerazione");
        EXPECT_EQ(AskFirstNumber(r), c.first);
        EXPECT_EQ(DialogScript::log().first().defaultText, "41");
        const QStringList messages = DialogScript::messages();
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message)))
                << messages[0].toStdString();
        } else {
            EXPECT_TRUE(messages.isEmpty());
        }
        EXPECT_EQ(DialogScript::pending(), 0);
        // Asking never moves the stored number.
        EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
        EXPECT_FALSE(plat::FileExists(Paths().LastNumbersFilePath));
    }
}

TEST_F(NumberingTest, ARunPastTheHighestNumberIsRefused) {
    DialogScript::input("31999");
    DialogScript::answer(plat::vbOK);
    NumberRequest r;
    r.counter = NumberCounter::Consignment;
    r.count = 3;
    r.highest = 32000;
    EXPECT_EQ(AskFirstNumber(r), std::nullopt);
    EXPECT_TRUE(
        DialogScript::messages().value(0).contains("sarebbe 32001, oltre il massimo 32000"));
}

TEST_F(NumberingTest, AGivenProposalIsOffered) {
    DialogScript::input("");
    NumberRequest r;
    r.counter = NumberCounter::TransportDoc;
    r.proposed = QStringLiteral("12");
    EXPECT_EQ(AskFirstNumber(r), std::nullopt);
    EXPECT_EQ(DialogScript::log().first().defaultText, "12");
}

TEST_F(NumberingTest, IssuedNumbersOnlyMoveTheStoredOneForward) {
    struct Case {
        const char* what;
        qint32 issued;
        qint32 after;
        bool written;
    };
    const Case cases[] = {
        {"lower", 12, 40, false},
        {"equal", 40, 40, false},
        {"higher", 43, 43, true},
        {"lower after a raise", 41, 43, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(RecordIssuedNumber(NumberCounter::Invoice, c.issued));
        EXPECT_EQ(Numbers().LastInvoiceNumber, c.after);
        EXPECT_EQ(storedLine(5), c.written ? QString::number(c.after) : QString());
        EXPECT_TRUE(DialogScript::log().isEmpty());
    }
    EXPECT_EQ(storedLine(4), "4"); // the other counters are written as they are
}

TEST_F(NumberingTest, SettingTheLastNumberLowerAsksFirst) {
    struct Case {
        const char* what;
        qint32 value;
        int answer; // 0: no question expected
        bool stored;
        qint32 after;
    };
    const Case cases[] = {
        {"higher", 45, 0, true, 45},
        {"same", 45, 0, true, 45},
        {"lower, cancelled", 41, plat::vbCancel, false, 45},
        {"lower, confirmed", 41, plat::vbOK, true, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        if (c.answer) DialogScript::answer(c.answer);
        EXPECT_EQ(SetLastNumber(NumberCounter::CreditNote, c.value), c.stored);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, c.after);
        EXPECT_EQ(DialogScript::pending(), 0);
        if (c.answer) {
            EXPECT_TRUE(DialogScript::messages().value(0).contains(
                "l'ultimo numero di nota di accredito scende da 45 a 41: i numeri da 42 a 45"));
        }
    }
    EXPECT_EQ(storedLine(4), "41");
}

TEST_F(NumberingTest, ReadingTheNumberOfADocument) {
    struct Case {
        const char* text;
        std::optional<qint32> value;
    };
    const Case cases[] = {
        // The forms the day book and the document lists hold.
        {"00041", 41},
        {"NA012", 12},
        {"na 7", 7},
        {"019 (ds)(ddt)", 19},
        {"007(ddt)", 7},
        {"012/B", 12},
        {" 7 ", 7},
        {"DDT 12", 12},
        {"0", 0},
        {"0000000000000041", 41},
        {"2147483647", 2147483647},
        // No number: never one the document does not carry.
        {"1 234", std::nullopt},
        {"12 5", std::nullopt},
        {"2.5", std::nullopt},
        {"12,7", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"non specificato", std::nullopt},
        {"(ds)", std::nullopt},
        {"-5", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DocumentNumberValue(QString::fromUtf8(c.text)), c.value);
    }
    EXPECT_EQ(HighestDocumentNumber({"00041", "", "00043", "00042"}), 43);
    EXPECT_EQ(HighestDocumentNumber({"", "x"}), std::nullopt);
}

} // namespace

// A counter whose file line could not be read gives no number anywhere until
// the user sets one; the message names the file, the line and its text.
TEST_F(NumberingTest, AnUnreadableCounterIsRefusedUntilItIsSet) {
    plat::WriteLines(Paths().LastNumbersFilePath,
                     {QStringLiteral("t"), "7", "30", "4", QStringLiteral("4x0")});
    DialogScript::answer(plat::vbOK);
    LoadLastNumbers();
    ASSERT_TRUE(CounterUnreadable(NumberCounter::Invoice));
    EXPECT_FALSE(CounterUnreadable(NumberCounter::CreditNote));
    const auto refused = [](const char* what, const std::function<bool()>& attempt) {
        SCOPED_TRACE(what);
        DialogScript::clear();
        EXPECT_FALSE(attempt());
        ASSERT_EQ(DialogScript::messages().size(), 1);
        const QString m = DialogScript::messages()[0];
        EXPECT_TRUE(m.contains(Paths().LastNumbersFilePath)) << m.toStdString();
        EXPECT_TRUE(m.contains("alla riga 5: \"4x0\"")) << m.toStdString();
        EXPECT_EQ(storedLine(5), "4x0");
    };
    refused("asking a first number", [] {
        NumberRequest r;
        r.counter = NumberCounter::Invoice;
        return AskFirstNumber(r).has_value();
    });
    refused("recording an issued number",
            [] { return RecordIssuedNumber(NumberCounter::Invoice, 41); });
    refused("numbering at or below",
            [] { return ConfirmNumbersAtOrBelowLast(NumberCounter::Invoice, 1, 2); });
    refused("the next number after the day's", [] {
        return NextNumberAfter(NumberCounter::Invoice, 3, HighestNumberOf(NumberCounter::Invoice))
            .has_value();
    });
    // The other counters number as before and the line stays as found.
    DialogScript::clear();
    EXPECT_TRUE(RecordIssuedNumber(NumberCounter::CreditNote, 5));
    EXPECT_EQ(storedLine(4), "5");
    EXPECT_EQ(storedLine(5), "4x0");
    // Set by the user, even to the 0 held for it, without a question.
    EXPECT_TRUE(SetLastNumber(NumberCounter::Invoice, 0));
    EXPECT_TRUE(DialogScript::log().isEmpty());
    EXPECT_FALSE(CounterUnreadable(NumberCounter::Invoice));
    EXPECT_EQ(storedLine(5), "0");
    EXPECT_TRUE(RecordIssuedNumber(NumberCounter::Invoice, 1));
    EXPECT_EQ(storedLine(5), "1");
}

// The start form's boxes set together: every lowering is asked, one Cancel
// keeps every number, and one write stores them all.
TEST_F(NumberingTest, SettingSeveralLastNumbersAtOnce) {
    const QList<LastNumberChange> changes = {{NumberCounter::Consignment, 9},
                                             {NumberCounter::CreditNote, 2},
                                             {NumberCounter::Invoice, 3}};
    for (int cancelled : {0, 1}) {
        SCOPED_TRACE(cancelled);
        const auto script = [cancelled] {
            for (int k = 0; k < cancelled; ++k)
                DialogScript::answer(plat::vbOK);
            DialogScript::answer(plat::vbCancel);
        };
        DialogScript::clear();
        script();
        int at = -2;
        EXPECT_FALSE(ConfirmLastNumberChanges(changes, &at));
        EXPECT_EQ(at, cancelled + 1);
        DialogScript::clear();
        script();
        EXPECT_FALSE(SetLastNumbers(changes));
        EXPECT_EQ(Numbers().LastConsignmentNumber, 7);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, 4);
        EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
        EXPECT_FALSE(plat::FileExists(Paths().LastNumbersFilePath));
    }
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    EXPECT_TRUE(SetLastNumbers(changes));
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages()[0].contains("nota di accredito scende da 4 a 2"));
    EXPECT_TRUE(
        DialogScript::messages()[1].contains("fattura scende da 40 a 3: i numeri da 4 a 40"));
    EXPECT_EQ(storedLine(2), "9");
    EXPECT_EQ(storedLine(4), "2");
    EXPECT_EQ(storedLine(5), "3");
    // Nothing differs: nothing asked, nothing written.
    QFile::remove(Paths().LastNumbersFilePath);
    DialogScript::clear();
    EXPECT_TRUE(SetLastNumbers(changes));
    EXPECT_TRUE(DialogScript::log().isEmpty());
    EXPECT_FALSE(plat::FileExists(Paths().LastNumbersFilePath));
}
