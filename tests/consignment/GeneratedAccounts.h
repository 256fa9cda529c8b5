#pragma once
// Generated accounts for the tests that check them on paper.

#include "ConsignmentTestSupport.h"

#include "consignment/ManualAccount.h"
#include "consignment/SaleAccount.h"

#include <QRandomGenerator>

// The lines of a generated account of supplier ALFA, number 1: up to 25
// rows, weights with three decimals, prices with two, the three rates, some
// credit-note lines; as the account or the manual account collects them.
inline TextTable GeneratedAccountLines(QRandomGenerator& g, bool manual) {
    static const char* rates[] = {"10", "22", "4"};
    static const char* species[] = {"Orata", "Spigola", "Rombo", "Alici", "Cozze"};
    QList<QStringList> rows;
    const int n = 1 + int(g.bounded(25));
    for (int i = 0; i < n; ++i) {
        const int grams = 1 + int(g.bounded(80000));
        const QString weight = QString::number(grams / 1000) + "," +
                               QStringLiteral("%1").arg(grams % 1000, 3, 10, QLatin1Char('0'));
        const int cents = 5 + int(g.bounded(3000));
        QString price = QString::number(cents / 100) + "," +
                        QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
        if (g.bounded(6) == 0) price.prepend('-'); // a credit-note line
        QStringList r = SaleRow("ALFA", species[g.bounded(5)], weight, price, rates[g.bounded(3)]);
        r[DayField::AccountNumber - 1] = "1";
        rows << r;
    }
    const TextTable book = DayBookOf(rows);
    return manual ? CollectManualAccountRows(book, "1") : CollectAccountLines(book, "ALFA", false);
}
