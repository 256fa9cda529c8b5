// The day-list colours and the invoice footer lines without their windows.

#include "settings/InvoiceFootersLogic.h"
#include "settings/ListColoursLogic.h"
#include "SettingsFixture.h"
#include "store/ListSink.h"
#include "store/ListWidgetSink.h"

#include <QListWidget>

// Preview and applied colour differ for code 3 alone: pure blue in the preview, the lighter 0,
// 205, 255 on the lists. Codes outside 1 to 4 give black text but select option 1, so option and
// colour do not match there.
TEST(ListColours, TextColourCodes) {
    struct Case {
        int code;
        QColor preview, applied;
        int option;
    };
    const Case cases[] = {
        {1, QColor(255, 255, 255), QColor(255, 255, 255), 1},
        {2, QColor(0, 0, 0), QColor(0, 0, 0), 2},
        {3, QColor(0, 0, 255), QColor(0, 205, 255), 3},
        {4, QColor(255, 255, 0), QColor(255, 255, 0), 4},
        {0, QColor(0, 0, 0), QColor(0, 0, 0), 1},
        {5, QColor(0, 0, 0), QColor(0, 0, 0), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviewTextColour(c.code), c.preview) << c.code;
        EXPECT_EQ(AppliedTextColour(c.code), c.applied) << c.code;
        EXPECT_EQ(TextColourOption(c.code), c.option) << c.code;
    }
}

class ListColoursTest : public SettingsFixture {};

TEST_F(ListColoursTest, DefaultThenApplyWritesWhiteOnGrey) {
    // The starting values all differ from the defaults, so every key checked below must really
    // have been rewritten.
    loadSettingsFile({"nposteggio=12", "ColoreTesto=3", "Colore1=10", "Colore2=20", "Colore3=30"});
    QListWidget dayList, title;
    ListWidgetSink dayListSink(&dayList), titleSink(&title);
    // The program-wide sinks point at these local objects, so resetListSinks has to detach them
    // before the test ends.
    Sinks().dayList = &dayListSink;
    Sinks().dayListTitle = &titleSink;

    // A single call writes the four keys, updates the settings in memory and recolours both lists.
    ASSERT_TRUE(StoreListColours(DefaultListColours()));
    EXPECT_EQ(key("ColoreTesto"), "1");
    EXPECT_EQ(key("Colore1"), "125");
    EXPECT_EQ(key("Colore2"), "125");
    EXPECT_EQ(key("Colore3"), "125");
    EXPECT_EQ(Settings().ListTextColour, 1);
    EXPECT_EQ(Settings().ListBackColour2, 125);
    for (QListWidget* w : {&dayList, &title}) {
        EXPECT_EQ(w->palette().color(QPalette::Text), QColor(255, 255, 255));
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(125, 125, 125));
    }

    // 0 and 255 are the ends of the allowed range and must be accepted. The three numbers are the
    // red, green and blue of the background, in that order.
    ASSERT_TRUE(StoreListColours({3, 0, 64, 255}));
    EXPECT_EQ(dayList.palette().color(QPalette::Text), QColor(0, 205, 255));
    EXPECT_EQ(title.palette().color(QPalette::Base), QColor(0, 64, 255));
    // Clearing the settings before loading shows that the values come back from the file and not
    // from memory.
    resetSettings();
    LoadSettings();
    EXPECT_EQ(Settings().ListTextColour, 3);
    EXPECT_EQ(Settings().ListBackColour1, 0);
    EXPECT_EQ(Settings().ListBackColour2, 64);
    EXPECT_EQ(Settings().ListBackColour3, 255);
    resetListSinks();
}

// Each choice has exactly one bad value: a text code just outside 1 to 4, or a colour part just
// outside 0 to 255. One bad value refuses the whole choice, so neither the file nor the settings
// may change.
TEST_F(ListColoursTest, OutOfRangeColoursAreRefused) {
    loadSettingsFile({"nposteggio=12"});
    const QByteArray file = fileBytes();
    for (const ListColourChoice& c :
         {ListColourChoice{0, 1, 2, 3}, ListColourChoice{5, 1, 2, 3},
          ListColourChoice{2, 256, 2, 3}, ListColourChoice{2, 1, -1, 3}}) {
        EXPECT_FALSE(StoreListColours(c));
        EXPECT_EQ(fileBytes(), file);
        // With no colour keys in the file the loaded text colour is 2, which differs from the 1
        // that DefaultListColours gives.
        EXPECT_EQ(Settings().ListTextColour, 2);
        EXPECT_EQ(Settings().ListBackColour1, 125);
    }
}

class InvoiceFootersTest : public SettingsFixture {};

TEST_F(InvoiceFootersTest, ApplyWritesThe24KeysInOrder) {
    loadSettingsFile({"nposteggio=12"});
    InvoiceFooterBoxes b = InvoiceFooterBoxesFromSettings();
    EXPECT_EQ(b.Text1[2], BuiltInFooterSentence(3));
    EXPECT_EQ(b.Text3[0], "");
    b.Text1[2] = "";                  // generic line 3 emptied
    b.Text2[0] = " Completa 1 ";      // kept with its blanks
    // A TAB inside a text must not reach the file; it is replaced and the rest of the line is
    // kept.
    b.Text3[5] = "Personalizzata\t6"; // a TAB becomes a blank
    b.Text4[0] = "Seconda 1";
    ASSERT_TRUE(StoreInvoiceFooters(b));

    QStringList names, expectedNames;
    for (const char* prefix :
         {"Testo_Fattura_", "Testo_Fattura_Completa_", "Testo_Fattura_Gra_", "Testo_Fattura_Gra2_"})
        for (int n = 1; n <= 6; ++n)
            expectedNames << QLatin1String(prefix) + QString::number(n);
    // The order is compared as well as the names: six lines of one layout, then the next layout.
    for (const SettingKey& k : InvoiceFooterKeys())
        names << k.first;
    EXPECT_EQ(names, expectedNames);

    for (int n = 1; n <= 6; ++n) {
        const QString sn = QString::number(n);
        // The emptied line is written as an empty key, and the untouched lines are written with
        // their built-in sentences.
        EXPECT_EQ(key("Testo_Fattura_" + sn), n == 3 ? QString() : BuiltInFooterSentence(n)) << n;
        EXPECT_EQ(key("Testo_Fattura_Completa_" + sn),
                  n == 1 ? QStringLiteral(" Completa 1 ") : BuiltInFooterSentence(n))
            << n;
        EXPECT_EQ(key("Testo_Fattura_Gra_" + sn),
                  n == 6 ? QStringLiteral("Personalizzata 6") : QString())
            << n;
        EXPECT_EQ(key("Testo_Fattura_Gra2_" + sn), n == 1 ? QStringLiteral("Seconda 1") : QString())
            << n;
    }
    // Invoices of this run print no line 3; the next start puts the sentence back.
    EXPECT_EQ(Settings().GenericFooter[3], "");
    EXPECT_EQ(Settings().CustomFooterA[6], "Personalizzata 6");
    resetSettings();
    LoadSettings();
    // An empty generic line counts as missing when loading, so the built-in sentence returns. An
    // empty custom line has nothing to fall back on and stays empty.
    EXPECT_EQ(Settings().GenericFooter[3], BuiltInFooterSentence(3));
    EXPECT_EQ(Settings().CompleteFooter[1], " Completa 1 ");
    EXPECT_EQ(Settings().CustomFooterB[1], "Seconda 1");
    EXPECT_EQ(Settings().CustomFooterB[2], "");
}

// The default command changes the boxes and the settings in memory for the chosen layout. The
// other layouts and the file stay as they were.
TEST_F(InvoiceFootersTest, DefaultCommandTakesEffectAtOnceForItsLayoutOnly) {
    loadSettingsFile({"nposteggio=12", "Testo_Fattura_Gra2_1=vecchia"});
    const QByteArray file = fileBytes();
    InvoiceFooterBoxes b = InvoiceFooterBoxesFromSettings();
    // Text waiting in another layout's box: it must survive the command in the box without
    // slipping into the settings.
    b.Text3[0] = "typed, not applied";
    SetFooterDefault(FooterLayout::CustomB, b);
    EXPECT_EQ(b.Text4[0], "Assolve gli obblighi di cui all'Art. 62,");
    // The default of this layout leaves its fourth line empty.
    EXPECT_EQ(b.Text4[3], "");
    EXPECT_EQ(b.Text3[0], "typed, not applied");
    EXPECT_EQ(Settings().CustomFooterB[1], "Assolve gli obblighi di cui all'Art. 62,");
    EXPECT_EQ(Settings().CustomFooterA[1], "");
    EXPECT_EQ(fileBytes(), file); // the file only with "&Applica"

    SetFooterDefault(FooterLayout::Generic, b);
    EXPECT_EQ(b.Text1[1], "Non si accettano reclami se non al momento della consegna. Non si "
                          "accettano pagamenti se non effettuati");
    SetFooterDefault(FooterLayout::CustomA, b);
    // The first custom layout takes the same second sentence as the generic one.
    EXPECT_EQ(b.Text3[1], BuiltInFooterSentence(2)); // with its ending blank
}
