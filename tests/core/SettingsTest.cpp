/*
 * Puts the bytes of a settings file in a temporary program folder, loads them and checks three
 * results: the values in the shared records Settings() and Firm(), the file as the load leaves it,
 * and the boxes shown on the way. A load runs LoadHeaderSettings and then LoadSettings, which may
 * ask for the stall number, so scripted answers have to be queued before it. Some tests skip the
 * load and call the reads and writes on the file directly, down to comparing its bytes. The check
 * of the key table writes no file at all.
 */
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"

#include <QHash>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // As a member it is built before SetUp runs, so the folder object exists when InitProgramPaths
    // sets the paths, and it lasts until the test body is over.
    TempAppFolder dir;

    void SetUp() override { InitProgramPaths(); }

    // Loads a settings file that holds a stall number, so no prompt shows.
    void load(const QByteArray& keys) { loadRaw("[VELMO]\r\nnposteggio=12\r\n" + keys); }

    // Takes the bytes as they are, with no section or stall number added, for the tests that want
    // the prompt or a file without its section. Each call replaces the earlier file, which lets
    // the table-driven tests load one line after another.
    void loadRaw(const QByteArray& bytes) {
        dir.write("Velmor_2020.ini", bytes);
        LoadHeaderSettings();
        LoadSettings();
    }

    // The default "<manca>" tells a missing key from an empty one: a key written with no value
    // comes back as "", a key that was never written as "<manca>".
    QString fileKey(const char* key) {
        return plat::GetPrivateProfileString("VELMO", key, "<manca>", 300,
                                             Paths().SettingsFilePath);
    }
};

// The twelve footer lines as a load writes them back, the plain run 1 to 6 first and then the
// complete run. The order counts, because the first test compares the whole file byte for byte.
QByteArray footerKeys() {
    QByteArray out;
    for (int n = 1; n <= 6; ++n)
        out += "Testo_Fattura_" + QByteArray::number(n) + "=" + Cp1252(BuiltInFooterSentence(n)) +
               "\r\n";
    for (int n = 1; n <= 6; ++n)
        out += "Testo_Fattura_Completa_" + QByteArray::number(n) + "=" +
               Cp1252(BuiltInFooterSentence(n)) + "\r\n";
    return out;
}

} // namespace

// The load adds the section after the foreign one, which stays as it was: the empty consignment
// text, the twelve footer lines, then the stall number that was typed in.
TEST_F(SettingsTest, FileWithoutTheSectionGetsTheWriteBacksAndDefaults) {
    DialogScript::input("7");
    loadRaw("[ALTRO]\r\nColore1=3\r\n");

    EXPECT_EQ(dir.read("Velmor_2020.ini"),
              "[ALTRO]\r\nColore1=3\r\n[VELMO]\r\nTesto_ContoVendita=\r\n" + footerKeys() +
                  "nposteggio=7\r\n");
    // The sentence ends in a blank, which has to survive in the file just before the line end.
    EXPECT_TRUE(dir.read("Velmor_2020.ini").contains("competente il Foro di Orvanta. \r\n"));
    EXPECT_TRUE(dir.read("Velmor_2020.ini").contains("\xE8 competente")); // "è" in Windows-1252

    const SettingsRecord& s = Settings();
    // A record that no load has touched, used to compare a long default text without spelling it
    // out here.
    const SettingsRecord d;
    EXPECT_EQ(Firm().StallNumber, "7");
    EXPECT_EQ(s.ListBackColour1, 125); // a key of another section is not read
    EXPECT_EQ(s.ListFontSize, 12);
    EXPECT_EQ(s.EditorFontSize, 10);
    EXPECT_EQ(s.DocumentFontSize, 11);
    EXPECT_EQ(s.LabelFontSize, 8);
    EXPECT_EQ(s.VatRate2, 22);
    EXPECT_EQ(s.AutoSaveEvery, 5);
    EXPECT_EQ(s.EditorOption7, 1);
    EXPECT_EQ(s.ThickOval, -1);
    // The width follows from the flag above: -1 goes with 10, any other value tested below with 1.
    EXPECT_EQ(s.OvalLineWidth, 10);
    EXPECT_EQ(s.SanitaryDocPageHeight, 172);
    EXPECT_EQ(s.OvalCentreX, 165);
    EXPECT_EQ(s.NoteSignatureChoice, -1);
    EXPECT_EQ(s.ExportSeparator, ";");
    EXPECT_EQ(s.DayListView, "NOTA");
    EXPECT_EQ(s.DocumentFontName, "Arial");
    EXPECT_EQ(s.ConsignmentCity, "Orvanta");
    EXPECT_EQ(s.BankFeePercent, "1");
    EXPECT_EQ(s.SanitaryDocTitle, d.SanitaryDocTitle);
    EXPECT_EQ(
        s.SanitaryDocFooter2,
        QString::fromUtf8("n. 1 convertito con modificazioni dalla Legge 24 marzo 2012 n° 27"));
    EXPECT_EQ(s.FreshwaterText, "Prodotto della Pesca in Acque Dolci, ");
    EXPECT_EQ(s.FarmedText, "Allevato, ");
    EXPECT_EQ(s.GenericFooter[4], BuiltInFooterSentence(4));
    EXPECT_EQ(s.CompleteFooter[6], BuiltInFooterSentence(6));
    EXPECT_EQ(s.ConsignmentFooterText, "");
    EXPECT_EQ(Firm().AgentCode, "0");
    EXPECT_EQ(Firm().FirmName, "");
    EXPECT_EQ(Firm().DocHeader[6], "");
    EXPECT_EQ(Firm().FirmHeader[6], "");
}

TEST_F(SettingsTest, HeaderLinesGoToDocumentAndLetterheadLines) {
    load("DS_intesta1=Ditta Pesce\r\nDS_INTESTA2= via Mare 1 \r\nCodiceCOM=A1234\r\n");
    EXPECT_EQ(Firm().DocHeader[1], "Ditta Pesce");
    EXPECT_EQ(Firm().FirmHeader[1], "Ditta Pesce");
    EXPECT_EQ(Firm().FirmName, "Ditta Pesce");
    EXPECT_EQ(Firm().DocHeader[2], " via Mare 1 ");
    EXPECT_EQ(Firm().FirmHeader[2], " via Mare 1 ");
    EXPECT_EQ(Firm().AgentCode, "A1234");
}

// A footer line of blanks counts as missing, both in memory and in the file, while a text of the
// user's own stays, leading blank included. The searched names end in "3=" and "1=" right after
// "Fattura_", so the lines of the complete run are not touched by the replacements.
TEST_F(SettingsTest, BlankFooterLineIsRewrittenWithItsSentence) {
    load(footerKeys()
             .replace("Testo_Fattura_3=" + Cp1252(BuiltInFooterSentence(3)), "Testo_Fattura_3=   ")
             .replace("Testo_Fattura_1=" + Cp1252(BuiltInFooterSentence(1)),
                      "Testo_Fattura_1= Nostro testo"));
    EXPECT_EQ(Settings().GenericFooter[3], BuiltInFooterSentence(3));
    EXPECT_EQ(fileKey("Testo_Fattura_3"), BuiltInFooterSentence(3));
    EXPECT_EQ(Settings().GenericFooter[1], " Nostro testo");
    EXPECT_EQ(fileKey("Testo_Fattura_1"), " Nostro testo");
    // Testo_ContoVendita was missing: added with an empty value.
    EXPECT_EQ(fileKey("Testo_ContoVendita"), "");
}

// "0" and the empty answer are refused and the box comes back; " 7 " is taken and stored without
// its blanks. The first title is the key's name because the file has no such key, and each later
// title is the answer just refused.
TEST_F(SettingsTest, StallNumberIsAskedUntilANumberOtherThanZero) {
    // A leftover value that must not show: the prompt has to begin with the code from the file
    // being loaded, A1234.
    Firm().AgentCode = "X";
    DialogScript::input("0");
    DialogScript::input("");
    DialogScript::input(" 7 ");
    loadRaw("[VELMO]\r\nCodiceCOM=A1234\r\n");

    const auto& log = DialogScript::log();
    // Stops the test when the count is wrong, since the loop below would otherwise index past the
    // end of the log.
    ASSERT_EQ(log.size(), 3);
    const QString prompt =
        QStringLiteral("A1234\r\nnumero del posteggio su due cifre per esempio 01");
    const char* titles[] = {"nposteggio", "0", ""};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].kind, plat::ShownBox::Input);
        EXPECT_EQ(log[i].text, prompt);
        EXPECT_EQ(log[i].title, titles[i]);
        EXPECT_EQ(log[i].defaultText, "");
    }
    EXPECT_EQ(Firm().StallNumber, "7");
    EXPECT_EQ(fileKey("nposteggio"), "7");
}

// Two rules that differ: the prompt accepts any number other than zero, but a load is content only
// with one above zero. So -3 is stored, and the next load asks again with "-3" as the title.
TEST_F(SettingsTest, NegativeStallNumberIsStoredAndAskedAgainNextStart) {
    DialogScript::input("-3");
    loadRaw("[VELMO]\r\nnposteggio=0\r\n");
    EXPECT_EQ(DialogScript::log().at(0).title, "0");
    EXPECT_EQ(Firm().StallNumber, "-3");
    EXPECT_EQ(fileKey("nposteggio"), "-3");

    // Empties the log so that the count of one below covers the second load alone; the new answer
    // is queued after it.
    DialogScript::clear();
    DialogScript::input("5");
    LoadSettings();
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_EQ(DialogScript::log().at(0).title, "-3");
    EXPECT_EQ(fileKey("nposteggio"), "5");
}

TEST_F(SettingsTest, StallNumberAboveZeroShowsNoPrompt) {
    load("");
    EXPECT_TRUE(DialogScript::log().isEmpty());
    EXPECT_EQ(Firm().StallNumber, "12");
}

// Reading stops at the first character that is no part of a number, so "10,5" gives 10 and "abc"
// gives 0. The range comes after that: the list size is held between 8 and 14, so 7 and "abc" both
// end at 8 and 20 at 14. A document size of zero or less becomes 8.25, whereas the label size 30
// passes unchanged.
TEST_F(SettingsTest, FontSizesAndRatesReadAsNumbersWithAPoint) {
    struct Case {
        const char* line;
        // A pointer to member lets each row name the field it checks, so one loop serves them all.
        double SettingsRecord::*variable;
        double expected;
    } cases[] = {
        {"DimFontListe=7", &SettingsRecord::ListFontSize, 8},
        {"DimFontListe=20", &SettingsRecord::ListFontSize, 14},
        {"DimFontListe=10.5", &SettingsRecord::ListFontSize, 10.5},
        {"DimFontListe=10,5", &SettingsRecord::ListFontSize, 10},
        {"DimFontListe=abc", &SettingsRecord::ListFontSize, 8},
        {"DimFontEdita=3", &SettingsRecord::EditorFontSize, 8},
        {"DimFontEdita=13.5", &SettingsRecord::EditorFontSize, 13.5},
        {"DimFont=0", &SettingsRecord::DocumentFontSize, 8.25},
        {"DimFont=-2", &SettingsRecord::DocumentFontSize, 8.25},
        {"DimFont=abc", &SettingsRecord::DocumentFontSize, 8.25},
        {"DimFont= 9.5", &SettingsRecord::DocumentFontSize, 9.5},
        {"DimFontEtichetta=30", &SettingsRecord::LabelFontSize, 30}, // no range
        {"PrimaAliquota=5,5", &SettingsRecord::VatRate1, 5},
        {"SecondaAliquota=21.5", &SettingsRecord::VatRate2, 21.5},
        {"TerzaAliquota=", &SettingsRecord::VatRate3, 0},
    };
    for (const Case& c : cases) {
        load(QByteArray(c.line) + "\r\n");
        EXPECT_DOUBLE_EQ(Settings().*(c.variable), c.expected) << c.line;
    }
}

// Only the first character decides: T or t means a TAB, and whatever else was tried gives ";",
// even a comma. In " T" the first character is the blank, so that is ";" too.
TEST_F(SettingsTest, ExportSeparatorByFirstCharacter) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {{"sep_exp=TAB", "\t"}, {"sep_exp=Tab", "\t"}, {"sep_exp=T", "\t"},
                 {"sep_exp=t", "\t"},   {"sep_exp=;", ";"},    {"sep_exp=,", ";"},
                 {"sep_exp=", ";"},     {"sep_exp= T", ";"},   {"", ";"}};
    for (const Case& c : cases) {
        load(QByteArray(c.line) + "\r\n");
        EXPECT_EQ(Settings().ExportSeparator, QString::fromLatin1(c.expected)) << c.line;
    }
}

// The flag is set by -1 alone; 1 counts as not set, just as 0 does. A missing key behaves like -1.
TEST_F(SettingsTest, ThickOvalOnlyForMinusOne) {
    struct Case {
        const char* line;
        short thick, width;
    } cases[] = {{"FlagSpessoreEllisse=1", 0, 1},
                 {"FlagSpessoreEllisse=0", 0, 1},
                 {"FlagSpessoreEllisse=-1", -1, 10},
                 {"", -1, 10}};
    for (const Case& c : cases) {
        load(QByteArray(c.line) + "\r\n");
        EXPECT_EQ(Settings().ThickOval, c.thick) << c.line;
        EXPECT_EQ(Settings().OvalLineWidth, c.width) << c.line;
    }
}

// A value that does not fit falls back to the key's default instead of wrapping: 40000 is too
// large for a 16-bit colour and gives 125, while 32767 just fits. The page height is 32 bits wide,
// so 40000 is kept and 3000000000 gives 172. The autosave count also refuses values below 1. Text
// that is no number reads as 0, but an empty value as the default, here -1.
TEST_F(SettingsTest, IntegerOutOfRangeKeepsTheKeysDefault) {
    struct Case {
        const char* line;
        // A function for each case rather than a member pointer, so the table does not depend on
        // the integer type of each member.
        qint32 (*get)();
        qint32 expected;
    } cases[] = {
        {"Colore1=40000", [] { return qint32(Settings().ListBackColour1); }, 125},
        {"ColoreTesto=-40000", [] { return qint32(Settings().ListTextColour); }, 2},
        {"Colore2=32767", [] { return qint32(Settings().ListBackColour2); }, 32767},
        {"FlagFirmaPN=3", [] { return qint32(Settings().NoteSignatureChoice); }, 3},
        {"FlagBarra=abc", [] { return qint32(Settings().ScrollBarRight); }, 0},
        {"FlagBarra=", [] { return qint32(Settings().ScrollBarRight); }, -1},
        {"DocSani_AltezzaPagina=40000", [] { return Settings().SanitaryDocPageHeight; }, 40000},
        {"DocSani_AltezzaPagina=3000000000", [] { return Settings().SanitaryDocPageHeight; }, 172},
        {"maxrighesalvate=0", [] { return qint32(Settings().AutoSaveEvery); }, 5},
        {"maxrighesalvate=-4", [] { return qint32(Settings().AutoSaveEvery); }, 5},
        {"maxrighesalvate=40000", [] { return qint32(Settings().AutoSaveEvery); }, 5},
        {"maxrighesalvate=7", [] { return qint32(Settings().AutoSaveEvery); }, 7},
        {"BORDO3=-5", [] { return qint32(Settings().PrintSideOffset); }, -5},
    };
    for (const Case& c : cases) {
        load(QByteArray(c.line) + "\r\n");
        EXPECT_EQ(c.get(), c.expected) << c.line;
    }
}

// Of 200 characters 127 or 63 are left, what buffers of 128 and 64 hold beside their closing zero.
TEST_F(SettingsTest, TextsAreCutToTheirBuffers) {
    const QByteArray a200(200, 'a');
    load("StringaCEE=" + a200 + "\r\nfonte=" + a200 + "\r\nCittaCV=" + a200 +
         "\r\nDS_intesta3=" + a200 + "\r\n");
    EXPECT_EQ(Settings().ApprovalMark, QString(127, QLatin1Char('a')));
    EXPECT_EQ(Settings().DocumentFontName, QString(63, QLatin1Char('a')));
    EXPECT_EQ(Settings().ConsignmentCity, QString(63, QLatin1Char('a')));
    EXPECT_EQ(Firm().DocHeader[3], QString(127, QLatin1Char('a')));
}

// The values differ from the defaults seen in the first test where that matters, such as 0 for
// option 7 and 9 for the list size, so a key not found would show. The second, empty section
// header at the end must not hide the keys above it.
TEST_F(SettingsTest, KeysAreFoundInAnyLetterCase) {
    load("flag5=-1\r\nFLAG6=-1\r\nflag7=0\r\nFlag_fatture_Esteso=-1\r\nDocSani_DaDestra=12\r\n"
         "dimfontliste=9\r\n[Velmo]\r\n");
    EXPECT_EQ(Settings().EditorOption5, -1);
    EXPECT_EQ(Settings().EditorOption6, -1);
    EXPECT_EQ(Settings().EditorOption7, 0);
    EXPECT_EQ(Settings().ExtendedInvoices, -1);
    EXPECT_EQ(Settings().SanitaryDocFromRight, 12);
    EXPECT_EQ(Settings().ListFontSize, 9);
}

// Trimming depends on the key: the IBAN, the fee percentage and the farmed text lose their outer
// blanks, while the fee, the city and the consignment footer keep them. Blank values of StringaB
// and fonte give the default, and a default keeps its own trailing blank.
TEST_F(SettingsTest, TrimmedAndUntrimmedTexts) {
    load("IBANCommissionario1=  IT60X0542811101000000123456  \r\nAggioBanca=  2 euro  \r\n"
         "PercentualeAggioBanca= 1,5 \r\nStringaB=   \r\nStringaC= Allevato in Italia \r\n"
         "fonte=   \r\nCittaCV= Porto \r\nTesto_ContoVendita= Grazie \r\n");
    EXPECT_EQ(Settings().AgentIban1, "IT60X0542811101000000123456");
    EXPECT_EQ(Settings().BankFee, "  2 euro  ");
    EXPECT_EQ(Settings().BankFeePercent, "1,5");
    EXPECT_EQ(Settings().FreshwaterText, "Prodotto della Pesca in Acque Dolci, ");
    EXPECT_EQ(Settings().FarmedText, "Allevato in Italia");
    EXPECT_EQ(Settings().DocumentFontName, "Arial");
    EXPECT_EQ(Settings().ConsignmentCity, " Porto ");
    EXPECT_EQ(Settings().ConsignmentFooterText, " Grazie ");
}

// No load comes first, so no write-backs are added and the comparison shows the effect of this one
// write.
TEST_F(SettingsTest, WriteSettingReplacesOneKey) {
    dir.write("Velmor_2020.ini", "[VELMO]\r\nfonte=Arial\r\nFlagBarra=-1\r\n");
    ASSERT_TRUE(WriteSetting("FlagBarra", "0"));
    EXPECT_EQ(dir.read("Velmor_2020.ini"), "[VELMO]\r\nfonte=Arial\r\nFlagBarra=0\r\n");
}

TEST_F(SettingsTest, ResetPutsTheDefaultsBack) {
    load("ColoreTesto=4\r\nDimFontListe=9\r\n");
    // Makes sure the loaded value really differs from the default; otherwise the checks after the
    // reset would prove nothing.
    ASSERT_EQ(Settings().ListTextColour, 4);
    resetProgramState();
    EXPECT_EQ(Settings().ListTextColour, 2);
    EXPECT_EQ(Settings().ListFontSize, 12);
}

// Every key has one entry: no two entries (single keys and the members of
// numbered runs) name the same key in any letter case, and every default
// reads back as a value of its kind.
TEST(SettingKeyTable, OneEntryPerKeyAndDefaultsOfTheirKind) {
    QHash<QString, QString> seen;
    // Records a name in folded case together with where it came from. A name already present is
    // reported with both places, and the insert then replaces the earlier one.
    auto take = [&](const QString& name, const QString& where) {
        const QString folded = name.toCaseFolded();
        EXPECT_FALSE(seen.contains(folded)) << name.toStdString() << " in " << where.toStdString()
                                            << " and " << seen.value(folded).toStdString();
        seen.insert(folded, where);
    };
    for (const SettingDef* key : SettingKeyTable()) {
        take(key->name(), QStringLiteral("table"));
        bool number = false;
        const QString d = key->defaultText();
        switch (key->kind) {
        case SettingKind::Flag:
            EXPECT_TRUE(d == "-1" || d == "0") << key->key;
            break;
        case SettingKind::Integer:
            // The conversion sets number to true only if the whole text is an integer, so a
            // default such as "5 rows" would fail here.
            d.toLongLong(&number);
            EXPECT_TRUE(number) << key->key;
            break;
        case SettingKind::Number:
            d.toDouble(&number);
            EXPECT_TRUE(number) << key->key;
            break;
        case SettingKind::Text:
            break;
        }
    }
    // The members of the numbered runs go through the same check, last number included, so a
    // single key that repeats one of them is caught as well.
    for (const SettingFamily* family : SettingFamilyTable())
        for (int n = family->first; n <= family->last; ++n)
            take(family->name(n), QString::fromLatin1(family->pattern));
    EXPECT_EQ(Ini::GenericFooter.name(3), "Testo_Fattura_3");
    EXPECT_EQ(Ini::SanitaryDocFooter2.defaultText(), Settings().SanitaryDocFooter2);
}

// The typed reads and writes keep the file byte for byte: a key already in
// the file keeps its spelling, letter case, place and line end when the same
// value is written back, whatever spelling the program uses; a key written
// for the first time is added in the table's spelling.
TEST_F(SettingsTest, TypedWritesKeepTheFileByteForByte) {
    // Each oddity here is one a write could spoil: a comment line, another section with a key of
    // its own, a section name in small letters, keys in mixed case, one line ended by LF alone, a
    // Windows-1252 byte, and a last line with no line end.
    const QByteArray file = "; impostazioni\r\n[ALTRO]\r\nFlagC1=7\r\n[velmo]\r\nnposteggio=12\r\n"
                            "FlagPersonalizzatacompleta=-1\r\nflag5=1\r\nFLAGc1pn=0\r\n"
                            "flagOrdina1=-1\r\nFlag_fatture_Esteso=-1\n"
                            "Testo_Fattura_Gra_2=Pagamento a 30 giorni \xE8 dovuto\r\n"
                            "ColoreTesto=3\r\nCittaCV=Porto\r\nv_pesce3=-1";
    dir.write("Velmor_2020.ini", file);
    struct Case {
        const SettingDef* key;
        qint64 value;
    } flags[] = {
        {&Ini::CompleteInvoiceLayout, -1}, {&Ini::EditorOption5, 1},     {&Ini::NotePrintAll, 0},
        {&Ini::NoteSortBySpecies, -1},     {&Ini::ExtendedInvoices, -1}, {&Ini::ListTextColour, 3},
        {&Ini::StartFishShown[2], -1},
    };
    for (const Case& c : flags) {
        EXPECT_EQ(ReadSettingInt(*c.key), c.value) << c.key->key;
        EXPECT_EQ(ReadSettingShort(*c.key), c.value) << c.key->key;
        // Writes back the value just read; 1 must stay 1 and not turn into the -1 of a set flag.
        EXPECT_TRUE(WriteSettingInt(*c.key, ReadSettingInt(*c.key))) << c.key->key;
    }
    EXPECT_TRUE(WriteSettingFlag(Ini::CompleteInvoiceLayout, true));
    // The array counts from 0 and the keys from 1, so element 2 is v_pesce3.
    EXPECT_TRUE(WriteSettingFlag(Ini::StartFishShown[2], true));
    const QString gra2 = ReadSettingText(Ini::CustomFooterA, 2);
    EXPECT_EQ(gra2, QString::fromUtf8("Pagamento a 30 giorni è dovuto"));
    EXPECT_TRUE(WriteSettingText(Ini::CustomFooterA, 2, gra2));
    EXPECT_TRUE(WriteSettingText(Ini::ConsignmentCity, ReadSettingText(Ini::ConsignmentCity)));
    // Compared once after all the writes above, so a changed spelling, a moved line or an added
    // key would show here.
    EXPECT_EQ(dir.read("Velmor_2020.ini"), file);

    // Missing keys read as their defaults; a new key takes the table's
    // spelling at the end of the section.
    EXPECT_EQ(ReadSettingShort(Ini::AutoConsignmentNumbers), -1);
    EXPECT_EQ(ReadSettingText(Ini::TransportCostsVat), "22%");
    EXPECT_EQ(ReadSettingText(Ini::TransportCarrier, 2), "-");
    EXPECT_DOUBLE_EQ(ReadSettingNumber(Ini::VatRate2), 22);
    EXPECT_TRUE(WriteSettingFlag(Ini::AccountLegalNote, false));
    // The old last line had no line end, so the write supplies one before the new key. The reads
    // of missing keys just above have added nothing to the file.
    EXPECT_EQ(dir.read("Velmor_2020.ini"), file + "\r\nFlagNOTA=0\r\n");
}

// The transport block's values: a key missing or holding only blanks takes
// its default, any other value comes back whole, blanks around it and all;
// a key in another letter case is the same key.
TEST_F(SettingsTest, BlankTextsReadAsTheirDefaultWhenAsked) {
    dir.write("Velmor_2020.ini", "[VELMO]\r\nCausale=\r\nASPETTO=   \r\nMezzo= Furgone \r\n"
                                 "Spese=12,50\r\nvettore_2=\r\nVettore_3=Rossi srl\r\n");
    // The two reads differ only for a key that is present but blank: Causale gives "" with one and
    // "Vendita" with the other. A missing key gives its default with both.
    const struct {
        const SettingDef* key;
        const char* plain;     // as read
        const char* orDefault; // blanks as the default
    } singles[] = {
        {&Ini::TransportReason, "", "Vendita"},
        {&Ini::TransportAppearance, "   ", "Casse"},
        {&Ini::TransportMeans, " Furgone ", " Furgone "},
        {&Ini::TransportCosts, "12,50", "12,50"},
        {&Ini::TransportCostsVat, "22%", "22%"}, // missing
    };
    for (const auto& c : singles) {
        EXPECT_EQ(ReadSettingText(*c.key), QString::fromUtf8(c.plain)) << c.key->key;
        EXPECT_EQ(ReadSettingTextOrDefault(*c.key), QString::fromUtf8(c.orDefault)) << c.key->key;
    }
    const char* carriers[] = {"-", "-", "Rossi srl"}; // missing, blank, a name
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(ReadSettingTextOrDefault(Ini::TransportCarrier, n),
                  QString::fromUtf8(carriers[n - 1]))
            << n;
}
