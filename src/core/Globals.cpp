/*
 * Holds one instance of each program-wide state struct behind an accessor; a reset assigns fresh
 * defaults to each, restores the settings, then runs the resets that modules registered.
 */
#include "core/Globals.h"

#include "core/Settings.h"

#include <vector>

namespace {
ProgramValues gVals;
FilePaths gPaths;
ChosenDay gDay;
FirmIdentity gFirm;
LastNumbers gNumbers;
DataTables gData;
WindowModes gModes;

// Function-local, so a module may register during static initialisation, whatever order the files
// are initialised in.
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> r;
    return r;
}
} // namespace

ProgramValues& Vals() {
    return gVals;
}
FilePaths& Paths() {
    return gPaths;
}
ChosenDay& Day() {
    return gDay;
}
FirmIdentity& Firm() {
    return gFirm;
}
LastNumbers& Numbers() {
    return gNumbers;
}
DataTables& Data() {
    return gData;
}
WindowModes& Modes() {
    return gModes;
}

// A function registered twice is kept once.
void registerStateReset(void (*reset)()) {
    for (auto* r : resets())
        if (r == reset) return;
    resets().push_back(reset);
}

void resetProgramState() {
    gVals = ProgramValues{};
    gPaths = FilePaths{};
    gDay = ChosenDay{};
    gFirm = FirmIdentity{};
    gNumbers = LastNumbers{};
    gData = DataTables{};
    gModes = WindowModes{};
    resetSettings();
    for (auto* r : resets())
        r();
}
