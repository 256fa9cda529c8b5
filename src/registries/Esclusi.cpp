/*
 * Edits the excluded-codes entries in a list box of its own. The constructor fills List1 from
 * Data().ExcludedCodes; after that the buttons, the pastes and the lines sent by the day-book
 * editor change List1 alone, and StoreExcludedList is the way back to memory and file. "Aggiungi",
 * "Cancella" and the editor's lines wait for "Salva", while "Marca" and the pastes store the whole
 * list themselves. Closing deletes the window, so changes not yet stored go with it. The window
 * has two widths, and resizeEvent places the controls for either of them from normalWidth().
 */
#include "registries/Esclusi.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "registries/ExcludedCodes.h"
#include "registries/RegistryWindowKit.h"
#include "registries/RegistryWindows.h"
#include "store/EditorBoxes.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using regkit::px;

namespace {

constexpr int kWindowHeight = 5400; // twips

// Does nothing when there is no editor or it has no child of that name, so it can be called while
// the window is closing.
void setEditorMinusButtonVisible(bool visible) {
    if (QWidget* editor = EditorWindow())
        if (auto* b = editor->findChild<QPushButton*>(QStringLiteral("Command47")))
            b->setVisible(visible);
}

// The pasted text as a multi-line box shows it.
QString shownText(QString text) {
    // The pair has to go first: with the lone CR replaced before it, a CR LF would become two line
    // feeds and show an empty line between the rows.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

Esclusi::Esclusi() {
    UnloadOnReset<Esclusi>();
    setObjectName(QStringLiteral("Esclusi"));
    setWindowTitle(QStringLiteral("Esclusi"));
    // close() therefore ends in the deletion of the window; the next opening builds a new one and
    // reads the stored list again.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    KeyPreview = true;

    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    MenuMarca = bar->addAction(QStringLiteral("Marca"));
    MenuMarca->setObjectName(QStringLiteral("MenuMarca"));
    MenuIncolla = bar->addAction(QStringLiteral("Incolla"));
    MenuIncolla->setObjectName(QStringLiteral("MenuIncolla"));
    MenuIncolla2 = bar->addAction(QStringLiteral("Incolla2"));
    MenuIncolla2->setObjectName(QStringLiteral("MenuIncolla2"));
    MenuAiuto = bar->addMenu(QStringLiteral("Aiuto"));
    MenuAiuto->setObjectName(QStringLiteral("MenuAiuto"));
    MenuManuale = MenuAiuto->addAction(QStringLiteral("Inserimento Manuale"));
    MenuManuale->setObjectName(QStringLiteral("MenuManuale"));
    MenuAutomatico = MenuAiuto->addAction(QStringLiteral("Inserimento Automatico"));
    MenuAutomatico->setObjectName(QStringLiteral("MenuAutomatico"));
    connect(MenuMarca, &QAction::triggered, this, [this] { MenuMarca_Click(); });
    connect(MenuIncolla, &QAction::triggered, this, [this] { MenuIncolla_Click(); });
    connect(MenuIncolla2, &QAction::triggered, this, [this] { MenuIncolla2_Click(); });
    connect(MenuManuale, &QAction::triggered, this, [this] { MenuManuale_Click(); });
    connect(MenuAutomatico, &QAction::triggered, this, [this] { MenuAutomatico_Click(); });

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* strip = new QGridLayout(Picture1);
    strip->setContentsMargins(4, 4, 4, 4);
    strip->setSpacing(3);
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("Immetti codice escluso"));
    Text1->installEventFilter(this);
    auto button = [this](QPushButton*& member, const char* name, const char* caption) {
        member = new QPushButton(QString::fromLatin1(caption), Picture1);
        member->setObjectName(QLatin1String(name));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in the code box
        // would then press one of them.
        member->setAutoDefault(false);
    };
    button(Command4, "Command4", "Aggiungi");
    button(Command6, "Command6", "Cancella");
    button(Command2, "Command2", "Salva");
    button(Command5, "Command5", "Chiudi");
    strip->addWidget(Text1, 0, 0, 1, 2);
    strip->addWidget(Command4, 1, 0);
    strip->addWidget(Command6, 1, 1);
    strip->addWidget(Command2, 2, 0);
    strip->addWidget(Command5, 2, 1);
    // After a command the focus is back in the code box, where the next code
    // is typed.
    auto thenCodeBox = [this](void (Esclusi::*command)()) {
        // Wraps a command method in a slot that runs it first and then returns to the code box,
        // also when the command gave up early.
        return [this, command] {
            (this->*command)();
            Text1->setFocus();
            // With the old text selected, the next code typed replaces it.
            Text1->selectAll();
        };
    };
    connect(Command4, &QPushButton::clicked, this, thenCodeBox(&Esclusi::Command4_Click));
    connect(Command6, &QPushButton::clicked, this, thenCodeBox(&Esclusi::Command6_Click));
    connect(Command2, &QPushButton::clicked, this, thenCodeBox(&Esclusi::Command2_Click));
    // Connected directly, without thenCodeBox: the window is going away and needs no focus.
    connect(Command5, &QPushButton::clicked, this, [this] { close(); });

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    // The first press of the double click has already made the line current, which is what
    // MenuMarca_Click works on.
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { MenuMarca_Click(); });

    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);

    // Load.
    const QStringList& codes = Data().ExcludedCodes;
    // Position 0 is a filler and must not become a line of the list.
    for (int i = 1; i < codes.size(); ++i)
        regkit::InsertSorted(List1, codes[i]);
    // The customer code now in the editor is offered in the code box, ready for "Aggiungi";
    // without that box the field stays empty.
    if (QLineEdit* code = EditorBox(box::CustomerCode)) Text1->setText(code->text());
    List1->setToolTip(QStringLiteral("doppio click per escludere/reintegrare con l'asterisco"));
    // Sizing comes last because normalWidth() and resizeEvent use the menu bar, Picture1, List1
    // and Text2 without a null check. The placing follows the sizing.
    setNarrow(true);
    placeBesideEditor();
}

Esclusi::~Esclusi() = default;

// Needs the menu bar to exist. The layout also uses this value as the fixed width of the left
// column.
int Esclusi::normalWidth() const {
    // The designed width, widened so that every entry of the menu bar shows.
    return std::max(px(kNormalWidth), findChild<QMenuBar*>()->sizeHint().width());
}

// When wide, the window leaves at least 3000 twips beside the left column for the pasted text,
// even if a long menu bar has already pushed the normal width up. The menu bar's height is added
// to the designed height so that it takes nothing from the list.
void Esclusi::setNarrow(bool narrow) {
    const int menuHeight = findChild<QMenuBar*>()->sizeHint().height();
    resize(narrow ? normalWidth() : std::max(px(kPasteWidth), normalWidth() + px(3000)),
           px(kWindowHeight) + menuHeight);
}

// Uses the editor's frame, borders included, so the two windows touch without overlapping. Without
// an editor the position is left as it is.
void Esclusi::placeBesideEditor() {
    if (QWidget* editor = EditorWindow()) {
        const QRect e = editor->frameGeometry();
        move(e.x() + e.width(), e.y());
    }
}

// The left column (strip above list) keeps the normal width, and Text2 gets whatever lies to its
// right. At the narrow size that remainder is zero, so the text box disappears without being
// hidden.
void Esclusi::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    auto* bar = findChild<QMenuBar*>();
    const int narrow = normalWidth();
    // A menu bar too narrow for its entries wraps them, and heightForWidth gives the height it
    // then needs; a result of zero or less falls back to the size hint.
    bar->setGeometry(0, 0, width(),
                     bar->heightForWidth(width()) > 0 ? bar->heightForWidth(width())
                                                      : bar->sizeHint().height());
    const int top = bar->height();
    const int stripHeight = Picture1->sizeHint().height();
    Picture1->setGeometry(0, top, narrow, stripHeight);
    List1->setGeometry(4, top + stripHeight, narrow - 8,
                       std::max(0, height() - top - stripHeight - 4));
    Text2->setGeometry(narrow, top + 4, std::max(0, width() - narrow - 4),
                       std::max(0, height() - top - 8));
}

QStringList Esclusi::lines() const {
    return ListLines(List1);
}

void Esclusi::AddLine(const QString& line) {
    regkit::InsertSorted(List1, line);
}

// A text that TypedExcludedCode rejects is ignored without a message and stays in the code box.
void Esclusi::Command4_Click() {
    const QString code = TypedExcludedCode(Text1->text());
    if (code.isEmpty()) return;
    AddLine(code);
}

void Esclusi::Command6_Click() {
    if (List1->count() == 0) return;
    const int selected = List1->currentRow();
    // Nothing is deleted on this path. The first line is selected, so pressing the button again
    // asks about that one.
    if (selected < 0) {
        plat::MsgBox(QStringLiteral("selezionare il codice da cancellare..."), plat::vbExclamation);
        List1->setCurrentRow(0);
        return;
    }
    if (!ConfirmDeletion(List1->item(selected)->text())) return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete List1->takeItem(selected);
    // The line that moved up into the gap is selected: of five lines, removing row 2 leaves row 2
    // selected. Removing the last, row 4, leaves a count of 4, so nothing is selected.
    List1->setCurrentRow(selected < List1->count() ? selected : -1);
}

// The return value is not needed: when the write fails, SaveExcludedList has already shown its
// warning.
void Esclusi::Command2_Click() {
    StoreExcludedList(lines());
}

void Esclusi::MenuMarca_Click() {
    QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    // The text is read before the item is deleted. Marking "00123" gives "_r_00123", which belongs
    // elsewhere in the text order, so the line is taken out and inserted again instead of being
    // renamed in place.
    const QString marked = ToggleReinstated(item->text());
    delete List1->takeItem(List1->row(item));
    List1->setCurrentRow(regkit::InsertSorted(List1, marked));
    // Stores the whole list, so lines added or deleted earlier and not yet saved are written too.
    Command2_Click();
}

// Shared by both paste commands: `codes` is the parser for the layout. The parser gets the
// clipboard text itself, never the version altered for display.
void Esclusi::paste(QStringList (*codes)(const QString&), bool preview) {
    setNarrow(false);
    // Puts the left edge at the middle of the screen and keeps the height, making room for the
    // widened window.
    if (QScreen* s = screen()) move(s->geometry().center().x(), y());
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        plat::MsgBox(QStringLiteral("Nessun testo da incollare..."), plat::vbExclamation);
        return;
    }
    Text2->clear();
    Text2->setPlainText(shownText(preview ? PastedTextPreview(text) : text));
    // The list is still unchanged while this message is up; its answer is not examined, and the
    // replacement follows.
    plat::MsgBox(QStringLiteral("dai una occhiata e premi ok..."), plat::vbInformation);
    // The old entries go, marked ones included. If the parser finds no code, the list stays empty
    // and is stored as such.
    List1->clear();
    for (const QString& code : codes(text))
        AddLine(code);
    // The same store as Command2_Click; a failed write has named the file.
    const bool stored = StoreExcludedList(lines());
    // The window returns to its normal size and place whether or not the write succeeded; only the
    // closing message depends on it.
    setNarrow(true);
    placeBesideEditor();
    if (stored) plat::MsgBox(QStringLiteral("fatto.."), plat::vbInformation);
}

void Esclusi::MenuIncolla_Click() {
    paste(&PastedCodesByLines, true);
}

void Esclusi::MenuIncolla2_Click() {
    paste(&PastedCodesFirstWord, false);
}

void Esclusi::MenuManuale_Click() {
    plat::MsgBox(ExcludedManualHelpText(), plat::vbInformation);
}

void Esclusi::MenuAutomatico_Click() {
    plat::MsgBox(ExcludedAutomaticHelpText(), plat::vbInformation);
}

// The date is eight digits, year first. With automatic lots Current().LookupResult goes in front,
// the value a supplier copy sets to the lot code.
void Esclusi::Text1_DblClick() {
    QString text = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    if (Settings().AutoLots != 0) text.prepend(Current().LookupResult);
    Text1->setText(text);
}

// Escape takes the same way out as "Chiudi" and, like it, stores nothing.
bool Esclusi::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        close();
        return true;
    }
    return false;
}

// `cancel` is left alone, so this window never refuses to close.
void Esclusi::Form_QueryUnload(bool& /*cancel*/) {
    setEditorMinusButtonVisible(false);
}

bool Esclusi::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::MouseButtonDblClick) {
        Text1_DblClick();
        // Handled here, the event does not reach the line edit, which would otherwise select a
        // word in the text just written.
        return true;
    }
    return Form::eventFilter(watched, event);
}

void ShowExcludedCustomers() {
    Esclusi& window = TheForm<Esclusi>();
    window.show();
    window.raise();
    setEditorMinusButtonVisible(true);
}

// FormLoaded is asked first because TheForm creates the window when there is none; a code sent
// while the window is closed is dropped.
void AddExcludedCodeFromEditor(const QString& code) {
    if (FormLoaded<Esclusi>() && TheForm<Esclusi>().isVisible()) TheForm<Esclusi>().AddLine(code);
}
