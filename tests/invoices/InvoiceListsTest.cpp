// The document lists: building them from a day book, their lines, numbering,
// corrections, filters and the write-back into the day book.

#include "invoices/InvoiceLists.h"
#include "core/Numbering.h"
#include "InvoiceFixture.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QStringList column(const TextTable& t, int field) {
    QStringList out;
    for (int r = 1; r <= EntryCount(t); ++r)
        out << t(field, r);
    return out;
}

// A day sorted by customer name, with mixed signs and a code that comes
// back after another customer's rows.
TextTable mixedDay() {
    return DayBookOf({
        {"0001", "Bar Marino", "00123", "Orata", "", "2,5", "8", "10", "1", "", "D1"},
        {"0002", "Bar Marino", "00123", "Spigola", "", "1", "-5", "22", "1", "", "", "NA003"},
        {"0003", "Bar Marino", "00123", "Sogliola", "", "1", "12", "10", "1", "", "D2", "00042"},
        {"0004", "Lido", "00205", "Orata", "", "3", "7", "10", "1", "", "D9"},
        {"0005", "Lido", "00123", "Rombo", "", "1", "0", "10"},
        {"0006", "Zeta", "00300", "Calamaro", "", "1", "-2", "10"},
    });
}

TEST(InvoiceLists, OneEntryPerCustomerCodeWhateverTheOrder) {
    const TextTable day = mixedDay();
    const TextTable inv = BuildDocumentEntries(day, DocumentKind::Invoice);
    // Last row first: 00123 (the zero-price row), then 00205; the rows of
    // 00123 under another name and further up make no second entry.
    EXPECT_EQ(column(inv, EntryField::Code), (QStringList{"00123", "00205"}));
    // Each entry is taken from the first row met of its code: row 5.
    EXPECT_EQ(inv(EntryField::Name, 1), "Lido");
    const TextTable na = BuildDocumentEntries(day, DocumentKind::CreditNote);
    EXPECT_EQ(column(na, EntryField::Code), (QStringList{"00300", "00123"}));
    EXPECT_EQ(na(EntryField::Number, 2), "NA003");
}

TEST(InvoiceLists, ACodeUnderTwoNamesOrWrittenTwoWaysIsOneCustomer) {
    // A day sorted by name puts the two names of 00123 apart; blanks and
    // case around the code do not make another customer either.
    const TextTable day = DayBookOf({
        {"0001", "Bar Marino", "00123", "Orata", "", "1", "8"},
        {"0002", "Lido", "00205", "Orata", "", "1", "8"},
        {"0003", "Marino Bar", " 00123 ", "Spigola", "", "1", "9"},
        {"0004", "Zeta", "a7", "Orata", "", "1", "8"},
        {"0005", "Zeta bis", "A7", "Orata", "", "1", "8"},
    });
    const TextTable inv = BuildDocumentEntries(day, DocumentKind::Invoice);
    EXPECT_EQ(column(inv, EntryField::Code), (QStringList{"A7", "00123", "00205"}));
    TextTable numbered = inv;
    NumberInvoices(numbered, 41);
    TextTable written = day;
    WriteBackAllDocumentEntries(written, numbered, EmptyEntries());
    EXPECT_EQ(column(written, DayField::InvoiceNumber),
              (QStringList{"00042", "00043", "00042", "00041", "00041"}));
}

TEST(InvoiceLists, EmptyListsAndPlaceholderDays) {
    const TextTable onlySales = DayBookOf({{"0001", "Bar", "00123", "Orata", "", "1", "8"}});
    const TextTable na = BuildDocumentEntries(onlySales, DocumentKind::CreditNote);
    EXPECT_EQ(EntryCount(na), 0);
    EXPECT_EQ(na.rowCount(), 1);
    EXPECT_TRUE(DocumentListLines(na).isEmpty());
    // The placeholder row has no code: no entry.
    const TextTable placeholder = DayBookOf({{"0001", "", "", "", "", "", ""}});
    EXPECT_EQ(EntryCount(BuildDocumentEntries(placeholder, DocumentKind::Invoice)), 0);
}

TEST(InvoiceLists, LinesAndHeaderKeepTheirColumns) {
    TextTable t = EmptyEntries();
    t.set(1, 1, "00123");
    t.set(2, 1, "Pescheria dei Due Mari di Orvanta Lido");
    t.set(3, 1, "012");
    t.set(4, 1, "00042");
    EXPECT_EQ(FormatDocumentEntry(t, 1),
              "00123 | Pescheria dei Due Mari di | 012                      | 00042");
    EXPECT_EQ(DocumentListHeader(),
              "Codice| Cliente                   | DDT Riferimento          | N.Fat ");
}

TEST(InvoiceLists, NumbersTypedInTheBoxesAreNormalised) {
    const struct {
        const char* typed;
        const char* invoice;
        const char* creditNote;
    } cases[] = {
        {"12/B", "012/B", "NA012"},  {"12/2026", "012/2", "NA012"}, {"7", "00007", "NA007"},
        {"abc", "00000", "NA000"},   {"na5", "00000", "NA005"},     {" NA12 ", "00000", "NA012"},
        {"1000", "01000", "NA1000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalisedInvoiceNumber(c.typed), c.invoice) << c.typed;
        EXPECT_EQ(NormalisedCreditNoteNumber(c.typed), c.creditNote) << c.typed;
    }
}

TEST(InvoiceLists, NumberingFromAFirstNumber) {
    TextTable inv = EmptyEntries();
    for (const char* code : {"00300", "00120", "00205"}) {
        if (inv(1, 1).isEmpty())
            inv.set(1, 1, code);
        else
            inv.appendRow({code});
    }
    SortEntries(inv, EntryField::Code);
    NumberInvoices(inv, 41);
    EXPECT_EQ(column(inv, EntryField::Code), (QStringList{"00120", "00205", "00300"}));
    EXPECT_EQ(column(inv, EntryField::Number), (QStringList{"00041", "00042", "00043"}));

    TextTable na = EmptyEntries();
    na.set(1, 1, "00123");
    na.appendRow({"00205"});
    EXPECT_EQ(NumberCreditNotes(na, 9), 10);
    EXPECT_EQ(column(na, EntryField::Number), (QStringList{"NA009", "NA010"}));
    EXPECT_EQ(NumberCreditNotes(na, 0), 2);
    EXPECT_EQ(column(na, EntryField::Number), (QStringList{"NA001", "NA002"}));
    NumberCreditNotes(na, 1000);
    EXPECT_EQ(na(EntryField::Number, 1), "NA1000");
}

TEST(InvoiceLists, TheHighestNumberLeavesOutFailedDocuments) {
    TextTable inv = EmptyEntries();
    DocumentOutcomes outcomes;
    EXPECT_EQ(HighestEntryNumber(inv, outcomes, DocumentKind::Invoice), std::nullopt);
    inv.set(1, 1, "00123");
    EXPECT_EQ(HighestEntryNumber(inv, outcomes, DocumentKind::Invoice), std::nullopt);
    inv.set(4, 1, "00058");
    inv.appendRow({"00205", "", "", "00059"});
    EXPECT_EQ(HighestEntryNumber(inv, outcomes, DocumentKind::Invoice), 59);
    outcomes.notProduced(DocumentKind::Invoice, " 00205");
    EXPECT_EQ(HighestEntryNumber(inv, outcomes, DocumentKind::Invoice), 58);
    // A credit note of the same customer failing is another document.
    EXPECT_FALSE(outcomes.failed(DocumentKind::CreditNote, "00205"));
    outcomes.produced(DocumentKind::Invoice, "00205");
    EXPECT_EQ(HighestEntryNumber(inv, outcomes, DocumentKind::Invoice), 59);
    EXPECT_EQ(EntryWithNumber(inv, "59", 1), 2);
    EXPECT_EQ(EntryWithNumber(inv, "00059", 2), 0);
    EXPECT_EQ(EntryWithNumber(inv, "00060", 0), 0);
}

TEST(InvoiceLists, SortingByNumberIsTextOrderWithStableTies) {
    TextTable t = EmptyEntries();
    t.set(1, 1, "A");
    t.set(4, 1, "00043");
    t.appendRow({"B", "", "", "00041"});
    t.appendRow({"C", "", "", "00042"});
    t.appendRow({"D", "", "", "00041"});
    SortEntries(t, EntryField::Number);
    EXPECT_EQ(column(t, EntryField::Code), (QStringList{"B", "D", "C", "A"}));
}

TEST(InvoiceLists, NumberChecks) {
    TextTable na = EmptyEntries();
    na.set(1, 1, "00123");
    na.set(4, 1, "NA004");
    na.appendRow({"00205", "", "", ""});
    EXPECT_EQ(FirstUnnumberedEntry(na), 2);
    const struct {
        const char* number;
        int bad;
    } cases[] = {{"NA005", 0}, {"na12", 0}, {"NA 12", 0}, {"NA12x", 0}, {"NA000", 2},
                 {"X005", 2},  {"NA", 2},   {"NAx", 2},   {"", 2}};
    for (const auto& c : cases) {
        na.set(4, 2, c.number);
        EXPECT_EQ(FirstBadCreditNoteNumber(na), c.bad) << c.number;
    }
}

TEST(InvoiceLists, WriteBackTouchesOnlyTheDocumentsRows) {
    TextTable day = mixedDay();
    TextTable inv = BuildDocumentEntries(day, DocumentKind::Invoice);
    inv.set(EntryField::Reference, 1, "R77");
    inv.set(EntryField::Number, 1, "00050");
    WriteBackDocumentEntry(day, inv, 1, DocumentKind::Invoice);
    // Invoice rows of 00123 get the number; each keeps its own transport
    // document number: the invoice's reference is not theirs.
    for (int r : {1, 3})
        EXPECT_EQ(day(DayField::InvoiceNumber, r), "00050");
    EXPECT_EQ(day(DayField::TransportDocNumber, 1), "D1");
    EXPECT_EQ(day(DayField::TransportDocNumber, 3), "D2");
    // ... its credit-note row and its zero-price row do not.
    EXPECT_EQ(day(DayField::InvoiceNumber, 2), "NA003");
    EXPECT_EQ(day(DayField::InvoiceNumber, 5), "");

    TextTable na = BuildDocumentEntries(day, DocumentKind::CreditNote);
    na.set(EntryField::Reference, 2, "FAT 00012");
    na.set(EntryField::Number, 2, "NA009");
    WriteBackDocumentEntry(day, na, 2, DocumentKind::CreditNote);
    EXPECT_EQ(day(DayField::AccountTransportRef, 2), "FAT 00012");
    EXPECT_EQ(day(DayField::InvoiceNumber, 2), "NA009");
    EXPECT_EQ(day(DayField::TransportDocNumber, 2), "");
    EXPECT_EQ(day(DayField::InvoiceNumber, 1), "00050");
}

// Rows read from the day file take a document's number and stay as they
// were read otherwise: the same texts, and the same day file once saved, as
// rows given their number as texts of their own.
TEST(InvoiceLists, MarkedRowsReadFromTheDayFileHoldTheNumberAndSaveTheSame) {
    InvoiceDay fx;
    const TextTable typed = mixedDay();
    QByteArray file;
    for (int r = 1; r <= typed.rowCount(); ++r)
        file += plat::EncodeCp1252(typed.row(r).toList().join(QLatin1Char('\t'))) + "\r\n";
    struct Case {
        const char* name;
        QString number;
        bool readsLine; // still read from its line
    };
    const Case cases[] = {
        {"a number over an empty field", "00041", true},
        {"a number over another", "NA012", true},
        {"the number a row carries already", "00042", true},
        {"a longer number", "000000041", true},
        {"cleared", "", true},
        {"a blank at an end", " 00041", false},
        {"a character of no code page", QString::fromUtf8("N\u0100"), false},
    };
    const QList<int> rows{1, 2, 3, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray block = file;
        std::vector<TextRow> read;
        TextRow::ReadLines(block, DayField::Count, read);
        TextTable marked(DayField::Count, 0), expected(DayField::Count, 0);
        for (const TextRow& row : read) {
            marked.appendRow(row);
            expected.appendRow(row.toList());
        }
        QList<const char*> lines;
        for (int r = 1; r <= marked.rowCount(); ++r)
            lines << marked.row(r).lineAsJoined().value_or(QByteArrayView()).data();
        MarkDocumentRows(marked, rows, c.number);
        // A row that carried the number already keeps its very line.
        for (int r : rows) {
            if (typed(DayField::InvoiceNumber, r) != c.number) continue;
            EXPECT_EQ(marked.row(r).lineAsJoined().value_or(QByteArrayView()).data(), lines[r - 1])
                << r;
        }
        for (int r : rows)
            expected(DayField::InvoiceNumber, r) = c.number;
        for (int r = 1; r <= expected.rowCount(); ++r) {
            EXPECT_EQ(marked.row(r).toList(), expected.row(r).toList()) << r;
            EXPECT_EQ(marked.row(r).readsLine(), !rows.contains(r) || c.readsLine) << r;
        }
        Data().DayBookTable = expected;
        ASSERT_TRUE(SaveDayBook());
        const QByteArray saved = fx.app.read("2024/20240115.txt");
        Data().DayBookTable = marked;
        ASSERT_TRUE(SaveDayBook());
        EXPECT_EQ(fx.app.read("2024/20240115.txt"), saved);
    }
}

TEST(InvoiceLists, FailedDocumentsAreNotWrittenBack) {
    TextTable day = mixedDay();
    TextTable inv = BuildDocumentEntries(day, DocumentKind::Invoice);
    NumberInvoices(inv, 60); // 00123 -> 00060, 00205 -> 00061
    TextTable na = BuildDocumentEntries(day, DocumentKind::CreditNote);
    NumberCreditNotes(na, 7); // 00300 -> NA007, 00123 -> NA008
    DocumentOutcomes outcomes;
    outcomes.notProduced(DocumentKind::Invoice, "00123");
    outcomes.notProduced(DocumentKind::CreditNote, "00300");
    WriteBackAllDocumentEntries(day, inv, na, outcomes);
    EXPECT_EQ(column(day, DayField::InvoiceNumber),
              (QStringList{"", "NA008", "00042", "00061", "", ""}));
}

TEST(InvoiceLists, OpeningAndClosingKeepCreditNoteReferences) {
    // Credit-note rows carry the invoice they refer to in field 13 and may
    // have a transport reference in field 20: a write-back of unchanged
    // lists keeps both.
    QList<SaleRow> rows = {
        {"0001", "Bar", "00123", "Orata", "", "1", "-5", "10", "1", "", "DDT9", "NA001", "", "",
         "FAT 00040"},
        {"0002", "Bar", "00123", "Orata", "", "2", "9", "10", "1", "", "DDT7", "00041"},
    };
    TextTable day = DayBookOf(rows);
    const TextTable before = day;
    const TextTable inv = BuildDocumentEntries(day, DocumentKind::Invoice);
    const TextTable na = BuildDocumentEntries(day, DocumentKind::CreditNote);
    EXPECT_EQ(na(EntryField::Reference, 1), "FAT 00040");
    WriteBackAllDocumentEntries(day, inv, na);
    EXPECT_EQ(day, before);
}

TEST(InvoiceLists, DateOnReferences) {
    TextTable t = EmptyEntries();
    t.set(EntryField::Code, 1, "00123");
    t.set(EntryField::Reference, 1, " 012* ");
    AddDateToReferences(t, "15/01/2024");
    EXPECT_EQ(t(EntryField::Reference, 1), "012 15/01/2024");
    RemoveDateFromReferences(t);
    EXPECT_EQ(t(EntryField::Reference, 1), "012");
}

TEST(InvoiceLists, ExclusionAndRestaurantFilters) {
    TextTable customers(CustomerField::Count, 0);
    customers.appendRow(CustomerRow("00123", "Bar", "ESCLUSO"));
    customers.appendRow(CustomerRow("00205", "Lido", "-", "RISTORANTE"));
    customers.appendRow(CustomerRow("00300", "Zeta"));
    auto entries = [] {
        TextTable t = EmptyEntries();
        t.set(1, 1, "00123");
        t.appendRow({"00205"});
        t.appendRow({"00300"});
        return t;
    };
    TextTable t = entries();
    EXPECT_EQ(FilterExcludedEntries(t, customers, false), 1);
    EXPECT_EQ(column(t, 1), (QStringList{"00205", "00300"}));
    t = entries();
    EXPECT_EQ(FilterExcludedEntries(t, customers, true), 2);
    EXPECT_EQ(column(t, 1), (QStringList{"00123"}));
    // Only non-excluded invoices and "only the excluded" asked: all left out.
    TextTable none = EmptyEntries();
    none.set(1, 1, "00300");
    EXPECT_EQ(FilterExcludedEntries(none, customers, true), 1);
    EXPECT_EQ(EntryCount(none), 0);
    // A code on the excluded-codes list is left out as the flagged ones are
    // (the day-book editor refuses both alike).
    Data().ExcludedCodes = {QString(), QStringLiteral("00300")};
    t = entries();
    EXPECT_EQ(FilterExcludedEntries(t, customers, false), 2);
    EXPECT_EQ(column(t, 1), (QStringList{"00205"}));
    Data().ExcludedCodes.clear();
    t = entries();
    t.appendRow({"09999"}); // not in the registry: not a restaurant
    FilterRestaurantEntries(t, customers);
    EXPECT_EQ(column(t, 1), (QStringList{"00205"}));
}

TEST(InvoiceLists, OnlyCodesBeginningWithADigitAreLeftOutOfTheAlphanumericSelection) {
    const struct {
        QStringList codes, kept;
    } cases[] = {
        {{"00123", "A0123", "", "9Z", "-12", "x9"}, {"A0123", "", "-12", "x9"}},
        // Only "0" to "9": a full-width or superscript digit is another character.
        {{"\uFF11\uFF12", "\u00B912", "512"}, {"\uFF11\uFF12", "\u00B912"}},
        {{"00123", "99"}, {}},
        {{"ABC"}, {"ABC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes.join(',').toStdString());
        TextTable t = EmptyEntries();
        t.set(1, 1, c.codes.first());
        for (const QString& code : c.codes.mid(1))
            t.appendRow({code, "name of " + code});
        EXPECT_EQ(RemoveDigitCodeEntries(t), c.codes.size() - c.kept.size());
        EXPECT_EQ(column(t, 1), c.kept);
        for (int r = 2; r <= EntryCount(t); ++r)
            EXPECT_EQ(t(EntryField::Name, r), "name of " + t(EntryField::Code, r));
    }
}

TEST(InvoiceLists, ANumberTypedOnAnyOfACustomersRowsIsTheDocuments) {
    struct Case {
        const char* what;
        QStringList marks; // field 21 of the customer's three invoice rows, top first
        QString shown;
    };
    const Case cases[] = {
        {"on the last row", {"", "", "00055"}, "00055"},
        {"on the first row", {"00055", "", ""}, "00055"},
        {"on the middle row", {"", "00055", ""}, "00055"},
        {"on none", {"", "", ""}, ""},
        // Two numbers: the one met first from the bottom, as the entry is.
        {"two numbers", {"00054", "", "00055"}, "00055"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextTable day = DayBookOf({
            {"0001", "Bar Marino", "00123", "Orata", "", "1", "8"},
            {"0002", "Lido", "00205", "Orata", "", "1", "8"},
            {"0003", "Bar Marino", "00123", "Spigola", "", "1", "9"},
            {"0004", "Bar Marino", "00123", "Rombo", "", "1", "-3"}, // a credit note's
            {"0005", "Bar Marino", "00123", "Sogliola", "", "1", "7"},
        });
        const int rows[] = {1, 3, 5};
        for (int i = 0; i < 3; ++i)
            day(DayField::InvoiceNumber, rows[i]) = c.marks[i];
        day(DayField::InvoiceNumber, 4) = "NA007";
        const TextTable inv = BuildDocumentEntries(day, DocumentKind::Invoice);
        ASSERT_EQ(column(inv, EntryField::Code), (QStringList{"00123", "00205"}));
        EXPECT_EQ(inv(EntryField::Number, 1), c.shown);
        EXPECT_EQ(inv(EntryField::Number, 2), "");
        // The credit note's number stays the credit note's.
        EXPECT_EQ(BuildDocumentEntries(day, DocumentKind::CreditNote)(EntryField::Number, 1),
                  "NA007");
    }
}

TEST(InvoiceLists, NumberingAgainGivesARecordedTypedNumberToItsCustomer) {
    // Entries as listed: 00123 with a number typed and recorded (the counter
    // passed it), 00205 and 00300 without.
    struct Case {
        const char* what;
        QString typed;  // 00123's number
        qint32 counter; // the stored last invoice number
        QSet<qint32> issued;
        qint32 first;
        QStringList after; // 00123, 00205, 00300
    };
    const Case cases[] = {
        {"kept, the others after it", "00055", 55, {}, 56, {"00055", "00056", "00057"}},
        {"kept, the others pass over it", "00055", 55, {}, 54, {"00055", "00054", "00056"}},
        {"above the counter: never recorded, numbered anew",
         "00058",
         55,
         {},
         56,
         {"00056", "00057", "00058"}},
        {"an issued number: numbered anew (the window asks)",
         "00055",
         55,
         {55},
         56,
         {"00056", "00057", "00058"}},
        {"no number", "", 55, {}, 56, {"00056", "00057", "00058"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextTable inv = EmptyEntries();
        inv(EntryField::Code, 1) = "00123";
        inv(EntryField::Number, 1) = c.typed;
        inv.appendRow();
        inv(EntryField::Code, 2) = "00205";
        inv.appendRow();
        inv(EntryField::Code, 3) = "00300";
        const QSet<QString> kept = EntriesWithRecordedNumbers(inv, c.counter, c.issued);
        NumberInvoices(inv, c.first, kept);
        EXPECT_EQ(column(inv, EntryField::Number), c.after);
    }
    // Credit notes alike; of two entries with one number, the first keeps it.
    TextTable na = EmptyEntries();
    na(EntryField::Code, 1) = "00123";
    na(EntryField::Number, 1) = "NA004";
    na.appendRow();
    na(EntryField::Code, 2) = "00205";
    na(EntryField::Number, 2) = "NA004";
    const QSet<QString> kept = EntriesWithRecordedNumbers(na, 4, {});
    EXPECT_EQ(kept, QSet<QString>{CustomerCodeKey("00123")});
    EXPECT_EQ(NumberCreditNotes(na, 5, kept), 5);
    EXPECT_EQ(column(na, EntryField::Number), (QStringList{"NA004", "NA005"}));
}

} // namespace

namespace {

// A number another customer carries in the year (another day of the year
// folder, the register of printed documents, another entry of the list) is
// marked at the end of its line, and `others` names that customer and the
// day; the other lines stay as FormatDocumentEntry makes them.
TEST(InvoiceLists, ANumberAnotherCustomerCarriesIsMarkedOnItsLine) {
    TempAppFolder app;
    Day().DayKey = QStringLiteral("20261216");
    Day().DayFilePath = app.file(QStringLiteral("2026/20261216.txt"));
    ForgetYearLedgers();
    ForgetIssuedDocumentsRegister();
    // 15/12 gives invoice 42 to 00300; credit note 3 is on paper for 00300.
    app.write(QStringLiteral("2026/20261215.txt"),
              DayBookLine(DayBookOf({{"0001", "Zeta", "00300", "Orata", "", "1", "8", "10", "1", "",
                                      "", "00042"}})
                              .row(1))
                      .toLatin1() +
                  "\r\n");
    app.write(QStringLiteral("2026/_Documenti_emessi.txt"),
              "NAC\t3\t00300\t" + QByteArray(40, 'a') + "\t20261214\r\n");
    const TextTable day = DayBookOf({
        {"0001", "Bar Marino", "00123", "Orata", "", "1", "8", "10", "1", "", "", "00042"},
        {"0002", "Lido", "00205", "Orata", "", "1", "8", "10", "1", "", "", "00043"},
        {"0003", "Lido", "00205", "Spigola", "", "1", "-5", "22", "1", "", "", "NA004"},
        {"0004", "Bar Marino", "00123", "Spigola", "", "1", "-5", "22", "1", "", "", "NA003"},
        {"0005", "Bar Marino", "00123", "Orata", "", "1", "8", "10", "1", "", "", "00042"},
    });
    Data().DayBookTable = day;
    struct Case {
        DocumentKind kind;
        QStringList marked; // codes whose line is marked
        QStringList said;   // what `others` holds for them
    };
    const Case cases[] = {
        {DocumentKind::Invoice,
         {"00123"},
         {QString::fromUtf8("fattura 42 per Bar Marino (00123): è già di 00300, nel giorno "
                            "15/12/2026")}},
        {DocumentKind::CreditNote,
         {"00123"},
         {QString::fromUtf8("nota di accredito 3 per Bar Marino (00123): è stata stampata il "
                            "14/12/2026 per 00300")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const TextTable entries = BuildDocumentEntries(day, c.kind);
        QStringList others;
        const QStringList lines = DocumentListLines(entries, &others);
        ASSERT_EQ(lines.size(), EntryCount(entries));
        ASSERT_EQ(others.size(), lines.size());
        for (int r = 1; r <= EntryCount(entries); ++r) {
            const int i = int(c.marked.indexOf(entries(EntryField::Code, r)));
            EXPECT_EQ(lines[r - 1], FormatDocumentEntry(entries, r) + (i >= 0 ? "  (!)" : ""));
            EXPECT_EQ(others[r - 1], i >= 0 ? c.said[i] : QString());
        }
    }
}

} // namespace

namespace {

// An invoice a sale joined after its print is marked at the end of its line
// until the register holds a new print of it; the other lines stay as
// FormatDocumentEntry makes them.
TEST(InvoiceLists, AnInvoiceASaleJoinedAfterItsPrintIsMarkedUntilPrintedAgain) {
    TempAppFolder app;
    Day().DayKey = QStringLiteral("20261216");
    Day().YearFolder = app.file(QStringLiteral("2026"));
    Day().DayFilePath = app.file(QStringLiteral("2026/20261216.txt"));
    QDir().mkpath(Day().YearFolder);
    ForgetIssuedDocumentsRegister();
    const TextTable day = DayBookOf({
        {"0001", "Bar Marino", "00123", "Orata", "", "1", "8", "10", "1", "", "", "00042"},
        {"0002", "Lido", "00205", "Orata", "", "1", "8", "10", "1", "", "", "00043"},
        {"0003", "Bar Marino", "00123", "Spigola", "", "1", "9", "10", "1", "", "", "00042"},
    });
    Data().DayBookTable = day;
    ASSERT_TRUE(ClearDocumentsForPaper({{IssuedKind::Invoice, 42, "00123", QByteArray(20, 'a')},
                                        {IssuedKind::Invoice, 43, "00205", QByteArray(20, 'b')}}));
    MarkToPrintAgain(IssuedKind::Invoice, "00123", "fattura 00042 di Bar Marino (00123)");
    const TextTable entries = BuildDocumentEntries(day, DocumentKind::Invoice);
    const auto markedCodes = [&entries] {
        QStringList marked;
        const QStringList lines = DocumentListLines(entries);
        for (int r = 1; r <= EntryCount(entries); ++r) {
            if (lines[r - 1] == FormatDocumentEntry(entries, r) + kPrintAgainMark)
                marked << entries(EntryField::Code, r);
            else
                EXPECT_EQ(lines[r - 1], FormatDocumentEntry(entries, r));
        }
        return marked;
    };
    EXPECT_EQ(markedCodes(), QStringList{"00123"});
    plat::DialogScript::answer(plat::vbOK);
    ASSERT_TRUE(ClearDocumentsForPaper({{IssuedKind::Invoice, 42, "00123", QByteArray(20, 'c')}}));
    EXPECT_TRUE(markedCodes().isEmpty());
}

} // namespace
