#include "editor/RowStore.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayList.h"
#include "store/DocumentKinds.h"
#include "store/EditorBoxes.h"
#include "store/IssuedDocuments.h"
#include "store/ListSink.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/TableHelpers.h"
#include "store/YearLedger.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString firstThree(const QString& s) {
    return s.left(3);
}

// A transport number given here and raised only in memory: the next save of
// the day writes the counter with it. While the counter cannot be read, the
// customers whose sales were stored without a number, by day file, in the
// order they came; and whether the agent has been told since the day opened.
struct TransportNumbering {
    QHash<QString, QStringList> waiting;
    bool told = false;
};
TransportNumbering& numbering() {
    return ProgramState<TransportNumbering>();
}
QStringList& waitingCustomers() {
    return numbering().waiting[Day().DayFilePath];
}

// The number a field-20 text carries; 0 when it carries none.
qint32 transportNumberOf(const QString& text) {
    return DocumentNumberValue(text).value_or(0);
}

} // namespace

QString TransportDocNumberOfCustomer(const QString& code) {
    // A customer's first row may be a credit note, which carries no
    // transport document: the number is on one of the sales.
    const QString key = CustomerCodeKey(code);
    for (const TextRow& row : Data().DayBookTable.rows())
        if (CustomerCodeKey(row.at(DayField::CustomerCode - 1)) == key &&
            !IsCreditNotePrice(row.at(DayField::Price - 1)) &&
            transportNumberOf(row.at(DayField::TransportDocNumber - 1)) > 0)
            return row.at(DayField::TransportDocNumber - 1);
    return QStringLiteral("0");
}

std::optional<QString> PrintedTransportDocNumberOfCustomer(const QString& code) {
    if (CustomerCodeKey(code).isEmpty()) return std::nullopt;
    const std::optional<qint32> issued =
        IssuedNumberOfParty(IssuedKind::TransportDoc, code.trimmed(), Day().DayKey);
    if (!issued || *issued <= 0) return std::nullopt;
    // Given to another customer's document since (the day renumbered, the
    // agent agreeing): not this customer's any more.
    const QString key = CustomerCodeKey(code);
    for (const TextRow& row : Data().DayBookTable.rows())
        if (transportNumberOf(row.at(DayField::TransportDocNumber - 1)) == *issued &&
            CustomerCodeKey(row.at(DayField::CustomerCode - 1)) != key)
            return std::nullopt;
    return QStringLiteral("%1").arg(*issued, 3, 10, QLatin1Char('0'));
}

QString CustomerTransportDocNumber(const QString& shownNumber, const QString& customerCode) {
    const QString shown = shownNumber.trimmed();
    if (transportNumberOf(shown) > 0) return shown;
    if (customerCode.trimmed().isEmpty()) return QString();
    const QString sales = TransportDocNumberOfCustomer(customerCode);
    return transportNumberOf(sales) > 0 ? sales.trimmed() : QString();
}

namespace {

qint32 highestTransportNumberOf(const TextTable& book) {
    qint32 highest = 0;
    for (const TextRow& row : book.rows())
        highest = std::max(highest, transportNumberOf(row.at(DayField::TransportDocNumber - 1)));
    return highest;
}

} // namespace

qint32 HighestTransportDocNumberOfDay() {
    return highestTransportNumberOf(Data().DayBookTable);
}

std::optional<QString> NextTransportDocNumber(const QString& customer, int exceptRow) {
    // The number is given without a question: what the year cannot vouch
    // for is said first.
    NameLedgerProblemsOnce();
    // A row stored anew no longer carries what it holds now: the day
    // without it says which numbers are in use and whose.
    const TextTable& day = Data().DayBookTable;
    std::optional<TextTable> without;
    if (exceptRow >= 1 && exceptRow <= day.rowCount()) {
        without = day;
        without->rows().erase(without->rows().begin() + (exceptRow - 1));
    }
    const TextTable& book = without ? *without : day;
    const std::optional<qint32> after =
        NextNumberAfter(NumberCounter::TransportDoc, highestTransportNumberOf(book),
                        HighestNumberOf(NumberCounter::TransportDoc));
    if (!after) return std::nullopt;
    // Above the day's numbers and the counter, a number may still be on
    // paper (a counter typed lower at the start): that document keeps it.
    NumberClaim claim;
    claim.kind = IssuedKind::TransportDoc;
    claim.number = *after;
    claim.party = customer.trimmed();
    const std::optional<qint32> next =
        FirstNumberFreeFor(claim, HighestNumberOf(NumberCounter::TransportDoc), {}, &book);
    if (!next) return std::nullopt;
    return QStringLiteral("%1").arg(*next, 3, 10, QLatin1Char('0'));
}

namespace {

// The customer's sales (credit notes carry no transport document) stored
// without a number.
QList<int> unnumberedSales(const QString& code) {
    const TextTable& t = Data().DayBookTable;
    QList<int> rows;
    for (int r = 1; r <= t.rowCount(); ++r)
        if (SameCustomerCode(t.at(DayField::CustomerCode, r), code) &&
            !IsCreditNotePrice(t.at(DayField::Price, r)) &&
            transportNumberOf(t.at(DayField::TransportDocNumber, r)) == 0)
            rows.append(r);
    return rows;
}

// A sale stored without a number because the counter could not be read:
// its customer waits for one, and the agent is told once a day opened.
void storeWithoutNumber(EntryBoxes& b, const QString& customerCode) {
    b[box::TransportDocNumber].clear();
    QStringList& waiting = waitingCustomers();
    if (!std::any_of(waiting.cbegin(), waiting.cend(),
                     [&](const QString& c) { return SameCustomerCode(c, customerCode); }))
        waiting.append(customerCode.trimmed());
    if (std::exchange(numbering().told, true)) return;
    plat::MsgBox(TransportNumbersWaitingText(), plat::vbExclamation);
}

} // namespace

QString TransportNumbersWaitingText() {
    return CounterUnreadableText(NumberCounter::TransportDoc) + Vals().NewLine +
           QStringLiteral("Le vendite si registrano ugualmente, senza numero di DDT: il numero "
                          "sarà dato quando l'ultimo numero si potrà leggere (correggere il "
                          "file).");
}

bool GiveWaitingTransportNumbers() {
    QStringList& waiting = waitingCustomers();
    if (waiting.isEmpty() || !CounterReadableNow(NumberCounter::TransportDoc)) return false;
    bool given = false;
    while (!waiting.isEmpty()) {
        const QString code = waiting.first();
        const QList<int> rows = unnumberedSales(code);
        if (!rows.isEmpty()) {
            QString number = TransportDocNumberOfCustomer(code);
            if (transportNumberOf(number) == 0) {
                const std::optional<QString> next = NextTransportDocNumber(code);
                if (!next) break;
                number = *next;
            }
            TextTable& t = Data().DayBookTable;
            for (int r : rows) {
                t(DayField::TransportDocNumber, r) = number;
                Sinks().dayList->showDayBookRow(r - 1);
            }
            Data().DayBookChanged = true;
            given = true;
        }
        waiting.removeFirst();
    }
    return given;
}

void TellAgainOfWaitingTransportNumbers() {
    numbering().told = false;
}

std::optional<QString> TransportDocNumberOfDay(const QString& customerCode) {
    // A sale joining the document has not been on paper with it: it takes
    // the number without the printed mark of the rows that were.
    const qint32 own = transportNumberOf(TransportDocNumberOfCustomer(customerCode));
    if (own > 0) return QStringLiteral("%1").arg(own, 3, 10, QLatin1Char('0'));
    return PrintedTransportDocNumberOfCustomer(customerCode);
}

bool AssignTransportDocNumber(EntryBoxes& b, const QString& customerCode, int exceptRow) {
    // Sales left waiting take their numbers first, in the order they came.
    GiveWaitingTransportNumbers();
    if (const std::optional<QString> ofDay = TransportDocNumberOfDay(customerCode)) {
        b[box::TransportDocNumber] = *ofDay;
        return true;
    }
    // A counter that cannot be read never refuses a sale.
    if (!CounterReadableNow(NumberCounter::TransportDoc)) {
        storeWithoutNumber(b, customerCode);
        return true;
    }
    const std::optional<QString> next = NextTransportDocNumber(
        customerCode.trimmed().isEmpty() ? b[box::CustomerName] : customerCode, exceptRow);
    if (!next) return false;
    b[box::TransportDocNumber] = *next;
    return true;
}

QString CustomerDocumentNumberOfDay(const QString& customerCode, bool creditNote, int except) {
    const TextTable& t = Data().DayBookTable;
    if (CustomerCodeKey(customerCode).isEmpty()) return QString();
    for (int r = t.rowCount(); r >= 1; --r) {
        if (r == except || !SameCustomerCode(t.at(DayField::CustomerCode, r), customerCode) ||
            IsCreditNotePrice(t.at(DayField::Price, r)) != creditNote)
            continue;
        const QString number = t.at(DayField::InvoiceNumber, r).trimmed();
        if (DocumentNumberValue(number).value_or(0) > 0) return number;
    }
    const IssuedKind kind = creditNote ? IssuedKind::CreditNote : IssuedKind::Invoice;
    const std::optional<qint32> issued =
        IssuedNumberOfParty(kind, customerCode.trimmed(), Day().DayKey);
    return issued ? IssuedNumberText(kind, *issued) : QString();
}

bool NumberModifiedRow(EntryBoxes& b, int row, bool autoNumber, bool onlyRow) {
    using namespace box;
    // The invoice number (box 20) stays while the row stays on its document:
    // a row of an issued invoice keeps the number the invoice was issued
    // with. A row moved to another customer (or made a credit note from a
    // sale, or back) leaves that document for the other one, and takes its
    // number.
    const TextTable& book = Data().DayBookTable;
    const bool moved =
        row >= 1 && row <= book.rowCount() &&
        (!SameCustomerCode(b[CustomerCode], book.at(DayField::CustomerCode, row)) ||
         IsCreditNotePrice(b[Price]) != IsCreditNotePrice(book.at(DayField::Price, row)));
    if (moved)
        b[InvoiceNumber] =
            CustomerDocumentNumberOfDay(b[CustomerCode], IsCreditNotePrice(b[Price]), row);
    if (!autoNumber) {
        // Without automatic numbers nothing new is given, but a sale moved to
        // another customer never keeps the old customer's document: it joins
        // the new customer's transport document of the day, or has none yet.
        if (moved && !IsCreditNotePrice(b[Price]) &&
            !SameCustomerCode(b[CustomerCode], book.at(DayField::CustomerCode, row)))
            b[TransportDocNumber] = TransportDocNumberOfDay(b[CustomerCode]).value_or(QString());
        return true;
    }
    if (onlyRow) b[RowNumber] = QStringLiteral("0001");
    // A credit note carries no transport document of its own.
    if (IsCreditNotePrice(b[Price])) return true;
    const TextTable& t = Data().DayBookTable;
    const bool sameCustomer = row >= 1 && row <= t.rowCount() &&
                              SameCustomerCode(b[CustomerCode], t(DayField::CustomerCode, row));
    // A sale of the same customer keeps its number; one without (a credit
    // note made a sale, a row stored without automatic numbering) takes the
    // customer's.
    if (sameCustomer && transportNumberOf(b[TransportDocNumber]) != 0) return true;
    EntryBoxes numbered = b;
    numbered[TransportDocNumber] = QStringLiteral(" ");
    // The number the row carries now is the one it leaves: given to it
    // alone and never on paper, it goes again rather than stay a gap.
    if (!AssignTransportDocNumber(numbered, numbered[CustomerCode], row)) return false;
    b = numbered;
    return true;
}

namespace {

// The counter an invoice-number text of a row counts on: "NA..." a credit
// note, anything else an invoice.
NumberCounter typedInvoiceCounter(const QString& text) {
    return StartsWithRowPrefix(IssuedKind::CreditNote, text) ? NumberCounter::CreditNote
                                                             : NumberCounter::Invoice;
}

// Before `text` replaces `was` on the rows `documentRows`: a number other
// than `was` is asked about against the last number as the other documents
// leave it. True when nothing is to be asked or the user chose OK.
bool confirmTypedInvoiceNumber(const TextTable& book, const QList<int>& documentRows,
                               const QString& text, const QString& was) {
    const std::optional<qint32> value = DocumentNumberValue(text);
    if (!value || *value < 1) return true;
    const NumberCounter counter = typedInvoiceCounter(text);
    if (counter == typedInvoiceCounter(was) && DocumentNumberValue(was) == value) return true;
    // What the document itself has on paper of the day is its own number,
    // not one given to another; yet it is on paper: no gap below it.
    const QString own = documentRows.isEmpty()
                            ? QString()
                            : book.at(DayField::CustomerCode, documentRows.first()).trimmed();
    const IssuedKind kind = IssuedKindOf(counter);
    const qint32 elsewhere =
        HighestNumberCarried(kind, &book, CarriedExcept::RowsAndParty(documentRows, own));
    const bool ownPaper = !own.isEmpty() && IsOwnIssuedNumber(kind, *value, own, Day().DayKey);
    const qint32 lastIssued = SettledLastNumber(
        counter, HighestNumberCarried(kind, &book, CarriedExcept::RowsAndParty(documentRows)));
    // The number the document had, when the gap takes it in, is named there
    // as the one it leaves, as the invoice windows name it: it is not taken
    // from another document.
    const std::optional<qint32> had =
        counter == typedInvoiceCounter(was) ? DocumentNumberValue(was) : std::nullopt;
    const QString leftEmpty =
        had && *had > lastIssued && *had < *value && !documentRows.isEmpty()
            ? NumberLeftEmptyLine(
                  was, DayDocumentWords(kind, book.at(DayField::CustomerName, documentRows.first()),
                                        own))
            : QString();
    return (ownPaper ||
            ConfirmTypedDocumentNumber(counter, *value, elsewhere, {},
                                       own.isEmpty() ? QStringList() : QStringList{own})) &&
           ConfirmNumbersLeaveNoGap(counter, *value, *value, lastIssued, {}, {}, 0, leftEmpty);
}

} // namespace

std::optional<TypedInvoiceNumber> PlanTypedInvoiceNumber(const TextTable& book, int row,
                                                         const QString& typed) {
    if (row < 1 || row > book.rowCount()) return std::nullopt;
    const auto creditRow = [&book](int r) { return IsCreditNotePrice(book(DayField::Price, r)); };
    const bool credit = creditRow(row);
    const IssuedKind kind = credit ? IssuedKind::CreditNote : IssuedKind::Invoice;
    const QString code = book(DayField::CustomerCode, row);
    TypedInvoiceNumber plan;
    std::optional<qint32> value;
    if (!typed.trimmed().isEmpty()) {
        value = DocumentNumberValue(typed);
        // "NA..." names a credit note, which only a credit-note row carries.
        const bool typedCredit = StartsWithRowPrefix(IssuedKind::CreditNote, typed);
        if (!value || *value < 1 || (typedCredit && !credit)) {
            plat::MsgBox(QStringLiteral("Numero di documento non valido: ") + typed.trimmed(),
                         plat::vbOKOnly + plat::vbExclamation);
            return std::nullopt;
        }
        // A number the numbering can never reach would stop every later one.
        if (!RefuseNumberOverHighest(CounterOf(kind), *value, typed)) return std::nullopt;
        plan.text = IssuedNumberText(kind, *value);
    }
    // A number another customer's document carries, in the day or on paper,
    // is refused before anything is asked.
    if (value) {
        const QList<NumberClaim> claim = {{kind, *value, RowPartyOf(kind, book.row(row)),
                                           book(DayField::CustomerName, row).trimmed()}};
        if (!RefuseNumbersOfOtherParties(claim, claim, &book)) return std::nullopt;
    }
    QList<qint32> before; // the numbers the document's rows carry now
    for (int r = 1; r <= book.rowCount(); ++r) {
        if (creditRow(r) != credit) continue;
        const std::optional<qint32> carried = DocumentNumberValue(book(DayField::InvoiceNumber, r));
        if (SameCustomerCode(book(DayField::CustomerCode, r), code)) {
            plan.rows.append(r);
            if (carried && !before.contains(*carried)) before.append(*carried);
        }
    }
    // Issued documents whose number changes or goes.
    QStringList changes;
    const QList<IssuedDocument> issued = IssuedDocumentsOfDay(Day().DayKey);
    for (qint32 old : std::as_const(before)) {
        if (value && old == *value) continue;
        const bool printed =
            std::any_of(issued.begin(), issued.end(), [&](const IssuedDocument& d) {
                return d.kind == kind && d.number == old && SameCustomerCode(d.party, code);
            });
        if (!printed) continue;
        changes << IssuedDocumentName(kind, old, code) +
                       (value ? QStringLiteral(" diventa ") + plan.text
                              : QStringLiteral(" resta senza numero"));
    }
    if (!ConfirmPrintedNumbersChange(changes,
                                     QStringLiteral("OK per cambiare il numero ugualmente")))
        return std::nullopt;
    if (!confirmTypedInvoiceNumber(book, plan.rows, plan.text, book(DayField::InvoiceNumber, row)))
        return std::nullopt;
    return plan;
}

bool SaveDayBookWithTransportNumbers() {
    GiveWaitingTransportNumbers();
    // The save derives the counter from the numbers the day's rows carry
    // now: one given to a sale deleted or moved since is carried by nothing
    // and leaves no gap.
    return SaveDayBook();
}

QString MergeCodesOf(const EntryBoxes& b) {
    using namespace box;
    const QChar blank = u' ';
    QString s;
    s += firstThree(b[FishingGear]) + blank;
    s += b[Fao] + blank;
    s += firstThree(b[Size]) + blank;
    s += firstThree(b[PhysicalState]) + blank;
    s += firstThree(b[Processing]) + blank;
    s += firstThree(b[Presentation]) + blank;
    s += firstThree(b[FirstLanding]) + blank;
    s += b[Allergens] + blank;
    s += TextBeforeMarker(b[Zone], QStringLiteral("-")) + blank;
    s += TextBeforeMarker(b[Origin], QStringLiteral(" ")) + blank;
    const QString comment = b[Comment].trimmed();
    if (!comment.isEmpty()) s += QStringLiteral("*") + comment;
    return s;
}

void BuildMergeCodes(EntryBoxes& b) {
    b[box::MergeCodes] = MergeCodesOf(b);
}

namespace {

// The number field 1 of a row carries (the leading number; 0 for none).
qint32 rowNumberOf(const TextRow& row) {
    const double v = plat::Val(row.at(DayField::RowNumber - 1));
    return v >= 1 && v < double(std::numeric_limits<qint32>::max()) ? qint32(v) : 0;
}

QString rowNumberText(qint32 number) {
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

} // namespace

bool ConfirmAccountNumberOfLine(const EntryBoxes& b) {
    // The number the account box gives its account (none for an account not
    // numbered yet).
    const qint32 value = AccountNumberCarried(b[box::AccountNumber]);
    if (value == 0) return true;
    // The supplier's own account of the day (the row itself, before its
    // change, among them): one account, many lines. Another supplier's
    // number never gets here (RefuseNumbersOfOtherParties).
    const QString supplier = b[box::Supplier].trimmed();
    for (const TextRow& row : Data().DayBookTable.rows())
        if (AccountNumberCarried(row.at(DayField::AccountNumber - 1)) == value &&
            sameText(row.at(DayField::Supplier - 1).trimmed(), supplier))
            return true;
    return ConfirmTypedNumbers(NumberCounter::Consignment, value, value,
                               {QStringLiteral("conto vendita n. ") + QString::number(value) +
                                QStringLiteral(" del ") + Day().DayDateText +
                                QStringLiteral(" di ") + supplier});
}

QString NextRowNumberOfDay() {
    qint32 highest = 0;
    for (const TextRow& row : Data().DayBookTable.rows())
        highest = std::max(highest, rowNumberOf(row));
    return rowNumberText(highest + 1);
}

void StoreDayBookRow(EntryBoxes& b, int row) {
    if (b[box::AccountReference].trimmed().isEmpty())
        b[box::AccountReference] = QStringLiteral("-");
    QStringList cells;
    cells.reserve(kDayBookFieldCount);
    // The "Num." box takes the number stored, so the boxes show the row. A
    // row keeps its number, which no other row of the day carries.
    const qint32 own = rowNumberOf(Data().DayBookTable.row(row));
    b[box::RowNumber] = own > 0 ? rowNumberText(own) : NextRowNumberOfDay();
    cells.append(b[box::RowNumber]);
    for (int k = 1; k < kDayBookFieldCount; ++k) {
        // A TAB or line break would split the record in the day file.
        b[size_t(k)] = CleanField(b[size_t(k)]);
        cells.append(b[size_t(k)]);
    }
    // The row holds what the day file will give back, so a row stored now and
    // the same row read again compare (and sort) alike.
    Data().DayBookTable.row(row) = ParseDayBookLine(DayBookLine(cells));
    Sinks().dayList->showDayBookRow(row - 1);
}

int AppendEmptyDayBookRow() {
    TextTable& t = Data().DayBookTable;
    if (Sinks().dayList->count() == 0 || t.fieldCount() != kDayBookFieldCount) {
        t.resize(kDayBookFieldCount, 1);
    } else {
        t.appendRow();
    }
    DayBookRowCount() = t.rowCount();
    return t.rowCount();
}

bool CountAdditionForAutoSave() {
    Vals().AddsSinceSave += 1;
    return Settings().AutoSave == kTrue && Vals().AddsSinceSave == Settings().AutoSaveEvery;
}

bool IsPlaceholderDay() {
    const TextTable& t = Data().DayBookTable;
    return Sinks().dayList->count() == 1 && t.rowCount() >= 1 &&
           t.fieldCount() >= DayField::Supplier &&
           sameText(t(DayField::Supplier, 1), Vals().PlaceholderRowText);
}

void MakePlaceholderRow(int row) {
    TextTable& t = Data().DayBookTable;
    t.row(row) = t.fitted(PlaceholderDayBookRow());
    Sinks().dayList->showDayBookRow(row - 1);
}

void ClearWholeDay() {
    TextTable& t = Data().DayBookTable;
    t.resize(kDayBookFieldCount, 0);
    t.appendRow(PlaceholderDayBookRow());
    DayBookRowCount() = 1;
    ListSink* list = Sinks().dayList;
    list->clear();
    list->append(NewFirstRowText());
    list->select(0);
    Data().DayBookChanged = true;
}

QString SaveQuestionText(int rows) {
    // The day the file is of: an editor open on another day than the agent
    // thinks saves there.
    return QStringLiteral("OK per salvare ") + QString::number(rows) +
           QStringLiteral(" dati immessi...") + Vals().NewLine +
           QStringLiteral("nel file del giorno ") + Day().DayDateText;
}
