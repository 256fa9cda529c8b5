/*
 * Builds one private program folder from the benchmarks' day and puts it back to the same state
 * before each timed print. The constructor numbers the day's accounts, derives both registries
 * from its rows and keeps the saved day file as bytes; reset() writes those bytes back and loads
 * from disk again. Both go through enter() first, because paths, day and registries live in
 * program-wide state that other benchmarks overwrite. TimePrintAll() ties it together: reset,
 * prepare, an optional warm-up print, then the timed print into the recording printer.
 */
#include "PrintDay.h"

#include "BenchDay.h"
#include "consignment/AccountSummaryFile.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/ProgramPaths.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <cstdlib>
#include <ctime>

namespace bench {

namespace {

// Gives a row of empty fields, so that callers fill just the ones they need. Field numbers count
// from 1 and list positions from 0, hence the "- 1" at each use.
QStringList blankRow(int fields) {
    QStringList r;
    for (int i = 0; i < fields; ++i)
        r << QString();
    return r;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The counter file with the last consignment-account number `lastAccount`
// and no other document numbered.
QByteArray counterBytes(int lastAccount) {
    // Five lines: a title, then account, transport document, credit note and invoice. With 64 the
    // numbers read 64, 0, 0, 0.
    return "Ultimo numero Conto Vendita,DDT, Nota Accredito, Fattura\r\n" +
           QByteArray::number(lastAccount) + "\r\n0\r\n0\r\n0\r\n";
}

// The accounts' numbers (1 to 64) are issued: the counter stands above them.
constexpr int kIssuedAccounts = 64;

// Ends the whole process, since timings taken on a half-made folder would mean nothing.
[[noreturn]] void fail(const char* what) {
    fprintf(stderr, "print day: %s\n", what);
    std::abort();
}

} // namespace

PrintDayFolder::PrintDayFolder() {
    // Read before enter(), which overwrites the variable; the destructor puts this value back.
    previous_ = qgetenv("VELMORINA_DIR");
    enter();
    // QFile::copy makes no folders: the year folder exists by now because enter() made its
    // subfolders.
    if (!QFile::copy(DayPath(), Day().DayFilePath)) fail("day file not copied");
    if (!writeFile(Paths().LastNumbersFilePath, counterBytes(kIssuedAccounts)))
        fail("counter not written");
    LoadLastNumbers();
    if (!LoadDayBook()) fail("day not read");

    // The registries hold the day's parties.
    TextTable& book = Data().DayBookTable;
    QMap<QString, QString> customers; // by code: the name
    QMap<QString, int> suppliers;     // by name: the account number
    // Table rows count from 1. A customer or supplier met on several rows keeps one map entry, and
    // for a customer the name on the last row wins.
    for (int r = 1; r <= book.rowCount(); ++r) {
        customers.insert(plat::Trim(book(DayField::CustomerCode, r)),
                         plat::Trim(book(DayField::CustomerName, r)));
        suppliers.insert(plat::Trim(book(DayField::Supplier, r)), 0);
    }
    customers_ = TextTable(CustomerField::Count, 0);
    for (auto it = customers.cbegin(); it != customers.cend(); ++it) {
        QStringList c = blankRow(CustomerField::Count);
        c[CustomerField::Code - 1] = it.key();
        c[CustomerField::Name - 1] = it.value();
        c[CustomerField::Street - 1] = QStringLiteral("Via del Porto 1");
        c[CustomerField::PostcodeTown - 1] = QStringLiteral("47910 Orvanta");
        c[CustomerField::VatNumber - 1] = QStringLiteral("01234567890");
        c[CustomerField::Excluded - 1] = QStringLiteral("-");
        c[CustomerField::Restaurant - 1] = QStringLiteral("-");
        customers_.appendRow(c);
    }
    suppliers_ = TextTable(SupplierField::Count, 0);
    int number = 0;
    // QMap runs in key order, so the numbers follow the sorted names and not the order of the
    // rows: rows for "Zeta" then "Alfa" give Alfa 1 and Zeta 2. The same day thus gets the same
    // numbers in each run.
    for (auto it = suppliers.begin(); it != suppliers.end(); ++it) {
        it.value() = ++number;
        QStringList s = blankRow(SupplierField::Count);
        // The registry code is padded to four digits, 7 becoming "0007", while the day's account
        // number below stays a plain "7".
        s[SupplierField::Code - 1] = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
        s[SupplierField::Name1 - 1] = it.key();
        s[SupplierField::Street - 1] = QStringLiteral("Via dei Pescatori 2");
        s[SupplierField::PostcodeTown - 1] = QStringLiteral("47910 Orvanta");
        s[SupplierField::VatNumber - 1] = QStringLiteral("09876543210");
        s[SupplierField::Commission - 1] = QStringLiteral("8");
        suppliers_.appendRow(s);
    }

    // A day whose accounts are numbered (one number a supplier) and whose
    // transport documents are not.
    for (int r = 1; r <= book.rowCount(); ++r) {
        // The name is trimmed just as it was for the map key; an untrimmed one could miss its
        // entry and give 0.
        book(DayField::AccountNumber, r) =
            QString::number(suppliers.value(plat::Trim(book(DayField::Supplier, r))));
        book(DayField::AccountDate, r) = Day().DayDateText;
        book(DayField::TransportDocNumber, r) = QString();
    }
    Data().DayBookChanged = true;
    if (!SaveDayBook()) fail("day not saved");
    // The bytes are taken from the file the program itself has just saved, so reset() restores the
    // numbered day and not the one first copied. The registries built above reach Data() at the
    // next enter(), so a benchmark calls reset() before it prints.
    QFile f(Day().DayFilePath);
    if (!f.open(QIODevice::ReadOnly)) fail("day not read back");
    dayBytes_ = f.readAll();
}

void PrintDayFolder::enter() {
    // Other benchmarks of the run start the program anew: the folder, the
    // day and the registries are set again each time.
    qputenv("VELMORINA_DIR", dir_.path().toLocal8Bit());
    InitProgramPaths();
    plat::SetSystemDecimalChar(QLatin1Char(','));
    Day().DayKey = QStringLiteral("20261213");
    Day().DayDateText = QStringLiteral("13/12/2026");
    Day().DayYear = QStringLiteral("2026");
    Day().YearFolder = dir_.path() + QStringLiteral("/2026");
    Day().DayFilePath = Day().YearFolder + QStringLiteral("/20261213.txt");
    Data().Customers = customers_;
    Data().Suppliers = suppliers_;
    // The invoice windows' report and page files are named with the agent.
    Firm().AgentCode = QStringLiteral("00077");
    // A credit note's accounting record takes the firm's tax number from the
    // end of the firm file's seventh line.
    Firm().FirmHeader[7] = QStringLiteral("P.IVA 01928374650");
    StartVals().QuorReportFolder = dir_.path() + QStringLiteral("/_ReportQuor");
    // Both folders are emptied by removing and making them again; mkpath also makes the year
    // folder above them.
    for (const char* folder : {"/CV_NO", "/CV_SI"}) {
        QDir(Day().YearFolder + QLatin1String(folder)).removeRecursively();
        QDir().mkpath(Day().YearFolder + QLatin1String(folder));
    }
    // No invoice page, report or record of an earlier iteration.
    QDir(dir_.path() + QStringLiteral("/2026_fat")).removeRecursively();
    QDir(StartVals().QuorReportFolder).removeRecursively();
}

PrintDayFolder::~PrintDayFolder() {
    qputenv("VELMORINA_DIR", previous_);
}

// The order matters: enter() sets the paths the writes use, and both files must be on disk before
// the counter and the day are loaded from them.
void PrintDayFolder::reset() {
    enter();
    if (!writeFile(Day().DayFilePath, dayBytes_)) fail("day file not put back");
    if (!writeFile(Paths().LastNumbersFilePath, counterBytes(kIssuedAccounts)))
        fail("counter not put back");
    // The result is ignored because there is no such file until something has been registered.
    QFile::remove(IssuedDocumentsFilePath());
    LoadLastNumbers();
    if (!LoadDayBook()) fail("day not read");
}

// Changes the counter alone, in the file and in memory. With `last` 10 and twelve suppliers,
// accounts 11 and 12 count as new. The next reset() puts 64 back, so this belongs in the `prepare`
// step of TimePrintAll().
void PrintDayFolder::setLastAccountNumber(int last) {
    if (!writeFile(Paths().LastNumbersFilePath, counterBytes(last))) fail("counter not set");
    LoadLastNumbers();
}

PrintDayFolder& PrintDay() {
    static PrintDayFolder folder;
    return folder;
}

namespace {
plat::RecordingPrinterDevice* recording = nullptr;
} // namespace

// Shows the documents of the latest timed pass, as the recorder is cleared just before it. Calling
// this before any TimePrintAll() ends the process.
const QList<plat::RecordedDocument>& PrintedDocuments() {
    if (!recording) fail("no print timed");
    return recording->documents();
}

void TimePrintAll(benchmark::State& state, bool again, int documents,
                  const std::function<std::function<bool()>()>& prepare) {
    PrintDayFolder& day = PrintDay();
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    recording = &rec;
    double processor = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        day.reset();
        plat::DialogScript::clear();
        const std::function<bool()> print = prepare();
        // Without `again` nothing is printed here and `done` starts as true. The warm-up's
        // documents are cleared next, so they don't count towards `documents`.
        bool done = !again || print();
        rec.clear();
        // Read while the timer is paused, so that reading the processor clock adds nothing to the
        // wall time.
        const double processorAtStart = bench::ProcessorSeconds();
        state.ResumeTiming();
        // print() stands first so that the timed pass runs even when the warm-up reported a
        // failure; either failure then fails the run.
        done = print() && done;
        state.PauseTiming();
        processor += bench::ProcessorSeconds() - processorAtStart;
        ++runs;
        if (!done || (documents != kCountedByTheCommand && rec.documents().size() != documents)) {
            state.SkipWithError(
                ("not everything printed: " + plat::DialogScript::messages().join(QLatin1Char('|')))
                    .toUtf8());
            break;
        }
        // The timer must be running again when the loop comes round, since each iteration starts
        // by pausing it.
        state.ResumeTiming();
    }
    state.counters["documents"] = documents;
    // The processor time of the command on all the process's threads.
    if (runs > 0) state.counters["cpu_all_ms"] = processor / runs * 1e3;
}

} // namespace bench
