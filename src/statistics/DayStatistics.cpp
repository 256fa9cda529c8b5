/*
 * Turns day-book rows into two kinds of text list: one for the day held in memory, by supplier and
 * species, and one for a run of day files, by supplier only. For the day, rows are filtered,
 * valued, grouped by collation key and laid out under the supplier names the caller passes in. The
 * line positions recorded during that layout are what later tie a list line to a supplier and cut
 * out that supplier's section for printing. For a period, each file is first read into buffers and
 * added to the totals only when it was read to the end. Rows with unreadable numbers go into the
 * result's problems in both cases.
 */
#include "statistics/DayStatistics.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Money.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"
#include "store/FileRows.h"
#include "store/RecordFields.h"
#include "store/TableHelpers.h"

#include <algorithm>
#include <map>

#include <QHash>

namespace {

// Columns of the grouped day table.
enum DayColumn { Supplier = 1, Species, Weight, Amount };

} // namespace

// The bars stand at columns 21, 43, 53 and 64 counted from 0, and DaySpeciesLine puts its own at
// the same places. A width changed in one must be changed in the other.
QStringList DayStatisticsHeadings() {
    const QString bar = QStringLiteral("|");
    return {QStringLiteral("fornitore            ") + bar +
                QStringLiteral(" specie              ") + bar + QStringLiteral("   peso  ") + bar +
                QStringLiteral("Imponibile") + bar + QStringLiteral(" prezzo "),
            QString(21, QLatin1Char(' ')) + bar + QString(21, QLatin1Char(' ')) + bar +
                QStringLiteral("    kg.  ") + bar + QStringLiteral("  totale  ") + bar +
                QStringLiteral("  medio ")};
}

// Only neighbouring names are compared, so the day book must be sorted by supplier or a name would
// come out twice. As the walk goes backwards, the spelling kept is that of the last row of a run:
// "Rossi" followed by "ROSSI" gives "ROSSI".
QStringList DaySupplierNames(const TextTable& dayBook) {
    QStringList names;
    QString last;
    for (int r = dayBook.rowCount(); r >= 1; --r) {
        const QString& name = dayBook(DayField::Supplier, r);
        if (plat::CompareText(name, last) != 0) {
            names.append(name);
            last = name;
        }
    }
    // The backward walk leaves the names in descending order; this puts them in the ascending
    // order the list is laid out in.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return plat::CompareText(a, b) < 0;
    });
    return names;
}

// A weight text longer than 8 characters is written whole rather than cut, since a cut would show
// a wrong number; the bars after it then move right.
QString DaySpeciesLine(const QString& species, const QString& weight, const QString& amount,
                       const QString& average) {
    return QString(20, QLatin1Char(' ')) + QStringLiteral(" | ") + PadCut(species, 20) +
           QStringLiteral("| ") + (weight.size() > 8 ? weight : PadCut(weight, 8)) +
           QStringLiteral("| ") + PadCut(amount, 8) + QStringLiteral(" | ") + PadCut(average, 8);
}

// Works in three passes: rows to amounts, amounts to groups, groups to lines. The suppliers passed
// in decide which sections appear and in what order, while the totals are taken from the groups. A
// supplier absent from that list therefore still counts in the totals but has no lines.
DayStatisticsResult BuildDayStatistics(const TextTable& dayBook, const QStringList& suppliers) {
    DayStatisticsResult result;
    struct Row {
        QString supplier, species, weight;
        double w, a;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(dayBook.rowCount()));
    for (int r = 1; r <= dayBook.rowCount(); ++r) {
        const QString& supplier = dayBook(DayField::Supplier, r);
        // Skipped before its numbers are read, so that the placeholder's cells are never reported
        // as problems.
        if (IsPlaceholderText(supplier)) continue;
        double weight = 0, price = 0;
        const bool weightOk = ReadDayNumber(dayBook(DayField::Weight, r), &weight);
        const bool priceOk = ReadDayNumber(dayBook(DayField::Price, r), &price);
        // The row number serves only the problem messages, so its cell is parsed only when one of
        // the two numbers failed.
        const int rowNumber =
            weightOk && priceOk ? 0 : int(plat::Val(dayBook(DayField::RowNumber, r)));
        if (!weightOk)
            result.problems.addRow(QStringLiteral("giorno"), rowNumber, QStringLiteral("peso"),
                                   dayBook(DayField::Weight, r));
        // Tested apart from the weight, so a row with both cells unreadable is named twice, once
        // for each cell.
        if (!priceOk)
            result.problems.addRow(QStringLiteral("giorno"), rowNumber, QStringLiteral("prezzo"),
                                   dayBook(DayField::Price, r));
        if (!weightOk || !priceOk) continue;
        QString species = dayBook(DayField::Species, r);
        // The prefix makes the credit note a different species text, so it forms its own group:
        // "Alici" sold and "Alici" credited give the two lines "Alici" and "ACC. Alici" instead of
        // one netted line.
        if (IsCreditNotePrice(dayBook(DayField::Price, r)))
            species = QStringLiteral("ACC. ") + species;
        // Credit notes do not set this flag, so a day holding nothing else has lines and totals
        // while hasSales stays false.
        if (price > 0 && weight != 0) result.hasSales = true;
        // The line's amount rounded once to the cent, as the documents carry it.
        const double amount = LineAmount(weight, price).euros();
        rows.push_back({supplier, species, dayBook(DayField::Weight, r).trimmed(), weight, amount});
    }
    // With no usable row the list stays wholly empty, without names or totals; the problems
    // gathered so far are still returned.
    if (rows.empty()) return result;

    // Groups of supplier and species (case ignored), in the order of the two
    // texts joined; each distinct text is collated once.
    const size_t n = rows.size();
    // The pair ids give the sorting order, the supplier and species ids decide where a group ends.
    // Joined texts alone could not do that: "A - B" with "C" and "A" with "B - C" both read "A - B
    // - C".
    CollatedTexts suppliersKeys, speciesKeys, pairKeys;
    std::vector<int> supplierId(n), speciesId(n), pairId(n);
    for (size_t i = 0; i < n; ++i) {
        supplierId[i] = suppliersKeys.id(rows[i].supplier);
        speciesId[i] = speciesKeys.id(rows[i].species);
        pairId[i] = pairKeys.id(rows[i].supplier + QStringLiteral(" - ") + rows[i].species);
    }
    const std::vector<int> order = pairKeys.stableOrder(pairId);
    struct Group {
        int first;
        double w, a;
        bool merged;
    };
    // Keyed by the supplier's collation bytes. The layout below looks groups up with
    // TextSortKeyBytes of the name, so both keys must be made the same way or a supplier would
    // show no species.
    QHash<QByteArray, std::vector<Group>> bySupplier;
    // Each turn takes one run of equal supplier and species and then jumps past it. With three
    // rows of which the first two match, p is 0 with end 2, then 2 with end 3.
    for (size_t p = 0; p < n;) {
        const int first = order[p];
        size_t end = p + 1;
        while (end < n &&
               suppliersKeys.same(supplierId[size_t(order[end])], supplierId[size_t(first)]) &&
               speciesKeys.same(speciesId[size_t(order[end])], speciesId[size_t(first)]))
            ++end;
        Group g{first, 0, 0, end - p > 1};
        for (size_t q = p; q < end; ++q) {
            g.w += rows[size_t(order[q])].w;
            g.a += rows[size_t(order[q])].a;
        }
        bySupplier[suppliersKeys.key(supplierId[size_t(first)])].push_back(g);
        // Credit-note groups are added too, with the sign their weight and amount carry.
        result.weightTotal += g.w;
        result.amountTotal += g.a;
        p = end;
    }
    for (const QString& name : suppliers) {
        // Recorded before the name is appended, so the current size is exactly the index the name
        // is about to get.
        result.supplierLines.append(int(result.lines.size()));
        result.lines.append(name);
        for (const Group& g : bySupplier.value(plat::TextSortKeyBytes(name))) {
            const Row& row = rows[size_t(g.first)];
            // The average is weighted by the kilograms, not a mean of prices: 2 kg at 5 and 3 kg
            // at 4 make 22 euro over 5 kg, so 4.40 and not 4.50. The species is spelled as in the
            // group's first row.
            result.lines.append(DaySpeciesLine(row.species, FormatKilos(g.w), Format00(g.a),
                                               Format00(g.w != 0 ? g.a / g.w : 0)));
        }
        result.lines.append(QStringLiteral(" "));
    }
    const QString margin(40, QLatin1Char(' '));
    result.lines.append(margin + QStringLiteral(" totale importo € ") +
                        Format00(result.amountTotal));
    result.lines.append(margin + QStringLiteral(" totale        kg ") +
                        FormatKilos(result.weightTotal));
    return result;
}

int SupplierAtLine(const DayStatisticsResult& list, int line) {
    return int(list.supplierLines.indexOf(line));
}

QString SupplierPrintCaption(const QString& supplier) {
    const QString name = supplier.trimmed();
    return name.isEmpty() ? QString() : QStringLiteral("Stampa_") + name;
}

QStringList SupplierSection(const DayStatisticsResult& list, int supplier) {
    if (supplier < 0 || supplier >= list.supplierLines.size()) return {};
    const int first = list.supplierLines[supplier] + 1;
    const int end = supplier + 1 < list.supplierLines.size() ? list.supplierLines[supplier + 1]
                                                             : int(list.lines.size());
    return list.lines.mid(first, end - first);
}

QStringList DayStatisticsFileLines(const QStringList& headings, const QStringList& lines) {
    QStringList out{QString()};
    out += headings;
    out.append(QString());
    out += lines;
    return out;
}

QString DayStatisticsFileName(const QString& dayKey) {
    return dayKey + QStringLiteral("_Statistica.txt");
}

void PrintSupplierSection(const QString& supplier, const QStringList& headings,
                          const QStringList& section) {
    plat::NameDocuments(plat::DocKind::Statistics, QString(), supplier, Day().DayKey);
    plat::Printer& p = plat::CurrentPrinter();
    InitPrinterPage();
    // At least 1, because the page test below is an equality: a capacity of 0 would match only
    // before the first line, and the rest would run off the page.
    const int perPage = qMax(1, StatisticsPageCapacity(p.ScaleHeight()) - 1);
    const QString font = QStringLiteral("courier new");
    PrintTextAt(10, 0, supplier, font, 10, kTrue);
    PrintTextAt(10, 5, headings.value(0), font, 10, kTrue);
    PrintTextAt(10, 10, headings.value(1), font, 10, kTrue);
    double y = 25;
    int onPage = 0;
    for (const QString& line : section) {
        // Tested before a line is printed, so a section that exactly fills a page does not leave a
        // page with headings only. The supplier's name stands on the first page alone.
        if (onPage == perPage) {
            p.NewPage();
            PrintTextAt(10, 5, headings.value(0), font, 10, kTrue);
            PrintTextAt(10, 10, headings.value(1), font, 10, kTrue);
            y = 25;
            onPage = 0;
        }
        PrintStatisticsLine(10, y, line, font, 10, true);
        y += 5;
        ++onPage;
    }
    p.EndDoc();
}

QString PeriodHeading() {
    return QStringLiteral("fornitore            ") + QStringLiteral("|") + QStringLiteral(" euro");
}

PeriodResult ComputePeriodTotals(const QString& folder, const QStringList& names, qint64 from,
                                 qint64 to, const std::function<void(const QString&)>& progress) {
    PeriodResult result;
    // An ordered map, because the result lists are filled by walking it and must come out in
    // supplier order.
    std::map<QByteArray, PeriodTotal> bySupplier;
    // The files are read as they come, without a text per line: a supplier
    // is decoded and collated once per distinct name.
    struct Supplier {
        QString text;
        QByteArray sortKey;
        bool placeholder = false;
    };
    // Both live across all the files. An id is used as an index into suppliers, so an entry must
    // be pushed exactly when a new id is given out. Spellings that differ in bytes have separate
    // ids and meet again in bySupplier if their sort keys are equal.
    DistinctBytes supplierNames;
    std::vector<Supplier> suppliers;
    // A file's rows count only once the whole file was read: its amounts in
    // row order, and the rows whose numbers cannot be read.
    struct Amount {
        int supplier;
        double value;
    };
    struct BadRow {
        int row;
        QString weight, price;
        bool weightOk, priceOk;
    };
    std::vector<Amount> amounts;
    std::vector<BadRow> badRows;
    QString weightCell, priceCell;
    for (const QString& name : names) {
        // Called before the range test, so names outside the period are reported as well.
        if (progress) progress(name);
        const qint64 day = DayOfFileName(name);
        if (day < from || day > to) continue;
        // Counted before the file is read, so a file that then fails is included.
        ++result.daysTaken;
        amounts.clear();
        badRows.clear();
        auto take = [&](const FileRowFields& f) {
            bool added = false;
            // The DayField numbers count from 1 and the fields of a file row from 0, hence the -1
            // here and below.
            const int id = supplierNames.idOf(f.bytes(DayField::Supplier - 1), &added);
            if (added) {
                const QString text = f.text(DayField::Supplier - 1);
                // The placeholder row of a day without sales is listed under
                // its own text with nothing sold.
                suppliers.push_back({text, plat::TextSortKeyBytes(text), IsPlaceholderText(text)});
            }
            const bool placeholder = suppliers[size_t(id)].placeholder;
            double weight = 0, price = 0;
            // Each cell has its own buffer because both views are still needed when a bad row is
            // stored; there they are copied into strings that outlast the row.
            const QStringView weightText = f.text(DayField::Weight - 1, weightCell);
            const QStringView priceText = f.text(DayField::Price - 1, priceCell);
            const bool weightOk = ReadDayFileNumber(weightText, placeholder, &weight);
            const bool priceOk = ReadDayFileNumber(priceText, placeholder, &price);
            if (weightOk && priceOk)
                amounts.push_back({id, LineAmount(weight, price).euros()});
            else
                badRows.push_back(
                    {f.number(), weightText.toString(), priceText.toString(), weightOk, priceOk});
            return true;
        };
        const QString path = JoinPath(folder, name);
        QString error;
        // A failed file is named in the problems and its buffered rows are dropped, so no supplier
        // gets part of a day. The remaining files are still added up.
        if (!ForEachFileRow(path, DayField::Price, take, &error)) {
            result.problems.addFile(path, error);
            continue;
        }
        for (const BadRow& b : badRows)
            result.problems.checkNumbers(name, b.row, b.weight, b.weightOk, b.price, b.priceOk);
        for (const Amount& a : amounts) {
            const Supplier& s = suppliers[size_t(a.supplier)];
            // The entry is created by the first amount of a supplier and keeps that row's
            // spelling; later rows only add to it. Amounts of 10.00 and -2.50 leave 7.50.
            bySupplier.try_emplace(s.sortKey, PeriodTotal{s.text, 0}).first->second.amount +=
                a.value;
        }
    }
    for (auto& [key, total] : bySupplier) {
        result.totals.append(total);
        result.lines.append(PeriodLine(total));
    }
    return result;
}

QString PeriodLine(const PeriodTotal& total) {
    return PadTo(total.supplier, 40) + QStringLiteral(" =  ") + Format00(total.amount) +
           QStringLiteral(" €");
}
