/*
 * Asks for a credit note's amount and the invoice it refers to, and writes them into the editor's
 * boxes. ShowCreditNoteEntry disables the editor, runs the window and returns whether the entry
 * was written. Inside, eventFilter rules on typed keys with AmountBoxKey and DateBoxKey; Enter in
 * the last box or the OK button leads to Command2_Click, which checks the values, looks the
 * invoice up and asks when it is not found. The editor's boxes are changed only there, after the
 * last check, so cancelling leaves them as they were.
 */
#include "presets/NotaAcc.h"

#include "core/Dates.h"
#include "core/EditorLink.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"
#include "store/EditorBoxes.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/YearLedger.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

int px(int twips) {
    return plat::TwipsToPixels(twips);
}

void unloadCreditNote() {
    UnloadForm<NotaAcc>();
}

void setEditorEnabled(bool enabled) {
    if (QWidget* editor = EditorWindow()) editor->setEnabled(enabled);
}

// The second separator must equal the first: "1/2/26" and "1-2-26" are read, "1/2-26" is not. A
// two-digit year counts from 2000, so "1/2/26" is 1 February 2026, and a day missing from the
// calendar, such as 31/2/26, gives nullopt.
std::optional<QDate> readDate(const QString& text) {
    static const QRegularExpression dmy(
        QStringLiteral("^(\\d{1,2})([/\\-.])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = dmy.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    int year = m.captured(4).toInt();
    if (m.captured(4).size() == 2) year += 2000;
    const QDate d(year, m.captured(3).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

} // namespace

// ---- rules ----------------------------------------------------------------------------------

QString CreditNoteReference(const QString& number, const QString& date) {
    // The long form adds 12 characters to the number and date, the short one 10. Number "12345"
    // with "01/02/2026" would make 27, so the short form is used and makes 25; with "01/02/26" the
    // long form fits exactly.
    const QString full = QStringLiteral("Rif.Fat. ") + number + QStringLiteral(" - ") + date;
    if (full.size() <= 25) return full;
    return QStringLiteral("R.Fat. ") + number + QStringLiteral(" - ") + date;
}

// Undoes CreditNoteReference for both forms: the number lies between the first blank and the first
// hyphen, the date after that hyphen. "Rif.Fat. 123 - 1-2-26" gives "123" and "1-2-26". Without
// room for a number between the two marks, both results are emptied.
void SplitCreditNoteReference(const QString& reference, QString* number, QString* date) {
    const int p = plat::InStr(reference, QStringLiteral(" "));
    const int q = plat::InStr(reference, QStringLiteral("-"));
    if (q - p < 2) {
        number->clear();
        date->clear();
        return;
    }
    *number = plat::Trim(plat::Mid(reference, p + 1, q - p - 1));
    *date = plat::Trim(plat::Mid(reference, q + 1));
}

// Text that is not a finite number counts as 0, and the sign is dropped: "-12" gives 12.
double CreditNoteAmount(const QString& text) {
    double value = 0;
    if (!plat::ToDouble(ToSystemDecimal(plat::Trim(text)), &value) || !std::isfinite(value))
        return 0;
    return std::fabs(value);
}

QString CreditNoteAmountText(double amount) {
    return plat::Format(amount, QStringLiteral("#.00"));
}

bool IsCreditNoteDate(const QString& text) {
    return readDate(text).has_value();
}

// Codes 8 and 13 are Backspace and Enter. Each other character that is not a digit stands for the
// decimal sign: with "12" in the box, both "." and "," give DecimalChar, and once the sign is
// there they are refused.
CreditNoteKey AmountBoxKey(QChar ch, const QString& text) {
    if (ch.isDigit() || ch == QChar(8) || ch == QChar(13)) return CreditNoteKey::Take;
    return text.contains(DecimalChar()) ? CreditNoteKey::Refuse : CreditNoteKey::DecimalChar;
}

CreditNoteKey DateBoxKey(QChar ch) {
    if (ch.isDigit() || ch == QLatin1Char('/') || ch == QChar(8) || ch == QChar(13))
        return CreditNoteKey::Take;
    if (ch == QLatin1Char('i') || ch == QLatin1Char('I')) return CreditNoteKey::Yesterday;
    if (ch == QLatin1Char('o') || ch == QLatin1Char('O')) return CreditNoteKey::Today;
    return CreditNoteKey::Refuse;
}

// Only the year of the date counts, not its day: invoice 12 dated 3/2/2026 is looked for in the
// whole of 2026. The open day's rows, the year's ledger and the issued records are asked in turn,
// and the first match ends the search. A number that is not a positive whole one, such as "12/A",
// or an unreadable date gives false.
bool InvoiceGivenToCustomer(const QString& number, const QString& date, const QString& customerCode,
                            const QString& customerName) {
    bool whole = false;
    const qint32 n = plat::Trim(number).toInt(&whole);
    const std::optional<QDate> d = readDate(date);
    if (!whole || n <= 0 || !d) return false;
    const QString code = customerCode.trimmed(), name = customerName.trimmed();
    // Code or name is enough for a match. Blank values are ruled out first, or a document without
    // a party would match a customer without a code.
    auto isCustomer = [&](const QString& party) {
        const QString p = party.trimmed();
        return !p.isEmpty() && ((!code.isEmpty() && p.compare(code, Qt::CaseInsensitive) == 0) ||
                                (!name.isEmpty() && p.compare(name, Qt::CaseInsensitive) == 0));
    };
    const QString year = QString::number(d->year());
    const bool openYear = YearOfDayKey(Day().DayKey) == year;
    // The open day's rows are in memory, not yet on the disk.
    if (openYear)
        for (const LedgerDocument& doc : DocumentsOfRows(Data().DayBookTable, Day().DayKey))
            if (doc.kind == IssuedKind::Invoice && doc.number == n && isCustomer(doc.party))
                return true;
    const QString yearFolder = JoinPath(Paths().AppFolder, year);
    // The open day has been searched in memory above, so its key is passed as the exception; for
    // another year there is none.
    const QString except = openYear ? Day().DayKey : QString();
    for (const LedgerEntry& e : LedgerEntriesIn(yearFolder, IssuedKind::Invoice, n, n, except))
        if (isCustomer(e.party)) return true;
    const std::map<qint32, IssuedRecord> issued =
        IssuedRecordsOfYear(yearFolder, IssuedKind::Invoice);
    const auto it = issued.find(n);
    return it != issued.end() && isCustomer(it->second.party);
}

QString InvoiceNotGivenQuestion(const QString& number, const QString& date,
                                const QString& customerCode, const QString& customerName) {
    const std::optional<QDate> d = readDate(date);
    const QString code = customerCode.trimmed(), name = customerName.trimmed();
    // With "ABC" and "C01" this reads "ABC (C01)"; when one of them is blank the other stands
    // alone.
    const QString customer = name.isEmpty()   ? code
                             : code.isEmpty() ? name
                                              : name + QStringLiteral(" (") + code + u')';
    return QStringLiteral("La fattura ") + plat::Trim(number) +
           QStringLiteral(" non risulta data a ") + customer +
           QStringLiteral(" nei documenti del ") +
           (d ? QString::number(d->year()) : plat::Trim(date)) + QStringLiteral(".") +
           Vals().NewLine +
           QStringLiteral("OK per tenerla come riferimento, Annulla per correggere il numero.");
}

// ---- the dialog ----------------------------------------------------------------------------

NotaAcc::NotaAcc() {
    registerStateReset(&unloadCreditNote);
    setObjectName(QStringLiteral("NotaAcc"));
    setWindowTitle(QStringLiteral("Nota di Accredito"));
    setFixedSize(px(6000), px(2760));

    static const char* const kCaptions[3] = {
        "Importo  da accreditare ", "Numero Fattura di Riferimento", "del (data gg/mm/yy)"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kCaptions[i]), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setGeometry(px(120), px(150 + 480 * i), px(3000), px(315));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label1[size_t(i)] = label;
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setGeometry(px(3240), px(120 + 480 * i), px(1455), px(375));
        box->installEventFilter(this);
        Text1[size_t(i)] = box;
    }
    QFont amountFont = Text1[0]->font();
    amountFont.setBold(true);
    Text1[0]->setFont(amountFont);
    Text1[0]->setAlignment(Qt::AlignRight);

    Command11 = new QPushButton(QStringLiteral("+"), this);
    Command11->setObjectName(QStringLiteral("Command11"));
    Command11->setGeometry(px(4800), px(1080), px(405), px(375));
    Command12 = new QPushButton(QStringLiteral("-"), this);
    Command12->setObjectName(QStringLiteral("Command12"));
    Command12->setGeometry(px(5265), px(1080), px(405), px(375));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(px(4800), px(120), px(1080), px(855));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Command2 = new QPushButton(QStringLiteral("&OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(px(1365), px(1800), px(1575), px(495));
    Command1 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(px(3060), px(1800), px(1575), px(495));
    for (QPushButton* b : {Command2, Command1, Command11, Command12})
        b->setAutoDefault(false);

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });

    // Loading.
    CenterForm(this);
    Label2->setText(QStringLiteral("data:\ni = ieri\no = oggi"));
    const QLineEdit* price = EditorBox(box::Price);
    Text1[0]->setText(CreditNoteAmountText(CreditNoteAmount(price ? price->text() : QString())));
    Text1[0]->setFocus();
}

// Replaces whatever the number and date boxes hold; both end up empty when the reference box is
// missing or its text cannot be split.
void NotaAcc::ShowReferenceOfShownNote() {
    QString number, date;
    if (const QLineEdit* reference = EditorBox(box::AccountReference))
        SplitCreditNoteReference(reference->text(), &number, &date);
    Text1[1]->setText(number);
    Text1[2]->setText(date);
}

void NotaAcc::enterBox(int i) {
    Text1[size_t(i)]->setFocus();
    // Selected whole, so the next typed character replaces the old text.
    Text1[size_t(i)]->selectAll();
}

void NotaAcc::Command2_Click() {
    // The question below is the agent's to answer: the keys typed on before
    // it is on the screen wait for it to be answered.
    const plat::KeysHeld keys(plat::TypedAhead::AfterWhatOpens);
    // A refusal below returns with the editor still disabled, since this window stays open;
    // ShowCreditNoteEntry enables it after the close.
    setEditorEnabled(false);
    const double amount = CreditNoteAmount(Text1[0]->text());
    const QString number = plat::Trim(Text1[1]->text());
    const QString date = Text1[2]->text();
    // Five characters are the most that fit: 7 for the short prefix, 5, 3 for " - " and 10 for a
    // full date make CreditNoteReference's 25.
    if (number.size() > 5) {
        Text1[1]->clear();
        return;
    }
    if (!IsCreditNoteDate(date)) {
        Text1[2]->clear();
        return;
    }
    const QLineEdit* code = EditorBox(box::CustomerCode);
    const QLineEdit* name = EditorBox(box::CustomerName);
    const QString customerCode = code ? code->text() : QString();
    const QString customerName = name ? name->text() : QString();
    // Tested from left to right: without a number, or with both customer boxes blank, neither the
    // search nor the question runs and the note is accepted.
    if (!number.isEmpty() &&
        !(customerCode.trimmed().isEmpty() && customerName.trimmed().isEmpty()) &&
        !InvoiceGivenToCustomer(number, date, customerCode, customerName) &&
        plat::MsgBox(InvoiceNotGivenQuestion(number, date, customerCode, customerName),
                     plat::vbOKCancel + plat::vbQuestion) != plat::vbOK) {
        // Back to the number; what was typed on before the question was
        // answered belonged to a note that is not written.
        plat::KeysHeld::DropTypedAhead();
        enterBox(1);
        return;
    }
    const QString reference = CreditNoteReference(number, date);
    // The reference goes into two boxes, and the invoice number box gets the credit note's row
    // prefix in place of a number.
    const std::pair<int, QString> writes[] = {
        {box::Price, CreditNoteAmountText(amount)},
        {box::AccountReference, reference},
        {box::TransportDocNumber, reference},
        {box::InvoiceNumber, RowPrefixOf(IssuedKind::CreditNote)}};
    for (const auto& [k, text] : writes)
        if (QLineEdit* box = EditorBox(k)) box->setText(text);
    setEditorEnabled(true);
    // Set before close(), because ShowCreditNoteEntry asks for the result once the window has
    // closed.
    written_ = true;
    close();
}

void NotaAcc::Command1_Click() {
    close();
}

void NotaAcc::keyPressEvent(QKeyEvent* e) {
    // The event filter lets Escape through to the line edit, which passes it on to here.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Command1_Click();
        return;
    }
    Form::keyPressEvent(e);
}

void NotaAcc::Command11_Click() {
    // A short date (1/2/26) steps from the day it reads as, written in full.
    if (const std::optional<QDate> d = readDate(Text1[2]->text())) {
        QString next;
        // 28/2/26 becomes "01/03/2026". The month is "MM" for Qt, where "mm" means minutes, but
        // "mm" in the layout NextDayText takes.
        NextDayText(d->toString(QStringLiteral("dd/MM/yyyy")), next, QStringLiteral("dd/mm/yyyy"));
        Text1[2]->setText(next);
    }
}

void NotaAcc::Command12_Click() {
    if (const std::optional<QDate> d = readDate(Text1[2]->text())) {
        QString previous;
        PreviousDayText(d->toString(QStringLiteral("dd/MM/yyyy")), previous,
                        QStringLiteral("dd/mm/yyyy"));
        Text1[2]->setText(previous);
    }
}

// True swallows the event, false lets the box handle it. Keys are turned into one character first,
// so Enter and Backspace reach the rules as 13 and 8.
bool NotaAcc::eventFilter(QObject* watched, QEvent* event) {
    int box = -1;
    for (int i = 0; i < 3; ++i)
        if (watched == Text1[size_t(i)]) box = i;
    if (box < 0) return Form::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonDblClick) {
        Text1[2]->setText(Day().DayDateText);
        return true;
    }
    if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
    const auto* ke = static_cast<QKeyEvent*>(event);
    QChar ch;
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
        ch = QChar(13);
    else if (ke->key() == Qt::Key_Backspace)
        ch = QChar(8);
    else if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab ||
             ke->key() == Qt::Key_Delete || ke->key() == Qt::Key_Escape || ke->text().isEmpty())
        return false; // no typed character: the box's own movement and editing
    else
        ch = ke->text().at(0);

    // Enter walks from amount to number to date and then confirms; box does not change on the way,
    // so one press makes one step.
    if (ch == QChar(13)) {
        if (box == 0) enterBox(1);
        if (box == 1) enterBox(2);
        if (box == 2) Command2_Click();
        return true;
    }
    // The number box takes whatever is typed; its length is checked in Command2_Click.
    if (box == 1) return false;
    if (box == 0) {
        switch (AmountBoxKey(ch, Text1[0]->text())) {
        case CreditNoteKey::Take:
            return false;
        case CreditNoteKey::DecimalChar:
            Text1[0]->insert(DecimalChar());
            return true;
        default:
            return true;
        }
    }
    switch (DateBoxKey(ch)) {
    case CreditNoteKey::Take:
        return false;
    case CreditNoteKey::Yesterday: {
        // The day before the open day, not before the computer's date or the one in the box.
        QString yesterday;
        PreviousDayText(Day().DayDateText, yesterday, QStringLiteral("dd/mm/yyyy"));
        Text1[2]->setText(yesterday);
        return true;
    }
    case CreditNoteKey::Today:
        Text1[2]->setText(Day().DayDateText);
        return true;
    default:
        return true;
    }
}

bool ShowCreditNoteEntry(CreditNoteLine line) {
    setEditorEnabled(false);
    // The invoice a credit note shown in the editor refers to is the one to
    // correct; a new line's reference is its own, never the one the line
    // before left in the boxes.
    if (line == CreditNoteLine::ShownNote) TheForm<NotaAcc>().ShowReferenceOfShownNote();
    // Keys typed in the instant the window opens are the amount's: the
    // editor's window hands them on rather than dropping them.
    plat::ShowModal(&TheForm<NotaAcc>(), plat::ModalInput::PassedOn);
    // Read before UnloadForm discards the window with its answer; a window already gone counts as
    // not written.
    const bool written = FormLoaded<NotaAcc>() && TheForm<NotaAcc>().Written();
    UnloadForm<NotaAcc>();
    // Also covers cancelling, where Command2_Click has not enabled the editor again.
    setEditorEnabled(true);
    return written;
}
