/*
 * Builds the window that edits one carrier at a time in three boxes. The constructor opens it on
 * the line selected in the carrier list, and nearly everything else, from stepping to saving, is
 * left to the inherited TableEditorForm working on kCarrierTable.
 */
#include "registries/ModVETTORI.h"

#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "registries/AnagraficaVettori.h"
#include "registries/RegistryRules.h"
#include "registries/RegistryWindowKit.h"
#include "registries/RegistryWindows.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/Suppliers.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using regkit::px;

namespace {

// The name serves as the key field, since a carrier has no code among its three boxes.
const RegistryTable kCarrierTable = {
    .table = &DataTables::Carriers,
    .list = &ListSinks::carriers,
    .keyField = CarrierField::Name,
    .incomplete = &CheckCarrierFields,
    .append = &AppendCarrier,
    .save = &SaveCarriers,
    .load = &LoadCarriers,
};

} // namespace

ModVETTORI::ModVETTORI() : TableEditorForm(kCarrierTable) {
    UnloadOnReset<ModVETTORI, AnagraficaVettori>();
    setObjectName(QStringLiteral("ModVETTORI"));
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Lista dei Vettori"));
    setFixedSize(px(8130), px(2910));

    // In box order: caption i goes to box i, so there must be one for each of the kCarrierBoxes
    // boxes.
    const char* captions[] = {"Ragione Sociale", "Via + Civico ", "Cap + Città "};
    addRecordBoxes(kCarrierBoxes);
    for (int i = 0; i < kCarrierBoxes; ++i)
        Label1[size_t(i)]->setText(QString::fromUtf8(captions[i]));
    addButtonRow(1680, 3210);
    addStepper(240, 2280, 7515, 435);
    chainTabOrder();

    // Comes after the boxes, buttons and stepper are built, as they show the row.
    openOnRow(RowOfLine(list()->selected()));
    CenterForm(this);
}

void ModVETTORI::ShowCarrierRecord() {
    showRecord();
}

bool ModVETTORI::CheckCarrierFields() {
    return checkRecordBoxes();
}

void ModVETTORI::Command5_Click() {
    deleteRecord(CarrierField::Count); // a carrier is left out when its three fields are empty
}

bool ModVETTORI::eventFilter(QObject* watched, QEvent* event) {
    // The limit is the number of boxes, so Enter goes round all of them.
    if (enterMovesFocus(watched, event, kCarrierBoxes)) return true;
    return TableEditorForm::eventFilter(watched, event);
}
