// An invoice or credit-note number typed by hand ("N.Fat") and then taken
// off again, whatever door takes it off (the row deleted with F3, moved to
// another customer with F4, the invoice window's "Annulla Numerazione"),
// leaves no gap: the save writes the last number the documents then carry,
// never the typed one. Through the editor's own boxes and keys.

#include "../editor/EditorTestSupport.h"
#include "TestSupport.h"

#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "editor/Edita.h"
#include "invoices/InvoiceLists.h"
#include "invoices/InvoiceWindowFlows.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/NumberOwners.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace box;
using plat::DialogScript;

class TypedNumberDoors : public EditorDayTest {
protected:
    void SetUp() override {
        EditorDayTest::SetUp();
        Settings().EditDocNumbers = kTrue;
    }

    // One sale of customer `code` added with F5.
    static void addSale(Edita& e, const QString& code) {
        EntryBoxes b = ValidSale();
        b[CustomerName] = QStringLiteral("Cliente ") + code;
        b[CustomerCode] = code;
        e.SetBoxes(b);
        e.Text1[Weight]->setText(QStringLiteral("21"));
        e.previewKeyDown(plat::vbKeyF5, 0);
    }

    static void show(Edita& e, int row) {
        e.hd->setValue(row);
        e.ShowDayBookRow();
    }

    // N.Fat on the row: the box opened, the number typed, the row written.
    static void typeInvoiceNumber(Edita& e, int row, const QString& typed) {
        show(e, row);
        e.Command31->click();
        e.Text1[InvoiceNumber]->setText(typed);
        e.Command31->click();
    }

    // The last-numbers file's line (2 to 5) on the disk.
    static QString storedLine(int line) {
        QStringList lines;
        if (!plat::ReadLines(Paths().LastNumbersFilePath, &lines)) return QString();
        return lines.value(line - 1);
    }
};

TEST_F(TypedNumberDoors, ATypedNumberTakenOffLeavesNoGap) {
    enum class Door { None, Delete, Move, Annul };
    struct Case {
        const char* what;
        bool credit; // credit-note rows (negative prices) and "NA" numbers
        Door door;
        qint32 written; // the counter the save writes
    };
    const Case cases[] = {
        {"invoice kept", false, Door::None, 999},
        {"invoice, row deleted", false, Door::Delete, 9},
        {"invoice, row moved to another customer", false, Door::Move, 9},
        {"invoice, numbering annulled", false, Door::Annul, 9},
        {"credit note kept", true, Door::None, 999},
        {"credit note, row deleted", true, Door::Delete, 7},
        {"credit note, row moved to another customer", true, Door::Move, 7},
        {"credit note, numbering annulled", true, Door::Annul, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Invoices up to 9 and credit notes up to 7 issued on earlier days.
        ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                     {LastNumbersTitle(), "0", "23", "7", "9"}));
        LoadLastNumbers();
        ASSERT_TRUE(plat::WriteLines(Day().DayFilePath, {}));
        if (FormLoaded<Edita>()) UnloadForm<Edita>();
        LoadDayBook();
        Edita& e = TheEditor();
        addSale(e, QStringLiteral("C0101"));
        addSale(e, QStringLiteral("C0102"));
        TextTable& t = Data().DayBookTable;
        ASSERT_EQ(t.rowCount(), 2);
        if (c.credit)
            for (int r : {1, 2})
                t(DayField::Price, r).prepend('-');
        DialogScript::clear();
        // C0102's only row: the gap it leaves is asked about, and let be.
        DialogScript::answer(plat::vbOK);
        typeInvoiceNumber(e, 2, c.credit ? QStringLiteral("NA999") : QStringLiteral("999"));
        ASSERT_EQ(DocumentNumberValue(t(DayField::InvoiceNumber, 2)), 999);
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains("lascia vuoti"));
        DialogScript::clear();

        switch (c.door) {
        case Door::None:
            break;
        case Door::Delete:
            show(e, 2);
            DialogScript::answer(plat::vbOK);
            e.previewKeyDown(plat::vbKeyF3, 0);
            ASSERT_EQ(t.rowCount(), 1);
            break;
        case Door::Move: {
            show(e, 2);
            EntryBoxes b = e.Boxes();
            b[CustomerCode] = QStringLiteral("C0101");
            b[CustomerName] = QStringLiteral("Cliente C0101");
            b[InvoiceNumber] = QString();
            e.SetBoxes(b);
            e.previewKeyDown(plat::vbKeyF4, 0);
            ASSERT_EQ(t(DayField::CustomerCode, 2), QStringLiteral("C0101"));
            ASSERT_EQ(DocumentNumberValue(t(DayField::InvoiceNumber, 2)).value_or(0), 0);
            break;
        }
        case Door::Annul: {
            // The invoice window's "Annulla Numerazione".
            TextTable invoices = BuildDocumentEntries(t, DocumentKind::Invoice);
            TextTable creditNotes = BuildDocumentEntries(t, DocumentKind::CreditNote);
            DialogScript::answer(plat::vbOK); // the documents losing their numbers
            ASSERT_NE(CancelDocumentNumbering(t, invoices, creditNotes), NumberingCancel::Refused);
            break;
        }
        }
        // The door took the number off every row, or kept it.
        EXPECT_EQ(HighestNumberCarried(c.credit ? IssuedKind::CreditNote : IssuedKind::Invoice, &t,
                                       CarriedExcept::RowsAlone()) == 999,
                  c.door == Door::None);

        DialogScript::answer(plat::vbOK);
        e.previewKeyDown(plat::vbKeyF7, 0);
        EXPECT_EQ(storedLine(c.credit ? 4 : 5), QString::number(c.written));
        // The other kind's counter is left as it was.
        EXPECT_EQ(storedLine(c.credit ? 5 : 4),
                  c.credit ? QStringLiteral("9") : QStringLiteral("7"));
        const NumberCounter counter = c.credit ? NumberCounter::CreditNote : NumberCounter::Invoice;
        EXPECT_EQ(LastNumberOf(counter), c.written);
        DialogScript::clear();
    }
}

} // namespace
