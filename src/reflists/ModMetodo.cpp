/*
 * Edits one code list directly in the list box of the MetodoPesca window, with
 * Modes().CodeListKind deciding which list it is. Adding, changing and deleting alter that list
 * box first and then go through SaveCodeList(), which writes the file and loads it again. Since
 * the reload rebuilds the lines, the selected row has to be carried across it by number.
 */
#include "reflists/ModMetodo.h"

#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "reflists/CodeListKinds.h"
#include "reflists/MetodoPesca.h"
#include "store/CodeLists.h"
#include "store/FormBusy.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

ModMetodo::ModMetodo() {
    setObjectName(QStringLiteral("ModMetodo"));
    setFixedSize(plat::TwipsToPixels(8220), plat::TwipsToPixels(3300));
    addEntryBox(0, 210, 510, 7755);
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

    // This runs after the controls exist and in this constructor's body, where the virtual
    // editedList() and modifyButton() already resolve to this class; in a base constructor they
    // would not.
    openOnSelectedLine();
    // A kind without an entry gives a null info, which leaves the label and the extra help line
    // empty.
    const CodeListInfo* info = CodeListKindInfo(Modes().CodeListKind);
    const QString label = info ? info->editorLabel : QString();
    Label1[0]->setText(label);
    Label2->setText(QStringLiteral("I primi tre caratteri sono il codice e vanno in maiuscolo ") +
                    QStringLiteral("poi va uno spazio e quindi la descrizione.") + Vals().NewLine +
                    (info ? info->helpLine : QString()));
    setWindowTitle(QStringLiteral("Aggiungi/Metodo ") + label);
    CenterForm(this);
}

QListWidget* ModMetodo::editedList() const {
    return TheForm<MetodoPesca>().ListaMetodo;
}

void ModMetodo::Command2_Click() {
    QListWidget* list = TheForm<MetodoPesca>().ListaMetodo;
    list->addItem(Text1[0]->text()); // exactly as typed
    // The step bar reaches the new line (and a later delete keeps in step).
    hs1->setMaximum(std::max(1, list->count()));
    Command3->setEnabled(true);
    // The new line is selected before saving because SaveCodeList() restores whatever row is
    // current. With 5 lines before, the new one is row 5 and the step bar's maximum is 6.
    list->setCurrentRow(list->count() - 1);
    SaveCodeList();
}

void ModMetodo::Command3_Click() {
    if (changeSelectedLine()) SaveCodeList();
}

void ModMetodo::Command4_Click() {
    QListWidget* list = TheForm<MetodoPesca>().ListaMetodo;
    if (list->currentRow() < 0) return;
    SetFormBusy(this, false);
    const std::optional<int> value = DeleteSelectedListItem(list, hs1);
    // Without a deleted line nothing is written, but the busy state still has to be ended before
    // leaving.
    if (!value) {
        SetFormBusy(this, true);
        return;
    }
    SaveCodeList();
    // The step bar and the entry box are set after the save, so that they follow the reloaded
    // list.
    setStepperValueQuietly(*value);
    showLine(LineOfRow(*value));
    SetFormBusy(this, true);
}

void ModMetodo::SaveCodeList() {
    const int kind = Modes().CodeListKind;
    MetodoPesca& window = TheForm<MetodoPesca>();
    QListWidget* list = window.ListaMetodo;
    // Must be read before clear(), which drops the selection.
    const int shown = list->currentRow();
    // For a kind outside 1 to 7 nothing is written or reloaded, and the list box keeps its lines.
    if (kind >= 1 && kind <= 7) {
        SaveCodeListFile(kind, ListLines(list));
        list->clear();
        LoadCodeList(kind);
    }
    // The reload hides the list window; the editor goes on with the
    // reloaded list, its selection on the line the editor shows.
    window.hide();
    // A reload can return fewer lines: a remembered row 4 with only 4 lines left (rows 0 to 3)
    // ends with no selection.
    if (shown >= 0 && shown < list->count())
        list->setCurrentRow(shown);
    else
        list->setCurrentRow(-1);
}
