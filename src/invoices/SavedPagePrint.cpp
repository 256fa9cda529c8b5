#include "invoices/SavedPagePrint.h"

#include "core/Files.h"
#include "invoices/InvoiceBatch.h"
#include "invoices/PageFiles.h"
#include "platform/AtomicBatch.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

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

// The name printed pages of the kind code carry: a credit note's for its
// code, an invoice's for any other.
QString printedKindOfCode(const QString& kind) {
    return PrintedKindOf(DocumentKindOfCode(kind, Qt::CaseInsensitive) == DocumentKind::CreditNote
                             ? DocumentKind::CreditNote
                             : DocumentKind::Invoice);
}

double widest(plat::Printer& p, const QStringList& lines) {
    double w = 0;
    for (const QString& l : lines)
        w = std::max(w, p.TextWidth(l));
    return w;
}

QString printerFailure(plat::Printer& p) {
    const QString why = p.FailureReason();
    const QString file = p.LastOutputFile();
    return file.isEmpty() ? why : file + QStringLiteral(": ") + why;
}

} // namespace

bool PrintPageFileHalf(const QString& pageFile, int half, QString* problem) {
    if (!pageFile.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) return true;
    QStringList lines;
    QString why;
    if (!plat::ReadLines(pageFile, &lines, &why)) {
        if (problem) *problem = pageFile + QStringLiteral(": ") + why;
        return false;
    }
    plat::Printer& p = plat::CurrentPrinter();
    setCourier(p, 7);
    p.setOrientation(plat::vbPRORPortrait);
    plat::DoEvents();
    plat::DoEvents();
    const double halfHeight = p.ScaleHeight() / 2;
    printLines(p, lines, 0, half == 1 ? 0 : halfHeight, halfHeight);
    return true;
}

bool PrintSavedDocument(const QString& documentName, QString* problem) {
    auto fail = [&](const QString& why) {
        if (problem)
            *problem = QStringLiteral("Documento non stampato: ") + FileNameOfPath(documentName) +
                       QStringLiteral("\r\n") + why;
        return false;
    };
    if (documentName.isEmpty()) return fail(QStringLiteral("nessun documento"));
    const QStringList pages = DocumentPageFiles(documentName);
    if (pages.isEmpty()) return fail(QStringLiteral("nessuna pagina salvata del documento"));
    if (const PageFileName f = ParsePageFileName(QFileInfo(documentName).fileName()); f.valid) {
        // Named as the graphic layouts name their prints: after the customer
        // the page is made out to (its code only when the page shows none).
        QStringList first;
        const QString name =
            plat::ReadLines(pages.first(), &first) ? PageAddresseeName(first) : QString();
        plat::NameDocuments(printedKindOfCode(f.Kind), f.Number, name.isEmpty() ? f.Code : name,
                            f.Day);
    }
    plat::Printer& p = plat::CurrentPrinter();
    plat::FailuresToldByCaller told(p);
    QStringList failed;
    for (const QString& page : pages) {
        QStringList lines;
        QString why;
        if (!plat::ReadLines(page, &lines, &why)) {
            failed << page + QStringLiteral(": ") + why;
            continue;
        }
        p.setOrientation(plat::vbPRORLandscape);
        plat::DoEvents();
        plat::DoEvents();
        setCourier(p, 10);
        // The page's own width decides: a 132-character line must not run off
        // the sheet's right edge, its border included; a sheet too narrow for
        // it at 10 points takes the page smaller.
        if (const double w = widest(p, lines); w > p.ScaleWidth() && w > 0)
            setCourier(p, std::floor(20 * p.ScaleWidth() / w) / 2);
        const double x =
            std::max(0.0, std::min(kLeftMarginTwips, p.ScaleWidth() - widest(p, lines)));
        printLines(p, lines, x, 0, p.ScaleHeight());
        if (!p.EndDoc()) failed << FileNameOfPath(page) + QStringLiteral(": ") + printerFailure(p);
        p.ClearError();
    }
    if (!failed.isEmpty()) return fail(failed.join(QStringLiteral("\r\n")));
    return true;
}

QString PageFileDocumentText(const QString& firstPage) {
    const PageFileName f = ParsePageFileName(FileNameOfPath(firstPage));
    if (!f.valid || f.Code.isEmpty()) return FileNameOfPath(firstPage);
    const DocumentKind kind =
        DocumentKindOfCode(f.Kind, Qt::CaseInsensitive).value_or(DocumentKind::CreditNote);
    return PrintedDocumentText(kind, f.Number, f.Code);
}

int PrintArchiveSheets(const QString& folder, const QString& kind, const QStringList& documents,
                       QStringList* problems, QStringList* notOnPaper) {
    // A run names each document by the first page of a one-page print; the
    // folder lists it by its first page as written: both name one print.
    QSet<QString> wanted;
    for (const QString& d : documents)
        wanted.insert(PrintOfPageFile(FileNameOfPath(d)));
    QList<ListedDocument> docs = ListDocumentPageFiles(folder, kind);
    docs.removeIf([&wanted](const ListedDocument& d) {
        const QString print = PrintOfPageFile(d.FileName);
        return print.isEmpty() || !wanted.contains(print);
    });
    plat::NameDocuments(printedKindOfCode(kind), QStringLiteral("Archivio"), QString(),
                        QFileInfo(folder).fileName());
    plat::Printer& p = plat::CurrentPrinter();
    plat::FailuresToldByCaller told(p);
    plat::PrintRun* run = plat::PrintRun::Current();
    int sheets = 0;
    for (int i = 0; i < docs.size(); i += 2) {
        p.setOrientation(plat::vbPRORPortrait);
        plat::DoEvents();
        plat::DoEvents();
        QStringList names{docs[i].FileName};
        if (i + 1 < docs.size()) names << docs[i + 1].FileName;
        plat::AtomicBatch::Step(QStringLiteral("foglio ") + names.join(QStringLiteral(" + ")));
        QStringList failed, unprinted;
        for (int half = 1; half <= names.size(); ++half)
            if (QString why; !PrintPageFileHalf(JoinPath(folder, names[half - 1]), half, &why)) {
                failed << why;
                unprinted << names[half - 1];
            }
        const QString sheet =
            QStringLiteral("foglio dell'archivio ") + names.join(QStringLiteral(" + "));
        if (!p.EndDoc()) {
            unprinted = names; // none of the sheet is on paper
            // Within a run the run tells the printer's failure, once, and
            // the sheet with the documents it held, as the agent knows them
            // (a name looked up only for a sheet that failed).
            if (run) {
                QStringList held;
                for (const QString& name : names)
                    held << PageFileDocumentText(name);
                run->NotPrinted(sheet + QStringLiteral(" (") + held.join(QStringLiteral(" e ")) +
                                QLatin1Char(')'));
            } else {
                failed << printerFailure(p);
            }
        } else if (failed.isEmpty()) {
            ++sheets;
            if (run) run->Printed(sheet);
        }
        p.ClearError();
        if (notOnPaper)
            for (const QString& name : unprinted)
                *notOnPaper << JoinPath(folder, name);
        if (!failed.isEmpty() && problems) {
            for (const QString& name : unprinted)
                failed << QStringLiteral("Non stampato: ") + PageFileDocumentText(name);
            *problems << QStringLiteral("Foglio dell'archivio non stampato (") +
                             names.join(QStringLiteral(", ")) + QStringLiteral("):\r\n") +
                             failed.join(QStringLiteral("\r\n"));
        }
    }
    return sheets;
}
