#pragma once
// The drawing helpers every printed document is made with. They draw on the
// current printer (plat::CurrentPrinter()) in millimetres once
// InitPrinterPage has prepared it, and leave the printer's font, line width
// and position as they set them: callers that need a particular font or line
// width set it on each call. Ending pages and documents is the caller's
// business.
//
// Integer positions are 16-bit as the layouts keep them: fractions given to
// them are rounded (halves to even). The helpers that report a printer
// failure return false; InitPrinterPage, PrintTextAt and the printer-name
// texts go on past every failure.

#include <QString>

class QWidget;

// Program-wide values of the printed documents.
struct PrintValues {
    // The length in millimetres of a full-width rule drawn from
    // x = PrintSideOffset: the printable width less twice PrintSideOffset,
    // set by InitPrinterPage. The transport and sanitary document layouts set
    // it to their own page width and centre texts on half of it.
    qint16 PrintAreaWidth = 0;
};
PrintValues& Printing();

// Prepares the current printer for a document: document font
// (DocumentFontName, DocumentFontSize) in bold, scale in millimetres; sets
// PrintAreaWidth. Lets pending window events run.
void InitPrinterPage();

// Moves to (x, y), sets the font name, size and bold (they stay set) and
// prints the text there (top-left corner at (x, y)).
void PrintTextAt(double x, double y, const QString& text, const QString& fontName, float fontSize,
                 short bold);

// Trims the blanks around the caller's text (the caller's variable changes)
// and prints it centred on centreX at y.
bool PrintCentered(double y, QString& text, double centreX);

// Prints the text so that it ends at x + width, at y.
bool PrintRightAligned(double x, double y, double width, const QString& text);
// A number is printed in its text form (system decimal character).
bool PrintRightAligned(double x, double y, double width, double number);

// Sets the line width and draws a line from (x, y) to (x + length, y) in the
// drawing colour; the line width stays set. The fourth argument is not used.
bool DrawHLine(double x, double y, double length, qint32 unused, double lineWidth);
// The same downwards, to (x, y + length); then the line width is 1 again.
bool DrawVLine(double x, double y, double length, qint32 unused, double lineWidth);

// Sets the line width and draws the rectangle from (x, y) to (x + w, y + h):
// the outline in the drawing colour, or (filled not 0) filled with `colour`.
// The line width stays set.
bool DrawBoxAt(double x, double y, double w, double h, qint32 colour, double lineWidth,
               short filled);

// When PrintOval is on: lowers the caller's x by 19, draws the approval oval
// (22 x 6.6 mm, line width OvalLineWidth) centred on the new (x, y) with
// ApprovalMark in 8 points centred in it, then sets the line width back to 1
// and the font size back to the one before, rounded to whole points (halves
// to even: 8.25 gives 8, 10.5 gives 10). When PrintOval is off it does
// nothing. The first argument is not used.
bool DrawOvalMark(qint32 unused, double& x, double y);

// Prints the two footer lines of the traceability document above y, at
// x + 5 + SanitaryDocFromRight, in the current font.
bool PrintFooterLines(double y, double x);

// The current printer's name, or "nessuna stampante..." when it cannot be read.
QString CurrentPrinterName();
// Sets the window's caption to the printer's name, one blank and
// " - Verticale" (portrait) or " - Orizzontale".
void ShowPrinterInCaption(QWidget* window);
// "Stampante VERTICALE" when the printer is in portrait, else
// "Stampante ORIZZONTALE".
QString PrinterOrientationText();
