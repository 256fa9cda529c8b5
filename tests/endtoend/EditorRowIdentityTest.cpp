// The sale the editor shows is the sale F4 writes, after the accounts
// window has sorted, numbered and renumbered the day behind it: on a copy
// of the demo folder, through the program's own windows and keys, a row
// deleted and a sale added (or the day sorted in the editor), F2 and Esc,
// then a new price and F4. Every other sale stays as it was and no two rows
// carry one number.

#include "../editor/EditorTestSupport.h"
#include "DemoDayFixture.h"
#include "DemoTraceBoxes.h"
#include "TestSupport.h"

#include "app/ProgramWiring.h"
#include "consignment/SaleAccount.h"
#include "consignment/Zvendita.h"
#include "core/Albero2.h"
#include "core/Globals.h"
#include "editor/Edita.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/B_Inizio.h"
#include "store/RecordFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

using plat::DialogScript;

// A sale as the agent types it: what goes in the supplier, customer-code
// and species boxes (each chosen with Enter), weight, price, packages.
struct TypedSale {
    const char* supplier;
    const char* customerCode;
    const char* species;
    const char* weight;
    const char* price;
};

const TypedSale kDay[] = {
    {"pesca a", "00101", "dentice", "10", "20"},
    {"cooper", "00102", "canocchia", "5", "15"},
    {"pesca a", "00103", "merlano", "8", "9"},
};
const TypedSale kPolpo = {"motop", "00102", "polpo", "3", "30"};

class EditorRowIdentity : public DemoDayFixture {
protected:
    void TearDown() override {
        UnloadForm<Zvendita>();
        DemoDayFixture::TearDown();
    }

    // The program as main() starts it, the 14/12/2026 opened on the start
    // form, the sales typed and saved (F7).
    Edita& typeTheDay() {
        Edita& e = openTheDay();
        for (const TypedSale& s : kDay)
            type(e, s);
        press(e, Qt::Key_F7, 1);
        return e;
    }

    static QLineEdit* box(Edita& e, int k) { return e.Text1[size_t(k)]; }
    static void typeInto(Edita& e, int k, const char* text) {
        box(e, k)->setFocus(Qt::OtherFocusReason);
        box(e, k)->clear();
        TypeText(box(e, k), QString::fromLatin1(text));
    }
    static void enter(QWidget* w) {
        ASSERT_NE(w, nullptr);
        PressKey(w, Qt::Key_Return, Qt::NoModifier, "\r");
    }
    // A key pressed in the editor, with `oks` OK answers ready for its boxes.
    static void press(Edita& e, Qt::Key key, int oks = 0) {
        for (int i = 0; i < oks; ++i)
            DialogScript::answer(plat::vbOK);
        PressKey(e.focusWidget() ? e.focusWidget() : &e, key);
    }

    static void type(Edita& e, const TypedSale& s) {
        using namespace box;
        // The editor is the active window again after the window before.
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        typeInto(e, Supplier, s.supplier);
        enter(box(e, Supplier));
        typeInto(e, CustomerCode, s.customerCode);
        enter(box(e, CustomerCode));
        typeInto(e, Species, s.species);
        PressKey(box(e, Species), Qt::Key_Down);
        enter(e.List1->isVisible() ? static_cast<QWidget*>(e.List1) : QApplication::focusWidget());
        ASSERT_EQ(box(e, Species)->text(), QString::fromLatin1(s.species).toUpper());
        FillDemoTraceBoxes(e);
        typeInto(e, Weight, s.weight);
        typeInto(e, Price, s.price);
        typeInto(e, Packages, "1");
        press(e, Qt::Key_F5);
    }

    // F2: the accounts window, every account printed.
    static void printAllAccounts(Edita& e) {
        DialogScript::modal([](QWidget* w) {
            auto* z = qobject_cast<Zvendita*>(w);
            ASSERT_NE(z, nullptr);
            z->Check1->setChecked(true);
            DialogScript::answer(plat::vbOK); // print all
            DialogScript::answer(plat::vbOK); // "fatto..."
            z->Command1->click();
            z->Command2->click();
        });
        press(e, Qt::Key_F2);
    }

    // F2, then Esc at once.
    static void openAndLeaveTheAccounts(Edita& e) {
        bool opened = false;
        DialogScript::modal([&opened](QWidget* w) {
            opened = qobject_cast<Zvendita*>(w) != nullptr;
            PressKey(w, Qt::Key_Escape);
        });
        press(e, Qt::Key_F2);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(FormLoaded<Zvendita>() && TheForm<Zvendita>().isVisible());
    }

    static int rowOfSpecies(const QString& species) {
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= t.rowCount(); ++r)
            if (t(DayField::Species, r) == species) return r;
        return 0;
    }

    // The day typed and its accounts printed; `before` (returning the
    // species the boxes then show) and the accounts window opened and left
    // with Esc; then a new price and F4.
    void checkF4AfterTheAccounts(const std::function<QString(Edita&)>& before) {
        Edita& e = typeTheDay();
        printAllAccounts(e);
        const QString shown = before(e);
        const int shownRow = rowOfSpecies(shown);
        ASSERT_GT(shownRow, 0);
        ASSERT_EQ(Data().DayBookTable.row(shownRow).id(), e.ShownRow());

        openAndLeaveTheAccounts(e);
        // The boxes and the scroll bar stay on the same sale.
        EXPECT_EQ(box(e, box::Species)->text().toStdString(), shown.toStdString());
        EXPECT_EQ(Data().DayBookTable(DayField::Species, e.hd->value()).toStdString(),
                  shown.toStdString());
        const TextTable was = Data().DayBookTable;

        typeInto(e, box::Price, "33");
        press(e, Qt::Key_F4);
        const TextTable& now = Data().DayBookTable;
        ASSERT_EQ(now.rowCount(), was.rowCount());
        for (int r = 1; r <= now.rowCount(); ++r) {
            SCOPED_TRACE(was(DayField::Species, r).toStdString());
            const auto text = [](const TextRow& row) {
                return row.toList().join(QLatin1Char('|')).toStdString();
            };
            if (was(DayField::Species, r) != shown) {
                EXPECT_EQ(text(now.row(r)), text(was.row(r)));
                continue;
            }
            EXPECT_EQ(now(DayField::Price, r).toStdString(), "33,00");
            for (int f : {DayField::RowNumber, DayField::Supplier, DayField::CustomerCode,
                          DayField::Species, DayField::Weight})
                EXPECT_EQ(now(f, r).toStdString(), was(f, r).toStdString()) << f;
            // The same account: its number, or none ("-" and "9999" alike:
            // the accounts window writes no number as it opens).
            const QString account = was(DayField::AccountNumber, r);
            if (IsUnnumbered(account)) {
                EXPECT_TRUE(IsUnnumbered(now(DayField::AccountNumber, r)))
                    << now(DayField::AccountNumber, r).toStdString();
            } else {
                EXPECT_EQ(now(DayField::AccountNumber, r), account);
            }
        }

        // Saved: the day file holds each sale once, under a number of its own.
        press(e, Qt::Key_F7, 1);
        QStringList lines;
        ASSERT_TRUE(plat::ReadLines(app.file(QStringLiteral("2026/20261214.txt")), &lines));
        QSet<QString> numbers, species;
        for (const QString& line : lines) {
            const QStringList f = line.split(QLatin1Char('\t'));
            numbers.insert(f.value(DayField::RowNumber - 1));
            species.insert(f.value(DayField::Species - 1));
        }
        EXPECT_EQ(numbers.size(), lines.size());
        EXPECT_EQ(species.size(), lines.size());
        EXPECT_TRUE(species.contains(QStringLiteral("MERLANO")));
        EXPECT_TRUE(
            DialogScript::messages().filter(QStringLiteral("non è più nel giorno")).isEmpty());
    }
};

// The first row deleted (its number is not given again), a sale added: the
// accounts window renumbers the day, and F4 writes the added sale, not the
// row that took its place.
TEST_F(EditorRowIdentity, ARowDeletedASaleAddedThenTheAccounts) {
    checkF4AfterTheAccounts([this](Edita& e) {
        e.hd->setValue(1);
        press(e, Qt::Key_F3, 1);
        type(e, kPolpo);
        const TextTable& t = Data().DayBookTable;
        EXPECT_EQ(t(DayField::RowNumber, t.rowCount()).toStdString(), "0004");
        return QStringLiteral("POLPO");
    });
}

// The day sorted by supplier in the editor, its first row shown: the
// accounts window puts the rows back in the order typed, and F4 writes the
// sale shown, wherever it went.
TEST_F(EditorRowIdentity, TheDaySortedInTheEditorThenTheAccounts) {
    checkF4AfterTheAccounts([](Edita& e) {
        e.SortMenu_Click(1);
        EXPECT_EQ(e.hd->value(), 1);
        return box(e, box::Species)->text();
    });
}

} // namespace
