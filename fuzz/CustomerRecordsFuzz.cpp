// The customer file as the invoice and transport windows read it: loaded,
// then every record looked up by its code (the invoice windows) and by its
// name (the transport windows). A record found is the record asked for; a
// code no record has empties the current customer rather than keeping the
// last one.
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "invoices/DocumentAssembly.h"
#include "store/Customers.h"
#include "store/RecordFields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBegin();
    PutFile(Paths().CustomersFilePath, data, size);
    LoadCustomers();
    const TextTable& customers = Data().Customers;
    for (int r = 1; r <= customers.rowCount() && r <= 2000; ++r) {
        const QString code = customers(CustomerField::Code, r);
        if (FindDocumentCustomer(customers, code)) {
            FuzzRequire(Current().CustCode.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) ==
                            0,
                        "found under another code", code);
        }
        const QString name = customers(CustomerField::Name, r).trimmed();
        const int row = FindCustomerByName(name);
        if (row > 0)
            FuzzRequire(
                customers(CustomerField::Name, row).trimmed().compare(name, Qt::CaseInsensitive) ==
                    0,
                "found under another name", name);
    }
    // No code holds a TAB: the file's fields are split at it.
    const QString unknown = QStringLiteral("no\tsuch code");
    FuzzRequire(!FindDocumentCustomer(customers, unknown), "an unknown code found", unknown);
    FuzzRequire(Current().CustStreet == QStringLiteral("xxxx") && Current().CustName.isEmpty(),
                "an unknown code kept a customer", unknown);
    return 0;
}
