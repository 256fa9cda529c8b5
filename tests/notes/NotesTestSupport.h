#pragma once
// Shared support of the notes and export tests: day-book rows built from the
// fields that matter to a case, and a day book of them.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/Startup.h"
#include "store/DayBook.h"
#include "store/DayList.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

using FieldValues = std::initializer_list<std::pair<int, QString>>;

// A day-book row of 35 fields: the given ones set, the others empty.
inline QStringList DayRow(FieldValues fields) {
    QStringList row;
    for (int i = 0; i < DayField::Count; ++i)
        row.append(QString());
    for (const auto& [field, value] : fields)
        row[field - 1] = value;
    return row;
}

// A sale of a supplier to a customer (row number, supplier, origin, species,
// weight, price), the rest empty.
inline QStringList Sale(const QString& number, const QString& supplier, const QString& origin,
                        const QString& species = QStringLiteral("Orata"),
                        const QString& weight = QStringLiteral("10"),
                        const QString& price = QStringLiteral("5")) {
    return DayRow({{DayField::RowNumber, number},
                   {DayField::Supplier, supplier},
                   {DayField::CustomerName, QStringLiteral("Ristorante Mare")},
                   {DayField::CustomerCode, QStringLiteral("00120")},
                   {DayField::Species, species},
                   {DayField::CatchZone, QStringLiteral("A0237 - Mediterraneo")},
                   {DayField::Weight, weight},
                   {DayField::Price, price},
                   {DayField::Origin, origin},
                   {DayField::Lot, QStringLiteral("l1")}});
}

inline TextTable TableOf(const QList<QStringList>& rows) {
    TextTable t(DayField::Count, 0);
    for (const QStringList& r : rows)
        t.appendRow(r);
    return t;
}

// The day book (and its row count) := the rows, and the day list shows
// them, one line each.
inline void SetDayBook(const QList<QStringList>& rows) {
    Data().DayBookTable = TableOf(rows);
    DayBookRowCount() = int(rows.size());
    ListSink* list = Sinks().dayList;
    list->clear();
    for (int r = 1; r <= int(rows.size()); ++r)
        list->append(FormatDayBookRow(r));
}

// The program folder `app` with its settings file and transmission folder
// "xBanca", and the day 15/03/2024 chosen in it (agent code "12345").
inline void UseNotesFolder(const TempAppFolder& app) {
    Paths().AppFolder = app.path();
    Paths().SettingsFilePath = app.file(QStringLiteral("Velmor_2020.ini"));
    StartVals().TransmissionFolder = app.file(QStringLiteral("xBanca"));
    StartVals().DayKeyDMY = QStringLiteral("15032024");
    QDir().mkpath(StartVals().TransmissionFolder);
    Day().DayDateText = QStringLiteral("15/03/2024");
    Day().DayFilePath = app.file(QStringLiteral("2024/20240315.txt"));
    Firm().AgentCode = QStringLiteral("12345");
}
