/*
 * Turns text colour codes into colours and applies a chosen set of colours to the day list.
 * StoreListColours checks the ranges, fills the settings record, recolours the list and its title,
 * and writes the keys last, so after a failed write the new colours remain in use.
 */
#include "settings/ListColoursLogic.h"

#include "core/Settings.h"
#include "store/ListSink.h"

#include <QColor>

QColor PreviewTextColour(int code) {
    switch (code) {
    case 1:
        return QColor(255, 255, 255);
    case 3:
        return QColor(0, 0, 255);
    case 4:
        return QColor(255, 255, 0);
    // Code 2 arrives here, together with any unknown code.
    default:
        return QColor(0, 0, 0);
    }
}

QColor AppliedTextColour(int code) {
    if (code == 3) return QColor(0, 205, 255);
    return PreviewTextColour(code);
}

// Codes 1 to 4 pass unchanged; 0 or 7 gives 1.
int TextColourOption(int code) {
    return code >= 1 && code <= 4 ? code : 1;
}

ListColourChoice DefaultListColours() {
    return ListColourChoice{1, 125, 125, 125};
}

SettingKeys ListColourKeys(const ListColourChoice& c) {
    return {{Ini::ListTextColour.name(), QString::number(c.textCode)},
            {Ini::ListBackColour1.name(), QString::number(c.red)},
            {Ini::ListBackColour2.name(), QString::number(c.green)},
            {Ini::ListBackColour3.name(), QString::number(c.blue)}};
}

void ColourDayList(const QColor& text, const QColor& background) {
    for (ListSink* sink : {Sinks().dayList, Sinks().dayListTitle})
        sink->setColours(text, background);
}

bool StoreListColours(const ListColourChoice& c, QString* failedKey) {
    auto component = [](int v) { return v >= 0 && v <= 255; };
    if (c.textCode < 1 || c.textCode > 4 || !component(c.red) || !component(c.green) ||
        !component(c.blue)) {
        // An empty key tells the caller that the values were refused, as opposed to a key that
        // could not be written.
        if (failedKey) failedKey->clear();
        return false;
    }
    SettingsRecord& s = Settings();
    s.ListTextColour = short(c.textCode);
    s.ListBackColour1 = short(c.red);
    s.ListBackColour2 = short(c.green);
    s.ListBackColour3 = short(c.blue);
    ColourDayList(AppliedTextColour(c.textCode), QColor(c.red, c.green, c.blue));
    return WriteSettingKeys(ListColourKeys(c), failedKey);
}
