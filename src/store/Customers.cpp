/*
 * Fills the customer table and its display list from whichever customer file is found, and writes
 * the table back. Each source has its own way of splitting a line, but the two direct readers
 * share one routine that rebuilds the table and then the list. The bank export takes a detour: it
 * is rewritten as a current customer file, which is then read like any other. List lines are made
 * from table rows in order, so the list has to be emptied before a refill and refilled after a
 * sort.
 */
#include "store/Customers.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Vb.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/RegistryFiles.h"
#include "store/StoreWindows.h"
#include "store/TableHelpers.h"

namespace {

struct TownProvince {
    const char* town;
    // Starts with its own blank, so it can be joined straight onto the town.
    const char* suffix;
};

// Towns of the bank export and their province suffix.
constexpr TownProvince kTownProvinceTable[] = {
    {"CHIOGGIA", " (VE)"}, {"SOTTOMARINA", " (VE)"}, {"VENEZIA", " (VE)"}, {"PADOVA", " (PD)"},
    {"ROVIGO", " (RO)"},   {"ADRIA", " (RO)"},       {"SAN MARINO", ""},
};
// Also given to towns the table merely lacks, wherever they are.
constexpr const char* kDefaultProvinceSuffix = " (VE)";

// The placeholder row's sample names.
const QString kPlaceholderName = QStringLiteral("Cliente di prova S.r.l.");
const QString kPlaceholderNickname = QStringLiteral("PROVA");

// A text fitted to n characters: cut after the n-th, or filled with blanks.
QString fitted(const QString& text, int n) {
    // With n = 8, "ADRIA" gains three blanks and "SOTTOMARINA" becomes "SOTTOMAR", so the columns
    // line up in a fixed-pitch list.
    return text.left(n).leftJustified(n, QLatin1Char(' '));
}

// Appends only: the caller must have emptied the list, or the old lines stay in front and
// positions no longer match rows. Table rows count from 1, so row 1 becomes list position 0.
void fillListFromTable(bool longForm) {
    ListSink* list = Sinks().customers;
    const int n = Data().Customers.rowCount();
    for (int r = 1; r <= n; ++r) {
        list->append(FormatCustomerLine(r, longForm));
        LetEventsRunEvery(r - 1);
    }
}

// Reads a customer file into the table (one row per line, fields by `split`)
// and the list in the short form.
template <class Split> void readInto(const QString& path, Split split) {
    QStringList lines;
    ReadRegistryLines(path, &lines);
    WarnIfOverRowLimit(path, int(lines.size()));
    TextTable& table = Data().Customers;
    // Zero rows drops the previous customers. The rows are then added directly, so `split` itself
    // must return all CustomerField::Count fields.
    table.resize(CustomerField::Count, 0);
    table.rows().reserve(size_t(lines.size()));
    for (const QString& line : lines)
        table.rows().emplace_back(split(line));
    fillListFromTable(false);
}

} // namespace

QString TownProvinceSuffix(const QString& town) {
    // The whole name must match: "padova" gives " (PD)", while "Padova Est" falls through to the
    // default.
    for (const TownProvince& tp : kTownProvinceTable)
        if (town.compare(QLatin1String(tp.town), Qt::CaseInsensitive) == 0)
            return QLatin1String(tp.suffix);
    return QLatin1String(kDefaultProvinceSuffix);
}

void LoadCustomers() {
    ListSink* list = Sinks().customers;
    list->clear();
    const FilePaths& p = Paths();
    int conversions = 0;
    // A second pass happens only after a conversion, so that the first test finds the file just
    // written and reads it the normal way.
    for (;;) {
        if (plat::FileExists(p.CustomersFilePath)) {
            ReadCustomers();
            return;
        }
        // Takes precedence over the bank export and is not converted, so it is read again at each
        // load until a current customer file exists. The reader relies on the list having been
        // emptied above.
        if (plat::FileExists(p.OldestCustomersFilePath)) {
            ReadCustomersOld();
            return;
        }
        if (plat::FileExists(p.BankCustomersFilePath)) {
            const bool written = ConvertBankCustomerFile();
            ++conversions;
            // A conversion that wrote nothing would write nothing again: the
            // load ends with the table as it was (a write failure has been
            // reported). Three conversions end the load in any case.
            if (!written || conversions >= 3) return;
            continue;
        }
        TextTable& table = Data().Customers;
        table.resize(CustomerField::Count, 1);
        table(CustomerField::Code, 1) = QStringLiteral("00000");
        table(CustomerField::Name, 1) = kPlaceholderName;
        table(CustomerField::Nickname, 1) = kPlaceholderNickname;
        // Built by hand with code and name only, so this line is shorter than those of
        // FormatCustomerLine.
        list->append(table(CustomerField::Code, 1) + QStringLiteral(" - ") +
                     table(CustomerField::Name, 1));
        list->setCaption(ListCaption(QStringLiteral("Clienti"), list->count()));
        const QString& nl = Vals().NewLine;
        plat::MsgBox(QStringLiteral("ATTENZIONE, non è stato trovato nessuno di questi file:") +
                         nl + p.CustomersFilePath + nl + p.BankCustomersFilePath + nl +
                         p.OldestCustomersFilePath + nl +
                         QStringLiteral("i clienti devono essere immessi manualmente..."),
                     plat::vbExclamation);
        return;
    }
}

void ReadCustomers() {
    ListSink* list = Sinks().customers;
    // Emptied here as well, so this can be called without LoadCustomers.
    list->clear();
    list->refresh();
    readInto(Paths().CustomersFilePath,
             [](const QString& line) { return SplitRecordRow(line, CustomerField::Count); });
}

void ReadCustomersOld() {
    readInto(Paths().OldestCustomersFilePath, [](const QString& line) {
        QString rest = line;
        QStringList f;
        f.reserve(CustomerField::Count);
        for (int i = 0; i < 5; ++i)
            f.append(PopField(rest));
        // After five separated fields, the next 11 characters are the VAT number and the rest of
        // the line is dropped. The two "-" fill the ESCLUSO and RISTORANTE fields, making eight,
        // and empty texts complete the row.
        f.append(rest.left(11));
        f.append(QStringLiteral("-"));
        f.append(QStringLiteral("-"));
        while (f.size() < CustomerField::Count)
            f.append(QString());
        return f;
    });
}

bool ConvertBankCustomerFile() {
    const FilePaths& p = Paths();
    if (!plat::FileExists(p.BankCustomersFilePath)) return false;
    QStringList bank;
    if (!ReadRegistryLines(p.BankCustomersFilePath, &bank) || bank.size() < 2) return false;

    QStringList out;
    out.reserve(bank.size() - 2);
    // The first two lines are titles, so customers start at index 2; an export with just those two
    // yields no customers.
    for (qsizetype i = 2; i < bank.size(); ++i) {
        QString rest = bank[i];
        QStringList f;
        for (int k = 0; k < 6; ++k)
            f.append(PopField(rest));
        const QString vatField = plat::Trim(rest);
        // Going through a number restores leading zeros: code 7 becomes 00007, and the VAT number
        // is brought to 11 digits the same way.
        const QString code = plat::Format(plat::Val(f[0]), QStringLiteral("00000"));
        const QString vat = plat::Format(plat::Val(vatField), QStringLiteral("00000000000"));
        // Postcode, town and suffix share one field: 12345 and ADRIA give "12345 ADRIA (RO)".
        const QString town = f[4] + QLatin1Char(' ') + f[5] + TownProvinceSuffix(f[5]);
        out.append(RecordLine({code, f[1], QStringLiteral("-"), f[3], town, vat,
                               QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")}));
    }
    return WriteRegistryFile(p.CustomersFilePath, out);
}

bool SaveCustomers() {
    return WriteRecordFile(Paths().CustomersFilePath, Data().Customers);
}

bool AppendCustomer(const QStringList& fields) {
    return AppendRecord(Paths().CustomersFilePath, fields, CustomerField::Count);
}

QString FormatCustomerLine(int row, bool longForm) {
    TextTable& t = Data().Customers;
    const QString sep = QStringLiteral(" - ");
    using namespace CustomerField;
    if (!longForm)
        return QLatin1Char(' ') + t(Code, row) + sep + t(CustomCode, row) + sep +
               fitted(t(Name, row), 25) + sep + t(Nickname, row) + sep + t(Excluded, row);
    // This changes the table, not just the display: a later SaveCustomers writes "zz" to the file,
    // and the next sort by nickname uses it.
    if (t(Nickname, row).isEmpty()) t(Nickname, row) = QStringLiteral("zz");
    return QLatin1Char(' ') + fitted(t(Nickname, row), 10) + sep + fitted(t(Name, row), 25) + sep +
           t(Code, row) + sep + t(Excluded, row);
}

void SortCustomerTable(short column, bool refresh) {
    if (column < 1 || column > CustomerField::Count) return;
    SortTableBy1Column(Data().Customers, column);
    Data().WorkTable.resize(CustomerField::Count, 1);
    // Without a refresh the list keeps its old order, so the caller must refill it before using a
    // list position as a row.
    if (!refresh) return;
    ListSink* list = Sinks().customers;
    list->setVisible(false);
    list->clear();
    // The long form begins with the nickname, so the sorted field leads each line.
    fillListFromTable(column == CustomerField::Nickname);
    list->setVisible(true);
    SetStoreWindowVisible(StoreWindow::DayList, true);
    SetStoreWindowVisible(StoreWindow::Editor, true);
}
