#pragma once
// A two-dimensional table of texts addressed (field, row) from 1, grown by
// rows. Rows are stored contiguously, so sorts move whole rows.
//
// A row read from a file keeps its line as the file's Windows-1252 bytes,
// with where each field ends in it: the rows of a day share the one block of
// memory the file was read into (a byte a character, half of what the text
// takes decoded), and a field is decoded only when it is read as a text.
// Reading a field never changes the row; the first change through a writable
// reference gives the row its own list of texts, which then holds any
// character, also one the code page lacks.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <functional>
#include <optional>
#include <vector>

// A row's identity while the program runs: every row made or read gets one
// of its own, a copy or a move keeps it (a sort moves rows, a renumbering
// changes their cells: the row stays the same row), and it is never written
// to any file. A window that must act on the row the user chose keeps its
// identity rather than its position, which a sort, a delete or an add can
// give to another row. 0 names no row.
using RowId = quint32;

// One field read where it lies: Windows-1252 bytes of a line read from a
// file, or UTF-16 text. Whichever it is, it compares, hashes and reads as the
// text it stands for. Valid while the row it was read from is unchanged.
class FieldView {
public:
    constexpr FieldView() = default;
    FieldView(QStringView text) : text_(text.utf16()), size_(text.size()) {}
    FieldView(const QString& text) : FieldView(QStringView(text)) {}
    static FieldView Bytes(const char* data, qsizetype size) {
        FieldView v;
        v.bytes_ = size ? data : nullptr;
        v.size_ = size;
        return v;
    }

    // The bytes (of a field read from a line) or the text (otherwise).
    QByteArrayView bytes() const { return {bytes_, size_}; }
    QStringView text() const { return {text_, size_}; }

    bool isEmpty() const { return size_ == 0; }
    // In characters (UTF-16 units), which is also in bytes.
    qsizetype size() const { return size_; }
    char16_t at(qsizetype i) const;
    bool startsWith(QChar c) const { return size_ && at(0) == c.unicode(); }
    bool contains(QChar c) const;
    bool contains(QStringView text) const;

    QString toString() const;
    void appendTo(QString& text) const;
    // Calls f with the field as a QStringView (bytes decoded into a buffer
    // that lives as long as the call).
    template <class F> decltype(auto) withText(F&& f) const {
        if (!bytes_) return f(text());
        QVarLengthArray<char16_t, 256> decoded(size_);
        decodeTo(decoded.data());
        return f(QStringView(decoded.data(), size_));
    }
    // Writes the field as a field of a TAB-separated line (a TAB, CR or LF
    // inside it as a blank, a character outside the code page as '?') to dst,
    // which has room for size() bytes; returns the end.
    char* encodeFieldTo(char* dst) const;
    // Writes the field's characters to dst, which has room for size().
    void decodeTo(char16_t* dst) const;

    friend bool operator==(FieldView a, FieldView b);
    friend bool operator!=(FieldView a, FieldView b) { return !(a == b); }
    // Equal fields hash equal whether bytes or text.
    friend size_t qHash(FieldView v, size_t seed) noexcept;

private:
    const char* bytes_ = nullptr;
    const char16_t* text_ = nullptr;
    qsizetype size_ = 0;
};

inline size_t qHash(FieldView v) noexcept {
    return qHash(v, 0);
}

class TextRow {
    friend class TextTable;

public:
    // The longest line whose fields a row can place; a longer one is split
    // into a list.
    static constexpr qsizetype kMaxLine = 0xFFFF;

    TextRow() : id_(NewId()) {}
    // `fields` empty fields: nothing is allocated until one is changed.
    explicit TextRow(int fields) : fields_(fields > 0 ? fields : 0), id_(NewId()) {}
    // A row holding these texts.
    explicit TextRow(QStringList cells) : cells_(std::move(cells)), own_(true), id_(NewId()) {}

    TextRow(const TextRow& o) = default;
    TextRow& operator=(const TextRow& o) = default;
    TextRow(TextRow&& o) noexcept : id_(o.id_) { *this = std::move(o); }
    TextRow& operator=(TextRow&& o) noexcept;
    // The row becomes these texts, and stays the same row.
    TextRow& operator=(QStringList cells);

private:
    struct Made {
        int fields;
        RowId id;
    };

public:
    // A row of `fields` empty fields with the identity given (for the table
    // and the line reader, which take identities for many rows at once).
    explicit TextRow(Made m) : fields_(m.fields > 0 ? m.fields : 0), id_(m.id) {}

    // The row's identity (see RowId).
    RowId id() const { return id_; }
    // The row takes `id`: for a reader that reads back the rows it has just
    // written, which are the same rows (never two rows of one table).
    void adoptId(RowId id) { id_ = id; }

    int size() const { return own_ ? int(cells_.size()) : fields_; }
    bool isEmpty() const { return size() == 0; }

    // Field i (0-based, in range), without a copy of anything.
    FieldView view(int i) const {
        if (own_) return QStringView(cells_.at(i));
        if (!ends_) return {};
        return lineField(i);
    }
    // Field i (0-based, in range) as a text.
    QString at(int i) const;
    QString operator[](int i) const { return at(i); }
    // Field i, or an empty text when the row has no field i.
    QString value(int i) const { return i >= 0 && i < size() ? at(i) : QString(); }

    // The row's own texts, to change: made on first use.
    QStringList& cells();
    QString& operator[](int i) { return cells()[i]; }

    // Field i (0-based, in range) becomes `text`. A row that reads its line
    // keeps doing so, on a line of its own with the field replaced, when the
    // text reads back the same from a line (characters of the code page, no
    // TAB, CR or LF, no blank at either end) and the line holds the field:
    // a row read from a file stays in its compact form. A row whose texts
    // another row shares (a copy of its table) takes that form too, when
    // all its fields so read back the same. Otherwise the row takes its own
    // texts, as row[i] = text does.
    void setField(int i, const QString& text);

    // The fields as a list of texts.
    QStringList toList() const;

    // Whether the fields are read from a line of bytes (a row read from a
    // file and not changed since).
    bool readsLine() const { return !own_ && ends_; }
    // The line the row reads its fields from, when those fields joined by
    // TABs are that line byte for byte (its fields and no more, none with a
    // blank at an end that the row does not keep): a writer copies it whole
    // instead of field by field. Nothing otherwise.
    std::optional<QByteArrayView> lineAsJoined() const;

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

    // Appends to `rows` a row of `fields` fields for every line of the
    // Windows-1252 text in `block` (read from a file: lines end at CR LF, CR
    // or LF, text after the last line end is a last line). Field i of a line
    // is the text between its i-th and (i+1)-th TAB, blanks at both ends
    // dropped, except that the field a line ends with keeps its blanks;
    // fields the line lacks are empty and the rest of a line after its last
    // field is dropped. The rows keep their lines in the block, which grows
    // by where their fields end; a line longer than kMaxLine gives a row of
    // its own texts.
    //
    // A long block is read in pieces side by side; `made`, when given, is
    // called on a piece's thread with the positions [first, end) in `rows` of
    // the rows the piece made, once they are made (and may change them).
    using RowsMade = std::function<void(qsizetype first, qsizetype end)>;
    static void ReadLines(QByteArray& block, int fields, std::vector<TextRow>& rows,
                          const RowsMade& made = {});
    // Room for a block to keep after a kilobyte of a file's bytes so that
    // ReadLines need not move them (for lines of 32 bytes or more).
    static constexpr qsizetype RoomPerKilobyte(int fields) {
        return fields > 0 ? 1024 / 32 * fields * qsizetype(sizeof(quint16)) + 8 : 8;
    }

private:
    // A fresh identity; `count` fresh ones, the first returned.
    static RowId NewId() { return NewIds(1); }
    static RowId NewIds(qsizetype count);

    FieldView lineField(int i) const;
    bool setLineField(int i, QStringView text);
    // setField on a row whose texts another row shares: the row reads a
    // line of its own instead, when every field reads back the same from
    // one (the read form is a fraction of the texts' size, and no text is
    // copied). False, the row unchanged, otherwise.
    bool setSharedTextsAsLine(int i, QStringView text);
    void takeLine(QByteArray& block, qsizetype size, const quint16* ends);

    QByteArray line_;               // the line, in the block it was read into
    QStringList cells_;             // own_: the row's texts
    const quint16* ends_ = nullptr; // where each field ends in the line (in the block)
    int fields_ = 0;
    int trimmed_ = 0; // fields [0, trimmed_) read without blanks at both ends
    bool own_ = false;
    RowId id_ = 0;
};

class TextTable {
public:
    TextTable() = default;
    TextTable(int fields, int rows) { resize(fields, rows); }

    int fieldCount() const { return fields_; }
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    // ReDim: every cell empty; every row a new one.
    void resize(int fields, int rows) {
        fields_ = fields;
        rows_.clear();
        resizeRows(rows);
    }
    // ReDim Preserve on the row count: kept rows keep their cells (and
    // identities), added ones are new rows.
    void resizeRows(int rows);
    void clear() { rows_.clear(); }

    // Cells, 1-based. Out-of-range access is a programming error. A writable
    // cell gives its row its own texts; reading never does.
    QString& operator()(int field, int row) { return rows_[size_t(row - 1)][field - 1]; }
    QString operator()(int field, int row) const { return at(field, row); }
    QString at(int field, int row) const { return rows_[size_t(row - 1)].at(field - 1); }
    FieldView view(int field, int row) const { return rows_[size_t(row - 1)].view(field - 1); }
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

    // The position (from 1) of the row whose identity is `id`; 0 when the
    // table holds no such row.
    int rowOf(RowId id) const;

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
