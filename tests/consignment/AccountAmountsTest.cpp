// Consignment and manual accounts add up to the cent on their own paper:
// generated accounts (weights with three decimals, prices, the three rates,
// credit-note lines, commissions and expenses with decimals) read back from
// the printed texts and the summary file; the manual account's third class
// worked through; and every decimal box of the account windows read the same
// way whichever decimal character is typed.

#include "AccountChecks.h"
#include "ConsignmentTestSupport.h"
#include "GeneratedAccounts.h"

#include "consignment/AccountSummaryFile.h"
#include "consignment/ManualAccount.h"
#include "consignment/SaleAccount.h"
#include "consignment/Zgemmit.h"
#include "consignment/Zvendita.h"
#include "core/Money.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/Vb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

TEST(AccountAmounts, GeneratedAccountsAddUp) {
    static const char* commissions[] = {"0", "5", "8", "8,5", "10", "12.5", "7,25"};
    static const char* expenses[] = {"0", "10", "12,50", "3.5", ""};
    QRandomGenerator g(20240315);
    for (int i = 0; i < 600; ++i) {
        const bool manual = i % 2 == 1;
        SaleAccountOptions o;
        o.ZeroVat = !manual && i % 7 == 0;
        o.ExpensesPercent = !manual && i % 5 == 0;
        SCOPED_TRACE(testing::Message() << "account " << i << (manual ? " manual" : ""));
        TextTable lines = GeneratedAccountLines(g, manual);
        const QStringList row =
            AccountRow("1", "ALFA", expenses[g.bounded(5)], commissions[g.bounded(7)]);
        const SaleAccount a =
            manual ? ComputeManualSaleAccount(row, lines, o) : ComputeSaleAccount(row, lines, o);
        ASSERT_TRUE(a.UnclassedLines.isEmpty());
        expectAccountAddsUp(a, o, manual);
    }
}

TEST(AccountAmounts, ManualThirdClassStaysOutOfTheCommissionAndInTheTotal) {
    // 100,00 at 10%, 50,00 at 22% and 20,00 at 4%, commission 10%.
    TextTable book = DayBookOf({SaleRow("ALFA", "Orata", "10", "10", "10"),
                                SaleRow("ALFA", "Rombo", "5", "10", "22"),
                                SaleRow("ALFA", "Cozze", "8", "2,5", "4")});
    for (int r = 1; r <= 3; ++r)
        book(DayField::AccountNumber, r) = "1";
    TextTable lines = CollectManualAccountRows(book, "1");
    const SaleAccount a =
        ComputeManualSaleAccount(AccountRow("1", "ALFA", "5", "10"), lines, SaleAccountOptions{});
    const SaleAccountTotals& t = a.Totals;
    const struct {
        const char* name;
        double value;
        const char* text;
    } figures[] = {
        {"gross", t.Gross, "150,00"},
        {"commission", t.Commission, "15,00"},
        {"taxable 10%", t.Taxable1, "90,00"},
        {"VAT 10%", t.Vat1, "9,00"},
        {"taxable 22%", t.Taxable2, "45,00"},
        {"VAT 22%", t.Vat2, "9,90"},
        {"third class", t.Taxable3, "20,00"},
        {"its VAT", t.Vat3, "0,80"},
        {"taxable total", t.TaxableTotal, "155,00"},
        {"total", t.Total, "174,70"},
        {"net", t.Net, "169,70"},
    };
    for (const auto& f : figures)
        EXPECT_EQ(FormatThousands2(f.value), QString::fromUtf8(f.text)) << f.name;
}

TEST(AccountAmounts, CommissionCentLeftOverGoesToTheLargestClass) {
    // 0,05 at 10% and 0,05 at 22% with 10% commission: each share is half a
    // cent and rounds up, but the commission of 0,10 is one cent; the larger
    // class (the first of equal ones) gives the cent back.
    TextTable lines = CollectAccountLines(DayBookOf({SaleRow("ALFA", "Orata", "1", "0,05", "10"),
                                                     SaleRow("ALFA", "Rombo", "1", "0,05", "22")}),
                                          "ALFA", false);
    const SaleAccount a =
        ComputeSaleAccount(AccountRow("1", "ALFA", "0", "10"), lines, SaleAccountOptions{});
    EXPECT_EQ(PrintedCents(a.Totals.Commission), 1);
    EXPECT_EQ(PrintedCents(a.Totals.Taxable1) + PrintedCents(a.Totals.Taxable2), 9);
    expectAccountAddsUp(a, SaleAccountOptions{}, false);
}

// ---- the decimal boxes of the account windows -------------------------------------

struct TypedCase {
    const char* typed;
    bool number;
    double value; // the percentage or amount it stands for
};
const TypedCase kTyped[] = {
    {"8.5", true, 8.5}, {"8,5", true, 8.5}, {"1.234,5", false, 0}, {"", true, 0}, {"abc", false, 0},
};

class AccountBoxesTest : public ConsignmentDayTest {
protected:
    void TearDown() override {
        if (FormLoaded<Zgemmit>()) UnloadForm<Zgemmit>();
        if (FormLoaded<Zvendita>()) UnloadForm<Zvendita>();
    }
};

// One sale of 200,00 at 10%: the commission box's value is read back from
// the computed account, the expenses box's from its advance expenses.
TEST_F(AccountBoxesTest, ManualWindowReadsEveryDecimalBoxAlike) {
    for (int box : {4, 5}) {
        for (const TypedCase& c : kTyped) {
            SCOPED_TRACE(testing::Message() << "box " << box << " typed \"" << c.typed << "\"");
            QStringList sale = SaleRow("Pescheria Rossi", "Orata", "20", "10", "10");
            sale[DayField::AccountNumber - 1] = "7";
            sale[DayField::AccountDate - 1] = "15/03/2024";
            loadDay({sale});
            Zgemmit& w = TheForm<Zgemmit>();
            w.Form_Load();
            w.Text1[4]->setText("0");
            w.Text1[5]->setText("0");
            w.Text1[size_t(box)]->setText(QString::fromUtf8(c.typed));
            // F6: the account composed as it would be printed.
            w.Command4_Click();
            const bool computed = w.ListaPreview->isVisibleTo(&w);
            EXPECT_EQ(computed, c.number);
            if (computed) {
                const SaleAccountTotals& t = w.ManualAccountTotals.Totals;
                if (box == 5) {
                    EXPECT_EQ(t.CommissionPercent, c.value);
                    EXPECT_EQ(PrintedCents(t.Commission),
                              Cents::FromCents(20000).percent(c.value).cents());
                } else {
                    EXPECT_EQ(PrintedCents(t.AdvanceExpenses), Cents::Round(c.value).cents());
                }
            } else {
                EXPECT_FALSE(plat::DialogScript::messages().isEmpty());
            }
            plat::DialogScript::clear();
            UnloadForm<Zgemmit>();
        }
    }
}

// The consignment window reads its boxes as the manual one does, typed key
// by key or pasted whole: a number is applied to the account; what is no
// number is refused naming the box, before the day book, an account or a
// summary is made of it.
TEST_F(AccountBoxesTest, ConsignmentWindowRefusesWhatTheManualOneRefuses) {
    const auto typeInto = [](QLineEdit* box, const QString& keys) {
        box->clear();
        for (QChar k : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(k));
            QCoreApplication::sendEvent(box, &press);
        }
    };
    for (int box : {4, 5}) {
        for (const TypedCase& c : kTyped) {
            for (bool typed : {true, false}) {
                SCOPED_TRACE(testing::Message() << "box " << box << (typed ? " typed" : " pasted")
                                                << " \"" << c.typed << "\"");
                QStringList sale = SaleRow("Pescheria Rossi", "Orata", "20", "10", "10");
                sale[DayField::AdvanceExpenses - 1] = "0";
                sale[DayField::Commission - 1] = "0";
                loadDay({sale});
                Zvendita& w = TheForm<Zvendita>();
                w.Form_Load();
                plat::DialogScript::clear();
                const int field = box == 5 ? DayField::Commission : DayField::AdvanceExpenses;
                if (typed)
                    typeInto(w.Text1[size_t(box)], QString::fromUtf8(c.typed));
                else
                    w.Text1[size_t(box)]->setText(QString::fromUtf8(c.typed));
                if (c.number) plat::DialogScript::answer(plat::vbOK);
                EXPECT_EQ(w.Command3_Click(), c.number);
                if (c.number) {
                    const QStringList row = w.ConsignmentAccountList.row(1).toList();
                    TextTable lines =
                        CollectAccountLines(Data().DayBookTable, "Pescheria Rossi", false);
                    const SaleAccount a = ComputeSaleAccount(row, lines, SaleAccountOptions{});
                    if (box == 5)
                        EXPECT_EQ(a.Totals.CommissionPercent, c.value);
                    else
                        EXPECT_EQ(PrintedCents(a.Totals.AdvanceExpenses),
                                  Cents::Round(c.value).cents());
                } else {
                    const QString shown = w.Text1[size_t(box)]->text();
                    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
                    const QString m = plat::DialogScript::messages()[0];
                    EXPECT_TRUE(m.startsWith("Spese anticipate e provvigione devono essere numeri"))
                        << m.toStdString();
                    EXPECT_TRUE(m.contains(w.Label1[size_t(box)]->text() + ": \"" + shown + "\""))
                        << m.toStdString();
                    EXPECT_EQ(Data().DayBookTable(field, 1), "0");
                    // Printing refuses it the same way before it asks
                    // anything: no account, no summary, no "fatto...".
                    plat::DialogScript::clear();
                    w.Command1_Click();
                    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
                    EXPECT_EQ(plat::DialogScript::messages()[0], m);
                    EXPECT_FALSE(plat::DialogScript::messages().contains("fatto..."));
                    EXPECT_TRUE(QDir(app.file("2024/CV_NO")).entryList(QDir::Files).isEmpty());
                    EXPECT_EQ(Data().DayBookTable(field, 1), "0");
                }
                UnloadForm<Zvendita>();
            }
        }
    }
}

// A figure stored in the day book that is no number refuses the account it
// belongs to when the whole day is printed; the other accounts print.
TEST_F(AccountBoxesTest, ConsignmentWindowRefusesAStoredFigureThatIsNoNumber) {
    QStringList bad = SaleRow("Pescheria Rossi", "Orata", "20", "10", "10");
    bad[DayField::AccountNumber - 1] = "7";
    bad[DayField::Commission - 1] = "abc";
    QStringList good = SaleRow("Ittica Bianchi", "Orata", "20", "10", "10");
    good[DayField::AccountNumber - 1] = "8";
    loadDay({bad, good});
    Zvendita& w = TheForm<Zvendita>();
    w.Form_Load();
    w.Check1->setChecked(true);
    w.Check3->setChecked(true); // summaries only
    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbOK);
    plat::DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    const QStringList said = plat::DialogScript::messages();
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[1].contains("conto vendita 7 non stampato"));
    EXPECT_TRUE(said[1].contains(w.Label1[5]->text() + ": \"abc\""));
    EXPECT_EQ(QDir(app.file("2024/CV_NO")).entryList(QDir::Files), QStringList{"03150008.txt"});
    UnloadForm<Zvendita>();
}

} // namespace
