// The names invoices and credit notes carry in the queue and as PDF files:
// one rule whatever prints them (a graphic layout, the operator window's page,
// saved text pages printed again): kind, number, the customer's name as the
// paper shows it, day.

#include "InvoiceFixture.h"
#include "TestSupport.h"

#include "core/TextHelpers.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/OperatorTotals.h"
#include "invoices/PageFiles.h"
#include "invoices/SavedPagePrint.h"
#include "invoices/TransportLayout.h"
#include "platform/Printers.h"

#include <gtest/gtest.h>

namespace {

class InvoiceDocumentNames : public ::testing::Test {
protected:
    InvoiceDay fx;

    void SetUp() override {
        plat::UseRecordingPrinter();
        CurrentRecords& c = Current();
        c.CustCode = QStringLiteral("00101");
        c.CustName = QStringLiteral("Pescheria Da Gino & Figli");
        c.CustStreet = QStringLiteral("Via del Porto 3");
        c.CustTown = QStringLiteral("Orvanta");
        c.CustVatNumber = QStringLiteral("01234567890");
    }

    static DocumentPrintData document(DocumentKind kind) {
        const bool credit = kind == DocumentKind::CreditNote;
        DocumentPrintData d;
        d.DateText = QStringLiteral("15/01/2024");
        d.NumberText = credit ? QStringLiteral("NA002") : QStringLiteral("00010");
        d.CreditNoteNumberText = credit ? QStringLiteral("NA002") : QString();
        DocumentLine l;
        l.SpeciesText = QStringLiteral("Orata");
        l.Weight = 2;
        l.Price = credit ? -10 : 10;
        l.Amount = credit ? -20 : 20;
        l.VatRate = 10;
        d.Lines << l;
        d.Taxable1 = l.Amount;
        d.Vat1 = l.Amount / 10;
        d.TaxableTotal = d.Taxable1;
        d.VatTotal = d.Vat1;
        d.DocumentTotal = d.Taxable1 + d.Vat1;
        return d;
    }
    static void graphic(GraphicLayout layout, DocumentKind kind) {
        EXPECT_TRUE(PrintGraphicDocument(layout, ComposedNow(document(kind)), kind));
    }
    static void operatorPage(DocumentKind kind) {
        OperatorPrintData d;
        d.Document = document(kind);
        d.PackagesText << QStringLiteral("1");
        bool ok = false;
        const bool note = kind == DocumentKind::CreditNote;
        PrintDocumentWithTransport(ComposedNow(d), TransportBlock{},
                                   CostsNow(d, TransportBlock{}, note), note, nullptr, &ok);
        EXPECT_TRUE(ok);
    }
    // The document written to its text pages, then printed from them alone:
    // the customer's buffers are emptied in between, as when the pages of a
    // whole run are printed after the last document was composed.
    static void savedPages(DocumentKind kind) {
        const DocumentPrintData d = ComposedNow(document(kind));
        QString problem;
        const QString name = DocumentPageFileName(Current().CustCode, kind, d, &problem);
        ASSERT_FALSE(name.isEmpty()) << problem.toStdString();
        ASSERT_TRUE(WriteDocumentPages(name, kind, d, CurrentTextPageContext(), &problem))
            << problem.toStdString();
        const CurrentRecords kept = Current();
        ResetCurrentRecords();
        EXPECT_TRUE(PrintSavedDocument(name, &problem)) << problem.toStdString();
        Current() = kept;
    }
};

TEST_F(InvoiceDocumentNames, EveryPrintOfADocumentIsNamedByOneRule) {
    const QString invoice = QStringLiteral("Fattura_00010_Pescheria-Da-Gino-Figli_20240115");
    const QString creditNote =
        QStringLiteral("NotaAccredito_NA002_Pescheria-Da-Gino-Figli_20240115");
    const DocumentKind I = DocumentKind::Invoice, N = DocumentKind::CreditNote;
    ExpectEachPrintNamed({
        {[&] { graphic(GraphicLayout::CustomLayout1, I); }, invoice},
        {[&] { graphic(GraphicLayout::CustomLayout2, I); }, invoice},
        {[&] { graphic(GraphicLayout::Complete, I); }, invoice},
        {[&] { operatorPage(I); }, invoice},
        {[&] { savedPages(I); }, invoice},
        {[&] { graphic(GraphicLayout::CreditNoteWithHeader, N); }, creditNote},
        {[&] { graphic(GraphicLayout::Generic, N); }, creditNote},
        {[&] { operatorPage(N); }, creditNote},
        {[&] { savedPages(N); }, creditNote},
    });
}

// A page that no longer shows its addressee (written by hand, or cut short)
// still gives its document a name: the customer code of the file's name.
TEST_F(InvoiceDocumentNames, APageWithoutItsAddresseeIsNamedByTheCode) {
    const QString name =
        fx.folder() + QStringLiteral("/00101_FAT_00010_20240115_00077_2200_11.txt");
    fx.app.write("2024_fat/20240115/00101_FAT_00010_20240115_00077_2200_11.txt",
                 "FATTURA N.00010\r\n");
    ExpectEachPrintNamed({{[&] { EXPECT_TRUE(PrintSavedDocument(name)); },
                           QStringLiteral("Fattura_00010_00101_20240115")}});
}

} // namespace
