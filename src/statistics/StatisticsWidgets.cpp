#include "statistics/StatisticsWidgets.h"

#include "core/EditorLink.h"
#include "platform/System.h"
#include "statistics/StatisticsCommon.h"
#include "store/ListSink.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QPalette>

QListWidget* MakeStatisticsList(QWidget* parent, const QString& name, double points) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(StatisticsListFont(points));
    list->setUniformItemSizes(true);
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
