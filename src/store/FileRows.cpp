#include "store/FileRows.h"

#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes read from the file at a time; a line longer than that makes room
// for itself.
constexpr qsizetype kReadChunk = 256 * 1024;

// The first CR or LF in [p, end), or end. Sixteen bytes at a time: a day
// file's lines are hundreds of bytes long.
const char* nextLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf))));
        if (mask) return p + std::countr_zero(mask);
    }
#endif
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n') return p;
    return end;
}

QString decoded(QByteArrayView bytes) {
    return plat::DecodeCp1252(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

} // namespace

QString FileRowFields::text(int i) const {
    return decoded(bytes(i));
}

QStringView FileRowFields::text(int i, QString& scratch) const {
    const QByteArrayView b = bytes(i);
    const qsizetype n = b.size();
    scratch.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(scratch.data());
    for (qsizetype k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(b[k]);
        if (c >= 0x80) {
            scratch = decoded(b);
            break;
        }
        out[k] = char16_t(c);
    }
    return scratch;
}

int DistinctBytes::idOf(QByteArrayView bytes, bool* added) {
    const size_t h = qHash(bytes);
    if (2 * (texts_.size() + 1) > slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    for (size_t at = h & mask;; at = (at + 1) & mask) {
        const int id = slots_[at];
        if (id < 0) {
            slots_[at] = int(texts_.size());
            texts_.push_back(bytes.toByteArray());
            hashes_.push_back(h);
            if (added) *added = true;
            return slots_[at];
        }
        if (hashes_[size_t(id)] == h && texts_[size_t(id)] == bytes) {
            if (added) *added = false;
            return id;
        }
    }
}

void DistinctBytes::grow() {
    slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, -1);
    const size_t mask = slots_.size() - 1;
    for (size_t id = 0; id < texts_.size(); ++id) {
        size_t at = hashes_[id] & mask;
        while (slots_[at] >= 0)
            at = (at + 1) & mask;
        slots_[at] = int(id);
    }
}

void FileRowFields::split(QByteArrayView line, int number) {
    line_ = line;
    number_ = number;
    const char* pos = line.data();
    const char* const end = pos + line.size();
    const size_t count = fields_.size();
    size_t i = 0;
    for (; i < count && pos < end; ++i) {
        const auto* tab = static_cast<const char*>(std::memchr(pos, '\t', size_t(end - pos)));
        if (!tab) {
            // The last field keeps its blanks.
            fields_[i++] = QByteArrayView(pos, end - pos);
            break;
        }
        const char* from = pos;
        const char* to = tab;
        while (from < to && *from == ' ')
            ++from;
        while (to > from && to[-1] == ' ')
            --to;
        fields_[i] = QByteArrayView(from, to - from);
        pos = tab + 1;
    }
    for (; i < count; ++i)
        fields_[i] = QByteArrayView();
}

bool ForEachFileRow(const QString& path, int count,
                    const std::function<bool(const FileRowFields&)>& take, QString* error,
                    bool* unreadable) {
    QFile f;
    if (!plat::OpenFileForReading(path, f, error, unreadable)) return false;
    FileRowFields row(count);
    QByteArray buffer(kReadChunk, Qt::Uninitialized);
    qsizetype held = 0;
    int number = 0;
    bool going = true, end = false;
    while (going && !end) {
        if (held == buffer.size()) buffer.resize(buffer.size() * 2);
        const qint64 got = f.read(buffer.data() + held, buffer.size() - held);
        if (got < 0) break;
        end = got == 0;
        held += qsizetype(got);
        const char* const start = buffer.constData();
        const char* const stop = start + held;
        const char* p = start;
        while (p < stop) {
            const char* e = nextLineEnd(p, stop);
            // Until the file's end, a line that reaches the end of the bytes
            // may go on in the next ones (even between its CR and LF).
            if (!end && (e == stop || (*e == '\r' && e + 1 == stop))) break;
            row.split(QByteArrayView(p, e - p), ++number);
            if (!take(row)) {
                going = false;
                break;
            }
            if (e + 1 < stop && e[0] == '\r' && e[1] == '\n') ++e;
            p = std::min(e + 1, stop);
        }
        const qsizetype used = p - start;
        std::memmove(buffer.data(), start + used, size_t(held - used));
        held -= used;
    }
    return plat::FinishReadingFile(path, f, error, unreadable);
}

bool ReadGroupedFile(const QString& path, int fields, const QList<int>& keys,
                     const QList<int>& sums, TextTable* table, bool* grouped, QString* badCell,
                     QString* error) {
    // The table path, for what the streamed grouping does not settle itself:
    // rows whose keys collate equal without being equal field by field, and
    // sums that are not numbers (the rows then come back as read).
    auto plainPath = [&] {
        TextTable t;
        if (!ReadTableFile(path, fields, &t, error)) return false;
        const bool done = GroupTableRows(t, keys, sums, badCell);
        if (grouped) *grouped = done;
        if (table) *table = std::move(t);
        return true;
    };
    int widest = 0;
    for (int c : keys + sums) {
        if (c < 1 || c > fields) return plainPath();
        widest = std::max(widest, c);
    }

    // While reading: each row's key entry and sum values.
    const size_t ns = size_t(sums.size());
    // Each distinct key (its fields' bytes joined by TAB, which no field
    // holds) with the line of the first row that had it.
    DistinctBytes distinct;
    struct First {
        QByteArray line;
        int row = 0; // 0-based
    };
    std::vector<First> firsts;
    std::vector<int> entryOfRow;
    std::vector<double> values; // values[r * ns + j]: sum j of row r
    std::vector<char> numbers;  // the same cells: 1 when a number
    QByteArray key;
    QString cell;
    auto take = [&](const FileRowFields& row) {
        key.clear();
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (i) key += '\t';
            key += row.bytes(keys[i] - 1);
        }
        bool added = false;
        entryOfRow.push_back(distinct.idOf(key, &added));
        if (added) firsts.push_back({row.line().toByteArray(), row.number() - 1});
        for (size_t j = 0; j < ns; ++j) {
            double v = 0;
            numbers.push_back(ReadSaleNumber(row.text(sums[qsizetype(j)] - 1, cell), &v) ? 1 : 0);
            values.push_back(v);
        }
        return true;
    };
    if (!ForEachFileRow(path, widest, take, error)) return false;
    const int n = int(entryOfRow.size());
    const size_t ne = size_t(distinct.size());

    // Each distinct key's joined text ("k1 - k2 ...") and the fields it is
    // made of; entries whose texts join the same are one key for the order.
    std::vector<QStringList> keyTexts(ne);
    std::vector<int> joinedOf(ne);
    std::vector<QByteArray> sortKeys;
    QHash<QString, int> joinedTexts;
    for (size_t e = 0; e < ne; ++e) {
        const QByteArray& joinedBytes = distinct.at(int(e));
        for (qsizetype from = 0;;) {
            const qsizetype tab = joinedBytes.indexOf('\t', from);
            keyTexts[e].append(
                decoded(QByteArrayView(joinedBytes)
                            .sliced(from, (tab < 0 ? joinedBytes.size() : tab) - from)));
            if (tab < 0) break;
            from = tab + 1;
        }
        const QString joined = keyTexts[e].join(kKeyJoin);
        auto it = joinedTexts.constFind(joined);
        if (it == joinedTexts.constEnd()) {
            it = joinedTexts.insert(joined, int(sortKeys.size()));
            sortKeys.push_back(plat::TextSortKeyBytes(joined));
        }
        joinedOf[e] = it.value();
    }
    int ranks = 0;
    const std::vector<int> rankOfJoined = RanksOfSortKeys(sortKeys, &ranks);

    // Rows of one rank merge into one when every two of its keys are equal
    // field by field, case ignored (or join to the same text); otherwise
    // which rows merge depends on their order, and the table path decides.
    std::vector<std::vector<int>> entriesOfRank(static_cast<size_t>(ranks));
    for (size_t e = 0; e < ne; ++e)
        entriesOfRank[size_t(rankOfJoined[size_t(joinedOf[e])])].push_back(int(e));
    for (const std::vector<int>& same : entriesOfRank) {
        for (size_t a = 0; a < same.size(); ++a) {
            for (size_t b = a + 1; b < same.size(); ++b) {
                const size_t x = size_t(same[a]), y = size_t(same[b]);
                if (joinedOf[x] == joinedOf[y]) continue;
                for (qsizetype k = 0; k < keys.size(); ++k)
                    if (plat::CompareText(keyTexts[x][k], keyTexts[y][k]) != 0) return plainPath();
            }
        }
    }

    // Rows by rank, in file order within a rank.
    std::vector<int> rankOfRow(static_cast<size_t>(n));
    std::vector<int> start(size_t(ranks) + 1, 0);
    for (int r = 0; r < n; ++r) {
        rankOfRow[size_t(r)] = rankOfJoined[size_t(joinedOf[size_t(entryOfRow[size_t(r)])])];
        ++start[size_t(rankOfRow[size_t(r)]) + 1];
    }
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<int> order(static_cast<size_t>(n));
    {
        std::vector<int> next(start.begin(), start.end() - 1);
        for (int r = 0; r < n; ++r)
            order[size_t(next[size_t(rankOfRow[size_t(r)])]++)] = r;
    }
    for (int r = 0; r < n; ++r) {
        if (start[size_t(rankOfRow[size_t(r)]) + 1] - start[size_t(rankOfRow[size_t(r)])] < 2)
            continue;
        for (size_t j = 0; j < ns; ++j)
            if (!numbers[size_t(r) * ns + j]) return plainPath();
    }

    // One row per rank: the line of its first row, its sums added from the
    // bottom up, each partial sum passing through its text.
    TextTable out;
    out.resize(fields, 0);
    out.rows().reserve(size_t(ranks));
    for (int k = 0; k < ranks; ++k) {
        const int first = start[size_t(k)], last = start[size_t(k) + 1];
        const First* top = nullptr;
        for (int e : entriesOfRank[size_t(k)])
            if (!top || firsts[size_t(e)].row < top->row) top = &firsts[size_t(e)];
        TextRow row = SplitRow(plat::DecodeCp1252(top->line), fields);
        WriteMergedSums(row, sums, values, order, first, last);
        out.rows().push_back(std::move(row));
    }
    if (grouped) *grouped = true;
    if (table) *table = std::move(out);
    return true;
}
