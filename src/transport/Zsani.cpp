/*
 * Runs the document window for the whole day, or for the editor's current customer alone. The
 * constructor builds the controls, restores the options, takes the day's rows and has
 * loadDocuments make the list from them. Sorting and numbering change DocumentTable first and then
 * refill the list, because the two must keep the same order. Numbering prepares a copy that
 * replaces the table once confirmNumbersChange agrees; the day book itself changes at a later
 * save. The shared print code gets this window's part from printsWholeDay and fillDestination.
 */
#include "transport/Zsani.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "registries/RegistryWindows.h"
#include "store/DayBookSort.h"
#include "store/FormBusy.h"
#include "transport/DocNumbers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <utility>

namespace {

// A lower bound, not the final width: build takes the size hint when that is larger. At 96 dpi,
// with 15 twips to the pixel, it is 515 pixels.
constexpr int kWidthTwips = 7725;

} // namespace

// build comes first because the steps after it work on the controls it creates.
Zsani::Zsani() : DocWindow(QStringLiteral("Zsani")) {
    build();
    MList2->setStyleSheet(QStringLiteral("color: black"));
    // The goods destination follows the customer's delivery address until
    // the user unticks "Usa indirizzo Predefinito".
    for (QLineEdit* box : Text7) {
        box->clear();
        box->setEnabled(false);
    }
    // setChecked does not emit clicked, so Check2_MouseUp does not run here; that is why the
    // boxes, Combo1 and Command10 are disabled one by one to match the tick.
    Check2->setChecked(true);
    // The empty third entry lets the destination print without a heading, as fillDestination
    // passes the current text on as it is.
    Combo1->addItems(
        {QStringLiteral("Destinazione merce:"), QStringLiteral("Vettore:"), QString()});
    Combo1->setCurrentIndex(0);
    Combo1->setEnabled(false);
    Command10->setEnabled(false);
    showPrinterFontCaption();
    numberBox()->clear();

    // Reads back the flag Form_Unload wrote; a value other than kTrue leaves the box unticked.
    Check1->setChecked(ReadSettingShort(Ini::DocCustomerOption) == kTrue);
    loadPrintOptions();
    // The captions follow the kind in either mode (ticking the box shows
    // the transport ones; unticked, the sanitary ones are set here).
    ShowDocumentKindCaptions();
    // The title names the kind of document, so it has to wait until loadPrintOptions has set the
    // boxes.
    setWindowTitle(OpeningTitle(false));

    // The carrier list hands its pick back through this function. QStringList::value gives an
    // empty string past the end, so a pick of two lines fills the first two boxes and empties the
    // third.
    SetCarrierReceiver(CarrierPickTarget::SanitaryDoc, [this](const QStringList& carrier) {
        for (int i = 0; i < 3; ++i)
            Text7[size_t(i)]->setText(carrier.value(i));
    });

    // DocWindowRows is a reference to Docs.rows, so this assigns into Docs and does not rebind. It
    // must precede loadDocuments, which builds the list from these rows.
    DocWindowRows = Data().DayBookTable;
    const bool forCustomer = Modes().SanitaryDocForCustomer != kFalse;
    loadDocuments(forCustomer);
    if (forCustomer) {
        for (QPushButton* b : {Command4, Command5, Command7, Command8})
            b->setEnabled(false);
        // Numbering belongs to the whole day: with one customer listed it
        // would renumber or blank the day from one document.
        for (QAction* a : {MenuNumAuto, MenuAggiorna, MenuAnnulla})
            a->setEnabled(false);
        Label2->hide();
        Text2->hide();
    }
    // Called directly, so the stored descending order is also applied with one customer listed,
    // when the button itself is disabled.
    if (Settings().SanitaryDocSortOrder == -1) Command8_Click();
    moveToTopOnLowScreen();
}

Zsani::~Zsani() {
    // The registered function holds this window's pointer; replacing it with an empty one keeps a
    // later pick from reaching a destroyed window.
    SetCarrierReceiver(CarrierPickTarget::SanitaryDoc, {});
}

// buildSharedControls must run first: the menu entries below are added to its menuBar, and the
// layouts place its boxes and buttons among this window's own.
void Zsani::build() {
    buildSharedControls();
    Check1 = new QCheckBox(QStringLiteral("Stampa Tutti i documenti F4"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Usa indirizzo Predefinito"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (int i = 0; i < 3; ++i) {
        Text7[size_t(i)] = new QLineEdit(this);
        Text7[size_t(i)]->setObjectName(QStringLiteral("Text7_%1").arg(i));
    }
    Command5 = makeButton(this, "Command5", QStringLiteral("Ordina per Cliente"));
    Command8 = makeButton(this, "Command8", QStringLiteral("Ordina per Numero -"));
    Command7 = makeButton(this, "Command7", QStringLiteral("Ordina per Numero +"));
    Command9 = makeButton(this, "Command9", QStringLiteral("Modifica Clienti"));
    Command10 = makeButton(this, "Command10", QStringLiteral("Scegli Vettore"));
    Command11 = makeButton(this, "Command11", QStringLiteral("Cancella"));

    MenuNumAuto = menuBar->addAction(QStringLiteral("Num_Automatica"));
    MenuNumAuto->setObjectName(QStringLiteral("MenuNumAuto"));
    MenuAggiorna = menuBar->addAction(QStringLiteral("Aggiorna_Num"));
    MenuAggiorna->setObjectName(QStringLiteral("MenuAggiorna"));
    MenuAnnulla = menuBar->addAction(QStringLiteral("Annulla_Num"));
    MenuAnnulla->setObjectName(QStringLiteral("MenuAnnulla"));
    mmmq = menuBar->addAction(QStringLiteral("fonte"));
    mmmq->setObjectName(QStringLiteral("mmmq"));
    MenuRp = menuBar->addAction(QStringLiteral("r/p"));
    MenuRp->setObjectName(QStringLiteral("MenuRp"));
    MenuAiuto = menuBar->addMenu(QStringLiteral("?"));
    MenuAiuto->setObjectName(QStringLiteral("MenuAiuto"));
    MenuA = MenuAiuto->addAction(QStringLiteral("Aiuto"));
    MenuA->setObjectName(QStringLiteral("MenuA"));
    MenuA2 = MenuAiuto->addAction(QStringLiteral("Destinatario Merce"));
    MenuA2->setObjectName(QStringLiteral("MenuA2"));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    auto* sorts = new QHBoxLayout;
    sorts->addWidget(Command5, 2);
    sorts->addWidget(Command7, 1);
    sorts->addWidget(Command8, 1);
    root->addLayout(sorts);
    // The list is the one row of the root layout with a stretch factor, so spare height goes to
    // it.
    root->addWidget(MList2, 1);
    auto* grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Text2, 0, 1);
    grid->addWidget(Label1[1], 0, 2, Qt::AlignRight);
    grid->addWidget(dayBox(), 0, 3, 1, 3);
    grid->addWidget(Label1[0], 1, 2, Qt::AlignRight);
    grid->addWidget(customerBox(), 1, 3, 1, 3);
    grid->addWidget(Label1[2], 2, 2, Qt::AlignRight);
    grid->addWidget(numberBox(), 2, 3);
    grid->addWidget(Command3, 2, 4);
    grid->addWidget(Command4, 3, 4);
    grid->addWidget(Command6, 3, 5);
    root->addLayout(grid);
    auto* print = new QGridLayout;
    print->addWidget(Check4, 0, 0);
    print->addWidget(Check1, 1, 0);
    print->addWidget(Check6, 2, 0);
    print->addWidget(Command1, 0, 1, 2, 1);
    print->addWidget(Command2, 0, 2, 2, 1);
    print->addWidget(Combo2, 2, 1);
    print->addWidget(Command9, 2, 2);
    root->addLayout(print);
    auto* dest = new QGridLayout;
    dest->addWidget(Combo1, 0, 0);
    dest->addWidget(Check2, 0, 1);
    for (int i = 0; i < 3; ++i)
        dest->addWidget(Text7[size_t(i)], i + 1, 0);
    dest->addWidget(Command10, 1, 1);
    dest->addWidget(Command11, 2, 1);
    root->addLayout(dest);
    // Taken after the layouts are filled, since the hint comes from their contents. The larger
    // measure wins in each direction: a hint 560 pixels wide against a minimum of 515 gives 560,
    // so wide captions are not cut off in a window that cannot be resized.
    const QSize hint = sizeHint();
    setFixedSize(qMax(hint.width(), plat::TwipsToPixels(kWidthTwips)),
                 qMax(hint.height(), plat::TwipsToPixels(Vals().StandardFormHeight)));
    // Opens on the editor's top left corner; with no visible editor the position is left alone.
    if (QWidget* editor = EditorWindow(); editor && editor->isVisible()) move(editor->pos());

    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_MouseUp(); });
    connect(MenuNumAuto, &QAction::triggered, this, [this] { MenuNumAuto_Click(); });
    connect(MenuAggiorna, &QAction::triggered, this, [this] { MenuAggiorna_Click(); });
    connect(MenuAnnulla, &QAction::triggered, this, [this] { MenuAnnulla_Click(); });
    connect(MenuA, &QAction::triggered, this, [this] { MenuA_Click(); });
    connect(MenuA2, &QAction::triggered, this, [this] { MenuA2_Click(); });
}

bool Zsani::printsWholeDay() const {
    return Check1->isChecked();
}

// Reorders DocumentTable itself and refills the list from it, so that a line still leads to its
// own row. The chosen document is found again by its key and so stays selected at its new line.
// With fewer than two lines it returns early, and the stored order stays as it was.
void Zsani::sortBy(int column, bool ascending, short order) {
    if (MList2->count() < 2) return;
    SetFormBusy(this, false);
    MList2->hide();
    SortDocumentList(DocumentTable, column, ascending);
    FillDocumentList();
    // By customer and by rising number both store 0, so -1, falling number, is the one order the
    // constructor brings back at the next opening.
    Settings().SanitaryDocSortOrder = order;
    WriteSettingFlag(Ini::SanitaryDocSortOrder, order == -1);
    plat::DoEvents();
    selectChosen();
    MList2->show();
    SetFormBusy(this, true);
}

void Zsani::Command5_Click() {
    sortBy(DocListField::Customer, true, 0);
}
void Zsani::Command7_Click() {
    sortBy(DocListField::Number, true, 0);
}
void Zsani::Command8_Click() {
    sortBy(DocListField::Number, false, -1);
}

void Zsani::Command9_Click() {
    if (MList2->count() == 0) {
        plat::MsgBox(QStringLiteral("Nullada fare..."), plat::vbOKOnly + plat::vbExclamation);
        return;
    }
    EditChosenCustomer();
}

void Zsani::Command10_Click() {
    ChooseCarrier();
}

// ShowCarrierList takes no argument, so the flag set before it says whom the pick is for. The
// choice comes back through the receiver registered in the constructor.
void Zsani::ChooseCarrier() {
    Modes().CarrierPickForSanitaryDoc = kTrue;
    ShowCarrierList();
}

void Zsani::Command11_Click() {
    ClearCarrierBoxes();
}

// Command11 is not tied to Check2, so the lines can also be emptied while the default address is
// in use and the boxes are disabled.
void Zsani::ClearCarrierBoxes() {
    for (QLineEdit* box : Text7)
        box->clear();
}

void Zsani::Check2_MouseUp() {
    EnableCarrierBoxes();
}

// Changes what can be edited, not the text: lines typed before Check2 is ticked again are still
// there when it is next unticked.
void Zsani::EnableCarrierBoxes() {
    const bool free = !Check2->isChecked();
    for (QLineEdit* box : Text7)
        box->setEnabled(free);
    Combo1->setEnabled(free);
    Command10->setEnabled(free);
}

void Zsani::MenuNumAuto_Click() {
    NumberDocuments();
}

// Leaves the table, the list and Text2 untouched until the last check has passed, so a refusal or
// a cancel at some step needs nothing undone.
void Zsani::NumberDocuments() {
    if (!HasDocuments()) return;
    // The check gives numbers: never from a last number that cannot be read.
    if (!CheckCounterReadable(NumberCounter::TransportDoc)) return;
    setEnabled(false);
    // The guard enables the window again on each return below, the early ones included.
    const auto done = qScopeGuard([this] { setEnabled(true); });
    const QString answer =
        plat::Trim(plat::InputBox(QStringLiteral("immettere il primo numero da utilizzare... "),
                                  QStringLiteral("Numerazione Documenti"), Text2->text()));
    // A cancelled box and a blank answer both end here, without a message.
    if (answer.isEmpty()) return;
    // An answer that cannot be read as a number becomes 0 and gets the same refusal as a typed 0.
    const qint32 first = DocumentNumberValue(answer).value_or(0);
    if (first < 1) {
        plat::MsgBox(QStringLiteral("Numero non valido: ") + answer + Vals().NewLine +
                         QStringLiteral("La numerazione non è stata cambiata."),
                     plat::vbExclamation);
        return;
    }
    // The whole run has to fit, not just its first number: starting at 120 with 5 rows, it reaches
    // 124.
    if (!NumberRunFits(NumberCounter::TransportDoc, first, DocumentTable.rowCount(),
                       HighestNumberOf(NumberCounter::TransportDoc)))
        return;
    // The whole numbering is worked out first: a number another customer's
    // document carries is refused before any question, and the numbers at
    // or below the last one issued are asked about by the same check.
    TextTable numbered = DocumentTable;
    NumberDocumentsFrom(numbered, first);
    if (!confirmNumbersChange(numbered, QStringLiteral("OK per rinumerare ugualmente"), true))
        return;
    // Kept as the answer proposed the next time the command is used.
    Text2->setText(QString::number(first));
    MList2->hide();
    DocumentTable = std::move(numbered);
    FillDocumentList();
    selectChosen();
    MList2->show();
}

void Zsani::MenuAnnulla_Click() {
    ClearDocumentNumbers();
}

// Asks up to two questions: a general one that lists the documents, then the check made by
// confirmNumbersChange. The table is replaced only after both.
void Zsani::ClearDocumentNumbers() {
    if (!HasDocuments()) return;
    // Each document named, as it stands now, under the count.
    constexpr int kNamed = 15;
    // Keeps the message to a readable height: with 18 documents, 15 are named and the last line
    // reads "... e altri 3".
    QStringList named;
    for (int r = 1; r <= DocumentTable.rowCount() && r <= kNamed; ++r)
        named << DocumentNamed(DocumentTable, r, std::nullopt, Check4->isChecked());
    if (DocumentTable.rowCount() > kNamed)
        named << QStringLiteral("... e altri ") +
                     QString::number(DocumentTable.rowCount() - kNamed);
    // The second button, Cancel, is the default, so pressing Enter by habit keeps the numbers.
    const int answer = plat::MsgBox(
        QStringLiteral("OK per annullare la numerazione: la numerazione attuale sarà "
                       "perduta...eventuali errori possono essere corretti "
                       "manualmente...") +
            Vals().NewLine + QStringLiteral("I %1 documenti del ").arg(DocumentTable.rowCount()) +
            Day().DayDateText +
            QStringLiteral(" perdono il numero nella lista; il giorno cambia con \"Salva\".") +
            Vals().NewLine + named.join(Vals().NewLine),
        plat::vbOKCancel + plat::vbExclamation + plat::vbDefaultButton2);
    if (answer != plat::vbOK) return;
    // The numbers of the table say what was printed (the list line also
    // shows the customer's name, which may hold a bracket of its own); the
    // printed documents are named.
    TextTable blank = DocumentTable;
    // Rows count from 1. Only the number column is emptied; the customers stay, so the refilled
    // list has the same lines in the same order.
    for (int r = 1; r <= blank.rowCount(); ++r)
        blank(DocListField::Number, r).clear();
    // askIssued is false because blank numbers leave nothing to compare with the last one issued.
    if (!confirmNumbersChange(blank, QStringLiteral("OK per annullare la numerazione ugualmente"),
                              false))
        return;
    // Like the other numbering commands, the list changes and "Salva" (or
    // closing) writes it into the day.
    DocumentTable = std::move(blank);
    FillDocumentList();
    selectChosen();
}

// Unlike the other two numbering menus, which stop at the list, this one goes on to save.
void Zsani::MenuAggiorna_Click() {
    CheckAndSaveNumbering();
}

void Zsani::MenuA2_Click() {
    plat::MsgBox(DestinationHelpText(), plat::vbOKOnly + plat::vbInformation);
}

// Returns true for a key it has dealt with and false for the rest.
bool Zsani::Form_KeyDown(int keyCode, int /*shift*/) {
    switch (keyCode) {
    case plat::vbKeyEscape:
        close();
        return true;
    case plat::vbKeyF2:
        Command1_Click();
        return true;
    case plat::vbKeyF4:
        // setChecked sends no clicked signal, and none is needed: printsWholeDay reads the box
        // when it is asked.
        Check1->setChecked(!Check1->isChecked());
        return true;
    case plat::vbKeyF8:
    case plat::vbKeyF9: {
        const int count = MList2->count();
        // Without lines the key still counts as handled, and the wrapping below can rely on a
        // count of at least 1.
        if (count == 0) return true;
        MList2->setFocus();
        int line = MList2->currentRow();
        if (keyCode == plat::vbKeyF8)
            line = line <= 0 ? count - 1 : line - 1;
        else
            line = (line < 0 || line >= count - 1) ? 0 : line + 1;
        selectLine(line);
        return true;
    }
    default:
        return false;
    }
}

// The box lines are passed even when the default address is ticked; useDefaultAddress tells the
// two cases apart. Although const, it can rewrite the boxes, as they are reached through pointers.
void Zsani::fillDestination(DocumentPrintInput& input, DocLayout layout) const {
    input.destination = DestinationSource::WindowChoice;
    input.useDefaultAddress = Check2->isChecked();
    input.destinationHeading = Combo1->currentText();
    for (QLineEdit* box : Text7) {
        // The new and old layouts print the lines without their outer
        // blanks, and so the boxes show them afterwards; the allergen layout
        // does not read the boxes and leaves them as typed.
        if (!Check2->isChecked() && layout != DocLayout::Allergens)
            box->setText(plat::Trim(box->text()));
        // Appended after the trimming, so the input gets the same text the box shows. Empty boxes
        // are added too, which keeps each line at its position.
        input.destinationLines.append(box->text());
    }
}

// Asks nothing: unsaved numbers are offered for saving earlier, in Form_QueryUnload. The options
// are written here so that the next opening starts with the same ticks.
void Zsani::Form_Unload() {
    plat::SetBusyPointer(true);
    RenumberDayBook(true);
    WriteSettingFlag(Ini::DocCustomerOption, Check1->isChecked());
    plat::DoEvents();
    savePrintOptions();
    plat::SetBusyPointer(false);
}
