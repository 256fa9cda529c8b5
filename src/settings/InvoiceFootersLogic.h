#pragma once
// The six footer lines of each of the four graphic invoice layouts, without
// the window: what the boxes show, the built-in lines of the default
// commands, and "&Applica".

#include "settings/SettingsValues.h"

#include <QString>

#include <array>

enum class FooterLayout {
    CustomA,  // "Fattura Personalizzata 1": Text3, keys Testo_Fattura_Gra_1..6
    Generic,  // "Fattura Grafica (generica)": Text1, keys Testo_Fattura_1..6
    Complete, // "Fattura Completa": Text2, keys Testo_Fattura_Completa_1..6
    CustomB,  // "Fattura Personalizzata 2": Text4, keys Testo_Fattura_Gra2_1..6
};

using FooterLines = std::array<QString, 6>; // line k + 1 at index k

// The four groups of boxes, by layout.
struct InvoiceFooterBoxes {
    FooterLines Text1; // generic
    FooterLines Text2; // complete
    FooterLines Text3; // custom 1
    FooterLines Text4; // custom 2
    FooterLines& lines(FooterLayout layout);
};

// The boxes as the window opens: the 24 lines of the settings record.
InvoiceFooterBoxes InvoiceFooterBoxesFromSettings();

// The built-in lines of a layout's default command.
FooterLines BuiltInFooterLines(FooterLayout layout);

// A default command: the layout's lines in the settings record become its
// built-in lines at once (used by invoices printed afterwards in this run,
// reaching the file only with "&Applica"); its boxes show them. The other
// layouts are not touched.
void SetFooterDefault(FooterLayout layout, InvoiceFooterBoxes& boxes);

// The 24 keys "&Applica" writes, in order, from the settings record.
SettingKeys InvoiceFooterKeys();

// "&Applica": the settings record takes the 24 lines of the boxes (a TAB, CR
// or LF becomes a blank), then the keys are written. False (with the key that
// failed) when the file cannot be written.
bool StoreInvoiceFooters(const InvoiceFooterBoxes& boxes, QString* failedKey = nullptr);
