#pragma once
// The plain-text form of invoices and credit notes: one file per page in the
// day's invoice folder, 132 characters wide with 16 product lines a page,
// named
//     code_kind_number_day_agent_amount_<pages><page>.txt
// (kind "FAT" or "NAC", amount the total in hundredths), the listing of the
// day's documents from those names, and the report of issued documents.
//
// Names are read back by splitting them on "_", so codes, numbers and
// amounts of any width are read right, and the first page of a document is
// recognised whatever its page count. Every file is written atomically; a
// write that fails is reported to the caller, which then does not count the
// document as produced.

#include "invoices/DocumentAssembly.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace plat {
class AtomicBatch;
}

// ---- folders and names ------------------------------------------------------

// Whether a text may stand in a file name as it is: letters and digits only
// (plat::IsPathPart, as a code).
bool IsPlainNamePart(const QString& text);
// Whether a day key is a real date written "yyyymmdd" (plat::IsPathPart).
bool IsDayKeyDate(const QString& key);

// The day's invoice folder, AppFolder/<yyyy>_fat/<yyyymmdd>, built from
// DayKey; empty when the day key is not a valid date (nothing is made).
QString DayInvoiceFolder();
// AppFolder/<yyyy>_fat/Report/<yyyymmdd>_<agent>_RepFat.txt; empty when the
// day key is not a valid date or the agent code is not letters and digits.
QString IssuedDocumentsReportPath();

// A customer code as it stands in a page file's name. The registry takes
// codes a file name cannot hold as they are ("D'AMICO", "ROSSI 2", "PESCÀ",
// "00/23"): ASCII letters and digits stay, every other character becomes
// "-" and its UTF-16 unit in four upper-case hexadecimal digits
// ("D-0027AMICO"), so that the name stays inside the folder, holds no "_"
// and reads back as the code (ParsePageFileName). A code of letters and
// digits is its own name, as page files always had it.
QString PageFileCode(const QString& code);
// The code a name's code part stands for; nothing for a part that is not
// of that form (or is empty).
std::optional<QString> CodeOfPageFileCode(const QString& part);

// The path of the document's first page as written for a one-page document
// (ending "_11.txt"). An invoice's number is NumberText read as a number,
// "00000" (DocumentNumberValue; an empty text is 00000); a credit note's is
// CreditNoteNumberText, which must read "NA" and digits. The code is written
// as PageFileCode. Empty, with *problem set, when the code is empty, the
// agent code is not letters and digits, the invoice number does not read,
// the credit-note number is not of that form, or the day is not a valid
// date.
QString DocumentPageFileName(const QString& code, DocumentKind kind, const DocumentPrintData& data,
                             QString* problem = nullptr);
// The same with the invoice's number as its run read it once from the
// document (NumberText's DocumentNumberValue: nothing when it does not
// read), not read again here.
QString DocumentPageFileName(const QString& code, DocumentKind kind, const DocumentPrintData& data,
                             std::optional<qint32> invoiceNumber, QString* problem = nullptr);

// Whether a file of a failed commit failed only because another file of its
// group did: kept as it was (its error names the file that failed, or says
// that another of its group did), or left for the next start to finish. A
// file that failed on its own names no other file of the batch.
bool KeptForItsGroup(const plat::AtomicBatch& batch, int index);
// Whether a failed commit stopped in the middle of a group's renames: the
// group is finished, all new, by the next start (AtomicBatch), so nothing
// may be written again over it meanwhile.
bool LeftForTheNextStart(const plat::AtomicBatch& batch);

// A failed commit told file by file: each file that failed, with why, first;
// then, in one line, the files of their groups kept as they were because of
// them.
QStringList GroupFailureTexts(const plat::AtomicBatch& batch);

// ---- page contents --------------------------------------------------------------

// What a page shows besides the document's own values.
struct TextPageContext {
    QString CustCode, CustName, CustStreet, CustTown, CustVatNumber;
    QString FirmHeader1, FirmHeader2, FirmHeader4, FirmHeader5, FirmHeader7;
    QString AgentCode, DayDateText, ApprovalText;
    VatRates Rates;
    bool Extended = false; // Flag_Fatture_Esteso
};
// The context from the customer buffers (the current ones unless given),
// the firm and the settings.
TextPageContext CurrentTextPageContext(const CurrentRecords& customer = Current());
// The context of a composed document: its party, date and paper values, so
// that its pages show nothing the composition (and its fingerprint) lacks.
TextPageContext TextPageContextOf(const DocumentPrintData& data);

constexpr int kTextRowsPerPage = 16;
// The number of pages of a document of n lines (0 for none).
int TextPageCount(int lines);
// The lines of page `page` (from 1) of the document.
QStringList DocumentPageLines(const DocumentPrintData& data, DocumentKind kind,
                              const TextPageContext& context, int page);
// The addressee's name as a page shows it (the line under "Spett.le Ditta"
// in the addressee's half of the heading); empty when the lines hold none.
QString PageAddresseeName(const QStringList& pageLines);
// The file of page `page` of `pages` for a document's first-page name.
QString PageFilePath(const QString& documentName, int pages, int page);

// ---- the latest print of each document ------------------------------------------

// A customer's document of one kind may be printed again with another amount
// or number; its latest print is noted in the day's folder, in
// "Ultima_stampa/<FAT|NAC>_<code>.txt", as the name of the first page that
// print has (page files) or would have (a graphic layout). The note goes to
// disk in one group with what the print wrote: with the document's pages, or
// with the report for a graphic print. Pages of that document under another
// number or amount are then superseded: the listing leaves them out and
// RemoveSupersededPages removes them, so that a crash between the new pages
// and the removal of the old ones never lists a document twice, nor with an
// amount older than its last print. A document without a note keeps all its
// pages, as before notes were kept: a print is noted only when the folder
// holds or notes another print of its document (LatestPrintNoteNeeded), so
// a day printed once, or again as it was, writes no note at all. A whole
// run that no longer lists a document withdraws it with a note of its own:
// every print of it is then superseded.

// What a run changes in the day's folder: pages added (file names), prints
// noted as the latest and documents withdrawn (first-page names), and pages
// removed (file names in upper case).
struct FolderChange {
    QStringList added, latest, withdrawn;
    QSet<QString> removed;
};

// The day's folder as a run reads it once: the names of its page files (and
// every other ".txt"), sorted as plat::ListFolder sorts them, and the latest
// print of each document as its notes say. A run then works out the
// listing, the report, the notes it must write and the pages that no longer
// stand from this, kept up to date with what its own groups put in place
// (ApplyFolderChange) and removed, without reading the folder again.
struct PageFolder {
    QString path;
    QStringList names;
    // The print stem noted as the latest of each document (by customer,
    // kind and agent); empty for a withdrawn document.
    QHash<QString, QString> latest;
    // The print stems the pages in `names` carry, by the same key.
    QHash<QString, QSet<QString>> stems;
};
// Lists the folder and reads its notes; an empty folder when it is missing.
PageFolder ReadPageFolder(const QString& folder);
// The folder once a committed group has made `change`: its added pages are
// there and its notes hold (the pages it removes go later, see
// RemoveStaleDocumentPages).
void ApplyFolderChange(PageFolder& folder, const FolderChange& change);

// The note of the latest print of the document whose first page is
// `documentName` (a path in the day's folder); empty when the name does not
// read as a page file's.
QString LatestPrintNotePath(const QString& documentName);
// Whether the print whose first page is `documentName` must be noted as the
// latest: the folder holds pages of another print of its document, or
// notes another print (or its withdrawal). A print the folder has never
// seen, and one noted already, need no note.
bool LatestPrintNoteNeeded(const PageFolder& folder, const QString& documentName);
// Adds the note of `documentName` as its latest print to a batch's group
// (its folder made now); gives its batch index, -1 for a name that does not
// read.
int QueueLatestPrintNote(plat::AtomicBatch& batch, const QString& documentName, int group);
// Adds the note that the document whose first page is `documentName` no
// longer stands (every print of it superseded); as QueueLatestPrintNote.
int QueueWithdrawnDocumentNote(plat::AtomicBatch& batch, const QString& documentName, int group);
// The mark that a clean-up of superseded pages is owed in a day's folder:
// added to the group that notes a new print (or a withdrawal), it stands
// in the notes' folder until that clean-up has removed every page it had
// to (RemovePageCleanUpMark). A crash before that leaves it for the start
// (FinishPageCleanUps). Its batch index.
int QueuePageCleanUpMark(plat::AtomicBatch& batch, const QString& folder, int group);
// Removes the mark once nothing superseded is left; false when it stays.
bool RemovePageCleanUpMark(const QString& folder);
// At the start, in every day's invoice folder of the program folder
// ("<yyyy>_fat/<yyyymmdd>") that holds the mark: the superseded pages
// removed and the mark with them. One text for each folder where pages
// could not be removed, naming them (the mark stays, and the next start
// tries again).
QStringList FinishPageCleanUps(const QString& appFolder);

// Removes the folder's superseded pages; gives the names that could not be
// removed. The PageFolder form removes them from `folder` as it stands in
// memory and forgets them there.
QStringList RemoveSupersededPages(const QString& folder);
QStringList RemoveSupersededPages(PageFolder& folder);

// Writes every page of the document (named after `documentName`, the path
// DocumentPageFileName gave) and then removes the earlier page files of the
// same document (same code, kind, number, day and agent) that this writing
// did not replace. False, with *error naming the file, when a page cannot be
// written; earlier files are then left as they were.
// `replaceEarlier` false skips that look, for a run that has just emptied the
// folder.
bool WriteDocumentPages(const QString& documentName, DocumentKind kind,
                        const DocumentPrintData& data, const TextPageContext& context,
                        QString* error = nullptr, bool replaceEarlier = true);
// The same pages added to a batch as one group (they go in place together,
// the first page last), their batch indices in *files; the folders are made
// now. The note of the latest print is the caller's to add after them
// (QueueLatestPrintNote, when LatestPrintNoteNeeded). False, with
// *error, when it cannot be. The caller commits the batch, and then removes
// the earlier pages (RemoveEarlierDocumentPages) of each document written
// unless the folder was emptied first. `group` -1: a group of their own;
// otherwise the caller's group, which then goes in place with them.
bool QueueDocumentPages(plat::AtomicBatch& batch, const QString& documentName, DocumentKind kind,
                        const DocumentPrintData& data, const TextPageContext& context,
                        QList<int>* files, QString* error = nullptr, int group = -1);
// Every page file of the document as it goes to the disk (the lines of
// DocumentPageLines in CP1252, each ending CR LF), in page order; a pure
// function of its arguments. Each page's lines are let go as soon as they
// are encoded, so a run holds the bytes of its pages only.
QList<QByteArray> DocumentPageFiles(const DocumentPrintData& data, DocumentKind kind,
                                    const TextPageContext& context);
// QueueDocumentPages for pages composed already (DocumentPageFiles), the
// progress shown for the customer `code`.
bool QueueComposedDocumentPages(plat::AtomicBatch& batch, const QString& documentName,
                                const QList<QByteArray>& pages, const QString& code,
                                QList<int>* files, QString* error = nullptr, int group = -1);
// Removes the page files of the same document (same code, kind, number,
// day and agent) other than its `pages` pages named after `documentName`:
// an earlier print with another amount or page count must not stay beside
// the new pages.
void RemoveEarlierDocumentPages(const QString& documentName, int pages);

// ---- the day's documents from their names ---------------------------------------

// One page file's name split into its fields. CodePart is the code as the
// name has it, Code the customer code it stands for (CodeOfPageFileCode;
// empty when it stands for none, which the report names as unreadable).
struct PageFileName {
    QString Code, Kind, Number, Day, Agent, Amount, PageField;
    QString CodePart, FileName;
    bool valid = false;
};
PageFileName ParsePageFileName(const QString& fileName);
// The print a page file belongs to, whichever of its pages it is: its
// name's fields but the page field, in upper case ("00102_FAT_00042_
// 20240115_00077_1230"); empty for a name that does not read.
QString PrintOfPageFile(const QString& fileName);

// One listed document: the name of its first page.
struct ListedDocument {
    QString Code, Number, Day, Agent, AmountCents, FileName;
};
// The documents of a kind ("FAT", anything else the credit notes) in the
// folder, one per document, by name; each named by its first page. Pages
// without their first page (the last one a write puts in place) are no
// document, and superseded pages (see the latest print above) are left out.
QList<ListedDocument> ListDocumentPageFiles(const QString& folder, const QString& kind);
// The listing as the folder will stand once `change` (a group about to be
// committed, and the clean-up after it) is made, so that a file written in
// the same group (the report) can be made from it.
QList<ListedDocument> ListDocumentPageFiles(const QString& folder, const QString& kind,
                                            const FolderChange& change);
QList<ListedDocument> ListDocumentPageFiles(const PageFolder& folder, const QString& kind,
                                            const FolderChange& change);
// Every page file of the document `documentName` in page order.
QStringList DocumentPageFiles(const QString& documentName);

// The key of a customer's document of one kind ("FAT:" or "NAC:" and the
// customer code key), for page files and list entries alike.
QString CustomerDocumentKey(DocumentKind kind, const QString& code);
QString CustomerDocumentKey(const PageFileName& name);

// The page files of the folder that, once a run has put its new pages in
// place, no longer stand for a document (file names): those of a customer's
// document made anew in the run (`remade` keys) other than the run's own
// files (`keep`, file names), and with `removeUnlisted` those whose document
// is not among `listed` keys. Pages of a listed document that was not made
// anew (its writing failed) stay.
QStringList StaleDocumentPages(const QString& folder, const QSet<QString>& keep,
                               const QSet<QString>& remade, const QSet<QString>& listed,
                               bool removeUnlisted);
QStringList StaleDocumentPages(const PageFolder& folder, const QSet<QString>& keep,
                               const QSet<QString>& remade, const QSet<QString>& listed,
                               bool removeUnlisted);
// The same pages (StaleDocumentPages) removed, and forgotten in `folder`;
// gives the names that could not be removed.
QStringList RemoveStaleDocumentPages(PageFolder& folder, const QSet<QString>& keep,
                                     const QSet<QString>& remade, const QSet<QString>& listed,
                                     bool removeUnlisted);

// Deletes the invoice ("FAT"), credit-note ("NAC") or every ".txt" (any other
// kind) file of the folder. False when a file could not be deleted.
bool DeleteDocumentPageFiles(const QString& folder, const QString& kind);

// ---- report ---------------------------------------------------------------------

// The report's lines for one kind: "FAT" starts the report (blank line,
// title, count), any other kind the credit-note section. A document whose
// code, number (digits for an invoice, "NA" and digits for a credit note)
// or amount (at most 10 digits of cents) does not read is not listed,
// counted or totalled: a line after the list names its file and what did not
// read.
QStringList IssuedDocumentsReportSection(const QString& kind, const QList<ListedDocument>& docs,
                                         const QString& dayDateText, const QString& firmName);
// Writes the section of the kind for the documents listed in the folder:
// "FAT" rewrites the report, any other kind appends to it. Both are atomic
// rewrites. False, with *error, when the report cannot be written (the day
// or the agent code that cannot make its path named as such).
bool WriteIssuedDocumentsReport(const QString& folder, const QString& kind,
                                QString* error = nullptr);
// The whole report: the invoices' section, then the credit notes', as the
// two calls above would leave it, each with the documents printed without
// page files (graphic layouts) added after the listed ones, which stand for
// their customer's pages of that kind. The folder is listed as `change`
// will leave it.
QStringList IssuedDocumentsReportLines(const QString& folder,
                                       const QList<ListedDocument>& printedInvoices,
                                       const QList<ListedDocument>& printedCreditNotes,
                                       const FolderChange& change = {});
QStringList IssuedDocumentsReportLines(const PageFolder& folder,
                                       const QList<ListedDocument>& printedInvoices,
                                       const QList<ListedDocument>& printedCreditNotes,
                                       const FolderChange& change);
// The report's path, its folder made and an existing report that cannot be
// read replaced only if the user agrees; empty, with *error, otherwise.
QString IssuedDocumentsReportTarget(QString* error);
// Those lines in one rewrite.
bool WriteWholeIssuedDocumentsReport(const QString& folder, QString* error = nullptr,
                                     const QList<ListedDocument>& printedInvoices = {},
                                     const QList<ListedDocument>& printedCreditNotes = {});
bool DeleteIssuedDocumentsReport();
