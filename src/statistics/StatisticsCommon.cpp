/*
 * Holds what the statistics windows share: padding and number writing, day-file listing and
 * reading, the problem list, sorting of totals, and saving and printing of results. Day-file lines
 * are split into views and their numbers checked; cells that cannot be counted are gathered in a
 * StatisticsProblems and shown together in one message. Amounts are rounded and written from their
 * 15-digit decimal form, so that small binary remainders do not reach the output. Work files hold
 * tab-separated lines, which ReadTempTotals reads back into rows for sorting. The printing
 * functions share the current printer and set its font as they go, so they must not run at the
 * same time.
 */
#include "statistics/StatisticsCommon.h"

#include "core/Dates.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Startup.h"
#include "platform/Dialogs.h"
#include "platform/Parallel.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "platform/TextParts.h"
#include "platform/Vb.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string_view>
#include <thread>

// Gives a column of exactly `width` characters: at width 5, "ab" gets three spaces and "abcdefg"
// becomes "abcde".
QString PadCut(const QString& text, int width) {
    if (text.size() >= width) return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

// Unlike PadCut, a text longer than `width` is kept whole, so the columns after it move to the
// right.
QString PadTo(const QString& text, int width) {
    if (text.size() >= width) return text;
    return text + QString(width - text.size(), QLatin1Char(' '));
}

// Same result as adding PadTo's text, but the spaces are written straight into `out` without a
// string in between.
void AppendPadTo(QString& out, const QString& text, int width) {
    out += text;
    if (text.size() < width) out.resize(out.size() + width - text.size(), QLatin1Char(' '));
}

void PrintStatisticsLine(double x, double y, const QString& text, const QString& font, float size,
                         bool bold) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontName(font);
    p.setFontSize(size);
    // With x = 10 on a page 210 wide, the text gets 190. The lower limit of 1 keeps the width
    // positive when x takes up the page.
    p.setFontBold(bold);
    // Up to the right margin, as wide as the left one.
    PrintFittedText(x, y, std::max(1.0, p.ScaleWidth() - 2 * x), text);
    // The size stays the one asked for, as after PrintTextAt.
    p.setFontSize(size);
}

// The appending form of PadCut: `out` grows by exactly `width` characters, whether the text is cut
// or padded.
void AppendPadCut(QString& out, const QString& text, int width) {
    if (text.size() >= width) {
        out += QStringView(text).left(width);
        return;
    }
    out += text;
    out.resize(out.size() + width - text.size(), QLatin1Char(' '));
}

QFont StatisticsListFont(double points) {
    QFont f(plat::PrinterFontFamily(QStringLiteral("Courier New")));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    return f;
}

// Refuses NaN and both infinities as well as sizes at or above the limit, so that one bad cell
// cannot spoil a whole total.
bool IsCountableNumber(double value) {
    return std::isfinite(value) && std::fabs(value) < kLargestCountableNumber;
}

// `value` is written only on success; on failure the caller's number stays as it was.
bool ReadDayNumber(QStringView text, double* value) {
    double v = 0;
    if (!ReadSaleNumber(text, &v) || !IsCountableNumber(v)) return false;
    *value = v;
    return true;
}

// Writes with a point whatever the system's decimal character is. Fifteen digits hide binary
// remainders: 0.1 + 0.2 gives "0.3", and 1e20 gives "1E+20".
QString WritePointNumber(double value) {
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

namespace {

// When the value's 15-digit writing is a decimal of at most six places (any
// weight times any price of the day files), that decimal times a million.
// The value lies within two units of its last binary place of that decimal,
// far nearer than half a unit of the 15th digit, so the decimal is the
// value's 15-digit writing.
bool SixPlaces(double value, long long* micros) {
    const double size = std::fabs(value);
    // Written as a negation so that NaN is refused too. Below 1e9 the scaled number stays under
    // 1e15, where a double holds whole numbers exactly.
    if (!(size < 1e9)) return false;
    const double scaled = std::nearbyint(value * 1e6);
    // 0.1 + 0.2 differs from 0.3 by about 6e-17, within the 9e-17 allowed, and gives 300000. One
    // third differs from 0.333333 by about 3e-7 and is refused.
    if (std::fabs(value - scaled / 1e6) > 3e-16 * size) return false;
    *micros = static_cast<long long>(scaled);
    return true;
}

} // namespace

// Gives the number that would come back if the value were written with 15 digits and read again,
// so 0.1 + 0.2 becomes 0.3. The usual amounts take the short way through SixPlaces and need no
// text.
double CellValue(double value) {
    long long micros = 0;
    if (SixPlaces(value, &micros)) return double(micros) / 1e6;
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (written.ec != std::errc()) return value;
    double back = value;
    std::from_chars(buffer, written.ptr, back);
    return back;
}

void AppendSystemNumber(QString& out, double value) {
    AppendSystemNumber(out, value, plat::SystemDecimalChar());
}

void AppendSystemNumber(QString& out, double value, QChar decimal) {
    if (value == 0) value = 0; // the general writer has no "-0"
    long long micros = 0;
    // Below 0.0001 the general writer turns to an exponent.
    if (SixPlaces(value, &micros) && (value == 0 || std::fabs(value) >= 1e-4)) {
        // The digits are written from the end of the buffer backwards. For 12.5 the millionths are
        // 12500000; five zeros are dropped, leaving 125 with one place, so "5", the point, "2" and
        // "1" are written in turn.
        char digits[32];
        char* end = digits + sizeof digits;
        char* p = end;
        unsigned long long rest = static_cast<unsigned long long>(micros < 0 ? -micros : micros);
        int places = 6;
        while (places > 0 && rest % 10 == 0) { // trailing zeros are not written
            rest /= 10;
            --places;
        }
        for (int i = 0; i < places; ++i, rest /= 10)
            *--p = char('0' + rest % 10);
        if (places > 0) *--p = '.';
        // Runs at least once, so that a value below one gets its leading zero ("0.5") and zero
        // itself is written as "0".
        do {
            *--p = char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (micros < 0) *--p = '-';
        const qsizetype at = out.size();
        out.resize(at + qsizetype(end - p));
        QChar* dst = out.data() + at;
        for (; p != end; ++p)
            *dst++ = *p == '.' ? decimal : QChar(QLatin1Char(*p));
        return;
    }
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    const std::string_view text(buffer, size_t(written.ptr - buffer));
    // Exponents, infinities and NaN take the general writer's spelling.
    if (written.ec != std::errc() || text.find_first_of("eEni") != std::string_view::npos) {
        QString text = WriteSystemNumber(value);
        // The general writer uses the system's decimal character; it is exchanged for the one the
        // caller asked for.
        text.replace(plat::SystemDecimalChar(), decimal);
        out += text;
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + qsizetype(text.size()));
    QChar* dst = out.data() + at;
    for (char c : text)
        *dst++ = c == '.' ? decimal : QChar(QLatin1Char(c));
}

// Rounds on the written digits because the binary value can lie just under a half: 1.005 times 100
// is slightly less than 100.5 and would round to 1.00. Here the digits "1.005" give 100 cents, and
// the third decimal, 5, raises them to 101, so 1.01.
double RoundCents(double value) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (written.ec != std::errc()) return std::round(value * 100.0) / 100.0;
    const std::string_view text(buffer, size_t(written.ptr - buffer));
    // Exponents, infinities and NaN have no plain digits to walk through. Plain writings have at
    // most 15 digits before the point, so the cents below fit a long long.
    if (text.find_first_of("eEn") != std::string_view::npos)
        return std::round(value * 100.0) / 100.0;
    // Halves away from zero on the decimal digits, as the number formatting does.
    const bool negative = text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    const size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    long long cents = 0;
    for (char c : whole)
        cents = cents * 10 + (c - '0');
    // A missing decimal counts as 0: "3.5" gives 350 cents and "3" gives 300.
    for (size_t i = 0; i < 2; ++i)
        cents = cents * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (fraction.size() > 2 && fraction[2] >= '5') ++cents;
    // Keeps a small negative value such as -0.001 from coming out as minus zero.
    if (cents == 0) return 0.0;
    return (negative ? -double(cents) : double(cents)) / 100.0;
}

// Rounds to whole grams first and then writes whole numbers: 12.3456 becomes 12346 grams and, with
// a comma, "12,346". The sign is taken from the rounded grams, so -0.0004 is written without a
// minus.
void AppendKilos(QString& out, double kg, QChar decimal) {
    const double grams = std::round(kg * 1000);
    // Up to 9e15 a double still holds each whole gram exactly and the conversion to qint64 fits.
    // Larger values, infinities and NaN go to the general formatter.
    if (!std::isfinite(grams) || std::fabs(grams) > 9e15) {
        out += plat::Format(kg, QStringLiteral("#0.000"));
        return;
    }
    const qint64 g = qint64(grams);
    const qint64 whole = (g < 0 ? -g : g) / 1000, rest = (g < 0 ? -g : g) % 1000;
    if (g < 0) out += QLatin1Char('-');
    out += QString::number(whole);
    out += decimal;
    // The three digits are written one by one to keep leading zeros: 5 grams give "005" after the
    // decimal character.
    out += QLatin1Char(char('0' + rest / 100));
    out += QLatin1Char(char('0' + rest / 10 % 10));
    out += QLatin1Char(char('0' + rest % 10));
}

QString FormatKilos(double kg) {
    QString out;
    AppendKilos(out, kg, plat::SystemDecimalChar());
    return out;
}

QString Format00(double value) {
    return plat::Format(value, QStringLiteral("#0.00"));
}

void StatisticsProblems::addRow(const QString& where, int row, const QString& field,
                                const QString& text) {
    // The cell's text goes in last, in one step with the field name, so that a "%1" typed in the
    // cell is not taken for a place still to be filled.
    lines_.append(QStringLiteral("%1 riga %2: %3 \"%4\" non è un numero")
                      .arg(where)
                      .arg(row)
                      .arg(field, text));
}

// Names both cells when both are bad, rather than stopping at the weight, so the user sees
// everything wrong with the row at once.
bool StatisticsProblems::checkNumbers(const QString& where, int row, QStringView weight,
                                      bool weightOk, QStringView price, bool priceOk) {
    if (!weightOk) addRow(where, row, QStringLiteral("peso"), weight.toString());
    if (!priceOk) addRow(where, row, QStringLiteral("prezzo"), price.toString());
    return weightOk && priceOk;
}

void StatisticsProblems::addFile(const QString& path, const QString& error) {
    lines_.append(QStringLiteral("%1: non leggibile (%2)").arg(path, error));
}

void StatisticsProblems::addUnwritten(const QString& path, const QString& error) {
    lines_.append(QStringLiteral("%1: non scritto (%2)").arg(path, error));
}

// Shows at most 20 lines to keep the message box on the screen: of 25 problems, 20 are listed and
// the last line says that 5 more exist.
QString StatisticsProblems::message() const {
    constexpr int kShown = 20;
    QStringList out{QStringLiteral("Dati non conteggiati:")};
    for (int i = 0; i < lines_.size() && i < kShown; ++i)
        out.append(lines_[i]);
    if (lines_.size() > kShown)
        out.append(QStringLiteral("... e altre %1 righe").arg(lines_.size() - kShown));
    return out.join(Vals().NewLine);
}

void ReportProblems(const StatisticsProblems& problems) {
    if (problems.isEmpty()) return;
    plat::MsgBox(problems.message(), plat::vbExclamation);
}

bool IsDayKey(const QString& key) {
    if (key.size() != 8) return false;
    // Digits are tested one by one because toInt would also take a sign or spaces. The date check
    // then refuses days such as "20240230".
    for (QChar c : key)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return QDate(key.left(4).toInt(), key.mid(4, 2).toInt(), key.mid(6, 2).toInt()).isValid();
}

QStringList ListDayFiles(const QString& yearFolder, const QString& prefix) {
    const bool withMonth = prefix.size() == 6;
    if (!IsYearText(prefix.left(4)) || (prefix.size() != 4 && !withMonth)) return {};
    if (withMonth) {
        bool ok = false;
        const int month = prefix.mid(4, 2).toInt(&ok);
        // toInt would read "+3" as month 3, so the first character of the month must itself be a
        // digit.
        if (!ok || month < 1 || month > 12 || !prefix.at(4).isDigit()) return {};
    }
    QStringList out;
    const QString pattern =
        prefix + QString(8 - prefix.size(), QLatin1Char('?')) + QStringLiteral(".txt");
    for (const QString& name : plat::ListFolder(yearFolder, pattern, plat::ListKind::Files)) {
        // The pattern alone does not prove a day file: the name must be eight characters and
        // ".txt", and those eight must form a real date.
        if (name.size() != 12 || !name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
            continue;
        if (IsDayKey(name.left(8))) out.append(name);
    }
    return out;
}

qint64 DayOfFileName(const QString& name) {
    return qint64(plat::Val(name.left(8)));
}

// Expects the names in rising day order. With files for the 5th, 7th and 10th, a span from the 6th
// to the 8th starts at the 7th, and the 10th, being past the end, makes the 7th the last as well.
// When the whole span falls between two files, `last` comes out one below `first`, which means an
// empty range.
FileRange ChooseFileRange(const QStringList& names, qint64 from, qint64 to) {
    FileRange r;
    const int n = int(names.size());
    for (int i = 0; i < n; ++i) {
        if (DayOfFileName(names[i]) >= from) {
            r.first = i;
            break;
        }
    }
    if (r.first < 0) {
        r.status = FileRange::NoFirstFile;
        return r;
    }
    for (int i = r.first; i < n; ++i) {
        const qint64 day = DayOfFileName(names[i]);
        if (day == to) {
            r.last = i;
            return r;
        }
        if (day > to) {
            r.last = i - 1;
            return r;
        }
    }
    // No file reaches the end day. The span then runs to the last file only if it starts at the
    // first one; otherwise the status tells the caller that the end lies beyond the files.
    if (r.first == 0) {
        r.last = n - 1;
        return r;
    }
    r.status = FileRange::EndsAfterLastFile;
    return r;
}

// `problems` may be null when the caller does not want the failure recorded; the return value
// still tells of it.
bool ReadDayFileText(const QString& path, QString* text, StatisticsProblems* problems) {
    QString error;
    if (plat::ReadTextFile(path, text, &error)) return true;
    if (problems) problems->addFile(path, error);
    return false;
}

// Puts tabs between the fields and a line end after them. The fields are not escaped, so a tab
// inside one would shift the fields after it when the line is read back.
void AppendWorkLine(QString& out, std::initializer_list<QStringView> fields) {
    bool first = true;
    for (QStringView field : fields) {
        if (!first) out += QLatin1Char('\t');
        out += field;
        first = false;
    }
    out += QLatin1String("\r\n");
}

// The views point into the line's own characters and are valid only as long as those are. Fields
// ended by a tab lose their outer spaces, while a last field without one is kept as it stands: " a
// ", a tab and "b " give "a", "b " and empty views for the remaining fields.
void LineFieldViews(QStringView line, QStringView* fields, int count) {
    const qsizetype n = line.size();
    const QChar* data = line.data();
    qsizetype pos = 0;
    bool rest = true;
    for (int i = 0; i < count; ++i) {
        if (!rest || pos >= n) {
            rest = false;
            fields[i] = QStringView();
            continue;
        }
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), pos);
        if (tab < 0) {
            fields[i] = line.mid(pos);
            rest = false;
            continue;
        }
        qsizetype from = pos, to = tab;
        while (from < to && data[from] == QLatin1Char(' '))
            ++from;
        while (to > from && data[to - 1] == QLatin1Char(' '))
            --to;
        fields[i] = QStringView(data + from, to - from);
        pos = tab + 1;
    }
}

// With `emptyIsZero` a blank cell counts as 0 instead of being reported; a cell holding anything
// else must still be a countable number.
bool ReadDayFileNumber(QStringView text, bool emptyIsZero, double* value) {
    if (emptyIsZero && text.trimmed().isEmpty()) {
        *value = 0;
        return true;
    }
    return ReadDayNumber(text, value);
}

// Matches the beginning only, so a longer text that starts with the ten letters of "Modificare",
// in capitals or not, counts as well.
bool IsPlaceholderText(QStringView field) {
    // Most fields fail on the first letter, before a case-blind comparison.
    if (field.size() < 10 || (field[0] != QLatin1Char('M') && field[0] != QLatin1Char('m')))
        return false;
    return field.left(10).compare(QLatin1String("Modificare"), Qt::CaseInsensitive) == 0;
}

// `read` may run for several indexes at once, so each call should write only to a place of its
// own. `progress` is called here between batches, on the caller's thread: 70 files in batches of
// 32 report 32, 64 and 70.
void ReadSideBySide(int count, const std::function<void(int)>& read,
                    const std::function<void(int)>& progress) {
    // Batches large enough to keep every core busy, small enough for the
    // caption to move while a year of day files is read.
    const int batch = std::max(8, 2 * int(std::thread::hardware_concurrency()));
    for (int from = 0; from < count; from += batch) {
        const int size = std::min(batch, count - from);
        plat::RunTasks(size, [&](int i) { read(from + i); });
        if (progress) progress(from + size);
    }
}

QString FilesReadCaption(int done, int total) {
    return QStringLiteral("%1 di %2 file letti").arg(done).arg(total);
}

namespace {

// Characters of a block of lines; a line longer than what is left of a
// block grows the block (only blocks handed out must not move).
constexpr qsizetype kLineBlockSize = 16384;

} // namespace

// Gives the block to which the caller appends one line, to be closed with end(). Blocks are handed
// over only between lines, once fewer than 512 characters are left, so a line is not split across
// two blocks.
QString& LineBlocks::begin() {
    if (block_.size() > kLineBlockSize - 512) flush();
    if (block_.capacity() == 0) block_.reserve(kLineBlockSize);
    start_ = block_.size();
    return block_;
}

// Only the end of each line is noted, since it is also where the next one begins: lines of 2 and 3
// characters give the ends 2 and 5.
void LineBlocks::end() {
    ends_.push_back(block_.size());
    start_ = block_.size();
}

// Cuts the finished block into one text per line and adds them to the output. It must also be
// called after the last line, or the lines of the last block stay behind.
void LineBlocks::flush() {
    if (ends_.empty()) return;
    out_.reserve(out_.size() + qsizetype(ends_.size()));
    plat::TextParts parts(block_);
    qsizetype from = 0;
    for (qsizetype to : ends_) {
        out_.append(parts.part(QStringView(block_).mid(from, to - from)));
        from = to;
    }
    ends_.clear();
    // A new string is started instead of emptying the old one, so the characters of the block just
    // handed out are not written over.
    block_ = QString();
    start_ = 0;
}

QString StatisticsFolder() {
    QString folder = JoinPath(Paths().AppFolder, QStringLiteral("Statistiche"));
    if (!plat::FolderExists(folder)) QDir().mkpath(plat::ResolvePath(folder));
    return folder;
}

// True only when the file has been written; both a No to replacing it and a failed write give
// false. The user is told of a failure or a success here, so callers need no message of their own.
bool SaveStatisticsFile(const QString& path, const QStringList& lines) {
    // A name the agent chose that is already taken is replaced only on a Yes;
    // a taken one that cannot be read is asked about by the writer, naming why.
    if (plat::FileExists(path) && plat::CanReadFile(path) &&
        plat::MsgBox(QStringLiteral("Il file") + Vals().NewLine + path + Vals().NewLine +
                         QStringLiteral("esiste già: sostituirlo con quello nuovo?"),
                     plat::vbYesNo | plat::vbQuestion) != plat::vbYes)
        return false;
    QString error;
    if (!plat::WriteOutputLines(path, lines, &error)) {
        plat::MsgBox(QStringLiteral("Errore durante il salvataggio di ") + path + Vals().NewLine +
                         error,
                     plat::vbExclamation);
        return false;
    }
    plat::MsgBox(QStringLiteral("fatto..."), plat::vbInformation);
    return true;
}

bool FinishStatisticsSave(bool chosen, const QString& path, const QStringList& lines) {
    if (chosen) return SaveStatisticsFile(path, lines);
    SayNoFileSaved();
    return false;
}

void SayNoFileSaved() {
    // Nothing was saved: "fatto..." would say otherwise.
    plat::MsgBox(QStringLiteral("Nessun file salvato."), plat::vbInformation);
}

QStringList ResultFileLines(const QString& computedAt, const QString& firstKey,
                            const QString& lastKey, const QStringList& lines,
                            const QString& closing) {
    QStringList out{QString(), QStringLiteral("Saldo calcolato il ") + computedAt,
                    QStringLiteral("dal: ") + DateKeyToText(firstKey) + QStringLiteral(" al: ") +
                        DateKeyToText(lastKey),
                    QString()};
    // The result lines stand between the four head lines and, after an empty line, the closing
    // text; without a closing text that empty line is left out too.
    out += lines;
    if (!closing.isEmpty()) out << QString() << closing;
    return out;
}

QString ComputedAtText() {
    return QDateTime(SystemDate(), QTime::currentTime())
        .toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QString PeriodTotalsTempPath() {
    return JoinPath(Paths().AppFolder, QStringLiteral("zzzztemp.txt"));
}

// Rows come out at least four fields wide, short ones being filled with empty texts, so that
// callers can read those columns without checking.
TextTable ReadTempTotals(const QString& path, int fields) {
    TextTable table(4, 0);
    QString text;
    if (plat::ReadTextFile(path, &text)) {
        const QList<QStringView> lines = plat::SplitLineViews(text);
        table.rows().reserve(size_t(lines.size()));
        for (QStringView line : lines) {
            QStringList row = SplitFields(line, fields);
            while (row.size() < 4)
                row.append(QString());
            table.rows().emplace_back(std::move(row));
        }
    }
    // A file that cannot be read and one without lines both end in this single row, so the table
    // is not empty for the callers.
    if (table.isEmpty())
        table.appendRow({QStringLiteral("Nessuno"), QStringLiteral("niente"), QStringLiteral("0"),
                         QStringLiteral("0")});
    return table;
}

// Gives equal texts the same id and builds the sort key once for each. The id is also the key's
// index in `keys_`, so keys must not be removed or reordered.
int CollatedTexts::id(const QString& text) {
    auto it = ids_.constFind(text);
    if (it != ids_.constEnd()) return it.value();
    keys_.push_back(plat::TextSortKeyBytes(text));
    return ids_.insert(text, int(keys_.size() - 1)).value();
}

// Makes a new id without looking for the text and without remembering it, which saves the lookup
// for texts known to differ. A later id() with the same text does not find this entry.
int CollatedTexts::add(const QString& text) {
    keys_.push_back(plat::TextSortKeyBytes(text));
    return int(keys_.size() - 1);
}

// Returns the row numbers in sorted order, without moving rows. Only the distinct keys are sorted;
// the rows are then placed by the rank of their key, which is cheaper when many rows share few
// texts.
std::vector<int> CollatedTexts::stableOrder(const std::vector<int>& rowIds) const {
    // The keys' bytes compared in place; equal keys keep their ids' order.
    struct Key {
        const char* data;
        qsizetype size;
        int id;
    };
    std::vector<Key> sorted(keys_.size());
    for (size_t i = 0; i < keys_.size(); ++i)
        sorted[i] = {keys_[i].constData(), keys_[i].size(), int(i)};
    std::sort(sorted.begin(), sorted.end(), [](const Key& a, const Key& b) {
        // The bytes decide the order; when one key is the beginning of the other, the shorter
        // comes first.
        const int c = std::memcmp(a.data, b.data, size_t(std::min(a.size, b.size)));
        if (c != 0) return c < 0;
        if (a.size != b.size) return a.size < b.size;
        return a.id < b.id;
    });
    std::vector<int> byKey(keys_.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        byKey[i] = sorted[i].id;
    // Texts that collate equal share a rank, so their rows keep their order.
    std::vector<int> rank(keys_.size());
    // A rank is the first place its key takes in the sorted order: when the second and third of
    // four keys are equal, the ranks are 0, 1, 1 and 3.
    for (size_t i = 0; i < byKey.size(); ++i) {
        const bool same = i > 0 && keys_[size_t(byKey[i])] == keys_[size_t(byKey[i - 1])];
        rank[size_t(byKey[i])] = same ? rank[size_t(byKey[i - 1])] : int(i);
    }
    // Rows placed by their text's rank: a counting sort, stable as it goes.
    std::vector<int> start(keys_.size() + 1, 0);
    for (int id : rowIds)
        ++start[size_t(rank[size_t(id)]) + 1];
    // The sums turn the counts into the first output place of each rank. For rows of ranks 1, 0, 1
    // the starts are 0 and 1; rows 0, 1 and 2 then go to places 1, 0 and 2, so the order is 1, 0,
    // 2.
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<int> order(rowIds.size());
    for (size_t row = 0; row < rowIds.size(); ++row)
        order[size_t(start[size_t(rank[size_t(rowIds[row])])]++)] = int(row);
    return order;
}

// `k1` and `k2` count columns from 1. The two texts are compared as one joined text, not column by
// column, and rows that collate equal keep their order.
void SortTotalsBy2Columns(TextTable& table, int k1, int k2) {
    if (table.rowCount() < 2) return;
    CollatedTexts joined;
    std::vector<int> ids;
    ids.reserve(size_t(table.rowCount()));
    for (const TextRow& row : table.rows())
        ids.push_back(joined.id(row.at(k1 - 1) + QStringLiteral(" - ") + row.at(k2 - 1)));
    std::vector<TextRow> sorted;
    sorted.reserve(ids.size());
    // Each row number occurs once in the order, so every row can be moved out; the emptied rows
    // leave the table with the swap.
    for (int q : joined.stableOrder(ids))
        sorted.push_back(std::move(table.rows()[size_t(q)]));
    table.rows().swap(sorted);
}

// Counts lines of 5 mm and takes seven off for the headings and margins: 280 mm give 56 - 7 = 49.
// The result can be zero or negative on a very short page.
int StatisticsPageCapacity(double printableHeightMm) {
    return int(plat::RoundHalfEven(printableHeightMm / 5.0)) - 7;
}

void PrintStatisticsList(const QString& title, const QString& heading1, const QString& heading2,
                         const QStringList& lines) {
    if (lines.isEmpty()) return;
    plat::NameDocuments(plat::DocKind::Statistics, QString(), title, Day().DayKey);
    plat::Printer& p = plat::CurrentPrinter();
    InitPrinterPage();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(12);
    // At least one line per page, which keeps the division below from dividing by zero and lets
    // the loop move on.
    const int perPage = qMax(1, StatisticsPageCapacity(p.ScaleHeight()) - 1);
    // Rounded up: 100 lines at 48 a page give 3 pages. The number is needed before printing
    // because each page top shows it.
    const int pages = int((lines.size() + perPage - 1) / perPage);
    auto pageTop = [&](int page) {
        PrintTextAt(10, 5, QStringLiteral("%1 pag. %2 di %3").arg(title).arg(page).arg(pages),
                    QStringLiteral("Courier New"), 12, kTrue);
        PrintTextAt(10, 10, heading1, QStringLiteral("Courier New"), 12, kTrue);
        PrintTextAt(10, 15, heading2, QStringLiteral("Courier New"), 12, kTrue);
    };
    int page = 1, onPage = 0;
    double y = 25;
    pageTop(page);
    for (int i = 0; i < lines.size(); ++i) {
        // Tested before a line is printed, not after, so a list that exactly fills its last page
        // is not followed by an empty one.
        if (onPage == perPage) {
            p.NewPage();
            pageTop(++page);
            onPage = 0;
            y = 25;
        }
        PrintStatisticsLine(10, y, lines[i], QStringLiteral("Courier New"), 12, true);
        y += 5;
        ++onPage;
    }
    p.EndDoc();
}

// Prints numbered result lines, 50 to a page, with the numbers running on across pages. The
// document is named after `party` when there is one, otherwise after the title.
void PrintResultList(const QString& title, const QStringList& lines, const QString& party,
                     const QString& closing) {
    plat::NameDocuments(plat::DocKind::Statistics, QString(), party.isEmpty() ? title : party,
                        Day().DayKey);
    plat::Printer& p = plat::CurrentPrinter();
    p.setOrientation(plat::vbPRORPortrait);
    InitPrinterPage();
    const QString font = QStringLiteral("Courier new");
    PrintTextAt(10, 10, ComputedAtText(), font, 10, kTrue);
    PrintTextAt(10, 15, title, font, 10, kTrue);
    PrintTextAt(10, 15, QStringLiteral(" "), font, 9, kFalse);
    double y = 25;
    int n = 0;
    for (int i = 0; i < lines.size(); ++i) {
        ++n;
        // Rows stand 5 mm apart and `n` starts at 1, so the first page's first row is at 30 and
        // its fiftieth at 275.
        PrintStatisticsLine(10, y + 5 * n,
                            plat::Format(i + 1, QStringLiteral("000")) + QStringLiteral("  ") +
                                lines[i],
                            font, 9, false);
        // The new page begins as soon as the fiftieth row is printed. Later pages carry only the
        // title above the rows, so these start 5 mm higher.
        if (n == 50) {
            p.NewPage();
            n = 0;
            PrintTextAt(10, 10, title, font, 10, kTrue);
            p.setFontSize(9);
            p.setFontBold(false);
            y = 20;
        }
    }
    // `n` is the number of rows already on this page, so the closing text follows them after one
    // empty line.
    if (!closing.isEmpty()) PrintTextAt(10, y + 5 * (n + 2), closing, font, 10, kTrue);
    p.EndDoc();
}
