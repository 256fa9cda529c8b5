/*
 * Lists the printers, reads and merges their settings, and opens them by name, keeping one current
 * printer for the program. A name is looked up among the test printers first, then as the PDF
 * printer, then in the print system; while a test set is in use the print system's printers are
 * left out. Settings start from PrinterDefaults, take the valid wishes in MergePrinterSettings and
 * from there give the printable size. All of it shares the one PrinterState, whose current printer
 * is opened on first demand and dropped whenever the test set changes.
 */
#include "platform/Printers.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrinterQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLibraryInfo>
#include <QMap>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>
#include <thread>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace plat {

namespace {

// A printer set that stands in for the system's. The default entry has the form
// "name,driver,port". Pointers from findTestPrinter lead into this list, so they last until the
// set is replaced or reset.
struct TestSetup {
    QList<TestPrinter> printers;
    QString defaultEntry;
    bool withPdf = true;
    // What was printed on each test printer, by any printer object of it.
    QMap<QString, RecordingPrinterDevice::DocumentStore> stores;
};

struct PrinterState {
    // Having a value is what switches the functions below to the test printers, even when its list
    // is empty.
    std::optional<TestSetup> test;
    std::unique_ptr<Printer> current;
    bool postRoutine = false;
};

// Built on first use and destroyed only at process exit, after a QCoreApplication living in main
// has gone; hence the exit routine below.
PrinterState& state() {
    static PrinterState s;
    return s;
}

// The current printer goes before the application does (a QPrinter must not
// outlive it).
void dropCurrentPrinterAtExit() {
    // Resets the pointer directly, because SetCurrentPrinter with null would open another printer.
    state().current.reset();
}

// Registers the exit routine once. Before the application object exists nothing is registered and
// the flag stays false, so a later call tries again.
void dropAtExit() {
    if (!state().postRoutine && QCoreApplication::instance()) {
        qAddPostRoutine(dropCurrentPrinterAtExit);
        state().postRoutine = true;
    }
}

// When two test printers have the same name the last one wins. Null means no such name or no test
// set.
const TestPrinter* findTestPrinter(const QString& name) {
    if (!state().test) return nullptr;
    const TestPrinter* found = nullptr;
    for (const TestPrinter& t : state().test->printers)
        if (t.name == name) found = &t;
    return found;
}

// Outside a test set the PDF printer is always offered; within one, only if the set asks for it.
bool pdfListed() {
    return !state().test || state().test->withPdf;
}

bool isPdfPrinter(const QString& name) {
    return pdfListed() && name == PdfPrinterName();
}

// The test check comes first, so a test run does not ask the print system for its names.
bool isSystemPrinter(const QString& name) {
    return !state().test && QPrinterInfo::availablePrinterNames().contains(name);
}

// Paper codes are the Windows ones. 0 stands for the printer's own paper, and QPageSize gives
// Custom for a code it does not know; both count as no choice.
bool validPaper(int code) {
    return code > 0 && QPageSize::id(code) != QPageSize::Custom;
}

// Margins belong to the upright sheet and the result is turned as a whole: A5 (148 x 210) with 4
// mm margins gives 140 x 202, or 202 x 140 in landscape.
QSizeF printableOf(const QPageSize& paper, const QMarginsF& margins, int orientation) {
    const QSizeF sheet = paper.size(QPageSize::Millimeter);
    const QSizeF portrait(sheet.width() - margins.left() - margins.right(),
                          sheet.height() - margins.top() - margins.bottom());
    return orientation == vbPRORLandscape ? portrait.transposed() : portrait;
}

// Gives CurrentPrinter an object to return when no printer can be opened: its device reports
// itself unavailable and has no name.
std::unique_ptr<Printer> unreadablePrinter() {
    auto device = std::make_unique<RecordingPrinterDevice>(QString());
    device->setAvailable(false);
    return std::make_unique<Printer>(std::move(device));
}

// The program's own settings dialog for the printers that have no driver
// dialog of the system (the PDF printer, test printers).
class PrinterSettingsDialog : public QDialog {
public:
    PrinterSettingsDialog(QWidget* owner, const QString& name, const PrinterSettings& s)
        : QDialog(owner) {
        setObjectName(QStringLiteral("PrinterSettingsDialog"));
        setWindowTitle(QStringLiteral("Proprieta' di ") + name);
        setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

        cboPaper = new QComboBox(this);
        cboPaper->setObjectName(QStringLiteral("cboPaper"));
        const QPageSize::PageSizeId papers[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5,
                                                QPageSize::Letter, QPageSize::Legal};
        for (QPageSize::PageSizeId id : papers)
            cboPaper->addItem(QPageSize::name(id), QPageSize::windowsId(id));
        // findData gives -1 for a paper outside the five listed, or for 0; the box then shows A4,
        // which chosen() returns if the user leaves it so.
        const int at = cboPaper->findData(s.paperSize);
        cboPaper->setCurrentIndex(at >= 0 ? at : 0);

        optPortrait = new QRadioButton(QStringLiteral("&Verticale"), this);
        optPortrait->setObjectName(QStringLiteral("optPortrait"));
        optLandscape = new QRadioButton(QStringLiteral("&Orizzontale"), this);
        optLandscape->setObjectName(QStringLiteral("optLandscape"));
        (s.orientation == vbPRORLandscape ? optLandscape : optPortrait)->setChecked(true);

        spnCopies = new QSpinBox(this);
        spnCopies->setObjectName(QStringLiteral("spnCopies"));
        spnCopies->setRange(1, 999);
        // 0 copies means the printer's own number and is shown as 1.
        spnCopies->setValue(s.copies > 0 ? s.copies : 1);

        chkColor = new QCheckBox(QStringLiteral("A &colori"), this);
        chkColor->setObjectName(QStringLiteral("chkColor"));
        // Only 1 means grey, so an unset 0 starts as colour.
        chkColor->setChecked(s.color != 1);

        auto* orientationBox = new QGroupBox(QStringLiteral("Orientamento"), this);
        auto* ob = new QHBoxLayout(orientationBox);
        ob->addWidget(optPortrait);
        ob->addWidget(optLandscape);

        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("&Foglio:"), cboPaper);
        form->addRow(orientationBox);
        form->addRow(QStringLiteral("&Copie:"), spnCopies);
        form->addRow(chkColor);

        auto* buttons = new QDialogButtonBox(this);
        cmdOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        cmdOK->setObjectName(QStringLiteral("cmdOK"));
        cmdCancel = buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
        cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* v = new QVBoxLayout(this);
        v->addLayout(form);
        v->addWidget(buttons);
    }

    // Works on a copy of the settings passed in and replaces four fields, so whatever else they
    // hold comes back unchanged.
    PrinterSettings chosen(PrinterSettings s) const {
        s.paperSize = cboPaper->currentData().toInt();
        s.orientation = optLandscape->isChecked() ? vbPRORLandscape : vbPRORPortrait;
        s.copies = spnCopies->value();
        s.color = chkColor->isChecked() ? 2 : 1;
        return s;
    }

    // The widgets belong to the dialog through Qt's parent links and are deleted with it.
    QComboBox* cboPaper;
    QRadioButton* optPortrait;
    QRadioButton* optLandscape;
    QSpinBox* spnCopies;
    QCheckBox* chkColor;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

} // namespace

// Besides being shown, this text is how isPdfPrinter recognises the printer, by exact comparison,
// so saved or passed names must match it.
QString PdfPrinterName() {
    return QStringLiteral("Stampa su file PDF");
}

QString PdfFolder() {
    return ResolvePath(AppFolder() + QStringLiteral("/PDF"));
}

// The PDF printer goes last, and the order matters: CurrentPrinter falls back to the first entry
// when the default cannot be opened.
QList<PrinterEntry> InstalledPrinters() {
    QList<PrinterEntry> out;
    if (state().test) {
        for (const TestPrinter& t : state().test->printers)
            out.append(PrinterEntry{t.name, QStringLiteral("winspool"), QStringLiteral("TEST:")});
    } else {
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            out.append(
                PrinterEntry{info.printerName(), QStringLiteral("winspool"), info.location()});
    }
    if (pdfListed())
        out.append(PrinterEntry{PdfPrinterName(), QStringLiteral("PDF"), QStringLiteral("FILE:")});
    return out;
}

// Builds "name,driver,port" as in the entries above. Without a system default the PDF printer
// takes its place; a test set's entry is returned as it was given, even if empty.
QString DefaultPrinterEntry() {
    if (state().test) return state().test->defaultEntry;
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (!def.isNull() && !def.printerName().isEmpty())
        return def.printerName() + QStringLiteral(",winspool,") + def.location();
    return PdfPrinterName() + QStringLiteral(",PDF,FILE:");
}

QString DefaultPrinterName() {
    // The name alone is one question to the print system; the entry's
    // location would open the printer's description too.
    if (!state().test) {
        const QString name = QPrinterInfo::defaultPrinterName();
        return name.isEmpty() ? PdfPrinterName() : name;
    }
    const QString& entry = state().test->defaultEntry;
    // "Laser,winspool,LPT1:" gives "Laser". An entry without a comma gives an empty name, which
    // sends CurrentPrinter to its fallback unless a test printer has an empty name.
    const int comma = int(entry.indexOf(QLatin1Char(',')));
    return comma >= 0 ? entry.left(comma) : QString();
}

// Fills a local copy and writes `out` only on success, so a failure leaves the caller's settings
// alone. `out` may be null when only the answer is wanted.
bool PrinterDefaults(const QString& name, PrinterSettings* out) {
    PrinterSettings s;
    if (const TestPrinter* t = findTestPrinter(name)) {
        if (!t->canOpen) return false;
        s.paperSize = QPageSize::windowsId(t->paper.id());
        s.orientation = t->orientation;
        s.copies = 1;
        s.color = t->color;
    } else if (isPdfPrinter(name)) {
        s.paperSize = QPageSize::windowsId(QPageSize::A4);
        s.orientation = vbPRORPortrait;
        s.copies = 1;
        s.color = 2;
    } else if (isSystemPrinter(name)) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        // The default paper and orientation are read from a real QPrinter, so this branch costs
        // more than the others.
        QPrinter printer(info, QPrinter::HighResolution);
        s.paperSize = QPageSize::windowsId(printer.pageLayout().pageSize().id());
        s.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        s.copies = 1;
        // Any mode other than grey scale counts as colour.
        s.color = info.defaultColorMode() == QPrinter::GrayScale ? 1 : 2;
    } else {
        return false;
    }
    if (out) *out = s;
    return true;
}

// Lays the wanted settings over the printer's defaults, ignoring each field that is unset or out
// of range. On the PDF printer, paper 0, orientation 2, copies 3 and colour 0 give A4, landscape,
// 3 copies, colour. A test printer can fail here in two ways: by canMerge, or by canOpen inside
// PrinterDefaults.
bool MergePrinterSettings(const QString& name, const PrinterSettings& wanted,
                          PrinterSettings* out) {
    if (const TestPrinter* t = findTestPrinter(name))
        if (!t->canMerge) return false;
    PrinterSettings s;
    if (!PrinterDefaults(name, &s)) return false;
    if (validPaper(wanted.paperSize)) s.paperSize = wanted.paperSize;
    if (wanted.orientation == vbPRORPortrait || wanted.orientation == vbPRORLandscape)
        s.orientation = wanted.orientation;
    if (wanted.copies > 0) s.copies = wanted.copies;
    if (wanted.color == 1 || wanted.color == 2) s.color = wanted.color;
    if (out) *out = s;
    return true;
}

bool PrintableSizeMm(const QString& name, const PrinterSettings& settings, QSizeF* out) {
    PrinterSettings s;
    if (!MergePrinterSettings(name, settings, &s)) return false;
    QSizeF size;
    if (const TestPrinter* t = findTestPrinter(name)) {
        if (!t->canMakeContext) return false;
        // A test sheet without a Windows paper code comes out of the merge as no valid code, and
        // the printer's own paper is then used with its real size.
        const QPageSize paper =
            validPaper(s.paperSize) ? QPageSize(QPageSize::id(s.paperSize)) : t->paper;
        size = printableOf(paper, t->marginsMm, s.orientation);
    } else if (isPdfPrinter(name)) {
        const QPageSize paper = validPaper(s.paperSize) ? QPageSize(QPageSize::id(s.paperSize))
                                                        : QPageSize(QPageSize::A4);
        size = printableOf(paper, PdfPrinterMarginsMm(), s.orientation);
    } else {
        // The merge succeeded and the name is neither a test nor the PDF printer, so it is one the
        // print system lists.
        auto device = QtPrinterDevice::systemPrinter(name, s);
        size = device->printableSizeMm(s.orientation);
        // A size without width or height is treated as a failure, so callers never get it as a
        // page.
        if (size.isEmpty()) return false;
    }
    if (out) *out = size;
    return true;
}

// Takes the settings as given, without merging them, so zeros reach the device as "the printer's
// own". An unknown name gives null, which callers must check.
std::unique_ptr<Printer> OpenPrinter(const QString& name, const PrinterSettings& settings) {
    std::unique_ptr<Printer> printer;
    if (const TestPrinter* t = findTestPrinter(name)) {
        const QPageSize paper = validPaper(settings.paperSize)
                                    ? QPageSize(QPageSize::id(settings.paperSize))
                                    : t->paper;
        // The reference is into the map, so a store made here stays under the name. Each later
        // opening of the printer adds to the same documents, which outlive the Printer object that
        // drew them.
        RecordingPrinterDevice::DocumentStore& store = state().test->stores[name];
        if (!store) store = std::make_shared<QList<RecordedDocument>>();
        printer = std::make_unique<Printer>(
            std::make_unique<RecordingPrinterDevice>(name, paper, t->marginsMm, 600, store));
        // 0 falls back to the test printer's own orientation.
        printer->setOrientation(settings.orientation ? settings.orientation : t->orientation);
        return printer;
    }
    if (isPdfPrinter(name)) {
        printer =
            std::make_unique<Printer>(QtPrinterDevice::pdfPrinter(name, PdfFolder(), settings));
    } else if (isSystemPrinter(name)) {
        printer = std::make_unique<Printer>(QtPrinterDevice::systemPrinter(name, settings));
    } else {
        return nullptr;
    }
    // Any other value leaves the orientation the device was set up with.
    if (settings.orientation == vbPRORPortrait || settings.orientation == vbPRORLandscape)
        printer->setOrientation(settings.orientation);
    return printer;
}

void PreloadPrintSystem() {
#ifdef Q_OS_UNIX
    // The folder is listed on the thread too (Qt's own paths are asked here,
    // on the caller's thread). The libraries stay mapped, as Qt keeps the
    // plugin it loads later.
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    // The thread is detached and may outlast this call, so it holds its own copy of the path. The
    // result of dlopen is not used: a library that fails to load is passed over, and nothing waits
    // for the rest.
    std::thread([plugins] {
        const QDir folder(plugins + QStringLiteral("/printsupport"));
        for (const QString& name : folder.entryList({QStringLiteral("*.so")}, QDir::Files))
            dlopen(QFile::encodeName(folder.filePath(name)).constData(), RTLD_LAZY | RTLD_LOCAL);
    }).detach();
#endif
}

namespace {

// The printer the print system names as its default. It is one of the print
// system's printers, so its list of printers is not asked for to check that
// (the start form's caption opens it at start-up).
std::unique_ptr<Printer> openDefaultPrinter() {
    // For a system default this skips the name check in OpenPrinter. Test and PDF names go through
    // OpenPrinter, which may return null when the test set's default is not one of its printers.
    const QString name = DefaultPrinterName();
    if (state().test || isPdfPrinter(name)) return OpenPrinter(name);
    return std::make_unique<Printer>(QtPrinterDevice::systemPrinter(name, PrinterSettings{}));
}

} // namespace

Printer& CurrentPrinter() {
    PrinterState& s = state();
    if (!s.current) {
        s.current = openDefaultPrinter();
        if (!s.current) {
            const QList<PrinterEntry> all = InstalledPrinters();
            // A test set with no printers and no PDF printer has an empty list, which leads to the
            // unreadable printer below.
            if (!all.isEmpty()) s.current = OpenPrinter(all.first().deviceName);
        }
        if (!s.current) s.current = unreadablePrinter();
        dropAtExit();
    }
    return *s.current;
}

// Takes ownership and destroys the printer that was current. Null means going back to the default,
// which CurrentPrinter opens at once.
void SetCurrentPrinter(std::unique_ptr<Printer> printer) {
    state().current = std::move(printer);
    if (!state().current) CurrentPrinter();
    dropAtExit();
}

bool SelectPrinter(const QString& name) {
    bool listed = false;
    for (const PrinterEntry& e : InstalledPrinters())
        if (e.deviceName == name) listed = true;
    if (!listed) return false;
    // The new printer is opened before the old one is let go, so a failure leaves the current
    // printer as it was.
    std::unique_ptr<Printer> printer = OpenPrinter(name);
    if (!printer) return false;
    SetCurrentPrinter(std::move(printer));
    return true;
}

// The settings go in as the starting values and are changed only when the user accepts. False
// means cancelled or an unknown name.
bool ShowPrinterSettingsDialog(QWidget* owner, const QString& name, PrinterSettings& settings) {
    if (isSystemPrinter(name)) {
        QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        // Only valid fields are put on the QPrinter, so for the others the dialog starts from what
        // the printer itself has.
        if (validPaper(settings.paperSize))
            printer.setPageSize(QPageSize(QPageSize::id(settings.paperSize)));
        if (settings.orientation == vbPRORPortrait || settings.orientation == vbPRORLandscape)
            printer.setPageOrientation(settings.orientation == vbPRORLandscape
                                           ? QPageLayout::Landscape
                                           : QPageLayout::Portrait);
        if (settings.copies > 0) printer.setCopyCount(settings.copies);
        QPageSetupDialog dialog(&printer, owner);
        dialog.setObjectName(QStringLiteral("PageSetupDialog"));
        ShowModal(&dialog);
        if (dialog.result() != QDialog::Accepted) return false;
        // Reads back the four settings in the codes used here: the Windows paper number, 1 or 2
        // for portrait or landscape, and 1 or 2 for grey or colour.
        settings.paperSize = QPageSize::windowsId(printer.pageLayout().pageSize().id());
        settings.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        settings.copies = printer.copyCount();
        settings.color = printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
        return true;
    }
    if (!findTestPrinter(name) && !isPdfPrinter(name)) return false;
    PrinterSettingsDialog dialog(owner, name, settings);
    ShowModal(&dialog);
    if (dialog.result() != QDialog::Accepted) return false;
    settings = dialog.chosen(settings);
    return true;
}

// The switch is static in the device class, so it covers the PDF printers as a whole and not just
// the current one.
void SetOpenPdfWhenDone(bool on) {
    QtPrinterDevice::setOpenWhenDone(on);
}

void SetPdfWrittenHandler(std::function<void(const QString& path)> handler) {
    QtPrinterDevice::setWrittenHandler(std::move(handler));
}

void UseTestPrinters(const QList<TestPrinter>& printers, const QString& defaultEntry,
                     bool withPdfPrinter) {
    // The current printer goes first, so the next CurrentPrinter opens one from the new set. The
    // stores start empty, and documents of an earlier set are no longer found by name.
    state().current.reset();
    state().test = TestSetup{printers, defaultEntry, withPdfPrinter, {}};
}

// Makes a recording printer current without needing a test set. It has a store of its own, so
// TestPrinterDocuments does not show its documents. The current Printer owns the device, and the
// reference dies with it.
RecordingPrinterDevice& UseRecordingPrinter(const QString& name, const QPageSize& paper,
                                            const QMarginsF& marginsMm) {
    auto device = std::make_unique<RecordingPrinterDevice>(name, paper, marginsMm);
    RecordingPrinterDevice& recording = *device;
    SetCurrentPrinter(std::make_unique<Printer>(std::move(device)));
    return recording;
}

QList<RecordedDocument> TestPrinterDocuments(const QString& name) {
    if (!state().test) return {};
    // value() adds no entry for an unknown name. The caller gets a copy of the list, which later
    // printing does not change.
    const auto store = state().test->stores.value(name);
    return store ? *store : QList<RecordedDocument>();
}

// Opens the default printer if none is current, and gives null when the device does not record.
// The unreadable printer is a recording device too, so a non-null result does not mean the printer
// is available.
RecordingPrinterDevice* CurrentRecording() {
    return dynamic_cast<RecordingPrinterDevice*>(&CurrentPrinter().device());
}

// Returns to the print system's printers without opening one; the next CurrentPrinter does that.
void ResetPrinters() {
    state().current.reset();
    state().test.reset();
    ForgetDocumentName();
}

} // namespace plat
