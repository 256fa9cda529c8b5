/*
 * Passes ZoneMapForm the picture, texts, size and offset of the North-East Atlantic map.
 */
#include "reflists/Mappa27.h"

Mappa27::Mappa27()
    : ZoneMapForm(ZoneMapKind::NorthEastAtlantic, QStringLiteral("Mappa27"),
                  QStringLiteral("Oceano Atlantico FAO 27"), 6855, 10110, QPoint(0, 0),
                  QStringLiteral("Label2")) {}
