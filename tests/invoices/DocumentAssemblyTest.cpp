// One document's rows, merged lines and totals per VAT rate, and the checks
// that keep a document from being made of rows it cannot read.

#include "invoices/DocumentAssembly.h"
#include "core/TextHelpers.h"
#include "InvoiceFixture.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the two steps in the order a document needs: the rows are grouped in the table itself, then
// the totals are built from the grouped table. Date, number and reference are fixed, so tests can
// look for them in the result.
DocumentPrintData totalsOf(const QList<SaleRow>& rows, bool extended = false) {
    TextTable t = DayBookOf(rows);
    GroupDocumentRows(t, extended);
    return BuildDocumentTotals(t, "15/01/2024", "00042", "D1", VatRates{});
}

// The class follows the rate and not the row's place: 10% goes to the first, 22% to the second and
// 4% to the third, even with the 4% row in the middle. The third class's VAT has no column of its
// own and is caught through the total, as the 0,40 within 10.4.
TEST(DocumentAssembly, TotalsPerRateToTheCent) {
    const struct {
        const char* name;
        QList<SaleRow> rows;
        double taxable1, taxable2, taxable3, vat1, vat2, total;
    } cases[] = {
        {"one line at 10%", {{"1", "B", "1", "Orata", "", "2,5", "8", "10"}}, 20, 0, 0, 2, 0, 22},
        {"credit note at 22%",
         {{"1", "B", "1", "Orata", "", "2", "-5", "22"}},
         0,
         -10,
         0,
         0,
         -2.2,
         -12.2},
        {"three rates",
         {{"1", "B", "1", "Orata", "", "1", "10", "10"},
          {"2", "B", "1", "Alga", "", "1", "10", "4"},
          {"3", "B", "1", "Sale", "", "1", "10", "22"}},
         10,
         10,
         10,
         1,
         2.2,
         11 + 12.2 + 10.4},
    };
    for (const auto& c : cases) {
        const DocumentPrintData d = totalsOf(c.rows);
        EXPECT_DOUBLE_EQ(d.Taxable1, c.taxable1) << c.name;
        EXPECT_DOUBLE_EQ(d.Taxable2, c.taxable2) << c.name;
        EXPECT_DOUBLE_EQ(d.Taxable3, c.taxable3) << c.name;
        EXPECT_DOUBLE_EQ(d.Vat1, c.vat1) << c.name;
        EXPECT_DOUBLE_EQ(d.Vat2, c.vat2) << c.name;
        // The totals are sums of doubles such as 2.2 and 0.4, which binary cannot hold exactly, so
        // a tiny tolerance is allowed, far below a cent.
        EXPECT_NEAR(d.DocumentTotal, c.total, 1e-9) << c.name;
        EXPECT_NEAR(d.TaxableTotal, c.taxable1 + c.taxable2 + c.taxable3, 1e-9) << c.name;
    }
}

TEST(DocumentAssembly, LineAmountsAreRoundedToTheCentWhenMade) {
    // 1,333 x 3 = 3,999: the line prints 4,00 and the totals add up from it.
    const DocumentPrintData d = totalsOf({{"1", "B", "1", "Orata", "", "1,333", "3", "10"}});
    ASSERT_EQ(d.Lines.size(), 1);
    // The comparison is exact on purpose: an amount kept as 3.999 would still print 4,00 but would
    // fail here, and would give a VAT of 0.3999.
    EXPECT_EQ(d.Lines[0].Amount, 4.0);
    EXPECT_EQ(d.Taxable1, 4.0);
    EXPECT_EQ(d.Vat1, 0.4);
    EXPECT_EQ(d.DocumentTotal, 4.4);
    // The three texts come back just as they were passed in, leading zeros included.
    EXPECT_EQ(d.NumberText, "00042");
    EXPECT_EQ(d.TransportRefsText, "D1");
    EXPECT_EQ(d.DateText, "15/01/2024");
}

// Row number, weight and packages are not merge keys, so rows that differ only in these become one
// line: 2 + 1,5 is 3,5 kg and 3 + 2 is 5 packages.
TEST(DocumentAssembly, LikeLinesMergeByTheirKeys) {
    SaleRow a{"1", "B", "1", "Orata", "37.2", "2", "8", "10", "3", "L1"};
    SaleRow b = a;
    b.number = "2";
    b.weight = "1,5";
    b.packages = "2";
    // Same keys: one line with summed weight and packages.
    DocumentPrintData d = totalsOf({a, b});
    ASSERT_EQ(d.Lines.size(), 1);
    EXPECT_DOUBLE_EQ(d.Lines[0].Weight, 3.5);
    EXPECT_DOUBLE_EQ(d.Lines[0].Packages, 5);
    // Another zone: two lines. The extended layouts print the zone too, so
    // their merge (species, price, lot, merge codes) keeps them apart as well.
    b.zone = "27";
    // Only the zone has changed since the merge above, so it alone accounts for the second line,
    // in the ordinary layout and in the extended one.
    EXPECT_EQ(totalsOf({a, b}).Lines.size(), 2);
    EXPECT_EQ(totalsOf({a, b}, true).Lines.size(), 2);
    TextTable t = DayBookOf({a, b});
    t(DayField::MergeCodes, 2) = "X*Y";
    GroupDocumentRows(t, true);
    EXPECT_EQ(t.rowCount(), 2);
}

TEST(DocumentAssembly, TraceText) {
    QStringList row = DayRow({"1", "B", "1", "Orata"});
    // Field numbers start at 1 and the list's places at 0, hence the shift.
    auto set = [&](int f, const QString& v) { row[f - 1] = v; };
    set(DayField::FaoCode, "SBG");
    set(DayField::FishingGear, "OTB Reti a strascico");
    set(DayField::Size, "TG2 media");
    set(DayField::PhysicalState, "FRE Fresco");
    set(DayField::Processing, "INT Intero");
    set(DayField::Presentation, "WHL Intero");
    set(DayField::FirstLanding, ", Barca 1");
    set(DayField::Origin, "Italia");
    // The row as a list of texts, and as the day file's reader keeps it:
    // its line, fields read as asked.
    auto traces = [&] {
        // Builds the line as the day file holds it: fields parted by tabs, Windows-1252 text and a
        // CRLF at the end.
        QByteArray block = plat::EncodeCp1252(row.join(QLatin1Char('\t'))) + "\r\n";
        std::vector<TextRow> read;
        TextRow::ReadLines(block, DayField::Count, read);
        // Makes sure the row is still in its unread line form; otherwise the second text would not
        // test that way of reading fields.
        EXPECT_TRUE(read.at(0).readsLine());
        return QStringList{DocumentTraceText(row), DocumentTraceText(read.at(0))};
    };
    // Gear, size, state, processing and presentation lose their leading code, while the FAO code
    // stays whole. The landing's own leading comma is dropped, so that no double comma appears
    // before "Barca 1".
    const QString full =
        "SBG, Reti a strascico, media, Fresco, Intero, Intero, Barca 1, Prov. Italia";
    EXPECT_EQ(traces(), QStringList({full, full}));
    set(DayField::FirstLanding, ".");
    set(DayField::Size, "TG2");
    // The two shortened fields behave differently: a landing of "." disappears together with its
    // separator, while a size with a code and no description keeps its empty place between two
    // commas.
    const QString shorter = "SBG, Reti a strascico, , Fresco, Intero, Intero, Prov. Italia";
    // The lambda holds the row by reference, so this call encodes and reads it again with the two
    // new values.
    EXPECT_EQ(traces(), QStringList({shorter, shorter}));
}

// The sign of the price decides the document: 8 and 12 go to the invoice, -4 to the credit note.
// Rows with an empty or zero price go to neither and raise no problem. The customer code is
// compared without its outer spaces, which is why the third row is found.
TEST(DocumentAssembly, CollectsTheCustomersRowsOfOneSignWithoutTouchingTheDayBook) {
    const TextTable day = DayBookOf({
        {"0001", "Bar", "00123", "Orata", "", "1", "8"},
        {"0002", "Bar", "00123", "Rombo", "", "1", "-4"},
        {"0003", "Bar", " 00123 ", "Sogliola", "", "2", "12"},
        {"0004", "Bar", "00123", "Cozze", "", "2", ""},
        {"0005", "Bar", "00123", "Cozze", "", "2", "0"},
        {"0006", "Lido", "00205", "Orata", "", "1", "8"},
    });
    TextTable rows;
    QList<int> dayRows;
    QString problem;
    ASSERT_TRUE(CollectDocumentRows(day, "00123", DocumentKind::Invoice, VatRates{}, &rows,
                                    &dayRows, &problem));
    // These are positions in the day book counted from 1, not the row numbers written in the rows,
    // so the caller can find the source rows again.
    EXPECT_EQ(dayRows, (QList<int>{1, 3}));
    EXPECT_EQ(rows.rowCount(), 2);
    ASSERT_TRUE(CollectDocumentRows(day, "00123", DocumentKind::CreditNote, VatRates{}, &rows,
                                    &dayRows, &problem));
    // The same lists are passed a second time and hold only the new result: the collection
    // replaces what was there and does not add to it.
    EXPECT_EQ(dayRows, (QList<int>{2}));
}

// One unreadable row refuses the whole document, since leaving it out would print a total that
// lacks a sale. The message opens with the field and its text as typed, then names the row and the
// customer. A rate must be one of the known ones, so 5 is refused, and an empty rate or weight is
// not taken as zero.
TEST(DocumentAssembly, UnreadableRowsStopTheDocumentAndNameTheRow) {
    const struct {
        const char* name;
        SaleRow bad;
        DocumentKind kind;
        const char* says;
    } cases[] = {
        {"price",
         {"0007", "Bar", "00123", "Orata", "", "1", "8,x"},
         DocumentKind::Invoice,
         "Prezzo \"8,x\""},
        {"credit price",
         {"0007", "Bar", "00123", "Orata", "", "1", "-x"},
         DocumentKind::CreditNote,
         "Prezzo \"-x\""},
        {"weight",
         {"0007", "Bar", "00123", "Orata", "", "non specificato", "8"},
         DocumentKind::Invoice,
         "Peso \"non specificato\""},
        {"empty weight",
         {"0007", "Bar", "00123", "Orata", "", "", "8"},
         DocumentKind::Invoice,
         "Peso \"\""},
        {"rate",
         {"0007", "Bar", "00123", "Orata", "", "1", "8", "5"},
         DocumentKind::Invoice,
         "Aliquota IVA \"5\""},
        {"no rate",
         {"0007", "Bar", "00123", "Orata", "", "1", "8", ""},
         DocumentKind::Invoice,
         "Aliquota IVA \"\""},
    };
    for (const auto& c : cases) {
        TextTable day = DayBookOf({{"0001", "Bar", "00123", "Orata", "", "1", "8"}, c.bad});
        // The good row takes the sign of the document being made, so it belongs to the document
        // and is readable, and the refusal can only come from the bad row.
        day(DayField::Price, 1) = c.kind == DocumentKind::Invoice ? "8" : "-8";
        TextTable rows;
        QString problem;
        // The list of day book positions is optional: a null pointer is accepted in its place.
        EXPECT_FALSE(
            CollectDocumentRows(day, "00123", c.kind, VatRates{}, &rows, nullptr, &problem))
            << c.name;
        EXPECT_TRUE(problem.startsWith(c.says)) << c.name << ": " << problem.toStdString();
        EXPECT_TRUE(problem.contains("riga 0007")) << c.name;
        EXPECT_TRUE(problem.contains("00123")) << c.name;
    }
    // An unreadable row of the other sign is not the document's business.
    TextTable day = DayBookOf({{"0001", "Bar", "00123", "Orata", "", "1", "8"},
                               {"0002", "Bar", "00123", "Orata", "", "1", "-x"}});
    TextTable rows;
    QString problem;
    // The leading minus alone puts "-x" on the credit note's side, although the rest is no number.
    // The same text stops a credit note in the cases above.
    EXPECT_TRUE(CollectDocumentRows(day, "00123", DocumentKind::Invoice, VatRates{}, &rows, nullptr,
                                    &problem));
}

// The customer found is kept in shared state, so a failed search has to overwrite it, or the next
// document could be headed with the previous customer's details. Name and code become empty,
// street and VAT number become "xxxx", and the check for missing customer details counts both
// forms as missing.
TEST(DocumentAssembly, AFailedCustomerLookupLeavesNoPreviousCustomerBehind) {
    InvoiceDay fx;
    // The leading space does not prevent the match.
    ASSERT_TRUE(FindDocumentCustomer(Data().Customers, " 00205"));
    EXPECT_EQ(Current().CustName, "Trattoria Lido");
    EXPECT_EQ(Current().CustVatNumber, "01234567890");
    EXPECT_FALSE(FindDocumentCustomer(Data().Customers, "09999"));
    EXPECT_EQ(Current().CustName, "");
    EXPECT_EQ(Current().CustCode, "");
    EXPECT_EQ(Current().CustStreet, "xxxx");
    EXPECT_EQ(Current().CustVatNumber, "xxxx");
}

// The register's fingerprint follows what the paper shows: the same
// composition gives the same fingerprint whatever the order of its lines
// and whatever marks its rows carry; anything the paper prints differently
// gives another.
TEST(DocumentAssembly, TheFingerprintFollowsWhatThePaperShows) {
    // The defaults are the base composition. Each case changes a fresh copy and then goes through
    // grouping and totals again, so one changed row can move several values: a price of 12,5 for
    // 12 takes the second line from 18,00 to 18,75.
    struct Composed {
        DocumentKind kind = DocumentKind::Invoice;
        QList<SaleRow> rows = {
            {"0001", "Bar Marino", "00123", "Orata", "37.2", "2", "10", "10", "1", "L1.2", "D3"},
            {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1,5", "12", "22", "1", "L2", "D3"}};
        DocumentParty party{"00123", "Bar Marino", "Via del Porto 3", "48100 Orvanta",
                            "01234567890"};
        QString date = "15/01/2024", number = "00041", reference = "D3";
        QStringList perPrint;
        // A lambda called on the spot fills only the values this test needs; the others keep their
        // defaults.
        DocumentPaperValues paper = [] {
            DocumentPaperValues p;
            p.City = "Orvanta";
            p.Letterhead[1] = "Ittica Velmo";
            p.AgentCode = "00077";
            p.Iban1 = "IT60X0542811101000000123456";
            p.FooterA[1] = "Pagamento a 30 giorni";
            return p;
        }();
        QByteArray fingerprint() const {
            TextTable t = DayBookOf(rows);
            GroupDocumentRows(t, false);
            // The totals use the default rates, not those in the paper values. Changing the
            // paper's third rate therefore alters only the captions, and the case shows that the
            // captions count too.
            DocumentPrintData d = BuildDocumentTotals(t, date, number, reference, VatRates{});
            // Party and paper are set on the finished result, because building the totals is what
            // creates it.
            d.Party = party;
            d.Paper = paper;
            return ComposedDocumentFingerprint(kind, d, perPrint);
        }
    };
    const QByteArray base = Composed{}.fingerprint();
    const struct {
        const char* what;
        std::function<void(Composed&)> change;
        bool same;
    } cases[] = {
        {"the lines in another order", [](Composed& c) { std::swap(c.rows[0], c.rows[1]); }, true},
        {"other row numbers and an invoice mark",
         [](Composed& c) {
             // The row number and the invoice mark are bookkeeping of the day book and are not
             // printed, so a reprint after numbering must not look like a changed document.
             c.rows[0].number = "0007";
             c.rows[1].docNumber = "00041";
         },
         true},
        {"the transport documents printed since (their marks on the rows)",
         [](Composed& c) {
             // Print marks such as "(ddt)" and "(ds)" are ignored both on the rows and in the
             // reference text. Other text after the reference does count, as the later case "D3
             // 15/01/2024" shows.
             c.rows[0].ddt = "D3 (ddt)";
             c.rows[1].ddt = "D3 (ds)(ddt)";
             c.reference = "D3 (ddt)";
         },
         true},
        {"a corrected price", [](Composed& c) { c.rows[1].price = "12,5"; }, false},
        {"another place", [](Composed& c) { c.paper.City = "Cerreto Alto"; }, false},
        {"another footer line", [](Composed& c) { c.paper.FooterA[1] = "Pagamento a vista"; },
         false},
        {"another IBAN", [](Composed& c) { c.paper.Iban1 = "IT60X0542811101000000654321"; }, false},
        {"another letterhead", [](Composed& c) { c.paper.Letterhead[1] = "Ittica Nuova"; }, false},
        {"another third VAT rate in the captions", [](Composed& c) { c.paper.Rates.Rate3 = 5; },
         false},
        {"a weight of a gram more", [](Composed& c) { c.rows[0].weight = "2,001"; }, false},
        {"the lot with a comma", [](Composed& c) { c.rows[0].lot = "L1,2"; }, false},
        {"a line added",
         [](Composed& c) {
             c.rows << SaleRow{"0003", "Bar Marino", "00123", "Seppia", "37.2", "1", "4"};
         },
         false},
        {"another rate", [](Composed& c) { c.rows[0].vat = "22"; }, false},
        {"another street", [](Composed& c) { c.party.Street = "Via Nuova 1"; }, false},
        {"another customer", [](Composed& c) { c.party.Code = "00205"; }, false},
        {"another date", [](Composed& c) { c.date = "16/01/2024"; }, false},
        {"another reference", [](Composed& c) { c.reference = "D3 15/01/2024"; }, false},
        {"another number", [](Composed& c) { c.number = "00042"; }, false},
        {"a credit note", [](Composed& c) { c.kind = DocumentKind::CreditNote; }, false},
        {"costs typed for the print", [](Composed& c) { c.perPrint << "1000"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Composed changed;
        c.change(changed);
        // Compares equality with the expected flag, so a fingerprint that changes when it should
        // not fails just like one that stays the same when it should change.
        EXPECT_EQ(changed.fingerprint() == base, c.same);
    }
}

// Each value an invoice or credit note is composed of, changed alone, gives
// another fingerprint: the reprint under its number then asks. A value left
// out of the fingerprint would let other paper go out unasked under a
// number already issued.
TEST(DocumentAssembly, EachComposedValueAloneChangesTheFingerprint) {
    // Holds the finished print data rather than the sale rows, so a case can change a single value
    // with nothing recalculated from it. Starting from rows, a new price would also move the
    // amount and the totals and hide a price left out of the fingerprint.
    struct Composed {
        DocumentPrintData data;
        QStringList perPrint{"Vendita\tCasse\tVettore", "10,00\t22\t2,20"};
        QStringList perLine{"3", "12"};
    };
    const Composed base = [] {
        Composed c;
        // Two species at two rates give two lines; the line cases change the second one, so the
        // base must not shrink to a single line.
        TextTable t = DayBookOf({{"0001", "Bar Marino", "00123", "Orata", "37.2", "2", "10", "10",
                                  "1", "L1.2", "D3", "", "IT Italia", "Sparus aurata"},
                                 {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1,5", "12",
                                  "22", "1", "L2", "D3"}});
        GroupDocumentRows(t, false);
        c.data = BuildDocumentTotals(t, "15/01/2024", "00041", "D3", VatRates{});
        // Filled in although the base is fingerprinted as an invoice first: the number has to
        // count under either kind.
        c.data.CreditNoteNumberText = "NA004";
        c.data.Party = {"00123", "Bar Marino", "Via del Porto 3", "48100 Orvanta", "01234567890"};
        DocumentPaperValues& p = c.data.Paper;
        p.City = "Orvanta";
        // Filling starts at place 1, the first one used here. The cases replace places 7 of the
        // letterhead and 6 of each footer, so these must exist and hold another text beforehand.
        for (size_t i = 1; i < p.Letterhead.size(); ++i)
            p.Letterhead[i] = QStringLiteral("Intestazione %1").arg(i);
        p.FixedLetterhead = {"Ittica Velmo", "Commissionaria", "Mercato Ittico", "0541 700000",
                             "01928374650"};
        p.AgentCode = "00077";
        p.ApprovalMark = "IT 1452 CE";
        p.Iban1 = "IT60X0542811101000000123456";
        p.Iban2 = "IT12A0306912345100000004567";
        // The four footers get the same texts, so a case can only pass if the footer it changes is
        // itself part of the fingerprint.
        for (auto* footer : {&p.FooterA, &p.FooterB, &p.GenericFooter, &p.CompleteFooter})
            for (size_t i = 1; i < footer->size(); ++i)
                (*footer)[i] = QStringLiteral("Piede %1").arg(i);
        return c;
    }();
    // The kind is an invoice unless stated, and the values typed for the print and for the lines
    // are always passed along.
    auto fingerprint = [](const Composed& c, DocumentKind kind = DocumentKind::Invoice) {
        return ComposedDocumentFingerprint(kind, c.data, c.perPrint, c.perLine);
    };
    using Change = std::function<void(Composed&)>;
    // This helper and the next two turn a change to one part of the document into a change to the
    // whole composition, so all cases share one type. The function is captured by value because it
    // is called long after the helper has returned.
    auto heading = [](std::function<void(DocumentPrintData&)> f) {
        return Change([f](Composed& c) { f(c.data); });
    };
    auto paper = [](std::function<void(DocumentPaperValues&)> f) {
        return Change([f](Composed& c) { f(c.data.Paper); });
    };
    auto line = [](std::function<void(DocumentLine&)> f) {
        // The second line is changed, so a fingerprint that covered only the first line would
        // fail.
        return Change([f](Composed& c) { f(c.data.Lines[1]); });
    };
    // The amounts are moved by one cent and the weight by one gram, the smallest steps their
    // printed forms show. They are left out of step with the totals on purpose, as each value has
    // to count by itself. Fields are not discovered automatically: a value newly added to the
    // paper needs its own case here.
    const std::pair<const char*, Change> cases[] = {
        {"the customer's code", heading([](auto& d) { d.Party.Code = "00124"; })},
        {"the customer's name", heading([](auto& d) { d.Party.Name = "Bar Marino S.r.l."; })},
        {"the customer's street", heading([](auto& d) { d.Party.Street = "Via del Porto 5"; })},
        {"the customer's town", heading([](auto& d) { d.Party.Town = "48100 Cerreto Alto"; })},
        {"the customer's VAT number", heading([](auto& d) { d.Party.VatNumber = "01234567891"; })},
        {"the date", heading([](auto& d) { d.DateText = "16/01/2024"; })},
        {"the number", heading([](auto& d) { d.NumberText = "00042"; })},
        {"the credit note's number", heading([](auto& d) { d.CreditNoteNumberText = "NA005"; })},
        {"the transport references", heading([](auto& d) { d.TransportRefsText = "D4"; })},
        {"the first class's taxable amount", heading([](auto& d) { d.Taxable1 += 0.01; })},
        {"the first class's VAT", heading([](auto& d) { d.Vat1 += 0.01; })},
        {"the second class's taxable amount", heading([](auto& d) { d.Taxable2 += 0.01; })},
        {"the second class's VAT", heading([](auto& d) { d.Vat2 += 0.01; })},
        {"the third class's taxable amount", heading([](auto& d) { d.Taxable3 += 0.01; })},
        {"the third class's VAT", heading([](auto& d) { d.Vat3 += 0.01; })},
        {"the taxable total", heading([](auto& d) { d.TaxableTotal += 0.01; })},
        {"the VAT total", heading([](auto& d) { d.VatTotal += 0.01; })},
        {"the document's total", heading([](auto& d) { d.DocumentTotal += 0.01; })},
        {"the place", paper([](auto& p) { p.City = "Cerreto Alto"; })},
        {"a letterhead line", paper([](auto& p) { p.Letterhead[7] = "Altra intestazione"; })},
        {"the built-in letterhead's name", paper([](auto& p) { p.FixedLetterhead.name = "X"; })},
        {"the built-in letterhead's trade", paper([](auto& p) { p.FixedLetterhead.trade = "X"; })},
        {"the built-in letterhead's market",
         paper([](auto& p) { p.FixedLetterhead.market = "X"; })},
        {"the built-in letterhead's phone", paper([](auto& p) { p.FixedLetterhead.phone = "X"; })},
        {"the built-in letterhead's tax number",
         paper([](auto& p) { p.FixedLetterhead.taxNumber = "01928374651"; })},
        {"the agent's code", paper([](auto& p) { p.AgentCode = "00078"; })},
        {"the approval mark", paper([](auto& p) { p.ApprovalMark = "IT 1453 CE"; })},
        {"the credit note's mark", paper([](auto& p) { p.CreditNoteApprovalMark = false; })},
        {"the first bank", paper([](auto& p) { p.Iban1 = "IT60X0542811101000000654321"; })},
        {"the second bank", paper([](auto& p) { p.Iban2 = "IT12A0306912345100000007654"; })},
        {"a line of the first footer", paper([](auto& p) { p.FooterA[6] = "Altro"; })},
        {"a line of the second footer", paper([](auto& p) { p.FooterB[6] = "Altro"; })},
        {"a line of the generic footer", paper([](auto& p) { p.GenericFooter[6] = "Altro"; })},
        {"a line of the complete footer", paper([](auto& p) { p.CompleteFooter[6] = "Altro"; })},
        {"the first rate's caption", paper([](auto& p) { p.Rates.Rate1 = 5; })},
        {"the second rate's caption", paper([](auto& p) { p.Rates.Rate2 = 21; })},
        {"the third rate's caption", paper([](auto& p) { p.Rates.Rate3 = 5; })},
        {"the extended lines", paper([](auto& p) { p.Extended = true; })},
        {"a value typed for the print", [](Composed& c) { c.perPrint[1] = "11,00\t22\t2,42"; }},
        {"a value typed for the print added", [](Composed& c) { c.perPrint << "Nota"; }},
        {"a value typed for a line", [](Composed& c) { c.perLine[1] = "13"; }},
        {"the species", line([](auto& l) { l.SpeciesText = "Spigola grande"; })},
        {"the zone", line([](auto& l) { l.Zone = "37.1"; })},
        {"the weight", line([](auto& l) { l.Weight += 0.001; })},
        {"the price", line([](auto& l) { l.Price += 0.01; })},
        {"the rate", line([](auto& l) { l.VatRate = 5; })},
        {"the amount", line([](auto& l) { l.Amount += 0.01; })},
        {"the packages", line([](auto& l) { l.Packages += 1; })},
        {"the origin", line([](auto& l) { l.Origin = "GR Grecia"; })},
        {"the lot", line([](auto& l) { l.Lot = "L3"; })},
        {"the line's transport document", line([](auto& l) { l.TransportDocNumber = "D4"; })},
        {"the species code", line([](auto& l) { l.SpeciesCode = "1002"; })},
        {"the credit reference", line([](auto& l) { l.CreditReference = "9 - 12/12/26"; })},
        {"the Latin name", line([](auto& l) { l.LatinName = "Dicentrarchus labrax"; })},
        {"the merge codes", line([](auto& l) { l.MergeCodes = "M1"; })},
        {"the trace text", line([](auto& l) { l.TraceText = "BSS - Barca Stella"; })},
        {"a line left out", [](Composed& c) { c.data.Lines.removeLast(); }},
    };
    const QByteArray original = fingerprint(base);
    // With the data unchanged, the kind alone must tell an invoice from a credit note.
    EXPECT_NE(fingerprint(base, DocumentKind::CreditNote), original);
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        // Each case starts from a new copy, so changes do not pile up and hide one another.
        Composed changed = base;
        change(changed);
        EXPECT_NE(fingerprint(changed), original);
        // Repeated for credit notes, so a value covered for only one of the two kinds is noticed.
        EXPECT_NE(fingerprint(changed, DocumentKind::CreditNote),
                  fingerprint(base, DocumentKind::CreditNote));
    }
}

// The register on disk keeps the fingerprints of documents already printed:
// the same composition must give the very same bytes in every later version
// of the program, or each reprint of an unchanged document would ask. The
// values below were registered for these compositions since the fingerprint
// covers the paper values and leaves the transport documents' print marks
// out (documents registered before that ask once, as the README says).
TEST(DocumentAssembly, AFingerprintOnDiskStaysTheSameForTheSameComposition) {
    // The rows bring together what a change in text or number formatting would disturb: an
    // accented letter, weights with three decimals, an amount above a thousand (1234,567 x 12,35
    // is 15246,90), a "(ds)" print mark and several empty fields. Editing any printed value here
    // makes the registered fingerprints useless.
    const QList<SaleRow> sales = {
        {"0001", "Bar Marè", "00123", "Orata", "A0227 - Atlantico", "2,125", "10", "10", "3",
         "L1.2", "D3", "", "IT Italia", "Sparus aurata"},
        {"0002", "Bar Marè", "00123", "Spigola", "C - Acquacoltura", "1234,567", "12,35", "22",
         "12", "L2", "D3 (ds)", "", "GR Grecia", "Dicentrarchus labrax"},
        {"0003", "Bar Marè", "00123", "Seppia", "", "0,3", "4", "4", "1", "", "", "", "", "",
         "9 - 12/12/26"}};
    const DocumentParty party{"00123", "Bar Marè", "Via del Porto 3", "48100 Orvanta",
                              "01234567890"};
    const struct {
        const char* what;
        DocumentKind kind;
        double sign;
        QStringList perPrint, perLine;
        const char* hex;
    } cases[] = {
        {"an invoice",
         DocumentKind::Invoice,
         1,
         {},
         {},
         "765145417fd2bd81d39110d3645a6a0499c9aeb2"},
        {"a credit note",
         DocumentKind::CreditNote,
         -1,
         {},
         {},
         "e25e570df774009f4f6fad2b69e60a260ee6928e"},
        {"an invoice with values typed for the print and per line",
         DocumentKind::Invoice,
         1,
         {"Vendita\tCasse\tVettore", "10,00\t22\t2,20"},
         {"3", "12", " 1 "},
         "dfe4f5c9ebe54a47b40e068e9fd54a4604f33aff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sales are shared by all cases, so the credit note's minus signs go on a copy. Only
        // whether the sign is below zero matters; it is not used as a factor.
        QList<SaleRow> rows = sales;
        if (c.sign < 0)
            for (SaleRow& r : rows)
                r.price = "-" + r.price;
        TextTable t = DayBookOf(rows);
        GroupDocumentRows(t, false);
        DocumentPrintData d = BuildDocumentTotals(t, "15/01/2024", "00041", "D3", VatRates{});
        if (c.kind == DocumentKind::CreditNote) d.CreditNoteNumberText = "NA004";
        // The paper values are left at their defaults and are part of the fingerprint, so changing
        // one of those defaults, or a default VAT rate, also breaks these expectations.
        d.Party = party;
        const QByteArray hex =
            ComposedDocumentFingerprint(c.kind, d, c.perPrint, c.perLine).toHex();
        // A mismatch means that unchanged documents already registered on disk would ask at their
        // next reprint. Pasting the new value in here would silence the test but not spare the
        // agent those questions.
        EXPECT_EQ(hex.toStdString(), std::string(c.hex));
    }
}

} // namespace
