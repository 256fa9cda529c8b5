#include "core/DocumentKindTable.h"

#include "core/Globals.h"
#include "platform/DocumentNames.h"

#include <limits>

namespace {
// An account's box and day-book field hold at most four digits; the
// highest of them marks an account not numbered yet.
constexpr qint32 kAccountNotNumbered = 9999;
} // namespace

const std::array<DocumentKindFacts, 4>& DocumentKindTable() {
    // Built at its first use, after the printed names it takes.
    static const std::array<DocumentKindFacts, 4> table = {{
        {IssuedKind::ConsignmentAccount, NumberCounter::Consignment, std::nullopt, 0,
         &LastNumbers::LastConsignmentNumber, 0, QStringLiteral("CV"),
         QStringLiteral("conto vendita"), QStringLiteral("conto vendita"),
         plat::DocKind::ConsignmentAccount, plat::DocKind::ManualAccount, QString(), 0, 0, 0,
         // The number below the mark of an account not numbered yet, which
         // is never given.
         kAccountNotNumbered - 1, false, kAccountNotNumbered},
        {IssuedKind::TransportDoc, NumberCounter::TransportDoc, std::nullopt, 1,
         &LastNumbers::LastTransportDocNumber, 3, QStringLiteral("DDT"), QStringLiteral("DDT"),
         QStringLiteral("documento sanitario"), plat::DocKind::TransportDoc,
         plat::DocKind::SanitaryDoc, QString(), 0, 3, 3,
         // The last number issued is kept as a 32-bit number.
         std::numeric_limits<qint32>::max(), false, 0},
        {IssuedKind::Invoice, NumberCounter::Invoice, DocumentKind::Invoice, 3,
         &LastNumbers::LastInvoiceNumber, 2, QStringLiteral("FAT"), QStringLiteral("fattura"),
         QStringLiteral("fattura"), plat::DocKind::Invoice, plat::DocKind::Invoice, QString(), 5, 5,
         0,
         // The lists, the day book and the page-file names carry five digits
         // and the lists sort them as text.
         99999, true, 0},
        {IssuedKind::CreditNote, NumberCounter::CreditNote, DocumentKind::CreditNote, 2,
         &LastNumbers::LastCreditNoteNumber, 1, QStringLiteral("NAC"),
         QStringLiteral("nota di accredito"), QStringLiteral("nota di accredito"),
         plat::DocKind::CreditNote, plat::DocKind::CreditNote, plat::CreditNotePrefix, 3, 0, 0,
         // The 16-bit numbering the stored files have always carried.
         32767, true, 0},
    }};
    return table;
}

namespace {

template <typename Match> const DocumentKindFacts* find(Match match) {
    for (const DocumentKindFacts& f : DocumentKindTable())
        if (match(f)) return &f;
    return nullptr;
}

} // namespace

const DocumentKindFacts& FactsOf(IssuedKind kind) {
    return *find([kind](const DocumentKindFacts& f) { return f.kind == kind; });
}

const DocumentKindFacts& FactsOf(NumberCounter counter) {
    return *find([counter](const DocumentKindFacts& f) { return f.counter == counter; });
}

const DocumentKindFacts& FactsOf(DocumentKind kind) {
    return *find([kind](const DocumentKindFacts& f) { return f.document == kind; });
}

const DocumentKindFacts* FactsAtCounterLine(int line) {
    return find([line](const DocumentKindFacts& f) { return f.counterLine == line; });
}

const DocumentKindFacts* FactsAtStartBox(int box) {
    return find([box](const DocumentKindFacts& f) { return f.startBox == box; });
}

const DocumentKindFacts* FactsOfRegisterCode(QStringView code, Qt::CaseSensitivity cs) {
    return find(
        [code, cs](const DocumentKindFacts& f) { return code.compare(f.registerCode, cs) == 0; });
}
