/*
 * Captures a widget as an image and prints it at a position and size given in millimetres.
 * StampaRARAObject stores the image and the placement in ChooserState(), then runs the chooser
 * window modally; its preview, zoom and print button all read that shared state. The print button
 * goes through CheckPrintFitsSheet, which may scale the placement before printRara sends the
 * copies. The image must therefore be captured and the placement set before the chooser is
 * activated.
 */
#include "core/WindowImage.h"

#include "core/frmStampaRARA.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/Vb.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// VB's descriptions of the failures the window-image print raises.
const QString kNotSupported =
    QStringLiteral("Object doesn't support this property or method");                  // 438
const QString kInvalidArgument = QStringLiteral("Invalid procedure call or argument"); // 5
const QString kPrinterError = QStringLiteral("Printer error");                         // 482

// Builds the printer settings from the shared device record. It also writes the record's field
// mask each time, so calling it changes the shared state.
plat::PrinterSettings recordSettings() {
    DevModeRecord& r = ChooserState().DeviceModeRecord;
    r.Fields = kDevModeFieldMask;
    return plat::PrinterSettings{r.PaperSize, r.Orientation, r.Copies, r.Color};
}

bool showStampaFailure(const QString& text, const QString& description) {
    plat::MsgBox(text + kCrLf + kCrLf + description, plat::vbCritical,
                 QStringLiteral(" Errore in frmStampaRARA/StampaRARA"));
    return false;
}

// The image as the preview shows it: grey when the printer prints in black
// and white (each pixel's three colour bytes become their rounded mean).
QImage previewImage(const QImage& image, qint16 colourMode) {
    QImage img = image.convertToFormat(QImage::Format_RGB888);
    if (colourMode != 1) return img;
    // Writable scanLine calls detach the copy, so the stored image keeps its colours for printing.
    // Each row's start is asked for separately because rows are padded to four bytes: 5 pixels
    // take 15 bytes but occupy 16.
    for (int y = 0; y < img.height(); ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            uchar* px = row + 3 * x;
            // Dividing by 3.0 keeps the fraction for rounding: 0, 1, 1 gives 0.67 and so 1, where
            // integer division would give 0. Pure red (255, 0, 0) becomes 85.
            const uchar mean = static_cast<uchar>(std::lround((px[0] + px[1] + px[2]) / 3.0));
            px[0] = px[1] = px[2] = mean;
        }
    }
    return img;
}

// Prints the stored image, with each copy painted and ended as a document of its own. Problems are
// collected as message lines in `failure`; the first one stops the loop, and a single box reports
// it at the end. Copies ended before that are not undone.
bool printRara(qint32 left, qint32 top, qint32 width, qint32 height, const QString& documentName) {
    PrinterChooserState& s = ChooserState();
    std::unique_ptr<plat::Printer> printer = plat::OpenPrinter(s.PrinterName, recordSettings());
    QStringList failure;
    if (!printer || s.Image.isNull()) {
        failure << QStringLiteral("prhDC = ") + QString::number(printer ? 1 : 0);
    } else {
        printer->setReportFailures(false);
        printer->setDocumentName(documentName);
        printer->setScaleMode(plat::vbMillimeters);
        // A count of zero or less still prints one copy.
        const qint32 copies = std::max<qint32>(1, s.CopiesCount);
        for (qint32 copy = 0; copy < copies && failure.isEmpty(); ++copy) {
            if (!printer->PaintPicture(s.Image, left, top, width, height)) {
                // Read before KillDoc discards the document, because the message depends on
                // whether a page had been started.
                const bool started = printer->Page() > 0;
                printer->KillDoc();
                if (!started)
                    failure << QStringLiteral("Errore di StartDoc.");
                else
                    failure << QStringLiteral("Stampa interrotta.") << QStringLiteral("R1 = 1")
                            << QStringLiteral("R2 = 1") << QStringLiteral("R3 = 0")
                            << QStringLiteral("R4 = 0");
            } else if (!printer->EndDoc()) {
                failure << QStringLiteral("Stampa interrotta.") << QStringLiteral("R1 = 1")
                        << QStringLiteral("R2 = 1")
                        << QStringLiteral("R3 = ") + QString::number(s.Image.height())
                        << QStringLiteral("R4 = 0");
            }
        }
    }
    if (failure.isEmpty()) return true;
    plat::MsgBox(failure.join(kCrLf) + kCrLf + QStringLiteral("La funzione di Stampa") + kCrLf +
                     QStringLiteral("ha trovato una situazione imprevista.") + kCrLf + kCrLf +
                     QStringLiteral("Codice di errore = 482") + kCrLf + kPrinterError,
                 plat::vbCritical, QStringLiteral(" Errore in frmStampaRARA/Print_RARA"));
    return false;
}

} // namespace

// Returns true once the chooser has been shown and closed, whether or not anything was printed:
// the result of the print itself is not passed back. False means no printer was opened, the
// arguments were wrong or the capture failed.
bool StampaRARAObject(QObject* object, qint32 left, qint32 top, qint32 width, qint32 height,
                      qint32 orientation, const QString& title, bool useWindow) {
    PrinterChooserState& s = ChooserState();
    if (s.PrinterName.isEmpty() && !OpenDocPrinter(s.PrinterName)) return false;
    // A QPointer becomes null if the window is destroyed while it runs, which makes the later
    // delete harmless.
    QPointer<frmStampaRARA> window = new frmStampaRARA;
    // The shared way out for failures once the window exists: it reports, deletes the window and
    // empties the stored image, so no picture stays behind for a later print.
    auto failed = [&](const QString& text, const QString& description) {
        showStampaFailure(text, description);
        delete window.data();
        ChooserState().Image = QImage();
        return false;
    };
    auto* widget = qobject_cast<QWidget*>(object);
    // The cast gives null both for a null object and for an object that is not a widget.
    if (!widget)
        return failed(QStringLiteral("L' oggetto da stampare") + kCrLf +
                          QStringLiteral("e' di tipo errato."),
                      kNotSupported);
    // Only the size is checked here. A negative left or top passes and is shown by the chooser's
    // off-sheet warning.
    if (width <= 0 || height <= 0)
        return failed(QStringLiteral("Parametri errati.") + kCrLf + kCrLf +
                          QStringLiteral("La larghezza e l' altezza di stampa") + kCrLf +
                          QStringLiteral("richieste devono essere > 0."),
                      kInvalidArgument);
    bool captured = false;
    auto* box = qobject_cast<QLabel*>(widget);
    if (box && !useWindow) {
        // A picture box: what is drawn on it becomes its picture.
        if (box->pixmap().isNull() && !box->size().isEmpty()) box->setPixmap(box->grab());
        captured = Legge_PictureBox(box);
    } else {
        // The chooser's own picCopia label serves as the work box, which is why the window is
        // created before the capture.
        captured = Legge_Controllo(widget, window->picCopia);
    }
    // The capture functions have already shown a message of their own, so the user sees this one
    // second.
    if (!captured)
        return failed(QStringLiteral("Si e' verificata una condizione") + kCrLf +
                          QStringLiteral("inaspettata elaborando l' immagine."),
                      kPrinterError);
    s.PrintTitle = title.isEmpty() ? widget->objectName() : title;
    s.PrintLeft = left;
    s.PrintTop = top;
    s.PrintWidth = width;
    s.PrintHeight = height;
    s.ObjectMode = true;
    s.OrientationRequest = orientation;
    plat::DoEvents();
    window->Form_Activate();
    plat::ShowModal(window);
    delete window.data();
    return true;
}

// Gives the printable size of the current printer's sheet, optionally after switching the
// orientation. Failures before the size is read set both results to -1; after that, the values and
// the result are those of ReadPrintableSize. Without an orientation the device record's paper,
// copies and colour are left as they are.
bool FoglioStampa(qint32& width, qint32& height, std::optional<qint32> orientation) {
    PrinterChooserState& s = ChooserState();
    if (!OpenDocPrinter(s.PrinterName)) {
        width = height = -1;
        return false;
    }
    if (orientation) {
        if (*orientation != 1 && *orientation != 2) {
            plat::MsgBox(QStringLiteral("Orientamento errato"), plat::vbCritical,
                         QStringLiteral(" Errore in frmStampaRARA/FoglioStampa"));
            width = height = -1;
            return false;
        }
        // Written into the record first because recordSettings reads it from there for the merge.
        // If the merge fails, the record keeps this orientation.
        s.DeviceModeRecord.Orientation = static_cast<qint16>(*orientation);
        plat::PrinterSettings merged;
        if (!plat::MergePrinterSettings(s.PrinterName, recordSettings(), &merged)) {
            width = height = -1;
            return false;
        }
        // The merged values replace the record's, so later calls that open or measure the printer
        // with recordSettings use them.
        s.DeviceModeRecord.Orientation = static_cast<qint16>(merged.orientation);
        s.DeviceModeRecord.PaperSize = static_cast<qint16>(merged.paperSize);
        s.DeviceModeRecord.Copies = static_cast<qint16>(merged.copies);
        s.DeviceModeRecord.Color = static_cast<qint16>(merged.color);
    }
    const PrintableSize size = ReadPrintableSize(s.PrinterName);
    width = size.width;
    height = size.height;
    return size.ok;
}

// Draws the source on a white picture of its outer size and puts that picture on the destination,
// which is resized to match. A missing widget or an empty size is reported in a box and returns
// false, with the destination unchanged.
bool Copia_Oggetto(QWidget* source, QLabel* destination, bool withChildren) {
    const QString title = QStringLiteral(" Copia_Oggetto/") + QCoreApplication::applicationName();
    if (!source || !destination) {
        plat::MsgBox(QStringLiteral("Errore 91") + kCrLf +
                         QStringLiteral("Object variable or With block variable not set"),
                     plat::vbOKOnly, title);
        return false;
    }
    // The source's outer size (its frame included when it is a window).
    const QSize outer = source->isWindow() ? source->frameGeometry().size() : source->size();
    if (outer.isEmpty()) {
        plat::MsgBox(QStringLiteral("Errore 5") + kCrLf + kInvalidArgument, plat::vbOKOnly, title);
        return false;
    }
    // render draws only the inside of a window, so the drawing is shifted by the frame's left and
    // top widths. With a frame 8 wide at the left and 31 high at the top it starts at (8, 31), and
    // the frame's area stays white.
    const QPoint clientOffset =
        source->isWindow() ? source->geometry().topLeft() - source->frameGeometry().topLeft()
                           : QPoint(0, 0);
    QPixmap picture(outer);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QWidget::RenderFlags flags = QWidget::DrawWindowBackground;
    if (withChildren) flags |= QWidget::DrawChildren;
    source->render(&painter, clientOffset, QRegion(), flags);
    // The painter must finish before the pixmap it draws on is handed to the label.
    painter.end();
    destination->resize(outer);
    destination->setPixmap(picture);
    return true;
}

bool Legge_PictureBox(QLabel* box) {
    // A null label is treated like one without a picture, so both end in the same message.
    const QPixmap picture = box ? box->pixmap() : QPixmap();
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        plat::MsgBox(QStringLiteral("Formato grafico sconosciuto.") + kCrLf + kCrLf +
                         QStringLiteral("L' operazione di stampa viene interrotta."),
                     plat::vbCritical, QStringLiteral(" Errore in frmStampaRARA/Legge_PictureBox"));
        return false;
    }
    ChooserState().Image = picture.toImage().convertToFormat(QImage::Format_RGB888);
    return true;
}

bool Legge_Controllo(QWidget* object, QLabel* workBox) {
    // Stopping here keeps an earlier picture in the work box from being taken for this capture,
    // and avoids a second message from Legge_PictureBox.
    if (!Copia_Oggetto(object, workBox, true)) return false;
    return Legge_PictureBox(workBox);
}

// The placement arrives by value, so scaling affects this print only and the chooser's stored
// values stay as entered. The busy pointer is switched on at the start, and each return has to
// switch it off.
bool CheckPrintFitsSheet(qint32 left, qint32 top, qint32 width, qint32 height,
                         const QString& documentName) {
    PrinterChooserState& s = ChooserState();
    plat::SetBusyPointer(true);
    QSizeF size;
    if (!plat::PrintableSizeMm(s.PrinterName, recordSettings(), &size)) {
        plat::SetBusyPointer(false);
        plat::MsgBox(QStringLiteral("prhDC = 0") + kCrLf + QStringLiteral("La funzione di Stampa") +
                         kCrLf + QStringLiteral("ha trovato una situazione imprevista.") + kCrLf +
                         kCrLf + QStringLiteral("Codice di errore = 482") + kCrLf + kPrinterError,
                     plat::vbCritical, QStringLiteral(" Errore in frmStampaRARA/Print_RARA"));
        return false;
    }
    const qint32 pw = qRound(size.width()), ph = qRound(size.height());
    if (left + width > pw || top + height > ph) {
        const int answer = plat::MsgBox(
            QStringLiteral("Le dimensioni di stampa richieste") + kCrLf +
                QStringLiteral("sono superiori a quelle del foglio") + kCrLf +
                QStringLiteral("della stampante selezionata.") + kCrLf + kCrLf +
                QStringLiteral("Posso cambiare la scala?"),
            plat::vbYesNoCancel + plat::vbQuestion, QStringLiteral(" Errore di Scala"));
        // Cancel prints nothing, No prints at the requested size although it exceeds the sheet,
        // and Yes scales first.
        if (answer == plat::vbCancel) {
            plat::SetBusyPointer(false);
            return false;
        }
        if (answer == plat::vbYes) {
            // One factor is applied to all four values, so the picture keeps its proportions and
            // its relative place.
            auto scale = [&](double f) {
                left = plat::CLng(left * f);
                top = plat::CLng(top * f);
                width = plat::CLng(width * f);
                height = plat::CLng(height * f);
            };
            // For a sheet 200 wide, left 10 and width 240 reach 250, so the factor is 0.8 and they
            // become 8 and 192. The height test below uses the values already reduced, and shrinks
            // them again only if they are still too tall.
            if (left + width > pw) scale(double(pw) / double(left + width));
            if (top + height > ph) scale(double(ph) / double(top + height));
        }
    }
    const bool ok = printRara(left, top, width, height, documentName);
    plat::SetBusyPointer(false);
    return ok;
}

// ---- the chooser window in window-image mode -------------------------------------------

void frmStampaRARA::UpdateOffSheetWarning() {
    const PrinterChooserState& s = ChooserState();
    const bool off = s.PrintLeft < 0 || s.PrintTop < 0 ||
                     s.PrintLeft + s.PrintWidth > s.PrintableWidthMM ||
                     s.PrintTop + s.PrintHeight > s.PrintableHeightMM;
    lblFuoriFoglio->setVisible(off);
    if (off) {
        // Starting an active QTimer restarts its interval, so frequent calls would keep putting
        // off the next blink.
        if (!Timer1->isActive()) Timer1->start();
    } else {
        Timer1->stop();
    }
}

// Each tick swaps the label's background between red and the button colour. Only that one role
// changes in the label's palette.
void frmStampaRARA::Timer1_Timer() {
    WarningRed = !WarningRed;
    QPalette pal = lblFuoriFoglio->palette();
    pal.setColor(QPalette::Window,
                 WarningRed ? QColor(Qt::red) : palette().color(QPalette::Button));
    lblFuoriFoglio->setPalette(pal);
}

// Draws the sheet to scale in the label, with the image at its print position. Parts outside the
// sheet are cut off by the canvas.
void frmStampaRARA::DrawImageInto(QLabel* box, const QString& errorTitle) {
    const PrinterChooserState& s = ChooserState();
    // A label without a size gets a canvas of one pixel, since a painter cannot work on an empty
    // pixmap.
    QPixmap canvas(box->size().isEmpty() ? QSize(1, 1) : box->size());
    canvas.fill(Qt::white);
    // This also keeps the divisions below from having a zero sheet size; the label is blanked so
    // that no old preview remains.
    if (s.Image.isNull() || s.PrintableWidthMM <= 0 || s.PrintableHeightMM <= 0) {
        box->setPixmap(canvas);
        plat::MsgBox(QStringLiteral("Errore di Copia"), plat::vbOKOnly, errorTitle);
        return;
    }
    // Pixels per millimetre in each direction: a label 100 wide for a sheet of 200 mm gives 0.5,
    // so a left of 10 mm lands at pixel 5.
    const double sx = double(box->width()) / s.PrintableWidthMM;
    const double sy = double(box->height()) / s.PrintableHeightMM;
    const QRect target(qRound(s.PrintLeft * sx), qRound(s.PrintTop * sy), qRound(s.PrintWidth * sx),
                       qRound(s.PrintHeight * sy));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, previewImage(s.Image, s.ColourMode));
    painter.end();
    box->setPixmap(canvas);
}

void frmStampaRARA::picPreview_Click() {
    const PrinterChooserState& s = ChooserState();
    if (!s.ObjectMode) return;
    // The fixed size set by picZoom_Click would hold the window small, so the limits are lifted
    // before it is maximized.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The zoom is laid out from the screen's free area, because the window's own size may not have
    // changed yet when showMaximized returns.
    const QSize inner = screen ? screen->availableGeometry().size() : size();
    showMaximized();
    const int m = plat::TwipsToPixels(120);
    picZoom->setGeometry(m, m, inner.width() - 2 * m, inner.height() - 2 * m);
    const double ratio = s.PrintableWidthMM > 0 && s.PrintableHeightMM > 0
                             ? double(s.PrintableHeightMM) / double(s.PrintableWidthMM)
                             : 1.0;
    // Fits the sheet to the width first and falls back to the height. In a room of 1000 by 700, a
    // 200 by 300 mm sheet has ratio 1.5 and would need 1500, so it becomes 467 by 700.
    int w = picZoom->width() - 2 * m;
    int h = qRound(w * ratio);
    if (h > picZoom->height() - 2 * m) {
        h = picZoom->height() - 2 * m;
        w = qRound(h / ratio);
    }
    shpFoglioZoom->setGeometry((picZoom->width() - w) / 2, (picZoom->height() - h) / 2, w, h);
    picPreviewZoom->setGeometry(shpFoglioZoom->geometry().adjusted(m, m, -m, -m));
    // Called after the geometry is set, because the drawing scale comes from the label's size.
    DrawImageInto(picPreviewZoom, QStringLiteral(" Errore in Zoom"));
    picZoom->show();
    picZoom->raise();
}

void frmStampaRARA::picZoom_Click() {
    picZoom->hide();
    // The window leaves the maximized state before its size is fixed again.
    showNormal();
    setFixedSize(plat::TwipsToPixels(5610), plat::TwipsToPixels(4185 - 300));
}

void frmStampaRARA::cmdStampa_Click() {
    PrinterChooserState& s = ChooserState();
    bool overflow = false;
    // An empty entry or a number below 1 counts as one copy. The count goes into the shared state
    // before the print starts, because printRara reads it there.
    s.CopiesCount = std::max<qint32>(1, plat::CLng(plat::Val(txtNCopies->text()), &overflow));
    s.SavedCopiesCount = s.CopiesCount;
    CheckPrintFitsSheet(s.PrintLeft, s.PrintTop, s.PrintWidth, s.PrintHeight, s.PrintTitle);
}
