#include "presets/PresetLists.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/PrintHelpers.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "presets/PresetFiles.h"
#include "widgets/ListWindowShape.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// The whole number nearest to v, a half going to the even neighbour.
double nearest(double v) {
    return plat::RoundHalfEven(v);
}

void printAt(plat::Printer& p, double x, double y, const QString& text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(text);
}

// Prints the rows of a preset table, `perPage` rows a page, the first at
// y 15, each page after the first under `continued`.
template <class PrintRow>
void printRows(plat::Printer& p, const TextTable& table, int perPage, const QString& continued,
               PrintRow printRow) {
    double y = 10;
    int onPage = 0;
    for (int row = 1; row <= table.rowCount(); ++row) {
        if (perPage > 0 && onPage == perPage) {
            p.NewPage();
            printAt(p, 1, 4, continued);
            y = 9;
            onPage = 0;
        }
        y += 5;
        printRow(row, y);
        ++onPage;
    }
}

// A printed column: the table field it shows, its share of the page width
// (rounded to whole units) and whether it is printed in capitals.
struct PrintColumn {
    int field;
    double share;
    bool upperCase = false;
};

// Prints a preset table in columns, the first at x 1, each next one the
// previous column's share further on: `title` at the top, as many rows a page
// as fit less `fewerRows`.
void printColumns(plat::Printer& p, const TextTable& table, int fewerRows, const QString& title,
                  const QString& continued, const std::vector<PrintColumn>& columns) {
    const double w = p.ScaleWidth();
    const double h = p.ScaleHeight();
    std::vector<double> x;
    double at = 1;
    for (const PrintColumn& c : columns) {
        x.push_back(at);
        at += nearest(c.share * w);
    }
    const int perPage = int(nearest((h - 20) / 5)) - fewerRows;
    printAt(p, 1, 4, title);
    printRows(p, table, perPage, continued, [&](int row, double y) {
        for (size_t i = 0; i < columns.size(); ++i) {
            const QString& text = table(columns[i].field, row);
            printAt(p, x[i], y, columns[i].upperCase ? plat::UCase(text) : text);
        }
    });
}

// The help of a preset list: what the list is, how a preset is picked, how a
// new one is stored (`storing`), the rules of its code (`wordRule` for a
// code made of letters) and the box whose minus sign opens the list
// (`minusIn`).
QString presetHelpText(const QString& intro, const QString& storing, const QString& wordRule,
                       const QString& minusIn) {
    const QString& nl = Vals().NewLine;
    return intro + nl +
           QStringLiteral("Scrivere il codice nella casella in alto a sinistra e dare invio per "
                          "riportare i dati.") +
           nl +
           QStringLiteral("Oppure : Scrivere un testo da cercare nella casella in alto a destra.") +
           nl +
           QStringLiteral("Oppure : Scorrere la lista e fare doppio click sulla riga desiderata.") +
           nl + storing +
           QStringLiteral("Il programma richiederà il codice corrispondente che potrà essere:") +
           nl + nl + QStringLiteral("- un numero di due cifre da 01 a 99") + nl + wordRule + nl +
           nl +
           QStringLiteral("il codice immesso NON deve essere preceduto dal segno meno e deve "
                          "contenere ") +
           QStringLiteral("solo lettere e numeri (senza spazi)") + nl + nl +
           QStringLiteral("Questa procedura può essere richiamata anche immettendo ") + minusIn;
}

} // namespace

int FindPresetLineByCode(const QStringList& codes, const QString& code) {
    if (code.isEmpty()) return -1;
    for (int i = 0; i < codes.size(); ++i)
        if (codes[i].startsWith(code, Qt::CaseInsensitive)) return i;
    return -1;
}

int PresetTextSearch(const QStringList& lines, int selected, const QString& text) {
    if (lines.isEmpty() || text.isEmpty()) return -1;
    int c = selected;
    if (c >= int(lines.size()) - 1) c = 0; // from the last line: again from the second
    const int found = FindLineContaining(lines, c + 1, text);
    return found >= 0 ? found : 0;
}

int PresetKeyJump(const QStringList& lines, int selected, QChar key, bool firstWhenNone) {
    if (lines.isEmpty()) return -1;
    const int start = (selected < 0 || selected >= int(lines.size()) - 1) ? 0 : selected + 1;
    const int found = FindLineByLetter(lines, selected, key, 4);
    // FindLineByLetter gives line 0 also when nothing matched.
    const bool matched =
        found != 0 || (start == 0 && lines[0].size() >= 4 &&
                       QString(lines[0][3]).compare(QString(key), Qt::CaseInsensitive) == 0);
    if (matched) return found;
    return firstWhenNone ? 0 : selected;
}

PresetRename RenamePresetFile(const QString& folder, const QString& oldCode,
                              const QString& answer) {
    PresetRename r;
    if (answer.size() < 2) return r;
    if (plat::IsNumeric(answer) && plat::Val(answer) > 99) return r;
    r.outcome = PresetRename::Refused;
    if (!IsPresetCodeWord(answer)) {
        r.message = PresetCodeRuleMessage();
        return r;
    }
    const QString newPath = PresetFilePath(folder, answer);
    if (plat::FileExists(newPath)) {
        r.message = QStringLiteral("Questo nome/numero è già usato....");
        return r;
    }
    const QString oldPath = PresetFilePath(folder, oldCode);
    if (oldPath.isEmpty() ||
        !QFile::rename(plat::ResolvePath(oldPath), plat::ResolvePath(newPath))) {
        r.message = QStringLiteral("rinomina non riuscita");
        return r;
    }
    r.outcome = PresetRename::Renamed;
    return r;
}

bool DeletePresetFile(const QString& folder, const QString& code) {
    const QString path = PresetFilePath(folder, code);
    if (path.isEmpty()) return false;
    const QString resolved = plat::ResolvePath(path);
    return QFileInfo(resolved).isFile() && plat::RemoveFile(resolved);
}

void PrintSupplierPresetList(const TextTable& table) {
    plat::NameDocuments(plat::DocKind::List, QString(), QStringLiteral("Predefiniti fornitori"));
    plat::Printer& p = plat::CurrentPrinter();
    InitPrinterPage();
    using namespace SupplierPresetField;
    printColumns(
        p, table, 5, QStringLiteral("Dati Predefiniti Fornitori "),
        QStringLiteral("Dati Predefiniti Fornitori (continua)"),
        {{Supplier, 0.12, true}, {Species, 0.35}, {Zone, 0.35}, {VatRate, 0.13}, {Code, 0}});
    p.EndDoc();
}

void PrintSpeciesPresetList(const TextTable& table) {
    plat::NameDocuments(plat::DocKind::List, QString(), QStringLiteral("Predefiniti specie"));
    plat::Printer& p = plat::CurrentPrinter();
    const int previous = p.Orientation();
    p.setOrientation(plat::vbPRORLandscape);
    InitPrinterPage();
    p.setFontSize(8);
    using namespace SpeciesPresetField;
    // Field 11 is never filled: an empty column, as the list has always had.
    printColumns(p, table, 2, QStringLiteral("Lista delle Macro delle Spece (Predefinite)"),
                 QStringLiteral("Spece Predefinite (continua)"),
                 {{Code, 0.075},
                  {Species, 0.125},
                  {Zone, 0.2},
                  {Origin, 0.075},
                  {LatinName, 0.15},
                  {11, 0.025},
                  {FileName, 0}});
    p.EndDoc();
    // The next document keeps the orientation it had before this list.
    if (previous == plat::vbPRORPortrait || previous == plat::vbPRORLandscape)
        p.setOrientation(previous);
}

QString SupplierPresetHelpText() {
    return presetHelpText(
        QStringLiteral("Questa è la lista dei Dati Predefiniti associati ai Fornitori."),
        QStringLiteral("Per memorizzare una nuova specie predefinita basta immetere i dati al "
                       "solito modo ") +
            QStringLiteral("e clickare il bottone con l'omino blu (a destra del pesciolino). "),
        QStringLiteral("- una parola di 12 caratteri (senza spazi)."),
        QStringLiteral("il segno meno nella casella del Fornitore."));
}

QString SpeciesPresetHelpText() {
    return presetHelpText(
        QStringLiteral("Questa è la lista delle specie predefinite."),
        QStringLiteral("Per memorizzare una nuova specie predefinita immetere i dati al solito "
                       "modo ") +
            QStringLiteral("e clickare sul bottone con il pesce colorato. "),
        QStringLiteral("- una parola di 12 caratteri per esempio SC1, RANE22, ORATE1, O1, ecc."),
        QStringLiteral("il segno meno nella casella della specie."));
}
