/*
 * Shows the open day's consignment accounts in a list and previews or prints one of them or the
 * whole run. Form_Load sets the texts and builds ManualAccountList from the day book sorted by
 * number; line i of MList2 stands for row i + 1 of that table. Showing a line fills the boxes and
 * remembers its number and supplier, and a print finds its row again by that pair. The print and
 * preview commands first refuse a number changed in the box; PrintManualSaleAccount then composes
 * or prints according to PreviewMode, while the run over all accounts goes through
 * PrintEveryAccount.
 */
#include "consignment/Zgemmit.h"

#include "consignment/AccountEntryBoxes.h"
#include "consignment/AccountNumbering.h"
#include "consignment/ManualAccount.h"
#include "core/EditorLink.h"
#include "core/Files.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "settings/SettingsWindows.h"
#include "store/DayBookSort.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/FormBusy.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/SharedNumberMarks.h"
#include "store/TableHelpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString nl() {
    return Vals().NewLine;
}

// Day book fields count from 1 and the title list from 0, so field 1 reads entry 0.
// QStringList::value gives an empty title for an index outside the list instead of failing.
QString fieldTitle(int field) {
    return Vals().DayBookFieldTitles.value(field - 1);
}

} // namespace

// Only creates and wires the controls. The texts and rows that depend on the open day come from
// Form_Load, which has to run before the window is shown.
Zgemmit::Zgemmit() {
    setObjectName(QStringLiteral("Zgemmit"));
    setWindowTitle(QStringLiteral("Conti Vendita"));
    KeyPreview = true;
    FixedSizeWhileShown = true;

    auto* outer = new QVBoxLayout(this);
    menuBar = AddAccountWindowMenu(this, MenuPreferenza, MenuStampante);
    MenuStampante1 = menuBar->addAction(QStringLiteral("Stampante"));
    MenuStampante1->setObjectName(QStringLiteral("MenuStampante1"));
    outer->setMenuBar(menuBar);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    QFont bold = Label2->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    Label2->setFont(bold);
    outer->addWidget(Label2);

    // The fixed pitch keeps the title line and the list lines in columns.
    const QFont listFont = plat::PrinterFont(QStringLiteral("Courier New"), 8.25, false, false);
    auto list = [&](QListWidget*& l, const QString& name) {
        l = new QListWidget(this);
        l->setObjectName(name);
        l->setFont(listFont);
        l->setUniformItemSizes(true);
    };
    list(ListaTitolo, QStringLiteral("ListaTitolo"));
    // One text line plus 8 pixels for the frame. With the height fixed to a single line, a
    // vertical scroll bar would only take width from the titles and shift them against the list
    // below.
    ListaTitolo->setFixedHeight(ListaTitolo->fontMetrics().height() + 8);
    ListaTitolo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list(MList2, QStringLiteral("MList2"));
    // This list is never added to the layout. It lies over the whole window, so its geometry is
    // set by hand when a preview opens and in resizeEvent.
    list(ListaPreview, QStringLiteral("ListaPreview"));
    for (QListWidget* l : {ListaTitolo, MList2})
        l->setStyleSheet(QStringLiteral("QListWidget { background-color: rgb(255, 255, 224); }"));
    outer->addWidget(ListaTitolo);
    outer->addWidget(MList2, 1);

    auto* grid = new QGridLayout;
    // Box i shows column i + 1 of the selected account, as ShowSelectedManualAccount fills them.
    // The filter brings each box's events to eventFilter.
    for (int i = 0; i < 6; ++i) {
        Label1[size_t(i)] = new QLabel(this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Text1[size_t(i)] = new QLineEdit(this);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
        grid->addWidget(Label1[size_t(i)], i, 0);
        grid->addWidget(Text1[size_t(i)], i, 1);
    }
    outer->addLayout(grid);

    Check1 = new QCheckBox(QStringLiteral("Stampa Tutti i CV F4"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Stampa Statistica"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    // In a dialog Qt makes push buttons auto-default, so Enter pressed in a box could set one off.
    // Each button here gives that up.
    auto button = [&](QPushButton*& b, const QString& name, const QString& text) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
    };
    button(Command4, QStringLiteral("Command4"), QStringLiteral("Anteprima F6"));
    button(Command1, QStringLiteral("Command1"), QStringLiteral("Stampa CV F2"));
    button(Command2, QStringLiteral("Command2"), QStringLiteral("&Chiudi"));
    auto* checks = new QVBoxLayout;
    checks->addWidget(Check1);
    checks->addWidget(Check2);
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(checks);
    buttons->addStretch(1);
    buttons->addWidget(Command4);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);

    ListaPreview->hide();

    // Taken once all the controls exist, because the parts describe them to the shared code.
    // eventFilter and Form_KeyDown hand on this same copy, so a control created later would not be
    // in it.
    parts_ = AccountWindowPartsOf(this);
    WireAccountWindow(parts_);
    connect(MenuStampante1, &QAction::triggered, this,
            [] { ChoosePrinter(QStringLiteral("stampante")); });
}

// The destructor's body runs before the members and the child widgets go, so the watch on the
// preview ends while this object is still whole.
Zgemmit::~Zgemmit() {
    UnwatchAccountPreview(this);
}

void Zgemmit::Form_Load() {
    // The size comes first and the centring after it, since centring depends on the size. Without
    // an editor window the size is 760 by 620.
    if (QWidget* editor = EditorWindow())
        resize(editor->size());
    else
        resize(760, 620);
    CenterForm(this);
    AmountFormat = QStringLiteral("###,###,###,##0.00");
    Label2->setText(
        QStringLiteral(
            "Questa procedura richiede che il numero di conto vendita sia stato attribuito ") +
        QStringLiteral(" Manualmente.  ") + QStringLiteral(" E' possibile stampare ") +
        QStringLiteral("tutti i conti vendita con un unico comando ") + nl() +
        QStringLiteral("(prima F4 e poi F2)."));
    FillManualAccountListHeader();
    ListaPreview->hide();
    Label1[0]->setText(fieldTitle(DayField::AccountNumber));
    Label1[1]->setText(fieldTitle(DayField::AccountDate));
    Label1[2]->setText(fieldTitle(DayField::Supplier));
    Label1[3]->setText(QStringLiteral("Riferimento DDT (num + data)"));
    Label1[4]->setText(AccountExpensesCaption(true));
    Label1[5]->setText(AccountCommissionCaption(true));
    // Also selects the first account and fills the boxes, so the window opens with an account
    // already chosen.
    BuildManualAccountList();
    // Only a stored -1, the Visual Basic True, ticks the box; any other number, 1 included, leaves
    // it clear.
    Check1->setChecked(ReadSettingInt(Ini::AccountOption1) == -1);
    Check2->setChecked(false);
    Check2->setEnabled(false);
    ListaTitolo->clearSelection();
    MList2->setFocus();
    if (ListSink* days = Sinks().dayList) days->setVisible(true);
    setCaption(QStringLiteral("Conti Vendita WQZ"));
}

// ---- the list -------------------------------------------------------------------

void Zgemmit::FillManualAccountListHeader() {
    ListaTitolo->clear();
    ListaTitolo->addItem(ManualAccountListHeader(
        fieldTitle(DayField::AccountNumber), fieldTitle(DayField::AccountDate),
        fieldTitle(DayField::Supplier), fieldTitle(DayField::AccountTransportRef)));
    ListaTitolo->clearSelection();
    // A disabled list takes neither clicks nor focus, so the title line can't be selected like an
    // account.
    ListaTitolo->setEnabled(false);
}

// Replaces the table, the list lines and the boxes together. They must stay in step, because every
// later lookup turns a list position into a table row by adding 1.
void Zgemmit::BuildManualAccountList() {
    // The list in account-number order; the day book keeps its own order.
    ManualAccountListResult built =
        BuildManualAccountRows(DayBookSortedBy(DayField::AccountNumber), Day().DayDateText);
    ManualAccountList = built.rows;
    {
        // Holds back the list's signals while it is emptied and refilled, so that no selection
        // handler runs on a half-filled list. The blocker ends with this block, before the first
        // line is selected.
        const QSignalBlocker quiet(MList2);
        MList2->clear();
        const QStringList others = AccountNumbersOfOthers(ManualAccountList);
        // An account a sale joined after it went to paper says so on its line.
        const QList<DocumentToPrintAgain> reprint = DocumentsToPrintAgain();
        for (int i = 0; i < built.lines.size(); ++i)
            built.lines[i] = MarkedListLine(
                PrintAgainListLine(built.lines[i], reprint, IssuedKind::ConsignmentAccount,
                                   plat::Trim(ManualAccountList(AccountColumn::Supplier, i + 1))),
                others.value(i));
        MList2->addItems(built.lines);
        SetSharedNumberTips(MList2, others);
        ShowPrintAgainItems(MList2);
    }
    if (ListSink* days = Sinks().dayList) days->setVisible(true);
    // The boxes are filled by an explicit call, whether or not selecting the line sent a signal.
    // On an empty list no line becomes current and the call returns at once.
    selectPosition(0);
    ShowSelectedManualAccount();
}

// Copies the selected row into the boxes and keeps its trimmed number and supplier as the choice
// ChosenAccountRow looks up later. Text typed in the boxes is overwritten. An empty list leaves
// boxes and choice as they were.
void Zgemmit::ShowSelectedManualAccount() {
    if (MList2->count() == 0) return;
    if (selectedPosition() < 0) selectPosition(0);
    const int r = selectedPosition() + 1;
    if (r < 1 || r > ManualAccountList.rowCount()) return;
    chosenNumber_ = plat::Trim(ManualAccountList(AccountColumn::Number, r));
    chosenSupplier_ = plat::Trim(ManualAccountList(AccountColumn::Supplier, r));
    // Column c goes to box c - 1, column 1 to Text1[0] for instance. There are six boxes, so
    // AccountColumn::Count must not grow past 6 without adding more.
    for (int c = 1; c <= AccountColumn::Count; ++c)
        Text1[size_t(c - 1)]->setText(ManualAccountList(c, r));
}

void Zgemmit::MList2_Click() {
    ShowSelectedManualAccount();
}

// Finds the account by number and supplier together, not by list position, so the choice still
// holds after the rows have been rebuilt in another order. The first match wins. An account
// without a number is found too, as an empty number matches an empty one.
int Zgemmit::ChosenAccountRow() const {
    if (chosenNumber_.isEmpty() && chosenSupplier_.isEmpty()) return 0;
    for (int r = 1; r <= ManualAccountList.rowCount(); ++r)
        if (plat::CompareText(plat::Trim(ManualAccountList(AccountColumn::Number, r)),
                              chosenNumber_) == 0 &&
            SameSupplier(ManualAccountList(AccountColumn::Supplier, r), chosenSupplier_))
            return r;
    return 0;
}

// Works on a copy of the row: expenses and commission typed in the boxes count for this print and
// never enter ManualAccountList. An empty list of strings means the chosen account is gone.
QStringList Zgemmit::ChosenAccountForPrint() const {
    const int r = ChosenAccountRow();
    if (r < 1) return {};
    QStringList row = ManualAccountList.row(r).toList();
    // The boxes show the chosen account: their expenses and commission are
    // this print's.
    if (selectedPosition() + 1 == r) {
        // The column constants count from 1 and the row's strings from 0, hence the - 1. Boxes 4
        // and 5 are columns 5 and 6 in the filling order of ShowSelectedManualAccount.
        row[AccountColumn::AdvanceExpenses - 1] = Text1[4]->text();
        row[AccountColumn::Commission - 1] = Text1[5]->text();
    }
    return row;
}

// ---- preview and printing -------------------------------------------------------------

void Zgemmit::PreviewManualSaleAccount(const ComposedAccount& composed) {
    ListaPreview->clear();
    // Only the first preview records the caption. A second one opened over it would otherwise
    // record the preview's own caption, and previewGone would bring that back.
    if (!previewing_) captionBeforePreview_ = windowTitle();
    previewing_ = true;
    Check2->setVisible(false);
    ListaPreview->setGeometry(0, 0, width(), height());
    ListaPreview->show();
    ListaPreview->raise();
    setCaption(QStringLiteral("Preview ContoVendita ..."));
    ListaPreview->addItems(ComposedAccountPreviewLines(composed));
    ListaPreview->setFocus();
}

// Every way out has to go through finish, which gives back the caption, the buttons, the pointer
// and the form. A plain return would leave the window disabled.
bool Zgemmit::PrintManualSaleAccount() {
    SetFormBusy(this, false);
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    // The title tells the work and the page in progress while it runs, and
    // once it is over the title of what is shown: the preview's while it
    // stays, else the window's own.
    const QString ownTitle = previewing_ ? captionBeforePreview_ : windowTitle();
    // Both titles are copied now, but previewing_ is read when finish runs. If the preview closes
    // during the print, previewing_ is false by then and the window's own title is used; if it
    // stays, its title comes back.
    auto finish = [this, ownTitle, previewTitle = windowTitle()](bool done) {
        setCaption(previewing_ ? previewTitle : ownTitle);
        Command1->setEnabled(true);
        Command2->setEnabled(true);
        plat::SetBusyPointer(false);
        SetFormBusy(this, true);
        return done;
    };
    // With nothing chosen yet the first line is tried. If the list is empty the choice stays
    // empty, the row comes back empty, and the message below ends the command.
    if (chosenNumber_.isEmpty() && chosenSupplier_.isEmpty()) selectPosition(0);
    const QStringList row = ChosenAccountForPrint();
    if (row.isEmpty()) {
        plat::MsgBox(QStringLiteral("Il conto vendita scelto (n. ") + chosenNumber_ +
                         QStringLiteral(" di ") + chosenSupplier_ +
                         QStringLiteral(") non è più nella lista: nulla è stato stampato o "
                                        "salvato."),
                     plat::vbExclamation);
        return finish(false);
    }
    setCaption(QStringLiteral("Eleborazione in corso ... "));
    plat::SetBusyPointer(true);
    AccountPrintOptions options;
    options.setCaption = [this](const QString& text) { setCaption(text); };
    if (PreviewMode) {
        // A preview composes the account as it would be printed and shows
        // it: nothing is registered and no summary is written.
        const ComposedAccount composed = ComposeAccount(Data().DayBookTable, row, true, options);
        // Kept before the refusal is looked at, so the totals belong to the account composed last
        // even when it is refused.
        ManualAccountTotals = composed.account;
        if (!composed.refusal.isEmpty()) {
            plat::MsgBox(composed.refusal, plat::vbExclamation);
            return finish(false);
        }
        // Must come before the preview opens. PreviewManualSaleAccount records the current title
        // as the one to restore, which would otherwise be the "in corso" text, and a later finish
        // would overwrite the preview's caption.
        finish(true);
        PreviewManualSaleAccount(composed);
        return true;
    }
    // A preview shown stays until the print's last question is answered.
    options.applyChange = [this] {
        // Only puts the preview away. This window has no change to write into the day book, hence
        // false.
        if (ListaPreview->isVisible()) ListaPreview->hide();
        return false;
    };
    ComposedAccount composed;
    const bool done = PrintManualAccount(row, options, &composed);
    ManualAccountTotals = composed.account;
    return finish(done);
}

// Compares the texts first and the values second, so two spellings of one number are accepted.
// With no row selected it returns false and leaves the command to its own checks.
bool Zgemmit::RefuseTypedAccountNumber() {
    const int r = selectedPosition() + 1;
    if (r < 1 || r > ManualAccountList.rowCount()) return false;
    const QString typed = plat::Trim(Text1[0]->text());
    const QString listed = plat::Trim(ManualAccountList(AccountColumn::Number, r));
    if (typed == listed) return false;
    // AccountNumberValue is asked only about texts that are numbered and fit. If either text fails
    // these checks, different texts count as different numbers.
    const bool bothNumbered = !IsUnnumbered(typed) && AccountNumberFits(typed) &&
                              !IsUnnumbered(listed) && AccountNumberFits(listed);
    if (bothNumbered && AccountNumberValue(typed) == AccountNumberValue(listed)) return false;
    const QString supplier = plat::Trim(ManualAccountList(AccountColumn::Supplier, r));
    plat::MsgBox(QStringLiteral("Il numero \"") + typed +
                     QStringLiteral("\" scritto nella casella NCV non è quello del conto vendita "
                                    "di ") +
                     supplier +
                     (listed.isEmpty() ? QStringLiteral(", che non ha un numero")
                                       : QStringLiteral(" (n. ") + listed + QStringLiteral(")")) +
                     QStringLiteral(".") + nl() +
                     QStringLiteral("In questa finestra il numero non si cambia: si scrive nelle "
                                    "righe del giorno (casella NCV dell'editor).") +
                     nl() + QStringLiteral("Nessun conto vendita è stato stampato."),
                 plat::vbExclamation);
    // The listed number goes back into the box, so that repeating the command is not refused
    // again.
    Text1[0]->setText(ManualAccountList(AccountColumn::Number, r));
    return true;
}

// ---- commands ----------------------------------------------------------------------

void Zgemmit::Command1_Click() {
    if (RefuseTypedAccountNumber()) return;
    plat::SetBusyPointer(true);
    if (!Check1->isChecked()) {
        // The print hides a preview shown once its questions are answered;
        // a print that does not go ahead leaves it as it was.
        const bool previewShown = PreviewMode;
        // PrintManualSaleAccount looks at PreviewMode to choose its way, so it must be off for a
        // real print. It is put back only while the preview is still on screen.
        PreviewMode = false;
        PrintManualSaleAccount();
        if (ListaPreview->isVisible()) PreviewMode = previewShown;
    } else {
        const int answer =
            plat::MsgBox(QStringLiteral("OK per stampare tutti i Conti Vendita") + nl() +
                             QStringLiteral("(salta quelli con provvigione=0)") + nl() +
                             AccountsOfDayText(ManualAccountList),
                         plat::vbOKCancel + plat::vbInformation);
        Vals().MsgAnswer = short(answer);
        // Cancel leaves the preview shown.
        if (answer == plat::vbOK) {
            PreviewMode = false;
            ListaPreview->hide();
            QList<int> rows;
            // A row is left out only when its commission can be read and is 0. If
            // ReadAccountAmountBox returns false the row stays in the run, though commission still
            // holds its starting 0.
            for (int r = 1; r <= ManualAccountList.rowCount() && r <= MList2->count(); ++r) {
                double commission = 0;
                if (ReadAccountAmountBox(ManualAccountList(AccountColumn::Commission, r),
                                         &commission) &&
                    commission == 0)
                    continue;
                rows.append(r);
            }
            SetFormBusy(this, false);
            Command1->setEnabled(false);
            Command2->setEnabled(false);
            // Read after the preview has been hidden, because this is the title put back at the
            // end of the run.
            const QString title = windowTitle();
            setCaption(QStringLiteral("Eleborazione in corso ... "));
            AccountPrintOptions options;
            options.setCaption = [this](const QString& text) { setCaption(text); };
            // A number above the last one when the run began is a new one,
            // though an account before it raises the counter past it. The
            // last one is the open day's year's (a day of an earlier year
            // goes on from its own documents, not from the new year's
            // counter).
            options.lastNumberAtStart = DocumentsLastNumber(NumberCounter::Consignment);
            // The window shows each account as it goes to paper.
            const AccountRunResult run =
                PrintEveryAccount(ManualAccountList, rows, true, options,
                                  [this](int row) { selectPosition(row - 1); });
            // A run that printed nothing has no last account, so the earlier totals stay.
            if (!run.printed.isEmpty()) ManualAccountTotals = run.last;
            setCaption(title);
            Command1->setEnabled(true);
            Command2->setEnabled(true);
            SetFormBusy(this, true);
        }
    }
    plat::SetBusyPointer(false);
}

void Zgemmit::Command2_Click() {
    close();
}

void Zgemmit::Command4_Click() {
    if (RefuseTypedAccountNumber()) return;
    // The flag stays on after the command; Command1_Click turns it off for its print and decides
    // then whether to restore it.
    PreviewMode = true;
    PrintManualSaleAccount();
}

// ---- the account boxes ----------------------------------------------------------------

void Zgemmit::Text1_DblClick(int index) {
    if (index == 2) Text1[2]->setText(Day().DayDateText);
}

void Zgemmit::Text1_KeyDown(int index, int keyCode) {
    const int target = ManualBoxFocusTarget(index, keyCode);
    if (target >= 0) Text1[size_t(target)]->setFocus();
}

// A negative result means the event is not one of the boxes' and goes on to Form. Otherwise
// consumed tells whether the box itself still gets it.
bool Zgemmit::eventFilter(QObject* watched, QEvent* event) {
    bool consumed = false;
    if (AccountBoxEvent(parts_, watched, event, &consumed) < 0)
        return Form::eventFilter(watched, event);
    return consumed;
}

bool Zgemmit::Form_KeyDown(int keyCode, int) {
    return AccountWindowKeyDown(parts_, keyCode);
}

void Zgemmit::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    ListaPreview->setGeometry(0, 0, width(), height());
}

// The cancel argument is left untouched, so this window never holds back its own closing. The
// options are written before the day book is renumbered.
void Zgemmit::Form_QueryUnload(bool&) {
    plat::SetBusyPointer(false);
    WriteSettingFlag(Ini::AccountOption1, Check1->isChecked());
    plat::DoEvents();
    WriteSettingFlag(Ini::AccountOption2, Check2->isChecked());
    plat::DoEvents();
    RenumberDayBook(true);
}

// Counts from 0 and gives -1 with no selection. Callers add 1 to get the table row, so "none"
// becomes row 0, which their range checks reject.
int Zgemmit::selectedPosition() const {
    return MList2->currentRow();
}

void Zgemmit::selectPosition(int position) {
    MList2->setCurrentRow(position);
}

// Does nothing without an open preview, so a repeated call can't put an old caption over the
// current one.
void Zgemmit::previewGone() {
    // The window's caption and options come back with it.
    if (!previewing_) return;
    previewing_ = false;
    setCaption(captionBeforePreview_);
    Check2->setVisible(true);
}

void Zgemmit::setCaption(const QString& text) {
    setWindowTitle(text);
}

// Loading comes before showing, and the modal call returns only once the window is closed. The
// form is then unloaded, so the reference must not be used after that.
void ShowManualAccounts() {
    Zgemmit& window = TheForm<Zgemmit>();
    window.Form_Load();
    plat::ShowModal(&window);
    UnloadForm<Zgemmit>();
}
