#include "invoices/SavedPagePrint.h"

#include "core/Files.h"
#include "invoices/PageFiles.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/TextFile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr double kLeftMarginTwips = 567;

void setCourier(plat::Printer& p, double points) {
    p.setFontBold(false);
    p.setScaleMode(plat::vbTwips);
    p.setCurrentX(10);
    p.setCurrentY(10);
    p.setFontName(QStringLiteral("Courier"));
    p.setFontSize(points);
}

// Prints the lines from y0 down, within `room` twips: the line step is the
// height of "a", made smaller when a page file would not fit in its room
// (page files have up to 55 lines).
void printLines(plat::Printer& p, const QStringList& lines, double x, double y0, double room) {
    const double height = p.TextHeight(QStringLiteral("a"));
    double step = height;
    if (!lines.isEmpty()) step = std::min(step, (room - height) / lines.size());
    double y = y0;
    for (const QString& line : lines) {
        y += step;
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.Print(line);
    }
}

bool sameKind(const QString& kind, const char* wanted) {
    return kind.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

double widest(plat::Printer& p, const QStringList& lines) {
    double w = 0;
    for (const QString& l : lines)
        w = std::max(w, p.TextWidth(l));
    return w;
}

} // namespace

void PrintPageFileHalf(const QString& pageFile, int half) {
    if (!pageFile.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) return;
    QStringList lines;
    if (!plat::ReadLines(pageFile, &lines)) return;
    plat::Printer& p = plat::CurrentPrinter();
    setCourier(p, 7);
    p.setOrientation(plat::vbPRORPortrait);
    plat::DoEvents();
    plat::DoEvents();
    const double halfHeight = p.ScaleHeight() / 2;
    printLines(p, lines, 0, half == 1 ? 0 : halfHeight, halfHeight);
}

bool PrintSavedDocument(const QString& documentName) {
    if (documentName.isEmpty()) return false;
    const QStringList pages = DocumentPageFiles(documentName);
    if (pages.isEmpty()) return false;
    if (const PageFileName f = ParsePageFileName(QFileInfo(documentName).fileName()); f.valid)
        plat::NameDocuments(sameKind(f.Kind, "NAC") ? plat::DocKind::CreditNote
                                                    : plat::DocKind::Invoice,
                            f.Number, f.Code, f.Day);
    plat::Printer& p = plat::CurrentPrinter();
    for (const QString& page : pages) {
        QStringList lines;
        if (!plat::ReadLines(page, &lines)) continue;
        p.setOrientation(plat::vbPRORLandscape);
        plat::DoEvents();
        plat::DoEvents();
        setCourier(p, 10);
        // The page's own width decides: a 132-character line must not run off
        // the sheet's right edge.
        const double x =
            std::max(0.0, std::min(kLeftMarginTwips, p.ScaleWidth() - widest(p, lines)));
        printLines(p, lines, x, 0, p.ScaleHeight());
        p.EndDoc();
    }
    return true;
}

int PrintArchiveSheets(const QString& folder, const QString& kind) {
    const QList<ListedDocument> docs = ListDocumentPageFiles(folder, kind);
    plat::NameDocuments(sameKind(kind, "NAC") ? plat::DocKind::CreditNote : plat::DocKind::Invoice,
                        QStringLiteral("Archivio"), QString(), QFileInfo(folder).fileName());
    int sheets = 0;
    for (int i = 0; i < docs.size(); i += 2) {
        plat::Printer& p = plat::CurrentPrinter();
        p.setOrientation(plat::vbPRORPortrait);
        plat::DoEvents();
        plat::DoEvents();
        PrintPageFileHalf(JoinPath(folder, docs[i].FileName), 1);
        if (i + 1 < docs.size()) PrintPageFileHalf(JoinPath(folder, docs[i + 1].FileName), 2);
        p.EndDoc();
        ++sheets;
    }
    return sheets;
}
