/*
 * Lists the consignment account summaries of a chosen year and month with their totals, and lets
 * the user sort, merge and print them. Loading checks the year, reads the summary files into rows_
 * and fills the list from it; the constructor only presets the year and month and loads nothing.
 * Sorting and merging change rows_ in place and redraw the list, so each works on what the one
 * before left. Printing takes the text in the list and the total boxes rather than rows_. Merging
 * is enabled by a load that finds files and disabled once done, since the single accounts come
 * back only with a new load.
 */
#include "consignment/ControlloCV.h"

#include "consignment/AccountCheck.h"
#include "consignment/AccountSummaryFile.h"
#include "core/Files.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/FormBusy.h"
#include "store/TableHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Worked out at each call from the program's Today, not from the system clock; an invalid date
// gives an empty text.
QString currentYear() {
    return Vals().Today.toString(QStringLiteral("yyyy"));
}

} // namespace

ControlloCV::ControlloCV() : rows_(SummaryField::Count, 0) {
    setObjectName(QStringLiteral("ControlloCV"));
    setWindowTitle(QStringLiteral("Controllo Conti Vendita"));
    // Closing deletes the window, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new QMenuBar(this);
    // Keeps the bar inside the window on platforms that would move it to the top of the screen.
    bar->setNativeMenuBar(false);
    MenuFile = bar->addMenu(QStringLiteral("File"));
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    MenuChiudi = MenuFile->addAction(QStringLiteral("Chiudi"));
    MenuChiudi->setObjectName(QStringLiteral("MenuChiudi"));
    MenuOrdina = bar->addMenu(QStringLiteral("Ordina"));
    MenuOrdina->setObjectName(QStringLiteral("MenuOrdina"));
    OrdinaNumero = MenuOrdina->addAction(QStringLiteral("Per numero"));
    OrdinaNumero->setObjectName(QStringLiteral("OrdinaNumero"));
    OrdinaFornitore = MenuOrdina->addAction(QStringLiteral("Per fornitore"));
    OrdinaFornitore->setObjectName(QStringLiteral("OrdinaFornitore"));
    OrdinaProvvigione = MenuOrdina->addAction(QStringLiteral("Per provvigione"));
    OrdinaProvvigione->setObjectName(QStringLiteral("OrdinaProvvigione"));
    MenuCancella = bar->addAction(QStringLiteral("Cancella"));
    MenuCancella->setObjectName(QStringLiteral("MenuCancella"));
    MenuStampante = bar->addAction(QStringLiteral("Stampante"));
    MenuStampante->setObjectName(QStringLiteral("MenuStampante"));
    // Neither sorting by commission nor deleting is offered.
    OrdinaProvvigione->setVisible(false);
    MenuCancella->setVisible(false);
    // The two hidden actions get no connection, so making them visible would not be enough to make
    // them work.
    connect(MenuChiudi, &QAction::triggered, this, [this] { close(); });
    connect(OrdinaNumero, &QAction::triggered, this, [this] { OrdinaNumero_Click(); });
    connect(OrdinaFornitore, &QAction::triggered, this, [this] { OrdinaFornitore_Click(); });
    connect(MenuStampante, &QAction::triggered, this, [this] { MenuStampante_Click(); });

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* strip = new QHBoxLayout(Picture1);
    strip->setContentsMargins(4, 4, 4, 4);
    Label1 = new QLabel(QStringLiteral("Anno"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(60);
    Combo1 = new QComboBox(Picture1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Takes the member pointer by reference so that one call both creates and stores the button.
    // Picture1 must exist by then, as it is the parent. With autoDefault left on, Enter typed in a
    // field of a dialog could press a button.
    auto button = [this](QPushButton*& member, const char* name, const char* caption) {
        member = new QPushButton(QString::fromLatin1(caption), Picture1);
        member->setObjectName(QLatin1String(name));
        member->setAutoDefault(false);
    };
    button(Command3, "Command3", "Carica");
    button(Command4, "Command4", "Consolida");
    button(Command5, "Command5", "Stampa");
    // The order here is the order on screen. The casts give the braced list the single element
    // type it needs.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Command3),
                       static_cast<QWidget*>(Command4), static_cast<QWidget*>(Command5)})
        strip->addWidget(w);
    strip->addStretch();
    connect(Command3, &QPushButton::clicked, this, [this] { ListAccountSummaries(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    // The columns of a row are lined up by character position, so the font must be of fixed width;
    // the style hint asks for another such font where this one is not installed.
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setStyleHint(QFont::Monospace);
    listFont.setPointSizeF(9.75);
    List1->setFont(listFont);

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    for (QLineEdit* total : {Text2, Text3}) {
        total->setAlignment(Qt::AlignRight);
        total->setFont(listFont);
    }
    // The totals stand beneath the gross and commission columns.
    const int charWidth = QFontMetrics(listFont).horizontalAdvance(QLatin1Char('M'));
    auto* totals = new QHBoxLayout;
    totals->addSpacing(charWidth * 50);
    Text2->setFixedWidth(charWidth * 13);
    Text3->setFixedWidth(charWidth * 11);
    totals->addWidget(Text2);
    totals->addWidget(Text3);
    totals->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(Picture1);
    layout->addWidget(List1, 1);
    layout->addLayout(totals);
    resize(charWidth * 80, 520);

    // The flag is false where the work begins and true where it ends, here and in
    // ListAccountSummaries, the reverse of what the function's name suggests.
    SetFormBusy(this, false);
    Command4->setEnabled(false);
    Text1->setText(currentYear());
    Combo1->addItems(CheckMonthNames());
    // The agent checks the month he is in first.
    Combo1->setCurrentIndex(Vals().Today.isValid() ? Vals().Today.month() - 1 : 0);
    SetFormBusy(this, true);
}

// Loads the summaries of the year in Text1 and the month in Combo1. The busy state is ended before
// any message box opens, on each way out. When no file is found, rows_ keeps the rows of the
// earlier load.
void ControlloCV::ListAccountSummaries() {
    SetFormBusy(this, false);
    List1->hide();
    List1->clear();
    const QString year = Text1->text().trimmed();
    // A year builds a folder path: only four digits, and not a future year.
    if (!IsCheckYear(year) || year.toInt() > currentYear().toInt()) {
        const bool typo = !IsCheckYear(year);
        Text1->setText(currentYear());
        SetFormBusy(this, true);
        if (typo)
            plat::MsgBox(QStringLiteral("anno non valido: ") + year +
                             QStringLiteral(" (quattro cifre, per esempio ") + currentYear() +
                             QStringLiteral(")..."),
                         plat::vbExclamation);
        return;
    }
    // This is shared state, not the window's own: the year stays set for other code that reads it.
    // It is written only once the year has passed the check.
    Day().DayYear = year;
    const QString yearFolder = JoinPath(plat::AppFolder(), year);
    const QString folder = JoinPath(yearFolder, QStringLiteral("CV_NO"));
    // The month is passed counting from 1, so entry 2 goes in as 3. An entry after December gives
    // a number above 12, which the register lookup below does not treat as a month.
    const QStringList names = ListCheckFiles(folder, Combo1->currentIndex() + 1);
    // An account the register holds as printed and whose summary is
    // missing is not counted, one with two summaries is counted twice: the
    // agent hears which, whatever was found.
    const QStringList unsummarised =
        RegisteredAccountsWithoutSummary(yearFolder, Combo1->currentIndex() + 1);
    // Takes no month, so a load of March can also name accounts with two summaries from the rest
    // of the year.
    const QStringList twice = AccountsSummarisedTwice(yearFolder);
    // Called on both ways out, with files and without, and only after the list is shown, so that
    // the result stands behind the messages.
    const auto tellUnsummarised = [&] {
        if (!unsummarised.isEmpty())
            plat::MsgBox(AccountsWithoutSummaryText(year, unsummarised), plat::vbExclamation);
        if (!twice.isEmpty())
            plat::MsgBox(AccountsSummarisedTwiceText(year, twice), plat::vbExclamation);
    };
    // Counts the files found, including those reported further down as unusable.
    setWindowTitle(QStringLiteral("trovati ") + QString::number(names.size()));
    if (names.isEmpty()) {
        List1->addItem(QStringLiteral("trovato niente"));
        SetFormBusy(this, true);
        List1->show();
        tellUnsummarised();
        return;
    }
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(JoinPath(folder, name));
    AccountCheckLoad load = ReadAccountSummaries(paths);
    // Only the rows are moved out of load; its totals and its list of unusable files are still
    // read below.
    rows_ = std::move(load.rows);
    List1->addItems(CheckLines(rows_, true));
    // The totals are set only by a load; sorting and merging leave these boxes alone.
    Text2->setText(FormatCheckTotal(load.grossTotal));
    Text3->setText(FormatCheckTotal(load.commissionTotal));
    SetFormBusy(this, true);
    List1->show();
    // The rows are single accounts again, so they can be merged. If every file was unusable there
    // are no rows, and Command4_Click returns at once.
    Command4->setEnabled(true);
    if (!load.unusableFiles.isEmpty())
        plat::MsgBox(UnusableSummariesText(load.unusableFiles), plat::vbExclamation);
    tellUnsummarised();
}

// Rebuilds the list from rows_, hidden meanwhile so that it is not repainted while it is being
// filled. Pass false for merged rows, where one line may stand for several accounts and has no
// single number.
void ControlloCV::showRows(bool withNumber) {
    List1->hide();
    List1->clear();
    List1->addItems(CheckLines(rows_, withNumber));
    List1->show();
}

// Merges the rows in place: three accounts, two of them from one supplier, become two lines. The
// button is then disabled, as the separate accounts are no longer held.
void ControlloCV::Command4_Click() {
    if (List1->count() == 0 || rows_.rowCount() == 0) return;
    ConsolidateBySupplier(rows_);
    showRows(false);
    Command4->setEnabled(false);
}

// Sorts rows_ itself and not just the display, so SummaryRows and a later merge see the new order.
// Does nothing before the first load.
void ControlloCV::sortBy(int field) {
    if (List1->count() == 0 || rows_.rowCount() == 0) return;
    SortTableBy1Column(rows_, field);
    showRows(true);
}

void ControlloCV::OrdinaNumero_Click() {
    sortBy(SummaryField::Number);
}

void ControlloCV::OrdinaFornitore_Click() {
    sortBy(SummaryField::Supplier);
}

// Prints the lines just as the list shows them, so the current order and any merging carry over to
// the paper. The totals go as the text of their boxes and are not added up again. An empty list
// prints nothing.
void ControlloCV::Command5_Click() {
    if (List1->count() == 0) return;
    QStringList lines;
    lines.reserve(List1->count());
    for (int i = 0; i < List1->count(); ++i)
        lines.append(List1->item(i)->text());
    // Capital MM is the month in Qt's date formats; mm would mean minutes.
    PrintAccountCheck(Vals().Today.toString(QStringLiteral("dd/MM/yyyy")), Combo1->currentText(),
                      Text1->text(), lines, Text2->text(), Text3->text());
}

void ControlloCV::MenuStampante_Click() {
    ChoosePrinter(QStringLiteral("stampante"));
}

// Unloading first is what makes the window fresh, without the rows or the year of the previous
// one. The caller has to show it, and the pointer is valid only until the window closes.
ControlloCV* OpenConsignmentCheck() {
    UnloadForm<ControlloCV>();
    return &TheForm<ControlloCV>();
}
