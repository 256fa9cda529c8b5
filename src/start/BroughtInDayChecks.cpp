#include "start/BroughtInDayChecks.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/RegistryFiles.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"
#include "store/YearLedger.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace {

QString nl() {
    return Vals().NewLine;
}

QString partyKey(const QString& party) {
    return party.simplified().toUpper();
}

bool samePath(const QString& a, const QString& b) {
    return plat::ResolvePath(a).compare(plat::ResolvePath(b), Qt::CaseInsensitive) == 0;
}

// At most this many lines are named in one message; the rest are counted.
constexpr int kNamed = 15;

QString linesNamed(const QStringList& lines) {
    QString text;
    for (int i = 0; i < lines.size() && i < kNamed; ++i)
        text += nl() + lines[i];
    if (lines.size() > kNamed)
        text += nl() + QStringLiteral("... e altri ") + QString::number(lines.size() - kNamed);
    return text;
}

// The layouts of a day file's rows, each the number of fields a row of it
// has: the two earlier layouts (the day book reads them, the fields they
// lack empty) and today's.
constexpr int kDayLayouts[] = {20, 21, DayField::Count};

// The layout of a row: the longest the row reaches, when every field it
// has past that layout is empty (a line ended by TABs); 0 when none. Past an
// earlier layout one empty field at most: a longer row is a row of today's
// layout cut short (34 fields are 35 less one, whatever they hold).
int layoutOf(const QStringList& fields) {
    int layout = 0;
    for (const int l : kDayLayouts)
        if (fields.size() >= l) layout = l;
    if (layout == 0 || (layout < DayField::Count && fields.size() > layout + 1)) return 0;
    for (qsizetype f = layout; f < fields.size(); ++f)
        if (!QStringView(fields[f]).trimmed().isEmpty()) return 0;
    return layout;
}

// Why the bytes are not a whole day file, naming the first row that is not
// a day's row ("riga 2: 18 campi invece di 35"); empty when every row is.
// A file cut short, or one that is no day file at all, would otherwise open
// as sales lacking their documents and every field after the cut. Every row
// is of one layout, the longest its rows have (today's when none has one):
// a row of another is a row cut short, or of no day file.
QString firstFaultOfDayFile(const QByteArray& bytes) {
    // The fields that hold numbers, as every document reads them.
    static const std::pair<int, const char*> kSaleNumbers[] = {
        {DayField::Weight, "peso"},
        {DayField::Price, "prezzo"},
        {DayField::VatRate, "IVA"},
        {DayField::Packages, "colli"},
        {DayField::AdvanceExpenses, "spese anticipate"},
        {DayField::Commission, "commissione"}};
    const QStringList lines = plat::DecodeLines(bytes);
    std::vector<QStringList> split(size_t(lines.size()));
    int dayLayout = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        split[size_t(i)] = lines[i].split(QLatin1Char('\t'));
        dayLayout = std::max(dayLayout, layoutOf(split[size_t(i)]));
    }
    if (dayLayout == 0) dayLayout = DayField::Count;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString row = QStringLiteral("riga ") + QString::number(i + 1) + QStringLiteral(": ");
        // Every line is a row of the day book, a blank one too: a day holds
        // no more than a table of the program can.
        if (i >= kMaxTableRows)
            return row + QStringLiteral("un giorno tiene al massimo ") +
                   QString::number(kMaxTableRows) + QStringLiteral(" righe, il file ne ha ") +
                   QString::number(lines.size());
        // Windows-1252 text: no byte of it is a control character but the
        // TAB between fields (the line ends are taken off already).
        for (const QChar c : line)
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F)
                return row + QStringLiteral("un carattere che non è testo (codice ") +
                       QString::number(c.unicode()) + QLatin1Char(')');
        if (line.trimmed().isEmpty()) continue;
        const QStringList& fields = split[size_t(i)];
        if (layoutOf(fields) != dayLayout)
            return row + QString::number(fields.size()) + QStringLiteral(" campi invece di ") +
                   QString::number(dayLayout);
        // The fields an earlier layout lacks are empty, as the day book
        // reads them.
        const auto field = [&fields](int f) {
            return f <= fields.size() ? QStringView(fields[f - 1]).trimmed() : QStringView();
        };
        const auto notANumber = [&row](int f, const char* name, QStringView text) {
            return row + QStringLiteral("il campo ") + QString::number(f) + QStringLiteral(" (") +
                   QString::fromUtf8(name) + QStringLiteral(") non è un numero: \"") +
                   text.toString() + QLatin1Char('"');
        };
        const QStringView rowNumber = field(DayField::RowNumber);
        if (std::any_of(rowNumber.begin(), rowNumber.end(), [](QChar c) { return !c.isDigit(); }))
            return notANumber(DayField::RowNumber, "numero di riga", rowNumber);
        for (const auto& [f, name] : kSaleNumbers) {
            double value = 0;
            if (!field(f).isEmpty() && !ReadSaleNumber(field(f), &value))
                return notANumber(f, name, field(f));
        }
        // A document's field holds its number (with the kind's letters, and
        // what may follow the digits), "-" for none, or nothing; a credit
        // note's row keeps its invoice's reference where a sale keeps its
        // transport document.
        const TextRow asRead(ParseDayBookLine(line));
        for (IssuedKind kind : kIssuedKinds) {
            const int f = DayFieldOf(kind);
            const QStringView text = field(f);
            if (text.isEmpty() || text == QLatin1Char('-')) continue;
            if (kind == IssuedKind::TransportDoc && IsCreditNoteRow(asRead)) continue;
            const bool ofSomeKind =
                std::any_of(std::begin(kIssuedKinds), std::end(kIssuedKinds), [&](IssuedKind k) {
                    return DayFieldOf(k) == f && DayTextDigits(k, text).has_value();
                });
            if (!ofSomeKind) return notANumber(f, KindNoun(kind).toUtf8().constData(), text);
        }
    }
    return QString();
}

// The rows of a day file as the day book reads them, each with the line of
// the file it stands on (from 1).
struct DayRows {
    TextTable rows{DayField::Count, 0};
    std::vector<int> lines;
};

std::optional<DayRows> readDayRows(const QString& path, QString* error, QByteArray* bytes) {
    if (!plat::ReadFileBytes(path, bytes, error)) return std::nullopt;
    const QStringList lines = plat::DecodeLines(*bytes);
    DayRows day;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        day.rows.appendRow(ParseDayBookLine(lines[i]));
        day.lines.push_back(int(i + 1));
    }
    return day;
}

// A row's number of the kind past what the kind can be numbered up to (an
// account's mark of "not numbered yet" is no number).
bool pastHighest(IssuedKind kind, const TextRow& row, qint64* value) {
    const std::optional<qint64> n = DayTextDigits(kind, row.value(DayFieldOf(kind) - 1));
    if (!n) return false;
    if (NotNumberedMarkOf(kind) != 0 && *n == NotNumberedMarkOf(kind)) return false;
    *value = *n;
    return *n > HighestNumberOf(CounterOf(kind));
}

// How a message names the party of a row's document: the customer's name
// and code, the supplier with his registry code (`suppliers`: the registry
// to look in; the loaded one when none).
QString rowPartyShown(IssuedKind kind, const TextRow& row, const TextTable* suppliers = nullptr) {
    if (kind == IssuedKind::ConsignmentAccount)
        return PartyShownName(kind, row.value(DayField::Supplier - 1), nullptr, suppliers);
    const QString code = row.value(DayField::CustomerCode - 1).trimmed();
    const QString name = row.value(DayField::CustomerName - 1).trimmed();
    if (code.isEmpty()) return name;
    if (name.isEmpty()) return code;
    return name + QStringLiteral(" (") + code + QLatin1Char(')');
}

QStringList numbersPastHighest(const DayRows& day, const TextTable* suppliers) {
    QStringList found;
    for (int r = 0; r < day.rows.rowCount(); ++r) {
        const TextRow& row = day.rows.rows()[size_t(r)];
        for (IssuedKind kind : kIssuedKinds) {
            qint64 value = 0;
            if (!pastHighest(kind, row, &value)) continue;
            found << QStringLiteral("riga ") + QString::number(day.lines[size_t(r)]) +
                         QStringLiteral(", ") + rowPartyShown(kind, row, suppliers) +
                         QStringLiteral(": ") + KindNoun(kind) + QLatin1Char(' ') +
                         row.value(DayFieldOf(kind) - 1).trimmed() +
                         QStringLiteral(", oltre il massimo ") +
                         QString::number(HighestNumberOf(CounterOf(kind)));
        }
    }
    return found;
}

// The registry the windows name parties from. The start form, where days
// are brought in, has not loaded it yet: it is then read from its file for
// the names alone, quietly (a registry missing or unreadable names no one).
struct RegistryForNames {
    std::optional<TextTable> read;
    const TextTable* table = nullptr;

    RegistryForNames(const TextTable& loaded, const QString& path, int fields) {
        table = &loaded;
        if (loaded.rowCount() > 0 || path.isEmpty()) return;
        QStringList lines;
        if (!plat::FileExists(path) || !plat::ReadLines(path, &lines)) return;
        read.emplace(fields, 0);
        for (const QString& line : std::as_const(lines))
            if (!line.trimmed().isEmpty()) read->appendRow(SplitRecordRow(line, fields));
        table = &*read;
    }
};

// One document of the day brought in: the first row that carries it.
struct BroughtDocument {
    IssuedKind kind;
    qint32 number;
    QString party;
    const TextRow* row;
};

std::vector<BroughtDocument> documentsOf(const TextTable& rows) {
    std::vector<BroughtDocument> docs;
    std::set<std::tuple<int, qint32, QString>> seen;
    for (const TextRow& row : rows.rows())
        for (IssuedKind kind : kIssuedKinds) {
            const qint32 n = RowNumberOf(kind, row);
            if (n <= 0) continue;
            const QString party = RowPartyOf(kind, row);
            if (seen.emplace(int(kind), n, partyKey(party)).second)
                docs.push_back({kind, n, party, &row});
        }
    return docs;
}

// A line of the day: neither blank nor the placeholder row of a day
// without rows (its row number and its text alone).
bool isDayRow(const TextRow& row) {
    bool any = false, beyond = false;
    for (int f = 0; f < row.size(); ++f) {
        if (row.value(f).trimmed().isEmpty()) continue;
        any = true;
        beyond = beyond || (f != DayField::RowNumber - 1 && f != DayField::Supplier - 1);
    }
    return beyond || (any && row.value(DayField::Supplier - 1)
                                     .trimmed()
                                     .compare(Vals().PlaceholderRowText, Qt::CaseInsensitive) != 0);
}

// A row as the copy compares it: every field but its row number.
QString rowKey(const TextRow& row) {
    QStringList fields = row.toList();
    if (!fields.isEmpty()) fields.removeFirst();
    return fields.join(QLatin1Char('\t'));
}

QString counted(qsizetype n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

// How the question names a document of a day's rows: "DDT 150 per Bar
// Marino (00140)".
QString documentShown(const BroughtDocument& d, const TextTable* suppliers) {
    return KindNoun(d.kind) + QLatin1Char(' ') + NamedNumberText(d.kind, d.number) +
           QStringLiteral(" per ") + rowPartyShown(d.kind, *d.row, suppliers);
}

QString documentsShown(const std::vector<const BroughtDocument*>& docs,
                       const TextTable* suppliers) {
    QStringList shown;
    for (size_t i = 0; i < docs.size() && i < size_t(kNamed); ++i)
        shown << documentShown(*docs[i], suppliers);
    if (docs.size() > size_t(kNamed))
        shown << QStringLiteral("e altri ") + QString::number(docs.size() - size_t(kNamed));
    return shown.join(QStringLiteral(", "));
}

// How many documents of a kind: "9 conti vendita", "1 fattura".
QString documentsOfKindCounted(IssuedKind kind, qsizetype n) {
    switch (kind) {
    case IssuedKind::ConsignmentAccount:
        return counted(n, "conto vendita", "conti vendita");
    case IssuedKind::TransportDoc:
        return counted(n, "DDT", "DDT");
    case IssuedKind::Invoice:
        return counted(n, "fattura", "fatture");
    case IssuedKind::CreditNote:
        return counted(n, "nota di accredito", "note di accredito");
    }
    return QString();
}

// What a day's rows hold, as the question before a copy says it: "9 righe
// (9 vendite; 4 documenti: 2 conti vendita, 2 DDT)"; "vuoto" for a file of
// no byte. Each document is named where the copy drops it.
QString dayContentShown(const TextTable& rows, bool emptyFile) {
    if (emptyFile) return QStringLiteral("vuoto");
    qsizetype count = 0, sales = 0;
    for (const TextRow& row : rows.rows()) {
        if (!isDayRow(row)) continue;
        ++count;
        if (!IsCreditNoteRow(row)) ++sales;
    }
    if (count == 0) return QStringLiteral("nessuna riga");
    const std::vector<BroughtDocument> docs = documentsOf(rows);
    QStringList byKind;
    for (IssuedKind kind : kIssuedKinds)
        if (const auto n =
                std::count_if(docs.begin(), docs.end(),
                              [kind](const BroughtDocument& d) { return d.kind == kind; }))
            byKind << documentsOfKindCounted(kind, n);
    return counted(count, "riga", "righe") + QStringLiteral(" (") +
           counted(sales, "vendita", "vendite") + QStringLiteral("; ") +
           counted(qsizetype(docs.size()), "documento", "documenti") +
           (byKind.isEmpty() ? QString()
                             : QStringLiteral(": ") + byKind.join(QStringLiteral(", "))) +
           QLatin1Char(')');
}

// Who else carries a number: the other party, and what a message says of
// him ("è già di Bar Marino (00120), nel giorno 15/12/2026").
struct Owner {
    QString party;
    QString day;
    QString said;
};

QString agreed(IssuedKind kind, const char* masculine) {
    return KindAgreed(kind, QString::fromLatin1(masculine));
}

} // namespace

BroughtInDayCheck CheckBroughtInDay(const QString& fromStick, const QString& localDayFile) {
    ReadIssuedDocumentsRegisterAfresh();
    BroughtInDayCheck check;
    const QString dayKey = FileNameOfPath(localDayFile).left(8);
    const QString dayText = IssuedDayText(dayKey);
    QString error;
    const std::optional<DayRows> day = readDayRows(fromStick, &error, &check.bytes);
    if (!day) {
        check.refusal = QStringLiteral("Il file") + nl() + fromStick + nl() +
                        QStringLiteral("non può essere letto") +
                        (error.isEmpty() ? QString() : QStringLiteral(": ") + error) + nl() +
                        QStringLiteral("Il giorno ") + dayText +
                        QStringLiteral(" non è stato copiato.");
        return check;
    }
    if (const QString fault = firstFaultOfDayFile(check.bytes); !fault.isEmpty()) {
        check.refusal = QStringLiteral("Il giorno ") + dayText +
                        QStringLiteral(" non è stato copiato: il file") + nl() + fromStick + nl() +
                        QStringLiteral("non è un file del giorno intero:") + nl() + fault;
        return check;
    }
    const RegistryForNames suppliers(Data().Suppliers, Paths().SuppliersFilePath,
                                     SupplierField::Count);
    const RegistryForNames customers(Data().Customers, Paths().CustomersFilePath,
                                     CustomerField::Count);
    const auto shown = [&](IssuedKind kind, const QString& party, const TextTable* book) {
        return PartyShownName(kind, party, book,
                              kind == IssuedKind::ConsignmentAccount ? suppliers.table
                                                                     : customers.table);
    };
    if (const QStringList past = numbersPastHighest(*day, suppliers.table); !past.isEmpty()) {
        check.refusal = QStringLiteral("Il giorno ") + dayText +
                        QStringLiteral(" non è stato copiato: il file") + nl() + fromStick + nl() +
                        QStringLiteral("porta numeri oltre il massimo del loro tipo:") +
                        linesNamed(past) + nl() +
                        QStringLiteral("Un numero oltre il massimo fermerebbe la numerazione "
                                       "di quel tipo per tutto l'anno.");
        return check;
    }

    const QString yearFolder = FolderOfPath(localDayFile);
    const bool yearThere = plat::FolderExists(yearFolder);
    // A folder where the day file should be cannot be replaced by a file.
    const std::optional<QString> localNotAFile =
        plat::NotAFileCause(plat::ResolvePath(localDayFile));
    if (localNotAFile && plat::FolderExists(localDayFile)) {
        check.refusal = QStringLiteral("Il giorno ") + dayText +
                        QStringLiteral(" non è stato copiato: al posto del suo file") + nl() +
                        localDayFile + nl() + QStringLiteral("c'è una cartella.");
        return check;
    }

    // The open day's rows stand in memory as the agent left them, whichever
    // of the year's days it is.
    const bool openInYear = !Day().DayFilePath.isEmpty() && !Day().DayKey.isEmpty() &&
                            samePath(FolderOfPath(Day().DayFilePath), yearFolder);
    // The local day the copy replaces: one that cannot be read is named,
    // never taken for a day without rows.
    TextTable localRows(DayField::Count, 0);
    // Whether a day stands here that the copy replaces, and was read.
    bool localDay = false;
    bool localFileEmpty = false;
    const auto localUnreadable = [&](const QString& cause) {
        check.unreadable << QStringLiteral("il giorno ") + dayText +
                                QStringLiteral(" di questo computer, che la copia "
                                               "sostituisce (") +
                                localDayFile + QStringLiteral("): il file non si può leggere") +
                                (cause.isEmpty() ? QString()
                                                 : QStringLiteral(" (") + cause + QLatin1Char(')'));
    };
    if (openInYear && Day().DayKey == dayKey) {
        localRows = Data().DayBookTable;
        localDay = true;
    } else if (localNotAFile) {
        localUnreadable(*localNotAFile);
    } else if (plat::FileExists(localDayFile)) {
        QString localError;
        QByteArray bytes;
        if (const std::optional<DayRows> local = readDayRows(localDayFile, &localError, &bytes)) {
            localRows = local->rows;
            localDay = true;
            localFileEmpty = bytes.isEmpty();
        } else {
            localUnreadable(localError);
        }
    }
    if (localDay) {
        check.replacement << QStringLiteral("Il giorno ") + dayText +
                                 QStringLiteral(" di questo computer, che la copia sostituisce: ") +
                                 dayContentShown(localRows, localFileEmpty);
        check.replacement << QStringLiteral("Il file della chiavetta che prende il suo posto: ") +
                                 dayContentShown(day->rows, check.bytes.isEmpty());
        // What of the local day the stick's file does not carry: its sales
        // (a row with every field as here, as many times), and the documents
        // printed here (the register holds them for their party).
        std::map<QString, int> brought;
        for (const TextRow& row : day->rows.rows())
            ++brought[rowKey(row)];
        qsizetype salesDropped = 0;
        for (const TextRow& row : localRows.rows()) {
            if (!isDayRow(row)) continue;
            const auto it = brought.find(rowKey(row));
            if (it != brought.end() && it->second > 0)
                --it->second;
            else if (!IsCreditNoteRow(row))
                ++salesDropped;
        }
        std::set<std::tuple<int, qint32, QString>> broughtDocs;
        for (const BroughtDocument& d : documentsOf(day->rows))
            broughtDocs.emplace(int(d.kind), d.number, partyKey(d.party));
        const std::vector<BroughtDocument> localDocs = documentsOf(localRows);
        std::vector<const BroughtDocument*> printedDropped;
        std::map<int, std::map<qint32, IssuedRecord>> printedOf;
        for (const BroughtDocument& d : localDocs) {
            if (broughtDocs.count({int(d.kind), d.number, partyKey(d.party)})) continue;
            if (!yearThere) continue;
            if (!printedOf.count(int(d.kind)))
                printedOf[int(d.kind)] = IssuedRecordsOfYear(yearFolder, d.kind);
            const std::map<qint32, IssuedRecord>& printed = printedOf[int(d.kind)];
            const auto it = printed.find(d.number);
            if (it != printed.end() && partyKey(it->second.party) == partyKey(d.party))
                printedDropped.push_back(&d);
        }
        check.dropsLocalWork = salesDropped > 0 || !printedDropped.empty();
        if (check.dropsLocalWork) {
            QStringList what;
            if (salesDropped > 0) what << counted(salesDropped, "vendita", "vendite");
            if (!printedDropped.empty())
                what << counted(qsizetype(printedDropped.size()), "documento stampato",
                                "documenti stampati") +
                            QStringLiteral(" (") + documentsShown(printedDropped, suppliers.table) +
                            QLatin1Char(')');
            check.replacement << QStringLiteral("La copia toglie da questo computer ") +
                                     what.join(QStringLiteral(" e ")) +
                                     QStringLiteral(" che il file della chiavetta non ha.");
        }
    }
    // The year's other day files that cannot be read: what they carry is
    // not known, so neither is whether the day clashes with them.
    if (yearThere)
        for (const LedgerProblem& p : YearLedgerProblems(yearFolder)) {
            if (p.kind == LedgerProblem::Kind::Unreadable && p.dayKey != dayKey)
                check.unreadable << LedgerProblemText(p);
            // What the register no longer says is not compared either.
            if (p.kind == LedgerProblem::Kind::RegisterDamaged ||
                p.kind == LedgerProblem::Kind::RegisterMissing)
                check.registerDamage << LedgerProblemText(p);
        }

    const std::vector<BroughtDocument> brought = documentsOf(day->rows);
    if (brought.empty()) return check;
    const bool openElsewhere = openInYear && Day().DayKey != dayKey;

    for (IssuedKind kind : kIssuedKinds) {
        qint32 low = std::numeric_limits<qint32>::max(), high = 0;
        for (const BroughtDocument& d : brought)
            if (d.kind == kind) {
                low = std::min(low, d.number);
                high = std::max(high, d.number);
            }
        if (high == 0) continue;
        const std::map<qint32, IssuedRecord> printed =
            yearThere ? IssuedRecordsOfYear(yearFolder, kind) : std::map<qint32, IssuedRecord>();
        std::vector<LedgerEntry> otherDays;
        if (yearThere)
            for (LedgerEntry& e : LedgerEntriesIn(yearFolder, kind, low, high))
                if (e.dayKey != dayKey && !(openElsewhere && e.dayKey == Day().DayKey))
                    otherDays.push_back(std::move(e));
        if (openElsewhere)
            for (const LedgerDocument& d : DocumentsOfRows(Data().DayBookTable, Day().DayKey))
                if (d.kind == kind && d.number >= low && d.number <= high)
                    otherDays.push_back({d, true});

        for (const BroughtDocument& d : brought) {
            if (d.kind != kind) continue;
            // Each other document once: its party and its day. The day's
            // own documents may stand on many rows, and the rows the copy
            // replaces are the day's own too: those clash only when another
            // party carries the number. A number of another day is another
            // document, whoever's it is.
            QList<Owner> owners;
            const auto add = [&](const QString& party, const QString& onDay, const QString& said) {
                if (onDay == dayKey && partyKey(party) == partyKey(d.party)) return;
                for (const Owner& o : owners)
                    if (partyKey(o.party) == partyKey(party) && o.day == onDay) return;
                owners.append({party, onDay, said});
            };
            if (const auto it = printed.find(d.number); it != printed.end())
                add(it->second.party, it->second.dayKey,
                    QStringLiteral("è già di ") + shown(kind, it->second.party, &day->rows) +
                        QStringLiteral(", ") + agreed(kind, "stampato") + QStringLiteral(" il ") +
                        IssuedDayText(it->second.dayKey));
            for (const TextRow& row : localRows.rows())
                if (RowNumberOf(kind, row) == d.number)
                    add(RowPartyOf(kind, row), dayKey,
                        QStringLiteral("è già di ") + rowPartyShown(kind, row, suppliers.table) +
                            QStringLiteral(", nelle righe di questo computer del giorno ") +
                            dayText + QStringLiteral(", che la copia sostituisce"));
            for (const LedgerEntry& e : otherDays)
                if (e.number == d.number)
                    add(e.party, e.dayKey,
                        QStringLiteral("è già di ") + shown(kind, e.party, &day->rows) +
                            QStringLiteral(", nel giorno ") + IssuedDayText(e.dayKey));
            // Two parties of the day itself are named once, at the first.
            for (const BroughtDocument& o : brought)
                if (&o > &d && o.kind == kind && o.number == d.number)
                    add(o.party, dayKey,
                        QStringLiteral("è ") + agreed(kind, "dato") + QStringLiteral(" anche a ") +
                            rowPartyShown(kind, *o.row, suppliers.table) +
                            QStringLiteral(", nello stesso giorno"));
            for (const Owner& o : owners)
                check.clashes << KindNoun(kind) + QLatin1Char(' ') +
                                     NamedNumberText(kind, d.number) + QStringLiteral(" per ") +
                                     rowPartyShown(kind, *d.row, suppliers.table) +
                                     QStringLiteral(", nel giorno ") + dayText +
                                     QStringLiteral(" della chiavetta") + QStringLiteral(": ") +
                                     o.said;
        }
    }
    return check;
}

QString BroughtInReplacementText(const BroughtInDayCheck& check) {
    return check.replacement.join(nl());
}

QString BroughtInClashesText(const QStringList& clashes) {
    if (clashes.isEmpty()) return QString();
    return QStringLiteral("Il giorno della chiavetta dà numeri che altri hanno già nell'anno:") +
           linesNamed(clashes);
}

QString BroughtInQuestionText(const BroughtInDayCheck& check) {
    QStringList parts;
    if (!check.registerDamage.isEmpty())
        parts << QStringLiteral("Attenzione: ") + check.registerDamage.join(nl()) +
                     QLatin1Char('.');
    if (!check.unreadable.isEmpty())
        parts << QStringLiteral("Questi file dell'anno non si possono leggere: i loro numeri non "
                                "sono confrontati con quelli del giorno della chiavetta:") +
                     linesNamed(check.unreadable);
    if (!check.clashes.isEmpty()) parts << BroughtInClashesText(check.clashes);
    return parts.join(nl());
}
