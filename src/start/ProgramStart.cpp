#include "start/ProgramStart.h"

#include "core/Albero2.h"
#include "core/Dates.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Numbers.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "start/B_Inizio.h"
#include "store/Descriptions.h"
#include "store/Suppliers.h"
#include "store/YearLedger.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

QString contactLine() {
    return QStringLiteral("Assistenza: assistenza@velmorina.example");
}

} // namespace

void StartupInit() {
    ProgramValues& v = Vals();
    FilePaths& p = Paths();

    // One running copy only; a second one touches no file.
    if (!TakeSingleCopyLock()) {
        const QString folderError = SingleCopyLockFolderError();
        if (folderError.isEmpty())
            plat::MsgBox(ExecutableName() + QStringLiteral(".exe  gia' attivo...!"),
                         plat::vbOKOnly | plat::vbExclamation);
        else
            plat::MsgBox(QStringLiteral("La cartella del programma non si può scrivere:") +
                             v.NewLine + plat::AppFolder() + v.NewLine + folderError + v.NewLine +
                             QStringLiteral("Velmorina non può partire."),
                         plat::vbOKOnly | plat::vbCritical);
        EndProgram();
        return;
    }
    // What saves and prints cut short by a crash or a power cut left: groups
    // of files half renamed are finished, temporary files removed, before
    // any file is read. A group that cannot be finished now is put back as
    // it was before its save, with its temporaries, and told: what was done,
    // what each file holds, what the agent must do. One that no start can
    // finish is told once: its list is marked only after the agent has read
    // the message, so a kill before that tells it again.
    QStringList unfinished, toTell;
    plat::RemoveSaveLeftovers(plat::AppFolder(), 3, &unfinished, &toTell);
    if (!unfinished.isEmpty())
        plat::MsgBox(QStringLiteral("All'avvio sono stati trovati salvataggi interrotti:\r\n\r\n") +
                         unfinished.join(QStringLiteral("\r\n\r\n")),
                     plat::vbOKOnly | plat::vbExclamation);
    const QStringList notMarked = plat::AtomicBatch::MarkTold(toTell);
    if (!notMarked.isEmpty())
        plat::MsgBox(notMarked.join(QStringLiteral("\r\n")), plat::vbOKOnly | plat::vbExclamation);

    // The busy pointer while the files are read.
    plat::SetBusyPointer(true);

    // The fixed values, the program folder, the contact text.
    // (The process's current folder is never changed: every path the
    // program uses is absolute.)
    SetProgramValues();
    v.Today = SystemDate();
    StartVals().ContactText = contactLine();
    // The start form's questions about its last-number boxes, asked before
    // any day is open, name the days of the counters' year that cannot be
    // read, as every numbering question after a day is opened does.
    SetNumberingNoteSource(LedgerProblemsToNameOnce);

    // The settings file, copied once from the previous version's. Every
    // path is computed here; none of them is used before its step.
    SetFilePaths();
    if (!plat::FileExists(p.SettingsFilePath) && plat::FileExists(p.OldSettingsFilePath)) {
        CopyDataFile(p.OldSettingsFilePath, p.SettingsFilePath);
        plat::DoEvents();
    }

    // The settings and the document-header settings.
    LoadHeaderSettings();
    LoadSettings();

    // Without the imported reference list, the list generator makes it.
    if (!plat::FileExists(p.ImportedDescriptionsFilePath)) {
        plat::MsgBox(QStringLiteral("lancio il programma per la generazione delle "
                                    "liste...(Velmo_2020 viene chiuso)"),
                     plat::vbOKOnly | plat::vbInformation);
        if (!plat::StartProgram(FileNameOfPath(p.ListGeneratorPath)))
            plat::MsgBox(QStringLiteral("Il programma per la generazione delle liste non si "
                                        "può avviare:") +
                             v.NewLine + p.ListGeneratorPath + v.NewLine +
                             QStringLiteral("senza il file ") +
                             FileNameOfPath(p.ImportedDescriptionsFilePath) +
                             QStringLiteral(" Velmorina non può partire."),
                         plat::vbOKOnly | plat::vbExclamation);
        EndProgram();
        return;
    }
    LoadImportedDescriptions();

    // Customers and firm header of the previous version.
    MigrateDataFile(p.OldCustomersFilePath, p.CustomersFilePath);
    plat::DoEvents();
    MigrateDataFile(p.OldFirmHeaderFilePath, p.FirmHeaderFilePath);
    plat::DoEvents();

    // The species file of the previous version.
    if (plat::FileExists(p.OldSpeciesFilePath) && !plat::FileExists(p.SpeciesFilePath)) {
        CopyDataFile(p.OldSpeciesFilePath, p.SpeciesFilePath);
        plat::DoEvents();
        plat::MsgBox(QStringLiteral("Convertito il file ") + v.NewLine + p.OldSpeciesFilePath +
                         v.NewLine + QStringLiteral("e scritto il file") + v.NewLine +
                         p.SpeciesFilePath + v.NewLine + QStringLiteral("per la versione 2020.."),
                     plat::vbOKOnly | plat::vbInformation);
    }

    // Or the species file made from the reference list.
    if (!plat::FileExists(p.SpeciesFilePath)) {
        CopyDataFile(p.ImportedDescriptionsFilePath, p.SpeciesFilePath);
        plat::DoEvents();
        plat::MsgBox(QStringLiteral("Generato il file ") + v.NewLine + p.SpeciesFilePath +
                         v.NewLine + QStringLiteral("per la versione 2020.."),
                     plat::vbOKOnly | plat::vbInformation);
    }

    // The other files of the previous version, by their bare names.
    const struct {
        const char* oldName;
        QString FilePaths::*current;
    } previous[] = {
        {"PRIVACY.txt", &FilePaths::PrivacyTextFilePath},
        {"_Barca.txt", &FilePaths::BoatsFilePath},
        {"ncv.txt", &FilePaths::LastNumbersFilePath},
        {"_Vettori.txt", &FilePaths::CarriersFilePath},
        {"_Fornitori.txt", &FilePaths::SuppliersFilePath},
    };
    for (const auto& f : previous) {
        QString oldName = QString::fromLatin1(f.oldName);
        MigrateDataFile(oldName, p.*f.current);
        plat::DoEvents();
    }

    // A new installation starts with the default suppliers and carriers.
    if (!plat::FileExists(p.SuppliersFilePath)) WriteDefaultSuppliers();
    if (!plat::FileExists(p.CarriersFilePath)) {
        WriteDefaultCarriers();
        plat::DoEvents();
    }

    // The bank-transmission folder and the two preset folders.
    for (QString FilePaths::*folder : {&FilePaths::BankFolder, &FilePaths::SpeciesPresetFolder,
                                       &FilePaths::SupplierPresetFolder}) {
        EnsureFolder(p.*folder);
        plat::DoEvents();
    }

    // The last document numbers.
    LoadLastNumbers();

    // The day book's 35 fields, titled once the decimal character is known.
    v.DayBookFieldCount = 35;
    v.DayBookFieldTitles = QStringList();
    for (int i = 0; i < 35; ++i)
        v.DayBookFieldTitles.append(QString());

    // A wrong clock is told; only the lot date depends on it.
    if (!ClockIsRight(v.Today)) {
        plat::MsgBox(QStringLiteral("Oggi NON è il ") +
                         v.Today.toString(QStringLiteral("dd/MM/yyyy")) + v.NewLine + v.NewLine +
                         QStringLiteral("Aprire il pannello di controllo e ") +
                         QStringLiteral("impostare la data corretta.") + v.NewLine +
                         QStringLiteral("(altrimenti il programma non funziona....)") + v.NewLine,
                     plat::vbOKOnly | plat::vbExclamation);
    } else {
        PreviousDayText(v.Today.toString(QStringLiteral("yyMMdd")), v.LotDateText,
                        QStringLiteral("yymmdd"));
    }

    // The decimal character of the system's regional setting.
    v.DecimalSeparator = DetectDecimalSeparator();

    // The field titles shown as the editor's captions.
    v.DayBookFieldTitles = DayBookFieldTitleList();

    // The firm's header lines.
    ReadFirmHeaderFile();
    plat::DoEvents();
}

namespace {

// Brings the start form above the day list and gives it the focus.
void focusStartForm(B_Inizio& form) {
    QWidget* frame = ChildFrame(&form);
    frame->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
        if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    form.activateWindow();
    form.Text1->setFocus();
}

} // namespace

void ShowStartForm() {
    B_Inizio& form = TheStartForm();
    form.show();
    ChildFrame(&form)->show();
    form.update();
    focusStartForm(form);
}

void FocusStartForm() {
    if (StartFormLoaded()) focusStartForm(TheStartForm());
}
