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
#include "store/FormBusy.h"
#include "store/ListWidgetSink.h"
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

constexpr int kEditorSupplierBox = 1;    // "Fornitore"
constexpr int kEditorCommissionBox = 14; // "%"
constexpr int kEditorLotBox = 18;        // "Lotti"

void unloadSupplierWindows() {
    UnloadForm<ModFOR>();
    UnloadForm<Fornitori>();
}

void registerUnload() {
    static const bool done = (registerStateReset(&unloadSupplierWindows), true);
    (void)done;
}

} // namespace

// ---- Fornitori ----------------------------------------------------------------------

Fornitori::Fornitori() {
    registerUnload();
    setObjectName(QStringLiteral("Fornitori"));
    KeyPreview = true;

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

    menu = BuildListWindowMenu(this, layout);
    menu.menupop->setObjectName(QStringLiteral("Menupop"));
    const QList<QAction*> items = menu.menupop->actions();
    items.at(1)->setObjectName(QStringLiteral("sep1"));
    items.at(3)->setObjectName(QStringLiteral("sep2"));
    menu1 = new QAction(QStringLiteral("(bottone destro del mouse)"), this);
    menu1->setObjectName(QStringLiteral("menu1"));
    menu.bar->insertAction(menu.menu2, menu1);
    MnuPrivacy = menu.bar->addAction(QStringLiteral("StampaPrivacy"));
    MnuPrivacy->setObjectName(QStringLiteral("MnuPrivacy"));
    connect(menu.MenuCopia, &QAction::triggered, this, [this] { MenuCopia_Click(); });
    connect(menu.MenuEdit, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(menu.menu2, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(menu.MenuChiudi, &QAction::triggered, this, [this] { MenuChiudi_Click(); });
    connect(MnuPrivacy, &QAction::triggered, this, [this] { MnuPrivacy_Click(); });

    auto* behaviour = new ListBoxBehaviour(ListaFornitori);
    behaviour->selectFirstOnKey = false; // Enter without a selection does nothing
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { MenuChiudi_Click(); };

    // The lines (and caption) the data store may already have read.
    const QString readCaption = Sinks().suppliers->caption();
    CopySinkIntoList(Sinks().suppliers, ListaFornitori);
    sink_ = std::make_unique<ListWidgetSink>(ListaFornitori);
    Sinks().suppliers = sink_.get();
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

Fornitori::~Fornitori() {
    ReleaseListSink(Sinks().suppliers, sink_.get());
}

void Fornitori::MenuCopia_Click() {
    const int line = ListaFornitori->currentRow();
    if (line < 0) return;
    if (Vals().SupplierPickForConsignment == kFalse) CopySupplierToForm(EditorWindow());
    hide();
}

void Fornitori::CopySupplierToForm(QWidget* target) {
    const int row = RowOfLine(ListaFornitori->currentRow());
    const TextTable& t = Data().Suppliers;
    if (row < 1 || row > t.rowCount()) return;
    // The editor's own reactions to a changed box do not run meanwhile.
    if (target) target->setEnabled(false);
    WriteEditorBox(kEditorSupplierBox, t(2, row));
    WriteEditorBox(kEditorCommissionBox, ToSystemDecimalCopy(t(7, row)));
    Current().LookupResult = t(8, row);
    const QCheckBox* lotLock =
        target ? target->findChild<QCheckBox*>(QStringLiteral("Check4")) : nullptr;
    if (!lotLock || lotLock->checkState() == Qt::Unchecked)
        WriteEditorBox(kEditorLotBox, t(8, row) + Vals().LotDateText);
    EnableEditorEntryButtons();
    if (target) target->setEnabled(true);
}

void Fornitori::MenuEdit_Click() {
    ModFOR& editor = TheForm<ModFOR>();
    plat::ShowModal(&editor);
    UnloadForm<ModFOR>();
}

void Fornitori::MenuChiudi_Click() {
    hide();
}

void Fornitori::MnuPrivacy_Click() {
    PrintPrivacyForSuppliers();
}

bool Fornitori::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        hide();
        return true;
    }
    return false;
}

void ShowSupplierList() {
    plat::ShowModal(&TheForm<Fornitori>());
}

// ---- ModFOR -------------------------------------------------------------------------

ModFOR::ModFOR() {
    registerUnload();
    setObjectName(QStringLiteral("ModFOR"));
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Lista dei Fornitori Registrati"));
    setFixedSize(px(8130), px(5115));

    for (int i = 0; i < kSupplierBoxes; ++i) {
        QLineEdit* box = addEntryBox(i, 3000, 480 + 360 * i, 4755, false);
        regkit::PaintEntryBox(box);
        regkit::PlaceCaptionLeft(Label1[size_t(i)], box, 240);
        box->installEventFilter(this);
    }
    regkit::LimitTyping(Text1[0], 8);

    Command5 = addButton(QStringLiteral("Command5"), QStringLiteral("&Elimina"), 240, 3990, 1485,
                         555, [this] { Command5_Click(); });
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Aggiugi &Nuovo"), 1710, 3990,
                         1485, 555, [this] { Command2_Click(); });
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("&Modifica"), 3240, 3990, 1485,
                         555, [this] { Command3_Click(); });
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("&Pulisci Campi"), 4740, 3990,
                         1485, 555, [this] { Command4_Click(); });
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Chiudi"), 6270, 3990, 1485,
                         555, [this] { close(); });
    addStepper(240, 4590, 7515, 435);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, hs1);
    setTabOrder(hs1, Command4);
    setTabOrder(Command4, Command5);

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
    Label1[6]->setText(Settings().ExpensesPercentInConsignment != 0
                           ? QStringLiteral("Provvigione (% imponibile)")
                           : QStringLiteral("Percentuale Provvigione"));

    // Load: on the supplier selected in the list. Without a selection the
    // boxes stay empty for a new supplier and "&Modifica" waits for a step.
    const ListSink* list = Sinks().suppliers;
    const bool hadSelection = list->selected() >= 0;
    opening_ = !hadSelection;
    SetupStepper(list->count(), hadSelection ? RowOfLine(list->selected()) : 1);
    opening_ = false;
    Command3->setEnabled(hadSelection);
    CenterForm(this);
}

QStringList ModFOR::boxTexts() const {
    QStringList out;
    for (const QLineEdit* box : Text1)
        out.append(box->text());
    return out;
}

void ModFOR::setBoxTexts(const QStringList& texts) {
    for (int i = 0; i < int(Text1.size()); ++i)
        if (Text1[size_t(i)]->text() != texts.value(i)) Text1[size_t(i)]->setText(texts.value(i));
}

void ModFOR::ShowSupplierRecord() {
    const int v = hs1->value();
    ListSink* list = Sinks().suppliers;
    if (LineOfRow(v) < list->count()) list->select(LineOfRow(v));
    const TextTable& t = Data().Suppliers;
    setBoxTexts(v >= 1 && v <= t.rowCount() ? t.row(v) : QStringList());
}

void ModFOR::hs1_Change() {
    if (opening_) return;
    ShowSupplierRecord();
    if (Sinks().suppliers->count() >= 1) Command3->setEnabled(true);
}

void ModFOR::setPosition(int value) {
    {
        const QSignalBlocker block(hs1);
        hs1->setValue(value);
    }
    ShowSupplierRecord();
}

void ModFOR::CheckSupplierFields(short& result) {
    QStringList boxes = boxTexts();
    result = ::CheckSupplierFields(boxes) ? 1 : 0;
    setBoxTexts(boxes);
}

void ModFOR::saveSuppliers() {
    const TextTable before = Data().Suppliers;
    QList<int> leftOut;
    if (!SaveSuppliers(&leftOut)) return; // reported; the file stays as it was
    for (int r : leftOut)
        plat::MsgBox(QString::number(r) + Vals().NewLine + before(2, r) + Vals().NewLine +
                     QStringLiteral("cancellata"));
}

void ModFOR::Command2_Click() {
    const int p = hs1->value();
    short incomplete = 0;
    CheckSupplierFields(incomplete);
    if (incomplete) {
        plat::MsgBox(QStringLiteral("Dati incompleti..."), plat::vbExclamation);
        return;
    }
    AppendSupplier(boxTexts());
    Command3->setEnabled(true);
    LoadSuppliers(false);
    {
        const QSignalBlocker block(hs1);
        hs1->setMaximum(std::max(1, Data().Suppliers.rowCount()));
    }
    setPosition(p);
}

void ModFOR::Command3_Click() {
    short incomplete = 0;
    CheckSupplierFields(incomplete);
    if (incomplete) {
        plat::MsgBox(QStringLiteral("Dati incompleti..."), plat::vbExclamation);
        return;
    }
    const int v = hs1->value();
    TextTable& t = Data().Suppliers;
    if (v < 1 || v > t.rowCount()) return;
    t.row(v) = t.fitted(boxTexts());
    saveSuppliers();
    LoadSuppliers(false);
    setPosition(v < hs1->maximum() ? v + 1 : v);
}

void ModFOR::Command4_Click() {
    for (QLineEdit* box : Text1)
        box->clear();
}

void ModFOR::Command5_Click() {
    SetFormBusy(this, false);
    const int p = hs1->value();
    Command4_Click();
    TextTable& t = Data().Suppliers;
    if (p >= 1 && p <= t.rowCount()) t(1, p).clear();
    saveSuppliers();
    LoadSuppliers(false);
    {
        const QSignalBlocker block(hs1);
        hs1->setMaximum(std::max(1, t.rowCount()));
    }
    setPosition(1);
    SetFormBusy(this, true);
}

bool ModFOR::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return ListEditorForm::eventFilter(watched, event);
    for (int i = 0; i < int(Text1.size()); ++i) {
        if (watched != Text1[size_t(i)]) continue;
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (i <= 6) Text1[size_t(i == 6 ? 0 : i + 1)]->setFocus();
            return true;
        }
        // The commission takes the system's decimal character as it is typed.
        if (i == 6 && !ke->text().isEmpty() && ke->text() == ForeignChar()) {
            Text1[6]->insert(DecimalChar());
            return true;
        }
    }
    return ListEditorForm::eventFilter(watched, event);
}
