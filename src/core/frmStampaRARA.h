#pragma once
// The printer chooser frmStampaRARA: a modal dialog in which the user picks
// one of the installed printers, sees the sheet it prints on (paper,
// orientation, printable width and height in millimetres, a picture of the
// sheet's proportions) and can open the printer driver's own settings
// dialog. The printer picked becomes the current printer at once.
//
// Paper, orientation and copies set in the driver's dialog stay in the
// chooser's own device-mode record; they are not applied to the current
// printer. The chooser's state lives for the whole run; the window itself is
// made at each opening and discarded when it closes.
//
// The same window carries the window-image print (WindowImage.h).

#include "core/Form.h"

#include <QImage>
#include <QString>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The part of a Windows device-mode record the chooser uses.
struct DevModeRecord {
    QString DeviceName;     // at most 31 characters
    QString FormName;       // at most 31 characters
    quint32 Fields = 0;     // which fields are set
    qint16 Orientation = 0; // 1 portrait, 2 landscape
    qint16 PaperSize = 0;   // Windows paper code
    qint16 Copies = 0;
    qint16 Color = 0; // 1 monochrome, 2 colour
    bool operator==(const DevModeRecord&) const = default;
};

// Orientation, paper size, paper width, copies, print quality, colour,
// y-resolution and bit 08000000.
constexpr quint32 kDevModeFieldMask = 0x08002D0B;

// The chooser's state, kept for the whole run.
struct PrinterChooserState {
    QString PrinterName;       // preselected at each opening (the default printer of the first one)
    QString ChosenPrinterName; // picked last
    qint32 PrinterHandle = 0;  // the printer opened last (0 = none)
    QString OpenedPrinterName;
    DevModeRecord DeviceModeRecord;
    DevModeRecord SavedDeviceModeRecord;
    qint16 ColourMode = 0;
    qint32 PrintableWidthMM = -1;
    qint32 PrintableHeightMM = -1;
    qint32 CopiesCount = 0;
    qint32 SavedCopiesCount = 0;
    qint32 OrientationRequest = 0;
    bool ObjectMode = false;

    // Window-image print: the captured image and where it goes on the sheet
    // (millimetres), with the title naming the document.
    QImage Image;
    qint32 PrintLeft = 0, PrintTop = 0, PrintWidth = 0, PrintHeight = 0;
    QString PrintTitle;

    // The chooser was closed the last time with "Applca e Chiudi", not with
    // Escape or the frame's close.
    bool Applied = false;
};
PrinterChooserState& ChooserState();

// Opens the chooser when `what` is "stampante" (without regard to case);
// any other text does nothing. Returns when the chooser has closed.
void ChoosePrinter(const QString& what);

// The chooser opened before a print: true when the user closed it with
// "Applca e Chiudi"; false when Escape or the frame's close turned the
// print down (nothing is to be printed then), or no printer could be opened.
[[nodiscard]] bool ChoosePrinterToPrint();

// Without an object: the chooser; with one: the window-image print of the
// object (WindowImage.h). Left, top, width and height place the image on the
// sheet (millimetres); orientation 1 or 2 is written into the record when
// the window is shown. True when the window was shown and closed without a
// failure; false when no printer could be opened or a failure was reported.
bool StampaRARA(QObject* object = nullptr, qint32 left = 0, qint32 top = 0, qint32 width = 0,
                qint32 height = 0, qint32 orientation = 0, const QString& title = QString(),
                float scale = 0, bool useWindow = false);

// ---- the chooser's own operations ------------------------------------------------

// Opens the named printer (the default one when the name is empty, which
// then fills the caller's variable): its settings are merged with the
// record's, which takes the result. On failure the message is shown, the
// caller's name is emptied and no printer is held.
bool OpenDocPrinter(QString& name);
// The default printer's name: the entry's text before its first comma; an
// entry without a comma shows "Stampante di default non specificata." and
// gives "".
QString GetDefPrinterName();

struct PrintableSize {
    qint32 width = -1;
    qint32 height = -1;
    qint32 orientation = -1;
    bool ok = false;
};
// The printable size in millimetres of the named printer's sheet with the
// record's paper and orientation; -1s for an empty name, 0s when it cannot
// be had.
PrintableSize ReadPrintableSize(const QString& name);

// The name of a Windows paper code ("A4"; "Unknown" for a code without one).
QString PaperSizeName(int code);

// The sheet picture's width and height in twips for a printable size: the
// longer side is 1905 twips. A size that is not above 0 gives a square.
QSize SheetPictureSize(qint32 widthMm, qint32 heightMm);

// The window.
class frmStampaRARA : public Form {
public:
    frmStampaRARA();
    ~frmStampaRARA() override;

    // The steps run each time the window is shown (before it shows).
    void Form_Activate();
    void cboPrinterNames_Click();
    void cmdProprieta_Click();
    void cmdChiudi_Click();
    void cmdStampa_Click();
    void zLabel1_DblClick();
    void picPreview_Click();
    void picZoom_Click();
    void Timer1_Timer();
    void ShowSheetInfo();

    QGroupBox* zFrame1;
    QLabel* zLabel1;
    QComboBox* cboPrinterNames;
    QPushButton* cmdProprieta;
    QGroupBox* fraFoglio;
    QLabel* zLabel3;
    QLabel* lblFgW;
    QLabel* zLabel5;
    QLabel* zLabel4;
    QLabel* lblFgH;
    QLabel* zLabel6;
    QFrame* shpFoglio;
    QFrame* shpBordo;
    QLabel* picPreview;
    QLabel* lblFuoriFoglio;
    QTimer* Timer1;
    QPushButton* cmdChiudi;
    QPushButton* cmdStampa; // window-image print only: prints the image
    QLabel* imgPrinter;
    QLabel* lblLblNCopie;
    QLineEdit* txtNCopies;
    QLabel* picZoom;
    QFrame* shpFoglioZoom;
    QLabel* picPreviewZoom;
    QLabel* picCopia;
    QLabel* picCopiaTemp;

    // Where the sheet picture's parts were put last (twips).
    QRect SheetTwips, BorderTwips, PreviewTwips;
    // Whether the off-sheet warning shows red now.
    bool WarningRed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void ShowDriverSettings(const QString& name);
    void DrawImageInto(QLabel* box, const QString& errorTitle);
    void UpdateOffSheetWarning();
    int SheetLeft = 1560, SheetTop = 240;
};
