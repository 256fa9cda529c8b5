#include "consignment/AccountSummaryFile.h"

#include "consignment/AccountDrawing.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "editor/Edita.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"

#include <QFile>
#include <QRegularExpression>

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

// Writes the summary after the checks of the folder and the name; an
// existing file that cannot be read is replaced only when the user agrees.
bool writeSummary(const QString& folder, const QString& name, const QStringList& lines,
                  QString* error) {
    if (!isSummaryFileName(name))
        return refuse(error, QStringLiteral("nome del file riassuntivo non valido: ") + name);
    if (!plat::FolderExists(folder))
        return refuse(error, QStringLiteral("cartella non trovata: ") + folder);
    const QString path = JoinPath(folder, name);
    if (!plat::ReplaceUnreadableAllowed(path, error, UnreadableSummaryText())) return false;
    // The new file is readable whatever the old one's permissions were: the
    // yearly check reads it back.
    return plat::WriteLines(path, lines, error, plat::Permissions::Normal);
}

// The first line of a summary (its supplier); read once when the command
// keeps what it read in `known`. Nothing when the file cannot be read.
std::optional<QString> firstLineOf(const QString& path, SummaryFirstLines* known) {
    if (known)
        if (const auto it = known->constFind(path); it != known->constEnd()) return *it;
    QStringList lines;
    if (!plat::ReadLines(path, &lines)) return std::nullopt;
    if (known) known->insert(path, lines.value(0));
    return lines.value(0);
}

// Removes, once the new summary is on the disk, the summaries it replaces:
// the same number under another date (an account printed again with
// another date is still one account), and the supplier's summary of the
// same day under another number (renumbered since, with the user's OK),
// unless `supplier` is empty (the manual accounts: a supplier may have two
// of a day). With `twinFolder` the same-named files there go too.
bool removeSupersededSummaries(const QString& folder, const QString& name, const QString& supplier,
                               const QString& twinFolder, QString* error,
                               SummaryFirstLines* known = nullptr) {
    const QStringList names = plat::ListFolder(folder, QStringLiteral("*.txt"));
    for (const QString& other : names) {
        if (other.compare(name, Qt::CaseInsensitive) == 0 || !isSummaryFileName(other)) continue;
        const QString path = JoinPath(folder, other);
        const bool sameNumber = other.mid(4).compare(name.mid(4), Qt::CaseInsensitive) == 0;
        if (!sameNumber) {
            if (supplier.trimmed().isEmpty() || other.left(4) != name.left(4)) continue;
            const std::optional<QString> first = firstLineOf(path, known);
            if (!first || !SameSupplier(*first, supplier)) continue;
        }
        QString why;
        if (known) known->remove(path);
        if (!plat::RemoveFile(path, &why))
            return refuse(error, QStringLiteral("il file riassuntivo è stato scritto, ma quello "
                                                "superato ") +
                                     other + QStringLiteral(" non si può togliere (") + why +
                                     QStringLiteral(")"));
        if (twinFolder.isEmpty()) continue;
        const QString twin = JoinPath(twinFolder, other);
        if (plat::FileExists(twin) && !plat::RemoveFile(plat::ResolvePath(twin), &why))
            return refuse(error, QStringLiteral("il file riassuntivo è stato scritto, ma quello "
                                                "superato ") +
                                     other + QStringLiteral(" di CV_SI non si può togliere (") +
                                     why + QStringLiteral(")"));
    }
    return true;
}

} // namespace

bool WriteSummaryFile(const QString& folder, const QString& name, const QStringList& lines,
                      QString* error, SummaryFirstLines* known) {
    QString withoutAccount, twinFolder;
    if (!consignmentFolders(folder, &withoutAccount, &twinFolder))
        return refuse(error,
                      QStringLiteral("la cartella dei conti vendita non è una cartella CV_NO: ") +
                          folder);
    if (known) known->remove(JoinPath(withoutAccount, name));
    if (!writeSummary(withoutAccount, name, lines, error)) return false;
    if (known) known->insert(JoinPath(withoutAccount, name), lines.value(0));
    // One summary per account: the yearly check would count a superseded
    // one twice.
    if (!removeSupersededSummaries(withoutAccount, name, lines.value(0), twinFolder, error, known))
        return false;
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

bool WriteSummaryFile(const QString& folder, const QString& name, const QStringList& lines,
                      QString* error) {
    return WriteSummaryFile(folder, name, lines, error, nullptr);
}

bool WriteSummaryFileOnly(const QString& folder, const QString& name, const QStringList& lines,
                          QString* error) {
    return writeSummary(folder, name, lines, error) &&
           removeSupersededSummaries(folder, name, QString(), QString(), error);
}
