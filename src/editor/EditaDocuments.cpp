// The editor's doors to the document and statistics windows: the transport
// and sanitary documents (whole day, one customer, one row), the
// consignment accounts, the day-book note, the invoices and the statistics.
// Each command checks that there is something to work on, makes room for
// its window (hides or disables the editor and the main window, or takes
// the editor out of its top-most place), tells the window its mode through
// the program-wide mode variables, opens it through the editor's table of
// windows and puts the editor and the day list back when it closes.

#include "editor/Edita.h"

#include "core/Albero2.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Settings.h"
#include "core/WindowHelpers.h"
#include "editor/Albero.h"
#include "editor/EditorCommands.h"
#include "editor/RowStore.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DayListModel.h"
#include "store/DocumentKinds.h"
#include "store/FormBusy.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

void nothingToDo() {
    plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
}

int dayListLines() {
    return Sinks().dayList->count();
}

void portraitPrinter() {
    plat::CurrentPrinter().setOrientation(plat::vbPRORPortrait);
}

} // namespace

bool Edita::DayIsEmpty() const {
    const TextTable& t = Data().DayBookTable;
    return dayListLines() == 1 && t.rowCount() >= 1 &&
           t(DayField::Supplier, 1).compare(Vals().PlaceholderRowText, Qt::CaseInsensitive) == 0;
}

bool Edita::openDocumentWindow(const Hook<void()>& window, const QPushButton* command) {
    if (window) {
        window();
        return true;
    }
    // The window of this command is not part of the program (yet): say so,
    // by the button's caption, rather than doing nothing.
    ReportMissingHook(command->text());
    return false;
}

void Edita::Command12_Click() {
    plat::HideOnceCovered(this);
    if (DayIsEmpty()) {
        nothingToDo();
        plat::ShowUncovered(this);
        return;
    }
    // Opening saves nothing: sales waiting for a number take it in memory,
    // and a document's number reaches the disk with the counter when the
    // document is printed or the day saved.
    GiveWaitingTransportNumbers();
    portraitPrinter();
    SetDocumentHeaderLines();
    plat::HideOnceCovered(this);
    setEnabled(false);
    SetDayListVisible(false);
    SetMainWindowVisible(false);
    Modes().SanitaryDocForCustomer = kFalse;
    openDocumentWindow(EditorHooks().showTransportDocs, Command12);
    SetMainWindowVisible(true);
    SetDayListVisible(true);
    plat::ShowUncovered(this);
    setEnabled(true);
    // The window numbered and renumbered the day: the boxes stay on their
    // sale, wherever it is now.
    FollowShownRow();
    SetFormBusy(true);
    backFromWindow();
}

std::optional<QStringList> Edita::storedSaleShown() const {
    const int at = ShownRowPosition();
    const TextTable& t = Data().DayBookTable;
    if (at == 0) {
        plat::MsgBox(QStringLiteral("La voce mostrata non è salvata nel giorno: salvarla prima di "
                                    "stampare il documento del suo cliente."),
                     plat::vbOKOnly + plat::vbExclamation);
        return std::nullopt;
    }
    QStringList typed;
    for (int field :
         {DayField::CustomerName, DayField::CustomerCode, DayField::TransportDocNumber}) {
        const QString box = Text1[size_t(EditorBoxOf(field))]->text().trimmed();
        if (box != t(field, at).trimmed())
            typed.append(box.isEmpty() ? QStringLiteral("(vuoto)") : box);
    }
    if (typed.isEmpty()) return t.row(at).toList();
    const QString code = t(DayField::CustomerCode, at).trimmed();
    // The window opens on the kind of document it printed last.
    const QString transportNoun =
        KindNoun(IssuedKind::TransportDoc, ReadSettingShort(Ini::DocTransportMode) != kTrue);
    plat::MsgBox(
        QStringLiteral("Le caselle mostrano ") + typed.join(QStringLiteral(", ")) +
            QStringLiteral(", che non è salvato nella voce: la voce del giorno è di ") +
            t(DayField::CustomerName, at).trimmed() +
            (code.isEmpty() ? QString() : QStringLiteral(" (") + code + QLatin1Char(')')) +
            QStringLiteral(", ") + transportNoun + QLatin1Char(' ') +
            t(DayField::TransportDocNumber, at).trimmed() + QStringLiteral(".") + Vals().NewLine +
            QStringLiteral("Salvare la voce (F4) o mostrarla di nuovo, poi stampare il documento."),
        plat::vbOKOnly + plat::vbExclamation);
    return std::nullopt;
}

void Edita::Command30_Click() {
    ListSink* list = Sinks().dayList;
    if (list->count() == 1) list->select(0);
    if (list->selected() < 0) {
        plat::MsgBox(QStringLiteral("selezionare il cliente sulla lista..."), plat::vbExclamation);
        show();
        return;
    }
    // The document of the sale shown, as stored: never of what is typed in
    // the boxes and not stored.
    const std::optional<QStringList> shown = storedSaleShown();
    if (!shown) return;
    GiveWaitingTransportNumbers();
    SetMainWindowVisible(false);
    Modes().SelectedRowData = *shown;
    Modes().SanitaryDocForCustomer = kTrue;
    openDocumentWindow(EditorHooks().showTransportDocs, Command30);
    SetMainWindowVisible(true);
    show();
    takeFocusBack();
    FollowShownRow();
}

void Edita::Command32_Click() {
    const int line = Sinks().dayList->selected();
    if (line < 0) {
        plat::MsgBox(QStringLiteral("Selezionare il Cliente sulla lista..(Hai salvato?)"),
                     plat::vbExclamation);
        return;
    }
    GiveWaitingTransportNumbers();
    SetMainWindowVisible(false);
    plat::HideOnceCovered(this);
    Modes().SanitaryDocForRow = kTrue;
    const int row = line + 1;
    const TextTable& t = Data().DayBookTable;
    const bool onRow = row <= t.rowCount();
    Modes().SelectedRowData = onRow ? t.row(row).toList() : QStringList(DayField::Count);
    const RowId printed = onRow ? t.row(row).id() : 0;
    openDocumentWindow(EditorHooks().showOneRowDoc, Command32);
    // The editor goes to the row whose document it was, wherever the window
    // has put it.
    moveToRow(printed);
    SetMainWindowVisible(true);
    plat::ShowUncovered(this);
    takeFocusBack();
}

void Edita::Command16_Click() {
    plat::HideOnceCovered(this);
    if (FormLoaded<Albero>()) {
        Albero& dayList = TheForm<Albero>();
        QPalette pal = dayList.palette();
        pal.setColor(QPalette::Window, dayList.ListaVoci->palette().color(QPalette::Base));
        dayList.setPalette(pal);
    }
    if (dayListLines() == 0 || DayIsEmpty()) {
        nothingToDo();
        plat::ShowUncovered(this);
        return;
    }
    portraitPrinter();
    plat::DoEvents();
    if (!CheckPrinterOrientation(QStringLiteral("VERTICALE"))) {
        plat::MsgBox(QStringLiteral("Orientare la stampate in verticale...."), plat::vbExclamation);
        plat::ShowUncovered(this);
        return;
    }
    setEnabled(false);
    if (Settings().ManualConsignmentNumbers == kTrue)
        openDocumentWindow(EditorHooks().showManualAccounts, Command16);
    else
        openDocumentWindow(EditorHooks().showSaleAccounts, Command16);
    setEnabled(true);
    plat::ShowUncovered(this);
    // The window's commands may write accounts into the day, and it renumbers
    // the rows when it closes: the boxes stay on their sale, with what it
    // now holds.
    FollowShownRow();
    backFromWindow();
    // Whatever the window changed and did not save, closing the editor later
    // offers to save; a window that changed nothing, or saved what it did,
    // leaves nothing to ask about.
    if (DayBookUnsaved()) Data().DayBookChanged = true;
    plat::SetBusyPointer(false);
}

void Edita::Command21_Click() {
    plat::HideOnceCovered(this);
    if (DayIsEmpty()) {
        nothingToDo();
        plat::ShowUncovered(this);
        return;
    }
    openDocumentWindow(EditorHooks().showDayBookNote, Command21);
    plat::SetBusyPointer(true);
    // The note window leaves the day book sorted by supplier: back to the
    // order of entry.
    RenumberDayBook(true);
    // The boxes stay on their sale, with its new number.
    FollowShownRow();
    SetMainWindowVisible(true);
    plat::ShowUncovered(this);
    backFromWindow();
    plat::SetBusyPointer(false);
}

void Edita::Command22_Click() {
    // The editor does not take its top-most place back afterwards.
    KeepOnTop(this, QStringLiteral("DIETRO"));
    if (dayListLines() == 0) return;
    if (DayIsEmpty()) {
        nothingToDo();
        return;
    }
    SetMainWindowVisible(false);
    if (Settings().InvoicesWithCarrier == kTrue)
        openDocumentWindow(EditorHooks().showOperatorInvoices, Command22);
    else
        openDocumentWindow(EditorHooks().showInvoices, Command22);
    SetMainWindowVisible(true);
    show();
    // The invoice windows sort the day by customer and renumber it.
    FollowShownRow();
    backFromWindow();
    plat::SetBusyPointer(false);
}

void Edita::showStatisticsBehind(const Hook<void()>& window, const QPushButton* command) {
    // The range statistics read the day files from disk. The keys typed
    // after the button are for the statistics, not the save's question.
    if (Settings().BalanceFromTo == kTrue) saveDay(false);
    KeepOnTop(this, QStringLiteral("TOPOO"));
    openDocumentWindow(window, command);
    KeepOnTop(this, QStringLiteral("TOP"));
}

void Edita::Command19_Click() {
    if (dayListLines() == 0) return;
    showStatisticsBehind(EditorHooks().showRangeStatistics, Command19);
}

void Edita::Command29_Click() {
    if (dayListLines() == 1) return;
    showStatisticsBehind(EditorHooks().showCustomerStatistics, Command29);
}

void Edita::Command42_Click() {
    if (dayListLines() == 0) return;
    SortDayBook(DayField::Supplier, true);
    hide();
    for (int i = 0; i < 3; ++i)
        plat::DoEvents();
    // The statistics window stays open beside the program; when it closes
    // it sorts the day back and shows the editor. Without it, that is done
    // here.
    if (!openDocumentWindow(EditorHooks().showDayStatistics, Command42)) {
        SortDayBook(DayField::RowNumber, true);
        show();
    }
}
