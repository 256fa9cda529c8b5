#pragma once
// The colours of the day list: text colour codes 1 white, 2 black, 3 blue,
// 4 yellow, and a background mixed from red, green and blue (0..255 each).

#include "settings/SettingsValues.h"

#include <QColor>

// The text colour of a code in the preview of the colours window (and of the
// day list when a day is opened).
QColor PreviewTextColour(int code);
// The text colour the day list takes when the colours are applied ("Blu"
// is a lighter blue there).
QColor AppliedTextColour(int code);

// The option chosen when the window opens: the code 1..4, any other code
// "Bianco" (1).
int TextColourOption(int code);

// The colours chosen in the window.
struct ListColourChoice {
    int textCode = 2; // 1..4
    int red = 125, green = 125, blue = 125;
};

// "Default": white text on grey.
ListColourChoice DefaultListColours();

// The keys "Applica" writes, in order: ColoreTesto, Colore1, Colore2, Colore3.
SettingKeys ListColourKeys(const ListColourChoice& choice);

// Puts the choice into the settings record, colours the day list (ListaVoci
// and its title line Titoli) and writes the keys. A code outside 1..4 or a
// component outside 0..255 is refused (false, nothing changed). False with
// the failed key when the file cannot be written.
bool StoreListColours(const ListColourChoice& choice, QString* failedKey = nullptr);

// Colours the day list and its title line.
void ColourDayList(const QColor& text, const QColor& background);
