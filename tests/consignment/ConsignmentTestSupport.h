#pragma once
// Shared support of the consignment tests: day-book rows of a few fields,
// account list rows, and a chosen day in a temporary program folder with the
// consignment folders made.

#include "../editor/EditorTestSupport.h"

#include "consignment/AccountPaper.h"
#include "consignment/SaleAccount.h"
#include "consignment/SaleAccountLayouts.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/TextTable.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/RecordFields.h"

#include <QDir>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <functional>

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
inline QStringList AccountRow(const QString& number, const QString& supplier,
                              const QString& expenses, const QString& commission,
                              const QString& ref = QString(),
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

    // The account numbers in the day file, row by row: of every row, or of
    // the rows of one supplier.
    QStringList fileNumbers(const QString& supplier = QString()) const {
        QStringList lines, numbers;
        plat::ReadLines(Day().DayFilePath, &lines);
        for (const QString& l : lines) {
            const QStringList f = l.split(QLatin1Char('\t'));
            if (supplier.isEmpty() || f.value(DayField::Supplier - 1) == supplier)
                numbers << f.value(DayField::AccountNumber - 1);
        }
        return numbers;
    }

    // The consignment counter's line of the last-numbers file.
    QString storedCounter() const {
        QStringList lines;
        plat::ReadLines(Paths().LastNumbersFilePath, &lines);
        return lines.value(1);
    }

    // Writes the day file of these rows and loads it.
    void loadDay(const QList<QStringList>& rows) {
        QStringList lines;
        const TextTable t = DayBookOf(rows);
        for (const TextRow& r : t.rows())
            lines << DayBookLine(r);
        ASSERT_TRUE(plat::WriteLines(Day().DayFilePath, lines));
        ASSERT_TRUE(LoadDayBook());
    }
};

// The captions a window takes while `destroy` destroys it.
inline QStringList TitlesWhileDestroyed(QWidget& window, const std::function<void()>& destroy) {
    QStringList titles;
    QObject watcher;
    QObject::connect(&window, &QWidget::windowTitleChanged, &watcher,
                     [&titles](const QString& t) { titles << t; });
    destroy();
    return titles;
}

// The job with its paper as the settings, the firm and (standing in for the
// supplier's registry row) the addressee buffers give it now (as a composition takes it), the total
// weight line and the legal note when asked.
inline SaleAccountPrintJob WithPaperNow(SaleAccountPrintJob job, bool totalWeight = false,
                                        bool legalNote = false) {
    const CurrentRecords& a = Current();
    const SupplierAddressee addressee{
        {a.AddresseeName1, a.AddresseeName2, a.AddresseeStreet, a.AddresseeTown},
        a.AddresseeVatNumber};
    job.Paper = AccountPaperNow(addressee, Settings().ConsignmentCity, totalWeight,
                                job.Totals ? job.Totals->TotalWeight : 0, legalNote);
    return job;
}

// The recording printer on A4 with 5 mm margins, made the current one.
inline plat::RecordingPrinterDevice* RecordingA4Printer() {
    return &plat::UseRecordingPrinter(QStringLiteral("Prova"), QPageSize(QPageSize::A4),
                                      QMarginsF(5, 5, 5, 5));
}

// A printed account through the recording printer on A4 with 5 mm margins
// (a printable page of 200 x 287 mm), a firm header and the addressee
// buffers filled; the helpers find the drawn texts and rules.
class PrintedAccountTest : public ::testing::Test {
protected:
    plat::RecordingPrinterDevice* rec = nullptr;

    void SetUp() override {
        rec = RecordingA4Printer();
        Firm().FirmHeader = {QString(), "Pesca Ruvolo", "srl",         "Via del Porto 3",
                             "60100",   "Ancona",       "Tel. 071 22", "P.IVA 01234567890"};
        Firm().FirmName = "Pesca Ruvolo";
        CurrentRecords& a = Current();
        a.AddresseeName1 = "Cooperativa Alba";
        a.AddresseeName2 = "";
        a.AddresseeStreet = "Via Molo 9";
        a.AddresseeTown = "63100 Ascoli";
        a.AddresseeVatNumber = "09876543210";
    }

    const plat::RecordedDocument& doc() const { return rec->lastDocument(); }

    const plat::DrawnItem* text(const QString& t, int page = 0) const {
        for (const plat::DrawnItem& i : doc().items)
            if (i.kind == plat::DrawnItem::Text && i.text == t && (page == 0 || i.page == page))
                return &i;
        return nullptr;
    }

    // The text's top-left corner (mm), or (-1, -1) when it was not printed.
    QPointF at(const QString& t, int page = 0) const {
        const plat::DrawnItem* i = text(t, page);
        return i ? QPointF(std::round(i->xMm), std::round(i->yMm)) : QPointF(-1, -1);
    }
    // Where the text ends (mm), for right-aligned items.
    double endOf(const QString& t, int page = 0) const {
        const plat::DrawnItem* i = text(t, page);
        return i ? std::round((i->xMm + i->widthMm) * 10) / 10 : -1;
    }
    int pages() const { return int(doc().pages.size()); }

    // The lines drawn horizontally on a page (y positions).
    QList<double> hRules(int page) const {
        QList<double> ys;
        for (const plat::DrawnItem& i : doc().items)
            if (i.kind == plat::DrawnItem::Line && i.page == page &&
                std::abs(i.yMm - i.y2Mm) < 0.01)
                ys << std::round(i.yMm);
        return ys;
    }
};
