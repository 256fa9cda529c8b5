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
// file, so a document is never left with some new pages and some old. The
// file that failed keeps its own reason; every other file of its group
// names it ("non scritto: il file <path> dello stesso gruppo non si è
// potuto scrivere (<reason>)"), and the other groups of the commit go on.
//
// A crash in the middle of a group's renames is made good the same way.
// Once every temporary file of a commit's groups is on the disk, each file a
// group replaces is kept beside it under another name (a second name of the
// same file; where the file system has none, the old file itself is renamed
// to that name just before its new contents take its place: nothing is ever
// copied), a file the group makes new gets a mark of that, and a list of the
// groups is written and synced beside the first group file
// ("<name>.~vmgruppo" and six letters or digits, the same six that end the
// names of every temporary, kept file and mark of the commit). The list
// names each file (relative to the list's folder), its group, how its old
// file is kept and a fingerprint of its new contents (made from the bytes
// as they are written, never read back), and ends with a check over
// everything before it: a list cut short or changed is known and never
// obeyed in part. The temporaries, the names of the kept files and marks and
// the list's own temporary reach the disk in one wait (all their syncs at
// once, each but the largest file's on a thread of its own), each folder
// once; the list then takes its name and is synced. A list is written only for files inside the
// program folder, links resolved: a group of several files where one is, or is reached through a
// link to, a file elsewhere is refused before anything is written, that file's error naming where
// it leads. The renames follow. Once every file of the commit's groups is renamed, the list on
// the disk already makes them new whatever a power cut keeps of the renames (the start finishes
// them), so the commit returns without waiting for their folders' sync: a thread of its own makes
// it, then removes the list and syncs its folder, then what was kept, whose freeing of disk space
// is left to the thread that closes replaced files. Every later rename or removal waits for that
// thread first (WaitForFoldersSettled, TextFile.h), and a later commit's look for interrupted
// groups passes over a list still settling, so a list a power cut brings back names files that
// all hold what it says, and the start only removes it. A folder of the renames that does not
// sync keeps the list; the next WaitForFoldersSettled finishes its group as a start would (its
// folders synced again, then the list removed), or leaves it for the start.
// Every sync before the renames is checked, the list's own among them: a write or
// sync of the list, or of a folder of the group, that fails fails every file
// of its groups, each error naming the list or the folder, so nothing of
// them is reported as saved. A commit with a file of no list, or whose renames did not all
// succeed, waits for its folders' syncs and fails the files whose folder did not sync.

// A commit stopped before the list is on the disk left only files that the
// next start removes: every file of the group is old. A commit stopped after
// it left the list, which the next start (FinishInterruptedGroups, run by
// RemoveSaveLeftovers) and any later commit into that folder finish: each
// temporary still there and still holding what the list says is renamed over
// its target, so every file of the group is new. Whether a file is already
// in place is told by its contents, never by the file's device, number or
// times, which a copy of the folder (a backup put back) or a touch changes.
//
// A rename or a folder sync that fails while the program runs puts the
// group's files back as they were (the kept old files return, the new ones
// are dropped), so a group reported as not written is all old, now and
// after the next start (only when putting it back fails too is its list
// left for the start, and its files say so). A group the next start cannot
// rename is put back as it was and keeps its list and temporaries for a
// later start that can, which finishes it. A group no start can finish (a
// target saved again after the list, a temporary or a kept file not what
// the list says), and one whose list is damaged, unreadable or names a file
// outside the program folder (put back from the names of its files), keep
// their files for the agent and are told once: the start's message says
// what each file holds and what to do, and the list is then renamed
// "<name>.~vmsegnalato" and its six letters (MarkTold), whose files the
// start keeps and never tells again. An earlier version's list ("VELMORINA
// GRUPPO" ... "FINE") changes no file: its files are named, told once and
// kept the same way. Nothing outside the program folder is touched.
//
// The test faults of the single-file writer (WriteFault) hit the batch at
// the same stages; a fault at the sync stage (WriteStage::Commit) fails the
// files it names, one at the folder sync stage (WriteStage::FolderSync) the
// sync after the list's rename or after a file's (the latter, in a commit whose
// renames are all made, left to the list as above).

#include "platform/TextFile.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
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
    ~AtomicBatch();
    AtomicBatch(const AtomicBatch&) = delete;
    AtomicBatch& operator=(const AtomicBatch&) = delete;

    // The permissions the batch's new files get (the single writer's rule:
    // the old file's, or normal ones for outputs other programs read).
    void setPermissions(Permissions permissions) { permissions_ = permissions; }

    // For files a power cut may take back at no cost (written again whenever
    // they are found missing): the sync of their folders after the renames is
    // left to a thread of its own (WaitForFoldersSettled, TextFile.h) instead
    // of being waited for, and a file counts as written once it is renamed.
    // Only for a commit without groups of several files.
    void leaveFolderSyncsToThread() { foldersLater_ = true; }

    // A new group number for files that go in place together.
    int newGroup();
    // Adds a file to write (nothing is written before commit); gives its
    // index. `group` -1: a file on its own.
    int add(const QString& path, const QByteArray& bytes, int group = -1);
    // The lines in Windows-1252, each ended with CR LF.
    int addLines(const QString& path, const QStringList& lines, int group = -1);
    // The bytes addLines writes for `lines`, for a caller that keeps a file's
    // bytes rather than its lines.
    static QByteArray LinesBytes(const QStringList& lines);

    int size() const { return int(files_.size()); }
    QString path(int index) const { return files_[index].path; }

    // Writes every file added since the last commit. True when every one was
    // written; otherwise ok() and error() tell which failed and why.
    bool commit();

    // Whether the file was written by its commit, and why not. A file that
    // failed itself gives its own reason; one that was not written because
    // another file of its group failed names that file and its reason ("non
    // scritto: il file <path> dello stesso gruppo non si è potuto scrivere
    // (<reason>)"), or the group's list or folder that failed. Every error
    // ends with the file's own path.
    bool ok(int index) const { return files_[index].ok; }
    QString error(int index) const { return files_[index].error; }
    // Whether the file failed only for another file of its group (its
    // error names that one), not on its own.
    bool failedForItsGroup(int index) const { return files_[index].forGroup; }
    // Why the file failed, without its path: for one that failed for its
    // group, the file, list or folder of the group that did ("l'elenco del
    // gruppo <list> non si è potuto scrivere (<reason>)").
    QString reason(int index) const { return files_[index].reason; }
    // Whether the file's group could not be put back after a failed rename
    // and its list stays for the next start to finish.
    bool leftForTheStart(int index) const { return files_[index].leftForStart; }
    // The errors of every file that failed, one each.
    QStringList errors() const;

    // Test seam for crashes: while set, the hook runs before each file is
    // put in place (with its path) and at every Step() of a caller's run of
    // several stages; a test stops the run there by throwing, as a kill
    // would, and then looks at what the disk holds.
    static void SetStepHook(std::function<void(const QString& step)> hook);
    static void Step(const QString& step);
    // Test seam for kills at every other write: while set, the hook runs in
    // each whole-file write (WriteBytes and every writer made of it: a
    // summary, a page file, the settings, a registry, a list of renames)
    // once the new contents are in their temporary file and before they
    // take the file's place, with the file's path.
    static void SetWriteHook(std::function<void(const QString& path)> hook);
    // Test seam: while set, the file system is taken for one without second
    // names of a file (hard links), as FAT is: old files are kept by
    // renaming them.
    static void SetLinksRefused(bool refused);

    // What finishing the interrupted groups did: how many lists it finished,
    // one paragraph per list it could not finish (what the program did, the
    // files and what each holds now, what the agent must do), the six
    // letters of the lists it kept and the further files that stay (an
    // earlier version's temporaries), and the lists no start can finish,
    // to be marked as told (MarkTold) once the agent has read about them.
    struct Finishing {
        int finished = 0;
        QStringList problems;
        QSet<QString> keptLetters;
        QSet<QString> keptFiles;
        QStringList toTell;
    };
    // Finishes every group whose renames a crash left half done, in `folder`
    // and its subfolders down to `depth` levels (see above). `root` is the
    // program folder no list may reach out of; empty: the program folder
    // when `folder` lies in it (a commit's own look before it writes), where
    // a damaged list is left for the start. With `root` given (the start), a
    // damaged list's group is put back from the names of its files under
    // `root`, down to `depth` levels.
    static Finishing FinishInterruptedGroups(const QString& folder, int depth,
                                             const QString& root = QString());
    // Marks lists no start can finish as told ("<name>.~vmsegnalato" and
    // their six letters): the start keeps their files and says no more of
    // them. One line for each list that could not be marked, which will be
    // told again.
    static QStringList MarkTold(const QStringList& lists);

private:
    struct File {
        QString path;
        QByteArray bytes; // dropped once written
        int group = -1;
        QString target;
        QString temp;
        bool ok = true;
        QString error;
        QString reason;            // why it failed, without its path
        bool forGroup = false;     // failed for another file of its group
        bool leftForStart = false; // its group's list stays for the start
        // A later file of the same commit and group writes the same target:
        // this one is not written and takes that one's outcome.
        int supersededBy = -1;
        QByteArray fingerprint; // of the bytes, for the list (listed groups only)
        QString keep;           // the kept old file, or the mark of a new one
        bool existed = false;   // the target existed when the list was written
        // Something of the target's name was in its folder's listing when
        // the commit began: one not there is a new file, and no link,
        // without a look of its own.
        bool listed = false;
        // Its old file is kept by renaming it, on a file system without
        // second names; moved: that rename was made.
        bool keptByRename = false;
        bool keepMoved = false;
        bool renamed = false;
        // The temporary's descriptor, kept open from its write to its sync
        // (a commit keeps some at most: KeptOpenAtMost); -1: closed.
        int fd = -1;
    };

    // The files of the running commit.
    QList<File*> pending();
    void failFile(File& f, const QString& why, bool forGroup = false);
    // Closes the temporary's descriptor when its write kept it open.
    static void closeTemporary(File& f);
    // Fails a file for its group: `cause` says which file (or list, or
    // folder) of the group failed and why.
    void failForGroup(File& f, const QString& cause);
    // The cause naming the files of a group that failed on their own.
    static QString causeOf(const QList<const File*>& failed);
    // The list of a commit's groups of several files, drafted before the
    // disk is waited for: the groups and files it names (their old files
    // kept, their new ones marked) and its bytes in a temporary beside its
    // place, so that one wait brings the files, the kept names and the list
    // to the disk together.
    struct ListDraft {
        QSet<int> listed;
        QList<File*> members;
        QString path;
        QString temp; // empty: not written (or dropped), tempWhy says why
        QString tempWhy;
        QStringList folders;              // of the kept old files and marks
        QHash<QString, QString> unsynced; // folder -> why its sync failed
    };

    // Writes the temporaries and makes the fingerprints of the files a list
    // may name from their bytes.
    void writeAndFingerprint(const QList<File*>& files);
    // Starts the way to the disk of a file just written, when the batch
    // syncs each file on its own.
    void startWriteBack(int written) const;
    void writeTemporaries(const QList<File*>& files);
    // Fails the files of a group of several files that is, or is a link
    // to, a file outside the program folder, where the start cannot finish
    // its list.
    void refuseGroupsLeavingTheFolder(const QList<File*>& files);
    // Brings the temporaries, the draft list's temporary and the folders of
    // the kept old files to the disk in one wait (syncInTurn).
    void syncTemporaries(const QList<File*>& files, ListDraft& draft);
    // Fails every file still ok of a group where another failed on its own.
    void failBrokenGroups(const QList<File*>& files);
    // Keeps the old files of the groups of more than one file, marks their
    // new ones and writes the list's temporary.
    ListDraft draftRenameList(const QList<File*>& files);
    // Puts the list in place once what it names is on the disk (written
    // anew when a group went meanwhile); its path, or empty when there is
    // nothing to list or it failed (the listed files then fail).
    QString placeRenameList(ListDraft& draft);
    // Drops listed groups (each file failing with `cause`, or for its
    // group's own failed files when `cause` is empty): nothing of them is
    // renamed, and what was kept of them goes.
    void dropListed(ListDraft& draft, const QSet<int>& groups, const QString& cause);
    void dropDraftTemp(ListDraft& draft, const QString& why);
    static QByteArray renameListBytes(const QList<File*>& members);
    void putInPlace(const QList<File*>& files, const QSet<int>& listed, const QString& list);
    // Every listed group in place: the sync of the renames' folders, then
    // the list's removal and what was kept, left to a thread of its own
    // (WaitForFoldersSettled).
    void settleLater(const QList<File*>& files, const QHash<QString, QStringList>& renamedTargets,
                     const QString& list);
    // Puts a listed group that could not be put in place back as it was;
    // false when that failed too (its list then stays).
    bool putGroupBack(const QList<File*>& files, int group);

    Sync sync_;
    bool foldersLater_ = false;
    Permissions permissions_ = Permissions::Kept;
    int groups_ = 0;
    int committed_ = 0; // files before this index were committed already
    QString letters_;   // the running commit's six letters
    QList<File> files_;
};

} // namespace plat
