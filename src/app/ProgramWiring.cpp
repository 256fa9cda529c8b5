#include "app/ProgramWiring.h"

#include "consignment/ControlloCV.h"
#include "consignment/Zgemmit.h"
#include "consignment/Zvendita.h"
#include "core/Form.h"
#include "core/Albero2.h"
#include "editor/Edita.h"
#include "editor/EditorCommands.h"
#include "editor/EntryRules.h"
#include "notes/Znota.h"
#include "invoices/ZFatture.h"
#include "invoices/ZFattureQUBEX.h"
#include "presets/NotaAcc.h"
#include "presets/Lotti_predefiniti.h"
#include "presets/PresetFiles.h"
#include "presets/PresetListWindows.h"
#include "reflists/MapWindows.h"
#include "reflists/ReferencePickers.h"
#include "registries/CustomerWindows.h"
#include "registries/ExcludedCodes.h"
#include "registries/RegistryWindows.h"
#include "registries/SupplierWindows.h"
#include "settings/SettingsWindows.h"
#include "start/B_Inizio.h"
#include "statistics/KiliMese.h"
#include "statistics/RXFor.h"
#include "statistics/RXcli.h"
#include "statistics/Statistica.h"
#include "statistics/Statistica2.h"
#include "store/StoreWindows.h"
#include "transport/TransportWindows.h"

namespace {

ZoneMapKind mapKind(EditorZoneMap map) {
    switch (map) {
    case EditorZoneMap::Mediterranean:
        return ZoneMapKind::Mediterranean;
    case EditorZoneMap::NorthEastAtlantic:
        return ZoneMapKind::NorthEastAtlantic;
    case EditorZoneMap::World:
        break;
    }
    return ZoneMapKind::World;
}

} // namespace

void InstallProgramWiring() {
    // The windows the day-book editor opens.
    EditorCommands c;
    c.showSupplierList = [] { ShowSupplierList(); };
    c.showCustomerList = [] { ShowCustomerList(true); };
    c.showSpeciesList = [] { ShowSpeciesPicker(); };
    c.showZoneList = [] { ShowZonePicker(); };
    c.showOriginList = [] { ShowOriginPicker(); };
    c.showCodeList = [](int kind) { ShowCodeListPicker(kind); };
    c.showZoneMap = [](EditorZoneMap map) { ShowZoneMap(mapKind(map)); };
    c.closeWorldMap = [] { UnloadForm<MappaMondo>(); };
    c.showPreferences = [] { ShowPreferences(); };
    c.showSanitaryDocSettings = [] { ShowSanitaryDocSettings(); };
    c.showInvoiceFooterTexts = [] { ShowInvoiceFooterTexts(); };
    c.showListColours = [] { ShowListColours(); };
    c.loadSupplierPreset = [](const QString& code) {
        QString typed = code;
        return int(LoadSupplierPreset(typed));
    };
    c.loadSpeciesPreset = [](const QString& code) {
        QString typed = code;
        return int(LoadSpeciesPreset(typed));
    };
    c.showSpeciesPresets = [] { ShowSpeciesPresets(); };
    c.showSupplierPresets = [] { ShowSupplierPresets(); };
    c.storeSupplierPreset = [] { StoreSupplierPreset(); };
    c.storeSpeciesPreset = [] { StoreSpeciesPreset(); };
    c.showDefaultLots = [] { ShowDefaultLots(); };
    c.showCreditNote = [] { return ShowCreditNoteEntry(); };
    c.showDayBookNote = [] { ShowDayBookNote(); };
    c.showSaleAccounts = [] { ShowSaleAccounts(); };
    c.showInvoices = [] { ShowInvoiceWindow(); };
    c.showTransportDocs = [] { ShowTransportDocs(); };
    c.showOneRowDoc = [] { ShowOneRowDoc(); };
    c.showRangeStatistics = [] { ShowRangeStatistics(); };
    c.showCustomerStatistics = [] { ShowCustomerStatistics(); };
    c.showDayStatistics = [] { ShowDayStatistics(); };
    c.showPeriodStatistics = [] { ShowPeriodStatistics(); };
    c.showManualAccounts = [] { ShowManualAccounts(); };
    c.showOperatorInvoices = [] { ShowOperatorInvoiceWindow(); };
    SetEditorCommands(std::move(c));

    // What the presets need of the editor.
    PresetEditorHooks presets;
    presets.showEntryStatus = [](const QString& state) {
        if (FormLoaded<Edita>()) TheForm<Edita>().ShowEntryStatus(state);
    };
    presets.numericPresetCodes = [] { return EditorVals().NumericPresetCodes; };
    RegisterPresetEditorHooks(presets);

    // The data store's picker windows belong to the reference lists; the day
    // list and the editor stay with the start module's hook.
    for (StoreWindow w : {StoreWindow::SpeciesList, StoreWindow::ZonePicker,
                          StoreWindow::CodeListPicker, StoreWindow::OriginPicker})
        SetStoreWindowHandler(w, [w](bool visible) { SetReferenceListWindowVisible(w, visible); });

    // The entry checks ask the registries' excluded list, which the start
    // form loads when it opens.
    SetExcludedCodeCheck([](const QString& code) { return CheckExcludedCode(code); });
    StartFormHooks start;
    start.loadExcludedList = [] { LoadExcludedList(); };
    start.consignmentCheckWindow = []() -> QWidget* { return OpenConsignmentCheck(); };
    start.monthlyKilosWindow = []() -> QWidget* { return MonthlyKilosWindow(); };
    SetStartFormHooks(start);

    // Leaving the program discards the pickers.
    SetMainWindowUnloadHook([] {
        UnloadForm<Fornitori>();
        UnloadForm<Clienti>();
        UnloadReferenceListWindows();
    });
}
