// The fish-descriptions file.
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "store/Descriptions.h"

// The path is read in a callback, so Paths() is asked only after FuzzBegin has run
// InitProgramPaths.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataFile(
        "species", data, size, [] { return Paths().SpeciesFilePath; },
        [] {
            LoadSpecies();
            SaveSpecies();
        });
    return 0;
}
