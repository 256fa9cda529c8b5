// Temporary: PDF pages to look at.
#include "DocumentChecks.h"
#include "InvoiceFixture.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/OperatorTotals.h"
#include "invoices/TransportLayout.h"
#include "platform/Printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Prints one three-row invoice in four graphic layouts, then on the transport page as invoice and
// as credit note, and copies the PDFs out for viewing; the DISABLED_ prefix keeps it out of normal
// test runs.
TEST(LookPdf, DISABLED_Write) {
    InvoiceDay fx;
    FindDocumentCustomer(Data().Customers, "00123");
    ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName()));
    // Price times weight runs past two decimals, as 7,333 × 11,9 = 87,2627, so the pages show
    // rounded amounts.
    TextTable rows = DayBookOf({{"1", "B", "1", "Orata", "37.2", "7,333", "11,9", "10"},
                                {"2", "B", "1", "Spigola", "27", "59,999", "21,05", "22"},
                                {"3", "B", "1", "Rombo", "", "1234,567", "7,99", "4"}});
    const OperatorPrintData d = BuildOperatorDocumentTotals(rows, "15/01/2024", "00014", "D1",
                                                            ConfiguredVatRates());
    int k = 0;
    for (GraphicLayout layout : {GraphicLayout::CustomLayout1, GraphicLayout::Generic,
                                 GraphicLayout::Complete, GraphicLayout::CustomLayout2})
        EXPECT_TRUE(PrintGraphicDocument(layout, d.Document, DocumentKind::Invoice)) << ++k;
    TransportBlock t;
    t.Costs = 12.5;
    t.VatRate = 22;
    bool ok = false;
    PrintDocumentWithTransport(d, t, false, nullptr, &ok);
    PrintDocumentWithTransport(d, t, true, nullptr, &ok);
    // QFile::copy creates no folders, so the target must exist first; it also never overwrites, so
    // same-named pages from an earlier run stay.
    QDir().mkpath("/tmp/h6pdf/inv");
    for (const QString& f : QDir(plat::PdfFolder()).entryList(QDir::Files))
        QFile::copy(plat::PdfFolder() + "/" + f, "/tmp/h6pdf/inv/" + f);
    plat::ResetPrinters();
}
