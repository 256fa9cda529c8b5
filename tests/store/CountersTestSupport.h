#pragma once
// What the tests of the counters and of the numbering questions set up
// alike: a sale row of the day book and a day opened with its last numbers.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "platform/TextFile.h"
#include "store/RecordFields.h"

#include <QDir>

#include <gtest/gtest.h>

// A sale of the day book: one row, 2 kg of ORATA at `price`, VAT 10.
struct SaleFields {
    QString supplier = QStringLiteral("Pesca Adriatica");
    QString code;
    QString name; // empty: "Cliente " and the code
    QString transport;
    QString invoice;
    QString account = QStringLiteral("9999");
    QString price = QStringLiteral("9");
};

inline QStringList SaleRow(const SaleFields& s) {
    QStringList row(DayField::Count);
    row[DayField::RowNumber - 1] = QStringLiteral("0001");
    row[DayField::Supplier - 1] = s.supplier;
    row[DayField::CustomerName - 1] =
        s.name.isEmpty() ? QStringLiteral("Cliente ") + s.code : s.name;
    row[DayField::CustomerCode - 1] = s.code;
    row[DayField::Species - 1] = QStringLiteral("ORATA");
    row[DayField::Weight - 1] = QStringLiteral("2");
    row[DayField::Price - 1] = s.price;
    row[DayField::VatRate - 1] = QStringLiteral("10");
    row[DayField::TransportDocNumber - 1] = s.transport;
    row[DayField::InvoiceNumber - 1] = s.invoice;
    row[DayField::AccountNumber - 1] = s.account;
    return row;
}

// The day `key` (its year's folder made in `dir`) with the last-numbers
// file holding `counters` (account, transport, credit note, invoice), read.
// The day book itself is not read.
inline void UseDayWithCounters(const TempAppFolder& dir, const QString& key,
                               const QStringList& counters) {
    Day().DayYear = key.left(4);
    Day().DayKey = key;
    Day().YearFolder = dir.file(key.left(4));
    Day().DayFilePath = dir.file(key.left(4) + "/" + key + ".txt");
    QDir().mkpath(Day().YearFolder);
    Paths().LastNumbersFilePath = dir.file("_2020_ncv.txt");
    ASSERT_TRUE(
        plat::WriteLines(Paths().LastNumbersFilePath, QStringList{LastNumbersTitle()} + counters));
    LoadLastNumbers();
}
