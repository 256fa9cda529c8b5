#pragma once
// The origin list "_2020_Proveni.txt" (Paths().OriginsFilePath): one item
// per line, taken whole ("IT Italia"), held as the items of the origin
// picker's list (Sinks().origins) and as the array Data().Origins. A missing
// file is first written with the 239 built-in lines; an existing file, even
// an empty one, is never replaced.

#include <QString>
#include <QStringList>

// Appends the 239 built-in lines, in order, to the lines of a file being
// written.
void WriteDefaultOriginList(QStringList& file);

// Loads the origin list into the picker's list and Data().Origins, writing
// the built-in lines first when the file is missing. The last item ends
// selected.
void LoadOriginList();

// For the origin editor: rewrites the origin file with the items, one per
// line. Atomic; false after a warning when it cannot be written.
bool SaveOriginList(const QStringList& items);
