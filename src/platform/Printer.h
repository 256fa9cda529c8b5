#pragma once
// The printer every document is drawn on, with the VB printer's rules:
// - a current position (CurrentX, CurrentY) in the scale units in force
//   (millimetres, twips, points, inches, centimetres or printer dots), counted
//   from the top-left corner of the printable area of the page;
// - Print(text) draws the text with its top-left corner at the current
//   position and then moves to the start of the next line;
// - the font (FontName, FontSize in fractional points, FontBold, FontItalic),
//   the line width (DrawWidth, in printer dots) and the drawing colour stay
//   set until changed;
// - a document starts with the first thing drawn and ends with EndDoc (sent
//   to the printer) or KillDoc (thrown away); NewPage starts the next page;
// - Orientation (1 portrait, 2 landscape) applies from the next page begun.
//
// What the printer does with the drawing is its device's business
// (PrinterDevice): a real printer or a PDF file (PrinterQt.h), or a recording
// of every page and item for the tests (PrinterRecording.h).
//
// A document that cannot be started, continued or finished is thrown away
// (KillDoc) and the failure is reported in a message box once; drawing on it
// does nothing until EndDoc or KillDoc closes it, so no half-done job is left
// open. Operations return false on failure and keep the reason (LastError).

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace plat {

// ScaleMode values (VB).
enum VbScaleMode : int {
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3, // printer dots
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
};

// Orientation values (VB).
enum VbPrinterOrientation : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };

// VB colours are &H00BBGGRR.
constexpr qint32 vbBlack = 0x000000;
constexpr qint32 vbWhite = 0xFFFFFF;
constexpr qint32 vbRed = 0x0000FF;

// The font family printed for a font name: "Arial", "Courier New", "Courier"
// and "Times New Roman" print with their metric twins Liberation Sans,
// Liberation Mono and Liberation Serif (same widths), so a layout measured
// on this computer comes out as on the one it was designed on. Other names
// are kept (the font system finds the nearest installed font).
QString PrinterFontFamily(const QString& fontName);
// The font a text is printed and measured with.
QFont PrinterFont(const QString& fontName, double points, bool bold, bool italic);

// Units of a scale mode in one millimetre (dots at the given resolution for
// vbPixels); 0 for a scale mode the printer does not know.
double UnitsPerMillimetre(int scaleMode, int dotsPerInch);

// The settings a printer's driver keeps for a document. 0 means "the
// printer's own".
struct PrinterSettings {
    int paperSize = 0;   // Windows paper code (9 = A4, 8 = A3, 1 = Letter, ...)
    int orientation = 0; // 1 portrait, 2 landscape
    int copies = 0;
    int color = 0; // 1 monochrome, 2 colour
};

// One thing drawn on a page.
struct DrawnItem {
    enum Kind { Text, Line, Box, FilledBox, Ellipse, Picture };
    Kind kind = Text;
    int page = 0; // 1 = first page of the document

    // In the scale units in force when it was drawn (scaleMode):
    //  Text: x, y the top-left corner; width, height the text's size.
    //  Line: from (x, y) to (x2, y2).  Box / FilledBox: corners (x, y), (x2, y2).
    //  Ellipse: centre (x, y); width, height the full width and height.
    //  Picture: top-left (x, y); width, height the size on the page.
    double x = 0, y = 0, x2 = 0, y2 = 0, width = 0, height = 0;
    int scaleMode = vbMillimeters;

    // The same, in millimetres from the top-left of the printable area.
    double xMm = 0, yMm = 0, x2Mm = 0, y2Mm = 0, widthMm = 0, heightMm = 0;

    // Text items: the text and its font; ascentMm places the baseline.
    QString text;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    double ascentMm = 0;

    int drawWidth = 1; // line width in printer dots
    qint32 color = vbBlack;
    QImage image; // Picture items
};

// What a printer does with a document. Positions are millimetres from the
// top-left of the printable area.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;

    // The printer's name; "" when it cannot be read (isAvailable false).
    virtual QString deviceName() const = 0;
    virtual bool isAvailable() const { return true; }
    virtual int resolution() const = 0; // dots per inch
    // The printable area of the page in the orientation (1 or 2), in mm.
    virtual QSizeF printableSizeMm(int orientation) const = 0;
    // The device fonts are measured on (its resolution is the printer's).
    virtual QPaintDevice* metricsDevice() = 0;

    virtual bool beginDocument(int orientation, QString* error) = 0;
    virtual bool beginNextPage(int orientation, QString* error) = 0;
    virtual bool draw(const DrawnItem& item, QString* error) = 0;
    virtual bool endDocument(QString* error) = 0;
    virtual void abortDocument() = 0;
    // The file the last document ended was written to ("" when none).
    virtual QString outputFile() const { return QString(); }
    // The name the next documents carry in the printer's queue.
    virtual void setDocumentName(const QString& name) { (void)name; }
};

class Printer {
public:
    explicit Printer(std::unique_ptr<PrinterDevice> device);
    // A document still open is ended (sent), as the program's end does.
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    PrinterDevice& device() { return *device_; }
    const PrinterDevice& device() const { return *device_; }

    // "" when the printer cannot be read.
    QString DeviceName() const;
    bool IsAvailable() const { return device_->isAvailable(); }

    // ---- scale and position ---------------------------------------------
    int ScaleMode() const { return scaleMode_; }
    bool setScaleMode(int mode); // false (unchanged) for an unknown mode
    // The printable width and height of the page, in the scale units.
    double ScaleWidth() const;
    double ScaleHeight() const;
    double CurrentX() const;
    double CurrentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    // ---- font, line and colour --------------------------------------------
    QString FontName() const { return fontName_; }
    bool setFontName(const QString& name); // an empty name is refused
    double FontSize() const { return fontSize_; }
    bool setFontSize(double points); // not above 0 is refused
    bool FontBold() const { return bold_; }
    void setFontBold(bool on) { bold_ = on; }
    bool FontItalic() const { return italic_; }
    void setFontItalic(bool on) { italic_ = on; }
    // Font names the printer can print with.
    QStringList Fonts() const;

    int DrawWidth() const { return drawWidth_; }
    bool setDrawWidth(int dots); // below 1 is refused
    qint32 ForeColor() const { return foreColor_; }
    void setForeColor(qint32 color) { foreColor_ = color; }

    // ---- page ---------------------------------------------------------------
    // 1 portrait, 2 landscape; 0 when the printer cannot be read.
    int Orientation() const;
    bool setOrientation(int orientation); // 1 or 2, else refused
    // The page being drawn (1 = first), 0 when no document is open.
    int Page() const { return page_; }
    bool DocumentOpen() const { return open_; }
    // A document failed and was thrown away, and neither EndDoc nor KillDoc
    // has closed it yet (drawing on it does nothing).
    bool DocumentFailed() const { return failed_; }

    // ---- measuring (current font, scale units) -------------------------------
    double TextWidth(const QString& text) const;  // the widest line
    double TextHeight(const QString& text) const; // lines x the line height

    // ---- drawing ------------------------------------------------------------
    // Draws the text at the current position. With newLine the position then
    // moves to the start of the next line (x = 0, y + one line); without it
    // (VB's trailing ";") x moves past the text. Line breaks in the text
    // start new lines at x = 0. An empty text draws nothing but moves down.
    bool Print(const QString& text = QString(), bool newLine = true);
    // Lines and boxes in the colour given, or the drawing colour when -1; the
    // current position moves to (x2, y2).
    bool Line(double x1, double y1, double x2, double y2, qint32 color = -1);
    bool Box(double x1, double y1, double x2, double y2, qint32 color = -1);
    bool FilledBox(double x1, double y1, double x2, double y2, qint32 color = -1);
    // An ellipse centred on (x, y). With aspect (height to width) up to 1 the
    // radius is the horizontal one and the vertical one is radius x aspect;
    // above 1 the radius is the vertical one. The position moves to (x, y).
    bool Circle(double x, double y, double radius, qint32 color = -1, double aspect = 1.0);
    // The image stretched into the rectangle.
    bool PaintPicture(const QImage& image, double x, double y, double width, double height);

    bool NewPage();
    // Sends the document; true also when none was open. False when the
    // document failed or its output was not produced whole (a PDF file on a
    // full disk): nothing may then be counted as printed.
    bool EndDoc();
    bool KillDoc(); // throws the document away

    // ---- failures -------------------------------------------------------------
    QString LastError() const { return lastError_; }
    void ClearError() { lastError_.clear(); }
    // Whether a failed document is reported in a message box (on by default;
    // callers that report failures their own way turn it off, best with
    // FailuresToldByCaller). Within a PrintRun no failure has a box of its own.
    void setReportFailures(bool on) { reportFailures_ = on; }
    bool ReportsFailures() const { return reportFailures_; }
    // Why the last document failed: LastError, or "errore della stampante"
    // when the printer gave no reason.
    QString FailureReason() const;
    // The name the next documents carry in the printer's queue (and as the
    // PDF printer's file name and title). Without one they carry the name
    // given last to NameDocuments (DocumentNames.h).
    void setDocumentName(const QString& name) { documentName_ = name; }
    // The file the last document was written to (PDF printer), else "".
    QString LastOutputFile() const { return device_->outputFile(); }

private:
    double unitsPerMm() const;
    double toMm(double units) const { return units / unitsPerMm(); }
    double fromMm(double mm) const { return mm * unitsPerMm(); }
    bool ensureDocument();
    bool drawItem(DrawnItem item);
    // A line, box or filled box from (x1, y1) to (x2, y2).
    bool drawFigure(DrawnItem::Kind kind, double x1, double y1, double x2, double y2, qint32 color);
    bool fail(const QString& error);
    void failDocument(const QString& error);
    QSizeF lineMetricsMm() const; // (line height, ascent)
    double textWidthMm(const QString& line) const;
    struct MetricsCache;
    // The width of an amount in the font in force as the sum of its
    // characters' advances, where the font allows it (MetricsCache::Font);
    // nothing for any other text.
    static std::optional<double> summedAmountAdvance(MetricsCache& cache, const QString& line);
    // The metrics of the font in force, made again only when the font or the
    // device changes (documents measure every amount they right-align).
    const QFontMetricsF& fontMetrics() const;

    std::unique_ptr<PrinterDevice> device_;
    int scaleMode_ = vbTwips;
    double x_ = 0, y_ = 0; // current position, in the scale units
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool bold_ = false, italic_ = false;
    int drawWidth_ = 1;
    qint32 foreColor_ = vbBlack;
    int orientation_ = vbPRORPortrait;
    bool open_ = false;
    bool failed_ = false; // the open document failed and was thrown away
    int page_ = 0;
    bool reportFailures_ = true;
    QString lastError_;
    // The failure last told, and whether the next document begins in place
    // of a failed one thrown away without EndDoc: the same failure of that
    // document is not told again.
    QString toldError_;
    bool beginAgain_ = false;
    QString documentName_;
    mutable std::unique_ptr<MetricsCache> metrics_;
};

// While it lives, the printer shows no box of its own for a failed document:
// the caller tells the failure, naming the document it hit. The last failure
// is forgotten at the start; at the end the printer reports as it did
// before, so that a print and the run around it may each hold one.
class FailuresToldByCaller {
public:
    explicit FailuresToldByCaller(Printer& printer);
    ~FailuresToldByCaller();
    FailuresToldByCaller(const FailuresToldByCaller&) = delete;
    FailuresToldByCaller& operator=(const FailuresToldByCaller&) = delete;

private:
    Printer& printer_;
    bool before_;
};

// A run of documents printed one after another (every invoice of the day,
// say), whose printer failures are told once for the whole run rather than
// in a box for each document. While a run lives, no printer shows a box for
// a failed document: the run keeps the printer's name and why, and its owner,
// which knows the documents, marks each one printed or not and tells the
// run's one message (FailureText). A run begun within another keeps the
// failures of its own documents; the outer run is back when it ends.
class PrintRun {
public:
    PrintRun();
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    // How many documents failed on a printer during the run so far.
    int Failures() const { return failures_; }
    // Each document of the run, as the agent knows it ("fattura 00041 del
    // cliente 00123"), after its print.
    void Printed(const QString& document) { printed_ << document; }
    void NotPrinted(const QString& document) { notPrinted_ << document; }
    // "" when no document failed. Otherwise one text: the printer and why it
    // failed (each other reason on a line of its own), then the documents not
    // printed and those printed.
    QString FailureText() const;

    // The run printer failures go to now; nullptr outside a run.
    static PrintRun* Current();
    // A printer's failed document (Printer does it).
    void NoteFailure(const QString& printerName, const QString& reason);

private:
    PrintRun* outer_;
    QString printer_;
    QStringList reasons_;
    int failures_ = 0;
    QStringList printed_, notPrinted_;
};

} // namespace plat
