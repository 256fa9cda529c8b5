// The settings file as the print layouts read it: loaded, then a small
// document printed on a recording printer in one of the layouts: the invoice
// and credit-note layouts, the transport and sanitary documents, and the
// consignment accounts (automatic and manual). A setting must never make a
// layout crash, overflow or draw without end.
//
// One layout per input, chosen from the input's bytes, on a small page with
// a one-line document: every layout in turn would make an input cost seconds,
// and a fuzzer that runs a few hundred inputs in minutes finds little. The seed
// corpus holds the demo settings once for each layout (a key of no meaning
// added to move the choice), so a replay of the seeds prints every one.
#include "FuzzSupport.h"

#include "consignment/AccountPaper.h"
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
    for (int i = 0; i < 1; ++i) {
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
    for (int k = 1; k <= 1; ++k) {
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

constexpr GraphicLayout kGraphicLayouts[] = {
    GraphicLayout::CustomLayout1, GraphicLayout::CreditNoteWithHeader, GraphicLayout::Generic,
    GraphicLayout::CustomLayout2, GraphicLayout::Complete};
constexpr DocLayout kDocLayouts[] = {DocLayout::New, DocLayout::Allergens, DocLayout::Old};
constexpr int kSaleAccountLayouts = 7; // 0..6, then the two manual accounts
constexpr int kJobs = 2 * 5 + 2 * 3 + kSaleAccountLayouts + 2;

// Prints the job numbered `job` (0 .. kJobs - 1).
void printLayout(int job) {
    CurrentRecords& c = Current();
    c.CustName = QStringLiteral("Mare Nostrum Distribuzione S.p.A.");
    c.CustStreet = QStringLiteral("Via del Commercio 90");
    c.CustTown = QStringLiteral("47930 Cerreto Alto (OV)");
    c.CustVatNumber = QStringLiteral("09012345678");
    c.CustDestStreet = QStringLiteral("Magazzino Via Fornace 3");
    c.CustDestTown = QStringLiteral("47930 Cerreto Alto (OV)");

    if (job < 10) {
        const bool invoice = job % 2 == 0;
        PrintGraphicDocument(kGraphicLayouts[job / 2], invoiceData(invoice ? 10 : -10),
                             invoice ? DocumentKind::Invoice : DocumentKind::CreditNote);
        return;
    }
    job -= 10;
    if (job < 6) {
        const ComposedDocument doc = transportDocument();
        const bool transportDoc = job % 2 == 1;
        DocumentPrintInput in;
        in.doc = &doc;
        in.transportDoc = transportDoc;
        in.prices = transportDoc;
        in.numberBox = QStringLiteral(" 012 (ds)");
        in.destinationLines = {QStringLiteral("Vettore"), QStringLiteral("Via"),
                               QStringLiteral("Citta")};
        PrintTransportDocument(kDocLayouts[job / 2], in);
        return;
    }
    job -= 6;

    QList<SaleAccountLineValue> lines;
    lines.append({QStringLiteral(" (SBA)"), QStringLiteral("1"), QStringLiteral("ORATA"), 12.5, 8,
                  10.0, 100});
    SaleAccountTotals totals;
    totals.Gross = 100;
    totals.AccountNumberText = QStringLiteral("12");
    totals.AccountDateText = QStringLiteral("10/12/2026");
    SaleAccountPrintJob account;
    account.Lines = &lines;
    account.Totals = &totals;
    // The paper as the fuzzed settings give it, with every optional line.
    account.Paper = AccountPaperNow(SupplierAddressee(), QStringLiteral("Citta"), true, 12.5, true);
    if (job < kSaleAccountLayouts)
        PrintSaleAccountLayout(account, job);
    else if (job == kSaleAccountLayouts)
        PrintManualAccountDefault(account);
    else
        PrintManualAccountLetterhead(account);
}

// The job an input prints: from all of its bytes, so that a change anywhere
// may move it to another layout.
int jobOf(const uint8_t* data, size_t size) {
    quint32 h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return int(h % quint32(kJobs));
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
    plat::UseRecordingPrinter(QStringLiteral("Stampante di prova"), QPageSize(QPageSize::A6));
    printLayout(jobOf(data, size));
    plat::ResetPrinters();
    return 0;
}
