#pragma once
// The printout of the reference lists the editor offers in its traceability
// boxes, as they are held in memory, with the file each one comes from:
// fishing gear, size, physical state, processing and presentation, then the
// catch zones on a page of their own. A plain listing for checking which
// lists the program uses; nothing is chosen or changed.

#include <QStringList>

// The lines of the first part: the title lines and the five code lists, each
// with its heading (the list's name and file) and separator lines. Every
// line but the separators ("  ") begins with a margin of three blanks.
QStringList ReferenceListLines();

// The lines of the zone part: a separator, the heading with the zone file, a
// separator, then one line per zone: the margin, the zone text, two TABs and
// the FAO area.
QStringList ZoneListLines();

// Prints both parts on the current printer in portrait, in "courier new"
// at the document font's size, bold; the zones start on a new page, a full
// page goes on to the next one, and a TAB moves to the next tab stop (every
// eight characters). Goes on past every printer failure.
void PrintLists();
