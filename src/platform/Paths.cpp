#include "platform/Paths.h"

#include "platform/DocumentNames.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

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

// The names of the folders looked through without regard to case, each
// with the folder's stamp when it was listed. A name looked for and not
// found (a file not made yet, asked about at every question) costs one look
// at the folder's stamp instead of a pass over its names, which on a stick
// mounted in user space or a network folder is a request per few entries.
// A listing is used again only while the folder's stamp is the one it was
// listed under and was older than the file system's resolution then (a
// name added, removed or renamed moves it).
struct FolderNames {
    FileStamp stamp;
    qint64 listedAtMs = 0;
    std::vector<QByteArray> names;
    QSet<QByteArray> exact;
};

// The name among `names` equal to `name` without regard to case; empty when
// none.
QString matchIgnoringCase(const std::vector<QByteArray>& names, const QString& name) {
    const QByteArray wanted = QFile::encodeName(name);
    bool ascii = true;
    for (char c : wanted)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    for (const QByteArray& entry : names) {
        if (ascii) {
            if (entry.size() == wanted.size() &&
                qstricmp(entry.constData(), wanted.constData()) == 0)
                return QFile::decodeName(entry);
        } else if (QFile::decodeName(entry).compare(name, Qt::CaseInsensitive) == 0) {
            return QFile::decodeName(entry);
        }
    }
    return QString();
}

struct FolderNamesCache {
    std::mutex mutex;
    QHash<QString, FolderNames> folders;
};

FolderNamesCache& folderNamesCache() {
    static FolderNamesCache* cache = new FolderNamesCache; // used by threads until the end
    return *cache;
}

constexpr qsizetype kFoldersKept = 64;

// The folder's names, listed now or as listed under its present stamp;
// nothing when it cannot be listed.
std::optional<std::vector<QByteArray>> folderNames(const QString& folder) {
    const std::optional<FileStamp> stamp = StampOfFile(folder);
    if (!stamp) return std::nullopt;
    FolderNamesCache& cache = folderNamesCache();
    {
        std::lock_guard lock(cache.mutex);
        const auto it = cache.folders.constFind(folder);
        if (it != cache.folders.constEnd() && it->stamp == *stamp &&
            StampSettledAt(it->stamp, it->listedAtMs))
            return it->names;
    }
    FolderNames listed;
    listed.stamp = *stamp;
    listed.listedAtMs = StampClockNowMs();
#ifdef Q_OS_UNIX
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) return std::nullopt;
    while (dirent* e = readdir(dir))
        if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
            listed.names.emplace_back(e->d_name);
    closedir(dir);
#else
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!it.hasNext() && !QFileInfo(folder).isDir()) return std::nullopt;
    while (it.hasNext()) {
        it.next();
        listed.names.push_back(QFile::encodeName(it.fileName()));
    }
#endif
    for (const QByteArray& n : listed.names)
        listed.exact.insert(n);
    std::lock_guard lock(cache.mutex);
    if (cache.folders.size() >= kFoldersKept) cache.folders.clear();
    cache.folders.insert(folder, listed);
    return std::move(listed.names);
}

// The path as the listing of its folder kept here says it, while that
// listing holds (the folder's stamp unmoved): a name the folder lacks is
// not asked of the file system again (on a stick mounted in user space a
// name looked for and missing costs a pass over the folder). Nothing when
// no listing of the folder is kept or it no longer holds.
std::optional<QString> resolvedByListing(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || slash == path.size() - 1) return std::nullopt;
    const QString folder = path.left(slash);
    const QString name = path.mid(slash + 1);
    if (name == QLatin1String(".") || name == QLatin1String("..")) return std::nullopt;
    FolderNamesCache& cache = folderNamesCache();
    {
        std::lock_guard lock(cache.mutex);
        if (!cache.folders.contains(folder)) return std::nullopt;
    }
    const std::optional<FileStamp> stamp = StampOfFile(folder);
    std::lock_guard lock(cache.mutex);
    const auto it = cache.folders.constFind(folder);
    if (!stamp || it == cache.folders.constEnd() || it->stamp != *stamp ||
        !StampSettledAt(it->stamp, it->listedAtMs))
        return std::nullopt;
    if (it->exact.contains(QFile::encodeName(name))) return path;
    const QString other = matchIgnoringCase(it->names, name);
    return other.isEmpty() ? path : folder + QLatin1Char('/') + other;
}

// The entry of `folder` whose name equals `name` without regard to case;
// empty when none. One unsorted pass over the folder's names, so a folder
// of thousands of files (a day's invoice pages) is cheap to look through
// each time a new file is written into it.
QString findIgnoringCase(const QString& folder, const QString& name) {
    const std::optional<std::vector<QByteArray>> names = folderNames(folder);
    return names ? matchIgnoringCase(*names, name) : QString();
}

} // namespace

QString ResolvePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty()) return p;
    if (const std::optional<QString> listed = resolvedByListing(p)) return *listed;
    if (QFileInfo::exists(p)) return p;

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
