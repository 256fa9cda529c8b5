#include "consignment/AccountNumbering.h"

#include "consignment/AccountSummaryFile.h"
#include "consignment/SaleAccount.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"

#include <QRegularExpression>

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
    explicit AccountFieldsSnapshot(const TextTable& book) {
        fields_.reserve(size_t(book.rowCount()));
        for (int r = 1; r <= book.rowCount(); ++r)
            fields_.push_back({book(DayField::AccountNumber, r), book(DayField::AccountDate, r),
                               book(DayField::AdvanceExpenses, r), book(DayField::Commission, r)});
    }
    void restore(TextTable& book) const {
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
    raises.Undo();
    Data().DayBookChanged = true;
    return false;
}

// The day book's first row of the supplier (0 when it has none).
int firstRowOf(const TextTable& book, const QString& supplier) {
    for (int r = 1; r <= book.rowCount(); ++r)
        if (SameSupplier(book(DayField::Supplier, r), supplier)) return r;
    return 0;
}

} // namespace

int AccountRowWithNumber(const TextTable& list, const QString& number, int except) {
    if (IsUnnumbered(number)) return 0;
    const qint16 value = AccountNumberValue(number);
    for (int r = 1; r <= list.rowCount(); ++r)
        if (r != except && AccountNumberValue(list(AccountColumn::Number, r)) == value) return r;
    return 0;
}

bool AccountNumberFits(const QString& number) {
    static const QRegularExpression digits(QStringLiteral("^\\d{0,4}$"));
    return digits.match(number.trimmed()).hasMatch();
}

QString UnfitAccountNumberMessage(const QString& supplier, const QString& number) {
    return QStringLiteral("Numero di conto vendita non valido per ") + plat::Trim(supplier) +
           QStringLiteral(": \"") + plat::Trim(number) + QStringLiteral("\" (da 1 a ") +
           QString::number(HighestNumberOf(NumberCounter::Consignment)) + QStringLiteral(").");
}

AccountNumberingResult NumberUnnumberedAccounts(TextTable& list, const QString& date) {
    AccountNumberingResult result;
    QList<int> unnumbered;
    for (int i = 1; i <= list.rowCount(); ++i)
        if (IsUnnumbered(list(AccountColumn::Number, i))) unnumbered.append(i);
    if (unnumbered.isEmpty()) return result;
    if (!CheckCounterReadable(NumberCounter::Consignment)) {
        result.refused = true;
        return result;
    }

    TextTable& book = Data().DayBookTable;
    const AccountFieldsSnapshot before(book);
    const TextTable listBefore = list;
    CounterRaises raises;
    const qint32 highest = HighestNumberOf(NumberCounter::Consignment);
    QStringList suppliers;
    for (int i : std::as_const(unnumbered)) {
        // The next number no account of the day carries already (one may
        // have been typed by hand).
        qint64 next = qint64(LastNumberOf(NumberCounter::Consignment)) + 1;
        while (next <= highest && AccountRowWithNumber(list, QString::number(next), i) > 0)
            ++next;
        const QString supplier = list(AccountColumn::Supplier, i);
        if (next > highest) {
            plat::MsgBox(QStringLiteral("Il numero di conto vendita supera il massimo ") +
                             QString::number(highest) +
                             QStringLiteral(": nessun numero è stato dato a ") +
                             plat::Trim(supplier) + QStringLiteral(" e ai conti seguenti.") + nl() +
                             QStringLiteral("Controllare l'ultimo numero nella finestra iniziale."),
                         plat::vbExclamation);
            result.refused = true;
            break;
        }
        const QString number = QString::number(next);
        list(AccountColumn::Number, i) = number;
        list(AccountColumn::Date, i) = date;
        AccountFieldValues values;
        values.number = number;
        values.date = date;
        WriteAccountFields(book, supplier, values);
        raises.Raise(NumberCounter::Consignment, qint32(next));
        suppliers << plat::Trim(supplier);
        result.numberedRows.append(i);
    }
    if (result.numberedRows.isEmpty()) return result;
    if (saveWithCounter(raises)) return result;

    // The day file holds none of these numbers: none is given.
    before.restore(book);
    list = listBefore;
    plat::MsgBox(QStringLiteral("Il file del giorno non è stato salvato: la numerazione automatica "
                                "dei conti vendita è interrotta e nessun numero è stato dato a ") +
                     suppliers.join(QStringLiteral(", ")) + QStringLiteral("."),
                 plat::vbExclamation);
    result.numberedRows.clear();
    result.refused = true;
    return result;
}

bool SaveListNumbering(const TextTable& list) {
    for (int r = 1; r <= list.rowCount(); ++r) {
        const QString& number = list(AccountColumn::Number, r);
        if (AccountNumberFits(number)) continue;
        plat::MsgBox(UnfitAccountNumberMessage(list(AccountColumn::Supplier, r), number) + nl() +
                         QStringLiteral("La numerazione non è stata salvata."),
                     plat::vbExclamation);
        return false;
    }
    TextTable& book = Data().DayBookTable;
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
    CounterRaises raises;
    // A counter that cannot be read is left to the user; the day's numbers
    // are saved all the same.
    if (!CounterUnreadable(NumberCounter::Consignment))
        if (const std::optional<qint16> last = LastAccountNumberToStore(list); last)
            raises.Raise(NumberCounter::Consignment, *last);
    if (saveWithCounter(raises)) return true;
    before.restore(book);
    return false;
}

bool ConfirmTypedAccountNumber(const QString& typed, const QString& was) {
    if (IsUnnumbered(typed) || !AccountNumberFits(typed)) return true;
    const qint16 value = AccountNumberValue(typed);
    if (!IsUnnumbered(was) && AccountNumberValue(was) == value) return true;
    return ConfirmNumbersAtOrBelowLast(NumberCounter::Consignment, value, value);
}

bool RecordTypedAccountNumber(const QString& number) {
    CounterRaises raises;
    if (!IsUnnumbered(number) && AccountNumberFits(number) &&
        !CounterUnreadable(NumberCounter::Consignment))
        raises.Raise(NumberCounter::Consignment, AccountNumberValue(number));
    Data().DayBookChanged = true;
    return saveWithCounter(raises);
}

QStringList PrintedAccountsRenumbered(const TextTable& list, const QList<int>& rows) {
    QList<int> looked = rows;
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
        if (IsUnnumbered(was) ||
            AccountNumberValue(was) == AccountNumberValue(list(AccountColumn::Number, r)))
            continue;
        const bool registered =
            std::any_of(issued.begin(), issued.end(), [&](const IssuedDocument& d) {
                return d.kind == IssuedKind::ConsignmentAccount &&
                       d.number == AccountNumberValue(was) && SameSupplier(d.party, supplier);
            });
        QString name;
        if (!registered && (!SummaryFileName(book(DayField::AccountDate, row), was, &name) ||
                            !plat::FileExists(JoinPath(folder, name))))
            continue;
        printed << QStringLiteral("n. ") + was + QStringLiteral(" (") + plat::Trim(supplier) +
                       QStringLiteral(")");
    }
    return printed;
}

bool ConfirmPrintedAccountsRenumbered(const QStringList& printed) {
    return ConfirmPrintedNumbersChange(
        printed, QStringLiteral("OK per cambiarli ugualmente"),
        QStringLiteral("Attenzione: questi conti vendita sono già stati stampati e cambiano "
                       "numero:"));
}
