// Every layout of an invoice or credit note draws the composition and its
// own fixed captions, nothing else: the register's fingerprint covers the
// composition, so a value drawn from anywhere else (a setting, the firm, the
// day, the current customer, a figure worked out again) could change on
// paper without a question.
//
// Each layout is drawn twice for one composition, under two different sets
// of settings, firm, day and current customer: the drawings must be the
// same. Then it is drawn for two compositions that differ in every value:
// what is left of each drawn text once the composition's values are taken
// out (its fixed captions) must be the same for both.

#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/TextHelpers.h"
#include "InvoiceFixture.h"
#include "invoices/DocumentAssembly.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/OperatorTotals.h"
#include "invoices/PageFiles.h"
#include "invoices/TransportLayout.h"
#include "platform/Printers.h"
#include "platform/Vb.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

// One composition with everything the paper can show, and the values typed
// for an operator print.
struct Composition {
    DocumentKind kind = DocumentKind::Invoice;
    OperatorPrintData data;
    TransportBlock transport;
    TransportCosts costs;
    DocumentPrintData& doc() { return data.Document; }
    const DocumentPrintData& doc() const { return data.Document; }
};

// Variant 0 or 1: every value differs between the two.
Composition composed(int v, DocumentKind kind) {
    const bool note = kind == DocumentKind::CreditNote;
    const QString sign = note ? "-" : "";
    const VatRates rates = v == 0 ? VatRates{10, 22, 8} : VatRates{11, 23, 9};
    const QString r1 = QString::number(rates.Rate1), r2 = QString::number(rates.Rate2);
    QList<SaleRow> sales =
        v == 0 ? QList<SaleRow>{{"0001", "Bar Alfa", "00123", "Orata", "A27", "2,5", sign + "10",
                                 r1, "3", "L12", "D17", "", "Italia", "Sparus aurata",
                                 "Rif.Fat. 9 - 12/12/26"},
                                {"0002", "Bar Alfa", "00123", "Spigola", "A37", "1,25",
                                 sign + "12,5", r2, "5", "L34", "D17", "", "Grecia",
                                 "Dicentrarchus labrax", "Rif.Fat. 9 - 12/12/26"}}
               : QList<SaleRow>{
                     {"0001", "Osteria Beta", "00456", "Rombo", "A21", "3,75", sign + "16", r1, "6",
                      "K56", "D23", "", "Spagna", "Psetta maxima", "Rif.Fat. 8 - 11/11/25"},
                     {"0002", "Osteria Beta", "00456", "Sogliola", "A47", "0,85", sign + "21,5", r2,
                      "7", "K78", "D23", "", "Francia", "Solea solea", "Rif.Fat. 8 - 11/11/25"}};
    TextTable rows = DayBookOf(sales);
    GroupDocumentRows(rows, false);
    const QString number = note ? (v == 0 ? "NA003" : "NA008") : (v == 0 ? "00042" : "00057");
    Composition c;
    c.kind = kind;
    c.data = BuildOperatorDocumentTotals(rows, v == 0 ? "15/01/2024" : "16/02/2025", number,
                                         v == 0 ? "D17" : "D23", rates);
    DocumentPrintData& d = c.doc();
    if (note) d.CreditNoteNumberText = number;
    d.Party =
        v == 0 ? DocumentParty{"00123", "Bar Alfa", "Via Alfa 12", "48100 Orvanta", "01234567890"}
               : DocumentParty{"00456", "Osteria Beta", "Corso Beta 34", "47900 Cerreto",
                               "09876543210"};
    DocumentPaperValues& p = d.Paper;
    const QString word = v == 0 ? "Alfa" : "Beta";
    p.City = v == 0 ? "Orvanta" : "Cerreto Alto";
    p.Letterhead = {QString(),          "Ittica " + word,  v == 0 ? "s.r.l." : "s.a.s.",
                    "Mercato " + word,  "Molo " + word,    "Porto " + word,
                    "Telefono " + word, "Registro " + word};
    p.AgentCode = v == 0 ? "00077" : "00088";
    p.ApprovalMark = v == 0 ? "IT 123 CE" : "IT 456 CE";
    p.CreditNoteApprovalMark = true;
    p.Iban1 = v == 0 ? "IT60X0542811101000000123456" : "IT60X0542811101000000654321";
    p.Iban2 = "Banca " + word;
    for (int i = 1; i <= 6; ++i) {
        p.FooterA[size_t(i)] = QStringLiteral("piede A%1 %2").arg(i).arg(word);
        p.FooterB[size_t(i)] = QStringLiteral("piede B%1 %2").arg(i).arg(word);
        p.GenericFooter[size_t(i)] = QStringLiteral("piede G%1 %2").arg(i).arg(word);
        p.CompleteFooter[size_t(i)] = QStringLiteral("piede C%1 %2").arg(i).arg(word);
    }
    p.Rates = rates;
    c.transport.Reason = "Vendita " + word;
    c.transport.Appearance = "Casse " + word;
    c.transport.Means = "Mittente " + word;
    c.transport.Carrier = {"Vettore " + word, "Strada " + word, "Targa " + word};
    c.transport.Costs = v == 0 ? 15 : 35;
    c.transport.VatRate = rates.Rate1;
    if (note) c.transport.Carrier = {};
    c.costs =
        DocumentTransportCosts(d, note ? 0 : c.transport.Costs, c.transport.VatRate, note, rates);
    return c;
}

// What stands around the layouts and is not the document's: set to one of
// two sets of values, neither of them the composition's.
void setSurroundings(int v) {
    const QString w = v == 0 ? "IMPOSTATO" : "ALTROVE";
    SettingsRecord& s = Settings();
    s.ConsignmentCity = "Citta " + w;
    for (int i = 1; i <= 6; ++i) {
        s.CustomFooterA[size_t(i)] = "piede impostato " + w;
        s.CustomFooterB[size_t(i)] = "piede impostato " + w;
        s.GenericFooter[size_t(i)] = "piede impostato " + w;
        s.CompleteFooter[size_t(i)] = "piede impostato " + w;
    }
    s.AgentIban1 = "IBAN " + w;
    s.AgentIban2 = "Banca " + w;
    s.ApprovalMark = "Bollo " + w;
    s.PrintApprovalMark = v == 0 ? 0 : -1;
    s.VatRate1 = v == 0 ? 40 : 41;
    s.VatRate2 = v == 0 ? 50 : 51;
    s.VatRate3 = v == 0 ? 60 : 61;
    s.ExtendedInvoices = v == 0 ? 1 : 0;
    for (size_t i = 1; i < Firm().FirmHeader.size(); ++i)
        Firm().FirmHeader[i] = QStringLiteral("Ditta %1 %2").arg(i).arg(w);
    Firm().AgentCode = v == 0 ? "99901" : "99902";
    Day().DayDateText = v == 0 ? "31/12/1999" : "30/11/1998";
    FindDocumentCustomer(Data().Customers, v == 0 ? "00205" : "00300");
}

// A drawn text and where it stands.
struct Drawn {
    int page = 0;
    QString text;
    double x = 0, y = 0;
    bool operator==(const Drawn&) const = default;
};

void PrintTo(const Drawn& d, std::ostream* os) {
    *os << "p" << d.page << " (" << d.x << ", " << d.y << ") \"" << d.text.toStdString() << '"';
}

struct Layout {
    const char* name;
    DocumentKind kind;
    std::function<QList<Drawn>(const Composition&)> draw;
};

QList<Drawn> recorded(plat::RecordingPrinterDevice& rec) {
    QList<Drawn> out;
    EXPECT_EQ(rec.documents().size(), 1);
    if (rec.documents().isEmpty()) return out;
    for (const plat::DrawnItem& i : rec.documents().last().items)
        if (i.kind == plat::DrawnItem::Text && !i.text.trimmed().isEmpty())
            out << Drawn{i.page, i.text, i.xMm, i.yMm};
    rec.clear();
    return out;
}

Layout graphic(const char* name, GraphicLayout layout, DocumentKind kind) {
    return {name, kind, [layout, kind](const Composition& c) {
                plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
                EXPECT_TRUE(PrintGraphicDocument(layout, c.doc(), kind));
                return recorded(rec);
            }};
}

Layout operatorPage(const char* name, DocumentKind kind) {
    return {name, kind, [kind](const Composition& c) {
                plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
                bool ok = false;
                PrintDocumentWithTransport(c.data, c.transport, c.costs,
                                           kind == DocumentKind::CreditNote, nullptr, &ok);
                EXPECT_TRUE(ok);
                return recorded(rec);
            }};
}

Layout textPages(const char* name, DocumentKind kind) {
    return {name, kind, [kind](const Composition& c) {
                QList<Drawn> out;
                const int pages = TextPageCount(int(c.doc().Lines.size()));
                for (int p = 1; p <= pages; ++p) {
                    const QStringList lines =
                        DocumentPageLines(c.doc(), kind, TextPageContextOf(c.doc()), p);
                    for (int i = 0; i < lines.size(); ++i)
                        if (!lines[i].trimmed().isEmpty()) out << Drawn{p, lines[i], 0, double(i)};
                }
                return out;
            }};
}

const Layout kLayouts[] = {
    graphic("Personalizzata", GraphicLayout::CustomLayout1, DocumentKind::Invoice),
    graphic("nota con intestazione", GraphicLayout::CreditNoteWithHeader, DocumentKind::CreditNote),
    graphic("generica, fattura", GraphicLayout::Generic, DocumentKind::Invoice),
    graphic("generica, nota", GraphicLayout::Generic, DocumentKind::CreditNote),
    graphic("Personalizzata 2, fattura", GraphicLayout::CustomLayout2, DocumentKind::Invoice),
    graphic("Personalizzata 2, nota", GraphicLayout::CustomLayout2, DocumentKind::CreditNote),
    graphic("Completa, fattura", GraphicLayout::Complete, DocumentKind::Invoice),
    graphic("Completa, nota", GraphicLayout::Complete, DocumentKind::CreditNote),
    textPages("testo, fattura", DocumentKind::Invoice),
    textPages("testo, nota", DocumentKind::CreditNote),
    operatorPage("operatore, fattura", DocumentKind::Invoice),
    operatorPage("operatore, nota", DocumentKind::CreditNote),
};

// Every way the composition's values can stand on paper: texts as they are
// (any letter case), numbers in every form the layouts print them.
struct Values {
    QStringList texts, numbers;
};

Values valuesOf(const Composition& c) {
    const DocumentPrintData& d = c.doc();
    Values v;
    auto text = [&v](const QString& t) {
        if (!t.trimmed().isEmpty()) v.texts << t.trimmed();
    };
    auto amount = [&v](double euros) {
        v.numbers << FormatThousands2(euros) << FormatThousands2(-euros);
    };
    auto plain = [](double r) { return QString::number(r, 'g', 15).replace('.', DecimalChar()); };
    auto rate = [&v, plain](double r) {
        v.numbers << plain(r) << plat::Format(r, QStringLiteral("00"));
    };
    for (const QString& t : {d.DateText, d.NumberText, d.CreditNoteNumberText, d.TransportRefsText,
                             CreditNoteReferences(d), d.Party.Code, d.Party.Name, d.Party.Street,
                             d.Party.Town, d.Party.VatNumber, d.Paper.City, d.Paper.AgentCode,
                             d.Paper.ApprovalMark, d.Paper.Iban1, d.Paper.Iban2})
        text(t);
    for (const QString& t : d.Paper.Letterhead)
        text(t);
    for (const auto* footer :
         {&d.Paper.FooterA, &d.Paper.FooterB, &d.Paper.GenericFooter, &d.Paper.CompleteFooter})
        for (const QString& t : *footer)
            text(t);
    for (const QString& t :
         {c.transport.Reason, c.transport.Appearance, c.transport.Means, c.transport.Carrier[0],
          c.transport.Carrier[1], c.transport.Carrier[2]})
        text(t);
    for (const DocumentLine& l : d.Lines) {
        // The trace is made of the row's codes (empty here) and its origin
        // after "Prov.": taken out word by word, however a layout breaks it.
        for (const QString& t : {l.SpeciesText, l.Zone, l.Origin, l.Lot, l.TransportDocNumber,
                                 l.CreditReference, l.LatinName, l.SpeciesCode, l.MergeCodes})
            text(t);
        v.numbers << FormatWeight(l.Weight) << plain(l.Packages);
        amount(l.Price);
        amount(l.Amount);
        rate(l.VatRate);
    }
    for (const QString& t : c.data.PackagesText)
        v.numbers << t.trimmed();
    v.numbers << plain(c.data.TotalPackages) << FormatWeight(c.data.TotalWeight)
              << FormatWeight(PrintedNetWeight(d));
    for (double a :
         {d.Taxable1, d.Taxable2, d.Taxable3, d.Vat1, d.Vat2, d.Vat3, d.TaxableTotal, d.VatTotal,
          d.DocumentTotal, c.costs.Costs, c.costs.CostsVat, c.costs.DocumentTotal,
          d.TaxableTotal + c.costs.Costs, d.VatTotal + c.costs.CostsVat})
        amount(a);
    for (double r :
         {d.Paper.Rates.Rate1, d.Paper.Rates.Rate2, d.Paper.Rates.Rate3, c.transport.VatRate})
        rate(r);
    auto longestFirst = [](QStringList& l) {
        l.removeDuplicates();
        std::sort(l.begin(), l.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
    };
    longestFirst(v.texts);
    longestFirst(v.numbers);
    return v;
}

// The words of the drawn texts left once every value of the composition is
// taken out: the layout's fixed captions, counted, in order of sort.
QStringList captionWords(const QList<Drawn>& drawn, const Values& v) {
    QStringList words;
    for (const Drawn& d : drawn) {
        QString t = d.text;
        for (const QString& value : v.texts)
            t.replace(value, QStringLiteral(" "), Qt::CaseInsensitive);
        for (const QString& value : v.numbers) {
            // A number stands alone, not as a part of another number.
            const QRegularExpression alone(QStringLiteral("(?<![0-9.,])") +
                                           QRegularExpression::escape(value) +
                                           QStringLiteral("(?![0-9.,][0-9]|[0-9])"));
            t.replace(alone, QStringLiteral(" "));
        }
        static const QRegularExpression notWord(QStringLiteral("[^\\p{L}\\p{N}]+"));
        words += t.split(notWord, Qt::SkipEmptyParts);
    }
    std::sort(words.begin(), words.end());
    return words;
}

class LayoutContent : public ::testing::Test {
protected:
    InvoiceDay fx;
    void TearDown() override { plat::UseRecordingPrinter(); }
};

TEST_F(LayoutContent, NothingButTheCompositionChangesWhatALayoutDraws) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const Composition c = composed(0, layout.kind);
        setSurroundings(0);
        const QList<Drawn> first = layout.draw(c);
        setSurroundings(1);
        const QList<Drawn> second = layout.draw(c);
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first, second);
    }
}

TEST_F(LayoutContent, EveryDrawnTextIsACaptionOrAValueOfTheComposition) {
    setSurroundings(0);
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const Composition a = composed(0, layout.kind), b = composed(1, layout.kind);
        const QStringList captionsA = captionWords(layout.draw(a), valuesOf(a));
        const QStringList captionsB = captionWords(layout.draw(b), valuesOf(b));
        ASSERT_FALSE(captionsA.isEmpty());
        // What only one of the two drawings shows is not a caption: a value
        // the layout took from elsewhere, or worked out itself.
        QStringList onlyA = captionsA, onlyB = captionsB;
        for (const QString& w : captionsB)
            onlyA.removeOne(w);
        for (const QString& w : captionsA)
            onlyB.removeOne(w);
        EXPECT_EQ(onlyA, QStringList());
        EXPECT_EQ(onlyB, QStringList());
    }
}

} // namespace
