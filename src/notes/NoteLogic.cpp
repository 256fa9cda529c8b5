#include "notes/NoteLogic.h"

#include "core/Numbers.h"
#include "platform/Vb.h"
#include "store/RecordFields.h"
#include "store/TableHelpers.h"

#include <algorithm>

namespace {

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString NoteEntryLine(const NoteEntry& entry) {
    return entry.origin + QString::fromUtf16(kNoteEntrySeparator) + entry.supplier;
}

QList<NoteEntry> BuildNoteEntries(const TextTable& dayBook, bool withoutOrigin) {
    QList<NoteEntry> entries;
    // The key of the entry added last: supplier, or supplier, blank, origin.
    QString lastSupplier, lastOrigin;
    bool first = true;
    auto sameKey = [&](const QString& supplier, const QString& origin) {
        if (withoutOrigin) return sameText(supplier, lastSupplier);
        if (supplier.size() == lastSupplier.size())
            return sameText(supplier, lastSupplier) && sameText(origin, lastOrigin);
        // The blank between them may fall elsewhere in two equal keys.
        return sameText(supplier + QLatin1Char(' ') + origin,
                        lastSupplier + QLatin1Char(' ') + lastOrigin);
    };
    for (int r = dayBook.rowCount(); r >= 1; --r) {
        const QString& supplier = dayBook(DayField::Supplier, r);
        const QString& origin = dayBook(DayField::Origin, r);
        // Before the first entry the last key is the empty text.
        if (first ? (withoutOrigin ? supplier.isEmpty() : false) : sameKey(supplier, origin))
            continue;
        first = false;
        entries.append({withoutOrigin ? QString() : origin, supplier});
        lastSupplier = supplier;
        lastOrigin = origin;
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
    TextTable rows(work.fieldCount(), 0);
    for (const TextRow& row : work.rows()) {
        if (!sameText(row.value(DayField::Supplier - 1).trimmed(), supplier)) continue;
        if (!withoutOrigin && !sameText(row.value(DayField::Origin - 1).trimmed(), wantedOrigin))
            continue;
        rows.appendRow(row);
    }
    SortTableBy1Column(rows, sortBySpecies ? DayField::Species : DayField::RowNumber);
    return rows;
}

bool ReadNoteNumber(const QString& text, double* value) {
    return ReadSystemNumber(ToSystemDecimal(text.trimmed()), value);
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
    if (!ReadNoteNumber(field(DayField::Weight), &line.weight)) line.weight = 0;
    if (!ReadNoteNumber(field(DayField::Price), &line.price)) line.price = 0;
    if (line.price < 0) line.creditReference = field(DayField::AccountTransportRef);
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
