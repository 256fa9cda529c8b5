#pragma once
// What the tests of the counters and of the numbering questions set up
// alike: a sale row of the day book and a day opened with its last numbers.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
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

// A sale of `supplier` to customer `code` carrying the numbers given (an
// account "9999": not numbered yet).
inline QStringList NumberedSale(const char* supplier, const char* code, const char* transport,
                                const char* invoice, const char* account = "9999") {
    SaleFields s;
    s.supplier = supplier;
    s.code = code;
    s.transport = transport;
    s.invoice = invoice;
    s.account = account;
    return SaleRow(s);
}

// The bytes of a day file holding `rows`.
inline QByteArray DayFileBytes(const QList<QStringList>& rows) {
    QByteArray bytes;
    for (const QStringList& r : rows)
        bytes += r.join(QLatin1Char('\t')).toUtf8() + "\r\n";
    return bytes;
}

// The bytes of a day file holding `rows` with its last row cut after its
// `fields`th field, the file ending there as a row does.
inline QByteArray DayFileCutAfter(QList<QStringList> rows, int fields) {
    rows.last() = rows.last().mid(0, fields);
    return DayFileBytes(rows);
}

// `count` bytes of every value, drawn from `seed` (the same each run).
inline QByteArray RandomBytes(int count, quint32 seed) {
    QByteArray bytes(count, '\0');
    for (char& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = char(seed >> 24);
    }
    return bytes;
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

// A program folder whose days are opened with their counters, and the
// counters read back from the disk.
class DayCountersTest : public ::testing::Test {
protected:
    TempAppFolder dir;

    // The day `key` of its year opened with the counters (account,
    // transport, credit note, invoice) on the disk.
    void openDay(const QString& key, const QStringList& counters) {
        ASSERT_NO_FATAL_FAILURE(UseDayWithCounters(dir, key, counters));
        LoadDayBook();
        plat::DialogScript::clear();
    }
    // The counters as the disk holds them (account, transport, credit
    // note, invoice).
    QStringList countersOnDisk() const {
        QStringList lines;
        plat::ReadLines(Paths().LastNumbersFilePath, &lines);
        return lines.mid(1);
    }
};
