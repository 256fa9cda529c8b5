// An invoice printed to the PDF printer on a disk that fails: the print
// gives failure (so the caller marks nothing) and leaves no PDF file, in
// every layout.

#include "InvoiceFixture.h"
#include "invoices/GraphicLayouts.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Builds a small invoice, selects the PDF printer and prints the invoice in five graphic layouts
// while a simulated write fault is active. Each attempt must return false, leave the PDF folder
// empty and raise exactly one message. A last print without the fault must succeed and leave one
// file, so the failures come from the fault and not from the invoice.
DocumentPrintData twoLineInvoice() {
    DocumentPrintData d;
    d.DateText = "15/01/2024";
    d.NumberText = "00042";
    for (int i = 0; i < 2; ++i) {
        DocumentLine l;
        l.SpeciesText = QStringLiteral("ORATA %1").arg(i + 1);
        l.Weight = 2;
        l.Price = 10;
        l.VatRate = 10;
        l.Amount = 20;
        d.Lines.append(l);
    }
    // Matches the lines above: two amounts of 20 make 40, 10% VAT makes 4, together 44.
    d.Taxable1 = d.TaxableTotal = 40;
    d.Vat1 = d.VatTotal = 4;
    d.DocumentTotal = 44;
    return d;
}

TEST(InvoicePdfPrint, AWriteFailureIsAFailedPrintInEveryLayout) {
    InvoiceDay fx;
    FindDocumentCustomer(Data().Customers, "00123");
    ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName()));
    const DocumentPrintData d = twoLineInvoice();
    const GraphicLayout layouts[] = {GraphicLayout::CustomLayout1,
                                     GraphicLayout::CreditNoteWithHeader, GraphicLayout::Generic,
                                     GraphicLayout::CustomLayout2, GraphicLayout::Complete};
    auto pdfFiles = [] { return QDir(plat::PdfFolder()).entryList(QDir::Files).size(); };
    for (GraphicLayout layout : layouts) {
        SCOPED_TRACE(int(layout));
        // Emptied per layout, so the single message expected below belongs to this print alone.
        plat::DialogScript::clear();
        {
            // Lives only to the end of this block; the folder check and the final print run after
            // it is gone.
            plat::WriteFault full(plat::WriteStage::Write);
            EXPECT_FALSE(PrintGraphicDocument(layout, ComposedNow(d), DocumentKind::Invoice));
        }
        EXPECT_EQ(pdfFiles(), 0);
        ASSERT_EQ(plat::DialogScript::messages().size(), 1);
        EXPECT_TRUE(plat::DialogScript::messages()[0].contains(".pdf: disco pieno"))
            << plat::DialogScript::messages()[0].toStdString();
    }
    EXPECT_TRUE(
        PrintGraphicDocument(GraphicLayout::Complete, ComposedNow(d), DocumentKind::Invoice));
    EXPECT_EQ(pdfFiles(), 1);
    plat::ResetPrinters();
}

} // namespace
