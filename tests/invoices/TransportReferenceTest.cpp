// The transport-document reference as the customer reads it: a document
// made from the day book, through the invoice list and the assembly, prints
// the numbers of its transport documents without the program's own print
// marks in every layout (graphic layouts, text page files, the operator
// window's page), while the day book and the list keep them.

#include "core/TextHelpers.h"
#include "InvoiceFixture.h"
#include "invoices/DocumentAssembly.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/InvoiceLists.h"
#include "invoices/OperatorTotals.h"
#include "invoices/PageFiles.h"
#include "invoices/TransportLayout.h"
#include "platform/Printers.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// A mark goes together with the blank before it, whatever its letter case, so "019 (ds) (ddt), 020
// (Ds)" becomes "019, 020" with the comma against the number. Text that is not a mark, such as a
// date after the number, stays as it was, and a reference made only of a mark becomes empty.
TEST(TransportReference, PrintMarksAreLeftOutWithTheirBlanks) {
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {
        {"019 (ds)(ddt)", "019"},
        {"019 (ds)(ddt) del 13/12/2026", "019 del 13/12/2026"},
        {"020 (ddt)", "020"},
        {"022 (DDT)", "022"},
        {"019 (ds) (ddt), 020 (Ds)", "019, 020"},
        {"1234", "1234"},
        {"019 15/01/2024", "019 15/01/2024"},
        {"(ddt)", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutPrintMarks(QString::fromUtf8(c.stored)), QString::fromUtf8(c.printed))
            << c.stored;
}

// Each case goes through the same two steps: assemble() turns a day book into the data of one
// document, then graphic(), operatorPage() or pageFile() renders that data and returns the texts
// it shows. The three renderers return the same type, so one loop can check every layout with the
// same expectations.
class TransportReferenceLayouts : public ::testing::Test {
protected:
    InvoiceDay fx;
    // Members are initialised in the order they are declared, so the day of the fixture is set up
    // before the recording printer is put in place. The pointer refers to a device the fixture
    // does not own.
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();

    // The customer's invoice or credit note as the print commands assemble
    // it: the list entry's reference, the grouped rows and their totals.
    DocumentPrintData assemble(const TextTable& dayBook, DocumentKind kind,
                               const QString& typedReference = QString()) {
        TextTable entries = BuildDocumentEntries(dayBook, kind);
        // The rest of the function reads row 1 only, so the day book passed in must give exactly
        // one document of this kind. The check is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(EntryCount(entries), 1);
        // The typed text replaces the reference in this local list only. The day book is const, so
        // the marks stored in it cannot change here.
        if (!typedReference.isEmpty()) entries(EntryField::Reference, 1) = typedReference;
        EXPECT_TRUE(FindDocumentCustomer(Data().Customers, QStringLiteral("00123")));
        // The same rates go to the collecting of the rows and to the totals, so both work from one
        // set of VAT rates.
        const VatRates rates;
        TextTable rows;
        QString problem;
        EXPECT_TRUE(CollectDocumentRows(dayBook, QStringLiteral("00123"), kind, rates, &rows,
                                        nullptr, &problem))
            << problem.toStdString();
        // The rows are grouped in place, and this has to come before the totals, which are built
        // from the grouped rows.
        GroupDocumentRows(rows, false);
        DocumentPrintData d = BuildDocumentTotals(rows, Day().DayDateText, QStringLiteral("00042"),
                                                  entries(EntryField::Reference, 1), rates);
        // The number is set for invoices too. The invoice's own number is the "00042" given above,
        // which the page file cases expect after "FATTURA N.".
        d.CreditNoteNumberText = QStringLiteral("NA003");
        return d;
    }

    QStringList graphic(GraphicLayout layout, const DocumentPrintData& d, DocumentKind kind) {
        // With the recorder emptied first, the last document below can only be one that this call
        // printed, not one left by an earlier layout.
        rec->clear();
        EXPECT_TRUE(PrintGraphicDocument(layout, ComposedNow(d), kind));
        return rec->documents().last().texts();
    }
    QStringList operatorPage(const DocumentPrintData& d, DocumentKind kind) {
        rec->clear();
        // Only the document part is filled in. The package texts, transport block and typed
        // reference play no part here, so what the page says about transport documents comes from
        // the document data alone.
        OperatorPrintData data;
        data.Document = d;
        bool ok = false;
        // The same flag goes to the costs and to the print, so both treat the document as the same
        // kind.
        const bool note = kind == DocumentKind::CreditNote;
        PrintDocumentWithTransport(ComposedNow(data), TransportBlock{},
                                   CostsNow(data, TransportBlock{}, note), note, nullptr, &ok);
        EXPECT_TRUE(ok);
        return rec->documents().last().texts();
    }
    // This one needs no printer, as the lines come back directly. Being static, it can stand in
    // the case table by its bare name, while the other two need a lambda that holds the fixture.
    static QStringList pageFile(const DocumentPrintData& d, DocumentKind kind) {
        return DocumentPageLines(ComposedNow(d), kind, CurrentTextPageContext(), 1);
    }
};

TEST_F(TransportReferenceLayouts, EveryLayoutPrintsTheNumberWithoutTheMarks) {
    // The sign of the price decides the document: rows 1 and 2 make the customer's invoice, and
    // row 3, at -10, makes the credit note. Both invoice rows carry the same transport number,
    // which the list entry holds once, as the last check of this test shows.
    const TextTable dayBook = DayBookOf({
        {.number = "1",
         .name = "Bar Marino",
         .code = "00123",
         .species = "Orata",
         .weight = "2",
         .price = "10",
         .ddt = "019 (ds)(ddt)"},
        {.number = "2",
         .name = "Bar Marino",
         .code = "00123",
         .species = "Spigola",
         .weight = "1",
         .price = "12",
         .ddt = "019 (ds)(ddt)"},
        {.number = "3",
         .name = "Bar Marino",
         .code = "00123",
         .species = "Orata",
         .weight = "1",
         .price = "-10",
         .ddt = "021 (ddt)"},
    });
    using Texts = std::function<QStringList(const DocumentPrintData&, DocumentKind)>;
    // The layout is captured by value because the returned function outlives this call. It also
    // holds the fixture, so it may be used only while the test is running.
    auto graphicIn = [this](GraphicLayout layout) -> Texts {
        return [this, layout](const DocumentPrintData& d, DocumentKind kind) {
            return graphic(layout, d, kind);
        };
    };
    const struct Case {
        const char* layout;
        DocumentKind kind;
        QString typed; // "Modifica FAT" or "Aggiungi data" before the print
        Texts texts;
        // It is compared with the start of a trimmed text, so whatever follows it on the line is
        // left unchecked. When it is empty, the case checks only that no mark is printed.
        QString expected; // the line that names the transport documents
    } cases[] = {
        {"Personalizzata",
         DocumentKind::Invoice,
         {},
         graphicIn(GraphicLayout::CustomLayout1),
         "Rif. Doc. 019 del 15/01/2024"},
        {"Personalizzata 2",
         DocumentKind::Invoice,
         {},
         graphicIn(GraphicLayout::CustomLayout2),
         "Riferimento ddt. nn. 019"},
        {"Completa", DocumentKind::Invoice, {}, graphicIn(GraphicLayout::Complete), {}},
        {"Generica", DocumentKind::Invoice, {}, graphicIn(GraphicLayout::Generic), {}},
        {"file di pagina",
         DocumentKind::Invoice,
         {},
         pageFile,
         "MERCATO ITTICO ALL'INGROSSO          FATTURA N.00042 del  15/01/2024 Rif. Doc. 019"},
        {"operatore",
         DocumentKind::Invoice,
         {},
         [this](const DocumentPrintData& d, DocumentKind k) { return operatorPage(d, k); },
         "Riferimento ddt. nn. 019"},
        {"Personalizzata, corretto", DocumentKind::Invoice, "019 (DDT), 020 (ds)",
         graphicIn(GraphicLayout::CustomLayout1), "Rif. Doc. 019, 020 del 15/01/2024"},
        {"Personalizzata 2, con data", DocumentKind::Invoice, "019 (ddt) 15/01/2024",
         graphicIn(GraphicLayout::CustomLayout2), "Riferimento ddt. nn. 019 15/01/2024"},
        {"file di pagina, corretto", DocumentKind::Invoice, "019 (ddt), 020 (ddt)", pageFile,
         "MERCATO ITTICO ALL'INGROSSO          FATTURA N.00042 del  15/01/2024 Rif. Doc. 019, "
         "020"},
        // A credit-note row without the invoice it corrects shows its
        // transport document in the row.
        {"nota di credito con intestazione",
         DocumentKind::CreditNote,
         {},
         graphicIn(GraphicLayout::CreditNoteWithHeader),
         "021"},
        {"nota di credito, file di pagina", DocumentKind::CreditNote, {}, pageFile, {}},
        {"nota di credito, operatore",
         DocumentKind::CreditNote,
         {},
         [this](const DocumentPrintData& d, DocumentKind k) { return operatorPage(d, k); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const DocumentPrintData d = assemble(dayBook, c.kind, c.typed);
        const QStringList texts = c.texts(d, c.kind);
        // Without this stop, a layout that returned nothing would pass the loop below, which finds
        // no mark in an empty list.
        ASSERT_FALSE(texts.isEmpty());
        for (const QString& t : texts) {
            // Letter case is ignored because the typed references also use "(DDT)".
            EXPECT_FALSE(t.contains(QStringLiteral("(ds)"), Qt::CaseInsensitive))
                << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("(ddt)"), Qt::CaseInsensitive))
                << t.toStdString();
        }
        if (!c.expected.isEmpty()) {
            bool found = false;
            for (const QString& t : texts)
                found = found || t.trimmed().startsWith(c.expected);
            EXPECT_TRUE(found) << c.expected.toStdString();
        }
    }
    // The day book keeps the marks: they tell the program what was printed.
    EXPECT_EQ(dayBook(DayField::TransportDocNumber, 1), QStringLiteral("019 (ds)(ddt)"));
    // The list is built again from the day book, since assemble() worked on its own copy. Its
    // entry must still carry the marks.
    EXPECT_EQ(BuildDocumentEntries(dayBook, DocumentKind::Invoice)(EntryField::Reference, 1),
              QStringLiteral("019 (ds)(ddt)"));
}

// A credit note's heading names the invoice it corrects with one word for
// it, whichever form the editor gave the reference.
TEST_F(TransportReferenceLayouts, CreditNoteReferenceSaysInvoiceOnce) {
    // The prefix goes in each of its spellings, and a repeated reference is named once, in the
    // order first met: 9, 11 and 9 again give "9 - 12/12/26, 11 - 12/12/26". Text without a known
    // prefix, like "Fattura 9 del 12/12", stays whole after the caption. When every reference is
    // empty the line is empty too, without the caption.
    const struct {
        QStringList references;
        QString line;
    } cases[] = {
        {{"Rif.Fat. 9 - 12/12/26"}, "Riferimento fattura: 9 - 12/12/26"},
        {{"R.Fat. 1234 - 12/01/2026"}, "Riferimento fattura: 1234 - 12/01/2026"},
        {{"R.Fat NNNNN  - 15/03/2024"}, "Riferimento fattura: NNNNN  - 15/03/2024"},
        {{"Rif.Fat. 9 - 12/12/26", "rif.fat. 11 - 12/12/26", "Rif.Fat. 9 - 12/12/26"},
         "Riferimento fattura: 9 - 12/12/26, 11 - 12/12/26"},
        {{"Fattura 9 del 12/12"}, "Riferimento fattura: Fattura 9 del 12/12"},
        {{"", " "}, ""},
    };
    for (const auto& c : cases) {
        DocumentPrintData d;
        for (const QString& r : c.references) {
            DocumentLine l;
            // Trimming turns the " " of the last case into an empty reference, so that case gives
            // two lines with nothing to name.
            l.CreditReference = r.trimmed();
            d.Lines << l;
        }
        EXPECT_EQ(CreditNoteReferenceLine(d), c.line) << c.references.join('|').toStdString();
    }
    // Every credit-note layout prints that line and never the prefix twice.
    TextTable dayBook = DayBookOf({{.number = "1",
                                    .name = "Bar Marino",
                                    .code = "00123",
                                    .species = "Orata",
                                    .weight = "1",
                                    .price = "-10",
                                    .invoiceRef = "Rif.Fat. 9 - 12/12/26"}});
    const DocumentPrintData d = assemble(dayBook, DocumentKind::CreditNote);
    QList<QStringList> printed;
    for (GraphicLayout layout :
         {GraphicLayout::CreditNoteWithHeader, GraphicLayout::Generic, GraphicLayout::CustomLayout1,
          GraphicLayout::CustomLayout2, GraphicLayout::Complete})
        printed << graphic(layout, d, DocumentKind::CreditNote);
    printed << operatorPage(d, DocumentKind::CreditNote);
    printed << pageFile(d, DocumentKind::CreditNote);
    for (int i = 0; i < printed.size(); ++i) {
        // The index tells which output failed: 0 to 4 are the graphic layouts in the order listed
        // above, 5 is the operator window's page and 6 the page file.
        SCOPED_TRACE(i);
        // The heading names the invoice once, as an invoice: never under a
        // transport document's caption, never with the editor's prefix too.
        // (The framed credit-note layout also heads each row with the row's
        // own reference, "Rif.Fat. ..." standing alone.)
        int heading = 0;
        for (const QString& t : printed[i]) {
            if (!t.contains(QStringLiteral("9 - 12/12/26"))) continue;
            // The comparison adds 1 for each text that holds the full heading and 0 for the row's
            // own reference, which is allowed but not counted.
            heading += t.contains(QStringLiteral("Riferimento fattura: 9 - 12/12/26"));
            EXPECT_TRUE(t.contains(QStringLiteral("Riferimento fattura: 9 - 12/12/26")) ||
                        t == QStringLiteral("Rif.Fat. 9 - 12/12/26"))
                << t.toStdString();
            // The first two are captions for transport documents. The last two would appear if the
            // editor's prefix were left in place behind a caption or behind another prefix.
            for (const char* wrong : {"Rif. Doc.", "ddt. nn.", "fattura: Rif", "Rif.Fat. Rif"})
                EXPECT_FALSE(t.contains(QLatin1String(wrong))) << t.toStdString();
        }
        // Zero would mean that the layout never names the corrected invoice, and two that it
        // repeats the heading.
        EXPECT_EQ(heading, 1);
    }
}

} // namespace
