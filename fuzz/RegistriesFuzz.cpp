// The customer, supplier and carrier files (the first byte chooses which).
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "store/Customers.h"
#include "store/Suppliers.h"

namespace {

struct Registry {
    const char* what;
    // A pointer to member, not a path: it is applied to Paths() only once FuzzBegin has set the
    // paths.
    QString FilePaths::*path;
    void (*load)();
    bool (*save)();
};

const Registry kRegistries[] = {
    {"customers", &FilePaths::CustomersFilePath, &LoadCustomers, &SaveCustomers},
    {"suppliers", &FilePaths::SuppliersFilePath, [] { LoadSuppliers(); },
     [] { return SaveSuppliers(nullptr); }},
    {"carriers", &FilePaths::CarriersFilePath, &LoadCarriers, &SaveCarriers},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The 3 must match the rows of kRegistries. A first byte of 4 picks row 1, the suppliers, and
    // the file content starts at the second byte.
    const Registry& r = kRegistries[TakeChoice(data, size, 3)];
    FuzzDataFile(
        r.what, data, size, [&r] { return Paths().*r.path; },
        [&r] {
            r.load();
            r.save();
        });
    return 0;
}
