/*
 * Turns the saved day files of a range into the lines and totals of the two range commands.
 * RangeReader parses each file into compact rows and, alongside, the text of a work file; takeRows
 * hands the rows to EvaluateRange, which zeroes credit notes, orders by key and species, merges
 * equal neighbours for the supplier command and formats the result. Texts are held once in
 * RangeRows and rows carry their ids, so ids mean something only together with their own
 * RangeRows. EvaluateReadRange writes the work file on a second thread during the evaluation.
 */
#include "statistics/RangeStatistics.h"

#include "core/Dates.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Money.h"
#include "core/Numbers.h"
#include "platform/Parallel.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"
#include "store/RecordFields.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <future>
#include <numeric>

namespace {

// Columns count from 1, so the line builders below subtract 1 to index a QStringList.
enum TotalsColumn { Key = 1, Species, Weight, Amount };

} // namespace

// Days are compared as yyyymmdd numbers: 20051201 is 1 December 2005.
qint64 EarliestRangeDay(RangeCommand command) {
    return command == RangeCommand::Customer ? 20051201 : 20191201;
}

// The day keys are checked first because the number conversion and the year comparison rely on
// their form. One single day is a valid range. Reversed days give BadDates even across years,
// since the order is tested before the year: 20231230 to 20240102 gives DifferentYears, the
// reverse BadDates.
RangeDatesCheck CheckRangeDates(const QString& first, const QString& last, RangeCommand command) {
    if (!IsDayKey(first) || !IsDayKey(last)) return RangeDatesCheck::BadDates;
    const qint64 from = first.toLongLong(), to = last.toLongLong();
    const qint64 earliest = EarliestRangeDay(command);
    if (from < earliest || to < earliest || from > 21000000 || to > 21000000 || from > to)
        return RangeDatesCheck::BadDates;
    if (first.left(4) != last.left(4)) return RangeDatesCheck::DifferentYears;
    return RangeDatesCheck::Ok;
}

// Within one month the supplier command narrows the prefix to it: 20240305 and 20240320 give
// "202403", while 20240305 and 20240410 give "2024". Only the months are compared here, so the two
// days must already be known to share a year.
QString RangeFilePrefix(const QString& first, const QString& last, RangeCommand command) {
    if (command == RangeCommand::Supplier && first.mid(4, 2) == last.mid(4, 2))
        return first.left(6);
    return first.left(4);
}

// Gives each distinct text a number in order of arrival: the first gets 0, the next new one 1, and
// a repeated text its earlier number. The lookup works on the view, so a known text costs no new
// string. The map's key is a view of the stored string's characters, so a stored text must not be
// changed or removed while the map is in use.
int RangeRows::id(QStringView text) {
    auto it = ids_.constFind(text);
    if (it != ids_.constEnd()) return it.value();
    texts_.append(text.toString());
    return ids_.insert(QStringView(texts_.last()), int(texts_.size() - 1)).value();
}

// Keeps a short Latin-1 weight text inside the row and stores any other as a shared text. Exactly
// one form is valid: weightSize >= 0 with weightId -1, or weightSize -1 with an id. An empty text
// is the inline form with size 0. Characters copied before a wider one turns up do no harm, as
// weightSize -1 makes them ignored.
void RangeRows::setWeight(RangeRow& row, QStringView text) {
    row.weightId = -1;
    if (text.size() <= qsizetype(sizeof row.weightChars)) {
        qsizetype i = 0;
        for (; i < text.size() && text[i].unicode() < 0x100; ++i)
            row.weightChars[i] = char(text[i].unicode());
        if (i == text.size()) {
            row.weightSize = qint8(i);
            return;
        }
    }
    row.weightSize = -1;
    row.weightId = id(text);
}

// The cast through uchar matters where char is signed: a byte such as 0xE9 would otherwise be
// widened as a negative number and give another character.
void RangeRows::appendWeight(QString& out, const RangeRow& row) const {
    if (row.weightSize < 0) {
        out += text(row.weightId);
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + row.weightSize);
    QChar* dst = out.data() + at;
    for (int i = 0; i < row.weightSize; ++i)
        dst[i] = QChar(uchar(row.weightChars[i]));
}

// Builds a translation table: entry i is the id in this object of the text that has id i in the
// other one, added here if new.
std::vector<int> RangeRows::idsOf(const RangeRows& other) {
    std::vector<int> ids(size_t(other.size()));
    for (int i = 0; i < other.size(); ++i)
        ids[size_t(i)] = id(other.text(i));
    return ids;
}

void RangeRows::append(const RangeRows& other) {
    const std::vector<int> ids = idsOf(other);
    const size_t needed = rows.size() + other.rows.size();
    // Growing to at least twice the capacity keeps repeated appends from copying all rows each
    // time: with room for 1000, adding 200 rows to 900 reserves 2000, not 1100.
    if (needed > rows.capacity()) rows.reserve(std::max(needed, 2 * rows.capacity()));
    // Rows are copied by value and renumbered, so the other object stays as it was. A weightId of
    // -1 marks an inline weight and must not be used as an index.
    for (RangeRow row : other.rows) {
        row.key = ids[size_t(row.key)];
        row.species = ids[size_t(row.species)];
        if (row.weightId >= 0) row.weightId = ids[size_t(row.weightId)];
        rows.push_back(row);
    }
}

// The first-landing choice counts only for the supplier command; for the customer command it is
// dropped here, so the rest of the class need only test landing_.
RangeReader::RangeReader(RangeCommand command, bool firstLanding, const QString& tempPath)
    : command_(command), landing_(firstLanding && command == RangeCommand::Supplier),
      tempPath_(tempPath), foreign_(ForeignChar().at(0)) {}

// Parses one day file into a part of its own and changes no member, which lets appendAll run it
// for several files at once. The ids in the part are local to it until take merges them.
RangeReader::FilePart RangeReader::readFile(const QString& path) const {
    FilePart part;
    QString text;
    part.read = ReadDayFileText(path, &text, &part.problems);
    if (!part.read) return part;
    // Fields are split only as far as the last one needed. Field numbers count from 1, hence the -
    // 1 at each access to f.
    const int fields = landing_ ? DayField::FirstLanding : DayField::Price;
    const int keyField = landing_                             ? DayField::FirstLanding
                         : command_ == RangeCommand::Customer ? DayField::CustomerName
                                                              : DayField::Supplier;
    const QString name = FileNameOfPath(path);
    QStringView f[DayField::FirstLanding];
    QString& work = part.work;
    RangeRows& rows = part.rows;
    // A work-file line is a fraction of its day-file line.
    work.reserve(text.size() / 4);
    const QList<QStringView> lines = plat::SplitLineViews(text);
    rows.rows.reserve(size_t(lines.size()));
    // A number as the work file writes it: the foreign decimal character
    // turned into the system's one.
    QString converted[2];
    // The result may point into converted[slot], which the next number in that slot overwrites.
    // Weight and price therefore use different slots, and both views must be used up before the
    // next line is handled.
    auto systemNumber = [&](QStringView v, int slot) -> QStringView {
        if (!v.contains(foreign_)) return v;
        converted[slot] = ToSystemDecimal(v.toString());
        return converted[slot];
    };
    // Rows of one key and species follow each other often enough that the
    // last ids are worth remembering before looking a text up.
    QStringView lastKey, lastSpecies;
    // The -1 is needed besides the text comparison: a fresh view equals an empty text, so an empty
    // key on the first row would otherwise pass as already known.
    int lastKeyId = -1, lastSpeciesId = -1;
    int lineNumber = 0;
    for (QStringView line : lines) {
        // Counted before any row is skipped, so a reported number is the line's position in the
        // file, starting at 1.
        ++lineNumber;
        LineFieldViews(line, f, fields);
        const QStringView key = f[keyField - 1];
        // The placeholder row of a day without sales carries its text as the
        // supplier: the supplier command (first landing or not) skips it,
        // while under the customer key only the customer decides, and the
        // row counts with its empty weight and price read as nothing sold.
        const bool placeholder = IsPlaceholderText(f[DayField::Supplier - 1]);
        if (IsPlaceholderText(key) || (placeholder && command_ == RangeCommand::Supplier)) continue;
        RangeRow row;
        const QStringView weight = f[DayField::Weight - 1], price = f[DayField::Price - 1];
        // Both numbers are read before the check so that one call can judge the pair. A row it
        // refuses enters neither the work text nor the rows, which keeps the two in step.
        const bool weightOk = ReadDayFileNumber(weight, placeholder, &row.w);
        const bool priceOk = ReadDayFileNumber(price, placeholder, &row.p);
        if (!part.problems.checkNumbers(name, lineNumber, weight, weightOk, price, priceOk))
            continue;
        const QStringView species = f[DayField::Species - 1];
        if (lastKeyId < 0 || key != lastKey) {
            lastKeyId = rows.id(key);
            lastKey = key;
        }
        if (lastSpeciesId < 0 || species != lastSpecies) {
            lastSpeciesId = rows.id(species);
            lastSpecies = species;
        }
        row.key = lastKeyId;
        row.species = lastSpeciesId;
        const QStringView weightText = systemNumber(weight, 0);
        const QStringView priceText = systemNumber(price, 1);
        row.credit = IsCreditNotePrice(priceText);
        // Copies the weight's characters into the row; the view may lie in a buffer that the next
        // line reuses.
        rows.setWeight(row, weightText);
        AppendWorkLine(work, {key, species, weightText, priceText});
        rows.rows.push_back(row);
    }
    return part;
}

// Problems are passed on even when the file could not be read; its lines and rows are not. A file
// that was read but gave no rows still sets read_, so the work file gets made.
bool RangeReader::take(FilePart& part, StatisticsProblems* problems) {
    if (problems) problems->append(part.problems);
    if (!part.read) return false;
    read_ = true;
    pending_.append(std::move(part.work));
    rows_.append(part.rows);
    return true;
}

bool RangeReader::append(const QString& path, StatisticsProblems* problems) {
    FilePart part = readFile(path);
    return take(part, problems);
}

// Reads the files in parallel, each task filling only its own slot, then merges the parts in the
// order of the paths, so the rows come out as if the files had been appended one by one. One
// unreadable file makes the result false, but the others are kept.
bool RangeReader::appendAll(const QStringList& paths, StatisticsProblems* problems,
                            const std::function<void(int)>& filesRead) {
    std::vector<FilePart> parts(size_t(paths.size()));
    ReadSideBySide(
        int(paths.size()), [&](int i) { parts[size_t(i)] = readFile(paths[i]); }, filesRead);
    size_t count = rows_.rows.size();
    for (const FilePart& part : parts)
        count += part.rows.rows.size();
    rows_.rows.reserve(count);
    bool all = true;
    for (FilePart& part : parts)
        all = take(part, problems) && all;
    return all;
}

// Does nothing and succeeds when no file has been read. Otherwise it stops at the first failed
// addition and drops the pending texts either way, so a second call does not write them again. It
// leaves rows_ alone, which EvaluateReadRange depends on.
bool RangeReader::writeWorkFile(StatisticsProblems* problems) {
    if (!read_) return true;
    QString error;
    // One addition per day file read: the lines of a year are never copied
    // into one text first. An empty addition still makes the file.
    bool written = true;
    for (qsizetype i = 0; i < pending_.size() && written; ++i)
        if (i == 0 || !pending_[i].isEmpty())
            written = plat::AppendWorkText(tempPath_, pending_[i], &error);
    pending_.clear();
    read_ = false;
    if (!written && problems) problems->addUnwritten(tempPath_, error);
    return written;
}

RangeRows RangeReader::takeRows() {
    RangeRows rows = std::move(rows_);
    rows_ = RangeRows();
    if (rows.rows.empty()) {
        RangeRow row;
        row.key = rows.id(QStringLiteral("Nessuno"));
        row.species = rows.id(QStringLiteral("niente"));
        rows.setWeight(row, u"0");
        rows.rows.push_back(row);
    }
    return rows;
}

// If the day file cannot be read, the && leaves the work file untouched.
bool AppendRangeDayFile(const QString& path, RangeCommand command, bool firstLanding,
                        const QString& tempPath, StatisticsProblems* problems) {
    RangeReader reader(command, firstLanding, tempPath);
    return reader.append(path, problems) && reader.writeWorkFile(problems);
}

// With names of up to 30 characters the weight starts after 67 characters (30 + 1 + 30 + 6), so
// weights of up to 8 characters keep the amounts aligned at 75. A longer line stays uncut.
// EvaluateRange builds the same layout in place, so a change here belongs there too.
QString RangeSpeciesLine(const QStringList& row) {
    QString line = PadTo(row.at(Key - 1), 30) + QStringLiteral(" ") +
                   PadTo(row.at(Species - 1), 30) + QStringLiteral(" kg = ") + row.at(Weight - 1);
    if (line.size() < 75) line = PadCut(line, 75);
    return line + QStringLiteral("  € = ") + row.at(Amount - 1);
}

QString RangeKeyLine(const QStringList& row) {
    return PadTo(row.at(Key - 1), 30) + QStringLiteral(" ") + QStringLiteral("-> ") +
           QStringLiteral("  € = ") + row.at(Amount - 1);
}

namespace {

// The sum of a run of cells as the merge of neighbours leaves it in the
// upper row: from the bottom up, each partial sum written into its cell.
template <class Value> double mergedSum(size_t first, size_t end, Value value) {
    // The run must hold at least one cell. For 10, 5 and 2 the sum goes 2, then 5 + 2 = 7, then 10
    // + 7 = 17, with CellValue applied at each step; adding from the top or converting only once
    // could end in different last digits.
    double sum = value(end - 1);
    for (size_t q = end - 1; q-- > first;)
        sum = CellValue(value(q) + sum);
    return sum;
}

// An amount to the cent with the given decimal character ("399,83").
void appendAmount(QString& line, double euros, QChar decimal) {
    // formatPlain writes a comma, so only another decimal character needs the replacement.
    QString t = Cents::Round(euros).formatPlain();
    if (decimal != QLatin1Char(',')) t.replace(QLatin1Char(','), decimal);
    line += t;
}

} // namespace

// Takes the table by value because credit notes are zeroed in it. An empty table is allowed: the
// loops do nothing and the totals are zero.
RangeResult EvaluateRange(RangeRows table, RangeCommand command, bool keyLines, bool speciesLines) {
    RangeResult r;
    std::vector<RangeRow>& rows = table.rows;
    const size_t n = rows.size();
    // Amounts as their cells hold them; credit notes counted and zeroed.
    std::vector<double> amounts(n);
    for (size_t i = 0; i < n; ++i) {
        RangeRow& row = rows[i];
        // A credit note stays in the table with zeros: it keeps its line under the customer
        // command and adds nothing to a supplier's sum.
        if (row.credit) {
            table.setWeight(row, u"0");
            row.w = row.p = 0;
            ++r.creditNotes;
        } else if (row.p > 0 && row.w != 0) {
            r.hasSales = true;
        }
        // Each line's amount rounded once to the cent, as the documents
        // carry it; the sums are sums of such amounts.
        amounts[i] = LineAmount(row.w, row.p).euros();
    }

    // Order by key and species as one text. The rows hold few distinct
    // texts and pairs: each is collated once, and rows find theirs by the
    // ids of their texts.
    CollatedTexts keys, species, pairs;
    std::vector<int> keyId(n), speciesId(n), pairId(n);
    // Maps a text's id in the table to its collated id; -1 means not looked up yet.
    std::vector<int> keyOfText(size_t(table.size()), -1), speciesOfText(size_t(table.size()), -1);
    for (size_t i = 0; i < n; ++i) {
        int& k = keyOfText[size_t(rows[i].key)];
        if (k < 0) k = keys.id(table.text(rows[i].key));
        int& s = speciesOfText[size_t(rows[i].species)];
        if (s < 0) s = species.id(table.text(rows[i].species));
        keyId[i] = k;
        speciesId[i] = s;
    }
    // The pair of a row by its key and species: a table of every pair while
    // that stays small (it does for customers and species of a market).
    const size_t speciesCount = size_t(species.size());
    // The limit is 1,048,576 pairs: 2000 keys with 500 species use the table, 3000 with 500 use
    // the hash.
    const bool dense = size_t(keys.size()) * speciesCount <= (size_t(1) << 20);
    std::vector<int> pairOfIds(dense ? size_t(keys.size()) * speciesCount : 0, -1);
    QHash<qint64, int> pairOf;
    for (size_t i = 0; i < n; ++i) {
        // Each pair of key and species texts is a text of its own.
        auto newPair = [&] {
            return pairs.add(table.text(rows[i].key) + QStringLiteral(" - ") +
                             table.text(rows[i].species));
        };
        if (dense) {
            // One row of the table per key: with 500 species, key 3 and species 7 share cell 3 *
            // 500 + 7 = 1507.
            int& p = pairOfIds[size_t(keyId[i]) * speciesCount + size_t(speciesId[i])];
            if (p < 0) p = newPair();
            pairId[i] = p;
        } else {
            // The key id fills the upper 32 bits and the species id the lower ones, so two
            // different pairs cannot meet in one number.
            const qint64 pk = (qint64(keyId[i]) << 32) | qint64(speciesId[i]);
            auto it = pairOf.constFind(pk);
            if (it == pairOf.constEnd()) it = pairOf.insert(pk, newPair());
            pairId[i] = it.value();
        }
    }
    // Rows of equal pair text keep their reading order, which decides the upper row of a run and
    // the order of the customer command's lines.
    const std::vector<int> order = pairs.stableOrder(pairId);

    // The table as it stands after the grouping: the upper row of every run
    // with its sums (the supplier command), or every row (the customer one).
    struct Out {
        int row;
        double w, a;
        bool merged;
    };
    std::vector<Out> runs;
    auto sameKey = [&](int a, int b) { return keys.same(keyId[size_t(a)], keyId[size_t(b)]); };
    auto sameSpecies = [&](int a, int b) {
        return species.same(speciesId[size_t(a)], speciesId[size_t(b)]);
    };
    if (command == RangeCommand::Supplier) {
        for (size_t p = 0; p < n;) {
            const int first = order[p];
            size_t end = p + 1;
            while (end < n && sameKey(order[end], first) && sameSpecies(order[end], first))
                ++end;
            if (end - p == 1) {
                runs.push_back({first, rows[size_t(first)].w, amounts[size_t(first)], false});
            } else {
                const double w =
                    mergedSum(p, end, [&](size_t q) { return rows[size_t(order[q])].w; });
                const double a =
                    mergedSum(p, end, [&](size_t q) { return amounts[size_t(order[q])]; });
                runs.push_back({first, w, a, true});
            }
            p = end;
        }
    }
    const size_t groupCount = command == RangeCommand::Supplier ? runs.size() : n;
    // Hides the difference between the commands: a group is a merged run for the supplier and a
    // single row for the customer, so the code below treats both alike.
    auto group = [&](size_t g) -> Out {
        if (command == RangeCommand::Supplier) return runs[g];
        const int row = order[g];
        return {row, rows[size_t(row)].w, amounts[size_t(row)], false};
    };
    if (speciesLines) {
        // Half a million lines are mostly fresh memory to fill: they are made
        // in slices on several threads and joined in their order.
        constexpr size_t kSlice = 8192;
        const QChar decimal = plat::SystemDecimalChar();
        // Rounds up so the remainder gets a slice: 20000 groups make 3, the last with 3616 lines.
        // No groups make no slices.
        const size_t slices = (groupCount + kSlice - 1) / kSlice;
        std::vector<QStringList> made(slices);
        // The tasks only read the shared tables and each writes to its own list, so no lock is
        // needed.
        plat::RunTasks(int(slices), [&](int slice) {
            QStringList& out = made[size_t(slice)];
            const size_t from = size_t(slice) * kSlice, to = std::min(groupCount, from + kSlice);
            out.reserve(qsizetype(to - from));
            LineBlocks blocks(out);
            for (size_t g = from; g < to; ++g) {
                const Out o = group(g);
                const RangeRow& row = rows[size_t(o.row)];
                QString& line = blocks.begin();
                AppendPadTo(line, table.text(row.key), 30);
                line += QLatin1Char(' ');
                AppendPadTo(line, table.text(row.species), 30);
                line += QLatin1String(" kg = ");
                AppendKilos(line, o.w, decimal);
                // The padding is measured with lineSize(), the length of the current line, and not
                // with the size of the string being filled.
                if (blocks.lineSize() < 75)
                    line.resize(line.size() + 75 - blocks.lineSize(), QLatin1Char(' '));
                line += QStringLiteral("  € = ");
                appendAmount(line, o.a, decimal);
                blocks.end();
            }
        });
        r.lines.reserve(qsizetype(groupCount) + 16);
        for (QStringList& lines : made)
            r.lines.append(std::move(lines));
    }
    // The totals add up the same group values that the lines show, and are computed even when no
    // species lines are wanted.
    for (size_t g = 0; g < groupCount; ++g) {
        const Out o = group(g);
        r.kilos += o.w;
        r.euros += o.a;
    }
    const QString kilos = QStringLiteral("totale kg = ") + FormatKilos(r.kilos);
    const QString euros = QStringLiteral("totale € = ") + Format00(r.euros);
    r.lines.append(QStringLiteral("  "));
    if (command == RangeCommand::Customer) {
        r.lines += {kilos, euros};
        r.lines.append(QStringLiteral("Numero di Note di Accredito (non considerate) = ") +
                       QString::number(r.creditNotes));
    } else {
        r.lines += {euros, kilos};
        r.lines.append(QStringLiteral("Numero di Note di Accredito (non conteggiate) = ") +
                       QString::number(r.creditNotes));
    }
    r.lines.append(QStringLiteral("  "));
    if (keyLines) {
        // Relies on the order by key first, which puts the groups of one key side by side. For the
        // supplier command this sums the sums of the runs.
        for (size_t p = 0; p < groupCount;) {
            const int first = group(p).row;
            size_t end = p + 1;
            while (end < groupCount && sameKey(group(end).row, first))
                ++end;
            const double amount = mergedSum(p, end, [&](size_t q) { return group(q).a; });
            QString amountText;
            appendAmount(amountText, amount, plat::SystemDecimalChar());
            r.lines.append(RangeKeyLine(
                {table.text(rows[size_t(first)].key), QString(), QString(), amountText}));
            p = end;
        }
    }
    return r;
}

// Writing touches the pending texts and the read flag, takeRows only the rows, so the two can
// overlap. The caller must not use the reader elsewhere until this returns.
RangeResult EvaluateReadRange(RangeReader& reader, RangeCommand command, bool keyLines,
                              bool speciesLines, StatisticsProblems* problems) {
    // The writing thread gets its own problem list, joined to the caller's after the wait. It is
    // declared before the future so that it outlives the thread, whose end the future's destructor
    // awaits should the evaluation throw.
    StatisticsProblems writing;
    std::future<bool> written = std::async(
        std::launch::async, [&reader, &writing] { return reader.writeWorkFile(&writing); });
    RangeResult result = EvaluateRange(reader.takeRows(), command, keyLines, speciesLines);
    written.wait();
    if (problems) problems->append(writing);
    return result;
}

// Expects key, species, weight and price in this order, as in a work-file line; the fourth cell is
// the price, not the amount. Unlike takeRows, it adds no row to an empty table.
RangeResult EvaluateRange(const TextTable& totals, RangeCommand command, bool keyLines,
                          bool speciesLines) {
    RangeRows rows;
    rows.rows.reserve(size_t(totals.rowCount()));
    for (const TextRow& t : totals.rows()) {
        RangeRow row;
        row.key = rows.id(t.at(0));
        row.species = rows.id(t.at(1));
        rows.setWeight(row, t.at(2));
        row.credit = IsCreditNotePrice(t.at(3));
        row.w = SaleNumberOr0(t.at(2));
        row.p = SaleNumberOr0(t.at(3));
        rows.rows.push_back(row);
    }
    return EvaluateRange(std::move(rows), command, keyLines, speciesLines);
}

// Gives "20240301_20240315.txt" for a range and "20240301_Saldo.txt" for one day. Both days must
// be valid even when only the first is used; otherwise the name is empty.
QString ResultFileNameOfRange(const QString& first, const QString& last, bool range) {
    if (!IsDayKey(first) || !IsDayKey(last)) return QString();
    if (!range) return first + QStringLiteral("_Saldo.txt");
    return first + QStringLiteral("_") + last + QStringLiteral(".txt");
}

// Only builds the question; asking it and acting on the answer is left to the caller.
QString RangeConfirmation(RangeCommand command, const QString& firstName, const QString& lastName) {
    const QString nl = Vals().NewLine;
    if (command == RangeCommand::Customer)
        return QStringLiteral("Il calcolo comincia da:") + nl + firstName + nl +
               QStringLiteral("e finisce con: ") + nl + lastName + nl + nl +
               QStringLiteral("Non comprende le note di accredito.") + nl + nl +
               QStringLiteral("..... OK per continuare");
    return QStringLiteral("Il calcolo include il:") + nl + firstName + nl +
           QStringLiteral("e finisce al: ") + nl + lastName + nl + QStringLiteral("compreso") + nl +
           nl + QStringLiteral("Non comprende le note di accredito.") + nl + nl +
           QStringLiteral("OK per continuare..... ");
}
