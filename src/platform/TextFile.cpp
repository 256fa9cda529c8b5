#include "platform/TextFile.h"

#include "platform/Paths.h"
#include "platform/TextParts.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

char16_t decodeByte(unsigned char b) {
    return (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
}

// Decodes n bytes into n characters at dst.
void decodeInto(const char* src, qsizetype n, char16_t* dst) {
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: widened as they are, then the few bytes of
    // 0x80..0x9F (the only ones that are not their own code point) put right.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(b, zero));
        if (_mm_movemask_epi8(b) == 0) continue;
        for (int k = 0; k < 16; ++k)
            dst[i + k] = decodeByte(static_cast<unsigned char>(src[i + k]));
    }
#endif
    for (; i < n; ++i)
        dst[i] = decodeByte(static_cast<unsigned char>(src[i]));
}

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

} // namespace

QString DecodeCp1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    decodeInto(bytes.constData(), bytes.size(), reinterpret_cast<char16_t*>(out.data()));
    return out;
}

QByteArray EncodeCp1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    const auto* src = reinterpret_cast<const char16_t*>(text.constData());
    char* dst = out.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen characters at a time while they are ASCII.
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), high),
                                              _mm_setzero_si128())) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(a, b));
        } else {
            for (int k = 0; k < 16; ++k)
                dst[i + k] = encodeChar(src[i + k]);
        }
    }
#endif
    for (; i < n; ++i)
        dst[i] = encodeChar(src[i]);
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

namespace {

bool openForReading(QFile& f, const QString& path, QString* error) {
    if (!f.exists()) return fail(error, QStringLiteral("file non trovato: ") + path);
    if (!f.open(QIODevice::ReadOnly)) return fail(error, f.errorString() + QStringLiteral(": ") + path);
    return true;
}

bool readBytes(const QString& path, QByteArray* bytes, QString* error) {
    QFile f(ResolvePath(path));
    if (!openForReading(f, path, error)) return false;
    *bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(error, f.errorString() + QStringLiteral(": ") + path);
    return true;
}

// Characters decoded at a time: the most text one kept line can hold
// allocated (a longer line gets a block of its own size).
constexpr qsizetype kLineBlock = 8192;
// Bytes read from a file at a time: a file is never held whole as bytes.
constexpr qsizetype kReadChunk = 256 * 1024;

// Appends to `lines` the whole lines of bytes[0, n) in blocks of decoded
// text and gives the count of bytes used. Unless `last`, the bytes after the
// last whole line are left for the caller to give again with the next ones.
qsizetype decodeLineBlocks(const char* bytes, qsizetype n, bool last, QStringList& lines) {
    qsizetype at = 0;
    qsizetype take = kLineBlock;
    while (at < n) {
        if (!last && n - at < take) break; // wait for more bytes
        take = std::min(take, n - at);
        QString block(take, Qt::Uninitialized);
        decodeInto(bytes + at, take, reinterpret_cast<char16_t*>(block.data()));
        const bool end = last && at + take == n;
        const QList<QStringView> views = SplitLineViews(block);
        // The block's last line may go on in the next bytes (its line end may
        // even be cut between CR and LF): it is decoded again with them.
        const qsizetype whole = end ? views.size() : views.size() - 1;
        if (whole <= 0) {
            take *= 2; // one line longer than the block
            continue;
        }
        TextParts parts(block);
        for (qsizetype k = 0; k < whole; ++k)
            lines.append(parts.part(views[k]));
        at = end ? n : at + (views[whole].data() - block.constData());
        take = kLineBlock;
    }
    return at;
}

} // namespace

bool ReadTextFile(const QString& path, QString* text, QString* error) {
    QByteArray bytes;
    if (!readBytes(path, &bytes, error)) return false;
    if (text) *text = DecodeCp1252(bytes);
    return true;
}

QStringList DecodeLines(QByteArrayView bytes) {
    QStringList lines;
    decodeLineBlocks(bytes.data(), bytes.size(), true, lines);
    return lines;
}

bool ReadLines(const QString& path, QStringList* lines, QString* error) {
    QFile f(ResolvePath(path));
    if (!openForReading(f, path, error)) return false;
    QStringList out;
    QByteArray pending;
    qsizetype held = 0; // bytes of `pending` still to decode
    for (;;) {
        if (pending.size() < held + kReadChunk) pending.resize(held + kReadChunk);
        const qint64 got = f.read(pending.data() + held, kReadChunk);
        if (got < 0 || f.error() != QFileDevice::NoError)
            return fail(error, f.errorString() + QStringLiteral(": ") + path);
        held += got;
        const bool last = got == 0;
        const qsizetype used = decodeLineBlocks(pending.constData(), held, last, out);
        if (last) break;
        // The undecoded rest (part of a line) goes to the front.
        std::memmove(pending.data(), pending.constData() + used, size_t(held - used));
        held -= used;
    }
    if (lines) *lines = std::move(out);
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
