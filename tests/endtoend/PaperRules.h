#pragma once
// The rules the random working days read paper and questions by: which
// document a question names (its kind's noun and its number), and the text of
// a printed document as it is compared with the same number printed again
// (every text, the time of printing left out).

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

// The nouns a question uses for a kind of document ("DDT", "CV", "FAT",
// "NAC"), as a regular expression alternative.
inline QString KindNouns(const QString& kind) {
    if (kind == QStringLiteral("CV")) return QStringLiteral("(?:cont[oi]\\s+vendita|\\bCV)");
    if (kind == QStringLiteral("DDT")) return QStringLiteral("(?:\\bDDT)");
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
