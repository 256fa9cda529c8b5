#include "invoices/GraphicLayouts.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/Vb.h"

#include <algorithm>
#include <array>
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

const QString kCreditNoteLetterheadLine4 = QStringLiteral("Ufficio: Tel. 0544 000002");

const QString kSpeciesLegend = QStringLiteral(
    "(*) Vedi Legenda CE sulla identificazione del pesce. Reg. CE Nr. 104/2000 art. 4");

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
    while (!t.isEmpty() && p.TextWidth(t) > widthMm)
        t.chop(1);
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

// A cell's text right-aligned in its column. A lot code or amount wider than
// its column is printed smaller rather than cut, so no digit is lost; only
// what does not fit even then is cut.
void rightIn(double x, double width, double y, const QString& text) {
    plat::Printer& p = plat::CurrentPrinter();
    const double size = p.FontSize();
    for (double s = size - 0.5; s >= 6 && p.TextWidth(text) > width; s -= 0.5)
        p.setFontSize(s);
    PrintRightAligned(x, y, width, fitted(p, text, width));
    p.setFontSize(size);
}

// The page geometry of the framed-table layouts.
struct Page {
    double x0 = 0, y0 = 0, SH = 0, h = 0;
    int rowsPerPage = 1, pages = 1;
};

Page pageGeometry(int lines, double rowStep) {
    Page g;
    plat::Printer& p = plat::CurrentPrinter();
    g.x0 = Settings().PrintSideOffset + 1;
    g.y0 = Settings().PrintTopOffset;
    g.SH = p.ScaleHeight();
    g.h = whole(g.SH - g.y0 - 150);
    // A page too short for a row still carries one, so the layout ends.
    g.rowsPerPage = std::max(1, int(whole((g.h - 5) / rowStep)) - 1);
    g.pages = std::max(1, (lines + g.rowsPerPage - 1) / g.rowsPerPage);
    return g;
}

// ---- blocks shared by the layouts ----------------------------------------------

void pageCounter(const QString& text) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontSize(8);
    p.setFontBold(false);
    const double w = Printing().PrintAreaWidth;
    PrintRightAligned(w - 35, 2, 35, text);
}

void letterheadBlock(const Page& g, bool creditNoteLayout) {
    const auto& f = Firm().FirmHeader;
    const QString mark = Settings().ApprovalMark + QStringLiteral(" cod. ") + Firm().AgentCode;
    const double x0 = g.x0, y0 = g.y0;
    if (f[1].contains(kFixedLetterheadWord, Qt::CaseInsensitive)) {
        textAt(x0, y0, kFixedLetterhead[0], 12, true, 120);
        textAt(x0 + 18, y0 + 5, kFixedLetterhead[1], 10, false, 102);
        textAt(x0 + 9, y0 + 10, kFixedLetterhead[2], 8, false, 111);
        textAt(x0 + 14, y0 + 14,
               creditNoteLayout ? kCreditNoteLetterheadLine4 : kFixedLetterhead[3], 8, false, 106);
        textAt(x0 + whole(8.5 + x0) - x0, y0 + 18, kFixedLetterhead[4], 8, false, 111);
        textAt(x0 + 15, y0 + 21, mark, 8, false, 105);
        return;
    }
    textAt(x0, y0, f[1] + QLatin1Char(' ') + f[2], 12, true, 120);
    textAt(x0, y0 + 4, f[3], 10, false, 120);
    textAt(x0, y0 + 8, f[4] + QLatin1Char(' ') + f[5], 9, false, 120);
    textAt(x0, y0 + 12, f[6], 9, false, 120);
    textAt(x0, y0 + 16, f[7], 9, false, 120);
    if (!creditNoteLayout || Settings().PrintApprovalMark != 0)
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
           d.TransportRefsText.isEmpty() ? QStringLiteral("Rif. Doc.")
                                         : QStringLiteral("Rif. Doc. ") + d.TransportRefsText +
                                               QStringLiteral(" del ") + Day().DayDateText,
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
void tableFrame(const Page& g) {
    const double x0 = g.x0, y0 = g.y0;
    DrawBoxAt(x0, y0 + 85, 200, g.h, 0, 1, kFalse);
    DrawHLine(x0, y0 + 90, 200, 0, 1);
    for (const Column& c : kColumns)
        DrawVLine(x0 + c.start, y0 + 85, g.h, 0, 1);
    textAt(x0 + 1, y0 + 86, QLatin1String(kColumns[0].title), 10, false, 100);
    for (int i = 1; i < 6; ++i)
        rightIn(x0 + kColumns[i].start, kColumns[i].width - 1, y0 + 86,
                QLatin1String(kColumns[i].title));
}

// The rows of one page of the framed-table layouts. An invoice row has the
// description with its numbers and, under it, the origin and Latin name; a
// credit-note row has the transport document above them and a rule under
// the row.
void framedRows(const Page& g, const DocumentPrintData& d, int& next, bool creditNoteLayout) {
    plat::Printer& p = plat::CurrentPrinter();
    const double x0 = g.x0, y0 = g.y0;
    const double step = creditNoteLayout ? 12 : 8;
    for (int k = 1; k <= g.rowsPerPage && next < d.Lines.size(); ++k, ++next) {
        const DocumentLine& l = d.Lines[next];
        const double top = y0 + 90 + step * k;
        if (creditNoteLayout) textAt(x0 + 1, top, l.TransportDocNumber, 10, false, 100);
        const double y = creditNoteLayout ? top + 4 : top;
        textAt(x0 + 1, y, l.SpeciesText, 10, false, 100);
        rightIn(x0 + 102, 21, y, l.Lot);
        rightIn(x0 + 124, 21, y, FormatThousands2(l.Weight));
        rightIn(x0 + 146, 21, y, FormatThousands2(l.Price));
        rightIn(x0 + 168, 21, y, FormatThousands2(l.Amount));
        rightIn(x0 + 190, 9, y, plat::Format(l.VatRate, QStringLiteral("00")));
        p.setFontItalic(true);
        p.setFontSize(8);
        rightIn(x0, 101, y + 3, l.Origin + QStringLiteral(" - ") + l.LatinName);
        p.setFontItalic(false);
        p.setFontSize(10);
        if (creditNoteLayout) DrawHLine(x0, y + 7, 200, 0, 1);
    }
    p.setFontBold(false);
}

// The VAT summary of the framed-table layouts: the three rates (rate 2,
// rate 1, rate 3) with their taxable and VAT, then the totals. The invoice
// leaves zero values out and keeps a gap before its totals; the credit note
// prints every value, without the gap, 5 mm lower.
void framedTotals(const Page& g, const DocumentPrintData& d, bool creditNoteLayout) {
    const SettingsRecord& s = Settings();
    const double top = creditNoteLayout ? whole(g.SH - 55) - 1 : whole(g.SH - 65) + 4;
    const double x0 = g.x0;
    const struct {
        double rate, taxable, vat;
    } rates[] = {{s.VatRate2, d.Taxable2, d.Vat2},
                 {s.VatRate1, d.Taxable1, d.Vat1},
                 {s.VatRate3, d.Taxable3, d.Vat3}};
    auto row = [&](double y, const QString& label, double value, const QString& text) {
        textAt(x0 + 124, y, label, 10, true);
        if (creditNoteLayout || value != 0) rightIn(x0 + 156, 22, y, text);
    };
    double y = top;
    for (const auto& r : rates) {
        row(y, QStringLiteral("Imponibile IVA ") + rateText(r.rate) + QLatin1Char('%'), r.taxable,
            FormatThousands2(r.taxable));
        row(y + 5, QStringLiteral("Importo IVA ") + rateText(r.rate) + QLatin1Char('%'), r.vat,
            FormatThousands2(r.vat));
        y += 10;
    }
    y = top + (creditNoteLayout ? 30 : 35);
    textAt(x0 + 124, y, QStringLiteral("Totale Imponibile"), 10, true);
    rightIn(x0 + 156, 22, y, FormatThousands2(d.TaxableTotal));
    textAt(x0 + 124, y + 5, QStringLiteral("Totale Euro"), 10, true);
    rightIn(x0 + 156, 22, y + 5,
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

// ---- the framed-table layouts: Personalizzata 1 and the credit note with the
// firm header -----------------------------------------------------------------

bool framedTableLayout(const DocumentPrintData& d, DocumentKind kind, bool creditNoteLayout) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setOrientation(plat::vbPRORPortrait);
    InitPrinterPage();
    InitPrinterPage();
    plat::DoEvents();
    plat::DoEvents();
    const Page g = pageGeometry(int(d.Lines.size()), creditNoteLayout ? 12 : 8);
    int next = 0;
    for (int page = 1; page <= g.pages; ++page) {
        pageCounter(
            (creditNoteLayout ? QStringLiteral("Pag. %1 di %2") : QStringLiteral("pag. %1 di %2"))
                .arg(page)
                .arg(g.pages));
        letterheadBlock(g, creditNoteLayout);
        textAt(g.x0 + 5, g.y0 + 39, Settings().ConsignmentCity + QStringLiteral(", ") + d.DateText,
               10, false, 110);
        addresseeBlock(g);
        customerCode();
        if (creditNoteLayout) {
            DrawBoxAt(g.x0, g.y0 + 44, 52, 5, 0, 1, kFalse);
            textAt(g.x0 + 5, g.y0 + 44.5,
                   QStringLiteral("NOTA CREDITO N. ") + d.CreditNoteNumberText, 10, true, 46);
            textAt(g.x0 + 55, g.y0 + 44.5, QStringLiteral("del ") + Day().DayDateText, 10, true,
                   40);
            p.setFontBold(false);
        } else {
            headingBlock(g, d, kind);
        }
        tableFrame(g);
        framedRows(g, d, next, creditNoteLayout);
        if (page == g.pages) {
            framedTotals(g, d, creditNoteLayout);
        } else {
            continuationMark(g);
            p.NewPage();
        }
    }
    if (!creditNoteLayout) footerBlock(g, Settings().CustomFooterA);
    return p.EndDoc();
}

// ---- the generic family: generic, Personalizzata 2 and Completa ----------------

enum class GenericKind { Generic, CustomLayout2, Complete };

struct GenericGrid {
    double layoutLeft = 0, tableLeft = 0;
    double tableTop = 93, tableHeight = 105, titleRule = 98;
    int rowsPerPage = 25;
    double rowStep = 4, firstRowOffset = 1;
    bool extended = false;
};

GenericGrid genericGrid(GenericKind kind) {
    GenericGrid g;
    g.layoutLeft = Settings().PrintSideOffset - 9;
    g.tableLeft = g.layoutLeft + 22;
    g.extended = Settings().ExtendedInvoices != 0 && kind != GenericKind::Complete;
    if (kind == GenericKind::Complete) {
        g.rowsPerPage = 5;
        g.rowStep = 20;
        g.tableHeight = 104;
        g.titleRule = g.tableTop + 4;
    } else if (g.extended) {
        g.rowsPerPage = 13;
        g.rowStep = 8;
        g.tableHeight = 13 * 8 + 5 + 4;
    }
    return g;
}

// Lower case with a capital initial.
QString sentenceCase(const QString& text) {
    QString t = text.toLower().trimmed();
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

QString zoneText(const QString& zone) {
    QString z = zone;
    if (z.startsWith(QLatin1Char('A'), Qt::CaseInsensitive)) {
        const int dash = z.indexOf(QLatin1Char('-'));
        if (dash >= 0) z = z.left(dash);
        z = z.trimmed();
    } else {
        z = z.left(1);
    }
    bool number = false;
    const double v = z.toDouble(&number);
    return number ? plat::Format(v, QStringLiteral("00")) : z;
}

void genericHeader(const GenericGrid& g, const DocumentPrintData& d, DocumentKind kind,
                   GenericKind layout, int page, int pages) {
    const double top = Settings().PrintTopOffset;
    const auto& f = Firm().FirmHeader;
    const double tl = g.tableLeft;
    if (layout != GenericKind::CustomLayout2) {
        textAt(tl, top + 10, f[1] + QLatin1Char(' ') + f[2], 12, true, 168);
        textAt(tl, top + 14, f[3], 10, false, 168);
        textAt(tl, top + 18, f[4] + QStringLiteral(" - ") + f[5], 9, false, 168);
        textAt(tl, top + 22, f[6], 9, false, 168);
        textAt(tl, top + 26, f[7], 9, false, 168);
        textAt(tl, top + 30, Settings().ApprovalMark + QStringLiteral(" cod. ") + Firm().AgentCode,
               9, false, 168);
    }
    textAt(109, 48, QStringLiteral("Data: ") + d.DateText, 10, false);
    textAt(g.layoutLeft + 146, 56,
           (kind == DocumentKind::CreditNote ? QStringLiteral("Nota di Credito n. ")
                                             : QStringLiteral("Fattura n. ")) +
               d.NumberText,
           10, false, 44);
    textAt(g.layoutLeft + 146, 60, QStringLiteral("pag. %1 di %2").arg(page).arg(pages), 8, false);
    const CurrentRecords& c = Current();
    // The addressee runs from its column to the table's right edge.
    const double aw = tl + 168 - (g.layoutLeft + 69);
    textAt(tl, 59, QStringLiteral("Spett. Ditta"), 10, false);
    // The name's line shares its height with the document number and page
    // counter further right: it stops before them.
    textAt(g.layoutLeft + 69, 59, c.CustName, 10, false, 146 - 69 - 1);
    textAt(g.layoutLeft + 69, 63, c.CustStreet, 10, false, aw);
    textAt(g.layoutLeft + 69, 67, c.CustTown, 10, false, aw);
    textAt(g.layoutLeft + 69, 71, QStringLiteral("Cod. Fisc. e P.IVA ") + c.CustVatNumber, 10,
           false, aw);
    textAt(
        tl, 79,
        QStringLiteral(
            "Sped. a mezzo destinatario; cond. di pagamento: rimessa diretta ricevimento fattura."),
        10, false, 168);
    textAt(tl, 83,
           QStringLiteral("Banca di appoggio: ") + Settings().AgentIban2 +
               QStringLiteral(" - IBAN ") + Settings().AgentIban1,
           10, false, 168);
    textAt(tl, 88,
           QStringLiteral("* Vedi Legenda CE sull'identificazione dei prodotti ittici - Reg CE n. "
                          "104/2000 art. 4."),
           10, false, 168);
    if (layout == GenericKind::CustomLayout2)
        textAt(tl, 230, QStringLiteral("Riferimento ddt. nn. ") + d.TransportRefsText, 10, false,
               89);
    const std::array<QString, 7>& footer = layout == GenericKind::Generic ? Settings().GenericFooter
                                           : layout == GenericKind::Complete
                                               ? Settings().CompleteFooter
                                               : Settings().CustomFooterB;
    const double footerTop = layout == GenericKind::CustomLayout2 ? 236 : 237;
    for (int i = 1; i <= 6; ++i)
        textAt(tl, footerTop + 4 * (i - 1), footer[size_t(i)], 10, false, 168);
}

void genericTable(const GenericGrid& g) {
    const double tl = g.tableLeft, tt = g.tableTop;
    DrawBoxAt(tl, tt, 168, g.tableHeight, 0, 1, kFalse);
    DrawHLine(tl, g.titleRule, 168, 0, 1);
    for (double x : {70.0, 90.0, 107.0, 124.0, 141.0, 151.0})
        DrawVLine(tl + x, tt, g.tableHeight, 0, 1);
    textAt(tl + 1, tt, QStringLiteral("Descrizione e Denom.scientifica"), 10, false, 68);
    rightIn(tl + 73, 11, tt, QStringLiteral("Lotto"));
    rightIn(tl + 90, 17, tt, QStringLiteral("Peso Kg."));
    rightIn(tl + 107, 17, tt, QStringLiteral("Prezzo "));
    rightIn(tl + 124, 17, tt, QStringLiteral("Importo "));
    rightIn(tl + 141, 9, tt, QStringLiteral("IVA"));
    rightIn(tl + 151, 17, tt, QStringLiteral("ZONA*"));
    for (int k = 1; k < g.rowsPerPage; ++k) {
        const double y = g.rowStep == 20 ? tt + 4 + 20 * k
                         : g.extended    ? tt + 1 + 8 * k
                                         : tt + 5 + 4 * k;
        DrawHLine(tl, y, 168, 0, 1);
    }
}

// The description of a Completa row in up to five lines of the column.
QStringList completeDescription(const DocumentLine& l) {
    plat::Printer& p = plat::CurrentPrinter();
    QString text =
        l.SpeciesText + QStringLiteral(" (") + l.LatinName + QStringLiteral(") ") + l.TraceText;
    QStringList out;
    for (int i = 0; i < 4; ++i) {
        QString line, rest;
        WrapToWidth(69, text, line, rest);
        if (line.isEmpty() && rest.isEmpty()) {
            // One word wider than the column: cut at the column, the rest
            // on the next line, so nothing is lost or drawn over the lot.
            line = fitted(p, text, 69);
            rest = text.mid(line.size());
        } else if (p.TextWidth(line) > 71) {
            const QString cut = fitted(p, line, 69);
            rest = line.mid(cut.size()) + QLatin1Char(' ') + rest;
            line = cut;
        }
        out << line;
        text = rest;
        if (text.isEmpty()) break;
    }
    if (!text.isEmpty()) out << fitted(p, text, 71);
    return out;
}

void genericRows(const GenericGrid& g, const DocumentPrintData& d, GenericKind layout, int& next) {
    const double tl = g.tableLeft;
    plat::Printer& p = plat::CurrentPrinter();
    for (int k = 1; k <= g.rowsPerPage && next < d.Lines.size(); ++k, ++next) {
        const DocumentLine& l = d.Lines[next];
        const double y = layout == GenericKind::Complete ? g.tableTop + 4 + 20 * (k - 1)
                         : g.extended                    ? g.tableTop + 1 + 8 * k
                                                         : g.tableTop + 1 + 4 * k;
        p.setFontSize(10);
        p.setFontBold(false);
        if (layout == GenericKind::Complete) {
            const QStringList lines = completeDescription(l);
            for (int i = 0; i < lines.size(); ++i)
                if (!lines[i].isEmpty()) textAt(tl + 1, y + 4 * i, lines[i], 10, false);
        } else {
            textAt(tl + 1, y, sentenceCase(l.SpeciesText + QStringLiteral(" - ") + l.LatinName), 10,
                   false, 71);
        }
        rightIn(tl + 73, 16, y, l.Lot);
        rightIn(tl + 90, 16, y, FormatThousandsN(l.Weight, 3));
        rightIn(tl + 107, 16, y, FormatThousands2(l.Price));
        rightIn(tl + 124, 16, y, FormatThousands2(l.Amount));
        rightIn(tl + 141, 9, y, plat::Format(l.VatRate, QStringLiteral("00")));
        if (g.extended) textAt(tl + 1, y + 4, l.MergeCodes.left(20), 10, false, 68);
        rightIn(tl + 151, 16, y, zoneText(l.Zone));
    }
}

void genericTotals(const GenericGrid& g, const DocumentPrintData& d) {
    const SettingsRecord& s = Settings();
    auto pair = [&](double y, const QString& leftLabel, const QString& leftValue,
                    const QString& rightLabel, double rightValue) {
        if (!leftLabel.isEmpty()) {
            textAt(g.layoutLeft + 50, y, leftLabel, 10, false, 29);
            DrawBoxAt(g.layoutLeft + 80, y, 25, 4, 0, 1, kFalse);
            rightIn(g.layoutLeft + 80, 24, y, leftValue);
        }
        textAt(g.layoutLeft + 113, y, rightLabel, 10, false, 32);
        DrawBoxAt(g.tableLeft + 124, y, 25, 4, 0, 1, kFalse);
        rightIn(g.tableLeft + 124, 24, y, FormatThousands2(rightValue));
    };
    const struct {
        double y, taxable, vat, rate;
    } rates[] = {{205, d.Taxable3, d.Vat3, s.VatRate3},
                 {210, d.Taxable1, d.Vat1, s.VatRate1},
                 {215, d.Taxable2, d.Vat2, s.VatRate2}};
    for (const auto& r : rates)
        if (r.taxable != 0)
            pair(r.y, QStringLiteral("Imponibile ") + rateText(r.rate) + QLatin1Char('%'),
                 FormatThousands2(r.taxable), QStringLiteral("Imposta"), r.vat);
    pair(220, QStringLiteral("Totale Imponibile"), FormatThousands2(d.TaxableTotal),
         QStringLiteral("Totale Imposta"), d.VatTotal);
    pair(230, QString(), QString(), QStringLiteral("Totale Fattura"), d.DocumentTotal);
}

bool genericLayout(const DocumentPrintData& d, DocumentKind kind, GenericKind layout) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setOrientation(plat::vbPRORPortrait);
    InitPrinterPage();
    plat::DoEvents();
    plat::DoEvents();
    if (p.Orientation() != plat::vbPRORPortrait) {
        p.KillDoc();
        plat::MsgBox(QStringLiteral("la stampante non è orientata in verticale"), plat::vbCritical);
        return false;
    }
    const GenericGrid g = genericGrid(layout);
    const int n = int(d.Lines.size());
    const int pages = (n + g.rowsPerPage - 1) / g.rowsPerPage;
    int next = 0;
    for (int page = 1; page <= pages; ++page) {
        genericHeader(g, d, kind, layout, page, pages);
        genericTable(g);
        genericRows(g, d, layout, next);
        if (page == pages) {
            genericTotals(g, d);
        } else {
            // Inside the sheet, under the table's amount column.
            textAt(g.tableLeft + 124, 220, QStringLiteral("Continua ..."), 10, false);
            p.NewPage();
        }
    }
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
    if (customLayout2Agents.contains(agentCode, Qt::CaseInsensitive))
        return GraphicLayout::CustomLayout2;
    if (genericAgents.contains(agentCode, Qt::CaseInsensitive)) return GraphicLayout::Generic;
    return completeLayout ? GraphicLayout::Complete : GraphicLayout::CreditNoteWithHeader;
}

bool PrintGraphicDocument(GraphicLayout layout, const DocumentPrintData& data, DocumentKind kind) {
    plat::NameDocuments(kind == DocumentKind::CreditNote ? plat::DocKind::CreditNote
                                                         : plat::DocKind::Invoice,
                        data.NumberText, Current().CustName, Day().DayKey);
    switch (layout) {
    case GraphicLayout::CustomLayout1:
        return framedTableLayout(data, kind, false);
    case GraphicLayout::CreditNoteWithHeader:
        return framedTableLayout(data, kind, true);
    case GraphicLayout::Generic:
        return genericLayout(data, kind, GenericKind::Generic);
    case GraphicLayout::CustomLayout2:
        return genericLayout(data, kind, GenericKind::CustomLayout2);
    case GraphicLayout::Complete:
        break;
    }
    return genericLayout(data, kind, GenericKind::Complete);
}

namespace {

int spaceCount(const QString& text) {
    return int(text.count(QLatin1Char(' ')));
}

} // namespace

void CollapseSpaces(QString& text) {
    int p;
    while ((p = int(text.indexOf(QStringLiteral("  ")))) >= 0)
        text = text.left(p).trimmed() + QLatin1Char(' ') + text.mid(p + 1).trimmed();
}

void WrapToWidth(double maxWidth, QString& text, QString& line, QString& rest) {
    plat::Printer& p = plat::CurrentPrinter();
    if (p.TextWidth(text) < maxWidth) {
        line = text;
        rest.clear();
        return;
    }
    CollapseSpaces(text);
    if (spaceCount(text) == 0) return;
    int fitting = -1;
    int pos = -1;
    while ((pos = int(text.indexOf(QLatin1Char(' '), pos + 1))) >= 0) {
        line = text.left(pos);
        rest = text.mid(pos + 1);
        if (p.TextWidth(line) < maxWidth) {
            fitting = pos;
            continue;
        }
        if (fitting >= 0) {
            line = text.left(fitting).trimmed();
            rest = text.mid(fitting + 1).trimmed();
        }
        return;
    }
}
