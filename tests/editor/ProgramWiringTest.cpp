// The program's wiring: the editor's table of windows is complete for the
// parts that exist, the data store's picker windows reach the reference
// lists while the day list keeps the general hook, and the entry checks ask
// the registries' excluded list.

#include "app/ProgramWiring.h"
#include "core/Globals.h"
#include "editor/EditorCommands.h"
#include "editor/EntryRules.h"
#include "reflists/ZoneWindows.h"
#include "store/StoreWindows.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramWiring, FillsTheEditorsWindowsAndRoutesTheStoresWindows) {
    InstallProgramWiring();
    const EditorCommands& c = EditorHooks();
    EXPECT_TRUE(c.showSupplierList && c.showCustomerList && c.showSpeciesList && c.showZoneList &&
                c.showOriginList && c.showCodeList && c.showZoneMap && c.closeWorldMap);
    EXPECT_TRUE(c.showPreferences && c.showSanitaryDocSettings && c.showInvoiceFooterTexts &&
                c.showListColours);
    EXPECT_TRUE(c.loadSupplierPreset && c.loadSpeciesPreset && c.showSpeciesPresets &&
                c.showSupplierPresets && c.storeSupplierPreset && c.storeSpeciesPreset &&
                c.showDefaultLots && c.showCreditNote);
    // A code too short for a preset is reported as not applied.
    EXPECT_EQ(c.loadSupplierPreset(QStringLiteral("1")), 1);

    // The general hook keeps the day list; the zone picker goes to its window.
    QList<StoreWindow> general;
    SetStoreWindowHook([&](StoreWindow w, bool) { general.append(w); });
    SetStoreWindowVisible(StoreWindow::DayList, true);
    SetStoreWindowVisible(StoreWindow::ZonePicker, true);
    EXPECT_EQ(general, QList<StoreWindow>{StoreWindow::DayList});
    ASSERT_TRUE(FormLoaded<Zona>());
    EXPECT_TRUE(TheForm<Zona>().isVisible());
    SetStoreWindowVisible(StoreWindow::ZonePicker, false);
    EXPECT_FALSE(TheForm<Zona>().isVisible());
    UnloadForm<Zona>();

    // The excluded customers of the registries' list.
    Data().ExcludedCodes = {QString(), QStringLiteral("12345")};
    EXPECT_EQ(IsExcludedCustomerCode(QStringLiteral("12345")), 999);
    EXPECT_EQ(IsExcludedCustomerCode(QStringLiteral("54321")), 0);
}

TEST(ProgramWiring, ResetEmptiesTheTable) {
    InstallProgramWiring();
    resetProgramState();
    EXPECT_FALSE(EditorHooks().showSupplierList);
}

} // namespace
