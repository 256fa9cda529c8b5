#include "notes/MarketStatistics.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "notes/NoteLogic.h"
#include "store/RecordFields.h"

#include <cmath>

namespace {

// A code-list field as exported: its first three characters.
QString listCode(const QString& text, bool xxxEmpty) {
    const QString code = text.left(3);
    if (xxxEmpty && code.compare(QStringLiteral("XXX"), Qt::CaseInsensitive) == 0) return {};
    return code;
}

QString rowName(const QStringList& row, int position) {
    const QString number = row.value(DayField::RowNumber - 1).trimmed();
    return QStringLiteral("riga ") + (number.isEmpty() ? QString::number(position) : number);
}

} // namespace

QString MarketZoneCode(const QString& zone, bool trimZoneCodes) {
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
    if (c.endsWith(QLatin1Char('.'))) c = c.chopped(1).trimmed();
    if (c.endsWith(QLatin1Char(','))) c = c.chopped(1).trimmed();
    if (c.size() < 4) return {};
    return c.left(250);
}

QString MarketField(const QString& text) {
    QString t = text;
    for (QChar& c : t)
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return t;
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
        out.error = QStringLiteral("codice commissionario di piu' di 8 caratteri: ") + input.agentCode;
        return out;
    }
    const QString separator = Vals().MarketExportSeparator;
    const QString day = MarketField(input.dayKeyDMY);
    const QString market = QStringLiteral("QALBEN");
    out.lines.reserve(work.rowCount());
    for (int r = 1; r <= work.rowCount(); ++r) {
        const QStringList& row = work.row(r);
        auto field = [&row](int n) { return row.value(n - 1); };
        if (input.isExcludedCustomer && input.isExcludedCustomer(field(DayField::CustomerCode)))
            continue;

        const QString priceText = field(DayField::Price).trimmed();
        double weight = 0, price = 0;
        if (!ReadNoteNumber(field(DayField::Weight), &weight) ||
            !ReadNoteNumber(priceText, &price)) {
            out.errorNumber = 13;
            out.error = rowName(row, r) + QStringLiteral(": il peso o il prezzo non e' un numero (") +
                        field(DayField::Weight).trimmed() + QStringLiteral(" / ") + priceText +
                        QLatin1Char(')');
            return out;
        }
        weight = std::fabs(weight);
        price = std::fabs(price);
        const bool credit = priceText.startsWith(QLatin1Char('-'));

        QString customer;
        if (!PadTo8(field(DayField::CustomerCode), &customer)) {
            out.errorNumber = 5;
            out.error = rowName(row, r) + QStringLiteral(": codice cliente di piu' di 8 caratteri: ") +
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
        const QStringList fields = {
            credit ? QStringLiteral("4") : QStringLiteral("2"),
            day,
            market,
            agent,
            customer,
            field(DayField::FaoCode),
            MarketZoneCode(field(DayField::CatchZone), input.trimZoneCodes),
            blank < 0 ? origin : origin.left(blank),
            FormatAmount(price),
            sign + FormatAmount(weight),
            sign + FormatAmount(price * weight),
            credit ? field(DayField::AccountTransportRef) : QStringLiteral(" "),
            field(DayField::Lot).trimmed(),
            listCode(field(DayField::FishingGear), true),
            listCode(field(DayField::Size), true),
            listCode(field(DayField::PhysicalState), false),
            listCode(field(DayField::Presentation), false),
            MarketComment(field(DayField::InvoiceComment))};
        QString line;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0) line += separator;
            line += MarketField(fields[i]);
        }
        out.lines.append(line);
        ++out.written;
    }
    return out;
}

bool IsMarketStatisticsFileName(const QString& name) {
    if (name.size() != 12 || !name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return false;
    for (int i = 0; i < 8; ++i)
        if (name.at(i) < QLatin1Char('0') || name.at(i) > QLatin1Char('9')) return false;
    return true;
}
