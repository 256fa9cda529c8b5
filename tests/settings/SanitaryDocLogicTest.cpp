// The page settings of the transport and sanitary document without the
// window: the checks of "S&alva", the keys written, the default commands and
// the hint line.

#include "settings/SanitaryDocLogic.h"
#include "SettingsFixture.h"

#include <functional>

namespace {

class SanitaryDocTest : public SettingsFixture {
protected:
    // The base class sets the file paths, so it has to run before the settings file is written and
    // loaded. The three header lines give the refusal test something that must survive.
    void SetUp() override {
        SettingsFixture::SetUp();
        loadSettingsFile({"nposteggio=12", "DS_intesta1=Ittica Rossi",
                          "DS_intesta2=Via del Porto 1", "DS_intesta3=30015 Chioggia"});
    }
};

} // namespace

// Runs the conversion alone and stores nothing, so the cases cannot influence one another through
// the file.
TEST_F(SanitaryDocTest, SaveChecksThePageAndTheOval) {
    struct Case {
        const char* what;
        std::function<void(SanitaryDocBoxes&)> edit;
        bool accepted;
    };
    // The limits belong to the accepted range: 210 by 293 passes, 211 or 294 does not. The header
    // shift may equal the logo offset (20 and 20) but not exceed it (21 and 20). A comma ends a
    // page value, so "154,5" counts as 154, unlike the rates of the preferences, where it is the
    // decimal character. The oval positions are checked after rounding: 0.5 becomes 0 and is
    // refused as 0 is.
    const Case cases[] = {
        {"A4 page",
         [](auto& b) {
             b.Text1 = "210";
             b.Text2 = "293";
         },
         true},
        {"wider than A4", [](auto& b) { b.Text1 = "211"; }, false},
        {"higher than A4", [](auto& b) { b.Text2 = "294"; }, false},
        {"empty width", [](auto& b) { b.Text1 = ""; }, false},
        {"zero height", [](auto& b) { b.Text2 = "0"; }, false},
        {"negative width", [](auto& b) { b.Text1 = "-154"; }, false},
        {"header shift equal to the logo",
         [](auto& b) {
             b.Text3 = "20";
             b.Text4 = "20";
         },
         true},
        {"header shift beyond the logo",
         [](auto& b) {
             b.Text3 = "20";
             b.Text4 = "21";
         },
         false},
        {"width with a comma stops there", [](auto& b) { b.Text1 = "154,5"; }, true},
        {"oval 0", [](auto& b) { b.Text15 = "0"; }, false},
        {"oval empty", [](auto& b) { b.Text16 = ""; }, false},
        {"oval too large", [](auto& b) { b.Text15 = "40000"; }, false},
        {"oval with blanks", [](auto& b) { b.Text15 = " 12 "; }, true},
        {"oval 0.5 rounds to 0", [](auto& b) { b.Text16 = "0.5"; }, false},
        {"negative shifts",
         [](auto& b) {
             // These two boxes may be negative, whereas a negative page width is refused.
             b.Text5 = "-3";
             b.Text17 = "-2";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SanitaryDocBoxes b = SanitaryDocBoxesFromSettings();
        c.edit(b);
        SanitaryDocChoice choice;
        EXPECT_EQ(ConvertSanitaryDocSettings(b, choice), c.accepted);
    }
}

TEST_F(SanitaryDocTest, OvalPositionsAreRoundedHalvesToEven) {
    SanitaryDocBoxes b = SanitaryDocBoxesFromSettings();
    // The two halves together pin the rule down: 7.5 goes up to 8 and 8.5 goes down to 8. Rounding
    // halves up would give 9 for the second, and cutting would give 7 for the first.
    b.Text15 = "7.5";
    b.Text16 = "8.5";
    SanitaryDocChoice choice;
    ASSERT_TRUE(ConvertSanitaryDocSettings(b, choice));
    ASSERT_TRUE(StoreSanitaryDocSettings(choice));
    EXPECT_EQ(Settings().OvalCentreX, 8);
    EXPECT_EQ(Settings().OvalCentreY, 8);
    EXPECT_EQ(key("ellisse_centrox"), "8");
    EXPECT_EQ(key("ellisse_centroy"), "8");
}

TEST_F(SanitaryDocTest, RefusedSaveCorrectsTheLogoBoxesAndChangesNothing) {
    const QByteArray file = fileBytes();
    SanitaryDocBoxes b = SanitaryDocBoxesFromSettings();
    // A header shift of 15 exceeds a logo offset of 0, so the save is refused. Both boxes are then
    // set to 1, a pair that keeps the rule. The edits below are valid by themselves and must not
    // get through either.
    b.Text3 = "0";  // logo offset
    b.Text4 = "15"; // header shift
    b.Text6 = "NUOVO TITOLO";
    b.Text15 = "100";
    b.Check1 = false;
    b.header[0] = "Altra ditta";
    SanitaryDocChoice choice;
    EXPECT_FALSE(ConvertSanitaryDocSettings(b, choice));
    EXPECT_EQ(b.Text3, "1");
    EXPECT_EQ(b.Text4, "1");
    EXPECT_EQ(fileBytes(), file);
    EXPECT_EQ(Settings().SanitaryDocTitle, DefaultSanitaryDocTitle());
    EXPECT_EQ(Settings().OvalCentreX, 165);
    EXPECT_EQ(Settings().SanitaryDocFooterOn, -1);
    // DocHeader counts its lines from 1 while the boxes count from 0, so header[0] belongs to
    // DocHeader[1].
    EXPECT_EQ(Firm().DocHeader[1], "Ittica Rossi");
}

TEST_F(SanitaryDocTest, AcceptedSaveWritesEveryKeyTheStartUpReads) {
    SanitaryDocBoxes b = SanitaryDocBoxesFromSettings();
    EXPECT_EQ(b.header[0], "Ittica Rossi");
    EXPECT_EQ(b.Text1, "154");
    // Called before the edits, since it fills page boxes itself and would overwrite values set
    // earlier.
    SanitaryDocA4Default(b);
    b.Text3 = "50";
    b.Text4 = "12";
    b.Text5 = "7";
    b.Text17 = "3";
    b.Text15 = "150";
    b.Text16 = "10";
    // The title is stored twice in different forms: DS_intesta7_bolla gets it trimmed, and
    // TitoloBolla keeps the outer blanks.
    b.Text6 = " Documento di trasporto ";
    b.Text7 = "prima\triga";
    b.Text8 = "seconda riga";
    b.Check1 = false;
    // The header lines are trimmed, so " Pesca Rossi " is stored as "Pesca Rossi". The empty fifth
    // line is still written, as an empty value, so the line after it keeps its place.
    b.header = {" Pesca Rossi ", "Via Roma 2", "Chioggia", "P.IVA 123", "", "tel. 041"};
    SanitaryDocChoice choice;
    ASSERT_TRUE(ConvertSanitaryDocSettings(b, choice));
    ASSERT_TRUE(StoreSanitaryDocSettings(choice));

    // The six header lines appear under two sets of keys, with and without "_bolla", and both must
    // carry the same text. The order is compared as well, so a change in SanitaryDocKeys() needs
    // the same change here.
    const QStringList expected = {"FlagPiedePagina=0",
                                  "ellisse_centrox=150",
                                  "ellisse_centroy=10",
                                  "DS_intesta1_bolla=Pesca Rossi",
                                  "DS_intesta2_bolla=Via Roma 2",
                                  "DS_intesta3_bolla=Chioggia",
                                  "DS_intesta4_bolla=P.IVA 123",
                                  "DS_intesta5_bolla=",
                                  "DS_intesta6_bolla=tel. 041",
                                  "DS_intesta7_bolla=Documento di trasporto",
                                  "TitoloBolla= Documento di trasporto ",
                                  "PiedePaginaBolla1=prima riga",
                                  "PiedePaginaBolla2=seconda riga",
                                  "DS_intesta1=Pesca Rossi",
                                  "DS_intesta2=Via Roma 2",
                                  "DS_intesta3=Chioggia",
                                  "DS_intesta4=P.IVA 123",
                                  "DS_intesta5=",
                                  "DS_intesta6=tel. 041",
                                  "DocSani_AltezzaPagina=293",
                                  "DocSani_LarghezzaPagina=210",
                                  "DocSani_Offset_Logo=50",
                                  "DocSani_Aggiustamento=12",
                                  "DocSani_AltezzaDest=7",
                                  "DocSani_DaDestra=3"};
    QStringList written;
    for (const SettingKey& k : SanitaryDocKeys(choice))
        written << k.first + "=" + k.second;
    EXPECT_EQ(written, expected);
    for (const QString& kv : expected) {
        const int eq = int(kv.indexOf('='));
        EXPECT_EQ(key(kv.left(eq)), kv.mid(eq + 1)) << kv.toStdString();
    }
    // The documents print the new header at once and after a restart.
    EXPECT_EQ(Firm().DocHeader[1], "Pesca Rossi");
    // A copy, not a reference: resetSettings() clears the record itself, and a reference would
    // then compare the reloaded values with themselves.
    const SettingsRecord held = Settings();
    resetSettings();
    LoadHeaderSettings();
    LoadSettings();
    const SettingsRecord& s = Settings();
    EXPECT_EQ(Firm().DocHeader[1], "Pesca Rossi");
    EXPECT_EQ(s.SanitaryDocPageWidth, held.SanitaryDocPageWidth);
    EXPECT_EQ(s.SanitaryDocPageHeight, held.SanitaryDocPageHeight);
    EXPECT_EQ(s.SanitaryDocLogoOffset, held.SanitaryDocLogoOffset);
    EXPECT_EQ(s.SanitaryDocAdjust, held.SanitaryDocAdjust);
    EXPECT_EQ(s.SanitaryDocDestHeight, held.SanitaryDocDestHeight);
    EXPECT_EQ(s.SanitaryDocFromRight, 3);
    EXPECT_EQ(s.OvalCentreX, 150);
    EXPECT_EQ(s.SanitaryDocFooterOn, 0);
    EXPECT_EQ(s.SanitaryDocTitle, " Documento di trasporto ");
    EXPECT_EQ(s.SanitaryDocHeader, held.SanitaryDocHeader);
}

TEST_F(SanitaryDocTest, PageValueWithDecimalsIsTheWholeNumberTheStartUpReads) {
    SanitaryDocBoxes b = SanitaryDocBoxesFromSettings();
    b.Text1 = "154.5";
    SanitaryDocChoice choice;
    ASSERT_TRUE(ConvertSanitaryDocSettings(b, choice));
    ASSERT_TRUE(StoreSanitaryDocSettings(choice));
    // The settings in memory already hold the whole number that goes into the file, so the page
    // has the same width before and after a restart.
    EXPECT_EQ(Settings().SanitaryDocPageWidth, 154);
    EXPECT_EQ(key("DocSani_LarghezzaPagina"), "154");
}

TEST_F(SanitaryDocTest, DefaultCommandsFillOnlyTheirBoxes) {
    // Eight entries of which the first is not a header line: L1 to L7 stand at 1 to 7. There are
    // seven lines for six boxes, so the last box gets two of them joined, "L6L7".
    Firm().FirmHeader = {"", "L1", "L2", "L3", "L4", "L5", "L6", "L7"};
    SanitaryDocBoxes b = SanitaryDocBoxesFromSettings();
    b.Text5 = "9";
    b.Text6 = "x";
    // The "x" in Text6 gives way to the default title, but the "9" in Text5 stays, because this
    // command does not fill that box.
    SanitaryDocPageDefault(b);
    EXPECT_EQ(b.Text1, "154");
    EXPECT_EQ(b.Text2, "172");
    EXPECT_EQ(b.Text3, "45");
    EXPECT_EQ(b.Text4, "15");
    EXPECT_EQ(b.Text17, "0");
    EXPECT_EQ(b.Text5, "9");
    EXPECT_EQ(b.Text6, DefaultSanitaryDocTitle());

    // Run after the page default on the same boxes: width and height change to 210 and 293, and
    // the logo offset is still 45.
    SanitaryDocA4Default(b);
    EXPECT_EQ(b.Text1, "210");
    EXPECT_EQ(b.Text2, "293");
    EXPECT_EQ(b.Text3, "45");

    b.Text15 = b.Text16 = "1";
    SanitaryDocOvalDefault(b);
    EXPECT_EQ(b.Text15, "165");
    EXPECT_EQ(b.Text16, "8");

    SanitaryDocHeaderDefault(b);
    EXPECT_EQ(b.header[0], "L1");
    EXPECT_EQ(b.header[4], "L5");
    EXPECT_EQ(b.header[5], "L6L7");

    SanitaryDocFooterDefault(b);
    EXPECT_EQ(b.Text7,
              "assolve gli obblighi di cui all'Art. 62 comma 1 del D.L.24 gennaio 2012 n. 1");
    EXPECT_EQ(b.Text8,
              QString::fromUtf8("convertito con modificazioni dalla Legge 24 marzo 2012 n° 27"));
    // Nothing reaches the settings.
    EXPECT_EQ(Settings().SanitaryDocPageWidth, 154);
    EXPECT_EQ(Settings().OvalCentreX, 165);
}

// Needs no settings file, hence a plain TEST. The result tells whether the control is known: a
// known one may set an empty hint, as "DimDDT" does to clear the line, while an unknown one
// returns false and leaves the old hint alone.
TEST(SanitaryDocHint, FollowsTheControlUnderThePointer) {
    QString hint = "before";
    // The second argument is the text in the box, which goes into the sentence, here "15".
    EXPECT_TRUE(SanitaryDocHint("Text4", "15", &hint));
    EXPECT_EQ(hint, "Sposta l'intestazione a destra di 15 millimetri");
    EXPECT_TRUE(SanitaryDocHint("Command3", "", &hint));
    EXPECT_EQ(hint, "154x172 per stampante a modulo continuo");
    EXPECT_TRUE(SanitaryDocHint("Image1", "", &hint));
    EXPECT_EQ(hint, "logo");
    EXPECT_TRUE(SanitaryDocHint("DimDDT", "", &hint));
    EXPECT_EQ(hint, "");
    hint = "kept";
    EXPECT_FALSE(SanitaryDocHint("Text9", "", &hint));
    EXPECT_EQ(hint, "kept");
}
