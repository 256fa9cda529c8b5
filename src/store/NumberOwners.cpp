#include "store/NumberOwners.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "platform/Dialogs.h"
#include "store/DocumentKinds.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <map>

namespace {

// A party as the check compares it: blanks around and letter case do not
// make another customer or supplier.
QString partyKey(const QString& party) {
    return party.simplified().toUpper();
}

qint64 numberKey(IssuedKind kind, qint32 number) {
    return (qint64(int(kind)) << 32) | quint32(number);
}

// A supplier as messages name him: his name and, when the suppliers'
// registry has him, his code ("Pesca Adriatica S.n.c. (0012)").
QString supplierShown(const QString& supplier, const TextTable* registry = nullptr) {
    const QString name = supplier.trimmed();
    const TextTable& suppliers = registry ? *registry : Data().Suppliers;
    if (name.isEmpty() || suppliers.fieldCount() < SupplierField::Name1) return name;
    for (int r = 1; r <= suppliers.rowCount(); ++r) {
        if (partyKey(suppliers(SupplierField::Name1, r)) != partyKey(name)) continue;
        const QString code = suppliers(SupplierField::Code, r).trimmed();
        if (!code.isEmpty()) return name + QStringLiteral(" (") + code + QLatin1Char(')');
    }
    return name;
}

QString claimName(const NumberClaim& c) {
    const QString party = c.party.trimmed();
    if (c.kind == IssuedKind::ConsignmentAccount) return supplierShown(party);
    const QString name = c.partyName.trimmed();
    if (name.isEmpty() || partyKey(name) == partyKey(party)) return party;
    return name + QStringLiteral(" (") + party + QLatin1Char(')');
}

// The open day as messages name the day a number stands in ("14/12/2026").
QString openDayText() {
    return IssuedDayText(Day().DayKey);
}

// "stampato", "dato"... as they agree with the kind's noun.
QString agreed(IssuedKind kind, const char* masculine) {
    return KindAgreed(kind, QString::fromLatin1(masculine));
}

// How messages name the party of a row's document: the customer's name and
// code, or the supplier's.
QString rowPartyName(IssuedKind kind, const TextRow& row) {
    if (kind == IssuedKind::ConsignmentAccount)
        return supplierShown(row.value(DayField::Supplier - 1));
    const QString code = row.value(DayField::CustomerCode - 1).trimmed();
    const QString name = row.value(DayField::CustomerName - 1).trimmed();
    if (code.isEmpty()) return name;
    if (name.isEmpty()) return code;
    return name + QStringLiteral(" (") + code + QLatin1Char(')');
}

// Where a row's number stands: on paper, when the register holds it for the
// same party (the day it was printed says more than "in the day"), or in the
// day's rows.
QString onPaperOrInTheDay(IssuedKind kind, qint32 number, const QString& party) {
    if (const std::optional<IssuedRecord> rec = IssuedRecordOf(kind, number);
        rec && partyKey(rec->party) == partyKey(party))
        return QStringLiteral(", ") + agreed(kind, "stampato") + QStringLiteral(" il ") +
               IssuedDayText(rec->dayKey);
    return QStringLiteral(", nel giorno ") + openDayText();
}

const TextTable& bookOrDay(const TextTable* book) {
    return book ? *book : Data().DayBookTable;
}

QString documentName(IssuedKind kind, qint32 number, bool variant = false) {
    // A sanitary document's name starts a line of its message as a word
    // does ("DDT 005", "Documento sanitario 005").
    QString noun = KindNoun(kind, variant);
    if (variant) noun[0] = noun[0].toUpper();
    return noun + QLatin1Char(' ') + NamedNumberText(kind, number);
}

// The claim named as messages name a party: a claim that gives no name takes
// the one the party's rows of the day carry.
QString claimNamed(NumberClaim c, const TextTable& book) {
    if (c.partyName.trimmed().isEmpty() && c.kind != IssuedKind::ConsignmentAccount)
        for (const TextRow& row : book.rows())
            if (partyKey(RowPartyOf(c.kind, row)) == partyKey(c.party)) {
                c.partyName = row.value(DayField::CustomerName - 1).trimmed();
                break;
            }
    return claimName(c);
}

} // namespace

QString RowPartyOf(IssuedKind kind, const TextRow& row) {
    if (kind == IssuedKind::ConsignmentAccount) return row.value(DayField::Supplier - 1).trimmed();
    const QString code = row.value(DayField::CustomerCode - 1).trimmed();
    return code.isEmpty() ? row.value(DayField::CustomerName - 1).trimmed() : code;
}

namespace {

// The number of bytes that are one to nine digits between blanks; nothing
// for any other bytes.
std::optional<qint32> plainDigits(QByteArrayView bytes) {
    qsizetype from = 0, to = bytes.size();
    while (from < to && bytes[from] == ' ')
        ++from;
    while (to > from && bytes[to - 1] == ' ')
        --to;
    if (to == from || to - from > 9) return std::nullopt;
    qint32 value = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return std::nullopt;
        value = value * 10 + (bytes[i] - '0');
    }
    return value;
}

} // namespace

qint32 RowNumberOf(IssuedKind kind, const TextRow& row) {
    const int field = DayFieldOf(kind);
    if (row.size() < field) return 0;
    const FieldView v = row.view(field - 1);
    if (v.isEmpty()) return 0;
    // Most fields of a day read from its file are plain digits: read from
    // the bytes at once (a day's rows are all read when it opens), as the
    // text below reads them.
    if (const std::optional<qint32> n = v.bytes().data() ? plainDigits(v.bytes()) : std::nullopt) {
        // Plain digits carry no letters of a kind (a credit note's "NA").
        if (!DayTextOfKind(kind, QStringView())) return 0;
        if (kind == IssuedKind::ConsignmentAccount)
            return v.withText([](QStringView field) { return AccountNumberCarried(field); });
        return *n;
    }
    return v.withText([kind](QStringView field) { return DayTextNumber(kind, field); });
}

qint32 DayTextNumber(IssuedKind kind, QStringView field) {
    const QStringView text = field.trimmed();
    if (text.isEmpty() || !DayTextOfKind(kind, text)) return 0;
    // An account not numbered yet, or whose number the field cannot hold,
    // carries none.
    if (kind == IssuedKind::ConsignmentAccount) return AccountNumberCarried(text);
    return DocumentNumberValue(text).value_or(0);
}

std::optional<qint64> DayTextDigits(IssuedKind kind, QStringView field) {
    const QStringView text = field.trimmed();
    if (text.isEmpty() || !DayTextOfKind(kind, text)) return std::nullopt;
    qsizetype i = 0;
    while (i < text.size() && (text[i].isLetter() || text[i] == QLatin1Char(' ')))
        ++i;
    if (i >= text.size() || !text[i].isDigit()) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::numeric_limits<qint64>::max();
        value = value * 10 + text[i].digitValue();
    }
    return value;
}

namespace {

// What the claims clash with: for each claim, the text naming the other
// document (empty when none), and whether that document is the claim's own
// party's, on another day of the year.
struct ClaimClashes {
    QStringList named;
    QList<bool> ownPartyElsewhere;
};

ClaimClashes clashesOfClaims(const QList<NumberClaim>& claims, const QList<NumberClaim>& plan,
                             const TextTable* book) {
    ClaimClashes result;
    QStringList& named = result.named;
    named.resize(claims.size());
    result.ownPartyElsewhere.resize(claims.size());
    // The parties the command numbers, by kind: their rows' numbers now are
    // what the command replaces.
    QSet<QString> planned;
    QHash<qint64, const NumberClaim*> planByNumber;
    for (const QList<NumberClaim>* list : {&claims, &plan})
        for (const NumberClaim& c : *list) {
            planned.insert(QString::number(int(c.kind)) + QLatin1Char(';') + partyKey(c.party));
            if (c.number > 0) planByNumber.insert(numberKey(c.kind, c.number), &c);
        }
    QHash<qint64, QList<int>> wanted; // by kind and number: the claims asking it
    QSet<int> kinds;
    for (int i = 0; i < claims.size(); ++i) {
        if (claims[i].number <= 0) continue;
        wanted[numberKey(claims[i].kind, claims[i].number)].append(i);
        kinds.insert(int(claims[i].kind));
    }
    if (wanted.isEmpty()) return result;
    QList<QString> clash(claims.size());

    const TextTable& t = book ? *book : Data().DayBookTable;

    // Two parties of the command under one number.
    for (const QList<NumberClaim>* list : {&claims, &plan})
        for (const NumberClaim& other : *list) {
            if (other.number <= 0) continue;
            const auto w = wanted.constFind(numberKey(other.kind, other.number));
            if (w == wanted.constEnd()) continue;
            for (int i : *w)
                if (clash[i].isEmpty() && partyKey(claims[i].party) != partyKey(other.party))
                    clash[i] = QStringLiteral("è ") + agreed(claims[i].kind, "dato") +
                               QStringLiteral(" anche a ") + claimNamed(other, t) +
                               QStringLiteral(", nel giorno ") + openDayText();
        }

    // The day: every row of a party the command does not number. A day's
    // rows name few parties: each one's key, and the kinds the command
    // numbers it for, are found once.
    struct Party {
        QString key;
        quint32 plannedKinds = 0; // bit k: the command numbers it for kind k
    };
    QHash<QString, Party> parties;
    const auto partyOf = [&](const QString& party) -> const Party& {
        auto it = parties.constFind(party);
        if (it == parties.constEnd()) {
            Party p{partyKey(party)};
            for (int k : std::as_const(kinds))
                if (planned.contains(QString::number(k) + QLatin1Char(';') + p.key))
                    p.plannedKinds |= 1u << k;
            it = parties.insert(party, p);
        }
        return *it;
    };
    for (const TextRow& row : t.rows()) {
        for (int k : std::as_const(kinds)) {
            const IssuedKind kind = IssuedKind(k);
            const qint32 n = RowNumberOf(kind, row);
            if (n <= 0) continue;
            const auto w = wanted.constFind(numberKey(kind, n));
            if (w == wanted.constEnd()) continue;
            const QString party = RowPartyOf(kind, row);
            const Party& owner = partyOf(party);
            if (owner.plannedKinds & (1u << k)) continue;
            const QString& key = owner.key;
            for (int i : *w)
                if (clash[i].isEmpty() && partyKey(claims[i].party) != key)
                    clash[i] = QStringLiteral("è già di ") + rowPartyName(kind, row) +
                               onPaperOrInTheDay(kind, n, party);
        }
    }

    // The register: a number on another party's paper stays that paper's,
    // and one on the party's own paper of another day is that day's
    // document, not a second one of the same number.
    for (int i = 0; i < claims.size(); ++i) {
        const NumberClaim& c = claims[i];
        if (c.number <= 0 || !clash[i].isEmpty()) continue;
        const std::optional<IssuedRecord> rec = IssuedRecordOf(c.kind, c.number);
        if (!rec) continue;
        if (partyKey(rec->party) == partyKey(c.party)) {
            if (Day().DayKey.isEmpty() || rec->dayKey == Day().DayKey) continue;
            result.ownPartyElsewhere[i] = true;
        }
        clash[i] = QStringLiteral("è ") + agreed(c.kind, "stato") + QLatin1Char(' ') +
                   agreed(c.kind, "stampato") + QStringLiteral(" il ") +
                   IssuedDayText(rec->dayKey) + QStringLiteral(" per ") +
                   PartyShownName(c.kind, rec->party, &t);
    }

    // The year's other days: a number one of them carries is that day's
    // document, whichever machine numbered it and whoever's it is.
    // The index is asked once a kind, over the numbers still unnamed: a
    // window's list asks for every line at once.
    const QString yearFolder = FolderOfPath(Day().DayFilePath);
    for (int k : std::as_const(kinds)) {
        qint32 low = std::numeric_limits<qint32>::max(), high = 0;
        for (int i = 0; i < claims.size(); ++i)
            if (int(claims[i].kind) == k && claims[i].number > 0 && clash[i].isEmpty()) {
                low = std::min(low, claims[i].number);
                high = std::max(high, claims[i].number);
            }
        if (high == 0) continue;
        const std::vector<LedgerEntry> entries =
            LedgerEntriesIn(yearFolder, IssuedKind(k), low, high, Day().DayKey);
        if (entries.empty()) continue;
        for (int i = 0; i < claims.size(); ++i) {
            const NumberClaim& c = claims[i];
            if (int(c.kind) != k || c.number <= 0 || !clash[i].isEmpty()) continue;
            // The entries are in number order.
            auto e = std::lower_bound(
                entries.begin(), entries.end(), c.number,
                [](const LedgerEntry& entry, qint32 n) { return entry.number < n; });
            // Another party's is named before the party's own.
            const auto last = std::find_if(e, entries.end(), [&c](const LedgerEntry& entry) {
                return entry.number != c.number;
            });
            const auto other = std::find_if(e, last, [&c](const LedgerEntry& entry) {
                return partyKey(entry.party) != partyKey(c.party);
            });
            if (e == last) continue;
            const LedgerEntry& found = other != last ? *other : *e;
            result.ownPartyElsewhere[i] = other == last;
            clash[i] = QStringLiteral("è già di ") + PartyShownName(c.kind, found.party, &t) +
                       QStringLiteral(", nel giorno ") + IssuedDayText(found.dayKey);
        }
    }

    for (int i = 0; i < claims.size(); ++i) {
        if (clash[i].isEmpty()) continue;
        const NumberClaim& c = claims[i];
        named[i] = documentName(c.kind, c.number, c.variant) + QStringLiteral(" per ") +
                   claimNamed(c, t) + QStringLiteral(": ") + clash[i];
    }
    return result;
}

// The texts of the clashes, each once, and whether one of them is a
// party's own document of another day.
QStringList clashesNamedOnce(const ClaimClashes& clashes, bool* ownPartyElsewhere = nullptr) {
    QStringList named;
    QSet<QString> told;
    for (qsizetype i = 0; i < clashes.named.size(); ++i) {
        const QString& text = clashes.named[i];
        if (text.isEmpty() || told.contains(text)) continue;
        told.insert(text);
        named << text;
        if (ownPartyElsewhere && clashes.ownPartyElsewhere[i]) *ownPartyElsewhere = true;
    }
    return named;
}

} // namespace

QStringList OtherPartyOfEachClaim(const QList<NumberClaim>& claims, const QList<NumberClaim>& plan,
                                  const TextTable* book) {
    return clashesOfClaims(claims, plan, book).named;
}

QStringList NumbersOfOtherParties(const QList<NumberClaim>& claims, const QList<NumberClaim>& plan,
                                  const TextTable* book) {
    return clashesNamedOnce(clashesOfClaims(claims, plan, book));
}

bool RefuseNumbersOfOtherParties(const QList<NumberClaim>& claims, const QList<NumberClaim>& plan,
                                 const TextTable* book) {
    bool ownPartyElsewhere = false;
    const QStringList named =
        clashesNamedOnce(clashesOfClaims(claims, plan, book), &ownPartyElsewhere);
    if (named.isEmpty()) return true;
    // The heading names the parties of the numbers refused, whatever other
    // kinds the command gives; a party's own number of another day is a
    // second document, whoever it is for.
    const QString account = IssuedKindNoun(IssuedKind::ConsignmentAccount) + QLatin1Char(' ');
    const bool accounts = std::all_of(
        named.begin(), named.end(), [&account](const QString& n) { return n.startsWith(account); });
    plat::MsgBox((ownPartyElsewhere
                      ? QStringLiteral("Un numero non può essere dato a due documenti dell'anno:")
                  : accounts
                      ? QStringLiteral("Un numero di conto vendita non può essere dato a due "
                                       "fornitori:")
                      : QStringLiteral("Un numero di documento non può essere dato a due "
                                       "clienti:")) +
                     Vals().NewLine + named.join(Vals().NewLine) + Vals().NewLine +
                     QStringLiteral("Il numero non è stato cambiato."),
                 plat::vbOKOnly + plat::vbExclamation);
    return false;
}

std::optional<qint32> FirstNumberFreeFor(NumberClaim claim, qint32 highest,
                                         const QList<NumberClaim>& plan, const TextTable* book) {
    for (qint64 n = std::max<qint64>(claim.number, 1); n <= highest; ++n) {
        claim.number = qint32(n);
        if (!NumbersOfOtherParties({claim}, plan, book).isEmpty()) continue;
        const std::optional<IssuedRecord> rec = IssuedRecordOf(claim.kind, claim.number);
        if (rec && rec->dayKey != Day().DayKey) continue;
        // Nor one another day of the year carries, whoever's.
        if (!LedgerEntriesIn(FolderOfPath(Day().DayFilePath), claim.kind, claim.number,
                             claim.number, Day().DayKey)
                 .empty())
            continue;
        return claim.number;
    }
    return std::nullopt;
}

QString PartyNameOf(IssuedKind kind, const QString& party, const TextTable* book,
                    const TextTable* registry) {
    const QString given = party.trimmed();
    if (kind == IssuedKind::ConsignmentAccount || given.isEmpty()) return QString();
    for (const TextRow& row : bookOrDay(book).rows())
        if (partyKey(RowPartyOf(kind, row)) == partyKey(given)) {
            const QString name = row.value(DayField::CustomerName - 1).trimmed();
            if (!name.isEmpty() && partyKey(name) != partyKey(given)) return name;
        }
    const TextTable& customers = registry ? *registry : Data().Customers;
    for (int r = 1; r <= customers.rowCount(); ++r) {
        if (partyKey(customers(CustomerField::Code, r)) != partyKey(given)) continue;
        const QString name = customers(CustomerField::Name, r).trimmed();
        if (!name.isEmpty()) return name;
    }
    return QString();
}

QString DayDocumentWords(IssuedKind kind, const QString& name, const QString& code,
                         const QString& number) {
    return QStringLiteral("la ") + KindNoun(kind) +
           (number.isEmpty() ? QString() : QLatin1Char(' ') + number) + QStringLiteral(" del ") +
           Day().DayDateText + QStringLiteral(" di ") + name.trimmed() + QStringLiteral(" (") +
           code.trimmed() + QLatin1Char(')');
}

QString NumberLeftEmptyLine(const QString& number, const QString& document) {
    return QStringLiteral("Il numero ") + number.trimmed() + QStringLiteral(", che ") + document +
           QStringLiteral(" lascia, resta vuoto: non sarà più dato.");
}

QString PartyShownName(IssuedKind kind, const QString& party, const TextTable* book,
                       const TextTable* registry) {
    if (kind == IssuedKind::ConsignmentAccount) return supplierShown(party, registry);
    const QString name = PartyNameOf(kind, party, book, registry);
    if (name.isEmpty()) return party.trimmed();
    return name + QStringLiteral(" (") + party.trimmed() + QLatin1Char(')');
}

qint32 HighestNumberCarried(IssuedKind kind, const TextTable* book, const CarriedExcept& except) {
    const std::vector<TextRow>& rows = bookOrDay(book).rows();
    std::vector<bool> left(rows.size(), false);
    for (int r : except.rows)
        if (r >= 1 && size_t(r) <= rows.size()) left[size_t(r) - 1] = true;
    QSet<QString> partiesLeft;
    for (const QString& p : except.rowParties)
        partiesLeft.insert(p.trimmed().toUpper());
    qint32 highest = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!left[i] && (partiesLeft.isEmpty() ||
                         !partiesLeft.contains(RowPartyOf(kind, rows[i]).trimmed().toUpper())))
            highest = std::max(highest, RowNumberOf(kind, rows[i]));
    if (except.rowsOnly) return highest;
    // The register says so when it cannot be read, at the question that
    // asks it for the document's own number.
    for (const IssuedDocument& d : IssuedDocumentsOfDayQuietly(Day().DayKey))
        if (d.kind == kind && (except.party.isEmpty() || !SameCustomerCode(d.party, except.party)))
            highest = std::max(highest, d.number);
    return highest;
}

qint32 LastNumberOfDocuments(NumberCounter counter) {
    return SettledLastNumber(counter, HighestNumberCarried(IssuedKindOf(counter)));
}

QStringList NumberOwnersText(IssuedKind kind, qint32 first, qint32 last, const TextTable* book) {
    // By number: what is on paper says more than what the day's rows carry.
    std::map<qint32, QString> owners;
    QSet<qint32> sanitary; // on paper as sanitary documents
    const TextTable& t = bookOrDay(book);
    for (const TextRow& row : t.rows()) {
        const qint32 n = RowNumberOf(kind, row);
        if (n < first || n > last || owners.count(n)) continue;
        owners[n] = QStringLiteral("è già di ") + rowPartyName(kind, row) +
                    onPaperOrInTheDay(kind, n, RowPartyOf(kind, row));
    }
    for (const auto& [number, record] : IssuedRecordsIn(kind, first, last)) {
        owners[number] = QStringLiteral("è già di ") + PartyShownName(kind, record.party, &t) +
                         QStringLiteral(", ") + agreed(kind, "stampato") + QStringLiteral(" il ") +
                         IssuedDayText(record.dayKey);
        if (record.noun != KindNoun(kind)) sanitary.insert(number);
    }
    // The year's other days, for the numbers nothing of the open day names.
    for (const LedgerEntry& e :
         LedgerEntriesIn(FolderOfPath(Day().DayFilePath), kind, first, last, Day().DayKey))
        if (!owners.count(e.number))
            owners[e.number] = QStringLiteral("è già di ") + PartyShownName(kind, e.party, &t) +
                               QStringLiteral(", nel giorno ") + IssuedDayText(e.dayKey);
    QStringList texts;
    for (const auto& [number, owner] : owners)
        texts << documentName(kind, number, sanitary.contains(number)) + QLatin1Char(' ') + owner;
    return texts;
}

namespace {

// Whether the questions may call a number issued is the register's to say,
// whatever window asks and whether or not a day has been opened yet (the
// start form asks before any): installed with the data store itself. A
// number on the rows that never went to paper was given, not issued.
[[maybe_unused]] const bool kOnPaperSourceInstalled = [] {
    SetNumberPrintedSource([](NumberCounter counter, qint32 number) {
        return number > 0 && !IssuedRecordsIn(IssuedKindOf(counter), number, number).empty();
    });
    return true;
}();

} // namespace

void InstallNumberOwnerSource() {
    SetNumberOwnerSource([](NumberCounter counter, qint32 first, qint32 last) {
        return NumberOwnersText(IssuedKindOf(counter), first, last);
    });
}
