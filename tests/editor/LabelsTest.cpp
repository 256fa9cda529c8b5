// Product labels through the recording printer: the frame, the texts and
// their places, the caught/farmed rule, the price and treatment taken from
// the comment, the wrap to the printer's width, the print offsets left
// alone, and the editor's label command in both modes.

#include "DemoTexts.h"
#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "core/frmStampaRARA.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "editor/Edita.h"
#include "editor/Labels.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/CodeLists.h"
#include "store/DayBook.h"
#include "store/DayList.h"
#include "store/ListSink.h"
#include "store/Origins.h"
#include "store/Zones.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using namespace box;
using plat::DrawnItem;

EntryBoxes LabelSale() {
    EntryBoxes b = ValidSale();
    b[Species] = QStringLiteral("Orata");
    b[LatinName] = QStringLiteral("Sparus aurata");
    b[Zone] = QStringLiteral("A0227 - Atlantico nord-orientale");
    b[Origin] = QStringLiteral("IT Italia");
    b[Lot] = QStringLiteral("ROS240101");
    b[Comment] = QStringLiteral("10.00 - solfiti");
    b[Allergens] = QStringLiteral("Assenti");
    return b;
}

class LabelTest : public ::testing::Test {
protected:
    plat::RecordingPrinterDevice* rec = nullptr;
    void SetUp() override { rec = &plat::UseRecordingPrinter(); }

    const plat::RecordedDocument& print(const EntryBoxes& b) {
        PrintProductLabel(b);
        return rec->lastDocument();
    }

    static const DrawnItem* text(const plat::RecordedDocument& d, const QString& t) {
        for (const DrawnItem& i : d.items)
            if (i.kind == DrawnItem::Text && i.text == t) return &i;
        return nullptr;
    }

    static QList<DrawnItem> textsAt(const plat::RecordedDocument& d, double x) {
        QList<DrawnItem> out;
        for (const DrawnItem& i : d.items)
            if (i.kind == DrawnItem::Text && qAbs(i.xMm - x) < 1e-6) out.append(i);
        return out;
    }
};

// Expects a text item at (x, y) mm in the given size and weight.
void expectText(const DrawnItem* item, double x, double y, double size, bool bold,
                const char* what) {
    ASSERT_NE(item, nullptr) << what;
    EXPECT_NEAR(item->xMm, x, 1e-6) << what;
    EXPECT_NEAR(item->yMm, y, 1e-6) << what;
    EXPECT_DOUBLE_EQ(item->fontSize, size) << what;
    EXPECT_EQ(item->bold, bold) << what;
    EXPECT_EQ(item->fontName, QStringLiteral("Arial")) << what;
}

TEST_F(LabelTest, DrawsTheFrameOfEightBoxesAt1mm) {
    const plat::RecordedDocument& d = print(LabelSale());
    EXPECT_EQ(d.state, plat::RecordedDocument::Ended);
    EXPECT_EQ(d.pages.size(), 1);
    QList<QRectF> boxes;
    for (const DrawnItem& i : d.items) {
        EXPECT_NE(i.kind, DrawnItem::FilledBox);
        if (i.kind != DrawnItem::Box) continue;
        boxes.append(QRectF(QPointF(i.xMm, i.yMm), QPointF(i.x2Mm, i.y2Mm)));
        EXPECT_EQ(i.drawWidth, 1);
        EXPECT_EQ(i.color, plat::vbBlack);
    }
    const QList<QRectF> expected = {
        {1, 1, 88, 54},  {46, 1, 43, 54}, {1, 1, 88, 9},   {46, 10, 43, 9},
        {46, 19, 43, 9}, {46, 28, 43, 9}, {46, 37, 43, 9}, {1, 46, 88, 9},
    };
    EXPECT_EQ(boxes, expected);
}

TEST_F(LabelTest, PrintsEveryTextInItsPlace) {
    Settings().LabelFontSize = 8;
    const plat::RecordedDocument& d = print(LabelSale());
    const DrawnItem* species = text(d, QStringLiteral("Orata"));
    expectText(species, 3, 1, 12, true, "species");
    // The scientific name under the species, inside the top band.
    const DrawnItem* latin = text(d, QStringLiteral("Sparus aurata"));
    ASSERT_NE(latin, nullptr);
    EXPECT_NEAR(latin->xMm, 3, 1e-6);
    EXPECT_GE(latin->yMm, species->yMm + species->heightMm - 1e-6);
    EXPECT_LE(latin->yMm + latin->heightMm, 10);
    EXPECT_DOUBLE_EQ(latin->fontSize, 8);
    EXPECT_FALSE(latin->bold);
    expectText(text(d, QStringLiteral("Prodotto PESCATO")), 3, 13, 12, false, "kind");
    const DrawnItem* price = text(d, QStringLiteral("€ 10.00"));
    expectText(price, 3, 19, 36, true, "price");
    expectText(text(d, QStringLiteral("# trattato con solfiti")), 3, 49, 8, true, "treatment");
    // Each caption 1 mm below its cell's top line, its value one line below.
    const struct {
        const char* caption;
        const char* value;
        double cellTop;
    } cells[] = {
        {"Provenienza:", "IT Italia", 10},
        {"Attrezzo di pesca:", "Reti da posta", 19},
        {"Pezzatura e Stato Fisico:", "Media , Fresco", 28},
        {"Lavorazione e Preparazione:", "Non lavorato , Intero", 37},
        {"Lotto:", "ROS240101", 46},
    };
    for (const auto& c : cells) {
        const DrawnItem* caption = text(d, QString::fromUtf8(c.caption));
        expectText(caption, 47, c.cellTop + 1, 8, false, c.caption);
        expectText(text(d, QString::fromUtf8(c.value)), 47, c.cellTop + 1 + caption->heightMm, 8,
                   true, c.value);
    }
    // "Assenti" (any case) prints no allergen notice.
    EXPECT_EQ(text(d, QStringLiteral("* Il prodotto è un allergene")), nullptr);

    // "/kg" ends at x 45, under the price, in large bold type that ends
    // above the bottom band.
    const DrawnItem* kg = text(d, QStringLiteral("/kg"));
    ASSERT_NE(kg, nullptr);
    EXPECT_NEAR(kg->xMm + kg->widthMm, 45, 1e-6);
    EXPECT_NEAR(kg->yMm, price->yMm + price->heightMm, 1e-6);
    EXPECT_LE(kg->yMm + kg->heightMm, 46);
    EXPECT_GE(kg->fontSize, 24);
    EXPECT_TRUE(kg->bold);

    // The caught zone after "FAO: " on up to two bold lines at x 47.
    const QList<DrawnItem> zone = textsAt(d, 47);
    ASSERT_GE(zone.size(), 2);
    EXPECT_NEAR(zone[0].yMm, 2, 1e-6);
    EXPECT_TRUE(zone[0].bold);
    EXPECT_TRUE(zone[0].text.startsWith(QStringLiteral("FAO: A0227")));
    QString joined = zone[0].text;
    if (qAbs(zone[1].yMm - (2 + zone[0].heightMm)) < 1e-6) {
        EXPECT_TRUE(zone[1].bold);
        joined += QLatin1Char(' ') + zone[1].text;
    }
    EXPECT_EQ(joined, QStringLiteral("FAO: A0227 - Atlantico nord-orientale"));
}

// The zone cell's lines (the right column's top cell, x 46 to 89, y 1 to
// 10) are readable: each inside the cell, each below the one before it by at
// least that line's height (no two lines overlap), none smaller than
// `floor` points. Gives the lines' texts joined by blanks.
QString expectReadableZoneCell(const QList<DrawnItem>& column, double floor) {
    QString joined;
    const DrawnItem* above = nullptr;
    for (const DrawnItem& i : column) {
        if (i.yMm >= 10) continue; // the cells below
        const std::string t = i.text.toStdString();
        EXPECT_GE(i.xMm, 46) << t;
        EXPECT_LE(i.xMm + i.widthMm, 89) << t;
        EXPECT_GE(i.yMm, 1) << t;
        EXPECT_LE(i.yMm + i.heightMm, 10) << t;
        EXPECT_GE(i.fontSize, floor) << t;
        if (above) {
            EXPECT_GE(i.yMm + 1e-9, above->yMm + above->heightMm) << t;
        }
        above = &i;
        joined += (joined.isEmpty() ? QString() : QStringLiteral(" ")) + i.text;
    }
    return joined;
}

// A long catch zone stays inside the right column's top cell, whole,
// printed smaller when it has to, caught or farmed, at the usual label size
// and a larger one.
TEST_F(LabelTest, ALongZoneStaysInsideItsCell) {
    const struct {
        const char* zone;
        const char* printed;
    } cases[] = {
        {"A27.IV.a - Atlantico nord-orientale, Mare del Nord settentrionale",
         "FAO: A27.IV.a - Atlantico nord-orientale, Mare del Nord settentrionale"},
        {"A37.2.1 - Mar Adriatico", "FAO: A37.2.1 - Mar Adriatico"},
        {"Allevamento in acque interne della Norvegia settentrionale",
         "FAO: Allevamento in acque interne della Norvegia settentrionale"},
        {"C - Acquacoltura di Norvegia, fiordi settentrionali del Mare di Barents",
         "FAO: C - Acquacoltura"},
        {"C - Acquacoltura di Norvegia", "FAO C - Acquacoltura di Norvegia"},
    };
    for (double size : {8.0, 10.0}) {
        Settings().LabelFontSize = size;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(size));
            EntryBoxes b = LabelSale();
            b[Zone] = QString::fromUtf8(c.zone);
            rec->clear();
            const plat::RecordedDocument& d = print(b);
            const QString joined = expectReadableZoneCell(textsAt(d, 47), FittedTextFloorPoints);
            EXPECT_TRUE(joined.startsWith(QString::fromUtf8(c.printed))) << joined.toStdString();
            EXPECT_TRUE(joined.contains(b[Zone])) << joined.toStdString();
        }
    }
}

// Every zone of the built-in list is readable in its cell, at the label
// sizes an agent sets: lines inside the cell, none over another, none
// below the smallest readable size. A zone is printed whole, or, only when
// it cannot fit even at that size, its beginning up to a whole entry of its
// list followed by "…", its code whole.
TEST_F(LabelTest, EveryBuiltInZoneIsReadableInItsCell) {
    bool anyShortened = false;
    for (double size : {8.0, 10.0, 12.0}) {
        Settings().LabelFontSize = size;
        for (int row = 1; row <= BuiltInZoneCount(); ++row) {
            const QString zone = BuiltInZoneText(row);
            SCOPED_TRACE(zone.toStdString() + " " + std::to_string(size));
            EntryBoxes b = LabelSale();
            b[Zone] = zone;
            rec->clear();
            const plat::RecordedDocument& d = print(b);
            const QString joined = expectReadableZoneCell(textsAt(d, 47), LabelTextFloorPoints);
            const QString whole = QStringLiteral("FAO: ") + zone.trimmed();
            const QString code = zone.section(QStringLiteral(" - "), 0, 0);
            if (!IsCaughtProduct(zone)) {
                EXPECT_TRUE(joined == whole || joined == QStringLiteral("FAO ") + zone.trimmed())
                    << joined.toStdString();
            } else if (joined.endsWith(QStringLiteral("…"))) {
                anyShortened = true;
                QString head = joined.chopped(1);
                EXPECT_TRUE(whole.startsWith(head)) << joined.toStdString();
                EXPECT_TRUE(whole.mid(head.size()).startsWith(u',')) << joined.toStdString();
                EXPECT_TRUE(head.startsWith(QStringLiteral("FAO: ") + code + QStringLiteral(" - ")))
                    << joined.toStdString();
            } else {
                EXPECT_EQ(joined, whole);
            }
        }
    }
    // The long list of the divisions of area 27.VII does not fit whole at a
    // readable size: the shortening was walked.
    EXPECT_TRUE(anyShortened);
}

// The cells of the label's frame. A drawn text belongs to the cell its
// top-left corner is in.
struct LabelCell {
    const char* name;
    QRectF rect;
};
const LabelCell kLabelCells[] = {
    {"species", {1, 1, 45, 9}},
    {"zone", {46, 1, 43, 9}},
    {"kind and price", {1, 10, 45, 36}},
    {"origin", {46, 10, 43, 9}},
    {"gear", {46, 19, 43, 9}},
    {"size and state", {46, 28, 43, 9}},
    {"processing and presentation", {46, 37, 43, 9}},
    {"allergens and treatment", {1, 46, 45, 9}},
    {"lot", {46, 46, 43, 9}},
};

const LabelCell* cellOf(const DrawnItem& i) {
    for (const LabelCell& c : kLabelCells)
        if (c.rect.contains(QPointF(i.xMm + 1e-6, i.yMm + 1e-6))) return &c;
    return nullptr;
}

// The longest entry of a list.
QString longestOf(const QStringList& list) {
    QString longest;
    for (const QString& s : list)
        if (s.trimmed().size() > longest.trimmed().size()) longest = s;
    return longest;
}

// Every text of a label, at every label size an agent sets, stands inside
// its cell of the frame (and so inside the frame), no two texts of a cell
// over each other, none smaller than a buyer reads; the values are printed
// whole, or shortened with "…" only when they cannot fit even at that size.
// The longest values come from the reference lists and the demo days.
TEST_F(LabelTest, EveryTextStandsInsideItsCellAtEveryLabelSize) {
    QStringList origins;
    WriteDefaultOriginList(origins);
    EntryBoxes longest = LabelSale();
    longest[Species] = LongestDemoField(QStringLiteral("_2020_Descri32.txt"), 2);
    longest[LatinName] = LongestDemoField(QStringLiteral("_2020_Descri32.txt"), 3);
    longest[Zone] = LongestDayField(DayField::CatchZone);
    longest[Origin] = longestOf(origins);
    longest[FishingGear] = longestOf(DefaultCodeList(1));
    longest[Size] = longestOf(DefaultCodeList(2));
    longest[PhysicalState] = longestOf(DefaultCodeList(3));
    longest[Processing] = longestOf(DefaultCodeList(4));
    longest[Presentation] = longestOf(DefaultCodeList(5));
    longest[Lot] = LongestDayField(DayField::Lot);
    longest[Allergens] = QStringLiteral("Pesce - Molluschi - Crostacei");
    longest[Comment] = QStringLiteral("10.00 - ") + LongestDayField(DayField::InvoiceComment);

    // The line the agent printed: size and state, processing and
    // presentation both long, a treatment that takes a second line.
    EntryBoxes seen = LabelSale();
    seen[Size] = QStringLiteral("GRA Grande");
    seen[PhysicalState] = QStringLiteral("FRE Fresco / Refrigerato");
    seen[Processing] = QStringLiteral("XXX Non Lavorato");
    seen[Presentation] = QStringLiteral("GUS Eviscerato, decapitato e senza pelle");
    seen[Allergens] = QStringLiteral("Presenti");
    seen[Comment] = QStringLiteral("12,50 - nessuno");

    // Texts typed longer than any list holds: a species of four words, a
    // name and a lot without blanks, a long price and treatment.
    EntryBoxes typed = LabelSale();
    typed[Species] = QStringLiteral("Pesce spada del Mediterraneo orientale");
    typed[LatinName] = QStringLiteral("Pseudopleuronectesamericanusoccidentalis");
    typed[Lot] = QStringLiteral("LOTTO2026121500001COOPERATIVAPESCATORILAGUNAORVANTA");
    typed[Origin] = QStringLiteral("Regno Unito di Gran Bretagna e Irlanda del Nord, isole");
    typed[Comment] =
        QStringLiteral("1234,50 - abbattuto a -20 gradi per 24 ore, poi conservato in ghiaccio "
                       "fondente in cella frigorifera fino alla vendita al banco");
    typed[Allergens] = QStringLiteral("Presenti");

    const struct {
        const char* name;
        EntryBoxes boxes;
    } lines[] = {{"usual", LabelSale()}, {"longest", longest}, {"seen", seen}, {"typed", typed}};

    for (double size : {5.0, 6.0, 7.0, 8.0, 9.5, 10.0, 11.0, 12.0, 14.0, 16.0}) {
        Settings().LabelFontSize = size;
        for (const auto& line : lines) {
            SCOPED_TRACE(std::string(line.name) + " at " + std::to_string(size));
            rec->clear();
            const plat::RecordedDocument& d = print(line.boxes);
            QHash<const LabelCell*, QList<DrawnItem>> byCell;
            for (const DrawnItem& i : d.items) {
                if (i.kind != DrawnItem::Text) continue;
                const std::string t = i.text.toStdString();
                const LabelCell* cell = cellOf(i);
                ASSERT_NE(cell, nullptr) << t << " at " << i.xMm << "," << i.yMm;
                const QRectF r = cell->rect;
                EXPECT_GE(i.xMm, r.left()) << t << " in " << cell->name;
                EXPECT_LE(i.xMm + i.widthMm, r.right() + 1e-6) << t << " in " << cell->name;
                EXPECT_LE(i.yMm + i.heightMm, r.bottom() + 1e-6) << t << " in " << cell->name;
                EXPECT_GE(i.fontSize, LabelTextFloorPoints) << t;
                for (const DrawnItem& other : byCell[cell]) {
                    const QRectF a(i.xMm, i.yMm, i.widthMm, i.heightMm);
                    const QRectF b(other.xMm, other.yMm, other.widthMm, other.heightMm);
                    const QRectF both = a.intersected(b);
                    EXPECT_LT(both.width() * both.height(), 1e-6)
                        << t << " over " << other.text.toStdString();
                }
                byCell[cell].append(i);
            }
            // Each cell's texts, read top to bottom, are the caption and the
            // value, whole or shortened at their end.
            auto expectCell = [&](const char* name, const QString& whole) {
                QString read;
                for (auto it = byCell.cbegin(); it != byCell.cend(); ++it)
                    if (qstrcmp(it.key()->name, name) == 0)
                        for (const DrawnItem& i : it.value())
                            read += (read.isEmpty() ? QString() : QStringLiteral(" ")) + i.text;
                const QString plain = whole.simplified();
                if (read.endsWith(QStringLiteral("…"))) {
                    QString head = read.chopped(1);
                    EXPECT_TRUE(plain.startsWith(head.simplified()))
                        << name << ": " << read.toStdString();
                    EXPECT_GE(head.size(), 10) << name << ": " << read.toStdString();
                } else {
                    // A word broken at the edge is read without the break.
                    EXPECT_EQ(read.remove(QLatin1Char(' ')),
                              QString(plain).remove(QLatin1Char(' ')))
                        << name;
                }
            };
            const EntryBoxes& b = line.boxes;
            auto desc = [&](int k) { return CodeListDescription(b[k]).trimmed(); };
            expectCell("origin", QStringLiteral("Provenienza: ") + b[Origin].trimmed());
            expectCell("gear", QStringLiteral("Attrezzo di pesca: ") + desc(FishingGear));
            expectCell("size and state", QStringLiteral("Pezzatura e Stato Fisico: ") + desc(Size) +
                                             QStringLiteral(" , ") + desc(PhysicalState));
            expectCell("processing and presentation",
                       QStringLiteral("Lavorazione e Preparazione: ") + desc(Processing) +
                           QStringLiteral(" , ") + desc(Presentation));
            expectCell("lot", QStringLiteral("Lotto: ") + b[Lot].trimmed());
            const LabelComment comment = SplitLabelComment(b[Comment]);
            const QString allergen =
                plat::CompareText(b[Allergens].trimmed(), QStringLiteral("assenti")) == 0
                    ? QString()
                    : QStringLiteral("* Il prodotto è un allergene ");
            expectCell("allergens and treatment",
                       allergen + QStringLiteral("# trattato con ") + comment.treatment);
            // The species, its scientific name and the price are printed
            // whole, however long.
            const QString joined = JoinedDrawnTexts(d);
            EXPECT_TRUE(PrintedWhole(joined, b[Species].trimmed())) << joined.toStdString();
            EXPECT_TRUE(PrintedWhole(joined, b[LatinName])) << joined.toStdString();
            EXPECT_TRUE(PrintedWhole(joined, QStringLiteral("€ ") + comment.price));
            // The usual line and the lists' longest values lose nothing at
            // the sizes a label is printed at.
            if (size <= 12 && qstrcmp(line.name, "typed") != 0) {
                for (const QString& t : d.texts())
                    EXPECT_FALSE(t.endsWith(QStringLiteral("…"))) << t.toStdString();
            }
        }
    }
}

TEST_F(LabelTest, FarmedProductAndCommentRules) {
    const struct {
        const char* zone;
        const char* comment;
        const char* allergens;
        const char* kind;
        const char* price;     // nullptr: no price and no "/kg"
        const char* treatment; // nullptr: no treatment line
        bool allergenNotice;
    } cases[] = {
        {"Norvegia", "12.50", "assenti", "prodotto ALLEVATO", "€ 12.50",
         "# trattato con  nessun trattamento", false},
        {"a0237 - Mediterraneo", "12.50 -", "ASSENTI", "Prodotto PESCATO", "€ 12.50", nullptr,
         false},
        // No allergen named and no price: neither is printed.
        {"", "-solfiti", "", "prodotto ALLEVATO", nullptr, "# trattato con solfiti", false},
        {"Norvegia", "7 - solfiti", "  ", "prodotto ALLEVATO", "€ 7", "# trattato con solfiti",
         false},
        {"Norvegia", " 9,90 - abbattuto ", "glutine", "prodotto ALLEVATO", "€ 9,90",
         "# trattato con abbattuto", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        EntryBoxes b = LabelSale();
        b[Zone] = QString::fromUtf8(c.zone);
        b[Comment] = QString::fromUtf8(c.comment);
        b[Allergens] = QString::fromUtf8(c.allergens);
        rec->clear();
        const plat::RecordedDocument& d = print(b);
        EXPECT_NE(text(d, QString::fromUtf8(c.kind)), nullptr);
        if (c.price) {
            expectText(text(d, QString::fromUtf8(c.price)), 3, 19, 36, true, "price");
        } else {
            EXPECT_TRUE(d.texts().filter(QStringLiteral("€")).isEmpty());
            EXPECT_EQ(text(d, QStringLiteral("/kg")), nullptr);
        }
        // The allergen notice and the treatment in the bottom band (y 46
        // to 55), one line at y 49, more lines one line height apart and
        // higher up, the last one inside the band.
        const QString noticeText = QStringLiteral("* Il prodotto è un allergene");
        QStringList treatment;
        QList<DrawnItem> band;
        for (const DrawnItem& i : textsAt(d, 3)) {
            if (i.yMm < 46) continue;
            EXPECT_EQ(i.fontSize, 8);
            EXPECT_TRUE(i.bold);
            if (!band.isEmpty()) {
                EXPECT_NEAR(i.yMm, band.last().yMm + band.last().heightMm, 1e-6);
            }
            band.append(i);
            if (i.text != noticeText) treatment.append(i.text);
        }
        if (!band.isEmpty()) {
            EXPECT_LE(band.last().yMm + band.last().heightMm, 55);
            if (band.size() == 1) {
                EXPECT_NEAR(band[0].yMm, 49, 1e-6);
            }
        }
        if (c.treatment) {
            ASSERT_FALSE(treatment.isEmpty());
            EXPECT_EQ(treatment.join(QLatin1Char(' ')), QString::fromUtf8(c.treatment));
        } else {
            EXPECT_TRUE(treatment.isEmpty());
        }
        const DrawnItem* notice = text(d, noticeText);
        if (c.allergenNotice) {
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(band.first().text, noticeText); // above the treatment
        } else {
            EXPECT_EQ(notice, nullptr);
        }
    }

    // A farmed product: "FAO" plain and the zone bold on the line below, one
    // line height down.
    EntryBoxes b = LabelSale();
    b[Zone] = QStringLiteral("Norvegia");
    rec->clear();
    const plat::RecordedDocument& d = print(b);
    const DrawnItem* fao = text(d, QStringLiteral("FAO"));
    expectText(fao, 47, 2, 8, false, "FAO");
    expectText(text(d, QStringLiteral("Norvegia")), 47, 2 + fao->heightMm, 8, true, "zone");
}

// Only texts that have a value: a cell of the right column with no value
// prints neither its caption nor a lone " , "; one of a pair prints alone;
// a farmed product with no zone prints no "FAO".
TEST_F(LabelTest, ALabelPrintsOnlyTextsThatHaveAValue) {
    EntryBoxes b = LabelSale();
    b[Zone].clear();
    b[Origin] = QStringLiteral("  ");
    b[FishingGear].clear();
    b[Size].clear();
    b[PhysicalState] = QStringLiteral("FRE Fresco");
    b[Processing].clear();
    b[Presentation].clear();
    b[Lot].clear();
    const plat::RecordedDocument& d = print(b);
    for (const char* gone :
         {"Provenienza:", "Attrezzo di pesca:", "Lavorazione e Preparazione:", "Lotto:", "FAO"})
        EXPECT_EQ(text(d, QString::fromUtf8(gone)), nullptr) << gone;
    const DrawnItem* caption = text(d, QStringLiteral("Pezzatura e Stato Fisico:"));
    expectText(caption, 47, 29, 8, false, "cap");
    expectText(text(d, QStringLiteral("Fresco")), 47, 29 + caption->heightMm, 8, true,
               "state alone");
    for (const QString& t : d.texts())
        EXPECT_FALSE(t.trimmed().isEmpty() || t.trimmed() == QStringLiteral(","))
            << t.toStdString();
}

// A wrapped line never leaves a mark alone on its first line: "#" goes with
// the word after it, whatever the width.
TEST_F(LabelTest, AWrappedLineKeepsItsMarkWithTheFirstWord) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(8);
    p.setFontBold(true);
    const QString line = QStringLiteral("# trattato con  nessun trattamento");
    for (double width = 5; width < p.TextWidth(line) + 2; width += 0.5) {
        QString first, rest;
        SplitTextToPrinterWidth(width, line, first, rest);
        EXPECT_TRUE(first.startsWith(QStringLiteral("# trattato"))) << width << first.toStdString();
        EXPECT_EQ(rest.isEmpty() ? first : first + QLatin1Char(' ') + rest, line);
    }
}

TEST_F(LabelTest, TheLabelFontSizeAppliesToTheSmallTexts) {
    Settings().LabelFontSize = 9.5;
    const plat::RecordedDocument& d = print(LabelSale());
    expectText(text(d, QStringLiteral("Lotto:")), 47, 47, 9.5, false, "lot caption");
    const DrawnItem* latin = text(d, QStringLiteral("Sparus aurata"));
    ASSERT_NE(latin, nullptr);
    EXPECT_DOUBLE_EQ(latin->fontSize, 8);
}

// The species' lines: the bold texts of the top band's left cell.
QList<DrawnItem> speciesLines(const plat::RecordedDocument& d) {
    QList<DrawnItem> lines;
    for (const DrawnItem& i : d.items)
        if (i.kind == DrawnItem::Text && i.bold && qAbs(i.xMm - 3) < 1e-6 && i.yMm < 10)
            lines.append(i);
    return lines;
}

// A species too long for one line takes two in the top band, one line
// height apart, a little smaller when two lines of 12 points do not fit
// there; the scientific name goes below the band, the product kind below
// it. A name without blanks is printed whole inside the band, smaller and
// broken between letters.
TEST_F(LabelTest, LongSpeciesTakeTwoLinesAndPushTheLatinNameDown) {
    EntryBoxes b = LabelSale();
    b[Species] = QStringLiteral("Pesce spada del Mediterraneo orientale");
    const plat::RecordedDocument& d = print(b);
    const QList<DrawnItem> species = speciesLines(d);
    ASSERT_EQ(species.size(), 2);
    EXPECT_NEAR(species[0].yMm, 1, 1e-6);
    EXPECT_NEAR(species[1].yMm, species[0].yMm + species[0].heightMm, 1e-6);
    EXPECT_LE(species[1].yMm + species[1].heightMm, 10);
    EXPECT_GE(species[0].fontSize, 10);
    EXPECT_EQ(species[1].fontSize, species[0].fontSize);
    EXPECT_EQ(species[0].text + QLatin1Char(' ') + species[1].text, b[Species]);
    const DrawnItem* latin = text(d, QStringLiteral("Sparus aurata"));
    ASSERT_NE(latin, nullptr);
    EXPECT_GE(latin->yMm, 10);
    EXPECT_DOUBLE_EQ(latin->fontSize, 8);
    const DrawnItem* kind = text(d, QStringLiteral("Prodotto PESCATO"));
    ASSERT_NE(kind, nullptr);
    EXPECT_GE(kind->yMm, latin->yMm + latin->heightMm - 1e-6);
    EXPECT_LE(kind->yMm + kind->heightMm, 19);

    b[Species] = QStringLiteral("Pescespadadelmediterraneoorientaleeoccidentale");
    rec->clear();
    const QList<DrawnItem> whole = speciesLines(print(b));
    ASSERT_FALSE(whole.isEmpty());
    QString joined;
    for (const DrawnItem& i : whole) {
        joined += i.text;
        EXPECT_LE(i.xMm + i.widthMm, 46) << i.text.toStdString();
        EXPECT_GE(i.fontSize, LabelTextFloorPoints);
    }
    EXPECT_EQ(joined, b[Species]);
}

TEST_F(LabelTest, SplitTextToPrinterWidthCutsAtBlanksOnly) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setScaleMode(plat::vbMillimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(12);
    p.setFontBold(true);
    const QString wide(60, QLatin1Char('b'));

    QString first, rest;
    // Narrower than the width: whole.
    SplitTextToPrinterWidth(43, QStringLiteral("Orata"), first, rest);
    EXPECT_EQ(first, QStringLiteral("Orata"));
    EXPECT_TRUE(rest.isEmpty());
    // The first cut whose rest fits stands: as much as possible goes below.
    const QString text = QStringLiteral("alfa beta gamma delta");
    SplitTextToPrinterWidth(p.TextWidth(text) - 0.5, text, first, rest);
    EXPECT_EQ(first, QStringLiteral("alfa"));
    EXPECT_EQ(rest, QStringLiteral("beta gamma delta"));
    // A first part already as wide as the width stops the visit.
    SplitTextToPrinterWidth(43, QStringLiteral("a ") + wide + QStringLiteral(" c"), first, rest);
    EXPECT_EQ(first, QStringLiteral("a ") + wide);
    EXPECT_EQ(rest, QStringLiteral("c"));
    // No stop: the cut at the last blank stands.
    SplitTextToPrinterWidth(43, QStringLiteral("a ") + wide, first, rest);
    EXPECT_EQ(first, QStringLiteral("a"));
    EXPECT_EQ(rest, wide);
    // No blank: never cut.
    SplitTextToPrinterWidth(43, wide, first, rest);
    EXPECT_EQ(first, wide);
    EXPECT_TRUE(rest.isEmpty());
    // The caller's own variable may be the text.
    first = QStringLiteral("a ") + wide + QStringLiteral(" c");
    SplitTextToPrinterWidth(43, first, first, rest);
    EXPECT_EQ(first, QStringLiteral("a ") + wide);
}

TEST_F(LabelTest, LeavesTheDocumentOffsetsAsTheyWere) {
    Settings().PrintSideOffset = 7;
    Settings().PrintTopOffset = 4;
    const plat::RecordedDocument& d = print(LabelSale());
    EXPECT_EQ(Settings().PrintSideOffset, 7);
    EXPECT_EQ(Settings().PrintTopOffset, 4);
    // The label itself is where it always is.
    expectText(text(d, QStringLiteral("Prodotto PESCATO")), 3, 13, 12, false, "kind");
}

TEST(LabelRules, CommentSplitKindAndPrintableRows) {
    const struct {
        const char* comment;
        const char* price;
        const char* treatment;
        bool printable;
    } cases[] = {
        {"10.00 - solfiti", "10.00", "solfiti", true},
        {"12.50", "12.50", " nessun trattamento", true},
        {"12.50 -", "12.50", "", true},
        {"-solfiti", "", "solfiti", false},
        {"12,50", "12,50", " nessun trattamento", true},
        {"-3", "", "3", false},
        {"solfiti", "solfiti", " nessun trattamento", false},
        {"", "", " nessun trattamento", false},
        {"  0.5 - a - b", "0.5", "a - b", true},
        {"0,80 - solfiti", "0,80", "solfiti", true},
        {",5", ",5", " nessun trattamento", true},
        {"1.234,5 - solfiti", "1.234,5", "solfiti", false},
        {"1e3 - solfiti", "1e3", "solfiti", false},
        {"12 kg - solfiti", "12 kg", "solfiti", false},
        {"10 euro", "10 euro", " nessun trattamento", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        const LabelComment s = SplitLabelComment(QString::fromUtf8(c.comment));
        EXPECT_EQ(s.price, QString::fromUtf8(c.price));
        EXPECT_EQ(s.treatment, QString::fromUtf8(c.treatment));
        EXPECT_EQ(LabelRowPrintable(QString::fromUtf8(c.comment)), c.printable);
    }
    EXPECT_TRUE(IsCaughtProduct(QStringLiteral("A0227")));
    EXPECT_TRUE(IsCaughtProduct(QStringLiteral("atlantico")));
    EXPECT_FALSE(IsCaughtProduct(QStringLiteral("Norvegia")));
    EXPECT_FALSE(IsCaughtProduct(QString()));
    EXPECT_EQ(CodeListDescription(QStringLiteral("GNS Reti da posta")),
              QStringLiteral("Reti da posta"));
    EXPECT_EQ(CodeListDescription(QStringLiteral("GNS ")), QString());
    EXPECT_EQ(CodeListDescription(QStringLiteral("GN")), QString());
}

// ---- the editor's label command ---------------------------------------------

class LabelCommandTest : public EditorDayTest {
protected:
    void SetUp() override {
        EditorDayTest::SetUp();
        plat::UseTestPrinters({plat::TestPrinter{kPrinter}},
                              kPrinter + QStringLiteral(",winspool,Ne01:"));
    }

    // A day whose rows carry these comments.
    Edita& openDay(const QStringList& comments) {
        EXPECT_TRUE(WriteDaySales(
            int(comments.size()),
            [&](EntryBoxes& b, int r) {
                b[Species] = QStringLiteral("Specie %1").arg(r);
                b[Comment] = comments[r - 1];
            },
            LabelSale()));
        LoadDayBook();
        return TheEditor();
    }

    static QStringList printedSpecies() {
        QStringList out;
        for (const plat::RecordedDocument& d : plat::TestPrinterDocuments(kPrinter)) {
            EXPECT_EQ(d.state, plat::RecordedDocument::Ended);
            EXPECT_EQ(d.pages.size(), 1);
            out.append(d.texts().value(0));
        }
        return out;
    }

    static inline const QString kPrinter = QStringLiteral("Etichette");
};

TEST_F(LabelCommandTest, AllLabelsPrintsTheRowsWithAPriceEachAsItsOwnJob) {
    // The price of a comment is read as every sale number: under one euro
    // with either separator it is a price; what the editor refuses as a
    // number is none.
    Edita& e = openDay({QStringLiteral("10.00 - solfiti"), QString(), QStringLiteral("-solfiti"),
                        QStringLiteral("12,50"), QStringLiteral("prezzo"),
                        QStringLiteral("0,80 - solfiti"), QStringLiteral("0.50"),
                        QStringLiteral("1.234,5 - solfiti"), QStringLiteral("1e3 - solfiti"),
                        QStringLiteral("12 kg - solfiti"), QStringLiteral("-0,50")});
    e.Check18->setChecked(true);
    e.Check4->setChecked(false);
    e.Check9->setChecked(false);
    plat::DialogScript::answer(plat::vbOK);
    PrintLabels(e);

    EXPECT_EQ(printedSpecies(),
              (QStringList{QStringLiteral("Specie 1"), QStringLiteral("Specie 4"),
                           QStringLiteral("Specie 6"), QStringLiteral("Specie 7")}));
    EXPECT_EQ(plat::DialogScript::messages(),
              QStringList{QStringLiteral(
                  "OK per stampare tutte le etichette con il prezzo di acquisto...")});
    // The editor stays on its row, the ticks as they were.
    EXPECT_EQ(e.hd->value(), 1);
    EXPECT_TRUE(e.Check18->isChecked());
    EXPECT_FALSE(e.Check4->isChecked());
    EXPECT_FALSE(e.Check9->isChecked());
    EXPECT_TRUE(e.Text1[Price]->isEnabled());
    EXPECT_TRUE(e.isEnabled());
}

// "All labels" with no row to print says why instead of ending silently;
// a label the printer does not take ends the run, said once by the printer.
TEST_F(LabelCommandTest, AllLabelsSaysWhyNoneIsPrintedAndStopsAtAFailedLabel) {
    Edita& e = openDay({QString(), QStringLiteral("prezzo"), QStringLiteral("- solfiti")});
    e.Check18->setChecked(true);
    plat::DialogScript::answer(plat::vbOK);
    plat::DialogScript::answer(plat::vbOK);
    PrintLabels(e);
    EXPECT_TRUE(printedSpecies().isEmpty());
    ASSERT_EQ(plat::DialogScript::messages().size(), 2);
    EXPECT_EQ(plat::DialogScript::messages()[1],
              QStringLiteral("Nessuna etichetta stampata: nessuna riga ha il prezzo di vendita "
                             "nel Commento (per esempio 10.00 - solfiti)."));
    EXPECT_TRUE(e.isEnabled());

    // Three labels to print on a printer that fails each document at its end.
    plat::DialogScript::clear();
    Edita& again = openDay({QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")});
    again.Check18->setChecked(true);
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    rec.setFailAtEnd(true);
    plat::DialogScript::answer(plat::vbOK);
    plat::DialogScript::answer(plat::vbOK);
    PrintLabels(again);
    ASSERT_EQ(rec.documents().size(), 1);
    EXPECT_EQ(rec.lastDocument().state, plat::RecordedDocument::Killed);
    ASSERT_EQ(plat::DialogScript::messages().size(), 2);
    EXPECT_TRUE(plat::DialogScript::messages()[1].contains(
        QStringLiteral("il documento non è stato completato")));
    EXPECT_TRUE(again.isEnabled());
}

TEST_F(LabelCommandTest, OneLabelOfTheLineShownAfterThePrinterChooser) {
    Edita& e = openDay({QStringLiteral("10.00 - solfiti"), QStringLiteral("8.00")});
    e.hd->setValue(2);
    // An edit not yet stored is printed as it stands.
    e.Text1[Species]->setText(QStringLiteral("Rombo chiodato"));
    e.Check18->setChecked(true);
    plat::DialogScript::answer(plat::vbCancel); // not every label: just this one
    bool chooser = false;
    plat::DialogScript::modal([&](QWidget* w) {
        chooser = w->objectName() == QStringLiteral("frmStampaRARA");
        if (auto* c = dynamic_cast<frmStampaRARA*>(w)) c->cmdChiudi->click();
    });
    PrintLabels(e);

    EXPECT_TRUE(chooser);
    EXPECT_FALSE(e.Check18->isChecked());
    EXPECT_EQ(printedSpecies(), QStringList{QStringLiteral("Rombo chiodato")});
    EXPECT_FALSE(e.Check9->isChecked());
}

// Printing labels, all of them or the one of the line shown, leaves the
// editor as the agent left it: the half-typed line, the row the boxes name,
// the scroll bar and the day list's line, the keep ticks and the boxes they
// lock, and the focus where the typing was. An empty day (its placeholder
// row) prints nothing and says so.
TEST_F(LabelCommandTest, PrintingLabelsLeavesTheEditorAsTheAgentLeftIt) {
    const QStringList day = {QStringLiteral("10.00 - solfiti"), QString(), QStringLiteral("8.90")};
    const struct {
        const char* name;
        QStringList comments; // none: a new day, its placeholder row only
        bool all;
        bool ticks;
        QStringList printed;
    } cases[] = {
        {"all labels", day, true, false, {"Specie 1", "Specie 3"}},
        {"all labels, lot and price kept", day, true, true, {"Specie 1", "Specie 3"}},
        {"all labels of an empty day", {}, true, false, {}},
        {"one label", day, false, false, {"Rombo chiodato"}},
        {"one label, lot and price kept", day, false, true, {"Rombo chiodato"}},
        {"one label of an empty day", {}, false, false, {"Rombo chiodato"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::DialogScript::clear();
        const qsizetype printedBefore = printedSpecies().size();
        QFile::remove(Day().DayFilePath);
        Edita& e = c.comments.isEmpty() ? (LoadDayBook(), TheEditor()) : openDay(c.comments);
        e.show();
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        if (!c.comments.isEmpty()) e.hd->setValue(2);
        e.Check4->setChecked(c.ticks);
        e.Check9->setChecked(c.ticks);
        // A line half typed over the row shown.
        e.Text1[Species]->setText(QStringLiteral("Rombo chiodato"));
        e.Text1[Comment]->setText(QStringLiteral("9.50 - nessuno"));
        QLineEdit* typing = e.Text1[Supplier];
        typing->setFocus(Qt::OtherFocusReason);
        typing->clear();
        TypeText(typing, QStringLiteral("Cooperativa"));
        typing->setCursorPosition(4);

        const EntryBoxes boxes = e.Boxes();
        const int scrollRow = e.hd->value();
        const RowId shown = e.ShownRow();
        const int listLine = Sinks().dayList->selected();
        std::array<bool, box::Count> enabled{};
        for (int k = 0; k < box::Count; ++k)
            enabled[size_t(k)] = e.Text1[size_t(k)]->isEnabled();
        const TextTable stored = Data().DayBookTable;

        e.Check18->setChecked(c.all);
        if (c.all) {
            plat::DialogScript::answer(plat::vbOK);
        } else {
            plat::DialogScript::modal([](QWidget* w) {
                if (auto* chooser = dynamic_cast<frmStampaRARA*>(w)) chooser->cmdChiudi->click();
            });
        }
        // The button pressed with the mouse takes the focus from the box.
        e.Command45->setFocus(Qt::MouseFocusReason);
        e.Command45->click();

        EXPECT_EQ(printedSpecies().mid(printedBefore), c.printed);
        if (c.all && c.comments.isEmpty()) {
            EXPECT_EQ(plat::DialogScript::messages().value(1),
                      QStringLiteral("Nessuna etichetta stampata: la giornata non ha righe."));
        }
        EXPECT_EQ(e.Boxes(), boxes);
        EXPECT_EQ(e.hd->value(), scrollRow);
        EXPECT_EQ(e.ShownRow(), shown);
        EXPECT_EQ(Sinks().dayList->selected(), listLine);
        EXPECT_EQ(e.Check4->isChecked(), c.ticks);
        EXPECT_EQ(e.Check9->isChecked(), c.ticks);
        for (int k = 0; k < box::Count; ++k)
            EXPECT_EQ(e.Text1[size_t(k)]->isEnabled(), enabled[size_t(k)]) << k;
        EXPECT_EQ(Data().DayBookTable, stored);
        EXPECT_TRUE(e.isEnabled());
        EXPECT_EQ(e.focusWidget(), typing);
        EXPECT_EQ(typing->cursorPosition(), 4);
        EXPECT_FALSE(typing->hasSelectedText());
        UnloadForm<Edita>();
    }
}

TEST_F(LabelCommandTest, OneLabelRefusesAMissingPriceOrSelection) {
    Edita& e = openDay({QStringLiteral("10.00")});
    e.Check18->setChecked(false);
    // An empty comment, or a treatment with no price before its "-".
    for (const char* comment : {"   ", " - solfiti"}) {
        plat::DialogScript::clear();
        e.Text1[Comment]->setText(QString::fromUtf8(comment));
        PrintLabels(e);
        EXPECT_TRUE(printedSpecies().isEmpty());
        EXPECT_EQ(plat::DialogScript::messages(),
                  QStringList{QStringLiteral("Manca il prezzo di vendita...")});
    }

    plat::DialogScript::clear();
    Sinks().dayList->select(-1);
    PrintLabels(e);
    EXPECT_TRUE(printedSpecies().isEmpty());
    EXPECT_EQ(plat::DialogScript::messages(),
              QStringList{QStringLiteral("Selezionare la riga sulla lista..(Hai salvato?)")});
}

// The printer chooser before one label prints it only when it is closed with
// "Applca e Chiudi": Escape or the frame's close prints nothing.
TEST_F(LabelCommandTest, OneLabelPrintsOnlyWhenTheChooserIsApplied) {
    struct Case {
        const char* name;
        std::function<void(frmStampaRARA*)> close;
        bool printed;
    };
    const Case cases[] = {
        {"applied", [](frmStampaRARA* c) { c->cmdChiudi->click(); }, true},
        {"escape",
         [](frmStampaRARA* c) {
             // Shown modally, as the program shows it.
             c->setWindowModality(Qt::ApplicationModal);
             c->show();
             c->activateWindow();
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(c, &esc);
         },
         false},
        {"frameClosed", [](frmStampaRARA* c) { c->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::DialogScript::clear();
        Edita& e = openDay({QStringLiteral("10.00 - solfiti")});
        e.Check18->setChecked(false);
        const qsizetype before = printedSpecies().size();
        bool closed = false;
        plat::DialogScript::modal([&](QWidget* w) {
            auto* chooser = dynamic_cast<frmStampaRARA*>(w);
            ASSERT_NE(chooser, nullptr);
            c.close(chooser);
            closed = !chooser->isVisible();
        });
        PrintLabels(e);
        EXPECT_TRUE(closed);
        EXPECT_EQ(printedSpecies().size() - before, c.printed ? 1 : 0);
        EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
        UnloadForm<Edita>();
    }
}

} // namespace
