// Random working days of the agent, driven through the program's own windows
// on a copy of the demo folder, offscreen, with a recording printer as the
// paper: sales and credit notes typed, corrected and deleted, transport
// documents, consignment accounts, invoices and credit notes printed and
// printed again, numbers checked, renumbered and annulled, the day closed
// and opened again, the program started again, and a crash at a random step
// of a batch of file writes. Questions are answered OK or Cancel at random.
//
// After every step one checker holds the paper and the disk to the rule
// that a number names one document: the same kind, party and rows each time
// it is printed (unless a question naming the number was answered OK in
// between), no stored last number going down without such an answer, every
// number on paper in the day file and at or below the stored last number,
// one summary file per account and one set of page files per invoice.
//
// The test run goes through 1,000 days in eight shards run side by side.
// VELMO_RANDOM_DAYS sets how many days run instead (each its own seed, from
// VELMO_RANDOM_SEED on), VELMO_RANDOM_STEPS the steps of a day. A broken rule
// names the seed and the steps that led to it; VELMO_RANDOM_SEED with
// VELMO_RANDOM_DAYS=1 runs that day alone again.

#include "../editor/EditorTestSupport.h"
#include "../start/StartTestSupport.h"
#include "DemoTraceBoxes.h"
#include "TestSupport.h"

#include "app/ProgramWiring.h"
#include "consignment/Zvendita.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Startup.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "invoices/ZFatture.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "presets/NotaAcc.h"
#include "start/B_Inizio.h"
#include "store/RecordFields.h"
#include "transport/Zsani.h"
#include "transport/Zsani1R.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace {

using plat::DialogScript;

// Thrown by the batch's step hook: the program stops there as a kill would
// stop it.
struct Killed {};

const QString kPaper = QStringLiteral("Carta");

// ---- what is on paper -------------------------------------------------------------------------

// One printed document as its reader sees it: kind ("DDT", "CV", "FAT",
// "NAC"), number, the party it is made out to and its rows.
struct PaperDocument {
    QString kind;
    qint64 number = -1;
    QString party;
    QStringList rows;
    QStringList texts; // every text, for a failure's report
};

struct Party {
    QString code; // customer code, or "" for a supplier
    QString name;
};

const std::vector<Party>& Customers() {
    static const std::vector<Party> list = {
        {"00101", "Pescheria Da Gino di Bertoni Gino"}, {"00102", "Ristorante Il Faro S.r.l."},
        {"00103", "Mare Nostrum Distribuzione S.p.A."}, {"00104", "Pescheria Guidi Anna"},
        {"00105", "Trattoria La Vela di Morri Sara"},
    };
    return list;
}

struct SupplierTyped {
    const char* typed;
    const char* name;
};
const std::vector<SupplierTyped>& Suppliers() {
    static const std::vector<SupplierTyped> list = {
        {"pesca a", "Pesca Adriatica S.n.c."},
        {"cooper", "Cooperativa Pescatori Orvanta"},
        {"motop", "Motopeschereccio Stella Marina"},
    };
    return list;
}

const char* const kSpecies[] = {"orata", "spigola", "sardina"};

// The integer of the digits of a number text ("020 (ddt)" -> 20, "NA007" ->
// 7, "00041" -> 41); nullopt when there are none.
std::optional<qint64> NumberIn(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    const QRegularExpressionMatch m = digits.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toLongLong();
}

// The party a document is made out to: the customer of its "cod. 00101",
// else the first customer or supplier one of its texts names, in drawing
// order (the addressee comes before the goods' suppliers).
QString PartyIn(const QStringList& texts) {
    static const QRegularExpression code(QStringLiteral("\\bcod\\. (\\d{5})\\b"));
    for (const QString& t : texts) {
        const QRegularExpressionMatch m = code.match(t);
        if (!m.hasMatch()) continue;
        for (const Party& c : Customers())
            if (c.code == m.captured(1)) return c.name;
    }
    for (const QString& t : texts) {
        for (const Party& c : Customers())
            if (t.contains(c.name)) return c.name;
        for (const SupplierTyped& s : Suppliers())
            if (t.contains(QString::fromLatin1(s.name))) return QString::fromLatin1(s.name);
    }
    return QString();
}

// The kind and number of a document, by the heading of each layout used:
// the transport document's "(IT 1452 CE) no. 021 del ...", the account's
// number under "Num. Conto Vendita", the invoice's "FATTURA N.00010" and the
// credit note's "NOTA CREDITO N. NA002" (graphic or page-file sheets).
std::optional<std::pair<QString, qint64>> HeadingOf(const QStringList& texts) {
    static const QRegularExpression transport(QStringLiteral("\\bno\\.\\s*(\\d+)\\s+del\\b"));
    static const QRegularExpression invoice(QStringLiteral("\\bFATTURA\\s+N\\.?\\s*(\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression credit(
        QStringLiteral("\\bNOTA\\s+(?:DI\\s+)?CREDITO\\s+N\\.?\\s*(?:NA)?(\\d+)"),
        QRegularExpression::CaseInsensitiveOption);
    const bool transportDoc =
        texts.indexOf(QRegularExpression(QStringLiteral("^DOCUMENTO di TRASPORTO"))) >= 0;
    const int account = texts.indexOf(QStringLiteral("Num. Conto Vendita"));
    for (int i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        if (transportDoc) {
            const QRegularExpressionMatch m = transport.match(t);
            if (m.hasMatch())
                return std::make_pair(QStringLiteral("DDT"), m.captured(1).toLongLong());
            continue;
        }
        if (account >= 0) {
            static const QRegularExpression number(QStringLiteral("^\\d+$"));
            if (i > account + 2 && number.match(t.trimmed()).hasMatch())
                return std::make_pair(QStringLiteral("CV"), t.trimmed().toLongLong());
            continue;
        }
        QRegularExpressionMatch m = invoice.match(t);
        if (m.hasMatch()) return std::make_pair(QStringLiteral("FAT"), m.captured(1).toLongLong());
        m = credit.match(t);
        if (m.hasMatch()) return std::make_pair(QStringLiteral("NAC"), m.captured(1).toLongLong());
    }
    return std::nullopt;
}

// The rows of a document, alike in every layout: its text items grouped by
// the line they stand on (page and top, to a tenth of a millimetre); a line
// that names a species and a weight ("32,800") is a row, read as the species
// and the weight, so that one document printed in two layouts (a graphic
// invoice and its page-file sheet) reads the same.
QStringList RowsOf(const QList<plat::DrawnItem>& items) {
    static const QRegularExpression weight(QStringLiteral("(?<![\\d,.])(\\d+,\\d{3})(?![\\d])"));
    std::map<std::pair<int, long>, QStringList> lines;
    for (const plat::DrawnItem& item : items) {
        if (item.kind != plat::DrawnItem::Text || item.text.trimmed().isEmpty()) continue;
        lines[{item.page, long(item.yMm * 10 + 0.5)}].append(item.text.trimmed());
    }
    QStringList rows;
    for (const auto& [where, texts] : lines) {
        const QString line = texts.join(QLatin1Char(' '));
        const QRegularExpressionMatch w = weight.match(line);
        if (!w.hasMatch()) continue;
        for (const char* species : kSpecies)
            if (line.contains(QString::fromLatin1(species), Qt::CaseInsensitive)) {
                rows.append(QString::fromLatin1(species).toUpper() + QLatin1Char(' ') +
                            w.captured(1));
                break;
            }
    }
    rows.sort();
    return rows;
}

// The documents on one recorded print job: a job may carry several (a run
// of accounts, two page-file documents on a sheet). A document begins at
// its first page ("pagina 1 di", "Pag. 1 di", or a page-file heading with
// "pag. 1/").
std::vector<PaperDocument> ReadDocuments(const plat::RecordedDocument& d) {
    static const QRegularExpression firstPage(
        QStringLiteral("^(?:pagina|Pag\\.) 1 di|\\bpag\\. 1/"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<QList<plat::DrawnItem>> parts(1);
    for (const plat::DrawnItem& item : d.items) {
        if (item.kind == plat::DrawnItem::Text && firstPage.match(item.text.trimmed()).hasMatch() &&
            !parts.back().isEmpty())
            parts.emplace_back();
        parts.back().append(item);
    }
    std::vector<PaperDocument> out;
    for (const QList<plat::DrawnItem>& items : parts) {
        QStringList texts;
        for (const plat::DrawnItem& item : items)
            if (item.kind == plat::DrawnItem::Text) texts.append(item.text.trimmed());
        const auto heading = HeadingOf(texts);
        if (!heading) continue;
        PaperDocument doc;
        doc.kind = heading->first;
        doc.number = heading->second;
        doc.party = PartyIn(texts);
        doc.rows = RowsOf(items);
        doc.texts = texts;
        out.push_back(doc);
    }
    return out;
}

// ---- the model of what was issued and the checker ------------------------------------------

using DocKey = std::pair<QString, qint64>; // kind, number

QString KeyText(const DocKey& k) {
    return k.first + QLatin1Char(' ') + QString::number(k.second);
}

// What the agent was shown and answered in one step.
struct Answers {
    // The questions (boxes with a choice) answered OK or Yes.
    QStringList okQuestions;
    // True when a question answered OK names a number from `low` to `high`
    // (a stored last number lowered from high to low).
    bool namedAnyOf(qint64 low, qint64 high) const {
        for (qint64 n = low; n <= high && n < low + 10000; ++n)
            if (named(n)) return true;
        return false;
    }
    // True when a question answered OK names the number, alone or in a
    // range ("da 9 a 11").
    bool named(qint64 number) const {
        static const QRegularExpression range(QStringLiteral("\\bda (\\d+) a (\\d+)\\b"));
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        for (const QString& q : okQuestions) {
            auto ranges = range.globalMatch(q);
            while (ranges.hasNext()) {
                const QRegularExpressionMatch m = ranges.next();
                if (m.captured(1).toLongLong() <= number && number <= m.captured(2).toLongLong())
                    return true;
            }
            auto it = digits.globalMatch(q);
            while (it.hasNext())
                if (it.next().captured(0).toLongLong() == number) return true;
        }
        return false;
    }
};

// The stored last numbers, by kind; a line that is not a number is absent.
std::map<QString, qint64> ReadCounters(const QString& path) {
    QStringList lines;
    std::map<QString, qint64> out;
    if (!plat::ReadLines(path, &lines)) return out;
    const char* kinds[] = {"CV", "DDT", "NAC", "FAT"};
    for (int i = 0; i < 4 && i + 1 < lines.size(); ++i) {
        bool ok = false;
        const qint64 v = lines[i + 1].trimmed().toLongLong(&ok);
        if (ok) out[QString::fromLatin1(kinds[i])] = v;
    }
    return out;
}

// The field of the day book that holds a kind's number.
int FieldOf(const QString& kind) {
    if (kind == QStringLiteral("CV")) return DayField::AccountNumber;
    if (kind == QStringLiteral("DDT")) return DayField::TransportDocNumber;
    return DayField::InvoiceNumber;
}

class IssuedModel {
public:
    // The broken rules found, each once by its rule and kind.
    std::vector<std::pair<QString, QString>> broken; // rule, detail

    void fail(const QString& rule, const QString& detail) {
        for (const auto& [r, d] : broken)
            if (r == rule) return;
        broken.push_back({rule, detail});
    }

    // A step's answers: the numbers a question answered OK named may now
    // stand for other contents.
    void release(const Answers& a) {
        for (auto it = issued_.begin(); it != issued_.end(); ++it)
            if (a.named(it->first.second)) released_.insert(it->first);
    }

    void paper(const PaperDocument& d) {
        const DocKey key{d.kind, d.number};
        const auto it = issued_.find(key);
        if (it != issued_.end() && !released_.count(key)) {
            if (it->second.party != d.party)
                fail(QStringLiteral("one number, two parties: ") + d.kind,
                     KeyText(key) + QStringLiteral(" printed for ") + it->second.party +
                         QStringLiteral(" and for ") + d.party);
            else if (it->second.rows != d.rows)
                fail(QStringLiteral("one number, two sets of rows: ") + d.kind,
                     KeyText(key) + QStringLiteral(" for ") + d.party +
                         QStringLiteral(" printed with\n  ") +
                         it->second.rows.join(QStringLiteral("\n  ")) +
                         QStringLiteral("\nthen with\n  ") + d.rows.join(QStringLiteral("\n  ")));
        }
        issued_[key] = d;
        released_.erase(key);
    }

    // The disk after a step.
    void checkDisk(const QString& folder, const QString& dayKey, const Answers& a) {
        const std::map<QString, qint64> counters =
            ReadCounters(folder + QStringLiteral("/_2020_ncv.txt"));
        for (const auto& [kind, value] : counters) {
            const auto before = counters_.find(kind);
            if (before != counters_.end() && value < before->second &&
                !a.namedAnyOf(value, before->second))
                fail(QStringLiteral("counter went down without a question: ") + kind,
                     QStringLiteral("%1 -> %2").arg(before->second).arg(value));
        }
        for (const auto& [kind, value] : counters)
            counters_[kind] = value;

        // The day file's numbers, by kind and party.
        QStringList lines;
        plat::ReadLines(folder + QStringLiteral("/") + dayKey.left(4) + QStringLiteral("/") +
                            dayKey + QStringLiteral(".txt"),
                        &lines);
        std::map<QString, std::set<qint64>> inDay; // "kind|party" -> numbers
        std::set<QString> partiesWithRows;         // "kind|party"
        for (const QString& line : lines) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < DayField::Count) continue;
            const bool credit = f[DayField::Price - 1].trimmed().startsWith(QLatin1Char('-'));
            const QString customer = f[DayField::CustomerName - 1];
            const QString supplier = f[DayField::Supplier - 1];
            const std::pair<QString, QString> owners[] = {
                {QStringLiteral("CV"), supplier},
                {QStringLiteral("DDT"), customer},
                {credit ? QStringLiteral("NAC") : QStringLiteral("FAT"), customer}};
            for (const auto& [kind, party] : owners) {
                // A credit note's field 20 holds the invoice it corrects.
                if (credit && kind == QStringLiteral("DDT")) continue;
                const QString k = kind + QLatin1Char('|') + party;
                partiesWithRows.insert(k);
                const auto n = NumberIn(f[FieldOf(kind) - 1]);
                // 9999 marks an account not numbered yet.
                if (n && !(kind == QStringLiteral("CV") && *n == 9999)) inDay[k].insert(*n);
            }
        }
        // One document, one number: the numbered rows of a party's document
        // of one kind carry one number.
        for (const auto& [k, numbers] : inDay)
            if (numbers.size() > 1) {
                QStringList n;
                for (qint64 v : numbers)
                    n.append(QString::number(v));
                fail(QStringLiteral("one document, two numbers in the day file: ") +
                         k.section(QLatin1Char('|'), 0, 0),
                     k.section(QLatin1Char('|'), 1) + QStringLiteral(": ") +
                         n.join(QStringLiteral(", ")));
            }
        for (const auto& [key, doc] : issued_) {
            if (released_.count(key)) continue;
            const auto counter = counters.find(key.first);
            if (counter != counters.end() && key.second > counter->second)
                fail(QStringLiteral("number on paper above the counter: ") + key.first,
                     KeyText(key) + QStringLiteral(" with the counter at %1").arg(counter->second));
            const QString k = key.first + QLatin1Char('|') + doc.party;
            // A document whose rows were all deleted has left the day.
            if (!partiesWithRows.count(k)) continue;
            if (!inDay[k].count(key.second))
                fail(QStringLiteral("number on paper not in the day file: ") + key.first,
                     KeyText(key) + QStringLiteral(" of ") + doc.party);
        }
        checkSummaries(folder, dayKey);
        checkPageFiles(folder, dayKey);
    }

private:
    std::map<DocKey, PaperDocument> issued_;
    std::set<DocKey> released_;
    std::map<QString, qint64> counters_;

    bool releasedOrUnprinted(const QString& kind, qint64 number) const {
        const DocKey k{kind, number};
        return released_.count(k) || !issued_.count(k);
    }

    // One summary file per account of the day, and it names the supplier the
    // account was printed for.
    void checkSummaries(const QString& folder, const QString& dayKey) {
        const QString dir =
            folder + QStringLiteral("/") + dayKey.left(4) + QStringLiteral("/CV_NO");
        const QStringList files = QDir(dir).entryList({dayKey.mid(4) + QStringLiteral("????.txt")},
                                                      QDir::Files, QDir::Name);
        std::map<QString, std::vector<qint64>> bySupplier;
        for (const QString& f : files) {
            QStringList lines;
            if (!plat::ReadLines(dir + QLatin1Char('/') + f, &lines) || lines.isEmpty()) continue;
            const qint64 number = f.mid(4, 4).toLongLong();
            bySupplier[lines[0]].push_back(number);
            const auto it = issued_.find({QStringLiteral("CV"), number});
            if (it != issued_.end() && !released_.count(it->first) && it->second.party != lines[0])
                fail(QStringLiteral("summary file of another supplier"),
                     f + QStringLiteral(" names ") + lines[0] + QStringLiteral(", paper ") +
                         it->second.party);
        }
        for (const auto& [supplier, numbers] : bySupplier) {
            int live = 0;
            for (qint64 n : numbers)
                if (!released_.count({QStringLiteral("CV"), n})) ++live;
            if (live > 1) {
                QStringList n;
                for (qint64 v : numbers)
                    n.append(QString::number(v));
                fail(QStringLiteral("two summary files for one supplier's account"),
                     supplier + QStringLiteral(": ") + n.join(QStringLiteral(", ")));
            }
        }
    }

    // One set of page files per invoice or credit note: a customer's kind
    // under one number, a number under one customer.
    void checkPageFiles(const QString& folder, const QString& dayKey) {
        const QString dir = folder + QStringLiteral("/%1_fat/%2").arg(dayKey.left(4), dayKey);
        std::map<QString, std::set<qint64>> numbersOf; // "code kind"
        std::map<QString, std::set<QString>> codesOf;  // "kind number"
        for (const QString& f : QDir(dir).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            const QStringList parts = f.split(QLatin1Char('_'));
            if (parts.size() < 4) continue;
            const auto n = NumberIn(parts[2]);
            if (!n) continue;
            const QString kind = parts[1];
            if (releasedOrUnprinted(kind, *n) && issued_.count({kind, *n})) continue;
            numbersOf[parts[0] + QLatin1Char(' ') + kind].insert(*n);
            codesOf[kind + QLatin1Char(' ') + QString::number(*n)].insert(parts[0]);
        }
        for (const auto& [who, numbers] : numbersOf)
            if (numbers.size() > 1)
                fail(QStringLiteral("two sets of page files for one document"),
                     who + QStringLiteral(" under %1 numbers").arg(numbers.size()));
        for (const auto& [number, codes] : codesOf)
            if (codes.size() > 1)
                fail(QStringLiteral("page files of two customers under one number"), number);
    }
};

// ---- the random driver ---------------------------------------------------------------------

int EnvInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok ? v : fallback;
}

class RandomDays : public StartFixture, public ::testing::WithParamInterface<int> {
protected:
    const QString dayKey = QStringLiteral("20261214");
    std::mt19937 rng;
    IssuedModel model;
    QStringList steps; // what the day did, step by step
    int paperSeen = 0; // documents of the paper already read
    int okPrefix = 0;  // this step's boxes answered OK before the rest are cancelled
    bool killArmed = false;

    // The program folder. The days write thousands of files, each synced to
    // the disk; a folder in memory, where the system has one, spares the run
    // that wait (what a kill leaves is the same: the kills stop the program,
    // not the machine).
    std::unique_ptr<QTemporaryDir> memoryFolder;
    QString folder;

    void SetUp() override {
        StartFixture::SetUp();
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            memoryFolder =
                std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/velmo-days-XXXXXX"));
        folder = memoryFolder && memoryFolder->isValid() ? memoryFolder->path() : app.path();
        // Restored by the fixture's folder when the test ends.
        qputenv("VELMORINA_DIR", folder.toLocal8Bit());
        DialogScript::setUnscriptedHandler([](const plat::ShownBox&) {});
    }

    void TearDown() override {
        plat::AtomicBatch::SetStepHook({});
        unloadAll();
        DialogScript::clear();
        DialogScript::setUnscriptedHandler([](const plat::ShownBox& b) {
            ADD_FAILURE() << "box shown with no scripted answer: \"" << b.text.toStdString()
                          << "\"";
        });
        StartFixture::TearDown();
        plat::ResetPrinters();
    }

    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); }
    bool chance(int percent) { return pick(100) < percent; }

    // Every window gone, as at the program's end or a kill.
    void unloadAll() {
        UnloadForm<ZFatture>();
        UnloadForm<Zvendita>();
        UnloadForm<Zsani>();
        UnloadForm<Zsani1R>();
        UnloadForm<NotaAcc>();
        StartFixture::TearDown();
    }

    // A fresh copy of the demo folder, the program started on it and the day
    // opened.
    void freshFolder() {
        unloadAll();
        resetProgramState();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        CopyFolder(QStringLiteral(VELMO_DEMO_DIR), folder);
        SetSystemDate(QDate(2026, 12, 14));
        plat::TestPrinter paper;
        paper.name = kPaper;
        plat::UseTestPrinters({paper}, kPaper + QStringLiteral(",winspool,LPT1:"), false);
        paperSeen = int(plat::TestPrinterDocuments(kPaper).size());
        model = IssuedModel();
        steps.clear();
        begin();
        startAndOpen();
    }

    // The program as main() starts it, and the day opened on the start form.
    void startAndOpen() {
        InstallProgramWiring();
        TheMainWindow().Form_Load();
        if (ProgramEnded()) return;
        openTheDay();
        if (!FormLoaded<Edita>()) return;
        Edita& e = TheEditor();
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        e.Check12->setChecked(true); // "#DDT automatico"
    }

    // The day chosen on the start form, then "&Continua ...".
    void openTheDay() {
        choose(dayKey.mid(6), 11, dayKey.left(4)).Command2_Click();
        flushDeletes();
    }

    // A step begins: the boxes it shows are answered OK up to a random count,
    // the questions after it Cancel.
    void begin() {
        DialogScript::clear();
        const int r = pick(4);
        okPrefix = r == 0 ? 0 : r == 1 ? 1 + pick(3) : 100;
        for (int i = 0; i < okPrefix; ++i)
            DialogScript::answer(plat::vbOK);
    }

    // What the step showed and how it was answered.
    Answers answers() const {
        Answers a;
        int index = 0;
        for (const plat::ShownBox& b : DialogScript::log()) {
            if (b.kind != plat::ShownBox::Message) continue;
            const int style = b.buttons & 0x7;
            const bool question = style != plat::vbOKOnly;
            const bool gotOk = index < okPrefix;
            // OK given to a Yes/No box is neither answer: the program reads it
            // as No.
            if (question && gotOk && style != plat::vbYesNo && style != plat::vbYesNoCancel)
                a.okQuestions.append(b.text);
            ++index;
        }
        return a;
    }

    // The questions the step asked, each with its answer, shortened.
    QStringList askedQuestions() const {
        QStringList out;
        int index = 0;
        for (const plat::ShownBox& b : DialogScript::log()) {
            if (b.kind != plat::ShownBox::Message) continue;
            const int style = b.buttons & 0x7;
            const bool gotOk = index++ < okPrefix;
            if (style == plat::vbOKOnly) continue;
            const bool yesNo = style == plat::vbYesNo || style == plat::vbYesNoCancel;
            out.append(QStringLiteral("asked \"%1\": %2")
                           .arg(QString(b.text)
                                    .replace(QStringLiteral("\r\n"), QStringLiteral(" / "))
                                    .left(110),
                                gotOk && !yesNo ? QStringLiteral("OK") : QStringLiteral("Cancel")));
        }
        return out;
    }

    // After a step: the paper read, the disk checked.
    void check() {
        const Answers a = answers();
        // The step's questions and answers go with it into the report.
        if (!steps.isEmpty())
            for (const QString& q : askedQuestions())
                steps.last() += QStringLiteral("\n      ") + q;
        model.release(a);
        const QList<plat::RecordedDocument> docs = plat::TestPrinterDocuments(kPaper);
        for (int i = paperSeen; i < docs.size(); ++i) {
            if (docs[i].state != plat::RecordedDocument::Ended) continue;
            if (qEnvironmentVariableIsSet("VELMO_SHOW_PAPER"))
                fprintf(stderr, "PAPER %s\n", qPrintable(docs[i].texts().join(QLatin1Char('|'))));
            const std::vector<PaperDocument> read = ReadDocuments(docs[i]);
            for (const PaperDocument& d : read)
                model.paper(d);
            if (read.empty() && qEnvironmentVariableIsSet("VELMO_SHOW_PAPER"))
                fprintf(stderr, "UNREAD\n");
        }
        paperSeen = int(docs.size());
        model.checkDisk(folder, dayKey, a);
        if (qEnvironmentVariableIsSet("VELMO_SHOW_BOXES"))
            for (const plat::ShownBox& b : DialogScript::log())
                fprintf(stderr, "BOX %s\n",
                        qPrintable(b.text.left(100).replace(QStringLiteral("\r\n"),
                                                            QStringLiteral(" / "))));
    }

    static QLineEdit* box(Edita& e, int k) { return e.Text1[size_t(k)]; }
    static void typeInto(Edita& e, int k, const QString& text) {
        QLineEdit* b = box(e, k);
        b->setFocus(Qt::OtherFocusReason);
        b->clear();
        TypeText(b, text);
    }
    static void enter(QWidget* w) {
        if (w) PressKey(w, Qt::Key_Return, Qt::NoModifier, "\r");
    }

    // The day's rows; none while the day holds only the placeholder row.
    int rows() const {
        const TextTable& t = Data().DayBookTable;
        if (t.rowCount() == 1 && t(DayField::Supplier, 1) == Vals().PlaceholderRowText) return 0;
        return t.rowCount();
    }

    // The number an agent types to start numbering from: mostly the one
    // after the stored last, sometimes one already given.
    int nextNumber(int last) { return chance(75) ? last + 1 : std::max(1, last - pick(3)); }

    // ---- the agent's steps ------------------------------------------------------------------

    // A sale or a credit note typed box by box, then F5.
    void typeLine(Edita& e) {
        using namespace box;
        const SupplierTyped& s = Suppliers()[size_t(pick(int(Suppliers().size())))];
        const Party& c = Customers()[size_t(pick(int(Customers().size())))];
        const bool credit = chance(20);
        const QString weight = QStringLiteral("%1,%2").arg(1 + pick(40)).arg(pick(10));
        const QString price = QStringLiteral("%1,%2").arg(1 + pick(20)).arg(pick(10) * 10);
        steps.append(QStringLiteral("type %1 %2 %3 kg %4 %5")
                         .arg(credit ? "credit" : "sale", c.code, QString::fromLatin1(s.name),
                              weight, price));
        // The editor is the active window again after the window before.
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        typeInto(e, Supplier, QString::fromLatin1(s.typed));
        enter(box(e, Supplier));
        typeInto(e, CustomerCode, c.code);
        enter(box(e, CustomerCode));
        typeInto(e, Species, QString::fromLatin1(kSpecies[pick(3)]));
        PressKey(box(e, Species), Qt::Key_Down);
        enter(e.List1->isVisible() ? static_cast<QWidget*>(e.List1) : QApplication::focusWidget());
        FillDemoTraceBoxes(e);
        typeInto(e, Weight, weight);
        if (credit) {
            DialogScript::modal([price](QWidget* w) {
                auto* n = qobject_cast<NotaAcc*>(w);
                if (!n) return;
                n->Text1[0]->setText(price);
                n->Text1[1]->setText(QStringLiteral("9"));
                n->Text1[2]->setText(QStringLiteral("11/12/2026"));
                n->Command2->click();
            });
            typeInto(e, Price, QStringLiteral("-"));
        } else {
            typeInto(e, Price, price);
        }
        typeInto(e, Packages, QString::number(1 + pick(9)));
        e.Command5_Click();
    }

    void showRow(Edita& e, int row) {
        e.hd->setValue(row);
        e.ShowDayBookRow();
    }

    // A row shown and corrected: another weight, or another customer.
    void modifyLine(Edita& e) {
        if (rows() < 1) return;
        const int row = 1 + pick(rows());
        showRow(e, row);
        if (chance(50)) {
            const QString weight = QStringLiteral("%1,%2").arg(1 + pick(40)).arg(pick(10));
            steps.append(QStringLiteral("modify row %1 weight %2").arg(row).arg(weight));
            typeInto(e, box::Weight, weight);
        } else {
            const Party& c = Customers()[size_t(pick(int(Customers().size())))];
            steps.append(QStringLiteral("modify row %1 customer %2").arg(row).arg(c.code));
            typeInto(e, box::CustomerCode, c.code);
            enter(box(e, box::CustomerCode));
        }
        e.Command2_Click();
    }

    void deleteLine(Edita& e) {
        if (rows() < 1) return;
        const int row = 1 + pick(rows());
        steps.append(QStringLiteral("delete row %1").arg(row));
        showRow(e, row);
        e.Command6_Click();
    }

    void save(Edita& e) {
        steps.append(QStringLiteral("save"));
        (void)e.Command20_Click();
    }

    // The whole day's transport documents: print all, "Controlla" from a
    // number, numbering, annulling; then "Salva" and close.
    void transportDocuments(Edita& e) {
        const int what = pick(4);
        const int first = nextNumber(Numbers().LastTransportDocNumber);
        const char* names[] = {"print all", "Controlla", "numbering", "annul"};
        steps.append(QStringLiteral("transport: %1").arg(names[what]) +
                     (what == 1 || what == 2 ? QStringLiteral(" from %1").arg(first) : QString()));
        DialogScript::modal([this, what, first](QWidget* w) {
            auto* z = qobject_cast<Zsani*>(w);
            if (!z) return;
            switch (what) {
            case 0:
                z->Check4->setChecked(true);
                z->Check1->setChecked(true);
                z->Command1_Click();
                break;
            case 1:
                z->Text2->setText(QString::number(first));
                z->Command4_Click();
                break;
            case 2:
                DialogScript::input(QString::number(first));
                z->MenuNumAuto_Click();
                break;
            default:
                z->MenuAnnulla_Click();
                break;
            }
            if (chance(50)) (void)z->Command6_Click();
            z->close();
        });
        e.Command12_Click();
    }

    // The shown customer's document ("DSI") or the shown row's ("1R").
    void oneDocument(Edita& e, bool oneRow) {
        if (rows() < 1) return;
        const int row = 1 + pick(rows());
        steps.append(QStringLiteral("%1 of row %2").arg(oneRow ? "1R" : "DSI").arg(row));
        showRow(e, row);
        DialogScript::modal([](QWidget* w) {
            auto* z = qobject_cast<DocWindow*>(w);
            if (!z) return;
            z->Check4->setChecked(true);
            if (auto* all = qobject_cast<Zsani*>(w)) all->Check1->setChecked(false);
            // The agent clicks the document's line: its boxes show it.
            z->MList2->setCurrentRow(0);
            z->MList2_Click();
            z->Command1_Click();
            z->close();
        });
        if (oneRow)
            e.Command32_Click();
        else
            e.Command30_Click();
    }

    // The consignment accounts: every one, or one, printed; renumbered; or
    // one given a number typed in its box, then printed.
    void accounts(Edita& e) {
        const int what = pick(4);
        const int typed = nextNumber(Numbers().LastConsignmentNumber);
        const char* names[] = {"print all", "print one", "renumber", "type number"};
        steps.append(QStringLiteral("accounts: %1").arg(names[what]) +
                     (what == 3 ? QStringLiteral(" %1, then print it").arg(typed) : QString()));
        DialogScript::modal([this, what, typed](QWidget* w) {
            auto* z = qobject_cast<Zvendita*>(w);
            if (!z) return;
            switch (what) {
            case 0:
                z->Check1->setChecked(true);
                z->Command1_Click();
                break;
            case 1:
            case 3:
                z->Check1->setChecked(false);
                if (z->MList2->count() > 0) z->MList2->setCurrentRow(pick(z->MList2->count()));
                if (what == 3) {
                    z->Text1[0]->setText(QString::number(typed));
                    if (!z->Command3_Click()) break;
                }
                z->Command1_Click();
                break;
            default:
                z->MenuPP_Click();
                break;
            }
            z->close();
        });
        e.Command16_Click();
    }

    // Invoices and credit notes: numbered from the stored last numbers, then
    // the batch, one by double click, or annulled.
    void invoices(Edita& e) {
        const int what = pick(4);
        const char* names[] = {"batch to page files", "graphic batch", "one by double click",
                               "annul"};
        steps.append(QStringLiteral("invoices: %1").arg(names[what]));
        DialogScript::modal([this, what](QWidget* w) {
            auto* f = qobject_cast<ZFatture*>(w);
            if (!f) return;
            if (what != 3 && chance(70)) {
                const int invoice = nextNumber(Numbers().LastInvoiceNumber);
                const int note = nextNumber(Numbers().LastCreditNoteNumber);
                steps.last() +=
                    QStringLiteral(" (numbered from %1 and NA%2)").arg(invoice).arg(note);
                DialogScript::input(QString::number(invoice));
                f->MenuNumAuto_Click();
                DialogScript::input(QString::number(note));
                f->MenuAutoNA_Click();
            }
            switch (what) {
            case 0:
                f->Stampale->setChecked(true);
                f->Tutte->setChecked(true);
                f->Command3_Click();
                break;
            case 1:
                f->Personalizzata->setChecked(true);
                f->Tutte->setChecked(true);
                f->Command3_Click();
                break;
            case 2: {
                f->Personalizzata->setChecked(true);
                f->Stampale->setChecked(true);
                const bool note = f->ListNA->count() > 0 && chance(30);
                QListWidget* list = note ? f->ListNA : f->MList2;
                if (list->count() == 0) break;
                f->ShowInvoiceMode();
                list->setCurrentRow(pick(list->count()));
                if (note)
                    f->ListNA_DblClick();
                else
                    f->MList2_DblClick();
                break;
            }
            default:
                f->MenuZepa2_Click();
                break;
            }
            f->close();
        });
        e.Command22_Click();
    }

    void closeAndReopen(Edita& e) {
        steps.append(QStringLiteral("close the day and open it again"));
        e.close();
        flushDeletes();
        if (FormLoaded<Edita>()) return;
        openTheDay();
        if (FormLoaded<Edita>()) TheEditor().Check12->setChecked(true);
    }

    // The program stops as a kill stops it and starts again on the disk.
    void restart() {
        plat::AtomicBatch::SetStepHook({});
        unloadAll();
        resetProgramState();
        SetSystemDate(QDate(2026, 12, 14));
        DialogScript::clear();
        begin();
        startAndOpen();
    }

    // One step at random; a kill may be armed at a step of the file batches
    // the step writes.
    void randomStep() {
        if (!FormLoaded<Edita>()) {
            steps.append(QStringLiteral("start again (no editor)"));
            restart();
            return;
        }
        Edita& e = TheEditor();
        int kill = -1;
        if (chance(8)) {
            kill = pick(6);
            int step = 0;
            plat::AtomicBatch::SetStepHook([kill, step](const QString&) mutable {
                if (step++ == kill) throw Killed{};
            });
        }
        const int r = pick(100);
        try {
            if (r < 30)
                typeLine(e);
            else if (r < 38)
                modifyLine(e);
            else if (r < 42)
                deleteLine(e);
            else if (r < 47)
                save(e);
            else if (r < 57)
                transportDocuments(e);
            else if (r < 63)
                oneDocument(e, false);
            else if (r < 69)
                oneDocument(e, true);
            else if (r < 79)
                accounts(e);
            else if (r < 91)
                invoices(e);
            else if (r < 96)
                closeAndReopen(e);
            else {
                steps.append(QStringLiteral("start again"));
                check();
                begin();
                restart();
            }
        } catch (const Killed&) {
            steps.last() += QStringLiteral(" [killed at batch step %1]").arg(kill);
            check();
            begin();
            restart();
        }
        plat::AtomicBatch::SetStepHook({});
    }

    // One day of `count` steps; true when no rule broke.
    bool runDay(unsigned seed, int count) {
        rng.seed(seed);
        freshFolder();
        check();
        // A day begins with a few sales, so that its documents have rows.
        for (int i = 0; i < 3 && FormLoaded<Edita>(); ++i) {
            begin();
            typeLine(TheEditor());
            check();
        }
        for (int i = 0; i < count && model.broken.empty(); ++i) {
            begin();
            randomStep();
            if (qEnvironmentVariableIsSet("VELMO_SHOW_STEPS") && !steps.isEmpty())
                fprintf(stderr, "STEP %s\n", qPrintable(steps.last()));
            check();
        }
        return model.broken.empty();
    }
};

// The test run's days are shared out among shards, which the test command
// runs side by side: shard k runs the days from seed 1 + k * kDaysPerShard.
// With VELMO_RANDOM_DAYS set, shard 0 runs those days from VELMO_RANDOM_SEED
// and the others none.
constexpr int kShards = 8;
constexpr int kDaysPerShard = 125;

TEST_P(RandomDays, EveryNumberOnPaperNamesOneDocument) {
    const int shard = GetParam();
    const bool chosen = qEnvironmentVariableIsSet("VELMO_RANDOM_DAYS");
    if (chosen && shard != 0) GTEST_SKIP() << "the days chosen run in shard 0";
    const int days = EnvInt("VELMO_RANDOM_DAYS", kDaysPerShard);
    const int stepsPerDay = EnvInt("VELMO_RANDOM_STEPS", 14);
    const unsigned firstSeed =
        chosen ? unsigned(EnvInt("VELMO_RANDOM_SEED", 1)) : unsigned(1 + shard * kDaysPerShard);
    // Each broken rule once, with the first seed that broke it.
    std::map<QString, QString> found;
    for (int d = 0; d < days; ++d) {
        const unsigned seed = firstSeed + unsigned(d);
        if (runDay(seed, stepsPerDay)) continue;
        for (const auto& [rule, detail] : model.broken) {
            // Every day that broke a rule, for scripts/random-days to count.
            fprintf(stderr, "BROKEN seed=%u rule=%s\n", seed, qPrintable(rule));
            if (found.count(rule)) continue;
            found[rule] = QStringLiteral("seed %1\n  steps:\n    %2\n  %3")
                              .arg(seed)
                              .arg(steps.join(QStringLiteral("\n    ")), detail);
        }
    }
    for (const auto& [rule, report] : found)
        ADD_FAILURE() << rule.toStdString() << "\n  " << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shard, RandomDays, ::testing::Range(0, kShards));

} // namespace
