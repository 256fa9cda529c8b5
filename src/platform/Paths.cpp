#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace plat {

QString AppFolder() {
    QString dir = qEnvironmentVariable("VELMORINA_DIR");
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    return dir;
}

QString ResolvePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty() || QFileInfo::exists(p)) return p;

    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    bool onDisk = true; // every component so far exists
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString chosen = part;
        if (onDisk && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString base = current.isEmpty() ? QStringLiteral(".") : current;
            const QString exact = current.isEmpty() ? part
                                  : (current.endsWith(QLatin1Char('/')) ? current + part
                                                                        : current + QLatin1Char('/') + part);
            if (!QFileInfo::exists(exact)) {
                const QStringList entries =
                    QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                    return e.compare(part, Qt::CaseInsensitive) == 0;
                });
                if (it != entries.end()) chosen = *it;
                else onDisk = false;
            }
        }
        if (current.isEmpty()) current = chosen;
        else if (current.endsWith(QLatin1Char('/'))) current += chosen;
        else current += QLatin1Char('/') + chosen;
    }
    if (p.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/'))) current += QLatin1Char('/');
    return current;
}

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    QFileInfo fi(ResolvePath(path));
    return fi.exists() && !fi.isDir();
}

bool FolderExists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(ResolvePath(path)).isDir();
}

bool MatchesPattern(const QString& name, const QString& pattern) {
    // Iterative wildcard match with backtracking to the last "*".
    const QString n = name.toCaseFolded();
    const QString p = pattern.toCaseFolded();
    qsizetype ni = 0, pi = 0, star = -1, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == QLatin1Char('?') || p[pi] == n[ni])) {
            ++ni;
            ++pi;
        } else if (pi < p.size() && p[pi] == QLatin1Char('*')) {
            star = pi++;
            mark = ni;
        } else if (star >= 0) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == QLatin1Char('*')) ++pi;
    return pi == p.size();
}

QStringList ListFolder(const QString& folder, const QString& pattern, ListKind kind) {
    QDir::Filters filters = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    if (kind != ListKind::Folders) filters |= QDir::Files;
    if (kind != ListKind::Files) filters |= QDir::Dirs;
    QStringList out;
    for (const QString& e : QDir(ResolvePath(folder)).entryList(filters, QDir::NoSort))
        if (MatchesPattern(e, pattern)) out.append(e);
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

} // namespace plat
