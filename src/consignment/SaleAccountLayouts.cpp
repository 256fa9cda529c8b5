/*
 * Draws consignment-sale accounts on the current printer from lines and totals that are already
 * computed, in automatic and manual variants. A print function reads the page offsets once, then
 * describes a page as head, line and foot callbacks that one shared loop runs; the numbered, cases
 * and envelope layouts add a ruled-table loop on top of it. The loop never changes sheet by
 * itself: the foot of a page that is not the last must do so, after everything else on that page.
 * The printer's font name, size and weight are shared state that carries over from one call to the
 * next, so the order of drawing calls matters. Two selectors choose a layout by number, and a last
 * function repeats a print and turns a failure into a message.
 */
#include "consignment/SaleAccountLayouts.h"

#include "consignment/AccountDrawing.h"
#include "consignment/ManualAccount.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "store/FormBusy.h"
#include "store/SaleNumbers.h"

#include <algorithm>
#include <cmath>

namespace {

// The offsets and font one print run works with. S is the side offset and T the top offset in
// millimetres; drawing places are written as S or T plus a fixed distance, so moving an offset
// moves the whole page.
struct Frame {
    double S = 0, T = 0;
    QString font;
};

// Reads the settings afresh on each call. A layout calls it once before its first page, so all
// pages of one document share the same offsets even if the settings change later.
Frame frame() {
    return Frame{double(Settings().PrintSideOffset), double(Settings().PrintTopOffset),
                 Settings().DocumentFontName};
}

// The caption callback is optional: a job without one prints the same pages and only shows no
// progress.
void caption(const SaleAccountPrintJob& job, const QString& text) {
    if (job.SetCaption) job.SetCaption(text);
}

// A line's description at (x, y) in 10 points, not bold, inside its column
// `width` wide: smaller when it is wider, never cut.
void descriptionAt(const Frame& f, double x, double y, const QString& text, double width) {
    // SetPrintFont sets size and weight but not the family, so the font name is set here on its
    // own. It stays set afterwards, and the amount cells printed after a description rely on this
    // font, size and weight.
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontName(f.font);
    SetPrintFont(10, false);
    PrintAt(x, y, text, width);
}

QString pageCaption(int p, int pages) {
    return QStringLiteral("Pagina %1 di %2 in corso...").arg(p).arg(pages);
}

plat::Printer& printer() {
    return plat::CurrentPrinter();
}

// "Continua ..." at (x, y) at the foot of a page that is not the last, then
// the next page.
void continueOnNextPage(double x, double y) {
    // The text must go out before NewPage, or it would land on the following sheet. For the same
    // reason a caller has to finish the page's footer and notes before calling this.
    SetPrintFont(10, false);
    PrintAt(x, y, QStringLiteral("Continua ..."));
    printer().NewPage();
}

// The footer text of every layout: 8 points, not bold, then 10 again.
void printFooter(const AccountPaper& paper, double x, double y) {
    SetPrintFont(8, false);
    // Across the sheet; a longer text goes on on the line below.
    PrintAt(x, y, paper.footer, printer().ScaleWidth() - WholeMm(x));
    // Only the size is put back; the weight stays not bold for whatever is printed next.
    printer().setFontSize(10);
}

// The total weight line and the legal note lines of the paper, where the
// layout places them.
QList<SideNote> sideNotes(const AccountPaper& paper, double x, double weightY, double noteY1,
                          double noteY2) {
    // The last value of each entry tells whether the note applies. value() gives an empty string
    // past the end of the list, so a paper with no note, one line or two needs no index check:
    // with one line, the third entry is built empty and switched off. Lines beyond the second are
    // not taken here.
    return {
        {x, weightY, paper.totalWeight, !paper.totalWeight.isEmpty()},
        {x, noteY1, paper.legalNote.value(0), !paper.legalNote.isEmpty()},
        {x, noteY2, paper.legalNote.value(1), paper.legalNote.size() > 1},
    };
}

// The weight, price, amount and rate cells of a line, right-aligned in
// columns starting at the four x given, each `width` - 1 wide (the rate
// column `rateWidth` - 1).
// Every account prints the weight its amount was computed from, to the
// gram; the manual accounts (their rates given) leave the amount of a line in
// no VAT class empty.
void printAmountCells(const SaleAccountLineValue& v, double y, double weightX, double priceX,
                      double amountX, double rateX, double width, double rateWidth,
                      const SaleAccountOptions* manualRates = nullptr) {
    // The 1 mm taken off the width keeps figures clear of the next column. With the weight column
    // at S + 105 and a width of 25, the text ends at S + 129 while the price column starts at S +
    // 130.
    PrintRightAligned(weightX, y, width - 1, FormatWeight(v.Weight));
    PrintRightAligned(priceX, y, width - 1, FormatThousands2(v.Price));
    // With no rates given the class test is skipped and the amount is always printed. With rates,
    // a line of no class still shows its weight, price and rate, so the reader can see why the
    // amount is blank.
    if (!manualRates || ManualLineClass(v.VatRate, *manualRates) > 0)
        PrintRightAligned(amountX, y, width - 1, FormatThousands2(v.Amount));
    PrintRightAligned(rateX, y, rateWidth - 1, RateColumnText(v.VatRate));
}

QString taxableCaption(double rate) {
    return QStringLiteral("Imponibile IVA ") + RateText(rate) + QStringLiteral("%");
}

QString vatCaption(double rate) {
    return QStringLiteral("Importo IVA ") + RateText(rate) + QStringLiteral("%");
}

// The caption of a manual account's gross amount. The third class is kept out
// of the gross amount and the commission and stands on rows of its own, so
// when the account has one the caption names the two classes it sums.
QString manualGrossCaption(const QString& caption, const SaleAccountTotals& t,
                           const SaleAccountOptions& rates) {
    // A class 3 amount of zero or below keeps the caption as given, the same test by which most
    // layouts hide the class 3 rows.
    if (!(t.Taxable3 > 0)) return caption;
    return QStringLiteral("Imponibile ") + RateText(rates.VatRate1) + QStringLiteral("% e ") +
           RateText(rates.VatRate2) + QStringLiteral("%");
}

// The page loop every layout shares: for each page its caption, the
// heading (head), the page's lines (line, with the running line number k
// from 1 and the row r on the page) and the foot (foot, which knows the last
// page by p == pages); then the end of the document. `selecting`, when
// given, is the caption shown before the first page.
struct PagedLayout {
    // Rows available on a page. It must be set before printPages runs, which uses it both for the
    // page count and as the limit of the row loop.
    int perPage = 0;
    QString selecting;
    // The three callbacks are called without a test, so each must be set: an empty std::function
    // throws when it is called.
    std::function<void(int p, int pages)> head;
    std::function<void(int k, int r)> line;
    // Must end a page that is not the last with NewPage, and must not do so on the last page,
    // where EndDoc closes the document.
    std::function<void(int p, int pages)> foot;
};

bool printPages(const SaleAccountPrintJob& job, const PagedLayout& layout) {
    const int n = int(job.Lines->size());
    if (!layout.selecting.isEmpty()) caption(job, layout.selecting);
    const int pages = PageCountFor(n, layout.perPage);
    // Counts lines across the whole document and is not reset per page, while r starts again at 1
    // on each page and gives the vertical place.
    int k = 0;
    for (int p = 1; p <= pages; ++p) {
        caption(job, pageCaption(p, pages));
        layout.head(p, pages);
        for (int r = 1; r <= layout.perPage; ++r) {
            // k is raised before the test, so once the lines are used up it stands at n + 1 and
            // the row loop stops. An empty list draws no line at all, but any page counted for it
            // still gets its head and foot.
            ++k;
            if (k > n) break;
            layout.line(k, r);
        }
        // Called after a partly filled page too, so the foot stands at fixed places and does not
        // follow the last row.
        layout.foot(p, pages);
    }
    return printer().EndDoc();
}

// The notes caption and the footer of the default layouts; the totals on
// the last page, "Continua ..." at continueY on the others.
void defaultFoot(const Frame& f, const AccountPaper& paper, bool last, double notesY,
                 double footerY, double continueY, const std::function<void()>& totals) {
    // The notes caption and the footer come first because the continuation branch changes sheet:
    // drawn after it, they would appear on the next page. The totals callback runs on the last
    // page only, and positions it uses are its own.
    SetPrintFont(10, false);
    PrintAt(f.S + 1, notesY, QStringLiteral("Note"));
    printFooter(paper, f.S, footerY);
    if (last)
        totals();
    else
        continueOnNextPage(f.S + 130, continueY);
}

} // namespace

// ---- default layout ----------------------------------------------------------

namespace {

// The heading of the default layouts; the addressee box's top and the
// reference caption differ between the automatic and the manual account.
void defaultHead(const Frame& f, const AccountPaper& paper, const SaleAccountTotals& t, int p,
                 int pages, double boxTop = 15,
                 const QString& referenceCaption = QStringLiteral("Vs. Bolla n.")) {
    // The firm header is read up to index 7, so it must hold at least eight entries. Everything
    // except the addressee box stands at fixed distances from S and T; only the box and its text
    // follow boxTop.
    const double S = f.S, T = f.T;
    const auto& h = paper.firmHeader;
    const PreviewAddressee& a = paper.addressee;
    SetPrintFont(8, false);
    PrintAt(S + 150, T, QStringLiteral("pagina %1 di %2").arg(p).arg(pages));
    PrintTextAt(S, T, h[1], f.font, 12, kTrue);
    PrintTextAt(S, T + 5, h[3], f.font, 10, kFalse);
    PrintTextAt(S, T + 10, h[4] + QLatin1Char(' ') + h[5], f.font, 9, kFalse);
    PrintTextAt(S, T + 14, h[6], f.font, 9, kFalse);
    PrintTextAt(S, T + 18, h[7], f.font, 9, kFalse);
    // The box is 17 mm high. With boxTop 15 it ends at T + 32, just above the captions at T + 33;
    // with 12 it ends at T + 29.
    const double b = T + boxTop;
    DrawBoxAt(S + 89, b, 101, 17, plat::vbBlack, 1, kFalse);
    SetPrintFont(9, false);
    PrintAt(S + 90, b + 1, QStringLiteral("Spett.le"));
    SetPrintFont(9, true);
    // The addressee text starts at S + 110 and is 79 mm wide, so it ends at S + 189, 1 mm inside
    // the box whose right side is at S + 190.
    PrintAt(S + 110, b + 1, a.Name1, 79);
    // A second name of fewer than two characters, such as a single blank, is taken as none. Its
    // row then stays empty, and the street and town do not move up.
    if (a.Name2.size() >= 2) PrintAt(S + 110, b + 5, a.Name2, 79);
    SetPrintFont(9, false);
    PrintAt(S + 110, b + 9, a.Street, 79);
    PrintAt(S + 110, b + 13, a.Town, 79);
    PrintTextAt(S + 1, T + 33, QStringLiteral("Num. Conto Vendita"), f.font, 6, kFalse);
    PrintTextAt(S + 41, T + 33, QStringLiteral("Data"), f.font, 6, kFalse);
    PrintTextAt(S + 81, T + 33, referenceCaption, f.font, 6, kFalse);
    SetPrintFont(10, false);
    PrintAt(S + 10, T + 37, t.AccountNumberText);
    PrintAt(S + 50, T + 37, t.AccountDateText);
    PrintAt(S + 84, T + 37, DeliveryNoteText(t.TransportDocRefText));
}

// The column headings of the default and letterhead layouts; the weight,
// price and amount headings stand `shift` mm right of their column's start.
void gridHeadings(const Frame& f, double shift) {
    // The headings stand at T + 46 and the first line at T + 55, since rows count from 1 (T + 50 +
    // 5 * 1). A shift of 1 puts the weight heading at S + 106, a shift of 10 at S + 115; the
    // number, quality and rate headings do not move.
    const double S = f.S, y = f.T + 46;
    PrintTextAt(S + 2, y, QStringLiteral("Nr"), f.font, 10, kFalse);
    PrintTextAt(S + 11, y, QStringLiteral("Qualità"), f.font, 10, kFalse);
    PrintTextAt(S + 105 + shift, y, QStringLiteral("Peso Kg."), f.font, 10, kFalse);
    PrintTextAt(S + 130 + shift, y, QStringLiteral("Prezzo "), f.font, 10, kFalse);
    PrintTextAt(S + 155 + shift, y, QStringLiteral("Importo"), f.font, 10, kFalse);
    PrintTextAt(S + 181, y, QStringLiteral("Al."), f.font, 10, kFalse);
}

// One sale line of the default and letterhead layouts.
void gridLine(const Frame& f, const SaleAccountLineValue& v, int k, double y,
              const QString& quality) {
    // The caller passes the quality text ready made, because the layouts join description and
    // species code differently. At 93 mm from S + 11 it ends at S + 104, 1 mm before the weight
    // column.
    const double S = f.S;
    SetPrintFont(10, false);
    PrintRightAligned(S + 1, y, 9, LineNumberText(k));
    descriptionAt(f, S + 11, y, quality, 93);
    printAmountCells(v, y, S + 105, S + 130, S + 155, S + 180, 25, 10);
}

} // namespace

// Prints the automatic account in the default layout and returns the result of ending the
// document. job.Lines and job.Totals must both be valid pointers for the whole call. The page is
// set up once before the loop, not again in the head.
bool PrintSaleAccountDefault(const SaleAccountPrintJob& job) {
    const Frame f = frame();
    const double S = f.S, T = f.T;
    const QList<SaleAccountLineValue>& lines = *job.Lines;
    const SaleAccountTotals& t = *job.Totals;
    InitPrinterPage();
    PagedLayout layout;
    // A fixed count that fits the fixed places below it: row 29 stands at T + 195, and the totals
    // or the continuation text begin at T + 206. More rows would run into them.
    layout.perPage = 29;
    layout.selecting = QStringLiteral("Selezione ...");
    // The callbacks capture this function's locals by reference. That holds because printPages
    // runs them all before it returns; a layout must not be kept beyond this call.
    layout.head = [&](int p, int pages) {
        defaultHead(f, job.Paper, t, p, pages);
        gridHeadings(f, 1);
        SetPrintFont(10, false);
    };
    layout.line = [&](int k, int r) {
        const SaleAccountLineValue& v = lines[k - 1];
        gridLine(f, v, k, T + 50 + 5 * r, v.Description + v.AlphaCodeText);
    };
    layout.foot = [&](int p, int pages) {
        defaultFoot(
            f, job.Paper, p == pages, T + 216, WholeMm(printer().ScaleHeight() - 10), T + 206, [&] {
                const SaleAccountOptions& s = job.Paper.rates;
                // Rows have fixed places, so a class that is left out does not move the others.
                // Classes 2 and 3 depend on a taxable amount above 0, and the VAT row tests the
                // taxable amount, not the VAT, so a class with amounts but no VAT keeps both rows.
                // Class 1 is printed even when it is 0, which leaves an account at least one VAT
                // class on paper.
                PrintTotalsColumn(
                    {
                        {T + 206, true, QStringLiteral("Imponibile Totale"), t.Gross},
                        {T + 211, true, CommissionCaption(t.CommissionPercent), t.Commission},
                        {T + 216, false, taxableCaption(s.VatRate2), t.Taxable2, t.Taxable2 > 0},
                        {T + 221, false, vatCaption(s.VatRate2), t.Vat2, t.Taxable2 > 0},
                        {T + 226, false, taxableCaption(s.VatRate3), t.Taxable3, t.Taxable3 > 0},
                        {T + 231, false, vatCaption(s.VatRate3), t.Vat3, t.Taxable3 > 0},
                        {T + 236, false, taxableCaption(s.VatRate1), t.Taxable1},
                        {T + 241, false, vatCaption(s.VatRate1), t.Vat1},
                        {T + 246, false, QStringLiteral("Totale "), t.Total},
                        {T + 251, true, QStringLiteral("Spese anticipate"), t.AdvanceExpenses},
                        {T + 256, true, QStringLiteral("Totale Euro"), t.Net},
                    },
                    S + 130, S + 190, 25);
                PrintSideNotes(sideNotes(job.Paper, S + 15, T + 246, T + 226, T + 231));
            });
    };
    return printPages(job, layout);
}

// ---- letterhead layout ---------------------------------------------------------

namespace {

// Where the letterhead layouts of the two windows differ in their heading.
struct LetterheadPlaces {
    // Callers fill these fields by position in a braced list, so their order here is part of the
    // contract: swapping two of the numbers would still compile. This one is used as it is,
    // without adding S.
    double pageNumberX = 0;
    // The box starts at T + 14. The callers' heights of 22 and 17 end it at T + 36 and T + 31, 1
    // mm above their data frames at T + 37 and T + 32, so height and dataTop must change together.
    double addresseeBoxHeight = 0;
    double dataTop = 0;    // the account data frame, from T
    // The callers keep this 4 mm below dataTop (41 for 37, 36 for 32), so that the values stand
    // under the small captions inside the same frame.
    double dataValues = 0; // the number, date and reference, from T
    bool manualAccount = false;
};

// The heading of the letterhead layouts: page number, letterhead, the
// addressee in a frame, the account data in a ruled frame, the lines frame
// of height `tableHeight` with its rules and column heads.
void letterheadHead(const Frame& f, const AccountPaper& paper, const SaleAccountTotals& t, int p,
                    int pages, const LetterheadPlaces& at, double tableHeight) {
    const double S = f.S, T = f.T;
    SetPrintFont(8, false);
    PrintAt(at.pageNumberX, T, QStringLiteral("pagina %1 di %2").arg(p).arg(pages));
    PrintAccountLetterhead(paper, S, T, at.manualAccount);
    // Read after the letterhead is printed and before the next SetPrintFont: the addressee uses
    // whatever size the letterhead left on the printer. Moving this line up would pick up the page
    // number's 8 points.
    const double size = printer().FontSize();
    const PreviewAddressee& a = paper.addressee;
    DrawBoxAt(S + 89, T + 14, 101, at.addresseeBoxHeight, plat::vbBlack, 1, kFalse);
    SetPrintFont(size, false);
    PrintAt(S + 90, T + 15, QStringLiteral("Spett.le"));
    SetPrintFont(size, true);
    PrintAt(S + 110, T + 15, a.Name1, 79);
    if (a.Name2.size() >= 2) PrintAt(S + 110, T + 19, a.Name2, 79);
    SetPrintFont(size, false);
    PrintAt(S + 110, T + 23, a.Street, 79);
    PrintAt(S + 110, T + 27, a.Town, 79);
    // Frame, dividers and captions all hang from this one place, so a layout moves them together
    // through dataTop. The values below use their own distance.
    const double d = T + at.dataTop;
    DrawBoxAt(S, d, 190, 9, plat::vbBlack, 1, kFalse);
    DrawVLine(S + 40, d, 9);
    DrawVLine(S + 80, d, 9);
    PrintTextAt(S + 1, d + 1, QStringLiteral("Num. Conto Vendita"), f.font, 6, kFalse);
    PrintTextAt(S + 41, d + 1, QStringLiteral("Data"), f.font, 6, kFalse);
    PrintTextAt(S + 81, d + 1, QStringLiteral("Vs. Bolla n."), f.font, 6, kFalse);
    SetPrintFont(10, false);
    PrintAt(S + 10, T + at.dataValues, t.AccountNumberText);
    PrintAt(S + 50, T + at.dataValues, t.AccountDateText);
    PrintAt(S + 84, T + at.dataValues, DeliveryNoteText(t.TransportDocRefText));
    // The table top of T + 45 must agree with the one the callers give to TableGeometryFor, from
    // which the height and the number of rows were worked out. The band from T + 45 to T + 50
    // holds the column headings.
    DrawBoxAt(S, T + 45, 190, tableHeight, plat::vbBlack, 1, kFalse);
    DrawHLine(S, T + 50, 190);
    // The rules stand where the price, amount and rate columns start and where the number column
    // ends; the cells stop 1 mm short of them.
    for (double x : {S + 10, S + 130, S + 155, S + 180})
        DrawVLine(x, T + 45, tableHeight);
    gridHeadings(f, 10);
}

} // namespace

// Prints the automatic account under the firm's letterhead. The rows per page follow from the
// sheet height, and the foot is measured up from the bottom edge, so the same code serves sheets
// of different height.
bool PrintSaleAccountLetterhead(const SaleAccountPrintJob& job) {
    const Frame f = frame();
    const double S = f.S, T = f.T;
    const QList<SaleAccountLineValue>& lines = *job.Lines;
    const SaleAccountTotals& t = *job.Totals;
    const bool percentExpenses = job.Paper.rates.ExpensesPercent;
    const int n = int(lines.size());
    caption(job, QStringLiteral("Inizializza stampa ... Selezione ..."));
    InitPrinterPage();
    const double hp = printer().ScaleHeight();
    const TableGeometry g = TableGeometryFor(hp, T + 45);
    // The base line of the foot, 65 mm above the bottom edge. On a sheet 297 mm high it is 232:
    // the notes box runs from 237 to 291, the totals from 236 to 287, and the footer stands at
    // 292.
    const int B = WholeMm(hp - 65);
    PagedLayout layout;
    layout.perPage = g.linesPerPage;
    layout.head = [&](int p, int pages) {
        // In the order of LetterheadPlaces: page number x, addressee box height, data frame top,
        // data values. The manual flag is left at its default, false.
        letterheadHead(f, job.Paper, t, p, pages,
                       {double(Printing().PrintAreaWidth - 30), 22, 37, 41}, g.height);
        SetPrintFont(10, false);
        DebugMsg(QStringLiteral(" stampa le righe"));
    };
    layout.line = [&](int k, int r) {
        const SaleAccountLineValue& v = lines[k - 1];
        gridLine(f, v, k, T + 50 + 5 * r, v.Description + QLatin1Char(' ') + v.AlphaCodeText);
    };
    layout.foot = [&](int p, int pages) {
        // True only for a page filled to its last row. With 30 rows a page and 45 lines, page 1
        // gives 30 <= 45 and shows the caption, while page 2 gives 60 <= 45 and does not.
        if (p * layout.perPage <= n)
            caption(job, QStringLiteral("riga %1 stampata").arg(layout.perPage));

        DrawBoxAt(S, B + 5, 128, 54, plat::vbBlack, 1, kFalse);
        SetPrintFont(10, false);
        PrintAt(S + 1, B + 6, QStringLiteral("Note"));
        if (percentExpenses) PrintAt(S + 2, B + 45, ExpensesFootnote());
        printFooter(job.Paper, S, WholeMm(hp) - 5);

        if (p == pages) {
            const SaleAccountOptions& s = job.Paper.rates;
            // Here each of the three classes, class 1 included, needs a taxable amount above 0 to
            // be printed. With percentage expenses the expenses row is shown even at 0, because
            // the footnote printed in the notes box refers to its mark; otherwise it needs an
            // amount above 0. The net shown in that case is the total less the expenses amount,
            // which by the rule of the totals is the same figure as Net.
            PrintTotalsColumn(
                {
                    {B + 4.0, true, QStringLiteral("Imponibile Totale"), t.Gross},
                    {B + 9.0, true, CommissionCaption(t.CommissionPercent), t.Commission},
                    {B + 15.0, false, taxableCaption(s.VatRate2), t.Taxable2, t.Taxable2 > 0},
                    {B + 20.0, false, vatCaption(s.VatRate2), t.Vat2, t.Taxable2 > 0},
                    {B + 25.0, false, taxableCaption(s.VatRate1), t.Taxable1, t.Taxable1 > 0},
                    {B + 30.0, false, vatCaption(s.VatRate1), t.Vat1, t.Taxable1 > 0},
                    {B + 35.0, false, taxableCaption(s.VatRate3), t.Taxable3, t.Taxable3 > 0},
                    {B + 40.0, false, vatCaption(s.VatRate3), t.Vat3, t.Taxable3 > 0},
                    {B + 45.0, false,
                     percentExpenses ? QStringLiteral("Totale Ivato") : QStringLiteral("Totale "),
                     t.Total},
                    {B + 50.0, true,
                     percentExpenses ? QStringLiteral("Spese Acc. (*)")
                                     : QStringLiteral("Spese anticipate"),
                     t.AdvanceExpenses, percentExpenses || t.AdvanceExpenses > 0},
                    {B + 55.0, true, QStringLiteral("Totale Euro"),
                     percentExpenses ? t.Total - t.AdvanceExpenses : t.Net},
                },
                S + 130, S + 190, 25);
            PrintSideNotes(sideNotes(job.Paper, S + 10, B + 55.0, B + 25.0, B + 30.0));
        } else {
            continueOnNextPage(S + 130, WholeMm(hp - 55) + 6);
        }
    };
    return printPages(job, layout);
}

// ---- plain layout ------------------------------------------------------------

namespace {

// The heading of the plain layouts: page number, the letterhead in Arial,
// place and date, the account number, the addressee box, the reference and
// the column heads.
void plainHead(const Frame& f, const AccountPaper& paper, const SaleAccountTotals& t, int p,
               int pages, double pageNumberX, const QString& vatCaption) {
    // Of the firm header only entries 3 to 7 are read; the firm's name comes from its own field.
    const double S = f.S, T = f.T;
    const auto& h = paper.firmHeader;
    const PreviewAddressee& a = paper.addressee;
    SetPrintFont(8, false);
    PrintAt(pageNumberX, T + 1, QStringLiteral("pagina %1 di %2").arg(p).arg(pages));
    // The letterhead is set in Arial, so the current font is kept here and put back below. Without
    // that, the PrintAt calls after it, which name no font, would stay in Arial for the rest of
    // the heading.
    const QString documentFont = printer().FontName();
    printer().setFontName(QStringLiteral("Arial"));
    // Family and size are set before the text height is measured, since the line step must suit
    // this font. A measured height of 4.2 gives a step of 5, placing the lines at T + 8, T + 13
    // and T + 18; a small height gives at least 4. The tiny amount taken off before rounding up
    // keeps a height that is 5 but for floating-point noise from becoming 6.
    SetPrintFont(12, false);
    // A line's height apart, in the whole millimetres the lines are placed
    // at, so the 12-point lines never touch.
    const double headStep =
        std::max(4.0, std::ceil(printer().TextHeight(QStringLiteral("Ag")) - 1e-9));
    PrintAt(S, T + 8, plat::UCase(paper.firmName + QLatin1Char(' ') + h[3]));
    PrintAt(S, T + 8 + headStep, h[4] + QLatin1Char(' ') + h[5] + QLatin1Char(' ') + h[6]);
    PrintAt(S, T + 8 + 2 * headStep, h[7]);
    printer().setFontName(documentFont);
    SetPrintFont(10, false);
    PrintAt(S + 10, T + 29, paper.city + QStringLiteral(", ") + t.AccountDateText);
    if (!paper.approvalMark.isEmpty())
        PrintTextAt(S + 50, T + 29, paper.approvalMark, f.font, 10, kFalse);
    PrintTextAt(S + 110, T + 29, QStringLiteral("Conto Vendita n. "), f.font, 10, kFalse);
    PrintAt(S + 150, T + 29, t.AccountNumberText);
    DrawBoxAt(S, T + 39, 160, 29, plat::vbBlack, 2, kFalse);
    SetPrintFont(10, false);
    PrintAt(S + 20, T + 44, QStringLiteral("Spett.le Ditta "));
    // From S + 20 a width of 139 ends at S + 159, 1 mm inside the 160 mm box. Name2 is not printed
    // in this layout.
    PrintAt(S + 20, T + 49, a.Name1, 139);
    PrintAt(S + 20, T + 54, vatCaption + paper.addresseeVatNumber, 139);
    PrintAt(S + 20, T + 59, a.Street + QLatin1Char(' ') + a.Town, 139);
    PrintAt(S + 21, T + 73, DeliveryNoteText(t.TransportDocRefText));
    PrintTextAt(S + 21, T + 84, QStringLiteral("Denom. prodotto"), f.font, 10, kFalse);
    PrintRightAligned(S + 105, T + 83, 24, QStringLiteral("Kg."));
    PrintRightAligned(S + 130, T + 83, 24, QStringLiteral("prezzo"));
    PrintRightAligned(S + 155, T + 83, 24, QStringLiteral("importo"));
    PrintRightAligned(S + 180, T + 83, 9, QStringLiteral("al."));
}

// The totals box of the plain layouts, its lines from `top` 5 mm apart:
// the gross, the commission, each VAT class with a taxable amount (3, 1,
// 2), the account's total, the expenses and the net.
void plainTotals(const Frame& f, const SaleAccountOptions& s, double top,
                 const SaleAccountTotals& t, const QString& commissionCaption,
                 const QString& grossCaption = QStringLiteral("Importo Totale Euro")) {
    // Takes no page into account: the caller draws the surrounding box and calls this on the last
    // page only. The last row is at top + 35, so a box starting 2 mm above top and 42 mm high
    // encloses all eight rows.
    const double S = f.S;
    auto single = [&](double y, const QString& text, double amount) {
        PrintAt(S + 90, y, text);
        PrintRightAligned(S + 155, y, 23, FormatThousands2(amount));
    };
    // Puts taxable amount and VAT on one row, ending at S + 145 and S + 163. A class without a
    // positive taxable amount is skipped but keeps its 5 mm, so the rows after it do not move.
    auto vatLine = [&](double y, double rate, double taxable, double vat) {
        if (!(taxable > 0)) return;
        PrintAt(S + 90, y, QStringLiteral("Imp.le e Iva ") + RateText(rate) + QStringLiteral("%"));
        PrintRightAligned(S + 115, y, 30, FormatThousands2(taxable));
        PrintRightAligned(S + 143, y, 20, FormatThousands2(vat));
    };
    single(top, grossCaption, t.Gross);
    single(top + 5, commissionCaption, t.Commission);
    vatLine(top + 10, s.VatRate3, t.Taxable3, t.Vat3);
    vatLine(top + 15, s.VatRate1, t.Taxable1, t.Vat1);
    vatLine(top + 20, s.VatRate2, t.Taxable2, t.Vat2);
    single(top + 25, QStringLiteral("Totale Conto Vendita"), t.Total);
    single(top + 30, QStringLiteral("Spese Anticipate"), t.AdvanceExpenses);
    single(top + 35, QStringLiteral("Netto Euro"), t.Net);
}

// "Continua ..." on a plain page that is not the last, then the next page.
void plainContinue(const Frame& f) {
    // Sets no font, so the caller must have chosen the size just before. The text stands left of
    // the totals box, which starts at S + 88 and is drawn on each page.
    PrintAt(f.S + 1, f.T + 226, QStringLiteral("Continua ..."));
    printer().NewPage();
}

} // namespace

// Prints the automatic account in the plain layout, 18 lines to a page, with a subtotal on each
// page that is not the last. The page is set up in the head, so it happens again for every sheet.
bool PrintSaleAccountPlain(const SaleAccountPrintJob& job) {
    const Frame f = frame();
    const double S = f.S, T = f.T;
    const QList<SaleAccountLineValue>& lines = *job.Lines;
    const SaleAccountTotals& t = *job.Totals;
    // Shared by the three callbacks: the head clears it, the lines add to it and the foot prints
    // it. It therefore covers one page only; if the head did not clear it, page 2 would show the
    // sum of pages 1 and 2.
    double subtotal = 0;
    PagedLayout layout;
    // Row 18 stands at T + 178 (T + 88 + 5 * 18), well above the foot, whose first text is at T +
    // 215.
    layout.perPage = 18;
    layout.selecting = QStringLiteral("Selezione ...");
    layout.head = [&](int p, int pages) {
        InitPrinterPage();
        plainHead(f, job.Paper, t, p, pages, Printing().PrintAreaWidth - 30,
                  QStringLiteral("p.IVA "));
        subtotal = 0;
    };
    layout.line = [&](int k, int r) {
        const SaleAccountLineValue& v = lines[k - 1];
        const double y = T + 88 + 5 * r;
        // Only the description is put in capitals; the species code is added afterwards, as it is
        // stored.
        descriptionAt(f, S + 21, y, plat::UCase(v.Description) + QLatin1Char(' ') + v.AlphaCodeText,
                      83);
        printAmountCells(v, y, S + 105, S + 130, S + 155, S + 180, 25, 10);
        subtotal += v.Amount;
    };
    layout.foot = [&](int p, int pages) {
        SetPrintFont(10, false);
        if (p < pages) {
            PrintAt(S + 90, T + 215, QStringLiteral("Importo parziale di questa pagina"));
            PrintRightAligned(S + 155, T + 215, 23, FormatThousands2(subtotal));
        }
        // Drawn before the pages part ways, so the box appears on each page and stays empty on
        // those that continue.
        DrawBoxAt(S + 88, T + 220, 94, 42, plat::vbBlack, 2, kFalse);
        if (p < pages) {
            // plainContinue has already moved to the next sheet, so the return is needed: the
            // totals, notes and footer below would otherwise be drawn there. As a result they
            // appear on the last page only.
            plainContinue(f);
            return;
        }
        SetPrintFont(10, false);
        plainTotals(f, job.Paper.rates, T + 222, t, CommissionCaption(t.CommissionPercent));
        if (!job.Paper.totalWeight.isEmpty()) PrintAt(S + 15, T + 257, job.Paper.totalWeight);
        // Prints all the legal note lines, 5 mm apart, where the side notes of other layouts take
        // two. The total weight stands at T + 257, which a seventh note line would reach (T + 227
        // + 30).
        for (int i = 0; i < job.Paper.legalNote.size(); ++i)
            PrintAt(S + 15, T + 227 + 5 * i, job.Paper.legalNote[i]);
        printFooter(job.Paper, S, WholeMm(printer().ScaleHeight() - 4));
    };
    return printPages(job, layout);
}

// ---- numbered layouts and the layout with cases ------------------------------------

namespace {

// The notes box, the footnote of the expenses setting and the footer, on
// every page of the numbered and cases layouts.
void notesAndFooter(const Frame& f, const AccountPaper& paper, double hp, double notesWidth,
                    double footnoteDy) {
    const double S = f.S;
    // The same rounding of hp - 65 is used for the totals, so notes box and totals share one base.
    // On a 297 mm sheet it is 232: a footnote distance of 45 gives 277 and one of 55 gives 287,
    // both inside the box that ends at 291.
    const int hn = WholeMm(hp - 65);
    DrawBoxAt(S, hn + 5, notesWidth, 54, plat::vbBlack, 1, kFalse);
    SetPrintFont(10, false);
    PrintAt(S + 1, hn + 6, QStringLiteral("Note"));
    if (paper.rates.ExpensesPercent) PrintAt(S + 2, hn + footnoteDy, ExpensesFootnote());
    printFooter(paper, S, WholeMm(hp) - 5);
}

// The totals of the numbered and cases layouts, from the foot of the page:
// classes in the order 2, 1, 3, class 1 always printed.
QList<TotalsLine> footTotals(const AccountPaper& paper, const SaleAccountTotals& t, int hn) {
    // The order of the entries matters beyond the print: the layout with cases changes entry 7,
    // the class 3 VAT, by its index. A row added or moved before it must be matched there.
    const SaleAccountOptions& s = paper.rates;
    const bool percentExpenses = s.ExpensesPercent;
    return {
        {hn + 4.0, true, QStringLiteral("Imponibile Totale"), t.Gross},
        {hn + 9.0, true, CommissionCaption(t.CommissionPercent), t.Commission},
        {hn + 14.0, false, taxableCaption(s.VatRate2), t.Taxable2, t.Taxable2 > 0},
        {hn + 19.0, false, vatCaption(s.VatRate2), t.Vat2, t.Taxable2 > 0},
        {hn + 24.0, false, taxableCaption(s.VatRate1), t.Taxable1},
        {hn + 29.0, false, vatCaption(s.VatRate1), t.Vat1},
        {hn + 34.0, false, taxableCaption(s.VatRate3), t.Taxable3, t.Taxable3 > 0},
        {hn + 39.0, false, vatCaption(s.VatRate3), t.Vat3, t.Taxable3 > 0},
        {hn + 44.0, false, QStringLiteral("Totale "), t.Total},
        {hn + 49.0, true,
         percentExpenses ? QStringLiteral("Spese Acc. (*)") : QStringLiteral("Spese anticipate"),
         t.AdvanceExpenses},
        {hn + 54.0, true, QStringLiteral("Totale Euro"), t.Net},
    };
}

QList<SideNote> footNotes(const SaleAccountPrintJob& job, double S, int hn) {
    // Lines the notes up with rows of the totals: the weight with the account total at hn + 44,
    // the legal lines with the first row of class 2 and the VAT row of class 1.
    return sideNotes(job.Paper, S + 10, hn + 44.0, hn + 14.0, hn + 29.0);
}

void cityLine(const Frame& f, const AccountPaper& paper, const SaleAccountTotals& t) {
    SetPrintFont(10, false);
    PrintAt(f.S + 5, f.T + 30, paper.city + QStringLiteral(", ") + t.AccountDateText);
}

} // namespace

namespace {

// The page loop shared by the numbered layouts and the layout with cases:
// every page has the letterhead, the place and date, the addressee, the
// heading boxes, the ruled table (drawTable), its lines (drawLine, with the
// running line number k and the row r on the page), the notes box and the
// footer; the last page the totals (drawTotals, from the foot of the page),
// the others "Continua ...".
struct RuledLayout {
    double notesWidth = 0;
    double continueX = 0;
    // Measured from the foot's base line, which is 5 mm above the top of the notes box. The
    // default suits the automatic layouts; the envelope layout sets its own.
    double footnoteDy = 45; // the expenses footnote, below the foot's top
    bool manualAccount = false;
    // This and the two callbacks below are called without a test, so each layout must set all
    // three.
    std::function<void(const TableGeometry&)> drawTable;
    // Receives y ready computed. perPage is passed along because a layout may need to know that
    // the row is the last on its page.
    std::function<void(int k, int r, int perPage, double y)> drawLine;
    std::function<void(int hn)> drawTotals;
};

// Turns a RuledLayout into the three callbacks of printPages and returns its result. The layout is
// held by reference while the pages are drawn, so it must live until this returns.
bool printRuledLayout(const SaleAccountPrintJob& job, const RuledLayout& layout) {
    const Frame f = frame();
    const SaleAccountTotals& t = *job.Totals;
    caption(job, QStringLiteral("Selezione ..."));
    InitPrinterPage();
    const double hp = printer().ScaleHeight();
    // Worked out once, before the first page, because the row count is needed for the page count.
    // The top of T + 85 has to match the one the drawTable callbacks draw at, or the rows would
    // not fit their frame.
    const TableGeometry g = TableGeometryFor(hp, f.T + 85);
    PagedLayout paged;
    paged.perPage = g.linesPerPage;
    paged.head = [&](int p, int pages) {
        // Run for every sheet, the first included, although the page was already set up above:
        // that earlier call serves the measuring of the sheet.
        InitPrinterPage();
        // The addressee stands 122 mm in, under the letterhead.
        PrintAccountLetterhead(job.Paper, f.S, f.T, layout.manualAccount, 120);
        cityLine(f, job.Paper, t);
        PrintAddresseeRight(job.Paper, f.S, f.T);
        PrintAccountHeadingBoxes(f.S, f.T, t.AccountNumberText, p, pages,
                                 DeliveryNoteText(t.TransportDocRefText));
        layout.drawTable(g);
    };
    paged.line = [&](int k, int r) {
        // The font is set for each row, so a line callback can start printing without caring what
        // the heading or the row before left on the printer.
        SetPrintFont(10, false);
        layout.drawLine(k, r, paged.perPage, f.T + 90 + 5 * r);
    };
    paged.foot = [&](int p, int pages) {
        // Before the branch, because the continuation changes sheet and these belong to the page
        // being closed.
        notesAndFooter(f, job.Paper, hp, layout.notesWidth, layout.footnoteDy);
        if (p == pages) {
            layout.drawTotals(WholeMm(hp - 65));
        } else {
            continueOnNextPage(layout.continueX, WholeMm(hp - 55) + 6);
        }
    };
    return printPages(job, paged);
}

// The table heads of the numbered layouts: description, then weight, price
// and amount 25 mm apart from `weightX` and the rate; with `grid` the
// table's box, `width` wide, and its rules.
void numberedTable(const Frame& f, const TableGeometry& g, bool grid, double width,
                   double weightX) {
    // The callers pass a width 85 mm larger than the distance of weightX from S: 200 with S + 115,
    // and 190 with S + 105. The rate column then begins 10 mm before the right edge, and its 9 mm
    // heading ends 1 mm inside it.
    const double S = f.S, T = f.T;
    if (grid) {
        DrawBoxAt(S, T + 85, width, g.height, plat::vbBlack, 1, kFalse);
        DrawHLine(S, T + 90, width);
        for (double x : {S, weightX, weightX + 25, weightX + 50, weightX + 75})
            DrawVLine(x, T + 85, g.height);
    }
    // The headings are printed with or without the grid, so both variants of a layout have their
    // columns in the same places.
    PrintTextAt(S + 1, T + 86, QStringLiteral("Descrizione"), f.font, 10, kFalse);
    PrintRightAligned(weightX, T + 85, 24, QStringLiteral("Peso Kg."));
    PrintRightAligned(weightX + 25, T + 85, 24, QStringLiteral("Prezzo "));
    PrintRightAligned(weightX + 50, T + 85, 24, QStringLiteral("Importo"));
    PrintRightAligned(weightX + 75, T + 85, 9, QStringLiteral("Al."));
}

// Without a grid, a rule `width` wide closes each run of one description on
// a page, and the account.
void ruleAfterDescriptionRun(const Frame& f, const QList<SaleAccountLineValue>& lines, int k, int r,
                             int perPage, double y, double width) {
    const int n = int(lines.size());
    const bool last = k == n;
    const bool groupEnds = r < perPage && k < n &&
                           plat::CompareText(lines[k].Description, lines[k - 1].Description) != 0;
    // Rows are 5 mm apart, so y + 4 lies 1 mm above the next row.
    if (last || groupEnds) DrawHLine(f.S, y + 4, width);
}

} // namespace

// Prints the automatic account in the numbered layout. Without the grid, rules between runs of one
// description take the place of the frame; the columns and the foot are the same in both cases.
bool PrintSaleAccountNumbered(const SaleAccountPrintJob& job, bool withGrid) {
    const Frame f = frame();
    const double S = f.S;
    const QList<SaleAccountLineValue>& lines = *job.Lines;
    const SaleAccountTotals& t = *job.Totals;
    RuledLayout layout;
    // The notes box ends at S + 138 and the totals begin at S + 140, so the two do not touch.
    layout.notesWidth = 138;
    layout.continueX = S + 140;
    layout.drawTable = [&](const TableGeometry& g) { numberedTable(f, g, withGrid, 200, S + 115); };
    layout.drawLine = [&](int k, int r, int perPage, double y) {
        const SaleAccountLineValue& v = lines[k - 1];
        descriptionAt(f, S + 1, y, v.Description + QLatin1Char(' ') + v.AlphaCodeText, 113);
        printAmountCells(v, y, S + 115, S + 140, S + 165, S + 190, 25, 10);
        if (!withGrid) ruleAfterDescriptionRun(f, lines, k, r, perPage, y, 200);
    };
    layout.drawTotals = [&](int hn) {
        PrintTotalsColumn(footTotals(job.Paper, t, hn), S + 140, S + 200, 25);
        PrintSideNotes(footNotes(job, S, hn));
    };
    return printRuledLayout(job, layout);
}

// Prints the automatic account with a column of packages and their total. To make room, the
// weight, price and amount columns are 16 mm wide, not 25, and the rate column 8.
bool PrintSaleAccountWithCases(const SaleAccountPrintJob& job) {
    const Frame f = frame();
    const double S = f.S, T = f.T;
    const QList<SaleAccountLineValue>& lines = *job.Lines;
    const SaleAccountTotals& t = *job.Totals;
    RuledLayout layout;
    layout.notesWidth = 133;
    layout.continueX = S + 160;
    layout.drawTable = [&](const TableGeometry& g) {
        DrawBoxAt(S, T + 85, 200, g.height, plat::vbBlack, 1, kFalse);
        DrawHLine(S, T + 90, 200);
        // These places are the column starts used by the cells and headings below: a column that
        // is moved has to be changed in all three.
        for (double x : {S + 10, S + 20, S + 144, S + 160, S + 176, S + 192})
            DrawVLine(x, T + 85, g.height);
        PrintTextAt(S + 2, T + 86, QStringLiteral("Nr"), f.font, 10, kFalse);
        PrintTextAt(S + 11, T + 86, QStringLiteral("Colli"), f.font, 10, kFalse);
        PrintTextAt(S + 21, T + 86, QStringLiteral("Descrizione"), f.font, 10, kFalse);
        PrintRightAligned(S + 144, T + 85, 15, QStringLiteral("Peso Kg."));
        PrintRightAligned(S + 160, T + 85, 15, QStringLiteral("Prezzo "));
        PrintRightAligned(S + 176, T + 85, 15, QStringLiteral("Importo"));
        PrintRightAligned(S + 192, T + 85, 7, QStringLiteral("Al."));
    };
    layout.drawLine = [&](int i, int, int, double y) {
        const SaleAccountLineValue& v = lines[i - 1];
        // The width of -1 sets the right end of the number 1 mm left of the rule at S + 10; the
        // packages below use the same means at S + 20.
        PrintRightAligned(S + 10, y, -1, LineNumberText(i));
        // Packages is stored as text, and text that is no number reads as 0. The cell is left
        // blank for 0, so a line without packages shows nothing.
        const double cases = SaleNumberOr0(v.Packages);
        if (cases != 0) PrintRightAligned(S + 20, y, -1, LineNumberText(cases));
        descriptionAt(f, S + 21, y, v.Description + QLatin1Char(' ') + v.AlphaCodeText, 122);
        printAmountCells(v, y, S + 144, S + 160, S + 176, S + 192, 16, 8);
    };
    layout.drawTotals = [&](int y0) {
        QList<TotalsLine> totals = footTotals(job.Paper, t, y0);
        // The class-3 VAT stands 2 mm further right, but never off the sheet.
        totals[7].amountEnd = std::min(S + 202, printer().ScaleWidth());
        PrintTotalsColumn(totals, S + 150, S + 200, 16);
        // The running sum is made a whole 16-bit number after each line, so fractional counts lose
        // their fraction step by step and not once at the end. The total has to stay within the
        // range of qint16, up to 32767.
        qint16 cases = 0;
        for (const SaleAccountLineValue& v : lines)
            cases = plat::CInt(cases + SaleNumberOr0(v.Packages));
        SetPrintFont(10, false);
        PrintAt(S + 1, y0 + 12, QStringLiteral("Totale n. Colli = ") + QString::number(cases));
        PrintSideNotes(footNotes(job, S, y0));
    };
    return printRuledLayout(job, layout);
}

// Layout numbers without a case, 5 among them, print the default layout, so an unexpected setting
// still gives a paper. Numbers 3 and 4 are one layout with and without its grid.
bool PrintSaleAccountLayout(const SaleAccountPrintJob& job, int layout) {
    switch (layout) {
    case 1:
        return PrintSaleAccountLetterhead(job);
    case 2:
        return PrintSaleAccountPlain(job);
    case 3:
        return PrintSaleAccountNumbered(job, true);
    case 4:
        return PrintSaleAccountNumbered(job, false);
    case 6:
        return PrintSaleAccountWithCases(job);
    default:
        return PrintSaleAccountDefault(job);
    }
}

// ---- the manual accounts ---------------------------------------------------------

namespace {

// One line of the manual default and letterhead layouts.
void manualGridLine(const Frame& f, const SaleAccountOptions& rates, const SaleAccountLineValue& v,
                    int k, double y) {
    // Passing the rates is what makes this a manual line: the amount stays blank when the line's
    // rate belongs to no class. The description is printed alone, without the species code.
    const double S = f.S;
    SetPrintFont(10, false);
    PrintRightAligned(S + 1, y, 9, LineNumberText(k));
    descriptionAt(f, S + 11, y, v.Description, 93);
    printAmountCells(v, y, S + 105, S + 130, S + 155, S + 180, 25, 10, &rates);
}

} // namespace

// Prints a manual account in the default layout. It reuses the heading and foot of the automatic
// one but sets up the page again for every sheet and prints no side notes.
bool PrintManualAccountDefault(const SaleAccountPrintJob& job) {
    Frame f = frame();
    // Moves the whole page down 5 mm, as head, lines and foot all count from this T. Only the
    // local copy changes, so other prints are not affected.
    f.T += 5;
    const double S = f.S, T = f.T;
    const QList<SaleAccountLineValue>& lines = *job.Lines;
    const SaleAccountTotals& t = *job.Totals;
    PagedLayout layout;
    // Row 30 stands at T + 200, leaving room before the totals, which begin at T + 216.
    layout.perPage = 30;
    layout.selecting = QStringLiteral("Selezione ...");
    layout.head = [&](int p, int pages) {
        InitPrinterPage();
        printer().setFontBold(false);
        defaultHead(f, job.Paper, t, p, pages, 12, QStringLiteral("Vs. Bolla n."));
        gridHeadings(f, 1);
    };
    layout.line = [&](int k, int r) {
        manualGridLine(f, job.Paper.rates, lines[k - 1], k, T + 50 + 5 * r);
    };
    layout.foot = [&](int p, int pages) {
        // All three places count from the shifted T, not from the bottom edge as in the automatic
        // layout. The footer at T + 271 stands 5 mm below the last totals row at T + 266.
        defaultFoot(f, job.Paper, p == pages, T + 226, T + 271, T + 226, [&] {
            const SaleAccountOptions& s = job.Paper.rates;
            PrintTotalsColumn(
                {
                    {T + 216, true, manualGrossCaption(QStringLiteral("Imponibile Totale"), t, s),
                     t.Gross},
                    {T + 221, true, CommissionCaption(t.CommissionPercent), t.Commission},
                    {T + 226, false, taxableCaption(s.VatRate2), t.Taxable2, t.Taxable2 > 0},
                    {T + 231, false, vatCaption(s.VatRate2), t.Vat2, t.Taxable2 > 0},
                    {T + 236, false, taxableCaption(s.VatRate1), t.Taxable1},
                    {T + 241, false, vatCaption(s.VatRate1), t.Vat1},
                    // The third class, out of the gross amount, in the two
                    // places left free above the total.
                    {T + 246, false, taxableCaption(s.VatRate3), t.Taxable3, t.Taxable3 > 0},
                    {T + 251, false, vatCaption(s.VatRate3), t.Vat3, t.Taxable3 > 0},
                    {T + 256, false, QStringLiteral("Totale "), t.Total},
                    {T + 261, true, QStringLiteral("Spese Anticipate Euro"), t.AdvanceExpenses},
                    {T + 266, true, QStringLiteral("Totale Euro"), t.Net},
                },
                S + 130, S + 190, 25);
        });
    };
    return printPages(job, layout);
}

// Prints a manual account under the letterhead, with rows per page taken from the sheet height.
// The notes box holds only its caption: neither the weight and legal lines nor an expenses
// footnote are printed.
bool PrintManualAccountLetterhead(const SaleAccountPrintJob& job) {
    const Frame f = frame();
    const double S = f.S, T = f.T;
    const QList<SaleAccountLineValue>& lines = *job.Lines;
    const SaleAccountTotals& t = *job.Totals;
    caption(job, QStringLiteral("Selezione ..."));
    InitPrinterPage();
    const double hp = printer().ScaleHeight();
    const TableGeometry g = TableGeometryFor(hp, T + 45);
    // Three base lines from the bottom edge: F for the notes box, B for the totals, Z for the
    // footer. On a 297 mm sheet they are 242, 232 and 297, so the box runs from 247 to 291, the
    // totals from 236 to 286 and the footer stands at 292.
    const int F = WholeMm(hp - 55), B = WholeMm(hp - 65), Z = WholeMm(hp);
    PagedLayout layout;
    layout.perPage = g.linesPerPage;
    layout.head = [&](int p, int pages) {
        InitPrinterPage();
        // The last value marks the account as manual for the letterhead. The box height of 17 and
        // the frame at 32 set the data 5 mm higher than in the automatic account.
        letterheadHead(f, job.Paper, t, p, pages, {S + 150, 17, 32, 36, true}, g.height);
    };
    layout.line = [&](int k, int r) {
        manualGridLine(f, job.Paper.rates, lines[k - 1], k, T + 50 + 5 * r);
    };
    layout.foot = [&](int p, int pages) {
        DrawBoxAt(S, F + 5, 128, 44, plat::vbBlack, 1, kFalse);
        SetPrintFont(10, false);
        PrintAt(S + 1, F + 6, QStringLiteral("Note"));
        printFooter(job.Paper, S, Z - 5);
        if (p == pages) {
            const SaleAccountOptions& s = job.Paper.rates;
            // The gross row covers classes 1 and 2 only, which is why its caption changes when
            // class 3 has an amount. A class with no positive taxable amount, class 1 included,
            // loses both its rows and leaves a gap.
            PrintTotalsColumn(
                {
                    {B + 4.0, true, manualGrossCaption(QStringLiteral("Imponibile Totale"), t, s),
                     t.Gross},
                    {B + 9.0, true, CommissionCaption(t.CommissionPercent), t.Commission},
                    {B + 14.0, false, taxableCaption(s.VatRate2), t.Taxable2, t.Taxable2 > 0},
                    {B + 19.0, false, vatCaption(s.VatRate2), t.Vat2, t.Taxable2 > 0},
                    {B + 24.0, false, taxableCaption(s.VatRate1), t.Taxable1, t.Taxable1 > 0},
                    {B + 29.0, false, vatCaption(s.VatRate1), t.Vat1, t.Taxable1 > 0},
                    {B + 34.0, false, taxableCaption(s.VatRate3), t.Taxable3, t.Taxable3 > 0},
                    {B + 39.0, false, vatCaption(s.VatRate3), t.Vat3, t.Taxable3 > 0},
                    {B + 44.0, false, QStringLiteral("Totale "), t.Total},
                    {B + 49.0, true, QStringLiteral("Spese Anticipate Euro"), t.AdvanceExpenses},
                    {B + 54.0, true, QStringLiteral("Totale Euro"), t.Net},
                },
                S + 130, S + 190, 25);
        } else {
            continueOnNextPage(S + 130, B + 6);
        }
    };
    return printPages(job, layout);
}

// Prints a manual account in the plain layout. Unlike the automatic one it keeps two page
// subtotals, one per commissioned class, and prints neither the total weight nor legal notes.
bool PrintManualAccountPlain(const SaleAccountPrintJob& job) {
    const Frame f = frame();
    const double S = f.S, U = f.T;
    const QList<SaleAccountLineValue>& lines = *job.Lines;
    const SaleAccountTotals& t = *job.Totals;
    const SaleAccountOptions& s = job.Paper.rates;
    const SaleAccountOptions& rates = job.Paper.rates;
    // Page sums of classes 1 and 2, cleared in the head, filled by the lines and printed in the
    // foot of pages that continue. Amounts of 100 in class 1 and 40 in class 2 print as two
    // figures, never as 140.
    double partial1 = 0, partial2 = 0;
    PagedLayout layout;
    layout.perPage = 18;
    layout.selecting = QStringLiteral("Selezione ...");
    layout.head = [&](int p, int pages) {
        InitPrinterPage();
        printer().setFontBold(false);
        plainHead(f, job.Paper, t, p, pages, S + 150, QStringLiteral("P.IVA "));
        partial1 = partial2 = 0;
    };
    layout.line = [&](int k, int r) {
        const SaleAccountLineValue& v = lines[k - 1];
        const double y = U + 88 + 5 * r;
        const QString d = v.Description;
        descriptionAt(f, S + 21, y, SentenceCaseDescription(d), 83);
        printAmountCells(v, y, S + 105, S + 130, S + 155, S + 180, 25, 10, &rates);
        // A line of class 3 or of no class enters neither sum, in keeping with the gross amount,
        // which leaves class 3 out.
        const int c = ManualLineClass(v.VatRate, rates);
        if (c == 1) partial1 += v.Amount;
        if (c == 2) partial2 += v.Amount;
    };
    layout.foot = [&](int p, int pages) {
        SetPrintFont(10, false);
        if (p < pages) {
            // Class 2 stands 4 mm above class 1, and the caption at U + 215 shares the row of
            // class 1. Each figure carries its rate in front, which tells the two apart.
            PrintRightAligned(S + 155, U + 211, 23,
                              RateText(s.VatRate2) + QStringLiteral("% ") +
                                  FormatThousands2(partial2));
            PrintAt(S + 90, U + 215, QStringLiteral("Importo parziale di questa pagina"));
            PrintRightAligned(S + 155, U + 215, 23,
                              RateText(s.VatRate1) + QStringLiteral("% ") +
                                  FormatThousands2(partial1));
        }
        DrawBoxAt(S + 88, U + 210, 94, 42, plat::vbBlack, 2, kFalse);
        SetPrintFont(10, false);
        if (p < pages) {
            plainContinue(f);
            // The sheet has already been changed, so totals and footer must not be drawn on this
            // pass.
            return;
        }
        plainTotals(f, s, U + 212, t, QStringLiteral("Provvigioni "),
                    manualGrossCaption(QStringLiteral("Importo Totale Euro"), t, s));
        printFooter(job.Paper, S, WholeMm(printer().ScaleHeight() - 4));
    };
    return printPages(job, layout);
}

// Prints a manual account through the ruled page loop shared with the numbered layouts, 10 mm
// narrower than those: 190 wide, with the weight column at S + 105.
bool PrintManualAccountEnvelope(const SaleAccountPrintJob& job, bool drawGrid) {
    const Frame f = frame();
    const double S = f.S;
    const QList<SaleAccountLineValue>& lines = *job.Lines;
    const SaleAccountTotals& t = *job.Totals;
    RuledLayout layout;
    layout.notesWidth = 128;
    layout.continueX = S + 130;
    layout.footnoteDy = 55;
    layout.manualAccount = true;
    layout.drawTable = [&](const TableGeometry& g) { numberedTable(f, g, drawGrid, 190, S + 105); };
    layout.drawLine = [&](int k, int r, int perPage, double y) {
        const SaleAccountLineValue& v = lines[k - 1];
        // A line of no class prints nothing, not even its description, but its row stays empty and
        // is not given to the next line. The rule below is drawn outside this test, so such a line
        // can still close a run or the account.
        if (ManualLineClass(v.VatRate, job.Paper.rates) > 0) {
            descriptionAt(f, S + 1, y, v.Description, 103);
            printAmountCells(v, y, S + 105, S + 130, S + 155, S + 180, 25, 10, &job.Paper.rates);
        }
        if (!drawGrid) ruleAfterDescriptionRun(f, lines, k, r, perPage, y, 190);
    };
    layout.drawTotals = [&](int hn) {
        const SaleAccountOptions& s = job.Paper.rates;
        const bool percentExpenses = s.ExpensesPercent;
        // The commission row is left out when the commission is not above 0. Only class 2 depends
        // on its taxable amount here; classes 1 and 3 are printed even at 0.
        PrintTotalsColumn(
            {
                {hn + 4.0, true, manualGrossCaption(QStringLiteral("Imponibile Totale"), t, s),
                 t.Gross},
                {hn + 9.0, true, CommissionCaption(t.CommissionPercent), t.Commission,
                 t.Commission > 0},
                {hn + 14.0, false, taxableCaption(s.VatRate2), t.Taxable2, t.Taxable2 > 0},
                {hn + 19.0, false, vatCaption(s.VatRate2), t.Vat2, t.Taxable2 > 0},
                {hn + 24.0, false, taxableCaption(s.VatRate1), t.Taxable1},
                {hn + 29.0, false, vatCaption(s.VatRate1), t.Vat1},
                {hn + 34.0, false, taxableCaption(s.VatRate3), t.Taxable3},
                {hn + 39.0, false, vatCaption(s.VatRate3), t.Vat3},
                {hn + 44.0, false, QStringLiteral("Totale "), t.Total},
                {hn + 49.0, true,
                 percentExpenses ? QStringLiteral("Spese Acc. (*)")
                                 : QStringLiteral("Spese Anticipate euro"),
                 t.AdvanceExpenses},
                {hn + 54.0, true, QStringLiteral("Totale Euro"), t.Net},
            },
            S + 130, S + 190, 25);
    };
    return printRuledLayout(job, layout);
}

// Follows the numbering of the automatic selector for 1 to 4, with the envelope layout in place of
// the numbered one. Number 6 has no manual form and prints the default, as does any other number.
bool PrintManualAccountLayout(const SaleAccountPrintJob& job, int layout) {
    switch (layout) {
    case 1:
        return PrintManualAccountLetterhead(job);
    case 2:
        return PrintManualAccountPlain(job);
    case 3:
        return PrintManualAccountEnvelope(job, true);
    case 4:
        return PrintManualAccountEnvelope(job, false);
    default:
        return PrintManualAccountDefault(job);
    }
}

// Runs printOne once per copy and returns an empty string when all succeeded, otherwise a message
// to show. With 3 copies and a failure on the second, the third is not tried and the message is
// returned, although the first copy was printed.
QString PrintAccountCopies(const std::function<bool()>& printOne, int copies,
                           const QString& accountNumber, const QString& supplier) {
    plat::Printer& p = printer();
    // The printer's own failure reports are switched off while the copies run, so that a failure
    // is told once, through the returned text. The old error is cleared so that LastError can only
    // speak of this run.
    p.setReportFailures(false);
    p.ClearError();
    bool printed = true;
    // A count of 0 or below still prints one copy. The test of printed ends the loop at the first
    // failure.
    for (int copy = 1; copy <= std::max(1, copies) && printed; ++copy)
        printed = printOne();
    // Switched back on before the early return, so that success and failure both leave reporting
    // enabled.
    p.setReportFailures(true);
    if (printed) return QString();
    const QString nl = Vals().NewLine;
    // A print can fail without leaving an error text; a general wording then keeps the message
    // from ending in a blank line.
    const QString error =
        p.LastError().isEmpty() ? QStringLiteral("errore della stampante") : p.LastError();
    // The closing sentence says that the summary file was not written, so a caller has to write
    // that file only after an empty result.
    return QStringLiteral("Il conto vendita n. ") + plat::Trim(accountNumber) +
           QStringLiteral(" di ") + plat::Trim(supplier) +
           QStringLiteral(" non è stato stampato sulla stampante \"") + p.DeviceName() +
           QStringLiteral("\":") + nl + error + nl +
           QStringLiteral("Il file riassuntivo non è stato scritto.");
}
