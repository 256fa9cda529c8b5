#include "core/TextHelpers.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"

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
    gCurrent = CurrentRecords{};
}

int FindCustomerByName(const QString& name) {
    CurrentRecords& c = Current();
    const QString unknown = QStringLiteral("xxxx");
    c.CustStreet = unknown;
    c.CustTown = unknown;
    c.CustVatNumber = unknown;

    const TextTable& customers = Data().Customers;
    for (int r = 1; r <= customers.rowCount(); ++r) {
        if (!sameText(plat::Trim(cell(customers, 2, r)), name)) continue;
        c.CustCode = cell(customers, 1, r);
        c.CustName = cell(customers, 2, r);
        c.CustNickname = cell(customers, 3, r);
        c.CustStreet = cell(customers, 4, r);
        c.CustTown = cell(customers, 5, r);
        c.CustVatNumber = cell(customers, 6, r);
        c.CustIban = cell(customers, 9, r);
        c.CustDestStreet = cell(customers, 10, r);
        c.CustDestTown = cell(customers, 11, r);
        return r;
    }

    // Not found: no buffer may keep the previous customer's values, or a
    // document would go out with them.
    c.CustCode.clear();
    c.CustName.clear();
    c.CustNickname.clear();
    c.CustIban.clear();
    c.CustDestStreet.clear();
    c.CustDestTown.clear();
    plat::MsgBox(QStringLiteral("Il cliente ") + name + QStringLiteral(" non è stato trovato..."),
                 plat::vbExclamation);
    return 0;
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

QString PopLastField(QString& line) {
    // A TAB in the last position is not looked at.
    for (qsizetype i = line.size() - 2; i >= 0; --i) {
        if (line.at(i) == u'\t') {
            const QString last = line.mid(i + 1);
            line.truncate(i);
            return last;
        }
    }
    return line;
}
