/*
 * Turns the current day into a text file for the market and tells the user how it went.
 * ExportMarketStatistics sorts the day book, fills the shared work table and has the destination
 * chosen; WriteMarketStatistics relies on that table and on the chooser's answer, so both must be
 * set before it runs. The file's name is derived from the day file, its folder comes from
 * MarketExportFolder and its lines from ComposeMarketStatistics. The remaining functions find a
 * day's existing export or build texts about it.
 */
#include "notes/MarketExport.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "notes/ExcludedCustomers.h"
#include "notes/MarketStatistics.h"
#include "notes/NotesState.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "start/Choosers.h"
#include "start/xdisk.h"
#include "store/DayBookSort.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

namespace {

QString cleanPath(const QString& path) {
    return QDir::cleanPath(plat::ResolvePath(path));
}

// Both sides are resolved and cleaned first, so a trailing slash, a ".." step or another letter
// case does not make two folders of one: "d:/x/../y/" matches "D:/y".
bool samePath(const QString& a, const QString& b) {
    return cleanPath(a).compare(cleanPath(b), Qt::CaseInsensitive) == 0;
}

// The day list is hidden while the file is made, and the arrow comes back
// on every way out.
class WritingState {
public:
    WritingState() {
        plat::SetBusyPointer(true);
        Sinks().dayList->setVisible(false);
    }
    ~WritingState() {
        Sinks().dayList->setVisible(true);
        plat::SetBusyPointer(false);
    }
};

} // namespace

QString DayMarketExportFile() {
    const QString folder = StartVals().TransmissionFolder;
    if (!plat::IsPathPart(plat::PathPart::DayKey, Day().DayKey) || folder.isEmpty())
        return QString();
    const QString file = JoinPath(folder, Day().DayKey + QStringLiteral(".txt"));
    return plat::FileExists(file) ? file : QString();
}

bool SayMarketExportOutOfDate(const QString& why) {
    const QString file = DayMarketExportFile();
    if (file.isEmpty()) return false;
    const QString nl = QStringLiteral("\r\n");
    plat::MsgBox(QStringLiteral("Il file per il mercato di questo giorno") + nl + file + nl + why,
                 plat::vbInformation);
    return true;
}

QString MarketStatisticsFileName(const QString& dayFilePath) {
    const QString name = FileNameOfPath(dayFilePath);
    // Four characters are cut, for the dot and a three-letter extension. A shorter name must not
    // pass a negative count to left, which would return the whole name; with 0 the result is a
    // bare ".txt", which WriteMarketStatistics refuses.
    return name.left(std::max<qsizetype>(0, name.size() - 4)) + QStringLiteral(".txt");
}

QString MarketExportFolder(const QString& chosenFolder, const QString& transmissionFolder,
                           const QString& appFolder) {
    if (chosenFolder.trimmed().isEmpty() || samePath(chosenFolder, transmissionFolder))
        return transmissionFolder;
    // With the program in "C:/App", choosing "C:/" gives the transmission folder while "E:/" is
    // kept. When the drive cannot be determined, this rule is passed over.
    const QStorageInfo programDrive(plat::ResolvePath(appFolder));
    if (programDrive.isValid() && samePath(chosenFolder, programDrive.rootPath()))
        return transmissionFolder;
    return chosenFolder;
}

void ExportMarketStatistics(const QStringList& listedExcludedCodes) {
    // The sort must come before the filter: the work table takes its rows from the day book, and
    // the lines are written in the work table's order.
    SortDayBook(DayField::Supplier, false);
    DataTables& d = Data();
    FilterExcludedRows(listedExcludedCodes, d.DayBookTable, d.WorkTable);
    Modes().TransferMode = QStringLiteral("NOTA");
    if (!ChooseTransferDrive()) {
        plat::MsgBox(QStringLiteral("Operazione Annullata dall'Utente..."), plat::vbExclamation);
        return;
    }
    WriteMarketStatistics();
}

bool WriteMarketStatistics() {
    const ProgramValues& v = Vals();
    const QString nl = v.NewLine;
    WritingState writing;
    Settings().ExportSeparator = QStringLiteral(";");

    // The name comes from the day file, the folder from the chooser's
    // answer: both are checked before anything is written.
    const QString name = MarketStatisticsFileName(Day().DayFilePath);
    if (!IsMarketStatisticsFileName(name)) {
        plat::MsgBox(QStringLiteral("Nome del file non valido: ") + name, plat::vbExclamation);
        return false;
    }
    const QString transmission = StartVals().TransmissionFolder;
    QString folder =
        MarketExportFolder(Choosers().TransferFolder, transmission,
                           Paths().AppFolder.isEmpty() ? plat::AppFolder() : Paths().AppFolder);
    // Only the transmission folder is created when absent. MarketExportFolder hands its text back
    // unchanged, so a plain == recognises it; any other missing folder is reported below.
    if (folder == transmission && !plat::FolderExists(folder) && !EnsureFolder(folder))
        return false;
    if (!plat::FolderExists(folder)) {
        plat::MsgBox(QStringLiteral("Cartella di destinazione non trovata:") + nl + folder,
                     plat::vbExclamation);
        return false;
    }
    const QString path = JoinPath(plat::ResolvePath(folder), name);
    NoteVals().MarketExportFilePath = path;

    MarketExportInput input;
    input.dayKeyDMY = StartVals().DayKeyDMY;
    input.agentCode = Firm().AgentCode;
    input.trimZoneCodes = NoteVals().TrimZoneCodes == kTrue;
    // The listed codes were left out when the work table was filled; this lookup adds the
    // customers flagged in the registry. The lambda holds it by reference, which is enough because
    // the lines are composed before this function returns.
    const ExcludedCustomerLookup registry(Data().Customers);
    input.isExcludedCustomer = [&registry](const QString& code) {
        return registry.isExcluded(code);
    };
    // All lines are made in memory before the file is touched, so a row that cannot be exported
    // leaves an earlier export as it was.
    const MarketExportLines out = ComposeMarketStatistics(Data().WorkTable, input);
    if (!out.error.isEmpty()) {
        plat::MsgBox(QStringLiteral("Errore ") + QString::number(out.errorNumber) +
                         QStringLiteral(" durante il salvataggio") + nl + out.error + nl +
                         QStringLiteral("Nessun file scritto: ") + path,
                     plat::vbExclamation);
        return false;
    }
    QString error;
    if (!plat::WriteOutputLines(path, out.lines, &error)) {
        plat::MsgBox(QStringLiteral("Errore durante il salvataggio di") + nl + path + nl + error,
                     plat::vbExclamation);
        return false;
    }
    plat::SetBusyPointer(false);

    // The total is the day list's count, not the work table's, so rows left out show as a gap: 120
    // listed, 5 excluded and 3 imaginary give "112 su 120", and the next line names the 3.
    QString summary = QStringLiteral("Salvati ") + QString::number(out.written) +
                      QStringLiteral(" su ") + QString::number(Sinks().dayList->count()) + nl;
    if (out.imaginary > 0)
        summary += QString::number(out.imaginary) + QStringLiteral(" clienti immaginari") + nl;
    summary +=
        QStringLiteral("in:") + nl + path + nl + nl + QStringLiteral("Formato esteso con:") + nl +
        QStringLiteral("Attrezzo Pesca, Pezzatura, Stato Fisico, Lavorazione e Preparazione.");
    plat::MsgBox(summary, plat::vbInformation);

    const QString viewer = QStringLiteral("Scrivello.exe");
    if (Choosers().ShowExportInEditor == kTrue && !plat::FindProgram(viewer).isEmpty()) {
        for (int i = 0; i < 7; ++i)
            plat::DoEvents();
        // The file is already written here, so a viewer that fails to start does not change the
        // result.
        plat::StartProgram(viewer, {path});
    }
    return true;
}

QString MarketExportHelpText() {
    const QString nl = Vals().NewLine;
    const QString name = MarketStatisticsFileName(Day().DayFilePath);
    return QStringLiteral("Il file da trasmettere alla Vortane (per eleborare le statistiche):") +
           nl + nl + name + nl + nl + QStringLiteral("viene salvato nella cartella:") + nl + nl +
           StartVals().TransmissionFolder + nl + nl +
           QStringLiteral(
               "Il separatore di campo è ; (punto e virgola) e non può essere cambiato.") +
           nl +
           QStringLiteral(
               "Se si sceglie una destinazione diversa (per esempio una chiavetta USB)") +
           nl + QStringLiteral("il file viene salvato nella radice del disco (per esempio d:\\") +
           name + QStringLiteral(" )");
}
