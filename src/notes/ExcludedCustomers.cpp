/*
 * Works out which customers are excluded from the documents, tells the user who they are, and
 * copies row tables without their rows. Two tests read the registry's flag: the listing functions
 * take a trimmed flag of more than three characters, while the lookup, the single check and the
 * names message want the word ESCLUSO itself. A window first gets its codes from
 * ShowExcludedCustomers, then hands them to FilterExcludedRows or TellExcludedCustomers. The
 * registry in memory is only read here, and field constants count from 1, hence the "- 1" wherever
 * a TextRow is indexed directly.
 */
#include "notes/ExcludedCustomers.h"

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QListWidget>
#include <QSet>

namespace {

// Ignores case but not blanks, so callers trim wherever blanks must not count.
bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "escluso" passes, "ESCLUSO " with a trailing blank does not.
bool flaggedExcluded(const QString& flag) {
    return sameText(flag, QStringLiteral("ESCLUSO"));
}

} // namespace

QStringList ListedExcludedCodes(const TextTable& customers) {
    QStringList codes;
    for (const TextRow& c : customers.rows())
        if (c.value(CustomerField::Excluded - 1).trimmed().size() > 3)
            codes.append(c.value(CustomerField::Code - 1));
    return codes;
}

QStringList ShowExcludedCustomers(QListWidget* list, QAction* menu, const TextTable* sales,
                                  const QString& consequence) {
    // The returned codes, the list and the menu count cover the whole registry; `sales` narrows
    // only the message.
    const QStringList codes = ListedExcludedCodes(Data().Customers);
    if (list) {
        list->clear();
        list->addItems(codes);
    }
    if (menu) menu->setText(QStringLiteral("Esclusi=") + QString::number(codes.size()));
    QSet<QString> buyers; // the customers of the day's rows, case ignored
    if (sales)
        for (int r = 1; r <= sales->rowCount(); ++r)
            buyers.insert(sales->at(DayField::CustomerCode, r).trimmed().toLower());
    // Each by name and code: a count alone does not say whose documents
    // are left out.
    QStringList named;
    for (const TextRow& c : Data().Customers.rows()) {
        // Same test as in ListedExcludedCodes, so that without `sales` the message names exactly
        // the listed customers.
        if (c.value(CustomerField::Excluded - 1).trimmed().size() <= 3) continue;
        const QString code = c.value(CustomerField::Code - 1).trimmed();
        if (sales && !buyers.contains(code.toLower())) continue;
        named << c.value(CustomerField::Name - 1).trimmed() + QStringLiteral(" (") + code +
                     QLatin1Char(')');
    }
    if (!named.isEmpty())
        plat::MsgBox(QStringLiteral("numero ") +
                         CountOf(int(named.size()), QStringLiteral("cliente escluso"),
                                 QStringLiteral("clienti esclusi")) +
                         Vals().NewLine + named.join(QStringLiteral(", ")) +
                         (consequence.isEmpty() ? QString() : Vals().NewLine + consequence),
                     plat::vbInformation);
    return codes;
}

TextTable RowsWithoutListedCustomers(const TextTable& source, const QStringList& listed,
                                     QStringList* found) {
    // Rows are marked first and copied afterwards: the result keeps the source order although the
    // outer loop follows the list. Rows count from 1, the marks from 0.
    std::vector<bool> leftOut(size_t(source.rowCount()), false);
    for (const QString& line : listed) {
        const QString code = line.trimmed();
        for (int r = 1; r <= source.rowCount(); ++r) {
            if (!sameText(source(DayField::CustomerCode, r), code)) continue;
            leftOut[size_t(r - 1)] = true;
            if (found) found->append(code);
        }
    }
    TextTable target(source.fieldCount(), 0);
    for (int r = 1; r <= source.rowCount(); ++r)
        if (!leftOut[size_t(r - 1)]) target.appendRow(source.row(r));
    return target;
}

QStringList LeftOutCustomersMessages(const QStringList& found, const TextTable& customers) {
    // `codes` holds the order of first appearance, which a QHash does not keep. Found codes A, B,
    // A give codes A, B with counts 2 and 1, hence two messages.
    QStringList codes;
    QHash<QString, int> rows;
    for (const QString& code : found) {
        // Must come before the increment, since operator[] inserts the missing key and the code
        // would then never be listed.
        if (!rows.contains(code)) codes.append(code);
        ++rows[code];
    }
    QStringList messages;
    for (const QString& code : codes) {
        QString name;
        for (const TextRow& c : customers.rows())
            if (sameText(c.value(CustomerField::Code - 1).trimmed(), code.trimmed())) {
                name = c.value(CustomerField::Name - 1).trimmed();
                break;
            }
        const int n = rows.value(code);
        messages.append(QStringLiteral("trovato ") + code +
                        (name.isEmpty() ? QString() : QStringLiteral(" - ") + name) +
                        Vals().NewLine +
                        (n == 1 ? QStringLiteral("cliente escluso: la sua riga è lasciata fuori")
                                : QStringLiteral("cliente escluso: le sue ") + QString::number(n) +
                                      QStringLiteral(" righe sono lasciate fuori")));
    }
    return messages;
}

void FilterExcludedRows(const QStringList& listed, const TextTable& source, TextTable& target) {
    if (listed.isEmpty()) {
        target = source;
        return;
    }
    QStringList found;
    // Collected apart from `target`, which is replaced only after all messages have been given.
    TextTable kept = RowsWithoutListedCustomers(source, listed, &found);
    for (const QString& message : LeftOutCustomersMessages(found, Data().Customers))
        plat::MsgBox(message, plat::vbOKOnly);
    target = std::move(kept);
}

ExcludedCustomerLookup::ExcludedCustomerLookup(const TextTable& customers) {
    // QHash::insert would overwrite an earlier entry, hence the test for the key. With A1
    // unflagged and a later a1 flagged, A1 stays not excluded.
    for (const TextRow& c : customers.rows()) {
        const QString key = c.value(CustomerField::Code - 1).trimmed().toLower();
        // The first customer of a code decides.
        if (!excluded_.contains(key))
            excluded_.insert(key, flaggedExcluded(c.value(CustomerField::Excluded - 1)));
    }
}

// An unknown code counts as not excluded.
bool ExcludedCustomerLookup::isExcluded(const QString& code) const {
    return excluded_.value(code.trimmed().toLower(), false);
}

// Scans the registry on every call and stops at the first matching code, even when that customer
// is not flagged.
bool IsExcludedCustomer(const QString& code) {
    const TextTable& customers = Data().Customers;
    for (const TextRow& c : customers.rows())
        if (sameText(c.value(CustomerField::Code - 1).trimmed(), code.trimmed()))
            return flaggedExcluded(c.value(CustomerField::Excluded - 1));
    return false;
}

QString ExcludedCustomersMessage(const TextTable& customers) {
    QStringList lines = {QStringLiteral("Lista Clienti Esclusi"), QString()};
    int count = 0;
    for (const TextRow& c : customers.rows()) {
        if (!flaggedExcluded(c.value(CustomerField::Excluded - 1))) continue;
        lines.append(QString::number(++count) + QLatin1Char(' ') +
                     c.value(CustomerField::Name - 1));
    }
    // The heading lines are always there, so the count decides whether there is anything to tell.
    return count > 0 ? lines.join(Vals().NewLine) : QString();
}

void TellExcludedCustomers(const QStringList& listed) {
    // `listed` matters only for being empty or not; the names come from the registry.
    const QString names = listed.isEmpty() ? QString() : ExcludedCustomersMessage(Data().Customers);
    plat::MsgBox(names.isEmpty() ? QStringLiteral("nessun cliente escluso...") : names,
                 plat::vbInformation);
}
