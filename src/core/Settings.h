#pragma once
// The settings record: one program-wide variable per key of the settings
// file "Velmor_2020.ini" (section "VELMO"), read once at start by
// LoadHeaderSettings and LoadSettings.
//
// Every variable starts at its key's default, so code that runs before the
// loaders (and tests that do not load a file) sees the values a missing key
// gives. The header lines, letterhead lines, FirmName, AgentCode and
// StallNumber live in Firm() (core/Globals.h).
//
// Kinds: flags are 16-bit, -1 on and 0 off (any other number read is kept);
// integers are 16-bit except the six DocSani_ page values (32-bit); font sizes
// are decimal numbers, VAT rates doubles (percent). Numbered text lines are
// arrays indexed from 1 (index 0 unused), as the letterhead lines are:
// GenericFooter[3] is the footer line of key "Testo_Fattura_3".

#include <QString>

#include <array>

struct SettingsRecord {
    // ---- footer and header texts of documents --------------------------
    QString ConsignmentFooterText;            // Testo_ContoVendita
    std::array<QString, 7> GenericFooter;     // Testo_Fattura_1..6
    std::array<QString, 7> CompleteFooter;    // Testo_Fattura_Completa_1..6
    std::array<QString, 8> SanitaryDocHeader; // DS_intesta1_bolla..DS_intesta7_bolla
    std::array<QString, 7> CustomFooterA;     // Testo_Fattura_Gra_1..6
    std::array<QString, 7> CustomFooterB;     // Testo_Fattura_Gra2_1..6

    // ---- traceability document, approval mark, bank and fee texts ------
    QString SanitaryDocFooter1; // PiedePaginaBolla1
    QString SanitaryDocFooter2; // PiedePaginaBolla2
    QString SanitaryDocTitle;   // TitoloBolla
    QString ApprovalMark;       // StringaCEE
    QString AgentIban1;         // IBANCommissionario1 (trimmed)
    QString AgentIban2;         // IBANCommissionario2 (trimmed)
    QString BankFee;            // AggioBanca
    QString BankFeePercent;     // PercentualeAggioBanca (trimmed)

    // ---- list colours and document options ----------------------------
    short ListTextColour = 2;               // ColoreTesto: 1 white, 2 black, 3 blue, 4 yellow
    short ListBackColour1 = 125;            // Colore1 (red)
    short ListBackColour2 = 125;            // Colore2 (green)
    short ListBackColour3 = 125;            // Colore3 (blue)
    short ConsignmentWithSize = 0;          // FlagCVconPazzatura
    short PrintApprovalMark = -1;           // FlagStringaEE
    short SanitaryDocFooterOn = -1;         // FlagPiedePagina
    short QuorReport = -1;                  // Flag_Quor
    short NewSanitaryDocLayout = -1;        // FlagComponiDDTNuovo
    short PrintAllergens = 0;               // FlagAllergeni
    short SanitaryDocSortOrder = 0;         // flagSortOrder
    short CustomerSanitaryDocButton = 0;    // FlagDSimmediato
    short RowSanitaryDocButton = 0;         // FlagDSimmediatoUR
    short PresetsNoLock = -1;               // FlagNonBloccaMacro
    short RestaurantsMode = 0;              // FlagRistoranti
    short ExpensesPercentInConsignment = 0; // FlagPravon
    short NoteWithoutOrigin = -1;           // FlagC3pn
    short AutoLots = 0;                     // FlagLottiAutomatici
    short CopyCustomNameToComment = 0;      // FlagCopiaNPinCommento
    short InvoicesWithCarrier = 0;          // FlagFatQubex
    short BalanceFromTo = 0;                // FlagSaldoDaA
    short ExtendedInvoices = 0;             // Flag_Fatture_Esteso
    short AutoSave = -1;                    // FlagAutoSalvataggio
    short ScrollBarRight = -1;              // FlagBarra
    short EditConsignment = 0;              // FlagModificaCV
    short ShowConsignmentBoxes = 0;         // FlagCaselleCV
    short ManualConsignmentNumbers = 0;     // FlagCVManuale
    short EditDocNumbers = 0;               // FlagAggDDT
    short PrintOval = -1;                   // FlagEllisse

    // ---- start form, entry, page geometry and print offsets ------------
    short StartFishShown1 = -1;         // v_pesce1
    short StartFishShown2 = 0;          // v_pesce2
    short StartFishShown3 = 0;          // v_pesce3
    short StartFishShown4 = 0;          // v_pesce4
    short LargePresetWindow = 0;        // FlagFinestraMacro
    short DittoButton = 0;              // FlagDetto
    short PresetDate = 0;               // FlagDataMacro
    short ShowKeypad = 0;               // FlagTastierino
    short ClearWeight = 0;              // FlagAzzSoloPeso
    short ClearCustomer = 0;            // FlagAzzCliente
    short MouseMode = 0;                // FlagMouse
    short NoteSignatureChoice = -1;     // FlagFirmaPN (-1 none)
    short ConsignmentPrintLayout = 0;   // FlagStampaFrame
    short NotePrintLayout = 0;          // FlagStampaFramePN
    short ClearPrice = 0;               // FlagAzzeraPrezzo
    short FaoZoneOnTransportDoc = 0;    // FlagFAO
    qint32 SanitaryDocFromRight = 0;    // DocSani_dadestra
    qint32 SanitaryDocPageHeight = 172; // DocSani_AltezzaPagina
    qint32 SanitaryDocPageWidth = 154;  // DocSani_LarghezzaPagina
    qint32 SanitaryDocLogoOffset = 45;  // DocSani_Offset_Logo
    qint32 SanitaryDocAdjust = 15;      // DocSani_Aggiustamento
    qint32 SanitaryDocDestHeight = 0;   // DocSani_AltezzaDest
    short OvalCentreX = 165;            // ellisse_centrox (mm)
    short OvalCentreY = 8;              // ellisse_centroy (mm)
    short ThickOval = -1;               // FlagSpessoreEllisse
    short OvalLineWidth = 10;           // 10 when ThickOval is -1, else 1
    short AutoConsignmentNumbers = -1;  // FlagNumCVAutomatica
    short EditorOption5 = 0;            // Flag5
    short EditorOption6 = 0;            // Flag6
    short EditorOption7 = 1;            // Flag7 (1, not -1, when missing)
    short AutoSaveEvery = 5;            // maxrighesalvate: additions between automatic saves
    short PrintTopOffset = 0;           // DASU3 (mm from the top)
    short PrintSideOffset = 0;          // BORDO3 (mm from the side)

    // ---- texts, font sizes, VAT rates, font and city -------------------
    QString FreshwaterText;                              // StringaB (trimmed)
    QString FarmedText;                                  // StringaC (trimmed)
    QString DayListView = QStringLiteral("NOTA");        // FlagColonneListaVoci
    QString ExportSeparator = QStringLiteral(";");       // sep_exp: ";" or TAB
    double ListFontSize = 12;                            // DimFontListe, 8..14
    double EditorFontSize = 10;                          // DimFontEdita, 8..14
    double DocumentFontSize = 11;                        // DimFont, not above 0 gives 8.25
    double LabelFontSize = 8;                            // DimFontEtichetta
    double VatRate1 = 10;                                // PrimaAliquota
    double VatRate2 = 22;                                // SecondaAliquota
    double VatRate3 = 4;                                 // TerzaAliquota
    QString DocumentFontName = QStringLiteral("Arial");  // fonte
    QString ConsignmentCity = QStringLiteral("Orvanta"); // CittaCV

    SettingsRecord();
};

SettingsRecord& Settings();

// Puts the settings record back to its defaults (called by resetProgramState).
void resetSettings();

// The approval text of the market establishment (default of StringaCEE).
QString DefaultApprovalMark();
// Built-in footer sentence n (1..6) of the generic and complete invoice layouts.
QString BuiltInFooterSentence(int n);

// Reads DS_intesta1..7 and CodiceCOM into Firm(): DocHeader, FirmHeader,
// FirmName, AgentCode.
void LoadHeaderSettings();

// Reads every other key read at start into Settings() (and nposteggio into
// Firm().StallNumber); writes back blank footer lines, Testo_ContoVendita and
// the stall number, which it asks for when it is not above zero.
void LoadSettings();

// Writes one key of the settings file (Paths().SettingsFilePath, section
// Vals().SettingsSection). False when the file cannot be written.
bool WriteSetting(const QString& key, const QString& value);
