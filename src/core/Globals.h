#pragma once
// Program-wide state owned by the program core, grouped by owner. Every
// window and module reads these by the names used throughout the program.
// resetProgramState() puts all of it back to its values before start-up.

#include "core/TextTable.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

// Fixed texts, flags and counters set at start.
struct ProgramValues {
    QString PointChar = QStringLiteral(".");
    QString CommaChar = QStringLiteral(",");
    QString SpaceChar = QStringLiteral(" ");
    QString ZeroChar = QStringLiteral("0");
    QString NewLine = QStringLiteral("\r\n");
    QString FieldSeparator = QStringLiteral("\t");
    QString MarketExportSeparator = QStringLiteral(";");
    QString SettingsSection = QStringLiteral("VELMO");
    QString PlaceholderRowText = QStringLiteral("Modificare questa riga...");
    QString UnspecifiedText = QStringLiteral("non specificato");
    QString Blanks30 = QString(30, QLatin1Char(' '));
    QString Blanks20 = QString(20, QLatin1Char(' '));
    QString ColumnBar = QStringLiteral(" | ");
    QString FreshwaterTextDefault = QStringLiteral("Prodotto della Pesca in Acque Dolci, ");
    QString FarmedTextDefault = QStringLiteral("Allevato, ");
    int StandardFormHeight = 8820; // twips

    QDate Today = QDate::currentDate();
    short UseWorkingCopy = 0; // 0 False, -1 True
    short EditorOpen = 0;
    short SupplierPickForConsignment = 0;
    short DebugMessages = 0;
    int AddsSinceSave = 0;
    int ReferenceListIndex = 0;
    short MsgAnswer = 0; // answer of the last confirmation box (2 = Cancel)

    // Set by later steps of start-up.
    int DayBookFieldCount = 35;
    QStringList DayBookFieldTitles; // position k: title of field k+1
    QString LotDateText;            // "yymmdd" of the previous day
    QString DecimalSeparator;       // the system's decimal character
    QString ForeignDecimalChar;     // the other one of "." and ","
};

// Full paths of the data files, folders and the list generator; set once at
// start from AppFolder.
struct FilePaths {
    QString AppFolder;
    QString SettingsFilePath, OldSettingsFilePath, ListGeneratorPath;
    QString AllergensFilePath, ImportedDescriptionsFilePath, OldSpeciesFilePath;
    QString OldFirmHeaderFilePath, FirmHeaderFilePath, SuppliersFilePath, BoatsFilePath;
    QString FishingGearFilePath, SizesFilePath, PhysicalStatesFilePath, ProcessingFilePath;
    QString PresentationsFilePath, OriginsFilePath, ZonesFilePath, LastNumbersFilePath;
    QString CarriersFilePath, SpeciesFilePath, PrivacyTextFilePath, ExcludedFilePath;
    QString OldCustomersFilePath, CustomersFilePath, OldestCustomersFilePath, BankCustomersFilePath;
    QString BankFolder, SpeciesPresetFolder, SupplierPresetFolder;
};

// The day being worked on.
struct ChosenDay {
    QString DayKey;      // "yyyymmdd"
    QString DayDateText; // "dd/mm/yyyy"
    QString DayYear;     // "yyyy"
    QString YearFolder;  // AppFolder + year
    QString DayFilePath; // the day file (".txt", or ".dat" in working-copy mode)
};

// Letterhead and identity of the firm. Index 1..7 (index 0 unused).
struct FirmIdentity {
    std::array<QString, 8> FirmHeader;
    std::array<QString, 8> DocHeader;
    QString FirmName;
    QString AgentCode;
    QString StallNumber = QStringLiteral("  ");
};

// Last document numbers, kept in the last-numbers file.
struct LastNumbers {
    qint32 LastConsignmentNumber = 0;
    qint32 LastTransportDocNumber = 0;
    qint32 LastCreditNoteNumber = 0;
    qint32 LastInvoiceNumber = 0;
};

// The tables in memory: the day book and every registry and reference list.
struct DataTables {
    TextTable DayBookTable; // 35 fields
    TextTable WorkTable;    // sorted, filtered or grouped copies
    bool DayBookChanged = false;

    TextTable Customers;            // 12 fields
    TextTable Suppliers;            // 9 fields
    TextTable Carriers;             // 3 fields
    TextTable Species;              // 8 fields
    TextTable ImportedDescriptions; // 8 fields
    TextTable Zones;                // 2 fields

    // One-column lists, positions 0..count-1.
    QStringList FishingGears, Sizes, PhysicalStates, Processings, Presentations, Boats, Allergens;
    QStringList Origins;
    QStringList ExcludedCodes = {QString(), QStringLiteral("Esclusi")};
};

// Window-to-window mode variables and requests.
struct WindowModes {
    int CodeListKind = 0; // 1..7: which code list the code-list picker serves
    short CarrierPickForSanitaryDoc = 0;
    // True while the day-book note window is open: the customer list then only
    // browses (its copy writes nothing). Set and cleared by the note window,
    // cleared by the editor when it loads.
    short CustomerPickForNote = 0;
    // The customer list position (from 0) the customer editor opens on; -1 for
    // none. Set by the customer list and the document windows before they open
    // the customer editor.
    int SelectedCustomerIndex = -1;
    short SanitaryDocForCustomer = 0;
    short SanitaryDocForRow = 0;
    QStringList SelectedRowData;
    QString TransferMode, TransferDrive;
    QString ResultFileName, ResultFilePath;
    short ListsReloaded = 0;
};

ProgramValues& Vals();
FilePaths& Paths();
ChosenDay& Day();
FirmIdentity& Firm();
LastNumbers& Numbers();
DataTables& Data();
WindowModes& Modes();

// Puts every program-wide value of the core back to its value before start-up
// (the settings record included). Subsystems with state of their own register
// a reset of their own here.
void resetProgramState();
void registerStateReset(void (*reset)());

// A module's own program-wide value of type T: made as T{} on first use, and
// put back to T{} by resetProgramState(). There is one value per type, so T
// should be a type the module owns (its hooks, or a struct of its own file).
template <class T> T& ProgramState() {
    static T state = [] {
        registerStateReset([] { ProgramState<T>() = T{}; });
        return T{};
    }();
    return state;
}

// True and False as the program stores them.
constexpr short kTrue = -1;
constexpr short kFalse = 0;
