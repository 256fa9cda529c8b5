#pragma once
// A two-dimensional table of texts addressed (field, row) from 1, grown by
// rows. Rows are stored contiguously (a row is one QStringList), so sorts move
// whole rows.
//
// The cells of a table read from a file share the file's decoded text
// (plat::ReadLines, SplitFields): a row read costs one allocation, its list
// of fields, and a cell gets storage of its own only when it is changed.

#include <QString>
#include <QStringList>

#include <vector>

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
        rows_.assign(size_t(rows > 0 ? rows : 0), blankRow());
    }
    // ReDim Preserve on the row count: kept rows keep their cells.
    void resizeRows(int rows) { rows_.resize(size_t(rows > 0 ? rows : 0), blankRow()); }
    void clear() { rows_.clear(); }

    // Cells, 1-based. Out-of-range access is a programming error.
    QString& operator()(int field, int row) { return rows_[size_t(row - 1)][field - 1]; }
    const QString& operator()(int field, int row) const {
        return rows_[size_t(row - 1)][field - 1];
    }
    const QString& at(int field, int row) const { return (*this)(field, row); }
    void set(int field, int row, const QString& value) { (*this)(field, row) = value; }

    // Whole rows, 1-based.
    QStringList& row(int row) { return rows_[size_t(row - 1)]; }
    const QStringList& row(int row) const { return rows_[size_t(row - 1)]; }
    void appendRow(const QStringList& cells = {}) { rows_.push_back(fitted(cells)); }
    void insertRow(int before, const QStringList& cells = {}) {
        rows_.insert(rows_.begin() + (before - 1), fitted(cells));
    }
    void removeRow(int row) { rows_.erase(rows_.begin() + (row - 1)); }

    std::vector<QStringList>& rows() { return rows_; }
    const std::vector<QStringList>& rows() const { return rows_; }

    QStringList blankRow() const { return QStringList(fields_ > 0 ? fields_ : 0); }
    // A row cut or padded to the table's field count.
    QStringList fitted(QStringList cells) const {
        while (cells.size() < fields_)
            cells.append(QString());
        while (cells.size() > fields_)
            cells.removeLast();
        return cells;
    }

    bool operator==(const TextTable& o) const { return fields_ == o.fields_ && rows_ == o.rows_; }

private:
    int fields_ = 0;
    std::vector<QStringList> rows_;
};
