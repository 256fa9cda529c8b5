/*
 * Builds the reference lists as plain text lines first and prints them afterwards. The two line
 * builders only read the paths and tables held in memory, so their result does not depend on a
 * printer. Page breaks and TABs are settled only while printing, from the printer's current
 * position and font, so page and font must be set before the first line goes out.
 */
#include "editor/ListPrintouts.h"

#include "core/Globals.h"
#include "core/PrintHelpers.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "store/RecordFields.h"

#include <cmath>

namespace {

const QString kMargin = QStringLiteral("   ");
const QString kSeparator = QStringLiteral("  ");

QString heading(const QString& title, const QString& path) {
    return kMargin + title + kMargin + path;
}

void appendItems(QStringList& lines, const QStringList& items) {
    for (const QString& item : items)
        lines.append(kMargin + item);
}

// Tab stops every this many characters of the font's digit width.
constexpr int kTabColumns = 8;

// Prints one line at the left edge below the previous one; a line that
// would run past the bottom of the page starts the next page first.
void printLine(plat::Printer& p, const QString& line) {
    const double height = p.TextHeight(QStringLiteral("X"));
    // The test for a position above zero keeps a line taller than the page from leaving an empty
    // page before it.
    if (p.CurrentY() > 0 && p.CurrentY() + height > p.ScaleHeight()) p.NewPage();
    p.setCurrentX(0);
    if (!line.contains(QLatin1Char('\t'))) {
        p.Print(line);
        return;
    }
    const double stop = kTabColumns * p.TextWidth(QStringLiteral("0"));
    const QStringList parts = line.split(QLatin1Char('\t'));
    for (int i = 0; i < parts.size(); ++i) {
        // Goes to the first stop beyond the current position: with stops 16 apart, 20 goes to 32,
        // and 16 also goes to 32. The tiny addition counts a position that rounding left just
        // short of a stop as on it, so a second TAB still advances. A zero digit width would
        // divide by zero, so it skips the move.
        if (i > 0 && stop > 0) p.setCurrentX((std::floor(p.CurrentX() / stop + 1e-9) + 1) * stop);
        if (i == parts.size() - 1)
            p.Print(parts[i]);
        else
            p.Print(parts[i], false);
    }
}

} // namespace

QStringList ReferenceListLines() {
    const FilePaths& paths = Paths();
    const DataTables& d = Data();
    QStringList lines;
    lines << kSeparator << kMargin + QStringLiteral("Programma Velmo")
          << kMargin + QStringLiteral("Liste in uso dal 13 dicembre 2014") << kSeparator;

    // Paths and items are references to the program's own data, not copies; the order here is the
    // printed order.
    const struct {
        QString title;
        const QString& path;
        const QStringList& items;
    } lists[] = {
        {QStringLiteral("  Attrezzo di Pesca"), paths.FishingGearFilePath, d.FishingGears},
        {QStringLiteral("  Pezzatura"), paths.SizesFilePath, d.Sizes},
        {QStringLiteral("  Stato Fisico"), paths.PhysicalStatesFilePath, d.PhysicalStates},
        {QStringLiteral("  Lavorazione "), paths.ProcessingFilePath, d.Processings},
        {QStringLiteral("  Presentazione"), paths.PresentationsFilePath, d.Presentations},
    };
    const int last = int(std::size(lists)) - 1;
    for (int i = 0; i <= last; ++i) {
        lines << heading(lists[i].title, lists[i].path) << kSeparator;
        appendItems(lines, lists[i].items);
        if (i < last) lines << kSeparator;
    }
    return lines;
}

QStringList ZoneListLines() {
    QStringList lines;
    lines << kSeparator << heading(QStringLiteral("  one di Pesca"), Paths().ZonesFilePath)
          << kSeparator;
    const TextTable& zones = Data().Zones;
    // The field numbers count from one, the cells of a row from zero.
    for (const TextRow& zone : zones.rows())
        lines << kMargin + zone.value(ZoneField::Zone - 1) + QStringLiteral("\t\t") +
                     zone.value(ZoneField::FaoArea - 1);
    return lines;
}

void PrintLists() {
    plat::NameDocuments(plat::DocKind::List, QString(), QStringLiteral("Specie e zone"),
                        Day().DayKey);
    plat::Printer& p = plat::CurrentPrinter();
    p.setOrientation(plat::vbPRORPortrait);
    InitPrinterPage();
    plat::DoEvents();
    InitPrinterPage();
    // Chosen before any line is printed, since printLine measures line height and tab stops in the
    // font then in force.
    p.setFontName(QStringLiteral("courier new"));

    for (const QString& line : ReferenceListLines())
        printLine(p, line);
    p.NewPage();
    for (const QString& line : ZoneListLines())
        printLine(p, line);
    p.EndDoc();
}
