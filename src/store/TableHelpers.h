#pragma once
// The helpers every text table of the program shares: counting the lines of
// a data file, taking fields off a line, copying, growing and shrinking a
// table, sorting texts, reordering a table by key columns and merging rows
// with equal keys while adding up number columns.
//
// Text order everywhere is the case-insensitive collation of the user's
// locale (plat::CompareText). Every sort is stable: rows (or items) whose
// keys compare equal keep their previous order.

#include "core/TextTable.h"
#include "platform/TextFile.h"
#include "store/SaleNumbers.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The most rows a table of the program is meant to hold (row counts were
// 16-bit). Readers never cut a file at this count: they read every line and
// warn when a file holds more.
constexpr int kMaxTableRows = 32767;

// The number of lines of a data file, by the data-file line rule (a line ends
// at CR LF, CR or LF; a last line without a line end counts; an empty file
// counts 0). Every line is counted,
// also beyond kMaxTableRows. A missing or unreadable file counts 0.
int CountFileLines(const QString& path);

// Takes the first field off a line: without a TAB the whole line is returned
// unchanged (blanks kept) and the line becomes empty; with a TAB the text
// before it is returned without its leading and trailing blanks and the line
// becomes the text after the TAB. So a record's last field keeps its blanks,
// and fields missing at the end of a line come back empty.
QString PopField(QString& line);

// The first `count` fields of a line, exactly as `count` calls of PopField
// would return them (missing fields empty, the rest of the line dropped), in
// one pass over the line. The fields of a QString line share its storage
// (plat::TextParts): a row read costs one allocation, its list of fields.
QStringList SplitFields(const QString& line, int count);
QStringList SplitFields(QStringView line, int count);
// The same, except that the last field is the whole rest of the line, blanks
// and further TABs included (how registry records are read).
QStringList SplitFieldsWithRest(const QString& line, int count);
// The fields SplitFields (or, with `restInLast`, SplitFieldsWithRest) gives,
// as a row.
TextRow SplitRow(const QString& line, int count, bool restInLast = false);

// The lines of a data file's text by the line rule of CountFileLines, as
// views into the text (the platform's splitter).
using plat::SplitLineViews;

// Reads a whole data file into a table of `fields` fields, one row per line
// (the file's bytes kept by the rows: TextRow::ReadLines, fields as
// SplitFields takes them). False, with *error set and the table untouched,
// when the file is missing or cannot be read.
bool ReadTableFile(const QString& path, int fields, TextTable* table, QString* error = nullptr);

// The line a row is written as: its fields joined by one TAB. A TAB, CR or
// LF inside a field would split the record, so each becomes a blank.
QString JoinFields(const QStringList& fields);
// The same line appended to a text.
void AppendJoinedFields(QString& text, const QStringList& fields);
void AppendJoinedFields(QString& text, const TextRow& fields);

// A field made safe to write: TAB, CR and LF become blanks.
QString CleanField(const QString& field);

// What joins the key columns of a row into the one text a sort or a merge
// compares.
inline const QString kKeyJoin = QStringLiteral(" - ");

// The rank of each collation key (plat::TextSortKeyBytes): keys that are
// equal share one rank, a key that sorts later has a higher one; ranks run
// from 0 without gaps, and *count tells how many there are.
std::vector<int> RanksOfSortKeys(const std::vector<QByteArray>& keys, int* count);
// The same ranks for the texts whose keys they would be.
std::vector<int> RanksOfSortTexts(const std::vector<QString>& texts, int* count);

// Target becomes a copy of source, same size.
void Copy2DArray(const TextTable& source, TextTable& target);

// Copies row `sourceRow` of the source into the last row of the target; when
// count is above 1 the target first grows by one row (with the source's
// number of fields) and the new row is the one written. With count 1 (or
// less) the target's existing last row is overwritten. The documents build
// their working tables with it: size the target to one row, keep a counter
// from 0, add 1 and call this for every row kept.
void AppendTableRow(const TextTable& source, int sourceRow, TextTable& target, int count);

// Removes a row (1-based); later rows move up one place. A table of one row
// is left unchanged.
void RemoveTableRow(TextTable& table, int row);

// Sorts list items low..high (indexes into the QStringList as given; callers
// with a list counted from 1 keep an unused item 0) in ascending text order.
// Equal items keep their order.
void StableSortTexts(QStringList& list, int low, int high);

// Reorders the rows by their key columns (1-based), compared as one text
// (the columns joined by " - "); rows with equal keys keep their previous
// order. A one-row table is left unchanged.
void SortTableBy1Column(TextTable& table, int k1);
void SortTableBy2Columns(TextTable& table, int k1, int k2);
void SortTableBy4Columns(TextTable& table, int k1, int k2, int k3, int k4);
// The same for any list of key columns.
void SortTableByColumns(TextTable& table, const QList<int>& keys);

// Sorts the table by its key columns, then merges every run of rows whose key
// columns hold equal texts (case ignored) into the run's first row (the one
// that came first before the call), whose sum columns become the sums of the
// run's values; the other fields of the merged rows are dropped. Values are
// read as sale numbers (ReadSaleNumber) and the sums written with the
// system's decimal character (sums as the shortest text with at most 15
// significant digits, no thousands separator).
// A table of fewer than two rows is left unchanged and unsorted.
// Every sum cell that takes part in a merge is checked first: when one does
// not hold a number, the table is left entirely unchanged and the result is
// false (and *badCell, when given, says "field,row" of the first such cell).
bool GroupTable2Keys1Sum(TextTable& table, int k1, int k2, int s1);
bool GroupTable2Keys2Sums(TextTable& table, int k1, int k2, int s1, int s2);
bool GroupTable4Keys2Sums(TextTable& table, int k1, int k2, int k3, int k4, int s1, int s2);
// How a grouping reads its sum cells: true with the value, or false when the
// cell holds no number.
using NumberReader = bool (*)(QStringView text, double* value);

// The same for any lists of key and sum columns, the sum cells read by
// `read`: unless told otherwise, as every sale number is read
// (ReadSaleNumber, store/SaleNumbers.h), so a grouping adds up a line as the
// documents read it and refuses a cell they refuse ("1.234,5", "1e3").
bool GroupTableRows(TextTable& table, const QList<int>& keys, const QList<int>& sums,
                    QString* badCell = nullptr, NumberReader read = ReadSaleNumber);
// Writes into `row` the sums of a run that merges, rows [first, end) of
// `order` (0-based rows; values[r * sums.size() + j] is sum column j of row
// r): added from the run's last row up, each partial sum passing through its
// text (at most 15 significant digits), as the row-by-row merge always left
// it. A run of fewer than two rows leaves the row as it is.
void WriteMergedSums(TextRow& row, const QList<int>& sums, const std::vector<double>& values,
                     const std::vector<int>& order, int first, int end);
// A sum written back: shortest text with at most 15 significant digits, the
// system's decimal character, no thousands separator.
QString WriteSystemNumber(double value);
