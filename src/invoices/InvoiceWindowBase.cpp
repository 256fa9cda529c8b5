#include "invoices/InvoiceWindowBase.h"

#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "invoices/DocumentListModes.h"
#include "invoices/InvoiceBatch.h"
#include "notes/NotesState.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/DayBookSort.h"
#include "store/FormBusy.h"
#include "store/RecordFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

InvoiceWindowBase::InvoiceWindowBase() {
    KeyPreview = true;
    FixedSizeWhileShown = true;
}

// ---- opening and closing -----------------------------------------------------------

bool InvoiceWindowBase::loadEntries() {
    numbersAtOpening_ = DocumentNumbersOfRows(Data().DayBookTable);
    ListaTitolo->clear();
    ListaTitolo->addItem(DocumentListHeader());
    ListaTitolo->setEnabled(false);
    ListaTitolo->setCurrentRow(-1);
    Combo2->clear();
    Combo2->addItems(
        {QStringLiteral("1 copia"), QStringLiteral("2 copie"), QStringLiteral("3 copie")});
    Combo2->setCurrentIndex(0);
    customerBox()->setEnabled(false);
    dateBox()->setFocusPolicy(Qt::NoFocus);
    NoteVals().NoteSupplierCode.clear();

    SortDayBook(DayField::CustomerName, false);
    InvoiceEntries = BuildDocumentEntries(Data().DayBookTable, DocumentKind::Invoice);
    fillList(MList2, InvoiceEntries);
    CreditNoteEntries = BuildDocumentEntries(Data().DayBookTable, DocumentKind::CreditNote);
    fillList(ListNA, CreditNoteEntries);
    if (MList2->count() == 0 && ListNA->count() == 0) {
        plat::MsgBox(QStringLiteral(" nulla da fare...."), plat::vbInformation);
        Form_Unload();
        return false;
    }
    return true;
}

void InvoiceWindowBase::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    SetFormBusy(this, false);
    SortDocumentLists(EntryField::Number);
    bool numbersLeftOut = false;
    CloseDocumentLists(InvoiceEntries, CreditNoteEntries, outcomes_, &numbersLeftOut);
    const bool written = writeWindowSettings();
    ShowInvoiceWindowClosingMessages(written, numbersLeftOut,
                                     NumbersGivenNotSaved(Data().DayBookTable, numbersAtOpening_));
    SetFormBusy(this, true);
}

void InvoiceWindowBase::Form_QueryUnload(bool& cancel) {
    cancel = false;
    Form_Unload();
}

QStringList InvoiceWindowBase::NumbersToWriteOnClosing() const {
    return ListNumbersNotInTheDay(Data().DayBookTable, InvoiceEntries, CreditNoteEntries,
                                  outcomes_);
}

bool InvoiceWindowBase::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        close();
        return true;
    }
    if (keyCode == plat::vbKeyF8) {
        MList2->setFocus();
        StepInvoiceList(*this, false);
        return true;
    }
    if (keyCode == plat::vbKeyF9) {
        StepInvoiceList(*this, true);
        return true;
    }
    return false;
}

bool InvoiceWindowBase::eventFilter(QObject* watched, QEvent* event) {
    DocumentListEvent(*this, watched, event);
    if (AgentMovedFocus(event)) {
        if (watched == MList2 && MList2->isVisible()) ShowInvoiceMode();
        if (watched == ListNA && ListNA->isVisible()) ShowCreditNoteMode();
    }
    return Form::eventFilter(watched, event);
}

// ---- lists and modes ---------------------------------------------------------------

void InvoiceWindowBase::fillList(QListWidget* list, const TextTable& entries) {
    FillDocumentList(list, entries);
}

void InvoiceWindowBase::showFirstEntry() {
    if (MList2->count() > 0) {
        selectFirst(MList2);
        ShowInvoiceMode();
    } else {
        selectFirst(ListNA);
        ShowCreditNoteMode();
    }
}

void InvoiceWindowBase::selectFirst(QListWidget* list) {
    SelectFirstDocument(*this, list);
}

QString InvoiceWindowBase::chosenCode(const QListWidget* list, const TextTable& entries) const {
    const int row = list->currentRow() + 1;
    return row >= 1 && row <= entries.rowCount() ? entries(EntryField::Code, row).trimmed()
                                                 : QString();
}

void InvoiceWindowBase::selectCode(QListWidget* list, const TextTable& entries,
                                   const QString& code) {
    const int row = code.isEmpty() ? 0 : EntryOfCustomer(entries, code);
    if (row < 1 || row > list->count()) {
        selectFirst(list);
        return;
    }
    list->setCurrentRow(row - 1);
}

void InvoiceWindowBase::MList2_Click() {
    InvoiceListClicked(*this);
}

void InvoiceWindowBase::ListNA_Click() {
    CreditNoteListClicked(*this);
}

void InvoiceWindowBase::ShowInvoiceMode() {
    ShowInvoiceListMode(*this);
}

void InvoiceWindowBase::ShowCreditNoteMode() {
    ShowCreditNoteListMode(*this);
}

void InvoiceWindowBase::SortDocumentLists(int column) {
    SortDocumentListsOf(*this, column);
}

// ---- corrections and references ------------------------------------------------------

void InvoiceWindowBase::ModificaFAT_Click() {
    correctEntry(DocumentKind::Invoice);
}

void InvoiceWindowBase::ModificaNA_Click() {
    correctEntry(DocumentKind::CreditNote);
}

void InvoiceWindowBase::correctEntry(DocumentKind kind) {
    const bool invoice = kind == DocumentKind::Invoice;
    CorrectSelectedEntry(invoice ? MList2 : ListNA, invoice ? InvoiceEntries : CreditNoteEntries,
                         kind, referenceBox(), numberBox());
}

void InvoiceWindowBase::MenuAggiungiDataDDT_Click() {
    AddDayDateToInvoiceReferences();
}

void InvoiceWindowBase::AddDayDateToInvoiceReferences() {
    AddDateToReferences(InvoiceEntries, Day().DayDateText);
    fillList(MList2, InvoiceEntries);
}

void InvoiceWindowBase::MenuTogliDataDDT_Click() {
    RemoveDatesFromInvoiceReferences();
}

void InvoiceWindowBase::RemoveDatesFromInvoiceReferences() {
    RemoveDateFromReferences(InvoiceEntries);
    fillList(MList2, InvoiceEntries);
}

// ---- numbering -----------------------------------------------------------------------

void InvoiceWindowBase::MenuNumAuto_Click() {
    NumberInvoiceList();
}

void InvoiceWindowBase::NumberInvoiceList() {
    if (MList2->count() == 0) return;
    const QString chosen = chosenCode(MList2, InvoiceEntries);
    if (NumberInvoiceEntries(InvoiceEntries, [this] { SortDocumentLists(EntryField::Code); })) {
        fillList(MList2, InvoiceEntries);
        fillList(ListNA, CreditNoteEntries);
        selectFirst(MList2);
    } else {
        // Cancelled: the list stays on the customer the agent had chosen.
        selectCode(MList2, InvoiceEntries, chosen);
    }
    ShowInvoiceMode();
    SetFormBusy(this, true);
}

void InvoiceWindowBase::MenuAutoNA_Click() {
    NumberCreditNoteList();
}

void InvoiceWindowBase::NumberCreditNoteList() {
    if (ListNA->count() == 0) return;
    const QString chosen = chosenCode(ListNA, CreditNoteEntries);
    if (NumberCreditNoteEntries(CreditNoteEntries,
                                [this] { SortDocumentLists(EntryField::Code); })) {
        fillList(MList2, InvoiceEntries);
        fillList(ListNA, CreditNoteEntries);
        selectFirst(ListNA);
    } else {
        selectCode(ListNA, CreditNoteEntries, chosen);
    }
    ShowCreditNoteMode();
    SetFormBusy(this, true);
}

void InvoiceWindowBase::MenuNumeraTutto_Click() {
    NumberBothLists();
}

void InvoiceWindowBase::NumberBothLists() {
    if (MList2->count() + ListNA->count() == 0) return;
    if (!NumberAllEntries(InvoiceEntries, CreditNoteEntries, [this] { sortListsByCode(); })) return;
    fillList(MList2, InvoiceEntries);
    fillList(ListNA, CreditNoteEntries);
    showAfterNumberingAll();
    SetFormBusy(this, true);
}

void InvoiceWindowBase::MenuZepa2_Click() {
    ClearListNumbers();
}

void InvoiceWindowBase::ClearListNumbers() {
    if (MList2->count() + ListNA->count() == 0) return;
    SetFormBusy(this, false);
    const NumberingCancel done =
        CancelDocumentNumbering(Data().DayBookTable, InvoiceEntries, CreditNoteEntries);
    if (done == NumberingCancel::Refused) {
        SetFormBusy(this, true);
        return;
    }
    fillList(MList2, InvoiceEntries);
    fillList(ListNA, CreditNoteEntries);
    showFirstEntry();
    if (done == NumberingCancel::NotSaved)
        plat::MsgBox(QStringLiteral("Il file del giorno non è stato salvato."),
                     plat::vbExclamation);
    SetFormBusy(this, true);
}

// ---- printing ------------------------------------------------------------------------

void InvoiceWindowBase::MList2_DblClick() {
    printChosen(DocumentKind::Invoice);
}

void InvoiceWindowBase::ListNA_DblClick() {
    printChosen(DocumentKind::CreditNote);
}

void InvoiceWindowBase::printChosen(DocumentKind kind) {
    const bool invoice = kind == DocumentKind::Invoice;
    QListWidget* list = invoice ? MList2 : ListNA;
    if (list->count() == 0 || list->currentRow() < 0) return;
    if (!readyToPrintOne()) return;
    // The document chosen, by its customer: what the question names is what
    // prints, whatever the list does meanwhile.
    const TextTable& entries = invoice ? InvoiceEntries : CreditNoteEntries;
    const int row = list->currentRow() + 1;
    const QString code = entries(EntryField::Code, row).trimmed();
    // Everything that would refuse the print is told before the question: a
    // document that cannot be made (no number, a customer the registry
    // lacks, a row that cannot be used) and another customer's number.
    if (const QString why = DocumentRefusal(Data().DayBookTable, entries, row, kind);
        !why.isEmpty()) {
        plat::MsgBox(why, plat::vbExclamation);
        return;
    }
    if (!RefuseListNumbersOfOtherParties(InvoiceEntries, CreditNoteEntries, kind, code)) return;
    // The question names the document and what the print does to the
    // printer: OK, its default, prints it. Nothing changes before.
    if (plat::MsgBox(PrintOneDocumentQuestion(entries, row, kind, singlePrintOrientation()),
                     plat::vbOKCancel + plat::vbInformation) != plat::vbOK)
        return;
    printOneDocument(kind, entries, code);
    SetFormBusy(this, true);
    plat::MsgBox(invoice ? QStringLiteral("Pronto per nuova operazione....")
                         : QStringLiteral("Pronto per nuova operazione..."),
                 plat::vbInformation);
}

void InvoiceWindowBase::Command3_Click() {
    PrintAllDocuments();
}

void InvoiceWindowBase::PrintAllDocuments() {
    if (MList2->count() + ListNA->count() == 0) {
        plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
        return;
    }
    if (!Tutte->isChecked()) {
        refusingOneAtATime();
        plat::MsgBox(
            QStringLiteral("per stampare un documento alla volta fare doppio click sulla lista..."),
            plat::vbExclamation);
        return;
    }
    // Every check of the run comes before its question.
    for (DocumentKind kind : {DocumentKind::Invoice, DocumentKind::CreditNote}) {
        const bool invoice = kind == DocumentKind::Invoice;
        if ((invoice ? MList2 : ListNA)->count() > 0 &&
            FirstUnnumberedEntry(invoice ? InvoiceEntries : CreditNoteEntries) > 0) {
            plat::MsgBox(UnnumberedDocumentsText(kind), plat::vbExclamation);
            SetFormBusy(this, true);
            return;
        }
    }
    if (!runChecksOfWindow()) return;
    // A number of another customer's document is refused before anything
    // is asked.
    if (!RefuseListNumbersOfOtherParties(InvoiceEntries, CreditNoteEntries)) {
        SetFormBusy(this, true);
        return;
    }
    printRun();
}
