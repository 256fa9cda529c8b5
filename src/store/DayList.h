#pragma once
// The lines of the day list: one fixed-width text per day-book row in
// ListaVoci, and the title line in Titoli above it. Columns line up on a
// fixed-pitch font only through the widths used here.

#include <QString>

// The day-list line of row `row` of DayBookTable (1-based).
QString FormatDayBookRow(int row);
// The same line written into `line` (set whole), keeping its storage when
// it has room: a list of a whole day is written through one text.
void FormatDayBookRowInto(int row, QString& line);

// The line shown for a freshly cleared day: "001 | Modificare questa riga...".
QString NewFirstRowText();

// The title line of the day list (134 characters with the standard titles;
// empty titles give the fixed pieces and blanks only).
QString DayListHeaderText();

// Clears Titoli and adds the title line.
void FillDayListHeader();

// A number field through a number pattern of `minWhole` zeros, the decimal
// point and `decimals` zeros ("#00.00" is 2, 2; "00000.000" is 5, 3): at
// least minWhole integer digits, exactly `decimals` decimals rounded half
// away from zero, the system's decimal character, a minus sign in front of a
// negative number. The text is read as a sale's numbers are
// (ReadSaleNumber), so the list shows the number every document prints; a
// text that is no number ("1.234,5", an empty one) comes back unchanged.
QString FormatNumberText(const QString& text, int minWhole, int decimals);

// The text followed by blanks, cut to exactly `width` characters.
QString FillTo(const QString& text, int width);
// The first `width` characters of the text (a shorter text unchanged).
QString CutTo(const QString& text, int width);
