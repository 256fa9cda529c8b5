#pragma once
// The keys both consignment windows give their account list.

#include <functional>

class QListWidget;
class QWidget;

// F8: focus to the list, the previous entry (the last one from the first);
// F9: the next entry (the first one from the last), the focus stays; Esc:
// hides the preview list when it is shown, else closes the window. True
// when the key was one of these. `select` selects a row of the list.
bool AccountListKeyDown(QWidget* window, QListWidget* list, QListWidget* preview,
                        const std::function<void(int)>& select, int keyCode);
