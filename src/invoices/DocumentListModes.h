#pragma once
// What the two invoice windows (the invoice window and the operator window)
// do alike with their two lists: which list is the active one, with the
// window's captions, buttons and boxes, and the sorting of both lists.
// Each window has the same controls under the same names (MList2, ListNA,
// Text1, Label1, ModificaFAT, ModificaNA, Tutte, MenuZepa2) and the same
// entry tables; these templates work on either.

#include "core/Globals.h"
#include "core/Settings.h"
#include "invoices/InvoiceLists.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/SharedNumberMarks.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

// Whether a list's focus came from the agent (a click, Tab, a shortcut):
// only then does that list become the active one. The focus a window gives
// its first box when it opens, or gets back from a message box, changes no
// mode.
inline bool AgentMovedFocus(const QEvent* event) {
    if (event->type() != QEvent::FocusIn) return false;
    switch (static_cast<const QFocusEvent*>(event)->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

// The hint line under a window's lists for the invoice list and the
// credit-note list: what a double click on that list does.
inline QString DocumentListHint(bool invoices) {
    return invoices ? QStringLiteral("Fatture - doppio click per stampare")
                    : QStringLiteral("Note di accredito - doppio click per stampare");
}

// Refills a list from its entries without running its click handling.
inline void FillDocumentList(QListWidget* list, const TextTable& entries) {
    const QSignalBlocker block(list);
    list->clear();
    QStringList others;
    list->addItems(DocumentListLines(entries, &others));
    SetSharedNumberTips(list, others);
    ShowPrintAgainItems(list);
}

// What a print that wants the printer in `wanted` orientation (portrait or
// landscape) does to it: empty when the printer already is. The print turns
// the printer itself once its questions are answered, so the line under
// "Stampante VERTICALE" says what it becomes, not what the agent is to do.
inline QString OrientationHint(int wanted) {
    const int current = plat::CurrentPrinter().Orientation();
    if (current == wanted) return QString();
    return wanted == plat::vbPRORPortrait
               ? QStringLiteral("La stampa porta la stampante in VERTICALE")
               : QStringLiteral("La stampa porta la stampante in ORIZZONTALE");
}

namespace documentlists {

inline void clearSelection(QListWidget* list) {
    const QSignalBlocker block(list);
    list->setCurrentRow(-1);
    list->clearSelection();
}

// Selects a list's first line when none is, without its click handling.
inline void selectFirstQuietly(QListWidget* list) {
    if (list->currentRow() >= 0) return;
    const QSignalBlocker block(list);
    list->setCurrentRow(0);
}

template <class W> void showEntry(W& w, const TextTable& entries, int row) {
    w.customerBox()->setText(entries(EntryField::Name, row));
    w.referenceBox()->setText(entries(EntryField::Reference, row));
    w.numberBox()->setText(entries(EntryField::Number, row));
}

} // namespace documentlists

// A click on the invoice list, while it is the active one: the selected
// invoice (the first when none is) in the boxes.
template <class W> void InvoiceListClicked(W& w) {
    if (!w.InvoiceMode || w.MList2->count() == 0) return;
    documentlists::selectFirstQuietly(w.MList2);
    documentlists::showEntry(w, w.InvoiceEntries, w.MList2->currentRow() + 1);
}

// A click on the credit-note list, while it is the active one: the selected
// credit note in the boxes (none is selected for the user).
template <class W> void CreditNoteListClicked(W& w) {
    if (w.InvoiceMode || w.ListNA->currentRow() < 0) return;
    documentlists::showEntry(w, w.CreditNoteEntries, w.ListNA->currentRow() + 1);
}

// The invoice list becomes the active one: caption "Stampa Fatture del "
// and the day, "Tutte" and "AnnullaNum_FAT", the invoice's boxes and button,
// the credit-note list without a selection. An empty list never becomes the
// active one: the window stays as it is.
template <class W> void ShowInvoiceListMode(W& w) {
    if (w.MList2->count() == 0) return;
    w.InvoiceMode = true;
    w.setWindowTitle(QStringLiteral("Stampa Fatture del ") + Day().DayDateText);
    w.MenuZepa2->setText(QStringLiteral("AnnullaNum_FAT"));
    w.Tutte->setText(QStringLiteral("Tutte"));
    documentlists::selectFirstQuietly(w.MList2);
    documentlists::clearSelection(w.ListNA);
    w.Label1[3]->setText(QStringLiteral("numero fattura"));
    w.Label1[2]->setText(QStringLiteral("riferimento DDT"));
    w.Label1[2]->show();
    w.referenceBox()->show();
    w.ModificaNA->hide();
    w.ModificaFAT->show();
    // The hint line follows the mode, whichever list the pointer passed last.
    w.Label3->setText(DocumentListHint(true));
    documentlists::showEntry(w, w.InvoiceEntries, w.MList2->currentRow() + 1);
}

// The credit-note list becomes the active one: caption "Stampa Note di
// Accredito del " and the day, "num.Nota acc.", "Stampa Tutte le N.di Acc."
// and "AnnullaNum_NA", the invoice list without a selection. A credit note's
// reference is the invoice it corrects, and its caption says so. An empty
// list never becomes the active one.
template <class W> void ShowCreditNoteListMode(W& w) {
    if (w.ListNA->count() == 0) return;
    w.InvoiceMode = false;
    w.MenuZepa2->setText(QStringLiteral("AnnullaNum_NA"));
    documentlists::selectFirstQuietly(w.ListNA);
    w.Tutte->setText(QStringLiteral("Stampa Tutte le N.di Acc."));
    w.setWindowTitle(QStringLiteral("Stampa Note di Accredito del ") + Day().DayDateText);
    documentlists::clearSelection(w.MList2);
    documentlists::showEntry(w, w.CreditNoteEntries, w.ListNA->currentRow() + 1);
    w.ModificaNA->show();
    w.ModificaFAT->hide();
    w.Label1[3]->setText(QStringLiteral("num.Nota acc."));
    w.Label1[2]->setText(QStringLiteral("rif. fattura"));
    w.Label3->setText(DocumentListHint(false));
}

// The agent acts on a list (presses a line, or a key while the list has the
// focus): that list becomes the active one, whatever had the focus before,
// so that the line chosen shows in the boxes under the list's captions. A
// list that already has the focus when the window opens gets no focus event
// from a click on it: the press itself tells.
template <class W> void AgentChoseList(W& w, QListWidget* list) {
    if (list == w.MList2 && !w.InvoiceMode)
        w.ShowInvoiceMode();
    else if (list == w.ListNA && w.InvoiceMode)
        w.ShowCreditNoteMode();
}

// F8 and F9: the previous and the next invoice, round the list; the invoice
// list becomes the active one, and the boxes show the invoice reached.
template <class W> void StepInvoiceList(W& w, bool forward) {
    const int n = w.MList2->count();
    if (n == 0) return;
    const int row = w.MList2->currentRow();
    const int next =
        forward ? (row < 0 || row >= n - 1 ? 0 : row + 1) : (row <= 0 ? n - 1 : row - 1);
    {
        const QSignalBlocker block(w.MList2);
        w.MList2->setCurrentRow(next);
    }
    if (w.InvoiceMode)
        w.MList2_Click();
    else
        w.ShowInvoiceMode();
}

// Watches both lists for the agent's presses, keys and pointer moves
// (DocumentListEvent): the window's event filter goes on their viewports,
// which get the mouse, and on the lists, which get the keys.
template <class W> void WatchDocumentLists(W& w) {
    for (QListWidget* list : {w.MList2, w.ListNA}) {
        list->installEventFilter(&w);
        list->viewport()->setMouseTracking(true);
        list->viewport()->installEventFilter(&w);
        QObject::connect(list, &QListWidget::itemPressed, &w,
                         [&w, list] { AgentChoseList(w, list); });
    }
}

// What the lists' events do to the window: a key that moves in a list (an
// arrow, a page key, a letter that looks for a line) makes it the active
// one before it moves there. The hint line says what the list under the pointer does only while
// the pointer moves over its lines, and the active list's line once the
// pointer leaves: the window opening under a pointer that stands over a
// list is no move, and its line stays the one of the mode. The event goes
// on to the list as usual.
template <class W> void DocumentListEvent(W& w, QObject* watched, QEvent* event) {
    for (QListWidget* list : {w.MList2, w.ListNA}) {
        const bool invoices = list == w.MList2;
        if (watched == list->viewport() && event->type() == QEvent::MouseMove) {
            w.Label3->setText(DocumentListHint(invoices));
        } else if ((watched == list || watched == list->viewport()) &&
                   event->type() == QEvent::Leave) {
            w.Label3->setText(DocumentListHint(w.InvoiceMode));
        } else if (watched == list && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                AgentChoseList(w, list);
                break;
            default:
                // A letter or digit looks for the line that begins with it.
                if (!key->text().isEmpty() && key->text().at(0).isLetterOrNumber())
                    AgentChoseList(w, list);
            }
        }
    }
}

// Selects a list's first line as a click would: the click handling runs
// (and shows the entry when its list is the active one).
template <class W> void SelectFirstDocument(W& w, QListWidget* list) {
    if (list->count() == 0) return;
    if (list->currentRow() != 0) {
        list->setCurrentRow(0);
        return;
    }
    if (list == w.MList2)
        w.MList2_Click();
    else
        w.ListNA_Click();
}

// Sorts both lists by one entry column (1 code, 2 name, 3 reference, 4
// number), the invoices first; a list of fewer than two lines is left as it
// is. Sorting the invoices sets the transport documents' list order back to
// ascending for the rest of the run. The active list does not change.
template <class W> void SortDocumentListsOf(W& w, int column) {
    if (w.MList2->count() >= 2) {
        w.MList2->hide();
        SortEntries(w.InvoiceEntries, column);
        FillDocumentList(w.MList2, w.InvoiceEntries);
        Settings().SanitaryDocSortOrder = 0;
        plat::DoEvents();
        SelectFirstDocument(w, w.MList2);
        w.MList2->show();
    }
    if (w.ListNA->count() >= 2) {
        w.ListNA->hide();
        SortEntries(w.CreditNoteEntries, column);
        FillDocumentList(w.ListNA, w.CreditNoteEntries);
        SelectFirstDocument(w, w.ListNA);
        w.ListNA->show();
    }
}
