#include "registries/CarrierWindows.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "registries/RegistryRules.h"
#include "registries/RegistryWindowKit.h"
#include "registries/RegistryWindows.h"
#include "store/FormBusy.h"
#include "store/ListWidgetSink.h"
#include "store/Suppliers.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <map>

using regkit::px;

namespace {

std::map<CarrierPickTarget, CarrierReceiver>& receivers() {
    static std::map<CarrierPickTarget, CarrierReceiver> r = [] {
        registerStateReset([] { receivers().clear(); });
        return std::map<CarrierPickTarget, CarrierReceiver>();
    }();
    return r;
}

void unloadCarrierWindows() {
    UnloadForm<ModVETTORI>();
    UnloadForm<AnagraficaVettori>();
}

void registerUnload() {
    static const bool done = (registerStateReset(&unloadCarrierWindows), true);
    (void)done;
}

} // namespace

// ---- the carrier's receivers ------------------------------------------------------

void SetCarrierReceiver(CarrierPickTarget target, CarrierReceiver receiver) {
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
    if (it == receivers().end() || !it->second) return false;
    it->second(carrier);
    return true;
}

// ---- AnagraficaVettori ---------------------------------------------------------------

AnagraficaVettori::AnagraficaVettori() {
    registerUnload();
    setObjectName(QStringLiteral("AnagraficaVettori"));
    KeyPreview = true;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListaVettori = new QListWidget(this);
    ListaVettori->setObjectName(QStringLiteral("ListaVettori"));
    SetupListBox(ListaVettori);
    QFont f = ListaVettori->font();
    f.setFamily(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setBold(false);
    ListaVettori->setFont(f);
    layout->addWidget(ListaVettori);

    menu = BuildListWindowMenu(this, layout);
    menu.menupop->setObjectName(QStringLiteral("Menupop"));
    const QList<QAction*> items = menu.menupop->actions();
    items.at(1)->setObjectName(QStringLiteral("sep1"));
    items.at(3)->setObjectName(QStringLiteral("sep2"));
    connect(menu.MenuCopia, &QAction::triggered, this, [this] { MenuCopia_Click(); });
    connect(menu.MenuEdit, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(menu.menu2, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(menu.MenuChiudi, &QAction::triggered, this, [this] { MenuChiudi_Click(); });

    auto* behaviour = new ListBoxBehaviour(ListaVettori);
    behaviour->selectFirstOnKey = false; // Enter without a selection does nothing
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { hide(); }; // Esc is the window's (below)

    // Loading: the list is filled afresh from the carrier file.
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Lista dei Vettori"));
    sink_ = std::make_unique<ListWidgetSink>(ListaVettori);
    Sinks().carriers = sink_.get();
    LoadCarriers();

    resize(px(8100), px(3870) + menu.bar->sizeHint().height());
    CenterForm(this);
}

AnagraficaVettori::~AnagraficaVettori() {
    ReleaseListSink(Sinks().carriers, sink_.get());
}

void AnagraficaVettori::discard() {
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
    if (row < 1 || row > t.rowCount()) return;
    DeliverCarrier({t(1, row), t(2, row), t(3, row)});
}

void AnagraficaVettori::MenuEdit_Click() {
    ModVETTORI& editor = TheForm<ModVETTORI>();
    plat::ShowModal(&editor);
    UnloadForm<ModVETTORI>();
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
    if (FormLoaded<AnagraficaVettori>() && TheForm<AnagraficaVettori>().discardRequested())
        UnloadForm<AnagraficaVettori>();
}

// ---- ModVETTORI ---------------------------------------------------------------------

ModVETTORI::ModVETTORI() {
    registerUnload();
    setObjectName(QStringLiteral("ModVETTORI"));
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Lista dei Vettori"));
    setFixedSize(px(8130), px(2910));

    const char* captions[] = {"Ragione Sociale", "Via + Civico ", "Cap + Città "};
    for (int i = 0; i < kCarrierBoxes; ++i) {
        QLineEdit* box = addEntryBox(i, 3000, 480 + 360 * i, 4755, false);
        regkit::PaintEntryBox(box);
        regkit::PlaceCaptionLeft(Label1[size_t(i)], box, 240);
        Label1[size_t(i)]->setText(QString::fromUtf8(captions[i]));
        box->installEventFilter(this);
    }
    Command5 = addButton(QStringLiteral("Command5"), QStringLiteral("&Elimina"), 240, 1680, 1485,
                         555, [this] { Command5_Click(); });
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Aggiugi &Nuovo"), 1710, 1680,
                         1485, 555, [this] { Command2_Click(); });
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("&Modifica"), 3210, 1680, 1485,
                         555, [this] { Command3_Click(); });
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("&Pulisci Campi"), 4710, 1680,
                         1485, 555, [this] { Command4_Click(); });
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Chiudi"), 6270, 1680, 1485,
                         555, [this] { close(); });
    addStepper(240, 2280, 7515, 435);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, hs1);
    setTabOrder(hs1, Command4);
    setTabOrder(Command4, Command5);

    const ListSink* list = Sinks().carriers;
    const bool hadSelection = list->selected() >= 0;
    opening_ = !hadSelection;
    SetupStepper(list->count(), hadSelection ? RowOfLine(list->selected()) : 1);
    opening_ = false;
    Command3->setEnabled(hadSelection);
    CenterForm(this);
}

QStringList ModVETTORI::boxTexts() const {
    QStringList out;
    for (const QLineEdit* box : Text1)
        out.append(box->text());
    return out;
}

void ModVETTORI::setBoxTexts(const QStringList& texts) {
    for (int i = 0; i < int(Text1.size()); ++i)
        if (Text1[size_t(i)]->text() != texts.value(i)) Text1[size_t(i)]->setText(texts.value(i));
}

void ModVETTORI::ShowCarrierRecord() {
    const int v = hs1->value();
    ListSink* list = Sinks().carriers;
    if (LineOfRow(v) < list->count()) list->select(LineOfRow(v));
    const TextTable& t = Data().Carriers;
    setBoxTexts(v >= 1 && v <= t.rowCount() ? t.row(v) : QStringList());
}

void ModVETTORI::hs1_Change() {
    if (opening_) return;
    ShowCarrierRecord();
    if (Sinks().carriers->count() >= 1) Command3->setEnabled(true);
}

void ModVETTORI::setPosition(int value) {
    {
        const QSignalBlocker block(hs1);
        hs1->setValue(value);
    }
    ShowCarrierRecord();
}

void ModVETTORI::CheckCarrierFields(short& result) {
    QStringList boxes = boxTexts();
    result = ::CheckCarrierFields(boxes) ? 1 : 0;
    setBoxTexts(boxes);
}

void ModVETTORI::Command2_Click() {
    const int p = hs1->value();
    short incomplete = 0;
    CheckCarrierFields(incomplete);
    if (incomplete) {
        plat::MsgBox(QStringLiteral("Dati incompleti..."), plat::vbExclamation);
        return;
    }
    AppendCarrier(boxTexts());
    Command3->setEnabled(true);
    LoadCarriers();
    {
        const QSignalBlocker block(hs1);
        hs1->setMaximum(std::max(1, Data().Carriers.rowCount()));
    }
    setPosition(p);
}

void ModVETTORI::Command3_Click() {
    short incomplete = 0;
    CheckCarrierFields(incomplete);
    if (incomplete) {
        plat::MsgBox(QStringLiteral("Dati incompleti..."), plat::vbExclamation);
        return;
    }
    const int v = hs1->value();
    TextTable& t = Data().Carriers;
    if (v < 1 || v > t.rowCount()) return;
    t.row(v) = t.fitted(boxTexts());
    SaveCarriers(); // a failure is reported and the file stays as it was
    LoadCarriers();
    setPosition(v < hs1->maximum() ? v + 1 : v);
}

void ModVETTORI::Command4_Click() {
    for (QLineEdit* box : Text1)
        box->clear();
}

void ModVETTORI::Command5_Click() {
    SetFormBusy(this, false);
    Command4_Click();
    const int p = hs1->value();
    TextTable& t = Data().Carriers;
    if (p >= 1 && p <= t.rowCount())
        for (int f = 1; f <= 3; ++f)
            t(f, p).clear();
    SaveCarriers();
    LoadCarriers();
    {
        const QSignalBlocker block(hs1);
        hs1->setMaximum(std::max(1, t.rowCount()));
    }
    setPosition(1);
    SetFormBusy(this, true);
}

bool ModVETTORI::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        for (int i = 0; i < int(Text1.size()); ++i) {
            if (watched != Text1[size_t(i)]) continue;
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                Text1[size_t((i + 1) % kCarrierBoxes)]->setFocus();
                return true;
            }
        }
    }
    return ListEditorForm::eventFilter(watched, event);
}
