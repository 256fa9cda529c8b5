/*
 * Draws an invoice or a credit note with its transport data as one portrait print job on the
 * current printer. PrintDocumentWithTransport checks the orientation, then repeats the whole form
 * on each page: headings and addressee, then productTable, transportBlock and totalsGrid, placed
 * at fixed millimetre positions that must agree with each other. The product lines are spread over
 * the pages by TransportPageCount, and the figures of the totals grid appear on the last page
 * alone. Amounts and costs come ready in the arguments; only the taxable and VAT columns are added
 * up here. The helpers change the printer's current font as they go.
 */
#include "invoices/TransportLayout.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/PageProgress.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Vb.h"

#include <algorithm>
#include <cmath>
#include <QWidget>

namespace {

// The text at (x, y); with a width, a text wider than it is printed smaller,
// then on the next lines, never cut. Returns the height it took.
double text(double x, double y, const QString& t, double size, bool bold = false,
            double width = 0) {
    // The font is set before the fitting, since FitTextToWidth is given no font and has only the
    // printer's current one to measure with. The position is rounded to whole units, the width is
    // not. Callers that stack lines move down by the returned height: three lines of 4.2 give
    // 12.6.
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontName(Settings().DocumentFontName);
    p.setFontSize(size);
    p.setFontBold(bold);
    const FittedText fitted = FitTextToWidth(t, width);
    PrintFittedLines(plat::CInt(x), plat::CInt(y), width, fitted);
    return double(fitted.lines.size()) * fitted.lineHeight;
}

void box(double x, double y, double w, double h) {
    DrawBoxAt(x, y, w, h, plat::vbBlack, 1, kFalse);
}

// The 'g' form with 15 significant digits adds no padding zeros: 10.0 gives "10", and 4.5 gives
// "4.5" before its point is replaced by DecimalChar(). Used for the VAT rates and the number of
// packages, which may be whole or not.
QString plainNumber(double v) {
    QString t = QString::number(v, 'g', 15);
    return t.replace(QLatin1Char('.'), DecimalChar());
}

void letterhead(double x, const DocumentPaperValues& paper) {
    const auto& f = paper.Letterhead;
    const double top = Settings().PrintTopOffset;
    // Left of the date and the document number (x + 109).
    const double w = 105;
    // The starting height follows the PrintTopOffset setting, while the rest of the page stands at
    // fixed heights. A larger offset therefore brings the letterhead closer to the date line at
    // 48.
    double y = top + 10;
    const struct {
        QString text;
        double size;
        bool bold;
    } lines[] = {{f[1] + QLatin1Char(' ') + f[2], 12, true},
                 {f[3], 10, false},
                 {f[4] + QStringLiteral(" - ") + f[5], 9, false},
                 {f[6], 9, false},
                 {f[7], 9, false},
                 {paper.ApprovalMark + QStringLiteral(" cod. ") + paper.AgentCode, 9, false}};
    // Each line moves the next one down by its own height, rounded up to a whole unit and never
    // less than 4: a height of 3.6 counts as 4, one of 8.4 as 9. The 1e-9 keeps a height that is a
    // hair over 5 through floating-point error from counting as 6. An empty line still takes its
    // 4.
    for (const auto& l : lines)
        y += std::max(4.0, std::ceil(text(x, y, l.text, l.size, l.bold, w) - 1e-9));
}

void productTable(double L, const OperatorPrintData& data, int page) {
    plat::Printer& p = plat::CurrentPrinter();
    // The frame is a heading of 4 and five bands of 20: 93 + 4 + 5 * 20 = 197, which is where
    // transportBlock and totalsGrid begin. A change to kTransportRowsPerPage or to the band height
    // has to be carried into this height and into everything below the table.
    box(L, 93, 168, 104);
    DrawHLine(L, 97, 168);
    DrawVLine(L + 70, 93, 124);
    for (double x : {90.0, 107.0, 124.0, 141.0, 151.0})
        DrawVLine(L + x, 93, 104);
    text(L + 1, 93, QStringLiteral("Descrizione e Denom.scientifica"), 10);
    PrintRightAligned(L + 73, 93, 11, QStringLiteral("Colli"));
    PrintRightAligned(L + 90, 93, 17, QStringLiteral("Peso Kg."));
    PrintRightAligned(L + 107, 93, 17, QStringLiteral("Prezzo "));
    PrintRightAligned(L + 124, 93, 17, QStringLiteral("Importo "));
    PrintRightAligned(L + 141, 93, 9, QStringLiteral("IVA"));
    // Inside the frame, as the zones under it.
    PrintFittedText(L + 151, 93, 16, QStringLiteral("ZONA*"), TextAlign::Right);
    // Four lines part the five bands, at 117, 137, 157 and 177; the frame itself closes the fifth
    // at 197.
    for (int k = 1; k <= 4; ++k)
        DrawHLine(L, 97 + 20 * k, 168);

    const QList<DocumentLine>& lines = data.Document.Lines;
    // The lines of this page as a half-open range. With 7 lines, page 1 takes indexes 0 to 4 and
    // page 2 takes 5 and 6, because the end is cut to the list's size. An empty document gives an
    // empty range, and the table is printed with its bands blank.
    const int first = (page - 1) * kTransportRowsPerPage;
    const int last = std::min<int>(page * kTransportRowsPerPage, lines.size());
    for (int i = first; i < last; ++i) {
        const DocumentLine& l = lines[i];
        const double y = 97 + 20 * (i - first);
        // Every band's figures and description print at 9 points, so the
        // bands of a page look alike; a text wider than its box is printed
        // smaller rather than cut.
        p.setFontName(Settings().DocumentFontName);
        p.setFontSize(9);
        p.setFontBold(false);
        // PackagesText runs parallel to the document's lines and is indexed by the line's place in
        // the whole document, not on the page. The two trailing blanks hold the figure off the
        // column's right edge.
        PrintFittedText(L + 73, y, 16, data.PackagesText.value(i) + QStringLiteral("  "),
                        TextAlign::Right);
        PrintFittedText(L + 90, y, 16, FormatWeight(l.Weight), TextAlign::Right);
        PrintFittedText(L + 107, y, 16, FormatThousands2(l.Price), TextAlign::Right);
        PrintFittedText(L + 124, y, 16, FormatThousands2(l.Amount), TextAlign::Right);
        PrintFittedText(L + 141, y, 9, plat::Format(l.VatRate, QStringLiteral("00")),
                        TextAlign::Right);
        PrintFittedText(L + 151, y, 16, TransportZoneCode(l.Zone), TextAlign::Right);
        // The description in the band's first four lines, the lot on its
        // fifth: smaller when it needs more lines than that.
        const QString trace = (l.SpeciesCode + QLatin1Char(' ') + l.TraceText).trimmed();
        // Trimming above removes the blank that would be left when the species code or the trace
        // text is empty. The width of 69 fits the column, which ends at L + 70 while the text
        // starts at L + 1.
        const FittedText description = FitTextToWidth(
            l.SpeciesText + QStringLiteral(" (") + l.LatinName + QStringLiteral(") ") + trace, 69,
            4);
        // The line step is held to 4 even when the font's own height is greater, so that four
        // lines fill exactly the 16 above the lot.
        PrintFittedLines(L + 1, y, 69, description, TextAlign::Left,
                         std::min(4.0, description.lineHeight));
        // The lot stands at 16 below the band's top unless the description really needs more: five
        // lines of 3 take 15 and leave it at 16, six take 18 and push it to 18. The step must be
        // the one used to print the description, or the two would overlap.
        const double lotY = y + std::max(16.0, double(description.lines.size()) *
                                                   std::min(4.0, description.lineHeight));
        PrintFittedText(L + 1, lotY, 69, QStringLiteral("Lotto: ") + l.Lot);
    }
}

void transportBlock(double X0, const OperatorPrintData& data, const TransportBlock& t,
                    bool creditNote) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontSize(9);
    p.setFontBold(false);
    // The boxes of this block join the table above and one another: 197 + 26 = 223, the three
    // signature boxes reach 243, and the notes box ends at 249, above the notices at 253.
    box(X0 + 22, 197, 70, 26);
    // Inside the 70 mm box.
    text(X0 + 24, 198, QStringLiteral("Causale trasporto: ") + t.Reason.trimmed(), 9, false, 67);
    text(X0 + 24, 203, QStringLiteral("Aspetto esteriore dei beni: ") + t.Appearance.trimmed(), 9,
         false, 67);
    text(X0 + 24, 208, QStringLiteral("Trasporto mezzo: ") + t.Means.trimmed(), 9, false, 67);
    text(X0 + 24, 213, QStringLiteral("Numero colli: ") + plainNumber(data.TotalPackages), 9);
    text(X0 + 24, 218,
         QStringLiteral("Peso netto: ") + FormatWeight(PrintedNetWeight(data.Document)) +
             QStringLiteral("kg"),
         9);
    // Three boxes of 56 make 168, the width of the product table.
    for (int k = 0; k < 3; ++k)
        box(X0 + 22 + 56 * k, 223, 56, 20);
    text(X0 + 24, 224, QStringLiteral("Incaricato del trasporto:"), 9);
    // The carrier's three lines start at 228, one step of 4 under their caption. On a credit note
    // the box and its caption stay and only the names are left out.
    if (!creditNote)
        for (int k = 0; k < 3; ++k)
            text(X0 + 24, 228 + 4 * k, t.Carrier[k].trimmed(), 9, false, 53);
    text(X0 + 80, 224, QStringLiteral("Ora inizio trasporto____________"), 9);
    text(X0 + 80, 229, QStringLiteral("Firma Vettore"), 9);
    text(X0 + 136, 224, QStringLiteral("Firma Destinatario"), 9);
    box(X0 + 22, 243, 168, 6);
    text(X0 + 24, 244, QStringLiteral("Annotazioni"), 9);
}

// The caption of the document's total: a credit note's total is headed as
// a credit note's, ending before its box.
std::pair<QString, double> totalCaption(double R, bool creditNote) {
    if (!creditNote) return {QStringLiteral("Totale Fattura"), R - 47};
    const QString caption = QStringLiteral("Totale Nota di Credito");
    plat::Printer& p = plat::CurrentPrinter();
    // The width has to be measured with the font totalsGrid draws the caption in, 9 points and not
    // bold. The caption ends at R - 26, just before the box at R - 25: a width of 30 starts it at
    // R - 56, while one of 15 keeps the usual R - 47.
    p.setFontName(Settings().DocumentFontName);
    p.setFontSize(9);
    p.setFontBold(false);
    return {caption, std::min(R - 47, R - 26 - p.TextWidth(caption))};
}

// The grid ends at the right edge `R` of the product table above it.
void totalsGrid(double R, const DocumentPrintData& d, const TransportCosts& c, bool lastPage,
                bool creditNote) {
    const VatRates& rates = d.Paper.Rates;
    const auto [totalText, totalX] = totalCaption(R, creditNote);
    struct Row {
        double y;
        QString left;
        double leftValue;
        QString right;
        double rightX;
        double rightValue;
    };
    // Each row pairs a taxable amount with its VAT. The rows are 4 apart, the height of their
    // boxes, so the boxes touch. The last row has no left half, which leaves room for the longer
    // credit note caption. Its total is the DocumentTotal passed in, not a sum of the rows above.
    const Row rows[] = {
        {198, QStringLiteral("Impo. ") + plainNumber(rates.Rate3) + QStringLiteral("%"), d.Taxable3,
         QStringLiteral("IVA ") + plainNumber(rates.Rate3) + QStringLiteral("%"), R - 41, d.Vat3},
        {202, QStringLiteral("Impo. ") + plainNumber(rates.Rate1) + QStringLiteral("%"), d.Taxable1,
         QStringLiteral("IVA ") + plainNumber(rates.Rate1) + QStringLiteral("%"), R - 41, d.Vat1},
        {206, QStringLiteral("Impo. ") + plainNumber(rates.Rate2) + QStringLiteral("%"), d.Taxable2,
         QStringLiteral("IVA ") + plainNumber(rates.Rate2) + QStringLiteral("%"), R - 41, d.Vat2},
        {210, QStringLiteral("Spese"), c.Costs, QStringLiteral("IVA Spese"), R - 41, c.CostsVat},
        {214, QStringLiteral("Totale Imp."), d.Taxable1 + d.Taxable3 + d.Taxable2 + c.Costs,
         QStringLiteral("Totale IVA"), R - 45, d.Vat1 + d.Vat2 + d.Vat3 + c.CostsVat},
        {218, QString(), 0, totalText, totalX, c.DocumentTotal},
    };
    for (const Row& r : rows) {
        if (!r.left.isEmpty()) {
            text(R - 92, r.y, r.left, 9);
            box(R - 75, r.y, 25, 4);
            // On earlier pages the boxes stay empty, so that a partial page is not read as the
            // total. The figure is aligned in 24 of the box's 25 and keeps clear of its right
            // edge.
            if (lastPage) PrintRightAligned(R - 75, r.y, 24, FormatThousands2(r.leftValue));
        }
        text(r.rightX, r.y, r.right, 9);
        box(R - 25, r.y, 25, 4);
        if (lastPage) PrintRightAligned(R - 25, r.y, 24, FormatThousands2(r.rightValue));
    }
}

} // namespace

int TransportPageCount(int lines) {
    // Division rounded up, with at least one page: 5 lines give 9 / 5 = 1 and 6 give 10 / 5 = 2.
    // With 0 lines the division gives 0, and the maximum still yields the one page that carries
    // the headings and totals.
    return std::max(1, (lines + kTransportRowsPerPage - 1) / kTransportRowsPerPage);
}

QString TransportZoneCode(const QString& zone) {
    if (zone.isEmpty()) return QString();
    QString code;
    // Either case of the letter is recognised, but the code keeps the case it was typed in: "a1 -
    // b" gives "a1". Without a dash the whole zone is taken.
    if (zone.at(0).toUpper() == QLatin1Char('A')) {
        const int dash = zone.indexOf(QLatin1Char('-'));
        code = (dash < 0 ? zone : zone.left(dash)).trimmed();
    } else {
        code = zone.left(1);
    }
    bool digit = false;
    const int v = code.toInt(&digit);
    // Only a code that is a single digit is padded: "37.2" is cut to "3" and becomes "03". A
    // letter fails the conversion and is returned as it is.
    return digit && code.size() == 1 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : code;
}

TransportCosts PrintDocumentWithTransport(const OperatorPrintData& data,
                                          const TransportBlock& transport,
                                          const TransportCosts& costs, bool creditNote,
                                          QWidget* window, bool* ok) {
    const DocumentParty& c = data.Document.Party;
    plat::NameDocuments(creditNote ? plat::DocKind::CreditNote : plat::DocKind::Invoice,
                        data.Document.NumberText, c.Name, Day().DayKey);
    plat::Printer& p = plat::CurrentPrinter();
    InitPrinterPage();
    // The orientation is read back after it is set, so a printer that accepts the call but stays
    // in landscape is caught too. The job is dropped before anything is drawn, and the costs are
    // returned even then, so the caller must look at *ok.
    if (!p.setOrientation(plat::vbPRORPortrait) || p.Orientation() != plat::vbPRORPortrait) {
        plat::MsgBox(QStringLiteral("la stampante non è orientata in verticale"), plat::vbCritical);
        p.KillDoc();
        if (ok) *ok = false;
        return costs;
    }
    // L is the left edge of the table and X0 lies 22 to its left. With a side offset of 0, X0 is
    // -9, L is 13 and the table runs to 13 + 168 = 181.
    const double X0 = Settings().PrintSideOffset + 1 - 10;
    const double L = X0 + 22;
    const int pages = TransportPageCount(int(data.Document.Lines.size()));
    const DocumentPaperValues& paper = data.Document.Paper;
    for (int page = 1; page <= pages; ++page) {
        if (window) window->setWindowTitle(PageProgressCaption(c.Code, page, pages));
        text(L, 48, QStringLiteral("Data: ") + data.Document.DateText, 10);
        text(X0 + 146, 48,
             (creditNote ? QStringLiteral("Nota di Credito n. ") : QStringLiteral("Fattura n. ")) +
                 data.Document.NumberText,
             10);
        text(X0 + 146, 52, QStringLiteral("pag. %1 di %2").arg(page).arg(pages), 8);
        // Under the date: a credit note names the invoices it corrects, an
        // invoice the transport documents the goods travelled with.
        const QString transportRefs = WithoutPrintMarks(data.Document.TransportRefsText);
        const QString reference = creditNote ? CreditNoteReferenceLine(data.Document)
                                  : transportRefs.isEmpty()
                                      ? QString()
                                      : QStringLiteral("Riferimento ddt. nn. ") + transportRefs;
        // The reference must stop 2 before the page count at X0 + 146, which leaves it a width of
        // 146 - 22 - 2 = 122.
        if (!reference.isEmpty()) text(L, 52, reference, 10, false, X0 + 146 - L - 2);
        letterhead(L, paper);
        text(L, 59, QStringLiteral("Spett. Ditta"), 10);
        // The addressee runs to the table's right edge; a long line goes on
        // on the next one and pushes the others down.
        const double aw = L + 168 - (X0 + 69);
        double ay = 59;
        for (const QString& line :
             {c.Name, c.Street, c.Town, QStringLiteral("Cod. Fisc. e P.IVA ") + c.VatNumber})
            ay += std::max(4.0, std::ceil(text(X0 + 69, ay, line, 10, false, aw) - 1e-9));
        text(L, 79,
             QStringLiteral("Sped. a mezzo destinatario; cond. di pagamento: rimessa diretta "
                            "ricevimento fattura."),
             7);
        text(L, 83,
             QStringLiteral("Banca di appoggio: ") + paper.Iban2 + QStringLiteral(" - IBAN ") +
                 paper.Iban1,
             7, false, 168);
        text(L, 88,
             QStringLiteral("* Vedi Legenda CE sull'identificazione dei prodotti ittici - Reg CE "
                            "n. 104/2000 art. 4."),
             7);
        text(L, 253,
             QStringLiteral(
                 "NON SI ACCETTANO CONTESTAZIONI SE NON COMUNICATE a MEZZO MAIL O FAX il GIORNO "
                 "SUCCESSIVO alla CONSEGNA della MERCE"),
             7, true, 168);
        text(
            L, 257,
            QStringLiteral("Assolve agli obblighi di cui all'art. 62, comma 1, del D.L. 24 gennaio "
                           "2012, n. 1, convertito, con modifiche, dalla Legge 24 marzo 2012, "
                           "n. 27"),
            7, false, 168);
        p.setFontSize(10);
        productTable(L, data, page);
        transportBlock(X0, data, transport, creditNote);
        totalsGrid(L + 168, data.Document, costs, page == pages, creditNote);
        if (page < pages) {
            // On the sheet, in the notes box's right end, where it is seen.
            text(X0 + 165, 244, QStringLiteral("Continua ..."), 9, true);
            // A new page is started only between pages, so the job does not end with a blank
            // sheet.
            p.NewPage();
        }
    }
    // The job counts as printed only when EndDoc succeeds and the printer reports no failure for
    // the document; the second question is asked only after a successful EndDoc.
    const bool done = p.EndDoc() && !p.DocumentFailed();
    if (ok) *ok = done;
    return costs;
}
