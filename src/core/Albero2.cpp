#include "core/Albero2.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/ScopedFlag.h"
#include "core/Startup.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "platform/WarmUp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace {

struct MainWindowPrivate {
    MainWindowHooks hooks;
    QPointer<Albero2> window;
    QPointer<QWidget> dayList;
};

MainWindowPrivate& priv() {
    static MainWindowPrivate p;
    static bool registered = [] {
        registerStateReset([] { priv().hooks = MainWindowHooks{}; });
        return true;
    }();
    (void)registered;
    return p;
}

// Lets window events run until the shown window is on the screen, and then
// once more, which draws what is waiting to be drawn. The window system shows
// a window some round trips after it was asked to (on X11 after the window
// manager's maximise), so the wait ends when it is exposed, or after a second.
void runEventsUntilExposed(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    wake.start(50);
    auto exposed = [&window] {
        const QWindow* handle = window.windowHandle();
        return handle && handle->isExposed();
    };
    while (!exposed() && window.isVisible() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    plat::DoEvents();
}

short toShortTwips(int pixels) {
    const int twips = plat::PixelsToTwips(pixels);
    if (twips > 32767) return 32767;
    if (twips < -32768) return -32768;
    return short(twips);
}

} // namespace

void SetMainWindowHooks(MainWindowHooks hooks) {
    priv().hooks = std::move(hooks);
}

Albero2::Albero2() {
    setObjectName(QStringLiteral("Albero2"));
    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MdiArea->setBackground(QColor(128, 128, 128));
    setCentralWidget(MdiArea);
    setWindowTitle(QStringLiteral("Velmorina"));
    // A PDF that no desktop viewer opens is found by its path.
    plat::SetPdfWrittenHandler(
        [](const QString& path) { ShowMainWindowStatus(PdfWrittenStatusText(path)); });
}

void Albero2::Form_Load() {
    ScopedFlag loading(loading_);
    // The caption and the version text the start form shows.
    setWindowTitle(QStringLiteral("Velmorina"));
    StartVals().VersionText = ProgramVersionText();

    // The program's start: files, settings, lists; it may end the program.
    priv().hooks.startup();
    if (ProgramEnded()) return;

    // The status line, the day list and the start form measure their texts:
    // the font configuration read at start-up, and Qt's font database made
    // from it, have to be there.
    plat::WaitForFontConfiguration();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    // Maximised, on the screen's free area, with the day list in it.
    priv().hooks.loadDayList();
    hide();
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    showMaximized();
    plat::PrepareWindowSurface(this);

    // The frame's size, now that the window has one.
    BorderWidth = toShortTwips(frameGeometry().width() - MdiArea->viewport()->width());
    BorderHeight = toShortTwips(frameGeometry().height() - MdiArea->viewport()->height());
    loading.release();
    Form_Resize();

    // Painted, then the start form over the day list, then painted again.
    runEventsUntilExposed(*this);
    emit drawnAtLoad();
    if (ProgramEnded()) return;
    priv().hooks.showStartForm();
    runEventsUntilExposed(*this);

    // Ready for the user.
    plat::SetBusyPointer(false);
}

void Albero2::Form_QueryUnload(bool& cancel) {
    const int answer = plat::MsgBox(QStringLiteral("Vuoi chiudere il programma? Hai salvato?"),
                                    plat::vbOKCancel | plat::vbExclamation);
    if (answer == plat::vbOK) {
        // The day list and the pickers close without any closing step of
        // theirs; the editor's own closing (which would save) does not run.
        if (QWidget* list = DayListWindow()) ChildFrame(list)->hide();
        priv().hooks.unloadWindows();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible()) w->hide();
        EndProgram();
        return;
    }
    cancel = true;
    if (Vals().EditorOpen == kTrue) {
        if (QWidget* editor = EditorWindow()) {
            editor->show();
            editor->raise();
            editor->activateWindow();
            editor->setFocus();
        }
    }
}

void Albero2::Form_Resize() {
    if (loading_) return;
    QWidget* list = DayListWindow();
    if (!list) return;
    // Heights and widths in twips, as the window measures them.
    int h = plat::PixelsToTwips(frameGeometry().height()) - BorderHeight;
    if (h < 0) h = 0;
    const int innerWidth = plat::PixelsToTwips(MdiArea->viewport()->width());
    const int w = innerWidth - BorderWidth / 2 + 30;
    QWidget* frame = ChildFrame(list);
    frame->setGeometry(0, 0, plat::TwipsToPixels(w), plat::TwipsToPixels(h));
    if (Vals().EditorOpen == kTrue) {
        if (QWidget* editor = EditorWindow()) {
            editor->activateWindow();
            editor->setFocus();
        }
    }
}

QMdiSubWindow* Albero2::AddChildWindow(QWidget* child, bool withFrame) {
    Qt::WindowFlags flags = Qt::SubWindow;
    if (withFrame)
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    else
        flags |= Qt::FramelessWindowHint;
    QMdiSubWindow* sub = MdiArea->addSubWindow(child, flags);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    sub->setAttribute(Qt::WA_DeleteOnClose, true);
    return sub;
}

void Albero2::closeEvent(QCloseEvent* e) {
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel)
        e->ignore();
    else
        e->accept();
}

void Albero2::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void Albero2::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    Form_Resize();
}

Albero2& TheMainWindow() {
    MainWindowPrivate& p = priv();
    if (!p.window) p.window = new Albero2();
    return *p.window;
}

bool MainWindowLoaded() {
    return !priv().window.isNull();
}

void UnloadMainWindow() {
    if (priv().window) delete priv().window.data();
}

void ShowMainWindowStatus(const QString& text) {
    if (!MainWindowLoaded()) return;
    priv().window->statusBar()->showMessage(text);
}

QString PdfWrittenStatusText(const QString& path) {
    return QStringLiteral("File PDF salvato: ") + QDir::toNativeSeparators(path);
}

void SetMainWindowVisible(bool visible) {
    if (!MainWindowLoaded()) return;
    priv().window->setVisible(visible);
}

bool MainWindowVisible() {
    return MainWindowLoaded() && priv().window->isVisible();
}

void ToggleMainWindow() {
    SetMainWindowVisible(!MainWindowVisible());
}

void ToggleMainWindowBehind() {
    if (!MainWindowLoaded()) return;
    QWidget* window = priv().window;
    if (window->isVisible()) {
        window->hide();
        return;
    }
    const bool before = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, before);
}

void RegisterDayListWindow(QWidget* dayList) {
    priv().dayList = dayList;
}

QWidget* DayListWindow() {
    return priv().dayList.data();
}

QWidget* PlaceInMainWindow(QWidget* child, bool withFrame) {
    if (!MainWindowLoaded()) return child;
    return TheMainWindow().AddChildWindow(child, withFrame);
}

QWidget* ChildFrame(QWidget* child) {
    if (!child) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) return sub;
    return child;
}
