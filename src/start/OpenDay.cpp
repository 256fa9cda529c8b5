#include "start/OpenDay.h"

#include "core/Dates.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Startup.h"
#include "editor/RowStore.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "start/StartLogic.h"
#include "store/CodeLists.h"
#include "store/Customers.h"
#include "store/DayBook.h"
#include "store/Descriptions.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/Origins.h"
#include "store/RegistryFiles.h"
#include "store/Suppliers.h"
#include "store/YearLedger.h"
#include "store/Zones.h"

namespace {

const QString kInvalidDate = QStringLiteral("immettere una data valida...");

// The registries and reference lists the editor's lookups read, each one
// followed by a pause for pending window events.
void loadDayLists(const OpenDayRequest& r) {
    WriteMissingBuiltInLists();
    for (void (*load)() : {&LoadCustomers, &LoadSuppliers, &LoadSpecies, &LoadOriginList}) {
        load();
        plat::DoEvents();
    }
    LoadZoneList(false, TakeFileWrittenBehind(Paths().ZonesFilePath, nullptr));
    plat::DoEvents();
    if (r.beforeCodeLists) r.beforeCodeLists();
    for (void (*load)() :
         {&LoadProcessingList, &LoadSizeList, &LoadPhysicalStateList, &LoadPresentationList,
          &LoadFishingGearList, &LoadAllergenList, &LoadBoatList}) {
        load();
        plat::DoEvents();
    }
    if (r.afterCodeLists) r.afterCodeLists();
}

// A box's last number set below a number the year's register holds as
// printed, or (for a line that could not be read) one the year's days
// carry, would let the numbering give that number to another party: the
// text naming that document, its day and its party by name and code ("sotto
// un numero già stampato: fattura 10 del 12/12/2026 per Bar Marino (00101)",
// "sotto un numero già dato: DDT 113 nel giorno 14/12/2026"); nothing
// when the number stands as it is or no document is above it. Only this
// year's counters follow its register.
std::optional<QString> printedAbove(const QString& year, NumberCounter counter, qint32 value) {
    if (value == LastNumberOf(counter) && !CounterUnreadable(counter)) return std::nullopt;
    if (year.toInt() < Vals().Today.year()) return std::nullopt;
    const IssuedKind kind = IssuedKindOf(counter);
    const std::map<qint32, IssuedRecord> printed =
        IssuedRecordsOfYear(JoinPath(Paths().AppFolder, year), kind);
    if (!printed.empty() && printed.rbegin()->first > value) {
        const auto& [number, record] = *printed.rbegin();
        // Before any day is opened the customers' register is not read yet:
        // it is read now, so the customer is named as well as his code.
        if (kind != IssuedKind::ConsignmentAccount && Data().Customers.rowCount() == 0 &&
            plat::FileExists(Paths().CustomersFilePath))
            ReadCustomers();
        return QStringLiteral("sotto un numero già stampato: ") + record.noun + QLatin1Char(' ') +
               QString::number(number) + QStringLiteral(" del ") + IssuedDayText(record.dayKey) +
               QStringLiteral(" per ") + PartyShownName(kind, record.party);
    }
    // A line that could not be read asks nothing about going down: the
    // numbers the year's days carry are its floor.
    if (!CounterUnreadable(counter)) return std::nullopt;
    const auto carried = HighestNumberOfYearDays(year, counter);
    if (!carried || carried->first <= value) return std::nullopt;
    return QStringLiteral("sotto un numero già dato: ") + IssuedKindNoun(kind) + QLatin1Char(' ') +
           QString::number(carried->first) + QStringLiteral(" nel giorno ") +
           IssuedDayText(carried->second);
}

NumberCounter boxCounter(int box) {
    const DocumentKindFacts* facts = FactsAtStartBox(box);
    return facts ? facts->counter : NumberCounter::Invoice;
}

// A box of a counter that could not be read, still showing what the form
// showed for it (the file's line, or "?"): the user has not said the
// number, and the counter stays unknown.
bool showsUnreadableLine(int box, const QString& text) {
    const std::optional<QString> shown = UnreadableCounterShown(boxCounter(box));
    return shown && *shown == text.trimmed();
}

// The chosen date as far as the checks that need no last number go.
struct ChosenDate {
    OpenDayOutcome outcome = OpenDayOutcome::Opened;
    QStringList messages;
    QString year;
    DayKeyParts key;
    QString dayKey;
    QString dateText;
};

// The year (four digits, not after the current one) and the older
// program's days.
ChosenDate checkYear(const OpenDayRequest& r, const QString& todayKey) {
    ChosenDate d;
    d.year = plat::Trim(r.yearText);
    // A year that is not four digits is a typing slip: the date is refused
    // before the year is compared, made into a key or a folder.
    if (!IsYearText(d.year)) {
        const DayKeyParts typed = MakeDayKeyParts(r.dayText, r.monthIndex, d.year);
        d.outcome = OpenDayOutcome::YearNotFourDigits;
        d.messages = {typed.day + QLatin1Char('/') + typed.month + QLatin1Char('/') + typed.year +
                      Vals().NewLine + kInvalidDate};
        return d;
    }
    if (WholeNumberValue(d.year) > r.today.year()) {
        d.outcome = OpenDayOutcome::YearAfterCurrent;
        return d;
    }
    d.key = MakeDayKeyParts(r.dayText, r.monthIndex, d.year);
    d.dayKey = d.key.DayKey();
    if (BelongsToOlderProgram(d.dayKey, todayKey)) d.outcome = OpenDayOutcome::OlderProgram;
    return d;
}

// A real date, before it is compared with today (45 December is not a day
// of the future) and before any path is made of it.
void checkDate(const OpenDayRequest& r, const QString& todayKey, ChosenDate& d) {
    const QString& nl = Vals().NewLine;
    d.dateText = DateKeyToText(d.dayKey);
    if (!IsRealDate(d.dateText)) {
        d.outcome = OpenDayOutcome::NotARealDate;
        d.messages = {d.dateText + nl + kInvalidDate};
    } else if (KeyValue(todayKey) < KeyValue(d.dayKey)) {
        d.outcome = OpenDayOutcome::DayAfterToday;
        d.messages = {QStringLiteral("Secondo questo PC oggi è ") +
                          r.today.toString(QStringLiteral("dd/MM/yyyy")),
                      QStringLiteral("Non si possono inserire dati per il futuro")};
    }
}

// The last number the latest year's documents and the counter leave: what a
// box raised past it leaves never issued.
qint32 lastGiven(NumberCounter counter) {
    return std::max(
        LastNumberOf(counter),
        YearLastNumber(JoinPath(Paths().AppFolder, CountersYear()), IssuedKindOf(counter)));
}

// A box raised past the year's documents leaves the numbers between never
// issued: asked as at every door that chooses a first number.
bool confirmRaiseLeavesNoGap(const LastNumberChange& c) {
    if (CounterUnreadable(c.counter) || c.value <= LastNumberOf(c.counter)) return true;
    const qint32 given = lastGiven(c.counter);
    return c.value <= given || ConfirmNumbersLeaveNoGap(c.counter, c.value + 1, c.value + 1, given);
}

QString dayFileIn(const QString& yearFolder, const QString& dayKey) {
    return JoinPath(yearFolder, dayKey + QStringLiteral(".txt"));
}

} // namespace

void ReadChosenDayAhead(const OpenDayRequest& r) {
    if (r.workingCopy) return;
    const QString todayKey = r.today.toString(QStringLiteral("yyyyMMdd"));
    ChosenDate d = checkYear(r, todayKey);
    if (d.outcome != OpenDayOutcome::Opened) return;
    checkDate(r, todayKey, d);
    if (d.outcome != OpenDayOutcome::Opened) return;
    StartReadingDayFile(dayFileIn(JoinPath(Paths().AppFolder, d.year), d.dayKey));
}

OpenDayResult OpenDay(const OpenDayRequest& r) {
    ReadIssuedDocumentsRegisterAfresh();
    const QString todayKey = r.today.toString(QStringLiteral("yyyyMMdd"));
    OpenDayResult result;
    auto stop = [&result](OpenDayOutcome outcome, QStringList messages = {}) {
        result.outcome = outcome;
        result.messages = std::move(messages);
        return result;
    };

    // The day asked for is worked out apart from the open one, which stays
    // as it is (its key, date, lists and folders) until every check has
    // passed and every question is answered.
    ChosenDate chosen = checkYear(r, todayKey);
    if (chosen.outcome != OpenDayOutcome::Opened)
        return stop(chosen.outcome, std::move(chosen.messages));
    const QString& year = chosen.year;
    const DayKeyParts& key = chosen.key;
    const QString& dayKey = chosen.dayKey;

    QList<LastNumberChange> lastNumbers;
    QList<int> lastNumberBoxes;
    for (int i = 0; i < 4; ++i) {
        const QString& text = r.lastNumberTexts[size_t(i)];
        if (showsUnreadableLine(i, text)) continue;
        qint32 value = 0;
        result.badLastNumber = i;
        if (!ReadLastNumberBox(text, &value)) return stop(OpenDayOutcome::LastNumberNotANumber);
        if (value > HighestNumberOf(boxCounter(i)))
            return stop(OpenDayOutcome::LastNumberTooLarge,
                        {QStringLiteral("oltre il massimo ") +
                         QString::number(HighestNumberOf(boxCounter(i)))});
        if (const std::optional<QString> printed = printedAbove(year, boxCounter(i), value))
            return stop(OpenDayOutcome::LastNumberBelowPrinted, {*printed});
        lastNumbers.append({boxCounter(i), value});
        lastNumberBoxes.append(i);
    }
    result.badLastNumber = -1;

    checkDate(r, todayKey, chosen);
    if (chosen.outcome != OpenDayOutcome::Opened)
        return stop(chosen.outcome, std::move(chosen.messages));
    const QString& dateText = chosen.dateText;

    // A lower last number is asked before anything of the day is made; Cancel
    // leaves the numbers and the open day as they were.
    int cancelled = -1;
    const std::optional<ConfirmedLastNumberChanges> confirmed =
        ConfirmLastNumberChanges(lastNumbers, &cancelled);
    if (!confirmed) {
        result.badLastNumber = lastNumberBoxes.value(cancelled, -1);
        return stop(OpenDayOutcome::LastNumberLoweringCancelled);
    }
    for (qsizetype k = 0; k < lastNumbers.size(); ++k)
        if (!confirmRaiseLeavesNoGap(lastNumbers[k])) {
            result.badLastNumber = lastNumberBoxes.value(k, -1);
            return stop(OpenDayOutcome::LastNumberGapCancelled);
        }

    // The year's folder first: a day whose folder cannot be made could never
    // be saved, and is not opened (the folder maker has said why).
    const QString& app = Paths().AppFolder;
    const QString yearFolder = JoinPath(app, year);
    if (!EnsureFolder(yearFolder)) return stop(OpenDayOutcome::YearFolderNotMade);
    plat::DoEvents();
    QString dayFilePath = dayFileIn(yearFolder, dayKey);
    if (r.workingCopy) {
        dayFilePath = PrepareWorkingCopy(yearFolder, dayKey);
        if (dayFilePath.isEmpty()) return stop(OpenDayOutcome::WorkingCopyNotMade);
    }

    // The day's rows are read on other threads while its lists are made
    // ready (unless they are being read already: ReadChosenDayAhead).
    StartReadingDayFile(dayFilePath);

    // Nothing can stop the open from here on: the last numbers the user
    // gave are stored now, before the lists missing from the folder are
    // written behind (loadDayLists): written after, their write would wait
    // for all of those to reach the disk.
    if (!StoreLastNumberChanges(*confirmed))
        plat::MsgBox(QStringLiteral("Il file degli ultimi numeri non è stato salvato:") +
                         Vals().NewLine + Paths().LastNumbersFilePath + Vals().NewLine +
                         QStringLiteral("I numeri scritti nella maschera non sono sul disco: "
                                        "controllare il disco e scriverli di nuovo."),
                     plat::vbOKOnly | plat::vbExclamation);

    ChosenDay& day = Day();
    StartState& st = StartVals();
    day.DayYear = year;
    day.DayKey = dayKey;
    day.DayDateText = dateText;
    st.DayKeyDMY = key.DayKeyDMY();
    loadDayLists(r);
    st.InvoiceFolder = InvoiceArchiveFolder();
    st.QuorReportFolder = JoinPath(app, QStringLiteral("_ReportQuor"));
    // "xBanca" and the bank folder "XBanca" made at the start are one
    // folder: it is named as it stands on the disk, so that the chooser, the
    // messages and the file written show one name.
    st.TransmissionFolder = plat::ResolvePath(JoinPath(app, QStringLiteral("xBanca")));
    day.YearFolder = yearFolder;
    day.DayFilePath = dayFilePath;

    TellAgainOfWaitingTransportNumbers();
    return result;
}

std::array<QString, 4> LastNumberTextsAfterCancel(const std::array<QString, 4>& texts) {
    std::array<QString, 4> shown = texts;
    for (int i = 0; i < 4; ++i) {
        const NumberCounter counter = boxCounter(i);
        qint32 value = 0;
        if (CounterUnreadable(counter) || !ReadLastNumberBox(texts[size_t(i)], &value)) continue;
        if (value < LastNumberOf(counter))
            shown[size_t(i)] = QString::number(LastNumberOf(counter));
    }
    return shown;
}
