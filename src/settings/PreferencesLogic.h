#pragma once
// The operating options of the preferences window, without the window: what
// its boxes show, the built-in values of "Prede&finiti", and "&Applica" as a
// check-and-convert step (the boxes into a settings record) followed by a
// store step (the settings record and the settings file).
//
// Nothing is taken while a value is refused: the check step changes neither
// the settings record nor the file, it only corrects the boxes it names.

#include "core/Settings.h"
#include "settings/SettingsValues.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

// One on/off option: its check box, caption, the key written and the
// settings variable it shows. The thick-oval box "Grossa" is one of them
// (key "FlagSpessoreEllisse"; it also sets OvalLineWidth).
struct PreferenceOption {
    QString control;
    QString caption;
    QString key;
    short SettingsRecord::*variable;
};

// The 34 on/off options, in the order the window lists them.
const QList<PreferenceOption>& PreferenceOptions();

// Items of the window's lists.
QStringList FontSizeItems();          // Combo1
QStringList ExportSeparatorItems();   // Combo2
QStringList DayListViewItems();       // Combo3
QStringList ConsignmentLayoutItems(); // Combo4
QStringList NoteSignatureItems();     // Combo5
QStringList NoteLayoutItems();        // Combo6
// The font list List1 as the window opens.
QStringList StandardFontNames();

// What the controls hold. Positions of the lists count from 0; -1 is no item
// chosen (for Combo2, a typed text).
struct PreferencesBoxes {
    QMap<QString, bool> checks; // by control name ("Check1", "Check15a", ...)
    QString Text1;              // millimetres from the top
    QString Text2;              // first VAT rate
    QString Text3;              // millimetres from the side
    QString Text4;              // document font name
    QString Text5;              // second VAT rate
    QString Text6;              // additions between automatic saves
    QString Text7;              // stall number
    QString Text8;              // farmed text "C ="
    QString Text9;              // freshwater text "B ="
    QString Text10;             // third VAT rate
    QString Text11;             // first IBAN
    QString Text12;             // second IBAN
    QString Text13;             // approval mark "CEE"
    QString Text14;             // label text size
    QString Text15;             // list text size
    QString Text16;             // editor text size
    QString Text17;             // footer text of the printed consignment accounts
    QString Combo1;             // document font size (typed or chosen)
    int Combo2 = 0;             // export separator: 0 ";", 1 "TAB"
    QString Combo3;             // day-list view
    int Combo4 = 0;             // consignment-account layout
    int Combo5 = -1;            // signature of the day-book note
    int Combo6 = 0;             // day-book note layout
};

// The boxes as the window opens: the settings record, the stall number.
PreferencesBoxes PreferencesBoxesFromSettings();

// "Copia Nome Personalizzaro in Commento" can be chosen only with an agent
// code whose leading number is at least 5.
bool CopyCustomNameAllowed();

// "Prede&finiti": puts the built-in values into the boxes it concerns.
void SetPreferenceDefaults(PreferencesBoxes& boxes);

enum class PreferencesVerdict {
    Accepted,
    // "Numerazione Manuale" needs both consignment boxes: they have been
    // ticked; nothing taken.
    ConsignmentBoxesTicked,
    // A VAT rate below 0: its box shows the rate's default again; nothing
    // taken.
    NegativeRate,
    // Two VAT rates are equal (a sale line would fall into two VAT
    // classes); nothing taken.
    EqualRates,
};

// The settings chosen in the boxes.
struct PreferencesChoice {
    SettingsRecord record;
    QString stallNumber;
    // The freshwater or farmed text changed (letter case aside).
    bool restartNeeded = false;
};

// Checks and converts the boxes into `choice` (from the current settings
// record). Corrects the boxes as the window then shows them (defaults put
// back into empty B and C boxes, rate boxes trimmed, consignment boxes
// ticked or unticked by their rules). Changes neither the settings record
// nor the settings file.
PreferencesVerdict ConvertPreferences(PreferencesBoxes& boxes, PreferencesChoice& choice);

// The keys "&Applica" writes, in order, with their texts.
SettingKeys PreferenceKeys(const PreferencesChoice& choice);

// Puts the choice into the settings record and the stall number, then writes
// the keys. False (with the key that failed) when the file cannot be written.
bool StorePreferences(const PreferencesChoice& choice, QString* failedKey = nullptr);

// The text of the restart warning.
QString RestartWarningText();
// The text shown when two VAT rates are equal.
QString EqualRatesText();

// Brings the open windows in line with the settings record: the day list's
// font size (ListaVoci and Titoli), and on the day-book editor (found by its
// controls' names; nothing happens without an editor) the buttons and boxes
// the options show or hide, its scroll bar and its consignment boxes.
void ApplyPreferencesToDayList();
void ApplyPreferencesToEditor(QWidget* editor);
