#include "invoices/GraphicLayouts.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "invoices/PageProgress.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/Vb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <QRegularExpression>

namespace {

// The first header line of the firm whose invoices print the fixed
// arrangement of the letterhead. Its texts are still the firm's own header
// (FirmLetterheadTexts): no other firm's name, address or number is printed.
const QString kFixedLetterheadWord = QStringLiteral("ITTICA ORVANTA");

const QString kSpeciesLegend = QStringLiteral(
    "(*) Vedi Legenda CE sulla identificazione del pesce. Reg. CE Nr. 104/2000 art. 4");

double whole(double mm) {
    return plat::RoundHalfEven(mm);
}

QString rateText(double rate) {
    QString t = QString::number(rate, 'g', 15);
    return t.replace(QLatin1Char('.'), DecimalChar());
}

void setFont(double size, bool bold) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontName(Settings().DocumentFontName);
    p.setFontSize(size);
    p.setFontBold(bold);
}

// The text at (x, y) in the document font. With a width, a text wider than
// it is printed smaller and then on further lines under it, never cut.
// Returns the height it took: `step`, or more when it went on on further
// lines.
double textAt(double x, double y, const QString& text, double size, bool bold, double widthMm = 0,
              double step = 0) {
    setFont(size, bold);
    const FittedText fitted = FitTextToWidth(text, widthMm);
    PrintFittedLines(whole(x), whole(y), widthMm, fitted);
    return std::max(step, double(fitted.lines.size()) * fitted.lineHeight);
}

// A cell's text right-aligned in its column, in the font in force: a lot
// code or amount wider than its column is printed smaller, then on a second
// line, so no digit is lost. Returns the lines used.
int rightIn(double x, double width, double y, const QString& text) {
    // A text printed smaller on one line stands on the line of its row, not
    // at the top of it.
    const FittedText fitted = FitTextToWidth(text, width);
    double top = y;
    if (fitted.lines.size() == 1) {
        plat::Printer& p = plat::CurrentPrinter();
        top += p.TextHeight(QStringLiteral("Ag")) - fitted.lineHeight;
    }
    return PrintFittedLines(x, top, width, fitted, TextAlign::Right);
}

// The height of the lines a cell takes in the font in force.
double cellHeight(const QString& text, double width) {
    const FittedText f = FitTextToWidth(text, width);
    return double(f.lines.size()) * f.lineHeight;
}

// Lines one under the other from y, each `step` below the one before, or
// lower when that one went on on a further line.
struct Stack {
    double x = 0, y = 0, width = 0, step = 4;
    void put(const QString& text, double size, bool bold) {
        y += std::ceil(textAt(x, y, text, size, bold, width, step) - 1e-9);
    }
};

// Rows split into pages by their heights: each page holds the rows whose
// heights add up to at most `room` (at least one row). The result lists the
// first row of every page.
QList<int> pageStarts(const QList<double>& heights, double room) {
    QList<int> starts{0};
    double used = 0;
    for (int i = 0; i < heights.size(); ++i) {
        if (used > 0 && used + heights[i] > room + 1e-6) {
            starts << i;
            used = 0;
        }
        used += heights[i];
    }
    return starts;
}

// The page geometry of the framed-table layouts.
struct Page {
    double x0 = 0, y0 = 0, SH = 0, h = 0;
    int rowsPerPage = 1;
};

Page pageGeometry(double rowStep) {
    Page g;
    plat::Printer& p = plat::CurrentPrinter();
    g.x0 = Settings().PrintSideOffset + 1;
    g.y0 = Settings().PrintTopOffset;
    g.SH = p.ScaleHeight();
    g.h = whole(g.SH - g.y0 - 150);
    // A page too short for a row still carries one, so the layout ends.
    g.rowsPerPage = std::max(1, int(whole((g.h - 5) / rowStep)) - 1);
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

QString approvalLine(const DocumentPaperValues& paper) {
    return paper.ApprovalMark + QStringLiteral(" cod. ") + paper.AgentCode;
}

void letterheadBlock(const Page& g, const DocumentPaperValues& paper, bool creditNoteLayout) {
    const auto& f = paper.Letterhead;
    const QString mark = approvalLine(paper);
    const double x0 = g.x0, y0 = g.y0;
    if (f[1].contains(kFixedLetterheadWord, Qt::CaseInsensitive)) {
        const BuiltInLetterheadTexts& firm = paper.FixedLetterhead;
        textAt(x0, y0, firm.name, 12, true, 120);
        textAt(x0 + 18, y0 + 5, firm.trade, 10, false, 102);
        textAt(x0 + 9, y0 + 10, firm.market, 8, false, 111);
        textAt(x0 + 14, y0 + 14,
               (creditNoteLayout ? QStringLiteral("Ufficio: Tel. ") : QStringLiteral("Tel. ")) +
                   firm.phone,
               8, false, 106);
        textAt(whole(8.5 + x0), y0 + 18, QStringLiteral("P.IVA e C.F. ") + firm.taxNumber, 8, false,
               111);
        textAt(x0 + 15, y0 + 21, mark, 8, false, 105);
        return;
    }
    Stack s{x0, y0, 120, 4};
    s.put(f[1] + QLatin1Char(' ') + f[2], 12, true);
    s.put(f[3], 10, false);
    s.put(f[4] + QLatin1Char(' ') + f[5], 9, false);
    s.put(f[6], 9, false);
    s.put(f[7], 9, false);
    if (!creditNoteLayout || paper.CreditNoteApprovalMark) s.put(mark, 9, false);
}

void addresseeBlock(const Page& g, const DocumentParty& c) {
    // The addressee has the page's right part, 78 mm wide.
    Stack s{g.x0 + 122, g.y0 + 54, 78, 4};
    s.put(QStringLiteral("Spett.le Ditta"), 10, false);
    s.put(c.Name, 10, true);
    s.put(c.Street, 10, true);
    s.put(c.Town, 10, false);
    s.put(QStringLiteral("P.IVA ") + c.VatNumber, 10, false);
    s.put(QStringLiteral("cod. ") + c.Code, 10, false);
}

void customerCode(const DocumentParty& c) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontSize(14);
    p.setFontBold(false);
    const double w = Printing().PrintAreaWidth;
    PrintRightAligned(w - 35, 7, 35, c.Code);
    p.setFontSize(10);
}

void headingBlock(const Page& g, const DocumentPrintData& d, DocumentKind kind) {
    const double x0 = g.x0, y0 = g.y0;
    DrawBoxAt(x0, y0 + 44, 52, 5, 0, 1, kFalse);
    textAt(x0 + 5, y0 + 44.5,
           (kind == DocumentKind::CreditNote ? QStringLiteral("Nota di credito N. ")
                                             : QStringLiteral("Fattura N. ")) +
               d.NumberText,
           10, true, 46);
    textAt(x0 + 55, y0 + 44.5, QStringLiteral("del ") + d.DateText, 10, true, 26);
    plat::CurrentPrinter().setFontBold(false);
    DrawBoxAt(x0 + 52, y0 + 44, 30, 5, 0, 1, kFalse);
    // Under the number, left of the addressee: a long list of references
    // goes on on the next lines there.
    // A credit note's reference is the invoice it corrects, never a transport
    // document.
    Stack s{x0 + 5, y0 + 50, 115, 4};
    if (kind == DocumentKind::CreditNote) {
        if (!CreditNoteReferenceLine(d).isEmpty()) s.put(CreditNoteReferenceLine(d), 10, false);
        return;
    }
    const QString refs = WithoutPrintMarks(d.TransportRefsText);
    s.put(refs.isEmpty()
              ? QStringLiteral("Rif. Doc.")
              : QStringLiteral("Rif. Doc. ") + refs + QStringLiteral(" del ") + d.DateText,
          10, false);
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
    DrawHLine(x0, y0 + 90, 200);
    for (const Column& c : kColumns)
        DrawVLine(x0 + c.start, y0 + 85, g.h);
    textAt(x0 + 1, y0 + 86, QLatin1String(kColumns[0].title), 10, false, 100);
    for (int i = 1; i < 6; ++i)
        rightIn(x0 + kColumns[i].start, kColumns[i].width - 1, y0 + 86,
                QLatin1String(kColumns[i].title));
}

// The second line of a framed row: the catch zone, the Latin name and the
// origin, as the description column's title announces them.
QString framedDetail(const DocumentLine& l) {
    QStringList parts;
    for (const QString& p : {l.Zone, l.LatinName, l.Origin})
        if (!p.trimmed().isEmpty()) parts << p.trimmed();
    return parts.join(QStringLiteral(" - "));
}

// One row of the framed-table layouts from `top`, drawn or (draw false) only
// measured; returns its height. An invoice row has the description with its
// numbers and, under it, the zone, Latin name and origin; a credit-note row
// has the invoice it corrects above them and a rule under the row. A text
// that goes on on a further line makes the row taller.
double framedRow(const Page& g, const DocumentLine& l, double top, bool creditNoteLayout,
                 bool draw) {
    plat::Printer& p = plat::CurrentPrinter();
    const double x0 = g.x0;
    const double step = creditNoteLayout ? 12 : 8;
    double extra = 0;
    double y = top;
    if (creditNoteLayout) {
        // The row's transport document; the invoice the credit note corrects
        // is named once, in the heading, also where the editor wrote it in
        // the row's transport-document field.
        setFont(10, false);
        const FittedText f = FitTextToWidth(
            CreditNoteInvoiceReference(l.TransportDocNumber) ? QString() : l.TransportDocNumber,
            100);
        if (draw) PrintFittedLines(x0 + 1, whole(top), 100, f);
        extra += double(f.lines.size() - 1) * f.lineHeight;
        y = top + 4 + extra;
    }
    setFont(10, false);
    const FittedText desc = FitTextToWidth(l.SpeciesText, 100);
    if (draw) PrintFittedLines(x0 + 1, whole(y), 100, desc);
    const QString cells[5] = {l.Lot, FormatWeight(l.Weight), FormatThousands2(l.Price),
                              FormatThousands2(l.Amount),
                              plat::Format(l.VatRate, QStringLiteral("00"))};
    double cellsHeight = 0;
    for (int i = 0; i < 5; ++i) {
        const double x = x0 + kColumns[i + 1].start, w = kColumns[i + 1].width - 1;
        if (draw) rightIn(x, w, y, cells[i]);
        cellsHeight = std::max(cellsHeight, cellHeight(cells[i], w));
    }
    double descExtra = double(desc.lines.size() - 1) * desc.lineHeight;
    setFont(10, false);
    p.setFontSize(desc.fontSize);
    const double descWidth = p.TextWidth(desc.lines.last());
    p.setFontItalic(true);
    setFont(8, false);
    const FittedText detail = FitTextToWidth(framedDetail(l), 101);
    p.setFontSize(detail.fontSize);
    // The second line stands 3 mm under the first, right-aligned; where it
    // would run into the description it goes under it.
    if (descWidth + p.TextWidth(detail.lines.first()) > 99) descExtra += desc.lineHeight - 3;
    if (draw) PrintFittedLines(x0, y + 3 + descExtra, 101, detail, TextAlign::Right);
    p.setFontItalic(false);
    setFont(10, false);
    extra += std::max(descExtra + double(detail.lines.size() - 1) * detail.lineHeight,
                      cellsHeight - desc.lineHeight);
    const double height = step + std::max(0.0, extra);
    if (creditNoteLayout && draw) DrawHLine(x0, top + height - 1, 200);
    return height;
}

// The VAT summary of the framed-table layouts: the three rates (rate 2,
// rate 1, rate 3) with their taxable and VAT, then the totals. The invoice
// leaves zero values out and keeps a gap before its totals; the credit note
// prints every value, without the gap, 5 mm lower.
void framedTotals(const Page& g, const DocumentPrintData& d, bool creditNoteLayout) {
    const VatRates& s = d.Paper.Rates;
    const double top = creditNoteLayout ? whole(g.SH - 55) - 1 : whole(g.SH - 65) + 4;
    const double x0 = g.x0;
    const struct {
        double rate, taxable, vat;
    } rates[] = {{s.Rate2, d.Taxable2, d.Vat2},
                 {s.Rate1, d.Taxable1, d.Vat1},
                 {s.Rate3, d.Taxable3, d.Vat3}};
    auto row = [&](double y, const QString& label, double value, const QString& text) {
        textAt(x0 + 124, y, label, 10, true, 32);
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
    textAt(x0 + 124, y, QStringLiteral("Totale Imponibile"), 10, true, 32);
    rightIn(x0 + 156, 22, y, FormatThousands2(d.TaxableTotal));
    textAt(x0 + 124, y + 5, QStringLiteral("Totale Euro"), 10, true, 32);
    rightIn(x0 + 156, 22, y + 5,
            QLatin1Char('*') + FormatThousands2(d.DocumentTotal) + QLatin1Char('*'));
}

void continuationMark(const Page& g) {
    textAt(g.x0 + 124, whole(g.SH - 35) + 6, QStringLiteral("Continua ..."), 10, false);
    textAt(g.x0, whole(g.SH - 5), kSpeciesLegend, 10, false, 200);
}

void footerBlock(const Page& g, const std::array<QString, 7>& lines) {
    // The footer shares its heights with the totals further right; a line
    // longer than its 122 mm goes on on the next line, never cut.
    Stack s{g.x0, whole(g.SH - 60), 122, 5};
    for (int i = 1; i <= 6; ++i)
        s.put(lines[size_t(i)], 10, false);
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
    const double step = creditNoteLayout ? 12 : 8;
    const Page g = pageGeometry(step);
    // The rows' heights decide the page breaks: a row whose texts go on on
    // further lines takes more of the page.
    QList<double> heights;
    for (const DocumentLine& l : d.Lines)
        heights << framedRow(g, l, 0, creditNoteLayout, false);
    QList<int> starts = pageStarts(heights, g.rowsPerPage * step);
    starts << int(d.Lines.size());
    const int pages = std::max<int>(1, int(starts.size()) - 1);
    for (int page = 1; page <= pages; ++page) {
        ShowPageProgress(d.Party.Code, page, pages);
        pageCounter(
            (creditNoteLayout ? QStringLiteral("Pag. %1 di %2") : QStringLiteral("pag. %1 di %2"))
                .arg(page)
                .arg(pages));
        letterheadBlock(g, d.Paper, creditNoteLayout);
        textAt(g.x0 + 5, g.y0 + 39, d.Paper.City + QStringLiteral(", ") + d.DateText, 10, false,
               110);
        addresseeBlock(g, d.Party);
        customerCode(d.Party);
        if (creditNoteLayout) {
            DrawBoxAt(g.x0, g.y0 + 44, 52, 5, 0, 1, kFalse);
            textAt(g.x0 + 5, g.y0 + 44.5,
                   QStringLiteral("NOTA CREDITO N. ") + d.CreditNoteNumberText, 10, true, 46);
            textAt(g.x0 + 55, g.y0 + 44.5, QStringLiteral("del ") + d.DateText, 10, true, 40);
            p.setFontBold(false);
            if (!CreditNoteReferenceLine(d).isEmpty()) {
                Stack s{g.x0 + 5, g.y0 + 50, 115, 4};
                s.put(CreditNoteReferenceLine(d), 10, false);
            }
        } else {
            headingBlock(g, d, kind);
        }
        tableFrame(g);
        double top = g.y0 + 90 + step;
        for (int i = starts.value(page - 1); i < starts.value(page, int(d.Lines.size())); ++i)
            top += framedRow(g, d.Lines[i], top, creditNoteLayout, true);
        p.setFontBold(false);
        if (page == pages) {
            framedTotals(g, d, creditNoteLayout);
        } else {
            continuationMark(g);
            p.NewPage();
        }
    }
    if (!creditNoteLayout) footerBlock(g, d.Paper.FooterA);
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

GenericGrid genericGrid(GenericKind kind, const DocumentPaperValues& paper) {
    GenericGrid g;
    g.layoutLeft = Settings().PrintSideOffset - 9;
    g.tableLeft = g.layoutLeft + 22;
    g.extended = paper.Extended && kind != GenericKind::Complete;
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

// A row's description: the species in lower case with a capital initial,
// the Latin name as a scientific name is written (the genus with a capital,
// "Sparus aurata").
QString speciesAndLatinName(const DocumentLine& l) {
    const QString latin = sentenceCase(l.LatinName);
    return latin.isEmpty() ? sentenceCase(l.SpeciesText)
                           : sentenceCase(l.SpeciesText) + QStringLiteral(" - ") + latin;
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
    const DocumentPaperValues& paper = d.Paper;
    const auto& f = paper.Letterhead;
    const double tl = g.tableLeft;
    if (layout != GenericKind::CustomLayout2) {
        Stack head{tl, top + 10, 168, 4};
        head.put(f[1] + QLatin1Char(' ') + f[2], 12, true);
        head.put(f[3], 10, false);
        head.put(f[4] + QStringLiteral(" - ") + f[5], 9, false);
        head.put(f[6], 9, false);
        head.put(f[7], 9, false);
        head.put(approvalLine(paper), 9, false);
    }
    textAt(109, 48, QStringLiteral("Data: ") + d.DateText, 10, false);
    textAt(g.layoutLeft + 146, 56,
           (kind == DocumentKind::CreditNote ? QStringLiteral("Nota di Credito n. ")
                                             : QStringLiteral("Fattura n. ")) +
               d.NumberText,
           10, false, 44);
    textAt(g.layoutLeft + 146, 60, QStringLiteral("pag. %1 di %2").arg(page).arg(pages), 8, false);
    if (kind == DocumentKind::CreditNote && !CreditNoteReferenceLine(d).isEmpty()) {
        // The invoices the credit note corrects, under the date and left of
        // the number.
        setFont(10, false);
        PrintFittedText(tl, 52, g.layoutLeft + 146 - tl - 2, CreditNoteReferenceLine(d),
                        TextAlign::Left, 0, 2);
    }
    const DocumentParty& c = d.Party;
    textAt(tl, 59, QStringLiteral("Spett. Ditta"), 10, false);
    // The name's line shares its height with the document number and page
    // counter further right: it stops before them. The addressee lines run to
    // the table's right edge; a long one goes on on a further line.
    Stack name{g.layoutLeft + 69, 59, 146 - 69 - 1, 4};
    name.put(c.Name, 10, false);
    Stack rest{g.layoutLeft + 69, std::max(63.0, name.y), tl + 168 - (g.layoutLeft + 69), 4};
    rest.put(c.Street, 10, false);
    rest.put(c.Town, 10, false);
    rest.put(QStringLiteral("Cod. Fisc. e P.IVA ") + c.VatNumber, 10, false);
    Stack terms{tl, std::max(79.0, rest.y + 4), 168, 4};
    terms.put(QStringLiteral("Sped. a mezzo destinatario; cond. di pagamento: rimessa diretta "
                             "ricevimento fattura."),
              10, false);
    terms.put(QStringLiteral("Banca di appoggio: ") + paper.Iban2 + QStringLiteral(" - IBAN ") +
                  paper.Iban1,
              10, false);
    terms.y = std::max(terms.y, 88.0);
    terms.put(QStringLiteral("* Vedi Legenda CE sull'identificazione dei prodotti ittici - Reg CE "
                             "n. 104/2000 art. 4."),
              10, false);
    // A credit note names the invoice it corrects under its number, not here.
    if (layout == GenericKind::CustomLayout2 && kind == DocumentKind::Invoice)
        textAt(tl, 230,
               QStringLiteral("Riferimento ddt. nn. ") + WithoutPrintMarks(d.TransportRefsText), 10,
               false, 89);
    const std::array<QString, 7>& footer = layout == GenericKind::Generic    ? paper.GenericFooter
                                           : layout == GenericKind::Complete ? paper.CompleteFooter
                                                                             : paper.FooterB;
    Stack foot{tl, layout == GenericKind::CustomLayout2 ? 236.0 : 237.0, 168, 4};
    for (int i = 1; i <= 6; ++i)
        foot.put(footer[size_t(i)], 10, false);
}

// The frame, column rules and titles of the item table, and the rules
// between the row slots; `joined` lists the slot boundaries (after slot k,
// from 1) that fall inside a row taking several slots, where no rule is
// drawn.
void genericTable(const GenericGrid& g, const QList<int>& joined) {
    const double tl = g.tableLeft, tt = g.tableTop;
    DrawBoxAt(tl, tt, 168, g.tableHeight, 0, 1, kFalse);
    DrawHLine(tl, g.titleRule, 168);
    for (double x : {70.0, 90.0, 107.0, 124.0, 141.0, 151.0})
        DrawVLine(tl + x, tt, g.tableHeight);
    textAt(tl + 1, tt, QStringLiteral("Descrizione e Denom.scientifica"), 10, false, 68);
    setFont(10, false);
    rightIn(tl + 73, 11, tt, QStringLiteral("Lotto"));
    rightIn(tl + 90, 17, tt, QStringLiteral("Peso Kg."));
    rightIn(tl + 107, 17, tt, QStringLiteral("Prezzo "));
    rightIn(tl + 124, 17, tt, QStringLiteral("Importo "));
    rightIn(tl + 141, 9, tt, QStringLiteral("IVA"));
    rightIn(tl + 151, 16, tt, QStringLiteral("ZONA*"));
    for (int k = 1; k < g.rowsPerPage; ++k) {
        // The extended rows' rules stand at the top of their slot.
        const int after = g.extended && g.rowStep != 20 ? k - 1 : k;
        if (joined.contains(after)) continue;
        const double y = g.rowStep == 20 ? tt + 4 + 20 * k
                         : g.extended    ? tt + 1 + 8 * k
                                         : tt + 5 + 4 * k;
        DrawHLine(tl, y, 168);
    }
}

// The description of a Completa row: up to five lines of the column at its
// size, smaller when it needs more, and more lines (the row then takes the
// next slot too) only when even the smallest size needs them.
FittedText completeDescription(const DocumentLine& l) {
    setFont(10, false);
    return FitTextToWidth(l.SpeciesText + QStringLiteral(" (") + l.LatinName +
                              QStringLiteral(") ") + l.TraceText,
                          69, 5);
}

// One row of the generic family at y, drawn or (draw false) only measured;
// returns the height its texts take.
double genericRow(const GenericGrid& g, const DocumentLine& l, GenericKind layout, double y,
                  bool draw) {
    const double tl = g.tableLeft;
    plat::Printer& p = plat::CurrentPrinter();
    setFont(10, false);
    double height = 0;
    if (layout == GenericKind::Complete) {
        const FittedText desc = completeDescription(l);
        const double step = std::min(4.0, desc.lineHeight);
        if (draw) PrintFittedLines(tl + 1, y, 71, desc, TextAlign::Left, step);
        height = double(desc.lines.size()) * step;
    } else {
        const FittedText desc = FitTextToWidth(speciesAndLatinName(l), 71);
        if (draw) PrintFittedLines(tl + 1, y, 71, desc);
        height = double(desc.lines.size()) * desc.lineHeight;
        if (g.extended) {
            const FittedText codes = FitTextToWidth(l.MergeCodes, 68);
            if (draw) PrintFittedLines(tl + 1, y + std::max(4.0, height), 68, codes);
            height = std::max(4.0, height) + double(codes.lines.size()) * codes.lineHeight;
        }
    }
    p.setFontSize(10);
    const struct {
        double x, w;
        QString text;
    } cells[] = {{tl + 70.5, 19, l.Lot},
                 {tl + 90, 16, FormatWeight(l.Weight)},
                 {tl + 107, 16, FormatThousands2(l.Price)},
                 {tl + 124, 16, FormatThousands2(l.Amount)},
                 {tl + 141, 9, plat::Format(l.VatRate, QStringLiteral("00"))},
                 {tl + 151, 16, zoneText(l.Zone)}};
    for (const auto& c : cells) {
        if (draw) rightIn(c.x, c.w, y, c.text);
        height = std::max(height, cellHeight(c.text, c.w));
    }
    return height;
}

// The slots a row takes: one, or as many as its texts need.
int genericSlots(const GenericGrid& g, const DocumentLine& l, GenericKind layout) {
    const double height = genericRow(g, l, layout, 0, false);
    // A one-slot row of the plain grid holds one line of 10 points.
    const double room = g.rowStep == 4 ? 4.5 : g.rowStep;
    return std::max(1, int(std::ceil(height / room - 1e-6)));
}

void genericTotals(const GenericGrid& g, const DocumentPrintData& d) {
    const VatRates& s = d.Paper.Rates;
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
    } rates[] = {{205, d.Taxable3, d.Vat3, s.Rate3},
                 {210, d.Taxable1, d.Vat1, s.Rate1},
                 {215, d.Taxable2, d.Vat2, s.Rate2}};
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
    const GenericGrid g = genericGrid(layout, d.Paper);
    // Each row takes the slotCounts its texts need; a page holds rowsPerPage slotCounts.
    QList<double> slotCounts;
    for (const DocumentLine& l : d.Lines)
        slotCounts << genericSlots(g, l, layout);
    QList<int> starts = pageStarts(slotCounts, g.rowsPerPage);
    starts << int(d.Lines.size());
    const int pages = int(starts.size()) - 1;
    for (int page = 1; page <= pages; ++page) {
        ShowPageProgress(d.Party.Code, page, pages);
        genericHeader(g, d, kind, layout, page, pages);
        QList<int> joined;
        int slot = 1;
        for (int i = starts[page - 1]; i < starts[page]; ++i) {
            for (int k = 1; k < int(slotCounts[i]); ++k)
                joined << slot + k - 1;
            slot += int(slotCounts[i]);
        }
        genericTable(g, joined);
        slot = 1;
        for (int i = starts[page - 1]; i < starts[page]; ++i) {
            const double y = layout == GenericKind::Complete ? g.tableTop + 4 + 20 * (slot - 1)
                             : g.extended                    ? g.tableTop + 1 + 8 * slot
                                                             : g.tableTop + 1 + 4 * slot;
            genericRow(g, d.Lines[i], layout, y, true);
            slot += int(slotCounts[i]);
        }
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

CreditNoteAgents ConfiguredCreditNoteAgents() {
    auto codes = [](const SettingDef& key) {
        static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
        return ReadSettingText(key, 256).split(separators, Qt::SkipEmptyParts);
    };
    return {codes(Ini::CreditNoteCustom2Agents), codes(Ini::CreditNoteGenericAgents)};
}

GraphicLayout CreditNoteLayoutForAgent(const QString& agentCode, bool completeLayout,
                                       const CreditNoteAgents& agents) {
    if (agents.CustomLayout2.contains(agentCode, Qt::CaseInsensitive))
        return GraphicLayout::CustomLayout2;
    if (agents.Generic.contains(agentCode, Qt::CaseInsensitive)) return GraphicLayout::Generic;
    return completeLayout ? GraphicLayout::Complete : GraphicLayout::CreditNoteWithHeader;
}

bool PrintGraphicDocument(GraphicLayout layout, const DocumentPrintData& data, DocumentKind kind) {
    plat::NameDocuments(PrintedKindOf(kind), data.NumberText, data.Party.Name, Day().DayKey);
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

// The reference the editor writes starts with its own word for the invoice
// ("Rif.Fat. ", "R.Fat. ", "R.Fat "), which every caption that prints it
// already says.
const QRegularExpression& invoiceReferencePrefix() {
    static const QRegularExpression prefix(QStringLiteral("^R(?:if)?\\.?\\s*Fat\\.?\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
    return prefix;
}

} // namespace

bool CreditNoteInvoiceReference(const QString& text) {
    return invoiceReferencePrefix().match(text.trimmed()).hasMatch();
}

QString CreditNoteReferences(const DocumentPrintData& data) {
    const QRegularExpression& prefix = invoiceReferencePrefix();
    QStringList refs;
    for (const DocumentLine& l : data.Lines) {
        const QString ref = QString(l.CreditReference).remove(prefix).trimmed();
        if (!ref.isEmpty() && !refs.contains(ref)) refs << ref;
    }
    return refs.join(QStringLiteral(", "));
}

QString CreditNoteReferenceLine(const DocumentPrintData& data) {
    const QString refs = CreditNoteReferences(data);
    return refs.isEmpty() ? QString() : QStringLiteral("Riferimento fattura: ") + refs;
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
