// The day-book editor's pickers, menus, sorts, row and lot commands and the
// on-screen keypad.

#include "editor/Edita.h"

#include "core/Albero2.h"
#include "core/Dates.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "core/WindowHelpers.h"
#include "editor/EditorCommands.h"
#include "editor/EditorSorts.h"
#include "editor/RowStore.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

using namespace box;

bool on(short setting) {
    return setting == kTrue;
}

void run(const std::function<void()>& f) {
    f();
}

void setBackground(QLineEdit* b, const QColor& colour) {
    QPalette pal = b->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, colour);
    b->setPalette(pal);
}

} // namespace

// ---------------------------------------------------------------------------
// Pickers

void Edita::runPicker(const std::function<void()>& picker, bool release, int stepFrom) {
    // Disabled, the picker's writes into the boxes open no drop-down list.
    setEnabled(false);
    if (release) KeepOnTop(this, QStringLiteral("SOTTO"));
    run(picker);
    if (release) KeepOnTop(this, QStringLiteral("TOP"));
    // A disabled window's boxes cannot take the focus: enabled (and active)
    // first.
    setEnabled(true);
    takeFocusBack();
    if (stepFrom >= 0) FocusNextField(stepFrom);
}

void Edita::backFromWindow() {
    // The agent types the next line on: its keys go to its first box, its
    // text selected for them to replace (over a row shown too: a box left
    // as it was would take them after what it holds).
    FocusFirstEntryBox();
}

void Edita::takeFocusBack() {
    if (!isVisible()) return;
    activateWindow();
    plat::DoEvents();
}

void Edita::Command10_Click() {
    List1->hide();
    runPicker(EditorHooks().showSupplierList, false, CustomerName);
}

void Edita::Command11_Click() {
    runPicker(EditorHooks().showCustomerList, false, CustomerName);
}

void Edita::Command23_Click() {
    runPicker(EditorHooks().showCustomerList, false, CustomerName);
}

void Edita::Command9_Click() {
    // The species list places itself with its left edge at the editor's right.
    runPicker(EditorHooks().showSpeciesList, true, Species);
}

void Edita::Command13_Click() {
    runPicker(EditorHooks().showZoneList, true, Zone);
}

void Edita::Command17_Click() {
    runPicker(EditorHooks().showOriginList, true, Origin);
}

void Edita::showCodeListPicker(int kind, int stepFrom) {
    Modes().CodeListKind = kind;
    runPicker([kind] { EditorHooks().showCodeList(kind); }, true, stepFrom);
}

void Edita::Command24_Click() {
    showCodeListPicker(1, Size);
}
void Edita::Command34_Click() {
    showCodeListPicker(2, PhysicalState);
}
void Edita::Command35_Click() {
    showCodeListPicker(3, Processing);
}
void Edita::Command36_Click() {
    showCodeListPicker(4, Presentation);
}
void Edita::Command37_Click() {
    // From the presentation box the focus moves on to the first landing.
    showCodeListPicker(5, Presentation);
}
void Edita::Command39_Click() {
    showCodeListPicker(6, Weight);
}
void Edita::Command48_Click() {
    showCodeListPicker(7, Presentation);
}

void Edita::Command33_Click() {
    run(EditorHooks().showDefaultLots);
}

void Edita::Command38_Click() {
    const bool shown = Command10->isHidden();
    for (QPushButton* b : {Command10, Command11, Command23, Command9, Command13, Command17,
                           Command24, Command34, Command35, Command36, Command37, Command39})
        b->setVisible(shown);
    const int shift = plat::TwipsToPixels(495) * (shown ? -1 : 1);
    for (QPushButton* b : {Command32, Command30})
        b->move(b->x() + shift, b->y());
    const bool bold = !Label1[0]->font().bold();
    for (QLabel* l : Label1) {
        QFont f = l->font();
        f.setBold(bold);
        l->setFont(f);
    }
}

// ---------------------------------------------------------------------------
// Menus

void Edita::SortMenu_Click(int index) {
    if (!DayBookSortApplies(index)) return;
    SetFormBusy(false);
    RunDayBookSort(index);
    hd->setValue(1);
    ShowDayBookRow();
    SetFormBusy(true);
}

void Edita::runHidden(const std::function<void()>& window) {
    hide();
    run(window);
    show();
}

void Edita::MenuReset_Click() {
    hide();
    run(EditorHooks().showPreferences);
    ApplyEditorFontSize(*this);
    show();
    repaint();
}

void Edita::Menu_Preferenze_docSani_Click() {
    runHidden(EditorHooks().showSanitaryDocSettings);
}

void Edita::MenuPFP_Click() {
    runHidden(EditorHooks().showInvoiceFooterTexts);
}

void Edita::MenuPrefStampante_Click() {
    runHidden([] { ChoosePrinter(QStringLiteral("stampante")); });
}

void Edita::MenuColoreLista_Click() {
    run(EditorHooks().showListColours);
}

void Edita::MenuMappa_Click() {
    runHidden([] { EditorHooks().showZoneMap(EditorZoneMap::Mediterranean); });
    run(EditorHooks().closeWorldMap);
}

void Edita::MeniZonq27_Click() {
    runHidden([] { EditorHooks().showZoneMap(EditorZoneMap::NorthEastAtlantic); });
}

void Edita::MenuMM_Click() {
    runHidden([] { EditorHooks().showZoneMap(EditorZoneMap::World); });
}

void Edita::showPresetList(const std::function<void()>& list) {
    KeepOnTop(this, QStringLiteral("DIETRO"));
    plat::DoEvents();
    run(list);
    KeepOnTop(this, QStringLiteral("TOP"));
    takeFocusBack();
    FocusNextField(FirstLanding);
}

void Edita::MenuMostrePre_Click() {
    showPresetList(EditorHooks().showSpeciesPresets);
}

void Edita::MenuAggPreferiti_Click() {
    showPresetList(EditorHooks().showSupplierPresets);
}

void Edita::MenuUndo_Click() {
    // The main window shown or hidden, the keyboard stays with the box the
    // agent types in: a window coming up takes it from the editor.
    QWidget* typedIn = focusWidget();
    ToggleMainWindowBehind();
    if (!isVisible()) return;
    raise();
    activateWindow();
    if (typedIn) typedIn->setFocus(Qt::OtherFocusReason);
}

void Edita::MenuMarca_Click() {
    allMarked_ = !allMarked_;
    MenuMarca->setText(allMarked_ ? QStringLiteral("SMarca") : QStringLiteral("Marca"));
    for (QCheckBox* c :
         {Check2, Check3, Check10, Check11, Check13, Check14, Check15, Check16, Check4})
        c->setChecked(allMarked_);
}

void Edita::MenuAuitoLotti_Click() {
    const QString nl = QStringLiteral("\r\n");
    plat::MsgBox(
        QStringLiteral(" L'uso dei lotti è abbligatorio e il programma li scrive regolarmente "
                       "nei decomenti.") +
            QStringLiteral("Nelle preferenze è presente l'opzione LOTTI AUTOMATICI. Questa "
                           "opzione,") +
            QStringLiteral("quando marcata, scrive il prefisso del fornitore nel lotto") + nl +
            QStringLiteral("Vedere la finestra di Modifica dei dati dei fornitori."),
        plat::vbInformation);
}

void Edita::MenuNoteAccredito_Click() {
    const QString nl = QStringLiteral("\r\n");
    plat::MsgBox(QStringLiteral("Per generare una nota di accredito mettere il segno meno sul "
                                "prezzo.") +
                     nl + nl + QStringLiteral("Il programma chiede:") + nl +
                     QStringLiteral("il numero della fattura, ") + nl +
                     QStringLiteral("la data della fattura.") + nl,
                 plat::vbInformation);
}

void Edita::MenuCompletaTabella_Click() {
    const FilePaths& p = Paths();
    const QStringList files = {
        p.BoatsFilePath,      p.FishingGearFilePath,   p.SizesFilePath, p.PhysicalStatesFilePath,
        p.ProcessingFilePath, p.PresentationsFilePath, p.ZonesFilePath, p.OriginsFilePath};
    const QString nl = QStringLiteral("\r\n");
    hide();
    if (plat::MsgBox(QStringLiteral("Riscrive le liste fisse") + nl + files.join(nl),
                     plat::vbOKCancel + plat::vbInformation) != plat::vbOK) {
        show();
        return;
    }
    // The program ends after the lists: the day is saved first, after its
    // own question. Cancel there, or a save that fails, keeps the lists and
    // the program running, with the day as it is in memory.
    const SaveResult saved = Command20_Click();
    if (saved == SaveResult::Cancelled || saved == SaveResult::Failed) {
        show();
        return;
    }
    // A list that could not be deleted would come back unchanged: say so.
    QStringList kept;
    QStringList named;
    for (const QString& f : files)
        if (!f.isEmpty()) named.append(f);
    plat::RemoveFiles(named, &kept);
    if (!kept.isEmpty())
        plat::MsgBox(QStringLiteral("Non è stato possibile cancellare:") + nl + kept.join(nl),
                     plat::vbExclamation);
    plat::MsgBox(QStringLiteral("Il programma deve essere chiuso e riavviato..."),
                 plat::vbInformation);
    EndProgram();
}

// ---------------------------------------------------------------------------
// Rows, lots and numbers

void Edita::Command15_Click() {
    if (!isEnabled() || Sinks().dayList->count() < 1) return;
    const int v = hd->value() <= hd->minimum() ? hd->maximum() : hd->value() - 1;
    {
        const QSignalBlocker block(hd);
        hd->setValue(v);
    }
    ShowDayBookRow();
}

void Edita::Command14_Click() {
    if (!isEnabled() || Sinks().dayList->count() < 1) return;
    const int v = hd->value() >= hd->maximum() ? hd->minimum() : hd->value() + 1;
    {
        const QSignalBlocker block(hd);
        hd->setValue(v);
    }
    ShowDayBookRow();
}

void Edita::Command27_Click() {
    if (Sinks().dayList->count() < 1) return;
    // The day before the open day, "yymmdd".
    const QDate day = QDate::fromString(Day().DayDateText, QStringLiteral("dd/MM/yyyy"));
    QString lotDate;
    PreviousDayText(day.toString(QStringLiteral("yyMMdd")), lotDate, QStringLiteral("yymmdd"));
    const QString nl = QStringLiteral("\r\n");
    if (plat::MsgBox(
            QStringLiteral("Questa procedura attribuisce automaticamente un numero di lotto") +
                QStringLiteral(" a ciascuna specie. Il lotto è formato dal codice del "
                               "fornitore + ") +
                QStringLiteral("la data del giono precedente questa velmorina.") + nl +
                QStringLiteral("i lotti relativi alle rimanenze dovranno essere modificati "
                               "manualmente.") +
                nl + nl + QStringLiteral("OK per continuare...."),
            plat::vbOKCancel + plat::vbExclamation) != plat::vbOK)
        return;
    SetFormBusy(false);
    // Each row takes its own supplier's code; a supplier without one stops
    // the work at its row.
    const AutoLotsResult result = AssignAutomaticLots(lotDate);
    if (result.supplierWithoutCode) {
        SetFormBusy(true);
        plat::MsgBox(*result.supplierWithoutCode + nl +
                         QStringLiteral("senza codice....Inserire i codici dei fornitori..."),
                     plat::vbOKOnly);
    }
    ShowDayBookRow();
    SetFormBusy(true);
    takeFocusBack();
}

void Edita::Command25_MouseDown(Qt::MouseButton button) {
    QLineEdit* lot = lotBox();
    const QString text = lot->text();
    // With automatic lots the supplier's code goes in front of the date;
    // without, what the box holds before its date stays.
    const QString prefix = on(Settings().AutoLots) ? Current().LookupResult
                                                   : text.left(std::max(0, int(text.size()) - 6));
    lot->setText(ShiftedLotText(text, button != Qt::RightButton, prefix));
}

void Edita::Command31_Click() {
    UnlockOrStoreInvoiceNumber();
}

void Edita::UnlockOrStoreInvoiceNumber() {
    QLineEdit* invoice = invoiceNumberBox();
    if (!invoice->isEnabledTo(this)) {
        invoice->setEnabled(true);
        setBackground(invoice, QColor(255, 255, 255));
        return;
    }
    invoice->setText(invoice->text().trimmed());
    // The number goes on the row the boxes name; with that row gone there is
    // nothing to ask, and the modify says so.
    const int row = ShownRowPosition();
    TextTable& t = Data().DayBookTable;
    if (row < 1) {
        Command2_Click();
    } else if (const std::optional<TypedInvoiceNumber> plan =
                   PlanTypedInvoiceNumber(t, row, invoice->text())) {
        invoice->setText(plan->text);
        const RowId id = t.row(row).id();
        QList<RowId> document;
        for (int r : plan->rows)
            document.append(t.row(r).id());
        // Written (not refused, not cancelled at a question): the customer's
        // other rows of the document take the number too, so that the
        // document keeps one number.
        const bool written = Command2_Click();
        const int now = t.rowOf(id);
        if (written && now >= 1 && t(DayField::InvoiceNumber, now) == plan->text) {
            for (RowId other : std::as_const(document)) {
                const int r = t.rowOf(other);
                if (r < 1 || t(DayField::InvoiceNumber, r) == plan->text) continue;
                t(DayField::InvoiceNumber, r) = plan->text;
                Sinks().dayList->showDayBookRow(r - 1);
            }
            Data().DayBookChanged = true;
            // The boxes now show the next row, read before its number was
            // changed here: they show it as the day holds it.
            ShowDayBookRow();
        }
    } else {
        invoice->setText(t(DayField::InvoiceNumber, row));
    }
    invoice->setEnabled(false);
    setBackground(invoice, QColor(255, 192, 192));
}

void Edita::Command43_Click() {
    if (height() == standardHeight_) {
        sizeFixed_ = false;
        setFixedHeight(plat::TwipsToPixels(1200));
    } else {
        sizeFixed_ = true;
        setFixedHeight(standardHeight_);
    }
}

// ---------------------------------------------------------------------------
// The on-screen keypad

void Edita::typeIntoLastBox(const QString& text, bool replace) {
    if (LastFocusedBox < 0 || LastFocusedBox >= box::Count) return;
    QLineEdit* b = Text1[size_t(LastFocusedBox)];
    b->setText(replace ? text : b->text() + text);
    if (LastFocusedBox == box::AccountNumber) accountTyped_ = true;
}

void Edita::Command4_Click(int digit) {
    typeIntoLastBox(QString::number(digit), false);
}

void Edita::Command4_MouseDown(int /*digit*/, Qt::MouseButton button) {
    if (button == Qt::RightButton) typeIntoLastBox(QString(), true);
}

void Edita::Command1_Click() {
    const QString sep = Vals().DecimalSeparator;
    typeIntoLastBox(sep.isEmpty() ? QString(plat::SystemDecimalChar()) : sep, false);
}

void Edita::Command49_Click() {
    typeIntoLastBox(QString(), true);
}

void Edita::Command7_Click() {
    typeIntoLastBox(QStringLiteral("000"), false);
}

void Edita::Command8_Click() {
    if (LastFocusedBox < 0 || LastFocusedBox >= box::Count) return;
    QLineEdit* b = Text1[size_t(LastFocusedBox)];
    // A box that cannot take the focus gets no Enter (it would go to the
    // keypad's own button).
    if (!b->isEnabled() || !b->isVisibleTo(this)) return;
    b->setFocus(Qt::OtherFocusReason);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(b, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(b, &release);
}
