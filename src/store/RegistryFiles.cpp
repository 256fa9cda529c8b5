/*
 * Turns registry records and list items into lines of text and back, and writes, extends or reads
 * their files, telling the user of failures. Missing files can also be written behind:
 * WriteMissingFilesBehind puts their lines in a shared store before the write starts, a loader
 * collects them once with TakeFileWrittenBehind, and failures wait in the same store until
 * TellFilesNotWrittenBehind shows them. One mutex guards that store.
 */
#include "store/RegistryFiles.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/TextTable.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/TableHelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <mutex>

namespace {

// Swaps character for character, so a CR LF pair becomes two blanks and the length stays the same.
QString blankLineBreaks(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return text;
}

} // namespace

// On failure the lines are emptied, so no caller works on part of a file. Only a failure flagged
// as unreadable is reported; others just return false.
bool ReadRegistryLines(const QString& path, QStringList* lines) {
    QString error;
    bool unreadable = false;
    if (plat::ReadLines(path, lines, &error, &unreadable)) return true;
    if (lines) lines->clear();
    if (unreadable) ReportUnreadableFile(path, error);
    return false;
}

TextRow SplitRecordRow(const QString& line, int fields) {
    TextRow out = SplitRow(line, fields, true);
    out.trimFields(fields - 1);
    // A save leaves out the rows without a code (the deleted ones). A record
    // read without a code keeps a blank one, so no save drops it.
    if (fields > 1 && !out.isEmpty() && out.view(0).isEmpty()) {
        auto blank = [](QStringView text) {
            return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
        };
        // With three fields, an empty code followed by "Bar" gets the code " ", which
        // WriteRecordFile does not count as empty. A record whose other fields are empty or only
        // blanks keeps its empty code and is dropped at the next save.
        for (int i = 1; i < out.size(); ++i)
            if (!out.view(i).withText(blank)) {
                out[0] = QStringLiteral(" ");
                break;
            }
    }
    return out;
}

QStringList SplitRecord(const QString& line, int fields) {
    return SplitRecordRow(line, fields).toList();
}

// The last field only has its line breaks blanked, so a tab inside it is written as it stands.
QString RecordLine(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) line += QLatin1Char('\t');
        line += (i + 1 < fields.size()) ? CleanField(fields[i]) : blankLineBreaks(fields[i]);
    }
    return line;
}

QString RecordLine(const TextRow& fields) {
    return RecordLine(fields.toList());
}

QString ItemLine(const QString& item) {
    return blankLineBreaks(item);
}

namespace {

// The warning of a registry file that could not be written; false.
bool reportNotWritten(const QString& path, const QString& error) {
    plat::MsgBox(QStringLiteral("ERRORE: il file non è stato scritto:") + Vals().NewLine + path +
                     Vals().NewLine + error,
                 plat::vbExclamation);
    return false;
}

} // namespace

namespace {

// The files a write behind writes, the lines each loads, and what the write
// found.
struct FilesBehind {
    std::mutex mutex;
    QHash<QString, QStringList> toLoad;    // by path, until its loader takes them
    QList<QPair<QString, QString>> failed; // path, why; until told
};

FilesBehind& filesBehind() {
    static FilesBehind* files = new FilesBehind; // a write may outlive the statics
    return *files;
}

} // namespace

QStringList WriteMissingFilesBehind(const QList<FileIfMissing>& files) {
    QList<QPair<QString, QStringList>> missing;
    QStringList paths;
    for (const FileIfMissing& f : files)
        if (!f.path.isEmpty() && !plat::FileExists(f.path)) {
            missing.append({f.path, f.lines()});
            paths.append(f.path);
        }
    if (missing.isEmpty()) return paths;
    {
        // Filled before the write starts, so a loader that runs straight away finds the lines.
        FilesBehind& b = filesBehind();
        std::lock_guard lock(b.mutex);
        b.toLoad.clear(); // what an earlier write left untaken is stale
        for (const auto& [path, lines] : std::as_const(missing))
            b.toLoad.insert(path, lines);
    }
    // `missing` is captured by copy, because the write may still run after this function has
    // returned.
    plat::WriteFilesBehind(paths, [missing] {
        plat::AtomicBatch batch(plat::AtomicBatch::Sync::EachFile);
        // A file a power cut takes back is missing again, and written again.
        batch.leaveFolderSyncsToThread();
        for (const auto& [path, lines] : missing)
            batch.addLines(path, lines);
        (void)batch.commit();
        QList<QPair<QString, QString>> failed;
        for (int i = 0; i < batch.size(); ++i)
            if (!batch.ok(i)) failed.append({batch.path(i), batch.error(i)});
        if (failed.isEmpty()) return;
        {
            FilesBehind& b = filesBehind();
            std::lock_guard lock(b.mutex);
            b.failed += failed;
        }
        // Queued to the application's thread, since a message box may not be opened from a writing
        // thread. Without an application object the failures stay stored.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { TellFilesNotWrittenBehind(); }, Qt::QueuedConnection);
    });
    return paths;
}

// True says the lines were handed over, not that the file is on disk. A second call for the same
// path returns false.
bool TakeFileWrittenBehind(const QString& path, QStringList* lines) {
    FilesBehind& b = filesBehind();
    std::lock_guard lock(b.mutex);
    const auto it = b.toLoad.constFind(path);
    if (it == b.toLoad.cend()) return false;
    if (lines) *lines = *it;
    b.toLoad.erase(it);
    return true;
}

void TellFilesNotWrittenBehind() {
    QList<QPair<QString, QString>> failed;
    {
        FilesBehind& b = filesBehind();
        std::lock_guard lock(b.mutex);
        // The swap empties the store, so each failure is told once, and the message boxes open
        // with the mutex released.
        failed.swap(b.failed);
    }
    for (const auto& [path, why] : std::as_const(failed))
        reportNotWritten(path, why);
}

bool WriteRegistryFile(const QString& path, const QStringList& lines) {
    QString error;
    if (plat::WriteLines(path, lines, &error)) return true;
    return reportNotWritten(path, error);
}

bool WriteRecordFile(const QString& path, const TextTable& table, QList<int>* leftOut,
                     const LinesAsRead* asRead) {
    QStringList lines;
    QList<int> skipped;
    lines.reserve(table.rowCount());
    for (int r = 1; r <= table.rowCount(); ++r) {
        // With four rows and no code in the third, `leftOut` gets 3 and row 4 becomes the file's
        // third line.
        if (table(1, r).isEmpty()) {
            skipped.append(r);
            continue;
        }
        const QString line = RecordLine(table.row(r));
        // A rebuilt line found in `asRead` is replaced by the text stored for it; any other is
        // written as rebuilt.
        lines.append(asRead ? asRead->value(line, line) : line);
    }
    if (leftOut) *leftOut = skipped;
    return WriteRegistryFile(path, lines);
}

bool AppendRegistryLine(const QString& path, const QString& line) {
    QString text = line + QStringLiteral("\r\n");
    {
        QFile f(plat::ResolvePath(path));
        if (f.exists() && f.size() > 0 && f.open(QIODevice::ReadOnly)) {
            // A file ending in "A" without a line break would otherwise join the new line "B" into
            // "AB".
            f.seek(f.size() - 1);
            char last = 0;
            if (f.getChar(&last) && last != '\n' && last != '\r')
                text.prepend(QStringLiteral("\r\n"));
        }
    }
    QString error;
    if (plat::AppendText(path, text, &error)) return true;
    return reportNotWritten(path, error);
}

// Fields past `count` are dropped and missing ones added empty, so a record of 9 always has 8
// separating tabs.
bool AppendRecord(const QString& path, const QStringList& fields, int count) {
    QStringList f = fields.mid(0, count);
    while (f.size() < count)
        f.append(QString());
    return AppendRegistryLine(path, RecordLine(f));
}

void WarnIfOverRowLimit(const QString& path, int lineCount) {
    if (lineCount <= kMaxTableRows) return;
    plat::MsgBox(QStringLiteral("ATTENZIONE: il file") + Vals().NewLine + path + Vals().NewLine +
                     QStringLiteral("contiene ") + QString::number(lineCount) +
                     QStringLiteral(" righe: più di 32767, il massimo previsto per le liste."),
                 plat::vbExclamation);
}

void LetEventsRun() {
    plat::DoEvents();
}

void LetEventsRunEvery(int lineIndex) {
    if (lineIndex % 64 == 63) LetEventsRun();
}

QString ListCaption(const QString& what, int count) {
    return QStringLiteral("Lista ") + what + QLatin1Char(' ') + QString::number(count) +
           QStringLiteral(" voci");
}
