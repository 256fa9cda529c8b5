#include "statistics/MonthlyStatistics.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/Parallel.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "statistics/RangeStatistics.h"
#include "store/DocumentKinds.h"
#include "store/RecordFields.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"

#include <QFile>

namespace {

enum TotalsColumn { Species = 1, Kilos, Price };

} // namespace

QStringList MonthItems() {
    return {
        QStringLiteral("01 Gennaio"), QStringLiteral("02 Febbraio"), QStringLiteral("03 Marzo"),
        QStringLiteral("04 Aprile"),  QStringLiteral("05 Maggio"),   QStringLiteral("06 Giugno"),
        QStringLiteral("07 Luglio"),  QStringLiteral("08 Agosto"),   QStringLiteral("09 Settembre"),
        QStringLiteral("10 Ottobre"), QStringLiteral("11 Novembre"), QStringLiteral("12 Dicembre")};
}

int MonthLength(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    if (month == 2) return year % 4 == 0 ? 29 : 28;
    return days[month - 1];
}

QString MonthlyFileStem(const QString& year, const QString& month, const QString& firstDay,
                        const QString& lastDay) {
    return QStringLiteral("KiliMese_") + year + month + QStringLiteral("_") + firstDay +
           QStringLiteral("_") + lastDay;
}

QString CreditNoteListPath() {
    return JoinPath(Paths().AppFolder, QStringLiteral("ZZZ_NA.txt"));
}

namespace {

// A weight or price of a day file as the monthly work file writes it: a
// decimal comma becomes a point when the text holds no point. The number
// itself is read from the day file's text, as every document reads it.
QStringView pointText(QStringView text, QString& converted) {
    if (text.contains(u'.')) return text;
    const qsizetype at = text.indexOf(u',');
    if (at < 0) return text;
    converted = text.toString();
    converted[at] = u'.';
    return converted;
}

// A row of the work file: its three texts by id, its numbers as read.
struct MonthRow {
    int species = 0, kilos = 0, price = 0;
    double w = 0, p = 0;
};

// What one day file gives: its rows (texts of its own, kept in the range
// statistics' store of distinct texts), its work-file and credit-note
// lines, and its problems.
struct MonthFilePart {
    bool read = false;
    StatisticsProblems problems;
    QString work, credit;
    RangeRows texts;
    std::vector<MonthRow> rows;
};

MonthFilePart readMonthFile(const QString& path) {
    MonthFilePart part;
    QString text;
    part.read = ReadDayFileText(path, &text, &part.problems);
    if (!part.read) return part;
    const QString name = FileNameOfPath(path);
    const QString newLine = Vals().NewLine;
    QString& work = part.work;
    QString& credit = part.credit;
    work.reserve(text.size() / 8);
    QStringView f[DayField::Price];
    QString convertedWeight, convertedPrice;
    const QList<QStringView> lines = plat::SplitLineViews(text);
    part.rows.reserve(size_t(lines.size()));
    int lineNumber = 0;
    for (QStringView line : lines) {
        ++lineNumber;
        LineFieldViews(line, f, DayField::Price);
        if (IsPlaceholderText(f[DayField::Supplier - 1])) continue;
        const QStringView weight = pointText(f[DayField::Weight - 1], convertedWeight);
        const QStringView price = pointText(f[DayField::Price - 1], convertedPrice);
        MonthRow row;
        // A field the line does not reach (a row of fewer than 8 fields)
        // counts 0: its kilograms are counted at the price 0.
        const bool weightOk = weight.isNull() || ReadDayNumber(f[DayField::Weight - 1], &row.w);
        const bool priceOk = price.isNull() || ReadDayNumber(f[DayField::Price - 1], &row.p);
        if (!part.problems.checkNumbers(name, lineNumber, weight, weightOk, price, priceOk))
            continue;
        if (row.p < 0) {
            credit += QStringLiteral("Nota di Accredito in: ");
            credit += path;
            credit += newLine;
            for (int i = 0; i < DayField::Weight - 1; ++i) {
                credit += f[i];
                credit += QLatin1Char('\t');
            }
            credit += weight;
            credit += QLatin1Char('\t');
            credit += price;
            credit += newLine;
        }
        const QStringView species = f[DayField::Species - 1];
        AppendWorkLine(work, {species, weight, price});
        row.species = part.texts.id(species);
        row.kilos = part.texts.id(weight);
        row.price = part.texts.id(price);
        part.rows.push_back(row);
    }
    return part;
}

// Adds the credit-note lines and the work-file lines to their files (the
// credit-note list made even when it gets none). A failure is named in the
// problems under the file that failed.
bool appendMonthFiles(const QString& tempPath, const QString& creditPath, const QString& work,
                      const QString& credit, StatisticsProblems* problems) {
    bool ok = true;
    for (const auto& [path, text] : {std::pair{&creditPath, &credit}, {&tempPath, &work}}) {
        QString error;
        if (plat::AppendWorkText(*path, *text, &error)) continue;
        ok = false;
        if (problems) problems->addUnwritten(*path, error);
    }
    return ok;
}

} // namespace

bool AppendMonthDayFile(const QString& path, const QString& tempPath, const QString& creditPath,
                        StatisticsProblems* problems) {
    const MonthFilePart part = readMonthFile(path);
    if (problems) problems->append(part.problems);
    if (!part.read) return false;
    return appendMonthFiles(tempPath, creditPath, part.work, part.credit, problems);
}

void DropCreditNoteRows(TextTable& totals) {
    std::vector<TextRow>& rows = totals.rows();
    std::vector<TextRow> kept;
    kept.reserve(rows.size());
    TextRow lastCredit;
    for (TextRow& row : rows) {
        if (IsCreditNotePrice(row.view(Price - 1))) {
            row[Kilos - 1] = QStringLiteral("0");
            row[Price - 1] = QStringLiteral("0");
            lastCredit = row;
        } else {
            kept.push_back(std::move(row));
        }
    }
    if (kept.empty() && !lastCredit.isEmpty()) kept.push_back(lastCredit);
    rows.swap(kept);
}

namespace {

bool sameText(const QString& a, const QString& b) {
    return a == b || plat::CompareText(a, b) == 0;
}

} // namespace

void MergeEqualSpeciesAndPrice(TextTable& totals) {
    std::vector<TextRow>& rows = totals.rows();
    if (rows.size() < 2) return;
    std::vector<TextRow> merged;
    size_t start = 0;
    while (start < rows.size()) {
        size_t end = start + 1;
        const double price = SaleNumberOr0(rows[start].at(Price - 1));
        while (end < rows.size() &&
               sameText(rows[end].at(Species - 1), rows[start].at(Species - 1)) &&
               SaleNumberOr0(rows[end].at(Price - 1)) == price)
            ++end;
        TextRow top = std::move(rows[start]);
        if (end - start > 1) {
            double kilos = 0;
            for (size_t i = start; i < end; ++i)
                kilos += SaleNumberOr0(i == start ? top.at(Kilos - 1) : rows[i].at(Kilos - 1));
            top[Kilos - 1] = WritePointNumber(kilos);
        }
        merged.push_back(std::move(top));
        start = end;
    }
    rows.swap(merged);
}

MonthlyTotals SumMonthlyTotals(const TextTable& totals) {
    MonthlyTotals t;
    for (const TextRow& row : totals.rows()) {
        const double kilos = SaleNumberOr0(row.at(Kilos - 1));
        t.kilos += kilos;
        t.euros += kilos * SaleNumberOr0(row.at(Price - 1));
    }
    return t;
}

QString SpeciesTotalLine(const QStringList& row) {
    // The table writes its numbers with "."; the list shows them with the
    // program's decimal character, as it shows its totals.
    const QChar decimal = DecimalChar().at(0);
    auto shown = [decimal](QString number) { return number.replace(QLatin1Char('.'), decimal); };
    return PadCut(row.value(Species - 1), 30) + QStringLiteral(" ") + QStringLiteral(" kg = ") +
           PadCut(FormatKilos(SaleNumberOr0(row.value(Kilos - 1))), 14) + QStringLiteral(" € = ") +
           PadCut(shown(row.value(Price - 1)), 14);
}

QStringList MonthlyTotalLines(const MonthlyTotals& totals, const QString& creditPath,
                              bool creditNotesListed) {
    QStringList lines{QStringLiteral("  "),
                      QStringLiteral("totale kg = ") + FormatKilos(totals.kilos),
                      QStringLiteral("totale € = ") + Format00(totals.euros), QStringLiteral("  ")};
    if (creditNotesListed) {
        lines.append(QStringLiteral("vedere  le Note di Accredito in:"));
        lines.append(creditPath);
        lines.append(QStringLiteral("  "));
    }
    return lines;
}

namespace {

// The rows of the work files of a month, as the steps over the table of the
// work file would leave them: credit notes (price text beginning with "-")
// dropped, the rest sorted by species and price as one text, neighbours of
// equal species (case ignored) and equal price (as numbers) merged. Done on
// ids of the texts, each distinct text collated and read once; the table of
// the merged rows is small.
TextTable monthlyTotalsTable(const RangeRows& texts, const std::vector<MonthRow>& all) {
    TextTable table(4, 0);
    if (all.empty()) {
        table.appendRow({QStringLiteral("Nessuno"), QStringLiteral("niente"), QStringLiteral("0"),
                         QStringLiteral("0")});
        return table;
    }
    std::vector<MonthRow> rows;
    rows.reserve(all.size());
    for (const MonthRow& row : all)
        if (!IsCreditNotePrice(texts.text(row.price))) rows.push_back(row);
    if (rows.empty()) {
        table.appendRow({texts.text(all.back().species), QStringLiteral("0"), QStringLiteral("0")});
        return table;
    }
    // The joined text of species and price, collated once per distinct pair.
    CollatedTexts pairs;
    QHash<qint64, int> pairOf;
    std::vector<int> pairId(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const MonthRow& row = rows[i];
        const qint64 key = (qint64(row.species) << 32) | qint64(row.price);
        auto it = pairOf.constFind(key);
        if (it == pairOf.constEnd())
            it = pairOf.insert(key, pairs.add(texts.text(row.species) + QStringLiteral(" - ") +
                                              texts.text(row.price)));
        pairId[i] = it.value();
    }
    std::vector<int> order = rows.size() < 2 ? std::vector<int>{0} : pairs.stableOrder(pairId);
    // The price of each distinct price text as the merge reads it.
    std::vector<double> priceOf(size_t(texts.size()), 0);
    std::vector<char> priceRead(size_t(texts.size()), 0);
    auto priceValue = [&](int id) {
        if (!priceRead[size_t(id)]) {
            priceOf[size_t(id)] = SaleNumberOr0(texts.text(id));
            priceRead[size_t(id)] = 1;
        }
        return priceOf[size_t(id)];
    };
    auto sameSpecies = [&](int a, int b) {
        return a == b || plat::CompareText(texts.text(a), texts.text(b)) == 0;
    };
    for (size_t start = 0; start < order.size();) {
        const MonthRow& top = rows[size_t(order[start])];
        const double price = priceValue(top.price);
        size_t end = start + 1;
        while (end < order.size()) {
            const MonthRow& next = rows[size_t(order[end])];
            const bool samePair = pairId[size_t(order[end])] == pairId[size_t(order[start])];
            if (!samePair &&
                !(sameSpecies(next.species, top.species) && priceValue(next.price) == price))
                break;
            ++end;
        }
        QString kilos = texts.text(top.kilos);
        if (end - start > 1) {
            double sum = 0;
            for (size_t i = start; i < end; ++i)
                sum += SaleNumberOr0(texts.text(rows[size_t(order[i])].kilos));
            kilos = WritePointNumber(sum);
        }
        table.appendRow({texts.text(top.species), kilos, texts.text(top.price), QString()});
        start = end;
    }
    return table;
}

} // namespace

MonthlyResult ComputeMonthlyTotals(const QString& yearFolder, const QStringList& files,
                                   bool completeList,
                                   const std::function<void(const QString&)>& progress) {
    MonthlyResult result;
    const QString tempPath = PeriodTotalsTempPath();
    const QString creditPath = CreditNoteListPath();
    QFile::remove(plat::ResolvePath(tempPath));
    QFile::remove(plat::ResolvePath(creditPath));
    QStringList names, paths;
    for (const QString& name : files) {
        const QString path = JoinPath(yearFolder, name);
        if (!plat::FileExists(path)) continue;
        names.append(name);
        paths.append(path);
    }
    // The files are read several at a time and taken in their order; the
    // caption counts those read.
    std::vector<MonthFilePart> parts(size_t(paths.size()));
    const int total = int(paths.size());
    ReadSideBySide(
        total, [&](int i) { parts[size_t(i)] = readMonthFile(paths[i]); },
        [&](int done) {
            if (progress) progress(FilesReadCaption(done, total));
        });
    RangeRows texts;
    std::vector<MonthRow> rows;
    QStringList work, credit;
    bool read = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        MonthFilePart& part = parts[i];
        result.problems.append(part.problems);
        if (part.read) {
            read = true;
            work.append(std::move(part.work));
            credit.append(std::move(part.credit));
            const std::vector<int> ids = texts.idsOf(part.texts);
            for (MonthRow row : part.rows) {
                row.species = ids[size_t(row.species)];
                row.kilos = ids[size_t(row.kilos)];
                row.price = ids[size_t(row.price)];
                rows.push_back(row);
            }
            part = MonthFilePart();
        }
    }
    if (read)
        appendMonthFiles(tempPath, creditPath, work.join(QString()), credit.join(QString()),
                         &result.problems);
    if (progress)
        progress(QStringLiteral("%1 - righe lette").arg(std::max<size_t>(1, rows.size())));
    for (const MonthRow& row : rows)
        if (SaleNumberOr0(texts.text(row.price)) > 0 && SaleNumberOr0(texts.text(row.kilos)) != 0) {
            result.hasSales = true;
            break;
        }
    if (progress) progress(QStringLiteral("...toglie note i credito"));
    if (progress) progress(QStringLiteral("...ordina"));
    if (progress) progress(QStringLiteral("...Consolida"));
    result.totals = monthlyTotalsTable(texts, rows);
    if (completeList) {
        if (progress) progress(QStringLiteral("...Lista"));
        for (const TextRow& row : result.totals.rows())
            result.lines.append(SpeciesTotalLine(row.toList()));
    }
    if (progress) progress(QStringLiteral("...risultati"));
    result.sums = SumMonthlyTotals(result.totals);
    QFile creditFile(plat::ResolvePath(creditPath));
    result.lines +=
        MonthlyTotalLines(result.sums, creditPath, creditFile.exists() && creditFile.size() > 0);
    return result;
}
