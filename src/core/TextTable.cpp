#include "core/TextTable.h"

#include "platform/Parallel.h"
#include "platform/TextFile.h"
#include "platform/TextParts.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ---- FieldView ---------------------------------------------------------------

char16_t FieldView::at(qsizetype i) const {
    return bytes_ ? plat::Cp1252Char(static_cast<unsigned char>(bytes_[i])) : text_[i];
}

bool FieldView::contains(QChar c) const {
    if (!bytes_) return text().contains(c);
    const int b = plat::Cp1252Byte(c.unicode());
    return b >= 0 && std::memchr(bytes_, b, size_t(size_)) != nullptr;
}

bool FieldView::contains(QStringView needle) const {
    if (needle.size() == 1) return contains(needle.front());
    return withText([needle](QStringView t) { return t.contains(needle); });
}

void FieldView::decodeTo(char16_t* dst) const {
    if (bytes_)
        plat::DecodeCp1252To(bytes(), dst);
    else if (size_)
        std::memcpy(dst, text_, sizeof(char16_t) * size_t(size_));
}

QString FieldView::toString() const {
    if (!bytes_) return text().toString();
    return plat::DecodeCp1252(bytes());
}

void FieldView::appendTo(QString& text) const {
    if (!size_) return;
    const qsizetype at = text.size();
    text.resize(at + size_);
    decodeTo(reinterpret_cast<char16_t*>(text.data()) + at);
}

char* FieldView::encodeFieldTo(char* dst) const {
    if (!bytes_) return plat::EncodeCp1252FieldTo(text(), dst);
    for (qsizetype i = 0; i < size_; ++i) {
        const char b = bytes_[i];
        dst[i] = (b == '\t' || b == '\r' || b == '\n') ? ' ' : b;
    }
    return dst + size_;
}

bool operator==(FieldView a, FieldView b) {
    if (a.size_ != b.size_) return false;
    if (a.bytes_ && b.bytes_) return std::memcmp(a.bytes_, b.bytes_, size_t(a.size_)) == 0;
    if (!a.bytes_ && !b.bytes_) return a.text() == b.text();
    for (qsizetype i = 0; i < a.size_; ++i)
        if (a.at(i) != b.at(i)) return false;
    return true;
}

size_t qHash(FieldView v, size_t seed) noexcept {
    // Over the characters, so that a field of bytes and the same text in
    // UTF-16 meet (a grouped table mixes rows read and rows changed).
    size_t h = seed ^ size_t(v.size_);
    if (v.bytes_) {
        for (qsizetype i = 0; i < v.size_; ++i)
            h = (h ^ plat::Cp1252Char(static_cast<unsigned char>(v.bytes_[i]))) * 0x100000001B3ull;
    } else {
        for (qsizetype i = 0; i < v.size_; ++i)
            h = (h ^ v.text_[i]) * 0x100000001B3ull;
    }
    return h;
}

// ---- TextRow -----------------------------------------------------------------

RowId TextRow::NewIds(qsizetype count) {
    // Several threads read tables at once. A 32-bit count keeps the row as
    // small as before; it would take four thousand million rows made in one
    // run for a table to meet an identity again, and 0 is skipped.
    static std::atomic<RowId> next{1};
    const RowId n = RowId(count);
    RowId first = next.fetch_add(n, std::memory_order_relaxed);
    if (first == 0 || RowId(first + n) < first)
        first = next.fetch_add(n, std::memory_order_relaxed);
    return first;
}

TextRow& TextRow::operator=(TextRow&& o) noexcept {
    line_ = std::move(o.line_);
    cells_ = std::move(o.cells_);
    ends_ = std::exchange(o.ends_, nullptr);
    fields_ = std::exchange(o.fields_, 0);
    trimmed_ = std::exchange(o.trimmed_, 0);
    own_ = std::exchange(o.own_, false);
    id_ = o.id_;
    return *this;
}

TextRow& TextRow::operator=(QStringList cells) {
    const RowId id = id_;
    *this = TextRow(std::move(cells));
    id_ = id;
    return *this;
}

namespace {

bool isBlankByte(char b) {
    return b == ' ';
}

// The bounds of field i of a line whose fields end at ends[0..]: the text
// from the TAB before it to its end, empty when the line ended before it;
// without the blanks at both ends when `trim` or when a TAB follows it.
template <class End>
std::pair<qsizetype, qsizetype> fieldBounds(const char* line, qsizetype size, const End* ends,
                                            int i, bool trim) {
    qsizetype from = i ? qsizetype(ends[i - 1]) + 1 : 0;
    qsizetype to = qsizetype(ends[i]);
    if (from >= to) return {0, 0};
    if (trim || to < size) {
        while (from < to && isBlankByte(line[from]))
            ++from;
        while (to > from && isBlankByte(line[to - 1]))
            --to;
    }
    return {from, to - from};
}

} // namespace

FieldView TextRow::lineField(int i) const {
    const auto [from, size] = fieldBounds(line_.constData(), line_.size(), ends_, i, i < trimmed_);
    return FieldView::Bytes(line_.constData() + from, size);
}

std::optional<QByteArrayView> TextRow::lineAsJoined() const {
    if (own_ || !ends_ || fields_ == 0) return std::nullopt;
    const char* line = line_.constData();
    const qsizetype size = line_.size();
    // Every field but the last ends at a TAB, the last at the line's end.
    if (qsizetype(ends_[fields_ - 1]) != size ||
        (fields_ > 1 && qsizetype(ends_[fields_ - 2]) >= size))
        return std::nullopt;
    qsizetype from = 0;
    for (int i = 0; i < fields_; ++i) {
        const qsizetype to = qsizetype(ends_[i]);
        if (to > from && (i < trimmed_ || to < size) &&
            (isBlankByte(line[from]) || isBlankByte(line[to - 1])))
            return std::nullopt;
        from = to + 1;
    }
    return QByteArrayView(line, size);
}

QString TextRow::at(int i) const {
    if (own_) return cells_.at(i);
    return view(i).toString();
}

QStringList& TextRow::cells() {
    if (!own_) {
        cells_ = toList();
        own_ = true;
        line_ = QByteArray();
        ends_ = nullptr;
        trimmed_ = 0;
    }
    return cells_;
}

void TextRow::setField(int i, const QString& text) {
    if (!setLineField(i, text) && !setSharedTextsAsLine(i, text)) cells()[i] = text;
}

namespace {

// A fresh block for a line of `size` bytes followed by where its `fields`
// fields end, in one allocation, as a block read from a file holds them.
QByteArray newLineBlock(qsizetype size, int fields, quint16** ends) {
    const qsizetype endsAt = (size + 7) & ~qsizetype(7);
    QByteArray block(endsAt + qsizetype(fields) * qsizetype(sizeof(quint16)), Qt::Uninitialized);
    *ends = reinterpret_cast<quint16*>(block.data() + endsAt);
    return block;
}

// The code page's byte of a character a line can hold as a field's text; -1
// for a TAB, CR or LF, or a character outside the code page.
int lineByte(char16_t c) {
    if (c >= 0x20 && c < 0x7F) return c;
    const int b = plat::Cp1252Byte(c);
    return b == '\t' || b == '\r' || b == '\n' ? -1 : b;
}

} // namespace

void TextRow::takeLine(QByteArray& block, qsizetype size, const quint16* ends) {
    // The row's line is the block's first `size` bytes: a view that keeps
    // the whole block alive, as the rows of a block read from a file do.
    char* const line = block.data();
    auto* const d = block.data_ptr().d_ptr();
    d->ref_.ref();
    line_ = QByteArray(QByteArray::DataPointer(d, line, size));
    ends_ = ends;
}

bool TextRow::setLineField(int i, QStringView text) {
    if (own_ || !ends_ || i < 0 || i >= fields_) return false;
    const qsizetype size = line_.size();
    const qsizetype from = i ? qsizetype(ends_[i - 1]) + 1 : 0;
    const qsizetype to = qsizetype(ends_[i]);
    // A field past the line's end would need TABs before it.
    if (from > to || to > size) return false;
    // Blanks at either end would be dropped when the field is read.
    if (!text.isEmpty() && (text.front() == u' ' || text.back() == u' ')) return false;
    const qsizetype delta = text.size() - (to - from);
    const qsizetype newSize = size + delta;
    if (newSize > kMaxLine) return false;
    quint16* ends = nullptr;
    QByteArray block = newLineBlock(newSize, fields_, &ends);
    char* const base = block.data();
    for (qsizetype k = 0; k < text.size(); ++k) {
        const int b = lineByte(text[k].unicode());
        if (b < 0) return false;
        base[from + k] = char(b);
    }
    std::memcpy(base, line_.constData(), size_t(from));
    std::memcpy(base + from + text.size(), line_.constData() + to, size_t(size - to));
    for (int f = 0; f < fields_; ++f)
        ends[f] = quint16(f < i ? ends_[f] : ends_[f] + delta);
    takeLine(block, newSize, ends);
    return true;
}

bool TextRow::setSharedTextsAsLine(int i, QStringView text) {
    // Texts the row alone holds change in place; texts another row shares
    // (a copy of the table) would all be copied for the one that changes.
    if (!own_ || cells_.isDetached() || i < 0 || i >= cells_.size()) return false;
    const int fields = int(cells_.size());
    auto field = [&](int f) { return f == i ? text : QStringView(cells_.at(f)); };
    // Every field must read back the same from the line: no blank at either
    // end (a read field has none), no TAB, CR or LF, the code page's
    // characters only.
    qsizetype size = fields - 1;
    for (int f = 0; f < fields; ++f) {
        const QStringView t = field(f);
        if (!t.isEmpty() && (t.front() == u' ' || t.back() == u' ')) return false;
        size += t.size();
    }
    if (size > kMaxLine) return false;
    quint16* ends = nullptr;
    QByteArray block = newLineBlock(size, fields, &ends);
    char* p = block.data();
    for (int f = 0; f < fields; ++f) {
        if (f) *p++ = '\t';
        for (const QChar c : field(f)) {
            const int b = lineByte(c.unicode());
            if (b < 0) return false;
            *p++ = char(b);
        }
        ends[f] = quint16(p - block.constData());
    }
    takeLine(block, size, ends);
    cells_ = QStringList();
    own_ = false;
    fields_ = fields;
    trimmed_ = fields;
    return true;
}

QStringList TextRow::toList() const {
    if (own_) return cells_;
    QStringList list(fields_);
    if (ends_) {
        // The line decoded once; the fields share its storage.
        const QString line = plat::DecodeCp1252(line_);
        plat::TextParts parts(line);
        for (int i = 0; i < fields_; ++i) {
            const auto [from, size] =
                fieldBounds(line_.constData(), line_.size(), ends_, i, i < trimmed_);
            list[i] = parts.part(QStringView(line).sliced(from, size));
        }
    }
    return list;
}

void TextRow::trimFields(int count) {
    count = std::min(count, size());
    if (own_) {
        for (int i = 0; i < count; ++i) {
            const QStringView v = cells_.at(i);
            if (v.isEmpty() || (v.front() != u' ' && v.back() != u' ')) continue;
            qsizetype from = 0, to = v.size();
            while (from < to && v[from] == u' ')
                ++from;
            while (to > from && v[to - 1] == u' ')
                --to;
            cells_[i] = cells_.at(i).mid(from, to - from);
        }
        return;
    }
    trimmed_ = std::max(trimmed_, count);
}

void TextRow::release() {
    if (own_) plat::ReleaseParts(cells_);
    *this = TextRow();
}

namespace {

// Whether the row holds `size` fields equal to field(0) .. field(size - 1).
template <class Field> bool sameFields(const TextRow& row, int size, Field field) {
    if (row.size() != size) return false;
    for (int i = 0; i < size; ++i)
        if (row.view(i) != field(i)) return false;
    return true;
}

} // namespace

bool TextRow::operator==(const TextRow& o) const {
    return sameFields(*this, o.size(), [&o](int i) { return o.view(i); });
}

bool TextRow::operator==(const QStringList& o) const {
    return sameFields(*this, int(o.size()), [&o](int i) { return FieldView(o.at(i)); });
}

// ---- TextTable ---------------------------------------------------------------

void TextTable::resizeRows(int rows) {
    const size_t n = size_t(rows > 0 ? rows : 0);
    if (n <= rows_.size()) {
        rows_.resize(n);
        return;
    }
    rows_.reserve(n);
    RowId id = TextRow::NewIds(qsizetype(n - rows_.size()));
    while (rows_.size() < n)
        rows_.emplace_back(TextRow::Made{fields_, id++});
}

int TextTable::rowOf(RowId id) const {
    if (id == 0) return 0;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].id() == id) return int(r) + 1;
    return 0;
}

// ---- reading lines -----------------------------------------------------------

namespace {

// Calls f(position) for every byte of bytes[0, n) for which `marked` holds
// (TABs, CRs, LFs: all below 0x0E), sixteen bytes at a time where they hold
// none.
template <class Marked, class F>
void forEachMarked(const char* s, qsizetype n, Marked marked, F f) {
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(b, tab), _mm_cmpeq_epi8(b, cr)), _mm_cmpeq_epi8(b, lf))));
        while (mask) {
            const qsizetype at = i + std::countr_zero(mask);
            mask &= mask - 1;
            if (marked(s[at])) f(at);
        }
    }
#endif
    for (; i < n; ++i)
        if ((s[i] == '\t' || s[i] == '\r' || s[i] == '\n') && marked(s[i])) f(i);
}

bool isLineEnd(char b) {
    return b == '\r' || b == '\n';
}

// The number of lines of bytes[0, n) by the line rule: one for every line
// end (a CR LF is one), and one for text after the last.
qsizetype countLines(const char* s, qsizetype n) {
    qsizetype lines = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const unsigned crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, cr)));
        const unsigned lfs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, lf)));
        if (!(crs | lfs)) continue;
        // A CR the next byte of which is an LF ends no line of its own.
        const unsigned beforeLf = lfs >> 1 | (i + 16 < n && s[i + 16] == '\n' ? 0x8000u : 0u);
        lines += std::popcount(lfs) + std::popcount(crs & ~beforeLf);
    }
#endif
    for (; i < n; ++i)
        if (s[i] == '\n' || (s[i] == '\r' && !(i + 1 < n && s[i + 1] == '\n'))) ++lines;
    return n > 0 && !isLineEnd(s[n - 1]) ? lines + 1 : lines;
}

// The fields of a line too long for 16-bit places, as SplitFields takes
// them.
QStringList longLineFields(const char* s, qsizetype n, int fields) {
    QStringList cells(fields);
    qsizetype pos = 0;
    std::vector<qsizetype> ends;
    for (int i = 0; i < fields; ++i) {
        const void* tab = pos < n ? std::memchr(s + pos, '\t', size_t(n - pos)) : nullptr;
        const qsizetype end = tab ? static_cast<const char*>(tab) - s : n;
        ends.push_back(end);
        pos = end + 1;
    }
    for (int i = 0; i < fields; ++i) {
        const auto [from, size] = fieldBounds(s, n, ends.data(), i, false);
        cells[i] = plat::DecodeCp1252(QByteArrayView(s + from, size));
    }
    return cells;
}

} // namespace

namespace {

// Bytes a thread reads at the least: fewer are not worth a thread.
constexpr qsizetype kMinBytesPerPiece = 256 * 1024;

// Where the first line that starts at or after `at` starts: after the next
// line end (a CR LF taken whole), or n.
qsizetype nextLineStart(const char* s, qsizetype n, qsizetype at) {
    for (; at < n; ++at) {
        if (!isLineEnd(s[at])) continue;
        return s[at] == '\r' && at + 1 < n && s[at + 1] == '\n' ? at + 2 : at + 1;
    }
    return n;
}

} // namespace

void TextRow::ReadLines(QByteArray& block, int fields, std::vector<TextRow>& rows,
                        const RowsMade& made) {
    const qsizetype n = block.size();
    fields = std::max(fields, 0);
    // The bytes in pieces of whole lines (never a CR apart from its LF),
    // read side by side: each piece counts its lines, and then makes its
    // rows, which are known to start at the lines of the pieces before it.
    const int pieces = plat::PieceCount(n, kMinBytesPerPiece);
    std::vector<qsizetype> from(size_t(pieces) + 1, n);
    from[0] = 0;
    for (int k = 1; k < pieces; ++k)
        from[size_t(k)] =
            nextLineStart(block.constData(), n, std::max(from[size_t(k) - 1], n * k / pieces));
    std::vector<qsizetype> firstLine(size_t(pieces) + 1, 0);
    plat::RunTasks(pieces, [&](int k) {
        firstLine[size_t(k) + 1] =
            countLines(block.constData() + from[size_t(k)], from[size_t(k) + 1] - from[size_t(k)]);
    });
    for (int k = 0; k < pieces; ++k)
        firstLine[size_t(k) + 1] += firstLine[size_t(k)];
    const qsizetype lines = firstLine.back();
    if (lines == 0) return;
    // Where the fields end, after the bytes: the block's storage is the
    // rows' one allocation.
    const qsizetype endsAt = (n + 7) & ~qsizetype(7);
    const qsizetype endsSize = lines * fields * qsizetype(sizeof(quint16));
    block.resize(endsAt + endsSize);
    plat::PrepareMemory(block.data() + endsAt, size_t(endsSize));
    const size_t firstRow = rows.size();
    rows.reserve(firstRow + size_t(lines));
    plat::PrepareMemory(rows.data() + firstRow, sizeof(TextRow) * size_t(lines));
    rows.insert(rows.end(), size_t(lines), TextRow(Made{0, 0}));

    const RowId firstId = NewIds(lines);
    block.detach(); // rows hold the block's storage, never raw data
    char* const base = block.data();
    auto* const allEnds = reinterpret_cast<quint16*>(base + endsAt);
    auto* const d = block.data_ptr().d_ptr();
    plat::RunTasks(pieces, [&](int k) {
        const qsizetype first = from[size_t(k)], end = from[size_t(k) + 1];
        qsizetype line = firstLine[size_t(k)];
        qsizetype start = first; // of the line
        int field = 0;           // the field the line is in
        qsizetype skip = -1;     // the LF of a CR LF
        qsizetype held = 0;
        auto endLine = [&](qsizetype at) {
            const qsizetype size = at - start;
            quint16* ends = allEnds + line * fields;
            TextRow& row = rows[firstRow + size_t(line)];
            if (size > kMaxLine) {
                row = TextRow(longLineFields(base + start, size, fields));
            } else {
                for (int f = field; f < fields; ++f)
                    ends[f] = quint16(size);
                row.line_ = QByteArray(QByteArray::DataPointer(d, base + start, size));
                row.ends_ = ends;
                row.fields_ = fields;
                ++held;
            }
            row.id_ = RowId(firstId + RowId(line));
            ++line;
            field = 0;
        };
        forEachMarked(
            base + first, end - first, [](char) { return true; },
            [&](qsizetype offset) {
                const qsizetype at = first + offset;
                if (at == skip) {
                    start = at + 1;
                    return;
                }
                if (base[at] == '\t') {
                    if (field < fields && at - start <= kMaxLine)
                        allEnds[line * fields + field++] = quint16(at - start);
                    return;
                }
                endLine(at);
                start = at + 1;
                if (base[at] == '\r' && at + 1 < end && base[at + 1] == '\n') skip = at + 1;
            });
        if (start < end) endLine(end);
        Q_ASSERT(line == firstLine[size_t(k) + 1]);
        // Each row that keeps its line holds a reference to the block: the
        // piece's are taken at once, before anyone can change a row.
        d->ref_.fetchAndAddRelaxed(int(held));
        if (made)
            made(qsizetype(firstRow) + firstLine[size_t(k)],
                 qsizetype(firstRow) + firstLine[size_t(k) + 1]);
    });
}
