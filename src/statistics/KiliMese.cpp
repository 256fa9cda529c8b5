/*
 * A window that adds up the kilograms sold per species between two days of one month and shows,
 * prints or saves the list. Form_Load sets year, month and day boxes, and ComputeMonthlyTotals
 * checks them, picks the day files, asks for an OK and passes the work to the free function of the
 * same name. The lines then live in List1 only, from where printing and saving take them. The
 * credit notes are kept apart in a work file on disk, which the save and the credit-note menu
 * read. The constructor builds the controls without data, so Form_Load has to follow it.
 */
#include "statistics/KiliMese.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/B_Inizio.h"
#include "start/Choosers.h"
#include "start/SceltaFile.h"
#include "statistics/MonthlyStatistics.h"
#include "statistics/StatisticsWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A day box's text as the number it holds, written "00".
QString dayBoxText(const QString& text, int step) {
    // A text without a number counts as 0, and no limits are applied: "09" plus 1 gives "10", but
    // "31" plus 1 gives "32". ComputeMonthlyTotals deals with days out of range.
    return plat::Format(plat::Val(text.trimmed()) + step, QStringLiteral("00"));
}

// The day of a day box, when it is one or two digits.
int dayOfBox(const QString& text, bool* ok) {
    // With at most two characters, testing the first and the last covers the whole text; "5" is
    // simply tested twice. Only the form is checked, so "45" passes.
    const QString t = text.trimmed();
    *ok = !t.isEmpty() && t.size() <= 2 && t.at(0).isDigit() && t.at(t.size() - 1).isDigit();
    return *ok ? t.toInt() : 0;
}

} // namespace

// Only builds the controls and connects them. The month box is still empty here and the year label
// blank.
KiliMese::KiliMese() {
    setObjectName(QStringLiteral("KiliMese"));
    setWindowTitle(QStringLiteral("Chili venduti in un mese"));
    KeyPreview = true;
    auto* layout = new QVBoxLayout(this);
    Menu = new QMenuBar(this);
    layout->setMenuBar(Menu);
    MenuFile = Menu->addMenu(QStringLiteral("&File"));
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    MenuSalva = MenuFile->addAction(QStringLiteral("Salva"));
    MenuSalva->setObjectName(QStringLiteral("MenuSalva"));
    MenuStampa = MenuFile->addAction(QStringLiteral("Stampa"));
    MenuStampa->setObjectName(QStringLiteral("MenuStampa"));
    MenuFile->addSeparator();
    MenuMCS = MenuFile->addAction(QStringLiteral("Mostra Cartella Statistiche"));
    MenuMCS->setObjectName(QStringLiteral("MenuMCS"));
    MenuFile->addSeparator();
    MenuChiudi = MenuFile->addAction(QStringLiteral("Chiudi"));
    MenuChiudi->setObjectName(QStringLiteral("MenuChiudi"));
    MenuMNA =
        AddMenuEntry(Menu, QStringLiteral("MenuMNA"), QStringLiteral("Mostra_Note_di_Accredito"));
    MenuAiuto = AddMenuEntry(Menu, QStringLiteral("MenuAiuto"), QStringLiteral("Aiuto"));

    List1 = MakeStatisticsList(this, QStringLiteral("List1"));
    List1->setMinimumHeight(plat::TwipsToPixels(4110));

    // Created without a parent; it gets its owner when it is added to the window's layout below.
    auto* grid = new QGridLayout;
    Label4 = new QLabel(QStringLiteral("Anno"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Label2 = new QLabel(QStringLiteral("Immettere  giorno di inizio e fine"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("da                             a"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit* box : {Text1, Text2})
        box->setMaximumWidth(60);
    Command26 = MakeButton(this, "Command26", QStringLiteral("-"));
    Command25 = MakeButton(this, "Command25", QStringLiteral("+"));
    Command2 = MakeButton(this, "Command2", QStringLiteral("-"));
    Command3 = MakeButton(this, "Command3", QStringLiteral("+"));
    for (QPushButton* b : {Command26, Command25, Command2, Command3})
        b->setMaximumWidth(30);
    Command4 = MakeButton(this, "Command4", QStringLiteral("Kg per specie da...a"));
    Check2 = new QCheckBox(QStringLiteral("Lista Completa"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(Combo1, 0, 2, 1, 4);
    grid->addWidget(Label2, 1, 0, 1, 6);
    grid->addWidget(Label1, 2, 0, 1, 6);
    grid->addWidget(Command26, 3, 0);
    grid->addWidget(Text1, 3, 1);
    grid->addWidget(Command25, 3, 2);
    grid->addWidget(Command2, 3, 3);
    grid->addWidget(Text2, 3, 4);
    grid->addWidget(Command3, 3, 5);
    grid->addWidget(Command4, 4, 0, 1, 4);
    grid->addWidget(Check2, 4, 4, 1, 2);
    // The list alone has a stretch factor, so it takes up the height the window gains or loses
    // while the controls under it keep theirs.
    layout->addWidget(List1, 1);
    layout->addLayout(grid);

    connect(MenuSalva, &QAction::triggered, this, [this] { SaveResultList(); });
    // Title and lines are read when the menu is used, so the print shows what the list holds at
    // that moment.
    connect(MenuStampa, &QAction::triggered, this,
            [this] { PrintResultList(ReportTitle, ListLines(List1)); });
    connect(MenuMCS, &QAction::triggered, this, [this] { MenuMCS_Click(); });
    connect(MenuChiudi, &QAction::triggered, this, &QWidget::close);
    connect(MenuMNA, &QAction::triggered, this, [this] { MenuMNA_Click(); });
    connect(MenuAiuto, &QAction::triggered, this, [this] { MenuAiuto_Click(); });
    // The activated signal comes only from a choice made by the user, not from setCurrentIndex.
    // Form_Load therefore calls Combo1_Click itself.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Command26, &QPushButton::clicked, this, [this] { Command26_Click(); });
    connect(Command25, &QPushButton::clicked, this, [this] { Command25_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { ComputeMonthlyTotals(); });
}

// Takes year, month, width and position from the start window when that is loaded; otherwise it
// falls back to the current year and January.
void KiliMese::Form_Load() {
    setWindowTitle(QStringLiteral("Chili venduti in un mese"));
    int monthIndex = 0;
    if (StartFormLoaded()) {
        B_Inizio& start = TheStartForm();
        Label3->setText(start.Text3->text().trimmed());
        // The index is -1 when nothing is selected there, which becomes January.
        monthIndex = qMax(0, start.Combo1->currentIndex());
        resize(start.width(), plat::TwipsToPixels(11535));
        move(start.mapToGlobal(QPoint(0, 0)).x(), start.mapToGlobal(QPoint(0, 0)).y());
    } else {
        Label3->setText(QString::number(QDate::currentDate().year()));
        resize(plat::TwipsToPixels(9000), plat::TwipsToPixels(11535));
    }
    // Comes after the resize and the move, as the fitting works from the window's present size,
    // position and screen.
    fitScreenHeight();
    Combo1->clear();
    Combo1->addItems(MonthItems());
    // Index 11 is December; a higher index from the start window is held at that.
    Combo1->setCurrentIndex(qMin(monthIndex, 11));
    Text1->setText(QStringLiteral("01"));
    Text2->setText(QStringLiteral("31"));
    // Replaces the "31" just written with the real last day of the month. It reads the month box
    // and the year label, so both must be filled before.
    Combo1_Click();
}

void KiliMese::fitScreenHeight() {
    // The design's height runs past a screen of 800 pixels: the window keeps
    // it where the screen has room, and otherwise takes the screen's height
    // (the result list gives up what is missing), its frame inside it.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without a screen to measure, the window keeps the size it was given.
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Until the window has been shown its frame geometry equals its inner one and the difference
    // is 0, so an assumed height stands in for the title bar and borders.
    const int frame = qMax(frameGeometry().height() - height(), kAssumedFrameHeight);
    // A window 769 high on an area of 740 with a frame of 40 becomes 700. The layout's minimum
    // height wins even over the screen. The local name hides the method height(), which is why
    // this-> is needed.
    const int height =
        qMax(minimumSizeHint().height(), qMin(this->height(), area.height() - frame));
    resize(width(), height);
    // pos() is the corner of the frame, so the frame's height is added to get the whole rectangle
    // that must lie inside the area.
    const QRect framed(pos(), QSize(width(), height + frame));
    move(PositionInside(framed, area));
}

QString KiliMese::MonthText() const {
    // Each entry begins with its month's two digits ("01 Gennaio").
    return Combo1->currentText().left(2);
}

// Sets the boxes to the whole month, overwriting days typed by hand. The year is needed for
// February: "29" in 2024, "28" in 2023.
void KiliMese::Combo1_Click() {
    Text1->setText(QStringLiteral("01"));
    Text2->setText(plat::Format(MonthLength(MonthText().toInt(), int(plat::Val(Label3->text()))),
                                QStringLiteral("00")));
}

void KiliMese::resetDayBoxes() {
    Combo1_Click();
}

void KiliMese::Command26_Click() {
    Text1->setText(dayBoxText(Text1->text(), -1));
}
void KiliMese::Command25_Click() {
    Text1->setText(dayBoxText(Text1->text(), +1));
}
void KiliMese::Command2_Click() {
    Text2->setText(dayBoxText(Text2->text(), -1));
}
void KiliMese::Command3_Click() {
    Text2->setText(dayBoxText(Text2->text(), +1));
}

// The common way out of ComputeMonthlyTotals once the dates are being judged. It is also reached
// before the window was disabled or the wait cursor set; enabling again and restoring a cursor
// that was not overridden then change nothing. The window is usable again before the final message
// appears.
void KiliMese::closingSteps(bool done) {
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    List1->show();
    setWindowTitle(QStringLiteral("Chili venduti in un mese"));
    // What stopped the computation, or the rows it left out, has been named.
    if (done) plat::MsgBox(QStringLiteral("fatto..."), plat::vbInformation);
    repaint();
}

// Goes from the cheap checks to the files and then to the question; up to the OK nothing but the
// day boxes is changed. Every refusal leaves the list on screen as it was.
void KiliMese::ComputeMonthlyTotals() {
    // Brings both days to two digits, which the date keys below depend on: with "5" left as it is,
    // March 2024 would give 2024035 instead of 20240305.
    Text1->setText(dayBoxText(Text1->text(), 0));
    Text2->setText(dayBoxText(Text2->text(), 0));
    // A day out of range is corrected in its box and the computation stops, so the user sees the
    // new value and has to press the button again. The same holds for the last day below.
    if (plat::Val(Text1->text()) < 1) {
        Text1->setText(QStringLiteral("01"));
        List1->show();
        return;
    }
    if (plat::Val(Text2->text()) > 31) {
        Text2->setText(QStringLiteral("31"));
        List1->show();
        return;
    }
    // The year and the days become part of file names: only digits pass.
    const QString year = Label3->text().trimmed();
    bool firstOk = false, lastOk = false;
    dayOfBox(Text1->text(), &firstOk);
    dayOfBox(Text2->text(), &lastOk);
    // Year, month and day in fixed widths, so comparing the keys as numbers compares the dates:
    // 20240305 lies before 20240331.
    const QString fromKey = year + MonthText() + Text1->text();
    const QString toKey = year + MonthText() + Text2->text();
    const qint64 from = qint64(plat::Val(fromKey)), to = qint64(plat::Val(toKey));
    // The bounds have the same form as the keys: days before 1 December 2019 and years from 2100
    // on are refused. A first day of "45" passes the digit test but is caught here as later than
    // the last day.
    if (!IsYearText(year) || !firstOk || !lastOk || from < 20191201 || to < 20191201 ||
        from > 21000000 || to > 21000000 || to < from) {
        const QString nl = Vals().NewLine;
        plat::MsgBox(QStringLiteral("Sistemare le date nel formato aaaammgg") + nl + fromKey + nl +
                         toKey,
                     plat::vbExclamation);
        resetDayBoxes();
        closingSteps(false);
        return;
    }
    const QString yearFolder = JoinPath(Paths().AppFolder, year);
    // Filtered by year and month, for example "202403", so a computation never reaches beyond one
    // month.
    const QStringList files = ListDayFiles(yearFolder, year + MonthText());
    // Has to come before the messages below, which call first() and last() on the list; neither
    // may be called on an empty one.
    if (files.isEmpty()) {
        plat::MsgBox(QStringLiteral("nulla da fare...(non ci sono dati nel periodo selezionato)"),
                     plat::vbExclamation);
        closingSteps(false);
        return;
    }
    // The answer holds positions in files, not dates. The two statuses tested below stop the
    // computation, each with its own message.
    const FileRange range = ChooseFileRange(files, from, to);
    if (range.status == FileRange::NoFirstFile) {
        plat::MsgBox(QStringLiteral("primo file: sistemare le date da...a (il primo file è ") +
                         files.first() + QStringLiteral(")"),
                     plat::vbExclamation);
        closingSteps(false);
        return;
    }
    if (range.status == FileRange::EndsAfterLastFile) {
        plat::MsgBox(QStringLiteral("ultimo file: sistemare le date da...a (il primo file è ") +
                         files.last() + QStringLiteral(")"),
                     plat::vbExclamation);
        closingSteps(false);
        return;
    }
    const QString nl = Vals().NewLine;
    // A negative position means there is no last file; its name is then shown as an empty line in
    // the question.
    const QString lastName = range.last >= 0 ? files[range.last] : QString();
    if (plat::MsgBox(QStringLiteral("Il calcolo comprende il file:") + nl + files[range.first] +
                         nl + QStringLiteral("e finisce con il file: ") + nl + lastName + nl +
                         QStringLiteral("compreso") + nl + nl +
                         QStringLiteral("Non comprende le note di accredito.") + nl + nl +
                         QStringLiteral("..... OK per continuare"),
                     plat::vbOKCancel + plat::vbExclamation) != plat::vbOK) {
        closingSteps(false);
        return;
    }
    // The earlier result, its title and its work files stay until the OK.
    List1->clear();
    ReportTitle = QStringLiteral("Statistica Chili venduti per specie ");
    List1->hide();
    // Both work files go before the new run, so that the credit notes of an earlier period cannot
    // be shown or saved with the new result.
    QFile::remove(plat::ResolvePath(PeriodTotalsTempPath()));
    QFile::remove(plat::ResolvePath(CreditNoteListPath()));
    // The progress callback lets events through while the files are read. Disabling the window
    // keeps a click from starting a second computation or a save in the middle of this one.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Positions 3 to 7 give 5 files. The floor of 0 matters because mid takes a length of -1 as
    // "up to the end": first 1 and last -1 would otherwise select files instead of none.
    const QStringList chosen = files.mid(range.first, qMax(0, range.last - range.first + 1));
    // The leading :: picks the free function; without it the name would mean this method.
    const MonthlyResult result = ::ComputeMonthlyTotals(yearFolder, chosen, Check2->isChecked(),
                                                        [this](const QString& caption) {
                                                            setWindowTitle(caption);
                                                            repaint();
                                                            QApplication::processEvents();
                                                        });
    // The lines are shown even when some rows were left out; the problems are named right after.
    ShowLines(List1, result.lines);
    ReportProblems(result.problems);
    if (!result.hasSales) plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
    // The closing "fatto..." appears only when there were sales and no problem was reported.
    closingSteps(result.hasSales && result.problems.isEmpty());
}

// Writes up to two files from one stem: the list on screen and a copy of the credit-note work file
// with "_NA.txt" at the end. A failure of the first is reported but does not prevent the second.
void KiliMese::SaveResultList() {
    // The day boxes become part of the file names: two digits, or nothing.
    bool firstOk = false, lastOk = false;
    dayOfBox(Text1->text(), &firstOk);
    dayOfBox(Text2->text(), &lastOk);
    if (!firstOk || !lastOk || !IsYearText(Label3->text().trimmed())) {
        plat::MsgBox(QStringLiteral("Sistemare le date nel formato aaaammgg"), plat::vbExclamation);
        return;
    }
    const QString first = Text1->text().trimmed(), last = Text2->text().trimmed();
    const QString year = Label3->text().trimmed();
    // Year and month in the names, so that another month's results never
    // replace these without a word.
    const QString stem = MonthlyFileStem(year, MonthText(), first, last);
    // The proposed name reaches the chooser through this shared mode. It is cleared right after
    // the choice, also on a cancel, so that it does not linger as the proposal of another save.
    Modes().ResultFileName = stem + QStringLiteral(".txt");
    const QString folder = StatisticsFolder();
    Choosers().FileChooserFolder = folder;
    const bool chosen = ChooseResultFile();
    Modes().ResultFileName.clear();
    if (!chosen) {
        SayNoFileSaved();
        return;
    }
    QString error;
    bool saved =
        plat::WriteOutputLines(Modes().ResultFilePath,
                               ResultFileLines(ComputedAtText(), year + MonthText() + first,
                                               year + MonthText() + last, ListLines(List1)),
                               &error);
    if (!saved)
        plat::MsgBox(QStringLiteral("Errore durante il salvataggio di ") + Modes().ResultFilePath +
                         Vals().NewLine + error,
                     plat::vbExclamation);
    // The credit-note list goes beside the results, replacing an older copy.
    const QString copy = JoinPath(folder, stem + QStringLiteral("_NA.txt"));
    // Removed before it is known whether there is a new list, so that a month without credit notes
    // does not keep the copy of an earlier save.
    plat::RemoveFile(copy);
    QByteArray bytes;
    QFile source(plat::ResolvePath(CreditNoteListPath()));
    // A missing work file means there is nothing to copy and is not an error.
    if (source.exists()) {
        // If the source cannot be opened the write is not tried; either failure clears saved and
        // so holds back the final "fatto...".
        if (!source.open(QIODevice::ReadOnly) ||
            !plat::WriteBytes(copy, source.readAll(), &error)) {
            plat::MsgBox(QStringLiteral("Errore durante il salvataggio di ") + copy,
                         plat::vbExclamation);
            saved = false;
        }
    }
    if (saved) plat::MsgBox(QStringLiteral("fatto..."), plat::vbInformation);
}

void KiliMese::MenuMCS_Click() {
    ShowStatisticsFolder();
}

void KiliMese::MenuMNA_Click() {
    // Looks at the file on disk, not at anything the window remembers, so it shows whatever the
    // last computation left there. A missing file and an empty one are treated alike.
    QFile list(plat::ResolvePath(CreditNoteListPath()));
    if (!list.exists() || list.size() == 0) {
        plat::MsgBox(QStringLiteral("Non ci sono note di credito damostrare..."),
                     plat::vbExclamation);
        return;
    }
    OpenWithEditor(this, CreditNoteListPath());
}

void KiliMese::MenuAiuto_Click() {
    const QString nl = Vals().NewLine;
    plat::MsgBox(QStringLiteral("Attenzione:") + nl +
                     QStringLiteral("le note di accredito non vengono conteggiate") + nl +
                     QStringLiteral("(perchè potrebbero riferirsi a mesi diversi)") + nl,
                 plat::vbInformation);
}

// An already loaded window is unloaded first, so each call starts with a new window, an empty list
// and the start window's present month. Showing it is left to the caller.
KiliMese* MonthlyKilosWindow() {
    if (FormLoaded<KiliMese>()) UnloadForm<KiliMese>();
    KiliMese& window = TheForm<KiliMese>();
    window.Form_Load();
    return &window;
}
