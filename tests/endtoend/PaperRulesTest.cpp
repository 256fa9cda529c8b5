// The rules the random working days read questions and paper by: a question
// lets a number stand for another document only when it names the kind and
// the number, as the program's questions write them.

#include "PaperRules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct NamingCase {
    const char* question;
    const char* kind;
    qint64 number;
    bool named;
};

// How a case is named in the test list: its kind, number and outcome.
void PrintTo(const NamingCase& c, std::ostream* os) {
    *os << c.kind << ' ' << c.number << (c.named ? " named" : " not named");
}

class QuestionNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(QuestionNaming, NamesTheKindAndTheNumber) {
    const NamingCase& c = GetParam();
    EXPECT_EQ(QuestionNames(QString::fromUtf8(c.question), QString::fromLatin1(c.kind), c.number),
              c.named)
        << c.question << " / " << c.kind << " " << c.number;
}

INSTANTIATE_TEST_SUITE_P(
    Questions, QuestionNaming,
    ::testing::Values(
        // The register's question: kind, number, party.
        NamingCase{"DDT 020 (00101): il numero è stato stampato il 14/12/2026 per 00103", "DDT", 20,
                   true},
        NamingCase{"DDT 020 (00101): il numero è stato stampato il 14/12/2026 per 00103", "FAT", 20,
                   false},
        NamingCase{"DDT 020 (00101): il numero è stato stampato il 14/12/2026 per 00103", "DDT", 14,
                   false},
        NamingCase{"DDT 020 (00101): il numero è stato stampato", "DS", 20, true},
        NamingCase{"fattura 11 (00102): il numero è stato stampato", "FAT", 11, true},
        NamingCase{"Fattura N. 00011 stampata due volte", "FAT", 11, true},
        NamingCase{"nota di accredito 3 (00104): il numero è stato stampato", "NAC", 3, true},
        NamingCase{"nota di accredito 3 (00104): il numero è stato stampato", "FAT", 3, false},
        NamingCase{"La NA007 cambia numero", "NAC", 7, true},
        NamingCase{"conto vendita 57 (Pesca Adriatica S.n.c.): già stampato", "CV", 57, true},
        NamingCase{"CV 60 già stampato", "CV", 60, true},
        // The lowest number the agent typed is named; the last number
        // issued, quoted beside it, is not.
        NamingCase{"Attenzione: Il numero di fattura 7 non supera l'ultimo numero emesso (9) e può "
                   "essere già stato dato a un altro documento.",
                   "FAT", 7, true},
        NamingCase{"Attenzione: Il numero di fattura 7 non supera l'ultimo numero emesso (9) e può "
                   "essere già stato dato a un altro documento.",
                   "FAT", 9, false},
        // Ranges, in either order, in the clause of the noun.
        NamingCase{"Attenzione: I numeri di DDT da 19 a 22 non superano l'ultimo numero emesso",
                   "DDT", 21, true},
        NamingCase{"Attenzione: I numeri di DDT da 19 a 22 non superano l'ultimo numero emesso",
                   "DDT", 23, false},
        NamingCase{"Attenzione: I numeri di DDT da 19 a 22 non superano", "CV", 20, false},
        NamingCase{"Attenzione: l'ultimo numero di conto vendita scende da 56 a 0: i numeri da 1 a "
                   "56 potrebbero essere dati di nuovo.",
                   "CV", 0, true},
        NamingCase{"Attenzione: l'ultimo numero di conto vendita scende da 56 a 0", "DDT", 3,
                   false},
        // A number marked with its kind, in a list under a general heading.
        NamingCase{"Alcuni documenti sono già stati stampati con la numerazione attuale...\r\n"
                   "Mare Nostrum Distribuzione S.p.A.: 019 (ddt) diventa 022\r\n"
                   "OK per rinumerare ugualmente, Annulla per non cambiare nulla...",
                   "DDT", 19, true},
        NamingCase{"Alcuni documenti sono già stati stampati con la numerazione attuale...\r\n"
                   "Ristorante Il Faro S.r.l.: 019 (ds) diventa 020",
                   "DS", 19, true},
        NamingCase{"Alcuni documenti sono già stati stampati con la numerazione attuale...\r\n"
                   "Ristorante Il Faro S.r.l.: 019 (ds) diventa 020",
                   "CV", 19, false},
        // A list of accounts under a heading that names their kind.
        NamingCase{"Attenzione: questi conti vendita sono già stati stampati e cambiano numero:\r\n"
                   "n. 58 (Cooperativa Pescatori Orvanta)\r\nOK per cambiarli ugualmente",
                   "CV", 58, true},
        NamingCase{"Attenzione: questi conti vendita sono già stati stampati e cambiano numero:\r\n"
                   "n. 58 (Cooperativa Pescatori Orvanta)",
                   "DDT", 58, false},
        NamingCase{"Alcuni documenti sono già stati stampati o scritti su file e cambierebbero "
                   "numero:\r\nfattura 00010 del cliente 00101: diventa 00012",
                   "FAT", 10, true},
        // A number with no kind names nothing, whatever else it counts.
        NamingCase{"OK per salvare 4 dati immessi...", "FAT", 4, false},
        NamingCase{"OK per cancellare la voce n. 3", "CV", 3, false},
        NamingCase{"Mare Nostrum Distribuzione S.p.A.: 019 diventa 020", "DDT", 19, false}));

TEST(ComparedTexts, LeaveOutOnlyTheTimeOfPrinting) {
    const QStringList first =
        ComparedTexts({QStringLiteral(" Fattura N. 00011 "), QStringLiteral("stampata alle 12:41"),
                       QStringLiteral(""), QStringLiteral("14/12/2026"), QStringLiteral("80,75")});
    const QStringList again =
        ComparedTexts({QStringLiteral("Fattura N. 00011"), QStringLiteral("stampata alle 18:02:33"),
                       QStringLiteral("14/12/2026"), QStringLiteral("80,75")});
    EXPECT_EQ(first, again);
    EXPECT_TRUE(FirstDifference(first, again).isEmpty());
    // Another date or another amount is another text.
    const QStringList otherDay =
        ComparedTexts({QStringLiteral("Fattura N. 00011"), QStringLiteral("15/12/2026"),
                       QStringLiteral("80,75")});
    EXPECT_EQ(FirstDifference(first, otherDay),
              QStringLiteral("text 1: \"stampata alle\" then \"15/12/2026\""));
    const QStringList otherGross =
        ComparedTexts({QStringLiteral("Fattura N. 00011"), QStringLiteral("stampata alle 12:41"),
                       QStringLiteral("14/12/2026"), QStringLiteral("99,75")});
    EXPECT_EQ(FirstDifference(first, otherGross),
              QStringLiteral("text 3: \"80,75\" then \"99,75\""));
    EXPECT_EQ(FirstDifference(first, first.mid(0, 3)),
              QStringLiteral("4 texts then 3 (first extra: \"80,75\")"));
}

} // namespace
