#pragma once
// What every statistics list shares: fixed-width columns, the day files of a
// year folder, the choice of a range of day files, the reading of a day file
// with every unusable row accounted for, the saving of a list and the two
// list printouts.
//
// Statistics lines are made for a fixed-pitch font: every column is a text
// padded with blanks or cut to its width (PadCut); a name is padded only
// (PadTo), so it prints whole. Saved files reproduce the lines unchanged;
// printouts fit a line wider than the page by printing it smaller.

#include "core/TextTable.h"
#include "start/StartLogic.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <QHash>

#include <functional>
#include <initializer_list>
#include <vector>

// The text padded with blanks, or cut on the right, to exactly `width`
// characters.
QString PadCut(const QString& text, int width);
// Appends PadCut(text, width) to `out`.
void AppendPadCut(QString& out, const QString& text, int width);
// The text padded with blanks to `width` characters; a longer text stays
// whole and pushes the rest of the line on: names are never cut.
QString PadTo(const QString& text, int width);
// Appends PadTo(text, width) to `out`.
void AppendPadTo(QString& out, const QString& text, int width);
// Prints a statistics line at (x, y) as PrintTextAt does (the font, size and
// bold stay set), fitted to the page: a line wider than the page prints
// smaller, never cut.
void PrintStatisticsLine(double x, double y, const QString& text, const QString& font, float size,
                         bool bold);

// The fixed-pitch font of the statistics lists (Courier New, or its metric
// twin) at the given size.
QFont StatisticsListFont(double points = 8.25);

// ---- number texts ---------------------------------------------------------

// The largest weight or price, in size, that the statistics count. Ten
// million kilograms, or euros a kilogram, lies far beyond any sale, and below
// it every amount and every sum of a year keeps its cents in a double.
inline constexpr double kLargestCountableNumber = 1e7;

// True for a weight or price the statistics can count: a finite number whose
// size is below kLargestCountableNumber. Every reader below refuses the rest,
// so "1e308" or a row of nines is named as a row that cannot be counted,
// never added into a total of "inf".
bool IsCountableNumber(double value);

// A weight or price of a sale, read as every document reads it
// (ReadSaleNumber, store/SaleNumbers.h), that the statistics can count.
// False for a text that is no number (an empty text included) or no
// countable one.
bool ReadDayNumber(QStringView text, double* value);
// The shortest text of a number with at most 15 significant digits and "."
// as the decimal point.
QString WritePointNumber(double value);
// Adds the system's general number text of the value (WriteSystemNumber's
// text: up to 15 significant digits, the system's decimal character) to
// `out`, without making a string of its own for the usual plain numbers.
void AppendSystemNumber(QString& out, double value);
// The same with the system's decimal character given (read once for many).
void AppendSystemNumber(QString& out, double value, QChar decimal);
// The value of a number once written as that text and read back: what a
// table cell holds after a sum or a product is written into it.
double CellValue(double value);
// The value as "#0.00" writes it, read back: rounded to cents, halves away
// from zero, judged on its 15-digit decimal writing.
double RoundCents(double value);
// "#0.00" with the system's decimal character.
QString Format00(double value);
// A weight as the statistics show it, in every list, printout and file of
// theirs: kilos with three decimals, as weights are typed ("27,500", "80,000",
// "13,645"), the system's decimal character, halves away from zero. The
// market statistics file keeps its own writing.
QString FormatKilos(double kg);
// The same added to `out` (decimal character given, read once for many).
void AppendKilos(QString& out, double kg, QChar decimal);

// ---- the rows that cannot be counted --------------------------------------

// Rows left out of a computation because a number field is not a number, and
// day files that could not be read. Each entry names the file (or the day
// book) and the row.
class StatisticsProblems {
public:
    void addRow(const QString& where, int row, const QString& field, const QString& text);
    void addFile(const QString& path, const QString& error);
    // A work file the statistics could not write.
    void addUnwritten(const QString& path, const QString& error);
    // Names the weight and the price of a row that are not numbers (by
    // their `ok` flags); true when both are numbers.
    bool checkNumbers(const QString& where, int row, QStringView weight, bool weightOk,
                      QStringView price, bool priceOk);
    void append(const StatisticsProblems& other) { lines_ += other.lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }
    const QStringList& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // The message that lists them (at most 20 entries, then how many more).
    QString message() const;

private:
    QStringList lines_;
};

// Shows the problems in one warning box; nothing when there are none.
void ReportProblems(const StatisticsProblems& problems);

// ---- day files --------------------------------------------------------------

// True when the text is a day key "yyyymmdd" of a real calendar date.
bool IsDayKey(const QString& key);

// The day files of a year folder whose names begin with `prefix` (the year,
// or the year and the month), in name order, which is date order. Only the
// saved day files count: a name of a real date of the prefix's year (and
// month) followed by ".txt"; working copies (".dat") and any other file are
// never listed. A prefix that is not a year (and a month 01..12) lists
// nothing.
QStringList ListDayFiles(const QString& yearFolder, const QString& prefix);

// The day of a day-file name: its first eight characters as a number.
qint64 DayOfFileName(const QString& name);

// Where a range of days [from, to] lies in a list of day files.
struct FileRange {
    enum Status { Ok, NoFirstFile, EndsAfterLastFile } status = Ok;
    int first = -1; // positions in the list, from 0
    int last = -1;  // first - 1 when no file lies within the range
};
// The first file not before `from`; the last one is the file of `to`, or the
// one before the first file after `to`. A range that runs past the list's
// last file takes it when the range starts at the list's first file, and is
// refused otherwise.
FileRange ChooseFileRange(const QStringList& names, qint64 from, qint64 to);

// The text of a day file. False, with the file named in the problems, when
// it cannot be read.
bool ReadDayFileText(const QString& path, QString* text, StatisticsProblems* problems);

// Adds a line of a work file: the fields joined by TAB, then CR LF.
void AppendWorkLine(QString& out, std::initializer_list<QStringView> fields);

// The first `count` fields of a day-file line as views into it, taken as
// PopField takes them (blanks around a field dropped, except in a line's last
// field; missing fields empty).
void LineFieldViews(QStringView line, QStringView* fields, int count);

// A weight or price of a day file: ReadDayNumber, except that an empty text
// reads 0 when `emptyIsZero`: the placeholder row of a day without sales has
// no weight and no price, and counts as nothing sold rather than as a row in
// error.
bool ReadDayFileNumber(QStringView text, bool emptyIsZero, double* value);

// True for the placeholder row of a day without sales (its key field begins
// with "Modificare").
bool IsPlaceholderText(QStringView field);

// Runs read(0) .. read(count - 1), several at a time, in batches; after each
// batch, on the calling thread, progress (may be empty) gets how many have
// been read so far, so that a window can show it while the rest is read.
void ReadSideBySide(int count, const std::function<void(int)>& read,
                    const std::function<void(int)>& progress);

// The caption that shows how far the reading of the day files is:
// "<done> di <total> file letti".
QString FilesReadCaption(int done, int total);

// ---- result lines -------------------------------------------------------------

// Builds lines into blocks of a few thousand characters and hands each line
// out as a part of its block (plat::TextParts): half a million result lines
// cost a few hundred allocations instead of one each.
class LineBlocks {
public:
    explicit LineBlocks(QStringList& out) : out_(out) {}
    ~LineBlocks() { flush(); }
    LineBlocks(const LineBlocks&) = delete;
    LineBlocks& operator=(const LineBlocks&) = delete;
    // The text the next line is appended to; the line begins at its size.
    QString& begin();
    // The characters appended since begin() make one line.
    void end();
    // How many characters the current line has so far.
    qsizetype lineSize() const { return block_.size() - start_; }
    // Hands out the lines still held in the current block.
    void flush();

private:
    QStringList& out_;
    QString block_;
    std::vector<qsizetype> ends_;
    qsizetype start_ = 0;
};

// ---- saving -----------------------------------------------------------------

// The folder "Statistiche" of the program folder, created when missing.
QString StatisticsFolder();

// Writes the lines at `path` (atomically). A file already at `path` is
// replaced only when the user answers Yes to the question naming it; No
// writes nothing, says nothing more and gives false. On failure the user is
// told and the result is false; on success "fatto..." is shown.
bool SaveStatisticsFile(const QString& path, const QStringList& lines);

// The end of a "Salva" after the file chooser: with a chosen path the lines
// are written as SaveStatisticsFile writes them; a chooser closed without a
// name (Esc, "Chiudi") writes nothing and says so, never "fatto...". False
// whenever nothing was written: no name chosen, a file the user kept, or a
// write that failed (the failure was shown).
bool FinishStatisticsSave(bool chosen, const QString& path, const QStringList& lines);
// What a "Salva" whose chooser was closed without a name says.
void SayNoFileSaved();

// The result file of the monthly and range statistics and of the day
// balance: an empty line, "Saldo calcolato il " with the date and time,
// "dal: " and " al: " with the two days as "dd/mm/yyyy", an empty line, the
// list and, when given, an empty line and the closing line (the total), as
// PrintResultList prints them.
QStringList ResultFileLines(const QString& computedAt, const QString& firstKey,
                            const QString& lastKey, const QStringList& lines,
                            const QString& closing = QString());

// The current date and time "dd/mm/yyyy hh:mm".
QString ComputedAtText();

// ---- the totals of the monthly and range statistics ----------------------

// The work file "zzzztemp.txt" in the program folder.
QString PeriodTotalsTempPath();

// Reads the work file back into a table of four fields, the first `fields`
// taken from each line (the others empty). A missing or empty file gives
// the one row "Nessuno", "niente", "0", "0". Every line is read.
TextTable ReadTempTotals(const QString& path, int fields);

// The collation keys of the distinct texts of a column, by id: rows with
// few distinct texts are ordered and compared without collating each row.
class CollatedTexts {
public:
    // The id of the text (a new one for a text not met before).
    int id(const QString& text);
    // The id of a text the caller knows to be new (not looked up).
    int add(const QString& text);
    const QByteArray& key(int id) const { return keys_[size_t(id)]; }
    int size() const { return int(keys_.size()); }
    // True when the two texts compare equal (case ignored).
    bool same(int a, int b) const { return a == b || keys_[size_t(a)] == keys_[size_t(b)]; }
    // The positions of the rows (ids by row) in ascending text order; rows
    // of equal texts keep their order.
    std::vector<int> stableOrder(const std::vector<int>& rowIds) const;

private:
    QHash<QString, int> ids_;
    std::vector<QByteArray> keys_;
};

// Sorts the table by two columns as one text (joined by " - "), without
// regard to case; rows with equal keys keep their order. A one-row table is
// left unchanged.
void SortTotalsBy2Columns(TextTable& table, int k1, int k2);

// ---- printing ---------------------------------------------------------------

// The whole list of the day and period statistics: a page top of the title
// (with " pag. p di P"), the two heading lines, then R - 1 list lines a page
// (R = printable height / 5 mm rounded, less 7), 5 mm apart, in Courier New
// 12 bold. Nothing is printed for an empty list.
void PrintStatisticsList(const QString& title, const QString& heading1, const QString& heading2,
                         const QStringList& lines);

// The lines of the day and period printouts' page capacity R.
int StatisticsPageCapacity(double printableHeightMm);

// The numbered result list of the monthly and range statistics and of the
// day balance: date and time, the title, then every line numbered "000", 50
// a page, in Courier New, and the closing line (a total) after them when
// given. The document is named after `party`, or after the title when it
// is empty, and the day.
void PrintResultList(const QString& title, const QStringList& lines,
                     const QString& party = QString(), const QString& closing = QString());
