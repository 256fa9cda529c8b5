#pragma once
// The windows of other parts of the program that the day-book editor opens:
// the registry and reference-list pickers, the zone maps, the settings
// windows and the entry presets. Those parts build after the editor, so the
// editor reaches them through this one table of functions, which the program
// fills once at start (src/app/ProgramWiring.cpp) and tests fill with their
// own stand-ins. An empty entry says that its window is not available (a
// preset loader then gives "not applied", the credit-note window "not
// confirmed").
//
// Every opener shows its window modally and returns when it has closed or
// hidden; the editor does its own disabling, top-most handling and focus
// moves around it.

#include "core/EditorLink.h"
#include "core/Hooks.h"

#include <QString>

// The zone maps of the "Mappe" menu and of F1 / F11.
enum class EditorZoneMap { Mediterranean, NorthEastAtlantic, World };

struct EditorCommands {
    // ---- registries
    Hook<void()> showSupplierList{"showSupplierList", "Fornitori"}; // ">>" of the supplier
    Hook<void()> showCustomerList{"showCustomerList", "Clienti"};   // placed beside the editor
    // ---- reference lists
    Hook<void()> showSpeciesList{"showSpeciesList", "Descrizioni"}; // beside the editor
    Hook<void()> showZoneList{"showZoneList", "Zona"};
    Hook<void()> showOriginList{"showOriginList", "Provenienza"};
    Hook<void(int kind)> showCodeList{"showCodeList", "MetodoPesca"}; // for CodeListKind 1..7
    Hook<void(EditorZoneMap)> showZoneMap{"showZoneMap", "Mappa"};    // Mappa27, MappaMondo
    Hook<void()> closeWorldMap{"closeWorldMap", "MappaMondo"};        // closed if a map opened it
    // ---- settings ("Pref.")
    Hook<void()> showPreferences{"showPreferences", "Preferenze"};
    Hook<void()> showSanitaryDocSettings{"showSanitaryDocSettings", "DimDDT"};
    Hook<void()> showInvoiceFooterTexts{"showInvoiceFooterTexts", "Personalizza_Fattura"};
    Hook<void()> showListColours{"showListColours", "Colori"};
    // ---- entry presets, lots and credit notes
    // True when the preset of that code exists and was applied to the boxes.
    Hook<bool(const QString& code)> loadSupplierPreset{"loadSupplierPreset", "DescPreFOR"};
    Hook<bool(const QString& code)> loadSpeciesPreset{"loadSpeciesPreset", "DescPre"};
    Hook<void()> showSpeciesPresets{"showSpeciesPresets", "DescPre"};
    Hook<void()> showSupplierPresets{"showSupplierPresets", "DescPreFOR"};
    Hook<void()> storeSupplierPreset{"storeSupplierPreset", "Command40"};
    Hook<void()> storeSpeciesPreset{"storeSpeciesPreset", "Command41"};
    Hook<void()> showDefaultLots{"showDefaultLots", "Lotti_predefiniti"};
    // NotaAcc; true when the user confirmed it (it wrote the amount without
    // sign into the price box, the invoice reference and "NA").
    Hook<bool(CreditNoteLine)> showCreditNote{"showCreditNote", "NotaAcc"};

    // ---- documents and statistics (the editor does the hiding, disabling
    // and top-most handling around them and sets the mode variables first;
    // for an entry still empty it says that the command's window is not
    // available)
    Hook<void()> showTransportDocs{"showTransportDocs", "Zsani"}; // (whole day or one customer)
    Hook<void()> showOneRowDoc{"showOneRowDoc", "Zsani1R"};       // (SelectedRowData)
    Hook<void()> showSaleAccounts{"showSaleAccounts", "Zvendita"};
    Hook<void()> showManualAccounts{"showManualAccounts", "Zgemmit"}; // (ManualConsignmentNumbers)
    Hook<void()> showDayBookNote{"showDayBookNote", "Znota"};
    Hook<void()> showInvoices{"showInvoices", "ZFatture"};
    Hook<void()> showOperatorInvoices{"showOperatorInvoices",
                                      "ZFattureQUBEX"}; // (InvoicesWithCarrier)
    Hook<void()> showRangeStatistics{"showRangeStatistics", "RXFor"};
    Hook<void()> showCustomerStatistics{"showCustomerStatistics", "RXcli"};
    Hook<void()> showDayStatistics{"showDayStatistics", "Statistica"}; // without blocking
    // Statistica2 ("Stat2"), without blocking; it shows the day list and the
    // editor again when it closes.
    Hook<void()> showPeriodStatistics{"showPeriodStatistics", "Statistica2"};

    template <class Visit> void forEachHook(Visit&& visit) const {
        visit(showSupplierList);
        visit(showCustomerList);
        visit(showSpeciesList);
        visit(showZoneList);
        visit(showOriginList);
        visit(showCodeList);
        visit(showZoneMap);
        visit(closeWorldMap);
        visit(showPreferences);
        visit(showSanitaryDocSettings);
        visit(showInvoiceFooterTexts);
        visit(showListColours);
        visit(loadSupplierPreset);
        visit(loadSpeciesPreset);
        visit(showSpeciesPresets);
        visit(showSupplierPresets);
        visit(storeSupplierPreset);
        visit(storeSpeciesPreset);
        visit(showDefaultLots);
        visit(showCreditNote);
        visit(showTransportDocs);
        visit(showOneRowDoc);
        visit(showSaleAccounts);
        visit(showManualAccounts);
        visit(showDayBookNote);
        visit(showInvoices);
        visit(showOperatorInvoices);
        visit(showRangeStatistics);
        visit(showCustomerStatistics);
        visit(showDayStatistics);
        visit(showPeriodStatistics);
    }
};
HOOK_TABLE_SIZE(EditorCommands, 31);

// The table in force.
EditorCommands& EditorHooks();
// Replaces the whole table (resetProgramState() empties it).
void SetEditorCommands(EditorCommands commands);
