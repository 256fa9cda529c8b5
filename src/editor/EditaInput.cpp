// The day-book editor's entry boxes at work: the entry chain, the keys and
// characters typed in the boxes, the drop-down lookup list, the mouse on the
// boxes and the fill-in of the customer, the species and the lot.

#include "editor/Edita.h"

#include "core/Globals.h"
#include "core/ScopedFlag.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/WindowHelpers.h"
#include "editor/EditorCommands.h"
#include "editor/EntryChain.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"
#include "store/RecordFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using namespace box;

bool on(short setting) {
    return setting == kTrue;
}

QChar decimalChar() {
    const QString sep = Vals().DecimalSeparator;
    return sep.isEmpty() ? plat::SystemDecimalChar() : sep.at(0);
}

// The box's own picker, run by a right click in it.
using PickerCommand = void (Edita::*)();
PickerCommand pickerOfBox(int k) {
    switch (k) {
    case Supplier:
        return &Edita::Command10_Click;
    case CustomerName:
        return &Edita::Command11_Click;
    case CustomerCode:
        return &Edita::Command23_Click;
    case Species:
        return &Edita::Command9_Click;
    case Zone:
        return &Edita::Command13_Click;
    case Origin:
        return &Edita::Command17_Click;
    case Lot:
        return &Edita::Command33_Click;
    case FishingGear:
        return &Edita::Command24_Click;
    case Size:
        return &Edita::Command34_Click;
    case PhysicalState:
        return &Edita::Command35_Click;
    case Processing:
        return &Edita::Command36_Click;
    case Presentation:
        return &Edita::Command37_Click;
    case FirstLanding:
        return &Edita::Command39_Click;
    default:
        return nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Events of the boxes and of the list

class EditaInputFilter : public QObject {
public:
    EditaInputFilter(Edita* editor) : QObject(editor), editor_(editor) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        for (int k = 0; k < box::Count; ++k)
            if (watched == editor_->Text1[size_t(k)]) return editor_->boxEvent(k, event);
        return editor_->listEvent(event);
    }

private:
    Edita* editor_;
};

void Edita::installInputHandling() {
    auto* filter = new EditaInputFilter(this);
    for (int k = 0; k < box::Count; ++k) {
        QLineEdit* b = Text1[size_t(k)];
        b->installEventFilter(filter);
        b->setMouseTracking(true);
        // The right button opens the box's picker instead of the edit menu.
        if (k != Comment) b->setContextMenuPolicy(Qt::NoContextMenu);
    }
    List1->installEventFilter(filter);
    List1->viewport()->installEventFilter(filter);
    List1->setContextMenuPolicy(Qt::NoContextMenu);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
}

bool Edita::boxEvent(int k, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        // The window active again (after a message, another window, a
        // print): the box has the focus back as it was, its text not
        // selected for the next key to replace.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
            if (isEnabled()) LastFocusedBox = k;
            return false;
        }
        boxEntered(k);
        return false;
    case QEvent::KeyPress: {
        // The box keys are typed into keeps its cursor where the typing goes.
        keyBox_ = k;
        boxKey_ = {event, static_cast<QKeyEvent*>(event)->timestamp(),
                   static_cast<QKeyEvent*>(event)->key()};
        auto* ke = static_cast<QKeyEvent*>(event);
        const int code = plat::VbKeyCode(ke->key(), ke->modifiers() & Qt::KeypadModifier);
        int shift = 0;
        if (ke->modifiers() & Qt::ShiftModifier) shift |= plat::vbShiftMask;
        if (ke->modifiers() & Qt::ControlModifier) shift |= plat::vbCtrlMask;
        if (ke->modifiers() & Qt::AltModifier) shift |= plat::vbAltMask;
        if (code != 0) Text1_KeyDown(k, code, shift);
        const QString text = ke->text();
        if (text.size() != 1 || !text.at(0).isPrint()) return false;
        QChar ch = text.at(0);
        if (Text1_KeyPress(k, ch)) return true;
        if (ch != text.at(0)) {
            Text1[size_t(k)]->insert(QString(ch));
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        Text1_MouseDown(k, button);
        return button == Qt::RightButton && k != Comment;
    }
    case QEvent::MouseButtonDblClick:
        Text1_DblClick(k);
        return false;
    case QEvent::MouseMove:
        Text1_MouseMove(k);
        return false;
    case QEvent::EnabledChange:
        showStartIfGrey(k);
        return false;
    default:
        return false;
    }
}

void Edita::boxEntered(int k) {
    // The agent has gone on to this box: the one left shows the start of
    // what was typed, as every box the agent is not typing in does. (A
    // button, the list or another window taking the focus for a moment
    // leaves the typing where it was.)
    keyBox_ = -1;
    if (changedSeparator_.box != k) changedSeparator_ = {};
    for (int j = 0; j < box::Count; ++j)
        if (j != k && Text1[size_t(j)]->cursorPosition() != 0)
            Text1[size_t(j)]->setCursorPosition(0);
    Text1_GotFocus(k);
}

void Edita::enterBox(int k) {
    QLineEdit* b = Text1[size_t(k)];
    b->setFocus(Qt::OtherFocusReason);
    // In a window that is not the active one yet (a window in front of it
    // closing) the box is not told it has the focus: what going on to it
    // does (its text selected for the next key, the list closed) is done
    // here, before the next key typed reaches it.
    if (focusWidget() == b && !b->hasFocus()) boxEntered(k);
}

void Edita::showStartIfGrey(int k) {
    QLineEdit* b = Text1[size_t(k)];
    if (!b->isEnabledTo(this) && b->cursorPosition() != 0) b->setCursorPosition(0);
}

void Edita::showStartUnlessTypedIn(int k) {
    QLineEdit* b = Text1[size_t(k)];
    // The box the agent types in keeps its cursor where the typing goes on
    // (the window's focus box, also while another window is active).
    if (b->isEnabledTo(this) && (b == b->window()->focusWidget() || k == keyBox_)) return;
    if (b->cursorPosition() != 0) b->setCursorPosition(0);
}

bool Edita::listEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int code = plat::VbKeyCode(ke->key(), ke->modifiers() & Qt::KeypadModifier);
        if (code != plat::vbKeyReturn && code != plat::vbKeyEscape) return false;
        List1_KeyDown(code, ke->modifiers() & Qt::ShiftModifier ? plat::vbShiftMask : 0);
        return true;
    }
    case QEvent::MouseButtonPress:
        // A right click hides the list; a left click only selects.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            List1->hide();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// The entry chain

bool Edita::skipTicked(int k) const {
    QCheckBox* skip = nullptr;
    switch (k) {
    case Supplier:
        skip = Check5;
        break;
    case CustomerName:
        skip = Check6;
        break;
    case CustomerCode:
        skip = Check7;
        break;
    case Species:
        skip = Check1;
        break;
    case Zone:
        skip = Check2;
        break;
    case Origin:
        skip = Check3;
        break;
    case FishingGear:
        skip = Check10;
        break;
    case Size:
        skip = Check11;
        break;
    case PhysicalState:
        skip = Check13;
        break;
    case Processing:
        skip = Check14;
        break;
    case Presentation:
        skip = Check15;
        break;
    case FirstLanding:
        skip = Check16;
        break;
    case Weight:
        skip = Check8;
        break;
    case Price:
        skip = Check9;
        break;
    case Lot:
        skip = Check4;
        break;
    default:
        break;
    }
    return skip && skip->isChecked();
}

void Edita::FocusNextField(int k) {
    const int target = NextFieldTarget(k, [this](int b) { return skipTicked(b); });
    if (target < 0) return;
    // One attempt: a box that cannot take the focus leaves it where it is.
    QLineEdit* b = Text1[size_t(target)];
    if (b->isEnabled() && b->isVisibleTo(this)) enterBox(target);
}

void Edita::FocusFirstEntryBox() {
    if (!isVisible() || !isEnabled()) return;
    // The editor is shown without being activated, so that it stays above
    // the day list: the first key typed must reach it all the same.
    raise();
    activateWindow();
    for (int k : EntryChainBoxes()) {
        QLineEdit* b = Text1[size_t(k)];
        if (skipTicked(k) || !b->isEnabled() || !b->isVisibleTo(this)) continue;
        FocusBox(k);
        return;
    }
}

void Edita::FocusBox(int k) {
    if (k < 0 || k >= box::Count) return;
    QLineEdit* b = Text1[size_t(k)];
    if (!b->isEnabled() || !b->isVisibleTo(this)) return;
    enterBox(k);
    SelectAllText(b);
}

void Edita::FocusPreviousField(int k) {
    const int target = PreviousFieldTarget(k, Text1[CustomerCode]->isEnabledTo(this));
    if (target < 0) return;
    QLineEdit* b = Text1[size_t(target)];
    if (b->isEnabled() && b->isVisibleTo(this)) enterBox(target);
}

QLineEdit* Edita::boxForStrayKey() {
    if (!loaded_ || closing_ || !isEnabled() || CommandRunning()) return nullptr;
    auto takes = [this](const QLineEdit* b) { return b->isEnabled() && b->isVisibleTo(this); };
    if (LastFocusedBox >= 0 && LastFocusedBox < box::Count && takes(Text1[size_t(LastFocusedBox)]))
        return Text1[size_t(LastFocusedBox)];
    for (int k : EntryChainBoxes())
        if (!skipTicked(k) && takes(Text1[size_t(k)])) return Text1[size_t(k)];
    return nullptr;
}

bool Edita::keyCameFromAControl(const QKeyEvent* e) const {
    // Only a key the window system sent to the window itself is stray: one
    // passed on by the program (held keys) went to a box first, and comes
    // up here from it.
    if (routingStrayKey_ || !e->spontaneous()) return true;
    // A key a box left (Enter, a function key) comes up here from it, as
    // does one a control with the focus left.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus)) return true;
    // The event a box was given, on its way up (an event's address alone is
    // no name: the next one is often made in the same place).
    return boxKey_.event == e && boxKey_.timestamp == e->timestamp() && boxKey_.key == e->key();
}

void Edita::keyPressEvent(QKeyEvent* e) {
    QLineEdit* to = keyCameFromAControl(e) ? nullptr : boxForStrayKey();
    if (!to) {
        Form::keyPressEvent(e);
        return;
    }
    const ScopedFlag routing(routingStrayKey_);
    enterBox(int(std::find(Text1.begin(), Text1.end(), to) - Text1.begin()));
    const std::unique_ptr<QKeyEvent> key(e->clone());
    QApplication::sendEvent(to, key.get());
    e->setAccepted(key->isAccepted());
}

void Edita::keyReleaseEvent(QKeyEvent* e) {
    if (QLineEdit* to = keyCameFromAControl(e) ? nullptr : boxForStrayKey()) {
        const ScopedFlag routing(routingStrayKey_);
        const std::unique_ptr<QKeyEvent> key(e->clone());
        QApplication::sendEvent(to, key.get());
        return;
    }
    Form::keyReleaseEvent(e);
}

void Edita::Text1_GotFocus(int k) {
    if (!isEnabled()) return;
    SelectAllText(Text1[size_t(k)]);
    Frame1->hide();
    List1->hide();
    LastFocusedBox = k;
    const SettingsRecord& s = Settings();
    if (on(s.MouseMode) && on(s.ShowKeypad) &&
        (k == Weight || k == Price || k == Vat || k == Packages))
        Frame1->show();
}

// ---------------------------------------------------------------------------
// Keys in the boxes

void Edita::Text1_KeyDown(int k, int keyCode, int shift) {
    if (k == Comment) return;
    EditorState& ed = EditorVals();

    // Enter in the packages box adds the row, even with the list shown. The
    // add puts the focus where typing goes on: the first box after a stored
    // line, the box its message names after a refused one.
    if (keyCode == plat::vbKeyReturn && k == Packages && Command5->isEnabledTo(this)) {
        Command5_Click();
        setEnabled(true);
        return;
    }
    if (!(shift & plat::vbShiftMask)) {
        if (keyCode == plat::vbKeyEscape) List1->hide();
        if (keyCode >= plat::vbKeyF2 && keyCode <= plat::vbKeyF9) return;
    }
    if (Command5->isEnabledTo(this)) ShowEntryStatus(QStringLiteral("NORMALE"));

    QLineEdit* b = Text1[size_t(k)];
    auto nextIndex = [this, k] {
        if (k + 1 >= box::Count) return;
        QLineEdit* next = Text1[size_t(k + 1)];
        if (next->isEnabled() && next->isVisibleTo(this)) enterBox(k + 1);
    };
    // Enter: the text completes the boxes it leads to, then the focus moves on.
    auto enter = [this, k, &nextIndex](EnterAction action, const QString& text) {
        switch (action) {
        case EnterAction::SupplierLot:
            SetLotFromSupplier(text);
            break;
        case EnterAction::CodeFromName:
            CustomerCodeFromName(text);
            break;
        case EnterAction::NameFromCode:
            CustomerNameFromCode(text);
            break;
        case EnterAction::SpeciesFields:
            FillSpeciesFields(text);
            break;
        case EnterAction::HideListStepForward:
            List1->hide();
            break;
        case EnterAction::StepForward:
            break;
        case EnterAction::NextIndex:
            nextIndex();
            return;
        case EnterAction::Nothing:
            return;
        }
        FocusNextField(k);
    };

    if (!List1->isHidden()) {
        if (List1->currentRow() < 0 && List1->count() > 0) List1->setCurrentRow(0);
        const QString entry = List1->currentItem() ? List1->currentItem()->text() : QString();
        if (keyCode == plat::vbKeyReturn) {
            if (List1->count() == 0) return;
            // Nothing matched, or nothing typed in a party's box: no value;
            // the box is emptied and keeps the focus, so the entry is typed
            // (again).
            if (IsNotFoundText(entry) || !TakesListEntry(k, b->text())) {
                b->clear();
                return;
            }
            // The box first takes the selected entry.
            const EnterAction action = EnterActionFor(k, true);
            if (action != EnterAction::NextIndex && action != EnterAction::Nothing)
                b->setText(entry);
            enter(action, entry);
        } else if (keyCode == plat::vbKeyUp || keyCode == plat::vbKeyDown) {
            if (List1->count() > 0) List1->setCurrentRow(0);
            List1->setFocus(Qt::OtherFocusReason);
        }
        return;
    }

    switch (keyCode) {
    case plat::vbKeyReturn:
        enter(EnterActionFor(k, false), b->text());
        break;
    case plat::vbKeyUp:
        FocusPreviousField(k);
        break;
    case plat::vbKeyDown:
        FocusNextField(k);
        break;
    case plat::vbKeyLeft:
    case plat::vbKeyRight:
        if (k == Weight || k == Price || k == Packages || k == Lot) {
            List1->hide();
        } else if (HasLookupList(k)) {
            // The whole list of the box, whatever the box holds. (A box
            // without a list of its own opens none.)
            ed.LookupListAll = true;
            ed.LookupListBox = k;
            OpenLookupList(k);
            ed.LookupListAll = false;
        }
        ed.LookupListBox = k;
        break;
    default:
        break;
    }
}

bool Edita::Text1_KeyPress(int k, QChar& ch) {
    if (k == Comment) return false;
    switch (FilterTypedChar(k, ch, Text1[size_t(k)]->text(), decimalChar())) {
    case TypedCharAction::Accept:
        return false;
    case TypedCharAction::Decimal: {
        const QLineEdit* b = Text1[size_t(k)];
        changedSeparator_ = {k, b->hasSelectedText() ? b->selectionStart() : b->cursorPosition(),
                             ch};
        ch = decimalChar();
        return false;
    }
    case TypedCharAction::AsTyped:
        restoreTypedSeparator(k);
        return false;
    case TypedCharAction::Refuse:
        return true;
    case TypedCharAction::CreditNote:
        creditNoteMinus();
        return true;
    }
    return false;
}

void Edita::restoreTypedSeparator(int k) {
    const ChangedSeparator changed = std::exchange(changedSeparator_, ChangedSeparator{});
    if (changed.box != k || changed.typed == decimalChar()) return;
    QLineEdit* b = Text1[size_t(k)];
    QString text = b->text();
    // Only while the box still holds that one decimal character where the
    // filter put it: a text written since is left alone.
    if (changed.at < 0 || changed.at >= text.size() || text.at(changed.at) != decimalChar() ||
        text.count(decimalChar()) != 1)
        return;
    // A selection the key replaces keeps its place: a key typed over the
    // whole text replaces it, separator and all.
    const int start = b->selectionStart(), length = int(b->selectedText().size());
    if (length > 0 && changed.at >= start && changed.at < start + length) return;
    text[changed.at] = changed.typed;
    const int cursor = b->cursorPosition();
    b->setText(text);
    if (length > 0)
        b->setSelection(cursor == start ? start + length : start,
                        cursor == start ? -length : length);
    else
        b->setCursorPosition(cursor);
}

void Edita::creditNoteMinus() {
    if (creditNoteOpen_) return;
    // The keys typed on are the credit note's: the window takes them, and
    // those typed once it has gone go where the focus then is.
    const plat::KeysHeld keys(plat::TypedAhead::IntoWhatOpens);
    creditNoteOpen_ = true;
    setEnabled(false);
    // A credit note of the day shown in the boxes is corrected with the
    // invoice it refers to; any other line is a new credit note.
    const int shown = boxesForNewLine_ ? 0 : ShownRowPosition();
    const bool shownNote =
        shown > 0 && IsCreditNotePrice(Data().DayBookTable.view(DayField::Price, shown));
    const bool confirmed = EditorHooks().showCreditNote(shownNote ? CreditNoteLine::ShownNote
                                                                  : CreditNoteLine::NewLine);
    setEnabled(true);
    // The credit note's amount, written without its sign, becomes negative:
    // the minus goes in front of it rather than replacing it.
    QLineEdit* price = Text1[Price];
    if (confirmed) {
        const QString amount = price->text().trimmed();
        if (!amount.startsWith(u'-')) price->setText(QStringLiteral("-") + amount);
    }
    if (price->isEnabled() && price->isVisibleTo(this)) price->setFocus(Qt::OtherFocusReason);
    creditNoteOpen_ = false;
}

// ---------------------------------------------------------------------------
// The drop-down lookup list

void Edita::OpenLookupList(int k) {
    if (k <= RowNumber || k == Comment || k > FirstLanding) return;
    if (k == Weight || k == Price || k == Packages) {
        ShowPriceComputation();
        return;
    }
    if (k == Species) Text1[SpeciesCode]->clear();
    if (const std::optional<LookupSource> source = LookupSourceOf(k, Text1[size_t(k)]->text()))
        FillLookupList(*source, k);
}

void Edita::FillLookupList(const LookupSource& source, int k) {
    if (k == RowNumber || k == Weight || k == Price || k == Vat || k == Lot) return;
    if (fillFlag_) return;
    ScopedFlag filling(fillFlag_);
    QLineEdit* b = Text1[size_t(k)];
    const bool all = EditorVals().LookupListAll;
    const QStringList entries = LookupEntries(source, b->text(), all);

    // The list in one go, under the box.
    List1->setUpdatesEnabled(false);
    List1->clear();
    List1->setGeometry(b->x(), b->y() + b->height(), b->width() * source.widthFactor,
                       plat::TwipsToPixels(1500));
    List1->addItems(entries);
    // Whole lines only: the design height, down to a multiple of a line.
    if (List1->count() > 0) {
        const int line = List1->sizeHintForRow(0);
        const int frame = 2 * List1->frameWidth();
        if (line > 0)
            List1->resize(List1->width(),
                          frame + line * std::max(1, (List1->height() - frame) / line));
    }
    const QString typed = all ? QString() : b->text().trimmed();
    if ((!typed.isEmpty() || source.anywhere) && List1->count() > 0)
        Label2->setText(List1->item(0)->text());
    if (List1->count() > 0) List1->setCurrentRow(0);
    List1->setUpdatesEnabled(true);
    List1->show();
    List1->raise();
}

QStringList Edita::LookupListEntries() const {
    QStringList out;
    out.reserve(List1->count());
    for (int i = 0; i < List1->count(); ++i)
        out.append(List1->item(i)->text());
    return out;
}

void Edita::List1_DblClick() {
    const int k = EditorVals().LookupListBox;
    if (k < 0 || k >= box::Count) return;
    const QString entry = List1->currentItem() ? List1->currentItem()->text() : QString();
    QLineEdit* b = Text1[size_t(k)];
    // Nothing matched: the marker is no value; the box is emptied and has
    // the focus back, so the entry is typed again.
    if (IsNotFoundText(entry)) {
        b->clear();
        if (b->isEnabled() && b->isVisibleTo(this)) b->setFocus(Qt::OtherFocusReason);
        return;
    }
    b->setText(entry);
    Text2->clear();
    List1->hide();
    List1->clear();
    auto focusBox = [this](int i) {
        QLineEdit* t = Text1[size_t(i)];
        if (t->isEnabled() && t->isVisibleTo(this)) t->setFocus(Qt::OtherFocusReason);
    };
    switch (k) {
    case Supplier:
        SetLotFromSupplier(entry);
        FocusNextField(Supplier);
        break;
    case CustomerName:
        CustomerCodeFromName(entry);
        FocusNextField(CustomerName);
        break;
    case CustomerCode:
        CustomerNameFromCode(entry);
        focusBox(CustomerCode);
        FocusNextField(CustomerCode);
        break;
    case Species:
        FillSpeciesFields(entry);
        focusBox(Species);
        FocusNextField(Species);
        break;
    case Zone:
    case FirstLanding:
        FocusNextField(k);
        break;
    case Origin:
    case FishingGear:
    case Presentation:
        focusBox(k);
        FocusNextField(k);
        break;
    default:
        if (k + 1 < box::Count) focusBox(k + 1);
        break;
    }
}

void Edita::List1_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyReturn) {
        if (List1->currentItem()) List1_DblClick();
    } else if (keyCode == plat::vbKeyEscape) {
        List1->hide();
    }
}

// ---------------------------------------------------------------------------
// Mouse on the boxes

void Edita::Text1_DblClick(int k) {
    QLineEdit* b = Text1[size_t(k)];
    switch (k) {
    case AccountDate:
        b->setText(Day().DayDateText);
        break;
    case AccountReference:
        b->setText(QStringLiteral("R.Fat NNNNN  - ") + Day().DayDateText);
        break;
    case Lot: {
        const QString prefix = on(Settings().AutoLots) ? Current().LookupResult : QString();
        b->setText(LotDoubleClickText(b->text(), prefix, Vals().Today));
        break;
    }
    case Allergens: {
        const QString next = NextAllergenText(b->text());
        if (next != b->text()) b->setText(next);
        break;
    }
    default:
        break;
    }
}

void Edita::Text1_MouseDown(int k, Qt::MouseButton button) {
    if (!isEnabled() || k == Comment) return;
    QLineEdit* b = Text1[size_t(k)];
    if (button == Qt::RightButton) {
        b->setEnabled(false);
        if (const PickerCommand picker = pickerOfBox(k)) (this->*picker)();
        plat::DoEvents();
        b->setEnabled(true);
    } else if (on(Settings().MouseMode)) {
        Text1_KeyDown(k, plat::vbKeyRight, 0);
    }
}

void Edita::Text1_MouseMove(int k) {
    QLineEdit* b = Text1[size_t(k)];
    switch (k) {
    case Weight:
    case Price:
    case Packages:
        ShowPriceComputation();
        break;
    case Lot:
        b->setToolTip(b->text());
        Label2->setText(b->text() + QStringLiteral(" -> doppio click per invertire la data"));
        break;
    case Comment:
        b->setToolTip(QStringLiteral("Commento di 250 caratteri"));
        Label2->setText(b->text());
        break;
    case FirstLanding:
        b->setToolTip(QStringLiteral("Primo Sbarco: ") + b->text());
        Label2->setText(QStringLiteral("Primo Sbarco: ") + b->text());
        break;
    default:
        b->setToolTip(b->text());
        Label2->setText(b->text());
        break;
    }
}

// ---------------------------------------------------------------------------
// Fill-in from the registries

void Edita::SetLotFromSupplier(const QString& supplierName) {
    if (!on(Settings().AutoLots)) return;
    const std::optional<QString> code = SupplierLotCodeFor(supplierName);
    if (!code) return;
    Current().LookupResult = *code;
    Text1[Lot]->setText(*code + Vals().LotDateText);
}

void Edita::CustomerCodeFromName(const QString& name) {
    if (codeFromNameFlag_) return;
    ScopedFlag looking(codeFromNameFlag_);
    if (const std::optional<QString> code = CustomerCodeForName(name))
        Text1[CustomerCode]->setText(*code);
}

void Edita::CustomerNameFromCode(const QString& code) {
    if (const std::optional<QString> name = CustomerNameForCode(code))
        Text1[CustomerName]->setText(*name);
}

void Edita::FillSpeciesFields(const QString& description) {
    for (int k : {SpeciesCode, LatinName, Family, CommonName, CommonCode, Fao})
        Text1[size_t(k)]->clear();
    const std::optional<SpeciesFill> f = SpeciesFillFor(description);
    if (!f) return;
    const std::pair<int, const QString*> writes[] = {{Vat, &f->vat},
                                                     {LatinName, &f->latinName},
                                                     {Family, &f->family},
                                                     {SpeciesCode, &f->oldCode},
                                                     {CommonName, &f->invoiceName},
                                                     {CommonCode, &f->numericCode},
                                                     {Fao, &f->fao}};
    for (const auto& [k, text] : writes) {
        Text1[size_t(k)]->setText(*text);
        Text1[size_t(k)]->repaint();
    }
}

void Edita::Command51_Click() {
    const std::optional<QString> code = CustomerCodeForCustomCode(Text2->text());
    if (!code) return;
    Text1[CustomerCode]->setText(*code);
    // The change of the box has listed the matching customers: the first is
    // taken as if chosen.
    if (!List1->isHidden()) {
        List1->setFocus(Qt::OtherFocusReason);
        List1_DblClick();
    }
}
