/*
 * Turns the texts of the registry editors' boxes into the form the registry files store, and tells
 * whether a record is still incomplete. The check functions change the list they are given: they
 * lengthen it to the record's box count, trim part of it and write normalised values back, so a
 * caller must take the boxes after the check. The customer functions further down work on the
 * shared table Data().Customers, whose rows and fields count from 1, while boxes and list lines
 * count from 0.
 */
#include "registries/RegistryRules.h"

#include "core/Globals.h"
#include "platform/Vb.h"
#include "store/Customers.h"
#include "store/RecordFields.h"
#include "store/RegistryFiles.h"

#include <algorithm>

namespace {

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void trimBoxes(QStringList& boxes, int count) {
    // Padding comes first so that boxes[0] to boxes[count - 1] exist; boxes from `count` on are
    // left untouched.
    while (boxes.size() < count)
        boxes.append(QString());
    for (int i = 0; i < count; ++i)
        boxes[i] = plat::Trim(boxes[i]);
}

} // namespace

QString FormSupplierCode(const QString& box) {
    // Rounded here so that halves go to the even neighbour before the format sees them: "6.5"
    // gives 6 and "0006", "7.5" gives 8 and "0008".
    const double code = plat::RoundHalfEven(plat::Val(box));
    return plat::Format(code, QStringLiteral("0000"));
}

bool IsSupplierVatNumber(const QString& vat) {
    return vat.size() == 11 && plat::Val(vat) > 0;
}

bool CheckSupplierFields(QStringList& boxes) {
    // The trim below pads only up to the lot code, so the full record length is ensured here.
    while (boxes.size() < kSupplierBoxes)
        boxes.append(QString());
    // The lot code and the IBAN stay as typed.
    trimBoxes(boxes, RecordBoxOf(SupplierField::LotCode));
    auto box = [&boxes](int field) -> QString& { return boxes[RecordBoxOf(field)]; };
    using namespace SupplierField;
    // Must be worked out before the code is formed: FormSupplierCode turns an empty box into
    // "0000", which would no longer count as empty.
    const bool incomplete = box(Code).isEmpty() || box(Name1).isEmpty() || box(Street).isEmpty() ||
                            box(PostcodeTown).isEmpty() || !IsSupplierVatNumber(box(VatNumber));
    box(Code) = FormSupplierCode(box(Code));
    return incomplete;
}

bool CheckCarrierFields(QStringList& boxes) {
    trimBoxes(boxes, kCarrierBoxes);
    return std::any_of(boxes.begin(), boxes.begin() + kCarrierBoxes,
                       [](const QString& box) { return box.isEmpty(); });
}

QString StoredCustomerFlag(const QString& box, const QString& flag) {
    return sameText(plat::Trim(box), flag) ? flag : QStringLiteral("-");
}

bool ValidateCustomerBoxes(QStringList& boxes) {
    while (boxes.size() < kCustomerBoxes)
        boxes.append(QString());
    // Everything after the flags stays as typed.
    trimBoxes(boxes, RecordBoxOf(CustomerField::Excluded));
    using namespace CustomerField;
    // A flag box left empty (a new customer after "Pulisci Campi") or holding
    // anything but its word is stored as "-", so every reader of the file
    // finds one of the two values it knows.
    QString& excluded = boxes[RecordBoxOf(Excluded)];
    excluded = StoredCustomerFlag(excluded, QStringLiteral("ESCLUSO"));
    QString& restaurant = boxes[RecordBoxOf(Restaurant)];
    restaurant = StoredCustomerFlag(restaurant, QStringLiteral("RISTORANTE"));
    auto box = [&boxes](int field) -> const QString& { return boxes[RecordBoxOf(field)]; };
    // The VAT box is tested by length alone, so "A1234567890" passes here although
    // IsSupplierVatNumber refuses it.
    return box(Code).isEmpty() || box(Name).isEmpty() || box(Street).isEmpty() ||
           box(PostcodeTown).isEmpty() || box(VatNumber).size() < 11;
}

QString ToggleExcludedFlag(const QString& box) {
    return box == QLatin1String("-") ? QStringLiteral("ESCLUSO") : QStringLiteral("-");
}

QString ToggleRestaurantFlag(const QString& box) {
    return box == QLatin1String("-") ? QStringLiteral("RISTORANTE") : QStringLiteral("-");
}

QString CustomerRecordText(int row) {
    const TextTable& t = Data().Customers;
    if (row < 1 || row > t.rowCount()) return QString();
    QString text;
    for (int f = 1; f <= kCustomerBoxes; ++f) {
        // A table with fewer fields than the editor gives empty lines for the rest, so a field
        // keeps its line number in the text.
        text += f <= t.fieldCount() ? t(f, row) : QString();
        if (f < kCustomerBoxes) text += Vals().NewLine;
    }
    return plat::Trim(text);
}

CustomerSearch SearchCustomerLines(const QStringList& lines, int selected, const QString& text) {
    CustomerSearch s;
    const int n = int(lines.size());
    // With 5 lines, selected 1 starts at 2 and selected 4 starts again at 0. The search does not
    // wrap, so a match above the start is not found in that call.
    if (selected < 0 || selected >= n - 1)
        s.start = 0;
    else
        s.start = selected + 1;
    const QString wanted = plat::Trim(text);
    for (int i = s.start; i < n; ++i) {
        if (lines[i].contains(wanted, Qt::CaseInsensitive)) {
            s.found = i;
            break;
        }
    }
    return s;
}

bool SortCustomersAndSave(short field) {
    SortCustomerTable(field, false);
    // Copied between the two sorts: the rows already have the new order, and the nicknames are not
    // yet changed.
    TextTable typed = Data().Customers;
    // The refill writes "zz" into empty nicknames for the long form; the
    // table goes back to what was typed once the list shows the lines.
    SortCustomerTable(field, true);
    Data().Customers = std::move(typed);

    const TextTable& t = Data().Customers;
    QStringList lines;
    lines.reserve(t.rowCount());
    for (int r = 1; r <= t.rowCount(); ++r) {
        const TextRow& row = t.row(r);
        bool empty = true;
        for (int i = 0; i < row.size() && empty; ++i)
            empty = row.view(i).isEmpty();
        if (empty) continue; // an empty line of the file, not a record
        lines.append(RecordLine(row));
    }
    return WriteRegistryFile(Paths().CustomersFilePath, lines);
}

QStringList& CustomCodeAgents() {
    // Runs once, on the first call. The reset callback calls CustomCodeAgents() itself, so it may
    // run only after this initialiser has returned.
    static QStringList agents = [] {
        registerStateReset([] {
            CustomCodeAgents() = {QStringLiteral("00117"), QStringLiteral("00203")};
        });
        return QStringList{QStringLiteral("00117"), QStringLiteral("00203")};
    }();
    return agents;
}

bool IsCustomCodeAgent(const QString& agentCode) {
    // Only the argument is trimmed; an entry put into the list with blanks around it would not
    // match.
    const QString code = plat::Trim(agentCode);
    for (const QString& a : CustomCodeAgents())
        if (sameText(a, code)) return true;
    return false;
}
