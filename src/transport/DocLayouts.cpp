#include "transport/DocLayouts.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"
#include "store/RecordFields.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kNumberBlank = QStringLiteral("______________");             // 14
const QString kRuleLine = QStringLiteral("_____________________________"); // 29

plat::Printer& printer() {
    return plat::CurrentPrinter();
}

int whole(double v) {
    return int(plat::RoundHalfEven(v));
}

// Goods line i's texts: as made before for this layout, or made now.
QStringList goodsLineTexts(const DocumentPrintInput& in, DocLayout layout, int i) {
    if (in.goodsLayout == layout && i >= 0 && size_t(i) < in.goodsLines.size() && in.doc &&
        size_t(in.doc->lineCount()) == in.goodsLines.size())
        return in.goodsLines[size_t(i)];
    return GoodsLineTexts(in, layout, i);
}

// Goods rows are 4 mm apart; a text that runs on takes further rows.
constexpr double kRow = 4;

// Prints planned lines from y, `step` apart (0: the height of a line at
// their size), each placed by `place` from its width, `strikes` times at
// the same place. The font size is given back afterwards. Returns the left
// edge of the first line.
template <typename Place>
double printPlanned(const FittedText& plan, double y, double step, Place place, int strikes = 1) {
    plat::Printer& p = printer();
    const double size = p.FontSize();
    p.setFontSize(plan.fontSize);
    const double lineStep = step > 0 ? step : plan.lineHeight;
    double firstLeft = 0;
    for (int s = 0; s < strikes; ++s) {
        for (int i = 0; i < plan.lines.size(); ++i) {
            const QString& line = plan.lines[i];
            const double x = place(line.isEmpty() ? 0.0 : p.TextWidth(line));
            if (i == 0) firstLeft = x;
            p.setCurrentX(x);
            p.setCurrentY(y + i * lineStep);
            p.Print(line);
        }
        if (s + 1 < strikes) plat::DoEvents();
    }
    p.setFontSize(size);
    return firstLeft;
}

// The text whole with its left edge at x, within `width`: smaller down to
// the floor size, then on further lines `step` apart.
int textAt(double x, double y, const QString& text, double width, int strikes = 1,
           double step = 0) {
    const FittedText plan = FitTextToWidth(text, width);
    printPlanned(
        plan, y, step, [x](double) { return x; }, strikes);
    return int(plan.lines.size());
}

void textTwice(double x, double y, const QString& text, double width) {
    textAt(x, y, text, width, 2);
}

// Centred on `centre` where the text fits; a text too wide to stand
// centred moves left as far as it must to end by `right`; one wider than
// 0..right is made smaller and runs on.
void centred(double y, const QString& text, double centre, double right, int strikes = 1) {
    const FittedText plan = FitTextToWidth(plat::Trim(text), right);
    printPlanned(
        plan, y, 0, [&](double w) { return std::max(0.0, std::min(centre - w / 2, right - w)); },
        strikes);
}

// Ending at `end`, within `width`; returns the left edge of its first line.
double rightAligned(double end, double y, const QString& text, double width, int strikes = 1) {
    const FittedText plan = FitTextToWidth(text, width);
    return printPlanned(
        plan, y, 0, [end](double w) { return end - w; }, strikes);
}

QString fontCaption() {
    return printer().FontName() + QLatin1Char('/') +
           QString::number(Settings().DocumentFontSize).replace(QLatin1Char('.'), DecimalChar());
}

// The firm's own lines, from the firm-header file: its name, what it does
// and where it trades, its address, its VAT number.
QStringList firmLetterheadLines() {
    const auto& h = Firm().FirmHeader;
    auto joined = [](const QString& a, const QString& b) {
        const QString x = plat::Trim(a), y = plat::Trim(b);
        if (x.isEmpty() || y.isEmpty()) return x + y;
        return x + QStringLiteral(" - ") + y;
    };
    return {plat::Trim(h[1]), joined(h[2], h[3]), joined(h[4], h[5]), joined(h[6], h[7])};
}

// The geometry of one print of the new layouts.
struct NewPage {
    int W = 0, H = 0, L = 0, A = 0, D = 0, R = 0;
    bool builtIn = false;
};

NewPage newPageGeometry(bool builtInLetterhead) {
    NewPage g;
    const DocPageSettings page = ClampedDocPageSettings();
    g.H = page.height;
    g.W = page.width;
    g.L = page.logoOffset;
    g.A = page.adjust;
    g.D = page.destHeight;
    g.R = page.fromRight;
    g.builtIn = builtInLetterhead;
    return g;
}

// Goods rows per page: the height from the first goods row to the foot of
// the page (less the footer's 10 mm on a sanitary document) in 4 mm rows.
// The allowance above the goods rows is the heading's own (9 mm with the
// configured heading lines, none with the built-in letterhead), so the last
// row stays above the footer and a document prints alike whatever was
// printed before it.
int goodsRowsPerPage(const NewPage& g, bool transportDoc) {
    const int S = g.builtIn ? 0 : 9;
    double height = g.H - (S + 60) - g.D;
    if (!transportDoc) height -= 10;
    return std::max(1, whole(height / kRow));
}

// The right edge a heading line may reach: the page's, or the approval
// oval's left edge for the lines beside the oval.
double headingRight(double y, double pageRight, int R, bool oval) {
    if (!oval) return pageRight;
    const DocPageSettings page = ClampedDocPageSettings();
    const double ovalLeft = page.ovalX + R - 19 - 11 - 1;
    const double ovalY = page.ovalY;
    if (y + 4 < ovalY - 3.3 || y > ovalY + 3.3) return pageRight;
    return std::min(pageRight, ovalLeft);
}

// The letterhead with its title and number line, from `top`; the centre is
// in the page right of a 45 mm band. Lines beside the approval oval stop
// short of it, and the firm's name short of its approval number.
void builtInLetterhead(int top, int left, int right, int R, const DocumentPrintInput& in) {
    plat::Printer& p = printer();
    p.setFontSize(10);
    int y = top + 4;
    const int centre = whole(left + 45 + (right - 45) * 0.5);
    const double edge = right + left;
    const auto lineRight = [&](double at) { return headingRight(at, edge, R, in.oval); };
    const double approvalEnd = std::min(edge - 1, lineRight(y));
    const double approvalLeft = rightAligned(approvalEnd, y, in.approvalMark, right);
    centred(y, in.letterhead.value(0), centre, approvalLeft - 2);
    for (int k = 1; k <= 3; ++k)
        centred(y + 5 * k, in.letterhead.value(k), centre, lineRight(y + 5 * k));
    p.setFontSize(11);
    centred(y + 20, in.transportDoc ? QStringLiteral("DOCUMENTO di TRASPORTO") : in.sanitaryTitle,
            centre, lineRight(y + 20));
    const QString number = QStringLiteral("M./I. ") + in.approvalMark + QStringLiteral(" no.") +
                           PrintedDocumentNumber(in.numberBox);
    y += 5;
    centred(y + 19, number + QStringLiteral(" del ") + in.date, centre, lineRight(y + 19));
}

// One goods line planned into its boxes: the description beside the
// packages and the weight, then the rows under it (origin and how it was
// produced, the details, the supplier, the allergens), each whole.
struct GoodsLine {
    QString packages, weight;
    FittedText description;
    std::vector<FittedText> rows;
    int rowCount() const {
        int n = int(description.lines.size());
        for (const FittedText& r : rows)
            n += int(r.lines.size());
        return n;
    }
};

// The texts under a line's description, in print order.
QStringList lineRows(const ComposedDocument& doc, int i, bool allergens) {
    QStringList rows = {doc.Productions.value(i) + QStringLiteral(" - ") + doc.Origins[i] +
                            QLatin1Char(' ') + doc.FirstLandings[i],
                        doc.Details[i], doc.Suppliers.value(i)};
    if (allergens) rows.append(doc.Allergens[i]);
    return rows;
}

// The lines of the pages: each page takes whole goods lines while their
// rows fit; a line taller than a page stands alone on its page.
std::vector<int> pageStarts(const std::vector<GoodsLine>& lines, int rowsPerPage) {
    std::vector<int> rows;
    rows.reserve(lines.size());
    for (const GoodsLine& l : lines)
        rows.push_back(l.rowCount());
    return PaginateGoodsLines(rows, rowsPerPage);
}

// Where the goods columns stand: the packages end, the weight end and its
// width, the description's left edge and that of the rows under it.
struct GoodsColumns {
    double packagesEnd, weightEnd, weightWidth, descriptionX, rowX;
};

// The goods lines of page `page` (1-based) from y down, row after row.
void printGoodsLines(const std::vector<GoodsLine>& goods, const std::vector<int>& starts, int page,
                     double y, const GoodsColumns& c) {
    const int last = page < int(starts.size()) ? starts[size_t(page)] : int(goods.size());
    const auto descriptionX = [&c](double) { return c.descriptionX; };
    const auto rowX = [&c](double) { return c.rowX; };
    for (int k = starts[size_t(page - 1)]; k < last; ++k) {
        const GoodsLine& l = goods[size_t(k)];
        rightAligned(c.packagesEnd, y, l.packages, 10);
        rightAligned(c.weightEnd, y, l.weight, c.weightWidth);
        printPlanned(l.description, y, kRow, descriptionX);
        y += kRow * double(l.description.lines.size());
        for (const FittedText& row : l.rows) {
            printPlanned(row, y, kRow, rowX);
            y += kRow * double(row.lines.size());
        }
    }
}

// The addressee and destination blocks side by side: each item whole in its
// half, an item that runs on pushing the items under it down.
struct AddressBlocks {
    std::vector<FittedText> left, right;
    int rows() const {
        auto count = [](const std::vector<FittedText>& items) {
            int n = 0;
            for (const FittedText& f : items)
                n += int(f.lines.size());
            return n;
        };
        return std::max(count(left), count(right));
    }
};

void printColumn(const std::vector<FittedText>& items, double x, double top) {
    double y = top;
    for (const FittedText& f : items) {
        printPlanned(
            f, y, kRow, [x](double) { return x; }, 2);
        y += kRow * f.lines.size();
    }
}

// The new layout and its variants; `B` is the body shift of each page.
void printNewLayout(const DocumentPrintInput& in, bool allergens, PrintOutcome& out) {
    const ComposedDocument& doc = *in.doc;
    plat::Printer& p = printer();
    const int n = doc.lineCount();
    const DocLayout layout = allergens ? DocLayout::Allergens : DocLayout::New;
    InitPrinterPage();
    out.fontCaption = fontCaption();
    const NewPage g = newPageGeometry(in.builtInLetterhead);
    const int R = g.R, W = g.W, H = g.H;
    const double right = W + R - 1; // right-aligned texts end here
    Printing().PrintAreaWidth = qint16(W);

    // The addressee and destination blocks, the same on every page.
    p.setFontBold(false);
    p.setFontSize(9);
    const double leftX = R + 10;
    const double rightX = W * 0.5 + (allergens ? 20 : 10) + R;
    const double leftWidth = rightX - leftX - 2;
    const double rightWidth = right - rightX;
    AddressBlocks blocks;
    for (const QString& t : in.addressee)
        blocks.left.push_back(FitTextToWidth(t, leftWidth));
    // The allergen layout leaves the destination blank, for a hand to fill in.
    const QString heading = allergens ? QStringLiteral("Destinazione merce:") : in.printedHeading;
    const QStringList destination =
        allergens ? QStringList{kRuleLine, kRuleLine, kRuleLine} : in.printedDestination;
    blocks.right.push_back(FitTextToWidth(heading, rightWidth));
    for (const QString& t : destination)
        blocks.right.push_back(FitTextToWidth(t, rightWidth));
    // Rows the blocks take beyond their four push the goods down.
    const int extraRows = std::max(0, blocks.rows() - 4);

    // The goods lines, each planned whole.
    const double textX = R + 15;
    std::vector<GoodsLine> goods(size_t(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        GoodsLine& l = goods[size_t(i)];
        const QStringList texts = goodsLineTexts(in, layout, i);
        l.packages = texts[0];
        l.weight = texts[1];
        const double weightLeft = right - std::min<double>(p.TextWidth(l.weight), W);
        l.description = FitTextToWidth(texts[2], weightLeft - 2 - textX);
        for (qsizetype t = 3; t < texts.size(); ++t)
            l.rows.push_back(FitTextToWidth(texts[t], right - textX));
    }
    const int rowsPerPage = std::max(1, goodsRowsPerPage(g, in.transportDoc) - extraRows);
    const std::vector<int> starts = pageStarts(goods, rowsPerPage);
    const int pages = int(starts.size());
    out.goodsRowsPerPage = rowsPerPage;
    out.pages = pages;

    for (int page = 1; page <= pages; ++page) {
        int B = 0;
        p.setFontBold(false);
        p.setFontSize(8);
        rightAligned(right, 0, QStringLiteral("pagina %1 di %2").arg(page).arg(pages), W);

        if (g.builtIn) {
            builtInLetterhead(B, 0, W, R, in);
        } else {
            p.setFontSize(10);
            const int T = B + 3;
            const int Xc = whole(g.L + (W - g.L) * 0.5 - g.A + R);
            for (int k = 1; k <= 6; ++k) {
                const int y = T - 1 + 4 * (k - 1);
                centred(y, in.headingLines.value(k - 1), Xc, headingRight(y, W + R, R, in.oval), 2);
            }
            B += 9;
            p.setFontSize(11);
            const QString title =
                in.transportDoc ? QStringLiteral("DOCUMENTO di TRASPORTO - ") + in.approvalMark
                                : in.sanitaryTitle;
            const QString numberLine =
                QLatin1Char('(') + in.approvalMark + QStringLiteral(") no. ") +
                PrintedDocumentNumber(in.numberBox) + QStringLiteral(" del ") + in.date;
            centred(T + 25, title, Xc, W + R, 2);
            centred(T + 30, numberLine, Xc, W + R, 2);
        }
        plat::DoEvents();
        B += g.D;

        // Addressee on the left half, destination or carrier on the right.
        p.setFontSize(9);
        const int T = B + 35;
        printColumn(blocks.left, leftX, T);
        printColumn(blocks.right, rightX, T);
        B += int(kRow) * extraRows;

        const DocPageSettings settings = ClampedDocPageSettings();
        if (in.oval) DrawOvalMark(settings.ovalX + R, settings.ovalY, in.approvalMark);

        p.setFontSize(8);
        const QString weightHead =
            in.prices ? QStringLiteral("PESO_Kg  Prezzo") : QStringLiteral("PESO Kg");
        textTwice(R + 2, B + 55, QStringLiteral("COLLI"), 12);
        textTwice(R + 14, B + 55, QStringLiteral("LOTTO"), 50);
        textTwice(R + 65, B + 55, QStringLiteral("DESCRIZIONE"), 40);
        rightAligned(right, B + 55, weightHead, W, 2);

        p.setFontSize(9);
        const GoodsColumns columns{R + 10.0, right, double(W), textX, textX};
        printGoodsLines(goods, starts, page, B + 60, columns);
        if (page < pages) {
            p.NewPage();
            plat::DoEvents();
        }
    }
    if (!in.transportDoc) {
        const double x = 5 + 5 + R;
        textAt(x, H - 10, in.sanitaryFooters.value(0), right - x);
        textAt(x, H - 6, in.sanitaryFooters.value(1), right - x);
    }
    out.printed = p.EndDoc();
}

void printOldLayout(const DocumentPrintInput& in, PrintOutcome& out) {
    const ComposedDocument& doc = *in.doc;
    plat::Printer& p = printer();
    plat::MsgBox(QStringLiteral("doc pravon "), plat::vbOKOnly);
    const int n = doc.lineCount();
    InitPrinterPage();
    out.fontCaption = fontCaption();
    const DocPageSettings settings = ClampedDocPageSettings();
    const int H = settings.height;
    const int W = settings.width;
    const int G = settings.logoOffset;
    const int side = 2;

    // The goods lines, each planned whole: the description beside the
    // packages and the weight, then its origin, details, supplier and, when
    // it has them, its allergens.
    p.setFontBold(false);
    p.setFontSize(9);
    const double textX = side + 15;
    const double rowX = side + 35;
    std::vector<GoodsLine> goods(size_t(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        GoodsLine& l = goods[size_t(i)];
        const QStringList texts = goodsLineTexts(in, DocLayout::Old, i);
        l.packages = texts[0];
        l.weight = texts[1];
        const double weightLeft = W - std::min<double>(p.TextWidth(l.weight), W);
        l.description = FitTextToWidth(texts[2], weightLeft - 2 - textX);
        for (qsizetype t = 3; t < texts.size(); ++t)
            l.rows.push_back(FitTextToWidth(texts[t], W - rowX));
    }
    const int rowsPerPage = OldLayoutGoodsRowsPerPage();
    const std::vector<int> starts = pageStarts(goods, rowsPerPage);
    const int pages = int(starts.size());
    out.goodsRowsPerPage = rowsPerPage;
    out.pages = pages;
    out.linesPagesCaption = QStringLiteral("%1/%2").arg(n).arg(pages);
    const QStringList& firm = in.letterhead;

    for (int page = 1; page <= pages; ++page) {
        p.setFontBold(false);
        p.setFontSize(8);
        rightAligned(W, 0, QStringLiteral("pagina %1 di %2").arg(page).arg(pages), W);
        p.setFontSize(10);
        const int C = whole(side + G + (W - G) * 0.5);
        const double approvalLeft = rightAligned(W, 3, in.approvalMark, W);
        centred(3, firm.value(0), C, approvalLeft - 2);
        for (int k = 1; k <= 3; ++k)
            centred(3 + 5 * k, firm.value(k), C, W);
        p.setFontSize(11);
        centred(25, in.transportDoc ? QStringLiteral("DOCUMENTO di TRASPORTO") : in.sanitaryTitle,
                C, W);
        centred(29,
                QStringLiteral("M./I. ") + in.approvalMark + QStringLiteral(" no.") +
                    PrintedDocumentNumber(in.numberBox) + QStringLiteral(" del ") + in.date,
                C, W);

        p.setFontSize(9);
        const double x = side + 10;
        // Beside the approval oval the lines stop short of it.
        const double width = in.oval ? W - 19 - 11 - x - 1 : W - x;
        textAt(x, 35, in.addressee.value(0), width);
        if (in.oval) DrawOvalMark(W, 38, in.approvalMark);
        textAt(x, 39, in.addressee.value(1), width);
        textAt(x, 43, in.addressee.value(2), W - x);
        textAt(x, 47, in.addressee.value(3), W - x);

        p.setFontSize(8);
        textAt(side + 2, 55, QStringLiteral("COLLI"), 12);
        textAt(side + 14, 55, QStringLiteral("LOTTO  Z.FAO"), 50);
        textAt(side + 65, 55, QStringLiteral("DESCRIZIONE"), 40);
        rightAligned(W, 55, QStringLiteral("PESO Kg"), W);

        p.setFontSize(9);
        const GoodsColumns columns{side + 10.0, double(W), double(W), textX, rowX};
        printGoodsLines(goods, starts, page, 60, columns);
        if (page < pages) {
            textAt(side + 5, H - 8, QStringLiteral("(continua)"), W);
            p.NewPage();
        }
    }
    if (!in.transportDoc) {
        const double x = 7 + 5 + settings.fromRight;
        textAt(x, H - 10, in.sanitaryFooters.value(0), W - x);
        textAt(x, H - 6, in.sanitaryFooters.value(1), W - x);
    }
    out.printed = p.EndDoc();
}

} // namespace

void ComposePaperTexts(DocumentPrintInput& in) {
    const CurrentRecords& c = Current();
    in.addressee = {QStringLiteral("Destinatario:"), c.CustName,
                    c.CustStreet + QStringLiteral(" - ") + c.CustTown,
                    QStringLiteral("p. iva ") + c.CustVatNumber};
    in.date = Day().DayDateText;
    const SettingsRecord& s = Settings();
    in.approvalMark = s.ApprovalMark;
    in.oval = s.PrintOval != 0;
    in.builtInLetterhead = Transport().BuiltInLetterheadOn != 0;
    in.letterhead = firmLetterheadLines();
    in.headingLines.clear();
    for (size_t k = 1; k <= 6; ++k)
        in.headingLines.append(Firm().DocHeader[k]);
    in.sanitaryTitle = s.SanitaryDocTitle;
    in.sanitaryFooters = {s.SanitaryDocFooter1, s.SanitaryDocFooter2};
    // The destination as chosen, whatever the layout: the old layout has no
    // place for it, the allergen layout a blank one for a hand to fill in.
    in.printedHeading = QStringLiteral("Destinazione merce:");
    in.printedDestination = {kRuleLine, kRuleLine, kRuleLine};
    const QString deliveryStreet = plat::Trim(c.CustDestStreet);
    if (in.destination == DestinationSource::WindowChoice && !in.useDefaultAddress) {
        in.printedHeading = in.destinationHeading;
        const QStringList& typed = in.destinationLines;
        if (!plat::Trim(typed.value(0)).isEmpty())
            in.printedDestination = {plat::Trim(typed.value(0)), plat::Trim(typed.value(1)),
                                     plat::Trim(typed.value(2))};
    } else if (deliveryStreet.size() >= 2) {
        in.printedDestination = {QString(), deliveryStreet, c.CustDestTown};
    }
}

void MakeGoodsLineTexts(DocumentPrintInput& in, DocLayout layout) {
    const int n = in.doc ? in.doc->lineCount() : 0;
    std::vector<QStringList> lines;
    lines.reserve(size_t(std::max(0, n)));
    for (int i = 0; i < n; ++i)
        lines.push_back(GoodsLineTexts(in, layout, i));
    in.goodsLines = std::move(lines);
    in.goodsLayout = layout;
}

QStringList GoodsLineTexts(const DocumentPrintInput& in, DocLayout layout, int i) {
    const ComposedDocument& doc = *in.doc;
    const size_t k = size_t(i);
    QString weight = FormatWeight(doc.Weights[k]);
    // The old layout has no price column.
    if (in.prices && layout != DocLayout::Old)
        weight += QStringLiteral(" € ") + FormatThousands2(doc.Prices[k]);
    const QString description =
        layout == DocLayout::Old ? doc.Descriptions[i] : plat::UCase(doc.Descriptions[i]);
    QStringList texts = {QString::number(doc.Packages[k]), weight,
                         description + QStringLiteral(" (") + doc.LatinNames[i] + QLatin1Char(')')};
    texts += lineRows(doc, i, layout == DocLayout::Allergens);
    if (layout == DocLayout::Old && !doc.Allergens[i].isEmpty()) texts.append(doc.Allergens[i]);
    return texts;
}

DocPageSettings ClampedDocPageSettings() {
    const SettingsRecord& s = Settings();
    DocPageSettings p;
    p.height = std::clamp<qint32>(s.SanitaryDocPageHeight, kDocPageMin, kDocPageMax);
    p.width = std::clamp<qint32>(s.SanitaryDocPageWidth, kDocPageMin, kDocPageMax);
    p.logoOffset = std::clamp<qint32>(s.SanitaryDocLogoOffset, 0, p.width);
    p.adjust = std::clamp<qint32>(s.SanitaryDocAdjust, -p.width, p.width);
    p.destHeight = std::clamp<qint32>(s.SanitaryDocDestHeight, 0, p.height - kDocPageMin);
    p.fromRight = std::clamp<qint32>(s.SanitaryDocFromRight, -p.width / 2, p.width / 2);
    // The oval (22 mm wide, drawn 19 mm left of its setting) stays whole on
    // the page.
    p.ovalX = std::clamp<int>(s.OvalCentreX, 30, kDocPageMax);
    p.ovalY = std::clamp<int>(s.OvalCentreY, 4, p.height - 4);
    return p;
}

QString DocumentFontCaption() {
    printer().setFontName(Settings().DocumentFontName);
    return fontCaption();
}

DocLayout ChooseDocLayout(short newLayout, short printAllergens) {
    if (newLayout != -1) return DocLayout::Old;
    return printAllergens != 0 ? DocLayout::Allergens : DocLayout::New;
}

QString PrintedDocumentNumber(const QString& numberBox) {
    QString number = plat::Trim(numberBox);
    const int paren = number.indexOf(QLatin1Char('('));
    if (paren >= 0) number = plat::Trim(number.left(paren));
    return number.isEmpty() ? kNumberBlank : number;
}

int NewLayoutGoodsRowsPerPage(bool transportDoc, bool builtInLetterhead) {
    return goodsRowsPerPage(newPageGeometry(builtInLetterhead), transportDoc);
}

int OldLayoutGoodsRowsPerPage() {
    const int H = ClampedDocPageSettings().height;
    return std::max(1, whole((H - 68) / kRow) - 5);
}

std::vector<int> PaginateGoodsLines(const std::vector<int>& rowsOfLine, int rowsPerPage) {
    std::vector<int> starts{0};
    int used = 0;
    for (size_t k = 0; k < rowsOfLine.size(); ++k) {
        const int rows = std::max(1, rowsOfLine[k]);
        if (used > 0 && used + rows > rowsPerPage) {
            starts.push_back(int(k));
            used = 0;
        }
        used += rows;
    }
    return starts;
}

PrintOutcome PrintTransportDocument(DocLayout layout, const DocumentPrintInput& input) {
    PrintOutcome out;
    if (!input.doc) return out;
    plat::NameDocuments(
        input.transportDoc ? plat::DocKind::TransportDoc : plat::DocKind::SanitaryDoc,
        PrintedDocumentNumber(input.numberBox),
        input.doc->rows.rowCount() > 0 ? input.doc->rows(DayField::CustomerName, 1) : QString(),
        Day().DayKey);
    // A failed document is thrown away by the printer; the caller tells the
    // user, naming the document, so the printer's own message is held back.
    plat::Printer& p = printer();
    p.ClearError();
    p.setReportFailures(false);
    switch (layout) {
    case DocLayout::New:
        printNewLayout(input, false, out);
        break;
    case DocLayout::Allergens:
        printNewLayout(input, true, out);
        break;
    case DocLayout::Old:
        printOldLayout(input, out);
        break;
    }
    p.setReportFailures(true);
    if (!out.printed) {
        out.error = p.LastError();
        if (out.error.isEmpty()) out.error = QStringLiteral("errore della stampante");
    }
    return out;
}

QString PrintFailureText(const DocumentPrintInput& input, const PrintOutcome& outcome) {
    const QString nl = Vals().NewLine;
    const QString kind =
        QStringLiteral("Il ") + KindNoun(IssuedKind::TransportDoc, !input.transportDoc);
    // The customer by name and code, as the window's list names him.
    QString customer;
    if (input.doc && input.doc->rows.rowCount() > 0) {
        customer = plat::Trim(input.doc->rows(DayField::CustomerName, 1));
        const QString code = plat::Trim(input.doc->rows(DayField::CustomerCode, 1));
        if (!code.isEmpty())
            customer += (customer.isEmpty() ? QString() : QStringLiteral(" ")) +
                        QStringLiteral("(") + code + QLatin1Char(')');
    }
    return kind + QStringLiteral(" n. ") + PrintedDocumentNumber(input.numberBox) +
           (customer.isEmpty() ? QString() : QStringLiteral(" di ") + customer) +
           QStringLiteral(" non è stato stampato sulla stampante \"") + printer().DeviceName() +
           QStringLiteral("\":") + nl + outcome.error + nl +
           QStringLiteral("Il documento non è segnato come stampato.");
}

TransportValues& Transport() {
    return ProgramState<TransportValues>();
}

void LoadTransportSettings() {
    Transport().BuiltInLetterheadOn = ReadSettingShort(Ini::BuiltInLetterhead);
}
