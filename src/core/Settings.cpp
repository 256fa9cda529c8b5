/*
 * Reads the program's settings from one section of the settings file into a single in-memory
 * record, and writes single keys back to that file. LoadHeaderSettings takes the header lines and
 * agent code into Firm(); LoadSettings then fills the record, replaces unusable values with
 * defaults and asks for a missing stall number. The section name, file path and some defaults come
 * from Vals() and Paths(), so InitProgramPaths must have run first. Start-up writes that fail are
 * collected on the way and reported together at the end, while the public write functions return
 * their result to the caller.
 */
#include "core/Settings.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/Vb.h"

#include <limits>

namespace {

// The one record behind Settings(). It is built during static initialization, before
// SetProgramValues has filled Vals(), so its constructor must not depend on values from there.
SettingsRecord gSettings;

// Looked up on each call, not stored, so a path set later by SetFilePaths is used from the next
// read or write on.
const QString& settingsPath() {
    return Paths().SettingsFilePath;
}
// Empty until SetProgramValues has run; reads and writes before that would not address the
// program's section.
const QString& section() {
    return Vals().SettingsSection;
}

// A text key: at most bufferSize - 1 characters of the value; the default
// when the key is missing.
QString readText(const QString& key, const QString& defaultValue, int bufferSize = 128) {
    // With the usual 128 a value is cut after 127 characters; the font name and the city are read
    // with 64, which leaves 63.
    return plat::GetPrivateProfileString(section(), key, defaultValue, bufferSize, settingsPath());
}
QString readText(const SettingDef& key, int bufferSize = 128) {
    return readText(key.name(), key.defaultText(), bufferSize);
}

// A value made up of blanks alone counts as blank too, so such a key in the file gets the same
// fallback as an empty one.
bool isBlank(const QString& s) {
    return plat::Trim(s).isEmpty();
}

// An integer key stored in a variable of the range [low, high]. A number
// outside that range keeps the key's default, so a damaged value never
// becomes a setting the program cannot work with.
template <class T>
void readInt(const SettingDef& key, T& variable, qint64 low = std::numeric_limits<T>::min(),
             qint64 high = std::numeric_limits<T>::max()) {
    // Serves both as the answer for a missing key and as the replacement for a number out of
    // range. It is not itself checked against low and high, so a key's default has to lie within
    // them.
    const T defaultValue = static_cast<T>(key.defaultInt());
    // Held in 64 bits so that the range test comes before the narrowing: for a short, 70000 fails
    // the test and gives the default, where a direct cast would have stored 4464.
    const qint64 v =
        plat::GetPrivateProfileInt(section(), key.name(), defaultValue, settingsPath());
    variable = (v >= low && v <= high) ? static_cast<T>(v) : defaultValue;
}

// The keys start-up could not write back, each with the reason: told once,
// when the settings are read.
QStringList& failedWriteBacks() {
    // One list for the whole program, created at the first call; writeBack adds to it and
    // reportFailedWriteBacks empties it.
    static QStringList failed;
    return failed;
}

// A failed write does not stop the loading: the value stays in memory and the key goes on the list
// with its reason. Pending window events run after each write, so other handlers may see the
// settings half loaded.
void writeBack(const QString& key, const QString& value) {
    QString error;
    if (!plat::WritePrivateProfileString(section(), key, value, settingsPath(), &error))
        failedWriteBacks() << key + QStringLiteral(": ") + error;
    plat::DoEvents();
}

// Shows one box for all failed keys, one key to a line, and nothing when each write succeeded. The
// list is emptied afterwards, so a second load reports only its own failures.
void reportFailedWriteBacks() {
    if (failedWriteBacks().isEmpty()) return;
    const QString& nl = Vals().NewLine;
    plat::MsgBox(QStringLiteral("Impostazioni non salvate nel file ") + settingsPath() + nl +
                     failedWriteBacks().join(nl) + nl +
                     QStringLiteral(
                         "I valori sono usati in questa sessione ma il file potrebbe non averli."),
                 plat::vbExclamation);
    failedWriteBacks().clear();
}

// Footer line: a blank value takes the built-in sentence, which is also
// written into the file.
void readFooter(const SettingFamily& family, int n, QString& variable) {
    // The test is on blankness, not on a missing key, so a footer line emptied by hand in the file
    // comes back as the built-in sentence at the next load. A line with text is kept exactly as
    // read.
    const QString v = ReadSettingText(family, n);
    if (isBlank(v)) {
        variable = BuiltInFooterSentence(n);
        writeBack(family.name(n), variable);
    } else {
        variable = v;
    }
}

// Limits a size to 8 to 14 points: 0 from an unreadable number becomes 8, 9.5 stays, 72 becomes
// 14. LoadSettings applies it to the list and editor sizes, not to the document and label sizes.
double clampFontSize(double size) {
    if (size < 8) return 8;
    if (size > 14) return 14;
    return size;
}

// The stall number must be above zero; it is asked for until a number other
// than zero is typed.
void readStallNumber() {
    // Runs within LoadSettings and opens the prompt with the agent code, so LoadHeaderSettings
    // must have stored that code before. A number above zero in the file, such as "01", is
    // accepted without asking and keeps its leading zero.
    FirmIdentity& firm = Firm();
    firm.StallNumber = readText(Ini::StallNumber);
    if (plat::Val(firm.StallNumber) > 0) return;
    const QString prompt = firm.AgentCode + Vals().NewLine +
                           QStringLiteral("numero del posteggio su due cifre per esempio 01");
    for (;;) {
        // Each answer replaces the stall number at once, without the blanks around it; an empty
        // one or one that reads as zero leads to the next round.
        firm.StallNumber = plat::Trim(plat::InputBox(prompt, firm.StallNumber, QString()));
        if (!firm.StallNumber.isEmpty() && plat::Val(firm.StallNumber) != 0) break;
        // Under scripted boxes (tests) the prompt ends when no answer is left
        // (an unanswered box has been reported already).
        if (plat::DialogScript::active() && plat::DialogScript::pending() == 0) break;
    }
    // True only when the scripted boxes ran out of answers: no number was given, so the file is
    // left as it is.
    if (plat::Val(firm.StallNumber) == 0) return;
    writeBack(Ini::StallNumber.name(), firm.StallNumber);
}

// Ties a key to the field it fills, through a pointer to member. The field type is fixed as short,
// which is why the qint32 fields are read one by one in LoadSettings.
struct IntKey {
    const SettingDef* key;
    short SettingsRecord::*variable;
};

// The keys with one fixed name, offered to other code through SettingKeyTable. Loading does not
// walk this table: a new key needs its entry here and, to reach the record, a read of its own in
// LoadSettings.
const SettingDef* const kSingleKeys[] = {
    &Ini::AgentCode,
    &Ini::StallNumber,
    &Ini::ConsignmentFooter,
    &Ini::SanitaryDocFooter1,
    &Ini::SanitaryDocFooter2,
    &Ini::SanitaryDocTitle,
    &Ini::ApprovalMark,
    &Ini::AgentIban1,
    &Ini::AgentIban2,
    &Ini::BankFee,
    &Ini::BankFeePercent,
    &Ini::ListTextColour,
    &Ini::ListBackColour1,
    &Ini::ListBackColour2,
    &Ini::ListBackColour3,
    &Ini::ConsignmentWithSize,
    &Ini::PrintApprovalMark,
    &Ini::SanitaryDocFooterOn,
    &Ini::QuorReport,
    &Ini::NewSanitaryDocLayout,
    &Ini::PrintAllergens,
    &Ini::SanitaryDocSortOrder,
    &Ini::CustomerSanitaryDocButton,
    &Ini::RowSanitaryDocButton,
    &Ini::PresetsNoLock,
    &Ini::RestaurantsMode,
    &Ini::ExpensesPercentInConsignment,
    &Ini::NoteWithoutOrigin,
    &Ini::AutoLots,
    &Ini::CopyCustomNameToComment,
    &Ini::InvoicesWithCarrier,
    &Ini::BalanceFromTo,
    &Ini::ExtendedInvoices,
    &Ini::AutoSave,
    &Ini::ScrollBarRight,
    &Ini::EditConsignment,
    &Ini::ShowConsignmentBoxes,
    &Ini::ManualConsignmentNumbers,
    &Ini::EditDocNumbers,
    &Ini::PrintOval,
    &Ini::StartFishShown[0],
    &Ini::StartFishShown[1],
    &Ini::StartFishShown[2],
    &Ini::StartFishShown[3],
    &Ini::LargePresetWindow,
    &Ini::DittoButton,
    &Ini::PresetDate,
    &Ini::ShowKeypad,
    &Ini::ClearWeight,
    &Ini::ClearCustomer,
    &Ini::MouseMode,
    &Ini::NoteSignatureChoice,
    &Ini::ConsignmentPrintLayout,
    &Ini::NotePrintLayout,
    &Ini::ClearPrice,
    &Ini::FaoZoneOnTransportDoc,
    &Ini::SanitaryDocFromRight,
    &Ini::SanitaryDocPageHeight,
    &Ini::SanitaryDocPageWidth,
    &Ini::SanitaryDocLogoOffset,
    &Ini::SanitaryDocAdjust,
    &Ini::SanitaryDocDestHeight,
    &Ini::OvalCentreX,
    &Ini::OvalCentreY,
    &Ini::ThickOval,
    &Ini::AutoConsignmentNumbers,
    &Ini::EditorOption5,
    &Ini::EditorOption6,
    &Ini::EditorOption7,
    &Ini::AutoSaveEvery,
    &Ini::PrintTopOffset,
    &Ini::PrintSideOffset,
    &Ini::FreshwaterText,
    &Ini::FarmedText,
    &Ini::DayListView,
    &Ini::ExportSeparator,
    &Ini::ListFontSize,
    &Ini::EditorFontSize,
    &Ini::DocumentFontSize,
    &Ini::LabelFontSize,
    &Ini::VatRate1,
    &Ini::VatRate2,
    &Ini::VatRate3,
    &Ini::DocumentFontName,
    &Ini::ConsignmentCity,
    &Ini::CustomInvoiceLayout,
    &Ini::CompleteInvoiceLayout,
    &Ini::InvoicesExcludedOnly,
    &Ini::InvoicesRestaurantsOnly,
    &Ini::AccountOption1,
    &Ini::AccountOption2,
    &Ini::AccountOption3,
    &Ini::AccountVat,
    &Ini::AccountTotalWeight,
    &Ini::AccountLegalNote,
    &Ini::NotePrintAll,
    &Ini::NoteOneDocument,
    &Ini::NoteWriteTotal,
    &Ini::NoteTrimZoneCodes,
    &Ini::NoteSortBySpecies,
    &Ini::DocCustomerOption,
    &Ini::DocPricesOption,
    &Ini::DocTransportMode,
    &Ini::BuiltInLetterhead,
    &Ini::OutsideConsignmentCheck,
    &Ini::CreditNoteCustom2Agents,
    &Ini::CreditNoteGenericAgents,
    &Ini::TransportReason,
    &Ini::TransportAppearance,
    &Ini::TransportMeans,
    &Ini::TransportCosts,
    &Ini::TransportCostsVat,
};

// The numbered keys, one entry for a whole series; the single key names come from
// SettingFamily::name with a number in the family's range.
const SettingFamily* const kFamilies[] = {
    &Ini::DocHeader,     &Ini::GenericFooter, &Ini::CompleteFooter,   &Ini::SanitaryDocHeader,
    &Ini::CustomFooterA, &Ini::CustomFooterB, &Ini::TransportCarrier,
};

} // namespace

// Gives 0 when the default is empty or not a whole number: "8.25" would give 0, not 8. Defaults
// with a fraction therefore have to be read as text, as ReadSettingNumber does.
qint64 SettingDef::defaultInt() const {
    return QByteArray(defaultValue).toLongLong();
}

// Puts the number in the pattern's place marker: a pattern "Line%1" with n = 3 would give "Line3".
// The number is not checked against the family's first and last.
QString SettingFamily::name(int n) const {
    return QString::fromLatin1(pattern).arg(n);
}

// A view of the static array, without a copy; it stays valid as long as the program runs.
std::span<const SettingDef* const> SettingKeyTable() {
    return kSingleKeys;
}

std::span<const SettingFamily* const> SettingFamilyTable() {
    return kFamilies;
}

// Falls back to the key's default when the number lies outside -32768 to 32767, by the same check
// the loader uses.
short ReadSettingShort(const SettingDef& key) {
    short v = 0;
    readInt(key, v);
    return v;
}

// Unlike ReadSettingShort, this applies no range of its own; a caller that stores the result in a
// smaller type has to check it first.
qint64 ReadSettingInt(const SettingDef& key) {
    return plat::GetPrivateProfileInt(section(), key.name(), key.defaultInt(), settingsPath());
}

QString ReadSettingText(const SettingDef& key, int bufferSize) {
    return readText(key, bufferSize);
}

// A key present but blank comes back blank here; ReadSettingTextOrDefault is the one that replaces
// it.
QString ReadSettingText(const SettingFamily& family, int n, int bufferSize) {
    return readText(family.name(n), family.defaultText(), bufferSize);
}

// Covers both cases: a missing key gets the default from the read itself, a key with a blank value
// gets it from the test afterwards. A value with text is returned untrimmed.
QString ReadSettingTextOrDefault(const SettingDef& key) {
    const QString value = readText(key);
    return isBlank(value) ? key.defaultText() : value;
}

QString ReadSettingTextOrDefault(const SettingFamily& family, int n) {
    const QString value = ReadSettingText(family, n);
    return isBlank(value) ? family.defaultText() : value;
}

// Goes through the text of the key so that fractions survive. No limits are applied, so callers
// bound the result where they need to, as LoadSettings does for the font sizes.
double ReadSettingNumber(const SettingDef& key) {
    return plat::Val(readText(key));
}

// On is stored as -1, not 1: the load of ThickOval compares with exactly -1 and would take a 1 as
// off.
bool WriteSettingFlag(const SettingDef& key, bool on) {
    return WriteSetting(key.name(), on ? QStringLiteral("-1") : QStringLiteral("0"));
}

// Like the other write functions, this changes the file only. The field in Settings() keeps its
// old value until the caller sets it or LoadSettings runs again.
bool WriteSettingInt(const SettingDef& key, qint64 value) {
    return WriteSetting(key.name(), QString::number(value));
}

bool WriteSettingText(const SettingDef& key, const QString& value) {
    return WriteSetting(key.name(), value);
}

bool WriteSettingText(const SettingFamily& family, int n, const QString& value) {
    return WriteSetting(family.name(n), value);
}

// Gives the document texts usable values before any file is read. The footers are counted from 1
// to 6, as on the documents, and element 0 is not filled.
SettingsRecord::SettingsRecord() {
    for (int n = 1; n <= 6; ++n) {
        GenericFooter[n] = BuiltInFooterSentence(n);
        CompleteFooter[n] = BuiltInFooterSentence(n);
    }
    SanitaryDocFooter1 = Ini::SanitaryDocFooter1.defaultText();
    SanitaryDocFooter2 = Ini::SanitaryDocFooter2.defaultText();
    SanitaryDocTitle = Ini::SanitaryDocTitle.defaultText();
    ApprovalMark = DefaultApprovalMark();
    BankFeePercent = Ini::BankFeePercent.defaultText();
    // These two texts are also set in SetProgramValues as the fallbacks LoadSettings uses; a
    // change of wording has to be made in both places.
    FreshwaterText = QStringLiteral("Prodotto della Pesca in Acque Dolci, ");
    FarmedText = QStringLiteral("Allevato, ");
}

// Hands out the record itself, not a copy: a change made through the reference is seen at once by
// all other users, but does not reach the file.
SettingsRecord& Settings() {
    return gSettings;
}

// Replaces the whole record with a newly built one, so what SetProgramValues and LoadSettings had
// stored in it is gone. The settings file is not touched, and references from Settings() stay
// valid.
void resetSettings() {
    gSettings = SettingsRecord{};
}

QString DefaultApprovalMark() {
    return Ini::ApprovalMark.defaultText();
}

// The sentences run on from line to line: 2 continues in 3, and 4 in 5. A changed line must
// therefore still fit its neighbour. A number outside 1 to 6 gives an empty text.
QString BuiltInFooterSentence(int n) {
    switch (n) {
    case 1:
        return QStringLiteral("La merce viaggia a rischio e pericolo del committente anche se "
                              "venduta franco destinazione.");
    case 2:
        return QStringLiteral("Non si accettano reclami se non al momento della consegna. Non si "
                              "accettano pagamenti se non effettuati ");
    case 3:
        // The one sentence here with a letter outside ASCII; its bytes are decoded as UTF-8, so
        // the source has to stay saved in that encoding.
        return QString::fromUtf8("direttamente alla Ditta in intestazione. Per qualsiasi "
                                 "controversia è competente il Foro di Orvanta. ");
    case 4:
        return QStringLiteral("Contributo CONAI assolto ove dovuto. Assolve gli Obblighi di cui "
                              "all'art.62, comma1. del D.L. 24/01/2012, n. 1 ");
    case 5:
        return QStringLiteral("convertito con modificazioni della legge 24 marzo 2012, n. 27. "
                              "Prezzo concordato giornalmente.");
    case 6:
        return QStringLiteral("Durata del contratto: limitata solo alla presente consegna.");
    default:
        return QString();
    }
}

// The common way out for the public write functions: a failure comes back as false, without the
// reason. Start-up uses writeBack instead, which keeps the reason for its report.
bool WriteSetting(const QString& key, const QString& value) {
    return plat::WritePrivateProfileString(section(), key, value, settingsPath());
}

// Fills DocHeader and FirmHeader with the same lines, so both arrays must reach up to
// Ini::DocHeader.last. A repeated call overwrites whatever other code has since put in FirmHeader
// or FirmName.
void LoadHeaderSettings() {
    FirmIdentity& firm = Firm();
    for (int i = Ini::DocHeader.first; i <= Ini::DocHeader.last; ++i) {
        firm.DocHeader[i] = ReadSettingText(Ini::DocHeader, i);
        firm.FirmHeader[i] = firm.DocHeader[i];
        if (i == 1) firm.FirmName = firm.FirmHeader[1];
    }
    firm.AgentCode = readText(Ini::AgentCode);
    plat::DoEvents();
    plat::DoEvents();
}

// Call it after InitProgramPaths and LoadHeaderSettings. It may open message boxes, ask for the
// stall number and write to the file, so it is more than a plain read.
void LoadSettings() {
    SettingsRecord& s = gSettings;
    // Unreadable, every key reads as its default and no write-back reaches
    // the file.
    QString unreadable;
    // Only reports the problem and goes on, so the program still starts, with default values.
    if (!plat::ProfileFileReadable(settingsPath(), &unreadable))
        ReportUnreadableFile(settingsPath(), unreadable);

    // Footer and header texts of documents.
    s.ConsignmentFooterText = readText(Ini::ConsignmentFooter);
    // There is no built-in sentence for this footer: the blank text itself is written, which puts
    // the key in the file without changing what is printed.
    if (isBlank(s.ConsignmentFooterText))
        writeBack(Ini::ConsignmentFooter.name(), s.ConsignmentFooterText);
    for (int n = 1; n <= 6; ++n)
        readFooter(Ini::GenericFooter, n, s.GenericFooter[n]);
    for (int n = 1; n <= 6; ++n)
        readFooter(Ini::CompleteFooter, n, s.CompleteFooter[n]);
    // From here on blank lines are left blank and nothing is written back, unlike the generic and
    // complete footers above.
    for (int n = 1; n <= 7; ++n)
        s.SanitaryDocHeader[n] = ReadSettingText(Ini::SanitaryDocHeader, n);
    for (int n = 1; n <= 6; ++n)
        s.CustomFooterA[n] = ReadSettingText(Ini::CustomFooterA, n);
    for (int n = 1; n <= 6; ++n)
        s.CustomFooterB[n] = ReadSettingText(Ini::CustomFooterB, n);

    // Traceability document, approval mark, bank and fee texts.
    s.SanitaryDocFooter1 = readText(Ini::SanitaryDocFooter1);
    s.SanitaryDocFooter2 = readText(Ini::SanitaryDocFooter2);
    s.SanitaryDocTitle = readText(Ini::SanitaryDocTitle);
    s.ApprovalMark = readText(Ini::ApprovalMark);
    s.AgentIban1 = plat::Trim(readText(Ini::AgentIban1));
    s.AgentIban2 = plat::Trim(readText(Ini::AgentIban2));
    s.BankFee = readText(Ini::BankFee);
    s.BankFeePercent = plat::Trim(readText(Ini::BankFeePercent));

    // List colours and document options.
    static const IntKey kListColourAndDocumentFlags[] = {
        {&Ini::ListTextColour, &SettingsRecord::ListTextColour},
        {&Ini::ListBackColour1, &SettingsRecord::ListBackColour1},
        {&Ini::ListBackColour2, &SettingsRecord::ListBackColour2},
        {&Ini::ListBackColour3, &SettingsRecord::ListBackColour3},
        {&Ini::ConsignmentWithSize, &SettingsRecord::ConsignmentWithSize},
        {&Ini::PrintApprovalMark, &SettingsRecord::PrintApprovalMark},
        {&Ini::SanitaryDocFooterOn, &SettingsRecord::SanitaryDocFooterOn},
        {&Ini::QuorReport, &SettingsRecord::QuorReport},
        {&Ini::NewSanitaryDocLayout, &SettingsRecord::NewSanitaryDocLayout},
        {&Ini::PrintAllergens, &SettingsRecord::PrintAllergens},
        {&Ini::SanitaryDocSortOrder, &SettingsRecord::SanitaryDocSortOrder},
        {&Ini::CustomerSanitaryDocButton, &SettingsRecord::CustomerSanitaryDocButton},
        {&Ini::RowSanitaryDocButton, &SettingsRecord::RowSanitaryDocButton},
        {&Ini::PresetsNoLock, &SettingsRecord::PresetsNoLock},
        {&Ini::RestaurantsMode, &SettingsRecord::RestaurantsMode},
        {&Ini::ExpensesPercentInConsignment, &SettingsRecord::ExpensesPercentInConsignment},
        {&Ini::NoteWithoutOrigin, &SettingsRecord::NoteWithoutOrigin},
        {&Ini::AutoLots, &SettingsRecord::AutoLots},
        {&Ini::CopyCustomNameToComment, &SettingsRecord::CopyCustomNameToComment},
        {&Ini::InvoicesWithCarrier, &SettingsRecord::InvoicesWithCarrier},
        {&Ini::BalanceFromTo, &SettingsRecord::BalanceFromTo},
        {&Ini::ExtendedInvoices, &SettingsRecord::ExtendedInvoices},
        {&Ini::AutoSave, &SettingsRecord::AutoSave},
        {&Ini::ScrollBarRight, &SettingsRecord::ScrollBarRight},
        {&Ini::EditConsignment, &SettingsRecord::EditConsignment},
        {&Ini::ShowConsignmentBoxes, &SettingsRecord::ShowConsignmentBoxes},
        {&Ini::ManualConsignmentNumbers, &SettingsRecord::ManualConsignmentNumbers},
        {&Ini::EditDocNumbers, &SettingsRecord::EditDocNumbers},
        {&Ini::PrintOval, &SettingsRecord::PrintOval},
    };
    // Each field is a short, so readInt takes the limits of that type: a number that does not fit
    // gives the key's default, for the colours as well.
    for (const IntKey& k : kListColourAndDocumentFlags)
        readInt(*k.key, s.*(k.variable));

    // Start form, entry, page geometry and print offsets.
    static const IntKey kStartEntryAndLayoutFlags[] = {
        {&Ini::StartFishShown[0], &SettingsRecord::StartFishShown1},
        {&Ini::StartFishShown[1], &SettingsRecord::StartFishShown2},
        {&Ini::StartFishShown[2], &SettingsRecord::StartFishShown3},
        {&Ini::StartFishShown[3], &SettingsRecord::StartFishShown4},
        {&Ini::LargePresetWindow, &SettingsRecord::LargePresetWindow},
        {&Ini::DittoButton, &SettingsRecord::DittoButton},
        {&Ini::PresetDate, &SettingsRecord::PresetDate},
        {&Ini::ShowKeypad, &SettingsRecord::ShowKeypad},
        {&Ini::ClearWeight, &SettingsRecord::ClearWeight},
        {&Ini::ClearCustomer, &SettingsRecord::ClearCustomer},
        {&Ini::MouseMode, &SettingsRecord::MouseMode},
        {&Ini::NoteSignatureChoice, &SettingsRecord::NoteSignatureChoice},
        {&Ini::ConsignmentPrintLayout, &SettingsRecord::ConsignmentPrintLayout},
        {&Ini::NotePrintLayout, &SettingsRecord::NotePrintLayout},
        {&Ini::ClearPrice, &SettingsRecord::ClearPrice},
        {&Ini::FaoZoneOnTransportDoc, &SettingsRecord::FaoZoneOnTransportDoc},
    };
    for (const IntKey& k : kStartEntryAndLayoutFlags)
        readInt(*k.key, s.*(k.variable));

    // The type is named so that the limits are those of the 32-bit field; the call compiles only
    // when it matches the field's own type.
    readInt<qint32>(Ini::SanitaryDocFromRight, s.SanitaryDocFromRight);
    readInt<qint32>(Ini::SanitaryDocPageHeight, s.SanitaryDocPageHeight);
    readInt<qint32>(Ini::SanitaryDocPageWidth, s.SanitaryDocPageWidth);
    readInt<qint32>(Ini::SanitaryDocLogoOffset, s.SanitaryDocLogoOffset);
    readInt<qint32>(Ini::SanitaryDocAdjust, s.SanitaryDocAdjust);
    readInt<qint32>(Ini::SanitaryDocDestHeight, s.SanitaryDocDestHeight);
    readInt<short>(Ini::OvalCentreX, s.OvalCentreX);
    readInt<short>(Ini::OvalCentreY, s.OvalCentreY);

    readInt<short>(Ini::ThickOval, s.ThickOval);
    // Only -1 means thick. Any other number, 1 included, is stored as 0 with line width 1, so
    // later code meets just the two values -1 and 0.
    if (s.ThickOval == -1) {
        s.OvalLineWidth = 10;
    } else {
        s.ThickOval = 0;
        s.OvalLineWidth = 1;
    }

    readInt<short>(Ini::AutoConsignmentNumbers, s.AutoConsignmentNumbers);
    readInt<short>(Ini::EditorOption5, s.EditorOption5);
    readInt<short>(Ini::EditorOption6, s.EditorOption6);
    readInt<short>(Ini::EditorOption7, s.EditorOption7);
    // At least one addition between automatic saves.
    readInt<short>(Ini::AutoSaveEvery, s.AutoSaveEvery, 1);
    readInt<short>(Ini::PrintTopOffset, s.PrintTopOffset);
    readInt<short>(Ini::PrintSideOffset, s.PrintSideOffset);

    // Stall number, texts, font sizes, VAT rates, font and city.
    readStallNumber();

    // A text that is empty once trimmed takes the fallback from Vals(), which SetProgramValues
    // must have filled; the same goes for the farmed text below.
    s.FreshwaterText = plat::Trim(readText(Ini::FreshwaterText));
    if (s.FreshwaterText.isEmpty()) s.FreshwaterText = Vals().FreshwaterTextDefault;
    s.FarmedText = plat::Trim(readText(Ini::FarmedText));
    if (s.FarmedText.isEmpty()) s.FarmedText = Vals().FarmedTextDefault;

    s.DayListView = readText(Ini::DayListView);

    // Only the first letter counts, in either case: "TAB" and "t" both give a tab. Anything else,
    // an empty value included, gives the semicolon.
    const QString sep = readText(Ini::ExportSeparator);
    if (sep.startsWith(QLatin1Char('T'), Qt::CaseInsensitive))
        s.ExportSeparator = QStringLiteral("\t");
    else
        s.ExportSeparator = QStringLiteral(";");

    s.ListFontSize = clampFontSize(ReadSettingNumber(Ini::ListFontSize));
    s.EditorFontSize = clampFontSize(ReadSettingNumber(Ini::EditorFontSize));
    // Not held to the 8 to 14 range of the list and editor: only a size of zero or below is
    // replaced, by 8.25, so a document may be printed in 16 points.
    s.DocumentFontSize = ReadSettingNumber(Ini::DocumentFontSize);
    if (s.DocumentFontSize <= 0) s.DocumentFontSize = 8.25;
    s.LabelFontSize = ReadSettingNumber(Ini::LabelFontSize);

    s.VatRate1 = ReadSettingNumber(Ini::VatRate1);
    s.VatRate2 = ReadSettingNumber(Ini::VatRate2);
    s.VatRate3 = ReadSettingNumber(Ini::VatRate3);

    // A blank name would leave the printed documents without a font to ask for, so Arial takes its
    // place; the file keeps the blank value.
    s.DocumentFontName = readText(Ini::DocumentFontName, 64);
    if (isBlank(s.DocumentFontName)) s.DocumentFontName = QStringLiteral("Arial");
    s.ConsignmentCity = readText(Ini::ConsignmentCity, 64);
    if (isBlank(s.ConsignmentCity)) s.ConsignmentCity = QStringLiteral("Orvanta");
    // Comes last because the footers and the stall number above may each add a failed write; one
    // box then names them all.
    reportFailedWriteBacks();
}
