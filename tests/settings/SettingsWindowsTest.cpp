// The four settings windows end to end, offscreen, through their entry
// points with scripted boxes.

#include "settings/SettingsWindows.h"
#include "core/EditorLink.h"
#include "core/Form.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "settings/Colori.h"
#include "settings/DimDDT.h"
#include "settings/Personalizza_Fattura.h"
#include "settings/Preferenze.h"
#include "SettingsFixture.h"
#include "store/ListSink.h"
#include "store/ListWidgetSink.h"
#include "store/RecordFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <memory>

namespace {

// Types the text into the box as key presses (through the window's key
// preview).
void typeInto(QWidget* box, const QString& text) {
    // One key press per character, because setText() would bypass the key handling that turns a
    // point into a comma. The key code is 0, so the window has only the text of the event to go
    // by.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack and the box has changed before the next character comes.
        QCoreApplication::sendEvent(box, &press);
    }
}

// The controls of the day-book editor the preferences reach, by name.
struct FakeEditor {
    // Parent of all the controls below and so their owner: they are deleted with it, and the
    // pointers in `boxes` must not be used after that.
    QWidget window;
    std::array<QLineEdit*, 35> boxes{};
    FakeEditor() {
        for (int k = 0; k < 35; ++k) {
            boxes[k] = new QLineEdit(&window);
            boxes[k]->setObjectName(QStringLiteral("Text1_%1").arg(k));
        }
        // The labels, buttons and scroll bar are found by object name, so these names must stay
        // the same as those the preferences look for.
        for (int k = 10; k <= 19; ++k)
            (new QLabel(&window))->setObjectName(QStringLiteral("Label1_%1").arg(k));
        for (const char* name : {"Command10", "Command16", "Command21", "Command27", "Command28",
                                 "Command30", "Command31", "Command32"})
            (new QPushButton(&window))->setObjectName(QLatin1String(name));
        (new QScrollBar(Qt::Vertical, &window))->setObjectName(QStringLiteral("hd"));
        // The hooks capture `this`, so the editor must stay where it was built for as long as the
        // link is set. It must not be copied or moved.
        EditorLinkHooks link;
        link.box = [this](int k) { return boxes[k]; };
        link.window = [this]() -> QWidget* { return &window; };
        SetEditorLinkHooks(link);
    }
    // The body runs before the members are destroyed, so the link is cut while the window and its
    // boxes still exist.
    ~FakeEditor() { ClearEditorLink(); }
    // Gives a null pointer for a name the constructor did not create, and the tests use the result
    // directly. A newly tested control has to be added above first.
    QWidget* child(const char* name) { return window.findChild<QWidget*>(QLatin1String(name)); }
};

class SettingsWindowsTest : public SettingsFixture {
protected:
    // Agent code 7 is needed for Check30 to be enabled, and the stall number keeps the start-up
    // from asking for one.
    void SetUp() override {
        SettingsFixture::SetUp();
        loadSettingsFile({"nposteggio=12", "CodiceCOM=00007", "DS_intesta1=Ittica Rossi"});
    }
};

} // namespace

// The preferences fit a 1280x800 screen with room left for the window's
// title bar (the agent's laptop): they once ran 782 pixels high.
TEST_F(SettingsWindowsTest, PreferencesFitA1280x800Screen) {
    const QSize size = TheForm<Preferenze>().frameGeometry().size();
    EXPECT_LE(size.width(), 1280);
    EXPECT_LE(size.height(), 800 - 60);
    // TheForm() leaves the window loaded, so it is unloaded here to keep its state out of the
    // following tests.
    UnloadForm<Preferenze>();
}

TEST_F(SettingsWindowsTest, PreferencesApplyChangesTheProgramAndTheFile) {
    FakeEditor editor;
    // The program gets pointers to sinks that live on this stack, so resetListSinks() has to run
    // at the end, before they go.
    QListWidget dayList, title;
    ListWidgetSink dayListSink(&dayList), titleSink(&title);
    Sinks().dayList = &dayListSink;
    Sinks().dayListTitle = &titleSink;
    // One supplier with the name in field 2 and "MP" in field 8. The editor holds the name in
    // small letters, so the "MP" expected in LookupResult at the end also shows that the search
    // ignores case.
    Data().Suppliers.resize(SupplierField::Count, 1);
    Data().Suppliers.set(2, 1, QStringLiteral("Mario Pesca"));
    Data().Suppliers.set(8, 1, QStringLiteral("MP"));
    editor.boxes[1]->setText(QStringLiteral("mario pesca"));
    Vals().EditorOpen = kTrue;
    // Differs from the built-in text, so that emptying Text9 is a real change and brings up the
    // restart warning.
    Settings().FreshwaterText = QStringLiteral("Acqua dolce,");

    bool closed = false;
    // The script is registered before the window is opened and runs when ShowPreferences() shows
    // it. An ASSERT inside leaves only the lambda, not the test. `closed` starts as false, so a
    // script that breaks off or never runs is noticed further down.
    plat::DialogScript::modal([&](QWidget* w) {
        auto* p = qobject_cast<Preferenze*>(w);
        ASSERT_NE(p, nullptr);
        p->show();
        EXPECT_EQ(p->windowTitle(), "Preferenze");
        EXPECT_TRUE(p->Combo3->isHidden());
        EXPECT_FALSE(p->Check20->isEnabled());
        EXPECT_FALSE(p->Check29->isEnabled());
        EXPECT_TRUE(p->Check30->isEnabled()); // agent code 7
        EXPECT_EQ(p->List1->count(), 5);
        EXPECT_EQ(p->Text7->text(), "12");

        // A typed "." in a rate box is the computer's decimal character.
        p->Text2->clear();
        p->Text2->setFocus();
        typeInto(p->Text2, QStringLiteral("4.5"));
        EXPECT_EQ(p->Text2->text(), "4,5");
        // The stall number takes two characters.
        p->Text7->clear();
        typeInto(p->Text7, QStringLiteral("345"));
        EXPECT_EQ(p->Text7->text(), "34");

        // Above the limit on purpose: the key must read 14 afterwards, while the 11 of the list
        // size is in range and stays.
        p->Text16->setText("20");
        p->Text15->setText("11");
        p->Combo2->setCurrentIndex(1);
        p->Check27->setChecked(false);
        p->Check18->setChecked(true); // automatic lots
        // Check7 is left alone, so the consignment boxes are shown but not editable. That is the
        // reason Text1_12 is expected visible and disabled below.
        p->Check21->setChecked(true); // document numbers editable
        p->Check1->setChecked(true);  // consignment boxes shown
        p->Text9->clear();            // freshwater text back to the built-in one
        // Choosing a row copies the font name into Text4, and it is that name which ends up under
        // the key "fonte".
        p->List1->setCurrentRow(3);
        EXPECT_EQ(p->Text4->text(), "Times New Roman");
        p->Command2->click();
        // The window has closed by now, but the form still exists until ShowPreferences() returns,
        // so its boxes can still be read here.
        EXPECT_EQ(p->Text9->text(), "Prodotto della Pesca in Acque Dolci, ");
        closed = !p->isVisible();
    });
    ShowPreferences();

    EXPECT_TRUE(closed);
    EXPECT_FALSE(FormLoaded<Preferenze>());
    // The restart warning was shown (OK only).
    EXPECT_TRUE(plat::DialogScript::messages().contains(RestartWarningText()));
    EXPECT_EQ(key("DimFontEdita"), "14");
    EXPECT_EQ(key("DimFontListe"), "11");
    EXPECT_EQ(key("sep_exp"), "T");
    EXPECT_EQ(key("FlagSpessoreEllisse"), "0");
    EXPECT_EQ(key("PrimaAliquota"), "4.5");
    EXPECT_EQ(key("nposteggio"), "34");
    EXPECT_EQ(key("fonte"), "Times New Roman");
    EXPECT_EQ(key("FlagLottiAutomatici"), "-1");
    EXPECT_EQ(Settings().OvalLineWidth, 1);
    EXPECT_EQ(Firm().StallNumber, "34");
    // The open windows follow at once.
    EXPECT_EQ(dayList.font().pointSizeF(), 11.0);
    EXPECT_EQ(title.font().pointSizeF(), 11.0);
    // isHidden() and not isVisible(): the editor window is never shown, so isVisible() would be
    // false for all its controls, whatever the preferences did.
    EXPECT_FALSE(editor.child("Command27")->isHidden());
    EXPECT_FALSE(editor.child("Text1_19")->isHidden());
    EXPECT_FALSE(editor.child("Command31")->isHidden());
    EXPECT_TRUE(editor.child("Command30")->isHidden());
    EXPECT_FALSE(editor.child("Text1_12")->isHidden());
    EXPECT_FALSE(editor.child("Text1_12")->isEnabled()); // shown, not editable
    EXPECT_FALSE(editor.child("Text1_15")->isEnabled());
    EXPECT_EQ(Current().LookupResult, "MP");
    // The sinks point to local lists, so the program must let go of them before the test returns.
    resetListSinks();
}

TEST_F(SettingsWindowsTest, PreferencesRefusalsKeepTheWindowOpenAndCloseWritesNothing) {
    const QByteArray file = fileBytes();
    plat::DialogScript::modal([&](QWidget* w) {
        auto* p = qobject_cast<Preferenze*>(w);
        ASSERT_NE(p, nullptr);
        p->show();
        // A negative rate puts the 10 back into its box and leaves the window open.
        p->Text2->setText("-1");
        p->Command2->click();
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->Text2->text(), "10");

        p->Text5->setText("10");
        p->Command2->click();
        EXPECT_TRUE(p->isVisible());
        // The list holds exactly one message, so the negative rate before it was refused without
        // one and only the equal rates are reported.
        EXPECT_EQ(plat::DialogScript::messages(), QStringList{EqualRatesText()});

        p->Check8->setChecked(true);
        p->Check1->setChecked(false);
        // The second rate has to differ again, or the click would stop at the equal rates and
        // never reach the consignment boxes.
        p->Text5->setText("22");
        p->Command2->click();
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(p->Check1->isChecked());
        EXPECT_TRUE(p->Check7->isChecked());

        // "Prede&finiti" fills the boxes only; Esc closes like "&Chiudi".
        p->Command3->click();
        EXPECT_EQ(p->Text2->text(), "4");
        EXPECT_EQ(p->Combo4->currentText(), "tipo 1 (M)");
        p->Command6->click();
        EXPECT_EQ(p->Combo1->currentText(), "11");
        EXPECT_EQ(p->Text4->text(), "Arial");
        p->Command7->click(); // "Tutti": every font the system has
        EXPECT_EQ(p->List1->count(), QFontDatabase::families().size());
        // Listing all the fonts must leave the window usable afterwards.
        EXPECT_TRUE(p->isEnabled());
        // True means that the window has used the key itself. Nothing was accepted up to here, so
        // the file must still be the same byte for byte.
        EXPECT_TRUE(p->previewKeyDown(plat::vbKeyEscape, 0));
        EXPECT_FALSE(p->isVisible());
    });
    ShowPreferences();
    EXPECT_EQ(fileBytes(), file);
    EXPECT_EQ(Settings().VatRate1, 10);
    EXPECT_EQ(Settings().ManualConsignmentNumbers, 0);
}

// A value longer than its box is read from its start (a bank's name and
// IBAN, a footer): the boxes once showed their ends ("...mbo chiodato"), when
// the window opens as after "Prede&finiti" and a refused "Applica".
TEST_F(SettingsWindowsTest, PreferencesBoxesShowTheStartOfALongValue) {
    // Replaces the file written by SetUp(), so the stall number and the agent code have to be
    // given again.
    loadSettingsFile({"IBANCommissionario1=Banca di Credito Cooperativo del Rombo chiodato "
                      "IT60X0542811101000000123456",
                      "IBANCommissionario2=Cassa di Risparmio del Porto Peschereccio "
                      "IT02A0306909606100000063999",
                      "nposteggio=12", "CodiceCOM=00007"});
    // Set in memory after loading and before the window opens, because the boxes are filled from
    // there on opening.
    Settings().ConsignmentFooterText = QString(200, u'x') + QStringLiteral("mbo chiodato");
    Settings().FreshwaterText =
        QStringLiteral("Prodotto della Pesca in Acque Dolci dei laghi e dei fiumi d'Italia, ");
    plat::DialogScript::modal([&](QWidget* w) {
        auto* p = qobject_cast<Preferenze*>(w);
        ASSERT_NE(p, nullptr);
        p->show();
        // Used after each of the three moments when the boxes are filled or corrected. `when`
        // names the moment in the message, and the object name tells the box.
        auto expectStarts = [p](const char* when) {
            const QList<QLineEdit*> boxes = {p->Text1,  p->Text2,  p->Text3,  p->Text4,  p->Text5,
                                             p->Text6,  p->Text7,  p->Text8,  p->Text9,  p->Text10,
                                             p->Text11, p->Text12, p->Text13, p->Text14, p->Text15,
                                             p->Text16, p->Text17};
            // A line edit scrolls so that its cursor is in view, and setText() leaves the cursor
            // at the end. Position 0 therefore means that the start of the value is shown.
            for (QLineEdit* box : boxes)
                EXPECT_EQ(box->cursorPosition(), 0)
                    << when << " " << box->objectName().toStdString();
        };
        // Makes sure that a long value is really there, since an empty box would have its cursor
        // at 0 in any case.
        ASSERT_TRUE(p->Text11->text().startsWith(QStringLiteral("Banca di Credito")));
        expectStarts("opened");
        p->Command3->click();
        expectStarts("defaults");
        // setText() moves the cursor behind "-1", so the refusal has to put it back to the start
        // for the check that follows.
        p->Text2->setText("-1");
        p->Command2->click();
        ASSERT_TRUE(p->isVisible());
        expectStarts("refused");
        p->Command1->click();
    });
    ShowPreferences();
}

TEST_F(SettingsWindowsTest, PreferencesOpensItsSiblingWindows) {
    plat::DialogScript::modal([&](QWidget* w) {
        auto* p = qobject_cast<Preferenze*>(w);
        ASSERT_NE(p, nullptr);
        // The inner script has to be registered just before the click, because the click opens the
        // second window and does not return until it is done. The script merely checks which
        // window came up.
        plat::DialogScript::modal([](QWidget* d) { EXPECT_NE(qobject_cast<DimDDT*>(d), nullptr); });
        p->Command5->click();
        plat::DialogScript::modal(
            [](QWidget* d) { EXPECT_NE(qobject_cast<Personalizza_Fattura*>(d), nullptr); });
        p->Command4->click();
        p->Command1->click();
    });
    ShowPreferences();
    // The sibling windows must be unloaded and not just hidden, so that they are filled afresh
    // from the settings at the next opening.
    EXPECT_FALSE(FormLoaded<DimDDT>());
    EXPECT_FALSE(FormLoaded<Personalizza_Fattura>());
}

TEST_F(SettingsWindowsTest, SanitaryDocSaveRefusesThenAccepts) {
    const QByteArray file = fileBytes();
    bool closed = false;
    plat::DialogScript::modal([&](QWidget* w) {
        auto* d = qobject_cast<DimDDT*>(w);
        ASSERT_NE(d, nullptr);
        d->show();
        EXPECT_EQ(d->windowTitle(),
                  QString::fromUtf8("Dimensioni del documento Sanitario/DDT/tracciabilità"));
        EXPECT_EQ(d->HeaderBoxes[0]->text(), "Ittica Rossi");
        EXPECT_EQ(d->Text1->text(), "154");
        EXPECT_TRUE(d->Check1->isChecked());
        EXPECT_EQ(d->Label5->text(), "");

        // No pointer moves offscreen, so the enter event is sent by hand. The 15 in the hint is
        // the text of the box Text4.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(d->Text4, &enter);
        EXPECT_EQ(d->Label5->text(), "Sposta l'intestazione a destra di 15 millimetri");

        // A width of 211 exceeds the limit of 210, so the first save is refused and must not write
        // the valid oval position either. The 7.5 stays in its box and is stored as 8 by the
        // second save.
        d->Text1->setText("211");
        d->Text15->setText("7.5");
        d->Command2->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(plat::DialogScript::messages(), QStringList{SanitaryDocRefusedText()});
        EXPECT_EQ(fileBytes(), file);

        d->Command7->click(); // "D&efault A4"
        EXPECT_EQ(d->Text1->text(), "210");
        EXPECT_EQ(d->Text2->text(), "293");
        // Goes to two keys, DS_intesta2 and DS_intesta2_bolla, and to DocHeader[2], because the
        // header lines there count from 1.
        d->HeaderBoxes[1]->setText("Via del Porto 1");
        d->Command2->click();
        closed = !d->isVisible();
    });
    ShowSanitaryDocSettings();
    EXPECT_TRUE(closed);
    EXPECT_EQ(key("DocSani_LarghezzaPagina"), "210");
    EXPECT_EQ(key("DocSani_AltezzaPagina"), "293");
    EXPECT_EQ(key("ellisse_centrox"), "8");
    EXPECT_EQ(key("DS_intesta2_bolla"), "Via del Porto 1");
    EXPECT_EQ(key("DS_intesta2"), "Via del Porto 1");
    EXPECT_EQ(Settings().SanitaryDocPageWidth, 210);
    EXPECT_EQ(Firm().DocHeader[2], "Via del Porto 1");
}

TEST_F(SettingsWindowsTest, ColoursPreviewApplyAndClose) {
    // Real lists behind the sinks make it possible to see the applied colours on the widgets. The
    // sinks have to be reset before these locals go out of scope.
    QListWidget dayList, title;
    ListWidgetSink dayListSink(&dayList), titleSink(&title);
    Sinks().dayList = &dayListSink;
    Sinks().dayListTitle = &titleSink;
    plat::DialogScript::modal([&](QWidget* w) {
        auto* c = qobject_cast<Colori*>(w);
        ASSERT_NE(c, nullptr);
        c->show();
        EXPECT_EQ(c->windowTitle(), "ColoreLista");
        EXPECT_TRUE(c->Option2->isChecked()); // ColoreTesto 2 at start
        EXPECT_EQ(c->List1->currentRow(), 1);
        EXPECT_EQ(c->HScroll2->value(), 125);

        // Grey ties the bars together.
        c->Check1->setChecked(true);
        EXPECT_FALSE(c->HScroll2->isEnabled());
        // Moving the first bar alone is enough: the preview turns to (200, 200, 200), and Colore2
        // is written as 200 further down. Each picture shows just its own part of the colour, red
        // in the first and blue in the third.
        c->HScroll1->setValue(200);
        EXPECT_EQ(c->List1->palette().color(QPalette::Base), QColor(200, 200, 200));
        EXPECT_EQ(c->Picture1->palette().color(QPalette::Window), QColor(200, 0, 0));
        EXPECT_EQ(c->Picture3->palette().color(QPalette::Window), QColor(0, 0, 200));
        c->Option3->setChecked(true);
        EXPECT_EQ(c->List1->palette().color(QPalette::Text), QColor(0, 0, 255));
        c->Command3->click(); // "Applica": the window stays open
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(key("ColoreTesto"), "3");
        EXPECT_EQ(key("Colore2"), "200");
        // The third text colour is pure blue in the preview, (0, 0, 255), but (0, 205, 255) in the
        // real list, so the two expectations must be kept apart.
        EXPECT_EQ(dayList.palette().color(QPalette::Text), QColor(0, 205, 255));

        c->Command4->click(); // "Default" then "Applica"
        EXPECT_TRUE(c->Option1->isChecked());
        c->Command3->click();
        EXPECT_EQ(key("ColoreTesto"), "1");
        EXPECT_EQ(key("Colore1"), "125");
        EXPECT_EQ(key("Colore2"), "125");
        EXPECT_EQ(key("Colore3"), "125");

        // Moved but not applied: dropped by "Chiudi".
        c->HScroll1->setValue(10);
        c->Command2->click();
        EXPECT_FALSE(c->isVisible());
    });
    ShowListColours();
    EXPECT_EQ(Settings().ListBackColour1, 125);
    EXPECT_EQ(key("Colore1"), "125");
    // The title list takes the applied background too, not the 10 that was dropped.
    EXPECT_EQ(title.palette().color(QPalette::Base), QColor(125, 125, 125));
    resetListSinks();
}

TEST_F(SettingsWindowsTest, InvoiceFootersApplyWritesThe24Keys) {
    plat::DialogScript::modal([&](QWidget* w) {
        auto* f = qobject_cast<Personalizza_Fattura*>(w);
        ASSERT_NE(f, nullptr);
        f->show();
        EXPECT_EQ(f->windowTitle(), "Personalizzazione  Fattura");
        // The boxes count from 0 while the sentences and keys count from 1, so Text1[2] belongs to
        // Testo_Fattura_3.
        EXPECT_EQ(f->Text1[0]->text(), BuiltInFooterSentence(1));
        f->Text1[2]->clear();
        f->Text3[0]->setText("Riga mia");
        // Fills the Text4 group and must leave the others alone, which the line typed into Text3
        // shows.
        f->Command1->click(); // "Default Personalizzata 2"
        EXPECT_EQ(f->Text4[1]->text(), "Comma 1 del Decreto Legge 24 Gennaio 2012 n. 1.");
        EXPECT_EQ(f->Text3[0]->text(), "Riga mia");
        // Applying leaves this window open, unlike in the preferences, so it takes a second button
        // to close it.
        f->Command2->click();
        EXPECT_TRUE(f->isVisible());
        f->Command3->click();
        EXPECT_FALSE(f->isVisible());
    });
    ShowInvoiceFooterTexts();
    // Read after the window has closed, so these are the texts now held, and the loop compares
    // them with the file key by key.
    const SettingKeys keys = InvoiceFooterKeys();
    ASSERT_EQ(keys.size(), 24);
    for (const SettingKey& k : keys)
        EXPECT_EQ(key(k.first), k.second) << k.first.toStdString();
    // Empty and not "<missing>": a cleared line is written as an empty value, so it stays distinct
    // from a key that was never stored.
    EXPECT_EQ(key("Testo_Fattura_3"), "");
    EXPECT_EQ(key("Testo_Fattura_Gra_1"), "Riga mia");
    EXPECT_EQ(key("Testo_Fattura_Gra2_3"),
              "convertito con modificazioni, della Legge 24 Marzo 2012. n. 27.");
    EXPECT_EQ(key("Testo_Fattura_Gra2_4"), "");
}
