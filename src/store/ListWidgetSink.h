#pragma once
// A list sink backed by a window's QListWidget.

#include "platform/TextFile.h"
#include "store/ListSink.h"

#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>

// A list line held as its Windows-1252 bytes, half the memory of the same
// text as a QString: a registry list may hold thousands of lines and the view
// asks only for those it shows. The text reads back exactly as given; one
// with a character outside the code page is held as given. A text set later
// (setText, setData) is held as by any item.
class CompactListItem : public QListWidgetItem {
public:
    explicit CompactListItem(const QString& text) {
        QByteArray bytes = plat::EncodeCp1252(text);
        // '?' stands in for a character the code page lacks.
        for (qsizetype at = bytes.indexOf('?'); at >= 0; at = bytes.indexOf('?', at + 1)) {
            if (text.at(at) != QLatin1Char('?')) {
                QListWidgetItem::setData(Qt::DisplayRole, text);
                return;
            }
        }
        bytes_ = bytes.isNull() ? QByteArray("") : std::move(bytes);
    }
    QVariant data(int role) const override {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && !bytes_.isNull())
            return plat::DecodeCp1252(bytes_);
        return QListWidgetItem::data(role);
    }
    void setData(int role, const QVariant& value) override {
        if (role == Qt::DisplayRole || role == Qt::EditRole) bytes_ = QByteArray();
        QListWidgetItem::setData(role, value);
    }
    // A copy made by the view (QListWidgetItem copies only the roles it
    // holds itself) keeps the text.
    QListWidgetItem* clone() const override { return new CompactListItem(*this); }

private:
    QByteArray bytes_; // null once a text is set the usual way
};

class ListWidgetSink : public ListSink {
public:
    explicit ListWidgetSink(QListWidget* list) : list_(list) {}
    void clear() override { list_->clear(); }
    void append(const QString& line) override { list_->addItem(line); }
    void appendMany(const QStringList& lines) override {
        addItems(int(lines.size()), [&lines](int k) -> const QString& { return lines[k]; });
    }
    void appendGenerated(int count, const LineWriter& write) override {
        QString text;
        addItems(count, [&](int k) -> const QString& {
            write(k, text);
            return text;
        });
    }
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
    void setColours(const QColor& text, const QColor& background) override {
        QPalette p = list_->palette();
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Base, background);
        list_->setPalette(p);
        list_->update();
    }
    void setCaption(const QString& caption) override {
        ListSink::setCaption(caption);
        if (list_->window()) list_->window()->setWindowTitle(caption);
    }
    QListWidget* widget() const override { return list_; }

private:
    // Adds `count` items, item k holding the text textOf(k).
    template <class TextOf> void addItems(int count, TextOf textOf) {
        if (list_->currentRow() >= 0) {
            for (int k = 0; k < count; ++k)
                list_->addItem(new CompactListItem(textOf(k)));
            return;
        }
        // With no line chosen, the lines go in without a notice to the view
        // for each; the view then takes the whole list anew.
        {
            const QSignalBlocker quiet(list_->model());
            for (int k = 0; k < count; ++k)
                list_->addItem(new CompactListItem(textOf(k)));
        }
        list_->reset();
    }

    QPointer<QListWidget> list_;
};
