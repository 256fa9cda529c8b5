#include "SmallDisk.h"
#include "TestSupport.h"

#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace plat;

TEST(TextCodec, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = DecodeCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(EncodeCp1252(text), all);
}

TEST(TextCodec, KnownCharacters) {
    struct Case {
        unsigned char byte;
        char16_t code;
    } cases[] = {{0xE8, u'è'},   {0xB0, u'°'},   {0x80, 0x20AC}, {0x92, 0x2019},
                 {0x81, 0x0081}, {0x9D, 0x009D}, {'A', u'A'}};
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeCp1252(QByteArray(1, char(c.byte))), QString(QChar(c.code))) << int(c.byte);
        EXPECT_EQ(EncodeCp1252(QString(QChar(c.code))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
    EXPECT_EQ(EncodeCp1252(QStringLiteral("\u4e2d")), QByteArray("?"));
}

// The codec works sixteen characters at a time: every byte, at every place
// in such a block, must come out as the byte-by-byte codec gives it.
TEST(TextCodec, BlocksAgreeWithSingleBytes) {
    QString singles[256];
    for (int b = 0; b < 256; ++b)
        singles[b] = DecodeCp1252(QByteArray(1, char(b)));
    for (int b = 0; b < 256; ++b) {
        for (int place = 0; place < 48; ++place) {
            QByteArray bytes(64, 'a');
            bytes[place] = char(b);
            bytes[63 - place] = char(0x80 + place % 32);
            QString expected;
            for (char c : bytes)
                expected += singles[static_cast<unsigned char>(c)];
            const QString text = DecodeCp1252(bytes);
            ASSERT_EQ(text, expected) << b << " at " << place;
            ASSERT_EQ(EncodeCp1252(text), bytes) << b << " at " << place;
        }
    }
    // A character outside the code page anywhere in a block is one '?'.
    for (int place = 0; place < 40; ++place) {
        QString text(40, QLatin1Char('x'));
        text[place] = QChar(0x4E2D);
        QByteArray expected(40, 'x');
        expected[place] = '?';
        EXPECT_EQ(EncodeCp1252(text), expected) << place;
    }
}

// A field of a TAB-separated line encodes as its text would with every TAB,
// CR and LF made a blank: one byte for every UTF-16 unit, whatever the unit
// and wherever it stands (inside a block of eight or in the tail after one).
TEST(TextCodec, AFieldEncodesAsItsTextWithLineBreaksAsBlanks) {
    const struct {
        QString text;
        QByteArray bytes;
    } known[] = {
        {"Rossi\tBianchi", "Rossi Bianchi"},
        {"riga uno\r\nriga due\n", "riga uno  riga due "},
        {QStringLiteral("pagato è€ \u4e2d"), "pagato \xe8\x80 ?"},
        {QStringLiteral("pesce \U0001F41F."), "pesce ??."},
        {QString(QChar(0xD800)) + "x", "?x"}, // half a pair alone
        {QString(QChar(0x81)) + QChar(0x9D), "\x81\x9d"},
        {"", ""},
    };
    for (const auto& k : known) {
        QByteArray out(k.text.size() + 1, '#');
        const char* end = EncodeCp1252FieldTo(k.text, out.data());
        EXPECT_EQ(end - out.constData(), k.text.size()) << k.text.toStdString();
        EXPECT_EQ(out.left(k.text.size()), k.bytes) << k.text.toStdString();
        EXPECT_EQ(out.back(), '#') << k.text.toStdString();
    }

    constexpr int kLength = 19;
    QByteArray out(kLength, Qt::Uninitialized);
    for (int unit = 0; unit < 0x10000; ++unit) {
        for (int place = 0; place < kLength; place += 3) {
            QString text(kLength, QLatin1Char('a'));
            text[place] = QChar(char16_t(unit));
            text[kLength - 1 - place] = QLatin1Char(place % 2 ? '\t' : '\n');
            QString blanked = text;
            for (QChar& c : blanked)
                if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
            EncodeCp1252FieldTo(text, out.data());
            ASSERT_EQ(out, EncodeCp1252(blanked)) << unit << " at " << place;
        }
    }
}

// Lines read in blocks, kept or given one by one, must be the lines of the
// whole text, wherever a block ends: inside a line, between CR and LF, in a
// run of empty lines, or inside a line longer than a block.
TEST(TextLines, BlockReaderGivesTheLinesOfTheWholeText) {
    TempAppFolder dir;
    QRandomGenerator rng(17);
    const char* ends[] = {"\r\n", "\r", "\r\n", "\n"}; // a lone LF stays in its line
    for (int round = 0; round < 40; ++round) {
        QByteArray bytes;
        const int lines = int(rng.bounded(1, 400));
        for (int l = 0; l < lines; ++l) {
            const int kind = int(rng.bounded(10));
            const int length = kind == 0   ? 0
                               : kind == 1 ? int(rng.bounded(8000, 20000))
                                           : int(rng.bounded(1, 300));
            for (int k = 0; k < length; ++k)
                bytes += char(k % 97 == 5 ? 0x80 + k % 32 : 'a' + k % 26);
            if (l + 1 < lines || rng.bounded(2)) bytes += ends[rng.bounded(4)];
        }
        const QStringList expected = SplitLines(DecodeCp1252(bytes));
        // The file reader takes the bytes in pieces of its own as well.
        dir.write(QStringLiteral("f.txt"), bytes);
        QStringList fromFile;
        ASSERT_TRUE(ReadLines(dir.file(QStringLiteral("f.txt")), &fromFile));
        // Line by line, each line copied while it is given.
        QStringList eachLine;
        ASSERT_TRUE(ForEachLine(dir.file(QStringLiteral("f.txt")),
                                [&](QStringView line) { eachLine << line.toString(); }));
        for (const QStringList& got : {DecodeLines(bytes), fromFile, eachLine}) {
            ASSERT_EQ(got.size(), expected.size()) << round;
            for (qsizetype i = 0; i < got.size(); ++i)
                ASSERT_EQ(got[i], expected[i]) << round << " line " << i;
        }
    }
    // A CR LF cut by the first block's end, and a file of empty lines only.
    for (qsizetype cut : {8190, 8191, 8192, 8193}) {
        QByteArray bytes(cut, 'x');
        bytes += "\r\nnext\r\n";
        EXPECT_EQ(DecodeLines(bytes), QStringList({QString(cut, QLatin1Char('x')), "next"})) << cut;
    }
    // The file reader takes the file a quarter megabyte at a time: a CR LF
    // cut by the end of its first or second piece.
    for (qsizetype piece : {qsizetype(256 * 1024), qsizetype(512 * 1024)}) {
        for (qsizetype cr : {piece - 2, piece - 1, piece, piece + 1}) {
            QByteArray bytes;
            while (bytes.size() + 100 <= cr)
                bytes += QByteArray(97, char('a' + bytes.size() % 26)) + "\x80\r\n";
            bytes += QByteArray(cr - bytes.size(), 'z') + "\r\nnext\r\n";
            dir.write(QStringLiteral("f.txt"), bytes);
            QStringList fromFile;
            ASSERT_TRUE(ReadLines(dir.file(QStringLiteral("f.txt")), &fromFile));
            EXPECT_EQ(fromFile, SplitLines(DecodeCp1252(bytes))) << cr;
            EXPECT_EQ(fromFile.last(), QStringLiteral("next")) << cr;
            QStringList eachLine;
            ASSERT_TRUE(ForEachLine(dir.file(QStringLiteral("f.txt")),
                                    [&](QStringView line) { eachLine << line.toString(); }));
            EXPECT_EQ(eachLine, fromFile) << cr;
        }
    }
    QByteArray empties;
    for (int k = 0; k < 10000; ++k)
        empties += "\r\n";
    EXPECT_EQ(DecodeLines(empties), QStringList(10000, QString()));
    dir.write(QStringLiteral("f.txt"), empties);
    QStringList fromFile;
    ASSERT_TRUE(ReadLines(dir.file(QStringLiteral("f.txt")), &fromFile));
    EXPECT_EQ(fromFile, QStringList(10000, QString()));
}

// A line kept after the others are gone keeps its text: the block it shares
// stays allocated for it, and is never written over.
TEST(TextLines, KeptLineOutlivesItsBlockmates) {
    QByteArray bytes;
    for (int k = 0; k < 3000; ++k)
        bytes += "riga " + QByteArray::number(k) + "\t\x80\r\n";
    QString kept;
    {
        QStringList lines = DecodeLines(bytes);
        kept = lines[1234];
        QString changed = lines[1235];
        changed[0] = QLatin1Char('R'); // its own storage now
        EXPECT_EQ(changed, QStringLiteral("Riga 1235\t\u20AC"));
        EXPECT_EQ(lines[1235], QStringLiteral("riga 1235\t\u20AC"));
    }
    QList<QByteArray> churn;
    for (int k = 0; k < 2000; ++k)
        churn.append(QByteArray(8192, char('A' + k % 26)));
    EXPECT_EQ(kept, QStringLiteral("riga 1234\t\u20AC"));
    kept.append(QStringLiteral(" +"));
    EXPECT_EQ(kept, QStringLiteral("riga 1234\t\u20AC +"));
}

TEST(TextLines, LineRule) {
    struct Case {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb\r\n", {"a", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\nb", {"a", "", "b"}},
        {"x\r\r\ny", {"x", "", "y"}},
        {"a\nb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"a\rb\nc\r\nd\n", {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
        EXPECT_EQ(DecodeLines(QByteArray(c.text)), c.lines) << c.text;
    }
}

TEST(TextFiles, WriteReadAppend) {
    TempAppFolder dir;
    const QString p = dir.file("a.txt");
    ASSERT_TRUE(WriteLines(p, {QStringLiteral("c'è"), QStringLiteral("b")}));
    EXPECT_EQ(dir.read("a.txt"), QByteArray("c'\xe8\r\nb\r\n"));
    ASSERT_TRUE(AppendLine(p, QStringLiteral("c")));
    QStringList lines;
    ASSERT_TRUE(ReadLines(p, &lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("c'è"), "b", "c"}));
    QString err;
    EXPECT_FALSE(ReadLines(dir.file("missing.txt"), &lines, &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST(TextFiles, ABytesReadUsesTheStorageItIsGivenWhenNothingElseReadsIt) {
    TempAppFolder dir;
    const QByteArray day = QByteArray(5000, 'd') + "\x80\r\n";
    dir.write("day.txt", day);
    enum Before { Nothing, LargeUnshared, LargeShared, Small };
    const struct {
        Before before;
        bool sameStorage;
    } cases[] = {{Nothing, false}, {LargeUnshared, true}, {LargeShared, false}, {Small, false}};
    for (const auto& c : cases) {
        QByteArray bytes;
        QByteArray other; // someone else reading the storage
        if (c.before == LargeUnshared || c.before == LargeShared) {
            bytes = QByteArray(20000, 'o');
            if (c.before == LargeShared) other = bytes;
        }
        if (c.before == Small) bytes = QByteArray(10, 'o');
        const char* storage = bytes.constData();
        ASSERT_TRUE(ReadFileBytes(dir.file("day.txt"), &bytes)) << c.before;
        EXPECT_EQ(bytes, day) << c.before;
        EXPECT_EQ(bytes.constData() == storage, c.sameStorage) << c.before;
        if (c.before == LargeShared) {
            EXPECT_EQ(other, QByteArray(20000, 'o'));
        }
    }
    // A file that is missing or cannot be read leaves nothing behind.
    QByteArray bytes = day;
    QString error;
    EXPECT_FALSE(ReadFileBytes(dir.file("missing.txt"), &bytes, &error));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    {
        ReadFault fault(QStringLiteral("day.txt"));
        bool unreadable = false;
        EXPECT_FALSE(ReadFileBytes(dir.file("day.txt"), &bytes, &error, &unreadable));
        EXPECT_TRUE(unreadable);
        EXPECT_TRUE(IsUnreadFile(dir.file("day.txt")));
    }
    ASSERT_TRUE(ReadFileBytes(dir.file("DAY.TXT"), &bytes));
    EXPECT_EQ(bytes, day);
    EXPECT_FALSE(IsUnreadFile(dir.file("day.txt")));
}

// A large file is read in pieces side by side: every size reads back byte
// for byte, whatever storage it is read into.
TEST(TextFiles, ALargeFileReadsWholeInPieces) {
    TempAppFolder dir;
    constexpr qsizetype kMB = 1024 * 1024;
    for (const qsizetype size : {2 * kMB - 1, 4 * kMB - 1, 4 * kMB, 4 * kMB + 1, 9 * kMB + 4321}) {
        SCOPED_TRACE(size);
        QByteArray file(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            file[i] = char((quint32(i) * 2654435761u) >> 13);
        dir.write("day.txt", file);
        for (const bool given : {false, true}) {
            QByteArray bytes;
            if (given) bytes.reserve(size + 7 * kMB); // room to spare, read in place
            ASSERT_TRUE(ReadFileBytes(dir.file("day.txt"), &bytes, nullptr, nullptr, 300));
            EXPECT_TRUE(bytes == file);
        }
    }
}

TEST(TextFiles, FailedRewriteLeavesOldFileWhole) {
    TempAppFolder dir;
    dir.write("sub/a.txt", "old\r\n");
    const QString folder = dir.file("sub");
    // A folder nothing can be written into: the temporary file cannot be made.
    // Folder permissions do not stop root, the immutable attribute does.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const bool immutable = QProcess::execute("chattr", {"+i", folder}) == 0;
    QString err;
    const bool ok = WriteLines(dir.file("sub/a.txt"), {QStringLiteral("new")}, &err);
    if (immutable) QProcess::execute("chattr", {"-i", folder});
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (ok && !immutable) GTEST_SKIP() << "no way to make the folder unwritable here";
    EXPECT_FALSE(ok);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(dir.read("sub/a.txt"), QByteArray("old\r\n"));
}

namespace {

const WriteStage kStages[] = {WriteStage::Open, WriteStage::Write, WriteStage::Flush,
                              WriteStage::Commit, WriteStage::Rename};

const char* stageText(WriteStage s) {
    switch (s) {
    case WriteStage::Open:
        return "open";
    case WriteStage::Write:
        return "write";
    case WriteStage::Flush:
        return "flush";
    case WriteStage::Commit:
        return "commit";
    case WriteStage::Rename:
        return "rename";
    case WriteStage::FolderSync:
        return "folder sync";
    }
    return "";
}

// The names in a folder, to see that a failed write left nothing behind.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

TEST(TextFiles, AWriteFailingAtAnyStageKeepsTheOldFileAndLeavesNothingBehind) {
    const QByteArray old = "riga 1\r\nriga 2\r\n";
    using Write = std::function<bool(const QString&, QString*)>;
    const struct {
        const char* name;
        Write write;
    } writes[] = {
        {"WriteLines", [](const QString& p, QString* e) { return WriteLines(p, {"nuova"}, e); }},
        {"WriteTextFile", [](const QString& p, QString* e) { return WriteTextFile(p, "n", e); }},
        {"WriteBytes",
         [](const QString& p, QString* e) { return WriteBytes(p, QByteArray(100000, 'x'), e); }},
        {"AppendLine", [](const QString& p, QString* e) { return AppendLine(p, "in coda", e); }},
    };
    for (const auto& w : writes) {
        for (WriteStage stage : kStages) {
            SCOPED_TRACE(std::string(w.name) + " failing at " + stageText(stage));
            TempAppFolder dir;
            dir.write("a.txt", old);
            const QString p = dir.file("a.txt");
            QString error;
            {
                WriteFault fault(stage);
                EXPECT_FALSE(w.write(p, &error));
                EXPECT_EQ(fault.failures(), 1);
            }
            EXPECT_TRUE(error.endsWith(p)) << error.toStdString();
            EXPECT_EQ(dir.read("a.txt"), old);
            EXPECT_EQ(namesIn(dir.path()), QStringList{"a.txt"});
            // Without the fault the same write goes through.
            EXPECT_TRUE(w.write(p, &error));
            EXPECT_NE(dir.read("a.txt"), old);
            EXPECT_EQ(namesIn(dir.path()), QStringList{"a.txt"});
        }
    }
}

namespace {

// What this process holds open inside a folder, by the name each descriptor
// leads to ("... (deleted)" for a file no longer in the folder).
QStringList openFilesIn(const QString& folder) {
    QStringList names;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System)) {
        const QString to = fd.symLinkTarget();
        if (to.startsWith(folder + QLatin1Char('/'))) names.append(to);
    }
    names.sort();
    return names;
}

// The contents of what a descriptor of this process leads to.
QByteArray heldContents(const QString& name) {
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System)) {
        if (fd.symLinkTarget() != name) continue;
        QFile f(fd.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly)) return f.readAll();
    }
    return "(not held)";
}

} // namespace

// A rewrite holds the file it replaces until after the rename, so that the
// old contents' disk space goes back later, on a thread of its own. The held
// file must be the old one, a failed write must close it at once and leave
// the old file whole, and a successful one must close it once it is handed
// on: no path keeps a descriptor.
TEST(TextFiles, TheReplacedFileIsHeldPastTheRenameAndClosedInEveryPath) {
    if (!QFileInfo(QStringLiteral("/proc/self/fd")).isDir())
        GTEST_SKIP() << "no list of open files here";
    const QByteArray old = "riga 1\r\nriga 2\r\n";
    std::vector<std::optional<WriteStage>> outcomes = {std::nullopt};
    for (WriteStage stage : kStages)
        outcomes.push_back(stage);
    for (const std::optional<WriteStage>& failAt : outcomes) {
        SCOPED_TRACE(failAt ? std::string("failing at ") + stageText(*failAt) : "succeeding");
        TempAppFolder dir;
        dir.write("giorno.txt", old);
        const QString p = dir.file("giorno.txt");
        const QString canonical = QFileInfo(p).canonicalFilePath();
        const QString folder = QFileInfo(canonical).path();
        const QStringList before = openFilesIn(folder);
        {
            HoldReplacedFiles hold;
            std::optional<WriteFault> fault;
            if (failAt) fault.emplace(*failAt);
            const bool written = WriteBytes(p, QByteArray(300000, 'n'));
            EXPECT_EQ(written, !failAt);
            if (failAt) {
                EXPECT_EQ(dir.read("giorno.txt"), old);
                EXPECT_EQ(openFilesIn(folder), before);
            } else {
                const QString gone = canonical + QStringLiteral(" (deleted)");
                EXPECT_EQ(openFilesIn(folder), QStringList(before) << gone);
                EXPECT_EQ(heldContents(gone), old);
                EXPECT_EQ(dir.read("giorno.txt"), QByteArray(300000, 'n'));
            }
        }
        WaitForReplacedFilesClosed();
        EXPECT_EQ(openFilesIn(folder), before);
        EXPECT_EQ(namesIn(dir.path()), QStringList{"giorno.txt"});
    }
}

// A small file a rewrite replaces is let go as the rewrite ends, a large
// one once the closing thread is done with it: after either, no descriptor
// is left.
TEST(TextFiles, ASmallReplacedFileIsClosedAsTheRewriteEnds) {
    if (!QFileInfo(QStringLiteral("/proc/self/fd")).isDir())
        GTEST_SKIP() << "no list of open files here";
    for (const qsizetype oldSize : {qsizetype(16), qsizetype(40000), qsizetype(3000000)}) {
        SCOPED_TRACE(oldSize);
        TempAppFolder dir;
        dir.write("ultimi.txt", QByteArray(oldSize, 'v'));
        const QString p = dir.file("ultimi.txt");
        const QString folder = QFileInfo(QFileInfo(p).canonicalFilePath()).path();
        const QStringList before = openFilesIn(folder);
        const int handed = ReplacedFilesHandedToThreads();
        ASSERT_TRUE(WriteBytes(p, "56\r\n18\r\n"));
        const bool small = oldSize < 64 * 1024;
        if (small) {
            EXPECT_EQ(openFilesIn(folder), before);
        }
        EXPECT_EQ(ReplacedFilesHandedToThreads(), handed + (small ? 0 : 1));
        WaitForReplacedFilesClosed();
        EXPECT_EQ(openFilesIn(folder), before);
        EXPECT_EQ(dir.read("ultimi.txt"), QByteArray("56\r\n18\r\n"));
    }
}

TEST(TextFiles, AFaultForOneFileLeavesTheOthersAlone) {
    TempAppFolder dir;
    WriteFault fault(WriteStage::Flush, "Clienti.TXT");
    EXPECT_FALSE(WriteLines(dir.file("clienti.txt"), {"x"}));
    EXPECT_TRUE(WriteLines(dir.file("fornitori.txt"), {"x"}));
    EXPECT_EQ(dir.read("fornitori.txt"), QByteArray("x\r\n"));
    EXPECT_FALSE(dir.exists("clienti.txt"));
}

namespace {

// Writes the file through a batch with another beside it.
bool batchWrite(const QString& p, AtomicBatch::Sync sync, QString* error) {
    AtomicBatch batch(sync);
    batch.add(QFileInfo(p).path() + "/b.txt", QByteArray(4096, 'x'));
    batch.addLines(p, {"12345678"});
    const bool ok = batch.commit();
    *error = batch.errors().join("\n");
    return ok;
}

} // namespace

// A real full disk: a small memory file system filled up. A write far
// smaller than the system's buffers must fail like a large one.
TEST(TextFiles, OnAFullDiskEveryWriteFailsWhateverItsSize) {
    TempAppFolder dir;
    const QString disk = dir.file("disk");
    QDir().mkpath(disk);
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", disk}) != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        QString at;
        ~Unmount() { QProcess::execute("umount", {at}); }
    } unmount{disk};
    const QString p = disk + "/a.txt";
    ASSERT_TRUE(WriteLines(p, {"vecchio"}));
    {
        QFile filler(disk + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const struct {
        const char* name;
        std::function<bool(QString*)> write;
    } writes[] = {
        {"10 bytes", [&](QString* e) { return WriteLines(p, {"12345678"}, e); }},
        {"4 KiB", [&](QString* e) { return WriteBytes(p, QByteArray(4096, 'x'), e); }},
        {"15 KiB", [&](QString* e) { return WriteBytes(p, QByteArray(15 * 1024, 'x'), e); }},
        {"1 MiB", [&](QString* e) { return WriteBytes(p, QByteArray(1 << 20, 'x'), e); }},
        {"append", [&](QString* e) { return AppendLine(p, "in coda", e); }},
        {"batch, one sync",
         [&](QString* e) { return batchWrite(p, AtomicBatch::Sync::FileSystem, e); }},
        {"batch, sync each",
         [&](QString* e) { return batchWrite(p, AtomicBatch::Sync::EachFile, e); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        QString error;
        EXPECT_FALSE(w.write(&error));
        EXPECT_FALSE(error.isEmpty());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("vecchio\r\n"));
        EXPECT_EQ(namesIn(disk), (QStringList{"a.txt", "filler"}));
    }
}

TEST(TextFiles, AFileThatCannotBeReadIsNeverWrittenOver) {
    TempAppFolder dir;
    const QByteArray precious = "dati preziosi\r\n";
    dir.write("Clienti.txt", precious);
    const QString p = dir.file("clienti.txt");
    QStringList lines{"resto"};
    QString error;
    bool unreadable = false;
    {
        ReadFault fault("CLIENTI.TXT");
        EXPECT_FALSE(ReadLines(p, &lines, &error, &unreadable));
    }
    EXPECT_TRUE(unreadable);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(IsUnreadFile(p));
    const struct {
        const char* name;
        std::function<bool(QString*)> write;
    } writes[] = {
        {"rewrite", [&](QString* e) { return WriteLines(p, {}, e); }},
        {"bytes", [&](QString* e) { return WriteBytes(dir.file("Clienti.txt"), "", e); }},
        {"append", [&](QString* e) { return AppendLine(p, "x", e); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        error.clear();
        EXPECT_FALSE(w.write(&error));
        EXPECT_TRUE(error.contains("non è stato letto")) << error.toStdString();
        EXPECT_EQ(dir.read("Clienti.txt"), precious);
    }
    // Other files are written as usual; a missing file is not "unreadable".
    EXPECT_FALSE(ReadLines(dir.file("nuovo.txt"), &lines, &error, &unreadable));
    EXPECT_FALSE(unreadable);
    EXPECT_TRUE(WriteLines(dir.file("nuovo.txt"), {"x"}));
    // Once the file reads, it can be written again.
    ASSERT_TRUE(ReadLines(p, &lines));
    EXPECT_FALSE(IsUnreadFile(p));
    EXPECT_TRUE(WriteLines(p, {"nuovi dati"}));
    EXPECT_EQ(dir.read("Clienti.txt"), QByteArray("nuovi dati\r\n"));
}

// A command asks about its outputs that cannot be read before it changes
// anything; its writes then ask nothing: a file agreed to is replaced, any
// other that cannot be read is refused. The answers end with the command.
TEST(TextFiles, ReplaceAnswersAreAskedOnceAndHoldForTheCommandOnly) {
    TempAppFolder dir;
    dir.write("report.txt", "old report\r\n");
    dir.write("bank.txt", "old bank\r\n");
    dir.write("readable.txt", "fine\r\n");
    const QString report = dir.file("report.txt"), bank = dir.file("bank.txt");
    const QStringList paths{dir.file("missing.txt"), dir.file("readable.txt"), report,
                            dir.file("REPORT.TXT"), bank};
    struct Case {
        const char* what;
        QList<int> answers;      // to the questions, in order
        int asked;               // questions shown
        bool agreed;             // Ask's result
        const char* refused;     // the file told No, none when agreed
        QByteArray report, bank; // the files after a write of each agreed to
    };
    const Case cases[] = {
        // No to the first stops there: the second is not asked.
        {"no", {vbNo}, 1, false, "report.txt", "old report\r\n", "old bank\r\n"},
        // Yes to the first, No to the second: the command stops, writing
        // neither.
        {"yes then no", {vbYes, vbNo}, 2, false, "bank.txt", "old report\r\n", "old bank\r\n"},
        // The report is asked about once though named twice.
        {"yes to both", {vbYes, vbYes}, 2, true, "", "new\r\n", "new\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("report.txt", "old report\r\n");
        dir.write("bank.txt", "old bank\r\n");
        ReadFault reportFault("report.txt"), bankFault("bank.txt");
        DialogScript::clear();
        {
            ReplaceAnswers answers;
            for (int a : c.answers)
                DialogScript::answer(a);
            QString error;
            EXPECT_EQ(answers.Ask(paths, &error), c.agreed);
            EXPECT_EQ(DialogScript::log().size(), c.asked);
            EXPECT_TRUE(DialogScript::messages().value(0).startsWith(
                "Il file esistente non si può leggere:"));
            EXPECT_EQ(error.isEmpty(), c.agreed) << error.toStdString();
            if (c.agreed) {
                // The writes ask nothing more.
                for (const QString& path : {report, bank})
                    EXPECT_TRUE(WriteOutputLines(path, {"new"}, &error)) << error.toStdString();
            } else {
                // The file told No is named; a write to it that comes all
                // the same is refused without a question.
                const QString refused = dir.file(c.refused);
                EXPECT_TRUE(error.endsWith(refused)) << error.toStdString();
                error.clear();
                EXPECT_FALSE(WriteOutputLines(refused, {"new"}, &error));
                EXPECT_TRUE(error.endsWith(refused)) << error.toStdString();
            }
            EXPECT_EQ(DialogScript::log().size(), c.asked);
            EXPECT_EQ(DialogScript::pending(), 0);
        }
        EXPECT_EQ(dir.read("report.txt"), c.report);
        EXPECT_EQ(dir.read("bank.txt"), c.bank);
    }
    // Once the command is over, a write asks again.
    ReadFault fault("report.txt");
    DialogScript::clear();
    DialogScript::answer(vbNo);
    EXPECT_FALSE(WriteOutputLines(report, {"later"}));
    EXPECT_EQ(DialogScript::log().size(), 1);
    EXPECT_EQ(dir.read("report.txt"), QByteArray("new\r\n"));
}

// A file the system itself cannot read: /proc/self/mem exists and fails to
// read from its start, for root too.
TEST(TextFiles, AnUnreadableFileBehindALinkIsNeverWrittenOver) {
    TempAppFolder dir;
    const QString link = dir.file("giorno.txt");
    ASSERT_TRUE(QFile::link("/proc/self/mem", link));
    QString text, error;
    bool unreadable = false;
    EXPECT_FALSE(ReadTextFile(link, &text, &error, &unreadable));
    EXPECT_TRUE(unreadable);
    EXPECT_FALSE(WriteLines(link, {"x"}, &error));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QStringLiteral("/proc/self/mem"));
    EXPECT_EQ(namesIn(dir.path()), QStringList{"giorno.txt"});
}

// What stands under a file's name and is no file (a folder, a pipe, a link
// to nothing) is refused by every reader with its cause, at once: a pipe's
// reading would wait for a writer that never comes. A file, and nothing at
// all, have no such cause.
TEST(TextFiles, WhatIsNoFileIsRefusedWithItsCauseAndNeverWaitedOn) {
    TempAppFolder dir;
    struct Case {
        const char* what;
        std::function<bool(const QString&)> make;
        const char* cause; // empty: a file
    };
    const Case cases[] = {
        {"a folder", [](const QString& p) { return QDir().mkdir(p); },
         "è una cartella, non un file"},
        {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p), 0644) == 0; },
         "è un file speciale (una coda, un dispositivo), non un file di dati"},
        {"a link to nothing",
         [](const QString& p) { return QFile::link(p + QStringLiteral(".gone"), p); },
         "è un collegamento a un file che non c'è"},
        {"a file",
         [](const QString& p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly) && f.write("0001\tx\r\n") == 8;
         },
         ""},
    };
    EXPECT_EQ(NotAFileCause(dir.file("nothing.txt")), std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.file("giorno.txt");
        ASSERT_TRUE(c.make(path));
        const QString cause = QString::fromUtf8(c.cause);
        EXPECT_EQ(NotAFileCause(path).value_or(QString()), cause);
        QByteArray bytes;
        QString error;
        EXPECT_EQ(ReadFileBytes(path, &bytes, &error), cause.isEmpty());
        // A link to nothing is no file to open: it is missing.
        if (!cause.isEmpty() && c.what != std::string("a link to nothing")) {
            EXPECT_TRUE(error.startsWith(cause)) << error.toStdString();
        }
        int lines = 0;
        EXPECT_EQ(ForEachLine(path, [&](QStringView) { ++lines; }), cause.isEmpty());
        EXPECT_EQ(lines, cause.isEmpty() ? 1 : 0);
        EXPECT_EQ(ContentPrintOfFile(path).has_value(), cause.isEmpty());
        ASSERT_TRUE(QDir().rmdir(path) || QFile::remove(path));
    }
}

// Every temporary a save or a print can leave, wherever the program writes,
// goes at the start; a user's file of a like name stays.
TEST(TextFiles, LeftoversOfInterruptedSavesAreRemoved) {
    TempAppFolder dir;
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {"Clienti.txt", false},
        {"Clienti.txt.~vmAb12Cd", true}, // ours
        {"Zona.txt.~vmQWERTY", true},    // ours, its file never made
        {"Clienti.txt.xK3pQa", true},    // the earlier writer's, beside its file
        {"Fornitori.txt.xK3pQa", false}, // no such file beside it
        {"Clienti.txt.backup", false},   // a word, not random letters
        {"Clienti.txt.OLD001", false},
        {"Clienti.txt.Copia1", false},
        {"Clienti.txt.~vmAb1", false},     // too short to be ours
        {"Clienti.txt.~vmAb12Cd7", false}, // too long
        {"2026/20261210.txt", false},
        {"2026/20261210.txt.~vm000000", true}, // in a year folder
        {"2026/CV_NO/05030012.txt.~vmk2P9zz", true},
        {"2026_fat/20261210/F1.txt.~vmabcdef", true},
        {"2026_fat/20261210/Operatore/20261210_00077_Documenti.txt.~vmQ1w2E3", true},
        {"2026_fat/Report/20261210_00077_RepFat.txt.~vm9Zy8Xw", true},
        {"XBanca/Transazioni_00077_20261210.txt.~vmAAAAAA", true},
        {"_ReportQuor/20261210_NA004_Quor.txt.~vmbbbbbb", true},
        {"Statistiche/20261210_Peso_x_Cliente.txt.~vmcccccc", true},
        {"PDF/Fattura_00012_Bar_20261210.pdf.~vmR4t5Y6", true}, // the PDF printer's
        {"PDF/Fattura_00013_Bar_20261210.pdf.part", true},      // and its earlier name
        {"PDF/appunti.part", false},
        {"Statistiche/mia.pdf.part", false}, // not the PDF printer's folder
        {"a/b/c/d/e.txt.~vmabcdef", false},  // deeper than the data folders
    };
    for (const auto& f : files)
        dir.write(f.name, "x");
    int expected = 0;
    for (const auto& f : files)
        expected += f.removed ? 1 : 0;
    EXPECT_EQ(RemoveSaveLeftovers(dir.path()), expected);
    for (const auto& f : files)
        EXPECT_EQ(dir.exists(f.name), !f.removed) << f.name;
}

// Removed files are gone with their folder synced; a missing one counts as
// removed, one that cannot go is named with the reason.
TEST(TextFiles, RemovingFilesSaysWhichStayed) {
    TempAppFolder dir;
    dir.write("a/uno.txt", "1");
    dir.write("B/due.txt", "2");
    QStringList kept;
    QString error;
    EXPECT_TRUE(RemoveFiles({dir.file("a/UNO.txt"), dir.file("b/due.txt"), dir.file("mai.txt")},
                            &kept, &error));
    EXPECT_FALSE(dir.exists("a/uno.txt"));
    EXPECT_FALSE(dir.exists("B/due.txt"));
    EXPECT_TRUE(kept.isEmpty());
    // A name that is a folder cannot be removed as a file.
    dir.write("pagina.txt/dentro.txt", "3");
    EXPECT_FALSE(RemoveFiles({dir.file("a/nuovo.txt"), dir.file("pagina.txt")}, &kept, &error));
    EXPECT_EQ(kept, QStringList{dir.file("pagina.txt")});
    EXPECT_TRUE(error.endsWith(dir.file("pagina.txt"))) << error.toStdString();
    EXPECT_TRUE(dir.exists("pagina.txt/dentro.txt"));
}

// The one check of what settings and data may put into a path.
TEST(Paths, PartsOfPathsFromData) {
    const struct {
        PathPart part;
        const char* text;
        bool ok;
    } cases[] = {
        {PathPart::DayKey, "20240115", true},
        {PathPart::DayKey, "20240229", true},
        {PathPart::DayKey, "20230229", false}, // no such day
        {PathPart::DayKey, "20241301", false},
        {PathPart::DayKey, "2024011", false},
        {PathPart::DayKey, "202401150", false},
        {PathPart::DayKey, "../../../X", false},
        {PathPart::DayKey, "2024/115", false},
        {PathPart::DayKey, "２０２４０１１５", false}, // digits of another script
        {PathPart::DayKey, "", false},
        {PathPart::Year, "2024", true},
        {PathPart::Year, "202", false},
        {PathPart::Year, "20245", false},
        {PathPart::Year, "..", false},
        {PathPart::Year, "20a4", false},
        {PathPart::Code, "00077", true},
        {PathPart::Code, "AB12", true},
        {PathPart::Code, "", false},
        {PathPart::Code, "..", false},
        {PathPart::Code, "a/b", false},
        {PathPart::Code, "a\\b", false},
        {PathPart::Code, "a b", false},
        {PathPart::Code, "caffè", false},
        {PathPart::DocumentNumber, "00042", true},
        {PathPart::DocumentNumber, "NA004", true},
        {PathPart::DocumentNumber, "na4", true},
        {PathPart::DocumentNumber, "NA", false},
        {PathPart::DocumentNumber, "NA-1", false},
        {PathPart::DocumentNumber, "XY004", false},
        {PathPart::DocumentNumber, "../x", false},
        {PathPart::DocumentNumber, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPathPart(c.part, QString::fromUtf8(c.text)), c.ok)
            << int(c.part) << " " << c.text;
}

TEST(Paths, CaseInsensitiveResolution) {
    TempAppFolder dir;
    dir.write("XBanca/Dati.TXT", "x");
    EXPECT_EQ(ResolvePath(dir.file("xbanca/dati.txt")), dir.file("XBanca/Dati.TXT"));
    EXPECT_EQ(ResolvePath(dir.path() + "\\XBANCA\\nuovo.txt"), dir.file("XBanca/nuovo.txt"));
    EXPECT_TRUE(FileExists(dir.file("xbanca/DATI.txt")));
    EXPECT_FALSE(FileExists(dir.file("xbanca")));
    EXPECT_TRUE(FolderExists(dir.file("XBANCA")));
    // Writing through a differently cased name updates the existing file.
    ASSERT_TRUE(WriteTextFile(dir.file("xbanca/dati.txt"), QStringLiteral("y")));
    EXPECT_EQ(dir.read("XBanca/Dati.TXT"), QByteArray("y"));
}

// A name looked for and missing is answered from the folder's listing while
// the folder is unchanged (a stick in user space asks a pass over the folder
// for it): a file then made, renamed or removed under any case is seen at
// the next look, as a name looked for in an older folder is.
TEST(Paths, ANameLookedForAgainSeesWhatTheFolderBecame) {
    TempAppFolder dir;
    dir.write("Anno/altro.txt", "x");
    // Each look comes when the folder's stamp is older than its file
    // system's resolution, so that its listing is kept.
    const QString asked = dir.file("Anno/registro.txt");
    struct Step {
        const char* what;
        std::function<void()> change;
        QString expected;
    };
    const Step steps[] = {
        {"still missing", [] {}, asked},
        {"made with another case", [&] { dir.write("Anno/REGISTRO.txt", "r"); },
         dir.file("Anno/REGISTRO.txt")},
        {"renamed to a third case",
         [&] {
             ASSERT_TRUE(
                 QFile::rename(dir.file("Anno/REGISTRO.txt"), dir.file("Anno/Registro.TXT")));
         },
         dir.file("Anno/Registro.TXT")},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(dir.file("Anno/Registro.TXT"))); }, asked},
        {"made again as asked", [&] { dir.write("Anno/registro.txt", "r"); }, asked},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        QThread::msleep(120);
        EXPECT_EQ(ResolvePath(asked), step.expected);
        EXPECT_EQ(ResolvePath(asked), step.expected); // from the listing kept
    }
}

TEST(Paths, PatternsAndListing) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {{"A.DAT", "*.dat", true},
                 {"a.dat.txt", "*.dat", false},
                 {"20260101.txt", "????????.txt", true},
                 {"2026011.txt", "????????.txt", false},
                 {"x", "*", true},
                 {"[a].txt", "[a].txt", true},
                 {"ab", "a*b*", true}};
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;

    TempAppFolder dir;
    dir.write("b.DAT", "");
    dir.write("a.dat", "");
    dir.write("C.txt", "");
    dir.write("d.dat/x", "");
    EXPECT_EQ(ListFolder(dir.path(), "*.dat"), (QStringList{"a.dat", "b.DAT"}));
    EXPECT_EQ(ListFolder(dir.path(), "*.dat", ListKind::Folders), (QStringList{"d.dat"}));
    EXPECT_EQ(ListFolder(dir.path(), "*", ListKind::Both),
              (QStringList{"a.dat", "b.DAT", "C.txt", "d.dat"}));
}

TEST(Paths, AppFolderFollowsEnvironment) {
    TempAppFolder dir;
    EXPECT_EQ(AppFolder(), dir.path());
    qputenv("VELMORINA_DIR", (dir.path() + "/").toLocal8Bit());
    EXPECT_EQ(AppFolder(), dir.path());
}

// What a failed write says: the reason in words, then the file. A write that
// runs out of room part-way names the full disk as one that finds no room at
// all does; a disk mounted read-only is not a refused permission.
TEST(TextFiles, AFailedWriteGivesItsReasonInWords) {
    TempAppFolder dir;
    QDir().mkpath(dir.file("sub/folder.txt"));
    struct Case {
        const char* name;
        QString path;
        QByteArray bytes;
        QString reason;
    };
    const QList<Case> plain = {
        {"missing folder", dir.file("gone/a.txt"), "x", "cartella mancante"},
        {"folder in the file's place", dir.file("sub/folder.txt"), "x",
         QString::fromUtf8("al posto del file c'è una cartella")},
    };
    auto check = [](const Case& c) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(WriteBytes(c.path, c.bytes, &error));
        EXPECT_EQ(error, c.reason + ": " + c.path);
    };
    for (const Case& c : plain)
        check(c);

    SmallDisk disk(dir.file("disk"), 256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    ASSERT_TRUE(WriteLines(disk.path() + "/a.txt", {"vecchio"}));
    disk.fill(16 * 1024);
    // 16 KiB free: the first bytes go in, the rest finds the disk full.
    check({"full part-way", disk.path() + "/a.txt", QByteArray(64 * 1024, 'x'), "disco pieno"});
    disk.fill();
    check({"full", disk.path() + "/a.txt", "x", "disco pieno"});
    disk.empty();
    ASSERT_TRUE(disk.makeReadOnly());
    check({"read-only", disk.path() + "/a.txt", "x", "disco in sola lettura"});
    ASSERT_TRUE(disk.makeWritable());
    EXPECT_EQ(dir.read("disk/a.txt"), QByteArray("vecchio\r\n"));
}

// A file's content print, read through a buffer a megabyte at a time, is
// the print of its bytes in memory at every size around the buffer's (a
// chunk cut elsewhere would make every large day look changed), and a byte
// changed anywhere changes it. A file that cannot be read has none.
TEST(TextFiles, AFilesContentPrintIsThatOfItsBytesAtAnySize) {
    TempAppFolder dir;
    constexpr qsizetype kMiB = qsizetype(1) << 20;
    for (const qsizetype size :
         {qsizetype(0), qsizetype(1), kMiB - 1, kMiB, kMiB + 1, 3 * kMiB + 5}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& b : bytes)
            b = char(QRandomGenerator::global()->bounded(256));
        const QString path = dir.file("day.txt");
        ASSERT_TRUE(WriteBytes(path, bytes));
        const std::optional<ContentPrint> read = ContentPrintOfFile(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, ContentPrintOf(bytes));
        EXPECT_EQ(read->size, size);
        if (size == 0) continue;
        bytes[size - 1] = char(bytes[size - 1] ^ 1);
        ASSERT_TRUE(WriteBytes(path, bytes));
        EXPECT_NE(ContentPrintOfFile(path), read);
    }
    EXPECT_FALSE(ContentPrintOfFile(dir.file("missing.txt")).has_value());
    QDir().mkpath(dir.file("folder.txt"));
    EXPECT_FALSE(ContentPrintOfFile(dir.file("folder.txt")).has_value());
}
