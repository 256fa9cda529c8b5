/*
 * Lets the user pick a line from a code list and puts it into a box of the day-book editor.
 * ShowCodeListPicker stores the kind in Modes().CodeListKind, and the constructor reads it back to
 * choose the title and the lines. Copying reads the same kind again to find the box to fill, so
 * the kind has to stay unchanged while the picker is open.
 */
#include "reflists/MetodoPesca.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "reflists/CodeListKinds.h"
#include "reflists/ModMetodo.h"
#include "store/CodeLists.h"
#include "store/ListSink.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

MetodoPesca::MetodoPesca() : ListWindowForm(&ListSinks::codeList) {
    UnloadOnReset<ModMetodo, MetodoPesca>();
    setObjectName(QStringLiteral("MetodoPesca"));
    escapeCloses = true; // discarded when it closes
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    ListaMetodo = new QListWidget(this);
    ListaMetodo->setObjectName(QStringLiteral("ListaMetodo"));
    SetupListBox(ListaMetodo);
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
    // An unknown kind gives a null info: the general title stays and no lines are added.
    if (const CodeListInfo* info = CodeListKindInfo(kind)) {
        setWindowTitle(info->listCaption);
        ListaMetodo->addItems(CodeListArray(kind));
    }
    installListSink(ListaMetodo, false);

    SizePickerWindow(this);
    PlaceBesideEditor(this);
}

void MetodoPesca::MenuCopia_Click() {
    const int line = ListaMetodo->currentRow();
    if (line < 0) return;
    // The whole line is handed over, code and description together.
    if (const CodeListInfo* info = CodeListKindInfo(Modes().CodeListKind))
        WriteEditorBox(info->editorBox, ListaMetodo->item(line)->text());
    EnableEditorEntryButtons();
    close();
}

void MetodoPesca::MenuEdit_Click() {
    // With no line selected the first one is taken, so a line is current when ModMetodo opens,
    // unless the list is empty.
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

void ShowCodeListPicker(int kind) {
    // The kind is set before TheForm builds the picker, because the constructor reads it; a picker
    // left from an earlier kind would still show the old lines.
    Modes().CodeListKind = kind;
    UnloadForm<MetodoPesca>(); // built afresh for the kind asked for
    MetodoPesca& picker = TheForm<MetodoPesca>();
    plat::ShowModal(&picker);
    UnloadForm<MetodoPesca>();
}
