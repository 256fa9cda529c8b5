#include "store/TableHelpers.h"

#include "platform/TextFile.h"
#include "platform/Vb.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

const QString kKeyJoin = QStringLiteral(" - ");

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

// The order of the rows sorted by their joined key columns (stable): entry p
// is the 0-based index of the row that goes to position p.
std::vector<int> sortedOrder(const TextTable& table, const QList<int>& keys,
                             std::vector<QString>* keysOut = nullptr) {
    const int n = table.rowCount();
    std::vector<QString> sortKeys(static_cast<size_t>(n));
    QString joined; // reused: keeps its capacity from row to row
    for (int r = 0; r < n; ++r) {
        const QStringList& row = table.rows()[size_t(r)];
        if (keys.size() == 1) {
            sortKeys[size_t(r)] = plat::TextSortKey(row.at(keys[0] - 1));
            continue;
        }
        joined.truncate(0);
        for (int i = 0; i < keys.size(); ++i) {
            if (i) joined += kKeyJoin;
            joined += row.at(keys[i] - 1);
        }
        sortKeys[size_t(r)] = plat::TextSortKey(joined);
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return sortKeys[size_t(a)] < sortKeys[size_t(b)]; });
    if (keysOut) keysOut->swap(sortKeys);
    return order;
}

// A sum as the row-by-row merge always left it in its cell: written with at
// most 15 significant digits and read back.
double throughText(double value) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    double back = value;
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, back);
    return back;
}

void applyOrder(TextTable& table, const std::vector<int>& order) {
    std::vector<QStringList>& rows = table.rows();
    std::vector<QStringList> sorted;
    sorted.reserve(rows.size());
    for (int q : order)
        sorted.push_back(std::move(rows[size_t(q)]));
    rows.swap(sorted);
}

} // namespace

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

QString TextInterner::take(QStringView text, int field) {
    if (text.isEmpty()) return QString();
    FieldStats* stats = field >= 0 && field < kFields ? &stats_[field] : nullptr;
    if (stats && stats->bypass) return text.toString();
    // A 64-bit hash taken eight bytes at a time: cheap for the short texts
    // of a table.
    const char* bytes = reinterpret_cast<const char*>(text.data());
    size_t left = size_t(text.size()) * sizeof(QChar);
    quint64 h = quint64(text.size()) * 0x9E3779B97F4A7C15ULL;
    auto mix = [&h](quint64 w) {
        h = (h ^ w) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 31;
    };
    for (; left >= 8; left -= 8, bytes += 8) {
        quint64 w;
        std::memcpy(&w, bytes, 8);
        mix(w);
    }
    if (left) {
        quint64 w = 0;
        std::memcpy(&w, bytes, left);
        mix(w);
    }
    Slot& slot = slots_[size_t(h ^ (h >> 32)) & (kSlots - 1)];
    const bool hit = slot.hash == h && slot.text == text;
    if (!hit) {
        slot.hash = h;
        slot.text = text.toString();
    }
    if (stats) {
        // After a first stretch of lines, a field that repeats less than one
        // time in four is no longer looked up.
        ++stats->lookups;
        if (hit) ++stats->hits;
        if (stats->lookups == 512 && stats->hits * 4 < stats->lookups) stats->bypass = true;
    }
    return slot.text;
}

namespace {

// SplitFields over a view; `whole` (when given) is the line itself, shared
// when the line is one field.
QStringList splitFields(QStringView line, const QString* whole, int count, TextInterner* interner) {
    QStringList fields;
    fields.reserve(count);
    const qsizetype n = line.size();
    const QChar* data = line.data();
    auto blank = [](QChar c) { return c == QLatin1Char(' '); };
    int field = 0;
    auto text = [interner, &field](QStringView v) {
        return interner ? interner->take(v, field) : v.toString();
    };
    qsizetype pos = 0;
    bool rest = true; // the line still has text to give
    for (int i = 0; i < count; ++i) {
        field = i;
        if (!rest || pos >= n) {
            rest = false;
            fields.append(QString());
            continue;
        }
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), pos);
        if (tab < 0) {
            // The last field keeps its blanks.
            fields.append(pos == 0 && whole ? *whole : text(line.mid(pos)));
            rest = false;
            continue;
        }
        qsizetype from = pos, to = tab;
        while (from < to && blank(data[from]))
            ++from;
        while (to > from && blank(data[to - 1]))
            --to;
        fields.append(text(QStringView(data + from, to - from)));
        pos = tab + 1;
    }
    return fields;
}

} // namespace

QStringList SplitFields(const QString& line, int count, TextInterner* interner) {
    return splitFields(line, &line, count, interner);
}

QStringList SplitFields(QStringView line, int count, TextInterner* interner) {
    return splitFields(line, nullptr, count, interner);
}

bool ReadTableFile(const QString& path, int fields, TextTable* table, QString* error) {
    QString text;
    if (!plat::ReadTextFile(path, &text, error)) return false;
    const QList<QStringView> lines = SplitLineViews(text);
    TextTable t;
    t.resize(fields, 0);
    std::vector<QStringList>& rows = t.rows();
    rows.reserve(size_t(lines.size()));
    TextInterner interner;
    for (QStringView l : lines)
        rows.push_back(SplitFields(l, fields, &interner));
    if (table) *table = std::move(t);
    return true;
}

void TrimAllButLastField(QStringList& fields) {
    for (qsizetype i = 0; i + 1 < fields.size(); ++i) {
        const QString& f = fields.at(i);
        if (!f.isEmpty() && (isBlank(f.front()) || isBlank(f.back())))
            fields[i] = trimmedPart(f, 0, f.size());
    }
}

QString CleanField(const QString& field) {
    QString out = field;
    for (QChar& c : out)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return out;
}

void AppendJoinedFields(QString& line, const QStringList& fields) {
    if (fields.isEmpty()) return;
    qsizetype add = fields.size() - 1;
    for (const QString& f : fields)
        add += f.size();
    const qsizetype start = line.size();
    line.resize(start + add);
    char16_t* p = reinterpret_cast<char16_t*>(line.data()) + start;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) *p++ = u'\t';
        const QString& f = fields[i];
        const char16_t* s = reinterpret_cast<const char16_t*>(f.constData());
        for (qsizetype k = 0, n = f.size(); k < n; ++k) {
            const char16_t c = s[k];
            *p++ = (c == u'\t' || c == u'\r' || c == u'\n') ? u' ' : c;
        }
    }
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
    QStringList& dst = target.row(target.rowCount());
    const QStringList& src = source.row(sourceRow);
    const int nf = std::min(int(src.size()), int(dst.size()));
    for (int f = 0; f < nf; ++f)
        dst[f] = src[f];
}

void RemoveTableRow(TextTable& table, int row) {
    if (table.rowCount() <= 1 || row < 1 || row > table.rowCount()) return;
    table.removeRow(row);
}

void QuickSort(QStringList& list, int low, int high) {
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

bool ReadSystemNumber(const QString& text, double* value) {
    // Plain texts (digits, optionally a minus sign and the system's decimal
    // character) are read here; anything else as the VB conversion does.
    const QChar decimal = plat::SystemDecimalChar();
    const qsizetype n = text.size();
    char buffer[64];
    if (n > 0 && n < qsizetype(sizeof buffer)) {
        bool plain = true, point = false, digit = false;
        for (qsizetype i = 0; i < n && plain; ++i) {
            const QChar c = text[i];
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                buffer[i] = char(c.unicode());
                digit = true;
            } else if (c == QLatin1Char('-') && i == 0) {
                buffer[i] = '-';
            } else if (c == decimal && !point && digit) {
                buffer[i] = '.';
                point = true;
            } else {
                plain = false;
            }
        }
        if (plain && digit && text[n - 1] != decimal) {
            double v = 0;
            const auto read = std::from_chars(buffer, buffer + n, v);
            if (read.ec == std::errc() && read.ptr == buffer + n) {
                if (value) *value = v;
                return true;
            }
        }
    }
    return plat::ToDouble(text, value);
}

QString WriteSystemNumber(double value) {
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    s.replace(QLatin1Char('.'), plat::SystemDecimalChar());
    return s;
}

bool GroupTableRows(TextTable& table, const QList<int>& keys, const QList<int>& sums,
                    QString* badCell) {
    const int n = table.rowCount();
    if (n < 2) return true;
    std::vector<QString> sortKeys;
    const std::vector<int> order = sortedOrder(table, keys, &sortKeys);
    const std::vector<QStringList>& rows = table.rows();

    // Neighbours in the new order are merged when every key column holds
    // equal texts, case ignored. Equal texts give equal joined keys, so only
    // neighbours with equal joined keys need a look at their columns.
    auto sameKeys = [&](int a, int b) {
        if (sortKeys[size_t(a)] != sortKeys[size_t(b)]) return false;
        for (int k : keys) {
            const QString& x = rows[size_t(a)].at(k - 1);
            const QString& y = rows[size_t(b)].at(k - 1);
            if (x != y && plat::CompareText(x, y) != 0) return false;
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
    // changes. values[p * ns + j]: sum column j of the row at new position p.
    const size_t ns = size_t(sums.size());
    std::vector<double> values(size_t(n) * ns, 0.0);
    for (size_t i = 0; i + 1 < runStart.size(); ++i) {
        if (runStart[i + 1] - runStart[i] < 2) continue;
        for (int p = runStart[i]; p < runStart[i + 1]; ++p) {
            const int r = order[size_t(p)];
            for (size_t j = 0; j < ns; ++j) {
                if (!ReadSystemNumber(rows[size_t(r)].at(sums[j] - 1),
                                      &values[size_t(p) * ns + j])) {
                    if (badCell) *badCell = QStringLiteral("%1,%2").arg(sums[j]).arg(r + 1);
                    return false;
                }
            }
        }
    }

    // One merge pass: a run collapses into its first row; its sums are added
    // from the bottom of the run up, each partial sum passing through its
    // text, as the row-by-row merge always did.
    std::vector<QStringList> merged;
    merged.reserve(runStart.size() - 1);
    std::vector<QStringList>& mrows = table.rows();
    for (size_t i = 0; i + 1 < runStart.size(); ++i) {
        const int first = runStart[i], end = runStart[i + 1];
        QStringList top = std::move(mrows[size_t(order[size_t(first)])]);
        if (end - first >= 2) {
            for (size_t j = 0; j < ns; ++j) {
                double acc = values[size_t(end - 1) * ns + j];
                for (int p = end - 2; p >= first; --p)
                    acc = throughText(values[size_t(p) * ns + j] + acc);
                top[sums[int(j)] - 1] = WriteSystemNumber(acc);
            }
        }
        merged.push_back(std::move(top));
    }
    mrows.swap(merged);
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
