#pragma once
// A two-dimensional table of texts addressed (field, row) from 1, grown by
// rows. Rows are stored contiguously, so sorts move whole rows.
//
// A row read from a file keeps its line whole, with where each field lies in
// it: reading a day of tens of thousands of rows costs one small allocation
// a row, not one list of thirty-five texts. Reading a field never changes
// the row; the first change through a writable reference gives the row its
// own list of texts (still sharing the line's storage, Qt's copy on write).

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

class TextRow {
public:
    // Where a field lies in the row's line.
    struct Span {
        quint16 from = 0;
        quint16 size = 0;
    };
    // The longest line whose fields a row can place; a longer one is split
    // into a list.
    static constexpr qsizetype kMaxLine = 0xFFFF;

    TextRow() = default;
    // `fields` empty fields: nothing is allocated until one is changed.
    explicit TextRow(int fields) : fields_(fields > 0 ? fields : 0) {}
    // A row holding these texts.
    explicit TextRow(QStringList cells) : cells_(std::move(cells)), own_(true) {}
    // A row of `fields` fields that lie in `line` (at most kMaxLine long),
    // all empty until spans() is filled in.
    static TextRow InLine(QString line, int fields);

    TextRow(const TextRow& o);
    TextRow& operator=(const TextRow& o);
    TextRow(TextRow&&) noexcept = default;
    TextRow& operator=(TextRow&&) noexcept = default;
    // The row becomes these texts.
    TextRow& operator=(QStringList cells) { return *this = TextRow(std::move(cells)); }

    int size() const { return own_ ? int(cells_.size()) : fields_; }
    bool isEmpty() const { return size() == 0; }

    // Field i (0-based, in range), without a copy of anything.
    QStringView view(int i) const {
        if (own_) return cells_.at(i);
        if (!spans_) return {};
        const Span s = spans_[size_t(i)];
        return QStringView(line_).sliced(s.from, s.size);
    }
    // Field i (0-based, in range) as a text sharing the row's storage.
    QString at(int i) const;
    QString operator[](int i) const { return at(i); }
    // Field i, or an empty text when the row has no field i.
    QString value(int i) const { return i >= 0 && i < size() ? at(i) : QString(); }

    // The row's own texts, to change: made on first use.
    QStringList& cells();
    QString& operator[](int i) { return cells()[i]; }

    // The fields as a list of texts (sharing the row's storage).
    QStringList toList() const;

    // Where the fields lie in the line (null for a row of its own texts):
    // filled in by the reader that made the row.
    Span* spans() { return own_ ? nullptr : spans_.get(); }

    // Blanks at both ends of fields [0, count) go (the program's trim:
    // spaces only). Readers trim every field but a record's last: a line that
    // ends before its last field keeps the blanks of the field it ends with,
    // and once saved a TAB follows that field and it reads back trimmed, so
    // trimmed at once a record reads the same before and after a save.
    void trimFields(int count);

    // Empties the row. Texts that share one storage give it back at once
    // (plat::ReleaseParts) rather than one by one.
    void release();

    bool operator==(const TextRow& o) const;
    bool operator==(const QStringList& o) const;

private:
    QString line_;
    QStringList cells_;
    std::unique_ptr<Span[]> spans_;
    int fields_ = 0;
    bool own_ = false; // cells_ holds the row
};

class TextTable {
public:
    TextTable() = default;
    TextTable(int fields, int rows) { resize(fields, rows); }

    int fieldCount() const { return fields_; }
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    // ReDim: every cell empty.
    void resize(int fields, int rows) {
        fields_ = fields;
        rows_.assign(size_t(rows > 0 ? rows : 0), TextRow(fields_));
    }
    // ReDim Preserve on the row count: kept rows keep their cells.
    void resizeRows(int rows) { rows_.resize(size_t(rows > 0 ? rows : 0), TextRow(fields_)); }
    void clear() { rows_.clear(); }

    // Cells, 1-based. Out-of-range access is a programming error. A writable
    // cell gives its row its own texts; reading never does.
    QString& operator()(int field, int row) { return rows_[size_t(row - 1)][field - 1]; }
    QString operator()(int field, int row) const { return at(field, row); }
    QString at(int field, int row) const { return rows_[size_t(row - 1)].at(field - 1); }
    QStringView view(int field, int row) const { return rows_[size_t(row - 1)].view(field - 1); }
    void set(int field, int row, const QString& value) { (*this)(field, row) = value; }

    // Whole rows, 1-based.
    TextRow& row(int row) { return rows_[size_t(row - 1)]; }
    const TextRow& row(int row) const { return rows_[size_t(row - 1)]; }
    void appendRow(const QStringList& cells = {}) { rows_.push_back(made(cells)); }
    void appendRow(const TextRow& row) { rows_.push_back(fitted(row)); }
    void appendRow(TextRow&& row) {
        if (row.size() == fields_)
            rows_.push_back(std::move(row));
        else
            appendRow(static_cast<const TextRow&>(row));
    }
    void insertRow(int before, const QStringList& cells = {}) {
        rows_.insert(rows_.begin() + (before - 1), made(cells));
    }
    void removeRow(int row) { rows_.erase(rows_.begin() + (row - 1)); }

    std::vector<TextRow>& rows() { return rows_; }
    const std::vector<TextRow>& rows() const { return rows_; }

    QStringList blankRow() const { return QStringList(fields_ > 0 ? fields_ : 0); }
    // A row cut or padded to the table's field count.
    QStringList fitted(QStringList cells) const {
        while (cells.size() < fields_)
            cells.append(QString());
        while (cells.size() > fields_)
            cells.removeLast();
        return cells;
    }
    TextRow fitted(const TextRow& row) const {
        return row.size() == fields_ ? row : TextRow(fitted(row.toList()));
    }

    bool operator==(const TextTable& o) const { return fields_ == o.fields_ && rows_ == o.rows_; }

private:
    TextRow made(const QStringList& cells) const {
        return cells.isEmpty() ? TextRow(fields_) : TextRow(fitted(cells));
    }

    int fields_ = 0;
    std::vector<TextRow> rows_;
};
