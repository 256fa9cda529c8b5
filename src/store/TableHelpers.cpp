#include "store/TableHelpers.h"

#include "platform/TextFile.h"
#include "platform/TextParts.h"
#include "platform/Vb.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include <QHash>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ');
}

// The text between from and to (exclusive) without leading and trailing
// blanks (spaces only, as the program has always trimmed fields).
QString trimmedPart(const QString& s, qsizetype from, qsizetype to) {
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

// The distinct key tuples of a table's rows: rows whose key columns hold
// the same texts, column by column, share one entry. The key fields are
// hashed where they lie, so no joined text is made for a row whose tuple was
// seen before.
class KeyTuples {
public:
    KeyTuples(const TextTable& table, const QList<int>& keys) : rows_(table.rows()) {
        for (int k : keys)
            columns_.push_back(k - 1);
        size_t size = 16;
        while (size < 2 * rows_.size())
            size *= 2;
        slots_.assign(size, -1);
    }

    // The entry of row r's tuple (0-based row), added when new.
    int entryOf(int r) {
        const TextRow& row = rows_[size_t(r)];
        size_t h = 0;
        for (int c : columns_)
            h = h * 1000003u + qHash(row.view(c));
        const size_t mask = slots_.size() - 1;
        for (size_t at = h & mask;; at = (at + 1) & mask) {
            const int e = slots_[at];
            if (e < 0) {
                slots_[at] = int(first_.size());
                first_.push_back(r);
                hashes_.push_back(h);
                return slots_[at];
            }
            if (hashes_[size_t(e)] == h && sameTexts(first_[size_t(e)], r)) return e;
        }
    }
    int size() const { return int(first_.size()); }
    // The first row seen with entry e.
    int firstRow(int e) const { return first_[size_t(e)]; }

private:
    bool sameTexts(int a, int b) const {
        const TextRow& x = rows_[size_t(a)];
        const TextRow& y = rows_[size_t(b)];
        for (int c : columns_)
            if (x.view(c) != y.view(c)) return false;
        return true;
    }

    const std::vector<TextRow>& rows_;
    std::vector<int> columns_;
    std::vector<int> slots_; // open addressing: entry or -1
    std::vector<int> first_;
    std::vector<size_t> hashes_;
};

// The order of the rows sorted by their joined key columns (stable): entry p
// is the 0-based index of the row that goes to position p. With `ranksOut`,
// entry r is the rank of row r's key: equal for rows whose joined keys
// collate equal, higher for a key that sorts later. With `textsOut`, entry r
// tells row r's joined key text: equal numbers for equal texts.
//
// Keys repeat a lot (suppliers, customers, species), so each distinct key is
// joined and collated once, the distinct keys are sorted, and the rows are
// then placed by their key's rank, keeping their order within a rank.
std::vector<int> sortedOrder(const TextTable& table, const QList<int>& keys,
                             std::vector<int>* ranksOut = nullptr,
                             std::vector<int>* textsOut = nullptr) {
    const int n = table.rowCount();
    std::vector<int> distinctOf(static_cast<size_t>(n));
    KeyTuples tuples(table, keys);
    for (int r = 0; r < n; ++r)
        distinctOf[size_t(r)] = tuples.entryOf(r);
    // Different tuples may join to the same text ("a - b" and "c", "a" and
    // "b - c"): the joined texts are told apart once more.
    std::vector<QString> distinctTexts;
    std::vector<int> joinedOf(size_t(tuples.size()));
    QHash<QString, int> joinedTexts;
    QString joined;
    for (int e = 0; e < tuples.size(); ++e) {
        const TextRow& row = table.rows()[size_t(tuples.firstRow(e))];
        joined.clear();
        for (int i = 0; i < keys.size(); ++i) {
            if (i) joined += kKeyJoin;
            row.view(keys[i] - 1).appendTo(joined);
        }
        auto it = joinedTexts.constFind(joined);
        if (it == joinedTexts.constEnd()) {
            it = joinedTexts.insert(joined, int(distinctTexts.size()));
            distinctTexts.push_back(joined);
        }
        joinedOf[size_t(e)] = it.value();
    }
    for (int& d : distinctOf)
        d = joinedOf[size_t(d)];

    // Ranks of the distinct keys; keys that collate equal share one.
    int rankCount = 0;
    const std::vector<int> rankOf = RanksOfSortTexts(distinctTexts, &rankCount);

    // A counting sort by rank: stable.
    std::vector<int> ranks(static_cast<size_t>(n));
    std::vector<int> start(size_t(rankCount) + 1, 0);
    for (int r = 0; r < n; ++r) {
        ranks[size_t(r)] = rankOf[size_t(distinctOf[size_t(r)])];
        ++start[size_t(ranks[size_t(r)] + 1)];
    }
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<int> order(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        order[size_t(start[size_t(ranks[size_t(r)])]++)] = r;
    if (ranksOut) ranksOut->swap(ranks);
    if (textsOut) textsOut->swap(distinctOf);
    return order;
}

void applyOrder(TextTable& table, const std::vector<int>& order) {
    std::vector<TextRow>& rows = table.rows();
    std::vector<TextRow> sorted;
    sorted.reserve(rows.size());
    for (int q : order)
        sorted.push_back(std::move(rows[size_t(q)]));
    rows.swap(sorted);
}

} // namespace

std::vector<int> RanksOfSortTexts(const std::vector<QString>& texts, int* count) {
    // A collation key costs in proportion to its text's length, a
    // comparison of two texts stops at their first difference: long texts,
    // each compared about log2(n) times (a document's lines joined for its
    // merge), are compared; many or short ones get their keys.
    qsizetype length = 0;
    for (const QString& t : texts)
        length += t.size();
    const size_t n = texts.size();
    const bool compared =
        n <= 256 && double(n) * std::log2(double(std::max<size_t>(n, 2))) * 10 < double(length) * 3;
    if (!compared) {
        std::vector<QByteArray> keys;
        keys.reserve(texts.size());
        for (const QString& t : texts)
            keys.push_back(plat::TextSortKeyBytes(t));
        return RanksOfSortKeys(keys, count);
    }
    const plat::SortKeyOrder order;
    std::vector<int> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(),
              [&](int a, int b) { return order(texts[size_t(a)], texts[size_t(b)]) < 0; });
    std::vector<int> rankOf(texts.size());
    int rank = -1;
    for (size_t i = 0; i < byText.size(); ++i) {
        if (i == 0 || order(texts[size_t(byText[i - 1])], texts[size_t(byText[i])]) != 0) ++rank;
        rankOf[size_t(byText[i])] = rank;
    }
    if (count) *count = rank + 1;
    return rankOf;
}

std::vector<int> RanksOfSortKeys(const std::vector<QByteArray>& keys, int* count) {
    std::vector<int> byKey(keys.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(),
              [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    std::vector<int> rankOf(keys.size());
    int rank = -1;
    for (size_t i = 0; i < byKey.size(); ++i) {
        if (i == 0 || keys[size_t(byKey[i])] != keys[size_t(byKey[i - 1])]) ++rank;
        rankOf[size_t(byKey[i])] = rank;
    }
    if (count) *count = rank + 1;
    return rankOf;
}

int CountFileLines(const QString& path) {
    QString text;
    if (!plat::ReadTextFile(path, &text)) return 0;
    return int(plat::SplitLineViews(text).size());
}

QString PopField(QString& line) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
        QString field;
        field.swap(line);
        return field;
    }
    QString field = trimmedPart(line, 0, tab);
    line.remove(0, tab + 1);
    return field;
}

namespace {

// The position of the first TAB at or after `from` (before n), or -1. Eight
// characters at a time: a day file has thirty-four TABs a line.
qsizetype nextTab(const char16_t* s, qsizetype from, qsizetype n) {
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi16(short(u'\t'));
    for (; from + 8 <= n; from += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chars, tab)));
        if (mask) return from + std::countr_zero(mask) / 2;
    }
#endif
    for (; from < n; ++from)
        if (s[from] == u'\t') return from;
    return -1;
}

// The fields of a line as SplitFields takes them, each made a field by
// `cut` and put in out[0, count); with `restInLast` the last field is the
// whole rest of the line. Fields the line lacks are left as they are.
template <class Cut, class Field>
void splitInto(QStringView line, int count, bool restInLast, Cut cut, Field* out) {
    const auto* data = line.utf16();
    const qsizetype n = line.size();
    qsizetype pos = 0;
    for (int i = 0; i < count && pos < n; ++i) {
        const qsizetype tab = restInLast && i == count - 1 ? -1 : nextTab(data, pos, n);
        if (tab < 0) {
            // The last field keeps its blanks.
            out[i] = cut(line.sliced(pos));
            break;
        }
        qsizetype from = pos, to = tab;
        while (from < to && data[from] == u' ')
            ++from;
        while (to > from && data[to - 1] == u' ')
            --to;
        out[i] = cut(line.sliced(from, to - from));
        pos = tab + 1;
    }
}

template <class Cut> QStringList splitLine(QStringView line, int count, bool restInLast, Cut cut) {
    QStringList fields(count > 0 ? count : 0); // empty fields, one allocation
    splitInto(line, count, restInLast, cut, fields.data());
    return fields;
}

} // namespace

QStringList SplitFields(const QString& line, int count) {
    plat::TextParts parts(line);
    return splitLine(line, count, false, [&parts](QStringView v) { return parts.part(v); });
}

QStringList SplitFields(QStringView line, int count) {
    return splitLine(line, count, false, [](QStringView v) { return v.toString(); });
}

TextRow SplitRow(const QString& line, int count, bool restInLast) {
    return TextRow(restInLast ? SplitFieldsWithRest(line, count) : SplitFields(line, count));
}

QStringList SplitFieldsWithRest(const QString& line, int count) {
    plat::TextParts parts(line);
    return splitLine(line, count, true, [&parts](QStringView v) { return parts.part(v); });
}

bool ReadTableFile(const QString& path, int fields, TextTable* table, QString* error) {
    QByteArray bytes;
    if (!plat::ReadFileBytes(path, &bytes, error, nullptr, TextRow::RoomPerKilobyte(fields)))
        return false;
    TextTable t;
    t.resize(fields, 0);
    TextRow::ReadLines(bytes, fields, t.rows());
    if (table) *table = std::move(t);
    return true;
}

QString CleanField(const QString& field) {
    QString out = field;
    for (QChar& c : out)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return out;
}

namespace {

template <class Fields> void appendJoined(QString& line, const Fields& fields, qsizetype count) {
    if (count <= 0) return;
    qsizetype add = count - 1;
    for (qsizetype i = 0; i < count; ++i)
        add += FieldView(fields[i]).size();
    const qsizetype start = line.size();
    line.resize(start + add);
    char16_t* p = reinterpret_cast<char16_t*>(line.data()) + start;
    for (qsizetype i = 0; i < count; ++i) {
        if (i) *p++ = u'\t';
        const FieldView f = fields[i];
        f.decodeTo(p);
        for (char16_t* const end = p + f.size(); p < end; ++p)
            if (*p == u'\t' || *p == u'\r' || *p == u'\n') *p = u' ';
    }
}

// A row's fields by index, read where they lie.
struct RowViews {
    const TextRow& row;
    FieldView operator[](qsizetype i) const { return row.view(int(i)); }
};

} // namespace

void AppendJoinedFields(QString& line, const QStringList& fields) {
    appendJoined(line, fields, fields.size());
}

void AppendJoinedFields(QString& line, const TextRow& fields) {
    appendJoined(line, RowViews{fields}, fields.size());
}

QString JoinFields(const QStringList& fields) {
    qsizetype size = fields.size();
    for (const QString& f : fields)
        size += f.size();
    QString line;
    line.reserve(size);
    AppendJoinedFields(line, fields);
    return line;
}

void Copy2DArray(const TextTable& source, TextTable& target) {
    target = source;
}

void AppendTableRow(const TextTable& source, int sourceRow, TextTable& target, int count) {
    if (sourceRow < 1 || sourceRow > source.rowCount()) return;
    if (target.rowCount() == 0) {
        target.resize(target.fieldCount() > 0 ? target.fieldCount() : source.fieldCount(), 1);
    } else if (count > 1) {
        target.resizeRows(target.rowCount() + 1);
    }
    TextRow& dst = target.row(target.rowCount());
    const TextRow& src = source.row(sourceRow);
    if (src.size() == dst.size()) {
        dst = src;
        return;
    }
    const int nf = std::min(src.size(), dst.size());
    QStringList& cells = dst.cells();
    for (int f = 0; f < nf; ++f)
        cells[f] = src.at(f);
}

void RemoveTableRow(TextTable& table, int row) {
    if (table.rowCount() <= 1 || row < 1 || row > table.rowCount()) return;
    table.removeRow(row);
}

void StableSortTexts(QStringList& list, int low, int high) {
    if (low < 0) low = 0;
    if (high >= list.size()) high = int(list.size()) - 1;
    if (low >= high) return;
    struct Item {
        QString key;
        QString text;
    };
    std::vector<Item> items;
    items.reserve(size_t(high - low + 1));
    for (int i = low; i <= high; ++i)
        items.push_back({plat::TextSortKey(list[i]), list[i]});
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
    for (int i = low; i <= high; ++i)
        list[i] = std::move(items[size_t(i - low)].text);
}

void SortTableByColumns(TextTable& table, const QList<int>& keys) {
    if (table.rowCount() <= 1) return;
    applyOrder(table, sortedOrder(table, keys));
}

void SortTableBy1Column(TextTable& table, int k1) {
    SortTableByColumns(table, {k1});
}

void SortTableBy2Columns(TextTable& table, int k1, int k2) {
    SortTableByColumns(table, {k1, k2});
}

void SortTableBy4Columns(TextTable& table, int k1, int k2, int k3, int k4) {
    SortTableByColumns(table, {k1, k2, k3, k4});
}

namespace {

// A partial sum as the row-by-row merge always left it in its cell: written
// with at most 15 significant digits and read back.
double throughText(double value) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    double back = value;
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, back);
    return back;
}

} // namespace

void WriteMergedSums(TextRow& row, const QList<int>& sums, const std::vector<double>& values,
                     const std::vector<int>& order, int first, int end) {
    if (end - first < 2) return;
    const size_t ns = size_t(sums.size());
    for (size_t j = 0; j < ns; ++j) {
        auto value = [&](int p) { return values[size_t(order[size_t(p)]) * ns + j]; };
        double acc = value(end - 1);
        for (int p = end - 2; p >= first; --p)
            acc = throughText(value(p) + acc);
        row[sums[qsizetype(j)] - 1] = WriteSystemNumber(acc);
    }
}

QString WriteSystemNumber(double value) {
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    s.replace(QLatin1Char('.'), plat::SystemDecimalChar());
    return s;
}

bool GroupTableRows(TextTable& table, const QList<int>& keys, const QList<int>& sums,
                    QString* badCell, NumberReader read) {
    const int n = table.rowCount();
    if (n < 2) return true;
    std::vector<int> ranks, texts;
    const std::vector<int> order = sortedOrder(table, keys, &ranks, &texts);
    const std::vector<TextRow>& rows = table.rows();

    // Neighbours in the new order are merged when every key column holds
    // equal texts, case ignored. Equal texts give equal joined keys, so only
    // neighbours with equal joined keys need a look at their columns, and
    // none when their joined texts are the same.
    auto sameKeys = [&](int a, int b) {
        if (ranks[size_t(a)] != ranks[size_t(b)]) return false;
        if (texts[size_t(a)] == texts[size_t(b)]) return true;
        for (int k : keys) {
            const FieldView x = rows[size_t(a)].view(k - 1);
            const FieldView y = rows[size_t(b)].view(k - 1);
            if (x != y && plat::CompareText(x.toString(), y.toString()) != 0) return false;
        }
        return true;
    };
    // Runs of equal neighbours: [runStart[i], runStart[i + 1]).
    std::vector<int> runStart;
    runStart.reserve(size_t(n) + 1);
    runStart.push_back(0);
    for (int p = 1; p < n; ++p)
        if (!sameKeys(order[size_t(p - 1)], order[size_t(p)])) runStart.push_back(p);
    runStart.push_back(n);

    // Every sum cell of a run that merges must hold a number before anything
    // changes. The cells are read in row order, as the rows lie in memory;
    // values[r * ns + j]: sum column j of row r.
    const size_t ns = size_t(sums.size());
    std::vector<char> merges(size_t(n), 0);
    for (size_t i = 0; i + 1 < runStart.size(); ++i)
        if (runStart[i + 1] - runStart[i] >= 2)
            for (int p = runStart[i]; p < runStart[i + 1]; ++p)
                merges[size_t(order[size_t(p)])] = 1;
    std::vector<double> values(size_t(n) * ns, 0.0);
    bool allNumbers = true;
    std::vector<char> notNumber(size_t(n) * ns, 0);
    for (int r = 0; r < n; ++r) {
        if (!merges[size_t(r)]) continue;
        for (size_t j = 0; j < ns; ++j) {
            double& value = values[size_t(r) * ns + j];
            if (!rows[size_t(r)].view(sums[j] - 1).withText([&value, read](QStringView text) {
                    return read(text, &value);
                })) {
                notNumber[size_t(r) * ns + j] = 1;
                allNumbers = false;
            }
        }
    }
    if (!allNumbers) {
        // The first such cell in the new order is the one told.
        for (int p = 0; p < n; ++p) {
            const int r = order[size_t(p)];
            for (size_t j = 0; j < ns; ++j) {
                if (notNumber[size_t(r) * ns + j]) {
                    if (badCell) *badCell = QStringLiteral("%1,%2").arg(sums[j]).arg(r + 1);
                    return false;
                }
            }
        }
    }

    // One merge pass: a run collapses into its first row; its sums are added
    // from the bottom of the run up, each partial sum passing through its
    // text, as the row-by-row merge always did.
    std::vector<TextRow> merged;
    merged.reserve(runStart.size() - 1);
    std::vector<TextRow>& mrows = table.rows();
    for (size_t i = 0; i + 1 < runStart.size(); ++i) {
        const int first = runStart[i], end = runStart[i + 1];
        TextRow top = std::move(mrows[size_t(order[size_t(first)])]);
        WriteMergedSums(top, sums, values, order, first, end);
        merged.push_back(std::move(top));
    }
    mrows.swap(merged);
    for (TextRow& dropped : merged)
        dropped.release();
    return true;
}

bool GroupTable2Keys1Sum(TextTable& table, int k1, int k2, int s1) {
    return GroupTableRows(table, {k1, k2}, {s1});
}

bool GroupTable2Keys2Sums(TextTable& table, int k1, int k2, int s1, int s2) {
    return GroupTableRows(table, {k1, k2}, {s1, s2});
}

bool GroupTable4Keys2Sums(TextTable& table, int k1, int k2, int k3, int k4, int s1, int s2) {
    return GroupTableRows(table, {k1, k2, k3, k4}, {s1, s2});
}
