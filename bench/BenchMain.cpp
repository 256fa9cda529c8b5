// The main of the benchmarks: a QApplication on the offscreen platform and
// scripted message boxes, so that no box can stop a run, in the Italian
// locale.

#include "BenchDay.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmor_2020"));
    plat::DialogScript::setActive(true);
    // The program's users work in the Italian locale: texts collate as there.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Started by RunFreshStep to time one step in a fresh process.
    if (const int asked = bench::RunAskedFreshStep(); asked >= 0) return asked;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
