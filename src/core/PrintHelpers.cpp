/*
 * Places text, lines, boxes and fitted paragraphs on the current printer, and supplies the texts
 * about the firm and the printer. Each drawing routine fetches plat::CurrentPrinter() anew, so
 * font, draw width and position are state shared between calls, and measurements hold only for the
 * font set at that moment. InitPrinterPage comes first, as it sets millimetres, the document font
 * and the printable width kept in Printing(). Long text is broken by FitTextToWidth and drawn by
 * PrintFittedLines, which must find the same font name and style in place; both put the font size
 * back.
 */
#include "core/PrintHelpers.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/Vb.h"

#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

PrintValues gPrinting;

void resetPrinting() {
    gPrinting = PrintValues{};
    plat::ResetPrinters();
}

// The comma expression lets the registration run while the program's static objects are
// initialised, with no explicit call.
const bool registered = (registerStateReset(&resetPrinting), true);

// A 16-bit integer argument: rounded halves to even, as the layouts pass it.
double whole(double value) {
    return plat::CInt(value);
}

// A number in its text form, as VB prints it (up to 15 digits, the system's
// decimal character, no exponent for the sizes a document holds).
QString numberText(double value) {
    QString text = QString::number(value, 'g', 15);
    // Very large and very small values come out with an exponent and are written again in plain
    // form: 0.00001 gives "1e-05", then "0.000010000000000", and the trimming below leaves
    // "0.00001".
    if (text.contains(QLatin1Char('e'))) text = QString::number(value, 'f', 15);
    // Zeros are cut only when there is a decimal part, otherwise "100" would shrink to "1". The
    // system's character goes in last, as the tests look for ".".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        text.replace(QLatin1Char('.'), plat::SystemDecimalChar());
    }
    return text;
}

} // namespace

PrintValues& Printing() {
    (void)registered;
    return gPrinting;
}

void InitPrinterPage() {
    plat::Printer& p = plat::CurrentPrinter();
    // A new document: one that failed before and was never closed is let go.
    if (p.DocumentFailed()) p.KillDoc();
    // Steps run twice, as the documents were always prepared; every step
    // goes on after a failure of the printer.
    for (int pass = 0; pass < 2; ++pass) {
        p.Print(QString());
        p.setFontSize(static_cast<float>(Settings().DocumentFontSize));
        p.setScaleMode(plat::vbMillimeters);
        p.setFontName(Settings().DocumentFontName);
        p.setFontBold(true);
        bool overflow = false;
        // The side offset is taken off both edges, after the scale mode is set so that the result
        // is in millimetres: a scale width of 210 and an offset of 5 give 200. On overflow the
        // earlier PrintAreaWidth stays.
        const qint16 width =
            plat::CInt(p.ScaleWidth() - 2.0 * Settings().PrintSideOffset, &overflow);
        if (!overflow) Printing().PrintAreaWidth = width;
        if (pass == 0) plat::DoEvents();
    }
    p.setFontName(Settings().DocumentFontName);
}

// The font name, size and weight given here stay set on the printer afterwards, so later calls
// that take no font print with them.
void PrintTextAt(double x, double y, const QString& text, const QString& fontName, float fontSize,
                 short bold) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setCurrentX(whole(x));
    p.setCurrentY(whole(y));
    p.setFontName(fontName);
    p.setFontSize(fontSize);
    p.setFontBold(bold != 0);
    p.Print(text);
}

bool PrintCentered(double y, const QString& text, double centreX) {
    plat::Printer& p = plat::CurrentPrinter();
    const QString trimmed = plat::Trim(text);
    p.setCurrentY(whole(y));
    // The centre is rounded but the half width is not. The width is that of the trimmed text, so
    // outer blanks do not shift it: centre 100 and a text 30 wide start at 85.
    p.setCurrentX(whole(centreX) - p.TextWidth(trimmed) / 2);
    return p.Print(trimmed);
}

bool PrintRightAligned(double x, double y, double width, const QString& text) {
    plat::Printer& p = plat::CurrentPrinter();
    // Position and width are used unrounded. With x 10, width 50 and a text 20 wide, printing
    // starts at 40; a text wider than the box begins left of x.
    p.setCurrentX(x + width - p.TextWidth(text));
    p.setCurrentY(y);
    return p.Print(text);
}

bool PrintRightAligned(double x, double y, double width, double number) {
    return PrintRightAligned(x, y, width, numberText(number));
}

bool DrawHLine(double x, double y, double length, double lineWidth) {
    plat::Printer& p = plat::CurrentPrinter();
    if (!p.setDrawWidth(plat::CInt(lineWidth))) return false;
    const double x0 = whole(x), y0 = whole(y);
    // Start and length are rounded separately, so equal lengths stay equal wherever they start: x
    // 10.4 and length 20.4 draw from 10 to 30. The draw width stays set for the calls that follow.
    return p.Line(x0, y0, x0 + whole(length), y0);
}

bool DrawVLine(double x, double y, double length, double lineWidth) {
    plat::Printer& p = plat::CurrentPrinter();
    if (!p.setDrawWidth(plat::CInt(lineWidth))) return false;
    const double x0 = whole(x), y0 = whole(y);
    if (!p.Line(x0, y0, x0, y0 + whole(length))) return false;
    // Puts the draw width back to 1, which DrawHLine and DrawBoxAt do not do.
    return p.setDrawWidth(1);
}

bool DrawBoxAt(double x, double y, double w, double h, qint32 colour, double lineWidth,
               short filled) {
    plat::Printer& p = plat::CurrentPrinter();
    if (!p.setDrawWidth(plat::CInt(lineWidth))) return false;
    // The colour counts only for a filled box; the outline is drawn without it.
    if (filled != 0) return p.FilledBox(x, y, x + w, y + h, colour);
    return p.Box(x, y, x + w, y + h);
}

bool DrawOvalMark(double rightX, double y, const QString& mark) {
    plat::Printer& p = plat::CurrentPrinter();
    const double remembered = plat::RoundHalfEven(p.FontSize());
    // Set before the mark is measured, so that TextWidth and TextHeight below match the size it is
    // printed in.
    if (!p.setFontSize(8)) return false;
    // The centre lies 11 plus a gap of 8 left of rightX: for rightX 200 it is at 181.
    const double x = rightX - 11 - 8;
    if (!p.setDrawWidth(Settings().OvalLineWidth)) return false;
    if (!p.Circle(x, y, 11, plat::vbBlack, 0.3)) return false;
    p.setCurrentX(x - p.TextWidth(mark) / 2);
    p.setCurrentY(y - p.TextHeight(mark) / 2);
    if (!p.Print(mark)) return false;
    if (!p.setDrawWidth(1)) return false;
    return p.setFontSize(remembered);
}

bool PrintFooterLines(double y, double x) {
    plat::Printer& p = plat::CurrentPrinter();
    const double left = x + 5 + Settings().SanitaryDocFromRight;
    p.setCurrentX(left);
    p.setCurrentY(y - 10);
    if (!p.Print(Settings().SanitaryDocFooter1)) return false;
    // Printing moves the position, so the left edge is set again. With y 290 the two lines stand
    // at 280 and 284.
    p.setCurrentX(left);
    p.setCurrentY(y - 6);
    return p.Print(Settings().SanitaryDocFooter2);
}

namespace {

// Breaks the text into lines no wider than `width` on the printer's current
// font: at the last blank that fits, else (one word wider than the box)
// after the last character that fits. Each line holds at least one character.
QStringList breakIntoLines(const plat::Printer& p, const QString& text, double width) {
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (p.TextWidth(rest) <= width) {
            lines << rest;
            break;
        }
        // The longest head that fits (at least one character).
        int fits = 1;
        // Binary search for the longest head that fits, counting on a longer head never being
        // narrower. The whole rest is already known to be too wide, so the search stops one
        // character short of it.
        int lo = 1, hi = int(rest.size()) - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (p.TextWidth(rest.left(mid)) <= width) {
                fits = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // A surrogate pair stays together.
        if (fits < rest.size() && rest.at(fits).isLowSurrogate() && fits > 1) --fits;
        int cut = fits;
        // A head that ends right before a blank is whole words already. Otherwise the cut moves
        // back to the last blank: in "red apples" with 6 characters fitting, the next one is "p",
        // so the cut falls at 3 and "apples" is left. A blank at position 0 is ignored, as cutting
        // there would give an empty line.
        if (!rest.at(fits).isSpace()) {
            const int blank = int(rest.left(fits).lastIndexOf(QLatin1Char(' ')));
            if (blank > 0) cut = blank;
        }
        const QString line = rest.left(cut);
        int next = cut;
        // The blank the line was broken at is the break itself; other blanks stay.
        if (next < rest.size() && rest.at(next) == QLatin1Char(' ')) ++next;
        if (line.trimmed().isEmpty()) {
            // Only blanks before the break: keep going without an empty line.
            rest = rest.mid(next);
            continue;
        }
        lines << line;
        rest = rest.mid(next);
    }
    // Empty text still gives one line, so the result is never an empty list.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

} // namespace

FittedText FitTextToWidth(const QString& text, double width, int maxLines) {
    plat::Printer& p = plat::CurrentPrinter();
    const double start = p.FontSize();
    maxLines = std::max(1, maxLines);
    FittedText fitted;
    fitted.fontSize = start;
    fitted.lines << text;
    // Text that already fits, or a width of zero or less, keeps its single line and the starting
    // size.
    if (width > 0 && p.TextWidth(text) > width) {
        // A starting size already below the floor is its own floor, so fitting never enlarges the
        // text.
        const double floor = std::min(start, FittedTextFloorPoints);
        // The starting size first, then half-point steps below it, the floor
        // the last.
        double size = start;
        for (;;) {
            p.setFontSize(size);
            const QStringList lines = maxLines == 1 && p.TextWidth(text) <= width
                                          ? QStringList{text}
                                          : breakIntoLines(p, text, width);
            fitted.fontSize = size;
            fitted.lines = lines;
            // At the floor size the lines are accepted even when there are more than maxLines, so
            // no text is dropped and the caller may get a longer list than it asked for.
            if (lines.size() <= maxLines || size <= floor) break;
            // Steps land on half points even from an uneven start: 9.75 gives ceil(18.5) / 2 =
            // 9.5, and 9.5 gives 9.
            const double next = std::ceil(size * 2 - 1) / 2; // the next half point below
            size = std::max(floor, next < size ? next : size - 0.5);
        }
    }
    p.setFontSize(fitted.fontSize);
    // Measured at the fitted size on a fixed sample with a tall letter and a descender, so the
    // height does not depend on the text.
    fitted.lineHeight = p.TextHeight(QStringLiteral("Ag"));
    p.setFontSize(start);
    return fitted;
}

int PrintFittedLines(double x, double y, double width, const FittedText& fitted, TextAlign align,
                     double lineStep) {
    plat::Printer& p = plat::CurrentPrinter();
    const double start = p.FontSize();
    // The lines were broken at this size, so they must be measured and printed at it to stay
    // inside the width.
    p.setFontSize(fitted.fontSize);
    const double step = lineStep > 0 ? lineStep : fitted.lineHeight;
    double lineY = y;
    for (const QString& line : fitted.lines) {
        double lineX = x;
        // Each line is aligned by its own width. Without a positive width there is no box to align
        // in, and lines start at x.
        if (width > 0 && align == TextAlign::Right) lineX = x + width - p.TextWidth(line);
        if (width > 0 && align == TextAlign::Centre) lineX = x + (width - p.TextWidth(line)) / 2;
        p.setCurrentX(lineX);
        p.setCurrentY(lineY);
        p.Print(line);
        lineY += step;
    }
    p.setFontSize(start);
    // The count lets the caller move below the block: 3 lines from y 50 with step 4 stand at 50,
    // 54 and 58.
    return int(fitted.lines.size());
}

int PrintFittedText(double x, double y, double width, const QString& text, TextAlign align,
                    double lineStep, int maxLines) {
    return PrintFittedLines(x, y, width, FitTextToWidth(text, width, maxLines), align, lineStep);
}

BuiltInLetterheadTexts FirmLetterheadTexts() {
    const auto& h = Firm().FirmHeader;
    BuiltInLetterheadTexts t;
    t.name = h[1].trimmed();
    t.trade = h[2].trimmed();
    t.market = h[3].trimmed();
    // Skips anything but digits and "+" after "tel", then takes a run that starts and ends with a
    // digit: "Tel. e fax: 012/345 - int" gives "012/345".
    static const QRegularExpression phone(QStringLiteral("\\btel[^0-9+]*(\\+?[0-9][0-9 ./]*[0-9])"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The look-around refuses 11 digits cut out of a longer run.
    static const QRegularExpression elevenDigits(QStringLiteral("(?<![0-9])[0-9]{11}(?![0-9])"));
    for (size_t i = 1; i < h.size(); ++i) {
        // The first header line that matches wins; later lines are tried only while the field is
        // empty.
        if (t.phone.isEmpty()) {
            const QRegularExpressionMatch m = phone.match(h[i]);
            if (m.hasMatch()) t.phone = m.captured(1).trimmed();
        }
        if (t.taxNumber.isEmpty()) {
            const QRegularExpressionMatch m = elevenDigits.match(h[i]);
            if (m.hasMatch()) t.taxNumber = m.captured(0);
        }
    }
    return t;
}

QString CurrentPrinterName() {
    const plat::Printer& p = plat::CurrentPrinter();
    const QString name = p.DeviceName();
    if (!p.IsAvailable() || name.isEmpty()) return QStringLiteral("nessuna stampante...");
    return name;
}

void ShowPrinterInCaption(QWidget* window) {
    const QString orientation = plat::CurrentPrinter().Orientation() == plat::vbPRORPortrait
                                    ? QStringLiteral(" - Verticale")
                                    : QStringLiteral(" - Orizzontale");
    // A null window is allowed: the caption is skipped, but waiting events are still handled
    // below.
    if (window) window->setWindowTitle(CurrentPrinterName() + QStringLiteral(" ") + orientation);
    plat::DoEvents();
}

QString PrinterOrientationText() {
    // Any orientation other than portrait is reported as horizontal.
    return plat::CurrentPrinter().Orientation() == plat::vbPRORPortrait
               ? QStringLiteral("Stampante VERTICALE")
               : QStringLiteral("Stampante ORIZZONTALE");
}
