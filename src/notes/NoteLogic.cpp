#include "notes/NoteLogic.h"

#include "core/Numbers.h"
#include "platform/Parallel.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"
#include "store/RecordFields.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Equal texts, case ignored. Case is folded one character for one, so
// texts of different lengths differ, and texts equal as they are need no
// folding (most neighbours in a day sorted by supplier).
bool sameText(QStringView a, QStringView b) {
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

// The same for two fields read where they lie (bytes of the day file or
// texts): equal fields need no decoding.
bool sameField(FieldView a, FieldView b) {
    if (a.size() != b.size()) return false;
    if (a == b) return true;
    return a.withText([&](QStringView ta) {
        return b.withText([&](QStringView tb) { return sameText(ta, tb); });
    });
}

// Field i (0-based) of a row, or an empty text when the row has none: read
// where it lies, without a copy.
FieldView fieldView(const TextRow& row, int i) {
    return i < row.size() ? row.view(i) : FieldView();
}

// Which rows of [0, n) `mark` marks, the rows cut into runs that are looked
// at side by side: a day's rows lie all over memory, and the time goes in
// waiting for them.
std::vector<char> markRows(int n, const std::function<bool(int)>& mark) {
    std::vector<char> marks(size_t(n > 0 ? n : 0), 0);
    constexpr qint64 kMinRows = 4096;
    const int pieces = plat::PieceCount(n, kMinRows);
    plat::RunTasks(pieces, [&](int k) {
        const int from = int(qint64(n) * k / pieces), to = int(qint64(n) * (k + 1) / pieces);
        for (int r = from; r < to; ++r)
            marks[size_t(r)] = mark(r) ? 1 : 0;
    });
    return marks;
}

} // namespace

QString NoteEntryLine(const NoteEntry& entry) {
    return entry.origin + QString::fromUtf16(kNoteEntrySeparator) + entry.supplier;
}

QList<NoteEntry> BuildNoteEntries(const TextTable& dayBook, bool withoutOrigin) {
    QList<NoteEntry> entries;
    const int n = dayBook.rowCount();
    const std::vector<TextRow>& rows = dayBook.rows();
    auto supplierOf = [&](int r) { return fieldView(rows[size_t(r)], DayField::Supplier - 1); };
    auto originOf = [&](int r) { return fieldView(rows[size_t(r)], DayField::Origin - 1); };
    // Two rows' keys (supplier, or supplier, blank, origin) compared, case
    // ignored. Equal keys are equal texts, so a row's key equals the key of
    // the entry added last exactly when it equals the key of the row
    // visited before it, and each row needs a look at its neighbour only.
    auto sameKey = [&](int a, int b) {
        if (withoutOrigin) return sameField(supplierOf(a), supplierOf(b));
        if (supplierOf(a).size() == supplierOf(b).size())
            return sameField(supplierOf(a), supplierOf(b)) && sameField(originOf(a), originOf(b));
        // The blank between them may fall elsewhere in two equal keys.
        auto joined = [&](int r) {
            return supplierOf(r).toString() + QLatin1Char(' ') + originOf(r).toString();
        };
        return sameText(joined(a), joined(b));
    };
    // Rows are visited from the last to the first; before the first entry
    // the last key is the empty text (without origin; with origin the last
    // row always adds its entry).
    const std::vector<char> adds = markRows(n, [&](int r) {
        if (r == n - 1) return withoutOrigin ? !supplierOf(r).isEmpty() : true;
        return !sameKey(r, r + 1);
    });
    for (int r = n - 1; r >= 0; --r) {
        if (!adds[size_t(r)]) continue;
        entries.append(
            {withoutOrigin ? QString() : originOf(r).toString(), supplierOf(r).toString()});
    }
    // The window's list keeps its lines in text order, case ignored.
    struct Keyed {
        QByteArray key;
        NoteEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(entries.size()));
    for (NoteEntry& e : entries)
        keyed.push_back({plat::TextSortKeyBytes(NoteEntryLine(e)), std::move(e)});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    entries.clear();
    for (size_t i = 0; i < keyed.size(); ++i) {
        // With origins, an entry equal to the one before it is not listed
        // again. Origin and supplier are compared each on its own: a
        // separator inside one of them never makes two entries one.
        if (!withoutOrigin && i > 0) {
            const NoteEntry& e = keyed[i].entry;
            const NoteEntry& before = keyed[i - 1].entry;
            if (sameText(e.origin, before.origin) && sameText(e.supplier, before.supplier))
                continue;
        }
        entries.append(keyed[i].entry);
    }
    return entries;
}

TextTable CollectNoteRows(const TextTable& work, const QString& supplier, const QString& origin,
                          bool withoutOrigin, bool sortBySpecies) {
    const QString wantedOrigin = origin.trimmed();
    const std::vector<TextRow>& all = work.rows();
    // A field shorter than the text it should equal is passed over unread:
    // trimming only shortens it, and folding case keeps its length.
    auto matches = [](FieldView field, const QString& wanted) {
        return field.size() >= wanted.size() &&
               field.withText([&](QStringView text) { return sameText(text.trimmed(), wanted); });
    };
    const std::vector<char> wanted = markRows(work.rowCount(), [&](int r) {
        const TextRow& row = all[size_t(r)];
        return matches(fieldView(row, DayField::Supplier - 1), supplier) &&
               (withoutOrigin || matches(fieldView(row, DayField::Origin - 1), wantedOrigin));
    });
    TextTable rows(work.fieldCount(), 0);
    for (size_t r = 0; r < all.size(); ++r)
        if (wanted[r]) rows.appendRow(all[r]);
    SortTableBy1Column(rows, sortBySpecies ? DayField::Species : DayField::RowNumber);
    return rows;
}

QString NoteZoneText(const QString& zone, const QString& origin) {
    const QChar first = zone.isEmpty() ? QChar() : zone.at(0).toUpper();
    if (first == QLatin1Char('C') || first == QLatin1Char('B'))
        return zone.left(1) + QLatin1Char('_') + origin.trimmed().left(2);
    const qsizetype dash = zone.indexOf(QLatin1Char('-'));
    return (dash < 0 ? zone : zone.left(dash)).trimmed();
}

QString NoteBuyerText(const QString& code, const QString& name) {
    return code + QStringLiteral("  ") + name;
}

NoteLine NoteLineOf(const QStringList& row) {
    auto field = [&row](int f) { return row.value(f - 1); };
    NoteLine line;
    line.zone = NoteZoneText(field(DayField::CatchZone), field(DayField::Origin));
    line.species = field(DayField::Species).toLower();
    line.buyer = NoteBuyerText(field(DayField::CustomerCode), field(DayField::CustomerName));
    line.lot = field(DayField::Lot).trimmed().toUpper();
    line.weight = SaleNumberOr0(field(DayField::Weight));
    line.price = SaleNumberOr0(field(DayField::Price));
    line.credit = IsCreditNotePrice(field(DayField::Price));
    if (line.credit) line.creditReference = field(DayField::AccountTransportRef);
    line.supplier = field(DayField::Supplier).trimmed();
    return line;
}

NotePageShape NotePageShapeFor(bool wholeDay, bool manyCreditNotes) {
    NotePageShape shape = manyCreditNotes ? NotePageShape{15, 6} : NotePageShape{25, 7};
    if (wholeDay) {
        shape.rowsPerPage += 5;
        shape.step = 6;
    }
    return shape;
}

int NotePageCount(int rows, int rowsPerPage) {
    if (rows <= 0 || rowsPerPage <= 0) return 0;
    return (rows + rowsPerPage - 1) / rowsPerPage;
}

QList<QList<NotePrintLine>> PaginateNote(const std::vector<NoteLine>& lines, int linesPerPage,
                                         bool supplierHeadings) {
    // Three lines at least: a supplier's heading, a credit heading and its row.
    const int room = std::max(linesPerPage, supplierHeadings ? 3 : 2);
    QList<QList<NotePrintLine>> pages;
    QList<NotePrintLine> page;
    QString supplier;
    bool first = true;
    for (int i = 0; i < int(lines.size()); ++i) {
        const NoteLine& l = lines[size_t(i)];
        const bool newSupplier = supplierHeadings && (first || !sameText(l.supplier, supplier));
        // The lines this row needs: its heading lines and itself.
        auto needed = [&](bool pageStart) {
            return 1 + (l.isCredit() ? 1 : 0) +
                   (supplierHeadings && (newSupplier || pageStart) ? 1 : 0);
        };
        if (!page.isEmpty() && int(page.size()) + needed(false) > room) {
            pages.append(page);
            page.clear();
        }
        if (supplierHeadings && (newSupplier || page.isEmpty()))
            page.append({NotePrintLine::SupplierHeading, i});
        if (l.isCredit()) page.append({NotePrintLine::CreditHeading, i});
        page.append({NotePrintLine::Row, i});
        supplier = l.supplier;
        first = false;
    }
    if (!page.isEmpty()) pages.append(page);
    return pages;
}
