#pragma once
// A program folder with day files for the statistics tests, and day-book
// rows made from the few fields the statistics read.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "store/RecordFields.h"

#include <QStringList>

#include <gtest/gtest.h>

// A day-book row: row number, supplier, customer, code, species, weight,
// price (texts as the day book holds them), every other field empty, and the
// first landing when given.
inline QStringList SaleRow(int number, const QString& supplier, const QString& customer,
                           const QString& code, const QString& species, const QString& weight,
                           const QString& price, const QString& firstLanding = QString()) {
    QStringList row;
    for (int i = 0; i < DayField::Count; ++i)
        row.append(QString());
    row[DayField::RowNumber - 1] = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    row[DayField::Supplier - 1] = supplier;
    row[DayField::CustomerName - 1] = customer;
    row[DayField::CustomerCode - 1] = code;
    row[DayField::Species - 1] = species;
    row[DayField::CatchZone - 1] = QStringLiteral("A3715");
    row[DayField::Weight - 1] = weight;
    row[DayField::Price - 1] = price;
    row[DayField::FirstLanding - 1] = firstLanding;
    return row;
}

// Picks texts from lists by a repeatable sequence of pseudo-random numbers.
class TextPicker {
public:
    explicit TextPicker(unsigned seed) : seed_(seed) {}
    const QString& operator()(const QStringList& texts) {
        seed_ = seed_ * 1103515245u + 12345u;
        return texts[qsizetype((seed_ >> 8) % unsigned(texts.size()))];
    }

private:
    unsigned seed_;
};

inline TextTable DayBookOf(const QList<QStringList>& rows) {
    TextTable t(DayField::Count, 0);
    for (const QStringList& r : rows)
        t.appendRow(r);
    return t;
}

// The bytes of a day file holding these rows (TAB, CR LF, Windows-1252).
inline QByteArray DayFileBytes(const QList<QStringList>& rows) {
    QString text;
    for (const QStringList& r : rows)
        text += r.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    return Cp1252(text);
}

class StatisticsFixture : public ::testing::Test {
protected:
    TempAppFolder app;

    void SetUp() override { Paths().AppFolder = app.path(); }

    void writeDay(const QString& key, const QList<QStringList>& rows,
                  const QString& extension = QStringLiteral(".txt")) {
        app.write(key.left(4) + QLatin1Char('/') + key + extension, DayFileBytes(rows));
    }
    QString yearFolder(const QString& year) const { return app.file(year); }
    // Writes the day files of the days `first` to `last` of a month
    // ("yyyymm"), each with the rows `rowsOf` gives for its day; their paths.
    template <class RowsOf>
    QStringList writeDays(const QString& month, int first, int last, RowsOf rowsOf) {
        QStringList paths;
        for (int day = first; day <= last; ++day) {
            const QString key = month + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
            writeDay(key, rowsOf(day));
            paths.append(app.file(key.left(4) + QLatin1Char('/') + key + QStringLiteral(".txt")));
        }
        return paths;
    }
};
