/*
 * Builds the list windows of the statistics and handles their opening, focus, bold toggle and
 * closing. A StatisticsListForm stacks a menu bar, a fixed heading list and a result list; both
 * lists come from MakeStatisticsList and the headings are filled through ShowLines.
 * openWithHeadings marks a statistics form as open in StartVals() and leave clears that mark, so
 * the two calls belong together. The base StatisticsForm supplies closing by Esc and, once
 * closeOnPress has named a list, by a mouse press on it.
 */
#include "statistics/StatisticsWidgets.h"

#include "core/EditorLink.h"
#include "core/Startup.h"
#include "core/WindowHelpers.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "statistics/StatisticsCommon.h"
#include "store/ListSink.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// Text and background colours are fixed so that the lines stay black on white under a dark system
// palette. Uniform item sizes spare Qt from measuring each row, and ShowLines makes up for the
// side effect.
QListWidget* MakeStatisticsList(QWidget* parent, const QString& name, double points) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(StatisticsListFont(points));
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideNone);
    QPalette p = list->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    list->setPalette(p);
    return list;
}

namespace {

// Widens the list's window, as far as its screen allows, until a line of
// the given width shows without scrolling sideways; never narrows it.
void widenToShow(QListWidget* list, int lineWidth) {
    // Activating the layout first brings the list's width up to date; before the window is shown
    // it could still be a default size.
    QWidget* window = list->window();
    if (window->layout()) window->layout()->activate();
    // A 600 pixel line with a frame of 1 and a scroll bar of 17 needs 619; a list 500 wide is then
    // missing 119, which the window gains.
    const int missing = lineWidth + 2 * list->frameWidth() +
                        list->verticalScrollBar()->sizeHint().width() - list->width();
    if (missing <= 0 || !window->screen()) return;
    const QRect screen = window->screen()->availableGeometry();
    // resize() sets the width without the window frame, so the frame's share is taken off the
    // screen width.
    const int frame = window->frameGeometry().width() - window->width();
    const int width = qMin(window->width() + missing, screen.width() - frame);
    if (width <= window->width()) return;
    window->resize(width, window->height());
    if (window->isVisible() && window->frameGeometry().right() > screen.right())
        window->move(qMax(screen.left(), screen.right() - window->frameGeometry().width()),
                     window->y());
}

} // namespace

void ShowLines(QListWidget* list, const QStringList& lines) {
    list->setUpdatesEnabled(false);
    list->clear();
    list->addItems(lines);
    // A list of uniform item sizes takes every line's size from its last
    // one, often a short total line: that one gets the size of the longest
    // line (the widest, in the fixed-pitch font), so no line is cut.
    if (list->uniformItemSizes() && !lines.isEmpty()) {
        qsizetype longest = 0;
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (lines[i].size() > lines[longest].size()) longest = i;
        const QSize widest = list->sizeHintForIndex(list->model()->index(int(longest), 0));
        list->item(list->count() - 1)->setSizeHint(widest);
        widenToShow(list, widest.width());
    }
    list->setUpdatesEnabled(true);
}

QAction* AddMenuEntry(QMenuBar* bar, const QString& name, const QString& caption) {
    QAction* a = bar->addAction(caption);
    a->setObjectName(name);
    return a;
}

void SetDayListShown(bool shown) {
    if (Sinks().dayList) Sinks().dayList->setVisible(shown);
}

void ShowEditorAgain() {
    if (QWidget* editor = EditorWindow()) editor->setVisible(true);
}

void ShowStatisticsFolder() {
    plat::OpenFolder(StatisticsFolder());
}

// With autoDefault off, Enter in a dialog does not press the button merely because it has the
// focus.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Closing the form deletes it, so it must be created with new, and pointers to it must not be used
// after the close.
StatisticsListForm::StatisticsListForm(const QString& name, const QString& caption)
    : StatisticsForm(name, caption) {
    setAttribute(Qt::WA_DeleteOnClose);
    frameLayout_ = new QVBoxLayout(this);
    frameLayout_->setContentsMargins(0, 0, 0, 0);
    frameLayout_->setSpacing(0);
    Menu = new QMenuBar(this);
    frameLayout_->setMenuBar(Menu);
    Mtitolo = MakeStatisticsList(this, QStringLiteral("Mtitolo"));
    Mtitolo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Mtitolo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MList2 = MakeStatisticsList(this, QStringLiteral("MList2"));
    frameLayout_->addWidget(Mtitolo);
    frameLayout_->addWidget(MList2, 1);
    MenuChiudi = AddMenuEntry(Menu, QStringLiteral("MenuChiudi"), QStringLiteral("Chiudi"));
    connect(MenuChiudi, &QAction::triggered, this, &QWidget::close);
}

// No active window means that the user went to another program, and the focus stays there. An open
// dialog or menu keeps it too.
bool TakesFocusBack(const QWidget* self, const QWidget* nowActive, const QWidget* modal,
                    const QWidget* popup) {
    if (!self || !self->isVisible() || !nowActive || nowActive == self) return false;
    if (modal || popup) return false;
    // Two list windows open together would hand the focus back and forth.
    return qobject_cast<const StatisticsListForm*>(nowActive) == nullptr;
}

void StatisticsListForm::changeEvent(QEvent* event) {
    StatisticsForm::changeEvent(event);
    // With this as the timer's context, the call is dropped if the form is destroyed before it
    // runs.
    if (event->type() != QEvent::ActivationChange || isActiveWindow()) return;
    // Decided once the other window is active (the change arrives first).
    QTimer::singleShot(0, this, [this] {
        if (isActiveWindow()) return;
        if (!TakesFocusBack(this, QApplication::activeWindow(), QApplication::activeModalWidget(),
                            QApplication::activePopupWidget()))
            return;
        raise();
        activateWindow();
    });
}

void StatisticsListForm::addClosingMenuEntries() {
    MenuAiuto = AddMenuEntry(Menu, QStringLiteral("MenuAiuto"), QStringLiteral("Aiuto"));
    MenuGrassetto =
        AddMenuEntry(Menu, QStringLiteral("MenuGrassetto"), QStringLiteral("Grassetto"));
    connect(MenuGrassetto, &QAction::triggered, this, [this] { ToggleBold(MList2, Mtitolo); });
}

void StatisticsListForm::openWithHeadings(const QStringList& headings) {
    CenterForm(this);
    SetDayListShown(false);
    StartVals().StatisticsFormOpen = kTrue;
    ShowLines(Mtitolo, headings);
    // The rows must be filled before this, since the height is taken from row 0: two headings of
    // 16 pixels with a frame of 1 give 34.
    Mtitolo->setFixedHeight(Mtitolo->sizeHintForRow(0) * int(headings.size()) +
                            2 * Mtitolo->frameWidth());
    Mtitolo->setEnabled(false);
    Mtitolo->setCurrentRow(-1);
}

// True on the first call only, so closing work that hangs on the result runs once even if several
// paths lead here.
bool StatisticsListForm::leave() {
    if (left_) return false;
    left_ = true;
    StartVals().StatisticsFormOpen = kFalse;
    ShowEditorAgain();
    return true;
}

// The first list's state decides for both, so they end up alike even if they differed before.
void ToggleBold(QListWidget* a, QListWidget* b) {
    QFont f = a->font();
    f.setBold(!f.bold());
    a->setFont(f);
    b->setFont(f);
    a->update();
    b->update();
}

StatisticsForm::StatisticsForm(const QString& name, const QString& caption) {
    setObjectName(name);
    setWindowTitle(caption);
    KeyPreview = true;
}

// Mouse presses in an item view arrive at its viewport, not at the list itself. One list is
// remembered: a later call replaces the earlier one.
void StatisticsForm::closeOnPress(QListWidget* list) {
    pressCloses_ = list->viewport();
    pressCloses_->installEventFilter(this);
}

bool StatisticsForm::Form_KeyDown(int keyCode, int) {
    if (keyCode != plat::vbKeyEscape) return false;
    close();
    return true;
}

bool StatisticsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pressCloses_ && event->type() == QEvent::MouseButtonPress) {
        close();
        // The press is consumed here, so it selects no row in the closing window.
        return true;
    }
    return Form::eventFilter(watched, event);
}
