#pragma once
// The pictures of the three zone maps, drawn by the program: sea blue, land
// beige, the fishing-area boundaries dashed and the names of the seas in
// small italics. The clickable area labels lie over these pictures; each
// picture is drawn so that the sea an area label names lies under it.

#include <QPixmap>
#include <QPointF>
#include <QSize>

enum class ZoneMapKind {
    Mediterranean,     // Mappa: FAO area 37 and its divisions
    NorthEastAtlantic, // Mappa27: FAO area 27 and its sub-areas
    World,             // MappaMondo: the FAO major areas, Pacific in the middle
};

// The picture size in pixels (874 x 455, 453 x 672, 600 x 368).
QSize ZoneMapPictureSize(ZoneMapKind kind);

// The picture (drawn once, then kept).
QPixmap ZoneMapPicture(ZoneMapKind kind);

// Where a point of the earth (degrees) lies in the picture, in pixels.
QPointF ZoneMapPosition(ZoneMapKind kind, double longitude, double latitude);

// True when the picture point (pixels) shows sea, by the coastlines drawn.
bool ZoneMapIsSea(ZoneMapKind kind, const QPointF& pixel);
