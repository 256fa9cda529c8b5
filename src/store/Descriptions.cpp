/*
 * Loads the species table and its on-screen list from text files, writes the table back and sorts
 * it. Each line of a file becomes a table row and each row a display line, so code that changes
 * the rows or their order has to refill the list as well. LoadImportedDescriptions must run before
 * LoadSpecies, which falls back on the imported table when the species file is absent. The tables,
 * the paths and the list are shared program state reached through Data(), Paths() and Sinks().
 */
#include "store/Descriptions.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/RegistryFiles.h"
#include "store/StoreWindows.h"
#include "store/TableHelpers.h"

namespace {

// The rows of a species file or imported list; `fillFao` reads an empty
// FAO code as "-" (species file only).
void fillTable(const QString& path, const QStringList& lines, TextTable& table, bool fillFao) {
    // The warning does not shorten the load: every line still becomes a row below.
    WarnIfOverRowLimit(path, int(lines.size()));
    table.resize(SpeciesField::Count, 0);
    table.rows().reserve(size_t(lines.size()));
    for (const QString& line : lines) {
        TextRow f = SplitRecordRow(line, SpeciesField::Count);
        // Field numbers count from 1 but the fields of a single row from 0, hence the - 1. The "-"
        // put in is still shorter than three characters, so FormatSpeciesLine goes on marking the
        // row.
        if (fillFao && f.view(SpeciesField::FaoCode - 1).isEmpty())
            f[SpeciesField::FaoCode - 1] = QStringLiteral("-");
        table.rows().push_back(std::move(f));
    }
}

// Only appends: a caller has to clear the list first, or the old lines stay above the new ones.
void fillListFromTable() {
    ListSink* list = Sinks().species;
    for (int r = 1; r <= Data().Species.rowCount(); ++r) {
        list->append(FormatSpeciesLine(r));
        // Events may be handled between two rows, so code they start can meet a list that is still
        // shorter than the table.
        LetEventsRunEvery(r - 1);
    }
}

QString plainLine(const TextTable& t, int row) {
    return t(SpeciesField::VatRate, row) + QStringLiteral(" - ") +
           t(SpeciesField::Description, row);
}

} // namespace

void LoadImportedDescriptions() {
    const QString& path = Paths().ImportedDescriptionsFilePath;
    QStringList lines;
    ReadRegistryLines(path, &lines);
    fillTable(path, lines, Data().ImportedDescriptions, false);
}

// A row with rate "10", description "Sogliola" and FAO code "-" gives "10 - Sogliola
// <--------definire", whatever its Latin name, because one short field of the two is enough.
QString FormatSpeciesLine(int row) {
    const TextTable& t = Data().Species;
    QString line = plainLine(t, row);
    if (t(SpeciesField::LatinName, row).size() < 2 || t(SpeciesField::FaoCode, row).size() < 3)
        line += QStringLiteral(" <--------definire");
    return line;
}

// Empties the list and lets events run before the file is read, so for that moment the table still
// holds its old rows while the list has none.
void ReadSpecies() {
    ListSink* list = Sinks().species;
    list->clear();
    list->refresh();
    LetEventsRun();
    const QString& path = Paths().SpeciesFilePath;
    QStringList lines;
    // The message is for a file that was read and had no lines; a failed read does not bring it
    // up. The table and the list are refilled in either case.
    const bool read = ReadRegistryLines(path, &lines);
    if (read && lines.isEmpty())
        plat::MsgBox(QStringLiteral("Attenzione: lette zero righe dal file ") + Vals().NewLine +
                     path);
    fillTable(path, lines, Data().Species, true);
    fillListFromTable();
    if (Modes().ListsReloaded != 0) SetStoreWindowVisible(StoreWindow::SpeciesList, false);
}

// Takes the first source there is: the species file, then the imported list, then one made-up row.
// The list stays hidden while it is filled, and the caption comes last because it shows the final
// count.
void LoadSpecies() {
    ListSink* list = Sinks().species;
    list->setVisible(false);
    const FilePaths& p = Paths();
    const QString& nl = Vals().NewLine;
    if (plat::FileExists(p.SpeciesFilePath)) {
        ReadSpecies();
    } else if (plat::FileExists(p.ImportedDescriptionsFilePath)) {
        plat::MsgBox(QStringLiteral("file: ") + nl + QStringLiteral("descriz32.txt   assente") +
                         nl + QStringLiteral("descriz.txt     assente") + nl +
                         QStringLiteral("genero il file di default"),
                     plat::vbExclamation);
        // Empty FAO codes come over as they are here; they become "-" when ReadSpecies next reads
        // the saved file.
        Data().Species = Data().ImportedDescriptions;
        list->clear();
        // These lines go in without the "definire" mark, even for incomplete rows, until the list
        // is next filled through FormatSpeciesLine.
        for (int r = 1; r <= Data().Species.rowCount(); ++r)
            list->append(plainLine(Data().Species, r));
        SaveSpecies();
    } else {
        plat::MsgBox(QStringLiteral("NON trovo il file:") + nl + p.ImportedDescriptionsFilePath +
                         nl +
                         QStringLiteral("le descrizioni devono essere inserite manulamente..."),
                     plat::vbExclamation);
        plat::MsgBox(
            QStringLiteral("file: ") + nl + QStringLiteral("descriz32.txt   assente") + nl +
                QStringLiteral("descriz.txt     assente") + nl +
                QStringLiteral("specie32.txt    assente") + nl +
                QStringLiteral("genero un file temporaneo ma non sarà possibile inserire dati"),
            plat::vbExclamation);
        // This row lives in memory, shown as "10 - Sogliola"; unlike the branch above, nothing is
        // saved.
        TextTable& t = Data().Species;
        t.resize(SpeciesField::Count, 1);
        t(SpeciesField::VatRate, 1) = QStringLiteral("10");
        t(SpeciesField::Description, 1) = QStringLiteral("Sogliola");
        list->clear();
        list->append(plainLine(t, 1));
    }
    list->setVisible(true);
    list->setCaption(ListCaption(QStringLiteral("Specie"), list->count()));
}

bool SaveSpecies() {
    return WriteRecordFile(Paths().SpeciesFilePath, Data().Species);
}

// Works on the file alone: the new species reaches the table and the list when ReadSpecies runs
// again.
bool AppendSpecies(const QStringList& fields) {
    return AppendRecord(Paths().SpeciesFilePath, fields, SpeciesField::Count);
}

// A column outside 1 to 8 changes nothing. Without refresh the table is reordered but the list
// keeps its old order, so a list position no longer leads to its row until the list is refilled.
void SortSpeciesTable(short column, bool refresh) {
    if (column < 1 || column > SpeciesField::Count) return;
    SortTableBy1Column(Data().Species, column);
    Data().WorkTable.resize(SpeciesField::Count, 1);
    if (!refresh) return;
    ListSink* list = Sinks().species;
    list->setVisible(false);
    list->clear();
    fillListFromTable();
    list->setVisible(true);
    SetStoreWindowVisible(StoreWindow::DayList, true);
    SetStoreWindowVisible(StoreWindow::Editor, true);
}
