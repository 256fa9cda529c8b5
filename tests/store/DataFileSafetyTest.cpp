// Every data file of the store against the ways a save or a load goes wrong:
// a write that fails at any stage, a file that cannot be read, line ends of
// other tools, and fields that must read back as they were written.

#include "RegistryTestSupport.h"

#include "platform/AtomicBatch.h"

#include "core/LastNumbers.h"
#include "core/Settings.h"
#include "platform/Profile.h"
#include "store/CodeLists.h"
#include "store/Customers.h"
#include "store/DayBook.h"
#include "store/Descriptions.h"
#include "store/Origins.h"
#include "store/RecordFields.h"
#include "store/Suppliers.h"
#include "store/Zones.h"

#include <QDir>
#include <QMap>

#include <functional>
#include <stdexcept>

namespace {

// A data file: its name in the program folder, contents a user has, how the
// program loads and saves it, and what it holds in memory.
struct DataFile {
    const char* file;
    QByteArray bytes;
    std::function<void()> load;
    std::function<bool()> save;
    std::function<QString()> memory;
};

QString tableText(const TextTable& t) {
    QStringList rows;
    for (const TextRow& r : t.rows())
        rows.append(r.toList().join(QLatin1Char('|')));
    return rows.join(QLatin1Char('\n'));
}

const char* const kDayFile = "2024/20240105.txt";

const QList<DataFile>& dataFiles() {
    static const QList<DataFile> files = {
        {kDayFile, "0001\tRossi\tBar Sport\t00001\tORATA\r\n0002\tBianchi\tTrattoria\r\n",
         [] { LoadDayBook(); }, [] { return SaveDayBook(); },
         [] { return tableText(Data().DayBookTable); }},
        {"_2020_Client32.txt", "00001\tRossi Mario\tROSSI\r\n00002\tBianchi\tBIA\r\n",
         [] { LoadCustomers(); }, [] { return SaveCustomers(); },
         [] { return tableText(Data().Customers); }},
        {"_2020_Fornitori.txt", "F0001\tPescheria Adriatica\tx\r\nF0002\tCooperativa\ty\r\n",
         [] { LoadSuppliers(); }, [] { return SaveSuppliers(nullptr); },
         [] { return tableText(Data().Suppliers); }},
        {"_2020_Vettori.txt", "V1\tTrasporti Rapidi\r\nV2\tFrigo Express\r\n",
         [] { LoadCarriers(); }, [] { return SaveCarriers(); },
         [] { return tableText(Data().Carriers); }},
        {"_2020_Descri32.txt", "10\tSogliola\tSOL\r\n11\tOrata\tORA\r\n", [] { LoadSpecies(); },
         [] { return SaveSpecies(); }, [] { return tableText(Data().Species); }},
        {"_2020_Zona.txt", "27.4 Mare del Nord\tFAO 27\r\n37.2.1 Adriatico\tFAO 37\r\n",
         [] { LoadZoneList(); }, [] { return SaveZoneList(); },
         [] { return tableText(Data().Zones); }},
        {"_2020_MetodoPesca.txt", "Reti da traino\r\nPalangari\r\n", [] { LoadCodeList(1); },
         [] { return SaveCodeListFile(1, CodeListArray(1)); },
         [] { return CodeListArray(1).join('\n'); }},
        {"_2020_Proveni.txt", "IT Italia\r\nGR Grecia\r\n", [] { LoadOriginList(); },
         [] { return SaveOriginList(Data().Origins); }, [] { return Data().Origins.join('\n'); }},
        {"_2020_ncv.txt", "Ultimo numero\r\n56\r\n18\r\n1\r\n9\r\n", [] { LoadLastNumbers(); },
         [] { return SaveLastNumbers(); },
         [] {
             const LastNumbers& n = Numbers();
             return QStringLiteral("%1 %2 %3 %4")
                 .arg(n.LastConsignmentNumber)
                 .arg(n.LastTransportDocNumber)
                 .arg(n.LastCreditNoteNumber)
                 .arg(n.LastInvoiceNumber);
         }},
    };
    return files;
}

const plat::WriteStage kStages[] = {plat::WriteStage::Open, plat::WriteStage::Write,
                                    plat::WriteStage::Flush, plat::WriteStage::Commit,
                                    plat::WriteStage::Rename};

class DataFileSafetyTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        Day().DayKey = "20240105";
        Day().YearFolder = app.file("2024");
        Day().DayFilePath = app.file(kDayFile);
    }
    QStringList filesInFolder(const QString& sub = QString()) const {
        return QDir(app.file(sub)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

} // namespace

// A failed save says so, keeps the old file byte for byte, leaves no
// temporary file, and keeps what the user typed in memory.
TEST_F(DataFileSafetyTest, EverySaveFailingAtAnyStageIsReportedAndLosesNothing) {
    for (const DataFile& f : dataFiles()) {
        for (plat::WriteStage stage : kStages) {
            SCOPED_TRACE(std::string(f.file) + ", stage " + std::to_string(int(stage)));
            app.write(f.file, f.bytes);
            f.load();
            const QString before = f.memory();
            const QStringList files = filesInFolder(QFileInfo(f.file).path());
            Data().DayBookChanged = true;
            plat::DialogScript::clear();
            plat::DialogScript::answer(plat::vbOK);
            {
                plat::WriteFault fault(stage);
                EXPECT_FALSE(f.save());
                EXPECT_EQ(fault.failures(), 1);
            }
            EXPECT_EQ(plat::DialogScript::messages().size(), 1);
            EXPECT_EQ(app.read(f.file), f.bytes);
            EXPECT_EQ(filesInFolder(QFileInfo(f.file).path()), files);
            EXPECT_EQ(f.memory(), before);
            EXPECT_TRUE(Data().DayBookChanged);
        }
    }
}

// The additions to a registry file report their failure and leave the file
// as it was.
TEST_F(DataFileSafetyTest, FailedAdditionsAreReportedAndLeaveTheFile) {
    const struct {
        const char* file;
        std::function<bool()> add;
    } adds[] = {
        {"_2020_Client32.txt",
         [] {
             return AppendCustomer({"00003", "Verdi"});
         }},
        {"_2020_Fornitori.txt",
         [] {
             return AppendSupplier({"F0003", "Pesca Nuova"});
         }},
        {"_2020_Descri32.txt",
         [] {
             return AppendSpecies({"12", "Branzino"});
         }},
    };
    for (const auto& a : adds) {
        for (plat::WriteStage stage : kStages) {
            SCOPED_TRACE(std::string(a.file) + ", stage " + std::to_string(int(stage)));
            app.write(a.file, "1\tuno\r\n");
            plat::DialogScript::answer(plat::vbOK);
            plat::WriteFault fault(stage);
            EXPECT_FALSE(a.add());
            EXPECT_EQ(app.read(a.file), QByteArray("1\tuno\r\n"));
        }
    }
}

// A file that exists but cannot be read is reported by its loader and is
// never written over afterwards, even once it could be read again.
TEST_F(DataFileSafetyTest, AFileThatCannotBeReadIsReportedAndNeverWrittenOver) {
    for (const DataFile& f : dataFiles()) {
        SCOPED_TRACE(f.file);
        app.write(f.file, f.bytes);
        plat::DialogScript::clear();
        plat::DialogScript::answer(plat::vbOK);
        {
            plat::ReadFault fault(QFileInfo(f.file).fileName());
            f.load();
        }
        ASSERT_EQ(plat::DialogScript::messages().size(), 1);
        const QString report = plat::DialogScript::messages()[0];
        EXPECT_TRUE(report.contains(f.file) || report.contains(QFileInfo(f.file).fileName()))
            << report.toStdString();
        EXPECT_TRUE(report.contains("leggere")) << report.toStdString();

        plat::DialogScript::answer(plat::vbOK);
        EXPECT_FALSE(f.save());
        EXPECT_EQ(plat::DialogScript::messages().size(), 2);
        EXPECT_EQ(app.read(f.file), f.bytes);

        // A load that reads it ends the protection.
        f.load();
        plat::DialogScript::clear();
        EXPECT_TRUE(f.save());
    }
}

TEST_F(DataFileSafetyTest, AnUnreadableSettingsFileIsReportedAndNeverWrittenOver) {
    const QByteArray ini = "[VELMO]\r\nnposteggio=05\r\nTesto_Fattura_1=mia frase\r\n";
    app.write("Velmor_2020.ini", ini);
    plat::DialogScript::answer(plat::vbOK); // the report
    plat::DialogScript::input("07");        // the stall number, read as missing
    plat::ReadFault fault("velmor_2020.ini");
    LoadSettings();
    ASSERT_FALSE(plat::DialogScript::messages().isEmpty());
    EXPECT_TRUE(plat::DialogScript::messages()[0].contains("Velmor_2020.ini"));
    EXPECT_FALSE(WriteSetting("Testo_Fattura_1", "altra"));
    EXPECT_EQ(app.read("Velmor_2020.ini"), ini);
}

TEST_F(DataFileSafetyTest, AnUnreadableFirmHeaderIsReported) {
    app.write("_2020_RAGIONE.txt", "Ditta\r\n");
    plat::DialogScript::answer(plat::vbOK);
    plat::ReadFault fault("_2020_RAGIONE.txt");
    ReadFirmHeaderFile();
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages()[0].contains("_2020_RAGIONE.txt"));
}

// Files written by other tools end their lines with LF alone or CR alone:
// every line is a record, loaded and saved as the same file with CR LF would
// be.
TEST_F(DataFileSafetyTest, LinesEndedByLfOrCrAloneAreAllKept) {
    for (const DataFile& f : dataFiles()) {
        app.write(f.file, f.bytes);
        f.load();
        const QString loaded = f.memory();
        ASSERT_TRUE(f.save());
        const QByteArray saved = app.read(f.file);
        for (const char* end : {"\n", "\r"}) {
            SCOPED_TRACE(std::string(f.file) + ", line end " +
                         QByteArray(end).toHex().toStdString());
            QByteArray other = f.bytes;
            other.replace("\r\n", end);
            app.write(f.file, other);
            f.load();
            EXPECT_EQ(f.memory(), loaded);
            ASSERT_TRUE(f.save());
            EXPECT_EQ(app.read(f.file), saved);
        }
    }
}

// Once a file has been through one load and save, further loads and saves
// change nothing and drop no record.
TEST_F(DataFileSafetyTest, LoadAndSaveSettleAfterTheFirstRound) {
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
        std::function<void()> load;
        std::function<bool()> save;
        std::function<int()> records;
    } cases[] = {
        {"numbers with several points", kDayFile,
         "0001\tRossi\tBar\t1\tORATA\tA\t6.5.1\t1.234,5\t10\t3\t\t\t\t\t8.5.\r\n"
         "0002\tRossi\tBar\t1\tORATA\tA\t12.5\t3.75\t10\t3\t\t\t\t\t8.5\r\n",
         [] { LoadDayBook(); }, [] { return SaveDayBook(); },
         [] { return Data().DayBookTable.rowCount(); }},
        {"a customer code of blanks", "_2020_Client32.txt",
         "00001\tRossi\r\n   \tBianchi\tBIA\r\n00003\tVerdi\r\n     \r\n", [] { LoadCustomers(); },
         [] { return SaveCustomers(); }, [] { return Data().Customers.rowCount(); }},
        {"a line of one field with blanks", "_2020_Client32.txt", "   Neri   \r\n00002\tGialli\r\n",
         [] { LoadCustomers(); }, [] { return SaveCustomers(); },
         [] { return Data().Customers.rowCount(); }},
        {"a species without code", "_2020_Descri32.txt", "\tSenza codice\r\n10 \tSogliola\r\n",
         [] { LoadSpecies(); }, [] { return SaveSpecies(); },
         [] { return Data().Species.rowCount(); }},
        {"a supplier commission with several points", "_2020_Fornitori.txt",
         "F0001\tPescheria\ta\tb\tc\td\t8.5.1\r\nF0002\tCoop\ta\tb\tc\td\t7.5\r\n",
         [] { LoadSuppliers(); }, [] { return SaveSuppliers(nullptr); },
         [] { return Data().Suppliers.rowCount(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.write(c.file, c.bytes);
        c.load();
        ASSERT_TRUE(c.save());
        const QByteArray first = app.read(c.file);
        c.load();
        const int records = c.records();
        for (int round = 0; round < 3; ++round) {
            c.load();
            EXPECT_EQ(c.records(), records);
            ASSERT_TRUE(c.save());
            EXPECT_EQ(app.read(c.file), first);
        }
    }
    // The day's odd numbers stay as they were typed; a plain one is converted.
    LoadDayBook();
    EXPECT_EQ(Data().DayBookTable(DayField::Weight, 1), "6.5.1");
    EXPECT_EQ(Data().DayBookTable(DayField::Price, 1), "1.234,5");
    EXPECT_EQ(Data().DayBookTable(DayField::Commission, 1), "8.5.");
    EXPECT_EQ(Data().DayBookTable(DayField::Weight, 2), "12,5");
    EXPECT_EQ(Data().DayBookTable(DayField::Price, 2), "3,75");
    EXPECT_EQ(Data().DayBookTable(DayField::Commission, 2), "8,5");
    // Every customer with a name is still there.
    app.write("_2020_Client32.txt", "00001\tRossi\r\n   \tBianchi\tBIA\r\n00003\tVerdi\r\n");
    LoadCustomers();
    SaveCustomers();
    LoadCustomers();
    SaveCustomers();
    LoadCustomers();
    EXPECT_EQ(Data().Customers.rowCount(), 3);
    EXPECT_EQ(Data().Customers(CustomerField::Name, 2), "Bianchi");
}

// The day file and the last-numbers file saved together for a numbering:
// a failure of either at any stage leaves both as they were, and a stop
// between the two renames leaves the counter ahead of the day, never a day
// mark above the counter.
TEST_F(DataFileSafetyTest, DayAndLastNumbersAreSavedAsOneGroup) {
    const QByteArray day = "0001\tRossi\tBar Sport\t00001\tORATA\r\n";
    const QByteArray numbers = "Ultimo numero\r\n56\r\n18\r\n1\r\n9\r\n";
    const QByteArray newNumbers = LastNumbersTitle().toLatin1() + "\r\n56\r\n18\r\n1\r\n10\r\n";
    auto prepare = [&] {
        app.write(kDayFile, day);
        app.write("_2020_ncv.txt", numbers);
        LoadDayBook();
        LoadLastNumbers();
        Data().DayBookTable.row(1)[20] = QStringLiteral("00010");
        Numbers().LastInvoiceNumber = 10;
        Data().DayBookChanged = true;
    };
    for (const char* failing : {"20240105.txt", "_2020_ncv.txt"}) {
        for (plat::WriteStage stage : kStages) {
            SCOPED_TRACE(std::string(failing) + ", stage " + std::to_string(int(stage)));
            prepare();
            plat::DialogScript::clear();
            plat::DialogScript::answer(plat::vbOK);
            {
                plat::WriteFault fault(stage, failing);
                EXPECT_FALSE(SaveDayBookWithLastNumbers());
            }
            ASSERT_EQ(plat::DialogScript::messages().size(), 1);
            if (stage != plat::WriteStage::Rename) {
                EXPECT_EQ(app.read(kDayFile), day);
                EXPECT_EQ(app.read("_2020_ncv.txt"), numbers);
            } else if (QByteArray(failing) == "20240105.txt") {
                // The counter went first; the day is old: a gap, no duplicate.
                EXPECT_EQ(app.read(kDayFile), day);
            }
            EXPECT_TRUE(Data().DayBookChanged);
        }
    }

    prepare();
    ASSERT_TRUE(SaveDayBookWithLastNumbers());
    EXPECT_EQ(app.read("_2020_ncv.txt"), newNumbers);
    EXPECT_TRUE(app.read(kDayFile).contains("00010"));
    EXPECT_FALSE(Data().DayBookChanged);

    // A stop at every step (a kill): until the next start the day file never
    // holds the new mark while the counter is old; after it, both are new or
    // both old.
    int steps = 0;
    prepare();
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    ASSERT_TRUE(SaveDayBookWithLastNumbers());
    plat::AtomicBatch::SetStepHook({});
    ASSERT_EQ(steps, 4); // the list of renames, two renames, the list's removal
    for (int stopAt = 0; stopAt < steps; ++stopAt) {
        SCOPED_TRACE(stopAt);
        prepare();
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == stopAt) throw std::runtime_error("stop");
        });
        EXPECT_THROW(SaveDayBookWithLastNumbers(), std::runtime_error);
        plat::AtomicBatch::SetStepHook({});
        EXPECT_FALSE(app.read(kDayFile).contains("00010") &&
                     app.read("_2020_ncv.txt") != newNumbers);
        plat::RemoveSaveLeftovers(app.path());
        const bool dayNew = app.read(kDayFile).contains("00010");
        const bool counterNew = app.read("_2020_ncv.txt") == newNumbers;
        EXPECT_EQ(dayNew, counterNew);
        EXPECT_EQ(dayNew, stopAt > 0);
        if (!dayNew) {
            EXPECT_EQ(app.read(kDayFile), day);
        }
    }

    // The save returns before the removal of its list is on the disk: a
    // power cut then may bring the list back (with the old files it kept, or
    // without). The start finds the day and the counter new, says nothing
    // and leaves nothing behind.
    prepare();
    QMap<QString, QByteArray> beforeRemoval;
    const auto filesOfApp = [&] {
        QMap<QString, QByteArray> out;
        for (const QString& sub : {QString(), QStringLiteral("2024")})
            for (const QString& name : filesInFolder(sub))
                out.insert(sub.isEmpty() ? name : sub + QLatin1Char('/') + name,
                           app.read(sub.isEmpty() ? name : sub + QLatin1Char('/') + name));
        return out;
    };
    plat::AtomicBatch::SetStepHook([&](const QString& step) {
        if (step.startsWith(QLatin1String("fine elenco"))) beforeRemoval = filesOfApp();
    });
    ASSERT_TRUE(SaveDayBookWithLastNumbers());
    plat::AtomicBatch::SetStepHook({});
    // Once the save's own thread has removed the list.
    plat::WaitForFoldersSettled();
    const QMap<QString, QByteArray> saved = filesOfApp();
    ASSERT_EQ(beforeRemoval.size(), saved.size() + 3); // the list and two kept old files
    for (const bool keptBack : {true, false}) {
        SCOPED_TRACE(keptBack ? "kept files back" : "the list back alone");
        for (auto it = beforeRemoval.cbegin(); it != beforeRemoval.cend(); ++it)
            if (keptBack || !it.key().contains(QLatin1String(".~vmvecchio")))
                app.write(it.key(), it.value());
        QStringList problems;
        plat::RemoveSaveLeftovers(app.path(), 3, &problems);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        EXPECT_EQ(filesOfApp(), saved);
    }
}
