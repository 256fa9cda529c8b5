/*
 * Holds the program's start and end state in one record behind priv(): the start values, a date
 * that can stand in for the clock, the ended flag and the single-copy lock. The lock functions and
 * EndProgram work on the same lock, so it lasts until it is released, reset or the program ends.
 * Beside these stand helpers that bring old data files to new paths without overwriting, check the
 * clock and supply fixed texts.
 */
#include "core/Startup.h"

#include "core/Files.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct StartupPrivate {
    StartState values;
    // Set through SetSystemDate; passing an invalid date gives the clock back.
    QDate systemDate; // invalid: the clock
    bool ended = false;
    std::unique_ptr<plat::SingleInstance> lock;
    QString lockFolderError;
};

void resetStartup();

// The first call also registers resetStartup, once, so a state reset covers this record as soon as
// anything has used it.
StartupPrivate& priv() {
    static StartupPrivate p;
    static bool registered = [] {
        registerStateReset(&resetStartup);
        return true;
    }();
    (void)registered;
    return p;
}

void resetStartup() {
    StartupPrivate& p = priv();
    p.values = StartState{};
    p.systemDate = QDate();
    p.ended = false;
    // Destroys the lock object too, so after a reset the lock must be taken again.
    p.lock.reset();
    p.lockFolderError.clear();
}

} // namespace

StartState& StartVals() {
    return priv().values;
}

// False both when the target already exists and when the copy fails; an existing target is left as
// it is.
bool CopyDataFile(const QString& from, const QString& to) {
    return !plat::FileExists(to) && plat::CopyFileBytes(from, to);
}

QString ProgramVersionText() {
    return QStringLiteral("Versione 8.02 del 29 aprile 2026 per Win da XP a 11");
}

QDate SystemDate() {
    const QDate& d = priv().systemDate;
    return d.isValid() ? d : QDate::currentDate();
}

void SetSystemDate(const QDate& date) {
    priv().systemDate = date;
}

QString ExecutableName() {
    const QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty()) return QCoreApplication::applicationName();
    return QFileInfo(path).completeBaseName();
}

// Compares the date as one number: 14 December 2022 becomes 20221214 and passes, 20221213 does
// not. An invalid date gives empty text, which reads as 0 and fails.
bool ClockIsRight(const QDate& today) {
    return today.toString(QStringLiteral("yyyyMMdd")).toLongLong() >= 20221214;
}

// Titles go by position, not by text: "Codice" stands at index 3 and again at index 16.
QStringList DayBookFieldTitleList() {
    return {QStringLiteral("Num."),
            QStringLiteral("Fornitore"),
            QStringLiteral("Cliente"),
            QStringLiteral("Codice"),
            QStringLiteral("Specie"),
            QStringLiteral("ZonaP"),
            QStringLiteral("Peso"),
            QStringLiteral("Prezzo"),
            QStringLiteral("Iva"),
            QStringLiteral("Colli"),
            QStringLiteral("NCV"),
            QStringLiteral("data CV"),
            QStringLiteral("DDT_CV"),
            QStringLiteral("S.Ant"),
            QStringLiteral("%"),
            QStringLiteral("C"),
            QStringLiteral("Codice"),
            QStringLiteral("Prov."),
            QStringLiteral("Lotti"),
            QStringLiteral("DDT"),
            QStringLiteral("FAT"),
            QStringLiteral("Nome Latino"),
            QStringLiteral("Famiglia"),
            QStringLiteral("Nome Comune Vortane"),
            QStringLiteral("Cod. Num. Vortane"),
            QStringLiteral("Metodo di Pesca"),
            QStringLiteral("Alfa"),
            QStringLiteral("Pezzatura"),
            QStringLiteral("StatoFisico"),
            QStringLiteral("Lavorazione"),
            QStringLiteral("Preparazione"),
            QStringLiteral("Codici per consolidare"),
            QStringLiteral("Commento (solo in fattura)"),
            QStringLiteral("Primo Imb"),
            QStringLiteral("Allegeni")};
}

bool MigrateDataFile(const QString& oldName, const QString& newPath) {
    // A name that already contains the application folder, in any case, is used as it is; others
    // are joined to it. The isEmpty test is needed because every string contains the empty string.
    const QString& app = Paths().AppFolder;
    const QString oldPath = !oldName.contains(app, Qt::CaseInsensitive) || app.isEmpty()
                                ? JoinPath(app, oldName)
                                : oldName;
    // Nothing to move counts as success, so false means only that the copy was tried and failed.
    if (plat::FileExists(newPath) || !plat::FileExists(oldPath)) return true;
    return CopyDataFile(oldPath, newPath);
}

void EndProgram() {
    StartupPrivate& p = priv();
    p.ended = true;
    // Every data file is written whole and atomically; what a save left to
    // threads of their own is done first: the files written behind, and the
    // groups of files still settling (their folders synced, then their list
    // removed), which the next start would otherwise finish. Then nothing is
    // left half-written nor for the next start to finish (but a group whose
    // folder could not be synced: its list stays for the start, as after a
    // power cut), and the program can stop here.
    plat::WaitForFoldersSettled();
    plat::SetBusyPointer(false);
    // With a dialog script active the process goes on and this function returns, the lock still
    // held; callers can then learn of the end from ProgramEnded.
    if (plat::DialogScript::active()) return;
    // _Exit runs no destructors and flushes no streams, so the lock is released and the output
    // flushed by hand.
    p.lock.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

bool ProgramEnded() {
    return priv().ended;
}

bool TakeSingleCopyLock() {
    auto lock = std::make_unique<plat::SingleInstance>(plat::AppFolder());
    if (!lock->tryLock()) {
        // The error text is taken before the local lock object is destroyed; a lock already held
        // in priv() stays untouched.
        priv().lockFolderError = lock->folderError();
        return false;
    }
    priv().lockFolderError.clear();
    priv().lock = std::move(lock);
    return true;
}

QString SingleCopyLockFolderError() {
    return priv().lockFolderError;
}

void ReleaseSingleCopyLock() {
    priv().lock.reset();
}
