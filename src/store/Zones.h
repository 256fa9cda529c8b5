#pragma once
// The zone list "_2020_Zona.txt" (Paths().ZonesFilePath): one zone per line,
// the zone text ("A0227 - Atlantico nord-orientale"), TAB, the FAO area
// ("FAO n.27"). Held as the table Data().Zones (field 1 zone text, field 2
// FAO area, "-" when a line gives none) and as the items of the zone picker's
// list (Sinks().zones): item k - 1 is row k.
//
// A missing zone file gives the 83 built-in zones, which are written into the
// file at once; an existing file, even an empty one, is never replaced.

#include <QString>
#include <QStringList>

// Loads the zone table and the picker's list from the zone file, or from the
// built-in zones when the file is missing. Items read from the file are
// zone text " - " FAO area; items of the built-in zones are zone text, TAB,
// FAO area. With showPicker the picker window is shown afterwards.
// `builtInsJustWritten`: the file is being written from the built-in zones
// (WriteMissingBuiltInLists), and is loaded as the built-in zones a missing
// file gives, without being read or written again.
void LoadZoneList(bool showPicker = false, bool builtInsJustWritten = false);

// Rewrites the zone file from the table: zone texts without blanks at their
// ends, rows with an empty zone text left out. Atomic: on failure the old
// file stays, a warning is shown, false comes back and the table is left as
// it was; on success the zone texts in the table lose their end blanks.
bool SaveZoneList();

// The lines SaveZoneList writes for the built-in zones: the zone file a
// load writes when there is none.
QStringList BuiltInZoneFileLines();

// The built-in zones.
int BuiltInZoneCount();
QString BuiltInZoneText(int row); // field 1 of built-in row 1..83
QString BuiltInZoneArea(int row); // field 2
