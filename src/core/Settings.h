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
#include <span>

// ---- the keys of the settings file ------------------------------------------
//
// Every key the program reads or writes has one entry here: its spelling,
// its kind and the value a missing key reads as (written as the file holds
// it). Keys match without regard to case, so an existing key keeps the
// spelling it has in the file when it is written; a key written for the first
// time takes the spelling of its entry. Windows read and write the keys only
// through these entries and the typed functions below.

enum class SettingKind {
    Flag,    // -1 on, 0 off (any other number read is kept)
    Integer, // a whole number
    Number,  // a decimal number with "." as the decimal point
    Text,    // a line of text
};

struct SettingDef {
    const char* key;
    SettingKind kind;
    const char* defaultValue; // UTF-8
    QString name() const { return QString::fromLatin1(key); }
    QString defaultText() const { return QString::fromUtf8(defaultValue); }
    qint64 defaultInt() const;
};

// A numbered run of keys ("Testo_Fattura_1" .. "Testo_Fattura_6"): the
// pattern holds "%1" where the number goes.
struct SettingFamily {
    const char* pattern;
    int first, last;
    SettingKind kind;
    const char* defaultValue;
    QString name(int n) const;
    QString defaultText() const { return QString::fromUtf8(defaultValue); }
};

namespace Ini {
// Firm header and agent.
inline constexpr SettingFamily DocHeader{"DS_intesta%1", 1, 7, SettingKind::Text, ""};
inline constexpr SettingDef AgentCode{"CodiceCOM", SettingKind::Text, "0"};
inline constexpr SettingDef StallNumber{"nposteggio", SettingKind::Text, "nposteggio"};
// Footer and header texts of documents.
inline constexpr SettingDef ConsignmentFooter{"Testo_ContoVendita", SettingKind::Text, ""};
inline constexpr SettingFamily GenericFooter{"Testo_Fattura_%1", 1, 6, SettingKind::Text, ""};
inline constexpr SettingFamily CompleteFooter{"Testo_Fattura_Completa_%1", 1, 6, SettingKind::Text,
                                              ""};
inline constexpr SettingFamily SanitaryDocHeader{"DS_intesta%1_bolla", 1, 7, SettingKind::Text, ""};
inline constexpr SettingFamily CustomFooterA{"Testo_Fattura_Gra_%1", 1, 6, SettingKind::Text, ""};
inline constexpr SettingFamily CustomFooterB{"Testo_Fattura_Gra2_%1", 1, 6, SettingKind::Text, ""};
// Traceability document, approval mark, bank and fee texts.
inline constexpr SettingDef SanitaryDocFooter1{
    "PiedePaginaBolla1", SettingKind::Text,
    "assolve gli obblighi di cui all'Art. 62 comma 1 del D.L.24 gennaio 2012"};
inline constexpr SettingDef SanitaryDocFooter2{
    "PiedePaginaBolla2", SettingKind::Text,
    "n. 1 convertito con modificazioni dalla Legge 24 marzo 2012 n\u00b0 27"};
inline constexpr SettingDef SanitaryDocTitle{"TitoloBolla", SettingKind::Text,
                                             "DOCUMENTO sulla TRACCIABILITA' dei PRODOTTI ITTICI"};
inline constexpr SettingDef ApprovalMark{"StringaCEE", SettingKind::Text, "IT 1452 CE"};
inline constexpr SettingDef AgentIban1{"IBANCommissionario1", SettingKind::Text, ""};
inline constexpr SettingDef AgentIban2{"IBANCommissionario2", SettingKind::Text, ""};
inline constexpr SettingDef BankFee{"AggioBanca", SettingKind::Text, ""};
inline constexpr SettingDef BankFeePercent{"PercentualeAggioBanca", SettingKind::Text, "1"};
// List colours and document options.
inline constexpr SettingDef ListTextColour{"ColoreTesto", SettingKind::Integer, "2"};
inline constexpr SettingDef ListBackColour1{"Colore1", SettingKind::Integer, "125"};
inline constexpr SettingDef ListBackColour2{"Colore2", SettingKind::Integer, "125"};
inline constexpr SettingDef ListBackColour3{"Colore3", SettingKind::Integer, "125"};
inline constexpr SettingDef ConsignmentWithSize{"FlagCVconPazzatura", SettingKind::Flag, "0"};
inline constexpr SettingDef PrintApprovalMark{"FlagStringaEE", SettingKind::Flag, "-1"};
inline constexpr SettingDef SanitaryDocFooterOn{"FlagPiedePagina", SettingKind::Flag, "-1"};
inline constexpr SettingDef QuorReport{"Flag_Quor", SettingKind::Flag, "-1"};
inline constexpr SettingDef NewSanitaryDocLayout{"FlagComponiDDTNuovo", SettingKind::Flag, "-1"};
inline constexpr SettingDef PrintAllergens{"FlagAllergeni", SettingKind::Flag, "0"};
inline constexpr SettingDef SanitaryDocSortOrder{"flagSortOrder", SettingKind::Flag, "0"};
inline constexpr SettingDef CustomerSanitaryDocButton{"FlagDSimmediato", SettingKind::Flag, "0"};
inline constexpr SettingDef RowSanitaryDocButton{"FlagDSimmediatoUR", SettingKind::Flag, "0"};
inline constexpr SettingDef PresetsNoLock{"FlagNonBloccaMacro", SettingKind::Flag, "-1"};
inline constexpr SettingDef RestaurantsMode{"FlagRistoranti", SettingKind::Flag, "0"};
inline constexpr SettingDef ExpensesPercentInConsignment{"FlagPravon", SettingKind::Flag, "0"};
inline constexpr SettingDef NoteWithoutOrigin{"FlagC3pn", SettingKind::Flag, "-1"};
inline constexpr SettingDef AutoLots{"FlagLottiAutomatici", SettingKind::Flag, "0"};
inline constexpr SettingDef CopyCustomNameToComment{"FlagCopiaNPinCommento", SettingKind::Flag,
                                                    "0"};
inline constexpr SettingDef InvoicesWithCarrier{"FlagFatQubex", SettingKind::Flag, "0"};
inline constexpr SettingDef BalanceFromTo{"FlagSaldoDaA", SettingKind::Flag, "0"};
inline constexpr SettingDef ExtendedInvoices{"Flag_Fatture_Esteso", SettingKind::Flag, "0"};
inline constexpr SettingDef AutoSave{"FlagAutoSalvataggio", SettingKind::Flag, "-1"};
inline constexpr SettingDef ScrollBarRight{"FlagBarra", SettingKind::Flag, "-1"};
inline constexpr SettingDef EditConsignment{"FlagModificaCV", SettingKind::Flag, "0"};
inline constexpr SettingDef ShowConsignmentBoxes{"FlagCaselleCV", SettingKind::Flag, "0"};
inline constexpr SettingDef ManualConsignmentNumbers{"FlagCVManuale", SettingKind::Flag, "0"};
inline constexpr SettingDef EditDocNumbers{"FlagAggDDT", SettingKind::Flag, "0"};
inline constexpr SettingDef PrintOval{"FlagEllisse", SettingKind::Flag, "-1"};
// Start form, entry, page geometry and print offsets.
inline constexpr SettingDef StartFishShown[4] = {{"v_pesce1", SettingKind::Flag, "-1"},
                                                 {"v_pesce2", SettingKind::Flag, "0"},
                                                 {"v_pesce3", SettingKind::Flag, "0"},
                                                 {"v_pesce4", SettingKind::Flag, "0"}};
inline constexpr SettingDef LargePresetWindow{"FlagFinestraMacro", SettingKind::Flag, "0"};
inline constexpr SettingDef DittoButton{"FlagDetto", SettingKind::Flag, "0"};
inline constexpr SettingDef PresetDate{"FlagDataMacro", SettingKind::Flag, "0"};
inline constexpr SettingDef ShowKeypad{"FlagTastierino", SettingKind::Flag, "0"};
inline constexpr SettingDef ClearWeight{"FlagAzzSoloPeso", SettingKind::Flag, "0"};
inline constexpr SettingDef ClearCustomer{"FlagAzzCliente", SettingKind::Flag, "0"};
inline constexpr SettingDef MouseMode{"FlagMouse", SettingKind::Flag, "0"};
inline constexpr SettingDef NoteSignatureChoice{"FlagFirmaPN", SettingKind::Integer, "-1"};
inline constexpr SettingDef ConsignmentPrintLayout{"FlagStampaFrame", SettingKind::Integer, "0"};
inline constexpr SettingDef NotePrintLayout{"FlagStampaFramePN", SettingKind::Integer, "0"};
inline constexpr SettingDef ClearPrice{"FlagAzzeraPrezzo", SettingKind::Flag, "0"};
inline constexpr SettingDef FaoZoneOnTransportDoc{"FlagFAO", SettingKind::Flag, "0"};
inline constexpr SettingDef SanitaryDocFromRight{"DocSani_DaDestra", SettingKind::Integer, "0"};
inline constexpr SettingDef SanitaryDocPageHeight{"DocSani_AltezzaPagina", SettingKind::Integer,
                                                  "172"};
inline constexpr SettingDef SanitaryDocPageWidth{"DocSani_LarghezzaPagina", SettingKind::Integer,
                                                 "154"};
inline constexpr SettingDef SanitaryDocLogoOffset{"DocSani_Offset_Logo", SettingKind::Integer,
                                                  "45"};
inline constexpr SettingDef SanitaryDocAdjust{"DocSani_Aggiustamento", SettingKind::Integer, "15"};
inline constexpr SettingDef SanitaryDocDestHeight{"DocSani_AltezzaDest", SettingKind::Integer, "0"};
inline constexpr SettingDef OvalCentreX{"ellisse_centrox", SettingKind::Integer, "165"};
inline constexpr SettingDef OvalCentreY{"ellisse_centroy", SettingKind::Integer, "8"};
inline constexpr SettingDef ThickOval{"FlagSpessoreEllisse", SettingKind::Flag, "-1"};
inline constexpr SettingDef AutoConsignmentNumbers{"FlagNumCVAutomatica", SettingKind::Flag, "-1"};
inline constexpr SettingDef EditorOption5{"Flag5", SettingKind::Integer, "0"};
inline constexpr SettingDef EditorOption6{"Flag6", SettingKind::Integer, "0"};
inline constexpr SettingDef EditorOption7{"Flag7", SettingKind::Integer, "1"};
inline constexpr SettingDef AutoSaveEvery{"maxrighesalvate", SettingKind::Integer, "5"};
inline constexpr SettingDef PrintTopOffset{"DASU3", SettingKind::Integer, "0"};
inline constexpr SettingDef PrintSideOffset{"BORDO3", SettingKind::Integer, "0"};
// Texts, font sizes, VAT rates, font and city.
inline constexpr SettingDef FreshwaterText{"StringaB", SettingKind::Text, ""};
inline constexpr SettingDef FarmedText{"StringaC", SettingKind::Text, ""};
inline constexpr SettingDef DayListView{"FlagColonneListaVoci", SettingKind::Text, "NOTA"};
inline constexpr SettingDef ExportSeparator{"sep_exp", SettingKind::Text, ";"};
inline constexpr SettingDef ListFontSize{"DimFontListe", SettingKind::Number, "12"};
inline constexpr SettingDef EditorFontSize{"DimFontEdita", SettingKind::Number, "10"};
inline constexpr SettingDef DocumentFontSize{"DimFont", SettingKind::Number, "11"};
inline constexpr SettingDef LabelFontSize{"DimFontEtichetta", SettingKind::Number, "8"};
inline constexpr SettingDef VatRate1{"PrimaAliquota", SettingKind::Number, "10"};
inline constexpr SettingDef VatRate2{"SecondaAliquota", SettingKind::Number, "22"};
inline constexpr SettingDef VatRate3{"TerzaAliquota", SettingKind::Number, "4"};
inline constexpr SettingDef DocumentFontName{"fonte", SettingKind::Text, "Arial"};
inline constexpr SettingDef ConsignmentCity{"CittaCV", SettingKind::Text, "Orvanta"};
// Options the windows keep between openings.
inline constexpr SettingDef CustomInvoiceLayout{"FlagPersonalizzata", SettingKind::Flag, "0"};
inline constexpr SettingDef CompleteInvoiceLayout{"FlagPersonalizzataCompleta", SettingKind::Flag,
                                                  "0"};
inline constexpr SettingDef InvoicesExcludedOnly{"FlagEE", SettingKind::Flag, "0"};
inline constexpr SettingDef InvoicesRestaurantsOnly{"FlagSoloRis", SettingKind::Flag, "0"};
inline constexpr SettingDef AccountOption1{"FlagC1", SettingKind::Flag, "0"};
inline constexpr SettingDef AccountOption2{"FlagC2", SettingKind::Flag, "0"};
inline constexpr SettingDef AccountOption3{"FlagC3", SettingKind::Flag, "0"};
inline constexpr SettingDef AccountVat{"FlagIVA", SettingKind::Flag, "0"};
inline constexpr SettingDef AccountTotalWeight{"FlagKT", SettingKind::Flag, "0"};
inline constexpr SettingDef AccountLegalNote{"FlagNOTA", SettingKind::Flag, "0"};
inline constexpr SettingDef NotePrintAll{"FlagC1pn", SettingKind::Flag, "0"};
inline constexpr SettingDef NoteOneDocument{"FlagC2pn", SettingKind::Flag, "0"};
inline constexpr SettingDef NoteWriteTotal{"FlagC4pn", SettingKind::Flag, "0"};
inline constexpr SettingDef NoteTrimZoneCodes{"FlagZ5", SettingKind::Flag, "0"};
inline constexpr SettingDef NoteSortBySpecies{"FlagOrdina1", SettingKind::Flag, "0"};
inline constexpr SettingDef DocCustomerOption{"FlagC1ds", SettingKind::Flag, "0"};
inline constexpr SettingDef DocPricesOption{"FlagC2ds", SettingKind::Flag, "0"};
inline constexpr SettingDef DocTransportMode{"FlagC4ds", SettingKind::Flag, "0"};
inline constexpr SettingDef BuiltInLetterhead{"FlagIntestazioneInterna", SettingKind::Flag, "0"};
inline constexpr SettingDef OutsideConsignmentCheck{"ControlloCVEsterno", SettingKind::Text, ""};
// Agents whose credit notes take another layout: codes separated by commas,
// semicolons or spaces.
inline constexpr SettingDef CreditNoteCustom2Agents{"AgentiNAPersonalizzata2", SettingKind::Text,
                                                    ""};
inline constexpr SettingDef CreditNoteGenericAgents{"AgentiNAGenerica", SettingKind::Text, ""};
// The transport block of the invoices with a carrier.
inline constexpr SettingDef TransportReason{"Causale", SettingKind::Text, "Vendita"};
inline constexpr SettingDef TransportAppearance{"Aspetto", SettingKind::Text, "Casse"};
inline constexpr SettingDef TransportMeans{"Mezzo", SettingKind::Text, "Vettore"};
inline constexpr SettingDef TransportCosts{"Spese", SettingKind::Text, "0"};
inline constexpr SettingDef TransportCostsVat{"SpeseIVA", SettingKind::Text, "22%"};
inline constexpr SettingFamily TransportCarrier{"Vettore_%1", 1, 3, SettingKind::Text, "-"};
} // namespace Ini

// Every single key and every numbered run of keys, each once.
std::span<const SettingDef* const> SettingKeyTable();
std::span<const SettingFamily* const> SettingFamilyTable();

// The typed reads and writes of one key (the settings file is
// Paths().SettingsFilePath, its section Vals().SettingsSection). A read of a
// missing key gives the entry's default; a write is false when the file
// cannot be written.
// A flag or a small whole number: a number outside 16 bits reads as the
// default.
short ReadSettingShort(const SettingDef& key);
qint64 ReadSettingInt(const SettingDef& key);
// At most bufferSize - 1 characters of the value.
QString ReadSettingText(const SettingDef& key, int bufferSize = 128);
QString ReadSettingText(const SettingFamily& family, int n, int bufferSize = 128);
// The same, except that a value of blanks only also reads as the default
// (a value that is there is given whole, blanks and all).
QString ReadSettingTextOrDefault(const SettingDef& key);
QString ReadSettingTextOrDefault(const SettingFamily& family, int n);
// The decimal number at the start of the value ("10,5" reads as 10).
double ReadSettingNumber(const SettingDef& key);
// A flag is written "-1" when on, "0" when off.
bool WriteSettingFlag(const SettingDef& key, bool on);
bool WriteSettingInt(const SettingDef& key, qint64 value);
bool WriteSettingText(const SettingDef& key, const QString& value);
bool WriteSettingText(const SettingFamily& family, int n, const QString& value);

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
    qint32 SanitaryDocFromRight = 0;    // DocSani_DaDestra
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
