#pragma once
// The windows of other parts of the program that the day-book editor opens:
// the registry and reference-list pickers, the zone maps, the settings
// windows and the entry presets. Those parts build after the editor, so the
// editor reaches them through this one table of functions, which the program
// fills once at start (src/app/EditorWiring.cpp) and tests fill with their
// own stand-ins. An empty entry does nothing (a preset loader then reports
// "not applied", the credit-note window "not confirmed").
//
// Every opener shows its window modally and returns when it has closed or
// hidden; the editor does its own disabling, top-most handling and focus
// moves around it.

#include <QString>

#include <functional>

// The zone maps of the "Mappe" menu and of F1 / F11.
enum class EditorZoneMap { Mediterranean, NorthEastAtlantic, World };

struct EditorCommands {
    // ---- registries
    std::function<void()> showSupplierList; // Fornitori (">>" of the supplier)
    std::function<void()> showCustomerList; // Clienti, placed beside the editor
    // ---- reference lists
    std::function<void()> showSpeciesList;          // Descrizioni, beside the editor
    std::function<void()> showZoneList;             // Zona
    std::function<void()> showOriginList;           // Provenienza
    std::function<void(int kind)> showCodeList;     // MetodoPesca for CodeListKind 1..7
    std::function<void(EditorZoneMap)> showZoneMap; // Mappa, Mappa27, MappaMondo
    std::function<void()> closeWorldMap;            // MappaMondo closed if a map opened it
    // ---- settings ("Pref.")
    std::function<void()> showPreferences;         // Preferenze
    std::function<void()> showSanitaryDocSettings; // DimDDT
    std::function<void()> showInvoiceFooterTexts;  // Personalizza_Fattura
    std::function<void()> showListColours;         // Colori
    // ---- entry presets, lots and credit notes
    // 0 when the preset of that code exists and was applied to the boxes.
    std::function<int(const QString& code)> loadSupplierPreset;
    std::function<int(const QString& code)> loadSpeciesPreset;
    std::function<void()> showSpeciesPresets;  // DescPre
    std::function<void()> showSupplierPresets; // DescPreFOR
    std::function<void()> storeSupplierPreset; // Command40
    std::function<void()> storeSpeciesPreset;  // Command41
    std::function<void()> showDefaultLots;     // Lotti_predefiniti
    // NotaAcc; true when the user confirmed it (it wrote the amount without
    // sign into the price box, the invoice reference and "NA").
    std::function<bool()> showCreditNote;

    // ---- documents and statistics (the editor does the hiding, disabling
    // and top-most handling around them and sets the mode variables first;
    // for an entry still empty it says that the command's window is not
    // available)
    std::function<void()> showTransportDocs;      // Zsani (whole day or one customer)
    std::function<void()> showOneRowDoc;          // Zsani1R (SelectedRowData)
    std::function<void()> showSaleAccounts;       // Zvendita
    std::function<void()> showManualAccounts;     // Zgemmit (ManualConsignmentNumbers)
    std::function<void()> showDayBookNote;        // Znota
    std::function<void()> showInvoices;          // ZFatture
    std::function<void()> showOperatorInvoices;  // ZFattureQUBEX (InvoicesWithCarrier)
    std::function<void()> showRangeStatistics;    // RXFor
    std::function<void()> showCustomerStatistics; // RXcli
    std::function<void()> showDayStatistics;      // Statistica, without blocking
    // Statistica2 ("Stat2"), without blocking; it shows the day list and the
    // editor again when it closes.
    std::function<void()> showPeriodStatistics;
};

// The table in force.
EditorCommands& EditorHooks();
// Replaces the whole table (resetProgramState() empties it).
void SetEditorCommands(EditorCommands commands);
