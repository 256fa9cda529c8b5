#pragma once
// What a command that ends a line (the editor's add) needs of the keys held
// while it works (KeysHeld in Dialogs.h): the agent types the next line on
// without looking, so what the command has to tell goes where it takes no
// key, and the keys dropped with a refused line are only those typed before
// the agent answered the refusal.

#include <QStringList>

namespace plat {

// A message that only tells (an OK box) raised while an object lives is not
// shown, where it would take the keys typed for the next line, but kept, in
// order, for the notice area of the window worked in (texts()). A question,
// which needs an answer, is shown as ever. Nested, the innermost keeps them.
class MessagesAsNotices {
public:
    MessagesAsNotices();
    ~MessagesAsNotices();
    MessagesAsNotices(const MessagesAsNotices&) = delete;
    MessagesAsNotices& operator=(const MessagesAsNotices&) = delete;
    const QStringList& texts() const { return texts_; }
    // The innermost one alive keeps `text`; false when none is alive.
    static bool Keep(const QString& text);

private:
    MessagesAsNotices* outer_ = nullptr;
    QStringList texts_;
};

// The keys typed ahead and not yet passed on that were typed before the
// last message answered while keys are held (all of them when none was) are
// dropped: what they followed was refused, and they would land in its
// boxes. The keys typed after the answer are the correction the agent types
// on at once: they stay. Returns how many key presses were dropped.
int DropKeysTypedBeforeTheAnswer();

} // namespace plat
