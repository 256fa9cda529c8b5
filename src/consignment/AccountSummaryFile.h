#pragma once
// The summary file of a consignment account (SaleAccountSummaryFile): one
// text file per account in the consignment folder ("CV_NO" in the year
// folder), named "mmdd" + the account number with at least four digits +
// ".txt", holding the supplier and the account's amounts one per line. The
// automatic window writes 13 lines, the manual one the first 11; the
// yearly check reads them back.

#include "consignment/SaleAccount.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The consignment folder of the chosen day: the one the editor set when it
// opened, or "CV_NO" in the year folder.
QString ConsignmentFolderPath();

// The file name for an account dated "dd/mm/yyyy" with that number. False
// when the date's day and month are not digits or the number is not a whole
// number: such texts never become part of a path.
bool SummaryFileName(const QString& accountDate, const QString& accountNumber, QString* name);

// The file's lines: the supplier, trimmed, then the amounts in "#.00" with
// the system's decimal character and the literal "no" on line 11; the first
// `lineCount` of the 13 lines.
QStringList SummaryFileLines(const QString& supplier, const SaleAccountTotals& totals,
                             int lineCount = 13);
// The manual window's 11 lines: the amounts as plain number text, unrounded
// (the shortest text of up to 15 significant digits, the system's decimal
// character: 12.5 gives "12,5", 45 gives "45").
QStringList ManualSummaryFileLines(const QString& supplier, const SaleAccountTotals& totals);

// Writes the lines into the folder, replacing the file whole and
// atomically; then, one summary per account, deletes the summaries it
// supersedes: the same number under another date, and the same supplier's
// (the first line) of the same day under another number, each with its
// twin; then deletes the same-named file of the twin folder "CV_SI"
// beside it (even a read-only one). The folder must be a "CV_NO" folder and
// the name one SummaryFileName makes: the twin's folder is derived from it,
// and nothing is touched when either is not of that form. The twin is
// removed only once the new file is on the disk. The new file is readable
// (normal permissions) whatever the old one was; an existing file that
// cannot be read is replaced only when the user agrees (a Yes/No question,
// or the answer a print gave before it changed anything: ReplaceAnswers).
// False with *error set (the file and the reason) when the file could not be
// written, the previous file then unchanged and the twin kept, or when the
// twin could not be removed.
//
// A command that writes several summaries passes one `known` for all of
// them: the first line of each summary is then read once, and those it
// writes are known without reading (by path); the folder is listed once,
// its summaries found by account number and by day, and kept up to date
// by the command's own writes and removals. Nothing else may write the
// folder meanwhile.
struct SummaryFirstLines {
    QHash<QString, QString> firstLines; // by path
    QString listedFolder;               // the folder the names below are of
    bool listed = false;
    QHash<QString, QStringList> byNumber; // the name but its "mmdd", in lower case
    QHash<QString, QStringList> byDay;    // its "mmdd"
};
bool WriteSummaryFile(const QString& folder, const QString& name, const QStringList& lines,
                      QString* error);
bool WriteSummaryFile(const QString& folder, const QString& name, const QStringList& lines,
                      QString* error, SummaryFirstLines* known);
// A summary written with its account's record (in the group of the day
// save that registers the account, AddToNextDaySave) rather than on its
// own: PrepareSummaryWrite makes the checks of WriteSummaryFile (of
// WriteSummaryFileOnly with `manual`) and keeps what the file held, before
// anything is written; FinishSummaryWrite, once the summary is in place
// and the account on paper, removes what it supersedes as those do; a print
// that fails puts the file back as it was (TakeBackSummaryWrite).
struct SummaryWrite {
    QString path;
    QStringList lines;
    bool existed = false;
    std::optional<QByteArray> before; // what an existing file held, when it could be read
    bool withRecord = false;          // added to the day save's group (QueueSummaryWithDaySave)
    // The summaries it replaces, named from its folder: written with it as
    // a mark the next start finishes (FinishSupersededSummaries). Found,
    // with `before`, only when it goes with the record
    // (QueueSummaryWithDaySave): a reprint that records nothing writes the
    // summary on its own after the paper and needs neither.
    QStringList superseded;
    // Where and how it is written, for that.
    QString folder;
    QString twinFolder;
    QString name;
    bool manual = false;
};
bool PrepareSummaryWrite(const QString& folder, const QString& name, const QStringList& lines,
                         bool manual, SummaryWrite* out, QString* error);
// What the file holds and what the summary replaces read (before anything
// is written), the summary's file made readable (normal permissions: the
// yearly check reads it back) and added to the next day save's group.
void QueueSummaryWithDaySave(SummaryWrite& write);
bool FinishSummaryWrite(const QString& folder, const QString& name, const QString& supplier,
                        bool manual, QString* error, SummaryFirstLines* known = nullptr);
// The file as it was before the summary: its earlier contents written back,
// or the file removed when there was none. An earlier file that could not
// be read is not known: the summary stays. False with *error when the file
// could not be put back.
bool TakeBackSummaryWrite(const SummaryWrite& write, QString* error);

// The text the question about replacing a summary that cannot be read
// names it by.
QString UnreadableSummaryText();

// The same without touching the twin folder "CV_SI" (the manual window
// leaves its files where they are); any folder is taken. Only the same
// number's summary under another date is superseded: a supplier may have
// two manual accounts of a day.
bool WriteSummaryFileOnly(const QString& folder, const QString& name, const QStringList& lines,
                          QString* error);

// The consignment accounts the register of issued documents in
// `yearFolder` holds whose summary file (the number's, under any date) is
// in neither its "CV_NO" nor its "CV_SI": "n. 57 (Pesca Adriatica)", in
// number order. With `month` 1 to 12, only those registered on a day of
// that month. Nothing when there is no register or it cannot be read.
QStringList RegisteredAccountsWithoutSummary(const QString& yearFolder, int month = 0);
// The message naming them, for the year.
QString AccountsWithoutSummaryText(const QString& year, const QStringList& accounts);
// The account numbers with more than one summary in the year folder's
// "CV_NO" (a print cut short before it removed the summary it superseded):
// "n. 57 (03150057.txt, 03160057.txt)", in number order; and the message
// naming them.
QStringList AccountsSummarisedTwice(const QString& yearFolder);
QString AccountsSummarisedTwiceText(const QString& year, const QStringList& accounts);
// Removes what summaries written with their record replace, where a print
// cut short left it (their marks in the year folder's "CV_NO"); gives the
// files that could not be removed, whose marks stay for the next start.
QStringList FinishSupersededSummaries(const QString& yearFolder);
// At the start, for this year and last year: what a print cut short left to
// remove is removed, then the accounts of the register
// without a summary (a print cut short, a summary removed) and those with
// more than one, told in one message; nothing said when there are none.
void TellAccountsWithoutSummary();
