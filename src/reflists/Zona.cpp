/*
 * Offers the zones in a list and copies the code of the chosen one into the day-book editor. List
 * line and row of Data().Zones belong together by position, so the zone is read from the table and
 * not cut out of the line's text. Before opening ModZona it leaves the row to show in Reflists().
 */
#include "reflists/Zona.h"

#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "reflists/ModZona.h"
#include "reflists/ReflistState.h"
#include "store/EditorBoxes.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

Zona::Zona() : ListWindowForm(&ListSinks::zones) {
    UnloadOnReset<ModZona, Zona>();
    setObjectName(QStringLiteral("Zona"));
    setWindowTitle(QStringLiteral("Lista Zone"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    ListaZona = new QListWidget(this);
    ListaZona->setObjectName(QStringLiteral("ListaZona"));
    SetupListBox(ListaZona);
    layout->addWidget(ListaZona);

    menu = BuildListWindowMenu(this, layout);
    // Position 1 must be the separator, so a change to the shared menu's order affects this line.
    menu.menupop->actions().at(1)->setObjectName(QStringLiteral("sep2"));
    menu1 = new QAction(QStringLiteral("(bottone destro del mouse)"), this);
    menu1->setObjectName(QStringLiteral("menu1"));
    menu.bar->insertAction(menu.menu2, menu1);
    ConnectListWindowMenu(this);

    auto* behaviour = new ListBoxBehaviour(ListaZona);
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { MenuChiudi_Click(); };
    behaviour->letter = [this](QChar c) { ListaZona_Letter(c); };

    // The lines the data store may already have read into its memory list.
    installListSink(ListaZona, true);

    SizePickerWindow(this);
    PlaceAtScreenRight(this);
}

void Zona::MenuCopia_Click() {
    const int line = ListaZona->currentRow();
    if (line < 0) return;
    const int row = RowOfLine(line);
    // The list may hold more lines than the table has rows; such a line copies nothing and the
    // window stays open.
    if (row > Data().Zones.rowCount()) return;
    WriteEditorBox(box::Zone, Data().Zones.at(ZoneField::Zone, row)); // the zone text alone
    EnableEditorEntryButtons();
    hide();
}

void Zona::MenuEdit_Click() {
    const int count = ListaZona->count();
    int index = ListaZona->currentRow() + 1; // 0 (no selection) becomes 1
    if (index < 1) index = 1;
    // With 12 lines and row 4 selected the index is 5. An empty list brings it down to 0, and the
    // std::max below raises it to 1 again.
    if (index > count) index = count;
    // Must be set before the editor is created, since ModZona's constructor reads it.
    Reflists().SelectedZoneIndex = short(std::max(index, 1));
    ShowModalThenUnload<ModZona>();
}

void Zona::MenuChiudi_Click() {
    hide();
}

void Zona::ListaZona_Letter(QChar c) {
    SelectLineByLetter(ListaZona, c, 4);
}

void ShowZonePicker() {
    Zona& zona = TheForm<Zona>();
    PlaceBesideEditor(&zona);
    plat::ShowModal(&zona);
}
