#pragma once
// Issuing document numbers from the stored last numbers (LastNumbers.h).
//
// A number that the law or a supplier relies on must never be given twice,
// so every window that numbers documents goes through here:
// - a stored last number only moves forward on its own
//   (RecordIssuedNumber); setting it lower (SetLastNumber) or numbering
//   documents at or below it (AskFirstNumber, ConfirmNumbersAtOrBelowLast)
//   asks first, naming the numbers concerned;
// - Cancel, an empty answer or an answer that is not a usable number change
//   nothing anywhere.
//
// The functions name a counter and take or give plain numbers; what a
// window does with the numbers (its lists, its day-book fields) stays in the
// window.

#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

enum class NumberCounter { Consignment, TransportDoc, CreditNote, Invoice };

// The stored last number of the counter (a reference into Numbers()).
qint32& LastNumberOf(NumberCounter counter);

// What one number of the counter is called in messages ("fattura",
// "nota di accredito", "conto vendita", "DDT").
QString CounterNoun(NumberCounter counter);

// The numbers first..last as a message names them: "41" or "da 41 a 43".
QString NumberRangeText(qint32 first, qint32 last);

// When first..last reaches down to the stored last number or below, asks
// (OK/Cancel) naming the numbers and the stored one; true when the numbers
// are above it or the user chose OK.
bool ConfirmNumbersAtOrBelowLast(NumberCounter counter, qint32 first, qint32 last);

// A request for the first number of a run of new numbers.
struct NumberRequest {
    NumberCounter counter = NumberCounter::Invoice;
    int count = 1; // how many numbers the run takes (at least 1)
    QString prompt;
    QString title;
    // The proposed answer; empty: the stored last number + 1.
    QString proposed;
    // The highest number the documents can carry.
    qint32 highest = std::numeric_limits<qint32>::max();
};

// Asks for the first number with an input box. Nothing (and nothing
// changed) on Cancel, an empty answer, an answer that does not read as a
// whole number of 1 or more, or a run that would pass `highest` (said in a
// message); a run reaching down to the stored last number asks
// ConfirmNumbersAtOrBelowLast first and gives nothing on Cancel. The stored
// number is not changed here.
std::optional<qint32> AskFirstNumber(const NumberRequest& request);

// Records that documents up to number `issued` exist: a higher number
// raises the stored one and writes the last-numbers file; a lower or equal
// one leaves everything as it is. False only when the file could not be
// written (reported; the raised number stays in memory and goes with the
// next save).
bool RecordIssuedNumber(NumberCounter counter, qint32 issued);

// Stores `value` as the last number (the user typing it). A lower value
// asks first (OK/Cancel), naming the stored and the new number; Cancel
// changes nothing. True when the value is stored (and the file written).
bool SetLastNumber(NumberCounter counter, qint32 value);

// The whole number a document number text carries: blanks and a letter
// prefix ("NA") skipped, then the digits up to the first other character
// ("00041", "NA012", "012/B", " 7 "). Nothing when it carries none or the
// number does not fit.
std::optional<qint32> DocumentNumberValue(const QString& text);

// The highest DocumentNumberValue of the texts; nothing when none has one.
std::optional<qint32> HighestDocumentNumber(const QStringList& texts);

// One document per customer a day: the key under which a customer's rows
// meet, whatever the sort and whatever name they stand under. It is the
// code, trimmed, case ignored.
QString CustomerCodeKey(const QString& code);
bool SameCustomerCode(const QString& a, const QString& b);

// Raises the stored last number to `issued` in memory only, for a caller
// that writes the last-numbers file once for a whole run (with the day file,
// SaveDayBookWithLastNumbers). True when the number was raised; a lower or
// equal one changes nothing.
bool RaiseLastNumber(NumberCounter counter, qint32 issued);
