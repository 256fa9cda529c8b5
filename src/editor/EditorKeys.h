#pragma once
// Where a key typed in the editor goes, by the editor's own state rather
// than by where the window system has put the keyboard in the instant a
// window opens or closes. One table holds the rules: for a state and a key,
// the command the key runs, and where the keys typed after it, while the
// command works, go. Every key then goes on to the box that has the focus
// (a command's key does nothing there).

#include "platform/Dialogs.h"

#include <QString>

#include <functional>
#include <optional>

// The editor's state as far as its keys are concerned.
enum class EditorKeyState {
    // The agent types a line; a key may run a command.
    Typing,
    // The credit-note window is opening over the editor: every key typed is
    // that window's (or, once it has gone, the price box's).
    CreditNoteWindowOpening,
};

// The editor's commands run by a key.
enum class EditorKeyCommand {
    None,
    SwitchCustomerBox,    // PageUp, PageDown
    Delete,               // F3
    Modify,               // F4
    Add,                  // F5
    Save,                 // F7
    ZoneMapMediterranean, // F1
    NextRow,              // F8
    PreviousRow,          // F9
    ZoneMapWorld,         // F11
    MainWindow,           // F12
    Accounts,             // F2
    Documents,            // F6
};

struct EditorKeyRoute {
    EditorKeyCommand command = EditorKeyCommand::None;
    // Where the keys typed while the command works go; none: the command
    // holds them itself (a line ends there, or a question of its own) or
    // runs too briefly to need it.
    std::optional<plat::TypedAhead> typedAfter;
};

// The route of a key (a VB key code) in `state`. A key of no rule goes to
// the box that has the focus.
[[nodiscard]] EditorKeyRoute RouteEditorKey(EditorKeyState state, int vbKeyCode, int shift);

// The keys the agent types on after ending a line are the next line's: they
// go to its boxes once the line is stored, or, when the line is refused,
// those typed before the refusal was answered are dropped with it (the
// agent had not seen it) and `tell` gets a notice saying how many, unless
// the agent typed on past the refusal (then they are the next line's as
// well). The keys typed after the answer are the correction's: they stay.
class LineKeys {
public:
    explicit LineKeys(std::function<void(const QString&)> tell)
        : held_(plat::TypedAhead::AfterWhatOpens), tell_(std::move(tell)) {}
    ~LineKeys();
    LineKeys(const LineKeys&) = delete;
    LineKeys& operator=(const LineKeys&) = delete;
    // The line is stored: the keys go on.
    void stored() { kept_ = true; }
    // The line was refused and the agent typed on: the keys go on too.
    void passOn() { kept_ = true; }

private:
    plat::KeysHeld held_;
    std::function<void(const QString&)> tell_;
    bool kept_ = false;
};

// The notice of `count` keys dropped with a refused line.
QString DroppedKeysText(int count);
