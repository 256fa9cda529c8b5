/*
 * Lists the day's consignment accounts, lets the agent number them and change one through the
 * boxes, and previews or prints them. ConsignmentAccountList is a working copy built from the day
 * book: proposed numbers and dates stay in it until a store, save or print command writes them. A
 * change typed in the boxes is planned first, then put to the agent, then applied, and a
 * ChoiceBefore copy lets putBack undo it. The chosen account is remembered by supplier and number
 * because sorting moves the rows. Options become settings through takeOptions and are stored when
 * the window closes.
 */
#include "consignment/Zvendita.h"

#include "consignment/AccountEntryBoxes.h"
#include "consignment/AccountNumbering.h"
#include "consignment/AccountWindowParts.h"
#include "core/EditorLink.h"
#include "core/Files.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "registries/RegistryWindows.h"
#include "settings/SettingsWindows.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/FormBusy.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/SharedNumberMarks.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QString nl() {
    return Vals().NewLine;
}

// Field numbers start at 1 and the list at 0, so the index is one less. An index outside the list
// gives an empty title.
QString fieldTitle(int field) {
    return Vals().DayBookFieldTitles.value(field - 1);
}

// Puts the answer in the shared MsgAnswer as well as returning it, so code that reads the shared
// value sees the last question asked here.
int ask(const QString& text, int style) {
    const int answer = plat::MsgBox(text, style);
    Vals().MsgAnswer = short(answer);
    return answer;
}

} // namespace

// Creates and connects the controls only; Form_Load fills them. The order matters towards the end,
// where the shared wiring receives the finished controls.
Zvendita::Zvendita() {
    setObjectName(QStringLiteral("Zvendita"));
    setWindowTitle(QStringLiteral("Conto Vendita"));
    KeyPreview = true;
    FixedSizeWhileShown = true;

    auto* outer = new QVBoxLayout(this);
    menuBar = AddAccountWindowMenu(this, MenuPreferenza, MenuStampante);
    auto top = [&](QAction*& a, const QString& name, const QString& text) {
        a = menuBar->addAction(text);
        a->setObjectName(name);
    };
    top(MenuStampante2, QStringLiteral("MenuStampante2"), QStringLiteral("Stampante"));
    top(MenuStampante1, QStringLiteral("MenuStampante1"), QStringLiteral("Canc_Numerazione"));
    top(MenuPP, QStringLiteral("MenuPP"), QStringLiteral("Rinumera"));
    top(Menu_Salva, QStringLiteral("Menu_Salva"), QStringLiteral("Salva_Numerazione"));
    top(menuiva, QStringLiteral("menuiva"), QStringLiteral("(Calcola Iva)"));
    top(MenuAiuto, QStringLiteral("MenuAiuto"), QStringLiteral("?"));
    outer->setMenuBar(menuBar);
    // The window opens over the editor, which is narrower than this menu
    // bar: never so narrow that the last menus ("?") hide behind "»".
    setMinimumWidth(menuBar->sizeHint().width());

    const QFont listFont = plat::PrinterFont(QStringLiteral("Courier New"), 8.25, false, false);
    auto list = [&](QListWidget*& l, const QString& name) {
        l = new QListWidget(this);
        l->setObjectName(name);
        l->setFont(listFont);
        l->setUniformItemSizes(true);
    };
    list(ListaTitolo, QStringLiteral("ListaTitolo"));
    // Just tall enough for the one title line and its frame, so no scroll bar is wanted.
    ListaTitolo->setFixedHeight(ListaTitolo->fontMetrics().height() + 8);
    ListaTitolo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list(MList2, QStringLiteral("MList2"));
    // A line with the "stesso numero" mark is longer than the others: the
    // list measures every line, so its scroll bar reaches the mark.
    MList2->setUniformItemSizes(false);
    // Stays out of the layout, since the preview covers the whole window and is placed by hand.
    list(ListaPreview, QStringLiteral("ListaPreview"));
    outer->addWidget(ListaTitolo);
    outer->addWidget(MList2, 1);

    // Boxes 0 to 5 carry account columns 1 to 6, as ShowSelectedAccount fills them. The two after
    // them are not filled from the list, and there are only seven labels for the eight boxes.
    for (int i = 0; i < 8; ++i) {
        Text1[size_t(i)] = new QLineEdit(this);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
    }
    for (int i = 0; i < 7; ++i) {
        Label1[size_t(i)] = new QLabel(this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    auto button = [&](QPushButton*& b, const QString& name, const QString& text) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        // Keeps Enter, pressed while typing in a box, from setting off a button, as an
        // auto-default button in a dialog would.
        b->setAutoDefault(false);
    };
    auto check = [&](QCheckBox*& c, const QString& name, const QString& text) {
        c = new QCheckBox(text, this);
        c->setObjectName(name);
    };
    button(Command1, QStringLiteral("Command1"), QStringLiteral("Stampa CV F2"));
    button(Command2, QStringLiteral("Command2"), QStringLiteral("&Chiudi"));
    button(Command3, QStringLiteral("Command3"), QStringLiteral("Modifica Dati F5"));
    button(Command4, QStringLiteral("Command4"), QStringLiteral("Conferma dati  F6"));
    button(Command11, QStringLiteral("Command11"), QStringLiteral(">>"));
    // Hidden and put in no layout, yet still connected below, so its command remains available
    // through the button object.
    Command3->setVisible(false);
    check(Check1, QStringLiteral("Check1"), QStringLiteral("Stampa Tutti i CV F4"));
    check(Check2, QStringLiteral("Check2"), QStringLiteral("Stampa Statistica"));
    check(Check3, QStringLiteral("Check3"), QStringLiteral("Solo Controllo"));
    check(Check4, QStringLiteral("Check4"), QStringLiteral("Senza Note Acc."));
    check(Check5, QStringLiteral("Check5"), QStringLiteral("Kg. Totali"));
    check(Check6, QStringLiteral("Check6"), QStringLiteral("Azzera IVA"));
    check(Check7, QStringLiteral("Check7"), QStringLiteral("Nota DDLL 331/93"));
    check(Check8, QStringLiteral("Check8"), QStringLiteral("Aggio Banca"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));

    // The boxes one row each, label on the left; the city shares the date's row.
    auto* grid = new QGridLayout;
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(numberBox(), 0, 1, 1, 2);
    grid->addWidget(Label1[1], 1, 0);
    grid->addWidget(cityBox(), 1, 1);
    grid->addWidget(dateBox(), 1, 2);
    grid->addWidget(Command11, 1, 3);
    for (int i = 2; i <= 5; ++i) {
        grid->addWidget(Label1[size_t(i)], i, 0);
        grid->addWidget(Text1[size_t(i)], i, 1, 1, 2);
    }
    grid->addWidget(Check8, 6, 0);
    grid->addWidget(Label1[6], 6, 1);
    grid->addWidget(bankFeePercentBox(), 6, 2);
    // The bank fee row has its place in the grid but is not shown. Its percentage box still holds
    // a value, which takeOptions reads.
    for (QWidget* w : {static_cast<QWidget*>(Check8), static_cast<QWidget*>(Label1[6]),
                       static_cast<QWidget*>(bankFeePercentBox())})
        w->setVisible(false);
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Check1);
    buttons->addStretch(1);
    buttons->addWidget(Command4);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);
    auto* options = new QGridLayout;
    options->addWidget(Check3, 0, 0);
    options->addWidget(Check4, 0, 1);
    options->addWidget(Check5, 0, 2);
    options->addWidget(Check6, 1, 0);
    options->addWidget(Check7, 1, 1);
    options->addWidget(Check2, 1, 2);
    options->addWidget(Combo2, 0, 3);
    outer->addLayout(options);

    ListaPreview->setParent(this);
    ListaPreview->hide();

    // The parts are collected when the controls are complete and before the shared wiring uses
    // them. The connections that follow are the ones this window makes for itself.
    parts_ = AccountWindowPartsOf(this);
    WireAccountWindow(parts_);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    // The toggled signal also comes when the code changes the box, so a saved zero-VAT option read
    // at loading colours the window just as a click does.
    connect(Check6, &QCheckBox::toggled, this, [this] { Check6_Click(); });
    connect(Check8, &QCheckBox::toggled, this, [this] { Check8_Click(); });
    connect(MenuStampante2, &QAction::triggered, this,
            [] { ChoosePrinter(QStringLiteral("stampante")); });
    connect(MenuStampante1, &QAction::triggered, this, [this] { MenuStampante1_Click(); });
    connect(MenuPP, &QAction::triggered, this, [this] { MenuPP_Click(); });
    connect(Menu_Salva, &QAction::triggered, this, [this] { Menu_Salva_Click(); });
    connect(MenuAiuto, &QAction::triggered, this, [this] { MenuAiuto_Click(); });
}

// Ends the watch on the preview while the window's members still exist; they are destroyed only
// after this body has run.
Zvendita::~Zvendita() {
    UnwatchAccountPreview(this);
}

// ---- loading --------------------------------------------------------------------

void Zvendita::Form_Load() {
    // The flag reads the other way round: in this method false begins the stretch of work and
    // true, at the end, closes it.
    SetFormBusy(this, false);
    // Stays set for as long as the window is open; Form_QueryUnload resets it.
    Vals().SupplierPickForConsignment = kTrue;
    if (QWidget* editor = EditorWindow())
        setGeometry(editor->geometry());
    else
        resize(760, 620);

    bankFeePercentBox()->setText(Settings().BankFeePercent);
    // Date and supplier can't be typed into at first. Text1_DblClick leaves disabled boxes alone
    // as well.
    dateBox()->setEnabled(false);
    supplierBox()->setEnabled(false);
    Combo2->clear();
    Combo2->addItems(
        {QStringLiteral("1 copia"), QStringLiteral("2 copie"), QStringLiteral("3 copie")});
    Combo2->setCurrentIndex(0);
    FillAccountListHeader();
    ListaPreview->hide();
    setCaption(QStringLiteral("Conti Vendita del ") + Day().DayDateText +
               QStringLiteral(" Ultimo ncv=") + lastNumberCaption());

    Label1[0]->setText(fieldTitle(DayField::AccountNumber));
    Label1[1]->setText(fieldTitle(DayField::AccountDate));
    Label1[2]->setText(fieldTitle(DayField::Supplier));
    Label1[3]->setText(QStringLiteral("Riferimento DDT (num + data)"));
    Label1[4]->setText(AccountExpensesCaption(false));
    Label1[5]->setText(AccountCommissionCaption(false));
    Label1[6]->setText(QStringLiteral("Aggio Banca"));

    // Must come before the general bank fee goes into the expenses box: building the list shows
    // the first account, which fills that box with the account's own expenses and clears
    // expensesBoxShowsBankFee_.
    BuildSaleAccountList();
    expensesBox()->setText(Settings().BankFee);
    // Remembers the text as the box holds it. accountBoxText compares against it to tell the
    // general fee shown at opening from an amount the agent typed.
    bankFeeShown_ = expensesBox()->text();
    expensesBoxShowsBankFee_ = true;
    readSavedOptions();
    cityBox()->setText(Settings().ConsignmentCity);

    ListaPreview->setGeometry(0, 0, width(), height());
    Check2->setVisible(false);
    SetFormBusy(this, true);
}

// Ticks the boxes from the stored options. Check7 is set before Check6, but turning Check6 on does
// not clear the note; only a change of Check6 to off does that, in ShowVatChoice.
void Zvendita::readSavedOptions() {
    // Any stored number other than 0 counts as on, so both 1 and -1 tick a box.
    auto on = [](const SettingDef& key) {
        const bool value = ReadSettingShort(key) != 0;
        plat::DoEvents();
        return value;
    };
    Check1->setChecked(on(Ini::AccountOption1));
    Check2->setChecked(on(Ini::AccountOption2));
    Check3->setChecked(on(Ini::AccountOption3));
    TotalWeightOption = on(Ini::AccountTotalWeight);
    Check5->setChecked(TotalWeightOption);
    LegalNoteOption = on(Ini::AccountLegalNote);
    Check7->setChecked(LegalNoteOption);
    Check6->setChecked(on(Ini::AccountVat));
    customInvoiceLayout_ = ReadSettingShort(Ini::CustomInvoiceLayout);
    completeInvoiceLayout_ = ReadSettingShort(Ini::CompleteInvoiceLayout);
}

void Zvendita::FillAccountListHeader() {
    ListaTitolo->clear();
    ListaTitolo->addItem(AccountListHeaderLine(fieldTitle(DayField::AccountNumber),
                                               fieldTitle(DayField::AccountDate)));
    // No current row and no selection, and then the list is disabled: the title line must never
    // look like a chosen account.
    ListaTitolo->setCurrentRow(-1);
    ListaTitolo->clearSelection();
    ListaTitolo->setEnabled(false);
    plat::DoEvents();
}

// ---- list and numbering -----------------------------------------------------------

QString Zvendita::lastNumberCaption() const {
    // A counter line that cannot be read is no number: 0 would invite the
    // agent to number from it. Otherwise the number the list numbers on
    // from: the year's last account as its documents carry it, which may
    // stand above the counter held (a day of another machine, the register).
    return CounterUnreadable(NumberCounter::Consignment)
               ? QStringLiteral("?")
               : QString::number(DocumentsLastNumber(NumberCounter::Consignment));
}

// The steps build on one another: rows are made from the day book, then dated, then numbered, and
// only then sorted, because the sort needs the final numbers.
void Zvendita::BuildSaleAccountList() {
    MList2->clear();
    // The list is sorted, dated and numbered on its own: the day book, its
    // order and the day file stay as they are until a command that asks
    // writes the accounts into them (a date typed on a row is kept).
    const TextTable bySupplier = DayBookSortedBy(DayField::Supplier);
    ConsignmentAccountList = BuildAccountRows(bySupplier);
    DateAccountRows(ConsignmentAccountList, bySupplier, Day().DayDateText);
    // Only with automatic numbering on. The numbers go into the working list alone, so they are
    // proposals until a command stores them.
    if (Settings().AutoConsignmentNumbers != 0)
        NumberUnnumberedAccounts(ConsignmentAccountList, Day().DayDateText);
    SortAccountListByNumber();
    // Forgetting the old choice before filling makes selectChosen take the first account of the
    // new list.
    chosenSupplier_.clear();
    chosenNumber_.clear();
    FillAccountList();
    MList2->setEnabled(true);
}

void Zvendita::SortAccountListByNumber() {
    SortAccountRowsByNumber(ConsignmentAccountList);
}

// Rewrites the lines from the table, one per row in the same order, and then selects the chosen
// account again. filling_ makes MList2_Click ignore the selection changes that emptying and
// refilling cause, also those arriving through DoEvents.
void Zvendita::FillAccountList() {
    filling_ = true;
    MList2->clear();
    plat::DoEvents();
    QStringList lines;
    const QStringList others = AccountNumbersOfOthers(ConsignmentAccountList);
    // An account a sale joined after it went to paper says so on its line.
    const QList<DocumentToPrintAgain> reprint = DocumentsToPrintAgain();
    for (int i = 1; i <= ConsignmentAccountList.rowCount(); ++i) {
        QString line =
            PrintAgainListLine(FormatAccountListLine(ConsignmentAccountList, i), reprint,
                               IssuedKind::ConsignmentAccount,
                               plat::Trim(ConsignmentAccountList(AccountColumn::Supplier, i)));
        const int other = AccountRowWithNumber(ConsignmentAccountList,
                                               ConsignmentAccountList(AccountColumn::Number, i), i);
        // Two suppliers of the list under one number say so themselves.
        if (other > 0)
            line += QStringLiteral("  <<< stesso numero di ") +
                    plat::Trim(ConsignmentAccountList(AccountColumn::Supplier, other));
        else
            line = MarkedListLine(line, others.value(i - 1));
        lines.append(line);
    }
    MList2->addItems(lines);
    SetSharedNumberTips(MList2, others);
    ShowPrintAgainItems(MList2);
    MList2->update();
    // Has to be off before selectChosen runs, since that relies on MList2_Click to record the
    // choice and fill the boxes.
    filling_ = false;
    fitListWidth();
    selectChosen();
}

// Widens the window until the longest line fits, as far as the screen allows; it never makes it
// narrower. Called after each filling, because the marks at the end of a line change its length.
void Zvendita::fitListWidth() {
    int longest = 0;
    const QFontMetrics metrics(MList2->font());
    for (int i = 0; i < MList2->count(); ++i)
        longest = std::max(longest, metrics.horizontalAdvance(MList2->item(i)->text()));
    // The list's frame, its vertical scroll bar, the item's margins and the
    // window's own margins around the list.
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    // With a longest line of 900 pixels, a frame of 1, a scroll bar of 17 and margins of 9 on each
    // side, this gives 900 + 2 + 17 + 16 + 18 = 953.
    const int needed = longest + 2 * MList2->frameWidth() +
                       MList2->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16 +
                       margins.left() + margins.right();
    if (needed <= width()) return;
    QScreen* screen = this->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The width of the window's borders, which geometry() leaves out. On a screen with 940 pixels
    // available and 16 of borders, a needed 953 is cut to 924.
    const int frame = frameGeometry().width() - width();
    const int w = std::min(needed, area.width() - frame);
    if (w <= width()) return;
    QRect g = geometry();
    g.setWidth(w);
    // Widened to the right as far as the screen allows, then to the left.
    if (g.right() + frame > area.right()) g.moveRight(area.right() - frame);
    // The left edge is checked last, so when both edges can't be kept on the screen the left one
    // wins.
    if (g.left() < area.left()) g.moveLeft(area.left());
    setGeometryWhileShown(g);
}

// Records the account under the selected line as the chosen one, then shows it. With no line
// selected r is 0, and the earlier choice stays.
void Zvendita::MList2_Click() {
    if (filling_) return;
    const int r = selectedPosition() + 1;
    if (r < 1 || r > ConsignmentAccountList.rowCount()) return;
    chosenSupplier_ = plat::Trim(ConsignmentAccountList(AccountColumn::Supplier, r));
    chosenNumber_ = plat::Trim(ConsignmentAccountList(AccountColumn::Number, r));
    ShowSelectedAccount();
}

int Zvendita::selectedPosition() const {
    return MList2->currentRow();
}

// Qt reports no change when the row is already the current one, so the click handler is called
// directly in that case. Positions outside the list are ignored.
void Zvendita::selectPosition(int position) {
    if (position < 0 || position >= MList2->count()) return;
    if (MList2->currentRow() == position)
        MList2_Click();
    else
        MList2->setCurrentRow(position);
}

// A supplier with a single row is found whatever its number, so the choice survives renumbering.
// With more rows the number decides: if the supplier has 12 in row 3 and 15 in row 7, a chosen 15
// gives row 7 and a chosen 20 gives 0.
int Zvendita::ChosenAccountRow() const {
    if (chosenSupplier_.isEmpty()) return 0;
    const TextTable& list = ConsignmentAccountList;
    int first = 0, count = 0, withNumber = 0;
    for (int r = 1; r <= list.rowCount(); ++r) {
        if (!SameSupplier(list(AccountColumn::Supplier, r), chosenSupplier_)) continue;
        ++count;
        if (first == 0) first = r;
        if (withNumber == 0 &&
            plat::CompareText(plat::Trim(list(AccountColumn::Number, r)), chosenNumber_) == 0)
            withNumber = r;
    }
    return count == 1 ? first : withNumber;
}

// With no choice yet the first account is taken. Otherwise the chosen one is selected where it now
// stands, which also refills the boxes from the table.
void Zvendita::selectChosen() {
    if (MList2->count() == 0) return;
    if (chosenSupplier_.isEmpty()) {
        selectPosition(0);
        return;
    }
    const int r = ChosenAccountRow();
    if (r > 0 && r <= MList2->count()) {
        selectPosition(r - 1);
        return;
    }
    // Gone from the list: no other account stands in for it.
    filling_ = true;
    MList2->setCurrentRow(-1);
    filling_ = false;
}

// Gives the chosen account's table row, counted from 1, or 0 after telling the agent why there is
// none. A list with one account needs no choice: it is selected and used.
int Zvendita::chosenRowOrTell() {
    if (chosenSupplier_.isEmpty()) {
        if (MList2->count() == 1) {
            selectPosition(0);
            return 1;
        }
        plat::MsgBox(QStringLiteral("Scegliere il Conto Vendita da stampare..."),
                     plat::vbExclamation);
        return 0;
    }
    const int r = ChosenAccountRow();
    if (r > 0) return r;
    plat::MsgBox(
        QStringLiteral("Il conto vendita scelto (") + chosenSupplier_ +
            (chosenNumber_.isEmpty() ? QString() : QStringLiteral(" n. ") + chosenNumber_) +
            QStringLiteral(") non è più nella lista: nulla è stato stampato o salvato.") + nl() +
            QStringLiteral("Scegliere di nuovo il conto vendita."),
        plat::vbExclamation);
    return 0;
}

// Fills boxes 0 to 5 from columns 1 to 6, replacing whatever was typed there. The expenses box
// then shows the account's own amount, so its flag for the general fee goes off.
void Zvendita::ShowSelectedAccount() {
    const int r = selectedPosition() + 1;
    if (r < 1 || r > ConsignmentAccountList.rowCount()) return;
    for (int k = 0; k <= 5; ++k)
        Text1[size_t(k)]->setText(ConsignmentAccountList(k + 1, r));
    expensesBoxShowsBankFee_ = false;
}

// Reads a box as meant for the given row. While the expenses box still shows the general fee put
// there at loading, the row's own expenses are returned: with a fee of 5 shown and 0 in the list
// the result is 0, and after typing 7 it is 7.
QString Zvendita::accountBoxText(int k, int row) const {
    if (k == AccountColumn::AdvanceExpenses - 1 && expensesBoxShowsBankFee_ &&
        Text1[size_t(k)]->text() == bankFeeShown_ && row >= 1 &&
        row <= ConsignmentAccountList.rowCount())
        return ConsignmentAccountList(AccountColumn::AdvanceExpenses, row);
    return Text1[size_t(k)]->text();
}

bool Zvendita::SaveAccountNumbering() {
    return SaveAccountNumbering(ConsignmentAccountList);
}

// Writes a whole proposed numbering to the day. Each refusal or cancelled question returns false
// before anything has changed; the working list takes the proposal only after the save has
// succeeded. Every exit after the form was made busy has to release it again.
bool Zvendita::SaveAccountNumbering(const TextTable& proposed) {
    // A number of another supplier is refused before anything is asked.
    const QList<NumberClaim> claims = AccountListClaims(proposed);
    // A false result means the agent has already been told and the save stops here. The same
    // claims serve for both arguments, since the whole list is what is being saved.
    if (!RefuseNumbersOfOtherParties(claims, claims)) return false;
    SetFormBusy(this, false);
    if (ask(QStringLiteral("ok per salvare i numeri di conto vendita....") + nl() +
                AccountsOfDayText(proposed),
            plat::vbOKCancel + plat::vbInformation) != plat::vbOK) {
        SetFormBusy(this, true);
        return false;
    }
    // Asks a second time whenever the open day is not today. The key is compared as text in the
    // form yyyyMMdd, so earlier and later days both get the question.
    if (Day().DayKey != Vals().Today.toString(QStringLiteral("yyyyMMdd"))) {
        const QString text =
            QStringLiteral("Attenzione cambiando i numeri dei conti di questo giorno (") +
            Day().DayDateText + QStringLiteral(") ") +
            QStringLiteral("si rischia di falsare tutta la numerazione successiva.") + nl() +
            QStringLiteral("Prima di combinare è meglio controllare i numeri dei conti vendita dei "
                           "giorni successivi.") +
            nl() + QStringLiteral("OK per continuare o Annulla per NON aggiornare....") + nl() +
            QStringLiteral("tanto se sbagli la puoi rifare....") + nl();
        if (ask(text, plat::vbOKCancel + plat::vbExclamation) != plat::vbOK) {
            SetFormBusy(this, true);
            return false;
        }
    }
    if (!ConfirmPrintedAccountsRenumbered(PrintedAccountsRenumbered(proposed))) {
        SetFormBusy(this, true);
        return false;
    }
    // The day gets a tidied copy, with numbers and dates trimmed and both amounts passed through
    // TypedDecimalText. The proposal keeps its texts and becomes the window's list.
    TextTable numbering = proposed;
    for (int r = 1; r <= numbering.rowCount(); ++r) {
        numbering(AccountColumn::Number, r) = plat::Trim(proposed(AccountColumn::Number, r));
        numbering(AccountColumn::Date, r) = plat::Trim(proposed(AccountColumn::Date, r));
        numbering(AccountColumn::AdvanceExpenses, r) =
            TypedDecimalText(proposed(AccountColumn::AdvanceExpenses, r));
        numbering(AccountColumn::Commission, r) =
            TypedDecimalText(proposed(AccountColumn::Commission, r));
    }
    // The numbers are kept only once the day file holds them, with the
    // counter raised in the same save; the chosen account keeps its place
    // among them.
    const int chosen = ChosenAccountRow();
    const bool saved = SaveListNumbering(numbering);
    if (saved) {
        ConsignmentAccountList = proposed;
        // The row was looked up before the list was replaced, and it still fits because the
        // proposal keeps the rows in order. If row 3 went from 12 to 22, the remembered number
        // becomes 22 and the account stays selected.
        if (chosen > 0)
            chosenNumber_ = plat::Trim(ConsignmentAccountList(AccountColumn::Number, chosen));
        FillDayBookWindow();
    }
    // Runs after a failed save too; the lines then show the numbers the list had before.
    FillAccountList();
    supplierBox()->setEnabled(false);
    expensesBox()->setEnabled(true);
    commissionBox()->setEnabled(true);
    MList2->repaint();
    Sinks().dayList->setVisible(true);
    SetFormBusy(this, true);
    if (saved) plat::MsgBox(QStringLiteral("fatto..."), plat::vbInformation);
    return saved;
}

bool Zvendita::ConfirmSupplierChange(const QString& number, const QString& newSupplier,
                                     const QString& oldSupplier) {
    const QString text = QStringLiteral("Attenzione NCV = ") + number +
                         QStringLiteral(" : Il fornitore è stato cambiato da:") + nl() +
                         oldSupplier + nl() + QStringLiteral("a:") + nl() + newSupplier + nl() +
                         QStringLiteral("...OK per aggiornare i dati al CV n. ") + number;
    return ask(text, plat::vbOKCancel + plat::vbExclamation) == plat::vbOK;
}

void Zvendita::FillDayBookWindow() {
    for (int i = 0; i < 3; ++i)
        plat::DoEvents();
    ListSink* list = Sinks().dayList;
    // The day list is hidden while its rows are rewritten and shown again when they are complete.
    list->setVisible(false);
    plat::DoEvents();
    list->showDayBookRows();
    list->setVisible(true);
    // Showing the rows afresh clears the changed mark. A caller that needs the mark set must set
    // it after this call, as putBack does.
    Data().DayBookChanged = false;
    Modes().ListsReloaded = kTrue;
    plat::DoEvents();
}

// Compares every column with its box, trimmed, through accountBoxText, so the general fee shown at
// opening does not count as a change. A row outside the list counts as unchanged.
bool Zvendita::AccountBoxesChanged(int row) {
    if (row < 1 || row > ConsignmentAccountList.rowCount()) return false;
    for (int k = 1; k <= AccountColumn::Count; ++k) {
        if (plat::CompareText(plat::Trim(ConsignmentAccountList(k, row)),
                              plat::Trim(accountBoxText(k - 1, row))) != 0)
            return true;
    }
    return false;
}

// ---- preview and printing -------------------------------------------------------------

AccountPrintOptions Zvendita::PrintOptions() {
    // Takes a snapshot of the option boxes: a box changed later does not alter a print already
    // started. The account list is the exception, being passed by address, so it must outlive the
    // options and shows changes made meanwhile.
    AccountPrintOptions o;
    o.withoutCreditNotes = Check4->isChecked();
    o.zeroVat = Check6->isChecked();
    o.checkOnly = Check3->isChecked();
    o.totalWeight = Check5->isChecked();
    o.legalNote = Check7->isChecked();
    o.city = plat::Trim(cityBox()->text());
    // The first entry, "1 copia", has index 0, so the number of copies is the index plus 1.
    o.copies = Combo2->currentIndex() + 1;
    o.setCaption = [this](const QString& text) { setCaption(text); };
    o.accountList = &ConsignmentAccountList;
    return o;
}

void Zvendita::PreviewSaleAccount(const ComposedAccount& composed) {
    ListaPreview->clear();
    ListaPreview->hide();
    Check2->setVisible(false);
    // The caption to restore is the one noted before the command began, because by now the window
    // shows the "in corso" text. A preview opened over another keeps the caption already recorded.
    if (!previewing_) captionBeforePreview_ = captionBeforeCommand_;
    previewing_ = true;
    setCaption(QStringLiteral("Preview ContoVendita ..."));
    ListaPreview->addItems(ComposedAccountPreviewLines(composed));
    ListaPreview->setGeometry(0, 0, width(), height());
    ListaPreview->show();
    ListaPreview->raise();
    ListaPreview->setFocus();
}

bool Zvendita::PrintSaleAccount(int row) {
    return PrintSaleAccount(row, PrintOptions());
}

// Prints one row of the working list with the options given. Account receives the composed account
// whatever the outcome; the return value alone tells whether the print was completed.
bool Zvendita::PrintSaleAccount(int row, const AccountPrintOptions& options) {
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    SetFormBusy(this, false);
    setCaption(QStringLiteral("Fornitore OK...Eleborazione in corso ... "));
    ComposedAccount composed;
    const bool done = PrintListedAccount(ConsignmentAccountList, row, options, &composed);
    Account = composed.account;
    SetFormBusy(this, true);
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    return done;
}

// ---- commands ----------------------------------------------------------------------

void Zvendita::Command1_Click() {
    PrintAccounts();
}

void Zvendita::PrintAccounts() {
    // Message boxes and DoEvents let further events in, so a second print command could arrive
    // while the first is still asking. The flag turns it away; nothing below may return before the
    // flag is cleared.
    if (printing_) return;
    printing_ = true;
    SetFormBusy(this, false);
    // The boxes' options and place count for this print only; they become
    // the window's settings, and the printer turns upright, once every
    // question of the print is answered.
    // The counter follows the accounts the print records (never the list's
    // numbers alone: an account not printed gives none).
    AccountPrintOptions options = PrintOptions();
    // Called by the print when its questions are over, so a print cancelled earlier leaves
    // settings and printer orientation alone. It returns false because the day book is not changed
    // here; the version in printChangedAccount returns true.
    options.applyChange = [this] {
        plat::CurrentPrinter().setOrientation(plat::vbPRORPortrait);
        takeOptions();
        return false;
    };

    bool allDone = true;
    bool cancelled = false;
    // The run over all accounts works from the list and never reads the account boxes, which is
    // why its question reminds the agent that the data must already have been updated.
    if (Check1->isChecked()) {
        const QString text =
            (Check3->isChecked()
                 ? QStringLiteral("OK per salvare tutti i Conti Vendita  (senza stampare)...")
                 : QStringLiteral("OK per stampare tutti i Conti Vendita...")) +
            nl() + QStringLiteral("(i dati devono essere stati aggiornati)") + nl() +
            AccountsOfDayText(ConsignmentAccountList);
        if (ask(text, plat::vbOKCancel + plat::vbInformation) == plat::vbOK) {
            Command1->setEnabled(false);
            Command2->setEnabled(false);
            setCaption(QStringLiteral("Fornitore OK...Eleborazione in corso ... "));
            QList<int> rows;
            for (int r = 1; r <= ConsignmentAccountList.rowCount() && r <= MList2->count(); ++r)
                rows.append(r);
            // The window shows each account as it goes to paper.
            const AccountRunResult run =
                PrintEveryAccount(ConsignmentAccountList, rows, false, options,
                                  [this](int row) { selectPosition(row - 1); });
            // If no account was printed there is no last one to show, and Account keeps its
            // earlier value.
            if (!run.printed.isEmpty()) Account = run.last;
            allDone = run.allDone;
            Command1->setEnabled(true);
            Command2->setEnabled(true);
        } else {
            cancelled = true;
        }
    } else if (MList2->count() > 0) {
        // One account: without a valid choice nothing is printed; with the boxes as listed it
        // prints straight from the list; with changed boxes the change is confirmed first and
        // applied as part of the print.
        const int r = chosenRowOrTell();
        if (r < 1) {
            allDone = false;
        } else if (!AccountBoxesChanged(r)) {
            allDone = PrintSaleAccount(r, options);
        } else {
            allDone = printChangedAccount(r, options, &cancelled);
        }
    }
    // The day and the last number stay in the caption: a preview closed
    // with Esc brings this caption back.
    setCaption(QStringLiteral("Conti Vendita...pronto... del ") + Day().DayDateText +
               QStringLiteral(" Ultimo ncv=") + lastNumberCaption());
    Check2->setVisible(true);
    SetFormBusy(this, true);
    printing_ = false;
    // An account left undone has had its own message, and a cancelled
    // command did nothing: "fatto..." would tell the user otherwise.
    if (allDone && !cancelled) plat::MsgBox(QStringLiteral("fatto..."), plat::vbOKOnly);
}

// Prints the account as the boxes describe it, although the day book does not hold that change
// yet. The options come by value because their callbacks are replaced here, and the caller's copy
// must not keep references to this call's locals.
bool Zvendita::printChangedAccount(int r, AccountPrintOptions options, bool* cancelled) {
    const std::optional<AccountChange> change = planBoxChange(r);
    if (!change) return false;
    // A number of another supplier is refused before anything is asked.
    if (!RefuseNumbersOfOtherParties(AccountChangeClaims(*change), AccountChangePlan(*change)))
        return false;
    // Only a cancel at this first question is reported as cancelled. A later refusal returns false
    // alone; both keep PrintAccounts from saying "fatto...".
    if (ask(QStringLiteral("OK per aggiornare i dati....") + nl() + changeNamed(*change),
            plat::vbOKCancel + plat::vbInformation) != plat::vbOK) {
        *cancelled = true;
        return false;
    }
    if (!askBoxChange(*change)) return false;
    // The print's own questions come next, on the account as the change
    // makes it; the change reaches the day only after the last of them,
    // in the same save as the register and the counter.
    const ChoiceBefore before = choiceBefore();
    // A copy of the caller's callback, made before it is replaced. The new one runs it after the
    // change; calling options.applyChange from inside itself would never end.
    const std::function<bool()> takeOptionsToo = options.applyChange;
    options.applyChange = [this, &change, takeOptionsToo] {
        applyBoxChange(*change);
        if (takeOptionsToo) takeOptionsToo();
        return true;
    };
    // Restores the copies made above when the print asks for it. They are taken before the print
    // starts, because the change may replace book, list and choice while it runs.
    options.takeBack = [this, &before] { putBack(before); };
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    SetFormBusy(this, false);
    setCaption(QStringLiteral("Fornitore OK...Eleborazione in corso ... "));
    ComposedAccount composed;
    // The planned list, row and book are passed, not the window's own, which stay as they were
    // until applyChange runs.
    const bool done =
        PrintListedAccount(change->list, change->row, options, &composed, &change->book);
    Account = composed.account;
    SetFormBusy(this, true);
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    return done;
}

void Zvendita::Command2_Click() {
    close();
}

// Turns the boxes into a planned change of row r without touching any data. The result is empty
// when an amount can't be read or the number does not fit, and the agent has then seen the reason.
std::optional<AccountChange> Zvendita::planBoxChange(int r) {
    // Boxes 4 and 5 hold amounts and go through TypedDecimalText; the others are only trimmed. The
    // message about unreadable amounts gets the texts as typed, so the agent recognises them.
    QStringList box;
    for (int k = 0; k <= 5; ++k)
        box.append(k >= 4 ? TypedDecimalText(accountBoxText(k, r))
                          : plat::Trim(accountBoxText(k, r)));
    // What cannot be read is refused before anything is asked or written.
    if (const QString refused =
            AccountAmountBoxesMessage(box[0], {Label1[4]->text(), accountBoxText(4, r)},
                                      {Label1[5]->text(), accountBoxText(5, r)});
        !refused.isEmpty()) {
        plat::MsgBox(refused, plat::vbExclamation);
        return std::nullopt;
    }
    if (!AccountNumberFits(box[0])) {
        plat::MsgBox(UnfitAccountNumberMessage(box[2], box[0]), plat::vbExclamation);
        return std::nullopt;
    }
    return PlanAccountChange(ConsignmentAccountList, r, box, Data().DayBookTable);
}

// Names the account for the questions and adds what it was when number or supplier changes: number
// 12 becoming 15 adds "(era n. 12 di ...)". Number and date are dereferenced, so the change must
// have both.
QString Zvendita::changeNamed(const AccountChange& change) const {
    const QString& number = *change.values.number;
    QString text =
        QStringLiteral("Il ") + AccountNamed(number, *change.values.date, change.supplier);
    if (plat::CompareText(change.oldNumber, number) != 0 || change.supplierChanges)
        text += QStringLiteral(" (era n. ") + change.oldNumber + QStringLiteral(" di ") +
                change.oldSupplier + QStringLiteral(")");
    // A supplier ending with "." (S.n.c.) ends the sentence himself.
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

// Puts the questions one after another and stops at the first refusal; nothing is changed here, so
// stopping needs no undoing. The first question comes even when the boxes match the list.
bool Zvendita::askBoxChange(const AccountChange& change) {
    if (ask(QStringLiteral("OK per continuare con i dati immessi...") + nl() + changeNamed(change),
            plat::vbOKCancel + plat::vbInformation) != plat::vbOK)
        return false;
    // Boxes as the list has them: nothing more to ask.
    if (!AccountBoxesChanged(change.row)) return true;
    // A printed account that changes number is looked up under the supplier
    // whose rows carry it now.
    TextTable renumbered = change.list;
    renumbered(AccountColumn::Supplier, change.row) =
        ConsignmentAccountList(AccountColumn::Supplier, change.row);
    // Only the changed row is looked at, since the other accounts keep their numbers.
    if (!ConfirmPrintedAccountsRenumbered(PrintedAccountsRenumbered(renumbered, {change.row})))
        return false;
    if (!ConfirmTypedAccountNumber(*change.values.number, change.oldNumber,
                                   AccountNamed(*change.values.number,
                                                change.values.date.value_or(Day().DayDateText),
                                                change.supplier)))
        return false;
    // The last question comes only when the supplier differs; otherwise the change stands
    // confirmed.
    return !change.supplierChanges ||
           ConfirmSupplierChange(*change.values.number, change.supplier, change.oldSupplier);
}

// Makes the planned change the real one in memory. The new supplier and number become the choice
// before the list is sorted and filled, because selectChosen searches by them and the account may
// have moved to another row.
void Zvendita::applyBoxChange(const AccountChange& change) {
    Data().DayBookTable = change.book;
    Data().DayBookChanged = true;
    ConsignmentAccountList = change.list;
    chosenSupplier_ = change.supplier;
    chosenNumber_ = *change.values.number;
    plat::DoEvents();
    SortAccountListByNumber();
    FillAccountList();
    FillDayBookWindow();
    supplierBox()->setEnabled(false);
    expensesBox()->setEnabled(true);
    commissionBox()->setEnabled(true);
}

// Makes the boxes' contents the current settings. Until this has run once, closing the window
// stores none of the options.
void Zvendita::takeOptions() {
    Settings().BankFee = plat::Trim(expensesBox()->text());
    Settings().BankFeePercent = plat::Trim(bankFeePercentBox()->text());
    Settings().ConsignmentCity = plat::Trim(cityBox()->text());
    CheckOnlyOption = Check3->isChecked();
    TotalWeightOption = Check5->isChecked();
    LegalNoteOption = Check7->isChecked();
    // The order is a contract with the keys in Form_QueryUnload: options 1, 2 and 3, then VAT
    // (Check6), total weight (Check5) and legal note (Check7). Check5 and Check6 are deliberately
    // not in numerical order.
    takenFlags_ = {Check1->isChecked(), Check2->isChecked(), Check3->isChecked(),
                   Check6->isChecked(), Check5->isChecked(), Check7->isChecked()};
    optionsTaken_ = true;
}

bool Zvendita::Command3_Click() {
    return StoreAccountBoxes();
}

// Confirms the boxes and stores them in the day. It returns true when the account stands as the
// boxes say, also when there was nothing to store, and false after a refusal, a cancelled question
// or a failed save.
bool Zvendita::StoreAccountBoxes() {
    const int r = chosenRowOrTell();
    if (r < 1) return false;
    const std::optional<AccountChange> change = planBoxChange(r);
    if (!change) return false;
    // The number and date the list gave the account as the window opened
    // reach the day here too, when the agent confirms them as they are.
    const bool changed =
        AccountBoxesChanged(r) ||
        AccountRowUnsaved(Data().DayBookTable, ConsignmentAccountList.row(r).toList());
    // The check against other suppliers' numbers is needed only when something will be written.
    if (changed &&
        !RefuseNumbersOfOtherParties(AccountChangeClaims(*change), AccountChangePlan(*change)))
        return false;
    if (!askBoxChange(*change)) return false;
    if (!changed) return true;
    // Taken after the last question and before the first change, so it holds exactly the state to
    // return to.
    const ChoiceBefore before = choiceBefore();
    applyBoxChange(*change);
    // What goes on paper next is on disk first; its number counts once it
    // is printed.
    if (SaveTypedAccountNumber()) return true;
    // The save failed: memory must not show a number that was not stored.
    putBack(before);
    return false;
}

// The order of the values is that of the struct's fields: book, list, supplier, number. The tables
// are taken as they stand before the change.
Zvendita::ChoiceBefore Zvendita::choiceBefore() const {
    return {Data().DayBookTable, ConsignmentAccountList, chosenSupplier_, chosenNumber_};
}

// Book, list and choice go back together, and the two lists are redrawn from them afterwards. The
// changed mark comes last because FillDayBookWindow clears it.
void Zvendita::putBack(const ChoiceBefore& before) {
    Data().DayBookTable = before.book;
    ConsignmentAccountList = before.list;
    chosenSupplier_ = before.supplier;
    chosenNumber_ = before.number;
    FillAccountList();
    FillDayBookWindow();
    Data().DayBookChanged = true;
}

void Zvendita::Command4_Click() {
    StoreAndPreviewAccount();
}

// Stores the boxes first and previews second, so the preview shows what the day now holds. If
// storing is refused or fails, no preview opens.
void Zvendita::StoreAndPreviewAccount() {
    if (MList2->count() == 0) {
        plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
        return;
    }
    // With no account chosen the first is selected and the agent is asked to repeat the command,
    // so he sees its data before confirming them.
    if (chosenSupplier_.isEmpty()) {
        selectPosition(0);
        plat::MsgBox(QStringLiteral("ripetere il comando..."), plat::vbExclamation);
        return;
    }
    if (!StoreAccountBoxes()) return;
    takeOptions();
    // Noted before the "in corso" text replaces it; PreviewSaleAccount keeps it as the caption to
    // restore.
    captionBeforeCommand_ = windowTitle();
    // Looked up again, because storing the boxes may have sorted the account into another row.
    const int r = chosenRowOrTell();
    if (r < 1) return;
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    setCaption(QStringLiteral("Eleborazione in corso ... "));
    plat::SetBusyPointer(true);
    // A preview composes the account as it would be printed, and registers
    // and writes nothing.
    const ComposedAccount composed = ComposeAccount(
        Data().DayBookTable, ConsignmentAccountList.row(r).toList(), false, PrintOptions());
    Account = composed.account;
    PreviewSaleAccount(composed);
    plat::SetBusyPointer(false);
    SaleAccountOptions options = SaleAccountOptionsFromSettings();
    // The check for lines in no VAT class uses the VAT choice the account was composed with, not
    // the one from the settings. Its message comes after the preview is shown, so the agent has
    // the account before him.
    options.ZeroVat = composed.zeroVat;
    const QString unclassed =
        UnclassedLinesMessage(composed.account, composed.lines, composed.supplier, options);
    if (!unclassed.isEmpty()) plat::MsgBox(unclassed, plat::vbExclamation);
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    SetFormBusy(this, true);
}

void Zvendita::Command11_Click() {
    ChooseSupplier();
}

// The window is disabled while the supplier list is open and for half a second more, so clicks and
// keys meant for the list don't land here.
void Zvendita::ChooseSupplier() {
    numberBox()->setFocus();
    setEnabled(false);
    ShowSupplierList();
    plat::WaitSeconds(0.5);
    setEnabled(true);
    ListaTitolo->clearSelection();
}

void Zvendita::MenuPP_Click() {
    RenumberAccounts();
}

// Gives all the day's accounts consecutive numbers from a first one the agent chooses. The numbers
// are worked out on copies, for the checks and the questions, and the list changes only through
// SaveAccountNumbering.
void Zvendita::RenumberAccounts() {
    if (ask(QStringLiteral("OK per rinumerare i conti vendita...") + nl() +
                AccountsOfDayText(ConsignmentAccountList),
            plat::vbOKCancel + plat::vbInformation) != plat::vbOK)
        return;
    NumberRequest request;
    request.counter = NumberCounter::Consignment;
    request.count = ConsignmentAccountList.rowCount();
    request.prompt = QStringLiteral("primo numero");
    request.title = QStringLiteral("Rinumera Conti Vendita");
    request.highest = HighestNumberOf(NumberCounter::Consignment);
    request.askGap = true;
    // Every account of the day takes a new number: the ones the rows carry
    // now are no numbers given below the run.
    request.wholeDay = true;
    // The numbers the run gives, refused when another supplier's, before the
    // numbering asks anything more.
    auto renumbered = [this](qint32 first) {
        // Row r gets first + r - 1, so three accounts starting from 101 become 101, 102 and 103.
        // The sum is made in 64 bits, since a first number near the 32-bit limit would overflow.
        TextTable proposed = ConsignmentAccountList;
        for (int r = 1; r <= proposed.rowCount(); ++r)
            proposed(AccountColumn::Number, r) = QString::number(qint64(first) + r - 1);
        return proposed;
    };
    // The callbacks hold renumbered by reference. This works because AskFirstNumber is called in
    // this same method, while the lambda still exists.
    request.check = [&renumbered](qint32 first) {
        const QList<NumberClaim> claims = AccountListClaims(renumbered(first));
        return RefuseNumbersOfOtherParties(claims, claims);
    };
    // The questions name the accounts the numbers go to (the first ones of
    // a long list).
    request.documents = [&renumbered](qint32 first) {
        // At most 15 accounts are named, to keep the question readable: with 20 accounts the last
        // line reads "... e altri 5".
        constexpr int kNamed = 15;
        const TextTable proposed = renumbered(first);
        QStringList named;
        for (int r = 1; r <= proposed.rowCount() && r <= kNamed; ++r)
            named << AccountNamed(proposed(AccountColumn::Number, r),
                                  proposed(AccountColumn::Date, r),
                                  proposed(AccountColumn::Supplier, r));
        if (proposed.rowCount() > kNamed)
            named << QStringLiteral("... e altri ") + QString::number(proposed.rowCount() - kNamed);
        return named;
    };
    const std::optional<qint32> first = AskFirstNumber(request);
    // No first number means that the numbering was given up; the list has not been touched.
    if (!first) return;
    // The list shows the new numbers only once the day file holds them.
    SaveAccountNumbering(renumbered(*first));
}

void Zvendita::MenuStampante1_Click() {
    ClearAccountNumbers();
}

// Cancel is the default button, so a hasty Enter clears nothing. The zeros go into the working
// list only; the day book keeps its numbers until the numbering is saved.
void Zvendita::ClearAccountNumbers() {
    if (ask(QStringLiteral("OK per cancellare la numerazione attuale dei conti vendita...") + nl() +
                AccountsOfDayText(ConsignmentAccountList),
            plat::vbOKCancel + plat::vbInformation + plat::vbDefaultButton2) != plat::vbOK)
        return;
    SetFormBusy(this, false);
    for (int r = 1; r <= ConsignmentAccountList.rowCount(); ++r)
        ConsignmentAccountList(AccountColumn::Number, r) = QStringLiteral("0");
    FillAccountList();
    SetFormBusy(this, true);
}

void Zvendita::Menu_Salva_Click() {
    SaveNumberingWithBoxes();
}

// Stores a change waiting in the boxes before saving the list. Otherwise the save would write the
// listed number and ignore the one the agent has just typed.
bool Zvendita::SaveNumberingWithBoxes() {
    // A number typed in the box is what the agent means to save: it is
    // taken as "Conferma dati" takes it, or he hears that it was not.
    const int r = ChosenAccountRow();
    if (r > 0 && AccountBoxesChanged(r)) {
        // Composed before the boxes are stored, because a failed store refills them and the typed
        // number would be lost to the message.
        const QString typed = AccountNamed(plat::Trim(accountBoxText(0, r)),
                                           plat::Trim(accountBoxText(1, r)), accountBoxText(2, r));
        if (!StoreAccountBoxes()) {
            plat::MsgBox(QStringLiteral("I dati scritti per il ") + typed +
                             QStringLiteral(" non sono stati presi: la numerazione non è "
                                            "stata salvata."),
                         plat::vbExclamation);
            return false;
        }
    }
    return SaveAccountNumbering();
}

void Zvendita::MenuAiuto_Click() {
    plat::MsgBox(QStringLiteral("Selezionare il conto vendita (F8 e F9 per scorrere la lista), ") +
                     QStringLiteral(" Modificare e Accettare i Dati (F6) quindi ") +
                     QStringLiteral(" stampare con F2. E' possibile stampare ") +
                     QStringLiteral("tutti i conti vendita con un unico comando ") + nl() +
                     QStringLiteral("(prima F4 e poi F2)."),
                 plat::vbInformation);
}

void Zvendita::Check6_Click() {
    ShowVatChoice();
}

// Shows the VAT choice by colour and menu text, so that a window set to zero VAT is noticed at
// once.
void Zvendita::ShowVatChoice() {
    const bool zero = Check6->isChecked();
    const QString sheet = zero ? QStringLiteral("background-color: rgb(200, 200, 255);")
                               : QStringLiteral("background-color: white;");
    // The type selector keeps the colour to the window itself; without it the rule would spread to
    // every child widget. The tick boxes therefore get their own sheet.
    setStyleSheet(QStringLiteral("Zvendita { %1 }").arg(sheet));
    for (QCheckBox* c : {Check1, Check2, Check3, Check4, Check5, Check6})
        c->setStyleSheet(QStringLiteral("QCheckBox { %1 }").arg(sheet));
    menuiva->setText(zero ? QStringLiteral("(Iva Azzerata)") : QStringLiteral("(Calcola Iva)"));
    // Going back to calculated VAT removes the legal note. Choosing zero VAT does not add it; that
    // stays up to the agent.
    if (!zero) Check7->setChecked(false);
}

void Zvendita::Check8_Click() {
    EnableBankFeeBox();
}

// Each toggle writes a fresh percentage, 1 when on and 0 when off, so an amount typed earlier is
// replaced.
void Zvendita::EnableBankFeeBox() {
    const bool on = Check8->isChecked();
    bankFeePercentBox()->setEnabled(on);
    bankFeePercentBox()->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- the account boxes ----------------------------------------------------------------

void Zvendita::Text1_DblClick(int index) {
    // A disabled box must not be changed by a double click either; date and supplier start out
    // disabled.
    if (!Text1[size_t(index)]->isEnabled()) return;
    Text1[size_t(index)]->setText(
        AccountBoxDoubleClickText(index, Text1[size_t(index)]->text(), Day().DayDateText));
}

void Zvendita::Text1_KeyDown(int index, int keyCode) {
    const int target = AccountBoxFocusTarget(index, keyCode);
    // A negative target means the key does not move the focus.
    if (target >= 0) Text1[size_t(target)]->setFocus();
}

// Returns the character that should enter the box, or a null one for none. A tab (code 9) returned
// for another key also means none, and is turned into null so that eventFilter has one case to
// test.
QChar Zvendita::Text1_KeyPress(int index, QChar typed) {
    const QChar c =
        AccountBoxCharacter(index, typed, Text1[size_t(index)]->text(), plat::SystemDecimalChar());
    return c.unicode() == 9 && typed.unicode() != 9 ? QChar() : c;
}

// Events that are not the boxes' go to Form. For a typed character there are three outcomes:
// unchanged, the box handles it; null, it is swallowed; replaced, the new one is inserted and the
// original stopped. If "." comes back as ",", the box receives only the comma.
bool Zvendita::eventFilter(QObject* watched, QEvent* event) {
    bool consumed = false;
    const int i = AccountBoxEvent(parts_, watched, event, &consumed);
    if (i < 0) return Form::eventFilter(watched, event);
    if (consumed || event->type() != QEvent::KeyPress) return consumed;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Only single printable characters are checked. Keys without text, such as the arrows, and
    // control characters such as Backspace go on to the box.
    if (text.size() == 1 && text[0].isPrint()) {
        const QChar c = Text1_KeyPress(i, text[0]);
        if (c == text[0]) return false;
        if (!c.isNull()) Text1[size_t(i)]->insert(QString(c));
        return true;
    }
    return false;
}

bool Zvendita::Form_KeyDown(int keyCode, int) {
    return AccountWindowKeyDown(parts_, keyCode);
}

void Zvendita::Form_QueryUnload(bool&) {
    SetFormBusy(this, false);
    // Only what a command of the agent took from the boxes is kept: a box
    // changed and left is no setting.
    if (optionsTaken_) {
        // Entry i belongs to takenFlags_[i], filled in takeOptions. Adding or moving an option
        // means changing both places, or a flag is stored under the wrong key.
        const SettingDef* keys[] = {&Ini::AccountOption1,     &Ini::AccountOption2,
                                    &Ini::AccountOption3,     &Ini::AccountVat,
                                    &Ini::AccountTotalWeight, &Ini::AccountLegalNote};
        for (size_t i = 0; i < std::size(keys); ++i) {
            WriteSettingFlag(*keys[i], takenFlags_[i]);
            plat::DoEvents();
        }
        // These come from the settings, where takeOptions put them, and not from the boxes, which
        // may have been edited since.
        const std::pair<const SettingDef*, QString> texts[] = {
            {&Ini::BankFee, Settings().BankFee},
            {&Ini::BankFeePercent, plat::Trim(Settings().BankFeePercent)},
            {&Ini::ConsignmentCity, Settings().ConsignmentCity},
        };
        for (const auto& [key, value] : texts) {
            WriteSettingText(*key, value);
            plat::DoEvents();
        }
        // The invoice layouts are kept as read (any number read stays).
        for (const auto& [key, value] :
             {std::pair{&Ini::CustomInvoiceLayout, customInvoiceLayout_},
              std::pair{&Ini::CompleteInvoiceLayout, completeInvoiceLayout_}}) {
            WriteSettingInt(*key, value);
            plat::DoEvents();
        }
    }
    // Ends the mark set in Form_Load, whether or not options were stored, so supplier picks
    // elsewhere are not taken as meant for this window.
    Vals().SupplierPickForConsignment = kFalse;
    RenumberDayBook(true);
    SetFormBusy(this, true);
    plat::SetBusyPointer(false);
}

void Zvendita::previewGone() {
    // The window's caption and options come back with it.
    if (!previewing_) return;
    // Cleared before the caption returns; a further call then stops at the check above and can't
    // overwrite a newer caption.
    previewing_ = false;
    setCaption(captionBeforePreview_);
    Check2->setVisible(true);
}

void Zvendita::setCaption(const QString& text) {
    setWindowTitle(text);
}

// Form_Load must run first, since it fills the lists the window shows. ShowModal comes back when
// the window closes, and the form is discarded after that, so nothing may keep the reference.
void ShowSaleAccounts() {
    Zvendita& window = TheForm<Zvendita>();
    window.Form_Load();
    plat::ShowModal(&window);
    UnloadForm<Zvendita>();
}
