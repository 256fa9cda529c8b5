#pragma once
// Many whole-file rewrites made atomic and durable together.
//
// Each file keeps the promise of the single-file writer (TextFile.h): after
// a crash it is either the old file or the new one, a failure leaves no
// temporary file and the old file byte for byte, and a failure is reported
// for that file. What the batch saves is the disk's time: the single writer
// waits for the disk once per file (and once more per folder), which for a
// day's thousand page files is most of the run. The batch writes every
// temporary file first, has them all reach the disk in one sync, renames
// each over its target, then syncs each folder once.
//
// Files added in one group (a document's pages) are put in place together:
// when one of them fails before its rename, none of them replaces its old
// file, so a document is never left with some new pages and some old.
//
// A crash in the middle of a group's renames is made good the same way. Once
// every temporary file of a commit's groups is on the disk, a list of their
// renames (temporary -> target) is written and synced beside the first
// group file ("<name>.~vmgruppo" and six letters or digits); the renames
// follow and the list is removed last. A commit stopped before the list is
// on the disk left only temporary files, which the next start removes: every
// file of the group is old. A commit stopped after it left the list, which
// the next start (FinishInterruptedGroups, run by RemoveSaveLeftovers) and
// any later commit into that folder finish: each temporary still there is
// renamed over its target, so every file of the group is new. A rename that
// fails while the program runs stops its group where it is (the files are
// reported as not written) and leaves the list to be finished the same way.
// A target saved again after the list was written (by a later save) is no
// longer the file the list found: its temporary is dropped rather than put
// over the later save.
//
// The test faults of the single-file writer (WriteFault) hit the batch at
// the same stages; a fault at the sync stage (WriteStage::Commit) fails the
// files it names.

#include "platform/TextFile.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <functional>
#include <QString>
#include <QStringList>

namespace plat {

class AtomicBatch {
public:
    // How the written files are brought to the disk before their renames.
    enum class Sync {
        // One sync of each file system written to (syncfs on Linux), then
        // each file's data checked with fdatasync, which by then finds
        // nothing to write and reports any error the write-back met.
        FileSystem,
        // fsync of each file, one after another, once all are written.
        EachFile,
    };

    explicit AtomicBatch(Sync sync = Sync::FileSystem);

    // The permissions the batch's new files get (the single writer's rule:
    // the old file's, or normal ones for outputs other programs read).
    void setPermissions(Permissions permissions) { permissions_ = permissions; }

    // A new group number for files that go in place together.
    int newGroup();
    // Adds a file to write (nothing is written before commit); gives its
    // index. `group` -1: a file on its own.
    int add(const QString& path, const QByteArray& bytes, int group = -1);
    // The lines in Windows-1252, each ended with CR LF.
    int addLines(const QString& path, const QStringList& lines, int group = -1);

    int size() const { return int(files_.size()); }
    QString path(int index) const { return files_[index].path; }

    // Writes every file added since the last commit. True when every one was
    // written; otherwise ok() and error() tell which failed and why.
    bool commit();

    // Whether the file was written by its commit, and why not.
    bool ok(int index) const { return files_[index].ok; }
    QString error(int index) const { return files_[index].error; }
    // The errors of every file that failed, one each.
    QStringList errors() const;

    // Test seam for crashes: while set, the hook runs before each file is
    // put in place (with its path) and at every Step() of a caller's run of
    // several stages; a test stops the run there by throwing, as a kill
    // would, and then looks at what the disk holds.
    static void SetStepHook(std::function<void(const QString& step)> hook);
    static void Step(const QString& step);

    // Finishes every group whose renames a crash or a failed rename left
    // half done, in `folder` and its subfolders down to `depth` levels (see
    // above). Returns how many lists were finished; a list whose renames
    // still fail stays for the next time.
    static int FinishInterruptedGroups(const QString& folder, int depth);

private:
    struct File {
        QString path;
        QByteArray bytes; // dropped once written
        int group = -1;
        QString target;
        QString temp;
        bool ok = true;
        QString error;
    };

    // The files of the running commit.
    QList<File*> pending();
    void failFile(File& f, const QString& why);
    void writeTemporaries(const QList<File*>& files);
    void syncTemporaries(const QList<File*>& files);
    void dropBrokenGroups(const QList<File*>& files);
    // Writes the list of the renames of the groups of more than one file;
    // its path, or empty when there is nothing to list or it failed (the
    // listed files then fail).
    QString writeRenameList(const QList<File*>& files, QSet<int>* listed);
    void putInPlace(const QList<File*>& files);

    Sync sync_;
    Permissions permissions_ = Permissions::Kept;
    int groups_ = 0;
    int committed_ = 0; // files before this index were committed already
    QList<File> files_;
};

} // namespace plat
