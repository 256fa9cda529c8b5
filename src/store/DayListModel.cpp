/*
 * Shows the day book as a list in which a line holds either a zero-based row number or, as a
 * negative complement, the place of a fixed text in `texts_`. Row lines are formatted from the
 * shared day-book table whenever their text is asked for, so no copy can go stale, but the line
 * numbers must follow every reorder or removal of rows. Changes to the lines are announced through
 * the Qt model signals, and an attached view then asks for texts and colours. The delegate paints
 * one-line texts itself, with ready-made glyphs where the font allows, and hands the rest to the
 * style. The model also works without a view, keeping selection and colours until one is attached.
 */
#include "store/DayListModel.h"

#include "core/Globals.h"
#include "platform/TextFile.h"
#include "store/DayList.h"

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

DayListModel::DayListModel(QObject* parent) : QAbstractListModel(parent) {}

// The model must be set first, because that gives the view the selection model `select` needs.
// Selection and colours set before the view existed are then applied to it; a null view only
// detaches.
void DayListModel::setView(QListView* view) {
    view_ = view;
    if (!view) return;
    view->setModel(this);
    if (selected_ >= 0) select(selected_);
    if (text_.isValid()) setColours(text_, background_);
}

// An invalid index for anything outside the list is relied on elsewhere: `select(-1)` passes it on
// to leave no current line.
QModelIndex DayListModel::index(int row, int column, const QModelIndex& parent) const {
    return row >= 0 && row < count() && column == 0 && !parent.isValid() ? createIndex(row, 0)
                                                                         : QModelIndex();
}

// A flat list: a valid parent is a line, and lines have no children.
int DayListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DayListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item(index.row());
    // An unset colour gives an empty value, so the view's own palette stays in force.
    case Qt::ForegroundRole:
        return text_.isValid() ? QVariant(text_) : QVariant();
    case Qt::BackgroundRole:
        return background_.isValid() ? QVariant(background_) : QVariant();
    default:
        return QVariant();
    }
}

// Formats a row line afresh on each call, with 1 added because day-book rows count from 1. For a
// text line the complement gives its place: -1 is text 0, -3 is text 2. A row number past the end
// of the table gives an empty text.
QString DayListModel::item(int position) const {
    if (position < 0 || position >= count()) return QString();
    const Line line = lines_[size_t(position)];
    return isRow(line) ? FormatDayBookRow(line + 1) : texts_.value(~line);
}

// Stores the text and returns the line value for it: the first text gives ~0 = -1, the second -2.
// Being negative, these values can't be mistaken for row numbers, which start at 0.
DayListModel::Line DayListModel::textLine(const QString& text) {
    texts_.append(text);
    return ~Line(texts_.size() - 1);
}

// The position must already be checked by the caller. Only the display role is announced, since
// colours belong to the whole list.
void DayListModel::setLine(int position, Line line) {
    lines_[size_t(position)] = line;
    const QModelIndex changed = index(position);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

// Row lines and texts go together inside one reset, since a text line without its entry in
// `texts_` would have nothing to show.
void DayListModel::clear() {
    beginResetModel();
    lines_.clear();
    lines_.shrink_to_fit();
    texts_.clear();
    selected_ = -1;
    endResetModel();
}

void DayListModel::append(const QString& line) {
    appendMany(QStringList{line});
}

void DayListModel::appendMany(const QStringList& lines) {
    appendGenerated(int(lines.size()), [&lines](int k, QString& text) { text = lines[k]; });
}

// The parameter hides the method `count()`, hence `this->count()`. The announced range includes
// both ends: 2 lines added to 3 are rows 3 to 4. Nothing is announced for a count of zero or less,
// as the range would end before it starts.
void DayListModel::appendGenerated(int count, const LineWriter& write) {
    if (count <= 0) return;
    const int first = this->count();
    beginInsertRows(QModelIndex(), first, first + count - 1);
    lines_.reserve(size_t(first + count));
    for (int k = 0; k < count; ++k) {
        QString text;
        write(k, text);
        lines_.push_back(textLine(text));
    }
    endInsertRows();
}

void DayListModel::replace(int position, const QString& line) {
    if (position < 0 || position >= count()) return;
    const Line at = lines_[size_t(position)];
    // A text line overwrites its own entry, so repeated replacing doesn't lengthen `texts_`. A row
    // line has no entry and gets a new one; from then on it is a fixed text that no longer follows
    // the day book.
    if (!isRow(at)) {
        texts_[~at] = line;
        const QModelIndex changed = index(position);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
        return;
    }
    setLine(position, textLine(line));
}

// Removes the line only, not a day-book row. A removed line's text stays in `texts_`, because
// erasing it would shift the places the other text lines refer to.
void DayListModel::remove(int position) {
    if (position < 0 || position >= count()) return;
    beginRemoveRows(QModelIndex(), position, position);
    lines_.erase(lines_.begin() + position);
    if (selected_ == position)
        selected_ = -1;
    else if (selected_ > position)
        --selected_;
    endRemoveRows();
}

// Each new line shows the row equal to its own position: after 4 lines, 2 more show rows 4 and 5,
// counted from 0.
void DayListModel::appendDayBookRows(int count) {
    if (count <= 0) return;
    const int first = this->count();
    beginInsertRows(QModelIndex(), first, first + count - 1);
    lines_.reserve(size_t(first + count));
    for (int k = 0; k < count; ++k)
        lines_.push_back(first + k);
    endInsertRows();
}

// A position just past the end adds a line, so a newly added row can be shown with the same call;
// anything further out is ignored.
void DayListModel::showDayBookRow(int position) {
    if (position < 0 || position > count()) return;
    if (position == count()) {
        appendDayBookRows(1);
        return;
    }
    setLine(position, position);
}

void DayListModel::showDayBookRows() {
    const int n = std::min(Data().DayBookTable.rowCount(), count());
    if (n <= 0) return;
    for (int k = 0; k < n; ++k)
        lines_[size_t(k)] = k;
    // Texts of lines past the last row stay; the others are no longer used.
    if (n == count()) texts_.clear();
    emit dataChanged(index(0), index(n - 1), {Qt::DisplayRole});
}

// Call this while the row is still in the table: another line showing it is turned into a fixed
// text, formatted from the table here. Afterwards row numbers above `position` drop by one, so
// with row 3 removed a line on row 5 shows row 4. Text lines are negative and never pass that
// test.
void DayListModel::removeDayBookRow(int position) {
    if (position < 0 || position >= count()) return;
    // Row `position` leaves the day book, whichever line shows it: another
    // line that shows it keeps its text, and the rows after it move up one.
    for (size_t k = 0; k < lines_.size(); ++k)
        if (int(k) != position && lines_[k] == position)
            lines_[k] = textLine(FormatDayBookRow(position + 1));
    remove(position);
    for (Line& line : lines_)
        if (line > position) --line;
}

// `order` gives the old position of each new row, so it is inverted first: for {2, 0, 1}, `now`
// becomes {1, 2, 0} and a line on old row 2 moves to row 0. Lines thus keep showing the same
// record, which is why no change is announced. The table must already be in the new order.
void DayListModel::dayBookReordered(const std::vector<int>& order) {
    // Where each row went.
    std::vector<int> now(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        now[size_t(order[i])] = int(i);
    for (Line& line : lines_)
        if (isRow(line) && size_t(line) < now.size()) line = now[size_t(line)];
}

// With a view attached its current line counts, as the user can move it without going through
// `select`; -1 means none.
int DayListModel::selected() const {
    if (!view_) return selected_;
    return view_->currentIndex().row();
}

// An out-of-range position clears the selection rather than being ignored.
void DayListModel::select(int position) {
    selected_ = position >= 0 && position < count() ? position : -1;
    if (!view_ || !view_->selectionModel()) return;
    view_->selectionModel()->setCurrentIndex(index(selected_), QItemSelectionModel::ClearAndSelect);
}

void DayListModel::setVisible(bool visible) {
    if (view_) view_->setVisible(visible);
}

// Repainting is enough to show edited day-book fields, since row lines are formatted again when
// painted.
void DayListModel::refresh() {
    if (view_) view_->viewport()->update();
}

void DayListModel::setCaption(const QString& caption) {
    ListSink::setCaption(caption);
    if (view_ && view_->window()) view_->window()->setWindowTitle(caption);
}

// The colours are kept for `data` and for a view attached later. The change signal names no roles,
// which tells the view that all of them may have changed.
void DayListModel::setColours(const QColor& text, const QColor& background) {
    text_ = text;
    background_ = background;
    if (count() > 0) emit dataChanged(index(0), index(count() - 1));
    if (!view_) return;
    // The ground under the last line, and the lines of a view that draws
    // them from its palette, in the same colours.
    QPalette p = view_->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, background);
    view_->setPalette(p);
    view_->viewport()->update();
}

namespace {

// A character a fixed-pitch font shows as a glyph of its own, one advance
// wide, on a left-to-right line: a printable character of the day files'
// code page. A soft hyphen is not among them (a layout hides it), nor a
// control (a tab moves to a tab stop).
bool plainCharacter(char16_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xAD) return false;
    return plat::Cp1252Byte(c) >= 0;
}

} // namespace

// Measures the text and leaves its glyphs and positions in `glyphs_` and `positions_`, which
// `paint` draws before the next call overwrites them. False means the text needs a full layout.
// The raw font is looked up again only when the font differs from the last one, as line after line
// normally shares it.
bool DayListDelegate::plainGlyphs(const QFont& font, QStringView text, qreal* width) const {
    if (!fontKnown_ || font != font_) {
        font_ = font;
        fontKnown_ = true;
        plainFont_ = QRawFont::fromFont(font);
        fixedPitch_ = plainFont_.isValid() && QFontInfo(font).fixedPitch();
    }
    if (!fixedPitch_ || text.isEmpty() || text.size() > std::numeric_limits<int>::max() / 2)
        return false;
    for (QChar c : text)
        if (!plainCharacter(c.unicode())) return false;
    const int n = int(text.size());
    glyphs_.resize(size_t(n));
    positions_.resize(size_t(n));
    int found = n;
    // Glyph 0 stands for a character the font lacks; a full layout can take such a character from
    // another font.
    if (!plainFont_.glyphIndexesForChars(text.data(), n, glyphs_.data(), &found) || found != n ||
        std::find(glyphs_.begin(), glyphs_.end(), 0u) != glyphs_.end())
        return false;
    if (!plainFont_.advancesForGlyphIndexes(glyphs_.data(), positions_.data(), n,
                                            QRawFont::SeparateAdvances))
        return false;
    // `positions_` first holds each glyph's advance and is turned in place into its starting
    // point: advances 7, 7, 7 become 0, 7, 14, with a width of 21.
    qreal x = 0;
    for (QPointF& p : positions_) {
        const qreal advance = p.x();
        p = QPointF(x, 0);
        x += advance;
    }
    *width = x;
    return true;
}

namespace {

// Draws a line of text as the style draws an item of text on one line: its
// ground, the text (by `drawText`, at the top left of its line) in the
// item's colour, and the focus frame. The text is `width` wide and its line
// `height` high. False, with nothing drawn, when the text does not fit the
// item (the style then cuts it short).
template <class DrawText>
bool drawTextLine(QPainter* painter, const QStyleOptionViewItem& opt, const QStyle* style,
                  qreal width, qreal height, const DrawText& drawText) {
    const QWidget* widget = opt.widget;
    // Where the style puts the text: the line's place (or, where a chosen
    // line is marked under its text only, the text's size with a margin
    // each side, aligned in it), inside the margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QSize size(qCeil(width) + 2 * margin, qCeil(height));
    const QRect textRect = (opt.showDecorationSelected
                                ? opt.rect
                                : QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                                      size.boundedTo(opt.rect.size()), opt.rect))
                               .adjusted(margin, 0, -margin, 0);
    // Tested before the painter is touched, so the caller can still have the style draw the whole
    // item.
    if (width > textRect.width()) return false;
    const QRect layoutRect =
        QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment & Qt::AlignVertical_Mask,
                            QSizeF(textRect.width(), height).toSize(), textRect);

    painter->save();
    // Narrows a clip already set instead of replacing it, so nothing is drawn outside the area
    // being repainted.
    painter->setClipRegion(painter->hasClipping() ? (painter->clipRegion() & opt.rect)
                                                  : QRegion(opt.rect));
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(opt.palette.color(
        group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    drawText(QPointF(textRect.x(), layoutRect.top()));
    if (opt.state & QStyle::State_HasFocus) {
        // The qualified assignment copies only the part common to all style options, such as state
        // and palette; the focus rectangle and its background are then set separately.
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup focusGroup =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor =
            opt.palette.color(focusGroup, opt.state & QStyle::State_Selected ? QPalette::Highlight
                                                                             : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
    return true;
}

} // namespace

// Tries the cheapest way first: ready-made glyphs for plain left-aligned text, then a one-line
// layout, and the style's own drawing for items with more than text or texts that don't fit.
void DayListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const auto others = QStyleOptionViewItem::HasCheckIndicator |
                        QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    const bool textOnly = (opt.features & QStyleOptionViewItem::HasDisplay) &&
                          !(opt.features & others) && !opt.text.isEmpty() &&
                          opt.decorationPosition == QStyleOptionViewItem::Left &&
                          !(opt.state & QStyle::State_Editing) && opt.direction == Qt::LeftToRight;
    if (!textOnly) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }

    const Qt::Alignment alignment = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    qreal plainWidth = 0;
    // `visualAlignment` adds `AlignAbsolute`, which is part of the horizontal mask; unless it is
    // taken out, the comparison with `AlignLeft` would fail.
    if ((alignment & (Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute)) == Qt::AlignLeft &&
        plainGlyphs(opt.font, opt.text, &plainWidth)) {
        const qreal ascent = plainFont_.ascent();
        const bool drawn =
            drawTextLine(painter, opt, style, plainWidth, std::ceil(ascent + plainFont_.descent()),
                         [&](QPointF topLeft) {
                             QGlyphRun run;
                             run.setRawFont(plainFont_);
                             // The run refers to these arrays without copying them, so they must
                             // stay unchanged until it is drawn. Glyphs are placed by their
                             // baseline, hence the ascent added to the top.
                             run.setRawData(glyphs_.data(), positions_.data(), int(glyphs_.size()));
                             painter->drawGlyphRun(QPointF(topLeft.x(), topLeft.y() + ascent), run);
                         });
        if (!drawn) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }

    // The text on one line, as wide as it is.
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(alignment);
    QTextLayout layout(opt.text, opt.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than an item, so the natural width is that of the whole text. If a second line can
    // still be created, the text holds a forced break and is left to the style.
    line.setLineWidth(qreal(std::numeric_limits<int>::max() / 256));
    line.setPosition(QPointF(0, 0));
    const bool oneLine = !layout.createLine().isValid();
    layout.endLayout();
    if (!oneLine || !drawTextLine(painter, opt, style, line.naturalTextWidth(), line.height(),
                                  [&](QPointF topLeft) { line.draw(painter, topLeft); }))
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

DayListView::DayListView(QWidget* parent) : QListView(parent) {
    // The view is made the delegate's parent because `setItemDelegate` doesn't take ownership.
    setItemDelegate(new DayListDelegate(this));
}

int DayListView::count() const {
    return model() ? model()->rowCount() : 0;
}

int DayListView::currentRow() const {
    return currentIndex().row();
}

// Does nothing until a model is set. A row outside the list gives an invalid index, which leaves
// no current line.
void DayListView::setCurrentRow(int row) {
    if (!model() || !selectionModel()) return;
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

// Reads the display text through the model, so a row line comes back as currently formatted; a row
// outside the list gives an empty text.
QString DayListView::lineText(int row) const {
    return model() ? model()->index(row, 0).data().toString() : QString();
}
