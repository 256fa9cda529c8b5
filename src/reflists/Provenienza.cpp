/*
 * Offers the origins in a searchable list and copies the chosen line into the day-book editor. The
 * list box receives its lines through the sink Sinks().origins, named to the base class in the
 * constructor. Menu, keyboard and search strip lead to the same few click methods. Closing only
 * hides the window, so lines and selection survive, and ModProv relies on that selection when it
 * is opened from here.
 */
#include "reflists/Provenienza.h"

#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "reflists/ModProv.h"
#include "store/EditorBoxes.h"
#include "store/ListSink.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

Provenienza::Provenienza() : ListWindowForm(&ListSinks::origins) {
    UnloadOnReset<ModProv, Provenienza>();
    setObjectName(QStringLiteral("Provenienza"));
    setWindowTitle(QStringLiteral("Lista Provenienza"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    const SearchStrip strip = AddSearchStrip(this, layout);
    Picture1 = strip.Picture1;
    Text1 = strip.Text1;
    Command1 = StripButton(Picture1, QStringLiteral("Command1"), QStringLiteral("&Cerca"));
    strip.row->addWidget(Command1);

    ListaProv = new QListWidget(this);
    ListaProv->setObjectName(QStringLiteral("ListaProv"));
    SetupListBox(ListaProv);
    QFont f = ListaProv->font();
    f.setBold(true);
    ListaProv->setFont(f);
    layout->addWidget(ListaProv, 1);
    // Comes this late because it needs both widgets, and the list is created after the strip that
    // stands above it.
    PaintLikeList(Picture1, ListaProv);

    menu = BuildListWindowMenu(this, layout);
    ConnectListWindowMenu(this);
    ConnectSearch(Command1, Text1, [this] { Command1_Click(); });

    auto* behaviour = new ListBoxBehaviour(ListaProv);
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { MenuChiudi_Click(); };
    behaviour->letter = [this](QChar c) { ListaProv_Letter(c); };

    installListSink(ListaProv, true);

    SizePickerWindow(this);
    PlaceAtScreenRight(this);
}

// The full line goes to the origin box. Hiding the window is what lets ShowOriginPicker return.
void Provenienza::MenuCopia_Click() {
    const int line = ListaProv->currentRow();
    if (line < 0) return;
    WriteEditorBox(box::Origin, ListaProv->item(line)->text());
    EnableEditorEntryButtons();
    hide();
}

void Provenienza::MenuEdit_Click() {
    // The editor opens on the current line, so the first one is selected if there is none.
    if (ListaProv->currentRow() < 0 && ListaProv->count() > 0) ListaProv->setCurrentRow(0);
    ShowModalThenUnload<ModProv>();
}

void Provenienza::MenuChiudi_Click() {
    hide();
}

// Continues from the current line. Of 5 lines, row 1 passes 2 as the start, the last row passes 1,
// and no selection passes 0. A failed search selects the first line.
void Provenienza::Command1_Click() {
    if (ListaProv->count() == 0) return;
    const QString text = plat::Trim(Text1->text());
    int p = ListaProv->currentRow();
    if (p < 0)
        ListaProv->setCurrentRow(0);
    else if (p == ListaProv->count() - 1)
        p = 0;
    const int found = FindLineContaining(ListLines(ListaProv), p + 1, text);
    ListaProv->setCurrentRow(found >= 0 ? found : 0);
}

void Provenienza::ListaProv_Letter(QChar c) {
    // The first letter of the name: the fourth character, after the
    // two-letter code and the blank.
    SelectLineByLetter(ListaProv, c, 4);
}

void ShowOriginPicker() {
    Provenienza& window = TheForm<Provenienza>();
    PlaceBesideEditor(&window);
    plat::ShowModal(&window);
}
