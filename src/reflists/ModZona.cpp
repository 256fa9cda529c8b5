/*
 * Edits the zone table Data().Zones through two text boxes and a stepper whose value is the table
 * row, counted from 1. Moving the stepper selects the matching line in Zona's list box and shows
 * that row's two fields. Adding, changing and deleting write the table in memory first, then call
 * SaveZoneList and LoadZoneList in that order, and then show the current row again. The list box
 * belongs to Zona and is reached through TheForm, so both windows share one selection.
 */
#include "reflists/ModZona.h"

#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "reflists/ReflistState.h"
#include "reflists/Zona.h"
#include "store/EditorBoxes.h"
#include "store/FormBusy.h"
#include "store/RecordFields.h"
#include "store/Zones.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// Used when a zone is added; Command3_Click stores the box text as typed instead. A number longer
// than two digits keeps its digits, so "123" stays "123".
QString NewZoneText(const QString& text) {
    double value = 0;
    if (plat::IsNumeric(text) && plat::ToDouble(text, &value))
        return plat::Format(value, QStringLiteral("00"));
    return text;
}

ModZona::ModZona() {
    setObjectName(QStringLiteral("ModZona"));
    setWindowTitle(QStringLiteral("Modifica Zona"));
    setFixedSize(plat::TwipsToPixels(8220), plat::TwipsToPixels(2430));

    addEntryBox(0, 210, 510, 4755);
    addEntryBox(1, 4980, 510, 2985);
    Label1[0]->move(plat::TwipsToPixels(210), plat::TwipsToPixels(180));
    Label1[1]->move(plat::TwipsToPixels(4980), plat::TwipsToPixels(180));
    Command5 = addButton(QStringLiteral("Command5"), QStringLiteral("&Elimina"), 210, 1020, 1575,
                         555, [this] { Command5_Click(); });
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Aggiugi &Nuovo"), 1980, 1020,
                         1575, 555, [this] { Command2_Click(); });
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("&Modifica"), 3750, 1020, 1575,
                         555, [this] { Command3_Click(); });
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Chiudi"), 6270, 1050, 1695,
                         555, [this] { close(); });
    addStepper(210, 1710, 7755, 435);
    for (QLineEdit* box : Text1)
        box->installEventFilter(this);

    // Load: the position control on the zone chosen in the list.
    QListWidget* list = TheForm<Zona>().ListaZona;
    // Read before SetupStepper, because a stepper change runs ShowZoneRecord, which selects a line
    // itself and would hide that nothing had been selected.
    const bool hadSelection = list->currentRow() >= 0;
    SetupStepper(list->count(), Reflists().SelectedZoneIndex);
    // Comes after SetupStepper so that it has the last word over hs1_Change, which enables the
    // button whenever the list has lines.
    Command3->setEnabled(hadSelection);
    Label1[0]->setText(QStringLiteral("Codice - Zona di Cattura"));
    Label1[1]->setText(QStringLiteral("Denominazione della Zona"));
    CenterForm(this);
}

// The list line and the table row are range-checked separately, since the two can differ in
// length. A stepper value outside the table empties both boxes.
void ModZona::ShowZoneRecord() {
    const int v = hs1->value();
    QListWidget* list = TheForm<Zona>().ListaZona;
    if (LineOfRow(v) < list->count()) list->setCurrentRow(LineOfRow(v));
    const TextTable& zones = Data().Zones;
    const bool there = v >= 1 && v <= zones.rowCount();
    Text1[0]->setText(there ? zones.at(ZoneField::Zone, v) : QString());
    Text1[1]->setText(there ? zones.at(ZoneField::FaoArea, v) : QString());
}

void ModZona::hs1_Change() {
    ShowZoneRecord();
    if (TheForm<Zona>().ListaZona->count() >= 1) Command3->setEnabled(true);
}

bool ModZona::CheckZoneFields() {
    bool incomplete = false;
    for (QLineEdit* box : Text1) {
        box->setText(plat::Trim(box->text()));
        // The loop runs on after an empty box, so the other box is trimmed too; the callers store
        // the box texts without trimming them again.
        if (box->text().isEmpty()) incomplete = true;
    }
    return incomplete;
}

void ModZona::Command2_Click() {
    if (refuseIncomplete(CheckZoneFields())) return;
    TextTable& zones = Data().Zones;
    // Widens a table that has too few fields, keeping its row count, so that both field writes
    // below have a place to go.
    if (zones.fieldCount() < ZoneField::Count) zones.resize(ZoneField::Count, zones.rowCount());
    // Rows count from 1, so a table of 12 rows gets its new zone in row 13.
    const int n = zones.rowCount() + 1;
    zones.resizeRows(n);
    hs1->setMaximum(n);
    zones(ZoneField::Zone, n) = NewZoneText(Text1[0]->text());
    zones(ZoneField::FaoArea, n) = Text1[1]->text();
    TheForm<Zona>().ListaZona->addItem(zones(ZoneField::Zone, n) + QStringLiteral(" - ") +
                                       zones(ZoneField::FaoArea, n));
    Command3->setEnabled(true);
    SaveZoneList();
    LoadZoneList();
    ShowZoneRecord();
}

void ModZona::Command3_Click() {
    if (refuseIncomplete(CheckZoneFields())) return;
    const int v = hs1->value();
    TextTable& zones = Data().Zones;
    // Keeps the writes below inside the table, for instance when it is empty.
    if (v < 1 || v > zones.rowCount()) return;
    zones(ZoneField::Zone, v) = Text1[0]->text();
    zones(ZoneField::FaoArea, v) = Text1[1]->text();
    SaveZoneList();
    LoadZoneList();
    ShowZoneRecord();
}

// Deletion empties the row's two fields instead of moving the later rows up; saving and loading
// then close the gap. The save must therefore come after the clearing and before the load.
void ModZona::Command5_Click() {
    const int p = hs1->value();
    TextTable& zones = Data().Zones;
    // The range is tested first, so the confirmation text is built only from a row that exists.
    if (p < 1 || p > zones.rowCount() ||
        !ConfirmDeletion(zones(ZoneField::Zone, p).trimmed() + QStringLiteral(" - ") +
                         zones(ZoneField::FaoArea, p).trimmed()))
        return;
    // Paired with the call at the end of the method; an early return added in between would skip
    // that one.
    SetFormBusy(this, false);
    if (p >= 1 && p <= zones.rowCount()) {
        zones(ZoneField::Zone, p).clear();
        zones(ZoneField::FaoArea, p).clear();
    }
    QListWidget* list = TheForm<Zona>().ListaZona;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    if (LineOfRow(p) < list->count()) delete list->takeItem(LineOfRow(p));
    setStepperMaximumQuietly(std::max(1, hs1->maximum() - 1)); // the position is set again below
    Text1[0]->clear();
    Text1[1]->clear();
    SaveZoneList(); // the emptied row is left out
    LoadZoneList();
    // Without the blocker, the new maximum and value could each run hs1_Change; the record is
    // shown once below instead. Deleting row 5 of 5 leaves 4 lines, so the value becomes min(5, 4)
    // = 4. An empty list still gives 1.
    const QSignalBlocker block(hs1);
    hs1->setMaximum(std::max(1, list->count()));
    hs1->setValue(std::min(p, hs1->maximum()));
    ShowZoneRecord();
    SetFormBusy(this, true);
}

// Only the second box reacts. "10" becomes "20", and any other text, including "20" and an empty
// one, becomes "10".
void ModZona::Text1_DblClick(int index) {
    if (index != 1) return;
    Text1[1]->setText(Text1[1]->text().compare(QLatin1String("10"), Qt::CaseInsensitive) == 0
                          ? QStringLiteral("20")
                          : QStringLiteral("10"));
}

bool ModZona::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < int(Text1.size()); ++i) {
        if (watched != Text1[i]) continue;
        if (event->type() == QEvent::MouseButtonDblClick) {
            Text1_DblClick(i);
            // Consuming the double click keeps the line edit from also selecting a word.
            return true;
        }
    }
    if (enterMovesFocus(watched, event, 2)) return true; // from one box to the other
    return ListEditorForm::eventFilter(watched, event);
}
