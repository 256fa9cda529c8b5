/*
 * Holds the one state both choosers share and registers the reset that empties it.
 */
#include "start/Choosers.h"

namespace {

ChooserState gChoosers;

void resetChoosers() {
    gChoosers = ChooserState{};
}

const bool registered = (registerStateReset(&resetChoosers), true);

} // namespace

ChooserState& Choosers() {
    (void)registered;
    return gChoosers;
}
