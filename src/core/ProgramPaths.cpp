/*
 * Fills the program-wide records with their start values and builds the path of each data file
 * from one program folder. The values go into Vals(), Firm(), Settings(), Paths() and Data(),
 * which other code then reads: the settings loader, for one, takes its section name, line break
 * and settings file path from here. InitProgramPaths therefore has to run before
 * LoadHeaderSettings and LoadSettings, which later replace several of these start values.
 */
#include "core/ProgramPaths.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Paths.h"

#include <QDate>

// Can be called again, but doing so puts the stall number, font sizes, oval width and day-list
// view back to their start values, over anything LoadSettings has read.
void SetProgramValues() {
    ProgramValues& v = Vals();
    v.PointChar = QStringLiteral(".");
    v.CommaChar = QStringLiteral(",");
    v.SpaceChar = QStringLiteral(" ");
    v.ZeroChar = QStringLiteral("0");
    v.NewLine = QStringLiteral("\r\n");
    v.FieldSeparator = QStringLiteral("\t");
    v.MarketExportSeparator = QStringLiteral(";");
    v.SettingsSection = QStringLiteral("VELMO");
    Firm().StallNumber = QStringLiteral("  ");
    v.PlaceholderRowText = QStringLiteral("Modificare questa riga...");
    v.UnspecifiedText = QStringLiteral("non specificato");
    v.Blanks30 = QString(30, QLatin1Char(' '));
    v.Blanks20 = QString(20, QLatin1Char(' '));
    v.ColumnBar = QStringLiteral(" | ");

    SettingsRecord& s = Settings();
    s.LabelFontSize = 8;
    s.ListFontSize = 8;
    s.EditorFontSize = 8;
    s.OvalLineWidth = 1;

    v.Today = QDate::currentDate();
    v.UseWorkingCopy = kFalse;
    v.EditorOpen = kFalse;
    v.SupplierPickForConsignment = kFalse;
    v.AddsSinceSave = 0;

    // A program folder given relative is made absolute now, once: every
    // path made from it stays good whatever the current folder becomes.
    plat::FixAppFolder();
    // Taken after FixAppFolder, so that the folder stored here is already the absolute one.
    Paths().AppFolder = plat::AppFolder();
    v.ReferenceListIndex = 0;
    v.FreshwaterTextDefault = QStringLiteral("Prodotto della Pesca in Acque Dolci, ");
    v.FarmedTextDefault = QStringLiteral("Allevato, ");
    s.DayListView = QStringLiteral("NOTA");
    v.StandardFormHeight = 8820;

    // The empty first entry holds index 0, so "Esclusi" stands at index 1.
    Data().ExcludedCodes = QStringList{QString(), QStringLiteral("Esclusi")};
    v.DebugMessages = kFalse;
}

// The paths are plain copies joined once: after a change of AppFolder this must run again, or they
// keep pointing into the former folder.
void SetFilePaths() {
    FilePaths& p = Paths();
    // A folder already set is kept; only an empty one is fetched here.
    if (p.AppFolder.isEmpty()) p.AppFolder = plat::AppFolder();
    auto at = [&](const char* name) { return JoinPath(p.AppFolder, QString::fromLatin1(name)); };

    p.SettingsFilePath = at("Velmor_2020.ini");
    p.OldSettingsFilePath = at("Velmor_32.ini");
    p.ListGeneratorPath = at("Velmor_2020_Descri.exe");
    p.AllergensFilePath = at("_2020_Allergeni.txt");
    p.ImportedDescriptionsFilePath = at("_2020_Descri32_Brusk.txt");
    p.OldSpeciesFilePath = at("_Descri32.txt");
    p.OldFirmHeaderFilePath = at("RAGIONE.txt");
    p.FirmHeaderFilePath = at("_2020_RAGIONE.txt");
    p.SuppliersFilePath = at("_2020_Fornitori.txt");
    p.BoatsFilePath = at("_2020_Barca.txt");
    p.FishingGearFilePath = at("_2020_MetodoPesca.txt");
    p.SizesFilePath = at("_2020_Pezzatura.txt");
    p.PhysicalStatesFilePath = at("_2020_StatoFisico.txt");
    p.ProcessingFilePath = at("_2020_Lavorazione.txt");
    p.PresentationsFilePath = at("_2020_Presentazione.txt");
    p.OriginsFilePath = at("_2020_Proveni.txt");
    p.ZonesFilePath = at("_2020_Zona.txt");
    p.LastNumbersFilePath = at("_2020_ncv.txt");
    p.CarriersFilePath = at("_2020_Vettori.txt");
    p.SpeciesFilePath = at("_2020_Descri32.txt");
    p.PrivacyTextFilePath = at("_2020_Privacy.txt");
    p.ExcludedFilePath = at("_Esclusi.txt");
    p.OldCustomersFilePath = at("_Client32.txt");
    p.CustomersFilePath = at("_2020_Client32.txt");
    p.OldestCustomersFilePath = at("Clienti.txt");
    p.BankCustomersFilePath = at("_CLIENTI_Anag_banca.txt");
    p.BankFolder = at("XBanca");
    p.SpeciesPresetFolder = at("PREDEF");
    p.SupplierPresetFolder = at("PREDEF_FOR");
}

// The order matters, because the second call builds on the AppFolder the first one stores.
void InitProgramPaths() {
    SetProgramValues();
    SetFilePaths();
}
