#pragma once
// Window-image print: a window, control or picture box captured as a 24-bit
// image, previewed on the printer chooser's sheet (frmStampaRARA), zoomed,
// and printed at a given place and size on the sheet (millimetres), scaled
// down on request when it does not fit. It prints on the chooser's
// remembered printer (PrinterName) with the chooser's device-mode record.
//
// In the chooser opened for an image, the copies box and the "&Stampa"
// button are shown: the button prints the image as many times as the box
// says, at the place and size StampaRARA was given.

#include <QString>

#include <optional>

class QLabel;
class QObject;
class QWidget;

// StampaRARA with an object (see frmStampaRARA.h).
bool StampaRARAObject(QObject* object, qint32 left, qint32 top, qint32 width, qint32 height,
                      qint32 orientation, const QString& title, bool useWindow);

// The printable size of the chooser's printer (the default one when none is
// remembered yet) in millimetres, with the orientation given written into
// the record first. False (and -1, -1) when the printer cannot be opened or
// the orientation is not 1 or 2; otherwise whether the size could be had.
bool FoglioStampa(qint32& width, qint32& height, std::optional<qint32> orientation = std::nullopt);

// Copies the on-screen look of a window or control (with its child controls
// when withChildren) into the destination picture box, which takes its size.
bool Copia_Oggetto(QWidget* source, QLabel* destination, bool withChildren);

// Reads a picture box's picture into the chooser's image (24 bits a pixel).
bool Legge_PictureBox(QLabel* box);
// Copies a window or control into the chooser's work box and reads it.
bool Legge_Controllo(QWidget* object, QLabel* workBox);

// Prints the chooser's image at (left, top) with that size (millimetres) on
// the chooser's printer, CopiesCount times (once when 0), under the document
// name given. When the rectangle goes past the sheet it asks whether to
// scale it down. True when it printed without a failure.
bool CheckPrintFitsSheet(qint32 left, qint32 top, qint32 width, qint32 height,
                         const QString& documentName);
