#pragma once
// The last-numbers file "_2020_ncv.txt" (the last number given to each kind
// of numbered document) and the firm-header file "_2020_RAGIONE.txt" (seven
// letterhead lines and the agent code). The numbers live in Numbers(), the
// letterhead in Firm().

#include <QString>
#include <QStringList>

#include <optional>

// The title line of the last-numbers file (never read back).
QString LastNumbersTitle();

// Reads the four last numbers. A missing file is created with the title line
// and four lines "0". A line that is not a plain whole number (missing,
// empty, "4x0", "7.5", too large) is unreadable: its number is held as 0 but
// the kind is marked unreadable (UnreadableLastNumberLine), which the
// numbering unit refuses to number from, and the file keeps the line's text
// until a number is set for that kind (SetLastNumber). One message names the
// file and the lines.
void LoadLastNumbers();

// The text of the last-numbers file's line of kind `index` (0 consignment,
// 1 transport document, 2 credit note, 3 invoice: the file's order) when it
// could not be read at the last load; nothing when it was read or a number
// has been set for the kind since.
std::optional<QString> UnreadableLastNumberLine(int index);
// The file line (2 to 5) of kind `index`.
int LastNumberFileLine(int index);
// The kind's number is known again (the user set it): the next save writes it.
void ClearUnreadableLastNumber(int index);

// When the file or some of its lines could not be read: reads the file
// again, silently. A line now readable is known again, and its number is
// held unless the number held is higher (the day's numbers may have raised
// it since); a line still unreadable stays so. Nothing is written.
void RereadUnreadableLastNumbers();

// Rewrites the last-numbers file (atomically). A failed write is reported
// with the file's path and gives false; the numbers stay in memory.
bool SaveLastNumbers();

// The lines SaveLastNumbers writes for the numbers now held (title and the
// four numbers), for a caller that writes them in a group with other files.
// An unreadable line is written as it was found, never as the 0 held for it.
QStringList LastNumbersLines();

// The last-numbers file exists but could not be read at the last load: its
// numbers are not known, nothing is numbered (CheckCounterReadable says so)
// and the file is never written over; the day's saves go on without it.
bool LastNumbersFileUnreadable();

// A number was given, typed or set since the file was last read or
// written: the next day save carries the file (SaveDayBook).
bool LastNumbersPending();
// The number of kind `index` (the file's order, as UnreadableLastNumberLine)
// as the file on the disk holds it, as last read or written: the one that
// may already be on paper, whatever is held in memory since.
qint32 LastNumberOnDisk(int index);
// The numbers held are now those on the disk.
void MarkLastNumbersWritten();

// Letterhead lines := 23 letters X and AgentCode := "0", then lines 1..7 and
// 8 of the firm-header file, as far as it has them.
void ReadFirmHeaderFile();

// Trims document header lines 1..3; when all three are then empty, all
// seven take the letterhead lines.
void SetDocumentHeaderLines();
