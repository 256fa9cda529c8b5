/*
 * Holds the carrier picker, the receivers it delivers to, and the editor that changes the carrier
 * records. The picker reads the selected row from Data().Carriers and hands three fields to the
 * receiver that matches the current mode. ModVETTORI leaves most of its work to TableEditorForm,
 * which it steers through kCarrierTable. Picker and editor meet in the carriers list sink: the
 * picker installs its list box there, and the editor takes its starting record from the line
 * selected in it.
 */
#include "registries/CarrierWindows.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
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

#include <map>

using regkit::px;

namespace {

std::map<CarrierPickTarget, CarrierReceiver>& receivers() {
    return ProgramState<std::map<CarrierPickTarget, CarrierReceiver>>();
}

// Ties the general table editor to the carriers: which table and list it works on, and which
// functions check, append, save and load. CheckCarrierFields here is the free function, not the
// ModVETTORI method of the same name. Designated initialisers must keep the order in which
// RegistryTable declares its members.
const RegistryTable kCarrierTable = {
    .table = &DataTables::Carriers,
    .list = &ListSinks::carriers,
    .incomplete = &CheckCarrierFields,
    .append = &AppendCarrier,
    .save = &SaveCarriers,
    .load = &LoadCarriers,
};

} // namespace

// ---- the carrier's receivers ------------------------------------------------------

void SetCarrierReceiver(CarrierPickTarget target, CarrierReceiver receiver) {
    if (receiver)
        receivers()[target] = std::move(receiver);
    else
        receivers().erase(target);
}

CarrierPickTarget CarrierTargetNow() {
    // Any value other than kTrue means the operator invoice, so the mode has to be set before a
    // carrier is copied.
    return Modes().CarrierPickForSanitaryDoc == kTrue ? CarrierPickTarget::SanitaryDoc
                                                      : CarrierPickTarget::OperatorInvoice;
}

bool DeliverCarrier(const QStringList& carrier) {
    // The target is worked out at each delivery and not kept from the opening of the list.
    const auto it = receivers().find(CarrierTargetNow());
    if (it == receivers().end() || !it->second) return false;
    it->second(carrier);
    return true;
}

// ---- AnagraficaVettori ---------------------------------------------------------------

AnagraficaVettori::AnagraficaVettori() : ListWindowForm(&ListSinks::carriers) {
    UnloadOnReset<ModVETTORI, AnagraficaVettori>();
    setObjectName(QStringLiteral("AnagraficaVettori"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListaVettori = new QListWidget(this);
    ListaVettori->setObjectName(QStringLiteral("ListaVettori"));
    SetupListBox(ListaVettori);
    regkit::UseMonospaceListFont(ListaVettori);
    layout->addWidget(ListaVettori);

    menu = regkit::BuildRegistryListMenu(this, layout);
    ConnectListWindowMenu(this);

    auto* behaviour = new ListBoxBehaviour(ListaVettori);
    behaviour->selectFirstOnKey = false; // Enter without a selection does nothing
    behaviour->copy = [this] { MenuCopia_Click(); };
    // This only hides and leaves discard_ false, so ShowCarrierList keeps the window loaded with
    // its lines and selection.
    behaviour->close = [this] { hide(); }; // Esc is the window's (below)

    // Loading: the list is filled afresh from the carrier file.
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Lista dei Vettori"));
    installListSink(ListaVettori, false);
    LoadCarriers();

    // The menu bar's height is added to the list's, so this has to come after the menu is built.
    resize(px(8100), px(3870) + menu.bar->sizeHint().height());
    CenterForm(this);
}

void AnagraficaVettori::discard() {
    discard_ = true;
    hide();
}

void AnagraficaVettori::MenuCopia_Click() {
    // Without a selected line the command does nothing and the list stays open.
    if (ListaVettori->currentRow() < 0) return;
    CopyCarrierToForm();
    discard();
}

void AnagraficaVettori::CopyCarrierToForm() {
    const int row = RowOfLine(ListaVettori->currentRow());
    const TextTable& t = Data().Carriers;
    if (row < 1 || row > t.rowCount()) return;
    DeliverCarrier({t(CarrierField::Name, row), t(CarrierField::Street, row),
                    t(CarrierField::PostcodeTown, row)});
}

void AnagraficaVettori::MenuEdit_Click() {
    ShowModalThenUnload<ModVETTORI>();
}

void AnagraficaVettori::MenuChiudi_Click() {
    discard();
}

bool AnagraficaVettori::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        discard();
        return true;
    }
    return false;
}

void AnagraficaVettori::Form_QueryUnload(bool& /*cancel*/) {
    // The window is already closing, so the flag alone is enough; cancel is left untouched and the
    // close goes on.
    discard_ = true;
}

void ShowCarrierList() {
    AnagraficaVettori& list = TheForm<AnagraficaVettori>();
    plat::ShowModal(&list);
    // TheForm is asked only when the window is still loaded, since asking for a form that is gone
    // would create it again.
    if (FormLoaded<AnagraficaVettori>() && TheForm<AnagraficaVettori>().discardRequested())
        UnloadForm<AnagraficaVettori>();
}

// ---- ModVETTORI ---------------------------------------------------------------------

ModVETTORI::ModVETTORI() : TableEditorForm(kCarrierTable) {
    UnloadOnReset<ModVETTORI, AnagraficaVettori>();
    setObjectName(QStringLiteral("ModVETTORI"));
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Lista dei Vettori"));
    setFixedSize(px(8130), px(2910));

    // One caption for each record box: kCarrierBoxes must not exceed the three texts here, or the
    // loop below reads past the array.
    const char* captions[] = {"Ragione Sociale", "Via + Civico ", "Cap + Città "};
    addRecordBoxes(kCarrierBoxes);
    for (int i = 0; i < kCarrierBoxes; ++i)
        Label1[size_t(i)]->setText(QString::fromUtf8(captions[i]));
    addButtonRow(1680, 3210);
    addStepper(240, 2280, 7515, 435);
    // The tab chain names the buttons and the stepper, so it is set after the calls that add them.
    regkit::SetTabChain({Command1, Command2, Command3, hs1, Command4, Command5});

    // Opens on the record whose line is selected in the carrier list, after the boxes that show it
    // have been made.
    openOnRow(RowOfLine(list()->selected()));
    CenterForm(this);
}

void ModVETTORI::ShowCarrierRecord() {
    showRecord();
}

void ModVETTORI::CheckCarrierFields(short& result) {
    result = checkRecordBoxes();
}

void ModVETTORI::Command5_Click() {
    deleteRecord(CarrierField::Count); // a carrier is left out when its three fields are empty
}

bool ModVETTORI::eventFilter(QObject* watched, QEvent* event) {
    // An event that enterMovesFocus has dealt with stops here; the rest goes on to the base class,
    // which has its own filter.
    if (enterMovesFocus(watched, event, kCarrierBoxes)) return true;
    return TableEditorForm::eventFilter(watched, event);
}
