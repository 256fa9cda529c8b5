#include "statistics/StatisticsWidgets.h"

#include "core/EditorLink.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "statistics/StatisticsCommon.h"
#include "store/ListSink.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPalette>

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

void ShowLines(QListWidget* list, const QStringList& lines) {
    list->setUpdatesEnabled(false);
    list->clear();
    list->addItems(lines);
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

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

StatisticsListFrame BuildStatisticsListFrame(QWidget* window) {
    StatisticsListFrame f;
    f.layout = new QVBoxLayout(window);
    f.layout->setContentsMargins(0, 0, 0, 0);
    f.layout->setSpacing(0);
    f.menu = new QMenuBar(window);
    f.layout->setMenuBar(f.menu);
    f.heading = MakeStatisticsList(window, QStringLiteral("Mtitolo"));
    f.heading->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.heading->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.list = MakeStatisticsList(window, QStringLiteral("MList2"));
    f.layout->addWidget(f.heading);
    f.layout->addWidget(f.list, 1);
    return f;
}

StatisticsForm::StatisticsForm(const QString& name, const QString& caption) {
    setObjectName(name);
    setWindowTitle(caption);
    KeyPreview = true;
}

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
        return true;
    }
    return Form::eventFilter(watched, event);
}
