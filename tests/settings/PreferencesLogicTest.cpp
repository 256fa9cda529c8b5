// The preferences without the window: what the boxes show, the conversion
// and checks of "&Applica", and the keys written into the settings file.

#include "settings/PreferencesLogic.h"
#include "SettingsFixture.h"

#include <QDir>

#include <functional>

namespace {

// The lines of busyFile(), with values away from every default and a stall
// number (so the start-up asks nothing), in the order "&Applica" writes their
// keys: each line as read and, where it differs, as written.
struct BusyLine {
    // The text loaded from the settings file, blanks included. Where it differs from what comes
    // back, as with the blank after the comma in StringaB, `written` holds the other form.
    const char* read;
    const char* written = nullptr; // nullptr: written as read
};
// The order of the rows counts: ApplyAtOnceWritesEveryKeyWithTheValuesHeld compares the whole list
// with PreferenceKeys(), so a key added, dropped or moved there needs the same change here. The
// first row is also the key that FailedWriteIsReportedWithTheKey expects.
const BusyLine kBusyLines[] = {
    {"StringaB=Acqua dolce, ", "StringaB=Acqua dolce,"},
    {"StringaC=Allevato in mare, ", "StringaC=Allevato in mare,"},
    {"StringaCEE=IT 9999 CE"},
    {"IBANCommissionario1=IT60X0542811101000000123456"},
    {"IBANCommissionario2="},
    {"DimFontEdita=12"},
    {"DimFontListe=9.5"},
    {"DimFontEtichetta=30"},
    {"FlagCVconPazzatura=-1"},
    {"FlagStringaEE=0"},
    {"Flag_Quor=0"},
    {"FlagComponiDDTNuovo=0"},
    {"FlagAllergeni=-1"},
    {"FlagRistoranti=-1"},
    {"FlagPravon=-1", "FlagPravon=0"}, // manual numbering unticks expenses in percent
    {"FlagC3pn=0"},
    {"FlagLottiAutomatici=-1"},
    {"FlagCopiaNPinCommento=-1"},
    {"FlagSaldoDaA=-1"},
    {"FlagDSimmediato=-1"},
    {"FlagDSimmediatoUR=-1"},
    {"FlagNonBloccaMacro=0"},
    {"FlagFatQubex=-1"},
    {"Flag_Fatture_Esteso=-1"},
    {"FlagAutoSalvataggio=0"},
    {"FlagBarra=0"},
    {"FlagModificaCV=-1"},
    {"FlagCaselleCV=-1"},
    {"FlagDataMacro=-1"},
    {"FlagTastierino=-1"},
    {"FlagAzzCliente=-1"},
    {"FlagAzzSoloPeso=-1"},
    {"FlagMouse=-1"},
    {"FlagFirmaPN=1"},
    {"FlagAzzeraPrezzo=-1"},
    {"FlagFAO=-1"},
    {"FlagCVManuale=-1"},
    {"FlagStampaFramePN=2"},
    {"FlagStampaFrame=5"},
    {"fonte=Verdana"},
    {"FlagAggDDT=-1"},
    {"nposteggio=12"},
    {"FlagEllisse=0"},
    {"FlagSpessoreEllisse=0"},
    {"FlagNumCVAutomatica=0"},
    {"FlagDetto=-1"},
    {"FlagFinestraMacro=-1"},
    {"FlagColonneListaVoci=DDT"},
    {"sep_exp=T"},
    {"maxrighesalvate=7"},
    {"DASU3=3"},
    {"BORDO3=-2"},
    {"PrimaAliquota=5.5"},
    {"SecondaAliquota=22"},
    {"TerzaAliquota=4"},
    {"DimFont=9.75"},
    {"Testo_ContoVendita= Pagamento a 30 giorni"},
};

// The busy settings file: those lines and the agent code, which this window
// does not write.
QStringList busyFile() {
    // Code 7 is high enough for CopyCustomNameAllowed(). With code 0, FlagCopiaNPinCommento=-1
    // from the table would be written back as 0 and the comparison would fail.
    QStringList lines = {"CodiceCOM=00007"};
    for (const BusyLine& l : kBusyLines)
        lines << l.read;
    return lines;
}

// Gives the tests one way through the whole "&Applica" path: settings file, boxes, conversion,
// storing. Tests that expect a refusal, or look at the state between the steps, make the calls
// themselves.
class PreferencesTest : public SettingsFixture {
protected:
    // Loads `lines` (with a stall number), converts the boxes as `edit`
    // leaves them and stores them.
    PreferencesBoxes applyWith(const std::function<void(PreferencesBoxes&)>& edit,
                               const QStringList& lines = {"nposteggio=12"}) {
        // The file has to be loaded first, because the boxes are filled from the settings in
        // memory. The stall number in the default lines keeps the start-up from asking for one.
        loadSettingsFile(lines);
        PreferencesBoxes b = PreferencesBoxesFromSettings();
        edit(b);
        PreferencesChoice choice;
        // EXPECT and not ASSERT: the ASSERT macros of GoogleTest return without a value, so they
        // do not compile in a function that returns the boxes.
        EXPECT_EQ(ConvertPreferences(b, choice), PreferencesVerdict::Accepted);
        QString failed;
        EXPECT_TRUE(StorePreferences(choice, &failed)) << failed.toStdString();
        // The conversion may correct the boxes it is given, so the caller gets them as they stand
        // afterwards and not as `edit` left them. EditableConsignmentBoxesMustBeShown relies on
        // this.
        return b;
    }
};

// Every setting the window edits, as a comparable text.
QStringList editedSettings() {
    // Reads the memory, not the file, so two calls around a reset and a reload tell whether the
    // file carries the values. A setting added to the window has to be added here too, unless
    // PreferenceOptions() lists it, or its loss goes unnoticed.
    const SettingsRecord& s = Settings();
    QStringList out;
    // The options are written as "key=value", such as "FlagPravon=-1", through the pointer to
    // member in each entry. A test that expects one option to change can therefore replace that
    // text in the list.
    for (const PreferenceOption& o : PreferenceOptions())
        out << o.key + "=" + QString::number(s.*(o.variable));
    out << QString::number(s.OvalLineWidth) << s.FreshwaterText << s.FarmedText << s.ApprovalMark
        << s.AgentIban1 << s.AgentIban2 << QString::number(s.EditorFontSize)
        << QString::number(s.ListFontSize) << QString::number(s.LabelFontSize)
        << QString::number(s.NoteSignatureChoice) << QString::number(s.NotePrintLayout)
        << QString::number(s.ConsignmentPrintLayout) << s.DocumentFontName << s.DayListView
        << s.ExportSeparator << QString::number(s.AutoSaveEvery)
        << QString::number(s.PrintTopOffset) << QString::number(s.PrintSideOffset)
        << QString::number(s.VatRate1) << QString::number(s.VatRate2) << QString::number(s.VatRate3)
        << QString::number(s.DocumentFontSize) << Firm().StallNumber << s.ConsignmentFooterText;
    return out;
}

} // namespace

// Each case changes one box on top of the same small file, applies it, reads the raw key and then
// simulates a restart. A wrong conversion fails at the key, and a value that the start-up reads
// differently fails at the last comparison.
TEST_F(PreferencesTest, ApplyConvertsEachBoxAndWritesItsKey) {
    struct Case {
        const char* what;
        std::function<void(PreferencesBoxes&)> edit;
        const char* key;
        const char* written;
    };
    // Sizes for editor and list are held to their limits: 20 becomes 14, 5 becomes 8. The label
    // size is different: 1 falls back to 8, not to 2, and 30 stays. A number that cannot be read
    // gives 8 for the editor size, but a rate keeps the value held, here 22. Rates accept comma
    // and point alike. An offset of 2.5 is a half and goes to the even 2. Text boxes differ as
    // well: the IBAN loses its outer blanks, the stall number "7 " keeps its own, and the tab in
    // the footer becomes a blank.
    const Case cases[] = {
        {"editor size above 14", [](auto& b) { b.Text16 = "20"; }, "DimFontEdita", "14"},
        {"editor size below 8", [](auto& b) { b.Text16 = "5"; }, "DimFontEdita", "8"},
        {"editor size not a number", [](auto& b) { b.Text16 = "abc"; }, "DimFontEdita", "8"},
        {"editor size with a comma", [](auto& b) { b.Text16 = "10,5"; }, "DimFontEdita", "10.5"},
        {"list size below 8", [](auto& b) { b.Text15 = "7"; }, "DimFontListe", "8"},
        {"list size 8.25", [](auto& b) { b.Text15 = "8.25"; }, "DimFontListe", "8.25"},
        {"label size below 2", [](auto& b) { b.Text14 = "1"; }, "DimFontEtichetta", "8"},
        {"label size has no upper limit", [](auto& b) { b.Text14 = "30"; }, "DimFontEtichetta",
         "30"},
        {"autosave 0", [](auto& b) { b.Text6 = "0"; }, "maxrighesalvate", "10"},
        {"autosave negative", [](auto& b) { b.Text6 = "-4"; }, "maxrighesalvate", "10"},
        {"autosave empty", [](auto& b) { b.Text6 = ""; }, "maxrighesalvate", "10"},
        {"autosave 7", [](auto& b) { b.Text6 = "7"; }, "maxrighesalvate", "7"},
        {"separator TAB", [](auto& b) { b.Combo2 = 1; }, "sep_exp", "T"},
        {"separator ;", [](auto& b) { b.Combo2 = 0; }, "sep_exp", ";"},
        {"document size 0", [](auto& b) { b.Combo1 = "0"; }, "DimFont", "8.25"},
        {"document size 9.75", [](auto& b) { b.Combo1 = "9.75"; }, "DimFont", "9.75"},
        {"rate typed with a comma", [](auto& b) { b.Text2 = "4,5"; }, "PrimaAliquota", "4.5"},
        {"rate pasted with a point", [](auto& b) { b.Text2 = "4.5"; }, "PrimaAliquota", "4.5"},
        {"rate not a number", [](auto& b) { b.Text5 = "abc"; }, "SecondaAliquota", "22"},
        {"offset with blanks", [](auto& b) { b.Text1 = " 12 "; }, "DASU3", "12"},
        {"offset rounded to even", [](auto& b) { b.Text3 = "2.5"; }, "BORDO3", "2"},
        {"empty font name", [](auto& b) { b.Text4 = "  "; }, "fonte", "Arial"},
        {"stall number as typed", [](auto& b) { b.Text7 = "7 "; }, "nposteggio", "7 "},
        {"IBAN trimmed", [](auto& b) { b.Text11 = "  IT02A  "; }, "IBANCommissionario1", "IT02A"},
        {"layout position", [](auto& b) { b.Combo4 = 6; }, "FlagStampaFrame", "6"},
        {"consignment footer as typed", [](auto& b) { b.Text17 = " Grazie\t"; },
         "Testo_ContoVendita", " Grazie "},
        {"no signature chosen", [](auto& b) { b.Combo5 = -1; }, "FlagFirmaPN", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, a value stored by the case before would still be held in memory,
        // because the small file names no key but the stall number.
        resetSettings();
        applyWith(c.edit);
        // Compared as text, so the notation counts too: "10,5" typed with a comma must stand in
        // the file as "10.5".
        EXPECT_EQ(key(c.key), QLatin1String(c.written));
        // What is written is what the next start reads.
        const QStringList held = editedSettings();
        // Memory is cleared before loading, so whatever matches `held` afterwards can have come
        // only from the file or from a default. The two load calls run in the order used by
        // loadSettingsFile().
        resetSettings();
        LoadHeaderSettings();
        LoadSettings();
        EXPECT_EQ(editedSettings(), held);
    }
}

TEST_F(PreferencesTest, ApplyAtOnceWritesEveryKeyWithTheValuesHeld) {
    loadSettingsFile(busyFile());
    // Taken before the boxes exist, as the reference for the simulated restart at the end of the
    // test.
    const QStringList before = editedSettings();
    PreferencesBoxes b = PreferencesBoxesFromSettings();
    EXPECT_EQ(b.Text2, "5,5"); // shown in the computer's notation
    EXPECT_EQ(b.Combo1, "9.75");
    PreferencesChoice choice;
    ASSERT_EQ(ConvertPreferences(b, choice), PreferencesVerdict::Accepted);
    // The freshwater and farmed texts are the same as those held, so nothing asks for a restart.
    EXPECT_FALSE(choice.restartNeeded);
    ASSERT_TRUE(StorePreferences(choice));

    QStringList expected;
    for (const BusyLine& l : kBusyLines)
        expected << (l.written ? l.written : l.read);
    // PreferenceKeys() is compared as a list first, which catches a missing, extra or moved key.
    // The loop after it asks the file itself, which catches a key that is listed but not stored.
    QStringList written;
    for (const SettingKey& k : PreferenceKeys(choice))
        written << k.first + "=" + k.second;
    EXPECT_EQ(written, expected);
    for (const QString& kv : expected) {
        // Splits at the first "=", so a value may contain one itself. For "fonte=Verdana" the
        // position is 5: left(5) is the key and mid(6) the value. "IBANCommissionario2=" gives an
        // empty value, which must be read as empty and not as "<missing>".
        const int eq = int(kv.indexOf('='));
        EXPECT_EQ(key(kv.left(eq)), kv.mid(eq + 1)) << kv.toStdString();
    }
    // The city is no key of this window.
    EXPECT_EQ(key("CittaVC"), "<missing>");

    // The next start reads back what the window held (expenses in percent
    // aside, which manual numbering switched off).
    QStringList held = before;
    // editedSettings() gives the options as "key=value" texts, so the one expected difference can
    // be made by replacing the text.
    held.replaceInStrings("FlagPravon=-1", "FlagPravon=0");
    resetSettings();
    LoadHeaderSettings();
    LoadSettings();
    EXPECT_EQ(editedSettings(), held);
}

// The conversion must be complete before anything is taken over. A refused rate therefore comes
// together with other valid changes, and none of them may reach the settings or the file.
TEST_F(PreferencesTest, RefusedRateChangesNeitherSettingsNorFile) {
    struct Case {
        std::function<void(PreferencesBoxes&)> edit;
        PreferencesVerdict verdict;
        // The box to look at after the refusal. It need not be the one that caused it: the last
        // case edits two boxes and looks at the first.
        QString PreferencesBoxes::*box;
        const char* shown;
    };
    // The file names no rates, so 10, 22 and 4 are held. A negative rate puts the held one back
    // into its box, while an equal rate leaves the text as typed. "22,0" is refused against 22,
    // which shows that the numbers are compared and not the texts.
    const Case cases[] = {
        {[](auto& b) { b.Text2 = "-1"; }, PreferencesVerdict::NegativeRate,
         &PreferencesBoxes::Text2, "10"},
        {[](auto& b) { b.Text5 = "-0,5"; }, PreferencesVerdict::NegativeRate,
         &PreferencesBoxes::Text5, "22"},
        {[](auto& b) { b.Text10 = "-3"; }, PreferencesVerdict::NegativeRate,
         &PreferencesBoxes::Text10, "4"},
        {[](auto& b) { b.Text5 = "10"; }, PreferencesVerdict::EqualRates, &PreferencesBoxes::Text5,
         "10"},
        {[](auto& b) { b.Text10 = "22,0"; }, PreferencesVerdict::EqualRates,
         &PreferencesBoxes::Text10, "22,0"},
        // "abc" keeps the first rate at 10, which the third box now repeats.
        {[](auto& b) {
             b.Text2 = "abc";
             b.Text10 = "10";
         },
         PreferencesVerdict::EqualRates, &PreferencesBoxes::Text2, "abc"},
    };
    for (const Case& c : cases) {
        resetSettings();
        // The freshwater text is set to something other than the built-in one. Otherwise emptying
        // Text9 below would change nothing and could not reveal a setting taken too early.
        loadSettingsFile({"nposteggio=12", "StringaB=Acqua dolce, "});
        const QByteArray file = fileBytes();
        const QStringList held = editedSettings();

        PreferencesBoxes b = PreferencesBoxesFromSettings();
        b.Text9 = "";         // would become the built-in text
        b.Text13 = "IT 1 CE"; // a new approval text
        b.checks["Check2"] = true;
        // The rate is edited last, on top of the three valid changes, so it alone is the reason
        // for the refusal.
        c.edit(b);
        PreferencesChoice choice;
        EXPECT_EQ(ConvertPreferences(b, choice), c.verdict);
        EXPECT_EQ(b.*(c.box), QLatin1String(c.shown));
        EXPECT_EQ(editedSettings(), held);
        EXPECT_EQ(fileBytes(), file);
    }
}

// Ticking manual numbering with the two consignment boxes off takes two rounds: the first
// conversion ticks them and refuses, and the second, on the same boxes, is accepted.
TEST_F(PreferencesTest, ManualNumberingNeedsBothConsignmentBoxes) {
    loadSettingsFile({"nposteggio=12", "FlagPravon=-1"});
    const QByteArray file = fileBytes();
    PreferencesBoxes b = PreferencesBoxesFromSettings();
    b.checks["Check8"] = true;
    b.checks["Check1"] = false;
    b.checks["Check7"] = false;
    PreferencesChoice choice;
    // The refusal already corrects the boxes, so they must be passed on unchanged to the second
    // conversion. Filling them again from the settings would lose both the corrections and the
    // tick in Check8.
    EXPECT_EQ(ConvertPreferences(b, choice), PreferencesVerdict::ConsignmentBoxesTicked);
    EXPECT_TRUE(b.checks["Check1"]);
    EXPECT_TRUE(b.checks["Check7"]);
    EXPECT_EQ(fileBytes(), file);
    EXPECT_EQ(Settings().ManualConsignmentNumbers, 0);

    // The second "&Applica" applies and unticks expenses in percent.
    ASSERT_EQ(ConvertPreferences(b, choice), PreferencesVerdict::Accepted);
    // Check14 was ticked by FlagPravon=-1 in the file. The accepted conversion clears it in the
    // boxes as well, so that the window shows what is stored.
    EXPECT_FALSE(b.checks["Check14"]);
    ASSERT_TRUE(StorePreferences(choice));
    EXPECT_EQ(key("FlagCVManuale"), "-1");
    EXPECT_EQ(key("FlagCaselleCV"), "-1");
    EXPECT_EQ(key("FlagModificaCV"), "-1");
    EXPECT_EQ(key("FlagPravon"), "0");
    EXPECT_EQ(Settings().ExpensesPercentInConsignment, 0);
}

TEST_F(PreferencesTest, EditableConsignmentBoxesMustBeShown) {
    // Here the contradiction is resolved without a refusal: applyWith() expects Accepted, and
    // Check7 comes back unticked. Check8 has to be off, since with manual numbering the conversion
    // would tick both boxes and refuse.
    const PreferencesBoxes b = applyWith([](auto& b) {
        b.checks["Check7"] = true;
        b.checks["Check1"] = false;
        b.checks["Check8"] = false;
    });
    EXPECT_FALSE(b.checks["Check7"]);
    EXPECT_EQ(key("FlagModificaCV"), "0");
    EXPECT_EQ(Settings().EditConsignment, 0);
}

// The flag and the line width are held separately but must agree: 0 goes with a width of 1, and -1
// with a width of 10. Both are checked after applying, and for the thin line after a reload too.
TEST_F(PreferencesTest, ThickOvalBoxIsWrittenUnderTheKeyTheStartUpReads) {
    applyWith([](auto& b) { b.checks["Check27"] = false; });
    EXPECT_EQ(key("FlagSpessoreEllisse"), "0");
    EXPECT_EQ(Settings().ThickOval, 0);
    EXPECT_EQ(Settings().OvalLineWidth, 1);
    resetSettings();
    LoadSettings();
    EXPECT_EQ(Settings().ThickOval, 0);
    EXPECT_EQ(Settings().OvalLineWidth, 1);

    // The file starts with the thin line, so the width of 10 can come only from the tick and not
    // from a value already held.
    applyWith([](auto& b) { b.checks["Check27"] = true; },
              {"nposteggio=12", "FlagSpessoreEllisse=0"});
    EXPECT_EQ(key("FlagSpessoreEllisse"), "-1");
    EXPECT_EQ(Settings().OvalLineWidth, 10);
}

TEST_F(PreferencesTest, CopyCustomNameNeedsAnAgentCodeOfFiveOrMore) {
    // Agent code "0": shown unticked, written "0" even when ticked.
    loadSettingsFile({"nposteggio=12", "CodiceCOM=0", "FlagCopiaNPinCommento=-1"});
    EXPECT_FALSE(CopyCustomNameAllowed());
    PreferencesBoxes b = PreferencesBoxesFromSettings();
    EXPECT_FALSE(b.checks["Check30"]);
    // Forces the tick that the boxes did not offer. The conversion accepts it without complaint,
    // and the key still becomes 0, so the rule does not depend on the window disabling the box.
    b.checks["Check30"] = true;
    PreferencesChoice choice;
    ASSERT_EQ(ConvertPreferences(b, choice), PreferencesVerdict::Accepted);
    ASSERT_TRUE(StorePreferences(choice));
    EXPECT_EQ(key("FlagCopiaNPinCommento"), "0");

    applyWith([](auto& b) { b.checks["Check30"] = true; }, {"nposteggio=12", "CodiceCOM=00007"});
    EXPECT_EQ(key("FlagCopiaNPinCommento"), "-1");
}

TEST_F(PreferencesTest, FreshwaterAndFarmedTextsAndTheRestartWarning) {
    loadSettingsFile({"nposteggio=12", "StringaB=Acqua dolce, ", "StringaC=Allevato in mare, "});
    PreferencesBoxes b = PreferencesBoxesFromSettings();
    b.Text9 = "   ";
    PreferencesChoice choice;
    ASSERT_EQ(ConvertPreferences(b, choice), PreferencesVerdict::Accepted);
    // Blanks count as empty. The built-in text goes into the box too, and since it differs from
    // the text held, a restart is asked for.
    EXPECT_EQ(b.Text9, "Prodotto della Pesca in Acque Dolci, ");
    EXPECT_TRUE(choice.restartNeeded);
    ASSERT_TRUE(StorePreferences(choice));
    EXPECT_EQ(key("StringaB"), "Prodotto della Pesca in Acque Dolci, ");

    // A change of letter case only needs no restart.
    b = PreferencesBoxesFromSettings();
    // The boxes were filled again after storing, so the new freshwater text is now the one held
    // and does not count as a change. `choice` still says true from the first round, so the
    // conversion has to set it back.
    b.Text8 = "ALLEVATO IN MARE,";
    ASSERT_EQ(ConvertPreferences(b, choice), PreferencesVerdict::Accepted);
    EXPECT_FALSE(choice.restartNeeded);
}

TEST_F(PreferencesTest, DefaultsFillOnlyTheirBoxes) {
    loadSettingsFile(busyFile());
    PreferencesBoxes b = PreferencesBoxesFromSettings();
    // Works on the boxes alone. The busy file makes the defaults visible: Text1 goes from 3 to 0
    // and Text2 from "5,5" to "4". The default rates are 4, 22 and 10, whereas the settings
    // without a file hold 10, 22 and 4.
    SetPreferenceDefaults(b);
    EXPECT_EQ(b.Text1, "0");
    EXPECT_EQ(b.Text3, "0");
    EXPECT_EQ(b.Text4, "Arial");
    EXPECT_EQ(b.Text9, "Prodotto della Pesca in Acque Dolci, ");
    EXPECT_EQ(b.Text8, "Allevato, ");
    EXPECT_EQ(b.Text13, DefaultApprovalMark());
    EXPECT_EQ(b.Text2, "4");
    EXPECT_EQ(b.Text5, "22");
    EXPECT_EQ(b.Text10, "10");
    EXPECT_EQ(b.Text6, "10");
    EXPECT_EQ(b.Text15, "8,25");
    EXPECT_EQ(b.Combo3, "NOTA");
    EXPECT_EQ(b.Combo2, 0);
    EXPECT_EQ(b.Combo1, "11");
    EXPECT_EQ(b.Combo5, 1);
    EXPECT_EQ(b.Combo4, 1);
    EXPECT_EQ(b.Combo6, 1);
    for (const char* on : {"Check5", "Check10", "Check11"})
        EXPECT_TRUE(b.checks[on]) << on;
    for (const char* off : {"Check1", "Check2", "Check3", "Check4", "Check6", "Check7", "Check8",
                            "Check9", "Check12", "Check18", "Check25", "Check32"})
        EXPECT_FALSE(b.checks[off]) << off;
    // Untouched: the editor size, the IBAN, options outside the list.
    EXPECT_EQ(b.Text16, "12");
    EXPECT_EQ(b.Text11, "IT60X0542811101000000123456");
    EXPECT_TRUE(b.checks["Check31"]);
    EXPECT_EQ(Settings().VatRate1, 5.5); // nothing taken
}

TEST_F(PreferencesTest, FailedWriteIsReportedWithTheKey) {
    loadSettingsFile({"nposteggio=12"});
    // A folder where the settings file should be: no key can be written.
    QFile::remove(Paths().SettingsFilePath);
    // A file of the same name would make mkpath() fail, which is why it is removed first. The
    // boxes below still fill, because they come from the settings already in memory.
    ASSERT_TRUE(QDir().mkpath(Paths().SettingsFilePath));
    PreferencesBoxes b = PreferencesBoxesFromSettings();
    PreferencesChoice choice;
    ASSERT_EQ(ConvertPreferences(b, choice), PreferencesVerdict::Accepted);
    QString failed;
    EXPECT_FALSE(StorePreferences(choice, &failed));
    // StringaB is the first key in writing order, so the report names the key where the writing
    // first failed.
    EXPECT_EQ(failed, "StringaB");
}

TEST_F(PreferencesTest, CityIsWrittenUnderTheKeyTheStartUpReads) {
    loadSettingsFile({"nposteggio=12"});
    ASSERT_TRUE(SaveConsignmentCity("  Chioggia "));
    EXPECT_EQ(key("CittaCV"), "Chioggia");
    EXPECT_EQ(key("CittaVC"), "<missing>");
    // An empty city is replaced by the built-in one in the settings held, without a reload.
    ASSERT_TRUE(SaveConsignmentCity(""));
    EXPECT_EQ(Settings().ConsignmentCity, "Orvanta");
    // 80 characters go in and 63 are held after the restart, so a longer name is cut and not
    // refused.
    ASSERT_TRUE(SaveConsignmentCity(QString(80, 'x')));
    resetSettings();
    LoadSettings();
    EXPECT_EQ(Settings().ConsignmentCity, QString(63, 'x'));
}
