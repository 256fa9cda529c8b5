/*
 * Runs a printer chooser dialog around one shared state record, which holds the remembered
 * printer, its device-mode settings, the printable size and an optional captured image. Opening
 * the dialog first makes sure a printer name is known, then fills the controls by hand, then shows
 * the window modally and deletes it. Picking a printer merges the shared settings with that
 * printer's own, reads the printable size from the merged record and redraws a scaled sheet. That
 * order matters, because the size is worked out from the record and the sheet from the size.
 * Callers read the outcome from the shared state after the modal call returns.
 */
#include "core/frmStampaRARA.h"

#include "core/Globals.h"
#include "core/WindowImage.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"

#include <QBuffer>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// The one chooser state, reached through ChooserState(). It outlives each window, so a printer
// picked or settings merged in one opening are still there at the next.
PrinterChooserState gChooser;
// Source of the PrinterHandle numbers. It is incremented before use, so a handle is not 0, the
// value that means no printer is open. A state reset leaves it running, so old numbers are not
// handed out again.
qint32 gHandleCounter = 0;

void resetChooser() {
    gChooser = PrinterChooserState{};
}

// The comma expression exists for its side effect: the reset function is registered while static
// objects are being initialised. It stands after gChooser so that the state is constructed first.
const bool registered = (registerStateReset(&resetChooser), true);

const QString kCrLf = QStringLiteral("\r\n");

// Turns a rectangle in twips into whole pixels, each figure on its own. At 15 twips a pixel,
// position (150, 90) becomes (10, 6) and a width of 5295 becomes 353.
QRect twips(int left, int top, int width, int height) {
    return QRect(plat::TwipsToPixels(left), plat::TwipsToPixels(top), plat::TwipsToPixels(width),
                 plat::TwipsToPixels(height));
}

// The values are matched by position, so their order here must follow the one PrinterSettings
// expects: paper size, orientation, copies, colour.
plat::PrinterSettings settingsOf(const DevModeRecord& r) {
    return plat::PrinterSettings{r.PaperSize, r.Orientation, r.Copies, r.Color};
}

// The way back from settingsOf: writes a driver's answer into the record. The two names are cut to
// 31 characters, the length that fits a 32-character device-mode field with its terminator. The
// form name is derived from the paper code, so the two stay in step: code 9 gives the name of A4.
void takeSettings(DevModeRecord& r, const plat::PrinterSettings& s, const QString& name) {
    r.DeviceName = name.left(31);
    r.PaperSize = static_cast<qint16>(s.paperSize);
    r.FormName = QPageSize::name(QPageSize::id(s.paperSize)).left(31);
    r.Orientation = static_cast<qint16>(s.orientation);
    r.Copies = static_cast<qint16>(s.copies);
    r.Color = static_cast<qint16>(s.color);
}

// A small picture of a printer for the window.
QPixmap printerPicture() {
    // The parts overlap, so the painting order makes the picture: the body covers the foot of the
    // upper sheet, and the lower sheet is then laid over the body.
    QPixmap pm(24, 23);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(6, 1, 11, 8); // paper in
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 8, 21, 9); // body
    p.setBrush(Qt::white);
    p.drawRect(5, 14, 13, 7); // paper out
    p.setPen(QColor(0, 160, 0));
    p.drawPoint(19, 10);
    p.setPen(Qt::black);
    p.drawLine(7, 17, 16, 17);
    p.drawLine(7, 19, 14, 19);
    return pm;
}

} // namespace

PrinterChooserState& ChooserState() {
    (void)registered;
    return gChooser;
}

// ---- opening ---------------------------------------------------------------------

void ChoosePrinter(const QString& what) {
    // The word is compared without regard to case; with another word nothing opens. The result of
    // the dialog is dropped here, unlike in ChoosePrinterToPrint.
    if (what.compare(QStringLiteral("stampante"), Qt::CaseInsensitive) != 0) return;
    StampaRARA(nullptr, 0, 0, 0, 0, 0, QString(), 0, false);
}

bool ChoosePrinterToPrint() {
    // The order of the two tests matters. StampaRARA can return false before it clears Applied, so
    // the flag may still hold the answer of an earlier opening; it is read only when the dialog
    // really ran.
    return StampaRARA(nullptr, 0, 0, 0, 0, 0, QString(), 0, false) && ChooserState().Applied;
}

// With an object the whole job passes to StampaRARAObject. Without one it opens the plain settings
// dialog, and true then means that the window was shown, not that the user confirmed; Applied
// tells that.
bool StampaRARA(QObject* object, qint32 left, qint32 top, qint32 width, qint32 height,
                qint32 orientation, const QString& title, float scale, bool useWindow) {
    (void)scale; // changes nothing
    PrinterChooserState& s = ChooserState();
    if (object)
        return StampaRARAObject(object, left, top, width, height, orientation, title, useWindow);

    // With no remembered printer the default one is opened, and its name is written straight into
    // PrinterName through the reference. A remembered name skips this, since filling the window
    // opens a printer anyway.
    if (s.PrinterName.isEmpty() && !OpenDocPrinter(s.PrinterName)) return false;
    s.ObjectMode = false;
    s.OrientationRequest = orientation;
    s.Applied = false;
    plat::DoEvents();
    // The guarded pointer turns null if the window is destroyed during the modal loop, and
    // deleting null does nothing, so the window cannot be freed twice.
    QPointer<frmStampaRARA> window = new frmStampaRARA;
    // Called by hand before the window is shown, so that its size, printer list and sheet are
    // already set when it appears.
    window->Form_Activate();
    plat::ShowModal(window);
    delete window.data();
    return true;
}

QString GetDefPrinterName() {
    // The entry has the form name, driver, port, parted by commas, and the text before the first
    // comma is the name: "Laser,winspool,Ne00:" gives "Laser". A comma past the first 127
    // characters counts as missing.
    const QString entry = plat::DefaultPrinterEntry().left(127);
    const int comma = int(entry.indexOf(QLatin1Char(',')));
    if (comma < 0) {
        plat::MsgBox(QStringLiteral("Stampante di default non specificata."), plat::vbCritical,
                     QStringLiteral(" Errore in frmStampaRARA/GetDefPrinterName"));
        return QString();
    }
    return entry.left(comma);
}

// Checks that the printer answers, then merges the shared record with its settings. The name is
// both input and output: an empty one is replaced by the default, and a failure clears it. Pass a
// copy when the caller's name must survive a failure, as cboPrinterNames_Click does.
bool OpenDocPrinter(QString& name) {
    PrinterChooserState& s = ChooserState();
    // Cleared before the first possible return, so after a failure the handle stays 0 and
    // ShowDriverSettings refuses to run.
    s.PrinterHandle = 0;
    s.OpenedPrinterName.clear();
    if (name.isEmpty()) name = GetDefPrinterName();
    if (name.isEmpty()) return false;
    plat::PrinterSettings defaults;
    if (!plat::PrinterDefaults(name, &defaults)) {
        plat::MsgBox(QStringLiteral("Non posso accedere alla stampante richiesta.") + kCrLf,
                     plat::vbCritical, QStringLiteral(" Errore in frmStampaRARA/OpenDocPrinter"));
        name.clear();
        return false;
    }
    s.DeviceModeRecord.Fields = kDevModeFieldMask;
    plat::PrinterSettings merged;
    if (!plat::MergePrinterSettings(name, settingsOf(s.DeviceModeRecord), &merged)) {
        plat::MsgBox(QStringLiteral("DocumentProperties non funziona.") + kCrLf, plat::vbCritical,
                     QStringLiteral(" Errore in frmStampaRARA/OpenDocPrinter"));
        name.clear();
        return false;
    }
    // Reached only when both driver calls succeeded, so handle, opened name and record change
    // together and describe the same printer.
    s.PrinterHandle = ++gHandleCounter;
    s.OpenedPrinterName = name;
    takeSettings(s.DeviceModeRecord, merged, name);
    return true;
}

// Measures with the paper and orientation now in the shared record, so the record must have been
// merged for this printer beforehand. Sizes are rounded to whole millimetres. On failure both are
// 0, which SheetPictureSize accepts.
PrintableSize ReadPrintableSize(const QString& name) {
    PrintableSize out;
    if (name.isEmpty()) return out;
    const DevModeRecord& r = ChooserState().DeviceModeRecord;
    out.orientation = r.Orientation;
    QSizeF size;
    out.ok = plat::PrintableSizeMm(name, settingsOf(r), &size);
    out.width = out.ok ? qRound(size.width()) : 0;
    out.height = out.ok ? qRound(size.height()) : 0;
    return out;
}

// The table is indexed by code less one, so code 9 reads entry 8, "A4". Codes 48 and 49 have null
// entries and give "Unknown", as do codes outside the table, apart from 256.
QString PaperSizeName(int code) {
    static const char* const names[] = {"Letter",
                                        "Letter Small",
                                        "Tabloid",
                                        "Ledger",
                                        "Legal",
                                        "Statement",
                                        "Executive",
                                        "A3",
                                        "A4",
                                        "A4 Small",
                                        "A5",
                                        "B4",
                                        "B5",
                                        "Folio",
                                        "Quarto",
                                        "10X14",
                                        "11X17",
                                        "Note",
                                        "Envelope 9",
                                        "Envelope 10",
                                        "Envelope 11",
                                        "Envelope 12",
                                        "Envelope 14",
                                        "C Sheet",
                                        "D Sheet",
                                        "E Sheet",
                                        "Envelope DL",
                                        "Envelope C5",
                                        "Envelope C3",
                                        "Envelope C4",
                                        "Envelope C6",
                                        "Envelope C65",
                                        "Envelope B4",
                                        "Envelope B5",
                                        "Envelope B6",
                                        "Envelope Italy",
                                        "Envelope Monarch",
                                        "Envelope Personal",
                                        "Fanfold US",
                                        "Fanfold Std. German",
                                        "Fanfold Lgl. German",
                                        "ISO B4",
                                        "Japanese Postcard",
                                        "9X11",
                                        "10X11",
                                        "15X11",
                                        "Envelope Invite",
                                        nullptr,
                                        nullptr,
                                        "Letter Extra",
                                        "Legal Extra",
                                        "Tabloid Extra",
                                        "A4 Extra",
                                        "Letter Transverse",
                                        "A4 Transverse",
                                        "Letter Extra Transverse",
                                        "A Plus",
                                        "B Plus",
                                        "Letter Plus",
                                        "A4 Plus",
                                        "A5 Transverse",
                                        "B5 Transverse",
                                        "A3 Extra",
                                        "A5 Extra",
                                        "B5 Extra",
                                        "A2",
                                        "A3 Transverse",
                                        "A3 Extra Transverse"};
    // Ties the table to the limit of 68 tested below. A name added or dropped stops the build
    // until both figures are changed, so the lookup cannot run past the end.
    static_assert(sizeof(names) / sizeof(names[0]) == 68);
    if (code == 256) return QStringLiteral("User");
    if (code >= 1 && code <= 68 && names[code - 1]) return QString::fromLatin1(names[code - 1]);
    return QStringLiteral("Unknown");
}

// Fits the sheet's proportions into a square of 1905 twips, the longer side taking the full
// length. A sheet of 287 by 200 mm has ratio 1.435, so its height is 1905 / 1.435, about 1328;
// turned upright it gives about 1328 by 1905.
QSize SheetPictureSize(qint32 widthMm, qint32 heightMm) {
    // Catches the zero size left by a failed reading before it reaches the division, and draws a
    // square sheet instead.
    if (widthMm <= 0 || heightMm <= 0) return QSize(1905, 1905);
    const float r = static_cast<float>(widthMm) / static_cast<float>(heightMm);
    if (widthMm > heightMm) return QSize(1905, plat::CInt(1905.0f / r));
    return QSize(plat::CInt(1905.0f * r), 1905);
}

// ---- the window ----------------------------------------------------------------------

frmStampaRARA::frmStampaRARA() {
    setObjectName(QStringLiteral("frmStampaRARA"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // A first size only; Form_Activate sets the final height before the window is shown.
    setFixedSize(plat::TwipsToPixels(5610), plat::TwipsToPixels(4005));
    // The window's controls are laid out for a small 8-point font.
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));

    // Creates a label owned by its parent, which deletes it. The rectangle is relative to that
    // parent, so labels in a group box are placed from the box's corner, not the window's.
    auto label = [](QWidget* parent, const char* name, const QString& text, const QRect& r) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        return l;
    };

    zFrame1 = new QGroupBox(QStringLiteral("Stampante Corrente"), this);
    zFrame1->setObjectName(QStringLiteral("zFrame1"));
    zFrame1->setGeometry(twips(150, 90, 5295, 1095));
    zLabel1 = label(zFrame1, "zLabel1", QStringLiteral("&Nome:"), twips(120, 540, 615, 315));
    cboPrinterNames = new QComboBox(zFrame1);
    cboPrinterNames->setObjectName(QStringLiteral("cboPrinterNames"));
    cboPrinterNames->setEditable(false);
    cboPrinterNames->setGeometry(twips(720, 480, 3255, 315));
    zLabel1->setBuddy(cboPrinterNames);
    cmdProprieta = new QPushButton(QStringLiteral("&Proprieta'"), zFrame1);
    cmdProprieta->setObjectName(QStringLiteral("cmdProprieta"));
    cmdProprieta->setGeometry(twips(4080, 480, 1095, 315));

    fraFoglio = new QGroupBox(QStringLiteral("Foglio"), this);
    fraFoglio->setObjectName(QStringLiteral("fraFoglio"));
    fraFoglio->setGeometry(twips(150, 1260, 3735, 2415));
    zLabel3 = label(fraFoglio, "zLabel3", QStringLiteral("Larghezza:"), twips(120, 360, 975, 255));
    lblFgW = label(fraFoglio, "lblFgW", QString(), twips(120, 600, 855, 285));
    zLabel5 = label(fraFoglio, "zLabel5", QStringLiteral("[mm]"), twips(1080, 600, 375, 255));
    zLabel4 = label(fraFoglio, "zLabel4", QStringLiteral("Altezza:"), twips(120, 1080, 615, 255));
    lblFgH = label(fraFoglio, "lblFgH", QString(), twips(120, 1320, 855, 285));
    zLabel6 = label(fraFoglio, "zLabel6", QStringLiteral("[mm]"), twips(1080, 1320, 375, 255));
    lblFgW->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFgH->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sheet, dotted border and preview are siblings, and Qt stacks later siblings on top, so they
    // must be created in this order. The geometry given here lasts until ShowSheetInfo lays them
    // out for a real paper size.
    shpFoglio = new QFrame(fraFoglio);
    shpFoglio->setObjectName(QStringLiteral("shpFoglio"));
    shpFoglio->setFrameShape(QFrame::Box);
    // The selector matches the object name set above, so renaming the frame means changing the
    // style text too. The same holds for shpBordo and shpFoglioZoom.
    shpFoglio->setStyleSheet(
        QStringLiteral("QFrame#shpFoglio { background: white; border: 1px solid black; }"));
    shpFoglio->setGeometry(twips(1560, 240, 2055, 2055));
    shpBordo = new QFrame(fraFoglio);
    shpBordo->setObjectName(QStringLiteral("shpBordo"));
    shpBordo->setStyleSheet(QStringLiteral("QFrame#shpBordo { border: 1px dotted gray; }"));
    shpBordo->setGeometry(twips(1665, 345, 1845, 1845));
    picPreview = label(fraFoglio, "picPreview", QString(), twips(1680, 360, 1815, 1815));
    picPreview->setAutoFillBackground(true);
    lblFuoriFoglio = label(fraFoglio, "lblFuoriFoglio", QStringLiteral("Stampa fuori foglio"),
                           twips(120, 1800, 855, 495));
    lblFuoriFoglio->setWordWrap(true);
    lblFuoriFoglio->setAutoFillBackground(true);
    lblFuoriFoglio->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Sets only the interval, half a second; the timer is not started here.
    Timer1->setInterval(500);

    cmdChiudi = new QPushButton(QStringLiteral("Applca e &Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setGeometry(twips(4050, 1890, 1335, 525));
    cmdStampa = new QPushButton(QStringLiteral("&Stampa"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdStampa->setGeometry(twips(4050, 1290, 1335, 525));
    cmdStampa->hide();

    imgPrinter = label(this, "imgPrinter", QString(), twips(2280, 2400, 1320, 1065));
    imgPrinter->setPixmap(printerPicture());
    // Stretches the 24 by 23 pixel drawing to the label, which is 88 by 71 pixels at 15 twips a
    // pixel.
    imgPrinter->setScaledContents(true);
    lblLblNCopie =
        label(this, "lblLblNCopie", QStringLiteral("N. &di copie:"), twips(4260, 2610, 1095, 255));
    txtNCopies = new QLineEdit(this);
    txtNCopies->setObjectName(QStringLiteral("txtNCopies"));
    txtNCopies->setGeometry(twips(4260, 2835, 945, 285));
    lblLblNCopie->setBuddy(txtNCopies);

    // Created after the frames and buttons so that it lies over them when shown. Its own children,
    // the zoomed sheet and picture, appear and vanish with it.
    picZoom = label(this, "picZoom", QString(), twips(420, 1200, 5295, 1755));
    picZoom->setToolTip(QStringLiteral("Chiudi "));
    picZoom->setAutoFillBackground(true);
    picZoom->hide();
    shpFoglioZoom = new QFrame(picZoom);
    shpFoglioZoom->setObjectName(QStringLiteral("shpFoglioZoom"));
    shpFoglioZoom->setStyleSheet(
        QStringLiteral("QFrame#shpFoglioZoom { background: white; border: 1px solid black; }"));
    shpFoglioZoom->setGeometry(twips(3780, 1200, 315, 315));
    picPreviewZoom = label(picZoom, "picPreviewZoom", QString(), twips(3840, 1260, 195, 195));
    picPreviewZoom->setToolTip(QStringLiteral("Chiudi "));
    picPreviewZoom->setStyleSheet(QStringLiteral("background: white;"));
    picCopia = label(this, "picCopia", QString(), twips(4440, 1260, 195, 195));
    picCopia->hide();
    picCopiaTemp = label(this, "picCopiaTemp", QString(), twips(4800, 1260, 255, 225));
    picCopiaTemp->hide();

    setTabOrder(cboPrinterNames, cmdProprieta);
    setTabOrder(cmdProprieta, cmdChiudi);

    // This signal also fires when code changes the index, which is why Form_Activate blocks
    // signals while it fills the list.
    connect(cboPrinterNames, &QComboBox::currentIndexChanged, this,
            [this] { cboPrinterNames_Click(); });
    connect(cmdProprieta, &QPushButton::clicked, this, [this] { cmdProprieta_Click(); });
    connect(cmdChiudi, &QPushButton::clicked, this, [this] { cmdChiudi_Click(); });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // A QLabel has no click signals, so mouse events on these labels are caught in eventFilter.
    zLabel1->installEventFilter(this);
    picPreview->installEventFilter(this);
    picZoom->installEventFilter(this);
    picPreviewZoom->installEventFilter(this);
}

// The controls go with their parent, but the image lives in the shared state and would outlast the
// window. Code that needs it must run before the window is deleted.
frmStampaRARA::~frmStampaRARA() {
    // Whenever the window closes, the captured image is let go.
    ChooserState().Image = QImage();
}

// Prepares the window for one opening. The record is saved first, then the requested orientation
// is written, then the printer is picked, because picking merges the record with the driver and
// draws the sheet from the result.
void frmStampaRARA::Form_Activate() {
    PrinterChooserState& s = ChooserState();
    // Outer height 4185 twips (the client area less the caption); the
    // copies are asked only in the window-image print.
    setFixedSize(plat::TwipsToPixels(5610), plat::TwipsToPixels(4185 - 300));
    lblLblNCopie->setVisible(s.ObjectMode);
    txtNCopies->setVisible(s.ObjectMode);
    cmdStampa->setVisible(s.ObjectMode);
    imgPrinter->setGeometry(twips(4080, 2640, 1320, 1065));
    // The printer drawing takes the same corner as the copies box, so exactly one of the two is
    // visible.
    imgPrinter->setVisible(!s.ObjectMode);
    picPreview->setCursor(Qt::ArrowCursor);
    picPreview->setToolTip(s.ObjectMode ? QStringLiteral("Anteprima di stampa ") : QString());

    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }

    // The sheet's origin (15 twips a pixel).
    const int px = plat::kTwipsPerPixel;
    // Fixed origin, in twips, from which ShowSheetInfo places its three rectangles; it must be set
    // before the first printer is picked below.
    SheetLeft = 1560;
    SheetTop = 240;
    BorderTwips.moveTopLeft(QPoint(SheetLeft + 3 * px, SheetTop + 3 * px));
    PreviewTwips.moveTopLeft(QPoint(SheetLeft + 4 * px, SheetTop + 4 * px));

    // The record as it is now; the orientation asked for.
    s.SavedDeviceModeRecord = s.DeviceModeRecord;
    s.ColourMode = s.DeviceModeRecord.Color;
    // Values other than 1 and 2, such as the 0 passed by ChoosePrinter, keep the record's
    // orientation. The saved copy was taken just before, so it still holds the orientation from
    // before this request.
    if (s.OrientationRequest == 1 || s.OrientationRequest == 2)
        s.DeviceModeRecord.Orientation = static_cast<qint16>(s.OrientationRequest);

    // The printers, and the remembered one picked.
    const QSignalBlocker block(cboPrinterNames);
    cboPrinterNames->clear();
    // The first printer in the list is the fallback when the remembered name is no longer
    // installed. The names must match exactly, case included.
    int pick = 0;
    const QList<plat::PrinterEntry> printers = plat::InstalledPrinters();
    for (int i = 0; i < printers.size(); ++i) {
        cboPrinterNames->addItem(printers[i].deviceName);
        if (printers[i].deviceName == s.PrinterName) pick = i;
    }
    if (!printers.isEmpty()) {
        cboPrinterNames->setCurrentIndex(pick);
        // Called directly because signals are blocked, and because setting an index that is
        // already current would send none. With no printers installed it is skipped and no sheet
        // is laid out.
        cboPrinterNames_Click();
    }

    // Copies.
    s.SavedCopiesCount = s.CopiesCount;
    // A count of 0 means one copy, so the box shows 1 while the stored count stays as it is.
    txtNCopies->setText(s.CopiesCount == 0 ? QStringLiteral("1") : QString::number(s.CopiesCount));

    // Caption.
    setWindowTitle(s.ObjectMode ? QStringLiteral("  Stampa di: ") + s.PrintTitle
                                : QStringLiteral("  Impostazioni stampante"));
}

void frmStampaRARA::cboPrinterNames_Click() {
    PrinterChooserState& s = ChooserState();
    const QString picked = cboPrinterNames->currentText();
    // An index of -1 means that nothing is selected, so there is no name to open.
    if (cboPrinterNames->currentIndex() < 0) return;
    plat::SelectPrinter(picked);
    setWindowTitle(plat::CurrentPrinter().DeviceName());
    // OpenDocPrinter clears the name it is given when it fails, so it gets this separate field and
    // the remembered PrinterName is left alone. After a failure the sheet and sizes of the
    // previous printer stay on view.
    s.ChosenPrinterName = picked;
    if (!OpenDocPrinter(s.ChosenPrinterName)) return;
    const PrintableSize size = ReadPrintableSize(s.ChosenPrinterName);
    s.PrintableWidthMM = size.width;
    s.PrintableHeightMM = size.height;
    s.ColourMode = s.DeviceModeRecord.Color;
    ShowSheetInfo();
}

// Lets the user edit a copy of the settings. The shared record changes only if the dialog is
// accepted and the driver then merges the result; a cancel or a failed merge leaves it as it was.
void frmStampaRARA::ShowDriverSettings(const QString& name) {
    PrinterChooserState& s = ChooserState();
    if (s.PrinterHandle == 0 || name.isEmpty()) return;
    s.DeviceModeRecord.Fields = kDevModeFieldMask;
    plat::PrinterSettings settings = settingsOf(s.DeviceModeRecord);
    if (plat::ShowPrinterSettingsDialog(this, name, settings)) {
        plat::PrinterSettings merged;
        if (plat::MergePrinterSettings(name, settings, &merged))
            takeSettings(s.DeviceModeRecord, merged, name);
    }
}

void frmStampaRARA::cmdProprieta_Click() {
    PrinterChooserState& s = ChooserState();
    bool overflow = false;
    // The typed count goes into the record so that the driver's dialog opens with it. Val reads
    // leading digits, so "3 copie" counts as 3 and plain words as 0.
    s.DeviceModeRecord.Copies = plat::CInt(plat::Val(txtNCopies->text()), &overflow);
    ShowDriverSettings(s.ChosenPrinterName);
    // Read again because the dialog may have changed paper or orientation, and with them the
    // printable size.
    const PrintableSize size = ReadPrintableSize(s.ChosenPrinterName);
    s.PrintableWidthMM = size.width;
    s.PrintableHeightMM = size.height;
    // Brings the box into line with the count the dialog left. A typed 2.5 differs from any whole
    // count, so it is replaced by a whole number.
    if (plat::Val(txtNCopies->text()) != s.DeviceModeRecord.Copies)
        txtNCopies->setText(QString::number(s.DeviceModeRecord.Copies));
    s.ColourMode = s.DeviceModeRecord.Color;
    // The count now lives in the box, and the record goes back to one copy, so later merges and
    // size readings do not carry it along.
    s.DeviceModeRecord.Copies = 1;
    ShowSheetInfo();
}

void frmStampaRARA::cmdChiudi_Click() {
    PrinterChooserState& s = ChooserState();
    s.CopiesCount = s.SavedCopiesCount;
    s.DeviceModeRecord = s.SavedDeviceModeRecord;
    // ChoosePrinterToPrint reads this once the modal loop ends. Closing by the title bar does not
    // pass here, so the flag keeps the false that StampaRARA gave it.
    s.Applied = true;
    close();
}

void frmStampaRARA::Form_QueryUnload(bool&) {
    // Stops the ticks before the window goes, so that Timer1_Timer is not called during closing.
    Timer1->stop();
}

// Redraws the sheet from the shared sizes and record, so both must be current before the call. It
// does not ask the printer for anything itself.
void frmStampaRARA::ShowSheetInfo() {
    PrinterChooserState& s = ChooserState();
    lblFgW->setText(QString::number(s.PrintableWidthMM));
    lblFgH->setText(QString::number(s.PrintableHeightMM));
    const QSize sheet = SheetPictureSize(s.PrintableWidthMM, s.PrintableHeightMM);
    const int px = plat::kTwipsPerPixel;
    // Three nested rectangles share one centre: the sheet reaches 4 pixels past the preview on
    // each side and the border 1 pixel. For a preview of 1905 by 1328 twips, the border is 1935 by
    // 1358 and the sheet 2025 by 1448.
    SheetTwips = QRect(SheetLeft, SheetTop, sheet.width() + 8 * px, sheet.height() + 8 * px);
    BorderTwips = QRect(SheetLeft + 3 * px, SheetTop + 3 * px, sheet.width() + 2 * px,
                        sheet.height() + 2 * px);
    PreviewTwips = QRect(SheetLeft + 4 * px, SheetTop + 4 * px, sheet.width(), sheet.height());
    shpFoglio->setGeometry(
        twips(SheetTwips.x(), SheetTwips.y(), SheetTwips.width(), SheetTwips.height()));
    shpBordo->setGeometry(
        twips(BorderTwips.x(), BorderTwips.y(), BorderTwips.width(), BorderTwips.height()));
    picPreview->setGeometry(
        twips(PreviewTwips.x(), PreviewTwips.y(), PreviewTwips.width(), PreviewTwips.height()));
    // Done after the preview has its new geometry, so the image is drawn for the current sheet and
    // not the previous one.
    if (s.ObjectMode) {
        UpdateOffSheetWarning();
        DrawImageInto(picPreview, QStringLiteral(" Errore in Preview"));
    }
    // A4 on its side reads " Foglio: A4,  Landscape". An orientation other than 1 or 2 adds
    // nothing after the paper name.
    QString caption = QStringLiteral(" Foglio: ") + PaperSizeName(s.DeviceModeRecord.PaperSize);
    if (s.DeviceModeRecord.Orientation == 1)
        caption += QStringLiteral(",  Portrait");
    else if (s.DeviceModeRecord.Orientation == 2)
        caption += QStringLiteral(",  Landscape");
    fraFoglio->setTitle(caption);
}

void frmStampaRARA::zLabel1_DblClick() {
    // The preview's picture goes into the program folder.
    const QString path = plat::ResolvePath(plat::AppFolder() + QStringLiteral("/PicPrev.bmp"));
    // A preview without a picture, as in the plain settings dialog, is grabbed as it looks on
    // screen, so there is still something to save.
    const QPixmap shown = picPreview->pixmap().isNull() ? picPreview->grab() : picPreview->pixmap();
    // Made in memory, then written as every file is, so a full disk is told.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // The file is written only if the encoding succeeded, so a failed encoding leaves an existing
    // file untouched. Either failure ends in the same message.
    const bool ok = writer.write(shown.toImage()) && plat::WriteBytes(path, bytes);
    if (!ok)
        plat::MsgBox(QStringLiteral("Impossibile scrivere il file ") + path, plat::vbExclamation);
}

// Stands in for the click handlers the labels lack. Returning true ends the event here; whatever
// is not handled goes on to the base class.
bool frmStampaRARA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == zLabel1 && event->type() == QEvent::MouseButtonDblClick) {
        zLabel1_DblClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == picPreview) {
            picPreview_Click();
            return true;
        }
        // The zoomed picture lies on top of picZoom and receives its own presses, so both are
        // tested and a click on either one has the same effect.
        if (watched == picZoom || watched == picPreviewZoom) {
            picZoom_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
