#include "invoices/GraphicLayouts.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/Vb.h"

#include <cmath>

namespace {

// The letterhead printed instead of the configured one when the first
// header line names the firm it was made for.
const QString kFixedLetterheadWord = QStringLiteral("ITTICA ORVANTA");
const QString kFixedLetterhead[5] = {
    QStringLiteral("ITTICA ORVANTA s.r.l."),
    QStringLiteral("Commissionaria prodotti ittici"),
    QStringLiteral("Mercato Ittico all'Ingrosso di Orvanta - box 12"),
    QStringLiteral("Tel. 0544 000000 - Fax 0544 000001"),
    QStringLiteral("P.IVA e C.F. 00000000000"),
};

const QString kSpeciesLegend =
    QStringLiteral("(*) Vedi Legenda CE sulla identificazione del pesce. Reg. CE Nr. 104/2000 art. 4");

double whole(double mm) {
    return plat::RoundHalfEven(mm);
}

QString rateText(double rate) {
    QString t = QString::number(rate, 'g', 15);
    return t.replace(QLatin1Char('.'), DecimalChar());
}

// The text cut so that it fits `widthMm` on the printer's current font; a
// long name never runs into the next column.
QString fitted(plat::Printer& p, const QString& text, double widthMm) {
    if (p.TextWidth(text) <= widthMm) return text;
    QString t = text;
    while (!t.isEmpty() && p.TextWidth(t) > widthMm) t.chop(1);
    return t;
}

void textAt(double x, double y, const QString& text, double size, bool bold, double widthMm = 0) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontName(Settings().DocumentFontName);
    p.setFontSize(size);
    p.setFontBold(bold);
    PrintTextAt(x, y, widthMm > 0 ? fitted(p, text, widthMm) : text, Settings().DocumentFontName,
                float(size), bold ? kTrue : kFalse);
}

void rightIn(double x, double width, double y, const QString& text) {
    plat::Printer& p = plat::CurrentPrinter();
    PrintRightAligned(x, y, width, fitted(p, text, width));
}

// The page geometry of the framed-table layouts.
struct Page {
    double x0 = 0, y0 = 0, SH = 0, h = 0;
    int rowsPerPage = 1, pages = 1;
};

Page pageGeometry(int lines) {
    Page g;
    plat::Printer& p = plat::CurrentPrinter();
    g.x0 = Settings().PrintSideOffset + 1;
    g.y0 = Settings().PrintTopOffset;
    g.SH = p.ScaleHeight();
    g.h = whole(g.SH - g.y0 - 150);
    // A page too short for a row still carries one, so the layout ends.
    g.rowsPerPage = std::max(1, int(whole((g.h - 5) / 8)) - 1);
    g.pages = std::max(1, (lines + g.rowsPerPage - 1) / g.rowsPerPage);
    return g;
}

// ---- blocks shared by the layouts ----------------------------------------------

void pageCounter(int page, int pages) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontSize(8);
    p.setFontBold(false);
    const double w = Printing().PrintAreaWidth;
    PrintRightAligned(w - 35, 2, 35, QStringLiteral("pag. %1 di %2").arg(page).arg(pages));
}

void letterheadBlock(const Page& g) {
    const auto& f = Firm().FirmHeader;
    const QString mark = Settings().ApprovalMark + QStringLiteral(" cod. ") + Firm().AgentCode;
    const double x0 = g.x0, y0 = g.y0;
    if (f[1].contains(kFixedLetterheadWord, Qt::CaseInsensitive)) {
        textAt(x0, y0, kFixedLetterhead[0], 12, true, 120);
        textAt(x0 + 18, y0 + 5, kFixedLetterhead[1], 10, false, 102);
        textAt(x0 + 9, y0 + 10, kFixedLetterhead[2], 8, false, 111);
        textAt(x0 + 14, y0 + 14, kFixedLetterhead[3], 8, false, 106);
        textAt(x0 + whole(8.5 + x0) - x0, y0 + 18, kFixedLetterhead[4], 8, false, 111);
        textAt(x0 + 15, y0 + 21, mark, 8, false, 105);
        return;
    }
    textAt(x0, y0, f[1] + QLatin1Char(' ') + f[2], 12, true, 120);
    textAt(x0, y0 + 4, f[3], 10, false, 120);
    textAt(x0, y0 + 8, f[4] + QLatin1Char(' ') + f[5], 9, false, 120);
    textAt(x0, y0 + 12, f[6], 9, false, 120);
    textAt(x0, y0 + 16, f[7], 9, false, 120);
    textAt(x0, y0 + 20, mark, 9, false, 120);
}

void addresseeBlock(const Page& g) {
    const CurrentRecords& c = Current();
    const double x = g.x0 + 122, y0 = g.y0;
    // The addressee has the page's right part, 78 mm wide.
    const double w = 78;
    textAt(x, y0 + 54, QStringLiteral("Spett.le Ditta"), 10, false, w);
    textAt(x, y0 + 58, c.CustName, 10, true, w);
    textAt(x, y0 + 62, c.CustStreet, 10, true, w);
    textAt(x, y0 + 66, c.CustTown, 10, false, w);
    textAt(x, y0 + 70, QStringLiteral("P.IVA ") + c.CustVatNumber, 10, false, w);
    textAt(x, y0 + 74, QStringLiteral("cod. ") + c.CustCode, 10, false, w);
}

void customerCode() {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontSize(14);
    p.setFontBold(false);
    const double w = Printing().PrintAreaWidth;
    PrintRightAligned(w - 35, 7, 35, Current().CustCode);
    p.setFontSize(10);
}

void headingBlock(const Page& g, const DocumentPrintData& d, DocumentKind kind) {
    const double x0 = g.x0, y0 = g.y0;
    DrawBoxAt(x0, y0 + 44, 52, 5, 0, 1, kFalse);
    textAt(x0 + 5, y0 + 44.5,
           (kind == DocumentKind::CreditNote ? QStringLiteral("Nota di redito N. ")
                                             : QStringLiteral("Fattura N. ")) +
               d.NumberText,
           10, true, 46);
    textAt(x0 + 55, y0 + 44.5, QStringLiteral("del ") + Day().DayDateText, 10, true, 26);
    plat::CurrentPrinter().setFontBold(false);
    DrawBoxAt(x0 + 52, y0 + 44, 30, 5, 0, 1, kFalse);
    textAt(x0 + 5, y0 + 50,
           d.TransportRefsText.isEmpty()
               ? QStringLiteral("Rif. Doc.")
               : QStringLiteral("Rif. Doc. ") + d.TransportRefsText + QStringLiteral(" del ") +
                     Day().DayDateText,
           10, false, 195);
}

// Columns of the item table: start (from x0) and width.
struct Column {
    double start, width;
    const char* title;
};
const Column kColumns[6] = {{0, 102, "Descrizione (Zona(*), Denom.scientifica)"},
                            {102, 22, "Lotto"},
                            {124, 22, "Peso Kg."},
                            {146, 22, "Prezzo "},
                            {168, 22, "Importo"},
                            {190, 10, "IVA"}};

// Draws the frame, the titles and the rows of one page; `next` is the running
// line index (from 0), moved past the rows drawn.
void itemTable(const Page& g, const DocumentPrintData& d, int& next) {
    plat::Printer& p = plat::CurrentPrinter();
    const double x0 = g.x0, y0 = g.y0;
    DrawBoxAt(x0, y0 + 85, 200, g.h, 0, 1, kFalse);
    DrawHLine(x0, y0 + 90, 200, 0, 1);
    for (const Column& c : kColumns) DrawVLine(x0 + c.start, y0 + 85, g.h, 0, 1);
    textAt(x0 + 1, y0 + 86, QLatin1String(kColumns[0].title), 10, false, 100);
    for (int i = 1; i < 6; ++i)
        rightIn(x0 + kColumns[i].start, kColumns[i].width - 1, y0 + 86,
                QLatin1String(kColumns[i].title));
    for (int k = 1; k <= g.rowsPerPage && next < d.Lines.size(); ++k, ++next) {
        const DocumentLine& l = d.Lines[next];
        const double y1 = y0 + 90 + 8 * k, y2 = y0 + 93 + 8 * k;
        textAt(x0 + 1, y1, l.SpeciesText, 10, false, 100);
        rightIn(x0 + 102, 21, y1, l.Lot);
        rightIn(x0 + 124, 21, y1, FormatThousands2(l.Weight));
        rightIn(x0 + 146, 21, y1, FormatThousands2(l.Price));
        rightIn(x0 + 168, 21, y1, FormatThousands2(l.Amount));
        rightIn(x0 + 190, 9, y1, plat::Format(l.VatRate, QStringLiteral("00")));
        p.setFontItalic(true);
        p.setFontSize(8);
        rightIn(x0, 101, y2, l.Origin + QStringLiteral(" - ") + l.LatinName);
        p.setFontItalic(false);
        p.setFontSize(10);
    }
    p.setFontSize(10);
    p.setFontBold(false);
}

void totalsBlock(const Page& g, const DocumentPrintData& d) {
    plat::Printer& p = plat::CurrentPrinter();
    const double b = whole(g.SH - 65) + 4;
    const double x0 = g.x0;
    p.setFontBold(true);
    p.setFontSize(10);
    const struct {
        double dy;
        QString label;
        double value;
    } rows[] = {
        {0, QStringLiteral("Imponibile IVA ") + rateText(Settings().VatRate2) + QLatin1Char('%'), d.Taxable2},
        {5, QStringLiteral("Importo IVA ") + rateText(Settings().VatRate2) + QLatin1Char('%'), d.Vat2},
        {10, QStringLiteral("Imponibile IVA ") + rateText(Settings().VatRate1) + QLatin1Char('%'), d.Taxable1},
        {15, QStringLiteral("Importo IVA ") + rateText(Settings().VatRate1) + QLatin1Char('%'), d.Vat1},
        {20, QStringLiteral("Imponibile IVA ") + rateText(Settings().VatRate3) + QLatin1Char('%'), d.Taxable3},
        {25, QStringLiteral("Importo IVA ") + rateText(Settings().VatRate3) + QLatin1Char('%'), d.Vat3},
    };
    for (const auto& r : rows) {
        textAt(x0 + 124, b + r.dy, r.label, 10, true);
        if (r.value != 0) rightIn(x0 + 156, 22, b + r.dy, FormatThousands2(r.value));
    }
    textAt(x0 + 124, b + 35, QStringLiteral("Totale Imponibile"), 10, true);
    rightIn(x0 + 156, 22, b + 35, FormatThousands2(d.TaxableTotal));
    textAt(x0 + 124, b + 40, QStringLiteral("Totale Euro"), 10, true);
    rightIn(x0 + 156, 22, b + 40,
            QLatin1Char('*') + FormatThousands2(d.DocumentTotal) + QLatin1Char('*'));
}

void continuationMark(const Page& g) {
    textAt(g.x0 + 124, whole(g.SH - 35) + 6, QStringLiteral("Continua ..."), 10, false);
    textAt(g.x0, whole(g.SH - 5), kSpeciesLegend, 10, false, 200);
}

void footerBlock(const Page& g, const std::array<QString, 7>& lines) {
    // The footer shares its heights with the totals further right.
    for (int i = 1; i <= 6; ++i)
        textAt(g.x0, whole(g.SH - 65 + 5 * i), lines[size_t(i)], 10, false, 122);
}

bool customLayout1(const DocumentPrintData& d, DocumentKind kind) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setOrientation(plat::vbPRORPortrait);
    InitPrinterPage();
    InitPrinterPage();
    plat::DoEvents();
    plat::DoEvents();
    const Page g = pageGeometry(int(d.Lines.size()));
    int next = 0;
    for (int page = 1; page <= g.pages; ++page) {
        pageCounter(page, g.pages);
        letterheadBlock(g);
        textAt(g.x0 + 5, g.y0 + 39, Settings().ConsignmentCity + QStringLiteral(", ") + d.DateText, 10,
               false, 110);
        addresseeBlock(g);
        customerCode();
        headingBlock(g, d, kind);
        itemTable(g, d, next);
        if (page == g.pages) {
            totalsBlock(g, d);
        } else {
            continuationMark(g);
            p.NewPage();
        }
    }
    footerBlock(g, Settings().CustomFooterA);
    return p.EndDoc();
}

} // namespace

GraphicLayout InvoiceLayoutFor(bool completeLayout, bool customLayout2) {
    if (completeLayout) return GraphicLayout::Complete;
    if (customLayout2) return GraphicLayout::CustomLayout2;
    return GraphicLayout::CustomLayout1;
}

GraphicLayout CreditNoteLayoutForAgent(const QString& agentCode, bool completeLayout) {
    // The agents whose credit notes print in another layout; none is
    // configured for this market.
    static const QStringList customLayout2Agents;
    static const QStringList genericAgents;
    if (customLayout2Agents.contains(agentCode, Qt::CaseInsensitive)) return GraphicLayout::CustomLayout2;
    if (genericAgents.contains(agentCode, Qt::CaseInsensitive)) return GraphicLayout::Generic;
    return completeLayout ? GraphicLayout::Complete : GraphicLayout::CreditNoteWithHeader;
}

bool PrintGraphicDocument(GraphicLayout layout, const DocumentPrintData& data, DocumentKind kind) {
    switch (layout) {
    case GraphicLayout::CustomLayout1:
    case GraphicLayout::CreditNoteWithHeader:
    case GraphicLayout::Generic:
    case GraphicLayout::CustomLayout2:
    case GraphicLayout::Complete:
        break;
    }
    return customLayout1(data, kind);
}
