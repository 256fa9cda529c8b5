// The names the statistics printouts carry in the queue and as PDF files:
// what they list (a supplier, a period's title, the customers) and the day.

#include "TestSupport.h"

#include "core/Globals.h"
#include "statistics/DayBalances.h"
#include "statistics/DayStatistics.h"
#include "statistics/StatisticsCommon.h"

#include <gtest/gtest.h>

namespace {

TEST(StatisticsDocumentNames, EachPrintoutIsNamedAfterWhatItLists) {
    Day().DayKey = QStringLiteral("20261212");
    const QStringList lines = {QStringLiteral("001  Orata  10,00")};
    ExpectEachPrintNamed({
        {[&] {
             PrintSupplierSection(QStringLiteral("Pesca Adriatica S.n.c."), {QStringLiteral("h")},
                                  lines);
         },
         QStringLiteral("Statistica_Pesca-Adriatica-S-n-c_20261212")},
        {[&] {
             PrintStatisticsList(QStringLiteral("Vendite dal 01/12/2026 al 12/12/2026"),
                                 QStringLiteral("h1"), QStringLiteral("h2"), lines);
         },
         QStringLiteral("Statistica_Vendite-dal-01-12-2026-al-12-12-2026_20261212")},
        {[&] { PrintResultList(QStringLiteral("Chili per specie"), lines); },
         QStringLiteral("Statistica_Chili-per-specie_20261212")},
        {[&] { PrintCustomerStatistics(QStringLiteral("12/12/2026"), lines); },
         QStringLiteral("Statistica_Clienti_20261212")},
    });
}

} // namespace
