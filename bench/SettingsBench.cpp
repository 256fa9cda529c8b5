// Loading the settings from a settings file grown to 1 MB (years of keys
// other programs added), and one key read and written in it.

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The program's own section with its usual keys, then sections of other
// programs until the file reaches about 1 MB.
QByteArray bigSettingsFile() {
    QByteArray out = "[VELMO]\r\nDS_intesta1=ITTICA PROVA s.r.l.\r\nCodiceCOM=0457\r\n"
                     "nposteggio=07\r\n";
    // The keys start-up writes back when they are blank are there, as after
    // any first start.
    out += "Testo_ContoVendita=Merce in conto vendita\r\n";
    for (int n = 1; n <= 6; ++n) {
        out +=
            "Testo_Fattura_" + QByteArray::number(n) + "=Frase " + QByteArray::number(n) + "\r\n";
        out += "Testo_Fattura_Completa_" + QByteArray::number(n) + "=Frase " +
               QByteArray::number(n) + "\r\n";
    }
    for (int s = 0; out.size() < 1024 * 1024; ++s) {
        out += "[Altro" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < 40; ++k)
            out += "Chiave" + QByteArray::number(k) + "=valore di prova numero " +
                   QByteArray::number(s * 40 + k) + "\r\n";
    }
    return out;
}

struct SettingsFolder {
    QTemporaryDir dir;
    SettingsFolder() {
        qputenv("VELMORINA_DIR", QFile::encodeName(dir.path()));
        resetProgramState();
        InitProgramPaths();
        plat::WriteBytes(Paths().SettingsFilePath, bigSettingsFile());
        plat::DialogScript::setActive(true);
        plat::DialogScript::setUnscriptedHandler([](const plat::ShownBox&) {});
    }
};

void BM_LoadSettingsFrom1MbFile(benchmark::State& state) {
    SettingsFolder folder;
    for (auto _ : state) {
        LoadHeaderSettings();
        LoadSettings();
        benchmark::DoNotOptimize(Settings().GenericFooter[1]);
    }
    state.counters["bytes"] = double(bigSettingsFile().size());
}
BENCHMARK(BM_LoadSettingsFrom1MbFile)->Unit(benchmark::kMillisecond);

// The same with the file parsed afresh for each load, as at start-up (any
// write through the platform layer makes the next read parse again).
void BM_LoadSettingsFrom1MbFileParsedAfresh(benchmark::State& state) {
    SettingsFolder folder;
    const QString other = folder.dir.filePath(QStringLiteral("altro.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        plat::WriteBytes(other, "x");
        state.ResumeTiming();
        LoadHeaderSettings();
        LoadSettings();
        benchmark::DoNotOptimize(Settings().GenericFooter[1]);
    }
}
BENCHMARK(BM_LoadSettingsFrom1MbFileParsedAfresh)->Unit(benchmark::kMillisecond);

// A write re-reads the file once, the reads after it do not.
void BM_WriteThenReadKeyIn1MbFile(benchmark::State& state) {
    SettingsFolder folder;
    int n = 0;
    for (auto _ : state) {
        plat::WritePrivateProfileString(QStringLiteral("VELMO"), QStringLiteral("Prova"),
                                        QString::number(++n), Paths().SettingsFilePath);
        benchmark::DoNotOptimize(plat::GetPrivateProfileString(QStringLiteral("VELMO"),
                                                               QStringLiteral("Prova"), QString(),
                                                               128, Paths().SettingsFilePath));
    }
}
BENCHMARK(BM_WriteThenReadKeyIn1MbFile)->Unit(benchmark::kMillisecond);

} // namespace
