#include "TransportFixture.h"

#include "transport/DocNumbers.h"

#include <QRandomGenerator>

#include <set>

namespace {

using Docs = QList<QPair<QString, QString>>;

TEST(DocNumbers, ValueAndForms) {
    struct Case {
        QString text;
        double value;
        QString normal;
        QString typed; // what "Modifica" stores for the text typed
    };
    const Case cases[] = {
        {"7", 7, "007", "007 "},
        {" 12 (ds) (ds)", 12, "012 (ds)", "012 (ds)"},
        {"5 (ddt) (ds)", 5, "005 (ds)(ddt)", "005 (ds)(ddt)"},
        {"13 (DDT)", 13, "013 (ddt)", "013 (ddt)"},
        {"012 (ds)(ds)", 12, "012 (ds)", "012 (ds)"},
        {"1234", 1234, "1234", "1234 "},
        {"", 0, "", ""},
        {"(ds)", 0, "(ds)", ""},
        {"abc", 0, "abc", ""},
        {"0", 0, "0", ""},
        {"2.5", 2.5, "002", "002 "},
        {"3.5", 3.5, "004", "004 "},
        {"12,7", 12, "012", "012 "},
        {"12 5", 125, "125", "125 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_DOUBLE_EQ(NumberTextValue(c.text), c.value);
        EXPECT_EQ(NormalisedNumberText(c.text), c.normal);
        EXPECT_EQ(TypedNumberText(c.text), c.typed);
    }
}

TEST(DocNumbers, ListLine) {
    TextTable t = Documents({{QString(60, QLatin1Char('x')), "012 (ds)"}, {"Rossi", "003"}});
    EXPECT_EQ(DocumentListLine(t, 1), QString(50, QLatin1Char('x')) + " |  012 (ds)");
    EXPECT_EQ(DocumentListLine(t, 2), "Rossi" + QString(45, QLatin1Char(' ')) + " |  003");
    EXPECT_EQ(TransportListLines(EmptyDocumentTable()),
              QStringList{QString(50, QLatin1Char(' ')) + " |  "});
}

TEST(DocNumbers, SortingTheList) {
    TextTable byNumber = Documents({{"A", "003"}, {"B", "001"}, {"C", "002"}});
    SortDocumentList(byNumber, DocListField::Number, false);
    EXPECT_EQ(DocumentsOf(byNumber), (Docs{{"A", "003"}, {"C", "002"}, {"B", "001"}}));

    TextTable byName = Documents({{"Delta", "1"}, {"alfa", "2"}, {"Beta", "3"}});
    SortDocumentList(byName, DocListField::Customer, true);
    EXPECT_EQ(DocumentsOf(byName), (Docs{{"alfa", "2"}, {"Beta", "3"}, {"Delta", "1"}}));

    // Four-digit numbers take their place by value, not by text.
    TextTable big = Documents({{"A", "1000"}, {"B", "101"}, {"C", "099"}, {"D", "100"}, {"E", ""}});
    SortDocumentList(big, DocListField::Number, true);
    EXPECT_EQ(DocumentsOf(big),
              (Docs{{"E", ""}, {"C", "099"}, {"D", "100"}, {"B", "101"}, {"A", "1000"}}));
}

TEST(DocNumbers, CheckRepairsTheNumbering) {
    struct Case {
        const char* what;
        int first;
        Docs before, after;
    };
    const Case cases[] = {
        {"missing and doubled",
         1,
         {{"A", "001"}, {"B", "002"}, {"C", "002"}, {"D", ""}},
         {{"A", "001"}, {"B", "002"}, {"D", "003"}, {"C", "004"}}},
        {"below the first number",
         5,
         {{"A", "003"}, {"B", "006"}, {"C", "007"}},
         {{"A", "005"}, {"B", "006"}, {"C", "007"}}},
        {"a gap", 1, {{"A", "001"}, {"B", "003"}}, {{"A", "001"}, {"B", "002"}}},
        {"one document renumbered", 1, {{"A", "004 (ds)"}}, {{"A", "001"}}},
        {"one document kept", 4, {{"A", "004 (ds)"}}, {{"A", "004 (ds)"}}},
        {"markers kept in normal form",
         1,
         {{"A", "003"}, {"B", ""}, {"C", "1 (ds) (ds)"}},
         {{"C", "001 (ds)"}, {"B", "002"}, {"A", "003"}}},
        {"placeholders are no doubles",
         1,
         {{"A", "001"}, {"B", "999"}, {"C", "999"}},
         {{"A", "001"}, {"C", "002"}, {"B", "003"}}},
        {"unreadable and negative numbers",
         1,
         {{"A", "abc"}, {"B", "-4"}, {"C", "001"}},
         {{"C", "001"}, {"B", "002"}, {"A", "003"}}},
        {"four digits in numeric order",
         99,
         {{"A", "1000"}, {"B", "101"}, {"C", "099"}, {"D", "100"}},
         {{"C", "099"}, {"D", "100"}, {"B", "101"}, {"A", "102"}}},
        {"a real 999 beside a placeholder",
         998,
         {{"A", "998"}, {"B", "999"}, {"C", ""}, {"D", "1000"}},
         {{"A", "998"}, {"B", "999"}, {"D", "1000"}, {"C", "1001"}}},
        {"past 999",
         997,
         {{"A", "997"}, {"B", "998"}, {"C", "999"}, {"D", ""}},
         {{"A", "997"}, {"B", "998"}, {"C", "999"}, {"D", "1000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextTable t = Documents(c.before);
        CheckNumbering(t, c.first);
        EXPECT_EQ(DocumentsOf(t), c.after);
    }
}

// Whatever the numbers, the check ends with every document numbered once,
// in an unbroken run from the first number.
TEST(DocNumbers, CheckAlwaysEndsWithAnUnbrokenRun) {
    QRandomGenerator rng(2026);
    const QStringList shapes = {"%1",  "%1 (ds)", "%1 (ddt)", "",
                                "999", "abc",     "-%1",      "%1 (DS) (ddt)"};
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 1 + int(rng.bounded(12));
        const int first = 1 + int(rng.bounded(1005));
        TextTable t(DocListField::Count, 0);
        for (int i = 0; i < n; ++i) {
            const QString shape = shapes[int(rng.bounded(shapes.size()))];
            const int number = first - 3 + int(rng.bounded(n + 6));
            t.appendRow(
                {QStringLiteral("C%1").arg(i),
                 shape.contains("%1") ? shape.arg(number, 3, 10, QLatin1Char('0')) : shape});
        }
        SCOPED_TRACE(QStringList(TransportListLines(t)).join(" / ").toStdString() + " first " +
                     std::to_string(first));
        CheckNumbering(t, first);
        std::set<qint64> seen;
        std::set<QString> names;
        for (int r = 1; r <= t.rowCount(); ++r) {
            EXPECT_EQ(DocNumberWhole(t(2, r)), first + r - 1);
            seen.insert(DocNumberWhole(t(2, r)));
            names.insert(t(1, r));
        }
        EXPECT_EQ(int(seen.size()), n);
        EXPECT_EQ(int(names.size()), n);
    }
}

TEST(DocNumbers, AutomaticNumberingAndMarkers) {
    TextTable t = Documents({{"A", "005 (ds)"}, {"B", ""}, {"C", "1"}});
    NumberDocumentsFrom(t, 998);
    EXPECT_EQ(DocumentsOf(t), (Docs{{"A", "998"}, {"B", "999"}, {"C", "1000"}}));
    EXPECT_FALSE(AnyNumberPrinted(t));

    TextTable m = Documents({{"A", "012"}});
    EXPECT_TRUE(MarkDocumentPrinted(m, 1, false));
    EXPECT_FALSE(MarkDocumentPrinted(m, 1, false));
    EXPECT_TRUE(MarkDocumentPrinted(m, 1, true));
    EXPECT_FALSE(MarkDocumentPrinted(m, 1, true));
    EXPECT_EQ(m(2, 1), "012 (ds) (ddt)");
    EXPECT_TRUE(AnyNumberPrinted(m));
    EXPECT_EQ(NormalisedNumberText(m(2, 1)), "012 (ds)(ddt)");
}

} // namespace
