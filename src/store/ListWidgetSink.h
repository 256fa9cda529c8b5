#pragma once
// A list sink backed by a window's QListWidget.

#include "store/ListSink.h"

#include <QListWidget>
#include <QPointer>

class ListWidgetSink : public ListSink {
public:
    explicit ListWidgetSink(QListWidget* list) : list_(list) {}
    void clear() override { list_->clear(); }
    void append(const QString& line) override { list_->addItem(line); }
    void appendMany(const QStringList& lines) override { list_->addItems(lines); }
    void replace(int position, const QString& line) override {
        list_->item(position)->setText(line);
    }
    void remove(int position) override { delete list_->takeItem(position); }
    int count() const override { return list_->count(); }
    QString item(int position) const override {
        auto* it = list_->item(position);
        return it ? it->text() : QString();
    }
    int selected() const override { return list_->currentRow(); }
    void select(int position) override { list_->setCurrentRow(position); }
    void setVisible(bool visible) override { list_->setVisible(visible); }
    void refresh() override { list_->update(); }
    void setCaption(const QString& caption) override {
        ListSink::setCaption(caption);
        if (list_->window()) list_->window()->setWindowTitle(caption);
    }
    QListWidget* widget() const { return list_; }

private:
    QPointer<QListWidget> list_;
};
