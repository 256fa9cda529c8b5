/*
 * Turns computed euros and Italian-form texts into whole cents, and cents back into text.
 * Percentages, line amounts and weights all pass through TryRound, which rounds on decimal digits
 * instead of binary arithmetic. Parsing and formatting use integers only, so they add no rounding
 * of their own.
 */
#include "core/Money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Beyond this a double no longer holds the third decimal that decides the
// rounding; no document of the program comes near it.
constexpr double kLargestEuros = 1e12;

// Inserts from the right, so earlier positions stay valid: 1234567 becomes "1234.567", then
// "1.234.567". Expects no minus sign, which would be counted as a digit.
QString groupThousands(qint64 whole) {
    QString digits = QString::number(whole);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return digits;
}

QString formatCents(qint64 value, bool grouped) {
    const qint64 a = value < 0 ? -value : value;
    const qint64 whole = a / 100;
    const int fraction = int(a % 100);
    // The sign comes from the value, because the whole part loses it below one euro: -50 gives
    // whole 0 and fraction 50, hence "-0,50".
    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += grouped ? groupThousands(whole) : QString::number(whole);
    text += QLatin1Char(',');
    text += QLatin1Char(char('0' + fraction / 10));
    text += QLatin1Char(char('0' + fraction % 10));
    return text;
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<Cents> Cents::TryRound(double euros) {
    if (!std::isfinite(euros) || std::fabs(euros) >= kLargestEuros) return std::nullopt;
    const double a = std::fabs(euros);
    const int wholeDigits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    // Fifteen significant digits hide the binary error: 2.675 has one whole digit, so it is
    // written with 14 decimals as "2.67500000000000".
    const int decimals = std::max(3, 15 - wholeDigits);
    // As printf's "%.*f" writes it, without its cost (every amount of every
    // printed line comes through here).
    char text[64];
    // to_chars writes no terminator, so one byte is held back for it.
    const auto written =
        std::to_chars(text, text + sizeof text - 1, a, std::chars_format::fixed, decimals);
    if (written.ec == std::errc())
        *written.ptr = '\0';
    else
        std::snprintf(text, sizeof text, "%.*f", decimals, a);
    const char* p = text;
    qint64 whole = 0;
    while (*p >= '0' && *p <= '9')
        whole = whole * 10 + (*p++ - '0');
    int d[3] = {0, 0, 0};
    if (*p == '.') {
        ++p;
        for (int& digit : d)
            if (*p >= '0' && *p <= '9') digit = *p++ - '0';
    }
    // For 2.675 this is 200 + 60 + 7 + 1 = 268. The sign is put back afterwards, so -2.675 gives
    // -268.
    const qint64 c = whole * 100 + d[0] * 10 + d[1] + (d[2] >= 5 ? 1 : 0);
    return Cents(euros < 0 ? -c : c);
}

Cents Cents::Round(double euros) {
    return TryRound(euros).value_or(Cents());
}

std::optional<Cents> Cents::Parse(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 whole = 0;
    int digitsInGroup = 0;
    bool dots = false;
    for (; i < t.size() && t[i] != QLatin1Char(','); ++i) {
        if (t[i] == QLatin1Char('.')) {
            // The first group holds one to three digits, every later one three.
            if (digitsInGroup == 0 || digitsInGroup > 3 || (dots && digitsInGroup != 3))
                return std::nullopt;
            dots = true;
            digitsInGroup = 0;
            continue;
        }
        if (!isDigit(t[i])) return std::nullopt;
        // Checked before each multiplication, which keeps both `whole` and the later product with
        // 100 within 64 bits.
        if (whole > qint64(kLargestEuros)) return std::nullopt;
        whole = whole * 10 + (t[i].unicode() - '0');
        ++digitsInGroup;
    }
    // Refuses an empty whole part (",50") and a short last group ("1.23").
    if (digitsInGroup == 0 || (dots && digitsInGroup != 3)) return std::nullopt;
    qint64 fraction = 0;
    if (i < t.size()) {
        ++i; // the ","
        const qsizetype decimals = t.size() - i;
        if (decimals < 1 || decimals > 2) return std::nullopt;
        for (; i < t.size(); ++i) {
            if (!isDigit(t[i])) return std::nullopt;
            fraction = fraction * 10 + (t[i].unicode() - '0');
        }
        // A single decimal means tenths: "1,5" is 150 cents.
        if (decimals == 1) fraction *= 10;
    }
    const qint64 c = whole * 100 + fraction;
    return Cents(negative ? -c : c);
}

Cents Cents::percent(double rate) const {
    // Dividing by 10000 covers both the percent and the step from cents to euros: 10000 cents at
    // 22 percent is 22 euros, or 2200 cents.
    return Round(double(value_) * rate / 10000.0);
}

QString Cents::format() const {
    return formatCents(value_, true);
}

QString Cents::formatPlain() const {
    return formatCents(value_, false);
}

double WeightToTheGram(double kg) {
    // Ten times the kilograms rounded to the cent is the weight to the gram,
    // with the same rounding as the printed texts.
    const std::optional<Cents> tenths = Cents::TryRound(kg * 10);
    // 1.2345 kg becomes 12.345, then 1235 hundredths, then 1.235. A weight TryRound refuses comes
    // back unchanged.
    return tenths ? double(tenths->cents()) / 1000.0 : kg;
}

// 1.2345 kg at 20 gives 1.235 times 20, or 24,70; the unrounded weight would give 24,69.
Cents LineAmount(double kg, double price) {
    return Cents::Round(WeightToTheGram(kg) * price);
}
