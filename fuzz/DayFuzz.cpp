// A day file.
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "store/DayBook.h"

// FuzzDataFile asks for the path after FuzzBegin, because FuzzFolder() needs the temporary folder
// that FuzzBegin makes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataFile(
        "day file", data, size,
        [] { return Day().DayFilePath = FuzzFolder() + QStringLiteral("/2026/20261210.txt"); },
        [] {
            LoadDayBook();
            SaveDayBook();
        });
    return 0;
}
