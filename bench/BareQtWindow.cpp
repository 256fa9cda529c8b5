// The references of the start-up benchmark, two Qt Widgets programs that end
// as soon as their main window has been painted:
// - the bare window (velmo_bare_qt_window): an empty main window, shown at
//   the size Qt gives it;
// - built with VELMO_WINDOW_WITH_TEXT (velmo_text_mdi_window): the least a
//   window of the program's shape costs: a main window maximised, with a
//   status bar text, child-window area and one list child window in it, and
//   no data read.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#ifdef VELMO_WINDOW_WITH_TEXT
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#endif

#include <cstdio>
#include <cstdlib>

namespace {

class PaintedOnce : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    PaintedOnce watch;
    window.installEventFilter(&watch);
#ifdef VELMO_WINDOW_WITH_TEXT
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    window.statusBar()->showMessage(QStringLiteral("Velmorina"));
    auto* list = new QListWidget;
    list->addItem(QStringLiteral("Giornale del giorno"));
    area->addSubWindow(list, Qt::FramelessWindowHint)->show();
    window.showMaximized();
#else
    window.show();
#endif
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::fflush(stdout);
    std::_Exit(0);
}
