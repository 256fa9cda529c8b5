#pragma once
// The hot spots of the three zone maps and what a click on each does, kept
// apart from the windows: the Mediterranean and North-East Atlantic maps
// write fixed zone texts, the world map looks its zone up in the zone list,
// and a few hot spots open a more detailed map.

#include "reflists/MapPictures.h"

#include <QColor>
#include <QList>
#include <QString>

enum class HotSpotAction {
    WriteZone,             // writes zoneText into the editor's zone box
    SearchArea,            // world map: looks the area up in the zone list
    OpenMediterranean,     // opens Mappa
    OpenNorthEastAtlantic, // opens Mappa27
};

struct MapHotSpot {
    int index;       // the label's index in its control array
    QString caption; // "37.2.2", "IV", "18"
    int left, top;   // twips, in the picture
    int width, height;
    HotSpotAction action;
    QString zoneText; // WriteZone only
    QString seaName;  // the name the picture shows under the label
    QColor colour;    // caption colour
    double fontSize;  // points; 0 = the window's font size
};

// The hot spots of a map, in index order.
const QList<MapHotSpot>& ZoneMapHotSpots(ZoneMapKind kind);
// The hot spot with that index, or nullptr.
const MapHotSpot* FindZoneMapHotSpot(ZoneMapKind kind, int index);

// The code of a zone text or list line: the text before its first "-",
// without blanks at its ends (a text without "-" is a code as a whole).
QString ZoneCode(const QString& text);
// The key of a code: its last k characters (all of it when shorter) read as a
// number from their start, digits only, stopping at the first other
// character; no digit gives 0. ("A0227", 2) gives 27; ("A02277a", 2) gives 7.
int ZoneCodeKey(const QString& code, int k);

// The zone text a world-map area hot spot (index n) writes, looked up in
// Data().Zones (the rows the zone picker lists); empty when no zone is
// found for it (the zone box then stays as it was).
// The area's own row comes first: the row whose FAO designation (field 2)
// reads "FAO n." and the hot spot's caption, where there is one. Without
// it, the zone is searched by key: first with the last two characters of
// the code (sea areas only), then with the last three, the later search
// replacing the earlier one. The hot spots over the land masses (00 to 08,
// the inland waters) take only the search by the last three, which finds
// the zones stored as plain numbers ("04") and, for 00, the freshwater zone
// "B - ...".
QString WorldMapZoneText(int n);
