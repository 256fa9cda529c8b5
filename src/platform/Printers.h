#pragma once
// The printers the program can print on and the current printer.
//
// The printers offered are the system's (QPrinterInfo, in the system's
// order) followed by the program's PDF printer, which writes every document
// to a new file in the PDF folder of the program folder. The default printer
// is the system's default one, or the PDF printer when the system has none.
//
// CurrentPrinter() is "the printer" every document is drawn on; it is the
// default printer until another one is made current (SelectPrinter, or
// SetCurrentPrinter with any printer object).
//
// Tests replace the system's printers with printers that record what is
// drawn (UseTestPrinters, UseRecordingPrinter).

#include "platform/DocumentNames.h"
#include "platform/Printer.h"
#include "platform/PrinterRecording.h"

#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace plat {

struct PrinterEntry {
    QString deviceName;
    QString driverName;
    QString portName;
};

// The PDF printer's name and the folder its files go to (AppFolder/PDF).
QString PdfPrinterName();
QString PdfFolder();

// The installed printers, in the platform's order.
QList<PrinterEntry> InstalledPrinters();
// The default printer entry as Windows keeps it: name, driver and port
// separated by commas ("" when there is no printer at all).
QString DefaultPrinterEntry();
// The default printer's name ("" when there is no printer at all).
QString DefaultPrinterName();

// The settings of the named printer as its driver keeps them. False when no
// printer has that name (it cannot be opened).
bool PrinterDefaults(const QString& name, PrinterSettings* out);
// The settings `wanted` merged into the printer's own: each valid value of
// `wanted` (a known paper code, orientation 1 or 2, copies above 0, colour 1
// or 2) replaces the printer's. False when the printer's settings cannot be
// had.
bool MergePrinterSettings(const QString& name, const PrinterSettings& wanted, PrinterSettings* out);
// The printable width and height in millimetres of the named printer's page
// with those settings. False when it cannot be had.
bool PrintableSizeMm(const QString& name, const PrinterSettings& settings, QSizeF* out);

// A printer object for the named printer with those settings (its paper,
// orientation and copies); nullptr when no printer has that name.
std::unique_ptr<Printer> OpenPrinter(const QString& name, const PrinterSettings& settings = {});

// Maps the print system's libraries (Qt's print support plugins and the
// libraries they link) on a background thread, so that the first question
// to the print system (the start form's caption names the current printer)
// does not wait for them. Nothing is asked of the print system and no
// plugin is started: that stays with the thread that asks.
void PreloadPrintSystem();

// The current printer. When no printer exists at all it is a printer that
// cannot be read (no name, orientation 0) and refuses every document.
Printer& CurrentPrinter();
void SetCurrentPrinter(std::unique_ptr<Printer> printer);
// Makes the installed printer of that name current (the last one, when
// names repeat). False when there is none; the current printer stays.
bool SelectPrinter(const QString& name);

// The printer driver's own settings dialog for the named printer (paper,
// orientation, copies, colour), shown modally over `owner` (plat::ShowModal)
// and opened on `settings`. A system printer shows the system's page setup
// dialog (QPageSetupDialog); the PDF printer (and a test printer) shows the
// program's own one, window "PrinterSettingsDialog" with the controls
// "cboPaper", "optPortrait", "optLandscape", "spnCopies", "chkColor" and
// "cmdOK" / "cmdCancel". True when the user confirmed; then `settings` holds
// the choices.
bool ShowPrinterSettingsDialog(QWidget* owner, const QString& name, PrinterSettings& settings);

// Whether the PDF printer opens each file it writes (in the system's viewer,
// through plat::OpenDocument) once the document has ended. Off unless the
// program turns it on.
void SetOpenPdfWhenDone(bool on);
// Tells `handler` the path of every file the PDF printer completes (an empty
// function stops it).
void SetPdfWrittenHandler(std::function<void(const QString& path)> handler);

// ---- tests ---------------------------------------------------------------------

// A printer standing in for one of the system's.
struct TestPrinter {
    QString name;
    QPageSize paper = QPageSize(QPageSize::A4);
    QMarginsF marginsMm = QMarginsF(0, 0, 0, 0);
    int orientation = 1;        // the driver's default orientation
    int color = 2;              // the driver's default colour setting
    bool canOpen = true;        // false: the printer cannot be opened
    bool canMerge = true;       // false: its settings cannot be had
    bool canMakeContext = true; // false: its printable size cannot be had
};

// Replaces the system's printers by these (each opened as a recording
// printer) and the default printer entry by `defaultEntry` (as Windows keeps
// it: "name,driver,port"; a text without a comma means "no default"). The PDF
// printer is listed after them unless `withPdfPrinter` is false. The current
// printer is chosen afresh on next use.
void UseTestPrinters(const QList<TestPrinter>& printers, const QString& defaultEntry,
                     bool withPdfPrinter = true);
// Makes a new recording printer current and returns its recording.
RecordingPrinterDevice&
UseRecordingPrinter(const QString& name = QStringLiteral("Stampante di prova"),
                    const QPageSize& paper = QPageSize(QPageSize::A4),
                    const QMarginsF& marginsMm = QMarginsF(4, 4, 4, 4));
// Every document printed on the test printer of that name so far, by any
// printer object made for it, in order.
QList<RecordedDocument> TestPrinterDocuments(const QString& name);
// The current printer's recording; nullptr when it is not a recording one.
RecordingPrinterDevice* CurrentRecording();
// Back to the system's printers; the current printer is thrown away (an open
// document on it is ended) and chosen afresh on next use.
void ResetPrinters();

} // namespace plat
