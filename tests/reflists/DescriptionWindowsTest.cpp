// The species windows: the pick into the editor, the list's searches and VAT
// change, the species editor's rules and its reference panel, the copy from
// the reference list, and the start of the list generator.

#include "EditorStandIn.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "reflists/DescriptionRules.h"
#include "reflists/Descrizioni.h"
#include "reflists/ModDescr.h"
#include "reflists/ModDescrLista.h"
#include "reflists/ReflistState.h"
#include "store/Descriptions.h"
#include "store/EditorBoxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Goes straight to the widget, so neither focus nor a running event loop is needed. With a key
// code of 0 only the text tells the handler what was typed.
void key(QWidget* w, int qtKey, const QString& text = QString()) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

// Eight fields separated by tabs, among them the VAT rate first, the description second, the Latin
// name third, the family fourth and the alfa code last. "10,0" and "10" are the same rate in two
// spellings, which the VAT change and the sort must keep apart. Four lines keep the list below
// ten, where choosing a line does not sort it again.
const QStringList kSpecies = {
    QStringLiteral("10,0\tSogliola (fresca)\tSolea solea\tPesci\tSOG01\tSogliola\t12345\tSOL"),
    QStringLiteral("10\tNasello\tMerluccius merluccius\tPesci\tNAS01\tNasello\t22222\tHKE"),
    QStringLiteral("22\tAstice\tHomarus gammarus\tCrostacei\tAST01\tAstice\t33333\tLBE"),
    QStringLiteral("4\tCozze\tMytilus galloprovincialis\tMolluschi\tCOZ01\tMitili\t44444\tMSM"),
};

// Same layout as the species. "hke" is in lower case to show that codes are matched without regard
// to case. LBE is absent on purpose, so Astice has no reference entry.
const QStringList kImported = {
    QStringLiteral(
        "10\tAcciuga\tEngraulis encrasicolus\tPesci\t00010\tAcciughe o alici\t10010\tANE"),
    QStringLiteral(
        "10\tNasello (fresco)\tMerluccius merluccius\tPesci\t00020\tNaselli\t10020\thke"),
    QStringLiteral("10\tSogliola (fresca)\tSolea solea\tPesci\t00030\tSogliole\t10030\tSOL"),
};

// Starts each test with both species files on disk and loaded, in a folder of its own. The list
// window and the editor work on the table in memory and write changes back to the file, so the
// tests check both. Table cells are addressed as (field, row), both from 1, while list lines count
// from 0.
class SpeciesTest : public ::testing::Test {
protected:
    // The paths come first and the files second, because the two loaders at the end read the files
    // just written.
    void SetUp() override {
        InitProgramPaths();
        writeLines(QStringLiteral("_2020_Descri32.txt"), kSpecies);
        writeLines(QStringLiteral("_2020_Descri32_Brusk.txt"), kImported);
        LoadImportedDescriptions();
        LoadSpecies();
    }
    void writeLines(const QString& name, const QStringList& lines) {
        folder.write(name, Cp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    // Raw bytes, so that a comparison with an earlier copy also notices a rewrite that changes
    // only spelling or line ends.
    QByteArray speciesFile() const { return folder.read(QStringLiteral("_2020_Descri32.txt")); }
    Descrizioni& list() { return TheForm<Descrizioni>(); }

    // Opens the species editor on the given line of the species list.
    void edit(int line, const std::function<void(ModDescr&)>& work) {
        // The line counts from 0, but the editor's hs1 counts species from 1: edit(2) opens with
        // hs1 at 3.
        list().ListaDescr->setCurrentRow(line);
        // Registered before MenuEdit_Click opens the editor. The lambda holds `work` by reference,
        // so it must run before edit returns.
        plat::DialogScript::modal([&](QWidget* w) { work(*qobject_cast<ModDescr*>(w)); });
        list().MenuEdit_Click();
    }

    TempAppFolder folder;
    EditorStandIn editor;
};

} // namespace

TEST_F(SpeciesTest, APickWritesEightBoxesFromACopyOfTheSpecies) {
    // The pick writes the rate with the system's decimal character: "10,0" in the table becomes
    // "10.0" in box 8.
    plat::SetSystemDecimalChar(QLatin1Char('.'));
    Descrizioni& window = list();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lista Specie 4 voci"));
    window.show();
    window.ListaDescr->setCurrentRow(0);
    key(window.ListaDescr, Qt::Key_Return);
    // The boxes are not in field order: fields 1 to 8 go to boxes 8, 4, 21, 22, 16, 23, 24 and 26.
    // The description loses its part in parentheses on the way, so "Sogliola (fresca)" arrives as
    // "Sogliola".
    const struct {
        int box;
        const char* text;
    } expected[] = {{8, "10.0"},   {4, "Sogliola"},  {16, "SOG01"}, {21, "Solea solea"},
                    {22, "Pesci"}, {23, "Sogliola"}, {24, "12345"}, {26, "SOL"}};
    for (const auto& e : expected)
        EXPECT_EQ(editor.box(e.box), QString::fromUtf8(e.text)) << e.box;
    EXPECT_TRUE(editor.entryButtonsEnabled());
    EXPECT_FALSE(window.isVisible());
    // The changed decimal character and the cut description belong to the copy alone; a pick must
    // not alter what is saved later.
    EXPECT_EQ(Data().Species.at(1, 1), QStringLiteral("10,0")) << "the table is not changed";
    EXPECT_EQ(Data().Species.at(2, 1), QStringLiteral("Sogliola (fresca)"));
}

TEST_F(SpeciesTest, ChoosingALineInAShortListNeitherResortsNorRewrites) {
    // Fewer than ten species: a selection change only selects, so the line
    // the user picks is the species copied.
    const QByteArray before = speciesFile();
    Descrizioni& window = list();
    window.ListaDescr->setCurrentRow(3); // "4 - Cozze", last in the file
    EXPECT_EQ(window.ListaDescr->currentRow(), 3);
    // The first line is checked as well, since a sort by text would put "10 - Nasello" above it.
    EXPECT_EQ(window.ListaDescr->item(0)->text(), QStringLiteral("10,0 - Sogliola (fresca)"));
    window.MenuCopia_Click();
    EXPECT_EQ(editor.box(box::Species), QStringLiteral("Cozze"));
    EXPECT_EQ(speciesFile(), before);
}

TEST_F(SpeciesTest, ArrowKeysMoveAndLettersSearchTheFourthCharacter) {
    QListWidget* l = list().ListaDescr;
    l->setCurrentRow(0);
    key(l, Qt::Key_Down);
    EXPECT_EQ(l->currentRow(), 1);
    key(l, Qt::Key_Down);
    key(l, Qt::Key_Up);
    EXPECT_EQ(l->currentRow(), 1);
    // The fourth character of "4 - Cozze" is the blank after "-".
    key(l, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(l->currentRow(), 3);
    // The last line is selected, so the search runs from the top over the whole list before it
    // gives up.
    key(l, Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(l->currentRow(), 0) << "no line with it: the first line";
}

TEST_F(SpeciesTest, TextAndAlfaSearches) {
    Descrizioni& window = list();
    QListWidget* l = window.ListaDescr;
    // The blanks around the text must be trimmed, as no line contains them together with the "s".
    window.Text1->setText(QStringLiteral("  s  "));
    l->setCurrentRow(3);
    window.Command1_Click(); // last line selected: the first line, no search
    EXPECT_EQ(l->currentRow(), 0);
    window.Command1_Click();       // from the second line
    EXPECT_EQ(l->currentRow(), 1); // "Nasello"
    window.Text1->setText(QStringLiteral("hke"));
    // With nothing selected the code search starts at the first line.
    l->setCurrentRow(-1);
    window.Command3_Click();
    EXPECT_EQ(window.Text1->text(), QStringLiteral("HKE"));
    EXPECT_EQ(l->currentRow(), 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ultimo trovato: HKE"));
    window.Command3_Click(); // goes on after the match: none, the selection stays
    EXPECT_EQ(l->currentRow(), 1);
    // Compares the length of the descriptions: 17 characters for "Sogliola (fresca)" against 7 for
    // "Nasello".
    window.menuDPL_Click();
    EXPECT_EQ(l->currentRow(), 0) << "Sogliola (fresca) is the longest description";
}

TEST_F(SpeciesTest, VatChangeRewritesTheFileAndKeepsOtherSpellings) {
    Descrizioni& window = list();
    EXPECT_FALSE(window.Command2->isEnabled());
    // Text2 holds the rate to replace and Text3 the new one. Typing the old rate is enough to
    // enable the button, so the click itself must cope with a missing new rate.
    window.Text2->setText(QStringLiteral("10"));
    EXPECT_TRUE(window.Command2->isEnabled());
    window.Command2_Click(); // only the old rate: nothing changes
    EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
    window.Text3->setText(QStringLiteral("22"));
    window.Command2_Click();
    EXPECT_EQ(plat::DialogScript::messages(), QStringList{QStringLiteral("fatto...")});
    // After a change the old rate is cleared and the button goes off with it, so a second click
    // cannot repeat the change.
    EXPECT_FALSE(window.Command2->isEnabled());
    EXPECT_TRUE(window.Text2->text().isEmpty());
    const QString file = QString::fromLatin1(speciesFile());
    EXPECT_TRUE(file.startsWith(QStringLiteral("10,0\tSogliola"))) << "10,0 is not 10 as text";
    // The CR LF in front proves that 22 is the rate at the start of the Nasello line and not part
    // of another field.
    EXPECT_TRUE(file.contains(QStringLiteral("\r\n22\tNasello\t")));
}

TEST_F(SpeciesTest, SortByVatOrdersTheRatesAsTextAndLasts) {
    list().SortBy(1);
    // Reads the first line back from disk, since the sort must reach the file and not just the
    // table.
    EXPECT_EQ(QString::fromLatin1(speciesFile())
                  .section(QStringLiteral("\r\n"), 0, 0)
                  .section(QLatin1Char('\t'), 0, 1),
              QStringLiteral("10\tNasello"));
    QStringList rates;
    for (int r = 1; r <= Data().Species.rowCount(); ++r)
        rates.append(Data().Species.at(1, r));
    // Order as text, character by character: "10" comes before "10,0" because it is its beginning,
    // and "4" comes last because "4" is greater than "2".
    EXPECT_EQ(rates, (QStringList{QStringLiteral("10"), QStringLiteral("10,0"),
                                  QStringLiteral("22"), QStringLiteral("4")}));
}

// Only the exact texts "10" and "22" move on to the next rate; the other cases give the first one.
// "10,0" thus becomes "10" and not "22", although the number is the same.
TEST(SpeciesRules, VatDoubleClickCyclesTheThreeRates) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"10", "22"}, {"22", "4"}, {"4", "10"}, {"04", "10"}, {"", "10"}, {"10,0", "10"}};
    for (const auto& c : cases)
        EXPECT_EQ(NextVatRate(QString::fromUtf8(c.before)), QString::fromUtf8(c.after)) << c.before;
}

// Case is ignored when the family is looked up, but the result has the standard spelling. An
// unknown or empty family enters the cycle at "Altro".
TEST(SpeciesRules, FamilyDoubleClickCycles) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"Altro", "Crostacei"},
                 {"crostacei", "Molluschi"},
                 {"Molluschi", "Pesci"},
                 {"PESCI", "Prodotti della pesca"},
                 {"Prodotti della pesca", "Altro"},
                 {"-", "Altro"},
                 {"", "Altro"}};
    for (const auto& c : cases)
        EXPECT_EQ(NextFamily(QString::fromUtf8(c.before)), QString::fromUtf8(c.after)) << c.before;
}

// Comma and point are both accepted as decimal sign, and "04" counts as 4. "10x" and "1 0" guard
// against reading just the leading digits, and "10,5" against rounding to a valid 10.
TEST(SpeciesRules, TheVatCheckWantsTheWholeTextToBeARate) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"10", true},   {"22", true},   {"4", true},     {"04", true},
                 {"10,0", true}, {"10.0", true}, {"10,5", false}, {"10x", false},
                 {"1 0", false}, {"", false},    {"5", false},    {"-10", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsConfiguredVatRate(QString::fromUtf8(c.text)), c.ok) << c.text;
    // Whole rates are stored with two digits and without decimals, whichever way they were typed.
    EXPECT_EQ(StoredVatRate(QStringLiteral("4")), QStringLiteral("04"));
    EXPECT_EQ(StoredVatRate(QStringLiteral("10,0")), QStringLiteral("10"));
    // A configured rate with decimals is stored as typed, never rounded away.
    Settings().VatRate3 = 5.5;
    EXPECT_TRUE(IsConfiguredVatRate(QStringLiteral("5,5")));
    EXPECT_EQ(StoredVatRate(QStringLiteral("5,5")), QStringLiteral("5,5"));
    // The third configured rate follows 22 in the cycle, so 5,5 now stands where 4 stood.
    EXPECT_EQ(NextVatRate(QStringLiteral("22")), QStringLiteral("5,5"));
}

TEST_F(SpeciesTest, EditorDoubleClicksAndTheVatBoxFilter) {
    edit(0, [](ModDescr& m) {
        // Replaces the "10,0" of the first species. Left as it was, the first double click would
        // give "10" and the sequence below would be one step late.
        m.Text1[0]->setText(QStringLiteral("10"));
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            m.Text1_DblClick(0);
            seen.append(m.Text1[0]->text());
        }
        EXPECT_EQ(seen,
                  (QStringList{QStringLiteral("22"), QStringLiteral("4"), QStringLiteral("10")}));
        // On boxes 4 and 6 a double click fills in a fixed text instead of cycling through values.
        m.Text1_DblClick(4);
        m.Text1_DblClick(6);
        EXPECT_EQ(m.Text1[4]->text(), QStringLiteral("AAAAA"));
        EXPECT_EQ(m.Text1[6]->text(), QStringLiteral("99999"));
        // Typing 1, 0, "." and 5 gives 10,5; a further separator is dropped;
        // a letter in an empty box gives the separator.
        m.Text1[0]->clear();
        // The key code is 0 throughout, so the filter has to judge each character by its text.
        for (const char* c : {"1", "0", ".", "5", ","})
            key(m.Text1[0], 0, QString::fromLatin1(c));
        EXPECT_EQ(m.Text1[0]->text(), QStringLiteral("10,5"));
        m.Text1[0]->clear();
        key(m.Text1[0], Qt::Key_A, QStringLiteral("a"));
        EXPECT_EQ(m.Text1[0]->text(), QStringLiteral(","));
    });
}

TEST_F(SpeciesTest, AVatOfTenAndAHalfIsRefused) {
    const QByteArray before = speciesFile();
    edit(1, [](ModDescr& m) {
        EXPECT_EQ(m.Text1[1]->text(), QStringLiteral("Nasello"));
        m.Text1[0]->setText(QStringLiteral("10,5"));
        // Both modify and add must refuse the rate, each with the VAT message followed by the one
        // about incomplete data. That makes four messages, and the unchanged file shows that 10,5
        // was not rounded to 10 and stored.
        m.Command3_Click();
        m.Command2_Click();
    });
    EXPECT_EQ(plat::DialogScript::messages(),
              (QStringList{QStringLiteral("ma che aliquota IVA hai messo?"),
                           QStringLiteral("Dati incompleti..."),
                           QStringLiteral("ma che aliquota IVA hai messo?"),
                           QStringLiteral("Dati incompleti...")}));
    EXPECT_EQ(speciesFile(), before);
}

TEST_F(SpeciesTest, ModifyStoresTwoDigitsAndMovesOnAddAppends) {
    edit(2, [](ModDescr& m) {
        // Typed with one digit; the file must hold "04".
        m.Text1[0]->setText(QStringLiteral("4"));
        m.Command3_Click();
        EXPECT_EQ(m.hs1->value(), 4) << "modify shows the next species";
        m.Command3_Click(); // on the last species it stays
        EXPECT_EQ(m.hs1->value(), 4);
        EXPECT_TRUE(m.Label4->text().isEmpty());
        m.Command4_Click();
        // In field order, so box k becomes field k + 1 of the stored line.
        const char* fields[8] = {"22",    "Triglia", "Mullus barbatus", "Pesci",
                                 "TRI01", "Triglia", "55555",           "MUT"};
        for (int k = 0; k < 8; ++k)
            m.Text1[k]->setText(QString::fromUtf8(fields[k]));
        m.Command2_Click();
        // The new species raises the upper limit of hs1 from 4 to 5, while the editor returns to
        // species 4.
        EXPECT_EQ(m.hs1->maximum(), 5);
        EXPECT_EQ(m.Text1[1]->text(), QStringLiteral("Cozze"))
            << "back on the species shown before";
    });
    const QStringList lines =
        QString::fromLatin1(speciesFile()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("04\tAstice\t")));
    // Appended at the end with the fields in box order, whatever the rate; adding does not sort.
    EXPECT_EQ(lines[4],
              QStringLiteral("22\tTriglia\tMullus barbatus\tPesci\tTRI01\tTriglia\t55555\tMUT"));
    EXPECT_EQ(list().ListaDescr->count(), 5);
}

TEST_F(SpeciesTest, DeleteShowsTheFollowingSpeciesOrTheNewLast) {
    // Cozze is the last of four, so after its deletion nothing follows and the editor falls back
    // on Astice, the new last one.
    edit(3, [](ModDescr& m) {
        // Must be queued before the click, as the question comes up while Command5_Click is
        // running.
        plat::DialogScript::answer(plat::vbYes);
        m.Command5_Click();
        EXPECT_EQ(m.Text1[1]->text(), QStringLiteral("Astice"));
        m.hs1->setValue(1);
        plat::DialogScript::answer(plat::vbYes);
        m.Command5_Click();
        // Deleting the first species moves the others up. The editor stays at position 1, which is
        // now Nasello, and the label counts two species.
        EXPECT_EQ(m.Text1[1]->text(), QStringLiteral("Nasello"));
        EXPECT_EQ(m.Label2->text(), QStringLiteral("1/2"));
    });
    EXPECT_EQ(Data().Species.rowCount(), 2);
    EXPECT_EQ(QString::fromLatin1(speciesFile()).count(QStringLiteral("\r\n")), 2);
}

TEST_F(SpeciesTest, TheReferencePanelFollowsTheAlfaCode) {
    edit(1, [](ModDescr& m) {
        EXPECT_EQ(m.Text2[1]->text(), QStringLiteral("Nasello (fresco)")) << "HKE finds hke";
        EXPECT_EQ(m.Text2[5]->text(), QStringLiteral("Naselli"));
        // Takes the reference entry over into the entry boxes, the code in its own spelling "hke",
        // but leaves the description in box 1 alone.
        m.Command6_Click();
        EXPECT_EQ(m.Text1[5]->text(), QStringLiteral("Naselli"));
        EXPECT_EQ(m.Text1[7]->text(), QStringLiteral("hke"));
        EXPECT_EQ(m.Text1[1]->text(), QStringLiteral("Nasello")) << "the own description is kept";
        // Moving to another species looks its alfa code up again. LBE is not found, so the panel
        // is emptied and does not keep the previous entry.
        m.hs1->setValue(3); // Astice: not in the imported list
        EXPECT_TRUE(m.Text2[1]->text().isEmpty());
        m.Command14_Click(3); // "<<" of an empty box empties the entry box
        EXPECT_TRUE(m.Text1[3]->text().isEmpty());
        // The input is queued for the question Command11_Click asks. "merl" occurs only in the
        // Latin name of the second reference entry, which then fills the panel although Astice is
        // shown.
        plat::DialogScript::input(QStringLiteral("merl"));
        m.Command11_Click();
        EXPECT_EQ(m.Text2[7]->text(), QStringLiteral("hke"));
        plat::DialogScript::input(QStringLiteral("xyz"));
        m.Command10_Click(); // missing: the panel keeps what it held
        EXPECT_EQ(m.Text2[7]->text(), QStringLiteral("hke"));
    });
    // Just the failed search reports anything, with the code in capitals although it was typed in
    // small letters.
    EXPECT_EQ(plat::DialogScript::messages(), QStringList{QStringLiteral("XYZ\r\nnon trovato")});
}

TEST_F(SpeciesTest, SpeciesSearchesWalkTheTable) {
    edit(0, [](ModDescr& m) {
        // Found in the Latin name of species 2. Command12_Click then repeats the same text without
        // asking for it again.
        plat::DialogScript::input(QStringLiteral("merluc"));
        m.Command9_Click();
        EXPECT_EQ(m.hs1->value(), 2);
        m.Command12_Click(); // nothing further: back where it started
        EXPECT_EQ(m.hs1->value(), 2);
        plat::DialogScript::input(QStringLiteral("hk"));
        plat::DialogScript::answer(plat::vbCancel); // either answer goes on the same way
        m.Command8_Click();                         // the whole code is needed
        EXPECT_EQ(m.hs1->value(), 2);
        // Typed in small letters, it still finds MSM at species 4.
        plat::DialogScript::input(QStringLiteral("msm"));
        m.Command8_Click();
        EXPECT_EQ(m.hs1->value(), 4);
    });
    EXPECT_EQ(plat::DialogScript::messages(), (QStringList{QStringLiteral("merluc\r\nnon tovato"),
                                                           QStringLiteral("HK\r\nnon trovato")}));
    // The last code is remembered as typed, although the message above shows "HK" in capitals.
    EXPECT_EQ(Reflists().LastAlfaSearch, QStringLiteral("msm"));
}

TEST_F(SpeciesTest, CopyFromTheReferenceList) {
    edit(0, [this](ModDescr& m) {
        // Differs from the rate of the species and of the reference line, so the check at the end
        // can tell that copying leaves the rate alone.
        m.Text1[0]->setText(QStringLiteral("22"));
        // Cancel leaves the boxes alone and the list open.
        plat::DialogScript::modal([](QWidget* w) {
            auto* l = qobject_cast<ModDescrLista*>(w);
            ASSERT_EQ(l->List1->count(), 3);
            EXPECT_EQ(l->List1->currentRow(), 0);
            // The reference list shows seven of the eight fields; the VAT rate is left out.
            EXPECT_EQ(l->List1->item(2)->text(),
                      QStringLiteral(
                          "Sogliola (fresca)\tSolea solea\tPesci\t00030\tSogliole\t10030\tSOL"));
            l->List1->setCurrentRow(2);
            plat::DialogScript::answer(plat::vbCancel);
            l->List1_DblClick();
            EXPECT_TRUE(FormLoaded<ModDescrLista>());
        });
        m.Command7_Click();
        EXPECT_EQ(m.Text1[1]->text(), QStringLiteral("Sogliola (fresca)"));
        // OK copies seven boxes and closes the list; the next opening is on the same line.
        plat::DialogScript::modal([](QWidget* w) {
            auto* l = qobject_cast<ModDescrLista*>(w);
            // The line is remembered from the first opening, even though its copy was cancelled.
            EXPECT_EQ(l->List1->currentRow(), 2);
            l->Option2->setChecked(true);
            l->Text1->setText(QStringLiteral("ane"));
            l->Command1_Click();
            EXPECT_EQ(l->List1->currentRow(), 0);
            EXPECT_EQ(l->Label1->text(), QStringLiteral("ANE"));
            l->Text1->setText(QStringLiteral("sol"));
            l->Command1_Click();
            plat::DialogScript::answer(plat::vbOK);
            l->List1_DblClick();
        });
        m.Command7_Click();
        // Box 0 keeps its own rate. The description loses "(fresca)", and boxes 4 and 6 get fixed
        // texts instead of the 00030 and 10030 of the reference line. The other four are copied as
        // they stand.
        const char* expected[8] = {"22",    "Sogliola", "Solea solea", "Pesci",
                                   "BBBBB", "Sogliole", "88888",       "SOL"};
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(m.Text1[k]->text(), QString::fromUtf8(expected[k])) << k;
        EXPECT_FALSE(FormLoaded<ModDescrLista>());
        EXPECT_EQ(Vals().ReferenceListIndex, 2);
        EXPECT_EQ(speciesFile(), folder.read(QStringLiteral("_2020_Descri32.txt")))
            << "nothing stored by copying";
    });
    const QStringList shown = plat::DialogScript::messages();
    // One question for each double click, the cancelled one included; the searches add none.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(
        QStringLiteral("OK per copiare :\r\n\r\nNome personalizzato = Sogliola\r\n")));
}

// The file is replaced after SetUp has loaded the old one. DPS occurs only in the new lines, so
// finding it shows that the file is read again when the windows open.
TEST_F(SpeciesTest, TheReferenceListKnowsAnAlfaCodeWhateverFollowsIt) {
    // A blank or an empty last field after the code, as a generator may write.
    writeLines(
        QStringLiteral("_2020_Descri32_Brusk.txt"),
        {QStringLiteral("10\tAcciuga\tEngraulis encrasicolus\tPesci\t00010\tAlici\t10010\tANE "),
         QStringLiteral("10\tGambero\tParapenaeus longirostris\tCrostacei\t00040\tGamberi"
                        "\t10040\tDPS\t"),
         QStringLiteral("10\tSogliola\tSolea solea\tPesci\t00030\tSogliole\t10030\tSOL")});
    edit(0, [](ModDescr& m) {
        plat::DialogScript::modal([](QWidget* w) {
            auto* l = qobject_cast<ModDescrLista*>(w);
            ASSERT_EQ(l->List1->count(), 3);
            l->Option2->setChecked(true);
            const struct {
                const char* typed;
                int line;
                const char* label;
            } cases[] = {{"ane", 0, "ANE"}, {"dps", 1, "DPS"}, {"sol", 2, "SOL"}};
            for (const auto& c : cases) {
                // Clears the line found before, so each search starts at the top and cannot pass
                // because of an old selection.
                l->List1->setCurrentRow(-1);
                l->Text1->setText(QString::fromUtf8(c.typed));
                l->Command1_Click();
                EXPECT_EQ(l->List1->currentRow(), c.line) << c.typed;
                EXPECT_EQ(l->Label1->text(), QString::fromUtf8(c.label)) << c.typed;
            }
            // Closes the list without copying, so no question needs an answer.
            l->close();
        });
        m.Command7_Click();
    });
}

TEST_F(SpeciesTest, TheListGeneratorIsMissing) {
    // Must exist before the click, since it records what the program starts.
    plat::LaunchRecorder launches;
    edit(0, [](ModDescr& m) { m.MenuLatiniDiversi_Click(); });
    // The message names the full path that was looked for. With no file there, nothing may start
    // and the program must go on running.
    EXPECT_EQ(plat::DialogScript::messages(),
              QStringList{Paths().ListGeneratorPath + QStringLiteral("\r\nnon trovato..")});
    EXPECT_TRUE(launches.launches().isEmpty());
    EXPECT_FALSE(ProgramEnded());
}

TEST_F(SpeciesTest, StartingTheListGeneratorSavesAChangedDayBookFirst) {
    // One byte is enough, because the start depends only on the file being there.
    folder.write(QStringLiteral("Velmor_2020_Descri.exe"), QByteArray("x"));
    Day().DayFilePath = folder.file(QStringLiteral("20240105.txt"));
    Data().DayBookTable.resize(DayField::Count, 1);
    // First the field, then the row from 1. The supplier's name serves as the mark to look for in
    // the saved file.
    Data().DayBookTable(DayField::Supplier, 1) = QStringLiteral("Pescheria Rossi");
    // This flag is what makes the day book be saved; saving must clear it again.
    Data().DayBookChanged = true;

    // Cancel: nothing saved, nothing started, the program goes on.
    plat::LaunchRecorder launches;
    plat::DialogScript::answer(plat::vbCancel);
    edit(0, [](ModDescr& m) { m.MenuLatiniDiversi_Click(); });
    // The file did not exist before, so its absence shows that Cancel wrote nothing.
    EXPECT_FALSE(folder.exists(QStringLiteral("20240105.txt")));
    EXPECT_TRUE(launches.launches().isEmpty());
    EXPECT_FALSE(ProgramEnded());

    // OK: the day book is written, then the generator starts and the program ends.
    plat::DialogScript::answer(plat::vbOK);
    edit(0, [](ModDescr& m) { m.MenuLatiniDiversi_Click(); });
    EXPECT_TRUE(folder.read(QStringLiteral("20240105.txt")).contains("Pescheria Rossi"));
    EXPECT_FALSE(Data().DayBookChanged);
    // The recorder covers both attempts, so a single start also confirms that the cancelled one
    // launched nothing.
    ASSERT_EQ(launches.launches().size(), 1);
    EXPECT_TRUE(ProgramEnded());
    EXPECT_TRUE(plat::DialogScript::messages().last().startsWith(
        QStringLiteral("Questo programma viene chiuso e viene lanciato\r\n")));
}
