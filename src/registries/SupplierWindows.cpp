/*
 * Builds the supplier list window and the supplier editor opened from it. The list gets its lines
 * through the supplier list sink, and its copy command writes the chosen supplier into the
 * day-book editor's boxes. The editor is the shared table editor driven by kSupplierTable, which
 * names the table, list, check, append, save and load to use; this code adds the captions, the
 * code's length limit and the commission's decimal key. Both windows turn a list line into a table
 * row with RowOfLine.
 */
#include "registries/SupplierWindows.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "registries/Privacy.h"
#include "registries/RegistryRules.h"
#include "registries/RegistryWindowKit.h"
#include "registries/RegistryWindows.h"
#include "store/EditorBoxes.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/Suppliers.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using regkit::px;

namespace {

// Rewrites the supplier file from the table and announces the rows left out
// ("cancellata").
bool saveSuppliersAnnouncingLeftOut() {
    // The row numbers in leftOut are looked up in this copy, so the names can still be read after
    // the save.
    const TextTable before = Data().Suppliers;
    QList<int> leftOut;
    if (!SaveSuppliers(&leftOut)) return false; // reported; the file stays as it was
    for (int r : leftOut)
        plat::MsgBox(QString::number(r) + Vals().NewLine + before(SupplierField::Name1, r) +
                     Vals().NewLine + QStringLiteral("cancellata"));
    return true;
}

// CheckSupplierFields is here the function over box texts from RegistryRules.h, not ModFOR's
// method of the same name.
const RegistryTable kSupplierTable = {
    .table = &DataTables::Suppliers,
    .list = &ListSinks::suppliers,
    .incomplete = &CheckSupplierFields,
    .append = &AppendSupplier,
    .save = &saveSuppliersAnnouncingLeftOut,
    .load = [] { LoadSuppliers(); },
};

} // namespace

// ---- Fornitori ----------------------------------------------------------------------

Fornitori::Fornitori() : ListWindowForm(&ListSinks::suppliers) {
    UnloadOnReset<ModFOR, Fornitori>();
    setObjectName(QStringLiteral("Fornitori"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListaFornitori = new QListWidget(this);
    ListaFornitori->setObjectName(QStringLiteral("ListaFornitori"));
    SetupListBox(ListaFornitori);
    QFont f = ListaFornitori->font();
    f.setFamily(QStringLiteral("MS Sans Serif"));
    f.setBold(false);
    ListaFornitori->setFont(f);
    layout->addWidget(ListaFornitori);

    menu = regkit::BuildRegistryListMenu(this, layout);
    menu1 = new QAction(QStringLiteral("(bottone destro del mouse)"), this);
    menu1->setObjectName(QStringLiteral("menu1"));
    menu.bar->insertAction(menu.menu2, menu1);
    MnuPrivacy = menu.bar->addAction(QStringLiteral("StampaPrivacy"));
    MnuPrivacy->setObjectName(QStringLiteral("MnuPrivacy"));
    ConnectListWindowMenu(this);
    connect(MnuPrivacy, &QAction::triggered, this, [this] { MnuPrivacy_Click(); });

    auto* behaviour = new ListBoxBehaviour(ListaFornitori);
    behaviour->selectFirstOnKey = false; // Enter without a selection does nothing
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { MenuChiudi_Click(); };

    // The lines (and caption) the data store may already have read.
    const QString readCaption = storeList()->caption();
    installListSink(ListaFornitori, true);
    setWindowTitle(readCaption.isEmpty() ? QStringLiteral("Lista dei Fornitori Registrati")
                                         : readCaption);

    // The designed size, widened so that every entry of the menu bar shows.
    resize(std::max(px(6525), menu.bar->sizeHint().width()),
           px(3585) + menu.bar->sizeHint().height());
    // Once, to the right of the day-book editor.
    if (QWidget* editor = EditorWindow()) {
        // The frame geometry includes the window border, so the list starts at the editor's outer
        // right edge: an editor at x 100 and 900 wide puts it at x 1000.
        const QRect e = editor->frameGeometry();
        move(e.x() + e.width(), e.y());
    } else {
        CenterForm(this);
    }
}

// Without a selection the window stays open. With SupplierPickForConsignment set nothing is
// written and the window only hides, which lets ShowSupplierList return to its caller with the
// line still selected.
void Fornitori::MenuCopia_Click() {
    const int line = ListaFornitori->currentRow();
    if (line < 0) return;
    if (Vals().SupplierPickForConsignment == kFalse) CopySupplierToForm(EditorWindow());
    hide();
}

void Fornitori::CopySupplierToForm(QWidget* target) {
    const int row = RowOfLine(ListaFornitori->currentRow());
    const TextTable& t = Data().Suppliers;
    // Table rows count from 1; a line that leads to no row of the table leaves the editor as it
    // is.
    if (row < 1 || row > t.rowCount()) return;
    // The editor's own reactions to a changed box do not run meanwhile.
    if (target) target->setEnabled(false);
    // The target is disabled from here to the end of the method, so a return added in between
    // would have to enable it again.
    WriteEditorBox(box::Supplier, t(SupplierField::Name1, row));
    WriteEditorBox(box::Commission, ToSystemDecimal(t(SupplierField::Commission, row)));
    // The lookup result is the bare lot code, without the date text, and it is set even when the
    // lot box is locked.
    Current().LookupResult = t(SupplierField::LotCode, row);
    const QCheckBox* lotLock =
        target ? target->findChild<QCheckBox*>(QStringLiteral("Check4")) : nullptr;
    // Check4 keeps the lot box from being overwritten. A missing target or check box counts as
    // unlocked. Lot code "AB" with date text "0512" writes "AB0512".
    if (!lotLock || lotLock->checkState() == Qt::Unchecked)
        WriteEditorBox(box::Lot, t(SupplierField::LotCode, row) + Vals().LotDateText);
    EnableEditorEntryButtons();
    if (target) target->setEnabled(true);
}

void Fornitori::MenuEdit_Click() {
    // The editor is unloaded after use, so each edit builds a new one, whose constructor opens on
    // the line selected at that moment.
    ShowModalThenUnload<ModFOR>();
}

void Fornitori::MenuChiudi_Click() {
    hide();
}

void Fornitori::MnuPrivacy_Click() {
    PrintPrivacyForSuppliers();
}

void ShowSupplierList() {
    plat::ShowModal(&TheForm<Fornitori>());
}

// ---- ModFOR -------------------------------------------------------------------------

ModFOR::ModFOR() : TableEditorForm(kSupplierTable) {
    UnloadOnReset<ModFOR, Fornitori>();
    setObjectName(QStringLiteral("ModFOR"));
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Lista dei Fornitori Registrati"));
    setFixedSize(px(8130), px(5115));

    addRecordBoxes(kSupplierBoxes);
    // The limit concerns typing; the check afterwards brings the code to at least four digits, so
    // "12" becomes "0012".
    regkit::LimitTyping(Text1[0], 8);

    addButtonRow(3990, 3240);
    addStepper(240, 4590, 7515, 435);
    regkit::SetTabChain({Command1, Command2, Command3, hs1, Command4, Command5});

    // In the order of the record's fields, since box k holds field k + 1. The empty seventh
    // caption is the commission's, which depends on a setting and is filled in below.
    const char* captions[] = {"Codice",
                              "Ragione Sociale 1 ",
                              "Ragione Sociale 2 ",
                              "Via + Civico",
                              "Cap + Citta' ",
                              "P.IVA",
                              "",
                              "Codice Lotto",
                              "IBAN"};
    for (int i = 0; i < kSupplierBoxes; ++i)
        Label1[size_t(i)]->setText(QString::fromUtf8(captions[i]));
    Label1[RecordBoxOf(SupplierField::Commission)]->setText(
        Settings().ExpensesPercentInConsignment != 0 ? QStringLiteral("Provvigione (% imponibile)")
                                                     : QStringLiteral("Percentuale Provvigione"));

    // Load: on the supplier selected in the list. Without a selection the
    // boxes stay empty for a new supplier and "&Modifica" waits for a step.
    openOnRow(RowOfLine(list()->selected()));
    CenterForm(this);
}

void ModFOR::ShowSupplierRecord() {
    showRecord();
}

void ModFOR::CheckSupplierFields(short& result) {
    result = checkRecordBoxes();
}

void ModFOR::Command5_Click() {
    // The row goes when the file is saved, and saveSuppliersAnnouncingLeftOut then names it to the
    // user.
    deleteRecord(SupplierField::Code); // a supplier without a code is left out
}

bool ModFOR::eventFilter(QObject* watched, QEvent* event) {
    // Enter goes round the boxes up to the commission.
    if (enterMovesFocus(watched, event, SupplierField::Commission)) return true;
    // The commission takes the system's decimal character as it is typed.
    QLineEdit* commission = Text1[RecordBoxOf(SupplierField::Commission)];
    if (watched == commission && event->type() == QEvent::KeyPress) {
        // The type test above makes this cast valid. Keys such as Shift give an empty text, which
        // must not be compared with the foreign character.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed == ForeignChar()) {
            // Inserts at the cursor, replacing any selected text; returning true swallows the
            // original key, or both characters would appear. With "." as foreign and "," as
            // decimal character, typing 7.5 gives 7,5.
            commission->insert(DecimalChar());
            return true;
        }
    }
    return TableEditorForm::eventFilter(watched, event);
}
