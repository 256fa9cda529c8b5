/*
 * Turns the stored program options into the texts, ticks and list positions of the preferences
 * window and back, without touching a control of it. One table of on/off options drives loading,
 * conversion and the flags written to the file. An edit travels from
 * PreferencesBoxesFromSettings() through ConvertPreferences(), which works on a copy of the record
 * and fills the choice only on acceptance, to StorePreferences(), which replaces the shared record
 * and the stall number and then writes the keys. The two Apply functions read the shared record
 * and so must run after the store step.
 */
#include "settings/PreferencesLogic.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/Vb.h"
#include "store/ListSink.h"
#include "store/ListWidgetSink.h"

#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <cmath>

namespace {

using SR = SettingsRecord;

// Limits the editor and list text sizes: 7 becomes 8, 20 becomes 14 and 9.75 stays. The label and
// document sizes have rules of their own in ConvertPreferences().
double keepFontSizeInRange(double size) {
    if (size < 8) return 8;
    if (size > 14) return 14;
    return size;
}

// Rates are doubles read from typed text, so a tolerance is used: 22 and 22.0000000001 count as
// equal, 4 and 4.5 do not.
bool sameRate(double a, double b) {
    return std::fabs(a - b) < 1e-9;
}

// A rate box: trimmed in place; its number read in the computer's notation
// after a "." or "," typed the other way has been turned round. A text that
// is not a number leaves the rate as it was.
void readRate(QString& box, double& rate) {
    box = plat::Trim(box);
    double v = 0;
    // Infinity or a not-a-number value would pass both the below-zero and the equal-rates tests,
    // so it is refused here and the earlier rate stays.
    if (plat::ToDouble(ToSystemDecimal(box), &v) && std::isfinite(v)) rate = v;
}

// Gives the short fields of the record their whole numbers. Limits, such as at least 1 for
// AutoSaveEvery, are left to the caller.
short wholeNumber(const QString& text) {
    return plat::CInt(BoxNumberValue(plat::Trim(text)));
}

// Finds the row of a settings key, ignoring letter case. The pointer leads into the static table
// and stays valid for the whole run. PreferenceKeys() relies on each flag it writes having a row
// here.
const PreferenceOption* optionByKey(const QString& key) {
    for (const PreferenceOption& o : PreferenceOptions())
        if (o.key.compare(key, Qt::CaseInsensitive) == 0) return &o;
    return nullptr;
}

} // namespace

// Row order matters beyond the display: Preferenze::build() pairs these rows with its check box
// members by position, so a row added, removed or moved here needs the same change there. A new
// row also needs a flag() call in PreferenceKeys(), or its value is not written to the file.
const QList<PreferenceOption>& PreferenceOptions() {
    static const QList<PreferenceOption> options = {
        {"Check1", "Mostra le caselle del Conto Vendita (WQZ)", Ini::ShowConsignmentBoxes.name(),
         &SR::ShowConsignmentBoxes},
        {"Check2", "Usa prevalentemente Mouse", Ini::MouseMode.name(), &SR::MouseMode},
        {"Check3", "Azzera l' Acquirente", Ini::ClearCustomer.name(), &SR::ClearCustomer},
        {"Check4", "Mostra Tastierino Numerico", Ini::ShowKeypad.name(), &SR::ShowKeypad},
        {"Check5", "Data Macro (Brezzolo)", Ini::PresetDate.name(), &SR::PresetDate},
        {"Check6", "Zona FAO in ddt", Ini::FaoZoneOnTransportDoc.name(),
         &SR::FaoZoneOnTransportDoc},
        {"Check7", "Modifica Conto Vendita (WQZ)", Ini::EditConsignment.name(),
         &SR::EditConsignment},
        {"Check8", "Numerazione Manuale Conto Vendita (WQZ)", Ini::ManualConsignmentNumbers.name(),
         &SR::ManualConsignmentNumbers},
        {"Check9", "Azzera il  Prezzo", Ini::ClearPrice.name(), &SR::ClearPrice},
        {"Check10", "Barra scorrimento a destra", Ini::ScrollBarRight.name(), &SR::ScrollBarRight},
        {"Check11", "Salvataggio Automatico ogni", Ini::AutoSave.name(), &SR::AutoSave},
        {"Check12", "Velmorina Senza Provenienza", Ini::NoteWithoutOrigin.name(),
         &SR::NoteWithoutOrigin},
        {"Check13", "CEE in fattura", Ini::PrintApprovalMark.name(), &SR::PrintApprovalMark},
        {"Check14", "Spese % (nel Conto Vendita)", Ini::ExpensesPercentInConsignment.name(),
         &SR::ExpensesPercentInConsignment},
        {"Check15", "CV con pezzatura e Lavorazione", Ini::ConsignmentWithSize.name(),
         &SR::ConsignmentWithSize},
        {"Check15a", "Fatture con tutti i codici", Ini::ExtendedInvoices.name(),
         &SR::ExtendedInvoices},
        {"Check16", "Azzera il  Peso", Ini::ClearWeight.name(), &SR::ClearWeight},
        {"Check17", "Ristoranti", Ini::RestaurantsMode.name(), &SR::RestaurantsMode},
        {"Check18", "Lotto Automatico", Ini::AutoLots.name(), &SR::AutoLots},
        {"Check19", "Saldo da...a", Ini::BalanceFromTo.name(), &SR::BalanceFromTo},
        {"Check20", "Report Quor", Ini::QuorReport.name(), &SR::QuorReport},
        {"Check21", "Modifica numero DDT, Doc Sani e Fattura", Ini::EditDocNumbers.name(),
         &SR::EditDocNumbers},
        {"Check22", "Doc_Sani del Cliente", Ini::CustomerSanitaryDocButton.name(),
         &SR::CustomerSanitaryDocButton},
        {"Check23", "DocSani Nuovo", Ini::NewSanitaryDocLayout.name(), &SR::NewSanitaryDocLayout},
        {"Check24", "Non blocca macro", Ini::PresetsNoLock.name(), &SR::PresetsNoLock},
        {"Check25", "Doc_Sani 1R (una riga)", Ini::RowSanitaryDocButton.name(),
         &SR::RowSanitaryDocButton},
        {"Check26", "Stampa Ellisse CEEI", Ini::PrintOval.name(), &SR::PrintOval},
        {"Check27", "Grossa", Ini::ThickOval.name(), &SR::ThickOval},
        {"Check28", "Num.Automatica Conto Vendita", Ini::AutoConsignmentNumbers.name(),
         &SR::AutoConsignmentNumbers},
        {"Check29", "Bottone \"Detto\"", Ini::DittoButton.name(), &SR::DittoButton},
        {"Check30", "Copia Nome Personalizzaro in Commento", Ini::CopyCustomNameToComment.name(),
         &SR::CopyCustomNameToComment},
        {"Check31", "Allergeni", Ini::PrintAllergens.name(), &SR::PrintAllergens},
        {"Check32", "Finestra Macro Grande", Ini::LargePresetWindow.name(), &SR::LargePresetWindow},
        {"CheckFatQubex", "Fatture con Vettore", Ini::InvoicesWithCarrier.name(),
         &SR::InvoicesWithCarrier},
    };
    return options;
}

// Written with a point whatever the computer's notation; PreferencesBoxesFromSettings() reads the
// items with Val to find the stored size.
QStringList FontSizeItems() {
    return {"8", "8.25", "9", "9.75", "10", "11", "12"};
}
// Position 0 has to stay ";": loading and conversion both treat 0 as the semicolon and 1 as the
// tab.
QStringList ExportSeparatorItems() {
    return {";", "TAB"};
}
// The view is stored as the item's text, not its position, so these words are also setting values.
QStringList DayListViewItems() {
    return {"TUTTO", "NOTA", "VENDITA", "DDT"};
}
// The position is the number stored in ConsignmentPrintLayout: 2 is "tipo 2" and 3 is "Busta
// Gra.". An item inserted in the middle would change the meaning of settings already saved; the
// two lists for the note are stored the same way.
QStringList ConsignmentLayoutItems() {
    return {"NO", "tipo 1 (M)", "tipo 2", "Busta Gra.", "Busta", "tipo 3 (Z)", "tipo 4 (Colli)"};
}
QStringList NoteSignatureItems() {
    return {"NO", "SI"};
}
QStringList NoteLayoutItems() {
    return {"NO", "tipo 1", "tipo 2"};
}
QStringList StandardFontNames() {
    return {"Arial", "Calibri", "Courier New", "Times New Roman", "Verdana"};
}

// The number at the start of the code decides: "5" and "12A" pass, while "4" and a code without a
// leading number do not. The same test unticks Check30 on loading and on conversion, and disables
// it in the window.
bool CopyCustomNameAllowed() {
    return plat::Val(Firm().AgentCode) >= 5;
}

PreferencesBoxes PreferencesBoxesFromSettings() {
    const SettingsRecord& s = Settings();
    PreferencesBoxes b;
    // A value other than 0 counts as ticked, so a flag need not hold exactly kTrue to show as on.
    for (const PreferenceOption& o : PreferenceOptions())
        b.checks[o.control] = s.*(o.variable) != 0;
    // Replaces what the loop set: the thick-oval box follows the line width, not its own flag. A
    // width of 10 ticks it and another width clears it; ConvertPreferences() brings flag and width
    // together again.
    b.checks[QStringLiteral("Check27")] = s.OvalLineWidth == 10;
    if (!CopyCustomNameAllowed()) b.checks[QStringLiteral("Check30")] = false;

    b.Text11 = s.AgentIban1;
    b.Text12 = s.AgentIban2;
    b.Text9 = s.FreshwaterText;
    b.Text8 = s.FarmedText;
    b.Text13 = s.ApprovalMark;
    b.Text4 = s.DocumentFontName;
    b.Text6 = QString::number(s.AutoSaveEvery);
    b.Text16 = BoxNumberText(s.EditorFontSize);
    b.Text15 = BoxNumberText(s.ListFontSize);
    b.Text14 = BoxNumberText(s.LabelFontSize);
    b.Text1 = QString::number(s.PrintTopOffset);
    b.Text3 = QString::number(s.PrintSideOffset);
    b.Text2 = BoxNumberText(s.VatRate1);
    b.Text5 = BoxNumberText(s.VatRate2);
    b.Text10 = BoxNumberText(s.VatRate3);
    // The stall number belongs to the firm's data and not to the settings record, so it travels
    // beside the record in PreferencesChoice.
    b.Text7 = Firm().StallNumber;
    b.Text17 = s.ConsignmentFooterText;

    // A stored number without an item becomes -1, nothing chosen: with the three note layouts 2
    // stays 2, while 3 gives -1.
    auto position = [](int value, int count) { return value >= 0 && value < count ? value : -1; };
    b.Combo5 = position(s.NoteSignatureChoice, int(NoteSignatureItems().size()));
    b.Combo4 = position(s.ConsignmentPrintLayout, int(ConsignmentLayoutItems().size()));
    b.Combo6 = position(s.NotePrintLayout, int(NoteLayoutItems().size()));
    b.Combo3 = s.DayListView;
    b.Combo2 = s.ExportSeparator == QLatin1String(";") ? 0 : 1;
    // A size of the list is shown as the list writes it ("8.25").
    b.Combo1 = BoxNumberText(s.DocumentFontSize);
    // The items are multiples of a quarter, exact in a double, so a plain comparison finds 8.25. A
    // size outside the list, such as 10.5, keeps the text set above.
    for (const QString& item : FontSizeItems())
        if (plat::Val(item) == s.DocumentFontSize) b.Combo1 = item;
    return b;
}

// Changes box values only, and only those named here: the IBANs, stall number, footer text, editor
// and label sizes and the check boxes in neither list keep what they held.
void SetPreferenceDefaults(PreferencesBoxes& b) {
    b.Text1 = QStringLiteral("0");
    b.Text3 = QStringLiteral("0");
    b.Text4 = QStringLiteral("Arial");
    b.Text9 = Vals().FreshwaterTextDefault;
    b.Text8 = Vals().FarmedTextDefault;
    b.Text13 = DefaultApprovalMark();
    b.Text2 = QStringLiteral("4");
    b.Text5 = QStringLiteral("22");
    b.Text10 = QStringLiteral("10");
    b.Text6 = QStringLiteral("10");
    b.Text15 = BoxNumberText(8.25);
    b.Combo3 = QStringLiteral("NOTA");
    b.Combo2 = 0;
    b.Combo1 = QStringLiteral("11");
    // Position 1 stands for "SI" in the signature list, "tipo 1 (M)" for the consignment account
    // and "tipo 1" for the note.
    b.Combo5 = 1;
    b.Combo4 = 1;
    b.Combo6 = 1;
    for (const char* on : {"Check5", "Check10", "Check11"})
        b.checks[QLatin1String(on)] = true;
    for (const char* off : {"Check1", "Check2", "Check3", "Check4", "Check6", "Check7", "Check8",
                            "Check9", "Check12", "Check18", "Check25", "Check32"})
        b.checks[QLatin1String(off)] = false;
}

// Works in order: the consignment boxes, the texts and sizes, the rates, then the flags. An early
// return leaves choice untouched but may already have corrected b, so the caller has to show b
// again whatever the verdict.
PreferencesVerdict ConvertPreferences(PreferencesBoxes& b, PreferencesChoice& choice) {
    auto& checks = b.checks;
    const QString c1 = QStringLiteral("Check1"), c7 = QStringLiteral("Check7"),
                  c8 = QStringLiteral("Check8"), c14 = QStringLiteral("Check14");

    // Manual numbering needs the consignment boxes shown and editable.
    if (checks.value(c8) && !(checks.value(c1) && checks.value(c7))) {
        // The step ends here so that the user sees the new ticks first; a second "&Applica" finds
        // the condition met and goes on.
        checks[c1] = true;
        checks[c7] = true;
        return PreferencesVerdict::ConsignmentBoxesTicked;
    }

    // Starting from the settings in force lets fields the window does not show, and a rate whose
    // text is no number, keep their values.
    SettingsRecord r = Settings();

    r.EditorFontSize = keepFontSizeInRange(BoxNumberValue(b.Text16));
    r.ListFontSize = keepFontSizeInRange(BoxNumberValue(b.Text15));
    r.LabelFontSize = BoxNumberValue(plat::Trim(b.Text14));
    // A label size below 2 falls back to 8 and is not raised to 2; there is no upper limit here.
    if (r.LabelFontSize < 2) r.LabelFontSize = 8;

    r.FreshwaterText = plat::Trim(CleanSettingText(b.Text9));
    // Tested after cleaning and trimming, so a box holding only blanks counts as empty too.
    if (r.FreshwaterText.isEmpty()) {
        r.FreshwaterText = Vals().FreshwaterTextDefault;
        b.Text9 = r.FreshwaterText;
    }
    r.FarmedText = plat::Trim(CleanSettingText(b.Text8));
    if (r.FarmedText.isEmpty()) {
        r.FarmedText = Vals().FarmedTextDefault;
        b.Text8 = r.FarmedText;
    }
    r.ApprovalMark = plat::Trim(CleanSettingText(b.Text13));
    r.ConsignmentFooterText = CleanSettingText(b.Text17);

    r.PrintTopOffset = wholeNumber(b.Text1);
    r.PrintSideOffset = wholeNumber(b.Text3);
    // The start-up reads an empty font name as "Arial": the same here.
    r.DocumentFontName = plat::Trim(CleanSettingText(b.Text4));
    if (r.DocumentFontName.isEmpty()) {
        r.DocumentFontName = QStringLiteral("Arial");
        b.Text4 = r.DocumentFontName;
    }
    const QString stall = CleanSettingText(b.Text7);

    // The three boxes are read before a rate is tested, so all are trimmed even when the first is
    // refused. Text5 holds the second rate and Text10 the third.
    readRate(b.Text2, r.VatRate1);
    readRate(b.Text10, r.VatRate3);
    readRate(b.Text5, r.VatRate2);
    if (r.VatRate1 < 0) {
        b.Text2 = QStringLiteral("10");
        return PreferencesVerdict::NegativeRate;
    }
    if (r.VatRate2 < 0) {
        b.Text5 = QStringLiteral("22");
        return PreferencesVerdict::NegativeRate;
    }
    if (r.VatRate3 < 0) {
        b.Text10 = QStringLiteral("4");
        return PreferencesVerdict::NegativeRate;
    }
    // Two rates of 0 pass the tests above but count as equal here.
    if (sameRate(r.VatRate1, r.VatRate2) || sameRate(r.VatRate1, r.VatRate3) ||
        sameRate(r.VatRate2, r.VatRate3))
        return PreferencesVerdict::EqualRates;

    // The start-up reads a size not above 0 as 8.25: the same here.
    r.DocumentFontSize = BoxNumberValue(b.Combo1);
    if (r.DocumentFontSize <= 0) r.DocumentFontSize = 8.25;
    r.AutoSaveEvery = wholeNumber(b.Text6);
    if (r.AutoSaveEvery < 1) r.AutoSaveEvery = 10;

    r.ConsignmentPrintLayout = short(b.Combo4);
    r.NoteSignatureChoice = short(b.Combo5);
    r.NotePrintLayout = short(b.Combo6);

    // Manual numbering leaves no room for expenses in percent; editable
    // consignment boxes must be shown.
    if (checks.value(c8)) checks[c14] = false;
    // This cannot undo manual numbering: when Check8 is ticked, the test at the top has made sure
    // that Check1 and Check7 are ticked too.
    if (!checks.value(c1)) checks[c7] = false;
    if (!CopyCustomNameAllowed()) checks[QStringLiteral("Check30")] = false;
    // Runs after the rules above so that the record gets the corrected ticks. A control missing
    // from the map reads as unticked.
    for (const PreferenceOption& o : PreferenceOptions())
        r.*(o.variable) = checks.value(o.control) ? kTrue : kFalse;
    // Has to follow the loop, which has just set ThickOval from Check27.
    r.OvalLineWidth = r.ThickOval == kTrue ? 10 : 1;

    r.AgentIban1 = plat::Trim(CleanSettingText(b.Text11));
    r.AgentIban2 = plat::Trim(CleanSettingText(b.Text12));
    r.DayListView = CleanSettingText(b.Combo3);
    r.ExportSeparator = b.Combo2 == 0 ? QStringLiteral(";") : QStringLiteral("\t");

    // Blanks around the texts (the built-in ones end with a blank) and the
    // letter case make no difference to the documents' lines.
    const SettingsRecord& before = Settings();
    auto changed = [](const QString& now, const QString& was) {
        return plat::Trim(now).compare(plat::Trim(was), Qt::CaseInsensitive) != 0;
    };
    // Has to be worked out before StorePreferences() overwrites the record, because `before` is a
    // reference to it and not a copy.
    choice.restartNeeded = changed(r.FreshwaterText, before.FreshwaterText) ||
                           changed(r.FarmedText, before.FarmedText);
    choice.record = r;
    choice.stallNumber = stall;
    return PreferencesVerdict::Accepted;
}

SettingKeys PreferenceKeys(const PreferencesChoice& c) {
    const SettingsRecord& r = c.record;
    SettingKeys keys;
    auto add = [&keys](const SettingDef& key, const QString& value) {
        keys.append({key.name(), value});
    };
    // The table row supplies both the key text and the record field, so the two stay matched; the
    // key passed in must belong to a row.
    auto flag = [&](const SettingDef& key) {
        const PreferenceOption* o = optionByKey(key.name());
        // The value as held: a flag read as another number is written back as it was.
        keys.append({o->key, QString::number(r.*(o->variable))});
    };

    add(Ini::FreshwaterText, r.FreshwaterText);
    add(Ini::FarmedText, r.FarmedText);
    add(Ini::ApprovalMark, r.ApprovalMark);
    add(Ini::AgentIban1, r.AgentIban1);
    add(Ini::AgentIban2, r.AgentIban2);
    add(Ini::EditorFontSize, SettingNumberText(r.EditorFontSize));
    add(Ini::ListFontSize, SettingNumberText(r.ListFontSize));
    add(Ini::LabelFontSize, SettingNumberText(r.LabelFontSize));
    for (const SettingDef* k : {&Ini::ConsignmentWithSize,
                                &Ini::PrintApprovalMark,
                                &Ini::QuorReport,
                                &Ini::NewSanitaryDocLayout,
                                &Ini::PrintAllergens,
                                &Ini::RestaurantsMode,
                                &Ini::ExpensesPercentInConsignment,
                                &Ini::NoteWithoutOrigin,
                                &Ini::AutoLots,
                                &Ini::CopyCustomNameToComment,
                                &Ini::BalanceFromTo,
                                &Ini::CustomerSanitaryDocButton,
                                &Ini::RowSanitaryDocButton,
                                &Ini::PresetsNoLock,
                                &Ini::InvoicesWithCarrier,
                                &Ini::ExtendedInvoices,
                                &Ini::AutoSave,
                                &Ini::ScrollBarRight,
                                &Ini::EditConsignment,
                                &Ini::ShowConsignmentBoxes,
                                &Ini::PresetDate,
                                &Ini::ShowKeypad,
                                &Ini::ClearCustomer,
                                &Ini::ClearWeight,
                                &Ini::MouseMode})
        flag(*k);
    add(Ini::NoteSignatureChoice, QString::number(r.NoteSignatureChoice));
    flag(Ini::ClearPrice);
    flag(Ini::FaoZoneOnTransportDoc);
    flag(Ini::ManualConsignmentNumbers);
    add(Ini::NotePrintLayout, QString::number(r.NotePrintLayout));
    add(Ini::ConsignmentPrintLayout, QString::number(r.ConsignmentPrintLayout));
    add(Ini::DocumentFontName, r.DocumentFontName);
    flag(Ini::EditDocNumbers);
    add(Ini::StallNumber, c.stallNumber);
    flag(Ini::PrintOval);
    flag(Ini::ThickOval);
    flag(Ini::AutoConsignmentNumbers);
    flag(Ini::DittoButton);
    flag(Ini::LargePresetWindow);
    add(Ini::DayListView, r.DayListView);
    // The file gets the letter T in place of the tab character held in the record.
    add(Ini::ExportSeparator,
        r.ExportSeparator == QLatin1String(";") ? QStringLiteral(";") : QStringLiteral("T"));
    add(Ini::AutoSaveEvery, QString::number(r.AutoSaveEvery));
    add(Ini::PrintTopOffset, QString::number(r.PrintTopOffset));
    add(Ini::PrintSideOffset, QString::number(r.PrintSideOffset));
    add(Ini::VatRate1, SettingNumberText(r.VatRate1));
    add(Ini::VatRate2, SettingNumberText(r.VatRate2));
    add(Ini::VatRate3, SettingNumberText(r.VatRate3));
    add(Ini::DocumentFontSize, SettingNumberText(r.DocumentFontSize));
    add(Ini::ConsignmentFooter, r.ConsignmentFooterText);
    return keys;
}

// Expects a choice from an Accepted verdict, since it checks nothing itself. The values in memory
// are replaced before the file is written, so after a failed write the new settings still hold for
// this run.
bool StorePreferences(const PreferencesChoice& c, QString* failedKey) {
    Settings() = c.record;
    Firm().StallNumber = c.stallNumber;
    return WriteSettingKeys(PreferenceKeys(c), failedKey);
}

QString RestartWarningText() {
    return QStringLiteral("Riavviare il programma per rendere effettive le modifiche...") +
           Vals().NewLine + QStringLiteral("modificare manualmente la lista delle ZonePesca.");
}

QString EqualRatesText() {
    return QStringLiteral("Le tre aliquote IVA devono essere diverse fra loro...");
}

void ApplyPreferencesToDayList() {
    const double size = Settings().ListFontSize;
    for (ListSink* sink : {Sinks().dayListTitle, Sinks().dayList}) {
        auto* list = dynamic_cast<ListWidgetSink*>(sink);
        // A sink that is absent or not backed by a list widget is passed over.
        if (!list || !list->widget()) continue;
        QFont f = list->widget()->font();
        f.setPointSizeF(size);
        list->widget()->setFont(f);
        list->widget()->update();
    }
}

void ApplyPreferencesToEditor(QWidget* editor) {
    if (!editor) return;
    const SettingsRecord& s = Settings();
    // A name the editor lacks gives null and is passed over, so a control renamed in the editor
    // stops following its option without an error.
    auto show = [editor](const char* name, bool visible) {
        if (auto* w = editor->findChild<QWidget*>(QLatin1String(name))) w->setVisible(visible);
    };
    // The document-number boxes with their captions and buttons, the lot,
    // sanitary-document and one-row buttons follow their options at once.
    for (const char* name :
         {"Text1_19", "Text1_20", "Label1_18", "Label1_19", "Command28", "Command31"})
        show(name, s.EditDocNumbers != 0);
    show("Command27", s.AutoLots != 0);
    show("Command30", s.CustomerSanitaryDocButton != 0);
    show("Command32", s.RowSanitaryDocButton != 0);

    // The scroll bar on the right widens the window to show it; without it
    // the bar moves to the window's right edge, out of sight (as the editor
    // places it when it opens).
    auto* bar = editor->findChild<QWidget*>(QStringLiteral("hd"));
    // In twips, the wide window is 8205 with the bar at 7665, leaving 540 for it; the narrow one
    // is 7785 with the bar starting exactly at that edge. Width and position are set in both cases
    // because the option may have been switched either way.
    if (bar && Vals().EditorOpen == kTrue) {
        const bool right = s.ScrollBarRight == kTrue;
        editor->setFixedWidth(plat::TwipsToPixels(right ? 8205 : 7785));
        bar->move(plat::TwipsToPixels(right ? 7665 : 7785), bar->y());
    }

    // The consignment boxes Text1(10)..Text1(15) and their captions.
    for (int k = 10; k <= 15; ++k) {
        for (const char* prefix : {"Text1_", "Label1_"}) {
            auto* w = editor->findChild<QWidget*>(QLatin1String(prefix) + QString::number(k));
            if (!w) continue;
            w->setVisible(s.ShowConsignmentBoxes != 0);
            // Box 15 and its caption stay disabled whatever the option; 10 to 14 follow
            // EditConsignment.
            w->setEnabled(k < 15 && s.EditConsignment != 0);
        }
    }
}
