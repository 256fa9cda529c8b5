/*
 * Matches a day-book row against the register of issued documents and words the result for the
 * delete question and the notice after storing. PrintedDocumentsOfRowAsIssued does the matching,
 * and the functions that name or compare documents build on its list. To learn what a stored line
 * has joined, a caller takes the names before the row is overwritten and hands them back with the
 * new row. A second path collects the numbers a line still holds, so that they can be checked
 * against the day's other rows. The open day's key decides which register entries count.
 */
#include "editor/SaleDocuments.h"

#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"

#include <algorithm>

namespace {

// A customer's documents, in the order messages name them.
constexpr IssuedKind kCustomerKinds[] = {IssuedKind::TransportDoc, IssuedKind::Invoice,
                                         IssuedKind::CreditNote};

// Field numbers count from 1 and the row's cells from 0, hence the f - 1. The result is trimmed,
// so a field of blanks counts as empty in the checks below.
QString field(const TextRow& row, int f) {
    return row.value(f - 1).trimmed();
}

// Name "Rossi" with code "12" gives "Rossi (12)". When one is missing the other stands alone,
// without brackets.
QString customerName(const TextRow& row) {
    const QString name = field(row, DayField::CustomerName);
    const QString code = field(row, DayField::CustomerCode);
    if (code.isEmpty()) return name;
    if (name.isEmpty()) return code;
    return name + QStringLiteral(" (") + code + QLatin1Char(')');
}

// The number as the agent reads it on the document.
QString shownNumber(IssuedKind kind, qint32 number) {
    return ShownNumberText(kind, number);
}

// Case and runs of blanks do not matter: "Bar  Roma " and "bar roma" are the same party. Two empty
// texts also compare equal.
bool samePartyText(const QString& a, const QString& b) {
    return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
}

// What the day's document of the kind under `number` is called: a sanitary
// document by its own name, as the register holds it.
QString printedNoun(IssuedKind kind, qint32 number) {
    // Only a transport document needs the register's own entry for its name; any other kind, or a
    // number not found on the day, takes the general noun.
    if (kind == IssuedKind::TransportDoc)
        for (const IssuedDocument& d : IssuedDocumentsOfDayQuietly(Day().DayKey))
            if (d.kind == kind && d.number == number) return IssuedDocumentNoun(d);
    return IssuedKindNoun(kind);
}

} // namespace

// Lays the boxes out in their own order, so that the DayField numbers and RowNumberOf work on a
// line not yet stored.
TextRow RowOfBoxes(const EntryBoxes& b) {
    return TextRow(QStringList(b.begin(), b.end()));
}

// Gives for example "riga 0003: Rossi (12), Orata"; the species and its comma drop out when the
// field is empty.
QString SaleName(const TextRow& row) {
    QString name = QStringLiteral("riga ") + field(row, DayField::RowNumber) +
                   QStringLiteral(": ") + customerName(row);
    const QString species = field(row, DayField::Species);
    if (!species.isEmpty()) name += QStringLiteral(", ") + species;
    return name;
}

QList<PrintedDocument> PrintedDocumentsOfRowAsIssued(const TextRow& row) {
    QList<PrintedDocument> printed;
    for (IssuedKind kind : kCustomerKinds) {
        const qint32 number = RowNumberOf(kind, row);
        if (number <= 0) continue;
        const std::optional<IssuedRecord> rec = IssuedRecordOf(kind, number);
        // The number in the row does not prove that anything was printed: the register must hold
        // it for the open day and for the same party. The same number issued on another day or to
        // somebody else is a different document.
        if (!rec || rec->dayKey != Day().DayKey ||
            !samePartyText(rec->party, RowPartyOf(kind, row)))
            continue;
        printed.append({kind, number, rec->party,
                        printedNoun(kind, number) + QLatin1Char(' ') + shownNumber(kind, number) +
                            QStringLiteral(" di ") + customerName(row)});
    }
    // An account belongs to a supplier, so a row without one can only be on the customer's
    // documents.
    const QString supplier = field(row, DayField::Supplier);
    if (supplier.isEmpty()) return printed;
    constexpr IssuedKind kind = IssuedKind::ConsignmentAccount;
    std::optional<qint32> account;
    if (const qint32 number = RowNumberOf(kind, row); number > 0) {
        const std::optional<IssuedRecord> rec = IssuedRecordOf(kind, number);
        if (rec && rec->dayKey == Day().DayKey && samePartyText(rec->party, supplier))
            account = number;
    }
    // When the row's own number leads to no account of the day, the register is searched by
    // supplier instead. With accounts numbered by hand this search is left out, and only a number
    // carried by the row counts.
    if (!account && Settings().ManualConsignmentNumbers != kTrue)
        account = IssuedNumberOfParty(kind, supplier, Day().DayKey);
    if (account && *account > 0)
        printed.append({kind, *account, supplier,
                        IssuedKindNoun(kind) + QLatin1Char(' ') + QString::number(*account) +
                            QStringLiteral(" di ") + supplier});
    return printed;
}

QStringList PrintedCustomerDocumentsOfRow(const TextRow& row) {
    QStringList named;
    for (const PrintedDocument& d : PrintedDocumentsOfRowAsIssued(row))
        if (d.kind != IssuedKind::ConsignmentAccount) named << d.named;
    return named;
}

// At most one account is ever in the list, so the first found is the answer; empty means none was
// printed.
QString PrintedAccountOfRow(const TextRow& row) {
    for (const PrintedDocument& d : PrintedDocumentsOfRowAsIssued(row))
        if (d.kind == IssuedKind::ConsignmentAccount) return d.named;
    return QString();
}

QStringList PrintedDocumentsOfRow(const TextRow& row) {
    QStringList named;
    for (const PrintedDocument& d : PrintedDocumentsOfRowAsIssued(row))
        named << d.named;
    return named;
}

// The account number is claimed only when `accountGiven` is set, whatever the row; the customer's
// numbers are claimed only for an existing row that stays with its customer and its kind.
QList<NumberClaim> NumbersKeptByLine(const EntryBoxes& b, const TextTable& book, int row,
                                     bool accountGiven) {
    const TextRow line = RowOfBoxes(b);
    QList<NumberClaim> claims;
    auto claim = [&](IssuedKind kind) {
        const qint32 number = RowNumberOf(kind, line);
        // Zero or less means the line carries no number of this kind, so there is nothing to
        // claim.
        if (number <= 0) return;
        const QString party = RowPartyOf(kind, line);
        claims.append(NumberClaim{
            kind, number, party,
            kind == IssuedKind::ConsignmentAccount ? party : field(line, DayField::CustomerName)});
    };
    if (accountGiven) claim(IssuedKind::ConsignmentAccount);
    // A `row` outside the table, such as 0 for a new line, has no earlier customer to compare
    // with, so at most the account claim is returned.
    if (row < 1 || row > book.rowCount()) return claims;
    // A row moved to another customer, or made a credit note from a sale (or
    // back), leaves its documents and takes the other's numbers.
    const bool staysWithCustomer =
        SameCustomerCode(b[box::CustomerCode], book(DayField::CustomerCode, row)) &&
        IsCreditNotePrice(b[box::Price]) == IsCreditNotePrice(book(DayField::Price, row));
    if (!staysWithCustomer) return claims;
    for (IssuedKind kind : kCustomerKinds)
        claim(kind);
    return claims;
}

// A line that claims no number passes with true at once; otherwise the answer is that of
// RefuseNumbersOfOtherParties. The row is removed from a copy, so the day book itself keeps it.
bool RefuseLineNumbersOfOtherParties(const EntryBoxes& b, int row, bool accountGiven) {
    const TextTable& day = Data().DayBookTable;
    const QList<NumberClaim> claims = NumbersKeptByLine(b, day, row, accountGiven);
    if (claims.isEmpty()) return true;
    if (row < 1 || row > day.rowCount()) return RefuseNumbersOfOtherParties(claims, claims);
    // The row the line is stored over carries what the line replaces.
    TextTable others = day;
    others.removeRow(row);
    return RefuseNumbersOfOtherParties(claims, claims, &others);
}

// Documents are compared by their full wording, so `before` must hold texts as
// PrintedDocumentsOfRow builds them. With A before and A and B now, only B is returned.
QList<PrintedDocument> JoinedPrintedDocuments(const TextRow& stored, const QStringList& before) {
    QList<PrintedDocument> joined;
    for (const PrintedDocument& d : PrintedDocumentsOfRowAsIssued(stored))
        if (!before.contains(d.named)) joined << d;
    return joined;
}

// An empty list gives an empty text, which JoinedPrintedDocumentsNotice takes as nothing to tell.
QString JoinedPrintedDocumentsText(const QList<PrintedDocument>& joined) {
    if (joined.isEmpty()) return QString();
    const QString nl = Vals().NewLine;
    QString text =
        QStringLiteral("La vendita è registrata su documenti già stampati, che sulla carta "
                       "non la comprendono:");
    for (const PrintedDocument& d : joined)
        text += nl + d.named;
    return text + nl + QStringLiteral("Stamparli di nuovo perché la comprendano.");
}

QString JoinedPrintedDocumentsNotice(const TextRow& stored, const QStringList& before) {
    const QString text = JoinedPrintedDocumentsText(JoinedPrintedDocuments(stored, before));
    if (text.isEmpty()) return QString();
    return SaleName(stored) + Vals().NewLine + text;
}

namespace {

// Every document of the row's kind (sale or credit note) the register holds as
// printed on the day for the row's customer, under whatever number: a sale
// on paper under a number since changed is on that paper still.
QStringList PrintedCustomerDocumentsOfDay(const TextRow& row) {
    // The documents found through the row's own numbers come first; the register then adds those
    // whose number the row no longer carries.
    QStringList named = PrintedCustomerDocumentsOfRow(row);
    const bool credit = IsCreditNotePrice(field(row, DayField::Price));
    QList<IssuedDocument> printed = IssuedDocumentsOfDay(Day().DayKey);
    // Sorted by kind and then by number, so the question lists the documents in a fixed order
    // whatever order the register returns.
    std::sort(printed.begin(), printed.end(), [](const IssuedDocument& a, const IssuedDocument& b) {
        return a.kind != b.kind ? int(a.kind) < int(b.kind) : a.number < b.number;
    });
    for (IssuedKind kind : kCustomerKinds) {
        // A credit note is on its note; a sale on its transport document and invoice.
        if (credit != (kind == IssuedKind::CreditNote)) continue;
        for (const IssuedDocument& d : std::as_const(printed)) {
            if (d.kind != kind || !samePartyText(d.party, RowPartyOf(kind, row))) continue;
            const QString text = IssuedDocumentNoun(d) + QLatin1Char(' ') +
                                 shownNumber(kind, d.number) + QStringLiteral(" di ") +
                                 customerName(row);
            // A document already named through the row's number is worded the same way here, and
            // this check keeps it from appearing twice.
            if (!named.contains(text)) named << text;
        }
    }
    return named;
}

} // namespace

// `position` is the number shown for the entry, while SaleName adds the row number stored in the
// row, and the two may differ. Only the customer's documents are listed; a printed supplier's
// account is not mentioned.
QString DeleteSaleQuestionText(int position, const TextRow& row) {
    const QString nl = Vals().NewLine;
    QString text = QStringLiteral("OK per cancellare la voce n. ") + QString::number(position) +
                   nl + SaleName(row);
    const QStringList printed = PrintedCustomerDocumentsOfDay(row);
    if (!printed.isEmpty())
        text += nl + QStringLiteral("La vendita è su documenti già stampati: ") +
                printed.join(QStringLiteral(", "));
    return text;
}
