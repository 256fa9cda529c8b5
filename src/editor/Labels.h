#pragma once
// Product labels: a small label (88 x 54 mm, 1 mm from the left and top edges
// of the page) for a sale line, with the species, its scientific name,
// whether the fish was caught or farmed, the selling price per kilogram in
// large type, the catch zone, origin, fishing gear, size, physical state,
// processing, presentation, lot, an allergen notice and the treatment.
//
// The selling price and the treatment are written by the user into the
// comment box (field 33) as "price - treatment", for instance
// "10.00 - solfiti". Each label is one print job on the current printer.
//
// Printing a label leaves the document print offsets (PrintSideOffset,
// PrintTopOffset) as they were: the label has its own fixed placement.

#include "editor/EntryRules.h"

#include <QString>

class Edita;

// Every text of the label stands inside its cell of the frame. A text too
// long for its cell is wrapped, then printed smaller, down to this size
// (points): Arial's small letters are then about 0.9 mm high, the least a
// buyer reads on a label this small. A text too long even then is printed
// shortened ("…"; the catch zone after a whole entry of its list, its code
// whole). A label font set smaller than this is kept.
constexpr double LabelTextFloorPoints = 5.0;

// The comment split into the price text and the treatment text: without a
// "-" the price is the whole comment trimmed and the treatment
// " nessun trattamento"; otherwise the trimmed parts before and after the
// first "-" (the treatment may be empty).
struct LabelComment {
    QString price;
    QString treatment;
};
LabelComment SplitLabelComment(const QString& comment);

// A catch zone beginning with "A" (either case) marks a caught product; any
// other zone, the empty one included, a farmed one.
bool IsCaughtProduct(const QString& zone);

// "Prodotto PESCATO" or "prodotto ALLEVATO".
QString ProductKindTitle(const QString& zone);

// A code-list entry ("GNS Reti da posta") without its three-character code
// and blank: the text from its fifth character ("" for four or fewer).
QString CodeListDescription(const QString& entry);

// In the all-labels mode a row is printed when the price of its comment
// (SplitLabelComment), read as every sale number is read, is above zero:
// "10.00 - solfiti" and "0,80 - solfiti" are printed, "-solfiti",
// "solfiti" and "10 euro - solfiti" are not.
bool LabelRowPrintable(const QString& comment);

// Cuts a text into two printable lines for the current printer's font
// (widths in millimetres): a text narrower than the width stays whole;
// otherwise the blanks are visited from the left and the cut at a blank
// stands as soon as the first part is at least as wide as the width or the
// rest (rounded to a whole millimetre, halves to even) is narrower than it;
// when no blank stops the visit the cut at the last blank stands. A text
// with no blank is never cut. Nothing is cut inside a word, and a blank with
// no letter or digit before it (after a mark such as "#") is no cut.
void SplitTextToPrinterWidth(double width, const QString& text, QString& first, QString& rest);

// Prints the label of a sale line (the texts of the 35 entry boxes) on the
// current printer and ends the print job. Only texts that have a value are
// printed: no price without a price text, no allergen notice without an
// allergen named (other than "assenti"), no zone, origin, gear, size,
// state, processing, presentation or lot cell (caption included) without
// its value. Each text stands in its cell of the frame, its lines one line
// height apart (see LabelTextFloorPoints): the species in the top band, its
// scientific name below it there when it fits (else at the top of the block
// below), the product kind, the price and "/kg" in that block, the allergen
// notice and the treatment in the bottom band, the zone and each caption
// with its value in their cells of the right column. True when the printer
// took the label.
bool PrintProductLabel(const EntryBoxes& boxes);

// The editor's label of the line shown in its entry boxes: the label of the
// boxes as they stand, edits not yet stored included. The keep ticks of the
// lot and the price (Check4, Check9) are left as they are.
bool PrintProductLabel(Edita& editor);

// The editor's "Etichetta" button (Command45): with Check18 ticked and the
// all-labels question confirmed, the label of every row of the day whose
// comment is a positive number, each as its own job on the current printer,
// taken from the day's rows; the editor keeps what it shows (the boxes as
// typed, the row they name, the scroll bar, the ticks) and the box being
// typed in gets the focus back where the typing was. A label that does not
// print ends the run (the printer says why), and a run that prints none
// says why. Otherwise
// (Check18 unticked) the label of the line shown, after the printer chooser,
// when a line of the day list is selected and the comment holds a price
// (the text before its "-").
void PrintLabels(Edita& editor);
