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
