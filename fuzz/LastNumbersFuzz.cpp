// The last document numbers.
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"

// The second pass loads what the first one saved, and both saves must then match byte for byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataFile(
        "last numbers", data, size, [] { return Paths().LastNumbersFilePath; },
        [] {
            LoadLastNumbers();
            SaveLastNumbers();
        });
    return 0;
}
