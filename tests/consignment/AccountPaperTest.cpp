// Every layout of both consignment windows draws only the composition of
// the account and its own fixed captions: with the settings, the firm and
// the addressee buffers changed after the account was composed, no drawn
// text holds anything the composition does not; and what the composition
// holds for the paper (place, footer, notes, total weight, caption rates)
// is in the register's fingerprint, so a change of it asks at a reprint.

#include "ConsignmentTestSupport.h"

#include "consignment/AccountDrawing.h"
#include "consignment/AccountPrintFlow.h"
#include "consignment/SaleAccountLayouts.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Printers.h"
#include "platform/Vb.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixed captions of the account layouts.
const char* const kCaptions[] = {
    "(*) rimborso spese accessorie (Rif. Ns. Ft. Separata)",
    "Al.",
    "CONTO VENDITA N. ",
    "Cod. Fisc e Part. IVA ",
    "Colli",
    "Commissioni (",
    "Continua ...",
    "Conto Vendita n. ",
    "Data",
    "Denom. prodotto",
    "Descrizione",
    "Imp.le e Iva ",
    "Imponibile e",
    "Imponibile IVA ",
    "Imponibile Totale",
    "Importo IVA ",
    "Importo Totale Euro",
    "Importo parziale di questa pagina",
    "Importo",
    "Kg.",
    "Netto Euro",
    "Note",
    "Nr",
    "Num. Conto Vendita",
    "P.IVA p.IVA",
    "Peso Kg.",
    "Prezzo ",
    "Provvigioni ",
    "Qualità",
    "Rif Doc. ",
    "Spese Acc. (*)",
    "Spese Anticipate Euro",
    "Spese Anticipate euro",
    "Spese anticipate",
    "Spett.le Ditta",
    "Spett.le",
    "Telefoni: uff. ",
    "Telefono: uff. ",
    "Totale ",
    "Totale Conto Vendita",
    "Totale Euro",
    "Totale Ivato",
    "Totale n. Colli = ",
    "Vs. Bolla n.",
    "al.",
    "importo",
    "prezzo",
    "pag. di",
    "pagina di",
};

// Both sides of the check go through this cut, the texts the composition allows and the texts
// drawn, so a line that joins a caption and a value still matches word by word. "Kg. Totali =
// 12,75" gives "Kg.", "Totali" and "12,75".
QStringList tokens(const QString& text) {
    // Blanks, brackets, "=", "%" and a comma that ends a word part texts;
    // a decimal comma stays in its number.
    static const QRegularExpression cut(QStringLiteral("[\\s():=%]+|,(?=\\s|$)"));
    QStringList out;
    // In "Cerreto Alto, 15/03/2024" the comma and the blank after it are two separate cuts with
    // nothing between them; skipping empty parts keeps that nothing out of the result.
    for (const QString& t : text.split(cut, Qt::SkipEmptyParts))
        out << t;
    return out;
}

// A round runs in a fixed order: resetSources, compose, allowed, drawAfterTheSourcesChanged,
// drawnTexts. The fourth step leaves marker words in the global settings, firm and buffers, so
// each further round has to begin with resetSources again.
class AccountPaperTest : public ConsignmentDayTest {
protected:
    // Set anew by SetUp for each test and not deleted by this class; it records what the layouts
    // draw instead of printing it.
    plat::RecordingPrinterDevice* rec = nullptr;

    void SetUp() override {
        ConsignmentDayTest::SetUp();
        rec = RecordingA4Printer();
        // The expected texts are written with a decimal comma ("12,75"), so the sign is fixed here
        // and does not depend on the machine that runs the test.
        plat::SetSystemDecimalChar(QLatin1Char(','));
        resetSources();
    }

    // The settings and the firm as the account is composed with them.
    void resetSources() {
        // A reference to the shared record: what is set here is what compose reads next, and what
        // drawAfterTheSourcesChanged later overwrites.
        SettingsRecord& s = Settings();
        s.VatRate1 = 10;
        s.VatRate2 = 22;
        s.VatRate3 = 4;
        s.ConsignmentFooterText = QStringLiteral("Piede del conto di prova");
        s.ConsignmentCity = QStringLiteral("Orvanta");
        s.PrintApprovalMark = -1;
        s.ApprovalMark = QStringLiteral("IT 1452 CE");
        // Entry 0 is left empty on purpose of the data: the firm's name is in entry 1 and the
        // street in entry 3, the one that allowed() joins to the firm's name.
        Firm().FirmHeader = {QString(), "Pesca Ruvolo", "srl",         "Via del Porto 3",
                             "60100",   "Ancona",       "Tel. 071 22", "P.IVA 01234567890"};
        Firm().FirmName = "Pesca Ruvolo";
        // The layout test switches this to -1 in half of its rounds, so it is put back here with
        // the rest.
        s.ExpensesPercentInConsignment = 0;
    }
    // The decimal sign is set outside the fixture object and would outlive it, so it is given back
    // for the tests that follow.
    void TearDown() override { plat::ResetSystemDecimalChar(); }

    // The account 41 of Pescheria Rossi, a line in each VAT class.
    ComposedAccount compose(bool manual, const AccountPrintOptions& options) {
        // The rates 10, 22 and 4 are those resetSources gives as first, second and third, so each
        // VAT class has one line. The weights 8,5, 1,25 and 3 add up to the 12,75 expected on
        // paper.
        QList<QStringList> rows = {SaleRow("Pescheria Rossi", "Orata", "8,5", "9,5", "10", "2"),
                                   SaleRow("Pescheria Rossi", "Rombo", "1,25", "19", "22", "1"),
                                   SaleRow("Pescheria Rossi", "Sarda", "3", "4", "4", "3")};
        for (QStringList& r : rows) {
            // The DayField and AccountColumn constants count from 1 and a QStringList from 0,
            // hence the -1.
            r[DayField::AccountNumber - 1] = "41";
            r[DayField::AccountDate - 1] = "15/03/2024";
        }
        // The day has to be loaded first: the composition below reads its rows from the global
        // day-book table, not from the list built here.
        loadDay(rows);
        return ComposeAccount(Data().DayBookTable,
                              AccountRow("41", "Pescheria Rossi", "5", "8", "DDT 7"), manual,
                              options);
    }

    // Everything the composition lets paper show, as tokens.
    static QSet<QString> allowed(const ComposedAccount& c) {
        // The set starts from the texts the fingerprint is made of. The figures and derived texts
        // are then added in the forms the formatting functions give them, since paper shows
        // "12,75" and not the number held in memory.
        QStringList texts = c.fingerprintHeading();
        // The fields of a row are joined by the control character 0x1F, which tokens() does not
        // cut at. Without this split, neighbouring fields would stay glued into one word that no
        // drawn text matches.
        for (const QString& row : c.fingerprintRows())
            texts << row.split(QLatin1Char('\x1f'));
        const SaleAccountTotals& t = c.account.Totals;
        int k = 0;
        // Each description is allowed both in capitals and in sentence case, because the
        // comparison of words is case-sensitive. Line numbers start at 1, as k is raised before
        // its use.
        for (const SaleAccountLineValue& v : c.account.Lines) {
            texts << FormatWeight(v.Weight) << FormatThousands2(v.Price)
                  << FormatThousands2(v.Amount) << RateColumnText(v.VatRate)
                  << plat::UCase(v.Description) << SentenceCaseDescription(v.Description)
                  << LineNumberText(++k);
        }
        // The last amount is worked out here and added apart from Net, so the set does not rely on
        // the two being equal. A total of 157,68 with expenses of 3,50 would add 154,18.
        for (double amount :
             {t.Gross, t.Commission, t.Taxable1, t.Taxable2, t.Taxable3, t.Vat1, t.Vat2, t.Vat3,
              t.Total, t.AdvanceExpenses, t.Net, t.Total - t.AdvanceExpenses})
            texts << FormatThousands2(amount);
        // The rates come from the composition's own copy, so the set holds the rates the account
        // was composed with, whatever the settings say later.
        for (double rate : {c.paper.rates.VatRate1, c.paper.rates.VatRate2, c.paper.rates.VatRate3})
            texts << RateText(rate);
        // The format keeps two decimals, so a commission of 8 is allowed as "8,00". The firm line
        // is allowed in capitals too: "PESCA RUVOLO VIA DEL PORTO 3".
        texts << plat::Format(t.CommissionPercent, QStringLiteral("#.00"))
              << plat::UCase(c.paper.firmName + QLatin1Char(' ') + c.paper.firmHeader[3])
              << c.paper.legalNote;
        // Captions are read as UTF-8 because of accented ones such as "Qualità". They enter the
        // set as single words, so the check is on words and not on whole phrases.
        for (const char* caption : kCaptions)
            texts << QString::fromUtf8(caption);
        QSet<QString> out;
        for (const QString& text : texts)
            for (const QString& token : tokens(text))
                out.insert(token);
        return out;
    }

    // Draws the composition with every outside source of text changed after
    // it was composed, as a layout that reads one of them would show.
    void drawAfterTheSourcesChanged(const ComposedAccount& c, int layout) {
        // The composition must be complete before this runs. The marker words appear in neither
        // the account nor the captions, so a layout that still reads one of these sources draws a
        // word the set does not know.
        SettingsRecord& s = Settings();
        s.ConsignmentFooterText = QStringLiteral("IMPOSTAZIONE");
        s.ConsignmentCity = QStringLiteral("IMPOSTAZIONE");
        s.ApprovalMark = QStringLiteral("IMPOSTAZIONE");
        // Rates with decimals, because the test lets bare whole numbers of up to three digits pass
        // as counters: a 7 would go unnoticed, a 7,77 does not.
        s.VatRate1 = 7.77;
        s.VatRate2 = 8.88;
        s.VatRate3 = 9.99;
        // Every entry is overwritten, the empty one included, so that reading an entry that was
        // blank at composition shows as well.
        for (QString& h : Firm().FirmHeader)
            h = QStringLiteral("IMPOSTAZIONE");
        Firm().FirmName = QStringLiteral("IMPOSTAZIONE");
        CurrentRecords& a = Current();
        a.AddresseeName1 = a.AddresseeName2 = a.AddresseeStreet = a.AddresseeTown =
            a.AddresseeVatNumber = QStringLiteral("BUFFER");
        // Earlier documents are dropped, so lastDocument() can only be the one drawn below.
        rec->clear();
        SaleAccountPrintJob job;
        // The job only points to the lines and totals of the composition, so c has to live until
        // the layout function returns; the caller holds it for the whole call.
        job.Lines = &c.account.Lines;
        job.Totals = &c.account.Totals;
        job.Paper = c.paper;
        if (c.manual)
            PrintManualAccountLayout(job, layout);
        else
            PrintSaleAccountLayout(job, layout);
    }

    QStringList drawnTexts() const {
        QStringList out;
        // Call this only after a draw, since it reads the last document. Items of other kinds,
        // which carry no words to compare, are passed over.
        for (const plat::DrawnItem& i : rec->lastDocument().items)
            if (i.kind == plat::DrawnItem::Text) out << i.text;
        return out;
    }
};

// Eleven layouts, six automatic and five manual, each with both firm headers and both settings of
// the expenses, give 44 rounds. Each one composes its account anew.
TEST_F(AccountPaperTest, EveryLayoutDrawsOnlyTheCompositionAndItsCaptions) {
    struct Case {
        bool manual;
        int layout;
        bool cityShown; // the layout has a place-and-date line
    };
    const Case cases[] = {{false, 0, false}, {false, 1, false}, {false, 2, true}, {false, 3, true},
                          {false, 4, true},  {false, 6, true},  {true, 0, false}, {true, 1, false},
                          {true, 2, true},   {true, 3, true},   {true, 4, true}};
    for (const Case& c : cases) {
        for (bool builtIn : {false, true}) {
            for (bool percent : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << (c.manual ? "manual" : "automatic") << " layout " << c.layout
                             << (builtIn ? " built-in letterhead" : "")
                             << (percent ? " expenses percent" : ""));
                resetSources();
                // This and the next setting must stand between resetSources, which would undo
                // them, and compose, which has to see them.
                if (builtIn) Firm().FirmHeader[1] = QStringLiteral("Sebrolant Pesca");
                Settings().ExpensesPercentInConsignment = percent ? -1 : 0;
                AccountPrintOptions options;
                options.totalWeight = true;
                options.legalNote = true;
                // Different from the "Orvanta" of the settings, so the place expected below proves
                // that the option for this print is the one drawn.
                options.city = QStringLiteral("Cerreto Alto");
                const ComposedAccount composed = compose(c.manual, options);
                ASSERT_TRUE(composed.refusal.isEmpty()) << composed.refusal.toStdString();
                // Collected before the sources change, so no marker word can find its way into the
                // set.
                const QSet<QString> known = allowed(composed);
                drawAfterTheSourcesChanged(composed, c.layout);
                const QStringList drawn = drawnTexts();
                // With nothing drawn, the loop below would have nothing to check and would pass.
                ASSERT_FALSE(drawn.isEmpty());
                for (const QString& text : drawn)
                    for (const QString& token : tokens(text)) {
                        // Bare numbers of one to three digits, such as page numbers, are known
                        // only while drawing and are let through. "12,75", "2024" and a date do
                        // not match and must be in the set.
                        static const QRegularExpression counter(QStringLiteral("^[0-9]{1,3}$"));
                        EXPECT_TRUE(known.contains(token) || counter.match(token).hasMatch())
                            << "\"" << token.toStdString() << "\" in \"" << text.toStdString()
                            << "\"";
                    }
                // What the composition holds for the paper is drawn.
                EXPECT_TRUE(drawn.contains(QStringLiteral("Piede del conto di prova")));
                // contains() on a list compares whole texts, so place and date must be drawn as
                // one item; for layouts 0 and 1 the same check demands that the item is absent.
                EXPECT_EQ(drawn.contains(QStringLiteral("Cerreto Alto, 15/03/2024")), c.cityShown);
                // The legal note and the total weight are asked for in every round, but only the
                // automatic account is expected to draw them.
                EXPECT_EQ(
                    drawn.contains(QStringLiteral("Cessione Intercomunitaria non imponibile")),
                    !c.manual);
                EXPECT_EQ(drawn.contains(QStringLiteral("Kg. Totali = 12,75")), !c.manual);
                EXPECT_TRUE(drawn.filter(QStringLiteral("Cooperativa")).isEmpty() &&
                            drawn.contains(QStringLiteral("Pescheria Rossi")));
            }
        }
    }
}

// A value that reaches paper changes the fingerprint; an option that
// changes nothing on paper does not.
TEST_F(AccountPaperTest, TheFingerprintFollowsThePaperAndOnlyThePaper) {
    AccountPrintOptions plain;
    plain.city = QStringLiteral("Orvanta");
    // Composed from the values SetUp has just set; every case below is measured against this one
    // fingerprint.
    const QByteArray base = compose(false, plain).document().fingerprint;
    struct Case {
        const char* what;
        // Some changes act on the options and others ignore them and alter the global settings or
        // firm, so a change has to run before the account is composed.
        std::function<void(AccountPrintOptions&)> change;
        bool paperChanges;
    };
    // Leaving out credit notes is expected to change nothing here because none of the three lines
    // has a negative price.
    const Case cases[] = {
        {"legal note", [](AccountPrintOptions& o) { o.legalNote = true; }, true},
        {"total weight", [](AccountPrintOptions& o) { o.totalWeight = true; }, true},
        {"another place", [](AccountPrintOptions& o) { o.city = QStringLiteral("Cerreto Alto"); },
         true},
        {"another footer",
         [](AccountPrintOptions&) { Settings().ConsignmentFooterText = QStringLiteral("Altro"); },
         true},
        {"another third rate", [](AccountPrintOptions&) { Settings().VatRate3 = 5; }, true},
        {"another firm line",
         [](AccountPrintOptions&) { Firm().FirmHeader[3] = QStringLiteral("Molo Nord"); }, true},
        {"no credit notes left out", [](AccountPrintOptions& o) { o.withoutCreditNotes = true; },
         false},
        {"checking only", [](AccountPrintOptions& o) { o.checkOnly = true; }, false},
        {"two copies", [](AccountPrintOptions& o) { o.copies = 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the global change of the case before, and the fresh copy of the options undoes
        // the rest, so changes never add up.
        resetSources();
        AccountPrintOptions o = plain;
        c.change(o);
        const QByteArray other = compose(false, o).document().fingerprint;
        // Checks both directions: a fingerprint that misses a change of paper fails, and so does
        // one that moves when the paper stays the same.
        EXPECT_EQ(other != base, c.paperChanges);
    }
}

// Each value an account is composed of, changed alone, gives another
// fingerprint, so its reprint under the same number asks: the supplier and
// his record (name, address, VAT number), the number's date and reference,
// the commission and expenses of the print, everything else on paper, each
// total and each line's values.
TEST(AccountFingerprint, EachComposedValueAloneChangesIt) {
    ComposedAccount base;
    base.supplier = QStringLiteral("Pesca Adriatica S.n.c.");
    base.accountRow = {"57", "15/12/2026", base.supplier, "B12", "3,50", "6,5"};
    // The figures agree with each other: 123 + 27.4 = 150.4 gross, less 6.5% (9.78) = 140.62
    // taxable, plus VAT of 10.01 + 6.64 + 0.41 = 157.68, less 3.5 of expenses = 154.18 net.
    SaleAccountTotals& t = base.account.Totals;
    t.AccountNumberText = "57";
    t.AccountDateText = "15/12/2026";
    t.TransportDocRefText = "B12";
    t.CommissionPercent = 6.5;
    t.AdvanceExpenses = 3.5;
    t.TotalWeight = 14.3;
    t.Gross = 150.4;
    t.Commission = 9.78;
    t.Taxable1 = 100.1;
    t.Taxable2 = 30.2;
    t.Taxable3 = 10.32;
    t.Vat1 = 10.01;
    t.Vat2 = 6.64;
    t.Vat3 = 0.41;
    t.TaxableTotal = 140.62;
    t.Total = 157.68;
    t.Net = 154.18;
    base.account.Lines = {{" (SBG)", "2", "ORATA", 12.3, 10, 10, 123},
                          {" (BSS)", "1", "SPIGOLA", 2, 13.7, 22, 27.4}};
    AccountPaper& p = base.paper;
    p.firmHeader[1] = "Ittica Velmo";
    p.firmName = "Ittica Velmo di Velmorina";
    p.addressee = {"Pesca Adriatica S.n.c.", "di Bellandi Marco & C.", "Via dei Pescatori 22",
                   "47910 Orvanta (OV)"};
    p.addresseeVatNumber = "02345678901";
    p.city = "Orvanta";
    p.footer = "Salvo errori";
    p.approvalMark = "IT 1452 CE";

    using Change = std::function<void(ComposedAccount&)>;
    // Amounts move by one cent and weights by 0.001, so a fingerprint that rounded more coarsely
    // would fail. Each total moves without the others following, so every one must enter the
    // fingerprint by itself and not through a sum.
    const std::pair<const char*, Change> cases[] = {
        {"the supplier", [](auto& c) { c.supplier = "Cooperativa Pescatori Orvanta"; }},
        {"the supplier's name on paper", [](auto& c) { c.paper.addressee.Name1 = "Pesca A."; }},
        {"the supplier's second line", [](auto& c) { c.paper.addressee.Name2 = "di Bellandi"; }},
        {"the supplier's street", [](auto& c) { c.paper.addressee.Street = "Via Nuova 1"; }},
        {"the supplier's town", [](auto& c) { c.paper.addressee.Town = "47920 Santa Liberta"; }},
        {"the supplier's VAT number", [](auto& c) { c.paper.addresseeVatNumber = "02345678902"; }},
        {"the date", [](auto& c) { c.account.Totals.AccountDateText = "16/12/2026"; }},
        {"the delivery-note reference",
         [](auto& c) { c.account.Totals.TransportDocRefText = "B13"; }},
        {"the commission typed", [](auto& c) { c.account.Totals.CommissionPercent = 7; }},
        {"the expenses typed", [](auto& c) { c.account.Totals.AdvanceExpenses = 4; }},
        {"the firm's header", [](auto& c) { c.paper.firmHeader[1] = "Ittica Nuova"; }},
        {"the firm's name", [](auto& c) { c.paper.firmName = "Ittica Nuova"; }},
        {"the place", [](auto& c) { c.paper.city = "Cerreto Alto"; }},
        {"the footer", [](auto& c) { c.paper.footer = "Pagamento a vista"; }},
        {"the approval mark", [](auto& c) { c.paper.approvalMark = "IT 1453 CE"; }},
        {"the total weight line", [](auto& c) { c.paper.totalWeight = "Kg. Totali = 14,300"; }},
        {"the legal note", [](auto& c) { c.paper.legalNote = QStringList{"Nota DDLL 331/93"}; }},
        {"a caption's rate", [](auto& c) { c.paper.rates.VatRate3 = 5; }},
        {"the total weight", [](auto& c) { c.account.Totals.TotalWeight += 0.001; }},
        {"the gross", [](auto& c) { c.account.Totals.Gross += 0.01; }},
        {"the commission", [](auto& c) { c.account.Totals.Commission += 0.01; }},
        {"the first taxable amount", [](auto& c) { c.account.Totals.Taxable1 += 0.01; }},
        {"the second taxable amount", [](auto& c) { c.account.Totals.Taxable2 += 0.01; }},
        {"the third taxable amount", [](auto& c) { c.account.Totals.Taxable3 += 0.01; }},
        {"the first VAT", [](auto& c) { c.account.Totals.Vat1 += 0.01; }},
        {"the second VAT", [](auto& c) { c.account.Totals.Vat2 += 0.01; }},
        {"the third VAT", [](auto& c) { c.account.Totals.Vat3 += 0.01; }},
        {"the taxable total", [](auto& c) { c.account.Totals.TaxableTotal += 0.01; }},
        {"the total", [](auto& c) { c.account.Totals.Total += 0.01; }},
        {"the net amount", [](auto& c) { c.account.Totals.Net += 0.01; }},
        {"a line's description", [](auto& c) { c.account.Lines[1].Description = "SPIGOLA G"; }},
        {"a line's FAO code", [](auto& c) { c.account.Lines[1].AlphaCodeText = " (SBG)"; }},
        {"a line's packages", [](auto& c) { c.account.Lines[1].Packages = "2"; }},
        {"a line's weight", [](auto& c) { c.account.Lines[1].Weight += 0.001; }},
        {"a line's price", [](auto& c) { c.account.Lines[1].Price += 0.01; }},
        {"a line's rate", [](auto& c) { c.account.Lines[1].VatRate = 4; }},
        {"a line's amount", [](auto& c) { c.account.Lines[1].Amount += 0.01; }},
        {"a line left out", [](auto& c) { c.account.Lines.removeLast(); }},
        {"a manual account", [](auto& c) { c.manual = true; }},
    };
    const QByteArray original = base.document().fingerprint;
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        // A fresh copy for each case keeps base as it was, so exactly one value differs from the
        // original.
        ComposedAccount changed = base;
        change(changed);
        // The fingerprint must be worked out from the values as they now stand: base has already
        // given its own before being copied, and a result carried along with the copy would come
        // out equal here.
        EXPECT_NE(changed.document().fingerprint, original);
    }
}

} // namespace
