// A consignment summary file as the yearly check reads it, beside a sound
// one: the input either counts in the totals or is named with a reason, the
// sound file always counts, and the rows merge per supplier and print as
// list lines.
#include "FuzzSupport.h"

#include "consignment/AccountCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBegin();
    const QString folder = FuzzFolder() + QStringLiteral("/2026/CV_NO");
    const QString sound = folder + QStringLiteral("/12100012.txt");
    const QString input = folder + QStringLiteral("/12110013.txt");
    PutFile(sound, QByteArray("Rossi Pesca\r\n100,50\r\n8,04\r\n"));
    PutFile(input, data, size);
    const AccountCheckLoad load = ReadAccountSummaries({sound, input});
    FuzzRequire(load.rows.rowCount() == 2, "not one row per file");
    FuzzRequire(load.unusableFiles.size() <= 1, "the sound file left out");
    if (load.unusableFiles.isEmpty()) {
        FuzzRequire(load.rows(SummaryField::Gross, 2).trimmed().size() > 0,
                    "a blank amount counted");
    } else {
        FuzzRequire(load.unusableFiles[0].path == input, "another file named");
        FuzzRequire(!load.unusableFiles[0].reason.isEmpty(), "no reason");
        FuzzRequire(load.grossTotal == 100.5 && load.commissionTotal == 8.04,
                    "a file left out still counted");
    }
    FormatCheckTotal(load.grossTotal);
    FormatCheckTotal(load.commissionTotal);
    TextTable rows = load.rows;
    CheckLines(rows, true);
    ConsolidateBySupplier(rows);
    FuzzRequire(rows.rowCount() >= 1 && rows.rowCount() <= 2, "merge lost or made rows");
    CheckLines(rows, false);
    UnusableSummariesText(load.unusableFiles);
    return 0;
}
