/*
 * Shows the registered suppliers and copies the selected one into the day-book editor. The lines
 * come through the list sink the data store fills, and a selected line is turned into a row of
 * Data().Suppliers before its fields are read. Copying and closing only hide the window, so
 * TheForm finds the same one at the next ShowSupplierList. Editing and the privacy print are
 * passed on to other windows and functions.
 */
#include "registries/Fornitori.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextHelpers.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "registries/ModFOR.h"
#include "registries/Privacy.h"
#include "registries/RegistryWindowKit.h"
#include "registries/RegistryWindows.h"
#include "store/EditorBoxes.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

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
    // Inserted before menu2, so the hint stands ahead of that entry in the bar.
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
        const QRect e = editor->frameGeometry();
        move(e.x() + e.width(), e.y());
    } else {
        CenterForm(this);
    }
}

void Fornitori::MenuCopia_Click() {
    const int line = ListaFornitori->currentRow();
    // Without a selection the window stays open.
    if (line < 0) return;
    // While a supplier is being picked for a consignment, the editor's boxes are left untouched;
    // the window hides all the same.
    if (Vals().SupplierPickForConsignment == kFalse) CopySupplierToForm(EditorWindow());
    hide();
}

void Fornitori::CopySupplierToForm(QWidget* target) {
    const int row = RowOfLine(ListaFornitori->currentRow());
    const TextTable& t = Data().Suppliers;
    // Leaving here, before the target is disabled, means a missing or out-of-range line cannot
    // leave the editor locked.
    if (row < 1 || row > t.rowCount()) return;
    // The editor's own reactions to a changed box do not run meanwhile.
    if (target) target->setEnabled(false);
    WriteEditorBox(box::Supplier, t(SupplierField::Name1, row));
    WriteEditorBox(box::Commission, ToSystemDecimal(t(SupplierField::Commission, row)));
    // Set even when the lot box below is not written; the double click in the code box of Esclusi
    // reads it with automatic lots.
    Current().LookupResult = t(SupplierField::LotCode, row);
    const QCheckBox* lotLock =
        target ? target->findChild<QCheckBox*>(QStringLiteral("Check4")) : nullptr;
    // A checked Check4 keeps the lot already in the editor. With no target or no such box the lot
    // is written: lot code "AB" and date text "0503" give "AB0503".
    if (!lotLock || lotLock->checkState() == Qt::Unchecked)
        WriteEditorBox(box::Lot, t(SupplierField::LotCode, row) + Vals().LotDateText);
    EnableEditorEntryButtons();
    // Comes after the last write, so the editor stays disabled for all of them.
    if (target) target->setEnabled(true);
}

void Fornitori::MenuEdit_Click() {
    // Modal: the user returns to this list once the supplier editor is closed, and that editor is
    // then unloaded.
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
