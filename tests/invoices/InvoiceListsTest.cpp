// The document lists: building them from a day book, their lines, numbering,
// corrections, filters and the write-back into the day book.

#include "invoices/InvoiceLists.h"
#include "InvoiceFixture.h"
#include "store/RecordFields.h"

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

TEST(InvoiceLists, OneEntryPerRunOfACodeWalkingFromTheLastRow) {
    const TextTable day = mixedDay();
    const TextTable inv = BuildDocumentEntries(day, DocumentKind::Invoice);
    // Last row first: 00123 (the zero-price row), 00205, then 00123 again
    // (the credit-note row between its invoice rows does not split the run).
    EXPECT_EQ(column(inv, EntryField::Code), (QStringList{"00123", "00205", "00123"}));
    // Each entry is taken from the first row met of its run: row 3.
    EXPECT_EQ(inv(EntryField::Reference, 3), "D2");
    EXPECT_EQ(inv(EntryField::Number, 3), "00042");
    const TextTable na = BuildDocumentEntries(day, DocumentKind::CreditNote);
    EXPECT_EQ(column(na, EntryField::Code), (QStringList{"00300", "00123"}));
    EXPECT_EQ(na(EntryField::Number, 2), "NA003");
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
    EXPECT_EQ(LastInvoiceNumberOnClose(inv, 12), 43);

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

TEST(InvoiceLists, ClosingNeverStoresZeroAsLastInvoiceNumber) {
    TextTable inv = EmptyEntries();
    EXPECT_EQ(LastInvoiceNumberOnClose(inv, 57), 57); // no invoice
    inv.set(1, 1, "00123");
    EXPECT_EQ(LastInvoiceNumberOnClose(inv, 57), 57); // not numbered
    inv.set(4, 1, "00000");
    EXPECT_EQ(LastInvoiceNumberOnClose(inv, 57), 57);
    inv.set(4, 1, "00058");
    EXPECT_EQ(LastInvoiceNumberOnClose(inv, 57), 58);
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
    } cases[] = {{"NA005", 0}, {"na12", 0}, {"NA000", 2}, {"X005", 2}, {"NA", 2}, {"", 2}};
    for (const auto& c : cases) {
        na.set(4, 2, c.number);
        EXPECT_EQ(FirstBadlyNumberedCreditNote(na), c.bad) << c.number;
    }
}

TEST(InvoiceLists, WriteBackTouchesOnlyTheDocumentsRows) {
    TextTable day = mixedDay();
    TextTable inv = BuildDocumentEntries(day, DocumentKind::Invoice);
    inv.set(EntryField::Reference, 3, "R77");
    inv.set(EntryField::Number, 3, "00050");
    WriteBackDocumentEntry(day, inv, 3, DocumentKind::Invoice);
    // Invoice rows of 00123 get reference and number ...
    for (int r : {1, 3}) {
        EXPECT_EQ(day(DayField::TransportDocNumber, r), "R77");
        EXPECT_EQ(day(DayField::InvoiceNumber, r), "00050");
    }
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

TEST(InvoiceLists, ACodeWithATrailingBlankIsAnotherCustomer) {
    TextTable day = DayBookOf({{"0001", "Bar", "00123 ", "Orata", "", "1", "8"}});
    TextTable inv = EmptyEntries();
    inv.set(1, 1, "00123");
    inv.set(4, 1, "00009");
    WriteBackDocumentEntry(day, inv, 1, DocumentKind::Invoice);
    EXPECT_EQ(day(DayField::InvoiceNumber, 1), "");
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
    t = entries();
    t.appendRow({"09999"}); // not in the registry: not a restaurant
    FilterRestaurantEntries(t, customers);
    EXPECT_EQ(column(t, 1), (QStringList{"00205"}));
}

} // namespace
