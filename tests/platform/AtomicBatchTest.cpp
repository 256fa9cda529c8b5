// The batch writer keeps every promise of the single-file writer for each of
// its files, whichever way it brings them to the disk.

#include "TestSupport.h"

#include "platform/AtomicBatch.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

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
QStringList filesUnder(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

struct Stop {};

// A group of three files in three folders, as the operator's record, report
// and bank file are; the first two exist with old contents.
struct ThreeFileGroup {
    TempAppFolder dir;
    const QStringList names = {"2024_fat/20240115/Operatore/registro.txt",
                               "2024_fat/Report/report.txt", "XBanca/banca.txt"};

    ThreeFileGroup() {
        dir.write(names[0], "vecchio 0\r\n");
        dir.write(names[1], "vecchio 1\r\n");
        QDir().mkpath(dir.file("XBanca"));
    }
    // Commits the new contents; the step hook may stop it.
    bool commit(AtomicBatch::Sync sync = AtomicBatch::Sync::FileSystem) {
        AtomicBatch batch(sync);
        const int group = batch.newGroup();
        for (int i = 0; i < 3; ++i)
            batch.addLines(dir.file(names[i]), {QStringLiteral("nuovo %1").arg(i)}, group);
        return batch.commit();
    }
    // "old", "new", or "mixed" (with what each file holds).
    std::string state() const {
        int fresh = 0;
        QByteArray all;
        for (int i = 0; i < 3; ++i) {
            const QByteArray bytes = dir.exists(names[i]) ? dir.read(names[i]) : "-";
            all += bytes + "|";
            if (bytes == QStringLiteral("nuovo %1\r\n").arg(i).toLatin1()) ++fresh;
        }
        if (fresh == 3) return "new";
        if (fresh == 0 && dir.read(names[0]) == "vecchio 0\r\n" &&
            dir.read(names[1]) == "vecchio 1\r\n" && !dir.exists(names[2]))
            return "old";
        return "mixed: " + all.toStdString();
    }
};

} // namespace

// A group stopped at any step (a kill) is all old or all new once the next
// start has finished or rolled back what was left, and nothing of the save
// is left behind. Without the finishing, the stops after the list of
// renames leave a mix: that is what the list is for.
TEST(AtomicBatch, AGroupStoppedAtAnyStepIsAllOldOrAllNewAfterTheNextStart) {
    for (AtomicBatch::Sync sync : kSyncs) {
        SCOPED_TRACE(syncText(sync));
        int steps = 0;
        {
            ThreeFileGroup counted;
            AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
            ASSERT_TRUE(counted.commit(sync));
            AtomicBatch::SetStepHook({});
            EXPECT_EQ(counted.state(), "new");
        }
        ASSERT_EQ(steps, 5); // the list, three renames, the list's removal
        int mixedBeforeTheStart = 0;
        for (int kill = 0; kill < steps; ++kill) {
            SCOPED_TRACE(kill);
            ThreeFileGroup g;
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
        EXPECT_EQ(mixedBeforeTheStart, 2);
    }
}

// A rename that fails while the program runs stops its group, which the next
// commit into that folder (or the next start) finishes; a file saved again
// meanwhile keeps its later contents.
TEST(AtomicBatch, AGroupWhoseRenameFailedIsFinishedLaterWithoutUndoingLaterSaves) {
    for (bool savedAgain : {false, true}) {
        SCOPED_TRACE(savedAgain ? "report saved again" : "nothing saved meanwhile");
        ThreeFileGroup g;
        {
            WriteFault fault(WriteStage::Rename, "report.txt");
            EXPECT_FALSE(g.commit());
        }
        EXPECT_EQ(g.dir.read(g.names[0]), QByteArray("nuovo 0\r\n"));
        EXPECT_EQ(g.dir.read(g.names[1]), QByteArray("vecchio 1\r\n"));
        EXPECT_FALSE(g.dir.exists(g.names[2])); // the order holds: nothing after the failure
        if (savedAgain) {
            ASSERT_TRUE(WriteLines(g.dir.file(g.names[1]), {"più tardi"}));
        }

        // Another commit into the record's folder finishes the group first.
        AtomicBatch other;
        other.addLines(g.dir.file("2024_fat/20240115/Operatore/altro.txt"), {"x"});
        ASSERT_TRUE(other.commit());
        if (savedAgain) {
            EXPECT_EQ(g.dir.read(g.names[1]), Cp1252(QStringLiteral("più tardi\r\n")));
            EXPECT_EQ(g.dir.read(g.names[2]), QByteArray("nuovo 2\r\n"));
        } else {
            EXPECT_EQ(g.state(), "new");
        }
        EXPECT_EQ(RemoveSaveLeftovers(g.dir.path()), 0);
        EXPECT_EQ(filesUnder(g.dir.path()).size(), 4);
    }
}

// The finishing renames only a temporary of its own target beside it: a
// list naming anything else is no order to touch it.
TEST(AtomicBatch, AListRenamesOnlyTemporariesOverTheirOwnFiles) {
    TempAppFolder dir;
    dir.write("dati.txt", "dati\r\n");
    dir.write("altro.txt", "altro\r\n");
    dir.write("sotto/nuovo.txt.~vmABC123", "temporaneo\r\n");
    dir.write("a.txt.~vmgruppoXYZ789", "VELMORINA GRUPPO\naltro.txt\tnuovo.txt\t-\n"
                                       "sotto/nuovo.txt.~vmABC123\tnuovo.txt\t-\nFINE\n");
    // A list cut short was never complete: nothing of it is renamed.
    dir.write("b.txt.~vmgruppoXYZ780", "VELMORINA GRUPPO\nnuovo.txt.~vmQQQ111\tnuovo.txt\t-\n");
    dir.write("nuovo.txt.~vmQQQ111", "troncato\r\n");
    RemoveSaveLeftovers(dir.path());
    EXPECT_EQ(dir.read("dati.txt"), QByteArray("dati\r\n"));
    EXPECT_EQ(dir.read("altro.txt"), QByteArray("altro\r\n"));
    EXPECT_EQ(filesUnder(dir.path()), (QStringList{"altro.txt", "dati.txt"}));
}
