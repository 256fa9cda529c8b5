/*
 * Turns number texts from one decimal character to the other, reads them into doubles, and formats
 * doubles for printing. DecimalChar and ForeignChar look the pair up in Vals() on each call and
 * fall back while it is empty, so ToSystemDecimal follows a change at once. Typed text passes
 * through TypedDecimalText into ReadTypedNumber, which rebuilds the number in C form before
 * converting it. On the way out the mask formatters share formatForPrint, while FormatWeight
 * writes its digits itself from whole grams.
 */
#include "core/Numbers.h"

#include "core/Globals.h"
#include "core/Money.h"
#include "platform/Vb.h"

#include <QByteArray>

#include <cmath>

namespace {

QString otherOf(const QString& c) {
    return c == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
}

// The computer's decimal character as the second character of a number
// written as text in its number format.
QString computerDecimalChar(double sample) {
    const QString text = plat::Format(sample, QString());
    // A text of one character or none has no second character to take, so the platform's own
    // setting answers instead.
    return text.size() >= 2 ? text.mid(1, 1) : QString(plat::SystemDecimalChar());
}

// Formats with a mask ending in `decimals` "0" after the decimal point, and
// gives "." between thousands and "," before the decimals on a computer whose
// decimal character is ".".
QString formatForPrint(double value, const QString& mask, int decimals) {
    QString text = plat::Format(value, mask);
    if (DecimalChar() != QLatin1String(".")) return text;
    if (decimals <= 0) return text.replace(u',', u'.');
    // Counted from the end, because the mask fixes the number of decimals but not of thousands
    // groups. "1,234.50" has 8 characters, so with 2 decimals the point is at 8 - 2 - 1 = 5; empty
    // text gives a negative index and is returned as it is.
    const qsizetype point = text.size() - decimals - 1;
    if (point < 0) return text;
    // The placeholder keeps the decimal place apart while the grouping commas turn into points:
    // "1,234|50", "1.234|50", then "1.234,50".
    text[point] = u'|';
    text.replace(u',', u'.');
    text[point] = u',';
    return text;
}

} // namespace

QString DetectDecimalSeparator() {
    const QString c = computerDecimalChar(11.0 / 10.0);
    // Only the foreign character is stored here; DecimalChar keeps to its fallback until the
    // caller has stored the returned one.
    Vals().ForeignDecimalChar = otherOf(c);
    return c;
}

QString DecimalChar() {
    const QString& c = Vals().DecimalSeparator;
    return c.isEmpty() ? QString(plat::SystemDecimalChar()) : c;
}

QString ForeignChar() {
    const QString& c = Vals().ForeignDecimalChar;
    return c.isEmpty() ? otherOf(DecimalChar()) : c;
}

QString ToSystemDecimal(const QString& text) {
    const QString foreign = ForeignChar();
    const qsizetype at = text.indexOf(foreign);
    if (at < 0) return text;
    QString out = text;
    return out.replace(at, foreign.size(), DecimalChar());
}

void LoadedNumberToSystemDecimal(QString& text) {
    LoadedNumberToSystemDecimal(text, ForeignChar(), DecimalChar());
}

void LoadedNumberToSystemDecimal(QString& text, const QString& foreign, const QString& decimal) {
    if (text.count(foreign) != 1 || text.contains(decimal)) return;
    text.replace(foreign, decimal);
}

QString CommaToPointIfNoPoint(const QString& text) {
    if (text.contains(u'.')) return text;
    const qsizetype at = text.indexOf(u',');
    if (at < 0) return text;
    QString out = text;
    out[at] = u'.';
    return out;
}

QString CommaToPointIfPoint(const QString& text) {
    QString copy = text;
    if (!copy.contains(u'.')) return copy;
    const qsizetype at = copy.indexOf(u',');
    if (at >= 0) copy[at] = u'.';
    return copy;
}

QString ToSystemDecimalAll(const QString& text) {
    const QString computer = computerDecimalChar(12.0 / 10.0);
    const QString other = otherOf(computer);
    // Unlike LoadedNumberToSystemDecimal, several foreign characters do not stop the change: where
    // the computer uses ".", "1,2,3" becomes "1.2.3".
    if (text.contains(computer) || !text.contains(other)) return text;
    QString copy = text;
    return copy.replace(other, computer);
}

bool ReadTypedNumber(const QString& text, double* value) {
    const QString t = TypedDecimalText(text);
    const QString decimal = DecimalChar();
    QByteArray plain;
    plain.reserve(t.size());
    bool point = false, digit = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain.append(char(c.unicode()));
            digit = true;
        } else if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            plain.append(char(c.unicode()));
        } else if (!point && decimal.size() == 1 && c == decimal[0]) {
            plain.append('.');
            point = true;
        } else {
            return false;
        }
    }
    // Refuses empty text, a lone sign and a lone decimal character. On each refusal *value keeps
    // what it held.
    if (!digit) return false;
    bool ok = false;
    const double v = plain.toDouble(&ok); // the C form, whatever the locale
    if (!ok || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool ReadFieldAmount(const QString& text, int width, double* value) {
    // The width counts the sign and the decimal character too: "-12,50" needs 6.
    return text.trimmed().size() <= width && ReadTypedNumber(text, value);
}

QString TypedDecimalText(const QString& text) {
    return ToSystemDecimal(text.trimmed());
}

QString FormatAmount(double value) {
    return formatForPrint(value, QStringLiteral("#0.00"), 2);
}

QString FormatThousands2(double value) {
    return formatForPrint(value, QStringLiteral("###,###,###,##0.00"), 2);
}

QString FormatThousands3(double value) {
    return formatForPrint(value, QStringLiteral("###,###,###,##0.000"), 3);
}

QString FormatWeight(double kg, bool grouped) {
    // The grams LineAmount computes with, written out: the text and the
    // amount can never round the weight differently.
    const std::optional<Cents> tenths = Cents::TryRound(kg * 10);
    if (!tenths) return FormatThousands3(kg);
    // Hundredths of a tenth of a kilogram are grams: 7.3333 kg gives 73.333, rounded to 7333
    // hundredths, printed as "7,333".
    const qint64 grams = tenths->cents();
    const qint64 a = grams < 0 ? -grams : grams;
    QString whole = QString::number(a / 1000);
    // Points go in from the right, so the positions still to come do not shift: "1234567" becomes
    // "1234.567", then "1.234.567".
    if (grouped)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char('.'));
    const int g = int(a % 1000);
    // The sign comes from grams, because the whole part alone loses it: -500 grams has whole part
    // 0 and must print "-0,500".
    QString text = grams < 0 ? QStringLiteral("-") : QString();
    text += whole;
    text += QLatin1Char(',');
    // Three separate digits keep the leading zeros: 45 grams gives 0, 4 and 5, so ",045".
    text += QLatin1Char(char('0' + g / 100));
    text += QLatin1Char(char('0' + g / 10 % 10));
    text += QLatin1Char(char('0' + g % 10));
    return text;
}

QString FormatThousandsN(double value, qint16 n) {
    if (n <= 0) return formatForPrint(value, QStringLiteral("###,###,###,##0"), 0);
    return formatForPrint(value, QStringLiteral("###,###,###,##0.") + QString(n, u'0'), n);
}
