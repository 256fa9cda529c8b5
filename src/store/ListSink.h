#pragma once
// The list boxes the loaders fill as they read. A loader fills the list of its
// window with exactly one line per table row, in row order, so list position
// k (from 0) is table row k + 1. The windows install their own sinks (a
// QListWidget behind each; the day list is a model, DayListModel.h, that the
// window's view shows); until a window is there, a memory sink (for the day
// list a model without a view) keeps the lines, so the loaders and the
// one-column lists work without windows.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QColor;
class QWidget;

class ListSink {
public:
    virtual ~ListSink() = default;
    virtual void clear() = 0;
    virtual void append(const QString& line) = 0;
    virtual void appendMany(const QStringList& lines) {
        for (const QString& l : lines)
            append(l);
    }
    // Writes line k (from 0) of `count` lines into `text` (which it sets
    // whole) for appendGenerated.
    using LineWriter = std::function<void(int k, QString& text)>;
    // Appends `count` lines written one after the other. A sink that keeps
    // its lines in a form of its own writes each into one reused text, so a
    // long list costs no text per line on the way in.
    virtual void appendGenerated(int count, const LineWriter& write) {
        QStringList lines;
        lines.reserve(count);
        for (int k = 0; k < count; ++k)
            write(k, lines.emplace_back());
        appendMany(lines);
    }
    virtual void replace(int position, const QString& line) = 0; // position from 0
    virtual void remove(int position) = 0;
    virtual int count() const = 0;
    virtual QString item(int position) const = 0;
    virtual QStringList items() const {
        QStringList out;
        for (int i = 0; i < count(); ++i)
            out.append(item(i));
        return out;
    }
    // The day list's lines of day-book rows: line `position` (from 0) shows
    // row position + 1 of DayBookTable through FormatDayBookRow. A sink that
    // keeps texts writes each such line at once (ListSink.cpp); the day-list
    // model formats a line only when it is read, so these cost no text.
    //
    // Appends `count` lines, for the rows after the last line.
    virtual void appendDayBookRows(int count);
    // Line `position` shows its row now (appended when position == count()).
    virtual void showDayBookRow(int position);
    // Every line that has a row shows its row now; lines past the last row
    // keep their texts.
    virtual void showDayBookRows();
    // Removes line `position` as its row leaves the day book (the caller
    // removes the row): the lines under it keep showing what they showed.
    virtual void removeDayBookRow(int position) { remove(position); }
    // The day book was reordered: row i (from 0) is now the row that was
    // row order[i]. The lines keep showing what they showed until they are
    // told to show their rows.
    virtual void dayBookReordered(const std::vector<int>& /*order*/) {}

    virtual int selected() const { return -1; } // -1 when none
    virtual void select(int /*position*/) {}
    virtual void setVisible(bool /*visible*/) {}
    virtual void refresh() {}
    // The colours of the lines and of the list's ground.
    virtual void setColours(const QColor& /*text*/, const QColor& /*background*/) {}
    // The list's widget on screen, null when there is none.
    virtual QWidget* widget() const { return nullptr; }
    // The caption of the list's window.
    virtual void setCaption(const QString& caption) { caption_ = caption; }
    virtual QString caption() const { return caption_; }

private:
    QString caption_;
};

class MemoryListSink : public ListSink {
public:
    void clear() override {
        lines_.clear();
        selected_ = -1;
    }
    void append(const QString& line) override { lines_.append(line); }
    void appendMany(const QStringList& lines) override { lines_.append(lines); }
    void replace(int position, const QString& line) override { lines_[position] = line; }
    void remove(int position) override { lines_.removeAt(position); }
    int count() const override { return int(lines_.size()); }
    QString item(int position) const override { return lines_.value(position); }
    QStringList items() const override { return lines_; }
    int selected() const override { return selected_; }
    void select(int position) override { selected_ = position; }

private:
    QStringList lines_;
    int selected_ = -1;
};

// The list boxes the data store fills, by window.
struct ListSinks {
    ListSink* dayList = nullptr;      // ListaVoci of Albero: one line per day-book row
    ListSink* dayListTitle = nullptr; // Titoli of Albero: the title line
    ListSink* suppliers = nullptr;    // ListaFornitori of Fornitori
    ListSink* customers = nullptr;    // ListaClienti of Clienti
    ListSink* carriers = nullptr;     // ListaVettori of AnagraficaVettori
    ListSink* species = nullptr;      // ListaDescr of Descrizioni
    ListSink* zones = nullptr;        // ListaZona of Zona
    ListSink* codeList = nullptr;     // ListaMetodo of MetodoPesca
    ListSink* origins = nullptr;      // ListaProv of Provenienza
};

// The sinks in use; every entry is never null (a memory sink stands in for a
// window that has not installed its own).
ListSinks& Sinks();
// Puts the memory sinks back (emptied); windows call it when they close.
void resetListSinks();
