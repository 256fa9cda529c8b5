// The zone map pictures: drawn at the sizes the hot-spot positions refer to,
// with the sea each label names under that label.

#include "reflists/MapPictures.h"
#include "reflists/ZoneMaps.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QPointF centreOf(const MapHotSpot& h) {
    return {(h.left + h.width / 2.0) / 15.0, (h.top + h.height / 2.0) / 15.0};
}

void saveIfAsked(ZoneMapKind kind, const char* name) {
    const QString dir = qEnvironmentVariable("VELMO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) ZoneMapPicture(kind).save(QDir(dir).filePath(QString::fromLatin1(name)));
}

} // namespace

TEST(ZoneMapPicture, PicturesHaveTheSizesTheHotSpotsReferTo) {
    const struct {
        ZoneMapKind kind;
        QSize size;
        const char* file;
    } cases[] = {{ZoneMapKind::Mediterranean, {874, 455}, "Mappa.png"},
                 {ZoneMapKind::NorthEastAtlantic, {453, 672}, "Mappa27.png"},
                 {ZoneMapKind::World, {600, 368}, "MappaMondo.png"}};
    for (const auto& c : cases) {
        const QPixmap pix = ZoneMapPicture(c.kind);
        EXPECT_EQ(pix.size(), c.size) << c.file;
        for (const MapHotSpot& h : ZoneMapHotSpots(c.kind)) {
            // The labels overhang the picture's edge in places; their centres do not.
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(c.size)).contains(centreOf(h)))
                << c.file << " " << h.caption.toStdString();
        }
        saveIfAsked(c.kind, c.file);
    }
}

TEST(ZoneMapPicture, EverySeaLabelLiesOnTheSeaAndEveryInlandLabelOnLand) {
    for (ZoneMapKind kind :
         {ZoneMapKind::Mediterranean, ZoneMapKind::NorthEastAtlantic, ZoneMapKind::World}) {
        for (const MapHotSpot& h : ZoneMapHotSpots(kind)) {
            const bool inland = kind == ZoneMapKind::World && h.index <= 8;
            EXPECT_EQ(ZoneMapIsSea(kind, centreOf(h)), !inland) << h.caption.toStdString();
        }
    }
}

TEST(ZoneMapPicture, LabelsStandOnTheirOwnSeas) {
    // A point well inside each named sea is drawn under (near) the label.
    const struct {
        ZoneMapKind kind;
        int index;
        double lon, lat;
    } seas[] = {
        {ZoneMapKind::Mediterranean, 3, 13.8, 44.0},    // Adriatic
        {ZoneMapKind::Mediterranean, 7, 28.0, 40.72},   // Marmara
        {ZoneMapKind::Mediterranean, 8, 34.0, 43.2},    // Black Sea
        {ZoneMapKind::Mediterranean, 9, 36.0, 45.9},    // Azov
        {ZoneMapKind::NorthEastAtlantic, 3, 1.5, 55.3}, // North Sea
        {ZoneMapKind::NorthEastAtlantic, 10, 19, 58.5}, // Baltic
        {ZoneMapKind::NorthEastAtlantic, 7, -10, 44.5}, // Bay of Biscay
        {ZoneMapKind::World, 37, 5, 38.5},              // Mediterranean
        {ZoneMapKind::World, 61, 160, 35},              // North-West Pacific
    };
    for (const auto& s : seas) {
        const QPointF at = ZoneMapPosition(s.kind, s.lon, s.lat);
        const QPointF label = centreOf(*FindZoneMapHotSpot(s.kind, s.index));
        EXPECT_LT(QLineF(at, label).length(), 12.0) << s.index;
    }
}
