/*
 * Supplies the benchmarks with a day file, its UTF-8 twin and timed runs of other programs, all
 * kept in one scratch directory per process. A fresh step goes through two processes: RunFreshStep
 * puts the step's name and the day's path in the environment and starts this same executable,
 * whose main calls RunAskedFreshStep. That finds the step in the table filled by the static
 * FreshStep objects and prints its seconds, which the parent reads back from a scratch file. The
 * application object must exist before RunFreshStep, which asks it for the executable's path.
 */
#include "BenchDay.h"

#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Passed to posix_spawnp, so that a child sees the variables RunFreshStep has just set.
extern char** environ;

namespace bench {

namespace {

// `from` must not be empty. The result refers into the vector, and each call advances `rng`, so an
// added call changes the values drawn after it.
template <class T> const T& pick(QRandomGenerator& rng, const std::vector<T>& from) {
    return from[size_t(rng.bounded(int(from.size())))];
}

// QString::number writes a dot whatever the locale, so the replacement is enough: -4.5 becomes
// -4,50.
QString decimalComma(double value) {
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

struct Species {
    QString name, latin, fao, family;
};

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A write that takes fewer bytes than given counts as a failure too.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Static FreshStep objects in other source files register before main, in no fixed order between
// files; a map inside a function is built by whichever comes first.
std::map<std::string, FreshStepFunction>& freshSteps() {
    static std::map<std::string, FreshStepFunction> steps;
    return steps;
}

constexpr char kFreshStepVariable[] = "VELMO_BENCH_FRESH";

// Takes the first word after the key and turns kB into MB: a line with 204800 kB gives 200. The
// key includes its colon. The result is -1 when the file can't be opened or has no such line.
double statusMegabytes(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith(key)) continue;
        return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

QByteArray GeneratedDayBytes(int rows, quint32 seed) {
    QRandomGenerator rng(seed);
    std::vector<QString> suppliers;
    const char* seas[] = {"Adriatico", "Tirreno", "Ionio", "Ligure",
                          "Sardo",     "Siculo",  "Egeo",  "Baleari"};
    for (int i = 0; i < 64; ++i)
        suppliers.push_back(
            QStringLiteral("Pescherecci %1 %2").arg(QLatin1String(seas[i % 8])).arg(i));
    const std::vector<QString> kinds = {"Ristorante", "Pescheria", "Bar",
                                        "Trattoria",  "Hotel",     "Mercato"};
    // The accented letters take one byte in CP1252 and two in UTF-8, so converting the day changes
    // its bytes.
    const std::vector<QString> places = {"del Porto",
                                         "Mare Blu",
                                         "da Gino",
                                         "La Vela",
                                         "Il Faro",
                                         QStringLiteral("Marè"),
                                         QStringLiteral("Città")};
    std::vector<std::pair<QString, QString>> customers;
    for (int i = 1; i < 400; ++i)
        customers.emplace_back(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                               pick(rng, kinds) + ' ' + pick(rng, places) + ' ' +
                                   QString::number(i));
    const std::vector<Species> species = {
        {"ORATA", "Sparus aurata", "SBG", "Pesci"},
        {"SPIGOLA", "Dicentrarchus labrax", "BSS", "Pesci"},
        {"SOGLIOLA", "Solea solea", "SOL", "Pesci"},
        {"TRIGLIA", "Mullus barbatus", "MUT", "Pesci"},
        {"CALAMARO", "Loligo vulgaris", "SQR", "Molluschi"},
        {"GAMBERO ROSSO", "Aristaeomorpha foliacea", "ARS", "Crostacei"},
        {"ACCIUGA", "Engraulis encrasicolus", "ANE", "Pesci"},
        {"SARDINA", "Sardina pilchardus", "PIL", "Pesci"},
        {"NASELLO", "Merluccius merluccius", "HKE", "Pesci"},
        {"SCAMPO", "Nephrops norvegicus", "NEP", "Crostacei"},
        {"POLPO", "Octopus vulgaris", "OCC", "Molluschi"},
        {"SEPPIA", "Sepia officinalis", "CTC", "Molluschi"}};
    const std::vector<QString> zones = {
        "A0227 - Atlantico nord-orientale", "A083722 - Mediterraneo Ionio",
        "A083721 - Mediterraneo Adriatico", "A083712 - Mediterraneo Golfo del Leone",
        "C - Prodotto di acquacoltura"};
    const std::vector<double> prices = {4.5, 6.8, 9.9, 12.5, 18.0, 24.0, 35.5};
    // 10 is listed twice, so it is drawn for about half of the rows.
    const std::vector<QString> vatRates = {"10", "10", "22", "4"};

    QString text;
    // Room for about 280 characters a row, to spare regrowing the text; the cast keeps the product
    // out of int range limits.
    text.reserve(qsizetype(rows) * 280);
    for (int r = 1; r <= rows; ++r) {
        const Species& sp = pick(rng, species);
        const auto& cu = pick(rng, customers);
        // About one row in fifty gets a negative price.
        const double price = pick(rng, prices) * (rng.generateDouble() < 0.02 ? -1 : 1);
        // Positions matter: the benchmarks sort and group by column number, counted from 1, such
        // as 2 supplier, 5 species, 7 weight, 8 price and 10 packages. The braces evaluate the
        // draws in field order. Upper bounds are exclusive, so packages run from 1 to 12.
        const QStringList fields = {
            QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')),
            pick(rng, suppliers),
            cu.second,
            cu.first,
            sp.name,
            pick(rng, zones),
            decimalComma(0.5 + rng.generateDouble() * 59.5),
            decimalComma(price),
            pick(rng, vatRates),
            QString::number(rng.bounded(1, 13)),
            QString::number(rng.bounded(1, 91)),
            "13/12/2026",
            "",
            "0",
            "8",
            "",
            sp.fao,
            "IT Italia",
            QStringLiteral("L%1").arg(rng.bounded(100, 1000)),
            QStringLiteral("%1").arg(rng.bounded(1, 151), 3, 10, QLatin1Char('0')),
            "",
            sp.latin,
            sp.family,
            sp.name.toLower(),
            QString::number(rng.bounded(1000, 10000)),
            "RDT Reti da traino",
            sp.fao,
            "GRA Grande",
            "FRE Fresco",
            "XXX Non Lavorato",
            "WHL Intero",
            "",
            "",
            "",
            "Assenti"};
        text += fields.join(QLatin1Char('\t'));
        text += QLatin1String("\r\n");
    }
    return plat::EncodeCp1252(text);
}

QString ScratchFolder() {
    return scratch().path();
}

const QString& DayPath() {
    static const QString path = [] {
        // Read on the first call only; later changes to the variable don't move the path. When
        // making the file fails, the path is still returned and the error printed.
        const QString given = qEnvironmentVariable("VELMO_BENCH_DAY");
        if (!given.isEmpty()) return given;
        const QString made = scratch().path() + QStringLiteral("/day.txt");
        if (!writeFile(made, GeneratedDayBytes(kMaxDayRows))) std::perror("day file");
        return made;
    }();
    return path;
}

const QString& DayPathUtf8() {
    static const QString path = [] {
        const QString made = scratch().path() + QStringLiteral("/day-utf8.txt");
        QFile day(DayPath());
        if (!day.open(QIODevice::ReadOnly) ||
            !writeFile(made, plat::DecodeCp1252(day.readAll()).toUtf8()))
            std::perror("UTF-8 day file");
        return made;
    }();
    return path;
}

// `arguments` must hold at least the program's name.
double RunProgram(const QStringList& arguments, const QString& outputFile) {
    std::vector<QByteArray> args;
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    // These pointers lead into the buffers of `args`, so they are taken only once that vector has
    // stopped growing.
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray out = outputFile.toLocal8Bit();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating drops an earlier run's output, so RunFreshStep can't read a stale figure.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Started before the spawn and read after the wait, so process creation, loading and exit all
    // count.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double seconds = SecondsSince(start);
    // A non-zero exit code or death by a signal gives -1, not a time.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Only the table entry matters afterwards; a name registered twice keeps the later step.
FreshStep::FreshStep(const char* name, FreshStepFunction step) {
    freshSteps()[name] = step;
}

double RunFreshStep(const char* name) {
    // The new process works on this run's day file, not on one of its own.
    const QByteArray dayBefore = qgetenv("VELMO_BENCH_DAY");
    qputenv("VELMO_BENCH_DAY", DayPath().toLocal8Bit());
    qputenv(kFreshStepVariable, name);
    const QString out = scratch().path() + QStringLiteral("/fresh-step.txt");
    // This time includes start-up, so it serves only to tell success from failure; the figure
    // returned is the one the step printed.
    const double ran = RunProgram({QCoreApplication::applicationFilePath()}, out);
    // Removed at once, so that programs started later don't inherit the request.
    qunsetenv(kFreshStepVariable);
    // Unset and empty are treated alike, as DayPath does.
    if (dayBefore.isEmpty())
        qunsetenv("VELMO_BENCH_DAY");
    else
        qputenv("VELMO_BENCH_DAY", dayBefore);
    if (ran < 0) return -1;
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    bool ok = false;
    // The whole output must be one number; empty or other text gives -1.
    const double seconds = f.readAll().trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

// Must run before anything else prints to standard output, since the parent parses all of it as
// the seconds.
int RunAskedFreshStep() {
    const QByteArray name = qgetenv(kFreshStepVariable);
    if (name.isEmpty()) return -1;
    const auto step = freshSteps().find(name.toStdString());
    if (step == freshSteps().end()) return 1;
    const double seconds = step->second();
    if (seconds < 0) return 1;
    std::printf("%.9f\n", seconds);
    return 0;
}

double ResidentMegabytes() {
    return statusMegabytes("VmRSS:");
}

// The kernel's high-water mark does not fall when memory is freed, so it includes what earlier
// work in the process reached.
double PeakResidentMegabytes() {
    return statusMegabytes("VmHWM:");
}

} // namespace bench
