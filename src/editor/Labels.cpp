#include "editor/Labels.h"

#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "editor/Edita.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "store/ListSink.h"
#include "store/SaleNumbers.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString kLabelFont = QStringLiteral("Arial");

// The label's frame: outer frame, right column, top band, the four middle
// cells of the right column, bottom band. Page millimetres: the label lies
// 1 mm from the left and top edges, whatever offsets the documents use.
struct Rect {
    double x, y, w, h;
};
constexpr Rect kFrame[] = {
    {1, 1, 88, 54},  {46, 1, 43, 54}, {1, 1, 88, 9},   {46, 10, 43, 9},
    {46, 19, 43, 9}, {46, 28, 43, 9}, {46, 37, 43, 9}, {1, 46, 88, 9},
};

void printAt(double x, double y, double size, bool bold, const QString& text) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.setFontSize(size);
    p.setFontBold(bold);
    p.Print(text);
}

bool hasWordCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Two code-list descriptions of one cell: both joined by " , ", or the one
// that has a value.
QString pairOf(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return a + b;
    return a + QStringLiteral(" , ") + b;
}

// The boxes of day-book row n, as the editor shows them.
EntryBoxes boxesOfRow(int n) {
    const TextTable& t = Data().DayBookTable;
    EntryBoxes b;
    for (int k = 0; k < box::Count && DayFieldOfBox(k) <= t.fieldCount(); ++k)
        b[size_t(k)] = t(DayFieldOfBox(k), n);
    return b;
}

// The entry box the agent was typing in and where, given back when the
// label command ends: the button pressed, the messages and the editor
// disabled while the labels print all take the focus from it, and typing
// on must go on where it stopped, not replace the box's text.
class TypingPlace {
public:
    explicit TypingPlace(Edita& editor) : editor_(editor) {
        const int k = editor.LastFocusedBox;
        if (k < 0 || k >= box::Count) return;
        box_ = editor.Text1[size_t(k)];
        cursor_ = box_->cursorPosition();
    }
    TypingPlace(const TypingPlace&) = delete;
    TypingPlace& operator=(const TypingPlace&) = delete;
    ~TypingPlace() {
        if (!box_ || !editor_.isEnabled() || !box_->isEnabled() || !box_->isVisible()) return;
        box_->setFocus(Qt::OtherFocusReason);
        box_->deselect();
        box_->setCursorPosition(cursor_);
    }

private:
    Edita& editor_;
    QLineEdit* box_ = nullptr;
    int cursor_ = 0;
};

// The catch zone's text in the right column's top cell (x 46 to 89, y 1 to
// 10): 1 mm from the frame on the left and right, its lines one line height
// apart, from y 2 or higher up when the lines need it, the last one ending
// clear of the cell's bottom edge.
constexpr double kZoneX = 47;
constexpr double kZoneWidth = 89 - kZoneX - 1;
constexpr double kZoneTop = 2;
constexpr double kZoneHighestTop = 1.3;
constexpr double kZoneBottom = 9.8;

// The zone's lines at one size: the first line's top, and each line with
// its weight.
struct ZoneLines {
    double size = 0;
    double lineHeight = 0;
    double top = kZoneTop;
    QStringList lines;
    QList<bool> bold;
};

// The zone's text wrapped to the cell's width at `size`, bold; nothing when
// its lines do not fit the cell's height.
std::optional<ZoneLines> wrapZone(const QString& text, double size) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontSize(size);
    p.setFontBold(true);
    const FittedText fitted = FitTextToWidth(text, kZoneWidth, std::numeric_limits<int>::max());
    const double height = fitted.lineHeight * double(fitted.lines.size());
    if (kZoneHighestTop + height > kZoneBottom) return std::nullopt;
    ZoneLines z;
    z.size = fitted.fontSize;
    z.lineHeight = fitted.lineHeight;
    z.top = std::min(kZoneTop, kZoneBottom - height);
    z.lines = fitted.lines;
    z.bold = QList<bool>(fitted.lines.size(), true);
    return z;
}

// The sizes tried, the label's own first, then half a point smaller each
// time down to `floor`.
QList<double> zoneSizes(double start, double floor) {
    QList<double> sizes{start};
    for (double size = std::ceil(start * 2 - 1) / 2; size > floor; size -= 0.5)
        sizes.append(size);
    if (start > floor) sizes.append(floor);
    return sizes;
}

// How the zone is laid out: a farmed product's zone that fits one line (at
// FittedTextFloorPoints or more) goes under a plain "FAO"; any other zone
// follows "FAO: ", wrapped. The largest
// size whose lines fit the cell, not below a size a buyer still reads
// (LabelTextFloorPoints, or the label's own size when it is smaller). A zone
// too long for the cell even then is cut after the last whole entry of its
// list (else word, else character) that lets it fit, and ends with "…": its
// code, which names the area, is at the front and stays.
ZoneLines layOutZone(const QString& zoneText, double labelSize) {
    plat::Printer& p = plat::CurrentPrinter();
    const QString zone = zoneText.trimmed();
    const double floor = std::min(labelSize, LabelTextFloorPoints);
    const QList<double> sizes = zoneSizes(labelSize, floor);
    if (!IsCaughtProduct(zone)) {
        for (double size : sizes) {
            if (size < FittedTextFloorPoints && size < labelSize) break;
            p.setFontSize(size);
            p.setFontBold(true);
            if (p.TextWidth(zone) > kZoneWidth) continue;
            const double lineHeight = p.TextHeight(QStringLiteral("Ag"));
            if (kZoneTop + 2 * lineHeight > kZoneBottom) continue;
            return ZoneLines{
                size, lineHeight, kZoneTop, {QStringLiteral("FAO"), zone}, {false, true}};
        }
    }
    const QString text = QStringLiteral("FAO: ") + zone;
    for (double size : sizes)
        if (std::optional<ZoneLines> z = wrapZone(text, size)) return *z;
    // Cut points from the longest text down: after an entry of the list,
    // then at a blank, then anywhere.
    const QString ellipsis = QStringLiteral("…");
    for (const QString& mark : {QStringLiteral(","), QStringLiteral(" "), QString()}) {
        for (int cut = int(text.size()) - 1; cut > 0; --cut) {
            if (!mark.isEmpty() && text.mid(cut, mark.size()) != mark) continue;
            const QString head = text.left(cut).trimmed();
            if (head.isEmpty() || (!mark.isEmpty() && head.endsWith(u','))) continue;
            if (std::optional<ZoneLines> z = wrapZone(head + ellipsis, floor)) return *z;
        }
    }
    return wrapZone(ellipsis, floor).value_or(ZoneLines{});
}

void printZone(const QString& zone, double labelSize) {
    if (plat::Trim(zone).isEmpty()) return;
    const ZoneLines z = layOutZone(zone, labelSize);
    for (int i = 0; i < z.lines.size(); ++i)
        printAt(kZoneX, z.top + z.lineHeight * i, z.size, z.bold[i], z.lines[i]);
}

// ---- texts fitted into the cells of the frame --------------------------------

// Where the texts of a cell may stand: from `left` to `right`, the first
// line's top at `top`, or higher up to `highest` when the lines need it, the
// last line ending above `bottom`.
struct Room {
    double left, right, highest, top, bottom;
};

// The texts of the left column start 2 mm from the frame, those of the
// right column 1 mm from its line; every text ends 1 mm before the line on
// its right.
constexpr double kLeftX = 3;
constexpr double kLeftRight = 45;
constexpr double kRightX = 47;
constexpr double kColumnRight = 88;
// The price in large type may come closer to the column's line.
constexpr double kPriceRight = 45.5;

// A 9 mm cell of the frame whose top line is at `cellTop`: its first line
// 1 mm below that line, as high as 0.3 mm below it when the lines need the
// room, the last line ending 0.2 mm above the cell's bottom line.
Room cellRoom(double left, double right, double cellTop) {
    return {left, right, cellTop + 0.3, cellTop + 1, cellTop + 8.8};
}

// A text of a cell, on as many lines as it needs, at `size` when the cell
// has room.
struct CellText {
    QString text;
    double size;
    bool bold;
};

struct CellLine {
    double y;
    double size;
    bool bold;
    QString text;
};

// The lines of a text at the printer's current font, no wider than `width`:
// the two lines of SplitTextToPrinterWidth when both fit, else as many as
// the text needs, each broken at the last blank that fits.
QStringList wrapToWidth(const QString& text, double width) {
    const plat::Printer& p = plat::CurrentPrinter();
    QString first, rest;
    SplitTextToPrinterWidth(width, text, first, rest);
    if (p.TextWidth(first) <= width && p.TextWidth(rest) <= width)
        return rest.isEmpty() ? QStringList{first} : QStringList{first, rest};
    return FitTextToWidth(text, width, std::numeric_limits<int>::max()).lines;
}

bool hasWordWiderThan(const QString& text, double width) {
    const plat::Printer& p = plat::CurrentPrinter();
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& w) { return p.TextWidth(w) > width; });
}

// The texts one under another in the room, each line one line height below
// the one before: wrapped at blanks at their own sizes when that fits; else
// all of them half a point smaller at a time, none below the smallest size a
// buyer reads (LabelTextFloorPoints, or a text's own size when it is
// smaller); at that size a word wider than the room is broken, and lines
// that still do not fit are left out, the last one kept ending with "…".
QList<CellLine> fitInRoom(const Room& room, const QList<CellText>& texts) {
    plat::Printer& p = plat::CurrentPrinter();
    const double width = room.right - room.left;
    for (int step = 0;; ++step) {
        bool atFloor = true;
        bool wordTooWide = false;
        QList<CellLine> lines;
        QList<double> heights;
        double height = 0;
        for (const CellText& t : texts) {
            const double floor = std::min(t.size, LabelTextFloorPoints);
            const double size = std::max(floor, t.size - 0.5 * step);
            if (size > floor) atFloor = false;
            p.setFontSize(size);
            p.setFontBold(t.bold);
            const double lineHeight = p.TextHeight(QStringLiteral("Ag"));
            wordTooWide = wordTooWide || hasWordWiderThan(t.text, width);
            for (const QString& line : wrapToWidth(t.text, width)) {
                lines.append({0, size, t.bold, line});
                heights.append(lineHeight);
                height += lineHeight;
            }
        }
        const bool fits = height <= room.bottom - room.highest && !wordTooWide;
        if (!fits && !atFloor) continue;
        double y = std::max(room.highest, std::min(room.top, room.bottom - height));
        QList<CellLine> placed;
        for (int i = 0; i < lines.size(); ++i) {
            if (y + heights[i] > room.bottom + 1e-9) {
                // Out of room even at the smallest size: the last line kept
                // says that the text goes on.
                if (!placed.isEmpty()) {
                    CellLine& last = placed.last();
                    p.setFontSize(last.size);
                    p.setFontBold(last.bold);
                    const QString ellipsis = QStringLiteral("…");
                    QString head = last.text;
                    while (!head.isEmpty() && p.TextWidth(head + ellipsis) > width)
                        head.chop(1);
                    last.text = head.trimmed() + ellipsis;
                }
                break;
            }
            lines[i].y = y;
            placed.append(lines[i]);
            y += heights[i];
        }
        return placed;
    }
}

void printLines(double x, const QList<CellLine>& lines) {
    for (const CellLine& l : lines)
        printAt(x, l.y, l.size, l.bold, l.text);
}

double bottomOf(const QList<CellLine>& lines, double otherwise) {
    if (lines.isEmpty()) return otherwise;
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontSize(lines.last().size);
    p.setFontBold(lines.last().bold);
    return lines.last().y + p.TextHeight(QStringLiteral("Ag"));
}

// The left column: the species in the top band, with its scientific name
// below it when that fits there in its size on one line (else at the top of
// the block below the band); caught or farmed; the price in large type with
// "/kg" right-aligned below it.
void printLeftColumn(const EntryBoxes& b, const QString& zone, const QString& price) {
    plat::Printer& p = plat::CurrentPrinter();
    const Room band{kLeftX, kLeftRight, 1, 1, 9.8};
    const QList<CellLine> species = fitInRoom(band, {{plat::Trim(b[box::Species]), 12, true}});
    printLines(kLeftX, species);

    const QString latin = b[box::LatinName];
    const double speciesBottom = bottomOf(species, band.top);
    p.setFontSize(8);
    p.setFontBold(false);
    const double latinHeight = p.TextHeight(QStringLiteral("Ag"));
    const bool latinInBand =
        p.TextWidth(latin) <= kLeftRight - kLeftX && speciesBottom + latinHeight <= band.bottom;
    double kindTop = 13;
    if (latinInBand) {
        printAt(kLeftX, std::max(speciesBottom, std::min(7.0, band.bottom - latinHeight)), 8, false,
                latin);
    } else {
        // Above the product kind, which keeps its place when it can.
        p.setFontSize(12);
        const double kindRoom = 19 - p.TextHeight(QStringLiteral("Ag"));
        const QList<CellLine> lines =
            fitInRoom({kLeftX, kLeftRight, 10.3, 10.3, kindRoom}, {{latin, 8, false}});
        printLines(kLeftX, lines);
        kindTop = std::max(kindTop, bottomOf(lines, kindTop));
    }
    printLines(kLeftX, fitInRoom({kLeftX, kLeftRight, kindTop, kindTop, 19},
                                 {{ProductKindTitle(zone), 12, false}}));

    if (price.isEmpty()) return;
    p.setFontSize(36);
    p.setFontBold(true);
    const double priceBottom = 19 + p.TextHeight(QStringLiteral("Ag"));
    const QList<CellLine> priceLines = fitInRoom({kLeftX, kPriceRight, 19, 19, priceBottom},
                                                 {{QStringLiteral("€ ") + price, 36, true}});
    printLines(kLeftX, priceLines);
    // "/kg" right-aligned under the price, as large as the room left
    // above the bottom band allows.
    p.setFontSize(32);
    p.setFontBold(true);
    const double belowPrice = 20 + p.TextHeight(price);
    const double perKgTop = std::max(belowPrice, bottomOf(priceLines, 19));
    for (const CellLine& l : fitInRoom({kLeftX, kLeftRight, perKgTop, perKgTop, 45.8},
                                       {{QStringLiteral("/kg"), 32, true}})) {
        p.setFontSize(l.size);
        p.setFontBold(true);
        printAt(kLeftRight - p.TextWidth(l.text), l.y, l.size, true, l.text);
    }
}

} // namespace

LabelComment SplitLabelComment(const QString& comment) {
    const int dash = comment.indexOf(QLatin1Char('-'));
    if (dash < 0) return {plat::Trim(comment), QStringLiteral(" nessun trattamento")};
    return {plat::Trim(comment.left(dash)), plat::Trim(comment.mid(dash + 1))};
}

bool IsCaughtProduct(const QString& zone) {
    return zone.startsWith(QLatin1Char('A'), Qt::CaseInsensitive);
}

QString ProductKindTitle(const QString& zone) {
    return IsCaughtProduct(zone) ? QStringLiteral("Prodotto PESCATO")
                                 : QStringLiteral("prodotto ALLEVATO");
}

QString CodeListDescription(const QString& entry) {
    return entry.size() > 4 ? entry.mid(4) : QString();
}

bool LabelRowPrintable(const QString& comment) {
    return SaleNumberOr0(SplitLabelComment(comment).price) > 0;
}

void SplitTextToPrinterWidth(double width, const QString& text, QString& first, QString& rest) {
    const plat::Printer& p = plat::CurrentPrinter();
    const QString whole = text; // first or rest may be the caller's text itself
    if (p.TextWidth(whole) < width) {
        first = whole;
        rest.clear();
        return;
    }
    bool cut = false;
    for (int i = 0; i < whole.size(); ++i) {
        if (whole.at(i) != QLatin1Char(' ')) continue;
        // A mark ("#", "*") stays with the word after it.
        if (!hasWordCharacter(whole.left(i))) continue;
        first = whole.left(i);
        rest = whole.mid(i + 1);
        cut = true;
        if (p.TextWidth(first) >= width || plat::RoundHalfEven(p.TextWidth(rest)) < width) return;
    }
    if (!cut) {
        first = whole;
        rest.clear();
    }
}

bool PrintProductLabel(const EntryBoxes& b) {
    plat::NameDocuments(plat::DocKind::Labels, b[box::RowNumber], b[box::CustomerName],
                        Day().DayKey);
    plat::Printer& p = plat::CurrentPrinter();
    InitPrinterPage();
    const double labelSize = Settings().LabelFontSize;
    p.setFontName(kLabelFont);
    p.setFontSize(labelSize);

    const QString zone = b[box::Zone];
    const LabelComment comment = SplitLabelComment(b[box::Comment]);

    for (const Rect& r : kFrame)
        DrawBoxAt(r.x, r.y, r.w, r.h, plat::vbBlack, 1, 0);

    printLeftColumn(b, zone, comment.price);

    // The allergen notice, when an allergen is named, and the treatment, in
    // the bottom band's left cell.
    QList<CellText> bottom;
    const QString allergens = plat::Trim(b[box::Allergens]);
    if (!allergens.isEmpty() && plat::CompareText(allergens, QStringLiteral("assenti")) != 0)
        bottom.append({QStringLiteral("* Il prodotto è un allergene"), labelSize, true});
    if (!plat::Trim(comment.treatment).isEmpty())
        bottom.append({QStringLiteral("# trattato con ") + comment.treatment, labelSize, true});
    // One line stands at y 49, clear of where the notice goes; more lines
    // start higher.
    printLines(kLeftX, fitInRoom({kLeftX, kLeftRight, 46.3, 49, 54.8}, bottom));

    // The catch zone, in the right column's top cell.
    printZone(zone, labelSize);

    // The right column: caption and value in each cell; a cell with no value
    // stays empty.
    auto description = [&b](int k) { return plat::Trim(CodeListDescription(b[k])); };
    const struct {
        double top;
        QString caption, value;
    } cells[] = {
        {10, QStringLiteral("Provenienza:"), plat::Trim(b[box::Origin])},
        {19, QStringLiteral("Attrezzo di pesca:"), description(box::FishingGear)},
        {28, QStringLiteral("Pezzatura e Stato Fisico:"),
         pairOf(description(box::Size), description(box::PhysicalState))},
        {37, QStringLiteral("Lavorazione e Preparazione:"),
         pairOf(description(box::Processing), description(box::Presentation))},
        {46, QStringLiteral("Lotto:"), plat::Trim(b[box::Lot])},
    };
    for (const auto& cell : cells) {
        if (cell.value.isEmpty()) continue;
        printLines(kRightX,
                   fitInRoom(cellRoom(kRightX, kColumnRight, cell.top),
                             {{cell.caption, labelSize, false}, {cell.value, labelSize, true}}));
    }

    return p.EndDoc();
}

bool PrintProductLabel(Edita& editor) {
    // The keep ticks stay as the agent set them: a label is no reason to
    // give the next sale this line's price and lot.
    return PrintProductLabel(editor.Boxes());
}

void PrintLabels(Edita& editor) {
    const TypingPlace typing(editor);
    if (editor.Check18->isChecked()) {
        Vals().MsgAnswer =
            short(plat::MsgBox(QStringLiteral("OK per stampare tutte le etichette con il prezzo di "
                                              "acquisto..."),
                               plat::vbOKCancel | plat::vbInformation));
        if (Vals().MsgAnswer == plat::vbOK) {
            // The labels are printed from the day's rows, not by walking the
            // editor through them: the line the agent is typing, the row
            // shown and the ticks are there as they were when the labels are
            // done.
            editor.setEnabled(false);
            const int rows = Data().DayBookTable.rowCount();
            int printed = 0;
            bool failed = false;
            for (int n = 1; n <= rows && !failed; ++n) {
                const EntryBoxes row = boxesOfRow(n);
                if (!LabelRowPrintable(row[box::Comment])) continue;
                // A label that did not print ends the run: the printer said
                // why, and the rest would fail the same way.
                failed = !PrintProductLabel(row);
                if (!failed) ++printed;
            }
            editor.setVisible(true);
            editor.setEnabled(true);
            // None printed and nothing said yet: say why.
            if (printed == 0 && !failed)
                plat::MsgBox(rows == 0 || editor.DayIsEmpty()
                                 ? QStringLiteral("Nessuna etichetta stampata: la giornata "
                                                  "non ha righe.")
                                 : QStringLiteral("Nessuna etichetta stampata: nessuna riga "
                                                  "ha il prezzo di vendita nel Commento "
                                                  "(per esempio 10.00 - solfiti)."),
                             plat::vbOKOnly | plat::vbExclamation);
            return;
        }
    }

    // One label, of the line shown.
    editor.Check18->setChecked(false);
    if (Sinks().dayList->selected() < 0) {
        plat::MsgBox(QStringLiteral("Selezionare la riga sulla lista..(Hai salvato?)"),
                     plat::vbOKOnly | plat::vbExclamation);
        editor.setVisible(true);
        return;
    }
    // A label without a price is said before the printer is asked for; the
    // chooser closed with Escape or its frame prints nothing.
    if (SplitLabelComment(editor.Text1[box::Comment]->text()).price.isEmpty())
        plat::MsgBox(QStringLiteral("Manca il prezzo di vendita..."),
                     plat::vbOKOnly | plat::vbExclamation);
    else if (ChoosePrinterToPrint())
        PrintProductLabel(editor);
    editor.setVisible(true);
}
