#include "platform/Paths.h"

#include "platform/DocumentNames.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

namespace plat {

QString AppFolder() {
    QString dir = qEnvironmentVariable("VELMORINA_DIR");
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A folder given relative is taken from the current folder.
    if (QDir::isRelativePath(dir)) dir = QDir::current().absoluteFilePath(dir);
    dir = QDir::cleanPath(dir);
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

void FixAppFolder() {
    const QString given = qEnvironmentVariable("VELMORINA_DIR");
    if (given.isEmpty()) return;
    const QString absolute = AppFolder();
    if (absolute != given) qputenv("VELMORINA_DIR", QFile::encodeName(absolute));
}

namespace {

// The entry of `folder` whose name equals `name` without regard to case;
// empty when none. One unsorted pass over the folder's names, so a folder
// of thousands of files (a day's invoice pages) is cheap to look through
// each time a new file is written into it.
QString findIgnoringCase(const QString& folder, const QString& name) {
#ifdef Q_OS_UNIX
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) return QString();
    const QByteArray wanted = QFile::encodeName(name);
    bool ascii = true;
    for (char c : wanted)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    QString found;
    while (dirent* e = readdir(dir)) {
        const char* entry = e->d_name;
        if (qstrcmp(entry, ".") == 0 || qstrcmp(entry, "..") == 0) continue;
        if (ascii) {
            if (qstrlen(entry) == size_t(wanted.size()) &&
                qstricmp(entry, wanted.constData()) == 0) {
                found = QFile::decodeName(entry);
                break;
            }
        } else if (QFile::decodeName(entry).compare(name, Qt::CaseInsensitive) == 0) {
            found = QFile::decodeName(entry);
            break;
        }
    }
    closedir(dir);
    return found;
#else
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().compare(name, Qt::CaseInsensitive) == 0) return it.fileName();
    }
    return QString();
#endif
}

} // namespace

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
                                                    : (current.endsWith(QLatin1Char('/'))
                                                           ? current + part
                                                           : current + QLatin1Char('/') + part);
            if (!QFileInfo::exists(exact)) {
                const QString found = findIgnoringCase(base, part);
                if (!found.isEmpty())
                    chosen = found;
                else
                    onDisk = false;
            }
        }
        if (current.isEmpty())
            current = chosen;
        else if (current.endsWith(QLatin1Char('/')))
            current += chosen;
        else
            current += QLatin1Char('/') + chosen;
    }
    if (p.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    return current;
}

namespace {

bool asciiDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool asciiLettersOrDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    return true;
}

} // namespace

bool IsPathPart(PathPart part, const QString& text) {
    switch (part) {
    case PathPart::DayKey:
        return text.size() == 8 && asciiDigits(text) &&
               QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid();
    case PathPart::Year:
        return text.size() == 4 && asciiDigits(text);
    case PathPart::Code:
        return asciiLettersOrDigits(text);
    case PathPart::DocumentNumber:
        return asciiDigits(text) ||
               (text.size() > CreditNotePrefix.size() &&
                text.startsWith(CreditNotePrefix, Qt::CaseInsensitive) &&
                asciiDigits(QStringView(text).sliced(CreditNotePrefix.size())));
    }
    return false;
}

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    WaitIfWrittenBehind(path);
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
    while (pi < p.size() && p[pi] == QLatin1Char('*'))
        ++pi;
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
