// The editor's boxes name the row they write: whatever another window does
// to the day in between (sorts it, renumbers it, saves and reads it again),
// F4 writes the sale the boxes show and F3 deletes it, and a sale no longer
// in the day is refused with a message. Sequences of deletes, adds, windows,
// modifies and deletes are checked against a small model of the day's sales.

#include "EditorTestSupport.h"

#include "editor/EditorCommands.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/RecordFields.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>

#include <functional>
#include <map>
#include <vector>

namespace {

using namespace box;
using plat::DialogScript;

// A number as the boxes and the day write it ("30,00", "30").
double amount(const QString& text) {
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
}

// What the day must hold: each sale, told apart by its weight, with its
// price; and the sale the boxes name.
struct DayModel {
    std::map<double, double> priceOf;
    double shown = 0;
    // False right after an add: the boxes hold the next line, the row named
    // is the one added. Every window of the sequences after an add moves or
    // changes that row, and the boxes show it again.
    bool boxesShowRow = true;
};

// One thing the agent does.
struct Step {
    enum Kind {
        Show,           // picks row `row` on the scroll bar
        Delete,         // F3, OK
        Add,            // a sale of `weight` and `price` typed, F5
        Modify,         // the price box changed to `price`, F4
        AccountsWindow, // F2: a window that sorts by supplier, dates every row, renumbers
        PriceWindow,    // F2: a window that leaves the day sorted by price
        ReloadWindow,   // F2: a window that saves the day and reads it again
        SortMenu,       // the editor's own "Per Fornitore"
    } kind;
    int row = 0;
    const char* weight = "";
    const char* price = "";
};

class EditaRowIdentityTest : public EditorAmongWindowsTest {
protected:
    // Three sales of weights 11, 12 and 13 priced 10, 30 and 20, of two
    // suppliers, numbered 0001..0003.
    Edita& openThreeSales() {
        const double prices[] = {10, 30, 20};
        EXPECT_TRUE(WriteDaySales(3, [&](EntryBoxes& b, int r) {
            if (r == 2) b[Supplier] = QStringLiteral("Ittica Bianchi");
            b[Weight] = QString::number(10 + r);
            b[Price] = QStringLiteral("%1,00").arg(prices[r - 1]);
            b[AccountNumber] = QStringLiteral("-");
        }));
        return open();
    }

    // F2 opens a stand-in for another window, which does `work` to the day.
    static void anotherWindow(Edita& e, const std::function<void()>& work) {
        EditorCommands c;
        c.showSaleAccounts = work;
        SetEditorCommands(c);
        e.previewKeyDown(plat::vbKeyF2, 0);
    }

    static double weightAt(int row) { return amount(Data().DayBookTable(DayField::Weight, row)); }

    void run(Edita& e, const Step& s, DayModel& m) {
        const TextTable& t = Data().DayBookTable;
        switch (s.kind) {
        case Step::Show:
            e.hd->setValue(s.row);
            e.ShowDayBookRow();
            m.shown = weightAt(s.row);
            break;
        case Step::Delete: {
            const int at = t.rowOf(e.ShownRow());
            DialogScript::answer(plat::vbOK);
            e.previewKeyDown(plat::vbKeyF3, 0);
            m.priceOf.erase(m.shown);
            // The row before the deleted one is shown.
            m.shown = weightAt(std::max(1, at - 1));
            break;
        }
        case Step::Add: {
            EntryBoxes b = ValidSale();
            if (m.priceOf.size() % 2) b[Supplier] = QStringLiteral("Ittica Bianchi");
            b[Weight] = QString::fromLatin1(s.weight);
            b[Price] = QString::fromLatin1(s.price);
            e.SetBoxes(b);
            e.Text1[Weight]->setText(b[Weight] + QStringLiteral(" "));
            e.Text1[Weight]->setText(b[Weight]);
            e.previewKeyDown(plat::vbKeyF5, 0);
            m.priceOf[amount(b[Weight])] = amount(b[Price]);
            m.shown = amount(b[Weight]);
            m.boxesShowRow = false;
            return;
        }
        case Step::Modify: {
            const int at = t.rowOf(e.ShownRow());
            e.Text1[Price]->setText(QString::fromLatin1(s.price));
            e.previewKeyDown(plat::vbKeyF4, 0);
            m.priceOf[m.shown] = amount(QString::fromLatin1(s.price));
            // The editor goes on to the next row.
            m.shown = weightAt(std::min(at + 1, t.rowCount()));
            break;
        }
        case Step::AccountsWindow:
            anotherWindow(e, [] {
                SortDayBook(DayField::Supplier, true);
                TextTable& book = Data().DayBookTable;
                for (int r = 1; r <= book.rowCount(); ++r)
                    book(DayField::AccountDate, r) = Day().DayDateText;
                RenumberDayBook(true);
            });
            break;
        case Step::PriceWindow:
            anotherWindow(e, [] { SortDayBook(DayField::Price, true); });
            break;
        case Step::ReloadWindow:
            anotherWindow(e, [] {
                ASSERT_TRUE(SaveDayBook());
                LoadDayBook();
            });
            break;
        case Step::SortMenu:
            e.SortMenu_Click(1);
            // The sort shows row 1, as its boxes say.
            m.shown = weightAt(1);
            break;
        }
        m.boxesShowRow = true;
    }

    // The day holds the model's sales, each under a number of its own, and
    // the boxes, the scroll bar and the row the editor names agree.
    static void expectDayIsModel(const Edita& e, const DayModel& m) {
        const TextTable& t = Data().DayBookTable;
        std::map<double, double> prices;
        QSet<QString> numbers;
        for (int r = 1; r <= t.rowCount(); ++r) {
            prices[weightAt(r)] = amount(t(DayField::Price, r));
            numbers.insert(t(DayField::RowNumber, r));
        }
        EXPECT_EQ(prices, m.priceOf);
        EXPECT_EQ(numbers.size(), t.rowCount()) << "two rows carry one number";
        if (m.boxesShowRow) {
            EXPECT_EQ(amount(e.Text1[Weight]->text()), m.shown);
        }
        const int at = t.rowOf(e.ShownRow());
        ASSERT_GT(at, 0);
        EXPECT_EQ(weightAt(at), m.shown);
        EXPECT_EQ(e.hd->value(), at);
        EXPECT_EQ(e.hd->maximum(), t.rowCount());
    }
};

TEST_F(EditaRowIdentityTest, SequencesOfDeletesAddsAndWindowsWriteTheSaleTheBoxesShow) {
    using S = Step;
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"the first row deleted, a sale added, the accounts, F4",
         {{S::Show, 1},
          {S::Delete},
          {S::Add, 0, "14", "40"},
          {S::AccountsWindow},
          {S::Modify, 0, "", "99"}}},
        {"a window leaves the day sorted",
         {{S::Show, 2}, {S::PriceWindow}, {S::Modify, 0, "", "77"}}},
        {"a sale added, the day sorted, F3",
         {{S::Add, 0, "14", "5"}, {S::PriceWindow}, {S::Delete}}},
        {"the day saved and read again",
         {{S::Show, 3}, {S::ReloadWindow}, {S::Modify, 0, "", "55"}, {S::Delete}}},
        {"the editor's own sort, then the accounts",
         {{S::SortMenu}, {S::Show, 2}, {S::AccountsWindow}, {S::Modify, 0, "", "66"}, {S::Delete}}},
        {"windows after windows",
         {{S::Show, 1},
          {S::Delete},
          {S::Add, 0, "14", "40"},
          {S::PriceWindow},
          {S::Add, 0, "15", "1"},
          {S::AccountsWindow},
          {S::Modify, 0, "", "12"},
          {S::Show, 2},
          {S::PriceWindow},
          {S::ReloadWindow},
          {S::Delete},
          {S::Add, 0, "16", "8"},
          {S::AccountsWindow},
          {S::Modify, 0, "", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Edita& e = openThreeSales();
        DayModel m;
        m.priceOf = {{11, 10}, {12, 30}, {13, 20}};
        m.shown = 11;
        expectDayIsModel(e, m);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            run(e, c.steps[i], m);
            expectDayIsModel(e, m);
            EXPECT_TRUE(
                DialogScript::messages().filter(QStringLiteral("non è più nel giorno")).isEmpty());
        }
        Data().DayBookChanged = false;
        UnloadForm<Edita>();
        DialogScript::clear();
    }
}

// The scroll bar moved while the boxes kept their row (the editor busy, the
// bar set by another window): F4 writes, and F3 deletes, the sale the boxes
// show, never the one at the bar's position.
TEST_F(EditaRowIdentityTest, TheScrollBarsPositionIsNotTheRowWritten) {
    const struct {
        const char* what;
        int key;
        int barAt;
    } cases[] = {
        {"F4, the bar below", plat::vbKeyF4, 3},
        {"F4, the bar above", plat::vbKeyF4, 1},
        {"F3, the bar below", plat::vbKeyF3, 3},
        {"F3, the bar above", plat::vbKeyF3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Edita& e = openThreeSales();
        e.hd->setValue(2);
        e.ShowDayBookRow();
        ASSERT_EQ(amount(e.Text1[Weight]->text()), 12);
        // Moved while the editor does not follow it.
        e.setEnabled(false);
        e.hd->setValue(c.barAt);
        e.setEnabled(true);
        ASSERT_EQ(amount(e.Text1[Weight]->text()), 12);
        const TextTable before = Data().DayBookTable;
        if (c.key == plat::vbKeyF4) {
            e.Text1[Price]->setText(QStringLiteral("99"));
        } else {
            DialogScript::answer(plat::vbOK);
        }
        e.previewKeyDown(c.key, 0);
        const TextTable& t = Data().DayBookTable;
        std::map<double, double> prices;
        for (int r = 1; r <= t.rowCount(); ++r)
            prices[weightAt(r)] = amount(t(DayField::Price, r));
        if (c.key == plat::vbKeyF4) {
            EXPECT_EQ(prices, (std::map<double, double>{{11, 10}, {12, 99}, {13, 20}}));
        } else {
            EXPECT_EQ(prices, (std::map<double, double>{{11, 10}, {13, 20}}));
        }
        Data().DayBookChanged = false;
        UnloadForm<Edita>();
        DialogScript::clear();
    }
}

// The sale the boxes show has left the day (the day read again from a file
// changed meanwhile): F4, the invoice-number button and F3 say so and write
// nothing.
TEST_F(EditaRowIdentityTest, ASaleNoLongerInTheDayIsNeitherWrittenNorDeleted) {
    Edita& e = openThreeSales();
    e.hd->setValue(2);
    anotherWindow(e, [] {
        ASSERT_TRUE(WriteDaySales(3, [](EntryBoxes& b, int r) {
            b[Weight] = QString::number(20 + r);
            b[AccountNumber] = QStringLiteral("-");
        }));
        LoadDayBook();
    });
    EXPECT_EQ(amount(e.Text1[Weight]->text()), 12);
    const TextTable before = Data().DayBookTable;
    DialogScript::clear();
    e.Text1[Price]->setText(QStringLiteral("99"));
    e.previewKeyDown(plat::vbKeyF4, 0);
    e.Command31->click(); // the invoice number box unlocked
    e.Text1[InvoiceNumber]->setText(QStringLiteral("00001"));
    e.Command31->click();
    // No question is scripted: a delete question would fail the test.
    e.previewKeyDown(plat::vbKeyF3, 0);
    const QStringList told = DialogScript::messages();
    ASSERT_EQ(told.size(), 3) << told.join(QStringLiteral(" | ")).toStdString();
    for (const QString& message : told)
        EXPECT_TRUE(message.startsWith(QStringLiteral("La riga mostrata non è più nel giorno")))
            << message.toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("la modifica non è stata scritta")));
    EXPECT_TRUE(told[2].contains(QStringLiteral("nulla è stato cancellato")));
    EXPECT_EQ(Data().DayBookTable, before);
    DialogScript::clear();

    // The line of the scroll bar's row pressed in the day list: the boxes
    // show that row, and it is written as usual.
    ASSERT_EQ(e.hd->value(), 2);
    EditorShowRow(2);
    EXPECT_EQ(amount(e.Text1[Weight]->text()), 22);
    e.Text1[Price]->setText(QStringLiteral("99"));
    e.previewKeyDown(plat::vbKeyF4, 0);
    EXPECT_EQ(amount(Data().DayBookTable(DayField::Price, 2)), 99);
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

// A window renumbers the sale just added: the document number the boxes
// kept from it for the next line follows, so that neither a correction (F4)
// of that sale nor the next line gives its document a number it no longer
// has. A number typed into the box since is the agent's and stays.
TEST_F(EditaRowIdentityTest, ANumberKeptForTheNextLineFollowsARenumbering) {
    for (bool typedSince : {false, true}) {
        SCOPED_TRACE(typedSince ? "a number typed since" : "the number kept");
        // A sale already invoiced under 16; another of the same customer
        // added takes his invoice.
        ASSERT_TRUE(WriteDaySales(1, [](EntryBoxes& b, int) {
            b[InvoiceNumber] = QStringLiteral("00016");
            b[AccountNumber] = QStringLiteral("-");
        }));
        Edita& e = open();
        EntryBoxes b = ValidSale();
        b[Weight] = QStringLiteral("14");
        b[Price] = QStringLiteral("40,00");
        e.SetBoxes(b);
        e.previewKeyDown(plat::vbKeyF5, 0);
        const TextTable& t = Data().DayBookTable;
        const int added = t.rowOf(e.ShownRow());
        ASSERT_GT(added, 0);
        ASSERT_EQ(t(DayField::InvoiceNumber, added).trimmed(), QStringLiteral("00016"));
        ASSERT_EQ(e.Boxes()[InvoiceNumber].trimmed(), QStringLiteral("00016"));
        if (typedSince) e.Text1[InvoiceNumber]->setText(QStringLiteral("00020"));
        anotherWindow(e, [added] {
            Data().DayBookTable(DayField::InvoiceNumber, added) = QStringLiteral("00018");
        });
        EXPECT_EQ(e.Boxes()[InvoiceNumber].trimmed(),
                  typedSince ? QStringLiteral("00020") : QStringLiteral("00018"));
        if (typedSince) continue;
        // F4 corrects the sale just added: its price, and no other number.
        e.Text1[Price]->setText(QStringLiteral("41,00"));
        e.previewKeyDown(plat::vbKeyF4, 0);
        EXPECT_EQ(amount(t(DayField::Price, added)), 41);
        EXPECT_EQ(t(DayField::InvoiceNumber, added).trimmed(), QStringLiteral("00018"));
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join(QStringLiteral(" | ")).toStdString();
        DialogScript::clear();
    }
}

} // namespace
