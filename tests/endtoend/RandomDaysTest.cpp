// Random working days of the agent, driven through the program's own windows
// on a copy of the demo folder, offscreen, with a recording printer as the
// paper: sales and credit notes typed (now and then under 1 €), corrected
// (weight, price, customer, lot, N.Fat and account boxes) and deleted (now
// and then after the day is sorted), the boxes corrected after another window; a weight pasted with
// a thousands separator; a sale moved to another customer with "#DDT automatico" off; an invoice
// number typed high, then taken off by a delete, a move or "Annulla Numerazione"; transport and
// sanitary documents printed, typed, "Modifica", "Controlla", "Aggiorna_Num", numbered and
// annulled, and "1R" and "DSI" with another customer's number typed; consignment accounts printed
// with "Senza Note Acc.", "Azzera IVA", "Kg. Totali", "Nota DDLL", "Solo Controllo", another city,
// a typed number, date or delivery-note reference, expenses or a commission typed (0 too, and for
// an account printed, then printed again), previewed, renumbered, or numbered by hand and printed
// from the manual window with commission and expenses; invoices and credit
// notes in batches, "2 x pagina", one by one, corrected ("Modifica FAT/NA"),
// numbered twice, with another "Città", for the excluded customers or the
// restaurants only (restaurants on in the settings), in page files or a
// graphic layout (the page files again after a sale of theirs is corrected),
// a credit note's invoice reference typed, or from the
// carrier's window with transport costs; a VAT rate changed in the settings
// before the invoices are printed again; a customer's or supplier's record
// changed (its question answered Yes) between two prints of its documents;
// transport documents with prices,
// copies, a destination or carrier typed or picked, in each layout; an
// account layout chosen, another account shown in the accounts window and
// printed; a date typed on a sale's account-date box before the accounts
// window opens; the day closed and opened again, the next days opened across
// the year's end; on some days both years in turn: the new year's first day
// opened with the start form's boxes set to 0, then days of the old year
// opened again (reprints, a sale forgotten on 31/12, the windows opened on an
// old day) and back; a day numbered on another machine brought in with
// "Copia da.." and not opened, with its accounts; last numbers typed on the
// start form, the program started again with the register of issued
// documents deleted or damaged, and a crash at a random step of a batch of
// file writes, at a write, or just after a write of the last numbers, the
// register or a day file, or any group of files, has taken its place; the
// disk full at a step's writes, the write or sync of a file of the day's
// group or of a group's list of renames failing. By hand, outside the
// windows: a day of another machine copied into the year folder (with the
// day open too), changed there or removed; the year's index of day files
// deleted, cut or edited; a day file unreadable for a while; a day brought
// in with no day open, of the later year while the earlier one is open, or
// giving a number printed here to another party; Cancel at the start form's
// last-number questions. Credit notes typed one after the other, each
// numbered or printed as it comes, one of "-0,00" from another machine, one
// numbered by hand on its row before the next is numbered in the window;
// "Stampa Fat+Na" with its boxes in each of their ways, now and then with
// the printer refusing part of the run (VELMO_RANDOM_PRINTER_REFUSALS=0:
// never). A day brought in while the disk fails
// at one of its writes or a kill comes before one of its files is in place;
// a day copied by hand with a number past its kind's maximum; a day brought
// in giving another party a number that only the register still knows
// (no row carries it any more). Questions are
// answered OK or Cancel at random, or OK up to one, Cancel there and each
// later box its default button.
//
// After every step the checker holds:
// - the sales: the day book and the day file hold exactly the sales the agent
//   typed, corrected and deleted (supplier, customer, species, weight,
//   price), the one the boxes showed being the one corrected; a refusal or a
//   question may leave them as they were; no two rows share a row number;
// - the paper: a number names one document of the year, the same party,
//   rows and whole printed text each time it is printed, unless a question
//   naming its kind and number was answered OK in between; no such question
//   about a document printed again from the same rows with the same text;
//   each document's rows (species and weight) those of the day book's sales
//   of its party carrying its number, each line's price one of those sales'
//   prices and its amount its weight times its price to the cent, an
//   invoice's taxable amount and VAT per rate and its total, an account's
//   sum of its lines; a document made out to the party the agent chose, a
//   transport document in the copies and with the destination chosen, an
//   invoice batch only for the customers "Solo gli Esclusi" or
//   "Ristoranti" let through, a credit note with the invoice reference
//   typed, an invoice with the place typed in its window; every document
//   on paper read;
// - the questions: one about a number already given or printed keeps
//   everything on Enter (Cancel its default); a number another party's rows
//   carry, typed at "1R", "DSI" or the transport window, refused naming
//   that party, with nothing printed and the files as they were; a command
//   cancelled at a question changing no file; numbering the invoices again
//   keeping no number of its own earlier numbering;
// - the windows: an accounts window (automatic or manual) opens without
//   changing the day file, the counters or the day book, and dates an
//   account with a date typed on its supplier's rows;
// - the disk: no last number going down without such a question, nor rising
//   above every number the year's rows and the register carry (a number
//   typed and taken off again), every number on paper in the day file and
//   at or below the last number, a number of a kind on one party's rows in a
//   day (whatever was answered) and in the year's day files and register
//   together (unless the agent let it stand for two), no counter moved by a
//   step on a day of an earlier year, a day brought in counted at once
//   (the counters at its numbers), one summary file per account number
//   whatever its date, one set of page files per invoice, and a preview
//   writing no summary, register line or counter; a day's page files only
//   the latest print of each document; a last number typed on the start
//   form below a number printed in its year refused; a failed write told;
//   after a kill or a fault of the disk, as the start reads the folder,
//   every document the register gained in the killed step on its day's rows
//   of its party and at or below its counter, every account it gained with
//   its summary;
// - by hand: the year's last numbers those of its files read afresh without
//   the index (every step, accounts too); a day file that cannot be read
//   named at the start; a day brought in whose numbers clash named before
//   it is copied; a sale added with "#DDT automatico" given one at any
//   price; a credit note never under an invoice's number, nor numbered in
//   the window with a number another party's credit note carries in the
//   year; a gap question naming no number a document carries when it is
//   asked; the start form storing nothing it did not take; the invoices and
//   credit notes on paper those the register gained (a credit note
//   recorded without paper too).
//
// The test run goes through 1,000 days in eight shards run side by side.
// VELMO_RANDOM_DAYS sets how many days run instead (each its own seed, from
// VELMO_RANDOM_SEED on), VELMO_RANDOM_STEPS the steps of a day. A broken rule
// names the seed and the steps that led to it; VELMO_RANDOM_SEED with
// VELMO_RANDOM_DAYS=1 runs that day alone again (VELMO_SHOW_STEPS,
// VELMO_SHOW_PAPER, VELMO_SHOW_BOXES and VELMO_SHOW_PAGES show it as it goes).

#include "../editor/EditorTestSupport.h"
#include "../start/StartTestSupport.h"
#include "DemoTraceBoxes.h"
#include "PaperRules.h"
#include "TestSupport.h"

#include "app/ProgramWiring.h"
#include "consignment/Zgemmit.h"
#include "consignment/Zvendita.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "editor/EntryRules.h"
#include "invoices/InvoiceLists.h"
#include "invoices/ZFatture.h"
#include "invoices/ZFattureQUBEX.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "presets/NotaAcc.h"
#include "registries/AnagraficaVettori.h"
#include "registries/Clienti.h"
#include "registries/Fornitori.h"
#include "registries/ModCLI.h"
#include "registries/ModFOR.h"
#include "registries/RegistryRules.h"
#include "start/B_Inizio.h"
#include "start/xdisk.h"
#include "store/Customers.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"
#include "transport/DocNumbers.h"
#include "transport/Zsani.h"
#include "transport/Zsani1R.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

using plat::DialogScript;

// Thrown by the batch's step hook: the program stops there as a kill would
// stop it.
struct Killed {};

const QString kPaper = QStringLiteral("Carta");

// ---- what is on paper -------------------------------------------------------------------------

// One printed document as its reader sees it: kind ("DDT", "DS", "CV",
// "FAT", "NAC"), number (-1: printed with no number), the party it is made
// out to, its rows, its layout and every text it shows.
struct PaperDocument {
    QString kind;
    qint64 number = -1;
    QString party;
    QStringList rows;
    QString layout;               // the first-page mark with its numbers left out
    QStringList compared;         // the texts compared with another print (ComparedTexts)
    QStringList texts;            // every text, for a failure's report
    QString day;                  // the day open when it was printed
    QList<plat::DrawnItem> items; // what was drawn of it
};

struct Party {
    QString code; // customer code, or "" for a supplier
    QString name;
};

const std::vector<Party>& Customers() {
    static const std::vector<Party> list = {
        {"00101", "Pescheria Da Gino di Bertoni Gino"},
        {"00102", "Ristorante Il Faro S.r.l."},
        {"00103", "Mare Nostrum Distribuzione S.p.A."},
        {"00104", "Pescheria Guidi Anna"},
        {"00105", "Trattoria La Vela di Morri Sara"},
        // Excluded in the registry: its sales are stored, its invoices
        // printed only with "Solo gli Esclusi".
        {"00111", "Mensa Aziendale Cantieri Navali Orvanta"},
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

// Whether a number of a kind ("CV", "DDT", "FAT", "NAC") is past the highest
// the kind can carry: no document (a day damaged, or written elsewhere),
// named when its day opens and never printed.
bool PastItsKindsHighest(const QString& kind, qint64 n) {
    const NumberCounter counter = kind == QStringLiteral("CV")    ? NumberCounter::Consignment
                                  : kind == QStringLiteral("DDT") ? NumberCounter::TransportDoc
                                  : kind == QStringLiteral("FAT") ? NumberCounter::Invoice
                                                                  : NumberCounter::CreditNote;
    return n > HighestNumberOf(counter);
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

// The known party whose name a day-book row or a window's list carries: a
// customer's record renamed by the days ("... & C.") still holds the name
// the paper is read by (PartyIn), and rows typed after the change carry the
// new name.
QString KnownPartyOf(const QString& name) {
    for (const Party& c : Customers())
        if (name == c.name || name == c.name + QStringLiteral(" & C.")) return c.name;
    return name;
}

// The kind and number of a document, by the heading of each layout used:
// the transport document's "DOCUMENTO di TRASPORTO" over "(IT 1452 CE) no.
// 021 del ...", the sanitary document's title over "no.021 del ..." (or
// "no. ______ del": printed with no number, -1), the account's number under
// "Num. Conto Vendita", the invoice's "FATTURA N.00010" and the credit note's
// "NOTA CREDITO N. NA002" (graphic or page-file sheets).
std::optional<std::pair<QString, qint64>> HeadingOf(const QStringList& texts) {
    static const QRegularExpression transport(QStringLiteral("\\bno\\.\\s*(\\d+|_+)\\s+del\\b"));
    static const QRegularExpression transportTitle(QStringLiteral("^DOCUMENTO di TRASPORTO"));
    static const QRegularExpression invoice(QStringLiteral("\\bFATTURA\\s+N\\.?\\s*(\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression credit(
        QStringLiteral("\\bNOTA\\s+(?:DI\\s+)?CREDITO\\s+N\\.?\\s*(?:NA)?(\\d+)"),
        QRegularExpression::CaseInsensitiveOption);
    bool transportDoc = false;
    for (const QString& t : texts)
        if (transportTitle.match(t).hasMatch()) transportDoc = true;
    const int account = texts.indexOf(QStringLiteral("Num. Conto Vendita"));
    // Other account layouts: "CONTO VENDITA N. 58", or "Conto Vendita n."
    // with the number as the next text.
    static const QRegularExpression accountNumber(
        QStringLiteral("^CONTO VENDITA\\s+N\\.?\\s*(\\d*)$"),
        QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        if (const QRegularExpressionMatch a = accountNumber.match(t.trimmed()); a.hasMatch()) {
            bool numbered = false;
            const qint64 n =
                (a.captured(1).isEmpty() ? texts.value(i + 1).trimmed() : a.captured(1))
                    .toLongLong(&numbered);
            if (numbered) return std::make_pair(QStringLiteral("CV"), n);
        }
        if (account >= 0) {
            static const QRegularExpression number(QStringLiteral("^\\d+$"));
            if (i > account + 2 && number.match(t.trimmed()).hasMatch())
                return std::make_pair(QStringLiteral("CV"), t.trimmed().toLongLong());
            continue;
        }
        QRegularExpressionMatch m = transport.match(t);
        if (m.hasMatch()) {
            bool numbered = false;
            const qint64 n = m.captured(1).toLongLong(&numbered);
            return std::make_pair(transportDoc ? QStringLiteral("DDT") : QStringLiteral("DS"),
                                  numbered ? n : qint64(-1));
        }
        m = invoice.match(t);
        if (m.hasMatch()) return std::make_pair(QStringLiteral("FAT"), m.captured(1).toLongLong());
        m = credit.match(t);
        if (m.hasMatch()) return std::make_pair(QStringLiteral("NAC"), m.captured(1).toLongLong());
    }
    return std::nullopt;
}

// The lines of a document as they stand on paper: its text items grouped
// by the line they stand on (page and top, to a tenth of a millimetre),
// each line's texts joined in drawing order.
std::vector<QString> LinesOf(const QList<plat::DrawnItem>& items) {
    std::map<std::pair<int, long>, QStringList> lines;
    for (const plat::DrawnItem& item : items) {
        if (item.kind != plat::DrawnItem::Text || item.text.trimmed().isEmpty()) continue;
        lines[{item.page, long(item.yMm * 10 + 0.5)}].append(item.text.trimmed());
    }
    std::vector<QString> out;
    for (const auto& [where, texts] : lines)
        out.push_back(texts.join(QLatin1Char(' ')));
    return out;
}

// The goods line a paper line is: one that names a species and a weight
// ("32,800"), read as the species, the weight and the money figures on it.
std::optional<PaperLine> GoodsLineOf(const QString& line) {
    static const QRegularExpression weight(
        QStringLiteral("(?<![\\d,.])(\\d{1,3}(?:\\.\\d{3})+,\\d{3}|\\d+,\\d{3})(?![\\d])"));
    const QRegularExpressionMatch w = weight.match(line);
    if (!w.hasMatch()) return std::nullopt;
    for (const char* species : kSpecies)
        if (line.contains(QString::fromLatin1(species), Qt::CaseInsensitive)) {
            PaperLine l;
            l.species = QString::fromLatin1(species).toUpper();
            l.grams = w.captured(1).remove(QLatin1Char('.')).remove(QLatin1Char(',')).toLongLong();
            l.money = MoneyIn(line);
            return l;
        }
    return std::nullopt;
}

// The rows of a document, alike in every layout: its goods lines read as
// the species and the weight, so that one document printed in two layouts
// (a graphic invoice and its page-file sheet) reads the same.
QStringList RowsOf(const QList<plat::DrawnItem>& items) {
    QStringList rows;
    for (const QString& line : LinesOf(items))
        if (const auto l = GoodsLineOf(line))
            rows.append(l->species + QLatin1Char(' ') +
                        QString::number(double(l->grams) / 1000, 'f', 3)
                            .replace(QLatin1Char('.'), QLatin1Char(',')));
    rows.sort();
    return rows;
}

// The prices and amounts of a document against the sales it was made from
// (AmountProblems): its goods lines, every other money figure on it and the
// rates its VAT captions name ("Imponibile IVA 10%", "IMPONIBILE10").
QStringList AmountProblemsOf(const QList<plat::DrawnItem>& items,
                             const std::vector<SoldLine>& sales, const AmountRules& rules) {
    static const QRegularExpression caption(
        QStringLiteral("\\b(?:IVA|IMPONIBILE)\\s*(\\d{1,2})(?![\\d])(?:,\\d+)?\\s*%?"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<PaperLine> goods;
    QList<qint64> others;
    QList<int> captions;
    for (const QString& line : LinesOf(items)) {
        if (const auto l = GoodsLineOf(line)) {
            goods.push_back(*l);
            continue;
        }
        others += MoneyIn(line);
        auto it = caption.globalMatch(line);
        while (it.hasNext())
            captions.append(it.next().captured(1).toInt());
    }
    return AmountProblems(goods, sales, others, captions, rules);
}

// The compared texts (ComparedTexts) of a transport or sanitary document
// with its goods lines in one order, whatever order they were printed in.
// Such a document's lines come out in the order of their species, price, lot
// and merge codes, and most layouts print no price: a price corrected
// between two prints reorders the same goods under the same number, which
// the program rightly takes for the same document (the register holds its
// rows in any order). Each goods line goes whole, with the rows under it
// (drawn right after it, a row's height apart at most), so a figure moved
// from one line to another still reads as another paper.
QStringList ComparedTransportTexts(const QList<plat::DrawnItem>& items) {
    using LineKey = std::pair<int, long>; // page and top, as LinesOf groups them
    struct Placed {
        QString text;
        int page;
        double yMm;
        LineKey line;
    };
    std::vector<Placed> placed;
    std::map<LineKey, QStringList> lines;
    for (const plat::DrawnItem& item : items) {
        if (item.kind != plat::DrawnItem::Text) continue;
        const QStringList shown = ComparedTexts({item.text});
        if (shown.isEmpty()) continue;
        const LineKey at{item.page, long(item.yMm * 10 + 0.5)};
        placed.push_back({shown.first(), item.page, item.yMm, at});
        lines[at].append(item.text.trimmed());
    }
    std::set<LineKey> goods;
    for (const auto& [at, texts] : lines)
        if (GoodsLineOf(texts.join(QLatin1Char(' ')))) goods.insert(at);
    constexpr double kRowMm = 4.5; // the layouts' row of goods, and a little
    QStringList out;
    std::vector<qsizetype> holes;
    std::vector<QStringList> blocks;
    std::set<LineKey> begun;
    for (size_t i = 0; i < placed.size();) {
        const Placed& first = placed[i];
        if (!goods.count(first.line) || begun.count(first.line)) {
            out.append(first.text);
            ++i;
            continue;
        }
        begun.insert(first.line);
        QStringList block{first.text};
        double lastY = first.yMm;
        size_t j = i + 1;
        for (; j < placed.size(); ++j) {
            const Placed& next = placed[j];
            if (next.page != first.page || next.yMm < lastY - 0.05 || next.yMm > lastY + kRowMm ||
                (goods.count(next.line) && next.line != first.line))
                break;
            block.append(next.text);
            lastY = next.yMm;
        }
        holes.push_back(out.size());
        out.append(QString());
        blocks.push_back(block);
        i = j;
    }
    std::sort(blocks.begin(), blocks.end(), [](const QStringList& a, const QStringList& b) {
        return a.join(QChar(0x1f)) < b.join(QChar(0x1f));
    });
    // Every block into a hole, from the last so the earlier holes stay put.
    for (size_t k = holes.size(); k-- > 0;) {
        out.removeAt(holes[k]);
        for (qsizetype t = blocks[k].size(); t-- > 0;)
            out.insert(holes[k], blocks[k][t]);
    }
    return out;
}

// The documents on one recorded print job: a job may carry several (a run
// of accounts, two page-file documents on a sheet). A document begins at
// its first page ("pagina 1 di", "Pag. 1 di", or a page-file heading with
// "pag. 1/"). A part the reader finds no heading in goes to *unread with its
// first texts.
std::vector<PaperDocument> ReadDocuments(const plat::RecordedDocument& d,
                                         QStringList* unread = nullptr) {
    static const QRegularExpression firstPage(
        QStringLiteral("^(?:pagina|Pag\\.) 1 di|\\bpag\\. 1/"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    std::vector<QList<plat::DrawnItem>> parts(1);
    QStringList layouts{QString()};
    for (const plat::DrawnItem& item : d.items) {
        const QRegularExpressionMatch m = item.kind == plat::DrawnItem::Text
                                              ? firstPage.match(item.text.trimmed())
                                              : QRegularExpressionMatch();
        if (m.hasMatch()) {
            // What stands on the mark's line before it, and a page-file
            // sheet's customer code on the line above, belong to the
            // document the mark begins (two documents may share a sheet).
            static const QRegularExpression code(QStringLiteral("^\\s*\\d{5}\\s*$"));
            QList<plat::DrawnItem> line;
            while (!parts.back().isEmpty() && parts.back().last().page == item.page &&
                   (std::abs(parts.back().last().yMm - item.yMm) < 0.05 ||
                    (code.match(parts.back().last().text).hasMatch() &&
                     item.yMm - parts.back().last().yMm < 8)))
                line.prepend(parts.back().takeLast());
            if (!parts.back().isEmpty()) {
                parts.emplace_back();
                layouts.append(QString());
            }
            parts.back() += line;
            layouts.back() = QString(m.captured(0)).replace(digits, QStringLiteral("#"));
        }
        parts.back().append(item);
    }
    // A few texts drawn above a document's page mark (the code line of a
    // page-file sheet, the date and number of the carrier's invoice) belong
    // to the document the mark begins.
    auto textsOf = [](const QList<plat::DrawnItem>& items) {
        QStringList texts;
        for (const plat::DrawnItem& item : items)
            if (item.kind == plat::DrawnItem::Text) texts.append(item.text.trimmed());
        return texts;
    };
    for (size_t p = 0; p + 1 < parts.size();) {
        const QStringList texts = textsOf(parts[p]);
        const bool small = texts.size() <= 3;
        // A few texts with a heading of their own stand apart, unless the
        // next part carries the same heading: they are its date and number.
        const auto heading = HeadingOf(texts);
        const auto next = HeadingOf(textsOf(parts[p + 1]));
        // A job's letterhead and heading drawn above its page mark (the
        // complete layout) belong to the document the mark begins when that
        // has no heading of its own.
        const bool headingAbove = p == 0 && layouts[0].isEmpty() && heading && !next;
        if ((!small && !headingAbove) || (heading && next && *heading != *next)) {
            ++p;
            continue;
        }
        parts[p + 1] = parts[p] + parts[p + 1];
        parts.erase(parts.begin() + qsizetype(p));
        layouts.removeAt(qsizetype(p));
    }
    std::vector<PaperDocument> out;
    for (size_t p = 0; p < parts.size(); ++p) {
        QStringList texts;
        for (const plat::DrawnItem& item : parts[p])
            if (item.kind == plat::DrawnItem::Text) texts.append(item.text.trimmed());
        const auto heading = HeadingOf(texts);
        if (!heading) {
            const QStringList shown = ComparedTexts(texts);
            if (unread && !shown.isEmpty())
                unread->append(shown.mid(0, 12).join(QStringLiteral(" | ")));
            continue;
        }
        PaperDocument doc;
        doc.kind = heading->first;
        doc.number = heading->second;
        doc.party = PartyIn(texts);
        doc.rows = RowsOf(parts[p]);
        doc.layout = layouts.value(qsizetype(p));
        doc.compared = doc.kind == QStringLiteral("DDT") || doc.kind == QStringLiteral("DS")
                           ? ComparedTransportTexts(parts[p])
                           : ComparedTexts(texts);
        doc.texts = texts;
        doc.items = parts[p];
        out.push_back(doc);
    }
    return out;
}

// A day-book row as the paper reader reads a row: the species and the
// weight ("ORATA 12,300").
QString PaperRowOf(const QString& species, const QString& weight) {
    bool ok = false;
    const double kg =
        QString(weight.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    static const QRegularExpression word(QStringLiteral("^[^\\s(]+"));
    return word.match(species.trimmed()).captured(0).toUpper() + QLatin1Char(' ') +
           (ok ? QString::number(kg, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','))
               : weight.trimmed());
}

// A day-book row as a document is made from it (SoldLine).
SoldLine SoldLineOf(const TextRow& row) {
    auto scaled = [](const QString& text, int scale) {
        return qint64(std::llround(
            QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() *
            scale));
    };
    static const QRegularExpression word(QStringLiteral("^[^\\s(]+"));
    SoldLine s;
    s.species = word.match(row.at(DayField::Species - 1).trimmed()).captured(0).toUpper();
    s.grams = scaled(row.at(DayField::Weight - 1), 1000);
    s.price = scaled(row.at(DayField::Price - 1), 100);
    s.rate = int(scaled(row.at(DayField::VatRate - 1), 1));
    return s;
}

// The weight of each species among paper rows ("ORATA 12,300"), one text
// per species in order: what a document's lines add up to, however a layout
// groups its rows into lines (by price, lot, rate or supplier).
QStringList WeightBySpecies(const QStringList& rows) {
    std::map<QString, qint64> grams;
    for (const QString& row : rows) {
        const QString weight = row.section(QLatin1Char(' '), -1);
        bool ok = false;
        const double kg = QString(weight).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        grams[row.section(QLatin1Char(' '), 0, -2)] += ok ? std::llround(kg * 1000) : -1;
    }
    QStringList out;
    for (const auto& [species, g] : grams)
        out.append(species + QLatin1Char(' ') + QString::number(g));
    return out;
}

// ---- the model of what was issued and the checker ------------------------------------------

// A document's key: the year, the kind and the number (numbers run through
// a year).
struct DocKey {
    QString year;
    QString kind;
    qint64 number = 0;
    bool operator<(const DocKey& o) const {
        return std::tie(year, kind, number) < std::tie(o.year, o.kind, o.number);
    }
};

QString KeyText(const DocKey& k) {
    return k.kind + QLatin1Char(' ') + QString::number(k.number) + QStringLiteral(" of ") + k.year;
}

// What the agent was shown and answered in one step.
struct Answers {
    // The questions (boxes with a choice) answered OK or Yes.
    QStringList okQuestions;
    // True when a question answered OK names a number of the kind from `low`
    // to `high` (a stored last number lowered from high to low).
    bool namedAnyOf(const QString& kind, qint64 low, qint64 high) const {
        for (qint64 n = low; n <= high && n < low + 10000; ++n)
            if (named(kind, n)) return true;
        return false;
    }
    // True when a question answered OK names the document: its kind's noun
    // and its number, alone or in a range ("DDT da 9 a 11").
    bool named(const QString& kind, qint64 number) const {
        for (const QString& q : okQuestions)
            if (QuestionNames(q, kind, number)) return true;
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
    if (kind == QStringLiteral("DDT") || kind == QStringLiteral("DS"))
        return DayField::TransportDocNumber;
    return DayField::InvoiceNumber;
}

// The counter a kind is numbered from.
QString CounterOf(const QString& kind) {
    return kind == QStringLiteral("DS") ? QStringLiteral("DDT") : kind;
}

// ---- the sales of a day ---------------------------------------------------------------------

// A sale as the agent typed it, in one text that compares whole: supplier,
// customer code, species (its first word, upper case), weight in grams and
// price in cents (negative for a credit note).
QString SaleText(const QString& supplier, const QString& code, const QString& species,
                 const QString& weight, const QString& price) {
    auto scaled = [](const QString& text, int scale) {
        bool ok = false;
        const double v =
            QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QString::number(qint64(std::llround(v * scale)))
                  : QStringLiteral("?") + text.trimmed();
    };
    static const QRegularExpression word(QStringLiteral("^[^\\s(]+"));
    const QString kind = word.match(species.trimmed()).captured(0).toUpper();
    return supplier.trimmed() + QStringLiteral(" | ") + code.trimmed() + QStringLiteral(" | ") +
           kind + QStringLiteral(" | ") + scaled(weight, 1000) + QStringLiteral(" g | ") +
           scaled(price, 100) + QStringLiteral(" c");
}

// The sales of day-book rows (fields 1 to 35 each), the placeholder row of
// an empty day left out; sorted, so that two lists compare as sets with
// their repeats.
QStringList SalesOf(const std::vector<QStringList>& rows) {
    QStringList out;
    for (const QStringList& f : rows) {
        if (f.size() < DayField::Price) continue;
        if (f[DayField::Supplier - 1].trimmed() == Vals().PlaceholderRowText) continue;
        out.append(SaleText(f[DayField::Supplier - 1], f[DayField::CustomerCode - 1],
                            f[DayField::Species - 1], f[DayField::Weight - 1],
                            f[DayField::Price - 1]));
    }
    out.sort();
    return out;
}

QStringList SalesInDayBook() {
    const TextTable& t = Data().DayBookTable;
    std::vector<QStringList> rows;
    for (int r = 1; r <= t.rowCount(); ++r) {
        QStringList f;
        for (int k = 1; k <= DayField::Price; ++k)
            f.append(t.at(k, r));
        rows.push_back(f);
    }
    return SalesOf(rows);
}

QStringList SalesInFile(const QString& path) {
    QStringList lines;
    if (!plat::ReadLines(path, &lines)) return {};
    std::vector<QStringList> rows;
    for (const QString& line : lines)
        rows.push_back(line.split(QLatin1Char('\t')));
    return SalesOf(rows);
}

// What one list of sales lacks and has more than another, for a report.
QString SalesDifference(const QStringList& expected, const QStringList& found) {
    QStringList missing = expected, extra;
    for (const QString& s : found)
        if (!missing.removeOne(s)) extra.append(s);
    QString out;
    if (!missing.isEmpty())
        out += QStringLiteral("\n    lost or changed: ") + missing.join(QStringLiteral("\n      "));
    if (!extra.isEmpty())
        out += QStringLiteral("\n    not typed so: ") + extra.join(QStringLiteral("\n      "));
    return out;
}

// ---- the model of what was issued and the checker ------------------------------------------

// The numbers a day file's line carries, by counter kind ("CV", "DDT",
// "FAT", "NAC"): a credit note's field 20 holds the invoice it corrects, and
// 9999 marks an account not numbered yet.
std::vector<std::pair<QString, qint64>> NumbersOfDayLine(const QString& line) {
    std::vector<std::pair<QString, qint64>> out;
    const QStringList f = line.split(QLatin1Char('\t'));
    // The day book reads the earlier layouts (20 and 21 fields a row), the
    // fields they lack empty.
    if (f.size() < 20) return out;
    const bool credit = f[DayField::Price - 1].trimmed().startsWith(QLatin1Char('-'));
    const QString kinds[] = {QStringLiteral("CV"), QStringLiteral("DDT"),
                             credit ? QStringLiteral("NAC") : QStringLiteral("FAT")};
    for (const QString& kind : kinds) {
        if (credit && kind == QStringLiteral("DDT")) continue;
        const auto n = NumberIn(f.value(FieldOf(kind) - 1));
        if (n && !(kind == QStringLiteral("CV") && *n == 9999)) out.push_back({kind, *n});
    }
    return out;
}

// The lines of a register of issued documents whose number reads: the
// kind, the number and every field of the line (kind, number, party,
// fingerprint, day, ...).
struct RegisterLine {
    QString kind;
    qint64 number = 0;
    QStringList fields;
};
std::vector<RegisterLine> RegisterLines(const QString& path) {
    std::vector<RegisterLine> out;
    QStringList lines;
    if (!plat::ReadLines(path, &lines)) return out;
    for (const QString& line : std::as_const(lines)) {
        QStringList f = line.split(QLatin1Char('\t'));
        bool ok = false;
        const qint64 n = f.value(1).toLongLong(&ok);
        if (f.size() >= 2 && ok) out.push_back({f[0], n, std::move(f)});
    }
    return out;
}

// The summaries of a folder of summaries that no longer count: a print cut
// short after its summaries were in place leaves a mark naming the summaries
// they replace, which the next start removes.
QSet<QString> SummariesToRemove(const QString& dir) {
    QSet<QString> out;
    for (const QString& mark :
         QDir(dir).entryList({QStringLiteral("*.da_togliere")}, QDir::Files)) {
        QStringList named;
        if (plat::ReadLines(dir + QLatin1Char('/') + mark, &named))
            for (const QString& n : std::as_const(named))
                if (!n.contains(QLatin1Char('/'))) out.insert(n.trimmed());
    }
    return out;
}

// The page files of a day's invoice folder that a note of a later print
// supersedes: "Ultima_stampa/<kind>_<code>_<agent>.txt" names another print
// of their document, or withdraws it. No listing counts them; the clean-up
// after the print, or the start after a kill, removes them. By file name,
// each with its note.
std::map<QString, QString> PagesSupersededByNotes(const QDir& dir) {
    std::map<QString, QString> out;
    for (const QString& f : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        // Customer, kind, number, day, agent, amount, page.
        const QStringList parts = f.chopped(4).split(QLatin1Char('_'));
        if (parts.size() != 7) continue;
        QStringList note;
        const QString noteName = QStringList{parts[1], parts[0], parts[4]}.join(QLatin1Char('_'));
        if (!plat::ReadLines(dir.filePath(QStringLiteral("Ultima_stampa/") + noteName.toUpper() +
                                          QStringLiteral(".txt")),
                             &note) ||
            note.isEmpty())
            continue;
        const QStringList latest = note[0].trimmed().chopped(4).split(QLatin1Char('_'));
        const bool withdrawn = note.value(1).trimmed() == QStringLiteral("ritirato");
        if (withdrawn || latest.mid(0, 6).join(QLatin1Char('_')).toUpper() !=
                             parts.mid(0, 6).join(QLatin1Char('_')).toUpper())
            out[f] = note.join(QLatin1Char(' '));
    }
    return out;
}

class IssuedModel {
public:
    // The broken rules found, each once by its rule and kind.
    std::vector<std::pair<QString, QString>> broken; // rule, detail
    // A rule that leaves the day's later steps meaningless broke: the day
    // stops.
    bool stop = false;

    void fail(const QString& rule, const QString& detail, bool stopDay = true) {
        if (stopDay) stop = true;
        for (const auto& [r, d] : broken)
            if (r == rule) return;
        broken.push_back({rule, detail});
    }

    // A step's answers: the numbers a question answered OK named may now
    // stand for other contents.
    void release(const Answers& a) {
        static const QRegularExpression nouns(
            QStringLiteral("cont[oi]\\s+vendita|\\bCV\\b|\\bDDT\\b|\\bds\\b|documento\\s+sanitario|"
                           "fattur[ae]|not[ae]\\s+di|\\bNA\\d"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression digits(QStringLiteral("\\b0*(\\d+)\\b"));
        for (const QString& q : a.okQuestions) {
            consented_.append(q);
            // A question about numbers already on paper says which kind of
            // document each is: "019 diventa 020" alone could be any.
            if (nouns.match(q).hasMatch()) continue;
            // A registry window's question about one of its entries ("Sostituire
            // / 0002 - Cooperativa ... / con i dati dei campi?") names the entry
            // by the party's code, no document.
            static const QRegularExpression entryQuestion(
                QStringLiteral("^(?:Sostituire|Eliminare)\\r?\\n.*\\r?\\n(?:con i dati dei "
                               "campi|dalla lista)\\?$"));
            if (entryQuestion.match(q).hasMatch()) continue;
            // A party's code ("(00111)", "(codice 00111)"), a row of the day
            // ("voce n. 5", "riga 0005") and a date ("del 14/12/2026", whose
            // day may equal a printed number of a party it names) are no
            // document's numbers.
            static const QRegularExpression notNumbers(
                QStringLiteral("\\((?:codice\\s+)?\\d+\\)|\\briga\\s+\\d+|\\bvoce\\s+n\\.\\s*\\d+|"
                               "\\b\\d{1,2}/\\d{1,2}/\\d{4}\\b"),
                QRegularExpression::CaseInsensitiveOption);
            auto it = digits.globalMatch(QString(q).remove(notNumbers));
            while (it.hasNext()) {
                const qint64 n = it.next().captured(1).toLongLong();
                for (const auto& [key, doc] : issued_)
                    if (key.number == n && q.contains(doc.party))
                        fail(QStringLiteral("a question about a printed number that does not "
                                            "name its kind: ") +
                                 key.kind,
                             KeyText(key) + QStringLiteral(" of ") + doc.party +
                                 QStringLiteral(": \"") +
                                 QString(q).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")) +
                                 QLatin1Char('"'));
            }
        }
        askedUnchanged_.clear();
        static const QRegularExpression otherRows(QStringLiteral("con righe diverse"));
        for (auto it = issued_.begin(); it != issued_.end(); ++it)
            if (a.named(it->first.kind, it->first.number)) {
                for (const QString& q : a.okQuestions)
                    if (otherRows.match(q).hasMatch() &&
                        QuestionNames(q, it->first.kind, it->first.number) &&
                        content_.count(it->first))
                        askedUnchanged_[it->first] = {texts_[it->first], content_[it->first]};
                released_.insert(it->first);
                texts_.erase(it->first);
            }
    }

    // True when a question answered OK named the number (the agent let it
    // stand for another document).
    bool consented(const QString& kind, qint64 number) const {
        Answers a;
        a.okQuestions = consented_;
        return a.named(kind, number);
    }

    // The party's record was changed in the registry: a value of it that a
    // layout leaves off the paper (a supplier's VAT number on most account
    // layouts) still makes a reprint ask, as a change of the document.
    void recordChanged(const QString& party) { recordChanged_.insert(party); }

    // The agent typed a last number on the start form for a line that could
    // not be read: what the file holds then is the agent's, not a step's.
    void takeCounters(const QString& folder) {
        counters_ = ReadCounters(folder + QStringLiteral("/_2020_ncv.txt"));
    }

    // Every number of a year printed so far may stand for other contents:
    // the program has lost what it knew of them (the register of issued
    // documents deleted).
    void forgetYear(const QString& year) {
        for (auto it = issued_.begin(); it != issued_.end(); ++it)
            if (it->first.year == year) {
                released_.insert(it->first);
                texts_.erase(it->first);
            }
    }

    // `content`: the fingerprint of the day-book rows the document was
    // printed from (empty: not known).
    void paper(const PaperDocument& d, const QString& year, const QByteArray& content = {}) {
        if (d.number < 0) return; // printed with no number: names nothing
        const DocKey key{year, d.kind, d.number};
        // A question that the document was printed before with other rows,
        // answered OK, about a document whose rows and whole text on paper
        // are those of its earlier print in this layout: a false alarm.
        // The register fingerprints the document as composed, whatever a
        // layout draws of it: a value some layouts leave off the paper still
        // asks when it changed, as a change of the document itself (a
        // transport document's prices and destination, which the old layout,
        // and the allergen layout for the destination, do not print: seed
        // 52; an invoice's VAT rates, of which the grid layouts
        // "Personalizzata 2" and "Completa" print only those with an amount:
        // seed 1107; an account's place, which the account layouts 0, 1 and
        // 5 have no line for: seed 117 of the days that spread the rates).
        // In those layouts the paper alone cannot tell.
        static const QRegularExpression hidesValues(
            QStringLiteral(" doc[12]$| complete1 | custom21$| frame[015]$"));
        const auto asked = askedUnchanged_.find(key);
        if (asked != askedUnchanged_.end() && !content.isEmpty() &&
            !recordChanged_.count(d.party) && !hidesValues.match(d.layout).hasMatch() &&
            asked->second.content == content) {
            const auto layout = asked->second.texts.find(d.layout);
            if (layout != asked->second.texts.end() && layout->second == d.compared)
                fail(QStringLiteral("a question about an unchanged document: ") + d.kind,
                     KeyText(key) + QStringLiteral(" for ") + d.party +
                         QStringLiteral(": the same rows and texts as its earlier print "
                                        "(layout \"%1\")")
                             .arg(d.layout));
        }
        if (!content.isEmpty()) content_[key] = content;
        const auto it = issued_.find(key);
        if (it != issued_.end() && !released_.count(key)) {
            const auto layout = texts_[key].find(d.layout);
            const QString difference = layout == texts_[key].end()
                                           ? QString()
                                           : FirstDifference(layout->second, d.compared);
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
            else if (!difference.isEmpty())
                fail(QStringLiteral("one number, two printed texts: ") + d.kind,
                     KeyText(key) + QStringLiteral(" for ") + d.party +
                         QStringLiteral(" printed again with another text: ") + difference);
        }
        issued_[key] = d;
        texts_[key][d.layout] = d.compared;
        released_.erase(key);
    }

    // The disk after a step. `sameYear`: the step stayed in the year it
    // began in (a new year starts its numbers again).
    // `settled`: no batch of file writes was cut short by a kill (the
    // next start finishes or undoes it, so its counters are not yet final).
    // Accounts numbered by hand: an account is a number, not a supplier's
    // rows (one supplier may have two, two suppliers one).
    bool manualAccounts = false;

    // `typedCounters`: the step opened a day on the start form, whose
    // boxes may raise a last number by hand.
    // `countersYear`: the year whose numbers the last-numbers file holds (a
    // day of an earlier year goes on from its own documents).
    void checkDisk(const QString& folder, const QString& dayKey, const Answers& a, bool sameYear,
                   bool settled, bool typedCounters, const QString& countersYear) {
        const QString year = dayKey.left(4);
        const std::map<QString, qint64> counters =
            ReadCounters(folder + QStringLiteral("/_2020_ncv.txt"));
        const std::map<QString, qint64> carried = carriedNumbers(folder, dayKey);
        for (const auto& [kind, value] : counters) {
            const auto before = counters_.find(kind);
            if (settled && sameYear && before != counters_.end() && value < before->second &&
                !a.namedAnyOf(kind, value, before->second))
                fail(QStringLiteral("counter went down without a question: ") + kind,
                     QStringLiteral("%1 -> %2").arg(before->second).arg(value));
            // A last number follows the documents: it rises only to a number
            // the year's rows or the register carry, never to one typed or
            // given and taken off again.
            const auto top = carried.find(kind);
            const auto during = carriedDuringStep_.find(kind);
            const qint64 highest =
                std::max(top == carried.end() ? 0 : top->second,
                         during == carriedDuringStep_.end() ? 0 : during->second);
            // While the year's register is named damaged every account the
            // day files carry counts, typed or printed (the program says so):
            // one typed above the last moves the counter once the agent let
            // the gap its question named be, and stays there when taken off.
            const bool typedAccountCounts = kind == QStringLiteral("CV") && a.named(kind, value) &&
                                            registerNamedDamaged(folder + QLatin1Char('/') + year);
            if (settled && sameYear && !typedCounters && before != counters_.end() &&
                value > before->second && value > highest && !typedAccountCounts)
                fail(QStringLiteral("counter raised above every number the documents carry: ") +
                         kind,
                     QStringLiteral("%1 -> %2, the highest carried %3")
                         .arg(before->second)
                         .arg(value)
                         .arg(highest),
                     false);
        }
        if (settled) counters_ = counters;
        carriedDuringStep_.clear();

        // The day file's numbers, by kind and party.
        QStringList lines;
        plat::ReadLines(folder + QStringLiteral("/") + year + QStringLiteral("/") + dayKey +
                            QStringLiteral(".txt"),
                        &lines);
        std::map<QString, std::set<qint64>> inDay;      // "kind|party" -> numbers
        std::map<QString, QStringList> rowsOf;          // "kind|party" -> "SPECIES 12,300"
        std::map<QString, std::set<QString>> partiesOf; // "kind number" -> parties
        for (const QString& line : lines) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < DayField::Count) continue;
            const bool credit = f[DayField::Price - 1].trimmed().startsWith(QLatin1Char('-'));
            const QString customer = KnownPartyOf(f[DayField::CustomerName - 1]);
            const QString supplier = f[DayField::Supplier - 1];
            const std::pair<QString, QString> owners[] = {
                {QStringLiteral("CV"), supplier},
                {QStringLiteral("DDT"), customer},
                {credit ? QStringLiteral("NAC") : QStringLiteral("FAT"), customer}};
            for (const auto& [kind, party] : owners) {
                // A credit note's field 20 holds the invoice it corrects.
                if (credit && kind == QStringLiteral("DDT")) continue;
                const QString k = kind + QLatin1Char('|') + party;
                rowsOf[k].append(PaperRowOf(f[DayField::Species - 1], f[DayField::Weight - 1]));
                const auto n = NumberIn(f[FieldOf(kind) - 1]);
                // 9999 marks an account not numbered yet.
                if (!n || (kind == QStringLiteral("CV") && (*n == 9999 || manualAccounts)))
                    continue;
                if (PastItsKindsHighest(kind, *n)) continue;
                inDay[k].insert(*n);
                partiesOf[kind + QLatin1Char(' ') + QString::number(*n)].insert(party);
            }
        }
        // One document, one number: the numbered rows of a party's document
        // of one kind carry one number, and a number one party.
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
        // Within the open day the program sees every row: no question lets
        // one number stand for two parties there.
        failShared(partiesOf, QStringLiteral("one number, two parties in the day file: "), dayKey,
                   true, false);
        for (const auto& [key, doc] : issued_) {
            if (key.year != year || released_.count(key)) continue;
            const auto counter = counters.find(CounterOf(key.kind));
            if (year == countersYear && counter != counters.end() && key.number > counter->second)
                fail(QStringLiteral("number on paper above the counter: ") + key.kind,
                     KeyText(key) + QStringLiteral(" with the counter at %1").arg(counter->second));
            if (doc.day != dayKey) continue;
            const QString k =
                (key.kind == QStringLiteral("DS") ? QStringLiteral("DDT") : key.kind) +
                QLatin1Char('|') + doc.party;
            // A document whose rows were all deleted has left the day; one
            // whose rows are still there carries its number on them (the
            // party's numbered rows hold it).
            bool rowsStay = false;
            for (const QString& row : doc.rows)
                if (rowsOf[k].contains(row)) rowsStay = true;
            if (!rowsStay || inDay[k].empty()) continue;
            if (!inDay[k].count(key.number))
                fail(QStringLiteral("number on paper not in the day file: ") + key.kind,
                     KeyText(key) + QStringLiteral(" of ") + doc.party);
        }
        checkSummaries(folder, dayKey);
        checkPageFiles(folder, dayKey, settled);
    }

    // The year's day files and its register together: a number of a kind
    // belongs to one day and one party (numbers run through the year), in
    // whichever day file carries it or the register holds it, whichever
    // machine numbered it. Checked after every step: the demo's days are
    // part of it. Does not stop the day.
    void checkYear(const QString& folder, const QString& year) {
        std::map<QString, std::set<QString>> owners; // "kind number" -> "day party"
        const QDir dir(folder + QLatin1Char('/') + year);
        for (const auto& [kind, n, f] :
             RegisterLines(dir.filePath(QStringLiteral("_Documenti_emessi.txt")))) {
            if (f.size() < 5 || n <= 0 || f[2].trimmed().isEmpty()) continue;
            if (kind == QStringLiteral("CV") && manualAccounts) continue;
            // The register names a customer by code, a supplier by name.
            QString party = f[2].trimmed();
            for (const Party& c : Customers())
                if (c.code == party) party = c.name;
            owners[kind + QLatin1Char(' ') + QString::number(n)].insert(f[4].trimmed() +
                                                                        QLatin1Char(' ') + party);
        }
        for (const QString& name :
             dir.entryList({QStringLiteral("????????.txt")}, QDir::Files, QDir::Name)) {
            QStringList lines;
            if (!plat::ReadLines(dir.filePath(name), &lines)) continue;
            const QString day = name.left(8);
            for (const QString& line : lines) {
                const QStringList f = line.split(QLatin1Char('\t'));
                if (f.size() < DayField::Count) continue;
                const bool credit = f[DayField::Price - 1].trimmed().startsWith(QLatin1Char('-'));
                const std::pair<QString, int> kinds[] = {
                    {QStringLiteral("CV"), DayField::Supplier},
                    {QStringLiteral("DDT"), DayField::CustomerName},
                    {credit ? QStringLiteral("NAC") : QStringLiteral("FAT"),
                     DayField::CustomerName}};
                for (const auto& [kind, partyField] : kinds) {
                    if (credit && kind == QStringLiteral("DDT")) continue;
                    const auto n = NumberIn(f[FieldOf(kind) - 1]);
                    if (!n || (kind == QStringLiteral("CV") && (*n == 9999 || manualAccounts)) ||
                        PastItsKindsHighest(kind, *n))
                        continue;
                    owners[kind + QLatin1Char(' ') + QString::number(*n)].insert(
                        day + QLatin1Char(' ') + KnownPartyOf(f[partyField - 1].trimmed()));
                }
            }
        }
        failShared(owners,
                   QStringLiteral("one number on two days or for two parties of the year: "), year,
                   false);
    }

    // Each number ("kind number") held by more than one owner breaks `rule`,
    // unless the agent let it stand for two where `consentCounts`.
    void failShared(const std::map<QString, std::set<QString>>& owners, const QString& rule,
                    const QString& where, bool stopDay, bool consentCounts = true) {
        for (const auto& [number, who] : owners) {
            const QString kind = number.section(QLatin1Char(' '), 0, 0);
            if (who.size() > 1 &&
                !(consentCounts &&
                  consented(kind, number.section(QLatin1Char(' '), 1).toLongLong())))
                fail(rule + kind,
                     number + QStringLiteral(" of ") + where + QStringLiteral(": ") +
                         QStringList(who.begin(), who.end()).join(QStringLiteral(", ")),
                     stopDay);
        }
    }

    // The numbers the documents carry now, in the middle of a step: a window
    // that numbers what it lists when it opens saves them with the counter,
    // and a command of the step may then renumber them lower.
    void noteCarriedNow(const QString& folder, const QString& dayKey) {
        for (const auto& [kind, number] : carriedNumbers(folder, dayKey))
            carriedDuringStep_[kind] = std::max(carriedDuringStep_[kind], number);
    }

    // The highest number of the kind ("FAT", "DDT"...) the year's
    // documents carry (carriedNumbers); 0 when none.
    qint64 highestCarried(const QString& folder, const QString& dayKey, const QString& kind) {
        const std::map<QString, qint64> top = carriedNumbers(folder, dayKey);
        const auto it = top.find(kind);
        return it == top.end() ? 0 : it->second;
    }
    // Whether the program names the year's register as damaged.
    static bool registerNamedDamaged(const QString& yearFolder) {
        for (const LedgerProblem& p : YearLedgerProblems(yearFolder))
            if (p.kind == LedgerProblem::Kind::RegisterDamaged) return true;
        return false;
    }
    // A day file rewritten with its name, size and time kept: the other
    // days are read again.
    void forgetOtherDays() { otherDaysOf_.clear(); }

private:
    std::map<QString, qint64> carriedDuringStep_;
    // The highest number of each counter's kind the documents carry: the
    // rows of the year's day files and the register of issued documents.
    // The other days' files are read once per day open.
    std::map<QString, qint64> carriedNumbers(const QString& folder, const QString& dayKey) {
        const QString year = dayKey.left(4);
        auto fromDay = [](const QString& path, std::map<QString, qint64>* top) {
            QStringList lines;
            if (!plat::ReadLines(path, &lines)) return;
            for (const QString& line : lines)
                for (const auto& [kind, n] : NumbersOfDayLine(line))
                    (*top)[kind] = std::max((*top)[kind], n);
        };
        // Read again when a day file came, went or changed meanwhile (a day
        // brought in with "Copia da.." while the open day stays).
        const QDir dir(folder + QLatin1Char('/') + year);
        const QFileInfoList days =
            dir.entryInfoList({QStringLiteral("????????.txt")}, QDir::Files, QDir::Name);
        QString readFor = dayKey;
        for (const QFileInfo& d : days)
            if (d.fileName().left(8) != dayKey)
                readFor += QStringLiteral("|%1 %2 %3")
                               .arg(d.fileName())
                               .arg(d.size())
                               .arg(d.lastModified().toMSecsSinceEpoch());
        if (otherDaysOf_ != readFor) {
            otherDaysOf_ = readFor;
            otherDays_.clear();
            for (const QFileInfo& d : days)
                if (d.fileName().left(8) != dayKey) fromDay(d.filePath(), &otherDays_);
        }
        std::map<QString, qint64> top = otherDays_;
        fromDay(folder + QLatin1Char('/') + year + QLatin1Char('/') + dayKey +
                    QStringLiteral(".txt"),
                &top);
        for (const RegisterLine& r : RegisterLines(folder + QLatin1Char('/') + year +
                                                   QStringLiteral("/_Documenti_emessi.txt")))
            top[r.kind] = std::max(top[r.kind], r.number);
        return top;
    }
    QString otherDaysOf_;
    std::map<QString, qint64> otherDays_;
    // What each document was printed from, and the documents a question
    // of this step said were printed with other rows, as they were.
    std::map<DocKey, QByteArray> content_;
    struct Earlier {
        std::map<QString, QStringList> texts;
        QByteArray content;
    };
    std::map<DocKey, Earlier> askedUnchanged_;
    std::set<QString> recordChanged_;

    std::map<DocKey, PaperDocument> issued_;
    std::map<DocKey, std::map<QString, QStringList>> texts_; // by layout
    std::set<DocKey> released_;
    std::map<QString, qint64> counters_;
    QStringList consented_; // every question answered OK

    bool releasedOrUnprinted(const QString& year, const QString& kind, qint64 number) const {
        const DocKey k{year, kind, number};
        return released_.count(k) || !issued_.count(k);
    }

    // One summary file per account number of the year, whatever its date,
    // and it names the supplier the account was printed for; one live
    // summary per supplier of the day.
    void checkSummaries(const QString& folder, const QString& dayKey) {
        const QString year = dayKey.left(4);
        const QString dir = folder + QStringLiteral("/") + year + QStringLiteral("/CV_NO");
        const QStringList files =
            QDir(dir).entryList({QStringLiteral("????????.txt")}, QDir::Files, QDir::Name);
        std::map<QString, std::vector<qint64>> bySupplier;
        std::map<qint64, QStringList> byNumber;
        const QSet<QString> superseded = SummariesToRemove(dir);
        for (const QString& f : files) {
            if (superseded.contains(f)) continue;
            QStringList lines;
            if (!plat::ReadLines(dir + QLatin1Char('/') + f, &lines) || lines.isEmpty()) continue;
            const qint64 number = f.mid(4, 4).toLongLong();
            byNumber[number].append(f);
            if (f.left(4) != dayKey.mid(4)) continue;
            bySupplier[lines[0]].push_back(number);
            const auto it = issued_.find({year, QStringLiteral("CV"), number});
            if (it != issued_.end() && !released_.count(it->first) && it->second.party != lines[0])
                fail(QStringLiteral("summary file of another supplier"),
                     f + QStringLiteral(" names ") + lines[0] + QStringLiteral(", paper ") +
                         it->second.party);
        }
        for (const auto& [number, names] : byNumber)
            if (names.size() > 1 && issued_.count({year, QStringLiteral("CV"), number}))
                fail(QStringLiteral("two summary files for one account number"),
                     QStringLiteral("CV %1: ").arg(number) + names.join(QStringLiteral(", ")));
        for (const auto& [supplier, numbers] : bySupplier) {
            int live = 0;
            for (qint64 n : numbers)
                if (!released_.count({year, QStringLiteral("CV"), n})) ++live;
            if (live > 1 && !manualAccounts) {
                QStringList n;
                for (qint64 v : numbers)
                    n.append(QString::number(v));
                fail(QStringLiteral("two summary files for one supplier's account"),
                     supplier + QStringLiteral(": ") + n.join(QStringLiteral(", ")));
            }
        }
    }

    // One set of page files per invoice or credit note: a customer's kind
    // under one number, a number under one customer. A kill between a
    // print's pages and the removal of the pages they replace leaves both
    // until the next start (`settled` false): the notes of the latest prints
    // say which stand, as every listing of the folder reads them.
    void checkPageFiles(const QString& folder, const QString& dayKey, bool settled) {
        const QString year = dayKey.left(4);
        const QString dir = folder + QStringLiteral("/%1_fat/%2").arg(year, dayKey);
        const std::map<QString, QString> superseded =
            settled ? std::map<QString, QString>() : PagesSupersededByNotes(QDir(dir));
        std::map<QString, std::set<qint64>> numbersOf; // "code kind"
        std::map<QString, std::set<QString>> codesOf;  // "kind number"
        for (const QString& f : QDir(dir).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            if (superseded.count(f)) continue;
            const QStringList parts = f.split(QLatin1Char('_'));
            if (parts.size() < 4) continue;
            const auto n = NumberIn(parts[2]);
            if (!n) continue;
            const QString kind = parts[1];
            if (releasedOrUnprinted(year, kind, *n) && issued_.count({year, kind, *n})) continue;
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

// ---- the counters held to the documents ------------------------------------------------------

// A last number stands no higher than the numbers the documents carry run
// without a gap from where the day began (the year's day files' rows and
// the register), unless the agent let a gap be: a gap question answered OK
// ("Il numero di fattura 999 lascia vuoti i numeri 15–998"), a number typed
// on the start form, a day brought in from another machine. A slip of
// typing that moved a counter where no document is, without a question,
// leaves it above.
class CounterCeiling {
public:
    // The counters as they are now are the agent's (a fresh folder, a
    // start form, a kill that left a group half done).
    void takeAsTheAgents(const QString& folder) {
        for (const auto& [kind, value] : ReadCounters(folder + QStringLiteral("/_2020_ncv.txt")))
            allowed_[kind] = std::max(allowed_[kind], value);
    }
    void forget() {
        allowed_.clear();
        given_.clear();
    }
    // A number a window's list gave a document, kept or not.
    void noteGiven(const QString& kind, qint64 number) { given_[kind].insert(number); }
    // Numbers the agent brought in: they are documents.
    void allow(const QString& kind, qint64 number) {
        allowed_[kind] = std::max(allowed_[kind], number);
    }

    // After a step: the gaps the agent let be, the numbers carried from
    // the allowed ones on, then every counter checked. `openRows` are the
    // open day's rows as day file lines, saved or not. Gives the broken
    // rule's detail, or nothing.
    std::optional<QString> check(const QString& folder, const QString& year,
                                 const QStringList& okQuestions, const QStringList& openRows) {
        static const QRegularExpression gap(
            QStringLiteral("(?:Il numero|I numeri) di (fattura|nota di accredito|conto vendita|DDT)"
                           " (?:da )?(\\d+)(?: a (\\d+))? lascia"));
        const std::map<QString, QString> kindOf = {
            {QStringLiteral("fattura"), QStringLiteral("FAT")},
            {QStringLiteral("nota di accredito"), QStringLiteral("NAC")},
            {QStringLiteral("conto vendita"), QStringLiteral("CV")},
            {QStringLiteral("DDT"), QStringLiteral("DDT")}};
        for (const QString& q : okQuestions) {
            const QRegularExpressionMatch m = gap.match(q);
            if (!m.hasMatch()) continue;
            const QString last = m.captured(3).isEmpty() ? m.captured(2) : m.captured(3);
            allow(kindOf.at(m.captured(1)), last.toLongLong());
        }
        const std::map<QString, std::set<qint64>> carried = carriedSets(folder, year);
        for (const auto& [kind, numbers] : carried)
            given_[kind].insert(numbers.begin(), numbers.end());
        for (const QString& line : openRows)
            for (const auto& [kind, n] : NumbersOfDayLine(line))
                given_[kind].insert(n);
        // A number once given to a row or in a window's list and gone with
        // it (the row deleted, its customer changed, another document of the
        // list printed or confirmed first and the list's numbers not kept)
        // is a lost document, not a slip: the numbers after it, still
        // carried, stay the documents' own. Only a number the documents
        // carry now can be the last.
        for (const auto& [kind, numbers] : carried) {
            qint64& a = allowed_[kind];
            const std::set<qint64>& given = given_[kind];
            for (qint64 probe = a + 1; numbers.count(probe) || given.count(probe); ++probe)
                if (numbers.count(probe)) a = probe;
        }
        for (const auto& [kind, value] : ReadCounters(folder + QStringLiteral("/_2020_ncv.txt")))
            if (value > allowed_[kind])
                return QStringLiteral("%1 at %2: the documents run without a gap to %3, and no "
                                      "question let the numbers between go")
                    .arg(kind)
                    .arg(value)
                    .arg(allowed_[kind]);
        return std::nullopt;
    }

private:
    std::map<QString, qint64> allowed_;
    // Every number a row carried at some step, saved or not.
    std::map<QString, std::set<qint64>> given_;

    // Every number of each counter's kind the year's day files' rows and
    // its register carry.
    static std::map<QString, std::set<qint64>> carriedSets(const QString& folder,
                                                           const QString& year) {
        std::map<QString, std::set<qint64>> out;
        const QDir dir(folder + QLatin1Char('/') + year);
        for (const QString& name :
             dir.entryList({QStringLiteral("????????.txt")}, QDir::Files, QDir::Name)) {
            QStringList lines;
            if (!plat::ReadLines(dir.filePath(name), &lines)) continue;
            for (const QString& line : lines)
                for (const auto& [kind, n] : NumbersOfDayLine(line))
                    out[kind].insert(n);
        }
        for (const RegisterLine& r :
             RegisterLines(dir.filePath(QStringLiteral("_Documenti_emessi.txt"))))
            out[r.kind].insert(r.number);
        return out;
    }
};

// The numbers the invoice and accounts windows' lists hold as each window
// closes or a kill drops it: numbers the program gave documents, whether
// the agent kept them or not. A list numbered again before it closes gave
// only its last numbers: the ones it dropped ask the gap question.
class ListNumbersWatch : public QObject {
public:
    explicit ListNumbersWatch(CounterCeiling& ceiling) : ceiling_(ceiling) {}

    // The windows still open, as a kill or a check finds them.
    void noteOpenWindows() {
        if (FormLoaded<ZFatture>()) noteWindow(&TheForm<ZFatture>());
        if (FormLoaded<ZFattureQUBEX>()) noteWindow(&TheForm<ZFattureQUBEX>());
        if (FormLoaded<Zvendita>()) noteWindow(&TheForm<Zvendita>());
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Hide && e->type() != QEvent::Close) return false;
        noteWindow(o);
        return false;
    }

private:
    CounterCeiling& ceiling_;

    void noteWindow(QObject* o) {
        if (auto* f = qobject_cast<ZFatture*>(o))
            note(f->InvoiceEntries, f->CreditNoteEntries);
        else if (auto* q = qobject_cast<ZFattureQUBEX*>(o))
            note(q->InvoiceEntries, q->CreditNoteEntries);
        else if (auto* z = qobject_cast<Zvendita*>(o))
            noteColumn(z->ConsignmentAccountList, AccountColumn::Number, QStringLiteral("CV"));
    }

    void note(const TextTable& invoices, const TextTable& notes) {
        noteColumn(invoices, EntryField::Number, QStringLiteral("FAT"));
        noteColumn(notes, EntryField::Number, QStringLiteral("NAC"));
    }
    void noteColumn(const TextTable& t, int column, const QString& kind) {
        if (t.fieldCount() < column) return;
        for (int r = 1; r <= t.rowCount(); ++r) {
            const auto n = NumberIn(t.at(column, r));
            if (n && !(kind == QStringLiteral("CV") && *n == 9999)) ceiling_.noteGiven(kind, *n);
        }
    }
};

// ---- the random driver ---------------------------------------------------------------------

// Whether a file holds document numbers the counters are held to: the
// last-numbers file, the register of issued documents, a day file.
bool HoldsNumbers(const QString& path) {
    static const QRegularExpression day(QStringLiteral("^\\d{8}\\.txt$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QFileInfo file(path);
    const QString name = file.fileName();
    return name.compare(QStringLiteral("_2020_ncv.txt"), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("_Documenti_emessi.txt"), Qt::CaseInsensitive) == 0 ||
           (day.match(name).hasMatch() && name.startsWith(file.dir().dirName()));
}

// The documents a register of issued documents holds, each as its kind,
// number, party and day joined by tabs (a damaged line left out).
std::set<QString> RegisteredDocuments(const QString& path) {
    std::set<QString> out;
    for (const auto& [kind, n, f] : RegisterLines(path))
        if (f.size() >= 5 && n > 0 && !f[2].trimmed().isEmpty())
            out.insert(QStringList{kind, f[1], f[2].trimmed(), f[4]}.join(QLatin1Char('\t')));
    return out;
}

// A day-file line of a sale numbered on another machine: ORATA 2,000 kg at
// 9,00 with its transport document, invoice and account numbers.
QString SoldElsewhere(int row, const Party& customer, const QString& supplier, qint64 transport,
                      qint64 invoice, const QString& account) {
    QStringList f(DayField::Count);
    f[DayField::RowNumber - 1] = QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0'));
    f[DayField::Supplier - 1] = supplier;
    f[DayField::CustomerName - 1] = customer.name;
    f[DayField::CustomerCode - 1] = customer.code;
    f[DayField::Species - 1] = QStringLiteral("ORATA");
    f[DayField::Weight - 1] = QStringLiteral("2,000");
    f[DayField::Price - 1] = QStringLiteral("9,00");
    f[DayField::VatRate - 1] = QStringLiteral("10");
    f[DayField::AccountNumber - 1] = account;
    f[DayField::TransportDocNumber - 1] =
        QStringLiteral("%1").arg(transport, 3, 10, QLatin1Char('0'));
    f[DayField::InvoiceNumber - 1] = QStringLiteral("%1").arg(invoice, 5, 10, QLatin1Char('0'));
    return f.join(QLatin1Char('\t'));
}

// Checks of faults the program was mended for run unless their switch is
// set to 0: VELMO_RANDOM_PRINT_FAULTS (a document recorded issued that
// never reached paper), VELMO_RANDOM_LEDGER_FAULTS (the year's index of day
// files taken for the truth; a day brought in whose numbers clash with
// this machine's copied without a word; a day file that cannot be read
// passed over) and VELMO_RANDOM_START_FAULTS (a disk fault kept over a
// start of the program at the start form, whose failed write of the last
// numbers is told).
bool SwitchedOff(const char* name) {
    return qEnvironmentVariable(name) == QLatin1String("0");
}

int EnvInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok ? v : fallback;
}

// The days the agent works, one after another: two in December, the last
// of the year and the first working day of the next.
const char* const kDays[] = {"20261214", "20261215", "20261231", "20270102"};

QDate DateOf(const QString& dayKey) {
    return QDate::fromString(dayKey, QStringLiteral("yyyyMMdd"));
}

// The code of a button of a shown message box.
int AnswerCode(QMessageBox::StandardButton b) {
    switch (b) {
    case QMessageBox::Ok:
        return plat::vbOK;
    case QMessageBox::Yes:
        return plat::vbYes;
    case QMessageBox::No:
        return plat::vbNo;
    case QMessageBox::Retry:
        return plat::vbRetry;
    case QMessageBox::Abort:
        return plat::vbAbort;
    case QMessageBox::Ignore:
        return plat::vbIgnore;
    default:
        return plat::vbCancel;
    }
}

class RandomDays : public StartFixture, public ::testing::WithParamInterface<int> {
protected:
    QString dayKey = QString::fromLatin1(kDays[0]);
    std::mt19937 rng;
    IssuedModel model;
    CounterCeiling ceiling;
    ListNumbersWatch listNumbers{ceiling};
    QStringList steps; // what the day did, step by step
    int paperSeen = 0; // documents of the paper already read
    int okPrefix = 0;  // this step's boxes answered OK before the rest are cancelled

    // The other way a step is answered: OK up to question `cancelAt`,
    // Cancel there, and every later box with its default button, as an
    // agent who pressed Cancel once and then Enter at each box.
    bool cancelThenDefaults = false;
    int cancelAt = 0;
    int questionsSeen = 0;
    QList<int> lookedAnswers; // the answer given to each message box, in order

    // The sales of each day as the agent typed, corrected and deleted them:
    // those the day file holds and those the day book holds.
    struct DaySales {
        QStringList saved, live;
        // What the file held before its last change: a start that cannot
        // finish a group a kill left half written (one of its files gone
        // meanwhile) puts the whole group back to it.
        QStringList earlier;
    };
    std::map<QString, DaySales> sales;
    // The step's sales as the agent meant them (none: the step changes no
    // sale); what was asked or refused may leave them as they were.
    std::optional<QStringList> meant;
    bool reloaded = false; // the day was read again from its file
    bool sameYear = true;  // the step stayed in its year
    bool killed = false;   // the step was stopped by a kill
    // A register damaged and left so for the steps that follow (prints,
    // copies, saves, starts): the file and the agent's copy of it.
    struct DamagedRegister {
        QString path;
        QByteArray copy;
        QString how;
    };
    std::optional<DamagedRegister> damagedRegister;
    // The start form asked whether to take a damaged register as it is.
    bool takeRegisterAsked = false;
    bool closing = false; // the step closes the day
    // The party the agent chose a document for in this step ("" none), and
    // the kinds it may be printed as.
    QString chosenParty;
    QStringList chosenKinds;
    // The files a preview must leave as they were.
    std::optional<QStringList> beforePreview;

    // A number typed for the chosen party that another party's rows carry:
    // the step must refuse it before any question, naming the other party,
    // and leave the day file, the counters and the register as they were.
    struct Refusal {
        QString kind;
        qint64 number = 0;
        QStringList others; // the parties whose rows carry it (names, codes)
        QByteArray dayFile, counters, register_;
        bool files = true; // no save of the day follows in the step
    };
    std::optional<Refusal> refusal;

    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString countersFile() const { return folder + QStringLiteral("/_2020_ncv.txt"); }

    void expectRefusal(const QString& kind, qint64 number, int field, int partyField) {
        Refusal r;
        r.kind = kind;
        r.number = number;
        const TextTable& t = Data().DayBookTable;
        for (int row = 1; row <= t.rowCount(); ++row) {
            // A credit note's transport field holds no transport document.
            if (field == DayField::TransportDocNumber &&
                t.at(DayField::Price, row).trimmed().startsWith(QLatin1Char('-')))
                continue;
            const auto n = NumberIn(t.at(field, row));
            const QString party = t.at(partyField, row).trimmed();
            // A customer renamed by the days is the same party.
            if (n && *n == number && KnownPartyOf(party) != KnownPartyOf(chosenParty) &&
                !r.others.contains(party)) {
                r.others << party;
                if (partyField == DayField::CustomerName)
                    r.others << t.at(DayField::CustomerCode, row).trimmed();
            }
        }
        r.dayFile = bytesOf(dayFile());
        r.counters = bytesOf(countersFile());
        r.register_ = bytesOf(registerFile());
        if (!r.others.isEmpty()) refusal = r;
    }

    // A command of one window whose question the agent may cancel: Cancel
    // at any of its questions, with nothing printed, leaves the day file,
    // the counters and the register as they were.
    struct CancelLeaves {
        QByteArray dayFile, counters, register_;
    };
    std::optional<CancelLeaves> cancelLeaves;

    void expectCancelLeavesFiles() {
        cancelLeaves =
            CancelLeaves{bytesOf(dayFile()), bytesOf(countersFile()), bytesOf(registerFile())};
    }

    void checkCancelLeaves(const std::vector<PaperDocument>& printed) {
        if (!cancelLeaves || killed || !printed.empty()) return;
        bool cancelled = false;
        int index = 0;
        for (const plat::ShownBox& b : DialogScript::log()) {
            if (b.kind != plat::ShownBox::Message) continue;
            const int style = b.buttons & 0x7;
            const int answer = answerOf(index++, style);
            if (style != plat::vbOKOnly && answer == plat::vbCancel) cancelled = true;
        }
        if (!cancelled) return;
        QStringList changed;
        if (bytesOf(dayFile()) != cancelLeaves->dayFile) changed << QStringLiteral("the day file");
        if (bytesOf(countersFile()) != cancelLeaves->counters)
            changed << QStringLiteral("the counters");
        if (bytesOf(registerFile()) != cancelLeaves->register_)
            changed << QStringLiteral("the register");
        if (!changed.isEmpty())
            model.fail(QStringLiteral("a cancelled command changed the files"),
                       changed.join(QStringLiteral(", ")) + QStringLiteral(" changed after: ") +
                           askedQuestions().join(QStringLiteral(" / ")));
    }

    // What an accounts window finds as it opens: the day file, the counters
    // and the day book (its rows and their order) as they were before it
    // was opened. Opening asks nothing, so it changes none of them; the
    // window numbers, dates and sorts its own list.
    struct BeforeOpening {
        QByteArray dayFile, counters;
        TextTable book;
    };
    std::optional<BeforeOpening> beforeOpening;

    void expectQuietOpening() {
        beforeOpening =
            BeforeOpening{bytesOf(dayFile()), bytesOf(countersFile()), Data().DayBookTable};
    }

    // The editor's accounts command (F3): the window it opens, automatic
    // (Zvendita) or numbered by hand (Zgemmit), is held to open without
    // changing the day, then `act` works in it and the window is closed.
    template <class Window>
    void inAccountsWindow(Edita& e, const QString& name, std::function<void(Window*)> act) {
        expectQuietOpening();
        DialogScript::modal([this, name, act](QWidget* w) {
            auto* z = qobject_cast<Window*>(w);
            if (!z) return;
            checkQuietOpening(name);
            act(z);
            z->close();
        });
        e.Command16_Click();
    }

    // Called as the window is shown, before any command of the agent.
    void checkQuietOpening(const QString& window) {
        if (!beforeOpening) return;
        const BeforeOpening before = *beforeOpening;
        beforeOpening.reset();
        if (!answers().okQuestions.isEmpty()) return;
        QStringList changed;
        if (bytesOf(dayFile()) != before.dayFile) changed << QStringLiteral("the day file");
        if (bytesOf(countersFile()) != before.counters) changed << QStringLiteral("the counters");
        if (!(Data().DayBookTable == before.book)) changed << QStringLiteral("the day book");
        if (!changed.isEmpty())
            model.fail(QStringLiteral("a window changed the day as it opened, asking nothing"),
                       window + QStringLiteral(": ") + changed.join(QStringLiteral(", ")));
    }

    // The refusal the step was to make, checked after it.
    void checkRefusal(const std::vector<PaperDocument>& printed) {
        if (!refusal || killed) return;
        const Refusal& r = *refusal;
        const QString what =
            QStringLiteral("%1 %2 for %3").arg(r.kind).arg(r.number).arg(chosenParty);
        for (const PaperDocument& d : printed)
            if (d.number == r.number &&
                (d.kind == r.kind ||
                 (r.kind == QStringLiteral("DDT") && d.kind == QStringLiteral("DS"))) &&
                d.party == KnownPartyOf(chosenParty))
                model.fail(QStringLiteral("another party's number printed: ") + r.kind,
                           what + QStringLiteral(" went to paper"));
        // The refusal comes before any question: a question answered first
        // would have asked about a number the command cannot give.
        bool named = false;
        QString askedFirst;
        for (const plat::ShownBox& b : DialogScript::log()) {
            if (b.kind != plat::ShownBox::Message || named) continue;
            for (const QString& o : r.others)
                if (!o.isEmpty() && b.text.contains(o)) named = true;
            if (!named && (b.buttons & 0x7) != plat::vbOKOnly && askedFirst.isEmpty())
                askedFirst = b.text;
        }
        if (named && !askedFirst.isEmpty())
            model.fail(QStringLiteral("another party's number refused only after a question: ") +
                           r.kind,
                       what + QStringLiteral(", asked first: \"") +
                           askedFirst.replace(QStringLiteral("\r\n"), QStringLiteral(" / ")) +
                           QLatin1Char('"'),
                       false);
        if (!named)
            model.fail(QStringLiteral("another party's number not refused naming that party: ") +
                           r.kind,
                       what + QStringLiteral(", carried by ") +
                           r.others.join(QStringLiteral(", ")) + QStringLiteral("; shown: ") +
                           DialogScript::messages().join(QStringLiteral(" || ")).left(600),
                       false);
        if (!r.files) return;
        if (bytesOf(registerFile()) != r.register_ || bytesOf(countersFile()) != r.counters)
            model.fail(QStringLiteral("a refused number changed the register or the counters: ") +
                           r.kind,
                       what);
        if (bytesOf(dayFile()) != r.dayFile)
            model.fail(QStringLiteral("a refused number changed the day file: ") + r.kind, what);
    }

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
        DialogScript::setShownHandler([this](const plat::ShownBox& b) {
            noteGapQuestion(b);
            if (b.text.contains(QStringLiteral("è segnato come danneggiato dal")))
                takeRegisterAsked = true;
        });
        qApp->installEventFilter(&listNumbers);
    }

    void TearDown() override {
        qApp->removeEventFilter(&listNumbers);
        plat::AtomicBatch::SetStepHook({});
        plat::AtomicBatch::SetWriteHook({});
        unloadAll();
        DialogScript::clear();
        DialogScript::setShownHandler({});
        DialogScript::setUnscriptedHandler([](const plat::ShownBox& b) {
            ADD_FAILURE() << "box shown with no scripted answer: \"" << b.text.toStdString()
                          << "\"";
        });
        StartFixture::TearDown();
        plat::ResetPrinters();
    }

    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); }
    bool chance(int percent) { return pick(100) < percent; }

    // The kills just after a write draw from a generator of their own, so
    // that a day's steps stay those its seed gave before they were added.
    struct Draws {
        std::mt19937 rng;
        int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); }
        bool chance(int percent) { return pick(100) < percent; }
    } afterKills;
    // Days that cross the year (yearDay) draw their year steps from a
    // generator of their own too.
    Draws years;
    bool yearDay = false;
    // What the agent does outside the program's windows (day files copied,
    // changed or removed by hand, a day brought in with no day open, Cancel
    // at the start form) draws from a generator of its own as well.
    Draws outside;
    const bool ledgerFaults = !SwitchedOff("VELMO_RANDOM_LEDGER_FAULTS");
    const bool printFaults = !SwitchedOff("VELMO_RANDOM_PRINT_FAULTS");
    const bool startFaults = !SwitchedOff("VELMO_RANDOM_START_FAULTS");

    QString year() const { return dayKey.left(4); }
    QString dayFile() const {
        return folder + QLatin1Char('/') + year() + QLatin1Char('/') + dayKey +
               QStringLiteral(".txt");
    }
    QString registerFile() const {
        return folder + QLatin1Char('/') + year() + QStringLiteral("/_Documenti_emessi.txt");
    }

    // Every window gone, as at the program's end or a kill.
    void unloadAll() {
        listNumbers.noteOpenWindows();
        UnloadForm<ZFatture>();
        UnloadForm<ZFattureQUBEX>();
        UnloadForm<Zvendita>();
        UnloadForm<Zgemmit>();
        UnloadForm<Zsani>();
        UnloadForm<Zsani1R>();
        UnloadForm<NotaAcc>();
        StartFixture::TearDown();
    }

    // The recording printer the paper is read from. A start of the program
    // forgets the printers (resetProgramState), so every start installs it
    // again: without it a day after a restart would print on the system's
    // printers and no paper of it would be read.
    void usePaper() {
        plat::TestPrinter paper;
        paper.name = kPaper;
        plat::UseTestPrinters({paper}, kPaper + QStringLiteral(",winspool,LPT1:"), false);
        paperSeen = int(plat::TestPrinterDocuments(kPaper).size());
    }

    // The system's date: the latest day worked so far (the program opens no
    // day after today). A day of an earlier year opened again in the new one
    // leaves today where it is.
    QString todayKey;
    void setToday() {
        if (dayKey > todayKey) todayKey = dayKey;
        SetSystemDate(DateOf(todayKey));
        Vals().Today = DateOf(todayKey);
    }

    // The year whose numbers the last-numbers file holds: the latest year
    // folder not after today's (today's when there is none).
    QString countersYear() const {
        QString latest;
        for (const QString& y : QDir(folder).entryList({QStringLiteral("????")}, QDir::Dirs))
            if (y.toInt() > 0 && y <= todayKey.left(4) && y > latest) latest = y;
        return latest.isEmpty() ? todayKey.left(4) : latest;
    }

    // A fresh copy of the demo folder, the program started on it and the day
    // opened. Some days the agent numbers accounts by hand or invoices with
    // the carrier's window.
    void freshFolder() {
        unloadAll();
        resetProgramState();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        CopyFolder(QStringLiteral(VELMO_DEMO_DIR), folder);
        dayKey = QString::fromLatin1(kDays[0]);
        todayKey.clear();
        setToday();
        usePaper();
        model = IssuedModel();
        damagedRegister.reset();
        takeRegisterAsked = false;
        // The demo's counters in the fresh folder are the agent's, and only
        // they: the folder's path is the last day's, its documents are not.
        ceiling.forget();
        ceiling.takeAsTheAgents(folder);
        ceilingFolder = folder;
        sales.clear();
        steps.clear();
        const bool manual = chance(25), carrier = chance(25), restaurants = chance(30);
        model.manualAccounts = manual;
        if (manual || carrier || restaurants) {
            const QString ini = folder + QStringLiteral("/Velmor_2020.ini");
            QStringList lines;
            plat::ReadLines(ini, &lines);
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].trimmed().startsWith(QLatin1Char('['))) {
                    // Numbers typed by hand need the account boxes shown
                    // and editable.
                    if (manual)
                        lines.insert(i + 1, QStringLiteral("FlagCVManuale=-1\r\nFlagModificaCV=-1"
                                                           "\r\nFlagCaselleCV=-1"));
                    if (carrier) lines.insert(i + 1, QStringLiteral("FlagFatQubex=-1"));
                    if (restaurants) lines.insert(i + 1, QStringLiteral("FlagRistoranti=-1"));
                    break;
                }
            plat::WriteLines(ini, lines);
            steps.append(QStringLiteral("the settings: %1%2%3")
                             .arg(manual ? "accounts numbered by hand " : "",
                                  carrier ? "invoices with the carrier's window " : "",
                                  restaurants ? "restaurants" : ""));
        }
        spreadVatRates();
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

    // The day chosen on the start form, then "&Continua ...". Now and then
    // the agent types a last number in one of the form's number boxes.
    void openTheDay() {
        B_Inizio& f = choose(dayKey.mid(6), DateOf(dayKey).month() - 1, year());
        int typedBox = -1, typed = 0;
        if (chance(12)) {
            QLineEdit* const boxes[] = {f.Text2, f.Text4, f.Text5, f.Text6};
            const char* const names[] = {"Ultimo NCV", "Ultimo NA", "Ultima FAT", "Ultimo DDT"};
            const int k = pick(4);
            if (boxes[k]->isEnabled()) {
                const int shown = boxes[k]->text().trimmed().toInt();
                typed = chance(50) ? shown + 1 + pick(3) : std::max(0, shown - 1 - pick(3));
                boxes[k]->setText(QString::number(typed));
                typedBox = k;
                steps.append(QStringLiteral("start form: %1 %2 (shown %3)")
                                 .arg(names[k])
                                 .arg(typed)
                                 .arg(shown));
            }
        }
        continueOnStartForm(f, typedBox, typed);
    }

    // A step begins: the boxes it shows are answered OK up to a random
    // count, the questions after it Cancel; or OK up to a question, Cancel
    // there and then every box its default.
    void begin() {
        DialogScript::clear();
        stepDay = dayKey;
        countersAtStep = ReadCounters(countersFile());
        meant.reset();
        reloaded = false;
        closing = false;
        sameYear = true;
        chosenParty.clear();
        chosenKinds.clear();
        beforePreview.reset();
        refusal.reset();
        cancelLeaves.reset();
        oneRowOnly.reset();
        transportPrices = false;
        transportChoice.reset();
        invoiceChoice.reset();
        invoiceCity.clear();
        invoiceLayout2 = false;
        accountOptions.reset();
        printAll.clear();
        paperIsRegister = false;
        summariesBefore.clear();
        for (const QString& y : QDir(folder).entryList({QStringLiteral("????")}, QDir::Dirs))
            summariesBefore[y] = summaries(y);
        lookedAnswers.clear();
        questionsSeen = 0;
        cancelThenDefaults = chance(20);
        if (cancelThenDefaults) {
            answerByLooking(pick(3));
            return;
        }
        const int r = pick(4);
        okPrefix = r == 0 ? 0 : r == 1 ? 1 + pick(3) : 100;
        for (int i = 0; i < okPrefix; ++i)
            DialogScript::answer(plat::vbOK);
    }

    // The step's boxes answered as they are shown (lookAt): OK or Yes up to
    // question `cancelAt`, Cancel or No there, then each box its default.
    void answerByLooking(int at) {
        DialogScript::clear();
        cancelThenDefaults = true;
        okPrefix = 0;
        cancelAt = at;
        for (int i = 0; i < 40; ++i)
            DialogScript::look([this](QWidget* w) { lookAt(w); });
    }

    // A box shown for real in the cancel-then-defaults way.
    void lookAt(QWidget* w) {
        if (auto* in = qobject_cast<QInputDialog*>(w)) {
            in->accept(); // the text it proposes
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return;
        const QMessageBox::StandardButtons b = box->standardButtons();
        QMessageBox::StandardButton press = QMessageBox::Ok;
        if (b != QMessageBox::Ok) {
            if (questionsSeen < cancelAt)
                press = b & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Yes;
            else if (questionsSeen == cancelAt)
                press = b & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::No;
            else
                press = box->standardButton(box->defaultButton());
            ++questionsSeen;
        }
        lookedAnswers.append(AnswerCode(press));
        if (QAbstractButton* button = box->button(press)) button->click();
    }

    // The answer the step gave the message box `index` of its log.
    int answerOf(int index, int style) const {
        if (cancelThenDefaults)
            return index < lookedAnswers.size() ? lookedAnswers[index] : plat::vbCancel;
        if (style == plat::vbOKOnly) return plat::vbOK;
        // OK given to a Yes/No box is neither answer: the program reads it
        // as No.
        if (index < okPrefix)
            return style == plat::vbYesNo || style == plat::vbYesNoCancel ? plat::vbNo : plat::vbOK;
        return plat::vbCancel;
    }

    // What the step showed and how it was answered.
    Answers answers() const {
        Answers a;
        int index = 0;
        for (const plat::ShownBox& b : DialogScript::log()) {
            if (b.kind != plat::ShownBox::Message) continue;
            const int style = b.buttons & 0x7;
            const int answer = answerOf(index++, style);
            if (style != plat::vbOKOnly && (answer == plat::vbOK || answer == plat::vbYes))
                a.okQuestions.append(b.text);
        }
        return a;
    }

    bool anyMessage() const {
        for (const plat::ShownBox& b : DialogScript::log())
            if (b.kind == plat::ShownBox::Message) return true;
        return false;
    }

    // The questions the step asked, each with its answer, shortened.
    QStringList askedQuestions() const {
        static const std::map<int, QString> names = {
            {plat::vbOK, QStringLiteral("OK")},         {plat::vbCancel, QStringLiteral("Cancel")},
            {plat::vbYes, QStringLiteral("Yes")},       {plat::vbNo, QStringLiteral("No")},
            {plat::vbRetry, QStringLiteral("Retry")},   {plat::vbAbort, QStringLiteral("Abort")},
            {plat::vbIgnore, QStringLiteral("Ignore")},
        };
        QStringList out;
        int index = 0;
        for (const plat::ShownBox& b : DialogScript::log()) {
            if (b.kind != plat::ShownBox::Message) continue;
            const int style = b.buttons & 0x7;
            const int answer = answerOf(index++, style);
            if (style == plat::vbOKOnly) continue;
            const bool cancelDefault = (b.buttons & plat::vbDefaultButton2) != 0;
            out.append(QStringLiteral("asked \"%1\"%2: %3")
                           .arg(QString(b.text)
                                    .replace(QStringLiteral("\r\n"), QStringLiteral(" / "))
                                    .left(110),
                                cancelDefault ? QStringLiteral(" (default Cancel)") : QString(),
                                names.count(answer) ? names.at(answer) : QString::number(answer)));
        }
        return out;
    }

    // The files a preview may not touch: the summaries and the register, with
    // their contents. (The data change the preview asks for first saves the
    // day, and with it the counters up to the numbers the day carries; the
    // counters have their own rules.)
    QStringList issuedFiles() const {
        QStringList out;
        const QString dir = folder + QLatin1Char('/') + year() + QStringLiteral("/CV_NO");
        for (const QString& f : QDir(dir).entryList(QDir::Files, QDir::Name))
            out.append(f);
        QStringList lines;
        plat::ReadLines(registerFile(), &lines);
        out.append(lines);
        return out;
    }

    // The rule sales `found` instead of `expected` break: a weight or price
    // kept as a text the program reads two ways ("1.234,5") has one of its
    // own.
    static QString mismatchRule(const QString& rule, const QStringList& expected,
                                const QStringList& found) {
        static const QRegularExpression unread(QStringLiteral("\\| \\?"));
        return found.filter(unread).size() > expected.filter(unread).size()
                   ? QStringLiteral("a sale stored with a number of two readings")
                   : rule;
    }

    // The sales of the day: the file holds what was saved last or what the
    // day book holds now; the day book holds what the agent typed,
    // corrected and deleted, or (after a refusal or a question) what it
    // held before the step. Row numbers name one row each.
    void checkSales(bool asked) {
        const QStringList file = SalesInFile(dayFile());
        if (qEnvironmentVariableIsSet("VELMO_SHOW_SALES"))
            fprintf(stderr, "FILE %s\n", qPrintable(file.join(QStringLiteral("\n     "))));
        const bool open = FormLoaded<Edita>() && Day().DayKey == dayKey;
        if (!sales.count(dayKey)) {
            sales[dayKey] = {file, open ? SalesInDayBook() : file, file};
            return;
        }
        DaySales& d = sales[dayKey];
        const QStringList before = d.live;
        std::vector<QStringList> may;
        if (meant) may.push_back(*meant);
        if (!meant || asked) may.push_back(before);
        // A day closed without saving is read again from its file before the
        // closing writes the settings: a kill among those leaves it so.
        if (closing && killed) may.push_back(file);
        if (file != d.saved) {
            const bool known =
                file == before || (meant && file == *meant) || (reloaded && file == d.earlier);
            if (!known)
                model.fail(
                    mismatchRule(QStringLiteral("the day file does not hold the sales typed"),
                                 meant ? *meant : before, file),
                    dayKey + SalesDifference(meant ? *meant : before, file));
            d.earlier = d.saved;
            d.saved = file;
        }
        if (reloaded) {
            may = {d.saved};
            d.live = d.saved;
        }
        if (!open) return;
        const QStringList memory = SalesInDayBook();
        bool found = false;
        for (const QStringList& m : may)
            if (memory == m) {
                d.live = m;
                found = true;
                break;
            }
        if (!found) {
            model.fail(mismatchRule(QStringLiteral("the day book does not hold the sales typed"),
                                    may.front(), memory),
                       dayKey + SalesDifference(may.front(), memory));
            d.live = memory;
        }
        std::map<QString, int> numbers;
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= t.rowCount(); ++r)
            if (++numbers[t.at(DayField::RowNumber, r).trimmed()] == 2)
                model.fail(QStringLiteral("two rows of the day book under one row number"),
                           dayKey + QStringLiteral(": row number ") +
                               t.at(DayField::RowNumber, r).trimmed());
    }

    // A number a document of the year carries, as a gap question is judged
    // by it: the customer or supplier (by name and code) and where it is.
    struct CarriedNumber {
        QString kind;
        qint64 number = 0;
        QString name, code, where;
    };
    std::vector<CarriedNumber> carriedNumbers() const {
        std::vector<CarriedNumber> carried;
        const auto lineNumbers = [&](const QString& line, const QString& where) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < DayField::Count) return;
            const QString name = f[DayField::CustomerName - 1].trimmed();
            const QString code = f[DayField::CustomerCode - 1].trimmed();
            for (const auto& [k, n] : NumbersOfDayLine(line))
                carried.push_back({k, n, name, code, name + where});
        };
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= rows(); ++r) {
            QStringList f;
            for (int k = 1; k <= t.fieldCount(); ++k)
                f.append(t.at(k, r));
            lineNumbers(f.join(QLatin1Char('\t')), QStringLiteral(", open day"));
        }
        const QDir dir(folder + QLatin1Char('/') + year());
        for (const QString& name :
             dir.entryList({QStringLiteral("????????.txt")}, QDir::Files, QDir::Name)) {
            if (name.left(8) == dayKey) continue;
            QStringList lines;
            if (!plat::ReadLines(dir.filePath(name), &lines)) continue;
            for (const QString& line : lines)
                lineNumbers(line, QStringLiteral(", day ") + name.left(8));
        }
        for (const RegisterLine& r : RegisterLines(registerFile()))
            if (r.fields.size() > 2) {
                const QString party = r.fields[2].trimmed();
                carried.push_back({r.kind, r.number, KnownPartyOf(party), party,
                                   party + QStringLiteral(", on paper")});
            }
        return carried;
    }

    // Every number of `kind` from first to last that the year's documents
    // carry.
    std::vector<CarriedNumber> carriedInYear(const QString& kind, qint64 first, qint64 last) const {
        std::vector<CarriedNumber> found;
        for (CarriedNumber& c : carriedNumbers())
            if (c.kind == kind && c.number >= first && c.number <= last)
                found.push_back(std::move(c));
        return found;
    }

    // What the year's documents carried when each gap question was on
    // screen, by the place its box takes in the step's log. A gap question
    // is judged by the documents that carry a number both when it is asked
    // and after the step: not by a number the agent gives later in the step
    // (typed in "Modifica" after the list was numbered again above it), nor
    // by the number the document being numbered carried before (a credit
    // note's 2 typed over with 12 leaves 2 empty, as the question says).
    std::map<qsizetype, std::vector<CarriedNumber>> carriedAtQuestion;
    static const QRegularExpression& gapQuestion() {
        static const QRegularExpression gap(
            QStringLiteral("(?:Il numero|I numeri) di (fattura|nota di accredito) .*?vuot[oi] "
                           "(?:il numero|i numeri) (\\d+)(?:\\x{2013}(\\d+))?"));
        return gap;
    }
    void noteGapQuestion(const plat::ShownBox& b) {
        if (b.kind == plat::ShownBox::Message && gapQuestion().match(b.text).hasMatch())
            carriedAtQuestion[DialogScript::log().size() - 1] = carriedNumbers();
    }

    // A gap question ("... lascia vuoti i numeri 12–14") names numbers no
    // document of the year carries: none on another party's rows (the open
    // day's as they stand, the year's other days), none in the register.
    // The documents being numbered are named in the question: their own
    // numbers may be left. Held on days of the counters' year: on a day of
    // an earlier year the start form's questions are about the later one.
    void checkGapsAreEmpty() {
        std::map<qsizetype, std::vector<CarriedNumber>> asked;
        asked.swap(carriedAtQuestion);
        if (year() != countersYear()) return;
        std::optional<std::vector<CarriedNumber>> now;
        std::set<QString> stillCarried;
        const auto carriedKey = [](const CarriedNumber& c) {
            return QStringList{c.kind, QString::number(c.number), c.name, c.code}.join(
                QLatin1Char('\t'));
        };
        const QList<plat::ShownBox>& log = DialogScript::log();
        for (qsizetype i = 0; i < log.size(); ++i) {
            const plat::ShownBox& b = log[i];
            if (b.kind != plat::ShownBox::Message) continue;
            const QRegularExpressionMatch m = gapQuestion().match(b.text);
            if (!m.hasMatch()) continue;
            const QString kind = m.captured(1) == QStringLiteral("fattura") ? QStringLiteral("FAT")
                                                                            : QStringLiteral("NAC");
            const qint64 first = m.captured(2).toLongLong();
            const qint64 last = m.captured(3).isEmpty() ? first : m.captured(3).toLongLong();
            const auto others = [&](const QString& party) {
                return !party.isEmpty() && !b.text.contains(party);
            };
            if (!now) {
                now = carriedNumbers();
                for (const CarriedNumber& c : *now)
                    stillCarried.insert(carriedKey(c));
            }
            const auto at = asked.find(i);
            std::map<qint64, QString> carried;
            for (const CarriedNumber& c : at != asked.end() ? at->second : *now)
                if (c.kind == kind && c.number >= first && c.number <= last && others(c.name) &&
                    others(c.code) && stillCarried.count(carriedKey(c)))
                    carried[c.number] = c.where;
            for (const auto& [n, who] : carried)
                model.fail(QStringLiteral("a gap question names a number a document carries: ") +
                               kind,
                           QStringLiteral("%1 %2 (%3) in: %4")
                               .arg(kind)
                               .arg(n)
                               .arg(who, QString(b.text).replace(QStringLiteral("\r\n"),
                                                                 QStringLiteral(" / "))),
                           false);
        }
    }

    // The day-book rows a printed document was made from: its party's rows
    // of its kind carrying its number. None when the open day book cannot
    // tell (no editor, the day read again or stopped by a kill, an account
    // numbered by hand, a supplier's account with credit notes, whose
    // options choose its rows).
    std::optional<TextRow> oneRowOnly; // the row "1R" printed

    std::optional<std::vector<int>> rowsPrintedFrom(const PaperDocument& d) const {
        if (d.number < 0 || killed || reloaded || !FormLoaded<Edita>() || Day().DayKey != dayKey)
            return std::nullopt;
        if (oneRowOnly && (d.kind == QStringLiteral("DDT") || d.kind == QStringLiteral("DS")))
            return std::nullopt;
        const TextTable& t = Data().DayBookTable;
        const bool account = d.kind == QStringLiteral("CV");
        if (account && model.manualAccounts) return std::nullopt;
        std::vector<int> out;
        for (int r = 1; r <= rows(); ++r) {
            const bool credit = t.at(DayField::Price, r).trimmed().startsWith(QLatin1Char('-'));
            const QString party =
                t.at(account ? DayField::Supplier : DayField::CustomerName, r).trimmed();
            if ((account ? party : KnownPartyOf(party)) != d.party) continue;
            if (account && credit) return std::nullopt;
            const QString field = t.at(FieldOf(d.kind), r).trimmed();
            const bool noteNumber = field.startsWith(QStringLiteral("NA"), Qt::CaseInsensitive);
            if (d.kind == QStringLiteral("NAC") ? !credit || !noteNumber
                                                : credit || (!account && noteNumber))
                continue;
            if (NumberIn(field) == d.number) out.push_back(r);
        }
        return out;
    }

    // A question about a number already given or printed (at or below the
    // last number, a last number going down, a number on paper with other
    // contents) keeps everything as it is on Enter: its default is Cancel.
    void checkDefaults() {
        static const QRegularExpression aboutIssued(
            QStringLiteral("ultimo numero (?:emesso|dato)|l'ultimo numero di .* scende|documenti "
                           "stampati|già stat[oi] dat[oi]|con righe diverse"),
            QRegularExpression::CaseInsensitiveOption);
        for (const plat::ShownBox& b : DialogScript::log()) {
            if (b.kind != plat::ShownBox::Message) continue;
            const int style = b.buttons & 0x7;
            if (style != plat::vbOKCancel && style != plat::vbYesNo) continue;
            if (aboutIssued.match(b.text).hasMatch() && (b.buttons & plat::vbDefaultButton2) == 0)
                model.fail(QStringLiteral("a question about an issued number with OK as default"),
                           QString(b.text).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")),
                           false);
        }
    }

    // A step of several parts: the part before checked as a step of its
    // own, then the next begun, whose documents are the ones a kill or a
    // fault in it is judged by (checkRegisterKeptWithItsDay).
    void nextPartOfStep() {
        check();
        begin();
        registerAtStep = registerFile();
        registeredAtStep = RegisteredDocuments(registerAtStep);
    }

    // The documents the last check read on paper.
    std::vector<PaperDocument> lastPrinted;

    // The step printed transport documents with their prices in a layout
    // that has a place for them.
    bool transportPrices = false;

    // A credit note names the invoices its rows correct (their reference,
    // typed with the credit note or in the invoice window), each without
    // its own "Rif.Fat." mark.
    void checkCreditReferences(const PaperDocument& d, const std::vector<int>& from) {
        static const QRegularExpression mark(
            QStringLiteral("^(?:Rif\\.?\\s*Fat\\.?|R\\.?\\s*Fat\\.?)\\s*"),
            QRegularExpression::CaseInsensitiveOption);
        const TextTable& t = Data().DayBookTable;
        for (int r : from) {
            const QString ref =
                t.at(DayField::AccountTransportRef, r).trimmed().remove(mark).trimmed();
            if (ref.isEmpty()) continue;
            bool named = false;
            for (const QString& text : d.texts)
                named = named || text.contains(ref);
            if (!named)
                model.fail(
                    QStringLiteral("a credit note without the invoice reference of its rows"),
                    QStringLiteral("NAC %1 for %2: \"%3\" is not on paper")
                        .arg(d.number)
                        .arg(d.party, ref));
        }
    }

    // The layout the settings and the step chose for a kind of document,
    // beside the page mark: one document in two layouts is two papers to
    // compare, each with its own earlier print.
    QString layoutTag(const QString& kind) const {
        if (kind == QStringLiteral("DDT") || kind == QStringLiteral("DS"))
            return QStringLiteral(" doc%1").arg(
                int(ChooseDocLayout(Settings().NewSanitaryDocLayout, Settings().PrintAllergens)));
        if (kind == QStringLiteral("CV"))
            return QStringLiteral(" frame%1").arg(Settings().ConsignmentPrintLayout);
        return QStringLiteral(" complete%1 custom2%2")
            .arg(InvoiceFlags().CompleteInvoiceLayout != 0)
            .arg(invoiceLayout2);
    }

    // The prices and amounts on a document's paper against the sales it was
    // made from (AmountProblems).
    void checkAmounts(const PaperDocument& d, const std::vector<SoldLine>& sales) {
        AmountRules rules;
        if (d.kind == QStringLiteral("FAT") || d.kind == QStringLiteral("NAC")) {
            rules.amounts = true;
            rules.vatTotals = true;
            // The carrier's invoices add the transport costs typed in their
            // window (kept from one opening to the next) and their VAT.
            for (qsizetype i = 0; i + 1 < d.texts.size(); ++i)
                if (d.texts[i] == QStringLiteral("Spese") ||
                    d.texts[i] == QStringLiteral("IVA Spese"))
                    for (qint64 m : MoneyIn(d.texts[i + 1]))
                        rules.extra += m;
        } else if (d.kind == QStringLiteral("CV")) {
            rules.amounts = true;
            rules.grossTotal = true;
        } else {
            rules.pricesRequired = transportPrices;
        }
        const QStringList problems = AmountProblemsOf(d.items, sales, rules);
        if (!problems.isEmpty())
            model.fail(QStringLiteral("prices or amounts on paper are not the sales': ") + d.kind,
                       QStringLiteral("%1 %2 for %3: %4")
                           .arg(d.kind)
                           .arg(d.number)
                           .arg(d.party, problems.join(QStringLiteral("; "))));
    }

    // After a step: the paper read, the sales and the disk checked.
    void check() {
        const Answers a = answers();
        // The step's questions and answers go with it into the report.
        if (!steps.isEmpty()) {
            const QStringList asked = askedQuestions();
            if (cancelThenDefaults && !asked.isEmpty())
                steps.last() += QStringLiteral(" [OK to %1 question(s), Cancel, then each default]")
                                    .arg(cancelAt);
            for (const QString& q : asked)
                steps.last() += QStringLiteral("\n      ") + q;
        }
        model.release(a);
        checkDefaults();
        checkGapsAreEmpty();
        const QList<plat::RecordedDocument> docs = plat::TestPrinterDocuments(kPaper);
        std::vector<PaperDocument> printed;
        for (int i = paperSeen; i < docs.size(); ++i) {
            if (docs[i].state != plat::RecordedDocument::Ended) continue;
            if (qEnvironmentVariableIsSet("VELMO_SHOW_PAPER"))
                fprintf(stderr, "PAPER %s\n", qPrintable(docs[i].texts().join(QLatin1Char('|'))));
            QStringList unread;
            std::vector<PaperDocument> read = ReadDocuments(docs[i], &unread);
            for (const QString& u : unread)
                model.fail(QStringLiteral("a document on paper that names no kind and number"), u);
            for (PaperDocument& d : read) {
                d.day = dayKey;
                d.layout += layoutTag(d.kind);
                if (!chosenParty.isEmpty() && chosenKinds.contains(d.kind) &&
                    d.party != KnownPartyOf(chosenParty))
                    model.fail(
                        QStringLiteral("a document printed for another party than chosen: ") +
                            d.kind,
                        QStringLiteral("%1 %2 printed for %3, chosen %4")
                            .arg(d.kind)
                            .arg(d.number)
                            .arg(d.party, chosenParty));
                const auto from = rowsPrintedFrom(d);
                QByteArray content;
                if (oneRowOnly &&
                    (d.kind == QStringLiteral("DDT") || d.kind == QStringLiteral("DS"))) {
                    const TextRow& r = *oneRowOnly;
                    const QStringList expected{
                        PaperRowOf(r.at(DayField::Species - 1), r.at(DayField::Weight - 1))};
                    content = RowsFingerprint(std::vector<const TextRow*>{&r});
                    checkAmounts(d, {SoldLineOf(r)});
                    if (WeightBySpecies(expected) != WeightBySpecies(d.rows))
                        model.fail(
                            QStringLiteral("rows on paper are not the sales of the document: ") +
                                d.kind,
                            QStringLiteral("1R: %1 %2 for %3 printed with\n  %4\nits row\n  %5")
                                .arg(d.kind)
                                .arg(d.number)
                                .arg(d.party, d.rows.join(QStringLiteral("\n  ")), expected[0]));
                } else if (from) {
                    std::vector<const TextRow*> rows;
                    std::vector<SoldLine> lines;
                    QStringList expected;
                    const TextTable& t = Data().DayBookTable;
                    for (int r : *from) {
                        rows.push_back(&t.row(r));
                        lines.push_back(SoldLineOf(t.row(r)));
                        expected.append(
                            PaperRowOf(t.at(DayField::Species, r), t.at(DayField::Weight, r)));
                    }
                    expected.sort();
                    content = RowsFingerprint(rows);
                    // An invoice composes each sale row with the reference its
                    // supplier's account was given (the field a credit note keeps
                    // its invoice in), though no invoice layout prints it on a
                    // sale: a reference typed in the accounts window makes the
                    // invoice's reprint ask, as a change of its rows.
                    if (d.kind == QStringLiteral("FAT")) {
                        QStringList references;
                        for (const TextRow* row : rows)
                            references.append(
                                row->value(DayField::AccountTransportRef - 1).trimmed());
                        references.sort();
                        content += references.join(QLatin1Char('\t')).toUtf8();
                    }
                    if (!from->empty()) checkAmounts(d, lines);
                    if (d.kind == QStringLiteral("CV") && !from->empty())
                        checkAccountFigures(d, *from);
                    if (d.kind == QStringLiteral("NAC")) checkCreditReferences(d, *from);
                    if (WeightBySpecies(expected) != WeightBySpecies(d.rows))
                        model.fail(
                            QStringLiteral("rows on paper are not the sales of the document: ") +
                                d.kind,
                            QStringLiteral("%1 %2 for %3 printed with\n  %4\nits sales\n  %5")
                                .arg(d.kind)
                                .arg(d.number)
                                .arg(d.party, d.rows.join(QStringLiteral("\n  ")),
                                     expected.join(QStringLiteral("\n  "))));
                }
                checkInvoicePlace(d);
                model.paper(d, year(), content);
                printed.push_back(d);
            }
        }
        paperSeen = int(docs.size());
        lastPrinted = printed;
        checkRefusal(printed);
        checkCancelLeaves(printed);
        checkTransportChoice(printed);
        checkInvoiceChoice(printed);
        checkPrintAll(printed);
        checkPaperIsRegister(printed);
        checkSummaryFigures();
        checkFailedWriteTold();
        if (!killed) checkSupersededPages();
        if (beforePreview && issuedFiles() != *beforePreview)
            model.fail(QStringLiteral("a preview wrote a summary or the register"),
                       QStringLiteral("before:\n    ") +
                           beforePreview->join(QStringLiteral("\n    ")) +
                           QStringLiteral("\n  after:\n    ") +
                           issuedFiles().join(QStringLiteral("\n    ")));
        checkSales(anyMessage());
        model.checkDisk(folder, dayKey, a, sameYear, !killed, reloaded, countersYear());
        checkEarlierYearMovesNoCounter(a);
        model.checkYear(folder, year());
        if (countersYear() != year()) model.checkYear(folder, countersYear());
        checkCountersFollowDocuments(a);
        if (qEnvironmentVariableIsSet("VELMO_SHOW_BOXES"))
            for (const plat::ShownBox& b : DialogScript::log())
                fprintf(stderr, "BOX %s\n",
                        qPrintable(b.text.left(400).replace(QStringLiteral("\r\n"),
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

    // The sale the editor's boxes show, as the agent reads it.
    static QString shownSale(Edita& e) {
        using namespace box;
        return SaleText(box(e, Supplier)->text(), box(e, CustomerCode)->text(),
                        box(e, Species)->text(), box(e, Weight)->text(), box(e, Price)->text());
    }
    // The day's sales with `from` replaced by `to` ("" adds or removes).
    QStringList salesWith(const QString& from, const QString& to) const {
        QStringList s = sales.count(dayKey) ? sales.at(dayKey).live : QStringList();
        if (!from.isEmpty()) s.removeOne(from);
        if (!to.isEmpty()) s.append(to);
        s.sort();
        return s;
    }
    bool inDay(const QString& sale) const {
        return sales.count(dayKey) && sales.at(dayKey).live.contains(sale);
    }

    // The number an agent types to start numbering from: mostly the one
    // after the stored last, sometimes one already given.
    int nextNumber(int last) { return chance(75) ? last + 1 : std::max(1, last - pick(3)); }

    // A weight as the scale gives it: mostly to the hundred grams, now and
    // then to the gram; a price to ten cents, now and then to the cent. A
    // line's amount then needs rounding to the cent.
    QString typedWeight() {
        if (chance(30))
            return QStringLiteral("%1,%2")
                .arg(1 + pick(40))
                .arg(pick(1000), 3, 10, QLatin1Char('0'));
        return QStringLiteral("%1,%2").arg(1 + pick(40)).arg(pick(10));
    }
    QString typedPrice() {
        // Now and then under 1 € (a lot of small fish, a credit of cents).
        if (chance(6)) return QStringLiteral("0,%1").arg(1 + pick(99), 2, 10, QLatin1Char('0'));
        if (chance(30))
            return QStringLiteral("%1,%2")
                .arg(1 + pick(20))
                .arg(pick(100), 2, 10, QLatin1Char('0'));
        return QStringLiteral("%1,%2").arg(1 + pick(20)).arg(pick(10) * 10);
    }

    // ---- the agent's steps ------------------------------------------------------------------

    // A sale or a credit note typed box by box, then F5.
    void typeLine(Edita& e, bool creditNote = false) {
        using namespace box;
        const SupplierTyped& s = Suppliers()[size_t(pick(int(Suppliers().size())))];
        const Party& c = Customers()[size_t(pick(int(Customers().size())))];
        const bool credit = creditNote || chance(20);
        QString weight = typedWeight();
        // Now and then a weight pasted with a thousands separator: one
        // reading of it ("1.234,5" is 1234,5 kg) or a refusal.
        QString typedWeight = weight;
        if (chance(5)) {
            const int thousands = 1 + pick(3), units = pick(1000), tenths = pick(10);
            typedWeight = QStringLiteral("%1.%2,%3")
                              .arg(thousands)
                              .arg(units, 3, 10, QLatin1Char('0'))
                              .arg(tenths);
            weight = QStringLiteral("%1,%2").arg(thousands * 1000 + units).arg(tenths);
        }
        QString price = typedPrice();
        // Now and then a credit note of no amount ("-0,00"): still a credit
        // note, by its sign.
        if (credit && outside.chance(15)) price = QStringLiteral("0,00");
        const char* species = kSpecies[pick(3)];
        steps.append(QStringLiteral("type %1 %2 %3 %4 kg %5 %6")
                         .arg(credit ? "credit" : "sale", c.code, QString::fromLatin1(s.name),
                              QString::fromLatin1(species), typedWeight, price));
        meant = salesWith(QString(), SaleText(QString::fromLatin1(s.name), c.code,
                                              QString::fromLatin1(species), weight,
                                              credit ? QStringLiteral("-") + price : price));
        // The editor is the active window again after the window before.
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        typeInto(e, Supplier, QString::fromLatin1(s.typed));
        enter(box(e, Supplier));
        typeInto(e, CustomerCode, c.code);
        enter(box(e, CustomerCode));
        typeInto(e, Species, QString::fromLatin1(species));
        PressKey(box(e, Species), Qt::Key_Down);
        enter(e.List1->isVisible() ? static_cast<QWidget*>(e.List1) : QApplication::focusWidget());
        FillDemoTraceBoxes(e);
        if (typedWeight != weight)
            box(e, Weight)->setText(typedWeight); // pasted whole
        else
            typeInto(e, Weight, weight);
        if (credit) {
            DialogScript::modal([price, &e](QWidget* w) {
                auto* n = qobject_cast<NotaAcc*>(w);
                if (!n) return;
                n->Text1[0]->setText(price);
                n->Text1[1]->setText(QStringLiteral("9"));
                n->Text1[2]->setText(QStringLiteral("11/12/2026"));
                // An invoice of before the program's documents: kept when
                // asked about.
                if (!InvoiceGivenToCustomer(n->Text1[1]->text(), n->Text1[2]->text(),
                                            e.Text1[box::CustomerCode]->text(),
                                            e.Text1[box::CustomerName]->text()))
                    DialogScript::answer(plat::vbOK);
                n->Command2->click();
            });
            typeInto(e, Price, QStringLiteral("-"));
        } else {
            typeInto(e, Price, price);
        }
        typeInto(e, Packages, QString::number(1 + pick(9)));
        // Accounts numbered by hand: the number typed with the sale, the
        // supplier's own mostly, now and then another.
        if (Settings().ManualConsignmentNumbers == kTrue) {
            const auto own = ownAccountNumber(QString::fromLatin1(s.name));
            const int number =
                own && chance(70) ? *own : nextNumber(Numbers().LastConsignmentNumber) + pick(4);
            steps.last() += QStringLiteral(" NCV %1").arg(number);
            box(e, AccountNumber)->setText(QString::number(number));
        }
        const int before = rows();
        const bool automatic = e.Check12->isChecked();
        e.Command5_Click();
        // A credit note added carries its own kind's number or none, never
        // an invoice's: it is told by its sign, whatever its amount ("-0,00").
        if (credit && FormLoaded<Edita>() && rows() == before + 1) {
            const TextTable& t = Data().DayBookTable;
            const QString number = t.at(DayField::InvoiceNumber, rows()).trimmed();
            if (t.at(DayField::Price, rows()).trimmed().startsWith(QLatin1Char('-')) &&
                NumberIn(number) && !number.startsWith(QStringLiteral("NA"), Qt::CaseInsensitive))
                model.fail(QStringLiteral("a credit note added under an invoice's number"),
                           QStringLiteral("%1 at -%2 for %3 carries %4")
                               .arg(QString::fromLatin1(species), price, c.code, number),
                           false);
        }
        // With "#DDT automatico" on, a sale added carries its transport
        // document, at any price above 0 (cents too), unless its counter
        // cannot be read (the sale then waits for its number, as told).
        if (!credit && automatic && FormLoaded<Edita>() && rows() == before + 1 &&
            CounterReadableNow(NumberCounter::TransportDoc)) {
            const TextTable& t = Data().DayBookTable;
            if (t.at(DayField::Price, rows()).trimmed() == price &&
                t.at(DayField::TransportDocNumber, rows()).trimmed().isEmpty())
                model.fail(QStringLiteral("a sale added with \"#DDT automatico\" without a "
                                          "transport document"),
                           QStringLiteral("%1 at %2 for %3")
                               .arg(QString::fromLatin1(species), price, c.code),
                           false);
        }
    }

    // The account number the supplier's rows of the day carry, if any.
    std::optional<int> ownAccountNumber(const QString& supplier) const {
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= t.rowCount(); ++r) {
            const auto n = NumberIn(t.at(DayField::AccountNumber, r));
            if (n && *n != 9999 && t.at(DayField::Supplier, r).trimmed() == supplier)
                return int(*n);
        }
        return std::nullopt;
    }

    void showRow(Edita& e, int row) {
        e.hd->setValue(row);
        e.ShowDayBookRow();
    }

    // A number of the kind already in the day book on a row of another
    // party, when there is one: the number the agent mistypes most.
    std::optional<int> numberOfAnother(int field, int partyField, const QString& party) {
        const TextTable& t = Data().DayBookTable;
        QList<int> found;
        for (int r = 1; r <= t.rowCount(); ++r) {
            const auto n = NumberIn(t.at(field, r));
            if (n && *n != 9999 &&
                KnownPartyOf(t.at(partyField, r).trimmed()) != KnownPartyOf(party.trimmed()))
                found.append(int(*n));
        }
        if (found.isEmpty()) return std::nullopt;
        return found[pick(int(found.size()))];
    }

    // A correction typed into the boxes shown, then F4: another weight,
    // price or customer (the sale the boxes show becomes the corrected one),
    // a lot ("L1.2" or "L1,2"), or an invoice or account number typed into
    // its box (now and then one another party's rows carry).
    void correctBoxes(Edita& e, const QString& what) {
        const QString was = shownSale(e);
        QString now = was;
        const int kind = pick(12);
        if (kind >= 10) {
            const QString lot = kind == 10 ? QStringLiteral("L1.2") : QStringLiteral("L1,2");
            steps.append(what + QStringLiteral(" lot %1").arg(lot));
            typeInto(e, box::Lot, lot);
            if (inDay(was)) meant = salesWith(QString(), QString());
            e.Command2_Click();
            return;
        }
        if (kind < 3) {
            const QString weight = typedWeight();
            steps.append(what + QStringLiteral(" weight %1").arg(weight));
            typeInto(e, box::Weight, weight);
        } else if (kind < 5) {
            const bool credit = box(e, box::Price)->text().trimmed().startsWith(QLatin1Char('-'));
            if (credit) {
                steps.append(what + QStringLiteral(" (a credit note: not corrected)"));
                return;
            }
            const QString price = typedPrice();
            steps.append(what + QStringLiteral(" price %1").arg(price));
            typeInto(e, box::Price, price);
        } else if (kind < 7) {
            const Party& c = Customers()[size_t(pick(int(Customers().size())))];
            // Now and then moved with "#DDT automatico" off: the sale leaves
            // its old customer's transport number behind all the same.
            automaticOff = chance(30);
            steps.append(what + QStringLiteral(" customer %1").arg(c.code) +
                         (automaticOff ? QStringLiteral(" [#DDT automatico off]") : QString()));
            typeInto(e, box::CustomerCode, c.code);
            enter(box(e, box::CustomerCode));
        } else if (kind < 9) {
            // "N.Fat": the box unlocked, the number typed, stored.
            const auto other = numberOfAnother(DayField::InvoiceNumber, DayField::CustomerCode,
                                               box(e, box::CustomerCode)->text());
            const int number =
                other && chance(50) ? *other : nextNumber(Numbers().LastInvoiceNumber);
            steps.append(what + QStringLiteral(" N.Fat %1").arg(number));
            e.Command31_Click();
            box(e, box::InvoiceNumber)->setText(QString::number(number));
            if (inDay(was)) meant = salesWith(QString(), QString());
            e.Command31_Click();
            return;
        } else {
            const auto other = numberOfAnother(DayField::AccountNumber, DayField::Supplier,
                                               box(e, box::Supplier)->text());
            const int number = other && chance(40)
                                   ? *other
                                   : nextNumber(Numbers().LastConsignmentNumber) + pick(6);
            steps.append(what + QStringLiteral(" account number %1").arg(number));
            box(e, box::AccountNumber)->setText(QString::number(number));
        }
        now = shownSale(e);
        if (inDay(was)) meant = salesWith(was, now);
        if (automaticOff) e.Check12->setChecked(false);
        e.Command2_Click();
        if (automaticOff && FormLoaded<Edita>()) TheEditor().Check12->setChecked(true);
        automaticOff = false;
    }
    bool automaticOff = false;

    // A row shown and corrected.
    void modifyLine(Edita& e) {
        if (rows() < 1) return;
        const int row = 1 + pick(rows());
        showRow(e, row);
        correctBoxes(e, QStringLiteral("modify row %1:").arg(row));
    }

    // The boxes corrected as they stand, after whatever came before (an
    // add, a delete, another window): F4 writes the sale they show.
    void modifyShown(Edita& e) {
        if (rows() < 1) return;
        if (!inDay(shownSale(e))) {
            steps.append(QStringLiteral("modify the boxes shown (no sale of the day shown: %1)")
                             .arg(shownSale(e)));
            return;
        }
        correctBoxes(e, QStringLiteral("modify the boxes shown (%1):").arg(shownSale(e)));
    }

    void deleteLine(Edita& e) {
        if (rows() < 1) return;
        const int row = 1 + pick(rows());
        steps.append(QStringLiteral("delete row %1").arg(row));
        showRow(e, row);
        // Now and then the day sorted first: the boxes then show its first row.
        if (rows() >= 3 && chance(25)) {
            const int sort = pick(21);
            steps.last() = QStringLiteral("sort %1, then delete the row shown").arg(sort);
            e.SortMenu_Click(sort);
        }
        const QString shown = shownSale(e);
        if (inDay(shown)) meant = salesWith(shown, QString());
        e.Command6_Click();
    }

    // An invoice number typed high in N.Fat on a sale, then taken off
    // again: the sale deleted (F3), moved to another customer (F4) or its
    // number annulled in the invoice window; saved now and then. The last
    // invoice number must not keep the number typed.
    void typedNumberTakenOff(Edita& e) {
        QList<int> sales;
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= rows(); ++r)
            if (!t.at(DayField::Price, r).trimmed().startsWith(QLatin1Char('-'))) sales.append(r);
        if (sales.isEmpty()) return;
        const int row = sales[pick(int(sales.size()))];
        const int number = Numbers().LastInvoiceNumber + 20 + pick(900);
        const int how = pick(3);
        const char* names[] = {"deleted", "moved to another customer", "annulled"};
        steps.append(QStringLiteral("N.Fat %1 typed on row %2, then %3")
                         .arg(number)
                         .arg(row)
                         .arg(names[how]));
        showRow(e, row);
        const QString was = shownSale(e);
        e.Command31_Click();
        box(e, box::InvoiceNumber)->setText(QString::number(number));
        e.Command31_Click();
        if (!FormLoaded<Edita>() || !inDay(was)) return;
        Edita& now = TheEditor();
        if (how == 0) {
            showRow(now, row);
            const QString shown = shownSale(now);
            if (inDay(shown)) meant = salesWith(shown, QString());
            now.Command6_Click();
        } else if (how == 1) {
            showRow(now, row);
            const QString shown = shownSale(now);
            const Party& c = Customers()[size_t(pick(int(Customers().size())))];
            typeInto(now, box::CustomerCode, c.code);
            enter(box(now, box::CustomerCode));
            if (inDay(shown)) meant = salesWith(shown, shownSale(now));
            now.Command2_Click();
        } else {
            DialogScript::modal([](QWidget* w) {
                if (auto* f = qobject_cast<ZFatture*>(w)) {
                    f->MenuZepa2_Click();
                    f->close();
                } else if (auto* q = qobject_cast<ZFattureQUBEX*>(w)) {
                    q->MenuZepa2_Click();
                    q->close();
                }
            });
            now.Command22_Click();
        }
        if (FormLoaded<Edita>() && chance(60)) {
            steps.last() += QStringLiteral(", saved");
            (void)TheEditor().Command20_Click();
        }
    }

    void save(Edita& e) {
        steps.append(QStringLiteral("save"));
        armFaultNowAndThen(30, AnyFault);
        (void)e.Command20_Click();
    }

    // The whole day's transport (or sanitary) documents: print all or one
    // with a typed number, "Controlla" from a number, numbering, annulling,
    // "Modifica" of one number, "Aggiorna_Num"; then "Salva" and close.
    void transportDocuments(Edita& e, int forced = -1) {
        const int what = forced >= 0 ? forced : pick(7);
        const int first = nextNumber(Numbers().LastTransportDocNumber);
        const bool sanitary = chance(25);
        const char* names[] = {"print all", "Controlla",    "numbering",      "annul",
                               "Modifica",  "Aggiorna_Num", "print one typed"};
        steps.append(QStringLiteral("transport%1: %2")
                         .arg(sanitary ? QStringLiteral(" (DS)") : QString(), names[what]) +
                     (what != 0 && what != 3 ? QStringLiteral(" %1").arg(first) : QString()));
        DialogScript::modal([this, what, first, sanitary](QWidget* w) {
            auto* z = qobject_cast<Zsani*>(w);
            if (!z) return;
            z->Check4->setChecked(!sanitary);
            const int line = z->MList2->count() > 0 ? pick(z->MList2->count()) : -1;
            switch (what) {
            case 0:
                z->Check1->setChecked(true);
                notePrintAll({QStringLiteral("DDT"), QStringLiteral("DS")}, z->DocumentTable,
                             DocListField::Customer);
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
            case 3:
                z->MenuAnnulla_Click();
                break;
            case 4:
            case 6:
                if (line < 0) break;
                z->MList2->setCurrentRow(line);
                z->MList2_Click();
                {
                    // Now and then the number another customer's document
                    // carries (printed or not).
                    const auto other =
                        numberOfAnother(DayField::TransportDocNumber, DayField::CustomerName,
                                        z->DocumentTable(DocListField::Customer, line + 1));
                    const int typed = other && chance(50) ? *other : first;
                    steps.last() += QStringLiteral(" (typed %1)").arg(typed);
                    if (other && typed == *other) {
                        chosenParty = z->DocumentTable(DocListField::Customer, line + 1).trimmed();
                        expectRefusal(QStringLiteral("DDT"), typed, DayField::TransportDocNumber,
                                      DayField::CustomerName);
                    }
                    z->Text1[2]->setText(QString::number(typed));
                }
                if (what == 4) {
                    z->Command3_Click();
                    break;
                }
                z->Check1->setChecked(false);
                chosenParty = z->DocumentTable(DocListField::Customer, line + 1).trimmed();
                chosenKinds = {QStringLiteral("DDT"), QStringLiteral("DS")};
                z->Command1_Click();
                break;
            default:
                z->Text2->setText(QString::number(first));
                z->MenuAggiorna_Click();
                break;
            }
            if (chance(50)) {
                if (refusal) refusal->files = false;
                (void)z->Command6_Click();
            }
            z->close();
        });
        e.Command12_Click();
    }

    // The shown customer's document ("DSI") or the shown row's ("1R").
    void oneDocument(Edita& e, bool oneRow) {
        if (rows() < 1) return;
        const int row = 1 + pick(rows());
        const bool sanitary = chance(20);
        steps.append(QStringLiteral("%1%2 of row %3")
                         .arg(oneRow ? "1R" : "DSI", sanitary ? " (DS)" : "")
                         .arg(row));
        showRow(e, row);
        chosenParty = Data().DayBookTable.at(DayField::CustomerName, row).trimmed();
        chosenKinds = {QStringLiteral("DDT"), QStringLiteral("DS")};
        // Now and then the agent types the number another customer's
        // document carries: refused, naming that customer.
        const auto other =
            numberOfAnother(DayField::TransportDocNumber, DayField::CustomerName, chosenParty);
        // A credit note carries no transport document: "1R" on one, or
        // "DSI" for a customer whose rows of the day are all credit notes,
        // lists nothing to print.
        const auto isSale = [](const TextRow& r) {
            return !r.value(DayField::Price - 1).trimmed().startsWith(QLatin1Char('-'));
        };
        bool hasSale = oneRow ? isSale(Data().DayBookTable.row(row)) : false;
        if (!oneRow)
            for (const TextRow& r : Data().DayBookTable.rows())
                if (r.value(DayField::CustomerName - 1).trimmed() == chosenParty && isSale(r))
                    hasSale = true;
        const bool typeOther = other && hasSale && chance(40);
        if (typeOther)
            steps.last() += QStringLiteral(" (typed %1, another customer's)").arg(*other);
        // "1R" prints the row's own document: that row alone.
        if (oneRow) oneRowOnly = Data().DayBookTable.row(row);
        DialogScript::modal([this, sanitary, typeOther, other](QWidget* w) {
            auto* z = qobject_cast<DocWindow*>(w);
            if (!z) return;
            z->Check4->setChecked(!sanitary);
            if (auto* all = qobject_cast<Zsani*>(w)) all->Check1->setChecked(false);
            // The agent clicks the document's line: its boxes show it.
            z->MList2->setCurrentRow(0);
            z->MList2_Click();
            if (typeOther) {
                // What the window's opening wrote is not the refusal's.
                expectRefusal(QStringLiteral("DDT"), *other, DayField::TransportDocNumber,
                              DayField::CustomerName);
                z->Text1[2]->setText(QString::number(*other));
            }
            z->Command1_Click();
            z->close();
        });
        if (oneRow)
            e.Command32_Click();
        else
            e.Command30_Click();
    }

    // The consignment accounts: every one, or one, printed; renumbered; one
    // given a number, a date or a delivery-note reference typed in its boxes,
    // then printed; "Senza Note Acc." and "Azzera IVA" now and then.
    void accounts(Edita& e, int forced = -1) {
        if (Settings().ManualConsignmentNumbers == kTrue) {
            manualAccounts(e);
            return;
        }
        const int what = forced >= 0 ? forced : pick(6);
        // Now and then another of the account layouts in the settings.
        QString layoutNote;
        if (forced < 0 && chance(30)) {
            Settings().ConsignmentPrintLayout = short(pick(7));
            WriteSettingInt(Ini::ConsignmentPrintLayout, Settings().ConsignmentPrintLayout);
            layoutNote = QStringLiteral(" [layout %1]").arg(Settings().ConsignmentPrintLayout);
        }
        const int typed = nextNumber(Numbers().LastConsignmentNumber) + (chance(20) ? -3 : 0);
        const bool noCredit = chance(20), noVat = chance(15);
        // The options the print reads (kept in the settings from one
        // opening of the window to the next, so set every time), the city
        // typed, and now and then expenses or a commission typed for the
        // account printed alone.
        const bool totalWeight = chance(25), legalNote = chance(25), checkOnly = chance(6);
        const QString city = !chance(15)  ? QString()
                             : chance(50) ? QStringLiteral("Cerreto Alto")
                                          : QStringLiteral("Orvanta");
        const int typedBox = what == 1 && !checkOnly && chance(30) ? 4 + pick(2) : -1;
        const QString typedValue = typedBox == 4 ? QStringLiteral("12,50") : QStringLiteral("7");
        const char* names[] = {
            "print all", "print one", "renumber", "type number", "type date and reference",
            "F6 preview"};
        steps.append(QStringLiteral("accounts: %1").arg(names[what]) + layoutNote +
                     (what == 3 ? QStringLiteral(" %1, then print it").arg(typed) : QString()) +
                     (noCredit ? QStringLiteral(" [Senza Note Acc.]") : QString()) +
                     (noVat ? QStringLiteral(" [Azzera IVA]") : QString()) +
                     (totalWeight ? QStringLiteral(" [Kg. Totali]") : QString()) +
                     (legalNote ? QStringLiteral(" [Nota DDLL]") : QString()) +
                     (checkOnly ? QStringLiteral(" [Solo Controllo]") : QString()) +
                     (city.isEmpty() ? QString() : QStringLiteral(" [city %1]").arg(city)) +
                     (typedBox < 0
                          ? QString()
                          : QStringLiteral(" [%1 %2 typed]")
                                .arg(typedBox == 4 ? "expenses" : "commission", typedValue)));
        inAccountsWindow<Zvendita>(
            e, QStringLiteral("the accounts window"), [=, this](Zvendita* z) {
                model.noteCarriedNow(folder, dayKey);
                z->Check4->setChecked(noCredit);
                z->Check6->setChecked(noVat);
                z->Check5->setChecked(totalWeight);
                z->Check7->setChecked(legalNote);
                z->Check3->setChecked(checkOnly);
                if (!city.isEmpty()) z->Text1[6]->setText(city);
                noteAccountOptions(*z);
                if (what == 0) {
                    z->Check1->setChecked(true);
                    if (!checkOnly)
                        notePrintAll({QStringLiteral("CV")}, z->ConsignmentAccountList,
                                     AccountColumn::Supplier);
                    z->Command1_Click();
                } else if (what == 2) {
                    // The first number answered: mostly the next one, now and
                    // then one already given.
                    steps.last() += QStringLiteral(" from %1").arg(typed);
                    DialogScript::input(QString::number(typed));
                    z->MenuPP_Click();
                } else {
                    z->Check1->setChecked(false);
                    if (z->MList2->count() > 0) {
                        const int row = pick(z->MList2->count());
                        z->MList2->setCurrentRow(row);
                        chosenParty = z->ConsignmentAccountList.at(AccountColumn::Supplier, row + 1)
                                          .trimmed();
                        chosenKinds = {QStringLiteral("CV")};
                        steps.last() += QStringLiteral(" (%1)").arg(chosenParty);
                    }
                    bool go = true;
                    if (what == 3) {
                        z->Text1[0]->setText(QString::number(typed));
                        go = z->Command3_Click();
                    } else if (what == 4) {
                        z->Text1[1]->setText(
                            chance(50) ? QStringLiteral("15/12/2026")
                                       : DateOf(dayKey).toString(QStringLiteral("dd/MM/yyyy")));
                        z->Text1[3]->setText(QStringLiteral("B%1").arg(1 + pick(30)));
                        go = z->Command3_Click();
                    }
                    if (typedBox >= 0) {
                        // What the window's opening wrote is not the command's.
                        expectCancelLeavesFiles();
                        z->Text1[size_t(typedBox)]->setText(typedValue);
                    }
                    if (what == 5) {
                        beforePreview = issuedFiles();
                        z->Command4_Click();
                    } else if (go) {
                        z->Command1_Click();
                    }
                }
            });
    }

    // The accounts window's account box: one account chosen in the list,
    // then another, so the box shows the other supplier; its reference
    // typed and "Modifica" now and then; then the account shown printed
    // alone: it is the supplier the box shows.
    void accountShownChanged(Edita& e) {
        if (Settings().ManualConsignmentNumbers == kTrue) {
            manualAccounts(e);
            return;
        }
        steps.append(QStringLiteral("accounts: another account shown, then printed"));
        inAccountsWindow<Zvendita>(e, QStringLiteral("the accounts window"), [this](Zvendita* z) {
            if (z->MList2->count() == 0) return;
            z->Check1->setChecked(false);
            const int first = pick(z->MList2->count()), then = pick(z->MList2->count());
            // Choosing a line shows its account in the boxes.
            z->MList2->setCurrentRow(first);
            z->MList2->setCurrentRow(then);
            chosenParty = z->Text1[2]->text().trimmed();
            chosenKinds = {QStringLiteral("CV")};
            steps.last() +=
                QStringLiteral(" (%1, then %2)")
                    .arg(z->ConsignmentAccountList.at(AccountColumn::Supplier, first + 1).trimmed(),
                         chosenParty);
            bool go = true;
            if (chance(40)) {
                z->Text1[3]->setText(QStringLiteral("B%1").arg(1 + pick(30)));
                go = z->Command3_Click();
            }
            noteAccountOptions(*z);
            if (go) z->Command1_Click();
        });
    }

    // An account printed, then expenses or a commission (0 too) typed for it
    // in the accounts window and the account printed again: the print asks
    // about the changed account before it goes out, and Cancel at any of its
    // questions leaves every file as it was. Now and then every account is
    // printed after it, each with the figures its own rows carry.
    void accountFiguresTyped(Edita& e) {
        if (Settings().ManualConsignmentNumbers == kTrue) {
            manualAccounts(e);
            return;
        }
        accounts(e, 1);
        const QString supplier = chosenParty;
        steps.last().prepend(QStringLiteral("before its figures are typed, "));
        nextPartOfStep();
        if (!FormLoaded<Edita>() || supplier.isEmpty()) return;
        const char* const expensesTyped[] = {"", "0", "3,75", "12,50", "0,80"};
        const char* const commissionTyped[] = {"", "0", "5", "7", "12"};
        const int x = pick(5), c = x == 0 ? 1 + pick(4) : pick(5);
        const QString expenses = QLatin1String(expensesTyped[x]),
                      commission = QLatin1String(commissionTyped[c]);
        const bool all = chance(40);
        steps.append(
            QStringLiteral("accounts: %1%2%3 typed for %4, printed again%5")
                .arg(expenses.isEmpty() ? QString() : QStringLiteral("expenses ") + expenses,
                     !expenses.isEmpty() && !commission.isEmpty() ? QStringLiteral(", ")
                                                                  : QString(),
                     commission.isEmpty() ? QString() : QStringLiteral("commission ") + commission,
                     supplier, all ? QStringLiteral(", then every account") : QString()));
        inAccountsWindow<Zvendita>(
            TheEditor(), QStringLiteral("the accounts window"), [=, this](Zvendita* z) {
                model.noteCarriedNow(folder, dayKey);
                for (QCheckBox* option : {z->Check1, z->Check3, z->Check4, z->Check5, z->Check6})
                    option->setChecked(false);
                const TextTable& list = z->ConsignmentAccountList;
                for (int i = 1; i <= list.rowCount() && i <= z->MList2->count(); ++i)
                    if (list.at(AccountColumn::Supplier, i).trimmed() == supplier)
                        z->MList2->setCurrentRow(i - 1);
                chosenParty = supplier;
                chosenKinds = {QStringLiteral("CV")};
                // What the window's opening wrote is not the command's.
                expectCancelLeavesFiles();
                armFaultNowAndThen(40, KillAfterGroup);
                if (!expenses.isEmpty()) z->Text1[4]->setText(expenses);
                if (!commission.isEmpty()) z->Text1[5]->setText(commission);
                noteAccountOptions(*z);
                z->Command1_Click();
                if (!all) return;
                chosenParty.clear();
                chosenKinds.clear();
                z->Check1->setChecked(true);
                notePrintAll({QStringLiteral("CV")}, z->ConsignmentAccountList,
                             AccountColumn::Supplier);
                z->Command1_Click();
            });
    }

    // The invoices put in page files, a sale of one of their customers
    // corrected, then the invoices numbered and put in page files again: the
    // pages of the earlier print give way to the new ones, also when a kill
    // just after the group of the new pages leaves their removal to the next
    // start.
    void pagesPrintedAgain(Edita& e) {
        if (Settings().InvoicesWithCarrier == kTrue) {
            operatorInvoices(e);
            return;
        }
        numberInvoicesFirst = true;
        invoices(e, 0);
        numberInvoicesFirst = false;
        steps.last().prepend(QStringLiteral("before a sale of theirs is corrected, "));
        nextPartOfStep();
        if (!FormLoaded<Edita>()) return;
        QList<int> invoiced;
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= rows(); ++r)
            if (NumberIn(t.at(DayField::InvoiceNumber, r)) &&
                !t.at(DayField::Price, r).trimmed().startsWith(QLatin1Char('-')))
                invoiced.append(r);
        if (invoiced.isEmpty()) return;
        const int row = invoiced[pick(int(invoiced.size()))];
        Edita& now = TheEditor();
        showRow(now, row);
        const QString was = shownSale(now), weight = typedWeight();
        steps.append(QStringLiteral("modify row %1: weight %2").arg(row).arg(weight));
        typeInto(now, box::Weight, weight);
        if (inDay(was)) meant = salesWith(was, shownSale(now));
        now.Command2_Click();
        nextPartOfStep();
        if (!FormLoaded<Edita>()) return;
        // Numbered again: the corrected rows carry no number until then.
        armFaultNowAndThen(70, KillAfterGroup, QStringLiteral("_fat/"));
        numberInvoicesFirst = true;
        invoices(TheEditor(), 0);
        numberInvoicesFirst = false;
        steps.last().prepend(QStringLiteral("page files again: "));
    }

    // A date typed in the editor's account-date box of a sale and stored
    // (F4), then the accounts window opened: the supplier's account is
    // dated with a date his rows carry (the day's when none does), the day
    // as it was; now and then the account printed, which writes its date.
    void accountDateTyped(Edita& e) {
        if (rows() < 1 || Settings().ManualConsignmentNumbers == kTrue) {
            accountShownChanged(e);
            return;
        }
        const int row = 1 + pick(rows());
        showRow(e, row);
        const QString supplier = box(e, box::Supplier)->text().trimmed();
        const QString date =
            DateOf(dayKey).addDays(-1 - pick(5)).toString(QStringLiteral("dd/MM/yyyy"));
        const bool print = chance(50);
        steps.append(
            QStringLiteral("accounts: date %1 typed on row %2 (%3), then the window%4")
                .arg(date)
                .arg(row)
                .arg(supplier, print ? QStringLiteral(", the account printed") : QString()));
        const QString was = shownSale(e);
        if (inDay(was)) meant = salesWith(QString(), QString());
        // The account boxes shown and open to typing for this correction,
        // as the settings let the agent have them.
        SettingsRecord& settings = Settings();
        const short shown = settings.ShowConsignmentBoxes, editable = settings.EditConsignment;
        settings.ShowConsignmentBoxes = kTrue;
        settings.EditConsignment = kTrue;
        ShowEditorFields(e);
        typeInto(e, box::AccountDate, date);
        e.Command2_Click();
        settings.ShowConsignmentBoxes = shown;
        settings.EditConsignment = editable;
        if (FormLoaded<Edita>()) ShowEditorFields(TheEditor());
        if (!FormLoaded<Edita>() || supplier.isEmpty()) return;
        // The dates the supplier's rows carry now (the editor keeps the box
        // where the account fields are the agent's to type).
        QStringList typedDates;
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= t.rowCount(); ++r)
            if (t.at(DayField::Supplier, r).trimmed().compare(supplier, Qt::CaseInsensitive) == 0 &&
                IsDateText(t.at(DayField::AccountDate, r)))
                typedDates << t.at(DayField::AccountDate, r).trimmed();
        const QString dayDate = DateOf(dayKey).toString(QStringLiteral("dd/MM/yyyy"));
        inAccountsWindow<Zvendita>(
            e, QStringLiteral("the accounts window"), [=, this](Zvendita* z) {
                model.noteCarriedNow(folder, dayKey);
                const TextTable& list = z->ConsignmentAccountList;
                for (int i = 1; i <= list.rowCount() && i <= z->MList2->count(); ++i) {
                    if (list.at(AccountColumn::Supplier, i)
                            .trimmed()
                            .compare(supplier, Qt::CaseInsensitive) != 0)
                        continue;
                    const QString listed = list.at(AccountColumn::Date, i).trimmed();
                    if (typedDates.isEmpty() ? listed != dayDate : !typedDates.contains(listed))
                        model.fail(
                            QStringLiteral("a date typed on a row lost by the accounts window"),
                            QStringLiteral("%1: listed %2, the rows carry %3")
                                .arg(supplier, listed,
                                     typedDates.isEmpty() ? QStringLiteral("none")
                                                          : typedDates.join(QStringLiteral(", "))));
                    if (print) {
                        z->Check1->setChecked(false);
                        z->MList2->setCurrentRow(i - 1);
                        chosenParty = supplier;
                        chosenKinds = {QStringLiteral("CV")};
                        noteAccountOptions(*z);
                        z->Command1_Click();
                    }
                    break;
                }
            });
    }

    // The accounts numbered by hand (the numbers typed in the editor's
    // account box): one previewed (F6) or printed, or all printed, with the
    // commission and expenses typed for the print.
    void manualAccounts(Edita& e) {
        const int what = pick(3);
        const bool commission = chance(50), expenses = chance(30);
        const QString rate = QString::number(chance(50) ? 5 : 12);
        const char* names[] = {"F6 preview", "print one", "print all"};
        steps.append(QStringLiteral("manual accounts: %1").arg(names[what]) +
                     (commission ? QStringLiteral(" commission %1").arg(rate) : QString()) +
                     (expenses ? QStringLiteral(" expenses 3,50") : QString()));
        inAccountsWindow<Zgemmit>(
            e, QStringLiteral("the manual accounts window"),
            [this, what, commission, expenses, rate](Zgemmit* z) {
                if (z->MList2->count() > 0) {
                    const int row = pick(z->MList2->count());
                    z->MList2->setCurrentRow(row);
                    if (what != 2) {
                        chosenParty =
                            z->ManualAccountList.at(AccountColumn::Supplier, row + 1).trimmed();
                        chosenKinds = {QStringLiteral("CV")};
                        steps.last() += QStringLiteral(" (%1)").arg(chosenParty);
                    }
                }
                if (commission) z->Text1[5]->setText(rate);
                if (expenses) z->Text1[4]->setText(QStringLiteral("3,50"));
                if (what == 0) {
                    beforePreview = issuedFiles();
                    z->Command4_Click();
                } else {
                    z->Check1->setChecked(what == 2);
                    z->Command1_Click();
                }
            });
    }

    // Invoices and credit notes: numbered from the stored last numbers, then
    // the batch (page files, graphic, two a page), one by double click, one
    // corrected ("Modifica FAT/NA") and printed, annulled, or the list of
    // the excluded customers or of the restaurants only.
    void invoices(Edita& e, int forced = -1) {
        if (Settings().InvoicesWithCarrier == kTrue) {
            operatorInvoices(e);
            return;
        }
        const int what = forced >= 0 ? forced : pick(7);
        const char* names[] = {"batch to page files",
                               "graphic batch",
                               "one by double click",
                               "annul",
                               "Modifica, then the batch",
                               "2 x pagina",
                               "Solo gli Esclusi / Ristoranti, then the batch"};
        steps.append(QStringLiteral("invoices: %1").arg(names[what]));
        const bool restaurants = chance(50);
        DialogScript::modal([this, what, restaurants, forced](QWidget* w) {
            auto* f = qobject_cast<ZFatture*>(w);
            if (!f) return;
            // The place printed on the invoices, now and then another.
            if (chance(15)) {
                const QString city =
                    chance(50) ? QStringLiteral("Cerreto Alto") : QStringLiteral("Orvanta");
                steps.last() += QStringLiteral(" [Città %1]").arg(city);
                f->Text2->setText(city);
                invoiceCity = city;
            }
            if (what != 3 && what != 6 && (forced < 0 ? chance(70) : numberInvoicesFirst)) {
                // The numbers each customer's entry carried as the window
                // opened: the only ones a numbering may keep below its first.
                std::map<QString, QString> atOpening;
                for (int r = 1; r <= f->InvoiceEntries.rowCount(); ++r)
                    atOpening[f->InvoiceEntries(EntryField::Code, r).trimmed()] =
                        f->InvoiceEntries(EntryField::Number, r).trimmed();
                const int invoice = nextNumber(Numbers().LastInvoiceNumber);
                const int note = nextNumber(Numbers().LastCreditNoteNumber);
                steps.last() +=
                    QStringLiteral(" (numbered from %1 and NA%2)").arg(invoice).arg(note);
                // A numbering of an empty list asks nothing: its answer is
                // not queued, or the next input box would take it.
                int asked = 0;
                if (f->MList2->count() > 0) {
                    DialogScript::input(QString::number(invoice));
                    f->MenuNumAuto_Click();
                    ++asked;
                }
                if (f->ListNA->count() > 0) {
                    DialogScript::input(QString::number(note));
                    f->MenuAutoNA_Click();
                    ++asked;
                }
                if (chance(25) && f->MList2->count() > 0)
                    numberAgain(*f, invoice + 1 + pick(3), atOpening, asked);
            }
            switch (what) {
            case 0:
            case 5:
                // The page files, whatever layout the window kept ticked.
                f->Personalizzata->setChecked(false);
                f->Completa->setChecked(false);
                f->Stampale->setChecked(true);
                f->Paginax2->setChecked(what == 5);
                f->Tutte->setChecked(true);
                noteInvoicePrintAll(*f);
                noteInvoiceLayout(*f);
                f->Command3_Click();
                break;
            case 1:
                f->Personalizzata->setChecked(true);
                f->Tutte->setChecked(true);
                noteInvoicePrintAll(*f);
                noteInvoiceLayout(*f);
                f->Command3_Click();
                break;
            case 2:
            case 4: {
                f->Personalizzata->setChecked(true);
                f->Stampale->setChecked(true);
                noteInvoiceLayout(*f);
                const bool note = f->ListNA->count() > 0 && chance(30);
                QListWidget* list = note ? f->ListNA : f->MList2;
                if (list->count() == 0) break;
                if (note)
                    f->ShowCreditNoteMode();
                else
                    f->ShowInvoiceMode();
                list->setCurrentRow(pick(list->count()));
                if (what == 4) {
                    const int number = nextNumber(note ? Numbers().LastCreditNoteNumber
                                                       : Numbers().LastInvoiceNumber);
                    steps.last() += QStringLiteral(" (%1 %2)").arg(note ? "NA" : "FAT").arg(number);
                    f->Text1[3]->setText(QString::number(number));
                    if (note)
                        f->ModificaNA_Click();
                    else
                        f->ModificaFAT_Click();
                    f->Tutte->setChecked(true);
                    f->Command3_Click();
                } else if (note) {
                    f->ListNA_DblClick();
                } else {
                    f->MList2_DblClick();
                }
                break;
            }
            case 6:
                // The tick closes the window: the batch follows in it opened
                // again.
                (restaurants ? f->Check3 : f->Check2)->setChecked(true);
                break;
            default:
                f->MenuZepa2_Click();
                break;
            }
            f->close();
        });
        e.Command22_Click();
        if (what != 6 || !FormLoaded<Edita>()) return;
        DialogScript::modal([this](QWidget* w) {
            auto* f = qobject_cast<ZFatture*>(w);
            if (!f) return;
            f->Personalizzata->setChecked(true);
            f->Tutte->setChecked(true);
            noteInvoiceLayout(*f);
            f->Command3_Click();
            f->close();
        });
        TheEditor().Command22_Click();
    }

    // The place typed in the invoice window: every invoice and credit note the
    // window prints shows it where it shows a place ("Cerreto Alto,
    // 14/12/2026", or "di CERRETO ALTO" on a page-file sheet).
    QString invoiceCity;
    void checkInvoicePlace(const PaperDocument& d) {
        if (invoiceCity.isEmpty() ||
            (d.kind != QStringLiteral("FAT") && d.kind != QStringLiteral("NAC")))
            return;
        static const QRegularExpression placeDate(QStringLiteral("^(.+), \\d{2}/\\d{2}/\\d{4}$")),
            placeLine(QStringLiteral("^di ([A-Z' ]+)$"));
        for (const QString& t : d.texts) {
            QRegularExpressionMatch m = placeDate.match(t);
            if (!m.hasMatch()) m = placeLine.match(t);
            if (m.hasMatch() &&
                m.captured(1).trimmed().compare(invoiceCity, Qt::CaseInsensitive) != 0)
                model.fail(QStringLiteral("an invoice printed with another place than typed"),
                           QStringLiteral("%1 %2 for %3: \"%4\", typed %5")
                               .arg(d.kind)
                               .arg(d.number)
                               .arg(d.party, t, invoiceCity));
        }
    }

    // Which customers an invoice batch of the step may print for: the
    // excluded ones alone with "Solo gli Esclusi", else none of them; the
    // restaurants alone with "Ristoranti" (restaurants on in the settings).
    // And the invoice reference typed for a credit note's customer, which
    // its paper names.
    struct InvoiceChoice {
        bool excludedOnly = false, restaurantsOnly = false;
        QString referenceParty, reference;
    };
    std::optional<InvoiceChoice> invoiceChoice;

    // The flag of the customer a paper names: found by the code the day's
    // rows give that name (the record may have been renamed since the rows
    // were typed; the program chooses by code), else by its name.
    static bool CustomerFlagged(const QString& name, int field, const QString& word) {
        QString code;
        const TextTable& day = Data().DayBookTable;
        for (int r = 1; r <= day.rowCount() && code.isEmpty(); ++r)
            if (day(DayField::CustomerName, r).trimmed() == name)
                code = day(DayField::CustomerCode, r).trimmed();
        const TextTable& t = Data().Customers;
        for (int r = 1; r <= t.rowCount(); ++r)
            if (code.isEmpty() ? t(CustomerField::Name, r).trimmed() == name
                               : t(CustomerField::Code, r).trimmed() == code)
                return t(field, r).trimmed().compare(word, Qt::CaseInsensitive) == 0;
        return false;
    }

    void checkInvoiceChoice(const std::vector<PaperDocument>& printed) {
        if (killed) return;
        // Without a choice of the step, the window's boxes as it kept them
        // in the settings when it closed (the carrier's window has its own
        // lists).
        InvoiceChoice kept;
        kept.excludedOnly = ReadSettingShort(Ini::InvoicesExcludedOnly) != 0;
        kept.restaurantsOnly =
            ReadSettingShort(Ini::InvoicesRestaurantsOnly) != 0 && Settings().RestaurantsMode != 0;
        if (!invoiceChoice && Settings().InvoicesWithCarrier == kTrue) return;
        const InvoiceChoice& c = invoiceChoice ? *invoiceChoice : kept;
        for (const PaperDocument& d : printed) {
            const QString what =
                QStringLiteral("%1 %2 for %3").arg(d.kind).arg(d.number).arg(d.party);
            if (d.kind == QStringLiteral("FAT")) {
                const bool excluded =
                    CustomerFlagged(d.party, CustomerField::Excluded, QStringLiteral("ESCLUSO"));
                if (excluded != c.excludedOnly)
                    model.fail(QStringLiteral("an invoice printed against \"Solo gli Esclusi\""),
                               what + (c.excludedOnly ? QStringLiteral(", not excluded")
                                                      : QStringLiteral(", an excluded customer")));
                if (c.restaurantsOnly && !CustomerFlagged(d.party, CustomerField::Restaurant,
                                                          QStringLiteral("RISTORANTE")))
                    model.fail(QStringLiteral("an invoice printed against \"Ristoranti\""),
                               what + QStringLiteral(", not a restaurant"));
            }
            if (d.kind == QStringLiteral("NAC") && !c.reference.isEmpty() &&
                d.party == c.referenceParty) {
                bool named = false;
                for (const QString& t : d.texts)
                    if (t.contains(c.reference)) named = true;
                if (!named)
                    model.fail(QStringLiteral("a credit note without the invoice reference typed"),
                               what + QStringLiteral(": \"") + c.reference +
                                   QStringLiteral("\" is not on paper"));
            }
        }
    }

    // The invoice window's paper: the page files, or a graphic layout
    // (Personalizzata, "Personalizzata 2", "Completa"), now and then two a
    // sheet; "Solo gli Esclusi" or "Ristoranti" as the settings left them or
    // ticked (the tick closes the window: the batch follows in it opened
    // again); now and then a credit note's invoice reference typed and
    // "Modifica NA"; then every document printed.
    void invoicePaper(Edita& e) {
        if (Settings().InvoicesWithCarrier == kTrue) {
            operatorInvoices(e);
            return;
        }
        const int paper = pick(4);  // page files, Personalizzata, Personalizzata 2, Completa
        const int filter = pick(3); // none, excluded only, restaurants only
        const bool tick = filter > 0 && chance(50), twoASheet = paper == 0 && chance(25);
        const bool reference = chance(35);
        const char* papers[] = {"page files", "Personalizzata", "Personalizzata 2", "Completa"};
        const char* filters[] = {"", " [Solo gli Esclusi]", " [Ristoranti]"};
        steps.append(QStringLiteral("invoice paper: %1%2%3%4")
                         .arg(papers[paper], twoASheet ? " 2 x pagina" : "", filters[filter],
                              tick ? " ticked" : ""));
        WriteSettingFlag(Ini::InvoicesExcludedOnly, filter == 1 && !tick);
        WriteSettingFlag(Ini::InvoicesRestaurantsOnly, filter == 2 && !tick);
        if (tick) {
            DialogScript::modal([filter](QWidget* w) {
                auto* f = qobject_cast<ZFatture*>(w);
                if (!f) return;
                (filter == 1 ? f->Check2 : f->Check3)->click();
                if (f->isVisible()) f->close();
            });
            e.Command22_Click();
            if (!FormLoaded<Edita>()) return;
        }
        InvoiceChoice choice;
        DialogScript::modal([this, paper, twoASheet, reference, &choice](QWidget* w) {
            auto* f = qobject_cast<ZFatture*>(w);
            if (!f) return;
            choice.excludedOnly = f->ExcludedOnly != 0;
            choice.restaurantsOnly = f->RestaurantsOnly != 0 && Settings().RestaurantsMode != 0;
            if (reference && f->ListNA->count() > 0) {
                f->ShowCreditNoteMode();
                const int row = pick(f->ListNA->count());
                f->ListNA->setCurrentRow(row);
                f->ListNA_Click();
                const QString typed = QStringLiteral("%1 - %2/12/2026")
                                          .arg(1 + pick(40))
                                          .arg(1 + pick(14), 2, 10, QLatin1Char('0'));
                steps.last() +=
                    QStringLiteral(" (reference %1 typed for NA of %2)")
                        .arg(typed, f->CreditNoteEntries(EntryField::Name, row + 1).trimmed());
                f->Text1[2]->setText(typed);
                f->ModificaNA_Click();
                choice.referenceParty = f->CreditNoteEntries(EntryField::Name, row + 1).trimmed();
                // The reference holds when the rows took it.
                const TextTable& t = Data().DayBookTable;
                for (int r = 1; r <= t.rowCount(); ++r)
                    if (t.at(DayField::CustomerName, r).trimmed() == choice.referenceParty &&
                        t.at(DayField::Price, r).trimmed().startsWith(QLatin1Char('-')) &&
                        t.at(DayField::AccountTransportRef, r).trimmed() == typed)
                        choice.reference = typed;
                f->ShowInvoiceMode();
            }
            f->Stampale->setChecked(paper == 0);
            f->Paginax2->setChecked(twoASheet);
            f->Personalizzata->setChecked(paper == 1 || paper == 2);
            f->Check1->setChecked(paper == 2);
            f->Completa->setChecked(paper == 3);
            noteInvoiceLayout(*f);
            f->Tutte->setChecked(true);
            noteInvoicePrintAll(*f);
            f->Command3_Click();
            f->close();
        });
        e.Command22_Click();
        invoiceChoice = choice;
    }
    bool invoiceLayout2 = false; // "Personalizzata 2" ticked for the step's print
    // The layout the invoice window prints its invoices in, as its boxes
    // stand when a print starts: "Personalizzata 2" (kept ticked from the
    // window's last closing when a step does not untick it), unless
    // "Completa" is ticked.
    void noteInvoiceLayout(const ZFatture& f) {
        invoiceLayout2 = f.Check1->isChecked() && !f.Completa->isChecked();
    }

    // The invoices printed in a graphic layout, then a VAT rate the
    // documents' rows do not carry changed in the settings (or put back),
    // then the invoices printed again in that layout:
    // paper that shows the rate is other paper, and asks before it goes out
    // under its number; paper that does not show it is the same.
    void vatRateChanged(Edita& e) {
        // The first print, checked as a step of its own.
        invoices(e, 1);
        steps.last().prepend(QStringLiteral("before a VAT rate changes, "));
        check();
        begin();
        if (!FormLoaded<Edita>()) return;
        SettingsRecord& s = Settings();
        const bool second = chance(50);
        const int options2[] = {22, 21, 5}, options3[] = {4, 5, 22};
        const int rate = second ? options2[pick(3)] : options3[pick(3)];
        const double before = second ? s.VatRate2 : s.VatRate3;
        (second ? s.VatRate2 : s.VatRate3) = rate;
        WriteSettingText(second ? Ini::VatRate2 : Ini::VatRate3, QString::number(rate));
        invoices(TheEditor(), 1);
        steps.last().prepend(QStringLiteral("VAT rate %1 from %2 to %3, then ")
                                 .arg(second ? 2 : 3)
                                 .arg(before)
                                 .arg(rate));
    }

    // "Numerazione" again in the invoice window, from `first`: every
    // entry then carries `first` or above, unless it carried its number
    // when the window opened (a number recorded for the customer). A
    // numbering cancelled or refused changes nothing and is not judged.
    // `inputsBefore`: the answers the step queued for input boxes before.
    void numberAgain(ZFatture& f, int first, const std::map<QString, QString>& atOpening,
                     int inputsBefore) {
        steps.last() += QStringLiteral(" (numbered again from %1)").arg(first);
        const qsizetype shownBefore = DialogScript::log().size();
        int index = 0, inputs = 0;
        for (qsizetype i = 0; i < shownBefore; ++i) {
            if (DialogScript::log()[i].kind == plat::ShownBox::Message) ++index;
            if (DialogScript::log()[i].kind == plat::ShownBox::Input) ++inputs;
        }
        DialogScript::input(QString::number(first));
        f.MenuNumAuto_Click();
        // A numbering that asked nothing before (an empty list) leaves its
        // answer queued for this one: then this one did not number from
        // `first`.
        int inputsAfter = 0;
        for (qsizetype i = shownBefore; i < DialogScript::log().size(); ++i)
            if (DialogScript::log()[i].kind == plat::ShownBox::Input) ++inputsAfter;
        if (inputs != inputsBefore || inputsAfter != 1) return;
        static const QRegularExpression unchanged(
            QStringLiteral("non è stata cambiata|non è stato cambiato|già un numero registrato"));
        for (qsizetype i = shownBefore; i < DialogScript::log().size(); ++i) {
            const plat::ShownBox& b = DialogScript::log()[i];
            if (b.kind != plat::ShownBox::Message) continue;
            const int style = b.buttons & 0x7;
            const int answer = answerOf(index++, style);
            if ((style != plat::vbOKOnly && answer != plat::vbOK) ||
                unchanged.match(b.text).hasMatch())
                return;
        }
        for (int r = 1; r <= f.InvoiceEntries.rowCount(); ++r) {
            const QString code = f.InvoiceEntries(EntryField::Code, r).trimmed();
            const QString number = f.InvoiceEntries(EntryField::Number, r).trimmed();
            const auto n = NumberIn(number);
            if (code.isEmpty() || !n || *n >= first) continue;
            const auto was = atOpening.find(code);
            if (was != atOpening.end() && NumberIn(was->second) == n) continue;
            model.fail(QStringLiteral("numbering again kept a number of the window's own"),
                       QStringLiteral("numbered again from %1: %2 keeps %3 (at opening \"%4\")")
                           .arg(first)
                           .arg(code, number, was == atOpening.end() ? QString() : was->second),
                       false);
        }
    }

    // What a transport step chose for its paper, checked on every document
    // it printed: the copies of each, and the goods destination the new
    // layout prints (the lines typed, or each customer's own delivery
    // address and no other customer's).
    struct TransportChoice {
        int copies = 1;
        bool newLayout = false;
        QString heading;   // "Destinazione merce:" or "Vettore:"; "" the default address
        QStringList lines; // the destination's lines as typed or picked
    };
    std::optional<TransportChoice> transportChoice;

    void checkTransportChoice(const std::vector<PaperDocument>& printed) {
        if (killed) return;
        // Without a choice of the step, the windows' own: one copy, each
        // customer's delivery address, the layout of the settings.
        TransportChoice byDefault;
        byDefault.newLayout = ChooseDocLayout(Settings().NewSanitaryDocLayout,
                                              Settings().PrintAllergens) == DocLayout::New;
        const TransportChoice& c = transportChoice ? *transportChoice : byDefault;
        std::map<QString, int> copies;
        for (const PaperDocument& d : printed) {
            if (d.kind != QStringLiteral("DDT") && d.kind != QStringLiteral("DS")) continue;
            const QString what =
                QStringLiteral("%1 %2 for %3").arg(d.kind).arg(d.number).arg(d.party);
            ++copies[what];
            if (!c.newLayout) continue;
            QStringList missing, foreign;
            if (!c.heading.isEmpty()) {
                const QStringList wanted = QStringList(c.lines) << c.heading;
                for (const QString& l : wanted)
                    if (!l.trimmed().isEmpty() && !d.texts.contains(l.trimmed())) missing << l;
            } else {
                for (const Party& p : Customers()) {
                    const int r = FindCustomerRow(p.code);
                    if (r < 1) continue;
                    const QString street =
                        Data().Customers(CustomerField::DeliveryStreet, r).trimmed();
                    if (street.size() < 2) continue;
                    const bool shown = d.texts.contains(street);
                    if (p.name == d.party && !shown) missing << street;
                    if (p.name != d.party && shown)
                        foreign << street + QStringLiteral(" (") + p.name + QLatin1Char(')');
                }
            }
            if (!missing.isEmpty() || !foreign.isEmpty())
                model.fail(
                    QStringLiteral("a transport document with another destination than chosen"),
                    what + QStringLiteral(": lacks \"") + missing.join(QStringLiteral("\", \"")) +
                        QStringLiteral("\", shows \"") + foreign.join(QStringLiteral("\", \"")) +
                        QLatin1Char('"'));
        }
        for (const auto& [what, n] : copies)
            if (n != c.copies)
                model.fail(
                    QStringLiteral("a transport document printed in another number of copies"),
                    QStringLiteral("%1: %2 copies, chosen %3").arg(what).arg(n).arg(c.copies));
    }

    // The row of the customer registry with the code; 0 when none.
    static int FindCustomerRow(const QString& code) {
        const TextTable& t = Data().Customers;
        for (int r = 1; r <= t.rowCount(); ++r)
            if (t(CustomerField::Code, r).trimmed() == code) return r;
        return 0;
    }

    // The transport window with its paper chosen: a layout (new, with
    // allergens, old) set in the settings, a transport or sanitary document,
    // prices or none, one to three copies, and the goods destination: the
    // customer's own address, or lines typed under "Destinazione merce:" or
    // "Vettore:", or a carrier picked with "Scegli Vettore"; then one
    // document or every one printed.
    void transportPaper(Edita& e) {
        const int layout = pick(3); // new, allergens, old
        SettingsRecord& s = Settings();
        s.NewSanitaryDocLayout = layout == 2 ? kFalse : kTrue;
        s.PrintAllergens = layout == 1 ? kTrue : kFalse;
        WriteSettingFlag(Ini::NewSanitaryDocLayout, layout != 2);
        WriteSettingFlag(Ini::PrintAllergens, layout == 1);
        const bool sanitary = chance(30), prices = chance(50), all = chance(50);
        const int copies = 1 + pick(3), destination = pick(4);
        const char* layouts[] = {"new", "allergens", "old"};
        const char* destinations[] = {"default address", "destination typed", "carrier typed",
                                      "carrier picked"};
        steps.append(QStringLiteral("transport paper%1: %2 layout, %3, %4 cop%5, %6, %7")
                         .arg(sanitary ? QStringLiteral(" (DS)") : QString(), layouts[layout],
                              prices ? "prices" : "no prices")
                         .arg(copies)
                         .arg(copies == 1 ? "y" : "ies", destinations[destination],
                              all ? "print all" : "print one"));
        TransportChoice choice;
        choice.copies = copies;
        choice.newLayout = layout == 0;
        transportPrices = prices && layout != 2;
        DialogScript::modal(
            [this, sanitary, prices, all, copies, destination, &choice](QWidget* w) {
                auto* z = qobject_cast<Zsani*>(w);
                if (!z) return;
                z->Check4->setChecked(!sanitary);
                z->Check6->setChecked(prices);
                z->Combo2->setCurrentIndex(copies - 1);
                if (destination > 0) {
                    z->Check2->setChecked(false);
                    z->Check2_MouseUp();
                    z->Combo1->setCurrentIndex(destination == 1 ? 0 : 1);
                    choice.heading = z->Combo1->currentText();
                    if (destination == 3) {
                        const int carrier = pick(3);
                        DialogScript::modal([carrier](QWidget* list) {
                            auto* v = qobject_cast<AnagraficaVettori*>(list);
                            if (!v || v->ListaVettori->count() == 0) return;
                            v->ListaVettori->setCurrentRow(carrier % v->ListaVettori->count());
                            v->MenuCopia_Click();
                        });
                        z->Command10_Click();
                    } else {
                        const QStringList typed =
                            destination == 1
                                ? QStringList{QStringLiteral("Deposito Porto Nuovo"),
                                              QStringLiteral("Banchina %1").arg(1 + pick(9)),
                                              QStringLiteral("47910 Orvanta (OV)")}
                                : QStringList{QStringLiteral("Trasporti Conti"),
                                              QStringLiteral("Via Emilia %1").arg(10 + pick(90)),
                                              QStringLiteral("47920 Santa Liberta (OV)")};
                        for (int i = 0; i < 3; ++i)
                            z->Text7[size_t(i)]->setText(typed[i]);
                    }
                    for (QLineEdit* box : z->Text7)
                        choice.lines.append(box->text().trimmed());
                }
                z->Check1->setChecked(all);
                if (all)
                    notePrintAll({QStringLiteral("DDT"), QStringLiteral("DS")}, z->DocumentTable,
                                 DocListField::Customer);
                if (!all && z->MList2->count() > 0) {
                    const int line = pick(z->MList2->count());
                    z->MList2->setCurrentRow(line);
                    z->MList2_Click();
                    chosenParty = z->DocumentTable(DocListField::Customer, line + 1).trimmed();
                    chosenKinds = {QStringLiteral("DDT"), QStringLiteral("DS")};
                }
                z->Command1_Click();
                if (chance(50)) (void)z->Command6_Click();
                z->close();
            });
        e.Command12_Click();
        transportChoice = choice;
    }

    // The day's documents of one kind printed again as they are (now and
    // then after another city was typed): the same paper, and no question
    // about them.
    void printAgain(Edita& e) {
        const int kind = pick(3);
        steps.append(QStringLiteral("print again:"));
        if (kind == 0)
            transportDocuments(e, 0);
        else if (kind == 1)
            accounts(e, 0);
        else
            invoices(e, 1);
    }

    // The carrier's invoice window: every invoice and credit note printed,
    // with transport costs typed now and then, one given a number with
    // "Modifica" first; or one invoice printed by double click.
    void operatorInvoices(Edita& e) {
        const bool costs = chance(50);
        const QString amount = QStringLiteral("%1,00").arg(5 + pick(20));
        steps.append(QStringLiteral("operator invoices: print all") +
                     (costs ? QStringLiteral(" with transport costs %1").arg(amount) : QString()));
        DialogScript::modal([this, costs, amount](QWidget* w) {
            auto* f = qobject_cast<ZFattureQUBEX*>(w);
            if (!f) return;
            if (chance(50)) {
                const int invoice = nextNumber(Numbers().LastInvoiceNumber);
                steps.last() += QStringLiteral(" (numbered from %1)").arg(invoice);
                DialogScript::input(QString::number(invoice));
                f->MenuNumAuto_Click();
            }
            if (costs) {
                f->Text4->setText(amount);
                f->Text5->setText(QStringLiteral("22"));
            }
            // Now and then one invoice printed by double click, or one given
            // a number with "Modifica" before the batch.
            const int how = f->MList2->count() > 0 ? pick(4) : 0;
            if (how >= 2) {
                const int row = pick(f->MList2->count());
                f->ShowInvoiceMode();
                f->MList2->setCurrentRow(row);
                if (how == 2) {
                    chosenParty = f->InvoiceEntries(EntryField::Name, row + 1).trimmed();
                    chosenKinds = {QStringLiteral("FAT")};
                    steps.last() += QStringLiteral(" (instead, one by double click)");
                    f->MList2_DblClick();
                    f->close();
                    return;
                }
                const int number = nextNumber(Numbers().LastInvoiceNumber);
                steps.last() += QStringLiteral(" (Modifica FAT %1)").arg(number);
                f->Text1[3]->setText(QString::number(number));
                f->ModificaFAT_Click();
            }
            f->Tutte->setChecked(true);
            f->Command3_Click();
            f->close();
        });
        e.Command22_Click();
    }

    void closeAndReopen(Edita& e) {
        steps.append(QStringLiteral("close the day and open it again"));
        closing = true;
        e.close();
        flushDeletes();
        if (FormLoaded<Edita>()) return;
        openTheDay();
        if (FormLoaded<Edita>()) TheEditor().Check12->setChecked(true);
    }

    // The day closed and the next one opened on the start form (across the
    // year's end at the last).
    void anotherDay(Edita& e) {
        const int at = int(std::find_if(std::begin(kDays), std::end(kDays),
                                        [this](const char* d) { return dayKey == d; }) -
                           std::begin(kDays));
        const int later = int(std::size(kDays)) - at - 1;
        if (later <= 0) return;
        const QString next = QString::fromLatin1(kDays[at + 1 + pick(later)]);
        steps.append(QStringLiteral("close the day, open %1").arg(next));
        switchDay(e, next, [this] { openTheDay(); });
    }

    // The open day closed and `next` opened by `open` on the start form.
    void switchDay(Edita& e, const QString& next, const std::function<void()>& open) {
        closing = true;
        e.close();
        flushDeletes();
        if (FormLoaded<Edita>()) return;
        // The day closed is checked as it was left.
        check();
        begin();
        sameYear = next.left(4) == year();
        dayKey = next;
        setToday();
        open();
        if (FormLoaded<Edita>()) TheEditor().Check12->setChecked(true);
    }

    // ---- every figure the agent signs ---------------------------------------------------

    // The options an account was printed with in the step ("Azzera IVA",
    // "Senza Note Acc."), as the window's boxes stood.
    struct AccountOptionsUsed {
        bool zeroVat = false, withoutCreditNotes = false;
    };
    std::optional<AccountOptionsUsed> accountOptions;
    void noteAccountOptions(const Zvendita& z) {
        accountOptions = AccountOptionsUsed{z.Check6->isChecked(), z.Check4->isChecked()};
    }

    // The figures of the automatic account of `supplier` over the day-book
    // rows `from` (its commission and expenses those its rows carry, as the
    // sales were typed or the account's boxes set them); nothing when its
    // rows carry two of them or a rate no class has. The account takes them
    // from one of its rows, a credit note's left out of the lines
    // ("Senza Note Acc.") or a line without price included.
    std::optional<AccountFigures> accountFiguresOf(const std::vector<int>& from,
                                                   bool withCredits) const {
        const TextTable& t = Data().DayBookTable;
        std::vector<SoldLine> lines;
        std::set<QString> commissions, expenses;
        auto number = [](const QString& text) {
            return QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        };
        for (int r : from) {
            commissions.insert(QString::number(number(t.at(DayField::Commission, r))));
            expenses.insert(QString::number(number(t.at(DayField::AdvanceExpenses, r))));
            const SoldLine s = SoldLineOf(t.row(r));
            if (s.price == 0 || (s.price < 0 && !withCredits)) continue;
            lines.push_back(s);
        }
        if (lines.empty() || commissions.size() != 1 || expenses.size() != 1) return std::nullopt;
        const SaleAccountOptions o = SaleAccountOptionsFromSettings();
        const double rates[3] = {o.VatRate1, o.VatRate2, o.VatRate3};
        return AccountFiguresOf(lines, commissions.begin()->toDouble(),
                                expenses.begin()->toDouble(), o.ExpensesPercent, rates,
                                accountOptions && accountOptions->zeroVat);
    }

    // An account's commission, the taxable amount and VAT of each class, total,
    // expenses and net amount on its paper, as the sales and the figures
    // typed make them (its lines and their sum are AmountProblems').
    void checkAccountFigures(const PaperDocument& d, const std::vector<int>& from) {
        const auto f = accountFiguresOf(from, false);
        if (!f) return;
        QList<qint64> shown;
        for (const QString& line : LinesOf(d.items))
            if (!GoodsLineOf(line)) shown += MoneyIn(line);
        QStringList missing;
        auto want = [&](const char* what, qint64 cents) {
            if (cents != 0 && !shown.contains(cents) && !shown.contains(-cents))
                missing << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(cents);
        };
        want("commission", f->commission);
        for (int k = 0; k < 3; ++k) {
            want("taxable", f->taxable[k]);
            want("VAT", f->vat[k]);
        }
        want("total", f->total);
        want("expenses", f->expenses);
        want("net", f->net);
        if (!missing.isEmpty())
            model.fail(QStringLiteral("an account's figures on paper are not the sales'"),
                       QStringLiteral("CV %1 for %2 (%3): not on paper, in cents: %4")
                           .arg(d.number)
                           .arg(d.party, d.layout, missing.join(QStringLiteral(", "))));
    }

    // The summaries of the accounts (the files the check of the consignment
    // accounts reads), by name with their contents.
    std::map<QString, QStringList> summaries(const QString& ofYear) const {
        std::map<QString, QStringList> out;
        const QDir dir(folder + QLatin1Char('/') + ofYear + QStringLiteral("/CV_NO"));
        for (const QString& f : dir.entryList({QStringLiteral("*.txt")}, QDir::Files))
            plat::ReadLines(dir.filePath(f), &out[f]);
        return out;
    }
    // The summaries of each year as the step began: a step that opens a day
    // of another year finds that year's own.
    std::map<QString, std::map<QString, QStringList>> summariesBefore;
    // The summaries as they were before a killed step: with the register
    // changed by hand before the next start, the start puts the cut group
    // back, and a summary of it is again the one an earlier step wrote.
    std::map<QString, std::map<QString, QStringList>> summariesPutBack;

    // A summary an automatic account wrote in the step carries the gross,
    // commission, total, expenses and net amount of the supplier's sales
    // under its number (whether or not it went to paper: "Solo Controllo").
    void checkSummaryFigures() {
        if (killed || model.manualAccounts) return;
        const TextTable& t = Data().DayBookTable;
        const std::map<QString, QStringList>& earlier = summariesBefore[year()];
        for (const auto& [name, lines] : summaries(year())) {
            const auto before = earlier.find(name);
            if ((before != earlier.end() && before->second == lines) || lines.size() < 10) continue;
            if (registerChangedByHand) {
                const std::map<QString, QStringList>& back = summariesPutBack[year()];
                if (const auto was = back.find(name); was != back.end() && was->second == lines)
                    continue;
            }
            const qint64 number = name.mid(4, name.size() - 8).toLongLong();
            std::vector<int> from;
            for (int r = 1; r <= rows(); ++r)
                if (SameSupplier(t.at(DayField::Supplier, r), lines[0]) &&
                    NumberIn(t.at(DayField::AccountNumber, r)) == number)
                    from.push_back(r);
            const auto f =
                accountFiguresOf(from, !(accountOptions && accountOptions->withoutCreditNotes));
            if (!f) continue;
            auto cents = [&lines](int line) {
                return qint64(std::llround(QString(lines.value(line - 1).trimmed())
                                               .replace(QLatin1Char(','), QLatin1Char('.'))
                                               .toDouble() *
                                           100));
            };
            const std::pair<const char*, std::pair<qint64, qint64>> figures[] = {
                {"gross", {cents(2), f->gross}}, {"commission", {cents(3), f->commission}},
                {"total", {cents(8), f->total}}, {"expenses", {cents(9), f->expenses}},
                {"net", {cents(10), f->net}},
            };
            QStringList wrong;
            for (const auto& [what, values] : figures)
                if (values.first != values.second)
                    wrong << QStringLiteral("%1 %2, the sales' %3")
                                 .arg(QLatin1String(what))
                                 .arg(values.first)
                                 .arg(values.second);
            if (!wrong.isEmpty())
                model.fail(QStringLiteral("an account's summary is not its sales'"),
                           name + QStringLiteral(" of ") + lines[0] + QStringLiteral(", cents: ") +
                               wrong.join(QStringLiteral("; ")));
        }
    }

    // The commands of the step that print every document of a window's
    // list: the kinds each prints and the parties its list held.
    struct PrintAll {
        QStringList kinds;
        QStringList parties;
    };
    std::vector<PrintAll> printAll;
    void notePrintAll(const QStringList& kinds, const TextTable& list, int partyField) {
        PrintAll p{kinds, {}};
        for (int r = 1; r <= list.rowCount(); ++r) {
            const QString party = KnownPartyOf(list.at(partyField, r).trimmed());
            if (!party.isEmpty() && !p.parties.contains(party)) p.parties << party;
        }
        printAll.push_back(p);
    }
    // The invoice window's batch ("Tutte"): every invoice and credit note
    // of its lists.
    void noteInvoicePrintAll(const ZFatture& f) {
        notePrintAll({QStringLiteral("FAT")}, f.InvoiceEntries, EntryField::Name);
        notePrintAll({QStringLiteral("NAC")}, f.CreditNoteEntries, EntryField::Name);
    }

    // A print-all whose questions were all answered OK prints a document
    // for every party its list held, unless a message named the party (a
    // document refused, told). One that printed none of its kind may have
    // been refused whole, told by a message of its own.
    void checkPrintAll(const std::vector<PaperDocument>& printed) {
        if (printAll.empty() || killed) return;
        int index = 0;
        QStringList told;
        for (const plat::ShownBox& b : DialogScript::log()) {
            if (b.kind != plat::ShownBox::Message) continue;
            const int style = b.buttons & 0x7;
            const int answer = answerOf(index++, style);
            if (style != plat::vbOKOnly && answer != plat::vbOK && answer != plat::vbYes) return;
            if (style == plat::vbOKOnly) told << b.text;
        }
        const bool refusedWhole = std::any_of(told.begin(), told.end(), [](const QString& t) {
            return !t.startsWith(QStringLiteral("fatto"));
        });
        for (const PrintAll& all : printAll) {
            const bool none =
                std::none_of(printed.begin(), printed.end(),
                             [&all](const PaperDocument& d) { return all.kinds.contains(d.kind); });
            if (none && refusedWhole) continue;
            QStringList missing;
            for (const QString& party : all.parties) {
                bool onPaper = false, named = false;
                for (const PaperDocument& d : printed)
                    if (all.kinds.contains(d.kind) && d.party == party) onPaper = true;
                for (const QString& t : told)
                    if (t.contains(party)) named = true;
                if (!onPaper && !named) missing << party;
            }
            if (!missing.isEmpty())
                model.fail(QStringLiteral("a print-all left out a document it listed: ") +
                               all.kinds.value(0),
                           QStringLiteral("no paper for ") + missing.join(QStringLiteral(", ")) +
                               QStringLiteral(" of the list ") +
                               all.parties.join(QStringLiteral(", ")));
        }
    }

    // The documents of a party printed, then its record corrected in the
    // registry's editor from the editor's list buttons (the VAT number, the
    // street, the town, the name or its second line), then the documents
    // printed again: the invoices or the transport documents of every
    // customer, or every account. A document printed again for the party
    // shows other texts: its reprint asks before it goes out under its
    // number (the paper checker holds it to that).
    void recordEdited(Edita& e) {
        const bool customer = chance(65);
        const int what = chance(40) ? 0 : pick(4);
        const int print = customer ? pick(2) : 2;
        auto printThem = [this, print](Edita& editor) {
            if (print == 0)
                invoices(editor, 1);
            else if (print == 1)
                transportDocuments(editor, 0);
            else
                accounts(editor, 0);
        };
        numberInvoicesFirst = true;
        printThem(e);
        numberInvoicesFirst = false;
        steps.last().prepend(QStringLiteral("before a record changes, "));
        check();
        // The record of a party whose document just went to paper, so that
        // the reprint shows the change (or asks before it goes out).
        QStringList printedFor;
        for (const PaperDocument& d : lastPrinted)
            if (d.number >= 0 && !printedFor.contains(d.party)) printedFor << d.party;
        const QString party =
            printedFor.isEmpty() ? QString() : printedFor[pick(int(printedFor.size()))];
        begin();
        if (!FormLoaded<Edita>()) return;
        // The agent means the change: its question is answered Yes, and the
        // reprint's questions as every step's are.
        answerByLooking(10);
        editRecord(TheEditor(), customer, what, party);
        nextPartOfStep();
        if (!FormLoaded<Edita>()) return;
        printThem(TheEditor());
        steps.last().prepend(QStringLiteral("after the record changed, "));
    }

    bool numberInvoicesFirst = false; // a forced invoice print numbers them first

    // The registry window about to open picks the entry whose line holds
    // `key` and edits it: `value` typed in box `box` of its editor, saved
    // and closed, and the registry closed.
    template <class Registry, class Editor>
    static void editThrough(QListWidget* Registry::*entries, const QString& key, int box,
                            const QString& value) {
        DialogScript::modal([entries, key, box, value](QWidget* w) {
            auto* registry = qobject_cast<Registry*>(w);
            if (!registry) return;
            QListWidget* list = registry->*entries;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().contains(key)) list->setCurrentRow(i);
            DialogScript::modal([box, value](QWidget* m) {
                auto* editor = qobject_cast<Editor*>(m);
                if (!editor) return;
                editor->Text1[size_t(box)]->setText(value);
                editor->Command3_Click();
                editor->close();
            });
            registry->MenuEdit_Click();
            registry->MenuChiudi_Click();
        });
    }

    // `party`: the customer's or supplier's name whose record is changed;
    // empty, one at random.
    void editRecord(Edita& e, bool customer, int what, const QString& party = QString()) {
        const int boxes[] = {RecordBoxOf(CustomerField::VatNumber),
                             RecordBoxOf(CustomerField::Street),
                             RecordBoxOf(CustomerField::PostcodeTown), customer ? 1 : 2};
        const char* names[] = {"VAT number", "street", "town", customer ? "name" : "name's line 2"};
        const int n = 1 + pick(89);
        const QString typed =
            what == 0   ? QStringLiteral("0%1").arg(1234567800 + n)
            : what == 1 ? QStringLiteral("Via del Molo %1").arg(n)
            : what == 2 ? QStringLiteral("479%1 Orvanta (OV)").arg(n, 2, 10, QLatin1Char('0'))
                        : QString();
        if (customer) {
            size_t at = size_t(pick(int(Customers().size())));
            for (size_t i = 0; i < Customers().size(); ++i)
                if (Customers()[i].name == party) at = i;
            const Party& c = Customers()[at];
            // A name that still holds the one the paper is read by.
            const QString value = what == 3 ? c.name + QStringLiteral(" & C.") : typed;
            steps.append(QStringLiteral("customer %1's %2 changed to \"%3\"")
                             .arg(c.code, QLatin1String(names[what]), value));
            model.recordChanged(c.name);
            editThrough<Clienti, ModCLI>(&Clienti::ListaClienti, c.code, boxes[what], value);
            e.Command11_Click();
        } else {
            size_t at = size_t(pick(int(Suppliers().size())));
            for (size_t i = 0; i < Suppliers().size(); ++i)
                if (QLatin1String(Suppliers()[i].name) == party) at = i;
            const SupplierTyped& s = Suppliers()[at];
            const QString value = what == 3 ? QStringLiteral("Sede %1").arg(n) : typed;
            steps.append(QStringLiteral("supplier %1's %2 changed to \"%3\"")
                             .arg(QLatin1String(s.name), QLatin1String(names[what]), value));
            model.recordChanged(QLatin1String(s.name));
            editThrough<Fornitori, ModFOR>(&Fornitori::ListaFornitori, QLatin1String(s.name),
                                           boxes[what], value);
            e.Command10_Click();
        }
    }

    // Some days the species sold carry every VAT rate the program knows
    // (10, 22, and 4 or 5 with the third rate set to it), so invoices,
    // credit notes and accounts show a class of each.
    void spreadVatRates() {
        if (!chance(50)) return;
        const int third = chance(50) ? 4 : 5;
        const QString species = folder + QStringLiteral("/_2020_Descri32.txt");
        QStringList lines;
        plat::ReadLines(species, &lines);
        for (QString& line : lines) {
            const QString name = line.section(QLatin1Char('\t'), 1, 1);
            if (name == QStringLiteral("SPIGOLA"))
                line = QStringLiteral("22") + line.mid(line.indexOf(QLatin1Char('\t')));
            else if (name == QStringLiteral("SARDINA"))
                line = QString::number(third) + line.mid(line.indexOf(QLatin1Char('\t')));
        }
        writeAsTheAgent(species, lines);
        if (third == 5) {
            const QString ini = folder + QStringLiteral("/Velmor_2020.ini");
            plat::ReadLines(ini, &lines);
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].trimmed().startsWith(QLatin1Char('['))) {
                    lines.insert(i + 1, QStringLiteral("TerzaAliquota=5"));
                    break;
                }
            writeAsTheAgent(ini, lines);
        }
        steps.append(QStringLiteral("the rates: orata 10%, spigola 22%, sardina %1%").arg(third));
    }

    // A file the agent changes by hand between the program's own steps,
    // written past the program's writer as an editor writes it: no kill
    // falls at its write and no planted disk fault, which are the
    // program's, yet a full disk stops it (a short write fails it).
    bool writeAsTheAgent(const QString& path, const QStringList& lines) {
        const QByteArray bytes = plat::AtomicBatch::LinesBytes(lines);
        const QString temporary = path + QStringLiteral(".agent");
        QFile f(temporary);
        bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) &&
                       f.write(bytes) == bytes.size();
        f.close();
        written = written && std::rename(QFile::encodeName(temporary).constData(),
                                         QFile::encodeName(path).constData()) == 0;
        if (!written) QFile::remove(temporary);
        return written;
    }

    // The register's documents as the step began (registerAtStep is the file
    // they were read from).
    std::set<QString> registeredAtStep;
    QString registerAtStep;
    bool registerChangedByHand = false; // by the last restart

    // A kill leaves the register in agreement with the day file and the
    // counters, as the start after it reads them: every document the
    // register gained in the killed step is on its day's rows of its party
    // with its number, and its counter stands at or above it. The register
    // goes in one group with them; one written on its own names documents
    // the day never got.
    void checkRegisterKeptWithItsDay() {
        // A register the agent deleted or damaged before the start is no
        // longer the group's: the start puts the rest back and says so.
        if (registerChangedByHand || registerFile() != registerAtStep) return;
        const std::map<QString, qint64> counters = ReadCounters(countersFile());
        for (const QString& document : RegisteredDocuments(registerFile())) {
            if (registeredAtStep.count(document)) continue;
            const QStringList f = document.split(QLatin1Char('\t'));
            const QString& kind = f[0];
            const qint64 number = f[1].toLongLong();
            const QString& party = f[2];
            const QString& day = f[3];
            QStringList lines;
            plat::ReadLines(folder + QLatin1Char('/') + day.left(4) + QLatin1Char('/') + day +
                                QStringLiteral(".txt"),
                            &lines);
            const int partyField =
                kind == QStringLiteral("CV") ? DayField::Supplier : DayField::CustomerCode;
            const bool onRows = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
                const QStringList row = line.split(QLatin1Char('\t'));
                if (row.size() < DayField::Count ||
                    row[partyField - 1].trimmed().compare(party, Qt::CaseInsensitive) != 0)
                    return false;
                for (const auto& [k, n] : NumbersOfDayLine(line))
                    if (k == CounterOf(kind) && n == number) return true;
                return false;
            });
            // A counter line that cannot be read is kept as it is by every
            // save: nothing to hold it to; nor are the latest year's counters
            // to a document of an earlier year.
            const auto counter = counters.find(CounterOf(kind));
            const bool counted = counter == counters.end() || counter->second >= number ||
                                 day.left(4) != countersYear();
            // The account's summary goes in the same group.
            if (kind == QStringLiteral("CV") && !summarised(day.left(4), number))
                model.fail(QStringLiteral("a kill left an account in the register without its "
                                          "summary"),
                           QStringLiteral("CV %1 of %2 (day %3)").arg(number).arg(party, day),
                           false);
            if (!onRows || !counted)
                model.fail(
                    QStringLiteral("a kill left the register ahead of the day file or the "
                                   "counters: ") +
                        kind,
                    QStringLiteral("%1 %2 of %3 (day %4) in the register; %5")
                        .arg(kind)
                        .arg(number)
                        .arg(party, day,
                             !onRows
                                 ? QStringLiteral("no row of the day file carries it")
                                 : QStringLiteral("the counter stands at %1").arg(counter->second)),
                    false);
        }
    }

    // Whether the year's summaries hold the account's (one a mark of an
    // interrupted print names for removal no longer counts).
    bool summarised(const QString& year, qint64 number) const {
        const QDir dir(folder + QLatin1Char('/') + year + QStringLiteral("/CV_NO"));
        const QSet<QString> superseded = SummariesToRemove(dir.path());
        const QString name = QStringLiteral("????%1.txt").arg(number, 4, 10, QLatin1Char('0'));
        for (const QString& f : dir.entryList({name}, QDir::Files))
            if (!superseded.contains(f)) return true;
        return false;
    }

    // A day's page files hold the latest print of each invoice and credit
    // note only, as the notes of the latest prints name it, once its run is
    // over, or once the next start has run after a kill cut it short.
    void checkSupersededPages() {
        const QDir dir(folder + QStringLiteral("/%1_fat/%2").arg(year(), dayKey));
        QStringList left;
        for (const auto& [f, note] : PagesSupersededByNotes(dir))
            left << f + QStringLiteral(" (latest: ") + note + QLatin1Char(')');
        if (qEnvironmentVariableIsSet("VELMO_SHOW_PAGES")) {
            for (const QString& f : dir.entryList(QDir::Files))
                fprintf(stderr, "PAGE %s\n", qPrintable(f));
            for (const QString& f :
                 QDir(dir.filePath(QStringLiteral("Ultima_stampa"))).entryList(QDir::Files)) {
                QStringList l;
                plat::ReadLines(dir.filePath(QStringLiteral("Ultima_stampa/") + f), &l);
                fprintf(stderr, "NOTE %s: %s\n", qPrintable(f),
                        qPrintable(l.join(QStringLiteral(" | "))));
            }
        }
        if (!left.isEmpty())
            model.fail(QStringLiteral("page files of an earlier print left beside the latest"),
                       dayKey + QStringLiteral(": ") + left.join(QStringLiteral(", ")), false);
    }

    // ---- faults of the disk -----------------------------------------------------------------

    // A fault the disk makes at a step's writes, undone as the step ends: the
    // disk full (every write that would make a file larger than a size fails
    // as it gets there, a temporary of an atomic replace and a file written
    // in place alike), the write or the sync of a file of the day's group
    // failing (the day file, the counters, the register, a group's list of
    // renames), or the program killed just after one of the step's groups of
    // files or files on their own has taken its place (the settings, which
    // most windows write as they close, passed over mostly). Drawn from a
    // generator of their own. The step is judged as every step is, a failed
    // write told, and again after the next start.
    Draws faultDraws;
    bool faultArmed = false;
    bool otherKill = false; // a kill of randomStep's own is armed
    // A step arms a fault for what it does next (a kill for the last of its
    // prints, any fault for a save), unless one is armed.
    void armFaultNowAndThen(int percent, int kind, const QString& groupOf = QString()) {
        if (!faultArmed && !otherKill && faultDraws.chance(percent)) armFault(kind, groupOf);
    }
    QString faultNote;
    std::unique_ptr<plat::WriteFault> writeFault;
    std::optional<rlimit> sizeLimitBefore;

    enum FaultKind { DiskFull, FailedSync, FailedWrite, KillAfterGroup, AnyFault };
    // `groupOf`: a kill after a group counts only the groups with a file
    // whose path holds it (the invoice pages' "_fat/"); empty: every group
    // and every file on its own.
    void armFault(int kind = AnyFault, const QString& groupOf = QString()) {
        if (kind == AnyFault) kind = faultDraws.pick(AnyFault);
        faultArmed = true;
        if (kind == DiskFull) {
            const qint64 size = std::max<qint64>(4, QFileInfo(dayFile()).size());
            const rlim_t limit = rlim_t(size / 4 + faultDraws.pick(int(size / 2)));
            rlimit was{};
            getrlimit(RLIMIT_FSIZE, &was);
            rlimit full = was;
            full.rlim_cur = std::min(limit, was.rlim_max);
            // A write past the size fails (EFBIG) instead of stopping the program.
            std::signal(SIGXFSZ, SIG_IGN);
            if (setrlimit(RLIMIT_FSIZE, &full) == 0) sizeLimitBefore = was;
            faultNote = QStringLiteral(" [the disk full past %1 bytes]").arg(limit);
        } else if (kind != KillAfterGroup) {
            const QString names[] = {
                dayKey + QStringLiteral(".txt"), QStringLiteral("_2020_ncv.txt"),
                QStringLiteral("_Documenti_emessi.txt"), QStringLiteral("*.~vmgruppo*")};
            const QString& name = names[faultDraws.pick(4)];
            const int occurrence = faultDraws.pick(2);
            writeFault = std::make_unique<plat::WriteFault>(
                kind == FailedSync ? plat::WriteStage::Commit : plat::WriteStage::Write, name,
                occurrence);
            faultNote = QStringLiteral(" [the %1 %2 of %3 failing]")
                            .arg(kind == FailedSync ? "sync" : "write")
                            .arg(occurrence + 1)
                            .arg(name);
        } else {
            // A group has taken its place once its renames are made (the step
            // that ends its list); a file on its own once its write is done
            // (the next write or step).
            const int after = groupOf.isEmpty() ? faultDraws.pick(3) : 0;
            const bool passSettings = faultDraws.chance(70);
            faultNote = QStringLiteral(" [to be killed after write or group %1]").arg(after);
            auto placed = std::make_shared<int>(0);
            auto written = std::make_shared<QString>();
            auto counts = std::make_shared<bool>(groupOf.isEmpty());
            auto killNow = [this, after](const QString& what) {
                faultNote = QStringLiteral(" [killed after write or group %1, %2]")
                                .arg(after)
                                .arg(QFileInfo(what).fileName());
                throw Killed{};
            };
            plat::AtomicBatch::SetStepHook([=, this](const QString& step) {
                if (!written->isEmpty()) killNow(*written);
                static const QString groupEnd = QStringLiteral("fine elenco ");
                if (!groupOf.isEmpty() && step.contains(groupOf)) *counts = true;
                if (step.startsWith(groupEnd) && *counts && (*placed)++ == after)
                    killNow(step.mid(groupEnd.size()));
                if (step.startsWith(groupEnd)) *counts = groupOf.isEmpty();
            });
            plat::AtomicBatch::SetWriteHook([=, this](const QString& path) {
                if (!groupOf.isEmpty()) return;
                if (!written->isEmpty()) killNow(*written);
                if (passSettings && path.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
                    return;
                if ((*placed)++ == after) *written = path;
            });
        }
    }

    void disarmFault() {
        writeFault.reset();
        faultsTold = 0;
        if (sizeLimitBefore) setrlimit(RLIMIT_FSIZE, &*sizeLimitBefore);
        sizeLimitBefore.reset();
        faultArmed = false;
    }

    // A write the fault made fail since the last check is told: its reason
    // is shown.
    int faultsTold = 0;
    void checkFailedWriteTold() {
        if (!writeFault || writeFault->failures() == faultsTold) return;
        faultsTold = writeFault->failures();
        for (const plat::ShownBox& b : DialogScript::log())
            if (b.kind == plat::ShownBox::Message && b.text.contains(plat::FileErrorText(ENOSPC)))
                return;
        model.fail(QStringLiteral("a failed write not told"),
                   faultNote + QStringLiteral(", shown: ") +
                       DialogScript::messages().join(QStringLiteral(" || ")).left(600),
                   false);
    }

    // A step that ran through its fault holds every rule, and the folder
    // holds them after the next start.
    void judgeFault() {
        // A fault that never hit changed nothing (a full disk cannot tell).
        const bool hit = sizeLimitBefore || (writeFault && writeFault->failures() > 0);
        if (!hit) {
            disarmFault();
            return;
        }
        if (!steps.isEmpty()) steps.last() += faultNote;
        check(); // reads only: the fault is undone by the start that follows
        begin();
        restart();
        checkRegisterKeptWithItsDay();
    }

    // The program stops as a kill stops it and starts again on the disk;
    // now and then the register of issued documents is gone or has a
    // damaged line by then.
    void restart() {
        plat::AtomicBatch::SetStepHook({});
        plat::AtomicBatch::SetWriteHook({});
        disarmFault();
        unloadAll();
        resetProgramState();
        const int r = pick(10);
        registerChangedByHand = r < 2 && QFile::exists(registerFile());
        if (r == 0 && QFile::exists(registerFile())) {
            steps.last() += QStringLiteral(" [the register deleted]");
            QFile::remove(registerFile());
            model.forgetYear(year());
        } else if (r == 1 && QFile::exists(registerFile())) {
            steps.last() += QStringLiteral(" [a damaged line added to the register]");
            QFile f(registerFile());
            if (f.open(QIODevice::Append)) f.write("\x01?\tdanneggiata\r\n");
        }
        usePaper();
        setToday();
        DialogScript::clear();
        begin();
        startAndOpen();
        reloaded = true;
    }

    // The last numbers typed on the start form in this step, by box (the
    // form's order: account, credit note, invoice, transport document).
    std::map<int, qint64> typedOnStartForm;
    QString ceilingFolder, ceilingYear;

    // A last number typed on the start form below a number printed in the
    // counters' year (the open day's, the latest) is refused: the counter
    // stays at or above every number of its kind the register holds.
    void checkTypedNotBelowPrinted(const char* const boxKinds[]) {
        if (typedOnStartForm.empty() || killed || year() != countersYear()) return;
        const std::map<QString, qint64> counters = ReadCounters(countersFile());
        const std::vector<RegisterLine> registered = RegisterLines(registerFile());
        for (const auto& [box, value] : typedOnStartForm) {
            const QString kind = QString::fromLatin1(boxKinds[box]);
            const auto counter = counters.find(kind);
            if (counter == counters.end()) continue;
            for (const RegisterLine& r : registered) {
                if (CounterOf(r.kind) == kind && r.number > counter->second)
                    model.fail(QStringLiteral("a last number typed below a printed one kept: ") +
                                   kind,
                               QStringLiteral("typed %1, the counter at %2, %3 %4 printed")
                                   .arg(value)
                                   .arg(counter->second)
                                   .arg(r.kind)
                                   .arg(r.number),
                               false);
            }
        }
    }

    // No counter stands above the numbers the documents carry unless the
    // agent let the gap be (CounterCeiling); the numbers typed on the start
    // form are the agent's. A kill leaves nothing of the agent's: the rows
    // that carry a number and the counter are written in one group, which
    // the next start finishes or drops whole, so the counters are judged
    // once the start after the kill has run (the check after the next step).
    // The day the step began on and the counters as they stood then.
    QString stepDay;
    std::map<QString, qint64> countersAtStep;

    // Nothing done on a day of an earlier year (a reprint, a sale, a window
    // opened, a save) moves the stored counters: they are the latest
    // year's. Numbers typed on the start form are the agent's own, and so
    // is a change a question named and the agent let be (the start form
    // proposes 0 for the accounts of a year with no day yet, "scende da 2 a
    // 0").
    void checkEarlierYearMovesNoCounter(const Answers& a) {
        if (killed || stepDay != dayKey || year() >= countersYear() || !typedOnStartForm.empty())
            return;
        const std::map<QString, qint64> now = ReadCounters(countersFile());
        for (const auto& [kind, value] : now) {
            const auto before = countersAtStep.find(kind);
            if (before == countersAtStep.end() || before->second == value) continue;
            // The start form shows the latest year's own last numbers: a
            // counter lowered below them by hand goes back up to them there.
            if (reloaded && value > before->second &&
                value <=
                    model.highestCarried(folder, countersYear() + QStringLiteral("0000"), kind))
                continue;
            if (!a.namedAnyOf(kind, std::min(before->second, value),
                              std::max(before->second, value)))
                model.fail(QStringLiteral("a day of an earlier year moved a counter: ") + kind,
                           QStringLiteral("%1 -> %2 on %3, the counters' year %4")
                               .arg(before->second)
                               .arg(value)
                               .arg(dayKey, countersYear()));
        }
    }

    void checkCountersFollowDocuments(const Answers& a) {
        // A new year's counters start from what the agent set on the start form.
        if (ceilingFolder != folder || ceilingYear != countersYear()) {
            ceilingFolder = folder;
            ceilingYear = countersYear();
            ceiling.forget();
            ceiling.takeAsTheAgents(folder);
        }
        const char* const boxKinds[] = {"CV", "NAC", "FAT", "DDT"};
        checkTypedNotBelowPrinted(boxKinds);
        for (const auto& [box, value] : typedOnStartForm)
            ceiling.allow(QString::fromLatin1(boxKinds[box]), value);
        typedOnStartForm.clear();
        listNumbers.noteOpenWindows();
        QStringList openRows;
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= t.rowCount(); ++r) {
            QStringList f;
            for (int k = 1; k <= t.fieldCount(); ++k)
                f.append(t.at(k, r));
            openRows.append(f.join(QLatin1Char('\t')));
        }
        // The open day's rows are the counters' documents only in their year.
        const QString counted = countersYear();
        const auto broken = ceiling.check(folder, counted, a.okQuestions,
                                          counted == year() ? openRows : QStringList());
        if (broken && !killed)
            model.fail(QStringLiteral("a counter above the documents without a question"), *broken,
                       false);
    }

    // Slips of typing that would leave a gap in a counter, or move it where
    // no document is: an invoice number typed far above the last, saved and
    // taken off; an account number typed far above the last in the accounts
    // window, then put right; "Rinumera" with a mistyped first number; an
    // account number typed by hand on a row, saved and never printed, across
    // a restart; a counter's line damaged and mended on the start form with
    // a lower number; a day brought in from another folder with higher
    // numbers. The questions are answered as every step's are.
    void counterSlips(Edita& e) {
        const bool manual = Settings().ManualConsignmentNumbers == kTrue;
        int what = pick(6);
        if (manual && (what == 1 || what == 2)) what = 3;
        if (!manual && what == 3) what = 1;
        if (what == 0) {
            QList<int> saleRows;
            const TextTable& t = Data().DayBookTable;
            for (int r = 1; r <= rows(); ++r)
                if (!t.at(DayField::Price, r).trimmed().startsWith(QLatin1Char('-')))
                    saleRows.append(r);
            if (saleRows.isEmpty()) return;
            const int row = saleRows[pick(int(saleRows.size()))];
            const int number = Numbers().LastInvoiceNumber + 50 + pick(900);
            steps.append(QStringLiteral(
                             "N.Fat %1 typed far above on row %2, saved, then taken off and saved")
                             .arg(number)
                             .arg(row));
            showRow(e, row);
            e.Command31_Click();
            box(e, box::InvoiceNumber)->setText(QString::number(number));
            e.Command31_Click();
            if (!FormLoaded<Edita>()) return;
            (void)TheEditor().Command20_Click();
            // The number went to the disk with the day: it stays the last.
            model.noteCarriedNow(folder, dayKey);
            if (!FormLoaded<Edita>() || rows() < row) return;
            Edita& now = TheEditor();
            showRow(now, row);
            now.Command31_Click();
            box(now, box::InvoiceNumber)->setText(QString());
            now.Command31_Click();
            if (FormLoaded<Edita>()) (void)TheEditor().Command20_Click();
        } else if (what == 1 || what == 2) {
            const int last = Numbers().LastConsignmentNumber;
            const int high = last + 50 + pick(400);
            const int right = nextNumber(last);
            const int first = (last + 1) * 10 + pick(10);
            steps.append(what == 1
                             ? QStringLiteral("accounts: number %1 typed far above, then "
                                              "put right to %2")
                                   .arg(high)
                                   .arg(right)
                             : QStringLiteral("accounts: Rinumera from %1 (mistyped)").arg(first));
            DialogScript::modal([=, this](QWidget* w) {
                auto* z = qobject_cast<Zvendita*>(w);
                if (!z) return;
                model.noteCarriedNow(folder, dayKey);
                if (z->MList2->count() > 0) {
                    if (what == 1) {
                        const int row = pick(z->MList2->count());
                        for (int typed : {high, right}) {
                            z->MList2->setCurrentRow(row);
                            z->Text1[0]->setText(QString::number(typed));
                            z->Command3_Click();
                        }
                    } else {
                        DialogScript::input(QString::number(first));
                        z->MenuPP_Click();
                    }
                }
                z->close();
            });
            e.Command16_Click();
        } else if (what == 3) {
            // A year whose register holds no account yet cannot tell a
            // typed number from a printed one at the start (its days may
            // come from before the register): the slip needs one printed.
            QStringList printed;
            plat::ReadLines(registerFile(), &printed);
            if (rows() < 1 || printed.filter(QRegularExpression(QStringLiteral("^CV\t"))).isEmpty())
                return;
            const int row = 1 + pick(rows());
            const int number = Numbers().LastConsignmentNumber + 5 + pick(60);
            steps.append(QStringLiteral("row %1: account number %2 typed by hand, saved, never "
                                        "printed; start again")
                             .arg(row)
                             .arg(number));
            showRow(e, row);
            const QString was = shownSale(e);
            box(e, box::AccountNumber)->setText(QString::number(number));
            if (inDay(was)) meant = salesWith(was, shownSale(e));
            e.Command2_Click();
            if (FormLoaded<Edita>()) (void)TheEditor().Command20_Click();
            check();
            begin();
            restart();
        } else if (what == 4) {
            const int line = 1 + pick(4);
            const std::map<QString, qint64> was =
                ReadCounters(folder + QStringLiteral("/_2020_ncv.txt"));
            const char* const kinds[] = {"CV", "DDT", "NAC", "FAT"};
            const auto held = was.find(QString::fromLatin1(kinds[line - 1]));
            if (held == was.end()) return;
            const qint64 lower = std::max<qint64>(0, held->second - 1 - pick(3));
            steps.append(QStringLiteral("the %1 line of the last numbers damaged; start again, "
                                        "mended on the start form with %2 (was %3)")
                             .arg(kinds[line - 1])
                             .arg(lower)
                             .arg(held->second));
            check();
            begin();
            // A disk fault of the step is kept over this start: the start
            // form's write of the last numbers may meet it, and must tell it
            // (VELMO_RANDOM_START_FAULTS=0 disarms it here).
            if (!startFaults) disarmFault();
            const bool started = startAgainToTheForm([this, line] {
                QStringList lines;
                plat::ReadLines(folder + QStringLiteral("/_2020_ncv.txt"), &lines);
                if (line < lines.size()) lines[line] = QStringLiteral("4x0");
                writeAsTheAgent(folder + QStringLiteral("/_2020_ncv.txt"), lines);
            });
            if (!started) return;
            B_Inizio& f = choose(dayKey.mid(6), DateOf(dayKey).month() - 1, year());
            // The file's order (account, transport, credit note, invoice)
            // and the form's boxes.
            QLineEdit* const boxes[] = {f.Text2, f.Text6, f.Text4, f.Text5};
            const int formBox[] = {0, 3, 1, 2};
            boxes[line - 1]->setText(QString::number(lower));
            typedOnStartForm[formBox[line - 1]] = lower;
            f.Command2_Click();
            flushDeletes();
            reloaded = true;
            model.takeCounters(folder);
            if (!FormLoaded<Edita>()) return;
            TheEditor().Check12->setChecked(true);
        } else {
            transferredDay(e);
        }
    }

    // The program stopped and started again up to its start form, no day
    // opened; `whileStopped` runs in between (a file changed by hand). This
    // start too forgets the printers: the day's paper is read on. False when
    // the program ended at its start.
    bool startAgainToTheForm(const std::function<void()>& whileStopped = {}) {
        plat::AtomicBatch::SetStepHook({});
        plat::AtomicBatch::SetWriteHook({});
        unloadAll();
        resetProgramState();
        usePaper();
        if (whileStopped) whileStopped();
        setToday();
        DialogScript::clear();
        begin();
        InstallProgramWiring();
        TheMainWindow().Form_Load();
        return !ProgramEnded();
    }

    // Above what this folder's documents carry: a number typed or given on
    // the open day's rows counts before the save brings its counter up, and
    // the year's files count on their own: a counter whose line cannot be
    // read stands at 0 in the program, which then gives no number at all,
    // while earlier days carry them.
    qint64 aboveTheYear(NumberCounter counter, const QString& kind) {
        return std::max(qint64(SettledLastNumber(counter, HighestDayNumber(counter))),
                        model.highestCarried(folder, dayKey, kind));
    }

    // Days of both years in turn: the first working day of the new year,
    // opened from the start form with its boxes set to 0 as the agent starts
    // a year, then a day of the old year opened again (its documents
    // reprinted, a sale forgotten on 31/12 added, its windows opened by the
    // steps that follow), and back to the new year.
    void otherYearsDay(Edita& e) {
        const QString newYearDay = QString::fromLatin1(kDays[std::size(kDays) - 1]);
        QStringList oldDays;
        for (const char* d : kDays)
            if (QString::fromLatin1(d).left(4) < newYearDay.left(4))
                oldDays.append(QString::fromLatin1(d));
        const bool newYearBegun = QDir(folder).exists(newYearDay.left(4));
        // The old year's last day most often: a sale forgotten there.
        const QString next = year() != newYearDay.left(4) ? newYearDay
                             : years.chance(60)           ? oldDays.last()
                                                : oldDays[years.pick(int(oldDays.size()))];
        if (next == dayKey) return;
        steps.append(QStringLiteral("close the day, open %1 (today %2)")
                         .arg(next, std::max(todayKey, next)));
        const bool reset = !newYearBegun && years.chance(70);
        const bool forgotten = next.left(4) < newYearDay.left(4) && years.chance(60);
        switchDay(e, next, [this, reset] { reset ? openTheNewYear() : openTheDay(); });
        if (forgotten && dayKey == next && FormLoaded<Edita>()) {
            check();
            begin();
            typeLine(TheEditor());
            steps.last() += QStringLiteral(" [forgotten on a day of the old year]");
        }
    }

    // The new year's first day opened with every last-number box set to 0.
    void openTheNewYear() {
        B_Inizio& f = choose(dayKey.mid(6), DateOf(dayKey).month() - 1, year());
        QLineEdit* const boxes[] = {f.Text2, f.Text4, f.Text5, f.Text6};
        for (int k = 0; k < 4; ++k)
            if (boxes[k]->isEnabled()) {
                boxes[k]->setText(QStringLiteral("0"));
                typedOnStartForm[k] = 0;
            }
        steps.last() += QStringLiteral(" [the start form's boxes set to 0]");
        f.Command2_Click();
        flushDeletes();
        reloaded = true;
    }

    // A day numbered on another machine brought in with "Copia da.." on the
    // start form and not opened: the day before the open one, absent here,
    // its sales carrying transport documents, invoices and accounts of two
    // suppliers above every number of the year. The open day is opened again;
    // the day brought in counts at once.
    // Now and then the day brought in is of the later year while a day of
    // the earlier one is open, or the program is started again and the day
    // brought in before any day is opened: either way the day brought in
    // decides the year whose counters it moves.
    void broughtInByCopy(Edita& e) {
        QString day = DateOf(dayKey).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        const QString lastDay = QString::fromLatin1(kDays[std::size(kDays) - 1]);
        const bool laterYear =
            year() < lastDay.left(4) && QDir(folder).exists(lastDay.left(4)) && outside.chance(50);
        if (laterYear) day = DateOf(lastDay).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        const bool noDayOpen = outside.chance(40);
        const QString path = folder + QLatin1Char('/') + day.left(4) + QLatin1Char('/') + day +
                             QStringLiteral(".txt");
        // A day the agent worked here is no other machine's.
        if ((day.left(4) != year() && !laterYear) || QFile::exists(path) || sales.count(day))
            return;
        // On a day of an earlier year, above that year's documents; on one
        // of the later year, above the counters' and that year's documents.
        const auto above = [&](NumberCounter counter, const QString& kind) -> qint64 {
            if (!laterYear) return aboveTheYear(counter, kind);
            const std::map<QString, qint64> counters = ReadCounters(countersFile());
            const auto it = counters.find(kind);
            return std::max(it == counters.end() ? 0 : it->second,
                            model.highestCarried(folder, day, kind));
        };
        const qint64 invoice =
            above(NumberCounter::Invoice, QStringLiteral("FAT")) + 1 + years.pick(5);
        const qint64 transport =
            above(NumberCounter::TransportDoc, QStringLiteral("DDT")) + 1 + years.pick(5);
        const qint64 account =
            above(NumberCounter::Consignment, QStringLiteral("CV")) + 1 + years.pick(5);
        const QString first = QString::fromLatin1(Suppliers()[0].name);
        const QString second = QString::fromLatin1(Suppliers()[1].name);
        const QStringList lines = {
            SoldElsewhere(1, Customers()[2], first, transport, invoice, QString::number(account)),
            SoldElsewhere(2, Customers()[3], first, transport + 1, invoice + 1,
                          QString::number(account)),
            SoldElsewhere(3, Customers()[2], second, transport, invoice,
                          QString::number(account + 1))};
        // Now and then the other machine writes an earlier layout of the
        // day file (rows of 21 fields, or of 20 without the invoice: the day
        // book reads them whole), or ends each row with a TAB; and a folder
        // stands in the year folder where another day's file should.
        const int layout = layoutDraws.pick(4);
        const char* const layoutNames[] = {"", ", rows of 21 fields", ", rows of 20 fields",
                                           ", rows ended by a TAB"};
        const bool invoiceCarried = layout != 2;
        QStringList laidOut;
        for (const QString& line : lines) {
            const QStringList f = line.split(QLatin1Char('\t'));
            laidOut << (layout == 1   ? f.mid(0, 21).join(QLatin1Char('\t'))
                        : layout == 2 ? f.mid(0, 20).join(QLatin1Char('\t'))
                        : layout == 3 ? line + QLatin1Char('\t')
                                      : line);
        }
        const QString strayKey = DateOf(day).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        const QString stray = folder + QLatin1Char('/') + day.left(4) + QLatin1Char('/') +
                              strayKey + QStringLiteral(".txt");
        const bool withStray = layoutDraws.chance(30) && ledgerFaults && day.left(4) == year() &&
                               strayKey.left(4) == year() && !QFileInfo::exists(stray) &&
                               !sales.count(strayKey);
        QTemporaryDir stick;
        if (!stick.isValid() ||
            !plat::WriteLines(stick.filePath(day + QStringLiteral(".txt")), laidOut))
            return;
        steps.append(
            QStringLiteral("a day %1 brought in with \"Copia da..\" (invoices %2-%3, "
                           "transport documents %4-%5, accounts %6-%7%9), not opened%8%10")
                .arg(day)
                .arg(invoice)
                .arg(invoice + 1)
                .arg(transport)
                .arg(transport + 1)
                .arg(account)
                .arg(account + 1)
                .arg(noDayOpen ? QStringLiteral(", the program started again first") : QString())
                .arg(QString::fromLatin1(layoutNames[layout]))
                .arg(withStray ? QStringLiteral(", a folder named as the day file of ") + strayKey
                               : QString()));
        closing = true;
        e.close();
        flushDeletes();
        if (FormLoaded<Edita>()) return;
        if (noDayOpen) {
            check();
            begin();
            if (!startAgainToTheForm()) return;
        }
        if (withStray && !QDir().mkdir(stray)) return;
        bringInFromStick(stick.path(), day);
        // The folder is named as a day that cannot be read: at the copy,
        // and when the day opens.
        const auto strayNamed = [&](qsizetype from) {
            const QString name = strayKey + QStringLiteral(".txt");
            const QList<plat::ShownBox> log = DialogScript::log();
            for (qsizetype i = from; i < log.size(); ++i)
                if (log[i].kind == plat::ShownBox::Message && log[i].text.contains(name) &&
                    log[i].text.contains(QString::fromUtf8("non si può leggere")))
                    return true;
            return false;
        };
        // A whole day of a layout the day book reads is never refused.
        for (const plat::ShownBox& b : DialogScript::log())
            if (b.kind == plat::ShownBox::Message &&
                b.text.contains(QString::fromUtf8("non è un file del giorno intero")))
                model.fail(QStringLiteral("a whole day refused at the copy") +
                               QString::fromLatin1(layoutNames[layout]),
                           b.text, false);
        if (withStray && !strayNamed(0))
            model.fail(
                QStringLiteral("a folder where a day file should be passed over at the copy"),
                stray + QStringLiteral(": ") + askedQuestions().join(QStringLiteral(" / ")), false);
        const bool broughtIn = QFile::exists(path);
        if (broughtIn) {
            // Its numbers are documents of another machine: the agent brought them.
            if (invoiceCarried) ceiling.allow(QStringLiteral("FAT"), invoice + 1);
            ceiling.allow(QStringLiteral("DDT"), transport + 1);
            ceiling.allow(QStringLiteral("CV"), account + 1);
        }
        // A day brought in counts at once: the latest year's counters stand
        // at its numbers before any day is opened.
        if (broughtIn && day.left(4) == countersYear()) {
            const std::map<QString, qint64> counters = ReadCounters(countersFile());
            const std::pair<const char*, qint64> carried[] = {
                {"FAT", invoice + 1}, {"DDT", transport + 1}, {"CV", account + 1}};
            for (const auto& [kind, number] : carried) {
                if (!invoiceCarried && QString::fromLatin1(kind) == QStringLiteral("FAT")) continue;
                const auto it = counters.find(QString::fromLatin1(kind));
                if (it != counters.end() && it->second < number &&
                    !(model.manualAccounts && QString::fromLatin1(kind) == QStringLiteral("CV")))
                    model.fail(QStringLiteral("a day brought in does not count at once: ") +
                                   QString::fromLatin1(kind),
                               QStringLiteral("%1 carries %2, the counter stands at %3")
                                   .arg(day)
                                   .arg(number)
                                   .arg(it->second),
                               false);
            }
        }
        const qsizetype beforeOpening = DialogScript::log().size();
        openTheDay();
        if (withStray) {
            if (FormLoaded<Edita>() && Day().DayKey == dayKey && !strayNamed(beforeOpening))
                model.fail(QStringLiteral("a folder where a day file should be passed over when "
                                          "the day opens"),
                           stray, false);
            QDir().rmdir(stray);
        }
        if (FormLoaded<Edita>()) TheEditor().Check12->setChecked(true);
    }

    // "Copia da.." on the start form for `day`, from the stick whose folder
    // is `root`, chosen in the drive chooser.
    void bringInFromStick(const QString& root, const QString& day) {
        plat::SetVolumeSource([root] {
            return QList<plat::Volume>{{QStringLiteral("CHIAVETTA"), root}};
        });
        DialogScript::modal([](QWidget* w) {
            if (auto* chooser = qobject_cast<xdisk*>(w)) {
                chooser->List1->setCurrentRow(0);
                chooser->Command1->click();
            }
        });
        choose(day.mid(6), DateOf(day).month() - 1, day.left(4)).Command18_Click();
        plat::SetVolumeSource({});
    }

    // A day typed on another machine brought in: a later day of the year
    // whose sales carry invoice and transport numbers above this folder's
    // counters, for customers of their own, opened and saved.
    void transferredDay(Edita& e) {
        const int at = int(std::find_if(std::begin(kDays), std::end(kDays),
                                        [this](const char* d) { return dayKey == d; }) -
                           std::begin(kDays));
        if (at + 1 >= int(std::size(kDays)) || QString::fromLatin1(kDays[at + 1]).left(4) != year())
            return;
        const QString next = QString::fromLatin1(kDays[at + 1]);
        const QString path =
            folder + QLatin1Char('/') + year() + QLatin1Char('/') + next + QStringLiteral(".txt");
        if (QFile::exists(path)) return;
        const qint64 invoice =
            aboveTheYear(NumberCounter::Invoice, QStringLiteral("FAT")) + 1 + pick(5);
        const qint64 transport =
            aboveTheYear(NumberCounter::TransportDoc, QStringLiteral("DDT")) + 1 + pick(5);
        steps.append(QStringLiteral("a day %1 brought in from another folder with invoices %2-%3 "
                                    "and transport documents %4-%5, opened and saved")
                         .arg(next)
                         .arg(invoice)
                         .arg(invoice + 1)
                         .arg(transport)
                         .arg(transport + 1));
        QStringList lines;
        for (int i = 0; i < 2; ++i)
            lines.append(SoldElsewhere(i + 1, Customers()[size_t(i + 2)],
                                       QString::fromLatin1(Suppliers()[0].name), transport + i,
                                       invoice + i, QStringLiteral("9999")));
        // Now and then a credit note of no amount that the other machine
        // numbered: "-0,00" is a credit note by its sign.
        const qint64 note =
            aboveTheYear(NumberCounter::CreditNote, QStringLiteral("NAC")) + 1 + outside.pick(3);
        if (outside.chance(60)) {
            QStringList f =
                SoldElsewhere(3, Customers()[2], QString::fromLatin1(Suppliers()[0].name), 0, 0,
                              QStringLiteral("9999"))
                    .split(QLatin1Char('\t'));
            f[DayField::Price - 1] = QStringLiteral("-0,00");
            f[DayField::TransportDocNumber - 1] =
                QStringLiteral("R.Fat. %1 - 10/12/%2").arg(invoice).arg(year());
            f[DayField::AccountTransportRef - 1] = f[DayField::TransportDocNumber - 1];
            f[DayField::InvoiceNumber - 1] =
                QStringLiteral("NA%1").arg(note, 3, 10, QLatin1Char('0'));
            lines.append(f.join(QLatin1Char('\t')));
            // With a line of its own of some amount: a credit note of no
            // amount at all prints no VAT to read.
            f[DayField::RowNumber - 1] = QStringLiteral("0004");
            f[DayField::Price - 1] = QStringLiteral("-3,50");
            lines.append(f.join(QLatin1Char('\t')));
            steps.last() += QStringLiteral(", with credit note NA%1 of -0,00").arg(note);
            ceiling.allow(QStringLiteral("NAC"), note);
        }
        if (!writeAsTheAgent(path, lines)) return;
        // Its numbers are documents of another machine: the agent brought them.
        ceiling.allow(QStringLiteral("FAT"), invoice + 1);
        ceiling.allow(QStringLiteral("DDT"), transport + 1);
        closing = true;
        e.close();
        flushDeletes();
        if (FormLoaded<Edita>()) return;
        check();
        begin();
        dayKey = next;
        setToday();
        openTheDay();
        if (!FormLoaded<Edita>()) return;
        TheEditor().Check12->setChecked(true);
        (void)TheEditor().Command20_Click();
    }

    // ---- the agent outside the program's windows ---------------------------------------------

    // The year's last numbers as the program's index of the day files
    // answers them, against a reading of the same files afresh (a copy of
    // the year folder without the index): the index only saves reading
    // them, so it answers what they say. Accounts too where `accounts`.
    void checkLedgerReadAfresh(const QString& after, bool accounts) {
        const QString yearFolder = folder + QLatin1Char('/') + year();
        if (killed || !QFileInfo(yearFolder).isDir()) return;
        // A damaged register is a fact the index keeps (the program wrote
        // the register with its check; what the damaged one named): the
        // files alone read it otherwise.
        if (IssuedModel::registerNamedDamaged(yearFolder)) return;
        QTemporaryDir scratch(QFileInfo(folder).absolutePath() +
                              QStringLiteral("/velmo-afresh-XXXXXX"));
        const QString copy = scratch.filePath(year());
        if (!scratch.isValid() || !QDir().mkpath(copy)) return;
        const QString index = QFileInfo(LedgerIndexFileIn(yearFolder)).fileName();
        for (const QString& name : QDir(yearFolder).entryList(QDir::Files))
            if (name.compare(index, Qt::CaseInsensitive) != 0)
                QFile::copy(yearFolder + QLatin1Char('/') + name, copy + QLatin1Char('/') + name);
        const std::pair<IssuedKind, const char*> kinds[] = {{IssuedKind::TransportDoc, "DDT"},
                                                            {IssuedKind::Invoice, "FAT"},
                                                            {IssuedKind::CreditNote, "NAC"},
                                                            {IssuedKind::ConsignmentAccount, "CV"}};
        for (const auto& [kind, name] : kinds) {
            if (kind == IssuedKind::ConsignmentAccount && (!accounts || model.manualAccounts))
                continue;
            const qint32 held = YearLastNumber(yearFolder, kind, dayKey);
            const qint32 afresh = YearLastNumber(copy, kind, dayKey);
            if (held != afresh)
                model.fail(QStringLiteral("the year's last number is not what its files say: ") +
                               QString::fromLatin1(name),
                           QStringLiteral("%1 of %2 after %3: the program's index says %4, the "
                                          "day files and the register read afresh %5")
                               .arg(QString::fromLatin1(name), year(), after)
                               .arg(held)
                               .arg(afresh),
                           false);
        }
    }

    // The open day closed and opened again on the start form, as the agent
    // does to see a folder changed by hand; `whileClosed` is what the agent
    // does in between.
    bool reopenTheDay(const std::function<void()>& whileClosed = {}) {
        closing = true;
        if (FormLoaded<Edita>()) TheEditor().close();
        flushDeletes();
        if (FormLoaded<Edita>()) return false;
        if (whileClosed) whileClosed();
        openTheDay();
        if (!FormLoaded<Edita>()) return false;
        TheEditor().Check12->setChecked(true);
        return true;
    }

    // A day of another machine that the agent copied into the year folder
    // by hand (never opened here), then changed there or removed by hand:
    // after each, the open day is closed and opened again, and the year's
    // numbers are those of its files as they are now.
    QString handCopiedDay; // the day file, while it is in the folder
    void dayChangedOutside() {
        const QString yearFolder = folder + QLatin1Char('/') + year();
        if (!handCopiedDay.isEmpty() && !handCopiedDay.startsWith(yearFolder + QLatin1Char('/')))
            handCopiedDay.clear();
        if (handCopiedDay.isEmpty() || !QFile::exists(handCopiedDay)) {
            handCopiedDay.clear();
            for (int back = 2; back < 9 && handCopiedDay.isEmpty(); ++back) {
                const QString day =
                    DateOf(dayKey).addDays(-back).toString(QStringLiteral("yyyyMMdd"));
                const QString path = yearFolder + QLatin1Char('/') + day + QStringLiteral(".txt");
                if (day.left(4) == year() && !QFile::exists(path) && !sales.count(day))
                    handCopiedDay = path;
            }
            if (handCopiedDay.isEmpty()) return;
            if (!writeOtherMachinesDay(handCopiedDay, 0)) {
                handCopiedDay.clear();
                return;
            }
            steps.last() += QStringLiteral(", day %1 copied by hand into the folder")
                                .arg(QFileInfo(handCopiedDay).baseName());
            if (!reopenTheDay()) return;
            checkLedgerReadAfresh(QStringLiteral("a day copied by hand"), false);
            nextPartOfStep();
        }
        const QString day = QFileInfo(handCopiedDay).baseName();
        if (outside.chance(40)) {
            steps.append(QStringLiteral("day %1 removed from the folder by hand; the day opened "
                                        "again")
                             .arg(day));
            QFile::remove(handCopiedDay);
            handCopiedDay.clear();
        } else {
            steps.append(
                QStringLiteral("day %1 changed by hand (a sale and higher numbers); the day "
                               "opened again")
                    .arg(day));
            if (!writeOtherMachinesDay(handCopiedDay, 1 + outside.pick(3))) return;
        }
        if (!reopenTheDay()) return;
        checkLedgerReadAfresh(steps.last(), false);
    }

    // Writes a day of another machine at `path`: two sales carrying an
    // invoice and a transport document each above every number of the
    // year, and `more` sales after them, with their own numbers; no
    // account numbered. Its numbers are documents the agent brought.
    bool writeOtherMachinesDay(const QString& path, int more) {
        const qint64 invoice =
            aboveTheYear(NumberCounter::Invoice, QStringLiteral("FAT")) + 1 + outside.pick(3);
        const qint64 transport =
            aboveTheYear(NumberCounter::TransportDoc, QStringLiteral("DDT")) + 1 + outside.pick(3);
        QStringList lines;
        QStringList old;
        if (more > 0 && plat::ReadLines(path, &old)) lines = old;
        const int first = int(lines.size());
        for (int i = 0; i < (more > 0 ? more : 2); ++i)
            lines.append(SoldElsewhere(first + i + 1, Customers()[size_t((first + i) % 2 + 2)],
                                       QString::fromLatin1(Suppliers()[0].name), transport + i,
                                       invoice + i, QStringLiteral("9999")));
        if (!writeAsTheAgent(path, lines)) return false;
        const int n = more > 0 ? more : 2;
        ceiling.allow(QStringLiteral("FAT"), invoice + n - 1);
        ceiling.allow(QStringLiteral("DDT"), transport + n - 1);
        return true;
    }

    // The start form's last-number box typed, its question cancelled: the
    // form stays, with nothing stored. Then the day opened as it shows.
    void startFormCancelled(Edita& e) {
        steps.append(QStringLiteral("close the day"));
        closing = true;
        e.close();
        flushDeletes();
        if (FormLoaded<Edita>()) return;
        B_Inizio& f = choose(dayKey.mid(6), DateOf(dayKey).month() - 1, year());
        QLineEdit* const boxes[] = {f.Text2, f.Text4, f.Text5, f.Text6};
        const char* const names[] = {"Ultimo NCV", "Ultimo NA", "Ultima FAT", "Ultimo DDT"};
        const int k = outside.pick(4);
        if (!boxes[k]->isEnabled()) {
            openTheDay();
            return;
        }
        const int shown = boxes[k]->text().trimmed().toInt();
        const int typed = outside.chance(70) ? shown + 1 + outside.pick(30)
                                             : std::max(0, shown - 1 - outside.pick(3));
        steps.last() += QStringLiteral(", start form: %1 %2 (shown %3), Cancel at its question")
                            .arg(QString::fromLatin1(names[k]))
                            .arg(typed)
                            .arg(shown);
        boxes[k]->setText(QString::number(typed));
        answerByLooking(0);
        continueOnStartForm(f, k, typed);
        if (FormLoaded<Edita>()) {
            TheEditor().Check12->setChecked(true);
            return;
        }
        // The agent opens the day with the form's boxes as they show now.
        nextPartOfStep();
        if (!FormLoaded<B_Inizio>()) return;
        TheStartForm().Command2_Click();
        flushDeletes();
        reloaded = true;
        if (FormLoaded<Edita>()) TheEditor().Check12->setChecked(true);
    }

    // "&Continua ..." on the start form with `typed` in box `k` (-1: none
    // typed). A question cancelled there, or a refusal, leaves the form open
    // and stores no last number: the counters stay as they were.
    void continueOnStartForm(B_Inizio& f, int k, qint64 typed) {
        const QByteArray counters = bytesOf(countersFile());
        if (k >= 0) typedOnStartForm[k] = typed;
        f.Command2_Click();
        flushDeletes();
        reloaded = true;
        if (FormLoaded<Edita>() || k < 0) return;
        typedOnStartForm.erase(k);
        if (bytesOf(countersFile()) != counters)
            model.fail(QStringLiteral("the start form stored a last number it did not take"),
                       QStringLiteral("box %1 typed %2, the day not opened, the counters "
                                      "changed: %3")
                           .arg(k)
                           .arg(typed)
                           .arg(askedQuestions().join(QStringLiteral(" / "))),
                       false);
    }

    // ---- the credit notes at the counter ---------------------------------------------------

    // Credit notes typed one after the other through the editor, each
    // numbered in the invoice window as it comes, with the number the window
    // proposes: no two customers' credit notes take one number, on a day of
    // an earlier year too (whose credit notes its own rows number).
    void creditNotesInTurn() {
        steps.append(QStringLiteral("credit notes typed one after the other, each numbered as "
                                    "it comes"));
        const int count = 2 + outside.pick(2);
        for (int i = 0; i < count && FormLoaded<Edita>(); ++i) {
            nextPartOfStep();
            const int before = rows();
            typeLine(TheEditor(), true);
            if (!FormLoaded<Edita>()) return;
            const QString code =
                rows() == before + 1
                    ? Data().DayBookTable.at(DayField::CustomerCode, rows()).trimmed()
                    : QString();
            nextPartOfStep();
            const bool print = outside.chance(50);
            steps.append(print ? QStringLiteral("the invoice window: the credit note printed "
                                                "alone by double click")
                               : QStringLiteral("the invoice window: the credit notes numbered "
                                                "as proposed"));
            answerByLooking(outside.chance(80) ? 99 : outside.pick(2));
            creditNoteAsItComes(print ? code : QString());
        }
    }

    // In the invoice window (either): "Numera NA", the number it proposes
    // taken; or, for the customer `printFor`, its credit note printed alone
    // by a double click (the window numbers it as it prints it).
    void creditNoteAsItComes(const QString& printFor) {
        DialogScript::modal([this, printFor](QWidget* w) {
            auto* f = qobject_cast<ZFatture*>(w);
            if (!printFor.isEmpty() && f) {
                for (int r = 0; r < f->ListNA->count(); ++r)
                    if (f->CreditNoteEntries(EntryField::Code, r + 1).trimmed() == printFor) {
                        chosenParty = f->CreditNoteEntries(EntryField::Name, r + 1).trimmed();
                        chosenKinds = {QStringLiteral("NAC")};
                        f->Personalizzata->setChecked(true);
                        f->Stampale->setChecked(true);
                        f->ShowCreditNoteMode();
                        f->ListNA->setCurrentRow(r);
                        f->ListNA_DblClick();
                        break;
                    }
                f->close();
                return;
            }
            const auto number = [](auto* window) {
                if (window->ListNA->count() > 0) window->MenuAutoNA_Click();
                window->close();
            };
            if (f)
                number(f);
            else if (auto* q = qobject_cast<ZFattureQUBEX*>(w))
                number(q);
        });
        TheEditor().Command22_Click();
    }

    // A credit note's number typed by hand on its row in the editor, the
    // next one (which asks nothing), and not saved: the counter stays below
    // it. Then another credit note typed and numbered in the invoice window,
    // as proposed or printed alone by a double click: the number typed on
    // the open day's row is given, and the number the second one takes is
    // none that a credit note of another party carries in the year. Drawn
    // from a generator of its own, which the step's own draws come from too,
    // so that the other generators go on after it as if it had not been.
    Draws creditDraws;
    void creditNoteAfterOneTyped(Edita& e) {
        std::swap(rng, creditDraws.rng);
        const std::mt19937 outsideWas = outside.rng;
        const auto drawsBack = qScopeGuard([this, outsideWas] {
            std::swap(rng, creditDraws.rng);
            outside.rng = outsideWas;
        });
        steps.append(QStringLiteral("a credit note's number typed on its row, then another "
                                    "credit note numbered"));
        if (!typedCreditNote(e)) return;
        qint64 highest = Numbers().LastCreditNoteNumber;
        for (const CarriedNumber& c :
             carriedInYear(QStringLiteral("NAC"), 1, std::numeric_limits<qint64>::max()))
            highest = std::max(highest, c.number);
        const QString typed = QStringLiteral("NA%1").arg(highest + 1, 3, 10, QLatin1Char('0'));
        const int row = rows();
        steps.append(QStringLiteral("N.Fat %1 typed on row %2").arg(typed).arg(row));
        showRow(TheEditor(), row);
        TheEditor().Command31_Click();
        box(TheEditor(), box::InvoiceNumber)->setText(typed);
        TheEditor().Command31_Click();
        if (!FormLoaded<Edita>()) return;
        nextPartOfStep();
        if (!typedCreditNote(TheEditor())) return;
        const TextTable& t = Data().DayBookTable;
        const QString code = t.at(DayField::CustomerCode, rows()).trimmed();
        const QString name = t.at(DayField::CustomerName, rows()).trimmed();
        const bool print = creditDraws.chance(50);
        steps.append(print ? QStringLiteral("the invoice window: the credit note printed alone "
                                            "by double click")
                           : QStringLiteral("the invoice window: the credit notes numbered as "
                                            "proposed"));
        answerByLooking(99);
        creditNoteAsItComes(print ? code : QString());
        if (!FormLoaded<Edita>()) return;
        std::set<qint64> given;
        for (int r = 1; r <= rows(); ++r)
            if (t.at(DayField::CustomerCode, r).trimmed() == code &&
                t.at(DayField::Price, r).trimmed().startsWith(QLatin1Char('-')))
                if (const auto n = NumberIn(t.at(DayField::InvoiceNumber, r))) given.insert(*n);
        for (qint64 n : given)
            for (const CarriedNumber& c : carriedInYear(QStringLiteral("NAC"), n, n))
                if (c.code != code && c.name != code && c.code != name && c.name != name)
                    model.fail(QStringLiteral("a credit note given a number another credit note "
                                              "of the year carries"),
                               QStringLiteral("NA %1 given to %2 (%3), carried by %4")
                                   .arg(n)
                                   .arg(name, code, c.where),
                               false);
    }

    // A credit-note line typed in the editor, the step's part judged; false
    // when no row was added.
    bool typedCreditNote(Edita& e) {
        const int before = rows();
        answerByLooking(99);
        typeLine(e, true);
        if (!FormLoaded<Edita>() || rows() != before + 1) return false;
        nextPartOfStep();
        return true;
    }

    // The steps drawn from the generator of their own: the year folder
    // changed by hand, Cancel at the start form, a day brought in, credit
    // notes one after the other.
    void ownDrawnStep(Edita& e) {
        const int what = outside.pick(11);
        if (what == 0) {
            steps.append(QStringLiteral("the year folder by hand"));
            dayChangedOutside();
        } else if (what == 1) {
            startFormCancelled(e);
        } else if (what == 2) {
            broughtInByCopy(e);
        } else if (what == 3) {
            creditNotesInTurn();
        } else if (what == 4) {
            indexDamaged();
        } else if (what == 5) {
            dayUnreadableForAWhile();
        } else if (what == 6 && ledgerFaults) {
            dayCopiedWhileOpen();
        } else if (what == 7 && ledgerFaults) {
            clashBroughtIn(e);
            if (copyDraws.chance(60) && FormLoaded<Edita>()) untrustedBroughtIn(TheEditor());
        } else if (what == 9 && ledgerFaults) {
            registerDamaged();
        } else if (what == 10 && ledgerFaults) {
            dayRewrittenKeepingStamps();
        } else {
            printAllCombination(e);
        }
    }

    // "Stampa Fat+Na" in the invoice window with its boxes ticked in one of
    // their 64 ways ("Personalizzata 2", "Personalizzata", "Completa",
    // "Tutte", "Stampa", "2 x pagina"; "Tutte" alone in the carrier's
    // window), the lists numbered first now and then: the register gains
    // exactly the documents that reached paper.
    void printAllCombination(Edita& e, bool refusing = false) {
        // With VELMO_RANDOM_PRINT_FAULTS=1 a credit note is typed first now
        // and then, so that the batch has one to print.
        if (printFaults && outside.chance(50)) {
            typeLine(e, true);
            if (!FormLoaded<Edita>()) return;
            nextPartOfStep();
        }
        // A run the printer is to refuse prints every document, numbered, on
        // the printer.
        const int ticked = outside.pick(64) | (refusing ? 8 | 16 : 0);
        const bool numberFirst = outside.chance(50) || refusing;
        steps.append(QStringLiteral("invoices: \"Stampa Fat+Na\" with%1%2%3%4%5%6%7")
                         .arg(ticked & 1 ? " Personalizzata 2" : "",
                              ticked & 2 ? " Personalizzata" : "", ticked & 4 ? " Completa" : "",
                              ticked & 8 ? " Tutte" : "", ticked & 16 ? " Stampa" : "",
                              ticked & 32 ? " 2 x pagina" : "",
                              numberFirst ? ", the lists numbered first" : ""));
        const auto number = [this, numberFirst](auto* f) {
            if (!numberFirst) return;
            if (f->MList2->count() > 0) {
                DialogScript::input(QString::number(Numbers().LastInvoiceNumber + 1));
                f->MenuNumAuto_Click();
            }
            if (f->ListNA->count() > 0) {
                DialogScript::input(QString::number(Numbers().LastCreditNoteNumber + 1));
                f->MenuAutoNA_Click();
            }
        };
        DialogScript::modal([this, ticked, number, refusing](QWidget* w) {
            if (auto* f = qobject_cast<ZFatture*>(w)) {
                number(f);
                QCheckBox* const boxes[] = {f->Check1, f->Personalizzata, f->Completa,
                                            f->Tutte,  f->Stampale,       f->Paginax2};
                for (size_t i = 0; i < std::size(boxes); ++i)
                    boxes[i]->setChecked((ticked >> i) & 1);
                noteInvoiceLayout(*f);
                // Without a custom layout nor "Stampa" the run writes its
                // pages to the disk only ("2 x pagina" as well): what the
                // register takes then is judged against the page files by
                // the invoice windows' own tests, not here.
                paperIsRegister = f->Check1->isChecked() || f->Personalizzata->isChecked() ||
                                  f->Stampale->isChecked();
                if (f->Tutte->isChecked()) noteInvoicePrintAll(*f);
                const auto refused = paperRefusedPartWay(refusing);
                f->Command3_Click();
                f->close();
            } else if (auto* q = qobject_cast<ZFattureQUBEX*>(w)) {
                number(q);
                q->Tutte->setChecked(ticked & 8);
                paperIsRegister = true;
                q->Command3_Click();
                q->close();
            }
        });
        paperIsRegister = false;
        TheEditor().Command22_Click();
    }

    // Now and then (`surely`: this time) the printer refuses the documents
    // of a run from the first, second or third on (until the guard goes):
    // those are named, and the register does not record them.
    QScopeGuard<std::function<void()>> paperRefusedPartWay(bool surely) {
        plat::RecordingPrinterDevice* printer = plat::CurrentRecording();
        const bool drawn = printFaults && printer && (reach.chance(40) || surely);
        const bool refuse = drawn && printerRefusals;
        const int from = reach.pick(3);
        if (refuse) {
            printer->setRefuseAfterEnded(from);
            steps.last() +=
                QStringLiteral(" [the printer refusing from document %1]").arg(from + 1);
        }
        return QScopeGuard<std::function<void()>>([printer, refuse] {
            if (refuse) printer->setRefuseAfterEnded(-1);
        });
    }

    // The step's invoices and credit notes on paper are those the register
    // gained: none recorded that did not reach paper, none on paper for the
    // first time without being recorded.
    bool paperIsRegister = false;
    void checkPaperIsRegister(const std::vector<PaperDocument>& printed) {
        if (!paperIsRegister || killed || faultArmed) return;
        const std::set<QString> now = RegisteredDocuments(registerFile());
        const auto key = [](const QString& kind, qint64 number) {
            return kind + QLatin1Char('\t') + QString::number(number);
        };
        std::set<QString> onPaper, recorded;
        for (const PaperDocument& d : printed)
            if (d.kind == QStringLiteral("FAT") || d.kind == QStringLiteral("NAC"))
                onPaper.insert(key(d.kind, d.number));
        for (const QString& r : now)
            recorded.insert(key(r.section(QLatin1Char('\t'), 0, 0),
                                r.section(QLatin1Char('\t'), 1, 1).toLongLong()));
        for (const QString& r : now) {
            if (registeredAtStep.count(r)) continue;
            const QString kind = r.section(QLatin1Char('\t'), 0, 0);
            if (kind != QStringLiteral("FAT") && kind != QStringLiteral("NAC")) continue;
            const QString k = key(kind, r.section(QLatin1Char('\t'), 1, 1).toLongLong());
            if (!onPaper.count(k) && (printFaults || kind != QStringLiteral("NAC")))
                model.fail(QStringLiteral("a document recorded issued that is not on paper: ") +
                               kind,
                           QString(r).replace(QLatin1Char('\t'), QLatin1Char(' ')), false);
        }
        for (const QString& k : onPaper)
            if (!recorded.count(k))
                model.fail(QStringLiteral("a document on paper that the register does not "
                                          "record: ") +
                               k.section(QLatin1Char('\t'), 0, 0),
                           QString(k).replace(QLatin1Char('\t'), QLatin1Char(' ')), false);
    }

    // The year's index of day files deleted, cut short or damaged by hand
    // (a number changed, lines of garbage), then the program started again
    // now and then: every answer stays what the day files say (with
    // VELMO_RANDOM_LEDGER_FAULTS=0 the index is only deleted).
    void indexDamaged() {
        const QString index = LedgerIndexFileIn(folder + QLatin1Char('/') + year());
        const char* const hows[] = {"deleted", "cut short", "a number changed in it",
                                    "lines of garbage added"};
        const int how = ledgerFaults ? outside.pick(4) : 0;
        const bool again = outside.chance(60);
        steps.append(QStringLiteral("the year's index of day files %1%2")
                         .arg(QString::fromLatin1(hows[how]),
                              again ? QStringLiteral(", the program started again") : QString()));
        QByteArray bytes = bytesOf(index);
        if (how == 0) {
            QFile::remove(index);
        } else if (!bytes.isEmpty()) {
            if (how == 1) {
                bytes.truncate(1 + outside.pick(int(bytes.size())));
            } else if (how == 2) {
                static const QRegularExpression number(
                    QStringLiteral("\\n(FAT|DDT|NAC|CV)\\t(\\d+)\\t"));
                QList<QRegularExpressionMatch> found;
                for (auto it = number.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
                    found.append(it.next());
                if (!found.isEmpty()) {
                    const QRegularExpressionMatch m = found[outside.pick(int(found.size()))];
                    bytes.replace(m.capturedStart(2), m.capturedLength(2),
                                  QByteArray::number(m.captured(2).toLongLong() + 900));
                }
            } else {
                bytes += "\x01?\tdanneggiata\r\nG\t2019010\tx\r\nFAT\t99999\t1\t00000\r\n";
            }
            QFile f(index);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
        }
        if (again) {
            check();
            begin();
            restart();
        }
        checkLedgerReadAfresh(steps.last(), ledgerFaults);
    }

    // A day file of the year made unreadable for a while (its permissions
    // taken away, a disk error): the day closed and opened again and a sale
    // typed meanwhile, then the file readable again and the day opened
    // again. Now and then the program is started again with the index gone
    // while the file cannot be read: the start names the file.
    void dayUnreadableForAWhile() {
        const QString yearFolder = folder + QLatin1Char('/') + year();
        QStringList days;
        for (const QString& name :
             QDir(yearFolder).entryList({QStringLiteral("????????.txt")}, QDir::Files))
            if (name.left(8) != dayKey) days.append(name);
        if (days.isEmpty()) return;
        const QString name = days[outside.pick(int(days.size()))];
        const QString path = yearFolder + QLatin1Char('/') + name;
        const bool indexGone = ledgerFaults && outside.chance(50);
        steps.append(QStringLiteral("day file %1 unreadable for a while%2")
                         .arg(name, indexGone ? QStringLiteral(", the index deleted and the "
                                                               "program started again")
                                              : QString()));
        const QFileDevice::Permissions was = QFile::permissions(path);
        QFile::setPermissions(path, QFileDevice::Permissions());
        {
            plat::ReadFault unreadable(name);
            if (indexGone) {
                QFile::remove(LedgerIndexFileIn(yearFolder));
                check();
                begin();
                restart();
                bool named = false;
                for (const plat::ShownBox& b : DialogScript::log())
                    named = named || b.text.contains(name.left(8)) ||
                            b.text.contains(
                                DateOf(name.left(8)).toString(QStringLiteral("dd/MM/yyyy")));
                if (!named)
                    model.fail(QStringLiteral("a day file that cannot be read is not named at "
                                              "the start"),
                               name + QStringLiteral(": ") +
                                   askedQuestions().join(QStringLiteral(" / ")),
                               false);
            } else {
                reopenTheDay();
            }
            if (FormLoaded<Edita>()) {
                nextPartOfStep();
                typeLine(TheEditor());
            }
            nextPartOfStep();
        }
        QFile::setPermissions(path, was);
        steps.append(QStringLiteral("day file %1 readable again; the day opened again").arg(name));
        if (!reopenTheDay()) return;
        checkLedgerReadAfresh(steps.last(), ledgerFaults);
    }

    // The year's register of issued documents cut (just before its lines of
    // days brought in, which are written last, or anywhere), emptied,
    // deleted or edited by hand (a day brought in or a number changed) while
    // the day is closed: opened again, the register is named, and while it is
    // so the year's last numbers stand where they stood (no number is given
    // again). Then the agent closes the day, puts the register back from a
    // copy and opens the day again.
    void registerDamaged() {
        const QString yearFolder = folder + QLatin1Char('/') + year();
        const QString path = IssuedDocumentsFileIn(yearFolder);
        const auto closeTheDay = [this] {
            closing = true;
            if (FormLoaded<Edita>()) TheEditor().close();
            flushDeletes();
            return !FormLoaded<Edita>();
        };
        const auto openAgain = [this] {
            openTheDay();
            if (!FormLoaded<Edita>()) return false;
            TheEditor().Check12->setChecked(true);
            return true;
        };
        if (!FormLoaded<Edita>() || !QFile::exists(path)) return;
        const char* const hows[] = {"cut just before its days brought in",
                                    "cut short",
                                    "emptied",
                                    "deleted",
                                    "a day brought in or a number changed in it",
                                    "cut at both ends (its title and its days brought in)"};
        const int how = outside.pick(6);
        steps.append(QStringLiteral("close the day; the year's register %1; the day opened again")
                         .arg(QString::fromLatin1(hows[how])));
        if (!closeTheDay()) return;
        const QByteArray whole = bytesOf(path);
        const auto lastNumbers = [&] {
            std::array<qint64, 4> last{};
            int i = 0;
            for (IssuedKind kind : kIssuedKinds)
                last[size_t(i++)] = std::max<qint64>(LastNumberOf(CounterOf(kind)),
                                                     YearLastNumber(yearFolder, kind, dayKey));
            return last;
        };
        const std::array<qint64, 4> before = lastNumbers();
        QByteArray bytes = whole;
        if (how == 0) {
            const qsizetype elsewhere = whole.indexOf("\nALTROVE\t");
            const qsizetype check = whole.lastIndexOf("\nS\t");
            bytes.truncate((elsewhere >= 0 ? elsewhere : check) + 1);
        } else if (how == 1) {
            bytes.truncate(1 + outside.pick(int(whole.size()) - 2));
        } else if (how == 2) {
            bytes.clear();
        } else if (how == 5) {
            const qsizetype title = whole.indexOf("\r\n") + 2;
            const qsizetype elsewhere = whole.indexOf("\nALTROVE\t");
            const qsizetype check = whole.lastIndexOf("\nS\t");
            bytes = whole.mid(title, (elsewhere >= 0 ? elsewhere : check) + 1 - title);
        } else if (how == 4) {
            // A day brought in or its number changed; without such lines, a
            // letter of a document's fingerprint.
            static const QRegularExpression edit(
                QStringLiteral("\\nALTROVE\\t\\w+\\t(\\d+)\\t[^\\t\\r]*\\t\\d{7}(\\d)\\r|"
                               "\\n(?:FAT|DDT|NAC|CV)\\t\\d+\\t[^\\t]*\\t([0-9a-f])"));
            QList<QRegularExpressionMatch> found;
            for (auto it = edit.globalMatch(QString::fromLatin1(whole)); it.hasNext();)
                found.append(it.next());
            if (found.isEmpty()) {
                bytes.clear();
            } else {
                const QRegularExpressionMatch m = found[outside.pick(int(found.size()))];
                const int part = m.capturedStart(3) >= 0 ? 3 : outside.chance(50) ? 1 : 2;
                const QString was = m.captured(part);
                const QString now = part == 3   ? QString(was == QLatin1String("a") ? "b" : "a")
                                    : part == 2 ? QString::number((was.toInt() + 1) % 10)
                                                : QString::number(was.toLongLong() + 1);
                bytes.replace(m.capturedStart(part), m.capturedLength(part), now.toLatin1());
            }
        }
        if (how == 3) {
            QFile::remove(path);
        } else {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
        }
        const qsizetype shownBefore = DialogScript::log().size();
        const bool latestYear = DayOfCountersYear(dayKey);
        const auto putBack = [&] {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(whole);
        };
        if (!openAgain()) {
            // The day stays closed (a question on the start form cancelled):
            // the agent puts the register back from the copy all the same.
            steps.append(QStringLiteral("the register put back from a copy"));
            putBack();
            return;
        }
        bool named = false;
        const QList<plat::ShownBox>& log = DialogScript::log();
        for (qsizetype i = std::min(shownBefore, log.size()); i < log.size(); ++i)
            named = named || log[i].text.contains(QLatin1String("registro dei documenti emessi"));
        if (!named)
            model.fail(QStringLiteral("a register cut, emptied, deleted or edited is not named "
                                      "when the day is opened"),
                       steps.last() + QStringLiteral(": ") +
                           askedQuestions().join(QStringLiteral(" / ")),
                       false);
        if (latestYear) {
            // What the program can still promise: no counter goes down unless
            // the agent typed it lower on the start form (and was asked), and
            // none stands below a number the day files or the register as it
            // now reads still carry (the accounts of the day files all count
            // while the register is named damaged). The numbers lost with
            // the register are named, not known.
            const std::array<qint64, 4> floor =
                stillCarried(yearFolder, IssuedModel::registerNamedDamaged(yearFolder));
            // What the numbering goes on from: the stored number, the year's
            // documents and, while the register is damaged, every account of
            // the day files and the damaged register's own lines (which
            // raise no stored counter, but keep the next number above them).
            std::array<qint64, 4> after{};
            int i = 0;
            for (IssuedKind kind : kIssuedKinds)
                after[size_t(i++)] = std::max<qint64>(
                    {LastNumberOf(CounterOf(kind)), YearLastNumber(yearFolder, kind),
                     HighestPrintedNumber(CounterOf(kind)), HighestDayNumber(CounterOf(kind))});
            const IssuedKind boxKinds[] = {IssuedKind::ConsignmentAccount, IssuedKind::CreditNote,
                                           IssuedKind::Invoice, IssuedKind::TransportDoc};
            for (size_t k = 0; k < after.size(); ++k) {
                bool typed = false;
                for (const auto& [box, value] : typedOnStartForm)
                    typed = typed || boxKinds[box] == kIssuedKinds[k];
                const qint64 least = typed ? floor[k] : std::max(before[k], floor[k]);
                if (after[k] < least)
                    model.fail(QStringLiteral("a number the damaged register held can be given "
                                              "again: ") +
                                   KindNoun(kIssuedKinds[k]),
                               QStringLiteral("%1: the last number was %2, the files still carry "
                                              "%3, now %4")
                                   .arg(steps.last())
                                   .arg(before[k])
                                   .arg(floor[k])
                                   .arg(after[k]),
                               false);
            }
        }
        if (outside.chance(50)) {
            // Left damaged for the steps that follow: prints, copies, saves
            // and starts must keep it named (checkDamagedRegisterStays).
            steps.append(QStringLiteral("the register left damaged for the steps that follow"));
            damagedRegister = DamagedRegister{path, whole, QString::fromLatin1(hows[how])};
            takeRegisterAsked = false;
            // What it lost the program no longer knows of (as with the
            // register deleted): those numbers may stand for other contents.
            model.forgetYear(year());
            return;
        }
        steps.append(QStringLiteral("close the day, the register put back from a copy; the day "
                                    "opened again"));
        if (!closeTheDay()) return;
        putBack();
        if (!openAgain()) return;
        // A copy that does not name a number the damaged one named (one
        // changed in it) leaves it damaged: the agent acts on it later.
        if (IssuedModel::registerNamedDamaged(yearFolder))
            damagedRegister = DamagedRegister{path, whole, QString::fromLatin1(hows[how])};
        checkLedgerReadAfresh(steps.last(), ledgerFaults);
    }

    // After each step while a register damaged earlier is not yet put back:
    // it is still named (whatever the step wrote: a print, a copy, a save, a
    // start), unless the agent took it as it is at the start form's question
    // (asked in the step). Now and then the agent puts it back from the
    // copy; a copy that does not name what the program wrote in the damaged
    // one meanwhile leaves it damaged, and the agent, having checked the
    // numbers, takes it as it is.
    void checkDamagedRegisterStays() {
        if (!damagedRegister || model.stop || killed || !FormLoaded<Edita>()) return;
        const QString yearFolder = QFileInfo(damagedRegister->path).absolutePath();
        if (!IssuedModel::registerNamedDamaged(yearFolder)) {
            // Taken as it is at the start form: what it lost stays lost.
            if (takeRegisterAsked) model.forgetYear(year());
            if (!takeRegisterAsked)
                model.fail(QStringLiteral("a damaged register is no longer named before it is "
                                          "put back or taken as it is"),
                           damagedRegister->how + QStringLiteral(", then: ") + steps.last(), false);
            damagedRegister.reset();
            return;
        }
        if (!outside.chance(25)) return;
        steps.append(QStringLiteral("close the day, the damaged register put back from a copy; "
                                    "the day opened again"));
        const auto writeRegister = [this](const QByteArray& bytes) {
            QFile f(damagedRegister->path);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
        };
        QByteArray damaged;
        if (!reopenTheDay([&] {
                damaged = bytesOf(damagedRegister->path);
                writeRegister(damagedRegister->copy);
            }))
            return;
        if (IssuedModel::registerNamedDamaged(yearFolder)) {
            steps.append(QStringLiteral("the copy names less than the damaged register held: "
                                        "the agent takes it as it is; the day opened again"));
            // What the program wrote meanwhile, which the copy lacks, is in
            // the damaged register: the agent puts that one back and takes it.
            model.forgetYear(year());
            if (!reopenTheDay([&] {
                    writeRegister(damaged);
                    if (!TakeRegisterAsItIs(yearFolder))
                        model.fail(QStringLiteral("a damaged register cannot be taken as it is"),
                                   damagedRegister->how, false);
                }))
                return;
        }
        if (IssuedModel::registerNamedDamaged(yearFolder))
            model.fail(QStringLiteral("a register put back or taken as it is is still named "
                                      "damaged"),
                       damagedRegister->how, false);
        damagedRegister.reset();
        checkLedgerReadAfresh(steps.last(), ledgerFaults);
    }

    // The highest number of each kind (kIssuedKinds' order) the year's day
    // files and its register as it reads now carry; the accounts of the day
    // files only when `allAccounts` (typed and never printed they count only
    // while the register is damaged).
    std::array<qint64, 4> stillCarried(const QString& yearFolder, bool allAccounts) {
        const QString codes[] = {QStringLiteral("CV"), QStringLiteral("DDT"), QStringLiteral("FAT"),
                                 QStringLiteral("NAC")};
        const NumberCounter counters[] = {NumberCounter::Consignment, NumberCounter::TransportDoc,
                                          NumberCounter::Invoice, NumberCounter::CreditNote};
        std::array<qint64, 4> top{};
        // A number past its kind's highest is no document (it is named, and
        // raises nothing).
        const auto note = [&](const QString& kind, qint64 n) {
            for (size_t k = 0; k < top.size(); ++k)
                if (codes[k] == kind && n <= qint64(HighestNumberOf(counters[k])))
                    top[k] = std::max(top[k], n);
        };
        for (const RegisterLine& r : RegisterLines(IssuedDocumentsFileIn(yearFolder)))
            note(r.kind, r.number);
        for (const QString& name :
             QDir(yearFolder).entryList({QStringLiteral("????????.txt")}, QDir::Files)) {
            QStringList lines;
            if (!plat::ReadLines(yearFolder + QLatin1Char('/') + name, &lines)) continue;
            for (const QString& line : std::as_const(lines))
                for (const auto& [kind, n] : NumbersOfDayLine(line))
                    if (allAccounts || kind != QStringLiteral("CV")) note(kind, n);
        }
        return top;
    }

    // A day copied by hand rewritten in place on a file system whose stamps
    // cannot be trusted (a stick mounted in user space): higher DDT numbers
    // of the same width, the size, the modification time and (through the
    // test's seam) every other stamp kept. The questions after a look at the
    // days' content see the new numbers.
    void dayRewrittenKeepingStamps() {
        if (handCopiedDay.isEmpty() || !QFile::exists(handCopiedDay)) {
            dayCopiedWhileOpen();
            if (handCopiedDay.isEmpty() || !QFile::exists(handCopiedDay) || !FormLoaded<Edita>())
                return;
            nextPartOfStep();
        }
        QStringList lines;
        if (!plat::ReadLines(handCopiedDay, &lines) || lines.isEmpty()) return;
        const qint64 transport =
            aboveTheYear(NumberCounter::TransportDoc, QStringLiteral("DDT")) + 1 + outside.pick(3);
        qint64 last = 0;
        for (int i = 0; i < lines.size(); ++i) {
            QStringList f = lines[i].split(QLatin1Char('\t'));
            if (f.size() < DayField::TransportDocNumber) return;
            QString& field = f[DayField::TransportDocNumber - 1];
            const QString number =
                QString::number(transport + i).rightJustified(3, QLatin1Char('0'));
            if (number.size() != field.size()) return;
            field = number;
            last = transport + i;
            lines[i] = f.join(QLatin1Char('\t'));
        }
        const QByteArray bytes = plat::AtomicBatch::LinesBytes(lines);
        struct stat was {};
        const QByteArray name = QFile::encodeName(handCopiedDay);
        if (::stat(name.constData(), &was) != 0 || was.st_size != bytes.size()) return;
        steps.append(QStringLiteral("day %1 rewritten in place with higher DDT numbers, every "
                                    "stamp kept (a stick's file system in user space)")
                         .arg(QFileInfo(handCopiedDay).baseName()));
        plat::SetUntrustedStampsForTests(true);
        // The year looked at as such a file system gives its stamps, before
        // the rewrite: the next command comes after the questions of this one.
        YearLastNumber(QFileInfo(handCopiedDay).absolutePath(), IssuedKind::TransportDoc, dayKey);
        QThread::msleep(1100);
        {
            QFile f(handCopiedDay);
            if (!f.open(QIODevice::ReadWrite) || f.write(bytes) != bytes.size()) {
                plat::SetUntrustedStampsForTests(false);
                return;
            }
        }
        const struct timespec times[2] = {was.st_atim, was.st_mtim};
        ::utimensat(AT_FDCWD, name.constData(), times, 0);
        ceiling.allow(QStringLiteral("DDT"), last);
        model.forgetOtherDays();
        // The next command comes after the questions of this one, and after
        // the look at the days' content they began off their path: its
        // question takes what that look found (paper looks by itself).
        QThread::msleep(1100);
        const QString yearFolder = QFileInfo(handCopiedDay).absolutePath();
        YearLastNumber(yearFolder, IssuedKind::TransportDoc, dayKey);
        WaitForYearContentLook(yearFolder);
        checkLedgerReadAfresh(steps.last(), false);
        if (FormLoaded<Edita>()) {
            nextPartOfStep();
            typeLine(TheEditor());
        }
        plat::SetUntrustedStampsForTests(false);
    }

    // A day of another machine copied by hand into the year folder while
    // the day is open, then a sale typed: the program sees the day at its
    // next question, as it sees it at a day open.
    void dayCopiedWhileOpen() {
        const QString yearFolder = folder + QLatin1Char('/') + year();
        if (!handCopiedDay.isEmpty() && QFile::exists(handCopiedDay)) return;
        handCopiedDay.clear();
        for (int back = 2; back < 9 && handCopiedDay.isEmpty(); ++back) {
            const QString day = DateOf(dayKey).addDays(-back).toString(QStringLiteral("yyyyMMdd"));
            const QString path = yearFolder + QLatin1Char('/') + day + QStringLiteral(".txt");
            if (day.left(4) == year() && !QFile::exists(path) && !sales.count(day))
                handCopiedDay = path;
        }
        if (handCopiedDay.isEmpty() || !writeOtherMachinesDay(handCopiedDay, 0)) {
            handCopiedDay.clear();
            return;
        }
        steps.append(QStringLiteral("day %1 copied by hand into the folder, the day left open")
                         .arg(QFileInfo(handCopiedDay).baseName()));
        checkLedgerReadAfresh(steps.last(), false);
        if (!FormLoaded<Edita>()) return;
        nextPartOfStep();
        typeLine(TheEditor());
    }

    // A day of another machine brought in with "Copia da.." whose rows give
    // a number this machine printed to another party (an invoice, a
    // transport document, an account): the clash is named, both parties,
    // before anything is copied, and Cancel copies nothing.
    void clashBroughtIn(Edita& e, const std::function<bool(const RegisterLine&)>& among = {}) {
        const QString day = DateOf(dayKey).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        const QString path =
            folder + QLatin1Char('/') + year() + QLatin1Char('/') + day + QStringLiteral(".txt");
        if (day.left(4) != year() || QFile::exists(path) || sales.count(day)) return;
        std::vector<RegisterLine> printed;
        for (const RegisterLine& r : RegisterLines(registerFile()))
            if ((r.kind == QStringLiteral("FAT") || r.kind == QStringLiteral("DDT") ||
                 (r.kind == QStringLiteral("CV") && !model.manualAccounts)) &&
                r.fields.size() >= 3 && !r.fields[2].trimmed().isEmpty() && (!among || among(r)))
                printed.push_back(r);
        if (printed.empty()) return;
        const RegisterLine& here = printed[size_t(outside.pick(int(printed.size())))];
        const QString owner = here.fields[2].trimmed();
        const bool account = here.kind == QStringLiteral("CV");
        // Another party than the one it was printed for.
        const Party* customer = nullptr;
        for (const Party& c : Customers())
            if (c.code != owner && c.name != owner) customer = &c;
        QString supplier;
        for (const SupplierTyped& s : Suppliers())
            if (QString::fromLatin1(s.name) != owner) supplier = QString::fromLatin1(s.name);
        if (!customer || supplier.isEmpty()) return;
        const qint64 transport = here.kind == QStringLiteral("DDT") ? here.number : 0;
        const qint64 invoice = here.kind == QStringLiteral("FAT") ? here.number : 0;
        QString line = SoldElsewhere(
            1, *customer, account ? supplier : QString::fromLatin1(Suppliers()[0].name), transport,
            invoice, account ? QString::number(here.number) : QStringLiteral("9999"));
        QStringList f = line.split(QLatin1Char('\t'));
        if (!transport) f[DayField::TransportDocNumber - 1].clear();
        if (!invoice) f[DayField::InvoiceNumber - 1].clear();
        QTemporaryDir stick;
        if (!stick.isValid() || !plat::WriteLines(stick.filePath(day + QStringLiteral(".txt")),
                                                  {f.join(QLatin1Char('\t'))}))
            return;
        const QString other = account ? supplier : customer->name;
        steps.append(QStringLiteral("a day %1 brought in with \"Copia da..\" giving %2 %3, "
                                    "printed here for %4, to %5")
                         .arg(day, here.kind)
                         .arg(here.number)
                         .arg(owner, other));
        closing = true;
        e.close();
        flushDeletes();
        if (FormLoaded<Edita>()) return;
        bringInFromStick(stick.path(), day);
        // Named: a box of the copy shows the number and the party this
        // machine printed it for (its code or name) and the other.
        QString ownerName = owner;
        for (const Party& c : Customers())
            if (c.code == owner) ownerName = c.name;
        bool named = false;
        int index = 0;
        bool cancelled = false;
        for (const plat::ShownBox& b : DialogScript::log()) {
            if (b.kind != plat::ShownBox::Message) continue;
            const int style = b.buttons & 0x7;
            const int answer = answerOf(index++, style);
            const bool names = b.text.contains(QString::number(here.number)) &&
                               (b.text.contains(ownerName) || b.text.contains(owner)) &&
                               b.text.contains(other);
            if (names && style != plat::vbOKOnly) {
                named = true;
                if (answer != plat::vbOK && answer != plat::vbYes) cancelled = true;
            }
        }
        const bool copied = QFile::exists(path);
        if (copied && !named)
            model.fail(QStringLiteral("a day brought in copied without naming its clash: ") +
                           here.kind,
                       QStringLiteral("%1 %2 of %3 printed here, given to %4 by %5: ")
                               .arg(here.kind)
                               .arg(here.number)
                               .arg(ownerName, other, day) +
                           askedQuestions().join(QStringLiteral(" / ")),
                       false);
        if (copied && cancelled)
            model.fail(QStringLiteral("a day brought in copied after its clash was cancelled"), day,
                       false);
        openTheDay();
        if (FormLoaded<Edita>()) TheEditor().Check12->setChecked(true);
    }

    // ---- steps that reach what the other steps seldom do ---------------------------------------

    // Drawn from a generator of their own, so that the other steps' draws
    // stay as they were.
    Draws reach;
    // The printer refusing part of a "Stampa Fat+Na" run (the reaching
    // steps' run then prints every document, numbered first, on the
    // printer); VELMO_RANDOM_PRINTER_REFUSALS=0 leaves the printer taking
    // every document.
    const bool printerRefusals =
        qEnvironmentVariable("VELMO_RANDOM_PRINTER_REFUSALS") != QLatin1String("0");

    void reachingStep(Edita& e) {
        // A day of an earlier year is where a document's own year and the
        // counters' year part.
        const int what = year() < countersYear() && reach.chance(50) ? 4 : reach.pick(5);
        if (what == 4)
            transportReprintOnFullDisk(e);
        else if (what == 0)
            broughtInUnderFault(e);
        else if (what == 1)
            dayPastMaximumCopiedIn();
        else if (what == 2 && ledgerFaults && reach.chance(50))
            clashWithPaperOnly(e);
        else if (what == 2 && ledgerFaults)
            untrustedBroughtIn(e, true);
        else if (printerRefusals)
            printAllCombination(e, true);
        else
            broughtInUnderFault(e);
    }

    // A transport document printed, then printed again at once while the
    // disk refuses every write: a document recorded as listed, whatever the
    // year of its day, needs no write before its paper, so the reprint
    // reaches paper (and what it could not write is told).
    void transportReprintOnFullDisk(Edita& e) {
        steps.append(QStringLiteral("transport: a document printed, then printed again with the "
                                    "disk refusing every write"));
        DialogScript::modal([this](QWidget* w) {
            auto* z = qobject_cast<Zsani*>(w);
            if (!z) return;
            const auto closing = qScopeGuard([z] { z->close(); });
            if (z->MList2->count() == 0) return;
            z->Check4->setChecked(true);
            z->Check1->setChecked(false);
            const int line = reach.pick(z->MList2->count());
            z->MList2->setCurrentRow(line);
            z->MList2_Click();
            chosenParty = z->DocumentTable(DocListField::Customer, line + 1).trimmed();
            chosenKinds = {QStringLiteral("DDT"), QStringLiteral("DS")};
            const auto onPaper = [] { return plat::TestPrinterDocuments(kPaper).size(); };
            const qsizetype before = onPaper();
            z->Command1_Click();
            if (onPaper() == before || !FormLoaded<Zsani>()) return;
            const QString number = z->numberBox()->text().trimmed();
            steps.last() += QStringLiteral(" (%1, DDT %2)").arg(chosenParty, number);
            const qsizetype printed = onPaper();
            // Twice on paper: the window's own choice otherwise.
            TransportChoice twice;
            twice.copies = 2;
            twice.newLayout = ChooseDocLayout(Settings().NewSanitaryDocLayout,
                                              Settings().PrintAllergens) == DocLayout::New;
            transportChoice = twice;
            {
                plat::WriteFault full(plat::WriteStage::Write);
                z->Command1_Click();
            }
            if (onPaper() == printed)
                model.fail(QStringLiteral("a document recorded as listed not printed again for "
                                          "a disk that refuses writes"),
                           QStringLiteral("DDT %1 for %2 on %3, the counters' year %4: ")
                                   .arg(number, chosenParty, dayKey, countersYear()) +
                               askedQuestions().join(QStringLiteral(" / ")),
                           false);
        });
        e.Command12_Click();
    }

    // A day of another machine brought in with "Copia da.." while the disk
    // fails at one of the copy's writes (the day file, the register, the
    // counters) or a kill comes before one of its files is in place, and the
    // program is started again: the day file and the register's lines for
    // it, the one record that the day was numbered elsewhere, are there
    // together or not at all.
    void broughtInUnderFault(Edita& e) {
        const QString day = DateOf(dayKey).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        const QString path =
            folder + QLatin1Char('/') + year() + QLatin1Char('/') + day + QStringLiteral(".txt");
        if (day.left(4) != year() || QFile::exists(path) || sales.count(day)) return;
        const qint64 invoice =
            aboveTheYear(NumberCounter::Invoice, QStringLiteral("FAT")) + 1 + reach.pick(3);
        const qint64 transport =
            aboveTheYear(NumberCounter::TransportDoc, QStringLiteral("DDT")) + 1 + reach.pick(3);
        const qint64 account =
            aboveTheYear(NumberCounter::Consignment, QStringLiteral("CV")) + 1 + reach.pick(3);
        QTemporaryDir stick;
        if (!stick.isValid() ||
            !plat::WriteLines(
                stick.filePath(day + QStringLiteral(".txt")),
                {SoldElsewhere(1, Customers()[2], QString::fromLatin1(Suppliers()[0].name),
                               transport, invoice, QString::number(account))}))
            return;
        const bool kill = reach.chance(50);
        const int at = reach.pick(3);
        const char* const files[] = {"????????.txt", "_Documenti_emessi.txt", "_2020_ncv.txt"};
        steps.append(QStringLiteral("a day %1 brought in with \"Copia da..\" (invoice %2, "
                                    "transport document %3, account %4), %5")
                         .arg(day)
                         .arg(invoice)
                         .arg(transport)
                         .arg(account)
                         .arg(kill ? QStringLiteral("killed before its file %1 is in place, "
                                                    "the program started again")
                                         .arg(at + 1)
                                   : QStringLiteral("the disk failing at %1")
                                         .arg(QString::fromLatin1(files[at]))));
        closing = true;
        e.close();
        flushDeletes();
        if (FormLoaded<Edita>()) return;
        std::optional<plat::WriteFault> fault;
        if (!kill) fault.emplace(plat::WriteStage::Commit, QString::fromLatin1(files[at]));
        int step = 0;
        if (kill)
            plat::AtomicBatch::SetStepHook([at, step](const QString&) mutable {
                if (step++ == at) throw Killed{};
            });
        bool wasKilled = false;
        try {
            bringInFromStick(stick.path(), day);
        } catch (const Killed&) {
            wasKilled = true;
        }
        plat::AtomicBatch::SetStepHook({});
        fault.reset();
        if (wasKilled) {
            killed = true;
            check();
            killed = false;
            begin();
            restart();
        }
        const bool there = QFile::exists(path);
        if (there) {
            // Its numbers are documents of another machine: the agent brought them.
            ceiling.allow(QStringLiteral("FAT"), invoice);
            ceiling.allow(QStringLiteral("DDT"), transport);
            ceiling.allow(QStringLiteral("CV"), account);
        }
        QStringList lines;
        plat::ReadLines(registerFile(), &lines);
        const bool registered = std::any_of(lines.begin(), lines.end(), [&day](const QString& l) {
            const QStringList f = l.split(QLatin1Char('\t'));
            return f.size() >= 5 && f[0] == QStringLiteral("ALTROVE") && f[4].trimmed() == day;
        });
        if (!registerChangedByHand && there != registered)
            model.fail(QStringLiteral("a day brought in and the register's lines of it apart"),
                       QStringLiteral("%1: the day file %2, the register's lines of it %3")
                           .arg(day, there ? QStringLiteral("there") : QStringLiteral("missing"),
                                registered ? QStringLiteral("there") : QStringLiteral("missing")),
                       false);
        if (!FormLoaded<Edita>()) openTheDay();
        if (FormLoaded<Edita>()) TheEditor().Check12->setChecked(true);
    }

    // A day of another machine copied into the year folder by hand with a
    // number past its kind's maximum on a row (an invoice, a transport
    // document), then the open day opened again and saved: the number is
    // no document, and raises no counter.
    void dayPastMaximumCopiedIn() {
        const QString yearFolder = folder + QLatin1Char('/') + year();
        QString path;
        for (int back = 2; back < 9 && path.isEmpty(); ++back) {
            const QString day = DateOf(dayKey).addDays(-back).toString(QStringLiteral("yyyyMMdd"));
            const QString p = yearFolder + QLatin1Char('/') + day + QStringLiteral(".txt");
            if (day.left(4) == year() && !QFile::exists(p) && !sales.count(day)) path = p;
        }
        if (path.isEmpty()) return;
        const bool invoice = reach.chance(50);
        const qint64 past = qint64(HighestNumberOf(invoice ? NumberCounter::Invoice
                                                           : NumberCounter::TransportDoc)) +
                            1 + reach.pick(20);
        QStringList f =
            SoldElsewhere(1, Customers()[2], QString::fromLatin1(Suppliers()[0].name),
                          invoice ? 0 : past, invoice ? past : 0, QStringLiteral("9999"))
                .split(QLatin1Char('\t'));
        f[(invoice ? DayField::TransportDocNumber : DayField::InvoiceNumber) - 1].clear();
        if (!writeAsTheAgent(path, {f.join(QLatin1Char('\t'))})) return;
        steps.append(QStringLiteral("day %1 copied by hand into the folder with %2 %3, past its "
                                    "maximum; the day opened again and saved")
                         .arg(QFileInfo(path).baseName(),
                              invoice ? QStringLiteral("invoice") : QStringLiteral("DDT"))
                         .arg(past));
        if (!reopenTheDay()) return;
        (void)TheEditor().Command20_Click();
    }

    // A day brought in that gives a number printed here to another party,
    // where no row of the year carries that number any more (its sale
    // deleted, its number annulled after the print): only the register
    // knows the document, and the copy names the clash all the same.
    void clashWithPaperOnly(Edita& e) {
        std::set<std::pair<QString, qint64>> onRows;
        const QDir dir(folder + QLatin1Char('/') + year());
        for (const QString& name : dir.entryList({QStringLiteral("????????.txt")}, QDir::Files)) {
            QStringList lines;
            if (name.left(8) == dayKey || !plat::ReadLines(dir.filePath(name), &lines)) continue;
            for (const QString& line : lines)
                for (const auto& number : NumbersOfDayLine(line))
                    onRows.insert(number);
        }
        const TextTable& t = Data().DayBookTable;
        for (int r = 1; r <= t.rowCount(); ++r) {
            QStringList fields;
            for (int k = 1; k <= t.fieldCount(); ++k)
                fields.append(t.at(k, r));
            for (const auto& number : NumbersOfDayLine(fields.join(QLatin1Char('\t'))))
                onRows.insert(number);
        }
        clashBroughtIn(e, [&onRows](const RegisterLine& r) {
            return !onRows.count({CounterOf(r.kind), r.number});
        });
    }

    // What "Copia da.." is not to take on trust, drawn from a generator of
    // its own so that the other steps stay those their seed gave: a file on
    // the stick that is not a whole day file (700 random bytes, a row cut
    // after its 17th or its 5th field) is refused naming its row, nothing
    // copied; a whole day giving again, on another day, a number this
    // machine printed for the same party is named before a byte is copied.
    Draws copyDraws;
    // The layout of a day brought in, and a folder where a day file should
    // be, from a generator of their own.
    Draws layoutDraws;
    // `sameParty`: the last kind, whenever something was printed here.
    void untrustedBroughtIn(Edita& e, bool sameParty = false) {
        const QString day = DateOf(dayKey).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        const QString path =
            folder + QLatin1Char('/') + year() + QLatin1Char('/') + day + QStringLiteral(".txt");
        if (day.left(4) != year() || QFile::exists(path) || sales.count(day)) return;
        const int how = sameParty ? 3 : copyDraws.pick(4);
        QByteArray bytes;
        QString what, number, party;
        if (how == 3) {
            std::vector<RegisterLine> printed;
            for (const RegisterLine& r : RegisterLines(registerFile()))
                if ((r.kind == QStringLiteral("FAT") || r.kind == QStringLiteral("DDT") ||
                     (r.kind == QStringLiteral("CV") && !model.manualAccounts)) &&
                    r.fields.size() >= 5 && r.fields[4] != day && !r.fields[2].trimmed().isEmpty())
                    printed.push_back(r);
            if (printed.empty()) return;
            const RegisterLine& here = printed[size_t(copyDraws.pick(int(printed.size())))];
            party = here.fields[2].trimmed();
            const bool account = here.kind == QStringLiteral("CV");
            const Party* customer = &Customers()[0];
            for (const Party& c : Customers())
                if (c.code == party || c.name == party) customer = &c;
            if (!account && customer->code != party && customer->name != party) return;
            QStringList f =
                SoldElsewhere(1, *customer,
                              account ? party : QString::fromLatin1(Suppliers()[0].name),
                              here.kind == QStringLiteral("DDT") ? here.number : 0,
                              here.kind == QStringLiteral("FAT") ? here.number : 0,
                              account ? QString::number(here.number) : QStringLiteral("9999"))
                    .split(QLatin1Char('\t'));
            if (here.kind != QStringLiteral("DDT")) f[DayField::TransportDocNumber - 1].clear();
            if (here.kind != QStringLiteral("FAT")) f[DayField::InvoiceNumber - 1].clear();
            bytes = Cp1252(f.join(QLatin1Char('\t'))) + "\r\n";
            number = QString::number(here.number);
            what = QStringLiteral("giving %1 %2, printed here on %3 for %4, to the same party")
                       .arg(here.kind, number, here.fields[4], party);
        } else if (how == 0) {
            bytes.resize(700);
            for (char& b : bytes)
                b = char(copyDraws.pick(256));
            what = QStringLiteral("of 700 random bytes");
        } else {
            const QString line =
                SoldElsewhere(2, Customers()[2], QString::fromLatin1(Suppliers()[0].name), 0, 0,
                              QStringLiteral("9999"));
            const int kept = how == 1 ? 17 : 5;
            bytes = Cp1252(line) + "\r\n" + Cp1252(line.section(QLatin1Char('\t'), 0, kept - 1)) +
                    "\r\n";
            what = QStringLiteral("whose second row is cut after its field %1").arg(kept);
        }
        QTemporaryDir stick;
        if (!stick.isValid()) return;
        {
            QFile f(stick.filePath(day + QStringLiteral(".txt")));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return;
        }
        steps.append(
            QStringLiteral("a file %1 brought in with \"Copia da..\" as %2").arg(what, day));
        closing = true;
        e.close();
        flushDeletes();
        if (FormLoaded<Edita>()) return;
        bringInFromStick(stick.path(), day);
        const bool copied = QFile::exists(path);
        // The agent may stop the copy himself at a question before.
        bool refused = false, named = false, cancelled = false, stopped = false;
        int index = 0;
        for (const plat::ShownBox& b : DialogScript::log()) {
            if (b.kind != plat::ShownBox::Message) continue;
            const int style = b.buttons & 0x7;
            const int answer = answerOf(index++, style);
            if (style != plat::vbOKOnly && answer != plat::vbOK && answer != plat::vbYes)
                stopped = true;
            if (b.text.contains(QString::fromUtf8("non è un file del giorno intero:\r\nriga ")))
                refused = true;
            if (how == 3 && style != plat::vbOKOnly && b.text.contains(number) &&
                b.text.contains(QString::fromUtf8("della chiavetta: è già di"))) {
                named = true;
                if (answer != plat::vbOK && answer != plat::vbYes) cancelled = true;
            }
        }
        if (how < 3 && (copied || (!refused && !stopped)))
            model.fail(QStringLiteral("a file that is not a whole day brought in without its "
                                      "refusal"),
                       what + QStringLiteral(": ") + askedQuestions().join(QStringLiteral(" / ")),
                       false);
        if (how == 3 && copied && (!named || cancelled))
            model.fail(QStringLiteral("a day giving a printed number again to its party copied "
                                      "without naming it"),
                       what + QStringLiteral(": ") + askedQuestions().join(QStringLiteral(" / ")),
                       false);
        openTheDay();
        if (FormLoaded<Edita>()) TheEditor().Check12->setChecked(true);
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
        registerAtStep = registerFile();
        registeredAtStep = RegisteredDocuments(registerAtStep);
        if (yearDay && years.chance(12)) {
            if (years.chance(30))
                broughtInByCopy(e);
            else
                otherYearsDay(e);
            return;
        }
        if (reach.chance(5)) {
            reachingStep(e);
            return;
        }
        if (outside.chance(7)) {
            ownDrawnStep(e);
            return;
        }
        if (creditDraws.chance(6)) {
            creditNoteAfterOneTyped(e);
            return;
        }
        int kill = -1;
        if (chance(8)) {
            kill = pick(6);
            int step = 0;
            plat::AtomicBatch::SetStepHook([kill, step](const QString&) mutable {
                if (step++ == kill) throw Killed{};
            });
        }
        // Or a kill at one of the step's other writes, whichever file; the
        // settings, which most windows write as they close, passed over
        // mostly, so that the kill reaches the day, the summaries, the page
        // files and the registries too.
        int writeKill = -1;
        QString killedWrite;
        if (kill < 0 && chance(5)) {
            writeKill = pick(6);
            const bool passSettings = chance(70);
            plat::AtomicBatch::SetWriteHook([this, writeKill, passSettings, write = 0,
                                             &killedWrite](const QString& path) mutable {
                if (passSettings && path.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
                    return;
                if (write++ != writeKill) return;
                killedWrite = path;
                throw Killed{};
            });
        }
        // Or a kill just after one of the step's own writes of the counters,
        // the register or a day file has taken its place, at whatever write
        // or group step comes next: a file written on its own where it
        // belongs in one group with others is left disagreeing with them.
        int afterWrite = -1;
        if (kill < 0 && writeKill < 0 && afterKills.chance(12)) {
            afterWrite = afterKills.pick(2);
            auto written = std::make_shared<bool>(false);
            plat::AtomicBatch::SetStepHook([written](const QString&) {
                if (*written) throw Killed{};
            });
            plat::AtomicBatch::SetWriteHook(
                [this, afterWrite, written, write = 0, &killedWrite](const QString& path) mutable {
                    if (*written) throw Killed{};
                    if (!HoldsNumbers(path) || write++ != afterWrite) return;
                    killedWrite = path;
                    *written = true;
                });
        }
        otherKill = kill >= 0 || writeKill >= 0 || afterWrite >= 0;
        if (!otherKill && faultDraws.chance(7)) armFault();
        const int r = pick(100), more = faultDraws.pick(100);
        const bool recordStep = chance(5);
        const bool slip = !recordStep && chance(6);
        try {
            if (recordStep)
                recordEdited(e);
            else if (slip)
                counterSlips(e);
            else if (more < 4)
                accountFiguresTyped(e);
            else if (more < 7)
                pagesPrintedAgain(e);
            else if (r < 24)
                typeLine(e);
            else if (r < 30)
                modifyLine(e);
            else if (r < 34)
                modifyShown(e);
            else if (r < 38)
                deleteLine(e);
            else if (r < 41)
                save(e);
            else if (r < 49)
                transportDocuments(e);
            else if (r < 52)
                transportPaper(e);
            else if (r < 56)
                oneDocument(e, false);
            else if (r < 60)
                oneDocument(e, true);
            else if (r < 69)
                accounts(e);
            else if (r < 72) {
                if (chance(50))
                    accountShownChanged(e);
                else
                    accountDateTyped(e);
            } else if (r < 82)
                invoices(e);
            else if (r < 85)
                invoicePaper(e);
            else if (r < 88)
                vatRateChanged(e);
            else if (r < 90)
                closeAndReopen(e);
            else if (r < 92)
                typedNumberTakenOff(e);
            else if (r < 94)
                printAgain(e);
            else if (r < 98)
                anotherDay(e);
            else {
                steps.append(QStringLiteral("start again"));
                check();
                begin();
                restart();
            }
        } catch (const Killed&) {
            plat::AtomicBatch::SetWriteHook({});
            if (writeKill >= 0)
                steps.last() += QStringLiteral(" [killed at write %1, %2]")
                                    .arg(writeKill)
                                    .arg(QFileInfo(killedWrite).fileName());
            else if (afterWrite >= 0)
                steps.last() += QStringLiteral(" [killed after write %1, %2]")
                                    .arg(afterWrite)
                                    .arg(QFileInfo(killedWrite).fileName());
            else if (faultArmed)
                steps.last() += faultNote;
            else
                steps.last() += QStringLiteral(" [killed at batch step %1]").arg(kill);
            killed = true;
            check();
            killed = false;
            // The start finishes the group the kill cut short, the summaries of a
            // print of the accounts with it: they are judged by the options that
            // print was given.
            const auto options = accountOptions;
            auto beforeTheStep = std::move(summariesBefore);
            begin();
            summariesPutBack = std::move(beforeTheStep);
            restart();
            accountOptions = options;
            checkRegisterKeptWithItsDay();
        }
        if (faultArmed) judgeFault();
        plat::AtomicBatch::SetStepHook({});
        plat::AtomicBatch::SetWriteHook({});
    }

    // One day of `count` steps; true when no rule broke.
    bool runDay(unsigned seed, int count) {
        rng.seed(seed);
        afterKills.rng.seed(~seed);
        years.rng.seed(seed * 2654435761u + 97u);
        copyDraws.rng.seed(seed * 1103515245u + 0xc0b1eu);
        layoutDraws.rng.seed(seed * 2891336453u + 0x1a7005u);
        yearDay = years.chance(35);
        faultDraws.rng.seed(seed ^ 0x5eedfa17u);
        outside.rng.seed(seed * 40503u + 0x0dd5eedu);
        creditDraws.rng.seed(seed * 69069u + 0xc7ed17u);
        reach.rng.seed(seed * 22695477u + 0x5eed0003u);
        if (qEnvironmentVariableIsSet("VELMO_SHOW_STEPS")) fprintf(stderr, "DAY %u\n", seed);
        freshFolder();
        check();
        model.checkYear(folder, year());
        // A day begins with a few sales, so that its documents have rows.
        for (int i = 0; i < 3 && FormLoaded<Edita>(); ++i) {
            begin();
            typeLine(TheEditor());
            check();
        }
        qsizetype shown = steps.size();
        for (int i = 0; i < count && !model.stop; ++i) {
            summariesPutBack.clear();
            begin();
            randomStep();
            // A register left damaged: named still, or put back now and then
            // (part of the step, checked with it).
            checkDamagedRegisterStays();
            // Every step the random one made (some make several).
            if (qEnvironmentVariableIsSet("VELMO_SHOW_STEPS"))
                for (qsizetype k = std::min(shown, steps.size() - 1); k < steps.size(); ++k)
                    fprintf(stderr, "STEP %s\n", qPrintable(steps[k]));
            shown = steps.size();
            check();
            // The year's index is a cache and nothing else: every step leaves
            // the year's numbers what its files say.
            if (ledgerFaults && FormLoaded<Edita>()) checkLedgerReadAfresh(steps.last(), true);
        }
        for (const char* d : kDays)
            if (QString::fromLatin1(d).left(4) != year() || d == dayKey)
                model.checkYear(folder, QString::fromLatin1(d).left(4));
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
