/*
 * Passes ZoneMapForm the picture, texts and size of the world map.
 */
#include "reflists/MappaMondo.h"

MappaMondo::MappaMondo()
    : ZoneMapForm(ZoneMapKind::World, QStringLiteral("MappaMondo"),
                  QStringLiteral("Tutto il mondo"), 9075, 5715, QPoint(0, 0),
                  QStringLiteral("Label1")) {}
