#pragma once
// The VB run-time behaviour the program's rules are written in: number
// reading and rounding, Format masks, string functions counted in characters
// from 1, key codes and twips.

#include <QByteArray>
#include <QChar>
#include <QString>

class QLocale;

namespace plat {

// ---- numbers -------------------------------------------------------------

// VB Val: the number at the start of the text. Blanks (space, TAB, LF) are
// skipped anywhere; "." is the only decimal point; an exponent "E"/"D" is
// read; "&H"/"&O" prefixes read hexadecimal/octal. No number gives 0.
double Val(const QString& text);

// VB IsNumeric: the whole text (blanks at the ends allowed) is one number,
// written with the system's decimal character (SystemDecimalChar), an
// optional leading sign, thousands separators (the other one of "." and ",")
// anywhere in the whole part after its first digit, an optional exponent, or
// "&H"/"&O" digits. Empty text is not numeric. As in VB, with decimal ","
// the text "1.5" is numeric and reads as 15.
bool IsNumeric(const QString& text);

// Converts a text as VB's CDbl does (system decimal character). False when
// the text is not numeric.
bool ToDouble(const QString& text, double* value);

// Rounds halves to even (banker's rounding), as CInt/CLng and Round do; the
// half is judged on the number's 15-digit decimal writing.
double RoundHalfEven(double value, int decimals = 0);

// The number's text as QString::number(value, 'g', 15) writes it, made
// without Qt's general conversion where the plain decimal form comes out
// (the texts that documents' fingerprints are made of hash the same).
QString GeneralNumberText15(double value);

// CInt/CLng: halves to even. Out of range values are clamped and *overflow
// set (VB would raise error 6).
qint16 CInt(double value, bool* overflow = nullptr);
qint32 CLng(double value, bool* overflow = nullptr);

// VB Format(number, mask) for the masks the program uses: digit
// placeholders "0" (a digit always) and "#" (a digit when there is one), one
// decimal point ".", thousands grouping by "," between placeholders of the
// integer part ("###,###,##0.00"), "%" (the value times 100), literal text
// kept in place ("000 ", quoted "..." and \x escapes). The decimal point and
// thousands separator printed are the system's (SystemDecimalChar and the
// other one of "." and ","). The decimal point is printed whenever the mask
// has one ("00.#" formats 10 as "10,"). Rounds halves away from zero on the
// number's 15-digit decimal writing, as VB's Format does (2.675 gives
// "2,68"); a value that rounds to zero has no sign. "#.00" formats 0.5 as
// ",50" when the system's decimal is ",". An empty mask gives the shortest
// text of the number; NaN and infinities give empty text.
QString Format(double value, const QString& mask);

// ---- the system's decimal character ---------------------------------------

// The decimal character of the user's locale ("," in Italy). Tests pin it
// with SetSystemDecimalChar.
QChar SystemDecimalChar();
// The decimal character a locale gives the program: its own, except that a
// system without regional settings (the C/POSIX locale) gets the Italian
// ",", the character of the program's files and users.
QChar DecimalCharOfLocale(const QLocale& locale);
void SetSystemDecimalChar(QChar c);
void ResetSystemDecimalChar(); // back to the locale's

// ---- strings (positions count from 1, as in VB) ---------------------------

// Where VB would raise an error (a negative length, a start below 1) these
// take the nearest sound value: no characters, or start 1.
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
QString Mid(const QString& s, int start, int length = -1); // length -1: to the end
// Position of `find` in `s` from `start`; 0 = not found, and 0 for an empty
// `s` or a start past its end. An empty `find` gives `start`.
int InStr(const QString& s, const QString& find, int start = 1, bool ignoreCase = false);
QString LCase(const QString& s);
QString UCase(const QString& s);
QString Trim(const QString& s); // spaces only, as VB
QString LTrim(const QString& s);
QString RTrim(const QString& s);

// Case-insensitive comparison in the user's locale (QCollator of QLocale()),
// used for every text sort and text comparison of the program; -1, 0, 1.
// Letter case does not count; accents do ("a" before "à" before "b" in the
// Italian locale; in the "C" locale texts order by their case-folded
// characters).
int CompareText(const QString& a, const QString& b);
// A key whose binary order (QString::compare, operator<) is the order of
// CompareText, equal keys for texts that compare equal; precompute it for
// large sorts.
QString TextSortKey(const QString& s);
// The same key as bytes: QByteArray's order (memcmp) is CompareText's.
// Cheaper to compare than TextSortKey in large sorts.
QByteArray TextSortKeyBytes(const QString& s);
// The order of the two texts' TextSortKeyBytes (-1, 0, 1), found without
// making the keys: cheaper where few texts are each compared a few times.
int CompareSortKeys(const QString& a, const QString& b);
// CompareSortKeys for many comparisons in a row (a sort): the user's
// collation is looked up once, when the object is made. Used on the thread
// that made it, while the default locale stays the same.
class SortKeyOrder {
public:
    SortKeyOrder();
    int operator()(const QString& a, const QString& b) const;

private:
    const void* collation_;
};

// ---- keys and geometry -----------------------------------------------------

enum VbKey : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKeyA = 65,
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
    vbKeyF2 = 113,
    vbKeyF3 = 114,
    vbKeyF4 = 115,
    vbKeyF5 = 116,
    vbKeyF6 = 117,
    vbKeyF7 = 118,
    vbKeyF8 = 119,
    vbKeyF9 = 120,
    vbKeyF10 = 121,
    vbKeyF11 = 122,
    vbKeyF12 = 123,
};
// Shift argument bits of KeyDown/KeyUp.
enum VbShift : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Maps a Qt key event's key (and keypad flag, Qt::KeypadModifier) to the VB
// key code; 0 when there is none. Keypad digits and operators have codes of
// their own (vbKeyNumpad0.., vbKeyMultiply..); keypad navigation keys give
// the navigation codes.
int VbKeyCode(int qtKey, bool keypad = false);

// 15 twips per pixel (96 dpi).
constexpr int kTwipsPerPixel = 15;
inline int TwipsToPixels(int twips) {
    return (twips + (twips >= 0 ? 7 : -7)) / kTwipsPerPixel;
}
inline int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

} // namespace plat
