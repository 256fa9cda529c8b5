#pragma once
// The decimal character of the computer and the number texts of the program.
//
// Numbers live as text in the tables, the files and the entry boxes. Before a
// number text is converted, its foreign decimal character is turned into the
// computer's one (ToSystemDecimal). Amounts are printed with "." between
// thousands and "," before the decimals whatever the computer's setting
// (FormatAmount, FormatThousands2/3/N).
//
// The program-wide characters are Vals().DecimalSeparator and
// Vals().ForeignDecimalChar, set once at start from DetectDecimalSeparator.
// Until start-up has set them (as in a unit test that runs no start-up), these
// routines use the computer's decimal character (plat::SystemDecimalChar) and
// its opposite.

#include <QString>

// The computer's decimal character: the second character of 1.1 written as
// text in the computer's number format. Sets Vals().ForeignDecimalChar to the
// other one of "." and ","; the caller stores the result in
// Vals().DecimalSeparator.
QString DetectDecimalSeparator();

// The decimal character and the foreign one in use (the program-wide values,
// or the computer's before start-up has set them).
QString DecimalChar();
QString ForeignChar();

// The text with its first foreign decimal character replaced by the decimal
// character.
[[nodiscard]] QString ToSystemDecimal(const QString& text);

// A number field read from a data file: when it holds exactly one foreign
// decimal character and not the decimal character (a number written with
// the other setting), that character becomes the decimal character. Any
// other text stays as it is, so reading the saved field again changes
// nothing ("6.5.1" is no number and stays "6.5.1").
void LoadedNumberToSystemDecimal(QString& text);
// The same with the two characters given (ForeignChar(), DecimalChar()), for
// a reader of many fields.
void LoadedNumberToSystemDecimal(QString& text, const QString& foreign, const QString& decimal);

// When the text holds no ".", its first "," becomes "."; otherwise the text
// unchanged.
[[nodiscard]] QString CommaToPointIfNoPoint(const QString& text);

// When the text holds a ".", its first "," becomes "."; otherwise the text
// unchanged. Works on a copy.
QString CommaToPointIfPoint(const QString& text);

// Every foreign decimal character replaced by the computer's decimal
// character, unless the text already holds the computer's one (then, and
// when it holds neither, it comes back unchanged). Reads the computer's
// character afresh on every call. Works on a copy.
[[nodiscard]] QString ToSystemDecimalAll(const QString& text);

// A number typed into a box of a document window. Every window reads its
// number boxes through this one function, so "8.5" and "8,5" are the same
// 8.5 on any computer: blanks are trimmed, the first foreign decimal
// character becomes the decimal character (ToSystemDecimal), and what is
// left must be an optional sign, digits and at most one decimal character.
// False for empty text and for anything else ("1.234,5" keeps a second
// separator, "abc", "1e308"), so a window never reads a thousands separator
// into its number.
[[nodiscard]] bool ReadTypedNumber(const QString& text, double* value);
// An amount read from a field of a data file: read as a typed number is
// (ReadTypedNumber: a sign, digits, at most one decimal character "." or
// ","), and, blanks around it dropped, at most `width` characters long. So
// "1e308", "3,5e2" and an amount wider than its field never read as numbers.
[[nodiscard]] bool ReadFieldAmount(const QString& text, int width, double* value);
// The typed text as a number box stores it in the day book: trimmed, with
// the foreign decimal character replaced as ReadTypedNumber does.
[[nodiscard]] QString TypedDecimalText(const QString& text);

// "#0.00": "," before two decimals, no grouping (1234.5 gives "1234,50").
QString FormatAmount(double value);
// "###,###,###,##0.00": "." thousands, "," before two decimals.
QString FormatThousands2(double value);
// "###,###,###,##0.000": "." thousands, "," before three decimals.
QString FormatThousands3(double value);
// A sale line's weight as every document prints it: to the gram, "."
// thousands, "," before three decimals ("7,333", "1.234,500"); without the
// thousands point ("1234,500") for files that write numbers plain. The line's
// amount is computed from this very weight (LineAmount in core/Money.h).
QString FormatWeight(double kg, bool grouped = true);
// "." thousands, "," before n decimals. n = 0 (or below) gives a whole
// number with no decimal character ("1.235").
QString FormatThousandsN(double value, qint16 n);

// Halves in the last kept decimal are rounded away from zero, on the number's
// decimal writing (2.675 gives "2,68"), and a value that rounds to zero has no
// sign. A value that is not a number (NaN, infinity) gives empty text.
