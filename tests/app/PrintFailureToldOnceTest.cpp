// A document the printer cannot even begin (the PDF printer's folder cannot
// be made) is told once, in one message naming the printer and the reason,
// whatever layout draws it: the invoice layouts that prepare their page
// twice and a product label alike.

#include "TestSupport.h"

#include "core/Globals.h"
#include "editor/Labels.h"
#include "invoices/GraphicLayouts.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

DocumentPrintData oneLineInvoice() {
    DocumentPrintData d;
    d.DateText = QStringLiteral("15/12/2026");
    d.NumberText = QStringLiteral("00009");
    DocumentLine l;
    l.SpeciesText = QStringLiteral("ORATA");
    l.Weight = 2;
    l.Price = 10;
    l.VatRate = 10;
    l.Amount = 20;
    d.Lines.append(l);
    d.Taxable1 = d.TaxableTotal = 20;
    d.Vat1 = d.VatTotal = 2;
    d.DocumentTotal = 22;
    return d;
}

TEST(PrintFailure, ADocumentThatCannotBeginIsToldOnceInEveryLayout) {
    TempAppFolder app;
    // A file where the PDF folder should be.
    app.write(QStringLiteral("PDF"), "not a folder");
    ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName()));
    const DocumentPrintData invoice = oneLineInvoice();
    auto graphic = [&invoice](GraphicLayout layout, DocumentKind kind) {
        return [&invoice, layout, kind] { return PrintGraphicDocument(layout, invoice, kind); };
    };
    EntryBoxes label{};
    label[box::Species] = QStringLiteral("Orata");
    label[box::Comment] = QStringLiteral("10.00 - solfiti");
    const struct {
        const char* name;
        std::function<bool()> print;
    } documents[] = {
        {"personalizzata 1", graphic(GraphicLayout::CustomLayout1, DocumentKind::Invoice)},
        {"nota di accredito con intestazione",
         graphic(GraphicLayout::CreditNoteWithHeader, DocumentKind::CreditNote)},
        {"generica", graphic(GraphicLayout::Generic, DocumentKind::Invoice)},
        {"personalizzata 2", graphic(GraphicLayout::CustomLayout2, DocumentKind::Invoice)},
        {"completa", graphic(GraphicLayout::Complete, DocumentKind::Invoice)},
        {"etichetta", [&label] { return PrintProductLabel(label); }},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.name);
        plat::DialogScript::clear();
        EXPECT_FALSE(d.print());
        const QStringList shown = plat::DialogScript::messages();
        ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(shown[0].contains(plat::PdfPrinterName()));
        EXPECT_TRUE(shown[0].contains(QStringLiteral("Impossibile creare la cartella")));
    }
    plat::ResetPrinters();
}

} // namespace
