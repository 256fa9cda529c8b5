#include "registries/ModFOR.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "registries/Fornitori.h"
#include "registries/RegistryRules.h"
#include "registries/RegistryWindowKit.h"
#include "registries/RegistryWindows.h"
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
    const TextTable before = Data().Suppliers;
    QList<int> leftOut;
    if (!SaveSuppliers(&leftOut)) return false; // reported; the file stays as it was
    for (int r : leftOut)
        plat::MsgBox(QString::number(r) + Vals().NewLine + before(SupplierField::Name1, r) +
                     Vals().NewLine + QStringLiteral("cancellata"));
    return true;
}

const RegistryTable kSupplierTable = {
    .table = &DataTables::Suppliers,
    .list = &ListSinks::suppliers,
    .keyField = SupplierField::Code,
    .incomplete = &CheckSupplierFields,
    .append = &AppendSupplier,
    .save = &saveSuppliersAnnouncingLeftOut,
    .load = [] { LoadSuppliers(); },
};

} // namespace

ModFOR::ModFOR() : TableEditorForm(kSupplierTable) {
    UnloadOnReset<ModFOR, Fornitori>();
    setObjectName(QStringLiteral("ModFOR"));
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Lista dei Fornitori Registrati"));
    setFixedSize(px(8130), px(5115));

    addRecordBoxes(kSupplierBoxes);
    regkit::LimitTyping(Text1[0], 8);

    addButtonRow(3990, 3240);
    addStepper(240, 4590, 7515, 435);
    chainTabOrder();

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

bool ModFOR::CheckSupplierFields() {
    return checkRecordBoxes();
}

void ModFOR::Command5_Click() {
    deleteRecord(SupplierField::Code); // a supplier without a code is left out
}

bool ModFOR::eventFilter(QObject* watched, QEvent* event) {
    // Enter goes round the boxes up to the commission.
    if (enterMovesFocus(watched, event, SupplierField::Commission)) return true;
    // The commission takes the system's decimal character as it is typed.
    QLineEdit* commission = Text1[RecordBoxOf(SupplierField::Commission)];
    if (watched == commission && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed == ForeignChar()) {
            commission->insert(DecimalChar());
            return true;
        }
    }
    return TableEditorForm::eventFilter(watched, event);
}
