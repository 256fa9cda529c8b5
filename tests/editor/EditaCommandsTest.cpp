// The editor's pickers, menus, sorts, row and lot commands and keypad,
// offscreen, with the other parts' windows replaced by scripted stand-ins.

#include "EditorTestSupport.h"

#include "core/EditorLink.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "editor/EditorCommands.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/DayList.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>

namespace {

using namespace box;

using EditaCommandsTest = EditorInputTest;

// Both events go through sendEvent, which delivers them before it returns, so whatever the press
// or release starts has run by the time the helper ends and the test can check the result on the
// next line. The release passes NoButton as the held buttons, because Qt reports the state after
// the button has come up.
void RightClick(QWidget* w) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Finds the action by its object name, not by its menu text. The result is null when no child has
// that name, so a caller has to check it before use.
QAction* Action(Edita& e, const char* name) {
    return e.findChild<QAction*>(QString::fromLatin1(name));
}

TEST_F(EditaCommandsTest, APickerWritesWhileTheEditorIsDisabledAndTheFocusMovesOnAfter) {
    writeDay(1);
    Edita& e = open();
    // The scripted picker runs inside the click and only records whether the editor was enabled at
    // that moment. Both states are checked afterwards: disabled during the picker, enabled again
    // once the click has returned.
    bool disabled = false;
    EditorCommands c;
    c.showZoneList = [&] {
        disabled = !e.isEnabled();
        EditorBox(Zone)->setText(QStringLiteral("A0227 - Atlantico"));
    };
    SetEditorCommands(c);
    focusBox(e, Zone);
    ASSERT_EQ(focusedBox(e), Zone);
    e.Command13->click();
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(e.isEnabled());
    EXPECT_EQ(e.Text1[Zone]->text(), QStringLiteral("A0227 - Atlantico"));
    // No list was opened by the write, and the focus moved on from the zone.
    EXPECT_TRUE(e.List1->isHidden());
    EXPECT_EQ(focusedBox(e), Origin);
}

// Each case starts with the focus in the supplier box, whichever box the button belongs to. The
// expected end box therefore shows that the step is counted from the picker's own box: Command24
// opens code list 1 and ends in PhysicalState, although the focus was in Supplier when it was
// clicked.
TEST_F(EditaCommandsTest, EveryPickerStepsFromItsOwnBox) {
    writeDay(1);
    Edita& e = open();
    int kind = 0;
    EditorCommands c;
    c.showSupplierList = [] {};
    c.showCustomerList = [] {};
    c.showSpeciesList = [] {};
    c.showOriginList = [] {};
    c.showCodeList = [&](int k) { kind = k; };
    SetEditorCommands(c);
    // A codeListKind of 0 marks a button that must not open the shared code list. The numbers 1 to
    // 7 are what showCodeList must receive.
    struct Case {
        QPushButton* button;
        int codeListKind;
        int focusAfter;
    } cases[] = {
        {e.Command10, 0, CustomerCode}, {e.Command11, 0, CustomerCode},
        {e.Command23, 0, CustomerCode}, {e.Command9, 0, Zone},
        {e.Command17, 0, FishingGear},  {e.Command24, 1, PhysicalState},
        {e.Command34, 2, Processing},   {e.Command35, 3, Presentation},
        {e.Command36, 4, FirstLanding}, {e.Command37, 5, FirstLanding},
        {e.Command39, 6, Price},        {e.Command48, 7, FirstLanding},
    };
    for (const Case& t : cases) {
        // Reset for each case, so that a button which fails to call showCodeList shows up as 0 and
        // cannot pass with the kind of the case before it.
        kind = 0;
        focusBox(e, Supplier);
        t.button->click();
        EXPECT_EQ(kind, t.codeListKind) << t.button->objectName().toStdString();
        // Only the code lists set the mode that is checked here, so rows with kind 0 make no claim
        // about Modes().CodeListKind.
        if (t.codeListKind) {
            EXPECT_EQ(Modes().CodeListKind, t.codeListKind);
        }
        EXPECT_EQ(focusedBox(e), t.focusAfter) << t.button->objectName().toStdString();
        EXPECT_TRUE(e.isEnabled());
    }
    // The default lots: the editor stays enabled and the focus stays.
    bool enabledMeanwhile = false;
    // This callback replaces the set used by the loop, so it has to be handed over again before
    // the click. The lambda writes to a local by reference, which is valid because the click
    // happens while the test function is still running.
    c.showDefaultLots = [&] { enabledMeanwhile = e.isEnabled(); };
    SetEditorCommands(c);
    focusBox(e, Lot);
    e.Command33->click();
    EXPECT_TRUE(enabledMeanwhile);
    EXPECT_EQ(focusedBox(e), Lot);
}

TEST_F(EditaCommandsTest, ARightClickRunsTheBoxsPickerEvenWithTheButtonsHidden) {
    writeDay(1);
    Edita& e = open();
    EditorCommands c;
    // Writes only for kind 1. The text found later in the gear box thus proves two things at once:
    // that the right click ran the picker, and that it passed the kind belonging to that box.
    c.showCodeList = [](int kind) {
        if (kind == 1) EditorBox(FishingGear)->setText(QStringLiteral("AEP Ami e palangari"));
    };
    SetEditorCommands(c);
    // Taken before the first press of Command38, as the reference for both checks: the shift to
    // the right while the buttons are hidden, and the exact return after the second press. At the
    // usual 15 twips a pixel, 495 twips are 33 pixels.
    const QPoint dsi = e.Command30->pos();
    e.Command38->click();
    EXPECT_TRUE(e.Command24->isHidden());
    EXPECT_FALSE(e.Command48->isHidden());
    EXPECT_TRUE(e.Label1[0]->font().bold());
    EXPECT_EQ(e.Command30->x(), dsi.x() + plat::TwipsToPixels(495));
    RightClick(e.Text1[FishingGear]);
    EXPECT_EQ(Modes().CodeListKind, 1);
    EXPECT_EQ(e.Text1[FishingGear]->text(), QStringLiteral("AEP Ami e palangari"));
    EXPECT_TRUE(e.Text1[FishingGear]->isEnabled());
    // Pressed again, everything is back.
    e.Command38->click();
    EXPECT_FALSE(e.Command24->isHidden());
    EXPECT_EQ(e.Command30->pos(), dsi);
    EXPECT_FALSE(e.Label1[0]->font().bold());
    // A right click in the weight box only disables and enables it again.
    RightClick(e.Text1[Weight]);
    EXPECT_TRUE(e.Text1[Weight]->isEnabled());
}

// The calls list records every preset callback in order, so the final comparison also proves which
// calls were not made. "spe 0" is absent: one digit in the species box only filters the lookup
// list, while the supplier box asks for a preset after each digit, giving "for 1" and then "for
// 12".
TEST_F(EditaCommandsTest, PresetsFromTheSupplierAndSpeciesBoxes) {
    writeDay(1);
    Edita& e = open();
    QStringList calls;
    EditorCommands c;
    c.showSupplierPresets = [&] { calls << QStringLiteral("DescPreFOR"); };
    c.showSpeciesPresets = [&] { calls << QStringLiteral("DescPre"); };
    // Returning true means the preset was found and loaded, and only then does the focus move on.
    // Code "1" returns false and leaves the focus in Supplier; "12" returns true and takes it to
    // Weight.
    c.loadSupplierPreset = [&](const QString& code) {
        calls << QStringLiteral("for ") + code;
        return code == QStringLiteral("12");
    };
    c.loadSpeciesPreset = [&](const QString& code) {
        calls << QStringLiteral("spe ") + code;
        return code == QStringLiteral("07");
    };
    SetEditorCommands(c);
    focusBox(e, Supplier);
    e.Text1[Supplier]->clear();
    PressKey(e.Text1[Supplier], Qt::Key_Escape);
    TypeText(e.Text1[Supplier], QStringLiteral("1"));
    EXPECT_TRUE(e.List1->isHidden()); // a number never opens the list
    EXPECT_EQ(focusedBox(e), Supplier);
    TypeText(e.Text1[Supplier], QStringLiteral("2"));
    EXPECT_EQ(focusedBox(e), Weight);

    focusBox(e, Species);
    e.Text1[Species]->clear();
    TypeText(e.Text1[Species], QStringLiteral("0"));
    EXPECT_EQ(e.LookupListEntries(), QStringList{"non trovato..."});
    TypeText(e.Text1[Species], QStringLiteral("7"));
    EXPECT_EQ(focusedBox(e), Weight);
    focusBox(e, Species);
    // A lone minus sign in the species box opens the species preset list instead of looking
    // anything up, which adds "DescPre" as the last entry of calls.
    e.Text1[Species]->setText(QStringLiteral("-"));
    EXPECT_EQ(calls, (QStringList{"for 1", "for 12", "spe 07", "DescPre"}));
    EXPECT_EQ(focusedBox(e), Weight);
}

TEST_F(EditaCommandsTest, TheCustomCodeFindsTheCustomer) {
    writeDay(1);
    Edita& e = open();
    e.Text1[CustomerCode]->clear();
    e.Text1[CustomerName]->clear();
    // The code is typed with blanks on both sides, and the customer must be found all the same.
    // Both customer boxes are emptied first, so the values checked below can only come from this
    // search.
    e.Text2->setText(QStringLiteral(" rm1 "));
    e.Command51->click();
    EXPECT_EQ(e.Text1[CustomerCode]->text(), QStringLiteral("C0012"));
    EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Ristorante Mare"));
    EXPECT_TRUE(e.Text2->text().isEmpty());
    EXPECT_TRUE(e.List1->isHidden());
}

TEST_F(EditaCommandsTest, SortEntriesShowRowOneAndLeaveTheDayUnchanged) {
    writeDay(4);
    Edita& e = open();
    // Starts from row 3, so that the value 1 checked after the sort is a real move. The changed
    // flag is cleared next for the same reason: if the sort set it, the check at the end would see
    // it.
    e.hd->setValue(3);
    Data().DayBookChanged = false;
    QAction* byCustomer = Action(e, "MenuOrCliente");
    ASSERT_TRUE(byCustomer);
    EXPECT_EQ(byCustomer->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    // Make row 4 the first by customer.
    Data().DayBookTable(DayField::CustomerName, 4) = QStringLiteral("Alfa");
    byCustomer->trigger();
    EXPECT_EQ(e.hd->value(), 1);
    EXPECT_EQ(e.Text1[CustomerName]->text(), QStringLiteral("Alfa"));
    // The list counts its items from 0 and the day table its rows from 1, so item 0 must show
    // table row 1.
    EXPECT_EQ(Sinks().dayList->item(0), FormatDayBookRow(1));
    EXPECT_EQ(Sinks().dayList->selected(), 0);
    EXPECT_FALSE(Data().DayBookChanged);
    EXPECT_TRUE(e.isEnabled());
    // The menu holds the 21 entries in order.
    const QList<QAction*> entries = e.MenuOrdina->actions();
    ASSERT_EQ(entries.size(), 21);
    EXPECT_EQ(entries.first()->text(), QStringLiteral("Per Immissione"));
    EXPECT_EQ(entries.last()->text(), QStringLiteral("Come Doc Sanitario"));
}

TEST_F(EditaCommandsTest, MarcaTicksAndUnticksTheNineSkipBoxes) {
    writeDay(1);
    Edita& e = open();
    // One box is ticked beforehand to make the starting state mixed. The command must set every
    // box of the group to the same state; inverting each box would leave this one unticked.
    e.Check3->setChecked(true);
    e.MenuMarca->trigger();
    EXPECT_EQ(e.MenuMarca->text(), QStringLiteral("SMarca"));
    for (QCheckBox* c : {e.Check2, e.Check3, e.Check10, e.Check11, e.Check13, e.Check14, e.Check15,
                         e.Check16, e.Check4})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    // Check1 is not one of the nine, and must stay as it was when the group is ticked.
    EXPECT_FALSE(e.Check1->isChecked());
    e.MenuMarca->trigger();
    EXPECT_EQ(e.MenuMarca->text(), QStringLiteral("Marca"));
    for (QCheckBox* c : {e.Check2, e.Check3, e.Check10, e.Check11, e.Check13, e.Check14, e.Check15,
                         e.Check16, e.Check4})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
}

TEST_F(EditaCommandsTest, SettingsAndMapsOpenWithTheEditorHidden) {
    writeDay(1);
    Edita& e = open();
    QStringList seen;
    EditorCommands c;
    // Builds a callback that records a window's name and whether the editor was visible when it
    // opened. The name is captured by value, because the parameter is a reference to a temporary
    // that is gone before the callback runs; seen and e outlive the callbacks and are captured by
    // reference.
    auto note = [&](const QString& what) {
        return [&seen, &e, what] { seen << what + (e.isVisible() ? " shown" : " hidden"); };
    };
    // Besides recording the call, this one changes the font size the way a user would in the
    // preferences. The check after the first trigger then shows that the editor applies the new
    // settings once the window has closed.
    c.showPreferences = [&] {
        seen << QStringLiteral("Preferenze") + (e.isVisible() ? " shown" : " hidden");
        Settings().EditorFontSize = 14;
    };
    c.showSanitaryDocSettings = note(QStringLiteral("DimDDT"));
    c.showInvoiceFooterTexts = note(QStringLiteral("Personalizza_Fattura"));
    c.showListColours = note(QStringLiteral("Colori"));
    c.showZoneMap = [&](EditorZoneMap m) {
        seen << QStringLiteral("map %1").arg(int(m)) + (e.isVisible() ? " shown" : " hidden");
    };
    c.closeWorldMap = [&] { seen << QStringLiteral("close world"); };
    SetEditorCommands(c);
    e.MenuReset->trigger();
    EXPECT_EQ(e.Text1[Supplier]->font().pointSizeF(), 14);
    e.Menu_Preferenze_docSani->trigger();
    e.MenuPFP->trigger();
    e.MenuColoreLista->trigger();
    e.MenuMappa->trigger();
    e.MeniZonq27->trigger();
    e.MenuMM->trigger();
    // The same maps opened by key leave the editor visible, unlike those opened from the menu: F1
    // gives map 0 and F11 gives map 2, both "shown". F1 with Shift must add no entry to the list.
    e.previewKeyDown(plat::vbKeyF1, 0);
    e.previewKeyDown(plat::vbKeyF1, plat::vbShiftMask); // nothing
    e.previewKeyDown(plat::vbKeyF11, 0);
    EXPECT_EQ(seen,
              (QStringList{"Preferenze hidden", "DimDDT hidden", "Personalizza_Fattura hidden",
                           "Colori shown", "map 0 hidden", "close world", "map 1 hidden",
                           "map 2 hidden", "map 0 shown", "map 2 shown"}));
    EXPECT_TRUE(e.isVisible());
}

TEST_F(EditaCommandsTest, PresetListsMoveTheFocusOnAsFromTheFirstLanding) {
    writeDay(1);
    Edita& e = open();
    int shown = 0;
    EditorCommands c;
    c.showSpeciesPresets = [&] { ++shown; };
    c.showSupplierPresets = [&] { ++shown; };
    SetEditorCommands(c);
    focusBox(e, Supplier);
    e.MenuMostrePre->trigger();
    EXPECT_EQ(focusedBox(e), Weight);
    // With this box ticked the focus passes over the weight, so the second preset list ends in
    // Price where the first one ended in Weight.
    e.Check8->setChecked(true);
    e.MenuAggPreferiti->trigger();
    EXPECT_EQ(focusedBox(e), Price);
    EXPECT_EQ(shown, 2);
}

TEST_F(EditaCommandsTest, HelpTexts) {
    writeDay(1);
    Edita& e = open();
    e.MenuAuitoLotti->trigger();
    e.MenuNoteAccredito->trigger();
    const QStringList m = plat::DialogScript::messages();
    ASSERT_EQ(m.size(), 2);
    // The texts are compared character by character, line breaks included, so a change of wording
    // in the editor has to be repeated here.
    EXPECT_EQ(m[0], QStringLiteral(
                        " L'uso dei lotti è abbligatorio e il programma li scrive regolarmente nei "
                        "decomenti.Nelle preferenze è presente l'opzione LOTTI AUTOMATICI. Questa "
                        "opzione,quando marcata, scrive il prefisso del fornitore nel lotto\r\n"
                        "Vedere la finestra di Modifica dei dati dei fornitori."));
    EXPECT_EQ(m[1], QStringLiteral("Per generare una nota di accredito mettere il segno meno sul "
                                   "prezzo.\r\n\r\nIl programma chiede:\r\nil numero della "
                                   "fattura, \r\nla data della fattura.\r\n"));
    EXPECT_EQ(plat::DialogScript::log().first().buttons, plat::vbInformation);
}

// Points eight list paths at the test's own folder but creates only seven of the files, so each
// test also covers a list that does not exist. The allergens file is created without being among
// the eight, as the neighbour that must survive the deletion.
class RenewListsTest : public EditorInputTest {
protected:
    // Holds the full paths in the order the renewal question names them, the missing zones file
    // included. The expected message is joined from this list, so the order of the table in SetUp
    // matters.
    QStringList lists;
    void SetUp() override {
        EditorInputTest::SetUp();
        FilePaths& p = Paths();
        // Pairs a pointer to a path member with a file name, so that one loop can set the path,
        // remember it and write the file.
        const std::pair<QString FilePaths::*, const char*> files[] = {
            {&FilePaths::BoatsFilePath, "_2020_Barca.txt"},
            {&FilePaths::FishingGearFilePath, "_2020_MetodoPesca.txt"},
            {&FilePaths::SizesFilePath, "_2020_Pezzatura.txt"},
            {&FilePaths::PhysicalStatesFilePath, "_2020_StatoFisico.txt"},
            {&FilePaths::ProcessingFilePath, "_2020_Lavorazione.txt"},
            {&FilePaths::PresentationsFilePath, "_2020_Presentazione.txt"},
            {&FilePaths::ZonesFilePath, "_2020_Zona.txt"},
            {&FilePaths::OriginsFilePath, "_2020_Proveni.txt"}};
        for (const auto& [member, name] : files) {
            p.*member = app.file(QString::fromLatin1(name));
            lists.append(p.*member);
            if (QLatin1String(name) != QLatin1String("_2020_Zona.txt")) // one is missing
                app.write(QString::fromLatin1(name), "x\r\n");
        }
        app.write(QStringLiteral("_2020_Allergeni.txt"), "x\r\n");
    }
};

// The lists go and the program ends only once both questions are answered
// OK: the renewal, then the day's save. Cancel at either keeps every list,
// the day file and the program running; OK saves the day first.
TEST_F(RenewListsTest, BothQuestionsComeBeforeAnythingChanges) {
    const QString renew =
        QStringLiteral("Riscrive le liste fisse\r\n") + lists.join(QStringLiteral("\r\n"));
    // The value is the index of the question answered with Cancel, and -1 means none. The -1 round
    // has to come last, because it deletes the lists and ends the program, and the other rounds
    // expect both still to be there.
    for (const int cancelAt : {0, 1, -1}) {
        SCOPED_TRACE(cancelAt);
        writeDay(1);
        Edita& e = open();
        // The day is changed only in memory: "NUOVO" is in the table but not yet in the file.
        // Finding it in the file later proves that the save took place, and its absence after a
        // Cancel that it did not.
        Data().DayBookChanged = true;
        Data().DayBookTable(DayField::Lot, 1) = QStringLiteral("NUOVO");
        // Reads the file afresh at each call. A file that cannot be opened gives an empty array,
        // which is why the first reading is asserted not to be empty: two failed readings would
        // otherwise compare as equal.
        const auto dayBytes = [] {
            QFile f(Day().DayFilePath);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray dayBefore = dayBytes();
        ASSERT_FALSE(dayBefore.isEmpty());
        // Each round starts with a clean script, so that the message count and m[0] belong to this
        // round alone.
        plat::DialogScript::clear();
        plat::DialogScript::answer(cancelAt == 0 ? plat::vbCancel : plat::vbOK); // renew
        plat::DialogScript::answer(cancelAt == 1 ? plat::vbCancel : plat::vbOK); // save
        if (cancelAt < 0) plat::DialogScript::answer(plat::vbOK); // restart the program
        e.MenuCompletaTabella->trigger();
        const QStringList m = plat::DialogScript::messages();
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m[0], renew);
        if (cancelAt >= 0) {
            // The questions stop at the one cancelled: Cancel at index 0 leaves one message,
            // Cancel at index 1 leaves two.
            EXPECT_EQ(m.size(), cancelAt + 1);
            for (const QString& list : lists) {
                // The zones file was never written by SetUp, so it cannot be expected to exist
                // here.
                if (!list.endsWith(QStringLiteral("_2020_Zona.txt"))) {
                    EXPECT_TRUE(QFile::exists(list)) << list.toStdString();
                }
            }
            EXPECT_EQ(dayBytes(), dayBefore);
            EXPECT_TRUE(Data().DayBookChanged);
            EXPECT_TRUE(e.isVisible());
            EXPECT_FALSE(ProgramEnded());
            continue;
        }
        ASSERT_EQ(m.size(), 3);
        EXPECT_EQ(m[1], QStringLiteral("OK per salvare 1 dati immessi...\r\nnel file del giorno ") +
                            Day().DayDateText);
        EXPECT_EQ(m[2], QStringLiteral("Il programma deve essere chiuso e riavviato..."));
        for (const char* name : {"_2020_Barca.txt", "_2020_MetodoPesca.txt", "_2020_Proveni.txt"})
            EXPECT_FALSE(app.exists(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(app.exists(QStringLiteral("_2020_Allergeni.txt")));
        EXPECT_TRUE(dayBytes().contains("NUOVO"));
        EXPECT_TRUE(ProgramEnded());
    }
}

TEST_F(RenewListsTest, AListThatCannotBeDeletedIsReported) {
    const QString locked = app.file(QStringLiteral("_2020_Pezzatura.txt"));
    // The immutable flag stops even the owner from deleting the file, but setting it needs Linux,
    // the right privileges and a file system that supports it. Any result other than 0, including
    // chattr not starting at all, skips the test.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), locked}) != 0)
        GTEST_SKIP() << "files cannot be locked here";
    writeDay(1);
    Edita& e = open();
    plat::DialogScript::answer(plat::vbOK); // renew
    plat::DialogScript::answer(plat::vbOK); // the save question
    plat::DialogScript::answer(plat::vbOK); // the failure
    plat::DialogScript::answer(plat::vbOK); // restart the program
    e.MenuCompletaTabella->trigger();
    // Unlocked before the first assertion, because a failing ASSERT leaves the function at once
    // and would leave behind a file that nobody can delete.
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), locked});
    const QStringList m = plat::DialogScript::messages();
    ASSERT_GE(m.size(), 3);
    // The failure comes third, after the renewal and save questions, and names just the one list
    // that stayed. The zones list, which was missing from the start, is not reported.
    EXPECT_EQ(m[2], QStringLiteral("Non è stato possibile cancellare:\r\n") + locked);
    EXPECT_TRUE(app.exists(QStringLiteral("_2020_Pezzatura.txt")));
    EXPECT_FALSE(app.exists(QStringLiteral("_2020_Barca.txt")));
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(EditaCommandsTest, AutomaticLotsOfTheDay) {
    writeDay(3); // rows 1 and 3 Pescheria Rossi (ROS), row 2 Ittica Bianchi (BIA)
    // The lots carry the day before this date, written as year, month and day after the supplier's
    // code. The first of March 2024 was chosen well for that: one day back is 29 February, so row
    // 1 becomes ROS240229.
    Day().DayDateText = QStringLiteral("01/03/2024");
    Edita& e = open();
    // Cancel changes nothing.
    plat::DialogScript::answer(plat::vbCancel);
    e.Command27->click();
    EXPECT_EQ(Data().DayBookTable(DayField::Lot, 1), QStringLiteral("OLD1"));
    EXPECT_TRUE(plat::DialogScript::messages().first().startsWith(
        QStringLiteral("Questa procedura attribuisce automaticamente un numero di lotto a "
                       "ciascuna specie.")));
    // Automatic lots off: each row still takes its own supplier's code.
    plat::DialogScript::answer(plat::vbOK);
    e.Command27->click();
    // A reference to the live table, not a copy, so the checks after the later runs read the
    // values those runs left.
    const TextTable& t = Data().DayBookTable;
    EXPECT_EQ(t(DayField::Lot, 1), QStringLiteral("ROS240229"));
    EXPECT_EQ(t(DayField::Lot, 2), QStringLiteral("BIA240229"));
    EXPECT_EQ(t(DayField::Lot, 3), QStringLiteral("ROS240229"));
    EXPECT_EQ(e.Text1[Lot]->text(), QStringLiteral("ROS240229"));
    EXPECT_TRUE(e.isEnabled());

    // A supplier without a code stops the work and is named.
    Data().Suppliers(SupplierField::LotCode, 2) = QString();
    Data().DayBookTable(DayField::Lot, 2) = QStringLiteral("OLD2");
    Data().DayBookTable(DayField::Lot, 3) = QStringLiteral("OLD3");
    plat::DialogScript::answer(plat::vbOK);
    e.Command27->click();
    EXPECT_EQ(plat::DialogScript::messages().last(),
              QStringLiteral("Ittica Bianchi\r\nsenza codice....Inserire i codici dei "
                             "fornitori..."));
    EXPECT_EQ(t(DayField::Lot, 2), QStringLiteral("OLD2"));
    EXPECT_EQ(t(DayField::Lot, 3), QStringLiteral("OLD3"));
    EXPECT_TRUE(e.isEnabled());
}

TEST_F(EditaCommandsTest, LotDateButtonAndDoubleClicks) {
    writeDay(1);
    Edita& e = open();
    // Sends only the press, with either button, because the button's direction depends on which
    // one is pressed: left adds a day to the date in the lot, right takes one away.
    auto press = [&](Qt::MouseButton b) {
        QMouseEvent ev(QEvent::MouseButtonPress, QPointF(2, 2),
                       e.Command25->mapToGlobal(QPointF(2, 2)), b, b, Qt::NoModifier);
        QApplication::sendEvent(e.Command25, &ev);
    };
    e.Text1[Lot]->setText(QStringLiteral("ROS240229"));
    // The step follows the calendar: 240229 plus one day is 240301, and two days back from there
    // is 240228.
    press(Qt::LeftButton);
    EXPECT_EQ(e.Text1[Lot]->text(), QStringLiteral("ROS240301"));
    press(Qt::RightButton);
    press(Qt::RightButton);
    EXPECT_EQ(e.Text1[Lot]->text(), QStringLiteral("ROS240228"));
    // With automatic lots on, the press also replaces the prefix with the current lookup result.
    // ROS240228 becomes BIA240229: new code, and the date one day on as before.
    Settings().AutoLots = kTrue;
    Current().LookupResult = QStringLiteral("BIA");
    press(Qt::LeftButton);
    EXPECT_EQ(e.Text1[Lot]->text(), QStringLiteral("BIA240229"));

    // Fixes today's date so the results do not depend on the clock. The first double click on the
    // lot puts in today as year, month, day (240315); a second one, finding today already there,
    // turns it round to day, month, year (150324).
    Vals().Today = QDate(2024, 3, 15);
    e.Text1_DblClick(Lot);
    EXPECT_EQ(e.Text1[Lot]->text(), QStringLiteral("BIA240315"));
    e.Text1_DblClick(Lot);
    EXPECT_EQ(e.Text1[Lot]->text(), QStringLiteral("BIA150324"));
    e.Text1_DblClick(AccountDate);
    EXPECT_EQ(e.Text1[AccountDate]->text(), QStringLiteral("15/03/2024"));
    e.Text1_DblClick(AccountReference);
    EXPECT_EQ(e.Text1[AccountReference]->text(), QStringLiteral("R.Fat NNNNN  - 15/03/2024"));
    e.Text1[Allergens]->setText(QStringLiteral("-"));
    e.Text1_DblClick(Allergens);
    EXPECT_EQ(e.Text1[Allergens]->text(), QStringLiteral("Assenti"));
}

TEST_F(EditaCommandsTest, InvoiceNumberUnlocksThenStores) {
    // Set before the editor is opened, since the number box is checked in its locked state
    // straight after opening.
    Settings().EditDocNumbers = kTrue;
    writeDay(2);
    Edita& e = open();
    EXPECT_FALSE(e.Text1[InvoiceNumber]->isEnabled());
    e.Command31->click();
    EXPECT_TRUE(e.Text1[InvoiceNumber]->isEnabled());
    EXPECT_EQ(e.Text1[InvoiceNumber]->palette().color(QPalette::Base), QColor(255, 255, 255));
    e.Text1[InvoiceNumber]->setText(QStringLiteral(" 1 "));
    e.Check12->setChecked(false);
    // The same button has two roles, depending on the state of the box. The first click unlocked
    // it and turned it white; this one takes the number, locks the box, restores its pink colour
    // and marks the day as changed.
    e.Command31->click();
    EXPECT_FALSE(e.Text1[InvoiceNumber]->isEnabled());
    EXPECT_EQ(e.Text1[InvoiceNumber]->palette().color(QPalette::Base), QColor(255, 192, 192));
    EXPECT_TRUE(Data().DayBookChanged);
}

TEST_F(EditaCommandsTest, TheDollarShrinksTheWindowAndBringsItBack) {
    writeDay(1);
    Edita& e = open();
    const int standard = e.height();
    e.Command43->click();
    EXPECT_EQ(e.height(), plat::TwipsToPixels(1200));
    e.Command43->click();
    EXPECT_EQ(e.height(), standard);
    // A resize from outside does not hold either: the editor puts its standard height back, so 50
    // extra pixels are gone by the next line.
    e.resize(e.width(), standard + 50);
    EXPECT_EQ(e.height(), standard);
}

TEST_F(EditaCommandsTest, TheKeypadTypesIntoTheLastFocusedBox) {
    writeDay(1);
    Edita& e = open();
    focusBox(e, Weight);
    e.Text1[Weight]->setText(QStringLiteral("12"));
    // This key appends three zeros in one go, so 12 becomes 12000.
    e.Command7->click();
    EXPECT_EQ(e.Text1[Weight]->text(), QStringLiteral("12000"));
    e.Command49->click();
    EXPECT_EQ(e.Text1[Weight]->text(), QString());
    e.Command4[1]->click();
    e.Command1->click();
    e.Command4[5]->click();
    EXPECT_EQ(e.Text1[Weight]->text(), QStringLiteral("1,5"));
    // The separator key reads this value at each press, so the change takes effect in the editor
    // that is already open and the same three keys now give 1.5.
    Vals().DecimalSeparator = QStringLiteral(".");
    e.Command49->click();
    e.Command4[1]->click();
    e.Command1->click();
    e.Command4[5]->click();
    EXPECT_EQ(e.Text1[Weight]->text(), QStringLiteral("1.5"));
    // A right press on a digit empties the box.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2),
                      e.Command4[7]->mapToGlobal(QPointF(2, 2)), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(e.Command4[7], &right);
    EXPECT_EQ(e.Text1[Weight]->text(), QString());
    // "Invio" is Enter in that box: the focus steps on to the price.
    e.Command8->click();
    EXPECT_EQ(focusedBox(e), Price);
}

TEST_F(EditaCommandsTest, TheKeypadShowsInTheNumberBoxesInMouseMode) {
    // Both settings must be on for the keypad to appear, and it follows the focus: visible in the
    // price box, hidden in the species box.
    Settings().MouseMode = kTrue;
    Settings().ShowKeypad = kTrue;
    writeDay(1);
    Edita& e = open();
    focusBox(e, Price);
    EXPECT_FALSE(e.Frame1->isHidden());
    focusBox(e, Species);
    EXPECT_TRUE(e.Frame1->isHidden());
    // Takes effect at the next change of focus, without reopening the editor. The weight is a
    // number box too, so only the setting can account for the keypad staying hidden there.
    Settings().ShowKeypad = kFalse;
    focusBox(e, Weight);
    EXPECT_TRUE(e.Frame1->isHidden());
}

} // namespace
