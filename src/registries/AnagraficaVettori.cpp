/*
 * Shows the carrier list as a modal picker and passes the chosen carrier to the document window
 * that asked for it. A document window registers a receiver with SetCarrierReceiver; a copy then
 * goes through CopyCarrierToForm to DeliverCarrier, which picks the receiver by the mode in force
 * at that moment. Closing takes two steps: the window marks itself for discarding and hides, and
 * ShowCarrierList unloads it once the modal showing has ended.
 */
#include "registries/AnagraficaVettori.h"

#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "registries/ModVETTORI.h"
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

} // namespace

// ---- the carrier's receivers ------------------------------------------------------

void SetCarrierReceiver(CarrierPickTarget target, CarrierReceiver receiver) {
    // There is one receiver for each target: a new one replaces the old, and an empty one removes
    // the entry.
    if (receiver)
        receivers()[target] = std::move(receiver);
    else
        receivers().erase(target);
}

CarrierPickTarget CarrierTargetNow() {
    return Modes().CarrierPickForSanitaryDoc == kTrue ? CarrierPickTarget::SanitaryDoc
                                                      : CarrierPickTarget::OperatorInvoice;
}

bool DeliverCarrier(const QStringList& carrier) {
    const auto it = receivers().find(CarrierTargetNow());
    // Without a receiver the carrier goes nowhere and the result is false; CopyCarrierToForm does
    // not look at it, so the list closes all the same.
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
    behaviour->close = [this] { hide(); }; // Esc is the window's (below)

    // Loading: the list is filled afresh from the carrier file.
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Lista dei Vettori"));
    // The list box becomes the sink before the load, so that the lines read have a list to go to.
    installListSink(ListaVettori, false);
    LoadCarriers();

    resize(px(8100), px(3870) + menu.bar->sizeHint().height());
    CenterForm(this);
}

void AnagraficaVettori::discard() {
    // The flag is set before hiding, because hiding ends the modal showing and ShowCarrierList
    // reads the flag next.
    discard_ = true;
    hide();
}

void AnagraficaVettori::MenuCopia_Click() {
    if (ListaVettori->currentRow() < 0) return;
    CopyCarrierToForm();
    discard();
}

void AnagraficaVettori::CopyCarrierToForm() {
    const int row = RowOfLine(ListaVettori->currentRow());
    const TextTable& t = Data().Carriers;
    // A line without a matching table row delivers nothing. The receiver gets name, street and
    // town by position, so their order must stay.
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
    discard_ = true;
}

void ShowCarrierList() {
    AnagraficaVettori& list = TheForm<AnagraficaVettori>();
    plat::ShowModal(&list);
    // The window may have been unloaded while it was shown, so the reference taken above is not
    // used again and FormLoaded is asked first.
    if (FormLoaded<AnagraficaVettori>() && TheForm<AnagraficaVettori>().discardRequested())
        UnloadForm<AnagraficaVettori>();
}
