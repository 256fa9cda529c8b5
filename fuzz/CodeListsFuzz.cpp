// The seven code lists (the first byte chooses which).
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "store/CodeLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int kind = TakeChoice(data, size, 7) + 1;
    FuzzDataFile(
        "code list", data, size, [kind] { return CodeListFilePath(kind); },
        [kind] {
            LoadCodeList(kind);
            SaveCodeListFile(kind, CodeListArray(kind));
        });
    return 0;
}
