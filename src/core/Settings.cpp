#include "core/Settings.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/Vb.h"

#include <limits>

namespace {

SettingsRecord gSettings;

const QString& settingsPath() {
    return Paths().SettingsFilePath;
}
const QString& section() {
    return Vals().SettingsSection;
}

// A text key: at most bufferSize - 1 characters of the value; the default
// when the key is missing.
QString readText(const QString& key, const QString& defaultValue, int bufferSize = 128) {
    return plat::GetPrivateProfileString(section(), key, defaultValue, bufferSize, settingsPath());
}

bool isBlank(const QString& s) {
    return plat::Trim(s).isEmpty();
}

// An integer key stored in a variable of the range [low, high]. A number
// outside that range keeps the key's default, so a damaged value never
// becomes a setting the program cannot work with.
template <class T>
void readInt(const QString& key, T defaultValue, T& variable,
             qint64 low = std::numeric_limits<T>::min(),
             qint64 high = std::numeric_limits<T>::max()) {
    const qint64 v = plat::GetPrivateProfileInt(section(), key, defaultValue, settingsPath());
    variable = (v >= low && v <= high) ? static_cast<T>(v) : defaultValue;
}

// A number or rate key: the decimal number at the start of its text, with "."
// as the decimal point ("10,5" reads as 10).
double readNumber(const QString& key, const QString& defaultText) {
    return plat::Val(readText(key, defaultText));
}

void writeBack(const QString& key, const QString& value) {
    WriteSetting(key, value);
    plat::DoEvents();
}

// Footer line: a blank value takes the built-in sentence, which is also
// written into the file.
void readFooter(const QString& key, int n, QString& variable) {
    const QString v = readText(key, QString());
    if (isBlank(v)) {
        variable = BuiltInFooterSentence(n);
        writeBack(key, variable);
    } else {
        variable = v;
    }
}

double clampFontSize(double size) {
    if (size < 8) return 8;
    if (size > 14) return 14;
    return size;
}

// The stall number must be above zero; it is asked for until a number other
// than zero is typed.
void readStallNumber() {
    FirmIdentity& firm = Firm();
    firm.StallNumber = readText(QStringLiteral("nposteggio"), QStringLiteral("nposteggio"));
    if (plat::Val(firm.StallNumber) > 0) return;
    const QString prompt = firm.AgentCode + Vals().NewLine +
                           QStringLiteral("numero del posteggio su due cifre per esempio 01");
    for (;;) {
        firm.StallNumber = plat::Trim(plat::InputBox(prompt, firm.StallNumber, QString()));
        if (!firm.StallNumber.isEmpty() && plat::Val(firm.StallNumber) != 0) break;
        // Under scripted boxes (tests) the prompt ends when no answer is left
        // (an unanswered box has been reported already).
        if (plat::DialogScript::active() && plat::DialogScript::pending() == 0) break;
    }
    if (plat::Val(firm.StallNumber) == 0) return;
    writeBack(QStringLiteral("nposteggio"), firm.StallNumber);
}

struct IntKey {
    const char* key;
    short defaultValue;
    short SettingsRecord::*variable;
};

} // namespace

SettingsRecord::SettingsRecord() {
    for (int n = 1; n <= 6; ++n) {
        GenericFooter[n] = BuiltInFooterSentence(n);
        CompleteFooter[n] = BuiltInFooterSentence(n);
    }
    SanitaryDocFooter1 =
        QStringLiteral("assolve gli obblighi di cui all'Art. 62 comma 1 del D.L.24 gennaio 2012");
    SanitaryDocFooter2 =
        QString::fromUtf8("n. 1 convertito con modificazioni dalla Legge 24 marzo 2012 n° 27");
    SanitaryDocTitle = QStringLiteral("DOCUMENTO sulla TRACCIABILITA' dei PRODOTTI ITTICI");
    ApprovalMark = DefaultApprovalMark();
    BankFeePercent = QStringLiteral("1");
    FreshwaterText = QStringLiteral("Prodotto della Pesca in Acque Dolci, ");
    FarmedText = QStringLiteral("Allevato, ");
}

SettingsRecord& Settings() {
    return gSettings;
}

void resetSettings() {
    gSettings = SettingsRecord{};
}

QString DefaultApprovalMark() {
    return QStringLiteral("IT 1452 CE");
}

QString BuiltInFooterSentence(int n) {
    switch (n) {
    case 1:
        return QStringLiteral("La merce viaggia a rischio e pericolo del committente anche se "
                              "venduta franco destinazione.");
    case 2:
        return QStringLiteral("Non si accettano reclami se non al momento della consegna. Non si "
                              "accettano pagamenti se non effettuati ");
    case 3:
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

bool WriteSetting(const QString& key, const QString& value) {
    return plat::WritePrivateProfileString(section(), key, value, settingsPath());
}

void LoadHeaderSettings() {
    FirmIdentity& firm = Firm();
    for (int i = 1; i <= 7; ++i) {
        firm.DocHeader[i] = readText(QStringLiteral("DS_intesta%1").arg(i), QString());
        firm.FirmHeader[i] = firm.DocHeader[i];
        if (i == 1) firm.FirmName = firm.FirmHeader[1];
    }
    firm.AgentCode = readText(QStringLiteral("CodiceCOM"), QStringLiteral("0"));
    plat::DoEvents();
    plat::DoEvents();
}

void LoadSettings() {
    SettingsRecord& s = gSettings;
    // Unreadable, every key reads as its default and no write-back reaches
    // the file.
    QString unreadable;
    if (!plat::ProfileFileReadable(settingsPath(), &unreadable))
        ReportUnreadableFile(settingsPath(), unreadable);

    // Footer and header texts of documents.
    s.ConsignmentFooterText = readText(QStringLiteral("Testo_ContoVendita"), QString());
    if (isBlank(s.ConsignmentFooterText))
        writeBack(QStringLiteral("Testo_ContoVendita"), s.ConsignmentFooterText);
    for (int n = 1; n <= 6; ++n)
        readFooter(QStringLiteral("Testo_Fattura_%1").arg(n), n, s.GenericFooter[n]);
    for (int n = 1; n <= 6; ++n)
        readFooter(QStringLiteral("Testo_Fattura_Completa_%1").arg(n), n, s.CompleteFooter[n]);
    for (int n = 1; n <= 7; ++n)
        s.SanitaryDocHeader[n] = readText(QStringLiteral("DS_intesta%1_bolla").arg(n), QString());
    for (int n = 1; n <= 6; ++n)
        s.CustomFooterA[n] = readText(QStringLiteral("Testo_Fattura_Gra_%1").arg(n), QString());
    for (int n = 1; n <= 6; ++n)
        s.CustomFooterB[n] = readText(QStringLiteral("Testo_Fattura_Gra2_%1").arg(n), QString());

    // Traceability document, approval mark, bank and fee texts.
    const SettingsRecord defaults;
    s.SanitaryDocFooter1 =
        readText(QStringLiteral("PiedePaginaBolla1"), defaults.SanitaryDocFooter1);
    s.SanitaryDocFooter2 =
        readText(QStringLiteral("PiedePaginaBolla2"), defaults.SanitaryDocFooter2);
    s.SanitaryDocTitle = readText(QStringLiteral("TitoloBolla"), defaults.SanitaryDocTitle);
    s.ApprovalMark = readText(QStringLiteral("StringaCEE"), DefaultApprovalMark());
    s.AgentIban1 = plat::Trim(readText(QStringLiteral("IBANCommissionario1"), QString()));
    s.AgentIban2 = plat::Trim(readText(QStringLiteral("IBANCommissionario2"), QString()));
    s.BankFee = readText(QStringLiteral("AggioBanca"), QString());
    s.BankFeePercent =
        plat::Trim(readText(QStringLiteral("PercentualeAggioBanca"), QStringLiteral("1")));

    // List colours and document options.
    static const IntKey kListColourAndDocumentFlags[] = {
        {"ColoreTesto", 2, &SettingsRecord::ListTextColour},
        {"Colore1", 125, &SettingsRecord::ListBackColour1},
        {"Colore2", 125, &SettingsRecord::ListBackColour2},
        {"Colore3", 125, &SettingsRecord::ListBackColour3},
        {"FlagCVconPazzatura", 0, &SettingsRecord::ConsignmentWithSize},
        {"FlagStringaEE", -1, &SettingsRecord::PrintApprovalMark},
        {"FlagPiedePagina", -1, &SettingsRecord::SanitaryDocFooterOn},
        {"Flag_Quor", -1, &SettingsRecord::QuorReport},
        {"FlagComponiDDTNuovo", -1, &SettingsRecord::NewSanitaryDocLayout},
        {"FlagAllergeni", 0, &SettingsRecord::PrintAllergens},
        {"flagSortOrder", 0, &SettingsRecord::SanitaryDocSortOrder},
        {"FlagDSimmediato", 0, &SettingsRecord::CustomerSanitaryDocButton},
        {"FlagDSimmediatoUR", 0, &SettingsRecord::RowSanitaryDocButton},
        {"FlagNonBloccaMacro", -1, &SettingsRecord::PresetsNoLock},
        {"FlagRistoranti", 0, &SettingsRecord::RestaurantsMode},
        {"FlagPravon", 0, &SettingsRecord::ExpensesPercentInConsignment},
        {"FlagC3pn", -1, &SettingsRecord::NoteWithoutOrigin},
        {"FlagLottiAutomatici", 0, &SettingsRecord::AutoLots},
        {"FlagCopiaNPinCommento", 0, &SettingsRecord::CopyCustomNameToComment},
        {"FlagFatQubex", 0, &SettingsRecord::InvoicesWithCarrier},
        {"FlagSaldoDaA", 0, &SettingsRecord::BalanceFromTo},
        {"Flag_Fatture_Esteso", 0, &SettingsRecord::ExtendedInvoices},
        {"FlagAutoSalvataggio", -1, &SettingsRecord::AutoSave},
        {"FlagBarra", -1, &SettingsRecord::ScrollBarRight},
        {"FlagModificaCV", 0, &SettingsRecord::EditConsignment},
        {"FlagCaselleCV", 0, &SettingsRecord::ShowConsignmentBoxes},
        {"FlagCVManuale", 0, &SettingsRecord::ManualConsignmentNumbers},
        {"FlagAggDDT", 0, &SettingsRecord::EditDocNumbers},
        {"FlagEllisse", -1, &SettingsRecord::PrintOval},
    };
    for (const IntKey& k : kListColourAndDocumentFlags)
        readInt(QLatin1String(k.key), k.defaultValue, s.*(k.variable));

    // Start form, entry, page geometry and print offsets.
    static const IntKey kStartEntryAndLayoutFlags[] = {
        {"v_pesce1", -1, &SettingsRecord::StartFishShown1},
        {"v_pesce2", 0, &SettingsRecord::StartFishShown2},
        {"v_pesce3", 0, &SettingsRecord::StartFishShown3},
        {"v_pesce4", 0, &SettingsRecord::StartFishShown4},
        {"FlagFinestraMacro", 0, &SettingsRecord::LargePresetWindow},
        {"FlagDetto", 0, &SettingsRecord::DittoButton},
        {"FlagDataMacro", 0, &SettingsRecord::PresetDate},
        {"FlagTastierino", 0, &SettingsRecord::ShowKeypad},
        {"FlagAzzSoloPeso", 0, &SettingsRecord::ClearWeight},
        {"FlagAzzCliente", 0, &SettingsRecord::ClearCustomer},
        {"FlagMouse", 0, &SettingsRecord::MouseMode},
        {"FlagFirmaPN", -1, &SettingsRecord::NoteSignatureChoice},
        {"FlagStampaFrame", 0, &SettingsRecord::ConsignmentPrintLayout},
        {"FlagStampaFramePN", 0, &SettingsRecord::NotePrintLayout},
        {"FlagAzzeraPrezzo", 0, &SettingsRecord::ClearPrice},
        {"FlagFAO", 0, &SettingsRecord::FaoZoneOnTransportDoc},
    };
    for (const IntKey& k : kStartEntryAndLayoutFlags)
        readInt(QLatin1String(k.key), k.defaultValue, s.*(k.variable));

    readInt<qint32>(QStringLiteral("DocSani_dadestra"), 0, s.SanitaryDocFromRight);
    readInt<qint32>(QStringLiteral("DocSani_AltezzaPagina"), 172, s.SanitaryDocPageHeight);
    readInt<qint32>(QStringLiteral("DocSani_LarghezzaPagina"), 154, s.SanitaryDocPageWidth);
    readInt<qint32>(QStringLiteral("DocSani_Offset_Logo"), 45, s.SanitaryDocLogoOffset);
    readInt<qint32>(QStringLiteral("DocSani_Aggiustamento"), 15, s.SanitaryDocAdjust);
    readInt<qint32>(QStringLiteral("DocSani_AltezzaDest"), 0, s.SanitaryDocDestHeight);
    readInt<short>(QStringLiteral("ellisse_centrox"), 165, s.OvalCentreX);
    readInt<short>(QStringLiteral("ellisse_centroy"), 8, s.OvalCentreY);

    readInt<short>(QStringLiteral("FlagSpessoreEllisse"), -1, s.ThickOval);
    if (s.ThickOval == -1) {
        s.OvalLineWidth = 10;
    } else {
        s.ThickOval = 0;
        s.OvalLineWidth = 1;
    }

    readInt<short>(QStringLiteral("FlagNumCVAutomatica"), -1, s.AutoConsignmentNumbers);
    readInt<short>(QStringLiteral("Flag5"), 0, s.EditorOption5);
    readInt<short>(QStringLiteral("Flag6"), 0, s.EditorOption6);
    readInt<short>(QStringLiteral("Flag7"), 1, s.EditorOption7);
    // At least one addition between automatic saves.
    readInt<short>(QStringLiteral("maxrighesalvate"), 5, s.AutoSaveEvery, 1);
    readInt<short>(QStringLiteral("DASU3"), 0, s.PrintTopOffset);
    readInt<short>(QStringLiteral("BORDO3"), 0, s.PrintSideOffset);

    // Stall number, texts, font sizes, VAT rates, font and city.
    readStallNumber();

    s.FreshwaterText = plat::Trim(readText(QStringLiteral("StringaB"), QString()));
    if (s.FreshwaterText.isEmpty()) s.FreshwaterText = Vals().FreshwaterTextDefault;
    s.FarmedText = plat::Trim(readText(QStringLiteral("StringaC"), QString()));
    if (s.FarmedText.isEmpty()) s.FarmedText = Vals().FarmedTextDefault;

    s.DayListView = readText(QStringLiteral("FlagColonneListaVoci"), QStringLiteral("NOTA"));

    const QString sep = readText(QStringLiteral("sep_exp"), QStringLiteral(";"));
    if (sep.startsWith(QLatin1Char('T'), Qt::CaseInsensitive))
        s.ExportSeparator = QStringLiteral("\t");
    else
        s.ExportSeparator = QStringLiteral(";");

    s.ListFontSize =
        clampFontSize(readNumber(QStringLiteral("DimFontListe"), QStringLiteral("12")));
    s.EditorFontSize =
        clampFontSize(readNumber(QStringLiteral("DimFontEdita"), QStringLiteral("10")));
    s.DocumentFontSize = readNumber(QStringLiteral("DimFont"), QStringLiteral("11"));
    if (s.DocumentFontSize <= 0) s.DocumentFontSize = 8.25;
    s.LabelFontSize = readNumber(QStringLiteral("DimFontEtichetta"), QStringLiteral("8"));

    s.VatRate1 = readNumber(QStringLiteral("PrimaAliquota"), QStringLiteral("10"));
    s.VatRate2 = readNumber(QStringLiteral("SecondaAliquota"), QStringLiteral("22"));
    s.VatRate3 = readNumber(QStringLiteral("TerzaAliquota"), QStringLiteral("4"));

    s.DocumentFontName = readText(QStringLiteral("fonte"), QStringLiteral("Arial"), 64);
    if (isBlank(s.DocumentFontName)) s.DocumentFontName = QStringLiteral("Arial");
    s.ConsignmentCity = readText(QStringLiteral("CittaCV"), QStringLiteral("Orvanta"), 64);
    if (isBlank(s.ConsignmentCity)) s.ConsignmentCity = QStringLiteral("Orvanta");
}
