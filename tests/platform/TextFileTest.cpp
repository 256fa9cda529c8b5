#include "TestSupport.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace plat;

TEST(TextCodec, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString text = DecodeCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(EncodeCp1252(text), all);
}

TEST(TextCodec, KnownCharacters) {
    struct Case {
        unsigned char byte;
        char16_t code;
    } cases[] = {{0xE8, u'è'}, {0xB0, u'°'}, {0x80, 0x20AC}, {0x92, 0x2019}, {0x81, 0x0081}, {0x9D, 0x009D}, {'A', u'A'}};
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeCp1252(QByteArray(1, char(c.byte))), QString(QChar(c.code))) << int(c.byte);
        EXPECT_EQ(EncodeCp1252(QString(QChar(c.code))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
    EXPECT_EQ(EncodeCp1252(QStringLiteral("\u4e2d")), QByteArray("?"));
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
        {"a\nb\r\n", {"a\nb"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\nb", {"a", "\nb"}},
        {"x\r\r\ny", {"x", "", "y"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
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

TEST(Paths, PatternsAndListing) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {{"A.DAT", "*.dat", true}, {"a.dat.txt", "*.dat", false}, {"20260101.txt", "????????.txt", true},
                 {"2026011.txt", "????????.txt", false}, {"x", "*", true}, {"[a].txt", "[a].txt", true},
                 {"ab", "a*b*", true}};
    for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;

    TempAppFolder dir;
    dir.write("b.DAT", "");
    dir.write("a.dat", "");
    dir.write("C.txt", "");
    dir.write("d.dat/x", "");
    EXPECT_EQ(ListFolder(dir.path(), "*.dat"), (QStringList{"a.dat", "b.DAT"}));
    EXPECT_EQ(ListFolder(dir.path(), "*.dat", ListKind::Folders), (QStringList{"d.dat"}));
    EXPECT_EQ(ListFolder(dir.path(), "*", ListKind::Both), (QStringList{"a.dat", "b.DAT", "C.txt", "d.dat"}));
}

TEST(Paths, AppFolderFollowsEnvironment) {
    TempAppFolder dir;
    EXPECT_EQ(AppFolder(), dir.path());
    qputenv("VELMORINA_DIR", (dir.path() + "/").toLocal8Bit());
    EXPECT_EQ(AppFolder(), dir.path());
}
