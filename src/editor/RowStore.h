#pragma once
// Storing the editor's boxes into the day book, and what is worked out from
// the day book around it: the customer's transport-document number, the
// merge codes, the automatic-save count, emptying the day, turning a row into
// the placeholder row and the texts of the save question.
// Plain functions over Data().DayBookTable and the day list
// (Sinks().dayList); no window is needed.

#include "core/TextTable.h"
#include "editor/EntryRules.h"

#include <QList>
#include <QString>

#include <optional>

// The customer's transport-document number as stored (markers included):
// field 20 of the first of the customer's sale rows (customer code by
// CustomerCodeKey; credit notes carry none) that carries a number; "0" when
// none does. One number per customer a day, whatever row comes first.
QString TransportDocNumberOfCustomer(const QString& code);

// The number of the customer's transport document of the day that went on
// paper (the register of issued documents) when no row of the day carries
// it any more: a sale of that customer joins that document again. Nothing
// when none was printed, or when another customer's rows carry the number
// now.
std::optional<QString> PrintedTransportDocNumberOfCustomer(const QString& code);

// The number the transport document of the customer shown in the editor
// goes under: the shown row's number when it holds one (a sale's), else the
// number of the customer's sales (the row may be a credit note, whose box
// holds the invoice it refers to, never a document number); empty when the
// customer's document has none yet.
QString CustomerTransportDocNumber(const QString& shownNumber, const QString& customerCode);

// The highest number of field 20 over the day book (0 when none).
qint32 HighestTransportDocNumberOfDay();

// The number a customer without one takes: the higher of the day's highest
// number and the stored last transport number (LastTransportDocNumber), plus
// one, "000". The documents number on through the year, so a day never
// starts again from 001 over numbers printed on earlier days. A number the
// one-party check gives another customer (`customer`: his code, else his
// name), or the register holds as printed on another day, is skipped
// (FirstNumberFreeFor). Nothing when it would pass
// HighestNumberOf(NumberCounter::TransportDoc). The day's row `exceptRow`
// (0: none) is being stored anew: the number it carries now counts only
// as far as another row carries it too.
std::optional<QString> NextTransportDocNumber(const QString& customer = QString(),
                                              int exceptRow = 0);

// The customer's transport-document number of the day as a new or moved
// sale takes it, "000" without the printed mark (a sale that joins the
// document has not been on paper with it): its rows' number, else the one
// its document of the day was printed with. Nothing when it has none.
std::optional<QString> TransportDocNumberOfDay(const QString& customerCode);

// Box 19 := the customer's transport-document number (its rows', else the
// one its document of the day was printed with,
// PrintedTransportDocNumberOfCustomer), or the next one when the customer
// has none yet; the number reaches the counter only as the day's rows carry
// it when the day is saved (SaveDayBookWithTransportNumbers), so a number
// given to a sale that is then deleted or moved leaves no gap. While the last number cannot
// be read, a customer without a number is no reason to refuse the sale: box
// 19 is left empty, the customer waits for a number
// (GiveWaitingTransportNumbers) and the agent is told once, naming the file
// (TransportNumbersWaitingText) once a day opened. False, with
// the boxes and the numbers left as they were, only when a new number would
// pass what the field holds. `exceptRow`: the day's row the boxes are
// stored over (0: a new row), whose number it leaves is free again unless
// another row carries it.
bool AssignTransportDocNumber(EntryBoxes& b, const QString& customerCode, int exceptRow = 0);

// Once the last transport number can be read again (the file put right):
// the sales stored without a number take their customer's number, or the
// next one, customer by customer in the order they were stored; their
// day-list lines are rewritten and the day marked changed. Run before every
// number is given and before the day is saved. True when a number was given.
bool GiveWaitingTransportNumbers();
// "L'ultimo numero di DDT non si legge nel file ...": what the agent is told
// when a sale is stored without a number.
QString TransportNumbersWaitingText();
// A day opened: the next sale stored without a number tells the agent again.
// (The sales waiting are kept by day file: a day closed while the counter
// could not be read and opened again once it can gives them their numbers.)
void TellAgainOfWaitingTransportNumbers();

// The transport-document number of a modified row `row` (the boxes in `b`)
// with automatic numbering on (`autoNumber`): a sale of the row's customer
// keeps its number when it has one; any other sale takes the customer's
// number (or the next); a credit note keeps its box. Without automatic
// numbering, a sale moved to another customer takes that customer's number
// of the day (TransportDocNumberOfDay), or none. The invoice number (box
// 20) is never touched here. False when a new number cannot be given (the
// counter unreadable, or past what the field holds; nothing changed).
bool NumberModifiedRow(EntryBoxes& b, int row, bool autoNumber, bool onlyRow);

// The invoice (or, for a credit note, credit-note) number of the customer's
// document of the open day, for a row added to it or moved to it (`except`:
// the row being moved, left out): the number the customer's other rows of
// that kind carry, or, when none carries one (all of them deleted or moved
// since the document was printed), the number the register of issued
// documents holds for the customer's document of the day. Empty when the
// customer's document has no number yet. A customer has one invoice and one
// credit note a day, and a document keeps the number it was issued with.
QString CustomerDocumentNumberOfDay(const QString& customerCode, bool creditNote, int except = 0);

// What a number typed into the N.Fat box of day-book row `row` will do. A
// customer has one invoice and one credit note a day, so the number goes on
// every row of the customer's document of the row's kind (a credit-note row
// is one with a negative price), written as that kind writes it ("00012",
// "NA012"); an empty box takes the number off them. Refused, with a message
// and nothing returned: a text that is no number (a credit note's "NA..."
// on a sale's row is none either), or a number another
// customer's document of the day carries. Asked first (Cancel the default,
// nothing returned on Cancel): a number printed on an issued document that
// changes or goes, and a number other than the one the row carries at or
// below the last one of its kind as the day's other documents leave it
// (ConfirmTypedDocumentNumber: a number typed wrong for this document does
// not count; refused while that counter's line cannot be read).
struct TypedInvoiceNumber {
    QString text;    // what the rows will carry
    QList<int> rows; // the rows of the document, `row` among them
};
std::optional<TypedInvoiceNumber> PlanTypedInvoiceNumber(const TextTable& book, int row,
                                                         const QString& typed);

// Saves the day book. When the day carries a transport number above the
// stored last one (or another counter waits to be written), the stored
// number is raised to the day's highest and the last-numbers file is
// written with the day file as one group (SaveDayBookWithLastNumbers);
// otherwise the day file alone. The result is the save's (failures are
// reported by the save, and the counter goes back to what it held).
bool SaveDayBookWithTransportNumbers();

// The merge codes of the boxes (box 31): the first three characters of the
// fishing gear, size, physical state, processing, presentation and first
// landing, the whole FAO code and allergens, the zone before its "-", the
// origin before its first blank, each followed by a blank; then "*" and the
// trimmed comment when there is one.
QString MergeCodesOf(const EntryBoxes& b);
void BuildMergeCodes(EntryBoxes& b);

// An account number typed into the editor's account box (the accounts
// numbered by hand), before the line of the boxes is stored: a number that a
// row of the day gives to the line's supplier is that supplier's account
// (the modified row among its lines) and asks nothing (one that another
// supplier's account carries has been refused before, see
// RefuseLineNumbersOfOtherParties); any other at or below the stored last account number asks first
// (ConfirmNumbersAtOrBelowLast, which also refuses while that counter's
// line cannot be read). True when nothing is to be asked or the user chose
// OK; on Cancel the caller changes nothing. The counter is not raised here:
// a typed number is issued, and raises it, when its account is printed.
bool ConfirmAccountNumberOfLine(const EntryBoxes& b);

// The row number a row added now takes: one above the highest number the
// day's rows carry, "0000". Rows deleted leave their numbers unused, so the
// added row never takes the number of a row still in the day, and the
// renumbering puts it after every row typed before it.
QString NextRowNumberOfDay();

// Stores the boxes into row `row` of the day book: an empty reference box
// (12) becomes "-", field 1 keeps the row's number (a row without one, an
// added row, takes NextRowNumberOfDay), fields 2..35 the
// boxes 1..34, a TAB, CR or LF in a box turned into a blank (in the row and
// in the box). The row receives the fields as the day file gives them back
// (ParseDayBookLine: blanks around fields 2..34 dropped, the system's decimal
// character in weight, price and commission), so a stored row equals the
// same row saved and loaded again. The day-list line of the row is
// rewritten, or appended when the list holds row - 1 lines. The row must
// exist; the row-number box takes the number the row is stored with.
// DayBookChanged is the caller's.
void StoreDayBookRow(EntryBoxes& b, int row);

// Appends one empty row for an addition (a day list without lines starts a
// new table of one row) and returns the new row count, which becomes
// DayBookRowCount.
int AppendEmptyDayBookRow();

// Counts one addition (Vals().AddsSinceSave) and tells whether the automatic
// save is due: automatic save on and the count exactly AutoSaveEvery.
bool CountAdditionForAutoSave();

// True when the day holds only the placeholder row (the day list has one
// line and field 2 of row 1 is "Modificare questa riga...", case ignored).
bool IsPlaceholderDay();

// Row `row` becomes the placeholder row ("0001", "Modificare questa
// riga...", the rest empty) and its day-list line is rewritten.
void MakePlaceholderRow(int row);

// "Cancella Tutto": the day book becomes the one placeholder row and the day
// list its one line, selected; the day is marked changed so that the next
// save (or the closing) writes the emptied day.
void ClearWholeDay();

// "OK per salvare <rows> dati immessi...".
QString SaveQuestionText(int rows);
