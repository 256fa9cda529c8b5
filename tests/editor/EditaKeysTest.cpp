// The editor driven from the keyboard: the entry chain followed with Enter
// and the arrows, the drop-down lookups while typing, the character filter,
// the credit-note minus, the row keys and the add from the packages box.

#include "EditorTestSupport.h"

#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "editor/EditorCommands.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <optional>

namespace {

using namespace box;

using EditaKeysTest = EditorInputTest;

TEST_F(EditaKeysTest, EnterWalksTheWholeChainAndBackToTheSupplier) {
    writeDay(1);
    Edita& e = open();
    focusBox(e, Supplier);
    ASSERT_EQ(focusedBox(e), Supplier);
    const int expected[] = {CustomerName, CustomerCode, Species,      Zone,
                            Origin,       FishingGear,  Size,         PhysicalState,
                            Processing,   Presentation, FirstLanding, Weight,
                            Price,        Lot,          Packages,     Supplier};
    for (int k : expected) {
        // Enter with the list closed (Esc first closes a list a change opened).
        PressKey(QApplication::focusWidget(), Qt::Key_Escape);
        if (focusedBox(e) == Packages)
            PressKey(QApplication::focusWidget(), Qt::Key_Down);
        else
            PressKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier,
                     QStringLiteral("\r"));
        EXPECT_EQ(focusedBox(e), k);
    }
    // The box that takes the focus has its whole text selected.
    EXPECT_EQ(e.Text1[Supplier]->selectedText(), e.Text1[Supplier]->text());
    EXPECT_EQ(e.LastFocusedBox, Supplier);
}

TEST_F(EditaKeysTest, F9AndF8StepOneRowAndWrapAround) {
    writeDay(3);
    Edita& e = open();
    focusBox(e, Weight);
    ASSERT_EQ(e.hd->value(), 1);
    PressKey(e.Text1[Weight], Qt::Key_F9);
    EXPECT_EQ(e.hd->value(), 2);
    EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Cliente 2"));
    PressKey(e.Text1[Weight], Qt::Key_F9);
    PressKey(e.Text1[Weight], Qt::Key_F9);
    EXPECT_EQ(e.hd->value(), 1);
    PressKey(e.Text1[Weight], Qt::Key_F8);
    EXPECT_EQ(e.hd->value(), 3);
    EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Cliente 3"));
    EXPECT_EQ(Sinks().dayList->selected(), 2);
}

TEST_F(EditaKeysTest, ArrowsStepBackAndForward) {
    writeDay(1);
    Edita& e = open();
    focusBox(e, Supplier);
    PressKey(e.Text1[Supplier], Qt::Key_Up);
    EXPECT_EQ(focusedBox(e), Packages);
    PressKey(e.Text1[Packages], Qt::Key_Down);
    EXPECT_EQ(focusedBox(e), Supplier);
    // The supplier locked by Check5: Down from the packages goes to the name.
    e.Check5->setChecked(true);
    focusBox(e, Packages);
    PressKey(e.Text1[Packages], Qt::Key_Down);
    EXPECT_EQ(focusedBox(e), CustomerName);
    // The step back to the locked supplier ends the key silently.
    PressKey(e.Text1[CustomerName], Qt::Key_Up);
    EXPECT_EQ(focusedBox(e), CustomerName);
    // With the code locked (Check7), the species steps back to the name.
    e.Check7->setChecked(true);
    focusBox(e, Species);
    PressKey(e.Text1[Species], Qt::Key_Up);
    EXPECT_EQ(focusedBox(e), CustomerName);
    // Back from the zone reaches the species even when it is skipped.
    e.Check1->setChecked(true);
    focusBox(e, Zone);
    PressKey(e.Text1[Zone], Qt::Key_Up);
    EXPECT_EQ(focusedBox(e), Species);
}

TEST_F(EditaKeysTest, TypingInTheSupplierBoxListsMatchesAndEnterTakesOneWithItsLot) {
    Settings().AutoLots = kTrue;
    Data().Suppliers.appendRow({QStringLiteral("0003"),
                                QStringLiteral("MARE srl"),
                                {},
                                {},
                                {},
                                {},
                                QStringLiteral("5"),
                                QStringLiteral("MAR")});
    Data().Suppliers.appendRow({QStringLiteral("0004"),
                                QStringLiteral("mare blu"),
                                {},
                                {},
                                {},
                                {},
                                QStringLiteral("5"),
                                QStringLiteral("MBL")});
    writeDay(1);
    Edita& e = open();
    focusBox(e, Supplier);
    e.Text1[Supplier]->clear();
    TypeText(e.Text1[Supplier], QStringLiteral("ma"));
    ASSERT_FALSE(e.List1->isHidden());
    EXPECT_EQ(e.LookupListEntries(), (QStringList{"MARE srl", "mare blu"}));
    EXPECT_EQ(e.List1->currentRow(), 0);
    EXPECT_EQ(e.Label2->text(), QStringLiteral("MARE srl"));
    // Under the box, as wide as the box.
    EXPECT_EQ(e.List1->y(), e.Text1[Supplier]->y() + e.Text1[Supplier]->height());
    EXPECT_EQ(e.List1->width(), e.Text1[Supplier]->width());
    EXPECT_EQ(EditorVals().LookupListBox, Supplier);

    PressKey(e.Text1[Supplier], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(e.Text1[Supplier]->text(), QStringLiteral("MARE srl"));
    EXPECT_EQ(e.Text1[Lot]->text(), QStringLiteral("MAR240314"));
    EXPECT_EQ(Current().LookupResult, QStringLiteral("MAR"));
    EXPECT_EQ(focusedBox(e), CustomerName);
    EXPECT_TRUE(e.List1->isHidden());
}

TEST_F(EditaKeysTest, ChoosingCustomersAndSpeciesFillsTheirBoxes) {
    writeDay(1);
    Edita& e = open();
    focusBox(e, CustomerName);
    e.Text1[CustomerName]->clear();
    TypeText(e.Text1[CustomerName], QStringLiteral("trat"));
    EXPECT_EQ(e.LookupListEntries(), QStringList{"Trattoria Sole"});
    PressKey(e.Text1[CustomerName], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Trattoria Sole"));
    EXPECT_EQ(e.Text1[CustomerCode]->text(), QStringLiteral("C0020"));
    EXPECT_EQ(focusedBox(e), CustomerCode);

    e.Text1[CustomerCode]->clear();
    TypeText(e.Text1[CustomerCode], QStringLiteral("c0031"));
    PressKey(e.Text1[CustomerCode], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Ristorante Luna"));
    EXPECT_EQ(focusedBox(e), Species);

    e.Text1[Species]->clear();
    TypeText(e.Text1[Species], QStringLiteral("ost"));
    EXPECT_TRUE(e.Text1[SpeciesCode]->text().isEmpty());
    // Down moves into the list; Enter there chooses.
    PressKey(e.Text1[Species], Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), e.List1);
    PressKey(e.List1, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(e.Text1[Species]->text(), QStringLiteral("Ostrica"));
    EXPECT_EQ(e.Text1[Vat]->text(), QStringLiteral("4"));
    EXPECT_EQ(e.Text1[LatinName]->text(), QStringLiteral("Ostrea edulis"));
    EXPECT_EQ(e.Text1[Family]->text(), QStringLiteral("Ostreidae"));
    EXPECT_EQ(e.Text1[SpeciesCode]->text(), QStringLiteral("OST"));
    EXPECT_EQ(e.Text1[CommonName]->text(), QStringLiteral("Ostrica piatta"));
    EXPECT_EQ(e.Text1[CommonCode]->text(), QStringLiteral("456"));
    EXPECT_EQ(e.Text1[Fao]->text(), QStringLiteral("OYF"));
    EXPECT_EQ(focusedBox(e), Zone);
    EXPECT_TRUE(e.List1->isHidden());
}

TEST_F(EditaKeysTest, EscLeftAndRightAndAnEmptyList) {
    writeDay(1);
    Edita& e = open();
    focusBox(e, Zone);
    // Left opens the whole list whatever the box holds, twice as wide.
    PressKey(e.Text1[Zone], Qt::Key_Left);
    EXPECT_EQ(e.LookupListEntries(), (QStringList{"A0237 - Mediterraneo", "A0227 - Atlantico"}));
    EXPECT_EQ(e.List1->width(), 2 * e.Text1[Zone]->width());
    EXPECT_FALSE(EditorVals().LookupListAll);
    // Shift+Esc leaves it; Esc hides it and Enter then steps on.
    PressKey(e.Text1[Zone], Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_FALSE(e.List1->isHidden());
    PressKey(e.Text1[Zone], Qt::Key_Escape);
    EXPECT_TRUE(e.List1->isHidden());
    const QString zone = e.Text1[Zone]->text();
    PressKey(e.Text1[Zone], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(e.Text1[Zone]->text(), zone);
    EXPECT_EQ(focusedBox(e), Origin);
    // Typing digits searches anywhere.
    e.Text1[Zone]->setFocus();
    e.Text1[Zone]->clear();
    TypeText(e.Text1[Zone], QStringLiteral("27"));
    EXPECT_EQ(e.LookupListEntries(), QStringList{"A0227 - Atlantico"});
    // Left in the weight box opens no list and moves the caret.
    focusBox(e, Weight);
    EXPECT_TRUE(e.List1->isHidden());
    e.Text1[Weight]->setCursorPosition(2);
    PressKey(e.Text1[Weight], Qt::Key_Left);
    EXPECT_TRUE(e.List1->isHidden());
    EXPECT_EQ(e.Text1[Weight]->cursorPosition(), 1);
    // An empty list: Enter does nothing.
    Data().Boats.clear();
    focusBox(e, FirstLanding);
    e.Text1[FirstLanding]->clear();
    ASSERT_FALSE(e.List1->isHidden());
    EXPECT_EQ(e.List1->count(), 0);
    PressKey(e.Text1[FirstLanding], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(focusedBox(e), FirstLanding);
}

TEST_F(EditaKeysTest, TheNumberBoxesFilterWhatIsTyped) {
    writeDay(1);
    Edita& e = open();
    // A separator types the decimal character once; nothing else typed into
    // a number box is dropped or changed, so a text that is no number is
    // never taken for another number: the add refuses it, saying why, and
    // quoting it as typed (a separator the box changed goes back to the one
    // typed once the text is no number).
    struct Case {
        int k;
        const char* typed;
        const char* shown;
        bool refused;
    } cases[] = {
        {Weight, "12.5", "12,5", false},     {Weight, "1e3", "1e3", true},
        {Weight, "12 kg", "12 kg", true},    {Weight, "1.234,5", "1.234,5", true},
        {Weight, "1.5 kg", "1.5 kg", true},  {Weight, "1,234.5", "1,234.5", true},
        {Price, "0.50", "0,50", false},      {Price, "12.5c", "12,5c", false},
        {Price, "1.234,5", "1.234,5", true}, {Price, "3c,C.x", "3c,C.x", true},
        {Price, "1e3", "1e3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        e.SetBoxes(ValidSale());
        focusBox(e, c.k);
        e.Text1[size_t(c.k)]->clear();
        TypeText(e.Text1[size_t(c.k)], QString::fromUtf8(c.typed));
        EXPECT_EQ(e.Text1[size_t(c.k)]->text(), QString::fromUtf8(c.shown));
        if (!c.refused) continue;
        const int rowsBefore = Data().DayBookTable.rowCount();
        plat::DialogScript::clear();
        e.previewKeyDown(plat::vbKeyF5, 0);
        EXPECT_EQ(Data().DayBookTable.rowCount(), rowsBefore);
        ASSERT_FALSE(plat::DialogScript::messages().isEmpty());
        const QString told = plat::DialogScript::messages().first();
        EXPECT_TRUE(told.startsWith(QStringLiteral("Il numero \"") + QString::fromUtf8(c.shown) +
                                    QStringLiteral("\" si può leggere in più modi")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("\r\nLettere e unità di misura (\"12 kg\", "
                                                 "\"1e3\") non sono numeri: la riga non è "
                                                 "stata scritta.\r\n")))
            << told.toStdString();
        EXPECT_EQ(e.Text1[size_t(c.k)]->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(focusedBox(e), c.k);
    }
    // A separator typed over the whole text selected replaces it: the box
    // holds that one character, not the old text with it.
    e.SetBoxes(ValidSale());
    focusBox(e, Price);
    e.Text1[Price]->clear();
    TypeText(e.Text1[Price], QStringLiteral("1.5"));
    e.Text1[Price]->selectAll();
    TypeText(e.Text1[Price], QStringLiteral("."));
    EXPECT_EQ(e.Text1[Price]->text().size(), 1) << e.Text1[Price]->text().toStdString();
    focusBox(e, Packages);
    e.Text1[Packages]->clear();
    TypeText(e.Text1[Packages], QStringLiteral("1a,.-2"));
    EXPECT_EQ(e.Text1[Packages]->text(), QStringLiteral("12"));
    // The comment box takes everything, Enter included, and keeps the focus.
    e.Text1[Comment]->setEnabled(true);
    focusBox(e, Comment);
    e.Text1[Comment]->clear();
    TypeText(e.Text1[Comment], QStringLiteral("a-1.,"));
    PressKey(e.Text1[Comment], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(e.Text1[Comment]->text(), QStringLiteral("a-1.,"));
    EXPECT_EQ(focusedBox(e), Comment);
}

TEST_F(EditaKeysTest, TheMinusInThePriceBoxMakesACreditNoteOfTheAmount) {
    writeDay(1);
    Edita& e = open();
    bool disabledMeanwhile = false;
    EditorCommands c;
    c.showCreditNote = [&](CreditNoteLine) {
        disabledMeanwhile = !e.isEnabled();
        e.Text1[Price]->setText(QStringLiteral("12,50"));
        e.Text1[AccountReference]->setText(QStringLiteral("FT 7 del 01/03/2024"));
        e.Text1[InvoiceNumber]->setText(QStringLiteral("NA"));
        return true;
    };
    SetEditorCommands(c);
    focusBox(e, Price);
    TypeText(e.Text1[Price], QStringLiteral("-"));
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(e.isEnabled());
    EXPECT_EQ(e.Text1[Price]->text(), QStringLiteral("-12,50"));
    EXPECT_EQ(focusedBox(e), Price);
    EXPECT_EQ(e.Label1[12]->text(), QStringLiteral("Rif. Fattura"));

    // Cancelled: the price stays as it was.
    c.showCreditNote = [](CreditNoteLine) { return false; };
    SetEditorCommands(c);
    e.Text1[Price]->setText(QStringLiteral("8"));
    TypeText(e.Text1[Price], QStringLiteral("-"));
    EXPECT_EQ(e.Text1[Price]->text(), QStringLiteral("8"));
}

// The credit-note window is told whether the boxes show a credit note of
// the day, whose invoice it then shows for correcting, numbered or not yet:
// a sale shown, or the line after a credit note just added (whose boxes
// still hold its reference), is a new credit note.
TEST_F(EditaKeysTest, TheMinusCorrectsTheCreditNoteShownAndNoOther) {
    ASSERT_TRUE(WriteDaySales(2, [](EntryBoxes& b, int r) {
        if (r == 1) return;
        b[Price] = QStringLiteral("-9,87");
        b[AccountReference] = QStringLiteral("Rif.Fat. 88 - 16/12/2026");
        b[TransportDocNumber] = b[AccountReference];
        b[InvoiceNumber].clear(); // not numbered yet
    }));
    Edita& e = open();
    std::optional<CreditNoteLine> opened;
    EditorCommands c;
    c.showCreditNote = [&](CreditNoteLine line) {
        opened = line;
        return false;
    };
    SetEditorCommands(c);
    const auto minus = [&] {
        opened.reset();
        focusBox(e, Price);
        TypeText(e.Text1[Price], QStringLiteral("-"));
        return opened;
    };
    e.hd->setValue(2);
    ASSERT_EQ(e.Text1[Price]->text(), QStringLiteral("-9,87"));
    EXPECT_EQ(minus(), CreditNoteLine::ShownNote) << "a credit note shown";
    e.hd->setValue(1);
    EXPECT_EQ(minus(), CreditNoteLine::NewLine) << "a sale shown";

    // A credit note added: the next line is a new one, though the boxes
    // keep its reference and price.
    e.hd->setValue(2);
    EntryBoxes note = ValidSale();
    note[Price] = QStringLiteral("-5");
    note[AccountReference] = QStringLiteral("Rif.Fat. 88 - 16/12/2026");
    e.SetBoxes(note);
    e.Check9->setChecked(true); // the price kept for the next line
    focusBox(e, Packages);
    TypeText(e.Text1[Packages], QStringLiteral("1"));
    PressKey(e.Text1[Packages], Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    ASSERT_EQ(Data().DayBookTable.rowCount(), 3);
    ASSERT_EQ(e.Text1[AccountReference]->text(), QStringLiteral("Rif.Fat. 88 - 16/12/2026"));
    EXPECT_EQ(minus(), CreditNoteLine::NewLine) << "the line after a credit note added";
    e.hd->setValue(1);
    e.hd->setValue(3);
    EXPECT_EQ(minus(), CreditNoteLine::ShownNote) << "the credit note added, shown again";
}

// The whole list opened on an empty supplier or customer box stands on its
// first entry, which nobody chose: Enter there takes nothing, the box stays
// empty with the focus, and a line ended so is refused, never stored with
// the list's first party.
TEST_F(EditaKeysTest, EnterOnAnEmptyPartyBoxTakesNothingFromTheList) {
    writeDay(1);
    Edita& e = open();
    for (const int k : {Supplier, CustomerName, CustomerCode}) {
        SCOPED_TRACE(k);
        e.SetBoxes(ValidSale());
        focusBox(e, k);
        e.Text1[size_t(k)]->clear();
        PressKey(e.Text1[size_t(k)], Qt::Key_Right);
        ASSERT_FALSE(e.List1->isHidden());
        ASSERT_GT(e.List1->count(), 0);
        PressKey(e.Text1[size_t(k)], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(e.Text1[size_t(k)]->text(), QString());
        EXPECT_EQ(focusedBox(e), k);
        // A letter typed then finds its entries as ever.
        TypeText(e.Text1[size_t(k)], k == CustomerCode ? QStringLiteral("C") : QStringLiteral("P"));
        EXPECT_FALSE(e.List1->isHidden());
    }
    // The supplier left empty: the line ended is not stored.
    e.SetBoxes(ValidSale());
    focusBox(e, Supplier);
    e.Text1[Supplier]->clear();
    PressKey(e.Text1[Supplier], Qt::Key_Right);
    PressKey(e.Text1[Supplier], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    plat::DialogScript::answer(plat::vbOK);
    focusBox(e, Packages);
    PressKey(e.Text1[Packages], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(Data().DayBookTable.rowCount(), 1);
    EXPECT_EQ(e.Text1[Supplier]->text(), QString());
}

TEST_F(EditaKeysTest, EnterInThePackagesBoxAddsTheRow) {
    writeDay(1);
    Edita& e = open();
    EntryBoxes sale = ValidSale();
    e.SetBoxes(sale);
    focusBox(e, Packages);
    TypeText(e.Text1[Packages], QStringLiteral("5"));
    ASSERT_TRUE(e.Command5->isEnabled());
    PressKey(e.Text1[Packages], Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    ASSERT_EQ(Data().DayBookTable.rowCount(), 2);
    EXPECT_EQ(Data().DayBookTable(DayField::Packages, 2), QStringLiteral("5"));
    EXPECT_EQ(focusedBox(e), Supplier);
    // With the add button disabled the same Enter moves to the next box.
    ASSERT_FALSE(e.Command5->isEnabled());
    e.Text1[AccountNumber]->setEnabled(true);
    e.Text1[AccountNumber]->show();
    focusBox(e, Packages);
    PressKey(e.Text1[Packages], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(focusedBox(e), AccountNumber);
    EXPECT_EQ(Data().DayBookTable.rowCount(), 2);
}

TEST_F(EditaKeysTest, F4WritesTheRowShownOnceWhenItsReleaseComesWhileItRuns) {
    writeDay(3);
    Edita& e = open();
    const QStringList secondRow = Data().DayBookTable.row(2).toList();
    focusBox(e, Weight);
    e.Text1[Weight]->setText(QStringLiteral("25"));
    // A real keyboard's release is often waiting while the command lets
    // events run; the press then travels on from the box to the window.
    QApplication::postEvent(e.Text1[Weight],
                            new QKeyEvent(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(e.Text1[Weight], &press);
    QApplication::processEvents();
    EXPECT_EQ(Data().DayBookTable(DayField::Weight, 1), QStringLiteral("25"));
    EXPECT_EQ(e.hd->value(), 2);
    EXPECT_EQ(Data().DayBookTable.row(2), secondRow);
    // The next F4 moves one row again.
    const QStringList thirdRow = Data().DayBookTable.row(3).toList();
    focusBox(e, Weight);
    PressKey(e.Text1[Weight], Qt::Key_F4);
    EXPECT_EQ(e.hd->value(), 3);
    EXPECT_EQ(Data().DayBookTable.row(3), thirdRow);
}

// A code the list of a box does not know offers "non trovato...", which
// Enter never takes as a value: the box is emptied and keeps the focus;
// adding or changing the row then refuses the empty box and stores nothing.
TEST_F(EditaKeysTest, NotFoundInACodeListBoxIsNeverStored) {
    const std::pair<int, QString> boxes[] = {{Processing, QStringLiteral("Lavoraz.")},
                                             {Presentation, QStringLiteral("Presentaz")},
                                             {FishingGear, QStringLiteral("Attr.Pesca")},
                                             {Size, QStringLiteral("Pezzatura")}};
    for (const auto& [k, caption] : boxes) {
        SCOPED_TRACE(k);
        writeDay(1);
        Edita& e = open();
        const QStringList stored = Data().DayBookTable.row(1).toList();
        EntryBoxes sale = ValidSale();
        e.SetBoxes(sale);
        focusBox(e, k);
        e.Text1[size_t(k)]->clear();
        TypeText(e.Text1[size_t(k)], QStringLiteral("ZZZ"));
        EXPECT_EQ(e.LookupListEntries(), QStringList{QStringLiteral("non trovato...")});
        PressKey(e.Text1[size_t(k)], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_TRUE(e.Text1[size_t(k)]->text().isEmpty());
        EXPECT_TRUE(e.Text1[size_t(k)]->hasFocus());

        e.Command5->setEnabled(true);
        e.previewKeyDown(plat::vbKeyF5, 0);
        EXPECT_EQ(Data().DayBookTable.rowCount(), 1);
        EXPECT_TRUE(e.Text1[size_t(k)]->text().isEmpty());
        EXPECT_EQ(plat::DialogScript::messages().last(),
                  QStringLiteral("Dati errati o incompleti (o cliente escluso)\r\nCampo: ") +
                      caption);

        e.Text1[size_t(k)]->setText(QStringLiteral("non trovato..."));
        plat::DialogScript::answer(plat::vbOK);
        e.previewKeyDown(plat::vbKeyF4, 0);
        EXPECT_EQ(Data().DayBookTable.row(1), stored);
        EXPECT_FALSE(Data().DayBookChanged);
        UnloadForm<Edita>();
        plat::DialogScript::clear();
    }
}

// A code typed into a code-list box and Enter: the box takes the entry of
// that code and the focus moves on, as with a typed description.
TEST_F(EditaKeysTest, ACodeTypedInACodeListBoxTakesItsEntry) {
    const struct {
        int box;
        const char* typed;
        const char* taken;
    } cases[] = {
        {FishingGear, "aep", "AEP Ami e palangari"},
        {FishingGear, "Reti", "GNS Reti da posta"},
        {Size, "002", "002 Media"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        writeDay(1);
        Edita& e = open();
        focusBox(e, c.box);
        e.Text1[size_t(c.box)]->clear();
        TypeText(e.Text1[size_t(c.box)], QString::fromUtf8(c.typed));
        PressKey(e.Text1[size_t(c.box)], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(e.Text1[size_t(c.box)]->text(), QString::fromUtf8(c.taken));
        EXPECT_NE(focusedBox(e), c.box);
        EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
        UnloadForm<Edita>();
    }
}

TEST_F(EditaKeysTest, RowKeysDoNothingOnAnEmptyDayList) {
    writeDay(2);
    Edita& e = open();
    Sinks().dayList->clear();
    e.previewKeyDown(plat::vbKeyF9, 0);
    e.previewKeyDown(plat::vbKeyF8, 0);
    EXPECT_EQ(e.hd->value(), 1);
}

} // namespace
