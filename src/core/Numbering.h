#pragma once
// Issuing document numbers from the stored last numbers (LastNumbers.h).
//
// A number that the law or a supplier relies on must never be given twice,
// so every window that numbers documents goes through here:
// - a stored last number moves forward only with the documents of its
//   year, through the data store's one entry point, SettleCountersWith
//   (store/YearLedger.h), which calls SettleCounter; no door that gives or
//   types a number moves it. Setting it lower (SetLastNumber) or numbering
//   documents at or below the documents' last number (AskFirstNumber,
//   ConfirmNumbersAtOrBelowLast) asks first, naming the numbers concerned;
// - Cancel, an empty answer or an answer that is not a usable number change
//   nothing anywhere.
//
// The functions name a counter and take or give plain numbers; what a
// window does with the numbers (its lists, its day-book fields) stays in the
// window.

#include "core/DocumentKindTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

class CounterRaises;

// The stored last number of the counter. It is only read here: every change
// goes through the functions below, which move it forward on their own and
// lower it only after the user's OK.
qint32 LastNumberOf(NumberCounter counter);

// What one number of the counter is called in messages ("fattura",
// "nota di accredito", "conto vendita", "DDT").
QString CounterNoun(NumberCounter counter);

// The counter of the last-numbers file's line `index` (0 the first after
// the title; DocumentKindTable says which kind each is).
NumberCounter CounterAtFileIndex(int index);

// The numbers first..last as a message names them: "41" or "da 41 a 43".
QString NumberRangeText(qint32 first, qint32 last);

// When first..last reaches down to the last number (DocumentsLastNumber:
// the number held and the register's) or below, asks (OK/Cancel, Cancel
// the default) naming the numbers at or below it (only those: the others
// are new), the last one and, where the number owners are known
// (SetNumberOwnerSource), whose document each of them already is. True
// when nothing is asked or the user chose OK. `forDocuments` names the
// documents that are to take the numbers (NumbersGoToText); `noun` names
// their kind where the counter's own noun does not (a sanitary document
// under the transport documents' counter).
// `ownParties` are the parties whose documents of the open day are to take
// the numbers (OwnDocuments).
bool ConfirmNumbersAtOrBelowLast(NumberCounter counter, qint32 first, qint32 last,
                                 const QStringList& forDocuments = {}, const QString& noun = {},
                                 const QStringList& ownParties = {});
// The line that says which documents take the numbers asked about ("Il
// numero va a: conto vendita n. 50 del 14/12/2026 di Pesca Adriatica");
// nothing when none is named.
QString NumbersGoToText(const QStringList& documents);

// Numbers first..last typed by the agent: ConfirmNumbersAtOrBelowLast's
// question, then, when first is past the next number (the day's rows
// counted too), ConfirmNumbersLeaveNoGap's. True when nothing is asked or
// the user chose OK to each. `ownParties` (OwnDocuments) counts for the
// first question only: what is on paper is given, whoever's, so it leaves
// no gap below it.
// `carriedInDay`: the highest number the open day's rows carry once the
// numbers are given (HighestDayNumber when not said; 0 when they renumber
// every document of the day).
bool ConfirmTypedNumbers(NumberCounter counter, qint32 first, qint32 last,
                         const QStringList& forDocuments = {}, const QStringList& ownParties = {},
                         std::optional<qint32> carriedInDay = std::nullopt);

// Whose documents numbers first..last of the counter already are, one text
// each ("DDT 113 è già di Ristorante Il Faro (00102), stampato il
// 12/12/2026"), in number order: the data store knows the day and the
// register of issued documents, and installs its source here when it opens
// a day. Without one the questions say only that a number may have been
// given.
using NumberOwnerSource =
    std::function<QStringList(NumberCounter counter, qint32 first, qint32 last)>;
void SetNumberOwnerSource(NumberOwnerSource source);

// Whether a number of the counter is on paper: the register of issued
// documents holds it as printed. The data store installs its source; without
// one, no number is known to be on paper.
using NumberPrintedSource = std::function<bool(NumberCounter counter, qint32 number)>;
void SetNumberPrintedSource(NumberPrintedSource source);
// How the questions call the last number the documents reach: "l'ultimo
// numero emesso" when it is on paper, "l'ultimo numero dato" when it was
// only given (typed or saved on the rows, never printed).
QString LastNumberWords(NumberCounter counter, qint32 number);
// A line the next numbering question that is asked adds once, for what the
// agent must hear before numbers are given (the data store installs it: a
// day file of the year that cannot be read, a number past its kind's
// highest). Empty: nothing to add.
using NumberingNoteSource = std::function<QString()>;
void SetNumberingNoteSource(NumberingNoteSource source);

// A request for the first number of a run of new numbers.
struct NumberRequest {
    NumberCounter counter = NumberCounter::Invoice;
    int count = 1; // how many numbers the run takes (at least 1)
    QString prompt;
    QString title;
    // The proposed answer; empty: the documents' last number
    // (DocumentsLastNumber, the request's parties' own left out) + 1.
    QString proposed;
    // The highest number the documents can carry.
    qint32 highest = std::numeric_limits<qint32>::max();
    // Checked on the answer before any question about it: false refuses the
    // run (the check has said why). Empty: nothing to check.
    std::function<bool(qint32 first)> check;
    // A first number typed past the next one is asked about, naming the
    // numbers it leaves out (ConfirmTypedNumbers).
    bool askGap = false;
    // The run renumbers every document of the kind the open day carries:
    // the numbers the day's rows carry now are replaced, not given, and
    // leave no number below the run taken.
    bool wholeDay = false;
    // The documents that would take the numbers from `first`, as the
    // questions about them name them (NumbersGoToText). Empty: none named.
    std::function<QStringList(qint32 first)> documents;
    // The parties of those documents (OwnDocuments): what they already hold
    // on paper of the day neither raises the proposed number nor is asked
    // about as given to another.
    QStringList parties;
};

// Asks for the first number with an input box. Nothing (and nothing
// changed) on Cancel, an empty answer, an answer that does not read as a
// whole number of 1 or more, a run that would pass `highest` (said in a
// message) or one the request's `check` refuses; a run reaching down to
// the documents' last number asks ConfirmNumbersAtOrBelowLast first (with
// `askGap`, ConfirmTypedNumbers) and gives nothing on Cancel. The stored
// number is not changed here.
std::optional<qint32> AskFirstNumber(const NumberRequest& request);

// Stores `value` as the last number (the user typing it). A lower value
// asks first (OK/Cancel), naming the stored and the new number; Cancel
// changes nothing. True when the value is stored (and the file written).
// A counter whose line could not be read takes the value without a
// question: the user has now said what it is.
bool SetLastNumber(NumberCounter counter, qint32 value);

// The one reader of a document number text in the program (invoice and
// credit-note numbers, transport and sanitary document numbers, account
// references). The text is: blanks, an optional letter prefix ("NA", "DDT")
// and blanks, then the digits of the number; what follows the digits is a
// marker or a suffix ("019 (ds)(ddt)", "012/B") and is not read. So "00041"
// is 41, "NA012" 12, " 7 " 7. A text that carries no digits there, whose
// digits go on after blanks ("1 234": which number is meant cannot be told)
// or after a decimal point or comma ("2.5"), or whose number does not fit
// 32 bits is no number: nothing, never a different number than the
// document carries. "0" reads as 0, which no document is numbered with.
std::optional<qint32> DocumentNumberValue(QStringView text);
inline std::optional<qint32> DocumentNumberValue(const QString& text) {
    return DocumentNumberValue(QStringView(text));
}

// The highest DocumentNumberValue of the texts; nothing when none has one.
std::optional<qint32> HighestDocumentNumber(const QStringList& texts);

// One document per customer a day: the key under which a customer's rows
// meet, whatever the sort and whatever name they stand under. It is the
// code, trimmed, case ignored.
QString CustomerCodeKey(const QString& code);
bool SameCustomerCode(const QString& a, const QString& b);

// Whether a run of `count` numbers (at least 1) from `first` stays within
// `highest`, the highest number the documents can carry. When it does not,
// says so in a message (the first and last numbers and the highest) and
// gives false: a number past the field is refused, never cut down to one
// already issued. `forDocuments` names the documents the numbers would have
// gone to, on a line of their own.
bool NumberRunFits(NumberCounter counter, qint64 first, int count, qint64 highest,
                   const QStringList& forDocuments = {});

// Before numbers already on paper change or are cleared: asks (OK/Cancel)
// under `heading`, naming the documents, one text each (at most 15 named,
// then how many more), with `okLine` saying what OK does. True when
// `changes` is empty or the user chose OK; Cancel must leave everything as
// it was. Every window that renumbers printed documents asks through here.
bool ConfirmPrintedNumbersChange(
    const QStringList& changes, const QString& okLine,
    const QString& heading =
        QStringLiteral("Alcuni documenti sono già stati stampati con la numerazione attuale..."));

// ---- last numbers the user sets, and counters that could not be read

// The counter's line of the last-numbers file could not be read at the last
// load (LoadLastNumbers) and no number has been set for it since: its
// number (held as 0) is not known, so nothing of that kind is numbered.
bool CounterUnreadable(NumberCounter counter);
// The text of that line as found in the file; nothing when the counter is known.
std::optional<QString> UnreadableCounterLine(NumberCounter counter);
// What a box or a caption shows for a counter that cannot be read, in place
// of the 0 held for it: the line's text as the file has it, or "?" when the
// file could not be read or the line is blank. Nothing when it is known.
std::optional<QString> UnreadableCounterShown(NumberCounter counter);
// Whether the counter can be numbered from now, without a message: while it
// cannot, the last-numbers file is read again first, so that a file put
// right while the program runs is numbered from at once (a number read then
// never lowers the one held, which days' numbers may have raised).
bool CounterReadableNow(NumberCounter counter);
// Why the counter cannot be read, for a message: the file and, for a damaged
// line, its number and text.
QString CounterUnreadableText(NumberCounter counter);
// True when the counter can be numbered from (CounterReadableNow); otherwise
// false after a message naming the file, the line and its text.
// AskFirstNumber, ConfirmNumbersAtOrBelowLast and SettleCounter check
// it first.
bool CheckCounterReadable(NumberCounter counter);

// Several last numbers set at once (the start form's boxes): every lowering
// is asked first as SetLastNumber asks; Cancel on any question changes
// nothing. Then all are stored in one write of the file (none when every
// value equals its stored one). True when stored (or nothing to store).
struct LastNumberChange {
    NumberCounter counter = NumberCounter::Invoice;
    qint32 value = 0;
};
bool SetLastNumbers(const QList<LastNumberChange>& changes);

// The two halves of SetLastNumbers, for a caller with steps between them.
// The questions come first: nothing when one is cancelled (its change's
// position goes to *cancelledAt), and nothing is changed either way. Only
// the changes they give back can be stored, so no number is lowered that
// the user was not asked about: a counter raised between the question and
// the store (a number issued meanwhile) keeps the higher number.
class ConfirmedLastNumberChanges {
public:
    const QList<LastNumberChange>& changes() const { return changes_; }
    // Whether going down from `from` was asked (and agreed) for the counter.
    bool loweringAsked(NumberCounter counter, qint32 from) const {
        return std::any_of(lowerings_.begin(), lowerings_.end(),
                           [&](const Asked& a) { return a.counter == counter && a.from == from; });
    }

private:
    friend std::optional<ConfirmedLastNumberChanges>
    ConfirmLastNumberChanges(const QList<LastNumberChange>& changes, int* cancelledAt);
    struct Asked {
        NumberCounter counter;
        qint32 from; // the stored number the lowering was asked from
    };
    QList<LastNumberChange> changes_;
    QList<Asked> lowerings_;
};
std::optional<ConfirmedLastNumberChanges>
ConfirmLastNumberChanges(const QList<LastNumberChange>& changes, int* cancelledAt = nullptr);
bool StoreLastNumberChanges(const ConfirmedLastNumberChanges& confirmed);

// The highest number a counter may give (DocumentKindTable): the
// consignment accounts stop at 9,998 (9,999 marks an account not numbered
// yet), invoices at 99,999, credit notes at 32,767 and transport documents
// at the largest 32-bit number.
qint32 HighestNumberOf(NumberCounter counter);

// Wherever a number is typed: one above what the counter can ever hold is
// refused ("Il numero 123456 supera il massimo 99999."), said with
// `consequence`, and false; true when it fits. `typed` is the number as the
// agent wrote it.
inline const QString kNumberNotCorrected = QStringLiteral("La correzione non è stata fatta.");
bool RefuseNumberOverHighest(NumberCounter counter, qint64 value, const QString& typed,
                             const QString& consequence = kNumberNotCorrected);

// ---- numbers given one at a time, recorded with the records that carry them

// The number a new document takes when documents already carry numbers up
// to `highestInUse` (say, those of the open day): DocumentsLastNumber of
// that, plus 1. Nothing when the counter's line could not be
// read (CheckCounterReadable has said so, naming the file and the line) or
// when the result would pass `highest` (NumberPastHighestText says so). The
// stored number is not changed here.
std::optional<qint32> NextNumberAfter(NumberCounter counter, qint32 highestInUse, qint32 highest);

// "Il numero di DDT 32768 supera il massimo 32767 ...": the refusal of a
// number that its field cannot hold.
QString NumberPastHighestText(NumberCounter counter, qint64 number, qint32 highest);

// Raises the stored last number to `issued` in memory only (a lower or
// equal number changes nothing); true when it rose. CounterRaises::Raise,
// under SettleCounter, is its one caller in the program: the raise is then
// written in one group with the records that carry the number
// (SaveDayBookWithLastNumbers), so that the two reach the disk together.
bool RaiseLastNumberInMemory(NumberCounter counter, qint32 issued);

// ---- invoice and credit-note numbers typed by hand for a document
//
// A typed number goes on the document's rows and nowhere else: the counter
// held in memory moves only with numbers given by the numbering commands
// (and the days read). A save of the day writes the counter as the
// documents leave it (the higher of the number held and the highest the
// day's documents carry, never below the disk), so a number typed, then
// taken off, moved or annulled before the save leaves no gap.

// ---- the one place every counter is derived
//
// A counter is not moved by the doors that give or type numbers: the last
// number of each kind is worked out from the documents of the open day's
// year (each year is its own ledger, store/YearLedger.h), and every door
// that numbers, asks, saves or starts a day takes it from here:
// - the year's documents: what its register holds as printed and what its
//   other day files carry, whichever machine numbered them (the data store
//   installs them, SetPrintedNumberSource);
// - the numbers the open day's rows carry (`highestCarried`, which the
//   caller knows);
// - in the latest year only, the number held and what the last-numbers file
//   holds on the disk: that file is the latest year's, and once written
//   there a number may be on paper, so never lower. A day of an earlier year
//   goes on from its own documents.
// A number typed and never printed that no saved row carries any more is
// no document and counts nowhere.

// OwnDocuments: when a number is judged for documents, the register's
// entries of those same documents (the open day's of the kind, for the same
// parties: documents numbered again or reprinted) are left out of the last
// number it is judged against, so that giving a document back its own number
// is not taken for giving a number twice. The counter itself (what a save
// writes, SettleCounter) counts every printed number.

// The highest number of the counter the open day's year's documents carry
// (its register's printed numbers and its other day files), but the open
// day's documents of `ownParties`; 0 when none (or no source installed).
using PrintedNumberSource =
    std::function<qint32(NumberCounter counter, const QStringList& ownParties)>;
void SetPrintedNumberSource(PrintedNumberSource source);
qint32 HighestPrintedNumber(NumberCounter counter, const QStringList& ownParties = {});
// The same without the numbers the year counts only because its register
// cannot say which were printed (damaged: every account the day files
// carry counts for the next number): what is known to be given. A first
// number past it is asked about as a gap, naming the numbers it leaves out.
// Without a source, HighestPrintedNumber.
void SetSurePrintedNumberSource(PrintedNumberSource source);
// DocumentsLastNumber with that.
qint32 SureDocumentsLastNumber(NumberCounter counter, const QStringList& ownParties = {});
// The highest number of the counter the open day's rows carry (an account
// number typed on them included); 0 when none (or no source installed).
// The gap question counts from it: a number next to one typed on another
// row leaves no gap.
using DayNumberSource = std::function<qint32(NumberCounter counter)>;
void SetDayNumberSource(DayNumberSource source);
qint32 HighestDayNumber(NumberCounter counter);

// Whether the open day is of the latest year, whose numbers the last-numbers
// file holds (the data store installs it; without it, always).
void SetCountersYearSource(std::function<bool()> source);

// The last number the numbering goes on from while documents carry numbers
// of the counter up to `highestCarried`: the highest of that, of the year's
// documents (HighestPrintedNumber, but those of `ownParties`' own documents,
// OwnDocuments) and, in the latest year, of the number held (which holds the
// numbers given and, once read or written, the disk's).
qint32 DocumentsLastNumber(NumberCounter counter, qint32 highestCarried = 0,
                           const QStringList& ownParties = {});

// The last number as the documents leave it at a save, while the day's rows
// carry numbers of the counter up to `highestCarried`: DocumentsLastNumber,
// and in the latest year never below what the last-numbers file holds on
// the disk (once written there a number may be on paper).
qint32 SettledLastNumber(NumberCounter counter, qint32 highestCarried,
                         const QStringList& ownParties = {});

// Brings the counter held in memory up to `yearLast`, the latest year's last
// number as its documents leave it (never down: it holds the disk's number
// once read or written), remembered in `raises` so that a failed save takes
// it back; nothing for a counter whose line could not be read (kept as the
// file has it). True when it rose. Only the data store's entry point that
// takes documents (SettleCountersWith, store/YearLedger.h) calls it: it owns
// the year rule and the account rule.
bool SettleCounter(NumberCounter counter, qint32 yearLast, CounterRaises& raises);

// Before numbers first..last are typed or given while the documents reach
// `lastIssued` (the caller's DocumentsLastNumber or SettledLastNumber): a
// first number past lastIssued + 1 would leave the
// numbers between never issued, so it asks (OK/Cancel, Cancel the default)
// naming them ("... lascia vuoti i numeri 15–998 ..."). True when there is
// no gap or the user chose OK.
// `forDocuments` names the documents that are to take the numbers.
// `noun` names their kind where the counter's own noun does not.
// `carriedInDay`, the highest number the open day's rows carry (typed there
// and not yet on paper, perhaps), counts as given below `first` but is not
// called issued.
// `leftEmpty`, when given, is a line of its own after the numbers left
// empty: a correction that moves a document off its number says there that
// the number it leaves is one of them.
bool ConfirmNumbersLeaveNoGap(NumberCounter counter, qint32 first, qint32 last, qint32 lastIssued,
                              const QStringList& forDocuments = {}, const QString& noun = {},
                              qint32 carriedInDay = 0, const QString& leftEmpty = {});

// Before `value` is typed for a document: ConfirmNumbersAtOrBelowLast's
// question, asked against the last number as the other documents leave it
// (SettledLastNumber of `highestCarriedElsewhere`, the highest number the
// other documents carry), so that a wrong number being put right does not
// count against its correction. A value below 1 asks nothing.
// `forDocuments` names the document that is to take the number.
// `ownParties`: the party of that document (OwnDocuments).
bool ConfirmTypedDocumentNumber(NumberCounter counter, qint32 value, qint32 highestCarriedElsewhere,
                                const QStringList& forDocuments = {},
                                const QStringList& ownParties = {});

// The raises one command makes in memory before it saves them with its
// records, to be taken back when that save fails. Undo puts a counter back
// to the number it held before this command's first raise of it, and only
// while it still holds the number this command raised it to: a counter the
// command did not raise, or one raised further by anyone else since, is
// never touched, so Undo can lower nothing but what the command itself
// raised and failed to save.
class CounterRaises {
public:
    // RaiseLastNumberInMemory, remembered; true when the counter rose.
    bool Raise(NumberCounter counter, qint32 issued);
    void Undo();

private:
    struct Raised {
        NumberCounter counter;
        qint32 before;
        qint32 after;
    };
    QList<Raised> raised_;
};
