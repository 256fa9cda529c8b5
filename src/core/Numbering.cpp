/*
 * Works out the last number given for a kind of document, asks the user about runs that would
 * repeat or skip numbers, and changes the stored counters. DocumentsLastNumber joins the held
 * counter with what the installed source functions report, and the questions judge a run against
 * that or a stricter figure. AskFirstNumber takes an answer through format, range, the caller's
 * check and the questions, and returns it without storing it. User-set numbers are confirmed as a
 * list first and stored second; raises made in memory go through CounterRaises, which can take
 * them back. The shared state is the counters behind Numbers() and the sources, which stay empty
 * until their setters are called.
 */
#include "core/Numbering.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "platform/Dialogs.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QString nl() {
    return Vals().NewLine;
}

// A question before an issued number is given again, lowered or put on
// other contents: Enter keeps everything as it is (Cancel is the default).
bool askKeepingByDefault(const QString& text) {
    // Only vbOK counts as consent; whatever else the box returns keeps things as they are.
    return plat::MsgBox(text, plat::vbOKCancel + plat::vbExclamation + plat::vbDefaultButton2) ==
           plat::vbOK;
}

// A typed first number: digits only (blanks around and a leading "+"
// allowed); nothing for anything else or a number that does not fit.
std::optional<qint32> typedNumber(const QString& answer) {
    // The pattern is applied to the trimmed text: "+41" gives 41, while "-5" and "4 1" give
    // nothing. The limit of ten digits keeps toLongLong from overflowing, but not every ten-digit
    // number fits 32 bits: 2147483648 passes the pattern and is turned away by the comparison with
    // the maximum.
    static const QRegularExpression digits(QStringLiteral("^\\+?(\\d{1,10})$"));
    const auto m = digits.match(answer.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const qint64 v = m.captured(1).toLongLong();
    if (v > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(v);
}

// The counter's line in the last-numbers file, in the file's order.
int fileIndex(NumberCounter counter) {
    return FactsOf(counter).counterLine;
}

} // namespace

NumberCounter CounterAtFileIndex(int index) {
    // An index for which the table has no facts yields Invoice, so the result alone does not tell
    // such an index from the invoices' own line.
    const DocumentKindFacts* facts = FactsAtCounterLine(index);
    return facts ? facts->counter : NumberCounter::Invoice;
}

namespace {

// The one writable place of each counter: only this unit writes it.
qint32& storedNumber(NumberCounter counter) {
    // `held` is a pointer to member, so the result refers to the live field inside Numbers().
    // Assigning through it changes memory at once; the file follows only when SaveLastNumbers
    // runs.
    return Numbers().*FactsOf(counter).held;
}

// The note a numbering question adds on a line of its own (below).
QString questionNote();

// Asks before the counter goes down to `value`; true when it does not or
// the user chose OK.
bool confirmLowering(NumberCounter counter, qint32 value) {
    const qint32 stored = LastNumberOf(counter);
    if (value >= stored || CounterUnreadable(counter)) return true;
    // The numbers at risk are those above the new value up to the stored one: going from 50 to 40
    // names 41 to 50. value + 1 cannot overflow, since value is below stored here. An unreadable
    // counter has already returned above, because its held number is not a real one to warn about.
    const QString text = QStringLiteral("Attenzione: l'ultimo numero di ") + CounterNoun(counter) +
                         QStringLiteral(" scende da ") + QString::number(stored) +
                         QStringLiteral(" a ") + QString::number(value) +
                         QStringLiteral(": i numeri ") + NumberRangeText(value + 1, stored) +
                         QStringLiteral(" potrebbero essere dati di nuovo.") + questionNote() +
                         nl() +
                         QStringLiteral("OK per cambiarlo ugualmente, Annulla per lasciarlo "
                                        "com'è...");
    return askKeepingByDefault(text);
}

// A run proposed above numbers the year counts only because its register
// is damaged: the numbers between the last known to be given and the run
// are asked about as a gap (the proposal keeps the damaged register's lost
// numbers from being given again; the agent hears what it leaves out).
bool confirmPastSureNumbers(NumberCounter counter, qint32 first, qint32 last,
                            const QStringList& forDocuments, const QStringList& ownParties,
                            bool wholeDay) {
    // When the sure number reaches as high as the full one, nothing is in doubt and no question is
    // needed. Otherwise, with 40 sure, 45 counted and a run from 46, the gap question names 41–45.
    // For a whole-day run the day's rows count as 0, because the numbers they carry now are being
    // replaced.
    const qint32 sure = SureDocumentsLastNumber(counter, ownParties);
    if (sure >= DocumentsLastNumber(counter, 0, ownParties)) return true;
    return ConfirmNumbersLeaveNoGap(counter, first, last, sure, forDocuments, {},
                                    wholeDay ? 0 : HighestDayNumber(counter));
}

} // namespace

qint32 LastNumberOf(NumberCounter counter) {
    return storedNumber(counter);
}

QString CounterNoun(NumberCounter counter) {
    return FactsOf(counter).noun;
}

QString NumberRangeText(qint32 first, qint32 last) {
    // A single number, or a last below the first, is named by the first number alone.
    if (last <= first) return QString::number(first);
    return QStringLiteral("da ") + QString::number(first) + QStringLiteral(" a ") +
           QString::number(last);
}

namespace {

// A static inside a function is built on first use, so a setter can run at any point of start-up
// without depending on the order in which globals are initialised.
NumberingNoteSource& noteSource() {
    static NumberingNoteSource source;
    return source;
}

// The note the question asked now adds, on a line of its own.
QString questionNote() {
    // The first pair of brackets fetches the stored function, the second calls it. The questions
    // call this only after their early returns, when the box is certain to be shown; calling it
    // sooner could use up a note that is meant to be given once.
    const QString note = noteSource() ? noteSource()() : QString();
    return note.isEmpty() ? QString() : nl() + note;
}

NumberOwnerSource& ownerSource() {
    // Installed once by the data store; it outlives the program state the
    // tests reset, as the store's code does.
    static NumberOwnerSource source;
    return source;
}

NumberPrintedSource& onPaperSource() {
    // Installed once by the data store, as the owner source is.
    static NumberPrintedSource source;
    return source;
}

// Asks when first..last reaches down to `stored`, the last number the
// counter counts as given, naming the numbers at or below it and whose
// documents they already are.
bool confirmAboveLast(NumberCounter counter, qint32 first, qint32 last, qint32 stored,
                      const QStringList& forDocuments = {}, const QString& noun = {}) {
    if (first > stored) return true;
    // Only the part of the run that is already counted is named. With stored 50 and a run 48..53,
    // below is 50 and the text speaks of 48 to 50; with a run 50..53 it speaks of number 50 alone,
    // in the singular, although the run is longer.
    const qint32 below = std::min(last, stored);
    const bool one = first == below;
    const QString kind = noun.isEmpty() ? CounterNoun(counter) : noun;
    const QString numbers =
        one ? QStringLiteral("Il numero di ") + kind + QLatin1Char(' ') + QString::number(first)
            : QStringLiteral("I numeri di ") + kind + QLatin1Char(' ') +
                  NumberRangeText(first, below);
    QString text = QStringLiteral("Attenzione: ") + numbers +
                   (one ? QStringLiteral(" non supera") : QStringLiteral(" non superano")) +
                   QLatin1Char(' ') + LastNumberWords(counter, stored) + QStringLiteral(" (") +
                   QString::number(stored) + QLatin1Char(')');
    const QStringList owners = ownerSource() ? ownerSource()(counter, first, below) : QStringList();
    if (owners.isEmpty()) {
        text += one ? QStringLiteral(" e può essere già stato dato a un altro documento.")
                    : QStringLiteral(" e possono essere già stati dati ad altri documenti.");
    } else {
        // The list of owners is cut at 15 lines to keep the box readable; 17 owners give 15 lines
        // and "... e altri 2".
        constexpr int kNamed = 15;
        text += QLatin1Char(':');
        for (int i = 0; i < owners.size() && i < kNamed; ++i)
            text += nl() + owners[i];
        if (owners.size() > kNamed)
            text += nl() + QStringLiteral("... e altri ") + QString::number(owners.size() - kNamed);
        // Fewer owners than numbers means that some have no known document, and the text must not
        // suggest they are free. For 48..50 with two owners, 2 < 3 adds the line. The count is
        // made in 64 bits so that a very wide range does not overflow.
        if (qint64(owners.size()) < qint64(below) - first + 1)
            text += nl() + QStringLiteral("Gli altri numeri possono essere già stati dati ad altri "
                                          "documenti.");
    }
    text += NumbersGoToText(forDocuments);
    text += questionNote();
    text += nl() + QStringLiteral("OK per numerare ugualmente, Annulla per non cambiare nulla...");
    return askKeepingByDefault(text);
}

} // namespace

// Setting again replaces the earlier source, and an empty function brings back the state without
// one, since the readers test the source before calling it. The same holds for the other source
// setters below.
void SetNumberPrintedSource(NumberPrintedSource source) {
    onPaperSource() = std::move(source);
}

QString LastNumberWords(NumberCounter counter, qint32 number) {
    // Without the register to ask, nothing is called issued: "dato" is true
    // of a printed number too.
    const bool printed = onPaperSource() && onPaperSource()(counter, number);
    return printed ? QStringLiteral("l'ultimo numero emesso")
                   : QStringLiteral("l'ultimo numero dato");
}

void SetNumberingNoteSource(NumberingNoteSource source) {
    noteSource() = std::move(source);
}

void SetNumberOwnerSource(NumberOwnerSource source) {
    ownerSource() = std::move(source);
}

QString NumbersGoToText(const QStringList& documents) {
    if (documents.isEmpty()) return QString();
    return nl() +
           (documents.size() == 1 ? QStringLiteral("Il numero va a: ")
                                  : QStringLiteral("I numeri vanno a: ")) +
           documents.join(QStringLiteral(", "));
}

bool ConfirmNumbersAtOrBelowLast(NumberCounter counter, qint32 first, qint32 last,
                                 const QStringList& forDocuments, const QString& noun,
                                 const QStringList& ownParties) {
    // The readability check comes before the last number is taken, because it may read the file
    // again and so change the held number. An unreadable counter refuses the run, with the message
    // already shown.
    if (!CheckCounterReadable(counter)) return false;
    return confirmAboveLast(counter, first, last, DocumentsLastNumber(counter, 0, ownParties),
                            forDocuments, noun);
}

// Cancel on the first question skips the second. Both can be asked for one run: with 45 counted,
// only 40 of them sure and no higher number in the day's rows, a first number of 43 is at or below
// 45 and also leaves out 41–42. Without `carriedInDay` the highest number of the day's rows is
// looked up.
bool ConfirmTypedNumbers(NumberCounter counter, qint32 first, qint32 last,
                         const QStringList& forDocuments, const QStringList& ownParties,
                         std::optional<qint32> carriedInDay) {
    // What the documents have on paper is given all the same: no gap below
    // it.
    // While the year counts numbers it cannot vouch for (a damaged
    // register), a number past those it can is asked about as any gap.
    return ConfirmNumbersAtOrBelowLast(counter, first, last, forDocuments, {}, ownParties) &&
           ConfirmNumbersLeaveNoGap(counter, first, last, SureDocumentsLastNumber(counter),
                                    forDocuments, {},
                                    carriedInDay.value_or(HighestDayNumber(counter)));
}

std::optional<qint32> AskFirstNumber(const NumberRequest& request) {
    if (!CheckCounterReadable(request.counter)) return std::nullopt;
    const qint32 last = DocumentsLastNumber(request.counter, 0, request.parties);
    // The sum is made in 64 bits: after 2147483647 the box proposes 2147483648, which typedNumber
    // then refuses, instead of a number wrapped round to a negative one.
    const QString proposed =
        request.proposed.isEmpty() ? QString::number(qint64(last) + 1) : request.proposed;
    const QString answer = plat::InputBox(request.prompt, request.title, proposed);
    if (answer.trimmed().isEmpty()) return std::nullopt;
    const std::optional<qint32> first = typedNumber(answer);
    // A blank answer has already ended quietly above; only text that was typed and cannot be used
    // gets this message. Zero reads as a number, so it needs the separate test against 1.
    if (!first || *first < 1) {
        plat::MsgBox(QStringLiteral("Numero non valido: ") + answer.trimmed() + nl() +
                         QStringLiteral("La numerazione non è stata cambiata."),
                     plat::vbExclamation);
        return std::nullopt;
    }
    const int count = std::max(1, request.count);
    // The run includes its first number, so 41 with a count of 3 ends at 43. It is kept in 64 bits
    // until it has been compared with the highest allowed.
    const qint64 runLast = qint64(*first) + count - 1;
    // A run past the highest number names the documents it was for, as far
    // as numbers can still be counted for them.
    if (runLast > request.highest) {
        // The `documents` function takes a 32-bit first number and may count on from it, so it is
        // called only when another whole run would still fit after this one. Otherwise the message
        // names no documents.
        const bool nameable =
            request.documents && runLast + count <= std::numeric_limits<qint32>::max();
        // Called for its message; the result is not needed, as the run is already known to pass
        // the highest number.
        NumberRunFits(request.counter, *first, count, request.highest,
                      nameable ? request.documents(*first) : QStringList());
        return std::nullopt;
    }
    // From here on runLast is at most request.highest, itself a 32-bit number, so the casts below
    // keep its value. The caller's check runs before the documents are named, so a refused number
    // leads to no question.
    if (request.check && !request.check(*first)) return std::nullopt;
    const QStringList documents = request.documents ? request.documents(*first) : QStringList();
    // With askGap a number past the next one is questioned as well, counting what the day's rows
    // carry, or 0 when the whole day is renumbered. Without it a skipped stretch is questioned
    // only when some of the counted numbers are not sure.
    const bool confirmed =
        request.askGap
            ? ConfirmTypedNumbers(request.counter, *first, qint32(runLast), documents,
                                  request.parties,
                                  request.wholeDay ? std::optional<qint32>(0) : std::nullopt)
            : ConfirmNumbersAtOrBelowLast(request.counter, *first, qint32(runLast), documents, {},
                                          request.parties) &&
                  confirmPastSureNumbers(request.counter, *first, qint32(runLast), documents,
                                         request.parties, request.wholeDay);
    if (!confirmed) return std::nullopt;
    return first;
}

bool SetLastNumber(NumberCounter counter, qint32 value) {
    return SetLastNumbers({{counter, value}});
}

std::optional<qint32> DocumentNumberValue(QStringView text) {
    // Most texts are plain digits ("00041", "112"): read at once, as the
    // form below reads them (nine digits always fit).
    if (!text.isEmpty() && text.size() <= 9) {
        // An empty text must stay out of this path: the loop would not run and the result would be
        // 0 instead of nothing. The limit of nine digits means that `value` never passes
        // 999999999, so the 32-bit sum cannot overflow.
        qint32 value = 0;
        bool digits = true;
        for (QChar c : text) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits) return value;
    }
    // The lookahead refuses a number whose digits go on, and also stops the match from backing off
    // to a shorter one: for "12.5" the engine tries 12, then 1, and both fail, the second because
    // a digit follows. Leading zeros stay outside the capture, yet "000" still captures one 0,
    // since at least one digit is required.
    static const QRegularExpression form(
        QStringLiteral("^\\s*[A-Za-z]*\\s*0*([0-9]+)(?!\\s*[0-9]|[.,][0-9])"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QString digits = m.captured(1);
    // Leading zeros are already gone, so this counts significant digits: "000000000041" is still
    // 41. The limit keeps the conversion within 64 bits, and the next test then narrows it to 32.
    if (digits.size() > 10) return std::nullopt;
    const qint64 v = digits.toLongLong();
    if (v > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(v);
}

std::optional<qint32> HighestDocumentNumber(const QStringList& texts) {
    // Empty means that no text held a number, which a start value of 0 could not tell apart from a
    // text reading "0".
    std::optional<qint32> highest;
    for (const QString& t : texts) {
        const std::optional<qint32> v = DocumentNumberValue(t);
        if (v && (!highest || *v > *highest)) highest = v;
    }
    return highest;
}

QString CustomerCodeKey(const QString& code) {
    // Blank codes all give the same empty key, so SameCustomerCode takes two of them as equal.
    return code.trimmed().toUpper();
}

bool SameCustomerCode(const QString& a, const QString& b) {
    return CustomerCodeKey(a) == CustomerCodeKey(b);
}

bool NumberRunFits(NumberCounter counter, qint64 first, int count, qint64 highest,
                   const QStringList& forDocuments) {
    // A count below 1 is treated as 1. With a highest of 9998, two numbers from 9997 end at 9998
    // and fit, while three end at 9999 and are refused.
    const qint64 last = first + std::max(1, count) - 1;
    if (last <= highest) return true;
    const QString documents =
        forDocuments.isEmpty()
            ? QString()
            : nl() +
                  (forDocuments.size() == 1 ? QStringLiteral("Il numero andrebbe a: ")
                                            : QStringLiteral("I numeri andrebbero a: ")) +
                  forDocuments.join(QStringLiteral(", "));
    if (last == first) {
        plat::MsgBox(QStringLiteral("Il numero di ") + CounterNoun(counter) + QLatin1Char(' ') +
                         QString::number(first) + QStringLiteral(" supera il massimo ") +
                         QString::number(highest) + QStringLiteral(".") + documents + nl() +
                         QStringLiteral("La numerazione non è stata cambiata."),
                     plat::vbExclamation);
        return false;
    }
    plat::MsgBox(QStringLiteral("Con il primo numero ") + QString::number(first) +
                     QStringLiteral(" l'ultimo numero di ") + CounterNoun(counter) +
                     QStringLiteral(" sarebbe ") + QString::number(last) +
                     QStringLiteral(", oltre il massimo ") + QString::number(highest) +
                     QStringLiteral(".") + documents + nl() +
                     QStringLiteral("La numerazione non è stata cambiata."),
                 plat::vbExclamation);
    return false;
}

std::optional<QString> UnreadableCounterLine(NumberCounter counter) {
    return UnreadableLastNumberLine(fileIndex(counter));
}

bool CounterUnreadable(NumberCounter counter) {
    // Two separate conditions: the whole file failed to read, or only this counter's line did.
    // Either one stops numbering.
    return LastNumbersFileUnreadable() || UnreadableCounterLine(counter).has_value();
}

std::optional<QString> UnreadableCounterShown(NumberCounter counter) {
    if (!CounterUnreadable(counter)) return std::nullopt;
    const QString line = UnreadableCounterLine(counter).value_or(QString()).trimmed();
    return line.isEmpty() ? QStringLiteral("?") : line;
}

bool CounterReadableNow(NumberCounter counter) {
    if (!CounterUnreadable(counter)) return true;
    // This can raise the held number, so a caller must take the last number after the check and
    // not carry over one read before it.
    RereadUnreadableLastNumbers();
    return !CounterUnreadable(counter);
}

QString CounterUnreadableText(NumberCounter counter) {
    // The file as a whole is tested first; the text below quotes one line and its position, which
    // makes sense only when the file itself was read.
    if (LastNumbersFileUnreadable())
        return QStringLiteral("Il file degli ultimi numeri non si può leggere:") + nl() +
               Paths().LastNumbersFilePath;
    return QStringLiteral("L'ultimo numero di ") + CounterNoun(counter) +
           QStringLiteral(" non si legge nel file") + nl() + Paths().LastNumbersFilePath + nl() +
           QStringLiteral("alla riga ") + QString::number(LastNumberFileLine(fileIndex(counter))) +
           QStringLiteral(": \"") + UnreadableCounterLine(counter).value_or(QString()) +
           QStringLiteral("\".");
}

bool CheckCounterReadable(NumberCounter counter) {
    if (CounterReadableNow(counter)) return true;
    const QString consequence =
        LastNumbersFileUnreadable()
            ? QStringLiteral("Nessun numero di ") + CounterNoun(counter) +
                  QStringLiteral(" è stato dato; il giorno si salva ugualmente.")
            : QStringLiteral("Nessun numero è stato dato: scrivere l'ultimo numero nella "
                             "finestra iniziale.");
    plat::MsgBox(CounterUnreadableText(counter) + nl() + consequence, plat::vbExclamation);
    return false;
}

bool ConfirmPrintedNumbersChange(const QStringList& changes, const QString& okLine,
                                 const QString& heading) {
    if (changes.isEmpty()) return true;
    constexpr int kNamed = 15;
    QString text = heading;
    for (int i = 0; i < changes.size() && i < kNamed; ++i)
        text += nl() + changes[i];
    if (changes.size() > kNamed)
        text += nl() + QStringLiteral("... e altri ") + QString::number(changes.size() - kNamed);
    text += nl() + okLine + QStringLiteral(", Annulla per non cambiare nulla...");
    return askKeepingByDefault(text);
}

namespace {

// An unreadable line counts as a difference even when the value equals the held one. Such a
// counter is held as 0, so a user setting it to 0 still has to go through the store, which clears
// the mark.
bool differs(const LastNumberChange& c) {
    return c.value != LastNumberOf(c.counter) || UnreadableCounterLine(c.counter).has_value();
}

} // namespace

std::optional<ConfirmedLastNumberChanges>
ConfirmLastNumberChanges(const QList<LastNumberChange>& changes, int* cancelledAt) {
    // Set before any question, so that -1 after the call means nothing was cancelled.
    if (cancelledAt) *cancelledAt = -1;
    ConfirmedLastNumberChanges confirmed;
    confirmed.changes_ = changes;
    for (int i = 0; i < changes.size(); ++i) {
        const LastNumberChange& c = changes[i];
        if (!differs(c)) continue;
        if (!confirmLowering(c.counter, c.value)) {
            if (cancelledAt) *cancelledAt = i;
            return std::nullopt;
        }
        // The number gone down from is kept with the agreement, because the consent covers that
        // step only; StoreLastNumberChanges compares it with the number held when it runs.
        if (c.value < LastNumberOf(c.counter))
            confirmed.lowerings_.append({c.counter, LastNumberOf(c.counter)});
    }
    return confirmed;
}

bool StoreLastNumberChanges(const ConfirmedLastNumberChanges& confirmed) {
    const QList<LastNumberChange>& changes = confirmed.changes();
    // When nothing differs the file is left unwritten and the result is still true.
    if (std::none_of(changes.begin(), changes.end(), differs)) return true;
    for (const LastNumberChange& c : changes) {
        // A reference, so the test sees the number held now. If the user agreed to go from 50 to
        // 40 and the counter has since risen to 52, loweringAsked finds 50 and not 52, and 52
        // stays.
        qint32& stored = storedNumber(c.counter);
        // A number lower than the one held now goes in only when the user
        // was asked about going down from exactly that one (or could not
        // be, the number being unknown).
        if (c.value >= stored || confirmed.loweringAsked(c.counter, stored) ||
            CounterUnreadable(c.counter))
            stored = c.value;
        // The mark is cleared only after the test above, which relies on CounterUnreadable to let
        // a lower value in.
        ClearUnreadableLastNumber(fileIndex(c.counter));
    }
    return SaveLastNumbers();
}

bool SetLastNumbers(const QList<LastNumberChange>& changes) {
    // The questions for the whole list are finished before the first value is stored, so Cancel on
    // the last one leaves the earlier counters untouched too.
    const std::optional<ConfirmedLastNumberChanges> confirmed = ConfirmLastNumberChanges(changes);
    return confirmed && StoreLastNumberChanges(*confirmed);
}

qint32 HighestNumberOf(NumberCounter counter) {
    return FactsOf(counter).highest;
}

bool RefuseNumberOverHighest(NumberCounter counter, qint64 value, const QString& typed,
                             const QString& consequence) {
    // Only the upper limit is tested; zero and negative values pass. The value comes in as 64 bits
    // so that a typed number too large for the counter can still be compared.
    const qint32 highest = HighestNumberOf(counter);
    if (value <= highest) return true;
    plat::MsgBox(QStringLiteral("Il numero ") + typed.trimmed() +
                     QStringLiteral(" supera il massimo ") + QString::number(highest) +
                     QStringLiteral(".") + nl() + consequence,
                 plat::vbExclamation);
    return false;
}

std::optional<qint32> NextNumberAfter(NumberCounter counter, qint32 highestInUse, qint32 highest) {
    if (!CheckCounterReadable(counter)) return std::nullopt;
    // Takes the higher of the rows' and the documents' numbers: with 43 on the rows and 41
    // elsewhere the next is 44. The addition is in 64 bits, so a counter at the 32-bit maximum
    // ends in the refusal below. The final max keeps the result at 1 or more even if the last
    // number were negative.
    const qint64 next = qint64(DocumentsLastNumber(counter, highestInUse)) + 1;
    if (next > highest) return std::nullopt;
    return qint32(std::max<qint64>(next, 1));
}

QString NumberPastHighestText(NumberCounter counter, qint64 number, qint32 highest) {
    return QStringLiteral("Il numero di ") + CounterNoun(counter) + QLatin1Char(' ') +
           QString::number(number) + QStringLiteral(" supera il massimo ") +
           QString::number(highest) + QStringLiteral(": nessun numero è stato dato.");
}

bool RaiseLastNumberInMemory(NumberCounter counter, qint32 issued) {
    qint32& stored = storedNumber(counter);
    if (issued <= stored) return false;
    stored = issued;
    return true;
}

namespace {

PrintedNumberSource& printedSource() {
    // Installed once by the data store, as the owner source.
    static PrintedNumberSource source;
    return source;
}

PrintedNumberSource& surePrintedSource() {
    static PrintedNumberSource source;
    return source;
}

DayNumberSource& daySource() {
    static DayNumberSource source;
    return source;
}

std::function<bool()>& countersYearSource() {
    static std::function<bool()> source;
    return source;
}

// Whether the stored counters are the open day's year's (the latest year's).
bool openDayOfCountersYear() {
    return !countersYearSource() || countersYearSource()();
}

} // namespace

void SetPrintedNumberSource(PrintedNumberSource source) {
    printedSource() = std::move(source);
}

qint32 HighestPrintedNumber(NumberCounter counter, const QStringList& ownParties) {
    return printedSource() ? printedSource()(counter, ownParties) : 0;
}

void SetSurePrintedNumberSource(PrintedNumberSource source) {
    surePrintedSource() = std::move(source);
}

qint32 SureDocumentsLastNumber(NumberCounter counter, const QStringList& ownParties) {
    // Falling back to the full last number makes the two figures equal, so confirmPastSureNumbers
    // finds nothing in doubt and asks nothing.
    if (!surePrintedSource()) return DocumentsLastNumber(counter, 0, ownParties);
    const qint32 held = openDayOfCountersYear() ? LastNumberOf(counter) : 0;
    return std::max(held, surePrintedSource()(counter, ownParties));
}

void SetDayNumberSource(DayNumberSource source) {
    daySource() = std::move(source);
}

qint32 HighestDayNumber(NumberCounter counter) {
    return daySource() ? daySource()(counter) : 0;
}

void SetCountersYearSource(std::function<bool()> source) {
    countersYearSource() = std::move(source);
}

qint32 DocumentsLastNumber(NumberCounter counter, qint32 highestCarried,
                           const QStringList& ownParties) {
    // On a day of an earlier year the held number belongs to another ledger and counts as 0. With
    // 120 held, 87 in that year's documents and 88 carried, the result is 88 and not 120.
    const qint32 held = openDayOfCountersYear() ? LastNumberOf(counter) : 0;
    return std::max({held, highestCarried, HighestPrintedNumber(counter, ownParties)});
}

qint32 SettledLastNumber(NumberCounter counter, qint32 highestCarried,
                         const QStringList& ownParties) {
    // The disk is consulted besides memory because the file may hold a higher number: with 50
    // held, 51 carried and 53 on the disk the result is 53. Like the held number, it is left out
    // for a day of another year.
    const qint32 onDisk = openDayOfCountersYear() ? LastNumberOnDisk(fileIndex(counter)) : 0;
    return std::max(onDisk, DocumentsLastNumber(counter, highestCarried, ownParties));
}

bool SettleCounter(NumberCounter counter, qint32 yearLast, CounterRaises& raises) {
    // False covers both an unreadable counter and one already at yearLast or above, so it is not
    // in itself a sign of failure.
    if (CounterUnreadable(counter)) return false;
    return raises.Raise(counter, yearLast);
}

bool ConfirmNumbersLeaveNoGap(NumberCounter counter, qint32 first, qint32 last, qint32 lastIssued,
                              const QStringList& forDocuments, const QString& noun,
                              qint32 carriedInDay, const QString& leftEmpty) {
    // A number the day's rows carry below `first` is given (typed, if not
    // yet on paper): the numbers left empty start above it.
    const qint32 given = carriedInDay < first ? std::max(lastIssued, carriedInDay) : lastIssued;
    // With 40 issued and 43 on a row, 44 leaves no gap, while 46 leaves out 44–45. If the day's
    // highest number is at or above `first` it is ignored, as it says nothing about the numbers
    // below. The 64-bit sum covers a `given` at the 32-bit maximum.
    if (qint64(first) <= qint64(given) + 1) return true;
    const bool one = first >= last;
    // Past the test above, first is at least given + 2, so the gap holds at least one number and
    // neither bound overflows.
    const qint32 gapFirst = given + 1;
    const qint32 gapLast = first - 1;
    const QString kind = noun.isEmpty() ? CounterNoun(counter) : noun;
    const QString numbers = one ? QStringLiteral("Il numero di ") + kind + QLatin1Char(' ') +
                                      QString::number(first) + QStringLiteral(" lascia")
                                : QStringLiteral("I numeri di ") + kind + QLatin1Char(' ') +
                                      NumberRangeText(first, last) + QStringLiteral(" lasciano");
    const QString gap = gapFirst == gapLast
                            ? QStringLiteral(" vuoto il numero ") + QString::number(gapFirst)
                            : QStringLiteral(" vuoti i numeri ") + QString::number(gapFirst) +
                                  QChar(0x2013) + QString::number(gapLast);
    // The last number issued and the higher one found only on the day's rows are stated apart, so
    // the reader can see why the gap does not start right after the former.
    const QString base =
        QStringLiteral(" (") + LastNumberWords(counter, lastIssued) + QStringLiteral(" è ") +
        QString::number(lastIssued) +
        (given == lastIssued
             ? QString()
             : QStringLiteral("; il più alto già scritto nel giorno è ") + QString::number(given)) +
        QLatin1Char(')');
    const QString text = QStringLiteral("Attenzione: ") + numbers + gap + base +
                         QStringLiteral(": non saranno più dati.") +
                         (leftEmpty.isEmpty() ? QString() : nl() + leftEmpty) +
                         NumbersGoToText(forDocuments) + questionNote() + nl() +
                         QStringLiteral("OK per numerare ugualmente, Annulla per non cambiare "
                                        "nulla...");
    return askKeepingByDefault(text);
}

bool ConfirmTypedDocumentNumber(NumberCounter counter, qint32 value, qint32 highestCarriedElsewhere,
                                const QStringList& forDocuments, const QStringList& ownParties) {
    // A value below 1 passes before the readability check, so it brings up no message even while
    // the counter is unreadable.
    if (value < 1) return true;
    if (!CheckCounterReadable(counter)) return false;
    return confirmAboveLast(counter, value, value,
                            SettledLastNumber(counter, highestCarriedElsewhere, ownParties),
                            forDocuments);
}

bool CounterRaises::Raise(NumberCounter counter, qint32 issued) {
    // Must be read before the raise: it is the number Undo goes back to, and the one that shows
    // whether this raise follows directly on an earlier one.
    const qint32 before = LastNumberOf(counter);
    if (!RaiseLastNumberInMemory(counter, issued)) return false;
    for (Raised& r : raised_)
        if (r.counter == counter && r.after == before) {
            // Consecutive raises share one entry: 40 to 41 and then 41 to 42 becomes 40 to 42, and
            // Undo returns to 40. If something else moved the counter from 41 to 45 in between, a
            // raise to 46 gets its own entry from 45.
            r.after = issued;
            return true;
        }
    raised_.append({counter, before, issued});
    return true;
}

void CounterRaises::Undo() {
    // Works from the newest entry back and changes memory only. With entries 40 to 41 and 45 to 46
    // and the counter at 46, it returns to 45 and then stops, because 45 is not the 41 of the
    // older entry: the raise made by others survives.
    for (auto it = raised_.crbegin(); it != raised_.crend(); ++it) {
        qint32& stored = storedNumber(it->counter);
        if (stored == it->after) stored = it->before;
    }
    // Once emptied, a second Undo does nothing and the object can record a new set of raises.
    raised_.clear();
}
