#include "platform/TextFile.h"

#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Parallel.h"
#include "platform/Paths.h"
#include "platform/TextParts.h"
#include "platform/WriteSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>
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

constexpr QFile::Permissions kNormalPermissions = QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadUser | QFile::WriteUser |
                                                  QFile::ReadGroup | QFile::ReadOther;
#ifdef Q_OS_UNIX
constexpr mode_t kNormalMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
#endif

// Whether the disk that holds `path` (or its nearest existing folder) is
// mounted read-only.
bool onReadOnlyDisk(const QString& path) {
#ifdef Q_OS_UNIX
    QString at = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(at)) {
        const QString up = QFileInfo(at).path();
        if (up == at) return false;
        at = up;
    }
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(at).constData(), &st) != 0) return false;
    return (st.f_flag & ST_RDONLY) != 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace

QString FileErrorText(int errorNumber, const QString& path) {
    switch (errorNumber) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("disco pieno");
#ifdef EROFS
    case EROFS:
        return QStringLiteral("disco in sola lettura");
#endif
    case EACCES:
    case EPERM:
        return !path.isEmpty() && onReadOnlyDisk(path) ? QStringLiteral("disco in sola lettura")
                                                       : QStringLiteral("permesso negato");
    case ENOENT:
    case ENOTDIR:
        if (!path.isEmpty() && !QFileInfo(QFileInfo(path).absolutePath()).isDir())
            return QStringLiteral("cartella mancante");
        return QStringLiteral("file mancante");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura del disco");
    case EISDIR:
        return QStringLiteral("al posto del file c'è una cartella");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case ENAMETOOLONG:
        return QStringLiteral("nome del file troppo lungo");
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return QStringLiteral("file in uso");
    case 0:
        return QStringLiteral("errore del disco");
    default:
        return qt_error_string(errorNumber);
    }
}

QString DecodeCp1252(QByteArrayView bytes) {
    if (bytes.isEmpty()) return QString();
    QString out(bytes.size(), Qt::Uninitialized);
    decodeInto(bytes.data(), bytes.size(), reinterpret_cast<char16_t*>(out.data()));
    return out;
}

void DecodeCp1252To(QByteArrayView bytes, char16_t* dst) {
    decodeInto(bytes.data(), bytes.size(), dst);
}

char16_t Cp1252Char(unsigned char byte) {
    return decodeByte(byte);
}

int Cp1252Byte(char16_t c) {
    const char b = encodeChar(c);
    if (b == '?' && c != u'?') return -1;
    return static_cast<unsigned char>(b);
}

QByteArray EncodeCp1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    EncodeCp1252To(text, out.data());
    return out;
}

namespace {

// The bytes of the characters below 0x100 in a field (TAB, CR and LF as
// blanks): the common characters of a field take one look-up.
const std::array<char, 256>& lowFieldBytes() {
    static const std::array<char, 256> bytes = [] {
        std::array<char, 256> b{};
        for (int c = 0; c < 256; ++c)
            b[size_t(c)] = (c == '\t' || c == '\r' || c == '\n') ? ' ' : encodeChar(char16_t(c));
        return b;
    }();
    return bytes;
}

// One byte for every UTF-16 unit; with `field`, TAB, CR and LF as blanks.
template <bool field> char* encodeTo(QStringView text, char* dst) {
    const char16_t* src = text.utf16();
    const qsizetype n = text.size();
    const std::array<char, 256>* low = field ? &lowFieldBytes() : nullptr;
    auto encode = [&](char16_t c) {
        if constexpr (field) return c < 0x100 ? (*low)[c] : encodeChar(c);
        return encodeChar(c);
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time while they are ASCII (a field is a few
    // words long); in a field, line breaks become blanks in the packed bytes.
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const __m128i blank = _mm_set1_epi8(' ');
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, high), _mm_setzero_si128())) !=
            0xFFFF) {
            for (int k = 0; k < 8; ++k)
                dst[i + k] = encode(src[i + k]);
            continue;
        }
        __m128i b = _mm_packus_epi16(a, a);
        if constexpr (field) {
            const __m128i breaks = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(b, tab), _mm_cmpeq_epi8(b, cr)), _mm_cmpeq_epi8(b, lf));
            b = _mm_or_si128(_mm_andnot_si128(breaks, b), _mm_and_si128(breaks, blank));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), b);
    }
#endif
    for (; i < n; ++i)
        dst[i] = encode(src[i]);
    return dst + n;
}

} // namespace

char* EncodeCp1252To(QStringView text, char* dst) {
    return encodeTo<false>(text, dst);
}

char* EncodeCp1252FieldTo(QStringView text, char* dst) {
    return encodeTo<true>(text, dst);
}

namespace {

// The position of the first CR or LF at or after `from` (n when none). Eight
// characters at a time: a day file's lines are hundreds of characters long.
qsizetype nextLineEnd(const char16_t* s, qsizetype from, qsizetype n) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    const __m128i lf = _mm_set1_epi16(short(u'\n'));
    for (; from + 8 <= n; from += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from));
        const unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi16(chars, cr), _mm_cmpeq_epi16(chars, lf))));
        if (mask) return from + std::countr_zero(mask) / 2;
    }
#endif
    for (; from < n; ++from)
        if (s[from] == u'\r' || s[from] == u'\n') return from;
    return n;
}

} // namespace

QList<QStringView> SplitLineViews(QStringView text) {
    QList<QStringView> lines;
    const qsizetype n = text.size();
    const QChar* data = text.data();
    qsizetype start = 0;
    while (start < n) {
        qsizetype i = nextLineEnd(text.utf16(), start, n);
        lines.append(text.mid(start, i - start));
        if (i < n && data[i] == QLatin1Char('\r') && i + 1 < n && data[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return lines;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    for (QStringView v : SplitLineViews(text))
        lines.append(v.toString());
    return lines;
}

namespace {

// Characters decoded at a time: the most text one kept line can hold
// allocated (a longer line gets a block of its own size).
constexpr qsizetype kLineBlock = 8192;

// A sink of decodeLineBlocks (below) that keeps each line in `lines`,
// sharing its block.
auto keptIn(QStringList& lines) {
    return [&lines](TextParts& parts, QStringView line) { lines.append(parts.part(line)); };
}

// Gives `each(parts, line)` the whole lines of bytes[0, n), decoded a block
// at a time (a view into the block `parts` was made of; parts.part(line)
// makes it a text sharing the block), and gives the count of bytes used.
// Unless `last`, the bytes after the last whole line are left for the
// caller to give again with the next ones.
template <class Each>
qsizetype decodeLineBlocks(const char* bytes, qsizetype n, bool last, Each&& each) {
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
            each(parts, views[k]);
        at = end ? n : at + (views[whole].data() - block.constData());
        take = kLineBlock;
    }
    return at;
}

// ---- files that could not be read -------------------------------------------

QString fileKey(const QString& resolved) {
    const QFileInfo info(resolved);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QSet<QString>& unreadFiles() {
    static QSet<QString> files;
    return files;
}

QMutex& unreadMutex() {
    static QMutex m;
    return m;
}

void rememberRead(const QString& resolved, bool ok) {
    const QString key = fileKey(resolved);
    QMutexLocker lock(&unreadMutex());
    if (ok)
        unreadFiles().remove(key);
    else
        unreadFiles().insert(key);
}

// False (with the reason) when the file exists and its last read failed.
bool writeAllowed(const QString& resolved, const QString& path, QString* error) {
    {
        // No file unread: nothing to look up, a day's pages written without
        // a look at each.
        QMutexLocker lock(&unreadMutex());
        if (unreadFiles().isEmpty()) return true;
    }
    if (!QFileInfo::exists(resolved)) return true;
    const QString key = fileKey(resolved);
    QMutexLocker lock(&unreadMutex());
    if (!unreadFiles().contains(key)) return true;
    return fail(error,
                QStringLiteral("il file non è stato letto e non viene sovrascritto: ") + path);
}

std::atomic<quint64>& writeGeneration() {
    static std::atomic<quint64> generation{1};
    return generation;
}

// ---- writes that fail on purpose (tests) ------------------------------------

struct FaultPlan {
    bool active = false;
    WriteStage stage = WriteStage::Open;
    QString fileName;
    int failures = 0;
    int occurrence = -1; // the one matching write that fails; -1: every one
    int seen = 0;        // matching writes met so far
};

// One plan per living WriteFault, in the order they were made.
std::vector<FaultPlan>& faultPlans() {
    static std::vector<FaultPlan> plans;
    return plans;
}

// The names of the files made unreadable, one entry per living ReadFault.
QStringList& readFaultNames() {
    static QStringList names;
    return names;
}

bool readFaultFor(const QString& path) {
    const QStringList& names = readFaultNames();
    return !names.isEmpty() && names.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive);
}

const char* stageName(WriteStage stage) {
    switch (stage) {
    case WriteStage::Open:
        return "apertura";
    case WriteStage::Write:
        return "scrittura";
    case WriteStage::Flush:
        return "svuotamento";
    case WriteStage::Commit:
        return "conferma";
    case WriteStage::Rename:
        return "rinomina";
    case WriteStage::FolderSync:
        return "sincronizzazione della cartella";
    }
    return "";
}

// True (with an error text) when a planned fault hits this stage of a write
// to `target`.
bool faultAt(WriteStage stage, const QString& target, QString* why) {
    for (FaultPlan& plan : faultPlans()) {
        if (!plan.active || plan.stage != stage) continue;
        if (!plan.fileName.isEmpty() &&
            !MatchesPattern(QFileInfo(target).fileName(), plan.fileName))
            continue;
        if (plan.occurrence >= 0 && plan.seen++ != plan.occurrence) continue;
        ++plan.failures;
        // A folder's sync fails as a broken disk makes it fail; the other
        // stages as a full one.
        *why = FileErrorText(stage == WriteStage::FolderSync ? EIO : ENOSPC) +
               QStringLiteral(" (") + QLatin1String(stageName(stage)) + QLatin1Char(')');
        return true;
    }
    return false;
}

// The reason of the system call that just failed on `path`.
QString systemError(const QString& path) {
    return FileErrorText(errno, path);
}

// Pushes the file's data from the system to the disk.
bool syncToDisk(QFile& f, QString* why) {
#ifdef Q_OS_UNIX
    if (::fsync(f.handle()) != 0) {
        *why = systemError(f.fileName());
        return false;
    }
#else
    Q_UNUSED(f);
    Q_UNUSED(why);
#endif
    return true;
}

// Syncs a folder's entries so that a rename or removal in it holds after a
// power cut. False, with the reason, when the disk reported an error: the
// change may not hold. A file system that cannot sync a folder, or a folder
// that cannot be opened to sync it, is no error (nothing more can be done).
bool syncFolder(const QString& folder, QString* why = nullptr) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return true;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP ||
                    errno == EOPNOTSUPP || errno == EROFS || errno == EBADF;
    if (!ok && why) *why = FileErrorText(errno, folder);
    ::close(fd);
    return ok;
#else
    Q_UNUSED(folder);
    Q_UNUSED(why);
    return true;
#endif
}

// Syncs the folder of `target` after the target's rename; a planned test
// fault of that stage hits it too.
bool syncFolderOf(const QString& target, QString* why) {
    if (faultAt(WriteStage::FolderSync, target, why)) return false;
    return syncFolder(QFileInfo(target).absolutePath(), why);
}

constexpr QLatin1StringView kTempMark{".~vm"};
// What a group of renames (AtomicBatch.h) keeps beside each of its files
// while its list is on the disk: the old file ("name.~vmvecchio" and the
// group's six letters) or, for a file that did not exist, a mark of that.
constexpr QLatin1StringView kBackupMark{".~vmvecchio"};
constexpr QLatin1StringView kAbsentMark{".~vmnuovo"};
constexpr int kTempLetters = 6;

QString randomLetters() {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < kTempLetters; ++i)
        out += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(62)]);
    return out;
}

bool lettersOrDigits(QStringView s) {
    for (QChar c : s)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

// Random letters and digits, as the earlier writer's temporary names end
// with, rather than a word someone gave a copy of a file ("backup", "OLD001",
// "Copia1"): lower-case letters and an upper-case one after the first.
bool randomLooking(QStringView s) {
    bool lower = false, upperAfterFirst = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isLower())
            lower = true;
        else if (i > 0 && s[i].isUpper())
            upperAfterFirst = true;
    }
    return lower && upperAfterFirst;
}

// The file a rewrite replaces: the path resolved case-insensitively, through
// a symbolic link to the file it names.
QString writeTarget(const QString& path) {
    const QString resolved = ResolvePath(path);
    const QFileInfo info(resolved);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty()) return target;
    }
    return resolved;
}

// Bytes read from a file at a time by the line reader: a large file is never
// held whole as bytes beside its decoded text.
constexpr qsizetype kReadChunk = 256 * 1024;

// Reads an existing file's lines a chunk at a time, each line given to
// `each` as decodeLineBlocks gives it; `sized(size)` learns the file's size
// first.
template <class Sized, class Each>
bool readFileLinesWith(const QString& path, QString* error, bool* unreadable, Sized&& sized,
                       Each&& each) {
    WaitIfWrittenBehind(path);
    QFile f;
    if (!OpenFileForReading(path, f, error, unreadable)) return false;
    const qint64 size = f.size();
    sized(size);
    QByteArray buffer(qsizetype(std::min<qint64>(size + 1, kReadChunk)), Qt::Uninitialized);
    qsizetype held = 0;
    bool filled = false; // the last read took all the room there was
    for (;;) {
        // Room for another chunk while the file may go on; a read into the
        // room left tells the end of a file that fitted.
        if (held == buffer.size() || (filled && buffer.size() - held < kReadChunk / 2))
            buffer.resize(held + kReadChunk);
        const qsizetype room = buffer.size() - held;
        const qint64 got = f.read(buffer.data() + held, room);
        if (got < 0) break;
        filled = got == room;
        held += qsizetype(got);
        const bool end = got == 0;
        const qsizetype used = decodeLineBlocks(buffer.constData(), held, end, each);
        if (end) break;
        std::memmove(buffer.data(), buffer.constData() + used, size_t(held - used));
        held -= used;
    }
    return FinishReadingFile(path, f, error, unreadable);
}

bool readFileLines(const QString& path, QStringList& lines, QString* error, bool* unreadable) {
    return readFileLinesWith(
        path, error, unreadable,
        [&](qint64 size) {
            // Lines of a typical data file are a few hundred bytes long.
            if (size > 0) lines.reserve(qsizetype(std::min<qint64>(size / 128 + 16, 1 << 20)));
        },
        keptIn(lines));
}

} // namespace

// Opens an existing file for reading. A failed open is remembered (the file
// is then not written over); *unreadable tells it from a missing file.
bool OpenFileForReading(const QString& path, QFile& f, QString* error, bool* unreadable) {
    if (unreadable) *unreadable = false;
    f.setFileName(ResolvePath(path));
    if (!f.exists()) return fail(error, QStringLiteral("file non trovato: ") + path);
    QString why;
    if (const std::optional<QString> notAFile = NotAFileCause(f.fileName()))
        why = *notAFile;
    else if (readFaultFor(f.fileName()))
        why = QStringLiteral("errore di lettura del disco");
    else if (!f.open(QIODevice::ReadOnly))
        why = f.errorString();
    if (why.isEmpty()) return true;
    rememberRead(f.fileName(), false);
    if (unreadable) *unreadable = true;
    return fail(error, why + QStringLiteral(": ") + path);
}

std::optional<QString> NotAFileCause(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || ::lstat(name.constData(), &st) != 0) return std::nullopt;
    if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) != 0)
        return QStringLiteral("è un collegamento a un file che non c'è");
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return QStringLiteral("è una cartella, non un file");
    return QStringLiteral("è un file speciale (una coda, un dispositivo), non un file di dati");
}

// Remembers how the read of an opened file ended.
bool FinishReadingFile(const QString& path, QFile& f, QString* error, bool* unreadable) {
    const bool ok = f.error() == QFileDevice::NoError;
    rememberRead(f.fileName(), ok);
    if (ok) return true;
    if (unreadable) *unreadable = true;
    return fail(error, f.errorString() + QStringLiteral(": ") + path);
}

bool ReadTextFile(const QString& path, QString* text, QString* error, bool* unreadable) {
    QByteArray bytes;
    if (!ReadFileBytes(path, &bytes, error, unreadable)) return false;
    if (text) *text = DecodeCp1252(bytes);
    return true;
}

namespace {

constexpr quintptr kPageSize = 4096;
constexpr quintptr kLargePageSize = 2 * 1024 * 1024;
// Below this a file is read in one piece.
constexpr qsizetype kMinBytesPerReadPiece = 2 * 1024 * 1024;

// Gives the system's `advice` for the whole pages inside [data, data + size)
// when they are at least `least` bytes, in calls of at most `step` bytes (a
// whole number of pages).
[[maybe_unused]] void adviseWholePages(void* data, size_t size, int advice, quintptr least,
                                       quintptr step = ~quintptr(0)) {
#ifdef Q_OS_LINUX
    const auto from = (reinterpret_cast<quintptr>(data) + kPageSize - 1) & ~(kPageSize - 1);
    const auto to = (reinterpret_cast<quintptr>(data) + size) & ~(kPageSize - 1);
    if (to <= from || to - from < least) return;
    for (quintptr at = from; at < to;) {
        const quintptr len = std::min(step, to - at);
        ::madvise(reinterpret_cast<void*>(at), len, advice);
        at += len;
    }
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
    Q_UNUSED(advice);
    Q_UNUSED(least);
    Q_UNUSED(step);
#endif
}

// Pages of 2 MB for the whole pages inside [data, data + size) where the
// system allows it, when there is room for one.
void allowLargePages(void* data, size_t size) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    adviseWholePages(data, size, MADV_HUGEPAGE, kLargePageSize);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

// Memory given at once in steps of at most this many bytes: each step holds
// the process's memory map, and others that wait for it (a thread mapping
// memory, and behind it every page fault) wait for one step only.
constexpr quintptr kPopulateStep = 512 * 1024;

// The whole pages inside [data, data + size) given by the system at once.
void populateMemory(void* data, size_t size) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    adviseWholePages(data, size, MADV_POPULATE_WRITE, kPageSize, kPopulateStep);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

// Reads the first `size` bytes of the open file `f` into `data` in pieces
// side by side, each piece's memory made ready by the thread that fills it:
// for a file in the system's cache, clearing fresh memory and copying into
// it cost more than the disk, and they share out. False when a piece could
// not be read whole (a read error, or a file that shrank meanwhile): the
// caller then reads the file from its start in one piece.
bool readPiecesSideBySide(QFile& f, char* data, qsizetype size) {
#ifdef Q_OS_UNIX
    const int pieces = PieceCount(size, kMinBytesPerReadPiece);
    const int fd = f.handle();
    if (pieces < 2 || fd < 0) return false;
    // Each piece starts on a boundary of the large pages, so that no two
    // threads clear one page.
    const auto base = reinterpret_cast<quintptr>(data);
    std::vector<qsizetype> from(size_t(pieces) + 1, size);
    from[0] = 0;
    for (int k = 1; k < pieces; ++k) {
        const quintptr at =
            (base + quintptr(size / pieces * k) + kLargePageSize - 1) & ~(kLargePageSize - 1);
        from[size_t(k)] = std::clamp(qsizetype(at - base), from[size_t(k) - 1], size);
    }
    allowLargePages(data, size_t(size));
    std::atomic<bool> whole{true};
    RunTasks(pieces, [&](int k) {
        qsizetype at = from[size_t(k)];
        const qsizetype end = from[size_t(k) + 1];
        populateMemory(data + at, size_t(end - at));
        while (at < end && whole.load(std::memory_order_relaxed)) {
            const ssize_t got = ::pread(fd, data + at, size_t(end - at), off_t(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                whole = false;
                return;
            }
            at += qsizetype(got);
        }
    });
    return whole;
#else
    Q_UNUSED(f);
    Q_UNUSED(data);
    Q_UNUSED(size);
    return false;
#endif
}

} // namespace

bool ReadFileBytes(const QString& path, QByteArray* bytes, QString* error, bool* unreadable,
                   qsizetype roomPerKilobyte) {
    QByteArray& into = *bytes;
    // Storage someone else still reads is left to them.
    if (!into.isDetached()) into = QByteArray();
    QFile f;
    if (!OpenFileForReading(path, f, error, unreadable)) {
        into.resize(0);
        return false;
    }
    const qsizetype expected = qsizetype(std::max<qint64>(f.size(), 0));
    const qsizetype room = (expected + 1023) / 1024 * roomPerKilobyte;
    if (into.capacity() < expected + 1 + room) {
        // Fresh storage: nothing of the old is worth a copy.
        into = QByteArray();
        into.reserve(expected + 1 + room);
    }
    // One byte more than expected tells a file that grew since its size was
    // asked; it is then read on until its end.
    into.resize(expected + 1);
    qsizetype held = 0;
    if (readPiecesSideBySide(f, into.data(), expected) && f.seek(expected)) {
        held = expected;
    } else {
        PrepareMemory(into.data(), size_t(expected));
        f.seek(0);
    }
    for (;;) {
        const qint64 got = f.read(into.data() + held, into.size() - held);
        if (got <= 0) break;
        held += qsizetype(got);
        if (held == into.size()) into.resize(held + std::max<qsizetype>(held / 2, 4096));
    }
    into.resize(held);
    if (FinishReadingFile(path, f, error, unreadable)) return true;
    into.resize(0);
    return false;
}

void PrepareMemory(void* data, size_t size) {
    // Large memory in pages of 2 MB where the system allows it: one fault
    // (or none, populated) for what would be 512.
    allowLargePages(data, size);
    populateMemory(data, size);
}

void PrepareMemoryPages(void* data, size_t size) {
    populateMemory(data, size);
}

QStringList DecodeLines(QByteArrayView bytes) {
    QStringList lines;
    decodeLineBlocks(bytes.data(), bytes.size(), true, keptIn(lines));
    return lines;
}

bool ForEachLine(const QString& path, const std::function<void(QStringView line)>& each,
                 QString* error, bool* unreadable) {
    return readFileLinesWith(
        path, error, unreadable, [](qint64) {}, [&](TextParts&, QStringView line) { each(line); });
}

bool ReadLines(const QString& path, QStringList* lines, QString* error, bool* unreadable) {
    QStringList read;
    if (!readFileLines(path, read, error, unreadable)) return false;
    if (lines) *lines = std::move(read);
    return true;
}

quint64 WriteGeneration() {
    return writeGeneration().load();
}

namespace {

std::atomic<bool>& coarseStampsForTests() {
    static std::atomic<bool> coarse{false};
    return coarse;
}

std::atomic<bool>& untrustedStampsForTests() {
    static std::atomic<bool> untrusted{false};
    return untrusted;
}

// What the file system of a device keeps of a file's stamp.
struct DeviceStamps {
    bool coarse = false;    // no inode change time, times to 2 seconds (FAT, exFAT)
    bool untrusted = false; // a rewrite may leave every stamp as it was
};

// Asked of the system once per device. FAT and exFAT (a stick) keep times
// to 2 seconds and no inode change time; a file system in user space
// (fusefat, ntfs-3g, sshfs...) or over the network gives the stamps its
// server or driver keeps, which a rewrite in place may leave unmoved.
DeviceStamps deviceStamps(quint64 device, const QByteArray& path) {
    static QMutex mutex;
    static QHash<quint64, DeviceStamps> known;
    QMutexLocker lock(&mutex);
    if (const auto it = known.constFind(device); it != known.constEnd()) return *it;
    struct statfs fs {};
    DeviceStamps stamps;
    if (::statfs(path.constData(), &fs) == 0) {
        using Type = decltype(fs.f_type);
        constexpr Type kMsdos = 0x4d44, kExfat = 0x2011BAB0;
        constexpr Type kUntrusted[] = {
            0x65735546,       // FUSE
            0x6969,           // NFS
            0x517B,           // SMB
            Type(0xFF534D42), // CIFS
            Type(0xFE534D42), // SMB2
            0x01021997,       // 9P
            0x73757245,       // Coda
            0x564c,           // NCP
            0x5346414F,       // AFS
            0x00C36400,       // Ceph
            0x47504653,       // GPFS
            0x0BD00BD0,       // Lustre
        };
        stamps.coarse = fs.f_type == kMsdos || fs.f_type == kExfat;
        stamps.untrusted = stamps.coarse || std::find(std::begin(kUntrusted), std::end(kUntrusted),
                                                      fs.f_type) != std::end(kUntrusted);
    }
    known.insert(device, stamps);
    return stamps;
}

} // namespace

std::optional<FileStamp> StampOfFile(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0) return std::nullopt;
    FileStamp stamp;
    stamp.folder = S_ISDIR(st.st_mode);
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.changedSeconds = qint64(st.st_mtim.tv_sec);
    stamp.changedNanoseconds = qint64(st.st_mtim.tv_nsec);
    stamp.statusSeconds = qint64(st.st_ctim.tv_sec);
    stamp.statusNanoseconds = qint64(st.st_ctim.tv_nsec);
    if (coarseStampsForTests()) {
        stamp.changedSeconds -= stamp.changedSeconds % 2;
        stamp.changedNanoseconds = 0;
        stamp.statusSeconds = stamp.statusNanoseconds = 0;
    }
    const DeviceStamps device = deviceStamps(stamp.device, name);
    stamp.coarse = (stamp.statusSeconds == 0 && stamp.statusNanoseconds == 0) || device.coarse;
    if (stamp.coarse) stamp.statusSeconds = stamp.statusNanoseconds = 0;
    stamp.untrusted = device.untrusted || untrustedStampsForTests();
    // A FUSE stick's driver keeps the inode change time through a rewrite
    // as it keeps the rest: what the test takes it for.
    if (untrustedStampsForTests()) stamp.statusSeconds = stamp.statusNanoseconds = 0;
    return stamp;
}

qint64 StampClockNowMs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000 + qint64(now.tv_nsec) / 1000000;
}

bool StampSettledAt(const FileStamp& stamp, qint64 lookedAtMs) {
    // A coarse time is the start of its 2 seconds; a fine one lags the
    // clock by up to a tick of the kernel's, a few milliseconds.
    const qint64 resolutionMs = stamp.coarse ? 2000 : 50;
    const qint64 seconds = stamp.coarse ? stamp.changedSeconds : stamp.statusSeconds;
    const qint64 nanoseconds = stamp.coarse ? stamp.changedNanoseconds : stamp.statusNanoseconds;
    const qint64 changedMs = seconds * 1000 + nanoseconds / 1000000;
    return changedMs + resolutionMs < lookedAtMs;
}

void SetCoarseStampsForTests(bool coarse) {
    coarseStampsForTests() = coarse;
}

void SetUntrustedStampsForTests(bool untrusted) {
    untrustedStampsForTests() = untrusted;
}

namespace {

// The bytes are hashed a chunk at a time, each chunk's hash the seed of the
// next: a file is read through one buffer, never mapped (a file another
// program cuts short while it is read would stop the program).
constexpr qsizetype kPrintChunk = qsizetype(1) << 20;

quint64 chainedHash(QByteArrayView chunk, quint64 seed) {
    // qHashBits takes the processor's AES instructions where it has them:
    // several gigabytes a second, so that a year of large days is looked at
    // within a question.
    return quint64(qHashBits(chunk.data(), size_t(chunk.size()), size_t(seed)));
}

constexpr quint64 kPrintSeed = 0x5eed;

} // namespace

ContentPrint ContentPrintOf(QByteArrayView bytes) {
    quint64 hash = kPrintSeed;
    for (qsizetype at = 0; at < bytes.size(); at += kPrintChunk)
        hash = chainedHash(bytes.sliced(at, std::min(kPrintChunk, bytes.size() - at)), hash);
    return {bytes.size(), hash};
}

std::optional<ContentPrint> ContentPrintOfFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // A pipe is not waited on: what is no file has no content to print.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    if (struct stat st{}; ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray buffer(kPrintChunk, Qt::Uninitialized);
    ContentPrint print{0, kPrintSeed};
    bool failed = false;
    for (bool end = false; !end && !failed;) {
        // A whole chunk before it is hashed, as ContentPrintOf cuts them.
        qsizetype filled = 0;
        while (filled < kPrintChunk) {
            const ssize_t got = ::read(fd, buffer.data() + filled, size_t(kPrintChunk - filled));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) failed = true;
            if (got <= 0) {
                end = true;
                break;
            }
            filled += got;
        }
        if (failed || filled == 0) break;
        print.hash = chainedHash(QByteArrayView(buffer.constData(), filled), print.hash);
        print.size += filled;
    }
    ::close(fd);
    if (failed) return std::nullopt;
    return print;
}

bool IsUnreadFile(const QString& path) {
    return !writeAllowed(ResolvePath(path), path, nullptr);
}

void AllowWriteOverUnreadFile(const QString& path) {
    rememberRead(ResolvePath(path), true);
}

namespace {

// What an append in place begins with: the file it goes to, a file whose
// last read failed refused, and the test seam's failure at opening.
bool beginWrite(const QString& path, QString* target, QString* error) {
    *target = writeTarget(path);
    if (!writer::Allowed(*target, path, error)) return false;
    QString why;
    if (faultAt(WriteStage::Open, *target, &why))
        return fail(error, why + QStringLiteral(": ") + path);
    return true;
}

} // namespace

namespace {

// ---- the replaced file's last close -----------------------------------------

struct ReplacedFiles {
    std::mutex mutex;
    std::condition_variable allClosed;
    int closing = 0; // descriptors handed to closing threads, not yet closed
    int handed = 0;  // descriptors ever handed to closing threads
    int holds = 0;
    std::vector<int> held;
};

// Never destroyed: a closing thread may outlive the program's static objects.
ReplacedFiles& replacedFiles() {
    static ReplacedFiles* files = new ReplacedFiles;
    return *files;
}

void closeDescriptors(const std::vector<int>& fds) {
#ifdef Q_OS_UNIX
    for (int fd : fds)
        ::close(fd);
#else
    Q_UNUSED(fds);
#endif
}

void closeOnThread(std::vector<int> fds) {
    ReplacedFiles& r = replacedFiles();
    {
        std::lock_guard lock(r.mutex);
        ++r.closing;
        r.handed += int(fds.size());
    }
    RunOnThread([fds = std::move(fds)] {
        closeDescriptors(fds);
        ReplacedFiles& r = replacedFiles();
        std::lock_guard lock(r.mutex);
        if (--r.closing == 0) r.allClosed.notify_all();
    });
}

// The file a rewrite replaces, held from before the rename so that the rename
// only unlinks it; its disk space goes back when the last holder lets go.
// O_PATH holds the file without opening it for reading: no permission is
// needed and nothing of a special file is set off.
class ReplacedFile {
public:
    explicit ReplacedFile(const QString& target) {
#if defined(Q_OS_UNIX) && defined(O_PATH)
        fd_ = ::open(QFile::encodeName(target).constData(), O_PATH | O_CLOEXEC);
#else
        Q_UNUSED(target);
#endif
    }
    // A write that failed left the file in place: closing it costs nothing.
    ~ReplacedFile() {
        if (fd_ >= 0) closeDescriptors({fd_});
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // After the rename, off the save's path where that pays: freeing a
    // small file's few blocks costs less than starting a thread (which
    // waits for the process's memory map while other threads fault pages
    // in), so a small file is let go at once.
    void closeLater() {
        if (fd_ < 0) return;
        const int fd = std::exchange(fd_, -1);
        ReplacedFiles& r = replacedFiles();
        {
            std::lock_guard lock(r.mutex);
            if (r.holds > 0) {
                r.held.push_back(fd);
                return;
            }
        }
        if (isSmall(fd))
            closeDescriptors({fd});
        else
            closeOnThread({fd});
    }

private:
    // At most this many bytes of disk: closed where it is let go.
    static constexpr qint64 kSmallFileBytes = 64 * 1024;

    static bool isSmall(int fd) {
#ifdef Q_OS_UNIX
        struct stat st;
        return ::fstat(fd, &st) == 0 && qint64(st.st_blocks) * 512 <= kSmallFileBytes;
#else
        Q_UNUSED(fd);
        return true;
#endif
    }

    int fd_ = -1;
};

} // namespace

namespace {

// ---- folder syncs left to a thread of their own ------------------------------

struct LaterFolderSyncs {
    std::mutex mutex;
    std::condition_variable allDone;
    int running = 0;                         // works started on their threads, not yet done
    int holds = 0;                           // HoldFolderSyncs alive
    std::vector<std::function<void()>> held; // works that wait for the holds to end
    std::atomic<int> owed{0};                // running + held, read without the lock
    std::function<void()> afterSettled;      // see SetAfterFoldersSettled
    QStringList writing;                     // the files a write behind writes (absolute)
    std::atomic<int> writes{0};              // writes behind not yet done
};

// On a thread of runOnThread, while its work runs: the one running work it
// must not wait for, its own.
thread_local int tOwnRunning = 0;
// While a write behind runs (on its thread, or made by a wait): its own looks
// at its files do not wait for it.
thread_local bool tInWriteBehind = false;

// Never destroyed: a syncing thread may outlive the program's static objects.
LaterFolderSyncs& laterFolderSyncs() {
    static LaterFolderSyncs* syncs = new LaterFolderSyncs;
    return *syncs;
}

void runOnThread(std::function<void()> job) {
    LaterFolderSyncs& l = laterFolderSyncs();
    {
        std::lock_guard lock(l.mutex);
        ++l.running;
    }
    plat::RunOnThread([job = std::move(job)] {
        // Told done however the work ends, a throw too (RunOnThread stops
        // it there): a wait for it must not wait for ever.
        struct Done {
            Done() { tOwnRunning = 1; }
            ~Done() {
                tOwnRunning = 0;
                LaterFolderSyncs& l = laterFolderSyncs();
                std::lock_guard lock(l.mutex);
                --l.owed;
                if (--l.running == 0) l.allDone.notify_all();
            }
        } done;
        job();
    });
}

} // namespace

void WaitForFoldersSettled() {
    LaterFolderSyncs& l = laterFolderSyncs();
    if (l.owed.load() != 0) {
        std::vector<std::function<void()>> held;
        {
            std::lock_guard lock(l.mutex);
            held.swap(l.held);
        }
        // Held by a test: made here, since the caller cannot go on without them.
        for (const auto& job : held)
            job();
        std::unique_lock lock(l.mutex);
        l.owed -= int(held.size());
        l.allDone.wait(lock, [&l] { return l.running == tOwnRunning; });
    }
    // A write behind, on its own thread, leaves the look after the groups to
    // the main thread's next wait.
    if (tOwnRunning != 0) return;
    std::function<void()> after;
    {
        std::lock_guard lock(l.mutex);
        after = l.afterSettled;
    }
    if (after) after();
}

namespace writer {

void SetAfterFoldersSettled(std::function<void()> after) {
    LaterFolderSyncs& l = laterFolderSyncs();
    std::lock_guard lock(l.mutex);
    l.afterSettled = std::move(after);
}

void RunBeforeNextChange(std::function<void()> job) {
    LaterFolderSyncs& l = laterFolderSyncs();
    {
        std::lock_guard lock(l.mutex);
        ++l.owed;
        if (l.holds > 0) {
            l.held.push_back(std::move(job));
            return;
        }
    }
    runOnThread(std::move(job));
}

} // namespace writer

void WriteFilesBehind(const QStringList& paths, std::function<void()> write) {
    LaterFolderSyncs& l = laterFolderSyncs();
    // One at a time: a write behind waits for every other work but its own.
    if (l.writes.load() != 0) WaitForFoldersSettled();
    {
        std::lock_guard lock(l.mutex);
        l.writing.clear();
        for (const QString& path : paths)
            l.writing.append(QFileInfo(ResolvePath(path)).absoluteFilePath());
        ++l.writes;
    }
    writer::RunBeforeNextChange([write = std::move(write)] {
        struct Done { // however the write ends, as for the work above
            Done() { tInWriteBehind = true; }
            ~Done() {
                tInWriteBehind = false;
                LaterFolderSyncs& l = laterFolderSyncs();
                std::lock_guard lock(l.mutex);
                l.writing.clear();
                --l.writes;
            }
        } done;
        write();
    });
}

bool WritingBehind() {
    return tInWriteBehind;
}

void WaitIfWrittenBehind(const QString& path) {
    LaterFolderSyncs& l = laterFolderSyncs();
    if (l.writes.load() == 0 || tInWriteBehind) return;
    const QString absolute = QFileInfo(ResolvePath(path)).absoluteFilePath();
    {
        std::lock_guard lock(l.mutex);
        if (!l.writing.contains(absolute, Qt::CaseInsensitive)) return;
    }
    WaitForFoldersSettled();
}

int FolderSyncsOwed() {
    return laterFolderSyncs().owed.load();
}

HoldFolderSyncs::HoldFolderSyncs() {
    LaterFolderSyncs& l = laterFolderSyncs();
    std::lock_guard lock(l.mutex);
    ++l.holds;
}

HoldFolderSyncs::~HoldFolderSyncs() {
    LaterFolderSyncs& l = laterFolderSyncs();
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(l.mutex);
        if (--l.holds == 0) jobs.swap(l.held);
    }
    for (auto& job : jobs)
        runOnThread(std::move(job));
}

void WaitForReplacedFilesClosed() {
    ReplacedFiles& r = replacedFiles();
    std::unique_lock lock(r.mutex);
    r.allClosed.wait(lock, [&r] { return r.closing == 0; });
}

int ReplacedFilesHandedToThreads() {
    ReplacedFiles& r = replacedFiles();
    std::lock_guard lock(r.mutex);
    return r.handed;
}

HoldReplacedFiles::HoldReplacedFiles() {
    ReplacedFiles& r = replacedFiles();
    std::lock_guard lock(r.mutex);
    ++r.holds;
}

HoldReplacedFiles::~HoldReplacedFiles() {
    ReplacedFiles& r = replacedFiles();
    std::vector<int> fds;
    {
        std::lock_guard lock(r.mutex);
        if (--r.holds == 0) fds.swap(r.held);
    }
    if (!fds.empty()) closeOnThread(std::move(fds));
}

bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error,
                Permissions permissions) {
    const QString target = writeTarget(path);
    if (!writer::Allowed(target, path, error)) return false;
    ReplacedFile replaced(target);
    auto failed = [&](const QString& why) {
        return fail(error, why + QStringLiteral(": ") + path);
    };

    QString why;
    QFile tmp;
    if (!writer::WriteTemporary(target, bytes, tmp, &why, permissions)) return failed(why);
    auto failedAfterOpen = [&](const QString& text) {
        tmp.close();
        tmp.remove();
        return failed(text);
    };
    if (faultAt(WriteStage::Commit, target, &why)) return failedAfterOpen(why);
    if (!syncToDisk(tmp, &why)) return failedAfterOpen(why);
    tmp.close();
    if (tmp.error() != QFileDevice::NoError) return failedAfterOpen(tmp.errorString());
    // A list of renames removed by an earlier save goes to the disk before
    // anything it names can change there (WaitForFoldersSettled).
    WaitForFoldersSettled();
    writer::BeforeRename(target);
    if (faultAt(WriteStage::Rename, target, &why)) return failedAfterOpen(why);
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return failedAfterOpen(systemError(target));
    replaced.closeLater();
    // A rename the disk may not keep is no save: the caller tells it and
    // keeps what it meant to write.
    if (!syncFolderOf(target, &why))
        return failed(QStringLiteral("cartella non sincronizzata, il file potrebbe non "
                                     "restare salvato (") +
                      why + QLatin1Char(')'));
    return true;
}

namespace writer {

QString Target(const QString& path) {
    return writeTarget(path);
}

bool Allowed(const QString& target, const QString& path, QString* error) {
    if (!writeAllowed(target, path, error)) return false;
    ++writeGeneration();
    return true;
}

bool FaultAt(WriteStage stage, const QString& target, QString* why) {
    return faultAt(stage, target, why);
}

namespace {
std::function<void(const QString&)>& writeHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}
} // namespace

void SetWriteHook(std::function<void(const QString& path)> hook) {
    writeHook() = std::move(hook);
}

void BeforeRename(const QString& target) {
    if (writeHook() && !WritingBehind()) writeHook()(target);
}

int CreationMask() {
#ifdef Q_OS_LINUX
    // Read, not set and set back: another thread may be making a file.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("Umask:")) continue;
        bool ok = false;
        const int mask = line.mid(6).trimmed().toInt(&ok, 8);
        return ok ? mask : -1;
    }
#endif
    return -1;
}

bool WriteTemporary(const QString& target, const QByteArray& bytes, QFile& tmp, QString* why,
                    Permissions permissions, const QString& name, int creationMask, int* openFd) {
    if (openFd) *openFd = -1;
    if (faultAt(WriteStage::Open, target, why)) return false;
    // A new file with normal permissions is made with them where the
    // creation mask leaves them whole: no mode change after the open. It is
    // written through its bare descriptor, handed to the caller.
    int fd = -1;
#ifdef Q_OS_UNIX
    if (openFd && permissions == Permissions::Normal && !name.isEmpty() && creationMask >= 0 &&
        (mode_t(creationMask) & kNormalMode) == 0) {
        fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    kNormalMode);
        if (fd < 0) {
            *why = FileErrorText(errno, target);
            return false;
        }
    }
#endif
    const bool bare = fd >= 0;
    for (int attempt = 0; !bare; ++attempt) {
        tmp.setFileName(name.isEmpty() ? TemporaryPath(target) : name);
        if (tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
        const int error = errno; // the open's own reason, before anything else runs
        if (attempt >= 16 || !tmp.exists() || !name.isEmpty()) {
            *why = error ? FileErrorText(error, target) : tmp.errorString();
            return false;
        }
    }
    auto failed = [&](const QString& text) {
        if (bare) {
#ifdef Q_OS_UNIX
            ::close(fd);
            ::unlink(QFile::encodeName(name).constData());
#endif
        } else {
            tmp.close();
            tmp.remove();
        }
        *why = text;
        return false;
    };
    if (bare)
        ; // made with its permissions
    else if (permissions == Permissions::Normal)
        tmp.setPermissions(kNormalPermissions);
    else if (QFileInfo::exists(target))
        tmp.setPermissions(QFile::permissions(target));
    if (faultAt(WriteStage::Write, target, why)) return failed(*why);
#ifdef Q_OS_UNIX
    // Straight to the descriptor: a write that stops part-way (a disk filling
    // up) is called again for the rest, and the call that fails gives its
    // reason; the QFile buffer would lose it.
    const int handle = bare ? fd : tmp.handle();
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(handle, at, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed(FileErrorText(n == 0 ? ENOSPC : errno, target));
        at += n;
        left -= n;
    }
#else
    if (tmp.write(bytes) != bytes.size()) return failed(tmp.errorString());
#endif
    if (faultAt(WriteStage::Flush, target, why)) return failed(*why);
    if (bare) {
        *openFd = fd;
        return true;
    }
    if (!tmp.flush()) return failed(tmp.errorString());
    return true;
}

bool SyncFolder(const QString& folder, QString* why) {
    return syncFolder(folder, why);
}

bool SyncFolderOf(const QString& target, QString* why) {
    return syncFolderOf(target, why);
}

QString TemporaryPath(const QString& target) {
    return target + kTempMark + randomLetters();
}

QString TemporaryPath(const QString& target, const QString& letters) {
    return target + kTempMark + letters;
}

QString BackupPath(const QString& target, const QString& letters) {
    return target + kBackupMark + letters;
}

QString AbsentMarkPath(const QString& target, const QString& letters) {
    return target + kAbsentMark + letters;
}

bool IsTemporaryName(const QString& name, const QString& targetName) {
    return name.size() == targetName.size() + kTempMark.size() + kTempLetters &&
           name.startsWith(targetName) &&
           QStringView(name).mid(targetName.size()).startsWith(kTempMark) &&
           lettersOrDigits(QStringView(name).right(kTempLetters));
}

QString RandomLetters() {
    return randomLetters();
}

bool RemoveLeavingFolderSync(const QString& path, QString* why) {
#ifdef Q_OS_UNIX
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        if (why) *why = systemError(path);
        return false;
    }
#else
    if (!QFile::remove(path) && QFileInfo::exists(path)) {
        if (why) *why = QStringLiteral("file non cancellato: ") + path;
        return false;
    }
#endif
    SyncFolderLater(QFileInfo(path).absolutePath());
    return true;
}

void SyncFolderLater(const QString& folder) {
    // A failed sync is not told, as after the removal a save waited for
    // before: what the start then finds is a list whose renames are all
    // made, which it removes.
    RunBeforeNextChange([folder] { syncFolder(folder); });
}

void RemoveKeptFiles(const QStringList& paths) {
    std::vector<int> held;
    for (const QString& path : paths) {
        const QByteArray name = QFile::encodeName(path);
#if defined(Q_OS_UNIX) && defined(O_PATH)
        const int fd = ::open(name.constData(), O_PATH | O_CLOEXEC);
        if (fd >= 0) held.push_back(fd);
#endif
#ifdef Q_OS_UNIX
        ::unlink(name.constData());
#else
        QFile::remove(path);
#endif
    }
    if (held.empty()) return;
    ReplacedFiles& r = replacedFiles();
    {
        std::lock_guard lock(r.mutex);
        if (r.holds > 0) {
            r.held.insert(r.held.end(), held.begin(), held.end());
            return;
        }
    }
    closeOnThread(std::move(held));
}

QByteArray LinesBytes(const QStringList& lines) {
    QString text;
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return EncodeCp1252(text);
}

} // namespace writer

bool WriteTextFile(const QString& path, const QString& text, QString* error) {
    return WriteBytes(path, EncodeCp1252(text), error);
}

bool WriteLines(const QString& path, const QStringList& lines, QString* error,
                Permissions permissions) {
    return WriteBytes(path, writer::LinesBytes(lines), error, permissions);
}

bool CanReadFile(const QString& path, QString* error) {
    const QString resolved = ResolvePath(path);
    if (!QFileInfo::exists(resolved))
        return fail(error, FileErrorText(ENOENT, resolved) + QStringLiteral(": ") + path);
    if (readFaultFor(resolved))
        return fail(error, FileErrorText(EIO) + QStringLiteral(": ") + path);
    QFile f(resolved);
    if (f.open(QIODevice::ReadOnly)) return true;
    return fail(error, f.errorString() + QStringLiteral(": ") + path);
}

namespace {

// The answers of the commands running now, the innermost first.
ReplaceAnswers*& innermostAnswers() {
    static ReplaceAnswers* answers = nullptr;
    return answers;
}

QString notReplacedText(const QString& path) {
    return QStringLiteral("il file esistente non si può leggere e non è stato sostituito: ") + path;
}

// Whether `path` is a file that exists and cannot be read, *why saying why
// (as CanReadFile does): a file missing or readable needs no question. A
// file that opens is readable at once; only one that does not is looked at
// further.
bool existsUnreadable(const QString& path, QString* why) {
    WaitIfWrittenBehind(path);
    const QString resolved = ResolvePath(path);
    if (!readFaultFor(resolved)) {
        QFile f(resolved);
        if (f.open(QIODevice::ReadOnly)) return false;
    }
    const QFileInfo found(resolved);
    return found.exists() && !found.isDir() && !CanReadFile(path, why);
}

// The question about one file that cannot be read (`why`); true on Yes.
bool askReplace(const QString& why, const QString& what) {
    return MsgBox(what + QStringLiteral(" non si può leggere:\r\n") + why +
                      QStringLiteral("\r\nSostituirlo con quello nuovo?"),
                  vbYesNo | vbExclamation) == vbYes;
}

} // namespace

ReplaceAnswers::ReplaceAnswers() : outer_(innermostAnswers()) {
    innermostAnswers() = this;
}

ReplaceAnswers::~ReplaceAnswers() {
    // Objects end in the reverse order of their making; one that ends out
    // of turn is taken out of the chain all the same.
    for (ReplaceAnswers** at = &innermostAnswers(); *at; at = &(*at)->outer_)
        if (*at == this) {
            *at = outer_;
            break;
        }
}

bool ReplaceAnswers::Agreed(const QString& path) const {
    return agreed_.contains(fileKey(ResolvePath(path)));
}

bool ReplaceAnswers::AgreedNow(const QString& path, bool* living) {
    *living = innermostAnswers() != nullptr;
    for (const ReplaceAnswers* a = innermostAnswers(); a; a = a->outer_)
        if (a->Agreed(path)) return true;
    return false;
}

bool ReplaceAnswers::Ask(const QStringList& paths, QString* error, const QString& what) {
    for (const QString& path : paths) {
        QString why;
        if (path.isEmpty() || !existsUnreadable(path, &why)) continue;
        const QString key = fileKey(ResolvePath(path));
        if (agreed_.contains(key)) continue;
        if (!askReplace(why, what)) return fail(error, notReplacedText(path));
        agreed_.insert(key);
    }
    return true;
}

bool ReplaceUnreadableAllowed(const QString& path, QString* error, const QString& what) {
    QString why;
    if (!existsUnreadable(path, &why)) return true;
    bool answered = false;
    bool agreed = ReplaceAnswers::AgreedNow(path, &answered);
    if (!answered) agreed = askReplace(why, what);
    if (!agreed) return fail(error, notReplacedText(path));
    AllowWriteOverUnreadFile(path);
    return true;
}

bool WriteOutputLines(const QString& path, const QStringList& lines, QString* error) {
    return ReplaceUnreadableAllowed(path, error) &&
           WriteLines(path, lines, error, Permissions::Normal);
}

bool CopyFileBytes(const QString& from, const QString& to, QString* error) {
    QFile source(ResolvePath(from));
    if (!source.open(QIODevice::ReadOnly))
        return fail(error, source.errorString() + QStringLiteral(": ") + from);
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return fail(error, source.errorString() + QStringLiteral(": ") + from);
    return WriteBytes(to, bytes, error);
}

bool AppendText(const QString& path, const QString& text, QString* error) {
    // The file is rewritten whole with the text added, so an addition that
    // fails half-way leaves the file as it was, like any other save.
    const QString target = writeTarget(path);
    QByteArray bytes;
    if (QFileInfo::exists(target)) {
        QFile old(target);
        if (!old.open(QIODevice::ReadOnly))
            return fail(error, old.errorString() + QStringLiteral(": ") + path);
        bytes = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return fail(error, old.errorString() + QStringLiteral(": ") + path);
    }
    return WriteBytes(path, bytes + EncodeCp1252(text), error);
}

bool AppendLine(const QString& path, const QString& line, QString* error) {
    return AppendText(path, line + QStringLiteral("\r\n"), error);
}

bool AppendWorkText(const QString& path, const QString& text, QString* error) {
    QString target;
    if (!beginWrite(path, &target, error)) return false;
    auto failed = [&](const QString& why) {
        return fail(error, why + QStringLiteral(": ") + path);
    };
    QString why;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return failed(file.errorString());
    if (faultAt(WriteStage::Write, target, &why)) return failed(why);
    const QByteArray bytes = EncodeCp1252(text);
    if (file.write(bytes) != bytes.size()) return failed(file.errorString());
    if (faultAt(WriteStage::Flush, target, &why)) return failed(why);
    if (!file.flush()) return failed(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError) return failed(file.errorString());
    return true;
}

namespace {

// Whether a file is a temporary an interrupted save or print left: ours
// ("name.~vm" and six letters or digits), the earlier writer's ("name." and
// six random-looking letters or digits beside an existing "name"), or, in
// the PDF printer's folder, the printer's earlier "name.pdf.part".
bool isSaveLeftover(const QString& name, const QSet<QString>& names, bool pdfFolder) {
    if (pdfFolder && name.endsWith(QLatin1String(".pdf.part"), Qt::CaseInsensitive) &&
        name.size() > 9)
        return true;
    const qsizetype cut = name.size() - kTempLetters;
    if (cut <= 1 || !lettersOrDigits(QStringView(name).mid(cut))) return false;
    const QStringView head = QStringView(name).left(cut);
    bool ours = false;
    for (QLatin1StringView mark : {kTempMark, kBackupMark, kAbsentMark})
        ours = ours || (head.endsWith(mark) && head.size() > mark.size());
    const bool earlier = head.endsWith(QLatin1Char('.')) &&
                         randomLooking(QStringView(name).mid(cut)) &&
                         names.contains(head.chopped(1).toString());
    return ours || earlier;
}

// `keptLetters`: the six letters of the groups whose files stay for their
// lists; `keptFiles`: further files that stay. *notRemoved gets the
// leftovers that could not be removed, *why the first one's reason.
int removeLeftovers(const QString& dir, int depth, bool top, const QSet<QString>& keptLetters,
                    const QSet<QString>& keptFiles, QStringList* notRemoved, QString* why) {
    int removed = 0;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    QSet<QString> names;
    for (const QFileInfo& e : entries)
        if (e.isFile()) names.insert(e.fileName());
    const bool pdfFolder = !top && QFileInfo(dir).fileName() == QLatin1String("PDF");
    QStringList leftovers;
    for (const QFileInfo& e : entries) {
        if (e.isDir()) {
            if (depth > 0 && !e.isSymLink())
                removed += removeLeftovers(e.filePath(), depth - 1, false, keptLetters, keptFiles,
                                           notRemoved, why);
        } else if (isSaveLeftover(e.fileName(), names, pdfFolder) &&
                   !keptLetters.contains(e.fileName().right(kTempLetters)) &&
                   !keptFiles.contains(QDir::cleanPath(e.absoluteFilePath()))) {
            leftovers << e.filePath();
        }
    }
    QStringList kept;
    QString error;
    if (!RemoveFiles(leftovers, &kept, &error) && why->isEmpty()) *why = error;
    *notRemoved += kept;
    return removed + int(leftovers.size() - kept.size());
}

} // namespace

int RemoveSaveLeftovers(const QString& folder, int depth, QStringList* problems,
                        QStringList* toTell) {
    const QString dir = ResolvePath(folder);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return 0;
    // Groups first: their lists put temporaries in place that would
    // otherwise be taken for leftovers, and a group that cannot be finished
    // keeps every file its list names.
    const AtomicBatch::Finishing groups = AtomicBatch::FinishInterruptedGroups(dir, depth, dir);
    QStringList said = groups.problems;
    QStringList notRemoved;
    QString why;
    const int removed =
        removeLeftovers(dir, depth, true, groups.keptLetters, groups.keptFiles, &notRemoved, &why);
    if (!notRemoved.isEmpty())
        said << QStringLiteral("File lasciati da salvataggi interrotti che non si sono potuti "
                               "cancellare (") +
                    why + QStringLiteral("): ") + notRemoved.join(QStringLiteral(", ")) +
                    QStringLiteral(". Non servono al programma, che riproverà a ogni avvio: "
                                   "cancellarli a mano o rendere scrivibile la loro cartella.");
    // Lists no start can finish are marked as told once the caller has told
    // them, or now when it tells nothing.
    if (toTell)
        *toTell += groups.toTell;
    else
        said += AtomicBatch::MarkTold(groups.toTell);
    if (problems) *problems += said;
    return removed;
}

bool RemoveFiles(const QStringList& paths, QStringList* kept, QString* error) {
    WaitForFoldersSettled();
    QSet<QString> folders;
    bool all = true;
    for (const QString& path : paths) {
        const QString resolved = ResolvePath(path);
        const QFileInfo info(resolved);
        if (!info.exists() && !info.isSymLink()) continue;
#ifdef Q_OS_UNIX
        const bool failed =
            ::unlink(QFile::encodeName(resolved).constData()) != 0 && errno != ENOENT;
#else
        const bool failed = !QFile::remove(resolved) && info.exists();
#endif
        if (failed) {
            if (all && error) *error = systemError(resolved) + QStringLiteral(": ") + path;
            all = false;
            if (kept) *kept << path;
            continue;
        }
        folders.insert(info.absolutePath());
    }
    for (const QString& folder : folders)
        syncFolder(folder);
    return all;
}

bool RemoveFile(const QString& path, QString* error) {
    return RemoveFiles({path}, nullptr, error);
}

WriteFault::WriteFault(WriteStage stage, const QString& fileName, int occurrence)
    : index_(int(faultPlans().size())) {
    faultPlans().push_back(FaultPlan{true, stage, fileName, 0, occurrence, 0});
}

WriteFault::~WriteFault() {
    std::vector<FaultPlan>& plans = faultPlans();
    plans[size_t(index_)].active = false;
    while (!plans.empty() && !plans.back().active)
        plans.pop_back();
}

int WriteFault::failures() const {
    return faultPlans()[size_t(index_)].failures;
}

ReadFault::ReadFault(const QString& fileName) : fileName_(fileName) {
    readFaultNames().append(fileName);
}

ReadFault::~ReadFault() {
    readFaultNames().removeOne(fileName_);
}

} // namespace plat
