// The printed supplier note through the recording printer: pages and their
// rows, partial amounts and the total, credit-note lines, the whole-day
// note, the signature block, the frame and the columns' places.

#include "DemoTexts.h"
#include "NotesTestSupport.h"
#include "TestSupport.h"

#include "core/Numbers.h"
#include "core/Settings.h"
#include "notes/NotePrint.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "PrintedFigures.h"

#include <QPageSize>
#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using plat::DrawnItem;

// Each test prints through PrintSupplierNote and then reads back what the recording printer kept.
// The settings, day and firm data are reached through global accessors and outlive a test, so
// SetUp writes the values the expectations depend on again before each one.
class NotePrintTest : public ::testing::Test {
protected:
    // Points at the recorder returned by UseRecordingPrinter and does not own it. A test that
    // installs another printer has to repoint it, because doc() reads through this pointer.
    plat::RecordingPrinterDevice* rec = nullptr;
    // Made anew for each test. SetUp fills in only the supplier and the origin; the two flags keep
    // their defaults unless a test sets them.
    NotePrintContext context;

    void SetUp() override {
        rec = &plat::UseRecordingPrinter(); // A4, 4 mm margins: 202 x 289 mm printable
        SettingsRecord& s = Settings();
        s.DocumentFontName = QStringLiteral("Arial");
        s.DocumentFontSize = 11;
        // The two offsets shift the printed note. They return in the tests as B = 5 for the side
        // and T = 3 for the top, so changing them here means changing those constants too.
        s.PrintSideOffset = 5;
        s.PrintTopOffset = 3;
        // Neither -1 nor 0 prints a signature block; the tests that want one set 1.
        s.NoteSignatureChoice = -1;
        s.NotePrintLayout = 0;
        s.NoteWithoutOrigin = kFalse;
        Day().DayDateText = QStringLiteral("15/03/2024");
        Vals().Today = QDate(2024, 3, 16);
        FirmIdentity& f = Firm();
        f.FirmName = QStringLiteral("Ittica Orvanta");
        // The header lines are numbered from 1 to 7, and the printed letterhead is checked against
        // these texts, such as "riga4 riga5 riga6".
        for (int i = 1; i <= 7; ++i)
            f.FirmHeader[size_t(i)] = QStringLiteral("riga%1").arg(i);
        context.supplier = QStringLiteral("Pescheria Rossi");
        context.origin = QStringLiteral("IT Italia");
    }

    // `count` sales of 2 kg at 3 euro, numbered from 0001.
    static TextTable sales(int count) {
        // Each sale is worth 6 euro, which makes the expected amounts easy to follow: 25 rows give
        // 150,00. The species carries the row's number, so a printed "orata 26" tells which sale a
        // line belongs to.
        QList<QStringList> rows;
        for (int r = 1; r <= count; ++r)
            rows.append(Sale(QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')),
                             QStringLiteral("Pescheria Rossi"), QStringLiteral("IT Italia"),
                             QStringLiteral("Orata %1").arg(r), QStringLiteral("2"),
                             QStringLiteral("3")));
        return TableOf(rows);
    }

    const plat::RecordedDocument& doc() const { return rec->lastDocument(); }

    QList<DrawnItem> textsOn(int page) const {
        // The items are copied, so the list stays usable after the recorder is cleared, unlike the
        // pointers that find returns.
        QList<DrawnItem> out;
        for (const DrawnItem& i : doc().itemsOnPage(page))
            if (i.kind == DrawnItem::Text) out.append(i);
        return out;
    }
    // The text item on the page that starts with `prefix` (nullptr: none).
    const DrawnItem* find(int page, const QString& prefix) const {
        // Takes the first match in drawing order and returns its address inside the recorded
        // document. Such a pointer must not be kept across a clear or another print, so the tests
        // look items up again after each one.
        for (const DrawnItem& i : doc().items)
            if (i.page == page && i.kind == DrawnItem::Text && i.text.startsWith(prefix)) return &i;
        return nullptr;
    }
    // The text items on the page at y (mm).
    QStringList lineAt(int page, double y) const {
        // Positions are sums of doubles, so they are matched within a hundredth of a millimetre.
        // The texts come back in drawing order, which lets value(0) stand for the row number and
        // value(2) for the species.
        QStringList out;
        for (const DrawnItem& i : textsOn(page))
            if (std::abs(i.yMm - y) < 0.01) out.append(i.text);
        return out;
    }
};

// Twenty-six sales are the smallest note that needs a second page, since a page holds 25. It is
// printed twice to show that the flag adds the total and changes neither partial amount.
TEST_F(NotePrintTest, ANoteOfTwoPagesCarriesPartialAmountsAndTheTotalWhenAsked) {
    for (bool writeTotal : {false, true}) {
        // Drops the document of the previous pass, so that doc() can only show the one printed
        // next.
        rec->clear();
        context.writeTotal = writeTotal;
        ASSERT_TRUE(PrintSupplierNote(sales(26), QString(), context));
        ASSERT_EQ(doc().state, plat::RecordedDocument::Ended);
        ASSERT_EQ(doc().pages.size(), 2);
        // H is the height the note works with. It stays at 279 although the sheet offers 289
        // printable millimetres.
        const double H = 279, B = 5, T = 3;

        // Page 1: 25 rows, then its amount with "(continua)" at the foot.
        EXPECT_EQ(lineAt(1, T + 65), (QStringList{"1", "A0237", "orata 1", "2,000", "3,00",
                                                  "00120  Ristorante Mare", "L1"}));
        // The first row stands at T + 65 and rows are 7 mm apart, so the 25th lies 24 steps lower,
        // at 3 + 65 + 168 = 236 mm.
        EXPECT_EQ(lineAt(1, T + 65 + 24 * 7).value(0), QStringLiteral("25"));
        const DrawnItem* partial = find(1, QStringLiteral("Imp. Parziale"));
        ASSERT_NE(partial, nullptr);
        // 25 rows of 6 euro. The text differs from that of the last page both in wording and in
        // the closing "(continua)".
        EXPECT_EQ(partial->text, QStringLiteral("Imp. Parziale pagina = Euro 150,00   (continua)"));
        EXPECT_DOUBLE_EQ(partial->yMm, H - 10);
        EXPECT_DOUBLE_EQ(partial->xMm, B);
        // The blank at the start belongs to the printed text, and find compares from the first
        // character, so the prefix has to carry it as well.
        EXPECT_EQ(find(1, QStringLiteral(" Importo Totale")), nullptr);

        // Page 2: row 26 numbered 1, its own amount, the total only when asked.
        EXPECT_EQ(lineAt(2, T + 65).value(0), QStringLiteral("1"));
        EXPECT_EQ(lineAt(2, T + 65).value(2), QStringLiteral("orata 26"));
        const DrawnItem* last = find(2, QStringLiteral("Imp. Parziale"));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->text, QStringLiteral("Imp. Parziale di pagina = Euro 6,00"));
        EXPECT_DOUBLE_EQ(last->yMm, H - 24);
        const DrawnItem* total = find(2, QStringLiteral(" Importo Totale"));
        if (writeTotal) {
            ASSERT_NE(total, nullptr);
            // The total is the sum over both pages, 150 + 6. It stands at the same height as the
            // last partial amount, starting at half the printable width.
            EXPECT_EQ(total->text, QStringLiteral(" Importo Totale = Euro 156,00"));
            EXPECT_DOUBLE_EQ(total->xMm, B + 202 * 0.5);
            EXPECT_DOUBLE_EQ(total->yMm, H - 24);
        } else {
            EXPECT_EQ(total, nullptr);
        }
        // Every page has its number and the letterhead.
        for (int page : {1, 2}) {
            const DrawnItem* number = find(page, QStringLiteral("pagina "));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->text, QStringLiteral("pagina %1 di 2").arg(page));
            EXPECT_DOUBLE_EQ(number->yMm, 2);
            EXPECT_DOUBLE_EQ(number->xMm, B + 150);
            // The letterhead's 12-point lines a line's height apart.
            EXPECT_EQ(lineAt(page, T + 10), QStringList{"Ittica Orvanta riga3"});
            const DrawnItem* head = find(page, QStringLiteral("Ittica Orvanta riga3"));
            ASSERT_NE(head, nullptr);
            // The spacing is taken from the recorded height of the first line instead of a fixed
            // number, so the check follows the height of the font in use.
            EXPECT_EQ(lineAt(page, T + 10 + head->heightMm), QStringList{"riga4 riga5 riga6"});
            EXPECT_EQ(lineAt(page, T + 10 + 2 * head->heightMm), QStringList{"riga7"});
            EXPECT_EQ(lineAt(page, T + 25), QStringList{"Velmorina del 15/03/2024"});
            // The supplier by name; its origin on the line below.
            EXPECT_EQ(lineAt(page, T + 30), QStringList{"Fornitore: Pescheria Rossi"});
            EXPECT_EQ(lineAt(page, T + 35), QStringList{"Provenienza del Prodotto IT Italia"});
        }
        // The page number keeps the size in effect: the document's on page 1.
        EXPECT_DOUBLE_EQ(find(1, QStringLiteral("pagina "))->fontSize, 11);
        EXPECT_DOUBLE_EQ(find(2, QStringLiteral("pagina "))->fontSize, 10);
    }
}

// On a single page a partial amount would only repeat the total. The total is therefore printed
// whether or not it was asked for: three sales of 6 euro give 18,00.
TEST_F(NotePrintTest, ANoteOfOnePagePrintsTheTotalOnly) {
    for (bool writeTotal : {false, true}) {
        rec->clear();
        context.writeTotal = writeTotal;
        ASSERT_TRUE(PrintSupplierNote(sales(3), QString(), context));
        ASSERT_EQ(doc().pages.size(), 1);
        const DrawnItem* total = find(1, QStringLiteral(" Importo Totale"));
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->text, QStringLiteral(" Importo Totale = Euro 18,00"));
        EXPECT_DOUBLE_EQ(total->yMm, 279 - 24);
        EXPECT_EQ(find(1, QStringLiteral("Imp. Parziale")), nullptr);
    }
}

TEST_F(NotePrintTest, ACreditNoteTakesALineOfItsOwnAndLowersTheRowsAfterIt) {
    TextTable rows = sales(3);
    // The negative price makes row 2 a credit note, and the reference set next supplies the text
    // of its heading line.
    rows.set(DayField::Price, 2, QStringLiteral("-3"));
    rows.set(DayField::AccountTransportRef, 2, QStringLiteral("45 del 01/03/2024"));
    ASSERT_TRUE(PrintSupplierNote(rows, QString(), context));
    const double T = 3;
    EXPECT_EQ(lineAt(1, T + 65).value(2), QStringLiteral("orata 1"));
    EXPECT_EQ(lineAt(1, T + 72), QStringList{"Nota di Accredito 45 del 01/03/2024"});
    // The heading took the place at T + 72, so its sale moves down to T + 79 and the third to T +
    // 86. The heading has no number of its own: the sale under it is still number 2.
    EXPECT_EQ(lineAt(1, T + 79).value(0), QStringLiteral("2"));
    EXPECT_EQ(lineAt(1, T + 79).value(4), QStringLiteral("-3,00"));
    EXPECT_EQ(lineAt(1, T + 86).value(2), QStringLiteral("orata 3"));
    // 6 - 6 + 6 euro.
    EXPECT_EQ(find(1, QStringLiteral(" Importo Totale"))->text,
              QStringLiteral(" Importo Totale = Euro 6,00"));
}

TEST_F(NotePrintTest, ManyCreditNotesPutFifteenRowsOnAPageSixMillimetresApart) {
    // None of the sales is a credit note, so the flag alone has to change the page from 25 rows at
    // 7 mm to 15 rows at 6 mm.
    context.manyCreditNotes = true;
    ASSERT_TRUE(PrintSupplierNote(sales(16), QString(), context));
    ASSERT_EQ(doc().pages.size(), 2);
    EXPECT_EQ(lineAt(1, 3 + 65 + 14 * 6).value(0), QStringLiteral("15"));
    EXPECT_EQ(lineAt(2, 3 + 65).value(2), QStringLiteral("orata 16"));
}

TEST_F(NotePrintTest, TheWholeDayNoteHasNoOriginNoSignatureAndThirtyLinesAPage) {
    // The signature is switched on deliberately: the whole-day note must leave it out even then.
    Settings().NoteSignatureChoice = 1;
    context.supplier = QStringLiteral("Pescheria Rossi");
    ASSERT_TRUE(PrintSupplierNote(sales(31), QStringLiteral("tutto"), context));
    ASSERT_EQ(doc().pages.size(), 2);
    const double T = 3;
    // Not one supplier's name over every supplier's rows: each supplier heads
    // its own rows, again at the top of a page that goes on with them.
    EXPECT_EQ(lineAt(1, T + 30), QStringList{"Fornitori: tutti i fornitori del giorno"});
    EXPECT_EQ(lineAt(1, T + 65), QStringList{"Fornitore: Pescheria Rossi"});
    // The supplier's heading uses one of the 30 lines, which leaves 29 sales on page 1. The last
    // of them is 29 steps of 6 mm below the heading, and sale 30 opens page 2 under a repeated
    // heading.
    EXPECT_EQ(lineAt(1, T + 65 + 29 * 6).value(0), QStringLiteral("29"));
    EXPECT_EQ(lineAt(2, T + 65), QStringList{"Fornitore: Pescheria Rossi (segue)"});
    EXPECT_EQ(lineAt(2, T + 71).value(2), QStringLiteral("orata 30"));
    EXPECT_EQ(find(1, QStringLiteral("Provenienza")), nullptr);
    EXPECT_EQ(find(1, QStringLiteral("Firma")), nullptr);
    // The signature line begins with the place name, so this looks for that line and not for the
    // letterhead, which begins with "Ittica".
    EXPECT_EQ(find(2, QStringLiteral("Orvanta")), nullptr);
}

// The PDF file and the queue show whose note it is and of which day: the
// supplier's and its origin (the note window passes no supplier argument),
// or the whole day's.
TEST_F(NotePrintTest, EachNoteIsNamedAfterItsSupplierAndDay) {
    // The document's name ends with this key, while the printed heading uses the date text set in
    // SetUp.
    Day().DayKey = QStringLiteral("20240315");
    // With an empty argument the name comes from the context. With "tutto" in either case, the
    // context's supplier and origin are left out and the name speaks of the whole day.
    const struct {
        QString argument, origin;
        QString name;
    } cases[] = {
        {QString(), QStringLiteral("IT Italia"),
         QStringLiteral("Nota_Pescheria-Rossi-IT-Italia_20240315")},
        {QStringLiteral("Pescheria Rossi"), QStringLiteral("IT Italia"),
         QStringLiteral("Nota_Pescheria-Rossi-IT-Italia_20240315")},
        {QString(), QString(), QStringLiteral("Nota_Pescheria-Rossi_20240315")},
        {QStringLiteral("tutto"), QStringLiteral("IT Italia"),
         QStringLiteral("Nota_Giornata_20240315")},
        {QStringLiteral("TUTTO"), QString(), QStringLiteral("Nota_Giornata_20240315")},
    };
    for (const auto& c : cases) {
        rec->clear();
        context.origin = c.origin;
        ASSERT_TRUE(PrintSupplierNote(sales(2), c.argument, context));
        EXPECT_EQ(doc().name, c.name) << c.argument.toStdString();
    }
}

// A page the printer refuses or a document it does not complete: the
// result is false and one message names the note, the day and the reason.
TEST_F(NotePrintTest, AFailedPrintIsFalseAndSaidOnceNamingTheNote) {
    // A page number of 0 means that no page fails, so the second case reaches the end of the
    // document and fails only there.
    const struct {
        int failFromPage;
        bool failAtEnd;
        const char* reason;
    } cases[] = {{2, false, "pagina 2 non stampata"},
                 {0, true, "il documento non è stato completato"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Cleared for each case, so the count below covers only the messages of this one print.
        plat::DialogScript::clear();
        rec->clear();
        rec->setFailFromPage(c.failFromPage);
        rec->setFailAtEnd(c.failAtEnd);
        // Forty sales fill one page and part of another, so there is a page 2 to refuse.
        EXPECT_FALSE(PrintSupplierNote(sales(40), QString(), context));
        EXPECT_EQ(doc().state, plat::RecordedDocument::Killed);
        // Exactly one message is required before the first is read, both to catch a second report
        // of the same failure and to avoid reading an empty list.
        ASSERT_EQ(plat::DialogScript::messages().size(), 1);
        const QString said = plat::DialogScript::messages().first();
        EXPECT_TRUE(said.startsWith(
            QStringLiteral("La nota di Pescheria Rossi IT Italia del 15/03/2024 non è stata")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.reason))) << said.toStdString();
    }
    // The printer says nothing of its own afterwards either.
    rec->setFailFromPage(0);
    // Both failures are switched off again, so the next print shows that a failed note leaves
    // nothing behind that spoils or reports on a good one.
    rec->setFailAtEnd(false);
    plat::DialogScript::clear();
    EXPECT_TRUE(PrintSupplierNote(sales(2), QString(), context));
    EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
}

// The rows of the whole-day note are gathered under each supplier's name,
// in the order chosen within each supplier.
TEST_F(NotePrintTest, TheWholeDayNoteHeadsEachSuppliersRows) {
    // Rows 2 and 4 go to a second supplier, so the two alternate in the table and only real
    // grouping can give the expected page. "Pesca Adriatica" sorts before "Pescheria Rossi" and so
    // comes first, although its first sale is row 2.
    TextTable rows = sales(4);
    rows.set(DayField::Supplier, 2, QStringLiteral("Pesca Adriatica"));
    rows.set(DayField::Supplier, 4, QStringLiteral("Pesca Adriatica"));
    ASSERT_TRUE(PrintSupplierNote(rows, QStringLiteral("TUTTO"), context));
    const double T = 3;
    EXPECT_EQ(lineAt(1, T + 65), QStringList{"Fornitore: Pesca Adriatica"});
    EXPECT_EQ(lineAt(1, T + 71).value(2), QStringLiteral("orata 2"));
    EXPECT_EQ(lineAt(1, T + 77).value(2), QStringLiteral("orata 4"));
    // The second heading follows the last sale of the first supplier at the usual 6 mm step, with
    // no empty line between the groups.
    EXPECT_EQ(lineAt(1, T + 83), QStringList{"Fornitore: Pescheria Rossi"});
    EXPECT_EQ(lineAt(1, T + 89).value(2), QStringLiteral("orata 1"));
    EXPECT_EQ(lineAt(1, T + 95).value(2), QStringLiteral("orata 3"));
}

// Every printed line counts against the page: with credit notes (a heading
// line each) the rows never reach the total or the partial amount at the
// foot, and no row is lost or printed twice.
TEST_F(NotePrintTest, CreditNoteHeadingsCountAgainstThePage) {
    // The mixes run from a few credit notes to one on every row, as in the case of 15 and 15, for
    // both kinds of note and with the flag for many credit notes off and on.
    struct Case {
        int rows, credits;
        bool wholeDay, many;
    } cases[] = {{25, 3, false, false}, {25, 12, false, false}, {40, 25, false, false},
                 {30, 5, true, false},  {15, 15, false, true},  {60, 30, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 rows %2 credit notes").arg(c.rows).arg(c.credits).toStdString());
        rec->clear();
        context.manyCreditNotes = c.many;
        TextTable rows = sales(c.rows);
        for (int r = 1; r <= c.credits; ++r) {
            // Spreads the credit notes evenly over the rows: 3 in 25 fall on rows 1, 9 and 17. The
            // places are distinct as long as there are no more credit notes than rows, which holds
            // for the cases above; otherwise the count at the end would not add up.
            const int row = 1 + (r - 1) * c.rows / c.credits;
            rows.set(DayField::Price, row, QStringLiteral("-3"));
            rows.set(DayField::AccountTransportRef, row, QStringLiteral("Rif.Fat. %1").arg(r));
        }
        ASSERT_TRUE(
            PrintSupplierNote(rows, c.wholeDay ? QStringLiteral("TUTTO") : QString(), context));
        // The same figures as the page shapes: 25 or 15 lines, and 5 more for a whole day. Here
        // they limit all lines, supplier and credit-note headings included, and not just the
        // sales.
        const int lineRoom = (c.many ? 15 : 25) + (c.wholeDay ? 5 : 0);
        const double step = c.wholeDay ? 6 : (c.many ? 6 : 7);
        QStringList species;
        int credits = 0;
        for (int page = 1; page <= int(doc().pages.size()); ++page) {
            double lowest = 0;
            for (const DrawnItem& i : textsOn(page)) {
                // Leaves out what stands above the first row and the amounts at the foot, so that
                // the lowest place found is that of a real line of the list.
                if (i.yMm < 3 + 65 - 0.01 || i.text.startsWith(QStringLiteral("Imp. ")) ||
                    i.text.startsWith(QStringLiteral(" Importo")))
                    continue;
                lowest = std::max(lowest, i.yMm);
                if (i.text.startsWith(QStringLiteral("orata "))) species << i.text;
                if (i.text.startsWith(QStringLiteral("Nota di Accredito Rif.Fat."))) ++credits;
            }
            // The last permitted line is one step short of the line count: with 25 lines at 7 mm
            // it stands at 68 + 168 = 236 mm.
            EXPECT_LE(lowest, 3 + 65 + (lineRoom - 1) * step + 0.01) << page;
            // A note of several pages has a partial amount on each; a note of one page has only
            // the total, which is then taken instead.
            const DrawnItem* foot = find(page, QStringLiteral("Imp. "));
            if (!foot) foot = find(page, QStringLiteral(" Importo"));
            ASSERT_NE(foot, nullptr);
            EXPECT_GT(foot->yMm, lowest + 4);
        }
        EXPECT_EQ(species.size(), c.rows);
        // Together with the plain count before it, this excludes both faults: a lost sale lowers
        // the first number, and one printed twice in place of another lowers the number of
        // distinct names.
        EXPECT_EQ(int(QSet<QString>(species.begin(), species.end()).size()), c.rows);
        EXPECT_EQ(credits, c.credits);
    }
}

TEST_F(NotePrintTest, OriginLineOnlyForNotesWithOrigin) {
    // The context still holds an origin, so it is the setting alone that removes the line.
    Settings().NoteWithoutOrigin = kTrue;
    ASSERT_TRUE(PrintSupplierNote(sales(1), QString(), context));
    EXPECT_EQ(find(1, QStringLiteral("Provenienza")), nullptr);
}

TEST_F(NotePrintTest, TheSignatureBlockOnEveryPageWhenChosen) {
    Settings().NoteSignatureChoice = 1;
    ASSERT_TRUE(PrintSupplierNote(sales(26), QString(), context));
    const double H = 279, B = 5;
    for (int page : {1, 2}) {
        // The signature carries the current date, 16 March in SetUp, written with dashes, and not
        // the 15 March of the day being printed.
        EXPECT_EQ(lineAt(page, H - 15), (QStringList{"Orvanta 16-03-2024", "Firma del Venditore"}));
        EXPECT_EQ(lineAt(page, H - 11), QStringList{QString(19, QLatin1Char('_'))});
        EXPECT_DOUBLE_EQ(find(page, QStringLiteral("Firma"))->xMm, B + 95);
    }
    // Both values must leave the block out: only the choice 1 used above prints it here.
    for (short choice : {short(0), short(-1)}) {
        rec->clear();
        Settings().NoteSignatureChoice = choice;
        ASSERT_TRUE(PrintSupplierNote(sales(1), QString(), context));
        EXPECT_EQ(find(1, QStringLiteral("Firma")), nullptr) << choice;
    }
}

TEST_F(NotePrintTest, TheFrameAroundTheHeadsAndARuleUnderEveryRow) {
    // Reads the document anew at each call, so the same helper serves the prints before and after
    // the layout is changed.
    auto lines = [this] {
        QList<DrawnItem> out;
        for (const DrawnItem& i : doc().items)
            if (i.kind == DrawnItem::Line) out.append(i);
        return out;
    };
    // Layout 0 is the reference: it draws no line at all, so what is found later comes from layout
    // 2.
    Settings().NotePrintLayout = 0;
    ASSERT_TRUE(PrintSupplierNote(sales(2), QString(), context));
    EXPECT_TRUE(lines().isEmpty());

    rec->clear();
    Settings().NotePrintLayout = 2;
    ASSERT_TRUE(PrintSupplierNote(sales(2), QString(), context));
    const double B = 5, T = 3;
    const double rule = 202 - 2 * B; // the printable width less the side offsets
    QList<std::pair<double, double>> horizontal, vertical; // (y, length) / (x, length)
    for (const DrawnItem& l : lines()) {
        // A line with equal heights at both ends is horizontal. The others are taken as uprights
        // of the frame and must start at its top, so a slanted line would show up as a wrong place
        // or length.
        if (l.yMm == l.y2Mm) {
            EXPECT_DOUBLE_EQ(l.xMm, B);
            horizontal.append({l.yMm, l.x2Mm - l.xMm});
        } else {
            EXPECT_DOUBLE_EQ(l.yMm, T + 42);
            vertical.append({l.xMm - B, l.y2Mm - l.yMm});
        }
    }
    // The list is compared in drawing order: top and bottom of the frame, 18 mm apart, then a rule
    // 5 mm below the top of each row. Two sales at T + 65 and T + 72 give rules at T + 70 and T +
    // 77.
    EXPECT_EQ(horizontal,
              (QList<std::pair<double, double>>{
                  {T + 42, rule}, {T + 60, rule}, {T + 65 + 5, rule}, {T + 72 + 5, rule}}));
    // Distances from the left offset. Not every column has an upright of its own: "Zona" and
    // "Denom. Prodotto" share the space from 8 to 63, and "Codice", "Acquirente" and "Lotto" the
    // one from 103 to the right edge.
    EXPECT_EQ(vertical, (QList<std::pair<double, double>>{
                            {0, 18}, {8, 18}, {63, 18}, {83, 18}, {103, 18}, {rule, 18}}));
}

TEST_F(NotePrintTest, ColumnsStartAndEndWhereTheHeadsAre) {
    TextTable rows = sales(1);
    // Long enough to need a thousands separator: 1234,5 must come out as "1.234,500", with a point
    // for the thousands and three decimals.
    rows.set(DayField::Weight, 1, QStringLiteral("1234,5"));
    rows.set(DayField::Price, 1, QStringLiteral("12"));
    ASSERT_TRUE(PrintSupplierNote(rows, QString(), context));
    const double B = 5, T = 3;
    // The places are absolute, most of them written as a distance from the side offset. The blanks
    // inside the texts are part of what is printed and must be kept.
    struct Head {
        const char* text;
        double x;
    } heads[] = {{" N", B + 1},           {"Zona", B + 9},    {"Denom. Prodotto", B + 24},
                 {"  KG", B + 64},        {"PREZZO", B + 84}, {"Codice", B + 104},
                 {"Acquirente", B + 124}, {"Lotto", 168}};
    for (const Head& h : heads) {
        const DrawnItem* item = rec->findText(QString::fromUtf8(h.text));
        ASSERT_NE(item, nullptr) << h.text;
        EXPECT_DOUBLE_EQ(item->xMm, h.x) << h.text;
        EXPECT_DOUBLE_EQ(item->yMm, T + 49) << h.text;
        EXPECT_FALSE(item->bold) << h.text;
    }
    // Amounts end at the right edge of their columns.
    const DrawnItem* weight = rec->findText(QStringLiteral("1.234,500"));
    ASSERT_NE(weight, nullptr);
    // These columns are aligned on the right, so the check adds the measured width to the starting
    // point. The weight ends 2 mm before the upright at 83 and the price 3 mm before the one at
    // 103.
    EXPECT_NEAR(weight->xMm + weight->widthMm, B + 81, 0.01);
    const DrawnItem* price = rec->findText(QStringLiteral("12,00"));
    ASSERT_NE(price, nullptr);
    EXPECT_NEAR(price->xMm + price->widthMm, B + 100, 0.01);
    const DrawnItem* number = rec->findText(QStringLiteral("1"));
    ASSERT_NE(number, nullptr);
    EXPECT_NEAR(number->xMm + number->widthMm, B + 6, 0.01);
    EXPECT_DOUBLE_EQ(rec->findText(QStringLiteral("L1"))->xMm, 168);
    // The rows use 10 points although the document's font is set to 11 in SetUp.
    EXPECT_DOUBLE_EQ(rec->findText(QStringLiteral("orata 1"))->fontSize, 10);
}

TEST_F(NotePrintTest, APageTallerThan279MillimetresIsUsedAs279) {
    // Replaces the recorder made in SetUp, and rec with it; the settings and the context stay as
    // they were. An A3 sheet offers far more than 279 mm, so the total would move down if the
    // whole height were used.
    rec = &plat::UseRecordingPrinter(QStringLiteral("A3"), QPageSize(QPageSize::A3),
                                     QMarginsF(4, 4, 4, 4));
    ASSERT_TRUE(PrintSupplierNote(sales(1), QString(), context));
    EXPECT_DOUBLE_EQ(find(1, QStringLiteral(" Importo Totale"))->yMm, 279 - 24);
}

TEST_F(NotePrintTest, AnEmptyTablePrintsNothingAndSaysSo) {
    // The answer is queued before the print, since the message is shown from within it.
    plat::DialogScript::answer(plat::vbOK);
    EXPECT_FALSE(PrintSupplierNote(TableOf({}), QString(), context));
    // Not even an empty document may be opened: the check for rows has to come before the printer
    // is started.
    EXPECT_TRUE(rec->documents().isEmpty());
    ASSERT_EQ(plat::DialogScript::log().size(), 1);
    EXPECT_EQ(plat::DialogScript::log().at(0).text, QStringLiteral("Nessuna trovata ..."));
    EXPECT_EQ(plat::DialogScript::log().at(0).buttons, plat::vbExclamation);
}

} // namespace

namespace {

// A note of rows made of the longest texts of the demo's registries and days
// prints every character of every field, one supplier's and the whole-day
// note alike, and nothing runs past the sheet.
TEST_F(NotePrintTest, TheLongestDemoTextsArePrintedWhole) {
    // Two rows, so that the same long texts are printed once as an ordinary sale and once as a
    // credit note.
    TextTable rows = sales(2);
    const QString supplier = LongestDemoField("_2020_Fornitori.txt", SupplierField::Name1);
    const QString customer = LongestDemoField("_2020_Client32.txt", CustomerField::Name);
    // The added word makes the species longer than the longest one in the demo days, so the note
    // has room to spare for those.
    const QString species = LongestDayField(DayField::Species) + QStringLiteral(" GRANDE");
    const QString lot = LongestDayField(DayField::Lot);
    for (int r = 1; r <= 2; ++r) {
        rows.set(DayField::Supplier, r, supplier);
        rows.set(DayField::CustomerName, r, customer);
        rows.set(DayField::Species, r, species);
        rows.set(DayField::Lot, r, lot);
    }
    rows.set(DayField::Price, 2, QStringLiteral("-3"));
    rows.set(DayField::AccountTransportRef, 2, QStringLiteral("Rif.Fat. 9 - 12/12/2026"));
    // The name is set both here and in the rows, because the whole-day note heads its groups with
    // the supplier of the rows.
    context.supplier = supplier;
    for (const QString& argument : {QString(), QStringLiteral("TUTTO")}) {
        rec->clear();
        ASSERT_TRUE(PrintSupplierNote(rows, argument, context));
        // A long text may be drawn in several pieces, so the fields are looked for in the joined
        // texts and not in single items.
        const QString joined = JoinedDrawnTexts(doc());
        for (const QString& t :
             {supplier, customer, species, lot, QStringLiteral("Rif.Fat. 9 - 12/12/2026")})
            EXPECT_TRUE(PrintedWhole(joined, t)) << t.toStdString();
        EXPECT_EQ(TextsPastTheSheet(doc(), 202, 7), QStringList());
    }
}

} // namespace

namespace {

// Generated notes checked on the printed texts alone: the note prints no
// line amounts, so a reader multiplies each printed weight by its printed
// price, rounds to the cent, and finds each page's partial amount and the
// total as the sums of those lines. The heading's lines never touch.
TEST_F(NotePrintTest, GeneratedNotesAddUpFromThePrintedLines) {
    // Without this a note of several pages would have no total, and the check that one was found
    // would fail.
    context.writeTotal = true;
    // The fixed seed gives the same 40 notes on every run, so a failure can be repeated from the
    // note number in the trace. Adding or reordering a draw changes the notes that follow.
    QRandomGenerator g(4809);
    // The list mixes a price without decimals, one below a euro and a negative one, which turns
    // its sale into a credit note.
    static const char* prices[] = {"12,40", "7,99", "0,35", "15", "3,33", "21,05", "-4,15"};
    for (int note = 0; note < 40; ++note) {
        SCOPED_TRACE(testing::Message() << "note " << note);
        QList<QStringList> rows;
        const int n = 1 + int(g.bounded(60));
        for (int r = 1; r <= n; ++r) {
            // From 1 gram to 90 kg. The grams are padded to three digits below, so 5042 becomes
            // "5,042"; without the padding it would read "5,42", a different weight.
            const int grams = 1 + int(g.bounded(90000));
            rows.append(Sale(QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')),
                             QStringLiteral("Pescheria Rossi"), QStringLiteral("IT Italia"),
                             QStringLiteral("Orata %1").arg(r),
                             QStringLiteral("%1,%2")
                                 .arg(grams / 1000)
                                 .arg(grams % 1000, 3, 10, QLatin1Char('0')),
                             QString::fromLatin1(prices[g.bounded(7)])));
        }
        rec->clear();
        ASSERT_TRUE(PrintSupplierNote(TableOf(rows), QString(), context));
        // The sums are kept by page, because a partial amount covers only its own page; a page not
        // met before starts at 0.
        std::map<int, qint64> pageSums;
        int printedLines = 0;
        qint64 partials = 0;
        std::optional<qint64> total;
        for (const QList<DrawnItem>& row : PrintedRows(doc())) {
            for (int k = 0; k + 1 < row.size(); ++k) {
                const std::optional<qint64> grams = PrintedGrams(row[k].text);
                const std::optional<qint64> price = PrintedMoney(row[k + 1].text);
                // Only a weight directly followed by a price counts as a sale. Other neighbours,
                // such as the zone and the species, do not read as such a pair and are passed
                // over.
                if (!grams || !price) continue;
                PrintedSaleLine l;
                l.grams = *grams;
                l.price = *price;
                // Rounding happens line by line and before the sum, as for a reader with the paper
                // in hand: 5,042 kg at 12,40 is 62,5208 and counts as 62,52. Adding first and
                // rounding once could differ by some cents.
                pageSums[row[k].page] += PrintedProduct(l);
                ++printedLines;
            }
            for (const DrawnItem& i : row) {
                const qsizetype euro = i.text.indexOf(QStringLiteral("= Euro "));
                if (euro < 0) continue;
                // Skips the seven characters of "= Euro ". The next line cuts at the first blank,
                // if there is one, so "150,00   (continua)" leaves "150,00".
                QString figure = i.text.mid(euro + 7);
                figure = figure.left(figure.indexOf(' ') < 0 ? figure.size() : figure.indexOf(' '));
                const std::optional<qint64> m = PrintedMoney(figure);
                ASSERT_TRUE(m) << i.text.toStdString();
                if (i.text.contains(QStringLiteral("Parziale"))) {
                    // Compares with what has been added up so far, which relies on a page's sales
                    // being met before the amount at its foot.
                    EXPECT_EQ(*m, pageSums[i.page]) << i.text.toStdString();
                    partials += *m;
                } else {
                    total = *m;
                }
            }
        }
        // Guards the reading itself: a sale that was not recognised, or a chance pair taken for
        // one, would show here and not only as a wrong sum.
        EXPECT_EQ(printedLines, n);
        ASSERT_TRUE(total.has_value());
        qint64 lines = 0;
        for (const auto& [page, sum] : pageSums)
            lines += sum;
        EXPECT_EQ(*total, lines);
        // A note of one page prints no partial amount, so the sum of the partials would be 0 there
        // and has nothing to be compared with.
        if (doc().pages.size() > 1) {
            EXPECT_EQ(partials, lines);
        }
    }
}

TEST_F(NotePrintTest, TheHeadingsTwelvePointLinesDoNotTouch) {
    ASSERT_TRUE(PrintSupplierNote(sales(1), QString(), context));
    // Listed from top to bottom, since the loop below compares each line with the next one in this
    // array.
    const DrawnItem* lines[] = {find(1, QStringLiteral("Ittica Orvanta riga3")),
                                find(1, QStringLiteral("riga4 riga5 riga6")),
                                find(1, QStringLiteral("riga7")),
                                find(1, QStringLiteral("Velmorina del"))};
    for (const DrawnItem* l : lines)
        ASSERT_NE(l, nullptr);
    // Four lines give three pairs. A line may end exactly where the next begins, and the tiny
    // allowance only absorbs the rounding of the doubles.
    for (int k = 0; k + 1 < 4; ++k)
        EXPECT_LE(lines[k]->yMm + lines[k]->heightMm, lines[k + 1]->yMm + 1e-9) << k;
    EXPECT_DOUBLE_EQ(lines[0]->fontSize, 12);
}

} // namespace
