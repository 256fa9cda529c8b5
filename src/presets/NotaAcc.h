#pragma once
// Credit-note entry: the dialog NotaAcc ("Nota di Accredito") asks for the
// amount to credit and the number and date of the invoice credited, and
// writes them into the day-book editor's boxes: the price Text1(7), the
// reference of the account Text1(12), the transport-document number Text1(19)
// (both the invoice reference) and the invoice number Text1(20) ("NA").
//
// "oggi" and "ieri" in the date box are the open day of the day book
// (Day().DayDateText) and the day before it, not the computer's date.

#include "core/EditorLink.h"
#include "core/Form.h"

#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// ---- rules ----------------------------------------------------------------------------

// "Rif.Fat. <number> - <date>", or "R.Fat. <number> - <date>" when the first
// form is longer than 25 characters.
QString CreditNoteReference(const QString& number, const QString& date);

// The invoice number and date of a reference the dialog wrote: the text
// between the first blank and the first "-", and the text after that "-",
// each without blanks around it; both empty when the "-" does not stand at
// least two places after the blank.
void SplitCreditNoteReference(const QString& reference, QString* number, QString* date);

// A number text read without its sign (the system's decimal character; a
// foreign one counts as it); 0 for a text that is not a number.
double CreditNoteAmount(const QString& text);
// The amount as "#.00": two decimals, the system's decimal character, no
// digit before it when the whole part is 0.
QString CreditNoteAmountText(double amount);

// True when the date box's text reads as a date: day, month and year (two
// or four digits) separated by "/", "-" or "." (two-digit years are
// 2000-2099), and that day exists.
bool IsCreditNoteDate(const QString& text);

// What a typed character does in the amount box (`text` its text so far) and
// in the date box.
enum class CreditNoteKey { Take, Refuse, DecimalChar, Yesterday, Today };
CreditNoteKey AmountBoxKey(QChar ch, const QString& text);
CreditNoteKey DateBoxKey(QChar ch);

// Whether the documents of the year of the invoice date `date` (a date the
// dialog takes) gave invoice `number` to the customer (code, else name):
// the open day's rows, the year's other day files and its register. A number
// that is no whole number was given to nobody.
bool InvoiceGivenToCustomer(const QString& number, const QString& date, const QString& customerCode,
                            const QString& customerName);

// The question asked when it was not: it names the number, the customer and
// the year.
QString InvoiceNotGivenQuestion(const QString& number, const QString& date,
                                const QString& customerCode, const QString& customerName);

// ---- the dialog ------------------------------------------------------------------------

class NotaAcc : public Form {
    Q_OBJECT
public:
    NotaAcc();

    std::array<QLineEdit*, 3> Text1{}; // amount, invoice number, invoice date
    std::array<QLabel*, 3> Label1{};
    QLabel* Label2 = nullptr;         // "data: / i = ieri / o = oggi"
    QPushButton* Command2 = nullptr;  // "&OK"
    QPushButton* Command1 = nullptr;  // "&Annulla"
    QPushButton* Command11 = nullptr; // "+": the date one day later
    QPushButton* Command12 = nullptr; // "-": the date one day earlier

    void Command2_Click(); // OK
    void Command1_Click(); // Annulla
    void Command11_Click();
    void Command12_Click();
    // True once OK has written the editor's boxes.
    bool Written() const { return written_; }
    // The number and date boxes take the invoice of the reference the
    // editor's boxes hold (a credit note of the day shown, to correct).
    void ShowReferenceOfShownNote();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc is "&Annulla", as in every other dialog with a cancel button.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Box i takes the focus with its text selected, so that typing
    // replaces it.
    void enterBox(int i);
    bool written_ = false;
};

// The editor's price box Text1(7), key "-": shows NotaAcc modally with the
// editor window disabled around it, and discards it. The keys typed while it
// opens, before the window manager hands it the keyboard, reach it in order. True when the dialog
// wrote the boxes: the price box then holds the amount without sign, and the
// editor puts the "-" of the credit note in front of it; false after
// "&Annulla" or closing (nothing written). With `line` ShownNote the
// number and date boxes open with the invoice the editor's reference box
// names; a new line's open empty.
bool ShowCreditNoteEntry(CreditNoteLine line);
