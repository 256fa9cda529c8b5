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

#include <QDir>
#include <QFile>

#include <array>
#include <functional>
#include <type_traits>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

// A number issued and its counter written at once, as the data store's
// entry point and a save do it together.
bool RecordIssuedNumber(NumberCounter counter, qint32 issued) {
    if (!CheckCounterReadable(counter)) return false;
    CounterRaises raises;
    return !SettleCounter(counter, issued, raises) || SaveLastNumbers();
}

class NumberingTest : public ::testing::Test {
protected:
    TempAppFolder dir;
    void SetUp() override {
        InitProgramPaths();
        Numbers() = LastNumbers{7, 30, 4, 40};
    }
    // The last-numbers file replaced by `lines`, or by a folder when `folder`,
    // and loaded (its message answered).
    static void loadReplacedFile(bool folder, const QStringList& lines) {
        QDir(Paths().LastNumbersFilePath).removeRecursively();
        QFile::remove(Paths().LastNumbersFilePath);
        if (folder) {
            ASSERT_TRUE(QDir().mkpath(Paths().LastNumbersFilePath));
        } else {
            ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath, lines));
        }
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        LoadLastNumbers();
    }
    // The stored file's line for the counter ("" when the file is missing).
    static QString storedLine(int line) {
        QStringList lines;
        if (!plat::ReadLines(Paths().LastNumbersFilePath, &lines)) return QString();
        return lines.value(line - 1);
    }
};

// The stored number is given, never a place to write it: every change goes
// through the unit's functions, which hold "never down without asking".
static_assert(std::is_same_v<decltype(LastNumberOf(NumberCounter::Invoice)), qint32>);

TEST_F(NumberingTest, EachCounterIsItsOwnStoredNumber) {
    EXPECT_EQ(LastNumberOf(NumberCounter::Consignment), 7);
    EXPECT_EQ(LastNumberOf(NumberCounter::TransportDoc), 30);
    EXPECT_EQ(LastNumberOf(NumberCounter::CreditNote), 4);
    EXPECT_EQ(LastNumberOf(NumberCounter::Invoice), 40);
    EXPECT_TRUE(RaiseLastNumberInMemory(NumberCounter::TransportDoc, 31));
    EXPECT_FALSE(RaiseLastNumberInMemory(NumberCounter::TransportDoc, 12));
    EXPECT_EQ(Numbers().LastTransportDocNumber, 31);
    EXPECT_EQ(LastNumberOf(NumberCounter::Invoice), 40);
}

// A command's raises taken back after its failed save: only what the
// command itself raised, and only while the counter still holds it.
TEST_F(NumberingTest, UndoTakesBackOnlyWhatTheCommandRaised) {
    struct Case {
        const char* what;
        std::function<void(CounterRaises&)> steps;
        LastNumbers after; // consignment, transport, credit note, invoice
    };
    const Case cases[] = {
        {"one raise",
         [](CounterRaises& r) { r.Raise(NumberCounter::Invoice, 43); },
         {7, 30, 4, 40}},
        {"several raises of two counters",
         [](CounterRaises& r) {
             r.Raise(NumberCounter::Invoice, 41);
             r.Raise(NumberCounter::CreditNote, 6);
             r.Raise(NumberCounter::Invoice, 45);
         },
         {7, 30, 4, 40}},
        {"a number at or below the stored one raises nothing",
         [](CounterRaises& r) {
             EXPECT_FALSE(r.Raise(NumberCounter::Invoice, 40));
             EXPECT_FALSE(r.Raise(NumberCounter::Consignment, 3));
             RaiseLastNumberInMemory(NumberCounter::Consignment, 9); // another door
         },
         {9, 30, 4, 40}},
        {"raised further by another door since: kept",
         [](CounterRaises& r) {
             r.Raise(NumberCounter::TransportDoc, 32);
             RaiseLastNumberInMemory(NumberCounter::TransportDoc, 35);
         },
         {7, 35, 4, 40}},
        {"raised by another door before the command's raise",
         [](CounterRaises& r) {
             RaiseLastNumberInMemory(NumberCounter::TransportDoc, 33);
             r.Raise(NumberCounter::TransportDoc, 34);
         },
         {7, 33, 4, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Numbers() = LastNumbers{7, 30, 4, 40};
        CounterRaises raises;
        c.steps(raises);
        raises.Undo();
        const LastNumbers& n = Numbers();
        EXPECT_EQ(n.LastConsignmentNumber, c.after.LastConsignmentNumber);
        EXPECT_EQ(n.LastTransportDocNumber, c.after.LastTransportDocNumber);
        EXPECT_EQ(n.LastCreditNoteNumber, c.after.LastCreditNoteNumber);
        EXPECT_EQ(n.LastInvoiceNumber, c.after.LastInvoiceNumber);
        // A second Undo has nothing left to take back.
        RaiseLastNumberInMemory(NumberCounter::Invoice, 50);
        raises.Undo();
        EXPECT_EQ(Numbers().LastInvoiceNumber, 50);
    }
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
        // Past the next number: the numbers between would never be given.
        {"a number further on, the gap accepted", " 100 ", 2, plat::vbOK, 100,
         "Attenzione: I numeri di fattura da 100 a 101 lasciano vuoti i numeri 41–99"},
        {"a number further on, the gap refused", "100", 1, plat::vbCancel, std::nullopt,
         "Attenzione: Il numero di fattura 100 lascia vuoti i numeri 41–99"},
        {"one number left out", "42", 1, plat::vbCancel, std::nullopt,
         "Attenzione: Il numero di fattura 42 lascia vuoto il numero 41 "},
        {"Cancel", "", 3, 0, std::nullopt, ""},
        {"blanks only", "   ", 3, 0, std::nullopt, ""},
        {"not a number", "abc", 3, 0, std::nullopt, "Numero non valido: abc"},
        {"zero", "0", 3, 0, std::nullopt, "Numero non valido: 0"},
        {"negative", "-5", 3, 0, std::nullopt, "Numero non valido: -5"},
        {"a fraction", "41,5", 3, 0, std::nullopt, "Numero non valido: 41,5"},
        {"below the last, confirmed", "38", 3, plat::vbOK, 38,
         "Attenzione: I numeri di fattura da 38 a 40 non superano l'ultimo numero dato (40)"},
        {"below the last, cancelled", "38", 3, plat::vbCancel, std::nullopt,
         "Attenzione: I numeri di fattura da 38 a 40"},
        {"the last itself, one document", "40", 1, plat::vbCancel, std::nullopt,
         "Attenzione: Il numero di fattura 40 non supera l'ultimo numero dato (40) e può"},
        {"a run ending on the last", "39", 2, plat::vbOK, 39,
         "Attenzione: I numeri di fattura da 39 a 40"},
        // Only the numbers at or below the last are named: the others are new.
        {"a run from the last on", "40", 3, plat::vbOK, 40,
         "Attenzione: Il numero di fattura 40 non supera l'ultimo numero dato (40) e può"},
        {"a run from below the last on", "39", 4, plat::vbOK, 39,
         "Attenzione: I numeri di fattura da 39 a 40 non superano l'ultimo numero dato (40) e"},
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
        r.askGap = true;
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

// The at-or-below question names whose documents the numbers already are,
// as the owners' source tells (the data store's day and register), asking
// the source about the numbers at or below the last only.
TEST_F(NumberingTest, TheAtOrBelowQuestionNamesTheDocumentsTheNumbersAreOn) {
    struct Case {
        const char* what;
        qint32 first, last;
        QStringList owners;  // what the source tells
        QList<qint32> asked; // the numbers the source is asked about
        QStringList shown;   // texts of the question, in order
        QStringList notShown;
    };
    const auto many = [](int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << QStringLiteral("fattura %1 è già di Cliente %1").arg(i);
        return out;
    };
    const Case cases[] = {
        {"one number on another customer's paper",
         40,
         42,
         {"fattura 40 è già di Ristorante Il Faro (00102), stampata il 12/12/2026"},
         {40, 40},
         {"Il numero di fattura 40 non supera l'ultimo numero dato (40):",
          "\r\nfattura 40 è già di Ristorante Il Faro (00102), stampata il 12/12/2026\r\n",
          "OK per numerare ugualmente"},
         {"da 40 a 42", "Gli altri numeri"}},
        {"some of the numbers known",
         38,
         45,
         {"fattura 39 è già di Bar Marino (00120), nel giorno"},
         {38, 40},
         {"I numeri di fattura da 38 a 40 non superano l'ultimo numero dato (40):",
          "fattura 39 è già di Bar Marino (00120), nel giorno",
          "Gli altri numeri possono essere già stati dati ad altri documenti."},
         {"da 38 a 45"}},
        {"none known",
         40,
         40,
         {},
         {40, 40},
         {"(40) e può essere già stato dato a un altro documento."},
         {"è già di"}},
        {"more than fifteen named",
         1,
         20,
         many(20),
         {1, 20},
         {"fattura 15 è già di Cliente 15", "... e altri 5"},
         {"fattura 16 è già di"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<qint32> asked;
        SetNumberOwnerSource([&](NumberCounter counter, qint32 first, qint32 last) {
            EXPECT_EQ(counter, NumberCounter::Invoice);
            asked = {first, last};
            return c.owners;
        });
        ExpectOneQuestionCancelFirst(
            [&] { return ConfirmNumbersAtOrBelowLast(NumberCounter::Invoice, c.first, c.last); },
            c.shown, c.notShown, [&] { EXPECT_EQ(asked, c.asked); });
        EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
    }
    SetNumberOwnerSource({});
}

// Every question of the numbering unit is about giving a number again,
// lowering a counter or changing a number on paper: Enter keeps everything
// as it is (Cancel is the default button), and Cancel changes no number.
TEST_F(NumberingTest, EveryQuestionDefaultsToCancel) {
    struct Case {
        const char* what;
        std::function<bool()> ask;
    };
    const Case cases[] = {
        {"at or below the last",
         [] { return ConfirmNumbersAtOrBelowLast(NumberCounter::Invoice, 39, 41); }},
        {"a typed number at the last",
         [] { return ConfirmTypedDocumentNumber(NumberCounter::CreditNote, 4, 0); }},
        {"a first number at the last",
         [] {
             DialogScript::input("7");
             NumberRequest r;
             r.counter = NumberCounter::Consignment;
             return AskFirstNumber(r).has_value();
         }},
        {"a lower last number", [] { return SetLastNumber(NumberCounter::TransportDoc, 3); }},
        {"several last numbers, one lower",
         [] {
             return SetLastNumbers({{NumberCounter::Invoice, 50}, {NumberCounter::CreditNote, 1}});
         }},
        {"numbers on paper changing",
         [] {
             return ConfirmPrintedNumbersChange({"fattura 12 (00101) diventa 00013"},
                                                "OK per cambiare il numero ugualmente");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        DialogScript::answer(plat::vbCancel);
        EXPECT_FALSE(c.ask());
        const auto questions = DialogScript::log();
        ASSERT_FALSE(questions.isEmpty());
        const auto& q = questions.last();
        EXPECT_EQ(q.buttons & 0x7, plat::vbOKCancel) << q.text.toStdString();
        EXPECT_EQ(q.buttons & 0x300, plat::vbDefaultButton2) << q.text.toStdString();
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_EQ(Numbers().LastConsignmentNumber, 7);
        EXPECT_EQ(Numbers().LastTransportDocNumber, 30);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, 4);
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
        EXPECT_FALSE(ConfirmLastNumberChanges(changes, &at).has_value());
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

// The start form's boxes are asked about, then stored after the day's other
// checks: a number issued in between is never lowered by a box that was
// asked about going down from the number before it.
TEST_F(NumberingTest, AStoreLowersOnlyWhatWasAsked) {
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbOK);
    const std::optional<ConfirmedLastNumberChanges> confirmed =
        ConfirmLastNumberChanges({{NumberCounter::Invoice, 38}, {NumberCounter::CreditNote, 2}});
    ASSERT_TRUE(confirmed.has_value());
    EXPECT_EQ(DialogScript::messages().size(), 2);
    RaiseLastNumberInMemory(NumberCounter::Invoice, 41); // issued meanwhile
    EXPECT_TRUE(StoreLastNumberChanges(*confirmed));
    EXPECT_EQ(Numbers().LastInvoiceNumber, 41);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 2);
    EXPECT_EQ(storedLine(5), "41");
    EXPECT_EQ(storedLine(4), "2");
}

// What a box shows for a counter that cannot be read: the file's text, or
// "?" for a blank line or a file that cannot be read; never the 0 held.
TEST_F(NumberingTest, AnUnreadableCounterIsShownAsTheFileHasItOrAsAQuestionMark) {
    struct Case {
        const char* what;
        bool folder;
        std::array<const char*, 4> lines;
        std::array<const char*, 4> shown; // nullptr: known
    };
    const Case cases[] = {
        {"all read", false, {"1", "2", "3", "4"}, {nullptr, nullptr, nullptr, nullptr}},
        {"damaged and blank lines",
         false,
         {" 4x0 ", "2", "  ", "4"},
         {"4x0", nullptr, "?", nullptr}},
        {"a folder in the file's place", true, {}, {"?", "?", "?", "?"}},
    };
    const NumberCounter counters[] = {NumberCounter::Consignment, NumberCounter::TransportDoc,
                                      NumberCounter::CreditNote, NumberCounter::Invoice};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(
            loadReplacedFile(c.folder, {"t", c.lines[0], c.lines[1], c.lines[2], c.lines[3]}));
        for (size_t i = 0; i < 4; ++i) {
            const std::optional<QString> shown = UnreadableCounterShown(counters[i]);
            EXPECT_EQ(shown.has_value(), c.shown[i] != nullptr) << i;
            if (shown && c.shown[i]) {
                EXPECT_EQ(*shown, QString::fromLatin1(c.shown[i])) << i;
            }
        }
    }
}

// A file put right while the program runs is numbered from at once, without
// a start: what could not be read is read again, and a number read then
// never lowers the one held (the day's numbers may have raised it).
TEST_F(NumberingTest, AFilePutRightIsReadAgainBeforeNumbering) {
    struct Case {
        const char* what;
        bool folder;            // a folder in the file's place, else line 5 damaged
        qint32 raisedMeanwhile; // the invoice counter raised in memory while unknown
        qint32 invoice;         // held afterwards
        qint32 creditNote;
    };
    const Case cases[] = {
        {"a damaged line", false, 0, 45, 4},
        {"a damaged line, raised higher meanwhile", false, 48, 48, 4},
        {"a folder", true, 0, 45, 9},
        {"a folder, raised higher meanwhile", true, 50, 50, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(loadReplacedFile(c.folder, {"t", "7", "30", "4", "4x0"}));
        ASSERT_FALSE(CounterReadableNow(NumberCounter::Invoice));
        if (c.raisedMeanwhile) RaiseLastNumberInMemory(NumberCounter::Invoice, c.raisedMeanwhile);
        QDir(Paths().LastNumbersFilePath).removeRecursively();
        ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath, {"t", "7", "30", "9", "45"}));
        DialogScript::clear();
        EXPECT_TRUE(CheckCounterReadable(NumberCounter::Invoice));
        EXPECT_TRUE(DialogScript::log().isEmpty());
        EXPECT_FALSE(CounterUnreadable(NumberCounter::Invoice));
        EXPECT_EQ(Numbers().LastInvoiceNumber, c.invoice);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, c.creditNote);
        // The number held above the file's goes to the file with the next save.
        EXPECT_EQ(LastNumbersPending(), c.invoice != 45);
        EXPECT_TRUE(RecordIssuedNumber(NumberCounter::Invoice, c.invoice + 1));
        EXPECT_EQ(storedLine(5), QString::number(c.invoice + 1));
    }
}

// Numbers typed by hand for documents live on the documents' rows: the last
// number as the documents leave it is the highest of what they carry, the
// number on the disk and the number held (numbers given by the numbering
// commands), and it changes nothing held.
TEST_F(NumberingTest, TheLastNumberAsTheDocumentsLeaveIt) {
    struct Case {
        const char* what;
        QStringList file; // the last-numbers file loaded first (invoices on line 5)
        std::function<void()> before;
        qint32 carried; // the highest number the documents carry
        qint32 settled;
    };
    const QStringList file = {"t", "7", "30", "4", "40"};
    const Case cases[] = {
        {"a document carries a higher one", file, {}, 999, 999},
        {"no document carries one", file, {}, 0, 40},
        {"the documents carry lower ones", file, {}, 12, 40},
        {"given by a command in memory", file,
         [] { RaiseLastNumberInMemory(NumberCounter::Invoice, 45); }, 41, 45},
        {"a number given and written to the disk", file,
         [] {
             RaiseLastNumberInMemory(NumberCounter::Invoice, 999);
             SaveLastNumbers();
         },
         41, 999},
        {"an unreadable counter", {"t", "7", "30", "4", "4x0"}, {}, 41, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(loadReplacedFile(false, c.file));
        DialogScript::clear();
        if (c.before) c.before();
        const qint32 held = Numbers().LastInvoiceNumber;
        EXPECT_EQ(SettledLastNumber(NumberCounter::Invoice, c.carried), c.settled);
        EXPECT_EQ(Numbers().LastInvoiceNumber, held);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, 4);
    }
}

// The question before a number is typed for a document counts the other
// documents, the disk and what else raised the counter, never a number typed
// wrong for the same document.
TEST_F(NumberingTest, ATypedNumberIsAskedAboutAgainstTheCounterWithoutItsDocument) {
    struct Case {
        const char* what;
        bool saved;       // the wrong number reached the disk before it is put right
        qint32 value;     // typed for the document
        qint32 elsewhere; // the highest number the other documents carry
        qint32 asked;     // the last number the question names; 0: none asked
    };
    const Case cases[] = {
        {"the next free number", false, 41, 0, 0},
        {"at the number on the disk", false, 40, 0, 40},
        {"at another document's number", false, 500, 500, 500},
        {"below the wrong number once on the disk", true, 41, 0, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(loadReplacedFile(false, {"t", "7", "30", "4", "40"}));
        // The wrong number 999 is on the document's rows, which the question
        // leaves out; once saved it is on the disk too.
        if (c.saved) {
            RaiseLastNumberInMemory(NumberCounter::Invoice, 999);
            ASSERT_TRUE(SaveLastNumbers());
        }
        const qint32 held = Numbers().LastInvoiceNumber;
        DialogScript::clear();
        DialogScript::answer(plat::vbCancel);
        EXPECT_EQ(ConfirmTypedDocumentNumber(NumberCounter::Invoice, c.value, c.elsewhere),
                  c.asked == 0);
        EXPECT_EQ(AtOrBelowQuestionsAsked(), c.asked ? QList<qint32>{c.asked} : QList<qint32>{});
        // Asking changes no number.
        EXPECT_EQ(Numbers().LastInvoiceNumber, held);
    }
}

// A typed number past the next one leaves the numbers between never issued:
// asked first, naming them, Cancel the default; the next number, or one
// next to the highest the other documents or the day's rows carry, asks
// nothing. Asking changes no number.
TEST_F(NumberingTest, ATypedNumberThatLeavesAGapAsksFirst) {
    struct Case {
        const char* what;
        qint32 value;
        qint32 elsewhere;  // the highest number the other documents carry
        const char* asked; // the question's text; "" when none
    };
    const Case cases[] = {
        {"the next number", 41, 0, ""},
        {"next to another document's number", 501, 500, ""},
        {"a slip of typing", 999, 0,
         "Attenzione: Il numero di fattura 999 lascia vuoti i numeri 41\u2013998 (l'ultimo "
         "numero dato è 40)"},
        {"one number left out", 42, 0, "Il numero di fattura 42 lascia vuoto il numero 41 "},
        {"past another document's number", 510, 500, "lascia vuoti i numeri 501\u2013509"},
    };
    // As N.Fat asks: against the last number the other documents leave.
    const auto typed = [](const Case& c) {
        return ConfirmTypedDocumentNumber(NumberCounter::Invoice, c.value, c.elsewhere) &&
               ConfirmNumbersLeaveNoGap(NumberCounter::Invoice, c.value, c.value,
                                        SettledLastNumber(NumberCounter::Invoice, c.elsewhere));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(loadReplacedFile(false, {"t", "7", "30", "4", "40"}));
        if (!*c.asked) {
            DialogScript::clear();
            EXPECT_TRUE(typed(c));
            EXPECT_TRUE(DialogScript::messages().isEmpty());
            continue;
        }
        ExpectOneQuestionCancelFirst([&] { return typed(c); }, {QString::fromUtf8(c.asked)}, {},
                                     [] {
                                         EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
                                         EXPECT_EQ(storedLine(5), "40");
                                     });
    }
    // The same for an account number typed, counted from the day's rows:
    // one typed on another row leaves no gap before it.
    SetDayNumberSource(
        [](NumberCounter counter) { return counter == NumberCounter::Consignment ? 12 : 0; });
    DialogScript::clear();
    EXPECT_TRUE(ConfirmTypedNumbers(NumberCounter::Consignment, 13, 13));
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    // A number given, not typed, asks nothing about a gap.
    EXPECT_TRUE(ConfirmNumbersAtOrBelowLast(NumberCounter::Consignment, 150, 150));
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    ExpectOneQuestionCancelFirst(
        [] { return ConfirmTypedNumbers(NumberCounter::Consignment, 150, 150); },
        {"Il numero di conto vendita 150 lascia vuoti i numeri 13\u2013149"});
    SetDayNumberSource({});
}

// A number no document of its kind can carry is refused wherever it is
// typed, with the invoice windows' own message; the highest of each kind
// passes.
TEST_F(NumberingTest, ANumberPastWhatItsKindCanHoldIsRefused) {
    struct Case {
        NumberCounter counter;
        qint64 value;
        bool fits;
    };
    const Case cases[] = {
        {NumberCounter::Invoice, 99999, true},           {NumberCounter::Invoice, 123456, false},
        {NumberCounter::CreditNote, 32767, true},        {NumberCounter::CreditNote, 40000, false},
        {NumberCounter::Consignment, 9998, true},        {NumberCounter::Consignment, 9999, false},
        {NumberCounter::TransportDoc, 2147483647, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        DialogScript::clear();
        if (!c.fits) DialogScript::answer(plat::vbOK);
        const QString typed = QString::number(c.value);
        EXPECT_EQ(RefuseNumberOverHighest(c.counter, c.value, typed), c.fits);
        EXPECT_EQ(HighestNumberOf(c.counter) >= c.value, c.fits);
        if (c.fits) {
            EXPECT_TRUE(DialogScript::messages().isEmpty());
        } else {
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_EQ(DialogScript::messages()[0], "Il numero " + typed + " supera il massimo " +
                                                       QString::number(HighestNumberOf(c.counter)) +
                                                       "." + Vals().NewLine +
                                                       "La correzione non è stata fatta.");
        }
    }
}

// The numbers on paper in the year count for every counter: the numbering
// goes on after them, the questions count them and a settle brings the
// counter up to them, never down. A question about numbers for documents
// leaves out what those documents themselves have on paper (the source says
// which: here invoice 45 is 00123's own), the settle never does.
TEST_F(NumberingTest, NumbersOnPaperCountForTheCounter) {
    ASSERT_NO_FATAL_FAILURE(loadReplacedFile(false, {"t", "40", "30", "4", "40"}));
    SetPrintedNumberSource([](NumberCounter counter, const QStringList& own) {
        if (counter == NumberCounter::Consignment) return 41;
        if (counter == NumberCounter::Invoice) return own.contains("00123") ? 42 : 45;
        return 0;
    });
    DialogScript::clear();
    EXPECT_EQ(SettledLastNumber(NumberCounter::Consignment, 0), 41);
    EXPECT_EQ(NextNumberAfter(NumberCounter::Consignment, 0, 9998), 42);
    EXPECT_EQ(SettledLastNumber(NumberCounter::Invoice, 0), 45);
    EXPECT_EQ(SettledLastNumber(NumberCounter::Invoice, 0, {"00123"}), 42);
    EXPECT_EQ(SettledLastNumber(NumberCounter::CreditNote, 0), 4);
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(ConfirmNumbersAtOrBelowLast(NumberCounter::Consignment, 41, 41));
    EXPECT_EQ(AtOrBelowQuestionsAsked(), QList<qint32>{41});
    // 43 for 00123's own document: above what others have on paper.
    DialogScript::clear();
    EXPECT_TRUE(ConfirmNumbersAtOrBelowLast(NumberCounter::Invoice, 43, 44, {}, {}, {"00123"}));
    EXPECT_TRUE(ConfirmTypedDocumentNumber(NumberCounter::Invoice, 43, 0, {}, {"00123"}));
    EXPECT_TRUE(AtOrBelowQuestionsAsked().isEmpty());
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(ConfirmTypedDocumentNumber(NumberCounter::Invoice, 43, 0, {}, {"00205"}));
    EXPECT_EQ(AtOrBelowQuestionsAsked(), QList<qint32>{45});
    // The settle takes the year's last number as the data store works it
    // out from the documents.
    CounterRaises raises;
    EXPECT_TRUE(SettleCounter(NumberCounter::Consignment,
                              DocumentsLastNumber(NumberCounter::Consignment), raises));
    EXPECT_EQ(LastNumberOf(NumberCounter::Consignment), 41);
    EXPECT_TRUE(SettleCounter(NumberCounter::Invoice,
                              DocumentsLastNumber(NumberCounter::Invoice, 12), raises));
    EXPECT_EQ(LastNumberOf(NumberCounter::Invoice), 45);
    EXPECT_FALSE(SettleCounter(NumberCounter::CreditNote, 3, raises));
    EXPECT_EQ(LastNumberOf(NumberCounter::CreditNote), 4);
    raises.Undo();
    EXPECT_EQ(LastNumberOf(NumberCounter::Consignment), 40);
    EXPECT_EQ(LastNumberOf(NumberCounter::Invoice), 40);
    SetPrintedNumberSource({});
}
