// The batch writer keeps every promise of the single-file writer for each of
// its files, whichever way it brings them to the disk.

#include "TestSupport.h"

#include "platform/AtomicBatch.h"
#include "platform/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    std::string state() const { return stateIn(dir.path()); }
    // The same of the group's files under another folder (a copy).
    std::string stateIn(const QString& root) const {
        int fresh = 0;
        QByteArray all;
        auto read = [&](int i) {
            QFile f(root + QLatin1Char('/') + names[i]);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-");
        };
        for (int i = 0; i < 3; ++i) {
            const QByteArray bytes = read(i);
            all += bytes + "|";
            if (bytes == QStringLiteral("nuovo %1\r\n").arg(i).toLatin1()) ++fresh;
        }
        if (fresh == 3) return "new";
        if (fresh == 0 && read(0) == "vecchio 0\r\n" && read(1) == "vecchio 1\r\n" &&
            read(2) == "-")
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
    for (const QString& name : filesUnder(root)) {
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
// start that can rename finishes it.
TEST(AtomicBatch, ARenameFailingAtTheStartLeavesTheGroupOldUntilAStartCanFinishIt) {
    for (int kill = 1; kill <= 3; ++kill) {
        int failingRuns = 0;
        for (int n = 0;; ++n) {
            SCOPED_TRACE("stopped at step " + std::to_string(kill) + ", rename " +
                         std::to_string(n) + " failing at the start");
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
        EXPECT_EQ(failingRuns, 4 - kill); // every rename still to make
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

// A rename or a folder sync failing while the program runs (each one in
// turn, the list's own rename and sync included) fails the commit, names the files, and
// leaves the group all old, now and after the next start, with nothing
// behind.
TEST(AtomicBatch, ARenameOrFolderSyncFailingWhileRunningLeavesTheGroupAllOld) {
    const struct {
        WriteStage stage;
        const char* name;
        int events;
    } stages[] = {{WriteStage::Rename, "rename", 4}, {WriteStage::FolderSync, "folder sync", 4}};
    for (const auto& s : stages) {
        int failingRuns = 0;
        for (int n = 0;; ++n) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(n) + " failing");
            ThreeFileGroup g;
            AtomicBatch batch;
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
            ++failingRuns;
            EXPECT_FALSE(ok);
            EXPECT_EQ(g.state(), "old");
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(batch.ok(i));
                EXPECT_TRUE(batch.error(i).endsWith(g.dir.file(g.names[i])))
                    << batch.error(i).toStdString();
            }
            EXPECT_TRUE(start(g.dir.path()).isEmpty());
            EXPECT_EQ(g.state(), "old");
            EXPECT_EQ(filesUnder(g.dir.path()), g.names.mid(0, 2));
        }
        EXPECT_EQ(failingRuns, s.events);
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
