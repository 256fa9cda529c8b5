#include "platform/TextFile.h"

#include "platform/Paths.h"

#include <QFile>
#include <QSaveFile>

#include <array>

namespace plat {

namespace {

// Code points of the bytes 0x80..0x9F; the undefined ones keep their value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char encodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

} // namespace

QString DecodeCp1252(const QByteArray& bytes) {
    // Latin-1 (converted with the library's fast path) differs from the code
    // page only in the bytes 0x80..0x9F, which are put right afterwards.
    QString out = QString::fromLatin1(bytes);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i)
        if (dst[i] >= 0x80 && dst[i] < 0xA0) dst[i] = kHighControls[dst[i] - 0x80];
    return out;
}

QByteArray EncodeCp1252(const QString& text) {
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = encodeChar(text[i].unicode());
    return out;
}

QList<QStringView> SplitLineViews(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        if (cr < 0) {
            lines.append(text.mid(start));
            break;
        }
        lines.append(text.mid(start, cr - start));
        start = cr + 1;
        if (start < n && text[start] == QLatin1Char('\n')) ++start;
    }
    return lines;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    for (QStringView v : SplitLineViews(text)) lines.append(v.toString());
    return lines;
}

bool ReadTextFile(const QString& path, QString* text, QString* error) {
    QFile f(ResolvePath(path));
    if (!f.exists()) return fail(error, QStringLiteral("file non trovato: ") + path);
    if (!f.open(QIODevice::ReadOnly)) return fail(error, f.errorString() + QStringLiteral(": ") + path);
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(error, f.errorString() + QStringLiteral(": ") + path);
    if (text) *text = DecodeCp1252(bytes);
    return true;
}

bool ReadLines(const QString& path, QStringList* lines, QString* error) {
    QString text;
    if (!ReadTextFile(path, &text, error)) return false;
    if (lines) *lines = SplitLines(text);
    return true;
}

bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(ResolvePath(path));
    if (!f.open(QIODevice::WriteOnly)) return fail(error, f.errorString() + QStringLiteral(": ") + path);
    if (f.write(bytes) != bytes.size()) {
        const QString why = f.errorString();
        f.cancelWriting();
        return fail(error, why + QStringLiteral(": ") + path);
    }
    if (!f.commit()) return fail(error, f.errorString() + QStringLiteral(": ") + path);
    return true;
}

bool WriteTextFile(const QString& path, const QString& text, QString* error) {
    return WriteBytes(path, EncodeCp1252(text), error);
}

bool WriteLines(const QString& path, const QStringList& lines, QString* error) {
    QString text;
    qsizetype size = 0;
    for (const QString& l : lines) size += l.size() + 2;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return WriteTextFile(path, text, error);
}

bool AppendText(const QString& path, const QString& text, QString* error) {
    QFile f(ResolvePath(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return fail(error, f.errorString() + QStringLiteral(": ") + path);
    const QByteArray bytes = EncodeCp1252(text);
    if (f.write(bytes) != bytes.size() || !f.flush())
        return fail(error, f.errorString() + QStringLiteral(": ") + path);
    return true;
}

bool AppendLine(const QString& path, const QString& line, QString* error) {
    return AppendText(path, line + QStringLiteral("\r\n"), error);
}

} // namespace plat
