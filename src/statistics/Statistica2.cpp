/*
 * Totals the sales of a span of days of the current year from its saved day files and shows them
 * in a printable list. Form_Load finds the files once and proposes the first and last day; each
 * press of "&Applica" then computes the typed span from that same file list. The computation lets
 * window events through, so `running_` keeps a second run out and `closeAsked_` remembers a close
 * asked for meanwhile. That close is carried out when the run has ended.
 */
#include "statistics/Statistica2.h"

#include "core/Files.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "statistics/DayStatistics.h"
#include "statistics/Statistica.h"
#include "statistics/StatisticsWidgets.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

Statistica2::Statistica2()
    : StatisticsListForm(QStringLiteral("Statistica2"), QStringLiteral("Statistica Crandolin")) {
    MenuStampante =
        AddMenuEntry(Menu, QStringLiteral("MenuStampante"), QStringLiteral("Stampante"));
    MenuStampa = AddMenuEntry(Menu, QStringLiteral("MenuStampa"), QStringLiteral("Stampa"));
    addClosingMenuEntries();

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* strip = new QHBoxLayout(Picture1);
    Label1 = new QLabel(QStringLiteral("da"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* labelA = new QLabel(QStringLiteral("a"), Picture1);
    Text2 = new QLineEdit(Picture1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Command1 = MakeButton(Picture1, "Command1", QStringLiteral("&Applica"));
    Command3 = MakeButton(Picture1, "Command3", QStringLiteral("&Chiudi"));
    strip->addWidget(Label1);
    strip->addWidget(Text1);
    strip->addWidget(labelA);
    strip->addWidget(Text2);
    strip->addStretch(1);
    strip->addWidget(Command1);
    strip->addWidget(Command3);

    frameLayout()->addWidget(Picture1);

    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(MenuStampante, &QAction::triggered, this,
            [] { ChoosePrinter(QStringLiteral("stampante")); });
    connect(MenuStampa, &QAction::triggered, this, [this] { MenuStampa_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    setMinimumSize(plat::TwipsToPixels(8820), plat::TwipsToPixels(3000));
    resize(plat::TwipsToPixels(8820), plat::TwipsToPixels(6000));
}

bool Statistica2::Form_Load() {
    const QString year = QString::number(SystemDate().year());
    folder_ = JoinPath(Paths().AppFolder, year);
    // The list is kept for the life of the window: a day file saved later is not in it until the
    // window is opened again.
    dayFiles_ = ListDayFiles(folder_, year);
    if (dayFiles_.isEmpty()) {
        plat::MsgBox(QStringLiteral(" non ci sono dati...nulla da fare"), plat::vbExclamation);
        close();
        return false;
    }
    // The day is the first eight characters of a file name: "20240105.txt" gives "20240105". The
    // proposed span covers the whole list, provided the names are in day order.
    Text1->setText(dayFiles_.first().left(8));
    Text2->setText(dayFiles_.last().left(8));
    openWithHeadings({PeriodHeading()});
    MenuStampa->setText(QStringLiteral("StampaTutto"));
    QApplication::restoreOverrideCursor();
    return true;
}

void Statistica2::Command1_Click() {
    // The run lets window events through; a second "&Applica" meanwhile waits
    // for the next click.
    if (running_) return;
    running_ = true;
    // Both days are read before the run starts, so typing in the boxes while events are let
    // through does not change the span being computed.
    const qint64 from = plat::CLng(plat::Val(Text1->text()));
    const qint64 to = plat::CLng(plat::Val(Text2->text()));
    MList2->hide();
    // The callback shows the name it is given in the window title and lets waiting events run, so
    // the window repaints. Clicks and closes can therefore arrive in the middle of this call.
    const PeriodResult result =
        ComputePeriodTotals(folder_, dayFiles_, from, to, [this](const QString& name) {
            setWindowTitle(name);
            QApplication::processEvents();
        });
    ShowLines(MList2, result.lines);
    MList2->show();
    // Released before the messages and before the close below; Form_QueryUnload would otherwise
    // refuse that close again.
    running_ = false;
    ReportProblems(result.problems);
    if (result.totals.isEmpty())
        plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
    // Carries out a close that was put off during the run, after the result and its problems have
    // been shown.
    if (closeAsked_) close();
}

void Statistica2::MenuStampa_Click() {
    ::PrintStatisticsList(QStringLiteral("Statistica dal ") + Text1->text() +
                              QStringLiteral(" al ") + Text2->text(),
                          PeriodHeading(), QString(), ListLines(MList2));
}

// During a run the close is refused and only noted, since Command1_Click still uses the members
// and widgets of this window after its events have been processed.
void Statistica2::Form_QueryUnload(bool& cancel) {
    // A close asked for while a run reads the day files waits for its end.
    if (running_) {
        closeAsked_ = true;
        cancel = true;
        return;
    }
    if (leave()) SetDayListShown(true);
}

void ShowPeriodStatistics() {
    ShowStatisticsListWindow<Statistica2>();
}
