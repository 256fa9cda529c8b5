#pragma once
// Shared support of the consignment tests: day-book rows of a few fields,
// account list rows, and a chosen day in a temporary program folder with the
// consignment folders made.

#include "../editor/EditorTestSupport.h"

#include "consignment/SaleAccount.h"
#include "core/TextTable.h"
#include "store/RecordFields.h"

#include <QDir>
#include <QStringList>

// A day-book row: supplier, species, weight, price and VAT rate; the other
// fields as a valid sale has them, the account fields empty.
inline QStringList SaleRow(const QString& supplier, const QString& species, const QString& weight,
                           const QString& price, const QString& vat = QStringLiteral("10"),
                           const QString& packages = QStringLiteral("1")) {
    EntryBoxes b = ValidSale();
    QStringList row(b.begin(), b.end());
    row[DayField::Supplier - 1] = supplier;
    row[DayField::Species - 1] = species;
    row[DayField::Weight - 1] = weight;
    row[DayField::Price - 1] = price;
    row[DayField::VatRate - 1] = vat;
    row[DayField::Packages - 1] = packages;
    for (int f : {DayField::AccountNumber, DayField::AccountDate, DayField::AccountTransportRef,
                  DayField::AdvanceExpenses, DayField::Commission})
        row[f - 1].clear();
    return row;
}

inline TextTable DayBookOf(const QList<QStringList>& rows) {
    TextTable t(DayField::Count, 0);
    for (int i = 0; i < rows.size(); ++i) {
        QStringList r = rows[i];
        r[0] = RowNumberText(i + 1);
        t.appendRow(r);
    }
    return t;
}

// An account list row: number, date, supplier, reference, expenses, commission.
inline QStringList AccountRow(const QString& number, const QString& supplier, const QString& expenses,
                              const QString& commission, const QString& ref = QString(),
                              const QString& date = QStringLiteral("15/03/2024")) {
    return {number, date, supplier, ref, expenses, commission};
}

// A program folder with the 15/03/2024 chosen, the consignment folders of
// its year made and the two suppliers of FillSuppliers.
class ConsignmentDayTest : public ::testing::Test {
protected:
    TempAppFolder app;

    void SetUp() override {
        UseProgramFolder(app);
        ChooseDay(app);
        Paths().LastNumbersFilePath = app.file(QStringLiteral("_2020_ncv.txt"));
        QDir().mkpath(app.file(QStringLiteral("2024/CV_NO")));
        QDir().mkpath(app.file(QStringLiteral("2024/CV_SI")));
        FillSuppliers();
    }

    QString cvNo(const QString& name) const { return QStringLiteral("2024/CV_NO/") + name; }
};
