#include "TestSupport.h"

#include "platform/Profile.h"
#include "platform/TextFile.h"

#include <QFile>

#include <cstdio>

#include <gtest/gtest.h>

using namespace plat;

namespace {

const QByteArray kIni = "; written by hand\r\n"
                        "[velmo]\r\n"
                        "Flag5=-1\r\n"
                        "  DS_Intesta1 = Ditta  Rossi \r\n"
                        "Vuoto=\r\n"
                        "Numero=  42abc\r\n"
                        "Testo=abc\r\n"
                        "Grande=40000\r\n"
                        "Enorme=99999999999999999999999\r\n"
                        "Piu=+7\r\n"
                        "Doppia=primo\r\n"
                        "doppia=secondo\r\n"
                        "[Altro]\r\n"
                        "flag6=3\r\n";

} // namespace

TEST(Profile, ReadsKeysWithoutRegardToCaseAndKeepsValueBlanks) {
    TempAppFolder dir;
    dir.write("v.ini", kIni);
    const QString ini = dir.file("v.ini");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"VELMO", "flag5", "-1"},
        {"Velmo", "FLAG5", "-1"},
        {"VELMO", "ds_intesta1", " Ditta  Rossi "}, // blanks of the value kept
        {"VELMO", "Vuoto", ""},                     // present and empty: empty, not the default
        {"VELMO", "doppia", "primo"},               // the first of two spellings wins
        {"VELMO", "flag6", "DEF"},                  // a key of another section
        {"ALTRO", "FLAG6", "3"},
        {"NESSUNA", "Flag5", "DEF"}, // missing section
        {"VELMO", "manca", "DEF"},   // missing key
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "DEF", 128, ini), QString(c.expected))
            << c.section << "/" << c.key;
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Flag5", "DEF", 128, dir.file("nessuno.ini")),
              "DEF");
}

TEST(Profile, TextIsCutToTheBufferSizeLessOne) {
    TempAppFolder dir;
    const QString longValue(200, QLatin1Char('a'));
    dir.write("v.ini", "[VELMO]\r\nLungo=" + longValue.toLatin1() + "\r\n");
    const QString ini = dir.file("v.ini");
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Lungo", "", 128, ini), longValue.left(127));
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Lungo", "", 64, ini), longValue.left(63));
    EXPECT_EQ(GetPrivateProfileString("VELMO", "manca", longValue, 64, ini), longValue.left(63));
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Lungo", "", 0, ini), "");
}

TEST(Profile, IntegerIsTheLeadingNumber) {
    TempAppFolder dir;
    dir.write("v.ini", kIni);
    const QString ini = dir.file("v.ini");
    struct Case {
        const char* key;
        qint64 expected;
    } cases[] = {
        {"Flag5", -1}, {"Numero", 42},
        {"Testo", 0},  {"Vuoto", 77},
        {"manca", 77}, {"Grande", 40000},
        {"Piu", 7},    {"Enorme", std::numeric_limits<qint64>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("VELMO", c.key, 77, ini), c.expected) << c.key;
}

TEST(Profile, WriteReplacesOrAddsAndKeepsOtherLinesByteForByte) {
    TempAppFolder dir;
    const QString ini = dir.file("v.ini");
    struct Case {
        const char* before;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        // replace: the key keeps its spelling, odd line ends elsewhere stay
        {"; nota\r\n[Velmo]\r\nA=1\r\nflag5=0\nB = 2\r[X]\r\nc=3", "FLAG5", "-1",
         "; nota\r\n[Velmo]\r\nA=1\r\nflag5=-1\nB = 2\r[X]\r\nc=3"},
        // add: after the last non-blank line of the section
        {"[VELMO]\r\nA=1\r\n\r\n[X]\r\nc=3\r\n", "D", "4",
         "[VELMO]\r\nA=1\r\nD=4\r\n\r\n[X]\r\nc=3\r\n"},
        // add to a section at the end of a file without a final line end
        {"[VELMO]\r\nA=1", "D", "", "[VELMO]\r\nA=1\r\nD=\r\n"},
        // create the section
        {"[X]\r\nc=3", "K", " v ", "[X]\r\nc=3\r\n[VELMO]\r\nK= v \r\n"},
        // value with CR/LF: one line, no new key or section
        {"[VELMO]\r\nA=1\r\n", "A", "uno\r\n[ALTRO]\r\nB=2\rC=3\nD",
         "[VELMO]\r\nA=uno [ALTRO] B=2 C=3 D\r\n"},
    };
    for (const Case& c : cases) {
        dir.write("v.ini", c.before);
        ASSERT_TRUE(WritePrivateProfileString("VELMO", c.key, c.value, ini)) << c.before;
        EXPECT_EQ(dir.read("v.ini"), QByteArray(c.after)) << c.before;
    }
    EXPECT_EQ(GetPrivateProfileString("ALTRO", "B", "DEF", 128, ini), "DEF");
}

// A write that changes nothing in the file does not rewrite it: it succeeds
// even while every write would fail, and the file keeps its bytes.
TEST(Profile, WriteOfTheValueAKeyAlreadyHasLeavesTheFileAlone) {
    TempAppFolder dir;
    const QString ini = dir.file("v.ini");
    const QByteArray before = "[VELMO]\r\nA=1\r\nVuoto=\r\n  B = 2 \r\nc=3\n[X]\r\nD=4\r\n";
    struct Case {
        const char* key;
        const char* value;
        bool rewritten;
    } cases[] = {
        {"A", "1", false},    {"a", "1", false}, // the key without regard to case
        {"Vuoto", "", false},                    // a blank value written back
        {"c", "3", false},                       // a line with a bare LF end
        {"A", "2", true},                        // another value
        {"A", "1 ", true},                       // blanks count in a value
        {"B", "2", true},                        // the line is written without its blanks
        {"D", "4", true},                        // in another section: added to VELMO
        {"Nuova", "", true},                     // a key not there yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        dir.write("v.ini", before);
        {
            WriteFault full(WriteStage::Open);
            EXPECT_EQ(WritePrivateProfileString("VELMO", c.key, c.value, ini), !c.rewritten);
            EXPECT_EQ(full.failures(), c.rewritten ? 1 : 0);
        }
        EXPECT_EQ(dir.read("v.ini"), before);
        ASSERT_TRUE(WritePrivateProfileString("VELMO", c.key, c.value, ini));
        EXPECT_EQ(GetPrivateProfileString("VELMO", c.key, "DEF", 128, ini),
                  QString::fromLatin1(c.value));
        EXPECT_EQ(dir.read("v.ini") != before, c.rewritten);
    }
}

TEST(Profile, WriteCreatesTheFileInWindows1252) {
    TempAppFolder dir;
    const QString ini = dir.file("nuovo.ini");
    const QString text = QString::fromUtf8("città è 20°");
    ASSERT_TRUE(WritePrivateProfileString("VELMO", "CittaCV", text, ini));
    EXPECT_EQ(dir.read("nuovo.ini"), QByteArray("[VELMO]\r\nCittaCV=citt\xE0 \xE8 20\xB0\r\n"));
    EXPECT_EQ(GetPrivateProfileString("velmo", "cittacv", "", 128, ini), text);
    // A file named in another letter case is the same file.
    EXPECT_EQ(GetPrivateProfileString("VELMO", "CittaCV", "", 128, dir.file("NUOVO.INI")), text);
}

TEST(Profile, FailedWriteReturnsFalse) {
    TempAppFolder dir;
    dir.write("file", "x");
    QString error;
    EXPECT_FALSE(WritePrivateProfileString("VELMO", "A", "1", dir.file("file/v.ini"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Reads come from one parse of the file; every write, ours or another's
// through the platform layer or from outside, is seen by the next read.
TEST(Profile, ReadsSeeEveryWrite) {
    TempAppFolder dir;
    dir.write("v.ini", kIni);
    const QString p = dir.file("v.ini");
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Testo", "", 128, p), "abc");
    ASSERT_TRUE(WritePrivateProfileString("VELMO", "Testo", "def", p));
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Testo", "", 128, p), "def");
    ASSERT_TRUE(WriteTextFile(p, "[VELMO]\r\nTesto=ghi\r\n"));
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Testo", "", 128, p), "ghi");
    EXPECT_EQ(GetPrivateProfileInt("velmo", "Flag5", 9, p), 9);
    dir.write("v.ini", "[VELMO]\r\nTesto=fuori dal programma\r\n");
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Testo", "", 128, p), "fuori dal programma");
    // Another program putting a file of the same size in its place at once.
    dir.write("nuovo.ini", "[VELMO]\r\nTesto=dentro al programma\r\n");
    ASSERT_EQ(std::rename(QFile::encodeName(dir.file("nuovo.ini")).constData(),
                          QFile::encodeName(p).constData()),
              0);
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Testo", "", 128, p), "dentro al programma");
    // The name as the settings spell it, in other letters than the file's.
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Testo", "", 128, dir.file("V.INI")),
              "dentro al programma");
    QFile::remove(p);
    EXPECT_EQ(GetPrivateProfileString("VELMO", "Testo", "manca", 128, p), "manca");
}

// Only the first section of a name counts, and in it the first line of a key,
// for reads and writes alike.
TEST(Profile, RepeatedSectionsAndKeys) {
    TempAppFolder dir;
    dir.write("v.ini", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\nj=4\r\n[A]\r\nk=5\r\n");
    const QString p = dir.file("v.ini");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {{"A", "k", "1"}, {"b", "K", "2"}, {"a", "j", "-"}, {"C", "k", "-"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "-", 128, p), c.value)
            << c.section << c.key;
    ASSERT_TRUE(WritePrivateProfileString("a", "j", "nuovo", p));
    EXPECT_EQ(GetPrivateProfileString("A", "J", "-", 128, p), "nuovo");
    EXPECT_EQ(
        dir.read("v.ini"),
        QByteArray("[A]\r\nk=1\r\nj=nuovo\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\nj=4\r\n[A]\r\nk=5\r\n"));
}

TEST(Profile, AnUnreadableFileReadsAsDefaultsAndIsNotWritten) {
    TempAppFolder dir;
    dir.write("v.ini", kIni);
    const QString p = dir.file("v.ini");
    ReadFault fault("v.ini");
    QString error;
    EXPECT_FALSE(ProfileFileReadable(p, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(GetPrivateProfileString("velmo", "Testo", "predefinito", 128, p), "predefinito");
    EXPECT_FALSE(WritePrivateProfileString("velmo", "Testo", "x", p, &error));
    EXPECT_EQ(dir.read("v.ini"), kIni);
    EXPECT_TRUE(ProfileFileReadable(dir.file("manca.ini")));
}
