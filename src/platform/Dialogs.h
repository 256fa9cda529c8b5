#pragma once
// Message boxes, input boxes and modal windows, with the VB button, icon and
// answer codes the program's texts are written for.
//
// Tests script the answers: DialogScript holds a queue of next answers and a
// log of everything shown. While scripting is active, a box with no scripted
// answer is reported to the unscripted handler (the test main fails the test)
// and answered with Cancel / an empty text.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace plat {

// Buttons, icons and default button, added together as in VB.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
};

// Answer codes.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// Shows a message box; returns the answer code. An empty title shows the
// program's name.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// How the agent took a refusal of what a key of theirs ended (a line).
enum class Refusal {
    // The message was answered (Return, Enter, Escape, Space or a click):
    // the agent has seen it.
    Seen,
    // The agent typed on without looking: a key was typed after the one
    // refused before the message had the keyboard, or the first key typed
    // into it was none of its answers. The message closes (or never opens)
    // and those keys wait, in order, for where the keyboard goes once the
    // caller has readied it: they are the next line's.
    TypedOn,
};
// Tells a refusal as MsgBox does, unless the agent types on (above). To be
// called while keys are held (KeysHeld). Tests script it as MsgBox, with
// vbTypedOn as the answer for an agent typing on.
Refusal MsgBoxUnlessTypedOn(const QString& prompt, int buttons = vbOKOnly,
                            const QString& title = QString());
// The scripted answer of MsgBoxUnlessTypedOn for an agent typing on.
constexpr int vbTypedOn = 1000;

// Shows an input box; returns the text typed, or "" after Cancel (as VB).
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// Shows a window modally and returns once it is hidden or closed. A QDialog
// runs exec(); any other widget runs a local event loop. The window belongs
// to the window the user works in (the active window; with none, the
// modal window open or the window kept above all others): a transient
// window for the window manager, kept above all others when its owner is,
// so it shows above it and the focus goes back to the owner when the window
// closes. Message and input boxes belong to that window the same way and
// open in front of it, active, with the focus on their default button or
// their text box.
//
// With ModalInput::PassedOn the other windows are not blocked but kept from
// input by the program: keys they receive until the window manager hands the
// keyboard to the new window (typed in the instant it opens) go on to its
// focus box in the order typed, where a blocked window would drop them.
// Their clicks, wheel, drops and close requests are ignored as a modal
// window has them ignored, and activating one of them hands the activation
// back. Keys passed on reach the focus box as keys: they are no shortcut
// of the window (its Alt+letter keys work once it has the keyboard).
enum class ModalInput { Blocked, PassedOn };
void ShowModal(QWidget* window, ModalInput input = ModalInput::Blocked);
// Whether `window` is shown modally now: by Qt, or by ShowModal in front of
// the other windows while keys are held or with its input passed on (not
// modal for Qt then, it is one all the same: Escape closes it).
bool ShownModally(const QWidget* window);

// Where the keys typed ahead of a window or a message go: the keys typed
// while the program works on a key, before what it opens is on the screen
// and has the keyboard.
enum class TypedAhead {
    // To what opens, in order, as if typed once it was there: the agent who
    // asks for a question or a window (save, delete, the credit-note window)
    // types its answer on.
    IntoWhatOpens,
    // After it: what opens (a notice, a refusal, a question about the line
    // just ended) waits for a key typed once it is on the screen, and the
    // keys typed before go where they go once it is answered: the agent who
    // ends a line types the next one on.
    AfterWhatOpens,
    // To a window that opens, as IntoWhatOpens; a message waits for a key
    // typed once it is on the screen, as AfterWhatOpens: the agent who
    // clicks a button types on for the window it opens, never to answer a
    // message the command raises.
    IntoTheWindowThatOpens,
};

// Keys held while the program works on a key: from the moment an object is
// made until the last one alive is gone, every key typed into the program's
// windows (a busy window, one that is closing, the window behind a message
// opening) is kept instead of being dropped or reaching a box the command
// is writing, and then passed on in the order typed to where the keyboard
// goes then (the focus box of the window worked in, or of a window the
// command opened). A message or input box opened meanwhile, and a window
// shown with ModalInput::PassedOn, take the keys typed into them; the keys
// typed into the other windows wait, or go to them, as the innermost
// object says (TypedAhead).
class KeysHeld {
public:
    explicit KeysHeld(TypedAhead ahead);
    ~KeysHeld();
    KeysHeld(const KeysHeld&) = delete;
    KeysHeld& operator=(const KeysHeld&) = delete;

    // The keys typed ahead and not yet passed on are dropped: what they
    // followed was refused, and they would land in its boxes. Those typed
    // after the last message answered meanwhile stay (LineKeysHeld.h).
    static void DropTypedAhead();
    // Keys typed and not yet passed on.
    static int Waiting();
    // The keys are seen here before the application's event filters put in
    // so far (the windows' key preview): called once, when the first of them
    // is put in, and never while an event is on its way.
    static void SeeKeysFirst();
    // A click on a push button of `window` holds the keys typed while the
    // button's command runs (TypedAhead::IntoTheWindowThatOpens), as a
    // command run by a key holds them: the keys typed before the click go
    // on first, those typed after it wait for what the command opens.
    static void HoldOnClicks(QWidget* window);
};

// A window of the program shown in front that closes: from the moment it
// starts closing, the keys typed are no longer its own (they wait while keys
// are held, as for the windows behind it). When it has the keyboard it hands
// it to the window it belongs to before it goes (handBack): that window is
// made the active one, and the keys typed meanwhile wait and then go there,
// in order, instead of reaching no window in the instant between the two.
class WindowClosing {
public:
    explicit WindowClosing(QWidget* window);
    ~WindowClosing();
    WindowClosing(const WindowClosing&) = delete;
    WindowClosing& operator=(const WindowClosing&) = delete;
    void handBack();

private:
    QWidget* window_;
};

// A window that gives its place to a window it opens (hidden while that one
// is shown). Hidden at once, it would leave the keyboard to no window until
// the window manager gives it to the next one, and the keys typed in that
// instant would reach no window: it is hidden only once another window of
// the program is the active one (at once when it is not the active one
// itself, or while dialogs are scripted). A window shown in front that it
// owns and that closes (WindowClosing::handBack) shows it again first, so
// that the keyboard goes straight back to it. ShowUncovered shows it again
// and ends the wait; call it on every way out of the command.
void HideOnceCovered(QWidget* window);
void ShowUncovered(QWidget* window);

// What a test sees of a shown box.
struct ShownBox {
    enum Kind { Message, Input, Modal } kind = Message;
    QString text;    // prompt, or the modal window's objectName
    QString title;   // as passed (empty when none)
    int buttons = 0; // MsgBox style
    QString defaultText;
};

class DialogScript {
public:
    // Turns scripting on (tests) or off (the real program).
    static void setActive(bool on);
    static bool active();

    static void answer(int code);                             // next MsgBox answer
    static void input(const QString& text);                   // next InputBox answer ("" = Cancel)
    static void modal(std::function<void(QWidget*)> handler); // next ShowModal
    // The next MsgBox or InputBox once the queued answers of its kind are
    // used is shown as the program shows it: the handler gets the box once it is shown and
    // in front (the message box or input dialog), and answers it as a user
    // would (a key, a click). A box it leaves open is answered Cancel.
    static void look(std::function<void(QWidget*)> handler);

    static const QList<ShownBox>& log();
    static QStringList messages(); // texts of the Message entries of the log
    static int pending();          // scripted answers not yet used
    static void clear();           // empties queues and log

    // Called for a box shown with no scripted answer.
    static void setUnscriptedHandler(std::function<void(const ShownBox&)> handler);
    // Called for every box as it is shown, before it is answered: a test
    // looks at what the program holds while the question is on screen.
    static void setShownHandler(std::function<void(const ShownBox&)> handler);
};

} // namespace plat
