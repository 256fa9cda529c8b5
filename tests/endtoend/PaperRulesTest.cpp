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

TEST(MoneyIn, ReadsTwoDecimalFiguresOnly) {
    EXPECT_EQ(MoneyIn(QStringLiteral("ORATA 12,345 € 5,67 10% 70,00 *1.234,56* -0,50")),
              (QList<qint64>{567, 7000, 123456, -50}));
    // A weight, a date, a rate, a VAT number: no money.
    EXPECT_TRUE(MoneyIn(QStringLiteral("12,300 15/12/2026 IVA10% 01234567890 1,2345")).isEmpty());
}

TEST(AmountCents, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(AmountCents(12345, 567), 7000); // 69,99615
    EXPECT_EQ(AmountCents(1500, 333), 500);   // 4,995
    EXPECT_EQ(AmountCents(1500, -333), -500); // a credit note's
    EXPECT_EQ(AmountCents(1001, 1), 1);       // 0,01001
    EXPECT_EQ(PercentCents(7005, 10), 701);   // 7,005
    EXPECT_EQ(PercentCents(-7005, 10), -701);
}

// One invoice of two sales, as its paper may show it, and the faults a
// layout could make in it.
struct AmountCase {
    const char* name;
    std::vector<PaperLine> lines;
    QList<qint64> others;
    QList<int> captions;
    const char* problem; // the start of a problem expected; "" none
};

void PrintTo(const AmountCase& c, std::ostream* os) {
    *os << c.name;
}

class Amounts : public ::testing::TestWithParam<AmountCase> {};

TEST_P(Amounts, LinesAndTotalsAgainstTheSales) {
    const AmountCase& c = GetParam();
    // 12,345 kg at 5,67 (69,99615: 70,00) and 2,000 kg at 3,33 (6,66), 10%.
    const std::vector<SoldLine> sales = {{QStringLiteral("ORATA"), 12345, 567, 10},
                                         {QStringLiteral("SARDINA"), 2000, 333, 10}};
    AmountRules rules;
    rules.amounts = rules.vatTotals = true;
    const QStringList problems = AmountProblems(c.lines, sales, c.others, c.captions, rules);
    if (QString::fromUtf8(c.problem).isEmpty()) {
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
        return;
    }
    bool found = false;
    for (const QString& p : problems)
        found = found || p.startsWith(QString::fromUtf8(c.problem));
    EXPECT_TRUE(found) << problems.join(QStringLiteral("; ")).toStdString();
}

const PaperLine kOrata{QStringLiteral("ORATA"), 12345, {567, 7000}};
const PaperLine kSardina{QStringLiteral("SARDINA"), 2000, {333, 666}};
// Taxable 76,66, VAT 7,67, total 84,33.
const QList<qint64> kTotals{7666, 767, 8433};

INSTANTIATE_TEST_SUITE_P(
    Invoice, Amounts,
    ::testing::Values(AmountCase{"right", {kOrata, kSardina}, kTotals, {10}, ""},
                      AmountCase{"a credit note's signs",
                                 {{QStringLiteral("ORATA"), 12345, {-567, -7000}}, kSardina},
                                 {-7666, -767, -8433},
                                 {10},
                                 ""},
                      AmountCase{
                          "an amount rounded down",
                          {{QStringLiteral("ORATA"), 12345, {567, 6999}}, kSardina},
                          kTotals,
                          {10},
                          "the line ORATA 12345 g at 5,67 shows 5,67 69,99, not its amount 70,00"},
                      AmountCase{"a price of another sale",
                                 {{QStringLiteral("ORATA"), 12345, {333, 4111}}, kSardina},
                                 kTotals,
                                 {10},
                                 "no price of the sales on the line ORATA"},
                      AmountCase{"a line's weight off",
                                 {{QStringLiteral("ORATA"), 12300, {567, 6974}}, kSardina},
                                 {7640, 764, 8404},
                                 {10},
                                 "weights by price on paper"},
                      AmountCase{"the VAT off by a cent",
                                 {kOrata, kSardina},
                                 {7666, 766, 8432},
                                 {10},
                                 "the VAT 7,67 at 10% is not on paper"},
                      AmountCase{"the total of another invoice",
                                 {kOrata, kSardina},
                                 {7666, 767, 8400},
                                 {10},
                                 "the total 84,33 is not on paper"},
                      AmountCase{"the VAT caption of another rate",
                                 {kOrata, kSardina},
                                 kTotals,
                                 {22},
                                 "no VAT caption names the rate 10%"}));

TEST(Amounts, TransportPricesAllOrNone) {
    const std::vector<SoldLine> sales = {{QStringLiteral("ORATA"), 12345, 567, 10},
                                         {QStringLiteral("SARDINA"), 2000, 333, 10}};
    AmountRules rules;
    const std::vector<PaperLine> priced = {{QStringLiteral("ORATA"), 12345, {567}},
                                           {QStringLiteral("SARDINA"), 2000, {333}}};
    const std::vector<PaperLine> bare = {{QStringLiteral("ORATA"), 12345, {}},
                                         {QStringLiteral("SARDINA"), 2000, {}}};
    EXPECT_TRUE(AmountProblems(priced, sales, {}, {}, rules).isEmpty());
    EXPECT_TRUE(AmountProblems(bare, sales, {}, {}, rules).isEmpty());
    rules.pricesRequired = true;
    EXPECT_EQ(AmountProblems(bare, sales, {}, {}, rules).size(), 2);
    const std::vector<PaperLine> half = {priced[0], bare[1]};
    rules.pricesRequired = false;
    EXPECT_EQ(AmountProblems(half, sales, {}, {}, rules),
              QStringList{QStringLiteral("some lines with a price and some without")});
}

} // namespace
