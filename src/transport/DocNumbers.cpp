#include "transport/DocNumbers.h"

#include "core/Globals.h"
#include "core/Numbering.h"
#include "platform/Vb.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/TableHelpers.h"
#include "store/YearLedger.h"
#include "transport/DocComposition.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

bool holds(const QString& text, const QString& marker) {
    return text.contains(marker, Qt::CaseInsensitive);
}

// One document while the check works on the numbers: its row of the table,
// whether it waits for a free number (the placeholder: missing, not above
// zero, below the first number or the second of a double) and otherwise
// the whole value of its number. The placeholder is a state of its own,
// never a number, so a document really numbered 999 keeps 999 and a first
// number above 999 is never undercut by it.
struct Entry {
    TextRow row;
    bool waiting = false;
    qint64 whole = 0;
};

QString numberText(const Entry& e) {
    return e.row.at(DocListField::Number - 1);
}

// The check's order: numbered documents by value, of equal values the
// printed one first (its number is on paper), then by text (case ignored:
// "007 (ddt)" before "007 (ds)"), then the waiting ones.
bool checkBefore(const Entry& a, const Entry& b) {
    if (a.waiting != b.waiting) return b.waiting;
    if (a.waiting) return false;
    if (a.whole != b.whole) return a.whole < b.whole;
    const bool printedA = NumberPrinted(numberText(a));
    if (printedA != NumberPrinted(numberText(b))) return printedA;
    return numberText(a).compare(numberText(b), Qt::CaseInsensitive) < 0;
}

QString docKey(const TextRow& r) {
    return DocumentKey(r.value(DocListField::Code - 1), r.value(DocListField::Customer - 1));
}

// A number text's number when it carries one above zero.
std::optional<qint64> validNumber(const QString& text) {
    const std::optional<qint32> v = DocumentNumberValue(text);
    if (!v || *v < 1) return std::nullopt;
    return *v;
}

// The document gets `number` and loses its markers.
void giveNumber(Entry& e, qint64 number) {
    e.row[DocListField::Number - 1] = ThreeDigits(number);
    e.waiting = false;
    e.whole = number;
}

} // namespace

QString DsMarker(const QString& text) {
    return holds(text, QStringLiteral("(ds)")) ? QStringLiteral("(ds)") : QString();
}

QString DdtMarker(const QString& text) {
    return holds(text, QStringLiteral("(ddt)")) ? QStringLiteral("(ddt)") : QString();
}

QString ThreeDigits(qint64 number) {
    return ShownNumberText(IssuedKind::TransportDoc, qint32(number));
}

namespace {

// A document number as the list writes it: its digits, a blank and the
// print markers `text` holds ("012 (ds)(ddt)", or "012 " without any).
QString numberWithMarkers(qint64 value, const QString& text) {
    return ThreeDigits(value) + QLatin1Char(' ') + DsMarker(text) + DdtMarker(text);
}

} // namespace

QString TypedNumberText(const QString& typed) {
    const QString t = plat::Trim(typed);
    const std::optional<qint64> value = validNumber(t);
    if (!value) return QString();
    return numberWithMarkers(*value, t);
}

QString NormalisedNumberText(const QString& text) {
    const QString t = plat::Trim(text);
    const std::optional<qint64> value = validNumber(t);
    if (!value) return text;
    return plat::Trim(numberWithMarkers(*value, t));
}

QString DocumentListLine(const TextTable& documents, int row) {
    const QString name = documents(DocListField::Customer, row) + QString(60, QLatin1Char(' '));
    return name.left(50) + QStringLiteral(" |  ") + documents(DocListField::Number, row);
}

QStringList TransportListLines(const TextTable& documents) {
    QStringList lines;
    lines.reserve(documents.rowCount());
    for (int r = 1; r <= documents.rowCount(); ++r)
        lines.append(DocumentListLine(documents, r));
    return lines;
}

QStringList TransportNumbersOfOthers(const TextTable& documents, bool transportDoc) {
    QList<NumberClaim> claims;
    for (int r = 1; r <= documents.rowCount(); ++r) {
        const QString name = documents(DocListField::Customer, r).trimmed();
        const QString code = documents(DocListField::Code, r).trimmed();
        claims.append({IssuedKind::TransportDoc,
                       DocumentNumberValue(documents(DocListField::Number, r)).value_or(0),
                       code.isEmpty() ? name : code, name, !transportDoc});
    }
    return OtherPartyOfEachClaim(claims);
}

TextTable EmptyDocumentTable() {
    return TextTable(DocListField::Count, 1);
}

void SortDocumentList(TextTable& documents, int column, bool ascending) {
    if (documents.rowCount() < 2) return;
    SortTableBy1Column(documents, column);
    if (!ascending) std::reverse(documents.rows().begin(), documents.rows().end());
}

void SortDocumentsByNumberValue(TextTable& documents) {
    auto& rows = documents.rows();
    std::stable_sort(rows.begin(), rows.end(), [](const TextRow& a, const TextRow& b) {
        const QString ta = a.at(DocListField::Number - 1);
        const QString tb = b.at(DocListField::Number - 1);
        const qint32 va = DocumentNumberValue(ta).value_or(0);
        const qint32 vb = DocumentNumberValue(tb).value_or(0);
        if (va != vb) return va < vb;
        return ta.compare(tb, Qt::CaseInsensitive) < 0;
    });
}

void CheckNumbering(TextTable& documents, qint64 first) {
    if (documents.rowCount() < 1 || first < 1) return;
    std::vector<Entry> entries;
    entries.reserve(size_t(documents.rowCount()));
    for (const TextRow& r : documents.rows()) {
        Entry e;
        e.row = r;
        QString& number = e.row[DocListField::Number - 1];
        number = NormalisedNumberText(number);
        const std::optional<qint64> value = validNumber(number);
        e.waiting = !value || *value < first;
        e.whole = e.waiting ? 0 : *value;
        entries.push_back(std::move(e));
    }
    std::stable_sort(entries.begin(), entries.end(), checkBefore);

    // Doubles: the second of two equal numbers waits for a free number. It
    // joins the waiting documents in front of those already there.
    size_t firstWaiting = size_t(
        std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.waiting; }) -
        entries.begin());
    for (size_t i = 0; i + 1 < firstWaiting;) {
        if (entries[i].whole != entries[i + 1].whole) {
            ++i;
            continue;
        }
        Entry doubled = std::move(entries[i + 1]);
        doubled.waiting = true;
        entries.erase(entries.begin() + ptrdiff_t(i + 1));
        --firstWaiting;
        entries.insert(entries.begin() + ptrdiff_t(firstWaiting), std::move(doubled));
    }

    // The run starts at the first number: when no document holds it, the
    // last one (a waiting document, else the highest number, which lies
    // above the run) takes it.
    if (entries.front().waiting || entries.front().whole != first) {
        Entry moved = std::move(entries.back());
        entries.pop_back();
        giveNumber(moved, first);
        entries.insert(entries.begin(), std::move(moved));
    }
    // Gaps: the last document moves into the first gap, until the numbers
    // run unbroken. Only waiting documents and numbers above the final run
    // ever move, so a number inside the run stays with its document.
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        const qint64 next = entries[i].whole + 1;
        if (!entries[i + 1].waiting && entries[i + 1].whole == next) continue;
        Entry moved = std::move(entries.back());
        entries.pop_back();
        giveNumber(moved, next);
        entries.insert(entries.begin() + ptrdiff_t(i + 1), std::move(moved));
    }

    auto& rows = documents.rows();
    for (size_t i = 0; i < entries.size(); ++i)
        rows[i] = std::move(entries[i].row);
}

void NumberDocumentsFrom(TextTable& documents, qint64 first) {
    for (int r = 1; r <= documents.rowCount(); ++r) {
        QString& number = documents(DocListField::Number, r);
        const qint64 given = first + r - 1;
        if (validNumber(number) == given)
            number = NormalisedNumberText(number);
        else
            number = ThreeDigits(given);
    }
}

bool NumberPrinted(const QString& text) {
    return text.contains(QLatin1Char('('));
}

QString TransportKindNoun(bool transportDoc) {
    return KindNoun(IssuedKind::TransportDoc, !transportDoc);
}

QString DocumentNamed(const TextTable& documents, int row, const std::optional<QString>& numberText,
                      bool transportDoc) {
    QString kind = TransportKindNoun(transportDoc);
    kind[0] = kind[0].toUpper();
    const QString number =
        plat::Trim(numberText ? *numberText : documents(DocListField::Number, row));
    const QString name = plat::Trim(documents(DocListField::Customer, row));
    const QString code = documents.fieldCount() >= DocListField::Code
                             ? plat::Trim(documents(DocListField::Code, row))
                             : QString();
    return kind + QLatin1Char(' ') + (number.isEmpty() ? QStringLiteral("senza numero") : number) +
           QStringLiteral(" del ") + Day().DayDateText + QStringLiteral(" per ") + name +
           (code.isEmpty() ? QString() : QStringLiteral(" (") + code + QLatin1Char(')'));
}

QStringList PrintedNumberChanges(const TextTable& before, const TextTable& after,
                                 bool transportDoc) {
    QHash<QString, QString> afterNumbers;
    for (const TextRow& r : after.rows())
        afterNumbers.insert(docKey(r), r.value(DocListField::Number - 1));
    // A document the register holds as printed for the day is printed even
    // where its print mark did not reach the day file (a stop between the
    // register and the mark).
    const QList<IssuedDocument> issued = IssuedDocumentsOfDay(Day().DayKey);
    const auto registered = [&issued](const TextRow& r, std::optional<qint64> number) {
        if (!number) return false;
        const QString code = plat::Trim(r.value(DocListField::Code - 1));
        const QString name = plat::Trim(r.value(DocListField::Customer - 1));
        return std::any_of(issued.begin(), issued.end(), [&](const IssuedDocument& d) {
            const QString party = d.party.trimmed();
            return d.kind == IssuedKind::TransportDoc && d.number == *number &&
                   (party.compare(code.isEmpty() ? name : code, Qt::CaseInsensitive) == 0);
        });
    };
    QStringList changes;
    for (const TextRow& r : before.rows()) {
        const QString was = plat::Trim(r.value(DocListField::Number - 1));
        if (!NumberPrinted(was) && !registered(r, validNumber(was))) continue;
        const auto it = afterNumbers.constFind(docKey(r));
        if (it == afterNumbers.constEnd()) continue;
        const std::optional<qint64> from = validNumber(was);
        const std::optional<qint64> to = validNumber(it.value());
        if (!from || from == to) continue;
        TextTable one(DocListField::Count, 0);
        one.appendRow(r.toList());
        changes.append(DocumentNamed(one, 1, std::nullopt, transportDoc) +
                       (to ? QStringLiteral(": diventa ") + ThreeDigits(*to)
                           : QStringLiteral(": resta senza numero")));
    }
    return changes;
}

QList<qint64> NumbersGivenAnew(const TextTable& before, const TextTable& after) {
    QSet<qint64> held;
    for (const TextRow& r : before.rows())
        if (const auto v = validNumber(r.value(DocListField::Number - 1))) held.insert(*v);
    QList<qint64> anew;
    for (const TextRow& r : after.rows())
        if (const auto v = validNumber(r.value(DocListField::Number - 1)); v && !held.contains(*v))
            anew.append(*v);
    std::sort(anew.begin(), anew.end());
    return anew;
}

QString PrintMarker(bool transportDoc) {
    return transportDoc ? QStringLiteral(" (ddt)") : QStringLiteral(" (ds)");
}

bool MarkDocumentPrinted(TextTable& documents, int row, bool transportDoc) {
    if (row < 1 || row > documents.rowCount()) return false;
    QString& number = documents(DocListField::Number, row);
    const QString marked =
        MarkedNumberText(number, qint32(validNumber(number).value_or(0)), transportDoc);
    if (marked == number) return false;
    number = marked;
    return true;
}

QString MarkedNumberText(const QString& text, qint32 number, bool transportDoc) {
    // A marker leaves the number as it was: the text's number is `number`
    // with the marker too.
    const QString marker = PrintMarker(transportDoc);
    QString marked = text;
    if (!holds(marked, plat::Trim(marker))) marked += marker;
    if (number < 1) return marked;
    const QString t = plat::Trim(marked);
    return plat::Trim(numberWithMarkers(number, t));
}

QString ProposedFirstNumber(const TextTable& documents) {
    std::optional<qint64> lowest;
    for (const TextRow& r : documents.rows())
        if (const auto v = validNumber(r.value(DocListField::Number - 1));
            v && (!lowest || *v < *lowest))
            lowest = v;
    if (lowest) return QString::number(*lowest);
    // A last number that cannot be read proposes nothing: the check refuses
    // to number from it (CheckCounterReadable), never from 0.
    if (CounterUnreadable(NumberCounter::TransportDoc)) return QString();
    return QString::number(
        std::max<qint64>(1, qint64(DocumentsLastNumber(NumberCounter::TransportDoc)) + 1));
}

void RaiseLastTransportNumber(const QList<LedgerDocument>& documents, const TextTable& book,
                              CounterRaises& raises) {
    QSet<qint32> carried;
    for (const TextRow& row : book.rows())
        if (const std::optional<qint32> v =
                DocumentNumberValue(row.value(DayField::TransportDocNumber - 1)))
            carried.insert(*v);
    QList<LedgerDocument> printed;
    for (const LedgerDocument& d : documents)
        if (carried.contains(d.number)) printed.append(d);
    SettleCountersWith(Day().DayKey, printed, raises);
}
