#pragma once
// The range statistics: the sales of a span of days of one year, read from
// the saved day files through the work file, totalled per customer or per
// supplier (or first landing) and species; credit notes counted apart.

#include "core/TextTable.h"
#include "statistics/StatisticsCommon.h"
#include "store/TableHelpers.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The two commands of the range statistics.
enum class RangeCommand { Customer, Supplier };

// The first day each command accepts.
qint64 EarliestRangeDay(RangeCommand command);

// The checks of the two day boxes (texts trimmed by the caller).
enum class RangeDatesCheck { Ok, BadDates, DifferentYears };
RangeDatesCheck CheckRangeDates(const QString& first, const QString& last, RangeCommand command);

// The prefix of the day-file names a command lists: the year, or for the
// supplier command the year and the month when both days lie in one month.
QString RangeFilePrefix(const QString& first, const QString& last, RangeCommand command);

// Appends the rows of one day file to the work file: key (customer name,
// supplier, or first landing with `firstLanding` under the supplier
// command) TAB species TAB weight TAB price, numbers with the system's
// decimal character. Rows whose key begins with "Modificare" are skipped, and
// the supplier command skips the placeholder row of a day without sales;
// under the customer key that row counts, its empty weight and price written
// as they stand and read as 0. Rows
// whose weight or price is not a countable number are left out and named in
// the problems. False when the day file cannot be read or the work file cannot
// be written.
bool AppendRangeDayFile(const QString& path, RangeCommand command, bool firstLanding,
                        const QString& tempPath, StatisticsProblems* problems);

// The rows of the work file, their key and species texts kept once each (by
// id) and their numbers read. The weight text, which a list line shows as it
// stands, is kept in the row itself when it is short, as weights are.
struct RangeRow {
    int key = 0, species = 0; // ids of texts
    double w = 0, p = 0;
    bool credit = false;  // the price begins with "-"
    qint8 weightSize = 0; // characters in `weightChars`, or -1: text `weightId`
    char weightChars[15] = {};
    int weightId = -1;
};
class RangeRows {
public:
    // The id of a text, a new one for a text not met before.
    int id(QStringView text);
    const QString& text(int id) const { return texts_[id]; }
    // How many texts are kept (ids run from 0 to size() - 1).
    int size() const { return int(texts_.size()); }
    // Sets the weight text of a row.
    void setWeight(RangeRow& row, QStringView text);
    // Appends the weight text of a row to `out`.
    void appendWeight(QString& out, const RangeRow& row) const;
    // The ids here of the texts of `other`, by their ids there (texts not
    // met before are added).
    std::vector<int> idsOf(const RangeRows& other);
    // Adds the rows of `other` after these, their texts taken over.
    void append(const RangeRows& other);
    std::vector<RangeRow> rows;

private:
    QStringList texts_;
    // Views into the kept texts (their characters never move).
    QHash<QStringView, int> ids_;
};

// Reads the day files of a range as AppendRangeDayFile does and keeps the
// rows, so that the evaluation need not read the work file back. The work
// file's lines are gathered and added when the reading is done, one
// addition per day file, so that writing them can go on beside the
// evaluation.
class RangeReader {
public:
    RangeReader(RangeCommand command, bool firstLanding, const QString& tempPath);
    // Reads one day file; false, with the file named in the problems, when
    // it cannot be read.
    bool append(const QString& path, StatisticsProblems* problems);
    // Reads the day files as append() one after the other would, several at
    // a time: the rows, the work-file lines and the problems come out in
    // the order of `paths`. `filesRead` (may be empty) gets how many files
    // have been read so far, now and then. False when a file could not be
    // read.
    bool appendAll(const QStringList& paths, StatisticsProblems* problems,
                   const std::function<void(int)>& filesRead = {});
    // Adds the lines of the files read so far to the work file (created even
    // when they are none; untouched when no file was read). False, with the
    // work file named in the problems, when it cannot be written.
    bool writeWorkFile(StatisticsProblems* problems);
    // The rows written so far; the one row "Nessuno", "niente", "0", "0"
    // when there are none.
    RangeRows takeRows();
    // How many rows the files read so far gave.
    qsizetype rowCount() const { return qsizetype(rows_.rows.size()); }

private:
    // What one day file gives: its rows (texts of its own), its work-file
    // lines and its problems.
    struct FilePart {
        bool read = false;
        StatisticsProblems problems;
        QString work;
        RangeRows rows;
    };

    FilePart readFile(const QString& path) const;
    bool take(FilePart& part, StatisticsProblems* problems);

    RangeCommand command_;
    bool landing_;
    QString tempPath_;
    QChar foreign_;       // the foreign decimal character, read once for every thread
    QStringList pending_; // work-file lines not yet written, a text per file
    bool read_ = false;
    RangeRows rows_;
};

struct RangeResult {
    QStringList lines;
    int creditNotes = 0;
    double kilos = 0, euros = 0;
    bool hasSales = false;
};

// The evaluation of the work file's rows (key, species, weight, price):
// credit notes (price beginning with "-") counted and zeroed, amounts, order
// by key and species, the supplier command's grouping per key and species,
// then the lines: species lines when `speciesLines`, the totals and the
// credit-note count, key lines when `keyLines`.
RangeResult EvaluateRange(RangeRows rows, RangeCommand command, bool keyLines, bool speciesLines);
// The evaluation of the rows a reader kept, run while the work file is
// written (the write waits for the disk, the evaluation needs only the
// rows). A work file that cannot be written is named in the problems.
RangeResult EvaluateReadRange(RangeReader& reader, RangeCommand command, bool keyLines,
                              bool speciesLines, StatisticsProblems* problems);
// The same for the rows of a table of the work file's four fields.
RangeResult EvaluateRange(const TextTable& totals, RangeCommand command, bool keyLines,
                          bool speciesLines);

// A species line: key (30), " ", species (30), " kg = " and the weight,
// padded to 75, then "  € = " and the amount.
QString RangeSpeciesLine(const QStringList& row);
// A key line: key (30), " ", "-> ", "  € = " and the amount.
QString RangeKeyLine(const QStringList& row);

// The name a range result is proposed to be saved as: the two days joined by
// "_" for a range, the day and "_Saldo" for a day balance, then ".txt". Only
// day keys make a name (the texts become part of a path); otherwise "".
QString ResultFileNameOfRange(const QString& first, const QString& last, bool range);

// The confirmation of a command's range.
QString RangeConfirmation(RangeCommand command, const QString& firstName, const QString& lastName);
