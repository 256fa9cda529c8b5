/*
 * Draws the parts of a consignment account page on the current printer: letterhead, addressee,
 * heading boxes, totals and side notes. It also builds the texts and page measures that go with
 * them. S and T are the offsets added to the x and y positions of the fixed blocks, while totals
 * and notes carry positions of their own. The printer's font is shared state: each block sets the
 * size and weight it needs and leaves them changed, so code that prints afterwards must set its
 * own.
 */
#include "consignment/AccountDrawing.h"

#include "consignment/AccountPaper.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Printers.h"
#include "platform/Vb.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

int WholeMm(double value) {
    return plat::CInt(value);
}

QString RateText(double rate) {
    // QString::number writes a point whatever the system's settings, hence the replacement. The
    // 'g' form drops trailing zeros, so 10.50 becomes "10.5" before it.
    QString text = QString::number(rate, 'g', 15);
    return text.replace(QLatin1Char('.'), plat::SystemDecimalChar());
}

QString RateColumnText(double rate) {
    // A whole rate without a decimal character after it ("22", not "22,").
    return plat::Format(rate,
                        rate == std::floor(rate) ? QStringLiteral("00") : QStringLiteral("00.#"));
}

QString SentenceCaseDescription(const QString& description) {
    // A leading three-letter code ("SQR CALAMARO") is an FAO code: it stays
    // in capitals, and the name after it starts with its capital.
    static const QRegularExpression code(QStringLiteral("^([A-Za-z]{3}) +(.*)$"));
    const QRegularExpressionMatch m = code.match(description);
    // Only a code already in capitals counts: "SQR CALAMARO" gives "SQR Calamaro", while "Sea
    // BASS" falls through and gives "Sea bass". Several blanks after the code shrink to one.
    if (m.hasMatch() && m.captured(1) == m.captured(1).toUpper()) {
        const QString name = m.captured(2);
        return m.captured(1) + QLatin1Char(' ') + name.left(1).toUpper() + name.mid(1).toLower();
    }
    return description.left(1).toUpper() + description.mid(1).toLower();
}

QString LineNumberText(double number) {
    return plat::Format(number, QStringLiteral("000 "));
}

QString CommissionCaption(double percent) {
    return QStringLiteral("Commissioni (") + plat::Format(percent, QStringLiteral("#.00")) +
           QStringLiteral("%)");
}

QString TotalWeightText(double kg) {
    return QStringLiteral("Kg. Totali = ") + plat::Format(kg, QStringLiteral("#0.00"));
}

bool IsCreditNoteReference(const QString& reference) {
    const QString t = reference.trimmed();
    return t.startsWith(QStringLiteral("Rif."), Qt::CaseInsensitive) ||
           t.startsWith(QStringLiteral("R.Fat."), Qt::CaseInsensitive);
}

QString DeliveryNoteText(const QString& reference) {
    // A credit note reference gives an empty text; any other comes back as it was written, outer
    // blanks included.
    return IsCreditNoteReference(reference) ? QString() : reference;
}

void SetPrintFont(double size, bool bold) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontSize(size);
    p.setFontBold(bold);
}

void PrintAt(double x, double y, const QString& text, double width) {
    // A width of zero or less means no limit: the text is printed as it is, without fitting.
    if (width > 0) {
        PrintFittedText(WholeMm(x), WholeMm(y), width, text);
        return;
    }
    plat::Printer& p = plat::CurrentPrinter();
    p.setCurrentX(WholeMm(x));
    p.setCurrentY(WholeMm(y));
    p.Print(text);
}

TableGeometry TableGeometryFor(double printableHeight, double tableTop) {
    TableGeometry g;
    // With a printable height of 280 and the table starting at 100, the height is 280 - 55 - 100 -
    // 10 = 115.
    g.height = WholeMm(printableHeight - 55 - tableTop - 10);
    // A height of 115 gives (115 - 5) / 5 = 22, less 2, so 20 lines. The lower bound of 1 keeps a
    // very low table from yielding zero or a negative count.
    g.linesPerPage = std::max(1, WholeMm((g.height - 5) / 5.0) - 2);
    return g;
}

int PageCountFor(int lines, int perPage) {
    // Guards the division below. At 20 lines a page, 40 lines need 2 pages and 45 need 3; no lines
    // give 0 pages.
    if (perPage < 1) perPage = 1;
    return lines / perPage + (lines % perPage != 0 ? 1 : 0);
}

bool UsesBuiltInLetterhead() {
    // InStr counts positions from 1 and gives 0 when the word is absent.
    return plat::InStr(Firm().FirmHeader[1], QStringLiteral("sebrolant"), 1, true) > 0;
}

namespace {

// A letterhead line at (x, y), made smaller or broken rather than cut where
// it is wider than `width`.
void letterheadLine(double x, double y, double width, const QString& text, double size, bool bold) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontName(Settings().DocumentFontName);
    p.setFontSize(size);
    p.setFontBold(bold);
    PrintFittedText(WholeMm(x), WholeMm(y), width, text);
}

} // namespace

// Both layouts leave the document font name set on the printer, and the other blocks here change
// only size and weight. In the built-in layout an indented line gets a width smaller by about its
// indent, which keeps the right edge in place; manualAccount has no effect on the other layout.
void PrintAccountLetterhead(const AccountPaper& paper, double S, double T, bool manualAccount,
                            double width) {
    if (paper.builtInLetterhead) {
        const BuiltInLetterheadTexts& firm = paper.letterhead;
        // The manual layouts start it 5 mm higher and keep 4 mm between its
        // last three lines.
        const double top = manualAccount ? T - 5 : T;
        const double phoneY = manualAccount ? T + 9 : T + 14;
        const double taxY = manualAccount ? T + 13 : T + 18;
        letterheadLine(S, top, width, firm.name, 12, true);
        letterheadLine(S + 18, top + 5, width - 18, firm.trade, 10, false);
        letterheadLine(S + 9, top + 10, width - 9, firm.market, 8, false);
        letterheadLine(S + 14, phoneY, width - 14,
                       (manualAccount ? QStringLiteral("Telefono: uff. ")
                                      : QStringLiteral("Telefoni: uff. ")) +
                           firm.phone,
                       8, false);
        letterheadLine(WholeMm(S + 8.5), taxY, width - 9,
                       QStringLiteral("Cod. Fisc e Part. IVA ") + firm.taxNumber, 8, false);
        return;
    }
    const auto& h = paper.firmHeader;
    letterheadLine(S, T, width, h[1] + QLatin1Char(' ') + h[2], 12, true);
    letterheadLine(S, T + 4, width, h[3], 10, false);
    letterheadLine(S, T + 8, width, h[4] + QLatin1Char(' ') + h[5], 9, false);
    letterheadLine(S, T + 12, width, h[6], 9, false);
    letterheadLine(S, T + 16, width, h[7], 9, false);
}

void PrintAddresseeRight(const AccountPaper& paper, double S, double T) {
    const PreviewAddressee& a = paper.addressee;
    SetPrintFont(10, false);
    PrintAt(S + 122, T + 54, QStringLiteral("Spett.le Ditta"));
    SetPrintFont(10, true);
    PrintAt(S + 122, T + 59, a.Name1, 78);
    double y = T + 64;
    // A second name shorter than two characters is skipped and the address closes up: the street
    // is at T + 64 instead of T + 69, with the town 5 below it.
    if (a.Name2.size() >= 2) {
        PrintAt(S + 122, y, a.Name2, 78);
        y += 5;
    }
    SetPrintFont(10, false);
    PrintAt(S + 122, y, a.Street, 78);
    PrintAt(S + 122, y + 5, a.Town, 78);
}

void PrintAccountHeadingBoxes(double S, double T, const QString& accountNumber, int page, int pages,
                              const QString& transportDocRef) {
    SetPrintFont(10, false);
    DrawBoxAt(S, T + 44, 52, 5, plat::vbBlack, 1, kFalse);
    PrintAt(S + 5, T + 45, QStringLiteral("CONTO VENDITA N. ") + accountNumber);
    // Starts where the first box, 52 wide, ends, so the two share an edge; changing one width
    // means moving the other box and its text.
    DrawBoxAt(S + 52, T + 44, 30, 5, plat::vbBlack, 1, kFalse);
    PrintAt(S + 54, T + 45, QStringLiteral("pag. %1 di %2").arg(page).arg(pages));
    PrintAt(S + 5, T + 50, QStringLiteral("Rif Doc. ") + transportDocRef);
}

void PrintTotalsColumn(const QList<TotalsLine>& lines, double captionX, double amountEnd,
                       double amountWidth) {
    for (const TotalsLine& l : lines) {
        // Each line carries its own y, so a hidden one leaves its place blank and the others do
        // not move.
        if (!l.shown) continue;
        SetPrintFont(10, l.bold);
        PrintAt(captionX, l.y, l.caption);
        // A line's own right edge, when positive, replaces the column's. With an edge at 190 and a
        // width of 30, the amount's field starts at 160.
        const double end = l.amountEnd > 0 ? l.amountEnd : amountEnd;
        // The y is rounded just as PrintAt rounds the caption's, which keeps the two on one level.
        PrintRightAligned(end - amountWidth, WholeMm(l.y), amountWidth, FormatThousands2(l.amount));
    }
}

void PrintSideNotes(const QList<SideNote>& notes) {
    for (const SideNote& n : notes) {
        if (!n.shown) continue;
        SetPrintFont(10, true);
        PrintAt(n.x, n.y, n.text);
    }
}

QString LegalNoteLine1() {
    return QStringLiteral("Cessione Intercomunitaria non imponibile");
}

QString LegalNoteLine2() {
    return QStringLiteral("Articolo EX 41 comma 1 DDLL 331/93");
}

QString ExpensesFootnote() {
    return QStringLiteral("(*) rimborso spese accessorie (Rif. Ns. Ft. Separata)");
}
