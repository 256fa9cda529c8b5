#pragma once
// The market statistics export as the note window runs it: the day book
// sorted by supplier, the rows of listed excluded customers left out, the destination
// asked for in the drive chooser, the file written and the summary shown.

#include <QString>
#include <QStringList>

// The day's market export in the transmission folder ("<day key>.txt"),
// when the file is there; "" when it is not or the day key is not eight
// digits.
QString DayMarketExportFile();

// When the day's market export is there, says that it is out of date, with
// its path and `why` (what makes it so and what to do); the file is kept.
// True when it was said.
bool SayMarketExportOutOfDate(const QString& why);

// The export file's name: the day file's name with its extension replaced
// by ".txt" (also in working-copy mode, where the day file ends ".dat").
QString MarketStatisticsFileName(const QString& dayFilePath);

// The folder the export goes to for the folder of the entry chosen in the
// drive chooser: the transmission folder when the entry is that folder, is
// empty, or is the root of the drive that holds the program folder;
// otherwise the chosen drive's folder.
QString MarketExportFolder(const QString& chosenFolder, const QString& transmissionFolder,
                           const QString& appFolder);

// Sorts the day book by supplier (the day list keeps its order), fills the
// work table with the day book less the rows of the listed customers, asks
// for the destination (mode "NOTA") and writes the file; a cancelled choice
// says "Operazione Annullata dall'Utente..." and writes nothing.
void ExportMarketStatistics(const QStringList& listedExcludedCodes);

// Writes the work table as the market statistics file where the drive
// chooser answered, then shows "Salvati n su m" with the path and, when the
// chooser's check box asked for it and the viewer "Scrivello.exe" is in the
// program folder, opens the file in it. The file is written whole or not at
// all: a row that cannot be exported or a failed write is reported (with the
// row, or with the path) and there is no summary. True when written.
bool WriteMarketStatistics();

// The help text of the export.
QString MarketExportHelpText();
