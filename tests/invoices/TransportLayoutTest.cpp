// The operator window's document page through the recording printer: a page
// made of the demo's longest texts prints every character of every field
// inside the sheet, the credit note names the invoice it corrects, and the
// fixed texts read as they should.

#include "invoices/TransportLayout.h"
#include "invoices/GraphicLayouts.h"

#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/TextHelpers.h"
#include "DemoTexts.h"
#include "InvoiceFixture.h"
#include "platform/Printers.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

class TransportLayoutTest : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();

    void SetUp() override {
        for (int i = 1; i <= 7; ++i)
            Firm().FirmHeader[size_t(i)] = DemoSetting(QStringLiteral("DS_intesta%1").arg(i));
        Firm().AgentCode = DemoSetting("CodiceCOM");
        Settings().AgentIban1 = DemoSetting("IBANCommissionario1");
        Settings().AgentIban2 = DemoSetting("IBANCommissionario2");
        CurrentRecords& c = Current();
        c.CustCode = QStringLiteral("00103");
        c.CustName = LongestDemoField("_2020_Client32.txt", CustomerField::Name);
        c.CustStreet = LongestDemoField("_2020_Client32.txt", CustomerField::Street);
        c.CustTown = LongestDemoField("_2020_Client32.txt", CustomerField::PostcodeTown);
        c.CustVatNumber = LongestDemoField("_2020_Client32.txt", CustomerField::VatNumber);
    }

    OperatorPrintData data(double price) const {
        OperatorPrintData d;
        d.Document.DateText = QStringLiteral("14/12/2026");
        d.Document.NumberText = QStringLiteral("00042");
        for (int i = 0; i < 2; ++i) {
            DocumentLine l;
            l.SpeciesText = LongestDayField(DayField::Species);
            l.LatinName = LongestDayField(DayField::LatinName);
            l.Zone = LongestDayField(DayField::CatchZone);
            l.Lot = LongestDayField(DayField::Lot) + QStringLiteral("-0123456789");
            l.TraceText = LongestDayField(DayField::FishingGear) + QStringLiteral(", ") +
                          LongestDayField(DayField::PhysicalState) + QStringLiteral(", ") +
                          LongestDayField(DayField::Presentation) + QStringLiteral(", Prov. ") +
                          LongestDayField(DayField::Origin);
            l.CreditReference = QStringLiteral("Rif.Fat. 9 - 12/12/2026");
            l.Weight = 12.345;
            l.Price = price;
            l.Amount = l.Weight * price;
            l.VatRate = 10;
            d.Document.Lines << l;
            d.PackagesText << QStringLiteral("3");
        }
        return d;
    }
};

// The product table, its titles and the totals grid under it share the
// table's right edge, wherever the side offset puts the table: nothing
// sticks out past it.
TEST_F(TransportLayoutTest, TheTitlesAndTheTotalsGridEndAtTheTablesRightEdge) {
    for (const short side : {0, 5, 12}) {
        SCOPED_TRACE(side);
        Settings().PrintSideOffset = side;
        rec->clear();
        const OperatorPrintData d = data(4.5);
        TransportBlock t;
        t.Costs = 10;
        t.VatRate = 10;
        bool ok = false;
        PrintDocumentWithTransport(ComposedNow(d), t, CostsNow(d, t, false), false, nullptr, &ok);
        ASSERT_TRUE(ok);
        const plat::RecordedDocument& doc = rec->documents().last();
        // The product table's frame is the box whose top is at 93 mm.
        double left = -1, right = -1;
        for (const plat::DrawnItem& i : doc.items)
            if (i.kind == plat::DrawnItem::Box && std::abs(std::min(i.yMm, i.y2Mm) - 93) < 0.01) {
                left = std::min(i.xMm, i.x2Mm);
                right = std::max(i.xMm, i.x2Mm);
            }
        ASSERT_GT(right, 0);
        EXPECT_NEAR(right - left, 168, 0.01);
        int below = 0;
        for (const plat::DrawnItem& i : doc.items) {
            if (std::min(i.yMm, i.y2Mm) < 93) continue;
            if (i.kind == plat::DrawnItem::Box) {
                ++below;
                EXPECT_LE(std::max(i.xMm, i.x2Mm), right + 0.01);
            }
            // A title or figure stops short of the frame's line.
            if (i.kind == plat::DrawnItem::Text && !i.text.trimmed().isEmpty()) {
                EXPECT_LT(i.xMm + i.widthMm, right) << i.text.toStdString();
            }
        }
        EXPECT_GT(below, 6); // the totals grid's boxes were looked at
    }
    Settings().PrintSideOffset = 0;
}

TEST_F(TransportLayoutTest, EveryTextIsPrintedWholeInsideTheSheet) {
    TransportBlock t;
    t.Reason = QStringLiteral("Vendita in conto commissione per conto terzi");
    t.Appearance = QStringLiteral("Cassette in polistirolo con ghiaccio");
    t.Means = QStringLiteral("Mittente con automezzo refrigerato");
    t.Carrier = {LongestDemoField("_2020_Vettori.txt", 2), LongestDemoField("_2020_Vettori.txt", 3),
                 QStringLiteral("Targa AB 123 CD")};
    for (bool creditNote : {false, true}) {
        SCOPED_TRACE(creditNote);
        rec->clear();
        const OperatorPrintData d = data(creditNote ? -4.5 : 4.5);
        bool ok = false;
        PrintDocumentWithTransport(ComposedNow(d), t, CostsNow(d, t, creditNote), creditNote,
                                   nullptr, &ok);
        ASSERT_TRUE(ok);
        const plat::RecordedDocument& doc = rec->documents().last();
        const QString joined = JoinedDrawnTexts(doc);
        const DocumentLine& l = d.Document.Lines[0];
        QStringList whole = {Current().CustName,
                             Current().CustStreet,
                             Current().CustTown,
                             Current().CustVatNumber,
                             Settings().AgentIban1,
                             Settings().AgentIban2,
                             Firm().FirmHeader[1],
                             Firm().FirmHeader[7],
                             l.SpeciesText,
                             l.LatinName,
                             l.TraceText,
                             l.Lot,
                             t.Reason,
                             t.Appearance,
                             t.Means,
                             QStringLiteral("Ora inizio trasporto"),
                             QStringLiteral("D.L. 24 gennaio 2012, n. 1"),
                             QStringLiteral("Legge 24 marzo 2012, n. 27")};
        if (creditNote)
            whole << CreditNoteReferenceLine(d.Document);
        else
            whole << t.Carrier[0] << t.Carrier[1];
        for (const QString& text : whole)
            EXPECT_TRUE(PrintedWhole(joined, text)) << text.toStdString();
        EXPECT_EQ(TextsPastTheSheet(doc, 202, FittedTextFloorPoints), QStringList());
    }
}

// The net weight under the goods is what the printed lines add up to, to the
// gram: never a total rounded to ten grams, nor one that sums weights the
// lines show rounded otherwise.
TEST_F(TransportLayoutTest, TheNetWeightIsTheSumOfThePrintedLines) {
    const struct {
        QList<double> weights;
        const char* netWeight;
    } cases[] = {
        {{12.345, 24.948}, "Peso netto: 37,293kg"},
        {{10.5, 18.625}, "Peso netto: 29,125kg"},
        {{0.1, 0.2, 0.3}, "Peso netto: 0,600kg"},
        // Lines typed past the gram print rounded; the total adds the
        // rounded lines (1,235 + 1,235), not the typed ones (2,469).
        {{1.2345, 1.2345}, "Peso netto: 2,470kg"},
        {{999.9995, 0.001}, "Peso netto: 1.000,001kg"},
        {{7}, "Peso netto: 7,000kg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.netWeight);
        rec->clear();
        OperatorPrintData d = data(4.5);
        const DocumentLine model = d.Document.Lines.first();
        d.Document.Lines.clear();
        d.PackagesText.clear();
        for (double w : c.weights) {
            DocumentLine l = model;
            l.Weight = w;
            d.Document.Lines << l;
            d.PackagesText << QStringLiteral("1");
            d.TotalWeight += w;
        }
        bool ok = false;
        PrintDocumentWithTransport(ComposedNow(d), TransportBlock{},
                                   CostsNow(d, TransportBlock{}, false), false, nullptr, &ok);
        ASSERT_TRUE(ok);
        const QStringList drawn = rec->documents().last().texts();
        EXPECT_TRUE(drawn.contains(QString::fromUtf8(c.netWeight)))
            << drawn.join("|").toStdString();
        // What the lines show, read back from the paper and added up in grams.
        qint64 grams = 0;
        for (const DocumentLine& l : d.Document.Lines) {
            const QString shown = FormatWeight(l.Weight);
            ASSERT_TRUE(drawn.contains(shown)) << shown.toStdString();
            grams += QString(shown).remove(QLatin1Char('.')).remove(QLatin1Char(',')).toLongLong();
        }
        EXPECT_EQ(QStringLiteral("Peso netto: ") + FormatWeight(double(grams) / 1000) +
                      QStringLiteral("kg"),
                  QString::fromUtf8(c.netWeight));
    }
}

} // namespace
