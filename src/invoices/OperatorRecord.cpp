/*
 * Keeps the operator window's list of printed documents as text lines and derives from it the
 * report and the bank file. Lines read from the record become a list that PutOperatorDocument
 * keeps sorted and free of repeats. A single print adds its document to that list, while a batch
 * has its list rebuilt by OperatorRecordAfterBatch, and WriteOperatorDayFiles turns either list
 * into the files on disk. The paths and the report's rows take day and agent from Day() and Firm()
 * at the moment of the call, so the selection must not change between reading the record and
 * writing it back.
 */
#include "invoices/OperatorRecord.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "invoices/PageFiles.h"
#include "platform/AtomicBatch.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"

#include <algorithm>
#include <QDir>
#include <QRegularExpression>

namespace {

// Number and cents take no part in the match, so a reprint under a new number or with another
// total still finds the document it replaces.
bool sameDocument(const OperatorDocument& a, const OperatorDocument& b) {
    return a.Kind == b.Kind && a.Code.compare(b.Code, Qt::CaseInsensitive) == 0;
}

// Listing order: invoices before credit notes, each by customer code, as
// the invoice window's page files list by name.
bool listedBefore(const OperatorDocument& a, const OperatorDocument& b) {
    if (a.Kind != b.Kind) return a.Kind == DocumentKind::Invoice;
    return a.Code < b.Code;
}

// A field may hold anything but the separator and line breaks.
bool plainField(const QString& text) {
    // A separator inside a field would shift the ones after it: code "A;1" would give a line of
    // five fields, which ParseOperatorRecordLine refuses. An empty field is refused on reading
    // too, so it must not be written.
    if (text.isEmpty() || text.contains(QLatin1Char(';'))) return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20) return false;
    return true;
}

// The record's lines; a document whose code or number would break its line
// is named in *problems and left out.
QStringList recordLines(const QList<OperatorDocument>& docs, QStringList* problems) {
    // Leaving a document out here does not stop the write, but the text added to *problems makes
    // WriteOperatorDayFiles return false.
    QStringList lines;
    for (const OperatorDocument& d : docs) {
        if (plainField(d.Code) && plainField(d.Number)) {
            lines << OperatorRecordLine(d);
        } else if (problems) {
            *problems << (d.Kind == DocumentKind::Invoice
                              ? QStringLiteral("Fattura n. ")
                              : QStringLiteral("Nota di accredito n. ")) +
                             d.Number + QStringLiteral(" del cliente ") + d.Code +
                             QStringLiteral(": codice o numero non registrabili (\";\" o a capo).");
        }
    }
    return lines;
}

// Makes the folder that will hold `path`, parents included, and gives the path back unchanged; an
// empty result means the folder could not be made.
QString folderMade(const QString& path, QStringList* problems) {
    const QString folder = FolderOfPath(path);
    if (QDir().mkpath(plat::ResolvePath(folder))) return path;
    if (problems) *problems << QStringLiteral("Impossibile creare la cartella ") + folder;
    return QString();
}

} // namespace

BankCents PrintedCents(double amount) {
    // Read back from the printed text itself, so that the files can never
    // carry another figure than the paper.
    QString digits = FormatThousands2(amount);
    // The sign is taken before the next step strips everything but digits. A text such as
    // "-1.234,50" leaves 123450 and gives -123450 cents; this holds only while the text always
    // carries two decimals.
    const bool negative = digits.startsWith(QLatin1Char('-'));
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const BankCents cents = digits.toLongLong();
    return negative ? -cents : cents;
}

QString OperatorRecordPath(QString* problem) {
    const QString folder = DayInvoiceFolder();
    if (folder.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("La data del giorno non è valida: nessun file scritto.");
        return QString();
    }
    // The agent code becomes part of the file name below, so it is checked before any path is put
    // together.
    if (!IsPlainNamePart(Firm().AgentCode)) {
        if (problem)
            *problem = QStringLiteral("Il codice commissionario \"%1\" non può comporre un nome di "
                                      "file.")
                           .arg(Firm().AgentCode);
        return QString();
    }
    return JoinPath(JoinPath(folder, QStringLiteral("Operatore")),
                    Day().DayKey + QLatin1Char('_') + Firm().AgentCode +
                        QStringLiteral("_Documenti.txt"));
}

QString OperatorRecordLine(const OperatorDocument& doc) {
    // The cents are written as a bare integer without separators, the only form the amount pattern
    // in ParseOperatorRecordLine accepts.
    return QStringList{DocumentCodeOf(doc.Kind), doc.Code, doc.Number, QString::number(doc.Cents)}
        .join(QLatin1Char(';'));
}

bool ParseOperatorRecordLine(const QString& line, OperatorDocument* doc) {
    const QStringList f = line.split(QLatin1Char(';'));
    if (f.size() != 4) return false;
    // Filled apart and copied to *doc at the very end, so a refused line leaves the caller's
    // document untouched.
    OperatorDocument d;
    const std::optional<DocumentKind> kind = DocumentKindOfCode(f[0]);
    if (!kind) return false;
    d.Kind = *kind;
    // At most 18 digits, because every such number fits the 64 bits of toLongLong, whose limit has
    // 19; the conversion below therefore cannot overflow.
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,18}$"));
    if (!plainField(f[1]) || !plainField(f[2]) || !amount.match(f[3]).hasMatch()) return false;
    d.Code = f[1];
    d.Number = f[2];
    d.Cents = f[3].toLongLong();
    *doc = d;
    return true;
}

bool ReadOperatorRecord(const QString& path, QList<OperatorDocument>* docs, QStringList* unreadable,
                        QString* error) {
    // Emptied first, so a missing or unreadable file never leaves the caller with documents from
    // an earlier read. *unreadable is only added to, not emptied.
    docs->clear();
    if (!plat::FileExists(path)) return true;
    QStringList lines;
    if (!plat::ReadLines(path, &lines, error)) return false;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        // Going through PutOperatorDocument sorts a file whose lines are out of order, and when
        // two lines have the same kind and customer the later one wins.
        OperatorDocument d;
        if (ParseOperatorRecordLine(line, &d))
            PutOperatorDocument(*docs, d);
        else if (unreadable)
            *unreadable << line;
    }
    return true;
}

void PutOperatorDocument(QList<OperatorDocument>& docs, const OperatorDocument& doc) {
    for (OperatorDocument& d : docs)
        if (sameDocument(d, doc)) {
            d = doc;
            return;
        }
    // The binary search needs a list already in listedBefore order, so lists should be built
    // through this function and not by appending.
    docs.insert(std::upper_bound(docs.begin(), docs.end(), doc, listedBefore), doc);
}

QList<OperatorDocument> OperatorRecordAfterBatch(const QList<OperatorDocument>& earlier,
                                                 const QList<OperatorDocument>& printed,
                                                 const TextTable& invoices,
                                                 const TextTable& creditNotes) {
    QList<OperatorDocument> out;
    for (auto [entries, kind] : {std::pair{&invoices, DocumentKind::Invoice},
                                 std::pair{&creditNotes, DocumentKind::CreditNote}}) {
        for (int r = 1; r <= EntryCount(*entries); ++r) {
            OperatorDocument key;
            key.Kind = kind;
            // Trimmed because sameDocument ignores case but not spaces around the code.
            key.Code = (*entries)(EntryField::Code, r).trimmed();
            // The order matters: this batch's print is looked up first and the earlier record only
            // as a fallback. With customer A at 5000 cents in the earlier list and 6000 in the
            // printed one, the result holds 6000.
            for (const QList<OperatorDocument>* from : {&printed, &earlier}) {
                const auto it = std::find_if(from->begin(), from->end(),
                                             [&](const auto& d) { return sameDocument(d, key); });
                if (it != from->end()) {
                    PutOperatorDocument(out, *it);
                    // Without this stop the earlier document would be put in as well and overwrite
                    // the one just printed. An entry found in neither list gets no line.
                    break;
                }
            }
        }
    }
    return out;
}

QList<BankDocument> BankDocuments(const QList<OperatorDocument>& docs) {
    QList<BankDocument> out;
    out.reserve(docs.size());
    for (const OperatorDocument& d : docs)
        out.append({d.Kind, d.Code, d.Number, d.Cents});
    return out;
}

QStringList OperatorReportLines(const QList<OperatorDocument>& docs, const QString& dayDateText,
                                const QString& firmName) {
    QStringList out;
    // Both kinds get their section call even when no document of that kind exists; the section
    // function then receives an empty list.
    for (DocumentKind kind : {DocumentKind::Invoice, DocumentKind::CreditNote}) {
        QList<ListedDocument> listed;
        for (const OperatorDocument& d : docs)
            if (d.Kind == kind)
                listed.append({d.Code, d.Number, Day().DayKey, Firm().AgentCode,
                               QString::number(d.Cents), QString()});
        out += IssuedDocumentsReportSection(DocumentCodeOf(kind), listed, dayDateText, firmName);
    }
    return out;
}

QStringList OperatorDayFilePaths(bool recordKept) {
    const QString record = OperatorRecordPath();
    if (recordKept && !record.isEmpty() && plat::FileExists(record) && !plat::CanReadFile(record))
        return {};
    QStringList paths{record, IssuedDocumentsReportPath(),
                      TransactionFilePath(Paths().BankFolder, Firm().AgentCode, Day().DayKey)};
    // OperatorRecordPath gives an empty string for an invalid day or agent code, and such a path
    // must not reach the caller as a file to check.
    paths.removeAll(QString());
    return paths;
}

bool WriteOperatorDayFiles(const QList<OperatorDocument>& docs, QStringList* problems) {
    QStringList found;
    QString why;
    QString recordPath = OperatorRecordPath(&why);
    if (recordPath.isEmpty()) found << why;
    QString reportPath = IssuedDocumentsReportPath();
    // Told only when the record has a path: otherwise the reason for the missing record is already
    // in the list. The bank path below follows the same rule.
    if (reportPath.isEmpty() && !recordPath.isEmpty())
        found << QStringLiteral("La data del giorno non è valida: nessun report scritto.");
    QString bankPath =
        TransactionFilePath(Paths().BankFolder, Firm().AgentCode, Day().DayKey, &why);
    if (bankPath.isEmpty() && !recordPath.isEmpty()) found << why;
    QStringList bankRecords;
    if (!bankPath.isEmpty() && !TransactionRecords(BankDocuments(docs), Day().DayKey,
                                                   Firm().AgentCode, &bankRecords, &why)) {
        found << why;
        // Clearing the path takes only the bank file out of the group. Every later step skips
        // empty paths, so record and report go on without it.
        bankPath.clear();
    }
    // A folder that cannot be made, or an existing file that cannot be read
    // and that the agent does not want replaced, fails the group as a failed
    // write would: none of the three files is written.
    bool ready = true;
    // Runs through all three paths even after a failure, so every folder that cannot be made is
    // named.
    for (QString* path : {&recordPath, &reportPath, &bankPath})
        if (!path->isEmpty() && folderMade(*path, &found).isEmpty()) ready = false;
    for (QString* path : {&recordPath, &reportPath, &bankPath}) {
        // Once a folder has failed or one replacement has been refused, the agent is asked nothing
        // more, since nothing will be written anyway.
        if (!ready || path->isEmpty()) continue;
        QString refused;
        if (!plat::ReplaceUnreadableAllowed(*path, &refused)) {
            found << refused;
            ready = false;
        }
    }
    // Leaves before the batch is filled, so the three files stay as they were, though folders made
    // above remain.
    if (!ready) {
        if (problems) *problems += found;
        return false;
    }

    plat::AtomicBatch batch;
    // Report and bank file are read by other programs, the record by this one.
    batch.setPermissions(plat::Permissions::Normal);
    // All three files share one group, which ties them together: they are replaced as a whole or
    // not at all.
    const int group = batch.newGroup();
    if (!recordPath.isEmpty()) batch.addLines(recordPath, recordLines(docs, &found), group);
    if (!reportPath.isEmpty())
        batch.addLines(reportPath, OperatorReportLines(docs, Day().DayDateText, Firm().FirmName),
                       group);
    if (!bankPath.isEmpty()) batch.addLines(bankPath, bankRecords, group);
    // A failed write is told as every other save tells it: the error, then
    // the file, list or folder that failed and the files kept for it.
    if (batch.size() > 0 && !batch.commit())
        found << QStringLiteral("Errore ") + QString::number(SaveErrorNumber(batch.path(0))) +
                     QStringLiteral(" durante il salvataggio")
              << GroupFailureTexts(batch);
    if (problems) *problems += found;
    // False does not always mean that nothing was written: a bank file or a single document left
    // out also adds a reason while the rest is saved.
    return found.isEmpty();
}

bool RecordPrintedOperatorDocument(const OperatorDocument& doc, QStringList* problems) {
    QString error;
    const QString path = OperatorRecordPath(&error);
    QList<OperatorDocument> docs;
    QStringList unreadable;
    // `error` decides the branch: a missing path, a failed read and unreadable lines must each
    // leave a text in it. Only an empty one lets the record be rewritten, so a read that failed
    // without a text would pass for an empty record.
    if (!path.isEmpty() && ReadOperatorRecord(path, &docs, &unreadable, &error) &&
        !unreadable.isEmpty()) {
        // Rewriting would drop lines that may be documents: they are named
        // and the record is left for the agent to look at.
        error = QStringLiteral("Il registro dei documenti ha righe non leggibili, non è stato "
                               "aggiornato: ") +
                path;
    } else if (!path.isEmpty() && error.isEmpty()) {
        // The whole list is written again, not just the new line, because report and bank file are
        // built from all the day's documents.
        PutOperatorDocument(docs, doc);
        return WriteOperatorDayFiles(docs, problems);
    }
    if (problems) *problems << error;
    return false;
}
