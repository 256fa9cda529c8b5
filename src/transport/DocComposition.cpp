#include "transport/DocComposition.h"

#include "core/Numbering.h"
#include "core/RegistryIndexes.h"
#include "platform/Parallel.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"
#include "store/RecordFields.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"
#include "transport/DocNumbers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

bool startsWithA(const QString& zone) {
    return zone.startsWith(QLatin1Char('A'), Qt::CaseInsensitive);
}

QString rowKey(const TextRow& row) {
    return DocumentKey(row.value(DayField::CustomerCode - 1),
                       row.value(DayField::CustomerName - 1));
}

QString documentKey(const TextTable& documents, int r) {
    const QString code =
        documents.fieldCount() >= DocListField::Code ? documents(DocListField::Code, r) : QString();
    return DocumentKey(code, documents(DocListField::Customer, r));
}

} // namespace

double RowPrice(const TextRow& row) {
    return SaleNumberOr0(row.value(DayField::Price - 1));
}

TextTable DocumentWindowRows(const TextTable& dayBookRows) {
    // A copy of the rows (shared until one is changed), in customer order.
    TextTable rows = dayBookRows;
    SortTableBy1Column(rows, DayField::CustomerName);
    // Credit notes leave in one pass; a table never loses its last row, so
    // a day of credit notes only keeps its first row.
    auto& all = rows.rows();
    std::vector<TextRow> kept;
    kept.reserve(all.size());
    for (TextRow& row : all)
        if (!IsCreditNoteRow(row)) kept.push_back(std::move(row));
    if (kept.empty() && !all.empty()) kept.push_back(std::move(all.front()));
    all = std::move(kept);
    return rows;
}

QString DocumentKey(const QString& code, const QString& name) {
    const QString c = CustomerCodeKey(code);
    if (!c.isEmpty()) return QStringLiteral("c:") + c;
    return QStringLiteral("n:") + plat::Trim(name).toCaseFolded();
}

TextTable BuildDocumentList(const TextTable& windowRows) {
    TextTable documents = EmptyDocumentTable();
    QSet<QString> listed;
    int count = 0;
    for (int r = windowRows.rowCount(); r >= 1; --r) {
        const TextRow& row = windowRows.row(r);
        if (!(RowPrice(row) > 0)) continue;
        const QString key = rowKey(row);
        if (listed.contains(key)) continue;
        listed.insert(key);
        ++count;
        if (count > 1) documents.resizeRows(count);
        documents(DocListField::Customer, count) = row.value(DayField::CustomerName - 1);
        documents(DocListField::Number, count) = row.value(DayField::TransportDocNumber - 1);
        documents(DocListField::Code, count) = plat::Trim(row.value(DayField::CustomerCode - 1));
    }
    return documents;
}

CustomerRowIndex::CustomerRowIndex(const TextTable& windowRows) {
    for (int r = 1; r <= windowRows.rowCount(); ++r)
        rows_[rowKey(windowRows.row(r))].push_back(r);
}

const std::vector<int>& CustomerRowIndex::rowsOf(const QString& key) const {
    static const std::vector<int> none;
    const auto it = rows_.constFind(key);
    return it == rows_.constEnd() ? none : it.value();
}

TextTable DocumentRows(const TextTable& windowRows, const CustomerRowIndex& index,
                       const QString& key) {
    const int fields = windowRows.fieldCount() > 0 ? windowRows.fieldCount() : DayField::Count;
    TextTable rows(fields, 0);
    const std::vector<int>& mine = index.rowsOf(key);
    rows.rows().reserve(mine.size());
    for (int r : mine)
        if (r <= windowRows.rowCount()) rows.appendRow(windowRows.row(r));
    if (rows.isEmpty()) rows.resizeRows(1);
    return rows;
}

TextTable CollectDocumentRows(TextTable& windowRows, const CustomerRowIndex& index,
                              const QString& key, const QString& typed, const QString& listed,
                              bool* changed) {
    bool numberChanged = false;
    if (typed.compare(listed, Qt::CaseInsensitive) != 0)
        for (int r : index.rowsOf(key))
            if (r <= windowRows.rowCount()) {
                windowRows(DayField::TransportDocNumber, r) = typed;
                numberChanged = true;
            }
    if (changed) *changed = numberChanged;
    return DocumentRows(windowRows, index, key);
}

CompositionRegistries::CompositionRegistries(const TextTable* zones, const TextTable* suppliers) {
    if (zones && zones->fieldCount() >= ZoneField::FaoArea)
        for (int r = 1; r <= zones->rowCount(); ++r) {
            const QString key = CaseIgnoredKey((*zones)(ZoneField::Zone, r));
            if (!zoneAreas_.contains(key)) zoneAreas_.insert(key, (*zones)(ZoneField::FaoArea, r));
        }
    if (suppliers && suppliers->fieldCount() >= SupplierField::PostcodeTown)
        for (int r = 1; r <= suppliers->rowCount(); ++r) {
            const QString name = plat::Trim((*suppliers)(SupplierField::Name1, r)).toCaseFolded();
            if (!supplierRows_.contains(name)) supplierRows_.insert(name, r);
        }
}

int CompositionRegistries::supplierRow(const QString& trimmedName) const {
    return supplierRows_.value(trimmedName.toCaseFolded(), 0);
}

QString CompositionRegistries::faoArea(const QString& zone) const {
    return zoneAreas_.value(CaseIgnoredKey(zone), zone);
}

QString FaoAreaOfZone(const QString& zone, const TextTable& zones) {
    for (int r = 1; r <= zones.rowCount(); ++r)
        if (zones.fieldCount() >= ZoneField::FaoArea &&
            zones(ZoneField::Zone, r).compare(zone, Qt::CaseInsensitive) == 0)
            return zones(ZoneField::FaoArea, r);
    return zone;
}

QString ProductionOfZone(const QString& zone) {
    const QString z = plat::Trim(zone);
    const bool farmed = z.startsWith(QLatin1Char('C'), Qt::CaseInsensitive) ||
                        z.contains(QStringLiteral("acquacoltura"), Qt::CaseInsensitive) ||
                        z.contains(QStringLiteral("acquicoltura"), Qt::CaseInsensitive) ||
                        z.contains(QStringLiteral("allevat"), Qt::CaseInsensitive);
    return farmed ? QStringLiteral("allevato") : QStringLiteral("pescato");
}

namespace {

// The supplier's line from registry row `row` (0: the name alone).
QString supplierLineFrom(const QString& name, const TextTable* suppliers, int row) {
    QString line = QStringLiteral("Fornitore: ") + name;
    if (row == 0) return line;
    for (int f : {SupplierField::Street, SupplierField::PostcodeTown}) {
        const QString part = plat::Trim((*suppliers)(f, row));
        if (!part.isEmpty()) line += QStringLiteral(", ") + part;
    }
    return line;
}

bool addressesSuppliers(const TextTable* suppliers) {
    return suppliers && suppliers->fieldCount() >= SupplierField::PostcodeTown;
}

// The suppliers' lines of one composition: the registry's rows by name
// (blanks around and letter case aside, the first row of a name), and each
// line made once.
class SupplierLines {
public:
    SupplierLines(const TextTable* suppliers, const CompositionRegistries* registries)
        : suppliers_(suppliers), registries_(registries) {
        if (!registries_) registries_ = &own_.emplace(nullptr, suppliers);
    }
    QString lineOf(const QString& supplierName) {
        const QString name = plat::Trim(supplierName);
        auto it = lines_.constFind(name);
        if (it == lines_.constEnd())
            it = lines_.insert(name, supplierLineFrom(name, suppliers_,
                                                      addressesSuppliers(suppliers_)
                                                          ? registries_->supplierRow(name)
                                                          : 0));
        return *it;
    }

private:
    const TextTable* suppliers_;
    const CompositionRegistries* registries_;
    std::optional<CompositionRegistries> own_;
    QHash<QString, QString> lines_;
};

} // namespace

QString SupplierLine(const QString& supplierName, const TextTable* suppliers) {
    return SupplierLines(suppliers, nullptr).lineOf(supplierName);
}

QString SupplierAddressOfLine(const QString& line, const QString& supplierName) {
    const QString named = supplierLineFrom(plat::Trim(supplierName), nullptr, 0);
    return line.startsWith(named) ? line.mid(named.size()) : QString();
}

namespace {

// The customer's rows grouped for the document's lines: species, price, lot,
// merge codes and supplier equal make one line, with the weights and
// packages added and the other fields of the first row (GroupTableRows, on
// the merge codes joined with the supplier). The grouping works on a table
// of its keys and sums and each row's place alone, so the rows stay as they
// lie (a row read from the day file is not turned into a list of its texts)
// and only a line whose sums change gets texts of its own.
TextTable groupedLines(const TextTable& customerRows) {
    enum { Species = 1, Price, Lot, MergeKey, Weight, Packages, Place, Count = Place };
    const QChar joint(0x1F);
    const int n = customerRows.rowCount();
    TextTable keys(Count, n);
    for (int r = 1; r <= n; ++r) {
        const TextRow& row = customerRows.row(r);
        QStringList& k = keys.row(r).cells();
        k[Species - 1] = row.value(DayField::Species - 1);
        k[Price - 1] = row.value(DayField::Price - 1);
        k[Lot - 1] = row.value(DayField::Lot - 1);
        // The supplier joins the merge codes, so that the rows of two
        // suppliers stay two lines.
        k[MergeKey - 1] = row.value(DayField::MergeCodes - 1);
        if (row.size() >= DayField::MergeCodes)
            k[MergeKey - 1] += joint + plat::Trim(row.value(DayField::Supplier - 1));
        // Sums that are not numbers would stop the grouping; they count as
        // 0, as the line's packages and weight then do.
        for (const auto& [field, column] :
             {std::pair{int(DayField::Weight), int(Weight)}, {DayField::Packages, Packages}}) {
            double v = 0;
            k[column - 1] = row.value(field - 1);
            if (row.size() >= field && !ReadSaleNumber(k[column - 1], &v))
                k[column - 1] = QStringLiteral("0");
        }
        k[Place - 1] = QString::number(r);
    }
    GroupTableRows(keys, {Species, Price, Lot, MergeKey}, {Weight, Packages}, nullptr,
                   ReadSaleNumber);
    TextTable lines(customerRows.fieldCount(), 0);
    std::vector<TextRow>& out = lines.rows();
    out.reserve(size_t(keys.rowCount()));
    for (const TextRow& k : keys.rows()) {
        TextRow row = customerRows.row(k.at(Place - 1).toInt());
        for (const auto& [field, column] :
             {std::pair{int(DayField::Weight), int(Weight)}, {DayField::Packages, Packages}})
            if (row.size() >= field && row.view(field - 1) != FieldView(k.at(column - 1)))
                row[field - 1] = k.at(column - 1);
        out.push_back(std::move(row));
    }
    return lines;
}

} // namespace

ComposedDocument ComposeDocument(const TextTable& customerRows, const CompositionOptions& options) {
    ComposedDocument doc;
    doc.rows = groupedLines(customerRows);

    const int n = doc.rows.rowCount();
    SupplierLines supplierLines(options.suppliers, options.registries);
    doc.Packages.reserve(size_t(n));
    doc.Weights.reserve(size_t(n));
    doc.Prices.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        const TextRow& row = doc.rows.row(i);
        auto f = [&row](int field) { return row.value(field - 1); };

        bool overflow = false;
        const short packages = plat::CInt(SaleNumberOr0(f(DayField::Packages)), &overflow);
        doc.Packages.push_back(overflow ? short(0) : packages);
        doc.Weights.push_back(SaleNumberOr0(f(DayField::Weight)));
        doc.Prices.push_back(SaleNumberOr0(f(DayField::Price)));
        doc.FirstLandings.append(f(DayField::FirstLanding));
        const QString allergens = f(DayField::Allergens);
        doc.Allergens.append(allergens.startsWith(QStringLiteral("XXX"), Qt::CaseInsensitive)
                                 ? QStringLiteral("Allergeni:") + plat::Mid(allergens, 4)
                                 : QString());
        doc.LatinNames.append(plat::Trim(f(DayField::LatinName)));

        const QString fao = f(DayField::FaoCode);
        QString details = (fao.size() >= 3 ? fao + QLatin1Char(' ') : QStringLiteral("000 ")) +
                          QLatin1Char('(') + f(DayField::Family) + QStringLiteral("):");
        details += plat::Mid(f(DayField::PhysicalState), 4) + QStringLiteral(", ");
        details += plat::Mid(f(DayField::Processing), 4) + QStringLiteral(", ");
        details += plat::Mid(f(DayField::Presentation), 5) + QStringLiteral(", ");
        details += QStringLiteral("Attr.pesca=") + plat::Mid(f(DayField::FishingGear), 5);
        doc.Details.append(details);

        const QString zone = f(DayField::CatchZone);
        doc.Productions.append(ProductionOfZone(zone));
        doc.Suppliers.append(supplierLines.lineOf(f(DayField::Supplier)));
        QString zoneText = zone;
        if (startsWithA(zone) && options.faoZone)
            zoneText =
                QStringLiteral("ZonaP=") + (options.registries ? options.registries->faoArea(zone)
                                            : options.zones    ? FaoAreaOfZone(zone, *options.zones)
                                                               : zone);
        const QString origin = plat::Mid(plat::Trim(f(DayField::Origin)), 4);
        doc.Descriptions.append(f(DayField::Lot) + QStringLiteral(" - ") +
                                plat::LCase(f(DayField::Species)));
        if (startsWithA(zone)) {
            const bool farmed =
                zoneText.contains(QStringLiteral("Acquicoltura"), Qt::CaseInsensitive);
            doc.Origins.append(
                zoneText + (farmed ? QStringLiteral(" Allevato in ") : QStringLiteral(" Prov. ")) +
                origin);
        } else {
            doc.Origins.append(zoneText + QStringLiteral(", provenienza ") + origin);
        }
    }
    return doc;
}

void WriteDocumentNumbers(TextTable& dayBook, const TextTable& documents) {
    // One pass over the day book whatever the number of documents: the
    // number of each document by its key.
    QHash<QString, QString> numbers;
    for (int r = 1; r <= documents.rowCount(); ++r) {
        // A later document of the same customer writes over an earlier one.
        // A document without a number leaves one blank, as the day book
        // writes a sale waiting for its number.
        const QString& number = documents(DocListField::Number, r);
        numbers.insert(documentKey(documents, r),
                       plat::Trim(number).isEmpty() ? QStringLiteral(" ") : number);
    }
    // Each row is its own work: the rows are read side by side, and only a
    // number that changes is written (a row written takes its own texts).
    auto& rows = dayBook.rows();
    const qsizetype count = qsizetype(rows.size());
    const int pieces = plat::PieceCount(count, 2048);
    const auto firstRow = [count, pieces](int piece) { return count * piece / pieces; };
    plat::RunTasks(pieces, [&](int piece) {
        for (qsizetype r = firstRow(piece); r < firstRow(piece + 1); ++r) {
            TextRow& row = rows[size_t(r)];
            if (!(RowPrice(row) > 0)) continue;
            const auto it = numbers.constFind(rowKey(row));
            if (it == numbers.constEnd()) continue;
            constexpr int field = DayField::TransportDocNumber - 1;
            if (field < row.size() && row.view(field) == FieldView(it.value())) continue;
            row.setField(field, it.value());
        }
    });
}
