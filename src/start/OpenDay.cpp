#include "start/OpenDay.h"

#include "core/Dates.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Startup.h"
#include "editor/RowStore.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "start/StartLogic.h"
#include "store/CodeLists.h"
#include "store/Customers.h"
#include "store/Descriptions.h"
#include "store/Origins.h"
#include "store/Suppliers.h"
#include "store/Zones.h"

namespace {

const QString kInvalidDate = QStringLiteral("immettere una data valida...");

// The registries and reference lists the editor's lookups read, each one
// followed by a pause for pending window events.
void loadDayLists(const OpenDayRequest& r) {
    for (void (*load)() : {&LoadCustomers, &LoadSuppliers, &LoadSpecies, &LoadOriginList}) {
        load();
        plat::DoEvents();
    }
    LoadZoneList();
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

NumberCounter boxCounter(int box) {
    switch (box) {
    case LastConsignmentBox:
        return NumberCounter::Consignment;
    case LastCreditNoteBox:
        return NumberCounter::CreditNote;
    case LastTransportDocBox:
        return NumberCounter::TransportDoc;
    default:
        break;
    }
    return NumberCounter::Invoice;
}

// A box of a counter that could not be read, still showing what the form
// showed for it (the file's line, or "?"): the user has not said the
// number, and the counter stays unknown.
bool showsUnreadableLine(int box, const QString& text) {
    const std::optional<QString> shown = UnreadableCounterShown(boxCounter(box));
    return shown && *shown == text.trimmed();
}

} // namespace

OpenDayResult OpenDay(const OpenDayRequest& r) {
    ChosenDay& day = Day();
    StartState& st = StartVals();
    const QString& nl = Vals().NewLine;
    const QString todayKey = r.today.toString(QStringLiteral("yyyyMMdd"));
    OpenDayResult result;
    auto stop = [&result](OpenDayOutcome outcome, QStringList messages = {}) {
        result.outcome = outcome;
        result.messages = std::move(messages);
        return result;
    };

    // A year that is not four digits is a typing slip: the date is refused
    // before the year is compared, made into a key or a folder.
    day.DayYear = plat::Trim(r.yearText);
    if (!IsYearText(day.DayYear)) {
        const DayKeyParts typed = MakeDayKeyParts(r.dayText, r.monthIndex, day.DayYear);
        return stop(OpenDayOutcome::YearNotFourDigits,
                    {typed.day + QLatin1Char('/') + typed.month + QLatin1Char('/') + typed.year +
                     nl + kInvalidDate});
    }
    if (WholeNumberValue(day.DayYear) > r.today.year())
        return stop(OpenDayOutcome::YearAfterCurrent);

    const DayKeyParts key = MakeDayKeyParts(r.dayText, r.monthIndex, day.DayYear);
    st.DayKeyDMY = key.DayKeyDMY();
    day.DayKey = key.DayKey();
    if (BelongsToOlderProgram(day.DayKey, todayKey)) return stop(OpenDayOutcome::OlderProgram);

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
        lastNumbers.append({boxCounter(i), value});
        lastNumberBoxes.append(i);
    }
    result.badLastNumber = -1;

    loadDayLists(r);

    // A real date, before it is compared with today (45 December is not a
    // day of the future) and before any path is made of it.
    day.DayDateText = DateKeyToText(day.DayKey);
    if (!IsRealDate(day.DayDateText))
        return stop(OpenDayOutcome::NotARealDate, {day.DayDateText + nl + kInvalidDate});
    if (KeyValue(todayKey) < KeyValue(day.DayKey))
        return stop(OpenDayOutcome::DayAfterToday,
                    {QStringLiteral("Secondo questo PC oggi è ") +
                         r.today.toString(QStringLiteral("dd/MM/yyyy")),
                     QStringLiteral("Non si possono inserire dati per il futuro")});

    // A lower last number is asked before anything of the day is made; Cancel
    // leaves the numbers and the day as they were.
    int cancelled = -1;
    const std::optional<ConfirmedLastNumberChanges> confirmed =
        ConfirmLastNumberChanges(lastNumbers, &cancelled);
    if (!confirmed) {
        result.badLastNumber = lastNumberBoxes.value(cancelled, -1);
        return stop(OpenDayOutcome::LastNumberLoweringCancelled);
    }

    const QString& app = Paths().AppFolder;
    st.InvoiceFolder = InvoiceArchiveFolder();
    st.QuorReportFolder = JoinPath(app, QStringLiteral("_ReportQuor"));
    // "xBanca" and the bank folder "XBanca" made at the start are one
    // folder: it is named as it stands on the disk, so that the chooser, the
    // messages and the file written show one name.
    st.TransmissionFolder = plat::ResolvePath(JoinPath(app, QStringLiteral("xBanca")));
    day.YearFolder = JoinPath(app, day.DayYear);
    // A day whose folder cannot be made could never be saved: it is not
    // opened (the folder maker has said why).
    if (!EnsureFolder(day.YearFolder)) return stop(OpenDayOutcome::YearFolderNotMade);
    plat::DoEvents();

    if (r.workingCopy) {
        day.DayFilePath = PrepareWorkingCopy(day.YearFolder, day.DayKey);
        if (day.DayFilePath.isEmpty()) return stop(OpenDayOutcome::WorkingCopyNotMade);
    } else {
        day.DayFilePath = JoinPath(day.YearFolder, day.DayKey + QStringLiteral(".txt"));
    }

    StoreLastNumberChanges(*confirmed);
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
