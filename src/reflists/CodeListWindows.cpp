/*
 * Shows one of the seven code lists for picking and lets a second modal window edit it.
 * ShowCodeListPicker stores the kind in Modes().CodeListKind before it builds MetodoPesca, because
 * picker and editor both read the kind from there. ModMetodo has no list of its own: it changes
 * the picker's list box, then SaveCodeList writes that box to the file and has it loaded again.
 * Picker, editor and file therefore show the same lines after each saved change.
 */
#include "reflists/CodeListWindows.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/CodeLists.h"
#include "store/EditorBoxes.h"
#include "store/FormBusy.h"
#include "store/ListSink.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kHelpA =
    QStringLiteral("Il codice XXX non va in fattura e può  essere cambiato/aggiunto a piacere.");
const QString kHelpB =
    QStringLiteral("I codici vanno in fattura e devono essere queli ufficciali.");
const QString kHelpC =
    QStringLiteral("I codici NON vanno in fattura e possono essere cambiati/aggiunti a piacere.");
const QString kHelpD = QStringLiteral(
    "I codici vanno in fattura e e devono essere queli ufficciali. Il codice OTH è a piacere.");

} // namespace

const CodeListInfo* CodeListKindInfo(int kind) {
    // The rows must stay in kind order, since the kind is used as the index. The help text goes
    // with the row: kinds 1 and 2 share kHelpA, kinds 4, 6 and 7 share kHelpC.
    static const CodeListInfo info[] = {
        {QStringLiteral("Attrezzo di Pesca"), QStringLiteral("Attrezzo di Pesca "), kHelpA,
         box::FishingGear},
        {QStringLiteral("Pezzatura"), QStringLiteral("Pezzatura"), kHelpA, box::Size},
        {QStringLiteral("Stato Fisico"), QStringLiteral("Stato Fisico"), kHelpB,
         box::PhysicalState},
        {QStringLiteral("Presentazione (Lavorazione)"),
         QStringLiteral("Lavorazione (non va in fattura)"), kHelpC, box::Processing},
        {QStringLiteral("Preparazione"), QStringLiteral("Presentazione"), kHelpD,
         box::Presentation},
        {QStringLiteral("Primo Imbarco"), QStringLiteral("Barca"), kHelpC, box::FirstLanding},
        {QStringLiteral("Allergeni"), QStringLiteral("Allergeni"), kHelpC, box::Allergens},
    };
    if (kind < 1 || kind > 7) return nullptr;
    return &info[kind - 1];
}

// ---- MetodoPesca ------------------------------------------------------------------

MetodoPesca::MetodoPesca() : ListWindowForm(&ListSinks::codeList) {
    UnloadOnReset<ModMetodo, MetodoPesca>();
    setObjectName(QStringLiteral("MetodoPesca"));
    escapeCloses = true; // discarded when it closes
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    ListaMetodo = new QListWidget(this);
    ListaMetodo->setObjectName(QStringLiteral("ListaMetodo"));
    SetupListBox(ListaMetodo);
    // A fixed-width font keeps the descriptions in one column behind the three-character codes.
    // The style hint lets Qt choose another monospaced font where Courier New is not installed.
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(Settings().ListFontSize);
    ListaMetodo->setFont(f);
    layout->addWidget(ListaMetodo);

    menu = BuildListWindowMenu(this, layout, {}, QStringLiteral("(F1 Aggiungi/Modifica)"), true);
    ConnectListWindowMenu(this);

    auto* behaviour = new ListBoxBehaviour(ListaMetodo);
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { MenuChiudi_Click(); };
    behaviour->letter = [this](QChar c) { ListaMetodo_Letter(c); };

    // Built afresh from the table of the kind asked for.
    setWindowTitle(QStringLiteral("Lista Metodo di Pesca"));
    const int kind = Modes().CodeListKind;
    // A kind outside 1 to 7 keeps the general title and leaves the list empty.
    if (const CodeListInfo* info = CodeListKindInfo(kind)) {
        setWindowTitle(info->listCaption);
        ListaMetodo->addItems(CodeListArray(kind));
    }
    // From here on the store's code-list loader fills this box, which SaveCodeList relies on when
    // it clears the box and calls LoadCodeList.
    installListSink(ListaMetodo, false);

    SizePickerWindow(this);
    PlaceBesideEditor(this);
}

void MetodoPesca::MenuCopia_Click() {
    const int line = ListaMetodo->currentRow();
    // With no line selected nothing is written and the picker stays open.
    if (line < 0) return;
    if (const CodeListInfo* info = CodeListKindInfo(Modes().CodeListKind))
        WriteEditorBox(info->editorBox, ListaMetodo->item(line)->text());
    EnableEditorEntryButtons();
    close();
}

void MetodoPesca::MenuEdit_Click() {
    // The editor opens on the selected line, so one is chosen first when there is none. An empty
    // list has no line to choose, but the editor still opens and can add the first code.
    if (ListaMetodo->currentRow() < 0 && ListaMetodo->count() > 0) ListaMetodo->setCurrentRow(0);
    ShowModalThenUnload<ModMetodo>();
}

void MetodoPesca::MenuChiudi_Click() {
    close();
}

void MetodoPesca::ListaMetodo_Letter(QChar c) {
    // The first letter of the description: the fifth character, after the
    // three-character code and the blank.
    SelectLineByLetter(ListaMetodo, c, 5);
}

// ---- ModMetodo ------------------------------------------------------------------------

ModMetodo::ModMetodo() {
    setObjectName(QStringLiteral("ModMetodo"));
    setFixedSize(plat::TwipsToPixels(8220), plat::TwipsToPixels(3300));
    addEntryBox(0, 210, 510, 7755, false);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setGeometry(plat::TwipsToPixels(210), plat::TwipsToPixels(930),
                        plat::TwipsToPixels(7755), plat::TwipsToPixels(690));
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("&Elimina"), 210, 1710, 1575,
                         555, [this] { Command4_Click(); });
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Aggiugi &Nuovo"), 1980, 1710,
                         1575, 555, [this] { Command2_Click(); });
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("&Modifica"), 3750, 1710, 1575,
                         555, [this] { Command3_Click(); });
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Chiudi"), 6270, 1710, 1695,
                         555, [this] { close(); });
    addStepper(210, 2460, 7755, 435);
    Text1[0]->installEventFilter(this);

    openOnSelectedLine();
    const CodeListInfo* info = CodeListKindInfo(Modes().CodeListKind);
    // info is nullptr for an unknown kind; the label and the last help line are then empty.
    const QString label = info ? info->editorLabel : QString();
    Label1[0]->setText(label);
    Label2->setText(QStringLiteral("I primi tre caratteri sono il codice e vanno in maiuscolo ") +
                    QStringLiteral("poi va uno spazio e quindi la descrizione.") + Vals().NewLine +
                    (info ? info->helpLine : QString()));
    setWindowTitle(QStringLiteral("Aggiungi/Metodo ") + label);
    CenterForm(this);
}

// Hands the base class the picker's own list box, so that its line handling acts on the lines the
// picker holds.
QListWidget* ModMetodo::editedList() const {
    return TheForm<MetodoPesca>().ListaMetodo;
}

void ModMetodo::Command2_Click() {
    QListWidget* list = TheForm<MetodoPesca>().ListaMetodo;
    list->addItem(Text1[0]->text()); // exactly as typed
    // The step bar reaches the new line (and a later delete keeps in step).
    hs1->setMaximum(std::max(1, list->count()));
    Command3->setEnabled(true);
    // The new line is selected before saving because SaveCodeList notes the current row and
    // selects it again after the reload.
    list->setCurrentRow(list->count() - 1);
    SaveCodeList();
}

void ModMetodo::Command3_Click() {
    // The file is written only when changeSelectedLine reports that a line was changed.
    if (changeSelectedLine()) SaveCodeList();
}

void ModMetodo::Command4_Click() {
    QListWidget* list = TheForm<MetodoPesca>().ListaMetodo;
    if (list->currentRow() < 0) return;
    SetFormBusy(this, false);
    // A value of 0 or more is the step bar position to show next, counted from 1 like a table row.
    // A negative value ends the method without saving, and the form must be released on that way
    // out too.
    const short value = DeleteSelectedListItem(list, hs1);
    if (value < 0) {
        SetFormBusy(this, true);
        return;
    }
    // The reload replaces the items of the list, so the step bar and the entry box are set after
    // it and show a line of the reloaded list.
    SaveCodeList();
    setStepperValueQuietly(value);
    showLine(LineOfRow(value));
    SetFormBusy(this, true);
}

void ModMetodo::SaveCodeList() {
    const int kind = Modes().CodeListKind;
    MetodoPesca& window = TheForm<MetodoPesca>();
    QListWidget* list = window.ListaMetodo;
    // Noted before clear(), which drops the selection together with the items.
    const int shown = list->currentRow();
    if (kind >= 1 && kind <= 7) {
        // The box holds the edit and the file does not yet, so the write has to come before the
        // clear. The loader then fills the box with what the file holds.
        SaveCodeListFile(kind, ListLines(list));
        list->clear();
        LoadCodeList(kind);
    }
    // The reload hides the list window; the editor goes on with the
    // reloaded list, its selection on the line the editor shows.
    window.hide();
    // The list may come back shorter: with row 4 noted and only 4 lines loaded, the last row is 3
    // and the selection is cleared.
    if (shown >= 0 && shown < list->count())
        list->setCurrentRow(shown);
    else
        list->setCurrentRow(-1);
}

void ShowCodeListPicker(int kind) {
    Modes().CodeListKind = kind;
    // The constructor sets the caption and the lines for the kind it finds, so a picker still
    // loaded from an earlier call would show the earlier list. CodeListKind must already be set
    // when TheForm builds the new one.
    UnloadForm<MetodoPesca>(); // built afresh for the kind asked for
    MetodoPesca& picker = TheForm<MetodoPesca>();
    plat::ShowModal(&picker);
    UnloadForm<MetodoPesca>();
}
