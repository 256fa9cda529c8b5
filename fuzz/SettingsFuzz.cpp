// The settings file: load, write back the values the program keeps as read
// (footers, stall number), load, write back.
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"

namespace {

void loadAndWriteBack() {
    plat::DialogScript::input(QStringLiteral("01")); // the stall number, when asked for
    LoadHeaderSettings();
    LoadSettings();
    plat::DialogScript::clear();
    const SettingsRecord& s = Settings();
    for (int n = 1; n <= 6; ++n) {
        WriteSetting(QStringLiteral("Testo_Fattura_%1").arg(n), s.GenericFooter[n]);
        WriteSetting(QStringLiteral("Testo_Fattura_Completa_%1").arg(n), s.CompleteFooter[n]);
    }
    WriteSetting(QStringLiteral("nposteggio"), Firm().StallNumber);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataFile(
        "settings", data, size, [] { return Paths().SettingsFilePath; }, &loadAndWriteBack);
    return 0;
}
