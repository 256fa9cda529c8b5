// The program's wiring: every entry of every table is filled, an entry left
// empty names itself when it is called, the data store's windows reach their
// owners, and the entry checks ask the registries' excluded list.

#include "app/ProgramWiring.h"
#include "consignment/ControlloCV.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "reflists/Zona.h"
#include "statistics/KiliMese.h"
#include "store/RecordFields.h"
#include "TestSupport.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// "Table::entry" of every empty entry of the wiring.
QStringList emptyEntries(const ProgramWiring& wiring) {
    QStringList empty;
    wiring.forEachTable([&](const char* table, const auto& hooks) {
        hooks.forEachHook([&](const auto& entry) {
            if (!entry)
                empty.append(QString::fromLatin1(table) + QStringLiteral("::") +
                             QString::fromLatin1(entry.name()));
        });
    });
    return empty;
}

TEST(ProgramWiring, FillsEveryEntryOfEveryTable) {
    // The walk reaches the entries of the tables, from the first to the last.
    const QStringList unfilled = emptyEntries(ProgramWiring{});
    for (const char* entry :
         {"MainWindowHooks::startup", "EditorLinkHooks::box", "StoreWindowHooks::originPicker",
          "DayListHooks::focusStatisticsWindow", "EditorWindowHooks::closed",
          "EntryRuleHooks::excludedCodeCheck", "EditorCommands::showSupplierList",
          "EditorCommands::showPeriodStatistics", "StartFormHooks::consignmentCheckWindow",
          "PresetEditorHooks::numericPresetCodes"})
        EXPECT_TRUE(unfilled.contains(QLatin1String(entry))) << entry;

    for (const QString& entry : emptyEntries(BuildProgramWiring()))
        ADD_FAILURE() << entry.toStdString() << " is empty in the program's wiring";
}

TEST(ProgramWiring, AnEmptyEntryNamesItsWindowWhenCalled) {
    struct Case {
        std::function<void()> call;
        QString message;
    };
    const EditorCommands editor;
    const StartFormHooks start;
    const MainWindowHooks main;
    const Case cases[] = {
        {[&] { editor.showSupplierList(); }, "Finestra non disponibile: Fornitori"},
        {[&] { editor.showZoneMap(EditorZoneMap::World); }, "Finestra non disponibile: Mappa"},
        {[&] { EXPECT_FALSE(editor.showCreditNote(CreditNoteLine::NewLine)); },
         "Finestra non disponibile: NotaAcc"},
        {[&] { EXPECT_EQ(start.monthlyKilosWindow(), nullptr); },
         "Finestra non disponibile: KiliMese"},
        {[&] { main.showStartForm(); }, "Finestra non disponibile: B_Inizio"},
    };
    for (const Case& c : cases) {
        plat::DialogScript::clear();
        plat::DialogScript::answer(plat::vbOK);
        c.call();
        ASSERT_EQ(plat::DialogScript::messages().size(), 1) << c.message.toStdString();
        EXPECT_EQ(plat::DialogScript::messages().first(), c.message);
        EXPECT_EQ(plat::DialogScript::log().first().buttons, plat::vbExclamation);
    }
}

TEST(ProgramWiring, RoutesTheStoresWindowsAndTheExcludedCheck) {
    InstallProgramWiring();
    // The zone picker goes to its window.
    SetStoreWindowVisible(StoreWindow::ZonePicker, true);
    ASSERT_TRUE(FormLoaded<Zona>());
    EXPECT_TRUE(TheForm<Zona>().isVisible());
    SetStoreWindowVisible(StoreWindow::ZonePicker, false);
    EXPECT_FALSE(TheForm<Zona>().isVisible());
    UnloadForm<Zona>();

    // A preset code too short is reported as not applied.
    EXPECT_FALSE(EditorHooks().loadSupplierPreset(QStringLiteral("1")));

    // The excluded customers of the registries' list.
    Data().ExcludedCodes = {QString(), QStringLiteral("12345"), QStringLiteral("_r_54321")};
    EXPECT_EQ(IsExcludedCustomerCode(QStringLiteral("12345")), 999);
    EXPECT_EQ(IsExcludedCustomerCode(QStringLiteral("54321")), 0);
    // A customer flagged in its own record is excluded by the same rule the
    // invoice windows follow, but its lines are not refused.
    Data().Customers.resize(CustomerField::Excluded, 2);
    Data().Customers(CustomerField::Code, 1) = QStringLiteral("54321");
    Data().Customers(CustomerField::Excluded, 1) = QStringLiteral(" escluso ");
    Data().Customers(CustomerField::Code, 2) = QStringLiteral("11111");
    Data().Customers(CustomerField::Excluded, 2) = QStringLiteral("-");
    EXPECT_EQ(IsExcludedCustomerCode(QStringLiteral("54321")), 1);
    EXPECT_EQ(IsExcludedCustomerCode(QStringLiteral("11111")), 0);
    EXPECT_EQ(IsExcludedCustomerCode(QStringLiteral("12345")), 999);
}

// A wiring slip (an entry given another window's opener) shows as the wrong
// window opening.
TEST(ProgramWiring, EntriesOpenTheirOwnWindows) {
    TempAppFolder app;
    Paths().AppFolder = app.path();
    Paths().SettingsFilePath = app.file(QStringLiteral("Velmor_2020.ini"));
    const ProgramWiring wiring = BuildProgramWiring();
    const struct {
        const char* entry;
        const Hook<void()>& open;
        QString window;
    } modal[] = {
        {"showPreferences", wiring.editor.showPreferences, "Preferenze"},
        {"showListColours", wiring.editor.showListColours, "Colori"},
        {"showSanitaryDocSettings", wiring.editor.showSanitaryDocSettings, "DimDDT"},
        {"showInvoiceFooterTexts", wiring.editor.showInvoiceFooterTexts, "Personalizza_Fattura"},
    };
    for (const auto& c : modal) {
        QString opened;
        plat::DialogScript::modal([&](QWidget* w) {
            opened = w->objectName();
            w->close();
        });
        c.open();
        EXPECT_EQ(opened, c.window) << c.entry;
    }

    // The start form's windows come back unshown.
    QWidget* kilos = wiring.startForm.monthlyKilosWindow();
    ASSERT_NE(kilos, nullptr);
    EXPECT_EQ(kilos->objectName(), QStringLiteral("KiliMese"));
    UnloadForm<KiliMese>();
    QWidget* check = wiring.startForm.consignmentCheckWindow();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->objectName(), QStringLiteral("ControlloCV"));
    UnloadForm<ControlloCV>();
}

TEST(ProgramWiring, ResetEmptiesTheTables) {
    InstallProgramWiring();
    resetProgramState();
    EXPECT_FALSE(EditorHooks().showSupplierList);
    // The editor is no longer linked.
    EXPECT_EQ(EditorWindow(), nullptr);
}

} // namespace
