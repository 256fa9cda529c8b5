#include "platform/Profile.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QHash>
#include <QSet>

#include <limits>
#include <optional>
#include <vector>

namespace plat {

namespace {

// One line of the file with the line end it had ("\r\n", "\r", "\n" or none
// for a last line without one), so untouched lines are written back as read.
struct IniLine {
    QString text;
    QString end;
};

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// A profile file ends its lines at CR LF, a lone CR or a lone LF.
std::vector<IniLine> splitIni(const QString& text) {
    std::vector<IniLine> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            ++i;
        IniLine line{text.mid(start, i - start), QString()};
        if (i < n) {
            if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                line.end = QStringLiteral("\r\n");
            else
                line.end = text.mid(i, 1);
            i += line.end.size();
        }
        lines.push_back(std::move(line));
        start = i;
    }
    return lines;
}

// The section name of a "[name]" line, trimmed; nothing for other lines.
std::optional<QString> sectionName(const QString& line) {
    const QString t = trimBlanks(line);
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) close = t.size();
    return trimBlanks(t.mid(1, close - 1));
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Key name (trimmed) and value (verbatim) of a "key=value" line.
bool splitKey(const QString& line, QString* key, QString* value) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    *key = trimBlanks(line.left(eq));
    *value = line.mid(eq + 1);
    return !key->isEmpty();
}

struct Located {
    qsizetype sectionLine = -1; // index of the "[section]" line
    qsizetype sectionEnd = -1;  // index one past the section's last line
    qsizetype keyLine = -1;     // index of the key's line
    QString keyName;            // the key as spelled in the file
    QString value;
};

Located locate(const std::vector<IniLine>& lines, const QString& section, const QString& key) {
    Located at;
    const QString wantedSection = trimBlanks(section);
    const QString wantedKey = trimBlanks(key);
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const auto name = sectionName(lines[i].text);
        if (at.sectionLine < 0) {
            if (name && sameName(*name, wantedSection)) at.sectionLine = i;
            continue;
        }
        if (name) {
            at.sectionEnd = i;
            break;
        }
        QString k, v;
        if (at.keyLine < 0 && splitKey(lines[i].text, &k, &v) && sameName(k, wantedKey)) {
            at.keyLine = i;
            at.keyName = k;
            at.value = v;
        }
    }
    if (at.sectionLine >= 0 && at.sectionEnd < 0) at.sectionEnd = qsizetype(lines.size());
    return at;
}

bool readIni(const QString& path, std::vector<IniLine>* lines, QString* error = nullptr) {
    QString text;
    if (!ReadTextFile(path, &text, error)) return false;
    *lines = splitIni(text);
    return true;
}

// The values of a file as the lookups see them: for the first "[section]" of
// each name, the first line of each key in it. Kept from one lookup to the
// next and parsed again only after a write through the platform layer or
// when the file's size or time changed, so reading a hundred keys reads the
// file once.
struct ParsedIni {
    QString path; // resolved
    quint64 generation = 0;
    bool exists = false;
    FileStamp stamp;
    bool readable = false;
    QString error;
    QHash<QString, QString> values; // folded "section\nkey" -> value
};

QString foldedKey(const QString& section, const QString& key) {
    return trimBlanks(section).toCaseFolded() + QLatin1Char('\n') + trimBlanks(key).toCaseFolded();
}

void parseInto(ParsedIni& ini) {
    ini.values.clear();
    std::vector<IniLine> lines;
    ini.readable = !ini.exists || readIni(ini.path, &lines, &ini.error);
    QSet<QString> sectionsSeen;
    QString current;     // folded name of the section being read
    bool taking = false; // the first section of its name
    for (const IniLine& line : lines) {
        if (const auto name = sectionName(line.text)) {
            current = name->toCaseFolded();
            taking = !sectionsSeen.contains(current);
            sectionsSeen.insert(current);
            continue;
        }
        QString k, v;
        if (!taking || !splitKey(line.text, &k, &v)) continue;
        const QString key = current + QLatin1Char('\n') + k.toCaseFolded();
        if (!ini.values.contains(key)) ini.values.insert(key, v);
    }
}

const ParsedIni& parsed(const QString& path) {
    static QHash<QString, ParsedIni> cache;
    // One look at the file a lookup: the path as written is almost always the
    // file's own; only when it is not is the name searched without case.
    QString resolved = path;
    resolved.replace(QLatin1Char('\\'), QLatin1Char('/'));
    std::optional<FileStamp> stamp = StampOfFile(resolved);
    if (!stamp) {
        resolved = ResolvePath(path);
        stamp = StampOfFile(resolved);
    }
    const bool exists = stamp && !stamp->folder;
    ParsedIni& ini = cache[resolved];
    // A file that could not be read is tried again each time: it may read now.
    if (ini.path.isEmpty() || !ini.readable || ini.generation != WriteGeneration() ||
        ini.exists != exists || (exists && ini.stamp != *stamp)) {
        ini.path = resolved;
        ini.generation = WriteGeneration();
        ini.exists = exists;
        ini.stamp = exists ? *stamp : FileStamp{};
        parseInto(ini);
    }
    return ini;
}

std::optional<QString> lookup(const QString& section, const QString& key, const QString& path) {
    const ParsedIni& ini = parsed(path);
    const auto it = ini.values.constFind(foldedKey(section, key));
    if (it == ini.values.constEnd()) return std::nullopt;
    return *it;
}

// A value can never add a line to the file.
QString oneLine(const QString& value) {
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

} // namespace

bool ProfileFileReadable(const QString& path, QString* error) {
    const ParsedIni& ini = parsed(path);
    if (!ini.readable && error) *error = ini.error;
    return ini.readable;
}

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, int bufferSize, const QString& path) {
    if (bufferSize <= 0) return QString();
    const QString value = lookup(section, key, path).value_or(defaultValue);
    return value.left(bufferSize - 1);
}

qint64 GetPrivateProfileInt(const QString& section, const QString& key, qint64 defaultValue,
                            const QString& path) {
    const auto found = lookup(section, key, path);
    if (!found) return defaultValue;
    const QString v = trimBlanks(*found);
    if (v.isEmpty()) return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')) {
        negative = v[i] == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 n = 0;
    for (; i < v.size() && v[i] >= QLatin1Char('0') && v[i] <= QLatin1Char('9'); ++i) {
        const int d = v[i].unicode() - '0';
        n = (n > (kMax - d) / 10) ? kMax : n * 10 + d;
    }
    return negative ? -n : n;
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path, QString* error) {
    const QString crlf = QStringLiteral("\r\n");
    std::vector<IniLine> lines;
    QString why;
    if (FileExists(path) && !readIni(path, &lines, &why)) {
        if (error) *error = QStringLiteral("file non leggibile: ") + why;
        return false;
    }
    const QString text = oneLine(value);
    const Located at = locate(lines, section, key);
    if (at.keyLine >= 0) {
        const QString keyLine = at.keyName + QLatin1Char('=') + text;
        // The key already says it: the file is left as it is (the program
        // writes some keys back at every start).
        if (lines[at.keyLine].text == keyLine) return true;
        lines[at.keyLine].text = keyLine;
    } else {
        // A line must end before another is put after it.
        auto endLine = [&](qsizetype i) {
            if (i >= 0 && lines[i].end.isEmpty()) lines[i].end = crlf;
        };
        const IniLine keyLine{trimBlanks(key) + QLatin1Char('=') + text, crlf};
        if (at.sectionLine >= 0) {
            // After the last non-blank line of the section.
            qsizetype after = at.sectionLine;
            for (qsizetype i = at.sectionLine + 1; i < at.sectionEnd; ++i)
                if (!trimBlanks(lines[i].text).isEmpty()) after = i;
            endLine(after);
            lines.insert(lines.begin() + after + 1, keyLine);
        } else {
            endLine(qsizetype(lines.size()) - 1);
            lines.push_back(
                IniLine{QLatin1Char('[') + trimBlanks(section) + QLatin1Char(']'), crlf});
            lines.push_back(keyLine);
        }
    }
    QString out;
    for (const IniLine& l : lines)
        out += l.text + l.end;
    return WriteTextFile(path, out, error);
}

} // namespace plat
