#pragma once
// Fixture of the document tests: a temporary program folder with its paths,
// the Italian decimal character, a day and helpers that make day-book rows,
// customers and document tables.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "platform/PrinterRecording.h"
#include "store/DayBook.h"
#include "store/RecordFields.h"
#include "transport/DocNumbers.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A day-book row: customer, price, species and the fields given by number.
inline QStringList SaleRow(const QString& customer, const QString& price,
                           std::initializer_list<std::pair<int, QString>> fields = {}) {
    QStringList row;
    for (int i = 0; i < DayField::Count; ++i)
        row.append(QString());
    row[DayField::CustomerName - 1] = customer;
    row[DayField::Price - 1] = price;
    row[DayField::Weight - 1] = QStringLiteral("10");
    row[DayField::Packages - 1] = QStringLiteral("1");
    row[DayField::Species - 1] = QStringLiteral("Orata");
    for (const auto& [f, v] : fields)
        row[f - 1] = v;
    return row;
}

// A customer's sale of 5,00 under transport document `number`, of lot `lot`.
inline QStringList NumberedSale(const char* name, const char* code, const char* number,
                                const char* lot) {
    return SaleRow(name, "5,00",
                   {{DayField::CustomerCode, code},
                    {DayField::TransportDocNumber, number},
                    {DayField::Lot, lot}});
}

inline TextTable TableOf(const QList<QStringList>& rows, int fields = DayField::Count) {
    TextTable t(fields, 0);
    for (const QStringList& r : rows)
        t.appendRow(r);
    return t;
}

// A document table from (name, number) pairs.
inline TextTable Documents(const QList<QPair<QString, QString>>& docs) {
    TextTable t(DocListField::Count, 0);
    for (const auto& d : docs)
        t.appendRow({d.first, d.second});
    return t;
}

inline QList<QPair<QString, QString>> DocumentsOf(const TextTable& t) {
    QList<QPair<QString, QString>> out;
    for (int r = 1; r <= t.rowCount(); ++r)
        out.append({t(1, r), t(2, r)});
    return out;
}

// The number each printed document carries on its paper (its first
// "no. <number> del" line), in print order.
inline QStringList NumbersOnPaper(const plat::RecordingPrinterDevice& rec) {
    static const QRegularExpression paperNumber(QStringLiteral("no\\.\\s?(\\S+) del"));
    QStringList out;
    for (const plat::RecordedDocument& d : rec.documents())
        for (const QString& t : d.texts())
            if (const auto m = paperNumber.match(t); m.hasMatch()) {
                out.append(m.captured(1));
                break;
            }
    return out;
}

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramPaths();
        Vals().DecimalSeparator = QStringLiteral(",");
        Vals().ForeignDecimalChar = QStringLiteral(".");
        Day().DayKey = QStringLiteral("20261211");
        Day().DayDateText = QStringLiteral("11/12/2026");
        Day().DayYear = QStringLiteral("2026");
        Day().YearFolder = app.file(QStringLiteral("2026"));
        Day().DayFilePath = app.file(QStringLiteral("2026/20261211.txt"));
        app.write(QStringLiteral("2026/.keep"), QByteArray());
        Settings().ApprovalMark = QStringLiteral("IT M1Z CE");
        Settings().SanitaryDocTitle =
            QStringLiteral("DOCUMENTO sulla TRACCIABILITA' dei PRODOTTI ITTICI");
        Settings().SanitaryDocFooter1 = QStringLiteral("piede uno");
        Settings().SanitaryDocFooter2 = QStringLiteral("piede due");
    }

    // A customer of the registry: code, name, street, town, VAT, delivery street and town.
    static QStringList Customer(const QString& code, const QString& name,
                                const QString& deliveryStreet = {},
                                const QString& deliveryTown = {}) {
        QStringList c;
        for (int i = 0; i < CustomerField::Count; ++i)
            c.append(QString());
        c[CustomerField::Code - 1] = code;
        c[CustomerField::Name - 1] = name;
        c[CustomerField::Street - 1] = QStringLiteral("Via ") + name;
        c[CustomerField::PostcodeTown - 1] = QStringLiteral("47910 Orvanta");
        c[CustomerField::VatNumber - 1] = QStringLiteral("0123456789") + code.right(1);
        c[CustomerField::DeliveryStreet - 1] = deliveryStreet;
        c[CustomerField::DeliveryPostcodeTown - 1] = deliveryTown;
        return c;
    }

    TempAppFolder app;
};
