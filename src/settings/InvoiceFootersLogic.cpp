/*
 * Moves the footer lines of the four invoice layouts between the settings record, the window's
 * boxes and the settings keys. Two lookups, recordLines and lines, give the array of a layout on
 * either side, and the other functions loop over the layouts through them. The record sits in the
 * middle: storing fills it from the boxes first, and the keys are then built from it.
 */
#include "settings/InvoiceFootersLogic.h"

#include "core/Settings.h"
#include "platform/Vb.h"

namespace {

// Returns a reference into the live settings record, so assigning through it changes the settings
// at once. The arrays have 7 places and the lines use 1 to 6, while the boxes count from 0: box
// index 0 goes with record index 1, and 5 with 6.
std::array<QString, 7>& recordLines(FooterLayout layout) {
    SettingsRecord& s = Settings();
    switch (layout) {
    case FooterLayout::CustomA:
        return s.CustomFooterA;
    case FooterLayout::Generic:
        return s.GenericFooter;
    case FooterLayout::Complete:
        return s.CompleteFooter;
    case FooterLayout::CustomB:
        break;
    }
    return s.CustomFooterB;
}

const SettingFamily& footerKeys(FooterLayout layout) {
    switch (layout) {
    case FooterLayout::CustomA:
        return Ini::CustomFooterA;
    case FooterLayout::Generic:
        return Ini::GenericFooter;
    case FooterLayout::Complete:
        return Ini::CompleteFooter;
    case FooterLayout::CustomB:
        break;
    }
    return Ini::CustomFooterB;
}

constexpr FooterLayout kAllLayouts[] = {FooterLayout::CustomA, FooterLayout::Generic,
                                        FooterLayout::Complete, FooterLayout::CustomB};

} // namespace

FooterLines& InvoiceFooterBoxes::lines(FooterLayout layout) {
    switch (layout) {
    case FooterLayout::CustomA:
        return Text3;
    case FooterLayout::Generic:
        return Text1;
    case FooterLayout::Complete:
        return Text2;
    case FooterLayout::CustomB:
        break;
    }
    return Text4;
}

InvoiceFooterBoxes InvoiceFooterBoxesFromSettings() {
    InvoiceFooterBoxes b;
    for (FooterLayout layout : kAllLayouts)
        for (int k = 0; k < 6; ++k)
            b.lines(layout)[k] = recordLines(layout)[k + 1];
    return b;
}

FooterLines BuiltInFooterLines(FooterLayout layout) {
    FooterLines lines;
    switch (layout) {
    case FooterLayout::CustomA:
        for (int k = 0; k < 6; ++k)
            lines[k] = BuiltInFooterSentence(k + 1);
        break;
    case FooterLayout::Generic:
    case FooterLayout::Complete:
        // The same sentences without the blank that ends lines 2 to 4.
        for (int k = 0; k < 6; ++k)
            lines[k] = plat::RTrim(BuiltInFooterSentence(k + 1));
        break;
    case FooterLayout::CustomB:
        // This layout has three built-in lines. Indexes 3 to 5 stay empty, so its default command
        // also clears the last three boxes.
        lines[0] = QStringLiteral("Assolve gli obblighi di cui all'Art. 62,");
        lines[1] = QStringLiteral("Comma 1 del Decreto Legge 24 Gennaio 2012 n. 1.");
        lines[2] =
            QStringLiteral("convertito con modificazioni, della Legge 24 Marzo 2012. n. 27.");
        break;
    }
    return lines;
}

void SetFooterDefault(FooterLayout layout, InvoiceFooterBoxes& boxes) {
    const FooterLines lines = BuiltInFooterLines(layout);
    for (int k = 0; k < 6; ++k)
        recordLines(layout)[k + 1] = lines[k];
    boxes.lines(layout) = lines;
}

// Reads the record and not the boxes, so the record must be up to date before the call.
SettingKeys InvoiceFooterKeys() {
    SettingKeys keys;
    for (FooterLayout layout : {FooterLayout::Generic, FooterLayout::Complete,
                                FooterLayout::CustomA, FooterLayout::CustomB})
        for (int n = 1; n <= 6; ++n)
            keys.append({footerKeys(layout).name(n), recordLines(layout)[n]});
    return keys;
}

bool StoreInvoiceFooters(const InvoiceFooterBoxes& boxes, QString* failedKey) {
    // A copy is needed because lines() is not const and cannot be called on the const parameter.
    InvoiceFooterBoxes b = boxes;
    for (FooterLayout layout : {FooterLayout::Generic, FooterLayout::Complete,
                                FooterLayout::CustomA, FooterLayout::CustomB})
        for (int k = 0; k < 6; ++k)
            recordLines(layout)[k + 1] = CleanSettingText(b.lines(layout)[k]);
    // The record already holds the new lines here and keeps them even when the write fails.
    return WriteSettingKeys(InvoiceFooterKeys(), failedKey);
}
