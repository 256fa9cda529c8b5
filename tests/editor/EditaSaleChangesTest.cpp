// The editor's commands on a sale and the documents it is on, offscreen with
// scripted boxes: F3 names the sale and finds it again after its question,
// F4 right after an add corrects the row added, a sale stored onto documents
// already on paper says so and carries no printed mark, a sale moved without
// automatic numbers takes the new customer's number, a number that reads two
// ways is refused, and every box shows the start of its text however it was
// filled.

#include "EditorTestSupport.h"

#include "core/Numbering.h"
#include "core/Settings.h"
#include "editor/RowStore.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"
#include "store/TableHelpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace box;
using plat::DialogScript;

class EditaSaleChangesTest : public EditorInputTest {
protected:
    // The row of the day whose customer code is `code` (0 when none).
    static int rowOfCustomer(const QString& code) {
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= t.rowCount(); ++r)
            if (t(DayField::CustomerCode, r) == code) return r;
        return 0;
    }
    static void show(Edita& e, int row) {
        e.hd->setValue(row);
        e.ShowDayBookRow();
    }
};

// The question names the sale and the invoice on paper it is on; the sale
// deleted is the one named, found again after the question although another
// window sorted the day meanwhile; Cancel deletes nothing.
TEST_F(EditaSaleChangesTest, DeleteNamesTheSaleAndFindsItAgainAfterTheQuestion) {
    ASSERT_TRUE(WriteDaySales(3, [](EntryBoxes& b, int r) {
        if (r == 2) b[Supplier] = QStringLiteral("Ittica Bianchi");
        b[CustomerName] = QStringLiteral("Cliente %1").arg(r);
        b[CustomerCode] = QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0'));
        if (r == 2) b[InvoiceNumber] = QStringLiteral("00010");
    }));
    // Printed with the day as it is (the register is saved with the day).
    LoadDayBook();
    ASSERT_TRUE(ClearDocumentsForPaper({{IssuedKind::Invoice, 10, "C0002", QByteArray(20, 'x')}}));
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Edita& e = open();
        show(e, 2);
        const TextTable before = Data().DayBookTable;
        bool looked = false;
        DialogScript::look([&](QWidget* box) {
            looked = true;
            // Another window sorts the day by supplier: Bianchi's sale goes
            // first, the row at the named sale's position is another one.
            SortDayBook(DayField::Supplier, true);
            ASSERT_EQ(rowOfCustomer(QStringLiteral("C0002")), 1);
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            message->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        e.previewKeyDown(plat::vbKeyF3, 0);
        ASSERT_TRUE(looked);
        const plat::ShownBox& asked = DialogScript::log().first();
        EXPECT_EQ(asked.text,
                  QStringLiteral("OK per cancellare la voce n. 2\r\nriga 0002: Cliente 2 (C0002), "
                                 "Orata\r\nLa vendita è su documenti già stampati: fattura 00010 "
                                 "di Cliente 2 (C0002)"));
        EXPECT_EQ(asked.buttons & 0x300, plat::vbDefaultButton2);
        const TextTable& t = Data().DayBookTable;
        if (ok) {
            EXPECT_EQ(t.rowCount(), 2);
            EXPECT_EQ(rowOfCustomer(QStringLiteral("C0002")), 0);
            EXPECT_GT(rowOfCustomer(QStringLiteral("C0001")), 0);
            EXPECT_GT(rowOfCustomer(QStringLiteral("C0003")), 0);
        } else {
            EXPECT_EQ(t.rowCount(), 3);
            for (const char* code : {"C0001", "C0002", "C0003"}) {
                const int now = rowOfCustomer(QString::fromLatin1(code));
                ASSERT_GT(now, 0);
                EXPECT_EQ(t.row(now).toList(), before.row(before.rowOf(t.row(now).id())).toList());
            }
        }
        Data().DayBookChanged = false;
        UnloadForm<Edita>();
        DialogScript::clear();
    }
}

// Right after an add the boxes hold the next line; F4 then corrects the row
// added: what the agent types again is written, what the add cleared for the
// next line is taken from the row, and nothing is refused.
TEST_F(EditaSaleChangesTest, ModifyRightAfterAnAddCorrectsTheRowAdded) {
    const struct {
        const char* what;
        int box; // typed after the add; -1: nothing
        const char* typed;
        const char* lot;   // the added row's lot afterwards
        const char* price; // its price
    } cases[] = {
        {"nothing typed", -1, "", "ROS1", "12,00"},
        {"the price typed again", Price, "15", "ROS1", "15,00"},
        {"the lot typed again", Lot, "ROS2", "ROS2", "12,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeDay(2);
        Edita& e = open();
        EntryBoxes b = ValidSale();
        b[Lot] = QStringLiteral("ROS1");
        b[Comment] = QStringLiteral("fresco");
        e.SetBoxes(b);
        e.previewKeyDown(plat::vbKeyF5, 0);
        TextTable& t = Data().DayBookTable;
        ASSERT_EQ(t.rowCount(), 3);
        ASSERT_TRUE(e.Text1[Lot]->text().isEmpty());
        const RowId added = t.row(3).id();
        if (c.box >= 0) e.Text1[size_t(c.box)]->setText(QString::fromLatin1(c.typed));
        DialogScript::clear();
        e.previewKeyDown(plat::vbKeyF4, 0);
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join(" | ").toStdString();
        const int row = t.rowOf(added);
        ASSERT_EQ(row, 3);
        EXPECT_EQ(t(DayField::Lot, row), QString::fromLatin1(c.lot));
        EXPECT_EQ(t(DayField::Price, row), QString::fromLatin1(c.price));
        EXPECT_EQ(t(DayField::InvoiceComment, row), QStringLiteral("fresco"));
        EXPECT_EQ(t(DayField::CustomerCode, row), QStringLiteral("C0012"));
        Data().DayBookChanged = false;
        UnloadForm<Edita>();
        DialogScript::clear();
    }
}

// A sale stored onto a customer's transport document and invoice already on
// paper is told once, naming each document with its customer; it carries
// the number without the printed mark. A sale on documents it was on
// already, or on documents not printed, is not told.
TEST_F(EditaSaleChangesTest, ASaleStoredOntoDocumentsOnPaperSaysSo) {
    ASSERT_TRUE(WriteDaySales(2, [](EntryBoxes& b, int r) {
        b[CustomerName] =
            r == 1 ? QStringLiteral("Ristorante Mare") : QStringLiteral("Trattoria Sole");
        b[CustomerCode] = r == 1 ? QStringLiteral("C0012") : QStringLiteral("C0020");
        b[TransportDocNumber] = r == 1 ? QStringLiteral("111 (ddt)") : QStringLiteral("112");
        b[InvoiceNumber] = r == 1 ? QStringLiteral("00010") : QString();
        b[AccountNumber] = QStringLiteral("-");
    }));
    LoadDayBook();
    ASSERT_TRUE(
        ClearDocumentsForPaper({{IssuedKind::TransportDoc, 111, "C0012", QByteArray(20, 'x')},
                                {IssuedKind::Invoice, 10, "C0012", QByteArray(20, 'y')}}));
    Numbers().LastTransportDocNumber = 112;
    Edita& e = open();
    e.Check12->setChecked(true);
    const QString mare = QStringLiteral(" di Ristorante Mare (C0012)");
    const struct {
        const char* what;
        int key;
        int row; // shown before the key; 0: the boxes as they are
        const char* name;
        const char* code;
        QStringList named; // the documents the one notice names; empty: no notice
        const char* ddt;   // the stored row's transport number
    } cases[] = {
        {"a new sale of the printed customer",
         plat::vbKeyF5,
         0,
         "Ristorante Mare",
         "C0012",
         {"DDT 111" + mare, "fattura 00010" + mare},
         "111"},
        {"a new sale of a customer not printed",
         plat::vbKeyF5,
         0,
         "Trattoria Sole",
         "C0020",
         {},
         "112"},
        {"a row of the printed customer corrected",
         plat::vbKeyF4,
         1,
         "Ristorante Mare",
         "C0012",
         {},
         "111 (ddt)"},
        {"a row moved onto the printed customer",
         plat::vbKeyF4,
         2,
         "Ristorante Mare",
         "C0012",
         {"DDT 111" + mare, "fattura 00010" + mare},
         "111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        TextTable& t = Data().DayBookTable;
        if (c.row) show(e, c.row);
        const RowId target = c.row ? t.row(c.row).id() : RowId(0);
        // A whole line over the boxes (over the row shown, for F4).
        EntryBoxes b = c.row ? e.Boxes() : ValidSale();
        b[CustomerName] = QString::fromLatin1(c.name);
        b[CustomerCode] = QString::fromLatin1(c.code);
        b[Weight] = QStringLiteral("3");
        b[Price] = QStringLiteral("9");
        b[Lot] = QStringLiteral("ROS9");
        e.SetBoxes(b);
        const int rowsBefore = t.rowCount();
        // The notices of the case before are read.
        QTest::mouseClick(e.Avviso, Qt::LeftButton);
        e.previewKeyDown(c.key, 0);
        ASSERT_EQ(t.rowCount(), rowsBefore + (c.key == plat::vbKeyF5 ? 1 : 0))
            << DialogScript::messages().join(" | ").toStdString();
        const int stored = c.row ? t.rowOf(target) : t.rowCount();
        ASSERT_GT(stored, 0);
        EXPECT_EQ(t(DayField::CustomerCode, stored), QString::fromLatin1(c.code));
        EXPECT_EQ(t(DayField::TransportDocNumber, stored), QString::fromLatin1(c.ddt));
        // Told on the editor's notice line, which takes no key.
        EXPECT_TRUE(DialogScript::messages().filter(QStringLiteral("già stampati")).isEmpty());
        const QString notice = e.Avviso->isVisible() ? e.Avviso->text() : QString();
        if (c.named.isEmpty()) {
            EXPECT_FALSE(notice.contains(QStringLiteral("già stampati"))) << notice.toStdString();
            continue;
        }
        ASSERT_TRUE(notice.contains(QStringLiteral("già stampati"))) << notice.toStdString();
        for (const QString& d : c.named)
            EXPECT_TRUE(notice.contains(d)) << notice.toStdString();
    }
}

// A sale moved to another customer with automatic numbers off takes the new
// customer's transport number of the day, or none; the day file never
// holds the old customer's number on the new customer's row.
TEST_F(EditaSaleChangesTest, ASaleMovedWithoutAutomaticNumbersLeavesTheOldCustomersNumber) {
    const struct {
        const char* code;
        const char* name;
        const char* ddt;
    } cases[] = {
        {"C0020", "Trattoria Sole", "112"},
        {"C0031", "Ristorante Luna", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(WriteDaySales(2, [](EntryBoxes& b, int r) {
            b[CustomerName] =
                r == 1 ? QStringLiteral("Ristorante Mare") : QStringLiteral("Trattoria Sole");
            b[CustomerCode] = r == 1 ? QStringLiteral("C0012") : QStringLiteral("C0020");
            b[TransportDocNumber] = r == 1 ? QStringLiteral("111") : QStringLiteral("112");
            b[AccountNumber] = QStringLiteral("-");
        }));
        Edita& e = open();
        e.Check12->setChecked(false);
        show(e, 1);
        e.Text1[CustomerName]->setText(QString::fromLatin1(c.name));
        e.Text1[CustomerCode]->setText(QString::fromLatin1(c.code));
        e.previewKeyDown(plat::vbKeyF4, 0);
        const TextTable& t = Data().DayBookTable;
        EXPECT_EQ(t(DayField::CustomerCode, 1), QString::fromLatin1(c.code));
        EXPECT_EQ(t(DayField::TransportDocNumber, 1), QString::fromLatin1(c.ddt));
        ASSERT_TRUE(SaveDayBook());
        QStringList lines;
        ASSERT_TRUE(plat::ReadLines(Day().DayFilePath, &lines));
        EXPECT_EQ(ParseDayBookLine(lines[0]).value(DayField::TransportDocNumber - 1),
                  QString::fromLatin1(c.ddt));
        Data().DayBookChanged = false;
        UnloadForm<Edita>();
        DialogScript::clear();
    }
}

// A weight, price or expenses text that two readers of the program would
// read differently is refused, naming the box, and nothing is added; a plain
// one is stored in the form every reader reads alike.
TEST_F(EditaSaleChangesTest, ANumberThatReadsTwoWaysIsRefused) {
    Settings().EditConsignment = kTrue;
    const struct {
        int box;
        const char* pasted;
        const char* caption; // the box named by the refusal; nullptr: stored
        const char* stored;  // the field stored
    } cases[] = {
        {Weight, "1.234,5", "Peso", nullptr},
        {Weight, "1.234.567", "Peso", nullptr},
        {Weight, "12.5", nullptr, "12,5"},
        {Weight, " 7,25 ", nullptr, "7,25"},
        {Price, "1.234,50", "Prezzo", nullptr},
        {Price, "12.5", nullptr, "12,50"},
        {AdvanceExpenses, "1.000,00", "Spese Anticipate", nullptr},
        {AdvanceExpenses, "2.5", nullptr, "2,5"},
    };
    writeDay(1);
    Edita& e = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pasted) + " in box " + std::to_string(c.box));
        DialogScript::clear();
        const int rows = Data().DayBookTable.rowCount();
        EntryBoxes b = ValidSale();
        b[size_t(c.box)] = QString::fromLatin1(c.pasted);
        e.SetBoxes(b);
        e.previewKeyDown(plat::vbKeyF5, 0);
        const TextTable& t = Data().DayBookTable;
        if (c.caption) {
            EXPECT_EQ(t.rowCount(), rows);
            ASSERT_EQ(DialogScript::messages().size(), 1);
            const QString told = DialogScript::messages()[0];
            EXPECT_TRUE(told.contains(QString::fromLatin1(c.pasted))) << told.toStdString();
            EXPECT_TRUE(told.endsWith(QStringLiteral("Campo: ") + QString::fromLatin1(c.caption)))
                << told.toStdString();
            continue;
        }
        ASSERT_EQ(t.rowCount(), rows + 1) << DialogScript::messages().join(" | ").toStdString();
        const QString kept = t(DayFieldOfBox(c.box), t.rowCount());
        EXPECT_EQ(kept, QString::fromLatin1(c.stored));
        // The readers of the documents read it alike.
        double byData = 0, byConversion = 0;
        ASSERT_TRUE(ReadSaleNumber(kept, &byData));
        ASSERT_TRUE(plat::ToDouble(kept, &byConversion));
        EXPECT_EQ(byData, byConversion);
    }
}

// Every box shows the start of its text however it was filled: typed and
// completed from the list, chosen in the list, shown from a row. Only the box
// being typed in keeps its cursor where the typing goes on.
TEST_F(EditaSaleChangesTest, EveryBoxShowsTheStartOfItsText) {
    TextTable& s = Data().Species;
    s.appendRow({QStringLiteral("10"), QStringLiteral("Pesce San Pietro del Mediterraneo"),
                 QStringLiteral("Zeus faber mediterraneus orientalis"),
                 QStringLiteral("Macrocophthalmidae zeidae"), QStringLiteral("PSP"),
                 QStringLiteral("Rombo chiodato del mare Adriatico"), QStringLiteral("777"),
                 QStringLiteral("JOD")});
    Data().Zones.appendRow(
        {QStringLiteral("A0371 - Mediterraneo, acque sudovestoccidentali"), QString()});
    ASSERT_TRUE(WriteDaySales(1, [](EntryBoxes& b, int) {
        b[Species] = QStringLiteral("Pesce San Pietro del Mediterraneo");
        b[LatinName] = QStringLiteral("Zeus faber mediterraneus orientalis");
        b[Family] = QStringLiteral("Macrocophthalmidae zeidae");
        b[CommonName] = QStringLiteral("Rombo chiodato del mare Adriatico");
        b[Zone] = QStringLiteral("A0371 - Mediterraneo, acque sudovestoccidentali");
        b[Comment] = QStringLiteral("un commento lungo che non sta nella casella del commento");
    }));
    Edita& e = open();
    const auto expectStarts = [&e](const char* how) {
        SCOPED_TRACE(how);
        const QWidget* typing = e.focusWidget();
        for (int k = 0; k < box::Count; ++k) {
            QLineEdit* b = e.Text1[size_t(k)];
            if (b == typing || b->text().isEmpty()) continue;
            EXPECT_EQ(b->cursorPosition(), 0) << k << " " << b->text().toStdString();
        }
    };
    const struct {
        const char* how;
        std::function<void()> fill;
    } ways[] = {
        {"shown from a row",
         [&] {
             e.Text1[Comment]->setCursorPosition(10);
             show(e, 1);
         }},
        {"typed",
         [&] {
             focusBox(e, Species);
             e.Text1[Species]->clear();
             TypeText(e.Text1[Species], QStringLiteral("pesce s"));
             PressKey(e.Text1[Species], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             ASSERT_EQ(e.Text1[Family]->text(), QStringLiteral("Macrocophthalmidae zeidae"));
             focusBox(e, Zone);
             e.Text1[Zone]->clear();
             TypeText(e.Text1[Zone], QStringLiteral("0371"));
             PressKey(e.Text1[Zone], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             ASSERT_EQ(e.Text1[Zone]->text(),
                       QStringLiteral("A0371 - Mediterraneo, acque sudovestoccidentali"));
         }},
        {"chosen in the list",
         [&] {
             focusBox(e, Species);
             e.Text1[Species]->clear();
             TypeText(e.Text1[Species], QStringLiteral("pesce"));
             PressKey(e.Text1[Species], Qt::Key_Down);
             ASSERT_EQ(QApplication::focusWidget(), e.List1);
             PressKey(e.List1, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             ASSERT_EQ(e.Text1[LatinName]->text(),
                       QStringLiteral("Zeus faber mediterraneus orientalis"));
         }},
    };
    for (const auto& w : ways) {
        w.fill();
        expectStarts(w.how);
    }
    // The box typed in keeps its cursor at the end of the typing.
    QLineEdit* typed = e.Text1[Comment];
    focusBox(e, Comment);
    typed->clear();
    TypeText(typed, QStringLiteral("10.00 - solfiti"));
    EXPECT_EQ(typed->text(), QStringLiteral("10.00 - solfiti"));
    EXPECT_EQ(typed->cursorPosition(), typed->text().size());
    Data().DayBookChanged = false;
}

// The box the focus goes on to after a species is chosen holds a zone longer
// than itself, kept from the line before: it shows the zone's start, the whole
// text ready for the next key to replace, and still its start once the focus
// has gone on to the box's keep tick.
TEST_F(EditaSaleChangesTest, TheBoxTheFocusComesToShowsItsStart) {
    const QString zone =
        QStringLiteral("A02277 - Mare d'Irlanda, Manica occidentale, Acque sudovestoccidentali");
    Data().Zones.appendRow({zone, QString()});
    writeDay(1);
    Edita& e = open();
    e.show();
    QApplication::setActiveWindow(&e);
    QLineEdit* zoneBox = e.Text1[Zone];
    const struct {
        const char* how;
        std::function<void()> choose;
    } ways[] = {
        {"typed",
         [&] { PressKey(e.Text1[Species], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); }},
        {"chosen in the list",
         [&] {
             PressKey(e.Text1[Species], Qt::Key_Down);
             ASSERT_EQ(QApplication::focusWidget(), e.List1);
             PressKey(e.List1, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        e.Check2->setChecked(false);
        zoneBox->setText(zone);
        focusBox(e, Species);
        e.Text1[Species]->clear();
        TypeText(e.Text1[Species], QStringLiteral("ostr"));
        w.choose();
        ASSERT_EQ(e.Text1[LatinName]->text(), QStringLiteral("Ostrea edulis"));
        ASSERT_EQ(focusedBox(e), Zone);
        EXPECT_EQ(zoneBox->cursorPosition(), 0);
        EXPECT_EQ(zoneBox->selectedText(), zone);
        // The agent keeps the zone for the next lines with its tick.
        e.Check2->setFocus(Qt::MouseFocusReason);
        e.Check2->setChecked(true);
        EXPECT_EQ(zoneBox->text(), zone);
        EXPECT_EQ(zoneBox->cursorPosition(), 0);
    }
    // A key typed in the box the focus came to replaces its whole text.
    e.Check2->setChecked(false);
    focusBox(e, Zone);
    TypeText(zoneBox, QStringLiteral("0"));
    EXPECT_EQ(zoneBox->text(), QStringLiteral("0"));
    Data().DayBookChanged = false;
}

} // namespace
