#include "statistics/MonthlyStatistics.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/RecordFields.h"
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

QString CreditNoteListPath() {
    return JoinPath(Paths().AppFolder, QStringLiteral("ZZZ_NA.txt"));
}

namespace {

// A weight or price of a day file as the monthly work file writes it: a
// decimal comma becomes a point when the text holds no point.
QString pointText(QStringView text) {
    return CommaToPointIfNoPoint(text.toString());
}

} // namespace

bool AppendMonthDayFile(const QString& path, const QString& tempPath, const QString& creditPath,
                        StatisticsProblems* problems) {
    QString text, error;
    if (!plat::ReadTextFile(path, &text, &error)) {
        if (problems) problems->addFile(path, error);
        return false;
    }
    const QString name = FileNameOfPath(path);
    QString temp, credit;
    temp.reserve(text.size() / 8);
    QStringView f[DayField::Price];
    int lineNumber = 0;
    for (QStringView line : plat::SplitLineViews(text)) {
        ++lineNumber;
        LineFieldViews(line, f, DayField::Price);
        if (IsPlaceholderText(f[DayField::Supplier - 1])) continue;
        const QString weight = pointText(f[DayField::Weight - 1]);
        const QString price = pointText(f[DayField::Price - 1]);
        double w = 0, p = 0;
        const bool weightOk = ReadPointNumber(weight, &w);
        const bool priceOk = ReadPointNumber(price, &p);
        if (!weightOk && problems)
            problems->addRow(name, lineNumber, QStringLiteral("peso"), weight);
        if (!priceOk && problems)
            problems->addRow(name, lineNumber, QStringLiteral("prezzo"), price);
        if (!weightOk || !priceOk) continue;
        if (p < 0) {
            credit += QStringLiteral("Nota di Accredito in: ") + path + Vals().NewLine;
            for (int i = 0; i < DayField::Weight - 1; ++i) {
                credit += f[i];
                credit += QLatin1Char('\t');
            }
            credit += weight + QLatin1Char('\t') + price + Vals().NewLine;
        }
        temp += f[DayField::Species - 1];
        temp += QLatin1Char('\t');
        temp += weight;
        temp += QLatin1Char('\t');
        temp += price;
        temp += QLatin1String("\r\n");
    }
    bool ok = plat::AppendWorkText(creditPath, credit, &error);
    ok = plat::AppendWorkText(tempPath, temp, &error) && ok;
    if (!ok && problems) problems->addFile(tempPath, error);
    return ok;
}

void DropCreditNoteRows(TextTable& totals) {
    std::vector<QStringList>& rows = totals.rows();
    std::vector<QStringList> kept;
    kept.reserve(rows.size());
    QStringList lastCredit;
    for (QStringList& row : rows) {
        if (row.at(Price - 1).startsWith(QLatin1Char('-'))) {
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
    std::vector<QStringList>& rows = totals.rows();
    if (rows.size() < 2) return;
    std::vector<QStringList> merged;
    size_t start = 0;
    while (start < rows.size()) {
        size_t end = start + 1;
        const double price = plat::Val(rows[start].at(Price - 1));
        while (end < rows.size() &&
               sameText(rows[end].at(Species - 1), rows[start].at(Species - 1)) &&
               plat::Val(rows[end].at(Price - 1)) == price)
            ++end;
        QStringList top = std::move(rows[start]);
        if (end - start > 1) {
            double kilos = 0;
            for (size_t i = start; i < end; ++i)
                kilos += plat::Val(i == start ? top.at(Kilos - 1) : rows[i].at(Kilos - 1));
            top[Kilos - 1] = WritePointNumber(kilos);
        }
        merged.push_back(std::move(top));
        start = end;
    }
    rows.swap(merged);
}

MonthlyTotals SumMonthlyTotals(const TextTable& totals) {
    MonthlyTotals t;
    for (const QStringList& row : totals.rows()) {
        const double kilos = plat::Val(row.at(Kilos - 1));
        t.kilos += kilos;
        t.euros += kilos * plat::Val(row.at(Price - 1));
    }
    return t;
}

QString SpeciesTotalLine(const QStringList& row) {
    return PadCut(row.value(Species - 1), 30) + QStringLiteral(" ") + QStringLiteral(" kg = ") +
           PadCut(row.value(Kilos - 1), 14) + QStringLiteral(" € = ") +
           PadCut(row.value(Price - 1), 14);
}

QStringList MonthlyTotalLines(const MonthlyTotals& totals, const QString& creditPath,
                              bool creditNotesListed) {
    QStringList lines{QStringLiteral("  "), QStringLiteral("totale kg = ") + Format00(totals.kilos),
                      QStringLiteral("totale € = ") + Format00(totals.euros), QStringLiteral("  ")};
    if (creditNotesListed) {
        lines.append(QStringLiteral("vedere  le Note di Accredito in:"));
        lines.append(creditPath);
        lines.append(QStringLiteral("  "));
    }
    return lines;
}

MonthlyResult ComputeMonthlyTotals(const QString& yearFolder, const QStringList& files,
                                   bool completeList,
                                   const std::function<void(const QString&)>& progress) {
    MonthlyResult result;
    const QString tempPath = PeriodTotalsTempPath();
    const QString creditPath = CreditNoteListPath();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = JoinPath(yearFolder, files[i]);
        if (!plat::FileExists(path)) continue;
        if (progress) progress(QStringLiteral(" legge ") + files[i]);
        AppendMonthDayFile(path, tempPath, creditPath, &result.problems);
        if (progress) progress(QString::number(i));
    }
    result.totals = ReadTempTotals(tempPath, 3);
    if (progress) progress(QStringLiteral("%1 - righe lette").arg(result.totals.rowCount()));
    for (const QStringList& row : result.totals.rows())
        if (plat::Val(row.at(Price - 1)) > 0 && plat::Val(row.at(Kilos - 1)) != 0)
            result.hasSales = true;
    if (progress) progress(QStringLiteral("...toglie note i credito"));
    DropCreditNoteRows(result.totals);
    if (progress) progress(QStringLiteral("...ordina"));
    SortTotalsBy2Columns(result.totals, Species, Price);
    if (progress) progress(QStringLiteral("...Consolida"));
    MergeEqualSpeciesAndPrice(result.totals);
    if (completeList) {
        if (progress) progress(QStringLiteral("...Lista"));
        for (const QStringList& row : result.totals.rows())
            result.lines.append(SpeciesTotalLine(row));
    }
    if (progress) progress(QStringLiteral("...risultati"));
    result.sums = SumMonthlyTotals(result.totals);
    QFile credit(plat::ResolvePath(creditPath));
    result.lines +=
        MonthlyTotalLines(result.sums, creditPath, credit.exists() && credit.size() > 0);
    return result;
}
