/*
 * Checks which party a document number belongs to, over a small day of sales, the year's other day
 * files and the register of printed documents. A claim (kind, number, party, name) is held against
 * these, or against the plan of the running command, and comes back as a line of text naming the
 * clash, or as nothing. The same judgement is then tried where it stops a command: in the refusal
 * dialog and before a document goes to paper. Day, tables, paths and dialog script are shared
 * state, so each test sets what it needs first, and an answer is queued before the call that asks
 * for it.
 */
#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QDir>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

// One sale, with its numbers as the texts a day row holds, not as integers: they may carry leading
// zeros or a suffix such as "111 (ddt)".
struct Sale {
    const char* supplier;
    const char* name;
    const char* code;
    const char* account;
    const char* ddt;
    // The invoice and the credit note share this field: "00010" is invoice 10, while "NA003" is
    // credit note 3 and no invoice.
    const char* invoice;
};

// Makes a day table from the sales. Fields not set below stay empty, and species, weight and price
// are the same for each row, so the rows differ in parties and numbers alone, apart from the row
// number.
TextTable dayOf(const QList<Sale>& sales) {
    TextTable t(DayField::Count, 0);
    int n = 0;
    for (const Sale& s : sales) {
        QStringList row(DayField::Count);
        // The count goes up before it is written, so the first row is "0001". The padding does not
        // cut: a count of more than four digits would stay whole.
        row[DayField::RowNumber - 1] = QString::number(++n).rightJustified(4, QLatin1Char('0'));
        row[DayField::Supplier - 1] = QString::fromUtf8(s.supplier);
        row[DayField::CustomerName - 1] = QString::fromUtf8(s.name);
        row[DayField::CustomerCode - 1] = QString::fromUtf8(s.code);
        row[DayField::Species - 1] = QStringLiteral("ORATA");
        row[DayField::Weight - 1] = QStringLiteral("2");
        row[DayField::Price - 1] = QStringLiteral("9");
        row[DayField::AccountNumber - 1] = QString::fromUtf8(s.account);
        row[DayField::TransportDocNumber - 1] = QString::fromUtf8(s.ddt);
        row[DayField::InvoiceNumber - 1] = QString::fromUtf8(s.invoice);
        t.appendRow(row);
    }
    return t;
}

// A day where Gino (00101) has transport document 111 and invoice 10 on two rows, and Ristorante
// Il Faro (00102) has transport document 112, invoice 11 and credit note 3. Accounts 72 and 57
// belong to Fratelli Rossi and Pesca Adriatica; Lagunare has 9999, which does not count as an
// account number. The tests take both their clashes and their free numbers from these rows.
class NumberOwnersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The key is year, month, day without separators; the texts show this day as 12/12/2026.
        // Folder and file path have to agree with it.
        Day().DayKey = "20261212";
        Day().YearFolder = dir.file("2026");
        Day().DayFilePath = dir.file("2026/20261212.txt");
        QDir().mkpath(Day().YearFolder);
        Paths().LastNumbersFilePath = dir.file("_2020_ncv.txt");
        // The paths now point to this test's own folder, so a register remembered from an earlier
        // test must not answer for it.
        ForgetIssuedDocumentsRegister();
        Data().DayBookTable = dayOf({
            {"Fratelli Rossi", "Gino", "00101", "72", "111 (ddt)", "00010"},
            {"Pesca Adriatica", "Ristorante Il Faro", "00102", "57", "112", "00011"},
            {"Pesca Adriatica", "Ristorante Il Faro", "00102", "57", "112", "NA003"},
            {"Lagunare", "Gino", "00101", "9999", "111 (ddt)", "00010"},
        });
        // The number of rows is kept apart from the table and does not follow from filling it, so
        // it has to match the four rows above.
        DayBookRowCount() = 4;
    }
    // The framework builds a new fixture object for each test, so the folder is never shared
    // between two of them, and it exists before SetUp asks it for paths.
    TempAppFolder dir;
};

} // namespace

// The number a row carries, for each kind, whether the row was read from a
// day file (its fields bytes of the line) or holds texts of its own.
TEST(RowNumbers, ARowReadFromItsFileCarriesWhatItsTextsCarry) {
    // One text goes into the account, transport and invoice fields alike, and the four numbers are
    // what each kind must read from it; 0 means no number. "NA012" gives 12 for account, transport
    // document and credit note but 0 for the invoice. "1234567890" still fits 32 bits,
    // "9999999999" does not and gives 0. Digits followed by a suffix count ("012/B" is 12), while
    // "2.5" and "1 234" give none.
    struct Case {
        QByteArray field;
        qint32 account, transport, invoice, creditNote;
    } cases[] = {
        {"00041", 41, 41, 41, 0},
        {"  7 ", 7, 7, 7, 0},
        {"9999", 0, 9999, 9999, 0},
        {"123456789", 0, 123456789, 123456789, 0},
        {"1234567890", 0, 1234567890, 1234567890, 0},
        {"9999999999", 0, 0, 0, 0},
        {"0", 0, 0, 0, 0},
        {"NA012", 12, 12, 0, 12},
        {"na7", 7, 7, 0, 7},
        {"019 (ds)(ddt)", 19, 19, 19, 0},
        {"012/B", 12, 12, 12, 0},
        {"12\xA0", 12, 12, 12, 0},
        {"2.5", 0, 0, 0, 0},
        {"1 234", 0, 0, 0, 0},
        {"-5", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"   ", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.constData());
        const int fields[] = {DayField::AccountNumber, DayField::TransportDocNumber,
                              DayField::InvoiceNumber};
        QByteArray line;
        // A tab goes before each field but the first, so the line has exactly the number of fields
        // a day row needs, most of them empty.
        for (int f = 1; f <= DayField::Count; ++f) {
            if (f > 1) line += '\t';
            if (std::find(std::begin(fields), std::end(fields), f) != std::end(fields))
                line += c.field;
        }
        std::vector<TextRow> rows;
        TextRow::ReadLines(line, DayField::Count, rows);
        ASSERT_EQ(rows.size(), size_t(1));
        // This makes sure the row really is of the kind that reads from the line. If it held its
        // own texts, the two checks below would test the same thing twice.
        ASSERT_TRUE(rows[0].readsLine());
        const TextRow texts(rows[0].toList());
        // Invoice and credit note are read from one field, so for a given text at most one of the
        // two is above 0 in the cases.
        const std::pair<IssuedKind, qint32> expected[] = {
            {IssuedKind::ConsignmentAccount, c.account},
            {IssuedKind::TransportDoc, c.transport},
            {IssuedKind::Invoice, c.invoice},
            {IssuedKind::CreditNote, c.creditNote},
        };
        for (const auto& [kind, number] : expected) {
            EXPECT_EQ(RowNumberOf(kind, rows[0]), number) << int(kind);
            EXPECT_EQ(RowNumberOf(kind, texts), number) << int(kind);
        }
    }
}

// Every kind of number: what the day's other parties carry is refused, what
// the party itself carries or nobody carries is not; a credit note and an
// invoice of one number are two documents; 9999 is no account's number.
TEST_F(NumberOwnersTest, ANumberOfAnotherPartyOfTheDayIsNamedWithBoth) {
    struct Case {
        IssuedKind kind;
        qint32 number;
        // Customers are claimed by code and suppliers, for a consignment account, by name. Blanks
        // around a code and the case of a supplier's name do not matter: " 00102 " is still Il
        // Faro, and "fratelli rossi" owns account 72.
        const char* party;
        const char* named; // empty: free for the party
    } cases[] = {
        {IssuedKind::TransportDoc, 112, "00101",
         "DDT 112 per Gino (00101): è già di Ristorante Il Faro (00102)"},
        {IssuedKind::TransportDoc, 111, "00101", ""},
        {IssuedKind::TransportDoc, 113, "00101", ""},
        {IssuedKind::TransportDoc, 111, " 00102 ", "è già di Gino (00101)"},
        {IssuedKind::Invoice, 11, "00101", "è già di Ristorante Il Faro (00102)"},
        {IssuedKind::Invoice, 10, "00101", ""},
        {IssuedKind::Invoice, 3, "00101", ""},
        {IssuedKind::CreditNote, 3, "00101", "è già di Ristorante Il Faro (00102)"},
        {IssuedKind::CreditNote, 10, "00102", ""},
        {IssuedKind::ConsignmentAccount, 57, "Fratelli Rossi", "è già di Pesca Adriatica"},
        {IssuedKind::ConsignmentAccount, 72, "fratelli rossi", ""},
        {IssuedKind::ConsignmentAccount, 9999, "Fratelli Rossi", ""},
        {IssuedKind::ConsignmentAccount, 72, "Lagunare", "è già di Fratelli Rossi"},
    };
    for (const Case& c : cases) {
        // The claim is made without a name and without a plan. The text still says "Gino (00101)",
        // so the name is found from the code, and the clash is looked for in the day's rows.
        const QStringList named =
            NumbersOfOtherParties({{c.kind, c.number, QString::fromUtf8(c.party), {}}});
        if (!*c.named) {
            EXPECT_TRUE(named.isEmpty())
                << c.number << " " << c.party << ": " << named.join('|').toStdString();
            continue;
        }
        // Number 112 stands on two rows of Il Faro, yet one claim gives one line: owners are named
        // once, not once for each row.
        ASSERT_EQ(named.size(), 1) << c.number << " " << c.party;
        EXPECT_TRUE(named[0].contains(QString::fromUtf8(c.named))) << named[0].toStdString();
    }
}

// Every refusal names the document (kind and number), both parties by name
// and code (a supplier by the code of the suppliers' registry, where it has
// him) and the day the number stands in; the words agree with the kind's
// noun ("fattura ... data", "DDT ... dato").
TEST_F(NumberOwnersTest, ARefusalNamesTheDocumentBothPartiesAndTheDay) {
    TextTable& suppliers = Data().Suppliers;
    suppliers.resize(SupplierField::Count, 0);
    // Lagunare is left out, for the case of a supplier without a code. The third name is in small
    // letters with blanks around it and must still give 0007 to "Fratelli Rossi"; this search is
    // looser than the one for lot codes, which does not trim.
    for (const auto& [code, name] :
         {std::pair{"0012", "Pesca Adriatica"}, std::pair{"0031", "Cooperativa Pescatori Orvanta"},
          std::pair{"0007", " fratelli rossi "}}) {
        QStringList row(SupplierField::Count);
        row[SupplierField::Code - 1] = QString::fromLatin1(code);
        row[SupplierField::Name1 - 1] = QString::fromLatin1(name);
        suppliers.appendRow(row);
    }
    using K = IssuedKind;
    struct Case {
        const char* what;
        NumberClaim claim;
        NumberClaim other; // of the same command; no number: none
        const char* named;
    } cases[] = {
        {"two suppliers of one command",
         {K::ConsignmentAccount, 61, "Pesca Adriatica", {}},
         {K::ConsignmentAccount, 61, "Cooperativa Pescatori Orvanta", {}},
         "conto vendita 61 per Pesca Adriatica (0012): è dato anche a Cooperativa Pescatori "
         "Orvanta (0031), nel giorno 12/12/2026"},
        {"a supplier the registry does not have",
         {K::ConsignmentAccount, 61, "Lagunare", {}},
         {K::ConsignmentAccount, 61, "Pesca Adriatica", {}},
         "conto vendita 61 per Lagunare: è dato anche a Pesca Adriatica (0012), nel giorno "
         "12/12/2026"},
        {"two customers of one command, an invoice",
         {K::Invoice, 41, "00101", "Gino"},
         {K::Invoice, 41, "00102", "Ristorante Il Faro"},
         "fattura 41 per Gino (00101): è data anche a Ristorante Il Faro (00102), nel giorno "
         "12/12/2026"},
        {"two customers of one command, a credit note",
         {K::CreditNote, 4, "00101", "Gino"},
         {K::CreditNote, 4, "00102", {}},
         "nota di accredito 4 per Gino (00101): è data anche a Ristorante Il Faro (00102), nel "
         "giorno 12/12/2026"},
        {"two customers of one command, a transport document",
         {K::TransportDoc, 120, "00101", "Gino"},
         {K::TransportDoc, 120, "00102", "Ristorante Il Faro"},
         "DDT 120 per Gino (00101): è dato anche a Ristorante Il Faro (00102), nel giorno "
         "12/12/2026"},
        {"another supplier's account in the day's rows",
         {K::ConsignmentAccount, 57, "Fratelli Rossi", {}},
         {},
         "conto vendita 57 per Fratelli Rossi (0007): è già di Pesca Adriatica (0012), nel "
         "giorno 12/12/2026"},
        {"another customer's transport document in the day's rows",
         {K::TransportDoc, 112, "00101", {}},
         {},
         "DDT 112 per Gino (00101): è già di Ristorante Il Faro (00102), nel giorno 12/12/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The plan holds the claim itself as well, which must not clash with its own entry. With
        // no other claim in it, the clash can only come from the day's rows, and the wording
        // changes from "è dato anche a" to "è già di".
        QList<NumberClaim> plan = {c.claim};
        if (c.other.number > 0) plan.append(c.other);
        // Just the first claim is asked about, so one line is expected even though the other party
        // of the plan clashes just as much.
        const QStringList named = NumbersOfOtherParties({c.claim}, plan);
        ASSERT_EQ(named.size(), 1) << named.join('|').toStdString();
        EXPECT_EQ(named[0].toStdString(), c.named);
    }
}

// The register's numbers, on paper for another party: the participle agrees
// with the kind's noun, in the refusal and in the list of a number's owners.
TEST_F(NumberOwnersTest, APrintedNumberIsSaidPrintedInTheKindsGender) {
    using K = IssuedKind;
    // The numbers 40, 8 and 130 stand on no row of the day. The owner named can therefore come
    // only from the register, once the number has been printed for Il Faro.
    struct Case {
        K kind;
        qint32 number;
        const char* refused; // for Gino (00101)
        const char* owner;
    } cases[] = {
        {K::Invoice, 40,
         "fattura 40 per Gino (00101): è stata stampata il 12/12/2026 per Ristorante Il Faro "
         "(00102)",
         "fattura 40 è già di Ristorante Il Faro (00102), stampata il 12/12/2026"},
        {K::CreditNote, 8,
         "nota di accredito 8 per Gino (00101): è stata stampata il 12/12/2026 per Ristorante "
         "Il Faro (00102)",
         "nota di accredito 8 è già di Ristorante Il Faro (00102), stampata il 12/12/2026"},
        {K::TransportDoc, 130,
         "DDT 130 per Gino (00101): è stato stampato il 12/12/2026 per Ristorante Il Faro "
         "(00102)",
         "DDT 130 è già di Ristorante Il Faro (00102), stampato il 12/12/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        DialogScript::clear();
        // Printing for 00102 is what enters the number in the register, so it has to succeed
        // before Gino's claim is tried. The register keeps growing through the loop, but the three
        // documents differ in kind and number.
        ASSERT_TRUE(ClearDocumentsForPaper({{c.kind, c.number, "00102", QByteArray(20, 'f')}}));
        const QStringList named = NumbersOfOtherParties({{c.kind, c.number, "00101", "Gino"}});
        ASSERT_EQ(named.size(), 1);
        EXPECT_EQ(named[0].toStdString(), c.refused);
        EXPECT_EQ(NumberOwnersText(c.kind, c.number, c.number),
                  QStringList{QString::fromUtf8(c.owner)});
    }
}

// A command that gives numbers to several parties is judged by its plan:
// two customers swapping numbers clash with nobody, two of the plan under
// one number clash with each other.
TEST_F(NumberOwnersTest, PartiesTheCommandRenumbersAreJudgedByThePlan) {
    // By the day's rows 112 is Il Faro's and 111 is Gino's, so each claim alone would be refused.
    // With both in the plan, the number a party is about to get replaces the one on its rows: Gino
    // 112 and Il Faro 111 are free of each other.
    const NumberClaim gino{IssuedKind::TransportDoc, 112, "00101", "Gino"};
    const NumberClaim faroAway{IssuedKind::TransportDoc, 111, "00102", "Ristorante Il Faro"};
    EXPECT_TRUE(NumbersOfOtherParties({gino}, {gino, faroAway}).isEmpty());
    // Here Il Faro keeps 112 in the plan while Gino asks for it, so the clash is inside the
    // command itself and is worded "è dato anche a".
    const NumberClaim faroSame{IssuedKind::TransportDoc, 112, "00102", "Ristorante Il Faro"};
    const QStringList named = NumbersOfOtherParties({gino}, {gino, faroSame});
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(named[0].contains("è dato anche a Ristorante Il Faro (00102)"));
}

// A number on another party's paper stays that paper's, even when the day
// no longer carries it; the refusal names both and asks nothing more.
TEST_F(NumberOwnersTest, ANumberPrintedForAnotherPartyIsRefusedOnceNamingBoth) {
    ASSERT_TRUE(SaveDayBook());
    const QList<IssuedDocument> printed = {
        {IssuedKind::Invoice, 40, QStringLiteral("00102"), QByteArray(20, 'a')}};
    DialogScript::clear();
    ASSERT_TRUE(ClearDocumentsForPaper(printed));
    // A number that nobody else holds goes to paper without a question or a message.
    ASSERT_TRUE(DialogScript::log().isEmpty());

    DialogScript::answer(plat::vbOK);
    // False means that the numbers were refused and the command must stop; true, as at the end of
    // this test, means that it may go on. The refusal is a single message, even though the number
    // is known only from the register.
    EXPECT_FALSE(RefuseNumbersOfOtherParties({{IssuedKind::Invoice, 40, "00101", "Gino"}}));
    ASSERT_EQ(DialogScript::log().size(), 1);
    const QString text = DialogScript::log()[0].text;
    EXPECT_TRUE(text.startsWith("Un numero di documento non può essere dato a due clienti:"));
    EXPECT_TRUE(text.contains("fattura 40 per Gino (00101): è stata stampata il 12/12/2026 per "
                              "Ristorante Il Faro (00102)"))
        << text.toStdString();

    // Whatever door prints it, the register's own check refuses it before
    // its question, and takes nothing.
    const QByteArray before = dir.read("2026/_Documenti_emessi.txt");
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    EXPECT_FALSE(ClearDocumentsForPaper(
        {{IssuedKind::Invoice, 40, QStringLiteral("00101"), QByteArray(20, 'b')}}));
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_TRUE(DialogScript::log()[0].text.contains("due clienti"));
    // Comparing the bytes shows that the refused printing neither added a line nor altered the one
    // of Il Faro.
    EXPECT_EQ(dir.read("2026/_Documenti_emessi.txt"), before);
    // The paper's own party may still use 40, although no row of the day carries it.
    EXPECT_TRUE(RefuseNumbersOfOtherParties({{IssuedKind::Invoice, 40, "00102", {}}}));
}

// A number the party's own document of another day of the year carries,
// on paper or in that day's file (brought in from another machine or
// not), is that day's document: the windows mark it and printing it is
// refused, as for two parties. The party's own paper of the open day is
// its document, printed again.
TEST_F(NumberOwnersTest, ANumberThePartyHasOnAnotherDayIsAnotherDocument) {
    // What was remembered of the year's days belongs to an earlier folder and has to go before
    // this test's files are read.
    ForgetYearLedgers();
    // The suppliers are shared with the other tests. Had Fratelli Rossi still a code there, the
    // expected text "conto vendita 72 per Fratelli Rossi" would no longer match.
    Data().Suppliers = TextTable();
    // The day before the open one gets a file with a single row, written as the program writes its
    // lines: Latin-1 text closed by a carriage return and line feed. It repeats Gino's numbers 111
    // and 10 and account 72, which the open day carries too.
    dir.write(
        "2026/20261211.txt",
        DayBookLine(dayOf({{"Fratelli Rossi", "Gino", "00101", "72", "111", "00010"}}).rows()[0])
                .toLatin1() +
            "\r\n");
    // Each register line has kind, number, party, a text of 40 characters and the day of printing,
    // split by tabs. Invoice 11 was printed on the 10th, another day, while credit note 3 was
    // printed on the open day.
    dir.write("2026/_Documenti_emessi.txt", "FAT\t11\t00102\t" + QByteArray(40, 'a') +
                                                "\t20261210\r\n" + "NAC\t3\t00102\t" +
                                                QByteArray(40, 'b') + "\t20261212\r\n");
    ForgetIssuedDocumentsRegister();
    using K = IssuedKind;
    // Invoice 11 stands on Il Faro's row of the open day, but its paper is of 10/12, so it is
    // refused to him as well. Credit note 3 has its paper on the open day, and transport document
    // 112 is on no other day, so both stay his.
    struct Case {
        NumberClaim claim;
        const char* named; // empty: the claim's own document
    } cases[] = {
        {{K::TransportDoc, 111, "00101", {}},
         "DDT 111 per Gino (00101): è già di Gino (00101), nel giorno 11/12/2026"},
        {{K::Invoice, 10, "00101", {}},
         "fattura 10 per Gino (00101): è già di Gino (00101), nel giorno 11/12/2026"},
        {{K::ConsignmentAccount, 72, "Fratelli Rossi", {}},
         "conto vendita 72 per Fratelli Rossi: è già di Fratelli Rossi, nel giorno 11/12/2026"},
        {{K::Invoice, 11, "00102", {}},
         "fattura 11 per Ristorante Il Faro (00102): è stata stampata il 10/12/2026 per "
         "Ristorante Il Faro (00102)"},
        {{K::CreditNote, 3, "00102", {}}, ""},
        {{K::TransportDoc, 112, "00102", {}}, ""},
    };
    QList<NumberClaim> claims;
    for (const Case& c : cases)
        claims.append(c.claim);
    // The answer has one entry for each claim, in the same order, and an empty one where the
    // number is free. The size is asserted first because the loop pairs the two lists by position.
    const QStringList marked = OtherPartyOfEachClaim(claims);
    ASSERT_EQ(marked.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].named);
        EXPECT_EQ(marked[qsizetype(i)].toStdString(), cases[i].named);
        if (!*cases[i].named) continue;
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        // What the windows mark, printing refuses, with one message. Its opening speaks of two
        // documents of the year, not of two customers, because here the party is the same and the
        // day differs.
        EXPECT_FALSE(ClearDocumentsForPaper({{cases[i].claim.kind, cases[i].claim.number,
                                              cases[i].claim.party, QByteArray(20, 'c')}}));
        ASSERT_EQ(DialogScript::log().size(), 1);
        EXPECT_TRUE(DialogScript::log()[0].text.startsWith(
            QString::fromUtf8("Un numero non può essere dato a due documenti dell'anno:")))
            << DialogScript::log()[0].text.toStdString();
    }
    // The ledgers now describe this test's folder, so they are dropped again before another test
    // can ask about its own year.
    ForgetYearLedgers();
}
