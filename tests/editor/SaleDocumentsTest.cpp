// A sale and the numbered documents it is on, without windows: which of them
// are on paper, the notice of a sale stored onto them, the delete question,
// and the numbers a line of the boxes keeps, refused when another party's
// document carries them.

#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "core/Settings.h"
#include "editor/SaleDocuments.h"
#include "platform/Dialogs.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace box;

// A sale line of customer `code` ("Gino" for 00101, "Faro" for 00102) with
// the given numbers.
EntryBoxes sale(const char* code, const char* ddt, const char* invoice,
                const char* supplier = "Pescheria Rossi", const char* account = "-",
                const char* price = "5") {
    EntryBoxes b;
    b[RowNumber] = QStringLiteral("0007");
    b[Supplier] = QString::fromLatin1(supplier);
    b[CustomerCode] = QString::fromLatin1(code);
    b[CustomerName] = QString::fromLatin1(code) == QStringLiteral("00101") ? QStringLiteral("Gino")
                                                                           : QStringLiteral("Faro");
    b[Species] = QStringLiteral("Orata");
    b[Price] = QString::fromLatin1(price);
    b[TransportDocNumber] = QString::fromLatin1(ddt);
    b[InvoiceNumber] = QString::fromLatin1(invoice);
    b[AccountNumber] = QString::fromLatin1(account);
    return b;
}

class SaleDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(app_.file("2026"));
        Day().DayKey = "20261214";
        Day().DayFilePath = app_.file("2026/20261214.txt");
        // Printed on the day: Gino's DDT 111 and invoice 10, Faro's credit
        // note 4, Rossi's account 72, and the sanitary document 115 of the
        // other Faro (00103). Printed on another day: Gino's DDT 90.
        DocumentParts sanitary{};
        sanitary.window = QStringLiteral("DSA");
        ASSERT_TRUE(ClearDocumentsForPaper(
            {{IssuedKind::TransportDoc, 111, "00101", QByteArray(20, 'a')},
             {IssuedKind::Invoice, 10, "00101", QByteArray(20, 'b')},
             {IssuedKind::CreditNote, 4, "00102", QByteArray(20, 'c')},
             {IssuedKind::ConsignmentAccount, 72, "Pescheria Rossi", QByteArray(20, 'd')},
             {IssuedKind::TransportDoc, 115, "00103", QByteArray(20, 'f'), sanitary}}));
        Day().DayKey = "20261213";
        Day().DayFilePath = app_.file("2026/20261213.txt");
        ASSERT_TRUE(
            ClearDocumentsForPaper({{IssuedKind::TransportDoc, 90, "00101", QByteArray(20, 'e')}}));
        Day().DayKey = "20261214";
        Day().DayFilePath = app_.file("2026/20261214.txt");
        TextTable& t = Data().DayBookTable;
        t.resize(DayField::Count, 0);
        t.appendRow(RowOfBoxes(sale("00101", "111 (ddt)", "00010", "Pescheria Rossi", "72")));
        t.appendRow(RowOfBoxes(sale("00102", "112", "", "Ittica Bianchi", "74")));
        t.appendRow(RowOfBoxes(sale("00102", "", "NA004", "Ittica Bianchi", "74", "-3")));
    }
    TempAppFolder app_;
};

TEST_F(SaleDocumentsTest, TheCustomerDocumentsOnPaperOfASale) {
    const struct {
        const char* what;
        EntryBoxes line;
        QStringList printed;
    } cases[] = {
        {"Gino's DDT and invoice of the day",
         sale("00101", "111", "00010"),
         {"DDT 111 di Gino (00101)", "fattura 00010 di Gino (00101)"}},
        {"the printed mark makes no difference",
         sale("00101", "111 (ddt)", ""),
         {"DDT 111 di Gino (00101)"}},
        {"Gino's numbers under another customer", sale("00102", "111", "00010"), {}},
        {"a DDT printed on another day", sale("00101", "090", ""), {}},
        {"a credit note",
         sale("00102", "", "NA004", "Ittica Bianchi", "-", "-3"),
         {"nota di accredito 4 di Faro (00102)"}},
        {"numbers not printed", sale("00101", "113", "00017"), {}},
        {"a sanitary document is called by its name",
         sale("00103", "115 (ds)", ""),
         {"documento sanitario 115 di Faro (00103)"}},
        {"an account is the supplier's", sale("00102", "", "", "Pescheria Rossi", "72"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrintedCustomerDocumentsOfRow(RowOfBoxes(c.line)), c.printed);
    }
}

// One notice names the documents on paper a stored sale joined, not those it
// was on already.
TEST_F(SaleDocumentsTest, TheNoticeOfASaleStoredOntoDocumentsOnPaper) {
    const TextRow joined = RowOfBoxes(sale("00101", "111", "00010"));
    const QString notice = JoinedPrintedDocumentsNotice(joined);
    EXPECT_TRUE(notice.startsWith(QStringLiteral("riga 0007: Gino (00101), Orata")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("DDT 111 di Gino (00101)")));
    EXPECT_TRUE(notice.contains(QStringLiteral("fattura 00010 di Gino (00101)")));
    EXPECT_TRUE(notice.contains(QStringLiteral("già stampati")));

    const QString onlyInvoice =
        JoinedPrintedDocumentsNotice(joined, {QStringLiteral("DDT 111 di Gino (00101)")});
    EXPECT_FALSE(onlyInvoice.contains(QStringLiteral("DDT 111")));
    EXPECT_TRUE(onlyInvoice.contains(QStringLiteral("fattura 00010 di Gino (00101)")));

    EXPECT_EQ(JoinedPrintedDocumentsNotice(joined, PrintedDocumentsOfRow(joined)), QString());
    EXPECT_EQ(JoinedPrintedDocumentsNotice(
                  RowOfBoxes(sale("00101", "113", "00017", "Ittica Bianchi", "74"))),
              QString());
}

// A sale joins its supplier's account: one already on paper is named as the
// customer's documents are, whether the row carries the account's number or
// (automatic numbers: the account is all the supplier's rows) none yet.
TEST_F(SaleDocumentsTest, ASaleJoiningAPrintedAccountIsToldOfIt) {
    const struct {
        const char* what;
        EntryBoxes line;
        bool manual; // account numbers typed by hand
        const char* account;
    } cases[] = {
        {"under the printed number", sale("00103", "", "", "Pescheria Rossi", "72"), false,
         "conto vendita 72 di Pescheria Rossi"},
        {"a new customer's sale, no number yet", sale("00103", "", "", "Pescheria Rossi", ""),
         false, "conto vendita 72 di Pescheria Rossi"},
        {"the supplier's name in other letters", sale("00103", "", "", " pescheria rossi", "9999"),
         false, "conto vendita 72 di pescheria rossi"},
        {"typed numbers: under the printed number", sale("00103", "", "", "Pescheria Rossi", "72"),
         true, "conto vendita 72 di Pescheria Rossi"},
        {"typed numbers: no number is no account", sale("00103", "", "", "Pescheria Rossi", ""),
         true, ""},
        {"an account not printed", sale("00102", "", "", "Ittica Bianchi", "74"), false, ""},
        {"another supplier under the printed number", sale("00103", "", "", "Lagunare Sud", "72"),
         true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings().ManualConsignmentNumbers = c.manual ? kTrue : kFalse;
        const TextRow row = RowOfBoxes(c.line);
        EXPECT_EQ(PrintedAccountOfRow(row), QString::fromLatin1(c.account));
        const QString notice = JoinedPrintedDocumentsNotice(row);
        if (*c.account) {
            EXPECT_TRUE(notice.contains(QStringLiteral("già stampati"))) << notice.toStdString();
            EXPECT_TRUE(notice.contains(QString::fromLatin1(c.account))) << notice.toStdString();
            // A sale that was on the account already is no news.
            EXPECT_EQ(JoinedPrintedDocumentsNotice(row, PrintedDocumentsOfRow(row)), QString());
        } else {
            EXPECT_EQ(notice, QString());
        }
    }
    Settings().ManualConsignmentNumbers = kFalse;
}

TEST_F(SaleDocumentsTest, TheDeleteQuestionNamesTheSaleAndItsPrintedDocuments) {
    EXPECT_EQ(DeleteSaleQuestionText(1, Data().DayBookTable.row(1)),
              QStringLiteral("OK per cancellare la voce n. 1\r\nriga 0007: Gino (00101), Orata\r\n"
                             "La vendita è su documenti già stampati: DDT 111 di Gino (00101), "
                             "fattura 00010 di Gino (00101)"));
    EXPECT_EQ(DeleteSaleQuestionText(2, Data().DayBookTable.row(2)),
              QStringLiteral("OK per cancellare la voce n. 2\r\nriga 0007: Faro (00102), Orata"));
    EXPECT_EQ(DeleteSaleQuestionText(4, RowOfBoxes(sale("00103", "", ""))),
              QStringLiteral("OK per cancellare la voce n. 4\r\nriga 0007: Faro (00103), Orata\r\n"
                             "La vendita è su documenti già stampati: documento sanitario 115 di "
                             "Faro (00103)"));
}

// The numbers a line keeps are checked over the whole day and the register;
// the row the line is stored over does not count against it, and numbers a
// moved row leaves behind are not its own.
TEST_F(SaleDocumentsTest, ANumberAnotherPartyCarriesIsRefusedBeforeAnything) {
    const struct {
        const char* what;
        EntryBoxes line;
        int row;             // stored over; 0: a new row
        bool accountGiven;   // the agent gave the account number
        const char* refusal; // words of the one refusal; nullptr: accepted silently
    } cases[] = {
        {"a new line under Rossi's account", sale("00103", "", "", "Pescheria Rossi", "72"), 0,
         true, nullptr},
        {"a new line of another supplier under Rossi's account",
         sale("00103", "", "", "Lagunare Sud", "72"), 0, true,
         "conto vendita 72 per Lagunare Sud: è già di Pescheria Rossi"},
        {"the same, the number not given by the agent", sale("00103", "", "", "Lagunare Sud", "72"),
         0, false, nullptr},
        {"Rossi's only row moved to Lagunare: the register still has 72 for Rossi",
         sale("00101", "111", "00010", "Lagunare Sud", "72"), 1, true,
         "conto vendita 72 per Lagunare Sud: è stato stampato il 14/12/2026 per Pescheria Rossi"},
        {"Bianchi's row keeps its account", sale("00102", "112", "", "Ittica Bianchi", "74"), 2,
         true, nullptr},
        {"Faro's row given Gino's invoice", sale("00102", "112", "00010", "Ittica Bianchi", "74"),
         2, true, "fattura 10 per Faro (00102): è già di Gino (00101)"},
        {"Faro's row given Gino's DDT", sale("00102", "111", "", "Ittica Bianchi", "74"), 2, true,
         "DDT 111 per Faro (00102): è già di Gino (00101)"},
        {"Gino's row moved to Faro: its old numbers are not kept",
         sale("00102", "111", "00010", "Pescheria Rossi", "72"), 1, false, nullptr},
        {"Gino's row, its own numbers", sale("00101", "111", "00010", "Pescheria Rossi", "72"), 1,
         true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::DialogScript::clear();
        const TextTable before = Data().DayBookTable;
        const bool accepted = RefuseLineNumbersOfOtherParties(c.line, c.row, c.accountGiven);
        EXPECT_EQ(accepted, c.refusal == nullptr);
        const QStringList told = plat::DialogScript::messages();
        if (c.refusal) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.refusal))) << told[0].toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
        }
        EXPECT_EQ(Data().DayBookTable, before);
    }
}

} // namespace
