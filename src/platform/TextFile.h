#pragma once
// Data files of the program: Windows-1252 text with CR LF line ends.
//
// A line ends at CR LF, at a lone CR or at a lone LF, so files written by
// other tools read line by line as ours do. Text after the last line end is a
// last line; an empty file has no lines. Lines are written with CR LF.
//
// Whole-file rewrites are atomic: the new contents go to a temporary file
// beside the old one ("name.~vm" and six letters or digits), which is
// written, flushed and synced to disk before it is renamed over the old one.
// A write succeeds only when every one of those steps did; otherwise the
// temporary file is removed, the old file stays byte for byte and the
// function returns false with an error text the caller reports. A save
// interrupted by a crash leaves at most the temporary file, which
// RemoveSaveLeftovers takes away at the next start.
//
// The file a rewrite replaces is held open (not for reading) from before the
// rename and closed after it on a thread of its own: the file system gives
// back the old contents' disk space at that last close, which would otherwise
// hold up the save. Durability is the same (the new file is synced before the
// rename, the folder after it); a failed write closes the old file at once.
//
// A file that exists but cannot be read (permission, I/O error) is
// remembered: every write to it is refused until a later read of it
// succeeds or it is gone, so a table that could not be loaded is never saved
// over the real file.

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

class QFile;

namespace plat {

// The 256-entry Windows-1252 codec. Every byte round-trips: the five bytes
// that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// control characters of the same value. Characters outside the code page
// encode as '?'.
QString DecodeCp1252(QByteArrayView bytes);
QByteArray EncodeCp1252(const QString& text);
// Decodes into `dst`, which has room for bytes.size() characters.
void DecodeCp1252To(QByteArrayView bytes, char16_t* dst);
// The character of one byte.
char16_t Cp1252Char(unsigned char byte);
// The byte of a character, or -1 when the code page has no such character.
int Cp1252Byte(char16_t c);
// Encodes into `dst`, which has room for text.size() bytes; returns the end.
// Every UTF-16 unit gives one byte: a character outside the code page is one
// '?', each half of a surrogate pair another.
char* EncodeCp1252To(QStringView text, char* dst);
// Encodes a field of a TAB-separated line the same way, with a TAB, CR or LF
// inside it written as a blank, so the field can neither split its line nor
// end it.
char* EncodeCp1252FieldTo(QStringView text, char* dst);

// Splits decoded text by the line rule above; SplitLineViews gives views
// into the text instead of copies.
QList<QStringView> SplitLineViews(QStringView text);
QStringList SplitLines(const QString& text);

// The lines of Windows-1252 bytes by the line rule above. The lines share
// blocks of decoded text of a few thousand characters (plat::TextParts): a
// file's lines cost a handful of allocations, not one each, and a line kept
// keeps at most its block allocated.
QStringList DecodeLines(QByteArrayView bytes);

// Reads a whole file (path resolved case-insensitively). False when the file
// is missing or unreadable; *error says why. *unreadable (when given) tells an
// existing file that could not be read from a missing one.
bool ReadTextFile(const QString& path, QString* text, QString* error = nullptr,
                  bool* unreadable = nullptr);
bool ReadLines(const QString& path, QStringList* lines, QString* error = nullptr,
               bool* unreadable = nullptr);
// Reads a file line by line as ReadLines does, giving each line to `each`
// (a view valid during the call) while only a block of the file is held:
// for a scan of a large file that keeps nothing of its lines.
bool ForEachLine(const QString& path, const std::function<void(QStringView line)>& each,
                 QString* error = nullptr, bool* unreadable = nullptr);

// Opens an existing file for a reader that takes it a piece at a time, as
// the reads above open it (path resolved case-insensitively; a failed open
// is remembered and *unreadable set, *error says why). FinishReadingFile,
// once the reader is done, remembers how the read ended and tells it.
bool OpenFileForReading(const QString& path, QFile& file, QString* error = nullptr,
                        bool* unreadable = nullptr);
bool FinishReadingFile(const QString& path, QFile& file, QString* error = nullptr,
                       bool* unreadable = nullptr);

// Why what stands at `path` (exactly as written) is no file a reader can
// take: a folder, a link to nothing, a pipe, a socket or a device (a pipe's
// reading would wait for a writer that never comes). Nothing when it is a
// file, or when nothing stands there. The reads above refuse such a thing
// with this cause.
std::optional<QString> NotAFileCause(const QString& path);

// Reads a whole file's bytes into *bytes (path resolved case-insensitively),
// with room kept after them for `roomPerKilobyte` bytes a kilobyte of the
// file (for what the caller adds, without moving the bytes). The storage
// *bytes holds is used again when nothing else shares it and it is large
// enough, so a file read again in place of another of its size touches no new
// memory. False when the file is missing or unreadable, as ReadTextFile
// (*bytes is then empty).
bool ReadFileBytes(const QString& path, QByteArray* bytes, QString* error = nullptr,
                   bool* unreadable = nullptr, qsizetype roomPerKilobyte = 0);

// Has the system give memory about to be written whole its pages in one
// step rather than one page fault at a time (a fresh page costs many
// microseconds on the machines the program runs on), in pages of 2 MB where
// it is that large. Only the whole pages inside [data, data + size) are
// concerned; where the system cannot do it, nothing happens.
void PrepareMemory(void* data, size_t size);
// The same in the system's ordinary pages only: for memory that is drawn
// into at once, where waiting for a large page to be made could cost more
// than the faults it saves.
void PrepareMemoryPages(void* data, size_t size);

// True while writes to the file are refused because it exists and its last
// read failed.
bool IsUnreadFile(const QString& path);
// Lifts that refusal for one file: the user has agreed to replace a file that
// cannot be read.
void AllowWriteOverUnreadFile(const QString& path);

// The permissions a rewrite gives the new file: the old file's (a file
// that is new gets the system's default), or normal ones (read and write for
// the owner, read for the others) whatever the old file had.
enum class Permissions { Kept, Normal };

// Atomic whole-file rewrite. WriteLines ends every line with CR LF.
bool WriteTextFile(const QString& path, const QString& text, QString* error = nullptr);
bool WriteLines(const QString& path, const QStringList& lines, QString* error = nullptr,
                Permissions permissions = Permissions::Kept);
bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                Permissions permissions = Permissions::Kept);

// Whether an existing file can be opened for reading now; *error says why
// not. Unlike a read, a failure is not remembered (writes stay allowed): for
// a writer that asks before replacing a file it cannot read.
bool CanReadFile(const QString& path, QString* error = nullptr);

// For an output of the program (a report, an export, a statistics file, a
// record for another program): true when the file is missing or can be read;
// when it exists but cannot be read, asks the agent (Yes/No, naming the file
// and the reason, "<what> non si può leggere") whether to replace it. Yes
// lifts the refusal to write over it; No gives false, with *error naming
// the file. While a ReplaceAnswers lives, its answers stand instead of the
// question.
bool ReplaceUnreadableAllowed(const QString& path, QString* error = nullptr,
                              const QString& what = QStringLiteral("Il file esistente"));
// A command's answers to that question, asked with its other questions
// before it changes anything, so that no question comes once the day, the
// counters or the paper have been touched. While an object of this class
// lives, ReplaceUnreadableAllowed asks nothing: a file it was told Yes about
// is replaced, any other that cannot be read is refused (the command has
// asked its last question). The answers end with the object. Used on the
// thread of the windows only.
class ReplaceAnswers {
public:
    ReplaceAnswers();
    ~ReplaceAnswers();
    ReplaceAnswers(const ReplaceAnswers&) = delete;
    ReplaceAnswers& operator=(const ReplaceAnswers&) = delete;

    // Asks, in order, about each of `paths` that exists and cannot be read
    // (the question of ReplaceUnreadableAllowed, `what` naming the file).
    // False at the first No, nothing more asked, with *error naming that
    // file; true when every one was agreed to or needs no question. A file
    // asked about once is not asked about again.
    bool Ask(const QStringList& paths, QString* error = nullptr,
             const QString& what = QStringLiteral("Il file esistente"));
    // Whether the agent agreed to replace that file.
    bool Agreed(const QString& path) const;
    // Whether any living object holds a Yes for that file; *living tells
    // whether one lives at all.
    static bool AgreedNow(const QString& path, bool* living);

private:
    QSet<QString> agreed_;
    ReplaceAnswers* outer_ = nullptr;
};

// Writes an output of the program: ReplaceUnreadableAllowed first, then the
// atomic rewrite with normal permissions, whatever the old file had.
bool WriteOutputLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// Copies a file byte for byte through the atomic rewrite (paths resolved
// case-insensitively). False, with the reason, when the source cannot be read
// or the copy cannot be written.
bool CopyFileBytes(const QString& from, const QString& to, QString* error = nullptr);

// Adds to the end of a file, creating it when missing, through the atomic
// rewrite: a failed addition leaves the file as it was. AppendLine adds CR LF.
bool AppendText(const QString& path, const QString& text, QString* error = nullptr);
bool AppendLine(const QString& path, const QString& line, QString* error = nullptr);

// Adds to the end of a work file, one the program deletes and makes again
// on every run (the statistics' "zzzztemp.txt"), creating it when missing:
// an append in place, neither rewritten whole nor synced to disk, since a
// run that fails starts from nothing again. A failed addition is reported.
bool AppendWorkText(const QString& path, const QString& text, QString* error = nullptr);

// A number that changes with every write made through this layer (readers
// that keep a parsed file use it to know when to read it again).
quint64 WriteGeneration();

// What a reader that keeps a parsed file compares to know whether the file
// changed since: its identity, size, time of last change (to the
// nanosecond) and the time its inode last changed, taken in one look at the
// file. A copy that keeps a file's times can set its modification time
// back, never its inode's change time, which every write and every change
// of times moves.
//
// Where the file system keeps no inode change time and its modification
// times only to 2 seconds (FAT, a stick), the stamp is `coarse`: two writes
// within those 2 seconds may leave the same stamp, so a reader trusts such
// a stamp only once it is older than that when looked at
// (StampSettledAt).
struct FileStamp {
    bool folder = false;
    quint64 device = 0, inode = 0;
    qint64 size = -1;
    qint64 changedSeconds = 0, changedNanoseconds = 0;
    qint64 statusSeconds = 0, statusNanoseconds = 0; // the inode's change time
    bool coarse = false;
    // The file system may keep a file's stamp through a rewrite (a mount in
    // user space or over the network, FAT, exFAT): its stamps say nothing
    // of the content, which a reader must look at (ContentPrintOfFile).
    bool untrusted = false;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file or folder at `path` exactly as written (no search
// without case); nothing when there is none or it cannot be looked at.
std::optional<FileStamp> StampOfFile(const QString& path);
// The time now as file stamps count it, in milliseconds since 1970.
qint64 StampClockNowMs();
// Whether a stamp taken at `lookedAtMs` (StampClockNowMs) still stands for
// the file's contents: false while the file's last change is within the
// file system's resolution of that look (2 seconds for a coarse stamp, a
// tick of the system's clock otherwise), when a later write could leave the
// same stamp.
bool StampSettledAt(const FileStamp& stamp, qint64 lookedAtMs);
// Test seam: while set, every stamp is taken as a FAT stick gives it (no
// inode change time, modification time to 2 seconds).
void SetCoarseStampsForTests(bool coarse);
// Test seam: while set, every stamp is taken as a file system that keeps
// stamps through a rewrite gives it (a FUSE mount of a stick): untrusted,
// and without the inode change time it cannot be relied on for.
void SetUntrustedStampsForTests(bool untrusted);

// What a reader that cannot trust a file's stamp compares instead: its size
// and a fast hash of every byte.
struct ContentPrint {
    qint64 size = -1;
    quint64 hash = 0;
    bool operator==(const ContentPrint&) const = default;
};
// Nothing when the file cannot be read.
std::optional<ContentPrint> ContentPrintOfFile(const QString& path);
ContentPrint ContentPrintOf(QByteArrayView bytes);

// Removes what interrupted saves and prints left in a folder and its
// subfolders down to `depth` levels (the program folder's deepest data
// folder is "<yyyy>_fat/<day>/Operatore"): first the groups of files a crash
// stopped half-way through their renames are finished (see AtomicBatch.h),
// then our own temporary files ("name.~vm" and six letters or digits; the
// PDF printer's too), those of the earlier writer ("name." and six
// random-looking letters or digits, mixed case) beside an existing "name",
// and the PDF printer's earlier "name.pdf.part" in a "PDF" subfolder.
// Nothing else is touched. Returns how many temporary files were removed.
// A group that cannot be finished keeps its list and every file the list
// names (temporaries included); *problems (when given) gets one paragraph
// per such list, saying what was done, what each file holds and what the
// agent must do, and one for the leftovers that could not be removed, for
// the one message the start shows. A list that no start can finish is told
// once: its name goes to *toTell, for AtomicBatch::MarkTold once the
// message has been read (without toTell it is marked at once).
int RemoveSaveLeftovers(const QString& folder, int depth = 3, QStringList* problems = nullptr,
                        QStringList* toTell = nullptr);

// Removes files (paths resolved case-insensitively; a missing one counts as
// removed) and then syncs each folder once, as a save syncs its folder, so a
// removal is not undone by a power cut. False when one could not be removed:
// they are listed in *kept, and *error names the first with the reason.
bool RemoveFiles(const QStringList& paths, QStringList* kept = nullptr, QString* error = nullptr);
bool RemoveFile(const QString& path, QString* error = nullptr);

// Why a file could not be read or written, in words: "disco pieno",
// "disco in sola lettura", "permesso negato", "cartella mancante", "errore
// del disco"..., from the system's error number. `path` is the file
// concerned: a permission refused on a disk mounted read-only, or a missing
// file whose folder is missing, is told as what it is.
QString FileErrorText(int errorNumber, const QString& path = QString());

// ---- test seam: writes that fail --------------------------------------------

// The stages of a write: creating the file, writing the bytes, flushing them
// to the system, syncing them to disk and closing (commit), renaming the
// temporary file over the old one (every write, additions too, is a
// whole-file rewrite) and syncing the folder so that the rename holds.
enum class WriteStage { Open, Write, Flush, Commit, Rename, FolderSync };

// While it lives, every write whose file name matches `fileName` (without
// regard to case, "?" one character and "*" any run, so that a group's list
// with its six letters can be named; empty: every write) fails at `stage` as a full or broken
// disk would make it fail there. With `occurrence` 0 or more, only that one
// (counted from 0) of the matching writes fails, so a test can fail each
// rename or sync of a run in turn. Several may live at once (each stage or
// file its own); a write the first made of them hits fails by that one.
class WriteFault {
public:
    explicit WriteFault(WriteStage stage, const QString& fileName = QString(), int occurrence = -1);
    ~WriteFault();
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
    // Writes made to fail so far.
    int failures() const;

private:
    int index_;
};

// While it lives, reading the file named `fileName` (without regard to case)
// fails as a disk error or a missing permission makes it fail. Several may
// live at once, each for its file.
class ReadFault {
public:
    explicit ReadFault(const QString& fileName);
    ~ReadFault();
    ReadFault(const ReadFault&) = delete;
    ReadFault& operator=(const ReadFault&) = delete;

private:
    QString fileName_;
};

// ---- replaced files -----------------------------------------------------------

// Waits until every file replaced by a rewrite so far is closed.
void WaitForReplacedFilesClosed();

// ---- folder syncs left to a thread ------------------------------------------

// A group of renames (AtomicBatch.h) has its renames' folders synced, then
// its list removed and that removal synced, on a thread of its own, off the
// save's path (the list on the disk makes the group new meanwhile). Until it is done, the
// list may come back after a power cut, naming files that are all new: the
// start then only removes it. So that nothing the list names can change on
// the disk before its removal is there, every later rename or removal of
// this layer (a rewrite, a group's renames, RemoveFiles) waits for those
// syncs first, which by then have most often long finished.
void WaitForFoldersSettled();

// Runs `write`, which writes the files `paths` through this layer, on a
// thread of its own, for files nothing needs on the disk at once (what they
// hold is in memory). Until it is done, every later rename or removal of this
// layer waits for it as for the folder syncs above, and so does a look at or
// a read of one of `paths` (FileExists, ReadLines); its own steps do not.
// One at a time: a second waits for the first. Held by HoldFolderSyncs like
// the folder syncs.
void WriteFilesBehind(const QStringList& paths, std::function<void()> write);
// Waits for the write behind (WriteFilesBehind) when it is writing `path`.
void WaitIfWrittenBehind(const QString& path);
// True while the write behind runs, on its thread: the batch's test hooks,
// which stop the program where they are called, pass its steps over (its
// files are written again whenever they are found missing).
bool WritingBehind();

// Test seam: the folder syncs left to a thread not yet done.
int FolderSyncsOwed();
// While it lives (tests), the folder syncs left to a thread are not started:
// the first rename or removal that must wait for them makes them itself, and
// the rest start when it ends.
class HoldFolderSyncs {
public:
    HoldFolderSyncs();
    ~HoldFolderSyncs();
    HoldFolderSyncs(const HoldFolderSyncs&) = delete;
    HoldFolderSyncs& operator=(const HoldFolderSyncs&) = delete;
};

// Test seam: how many replaced files have been handed to a closing thread
// since the program started.
int ReplacedFilesHandedToThreads();
// While it lives (tests), the files rewrites replace stay open; they are
// handed to the closing thread when it ends.
class HoldReplacedFiles {
public:
    HoldReplacedFiles();
    ~HoldReplacedFiles();
    HoldReplacedFiles(const HoldReplacedFiles&) = delete;
    HoldReplacedFiles& operator=(const HoldReplacedFiles&) = delete;
};

} // namespace plat
