#pragma once
// What a reader with a pocket calculator checks on a printed page, read back
// from the texts the recording printer kept: the texts of one printed line
// (same page, same height) from left to right; on a sale line the weight
// with its three decimals, then the price and the amount; the captions of
// the taxable amounts, the VAT and the totals with the figure printed beside
// each.

#include "core/Money.h"
#include "platform/Printer.h"
#include "platform/PrinterRecording.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

// "1.234,567" in grams; nothing for any other text.
inline std::optional<qint64> PrintedGrams(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*|\\d+),(\\d{3})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    QString whole = m.captured(2);
    whole.remove(QLatin1Char('.'));
    const qint64 g = whole.toLongLong() * 1000 + m.captured(3).toLongLong();
    return m.captured(1).isEmpty() ? g : -g;
}

// "1.234,56" (or "*1.234,56*", as a total is framed) in cents.
inline std::optional<qint64> PrintedMoney(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^\\*?(-?(?:\\d{1,3}(?:\\.\\d{3})*|\\d+),\\d{2})\\*?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const std::optional<Cents> c = Cents::Parse(m.captured(1));
    if (!c) return std::nullopt;
    return c->cents();
}

// The texts of a document grouped into printed lines: one page, one height,
// left to right; the lines in page and height order.
inline QList<QList<plat::DrawnItem>> PrintedRows(const plat::RecordedDocument& d) {
    QList<plat::DrawnItem> texts;
    for (const plat::DrawnItem& i : d.items)
        if (i.kind == plat::DrawnItem::Text && !i.text.trimmed().isEmpty()) texts << i;
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        if (a.page != b.page) return a.page < b.page;
        if (std::abs(a.yMm - b.yMm) > 0.05) return a.yMm < b.yMm;
        return a.xMm < b.xMm;
    });
    QList<QList<plat::DrawnItem>> rows;
    for (const plat::DrawnItem& i : texts) {
        if (rows.isEmpty() || rows.last().first().page != i.page ||
            std::abs(rows.last().first().yMm - i.yMm) > 0.05)
            rows.append(QList<plat::DrawnItem>());
        rows.last().append(i);
    }
    for (auto& r : rows)
        std::stable_sort(r.begin(), r.end(),
                         [](const auto& a, const auto& b) { return a.xMm < b.xMm; });
    return rows;
}

// A sale line as printed: the weight, the price and the amount to its right,
// and the rate after them (the first whole number of one or two digits,
// "10", "04", "10," or "10%"; -1 when the line shows none).
struct PrintedSaleLine {
    int page = 0;
    double y = 0;
    qint64 grams = 0, price = 0, amount = 0;
    int rate = -1;
    QString texts;
};

inline QList<PrintedSaleLine> PrintedSaleLines(const plat::RecordedDocument& d) {
    static const QRegularExpression rateForm(QStringLiteral("^(\\d{1,2})[,%]?$"));
    QList<PrintedSaleLine> out;
    for (const QList<plat::DrawnItem>& row : PrintedRows(d)) {
        int at = 0;
        while (at < row.size() && !PrintedGrams(row[at].text))
            ++at;
        if (at == row.size()) continue;
        PrintedSaleLine l;
        l.page = row[at].page;
        l.y = row[at].yMm;
        l.grams = *PrintedGrams(row[at].text);
        for (const plat::DrawnItem& i : row)
            l.texts += i.text + QStringLiteral(" | ");
        std::optional<qint64> figures[2];
        int k = 0;
        for (++at; at < row.size() && k < 2; ++at)
            if (const std::optional<qint64> m = PrintedMoney(row[at].text)) figures[k++] = m;
        if (k < 2) continue; // a weight alone (a total weight, a transport document)
        l.price = *figures[0];
        l.amount = *figures[1];
        for (; at < row.size(); ++at) {
            const QRegularExpressionMatch m = rateForm.match(row[at].text.trimmed());
            if (m.hasMatch()) {
                l.rate = m.captured(1).toInt();
                break;
            }
        }
        out << l;
    }
    return out;
}

// The printed weight times the printed price, rounded once to the cent.
inline qint64 PrintedProduct(const PrintedSaleLine& l) {
    return Cents::Round(double(l.grams) / 1000.0 * double(l.price) / 100.0).cents();
}

// The figures beside the captions: for every caption the first amount to
// its right on its line. A caption of a rate's taxable amount
// ("Imponibile IVA 10%", "Imponibile 10%", "Impo. 10%") is kept as
// "taxable 10", one of its VAT ("Importo IVA 10%", "IVA 10%", or "Imposta"
// beside the taxable amount) as "vat 10"; any other caption as it reads.
inline std::map<QString, qint64> PrintedCaptions(const plat::RecordedDocument& d, int page = 0) {
    static const QRegularExpression taxable(
        QStringLiteral("^(?:Imponibile IVA|Imponibile|Impo\\.) (\\d+)%$"));
    static const QRegularExpression vat(QStringLiteral("^(?:Importo IVA|IVA) (\\d+)%$"));
    std::map<QString, qint64> out;
    for (const QList<plat::DrawnItem>& row : PrintedRows(d)) {
        if (page != 0 && row.first().page != page) continue;
        QString caption, rate;
        for (const plat::DrawnItem& i : row) {
            const QString t = i.text.trimmed();
            if (const std::optional<qint64> m = PrintedMoney(t)) {
                if (!caption.isEmpty() && !out.count(caption)) out[caption] = *m;
                caption.clear();
                continue;
            }
            if (const QRegularExpressionMatch m = taxable.match(t); m.hasMatch()) {
                rate = m.captured(1);
                caption = QStringLiteral("taxable ") + rate;
            } else if (const QRegularExpressionMatch v = vat.match(t); v.hasMatch()) {
                caption = QStringLiteral("vat ") + v.captured(1);
            } else if (t == QStringLiteral("Imposta") && !rate.isEmpty()) {
                caption = QStringLiteral("vat ") + rate;
            } else {
                caption = t;
            }
        }
    }
    return out;
}
