/*
 * Looks up the registries and reference lists held in Data() and turns lot and allergen texts into
 * their next form. LookupSourceOf first picks the table or list behind a box, and LookupEntries
 * then filters it by the typed text. The fill-in functions share one linear search that compares
 * the whole field, so the first matching row wins when texts repeat. AssignAutomaticLots is the
 * one function here that changes the tables: it rewrites lots in the day book.
 */
#include "editor/EditorLookups.h"

#include "core/Dates.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "editor/EntryRules.h"

#include <vector>

namespace {

using namespace box;

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Rows and fields are counted from 1, the cells inside a row from 0, hence the minus one.
QString cell(const TextTable& t, int field, int row) {
    return t.row(row).value(field - 1);
}

// The first row whose field `field` equals `text` (case ignored, nothing
// trimmed); 0 when none.
int firstRowWith(const TextTable& t, int field, const QString& text) {
    // Since rows start at 1, 0 is free to mean "no row", and callers test the result as a
    // condition.
    for (int r = 1; r <= t.rowCount(); ++r)
        if (sameText(cell(t, field, r), text)) return r;
    return 0;
}

// Field `field` of the first row whose field `matchField` equals `text`;
// nothing when no row does.
std::optional<QString> fieldOfFirstRowWith(const TextTable& t, int matchField, const QString& text,
                                           int field) {
    // A row that is found but has an empty field gives an optional holding an empty text, not
    // nullopt; callers that need a real value must test both.
    if (const int r = firstRowWith(t, matchField, text)) return cell(t, field, r);
    return std::nullopt;
}

} // namespace

std::optional<LookupSource> LookupSourceOf(int b, const QString& typed) {
    // Each box with a list: its table and field, or its one-column list; the
    // character its entries are compared from; the list's width in boxes.
    struct SourceRow {
        int box;
        // Pointers to members let the table be constexpr: each row names a member, and the object
        // is supplied below by Data(). In every row exactly one of `table` and `items` is set.
        const TextTable DataTables::*table;
        int field;
        const QStringList DataTables::*items;
        int compareFrom;
        int widthFactor;
    };
    static constexpr SourceRow kSources[] = {
        {Supplier, &DataTables::Suppliers, 2, nullptr, 1, 1},
        {CustomerName, &DataTables::Customers, 2, nullptr, 1, 1},
        {CustomerCode, &DataTables::Customers, 1, nullptr, 1, 1},
        {Species, &DataTables::Species, 2, nullptr, 1, 1},
        {Zone, &DataTables::Zones, 1, nullptr, 1, 2},
        {Origin, nullptr, 0, &DataTables::Origins, 1, 2},
        {FishingGear, nullptr, 0, &DataTables::FishingGears, 5, 2},
        {Size, nullptr, 0, &DataTables::Sizes, 5, 1},
        {PhysicalState, nullptr, 0, &DataTables::PhysicalStates, 5, 1},
        {Processing, nullptr, 0, &DataTables::Processings, 5, 1},
        {Presentation, nullptr, 0, &DataTables::Presentations, 5, 1},
        {FirstLanding, nullptr, 0, &DataTables::Boats, 1, 1},
    };
    const DataTables& d = Data();
    for (const SourceRow& row : kSources) {
        if (row.box != b) continue;
        LookupSource s;
        // The source points into Data() and copies no entries, so it is of use only while that
        // table stays in place.
        if (row.table) s.table = &(d.*row.table);
        s.field = row.field;
        if (row.items) s.items = &(d.*row.items);
        s.compareFrom = row.compareFrom;
        s.widthFactor = row.widthFactor;
        // Typing "37" finds a zone with 37 in the middle of its text, while a word must begin the
        // text. The empty check comes first because at(0) needs a character.
        if (b == Zone) {
            const QString t = typed.trimmed();
            s.anywhere = !t.isEmpty() && t.at(0) >= u'0' && t.at(0) <= u'9';
        }
        return s;
    }
    return std::nullopt;
}

QStringList LookupEntries(const LookupSource& s, const QString& typed, bool all) {
    const QString text = all ? QString() : typed.trimmed();
    QStringList out;
    if (s.table) {
        const TextTable& t = *s.table;
        out.reserve(t.rowCount());
        for (const TextRow& row : t.rows()) {
            // A row too short to have the field is skipped, since at() must not be given an index
            // past the end.
            if (s.field < 1 || s.field > row.size()) continue;
            const QString& f = row.at(s.field - 1);
            // Searching anywhere leaves out blank cells explicitly: with `all` the searched text
            // is empty, and containment alone would not exclude them.
            const bool match = s.anywhere ? (!f.isEmpty() && f.contains(text, Qt::CaseInsensitive))
                                          : f.startsWith(text, Qt::CaseInsensitive);
            if (match) out.append(f);
        }
        if (out.isEmpty() && (s.anywhere || !text.isEmpty())) out.append(kNotFoundText);
        return out;
    }
    if (s.items) {
        const QStringList& items = *s.items;
        out.reserve(items.size());
        // The offset counted from 0: for compareFrom 5 it is 4, so "GNS Reti da posta" has its
        // code in the first four characters and its description from "R" on. Offset 0 means there
        // is no code, and the first pass is skipped.
        const int from = s.compareFrom - 1;
        // A list of coded entries ("GNS Reti da posta") is searched by its
        // descriptions, but the agent may know the code: an entry whose code
        // (or whole text) is the typed text comes first.
        std::vector<bool> listed(size_t(items.size()), false);
        if (from > 0 && !text.isEmpty()) {
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QString& item = items[i];
                if (QStringView(item).left(from).trimmed().compare(text, Qt::CaseInsensitive) ==
                        0 ||
                    sameText(item.trimmed(), text)) {
                    out.append(item);
                    // Marks the entry so that the second pass does not list it again when its
                    // description also begins with the typed text.
                    listed[size_t(i)] = true;
                }
            }
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString& item = items[i];
            if (listed[size_t(i)]) continue;
            if (text.isEmpty() || QStringView(item).mid(from).startsWith(text, Qt::CaseInsensitive))
                out.append(item);
        }
        if (out.isEmpty() && !text.isEmpty()) out.append(kNotFoundText);
    }
    return out;
}

std::optional<QString> CustomerCodeForName(const QString& name) {
    return fieldOfFirstRowWith(Data().Customers, CustomerField::Name, name, CustomerField::Code);
}

std::optional<QString> CustomerNameForCode(const QString& code) {
    return fieldOfFirstRowWith(Data().Customers, CustomerField::Code, code, CustomerField::Name);
}

std::optional<QString> CustomerCodeForCustomCode(const QString& customCode) {
    return fieldOfFirstRowWith(Data().Customers, CustomerField::CustomCode, customCode.trimmed(),
                               CustomerField::Code);
}

std::optional<SpeciesFill> SpeciesFillFor(const QString& description) {
    const TextTable& t = Data().Species;
    const int r = firstRowWith(t, SpeciesField::Description, description);
    if (!r) return std::nullopt;
    namespace F = SpeciesField;
    // The values are matched to SpeciesFill by position alone. All are QStrings, so a swapped pair
    // would still compile: keep this order equal to the order of the struct's members.
    return SpeciesFill{cell(t, F::VatRate, r),     cell(t, F::LatinName, r),
                       cell(t, F::Family, r),      cell(t, F::OldMarketCode, r),
                       cell(t, F::InvoiceName, r), cell(t, F::NumericCode, r),
                       cell(t, F::FaoCode, r)};
}

std::optional<QString> SupplierLotCodeFor(const QString& name) {
    return fieldOfFirstRowWith(Data().Suppliers, SupplierField::Name1, name,
                               SupplierField::LotCode);
}

QString LotDoubleClickText(const QString& lotBox, const QString& prefix, const QDate& today) {
    const QString ymd = today.toString(QStringLiteral("yyMMdd"));
    const QString box = lotBox.trimmed();
    // With today as 240305 and prefix "AB", a box ending in 240305 becomes "AB050324"; the next
    // double click no longer finds 240305 at the end and gives "AB240305" again.
    const bool alreadyYmd = box.size() >= 6 && sameText(box.right(6), ymd);
    return prefix + (alreadyYmd ? today.toString(QStringLiteral("ddMMyy")) : ymd);
}

QString ShiftedLotText(const QString& lotBox, bool later, const QString& prefix) {
    // Whatever stands before the last six characters is discarded and replaced by `prefix`:
    // "XY240305" moved later with prefix "AB" becomes "AB240306".
    const QString date = lotBox.right(6);
    QString shifted;
    if (later)
        NextDayText(date, shifted, QStringLiteral("yymmdd"));
    else
        PreviousDayText(date, shifted, QStringLiteral("yymmdd"));
    return prefix + shifted;
}

QString NextAllergenText(const QString& text) {
    static const QString cycle[] = {QStringLiteral("-"), QStringLiteral("Assenti"),
                                    QStringLiteral("Presenti"),
                                    QStringLiteral("PESCE - MOLLUSCHI - CROSTACEI")};
    const QString t = text.trimmed();
    // The last text (index 3) goes back to index 1, so "-" is only a starting point and never
    // returns. Matching ignores case and outer blanks, but the result has the spelling of the
    // table.
    for (int i = 0; i < 4; ++i)
        if (sameText(t, cycle[i])) return cycle[i == 3 ? 1 : i + 1];
    return text;
}

AutoLotsResult AssignAutomaticLots(const QString& lotDate) {
    AutoLotsResult result;
    TextTable& t = Data().DayBookTable;
    for (int r = 1; r <= t.rowCount(); ++r) {
        const QString supplier = cell(t, DayField::Supplier, r).trimmed();
        const std::optional<QString> code = SupplierLotCodeFor(supplier);
        if (!code || code->isEmpty()) {
            // Set even when the supplier text is empty, so callers must test whether the optional
            // has a value, not its text. If the third row stops the work, rowsDone is 2.
            result.supplierWithoutCode = supplier;
            return result;
        }
        // This shared value is overwritten at each row; afterwards it holds the code of the last
        // row that got a lot.
        Current().LookupResult = *code;
        t(DayField::Lot, r) = *code + lotDate;
        ++result.rowsDone;
    }
    return result;
}
