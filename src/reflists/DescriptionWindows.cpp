/*
 * Runs the species windows: the list Descrizioni, the editor ModDescr and the reference list
 * ModDescrLista. The editor's scroll bar hs1 holds a table row counted from 1; when its value
 * changes, hs1_Change fills the boxes, moves the selection in Descrizioni and looks up the
 * matching reference entry. Edits go from the boxes into Data().Species or through AppendSpecies,
 * and LoadSpecies then reads the table back from the file. List lines count from 0, so RowOfLine
 * and LineOfRow stand between the two numberings, and list and table must keep the same order.
 */
#include "reflists/DescriptionWindows.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "reflists/DescriptionRules.h"
#include "reflists/ReflistState.h"
#include "store/DayBook.h"
#include "store/Descriptions.h"
#include "store/FormBusy.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QListWidget* speciesList() {
    return TheForm<Descrizioni>().ListaDescr;
}

QRect screenRect() {
    QScreen* s = QGuiApplication::primaryScreen();
    // A fixed size stands in when Qt reports no screen, so the window placement still has numbers
    // to work with.
    return s ? s->geometry() : QRect(0, 0, 1280, 1024);
}

} // namespace

// ---- Descrizioni -------------------------------------------------------------------------

Descrizioni::Descrizioni() : ListWindowForm(&ListSinks::species) {
    UnloadOnReset<ModDescrLista, ModDescr, Descrizioni>();
    setObjectName(QStringLiteral("Descrizioni"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* rows = new QVBoxLayout(Picture1);
    rows->setContentsMargins(2, 2, 2, 2);
    auto* strip = new QHBoxLayout;
    auto* vatRow = new QHBoxLayout;
    rows->addLayout(strip);
    rows->addLayout(vatRow);
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = StripButton(Picture1, QStringLiteral("Command1"), QStringLiteral("&Cerca"));
    Command1->setToolTip(QStringLiteral("Cercanome personalizzato"));
    Command3 = StripButton(Picture1, QStringLiteral("Command3"), QStringLiteral("Ce&rca ALFA"));
    Command3->setToolTip(QStringLiteral("Cerca codice ALFA"));
    // "Cambia IVA da [Text2] a [Text3]": the boxes stand in the caption's gaps.
    Label1 = new QLabel(QStringLiteral("Cambia IVA da             a"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* vatFrom = new QLabel(QStringLiteral("Cambia IVA da"), Picture1);
    auto* vatTo = new QLabel(QStringLiteral("a"), Picture1);
    Label1->hide(); // its text is shown by the two parts around the boxes
    Text2 = new QLineEdit(Picture1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QLineEdit(Picture1);
    Text3->setObjectName(QStringLiteral("Text3"));
    for (QLineEdit* box : {Text2, Text3})
        box->setFixedWidth(40);
    Command2 = StripButton(Picture1, QStringLiteral("Command2"), QStringLiteral("Esegui"));
    strip->addWidget(Text1, 1);
    strip->addWidget(Command1);
    strip->addWidget(Command3);
    vatRow->addWidget(vatFrom);
    vatRow->addWidget(Text2);
    vatRow->addWidget(vatTo);
    vatRow->addWidget(Text3);
    vatRow->addWidget(Command2);
    vatRow->addStretch(1);
    layout->addWidget(Picture1);

    ListaDescr = new QListWidget(this);
    ListaDescr->setObjectName(QStringLiteral("ListaDescr"));
    SetupListBox(ListaDescr);
    layout->addWidget(ListaDescr, 1);
    PaintLikeList(Picture1, ListaDescr);

    menuDPL = new QAction(QStringLiteral("Cerca la Descrizione più lunga"), this);
    menuDPL->setObjectName(QStringLiteral("menuDPL"));
    menu = BuildListWindowMenu(this, layout, {menuDPL}, QStringLiteral("(F1 Aggiung/Modifica)"));
    MenuCancella = new QAction(QStringLiteral("Cancella Descrizione"), this);
    MenuCancella->setObjectName(QStringLiteral("MenuCancella"));
    const QList<QAction*> items = menu.menupop->actions();
    const int editAt = int(items.indexOf(menu.MenuEdit));
    // value() gives nullptr when MenuEdit is the last action, and insertAction with nullptr
    // appends, so the new item follows MenuEdit in either case.
    menu.menupop->insertAction(items.value(editAt + 1), MenuCancella);
    QMenu* sort = new QMenu(QStringLiteral("Ordina"), this);
    sort->setObjectName(QStringLiteral("MenuOrdina"));
    MenuOrdinaIVA = sort->addAction(QStringLiteral("IVA"));
    MenuOrdinaIVA->setObjectName(QStringLiteral("MenuOrdinaIVA"));
    MenuOrdinaAlfa3 = sort->addAction(QStringLiteral("Codice Alfa 3"));
    MenuOrdinaAlfa3->setObjectName(QStringLiteral("MenuOrdinaAlfa3"));
    MenuOrdinaDenem = sort->addAction(QStringLiteral("Specie"));
    MenuOrdinaDenem->setObjectName(QStringLiteral("MenuOrdinaDenem"));
    MenuOrdinaNomeLatino = sort->addAction(QStringLiteral("Nome Latino"));
    MenuOrdinaNomeLatino->setObjectName(QStringLiteral("MenuOrdinaNomeLatino"));
    menu.bar->addMenu(sort);
    MenuReset = menu.bar->addAction(QStringLiteral("Reset"));
    MenuReset->setObjectName(QStringLiteral("MenuReset"));
    // Despite its name this item closes the window: its caption is "Chiudi" and its handler hides
    // the form.
    MenuAiuto = menu.bar->addAction(QStringLiteral("Chiudi"));
    MenuAiuto->setObjectName(QStringLiteral("MenuAiuto"));

    connect(menu.MenuCopia, &QAction::triggered, this, [this] { MenuCopia_Click(); });
    connect(menuDPL, &QAction::triggered, this, [this] { menuDPL_Click(); });
    connect(menu.MenuEdit, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(menu.menu2, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(MenuCancella, &QAction::triggered, this, [this] { MenuCancella_Click(); });
    // The window is hidden and not discarded, so the list and its selection are still there when
    // ShowSpeciesPicker shows it again.
    connect(menu.MenuChiudi, &QAction::triggered, this, [this] { hide(); });
    connect(MenuAiuto, &QAction::triggered, this, [this] { hide(); });
    connect(MenuOrdinaIVA, &QAction::triggered, this, [this] { SortBy(1); });
    connect(MenuOrdinaAlfa3, &QAction::triggered, this, [this] { SortBy(8); });
    connect(MenuOrdinaDenem, &QAction::triggered, this, [this] { SortBy(2); });
    connect(MenuOrdinaNomeLatino, &QAction::triggered, this, [this] { SortBy(3); });
    // Reset has no stored earlier order to go back to; it sorts by the description, the same field
    // as "Specie".
    connect(MenuReset, &QAction::triggered, this, [this] { SortBy(2); });
    ConnectSearch(Command1, Text1, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { vatBoxesChanged(); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { vatBoxesChanged(); });

    // The list: arrow keys move as in every other list; a selection change
    // only selects (the list is never re-sorted under the user's pick).
    auto* behaviour = new ListBoxBehaviour(ListaDescr);
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { hide(); };
    behaviour->letter = [this](QChar c) { ListaDescr_Letter(c); };

    // Read before installListSink attaches this window's box, and set over the default title below
    // when it is not empty.
    const QString filledCaption = storeList()->caption();
    installListSink(ListaDescr, true);

    // Loading; a list filled before the window existed keeps its caption.
    setWindowTitle(QStringLiteral("Lista delle Specie"));
    if (!filledCaption.isEmpty()) setWindowTitle(filledCaption);
    Command2->setEnabled(false);
    Text1->clear();
    Text2->clear();
    Text3->clear();
    const QRect screen = screenRect();
    const int w = plat::TwipsToPixels(7268);
    resize(w, screen.height() - plat::TwipsToPixels(630));
    setMinimumWidth(plat::TwipsToPixels(3945));
    // Places the window near the right edge of the screen. ShowSpeciesPicker replaces the x
    // position when the day-book editor exists and keeps this y.
    move(screen.width() - w - plat::TwipsToPixels(120), plat::TwipsToPixels(30));
    // Until now vatBoxesChanged returned at once, so clearing the boxes during construction could
    // not change the state of Command2.
    loading_ = false;
}

void Descrizioni::vatBoxesChanged() {
    if (loading_) return;
    // One filled box is enough to enable the button; Command2_Click itself checks that both hold a
    // rate other than 0.
    Command2->setEnabled(!Text2->text().isEmpty() || !Text3->text().isEmpty());
}

void Descrizioni::MenuCopia_Click() {
    const int line = ListaDescr->currentRow();
    if (line < 0) return;
    // The values come from the table row and not from the text of the line, so the pick is right
    // only while list and table are in the same order.
    for (const auto& box : SpeciesCopyBoxes(RowOfLine(line)))
        WriteEditorBox(box.first, box.second);
    EnableEditorEntryButtons();
    hide();
}

void Descrizioni::menuDPL_Click() {
    const int row = LongestDescriptionRow();
    // Row 0 means there is no description to show, and -1 then clears the selection.
    ListaDescr->setCurrentRow(row > 0 ? LineOfRow(row) : -1);
}

void Descrizioni::MenuEdit_Click() {
    if (ListaDescr->count() == 0) return; // no species to open the editor on
    // ModDescr opens on the line selected here, so a line is chosen before it is built.
    if (ListaDescr->currentRow() < 0) ListaDescr->setCurrentRow(0);
    ShowModalThenUnload<ModDescr>();
}

void Descrizioni::MenuCancella_Click() {
    // Deleting is done in the editor, by Command5_Click of ModDescr; this item only points there.
    plat::MsgBox(QStringLiteral("Usare il menu Aggiungi/modifica F1"),
                 plat::vbInformation | plat::vbOKOnly);
}

void Descrizioni::Command1_Click() {
    const QString text = plat::Trim(Text1->text());
    if (text.isEmpty() || ListaDescr->count() == 0) return;
    const int line = SpeciesTextSearch(ListLines(ListaDescr), ListaDescr->currentRow(), text);
    if (line >= 0) ListaDescr->setCurrentRow(line);
}

void Descrizioni::Command2_Click() {
    SetFormBusy(this, false);
    const QString oldRate = plat::Trim(Text2->text());
    const QString newRate = plat::Trim(Text3->text());
    if (oldRate.isEmpty() || newRate.isEmpty() || plat::Val(oldRate) == 0 ||
        plat::Val(newRate) == 0) {
        // SetFormBusy(this, false) was called at the top, so this early return has to undo it, or
        // the form would stay in its busy state.
        SetFormBusy(this, true);
        return;
    }
    ChangeSpeciesVat(oldRate, newRate);
    // The result is kept because the reload, the clearing of the boxes and the release of the form
    // happen whether or not the save worked; only the closing message depends on it.
    const bool written = SaveSpecies();
    LoadSpecies(); // the file is the master copy: a failed save leaves the table as the file is
    Text2->clear();
    Text3->clear();
    Command2->setEnabled(false);
    SetFormBusy(this, true);
    if (written) plat::MsgBox(QStringLiteral("fatto..."), plat::vbInformation | plat::vbOKOnly);
}

void Descrizioni::Command3_Click() {
    setWindowTitle(QStringLiteral("Lista descrizioni"));
    // With a single species there is no other line to move to. The title has already been reset,
    // so an earlier "Ultimo trovato" is gone.
    if (ListaDescr->count() == 1) return;
    const QString code = plat::Trim(Text1->text()).toUpper();
    Text1->setText(code);
    if (code.isEmpty()) return;
    SetFormBusy(this, false);
    const int row = FindSpeciesByAlfa(code, RowOfLine(ListaDescr->currentRow()) + 1);
    if (row > 0) {
        setWindowTitle(QStringLiteral("Ultimo trovato: ") +
                       Data().Species.at(SpeciesField::FaoCode, row));
        ListaDescr->setCurrentRow(LineOfRow(row));
        ListaDescr->scrollToItem(ListaDescr->item(LineOfRow(row)),
                                 QAbstractItemView::PositionAtTop);
    }
    SetFormBusy(this, true);
}

void Descrizioni::SortBy(int field) {
    SetFormBusy(this, false);
    ListaDescr->setVisible(false);
    SortSpeciesTable(short(field), true);
    // The sorted table is written out as well, so that the file has the same order as the table.
    SaveSpecies();
    ListaDescr->setVisible(true);
    SetFormBusy(this, true);
}

void Descrizioni::ListaDescr_Letter(QChar c) {
    // The typed letter is matched against the fourth character of a line, where the code lists use
    // the fifth.
    SelectLineByLetter(ListaDescr, c, 4);
}

void ShowSpeciesPicker() {
    Descrizioni& window = TheForm<Descrizioni>();
    // Puts the list against the right edge of the day-book editor and keeps its height on the
    // screen. Without an editor window the position stays as it was.
    if (QWidget* editor = EditorWindow())
        window.move(editor->x() + editor->frameGeometry().width(), window.y());
    plat::ShowModal(&window);
}

// ---- ModDescr ---------------------------------------------------------------------------------

namespace {

// Top to bottom, the boxes stand in this order.
constexpr int kRowOrder[8] = {0, 1, 2, 7, 5, 3, 6, 4};
constexpr int kTop = 34, kRowStep = 30;

// Finds the row of a box and turns it into pixels: box 7 is in row 3, so 34 + 3 * 30 = 124. A
// number outside 0 to 7 gives the top row.
int rowY(int box) {
    for (int i = 0; i < 8; ++i)
        if (kRowOrder[i] == box) return kTop + i * kRowStep;
    return kTop;
}

QPushButton* pixelButton(QWidget* parent, const QString& name, const QString& caption, QRect r) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Stops Qt from making the button a dialog's default, so Enter in a text box does not click
    // it; eventFilter uses Enter to move the focus.
    b->setAutoDefault(false);
    b->setGeometry(r);
    return b;
}

} // namespace

ModDescr::ModDescr() {
    setObjectName(QStringLiteral("ModDescr"));
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Descrizioni delle Specie"));
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    layout->setMenuBar(bar);
    QMenu* sort = bar->addMenu(QStringLiteral("Ordina"));
    sort->setObjectName(QStringLiteral("MenuOrdina"));
    MenuOrdinaAlfa = sort->addAction(QStringLiteral("ALFA"));
    MenuOrdinaAlfa->setObjectName(QStringLiteral("MenuOrdinaAlfa"));
    MenuOrdinaLatino = sort->addAction(QStringLiteral("Latino"));
    MenuOrdinaLatino->setObjectName(QStringLiteral("MenuOrdinaLatino"));
    MenuOrdinaPersonalizzato = sort->addAction(QStringLiteral("Nome Personalizzato"));
    MenuOrdinaPersonalizzato->setObjectName(QStringLiteral("MenuOrdinaPersonalizzato"));
    MenuNIF = sort->addAction(QStringLiteral("Nome in FAttura"));
    MenuNIF->setObjectName(QStringLiteral("MenuNIF"));
    QMenu* checks = bar->addMenu(QStringLiteral("Controlli"));
    checks->setObjectName(QStringLiteral("MenuControlli"));
    MenuLatiniDiversi = checks->addAction(QStringLiteral("Lancia il programma di controllo liste"));
    MenuLatiniDiversi->setObjectName(QStringLiteral("MenuLatiniDiversi"));
    connect(MenuOrdinaAlfa, &QAction::triggered, this, [this] { SortBy(8); });
    connect(MenuOrdinaLatino, &QAction::triggered, this, [this] { SortBy(3); });
    connect(MenuOrdinaPersonalizzato, &QAction::triggered, this, [this] { SortBy(2); });
    connect(MenuNIF, &QAction::triggered, this, [this] { SortBy(6); });
    connect(MenuLatiniDiversi, &QAction::triggered, this, [this] { MenuLatiniDiversi_Click(); });

    auto* body = new QWidget(this);
    // body covers the window, so it needs mouse tracking too. Without it, moves with no button
    // pressed would not reach mouseMoveEvent and the hint in Label5 would stay.
    body->setMouseTracking(true);
    layout->addWidget(body, 1);
    const QString firm = Firm().FirmName;

    Label2 = new QLabel(body);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 6, 90, 20);
    QPalette white = Label2->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    white.setColor(QPalette::Window, QColor(70, 90, 120));
    Label2->setPalette(white);
    Label2->setAutoFillBackground(true);
    Label2->setAlignment(Qt::AlignCenter);
    Label3 = new QLabel(body);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(165, 8, 440, 20);
    Label6 = new QLabel(QStringLiteral("Lista Brusk rev.10 (riferimento)"), body);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(615, 8, 270, 20);

    // Index k follows the table and not the screen: box k holds field k + 1. Captions, hints,
    // Text1, Text2 and Command14 share this index, so an entry added to one array has to be added
    // to the others.
    static const char* captions[8] = {"Aliquota IVA",
                                      "Descrizione Personalizzata",
                                      "Nome Latino",
                                      "Famiglia",
                                      "Vecchio Codice Mercato ",
                                      "Nome in fattura",
                                      "Codice numerico",
                                      "Codice ALFA"};
    static const char* hints[8] = {"doppio click per cambiare",
                                   "questo nome può essere personalizzato",
                                   "Nome latino obbligatorio e deve essere giusto",
                                   "doppio click per cambiare",
                                   "Il vecchio codice di mercato oppure un codice di fantasia",
                                   "Questo deve essere copiato dalla lista ufficiale",
                                   "non strettamente necessario -> un numro di fantasia",
                                   "Deve essere quello corrispondente al nome latino"};
    // Filled with nullptr to full length first, because eventFilter looks at all eight entries as
    // soon as the first box has the filter installed.
    Text1.resize(8, nullptr);
    Label1.resize(8, nullptr);
    for (int k = 0; k < 8; ++k) {
        const int y = rowY(k);
        auto* caption = new QLabel(QString::fromUtf8(captions[k]), body);
        caption->setObjectName(QStringLiteral("Label1_%1").arg(k));
        caption->setGeometry(8, y + 3, 172, 20);
        auto* box = new QLineEdit(body);
        box->setObjectName(QStringLiteral("Text1_%1").arg(k));
        box->setGeometry(182, y, 253, 24);
        PaintEntryBox(box);
        if (k == 0 || k == 3) box->setFocusPolicy(Qt::ClickFocus); // out of the Tab order
        box->installEventFilter(this);
        // eventFilter finds the hint by the widget under the mouse, so the box itself is the key.
        status_.insert(box, QString::fromUtf8(hints[k]));
        Text1[k] = box;
        Label1[k] = caption;

        Command14[k] = pixelButton(body, QStringLiteral("Command14_%1").arg(k),
                                   QStringLiteral("<<"), QRect(583, y, 28, 24));
        connect(Command14[k], &QPushButton::clicked, this, [this, k] { Command14_Click(k); });
        auto* ref = new QLineEdit(body);
        ref->setObjectName(QStringLiteral("Text2_%1").arg(k));
        ref->setGeometry(615, y, 215, 24);
        QPalette rp = ref->palette();
        rp.setColor(QPalette::Base, QColor(255, 224, 192));
        ref->setPalette(rp);
        ref->installEventFilter(this);
        Text2[k] = ref;
    }
    // Searches of the species (left) and of the reference list (right).
    Command9 = pixelButton(body, QStringLiteral("Command9"), QStringLiteral("Trova"),
                           QRect(440, rowY(2), 55, 24));
    Command12 = pixelButton(body, QStringLiteral("Command12"), QStringLiteral("Successivo"),
                            QRect(497, rowY(2), 82, 24));
    Command8 = pixelButton(body, QStringLiteral("Command8"), QStringLiteral("Trova"),
                           QRect(440, rowY(7), 55, 24));
    Command13 = pixelButton(body, QStringLiteral("Command13"), QStringLiteral("Successivo"),
                            QRect(497, rowY(7), 82, 24));
    Command11 = pixelButton(body, QStringLiteral("Command11"), QStringLiteral("Trova"),
                            QRect(835, rowY(2), 55, 24));
    Command10 = pixelButton(body, QStringLiteral("Command10"), QStringLiteral("Trova"),
                            QRect(835, rowY(7), 55, 24));
    // The first pixel line under the eight rows: 34 + 8 * 30 = 274. The controls below and the
    // window height are measured from it, so a further row moves them along.
    const int below = kTop + 8 * kRowStep;
    Label4 = new QLabel(body);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(165, below + 2, 440, 20);
    Command7 = pixelButton(body, QStringLiteral("Command7"), QStringLiteral("Lista Completa"),
                           QRect(720, below, 110, 26));
    Command6 = pixelButton(body, QStringLiteral("Command6"), QStringLiteral("<= Copia"),
                           QRect(615, below + 30, 215, 26));
    Command6->setToolTip(QStringLiteral("Copia dalla lista Brusk alla lista di ") + firm);
    Command5 = pixelButton(body, QStringLiteral("Command5"), QStringLiteral("&Elimina"),
                           QRect(8, below + 30, 95, 28));
    Command2 = pixelButton(body, QStringLiteral("Command2"), QStringLiteral("Aggiugi &Nuovo"),
                           QRect(108, below + 30, 115, 28));
    Command3 = pixelButton(body, QStringLiteral("Command3"), QStringLiteral("&Modifica"),
                           QRect(228, below + 30, 95, 28));
    Command4 = pixelButton(body, QStringLiteral("Command4"), QStringLiteral("&Pulisci"),
                           QRect(328, below + 30, 95, 28));
    Command1 = pixelButton(body, QStringLiteral("Command1"), QStringLiteral("&Chiudi"),
                           QRect(428, below + 30, 95, 28));
    hs1 = new QScrollBar(Qt::Horizontal, body);
    hs1->setObjectName(QStringLiteral("hs1"));
    hs1->setGeometry(8, below + 64, 597, 18);
    // From here on a change of the bar's value runs hs1_Change, which writes to the labels and the
    // text boxes and reads the species list.
    connect(hs1, &QScrollBar::valueChanged, this, [this] { hs1_Change(); });
    Label5 = new QLabel(body);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(0, below + 88, 900, 20);
    Label5->setFrameShape(QFrame::Panel);
    Label5->setFrameShadow(QFrame::Sunken);

    status_.insert(Command5, QStringLiteral("Elimina la voce dalla lista di ") + firm);
    status_.insert(Command2, QStringLiteral("Aggiunge la nuova voce dalla lista di ") + firm);
    status_.insert(Command3, QStringLiteral("Modifica la voce dalla lista di ") + firm);
    status_.insert(Command4,
                   QStringLiteral("Pulisce i campi dalla voce corrente nella lista di ") + firm);
    status_.insert(Command1, QStringLiteral("Chiude questa finestra"));
    status_.insert(Command6, QStringLiteral("Copia dalla lista di Brusk alla lista di ") + firm);
    status_.insert(Command7, QStringLiteral("Mostra tutta la lista di Brusk"));
    // The blank empties the status line when the mouse enters one of these buttons. Without an
    // entry the hint of the control before it would stay.
    for (QPushButton* b : {Command8, Command9, Command10, Command11, Command12, Command13})
        status_.insert(b, QStringLiteral(" "));
    // The buttons need the event filter for their hints, since the hint is set from the Enter
    // event the filter sees.
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5, Command6, Command7,
                           Command8, Command9, Command10, Command11, Command12, Command13})
        b->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });

    // Opening: on the species selected in the list.
    for (QLineEdit* ref : Text2)
        ref->clear();
    Label5->clear();
    resize(900, below + 110 + bar->sizeHint().height());
    CenterForm(this);
    // Read before the bar is set up: setMinimum(1) moves its value from 0 to 1, which runs
    // hs1_Change and selects the first line of the list. Read later, the user's selection would be
    // lost.
    const int selected = std::max(0, speciesList()->currentRow());
    hs1->setSingleStep(1);
    hs1->setPageStep(10);
    hs1->setMinimum(1);
    // The maximum stays at 1 when the table is empty. Position 1 then has no row behind it, and
    // the methods that read the table check for that.
    hs1->setMaximum(std::max(1, Data().Species.rowCount()));
    const int value = std::min(RowOfLine(selected), hs1->maximum());
    // The bar signals only a real change of value. When it already stands at the wanted position,
    // as for the first species, hs1_Change has to be called directly.
    if (hs1->value() == value)
        hs1_Change();
    else
        hs1->setValue(value);
}

void ModDescr::hs1_Change() {
    Label2->setText(QStringLiteral("%1/%2").arg(hs1->value()).arg(Data().Species.rowCount()));
    // The record comes first because ReferenceLookupByAlfa reads the ALFA code from Text1[7],
    // which this call fills.
    ShowSpeciesRecord();
    ReferenceLookupByAlfa();
}

void ModDescr::ShowSpeciesRecord() {
    Label3->clear();
    Label4->clear();
    const int p = hs1->value();
    const TextTable& t = Data().Species;
    QListWidget* list = speciesList();
    if (LineOfRow(p) < list->count()) {
        list->setCurrentRow(LineOfRow(p));
        list->scrollToItem(list->item(LineOfRow(p)), QAbstractItemView::PositionAtTop);
    }
    // The neighbours are shown only where they exist: at position 1 the previous row would be 0,
    // so Label3 stays empty, and at the last row Label4 does.
    if (p - 1 >= 1 && p - 1 <= t.rowCount())
        Label3->setText(QStringLiteral("Precedente:  ") + t.at(8, p - 1) + QLatin1Char(' ') +
                        t.at(2, p - 1));
    // A position outside the table empties the boxes, so no text of an earlier species stays on
    // view.
    for (int k = 0; k < 8; ++k)
        Text1[k]->setText(p >= 1 && p <= t.rowCount() ? t.at(k + 1, p) : QString());
    if (p + 1 <= t.rowCount())
        Label4->setText(QStringLiteral("Successivo:  ") + t.at(8, p + 1) + QLatin1Char(' ') +
                        t.at(2, p + 1));
}

// Trims the boxes in place and sets result to 0 when the entry is complete, or to 1 when a box is
// empty or the VAT rate is not a configured one. The first empty box that has a message ends the
// check, so the boxes after it may still be untrimmed.
void ModDescr::CheckSpeciesFields(short& result) {
    result = 0;
    static const QHash<int, QString> missing = {{0, QStringLiteral("manca IVA")},
                                                {1, QStringLiteral("manca DESCRIZIONE")},
                                                {2, QStringLiteral("manca Nome latino")},
                                                {4, QStringLiteral("manca CODICE")},
                                                {7, QStringLiteral("manca codice ALFA")}};
    for (int k = 0; k < 8; ++k) {
        Text1[k]->setText(plat::Trim(Text1[k]->text()));
        if (!Text1[k]->text().isEmpty()) continue;
        result = 1;
        // Family, name on the invoice and numeric code have no message. They set result to 1 and
        // the loop goes on, so a later box or the VAT check can still report something.
        if (missing.contains(k)) {
            plat::MsgBox(missing.value(k), plat::vbExclamation | plat::vbOKOnly);
            return;
        }
    }
    // The whole VAT text must be one of the three rates ("10,5" is not 10).
    if (!IsConfiguredVatRate(Text1[0]->text())) {
        plat::MsgBox(QStringLiteral("ma che aliquota IVA hai messo?"),
                     plat::vbExclamation | plat::vbOKOnly);
        result = 1;
    }
}

void ModDescr::Command2_Click() {
    const int p = hs1->value();
    short incomplete = 0;
    CheckSpeciesFields(incomplete);
    if (refuseIncomplete(incomplete)) return;
    AppendSpecies(boxTexts()); // reports a failure itself
    // The table is read back from the file, so after a failed append the editor shows what the
    // file holds and not the entry just typed.
    LoadSpecies();
    ShowSpeciesRecord();
    const int count = Data().Species.rowCount();
    // The blocker lasts to the end of the method. Without it the new maximum or value could run
    // hs1_Change, so the counter and the record are refreshed by hand.
    const QSignalBlocker block(hs1);
    hs1->setMaximum(std::max(1, count));
    // After a successful append the count has grown and the position stays: at 5 of 5 species the
    // count becomes 6, and 5 < 6. When it has not grown past p, as after a failed append on the
    // last species, the editor goes to the first one.
    hs1->setValue(p < count ? p : 1);
    Label2->setText(QStringLiteral("%1/%2").arg(hs1->value()).arg(count));
    // The record was already drawn for position p, so it is drawn again only when the bar has
    // moved.
    if (hs1->value() != p) ShowSpeciesRecord();
}

void ModDescr::Command3_Click() {
    short incomplete = 0;
    CheckSpeciesFields(incomplete);
    if (refuseIncomplete(incomplete)) return;
    const int p = hs1->value();
    TextTable& t = Data().Species;
    // With an empty table the bar still stands at 1, and there is no row to write to.
    if (p < 1 || p > t.rowCount()) return;
    // Box k holds field k + 1; the VAT rate is stored in its own form.
    t(SpeciesField::VatRate, p) = StoredVatRate(Text1[0]->text());
    for (int field = SpeciesField::Description; field <= SpeciesField::Count; ++field)
        t(field, p) = Text1[size_t(field - 1)]->text();
    // The edit is in the table only until this save. The reload replaces the table, so the two
    // calls must not change places.
    SaveSpecies();
    LoadSpecies();
    ShowSpeciesRecord();
    // Steps on to the next species, which runs hs1_Change and fills the boxes with it, so a user
    // can go down the list one change after another.
    if (p + 1 <= hs1->maximum()) hs1->setValue(p + 1); // at the last species the window stays
}

void ModDescr::Command4_Click() {
    // Neither the table nor the file is written here. The species stays stored, and moving the bar
    // away and back shows it again.
    clearBoxes();
}

void ModDescr::Command5_Click() {
    SetFormBusy(this, false);
    const int p = hs1->value();
    TextTable& t = Data().Species;
    // Clearing the VAT rate is how a row is deleted: the save skips it, and the reload brings the
    // table back without it. The save and the reload must both follow, or the row would stay in
    // the table without a rate.
    if (p >= 1 && p <= t.rowCount()) t(SpeciesField::VatRate, p).clear(); // left out of the file
    SaveSpecies();
    LoadSpecies();
    {
        // Keeps the bar from running hs1_Change in the middle of the update; the counter, the
        // record and the reference are refreshed once below.
        const QSignalBlocker block(hs1);
        hs1->setMaximum(std::max(1, t.rowCount()));
        // The next species moves up into position p. After deleting the last of 5 the maximum is
        // 4, so min(5, 4) shows the new last one.
        hs1->setValue(std::min(p, hs1->maximum()));
    }
    Label2->setText(QStringLiteral("%1/%2").arg(hs1->value()).arg(t.rowCount()));
    ShowSpeciesRecord();
    ReferenceLookupByAlfa();
    SetFormBusy(this, true);
}

void ModDescr::Command6_Click() {
    // Takes the Latin name, the family, the name on the invoice and the ALFA code. VAT rate, own
    // description, old market code and numeric code keep what is in the boxes. The table is
    // unchanged until Command2_Click or Command3_Click stores the boxes.
    for (int k : {2, 3, 5, 7})
        Text1[k]->setText(Text2[k]->text());
}

void ModDescr::Command7_Click() {
    ShowModalThenUnload<ModDescrLista>();
}

// Goes to a position and refreshes the editor there even if the bar already stands on it. Returns
// false and changes nothing when the position is outside the bar's range.
bool ModDescr::walkTo(int position) {
    if (position < hs1->minimum() || position > hs1->maximum()) return false;
    if (hs1->value() == position)
        hs1_Change();
    else
        hs1->setValue(position);
    return true;
}

void ModDescr::Command8_Click() {
    // Kept so that the editor can return to the species it showed when the search finds nothing.
    const int p = hs1->value();
    const QString answer = plat::Trim(plat::InputBox(QStringLiteral("Immettere il codice ALFA")));
    if (answer.isEmpty()) return;
    // Remembered for Command13_Click, which goes on with the same code without asking again.
    Reflists().LastAlfaSearch = answer;
    QListWidget* list = speciesList();
    // walkTo moves the list's selection at each step, so the list is hidden to spare the
    // redrawing. It has to be shown again on a hit and on a miss.
    list->setVisible(false);
    bool found = false;
    for (int pos = 1; pos <= Data().Species.rowCount() && !found; ++pos) {
        // The walk loads each species into the boxes and the test reads the box, so a hit leaves
        // the editor on the species found, with its reference entry already looked up.
        walkTo(pos);
        found = Text1[7]->text().compare(answer, Qt::CaseInsensitive) == 0;
    }
    list->setVisible(true);
    if (!found) {
        plat::MsgBox(answer.toUpper() + Vals().NewLine + QStringLiteral("non trovato"),
                     plat::vbExclamation | plat::vbOKCancel);
        walkTo(p);
    }
}

void ModDescr::Command13_Click() {
    const QString code = Reflists().LastAlfaSearch;
    if (code.isEmpty()) return;
    QListWidget* list = speciesList();
    list->setVisible(false);
    bool found = false;
    // Starts behind the species shown, so repeated clicks go from one match to the next. There is
    // no wrap to the top.
    for (int pos = hs1->value() + 1; pos <= Data().Species.rowCount() && !found; ++pos) {
        walkTo(pos);
        found = Text1[7]->text().compare(code, Qt::CaseInsensitive) == 0;
    }
    list->setVisible(true);
    if (!found)
        plat::MsgBox(code.toUpper() + Vals().NewLine + QStringLiteral("non trovato"),
                     plat::vbExclamation | plat::vbOKCancel);
}

void ModDescr::Command9_Click() {
    const QString answer = plat::Trim(plat::InputBox(QStringLiteral("Immettere il Nome Latino")));
    if (answer.isEmpty()) return;
    const int p = hs1->value();
    Reflists().LastLatinSearch = answer;
    QListWidget* list = speciesList();
    list->setVisible(false);
    bool found = false;
    for (int pos = 1; pos <= Data().Species.rowCount() && !found; ++pos) {
        walkTo(pos);
        // The Latin name matches on a part of the text, unlike the ALFA code, which must match as
        // a whole: "merluccius" finds "Merluccius merluccius".
        found = Text1[2]->text().contains(answer, Qt::CaseInsensitive);
    }
    list->setVisible(true);
    if (!found) {
        // Goes back before the message, so the user reads it over the species that was shown at
        // the start.
        walkTo(p);
        plat::MsgBox(answer + Vals().NewLine + QStringLiteral("non tovato"),
                     plat::vbExclamation | plat::vbOKOnly);
    }
}

void ModDescr::Command12_Click() {
    // The text comes from the last Command9_Click; without one there is nothing to repeat and the
    // click does nothing.
    const QString text = Reflists().LastLatinSearch;
    if (text.isEmpty()) return;
    const int p = hs1->value();
    QListWidget* list = speciesList();
    list->setVisible(false);
    bool found = false;
    // Begins at the next position, so the species now shown is not found again. p is kept for the
    // way back when no later one matches.
    for (int pos = p + 1; pos <= Data().Species.rowCount() && !found; ++pos) {
        walkTo(pos);
        found = Text1[2]->text().contains(text, Qt::CaseInsensitive);
    }
    list->setVisible(true);
    if (!found) {
        walkTo(p);
        plat::MsgBox(text + Vals().NewLine + QStringLiteral("non tovato"),
                     plat::vbExclamation | plat::vbOKOnly);
    }
}

void ModDescr::showReference(int entry) {
    const TextTable& t = Data().ImportedDescriptions;
    for (int k = 0; k < 8; ++k)
        Text2[k]->setText(entry >= 1 && entry <= t.rowCount() && t.fieldCount() > k
                              ? t.at(k + 1, entry)
                              : QString());
}

void ModDescr::ReferenceLookupByAlfa() {
    // Cleared first, so that a species without a reference entry does not show the entry of the
    // species before it.
    for (QLineEdit* ref : Text2)
        ref->clear();
    const int entry = FindImportedEntry(plat::Trim(Text1[7]->text()), false);
    if (entry > 0) showReference(entry);
}

void ModDescr::ReferenceLookupByLatin() {
    for (QLineEdit* ref : Text2)
        ref->clear();
    // The whole Latin name must match here, ignoring case; Command11_Click is the search that
    // accepts a part of it.
    const int entry = FindImportedEntry(plat::Trim(Text1[2]->text()), true);
    if (entry > 0) showReference(entry);
    update();
}

void ModDescr::Command10_Click() {
    const QString answer = plat::Trim(plat::InputBox(QStringLiteral("Immettere il codice ALFA")));
    if (answer.isEmpty()) return;
    // Looks only in the reference list. The species shown on the left and the position of the bar
    // stay as they are, and so do the reference boxes when nothing is found.
    const int entry = FindImportedEntry(answer, false);
    if (entry > 0)
        showReference(entry);
    else
        plat::MsgBox(answer.toUpper() + Vals().NewLine + QStringLiteral("non trovato"),
                     plat::vbExclamation | plat::vbOKOnly);
}

void ModDescr::Command11_Click() {
    const QString answer = plat::Trim(plat::InputBox(QStringLiteral("Immettere il Nome latino")));
    if (answer.isEmpty()) return;
    // Shows the first entry that contains the text. A search for a longer part of the name is the
    // way to reach a later one.
    const int entry = FindImportedLatinContaining(answer);
    if (entry > 0)
        showReference(entry);
    else
        plat::MsgBox(answer + Vals().NewLine + QStringLiteral("non trovato"), plat::vbOKOnly);
}

void ModDescr::Command14_Click(int k) {
    // Copies one field from the reference to the species. The "<<" button and a double click on
    // the reference box both end up here, and nothing is stored yet.
    Text1[k]->setText(Text2[k]->text());
}

void ModDescr::Text1_DblClick(int k) {
    switch (k) {
    case 0:
        Text1[0]->setText(NextVatRate(Text1[0]->text()));
        break;
    case 2:
        // Boxes 2 and 7 keep their text on a double click and use it to look up the reference
        // entry, by Latin name here and by ALFA code below.
        ReferenceLookupByLatin();
        break;
    case 3:
        Text1[3]->setText(NextFamily(Text1[3]->text()));
        break;
    case 4:
        // The hint of this box allows a made-up code, and CheckSpeciesFields refuses an empty one,
        // so a double click supplies a filler. Box 6 works the same way.
        Text1[4]->setText(QStringLiteral("AAAAA"));
        break;
    case 6:
        Text1[6]->setText(QStringLiteral("99999"));
        break;
    case 7:
        ReferenceLookupByAlfa();
        break;
    default:
        break;
    }
}

void ModDescr::SortBy(int field) {
    SetFormBusy(this, false);
    SortSpeciesTable(short(field), true);
    // LoadSpecies reads the file again, so the sorted table has to be saved first or the new order
    // would be lost.
    SaveSpecies();
    LoadSpecies();
    hs1->setMaximum(std::max(1, Data().Species.rowCount()));
    if (!walkTo(2)) hs1_Change(); // with one species there is no second position
    // Ends on the first species of the new order. walkTo refreshes the boxes even when the bar is
    // already at 1.
    walkTo(1);
    SetFormBusy(this, true);
}

void ModDescr::MenuLatiniDiversi_Click() {
    const QString& path = Paths().ListGeneratorPath;
    const QString& nl = Vals().NewLine;
    // Checked before anything else, so that a missing program neither asks for the day's lines to
    // be saved nor announces that this one will close.
    if (plat::FindProgram(QStringLiteral("Velmor_2020_Descri.exe")).isEmpty()) {
        plat::MsgBox(path + nl + QStringLiteral("non trovato.."),
                     plat::vbExclamation | plat::vbOKOnly);
        return;
    }
    // The program ends at once: the sale lines not yet saved are saved first.
    if (Data().DayBookChanged) {
        const int answer = plat::MsgBox(
            QStringLiteral("Le righe del giorno non sono ancora salvate.") + nl +
                QStringLiteral("OK per salvarle e lanciare il programma di controllo liste"),
            plat::vbQuestion | plat::vbOKCancel);
        if (answer != plat::vbOK) return;
        if (!SaveDayBook()) return; // the save reported why; nothing is lost, the program goes on
    }
    plat::MsgBox(QStringLiteral("Questo programma viene chiuso e viene lanciato") + nl + path,
                 plat::vbInformation | plat::vbOKOnly);
    // The program ends only after the other one has started; if the start fails, the user gets a
    // message and can go on working.
    if (!plat::StartProgram(QStringLiteral("Velmor_2020_Descri.exe"))) {
        plat::MsgBox(path + nl + QStringLiteral("non trovato.."),
                     plat::vbExclamation | plat::vbOKOnly);
        return;
    }
    EndProgram();
}

bool ModDescr::eventFilter(QObject* watched, QEvent* event) {
    // This is the mouse entering a widget, not the Enter key. The event is not consumed, so the
    // widget still gets it.
    if (event->type() == QEvent::Enter) {
        auto it = status_.find(watched);
        if (it != status_.end()) Label5->setText(*it);
    }
    for (int k = 0; k < 8; ++k) {
        if (watched == Text2[k] && event->type() == QEvent::MouseButtonDblClick) {
            Command14_Click(k);
            // Returning true keeps the double click from the line edit, which would otherwise
            // select the word under the mouse.
            return true;
        }
        if (watched != Text1[k]) continue;
        if (event->type() == QEvent::MouseButtonDblClick) {
            Text1_DblClick(k);
            return true;
        }
        // Enter goes from the VAT box to the description and back.
        if (enterMovesFocus(watched, event, 2)) return true;
        if (event->type() != QEvent::KeyPress) continue;
        auto* ke = static_cast<QKeyEvent*>(event);
        if (k == 0) {
            // The VAT box takes digits; any other character becomes the
            // decimal separator, once.
            const QString typed = ke->text();
            // Digits go on to the box, and so do keys without a single printable character, such
            // as Backspace and the arrows.
            if (typed.size() != 1 || !typed[0].isPrint() || typed[0].isDigit()) continue;
            // With "10" in the box and a comma as the decimal character, typing "." or a letter at
            // the end gives "10,". A second such key is swallowed without a change.
            if (!Text1[0]->text().contains(DecimalChar())) Text1[0]->insert(DecimalChar());
            return true;
        }
    }
    return ListEditorForm::eventFilter(watched, event);
}

void ModDescr::mouseMoveEvent(QMouseEvent* event) {
    // Reached when the mouse moves over the free surface of the window, so a hint goes away once
    // the mouse has left its control.
    Label5->clear();
    ListEditorForm::mouseMoveEvent(event);
}

// ---- ModDescrLista ----------------------------------------------------------------------------

QStringList ReferenceListLines(const QString& path) {
    QStringList lines;
    plat::ReadLines(path, &lines);
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines)
        out.append(line.mid(3));
    // A stable sort keeps lines that compare as equal in the order of the file. The position of a
    // line, which ReferenceListIndex stores, thus stays the same while the file does not change.
    std::stable_sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return plat::CompareText(a, b) < 0;
    });
    return out;
}

ModDescrLista::ModDescrLista() {
    setObjectName(QStringLiteral("ModDescrLista"));
    KeyPreview = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    const SearchStrip strip = AddSearchStrip(this, layout);
    Picture1 = strip.Picture1;
    Text1 = strip.Text1;
    Command1 = StripButton(Picture1, QStringLiteral("Command1"), QStringLiteral("Cerca"));
    Command2 = StripButton(Picture1, QStringLiteral("Command2"), QStringLiteral("Cerca  Ancora"));
    // The two radio buttons share Picture1 as parent, so Qt lets only one of them be on. search()
    // reads Option2 alone.
    Option1 = new QRadioButton(QStringLiteral("Tutto"), Picture1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("ALFA3"), Picture1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(50);
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command2, Option1, Option2, Label1})
        strip.row->addWidget(w);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    SetupListBox(List1);
    layout->addWidget(List1, 1);
    Option1->setChecked(true);

    ConnectSearch(Command1, Text1, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        // The last three characters of a line are its ALFA code. The row is -1 when the selection
        // goes, and the label is then emptied.
        Label1->setText(row >= 0 ? List1->item(row)->text().right(3) : QString());
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    // Loading.
    Text1->clear();
    const QRect screen = screenRect();
    const int width = screen.width() - plat::TwipsToPixels(240);
    resize(width, screen.height() / 2);
    move(screen.x() + (screen.width() - width) / 2, screen.y() + plat::TwipsToPixels(120));
    // The editor is moved down to where this window ends, so its boxes can be seen while a line is
    // chosen. FormLoaded is asked first because the list may be open without an editor.
    if (FormLoaded<ModDescr>()) {
        ModDescr& editor = TheForm<ModDescr>();
        editor.move(editor.x(), y() + frameGeometry().height());
    }
    setWindowTitle(QStringLiteral("Descrizioni ufficiali - doppio click per copiare"));
    // Hidden while it is filled and its selection is set, to avoid redrawing a long list.
    List1->setVisible(false);
    List1->clear();
    SetFormBusy(this, false);
    List1->addItems(ReferenceListLines(Paths().ImportedDescriptionsFilePath));
    const int index = Vals().ReferenceListIndex;
    // Goes back to the line used last. If the file has become shorter and the index is past the
    // end, no line is selected.
    if (index >= 0 && index < List1->count()) List1->setCurrentRow(index);
    List1->setVisible(true);
    SetFormBusy(this, true);
}

void ModDescrLista::search(bool again) {
    const QString text = plat::Trim(Text1->text());
    if (text.isEmpty()) return;
    const bool alfa = Option2->isChecked();
    // "Cerca" starts at the top and "Cerca Ancora" behind the selected line. With no selection the
    // row is -1, so a repeated search starts at 0 as well.
    const int start = again ? List1->currentRow() + 1 : 0;
    for (int i = std::max(0, start); i < List1->count(); ++i) {
        const QString line = List1->item(i)->text();
        // In ALFA3 mode the text must equal the last three characters of the line, so a shorter or
        // longer text finds nothing.
        const bool match = alfa ? line.right(3).compare(text, Qt::CaseInsensitive) == 0
                                : (again ? line : line.mid(3)).contains(text, Qt::CaseInsensitive);
        if (!match) continue;
        List1->setCurrentRow(i);
        if (!again) List1->scrollToItem(List1->item(i), QAbstractItemView::PositionAtTop);
        return;
    }
}

void ModDescrLista::Command1_Click() {
    search(false);
}
void ModDescrLista::Command2_Click() {
    search(true);
}

void ModDescrLista::List1_DblClick() {
    const int line = List1->currentRow();
    if (line < 0) return;
    // Stored before the question, so the list opens on this line next time even if the copy is
    // refused.
    Vals().ReferenceListIndex = line;
    const QStringList p = ReferenceLinePieces(List1->item(line)->text());
    const QString& nl = Vals().NewLine;
    const QString text =
        QStringLiteral("OK per copiare :") + nl + nl + QStringLiteral("Nome personalizzato = ") +
        p[0] + nl + QStringLiteral("Nome latino = ") + p[1] + nl + QStringLiteral("Famiglia = ") +
        p[2] + nl + QStringLiteral("Nome in fattura = ") + p[4] + nl +
        QStringLiteral("Codice ALFA ") + p[6] + nl;
    // Any answer but OK leaves the editor's boxes alone and the list open for another choice.
    if (plat::MsgBox(text, plat::vbInformation | plat::vbOKCancel) != plat::vbOK) return;
    if (FormLoaded<ModDescr>()) {
        ModDescr& editor = TheForm<ModDescr>();
        // Boxes 4 and 6 get fixed fillers, so the old market code p[3] and the numeric code p[5]
        // of the line are not used.
        const QString values[7] = {
            p[0], p[1], p[2], QStringLiteral("BBBBB"), p[4], QStringLiteral("88888"), p[6]};
        // Starts at 1 because a reference line has no VAT rate, so box 0 keeps its text. Box k
        // takes values[k - 1]: box 7, the ALFA code, gets p[6]. The species is stored only when
        // the user adds or modifies it in the editor.
        for (int k = 1; k <= 7; ++k)
            editor.Text1[k]->setText(values[k - 1]);
    }
    close();
}

bool ModDescrLista::Form_KeyDown(int keyCode, int /*shift*/) {
    // Escape closes the window only while the list has the focus; in the search box the key is not
    // handled here.
    if (keyCode == plat::vbKeyEscape && List1->hasFocus()) {
        close();
        return true;
    }
    return false;
}

void ModDescrLista::Form_QueryUnload(bool& /*cancel*/) {
    // Keeps the selected line for the next opening. Without a selection the row is -1 and 0 is
    // stored, so the next opening starts on the first line. cancel is left untouched, so the
    // window does close.
    Vals().ReferenceListIndex = std::max(0, List1->currentRow());
}
