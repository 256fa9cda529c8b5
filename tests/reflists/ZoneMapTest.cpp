// The zone maps: what each hot spot writes into the editor's zone box, the
// maps opening each other, the world map's search in the zone list, and the
// ways a map closes without a choice.

#include "EditorStandIn.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "reflists/Mappa.h"
#include "reflists/Mappa27.h"
#include "reflists/MappaMondo.h"
#include "reflists/ZoneMapForm.h"
#include "reflists/ZoneMaps.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/Zones.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

constexpr int kZoneBox = 5;

// Presses a mouse button on a widget, as the user would.
void press(QWidget* w, Qt::MouseButton button) {
    // Only the press is sent, with no release after it, so a handler that waited for a full click
    // would not react here. The button is given both as the one that changed and as the one held
    // down, as Qt reports it for a real press.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), button,
                  button, Qt::NoModifier);
    // sendEvent runs the handler before it returns and does not take ownership, so the event can
    // live on the stack and callers can check the outcome on the next line.
    QApplication::sendEvent(w, &e);
}

// Must be EXPECT here: the ASSERT macros return without a value and so do not compile in a
// function that returns one. A wrong window type is therefore recorded as a failure, but the null
// pointer still goes back to the caller.
ZoneMapForm* asMap(QWidget* w) {
    auto* map = qobject_cast<ZoneMapForm*>(w);
    EXPECT_NE(map, nullptr);
    return map;
}

// Scripts the next map to be shown: a click on the hot spot with that caption.
void clickWhenShown(const QString& caption, QStringList* shown = nullptr) {
    // The script is only queued here and runs later, inside ShowZoneMap, so it has to be set up
    // before that call. The caption is copied for that reason, while the list behind the shown
    // pointer must outlive the map. Calls for several maps are used up in the order the maps open.
    plat::DialogScript::modal([caption, shown](QWidget* w) {
        ZoneMapForm* map = asMap(w);
        if (shown) shown->append(w->objectName());
        // Tests name a hot spot by its visible caption, but the form finds its label by index, so
        // the caption is looked up first among the hot spots of this map's own kind.
        for (const MapHotSpot& h : ZoneMapHotSpots(map->kind())) {
            if (h.caption == caption) {
                press(map->hotSpot(h.index), Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no hot spot " << caption.toStdString();
    });
}

class ZoneMapTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so a zone written in one test is not seen by
    // the next.
    EditorStandIn editor;
};

} // namespace

TEST_F(ZoneMapTest, FixedHotSpotsWriteTheirZoneText) {
    // The zone text cannot be worked out from the caption, so each row spells it out: 37.2.2 gives
    // A083722, but 37.4.2 gives A09374.
    const struct {
        ZoneMapKind kind;
        const char* caption;
        const char* zone;
    } cases[] = {
        {ZoneMapKind::Mediterranean, "37.2.2", "A083722 - Mediterraneo Ionio"},
        {ZoneMapKind::Mediterranean, "37.4.2", "A09374 - Mar Nero"},
        {ZoneMapKind::Mediterranean, "37.1.1", "A083711 - Mediterraneo Baleari"},
        {ZoneMapKind::Mediterranean, "37.4.3", "A093743 - Mar di Azov"},
        {ZoneMapKind::NorthEastAtlantic, "IIId", "A03273d - Mar Baltico"},
        {ZoneMapKind::NorthEastAtlantic, "IV", "A02274 - Mare del Nord"},
        {ZoneMapKind::NorthEastAtlantic, "V", "A02275 - Islanda e F\u00e6r \u00d8er"},
        {ZoneMapKind::NorthEastAtlantic, "XIV", "A022714 - Groenlandia Orientale"},
    };
    for (const auto& c : cases) {
        // The old text differs from all the expected ones, so a map that closes without writing
        // fails the comparison below.
        editor.setBox(kZoneBox, QStringLiteral("prima"));
        QStringList shown;
        clickWhenShown(QString::fromUtf8(c.caption), &shown);
        ShowZoneMap(c.kind);
        EXPECT_EQ(editor.box(kZoneBox), QString::fromUtf8(c.zone)) << c.caption;
        EXPECT_EQ(shown.size(), 1);
        EXPECT_FALSE(FormLoaded<Mappa>() || FormLoaded<Mappa27>())
            << "a map is discarded when it closes";
    }
}

TEST_F(ZoneMapTest, WorldMapOpensTheNorthEastAtlanticMapAndAChoiceClosesBoth) {
    // Leaves the zone table without rows, so the text expected below cannot have come from a row
    // of it.
    Data().Zones.resize(ZoneField::Count, 0);
    QStringList shown;
    // The first script serves the world map and opens the second map; the next one serves that
    // second map. Swapped, each would look for a caption on the wrong map.
    clickWhenShown(QStringLiteral("227"), &shown);
    clickWhenShown(QStringLiteral("IV"), &shown);
    ShowZoneMap(ZoneMapKind::World);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("MappaMondo"), QStringLiteral("Mappa27")}));
    EXPECT_EQ(editor.box(kZoneBox), QStringLiteral("A02274 - Mare del Nord"));
    EXPECT_FALSE(FormLoaded<MappaMondo>());
    EXPECT_FALSE(FormLoaded<Mappa27>());
}

TEST_F(ZoneMapTest, ThreeMapsInAChainCloseTogetherOnAChoice) {
    QStringList shown;
    clickWhenShown(QStringLiteral("227"), &shown);
    // Here 37 is pressed on the north-east Atlantic map, so the Mediterranean map opens as the
    // third level. Only the innermost press names a zone, and its text must reach the editor's box
    // through both outer maps.
    clickWhenShown(QStringLiteral("37"), &shown);
    clickWhenShown(QStringLiteral("37.1.2"), &shown);
    ShowZoneMap(ZoneMapKind::World);
    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(editor.box(kZoneBox), QStringLiteral("A083712 - Mediterraneo Golfo dei Leoni"));
    EXPECT_FALSE(FormLoaded<MappaMondo>() || FormLoaded<Mappa27>() || FormLoaded<Mappa>());
}

TEST_F(ZoneMapTest, EscapeOnTheInnerMapClosesBothAndWritesNothing) {
    editor.setBox(kZoneBox, QStringLiteral("A0121 - Atlantico nord-occidentale"));
    clickWhenShown(QStringLiteral("227"));
    // No script closes the world map, so its unloading at the end has to follow from Escape on the
    // inner map. Escape is tried by two routes, as a Qt key event and by a direct call, and the
    // direct call must still return true after the first.
    plat::DialogScript::modal([](QWidget* w) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
        EXPECT_TRUE(asMap(w)->previewKeyDown(plat::vbKeyEscape, 0));
    });
    ShowZoneMap(ZoneMapKind::World);
    EXPECT_EQ(editor.box(kZoneBox), QStringLiteral("A0121 - Atlantico nord-occidentale"));
    EXPECT_FALSE(FormLoaded<MappaMondo>() || FormLoaded<Mappa27>());
}

TEST_F(ZoneMapTest, ClicksOnThePictureOutsideTheHotSpots) {
    // A right click closes every map without writing; a left click closes only
    // the Mediterranean map.
    for (ZoneMapKind kind :
         {ZoneMapKind::Mediterranean, ZoneMapKind::NorthEastAtlantic, ZoneMapKind::World}) {
        bool visibleAfterLeft = true;
        plat::DialogScript::modal([&](QWidget* w) {
            ZoneMapForm* map = asMap(w);
            // isVisible would be false on a window not yet shown, whatever the presses did, so the
            // map is shown before the first one.
            map->show();
            // The left press has to come first, because the right press closes any of the maps. On
            // the Mediterranean map the right press then reaches a window that is already hidden.
            press(map->Picture1, Qt::LeftButton);
            visibleAfterLeft = map->isVisible();
            press(map->Picture1, Qt::RightButton);
            EXPECT_FALSE(map->isVisible());
        });
        ShowZoneMap(kind);
        EXPECT_EQ(visibleAfterLeft, kind != ZoneMapKind::Mediterranean);
        EXPECT_TRUE(editor.box(kZoneBox).isEmpty());
    }
}

TEST_F(ZoneMapTest, MapWindowsHaveTheirCaptionsSizesAndLabels) {
    // The sizes are those of the window's client area, not of the picture: the Mediterranean
    // window is 874 by 450, while its picture is 874 by 455.
    const struct {
        ZoneMapKind kind;
        const char* caption;
        QSize client;
        const char* firstLabel;
    } cases[] = {
        {ZoneMapKind::Mediterranean, "Mediterraneo", {874, 450}, "Label1_0"},
        {ZoneMapKind::NorthEastAtlantic, "Oceano Atlantico FAO 27", {457, 674}, "Label2_0"},
        {ZoneMapKind::World, "Tutto il mondo", {605, 381}, "Label1_18"}};
    for (const auto& c : cases) {
        plat::DialogScript::modal([&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(w->size(), c.client);
            auto* label = w->findChild<QLabel*>(QString::fromUtf8(c.firstLabel));
            // ASSERT leaves only this lambda, not the test, which is enough to keep the next line
            // from using a null label.
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->font().bold());
        });
        ShowZoneMap(c.kind);
    }
}

// ---- the world map's search in the zone list ---------------------------------------

class WorldSearchTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the temporary folder already exists when the program
    // paths are set.
    void SetUp() override { InitProgramPaths(); }
    TempAppFolder folder;
    EditorStandIn editor;
};

TEST_F(WorldSearchTest, AreasFindTheirOwnRowInTheBuiltInAndTheReadList) {
    // First load: no zone file, the built-in zones (TAB lines) are listed and
    // written; second load: the lines read from the file (" - ").
    for (int load = 0; load < 2; ++load) {
        LoadZoneList();
        ASSERT_EQ(Data().Zones.rowCount(), BuiltInZoneCount());
        EXPECT_EQ(Sinks().zones->item(0).contains(QLatin1Char('\t')), load == 0);
        // The same texts are expected on both passes, so the list's separator must not affect the
        // result. The number is the hot spot's and need not end the zone code: 48 finds A1284. A
        // two-digit key alone can be ambiguous, since a sub-area such as A02274 also ends in 74.
        const struct {
            int n;
            const char* zone;
        } cases[] = {{18, "A0018 - Mar Artico"},
                     {21, "A0121 - Atlantico nord-occidentale"},
                     {51, "A1051 - Oceano Indiano occidentale"},
                     {88, "A1288 - Oceano Pacifico Antartico"},
                     // The area's own row, where the key would meet a sub-area of 27.
                     {71, "A1171 - Oceano Pacifico centro-occidentale"},
                     {77, "A1177 - Oceano Pacifico centro-orientale"},
                     {48, "A1284 - Atlantico Antartico"},
                     // Inland waters: the freshwater zone for 00, nothing for the others.
                     {0, "B - Prodotto della pesca in acqua dolce"},
                     {2, ""},
                     {7, ""}};
        for (const auto& c : cases)
            EXPECT_EQ(WorldMapZoneText(c.n), QString::fromUtf8(c.zone)) << c.n;
    }
}

TEST_F(WorldSearchTest, AZoneStoredAsAPlainNumberIsFoundByItsHotSpot) {
    LoadZoneList();
    Data().Zones.appendRow({QStringLiteral("04"), QStringLiteral("Acque interne Asia")});
    // The zone is added to the table and, as a line, to the list, so that the two keep the same
    // number of entries.
    Sinks().zones->append(QStringLiteral("04 - Acque interne Asia"));
    EXPECT_EQ(WorldMapZoneText(4), QStringLiteral("04"));

    editor.setBox(kZoneBox, QStringLiteral("prima"));
    clickWhenShown(QStringLiteral("04"));
    ShowZoneMap(ZoneMapKind::World);
    EXPECT_EQ(editor.box(kZoneBox), QStringLiteral("04"));

    // A hot spot no zone matches closes the map and leaves the box as it was.
    clickWhenShown(QStringLiteral("05"));
    ShowZoneMap(ZoneMapKind::World);
    EXPECT_EQ(editor.box(kZoneBox), QStringLiteral("04"));
    EXPECT_FALSE(FormLoaded<MappaMondo>());
}

// The key is read from the last k characters of the code, up to the first that is no digit.
// A02277a with k 2 leaves "7a" and gives 7; A022710a leaves "0a" and gives 0, not 10; A0018 with k
// 3 leaves "018" and gives 18. A code shorter than k is used whole, and one with no digits, such
// as B, gives 0.
TEST(ZoneCodeKey, TakesTheLeadingDigitsOfTheCodesLastCharacters) {
    const struct {
        const char* text;
        int k;
        int key;
    } cases[] = {{"A0227 - Atlantico nord-orientale", 2, 27},
                 {"A02277a - Mare d'Irlanda", 2, 7},
                 {"A022710a - Azores grounds", 2, 0},
                 {"A0018 - Mar Artico", 3, 18},
                 {"B - Prodotto della pesca in acqua dolce", 3, 0},
                 {"04 - Acque interne", 3, 4},
                 {"7", 2, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(ZoneCodeKey(ZoneCode(QString::fromUtf8(c.text)), c.k), c.key) << c.text;
}
