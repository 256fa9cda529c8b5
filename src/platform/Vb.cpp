#include "platform/Vb.h"

#include <QHash>
#include <QList>
#include <QtCore/qnamespace.h>

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace plat {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Parses plain ASCII number text ("-12.5e3"), whatever the process's C
// locale. False on overflow or when the text is no number.
bool parseCNumber(const QByteArray& text, double* value) {
    if (text.isEmpty()) return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// Reads hexadecimal ("&H") or octal ("&O") digits from `from` on. Up to four
// hex digits (six octal) give a 16-bit signed value and up to eight hex
// digits (eleven octal) a 32-bit signed value, as VB reads them.
double radixValue(const QString& digits, int radix) {
    if (digits.isEmpty()) return 0;
    quint64 v = 0;
    for (QChar c : digits)
        v = v * quint64(radix) + quint64(QString(c).toInt(nullptr, radix));
    const int shortDigits = radix == 16 ? 4 : 6;
    if (digits.size() <= shortDigits && v <= 0xFFFF) return double(qint16(quint16(v)));
    if (v <= 0xFFFFFFFFull) return double(qint32(quint32(v)));
    return double(v);
}

QString takeRadixDigits(const QString& s, int from, int radix, bool skipBlanks) {
    QString digits;
    for (int i = from; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (skipBlanks && isBlank(c)) continue;
        bool ok = false;
        QString(c).toInt(&ok, radix);
        if (!ok || c == u'+' || c == u'-') break;
        digits.append(c);
    }
    return digits;
}

// A non-negative number as decimal digits rounded to `decimals` places:
// `whole` without leading zeros ("" for zero), `fraction` exactly `decimals`
// digits. The number is first written with 15 significant digits, as VB
// does before it formats or rounds, so 2.675 rounds as the 2.675 it shows.
struct DecimalDigits {
    QString whole;
    QString fraction;
    bool isZero() const {
        for (QChar c : whole)
            if (c != u'0') return false;
        for (QChar c : fraction)
            if (c != u'0') return false;
        return true;
    }
};

enum class Rounding { HalfAwayFromZero, HalfEven };

// The 15 significant digits of a non-negative finite number and the power of
// ten of the first, as QString::number(magnitude, 'e', 14) gives them. Both
// conversions round correctly; they differ only on an exact tie (Qt's rounds
// it up, to_chars to even), and a tie shows as a 16th significant digit 5
// with nothing after it: such a number takes Qt's own conversion.
int scientificDigits(double magnitude, char* digits) {
    char text[48];
    auto parse = [&](const char* end) {
        digits[0] = text[0];
        std::memcpy(digits + 1, text + 2, 14);
        const char* e = std::find(static_cast<const char*>(text), end, 'e');
        int exponent = 0;
        std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
        return exponent;
    };
    const auto sixteen =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 15);
    if (sixteen.ec == std::errc() && text[16] != '5') {
        const auto fifteen =
            std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14);
        if (fifteen.ec == std::errc()) return parse(fifteen.ptr);
    }
    const QByteArray qt = QByteArray::number(magnitude, 'e', 14);
    const qsizetype size = std::min<qsizetype>(qt.size(), qsizetype(sizeof text));
    std::memcpy(text, qt.constData(), size_t(size));
    return parse(text + size);
}

DecimalDigits roundDecimal(double magnitude, int decimals, Rounding mode) {
    // "d.dddddddddddddde+XX": 15 significant digits.
    char mantissa[15];
    const int exponent = scientificDigits(magnitude, mantissa);

    // All digits, with the decimal point after `pointAt` of them.
    QVarLengthArray<char, 64> digits;
    int pointAt = exponent + 1;
    if (pointAt <= 0) {
        digits.insert(digits.end(), 1 - pointAt, '0');
        pointAt = 1;
    }
    digits.append(mantissa, 15);
    if (digits.size() < pointAt + decimals + 1)
        digits.insert(digits.end(), pointAt + decimals + 1 - digits.size(), '0');

    const int keep = pointAt + decimals; // digits kept
    const char next = digits[keep];
    bool roundUp = false;
    if (mode == Rounding::HalfAwayFromZero) {
        roundUp = next >= '5';
    } else {
        bool restNonZero = false;
        for (qsizetype i = keep + 1; i < digits.size(); ++i)
            if (digits[i] != '0') restNonZero = true;
        if (next > '5' || (next == '5' && restNonZero))
            roundUp = true;
        else if (next == '5')
            roundUp = keep > 0 && (digits[keep - 1] - '0') % 2 == 1;
    }
    digits.resize(keep);
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.cbegin(), '1');
            ++pointAt;
        }
    }
    int lead = 0;
    while (lead < pointAt && digits[lead] == '0')
        ++lead;
    DecimalDigits r;
    r.whole = QString::fromLatin1(digits.constData() + lead, pointAt - lead);
    r.fraction = QString::fromLatin1(digits.constData() + pointAt, digits.size() - pointAt);
    return r;
}

QChar thousandsChar(QChar decimal) {
    return decimal == u'.' ? QLatin1Char(',') : QLatin1Char('.');
}

// One piece of a Format mask.
struct MaskToken {
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    QString text; // Literal only
};

QList<MaskToken> tokenize(const QString& mask, bool* percent) {
    QList<MaskToken> tokens;
    auto literal = [&tokens](const QString& t) {
        if (!tokens.isEmpty() && tokens.last().kind == MaskToken::Literal)
            tokens.last().text += t;
        else
            tokens.append(MaskToken{MaskToken::Literal, t});
    };
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'0')
            tokens.append(MaskToken{MaskToken::Zero, {}});
        else if (c == u'#')
            tokens.append(MaskToken{MaskToken::Hash, {}});
        else if (c == u'.')
            tokens.append(MaskToken{MaskToken::Point, {}});
        else if (c == u',')
            tokens.append(MaskToken{MaskToken::Comma, {}});
        else if (c == u'"') {
            const int close = mask.indexOf(u'"', i + 1);
            const int end = close < 0 ? mask.size() : close;
            literal(mask.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < mask.size()) literal(QString(mask.at(++i)));
        } else {
            if (c == u'%') *percent = true;
            literal(QString(c));
        }
    }
    return tokens;
}

// A mask read into its tokens. Documents format their amounts through a
// handful of masks, thousands of times each: each mask is read once per
// thread.
struct ReadMask {
    QList<MaskToken> tokens;
    bool percent = false;
};

const ReadMask& readMask(const QString& mask) {
    thread_local QHash<QString, ReadMask> masks;
    if (const auto it = masks.constFind(mask); it != masks.constEnd()) return *it;
    if (masks.size() >= 256) masks.clear();
    ReadMask read;
    read.tokens = tokenize(mask, &read.percent);
    return *masks.insert(mask, std::move(read));
}

bool isPlaceholder(const MaskToken& t) {
    return t.kind == MaskToken::Zero || t.kind == MaskToken::Hash;
}

} // namespace

QString GeneralNumberText15(double value) {
    // A number whose shortest exact writing has at most 15 digits is that
    // writing at 15 digits whatever the rounding of a tie (15 digits always
    // come back as the same double), and printf's "%.15g" (std::to_chars at
    // that precision) lays it out as Qt's 'g' does in the plain form. Longer
    // writings (Qt rounds their ties otherwise), the exponent forms, zero
    // and what is not finite are left to Qt.
    if (std::isfinite(value) && value != 0) {
        // Whole cents (amounts, prices, most weights): the double nearest
        // k/100 is written as that decimal at 15 digits, without making the
        // digits twice.
        if (std::abs(value) < 1e13) {
            const long long k = std::llround(value * 100);
            if (k != 0 && double(k) / 100 == value) {
                const unsigned long long a = k < 0 ? 0ULL - (unsigned long long)(k) : k;
                char buffer[32];
                char* end = buffer + sizeof buffer;
                char* p = end;
                const unsigned cents = unsigned(a % 100);
                if (cents != 0) {
                    if (cents % 10 != 0) *--p = char('0' + cents % 10);
                    *--p = char('0' + cents / 10);
                    *--p = '.';
                }
                unsigned long long whole = a / 100;
                do {
                    *--p = char('0' + whole % 10);
                    whole /= 10;
                } while (whole != 0);
                if (k < 0) *--p = '-';
                return QString::fromLatin1(p, qsizetype(end - p));
            }
        }
        char buffer[64];
        const auto shortest =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        if (shortest.ec == std::errc()) {
            const std::string_view written(buffer, size_t(shortest.ptr - buffer));
            const std::string_view mantissa = written.substr(0, written.find('e'));
            const auto digits = std::count_if(mantissa.begin(), mantissa.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
            if (digits <= 15) {
                const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                        std::chars_format::general, 15);
                if (error == std::errc() && std::find(buffer, end, 'e') == end)
                    return QString::fromLatin1(buffer, qsizetype(end - buffer));
            }
        }
    }
    return QString::number(value, 'g', 15);
}

namespace {

// General number form: the shortest text of the number, with the system's
// decimal character.
QString generalNumber(double value) {
    QString s = GeneralNumberText15(value);
    if (s.contains(u'e')) {
        // VB writes large and small numbers as "1E+16"; keep the digits plain
        // where they fit, as the program never formats such numbers.
        s = QString::number(value, 'f', 15);
        while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.'))) {
            const bool point = s.endsWith(u'.');
            s.chop(1);
            if (point) break;
        }
    }
    s.replace(u'.', SystemDecimalChar());
    return s;
}

} // namespace

// ---- numbers -------------------------------------------------------------

double Val(const QString& text) {
    int i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    if (i + 1 < text.size() && text.at(i) == u'&') {
        const QChar r = text.at(i + 1).toUpper();
        if (r == u'H') return radixValue(takeRadixDigits(text, i + 2, 16, true), 16);
        if (r == u'O') return radixValue(takeRadixDigits(text, i + 2, 8, true), 8);
    }

    QByteArray number;
    bool sign = false, point = false, anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isBlank(c)) continue;
        if ((c == u'-' || c == u'+') && !sign && !anyDigit && !point) {
            sign = true;
            number.append(char(c.unicode()));
        } else if (isDigit(c)) {
            anyDigit = true;
            number.append(char(c.unicode()));
        } else if (c == u'.' && !point) {
            point = true;
            number.append('.');
        } else {
            break;
        }
    }
    if (!anyDigit) return 0;
    // An exponent: "E" or "D", an optional sign, digits.
    if (i < text.size()) {
        const QChar e = text.at(i).toUpper();
        if (e == u'E' || e == u'D') {
            QByteArray exp("e");
            int j = i + 1;
            bool expSign = false, expDigit = false;
            for (; j < text.size(); ++j) {
                const QChar c = text.at(j);
                if (isBlank(c)) continue;
                if ((c == u'-' || c == u'+') && !expSign && !expDigit) {
                    expSign = true;
                    exp.append(char(c.unicode()));
                } else if (isDigit(c)) {
                    expDigit = true;
                    exp.append(char(c.unicode()));
                } else {
                    break;
                }
            }
            if (expDigit) number.append(exp);
        }
    }
    double v = 0;
    if (!parseCNumber(number, &v)) {
        // Too large for a double (VB raises an overflow): the largest value
        // of the sign.
        return number.startsWith('-') ? -std::numeric_limits<double>::max()
                                      : std::numeric_limits<double>::max();
    }
    return v;
}

bool ToDouble(const QString& text, double* value) {
    const QChar decimal = SystemDecimalChar();
    const QChar thousands = thousandsChar(decimal);

    int from = 0, to = text.size();
    auto blankOrLine = [](QChar c) { return isBlank(c) || c == u'\r'; };
    while (from < to && blankOrLine(text.at(from)))
        ++from;
    while (to > from && blankOrLine(text.at(to - 1)))
        --to;
    const QString s = text.mid(from, to - from);
    if (s.isEmpty()) return false;

    if (s.size() > 2 && s.at(0) == u'&') {
        const QChar r = s.at(1).toUpper();
        const int radix = r == u'H' ? 16 : r == u'O' ? 8 : 0;
        if (radix == 0) return false;
        const QString digits = takeRadixDigits(s, 2, radix, false);
        if (digits.size() != s.size() - 2 || digits.size() > (radix == 16 ? 8 : 11)) return false;
        if (value) *value = radixValue(digits, radix);
        return true;
    }

    QByteArray number;
    int i = 0;
    if (s.at(0) == u'-' || s.at(0) == u'+') {
        number.append(char(s.at(0).unicode()));
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isDigit(c)) {
            ++digits;
            number.append(char(c.unicode()));
        } else if (c == decimal && !point) {
            point = true;
            number.append('.');
        } else if (c == thousands && !point && digits > 0) {
            // Thousands separators are taken anywhere in the whole part.
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < s.size()) {
        const QChar e = s.at(i).toUpper();
        if (e != u'E' && e != u'D') return false;
        number.append('e');
        ++i;
        if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
            number.append(char(s.at(i++).unicode()));
        int expDigits = 0;
        for (; i < s.size() && isDigit(s.at(i)); ++i, ++expDigits)
            number.append(char(s.at(i).unicode()));
        if (expDigits == 0 || i < s.size()) return false;
    }
    double v = 0;
    if (!parseCNumber(number, &v)) return false;
    if (value) *value = v;
    return true;
}

bool IsNumeric(const QString& text) {
    return ToDouble(text, nullptr);
}

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    if (decimals < 0) decimals = 0;
    // A whole number that 15 significant digits hold exactly is its own
    // rounding (line widths and counts are rounded on every drawing call).
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) return value == 0 ? 0.0 : value;
    const DecimalDigits d = roundDecimal(std::fabs(value), decimals, Rounding::HalfEven);
    QByteArray text = (d.whole.isEmpty() ? QStringLiteral("0") : d.whole).toLatin1();
    if (!d.fraction.isEmpty()) text += '.' + d.fraction.toLatin1();
    double v = 0;
    parseCNumber(text, &v);
    return value < 0 && v != 0 ? -v : v;
}

qint16 CInt(double value, bool* overflow) {
    const double r = RoundHalfEven(value, 0);
    const bool over = !(r >= -32768.0 && r <= 32767.0);
    if (overflow) *overflow = over;
    if (!over) return qint16(r);
    return r < 0 ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint16>::max();
}

qint32 CLng(double value, bool* overflow) {
    const double r = RoundHalfEven(value, 0);
    const bool over = !(r >= -2147483648.0 && r <= 2147483647.0);
    if (overflow) *overflow = over;
    if (!over) return qint32(r);
    return r < 0 ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
}

QString Format(double value, const QString& mask) {
    if (!std::isfinite(value)) return QString();
    if (mask.isEmpty()) return generalNumber(value);

    const ReadMask& read = readMask(mask);
    const QList<MaskToken>& tokens = read.tokens;
    if (read.percent) value *= 100;

    // Whole part of the mask, decimal point, fraction part.
    int pointIndex = -1;
    for (int i = 0; i < tokens.size(); ++i)
        if (tokens.at(i).kind == MaskToken::Point) {
            pointIndex = i;
            break;
        }
    const int wholeEnd = pointIndex < 0 ? int(tokens.size()) : pointIndex;

    int firstWhole = -1, lastWhole = -1, firstZero = -1;
    for (int i = 0; i < wholeEnd; ++i) {
        if (!isPlaceholder(tokens.at(i))) continue;
        if (firstWhole < 0) firstWhole = i;
        lastWhole = i;
        if (firstZero < 0 && tokens.at(i).kind == MaskToken::Zero) firstZero = i;
    }
    // Grouping: a comma with a digit placeholder on each side.
    bool grouping = false;
    for (int i = firstWhole + 1; firstWhole >= 0 && i < lastWhole; ++i)
        if (tokens.at(i).kind == MaskToken::Comma) grouping = true;
    int minWhole = 0;
    if (firstZero >= 0)
        for (int i = firstZero; i < wholeEnd; ++i)
            if (isPlaceholder(tokens.at(i))) ++minWhole;

    int fractionPlaces = 0, minFraction = 0;
    for (int i = wholeEnd + 1; pointIndex >= 0 && i < tokens.size(); ++i) {
        if (!isPlaceholder(tokens.at(i))) continue;
        ++fractionPlaces;
        if (tokens.at(i).kind == MaskToken::Zero) minFraction = fractionPlaces;
    }

    const DecimalDigits d =
        roundDecimal(std::fabs(value), fractionPlaces, Rounding::HalfAwayFromZero);
    const bool negative = value < 0 && !d.isZero();

    QString whole = d.whole;
    if (whole.size() < minWhole) whole.prepend(QString(minWhole - whole.size(), u'0'));
    QString fraction = d.fraction;
    while (fraction.size() > minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);

    const QChar decimal = SystemDecimalChar();
    const QChar thousands = thousandsChar(decimal);

    // The whole part, filled from the right: each placeholder takes the next
    // digit, the leftmost one takes all the digits left over.
    QString out;
    int left = whole.size(); // digits not placed yet: whole[0, left)
    auto placeDigit = [&](int index) {
        const int fromRight = whole.size() - 1 - index;
        if (grouping && fromRight > 0 && fromRight % 3 == 0) out.prepend(thousands);
        out.prepend(whole.at(index));
    };
    auto placeRest = [&]() {
        while (left > 0)
            placeDigit(--left);
    };
    for (int i = wholeEnd - 1; i >= 0; --i) {
        const MaskToken& t = tokens.at(i);
        if (t.kind == MaskToken::Literal) {
            out.prepend(t.text);
        } else if (isPlaceholder(t)) {
            if (i == firstWhole)
                placeRest();
            else if (left > 0)
                placeDigit(--left);
        }
    }
    if (firstWhole < 0) {
        // No digit placeholder before the point: the whole digits go just
        // before it (after any literal text).
        const QString head = out;
        out.clear();
        placeRest();
        out.prepend(head);
    }

    if (pointIndex >= 0) {
        out.append(decimal);
        int next = 0;
        for (int i = pointIndex + 1; i < tokens.size(); ++i) {
            const MaskToken& t = tokens.at(i);
            if (t.kind == MaskToken::Literal)
                out.append(t.text);
            else if (isPlaceholder(t) && next < fraction.size())
                out.append(fraction.at(next++));
            else if (t.kind == MaskToken::Point)
                out.append(decimal);
        }
    }
    if (negative) out.prepend(u'-');
    return out;
}

// ---- strings ---------------------------------------------------------------

QString Left(const QString& s, int n) {
    return n <= 0 ? QString() : s.left(n);
}

QString Right(const QString& s, int n) {
    return n <= 0 ? QString() : s.right(n);
}

QString Mid(const QString& s, int start, int length) {
    if (start < 1) start = 1;
    if (start > s.size() || length == 0) return QString();
    if (length < 0) return s.mid(start - 1);
    return s.mid(start - 1, length);
}

int InStr(const QString& s, const QString& find, int start, bool ignoreCase) {
    if (start < 1) start = 1;
    if (s.isEmpty() || start > s.size()) return 0;
    if (find.isEmpty()) return start;
    const int at = s.indexOf(find, start - 1, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : at + 1;
}

QString LCase(const QString& s) {
    return s.toLower();
}
QString UCase(const QString& s) {
    return s.toUpper();
}

QString LTrim(const QString& s) {
    int i = 0;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

QString Trim(const QString& s) {
    return LTrim(RTrim(s));
}

// ---- keys ------------------------------------------------------------------

int VbKeyCode(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey; // 65..90
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? vbKeyNumpad0 + (qtKey - Qt::Key_0) : qtKey; // 96..105 / 48..57
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vbKeyF1 + (qtKey - Qt::Key_F1);

    switch (qtKey) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Print:
        return 44; // vbKeySnapshot
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    // Keypad operators have codes of their own; on the main keyboard the
    // same characters are the keyboard's "OEM" keys.
    case Qt::Key_Asterisk:
        return keypad ? vbKeyMultiply : 0;
    case Qt::Key_Plus:
        return keypad ? vbKeyAdd : 187;
    case Qt::Key_Minus:
        return keypad ? vbKeySubtract : 189;
    case Qt::Key_Comma:
        return keypad ? vbKeyDecimal : 188;
    case Qt::Key_Period:
        return keypad ? vbKeyDecimal : 190;
    case Qt::Key_Slash:
        return keypad ? vbKeyDivide : 0;
    default:
        return 0;
    }
}

} // namespace plat
