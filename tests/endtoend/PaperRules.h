#pragma once
// The rules the random working days read paper and questions by: which
// document a question names (its kind's noun and its number), and the text of
// a printed document as it is compared with the same number printed again
// (every text, the time of printing left out).

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

// The nouns a question uses for a kind of document ("DDT", "CV", "FAT",
// "NAC"), as a regular expression alternative.
inline QString KindNouns(const QString& kind) {
    if (kind == QStringLiteral("CV")) return QStringLiteral("(?:cont[oi]\\s+vendita|\\bCV)");
    if (kind == QStringLiteral("DDT")) return QStringLiteral("(?:\\bDDT|documento\\s+sanitario)");
    if (kind == QStringLiteral("NAC"))
        return QStringLiteral("(?:not[ae]\\s+(?:di\\s+)?(?:accredito|credito)|\\bNA(?=\\s*\\d))");
    return QStringLiteral("(?:fattur[ae])");
}

// True when the question names document `number` of `kind`: the kind's noun
// followed by the number ("DDT 020", "fattura N. 00011", "NA007", "conto
// vendita 57"); the number marked with its kind ("019 (ddt)", "019 (ds)");
// a line "n. 57 (...)" under a first line that names the kind ("questi conti
// vendita ... cambiano numero:"); or a range that holds it in the same
// clause as the noun ("I numeri di DDT da 19 a 22", "scende da 56 a 0"). A
// sanitary document ("DS") shares the transport documents' numbers and
// nouns. A number alone, or a number of another kind, names nothing.
inline bool QuestionNames(const QString& question, const QString& kind, qint64 number) {
    auto anyEquals = [number](const QRegularExpression& re, const QString& text) {
        auto it = re.globalMatch(text);
        while (it.hasNext())
            if (it.next().captured(1).toLongLong() == number) return true;
        return false;
    };
    const QRegularExpression::PatternOption ci = QRegularExpression::CaseInsensitiveOption;
    if (kind == QStringLiteral("DS")) {
        static const QRegularExpression marked(QStringLiteral("\\b0*(\\d+)\\s*\\(ds\\)"), ci);
        return anyEquals(marked, question) ||
               QuestionNames(question, QStringLiteral("DDT"), number);
    }
    if (kind == QStringLiteral("DDT")) {
        static const QRegularExpression marked(QStringLiteral("\\b0*(\\d+)\\s*\\(ddt\\)"), ci);
        if (anyEquals(marked, question)) return true;
    }
    const QString noun = KindNouns(kind);
    const QRegularExpression single(
        noun + QStringLiteral("\\s*(?:N\\.|n\\.|no\\.|n\\.ro|numero)?\\s*(?:NA)?(\\d+)\\b"), ci);
    if (anyEquals(single, question)) return true;
    const QStringList lines = question.split(QRegularExpression(QStringLiteral("\\r?\\n")));
    if (QRegularExpression(noun, ci).match(lines.value(0)).hasMatch()) {
        static const QRegularExpression listed(QStringLiteral("^\\s*n\\.\\s*0*(\\d+)\\b"));
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (anyEquals(listed, lines[i])) return true;
    }
    const QRegularExpression range(noun + QStringLiteral("[^;.!?\\n]*?\\bda (\\d+) a (\\d+)\\b"),
                                   ci);
    auto r = range.globalMatch(question);
    while (r.hasNext()) {
        const QRegularExpressionMatch m = r.next();
        const qint64 a = m.captured(1).toLongLong(), b = m.captured(2).toLongLong();
        if (std::min(a, b) <= number && number <= std::max(a, b)) return true;
    }
    return false;
}

// The texts of a printed document as they are compared: every text in
// drawing order, trimmed, empty ones and the time of printing ("12:41",
// "12:41:07") left out.
inline QStringList ComparedTexts(const QStringList& texts) {
    static const QRegularExpression time(QStringLiteral("\\b\\d{1,2}:\\d{2}(?::\\d{2})?\\b"));
    QStringList out;
    for (const QString& t : texts) {
        QString s = t.trimmed();
        s.replace(time, QString());
        s = s.trimmed();
        if (!s.isEmpty()) out.append(s);
    }
    return out;
}

// The first text where two documents' compared texts part, with both
// versions, for a report; empty when they are the same.
inline QString FirstDifference(const QStringList& a, const QStringList& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return QStringLiteral("text %1: \"%2\" then \"%3\"").arg(i).arg(a[i], b[i]);
    if (a.size() != b.size())
        return QStringLiteral("%1 texts then %2 (first extra: \"%3\")")
            .arg(a.size())
            .arg(b.size())
            .arg(a.size() > b.size() ? a[n] : b[n]);
    return QString();
}

// ---- prices and amounts on paper ----------------------------------------------------------

// The money figures of a text in cents, as the documents print them
// ("1.234,56", "-5,60", "*68,88*", "€ 5,60"): two decimals after ",", so a
// weight ("12,300"), a date or a rate ("10%") is none.
inline QList<qint64> MoneyIn(const QString& text) {
    static const QRegularExpression money(
        QStringLiteral("(?<![\\d,.])(-?)(\\d{1,3}(?:\\.\\d{3})+|\\d+),(\\d{2})(?![\\d,])"));
    QList<qint64> out;
    auto it = money.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qint64 cents = (QString(m.captured(2)).remove(QLatin1Char('.')).toLongLong() * 100 +
                              m.captured(3).toLongLong());
        out.append(m.captured(1).isEmpty() ? cents : -cents);
    }
    return out;
}

// `numerator` / `denominator` to the unit, halves away from zero.
inline qint64 RoundedQuotient(qint64 numerator, qint64 denominator) {
    const qint64 magnitude = (std::abs(numerator) * 2 + denominator) / (2 * denominator);
    return numerator < 0 ? -magnitude : magnitude;
}

// A line's amount in cents: grams times the price in cents per kilogram, to
// the cent, halves away from zero (the way an Italian invoice rounds).
inline qint64 AmountCents(qint64 grams, qint64 priceCents) {
    return RoundedQuotient(grams * priceCents, 1000);
}

// `rate` percent of an amount, to the cent, halves away from zero.
inline qint64 PercentCents(qint64 cents, int rate) {
    return RoundedQuotient(cents * rate, 100);
}

// A sale as a document is made from it: species (first word, upper case),
// weight in grams, price in cents and VAT rate (percent).
struct SoldLine {
    QString species;
    qint64 grams = 0;
    qint64 price = 0;
    int rate = 0;
};

// A line of paper that names a species and a weight, with the money figures
// that stand on it.
struct PaperLine {
    QString species;
    qint64 grams = 0;
    QList<qint64> money;
};

// What a kind of document prints of its lines.
struct AmountRules {
    bool amounts = false;        // each line its price and amount (invoices, accounts)
    bool pricesRequired = false; // each line its price (a transport document with prices)
    bool vatTotals = false;      // taxable and VAT per rate, and the total (invoices)
    bool grossTotal = false;     // the sum of the lines' amounts (accounts)
    qint64 extra = 0;            // what the total adds besides the lines and their VAT
};

// What is wrong with the prices and amounts of a document's paper against
// the sales it was made from: `lines` its goods lines, `others` the money
// figures printed anywhere else on it, `captions` the rates its VAT captions
// name. A line's price is a price of the sales of its species; its amount
// that price times its own weight; the lines of one species and price weigh
// what those sales weigh; an invoice shows for each rate of its sales the
// sum of its lines' amounts, that sum's VAT and the total; an account the
// sum of its lines' amounts. Prices and amounts compare without their sign
// (a credit note prints them either way). Each problem once, as a text.
inline QStringList AmountProblems(const std::vector<PaperLine>& lines,
                                  const std::vector<SoldLine>& sales, const QList<qint64>& others,
                                  const QList<int>& captions, const AmountRules& rules) {
    auto euros = [](qint64 cents) {
        return QStringLiteral("%1%2,%3")
            .arg(cents < 0 ? "-" : "")
            .arg(std::abs(cents) / 100)
            .arg(std::abs(cents) % 100, 2, 10, QLatin1Char('0'));
    };
    QStringList problems;
    std::map<std::pair<QString, qint64>, qint64> soldGrams, paperGrams; // species, |price|
    std::map<std::pair<QString, qint64>, int> rateOf;
    for (const SoldLine& s : sales) {
        soldGrams[{s.species, std::abs(s.price)}] += s.grams;
        rateOf.emplace(std::make_pair(s.species, std::abs(s.price)), s.rate);
    }
    std::map<int, qint64> taxable; // rate -> cents
    qint64 gross = 0;
    bool priced = false, unpriced = false;
    for (const PaperLine& l : lines) {
        const QString where = QStringLiteral("%1 %2 g").arg(l.species).arg(l.grams);
        std::optional<qint64> price;
        for (qint64 m : l.money)
            if (soldGrams.count({l.species, std::abs(m)})) {
                // With amounts, the price is the figure whose amount stands
                // beside it.
                const bool amountBeside = l.money.contains(AmountCents(l.grams, std::abs(m))) ||
                                          l.money.contains(-AmountCents(l.grams, std::abs(m)));
                if (!price || (rules.amounts && amountBeside)) price = std::abs(m);
            }
        if (l.money.isEmpty()) {
            unpriced = true;
            if (rules.amounts || rules.pricesRequired)
                problems.append(QStringLiteral("no price on the line ") + where);
            paperGrams[{l.species, -1}] += l.grams;
            continue;
        }
        priced = true;
        if (!price) {
            QStringList shown;
            for (qint64 m : l.money)
                shown.append(euros(m));
            problems.append(QStringLiteral("no price of the sales on the line %1: %2")
                                .arg(where, shown.join(QStringLiteral(" "))));
            continue;
        }
        paperGrams[{l.species, *price}] += l.grams;
        if (!rules.amounts) continue;
        const qint64 amount = AmountCents(l.grams, *price);
        if (!l.money.contains(amount) && !l.money.contains(-amount)) {
            QStringList shown;
            for (qint64 m : l.money)
                shown.append(euros(m));
            problems.append(
                QStringLiteral("the line %1 at %2 shows %3, not its amount %4")
                    .arg(where, euros(*price), shown.join(QStringLiteral(" ")), euros(amount)));
        }
        taxable[rateOf[{l.species, *price}]] += amount;
        gross += amount;
    }
    if (priced && unpriced)
        problems.append(QStringLiteral("some lines with a price and some without"));
    // The weights by species and price; lines without a price count by
    // species alone.
    std::map<std::pair<QString, qint64>, qint64> sold;
    for (const auto& [key, grams] : soldGrams)
        sold[{key.first, paperGrams.count({key.first, -1}) ? -1 : key.second}] += grams;
    if (sold != paperGrams) {
        auto list = [&euros](const std::map<std::pair<QString, qint64>, qint64>& m) {
            QStringList out;
            for (const auto& [key, grams] : m)
                out.append(QStringLiteral("%1 %2 g at %3")
                               .arg(key.first)
                               .arg(grams)
                               .arg(key.second < 0 ? QStringLiteral("?") : euros(key.second)));
            return out.join(QStringLiteral(", "));
        };
        problems.append(QStringLiteral("weights by price on paper %1, sold %2")
                            .arg(list(paperGrams), list(sold)));
    }
    auto shown = [&others](qint64 cents) {
        return others.contains(cents) || others.contains(-cents);
    };
    if (rules.grossTotal && !lines.empty() && !shown(gross))
        problems.append(
            QStringLiteral("the sum of the lines' amounts %1 is not on paper").arg(euros(gross)));
    if (rules.vatTotals && !lines.empty()) {
        qint64 total = rules.extra;
        for (const auto& [rate, cents] : taxable) {
            const qint64 vat = PercentCents(cents, rate);
            total += cents + vat;
            if (!shown(cents))
                problems.append(QStringLiteral("the taxable amount %1 at %2% is not on paper")
                                    .arg(euros(cents))
                                    .arg(rate));
            if (vat != 0 && !shown(vat))
                problems.append(
                    QStringLiteral("the VAT %1 at %2% is not on paper").arg(euros(vat)).arg(rate));
            if (!captions.contains(rate))
                problems.append(QStringLiteral("no VAT caption names the rate %1%").arg(rate));
        }
        if (!shown(total))
            problems.append(QStringLiteral("the total %1 is not on paper").arg(euros(total)));
    }
    problems.removeDuplicates();
    return problems;
}

// ---- the figures of a consignment account ----------------------------------------------------

// `percent` percent of an amount in cents, to the cent, halves away from
// zero; the percentage may carry decimals ("6,5").
inline qint64 PercentOfCents(qint64 cents, double percent) {
    return RoundedQuotient(cents * qint64(std::llround(percent * 1000)), 100000);
}

// What an account prints besides its lines, in cents: the gross (the sum of
// its lines), the commission on it, the taxable amount of each VAT class
// (its lines less its share of the commission; the class with the largest
// sum takes the cent the rounding of the shares leaves over) and its VAT,
// the taxable total, the total, the expenses and the net amount (the total
// less the expenses).
struct AccountFigures {
    qint64 gross = 0, commission = 0, taxableTotal = 0, total = 0, expenses = 0, net = 0;
    qint64 taxable[3] = {0, 0, 0};
    qint64 vat[3] = {0, 0, 0};
};

// The figures of an account of `sales` (its lines grouped by species, price
// and rate, each line's amount its weight times its price to the cent),
// with the commission percentage and the expenses of the account (an
// amount, or a percentage of the gross with `expensesPercent`), the three
// VAT rates of the classes, and "Azzera IVA" (every line in the first
// class, no VAT). Nothing when a line's rate is none of the classes'.
inline std::optional<AccountFigures> AccountFiguresOf(const std::vector<SoldLine>& sales,
                                                      double commissionPercent, double expenses,
                                                      bool expensesPercent, const double rates[3],
                                                      bool zeroVat) {
    std::map<std::tuple<QString, qint64, int>, qint64> grams;
    for (const SoldLine& s : sales)
        grams[{s.species, s.price, s.rate}] += s.grams;
    qint64 sums[3] = {0, 0, 0};
    for (const auto& [key, g] : grams) {
        const auto& [species, price, rate] = key;
        int k = -1;
        // A rate two classes share counts in the first of the order 3, 1, 2.
        for (int c : {2, 0, 1})
            if (k < 0 && std::llround(rates[c] * 1000) == qint64(rate) * 1000) k = c;
        if (zeroVat) k = 0;
        if (k < 0) return std::nullopt;
        sums[k] += AmountCents(g, price);
    }
    AccountFigures f;
    int largest = 0;
    qint64 shares = 0;
    for (int k = 0; k < 3; ++k) {
        f.gross += sums[k];
        const qint64 share = PercentOfCents(sums[k], commissionPercent);
        shares += share;
        f.taxable[k] = sums[k] - share;
        if (std::abs(sums[k]) > std::abs(sums[largest])) largest = k;
    }
    f.commission = PercentOfCents(f.gross, commissionPercent);
    f.taxable[largest] -= f.commission - shares;
    for (int k = 0; k < 3; ++k) {
        f.vat[k] = zeroVat ? 0 : PercentOfCents(f.taxable[k], rates[k]);
        f.taxableTotal += f.taxable[k];
        f.total += f.taxable[k] + f.vat[k];
    }
    f.expenses = expensesPercent ? PercentOfCents(f.gross, expenses)
                                 : RoundedQuotient(qint64(std::llround(expenses * 1000)), 10);
    f.net = f.total - f.expenses;
    return f;
}
