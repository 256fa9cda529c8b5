#include "start/OpenDay.h"

#include "core/Dates.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Startup.h"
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

// Stores the four last numbers when any of them differs from the stored one.
void storeChangedLastNumbers(const std::array<qint32, 4>& typed) {
    LastNumbers& n = Numbers();
    const std::array<qint32, 4> stored = {n.LastConsignmentNumber, n.LastCreditNoteNumber,
                                          n.LastInvoiceNumber, n.LastTransportDocNumber};
    if (typed == stored) return;
    n.LastConsignmentNumber = typed[LastConsignmentBox];
    n.LastCreditNoteNumber = typed[LastCreditNoteBox];
    n.LastInvoiceNumber = typed[LastInvoiceBox];
    n.LastTransportDocNumber = typed[LastTransportDocBox];
    SaveLastNumbers();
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

    std::array<qint32, 4> lastNumbers{};
    for (int i = 0; i < 4; ++i) {
        if (ReadLastNumberBox(r.lastNumberTexts[size_t(i)], &lastNumbers[size_t(i)])) continue;
        result.badLastNumber = i;
        return stop(OpenDayOutcome::LastNumberNotANumber);
    }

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

    storeChangedLastNumbers(lastNumbers);
    return result;
}
