#include "invoices/InvoiceWindowFlows.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Startup.h"
#include "notes/MarketExport.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/RecordFields.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

const QString CRLF = QStringLiteral("\r\n");

NumberCounter counterFor(DocumentKind kind) {
    return kind == DocumentKind::Invoice ? NumberCounter::Invoice : NumberCounter::CreditNote;
}

QString kindNoun(DocumentKind kind) {
    return kind == DocumentKind::Invoice ? QStringLiteral("della fattura")
                                         : QStringLiteral("della nota di accredito");
}

} // namespace

bool NumberInvoiceEntries(TextTable& invoices, const std::function<void()>& sortByCode) {
    NumberRequest request;
    request.counter = NumberCounter::Invoice;
    request.count = EntryCount(invoices);
    request.prompt = QStringLiteral("immettere il numero della prima fattura di oggi... ");
    request.title = QStringLiteral("Numerazione Automatica Fatture");
    const std::optional<qint32> first = AskFirstNumber(request);
    if (!first) return false;
    if (sortByCode) sortByCode();
    NumberInvoices(invoices, *first);
    return true;
}

bool NumberCreditNoteEntries(TextTable& creditNotes, const std::function<void()>& sortByCode) {
    NumberRequest request;
    request.counter = NumberCounter::CreditNote;
    request.count = EntryCount(creditNotes);
    request.prompt = QStringLiteral("immettere il numero della nota di accredito di oggi... ");
    request.title = QStringLiteral("Numerazione Automatica Note di Accredito");
    request.highest = kHighestCreditNoteNumber;
    const std::optional<qint32> first = AskFirstNumber(request);
    if (!first) return false;
    if (sortByCode) sortByCode();
    NumberCreditNotes(creditNotes, *first);
    return true;
}

EntryCorrection CorrectDocumentEntry(TextTable& dayBook, TextTable& entries, int row,
                                     DocumentKind kind, const QString& typedReference,
                                     const QString& typedNumber, QString* number) {
    const bool invoice = kind == DocumentKind::Invoice;
    const QString normalised =
        invoice ? NormalisedInvoiceNumber(typedNumber) : NormalisedCreditNoteNumber(typedNumber);
    if (number) *number = normalised;
    if (row < 1 || row > EntryCount(entries)) return EntryCorrection::Unchanged;
    const QString reference = typedReference.trimmed();
    const bool numberChanged =
        entries(EntryField::Number, row).trimmed().compare(normalised, Qt::CaseInsensitive) != 0;
    const bool referenceChanged =
        entries(EntryField::Reference, row).compare(reference, Qt::CaseInsensitive) != 0;
    if (!numberChanged && !referenceChanged) return EntryCorrection::Unchanged;
    if (numberChanged) {
        if (const int other = EntryWithNumber(entries, normalised, row); other > 0) {
            plat::MsgBox(QStringLiteral("Il numero ") + normalised + QStringLiteral(" è già ") +
                             kindNoun(kind) + QStringLiteral(" del cliente ") +
                             entries(EntryField::Code, other).trimmed() + QStringLiteral(" (") +
                             entries(EntryField::Name, other).trimmed() + QStringLiteral(")") +
                             CRLF + QStringLiteral("La correzione non è stata fatta."),
                         plat::vbExclamation);
            return EntryCorrection::Refused;
        }
        const std::optional<qint32> value = DocumentNumberValue(normalised);
        if (value && *value > 0 && !ConfirmNumbersAtOrBelowLast(counterFor(kind), *value, *value))
            return EntryCorrection::Refused;
    }
    entries(EntryField::Reference, row) = reference;
    entries(EntryField::Number, row) = normalised;
    WriteBackDocumentEntry(dayBook, entries, row, kind);
    Data().DayBookChanged = true;
    return EntryCorrection::Changed;
}

void CorrectSelectedEntry(QListWidget* list, TextTable& entries, DocumentKind kind,
                          QLineEdit* referenceBox, QLineEdit* numberBox) {
    const int p = list->currentRow();
    if (list->count() == 0 || p < 0) return;
    QString number;
    const EntryCorrection done =
        CorrectDocumentEntry(Data().DayBookTable, entries, p + 1, kind, referenceBox->text(),
                             numberBox->text(), &number);
    if (done == EntryCorrection::Refused) {
        numberBox->setText(entries(EntryField::Number, p + 1));
        return;
    }
    numberBox->setText(number);
    if (done == EntryCorrection::Changed)
        list->item(p)->setText(FormatDocumentEntry(entries, p + 1));
}

bool RecordIssuedDocument(TextTable& dayBook, const QList<int>& dayRows, DocumentKind kind,
                          const QString& number, bool save) {
    MarkDocumentRows(dayBook, dayRows, number);
    Data().DayBookChanged = true;
    if (const std::optional<qint32> value = DocumentNumberValue(number))
        RecordIssuedNumber(counterFor(kind), *value);
    return !save || SaveDayBook();
}

bool CancelDocumentNumbering(TextTable& dayBook, TextTable& invoices, TextTable& creditNotes) {
    for (TextTable* entries : {&invoices, &creditNotes})
        for (int r = 1; r <= EntryCount(*entries); ++r)
            (*entries)(EntryField::Number, r).clear();
    for (int r = 1; r <= dayBook.rowCount(); ++r)
        dayBook(DayField::InvoiceNumber, r).clear();
    Data().DayBookChanged = true;
    return SaveDayBook();
}

void WarnAboutMarketExport() {
    SayMarketExportOutOfDate(QStringLiteral("è stato fatto prima delle fatture: dopo la "
                                            "fatturazione rifare l'esportazione per il mercato."));
}

void CloseDocumentLists(const TextTable& invoices, const TextTable& creditNotes,
                        const DocumentOutcomes& outcomes) {
    SortDayBook(DayField::CustomerCode, false);
    WriteBackAllDocumentEntries(Data().DayBookTable, invoices, creditNotes, outcomes);
    if (const auto last = HighestEntryNumber(invoices, outcomes, DocumentKind::Invoice))
        RecordIssuedNumber(NumberCounter::Invoice, *last);
    if (const auto last = HighestEntryNumber(creditNotes, outcomes, DocumentKind::CreditNote))
        RecordIssuedNumber(NumberCounter::CreditNote, *last);
    RenumberDayBook(true);
}

void ShowInvoiceWindowClosingMessages(bool settingsWritten) {
    if (!settingsWritten)
        plat::MsgBox(QStringLiteral("Le impostazioni della finestra non sono state salvate in ") +
                         Paths().SettingsFilePath,
                     plat::vbExclamation);
    plat::MsgBox(QStringLiteral("Per salvare i numeri di fattura \r\n") +
                     QStringLiteral("salvare i dati prima di chiudere il programma."),
                 plat::vbInformation);
}
