// The questions about document numbers say what they are about: the
// at-or-below question names only the numbers at or below the last one and
// whose document each already is (in the day, or on paper: party by name
// and code, and the day it was printed); the register's own question names
// its customers by name and code. Every one defaults to Cancel, and Cancel
// leaves the register as it was, in memory and on the disk.

#include "CountersTestSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"

#include <QDir>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

QStringList sale(const char* code, const char* name, const char* transport, const char* invoice,
                 const char* price = "9") {
    SaleFields s;
    s.code = QString::fromUtf8(code);
    s.name = QString::fromUtf8(name);
    s.transport = transport;
    s.invoice = invoice;
    s.price = price;
    return SaleRow(s);
}

class NumberQuestionsTest : public ::testing::Test {
protected:
    TempAppFolder dir;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UseDayWithCounters(dir, "20261212", {"0", "113", "7", "41"}));
        // Ristorante Il Faro's transport document 113 and Pesca Viva's
        // sanitary document 110 went to paper; Gino's 112 and Bar Marino's
        // invoice 41 are only in the day.
        TextTable t(DayField::Count, 0);
        t.appendRow(sale("00101", "Gino", "112", ""));
        t.appendRow(sale("00102", "Ristorante Il Faro", "113", ""));
        t.appendRow(sale("00120", "Bar Marino", "", "00041"));
        t.appendRow(sale("00103", "Pesca Viva", "110 (ds)", ""));
        Data().DayBookTable = t;
        ASSERT_TRUE(SaveDayBook());
        LoadDayBook();
        const TextTable& day = Data().DayBookTable;
        DocumentParts sanitary{};
        sanitary.window = QStringLiteral("DSA");
        ASSERT_TRUE(ClearDocumentsForPaper(
            {{IssuedKind::TransportDoc, 113, "00102", RowsFingerprint({&day.row(2)})},
             {IssuedKind::TransportDoc, 110, "00103", RowsFingerprint({&day.row(4)}), sanitary}}));
        DialogScript::clear();
    }
};

} // namespace

TEST_F(NumberQuestionsTest, TheAtOrBelowQuestionNamesWhoseDocumentEachNumberIs) {
    struct Case {
        const char* what;
        NumberCounter counter;
        qint32 first, last;
        QStringList shown;
        QStringList notShown;
        QString noun{}; // the documents' to be, where the counter's own does not name them
    };
    const Case cases[] = {
        {"a number on paper",
         NumberCounter::TransportDoc,
         113,
         113,
         {"Il numero di DDT 113 non supera l'ultimo numero emesso (113):",
          "DDT 113 è già di Ristorante Il Faro (00102), stampato il 12/12/2026"},
         {"può essere già stato dato"}},
        {"a run over numbers in the day and on paper",
         NumberCounter::TransportDoc,
         111,
         115,
         {"I numeri di DDT da 111 a 113 non superano l'ultimo numero emesso (113):",
          "DDT 112 è già di Gino (00101), nel giorno",
          "DDT 113 è già di Ristorante Il Faro (00102), stampato il 12/12/2026",
          "Gli altri numeri possono essere già stati dati ad altri documenti."},
         {"da 111 a 115", "DDT 111 è"}},
        {"an invoice in the day",
         NumberCounter::Invoice,
         41,
         43,
         {"Il numero di fattura 41 non supera l'ultimo numero dato (41):",
          "fattura 41 è già di Bar Marino (00120), nel giorno"},
         {"da 41 a 43", "non superano"}},
        {"a sanitary document on paper",
         NumberCounter::TransportDoc,
         110,
         110,
         {"Il numero di DDT 110 non supera l'ultimo numero emesso (113):",
          "Documento sanitario 110 è già di Pesca Viva (00103), stampato il 12/12/2026"},
         {"DDT 110 è"}},
        {"for sanitary documents",
         NumberCounter::TransportDoc,
         112,
         113,
         {"I numeri di documento sanitario da 112 a 113 non superano",
          "DDT 112 è già di Gino (00101), nel giorno"},
         {"numeri di DDT"},
         "documento sanitario"},
        {"a credit note nobody carries",
         NumberCounter::CreditNote,
         6,
         6,
         {"Il numero di nota di accredito 6 non supera l'ultimo numero dato (7) e può essere "
          "già stato dato a un altro documento."},
         {"è già di"}},
    };
    const QByteArray registerBefore = dir.read("2026/_Documenti_emessi.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOneQuestionCancelFirst(
            [&] { return ConfirmNumbersAtOrBelowLast(c.counter, c.first, c.last, {}, c.noun); },
            c.shown, c.notShown);
    }
    // Asking changes nothing.
    EXPECT_EQ(dir.read("2026/_Documenti_emessi.txt"), registerBefore);
    EXPECT_EQ(LastNumberOf(NumberCounter::TransportDoc), 113);
}

// The questions call the last number issued only when it is on paper (the
// register holds it as printed); a number saved on the rows and never
// printed was given, not issued.
TEST_F(NumberQuestionsTest, TheLastNumberIsCalledIssuedOnlyWhenItIsOnPaper) {
    struct Case {
        const char* what;
        NumberCounter counter;
        qint32 first, lastIssued;
        const char* said;
    };
    const Case cases[] = {
        {"a transport document on paper", NumberCounter::TransportDoc, 120, 113,
         "lascia vuoti i numeri 114\u2013119 (l'ultimo numero emesso è 113)"},
        {"a transport document only saved on the rows", NumberCounter::TransportDoc, 120, 112,
         "lascia vuoti i numeri 113\u2013119 (l'ultimo numero dato è 112)"},
        {"an invoice only saved on the rows", NumberCounter::Invoice, 45, 41,
         "lascia vuoti i numeri 42\u201344 (l'ultimo numero dato è 41)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOneQuestionCancelFirst(
            [&] { return ConfirmNumbersLeaveNoGap(c.counter, c.first, c.first, c.lastIssued); },
            {QString::fromUtf8(c.said)}, {});
    }
}

// The register's question names both customers by name and code; Cancel
// (the default) keeps what the register holds, in memory as on the disk, so
// the same print asks again.
TEST_F(NumberQuestionsTest, TheRegistersQuestionNamesCustomersAndCancelKeepsIt) {
    const TextTable& day = Data().DayBookTable;
    struct Case {
        const char* what;
        IssuedDocument doc;
        const char* named;
    };
    // Ristorante Il Faro's DDT with other rows; Bar Marino printed under 113
    // is refused before any question (one number, one party).
    const Case cases[] = {
        {"other rows under a printed number",
         {IssuedKind::TransportDoc, 113, "00102", RowsFingerprint({&day.row(2), &day.row(3)})},
         "Ristorante Il Faro, DDT 113 (00102): stampato il 12/12/2026 con un contenuto diverso"},
    };
    const QByteArray registerBefore = dir.read("2026/_Documenti_emessi.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        DialogScript::answer(plat::vbCancel);
        EXPECT_FALSE(ClearDocumentsForPaper({c.doc}));
        ASSERT_EQ(DialogScript::log().size(), 1);
        EXPECT_TRUE(DialogScript::log()[0].text.contains(QString::fromUtf8(c.named)))
            << DialogScript::log()[0].text.toStdString();
        EXPECT_EQ(DialogScript::log()[0].buttons & 0x300, plat::vbDefaultButton2);
        EXPECT_FALSE(DocumentsMatchRegister({c.doc}));
        EXPECT_EQ(IssuedDocumentsLinesToWrite(), std::nullopt);
        ASSERT_TRUE(SaveDayBook());
        EXPECT_EQ(dir.read("2026/_Documenti_emessi.txt"), registerBefore);
    }
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    EXPECT_FALSE(ClearDocumentsForPaper(
        {{IssuedKind::TransportDoc, 113, "00120", RowsFingerprint({&day.row(3)})}}));
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_EQ(DialogScript::log()[0].buttons & 0x7, plat::vbOKOnly);
    EXPECT_TRUE(DialogScript::log()[0].text.contains(
        "DDT 113 per Bar Marino (00120): è già di Ristorante Il Faro (00102), stampato il "
        "12/12/2026"))
        << DialogScript::log()[0].text.toStdString();
}

// One list of kinds: every kind maps to its counter and back, to its
// register code and back, and the invoice windows' kinds to theirs.
TEST(DocumentKinds, EveryKindMapsOneWayAndBack) {
    struct Case {
        IssuedKind kind;
        NumberCounter counter;
        const char* code;
        const char* noun;
        const char* printed;
    };
    const Case cases[] = {
        {IssuedKind::ConsignmentAccount, NumberCounter::Consignment, "CV", "conto vendita",
         "ContoVendita"},
        {IssuedKind::TransportDoc, NumberCounter::TransportDoc, "DDT", "DDT", "DDT"},
        {IssuedKind::Invoice, NumberCounter::Invoice, "FAT", "fattura", "Fattura"},
        {IssuedKind::CreditNote, NumberCounter::CreditNote, "NAC", "nota di accredito",
         "NotaAccredito"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CounterOf(c.kind), c.counter);
        EXPECT_EQ(IssuedKindOf(c.counter), c.kind);
        EXPECT_EQ(RegisterCodeOf(c.kind), c.code);
        EXPECT_EQ(IssuedKindOfRegisterCode(c.code), c.kind);
        EXPECT_EQ(KindNoun(c.kind), QString::fromUtf8(c.noun));
        EXPECT_EQ(PrintedKindOf(c.kind), c.printed);
        if (const std::optional<DocumentKind> d = DocumentKindOf(c.kind)) {
            EXPECT_EQ(IssuedKindOf(*d), c.kind);
            EXPECT_EQ(CounterOf(*d), c.counter);
            EXPECT_EQ(PrintedKindOf(*d), c.printed);
        }
    }
    EXPECT_EQ(DocumentKindOf(IssuedKind::ConsignmentAccount), std::nullopt);
    EXPECT_EQ(DocumentKindOf(IssuedKind::TransportDoc), std::nullopt);
    EXPECT_EQ(IssuedKindOfRegisterCode("NA"), std::nullopt);
    EXPECT_EQ(PrintedKindOf(IssuedKind::ConsignmentAccount, true), "ContoManuale");
    EXPECT_EQ(PrintedKindOf(IssuedKind::TransportDoc, true), "DocSanitario");
}
