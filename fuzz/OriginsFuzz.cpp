// The origin list.
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "store/Origins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataFile(
        "origins", data, size, [] { return Paths().OriginsFilePath; },
        [] {
            // Fills Data().Origins, which the next line writes back; the second pass therefore
            // starts from the saved list.
            LoadOriginList();
            SaveOriginList(Data().Origins);
        });
    return 0;
}
