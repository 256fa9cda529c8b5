#include "editor/EditorKeys.h"

#include "platform/Vb.h"

namespace {

using plat::TypedAhead;

struct EditorKeyRule {
    EditorKeyState state;
    int key;
    EditorKeyCommand command;
    std::optional<TypedAhead> typedAfter;
};

// The keys that open a window hold the keys typed after them for that
// window, never for a message it (or the command) raises. The add, the
// modify, the delete and the save hold their own: a line ends there, or
// they ask a question the agent answers.
constexpr auto kWindow = TypedAhead::IntoTheWindowThatOpens;
constexpr EditorKeyState kTyping = EditorKeyState::Typing;
constexpr EditorKeyState kOpening = EditorKeyState::CreditNoteWindowOpening;

// clang-format off
constexpr EditorKeyRule kRules[] = {
    // state   key                   command                                 keys typed after it
    {kTyping,  plat::vbKeyPageUp,   EditorKeyCommand::SwitchCustomerBox,    std::nullopt},
    {kTyping,  plat::vbKeyPageDown, EditorKeyCommand::SwitchCustomerBox,    std::nullopt},
    {kTyping,  plat::vbKeyF1,       EditorKeyCommand::ZoneMapMediterranean, kWindow},
    {kTyping,  plat::vbKeyF2,       EditorKeyCommand::Accounts,             kWindow},
    {kTyping,  plat::vbKeyF3,       EditorKeyCommand::Delete,               std::nullopt},
    {kTyping,  plat::vbKeyF4,       EditorKeyCommand::Modify,               std::nullopt},
    {kTyping,  plat::vbKeyF5,       EditorKeyCommand::Add,                  std::nullopt},
    {kTyping,  plat::vbKeyF6,       EditorKeyCommand::Documents,            kWindow},
    {kTyping,  plat::vbKeyF7,       EditorKeyCommand::Save,                 std::nullopt},
    {kTyping,  plat::vbKeyF8,       EditorKeyCommand::NextRow,              kWindow},
    {kTyping,  plat::vbKeyF9,       EditorKeyCommand::PreviousRow,          kWindow},
    {kTyping,  plat::vbKeyF11,      EditorKeyCommand::ZoneMapWorld,         kWindow},
    {kTyping,  plat::vbKeyF12,      EditorKeyCommand::MainWindow,           kWindow},
    // While the credit-note window opens every key is the window's: no
    // key is a command of the editor's.
};
// clang-format on

} // namespace

EditorKeyRoute RouteEditorKey(EditorKeyState state, int vbKeyCode, int shift) {
    if (state == kOpening) return {};
    for (const EditorKeyRule& rule : kRules) {
        if (rule.state != state || rule.key != vbKeyCode) continue;
        // F1 with Shift is the help's, not the map's.
        if (rule.command == EditorKeyCommand::ZoneMapMediterranean && shift != 0) return {};
        return {rule.command, rule.typedAfter};
    }
    return {};
}
