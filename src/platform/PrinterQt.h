#pragma once
// The printers that really print: a printer of the system (a QPainter on a
// QPrinter bound to it) and the program's PDF printer, which writes each
// document to a new file in a folder (the PDF folder of the program folder).
//
// A device makes its QPrinter only when something needs it (a measure, a
// document): making a QPrinter asks the print system for its printers, even
// for a PDF file, and a printer that is only named (a caption) never prints.

#include "platform/Printer.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <functional>
#include <memory>

namespace plat {

// The PDF printer's sheet: its resolution and the margins it keeps free
// (as a laser printer does).
constexpr int kPdfPrinterDpi = 600;
inline QMarginsF PdfPrinterMarginsMm() {
    return QMarginsF(4, 4, 4, 4);
}

class QtPrinterDevice : public PrinterDevice {
public:
    // A printer of the system, by its name as QPrinterInfo lists it, with the
    // paper, orientation and copies given (0 = the printer's own).
    static std::unique_ptr<QtPrinterDevice> systemPrinter(const QString& name,
                                                          const PrinterSettings& settings = {});
    // The PDF printer called `name`: every document becomes a new file in
    // `folder` (created when missing), named after the document
    // (DocumentNames.h; "Stampa_" with the date and time when it has no
    // name), never over an earlier file, with the same title. The file
    // appears only when the document ends, whole and synced to the disk; a
    // document thrown away leaves no file. A file that could not be written
    // whole (a full disk, a folder gone) fails the document's end with the
    // file's name and the reason, and leaves nothing behind. The test faults
    // of the file writer (WriteFault, TextFile.h) hit the PDF files too: at
    // opening, at writing (the file is left half written, as a disk filling
    // up leaves it), at the sync and at the rename.
    static std::unique_ptr<QtPrinterDevice> pdfPrinter(const QString& name, const QString& folder,
                                                       const PrinterSettings& settings = {});
    ~QtPrinterDevice() override;

    QString deviceName() const override { return name_; }
    int resolution() const override { return printer().resolution(); }
    QSizeF printableSizeMm(int orientation) const override;
    QPaintDevice* metricsDevice() override { return &printer(); }
    bool beginDocument(int orientation, QString* error) override;
    bool beginNextPage(int orientation, QString* error) override;
    bool draw(const DrawnItem& item, QString* error) override;
    bool endDocument(QString* error) override;
    void abortDocument() override;
    QString outputFile() const override { return lastOutput_; }
    void setDocumentName(const QString& name) override { printer().setDocName(name); }

    bool isPdf() const { return pdf_; }
    // Whether PDF printers open each file they write once it is complete.
    static void setOpenWhenDone(bool on);
    // Told the path of every PDF file once it is complete.
    static void setWrittenHandler(std::function<void(const QString& path)> handler);
    QPrinter& qprinter() { return printer(); }
    // How many QPrinters the devices have made so far in this process.
    static int printersMade();

private:
    QtPrinterDevice(const QString& name, bool pdf, std::function<void(QPrinter&)> setup);
    // The QPrinter, made and set up (setup_) on first use.
    QPrinter& printer() const;
    static void apply(QPrinter& printer, const PrinterSettings& settings);
    bool setOrientation(int orientation);
    QString nextPdfFileName() const;
    // "Impossibile scrivere il file <the PDF file>: <why>".
    QString cannotWrite(const QString& why) const;

    QString name_;
    bool pdf_;
    QString folder_;
    std::function<void(QPrinter&)> setup_;
    mutable std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QString partFile_, finalFile_, lastOutput_;
};

// A VB colour (&H00BBGGRR) as a Qt colour.
QColor VbColor(qint32 color);

} // namespace plat
