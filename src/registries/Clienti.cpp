/*
 * Shows the customer list with a search strip, a floating panel for one full record, and menus for
 * copying, editing, sorting and privacy printing. The current row of ListaClienti drives the rest:
 * a change of row sets the title and hides the panel, and the search and "Mostra" select a row
 * first and then fill the panel. A copy writes the customer into the editor's boxes and hides the
 * window. The window is only hidden here, not unloaded, so its selection and search text are still
 * there at the next opening.
 */
#include "registries/Clienti.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "registries/ModCLI.h"
#include "registries/Privacy.h"
#include "registries/RegistryRules.h"
#include "registries/RegistryWindowKit.h"
#include "registries/RegistryWindows.h"
#include "store/EditorBoxes.h"
#include "store/FormBusy.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

using regkit::px;

namespace {

// Sizes of the customer list window (twips where the program gives them).
constexpr int kStripHeightPx = 34;
// These three are in twips and go through px(), while the strip height above is already in pixels.
constexpr int kPanelWidth = 4500;
constexpr int kPanelHeight = 3300;
constexpr int kListWindowWidth = 9000;

QString customerCaption(int line) {
    return QStringLiteral("Clienti  ") + QString::number(line + 1);
}

} // namespace

Clienti::Clienti() : ListWindowForm(&ListSinks::customers) {
    UnloadOnReset<ModCLI, Clienti>();
    setObjectName(QStringLiteral("Clienti"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Strip, list and panel are children of client_ without a layout of their own, because the
    // panel has to overlap the list; FitCustomerList places them.
    client_ = new QWidget(this);
    layout->addWidget(client_);

    // The strip: search box and buttons.
    Picture1 = new QFrame(client_);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* strip = new QHBoxLayout(Picture1);
    strip->setContentsMargins(4, 4, 4, 4);
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setPlaceholderText(QStringLiteral("cerca..."));
    Command1 = StripButton(Picture1, QStringLiteral("Command1"), QStringLiteral("&Cerca"));
    Command2 = StripButton(Picture1, QStringLiteral("Command2"), QStringLiteral("Mostra"));
    strip->addWidget(Text1, 1);
    strip->addWidget(Command1);
    strip->addWidget(Command2);
    ConnectSearch(Command1, Text1, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    ListaClienti = new QListWidget(client_);
    ListaClienti->setObjectName(QStringLiteral("ListaClienti"));
    SetupListBox(ListaClienti);
    regkit::UseMonospaceListFont(ListaClienti);

    // The record panel, floating over the list below the strip.
    Picture2 = new QFrame(client_);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameShape(QFrame::Box);
    Picture2->setAutoFillBackground(true);
    QPalette pal = Picture2->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 224));
    Picture2->setPalette(pal);
    Picture2->resize(px(kPanelWidth), px(kPanelHeight));
    Label1 = new QLabel(Picture2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Picture2->rect().adjusted(6, 4, -6, -4));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    // The label covers the panel except for a narrow margin, so both are watched: a click on the
    // text and a click on the margin do different things.
    Picture2->installEventFilter(this);
    Label1->installEventFilter(this);
    Picture2->hide();

    // Menus.
    menu = BuildListWindowMenu(this, layout, {}, QStringLiteral("(F1 Agg./Modifica)"));
    menu.menupop->setObjectName(QStringLiteral("Menupop"));
    {
        // The drop-down reads "Chiudi", "-", "Copia", "-", "Aggiungi/Modifica".
        const QList<QAction*> built = menu.menupop->actions(); // Copia - Edit - Chiudi
        // The loop runs over the copy in built, as the menu's own list shrinks with each removal.
        // removeAction does not delete an action, so the same ones can be added again below.
        for (QAction* a : built)
            menu.menupop->removeAction(a);
        // The separators are known only by their places, 1 and 3 in the order Copia, separator,
        // Edit, separator, Chiudi. A change to that order in BuildListWindowMenu has to be
        // followed here.
        SEP03 = built.at(3);
        sep1 = built.at(1);
        SEP03->setObjectName(QStringLiteral("SEP03"));
        sep1->setObjectName(QStringLiteral("sep1"));
        menu.menupop->addActions({menu.MenuChiudi, SEP03, menu.MenuCopia, sep1, menu.MenuEdit});
    }
    menu1 = new QAction(QStringLiteral("(Bot.dx del mouse)"), this);
    menu1->setObjectName(QStringLiteral("menu1"));
    menu.bar->insertAction(menu.menu2, menu1);
    MenuPrivacy0 = menu.bar->addMenu(QStringLiteral("Privacy"));
    MenuPrivacy0->setObjectName(QStringLiteral("MenuPrivacy0"));
    MenuPrivacy1 =
        MenuPrivacy0->addAction(QStringLiteral("Stampa Privacy per cliente selezionato"));
    MenuPrivacy1->setObjectName(QStringLiteral("MenuPrivacy1"));
    MenuPrivacy = MenuPrivacy0->addAction(QStringLiteral("Stampa Privacy per tutti"));
    MenuPrivacy->setObjectName(QStringLiteral("MenuPrivacy"));
    MenuOrdina0 = menu.bar->addMenu(QStringLiteral("Ordina"));
    MenuOrdina0->setObjectName(QStringLiteral("MenuOrdina0"));
    MenuOrdina1 = MenuOrdina0->addAction(QStringLiteral("Codice"));
    MenuOrdina1->setObjectName(QStringLiteral("MenuOrdina1"));
    MenuOrdina = MenuOrdina0->addAction(QStringLiteral("Ragione Sociale"));
    MenuOrdina->setObjectName(QStringLiteral("MenuOrdina"));
    MenuOrdina2 = MenuOrdina0->addAction(QStringLiteral("Soprannome"));
    MenuOrdina2->setObjectName(QStringLiteral("MenuOrdina2"));
    ConnectListWindowMenu(this);
    connect(MenuPrivacy1, &QAction::triggered, this, [this] { MenuPrivacy1_Click(); });
    connect(MenuPrivacy, &QAction::triggered, this, [this] { MenuPrivacy_Click(); });
    // The number is the sort field handed to SortCustomersAndSave: 1 code, 2 name, 3 nickname. The
    // digits in the action names do not follow it, as MenuOrdina stands for 2.
    connect(MenuOrdina1, &QAction::triggered, this, [this] { MenuOrdina_Click(1); });
    connect(MenuOrdina, &QAction::triggered, this, [this] { MenuOrdina_Click(2); });
    connect(MenuOrdina2, &QAction::triggered, this, [this] { MenuOrdina_Click(3); });

    auto* behaviour = new ListBoxBehaviour(ListaClienti);
    behaviour->selectFirstOnKey = false; // Enter without a selection does nothing
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { MenuChiudi_Click(); };
    // currentRowChanged also fires for the keyboard and for setCurrentRow in code, so each change
    // of row hides the panel. Code that shows a record must therefore select the row first.
    connect(ListaClienti, &QListWidget::currentRowChanged, this, [this] { ListaClienti_Click(); });

    // The lines the data store may already have read.
    installListSink(ListaClienti, true);

    setWindowTitle(QStringLiteral("Lista dei Clienti: "));
    Text1->clear();
    // At the right edge of the screen, 120 twips from it and from the top,
    // as high as the screen less 600 twips.
    QRect screen(0, 0, 1024, 768);
    // Without a primary screen the fixed 1024 by 768 stands in. At 15 twips to the pixel that
    // gives a window of 600 by 728 pixels at x = 1024 - 600 - 8 = 416 and y = 8.
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->availableGeometry();
    const int height = std::max(px(3000), screen.height() - px(600));
    const int width = std::min(px(kListWindowWidth), screen.width() - px(240));
    resize(width, height);
    move(screen.x() + screen.width() - width - px(120), screen.y() + px(120));
    FitCustomerList();
}

// Measures client_ and not the window, so the menu bar's room is not counted. The list leaves 120
// twips free on the right and below, and the panel ends 450 twips from the right edge. At 15 twips
// to the pixel and a width of 600, the list is 592 wide and the 300 wide panel starts at 270. The
// lower limits of 0 keep a very small window from giving negative sizes.
void Clienti::FitCustomerList() {
    const int w = client_->width();
    const int h = client_->height();
    Picture1->setGeometry(0, 0, w, kStripHeightPx);
    ListaClienti->setGeometry(0, kStripHeightPx, std::max(0, w - px(120)),
                              std::max(0, h - px(120) - kStripHeightPx));
    Picture2->move(std::max(0, w - px(450) - Picture2->width()), kStripHeightPx);
}

void Clienti::resizeEvent(QResizeEvent* e) {
    ListWindowForm::resizeEvent(e);
    FitCustomerList();
}

void Clienti::ListaClienti_Click() {
    const int line = ListaClienti->currentRow();
    // The row is -1 when the list is emptied or the selection is lost; title and panel then stay
    // as they are.
    if (line < 0) return;
    setWindowTitle(customerCaption(line));
    Picture2->hide();
}

void Clienti::MenuCopia_Click() {
    const int line = ListaClienti->currentRow();
    // While CustomerPickForNote is set, or with no line selected, nothing is copied and the list
    // stays open.
    if (Modes().CustomerPickForNote != 0 || line < 0) return;
    const int row = RowOfLine(line);
    const TextTable& t = Data().Customers;
    if (row > t.rowCount()) return;
    setWindowTitle(customerCaption(line));
    WriteEditorBox(box::CustomerName, t(CustomerField::Name, row));
    WriteEditorBox(box::CustomerCode, t(CustomerField::Code, row));
    if (QWidget* editor = EditorWindow()) {
        auto* customCode = editor->findChild<QLineEdit*>(QStringLiteral("Text2"));
        // isHidden tells whether the box itself was hidden, whatever the state of its parents, so
        // the custom code is written only where the editor shows that box.
        if (customCode && !customCode->isHidden())
            customCode->setText(t(CustomerField::CustomCode, row));
    }
    EnableEditorEntryButtons();
    hide();
}

void Clienti::MenuEdit_Click() {
    // Without a selection the first customer is taken; an empty list passes -1 on to the editor.
    if (ListaClienti->currentRow() < 0 && ListaClienti->count() > 0) ListaClienti->setCurrentRow(0);
    ShowCustomerEditor(ListaClienti->currentRow());
}

void Clienti::MenuChiudi_Click() {
    hide();
}

void Clienti::showRecord(int line) {
    Label1->setText(CustomerRecordText(RowOfLine(line)));
    // The panel as high as its text.
    const int textHeight = Label1->heightForWidth(Label1->width());
    Picture2->resize(Picture2->width(), std::max(px(600), textHeight + 8));
    Label1->setGeometry(Picture2->rect().adjusted(6, 4, -6, -4));
    Picture2->show();
    Picture2->raise();
}

void Clienti::Command1_Click() {
    Picture2->hide();
    // Read before row 0 is selected below, so the search is still told -1 when the user had chosen
    // nothing.
    const int selected = ListaClienti->currentRow();
    if (ListaClienti->count() == 0) return;
    if (selected < 0) ListaClienti->setCurrentRow(0);
    const CustomerSearch s = SearchCustomerLines(ListLines(ListaClienti), selected, Text1->text());
    if (s.found < 0) {
        ListaClienti->setCurrentRow(0);
        Picture2->hide();
        return;
    }
    // Selecting comes before showRecord, because a change of row hides the panel.
    ListaClienti->setCurrentRow(s.found);
    showRecord(s.found);
}

void Clienti::Command2_Click() {
    Picture2->hide();
    if (ListaClienti->count() == 0) return;
    if (ListaClienti->currentRow() < 0) ListaClienti->setCurrentRow(0);
    showRecord(ListaClienti->currentRow());
}

void Clienti::MenuOrdina_Click(short field) {
    SetFormBusy(this, false);
    // The list is hidden during the sort so that it is not redrawn while its lines change.
    // SetFormBusy brackets the sort, and both calls belong together.
    ListaClienti->hide();
    SortCustomersAndSave(field);
    ListaClienti->show();
    SetFormBusy(this, true);
}

void Clienti::MenuPrivacy1_Click() {
    PrintPrivacyForSelectedCustomer();
}

void Clienti::MenuPrivacy_Click() {
    PrintPrivacyForCustomers();
}

void Clienti::Label1_Click() {
    Picture2->hide();
}

// A press of any mouse button on the text just closes the panel, while one on the margin copies
// the customer. Returning true matters for the label: a press it let through would go on to its
// parent Picture2 and copy the customer as well.
bool Clienti::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Label1) {
            Label1_Click();
            return true;
        }
        if (watched == Picture2) {
            MenuCopia_Click();
            return true;
        }
    }
    return ListWindowForm::eventFilter(watched, event);
}

void ShowCustomerList(bool besideEditor) {
    Clienti& list = TheForm<Clienti>();
    // Placing comes before the modal call, which does not return until the list is hidden. Without
    // it the window opens where it was last, or at the right edge of the screen the first time.
    if (besideEditor) PlaceBesideEditor(&list);
    plat::ShowModal(&list);
}
