/*
 * Looks up customers and suppliers in the registry tables and keeps the fields of the last one
 * found in one shared set of buffers. A customer lookup goes through findCustomer, which asks the
 * latest live CustomerLookupIndex or, without one, scans the table; fillCurrentCustomer then
 * overwrites the customer buffers, found or not. Rows count from 1, so row 0 means no match. An
 * index is a snapshot, so the customer table should stay unchanged while one is alive. The
 * remaining functions are independent text helpers that touch no shared state.
 */
#include "core/TextHelpers.h"

#include "core/Globals.h"
#include "core/RegistryIndexes.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"

#include <QRegularExpression>

#include <utility>

namespace {

CurrentRecords gCurrent;

// Cell of a registry row; empty when the table has fewer fields.
QString cell(const TextTable& table, int field, int row) {
    return field <= table.fieldCount() ? table.at(field, row) : QString();
}

bool sameText(const QString& a, const QString& b) {
    return plat::CompareText(a, b) == 0;
}

} // namespace

CurrentRecords& Current() {
    // The buffers are put back to empty with the rest of the program state.
    static const bool registered = (registerStateReset(&ResetCurrentRecords), true);
    (void)registered;
    return gCurrent;
}

void ResetCurrentRecords() {
    // Assigned in place, so a reference obtained from Current() stays valid but reads empty
    // afterwards.
    gCurrent = CurrentRecords{};
}

namespace {

// Fills the current-customer buffers from customer row `r`, or, with r 0,
// clears them (street, town and VAT number read "xxxx") so that no document
// goes out with the previous customer's values.
void fillCurrentCustomer(int r) {
    CurrentRecords& c = Current();
    const TextTable& customers = Data().Customers;
    const QString unknown = QStringLiteral("xxxx");
    auto field = [&](int f) { return r > 0 ? cell(customers, f, r) : QString(); };
    c.CustCode = field(1);
    c.CustName = field(2);
    c.CustNickname = field(3);
    c.CustStreet = r > 0 ? field(4) : unknown;
    c.CustTown = r > 0 ? field(5) : unknown;
    c.CustVatNumber = r > 0 ? field(6) : unknown;
    c.CustIban = field(9);
    c.CustDestStreet = field(10);
    c.CustDestTown = field(11);
}

// Hands out the pointer itself by reference so that an index can install and remove itself; null
// means lookups scan the table.
const CustomerLookupIndex*& customerIndex() {
    static const CustomerLookupIndex* index = nullptr;
    return index;
}

int findCustomer(int field, const QString& key) {
    // The index's answer is final: a 0 from it is not followed by a scan.
    if (const CustomerLookupIndex* index = customerIndex()) return index->rowOf(field, key);
    const TextTable& customers = Data().Customers;
    for (int r = 1; r <= customers.rowCount(); ++r)
        if (sameText(plat::Trim(cell(customers, field, r)), key)) return r;
    return 0;
}

} // namespace

// Remembers the index active before it, so indexes can nest.
CustomerLookupIndex::CustomerLookupIndex() : outer_(customerIndex()) {
    // Texts that compare equal (CompareText) have the same key.
    const TextTable& customers = Data().Customers;
    for (int r = 1; r <= customers.rowCount(); ++r)
        for (auto [field, rows] : {std::pair{1, &byCode_}, {2, &byName_}}) {
            const QByteArray key = plat::TextSortKeyBytes(plat::Trim(cell(customers, field, r)));
            // Keeping the first row gives the same answer as the scan: with one name in rows 3 and
            // 7, both return 3.
            if (!rows->contains(key)) rows->insert(key, r);
        }
    customerIndex() = this;
}

CustomerLookupIndex::~CustomerLookupIndex() {
    // Reinstating the outer index is right only when indexes end in the reverse order of their
    // creation, as local objects do.
    customerIndex() = outer_;
}

int CustomerLookupIndex::rowOf(int field, const QString& key) const {
    return (field == 1 ? byCode_ : byName_).value(plat::TextSortKeyBytes(key), 0);
}

QString CaseIgnoredKey(QStringView text) {
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the 16-bit range is folded as a whole pair, since its halves have no
        // case of their own; an unpaired half takes the other branch.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            key.append(
                QChar::fromUcs4(QChar::toCaseFolded(QChar::surrogateToUcs4(c, text.at(i + 1)))));
            ++i;
        } else {
            key.append(c.toCaseFolded());
        }
    }
    return key;
}

int FindCustomerByName(const QString& name) {
    const int r = findCustomer(2, name);
    // Filled before the warning, so the previous customer's values are already gone while the
    // message is open.
    fillCurrentCustomer(r);
    if (r == 0)
        plat::MsgBox(QStringLiteral("Il cliente ") + name +
                         QStringLiteral(" non è stato trovato..."),
                     plat::vbExclamation);
    return r;
}

int LookUpCustomerByCode(const QString& code, const QString& name) {
    const QString key = plat::Trim(code);
    // The name serves only when the code is blank; a code that is not found does not fall back to
    // it.
    const int r = key.isEmpty() ? findCustomer(2, name) : findCustomer(1, key);
    fillCurrentCustomer(r);
    return r;
}

int FindCustomerByCode(const QString& code, const QString& name) {
    const QString key = plat::Trim(code);
    // Leaves the warning to the lookup by name, which mentions no code.
    if (key.isEmpty()) return FindCustomerByName(name);
    const int r = LookUpCustomerByCode(key, name);
    if (r == 0)
        plat::MsgBox(QStringLiteral("Il cliente ") + name + QStringLiteral(" (codice ") + key +
                         QStringLiteral(") non è stato trovato..."),
                     plat::vbExclamation);
    return r;
}

void LookupSupplierLotCode(const QString& supplierName, bool autoLots) {
    if (!autoLots) return;
    CurrentRecords& c = Current();
    const TextTable& suppliers = Data().Suppliers;
    for (int r = 1; r <= suppliers.rowCount(); ++r) {
        if (sameText(cell(suppliers, 2, r), supplierName)) {
            c.LookupResult = cell(suppliers, 8, r);
            return;
        }
    }
    // Unknown supplier: no lot code, rather than the one of the supplier
    // looked up before.
    c.LookupResult.clear();
}

void LookupSupplierLotCode(const QString& supplierName) {
    LookupSupplierLotCode(supplierName, Settings().AutoLots != 0);
}

QString TextBeforeMarker(const QString& text, const QString& marker) {
    // Positions count from 1: for "abc  #x" and marker "#" this is 6, so the five characters
    // before it are kept and trimmed to "abc".
    const int at = plat::InStr(text, marker, 1, true);
    if (at == 0) return text;
    return plat::Trim(plat::Left(text, at - 1));
}

QString StripParenthesisSuffix(const QString& text) {
    QString name = plat::Trim(text);
    const int open = plat::InStr(name, QStringLiteral("("));
    if (open > 0) {
        name = plat::Trim(plat::Left(name, open - 1));
        for (int i = 0; i < 3 && name.endsWith(u')'); ++i)
            name.chop(1);
    }
    return name;
}

QString WithoutPrintMarks(const QString& reference) {
    static const QRegularExpression marks(QStringLiteral("\\s*\\((?:ds|ddt)\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Works on a copy because remove() edits in place; the final trim also drops the blank left
    // behind by a mark at the start.
    return QString(reference).remove(marks).trimmed();
}

// For "a", TAB, "b", TAB the scan starts at "b", so the result is "b" with its TAB and the line
// becomes "a". Without a TAB to cut at, the line keeps its length, so a caller's loop cannot wait
// for it to become empty.
QStringView PopLastField(QStringView& line) {
    // A TAB in the last position is not looked at.
    for (qsizetype i = line.size() - 2; i >= 0; --i) {
        if (line.at(i) == u'\t') {
            // Taken before the truncation, after which the line no longer reaches this text.
            const QStringView last = line.mid(i + 1);
            line.truncate(i);
            return last;
        }
    }
    return line;
}

QString PopLastField(QString& line) {
    QStringView rest(line);
    // Copied out before the line is cut, because the view points into the line's own storage.
    const QString last = PopLastField(rest).toString();
    line.truncate(rest.size());
    return last;
}

QString CountOf(qint64 count, const QString& one, const QString& many) {
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

QString ListInWords(const QStringList& items) {
    // value(0) gives empty text for an empty list, where first() would need an item.
    if (items.size() <= 1) return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           items.last();
}
