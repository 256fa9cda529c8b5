/*
 * Splits and joins path text, creates folder chains, lists folders and opens files in outside
 * programs, with message boxes for failures. EnsureFolder walks the path through makeFolderChain,
 * whose error number FileErrorDescription turns into text; InvoiceArchiveFolder builds on it for
 * the chosen day. ShellOpen and OpenWithEditor first ask IsInsideAppFolder and refuse the paths it
 * rejects. A FolderNames object keeps the listing taken at its construction, so a new one is
 * needed to see later changes on disk.
 */
#include "core/Files.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

qsizetype lastSeparator(const QString& path) {
    // Searches from the end, so the last separator is found whichever kind it is: "a/b\c" gives 3.
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i])) return i;
    return -1;
}

// Creates the missing levels of an absolute folder path; 0 when the folder
// is there afterwards, otherwise the error number of the failing level.
int makeFolderChain(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A relative path is refused here, before any level is created.
    if (!QDir::isAbsolutePath(p)) return 68; // no such drive
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (const QString& part : parts) {
        const QString next = plat::ResolvePath(current.endsWith(QLatin1Char('/'))
                                                   ? current + part
                                                   : current + QLatin1Char('/') + part);
        const QFileInfo fi(next);
        if (!fi.exists()) {
            if (!QDir().mkdir(next)) {
                // mkdir gives no reason, so the parent is examined: not a folder gives 64, a
                // writable one 57, a read-only one 70.
                const QFileInfo parent(current);
                if (!parent.isDir()) return 64;
                return parent.isWritable() ? 57 : 70;
            }
        } else if (!fi.isDir()) {
            return 64; // a file is in the way: the level cannot be entered
        }
        current = next;
    }
    return 0;
}

} // namespace

QString JoinPath(const QString& folder, const QString& name) {
    if (!folder.isEmpty() && isSeparator(folder.back())) return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool EnsureFolder(const QString& path) {
    if (plat::FolderExists(path)) return true;
    // The added "/" is for the message only: makeFolderChain skips empty parts, so it adds no
    // level.
    const QString folder =
        path.isEmpty() || !isSeparator(path.back()) ? path + QLatin1Char('/') : path;
    const int error = makeFolderChain(folder);
    if (error == 0) return true;
    plat::MsgBox(folder + QStringLiteral("\r\n") + QString::number(error) + QLatin1Char(' ') +
                     FileErrorDescription(error),
                 plat::vbOKOnly | plat::vbCritical);
    return false;
}

QString FileNameOfPath(const QString& path) {
    const qsizetype i = lastSeparator(path);
    return i < 0 ? path : path.mid(i + 1);
}

QString FolderOfPath(const QString& path) {
    // "/x" and "x" both give an empty folder, so splitting a bare "x" and joining it again gives
    // "/x".
    const qsizetype i = lastSeparator(path);
    return i < 0 ? QString() : path.left(i);
}

namespace {

// A text for comparing folders, not for opening them: "/Dati\Fat/" becomes "/dati/fat".
QString folderKey(const QString& folder) {
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(f).toCaseFolded();
}

} // namespace

// The key comes from the folder as given, not as resolved, because MayExist compares it with the
// folder part of paths that are not resolved either.
FolderNames::FolderNames(const QString& folder) : folderKey_(folderKey(folder)) {
    const QString real = plat::ResolvePath(folder);
    // Without this return QDir would take the empty path as the current folder and list its names.
    if (real.isEmpty()) return;
    for (const QString& name : QDir(real).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort))
        names_.insert(name.toCaseFolded());
}

bool FolderNames::Holds(const QString& name) const {
    return names_.contains(name.toCaseFolded());
}

QStringList FolderNames::MayExist(const QStringList& paths) const {
    QStringList out;
    out.reserve(paths.size());
    // A path is dropped only when its folder matches and the listing lacks its name: if the folder
    // holds just "A.TXT", its "a.txt" stays and its "b.txt" goes.
    for (const QString& path : paths)
        if (folderKey(FolderOfPath(path)) != folderKey_ || Holds(FileNameOfPath(path)))
            out.append(path);
    return out;
}

QString InvoiceArchiveFolder() {
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    static const QRegularExpression date(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    const QString& dayYear = Day().DayYear;
    const QString& dateText = Day().DayDateText;
    // Only a proper year and date ever become folder names.
    if (!year.match(dayYear).hasMatch() || !date.match(dateText).hasMatch()) return QString();
    // The fixed positions hold because the pattern matched: "05/03/2024" gives "2024" + "03" +
    // "05", so "20240305".
    const QString key = dateText.mid(6, 4) + dateText.mid(3, 2) + dateText.left(2);
    const QString folder =
        JoinPath(JoinPath(Paths().AppFolder.isEmpty() ? plat::AppFolder() : Paths().AppFolder,
                          dayYear + QStringLiteral("_fat")),
                 key);
    EnsureFolder(folder);
    return folder;
}

qint16 CountFirstLineTabs(const QString& path) {
    QFile f(plat::ResolvePath(path));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    qint64 tabs = 0;
    while (!f.atEnd()) {
        const QByteArray chunk = f.read(64 * 1024);
        // After a read error atEnd may stay false; without this exit the loop would not end.
        if (chunk.isEmpty()) break;
        // Only a CR ends the first line, in whichever chunk it falls: "a\tb\tc\r\nd\t" counts 2
        // tabs, and a file without a CR is counted to its end.
        const qsizetype cr = chunk.indexOf('\r');
        tabs += (cr < 0 ? chunk : chunk.left(cr)).count('\t');
        if (cr >= 0) break;
    }
    // Capped before the cast, since a larger count would not fit the 16-bit result.
    return static_cast<qint16>(qMin<qint64>(tabs, 32767));
}

QString FileErrorDescription(int errorNumber) {
    switch (errorNumber) {
    case 5:
        return QStringLiteral("Argomento non valido");
    case 57:
        return QStringLiteral("Errore di I/O della periferica");
    case 61:
        return QStringLiteral("Disco pieno");
    case 64:
        return QStringLiteral("Percorso non trovato");
    case 68:
        return QStringLiteral("Periferica non disponibile");
    case 70:
        return QStringLiteral("Autorizzazione negata");
    case 71:
        return QStringLiteral("Disco non pronto");
    case 74:
        return QStringLiteral("Impossibile scrivere sul disco scelto");
    case 75:
        return QStringLiteral("Errore di accesso al percorso o al file");
    default:
        return QStringLiteral("Errore del file system");
    }
}

void ShowDiskErrorMessage(int errorNumber) {
    QString text;
    // These texts are separate from FileErrorDescription's; a number without a case here, such as
    // 75, shows the general saving message with its number.
    switch (errorNumber) {
    case 5:
        text = QStringLiteral("Errore 5: Controllare di dati... dati incompleti...");
        break;
    case 57:
        text = QStringLiteral("Errore 57: Errore di Input/output...");
        break;
    case 61:
        text = QStringLiteral("Errore 61: Dischetto Pieno...");
        break;
    case 68:
        text = QStringLiteral("Errore 68: Dischetto non accessibile...");
        break;
    case 70:
        text = QStringLiteral(
            "Errore 70: Dischetto protetto in scrittura...togliere la protezione e riprovare");
        break;
    case 71:
        text = QStringLiteral("Errore 71: Manca il Dischetto...");
        break;
    case 64:
        text = QStringLiteral("Errore ") + QString::number(errorNumber) +
               QStringLiteral(" percorso non trovato");
        break;
    case 74:
        text = QStringLiteral("Errore ") + QString::number(errorNumber) +
               QString::fromUtf8(" Il disco scelto non può essere scritto");
        break;
    default:
        text = QStringLiteral("Errore ") + QString::number(errorNumber) +
               QStringLiteral(" durante il salvataggio");
        break;
    }
    // Every file of the program is opened, read or written and closed within
    // one call, so no file is left open to close here.
    plat::MsgBox(text, plat::vbOKOnly | plat::vbExclamation);
}

bool IsInsideAppFolder(const QString& path) {
    if (path.isEmpty()) return false;
    const QString app = QFileInfo(plat::AppFolder()).canonicalFilePath();
    if (app.isEmpty()) return false;
    const QFileInfo fi(plat::ResolvePath(path));
    QString target = fi.canonicalFilePath();
    // canonicalFilePath is empty for something that does not exist, so a missing target is judged
    // by its absolute path with ".." steps folded.
    if (target.isEmpty()) target = QDir::cleanPath(fi.absoluteFilePath());
    // The ending "/" keeps a neighbour out: with "/opt/app", "/opt/app2/x" does not match. The
    // program folder itself does not match either.
    const QString prefix = app.endsWith(QLatin1Char('/')) ? app : app + QLatin1Char('/');
    return target.startsWith(prefix);
}

int ShellOpen(QWidget* window, const QString& path) {
    Q_UNUSED(window);
    if (!IsInsideAppFolder(path)) return 5;
    // Stays false when the path is neither file nor folder, so a missing target and a failed
    // opening both give 2.
    bool opened = false;
    if (plat::FileExists(path))
        opened = plat::OpenDocument(path);
    else if (plat::FolderExists(path))
        opened = plat::OpenFolder(path);
    return opened ? 33 : 2;
}

void OpenWithEditor(QWidget* window, const QString& path) {
    // Checked here as well as in ShellOpen, because StartProgram below is reached without passing
    // through it.
    if (!IsInsideAppFolder(path)) return;
    if (!plat::FileExists(path)) return;
    const QString editor = QStringLiteral("Scrivello.exe");
    if (plat::FindProgram(editor).isEmpty()) {
        ShellOpen(window, path);
        return;
    }
    plat::StartProgram(editor, {plat::ResolvePath(path)});
}

void ReportUnreadableFile(const QString& path, const QString& error) {
    const QString& nl = Vals().NewLine;
    plat::MsgBox(QStringLiteral("ERRORE: il file non si può leggere:") + nl + path + nl + error +
                     nl +
                     QStringLiteral("Il programma non lo sovrascrive finché non torna leggibile."),
                 plat::vbExclamation);
}
