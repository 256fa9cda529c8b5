/*
 * Builds the hot spots of the three zone maps as fixed tables and finds the zone text for a click
 * on a world-map area. ZoneMapHotSpots makes the tables on its first call and hands out references
 * to them; FindZoneMapHotSpot picks one entry by its index. Entries that write a zone on the two
 * detailed maps carry its text ready made. The world entries carry none, so WorldMapZoneText
 * searches Data().Zones for them, with ZoneCode cutting the code out of a row and ZoneCodeKey
 * turning the end of that code into a number.
 */
#include "reflists/ZoneMaps.h"

#include "core/Globals.h"
#include "store/RecordFields.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kPaleYellow(255, 255, 128);

QList<MapHotSpot> mediterranean() {
    auto spot = [](int i, const char* cap, int x, int y, int w, int h, const char* zone,
                   const char* sea) {
        return MapHotSpot{i,
                          QString::fromUtf8(cap),
                          x,
                          y,
                          w,
                          h,
                          HotSpotAction::WriteZone,
                          QString::fromUtf8(zone),
                          QString::fromUtf8(sea),
                          kRed,
                          13.5};
    };
    return {
        spot(0, "37.1.1", 2490, 3150, 1395, 465, "A083711 - Mediterraneo Baleari", "Baleari"),
        spot(1, "37.1.2", 3150, 1980, 1395, 405, "A083712 - Mediterraneo Golfo dei Leoni",
             "Golfo del Leone"),
        spot(2, "37.1.3", 4620, 2580, 1425, 915, "A083713 - Mediterraneo Tirreno Sardegna",
             "Tirreno e Sardegna"),
        spot(3, "37.2.1", 5220, 1650, 1605, 405, "A083721 - Mediterraneo Adriatico", "Adriatico"),
        spot(4, "37.2.2", 5850, 4410, 1605, 405, "A083722 - Mediterraneo Ionio", "Ionio"),
        spot(5, "37.3.1", 7980, 3810, 1605, 405, "A083731 - Mediterraneo Egeo", "Egeo"),
        spot(6, "37.3.2", 9540, 4590, 1605, 405, "A083732 - Mediterraneo Levante Turchia",
             "Levante"),
        spot(7, "37.4.1", 8970, 2010, 1605, 405, "A093741 - Mar di Marmara", "Marmara"),
        spot(8, "37.4.2", 10350, 1740, 1605, 405, "A09374 - Mar Nero", "Mar Nero"),
        spot(9, "37.4.3", 10890, 960, 1095, 405, "A093743 - Mar di Azov", "Azov"),
    };
}

// The labels here share one size, 885 by 405 twips, and one font size, so an entry gives only its
// place and its texts.
QList<MapHotSpot> northEastAtlantic() {
    const QColor text = QColor(0, 0, 0); // the system's window-text colour
    auto spot = [&](int i, const char* cap, int x, int y, const char* zone, const char* sea) {
        return MapHotSpot{i,
                          QString::fromUtf8(cap),
                          x,
                          y,
                          885,
                          405,
                          HotSpotAction::WriteZone,
                          QString::fromUtf8(zone),
                          QString::fromUtf8(sea),
                          text,
                          9.75};
    };
    QList<MapHotSpot> s = {
        spot(0, "I", 3810, 1050, "A02271 - Mar di Barents", "Mare di Barents"),
        spot(1, "II", 2580, 2550, "A02272 - Mare di Norvegia, Spitzbergen e Isola degli Orsi",
             "Mare di Norvegia"),
        spot(2, "III", 5730, 3960, "A02273 - Skagerrak, Kattegat,...", "Kattegat"),
        spot(3, "IV", 4470, 5040, "A02274 - Mare del Nord", "Mare del Nord"),
        spot(4, "V", 2730, 4680, "A02275 - Islanda e F\u00e6r \u00d8er",
             "Islanda, F\u00e6r \u00d8er"),
        spot(5, "VI", 3030, 5490, "A02276 - Rockall, Nord Scozia, Nord Irlanda", "Rockall, Scozia"),
        spot(6, "VII", 3510, 6570, "A02277 - Mare d'Irlanda", "Irlanda, Manica"),
        spot(7, "VIII", 4080, 7650, "A02278 - Baia di Biscaglia", "Biscaglia"),
        spot(8, "IX", 4170, 8520, "A02279 - Portogallo", "Portogallo"),
        spot(9, "X", 1980, 8220, "A022710 - Azzorre", "Azzorre"),
        spot(10, "IIId", 5370, 3510, "A03273d - Mar Baltico", "Baltico"),
        spot(11, "XII", 1320, 6510, "A022712 - Azzorre settentrionali", "Azzorre sett."),
        spot(12, "37", 6120, 7590, "", "Mediterraneo"),
        spot(13, "XIV", 2160, 3570, "A022714 - Groenlandia Orientale", "Groenlandia"),
    };
    // Entry 12 opens a map instead of writing a zone, which is why its zone text is empty. s[12]
    // is a place in the list and equals the index only while the entries run unbroken from 0; an
    // entry put in before it would move this change to another label.
    s[12].action = HotSpotAction::OpenMediterranean;
    s[12].colour = kRed;
    return s;
}

// The index is the number of the area itself, so it has gaps and is not the place in the list:
// s[9] is area 18. Zone texts stay empty because the text is looked up at the click.
QList<MapHotSpot> world() {
    auto spot = [](int i, const char* cap, int x, int y, int w, int h) {
        const QColor c = i <= 8 ? kPaleYellow : kRed;
        return MapHotSpot{i, QString::fromUtf8(cap),    x,         y,         w,
                          h, HotSpotAction::SearchArea, QString(), QString(), c,
                          0};
    };
    QList<MapHotSpot> s = {
        spot(0, "00", 4290, 1110, 885, 375),  spot(1, "01", 7770, 2730, 885, 375),
        spot(2, "02", 4800, 1590, 885, 375),  spot(3, "03", 5910, 3270, 885, 375),
        spot(4, "04", 1170, 1560, 885, 375),  spot(5, "05", 7740, 1680, 885, 375),
        spot(6, "06", 2100, 3450, 885, 375),  spot(7, "07", 7710, 5100, 885, 375),
        spot(8, "08", 1860, 5160, 885, 375),  spot(18, "18", 3120, 270, 1395, 615),
        spot(21, "21", 6090, 1410, 885, 375), spot(31, "31", 6120, 2400, 555, 375),
        spot(34, "34", 6810, 2340, 585, 585), spot(37, "37", 7680, 2070, 885, 375),
        spot(41, "41", 6540, 3750, 615, 375), spot(47, "47", 7290, 3720, 885, 375),
        spot(48, "48", 6780, 4590, 885, 375), spot(51, "51", 480, 3390, 765, 375),
        spot(57, "57", 1320, 3720, 885, 375), spot(58, "58", 270, 4410, 885, 375),
        spot(61, "61", 2700, 1920, 885, 375), spot(67, "67", 3720, 1650, 885, 375),
        spot(71, "71", 2610, 2790, 885, 375), spot(77, "77", 3990, 2700, 885, 375),
        spot(81, "81", 3690, 3990, 885, 375), spot(87, "87", 5040, 3690, 885, 375),
        spot(88, "88", 3660, 4890, 885, 375), spot(227, "227", 7350, 930, 885, 255),
    };
    // Areas 37 and 227 open a detailed map and are never searched for. They are picked out by
    // index, since place and index part after 08.
    for (MapHotSpot& h : s) {
        if (h.index == 37) {
            h.action = HotSpotAction::OpenMediterranean;
            h.colour = kPaleYellow;
        } else if (h.index == 227) {
            h.action = HotSpotAction::OpenNorthEastAtlantic;
            h.fontSize = 9.75;
        }
    }
    return s;
}

} // namespace

const QList<MapHotSpot>& ZoneMapHotSpots(ZoneMapKind kind) {
    // All three lists are built on the first call, whichever map is asked for, and live until the
    // program ends, so references and pointers into them stay valid.
    static const QList<MapHotSpot> med = mediterranean();
    static const QList<MapHotSpot> nea = northEastAtlantic();
    static const QList<MapHotSpot> wor = world();
    switch (kind) {
    case ZoneMapKind::Mediterranean:
        return med;
    case ZoneMapKind::NorthEastAtlantic:
        return nea;
    case ZoneMapKind::World:
        break;
    }
    return wor;
}

const MapHotSpot* FindZoneMapHotSpot(ZoneMapKind kind, int index) {
    for (const MapHotSpot& h : ZoneMapHotSpots(kind))
        if (h.index == index) return &h;
    // An index in one of the gaps, such as 9 on the world map, ends here, so the caller has to
    // test for nullptr.
    return nullptr;
}

// "A083722 - Mediterraneo Ionio" gives "A083722". Only the first dash counts, so dashes in the
// description do no harm.
QString ZoneCode(const QString& text) {
    const int dash = text.indexOf(QLatin1Char('-'));
    return (dash < 0 ? text : text.left(dash)).trimmed();
}

// The key depends on k: "A083722" gives 722 with k = 3 and 22 with k = 2. Leading zeros vanish, so
// "04" gives 4. With the two and three characters used here the value stays below 1000 and cannot
// overflow.
int ZoneCodeKey(const QString& code, int k) {
    const QString tail = code.size() > k ? code.right(k) : code;
    int value = 0;
    for (const QChar c : tail) {
        // isDigit also accepts the digits of other scripts; the second test stops at those, so the
        // subtraction below yields 0 to 9 only.
        if (!c.isDigit() || c.unicode() > '9') break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// A match on the FAO designation ends the search at once. Otherwise up to two passes over the
// codes follow, and within each pass the first matching row wins.
QString WorldMapZoneText(int n) {
    const TextTable& zones = Data().Zones;
    const QString caption = n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n);

    // The area's own row, by its FAO designation.
    const QString own = QStringLiteral("FAO n.") + caption;
    // Table rows count from 1. The field count is tested before the designation is read, so a
    // table without that column simply gives no match.
    for (int r = 1; r <= zones.rowCount(); ++r)
        if (zones.fieldCount() >= ZoneField::FaoArea &&
            zones.at(ZoneField::FaoArea, r).trimmed().compare(own, Qt::CaseInsensitive) == 0)
            return zones.at(ZoneField::Zone, r);

    QString found;
    // The hot spots over the land masses stand for inland waters: a sea
    // sub-area whose code happens to end in the same digit is not theirs.
    if (n >= 10) {
        // Two characters give at most 99, so area 227 finds nothing in this pass. For area 21, a
        // code "A0221" matches here.
        for (int r = 1; r <= zones.rowCount(); ++r) {
            if (ZoneCodeKey(ZoneCode(zones.at(ZoneField::Zone, r)), 2) == n) {
                found = zones.at(ZoneField::Zone, r);
                break;
            }
        }
    }
    // Then by the last three characters, the later search replacing the
    // earlier one. The zone list shows these rows in this order, each line
    // beginning with the zone text, so the row's own text gives the code.
    for (int r = 1; r <= zones.rowCount(); ++r) {
        // The earlier find is replaced only when this pass matches too. For 21, "A0221" now reads
        // 221 and is passed over, while a plain "21" would take its place; for 227, "A0227"
        // matches here.
        if (ZoneCodeKey(ZoneCode(zones.at(ZoneField::Zone, r)), 3) == n) {
            found = zones.at(ZoneField::Zone, r);
            break;
        }
    }
    return found;
}
