#pragma once
// The memory a window is drawn into, made ready before its first drawing.

class QWidget;

namespace plat {

// Gives a shown window its drawing surface at its size, the surface's
// memory taken from the system in one step, as it comes on the screen (at
// once when it is already there): its first drawing then pays for no fresh
// page one fault at a time (a fresh page costs many microseconds on the
// machines the program runs on, and a window's surface is hundreds of
// them). Nothing for a hidden widget, one inside another window, or a
// surface that is not an image in memory; a surface already of that size is
// left as it is.
void PrepareWindowSurface(QWidget* window);

} // namespace plat
