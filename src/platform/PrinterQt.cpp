#include "platform/PrinterQt.h"

#include "platform/DocumentNames.h"
#include "platform/System.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPen>
#include <QPrinterInfo>

#include <cmath>

namespace plat {

namespace {
constexpr double kMmPerInch = 25.4;

bool& openWhenDone() {
    static bool on = false;
    return on;
}

std::function<void(const QString&)>& writtenHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

QPageLayout::Orientation qtOrientation(int orientation) {
    return orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}
} // namespace

QColor VbColor(qint32 color) {
    const quint32 c = static_cast<quint32>(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QtPrinterDevice::QtPrinterDevice(const QString& name, bool pdf)
    : name_(name), pdf_(pdf), printer_(QPrinter::HighResolution) {}

std::unique_ptr<QtPrinterDevice> QtPrinterDevice::systemPrinter(const QString& name,
                                                                const PrinterSettings& settings) {
    std::unique_ptr<QtPrinterDevice> d(new QtPrinterDevice(name, false));
    d->printer_.setPrinterName(name);
    d->printer_.setOutputFormat(QPrinter::NativeFormat);
    d->printer_.setFullPage(false);
    d->apply(settings);
    return d;
}

std::unique_ptr<QtPrinterDevice> QtPrinterDevice::pdfPrinter(const QString& name,
                                                             const QString& folder,
                                                             const PrinterSettings& settings) {
    std::unique_ptr<QtPrinterDevice> d(new QtPrinterDevice(name, true));
    d->folder_ = folder;
    d->printer_.setOutputFormat(QPrinter::PdfFormat);
    d->printer_.setResolution(kPdfPrinterDpi);
    d->printer_.setFullPage(false);
    d->printer_.setPageSize(QPageSize(QPageSize::A4));
    d->printer_.setPageMargins(PdfPrinterMarginsMm(), QPageLayout::Millimeter);
    d->printer_.setCreator(QStringLiteral("Velmor_2020"));
    d->apply(settings);
    return d;
}

void QtPrinterDevice::setOpenWhenDone(bool on) {
    openWhenDone() = on;
}

void QtPrinterDevice::setWrittenHandler(std::function<void(const QString& path)> handler) {
    writtenHandler() = std::move(handler);
}

QtPrinterDevice::~QtPrinterDevice() {
    abortDocument();
}

void QtPrinterDevice::apply(const PrinterSettings& settings) {
    if (settings.paperSize > 0) {
        const QPageSize::PageSizeId id = QPageSize::id(settings.paperSize);
        if (id != QPageSize::Custom) printer_.setPageSize(QPageSize(id));
    }
    if (settings.orientation == vbPRORPortrait || settings.orientation == vbPRORLandscape)
        printer_.setPageOrientation(qtOrientation(settings.orientation));
    if (settings.copies > 0) printer_.setCopyCount(settings.copies);
    if (settings.color == 1)
        printer_.setColorMode(QPrinter::GrayScale);
    else if (settings.color == 2)
        printer_.setColorMode(QPrinter::Color);
}

QSizeF QtPrinterDevice::printableSizeMm(int orientation) const {
    QPageLayout layout = printer_.pageLayout();
    layout.setOrientation(qtOrientation(orientation));
    return layout.paintRect(QPageLayout::Millimeter).size();
}

bool QtPrinterDevice::setOrientation(int orientation) {
    const QPageLayout::Orientation o = qtOrientation(orientation);
    if (printer_.pageLayout().orientation() == o) return true;
    return printer_.setPageOrientation(o);
}

QString QtPrinterDevice::nextPdfFileName() const {
    // A document without a name is named by the moment it was printed.
    QString base = DocumentFileBase(printer_.docName());
    if (base.isEmpty())
        base = QStringLiteral("Stampa_") +
               QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return UnusedPdfPath(folder_, base);
}

bool QtPrinterDevice::beginDocument(int orientation, QString* error) {
    if (painter_.isActive()) abortDocument();
    if (pdf_) {
        if (!QDir().mkpath(folder_)) {
            if (error) *error = QStringLiteral("Impossibile creare la cartella %1").arg(folder_);
            return false;
        }
        finalFile_ = nextPdfFileName();
        partFile_ = finalFile_ + QStringLiteral(".part");
        // The PDF's title is its file's name.
        printer_.setDocName(QFileInfo(finalFile_).completeBaseName());
        printer_.setOutputFileName(partFile_);
    }
    setOrientation(orientation);
    if (!painter_.begin(&printer_)) {
        if (error)
            *error = pdf_ ? QStringLiteral("Impossibile scrivere il file %1").arg(finalFile_)
                          : QStringLiteral("La stampante non accetta il documento");
        if (pdf_) QFile::remove(partFile_);
        return false;
    }
    return true;
}

bool QtPrinterDevice::beginNextPage(int orientation, QString* error) {
    if (!painter_.isActive()) {
        if (error) *error = QStringLiteral("nessun documento aperto");
        return false;
    }
    setOrientation(orientation);
    if (!printer_.newPage()) {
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
    const double k = printer_.resolution() / kMmPerInch; // dots per mm
    const QPointF p1(item.xMm * k, item.yMm * k);
    const QPointF p2(item.x2Mm * k, item.y2Mm * k);
    const QColor color = VbColor(item.color);
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    switch (item.kind) {
    case DrawnItem::Text:
        painter_.setFont(PrinterFont(item.fontName, item.fontSize, item.bold, item.italic));
        painter_.setPen(color);
        painter_.drawText(QPointF(p1.x(), (item.yMm + item.ascentMm) * k), item.text);
        break;
    case DrawnItem::Line:
        painter_.setPen(QPen(color, item.drawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.drawLine(p1, p2);
        break;
    case DrawnItem::Box:
        painter_.setPen(QPen(color, item.drawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(QRectF(p1, p2).normalized());
        break;
    case DrawnItem::FilledBox:
        painter_.setPen(QPen(color, item.drawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter_.setBrush(color);
        painter_.drawRect(QRectF(p1, p2).normalized());
        break;
    case DrawnItem::Ellipse:
        painter_.setPen(QPen(color, item.drawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawEllipse(p1, item.widthMm * k / 2, item.heightMm * k / 2);
        break;
    case DrawnItem::Picture:
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter_.drawImage(QRectF(p1, QSizeF(item.widthMm * k, item.heightMm * k)), item.image);
        break;
    }
    painter_.restore();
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
        if (!QFile::rename(partFile_, finalFile_)) {
            if (error) *error = QStringLiteral("Impossibile scrivere il file %1").arg(finalFile_);
            QFile::remove(partFile_);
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
    if (!painter_.isActive()) return;
    if (!pdf_) printer_.abort();
    painter_.end();
    if (pdf_) QFile::remove(partFile_);
}

} // namespace plat
