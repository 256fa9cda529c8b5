#include "TransportFixture.h"

#include "core/Numbering.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "transport/DocNumbers.h"
#include "transport/DocPrintFlow.h"

#include <QRandomGenerator>

#include <map>
#include <set>

namespace {

using Docs = QList<QPair<QString, QString>>;

// A document list of (customer, number, code) rows.
TextTable withCodes(const QList<QStringList>& rows) {
    TextTable t(DocListField::Count, 0);
    for (const QStringList& r : rows)
        t.appendRow(r);
    return t;
}

// The normal and typed forms of a number text; a text whose digits do not
// read as one number (DocumentNumberValue) is left as it is and typed as no
// number, never as another number.
TEST(DocNumbers, NormalAndTypedForms) {
    struct Case {
        QString text;
        QString normal;
        QString typed; // what "Modifica" stores for the text typed
    };
    const Case cases[] = {
        {"7", "007", "007 "},
        {" 12 (ds) (ds)", "012 (ds)", "012 (ds)"},
        {"5 (ddt) (ds)", "005 (ds)(ddt)", "005 (ds)(ddt)"},
        {"13 (DDT)", "013 (ddt)", "013 (ddt)"},
        {"012 (ds)(ds)", "012 (ds)", "012 (ds)"},
        {"1234", "1234", "1234 "},
        {"", "", ""},
        {"(ds)", "(ds)", ""},
        {"abc", "abc", ""},
        {"0", "0", ""},
        {"2.5", "2.5", ""},
        {"12,7", "12,7", ""},
        {"12 5", "12 5", ""},
        {"1 234 (ds)", "1 234 (ds)", ""},
        {"2147483648", "2147483648", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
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

    // The sort buttons order number texts as texts: a four-digit number
    // stands between 100 and 101. The check orders them by value.
    const Docs big = {{"A", "1000"}, {"B", "101"}, {"C", "099"}, {"D", "100"}, {"E", ""}};
    TextTable asText = Documents(big);
    SortDocumentList(asText, DocListField::Number, true);
    EXPECT_EQ(DocumentsOf(asText),
              (Docs{{"E", ""}, {"C", "099"}, {"D", "100"}, {"A", "1000"}, {"B", "101"}}));
    TextTable byValue = Documents(big);
    SortDocumentsByNumberValue(byValue);
    EXPECT_EQ(DocumentsOf(byValue),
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
        {"a first number above 999 keeps the numbers in the run",
         1500,
         {{"A", "1500"}, {"B", "1501"}, {"C", ""}},
         {{"A", "1500"}, {"B", "1501"}, {"C", "1502"}}},
        {"printed documents above 999 keep number and markers",
         1500,
         {{"A", "1501 (ddt)"}, {"B", "1500 (ds) (ddt)"}, {"C", "999"}, {"D", "1499"}},
         {{"B", "1500 (ds)(ddt)"}, {"A", "1501 (ddt)"}, {"D", "1502"}, {"C", "1503"}}},
        {"a document numbered 999 inside the run keeps it",
         998,
         {{"A", ""}, {"B", "999 (ds)"}, {"C", "998"}},
         {{"C", "998"}, {"B", "999 (ds)"}, {"A", "1000"}}},
        {"a double inside the run: the printed one keeps it",
         1,
         {{"A", "002 (ds)"}, {"B", "002"}, {"C", "001"}, {"D", "003"}},
         {{"C", "001"}, {"A", "002 (ds)"}, {"D", "003"}, {"B", "004"}}},
        {"a double of two unprinted numbers: the later text moves",
         1,
         {{"A", "002 "}, {"B", "002"}, {"C", "001"}},
         {{"C", "001"}, {"A", "002"}, {"B", "003"}}},
        {"a printed number that sorts after its double as text keeps it",
         6,
         {{"A", "006"}, {"B", "006 (ddt)"}},
         {{"B", "006 (ddt)"}, {"A", "007"}}},
        {"the highest number fills the first number",
         10,
         {{"A", "012"}, {"B", "011"}, {"C", "013"}},
         {{"C", "010"}, {"B", "011"}, {"A", "012"}}},
        {"the highest 16-bit first number",
         32767,
         {{"A", "32768"}, {"B", ""}, {"C", "32767 (ds)"}},
         {{"C", "32767 (ds)"}, {"A", "32768"}, {"B", "32769"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextTable t = Documents(c.before);
        CheckNumbering(t, c.first);
        EXPECT_EQ(DocumentsOf(t), c.after);
    }
}

// Whatever the first number (up to the 16-bit limit) and the numbers, the
// check ends with every document numbered once, in an unbroken run from the
// first number, and a document whose valid number lies inside that run keeps
// it, with its markers: the run's number v stays with the document that held
// v before (when v was doubled, a printed one, then the earlier in text
// order).
TEST(DocNumbers, CheckAlwaysEndsWithAnUnbrokenRunKeepingValidNumbers) {
    QRandomGenerator rng(2026);
    const QStringList shapes = {"%1",  "%1 (ds)", "%1 (ddt)",      "",     "999",
                                "abc", "-%1",     "%1 (DS) (ddt)", " %1 ", "%1 (ds)(ddt) (ddt)"};
    int trials = 0;
    for (int first = 1; first <= 32000; first += 1 + int(rng.bounded(90))) {
        for (int round = 0; round < 2; ++round, ++trials) {
            const int n = 1 + int(rng.bounded(12));
            TextTable t(DocListField::Count, 0);
            for (int i = 0; i < n; ++i) {
                const QString shape = shapes[int(rng.bounded(shapes.size()))];
                // Numbers around the run: below it, doubled, past it (gaps).
                const int number = std::max(1, first - 3 + int(rng.bounded(n + 8)));
                t.appendRow(
                    {QStringLiteral("C%1").arg(i),
                     shape.contains("%1") ? shape.arg(number, 3, 10, QLatin1Char('0')) : shape,
                     QStringLiteral("%1").arg(i)});
            }
            // What the check must keep: for each valid number (above 0, not
            // below the first), a printed document before an unprinted one,
            // then the one whose normal text comes first in text order (case
            // ignored), the earlier row among equal texts.
            std::map<qint64, std::pair<QString, QString>> keeper; // number -> name, text
            for (int r = 1; r <= t.rowCount(); ++r) {
                const QString normal = NormalisedNumberText(t(2, r));
                const qint64 v = DocumentNumberValue(normal).value_or(0);
                if (v < 1 || v < first) continue;
                const auto it = keeper.find(v);
                const auto before = [](const QString& a, const QString& b) {
                    if (NumberPrinted(a) != NumberPrinted(b)) return NumberPrinted(a);
                    return a.compare(b, Qt::CaseInsensitive) < 0;
                };
                if (it == keeper.end() || before(normal, it->second.second))
                    keeper[v] = {t(1, r), normal};
            }
            SCOPED_TRACE(QStringList(TransportListLines(t)).join(" / ").toStdString() + " first " +
                         std::to_string(first));
            CheckNumbering(t, first);
            ASSERT_EQ(t.rowCount(), n);
            std::set<QString> names;
            for (int r = 1; r <= t.rowCount(); ++r) {
                const qint64 v = DocumentNumberValue(t(2, r)).value_or(0);
                EXPECT_EQ(v, first + r - 1);
                EXPECT_EQ(t(3, r), t(1, r).mid(1)) << "a row's fields stay together";
                names.insert(t(1, r));
                const auto it = keeper.find(v);
                if (it != keeper.end()) {
                    EXPECT_EQ(t(1, r), it->second.first) << "number " << v << " moved";
                    EXPECT_EQ(t(2, r), it->second.second);
                }
            }
            EXPECT_EQ(int(names.size()), n);
        }
    }
    EXPECT_GT(trials, 500);
}

// Automatic numbering: a document that keeps its number keeps its print
// marks; the others lose them.
TEST(DocNumbers, AutomaticNumberingAndMarkers) {
    TextTable t = Documents({{"A", "005 (ds)"}, {"B", ""}, {"C", "1"}});
    NumberDocumentsFrom(t, 998);
    EXPECT_EQ(DocumentsOf(t), (Docs{{"A", "998"}, {"B", "999"}, {"C", "1000"}}));

    t = Documents({{"A", "19 (ds)"}, {"B", "020 (ddt)"}, {"C", ""}});
    NumberDocumentsFrom(t, 19);
    EXPECT_EQ(DocumentsOf(t), (Docs{{"A", "019 (ds)"}, {"B", "020 (ddt)"}, {"C", "021"}}));
}

// What a change of the list would do to printed numbers, and which numbers
// it would give anew: the windows ask with these before changing anything.
TEST_F(TransportTest, PrintedNumberChangesAndNumbersGivenAnew) {
    const TextTable before = withCodes({{"Rossi", "019 (ds)", "1"},
                                        {"Bianchi", "020 (ddt)", "2"},
                                        {"Verdi", "021", "3"},
                                        {"Neri", " (ds)", "4"}});
    struct Case {
        const char* what;
        TextTable after;
        QStringList changes;
        QList<qint64> anew;
    };
    const Case cases[] = {
        {"same numbers in another order and form",
         withCodes({{"Bianchi", "20 (ddt)", "2"},
                    {"Rossi", "019", "1"},
                    {"Verdi", "021", "3"},
                    {"Neri", "", "4"}}),
         {},
         {}},
        {"printed ones moved and cleared",
         withCodes({{"Rossi", "023", "1"},
                    {"Bianchi", "", "2"},
                    {"Verdi", "019", "3"},
                    {"Neri", "024", "4"}}),
         {"DDT 019 (ds) del 11/12/2026 per Rossi (1): diventa 023",
          "DDT 020 (ddt) del 11/12/2026 per Bianchi (2): resta senza numero"},
         {23, 24}},
        {"a name under another code is another document",
         withCodes({{"Rossi", "030", "9"}}),
         {},
         {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrintedNumberChanges(before, c.after), c.changes);
        EXPECT_EQ(NumbersGivenAnew(before, c.after), c.anew);
    }
}

// One number names one document: a change that gives a number to a second
// customer's document is refused, naming both, whether the number is new or
// already held; a customer under another name, numbers swapped within the
// change, or a sharing the list already had, are not.
TEST_F(TransportTest, NumbersGivenToASecondCustomerAreRefused) {
    Data().DayBookTable = TextTable(DayField::Count, 0);
    const TextTable before =
        withCodes({{"Rossi", "019 (ds)", "1"}, {"Bianchi", "020", "2"}, {"Verdi", "", "3"}});
    struct Case {
        const char* what;
        TextTable before, after;
        QString refusal; // what the refusal names; empty: none
    } cases[] = {
        {"a held number given to another customer", before,
         withCodes({{"Rossi", "019 (ds)", "1"}, {"Bianchi", "020", "2"}, {"Verdi", "19", "3"}}),
         "DDT 019 per Verdi (3): è dato anche a Rossi (1)"},
        {"a new number given to two", before,
         withCodes({{"Rossi", "019 (ds)", "1"}, {"Bianchi", "021", "2"}, {"Verdi", "021", "3"}}),
         "DDT 021 per Bianchi (2): è dato anche a Verdi (3)"},
        {"one customer under two names",
         before,
         withCodes({{"Rossi", "019 (ds)", "1"}, {"Rossi S.r.l.", "019", "1"}}),
         {}},
        {"numbers moved, none shared",
         before,
         withCodes({{"Rossi", "020", "1"}, {"Bianchi", "019", "2"}, {"Verdi", "022", "3"}}),
         {}},
        {"a sharing already there",
         withCodes({{"Rossi", "019", "1"}, {"Bianchi", "019", "2"}}),
         withCodes({{"Rossi", "019 (ddt)", "1"}, {"Bianchi", "019", "2"}}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::DialogScript::clear();
        EXPECT_EQ(TransportNumbersChangeFree(c.before, c.after), c.refusal.isEmpty());
        const QStringList told = plat::DialogScript::messages();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(told.isEmpty());
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(c.refusal)) << told[0].toStdString();
        }
    }
}

// Printing marks a document once per kind, however often it is printed and
// whatever form its number had: markers never pile up.
TEST(DocNumbers, PrintMarkersNeverPileUp) {
    struct Case {
        QString before;
        bool transportDoc;
        QString after; // "" stands for "unchanged"
    };
    const Case cases[] = {
        {"012", false, "012 (ds)"},
        {"012 (ds)", false, ""},
        {"012 (ds)", true, "012 (ds)(ddt)"},
        {"004 (ds)(ddt)", true, ""},
        {"004 (ds)(ddt)", false, ""},
        {"004 (ds)(ddt) (ddt)", true, "004 (ds)(ddt)"},
        {"4 (DDT)", true, "004 (ddt)"},
        {"012 ", true, "012 (ddt)"},
        {"", true, " (ddt)"},
        {" (ddt)", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        TextTable m = Documents({{"A", c.before}});
        EXPECT_EQ(MarkDocumentPrinted(m, 1, c.transportDoc), !c.after.isEmpty());
        EXPECT_EQ(m(2, 1), c.after.isEmpty() ? c.before : c.after);
        // A second print of the same kind changes nothing.
        EXPECT_FALSE(MarkDocumentPrinted(m, 1, c.transportDoc));
    }
}

// A print run reads a document's number once and marks its number text
// with it: the mark must give the text the list's own marking gives and
// leave the number the text carries as it was, whatever the text's form.
TEST(DocNumbers, APrintMarkKeepsTheNumberReadBeforeIt) {
    const QString texts[] = {"012",  "12",  "4 (DDT)", "012 (ds)", "0012 ", "A12",   "000",
                             "12 5", "2.5", "abc",     "",         " (ds)", "99999", "1234567890"};
    for (const QString& text : texts)
        for (bool transportDoc : {true, false}) {
            SCOPED_TRACE((text + (transportDoc ? " ddt" : " ds")).toStdString());
            const std::optional<qint32> before = DocumentNumberValue(text);
            const QString marked = MarkedNumberText(text, before.value_or(0), transportDoc);
            EXPECT_EQ(DocumentNumberValue(marked), before);
            TextTable m = Documents({{"A", text}});
            MarkDocumentPrinted(m, 1, transportDoc);
            EXPECT_EQ(m(2, 1), marked);
        }
}

} // namespace
