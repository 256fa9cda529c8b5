/*
 * Drives an invoice window over two entry tables, InvoiceEntries and CreditNoteEntries, each
 * mirrored by a list widget whose row r stands for entry r + 1. The controls are wired first; then
 * loadEntries builds both tables from the day book and, only if it returns true, showLoadedEntries
 * puts them on show. Clicks, keys and menu entries end in small methods that pick the list and
 * table of one document kind and pass them to free functions. Code that changes a table refills
 * its list afterwards, so that the two stay in step. Form_Unload closes the lists once, using the
 * outcomes and the numbers remembered from the opening.
 */
#include "invoices/InvoiceWindowBase.h"

#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/WindowHelpers.h"
#include "invoices/DocumentListModes.h"
#include "invoices/InvoiceBatch.h"
#include "notes/NotesState.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "settings/SettingsWindows.h"
#include "store/DayBookSort.h"
#include "store/FormBusy.h"
#include "store/RecordFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>

// Auto-default is turned off because Qt turns it on for buttons inside a dialog, where Enter
// pressed in another field could then press the button.
QPushButton* CommandButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

// The menu owns the action it creates, so the pointer returned is for connecting and must not be
// deleted by the caller.
QAction* MenuEntry(QMenu* menu, const char* name, const QString& caption) {
    return Named(menu->addAction(caption), name);
}

// The title line and both lists share this one fixed-pitch font, which keeps the header's columns
// above those of the rows. At 96 dots per inch 8.25 points are 11 pixels (8.25 x 96 / 72).
QFont DocumentListFont() {
    QFont font(plat::PrinterFontFamily(QStringLiteral("Courier New")));
    font.setPointSizeF(8.25);
    font.setBold(false);
    return font;
}

// KeyPreview lets the form see a key before the focused control does; Form_KeyDown relies on it
// for Escape, F8 and F9.
InvoiceWindowBase::InvoiceWindowBase() {
    KeyPreview = true;
    FixedSizeWhileShown = true;
}

// ---- controls ---------------------------------------------------------------------

void InvoiceWindowBase::buildMenuBar() {
    // Every action must exist before the connections at the end of this method, which use the
    // member pointers. The entries under Mostra, Esclusi and the two help entries are only created
    // here: this method connects no handler to them.
    menuBar = Named(new QMenuBar(this), "menuBar");
    MenuMenu = Named(menuBar->addMenu(QStringLiteral("&Menu")), "MenuMenu");
    MenuPF = MenuEntry(MenuMenu, "MenuPF", QStringLiteral("Personalizza Fatture"));
    MenuPreferenza = MenuEntry(MenuMenu, "MenuPreferenza", QStringLiteral("Preferenze"));
    MenuStampante = MenuEntry(MenuMenu, "MenuStampante", QStringLiteral("Stampante"));
    MenuModifica = Named(menuBar->addMenu(QStringLiteral("ModificaDDT")), "MenuModifica");
    MenuAggiungiDataDDT =
        MenuEntry(MenuModifica, "MenuAggiungiDataDDT", QStringLiteral("Aggiungi la data al DDT "));
    MenuTogliDataDDT =
        MenuEntry(MenuModifica, "MenuTogliDataDDT", QStringLiteral("Togli la data al DDT "));
    MenuNum = Named(menuBar->addMenu(QStringLiteral("Numerazione")), "MenuNum");
    MenuNumeraTutto = MenuEntry(MenuNum, "MenuNumeraTutto", QStringLiteral("Numera Tutto"));
    MenuNumAuto = MenuEntry(MenuNum, "MenuNumAuto", QStringLiteral("Numerasolo Fatture"));
    MenuAutoNA = MenuEntry(MenuNum, "MenuAutoNA", QStringLiteral("Numera solo Note di Credito"));
    MenuZepa2 = MenuEntry(MenuNum, "MenuZepa2", QStringLiteral("Annulla Numerazione"));
    MenuMostra = Named(menuBar->addMenu(QStringLiteral("Mostra")), "MenuMostra");
    MenuMostraFat = MenuEntry(MenuMostra, "MenuMostraFat", QStringLiteral("Fatture e Note"));
    MenuMostraReport =
        MenuEntry(MenuMostra, "MenuMostraReport", QStringLiteral("Report Fatture e NaC"));
    MenuEsclusi = Named(menuBar->addAction(QStringLiteral("Esclusi")), "MenuEsclusi");
    menuaiuto1 = Named(menuBar->addMenu(QStringLiteral("Aiuto")), "menuaiuto1");
    MenuAiuto = MenuEntry(menuaiuto1, "MenuAiuto", QStringLiteral("Istruzioni"));
    MenuAiuto2 = MenuEntry(menuaiuto1, "MenuAiuto2", QStringLiteral("Istruzioni Stampa"));

    // The first three entries open windows that need nothing from this one, so their lambdas
    // capture nothing. The others capture this; passing this as the context as well makes Qt drop
    // the connections when the window is destroyed.
    connect(MenuPF, &QAction::triggered, this, [] { ShowInvoiceFooterTexts(); });
    connect(MenuPreferenza, &QAction::triggered, this, [] { ShowPreferences(); });
    connect(MenuStampante, &QAction::triggered, this,
            [] { ChoosePrinter(QStringLiteral("stampante")); });
    connect(MenuAggiungiDataDDT, &QAction::triggered, this,
            [this] { MenuAggiungiDataDDT_Click(); });
    connect(MenuTogliDataDDT, &QAction::triggered, this, [this] { MenuTogliDataDDT_Click(); });
    connect(MenuNumeraTutto, &QAction::triggered, this, [this] { MenuNumeraTutto_Click(); });
    connect(MenuNumAuto, &QAction::triggered, this, [this] { MenuNumAuto_Click(); });
    connect(MenuAutoNA, &QAction::triggered, this, [this] { MenuAutoNA_Click(); });
    connect(MenuZepa2, &QAction::triggered, this, [this] { MenuZepa2_Click(); });
}

void InvoiceWindowBase::setUpDocumentControls() {
    // The lists, boxes and buttons must already exist, since they are used without a null check.
    // Call this once per window: a second call would connect each signal again and run its handler
    // twice for one click.
    const QFont listFont = DocumentListFont();
    for (QListWidget* l : {ListaTitolo, MList2, ListNA}) {
        l->setFont(listFont);
        // With uniform sizes Qt measures one item and reuses the result, which holds only while
        // every item has the same height.
        l->setUniformItemSizes(true);
    }
    // The title line has room for its one line: no scroll bar to clip.
    ListaTitolo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListaTitolo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The palette is a copy: changing it has no effect until it is set back on the list. Only the
    // text colour changes, so credit notes show in red.
    QPalette red = ListNA->palette();
    red.setColor(QPalette::Text, QColor(255, 0, 0));
    ListNA->setPalette(red);
    // Tab does not stop at the invoice list, but a click still focuses it, and so does the
    // setFocus call of the F8 key.
    MList2->setFocusPolicy(Qt::ClickFocus);
    for (QLineEdit* box : Text1) {
        // A name the window puts in shows from its start, not scrolled to its end.
        connect(box, &QLineEdit::cursorPositionChanged, box, [box] {
            // Setting the text to a 12-letter name leaves the cursor at 12, so the handler moves
            // it to 0. That move emits the signal again, and the test for 0 ends the second call.
            // A box with the focus is left alone, or typing would jump back to the start.
            if (!box->hasFocus() && box->cursorPosition() != 0) box->setCursorPosition(0);
        });
    }
    Tutte->setToolTip(QStringLiteral("Esporta o stampa"));
    // Pressing this button leaves the focus where it was, so closing the window with it starts no
    // focus change between the lists.
    Command2->setFocusPolicy(Qt::NoFocus);

    // currentRowChanged also fires for arrow keys and for rows chosen by code, such as
    // setCurrentRow in selectCode, and with -1 when a list is emptied. The click handlers can
    // therefore run while a list is being refilled, not just after a mouse click.
    connect(MList2, &QListWidget::currentRowChanged, this, [this] { MList2_Click(); });
    connect(ListNA, &QListWidget::currentRowChanged, this, [this] { ListNA_Click(); });
    connect(MList2, &QListWidget::itemDoubleClicked, this, [this] { MList2_DblClick(); });
    connect(ListNA, &QListWidget::itemDoubleClicked, this, [this] { ListNA_DblClick(); });
    connect(ModificaFAT, &QPushButton::clicked, this, [this] { ModificaFAT_Click(); });
    connect(ModificaNA, &QPushButton::clicked, this, [this] { ModificaNA_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    WatchDocumentLists(*this);
}

// ---- opening and closing -----------------------------------------------------------

bool InvoiceWindowBase::loadEntries() {
    // Taken before anything in this window can number a document: Form_Unload compares the day
    // book with this copy to find numbers given but not saved. Taken later, it would already hold
    // some of them.
    numbersAtOpening_ = DocumentNumbersOfRows(Data().DayBookTable);
    CenterForm(this);
    Tutte->setChecked(false);
    Label3->clear();
    Text2->setText(Settings().ConsignmentCity);
    ListaTitolo->clear();
    ListaTitolo->addItem(DocumentListHeader());
    ListaTitolo->setEnabled(false);
    ListaTitolo->setCurrentRow(-1);
    Combo2->clear();
    Combo2->addItems(
        {QStringLiteral("1 copia"), QStringLiteral("2 copie"), QStringLiteral("3 copie")});
    // Index 0 is "1 copia", so the number of copies is the index plus one.
    Combo2->setCurrentIndex(0);
    customerBox()->setEnabled(false);
    dateBox()->setFocusPolicy(Qt::NoFocus);
    NoteVals().NoteSupplierCode.clear();

    // The day book is sorted before either table is built, so that both are made from the same row
    // order.
    SortDayBook(DayField::CustomerName, false);
    InvoiceEntries = BuildDocumentEntries(Data().DayBookTable, DocumentKind::Invoice);
    fillList(MList2, InvoiceEntries);
    CreditNoteEntries = BuildDocumentEntries(Data().DayBookTable, DocumentKind::CreditNote);
    fillList(ListNA, CreditNoteEntries);
    // One empty list is normal; only two empty ones end the opening. The window is then unloaded
    // here, and false tells the caller not to go on to showLoadedEntries.
    if (MList2->count() == 0 && ListNA->count() == 0) {
        plat::MsgBox(QStringLiteral(" nulla da fare...."), plat::vbInformation);
        Form_Unload();
        return false;
    }
    return true;
}

void InvoiceWindowBase::showLoadedEntries() {
    // Expects the tables filled by a loadEntries that returned true, with at least one document in
    // one of the lists.
    dateBox()->setText(Day().DayDateText);
    dateBox()->setEnabled(false);
    showFirstEntry();
    WarnAboutMarketExport(InvoiceEntries, CreditNoteEntries);
    // The order of the two sorts matters: the one by number comes last and decides the order the
    // agent sees.
    SortDocumentLists(EntryField::Reference);
    SortDocumentLists(EntryField::Number);
}

// Reached from loadEntries when there is nothing to do and from Form_QueryUnload. The flag is set
// before the work starts, so that a second call, even one made while a closing message is open,
// returns at once.
void InvoiceWindowBase::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    // The argument reads the other way round from the function's name: this window passes false
    // before a piece of work and true once it is over.
    SetFormBusy(this, false);
    SortDocumentLists(EntryField::Number);
    bool numbersLeftOut = false;
    CloseDocumentLists(InvoiceEntries, CreditNoteEntries, outcomes_, &numbersLeftOut);
    const bool written = writeWindowSettings();
    // The messages come last because they report results: whether the settings were written,
    // whether numbers were left out, and which numbers differ from the opening once
    // CloseDocumentLists has done its work.
    ShowInvoiceWindowClosingMessages(written, numbersLeftOut,
                                     NumbersGivenNotSaved(Data().DayBookTable, numbersAtOpening_));
    SetFormBusy(this, true);
}

// Uses close(), as the Escape key does, so that both ways out take the same path.
void InvoiceWindowBase::Command2_Click() {
    close();
}

void InvoiceWindowBase::Form_QueryUnload(bool& cancel) {
    // Closing is never refused from here: cancel is cleared whatever Form_Unload finds.
    cancel = false;
    Form_Unload();
}

QStringList InvoiceWindowBase::NumbersToWriteOnClosing() const {
    // Works from the same two tables and outcomes that Form_Unload hands to CloseDocumentLists, as
    // they stand at the time of the call.
    return ListNumbersNotInTheDay(Data().DayBookTable, InvoiceEntries, CreditNoteEntries,
                                  outcomes_);
}

// True means the key was handled here; any other key returns false. F8 moves the focus to the
// invoice list before stepping, while F9 steps and leaves the focus where it is.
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
    // The list helper gets every event first, but its result does not stop the event, which still
    // reaches the base class. The mode changes only for a focus move that AgentMovedFocus accepts,
    // on a list that is visible.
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
    // Invoices take precedence: with 0 invoices and 5 credit notes the window shows the credit
    // notes, with 1 and 5 the invoice.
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
    // Qt counts rows from 0 and the table from 1. With nothing selected currentRow is -1, which
    // gives 0 here and so an empty code; a row past the table's end gives an empty code too.
    const int row = list->currentRow() + 1;
    return row >= 1 && row <= entries.rowCount() ? entries(EntryField::Code, row).trimmed()
                                                 : QString();
}

void InvoiceWindowBase::selectCode(QListWidget* list, const TextTable& entries,
                                   const QString& code) {
    // The customer's code is looked up again because sorting may have moved the entry since it was
    // chosen. An empty code, a customer not found or an entry beyond the list falls back to the
    // first document; entry 3 selects list row 2.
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
    // The list and the table must be of the same kind, because the selected row of one is used to
    // find the entry in the other.
    const bool invoice = kind == DocumentKind::Invoice;
    CorrectSelectedEntry(invoice ? MList2 : ListNA, invoice ? InvoiceEntries : CreditNoteEntries,
                         kind, referenceBox(), numberBox());
}

void InvoiceWindowBase::MenuAggiungiDataDDT_Click() {
    AddDayDateToInvoiceReferences();
}

void InvoiceWindowBase::AddDayDateToInvoiceReferences() {
    // Only the invoice references change; the credit notes keep theirs. The list shows the change
    // only once it is refilled from the table.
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
    numberList(DocumentKind::Invoice);
}

void InvoiceWindowBase::MenuAutoNA_Click() {
    NumberCreditNoteList();
}

void InvoiceWindowBase::NumberCreditNoteList() {
    numberList(DocumentKind::CreditNote);
}

void InvoiceWindowBase::numberList(DocumentKind kind) {
    const bool invoice = kind == DocumentKind::Invoice;
    QListWidget* list = invoice ? MList2 : ListNA;
    TextTable& entries = invoice ? InvoiceEntries : CreditNoteEntries;
    if (list->count() == 0) return;
    // Remembered as a code, not as a row, because the numbering may call sortByCode and reorder
    // the entries before the agent cancels.
    const QString chosen = chosenCode(list, entries);
    const auto sortByCode = [this] { SortDocumentLists(EntryField::Code); };
    if (invoice ? NumberInvoiceEntries(entries, sortByCode)
                : NumberCreditNoteEntries(entries, sortByCode)) {
        // Both lists are refilled although one kind was numbered, so neither can show rows in an
        // order its table no longer has.
        fillList(MList2, InvoiceEntries);
        fillList(ListNA, CreditNoteEntries);
        selectFirst(list);
    } else {
        // Cancelled: the list stays on the customer the agent had chosen.
        selectCode(list, entries, chosen);
    }
    // Done after a cancel as well: the window ends in the mode of the kind that was asked for,
    // even if the other was showing before.
    if (invoice)
        ShowInvoiceMode();
    else
        ShowCreditNoteMode();
    SetFormBusy(this, true);
}

void InvoiceWindowBase::MenuNumeraTutto_Click() {
    NumberBothLists();
}

void InvoiceWindowBase::NumberBothLists() {
    if (MList2->count() + ListNA->count() == 0) return;
    // The sorting is passed in as a callback, so NumberAllEntries decides when it happens. A false
    // result returns before the lists are refilled or the selection is touched.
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
    // A refusal leaves the lists and the selection as they were; the early return must still end
    // the busy state begun above.
    if (done == NumberingCancel::Refused) {
        SetFormBusy(this, true);
        return;
    }
    fillList(MList2, InvoiceEntries);
    fillList(ListNA, CreditNoteEntries);
    showFirstEntry();
    // A failed save is not a refusal: the lists are refilled from the tables first, and the
    // failure is told afterwards, over a window that already shows the new state.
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
    // The current row can be -1 even in a filled list; without this test the entry read below
    // would be row 0, which the table does not use for documents.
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
    // The kind and code are passed here for the one document about to print; PrintAllDocuments
    // calls the same check without them, for its run over both lists.
    if (!RefuseListNumbersOfOtherParties(InvoiceEntries, CreditNoteEntries, kind, code)) return;
    // The question names the document and what the print does to the
    // printer: OK, its default, prints it. Nothing changes before.
    if (plat::MsgBox(PrintOneDocumentQuestion(entries, row, kind, singlePrintOrientation()),
                     plat::vbOKCancel + plat::vbInformation) != plat::vbOK)
        return;
    // The code, not the row, goes on to the print. The message after it says only that the window
    // is ready again, not that the document reached the paper.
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
    // The Tutte box is what allows a whole run; without it the agent is pointed to the double
    // click, which goes through printChosen.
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
        // FirstUnnumberedEntry gives a row from 1, so above 0 means a number is missing. If the
        // invoices are all numbered but the second credit note is not, the result for that kind is
        // 2 and nothing is printed, the invoices included.
        if ((invoice ? MList2 : ListNA)->count() > 0 &&
            FirstUnnumberedEntry(invoice ? InvoiceEntries : CreditNoteEntries) > 0) {
            plat::MsgBox(UnnumberedDocumentsText(kind), plat::vbExclamation);
            SetFormBusy(this, true);
            return;
        }
    }
    // When the window's own checks fail, the run ends here without a message from this method.
    if (!runChecksOfWindow()) return;
    // A number of another customer's document is refused before anything
    // is asked.
    if (!RefuseListNumbersOfOtherParties(InvoiceEntries, CreditNoteEntries)) {
        SetFormBusy(this, true);
        return;
    }
    // Reached only when both lists are numbered and every check has passed; the question to the
    // agent and the printing itself belong to this call.
    printRun();
}
