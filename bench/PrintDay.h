#pragma once
// The program folder the print commands are measured in: the benchmarks'
// day (bench::DayPath) as 13 December 2026, in a folder of its own, with
// every customer and supplier of the day in the registries, each supplier's
// account numbered and no transport document numbered yet, nothing printed
// and nothing registered. The registries are the day's own: every document
// goes to paper, none is refused for an unknown party.

#include "core/TextTable.h"
#include "platform/PrinterRecording.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

class PrintDayFolder {
public:
    PrintDayFolder();
    ~PrintDayFolder();
    PrintDayFolder(const PrintDayFolder&) = delete;
    PrintDayFolder& operator=(const PrintDayFolder&) = delete;

    // The day file, the counter and the summaries as they were made, no
    // register; then the day opened from the disk.
    void reset();

    // The stored last consignment-account number set to `last`: the
    // accounts' numbers above it are new ones, as when the agent typed them
    // in the editor.
    void setLastAccountNumber(int last);

    // Suppliers and customers in the registries.
    int suppliers() const { return suppliers_.rowCount(); }
    int customers() const { return customers_.rowCount(); }

private:
    void enter();

    QTemporaryDir dir_;
    QByteArray previous_;
    QByteArray dayBytes_;
    TextTable customers_, suppliers_;
};

// The folder, made at its first use and kept for the whole run.
PrintDayFolder& PrintDay();

// Times a print-all command on the folder's day, reset before each
// iteration, to the recording printer: `prepare` (untimed) readies the
// command and gives it; the command says whether it printed everything it
// should. With `again` it runs once untimed first, so that the register
// already holds every document and the folders the pages of the first run.
// The run fails unless every iteration printed and put `documents`
// documents on paper (a command that counts its own documents, or writes
// page files, gives kCountedByTheCommand).
constexpr int kCountedByTheCommand = -1;
// The recording printer TimePrintAll prints to, for a command that counts.
const QList<plat::RecordedDocument>& PrintedDocuments();
void TimePrintAll(benchmark::State& state, bool again, int documents,
                  const std::function<std::function<bool()>()>& prepare);

} // namespace bench
