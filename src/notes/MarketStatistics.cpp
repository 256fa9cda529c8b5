/*
 * Turns the work table into the lines of the market's file, in memory only.
 * ComposeMarketStatistics walks the rows in order, leaves out excluded and imaginary customers and
 * builds each line field by field with the other functions; the first row it cannot export ends
 * the run with an error. The fields all pass through appendField, which blanks the characters that
 * would shift the columns or break the line. Amounts are formatted by MarketAmount, which falls
 * back on FormatAmount for values outside its range.
 */
#include "notes/MarketStatistics.h"

#include "platform/Paths.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "notes/NoteLogic.h"
#include "platform/Paths.h"
#include "store/DocumentKinds.h"
#include "store/RecordFields.h"
#include "store/SaleNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// A code-list field as exported: its first three characters.
QStringView listCode(const QString& text, bool xxxEmpty) {
    // The result is a view into the caller's text and must be used while that text lives. The test
    // sees the first three characters only, so "xxx12" counts as empty too.
    const QStringView code = QStringView(text).left(3);
    if (xxxEmpty && code.compare(u"XXX", Qt::CaseInsensitive) == 0) return {};
    return code;
}

// Appends a field (after the separator, when given) with its ";", CR and LF
// written as blanks.
void appendField(QString& line, QStringView text, const QString& separator = QString()) {
    line += separator;
    // Measured after the separator is added, so the loop blanks only what the field itself brought
    // in and leaves the separator standing.
    const qsizetype from = line.size();
    line += text;
    for (qsizetype i = from; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            line[i] = QLatin1Char(' ');
    }
}

// The row with its missing fields empty.
const QStringList& paddedRow(const QStringList& row, QStringList& padded) {
    // The returned reference points into the caller's buffer, so it holds only until the next
    // short row is padded.
    padded = row;
    while (padded.size() < DayField::Count)
        padded.append(QString());
    return padded;
}

QString rowName(const QStringList& row, int position) {
    const QString number = row.value(DayField::RowNumber - 1).trimmed();
    return QStringLiteral("riga ") + (number.isEmpty() ? QString::number(position) : number);
}

} // namespace

QString MarketZoneCode(const QString& zone, bool trimZoneCodes) {
    // With trimming on, "A0837C1 nord" gives "A0837C" and "A12345" gives "A1234"; codes that do
    // not begin with "A" keep their length.
    const qsizetype blank = zone.indexOf(QLatin1Char(' '));
    QString code = (blank < 0 ? zone : zone.left(blank)).trimmed();
    if (trimZoneCodes && code.startsWith(QLatin1Char('A'), Qt::CaseInsensitive)) {
        const bool mediterranean = code.startsWith(QStringLiteral("A0837"), Qt::CaseInsensitive);
        code = code.left(mediterranean ? 6 : 5);
    }
    return code;
}

QString MarketComment(const QString& comment) {
    QString c = comment.trimmed();
    // The order matters: "fresco,." loses both marks, while "fresco.," loses only the comma.
    // Length is tested afterwards, so "buo." ends up empty.
    if (c.endsWith(QLatin1Char('.'))) c = c.chopped(1).trimmed();
    if (c.endsWith(QLatin1Char(','))) c = c.chopped(1).trimmed();
    if (c.size() < 4) return {};
    return c.left(250);
}

QString MarketField(const QString& text) {
    QString t;
    appendField(t, text);
    return t;
}

QString MarketAmount(double value) {
    const double magnitude = std::fabs(value);
    // Infinities, NaN and values from 1e15 up go to FormatAmount, which keeps the digit counts
    // below within the fixed buffers.
    if (!std::isfinite(value) || magnitude >= 1e15) return FormatAmount(value);
    // The number written with 15 significant digits, rounded there to two
    // decimals, half away from zero, as the amount format does.
    char sci[32];
    // One digit before the point and 14 after it hide the binary error: 1.005 is stored slightly
    // below that value but is written "1.00500000000000e+00", so it rounds up to "1,01".
    const auto written =
        std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 14);
    if (written.ec != std::errc()) return FormatAmount(value);
    // sci: "d.dddddddddddddde+XX"
    char digits[40];
    int len = 0, pointAt = 0;
    const char* e = std::find(sci, written.ptr, 'e');
    // to_chars writes no terminator: the exponent is read within what it
    // wrote, never on into the rest of the buffer.
    int exponent = 0;
    const char* expFrom = e + 1;
    if (expFrom < written.ptr && *expFrom == '+') ++expFrom;
    if (e == written.ptr || std::from_chars(expFrom, written.ptr, exponent).ec != std::errc())
        return FormatAmount(value);
    // Below a thousandth nothing reaches the second decimal.
    if (exponent < -3) return QStringLiteral("0,00");
    pointAt = exponent + 1;
    // For 0.05 the exponent is -2 and pointAt -1, so two zeros go in front and digits begins 005;
    // pointAt then becomes 1, for the single 0 of the whole part.
    for (int z = pointAt; z <= 0; ++z) // leading zeros of a number below 1
        digits[len++] = '0';
    if (pointAt <= 0) pointAt = 1;
    for (const char* c = sci; c < e; ++c)
        if (*c != '.') digits[len++] = *c;
    const int keep = pointAt + 2;
    // Large numbers can run out of digits before the decimals; padding makes sure the rounding
    // digit, digits[keep], exists.
    while (len <= keep)
        digits[len++] = '0';
    // One place in front for the carry.
    char kept[40];
    kept[0] = '0';
    std::copy(digits, digits + keep, kept + 1);
    if (digits[keep] >= '5') {
        // For 9.995 kept holds 0999 and the next digit is 5: the nines turn to 0 and the carry
        // lands in the front place, leaving 1000, read as "10,00". That front 0 also ends the
        // loop.
        int i = keep;
        while (kept[i] == '9')
            kept[i--] = '0';
        ++kept[i];
    }
    // kept[0 .. pointAt] the whole part (with the carry place), then two
    // decimals.
    int first = 0;
    while (first < pointAt && kept[first] == '0')
        ++first;
    QString out;
    out.reserve(pointAt + 5);
    bool zero = true;
    for (int i = first; i <= keep; ++i)
        if (kept[i] != '0') zero = false;
    // A negative value that rounds to zero gets no sign: -0.001 gives "0,00".
    if (value < 0 && !zero) out += QLatin1Char('-');
    for (int i = first; i <= pointAt; ++i)
        out += QLatin1Char(kept[i]);
    out += QLatin1Char(',');
    out += QLatin1Char(kept[pointAt + 1]);
    out += QLatin1Char(kept[pointAt + 2]);
    return out;
}

bool PadTo8(const QString& text, QString* padded) {
    if (text.size() > 8) return false;
    *padded = QString(8 - text.size(), QLatin1Char('0')) + text;
    return true;
}

MarketExportLines ComposeMarketStatistics(const TextTable& work, const MarketExportInput& input) {
    MarketExportLines out;
    QString agent;
    if (!PadTo8(input.agentCode, &agent)) {
        out.errorNumber = 5;
        out.error =
            QStringLiteral("codice commissionario di piu' di 8 caratteri: ") + input.agentCode;
        return out;
    }
    const QString separator = Vals().MarketExportSeparator;
    const QString day = MarketField(input.dayKeyDMY);
    const QString market = QStringLiteral("QALBEN");
    out.lines.reserve(work.rowCount());
    QStringList padded;
    for (int r = 1; r <= work.rowCount(); ++r) {
        const QStringList stored = work.row(r).toList();
        // A row of fewer fields reads its missing ones as empty.
        const QStringList& row =
            stored.size() >= DayField::Count ? stored : paddedRow(stored, padded);
        auto field = [&row](int n) -> const QString& { return row.at(n - 1); };
        // Tested first, so an excluded customer's row with an unreadable weight or a long code
        // does not stop the file. An imaginary customer's row, dropped further down, still does.
        if (input.isExcludedCustomer && input.isExcludedCustomer(field(DayField::CustomerCode)))
            continue;

        const QString priceText = field(DayField::Price).trimmed();
        double weight = 0, price = 0;
        if (!ReadSaleNumber(field(DayField::Weight), &weight) ||
            !ReadSaleNumber(priceText, &price)) {
            out.errorNumber = 13;
            out.error = rowName(row, r) +
                        QStringLiteral(": il peso o il prezzo non e' un numero (") +
                        field(DayField::Weight).trimmed() + QStringLiteral(" / ") + priceText +
                        QLatin1Char(')');
            return out;
        }
        // Signs are taken off here and credit is read from the price text; the minus goes back on
        // weight and amount only. Weight 10 at price -3,50 is written as price "3,50", weight
        // "-10,00" and amount "-35,00".
        weight = std::fabs(weight);
        price = std::fabs(price);
        const bool credit = IsCreditNotePrice(priceText);

        QString customer;
        // The imaginary test below reads the padded code: "7" becomes "00000007" and is left out,
        // "12" becomes "00000012" and is written.
        if (!PadTo8(field(DayField::CustomerCode), &customer)) {
            out.errorNumber = 5;
            out.error = rowName(row, r) +
                        QStringLiteral(": codice cliente di piu' di 8 caratteri: ") +
                        field(DayField::CustomerCode);
            return out;
        }
        // Codes 00000 to 00009 and an empty code stand for customers the
        // market does not know.
        if (customer.contains(QStringLiteral("0000000"))) {
            ++out.imaginary;
            continue;
        }

        const QString origin = field(DayField::Origin).trimmed();
        const qsizetype blank = origin.indexOf(QLatin1Char(' '));
        const QString sign = credit ? QStringLiteral("-") : QString();
        QString line;
        line.reserve(160);
        // Each call adds one column, even for an empty text, so the order and number of these
        // calls are the file format. The first takes no separator.
        appendField(line, credit ? u"4" : u"2");
        appendField(line, day, separator);
        appendField(line, market, separator);
        appendField(line, agent, separator);
        appendField(line, customer, separator);
        appendField(line, field(DayField::FaoCode), separator);
        appendField(line, MarketZoneCode(field(DayField::CatchZone), input.trimZoneCodes),
                    separator);
        appendField(line, QStringView(origin).left(blank < 0 ? origin.size() : blank), separator);
        appendField(line, MarketAmount(price), separator);
        // The market's program reads weight and amount with two decimals,
        // the amount worked out from the weight as typed, not as printed.
        appendField(line, sign + MarketAmount(weight), separator);
        appendField(line, sign + MarketAmount(price * weight), separator);
        appendField(line, credit ? field(DayField::AccountTransportRef) : QStringLiteral(" "),
                    separator);
        appendField(line, field(DayField::Lot).trimmed(), separator);
        appendField(line, listCode(field(DayField::FishingGear), true), separator);
        appendField(line, listCode(field(DayField::Size), true), separator);
        appendField(line, listCode(field(DayField::PhysicalState), false), separator);
        appendField(line, listCode(field(DayField::Presentation), false), separator);
        appendField(line, MarketComment(field(DayField::InvoiceComment)), separator);
        out.lines.append(line);
        ++out.written;
    }
    return out;
}

bool IsMarketStatisticsFileName(const QString& name) {
    // Twelve is eight characters of day key plus four of extension, so left(8) covers all that
    // stands before ".txt".
    return name.size() == 12 && name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) &&
           plat::IsPathPart(plat::PathPart::DayKey, name.left(8));
}
