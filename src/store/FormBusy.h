#pragma once
// Small routines every window calls: the busy state of a long command, the
// check that the printer is turned the right way before a print, and the
// diagnostic hook.

#include <QString>

class QWidget;

// False: the window is disabled and shows the hourglass, over the whole
// screen too, and its controls keep their places (KeepPlacesWhenHidden).
// True: the window is enabled and the arrow is back, on the screen too
// (whatever pointer was set in between). Lets pending window events run
// twice.
void SetFormBusy(QWidget* window, bool enabled);

// Every control of the window shown now keeps its place in the window's
// layout when a command hides it for a moment: the lists and boxes around
// it do not jump into the room and back.
void KeepPlacesWhenHidden(QWidget* window);

// True when the current printer is turned as wanted: portrait for
// "VERTICALE" (without regard to case), landscape for any other text. A
// printer whose orientation cannot be read counts as landscape. Otherwise a
// warning asks to turn it and ask again, and the result is false. The
// printer's settings are never changed.
bool CheckPrinterOrientation(const QString& wanted);

// Shows the text in a warning box only while Vals().DebugMessages is on.
void DebugMsg(const QString& text);
