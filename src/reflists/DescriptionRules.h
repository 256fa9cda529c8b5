#pragma once
// The rules of the species windows, apart from the windows: the copy of a
// species into the day-book editor, the VAT and family cycles, the VAT check,
// the searches of the species list and the splitting of a line of the
// imported reference list.

#include <QString>
#include <QStringList>

// The eight editor boxes a species copy writes, as (box, text) in the order
// written: VAT rate (Text1(8), foreign decimal character turned into the
// system's), own description without its "(...)" suffix (Text1(4)), old
// market code (16), Latin name (21), family (22), name on the invoice (23),
// numeric code (24), FAO three-letter code (26). The table is not changed.
QList<QPair<int, QString>> SpeciesCopyBoxes(int row);

// A VAT rate written as a plain number in the system's notation (10, 22, 4,
// or 5,5 with "," as the decimal character).
QString VatRateText(double rate);

// The double click on the VAT box: VatRate1 -> VatRate2 -> VatRate3, any
// other text -> VatRate1 (whole-text comparison).
QString NextVatRate(const QString& text);

// The double click on the family box: "Altro" -> "Crostacei" -> "Molluschi"
// -> "Pesci" -> "Prodotti della pesca"; any other text (the last one
// included) -> "Altro". Case is ignored.
QString NextFamily(const QString& text);

// True when the whole VAT text is one of the three configured rates, read as
// a number written with either decimal character ("10", "10,0", "04"; "10,5"
// and "10x" are not 10).
bool IsConfiguredVatRate(const QString& text);

// The VAT rate as the species editor's modify stores it: a whole rate in two
// digits at least ("4" gives "04"); a rate with decimals as typed.
QString StoredVatRate(const QString& text);

// The species list's text search (Cerca) from the selected line `selected`
// (-1 none): the new line to select.
int SpeciesTextSearch(const QStringList& lines, int selected, const QString& text);

// The first species row from `fromRow` whose FAO code (field 8) equals the
// code without regard to case; 0 when none.
int FindSpeciesByAlfa(const QString& code, int fromRow);

// The row with the longest own description (field 2), the first of equal
// lengths; 0 when there is no species or every description is empty.
int LongestDescriptionRow();

// Changes the VAT rate of every species whose rate equals `oldRate` as text
// (case ignored) into `newRate`; returns how many changed. Nothing changes
// when either text is empty or reads as 0 (Val).
int ChangeSpeciesVat(const QString& oldRate, const QString& newRate);

// The seven pieces of a line of the reference list window (the file line
// less its first three characters): description (cut before "("), Latin
// name, family, old market code, name on the invoice, numeric code, ALFA
// code.
QStringList ReferenceLinePieces(const QString& line);

// The first entry of the imported reference list whose FAO code (field 8)
// equals the code, or (byLatinName) whose Latin name (field 3) equals the
// text, as whole texts without regard to case; 0 when none.
int FindImportedEntry(const QString& text, bool byLatinName);
// The first entry whose Latin name contains the text (case ignored); 0 none.
int FindImportedLatinContaining(const QString& text);
