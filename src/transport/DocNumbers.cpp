#include "transport/DocNumbers.h"

#include "platform/Vb.h"
#include "store/TableHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kPlaceholder = QStringLiteral("999");
constexpr qint64 kPlaceholderValue = 999;

bool holds(const QString& text, const QString& marker) {
    return text.contains(marker, Qt::CaseInsensitive);
}

// One document while the numbers are worked on: its row of the table and the
// value its number text has.
struct Entry {
    TextRow row;
    double value = 0;
    qint64 whole = 0;
};

void setNumber(Entry& e, const QString& number) {
    e.row[DocListField::Number - 1] = number;
    e.value = NumberTextValue(number);
    e.whole = DocNumberWhole(number);
}

std::vector<Entry> entriesOf(const TextTable& documents) {
    std::vector<Entry> out;
    out.reserve(size_t(documents.rowCount()));
    for (const TextRow& r : documents.rows()) {
        Entry e;
        e.row = r;
        setNumber(e, r.value(DocListField::Number - 1));
        out.push_back(std::move(e));
    }
    return out;
}

void storeEntries(TextTable& documents, std::vector<Entry>& entries) {
    auto& rows = documents.rows();
    for (size_t i = 0; i < entries.size(); ++i)
        rows[i] = std::move(entries[i].row);
}

// Number order: by value, then by the text (case ignored), which puts
// "007" before "007 (ds)" as the text order of three-digit numbers does.
bool numberBefore(const Entry& a, const Entry& b) {
    if (a.value != b.value) return a.value < b.value;
    return a.row.view(DocListField::Number - 1)
               .compare(b.row.view(DocListField::Number - 1), Qt::CaseInsensitive) < 0;
}

void sortByNumber(std::vector<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), numberBefore);
}

// Moves entry `from` (0-based) to where a stable sort would put it. Rows
// with the same key keep their order: an entry that stood before them goes
// first, one that stood after them goes last.
void resettle(std::vector<Entry>& entries, size_t from) {
    Entry moved = std::move(entries[from]);
    entries.erase(entries.begin() + ptrdiff_t(from));
    size_t to = 0;
    // Same-key rows that came before `from` stay before it; those after it
    // stay after it.
    for (to = 0; to < entries.size(); ++to) {
        const Entry& e = entries[to];
        const bool sameKey = !numberBefore(e, moved) && !numberBefore(moved, e);
        if (sameKey ? to >= from : numberBefore(moved, e)) break;
    }
    entries.insert(entries.begin() + ptrdiff_t(to), std::move(moved));
}

} // namespace

double NumberTextValue(const QString& text) {
    return plat::Val(text);
}

qint64 DocNumberWhole(const QString& text) {
    const double v = plat::RoundHalfEven(NumberTextValue(text));
    if (!std::isfinite(v)) return 0;
    if (v > 9e15) return qint64(9e15);
    if (v < -9e15) return qint64(-9e15);
    return qint64(v);
}

QString DsMarker(const QString& text) {
    return holds(text, QStringLiteral("(ds)")) ? QStringLiteral("(ds)") : QString();
}

QString DdtMarker(const QString& text) {
    return holds(text, QStringLiteral("(ddt)")) ? QStringLiteral("(ddt)") : QString();
}

QString ThreeDigits(qint64 number) {
    QString digits = QString::number(number < 0 ? -number : number);
    if (digits.size() < 3) digits = QString(3 - digits.size(), QLatin1Char('0')) + digits;
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

QString TypedNumberText(const QString& typed) {
    const QString t = plat::Trim(typed);
    bool overflow = false;
    const qint64 value = plat::CLng(NumberTextValue(t), &overflow);
    if (value < 1) return QString();
    return ThreeDigits(value) + QLatin1Char(' ') + DsMarker(t) + DdtMarker(t);
}

QString NormalisedNumberText(const QString& text) {
    const QString t = plat::Trim(text);
    if (!(NumberTextValue(t) > 0)) return text;
    return plat::Trim(ThreeDigits(DocNumberWhole(t)) + QLatin1Char(' ') + DsMarker(t) +
                      DdtMarker(t));
}

QString DocumentListLine(const TextTable& documents, int row) {
    const QString name = documents(DocListField::Customer, row) + QString(60, QLatin1Char(' '));
    return name.left(50) + QStringLiteral(" |  ") + documents(DocListField::Number, row);
}

QStringList TransportListLines(const TextTable& documents) {
    QStringList lines;
    lines.reserve(documents.rowCount());
    for (int r = 1; r <= documents.rowCount(); ++r)
        lines.append(DocumentListLine(documents, r));
    return lines;
}

TextTable EmptyDocumentTable() {
    return TextTable(DocListField::Count, 1);
}

void SortDocumentList(TextTable& documents, int column, bool ascending) {
    if (documents.rowCount() < 2) return;
    if (column == DocListField::Number) {
        std::vector<Entry> entries = entriesOf(documents);
        sortByNumber(entries);
        storeEntries(documents, entries);
    } else {
        SortTableBy1Column(documents, column);
    }
    if (!ascending) std::reverse(documents.rows().begin(), documents.rows().end());
}

void NormaliseNumbers(TextTable& documents) {
    for (int r = 1; r <= documents.rowCount(); ++r)
        documents(DocListField::Number, r) =
            NormalisedNumberText(documents(DocListField::Number, r));
}

void ApplyFirstNumber(TextTable& documents, int first) {
    const int n = documents.rowCount();
    if (n < 1) return;
    if (n == 1) {
        if (DocNumberWhole(plat::Trim(documents(DocListField::Number, 1))) != first)
            documents(DocListField::Number, 1) = ThreeDigits(first);
        return;
    }
    for (int r = 1; r <= n; ++r) {
        QString& number = documents(DocListField::Number, r);
        const double value = NumberTextValue(plat::Trim(number));
        // A number that is not above zero is no number at all; neither is one
        // below the first number of the day.
        if (value <= 0 || (first > 1 && value < first)) number = kPlaceholder;
    }
    std::vector<Entry> entries = entriesOf(documents);
    sortByNumber(entries);
    if (entries.front().whole != first) {
        setNumber(entries.back(), ThreeDigits(first));
        resettle(entries, entries.size() - 1);
    }
    storeEntries(documents, entries);
}

void RemoveDoubleNumbers(TextTable& documents) {
    std::vector<Entry> entries = entriesOf(documents);
    sortByNumber(entries);
    // Each repair turns one real number into the placeholder, which the
    // search passes over, so the pass ends.
    for (size_t i = 0; i + 1 < entries.size();) {
        const qint64 a = entries[i].whole;
        if (a != kPlaceholderValue && a == entries[i + 1].whole) {
            setNumber(entries[i + 1], kPlaceholder);
            resettle(entries, i + 1);
            continue;
        }
        ++i;
    }
    storeEntries(documents, entries);
}

void CloseNumberGaps(TextTable& documents) {
    std::vector<Entry> entries = entriesOf(documents);
    sortByNumber(entries);
    const size_t n = entries.size();
    // The highest number moves into the first gap. Two equal numbers (only
    // placeholders are left equal) would make that step repeat itself for
    // ever when the highest number already follows them; then the second
    // of the pair takes the number after the highest instead. Every step
    // removes a pair or lowers the highest number, so the pass ends.
    for (size_t i = 0; i + 1 < n;) {
        const qint64 a = entries[i].whole;
        const qint64 b = entries[i + 1].whole;
        if (b == a + 1) {
            ++i;
            continue;
        }
        if (b == a && entries[n - 1].whole != a) {
            setNumber(entries[i + 1], ThreeDigits(entries[n - 1].whole + 1));
            resettle(entries, i + 1);
        } else {
            setNumber(entries[n - 1], ThreeDigits(a + 1));
            resettle(entries, n - 1);
        }
    }
    storeEntries(documents, entries);
}

void CheckNumbering(TextTable& documents, int first) {
    NormaliseNumbers(documents);
    ApplyFirstNumber(documents, first);
    RemoveDoubleNumbers(documents);
    CloseNumberGaps(documents);
}

void NumberDocumentsFrom(TextTable& documents, qint64 first) {
    for (int r = 1; r <= documents.rowCount(); ++r)
        documents(DocListField::Number, r) = ThreeDigits(first + r - 1);
}

QString PrintMarker(bool transportDoc) {
    return transportDoc ? QStringLiteral(" (ddt)") : QStringLiteral(" (ds)");
}

bool MarkDocumentPrinted(TextTable& documents, int row, bool transportDoc) {
    if (row < 1 || row > documents.rowCount()) return false;
    const QString marker = PrintMarker(transportDoc);
    QString& number = documents(DocListField::Number, row);
    if (number.contains(marker, Qt::CaseInsensitive)) return false;
    number += marker;
    return true;
}

bool AnyNumberPrinted(const TextTable& documents) {
    for (const TextRow& r : documents.rows())
        if (r.value(DocListField::Number - 1).contains(QLatin1Char('('))) return true;
    return false;
}
