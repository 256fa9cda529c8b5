// The one-column day-book sort (which orders rows by the rank of their text
// among the column's distinct texts) against a plain stable sort by the
// program's text comparison, on generated days whose columns repeat texts
// in other letter cases and with accents.

#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/RecordFields.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(DayBookSortRank, OneColumnSortsMatchAStableSortByTheTextComparison) {
    const QStringList stems = {QStringLiteral("Rossi"),   QStringLiteral("rossi"),
                               QStringLiteral("ROSSI"),   QStringLiteral("Rossì"),
                               QStringLiteral("Bianchi"), QStringLiteral("bianchi "),
                               QStringLiteral(""),        QStringLiteral("Àncora"),
                               QStringLiteral("ancora"),  QStringLiteral("Zeta")};
    QRandomGenerator rng(7);
    for (int distinct : {3, 40, 2000}) {
        TextTable& t = Data().DayBookTable;
        t.resize(kDayBookFieldCount, 0);
        for (int r = 1; r <= 3000; ++r) {
            QStringList row(kDayBookFieldCount);
            row[DayField::RowNumber - 1] = QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
            const int pick = int(rng.bounded(distinct));
            row[DayField::Supplier - 1] = stems[pick % stems.size()] +
                                          (pick < stems.size() ? QString() : QString::number(pick));
            row[DayField::Species - 1] = stems[int(rng.bounded(stems.size()))];
            t.appendRow(row);
        }
        DayBookRowCount() = t.rowCount();
        for (int column : {2, 5}) {
            std::vector<TextRow> expected = Data().DayBookTable.rows();
            std::stable_sort(expected.begin(), expected.end(),
                             [column](const auto& a, const auto& b) {
                                 return plat::CompareText(a.at(column - 1), b.at(column - 1)) < 0;
                             });
            SortDayBook(column, false);
            ASSERT_TRUE(Data().DayBookTable.rows() == expected) << distinct << " " << column;
        }
    }
}

} // namespace
