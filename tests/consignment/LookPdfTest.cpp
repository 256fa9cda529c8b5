// Temporary: PDF pages to look at.
#include "ConsignmentTestSupport.h"

#include "consignment/ManualAccount.h"
#include "consignment/SaleAccount.h"
#include "consignment/SaleAccountLayouts.h"
#include "core/Settings.h"
#include "platform/Printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Prints one three-line account in layouts 0 to 3, each as a manual account and as a sale account,
// through the PDF printer, then copies the files to a fixed folder to be looked at. The DISABLED_
// prefix keeps it out of ordinary gtest runs, and no assertion covers the pages.
TEST(LookPdf, DISABLED_Write) {
    TempAppFolder app;
    UseProgramFolder(app);
    ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName()));
    Firm().FirmHeader = {QString(), "Pesca Ruvolo", "srl", "Via del Porto 3", "60100",
                         "Ancona", "Tel. 071 22", "P.IVA 01234567890"};
    Firm().FirmName = "Pesca Ruvolo";
    Settings().ConsignmentCity = "Cerreto Alto";
    QList<QStringList> rows;
    // Times 11,1 none of these weights gives whole cents: 7,333 makes 81,3963.
    const char* w[] = {"7,333", "59,999", "1234,567"};
    for (int k = 0; k < 3; ++k) {
        QStringList r = SaleRow("ALFA", QStringLiteral("Specie %1").arg(k), w[k], "11,1", "10");
        // SaleRow leaves the account number empty; the manual collection below asks for number 1.
        r[DayField::AccountNumber - 1] = "1";
        rows << r;
    }
    const TextTable book = DayBookOf(rows);
    const SaleAccountOptions o = SaleAccountOptionsFromSettings();
    TextTable ml = CollectManualAccountRows(book, "1");
    const SaleAccount m = ComputeManualSaleAccount(
        {"1", "14/03/2024", "ALFA", "DDT 5", "2", "10"}, ml, o);
    TextTable al = CollectAccountLines(book, "ALFA", false);
    const SaleAccount a = ComputeSaleAccount({"1", "14/03/2024", "ALFA", "", "2", "10"}, al, o);
    for (int layout : {0, 1, 2, 3}) {
        SaleAccountPrintJob job;
        // The job only points into the account, which must outlive the printing.
        job.Lines = &m.Lines;
        job.Totals = &m.Totals;
        PrintManualAccountLayout(job, layout);
        SaleAccountPrintJob j2;
        j2.Lines = &a.Lines;
        j2.Totals = &a.Totals;
        PrintSaleAccountLayout(j2, layout);
    }
    // QFile::copy does not create folders, so the target must exist first.
    QDir().mkpath("/tmp/h6pdf/cv");
    for (const QString& f : QDir(plat::PdfFolder()).entryList(QDir::Files))
        QFile::copy(plat::PdfFolder() + "/" + f, "/tmp/h6pdf/cv/" + f);
    plat::ResetPrinters();
}
