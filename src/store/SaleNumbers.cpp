#include "store/SaleNumbers.h"

#include "platform/Vb.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace {

// The number as C text ("-12.5", "12.", ".5") when the text, blanks around
// it dropped, is a sale number; false otherwise. *point is where the
// separator stands (-1 without one).
bool plainForm(QStringView text, QVarLengthArray<char, 64>& out, qsizetype* point) {
    text = text.trimmed();
    out.clear();
    *point = -1;
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out.append(char(c.unicode()));
            digit = true;
        } else if (c == QLatin1Char('-') && i == 0) {
            out.append('-');
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && *point < 0) {
            *point = out.size();
            out.append('.');
        } else {
            return false;
        }
    }
    return digit;
}

} // namespace

bool ReadSaleNumber(QStringView text, double* value) {
    QVarLengthArray<char, 64> plain;
    qsizetype point = -1;
    if (!plainForm(text, plain, &point)) return false;
    const char* begin = plain.constData();
    const char* end = begin + plain.size();
    // Up to 15 digits: the digits as a whole number divided by a power of
    // ten is exact up to one rounding, the double the full conversion gives.
    const bool minus = plain[0] == '-';
    const qsizetype digits = plain.size() - (minus ? 1 : 0) - (point >= 0 ? 1 : 0);
    if (digits <= 15) {
        static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        quint64 whole = 0;
        for (const char* p = begin + (minus ? 1 : 0); p < end; ++p)
            if (*p != '.') whole = whole * 10 + quint64(*p - '0');
        const qsizetype decimals = point >= 0 ? plain.size() - point - 1 : 0;
        const double v = double(whole) / kTens[decimals];
        *value = minus ? -v : v;
        return true;
    }
    double v = 0;
    const auto read = std::from_chars(begin, end, v);
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

double SaleNumberOr0(QStringView text) {
    double v = 0;
    return ReadSaleNumber(text, &v) ? v : 0.0;
}

std::optional<QString> SaleNumberText(QStringView text) {
    QVarLengthArray<char, 64> plain;
    qsizetype point = -1;
    if (!plainForm(text, plain, &point)) return std::nullopt;
    QString kept;
    kept.reserve(plain.size() + 1);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i != point) {
            kept += QLatin1Char(plain[i]);
            continue;
        }
        // "12," is 12; ",5" is 0,5.
        if (i + 1 == plain.size()) break;
        if (i == 0 || plain[i - 1] == '-') kept += QLatin1Char('0');
        kept += plat::SystemDecimalChar();
    }
    return kept;
}
