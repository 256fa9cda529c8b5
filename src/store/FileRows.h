#pragma once
// A data file's rows taken while the file is read, without a table or a
// text per line: the file comes in pieces of a few hundred kilobytes, each
// line's fields are found where they lie, as Windows-1252 bytes, and a field
// is decoded only when a caller asks for its text. Lines and fields follow
// the readers of TableHelpers.h: a line ends at CR LF, CR or LF; fields are
// split at TABs and lose their leading and trailing blanks, except a line's
// last field, which keeps them; fields a line lacks are empty.

#include "core/TextTable.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

// The first fields of one line of a file.
class FileRowFields {
public:
    explicit FileRowFields(int count) : fields_(size_t(count > 0 ? count : 0)) {}

    int size() const { return int(fields_.size()); }
    // Field i (0-based, in range) as it lies in the file.
    QByteArrayView bytes(int i) const { return fields_[size_t(i)]; }
    // The same field decoded.
    QString text(int i) const;
    // The same into `scratch` (its room used again from field to field),
    // seen through the view returned.
    QStringView text(int i, QString& scratch) const;
    // The whole line, without its line end.
    QByteArrayView line() const { return line_; }
    // The line's number in the file, from 1.
    int number() const { return number_; }

    // Finds the fields of `line` (the reader's own use).
    void split(QByteArrayView line, int number);

private:
    std::vector<QByteArrayView> fields_;
    QByteArrayView line_;
    int number_ = 0;
};

// Distinct byte texts (keys read from a file), numbered from 0 in the order
// they were first met.
class DistinctBytes {
public:
    // The number of `bytes`; *added (when given) tells a text met for the
    // first time, which gets the next number.
    int idOf(QByteArrayView bytes, bool* added = nullptr);
    int size() const { return int(texts_.size()); }
    const QByteArray& at(int id) const { return texts_[size_t(id)]; }

private:
    void grow();

    std::vector<QByteArray> texts_;
    std::vector<size_t> hashes_;
    std::vector<int> slots_; // open addressing: number or -1
};

// Calls `take` for every line of the file, in order, with its first `count`
// fields; `take` returns false to stop early. False, with *error set (and
// *unreadable as plat::ReadLines sets it), when the file is missing or
// cannot be read; lines already given stay given.
bool ForEachFileRow(const QString& path, int count,
                    const std::function<bool(const FileRowFields&)>& take, QString* error = nullptr,
                    bool* unreadable = nullptr);

// The table ReadTableFile(path, fields) followed by GroupTableRows(keys, sums)
// leaves, made while the file is read: per distinct key only its first row's
// line is kept, and per row its sums. *grouped tells whether the grouping
// was done; when a sum cell taking part in a merge is not a number, the table
// holds the rows as read and *badCell says which cell, as GroupTableRows
// says it. False, with *error set and the table untouched, when the file is
// missing or cannot be read.
bool ReadGroupedFile(const QString& path, int fields, const QList<int>& keys,
                     const QList<int>& sums, TextTable* table, bool* grouped = nullptr,
                     QString* badCell = nullptr, QString* error = nullptr);
