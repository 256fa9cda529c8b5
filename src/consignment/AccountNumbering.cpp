/*
 * Takes consignment account numbers from the list through the checks and questions into the day
 * book and onto disk. NumberUnnumberedAccounts and DateAccountRows fill the list in memory; the
 * Confirm functions and the claims judge it; the saving functions then settle or keep the counter
 * and record the day through saveWithCounter. The day book and its changed flag are shared through
 * Data(), the open day through Day(). PrintedAccountsRenumbered compares the list with the numbers
 * still in the day book, so it must run before SaveListNumbering overwrites them. Table rows count
 * from 1.
 */
#include "consignment/AccountNumbering.h"

#include "consignment/AccountSummaryFile.h"
#include "consignment/SaleAccount.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "editor/EntryRules.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QHash>

#include <algorithm>

#include <utility>
#include <vector>

namespace {

QString nl() {
    return Vals().NewLine;
}

// The account fields of the day book as they were before a command changed
// them, to be put back when its save fails.
class AccountFieldsSnapshot {
public:
    // Copies by row position, book row r at index r - 1, so it must be taken before the first
    // write, and no row may be added, removed or moved until restore.
    explicit AccountFieldsSnapshot(const TextTable& book) {
        fields_.reserve(size_t(book.rowCount()));
        for (int r = 1; r <= book.rowCount(); ++r)
            fields_.push_back({book(DayField::AccountNumber, r), book(DayField::AccountDate, r),
                               book(DayField::AdvanceExpenses, r), book(DayField::Commission, r)});
    }
    void restore(TextTable& book) const {
        // The second bound keeps the index inside the snapshot should the book have more rows than
        // were copied.
        for (int r = 1; r <= book.rowCount() && r <= int(fields_.size()); ++r) {
            const std::array<QString, 4>& f = fields_[size_t(r - 1)];
            book(DayField::AccountNumber, r) = f[0];
            book(DayField::AccountDate, r) = f[1];
            book(DayField::AdvanceExpenses, r) = f[2];
            book(DayField::Commission, r) = f[3];
        }
    }

private:
    std::vector<std::array<QString, 4>> fields_;
};

// Records the day book with the counter, whose raises are taken back (in
// memory) when the save fails.
bool saveWithCounter(CounterRaises& raises) {
    if (SaveDayBookWithLastNumbers()) return true;
    // Undo covers only the raises collected in this object, so the caller must have made its
    // counter changes through it.
    raises.Undo();
    // Set again after the failure, so the day still counts as changed whatever the save attempt
    // did to the flag.
    Data().DayBookChanged = true;
    return false;
}

// The day book's first row of the supplier (0 when it has none).
int firstRowOf(const TextTable& book, const QString& supplier) {
    // PrintedAccountsRenumbered takes a supplier's old number and date from this one row, which
    // stands for all his rows.
    for (int r = 1; r <= book.rowCount(); ++r)
        if (SameSupplier(book(DayField::Supplier, r), supplier)) return r;
    return 0;
}

} // namespace

// Rows are searched from the top and the first match is returned. An `except` of 0 leaves no row
// out, since rows start at 1.
int AccountRowWithNumber(const TextTable& list, const QString& number, int except) {
    if (IsUnnumbered(number)) return 0;
    const qint32 value = AccountNumberValue(number);
    for (int r = 1; r <= list.rowCount(); ++r)
        if (r != except && AccountNumberValue(list(AccountColumn::Number, r)) == value) return r;
    return 0;
}

// The upper limit in the text comes from HighestNumberOf, the same limit NumberUnnumberedAccounts
// works with, so both messages name one maximum.
QString UnfitAccountNumberMessage(const QString& supplier, const QString& number) {
    return QStringLiteral("Numero di conto vendita non valido per ") + plat::Trim(supplier) +
           QStringLiteral(": \"") + plat::Trim(number) + QStringLiteral("\" (da 1 a ") +
           QString::number(HighestNumberOf(NumberCounter::Consignment)) + QStringLiteral(").");
}

// The rows to number are collected first, then numbered one by one into the list itself. Each turn
// starts again from the same number and builds the list's claims anew, which is how a number just
// given is seen as taken. With a last number of 41 and 42 and 43 free, the first row gets 42; the
// second tries 42 again, finds it claimed by the first and gets 43.
AccountNumberingResult NumberUnnumberedAccounts(TextTable& list, const QString& date) {
    AccountNumberingResult result;
    QList<int> unnumbered;
    for (int i = 1; i <= list.rowCount(); ++i)
        if (IsUnnumbered(list(AccountColumn::Number, i))) unnumbered.append(i);
    // Leaves before the counter is looked at, so a list already fully numbered is not refused
    // because of an unreadable counter.
    if (unnumbered.isEmpty()) return result;
    if (!CheckCounterReadable(NumberCounter::Consignment)) {
        result.refused = true;
        return result;
    }

    const qint32 highest = HighestNumberOf(NumberCounter::Consignment);
    // Added in 64 bits, so a stored number at the top of the 32-bit range does not overflow.
    const qint64 after = qint64(DocumentsLastNumber(NumberCounter::Consignment)) + 1;
    for (int i : std::as_const(unnumbered)) {
        const QString supplier = list(AccountColumn::Supplier, i);
        // The list holds every supplier of the day: judged by it, another
        // supplier's number (in the list or on paper) is never given.
        NumberClaim claim;
        claim.kind = IssuedKind::ConsignmentAccount;
        // A stored number beyond the limit is cut to one past it, which fits 32 bits again and
        // leaves no number to give: with a limit of 9998 the search starts at 9999 at most.
        claim.number = qint32(std::min<qint64>(after, qint64(highest) + 1));
        claim.party = plat::Trim(supplier);
        claim.partyName = claim.party;
        // The claims have to be read from the list inside the loop; taken once before it, they
        // would miss the numbers given in earlier turns.
        const std::optional<qint32> next =
            FirstNumberFreeFor(claim, highest, AccountListClaims(list));
        if (!next) {
            plat::MsgBox(QStringLiteral("Il numero di conto vendita supera il massimo ") +
                             QString::number(highest) +
                             QStringLiteral(": nessun numero è stato dato a ") +
                             plat::Trim(supplier) + QStringLiteral(" e ai conti seguenti.") + nl() +
                             QStringLiteral("Controllare l'ultimo numero nella finestra iniziale."),
                         plat::vbExclamation);
            result.refused = true;
            break;
        }
        list(AccountColumn::Number, i) = QString::number(*next);
        // Text that is not a date counts as no date and is replaced; a valid date stays.
        if (!IsDateText(list(AccountColumn::Date, i))) list(AccountColumn::Date, i) = date;
        result.numberedRows.append(i);
    }
    return result;
}

void DateAccountRows(TextTable& list, const TextTable& book, const QString& dayDate) {
    // Each supplier's last dated row, found in one pass from the end of the
    // book, by the key SameSupplier compares (a book's rows name few
    // suppliers: each name's key is made once).
    QHash<QString, QByteArray> keyOfName;
    // The reference returned points into the hash, and a later insert can move its entries, so it
    // must be used before keyOf is called again.
    const auto keyOf = [&keyOfName](const QString& name) -> const QByteArray& {
        auto it = keyOfName.constFind(name);
        if (it == keyOfName.constEnd())
            it = keyOfName.insert(name, plat::TextSortKeyBytes(plat::Trim(name)));
        return *it;
    };
    QHash<QByteArray, QString> lastDate;
    for (int r = book.rowCount(); r >= 1; --r) {
        const QByteArray& key = keyOf(book(DayField::Supplier, r));
        // Walking upwards, the first date met for a supplier is his last one, and earlier rows are
        // passed over. If his rows 1, 4 and 6 hold one date, another date and nothing, row 4
        // decides.
        if (lastDate.contains(key)) continue;
        const QString date = book(DayField::AccountDate, r);
        if (IsDateText(date)) lastDate.insert(key, plat::Trim(date));
    }
    // Whatever date the list row had is replaced, also when the supplier has no dated row and gets
    // dayDate.
    for (int i = 1; i <= list.rowCount(); ++i)
        list(AccountColumn::Date, i) =
            lastDate.value(keyOf(list(AccountColumn::Supplier, i)), dayDate);
}

bool AccountRowUnsaved(const TextTable& book, const QStringList& accountRow,
                       const SupplierRowIndex* index) {
    // AccountColumn counts from 1 and the string list from 0, hence the - 1. A row that is too
    // short gives empty texts instead of failing.
    const QString supplier = accountRow.value(AccountColumn::Supplier - 1);
    const QString number = plat::Trim(accountRow.value(AccountColumn::Number - 1));
    const QString date = plat::Trim(accountRow.value(AccountColumn::Date - 1));
    // Compared where the fields lie: a run asks this of every row of every
    // account it prints.
    const auto holds = [&book](int field, int r, const QString& wanted) {
        // Both sides are compared trimmed, so padding in a stored field is no difference. The view
        // is used only inside the callback.
        return book.view(field, r).withText(
            [&wanted](QStringView text) { return TrimmedField(text) == wanted; });
    };
    const auto differs = [&](int r) {
        return !holds(DayField::AccountNumber, r, number) || !holds(DayField::AccountDate, r, date);
    };
    if (index) {
        for (int r : index->rowsOf(supplier))
            if (differs(r)) return true;
        return false;
    }
    // One differing row is enough for true. A supplier without rows in the book gives false, here
    // as with the index.
    for (int r = 1; r <= book.rowCount(); ++r)
        if (SameSupplier(book(DayField::Supplier, r), supplier) && differs(r)) return true;
    return false;
}

bool SaveListNumbering(const TextTable& list) {
    // Every number is checked before the first write, so one that does not fit, even in the last
    // row, leaves the whole day book as it was.
    for (int r = 1; r <= list.rowCount(); ++r) {
        const QString& number = list(AccountColumn::Number, r);
        if (AccountNumberFits(number)) continue;
        plat::MsgBox(UnfitAccountNumberMessage(list(AccountColumn::Supplier, r), number) + nl() +
                         QStringLiteral("La numerazione non è stata salvata."),
                     plat::vbExclamation);
        return false;
    }
    TextTable& book = Data().DayBookTable;
    // Must stand before the loop that writes: taken later, it would put back the new values
    // instead of the old ones.
    const AccountFieldsSnapshot before(book);
    for (int r = 1; r <= list.rowCount(); ++r) {
        AccountFieldValues values;
        values.number = plat::Trim(list(AccountColumn::Number, r));
        values.date = plat::Trim(list(AccountColumn::Date, r));
        values.expenses = list(AccountColumn::AdvanceExpenses, r);
        values.commission = list(AccountColumn::Commission, r);
        WriteAccountFields(book, list(AccountColumn::Supplier, r), values);
    }
    Data().DayBookChanged = true;
    // Numbers saved on the rows and never printed move no counter: the
    // entry point counts an account once it is on paper.
    CounterRaises raises;
    // Unnumbered accounts are left out, because 0 and 9999 are marks and not numbers that a
    // document carries.
    QList<LedgerDocument> documents;
    for (int r = 1; r <= list.rowCount(); ++r)
        if (!IsUnnumbered(list(AccountColumn::Number, r)))
            documents.append({IssuedKind::ConsignmentAccount,
                              AccountNumberValue(list(AccountColumn::Number, r)),
                              list(AccountColumn::Supplier, r), Day().DayKey});
    SettleCountersWith(Day().DayKey, documents, raises);
    if (saveWithCounter(raises)) return true;
    // Only the rows are left to put back: saveWithCounter has already undone the counter. The day
    // stays marked as changed.
    before.restore(book);
    return false;
}

bool ConfirmTypedAccountNumber(const QString& typed, const QString& was,
                               const QString& forAccount) {
    // For a number that does not fit, true means only that there is no question to ask, not that
    // the number may be stored; AccountNumberFits has to be checked separately.
    if (IsUnnumbered(typed) || !AccountNumberFits(typed)) return true;
    const qint32 value = AccountNumberValue(typed);
    // Compared by value, so typing the account's own number again raises no question.
    if (!IsUnnumbered(was) && AccountNumberValue(was) == value) return true;
    return ConfirmTypedNumbers(NumberCounter::Consignment, value, value,
                               forAccount.isEmpty() ? QStringList() : QStringList{forAccount});
}

bool ConfirmAccountNumbersAtOrBelowLast(const QList<qint32>& numbers, const QStringList& accounts) {
    if (numbers.isEmpty()) return true;
    if (!CheckCounterReadable(NumberCounter::Consignment)) return false;
    const qint32 stored = DocumentsLastNumber(NumberCounter::Consignment);
    QList<qint32> below;
    for (qint32 n : numbers)
        if (n <= stored) below.append(n);
    // The search for runs below needs ascending numbers without repeats: a repeated 4 would fail
    // the "one more than the last" test and split a run.
    std::sort(below.begin(), below.end());
    below.erase(std::unique(below.begin(), below.end()), below.end());
    if (below.isEmpty()) return true;
    // The numbers in runs: "da 1 a 12, 15, da 40 a 64".
    QStringList runs;
    qsizetype i = 0;
    // Each turn stretches j to the end of the run that starts at i, then goes on behind it. From
    // 3, 4, 5, 12 the first turn takes 3 to 5 and the second takes 12 alone.
    while (i < below.size()) {
        qsizetype j = i;
        while (j + 1 < below.size() && below[j + 1] == below[j] + 1)
            ++j;
        runs << NumberRangeText(below[i], below[j]);
        i = j + 1;
    }
    // A single run has no gaps, so its first and last number describe it fully and the shared
    // question can be used.
    if (runs.size() == 1)
        return ConfirmNumbersAtOrBelowLast(NumberCounter::Consignment, below.first(), below.last(),
                                           accounts);
    const QString text =
        QStringLiteral("Attenzione: I numeri di ") + CounterNoun(NumberCounter::Consignment) +
        QLatin1Char(' ') + runs.join(QStringLiteral(", ")) + QStringLiteral(" non superano ") +
        LastNumberWords(NumberCounter::Consignment, stored) + QStringLiteral(" (") +
        QString::number(stored) +
        QStringLiteral(") e possono essere già stati dati ad altri documenti.") +
        NumbersGoToText(accounts) + nl() +
        QStringLiteral("OK per numerare ugualmente, Annulla per non cambiare nulla...");
    // The second button, Cancel, is the default, so pressing Enter without reading does not accept
    // the numbers.
    return plat::MsgBox(text, plat::vbOKCancel + plat::vbExclamation + plat::vbDefaultButton2) ==
           plat::vbOK;
}

// The counter is settled before the save so that its new value is recorded together with the day;
// raises made after it would stay in memory only.
bool RecordPrintedAccounts(const QList<LedgerDocument>& printed) {
    CounterRaises raises;
    SettleCountersWith(Day().DayKey, printed, raises);
    Data().DayBookChanged = true;
    return saveWithCounter(raises);
}

// Expects the caller to have written the day book already. The raises are empty, so a failed save
// has no counter change to take back, and the typed fields are not put back here.
bool SaveTypedAccountNumber() {
    CounterRaises raises;
    Data().DayBookChanged = true;
    return saveWithCounter(raises);
}

// Sets each supplier's number in the day book against the one in the list and keeps those that
// differ and were printed. The register is asked first, the summary file only when the register
// does not know the account.
QStringList PrintedAccountsRenumbered(const TextTable& list, const QList<int>& rows) {
    QList<int> looked = rows;
    // An empty `rows` means the whole list, so a caller with no rows to look at must not call this
    // expecting an empty answer.
    if (looked.isEmpty())
        for (int r = 1; r <= list.rowCount(); ++r)
            looked.append(r);
    const TextTable& book = Data().DayBookTable;
    const QString folder = ConsignmentFolderPath();
    // What the register holds as printed for the day counts whatever date
    // the account's summary carries.
    const QList<IssuedDocument> issued = IssuedDocumentsOfDay(Day().DayKey);
    QStringList printed;
    for (int r : std::as_const(looked)) {
        if (r < 1 || r > list.rowCount()) continue;
        const QString supplier = list(AccountColumn::Supplier, r);
        const int row = firstRowOf(book, supplier);
        if (row == 0) continue;
        const QString was = plat::Trim(book(DayField::AccountNumber, row));
        // An account that had no number has none to lose, and an equal value is no change, however
        // it is written.
        if (IsUnnumbered(was) ||
            AccountNumberValue(was) == AccountNumberValue(list(AccountColumn::Number, r)))
            continue;
        const bool registered =
            std::any_of(issued.begin(), issued.end(), [&](const IssuedDocument& d) {
                return d.kind == IssuedKind::ConsignmentAccount &&
                       d.number == AccountNumberValue(was) && SameSupplier(d.party, supplier);
            });
        QString name;
        // When no file name can be made from the old date and number, the account counts as not
        // printed and the disk is not looked at.
        if (!registered && (!SummaryFileName(book(DayField::AccountDate, row), was, &name) ||
                            !plat::FileExists(JoinPath(folder, name))))
            continue;
        // Printed on the day its summary names, or the day open.
        const QString date = plat::Trim(book(DayField::AccountDate, row)).isEmpty()
                                 ? Day().DayDateText
                                 : plat::Trim(book(DayField::AccountDate, row));
        const QString now = plat::Trim(list(AccountColumn::Number, r));
        // Number 41 replaced by 43 ends in "diventa n. 43"; replaced by 0 or 9999 it ends in
        // "perde il numero".
        printed << QStringLiteral("n. ") + was + QStringLiteral(" (") + plat::Trim(supplier) +
                       QStringLiteral(") del ") + date +
                       (IsUnnumbered(now) ? QStringLiteral(": perde il numero")
                                          : QStringLiteral(": diventa n. ") + now);
    }
    return printed;
}

bool ConfirmPrintedAccountsRenumbered(const QStringList& printed) {
    return ConfirmPrintedNumbersChange(
        printed, QStringLiteral("OK per cambiarli ugualmente"),
        QStringLiteral("Attenzione: questi conti vendita sono già stati stampati e cambiano "
                       "numero:"));
}

namespace {

NumberClaim accountClaim(const QString& number, const QString& supplier) {
    NumberClaim c;
    c.kind = IssuedKind::ConsignmentAccount;
    // 0 stands for "carries no number". A number that does not fit is treated the same way, so its
    // value is never taken into a claim.
    c.number = IsUnnumbered(number) || !AccountNumberFits(number) ? 0 : AccountNumberValue(number);
    c.party = plat::Trim(supplier);
    c.partyName = c.party;
    return c;
}

} // namespace

// Unnumbered rows give a claim too, with number 0, so the result has one entry for each list row,
// in list order.
QList<NumberClaim> AccountListClaims(const TextTable& list) {
    QList<NumberClaim> claims;
    for (int r = 1; r <= list.rowCount(); ++r)
        claims.append(
            accountClaim(list(AccountColumn::Number, r), list(AccountColumn::Supplier, r)));
    return claims;
}

// Works on copies of the list and the book, so dropping the result is enough to cancel. `row` must
// be a valid list row; boxes missing from `boxes` count as empty.
AccountChange PlanAccountChange(const TextTable& list, int row, const QStringList& boxes,
                                const TextTable& book) {
    AccountChange c;
    c.row = row;
    c.list = list;
    c.book = book;
    c.oldSupplier = plat::Trim(list(AccountColumn::Supplier, row));
    c.oldNumber = plat::Trim(list(AccountColumn::Number, row));
    c.supplier = plat::Trim(boxes.value(2));
    // Judged by SameSupplier and not by plain text: a name it holds equal moves no rows, and the
    // list keeps its stored spelling.
    c.supplierChanges = !SameSupplier(c.supplier, c.oldSupplier);
    c.values.number = boxes.value(0);
    c.values.date = boxes.value(1);
    c.values.transportDocRef = boxes.value(3);
    c.values.expenses = boxes.value(4);
    c.values.commission = boxes.value(5);
    c.list(AccountColumn::Number, row) = boxes.value(0);
    c.list(AccountColumn::Date, row) = boxes.value(1);
    c.list(AccountColumn::TransportDocRef, row) = boxes.value(3);
    c.list(AccountColumn::AdvanceExpenses, row) = boxes.value(4);
    c.list(AccountColumn::Commission, row) = boxes.value(5);
    // The rows keep the supplier's name as stored.
    const QString stored = list(AccountColumn::Supplier, row);
    // Has to come before MoveAccountRows: the rows are found by the stored name, which they no
    // longer carry once moved.
    WriteAccountFields(c.book, stored, c.values);
    if (c.supplierChanges) {
        MoveAccountRows(c.book, boxes.value(0), stored, c.supplier);
        c.list(AccountColumn::Supplier, row) = c.supplier;
    }
    return c;
}

// Reads the number without testing that it is set, so the change must come from PlanAccountChange,
// which always sets it.
QList<NumberClaim> AccountChangeClaims(const AccountChange& change) {
    return {accountClaim(*change.values.number, change.supplier)};
}

// After a move the changed list no longer names the old supplier, so he is added by hand. If
// account 57 goes from ALFA to BETA, the list gives 57 to BETA and the extra claim shows ALFA with
// no number.
QList<NumberClaim> AccountChangePlan(const AccountChange& change) {
    QList<NumberClaim> plan = AccountListClaims(change.list);
    if (change.supplierChanges) plan.append(accountClaim(QString(), change.oldSupplier));
    return plan;
}

QString AccountNamed(const QString& number, const QString& date, const QString& supplier) {
    QString text = QStringLiteral("conto vendita n. ") + plat::Trim(number);
    // A blank date drops " del " as well, so the text runs straight from the number to the
    // supplier.
    if (!plat::Trim(date).isEmpty()) text += QStringLiteral(" del ") + plat::Trim(date);
    return text + QStringLiteral(" di ") + plat::Trim(supplier);
}

// The date is that of the open day, not the dates in the list's rows. An empty list reads
// "nessuno" after the colon.
QString AccountsOfDayText(const TextTable& list) {
    QStringList accounts;
    for (int r = 1; r <= list.rowCount(); ++r)
        accounts << QStringLiteral("n. ") + plat::Trim(list(AccountColumn::Number, r)) +
                        QLatin1Char(' ') + plat::Trim(list(AccountColumn::Supplier, r));
    return QStringLiteral("Conti vendita del ") + Day().DayDateText + QStringLiteral(": ") +
           (accounts.isEmpty() ? QStringLiteral("nessuno") : accounts.join(QStringLiteral(", ")));
}
