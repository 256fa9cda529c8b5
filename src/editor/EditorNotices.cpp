/*
 * Builds the texts of the day's notices, keeps them in program state and shows them on a small
 * board beside the editor. The kept list is the only store: NoticeBoard has no copy, and refresh()
 * reads the list again and decides whether the board is seen. The board's own keep() and
 * clearAll() change the list and then refresh, while the free functions change the list alone, so
 * the board shows their change only at its next refresh. Events of the editor window, caught by a
 * filter, make the board follow it.
 */
#include "editor/EditorNotices.h"

#include "core/Globals.h"
#include "editor/SaleDocuments.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// The list carries the key of the day it belongs to, which is how a change of day is detected.
struct KeptNotices {
    QString dayKey;
    QList<DayNotice> list; // newest first
};

// The open day's notices; another day's are dropped.
QList<DayNotice>& keptOfOpenDay() {
    KeptNotices& kept = ProgramState<KeptNotices>();
    // The check is made at each access, so no other code has to announce a new day: the first read
    // or write after the change empties the list.
    if (kept.dayKey != Day().DayKey) {
        kept.dayKey = Day().DayKey;
        kept.list.clear();
    }
    return kept.list;
}

QString oneLine(QString text) {
    return text.replace(Vals().NewLine, QStringLiteral(" ")).simplified();
}

// Unlike oneLine, this keeps the breaks, as "\n", which the board's plain-text label shows as new
// lines.
QString withLineBreaks(QString text) {
    return text.replace(Vals().NewLine, QStringLiteral("\n"));
}

} // namespace

QString NoticeLineName(const EntryBoxes& b) {
    auto shown = [](const QString& text) {
        const QString t = text.simplified();
        return t.isEmpty() ? QStringLiteral("-") : t;
    };
    QString customer = b[box::CustomerName].simplified();
    const QString code = b[box::CustomerCode].simplified();
    // Name "Pescheria" with code "12" gives "Pescheria (12)"; a code alone stands in for the name,
    // and with neither `shown` puts "-".
    if (!code.isEmpty())
        customer = customer.isEmpty() ? code : customer + QStringLiteral(" (") + code + u')';
    return QStringLiteral("fornitore ") + shown(b[box::Supplier]) + QStringLiteral(", cliente ") +
           shown(customer) + QStringLiteral(", specie ") + shown(b[box::Species]) +
           QStringLiteral(", peso ") + shown(b[box::Weight]);
}

DayNotice StoredLineNotice(const TextRow& stored, const EntryBoxes& b,
                           const QStringList& printedBefore) {
    QStringList texts;
    // Building the notice also has an effect: every printed document the stored line joins is
    // marked to be printed again, before any text is put together.
    const QList<PrintedDocument> joined = JoinedPrintedDocuments(stored, printedBefore);
    for (const PrintedDocument& d : joined)
        MarkToPrintAgain(d.kind, d.party, d.named);
    if (!joined.isEmpty()) texts << JoinedPrintedDocumentsText(joined);
    texts << StoredLineNotices(b);
    DayNotice notice;
    for (const QString& t : std::as_const(texts))
        if (!t.trimmed().isEmpty())
            notice.text +=
                (notice.text.isEmpty() ? QString() : QStringLiteral("\n")) + withLineBreaks(t);
    if (notice.isEmpty()) return notice;
    // The heading is taken from the record as stored, not from the boxes in `b`. DayFieldOfBox
    // counts fields from 1, hence the minus one.
    EntryBoxes row;
    for (int k = 0; k < box::Count; ++k)
        row[size_t(k)] = stored.value(DayFieldOfBox(k) - 1);
    notice.line = QStringLiteral("riga ") + row[box::RowNumber].trimmed() + QStringLiteral(": ") +
                  NoticeLineName(row);
    return notice;
}

DayNotice RefusedLineNotice(const EntryBoxes& line, const QString& why) {
    return {QStringLiteral("Riga non registrata: ") + NoticeLineName(line), oneLine(why)};
}

QList<DayNotice> KeptDayNotices() {
    return keptOfOpenDay();
}

void KeepDayNotice(const DayNotice& notice) {
    if (!notice.isEmpty()) keptOfOpenDay().prepend(notice);
}

void ClearDayNotices() {
    keptOfOpenDay().clear();
}

QString DayNoticesText(const QList<DayNotice>& notices) {
    QStringList blocks;
    for (const DayNotice& n : notices)
        blocks << (n.line.isEmpty() ? n.text : n.line + u'\n' + n.text);
    return blocks.join(QStringLiteral("\n\n"));
}

// ---------------------------------------------------------------------------

NoticeBoard::NoticeBoard(QWidget* editor)
    : QFrame(editor, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowStaysOnTopHint),
      editor_(editor) {
    // The style sheet below selects the frame by this name; change both together or the colours
    // are lost.
    setObjectName(QStringLiteral("AvvisiDelGiorno"));
    // Named, so that no one takes it for one of the program's messages.
    setWindowTitle(QStringLiteral("Avvisi del giorno"));
    // The board can appear while the agent is typing, so showing it must not take the keyboard
    // from the editor. The window flags and the NoFocus policies serve the same end.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("#AvvisiDelGiorno { background: #fff3c4; border: 1px solid "
                                 "#d08a00; } #AvvisiDelGiorno QLabel { color: #8a1c00; "
                                 "background: transparent; }"));
    setToolTip(QStringLiteral("Clic qui o Ctrl+L quando gli avvisi sono stati letti"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("AvvisiTitolo"));
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    scroll_ = new QScrollArea(this);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget() below makes the scroll area its owner.
    text_ = new QLabel;
    text_->setObjectName(QStringLiteral("Avviso"));
    text_->setWordWrap(true);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Names typed by the agent may contain characters that look like markup; as plain text they
    // are shown as they are.
    text_->setTextFormat(Qt::PlainText);
    scroll_->setWidget(text_);
    layout->addWidget(heading_);
    layout->addWidget(scroll_, 1);
    // A click lands on the child under the mouse, so each surface is filtered as well as the
    // frame. The scroll bar is left out, so it can be used without clearing the notices.
    for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(heading_),
                       static_cast<QObject*>(scroll_->viewport()), static_cast<QObject*>(text_)})
        o->installEventFilter(this);
    editor_->installEventFilter(this);

    // The action belongs to the editor, not to the board: the board never has the focus, so a
    // window shortcut has to live where the keys arrive.
    clear_ = new QAction(QStringLiteral("Avvisi letti"), editor_);
    clear_->setObjectName(QStringLiteral("AvvisiLetti"));
    clear_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    clear_->setShortcutContext(Qt::WindowShortcut);
    editor_->addAction(clear_);
    connect(clear_, &QAction::triggered, this, [this] { clearAll(); });
    hide();
}

void NoticeBoard::keep(const DayNotice& notice) {
    if (notice.isEmpty()) return;
    KeepDayNotice(notice);
    refresh();
    QApplication::beep();
}

void NoticeBoard::refresh() {
    const QList<DayNotice> notices = KeptDayNotices();
    // With the editor hidden or minimized the board only hides; the notices stay kept and return
    // with the editor.
    if (notices.isEmpty() || !editor_->isVisible() || editor_->isMinimized()) {
        if (notices.isEmpty()) text_->clear();
        hide();
        return;
    }
    heading_->setText((notices.size() == 1
                           ? QStringLiteral("1 avviso da leggere")
                           : QStringLiteral("%1 avvisi da leggere").arg(notices.size())) +
                      QStringLiteral(" (clic qui o Ctrl+L quando letti)"));
    // The text must be set before place(), which measures it to choose a position and height. The
    // scroll then returns to the top, where the newest notice is.
    text_->setText(DayNoticesText(notices));
    place();
    scroll_->verticalScrollBar()->setValue(0);
    show();
    raise();
}

int NoticeBoard::neededHeight(int width) const {
    // Applies the style sheet and fonts first; the size hints could otherwise be those of an
    // unstyled board.
    ensurePolished();
    const QMargins frame = contentsMargins();
    const QMargins inner = layout()->contentsMargins();
    // The text wraps, so its height depends on the width left after the frame's and the layout's
    // margins.
    const int textWidth = width - frame.left() - frame.right() - inner.left() - inner.right();
    return frame.top() + frame.bottom() + inner.top() + inner.bottom() +
           heading_->sizeHint().height() + layout()->spacing() + text_->heightForWidth(textWidth);
}

void NoticeBoard::place() {
    // The frame geometry includes the title bar and borders, so the board does not cover them.
    const QRect editor = editor_->frameGeometry();
    const QScreen* screen = editor_->screen();
    const QRect room = screen ? screen->availableGeometry() : editor.adjusted(0, 0, 0, 400);
    // Where the board may stand, in the order the agent looks for it: below
    // the editor at its width, beside it at its height, above it.
    const int besideWidth = editor.width() * 3 / 4;
    // QRect::bottom() is the last row inside the rectangle: an editor ending at 599 in a room
    // ending at 1039 leaves 440 rows, starting at 600. The order is also relied on below, where
    // index 3 means "above".
    const QRect places[] = {
        QRect(editor.left(), editor.bottom() + 1, editor.width(), room.bottom() - editor.bottom()),
        QRect(editor.right() + 1, editor.top(),
              std::min(besideWidth, room.right() - editor.right()), editor.height()),
        QRect(editor.left() - std::min(besideWidth, editor.left() - room.left()), editor.top(),
              std::min(besideWidth, editor.left() - room.left()), editor.height()),
        QRect(editor.left(), room.top(), editor.width(), editor.top() - room.top()),
    };
    // The first where every notice fits whole; else the largest.
    const QRect* chosen = nullptr;
    // Places at most 80 wide, including those with no room at all beside the editor, are passed
    // over before any height is measured.
    for (const QRect& p : places)
        if (p.width() > 80 && neededHeight(p.width()) <= p.height()) {
            chosen = &p;
            break;
        }
    if (!chosen)
        chosen = &*std::max_element(
            std::begin(places), std::end(places), [](const QRect& a, const QRect& b) {
                return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
            });
    // No taller than the text needs and no taller than the place; what does not fit is reached by
    // scrolling.
    const int height = std::min(neededHeight(chosen->width()), chosen->height());
    // Above the editor the board stands on its top edge.
    const int top = chosen == &places[3] ? editor.top() - height : chosen->top();
    setGeometry(chosen->left(), top, chosen->width(), std::max(height, 40));
}

void NoticeBoard::clearAll() {
    ClearDayNotices();
    refresh();
}

// The editor's events are only observed and always go on to it; a mouse press on the board is
// consumed once it has cleared the notices.
bool NoticeBoard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // A move or resize leaves the notices as they are, so choosing the place again is
            // enough.
            if (isVisible()) place();
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            // Once the editor is where the window system put it.
            QTimer::singleShot(0, this, [this] { refresh(); });
            break;
        default:
            break;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        clearAll();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
