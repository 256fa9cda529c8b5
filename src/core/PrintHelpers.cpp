#include "core/PrintHelpers.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/Vb.h"

#include <QWidget>

namespace {

PrintValues gPrinting;

void resetPrinting() {
    gPrinting = PrintValues{};
    plat::ResetPrinters();
}

const bool registered = (registerStateReset(&resetPrinting), true);

// A 16-bit integer argument: rounded halves to even, as the layouts pass it.
double whole(double value) {
    return plat::CInt(value);
}

// A number in its text form, as VB prints it (up to 15 digits, the system's
// decimal character, no exponent for the sizes a document holds).
QString numberText(double value) {
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) text = QString::number(value, 'f', 15);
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
        const qint16 width =
            plat::CInt(p.ScaleWidth() - 2.0 * Settings().PrintSideOffset, &overflow);
        if (!overflow) Printing().PrintAreaWidth = width;
        if (pass == 0) plat::DoEvents();
    }
    p.setFontName(Settings().DocumentFontName);
}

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

bool PrintCentered(double y, QString& text, double centreX) {
    plat::Printer& p = plat::CurrentPrinter();
    text = plat::Trim(text);
    p.setCurrentY(whole(y));
    p.setCurrentX(whole(centreX) - p.TextWidth(text) / 2);
    return p.Print(text);
}

bool PrintRightAligned(double x, double y, double width, const QString& text) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setCurrentX(x + width - p.TextWidth(text));
    p.setCurrentY(y);
    return p.Print(text);
}

bool PrintRightAligned(double x, double y, double width, double number) {
    return PrintRightAligned(x, y, width, numberText(number));
}

bool DrawHLine(double x, double y, double length, qint32, double lineWidth) {
    plat::Printer& p = plat::CurrentPrinter();
    if (!p.setDrawWidth(plat::CInt(lineWidth))) return false;
    const double x0 = whole(x), y0 = whole(y);
    return p.Line(x0, y0, x0 + whole(length), y0);
}

bool DrawVLine(double x, double y, double length, qint32, double lineWidth) {
    plat::Printer& p = plat::CurrentPrinter();
    if (!p.setDrawWidth(plat::CInt(lineWidth))) return false;
    const double x0 = whole(x), y0 = whole(y);
    if (!p.Line(x0, y0, x0, y0 + whole(length))) return false;
    return p.setDrawWidth(1);
}

bool DrawBoxAt(double x, double y, double w, double h, qint32 colour, double lineWidth,
               short filled) {
    plat::Printer& p = plat::CurrentPrinter();
    if (!p.setDrawWidth(plat::CInt(lineWidth))) return false;
    if (filled != 0) return p.FilledBox(x, y, x + w, y + h, colour);
    return p.Box(x, y, x + w, y + h);
}

bool DrawOvalMark(qint32, double& x, double y) {
    if (Settings().PrintOval == 0) return true;
    plat::Printer& p = plat::CurrentPrinter();
    const double remembered = plat::RoundHalfEven(p.FontSize());
    if (!p.setFontSize(8)) return false;
    x = x - 11 - 8;
    if (!p.setDrawWidth(Settings().OvalLineWidth)) return false;
    if (!p.Circle(x, y, 11, plat::vbBlack, 0.3)) return false;
    const QString mark = Settings().ApprovalMark;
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
    p.setCurrentX(left);
    p.setCurrentY(y - 6);
    return p.Print(Settings().SanitaryDocFooter2);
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
    if (window) window->setWindowTitle(CurrentPrinterName() + QStringLiteral(" ") + orientation);
    plat::DoEvents();
}

QString PrinterOrientationText() {
    return plat::CurrentPrinter().Orientation() == plat::vbPRORPortrait
               ? QStringLiteral("Stampante VERTICALE")
               : QStringLiteral("Stampante ORIZZONTALE");
}
