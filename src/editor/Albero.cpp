/*
 * Builds the day list window, a fixed title line above a scrolling list of day-book rows, and
 * passes what the user does there on to the editor. The constructor puts the window's two sinks in
 * the shared Sinks() table, so whatever the store writes appears here, and the destructor puts the
 * earlier sinks back. A selection, a press, a key or the focus arrives through a Qt signal or the
 * event filter and ends in a call to the editor, the main window or a hook. TheDayList must place
 * the window before loading it, because loading moves its frame.
 */
#include "editor/Albero.h"

#include "core/Albero2.h"
#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "editor/Edita.h"
#include "platform/Vb.h"
#include "store/DayBookSort.h"
#include "store/DayListModel.h"
#include "store/ListSink.h"
#include "store/ListWidgetSink.h"

#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

#include <initializer_list>

namespace {

DayListHooks& hooks() {
    return ProgramState<DayListHooks>();
}

int px(int twips) {
    return plat::TwipsToPixels(twips);
}

// Both lists: lines of one height, one line chosen at a time, a frame and a
// fixed-pitch font.
template <class List> List* makeList(QWidget* parent, const char* name) {
    auto* list = new List(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Qt measures one line and uses its height for all, so every line must keep the same font.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFrameShape(QFrame::Box);
    QFont f(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another typewriter font,
    // which keeps the columns aligned.
    f.setStyleHint(QFont::TypeWriter);
    f.setBold(false);
    list->setFont(f);
    return list;
}

} // namespace

void SetDayListHooks(DayListHooks h) {
    hooks() = std::move(h);
}

Albero::Albero() {
    setObjectName(QStringLiteral("Albero"));
    setWindowTitle(QStringLiteral("Lista"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    Titoli = makeList<QListWidget>(this, "Titoli");
    // Hiding the bar does not stop the scrolling: its value still moves the title when the list's
    // bar changes.
    Titoli->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Titoli->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Titoli->setFocusPolicy(Qt::NoFocus);
    Titoli->setGeometry(px(30), px(30), px(8175), px(240));
    ListaVoci = makeList<DayListView>(this, "ListaVoci");
    listSink_ = std::make_unique<DayListModel>();
    listSink_->setView(ListaVoci);
    ListaVoci->setGeometry(0, px(300), px(8205), px(2130));

    // The title line scrolls sideways with the lines under it.
    connect(ListaVoci->horizontalScrollBar(), &QScrollBar::valueChanged,
            Titoli->horizontalScrollBar(), &QScrollBar::setValue);
    // Qt gives a view a new selection model whenever its model is set, so this connection must
    // come after setView.
    connect(ListaVoci->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The row is -1 when no line is current, as in an emptied list; that must not open
                // the editor.
                if (current.row() >= 0) ListaVoci_Click();
            });
    // A press on the line that is already current changes no selection, so only this signal
    // reports it.
    connect(ListaVoci, &QListView::pressed, this, [this] { ListaVoci_MouseDown(); });
    ListaVoci->installEventFilter(this);

    // The data store fills these two lists while the window exists.
    titleSink_ = std::make_unique<ListWidgetSink>(Titoli);
    previousList_ = Sinks().dayList;
    previousTitle_ = Sinks().dayListTitle;
    Sinks().dayList = listSink_.get();
    Sinks().dayListTitle = titleSink_.get();
    RegisterDayListWindow(this);
}

Albero::~Albero() {
    ListaVoci->removeEventFilter(this);
    // The view goes with the window, before the model it shows.
    delete ListaVoci;
    ListaVoci = nullptr;
    // Restored only while the sink is still this window's own; one installed later by someone else
    // stays.
    if (Sinks().dayList == listSink_.get()) Sinks().dayList = previousList_;
    if (Sinks().dayListTitle == titleSink_.get()) Sinks().dayListTitle = previousTitle_;
}

int Albero::TitleHeight() const {
    // One line of the title in its font, with the list's frame.
    const int line = QFontMetrics(Titoli->font()).height();
    // At 96 dpi, 240 twips are 16 pixels: a font line of 18 with a frame of 1 gives 18 + 2 + 4 =
    // 24, which wins.
    return std::max(px(240), line + 2 * Titoli->frameWidth() + 4);
}

void Albero::ApplyListColours() {
    const SettingsRecord& s = Settings();
    // QColor takes channels from 0 to 255 only, so a setting of 300 becomes 255 and -5 becomes 0.
    auto channel = [](short c) { return std::clamp(int(c), 0, 255); };
    const QColor back(channel(s.ListBackColour1), channel(s.ListBackColour2),
                      channel(s.ListBackColour3));
    QColor text(0, 0, 0);
    switch (s.ListTextColour) {
    case 1:
        text = QColor(255, 255, 255);
        break;
    case 3:
        text = QColor(0, 0, 255);
        break;
    case 4:
        text = QColor(255, 255, 0);
        break;
    default:
        break;
    }
    for (ListSink* sink : std::initializer_list<ListSink*>{listSink_.get(), titleSink_.get()}) {
        sink->setColours(text, back);
        QWidget* l = sink->widget();
        QFont f = l->font();
        f.setBold(false);
        l->setFont(f);
    }
}

void Albero::Form_Load() {
    const double size = Settings().ListFontSize;
    for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*>{Titoli, ListaVoci}) {
        QFont f = list->font();
        f.setPointSizeF(size);
        list->setFont(f);
    }
    // The lists wear the colours of the settings from the start.
    ApplyListColours();
    ChildFrame(this)->move(0, 0);
    // Comes after the fonts are set, since TitleHeight measures the title's font.
    Form_Resize();
}

void Albero::Form_Resize() {
    const int width = this->width();
    const int titleTop = Titoli->y();
    Titoli->setGeometry(Titoli->x(), titleTop, width - Titoli->x(), TitleHeight());
    // The lines start just under the title line and take the rest.
    const int top = titleTop + Titoli->height() + 2;
    // With the title at 2 and 24 high, the lines start at 28; a window 200 high leaves them 172,
    // and one lower than 28 leaves 0.
    int height = this->height() - top;
    if (height < 0) height = 0;
    ListaVoci->setGeometry(0, top, width, height);
    ListaVoci->setVisible(true);
}

void Albero::ListaVoci_Click() {
    // The editor ignores this while one of its commands runs, so selections made by a command do
    // not enable it early.
    EditorDayListSelected();
}

void Albero::ListaVoci_MouseDown() {
    if (Vals().EditorOpen != kTrue) return;
    EditorShowRow(ListaVoci->currentRow() + 1);
}

void Albero::ListaVoci_GotFocus() {
    if (Vals().EditorOpen == kTrue) {
        QWidget* editor = EditorWindow();
        if (editor && editor->isEnabled()) {
            editor->activateWindow();
            editor->setFocus();
        }
        // An open editor ends the search even when it is disabled; the focus then stays in the
        // list.
        return;
    }
    if (StartVals().StatisticsFormOpen == kTrue) {
        hooks().focusStatisticsWindow();
        return;
    }
    if (StartVals().StartFormOpen == kTrue) {
        hooks().focusStartForm();
    }
}

void Albero::ListaVoci_KeyDown() {
    ToggleMainWindow();
}

void Albero::Form_Click() {
    // The editor works on an opened day only: before the first day is
    // opened a click here goes where the list's focus would go.
    if (Day().DayFilePath.isEmpty()) {
        ListaVoci_GotFocus();
        return;
    }
    EditorDayListSelected();
    if (QWidget* editor = EditorWindow()) {
        editor->activateWindow();
        editor->setFocus();
    }
}

bool Albero::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListaVoci) {
        if (event->type() == QEvent::FocusIn)
            ListaVoci_GotFocus();
        else if (event->type() == QEvent::KeyPress)
            ListaVoci_KeyDown();
    }
    // The handlers above do not consume the event; the base class's answer decides whether the
    // list still receives it.
    return Form::eventFilter(watched, event);
}

void Albero::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    Form_Resize();
}

void Albero::mousePressEvent(QMouseEvent* e) {
    Form::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) Form_Click();
}

void Albero::changeEvent(QEvent* e) {
    Form::changeEvent(e);
    // Besides the sizes, this makes ListaVoci visible again if it was hidden.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Resize();
}

void Albero::Form_QueryUnload(bool& cancel) {
    cancel = true;
}

Albero& TheDayList() {
    // Asked before TheForm, which creates the window, so that the set-up below runs once for each
    // new window.
    const bool fresh = !FormLoaded<Albero>();
    Albero& list = TheForm<Albero>();
    if (fresh) {
        PlaceInMainWindow(&list, false);
        list.Form_Load();
        list.show();
        ChildFrame(&list)->show();
    }
    return list;
}

void SetDayListVisible(bool visible) {
    // Returns early so that hiding or showing never creates the window.
    if (!FormLoaded<Albero>()) return;
    Albero& list = TheForm<Albero>();
    list.setVisible(visible);
    ChildFrame(&list)->setVisible(visible);
}
