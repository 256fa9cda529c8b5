// The imported reference list, and the species file made from it when there
// is none: that file must then settle as any species file does.
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "store/Descriptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBegin();
    PutFile(Paths().ImportedDescriptionsFilePath, data, size);
    LoadImportedDescriptions();
    LoadSpecies(); // makes the species file from the list
    RequireSettled("species made from the imported list", Paths().SpeciesFilePath, [] {
        LoadSpecies();
        SaveSpecies();
    });
    return 0;
}
