/*
 * Composes the text pages of invoices and credit notes, writes or queues them in the folder of the
 * day, and builds the day's report from the page files' names and the documents just printed. A
 * page's name carries customer code, kind, number, day, agent, amount and page field, and
 * ParsePageFileName reads them back for listing and clean-up. Beside the pages, notes name the
 * latest print of a customer's document, so that pages of other prints are passed over. PageFolder
 * keeps one reading of a folder; FolderChange lays planned changes over it. WriteDocumentPages
 * writes the pages, then the note, and only then removes earlier pages.
 */
#include "invoices/PageFiles.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/PageProgress.h"

#include "core/Numbering.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Money.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/AtomicBatch.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

namespace {

const QString kBar = QStringLiteral("|");
const QString kLeftEdge = QStringLiteral(" |");
constexpr int kLineWidth = 130;
// A two-column line is 132 characters: edge 2 + left half 65 + bar 1 + right half 63 + bar 1.
// rightColumnText takes written lines apart at the same offsets, so a change here also stops
// PageAddresseeName from reading pages already on disk.
constexpr int kSplitColumn = 65;
// The seven widths add up to 130; productRow puts a blank and the bar after them, which gives the
// 132 characters of the box.
constexpr int kProductWidths[7] = {34, 34, 29, 9, 9, 6, 9};
// These add up to 131, so the closing bar alone brings a totals row to 132 characters.
constexpr int kTotalsWidths[8] = {17, 10, 17, 10, 17, 10, 20, 30};

bool isWord(const QString& text) {
    return plat::IsPathPart(plat::PathPart::Code, text);
}

// The report shows an amount in a column of 10: at most 10 digits of cents
// are read from a page file's name.
constexpr int kReportCentsDigits = 10;

// The number becomes a field of the file name, so it has to pass as a path part as well as begin
// with the credit note's prefix.
bool isCreditNoteNumber(const QString& text) {
    return StartsWithRowPrefix(IssuedKind::CreditNote, text) &&
           plat::IsPathPart(plat::PathPart::DocumentNumber, text);
}

// The chosen day as "yyyymmdd" when it is a real date, else empty.
QString validDayKey() {
    // An invalid day travels on as an empty key: DayInvoiceFolder and IssuedDocumentsReportPath
    // turn it into an empty path, and the functions that write refuse on that.
    const QString key = Day().DayKey;
    return IsDayKeyDate(key) ? key : QString();
}

QString appFolder() {
    return Paths().AppFolder.isEmpty() ? plat::AppFolder() : Paths().AppFolder;
}

// Takes a key already checked by validDayKey: its first four characters are the year. "yyyymmdd"
// gives "yyyy_fat", the form of name FinishPageCleanUps searches for.
QString yearFolder(const QString& key) {
    return JoinPath(appFolder(), key.left(4) + QStringLiteral("_fat"));
}

} // namespace

bool IsPlainNamePart(const QString& text) {
    return isWord(text);
}

bool IsDayKeyDate(const QString& key) {
    return plat::IsPathPart(plat::PathPart::DayKey, key);
}

namespace {

QString rule() {
    return QStringLiteral(" ") + QString(kLineWidth + 1, QLatin1Char('-'));
}

// Edge 2 + 129 blanks + bar 1 = 132 characters, as wide as rule().
QString emptyBoxLine() {
    return kLeftEdge + QString(kLineWidth - 1, QLatin1Char(' ')) + kBar;
}

// Texts longer than their half are cut at it, so no line is lost.
QString twoColumnLine(const QString& left, const QString& right) {
    const int rightWidth = kLineWidth - kSplitColumn - 2;
    return kLeftEdge + left.left(kSplitColumn).leftJustified(kSplitColumn, QLatin1Char(' ')) +
           kBar + right.left(rightWidth).leftJustified(rightWidth, QLatin1Char(' ')) + kBar;
}

// A column's texts, each at most `width` characters: a longer one goes on on
// the next lines, broken at its last blank that fits (or cut at the width
// when it has none), so no word of a name or address is lost.
QStringList wrappedColumn(const QStringList& texts, int width) {
    // An empty text still gives one empty line, so the block keeps its rows. The width must be at
    // least 1: with 0 a cut would take nothing off and the loop would not end.
    QStringList out;
    for (QString t : texts) {
        while (t.size() > width) {
            // The search starts at index `width`, one past the last character that fits, so a word
            // that ends exactly at the width stays whole. With width 63, a blank at index 63 gives
            // a piece of 63 characters.
            int cut = int(t.lastIndexOf(QLatin1Char(' '), width));
            // -1 means there is no blank to break at, and 0 would give an empty piece; both fall
            // back to a hard cut.
            if (cut <= 0) cut = width;
            out << t.left(cut);
            t = t.mid(cut).trimmed();
        }
        out << t;
    }
    return out;
}

// The right half of a two-column line, as written; empty for another line.
QString rightColumnText(const QString& line) {
    // The right half starts at 2 + 65 + 1 = 68. Only a line of 132 characters with the left edge
    // and a bar at index 67 is taken for a two-column one; a blank right half also comes back
    // empty.
    const int start = int(kLeftEdge.size()) + kSplitColumn + int(kBar.size());
    if (line.size() != start + kLineWidth - kSplitColumn - 2 + kBar.size() ||
        !line.startsWith(kLeftEdge) || line.mid(start - 1, 1) != kBar)
        return {};
    return line.mid(start, kLineWidth - kSplitColumn - 2).trimmed();
}

// The cell always ends in a blank. With w = 34, a text of 31 characters is padded by one, and a
// longer one is cut to its first 31: edge 2 + 31 + blank 1.
QString firstField(const QString& text, int w) {
    const QString joined = kLeftEdge + text;
    if (joined.size() < w) return joined.leftJustified(w, QLatin1Char(' '));
    return kLeftEdge + text.left(w - 3) + QLatin1Char(' ');
}

// A text shorter than the column is filled up to w; one that reaches w is cut to cutTo instead,
// which lets the caller decide whether the last character may be used.
QString padded(const QString& text, int w, int cutTo) {
    if (text.size() < w) return text.leftJustified(w, QLatin1Char(' '));
    return text.left(cutTo);
}

QString productRow(const QStringList& t) {
    // Texts the list does not hold count as empty, so a short list still gives a closed row.
    QString line = firstField(t.value(0), kProductWidths[0]);
    for (int i = 1; i < 7; ++i) {
        const int w = kProductWidths[i];
        // Middle columns give up their last character when full; the number
        // columns keep all of their width.
        line += padded(t.value(i), w, i <= 3 ? w - 1 : w);
    }
    if (line.size() + 1 < kLineWidth) line = line.leftJustified(kLineWidth - 1, QLatin1Char(' '));
    return line + QStringLiteral(" ") + kBar;
}

// The weight as the printed documents show it, to the gram. The column is
// nine characters and its last one stays blank, so from a tonne on the weight
// loses its thousands point, and from ten tonnes on it is written to ten grams
// (the amount stays the one computed from the weight to the gram).
QString weightCell(double kg) {
    // Room is 8 characters: "1234,567" just fits once its point is gone, while "12345,678" has 9
    // and goes on to the shorter form.
    const int room = kProductWidths[3] - 1;
    QString t = FormatWeight(kg);
    if (t.size() <= room) return t;
    t.remove(QLatin1Char('.'));
    if (t.size() <= room) return t;
    return FormatAmount(kg);
}

// Here each later column is cut at its full width, not one short of it, so the columns stay under
// their headings even when an amount fills its cell.
QString totalsRow(const QStringList& t) {
    QString line = firstField(t.value(0), kTotalsWidths[0]);
    for (int i = 1; i < 8; ++i)
        line += padded(t.value(i), kTotalsWidths[i], kTotalsWidths[i]);
    if (line.size() < kLineWidth) line = line.leftJustified(kLineWidth, QLatin1Char(' '));
    return line + kBar;
}

QString rateText(double rate) {
    // The 'g' format drops trailing zeros: a rate of 22 is written "22", and 10.5 keeps its one
    // decimal, with the configured decimal character.
    QString t = QString::number(rate, 'g', 15);
    return t.replace(QLatin1Char('.'), DecimalChar());
}

QString titleLine(const DocumentPrintData& d, DocumentKind kind, const TextPageContext& c, int page,
                  int pages) {
    // The page counter starts at column 123. All the texts before it have to fit in that room, or
    // the line goes out without a counter.
    QString t = QStringLiteral(" MERCATO ITTICO ALL'INGROSSO") + QString(10, QLatin1Char(' '));
    t += kind == DocumentKind::Invoice
             ? QStringLiteral("FATTURA N.") + d.NumberText
             : QStringLiteral("NOTA di CREDITO N.") + d.CreditNoteNumberText;
    t += QStringLiteral(" del  ") + c.DayDateText + QLatin1Char(' ');
    if (kind == DocumentKind::Invoice) {
        const QString refs = WithoutPrintMarks(d.TransportRefsText);
        if (!refs.isEmpty()) t += QStringLiteral("Rif. Doc. ") + refs;
    } else {
        // A credit note's reference is the invoice it corrects, never a
        // transport document: named once, as the graphic layouts name it, or
        // with the editor's short word when that would push the page counter
        // out of the line.
        const QString refs = CreditNoteReferences(d);
        if (!refs.isEmpty()) {
            const QString full = t + CreditNoteReferenceLine(d);
            // The long reference line is measured together with the title before it is chosen: up
            // to 123 characters in all it stays, from 124 on the short word takes its place.
            t = full.size() <= 123 ? full : t + QStringLiteral("Rif.Fat. ") + refs;
        }
    }
    if (t.size() > 123) return t;
    return t.leftJustified(123, QLatin1Char(' ')) +
           QStringLiteral("pag. %1/%2").arg(page).arg(pages);
}

void legends(QStringList& out, bool extended) {
    out << QStringLiteral("(*) Vedi Legenda CE sulla identificazione del pesce. Reg. CE Nr. "
                          "104/2000 art. 4");
    out << (extended ? QStringLiteral("(**) Vedi Legenda Codici: Attrezzo, Pezzatura, StatoFisico, "
                                      "Lavorazione, Preparazione")
                     : QString());
}

// The page field's pages and page for a document of known page count.
qint64 pageFieldValue(const QString& field) {
    bool ok = false;
    // The field is pages and page written one after the other: page 3 of 12 is "123", page 10 is
    // "1210". Within one page count the value therefore grows with the page. A field too long for
    // 64 bits gives -1.
    const qint64 v = field.toLongLong(&ok);
    return ok ? v : -1;
}

// The stem that names one document whatever its amount and pages.
QString documentKey(const PageFileName& n) {
    // Amount and page field are left out, so a reprint with another total or another number of
    // pages has the same key. Upper case makes the comparison blind to the case of file names.
    return QStringList{n.CodePart, n.Kind, n.Number, n.Day, n.Agent}
        .join(QLatin1Char('_'))
        .toUpper();
}

bool isAsciiLetterOrDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

constexpr int kEscapeDigits = 4;

const QString kLatestPrintFolder = QStringLiteral("Ultima_stampa");

// One print of a document: its name without the page field.
QString printStem(const PageFileName& n) {
    // Two prints of the same document differ here only by their amount; the page field does not
    // count, so every page of a print gives the same stem.
    return documentKey(n) + QLatin1Char('_') + n.Amount;
}

// Whose latest print a note holds: the customer's document of a kind, for
// one agent.
QString noteKey(const PageFileName& n) {
    // Number and day are not part of the key: within a folder, a new invoice for the same customer
    // and agent takes the place of the earlier one even under another number.
    return CustomerDocumentKey(n) + QLatin1Char('_') + n.Agent.toUpper();
}

QString notePath(const QString& folder, const PageFileName& n) {
    // The name uses the escaped code part, not the code itself, since a code may hold characters
    // that have no place in a file name.
    return JoinPath(JoinPath(folder, kLatestPrintFolder),
                    n.Kind.toUpper() + QLatin1Char('_') + n.CodePart.toUpper() + QLatin1Char('_') +
                        n.Agent.toUpper() + QStringLiteral(".txt"));
}

// The second line of a note whose document no longer stands: a whole run
// that leaves it out of the lists withdraws every print of it.
const QString kWithdrawnMark = QStringLiteral("ritirato");

// The print a note names; invalid when there is no note or it does not read.
// *withdrawn: the note withdraws that document.
PageFileName notedPrint(const QString& path, bool* withdrawn) {
    QStringList lines;
    *withdrawn = false;
    // A missing, unreadable or empty note gives an invalid name, and the callers then go on as if
    // there were no note.
    if (!plat::FileExists(path) || !plat::ReadLines(path, &lines) || lines.isEmpty()) return {};
    *withdrawn = lines.size() > 1 && lines[1].trimmed() == kWithdrawnMark;
    return ParsePageFileName(lines.first().trimmed());
}

// A noted print as latestPrints holds it: its stem, or nothing (no stem of
// a page) for a withdrawn document.
void notePrint(QHash<QString, QString>& latest, const PageFileName& n, bool withdrawn) {
    // The empty stem matters: printStem always holds its separators and so never equals it, which
    // makes superseded() true for each print of a withdrawn document.
    latest.insert(noteKey(n), withdrawn ? QString() : printStem(n));
}

// The latest prints noted in the folder: print stems by noteKey.
QHash<QString, QString> latestPrints(const QString& folder) {
    QHash<QString, QString> out;
    // The key comes from the page name inside each note, not from the note's own file name.
    // Without the notes folder the result is empty and no page counts as superseded.
    const QString notes = JoinPath(folder, kLatestPrintFolder);
    if (!plat::FolderExists(notes)) return out;
    for (const QString& name : plat::ListFolder(notes, QStringLiteral("*.txt"))) {
        bool withdrawn = false;
        if (const PageFileName n = notedPrint(JoinPath(notes, name), &withdrawn); n.valid)
            notePrint(out, n, withdrawn);
    }
    return out;
}

bool superseded(const PageFileName& n, const QHash<QString, QString>& latest) {
    // Without a note for its key a page is never superseded. With one, just the noted print
    // stands: if the note holds the stem with amount 12345, a page with amount 12000 is passed
    // over.
    const auto it = latest.constFind(noteKey(n));
    return it != latest.cend() && *it != printStem(n);
}

} // namespace

QString LatestPrintNotePath(const QString& documentName) {
    // Takes the path of any page of the document, since the page field plays no part in the note's
    // name. A name that does not parse gives an empty path.
    const PageFileName n = ParsePageFileName(FileNameOfPath(documentName));
    return n.valid ? notePath(FolderOfPath(documentName), n) : QString();
}

namespace {

// Gives the index of the note in the batch, or -1 when the document's name does not parse and
// nothing is queued. The note shares the group of the pages it speaks for, so that it does not
// name a print whose pages failed.
int queueNote(plat::AtomicBatch& batch, const QString& documentName, int group, bool withdrawn) {
    const QString note = LatestPrintNotePath(documentName);
    if (note.isEmpty()) return -1;
    // A folder that cannot be made fails the note's write, and so its group.
    QDir().mkpath(plat::ResolvePath(FolderOfPath(note)));
    // The first line is a page name that notedPrint parses again; the withdrawn mark has to stay
    // on the second line, the only other place it looks at.
    QStringList lines{FileNameOfPath(documentName)};
    if (withdrawn) lines << kWithdrawnMark;
    return batch.addLines(note, lines, group);
}

} // namespace

int QueueLatestPrintNote(plat::AtomicBatch& batch, const QString& documentName, int group) {
    return queueNote(batch, documentName, group, false);
}

int QueueWithdrawnDocumentNote(plat::AtomicBatch& batch, const QString& documentName, int group) {
    return queueNote(batch, documentName, group, true);
}

// Reads the folder from disk for this one call. A caller that already holds a PageFolder uses the
// other overload, which also keeps that reading up to date.
QStringList RemoveSupersededPages(const QString& folder) {
    PageFolder read = ReadPageFolder(folder);
    return RemoveSupersededPages(read);
}

namespace {

// Without ".txt": no page, no note, no listing takes it for one.
const QString kCleanUpMark = QStringLiteral("pulizia_da_finire");

QString cleanUpMarkPath(const QString& folder) {
    return JoinPath(JoinPath(folder, kLatestPrintFolder), kCleanUpMark);
}

} // namespace

// What counts is that the mark exists: FinishPageCleanUps tests for the file and does not read its
// text. It is the sign that superseded pages may still be there, and has to stay until they are
// gone.
int QueuePageCleanUpMark(plat::AtomicBatch& batch, const QString& folder, int group) {
    QDir().mkpath(plat::ResolvePath(JoinPath(folder, kLatestPrintFolder)));
    return batch.addLines(cleanUpMarkPath(folder),
                          {QStringLiteral("Pagine di stampe precedenti da togliere")}, group);
}

bool RemovePageCleanUpMark(const QString& folder) {
    return plat::RemoveFile(cleanUpMarkPath(folder));
}

// Walks the "yyyy_fat" folders and their day folders, and works only in those that hold the
// clean-up mark. Gives one text for each folder where pages could not be removed; an empty list
// means there is nothing to tell.
QStringList FinishPageCleanUps(const QString& appFolder) {
    static const QRegularExpression yearFolder(QStringLiteral("^[0-9]{4}_fat$"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList problems;
    const QDir app(appFolder);
    for (const QString& year : app.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!yearFolder.match(year).hasMatch()) continue;
        const QDir days(app.filePath(year));
        for (const QString& day : days.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString folder = days.filePath(day);
            // Folders that are not named after a real day, such as the report folder, are passed
            // over.
            if (!IsDayKeyDate(day) || !plat::FileExists(cleanUpMarkPath(folder))) continue;
            const QStringList left = RemoveSupersededPages(folder);
            // The mark goes only after the last superseded page. If the program stops in between,
            // the mark is still there and the next call takes the folder up again.
            if (left.isEmpty() && RemovePageCleanUpMark(folder)) continue;
            if (left.isEmpty()) continue; // the mark only: tried again at the next start
            // The mark is left in place here as well, so the same pages are tried again by the
            // next call.
            problems << QStringLiteral("Nella cartella ") + folder +
                            QStringLiteral(" restano pagine di stampe precedenti che non si sono "
                                           "potute togliere (l'ultima stampa di ogni documento "
                                           "è quella valida): ") +
                            left.join(QStringLiteral(", "));
        }
    }
    return problems;
}

namespace {

// Adds to the stems and never takes any out. After names have been removed the map must be cleared
// and filled again, as removePages does.
void noteStems(PageFolder& folder, const QStringList& names) {
    for (const QString& name : names)
        if (const PageFileName n = ParsePageFileName(name); n.valid)
            folder.stems[noteKey(n)].insert(printStem(n));
}

// Removes the files of the folder named (file names), in that order, and
// forgets those removed; gives the names that could not be removed.
QStringList removePages(PageFolder& folder, const QStringList& names) {
    // One file that cannot be removed does not stop the others. The reading keeps its name, so
    // folder.names goes on matching what is on disk.
    QStringList left;
    QSet<QString> gone;
    for (const QString& name : names) {
        plat::AtomicBatch::Step(QStringLiteral("rimozione ") + name);
        if (plat::RemoveFile(JoinPath(folder.path, name)))
            gone.insert(name);
        else
            left << name;
    }
    if (!gone.isEmpty()) {
        // The stems are rebuilt from the names that remain, because several pages share one stem:
        // losing one page must not drop the stem while another page of that print is still there.
        folder.names.removeIf([&gone](const QString& name) { return gone.contains(name); });
        folder.stems.clear();
        noteStems(folder, folder.names);
    }
    return left;
}

} // namespace

QStringList RemoveSupersededPages(PageFolder& folder) {
    // Without a single note nothing can be superseded, so the names need no parsing.
    if (folder.latest.isEmpty()) return {};
    QStringList stale;
    for (const QString& name : folder.names) {
        const PageFileName n = ParsePageFileName(name);
        if (n.valid && superseded(n, folder.latest)) stale << name;
    }
    // The stale names are gathered first and removed afterwards, since removePages changes the
    // very list the loop walks.
    return removePages(folder, stale);
}

// A folder that is empty by name or does not exist gives a reading with its path and no names, so
// callers need no test of their own. The latest prints and the stems come from the same moment as
// the names.
PageFolder ReadPageFolder(const QString& folder) {
    PageFolder read;
    read.path = folder;
    if (folder.isEmpty() || !plat::FolderExists(folder)) return read;
    read.names = plat::ListFolder(folder, QStringLiteral("*.txt"));
    read.latest = latestPrints(folder);
    noteStems(read, read.names);
    return read;
}

// Brings a reading in line with changes made on disk, without reading the folder again. The names
// in change.removed are not taken out here; removePages drops names as it removes their files.
void ApplyFolderChange(PageFolder& folder, const FolderChange& change) {
    for (const QString& name : change.latest)
        if (const PageFileName n = ParsePageFileName(name); n.valid)
            notePrint(folder.latest, n, false);
    // Withdrawals come after the latest prints, so a document named in both ends up withdrawn.
    for (const QString& name : change.withdrawn)
        if (const PageFileName n = ParsePageFileName(name); n.valid)
            notePrint(folder.latest, n, true);
    if (change.added.isEmpty()) return;
    QSet<QString> there;
    // Names are compared in upper case, as a page written again under a name that differs only in
    // case is the same file and must not be listed twice.
    for (const QString& name : std::as_const(folder.names))
        there.insert(name.toUpper());
    for (const QString& name : change.added)
        if (!there.contains(name.toUpper())) {
            there.insert(name.toUpper());
            folder.names << name;
        }
    noteStems(folder, change.added);
    // In the order a listing of the folder gives them.
    std::sort(folder.names.begin(), folder.names.end(), [](const QString& a, const QString& b) {
        // Names equal but for their case are put in order by the exact comparison, so that the
        // order does not depend on how they came in.
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

// Tells whether the document must be noted as the latest print. A lone print needs no note,
// because pages without one are listed as they are; a name that does not parse gives false.
bool LatestPrintNoteNeeded(const PageFolder& folder, const QString& documentName) {
    const PageFileName self = ParsePageFileName(FileNameOfPath(documentName));
    if (!self.valid) return false;
    const QString key = noteKey(self), stem = printStem(self);
    // Once a note exists it has to be right: a new one is needed when it names another print, or
    // when it withdraws the document, as an empty stem differs from any print's.
    if (const auto it = folder.latest.constFind(key); it != folder.latest.cend())
        return *it != stem;
    const QSet<QString> onDisk = folder.stems.value(key);
    // Without a note, only other prints on disk call for one. Nothing there, or just this print's
    // own stem, needs none; this stem with another, or another alone, does.
    return onDisk.size() > 1 || (onDisk.size() == 1 && !onDisk.contains(stem));
}

namespace {

// How the batch tells a file that did not fail itself: kept as it was for
// another file of its group, or left for the next start to finish.
bool keptAsItWas(const plat::AtomicBatch& batch, int index) {
    // A file left for the next start is kept out even when its group failed, so it falls under one
    // of the two cases and never under both.
    return !batch.ok(index) && batch.failedForItsGroup(index) && !batch.leftForTheStart(index);
}

bool leftForTheList(const plat::AtomicBatch& batch, int index) {
    return !batch.ok(index) && batch.leftForTheStart(index);
}

} // namespace

// True for both cases, so that a caller can tell them from a file that failed by itself.
bool KeptForItsGroup(const plat::AtomicBatch& batch, int index) {
    return leftForTheList(batch, index) || keptAsItWas(batch, index);
}

bool LeftForTheNextStart(const plat::AtomicBatch& batch) {
    for (int i = 0; i < batch.size(); ++i)
        if (leftForTheList(batch, i)) return true;
    return false;
}

// Gives the errors first and then one closing text with all the files kept as they were; the list
// is empty when every file of the batch went through. Files left for the next start are told with
// their own error.
QStringList GroupFailureTexts(const plat::AtomicBatch& batch) {
    QStringList failed, failedPaths, kept, keptWhy;
    for (int i = 0; i < batch.size(); ++i) {
        if (batch.ok(i)) continue;
        if (keptAsItWas(batch, i)) {
            kept << batch.path(i);
            keptWhy << batch.reason(i);
        } else {
            failed << batch.error(i);
            failedPaths << batch.path(i);
        }
    }
    // A group kept for its list or a folder (no file of the batch) is told
    // why once, so that "Per questo" follows what failed.
    for (const QString& why : std::as_const(keptWhy)) {
        // A reason that contains the path of a failed file would only repeat that file's error.
        // Other reasons are added once, however many files were kept for them.
        const bool namesAFailedFile =
            std::any_of(failedPaths.begin(), failedPaths.end(),
                        [&](const QString& path) { return why.contains(path); });
        const QString text = QStringLiteral("non scritto: ") + why;
        if (!namesAFailedFile && !failed.contains(text)) failed << text;
    }
    if (!kept.isEmpty())
        failed << QStringLiteral("Per questo restano come erano anche: ") +
                      kept.join(QStringLiteral(", "));
    return failed;
}

// The form is "yyyy_fat/yyyymmdd" under the application folder. An empty result means that the day
// is not valid, and must not be used as a path.
QString DayInvoiceFolder() {
    const QString key = validDayKey();
    if (key.isEmpty()) return QString();
    return JoinPath(yearFolder(key), key);
}

QString IssuedDocumentsReportPath() {
    // One report for each day and agent, in a folder of the year and not among the day's pages. It
    // is empty when the day is not valid or when the agent code cannot stand in a name.
    const QString key = validDayKey();
    if (key.isEmpty() || !isWord(Firm().AgentCode)) return QString();
    return JoinPath(JoinPath(yearFolder(key), QStringLiteral("Report")),
                    key + QLatin1Char('_') + Firm().AgentCode + QStringLiteral("_RepFat.txt"));
}

// Letters and digits of ASCII stay; any other UTF-16 unit becomes "-" and four upper-case hex
// digits: "A/1" gives "A-002F1". The underscore is escaped too ("A_B" gives "A-005FB"), so a code
// cannot add a field to a name that is split at underscores.
QString PageFileCode(const QString& code) {
    QString part;
    part.reserve(code.size());
    for (const QChar c : code) {
        if (isAsciiLetterOrDigit(c))
            part += c;
        else
            part += QLatin1Char('-') + QStringLiteral("%1")
                                           .arg(c.unicode(), kEscapeDigits, 16, QLatin1Char('0'))
                                           .toUpper();
    }
    return part;
}

// The reverse of PageFileCode, strict on purpose: it takes only what that function can produce, so
// two different names cannot stand for one code. The empty text is refused as well.
std::optional<QString> CodeOfPageFileCode(const QString& part) {
    QString code;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (isAsciiLetterOrDigit(c)) {
            code += c;
            continue;
        }
        // All four digits must be there. In "A-002F" the dash is at 1 and the length is 6, so 1 +
        // 4 is the last index and passes; one character less is refused.
        if (c != u'-' || i + kEscapeDigits >= part.size()) return std::nullopt;
        const QString hex = part.mid(i + 1, kEscapeDigits);
        static const QRegularExpression upperHex(QStringLiteral("^[0-9A-F]{4}$"));
        if (!upperHex.match(hex).hasMatch()) return std::nullopt;
        const QChar escaped(char16_t(hex.toUInt(nullptr, 16)));
        // Only what the writer escapes: the form stays one name per code.
        if (isAsciiLetterOrDigit(escaped)) return std::nullopt;
        code += escaped;
        i += kEscapeDigits;
    }
    if (code.isEmpty()) return std::nullopt;
    return code;
}

QString DocumentPageFileName(const QString& code, DocumentKind kind, const DocumentPrintData& data,
                             QString* problem) {
    // The number is read from the document's text for an invoice only; a credit note's number is
    // taken from its own field in the overload below.
    return DocumentPageFileName(code, kind, data,
                                kind == DocumentKind::Invoice ? DocumentNumberValue(data.NumberText)
                                                              : std::nullopt,
                                problem);
}

// Gives the full path of the first page as if the document had a single one, or an empty text with
// the reason in *problem. PageFilePath later replaces the page field, and the other functions take
// this path as the document's name.
QString DocumentPageFileName(const QString& code, DocumentKind kind, const DocumentPrintData& data,
                             std::optional<qint32> invoiceNumber, QString* problem) {
    auto refuse = [&](const QString& why) {
        if (problem) *problem = why;
        return QString();
    };
    const QString folder = DayInvoiceFolder();
    if (folder.isEmpty())
        return refuse(QStringLiteral("La data del giorno non è valida: nessun file scritto."));
    if (code.isEmpty())
        return refuse(
            QStringLiteral("Il codice cliente è vuoto: non può comporre un nome di file."));
    if (!isWord(Firm().AgentCode))
        return refuse(QStringLiteral("Il codice commissionario \"%1\" non può comporre un nome di "
                                     "file.")
                          .arg(Firm().AgentCode));
    QString number;
    if (kind == DocumentKind::Invoice) {
        // A text that is there but gives no number is refused. A blank text is allowed and stands
        // for number 0, so a document can be named before it has a number.
        if (!invoiceNumber && !data.NumberText.trimmed().isEmpty())
            return refuse(QStringLiteral("Il numero di fattura \"%1\" non è un numero.")
                              .arg(data.NumberText.trimmed()));
        number = DayNumberText(IssuedKind::Invoice, invoiceNumber.value_or(0));
    } else {
        number = data.CreditNoteNumberText.trimmed();
        if (!isCreditNoteNumber(number))
            return refuse(QStringLiteral("Il numero di nota di accredito \"%1\" non è NA seguito "
                                         "da cifre.")
                              .arg(number));
    }
    // The printed total's cents (the document's amounts hold whole cents).
    const QString amount = Cents::Round(data.DocumentTotal).digits();
    // The order of the seven fields is the one ParsePageFileName expects, and the ending "_11.txt"
    // is the seven characters PageFilePath cuts off. A total of 123.45 appears as 12345.
    return JoinPath(folder,
                    QStringList{PageFileCode(code), DocumentCodeOf(kind), number, Day().DayKey,
                                Firm().AgentCode, amount, QStringLiteral("11.txt")}
                        .join(QLatin1Char('_')));
}

// Takes the letterhead, agent, day, rates and settings as they stand now, with the customer from
// the given records. For a document that must keep the values it was composed with,
// TextPageContextOf is the one to use.
TextPageContext CurrentTextPageContext(const CurrentRecords& r) {
    TextPageContext c;
    c.CustCode = r.CustCode;
    c.CustName = r.CustName;
    c.CustStreet = r.CustStreet;
    c.CustTown = r.CustTown;
    c.CustVatNumber = r.CustVatNumber;
    c.FirmHeader1 = Firm().FirmHeader[1];
    c.FirmHeader2 = Firm().FirmHeader[2];
    c.FirmHeader4 = Firm().FirmHeader[4];
    c.FirmHeader5 = Firm().FirmHeader[5];
    c.FirmHeader7 = Firm().FirmHeader[7];
    c.AgentCode = Firm().AgentCode;
    c.DayDateText = Day().DayDateText;
    c.ApprovalText = Settings().ApprovalMark;
    c.Rates = ConfiguredVatRates();
    c.Extended = Settings().ExtendedInvoices != 0;
    return c;
}

// Reads nothing but the document, so a page composed again later comes out with the same party,
// letterhead and rates even if the settings have changed.
TextPageContext TextPageContextOf(const DocumentPrintData& d) {
    TextPageContext c;
    const DocumentParty& party = d.Party;
    c.CustCode = party.Code;
    c.CustName = party.Name;
    c.CustStreet = party.Street;
    c.CustTown = party.Town;
    c.CustVatNumber = party.VatNumber;
    const DocumentPaperValues& p = d.Paper;
    c.FirmHeader1 = p.Letterhead[1];
    c.FirmHeader2 = p.Letterhead[2];
    c.FirmHeader4 = p.Letterhead[4];
    c.FirmHeader5 = p.Letterhead[5];
    c.FirmHeader7 = p.Letterhead[7];
    c.AgentCode = p.AgentCode;
    c.DayDateText = d.DateText;
    c.ApprovalText = p.ApprovalMark;
    c.Rates = p.Rates;
    c.Extended = p.Extended;
    return c;
}

// Rounds up: exactly kTextRowsPerPage lines fill one page, and one line more needs a second. No
// lines gives 0 pages, on which the writing functions do nothing and report success.
int TextPageCount(int lines) {
    return (lines + kTextRowsPerPage - 1) / kTextRowsPerPage;
}

// Relies on the words and the order DocumentPageLines writes: the name is on the line right after
// the salutation. Of a name that was wrapped only the first line comes back.
QString PageAddresseeName(const QStringList& pageLines) {
    for (int i = 0; i + 1 < pageLines.size(); ++i)
        if (rightColumnText(pageLines[i]) == QLatin1String("Spett.le Ditta"))
            return rightColumnText(pageLines[i + 1]);
    return {};
}

// documentName must end in a page field of two digits, as DocumentPageFileName makes it, because
// exactly seven characters ("_11.txt") are cut off. Page 3 of 12 then ends in "_123.txt".
QString PageFilePath(const QString& documentName, int pages, int page) {
    return documentName.left(documentName.size() - 7) +
           QStringLiteral("_%1%2.txt").arg(pages).arg(page);
}

// Composes one page, counted from 1, without touching any file. Each page carries the full
// heading; the totals stand on the last one only, and the others end with a line that says the
// document goes on.
QStringList DocumentPageLines(const DocumentPrintData& d, DocumentKind kind,
                              const TextPageContext& c, int page) {
    const int n = int(d.Lines.size());
    const int pages = TextPageCount(n);
    QStringList out;
    // The customer code ends at column 130 whatever its length; max() keeps the count of blanks
    // from going below zero for a code longer than the line.
    out << QString(std::max(0, kLineWidth - int(c.CustCode.size())), QLatin1Char(' ')) + c.CustCode;
    out << titleLine(d, kind, c, page, pages);
    // The market's town as the document was composed ("di ORVANTA" by default).
    out << QStringLiteral("                  di ") + plat::UCase(d.Paper.City);
    out << QStringLiteral("   (") + c.ApprovalText + QStringLiteral(")");
    out << rule();
    const QString blank = QStringLiteral(" ");
    const QStringList left = {QStringLiteral("MITTENTE:"),
                              blank,
                              c.FirmHeader1 + QLatin1Char(' ') + c.FirmHeader2,
                              c.FirmHeader4,
                              c.FirmHeader5,
                              c.FirmHeader7 + QStringLiteral("   ") + c.AgentCode,
                              blank,
                              blank,
                              blank};
    // A long name or address goes on on the next line of the block, which
    // grows when its closing blank line is not room enough.
    const QStringList right = wrappedColumn(
        {QStringLiteral("DESTINATARIO:"), blank, QStringLiteral("Spett.le Ditta"), c.CustName,
         c.CustStreet, c.CustTown, QStringLiteral("PART. IVA ") + c.CustVatNumber,
         QStringLiteral("cod. ") + c.CustCode},
        kLineWidth - kSplitColumn - 2);
    // The left block has 9 rows and the right one 8 when nothing wraps, which gives 9 rows. Two
    // further lines on the right make max(9, 10 + 1) = 11, and the shorter left column is filled
    // with blanks.
    const int rows = std::max(int(left.size()), int(right.size()) + 1);
    for (int i = 0; i < rows; ++i)
        out << twoColumnLine(left.value(i, blank), right.value(i, blank));
    out << rule() << rule();
    out << productRow({QStringLiteral(" PRODOTTO"),
                       c.Extended ? QStringLiteral("ZONA (*) (**)") : QStringLiteral("ZONA (*)"),
                       QStringLiteral("LOTTO"), QStringLiteral("Pesokg."), QStringLiteral("Prezzo"),
                       QStringLiteral("IVA%"), QStringLiteral("Importo")});
    out << rule();
    // Page 1 starts at index 0 and page 2 at kTextRowsPerPage. Each document line takes two
    // printed rows, the second for the Latin name and the codes.
    const int first = (page - 1) * kTextRowsPerPage;
    for (int i = first; i < std::min(n, first + kTextRowsPerPage); ++i) {
        const DocumentLine& l = d.Lines[i];
        out << productRow({l.SpeciesText, l.Origin, l.Lot, weightCell(l.Weight),
                           FormatThousands2(l.Price),
                           plat::Format(l.VatRate, QStringLiteral("00")) + QLatin1Char('%'),
                           FormatThousands2(l.Amount)});
        QString merge2, merge3;
        if (c.Extended) {
            merge2 = l.MergeCodes.left(20);
            const int star = l.MergeCodes.indexOf(QLatin1Char('*'));
            // The third column takes what follows the first asterisk, and stays empty when there
            // is none.
            if (star >= 0) merge3 = l.MergeCodes.mid(star + 1);
        }
        out << productRow(
            {QStringLiteral("  ") + l.LatinName, merge2, merge3, blank, blank, blank, blank});
    }
    if (page < pages) {
        out << kLeftEdge + QStringLiteral("Continua ...");
        out << rule() << rule();
        legends(out, c.Extended);
        return out;
    }
    // Fills the last page two printed rows for each unused line, less one line whose place goes to
    // the two totals rows. Three unused lines give 2 * (3 - 1) = 4 blank rows; on a full page the
    // bound is -2 and nothing is added.
    for (int i = 0; i < 2 * (kTextRowsPerPage * pages - n - 1); ++i)
        out << emptyBoxLine();
    // The rates are printed in the order 3, 1, 2. The row of headings and the row of amounts must
    // change together, or amounts would stand under the wrong rate.
    const VatRates& r = c.Rates;
    out << totalsRow({QStringLiteral("IMPONIBILE") + rateText(r.Rate3),
                      QStringLiteral("IVA") + rateText(r.Rate3) + QLatin1Char('%'),
                      QStringLiteral("IMPONIBILE") + rateText(r.Rate1),
                      QStringLiteral("IVA") + rateText(r.Rate1) + QLatin1Char('%'),
                      QStringLiteral("IMPONIBILE") + rateText(r.Rate2),
                      QStringLiteral("IVA") + rateText(r.Rate2) + QLatin1Char('%'),
                      QStringLiteral("ESENTE"), QStringLiteral("T O T A L E")});
    out << totalsRow(
        {FormatThousands2(d.Taxable3), FormatThousands2(d.Vat3), FormatThousands2(d.Taxable1),
         FormatThousands2(d.Vat1), FormatThousands2(d.Taxable2), FormatThousands2(d.Vat2),
         QStringLiteral("0.00"), FormatThousands2(d.DocumentTotal) + QStringLiteral(" Euro")});
    out << rule();
    legends(out, c.Extended);
    return out;
}

namespace {

bool makeFolderOf(const QString& documentName, QString* error) {
    const QString folder = FolderOfPath(documentName);
    if (QDir().mkpath(folder)) return true;
    if (error) *error = QStringLiteral("Impossibile creare la cartella ") + folder;
    return false;
}

} // namespace

// Writes straight to disk, without a batch: a failure stops at once and leaves the pages written
// so far. A document without lines writes nothing, not even a note, and counts as done.
bool WriteDocumentPages(const QString& documentName, DocumentKind kind,
                        const DocumentPrintData& data, const TextPageContext& context,
                        QString* error, bool replaceEarlier) {
    const int pages = TextPageCount(int(data.Lines.size()));
    if (pages == 0) return true;
    if (!makeFolderOf(documentName, error)) return false;
    for (int p = 1; p <= pages; ++p) {
        ShowPageProgress(context.CustCode, p, pages);
        const QString path = PageFilePath(documentName, pages, p);
        QString why;
        if (!plat::WriteLines(path, DocumentPageLines(data, kind, context, p), &why)) {
            if (error) *error = path + QStringLiteral("\r\n") + why;
            return false;
        }
    }
    // The note goes after the pages, as in a batch's group.
    const QString note = LatestPrintNotePath(documentName);
    QString why;
    // Until this note is written, an existing one still names the earlier print, and that print
    // stays the one listed. The page field in the noted name makes no difference, since only the
    // print stem is compared.
    if (!note.isEmpty() &&
        (!QDir().mkpath(plat::ResolvePath(FolderOfPath(note))) ||
         !plat::WriteLines(note, {FileNameOfPath(PageFilePath(documentName, pages, 1))}, &why))) {
        if (error) *error = note + QStringLiteral("\r\n") + why;
        return false;
    }
    // Comes last, so that the earlier pages are still there if a page or the note could not be
    // written.
    if (replaceEarlier) RemoveEarlierDocumentPages(documentName, pages);
    return true;
}

// The pages' bytes in page order, so page p is at p - 1. Composing them apart from queueing lets a
// caller keep or compare them before a batch is involved.
QList<QByteArray> DocumentPageFiles(const DocumentPrintData& data, DocumentKind kind,
                                    const TextPageContext& context) {
    QList<QByteArray> pages;
    const int count = TextPageCount(int(data.Lines.size()));
    pages.reserve(count);
    for (int p = 1; p <= count; ++p)
        pages.append(plat::AtomicBatch::LinesBytes(DocumentPageLines(data, kind, context, p)));
    return pages;
}

bool QueueDocumentPages(plat::AtomicBatch& batch, const QString& documentName, DocumentKind kind,
                        const DocumentPrintData& data, const TextPageContext& context,
                        QList<int>* files, QString* error, int group) {
    return QueueComposedDocumentPages(batch, documentName, DocumentPageFiles(data, kind, context),
                                      context.CustCode, files, error, group);
}

// Queues pages composed beforehand and gives their indexes in the batch through *files, which must
// not be null. With no pages the list is left empty and the call succeeds.
bool QueueComposedDocumentPages(plat::AtomicBatch& batch, const QString& documentName,
                                const QList<QByteArray>& pages, const QString& code,
                                QList<int>* files, QString* error, int group) {
    files->clear();
    const int count = int(pages.size());
    if (count == 0) return true;
    if (!makeFolderOf(documentName, error)) return false;
    // A negative group asks for one of the document's own; a caller that passes its own ties the
    // pages to other files, such as the note.
    if (group < 0) group = batch.newGroup();
    // The first page goes in place last: a document is listed by its first
    // page, so until every page is there a new document is not seen at all.
    for (int p = 1; p <= count; ++p) {
        ShowPageProgress(code, p, count);
        // For three pages the order is 2, 3, 1, so the indexes in *files do not follow the page
        // numbers.
        if (p > 1)
            files->append(batch.add(PageFilePath(documentName, count, p), pages[p - 1], group));
    }
    files->append(batch.add(PageFilePath(documentName, count, 1), pages[0], group));
    return true;
}

void RemoveEarlierDocumentPages(const QString& documentName, int pages) {
    // Only the names that begin like this document's are read.
    QSet<QString> written;
    // The names just written are gathered first, as they match the search below just like the old
    // ones.
    for (int p = 1; p <= pages; ++p)
        written.insert(FileNameOfPath(PageFilePath(documentName, pages, p)).toUpper());
    const PageFileName self = ParsePageFileName(FileNameOfPath(documentName));
    const QString real = plat::ResolvePath(FolderOfPath(documentName));
    // Amount and page field are open in the pattern. After a reprint from three pages to two,
    // "31", "32" and "33" are found and go, while "21" and "22" are in `written` and stay.
    const QStringList candidates = QDir(real).entryList(
        {documentKey(self) + QStringLiteral("_*.txt")}, QDir::Files, QDir::NoSort);
    QStringList stale;
    for (const QString& name : candidates) {
        const PageFileName other = ParsePageFileName(name);
        // The pattern can match more than this document's names, so each candidate is parsed and
        // its whole key compared before it is removed.
        if (!other.valid || documentKey(other) != documentKey(self)) continue;
        if (written.contains(name.toUpper())) continue;
        stale << JoinPath(real, name);
    }
    plat::RemoveFiles(stale);
}

// Splits "code_kind_number_day_agent_amount_pages.txt" into its fields. When `valid` is false some
// fields may still be filled, so callers test it before they use any other.
PageFileName ParsePageFileName(const QString& fileName) {
    PageFileName n;
    n.FileName = fileName;
    if (!fileName.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) return n;
    const QStringList f = fileName.left(fileName.size() - 4).split(QLatin1Char('_'));
    if (f.size() != 7) return n;
    n.CodePart = f[0];
    // A code part that cannot be decoded leaves Code empty without making the name invalid;
    // CodePart keeps the text as it stands in the name.
    n.Code = CodeOfPageFileCode(f[0]).value_or(QString());
    n.Kind = f[1];
    n.Number = f[2];
    n.Day = f[3];
    n.Agent = f[4];
    n.Amount = f[5];
    n.PageField = f[6];
    static const QRegularExpression digits(QStringLiteral("^\\d{2,}$"));
    static const QRegularExpression amount(QStringLiteral("^-?\\d+$"));
    // Only the page field and the amount are checked here: at least two digits, one for the pages
    // and one for the page, and whole cents with an optional minus. Kind, number and day are taken
    // as they are.
    n.valid = digits.match(n.PageField).hasMatch() && amount.match(n.Amount).hasMatch();
    return n;
}

QString PrintOfPageFile(const QString& fileName) {
    const PageFileName n = ParsePageFileName(fileName);
    return n.valid ? printStem(n).toUpper() : QString();
}

QList<ListedDocument> ListDocumentPageFiles(const QString& folder, const QString& kind) {
    return ListDocumentPageFiles(folder, kind, FolderChange{});
}

// Lists the folder as it will be once the change is made, from a fresh reading of the disk.
QList<ListedDocument> ListDocumentPageFiles(const QString& folder, const QString& kind,
                                            const FolderChange& change) {
    return ListDocumentPageFiles(ReadPageFolder(folder), kind, change);
}

QList<ListedDocument> ListDocumentPageFiles(const PageFolder& folder, const QString& kind,
                                            const FolderChange& change) {
    const ScopedProgressCaption listing(QStringLiteral("Selezione documenti...."));
    // A kind that is not recognised is listed as credit notes.
    const QString wanted = DocumentCodeOf(
        DocumentKindOfCode(kind, Qt::CaseInsensitive).value_or(DocumentKind::CreditNote));
    // One document per name stem; its first page is the lowest page field
    // ("11", "21" ... "121" come before every later page of their document).
    std::map<QString, std::pair<qint64, PageFileName>> firstPages;
    QStringList order;
    // Works on a copy of the notes: the change is only tried out and the given reading stays as it
    // was. ApplyFolderChange is the one that makes it lasting.
    QHash<QString, QString> latest = folder.latest;
    for (const QString& name : change.latest)
        if (const PageFileName n = ParsePageFileName(name); n.valid) notePrint(latest, n, false);
    for (const QString& name : change.withdrawn)
        if (const PageFileName n = ParsePageFileName(name); n.valid) notePrint(latest, n, true);
    QStringList names;
    QSet<QString> seen;
    for (const QString& name : folder.names + change.added) {
        const QString upper = name.toUpper();
        // change.removed is expected to hold upper-case names, as that is the form looked up. A
        // name both on disk and in change.added is taken once.
        if (change.removed.contains(upper) || seen.contains(upper)) continue;
        seen.insert(upper);
        names << name;
    }
    for (const QString& name : names) {
        const PageFileName n = ParsePageFileName(name);
        if (!n.valid || n.Kind.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        // Checked against the notes with the change applied, so pages that a planned print
        // replaces drop out even while they are still on disk.
        if (superseded(n, latest)) continue;
        const QString stem = printStem(n);
        const qint64 page = pageFieldValue(n.PageField);
        auto it = firstPages.find(stem);
        if (it == firstPages.end()) {
            firstPages.emplace(stem, std::make_pair(page, n));
            order << stem;
        } else if (page < it->second.first) {
            // The map keeps the lowest page of each print and `order` the sequence in which the
            // prints were first met, so the result follows the order of the names and not that of
            // the stems.
            it->second = std::make_pair(page, n);
        }
    }
    QList<ListedDocument> out;
    for (const QString& stem : order) {
        const PageFileName& n = firstPages[stem].second;
        // Pages whose first page is missing are what an interrupted write
        // left: no document.
        if (!n.PageField.endsWith(QLatin1Char('1'))) continue;
        out.append({n.Code, n.Number, n.Day, n.Agent, n.Amount, n.FileName});
    }
    return out;
}

QStringList DocumentPageFiles(const QString& documentName) {
    const QString folder = FolderOfPath(documentName);
    const PageFileName self = ParsePageFileName(FileNameOfPath(documentName));
    if (!self.valid) return {};
    // Pages are matched by their stem, so any page of the print may be passed in.
    const QString stem = printStem(self);
    QList<std::pair<qint64, QString>> pages;
    for (const QString& name : plat::ListFolder(folder, QStringLiteral("*.txt"))) {
        const PageFileName n = ParsePageFileName(name);
        if (!n.valid || printStem(n) != stem) continue;
        pages.append({pageFieldValue(n.PageField), JoinPath(folder, name)});
    }
    // Sorted by the value of the page field, because as text "1210" would come before "122" and
    // page 10 would be printed ahead of page 2.
    std::sort(pages.begin(), pages.end());
    QStringList out;
    for (const auto& p : pages)
        out << p.second;
    return out;
}

// Both forms of the key must stay alike, as sets built from a kind and a code are searched with
// keys taken from file names.
QString CustomerDocumentKey(DocumentKind kind, const QString& code) {
    return DocumentCodeOf(kind) + QLatin1Char(':') + CustomerCodeKey(code);
}

// For a name whose code part cannot be decoded, Code is empty and the key is that of an empty
// code.
QString CustomerDocumentKey(const PageFileName& name) {
    return name.Kind.toUpper() + QLatin1Char(':') + CustomerCodeKey(name.Code);
}

QStringList StaleDocumentPages(const QString& folder, const QSet<QString>& keep,
                               const QSet<QString>& remade, const QSet<QString>& listed,
                               bool removeUnlisted) {
    return StaleDocumentPages(ReadPageFolder(folder), keep, remade, listed, removeUnlisted);
}

// Gives file names, not paths, and removes nothing. Names in `keep` are spared before anything
// else is looked at, whatever their case.
QStringList StaleDocumentPages(const PageFolder& folder, const QSet<QString>& keep,
                               const QSet<QString>& remade, const QSet<QString>& listed,
                               bool removeUnlisted) {
    QStringList stale;
    QSet<QString> kept;
    for (const QString& name : keep)
        kept.insert(name.toUpper());
    for (const QString& name : folder.names) {
        const PageFileName n = ParsePageFileName(name);
        if (!n.valid || kept.contains(name.toUpper())) continue;
        const QString key = CustomerDocumentKey(n);
        // A customer in `remade` loses all pages of that kind that are not kept. One outside
        // `listed` loses them only when removeUnlisted is set; without it `listed` has no effect.
        if (remade.contains(key) || (removeUnlisted && !listed.contains(key))) stale << name;
    }
    return stale;
}

QStringList RemoveStaleDocumentPages(PageFolder& folder, const QSet<QString>& keep,
                                     const QSet<QString>& remade, const QSet<QString>& listed,
                                     bool removeUnlisted) {
    // The names that could not be removed come back and stay in the folder's reading, so they can
    // be told to the user or tried again.
    return removePages(folder, StaleDocumentPages(folder, keep, remade, listed, removeUnlisted));
}

// A folder that is not there counts as done. A kind that is not recognised keeps the wide pattern,
// so every .txt file of the folder is removed: pass a known code to touch only one kind.
bool DeleteDocumentPageFiles(const QString& folder, const QString& kind) {
    if (folder.isEmpty() || !plat::FolderExists(folder)) return true;
    QString pattern = QStringLiteral("*.txt");
    if (const std::optional<DocumentKind> k = DocumentKindOfCode(kind, Qt::CaseInsensitive))
        pattern = QStringLiteral("*_") + DocumentCodeOf(*k) + QStringLiteral("_*.txt");
    QStringList pages;
    for (const QString& name : plat::ListFolder(folder, pattern))
        pages << JoinPath(folder, name);
    return plat::RemoveFiles(pages);
}

namespace {

// What of a listed document does not read as the report shows it ("" when
// all does): the customer code, the number (digits for an invoice, "NA" and
// digits for a credit note) and the amount in cents, within the report's
// column.
QString unreadableListedField(const ListedDocument& d, bool invoice) {
    // Nine digits at most keep the number within 32 bits, and the limit on the cents lets
    // toLongLong read them without overflow further on. The minus sign is not counted among the
    // digits.
    static const QRegularExpression invoiceNumber(QStringLiteral("^\\d{1,9}$"));
    static const QRegularExpression cents(QStringLiteral("^-?\\d{1,%1}$").arg(kReportCentsDigits));
    if (d.Code.trimmed().isEmpty()) return QStringLiteral("codice");
    if (invoice ? !invoiceNumber.match(d.Number).hasMatch() : !isCreditNoteNumber(d.Number))
        return QStringLiteral("numero");
    if (!cents.match(d.AmountCents).hasMatch()) return QStringLiteral("importo");
    return QString();
}

} // namespace

// A document with a field that does not read is named in a line of its own, but stays out of the
// count and of the total, so that both match the rows listed.
QStringList IssuedDocumentsReportSection(const QString& kind, const QList<ListedDocument>& docs,
                                         const QString& dayDateText, const QString& firmName) {
    const bool invoices = DocumentKindOfCode(kind, Qt::CaseInsensitive) == DocumentKind::Invoice;
    // Pointers into `docs`, which outlives them here, so sorting moves no documents.
    QList<const ListedDocument*> listed;
    QStringList leftOut;
    for (const ListedDocument& d : docs) {
        const QString field = unreadableListedField(d, invoices);
        if (field.isEmpty()) {
            listed.append(&d);
            continue;
        }
        const QString name = d.FileName.isEmpty() ? d.Code + QLatin1Char(' ') + d.Number +
                                                        QLatin1Char(' ') + d.AmountCents
                                                  : d.FileName;
        leftOut << QStringLiteral("Escluso, %1 non leggibile: ").arg(field) + name;
    }
    // In number order, whatever order the files and the prints came in: the
    // reader looks a document up by its number.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const ListedDocument* a, const ListedDocument* b) {
                         // A number that gives no value sorts as 0, and equal numbers keep the
                         // order they came in because the sort is stable.
                         return DocumentNumberValue(a->Number).value_or(0) <
                                DocumentNumberValue(b->Number).value_or(0);
                     });
    QStringList out;
    out << QStringLiteral(" ");
    if (invoices) {
        out << QStringLiteral("Report Fatture emesse il ") + dayDateText + QStringLiteral(" da: ") +
                   firmName;
        out << QStringLiteral("numero Fatture emesse = ") + QString::number(listed.size());
    } else {
        out << QStringLiteral("Note di credito");
        out << QStringLiteral("numero Note di credito = ") + QString::number(listed.size());
    }
    out << QStringLiteral(" ");
    const QString prefix = invoices ? QStringLiteral("Fat n.") : QStringLiteral("Nac n.");
    auto amount = [](qint64 cents) {
        // Divides by 100 for the text only: 12345 cents becomes 123.45, set to the right in 10
        // characters.
        return plat::Format(double(cents) / 100.0, QStringLiteral("#0.00"))
            .rightJustified(10, QLatin1Char(' '));
    };
    // The sum is kept in whole cents, so it equals the printed rows exactly, with no rounding to
    // add up.
    qint64 total = 0;
    for (const ListedDocument* d : listed) {
        const qint64 cents = d->AmountCents.toLongLong();
        total += cents;
        out << prefix + d->Number + QStringLiteral(" a: ") + d->Code +
                   QStringLiteral(" per euro ") + amount(cents);
    }
    out += leftOut;
    out << QStringLiteral("*************** Totale euro = ") + amount(total);
    return out;
}

namespace {

// The report's path with its folder made; empty, with *error, when there is
// none or it cannot be made.
QString readyReportPath(QString* error) {
    const QString path = IssuedDocumentsReportPath();
    if (path.isEmpty()) {
        if (error)
            *error = validDayKey().isEmpty()
                         ? QStringLiteral("La data del giorno non è valida: nessun report scritto.")
                         : QStringLiteral("Il codice commissionario \"%1\" non può comporre un "
                                          "nome di file: nessun report scritto.")
                               .arg(Firm().AgentCode);
        return QString();
    }
    const QString reportFolder = FolderOfPath(path);
    if (!QDir().mkpath(reportFolder)) {
        if (error) *error = QStringLiteral("Impossibile creare la cartella ") + reportFolder;
        return QString();
    }
    return path;
}

bool writeReport(const QString& path, const QStringList& lines, QString* error) {
    QString why;
    if (plat::WriteOutputLines(path, lines, &why)) return true;
    if (error) *error = path + QStringLiteral("\r\n") + why;
    return false;
}

QStringList reportSection(const QString& folder, const QString& kind) {
    return IssuedDocumentsReportSection(kind, ListDocumentPageFiles(folder, kind),
                                        Day().DayDateText, Firm().FirmName);
}

} // namespace

// A section of invoices starts the report anew, while one of credit notes is put after what the
// file already holds. The invoices therefore have to be written first, and each further call for
// credit notes adds another section.
bool WriteIssuedDocumentsReport(const QString& folder, const QString& kind, QString* error) {
    const QString path = readyReportPath(error);
    if (path.isEmpty()) return false;
    QStringList lines;
    if (DocumentKindOfCode(kind, Qt::CaseInsensitive) != DocumentKind::Invoice &&
        plat::FileExists(path)) {
        QString why;
        // An existing report that cannot be read stops the call, since writing on would replace
        // its invoices with the credit notes alone.
        if (!plat::ReadLines(path, &lines, &why)) {
            if (error) *error = path + QStringLiteral("\r\n") + why;
            return false;
        }
    }
    return writeReport(path, lines + reportSection(folder, kind), error);
}

// For a caller that writes the report itself, for example through a batch: the folder is made and
// the path tested before anything is composed. An empty result means stop, with the reason in
// *error.
QString IssuedDocumentsReportTarget(QString* error) {
    const QString path = readyReportPath(error);
    if (path.isEmpty() || !plat::ReplaceUnreadableAllowed(path, error)) return QString();
    return path;
}

QStringList IssuedDocumentsReportLines(const QString& folder,
                                       const QList<ListedDocument>& printedInvoices,
                                       const QList<ListedDocument>& printedCreditNotes,
                                       const FolderChange& change) {
    return IssuedDocumentsReportLines(ReadPageFolder(folder), printedInvoices, printedCreditNotes,
                                      change);
}

QStringList IssuedDocumentsReportLines(const PageFolder& folder,
                                       const QList<ListedDocument>& printedInvoices,
                                       const QList<ListedDocument>& printedCreditNotes,
                                       const FolderChange& change) {
    // A document printed stands for its customer's page files of that kind:
    // each document is listed once, with the amount printed last.
    auto section = [&](const QString& kind, const QList<ListedDocument>& printed) {
        QSet<QString> printedCodes;
        for (const ListedDocument& d : printed)
            printedCodes.insert(CustomerCodeKey(d.Code));
        QList<ListedDocument> docs;
        // Customers are compared by CustomerCodeKey and not by the code as written. If a customer
        // has a page file for 100.00 and a printed invoice for 120.00, only the 120.00 is listed.
        for (const ListedDocument& d : ListDocumentPageFiles(folder, kind, change))
            if (!printedCodes.contains(CustomerCodeKey(d.Code))) docs << d;
        return IssuedDocumentsReportSection(kind, docs + printed, Day().DayDateText,
                                            Firm().FirmName);
    };
    // Both sections are always there, invoices first, even when one of them has no documents.
    return section(DocumentCodeOf(DocumentKind::Invoice), printedInvoices) +
           section(DocumentCodeOf(DocumentKind::CreditNote), printedCreditNotes);
}

// Replaces the whole report without reading the old one, so it can be repeated with the same
// result, unlike the section by section form.
bool WriteWholeIssuedDocumentsReport(const QString& folder, QString* error,
                                     const QList<ListedDocument>& printedInvoices,
                                     const QList<ListedDocument>& printedCreditNotes) {
    const QString path = readyReportPath(error);
    if (path.isEmpty()) return false;
    return writeReport(
        path, IssuedDocumentsReportLines(folder, printedInvoices, printedCreditNotes), error);
}

// No valid path and no file both count as done; false means that the file is there and could not
// be removed.
bool DeleteIssuedDocumentsReport() {
    const QString path = IssuedDocumentsReportPath();
    if (path.isEmpty() || !plat::FileExists(path)) return true;
    const QString real = plat::ResolvePath(path);
    // Windows does not delete a read-only file, so the owner's right to write is set first.
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner);
    return plat::RemoveFile(real);
}
