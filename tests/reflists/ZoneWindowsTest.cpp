// The zone list Zona and the zone editor ModZona: the pick, the letter
// search, and the editor's rules with the zone file rewritten after each
// change.

#include "EditorStandIn.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "reflists/ModZona.h"
#include "reflists/ReferencePickers.h"
#include "reflists/Zona.h"
#include "store/EditorBoxes.h"
#include "store/Zones.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// The event goes straight to the widget, so no focus is needed. The letter search tests also pass
// the typed character as text; keys such as Return leave it empty.
void key(QWidget* w, int qtKey, const QString& text = QString()) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

class ZoneWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { InitProgramPaths(); }

    // A zone file of the given lines, loaded into the table and the list.
    void loadZones(const QStringList& lines) {
        // Each line is a zone, a TAB and its designation, and each ends in CR LF, the last one
        // included. The file has to be written before LoadZoneList, which otherwise falls back on
        // the built-in zones.
        folder.write(QStringLiteral("_2020_Zona.txt"),
                     Cp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        LoadZoneList();
    }
    QListWidget* list() { return TheForm<Zona>().ListaZona; }
    QString zoneFile() const {
        // Latin-1 and code page 1252 differ only in the bytes 0x80 to 0x9F, which the plain ASCII
        // zones compared here do not use.
        return QString::fromLatin1(folder.read(QStringLiteral("_2020_Zona.txt")));
    }

    // Opens the editor from the list and runs `work` on it.
    void edit(const std::function<void(ModZona&)>& work) {
        // Queued before the menu click, because the click opens the editor and the script runs
        // during that call. The references captured here and in the tests' own lambdas therefore
        // stay valid, and the file can be checked once edit returns.
        plat::DialogScript::modal([&](QWidget* w) { work(*qobject_cast<ModZona*>(w)); });
        TheForm<Zona>().MenuEdit_Click();
    }

    TempAppFolder folder;
    EditorStandIn editor;
};

// List rows count from 0 but the editor's scroll bar counts from 1, so the second zone is row 1 in
// the list and value 2 in hs1.
const QStringList kThreeZones = {QStringLiteral("A0018 - Mar Artico\tFAO n.18"),
                                 QStringLiteral("A0121 - Atlantico nord-occidentale\tFAO n.21"),
                                 QStringLiteral("A0227 - Atlantico nord-orientale\tFAO n.27")};

} // namespace

// Padding applies only to text made of digits alone: 7 becomes 07 and 0 becomes 00, while 123 is
// not cut and 7a is left as typed. This is the rule for adding; modifying a zone keeps a plain 7.
TEST(NewZoneText, ANumberIsStoredWithTwoDigitsAtLeast) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"7", "07"},
                 {"27", "27"},
                 {"123", "123"},
                 {"0", "00"},
                 {"A0227 - Atlantico nord-orientale", "A0227 - Atlantico nord-orientale"},
                 {"7a", "7a"}};
    for (const auto& c : cases)
        EXPECT_EQ(NewZoneText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
}

TEST_F(ZoneWindowsTest, APickWritesTheZoneTextAloneAndHidesTheList) {
    loadZones(kThreeZones);
    Zona& zona = TheForm<Zona>();
    ASSERT_EQ(list()->count(), 3);
    // The list line joins zone and designation with the same " - " that also stands inside the
    // zone text, so the pick below must not cut at the first one.
    EXPECT_EQ(list()->item(0)->text(), QStringLiteral("A0018 - Mar Artico - FAO n.18"));
    zona.show();
    // Enter with no selected line copies the first line's zone.
    key(list(), Qt::Key_Return);
    EXPECT_EQ(editor.box(box::Zone), QStringLiteral("A0018 - Mar Artico"));
    EXPECT_TRUE(editor.entryButtonsEnabled());
    EXPECT_FALSE(zona.isVisible());
    EXPECT_TRUE(FormLoaded<Zona>()) << "the list window is only hidden";
}

TEST_F(ZoneWindowsTest, CopyWithoutSelectionDoesNothing) {
    loadZones(kThreeZones);
    Zona& zona = TheForm<Zona>();
    zona.show();
    // Unlike Enter in the list, the copy command does not fall back on the first line when nothing
    // is selected.
    zona.MenuCopia_Click();
    EXPECT_TRUE(editor.box(box::Zone).isEmpty());
    EXPECT_TRUE(zona.isVisible());
}

TEST_F(ZoneWindowsTest, ALetterSelectsTheNextLineWithItInFourthPlace) {
    LoadZoneList(); // the built-in zones
    QListWidget* l = list();
    const int atlanticNW =
        l->findItems(QStringLiteral("A0121 - Atlantico nord-occidentale"), Qt::MatchStartsWith)[0]
            ->listWidget()
            ->row(l->findItems(QStringLiteral("A0121 - Atlantico nord-occidentale"),
                               Qt::MatchStartsWith)[0]);
    // A0121 has a 2 in fourth place itself, so landing on A0227 shows that the search begins below
    // the current line.
    l->setCurrentRow(atlanticNW);
    key(l, Qt::Key_2, QStringLiteral("2"));
    EXPECT_TRUE(
        l->currentItem()->text().startsWith(QStringLiteral("A0227 - Atlantico nord-orientale")));
    // Nothing below the selection matches: the first line.
    l->setCurrentRow(l->count() - 3);
    // The first line begins with A0018, which has a 1 in fourth place, so row 0 is a true match
    // reached by going round to the top.
    key(l, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(l->currentRow(), 0);
}

TEST_F(ZoneWindowsTest, AddingStoresTrimmedTextsAndANumberWithTwoDigits) {
    loadZones(kThreeZones);
    edit([](ModZona& m) {
        m.Text1[0]->setText(QStringLiteral("  A0327 - Mar Baltico  "));
        m.Text1[1]->setText(QStringLiteral(" FAO n.27 IIId "));
        // Adds the typed record at the end, then puts the current zone's texts back into the
        // boxes. That is why both boxes are filled again before the second add.
        m.Command2_Click();
        EXPECT_EQ(m.Text1[0]->text(), QStringLiteral("A0018 - Mar Artico"))
            << "the window stays on its zone";
        m.Text1[0]->setText(QStringLiteral("7"));
        m.Text1[1]->setText(QStringLiteral("FAO n.27"));
        m.Command2_Click();
        // Three zones and two added make five, and the scroll bar's maximum follows at once, while
        // the editor is still open.
        EXPECT_EQ(m.hs1->maximum(), 5);
    });
    // New zones keep the order in which they were added and are not sorted in: 07 stays last.
    EXPECT_EQ(zoneFile(), QStringLiteral("A0018 - Mar Artico\tFAO n.18\r\n"
                                         "A0121 - Atlantico nord-occidentale\tFAO n.21\r\n"
                                         "A0227 - Atlantico nord-orientale\tFAO n.27\r\n"
                                         "A0327 - Mar Baltico\tFAO n.27 IIId\r\n"
                                         "07\tFAO n.27\r\n"));
    EXPECT_EQ(list()->count(), 5);
    EXPECT_EQ(list()->item(4)->text(), QStringLiteral("07 - FAO n.27"));
}

TEST_F(ZoneWindowsTest, ModifyKeepsThePlainNumberAndAnIncompleteRecordIsRefused) {
    loadZones(kThreeZones);
    list()->setCurrentRow(1);
    edit([](ModZona& m) {
        EXPECT_EQ(m.hs1->value(), 2);
        EXPECT_TRUE(m.Command3->isEnabled());
        m.Text1[0]->setText(QStringLiteral("7"));
        // Modify stores the number as typed, so the file below has 7, where an add would have
        // stored 07.
        m.Command3_Click();
        // Spaces alone count as empty once trimmed. Add and modify must then each refuse with one
        // message, which is why two equal messages are expected, with the designation FAO n.21 and
        // the count of three unchanged.
        m.Text1[1]->setText(QStringLiteral("   "));
        m.Command2_Click();
        m.Command3_Click();
    });
    EXPECT_EQ(plat::DialogScript::messages(), (QStringList{QStringLiteral("Dati incompleti..."),
                                                           QStringLiteral("Dati incompleti...")}));
    EXPECT_EQ(zoneFile(), QStringLiteral("A0018 - Mar Artico\tFAO n.18\r\n7\tFAO n.21\r\n"
                                         "A0227 - Atlantico nord-orientale\tFAO n.27\r\n"));
    EXPECT_EQ(Data().Zones.rowCount(), 3);
}

TEST_F(ZoneWindowsTest, DeleteRemovesTheZoneAndShowsTheOneThatFollowed) {
    loadZones(kThreeZones);
    list()->setCurrentRow(0);
    edit([this](ModZona& m) {
        // The answer to the confirmation has to be queued before the click, since the question is
        // asked and answered within it. Each delete uses up one answer.
        plat::DialogScript::answer(plat::vbYes);
        m.Command5_Click();
        EXPECT_EQ(m.Text1[0]->text(), QStringLiteral("A0121 - Atlantico nord-occidentale"));
        // Two zones are left, so 2 is the last. After its deletion no zone follows, and the editor
        // has to step back to value 1.
        m.hs1->setValue(2);
        plat::DialogScript::answer(plat::vbYes);
        m.Command5_Click(); // the last zone: the new last one is shown
        EXPECT_EQ(m.Text1[0]->text(), QStringLiteral("A0121 - Atlantico nord-occidentale"));
        EXPECT_EQ(m.hs1->maximum(), 1);
        EXPECT_EQ(list()->count(), 1);
    });
    EXPECT_EQ(zoneFile(), QStringLiteral("A0121 - Atlantico nord-occidentale\tFAO n.21\r\n"));
}

TEST_F(ZoneWindowsTest, EditorOpenedWithoutSelectionShowsTheFirstZoneWithModifyOff) {
    LoadZoneList(); // built-in lines (TAB) until a change rewrites them
    edit([this](ModZona& m) {
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Modifica Zona"));
        EXPECT_EQ(m.Text1[0]->text(), QStringLiteral("A0018 - Mar Artico"));
        EXPECT_EQ(m.Text1[1]->text(), QStringLiteral("FAO n.18"));
        EXPECT_FALSE(m.Command3->isEnabled());
        // Moving to another zone switches modify on, even though no line was selected in the list.
        m.hs1->setValue(2);
        EXPECT_TRUE(m.Command3->isEnabled());
        // The designation box's double click: "10" -> "20", anything else -> "10".
        for (const auto& [before, after] :
             {std::pair{"10", "20"}, {"20", "10"}, {"FAO n.27", "10"}, {"", "10"}}) {
            m.Text1[1]->setText(QString::fromUtf8(before));
            m.Text1_DblClick(1);
            EXPECT_EQ(m.Text1[1]->text(), QString::fromUtf8(after));
        }
        // The loop above left 10 in the designation box, so the zone's own text is put back before
        // it is stored.
        m.Text1[1]->setText(QStringLiteral("FAO n.21"));
        m.Command3_Click();
        // The change was made to the second zone, but the first line is checked: it lost its TAB
        // too, so the whole list is rewritten and not just the changed line.
        EXPECT_EQ(list()->item(0)->text(), QStringLiteral("A0018 - Mar Artico - FAO n.18"))
            << "after a change every line reads zone - designation";
    });
}

TEST_F(ZoneWindowsTest, TheDataStoreCanShowAndHideTheReferenceListWindows) {
    // Loaded before this test first asks for the list window, so the lines have to be held until
    // the window takes them over.
    LoadZoneList();
    EXPECT_TRUE(SetReferenceListWindowVisible(StoreWindow::ZonePicker, true));
    EXPECT_TRUE(TheForm<Zona>().isVisible());
    EXPECT_EQ(list()->count(), BuiltInZoneCount())
        << "lines read before the window existed are kept";
    EXPECT_TRUE(SetReferenceListWindowVisible(StoreWindow::ZonePicker, false));
    EXPECT_FALSE(TheForm<Zona>().isVisible());
    // The result tells whether the window is one of the reference lists, not whether anything
    // changed: the editor gives false, while hiding an origin list that was never created gives
    // true.
    EXPECT_FALSE(SetReferenceListWindowVisible(StoreWindow::Editor, true));
    EXPECT_TRUE(SetReferenceListWindowVisible(StoreWindow::OriginPicker, false));
    EXPECT_FALSE(FormLoaded<Provenienza>()) << "hiding does not create a window";
    // Hiding leaves a window loaded with its lines; this call is what discards it.
    UnloadReferenceListWindows();
    EXPECT_FALSE(FormLoaded<Zona>());
}
