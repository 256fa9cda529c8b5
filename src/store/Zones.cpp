/*
 * Fills the shared zone table and the picker's list together, from the zone file or from the zones
 * compiled in below, and writes the table back as registry lines. Loading from the file turns each
 * line into one table row and one list item; loading the built-in zones fills the table first,
 * then the list from it. Saving and loading share one rule for zone texts: the file holds them
 * without end blanks, and the table is brought to the same form once the file is written. The
 * built-in rows, the table rows and the lists of trimmed texts must keep the same order, since
 * they are matched by position alone.
 */
#include "store/Zones.h"

#include "core/Globals.h"
#include "platform/Paths.h"
#include "platform/Vb.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/RegistryFiles.h"
#include "store/StoreWindows.h"
#include "store/TableHelpers.h"

#include <iterator>

namespace {

// The built-in zones: code " - " sea or area, and the FAO area. "A" codes are
// catches at sea (ocean or sea, FAO area, sub-area, division), "B" fresh
// water, "C" aquaculture.
static const char16_t* const kBuiltInZones[][2] = {
    {u"A0018 - Mar Artico", u"FAO n.18"},
    {u"A0121 - Atlantico nord-occidentale", u"FAO n.21"},
    {u"A0227 - Atlantico nord-orientale", u"FAO n.27"},
    {u"A02271 - Mar di Barents", u"FAO n.27 I"},
    {u"A022710 - Azzorre", u"FAO n.27 X"},
    {u"A022710a - Azores grounds", u"FAO n.27 XA"},
    {u"A022710b - Northeast Atlantic South", u"FAO n.27 XB"},
    {u"A022712 - Azzorre settentrionali", u"FAO n.27 XII"},
    {u"A022712a - Southern mid-Atlantic Ridge", u"FAO n.27 XIIA"},
    {u"A022712b - Western Hatton Bank", u"FAO n.27 XIIB"},
    {u"A022712c - Central Northeast Atlantic South", u"FAO n.27 XIIC"},
    {u"A022714 - Groenlandia", u"FAO n.27 XIV"},
    {u"A022714a - Groenlandia nordorientale", u"FAO n.27 XIVA"},
    {u"A022714b - Groenlandia sudorientale", u"FAO n.27 XIVB"},
    {u"A02272 - Mare di Norvegia, Spitzberg e isola degli Orsi", u"FAO n.27 II"},
    {u"A02272a - Mare di Norvegia", u"FAO n.27 IIA"},
    {u"A02272b - Spitzberg e isola degli Orsi", u"FAO n.27 IIB"},
    {u"A02273 - Skagerrak and Kattegat", u"FAO n.27 III"},
    {u"A02273a - Skagerrak and Kattegat", u"FAO n.27 IIIa"},
    {u"A02273d - Mar Baltico", u"FAO n.27 IIId"},
    {u"A02274 - Mare del Nord", u"FAO n.27 IV"},
    {u"A02274a - Mare del Nord settentrionale", u"FAO n.27 IVA"},
    {u"A02274b - Mare del Nord centrale", u"FAO n.27 IVB"},
    {u"A02274c - Mare del Nord meridionale", u"FAO n.27 IVC"},
    {u"A02275 - Islanda e isole F\u00e6r\u00f8er", u"FAO n.27 V"},
    {u"A02275a - Fondali dell'Islanda", u"FAO n.27 VA"},
    {u"A02275b - Fondali delle isole F\u00e6r\u00f8er", u"FAO n.27 VB"},
    {u"A02276 - Rockall,  Costa nordoccidentale della Scozia e Irlanda del Nord", u"FAO n.27 VI"},
    {u"A02276a - Costa nordoccidentale della Scozia e Irlanda del Nord", u"FAO n.27 VIA"},
    {u"A02276b - Rockall", u"FAO n.27 VIB"},
    {u"A02277 - Mare d'Irlanda, Acque occidentali dell'Irlanda, Porcupine Bank, Manica orientale, "
     u"Manica occidentale, Canale di Bristol, Mar Celtico settentrionale, Mar Celtico meridionale, "
     u"Acque sudestoccidentali dell'Irlanda, Acque sudovestoccidentali    ",
     u"FAO n.27 VII"},
    {u"A02277a - Mare d'Irlanda", u"FAO n.27 VIIA"},
    {u"A02277b - Acque occidentali dell'Irlanda", u"FAO n.27 VIIB"},
    {u"A02277c - Porcupine Bank", u"FAO n.27 VIIC"},
    {u"A02277d - Manica orientale", u"FAO n.27 VIID"},
    {u"A02277e - Manica occidentale", u"FAO n.27 VIIE"},
    {u"A02277f - Canale di Bristol", u"FAO n.27 VIIF"},
    {u"A02277g - Mar Celtico settentrionale", u"FAO n.27 VIIG"},
    {u"A02277h - Mar Celtico meridionale", u"FAO n.27 VIIH"},
    {u"A02277j - Acque sudoccidentali dell'Irlanda - est", u"FAO n.27 VIIJ"},
    {u"A02277k - Acque sudoccidentali dell'Irlanda - ovest", u"FAO n.27 VIIK"},
    {u"A02278 - Golfo di Guascogna", u"FAO n.27 VIII"},
    {u"A02278a - Golfo di Guascogna nord", u"FAO n.27 VIIIA"},
    {u"A02278b - Golfo di Guascogna centro", u"FAO n.27 VIIIB"},
    {u"A02278c - Golfo di Guascogna sud", u"FAO n.27 VIIIC"},
    {u"A02278d - Acque al largo del Golfo di Guascogna", u"FAO n.27 VIIID"},
    {u"A02278e - Acque occidentali del Golfo di Guascogna", u"FAO n.27 VIIIE"},
    {u"A02279 - Acque portoghesi", u"FAO n.27 IX"},
    {u"A02279a - Acque portoghesi est", u"FAO n.27 IXA"},
    {u"A02279b - Acque portoghesi ovest", u"FAO n.27 IXB"},
    {u"A0327 - Mar Baltico", u"FAO n.27 IIId"},
    {u"A0431 - Atlantico centro-occidentale", u"FAO n.31"},
    {u"A0534 - Atlantico centro-orientale", u"FAO n.34"},
    {u"A0641 - Atlantico sud-occidentale", u"FAO n.41"},
    {u"A0747 - Atlantico sud-orientale", u"FAO n.47"},
    {u"A0837 - Mar Mediterraneo", u"FAO n.37"},
    {u"A08371 - Mar Mediterraneo occidentale", u"FAO n.37.1"},
    {u"A083711 - Mediterraneo Baleari", u"FAO n.37.1.1"},
    {u"A083712 - Mediterraneo Golfo dei Leoni", u"FAO n.37.1.2"},
    {u"A083713 - Mediterraneo Tirreno Sardegna", u"FAO n.37.1.3"},
    {u"A08372 - Mar Mediterraneo centrale", u"FAO n.37.2"},
    {u"A083721 - Mediterraneo Adriatico", u"FAO n.37.2.1"},
    {u"A083722 - Mediterraneo Ionio", u"FAO n.37.2.2"},
    {u"A08373 - Mar Mediterraneo orientale", u"FAO n.37.3"},
    {u"A083731 - Mediterraneo Egeo", u"FAO n.37.3.1"},
    {u"A083732 - Mediterraneo Levante Turchia", u"FAO n.37.3.2"},
    {u"A09374 - Mar Nero", u"FAO n.37.4"},
    {u"A093741 - Mar di Marmara", u"FAO n.37.4.1"},
    {u"A093742 - Mar Nero", u"FAO n.37.4.2"},
    {u"A093743 - Mar di Azov", u"FAO n.37.4.3"},
    {u"A1051 - Oceano Indiano occidentale", u"FAO n.51"},
    {u"A1057 - Oceano Indiano orientale", u"FAO n.57"},
    {u"A1161 - Oceano Pacifico nord-occidentale", u"FAO n.61"},
    {u"A1167 - Oceano Pacifico nord-orientale", u"FAO n.67"},
    {u"A1171 - Oceano Pacifico centro-occidentale", u"FAO n.71"},
    {u"A1177 - Oceano Pacifico centro-orientale", u"FAO n.77"},
    {u"A1181 - Oceano Pacifico sud-occidentale", u"FAO n.81"},
    {u"A1187 - Oceano Pacifico sud-orientale", u"FAO n.87"},
    {u"A1258 - Oceano Indiano Antartico", u"FAO n.58"},
    {u"A1284 - Atlantico Antartico", u"FAO n.48"},
    {u"A1288 - Oceano Pacifico Antartico", u"FAO n.88"},
    {u"B - Prodotto della pesca in acqua dolce", u"Pesca in acqua dolce"},
    {u"C - Prodotto di acquacoltura", u"Allevato"},
};

// Stands in the table for an area the file leaves blank. A later save writes it out like any other
// area, so the line then carries a "-" of its own.
const QString kNoArea = QStringLiteral("-");

} // namespace

int BuiltInZoneCount() {
    // Taken from the array itself, so the row checks and the loops below follow when a zone is
    // added or removed.
    return int(std::size(kBuiltInZones));
}

QString BuiltInZoneText(int row) {
    // Rows count from 1 as in a TextTable, the array from 0: row 1 reads entry 0, row 83 entry 82,
    // and rows 0 and 84 give an empty text instead of a read outside the array.
    if (row < 1 || row > BuiltInZoneCount()) return {};
    return QString::fromUtf16(kBuiltInZones[row - 1][0]);
}

QString BuiltInZoneArea(int row) {
    if (row < 1 || row > BuiltInZoneCount()) return {};
    return QString::fromUtf16(kBuiltInZones[row - 1][1]);
}

namespace {

// The table of the built-in zones, as they are listed.
void builtInZoneTable(TextTable& zones) {
    // Starting from no rows makes built-in row r land at table row r.
    zones.resize(ZoneField::Count, 0);
    for (int r = 1; r <= BuiltInZoneCount(); ++r)
        zones.appendRow({BuiltInZoneText(r), BuiltInZoneArea(r)});
}

// The zone file's lines for the table, and each row's zone text without
// blanks at its ends.
QStringList zoneFileLines(const TextTable& zones, std::vector<QString>& trimmed) {
    QStringList lines;
    // The two results can differ in length: `trimmed` gets an entry for every row, the lines leave
    // out rows with no zone text. With three rows and the second blank, two lines come back but
    // three trimmed texts.
    trimmed.clear();
    trimmed.reserve(size_t(zones.rowCount()));
    for (int r = 1; r <= zones.rowCount(); ++r) {
        // Pushed before the blank check, so that entry r - 1 stays the text of row r even after a
        // row is skipped.
        trimmed.push_back(plat::Trim(zones(ZoneField::Zone, r)));
        if (trimmed.back().isEmpty()) continue; // a deleted zone
        // The area goes out as the table holds it; the zone text alone is trimmed. Built-in zone
        // A02277, whose text ends in four blanks, is written without them.
        lines.append(RecordLine({trimmed.back(), zones(ZoneField::FaoArea, r)}));
    }
    return lines;
}

// The table's zone texts as the file holds them, once it is written.
void takeTrimmedZoneTexts(TextTable& zones, const std::vector<QString>& trimmed) {
    // `trimmed` must come from this same table with no row added or removed since, as the index is
    // not checked.
    for (int r = 1; r <= zones.rowCount(); ++r)
        zones(ZoneField::Zone, r) = trimmed[size_t(r - 1)];
}
void takeTrimmedZoneTexts(TextTable& zones) {
    std::vector<QString> trimmed;
    // Run for the trimmed texts alone; the lines it returns are dropped.
    zoneFileLines(zones, trimmed);
    takeTrimmedZoneTexts(zones, trimmed);
}

} // namespace

void LoadZoneList(bool showPicker, bool builtInsJustWritten) {
    ListSink* list = Sinks().zones;
    list->clear();
    TextTable& zones = Data().Zones;
    const QString& path = Paths().ZonesFilePath;
    // The flag is tested first, so a file just being written is not looked at. A file with no
    // lines still takes this branch and gives an empty table, not the built-in zones.
    if (!builtInsJustWritten && plat::FileExists(path)) {
        QStringList lines;
        ReadRegistryLines(path, &lines);
        WarnIfOverRowLimit(path, int(lines.size()));
        zones.resize(ZoneField::Count, 0);
        zones.rows().reserve(size_t(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            QString line = plat::Trim(lines[i]);
            // PopField takes the zone text off the front of `line`, and what remains is the area:
            // "A0227 - Atlantico nord-orientale", TAB, "FAO n.27" becomes the item "A0227 -
            // Atlantico nord-orientale - FAO n.27".
            const QString text = PopField(line);
            // Trimmed for the test alone: an area that is not blank is kept as read.
            const QString area = plat::Trim(line).isEmpty() ? kNoArea : line;
            zones.appendRow({text, area});
            list->append(text + QStringLiteral(" - ") + area);
            // Called once both the row and its item are in, so events that run here find table and
            // list in step, though still partly loaded.
            LetEventsRunEvery(i);
        }
    } else {
        builtInZoneTable(zones);
        // The items are made before the table's texts are trimmed, so the item of A02277 keeps its
        // end blanks while its table row loses them.
        for (int r = 1; r <= zones.rowCount(); ++r)
            list->append(zones(ZoneField::Zone, r) + QLatin1Char('\t') +
                         zones(ZoneField::FaoArea, r));
        // Both ways end with the table as the file holds it: here by trimming alone, since the
        // caller writes the file, otherwise through the save. If that save fails, the built-in
        // zones stay loaded, untrimmed.
        if (builtInsJustWritten)
            takeTrimmedZoneTexts(zones);
        else
            SaveZoneList();
    }
    if (showPicker) SetStoreWindowVisible(StoreWindow::ZonePicker, true);
}

QStringList BuiltInZoneFileLines() {
    // A table of its own, so asking for the lines leaves the loaded zones and the picker alone.
    TextTable zones;
    builtInZoneTable(zones);
    std::vector<QString> trimmed;
    return zoneFileLines(zones, trimmed);
}

bool SaveZoneList() {
    TextTable& zones = Data().Zones;
    std::vector<QString> trimmed;
    // The trimmed texts are gathered aside and reach the table after the write has succeeded,
    // which is how a failed write leaves it untouched.
    const QStringList lines = zoneFileLines(zones, trimmed);
    if (!WriteRegistryFile(Paths().ZonesFilePath, lines)) return false;
    // Rows with a blank zone text stay in the table, so row numbers do not shift on a save; they
    // go at the next load, when a row 3 behind a blank row 2 becomes row 2.
    takeTrimmedZoneTexts(zones, trimmed);
    return true;
}
