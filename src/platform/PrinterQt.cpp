/*
 * Draws documents with one QPainter on a QPrinter, which is either a system printer or a PDF file.
 * A document is open while the painter is active: beginDocument starts it, draw and beginNextPage
 * fail with a reason outside it, and endDocument or abortDocument ends it. A PDF is drawn under a
 * temporary name and takes its final name only after its content has been checked and synced. The
 * path is published after that, so a failed document leaves lastOutput_ empty.
 */
#include "platform/PrinterQt.h"

#include "platform/DocumentNames.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/WriteSteps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPen>
#include <QPrinterInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace plat {

namespace {
constexpr double kMmPerInch = 25.4;

// One setting shared by all devices; returning a reference lets the same function read and set it.
bool& openWhenDone() {
    static bool on = false;
    return on;
}

// Empty until a handler is set, which endDocument tests before calling it.
std::function<void(const QString&)>& writtenHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

// Every value other than 2 gives portrait, so callers that treat 0 as "unset" must filter it
// first.
QPageLayout::Orientation qtOrientation(int orientation) {
    return orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Whether the disk holding the folder has (next to) no room left.
bool diskFull(const QString& folder) {
#ifdef Q_OS_UNIX
    struct statvfs st {};
    // A disk that cannot be queried counts as not full, so the caller falls back to its general
    // reason.
    if (::statvfs(QFile::encodeName(folder).constData(), &st) != 0) return false;
    // Below 64 KiB counts as full: with 4096-byte blocks, 15 free blocks (61440 bytes) are full
    // and 16 (65536) are not.
    return quint64(st.f_bavail) * quint64(st.f_frsize) < 64 * 1024;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

// Makes sure the PDF file the painter ended is whole and on the disk. The
// PDF engine does not report a failed write, so a disk that fills up or a
// folder that goes away mid-document leaves a short or empty file behind a
// painter that ended well: the file must end with the PDF trailer, and its
// data is synced to the disk before it is put in place. `fault` is a test
// fault's reason for a file made short on purpose. False, with the reason.
bool checkPdfWritten(const QString& part, const QString& folder, const QString& fault,
                     QString* why) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(part).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = FileErrorText(errno, part);
        return false;
    }
    // Closes the descriptor on every return below, the failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *why = FileErrorText(errno, part);
        return false;
    }
    // The trailer ("%%EOF" and a line end) closes the last kilobyte.
    QByteArray tail(qsizetype(std::min<off_t>(st.st_size, 1024)), '\0');
    // A 5000-byte file is read from offset 3976, a 300-byte one whole from 0. An empty file skips
    // the read and fails the trailer test below.
    const ssize_t got = tail.isEmpty() ? 0
                                       : ::pread(fd, tail.data(), size_t(tail.size()),
                                                 st.st_size - off_t(tail.size()));
    // A short read fails as well as a missing trailer. The reason is the most specific one known:
    // the test fault, then a full disk, then the byte count.
    if (got != ssize_t(tail.size()) || !tail.contains("%%EOF")) {
        if (!fault.isEmpty())
            *why = fault;
        else if (diskFull(folder))
            *why = FileErrorText(ENOSPC);
        else
            *why = QStringLiteral("file incompleto (%1 byte scritti)").arg(qint64(st.st_size));
        return false;
    }
    QString commitFault;
    if (writer::FaultAt(WriteStage::Commit, part, &commitFault)) {
        *why = commitFault;
        return false;
    }
    // Must come before endDocument renames the file, so that the final name is not given to data
    // still waiting to be written.
    if (::fsync(fd) != 0) {
        *why = FileErrorText(errno, part);
        return false;
    }
    return true;
#else
    Q_UNUSED(folder);
    QFile f(part);
    // The trailer mark alone is five bytes, so a smaller file cannot be whole.
    if (!fault.isEmpty() || !f.open(QIODevice::ReadOnly) || f.size() < 5) {
        *why = fault.isEmpty() ? QStringLiteral("file incompleto") : fault;
        return false;
    }
    // The lower bound of 0 keeps the offset valid for files under 1024 bytes.
    f.seek(std::max<qint64>(0, f.size() - 1024));
    if (!f.readAll().contains("%%EOF")) {
        *why = QStringLiteral("file incompleto");
        return false;
    }
    return true;
#endif
}

// What a test fault at writing makes of the PDF file: a disk that filled up
// part-way leaves its first half.
QString shortenForFault(const QString& part) {
    QString why;
    // An empty result means no fault. The flush stage is asked only when the write stage has none.
    if (!writer::FaultAt(WriteStage::Write, part, &why) &&
        !writer::FaultAt(WriteStage::Flush, part, &why))
        return QString();
    // A 5001-byte file is cut to 2500, which loses the trailer, so checkPdfWritten rejects it and
    // gives the reason returned here.
    QFile::resize(part, QFileInfo(part).size() / 2);
    return why;
}

} // namespace

QColor VbColor(qint32 color) {
    // Unsigned, so the shifts are plain bit moves. 0x0000FF gives red 255, green 0, blue 0; the
    // top byte is ignored.
    const quint32 c = static_cast<quint32>(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QtPrinterDevice::QtPrinterDevice(const QString& name, bool pdf,
                                 std::function<void(QPrinter&)> setup)
    : name_(name), pdf_(pdf), setup_(std::move(setup)) {}

namespace {
int& madeCount() {
    static int made = 0;
    return made;
}
} // namespace

int QtPrinterDevice::printersMade() {
    return madeCount();
}

// The QPrinter is made and set up on first use, then kept, so setup_ runs once per device. Even a
// measuring call can be the one that makes it.
QPrinter& QtPrinterDevice::printer() const {
    if (!printer_) {
        ++madeCount();
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        setup_(*printer_);
    }
    return *printer_;
}

std::unique_ptr<QtPrinterDevice> QtPrinterDevice::systemPrinter(const QString& name,
                                                                const PrinterSettings& settings) {
    // The name and settings are captured by value because the setup runs later, when the arguments
    // may be gone.
    return std::unique_ptr<QtPrinterDevice>(
        new QtPrinterDevice(name, false, [name, settings](QPrinter& p) {
            p.setPrinterName(name);
            p.setOutputFormat(QPrinter::NativeFormat);
            p.setFullPage(false);
            apply(p, settings);
        }));
}

std::unique_ptr<QtPrinterDevice> QtPrinterDevice::pdfPrinter(const QString& name,
                                                             const QString& folder,
                                                             const PrinterSettings& settings) {
    std::unique_ptr<QtPrinterDevice> d(new QtPrinterDevice(name, true, [settings](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setResolution(kPdfPrinterDpi);
        p.setFullPage(false);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageMargins(PdfPrinterMarginsMm(), QPageLayout::Millimeter);
        p.setCreator(QStringLiteral("Velmor_2020"));
        // Applied last, so a known paper size in the settings replaces the A4 set above.
        apply(p, settings);
    }));
    d->folder_ = folder;
    return d;
}

void QtPrinterDevice::setOpenWhenDone(bool on) {
    openWhenDone() = on;
}

void QtPrinterDevice::setWrittenHandler(std::function<void(const QString& path)> handler) {
    writtenHandler() = std::move(handler);
}

// Throws away a document still open, ending the painter while its printer still exists.
QtPrinterDevice::~QtPrinterDevice() {
    abortDocument();
}

void QtPrinterDevice::apply(QPrinter& printer, const PrinterSettings& settings) {
    if (settings.paperSize > 0) {
        const QPageSize::PageSizeId id = QPageSize::id(settings.paperSize);
        // A paper code Qt does not know maps to Custom; the printer then keeps the paper it has.
        if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
    }
    if (settings.orientation == vbPRORPortrait || settings.orientation == vbPRORLandscape)
        printer.setPageOrientation(qtOrientation(settings.orientation));
    if (settings.copies > 0) printer.setCopyCount(settings.copies);
    if (settings.color == 1)
        printer.setColorMode(QPrinter::GrayScale);
    else if (settings.color == 2)
        printer.setColorMode(QPrinter::Color);
}

QSizeF QtPrinterDevice::printableSizeMm(int orientation) const {
    // Works on a copy of the layout, so measuring the other orientation does not turn the
    // printer's page.
    QPageLayout layout = printer().pageLayout();
    layout.setOrientation(qtOrientation(orientation));
    return layout.paintRect(QPageLayout::Millimeter).size();
}

bool QtPrinterDevice::setOrientation(int orientation) {
    const QPageLayout::Orientation o = qtOrientation(orientation);
    if (printer().pageLayout().orientation() == o) return true;
    return printer().setPageOrientation(o);
}

QString QtPrinterDevice::nextPdfFileName() const {
    // A document without a name is named by the moment it was printed.
    QString base = DocumentFileBase(printer().docName());
    if (base.isEmpty())
        base = QStringLiteral("Stampa_") +
               QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return UnusedPdfPath(folder_, base);
}

bool QtPrinterDevice::beginDocument(int orientation, QString* error) {
    // A document still open is discarded, not sent; the painter cannot begin again while active.
    if (painter_.isActive()) abortDocument();
    if (pdf_) {
        // Cleared first, so a document that fails does not leave the previous file's path as its
        // output.
        lastOutput_.clear();
        if (!QDir().mkpath(folder_)) {
            if (error) *error = QStringLiteral("Impossibile creare la cartella %1").arg(folder_);
            return false;
        }
        // Must precede setDocName below, because the file name is derived from the document name.
        finalFile_ = nextPdfFileName();
        // A temporary name the start-up clean-up knows, should the program
        // be stopped while the document is drawn.
        partFile_ = writer::TemporaryPath(finalFile_);
        // The PDF's title is its file's name.
        printer().setDocName(QFileInfo(finalFile_).completeBaseName());
        printer().setOutputFileName(partFile_);
        QString why;
        if (writer::FaultAt(WriteStage::Open, partFile_, &why)) {
            if (error) *error = cannotWrite(why);
            return false;
        }
    }
    setOrientation(orientation);
    // Cleared so that an older error is not reported as the cause, and copied right after the
    // failure before other calls can change it.
    errno = 0;
    if (!painter_.begin(&printer())) {
        const int failure = errno;
        if (error)
            *error = pdf_ ? cannotWrite(FileErrorText(failure, partFile_))
                          : QStringLiteral("La stampante non accetta il documento");
        if (pdf_) QFile::remove(partFile_);
        return false;
    }
    return true;
}

// Names the final file, the one the user expects, rather than the temporary one.
QString QtPrinterDevice::cannotWrite(const QString& why) const {
    return QStringLiteral("Impossibile scrivere il file %1: %2").arg(finalFile_, why);
}

bool QtPrinterDevice::beginNextPage(int orientation, QString* error) {
    if (!painter_.isActive()) {
        if (error) *error = QStringLiteral("nessun documento aperto");
        return false;
    }
    // Set before newPage, since the orientation belongs to the page about to begin.
    setOrientation(orientation);
    if (!printer().newPage()) {
        if (error) *error = QStringLiteral("La stampante non accetta una nuova pagina");
        return false;
    }
    return true;
}

bool QtPrinterDevice::draw(const DrawnItem& item, QString* error) {
    if (!painter_.isActive()) {
        if (error) *error = QStringLiteral("nessun documento aperto");
        return false;
    }
    // At 600 dots per inch k is about 23.62, so 25.4 mm lands on dot 600.
    const double k = printer().resolution() / kMmPerInch; // dots per mm
    const QPointF p1(item.xMm * k, item.yMm * k);
    const QPointF p2(item.x2Mm * k, item.y2Mm * k);
    const QColor color = VbColor(item.color);
    // Paired with restore below, so one item's pen, brush, font and hints do not carry over to the
    // next.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    switch (item.kind) {
    case DrawnItem::Text:
        painter_.setFont(PrinterFont(item.fontName, item.fontSize, item.bold, item.italic));
        painter_.setPen(color);
        // drawText places the baseline, while the item holds the top edge: a top at 10 mm with an
        // ascent of 3 mm is drawn at 13 mm.
        painter_.drawText(QPointF(p1.x(), (item.yMm + item.ascentMm) * k), item.text);
        break;
    case DrawnItem::Line:
        painter_.setPen(QPen(color, item.drawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.drawLine(p1, p2);
        break;
    case DrawnItem::Box:
        painter_.setPen(QPen(color, item.drawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter_.setBrush(Qt::NoBrush);
        // The corners may come in any order: (50, 40) to (10, 20) becomes a 40 by 20 box at (10,
        // 20).
        painter_.drawRect(QRectF(p1, p2).normalized());
        break;
    case DrawnItem::FilledBox:
        // The outline is drawn too, so the filled area reaches half the line width beyond the
        // corners.
        painter_.setPen(QPen(color, item.drawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter_.setBrush(color);
        painter_.drawRect(QRectF(p1, p2).normalized());
        break;
    case DrawnItem::Ellipse:
        painter_.setPen(QPen(color, item.drawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.setBrush(Qt::NoBrush);
        // drawEllipse takes radii, hence the halves: a width of 20 mm is passed as 10 mm in dots.
        painter_.drawEllipse(p1, item.widthMm * k / 2, item.heightMm * k / 2);
        break;
    case DrawnItem::Picture:
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter_.drawImage(QRectF(p1, QSizeF(item.widthMm * k, item.heightMm * k)), item.image);
        break;
    }
    painter_.restore();
    // The painting calls above return no status; a PDF that could not be written is found in
    // endDocument.
    return true;
}

bool QtPrinterDevice::endDocument(QString* error) {
    if (!painter_.isActive()) {
        if (error) *error = QStringLiteral("nessun documento aperto");
        return false;
    }
    if (!painter_.end()) {
        if (error) *error = QStringLiteral("Il documento non e' stato completato");
        if (pdf_) QFile::remove(partFile_);
        return false;
    }
    if (pdf_) {
        lastOutput_.clear();
        // Shared ending for failures up to the rename, while the file still has its temporary
        // name.
        auto failed = [&](const QString& why) {
            if (error) *error = cannotWrite(why);
            QFile::remove(partFile_);
            return false;
        };
        QString why;
        // The arguments are evaluated first, so a test fault has already shortened the file when
        // the check reads it.
        if (!checkPdfWritten(partFile_, folder_, shortenForFault(partFile_), &why))
            return failed(why);
        if (writer::FaultAt(WriteStage::Rename, partFile_, &why)) return failed(why);
        if (std::rename(QFile::encodeName(partFile_).constData(),
                        QFile::encodeName(finalFile_).constData()) != 0)
            return failed(FileErrorText(errno, finalFile_));
        // A name the disk may not keep is no whole file on the disk.
        if (!writer::SyncFolderOf(finalFile_, &why)) {
            // The temporary name no longer exists after the rename, so the final file is removed
            // here instead of through failed().
            QFile::remove(finalFile_);
            if (error) *error = cannotWrite(why);
            return false;
        }
        lastOutput_ = finalFile_;
        // Where no viewer opens the file, its path is the only sign of it.
        if (writtenHandler()) writtenHandler()(finalFile_);
        if (openWhenDone()) OpenDocument(finalFile_);
    }
    return true;
}

void QtPrinterDevice::abortDocument() {
    // Does nothing after a finished document, so the destructor leaves a completed PDF in place.
    if (!painter_.isActive()) return;
    // Aborted before the painter ends, because ending it normally would complete the job. Uses
    // printer_ directly so that no printer is made just to abort.
    if (!pdf_ && printer_) printer_->abort();
    painter_.end();
    // Removed only after the painter has ended and let go of the file.
    if (pdf_) QFile::remove(partFile_);
}

} // namespace plat
