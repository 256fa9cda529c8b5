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

QStringList BuildNoteEntries(const TextTable& dayBook, bool withoutOrigin) {
    const QString separator = QString::fromUtf16(kNoteEntrySeparator);
    QStringList entries;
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
        entries.append((withoutOrigin ? QString() : origin) + separator + supplier);
        lastSupplier = supplier;
        lastOrigin = origin;
    }
    // The window's list keeps its lines in text order, case ignored.
    std::vector<std::pair<QByteArray, QString>> keyed;
    keyed.reserve(size_t(entries.size()));
    for (const QString& e : entries)
        keyed.emplace_back(plat::TextSortKeyBytes(e), e);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    entries.clear();
    for (auto& k : keyed)
        entries.append(std::move(k.second));
    if (!withoutOrigin && entries.size() > 1) {
        for (qsizetype i = entries.size() - 1; i >= 1; --i)
            if (sameText(entries[i], entries[i - 1])) entries.removeAt(i);
    }
    return entries;
}

NoteEntryParts SplitNoteEntry(const QString& entry) {
    const qsizetype at = entry.indexOf(QStringLiteral(" :::"));
    if (at < 0) return {QString(), entry.trimmed()};
    // The origin keeps the blank that starts " :::"; the supplier begins
    // after " ::: ".
    return {entry.left(at + 1), entry.mid(at + 4).trimmed()};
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
    const QString buyer = code + QStringLiteral("  ") + name;
    if (buyer.size() > 30) return buyer.left(27) + QStringLiteral("...");
    return buyer;
}

NoteLine NoteLineOf(const QStringList& row) {
    auto field = [&row](int f) { return row.value(f - 1); };
    NoteLine line;
    line.zone = NoteZoneText(field(DayField::CatchZone), field(DayField::Origin));
    line.species = field(DayField::Species).toLower().left(32);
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
