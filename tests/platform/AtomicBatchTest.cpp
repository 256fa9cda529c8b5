// The batch writer keeps every promise of the single-file writer for each of
// its files, whichever way it brings them to the disk.

#include "TestSupport.h"

#include "platform/AtomicBatch.h"
#include "platform/TextFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace plat;

namespace {

const AtomicBatch::Sync kSyncs[] = {AtomicBatch::Sync::FileSystem, AtomicBatch::Sync::EachFile};

const char* syncText(AtomicBatch::Sync s) {
    return s == AtomicBatch::Sync::FileSystem ? "file system" : "each file";
}

const struct {
    WriteStage stage;
    const char* name;
} kStages[] = {{WriteStage::Open, "open"},
               {WriteStage::Write, "write"},
               {WriteStage::Flush, "flush"},
               {WriteStage::Commit, "sync"},
               {WriteStage::Rename, "rename"}};

QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System,
                                  QDir::Name | QDir::IgnoreCase);
}

// The descriptors the process holds open, once the threads a commit leaves
// behind (its folders' syncs, the closing of the files it replaced) are
// done: a commit, whatever fails in it, then holds none.
qsizetype openDescriptors() {
    WaitForFoldersSettled();
    WaitForReplacedFilesClosed();
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
        .size();
}

} // namespace

TEST(AtomicBatch, WritesNewFilesAndReplacesOldOnesInSeveralFolders) {
    for (AtomicBatch::Sync sync : kSyncs) {
        SCOPED_TRACE(syncText(sync));
        TempAppFolder dir;
        dir.write("a/vecchio.txt", "vecchio contenuto più lungo\r\n");
        QDir().mkpath(dir.file("b"));
        AtomicBatch batch(sync);
        const int a = batch.addLines(dir.file("a/VECCHIO.TXT"), {QStringLiteral("c'è"), "b"});
        const int b = batch.add(dir.file("b/nuovo.txt"), QByteArray("\x80\x00z", 3));
        const int c = batch.addLines(dir.file("a/vuoto.txt"), {});
        EXPECT_TRUE(batch.commit());
        for (int i : {a, b, c})
            EXPECT_TRUE(batch.ok(i)) << batch.error(i).toStdString();
        EXPECT_TRUE(batch.errors().isEmpty());
        // The existing name is replaced whatever case the path was given in.
        EXPECT_EQ(dir.read("a/vecchio.txt"), QByteArray("c'\xe8\r\nb\r\n"));
        EXPECT_EQ(dir.read("b/nuovo.txt"), QByteArray("\x80\x00z", 3));
        EXPECT_EQ(dir.read("a/vuoto.txt"), QByteArray());
        EXPECT_EQ(namesIn(dir.file("a")), (QStringList{"vecchio.txt", "vuoto.txt"}));
        EXPECT_EQ(namesIn(dir.file("b")), QStringList{"nuovo.txt"});
    }
}

TEST(AtomicBatch, AFileFailingAtAnyStageKeepsItsOldFileAndTheOthersAreWritten) {
    for (AtomicBatch::Sync sync : kSyncs) {
        for (const auto& s : kStages) {
            SCOPED_TRACE(std::string(syncText(sync)) + ", failing at " + s.name);
            TempAppFolder dir;
            dir.write("pag2.txt", "vecchia 2\r\n");
            dir.write("pag3.txt", "vecchia 3\r\n");
            AtomicBatch batch(sync);
            int failures = 0;
            {
                WriteFault fault(s.stage, "PAG2.txt");
                batch.addLines(dir.file("pag1.txt"), {"nuova 1"});
                batch.addLines(dir.file("pag2.txt"), {"nuova 2"});
                batch.addLines(dir.file("pag3.txt"), {"nuova 3"});
                EXPECT_FALSE(batch.commit());
                failures = fault.failures();
            }
            EXPECT_EQ(failures, 1);
            EXPECT_TRUE(batch.ok(0));
            EXPECT_FALSE(batch.ok(1));
            EXPECT_TRUE(batch.ok(2));
            EXPECT_TRUE(batch.error(1).endsWith(dir.file("pag2.txt")))
                << batch.error(1).toStdString();
            EXPECT_EQ(batch.errors(), QStringList{batch.error(1)});
            EXPECT_EQ(dir.read("pag1.txt"), QByteArray("nuova 1\r\n"));
            EXPECT_EQ(dir.read("pag2.txt"), QByteArray("vecchia 2\r\n"));
            EXPECT_EQ(dir.read("pag3.txt"), QByteArray("nuova 3\r\n"));
            EXPECT_EQ(namesIn(dir.path()), (QStringList{"pag1.txt", "pag2.txt", "pag3.txt"}));
        }
    }
}

// Files written with normal permissions have exactly rw-r--r--, whatever the
// process's creation mask, whether new or replacing a file of other
// permissions, in a group or on their own; a page that fails before its
// rename leaves nothing behind (no file, no descriptor held open) and its
// group's old files as they were.
TEST(AtomicBatch, NormalPermissionsHoldUnderAnyCreationMaskAndAFailedPageLeavesNothing) {
    const QFile::Permissions normal = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                      QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    struct MaskRestore {
        mode_t old = ::umask(022);
        ~MaskRestore() { ::umask(old); }
    } restore;
    for (const mode_t mask :
         {mode_t(0), mode_t(02), mode_t(022), mode_t(027), mode_t(077), mode_t(0266)}) {
        for (AtomicBatch::Sync sync : kSyncs) {
            SCOPED_TRACE(std::string(syncText(sync)) + ", mask " + std::to_string(mask));
            ::umask(mask);
            TempAppFolder dir;
            dir.write("doc_21.txt", "vecchia\r\n");
            QFile::setPermissions(dir.file("doc_21.txt"), QFile::ReadOwner | QFile::WriteOwner);
            AtomicBatch batch(sync);
            batch.setPermissions(Permissions::Normal);
            const int doc = batch.newGroup();
            const qsizetype descriptors = openDescriptors();
            batch.addLines(dir.file("doc_21.txt"), {"pagina 1"}, doc);
            batch.addLines(dir.file("doc_22.txt"), {"pagina 2"}, doc);
            batch.addLines(dir.file("solo.txt"), {"da solo"});
            EXPECT_TRUE(batch.commit());
            EXPECT_EQ(openDescriptors(), descriptors);
            for (const char* name : {"doc_21.txt", "doc_22.txt", "solo.txt"})
                EXPECT_EQ(QFile::permissions(dir.file(name)), normal) << name;
            EXPECT_EQ(dir.read("doc_22.txt"), QByteArray("pagina 2\r\n"));
            EXPECT_EQ(namesIn(dir.path()), (QStringList{"doc_21.txt", "doc_22.txt", "solo.txt"}));

            for (const auto& s : kStages) {
                if (s.stage == WriteStage::Rename) continue;
                SCOPED_TRACE(std::string("failing at ") + s.name);
                AtomicBatch again(sync);
                again.setPermissions(Permissions::Normal);
                const int group = again.newGroup();
                {
                    WriteFault fault(s.stage, "doc_22.txt");
                    again.addLines(dir.file("doc_21.txt"), {"nuova 1"}, group);
                    again.addLines(dir.file("doc_22.txt"), {"nuova 2"}, group);
                    again.addLines(dir.file("doc_23.txt"), {"nuova 3"}, group);
                    EXPECT_FALSE(again.commit());
                }
                EXPECT_EQ(openDescriptors(), descriptors);
                EXPECT_EQ(dir.read("doc_21.txt"), QByteArray("pagina 1\r\n"));
                EXPECT_EQ(dir.read("doc_22.txt"), QByteArray("pagina 2\r\n"));
                EXPECT_EQ(namesIn(dir.path()),
                          (QStringList{"doc_21.txt", "doc_22.txt", "solo.txt"}));
            }
        }
    }
}

// A document's pages go in place together: a page that fails before the
// renames keeps the document's other pages old too, and another document is
// not held back by it.
TEST(AtomicBatch, AGroupGoesInPlaceWholeOrNotAtAll) {
    for (const auto& s : kStages) {
        if (s.stage == WriteStage::Rename) continue; // renames already made cannot be taken back
        SCOPED_TRACE(std::string("failing at ") + s.name);
        TempAppFolder dir;
        dir.write("doc1_21.txt", "vecchia 1\r\n");
        dir.write("doc1_22.txt", "vecchia 2\r\n");
        AtomicBatch batch;
        const int doc1 = batch.newGroup();
        const int doc2 = batch.newGroup();
        {
            WriteFault fault(s.stage, "doc1_22.txt");
            batch.addLines(dir.file("doc1_21.txt"), {"nuova 1"}, doc1);
            batch.addLines(dir.file("doc1_22.txt"), {"nuova 2"}, doc1);
            batch.addLines(dir.file("doc2_11.txt"), {"altro"}, doc2);
            EXPECT_FALSE(batch.commit());
        }
        EXPECT_FALSE(batch.ok(0));
        EXPECT_FALSE(batch.ok(1));
        EXPECT_TRUE(batch.ok(2));
        EXPECT_EQ(batch.errors().size(), 2);
        EXPECT_EQ(dir.read("doc1_21.txt"), QByteArray("vecchia 1\r\n"));
        EXPECT_EQ(dir.read("doc1_22.txt"), QByteArray("vecchia 2\r\n"));
        EXPECT_EQ(dir.read("doc2_11.txt"), QByteArray("altro\r\n"));
        EXPECT_EQ(namesIn(dir.path()), (QStringList{"doc1_21.txt", "doc1_22.txt", "doc2_11.txt"}));
    }
}

TEST(AtomicBatch, RefusesWhatTheSingleWriterRefuses) {
    TempAppFolder dir;
    const QByteArray precious = "dati preziosi\r\n";
    dir.write("Clienti.txt", precious);
    dir.write("cartella", "un file dove dovrebbe esserci una cartella");
    {
        ReadFault fault("clienti.txt");
        QStringList lines;
        ASSERT_FALSE(ReadLines(dir.file("Clienti.txt"), &lines));
    }
    AtomicBatch batch;
    batch.addLines(dir.file("clienti.txt"), {"sovrascritto"});
    batch.addLines(dir.file("cartella/pagina.txt"), {"x"});
    batch.addLines(dir.file("buono.txt"), {"x"});
    EXPECT_FALSE(batch.commit());
    EXPECT_TRUE(batch.error(0).contains("non è stato letto")) << batch.error(0).toStdString();
    EXPECT_FALSE(batch.ok(1));
    EXPECT_FALSE(batch.error(1).isEmpty());
    EXPECT_TRUE(batch.ok(2));
    EXPECT_EQ(dir.read("Clienti.txt"), precious);
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"buono.txt", "cartella", "Clienti.txt"}));
}

// A second commit writes only what was added since, and a file written
// twice in one batch ends with its last contents.
TEST(AtomicBatch, LaterCommitsWriteOnlyTheNewFiles) {
    TempAppFolder dir;
    AtomicBatch batch;
    batch.addLines(dir.file("a.txt"), {"primo"});
    ASSERT_TRUE(batch.commit());
    dir.write("a.txt", "cambiato fuori\r\n");
    batch.addLines(dir.file("b.txt"), {"uno"});
    batch.addLines(dir.file("b.txt"), {"due"});
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(dir.read("a.txt"), QByteArray("cambiato fuori\r\n"));
    EXPECT_EQ(dir.read("b.txt"), QByteArray("due\r\n"));
    EXPECT_EQ(batch.size(), 3);
}

namespace {

// Every file under a folder, relative paths, sorted.
// What the folder holds this instant, as a power cut would leave it.
QStringList filesNowUnder(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// What the folder holds once the writer's own threads are done with it (a
// group's list goes on one of them, once its renames are on the disk).
QStringList filesUnder(const QString& folder) {
    WaitForFoldersSettled();
    return filesNowUnder(folder);
}

struct Stop {};

// While it lives, the file system is taken for one without second names
// (hard links), as FAT is.
struct NoSecondNames {
    NoSecondNames() { AtomicBatch::SetLinksRefused(true); }
    ~NoSecondNames() { AtomicBatch::SetLinksRefused(false); }
    NoSecondNames(const NoSecondNames&) = delete;
    NoSecondNames& operator=(const NoSecondNames&) = delete;
};

// A group of three files in three folders, as the operator's record, report
// and bank file are; the first two exist with old contents.
struct ThreeFileGroup {
    TempAppFolder dir;
    const QStringList names = {"2024_fat/20240115/Operatore/registro.txt",
                               "2024_fat/Report/report.txt", "XBanca/banca.txt"};
    // Bytes each file's new contents get after its line (none: a line only;
    // below zero: the new file is empty).
    QList<qsizetype> padding = {0, 0, 0};

    ThreeFileGroup() {
        dir.write(names[0], "vecchio 0\r\n");
        dir.write(names[1], "vecchio 1\r\n");
        QDir().mkpath(dir.file("XBanca"));
    }
    QByteArray fresh(int i) const {
        if (padding[i] < 0) return {};
        QByteArray bytes = QStringLiteral("nuovo %1\r\n").arg(i).toLatin1();
        for (qsizetype b = 0; b < padding[i]; ++b)
            bytes += char('a' + (b * 7 + i) % 26);
        return bytes;
    }
    // Commits the new contents; the step hook may stop it.
    bool commit(AtomicBatch::Sync sync = AtomicBatch::Sync::FileSystem) {
        AtomicBatch batch(sync);
        const int group = batch.newGroup();
        for (int i = 0; i < 3; ++i)
            batch.add(dir.file(names[i]), fresh(i), group);
        return batch.commit();
    }
    // "old", "new", or "mixed" (with what each file holds).
    std::string state() const { return stateIn(dir.path()); }
    // The same of the group's files under another folder (a copy).
    std::string stateIn(const QString& root) const {
        int renewed = 0;
        QByteArray all;
        auto read = [&](int i) {
            QFile f(root + QLatin1Char('/') + names[i]);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-");
        };
        for (int i = 0; i < 3; ++i) {
            const QByteArray bytes = read(i);
            all += bytes.left(20) + "|";
            if (bytes == fresh(i)) ++renewed;
        }
        if (renewed == 3) return "new";
        if (renewed == 0 && read(0) == "vecchio 0\r\n" && read(1) == "vecchio 1\r\n" &&
            read(2) == "-")
            return "old";
        return "mixed: " + all.toStdString();
    }
};

} // namespace

// A group stopped at any step (a kill) is all old or all new once the next
// start has finished or rolled back what was left, and nothing of the save
// is left behind. Without the finishing, the stops after the list of
// renames leave a mix: that is what the list is for. Files of a megabyte
// and more are fingerprinted in pieces while they are written; the start,
// reading them back, must come to the same fingerprints, at a piece's edge
// and past it. Without second names of a file, each old file is renamed to
// its kept name just before its new contents take its place: one more step
// for each.
TEST(AtomicBatch, AGroupStoppedAtAnyStepIsAllOldOrAllNewAfterTheNextStart) {
    constexpr qsizetype MiB = qsizetype(1) << 20;
    const struct {
        const char* name;
        QList<qsizetype> padding;
    } contents[] = {{"a line each", {0, 0, 0}},
                    {"empty files", {-1, -1, -1}},
                    {"pieces of a megabyte", {2 * MiB + 17, MiB - 9, MiB}}};
    for (const bool links : {true, false})
        for (const auto& c : contents)
            for (AtomicBatch::Sync sync : kSyncs) {
                SCOPED_TRACE(std::string(syncText(sync)) + ", " + c.name +
                             (links ? "" : ", no second names"));
                std::optional<NoSecondNames> noLinks;
                if (!links) noLinks.emplace();
                int steps = 0;
                {
                    ThreeFileGroup counted;
                    counted.padding = c.padding;
                    AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
                    ASSERT_TRUE(counted.commit(sync));
                    AtomicBatch::SetStepHook({});
                    EXPECT_EQ(counted.state(), "new");
                }
                // The list, three renames (the two old files moved first when
                // there are no second names), the list's removal.
                ASSERT_EQ(steps, links ? 5 : 7);
                int mixedBeforeTheStart = 0;
                for (int kill = 0; kill < steps; ++kill) {
                    SCOPED_TRACE(kill);
                    ThreeFileGroup g;
                    g.padding = c.padding;
                    int step = 0;
                    AtomicBatch::SetStepHook([&](const QString&) {
                        if (step++ == kill) throw Stop{};
                    });
                    EXPECT_THROW(g.commit(sync), Stop);
                    AtomicBatch::SetStepHook({});
                    if (g.state().rfind("mixed", 0) == 0) ++mixedBeforeTheStart;

                    RemoveSaveLeftovers(g.dir.path());
                    EXPECT_EQ(g.state(), kill == 0 ? "old" : "new");
                    EXPECT_EQ(filesUnder(g.dir.path()),
                              kill == 0 ? g.names.mid(0, 2) : g.names); // no temporary, no list
                }
                EXPECT_EQ(mixedBeforeTheStart, links ? 2 : 4);
            }
}

namespace {

// Stops a group's commit at step `kill`: 0 before its list is written, 1 to 3
// before that rename (the list on the disk, kill - 1 files renamed), 4
// before the list is removed.
void stopAt(ThreeFileGroup& g, int kill) {
    int step = 0;
    AtomicBatch::SetStepHook([&](const QString&) {
        if (step++ == kill) throw Stop{};
    });
    EXPECT_THROW(g.commit(), Stop);
    AtomicBatch::SetStepHook({});
}

// The one list of renames under a folder (relative path).
QString listUnder(const QString& root) {
    QStringList lists;
    for (const QString& f : filesUnder(root))
        if (f.contains(QLatin1String(".~vmgruppo"))) lists << f;
    EXPECT_EQ(lists.size(), 1) << lists.join(QLatin1Char(' ')).toStdString();
    return lists.value(0);
}

// Every file under a folder with its bytes, and the same put into another.
QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> out;
    for (const QString& name : filesNowUnder(root)) {
        QFile f(root + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        out.insert(name, f.readAll());
    }
    return out;
}

void restoreInto(const TempAppFolder& dir, const QMap<QString, QByteArray>& files) {
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        dir.write(it.key(), it.value());
}

// The start's look at a folder: what it told.
QStringList start(const QString& root) {
    QStringList problems;
    RemoveSaveLeftovers(root, 3, &problems);
    return problems;
}

} // namespace

// A group a file of which fails its sync goes after the list was drafted:
// the list is written again for the other group alone. A kill at any step
// of that commit leaves the other group all old or all new after the next
// start, the failed group old, and nothing of the save behind.
TEST(AtomicBatch, AListWrittenAgainAfterAGroupFailedItsSyncIsWholeAtEveryKill) {
    for (AtomicBatch::Sync sync : kSyncs) {
        int steps = 0;
        for (int kill = -1; kill == -1 || kill < steps; ++kill) {
            SCOPED_TRACE(std::string(syncText(sync)) + ", killed at step " + std::to_string(kill));
            ThreeFileGroup g;
            g.dir.write("Altro/b1.txt", "vecchio b1\r\n");
            bool ok = false;
            {
                WriteFault fault(WriteStage::Commit, "b2.txt");
                AtomicBatch batch(sync);
                const int whole = batch.newGroup();
                const int failing = batch.newGroup();
                for (int i = 0; i < 3; ++i)
                    batch.add(g.dir.file(g.names[i]), g.fresh(i), whole);
                batch.addLines(g.dir.file("Altro/b1.txt"), {"nuovo b1"}, failing);
                batch.addLines(g.dir.file("Altro/b2.txt"), {"nuovo b2"}, failing);
                int step = 0;
                AtomicBatch::SetStepHook([&](const QString&) {
                    if (kill < 0)
                        ++steps;
                    else if (step++ == kill)
                        throw Stop{};
                });
                if (kill < 0) {
                    ok = batch.commit();
                    EXPECT_EQ(fault.failures(), 1);
                    for (int i = 0; i < 3; ++i)
                        EXPECT_TRUE(batch.ok(i)) << batch.error(i).toStdString();
                    EXPECT_FALSE(batch.ok(3));
                    EXPECT_TRUE(batch.failedForItsGroup(3));
                } else {
                    EXPECT_THROW(batch.commit(), Stop);
                }
                AtomicBatch::SetStepHook({});
            }
            if (kill < 0) {
                EXPECT_FALSE(ok);
                // The list, three renames, the list's removal.
                ASSERT_EQ(steps, 5);
                EXPECT_EQ(g.state(), "new");
            } else {
                EXPECT_TRUE(start(g.dir.path()).isEmpty());
                EXPECT_EQ(g.state(), kill == 0 ? "old" : "new");
            }
            EXPECT_EQ(g.dir.read("Altro/b1.txt"), QByteArray("vecchio b1\r\n"));
            QStringList expected =
                kill == 0 ? g.names.mid(0, 2) : g.names; // no temporary, no list, no b2
            expected << "Altro/b1.txt";
            expected.sort();
            EXPECT_EQ(filesUnder(g.dir.path()), expected);
        }
    }
}

// The old file a group keeps while its list is on the disk is the old file
// itself, never a copy: a second name of it, or, without second names, the
// file renamed.
TEST(AtomicBatch, AKeptOldFileIsTheOldFileItselfNeverACopy) {
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names");
        std::optional<NoSecondNames> noLinks;
        if (!links) noLinks.emplace();
        ThreeFileGroup g;
        const std::optional<FileStamp> old = StampOfFile(g.dir.file(g.names[0]));
        ASSERT_TRUE(old);
        // With second names they are made before the list; without, the
        // first old file is moved just before its new contents come.
        const int stopAt = links ? 1 : 2;
        int step = 0;
        AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == stopAt) throw Stop{};
        });
        EXPECT_THROW(g.commit(), Stop);
        AtomicBatch::SetStepHook({});
        QStringList kept;
        for (const QString& f : filesUnder(g.dir.file("2024_fat/20240115/Operatore")))
            if (f.contains(".~vmvecchio")) kept << f;
        ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
        const std::optional<FileStamp> keep =
            StampOfFile(g.dir.file("2024_fat/20240115/Operatore/" + kept[0]));
        ASSERT_TRUE(keep);
        EXPECT_EQ(keep->inode, old->inode);
        EXPECT_EQ(keep->device, old->device);
        EXPECT_TRUE(start(g.dir.path()).isEmpty());
        EXPECT_EQ(g.state(), "new");
    }
}

// A list an earlier version left on the disk is finished by a start as it
// was then: a crash at any step after it was written ends all new, with
// nothing left behind. The versions before fingerprinted each file with
// SHA-256 whole ("VELMORINA GRUPPO 2"), then with BLAKE2b digests of its
// pieces of a megabyte and BLAKE2b over those ("VELMORINA GRUPPO 3").
TEST(AtomicBatch, AListOfAnEarlierVersionIsStillFinishedByAStart) {
    constexpr qsizetype MiB = qsizetype(1) << 20;
    const auto sha256Whole = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    const auto blake2bPieces = [](const QByteArray& bytes) {
        QCryptographicHash all(QCryptographicHash::Blake2b_256);
        for (qsizetype at = 0; at < bytes.size(); at += MiB)
            all.addData(
                QCryptographicHash::hash(bytes.mid(at, MiB), QCryptographicHash::Blake2b_256));
        return all.result().toHex();
    };
    const struct {
        QByteArray firstLine;
        std::function<QByteArray(const QByteArray&)> fingerprint;
    } versions[] = {{"VELMORINA GRUPPO 2", sha256Whole}, {"VELMORINA GRUPPO 3", blake2bPieces}};
    const QList<qsizetype> paddings[] = {{0, 0, 0}, {2 * MiB + 17, MiB - 9, MiB}};
    for (const auto& version : versions)
        for (const QList<qsizetype>& padding : paddings) {
            for (int kill = 1; kill <= 4; ++kill) {
                SCOPED_TRACE(version.firstLine.toStdString() + ", stopped at step " +
                             std::to_string(kill) + ", largest file " + std::to_string(padding[0]));
                ThreeFileGroup g;
                g.padding = padding;
                stopAt(g, kill);
                const QString listName = listUnder(g.dir.path());
                QList<QByteArray> lines = g.dir.read(listName).split('\n');
                lines.removeLast();
                lines.removeLast(); // the check
                ASSERT_EQ(lines.size(), 4);
                lines[0] = version.firstLine;
                for (qsizetype l = 1; l < lines.size(); ++l) {
                    QList<QByteArray> fields = lines[l].split('\t');
                    ASSERT_EQ(fields.size(), 4);
                    const QString name = QFileInfo(QString::fromUtf8(fields[0])).fileName();
                    int i = 0;
                    while (i < 3 && !g.names[i].endsWith(name))
                        ++i;
                    ASSERT_LT(i, 3) << name.toStdString();
                    fields[2] = version.fingerprint(g.fresh(i));
                    lines[l] = fields.join('\t');
                }
                QByteArray earlier = lines.join('\n') + '\n';
                earlier += "CONTROLLO " + sha256Whole(earlier) + '\n';
                g.dir.write(listName, earlier);
                const QStringList problems = start(g.dir.path());
                EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
                EXPECT_EQ(g.state(), "new");
                EXPECT_EQ(filesUnder(g.dir.path()), g.names);
            }
        }
}

// A temporary that is not what the list says, by one byte anywhere (the
// first word, a word's or a stripe's edge, a piece's edge, the tail) or by
// a zero byte more or less at its end, is never put in place: the start
// keeps the group old, tells it, and the changed temporary stays.
TEST(AtomicBatch, ATemporaryChangedByOneByteIsNotTakenForTheListsContents) {
    constexpr qsizetype MiB = qsizetype(1) << 20;
    const QList<qsizetype> padding = {2 * MiB + 17, 40, 0};
    const auto flip = [](qsizetype at) {
        return [at](QByteArray& b) { b[at] = char(b[at] ^ 0x01); };
    };
    const struct {
        const char* name;
        std::function<void(QByteArray&)> change;
    } changes[] = {
        {"first byte", flip(0)},
        {"last byte of the first word", flip(7)},
        {"first byte of the second word", flip(8)},
        {"first byte of the second stripe", flip(32)},
        {"last byte of the first piece", flip(MiB - 1)},
        {"first byte of the second piece", flip(MiB)},
        {"last byte", [](QByteArray& b) { b[b.size() - 1] = char(b.back() ^ 0x80); }},
        {"a zero byte more", [](QByteArray& b) { b.append('\0'); }},
        {"the last byte less", [](QByteArray& b) { b.chop(1); }},
        {"two words swapped",
         [](QByteArray& b) {
             const QByteArray first = b.mid(64, 8);
             b.replace(64, 8, b.mid(72, 8));
             b.replace(72, 8, first);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        ThreeFileGroup g;
        g.padding = padding;
        stopAt(g, 1); // the list on the disk, nothing renamed yet
        const QString letters = listUnder(g.dir.path()).right(6);
        const QString temp = g.names[0] + ".~vm" + letters;
        QByteArray changed = g.dir.read(temp);
        ASSERT_EQ(changed, g.fresh(0));
        c.change(changed);
        ASSERT_NE(changed, g.fresh(0));
        g.dir.write(temp, changed);
        const QStringList problems = start(g.dir.path());
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].contains(g.dir.file(temp))) << problems[0].toStdString();
        EXPECT_EQ(g.state(), "old");
        EXPECT_EQ(g.dir.read(temp), changed);
    }
}

// A list cut at any byte, with any byte changed, a line dropped or a
// file's fingerprint changed is known as damaged and obeyed in no part: the
// group goes back to all old from its files' names, whichever of its
// renames the crash had made, the new contents stay as temporaries, and the
// start says which list and which files. A second start changes nothing.
TEST(AtomicBatch, ADamagedListIsNeverObeyedInPartAndItsGroupComesBackOld) {
    for (int kill = 1; kill <= 3; ++kill) {
        ThreeFileGroup g;
        stopAt(g, kill);
        const QMap<QString, QByteArray> stopped = snapshot(g.dir.path());
        const QString listName = listUnder(g.dir.path());
        const QString letters = listName.right(6);
        const QByteArray list = stopped.value(listName);
        ASSERT_GT(list.size(), 100);

        std::vector<std::pair<std::string, QByteArray>> damages;
        for (qsizetype at = 0; at < list.size(); ++at)
            damages.emplace_back("cut at " + std::to_string(at), list.left(at));
        for (qsizetype at = 0; at < list.size(); ++at) {
            QByteArray flipped = list;
            flipped[at] = char(flipped[at] ^ 0x01);
            damages.emplace_back("byte flipped at " + std::to_string(at), flipped);
        }
        QList<QByteArray> lines = list.split('\n');
        lines.removeLast();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QList<QByteArray> fewer = lines;
            fewer.removeAt(i);
            damages.emplace_back("line dropped " + std::to_string(i), fewer.join('\n') + '\n');
        }
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            QList<QByteArray> changed = lines;
            QList<QByteArray> fields = changed[i].split('\t');
            ASSERT_EQ(fields.size(), 4);
            fields[2] = QByteArray(64, 'a');
            changed[i] = fields.join('\t');
            damages.emplace_back("fingerprint changed " + std::to_string(i),
                                 changed.join('\n') + '\n');
        }
        damages.emplace_back("unreadable", list);

        for (const auto& [what, bytes] : damages) {
            SCOPED_TRACE("stopped at step " + std::to_string(kill) + ", " + what);
            TempAppFolder copy;
            restoreInto(copy, stopped);
            copy.write(listName, bytes);
            std::optional<ReadFault> unreadable;
            if (what == "unreadable") unreadable.emplace(QFileInfo(listName).fileName());
            // Told once: the second start says nothing and changes nothing.
            for (int round = 0; round < 2; ++round) {
                const QStringList problems = start(copy.path());
                EXPECT_EQ(g.stateIn(copy.path()), "old");
                if (round == 0) {
                    ASSERT_EQ(problems.size(), 1);
                    EXPECT_TRUE(problems[0].contains(copy.file(listName)))
                        << problems[0].toStdString();
                    EXPECT_FALSE(problems[0].contains("prossimo avvio"))
                        << problems[0].toStdString();
                    for (int i = 0; i < 3; ++i)
                        EXPECT_TRUE(problems[0].contains(
                            g.names[i] + (i < 2 ? " (com'era prima)" : " (non c'è, come prima)")))
                            << problems[0].toStdString();
                } else {
                    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
                }
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(copy.read(g.names[i] + ".~vm" + letters),
                              QStringLiteral("nuovo %1\r\n").arg(i).toLatin1());
                EXPECT_FALSE(copy.exists(listName));
                EXPECT_EQ(copy.read(QString(listName).replace(".~vmgruppo", ".~vmsegnalato")),
                          bytes);
            }
        }
    }
}

// The program folder is the record's "2024_fat": the list's line for the
// bank file points outside it. The list is refused, the group inside comes
// back old, and the folder outside is left byte for byte.
TEST(AtomicBatch, AListNamingAFileOutsideTheProgramFolderIsRefusedAndNothingOutsideIsTouched) {
    for (int kill = 1; kill <= 4; ++kill) {
        SCOPED_TRACE(kill);
        ThreeFileGroup g;
        g.dir.write("XBanca/altro.txt", "altro\r\n");
        stopAt(g, kill);
        const QMap<QString, QByteArray> outside = snapshot(g.dir.file("XBanca"));
        const QStringList problems = start(g.dir.file("2024_fat"));
        EXPECT_EQ(snapshot(g.dir.file("XBanca")), outside);
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].contains("fuori dalla cartella del programma"))
            << problems[0].toStdString();
        EXPECT_EQ(g.dir.read(g.names[0]), QByteArray("vecchio 0\r\n"));
        EXPECT_EQ(g.dir.read(g.names[1]), QByteArray("vecchio 1\r\n"));
    }
}

// What is in place is told by the files' contents: a folder copied between
// the crash and the start (as from a backup, with or without its times and
// second names, or touched after) is finished as the folder itself would be.
TEST(AtomicBatch, AFolderCopiedBetweenTheCrashAndTheStartIsFinishedTheSame) {
    const struct {
        const char* name;
        QStringList cp;
        bool touch;
    } copies[] = {
        {"cp -a", {"-a"}, false}, {"cp -r", {"-r"}, false}, {"cp -r, then touched", {"-r"}, true}};
    for (int kill = 0; kill <= 4; ++kill) {
        for (const auto& c : copies) {
            SCOPED_TRACE(std::string(c.name) + ", stopped at step " + std::to_string(kill));
            ThreeFileGroup g;
            stopAt(g, kill);
            TempAppFolder copy;
            ASSERT_EQ(QProcess::execute("cp", c.cp + QStringList{g.dir.path() + "/.", copy.path()}),
                      0);
            if (c.touch)
                for (const QString& name : filesUnder(copy.path())) {
                    QFile f(copy.file(name));
                    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                    f.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                  QFileDevice::FileModificationTime);
                }
            EXPECT_TRUE(start(copy.path()).isEmpty());
            EXPECT_EQ(g.stateIn(copy.path()), kill == 0 ? "old" : "new");
            EXPECT_EQ(filesUnder(copy.path()), kill == 0 ? g.names.mid(0, 2) : g.names);
        }
    }
}

// A rename the start cannot make (each one in turn) leaves the group all
// old, its list and temporaries kept, and is told naming the files; the next
// start that can rename finishes it. Without second names, an old file
// already moved to its kept name goes back to its place.
TEST(AtomicBatch, ARenameFailingAtTheStartLeavesTheGroupOldUntilAStartCanFinishIt) {
    for (const bool links : {true, false}) {
        std::optional<NoSecondNames> noLinks;
        if (!links) noLinks.emplace();
        // The steps before each rename; without second names, also those
        // between an old file's move and its new contents' rename.
        const int lastKill = links ? 3 : 5;
        for (int kill = 1; kill <= lastKill; ++kill) {
            int failingRuns = 0;
            for (int n = 0;; ++n) {
                SCOPED_TRACE(std::string(links ? "" : "no second names, ") + "stopped at step " +
                             std::to_string(kill) + ", rename " + std::to_string(n) +
                             " failing at the start");
                ThreeFileGroup g;
                stopAt(g, kill);
                QStringList problems;
                int failures = 0;
                {
                    WriteFault fault(WriteStage::Rename, QString(), n);
                    problems = start(g.dir.path());
                    failures = fault.failures();
                }
                if (failures == 0) {
                    EXPECT_TRUE(problems.isEmpty());
                    EXPECT_EQ(g.state(), "new");
                    break;
                }
                ++failingRuns;
                EXPECT_EQ(g.state(), "old");
                ASSERT_EQ(problems.size(), 1);
                for (const QString& name : g.names)
                    EXPECT_TRUE(problems[0].contains(name)) << problems[0].toStdString();
                EXPECT_TRUE(problems[0].contains("rinomina")) << problems[0].toStdString();
                EXPECT_TRUE(start(g.dir.path()).isEmpty());
                EXPECT_EQ(g.state(), "new");
                EXPECT_EQ(filesUnder(g.dir.path()), g.names);
            }
            EXPECT_EQ(failingRuns, lastKill + 1 - kill); // every rename still to make
        }
    }
}

// A target folder that cannot be written at the start (made immutable, which
// stops root too): told, not renamed past.
TEST(AtomicBatch, AReadOnlyTargetFolderAtTheStartIsToldAndTheGroupStaysWhole) {
    ThreeFileGroup g;
    stopAt(g, 2); // the record renamed, the report and the bank file not
    const QString bank = g.dir.file("XBanca");
    if (QProcess::execute("chattr", {"+i", bank}) != 0)
        GTEST_SKIP() << "no way to make a folder unwritable here";
    const QStringList problems = start(g.dir.path());
    QProcess::execute("chattr", {"-i", bank});
    EXPECT_EQ(g.state(), "old");
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(g.names[2])) << problems[0].toStdString();
    EXPECT_TRUE(start(g.dir.path()).isEmpty());
    EXPECT_EQ(g.state(), "new");
    EXPECT_EQ(filesUnder(g.dir.path()), g.names);
}

// Every sync, rename and folder sync of a group's commit, the list's own
// among them, failing in turn. Up to the list's folder sync, each failure
// fails the save: every file of the group says so (once, the list named),
// and the group is all old, now and after the next start, with nothing
// behind. Once the list is on the disk and every file renamed, a folder
// that does not sync cannot make the group old again: the list, kept until
// a later folder sync holds, makes it new whatever the disk kept of the
// renames, so the save is done and nothing of it stays behind.
TEST(AtomicBatch, ASyncRenameOrFolderSyncFailingWhileRunningLeavesTheGroupAllOld) {
    // Without second names, each old file's move to its kept name is one
    // more rename. The syncs: the three files' and the list's. The folder
    // syncs after the renames: the three files' folders.
    const struct {
        WriteStage stage;
        const char* name;
        bool links;
        int events;
        int afterTheRenames = 0;
        AtomicBatch::Sync sync = AtomicBatch::Sync::FileSystem;
    } stages[] = {
        {WriteStage::Commit, "sync", true, 4},
        {WriteStage::Commit, "sync of each file", true, 4, 0, AtomicBatch::Sync::EachFile},
        {WriteStage::Rename, "rename", true, 4},
        {WriteStage::FolderSync, "folder sync", true, 1, 3},
        {WriteStage::Commit, "sync, no second names", false, 4},
        {WriteStage::Rename, "rename, no second names", false, 6},
        {WriteStage::FolderSync, "folder sync, no second names", false, 1, 3}};
    for (const auto& s : stages) {
        std::optional<NoSecondNames> noLinks;
        if (!s.links) noLinks.emplace();
        int failingRuns = 0;
        int savedRuns = 0; // failures after every rename
        int listNamed = 0; // runs whose failure was the list's own
        for (int n = 0;; ++n) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(n) + " failing");
            ThreeFileGroup g;
            AtomicBatch batch(s.sync);
            const int group = batch.newGroup();
            for (int i = 0; i < 3; ++i)
                batch.addLines(g.dir.file(g.names[i]), {QStringLiteral("nuovo %1").arg(i)}, group);
            bool ok = false;
            int failures = 0;
            {
                WriteFault fault(s.stage, QString(), n);
                ok = batch.commit();
                failures = fault.failures();
            }
            if (failures == 0) {
                EXPECT_TRUE(ok);
                EXPECT_EQ(g.state(), "new");
                break;
            }
            if (ok) {
                ++savedRuns;
                for (int i = 0; i < 3; ++i)
                    EXPECT_TRUE(batch.ok(i)) << batch.error(i).toStdString();
                EXPECT_EQ(g.state(), "new");
                EXPECT_EQ(filesUnder(g.dir.path()), g.names);
                EXPECT_TRUE(start(g.dir.path()).isEmpty());
                EXPECT_EQ(g.state(), "new");
                continue;
            }
            ++failingRuns;
            EXPECT_EQ(savedRuns, 0) << "a failure before the list after one past it";
            EXPECT_EQ(g.state(), "old");
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(batch.ok(i));
                EXPECT_TRUE(batch.error(i).endsWith(g.dir.file(g.names[i])))
                    << batch.error(i).toStdString();
            }
            if (batch.error(0).contains(".~vmgruppo")) {
                ++listNamed;
                for (int i = 0; i < 3; ++i)
                    EXPECT_TRUE(batch.error(i).contains("l'elenco del gruppo"))
                        << batch.error(i).toStdString();
            }
            EXPECT_TRUE(start(g.dir.path()).isEmpty());
            EXPECT_EQ(g.state(), "old");
            EXPECT_EQ(filesUnder(g.dir.path()), g.names.mid(0, 2));
        }
        EXPECT_EQ(failingRuns, s.events);
        EXPECT_EQ(savedRuns, s.afterTheRenames);
        EXPECT_EQ(listNamed, 1);
    }
}

// A folder sync failing after every rename of a group is made, while the
// list's removal is still on its way: the list stays, and the group stays
// new, in this run (a later rename or removal finishes it first) and at a
// start after a power cut that kept any of the renames or none.
TEST(AtomicBatch, AFolderSyncFailingAfterTheRenamesKeepsTheListUntilAFolderSyncHolds) {
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names");
        std::optional<NoSecondNames> noLinks;
        if (!links) noLinks.emplace();
        ThreeFileGroup g;
        QMap<QString, QByteArray> beforeRenames;
        std::optional<WriteFault> fault;
        AtomicBatch::SetStepHook([&](const QString& step) {
            if (step.startsWith(QLatin1String("elenco "))) beforeRenames = snapshot(g.dir.path());
            if (step.startsWith(QLatin1String("fine elenco")))
                fault.emplace(WriteStage::FolderSync);
        });
        QMap<QString, QByteArray> onDisk;
        {
            HoldFolderSyncs hold;
            EXPECT_TRUE(g.commit());
            AtomicBatch::SetStepHook({});
            ASSERT_TRUE(fault);
            EXPECT_GE(fault->failures(), 1);
            fault.reset();
            EXPECT_EQ(g.state(), "new");
            // A power cut now: the list is on the disk, the renames perhaps not.
            onDisk = snapshot(g.dir.path());
        }
        ASSERT_EQ(QStringList(onDisk.keys()).filter(QStringLiteral(".~vmgruppo")).size(), 1);
        // The run goes on: the list goes once a folder sync holds, before
        // anything it names can change.
        EXPECT_EQ(filesUnder(g.dir.path()), g.names);
        ASSERT_TRUE(WriteLines(g.dir.file(g.names[1]), {"di nuovo"}));
        EXPECT_TRUE(start(g.dir.path()).isEmpty());
        EXPECT_EQ(g.dir.read(g.names[1]), QByteArray("di nuovo\r\n"));
        EXPECT_EQ(g.dir.read(g.names[0]), g.fresh(0));
        for (const auto& [what, disk] :
             {std::pair{"every rename kept", onDisk}, std::pair{"no rename kept", beforeRenames}}) {
            SCOPED_TRACE(what);
            ASSERT_FALSE(disk.isEmpty());
            TempAppFolder copy;
            QMap<QString, QByteArray> withList = disk;
            for (auto it = onDisk.cbegin(); it != onDisk.cend(); ++it)
                if (it.key().contains(QLatin1String(".~vmgruppo"))) withList.insert(it.key(), *it);
            restoreInto(copy, withList);
            {
                // The start syncs the group's folders, also when every
                // rename was on the disk: one that fails keeps the list, as
                // its message says, for the next start to sync them again.
                WriteFault sync(WriteStage::FolderSync);
                EXPECT_FALSE(start(copy.path()).isEmpty());
                EXPECT_GE(sync.failures(), 1);
                EXPECT_EQ(filesUnder(copy.path()).filter(QStringLiteral(".~vmgruppo")).size(), 1);
            }
            EXPECT_TRUE(start(copy.path()).isEmpty());
            EXPECT_EQ(g.stateIn(copy.path()), "new");
            EXPECT_EQ(filesUnder(copy.path()), g.names);
        }
    }
}

// A group put back after a failed rename, whose own put-back the disk
// cannot be made to keep (every folder sync failing from then on): the list
// and the kept old files stay, so that whatever the disk kept the start
// finds the group whole. With the disk whole again, the start leaves it all
// old and nothing behind.
TEST(AtomicBatch, APutBackTheDiskMayNotKeepLeavesTheListForTheStart) {
    for (bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names");
        std::optional<NoSecondNames> noLinks;
        if (!links) noLinks.emplace();
        ThreeFileGroup g;
        // The second file's rename fails, and from the first rename on every
        // folder sync.
        WriteFault rename(WriteStage::Rename, QFileInfo(g.names[1]).fileName());
        std::optional<WriteFault> fault;
        AtomicBatch::SetStepHook([&](const QString& step) {
            if (!fault && step == g.dir.file(g.names[0])) fault.emplace(WriteStage::FolderSync);
        });
        const bool ok = g.commit();
        AtomicBatch::SetStepHook({});
        ASSERT_TRUE(fault);
        EXPECT_GE(rename.failures(), 1);
        EXPECT_GE(fault->failures(), 1);
        fault.reset();
        EXPECT_FALSE(ok);
        EXPECT_EQ(g.state(), "old");
        const QStringList left = filesUnder(g.dir.path());
        EXPECT_GT(left.size(), 2) << left.join(" ").toStdString();
        EXPECT_EQ(left.filter(QRegularExpression("\\.~vm")).size(), left.size() - 2)
            << left.join(" ").toStdString();
        EXPECT_TRUE(start(g.dir.path()).isEmpty());
        EXPECT_EQ(g.state(), "old");
        EXPECT_EQ(filesUnder(g.dir.path()), g.names.mid(0, 2));
    }
}

// The single writer: a folder sync failing after the rename is a failed
// save, named.
TEST(AtomicBatch, AFolderSyncFailingAfterASingleFileRenameIsAFailedSave) {
    TempAppFolder dir;
    QString error;
    WriteFault fault(WriteStage::FolderSync, "dati.txt");
    EXPECT_FALSE(WriteLines(dir.file("dati.txt"), {"nuovo"}, &error));
    EXPECT_EQ(fault.failures(), 1);
    EXPECT_TRUE(error.endsWith(dir.file("dati.txt"))) << error.toStdString();
}

// A group's list is removed once every file is in place, and the save
// returns without waiting for that removal to reach the disk. A power cut
// before it does brings back the list, and with or without the kept old
// files and marks (a file system may keep any of those removals and not
// the others): the start finds every file new, says nothing, changes
// nothing and leaves no list behind.
TEST(AtomicBatch, AListWhoseRemovalDidNotReachTheDiskLeavesTheGroupNewAtTheStart) {
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names");
        std::optional<NoSecondNames> noLinks;
        if (!links) noLinks.emplace();
        ThreeFileGroup g;
        g.padding = {qsizetype(1) << 20, 40, 0};
        QMap<QString, QByteArray> beforeRemoval;
        AtomicBatch::SetStepHook([&](const QString& step) {
            if (step.startsWith(QLatin1String("fine elenco")))
                beforeRemoval = snapshot(g.dir.path());
        });
        ASSERT_TRUE(g.commit(AtomicBatch::Sync::EachFile));
        AtomicBatch::SetStepHook({});
        ASSERT_EQ(g.state(), "new");
        ASSERT_FALSE(beforeRemoval.isEmpty());
        QMap<QString, QByteArray> listOnly;
        for (auto it = beforeRemoval.cbegin(); it != beforeRemoval.cend(); ++it)
            if (!it.key().contains(QLatin1String(".~vm")) ||
                it.key().contains(QLatin1String(".~vmgruppo")))
                listOnly.insert(it.key(), it.value());
        ASSERT_EQ(listOnly.size(), 4); // the three files and the list
        for (const auto& [what, disk] : {std::pair{"list and kept files back", beforeRemoval},
                                         std::pair{"list back alone", listOnly}}) {
            SCOPED_TRACE(what);
            TempAppFolder copy;
            restoreInto(copy, disk);
            EXPECT_TRUE(start(copy.path()).isEmpty());
            EXPECT_EQ(g.stateIn(copy.path()), "new");
            EXPECT_EQ(filesUnder(copy.path()), g.names);
            EXPECT_TRUE(start(copy.path()).isEmpty());
        }
    }
}

// Until the removal of a group's list is on the disk, nothing the list
// names may change there: the list could come back after a power cut over
// files it no longer describes, and the start would take the group for
// half done and put its other files back. Every later rename or removal
// waits for that folder sync first: a single file's rewrite (checked at its
// rename), another group (at its first rename) and a removal.
TEST(AtomicBatch, ALaterRenameOrRemovalWaitsForTheListsRemovalToReachTheDisk) {
    struct Later {
        const char* name;
        std::function<int(ThreeFileGroup&)> owedWhenItChanges;
    };
    const Later laters[] = {
        {"a rewrite",
         [](ThreeFileGroup& g) {
             WriteFault fault(WriteStage::Rename, QFileInfo(g.names[0]).fileName());
             // The fault stops it where the rename would be made.
             const int owedBefore = FolderSyncsOwed();
             EXPECT_EQ(owedBefore, 1);
             EXPECT_FALSE(WriteLines(g.dir.file(g.names[0]), {"di nuovo"}));
             return FolderSyncsOwed();
         }},
        {"another group",
         [](ThreeFileGroup& g) {
             int owed = -1;
             AtomicBatch::SetStepHook([&](const QString&) {
                 if (owed < 0) owed = FolderSyncsOwed();
             });
             EXPECT_TRUE(g.commit());
             AtomicBatch::SetStepHook({});
             return owed;
         }},
        {"a removal",
         [](ThreeFileGroup& g) {
             EXPECT_TRUE(RemoveFile(g.dir.file(g.names[1])));
             return FolderSyncsOwed();
         }},
    };
    for (const Later& later : laters) {
        SCOPED_TRACE(later.name);
        ThreeFileGroup g;
        HoldFolderSyncs hold;
        ASSERT_TRUE(g.commit());
        ASSERT_EQ(g.state(), "new");
        // The list is gone, its removal not yet synced.
        EXPECT_EQ(FolderSyncsOwed(), 1);
        EXPECT_EQ(later.owedWhenItChanges(g), 0);
    }
    WaitForFoldersSettled();
    EXPECT_EQ(FolderSyncsOwed(), 0);
}

// A file written twice in one group ends with its later contents and the
// group is still whole.
TEST(AtomicBatch, AFileWrittenTwiceInOneGroupTakesItsLaterContents) {
    TempAppFolder dir;
    dir.write("a.txt", "vecchio\r\n");
    AtomicBatch batch;
    const int group = batch.newGroup();
    batch.addLines(dir.file("a.txt"), {"primo"}, group);
    batch.addLines(dir.file("b.txt"), {"b"}, group);
    batch.addLines(dir.file("a.txt"), {"secondo"}, group);
    EXPECT_TRUE(batch.commit());
    EXPECT_TRUE(batch.ok(0));
    EXPECT_EQ(dir.read("a.txt"), QByteArray("secondo\r\n"));
    EXPECT_EQ(dir.read("b.txt"), QByteArray("b\r\n"));
    EXPECT_EQ(filesUnder(dir.path()), (QStringList{"a.txt", "b.txt"}));
}

// Files whose folder sync is left to a thread are in place and written when
// the commit returns; their folder's sync is owed, once per folder, until it
// is made, and a later rename waits for it. Without that, the commit has
// made it.
TEST(AtomicBatch, FolderSyncsLeftToAThreadAreOwedUntilALaterRenameWaitsForThem) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "left to a thread" : "waited for");
        TempAppFolder dir;
        dir.write("b.txt", "vecchio\r\n");
        QDir(dir.path()).mkpath(QStringLiteral("sotto"));
        HoldFolderSyncs hold;
        AtomicBatch batch(AtomicBatch::Sync::EachFile);
        if (later) batch.leaveFolderSyncsToThread();
        batch.addLines(dir.file("a.txt"), {"uno"});
        batch.addLines(dir.file("b.txt"), {"due"});
        batch.addLines(dir.file("sotto/c.txt"), {"tre"});
        EXPECT_TRUE(batch.commit());
        for (int i = 0; i < batch.size(); ++i)
            EXPECT_TRUE(batch.ok(i)) << batch.error(i).toStdString();
        EXPECT_EQ(dir.read("a.txt"), QByteArray("uno\r\n"));
        EXPECT_EQ(dir.read("b.txt"), QByteArray("due\r\n"));
        EXPECT_EQ(dir.read("sotto/c.txt"), QByteArray("tre\r\n"));
        EXPECT_EQ(FolderSyncsOwed(), later ? 2 : 0);
        EXPECT_TRUE(WriteLines(dir.file("a.txt"), {"quattro"}));
        EXPECT_EQ(FolderSyncsOwed(), 0);
        EXPECT_EQ(filesUnder(dir.path()), (QStringList{"a.txt", "b.txt", "sotto/c.txt"}));
    }
}

// A later commit into the folder of a list a crash left finishes that group
// first (its late renames cannot come after the later save), and leaves a
// damaged list for the start to tell.
TEST(AtomicBatch, ALaterCommitIntoTheListsFolderFinishesAWholeListAndLeavesADamagedOne) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "list damaged" : "list whole");
        ThreeFileGroup g;
        stopAt(g, 2); // the record renamed
        const QString list = listUnder(g.dir.path());
        if (damaged) {
            QFile f(g.dir.file(list));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(f.size() - 1));
        }
        AtomicBatch other;
        other.addLines(g.dir.file("2024_fat/20240115/Operatore/altro.txt"), {"x"});
        ASSERT_TRUE(other.commit());
        EXPECT_EQ(g.dir.exists(list), damaged);
        if (!damaged) {
            EXPECT_EQ(g.state(), "new");
            continue;
        }
        const QStringList problems = start(g.dir.path());
        ASSERT_EQ(problems.size(), 1);
        EXPECT_EQ(g.state(), "old");
    }
}

// A group's failure names the file that failed: that file keeps its own
// reason, every other file of its group names it ("non scritto: il file ...
// dello stesso gruppo ..."), and a group of another document in the same
// commit is written. A folder where a page file goes (its old file cannot
// be kept) is one of the failures.
TEST(AtomicBatch, AGroupsFailureNamesTheFileThatFailedAndNoOther) {
    const struct {
        const char* name;
        std::optional<WriteStage> stage; // none: a folder stands where the file goes
    } cases[] = {{"open", WriteStage::Open},
                 {"write", WriteStage::Write},
                 {"sync", WriteStage::Commit},
                 {"old file not kept", std::nullopt},
                 {"rename", WriteStage::Rename}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempAppFolder dir;
        dir.write("00031_p1.txt", "vecchia 31 1\r\n");
        dir.write("00031_p2.txt", "vecchia 31 2\r\n");
        dir.write("00004_p2.txt", "vecchia 4 2\r\n");
        if (!c.stage) QDir().mkpath(dir.file("00004_p1.txt"));
        AtomicBatch batch;
        const int first = batch.newGroup();
        const int second = batch.newGroup();
        std::optional<WriteFault> fault;
        if (c.stage) fault.emplace(*c.stage, "00004_p1.txt");
        batch.addLines(dir.file("00031_p1.txt"), {"nuova 31 1"}, first);
        batch.addLines(dir.file("00031_p2.txt"), {"nuova 31 2"}, first);
        batch.addLines(dir.file("00004_p1.txt"), {"nuova 4 1"}, second);
        batch.addLines(dir.file("00004_p2.txt"), {"nuova 4 2"}, second);
        batch.addLines(dir.file("00004_p3.txt"), {"nuova 4 3"}, second);
        EXPECT_FALSE(batch.commit());
        fault.reset();
        const QString failing = dir.file("00004_p1.txt");
        // The failing file: its own reason, no word of its group.
        EXPECT_FALSE(batch.ok(2));
        EXPECT_FALSE(batch.failedForItsGroup(2));
        EXPECT_TRUE(batch.error(2).endsWith(": " + failing)) << batch.error(2).toStdString();
        EXPECT_FALSE(batch.error(2).contains("stesso gruppo")) << batch.error(2).toStdString();
        const QString reason = batch.error(2).chopped(failing.size() + 2);
        for (int i : {3, 4}) {
            EXPECT_FALSE(batch.ok(i));
            EXPECT_TRUE(batch.failedForItsGroup(i));
            EXPECT_FALSE(batch.leftForTheStart(i));
            const QString e = batch.error(i);
            EXPECT_TRUE(e.startsWith("non scritto: ")) << e.toStdString();
            EXPECT_TRUE(e.contains("il file " + failing + " (" + reason +
                                   ") dello stesso gruppo non si è potuto scrivere"))
                << e.toStdString();
            EXPECT_TRUE(e.endsWith(": " + batch.path(i))) << e.toStdString();
        }
        // The other document is written whole.
        for (int i : {0, 1})
            EXPECT_TRUE(batch.ok(i)) << batch.error(i).toStdString();
        EXPECT_EQ(dir.read("00031_p1.txt"), QByteArray("nuova 31 1\r\n"));
        EXPECT_EQ(dir.read("00031_p2.txt"), QByteArray("nuova 31 2\r\n"));
        EXPECT_EQ(dir.read("00004_p2.txt"), QByteArray("vecchia 4 2\r\n"));
        EXPECT_FALSE(dir.exists("00004_p3.txt"));
        EXPECT_TRUE(start(dir.path()).isEmpty());
        EXPECT_EQ(namesIn(dir.path()),
                  (QStringList{"00004_p2.txt", "00031_p1.txt", "00031_p2.txt"}));
    }
}

namespace {

// Makes a symbolic link at `link` (inside the test's folders) to `to`.
void makeLink(const QString& to, const QString& link) {
    QDir().mkpath(QFileInfo(link).path());
    ASSERT_TRUE(QFile::link(to, link)) << link.toStdString();
}

} // namespace

// A group file that is a link (or lies in a folder that is a link) to a
// place outside the program folder: the group is refused before anything is
// written, inside or outside, the link's own error names it and where it
// leads, and the others name it. Links that stay inside are written through
// as before, and a kill at any step of that commit comes out all old or all
// new at the next start.
TEST(AtomicBatch, AGroupReachingOutsideThroughALinkIsRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        bool outside;
        bool folderLink;
        bool dangling;
    } cases[] = {{"file link outside", true, false, false},
                 {"folder link outside", true, true, false},
                 {"dangling link outside", true, false, true},
                 {"file link inside", false, false, false},
                 {"folder link inside", false, true, false}};
    for (const auto& c : cases) {
        for (int kill = -1; kill < (c.outside ? 0 : 5); ++kill) {
            SCOPED_TRACE(std::string(c.name) + ", killed at step " + std::to_string(kill));
            TempAppFolder outside; // the folder the link leads to when outside
            ThreeFileGroup g;
            const QString place = c.outside ? outside.path() : g.dir.file("altrove");
            QDir().mkpath(place);
            if (!c.dangling && !c.folderLink) {
                QFile f(place + "/banca.txt");
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("banca vecchia\r\n");
            }
            QDir(g.dir.file("XBanca")).removeRecursively();
            if (c.folderLink)
                makeLink(place, g.dir.file("XBanca"));
            else
                makeLink(place + "/banca.txt", g.dir.file("XBanca/banca.txt"));
            const QMap<QString, QByteArray> before = snapshot(place);
            if (!c.outside && kill >= 0) {
                stopAt(g, kill);
                EXPECT_TRUE(start(g.dir.path()).isEmpty());
                EXPECT_EQ(g.dir.read(g.names[0]), kill == 0 ? "vecchio 0\r\n" : "nuovo 0\r\n");
                EXPECT_EQ(g.dir.read(g.names[2]),
                          kill == 0 ? before.value("banca.txt") : QByteArray("nuovo 2\r\n"));
                continue;
            }
            AtomicBatch batch;
            const int group = batch.newGroup();
            for (int i = 0; i < 3; ++i)
                batch.addLines(g.dir.file(g.names[i]), {QStringLiteral("nuovo %1").arg(i)}, group);
            if (!c.outside) {
                EXPECT_TRUE(batch.commit()) << batch.errors().join('\n').toStdString();
                EXPECT_EQ(g.state(), "new");
                continue;
            }
            int steps = 0;
            AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
            EXPECT_FALSE(batch.commit());
            AtomicBatch::SetStepHook({});
            EXPECT_EQ(steps, 0);
            const QString link = g.dir.file(g.names[2]);
            EXPECT_TRUE(batch.error(2).contains("fuori dalla cartella del programma (" +
                                                QFileInfo(outside.path()).canonicalFilePath()))
                << batch.error(2).toStdString();
            EXPECT_TRUE(batch.error(2).endsWith(": " + link)) << batch.error(2).toStdString();
            for (int i : {0, 1})
                EXPECT_TRUE(batch.error(i).contains("il file " + link))
                    << batch.error(i).toStdString();
            EXPECT_EQ(snapshot(place), before); // nothing written outside
            EXPECT_EQ(g.dir.read(g.names[0]), QByteArray("vecchio 0\r\n"));
            EXPECT_EQ(g.dir.read(g.names[1]), QByteArray("vecchio 1\r\n"));
            for (const QString& f : filesUnder(g.dir.path()) + filesUnder(place))
                EXPECT_FALSE(f.contains(".~vm")) << f.toStdString(); // no temporary anywhere
        }
    }
}

namespace {

// One situation a start finds, how it is made and what the start must say
// and leave.
struct StartSituation {
    std::string name;
    std::function<void(ThreeFileGroup&, TempAppFolder& outside)> make;
    // What the first start says (texts it holds; empty: says nothing).
    std::function<QStringList(const ThreeFileGroup&, const QString& list)> said;
    // The group's state after it ("old", "new" or a file's bytes checked
    // by `check`).
    std::function<void(const ThreeFileGroup&, const QString& list)> check;
    bool toldOnce; // the next start says nothing more
};

// An earlier version's list beside the record: temporaries with the new
// contents, a list of temporary, target and what the target was.
void makeEarlierList(ThreeFileGroup& g) {
    QByteArray list = "VELMORINA GRUPPO\n";
    for (int i = 0; i < 2; ++i) {
        g.dir.write(g.names[i] + ".~vmAbC12" + QByteArray::number(i),
                    QStringLiteral("nuovo %1\r\n").arg(i).toLatin1());
        list += QDir(g.dir.file("2024_fat/20240115/Operatore"))
                    .relativeFilePath(g.dir.file(g.names[i] + ".~vmAbC12" + QByteArray::number(i)))
                    .toUtf8() +
                '\t' +
                QDir(g.dir.file("2024_fat/20240115/Operatore"))
                    .relativeFilePath(g.dir.file(g.names[i]))
                    .toUtf8() +
                "\t2049:1234:1700000000:0\n";
    }
    list += "FINE\n";
    g.dir.write("2024_fat/20240115/Operatore/registro.txt.~vmgruppoXyZ789", list);
}

QStringList startSteps(const QString& root, int kill, int* steps) {
    int step = 0;
    AtomicBatch::SetStepHook([&](const QString&) {
        if (step++ == kill) throw Stop{};
    });
    QStringList problems;
    try {
        problems = start(root);
    } catch (const Stop&) {
        problems = {"killed"};
    }
    AtomicBatch::SetStepHook({});
    if (steps) *steps = step;
    return problems;
}

} // namespace

// Every start message says what the start did, what each file holds now and
// what the agent must do, and it matches the disk; a group no start can
// finish is told once and never promised for a later start. The start is
// killed at each of its own steps and started again: the next start leaves
// the same files and tells the same, once.
TEST(AtomicBatch, EveryStartMessageMatchesWhatTheStartDidAndIsToldOnceWhenNothingCanFinishIt) {
    const auto fileIs = [](const ThreeFileGroup& g, int i, const QByteArray& bytes) {
        EXPECT_EQ(g.dir.read(g.names[i]), bytes) << g.names[i].toStdString();
    };
    const std::vector<StartSituation> situations = {
        {"a whole list, killed after the record's rename",
         [](ThreeFileGroup& g, TempAppFolder&) { stopAt(g, 2); },
         [](const ThreeFileGroup&, const QString&) { return QStringList{}; },
         [](const ThreeFileGroup& g, const QString&) { EXPECT_EQ(g.state(), "new"); }, true},
        {"a target saved again by the program after a start that could not rename",
         [](ThreeFileGroup& g, TempAppFolder&) {
             stopAt(g, 2);
             {
                 WriteFault fault(WriteStage::Rename, "report.txt");
                 EXPECT_EQ(start(g.dir.path()).size(), 1);
             }
             ASSERT_EQ(g.state(), "old");
             ASSERT_TRUE(WriteLines(g.dir.file(g.names[1]), {"salvato dopo"}));
         },
         [](const ThreeFileGroup& g, const QString& list) {
             return QStringList{"non si può completare",
                                g.dir.file(g.names[0]) + " (com'era prima)",
                                g.dir.file(g.names[1]) + " (salvato di nuovo dopo l'interruzione)",
                                g.dir.file(g.names[2]) + " (non c'è, come prima)",
                                g.dir.file(g.names[0]) + ".~vm" + list.right(6),
                                g.dir.file(g.names[2]) + ".~vm" + list.right(6),
                                "Ripetere il lavoro interrotto",
                                "non sarà ripetuto"};
         },
         [=](const ThreeFileGroup& g, const QString& list) {
             fileIs(g, 0, "vecchio 0\r\n");
             fileIs(g, 1, "salvato dopo\r\n");
             EXPECT_FALSE(g.dir.exists(g.names[2]));
             EXPECT_EQ(g.dir.read(g.names[0] + ".~vm" + list.right(6)), "nuovo 0\r\n");
             EXPECT_EQ(g.dir.read(g.names[2] + ".~vm" + list.right(6)), "nuovo 2\r\n");
         },
         true},
        {"a list whose bank folder became a link to a folder outside",
         [](ThreeFileGroup& g, TempAppFolder& outside) {
             stopAt(g, 2);
             ASSERT_TRUE(QDir().rename(g.dir.file("XBanca"), outside.file("XBanca")));
             makeLink(outside.file("XBanca"), g.dir.file("XBanca"));
         },
         [](const ThreeFileGroup& g, const QString& list) {
             return QStringList{list,
                                "fuori dalla cartella del programma",
                                g.dir.file(g.names[2]),
                                "non sono stati toccati",
                                g.dir.file(g.names[0]) + " (com'era prima)",
                                g.dir.file(g.names[1]) + " (com'era prima)",
                                "non sarà ripetuto"};
         },
         [=](const ThreeFileGroup& g, const QString&) {
             fileIs(g, 0, "vecchio 0\r\n");
             fileIs(g, 1, "vecchio 1\r\n");
         },
         true},
        {"a list left by an earlier version",
         [](ThreeFileGroup& g, TempAppFolder&) { makeEarlierList(g); },
         [](const ThreeFileGroup& g, const QString& list) {
             return QStringList{list,
                                "versione precedente",
                                "Nessun file è stato cambiato",
                                g.dir.file(g.names[0]) + " (il nuovo contenuto è in " +
                                    g.dir.file(g.names[0]) + ".~vmAbC120)",
                                g.dir.file(g.names[1]) + " (il nuovo contenuto è in " +
                                    g.dir.file(g.names[1]) + ".~vmAbC121)",
                                "non sarà ripetuto"};
         },
         [=](const ThreeFileGroup& g, const QString&) {
             EXPECT_EQ(g.state(), "old");
             EXPECT_EQ(g.dir.read(g.names[0] + ".~vmAbC120"), "nuovo 0\r\n");
             EXPECT_EQ(g.dir.read(g.names[1] + ".~vmAbC121"), "nuovo 1\r\n");
         },
         true},
    };
    for (const StartSituation& s : situations) {
        int steps = 0;
        for (int kill = -1; kill < steps || kill == -1; ++kill) {
            SCOPED_TRACE(s.name + ", start killed at its step " + std::to_string(kill));
            TempAppFolder outside; // beside the program folder
            ThreeFileGroup g;
            s.make(g, outside);
            const QStringList lists = [&] {
                QStringList out;
                for (const QString& f : filesUnder(g.dir.path()))
                    if (f.contains(".~vmgruppo")) out << g.dir.file(f);
                return out;
            }();
            const QString list = lists.value(0);
            const QMap<QString, QByteArray> outsideBefore = snapshot(outside.path());
            QStringList problems;
            if (kill < 0) {
                problems = startSteps(g.dir.path(), -2, &steps);
                EXPECT_GT(steps, 0); // each start below is killed at one of them
            } else {
                EXPECT_EQ(startSteps(g.dir.path(), kill, nullptr), QStringList{"killed"});
                problems = start(g.dir.path());
            }
            const QStringList expected = s.said(g, list);
            if (expected.isEmpty()) {
                EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
            } else {
                ASSERT_EQ(problems.size(), 1) << problems.join("\n").toStdString();
                for (const QString& text : expected)
                    EXPECT_TRUE(problems[0].contains(text))
                        << text.toStdString() << "\nin: " << problems[0].toStdString();
                EXPECT_FALSE(problems[0].contains("prossimo avvio")) << problems[0].toStdString();
            }
            s.check(g, list);
            EXPECT_EQ(snapshot(outside.path()), outsideBefore);
            // Once told, never again, and nothing changes.
            const QMap<QString, QByteArray> after = snapshot(g.dir.path());
            EXPECT_TRUE(start(g.dir.path()).isEmpty());
            EXPECT_EQ(snapshot(g.dir.path()), after);
            // Nor does a later save into the list's folder.
            AtomicBatch later;
            later.addLines(g.dir.file("2024_fat/20240115/Operatore/altro.txt"), {"x"});
            ASSERT_TRUE(later.commit());
            QMap<QString, QByteArray> withLater = after;
            withLater.insert("2024_fat/20240115/Operatore/altro.txt", "x\r\n");
            EXPECT_EQ(snapshot(g.dir.path()), withLater);
        }
    }
}

// A rename the start cannot make, a kept old copy or a list the start
// cannot remove (a folder made immutable): each start says what it could
// not do and that it will try again, and the first start that can does it
// without a word.
TEST(AtomicBatch, WhatAStartCouldNotDoIsToldAtEachStartUntilOneCanDoIt) {
    const struct {
        const char* name;
        const char* folder; // made immutable
        int kill;
        const char* text;
    } cases[] = {
        {"a kept old copy in a folder that cannot be written", "2024_fat/Report", 4,
         "non si sono potuti cancellare"},
        {"a finished list in a folder that cannot be written", "2024_fat/20240115/Operatore", 4,
         "non si è potuto cancellare"},
        {"a rename into a folder that cannot be written", "XBanca", 2, "non completato all'avvio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeFileGroup g;
        stopAt(g, c.kill);
        const QString list = g.dir.file(listUnder(g.dir.path()));
        const QString folder = g.dir.file(c.folder);
        if (QProcess::execute("chattr", {"+i", folder}) != 0)
            GTEST_SKIP() << "no way to make a folder unwritable here";
        QStringList first, second;
        first = start(g.dir.path());
        second = start(g.dir.path());
        const std::string state = g.state();
        QProcess::execute("chattr", {"-i", folder});
        EXPECT_EQ(state, c.kill == 2 ? "old" : "new");
        for (const QStringList& told : {first, second}) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(c.text)) << told[0].toStdString();
            EXPECT_TRUE(told[0].contains("avvio")) << told[0].toStdString();
            EXPECT_FALSE(told[0].contains("non sarà ripetuto")) << told[0].toStdString();
        }
        if (c.kill == 4 && QString(c.folder).endsWith("Report")) {
            EXPECT_TRUE(first[0].contains(g.dir.file(g.names[1]) + ".~vmvecchio" + list.right(6)))
                << first[0].toStdString();
        } else {
            EXPECT_TRUE(first[0].contains(list)) << first[0].toStdString();
        }
        EXPECT_TRUE(start(g.dir.path()).isEmpty());
        EXPECT_EQ(g.state(), "new");
        EXPECT_EQ(filesUnder(g.dir.path()), g.names);
    }
}

// One list, two documents: one saved again after the list (no start can
// finish it), the other's rename failing at the start. Each start tells what
// it found; the one that finishes the second document tells the first once
// more, now alone, and marks it; the next start says nothing.
TEST(AtomicBatch, AListWithAGroupToFinishAndOneThatCannotBeIsToldUntilOnlyTheLatterIsLeft) {
    TempAppFolder dir;
    for (const char* name : {"a1.txt", "a2.txt", "b1.txt", "b2.txt"})
        dir.write(name, QByteArray("vecchio ") + name + "\r\n");
    {
        AtomicBatch batch;
        const int a = batch.newGroup();
        const int b = batch.newGroup();
        for (const char* name : {"a1.txt", "a2.txt"})
            batch.addLines(dir.file(name), {QStringLiteral("nuovo ") + name}, a);
        for (const char* name : {"b1.txt", "b2.txt"})
            batch.addLines(dir.file(name), {QStringLiteral("nuovo ") + name}, b);
        int step = 0;
        AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == 1) throw Stop{}; // the list on the disk, nothing renamed
        });
        EXPECT_THROW(batch.commit(), Stop);
        AtomicBatch::SetStepHook({});
    }
    ASSERT_TRUE(WriteLines(dir.file("a2.txt"), {"salvato dopo"}));
    QStringList first;
    {
        WriteFault fault(WriteStage::Rename, "b1.txt");
        first = start(dir.path());
    }
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].contains("non si può completare")) << first[0].toStdString();
    EXPECT_TRUE(first[0].contains("non completato all'avvio")) << first[0].toStdString();
    EXPECT_TRUE(first[0].contains("ripetere il lavoro interrotto")) << first[0].toStdString();
    EXPECT_FALSE(first[0].contains("non sarà ripetuto")) << first[0].toStdString();
    EXPECT_EQ(dir.read("b1.txt"), QByteArray("vecchio b1.txt\r\n"));
    const QStringList second = start(dir.path());
    ASSERT_EQ(second.size(), 1);
    EXPECT_TRUE(second[0].contains("non si può completare")) << second[0].toStdString();
    EXPECT_TRUE(second[0].contains("non sarà ripetuto")) << second[0].toStdString();
    EXPECT_FALSE(second[0].contains("b1.txt")) << second[0].toStdString();
    EXPECT_EQ(dir.read("b1.txt"), QByteArray("nuovo b1.txt\r\n"));
    EXPECT_EQ(dir.read("b2.txt"), QByteArray("nuovo b2.txt\r\n"));
    EXPECT_EQ(dir.read("a1.txt"), QByteArray("vecchio a1.txt\r\n"));
    EXPECT_EQ(dir.read("a2.txt"), QByteArray("salvato dopo\r\n"));
    EXPECT_TRUE(start(dir.path()).isEmpty());
    EXPECT_EQ(dir.read("a1.txt"), QByteArray("vecchio a1.txt\r\n"));
}
