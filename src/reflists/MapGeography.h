#pragma once
// Coastlines for the zone maps, as simplified polygons in degrees
// (x = longitude, y = latitude).

#include <QList>
#include <QPolygonF>

// Europe, North Africa, the Near East and the North-East Atlantic in detail.
const QList<QPolygonF>& EuropeLand();
// The inland seas of that region (Black Sea, Azov, Marmara, Caspian, Red Sea...).
const QList<QPolygonF>& EuropeWater();
// The whole world, coarse; longitudes east of 180 run on past 180.
const QList<QPolygonF>& WorldLand();
const QList<QPolygonF>& WorldWater();
