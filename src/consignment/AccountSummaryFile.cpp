#include "consignment/AccountSummaryFile.h"

#include "consignment/AccountDrawing.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "editor/Edita.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"

#include <QFile>
#include <QRegularExpression>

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

bool WriteSummaryFile(const QString& folder, const QString& name, const QStringList& lines,
                      QString* error) {
    const QString twin =
        JoinPath(plat::Left(folder, int(folder.size()) - 2) + QStringLiteral("SI"), name);
    if (plat::FileExists(twin)) {
        const QString resolved = plat::ResolvePath(twin);
        QFile::setPermissions(resolved,
                              QFile::permissions(resolved) | QFile::WriteOwner | QFile::ReadOwner);
        QFile::remove(resolved);
    }
    return WriteSummaryFileOnly(folder, name, lines, error);
}

bool WriteSummaryFileOnly(const QString& folder, const QString& name, const QStringList& lines,
                          QString* error) {
    if (!plat::FolderExists(folder)) {
        if (error) *error = QStringLiteral("cartella non trovata: ") + folder;
        return false;
    }
    return plat::WriteLines(JoinPath(folder, name), lines, error);
}
