#include "editor/EditorKeys.h"

#include "editor/Edita.h"
#include "editor/EditorCommands.h"

#include "platform/LineKeysHeld.h"
#include "platform/Vb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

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

LineKeys::~LineKeys() {
    if (kept_) return;
    const int dropped = plat::DropKeysTypedBeforeTheAnswer();
    if (dropped > 0 && tell_) tell_(DroppedKeysText(dropped));
}

QString DroppedKeysText(int count) {
    return count == 1 ? QStringLiteral("1 tasto battuto prima della risposta al messaggio non è "
                                       "stato usato")
                      : QStringLiteral("%1 tasti battuti prima della risposta al messaggio non "
                                       "sono stati usati")
                            .arg(count);
}

// The editor's window keys (seen before its boxes): the command of the
// key's rule runs, holding the keys typed meanwhile as the rule says.
bool Edita::Form_KeyDown(int keyCode, int shift) {
    const EditorKeyRoute route = RouteEditorKey(
        creditNoteOpen_ ? EditorKeyState::CreditNoteWindowOpening : EditorKeyState::Typing, keyCode,
        shift);
    std::optional<plat::KeysHeld> keys;
    if (route.typedAfter) keys.emplace(*route.typedAfter);
    switch (route.command) {
    case EditorKeyCommand::None:
        break;
    case EditorKeyCommand::SwitchCustomerBox:
        if (Text1[box::CustomerName]->isEnabledTo(this) ==
            Text1[box::CustomerCode]->isEnabledTo(this)) {
            Check6->setChecked(true);
        } else if (Check6->isChecked()) {
            Check7->setChecked(true);
            Text1[box::CustomerName]->setFocus();
        } else {
            Check6->setChecked(true);
            Text1[box::CustomerCode]->setFocus();
        }
        break;
    case EditorKeyCommand::Delete:
        Command6_Click();
        break;
    case EditorKeyCommand::Modify:
        if (Command2->isEnabledTo(this)) Command2_Click();
        break;
    case EditorKeyCommand::Add:
        Command5_Click();
        break;
    case EditorKeyCommand::Save:
        Command20_Click();
        break;
    case EditorKeyCommand::ZoneMapMediterranean:
        EditorHooks().showZoneMap(EditorZoneMap::Mediterranean);
        break;
    case EditorKeyCommand::NextRow:
        Command15_Click();
        break;
    case EditorKeyCommand::PreviousRow:
        Command14_Click();
        break;
    case EditorKeyCommand::ZoneMapWorld:
        EditorHooks().showZoneMap(EditorZoneMap::World);
        break;
    case EditorKeyCommand::MainWindow:
        MenuUndo_Click();
        break;
    case EditorKeyCommand::Accounts:
        Command16_Click();
        break;
    case EditorKeyCommand::Documents:
        Command21_Click();
        break;
    }
    return false; // the key goes on to the focused box
}
