/*
 * Gives each fuzz input a fresh program folder and program state, and turns a broken expectation
 * into an abort that the fuzzer records. The process-wide application and temporary folder are
 * made by the first FuzzBegin and shared by every later input. FuzzDataFile chains the steps:
 * reset, write the input, then load and save twice and compare the bytes. FuzzFolder() may be
 * called only after a FuzzBegin, since the folder does not exist before.
 */
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct FuzzWorld {
    // Never destroyed: it lives until the process exits, as in the program.
    QCoreApplication* app = nullptr;
    // Read once, when setUpOnce makes the application; setting it after the first FuzzBegin
    // changes nothing.
    bool gui = false;
    std::unique_ptr<QTemporaryDir> dir;
};

FuzzWorld& world() {
    static FuzzWorld w;
    return w;
}

void setUpOnce() {
    FuzzWorld& w = world();
    // The folder doubles as the mark that setup has run, so later inputs return here and keep the
    // one application.
    if (w.dir) return;
    // Qt keeps references to argc and argv for the application's whole life, so they are static
    // rather than locals.
    static int argc = 1;
    static char name[] = "Velmor_2020";
    static char* argv[] = {name, nullptr};
    w.app = w.gui ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv);
    // Every save syncs to disk: a memory file system keeps that cheap.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm")
                             : QDir::tempPath();
    w.dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/velmo-fuzz-XXXXXX"));
    if (!w.dir->isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::abort();
    }
    qputenv("VELMORINA_DIR", QFile::encodeName(w.dir->path()));
    plat::DialogScript::setActive(true);
    plat::DialogScript::setUnscriptedHandler([](const plat::ShownBox&) {});
}

} // namespace

void FuzzUseGui() {
    world().gui = true;
}

void FuzzBegin() {
    setUpOnce();
    QDir folder(FuzzFolder());
    // This deletes the folder itself as well as its contents, so mkpath has to make it again under
    // the same path.
    folder.removeRecursively();
    QDir().mkpath(FuzzFolder());
    resetProgramState();
    plat::DialogScript::clear();
    plat::DialogScript::setActive(true);
    plat::SetSystemDecimalChar(QLatin1Char(','));
    InitProgramPaths();
}

QString FuzzFolder() {
    return world().dir->path();
}

void PutFile(const QString& path, const uint8_t* data, size_t size) {
    PutFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

void PutFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A short write stops the run too, so no target goes on with a truncated input.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

namespace {

// The bytes around an offset, with line ends and other control bytes shown.
std::string around(const QByteArray& bytes, qsizetype at) {
    std::string out;
    // Shows up to 60 bytes before the offset and 60 from it on: offset 10 in a long file gives
    // bytes 0 to 69.
    for (qsizetype i = std::max<qsizetype>(0, at - 60); i < std::min(bytes.size(), at + 60); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += char(c);
    }
    return out;
}

} // namespace

void RequireSettled(const char* what, const QString& path,
                    const std::function<void()>& loadAndSave) {
    // The first save may rewrite the raw input in the program's own form, so the input is never
    // compared; only the two saves are.
    loadAndSave();
    const QByteArray first = FileBytes(path);
    loadAndSave();
    const QByteArray second = FileBytes(path);
    if (first == second) return;
    qsizetype at = 0;
    // Stops at the first differing byte, or at the end of the shorter file when one begins with
    // the other: sizes 10 and 12 then report byte 10.
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    std::fprintf(stderr,
                 "%s: the second save changed the file at byte %lld (sizes %lld, %lld)\n"
                 "first:  %s\nsecond: %s\n",
                 what, static_cast<long long>(at), static_cast<long long>(first.size()),
                 static_cast<long long>(second.size()), around(first, at).c_str(),
                 around(second, at).c_str());
    std::abort();
}

void FuzzDataFile(const char* what, const uint8_t* data, size_t size,
                  const std::function<QString()>& path, const std::function<void()>& loadAndSave) {
    FuzzBegin();
    const QString file = path();
    PutFile(file, data, size);
    RequireSettled(what, file, loadAndSave);
}

void FuzzRequire(bool ok, const char* what, const QString& detail) {
    if (ok) return;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}

// Moves the caller's data and size past the byte used, so it must run before they are passed on.
// With count 7, a first byte of 9 gives 2; an empty input gives 0 and stays empty.
int TakeChoice(const uint8_t*& data, size_t& size, int count) {
    if (size == 0) return 0;
    const int choice = data[0] % count;
    ++data;
    --size;
    return choice;
}
