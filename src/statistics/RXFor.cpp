/*
 * Shows a supplier balance of the open day or a statistic over the saved day files of a run of
 * days, one of the two for the life of the window. Form_Load picks the mode from the settings: the
 * balance is computed at once, while the range waits for one of two buttons, which both lead to
 * runCommand. That checks the dates, picks the files, has the user confirm, then reads and
 * evaluates them into List1. Printing and saving take their lines from List1, so they follow
 * whichever result was shown last. rangeMode_, ReportTitle and balanceTotal_ carry the rest
 * between the steps.
 */
#include "statistics/RXFor.h"

#include "core/Dates.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Vb.h"
#include "start/Choosers.h"
#include "start/SceltaFile.h"
#include "statistics/DayBalances.h"
#include "statistics/StatisticsWidgets.h"
#include "store/DayBookSort.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The pattern is Qt's, where "MM" is the month and "mm" the minutes; the day-step buttons pass
// "yyyymmdd" to helpers with their own spelling. Eight digits with the year first make later days
// larger numbers, which runCommand relies on when it compares dates as integers.
QString todayKey() {
    return SystemDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

RXFor::RXFor()
    : StatisticsForm(QStringLiteral("RXFor"), QStringLiteral("Righe immesse per fornitore")) {
    auto* layout = new QVBoxLayout(this);
    Menu = new QMenuBar(this);
    layout->setMenuBar(Menu);
    MenuStampa = AddMenuEntry(Menu, QStringLiteral("MenuStampa"), QStringLiteral("Stampa"));
    MenuSalva = AddMenuEntry(Menu, QStringLiteral("MenuSalva"), QStringLiteral("Salva"));
    MenuAiuto = AddMenuEntry(Menu, QStringLiteral("MenuAiuto"), QStringLiteral("Aiuto"));
    MenuChiudi = AddMenuEntry(Menu, QStringLiteral("MenuChiudi"), QStringLiteral("Chiudi"));

    List1 = MakeStatisticsList(this, QStringLiteral("List1"), Settings().ListFontSize);
    closeOnPress(List1);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* grid = new QGridLayout(Picture1);
    // Both boxes get their first texts before Text1's change signal is connected, so Text2 keeps
    // its own value here. In the balance mode they stay hidden with these texts.
    Text1 = new QLineEdit(QStringLiteral("20160101"), Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(QStringLiteral("20160910"), Picture1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Label1 = new QLabel(QStringLiteral("da                             a"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Data in formato AAAAMMDD"), Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Check1 = new QCheckBox(QStringLiteral("Fornitori/Clienti"), Picture1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Specie per Fornitore/Clienti"), Picture1);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check3 = new QCheckBox(QStringLiteral("Primo Sbarco"), Picture1);
    Check3->setObjectName(QStringLiteral("Check3"));
    Command1 = MakeButton(Picture1, "Command1", QStringLiteral("Cliente e Specie"));
    Command4 = MakeButton(Picture1, "Command4", QStringLiteral("Fornitore e Specie"));
    Command26 = MakeButton(Picture1, "Command26", QStringLiteral("-"));
    Command25 = MakeButton(Picture1, "Command25", QStringLiteral("+"));
    Command2 = MakeButton(Picture1, "Command2", QStringLiteral("-"));
    Command3 = MakeButton(Picture1, "Command3", QStringLiteral("+"));
    for (QPushButton* b : {Command26, Command25, Command2, Command3})
        b->setMaximumWidth(30);
    grid->addWidget(Label1, 0, 0, 1, 6);
    grid->addWidget(Command26, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Command25, 1, 2);
    grid->addWidget(Command2, 1, 3);
    grid->addWidget(Text2, 1, 4);
    grid->addWidget(Command3, 1, 5);
    grid->addWidget(Label2, 2, 0, 1, 6);
    grid->addWidget(Check1, 0, 6);
    grid->addWidget(Check2, 1, 6);
    grid->addWidget(Check3, 2, 6);
    grid->addWidget(Command1, 0, 7);
    grid->addWidget(Command4, 1, 7);
    layout->addWidget(List1, 1);
    layout->addWidget(Picture1);

    connect(MenuStampa, &QAction::triggered, this, [this] { PrintList(); });
    connect(MenuSalva, &QAction::triggered, this, [this] { SaveResultList(); });
    connect(MenuAiuto, &QAction::triggered, this, [this] { MenuAiuto_Click(); });
    connect(MenuChiudi, &QAction::triggered, this, &QWidget::close);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command26, &QPushButton::clicked, this, [this] { Command26_Click(); });
    connect(Command25, &QPushButton::clicked, this, [this] { Command25_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // textChanged also reports texts set by code, not just typing, so each change of Text1 made
    // below reaches Text2 as well.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    setMinimumWidth(plat::TwipsToPixels(4920));
}

// Sets rangeMode_, which printing and saving read later, so it has to run before either of them.
void RXFor::Form_Load() {
    move(plat::TwipsToPixels(30), plat::TwipsToPixels(30));
    const bool range = Settings().BalanceFromTo != 0;
    rangeMode_ = range;
    Picture1->setVisible(range);
    if (!range) {
        resize(plat::TwipsToPixels(9000), plat::TwipsToPixels(7000));
        SetDayListShown(false);
        BuildSupplierBalance();
        SetDayListShown(true);
    } else {
        resize(plat::TwipsToPixels(11535), plat::TwipsToPixels(8000));
        // Text2 is filled first because Text1 takes its text from it; the copy back through
        // Text1_Change then changes nothing.
        Text2->setText(todayKey());
        Text1->setText(Text2->text());
        SortDayBook(DayField::Supplier, true);
    }
    // A starting value from the current year; runCommand replaces it with the folder of the year
    // typed in Text1.
    const QString year = QString::number(SystemDate().year());
    folder_ = JoinPath(Paths().AppFolder, year);
}

// Puts the day book in supplier order for the computation and then back in the order of the field
// it was sorted by before, so the balance leaves the user's sorting in place.
void RXFor::BuildSupplierBalance() {
    const short sortedBy = SortField();
    List1->clear();
    SortDayBook(DayField::Supplier, false);
    // The leading "::" calls the free function; without it the name would mean this method, which
    // takes no table.
    const SupplierBalance b = ::BuildSupplierBalance(Data().DayBookTable);
    ShowLines(List1, b.lines);
    SortDayBook(sortedBy, false);
    SetDayListShown(true);
    ReportTitle = QStringLiteral("Saldo per Fornitore del ") + Day().DayDateText;
    // Kept beyond the caption because the printout and the saved file of the balance also end with
    // it.
    balanceTotal_ = BalanceCaption(b.total);
    setWindowTitle(balanceTotal_);
    ReportProblems(b.problems);
    if (!b.hasSales) plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
}

void RXFor::PrintList() {
    if (rangeMode_)
        PrintResultList(ReportTitle, ListLines(List1));
    else
        PrintResultList(ReportTitle, ListLines(List1), QStringLiteral("Saldo fornitori"),
                        balanceTotal_);
}

// The last day follows the first, so a single day needs one entry. A longer range is made by
// setting Text1 first and Text2 afterwards.
void RXFor::Text1_Change() {
    Text2->setText(Text1->text());
}

void RXFor::Command1_Click() {
    runCommand(RangeCommand::Customer);
}

void RXFor::Command4_Click() {
    runCommand(RangeCommand::Supplier);
}

// The common way out of runCommand once the options are checked. It also runs on early exits,
// before the list is hidden or the cursor changed; showing a visible list and restoring a cursor
// that was not overridden do nothing then.
void RXFor::ending(bool done) {
    List1->show();
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    SetDayListShown(true);
    // What stopped the command, or the rows it left out, has been named.
    if (done) plat::MsgBox(QStringLiteral("fatto..."), plat::vbInformation);
}

void RXFor::runCommand(RangeCommand command) {
    // With neither option there would be nothing to list. Both are ticked for the user, who must
    // press the button again; nothing has been changed yet, so ending is not needed.
    if (!Check1->isChecked() && !Check2->isChecked()) {
        plat::MsgBox(QStringLiteral("Scegliere le opzioni (fornitori o specie e fornitori..."),
                     plat::vbOKOnly);
        Check1->setChecked(true);
        Check2->setChecked(true);
        return;
    }
    const QString tempPath = PeriodTotalsTempPath();
    Text1->setText(Text1->text().trimmed());
    Text2->setText(Text2->text().trimmed());
    const QString first = Text1->text(), last = Text2->text();

    switch (CheckRangeDates(first, last, command)) {
    case RangeDatesCheck::BadDates:
        plat::MsgBox(QStringLiteral("Sistemare le date nel formato aaaammgg"), plat::vbExclamation);
        Text1->setText(todayKey());
        // Set separately because Text1 sends no change when it already holds today's date, and
        // Text2 would then keep its bad text.
        Text2->setText(todayKey());
        ending(false);
        return;
    case RangeDatesCheck::DifferentYears:
        plat::MsgBox(QStringLiteral("deve essere lo stesso anno"), plat::vbExclamation);
        ending(false);
        return;
    case RangeDatesCheck::Ok:
        break;
    }

    // One folder holds one year, which is why both dates must share it: "20260315" gives the
    // folder "2026".
    folder_ = JoinPath(Paths().AppFolder, first.left(4));
    const QStringList files = ListDayFiles(folder_, RangeFilePrefix(first, last, command));
    const FileRange range = ChooseFileRange(files, first.toLongLong(), last.toLongLong());
    const QString nl = Vals().NewLine;
    if (range.status == FileRange::NoFirstFile) {
        if (command == RangeCommand::Customer) {
            // value(0) gives an empty text when the folder has no matching files, where first()
            // would fail on the empty list.
            plat::MsgBox(QStringLiteral("primo file: sistemare le date da...a (il primo file è ") +
                             files.value(0) + QStringLiteral(")"),
                         plat::vbExclamation);
        } else if (files.isEmpty()) {
            plat::MsgBox(QStringLiteral("Nulla da fare... nessun dato nell'intervallo scelto..."),
                         plat::vbExclamation);
        } else {
            plat::MsgBox(QStringLiteral("Sistemare le date...") + nl +
                             QStringLiteral("il primo file è ") + files.first(),
                         plat::vbExclamation);
            // The first eight characters of a file name are its day. Text2 follows through
            // Text1_Change, so both boxes then hold the day of the first file.
            Text1->setText(files.first().left(8));
        }
        ending(false);
        return;
    }
    if (range.status == FileRange::EndsAfterLastFile) {
        if (command == RangeCommand::Customer) {
            plat::MsgBox(QStringLiteral("ultimo file: sistemare le date da...a (il primo file è ") +
                             files.last() + QStringLiteral(")"),
                         plat::vbExclamation);
        } else {
            plat::MsgBox(QStringLiteral("Sistemare le date ...") + nl +
                             QStringLiteral("L'ultimo file è ") + files.last(),
                         plat::vbExclamation);
            // Text1 stays as typed, since the link between the boxes runs from Text1 to Text2
            // alone.
            Text2->setText(files.last().left(8));
        }
        ending(false);
        return;
    }
    // A negative last index means no last file; the confirmation then gets an empty name and the
    // loop below adds no path.
    const QString lastName = range.last >= 0 ? files[range.last] : QString();
    if (plat::MsgBox(RangeConfirmation(command, files[range.first], lastName),
                     plat::vbOKCancel + plat::vbExclamation) != plat::vbOK) {
        ending(false);
        return;
    }
    // The earlier result, its title and its work file stay until the OK.
    List1->clear();
    ReportTitle = QStringLiteral("Statistica per Fornitore dal: ") + DateKeyToText(first) +
                  QStringLiteral(" al: ") + DateKeyToText(last);
    List1->hide();
    // The reader must start without rows of an earlier run. The monthly statistics use the same
    // work file path, so the rows removed here may also be theirs.
    QFile::remove(plat::ResolvePath(tempPath));
    // From here to ending the window takes no input and the wait cursor is set once, to be
    // restored once there. An added return in between would leave the window disabled.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StatisticsProblems problems;
    RangeReader reader(command, Check3->isChecked(), tempPath);
    QStringList paths;
    for (int i = range.first; i <= range.last; ++i) {
        const QString path = JoinPath(folder_, files[i]);
        // A file deleted since the listing is passed over, and the caption's total leaves it out:
        // five files chosen with one gone count up to 4.
        if (plat::FileExists(path)) paths.append(path);
    }
    // The files are read several at a time; the caption counts those read.
    const int total = int(paths.size());
    reader.appendAll(paths, &problems, [this, total](int done) {
        setWindowTitle(FilesReadCaption(done, total));
        // Lets the new caption be painted during the reading, while clicks and keys wait, so no
        // second command can start inside this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The count shown is at least 1, even when no row was read.
    setWindowTitle(QStringLiteral("%1 - righe lette").arg(qMax<qsizetype>(1, reader.rowCount())));
    const RangeResult result =
        EvaluateReadRange(reader, command, Check1->isChecked(), Check2->isChecked(), &problems);
    ShowLines(List1, result.lines);
    // Reported after the evaluation, which can add problems of its own to those of the reading.
    ReportProblems(problems);
    if (!result.hasSales) plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
    // "fatto..." needs both sales and an empty problem list. With sales and one row left out, the
    // problem report stands in its place.
    ending(result.hasSales && problems.isEmpty());
}

// Moves both boxes, because Text2 copies Text1: from 20260301 to 20260310, one press leaves
// 20260228 in each.
void RXFor::Command26_Click() {
    QString day;
    PreviousDayText(Text1->text(), day, QStringLiteral("yyyymmdd"));
    Text1->setText(day);
}

void RXFor::Command25_Click() {
    QString day;
    NextDayText(Text1->text(), day, QStringLiteral("yyyymmdd"));
    Text1->setText(day);
}

// Moves the last day alone, so the range is widened or narrowed with this button and its "+" after
// the first day is set.
void RXFor::Command2_Click() {
    QString day;
    PreviousDayText(Text2->text(), day, QStringLiteral("yyyymmdd"));
    Text2->setText(day);
}

void RXFor::Command3_Click() {
    QString day;
    NextDayText(Text2->text(), day, QStringLiteral("yyyymmdd"));
    Text2->setText(day);
}

void RXFor::SaveResultList() {
    // The day balance belongs to the open day; the hidden range boxes hold
    // only their first texts then, which name no day of the balance.
    const QString first = rangeMode_ ? Text1->text().trimmed() : Day().DayKey;
    const QString last = rangeMode_ ? Text2->text().trimmed() : Day().DayKey;
    // The proposed name is handed to the chooser through the shared modes and cleared straight
    // after, so that a later chooser does not find it. The chosen path comes back the same way, in
    // ResultFilePath.
    Modes().ResultFileName = ResultFileNameOfRange(first, last, rangeMode_);
    Choosers().FileChooserFolder = StatisticsFolder();
    const bool chosen = ChooseResultFile();
    Modes().ResultFileName.clear();
    // The day balance's file ends with its total, as its printout does.
    FinishStatisticsSave(chosen, Modes().ResultFilePath,
                         ResultFileLines(ComputedAtText(), first, last, ListLines(List1),
                                         rangeMode_ ? QString() : balanceTotal_));
    ShowStatisticsFolder();
}

void RXFor::MenuAiuto_Click() {
    const QString nl = Vals().NewLine;
    plat::MsgBox(QStringLiteral("Attenzione:") + nl +
                     QStringLiteral("le note di accredito non vengono contate") + nl +
                     QStringLiteral("ma vengono segnalate. "),
                 plat::vbInformation);
}

// Each call opens a new window, so the mode is read again from the settings and no earlier result
// is carried over.
void ShowRangeStatistics() {
    ShowFreshModal<RXFor>();
}
