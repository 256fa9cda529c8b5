/*
 * Moves supplier and carrier records between their text files, the shared tables and the lists on
 * screen. A load empties the list, turns the file's lines, or sample rows when the file is
 * missing, into table rows and adds a list line for each row. A save goes the other way and writes
 * what the table holds, so it needs a load before it. The appends and the default writers touch
 * the file alone; their records reach the table and the list with the next load. For suppliers,
 * load and save also share a hash that gives unchanged rows back the line they came from.
 */
#include "store/Suppliers.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Vb.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/RegistryFiles.h"
#include "store/TableHelpers.h"

namespace {

// Shorter lines are not records.
constexpr int kMinSupplierLine = 6;
constexpr int kMinCarrierLine = 2;

// Rows used when the supplier file is missing at load time.
const QStringList kSampleSupplier1 = {QStringLiteral("1"),
                                      QStringLiteral("Pescheria Esempio S.r.l."),
                                      QStringLiteral("di Mario Rossi"),
                                      QStringLiteral("Via del Porto 12"),
                                      QStringLiteral("30015 Chioggia (VE)"),
                                      QStringLiteral("01234567890"),
                                      QStringLiteral("0"),
                                      QStringLiteral("PES"),
                                      QString()};
// The empty second name line holds its place; without it the street would slip from field 4 to
// field 3, and the fields after it likewise.
const QStringList kSampleSupplier2 = {QStringLiteral("2"),
                                      QStringLiteral("Cooperativa Pescatori Demo"),
                                      QString(),
                                      QStringLiteral("Riva Vena 5"),
                                      QStringLiteral("30015 Chioggia (VE)"),
                                      QStringLiteral("09876543210"),
                                      QStringLiteral("0"),
                                      QStringLiteral("COO"),
                                      QString()};

// The one line of a default supplier file: eight fields, no IBAN.
const QStringList kDefaultSupplier = {QStringLiteral("0001"),
                                      QStringLiteral("Pesca Esempio S.n.c."),
                                      QStringLiteral("di Bianchi Luca & C."),
                                      QStringLiteral("Via della Laguna 3"),
                                      QStringLiteral("30015 Chioggia (VE)"),
                                      QStringLiteral("12345678901"),
                                      QStringLiteral("6.5"),
                                      QStringLiteral("ppqq")};

// The sample carrier of a missing carrier file, and the default carrier file.
const QStringList kSampleCarrier = {QStringLiteral("Trasporti Esempio S.r.l."),
                                    QStringLiteral("Via dell'Industria 10"),
                                    QStringLiteral("30015 Chioggia (VE)")};
const QStringList kDefaultCarrier = {QStringLiteral("Autotrasporti Demo S.n.c."),
                                     QStringLiteral("Via Roma 1"),
                                     QStringLiteral("35100 Padova (PD)")};

// The supplier file's lines as read, for the save (LinesAsRead).
struct SupplierLinesAsRead {
    // LinesAsRead is an alias for a plain hash of texts, so the struct around it gives the
    // supplier lines a type of their own to ask ProgramState for.
    LinesAsRead lines;
};

// Gives exactly `count` fields: value(i) is empty past the end of the list, and fields beyond
// `count` are dropped. With a count of 3, "A" and " B " become "A", "B" and "".
QStringList trimmedFields(const QStringList& fields, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(plat::Trim(fields.value(i)));
    return out;
}

} // namespace

// Rows count from 1, and the text comes from the table, so a row must be appended there before its
// list line is made.
QString FormatSupplierLine(int row) {
    const TextTable& t = Data().Suppliers;
    return t(SupplierField::Code, row) + QStringLiteral(" - ") + t(SupplierField::Name1, row);
}

QString FormatCarrierLine(int row) {
    const TextTable& t = Data().Carriers;
    return t(CarrierField::Name, row) + QStringLiteral(" - ") + t(CarrierField::Street, row) +
           QStringLiteral(" - ") + t(CarrierField::PostcodeTown, row);
}

void LoadSuppliers() {
    ListSink* list = Sinks().suppliers;
    TextTable& table = Data().Suppliers;
    list->clear();
    list->refresh();

    const QString& path = Paths().SuppliersFilePath;
    QStringList lines;
    LinesAsRead& asRead = ProgramState<SupplierLinesAsRead>().lines;
    // Emptied before the file is looked for, so that sample rows are never matched with lines of a
    // file loaded earlier.
    asRead.clear();
    if (!plat::FileExists(path)) {
        table.resize(SupplierField::Count, 0);
        table.appendRow(kSampleSupplier1);
        table.appendRow(kSampleSupplier2);
        list->append(FormatSupplierLine(1));
        list->append(FormatSupplierLine(2));
    } else {
        ReadRegistryLines(path, &lines);
        WarnIfOverRowLimit(path, int(lines.size()));
        table.resize(SupplierField::Count, 0);
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].size() < kMinSupplierLine) continue; // not a record: no row, no list line
            TextRow f = SplitRecordRow(lines[i], SupplierField::Count);
            if (f.view(SupplierField::Commission - 1).contains(ForeignChar()))
                LoadedNumberToSystemDecimal(f[SupplierField::Commission - 1]);
            // Must come after the commission is converted and before the row is moved away,
            // because a save looks a row up by the record line it has in the table. Where "6.5"
            // was read into "6,5", the key holds the comma and the value the point. A line of
            // eight fields gets an entry too: its record has nine, so the record line ends in one
            // more TAB.
            if (const QString line = RecordLine(f); line != lines[i]) asRead.insert(line, lines[i]);
            table.appendRow(std::move(f));
            // The row count is the number of the row just appended. The line index would not do:
            // after one skipped line, line index 1 is row 1.
            list->append(FormatSupplierLine(table.rowCount()));
            LetEventsRunEvery(i);
        }
    }
    list->setCaption(ListCaption(QStringLiteral("Fornitori"), list->count()));
    LetEventsRun();
}

void LoadCarriers() {
    ListSink* list = Sinks().carriers;
    TextTable& table = Data().Carriers;
    list->clear();
    list->refresh();
    // Events run here while the list is already empty but the table still holds the rows of the
    // previous load.
    LetEventsRun();

    const QString& path = Paths().CarriersFilePath;
    if (!plat::FileExists(path)) {
        table.resize(CarrierField::Count, 0);
        table.appendRow(kSampleCarrier);
        list->append(FormatCarrierLine(1));
    } else {
        QStringList lines;
        ReadRegistryLines(path, &lines);
        WarnIfOverRowLimit(path, int(lines.size()));
        table.resize(CarrierField::Count, 0);
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].size() < kMinCarrierLine) continue;
            TextRow f = SplitRow(lines[i], CarrierField::Count);
            f.trimFields(CarrierField::Count - 1);
            table.appendRow(std::move(f));
            list->append(FormatCarrierLine(table.rowCount()));
            LetEventsRunEvery(i);
        }
    }
    list->setCaption(ListCaption(QStringLiteral("Vettori"), list->count()));
    LetEventsRun();
}

bool WriteDefaultSuppliers() {
    plat::MsgBox(QStringLiteral("_Fornitori.txt") + Vals().NewLine +
                     QStringLiteral("....non trovato...") + Vals().NewLine +
                     QStringLiteral("Scrivo il file di default... "),
                 plat::vbInformation);
    // Eight fields give seven TABs; a load fills in the ninth, the IBAN, as empty.
    return WriteRegistryFile(Paths().SuppliersFilePath, {RecordLine(kDefaultSupplier)});
}

bool WriteDefaultCarriers() {
    return WriteRegistryFile(Paths().CarriersFilePath, {RecordLine(kDefaultCarrier)});
}

// Rows are matched by content, not by number, so moving a row does not lose its line, and a row
// edited back to its loaded values is again written as the file held it.
bool SaveSuppliers(QList<int>* leftOut) {
    // Only the rows a command changed take the table's form; the others go
    // back as the file held them.
    return WriteRecordFile(Paths().SuppliersFilePath, Data().Suppliers, leftOut,
                           &ProgramState<SupplierLinesAsRead>().lines);
}

bool SaveCarriers() {
    const TextTable& table = Data().Carriers;
    QStringList lines;
    lines.reserve(table.rowCount());
    for (int r = 1; r <= table.rowCount(); ++r) {
        const TextRow& row = table.row(r);
        bool empty = true;
        for (int i = 0; i < row.size(); ++i)
            empty = empty && row.view(i).isEmpty();
        // A carrier without a name stays as long as another field has text. A file line of just
        // two TABs is long enough to load, as three empty fields, and is dropped here.
        if (!empty) lines.append(RecordLine(row));
    }
    return WriteRegistryFile(Paths().CarriersFilePath, lines);
}

// The IBAN is trimmed here too, though a load takes it as it stands.
bool AppendSupplier(const QStringList& fields) {
    return AppendRegistryLine(Paths().SuppliersFilePath,
                              RecordLine(trimmedFields(fields, SupplierField::Count)));
}

bool AppendCarrier(const QStringList& fields) {
    return AppendRegistryLine(Paths().CarriersFilePath,
                              RecordLine(trimmedFields(fields, CarrierField::Count)));
}
