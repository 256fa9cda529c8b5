/*
 * Lets the user pick, search and edit origins. Provenienza copies the chosen line of its list box
 * into the editor's origin box, and ModProv changes lines in that same list box, from which the
 * origin file is then written. The list box is thus the data both windows share, and its current
 * row tells ModProv which line to open on. Provenienza is only hidden on closing and so keeps its
 * lines and selection, while ModProv is unloaded after each opening and built anew for the next.
 */
#include "reflists/OriginWindows.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/ListWidgetSink.h"
#include "store/Origins.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kOriginBox = 17; // the editor's origin box Text1(17), day-book field 18 "Prov."

// The editor goes first because its methods reach the list window through TheForm.
void unloadOriginWindows() {
    UnloadForm<ModProv>();
    UnloadForm<Provenienza>();
}

// Copies the texts in row order, so an index found in the result can be used directly as a list
// row.
QStringList listLines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

} // namespace

// For the item "IT Roma" the result is: print #numfile, !IT Roma!
QString OriginDumpLine(const QString& item) {
    return QStringLiteral("print #numfile, !") + item + QStringLiteral("!");
}

// ---- Provenienza ------------------------------------------------------------------------

Provenienza::Provenienza() {
    registerStateReset(&unloadOriginWindows);
    setObjectName(QStringLiteral("Provenienza"));
    setWindowTitle(QStringLiteral("Lista Provenienza"));
    KeyPreview = true;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* strip = new QHBoxLayout(Picture1);
    strip->setContentsMargins(2, 2, 2, 2);
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("&Cerca"), Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    strip->addWidget(Text1, 1);
    strip->addWidget(Command1);
    layout->addWidget(Picture1);

    ListaProv = new QListWidget(this);
    ListaProv->setObjectName(QStringLiteral("ListaProv"));
    SetupListBox(ListaProv);
    QFont f = ListaProv->font();
    f.setBold(true);
    ListaProv->setFont(f);
    layout->addWidget(ListaProv, 1);
    // A plain child widget does not fill its background by itself, so the palette change below
    // would not show without this. The strip takes the list's base colour and looks like part of
    // it.
    Picture1->setAutoFillBackground(true);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, ListaProv->palette().color(QPalette::Base));
    Picture1->setPalette(pal);

    menu = BuildListWindowMenu(this, layout);
    connect(menu.MenuCopia, &QAction::triggered, this, [this] { MenuCopia_Click(); });
    connect(menu.MenuEdit, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(menu.menu2, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(menu.MenuChiudi, &QAction::triggered, this, [this] { MenuChiudi_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Text1->installEventFilter(this);

    auto* behaviour = new ListBoxBehaviour(ListaProv);
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { MenuChiudi_Click(); };
    behaviour->letter = [this](QChar c) { ListaProv_Letter(c); };

    // The lines gathered so far must be copied before the sink is replaced. Afterwards
    // Sinks().origins refers to this list box, and the earlier sink can no longer be reached
    // through it.
    CopySinkIntoList(Sinks().origins, ListaProv);
    sink_ = std::make_unique<ListWidgetSink>(ListaProv);
    // Sinks() gets a plain pointer while sink_ keeps the ownership, which is why the destructor
    // has to release it.
    Sinks().origins = sink_.get();

    resize(plat::TwipsToPixels(5265), plat::TwipsToPixels(6405));
    setMinimumWidth(plat::TwipsToPixels(3945));
    // Without a primary screen the window is simply not moved. Otherwise it stands near the right
    // edge, centred in height: a window 400 pixels high on a 1080 pixel screen gets y = 340.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.width() - width() - plat::TwipsToPixels(120), (s.height() - height()) / 2);
    }
}

Provenienza::~Provenienza() {
    // Runs while sink_ still exists, since members are destroyed after the destructor's body. Left
    // out, Sinks().origins could go on pointing to a deleted object.
    ReleaseListSink(Sinks().origins, sink_.get());
}

// Writes the whole line, code and name together. With nothing selected the window stays open;
// otherwise hiding it ends the modal display begun in ShowOriginPicker.
void Provenienza::MenuCopia_Click() {
    const int line = ListaProv->currentRow();
    if (line < 0) return;
    WriteEditorBox(kOriginBox, ListaProv->item(line)->text());
    EnableEditorEntryButtons();
    hide();
}

void Provenienza::MenuEdit_Click() {
    // ModProv takes its starting line from this selection, so the first line is chosen when there
    // is none. With an empty list the editor opens with its change button disabled.
    if (ListaProv->currentRow() < 0 && ListaProv->count() > 0) ListaProv->setCurrentRow(0);
    ModProv& editor = TheForm<ModProv>();
    plat::ShowModal(&editor);
    // Discarding the editor makes the next opening run its constructor again, which reads the line
    // count and selection of that moment.
    UnloadForm<ModProv>();
}

void Provenienza::MenuChiudi_Click() {
    hide();
}

// The search goes on from the current line. With 5 lines, current row 1 passes 2 as the start, and
// the last row, 4, sets p to 0 and passes 1. With no selection p stays -1 and 0 is passed. When
// nothing is found the first line is selected.
void Provenienza::Command1_Click() {
    if (ListaProv->count() == 0) return;
    const QString text = plat::Trim(Text1->text());
    int p = ListaProv->currentRow();
    if (p < 0)
        ListaProv->setCurrentRow(0);
    else if (p == ListaProv->count() - 1)
        p = 0;
    const int found = FindLineContaining(listLines(ListaProv), p + 1, text);
    ListaProv->setCurrentRow(found >= 0 ? found : 0);
}

void Provenienza::ListaProv_Letter(QChar c) {
    // The first letter of the name: the fourth character, after the
    // two-letter code and the blank.
    const int line = FindLineByLetter(listLines(ListaProv), ListaProv->currentRow(), c, 4);
    // Without a match the selection stays where it was.
    if (line >= 0) ListaProv->setCurrentRow(line);
}

bool Provenienza::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        // Escape hides the window as the close command does, so its lines and selection last until
        // the next opening.
        hide();
        return true;
    }
    return false;
}

bool Provenienza::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command1_Click();
            // Enter has done its work here; returning true keeps it from reaching the line edit
            // and the window.
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// ---- ModProv ----------------------------------------------------------------------------------

ModProv::ModProv() {
    setObjectName(QStringLiteral("ModProv"));
    setWindowTitle(QStringLiteral("Modifica Provenienza"));
    setFixedSize(plat::TwipsToPixels(8220), plat::TwipsToPixels(2430));
    addEntryBox(0, 210, 510, 7755, false);
    // This button and the next get empty handlers, as both are disabled below.
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("&Elimina"), 210, 1020, 1575,
                         555, [] {});
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Aggiugi &Nuovo"), 1980, 1020,
                         1575, 555, [] {});
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("&Modifica"), 3750, 1020, 1575,
                         555, [this] { Command3_Click(); });
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Chiudi"), 6270, 1020, 1695,
                         555, [this] { close(); });
    addStepper(210, 1710, 7755, 435);
    Text1[0]->installEventFilter(this);

    // Origins are only changed here, never added or deleted.
    Command2->setEnabled(false);
    Command4->setEnabled(false);
    QListWidget* list = TheForm<Provenienza>().ListaProv;
    // Must be read before SetupStepper, because a stepper change runs hs1_Change, which selects a
    // line and enables the button. Command3 is set afterwards from this earlier state.
    const bool selected = list->currentRow() >= 0;
    // List rows count from 0 and the stepper from 1, so row 4 becomes position 5 and no selection
    // becomes 0.
    SetupStepper(list->count(), list->currentRow() + 1);
    Command3->setEnabled(selected);
    Label1[0]->setText(QStringLiteral("Provenienza"));
    CenterForm(this);
}

// Moves the shared selection in Provenienza's list and loads that line into the box.
// Command3_Click later writes to this selection, so the two must stay in step.
void ModProv::hs1_Change() {
    QListWidget* list = TheForm<Provenienza>().ListaProv;
    const int line = LineOfRow(hs1->value());
    if (line >= 0 && line < list->count()) {
        list->setCurrentRow(line);
        Text1[0]->setText(list->item(line)->text());
    }
    if (list->count() >= 1) Command3->setEnabled(true);
}

void ModProv::Command3_Click() {
    QListWidget* list = TheForm<Provenienza>().ListaProv;
    const int line = list->currentRow();
    // Without a current row there is no item to write to, and nothing is saved.
    if (line < 0) return;
    list->item(line)->setText(Text1[0]->text());
    SaveOriginList();
}

void ModProv::SaveOriginList() {
    // Both files are written from this one copy, so they hold the same items in the same order.
    // The call below needs its leading "::", since the plain name would find this member, which
    // takes no arguments.
    const QStringList items = listLines(TheForm<Provenienza>().ListaProv);
    ::SaveOriginList(items);
    QStringList dump;
    for (const QString& item : items)
        dump.append(OriginDumpLine(item));
    plat::WriteLines(JoinPath(Paths().AppFolder, QStringLiteral("zzzzz.txt")), dump);
}

bool ModProv::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1[0] && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is swallowed because this editor has a single box and so no next one to move to.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return ListEditorForm::eventFilter(watched, event);
}

void ShowOriginPicker() {
    Provenienza& window = TheForm<Provenienza>();
    // The window must be placed before ShowModal, which does not return until it has been hidden.
    PlaceBesideEditor(&window);
    plat::ShowModal(&window);
}
