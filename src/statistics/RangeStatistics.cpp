#include "statistics/RangeStatistics.h"

#include "core/Dates.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Files.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/RecordFields.h"
#include "store/TableHelpers.h"

namespace {

enum TotalsColumn { Key = 1, Species, Weight, Amount };

// Merges neighbouring rows whose key columns hold equal texts (case
// ignored), adding the sum columns into the run's first row.
void mergeNeighbours(TextTable& table, const QList<int>& keys, const QList<int>& sums) {
    std::vector<QStringList>& rows = table.rows();
    if (rows.size() < 2) return;
    auto same = [&](const QStringList& a, const QStringList& b) {
        for (int k : keys) {
            const QString& x = a.at(k - 1);
            const QString& y = b.at(k - 1);
            if (x != y && plat::CompareText(x, y) != 0) return false;
        }
        return true;
    };
    std::vector<QStringList> merged;
    merged.reserve(rows.size());
    size_t start = 0;
    while (start < rows.size()) {
        size_t end = start + 1;
        while (end < rows.size() && same(rows[end], rows[start])) ++end;
        QStringList top = std::move(rows[start]);
        if (end - start > 1) {
            for (int s : sums) {
                double total = 0, v = 0;
                if (ReadSystemNumber(top.at(s - 1), &v)) total += v;
                for (size_t i = start + 1; i < end; ++i)
                    if (ReadSystemNumber(rows[i].at(s - 1), &v)) total += v;
                top[s - 1] = WriteSystemNumber(total);
            }
        }
        merged.push_back(std::move(top));
        start = end;
    }
    rows.swap(merged);
}

} // namespace

qint64 EarliestRangeDay(RangeCommand command) {
    return command == RangeCommand::Customer ? 20051201 : 20191201;
}

RangeDatesCheck CheckRangeDates(const QString& first, const QString& last, RangeCommand command) {
    if (!IsDayKey(first) || !IsDayKey(last)) return RangeDatesCheck::BadDates;
    const qint64 from = first.toLongLong(), to = last.toLongLong();
    const qint64 earliest = EarliestRangeDay(command);
    if (from < earliest || to < earliest || from > 21000000 || to > 21000000 || from > to)
        return RangeDatesCheck::BadDates;
    if (first.left(4) != last.left(4)) return RangeDatesCheck::DifferentYears;
    return RangeDatesCheck::Ok;
}

QString RangeFilePrefix(const QString& first, const QString& last, RangeCommand command) {
    if (command == RangeCommand::Supplier && first.mid(4, 2) == last.mid(4, 2))
        return first.left(6);
    return first.left(4);
}

bool AppendRangeDayFile(const QString& path, RangeCommand command, bool firstLanding,
                        const QString& tempPath, StatisticsProblems* problems) {
    const bool landing = firstLanding && command == RangeCommand::Supplier;
    std::vector<QStringList> rows;
    if (!ReadDayFileRows(path, landing ? DayField::FirstLanding : DayField::Price, &rows, problems))
        return false;
    const QString name = FileNameOfPath(path);
    const int keyField = landing ? DayField::FirstLanding
                         : command == RangeCommand::Customer ? DayField::CustomerName
                                                             : DayField::Supplier;
    QString temp;
    temp.reserve(qsizetype(rows.size()) * 48);
    for (size_t i = 0; i < rows.size(); ++i) {
        QStringList& f = rows[i];
        const QString& key = f[keyField - 1];
        // The placeholder row of a day without sales is no sale under any key.
        if (IsPlaceholderText(key) || IsPlaceholderText(f[DayField::Supplier - 1])) continue;
        ToSystemDecimal(f[DayField::Weight - 1]);
        ToSystemDecimal(f[DayField::Price - 1]);
        double weight = 0, price = 0;
        const bool weightOk = ReadDayNumber(f[DayField::Weight - 1], &weight);
        const bool priceOk = ReadDayNumber(f[DayField::Price - 1], &price);
        if (!weightOk && problems)
            problems->addRow(name, int(i + 1), QStringLiteral("peso"), f[DayField::Weight - 1]);
        if (!priceOk && problems)
            problems->addRow(name, int(i + 1), QStringLiteral("prezzo"), f[DayField::Price - 1]);
        if (!weightOk || !priceOk) continue;
        temp += key;
        temp += QLatin1Char('\t');
        temp += f[DayField::Species - 1];
        temp += QLatin1Char('\t');
        temp += f[DayField::Weight - 1];
        temp += QLatin1Char('\t');
        temp += f[DayField::Price - 1];
        temp += Vals().NewLine;
    }
    QString error;
    if (!plat::AppendText(tempPath, temp, &error)) {
        if (problems) problems->addFile(tempPath, error);
        return false;
    }
    return true;
}

QString RangeSpeciesLine(const QStringList& row) {
    QString line = PadCut(row.at(Key - 1), 30) + QStringLiteral(" ") + PadCut(row.at(Species - 1), 30) +
                   QStringLiteral(" kg = ") + row.at(Weight - 1);
    if (line.size() < 75) line = PadCut(line, 75);
    return line + QStringLiteral("  € = ") + row.at(Amount - 1);
}

QString RangeKeyLine(const QStringList& row) {
    return PadCut(row.at(Key - 1), 30) + QStringLiteral(" ") + QStringLiteral("-> ") +
           QStringLiteral("  € = ") + row.at(Amount - 1);
}

RangeResult EvaluateRange(TextTable totals, RangeCommand command, bool keyLines, bool speciesLines) {
    RangeResult r;
    for (QStringList& row : totals.rows()) {
        double weight = 0, price = 0;
        ReadSystemNumber(row.at(Weight - 1), &weight);
        if (row.at(Amount - 1).startsWith(QLatin1Char('-'))) {
            row[Weight - 1] = QStringLiteral("0");
            row[Amount - 1] = QStringLiteral("0");
            ++r.creditNotes;
            continue;
        }
        ReadSystemNumber(row.at(Amount - 1), &price);
        if (price > 0 && weight != 0) r.hasSales = true;
        row[Amount - 1] = WriteSystemNumber(weight * price);
    }
    SortTotalsBy2Columns(totals, Key, Species);
    if (command == RangeCommand::Supplier) mergeNeighbours(totals, {Key, Species}, {Weight, Amount});
    if (speciesLines)
        for (const QStringList& row : totals.rows()) r.lines.append(RangeSpeciesLine(row));
    for (const QStringList& row : totals.rows()) {
        double v = 0;
        if (ReadSystemNumber(row.at(Weight - 1), &v)) r.kilos += v;
        if (ReadSystemNumber(row.at(Amount - 1), &v)) r.euros += v;
    }
    const QString kilos = QStringLiteral("totale kg = ") + Format00(r.kilos);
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
        mergeNeighbours(totals, {Key}, {Amount});
        for (const QStringList& row : totals.rows()) r.lines.append(RangeKeyLine(row));
    }
    r.totals = std::move(totals);
    return r;
}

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
