// The printout of the reference lists through the recording printer: the
// lines and their order, the lists left out, empty lists, the zones on a
// page of their own with their TABs, the font and the page overflow.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "editor/ListPrintouts.h"
#include "platform/Printers.h"
#include "store/RecordFields.h"

#include <gtest/gtest.h>

namespace {

using plat::DrawnItem;

// Gives each test the same small set of lists and a printer that records instead of printing, so
// the expected lines can be written out in full. A change to this data changes the expected texts
// of the first two tests.
class ListPrintoutTest : public ::testing::Test {
protected:
    // Not owned: points at the device that UseRecordingPrinter hands out, and is null until SetUp
    // has run.
    plat::RecordingPrinterDevice* rec = nullptr;

    void SetUp() override {
        rec = &plat::UseRecordingPrinter();
        FilePaths& p = Paths();
        p.FishingGearFilePath = QStringLiteral("C:/Velmo/_2020_MetodoPesca.txt");
        p.SizesFilePath = QStringLiteral("C:/Velmo/_2020_Pezzatura.txt");
        p.PhysicalStatesFilePath = QStringLiteral("C:/Velmo/_2020_StatoFisico.txt");
        p.ProcessingFilePath = QStringLiteral("C:/Velmo/_2020_Lavorazione.txt");
        p.PresentationsFilePath = QStringLiteral("C:/Velmo/_2020_Presentazione.txt");
        p.ZonesFilePath = QStringLiteral("C:/Velmo/_2020_Zona.txt");
        DataTables& d = Data();
        d.FishingGears = {QStringLiteral("GNS Reti da posta"), QStringLiteral("OTB Strascico")};
        d.Sizes = {QStringLiteral("001 Piccola")};
        // Left empty on purpose: its title must still be printed, with the blank line under it
        // followed directly by the blank line before the next title.
        d.PhysicalStates = {};
        d.Processings = {QStringLiteral("FIL Filettato")};
        d.Presentations = {QStringLiteral("WHL Intero")};
        // Boats, allergens and origins are filled although the printout leaves them out. With
        // empty lists the checks that they are absent would pass without proving anything.
        d.Boats = {QStringLiteral("MARIA")};
        d.Allergens = {QStringLiteral("Pesce")};
        d.Origins = {QStringLiteral("IT Italia")};
        d.Zones.resize(ZoneField::Count, 0);
        d.Zones.appendRow(
            {QStringLiteral("A0227 - Atlantico nord-orientale"), QStringLiteral("FAO n.27")});
        // A zone without an area: its line keeps both TABs, yet nothing is drawn after them on the
        // page.
        d.Zones.appendRow({QStringLiteral("Norvegia"), QString()});
    }
};

TEST_F(ListPrintoutTest, LinesOfTheCodeListsAndTheZones) {
    EXPECT_EQ(ReferenceListLines(),
              (QStringList{
                  QStringLiteral("  "),
                  QStringLiteral("   Programma Velmo"),
                  QStringLiteral("   Liste in uso dal 13 dicembre 2014"),
                  QStringLiteral("  "),
                  QStringLiteral("     Attrezzo di Pesca   C:/Velmo/_2020_MetodoPesca.txt"),
                  QStringLiteral("  "),
                  QStringLiteral("   GNS Reti da posta"),
                  QStringLiteral("   OTB Strascico"),
                  QStringLiteral("  "),
                  QStringLiteral("     Pezzatura   C:/Velmo/_2020_Pezzatura.txt"),
                  QStringLiteral("  "),
                  QStringLiteral("   001 Piccola"),
                  QStringLiteral("  "),
                  QStringLiteral("     Stato Fisico   C:/Velmo/_2020_StatoFisico.txt"),
                  QStringLiteral("  "),
                  QStringLiteral("  "),
                  QStringLiteral("     Lavorazione    C:/Velmo/_2020_Lavorazione.txt"),
                  QStringLiteral("  "),
                  QStringLiteral("   FIL Filettato"),
                  QStringLiteral("  "),
                  QStringLiteral("     Presentazione   C:/Velmo/_2020_Presentazione.txt"),
                  QStringLiteral("  "),
                  QStringLiteral("   WHL Intero"),
              }));
    // The zone text and its area are joined by two TABs, and these stay even when the area is
    // empty, as for Norvegia.
    EXPECT_EQ(ZoneListLines(),
              (QStringList{
                  QStringLiteral("  "),
                  QStringLiteral("     one di Pesca   C:/Velmo/_2020_Zona.txt"),
                  QStringLiteral("  "),
                  QStringLiteral("   A0227 - Atlantico nord-orientale\t\tFAO n.27"),
                  QStringLiteral("   Norvegia\t\t"),
              }));
}

TEST_F(ListPrintoutTest, PrintsInCourierWithTheZonesOnTheirOwnPage) {
    Settings().DocumentFontSize = 11;
    // Set to landscape beforehand so that the portrait check below shows that PrintLists sets the
    // orientation itself.
    plat::CurrentPrinter().setOrientation(plat::vbPRORLandscape);
    PrintLists();
    const plat::RecordedDocument& d = rec->lastDocument();
    EXPECT_EQ(d.state, plat::RecordedDocument::Ended);
    // Stops the test here on a wrong count, since the next line indexes the first page.
    ASSERT_EQ(d.pages.size(), 2);
    EXPECT_EQ(d.pages[0].orientation, plat::vbPRORPortrait);

    QStringList page1, page2;
    // Starts below zero so that a first line drawn at the very top, y = 0, still passes the strict
    // comparison.
    double lastY = -1;
    for (const DrawnItem& i : d.items) {
        ASSERT_EQ(i.kind, DrawnItem::Text);
        EXPECT_EQ(i.fontName, QStringLiteral("courier new"));
        EXPECT_DOUBLE_EQ(i.fontSize, 11);
        EXPECT_TRUE(i.bold);
        (i.page == 1 ? page1 : page2).append(i.text);
        // Only the first page has one item per line at the left edge. On the zone page the area
        // shares its zone's height and stands further right.
        if (i.page == 1) {
            EXPECT_GT(i.yMm, lastY); // one below the other
            EXPECT_DOUBLE_EQ(i.xMm, 0);
            lastY = i.yMm;
        }
    }
    EXPECT_EQ(page1.first(), QStringLiteral("  "));
    EXPECT_EQ(page1.last(), QStringLiteral("   WHL Intero"));
    // The three leading blanks matter: contains compares whole entries, and a printed list item
    // carries that indent.
    EXPECT_FALSE(page1.contains(QStringLiteral("   MARIA")));
    EXPECT_FALSE(page1.contains(QStringLiteral("   Pesce")));
    EXPECT_FALSE(page1.contains(QStringLiteral("   IT Italia")));

    // The zone line: the text, then the FAO area at a tab stop beyond it.
    const DrawnItem* zone = rec->findText(QStringLiteral("   A0227 - Atlantico nord-orientale"));
    // The recorder holds the pieces around the TABs as separate items, so the area is found by its
    // own text.
    const DrawnItem* fao = rec->findText(QStringLiteral("FAO n.27"));
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(fao, nullptr);
    EXPECT_EQ(zone->page, 2);
    EXPECT_DOUBLE_EQ(fao->yMm, zone->yMm);
    // Measured from the right edge of the zone text, not its start, so that a long zone name
    // cannot run into its area.
    EXPECT_GT(fao->xMm, zone->xMm + zone->widthMm);
    // Six items for five lines: the first zone gives two, while Norvegia gives one because its
    // empty area draws nothing.
    EXPECT_EQ(page2, (QStringList{QStringLiteral("  "),
                                  QStringLiteral("     one di Pesca   C:/Velmo/_2020_Zona.txt"),
                                  QStringLiteral("  "),
                                  QStringLiteral("   A0227 - Atlantico nord-orientale"),
                                  QStringLiteral("FAO n.27"), QStringLiteral("   Norvegia")}));
}

TEST_F(ListPrintoutTest, ALongListGoesOnToTheNextPage) {
    QStringList many;
    for (int i = 1; i <= 200; ++i)
        many.append(QStringLiteral("%1 Voce").arg(i, 3, 10, QLatin1Char('0')));
    // Replaces the two gears from SetUp; the other lists stay short, so the overflow comes from
    // this one.
    Data().FishingGears = many;
    PrintLists();
    const plat::RecordedDocument& d = rec->lastDocument();
    // At least three pages of code lists plus the zone page.
    ASSERT_GE(d.pages.size(), 4); // the code lists take several pages, the zones one more
    const double height = d.pages[0].printableMm.height();
    int lastPage = 0;
    for (const DrawnItem& i : d.items) {
        // Checks the bottom edge of each item, so a line cut by the page end fails too. The tiny
        // allowance absorbs floating-point rounding.
        EXPECT_LE(i.yMm + i.heightMm, height + 1e-6) << i.text.toStdString();
        lastPage = i.page;
    }
    // Page numbers of items start at 1, so the last item's page equals the page count unless an
    // empty page trails behind.
    EXPECT_EQ(lastPage, d.pages.size());
    // Every item once, in order.
    const QStringList texts = d.texts();
    // A count of one shows that the last item was neither lost nor repeated at a page break, and
    // that the position looked up next exists.
    EXPECT_EQ(texts.count(QStringLiteral("   200 Voce")), 1);
    EXPECT_LT(texts.indexOf(QStringLiteral("   001 Voce")),
              texts.indexOf(QStringLiteral("   200 Voce")));
}

} // namespace
