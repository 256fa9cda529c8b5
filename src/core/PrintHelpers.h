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
#include <QStringList>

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

// Prints the text without the blanks around it, centred on centreX at y.
bool PrintCentered(double y, const QString& text, double centreX);

// Prints the text so that it ends at x + width, at y.
bool PrintRightAligned(double x, double y, double width, const QString& text);
// A number is printed in its text form (system decimal character).
bool PrintRightAligned(double x, double y, double width, double number);

// Sets the line width and draws a line from (x, y) to (x + length, y) in the
// drawing colour; the line width stays set.
bool DrawHLine(double x, double y, double length, double lineWidth = 1);
// The same downwards, to (x, y + length); then the line width is 1 again.
bool DrawVLine(double x, double y, double length, double lineWidth = 1);

// Sets the line width and draws the rectangle from (x, y) to (x + w, y + h):
// the outline in the drawing colour, or (filled not 0) filled with `colour`.
// The line width stays set.
bool DrawBoxAt(double x, double y, double w, double h, qint32 colour, double lineWidth,
               short filled);

// Draws the approval oval (22 x 6.6 mm, line width OvalLineWidth) centred
// 19 mm left of rightX, at y, with `mark` in 8 points centred in it, then
// sets the line width back to 1 and the font size back to the one before,
// rounded to whole points (halves to even: 8.25 gives 8, 10.5 gives 10).
// Whether the oval is printed at all (PrintOval) is the caller's to decide:
// a document takes it, with the mark, into what it composes.
bool DrawOvalMark(double rightX, double y, const QString& mark);

// Prints the two footer lines of the traceability document above y, at
// x + 5 + SanitaryDocFromRight, in the current font.
bool PrintFooterLines(double y, double x);

// Texts fitted into a box.
//
// A text wider than its box is first printed in a smaller font, in half-point
// steps down to FittedTextFloorPoints; when it is still too wide at that size
// it goes on on the next lines of the same block, broken at blanks (a word
// wider than the box is broken between two characters). No character is ever
// left out: codes, VAT numbers, IBANs and legal references are printed whole.
// A block that may take several lines (`maxLines`) is first broken at the
// starting size and made smaller only when it needs more lines than that.
// The printer's current font (name, size, bold) is the starting point; the
// font size is given back afterwards. Positions and widths are in the
// printer's scale units.
constexpr double FittedTextFloorPoints = 7.0;

enum class TextAlign { Left, Right, Centre };

struct FittedText {
    double fontSize = 0;   // the size the lines are printed at
    double lineHeight = 0; // the height of one line at that size
    QStringList lines;     // at least one (an empty text is one empty line)
};

// How the text would be fitted into `width` on the current printer's font,
// in at most `maxLines` lines unless even the floor size needs more. A width
// not above 0 means no box: the text stays whole on one line.
FittedText FitTextToWidth(const QString& text, double width, int maxLines = 1);

// Prints the text fitted into the box whose first line starts at (x, y) and
// which is `width` wide; the next lines follow `lineStep` below each other
// (0: the height of a line in the font printed). Returns the number of lines
// used, so that a caller breaking pages can count them; a printer failure is
// kept by the printer (DocumentFailed, LastError).
int PrintFittedText(double x, double y, double width, const QString& text,
                    TextAlign align = TextAlign::Left, double lineStep = 0, int maxLines = 1);
// The same for a plan FitTextToWidth made (on the same font).
int PrintFittedLines(double x, double y, double width, const FittedText& fitted,
                     TextAlign align = TextAlign::Left, double lineStep = 0);

// The firm's own data for the built-in letterheads, all read from the firm
// header (Firm().FirmHeader, from the firm header file and the settings):
// nothing of another firm is ever printed. The office telephone is the
// number that follows "Tel" on the first header line that has one; the tax
// and VAT number is the first run of exactly eleven digits. Either is empty
// when the header holds none.
struct BuiltInLetterheadTexts {
    QString name;      // header line 1
    QString trade;     // header line 2
    QString market;    // header line 3
    QString phone;     // e.g. "0541 700000"
    QString taxNumber; // e.g. "01928374650"
};
BuiltInLetterheadTexts FirmLetterheadTexts();

// The current printer's name, or "nessuna stampante..." when it cannot be read.
QString CurrentPrinterName();
// Sets the window's caption to the printer's name, one blank and
// " - Verticale" (portrait) or " - Orizzontale".
void ShowPrinterInCaption(QWidget* window);
// "Stampante VERTICALE" when the printer is in portrait, else
// "Stampante ORIZZONTALE".
QString PrinterOrientationText();
