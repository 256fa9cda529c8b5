#pragma once
// The last-numbers file "_2020_ncv.txt" (the last number given to each kind
// of numbered document) and the firm-header file "_2020_RAGIONE.txt" (seven
// letterhead lines and the agent code). The numbers live in Numbers(), the
// letterhead in Firm().

#include <QString>
#include <QStringList>

// The title line of the last-numbers file (never read back).
QString LastNumbersTitle();

// Reads the four last numbers. A missing file is created with the title line
// and four lines "0". A line that does not hold a usable number (missing,
// empty, not a number, too large) leaves its number at 0 and is reported, so
// numbering never restarts from 0 unnoticed.
void LoadLastNumbers();

// Rewrites the last-numbers file (atomically). A failed write is reported
// with the file's path and gives false; the numbers stay in memory.
bool SaveLastNumbers();

// The lines SaveLastNumbers writes for the numbers now held (title and the
// four numbers), for a caller that writes them in a group with other files.
QStringList LastNumbersLines();

// Letterhead lines := 23 letters X and AgentCode := "0", then lines 1..7 and
// 8 of the firm-header file, as far as it has them.
void ReadFirmHeaderFile();

// Trims document header lines 1..3; when all three are then empty, all
// seven take the letterhead lines.
void SetDocumentHeaderLines();
