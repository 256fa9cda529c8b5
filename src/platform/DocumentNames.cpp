/*
 * Builds file-safe document names and keeps the latest one in a single string shared by the whole
 * process. Both name builders clean each part with DocumentNamePart, whose result never contains
 * "_", so an underscore in a finished name always separates two parts.
 */
#include "platform/DocumentNames.h"

#include <QFileInfo>
#include <QStringList>

namespace plat {

namespace {

QString& currentName() {
    static QString name;
    return name;
}

constexpr int kMaxPartLength = 40;

} // namespace

QString DocumentNamePart(const QString& text) {
    // Decomposed, an accented letter is its base letter and a mark to drop.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    // A dropped run is only remembered here and written before the next kept character, so " Bar &
    // Marino " gives "Bar-Marino".
    bool dash = false;
    for (const QChar c : decomposed) {
        // Skipped without setting dash; otherwise "Pérez" would become "Pe-rez".
        if (c.category() == QChar::Mark_NonSpacing) continue;
        const bool plain = c.unicode() < 128 && c.isLetterOrNumber();
        if (plain) {
            if (dash && !out.isEmpty()) out.append(QLatin1Char('-'));
            dash = false;
            out.append(c);
        } else {
            dash = true;
        }
    }
    // The cut can fall just after a dash: 39 letters, a dash and more text end up as 39
    // characters.
    if (out.size() > kMaxPartLength) {
        out.truncate(kMaxPartLength);
        while (out.endsWith(QLatin1Char('-')))
            out.chop(1);
    }
    return out;
}

QString DocumentName(const QString& kind, const QString& number, const QString& party,
                     const QString& dayKey) {
    QStringList parts;
    for (const QString* p : {&kind, &number, &party, &dayKey}) {
        const QString safe = DocumentNamePart(*p);
        if (!safe.isEmpty()) parts.append(safe);
    }
    return parts.join(QLatin1Char('_'));
}

QString DocumentFileBase(const QString& documentName) {
    QStringList parts;
    // Split first, because DocumentNamePart would turn each "_" into "-".
    for (const QString& p : documentName.split(QLatin1Char('_'))) {
        const QString safe = DocumentNamePart(p);
        if (!safe.isEmpty()) parts.append(safe);
    }
    return parts.join(QLatin1Char('_'));
}

void NameDocuments(const QString& kind, const QString& number, const QString& party,
                   const QString& dayKey) {
    currentName() = DocumentName(kind, number, party, dayKey);
}

QString CurrentDocumentName() {
    return currentName();
}

void ForgetDocumentName() {
    currentName().clear();
}

QString UnusedPdfPath(const QString& folder, const QString& base) {
    auto taken = [](const QString& path) { return QFileInfo::exists(path); };
    QString path = folder + QLatin1Char('/') + base + QStringLiteral(".pdf");
    // With "X.pdf" and "X_2.pdf" present this stops at "X_3.pdf"; nothing is created, so the name
    // stays free until the caller writes the file.
    for (int n = 2; taken(path); ++n)
        path = folder + QLatin1Char('/') + base + QLatin1Char('_') + QString::number(n) +
               QStringLiteral(".pdf");
    return path;
}

} // namespace plat
