/*
 * Turns drawing calls (text, lines, boxes, ellipses, pictures) into items placed in millimetres
 * and hands them to the device. Position, font, colour, scale mode and orientation persist between
 * calls; the first item drawn opens the document, NewPage carries it on and EndDoc closes it.
 * Texts are measured through a store of font metrics, so a text measured for alignment and then
 * printed is not shaped twice. A failure aborts the document and makes further drawing return
 * false until EndDoc or KillDoc clears it. It is told in a message box, or noted in the print run
 * in force, which gathers the failures of several documents into one text.
 */
#include "platform/Printer.h"

#include "platform/Dialogs.h"
#include "platform/DocumentNames.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace plat {

namespace {

constexpr double kMmPerInch = 25.4;

// A measured text as the width store keeps it: the text (shared, never
// copied) and its hash, worked out once per lookup. Documents measure
// thousands of texts; Qt's own string hash costs more than the lookup.
struct MeasuredText {
    QString text;
    // Must be hashOf(text): equality and qHash trust it and never work it out again.
    size_t hash;

    static size_t hashOf(QStringView text) {
        // 64-bit multiply-fold over 8 bytes at a time: quick and well spread
        // for the store's few thousand texts.
        constexpr quint64 k = 0x9E3779B97F4A7C15ull;
        // The 128-bit product is folded by xor of its two halves, so that the high bits, where
        // multiplication mixes best, reach the low ones a hash table picks its bucket by.
        auto fold = [](quint64 a, quint64 b) {
            const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
            return quint64(r) ^ quint64(r >> 64);
        };
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const size_t size = size_t(text.size()) * sizeof(char16_t);
        // The length goes in first, so texts that differ only in trailing zero characters start
        // from different values.
        quint64 h = fold(size ^ k, k);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            quint64 word;
            // Copied rather than read through a cast pointer: text data is only sure to be aligned
            // for 2-byte characters.
            std::memcpy(&word, bytes + i, 8);
            h = fold(h ^ word, k);
        }
        // What is left after the whole words, filled up with zero bytes. "12,50" is 5 characters
        // or 10 bytes: one word of 8, then a tail of 2.
        if (i < size) {
            quint64 word = 0;
            std::memcpy(&word, bytes + i, size - i);
            h = fold(h ^ word, k ^ size);
        }
        return size_t(fold(h, k));
    }
};

// The hash turns away nearly every different text at once. The sizes are compared before the
// bytes, so memcmp never reads past the shorter text.
bool operator==(const MeasuredText& a, const MeasuredText& b) {
    return a.hash == b.hash && a.text.size() == b.text.size() &&
           std::memcmp(a.text.constData(), b.text.constData(),
                       size_t(a.text.size()) * sizeof(QChar)) == 0;
}

size_t qHash(const MeasuredText& t, size_t seed) {
    return t.hash ^ seed;
}

// The characters amounts are written with, in the order of
// Printer::MetricsCache::Font::amountAdvances.
constexpr char16_t kAmountCharacters[] = u"0123456789.,-";

// The index of the character in kAmountCharacters ("7" gives 7, "," gives 11), or -1 when amounts
// do not use it. The two orders must stay the same: the advances are filled by the array's order
// and read back by this index.
int amountCharacter(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    switch (c) {
    case u'.':
        return 10;
    case u',':
        return 11;
    case u'-':
        return 12;
    default:
        return -1;
    }
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QStringList splitLines(const QString& text) {
    // Nearly every text drawn is one line: no pattern to run for it.
    if (!hasLineBreak(text)) return {text};
    // "\r\n" stands first among the choices so that the pair counts as one break: "a\r\nb" is two
    // lines, not three. A text ending with a break yields an empty last line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

struct FontTwin {
    const char* windowsName;
    const char* twin;
};
// Read in both directions: PrinterFontFamily goes from the Windows name to the twin, and Fonts()
// offers the Windows name when the twin is installed.
constexpr FontTwin kTwins[] = {
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
};

} // namespace

// Only a whole name matches, in any case: "arial" becomes "Liberation Sans", while "Arial Narrow"
// passes through as it is.
QString PrinterFontFamily(const QString& fontName) {
    const QString name = fontName.trimmed();
    for (const FontTwin& t : kTwins)
        if (name.compare(QLatin1String(t.windowsName), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.twin);
    return name;
}

QFont PrinterFont(const QString& fontName, double points, bool bold, bool italic) {
    QFont f(PrinterFontFamily(fontName));
    // QFont refuses a size of zero or less, so such a size becomes one point.
    f.setPointSizeF(points > 0 ? points : 1.0);
    f.setBold(bold);
    f.setItalic(italic);
    // Without kerning a character's advance does not depend on its neighbour, which is what lets
    // summedAmountAdvance add up single advances.
    f.setKerning(false);
    // Printer text is measured and placed on the font's design widths.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// How many units of a scale mode make a millimetre: twips give 1440 / 25.4, about 56.7. The
// resolution counts for pixels only. Zero marks an unknown mode; setScaleMode refuses it, which
// keeps drawItem from dividing by zero.
double UnitsPerMillimetre(int scaleMode, int dotsPerInch) {
    switch (scaleMode) {
    case vbTwips:
        return 1440.0 / kMmPerInch;
    case vbPoints:
        return 72.0 / kMmPerInch;
    case vbPixels:
        return dotsPerInch / kMmPerInch;
    case vbInches:
        return 1.0 / kMmPerInch;
    case vbMillimeters:
        return 1.0;
    case vbCentimeters:
        return 0.1;
    default:
        return 0;
    }
}

// ---- Printer ------------------------------------------------------------------

// Documents switch between a handful of fonts for nearly every text they
// draw; each font's metrics and measured texts are kept while the device
// stays the same, so switching back costs no new font and no new shaping.
struct Printer::MetricsCache {
    struct Font {
        QFontMetricsF metrics;
        // Texts measured in this font, in two generations: when the recent
        // ones fill up they become the older ones, so the texts a run of
        // documents repeats (captions, names, headings) stay measured while
        // texts seen once (the prefixes tried when a text is fitted) go.
        QHash<MeasuredText, double> advances;
        QHash<MeasuredText, double> olderAdvances;
        // Amounts (digits, ".", "," and "-"), nearly every one a text of its
        // own, are measured as the sum of their characters' advances when
        // the font measures every pair of those characters as the sum of the
        // two (no kerning between them): known at the first amount measured.
        // Advances are whole 64ths of a pixel, so the sum is the shaped
        // width to the last bit.
        enum class Amounts { Unknown, Summed, Shaped };
        Amounts amounts = Amounts::Unknown;
        std::array<double, 13> amountAdvances{};
    };
    // The device the metrics were made for. It is only compared: when the printer's metrics device
    // is another one, fontMetrics() drops the whole store, since widths hold for one device.
    QPaintDevice* device = nullptr;
    QHash<QString, std::shared_ptr<Font>> fonts; // by fontKey()
    // The font in force and what it was looked up by.
    std::shared_ptr<Font> current;
    QString fontName;
    double fontSize = 0;
    bool bold = false, italic = false;

    // The separator keeps a name ending in digits from running into the size, and 17 significant
    // digits tell any two doubles apart, so two different fonts never share a key.
    static QString fontKey(const QString& name, double size, bool bold, bool italic) {
        return name + QLatin1Char('\x1f') + QString::number(size, 'g', 17) +
               QLatin1Char(bold ? 'B' : '-') + QLatin1Char(italic ? 'I' : '-');
    }
};

Printer::Printer(std::unique_ptr<PrinterDevice> device) : device_(std::move(device)) {}

// A document still open is closed, not thrown away. The message box is switched off first, so
// destroying a printer never stops on a dialog; a print run in force still gets the failure noted.
Printer::~Printer() {
    if (open_) {
        reportFailures_ = false;
        EndDoc();
    }
}

QString Printer::DeviceName() const {
    return device_->isAvailable() ? device_->deviceName() : QString();
}

double Printer::unitsPerMm() const {
    return UnitsPerMillimetre(scaleMode_, device_->resolution());
}

bool Printer::setScaleMode(int mode) {
    if (UnitsPerMillimetre(mode, device_->resolution()) <= 0)
        return fail(QStringLiteral("ScaleMode %1 non valido").arg(mode));
    // The position keeps its place on the paper: x 1440 in twips becomes 2.54 in centimetres. It
    // must be turned into millimetres before the mode changes and back afterwards, since both
    // conversions go by the mode in force.
    const double xMm = toMm(x_), yMm = toMm(y_);
    scaleMode_ = mode;
    x_ = fromMm(xMm);
    y_ = fromMm(yMm);
    return true;
}

double Printer::ScaleWidth() const {
    return fromMm(device_->isAvailable() ? device_->printableSizeMm(orientation_).width() : 0);
}

double Printer::ScaleHeight() const {
    return fromMm(device_->isAvailable() ? device_->printableSizeMm(orientation_).height() : 0);
}

double Printer::CurrentX() const {
    return x_;
}
double Printer::CurrentY() const {
    return y_;
}
void Printer::setCurrentX(double x) {
    x_ = x;
}
void Printer::setCurrentY(double y) {
    y_ = y;
}

bool Printer::setFontName(const QString& name) {
    if (name.trimmed().isEmpty()) return fail(QStringLiteral("Nome del font vuoto"));
    fontName_ = name.trimmed();
    return true;
}

bool Printer::setFontSize(double points) {
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused too.
    if (!(points > 0) || points > 2048)
        return fail(QStringLiteral("Dimensione del font non valida"));
    fontSize_ = points;
    return true;
}

QStringList Printer::Fonts() const {
    QStringList names = QFontDatabase::families();
    // The twins are looked for in this copy, so the Windows names added to the list below do not
    // count as installed families.
    const QStringList installed = names;
    for (const FontTwin& t : kTwins) {
        const QString w = QString::fromLatin1(t.windowsName);
        if (installed.contains(QString::fromLatin1(t.twin), Qt::CaseInsensitive) &&
            !names.contains(w, Qt::CaseInsensitive))
            names.append(w);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

bool Printer::setDrawWidth(int dots) {
    if (dots < 1 || dots > 32767) return fail(QStringLiteral("DrawWidth non valido"));
    drawWidth_ = dots;
    return true;
}

int Printer::Orientation() const {
    return device_->isAvailable() ? orientation_ : 0;
}

// The device gets the orientation when a document or a page begins, so a change in the middle of a
// page shows from the next NewPage on. ScaleWidth and ScaleHeight follow it at once.
bool Printer::setOrientation(int orientation) {
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape)
        return fail(QStringLiteral("Orientamento %1 non valido").arg(orientation));
    orientation_ = orientation;
    return true;
}

// Gives the metrics of the font now set and leaves that font in metrics_->current, which
// textWidthMm relies on. The fields are compared one by one so that the usual case, an unchanged
// font, builds no key. The reference holds until a call that finds another font or device.
const QFontMetricsF& Printer::fontMetrics() const {
    QPaintDevice* device = device_->metricsDevice();
    if (!metrics_ || metrics_->device != device) {
        metrics_ = std::make_unique<MetricsCache>();
        metrics_->device = device;
    }
    MetricsCache& c = *metrics_;
    if (!c.current || c.fontName != fontName_ || c.fontSize != fontSize_ || c.bold != bold_ ||
        c.italic != italic_) {
        const QString key = MetricsCache::fontKey(fontName_, fontSize_, bold_, italic_);
        // At 64 fonts the store starts afresh rather than growing without end. A font already in
        // it never causes this, so switching among known fonts keeps their measured texts.
        if (c.fonts.size() >= 64 && !c.fonts.contains(key)) c.fonts.clear();
        std::shared_ptr<MetricsCache::Font>& font = c.fonts[key];
        if (!font)
            font = std::make_shared<MetricsCache::Font>(MetricsCache::Font{
                QFontMetricsF(PrinterFont(fontName_, fontSize_, bold_, italic_), device),
                {},
                {},
                MetricsCache::Font::Amounts::Unknown,
                {}});
        c.current = font;
        c.fontName = fontName_;
        c.fontSize = fontSize_;
        c.bold = bold_;
        c.italic = italic_;
    }
    return c.current->metrics;
}

QSizeF Printer::lineMetricsMm() const {
    const QFontMetricsF& fm = fontMetrics();
    const double mmPerDot = kMmPerInch / device_->resolution();
    return QSizeF(fm.height() * mmPerDot, fm.ascent() * mmPerDot);
}

// The advance in device pixels of a text made only of amount characters, or nothing when the text
// must be shaped. The cache must already have its current font, so fontMetrics() is called first.
std::optional<double> Printer::summedAmountAdvance(MetricsCache& cache, const QString& line) {
    MetricsCache::Font& font = *cache.current;
    using Amounts = MetricsCache::Font::Amounts;
    if (font.amounts == Amounts::Shaped) return std::nullopt;
    for (const QChar c : line)
        if (amountCharacter(c.unicode()) < 0) return std::nullopt;
    if (font.amounts == Amounts::Unknown) {
        // One less than the array's size, which counts the literal's closing zero: 13 characters.
        const qsizetype n = std::size(kAmountCharacters) - 1;
        for (qsizetype a = 0; a < n; ++a)
            font.amountAdvances[size_t(a)] =
                font.metrics.horizontalAdvance(QString(QChar(kAmountCharacters[a])));
        font.amounts = Amounts::Summed;
        // Tries up to 13 * 13 pairs, once per font. One pair whose width differs from the sum of
        // its two characters sends every later amount in this font to shaping, and the outer
        // condition then ends the search.
        for (qsizetype a = 0; a < n && font.amounts == Amounts::Summed; ++a)
            for (qsizetype b = 0; b < n; ++b) {
                const QChar pair[] = {QChar(kAmountCharacters[a]), QChar(kAmountCharacters[b])};
                if (font.metrics.horizontalAdvance(QString(pair, 2)) !=
                    font.amountAdvances[size_t(a)] + font.amountAdvances[size_t(b)]) {
                    font.amounts = Amounts::Shaped;
                    break;
                }
            }
        if (font.amounts == Amounts::Shaped) return std::nullopt;
    }
    double sum = 0;
    for (const QChar c : line)
        sum += font.amountAdvances[size_t(amountCharacter(c.unicode()))];
    return sum;
}

double Printer::textWidthMm(const QString& line) const {
    if (line.isEmpty()) return 0;
    // Comes before any use of metrics_: this call creates the store and puts the present font in
    // it.
    const QFontMetricsF& fm = fontMetrics();
    // Right-aligned amounts are measured before they are printed, as sums
    // of their characters where the font allows it (summedAmountAdvance);
    // other texts repeat from document to document: each is shaped once
    // per font.
    MetricsCache::Font& font = *metrics_->current;
    if (const std::optional<double> summed = summedAmountAdvance(*metrics_, line))
        return *summed * kMmPerInch / device_->resolution();
    double advance = 0;
    MeasuredText key{line, MeasuredText::hashOf(line)};
    if (const auto it = font.advances.constFind(key); it != font.advances.constEnd()) {
        advance = *it;
    } else {
        // A text found among the older ones is put back among the recent ones below, so a text in
        // regular use outlives each change of generation.
        const auto older = font.olderAdvances.constFind(key);
        advance = older != font.olderAdvances.constEnd() ? *older : fm.horizontalAdvance(line);
        // With 4096 recent texts the older generation is dropped and the recent one takes its
        // place, so a font holds at most 8192. The width was copied out above, because the move
        // makes the iterator into the older texts invalid.
        if (font.advances.size() >= 4096) {
            font.olderAdvances = std::move(font.advances);
            font.advances = {};
        }
        font.advances.insert(std::move(key), advance);
    }
    return advance * kMmPerInch / device_->resolution();
}

double Printer::TextWidth(const QString& text) const {
    if (!hasLineBreak(text)) return fromMm(textWidthMm(text));
    double widest = 0;
    for (const QString& line : splitLines(text))
        widest = std::max(widest, textWidthMm(line));
    return fromMm(widest);
}

// Counts lines, not characters: an empty text is one line high, and "a\r\n" is two.
double Printer::TextHeight(const QString& text) const {
    const qsizetype lines = hasLineBreak(text) ? splitLines(text).size() : 1;
    return fromMm(lineMetricsMm().width() * double(lines));
}

// Only records the reason: an open document stays open and can be drawn on. failDocument is the
// one that ends it.
bool Printer::fail(const QString& error) {
    lastError_ = error;
    return false;
}

// Ends the document for good: with failed_ set, ensureDocument turns every later drawing call
// away. The device's abortDocument is also called when the document never began (no printer, or
// beginDocument failed), so a device must bear that.
void Printer::failDocument(const QString& error) {
    lastError_ = error.isEmpty() ? QStringLiteral("errore della stampante") : error;
    device_->abortDocument();
    open_ = false;
    failed_ = true;
    page_ = 0;
    // A document begun again in place of a failed one that was thrown away
    // unclosed (a layout that prepares its page twice) fails for the same
    // reason: that failure has been told.
    const bool toldAlready = beginAgain_ && lastError_ == toldError_;
    beginAgain_ = false;
    // A print run takes the failure whatever reportFailures_ says, and no message box interrupts
    // the run.
    if (PrintRun* run = PrintRun::Current()) {
        if (!toldAlready) run->NoteFailure(device_->deviceName(), lastError_);
        toldError_ = lastError_;
    } else if (reportFailures_ && !toldAlready) {
        // Remembered only when it is really told: a failure kept quiet here can still be shown if
        // it comes up again.
        toldError_ = lastError_;
        const QString name = device_->deviceName();
        MsgBox(QStringLiteral(
                   "Stampa non riuscita sulla stampante \"%1\": il documento e' stato annullato.")
                       .arg(name) +
                   QStringLiteral("\r\n") + lastError_,
               vbCritical, QStringLiteral(" Errore di stampa"));
    }
}

QString Printer::FailureReason() const {
    return lastError_.isEmpty() ? QStringLiteral("errore della stampante") : lastError_;
}

// Opens the document at the first thing drawn, so a printer that is only measured with starts
// none. After a failure it returns false without telling it again.
bool Printer::ensureDocument() {
    if (failed_) return fail(lastError_);
    if (open_) return true;
    QString error;
    if (!device_->isAvailable()) {
        failDocument(QStringLiteral("nessuna stampante"));
        return false;
    }
    device_->setDocumentName(documentName_.isEmpty() ? CurrentDocumentName() : documentName_);
    if (!device_->beginDocument(orientation_, &error)) {
        failDocument(error);
        return false;
    }
    open_ = true;
    page_ = 1;
    // The new document did begin, so a failure from here on is a new one and is told even when its
    // reason is the same as before.
    beginAgain_ = false;
    return true;
}

// Every item goes through here. It carries both the units it was drawn in and millimetres: x 1440
// in twips gives xMm 25.4. The document is opened first, since that sets the page number the item
// takes. DrawWidth is in dots and is not converted.
bool Printer::drawItem(DrawnItem item) {
    if (!ensureDocument()) return false;
    const double u = unitsPerMm();
    item.page = page_;
    item.scaleMode = scaleMode_;
    item.xMm = item.x / u;
    item.yMm = item.y / u;
    item.x2Mm = item.x2 / u;
    item.y2Mm = item.y2 / u;
    item.widthMm = item.width / u;
    item.heightMm = item.height / u;
    item.drawWidth = drawWidth_;
    QString error;
    if (!device_->draw(item, &error)) {
        failDocument(error);
        return false;
    }
    return true;
}

// Each line after the first starts at x 0, not where the text began. With a line height of 240,
// "A\r\nB" printed from (500, 0) puts A at (500, 0) and B at (0, 240); the position ends at (0,
// 480), or just after B when newLine is false.
bool Printer::Print(const QString& text, bool newLine) {
    if (!ensureDocument()) return false;
    const QSizeF metrics = lineMetricsMm();
    const double lineHeight = fromMm(metrics.width());
    const QStringList lines = splitLines(text);
    bool ok = true;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            x_ = 0;
            y_ += lineHeight;
        }
        const QString& line = lines[i];
        const double width = fromMm(textWidthMm(line));
        // An empty line draws nothing but still moves the position down.
        if (!line.isEmpty()) {
            DrawnItem item;
            item.kind = DrawnItem::Text;
            item.x = x_;
            item.y = y_;
            item.width = width;
            item.height = lineHeight;
            item.text = line;
            item.fontName = fontName_;
            item.fontSize = fontSize_;
            item.bold = bold_;
            item.italic = italic_;
            item.ascentMm = metrics.height();
            item.color = foreColor_;
            // After a failure the loop goes on: the remaining lines are turned away by
            // ensureDocument, while the position moves as if they had been printed.
            if (!drawItem(std::move(item))) ok = false;
        }
        if (i == lines.size() - 1 && !newLine) x_ += width;
    }
    if (newLine) {
        x_ = 0;
        y_ += lineHeight;
    }
    return ok;
}

bool Printer::Line(double x1, double y1, double x2, double y2, qint32 color) {
    return drawFigure(DrawnItem::Line, x1, y1, x2, y2, color);
}

bool Printer::Box(double x1, double y1, double x2, double y2, qint32 color) {
    return drawFigure(DrawnItem::Box, x1, y1, x2, y2, color);
}

bool Printer::FilledBox(double x1, double y1, double x2, double y2, qint32 color) {
    return drawFigure(DrawnItem::FilledBox, x1, y1, x2, y2, color);
}

bool Printer::drawFigure(DrawnItem::Kind kind, double x1, double y1, double x2, double y2,
                         qint32 color) {
    DrawnItem item;
    item.kind = kind;
    // The corners stay in the order given. A box from (10, 10) to (4, 6) keeps x 10 with a width
    // of 6, so its right edge is not x plus width.
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    // A line keeps its direction in its size; a box's size is never negative.
    const bool line = kind == DrawnItem::Line;
    item.width = line ? x2 - x1 : std::abs(x2 - x1);
    item.height = line ? y2 - y1 : std::abs(y2 - y1);
    // -1 asks for the printer's current colour.
    item.color = color == -1 ? foreColor_ : color;
    // The current position moves to the figure's end.
    x_ = x2;
    y_ = y2;
    return drawItem(std::move(item));
}

// The radius is the longer half-axis and the aspect is height over width. With radius 100, aspect
// 0.5 gives 200 wide by 100 high, and aspect 2 gives 100 wide by 200 high. An aspect of zero,
// below zero or NaN draws a circle.
bool Printer::Circle(double x, double y, double radius, qint32 color, double aspect) {
    if (!(aspect > 0)) aspect = 1.0;
    double rx = std::abs(radius), ry = std::abs(radius);
    if (aspect < 1)
        ry = rx * aspect;
    else
        rx = ry / aspect;
    DrawnItem item;
    item.kind = DrawnItem::Ellipse;
    item.x = x;
    item.y = y;
    item.width = 2 * rx;
    item.height = 2 * ry;
    item.color = color == -1 ? foreColor_ : color;
    x_ = x;
    y_ = y;
    return drawItem(std::move(item));
}

// Unlike the figures, a picture leaves the current position where it was. An empty image is
// refused before the document is opened, and does not end one already open.
bool Printer::PaintPicture(const QImage& image, double x, double y, double width, double height) {
    if (image.isNull()) return fail(QStringLiteral("Immagine vuota"));
    DrawnItem item;
    item.kind = DrawnItem::Picture;
    item.x = x;
    item.y = y;
    item.x2 = x + width;
    item.y2 = y + height;
    item.width = width;
    item.height = height;
    item.image = image;
    return drawItem(std::move(item));
}

// Called before anything is drawn, it opens the document and goes straight on to page 2, leaving
// the first page blank. The new page takes the orientation set by now.
bool Printer::NewPage() {
    if (!ensureDocument()) return false;
    QString error;
    if (!device_->beginNextPage(orientation_, &error)) {
        failDocument(error);
        return false;
    }
    ++page_;
    x_ = 0;
    y_ = 0;
    return true;
}

bool Printer::EndDoc() {
    x_ = 0;
    y_ = 0;
    // Cleared before the device is asked to close, so a failure in closing always counts as a new
    // one.
    beginAgain_ = false;
    toldError_.clear();
    // The failure was dealt with when it happened. The caller gets false once, and the printer is
    // ready for a new document.
    if (failed_) {
        failed_ = false;
        return false;
    }
    // Nothing was drawn, so there is no document to close, and that counts as success.
    if (!open_) return true;
    QString error;
    const bool ok = device_->endDocument(&error);
    open_ = false;
    page_ = 0;
    if (!ok) {
        failDocument(error);
        // failDocument sets failed_ to block further drawing, but this document is already over;
        // left set, it would block the next one.
        failed_ = false;
        return false;
    }
    return true;
}

bool Printer::KillDoc() {
    if (open_) device_->abortDocument();
    // Must be read before failed_ is cleared. toldError_ is left alone, unlike in EndDoc, so that
    // failDocument can recognise the same failure when the document is begun again.
    beginAgain_ = failed_;
    open_ = false;
    failed_ = false;
    page_ = 0;
    x_ = 0;
    y_ = 0;
    return true;
}

// The earlier setting is saved and put back at the end, so these can be nested. The error is
// cleared so that a reason read later comes from this stretch of printing. Only the message box is
// held back: a print run still gets its notes.
FailuresToldByCaller::FailuresToldByCaller(Printer& printer)
    : printer_(printer), before_(printer.ReportsFailures()) {
    printer_.setReportFailures(false);
    printer_.ClearError();
}

FailuresToldByCaller::~FailuresToldByCaller() {
    printer_.setReportFailures(before_);
}

namespace {
// The innermost run alive, or null. No lock guards it, so runs and the printing they cover belong
// on one thread.
PrintRun* currentRun = nullptr;

// Up to twelve names, then how many more.
QString listedNames(const QStringList& names) {
    // Fifteen names show as the first twelve followed by " e altri 3".
    constexpr int kShown = 12;
    QString text = names.mid(0, kShown).join(QStringLiteral(", "));
    if (names.size() > kShown)
        text += QStringLiteral(" e altri ") + QString::number(names.size() - kShown);
    return text;
}
} // namespace

// Runs nest: each remembers the one before it and puts it back when it ends, so they must end in
// the reverse order of their start.
PrintRun::PrintRun() : outer_(currentRun) {
    currentRun = this;
}

PrintRun::~PrintRun() {
    currentRun = outer_;
}

PrintRun* PrintRun::Current() {
    return currentRun;
}

// Keeps the printer of the first failure only, and each different reason once, in the order they
// came: twenty documents failing alike give one reason.
void PrintRun::NoteFailure(const QString& printerName, const QString& reason) {
    if (failures_++ == 0) printer_ = printerName;
    if (!reasons_.contains(reason)) reasons_ << reason;
}

// Empty only when no failure was noted and nothing is listed as not printed. Documents can be
// listed without a failure noted; the printer name and the reason then fall back to general words.
QString PrintRun::FailureText() const {
    if (failures_ == 0 && notPrinted_.isEmpty()) return QString();
    const QString crlf = QStringLiteral("\r\n");
    const QString name = printer_.isEmpty() ? QStringLiteral("nessuna stampante") : printer_;
    // The name is filled in before the reasons are joined on, so a "%1" inside a reason stays as
    // it is. The lists below are added in the same way.
    QString text =
        QStringLiteral("Stampa non riuscita sulla stampante \"%1\": ").arg(name) +
        (reasons_.isEmpty() ? QStringLiteral("errore della stampante") : reasons_.join(crlf));
    text += crlf + QStringLiteral("Non stampati (%1): ").arg(notPrinted_.size()) +
            (notPrinted_.isEmpty() ? QStringLiteral("nessuno") : listedNames(notPrinted_));
    text += crlf + QStringLiteral("Stampati (%1): ").arg(printed_.size()) +
            (printed_.isEmpty() ? QStringLiteral("nessuno") : listedNames(printed_));
    return text;
}

} // namespace plat
