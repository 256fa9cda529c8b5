#include "app/ProgramWiring.h"

#include "consignment/AccountSummaryFile.h"
#include "consignment/ControlloCV.h"
#include "consignment/Zgemmit.h"
#include "consignment/Zvendita.h"
#include "core/Albero2.h"
#include "core/Form.h"
#include "editor/Edita.h"
#include "editor/EditorCommands.h"
#include "editor/EntryRules.h"
#include "invoices/PageFiles.h"
#include "invoices/ZFatture.h"
#include "invoices/ZFattureQUBEX.h"
#include "notes/Znota.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "presets/DescPre.h"
#include "presets/DescPreFOR.h"
#include "presets/Lotti_predefiniti.h"
#include "presets/NotaAcc.h"
#include "presets/PresetFiles.h"
#include "reflists/MappaMondo.h"
#include "reflists/ReferencePickers.h"
#include "reflists/ZoneMapForm.h"
#include "registries/Clienti.h"
#include "registries/ExcludedCodes.h"
#include "registries/Fornitori.h"
#include "registries/RegistryWindows.h"
#include "settings/SettingsWindows.h"
#include "start/ProgramStart.h"
#include "statistics/KiliMese.h"
#include "statistics/RXcli.h"
#include "statistics/RXFor.h"
#include "statistics/Statistica.h"
#include "statistics/Statistica2.h"
#include "transport/TransportWindows.h"

#include <QLineEdit>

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

// The open statistics window (the period one before the day one) takes the
// focus back from the day list.
template <class Window> bool focusIfOpen() {
    if (!FormLoaded<Window>() || !TheForm<Window>().isVisible()) return false;
    TheForm<Window>().activateWindow();
    TheForm<Window>().setFocus();
    return true;
}

void fillEditorCommands(EditorCommands& c) {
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
    c.loadSupplierPreset = [](const QString& code) { return LoadSupplierPreset(code); };
    c.loadSpeciesPreset = [](const QString& code) { return LoadSpeciesPreset(code); };
    c.showSpeciesPresets = [] { ShowSpeciesPresets(); };
    c.showSupplierPresets = [] { ShowSupplierPresets(); };
    c.storeSupplierPreset = [] { StoreSupplierPreset(); };
    c.storeSpeciesPreset = [] { StoreSpeciesPreset(); };
    c.showDefaultLots = [] { ShowDefaultLots(); };
    c.showCreditNote = [](CreditNoteLine line) { return ShowCreditNoteEntry(line); };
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
}

// The installer of each table.
void install(const MainWindowHooks& t) {
    SetMainWindowHooks(t);
}
void install(const EditorLinkHooks& t) {
    SetEditorLinkHooks(t);
}
void install(const StoreWindowHooks& t) {
    SetStoreWindowHooks(t);
}
void install(const DayListHooks& t) {
    SetDayListHooks(t);
}
void install(const EditorWindowHooks& t) {
    SetEditorWindowHooks(t);
}
void install(const EntryRuleHooks& t) {
    SetEntryRuleHooks(t);
}
void install(const EditorCommands& t) {
    SetEditorCommands(t);
}
void install(const StartFormHooks& t) {
    SetStartFormHooks(t);
}
void install(const PresetEditorHooks& t) {
    SetPresetEditorHooks(t);
}

} // namespace

ProgramWiring BuildProgramWiring() {
    ProgramWiring w;

    // The main window runs start-up, holds the day list and the start form,
    // and on leaving the program discards the pickers.
    // What a print cut short left unfinished (its pages, the accounts' summary
    // files and the register) is finished or told once the main window is on
    // the screen, before the start form: the first window needs none of it,
    // and nothing can be done in the program before the start form is there.
    w.mainWindow.startup = [] { StartupInit(); };
    w.mainWindow.loadDayList = [] { TheDayList(); };
    w.mainWindow.showStartForm = [] {
        const QStringList pagesLeft = FinishPageCleanUps(plat::AppFolder());
        if (!pagesLeft.isEmpty())
            plat::MsgBox(pagesLeft.join(QStringLiteral("\r\n\r\n")), plat::vbExclamation);
        TellAccountsWithoutSummary();
        ShowStartForm();
    };
    w.mainWindow.unloadWindows = [] {
        UnloadForm<Fornitori>();
        UnloadForm<Clienti>();
        UnloadReferenceListWindows();
    };

    // Windows reach the editor's boxes, creating the editor when needed.
    w.editorLink.box = [](int k) -> QLineEdit* { return TheEditor().Text1[size_t(k)]; };
    w.editorLink.window = []() -> QWidget* {
        return FormLoaded<Edita>() ? &TheForm<Edita>() : nullptr;
    };

    // The data store's windows: the day list and the editor, and the
    // reference lists' pickers.
    w.storeWindows.dayList = [](bool visible) { SetDayListVisible(visible); };
    w.storeWindows.editor = [](bool visible) {
        if (QWidget* editor = EditorWindow()) editor->setVisible(visible);
    };
    auto picker = [](StoreWindow kind) {
        return [kind](bool visible) { SetReferenceListWindowVisible(kind, visible); };
    };
    w.storeWindows.speciesList = picker(StoreWindow::SpeciesList);
    w.storeWindows.zonePicker = picker(StoreWindow::ZonePicker);
    w.storeWindows.codeListPicker = picker(StoreWindow::CodeListPicker);
    w.storeWindows.originPicker = picker(StoreWindow::OriginPicker);

    // Where the day list sends the focus, and what follows the editor.
    w.dayList.focusStatisticsWindow = [] {
        if (!focusIfOpen<Statistica2>()) focusIfOpen<Statistica>();
    };
    w.dayList.focusStartForm = [] { FocusStartForm(); };
    w.editorWindow.closed = [] { ShowStartForm(); };

    // The entry checks ask the registries' excluded list, which the start
    // form loads when it opens.
    w.entryRules.excludedCodeCheck = [](const QString& code) {
        return ExcludedCustomerCheck(code);
    };
    w.startForm.loadExcludedList = [] { LoadExcludedList(); };
    w.startForm.consignmentCheckWindow = []() -> QWidget* { return OpenConsignmentCheck(); };
    w.startForm.monthlyKilosWindow = []() -> QWidget* { return MonthlyKilosWindow(); };

    // The windows the day-book editor opens.
    fillEditorCommands(w.editor);

    // What the presets need of the editor.
    w.presets.showEntryStatus = [](const QString& state) {
        if (FormLoaded<Edita>()) TheForm<Edita>().ShowEntryStatus(state);
    };
    w.presets.numericPresetCodes = [] { return EditorVals().NumericPresetCodes; };
    return w;
}

void InstallProgramWiring() {
    BuildProgramWiring().forEachTable([](const char*, const auto& table) { install(table); });
}
