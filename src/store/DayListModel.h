#pragma once
// The day list as a model over the day book, and the view that shows it.
//
// A line of the model is either a day-book row (line `position` showing
// FormatDayBookRow of its row, written only when the view draws it or a
// caller reads it) or a text given by a caller (append, replace: the first
// line of a cleared day, say). A maximum day thus costs one number a line,
// not one text a line, and a sort that refreshes the list tells the view
// that the lines changed instead of rewriting each. The colours of the lines
// come from the model as well; the selection is the view's, and without a
// view the model keeps the selected line itself.

#include "store/ListSink.h"

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QPointer>
#include <QRawFont>
#include <QStyledItemDelegate>

#include <vector>

class DayListModel : public QAbstractListModel, public ListSink {
public:
    explicit DayListModel(QObject* parent = nullptr);

    // The view that shows the model: it takes the model, its selection is
    // the list's selection, its visibility the list's and its window's title
    // the caption.
    void setView(QListView* view);
    QListView* view() const { return view_; }

    // A list of lines: the index of a line is made without asking the
    // model's size through the general checks (a view laying out a maximum
    // day asks for every line).
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void clear() override;
    void append(const QString& line) override;
    void appendMany(const QStringList& lines) override;
    void appendGenerated(int count, const LineWriter& write) override;
    void replace(int position, const QString& line) override;
    void remove(int position) override;
    int count() const override { return int(lines_.size()); }
    QString item(int position) const override;

    void appendDayBookRows(int count) override;
    void showDayBookRow(int position) override;
    void showDayBookRows() override;
    void removeDayBookRow(int position) override;
    void dayBookReordered(const std::vector<int>& order) override;

    int selected() const override;
    void select(int position) override;
    void setVisible(bool visible) override;
    void refresh() override;
    void setCaption(const QString& caption) override;
    void setColours(const QColor& text, const QColor& background) override;
    QWidget* widget() const override { return view_; }

private:
    // A line: a row of the day book (from 0) when >= 0, else ~k for the
    // k-th of texts_.
    using Line = int;
    static bool isRow(Line line) { return line >= 0; }
    Line textLine(const QString& text);
    void setLine(int position, Line line);

    std::vector<Line> lines_;
    QStringList texts_;
    QPointer<QListView> view_;
    int selected_ = -1;
    QColor text_, background_;
};

// Draws a line of the day list as the style draws an item of text, laying
// its text out once: the style lays the text of every line out three times
// (to measure it, to see whether it fits, to draw it), and a maximum day
// shows a screenful of long lines at every open. A line the style would
// draw otherwise (cut short with an ellipsis, an icon, a check box, being
// edited) is left to the style.
//
// A line of plain text in a fixed-pitch font (the list's) is not even laid
// out: each of its characters is one glyph of the font, placed at the
// advance the font gives it, which is where a layout places it; shaping a
// screenful of long lines is most of drawing them. A line with any other
// character (a control, a mark, one of another script or missing from the
// font) is laid out.
class DayListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // Puts the glyphs of `text` in `font` one after another (glyphs_,
    // positions_), as the line is drawn without a layout, and its width in
    // *width; false when the line has to be laid out (above).
    bool plainGlyphs(const QFont& font, QStringView text, qreal* width) const;

    // The font the glyphs were last looked up in, and whether it is fixed
    // pitch.
    mutable QFont font_;
    mutable QRawFont plainFont_;
    mutable bool fixedPitch_ = false;
    mutable bool fontKnown_ = false;
    mutable std::vector<quint32> glyphs_;
    mutable std::vector<QPointF> positions_;
};

// The view of the day list: a list of uniform lines in a fixed-pitch font,
// with the conveniences of a list box (the number of lines, the current one,
// the text of a line).
class DayListView : public QListView {
public:
    explicit DayListView(QWidget* parent = nullptr);
    int count() const;
    int currentRow() const; // -1 when none
    // Makes line `row` the current and only selected line (none when out of
    // range).
    void setCurrentRow(int row);
    QString lineText(int row) const;
};
