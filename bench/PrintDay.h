#pragma once
// The program folder the print commands are measured in: the benchmarks'
// day (bench::DayPath) as 13 December 2026, in a folder of its own, with
// every customer and supplier of the day in the registries, each supplier's
// account numbered and no transport document numbered yet, nothing printed
// and nothing registered. The registries are the day's own: every document
// goes to paper, none is refused for an unknown party.

#include "core/TextTable.h"

#include <QTemporaryDir>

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

} // namespace bench
