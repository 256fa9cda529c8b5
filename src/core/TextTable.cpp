#include "core/TextTable.h"

#include "platform/TextParts.h"

#include <algorithm>
#include <cstring>

TextRow TextRow::InLine(QString line, int fields) {
    TextRow row(fields);
    row.line_ = std::move(line);
    if (row.fields_ > 0) row.spans_.reset(new Span[size_t(row.fields_)]());
    return row;
}

TextRow::TextRow(const TextRow& o)
    : line_(o.line_), cells_(o.cells_), fields_(o.fields_), own_(o.own_) {
    if (o.spans_) {
        spans_.reset(new Span[size_t(fields_)]);
        std::memcpy(spans_.get(), o.spans_.get(), sizeof(Span) * size_t(fields_));
    }
}

TextRow& TextRow::operator=(const TextRow& o) {
    if (this != &o) {
        TextRow copy(o);
        *this = std::move(copy);
    }
    return *this;
}

QString TextRow::at(int i) const {
    if (own_) return cells_.at(i);
    if (!spans_) return QString();
    return plat::SharedPart(line_, view(i));
}

QStringList& TextRow::cells() {
    if (!own_) {
        cells_ = toList();
        own_ = true;
        line_ = QString();
        spans_.reset();
    }
    return cells_;
}

QStringList TextRow::toList() const {
    if (own_) return cells_;
    QStringList list(fields_);
    if (spans_) {
        plat::TextParts parts(line_);
        for (int i = 0; i < fields_; ++i)
            list[i] = parts.part(view(i));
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
    if (!spans_) return;
    const char16_t* text = reinterpret_cast<const char16_t*>(line_.utf16());
    for (int i = 0; i < count; ++i) {
        Span& s = spans_[size_t(i)];
        while (s.size && text[s.from] == u' ') {
            ++s.from;
            --s.size;
        }
        while (s.size && text[s.from + s.size - 1] == u' ')
            --s.size;
    }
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
    return sameFields(*this, int(o.size()), [&o](int i) { return QStringView(o.at(i)); });
}
