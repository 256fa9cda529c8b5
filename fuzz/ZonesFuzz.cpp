// The catch-zone list.
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "store/Zones.h"

// Hands the fuzzer's bytes to a load of the zone list, followed by a save of it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataFile(
        "zones", data, size, [] { return Paths().ZonesFilePath; },
        [] {
            LoadZoneList(false);
            SaveZoneList();
        });
    return 0;
}
