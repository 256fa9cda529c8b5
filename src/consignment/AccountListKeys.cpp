/*
 * Turns F8, F9 and Esc into a row move that wraps round or a hide-or-close step, and leaves the
 * row change itself to the caller's `select`.
 */
#include "consignment/AccountListKeys.h"

#include "platform/Vb.h"

#include <QListWidget>

bool AccountListKeyDown(QWidget* window, QListWidget* list, QListWidget* preview,
                        const std::function<void(int)>& select, int keyCode) {
    switch (keyCode) {
    case plat::vbKeyF8: {
        list->setFocus();
        const int n = list->count();
        if (n == 0) return true;
        const int pos = list->currentRow();
        // No current row (-1) counts as the first one: with 5 rows, -1 and 0 both give 4, while 3
        // gives 2.
        select(pos <= 0 ? n - 1 : pos - 1);
        return true;
    }
    case plat::vbKeyF9: {
        const int n = list->count();
        if (n == 0) return true;
        const int pos = list->currentRow();
        // From no current row F9 starts at row 0; the last row, 4 of 5, also leads there.
        select(pos < 0 || pos >= n - 1 ? 0 : pos + 1);
        return true;
    }
    case plat::vbKeyEscape:
        if (preview->isVisible())
            preview->hide();
        else
            window->close();
        return true;
    default:
        return false;
    }
}
