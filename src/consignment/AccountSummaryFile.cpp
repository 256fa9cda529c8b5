#include "consignment/AccountSummaryFile.h"

#include "consignment/AccountDrawing.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "editor/Edita.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

QString ConsignmentFolderPath() {
    const QString& set = EditorVals().ConsignmentFolder;
    return set.isEmpty() ? JoinPath(Day().YearFolder, QStringLiteral("CV_NO")) : set;
}

bool SummaryFileName(const QString& accountDate, const QString& accountNumber, QString* name) {
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]{1,9}$"));
    const QString dd = plat::Mid(accountDate, 1, 2);
    const QString mm = plat::Mid(accountDate, 4, 2);
    const QString number = plat::Trim(accountNumber);
    if (!twoDigits.match(dd).hasMatch() || !twoDigits.match(mm).hasMatch() ||
        !wholeNumber.match(number).hasMatch())
        return false;
    *name = mm + dd + plat::Format(number.toLongLong(), QStringLiteral("0000")) +
            QStringLiteral(".txt");
    return true;
}

namespace {

QStringList summaryLines(const QString& supplier, const SaleAccountTotals& t, int lineCount,
                         QString (*f)(double)) {
    QStringList lines = {
        plat::Trim(supplier), f(t.Gross),    f(t.Commission), f(t.Taxable2),        f(t.Vat2),
        f(t.Taxable1),        f(t.Vat1),     f(t.Total),      f(t.AdvanceExpenses), f(t.Net),
        QStringLiteral("no"), f(t.Taxable3), f(t.Vat3)};
    return lines.mid(0, lineCount);
}

QString twoDecimals(double v) {
    return plat::Format(v, QStringLiteral("#.00"));
}

} // namespace

QStringList SummaryFileLines(const QString& supplier, const SaleAccountTotals& t, int lineCount) {
    return summaryLines(supplier, t, lineCount, twoDecimals);
}

QStringList ManualSummaryFileLines(const QString& supplier, const SaleAccountTotals& t) {
    return summaryLines(supplier, t, 11, RateText);
}

QString UnreadableSummaryText() {
    return QStringLiteral("Il file riassuntivo esistente");
}

namespace {

// The consignment folder as the writers accept it: a folder called "CV_NO"
// (its letters in any case, a separator after it or not) inside another.
// Gives the folder without the trailing separator and its twin "CV_SI".
bool consignmentFolders(const QString& folder, QString* withoutAccount, QString* twin) {
    QString f = folder;
    while (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    const QString parent = FolderOfPath(f);
    if (FileNameOfPath(f).compare(QLatin1String("CV_NO"), Qt::CaseInsensitive) != 0 ||
        parent.isEmpty())
        return false;
    *withoutAccount = f;
    *twin = JoinPath(parent, QStringLiteral("CV_SI"));
    return true;
}

// The names SummaryFileName makes: "mmdd", the number of four digits or
// more (a minus sign before it), ".txt".
bool isSummaryFileName(const QString& name) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-?[0-9]{4,9}\\.txt$"));
    return form.match(name).hasMatch();
}

bool refuse(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// The checks of the folder and the name before a summary is written; an
// existing file that cannot be read is replaced only when the user agrees.
// The summary's path.
std::optional<QString> summaryPathAllowed(const QString& folder, const QString& name,
                                          QString* error) {
    if (!isSummaryFileName(name)) {
        refuse(error, QStringLiteral("nome del file riassuntivo non valido: ") + name);
        return std::nullopt;
    }
    if (!plat::FolderExists(folder)) {
        refuse(error, QStringLiteral("cartella non trovata: ") + folder);
        return std::nullopt;
    }
    const QString path = JoinPath(folder, name);
    if (!plat::ReplaceUnreadableAllowed(path, error, UnreadableSummaryText())) return std::nullopt;
    return path;
}

// Writes the summary after those checks.
bool writeSummary(const QString& folder, const QString& name, const QStringList& lines,
                  QString* error) {
    const std::optional<QString> path = summaryPathAllowed(folder, name, error);
    // The new file is readable whatever the old one's permissions were: the
    // yearly check reads it back.
    return path && plat::WriteLines(*path, lines, error, plat::Permissions::Normal);
}

// The first line of a summary (its supplier); read once when the command
// keeps what it read in `known`. Nothing when the file cannot be read.
std::optional<QString> firstLineOf(const QString& path, SummaryFirstLines* known) {
    if (known)
        if (const auto it = known->firstLines.constFind(path); it != known->firstLines.constEnd())
            return *it;
    QStringList lines;
    if (!plat::ReadLines(path, &lines)) return std::nullopt;
    if (known) known->firstLines.insert(path, lines.value(0));
    return lines.value(0);
}

// The order plat::ListFolder gives names in.
bool listedBefore(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QString numberKey(const QString& name) {
    return name.mid(4).toLower();
}

void addListed(SummaryFirstLines& known, const QString& name) {
    QStringList& same = known.byNumber[numberKey(name)];
    if (same.contains(name)) return;
    same << name;
    known.byDay[name.left(4)] << name;
}

void removeListed(SummaryFirstLines& known, const QString& name) {
    known.byNumber[numberKey(name)].removeAll(name);
    known.byDay[name.left(4)].removeAll(name);
}

// The summaries of `folder` that share `name`'s number or, with `sameDay`,
// its day: listed once for the run in `known`, else from the folder now. In
// the folder's listing order.
QStringList summariesNear(const QString& folder, const QString& name, bool sameDay,
                          SummaryFirstLines* known) {
    if (!known) return plat::ListFolder(folder, QStringLiteral("*.txt"));
    if (!known->listed || known->listedFolder != folder) {
        known->byNumber.clear();
        known->byDay.clear();
        for (const QString& other : plat::ListFolder(folder, QStringLiteral("*.txt")))
            if (isSummaryFileName(other)) addListed(*known, other);
        known->listedFolder = folder;
        known->listed = true;
    }
    QStringList out = known->byNumber.value(numberKey(name));
    if (sameDay)
        for (const QString& other : known->byDay.value(name.left(4)))
            if (!out.contains(other)) out << other;
    std::sort(out.begin(), out.end(), listedBefore);
    return out;
}

// A summary another one replaces: a file of the folder, or its namesake in
// the twin folder.
struct Superseded {
    QString path;
    QString name;
    bool twin = false;
};

// The summaries a new summary replaces: the same number under another date
// (an account printed again with another date is still one account), and
// the supplier's summary of the same day under another number (renumbered
// since, with the user's OK), unless `supplier` is empty (the manual
// accounts: a supplier may have two of a day). With `twinFolder` the
// same-named files there go too, each after its own.
// With `quietly` the files are read without the platform noting a file it
// could not read (which it then never writes over): the question whether to
// replace an unreadable summary is asked later, at its own write.
std::vector<Superseded> supersededSummaries(const QString& folder, const QString& name,
                                            const QString& supplier, const QString& twinFolder,
                                            SummaryFirstLines* known, bool quietly = false) {
    std::vector<Superseded> out;
    const QStringList names = summariesNear(folder, name, !supplier.trimmed().isEmpty(), known);
    for (const QString& other : names) {
        if (other.compare(name, Qt::CaseInsensitive) == 0 || !isSummaryFileName(other)) continue;
        const QString path = JoinPath(folder, other);
        const bool sameNumber = other.mid(4).compare(name.mid(4), Qt::CaseInsensitive) == 0;
        if (!sameNumber) {
            if (supplier.trimmed().isEmpty() || other.left(4) != name.left(4)) continue;
            std::optional<QString> first;
            if (quietly) {
                QFile file(plat::ResolvePath(path));
                if (file.open(QIODevice::ReadOnly))
                    first = plat::DecodeLines(file.read(4096)).value(0);
            } else {
                first = firstLineOf(path, known);
            }
            if (!first || !SameSupplier(*first, supplier)) continue;
        }
        out.push_back({path, other, false});
        if (twinFolder.isEmpty()) continue;
        const QString twin = JoinPath(twinFolder, other);
        if (plat::FileExists(twin)) out.push_back({plat::ResolvePath(twin), other, true});
    }
    return out;
}

// Removes, once the new summary is on the disk, the summaries it replaces
// (supersededSummaries).
bool removeSupersededSummaries(const QString& folder, const QString& name, const QString& supplier,
                               const QString& twinFolder, QString* error,
                               SummaryFirstLines* known = nullptr) {
    for (const Superseded& s : supersededSummaries(folder, name, supplier, twinFolder, known)) {
        QString why;
        if (known && !s.twin) known->firstLines.remove(s.path);
        if (plat::RemoveFile(s.path, &why)) {
            if (known && !s.twin) removeListed(*known, s.name);
            continue;
        }
        return refuse(error, QStringLiteral("il file riassuntivo è stato scritto, ma quello "
                                            "superato ") +
                                 s.name +
                                 (s.twin ? QStringLiteral(" di CV_SI non si può togliere (")
                                         : QStringLiteral(" non si può togliere (")) +
                                 why + QStringLiteral(")"));
    }
    return true;
}

// The mark a summary written with its account's record leaves beside it
// while what it replaces is still to be removed: the summary's name with
// ".da_togliere" for ".txt", one line per file to remove, named from the
// mark's folder ("03140057.txt", "../CV_SI/03140057.txt"). It is written in
// the same group as the summary, so a print cut short after that group
// leaves the removals to the next start (FinishSupersededSummaries), never
// two summaries of one account.
QString supersededMarkPath(const QString& summaryPath) {
    return summaryPath.left(summaryPath.size() - 4) + QStringLiteral(".da_togliere");
}

// The consignment folder as the automatic accounts' writers take it, or
// refused.
bool accountFolders(const QString& folder, QString* withoutAccount, QString* twinFolder,
                    QString* error) {
    if (consignmentFolders(folder, withoutAccount, twinFolder)) return true;
    return refuse(
        error, QStringLiteral("la cartella dei conti vendita non è una cartella CV_NO: ") + folder);
}

// What follows a summary in place: one summary per account (the yearly
// check would count a superseded one twice), then, with a twin folder, the
// same-named file there.
bool afterSummary(const QString& folder, const QString& name, const QString& supplier,
                  const QString& twinFolder, QString* error, SummaryFirstLines* known) {
    if (!removeSupersededSummaries(folder, name, supplier, twinFolder, error, known)) return false;
    if (twinFolder.isEmpty()) return true;
    // The twin goes only now that the new file is on the disk: a failed write
    // leaves the account with its summary where it was.
    const QString twin = JoinPath(twinFolder, name);
    if (!plat::FileExists(twin)) return true;
    const QString resolved = plat::ResolvePath(twin);
    QFile::setPermissions(resolved,
                          QFile::permissions(resolved) | QFile::WriteOwner | QFile::ReadOwner);
    QString why;
    if (plat::RemoveFile(resolved, &why)) return true;
    return refuse(error, QStringLiteral("il file riassuntivo è stato scritto, ma quello di "
                                        "CV_SI non si può togliere (") +
                             why + QStringLiteral(")"));
}

} // namespace

bool WriteSummaryFile(const QString& folder, const QString& name, const QStringList& lines,
                      QString* error, SummaryFirstLines* known) {
    QString withoutAccount, twinFolder;
    if (!accountFolders(folder, &withoutAccount, &twinFolder, error)) return false;
    if (known) known->firstLines.remove(JoinPath(withoutAccount, name));
    if (!writeSummary(withoutAccount, name, lines, error)) return false;
    if (known) {
        known->firstLines.insert(JoinPath(withoutAccount, name), lines.value(0));
        if (known->listed && known->listedFolder == withoutAccount) addListed(*known, name);
    }
    return afterSummary(withoutAccount, name, lines.value(0), twinFolder, error, known);
}

bool WriteSummaryFile(const QString& folder, const QString& name, const QStringList& lines,
                      QString* error) {
    return WriteSummaryFile(folder, name, lines, error, nullptr);
}

bool WriteSummaryFileOnly(const QString& folder, const QString& name, const QStringList& lines,
                          QString* error) {
    return writeSummary(folder, name, lines, error) &&
           removeSupersededSummaries(folder, name, QString(), QString(), error);
}

bool PrepareSummaryWrite(const QString& folder, const QString& name, const QStringList& lines,
                         bool manual, SummaryWrite* out, QString* error) {
    QString withoutAccount = folder, twinFolder;
    if (!manual && !accountFolders(folder, &withoutAccount, &twinFolder, error)) return false;
    const std::optional<QString> path = summaryPathAllowed(withoutAccount, name, error);
    if (!path) return false;
    SummaryWrite w;
    w.path = *path;
    w.lines = lines;
    w.folder = withoutAccount;
    w.twinFolder = twinFolder;
    w.name = name;
    w.manual = manual;
    w.existed = plat::FileExists(*path);
    *out = std::move(w);
    return true;
}

void QueueSummaryWithDaySave(SummaryWrite& write) {
    const QDir markFolder(write.folder);
    write.superseded.clear();
    for (const Superseded& s : supersededSummaries(
             write.folder, write.name, write.manual ? QString() : write.lines.value(0),
             write.manual ? QString() : write.twinFolder, nullptr, true))
        write.superseded << markFolder.relativeFilePath(s.path);
    if (!write.twinFolder.isEmpty() && plat::FileExists(JoinPath(write.twinFolder, write.name)))
        write.superseded << markFolder.relativeFilePath(
            plat::ResolvePath(JoinPath(write.twinFolder, write.name)));
    write.before.reset();
    if (write.existed) {
        QFile old(plat::ResolvePath(write.path));
        if (old.open(QIODevice::ReadOnly)) {
            write.before = old.readAll();
            if (old.error() != QFileDevice::NoError) write.before.reset();
        }
    }
    if (write.existed) {
        const QString resolved = plat::ResolvePath(write.path);
        QFile::setPermissions(resolved, QFile::permissions(resolved) | QFile::ReadOwner |
                                            QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::ReadOther);
    }
    AddToNextDaySave(write.path, write.lines);
    if (!write.superseded.isEmpty())
        AddToNextDaySave(supersededMarkPath(write.path), write.superseded);
}

bool FinishSummaryWrite(const QString& folder, const QString& name, const QString& supplier,
                        bool manual, QString* error, SummaryFirstLines* known) {
    if (manual) {
        if (!removeSupersededSummaries(folder, name, QString(), QString(), error)) return false;
        plat::RemoveFile(supersededMarkPath(JoinPath(folder, name)));
        return true;
    }
    QString withoutAccount, twinFolder;
    if (!accountFolders(folder, &withoutAccount, &twinFolder, error)) return false;
    if (known) {
        known->firstLines.insert(JoinPath(withoutAccount, name), supplier);
        if (known->listed && known->listedFolder == withoutAccount) addListed(*known, name);
    }
    if (!afterSummary(withoutAccount, name, supplier, twinFolder, error, known)) return false;
    // A mark left behind only makes the next start look again.
    plat::RemoveFile(supersededMarkPath(JoinPath(withoutAccount, name)));
    return true;
}

bool TakeBackSummaryWrite(const SummaryWrite& write, QString* error) {
    // What the summary would have replaced stays: its mark goes first, so
    // that no start removes them for a summary that was taken back.
    const QString mark = supersededMarkPath(write.path);
    if (plat::FileExists(mark) && !plat::RemoveFile(mark, error)) return false;
    if (!write.existed) return plat::RemoveFile(write.path, error);
    if (!write.before) return true;
    return plat::WriteBytes(write.path, *write.before, error);
}

QStringList FinishSupersededSummaries(const QString& yearFolder) {
    const QString folder = JoinPath(yearFolder, QStringLiteral("CV_NO"));
    if (!plat::FolderExists(folder)) return {};
    const QDir dir(folder);
    const QString twinFolder = QDir::cleanPath(dir.filePath(QStringLiteral("../CV_SI")));
    QStringList left;
    for (const QString& markName : plat::ListFolder(folder, QStringLiteral("*.da_togliere"))) {
        const QString mark = JoinPath(folder, markName);
        const QString summary = mark.left(mark.size() - 12) + QStringLiteral(".txt");
        QStringList lines;
        // Only what the mark's own summary replaces, and only while that
        // summary is in place: a summary taken back keeps what it replaced.
        if (plat::FileExists(summary) && plat::ReadLines(mark, &lines)) {
            QStringList notRemoved;
            for (const QString& line : lines) {
                // A summary of this folder or of its twin, never the mark's own.
                const QString path = QDir::cleanPath(dir.filePath(line.trimmed()));
                const QString parent = QDir::cleanPath(FolderOfPath(path));
                const QString fileName = FileNameOfPath(path);
                const bool here = parent.compare(QDir::cleanPath(folder), Qt::CaseInsensitive) == 0;
                const bool twin = parent.compare(twinFolder, Qt::CaseInsensitive) == 0;
                if (!isSummaryFileName(fileName) || !(here || twin) ||
                    (here && fileName.compare(FileNameOfPath(summary), Qt::CaseInsensitive) == 0))
                    continue;
                if (plat::FileExists(path) && !plat::RemoveFile(plat::ResolvePath(path)))
                    notRemoved << path;
            }
            if (!notRemoved.isEmpty()) {
                left << notRemoved;
                continue; // the mark stays: tried again at the next start
            }
        }
        plat::RemoveFile(mark);
    }
    return left;
}

namespace {

// The account numbers the summaries of a folder are named after.
void summaryNumbersIn(const QString& folder, QSet<qint64>& numbers) {
    if (!plat::FolderExists(folder)) return;
    for (const QString& name : plat::ListFolder(folder, QStringLiteral("*.txt")))
        if (isSummaryFileName(name)) numbers.insert(name.mid(4, name.size() - 8).toLongLong());
}

} // namespace

QStringList RegisteredAccountsWithoutSummary(const QString& yearFolder, int month) {
    const auto registered =
        IssuedRecordsOfFile(IssuedDocumentsFileIn(yearFolder), IssuedKind::ConsignmentAccount);
    if (registered.empty()) return {};
    QSet<qint64> summarised;
    summaryNumbersIn(JoinPath(yearFolder, QStringLiteral("CV_NO")), summarised);
    summaryNumbersIn(JoinPath(yearFolder, QStringLiteral("CV_SI")), summarised);
    const bool oneMonth = month >= 1 && month <= 12;
    QStringList out;
    for (const auto& [number, record] : registered) {
        // A damaged register's line is no account on paper until the register
        // is put back or taken as it is: the damage is named first, at the
        // start form.
        if (record.doubtful || summarised.contains(number)) continue;
        if (oneMonth && record.dayKey.mid(4, 2).toInt() != month) continue;
        out << QStringLiteral("n. ") + QString::number(number) + QStringLiteral(" (") +
                   record.party + QLatin1Char(')');
    }
    return out;
}

QStringList AccountsSummarisedTwice(const QString& yearFolder) {
    const QString folder = JoinPath(yearFolder, QStringLiteral("CV_NO"));
    if (!plat::FolderExists(folder)) return {};
    QMap<qint64, QStringList> byNumber;
    for (const QString& name : plat::ListFolder(folder, QStringLiteral("*.txt")))
        if (isSummaryFileName(name)) byNumber[name.mid(4, name.size() - 8).toLongLong()] << name;
    QStringList out;
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it)
        if (it->size() > 1)
            out << QStringLiteral("n. ") + QString::number(it.key()) + QStringLiteral(" (") +
                       it->join(QStringLiteral(", ")) + QLatin1Char(')');
    return out;
}

namespace {

// "Conti vendita del <year> <what>:", the accounts, then what to do.
QString accountsOfYearText(const QString& year, const QString& what, const QStringList& accounts,
                           const QString& advice) {
    const QString nl = Vals().NewLine;
    return QStringLiteral("Conti vendita del ") + year + QLatin1Char(' ') + what +
           QLatin1Char(':') + nl + accounts.join(QStringLiteral(", ")) + nl + advice;
}

} // namespace

QString AccountsSummarisedTwiceText(const QString& year, const QStringList& accounts) {
    return accountsOfYearText(year, QStringLiteral("con più di un file riassuntivo"), accounts,
                              QStringLiteral("Il Controllo CV li conta più di una volta: "
                                             "ristampare questi conti vendita per togliere i "
                                             "file superati."));
}

QString AccountsWithoutSummaryText(const QString& year, const QStringList& accounts) {
    return accountsOfYearText(
        year, QStringLiteral("registrati come stampati ma senza file riassuntivo"), accounts,
        QStringLiteral("Il Controllo CV non li conta: ristampare questi conti vendita per "
                       "scriverne il file riassuntivo."));
}

void TellAccountsWithoutSummary() {
    if (!Vals().Today.isValid()) return;
    QStringList texts;
    const int year = Vals().Today.year();
    for (int y : {year - 1, year}) {
        const QString text = QString::number(y);
        const QString folder = JoinPath(plat::AppFolder(), text);
        // What a print cut short left to remove goes first.
        const QStringList left = FinishSupersededSummaries(folder);
        if (!left.isEmpty())
            texts << QStringLiteral("Conti vendita del ") + text +
                         QStringLiteral(": i file riassuntivi superati non si sono potuti "
                                        "togliere:") +
                         Vals().NewLine + left.join(QStringLiteral(", "));
        const QStringList missing = RegisteredAccountsWithoutSummary(folder);
        if (!missing.isEmpty()) texts << AccountsWithoutSummaryText(text, missing);
        const QStringList twice = AccountsSummarisedTwice(folder);
        if (!twice.isEmpty()) texts << AccountsSummarisedTwiceText(text, twice);
    }
    if (!texts.isEmpty())
        plat::MsgBox(texts.join(Vals().NewLine + Vals().NewLine), plat::vbExclamation);
}
