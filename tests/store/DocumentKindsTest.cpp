// The table of document kinds is the only place a kind is mapped, so it
// must be one to one wherever the program goes back from a counter, a line
// of the last-numbers file, a start-form box, a register code or an
// invoice-window kind to the kind; and the numbers the day book writes for
// a kind must read back as that kind's and no other's.

#include "TestSupport.h"

#include "core/DocumentKindTable.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "platform/TextFile.h"
#include "store/DocumentKinds.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

const IssuedKind kEveryKind[] = {IssuedKind::ConsignmentAccount, IssuedKind::TransportDoc,
                                 IssuedKind::Invoice, IssuedKind::CreditNote};
const NumberCounter kEveryCounter[] = {NumberCounter::Consignment, NumberCounter::TransportDoc,
                                       NumberCounter::CreditNote, NumberCounter::Invoice};

} // namespace

TEST(DocumentKindsTest, EveryWayBackToAKindIsOneToOne) {
    const auto& table = DocumentKindTable();
    QSet<int> kinds, counters, lines, boxes;
    QSet<QString> codes, nouns, printed;
    QSet<const void*> held;
    QSet<int> documents;
    for (const DocumentKindFacts& f : table) {
        SCOPED_TRACE(f.registerCode.toStdString());
        kinds.insert(int(f.kind));
        counters.insert(int(f.counter));
        lines.insert(f.counterLine);
        boxes.insert(f.startBox);
        codes.insert(f.registerCode);
        nouns.insert(f.noun);
        printed.insert(f.printedName);
        held.insert(&(Numbers().*f.held));
        if (f.document) documents.insert(int(*f.document));
        // Each way back lands on this row.
        EXPECT_EQ(&FactsOf(f.kind), &f);
        EXPECT_EQ(&FactsOf(f.counter), &f);
        EXPECT_EQ(FactsAtCounterLine(f.counterLine), &f);
        EXPECT_EQ(FactsAtStartBox(f.startBox), &f);
        EXPECT_EQ(FactsOfRegisterCode(f.registerCode), &f);
        EXPECT_EQ(IssuedKindOfRegisterCode(RegisterCodeOf(f.kind)), f.kind);
        EXPECT_EQ(IssuedKindOf(CounterOf(f.kind)), f.kind);
        EXPECT_EQ(CounterAtFileIndex(f.counterLine), f.counter);
        if (f.document) {
            EXPECT_EQ(&FactsOf(*f.document), &f);
            EXPECT_EQ(DocumentKindOf(IssuedKindOf(*f.document)), f.document);
        }
        EXPECT_GT(f.highest, 0);
    }
    const int n = int(table.size());
    EXPECT_EQ(kinds.size(), n);
    EXPECT_EQ(counters.size(), n);
    EXPECT_EQ(codes.size(), n);
    EXPECT_EQ(nouns.size(), n);
    EXPECT_EQ(printed.size(), n);
    EXPECT_EQ(held.size(), n);
    EXPECT_EQ(documents.size(), 2);
    // The file's lines and the form's boxes are positions 0..n-1, each once.
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(lines.contains(i)) << i;
        EXPECT_TRUE(boxes.contains(i)) << i;
    }
    EXPECT_EQ(FactsAtCounterLine(n), nullptr);
    EXPECT_EQ(FactsAtStartBox(-1), nullptr);
    EXPECT_EQ(FactsOfRegisterCode(u"XYZ"), nullptr);
    EXPECT_FALSE(IssuedKindOfRegisterCode(QStringLiteral("fat")).has_value());
    for (IssuedKind k : kEveryKind)
        EXPECT_EQ(FactsOf(k).kind, k);
    for (NumberCounter c : kEveryCounter)
        EXPECT_EQ(FactsOf(c).counter, c);
}

// The last-numbers file other programs read keeps its order: accounts,
// transport documents, credit notes, invoices after the title.
TEST(DocumentKindsTest, TheLastNumbersFileKeepsItsOrder) {
    TempAppFolder dir;
    Paths().LastNumbersFilePath = dir.file("_2020_ncv.txt");
    ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                 {LastNumbersTitle(), "11", "22", "33", "44"}));
    LoadLastNumbers();
    EXPECT_EQ(LastNumberOf(NumberCounter::Consignment), 11);
    EXPECT_EQ(LastNumberOf(NumberCounter::TransportDoc), 22);
    EXPECT_EQ(LastNumberOf(NumberCounter::CreditNote), 33);
    EXPECT_EQ(LastNumberOf(NumberCounter::Invoice), 44);
    ASSERT_TRUE(RaiseLastNumberInMemory(NumberCounter::CreditNote, 34));
    ASSERT_TRUE(SaveLastNumbers());
    QStringList lines;
    ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &lines));
    EXPECT_EQ(lines.mid(1), (QStringList{"11", "22", "34", "44"}));
}

// A number the day book writes for a kind reads back as that number, of
// that kind and of no other kind sharing its field, up to the highest the
// kind can carry.
TEST(DocumentKindsTest, ADayNumberTextReadsBackAsItsKindOnly) {
    for (IssuedKind kind : kEveryKind) {
        for (qint32 number : {1, 7, 112, FactsOf(kind).highest}) {
            const QString text = DayNumberText(kind, number);
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(DocumentNumberValue(text), number);
            for (IssuedKind other : kEveryKind) {
                if (DayFieldOf(other) != DayFieldOf(kind)) continue;
                EXPECT_EQ(DayTextOfKind(other, text), other == kind)
                    << RegisterCodeOf(other).toStdString();
            }
        }
    }
    // What the rows and messages have always shown.
    EXPECT_EQ(DayNumberText(IssuedKind::Invoice, 41), "00041");
    EXPECT_EQ(DayNumberText(IssuedKind::CreditNote, 7), "NA007");
    EXPECT_EQ(DayNumberText(IssuedKind::TransportDoc, 7), "7");
    EXPECT_EQ(ShownNumberText(IssuedKind::TransportDoc, 7), "007");
    EXPECT_EQ(ShownNumberText(IssuedKind::Invoice, 41), "00041");
    EXPECT_EQ(ShownNumberText(IssuedKind::CreditNote, 7), "7");
    EXPECT_EQ(NamedNumberText(IssuedKind::TransportDoc, 20), "020");
    EXPECT_EQ(NamedNumberText(IssuedKind::Invoice, 41), "41");
}

// The letters, digits and the mark of a document not numbered yet, as the
// day files have always held them; every place that writes, reads or tells
// them apart asks the table, so a credit note's letters are read back in
// either case and only before its own kind's numbers.
TEST(DocumentKindsTest, PrefixDigitsAndNotNumberedMarkOfEachKind) {
    const struct {
        IssuedKind kind;
        const char* prefix;
        const char* mask;
        qint32 notNumbered;
    } kinds[] = {
        {IssuedKind::ConsignmentAccount, "", "", 9999},
        {IssuedKind::TransportDoc, "", "", 0},
        {IssuedKind::Invoice, "", "00000", 0},
        {IssuedKind::CreditNote, "NA", "000", 0},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(RegisterCodeOf(k.kind).toStdString());
        EXPECT_EQ(RowPrefixOf(k.kind), QString::fromLatin1(k.prefix));
        EXPECT_EQ(RowDigitsMask(k.kind), QString::fromLatin1(k.mask));
        EXPECT_EQ(NotNumberedMarkOf(k.kind), k.notNumbered);
        // The mark is no number the kind can be given.
        if (k.notNumbered) {
            EXPECT_LT(FactsOf(k.kind).highest, k.notNumbered);
        }
    }
    const struct {
        const char* text;
        bool creditNote;  // StartsWithRowPrefix(CreditNote, text)
        const char* bare; // WithoutRowPrefix(CreditNote, text)
    } texts[] = {
        {"NA012", true, "012"},    {" na7 ", true, "7"}, {"NA", true, ""},
        {"00041", false, "00041"}, {"", false, ""},      {"N A1", false, "N A1"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        const QString text = QString::fromLatin1(t.text);
        EXPECT_EQ(StartsWithRowPrefix(IssuedKind::CreditNote, text), t.creditNote);
        EXPECT_EQ(WithoutRowPrefix(IssuedKind::CreditNote, text).toString(),
                  QString::fromLatin1(t.bare));
        // No other kind has letters.
        EXPECT_FALSE(StartsWithRowPrefix(IssuedKind::Invoice, text));
    }
}

// A row is a credit note's by its price text as the day file stores it: a
// "-" first, blanks before it skipped, whatever the value ("-0,00" is a
// credit note of nothing, "0,00" a sale at 0). The text and a field read
// from a day file's bytes give the same answer.
TEST(DocumentKindsTest, ACreditNoteRowIsOneWhosePriceBeginsWithMinus) {
    const struct {
        const char* price;
        bool creditNote;
    } cases[] = {
        {"-0,00", true}, {"0,00", false}, {"-1,50", true}, {"  -3", true},
        {"", false},     {"1,50", false}, {"\t-2", true},  {"1-2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        const QByteArray bytes(c.price);
        EXPECT_EQ(IsCreditNotePrice(QString::fromLatin1(c.price)), c.creditNote);
        EXPECT_EQ(IsCreditNotePrice(FieldView::Bytes(bytes.constData(), bytes.size())),
                  c.creditNote);
        QStringList row(DayField::Count);
        row[DayField::Price - 1] = QString::fromLatin1(c.price);
        EXPECT_EQ(IsCreditNoteRow(TextRow(row)), c.creditNote);
    }
    EXPECT_FALSE(IsCreditNoteRow(TextRow(QStringList{"1", "ROSSI"})));
}

// An account number's text, read one way for every window: the mark 9999
// and 0 are no number; a number above the mark is no mark but one the day
// book cannot hold, and gives its account no number; a number in a form the
// boxes refuse still claims its number.
TEST(DocumentKindsTest, AnAccountNumberIsReadOneWay) {
    const struct {
        const char* text;
        qint32 value;
        bool unnumbered;
        bool fits;
        qint32 carried;
    } cases[] = {
        {"12", 12, false, true, 12},       {" 0042 ", 42, false, true, 42},
        {"9998", 9998, false, true, 9998}, {"9999", 9999, true, true, 0},
        {"0", 0, true, true, 0},           {"", 0, true, true, 0},
        {"-", 0, true, false, 0},          {"10000", 10000, false, false, 0},
        {"09999", 9999, true, false, 0},   {"7x", 7, false, false, 7},
        {"00041", 41, false, false, 41},   {"1 2", 0, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(AccountNumberValue(text), c.value);
        EXPECT_EQ(IsUnnumbered(text), c.unnumbered);
        EXPECT_EQ(AccountNumberFits(text), c.fits);
        EXPECT_EQ(AccountNumberCarried(text), c.carried);
        // A day-book row carries what the account box gives.
        EXPECT_EQ(DayTextNumber(IssuedKind::ConsignmentAccount, text), c.carried);
        QStringList row(DayField::Count);
        row[DayField::AccountNumber - 1] = text;
        EXPECT_EQ(RowNumberOf(IssuedKind::ConsignmentAccount, TextRow(row)), c.carried);
    }
}
