/*
 * Runs seven loaders over nine malformed files and checks that the list sink stays in step with
 * the data behind it and that the file is untouched. Loader describes each one by its file, its
 * routine and the globals it fills, so a single test body serves them all. A second test loads a
 * customer record, saves it and compares the bytes.
 */
#include "RegistryTestSupport.h"

#include "store/CodeLists.h"
#include "store/Customers.h"
#include "store/Descriptions.h"
#include "store/Origins.h"
#include "store/Suppliers.h"
#include "store/Zones.h"

namespace {

// A loader under test: the file it reads, how to run it, and the table and
// list that must stay in step (list line k = table row k + 1).
struct Loader {
    const char* file;
    void (*load)();
    // Each entry sets either this or array, not both; the test picks its checks by whether this is
    // null.
    TextTable DataTables::*table; // nullptr for the one-column lists
    ListSink* ListSinks::*list;
    QStringList DataTables::*array; // one-column lists
};

void loadSuppliers() {
    LoadSuppliers();
}
void loadZones() {
    LoadZoneList();
}

const Loader kLoaders[] = {
    {"_2020_Fornitori.txt", loadSuppliers, &DataTables::Suppliers, &ListSinks::suppliers, nullptr},
    {"_2020_Vettori.txt", LoadCarriers, &DataTables::Carriers, &ListSinks::carriers, nullptr},
    {"_2020_Client32.txt", LoadCustomers, &DataTables::Customers, &ListSinks::customers, nullptr},
    {"_2020_Descri32.txt", LoadSpecies, &DataTables::Species, &ListSinks::species, nullptr},
    {"_2020_Zona.txt", loadZones, &DataTables::Zones, &ListSinks::zones, nullptr},
    {"_2020_MetodoPesca.txt", LoadFishingGearList, nullptr, &ListSinks::codeList,
     &DataTables::FishingGears},
    {"_2020_Proveni.txt", LoadOriginList, nullptr, &ListSinks::origins, &DataTables::Origins},
};

struct BadFile {
    const char* what;
    QByteArray bytes;
};

QByteArray binary() {
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b += char(i);
    // LF (10) comes before CR (13) with two bytes between them, so the data holds lone line-end
    // characters and no CR LF pair.
    return b + b;
}

// The entry with NUL bytes passes its length, since the text would otherwise end at the first NUL.
const BadFile kBadFiles[] = {
    {"empty file", ""},
    {"missing fields", "0001\r\nA\tB\r\n\t\r\n"},
    {"extra fields",
     QByteArray("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\r\n").repeated(3)},
    {"lone LF line ends", "0001\tUno\tx\ny\n0002\tDue\n"},
    {"CRs only", "\r\r\r\r"},
    {"TABs only", "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n\t\r\n"},
    {"binary bytes", binary()},
    {"NUL bytes inside fields", QByteArray("00\0001\tNa\0me\t\0\r\n", 15)},
    {"one very long line", QByteArray(200000, 'x') + "\t" + QByteArray(100000, '\t') + "\r\n"},
};

class RegistryBadInputTest : public RegistryTest {};

} // namespace

TEST_F(RegistryBadInputTest, MalformedFilesLoadAndKeepListAndTableInStep) {
    for (const Loader& l : kLoaders) {
        for (const BadFile& f : kBadFiles) {
            SCOPED_TRACE(std::string(l.file) + ": " + f.what);
            app.write(l.file, f.bytes);
            l.load();
            const ListSink& list = *(Sinks().*l.list);
            if (l.table) {
                const TextTable& t = Data().*l.table;
                EXPECT_EQ(list.count(), t.rowCount());
                // Short and overlong records alike must end up with the table's own width, so that
                // any field of any row can be read.
                for (const TextRow& row : t.rows())
                    EXPECT_EQ(row.size(), t.fieldCount());
            } else {
                EXPECT_EQ(list.items(), Data().*l.array);
            }
            // The file is only read: a loader never rewrites what it found.
            EXPECT_EQ(app.read(l.file), f.bytes);
        }
    }
}

TEST_F(RegistryBadInputTest, BinaryBytesRoundTripThroughARewrite) {
    // Every byte but TAB, CR and LF survives a load and a save unchanged.
    QByteArray field;
    // NUL and the blank are left out too. That leaves 251 byte values, among them some that code
    // page 1252 does not assign, such as 0x81.
    for (int i = 1; i < 256; ++i)
        if (i != '\t' && i != '\r' && i != '\n' && i != ' ') field += char(i);
    // Twelve fields, already in the form the save writes, so the file can be compared byte for
    // byte.
    const QByteArray line = "00001\t" + field + "\t\t\t\t\t-\t-\t\t\t\t\r\n";
    app.write("_2020_Client32.txt", line);
    LoadCustomers();
    ASSERT_TRUE(SaveCustomers());
    EXPECT_EQ(app.read("_2020_Client32.txt"), line);
}
