// The settings file as the print layouts read it: loaded, then a small
// document printed in every layout on a recording printer: the invoice and
// credit-note layouts, the transport and sanitary documents, and the
// consignment accounts (automatic and manual). A setting must never make a
// layout crash, overflow or draw without end.
#include "FuzzSupport.h"

#include "consignment/SaleAccountLayouts.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "invoices/GraphicLayouts.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "transport/DocLayouts.h"

namespace {

DocumentPrintData invoiceData(double price) {
    DocumentPrintData d;
    d.DateText = QStringLiteral("10/12/2026");
    d.NumberText = QStringLiteral("00042");
    d.CreditNoteNumberText = QStringLiteral("NA003");
    for (int i = 0; i < 3; ++i) {
        DocumentLine l;
        l.SpeciesText = QStringLiteral("ORATA %1").arg(i + 1);
        l.LatinName = QStringLiteral("SPARUS AURATA");
        l.Origin = QStringLiteral("Italia");
        l.Lot = QStringLiteral("L1");
        l.Zone = QStringLiteral("A37.2 - Mediterraneo");
        l.Weight = 2;
        l.Price = price;
        l.VatRate = 10;
        l.Amount = 2 * price;
        d.Lines.append(l);
        d.Taxable1 += l.Amount;
    }
    d.Vat1 = d.VatTotal = 0.1 * d.Taxable1;
    d.TaxableTotal = d.Taxable1;
    d.DocumentTotal = d.Taxable1 + d.Vat1;
    return d;
}

ComposedDocument transportDocument() {
    ComposedDocument d;
    for (int k = 1; k <= 3; ++k) {
        d.Packages.push_back(short(k));
        d.Weights.push_back(12.5);
        d.Prices.push_back(12);
        d.Descriptions.append(QStringLiteral("L%1 - orata").arg(k));
        d.LatinNames.append(QStringLiteral("Sparus aurata"));
        d.FirstLandings.append(QStringLiteral("Chioggia"));
        d.Details.append(QStringLiteral("SBG (Pesci): Fresco, Intero"));
        d.Origins.append(QStringLiteral("A0227 - Atlantico nord-orientale Prov. Italia"));
        d.Allergens.append(QStringLiteral("Allergeni: Presenti"));
        d.Productions.append(QStringLiteral("pescato"));
        d.Suppliers.append(
            QStringLiteral("Fornitore: Pesca Adriatica S.n.c., Via dei Pescatori 22"));
    }
    return d;
}

void printEveryLayout() {
    CurrentRecords& c = Current();
    c.CustName = QStringLiteral("Mare Nostrum Distribuzione S.p.A.");
    c.CustStreet = QStringLiteral("Via del Commercio 90");
    c.CustTown = QStringLiteral("47930 Cerreto Alto (OV)");
    c.CustVatNumber = QStringLiteral("09012345678");
    c.CustDestStreet = QStringLiteral("Magazzino Via Fornace 3");
    c.CustDestTown = QStringLiteral("47930 Cerreto Alto (OV)");

    for (GraphicLayout layout :
         {GraphicLayout::CustomLayout1, GraphicLayout::CreditNoteWithHeader, GraphicLayout::Generic,
          GraphicLayout::CustomLayout2, GraphicLayout::Complete}) {
        PrintGraphicDocument(layout, invoiceData(10), DocumentKind::Invoice);
        PrintGraphicDocument(layout, invoiceData(-10), DocumentKind::CreditNote);
    }

    const ComposedDocument doc = transportDocument();
    for (DocLayout layout : {DocLayout::New, DocLayout::Allergens, DocLayout::Old})
        for (bool transportDoc : {false, true}) {
            DocumentPrintInput in;
            in.doc = &doc;
            in.transportDoc = transportDoc;
            in.prices = transportDoc;
            in.numberBox = QStringLiteral(" 012 (ds)");
            in.destinationLines = {QStringLiteral("Vettore"), QStringLiteral("Via"),
                                   QStringLiteral("Citta")};
            PrintTransportDocument(layout, in);
        }

    QList<SaleAccountLineValue> lines;
    for (int k = 1; k <= 3; ++k)
        lines.append({QStringLiteral(" (SBA)"), QString::number(k), QStringLiteral("ORATA"), 12.5,
                      8, k == 3 ? 0.0 : 10.0, 100});
    SaleAccountTotals totals;
    totals.Gross = 300;
    totals.AccountNumberText = QStringLiteral("12");
    totals.AccountDateText = QStringLiteral("10/12/2026");
    SaleAccountPrintJob job;
    job.Lines = &lines;
    job.Totals = &totals;
    job.TotalWeightOption = job.LegalNoteOption = true;
    for (int layout = 0; layout <= 6; ++layout)
        PrintSaleAccountLayout(job, layout);
    PrintManualAccountDefault(job);
    PrintManualAccountLetterhead(job);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzUseGui();
    FuzzBegin();
    PutFile(Paths().SettingsFilePath, data, size);
    plat::DialogScript::input(QStringLiteral("01")); // the stall number, when asked for
    LoadHeaderSettings();
    LoadSettings();
    LoadTransportSettings();
    plat::DialogScript::clear();
    plat::UseRecordingPrinter();
    printEveryLayout();
    plat::ResetPrinters();
    return 0;
}
