#pragma once
// The market statistics file for the company that runs the market: one line
// per sale or credit-note row of the day, 18 fields joined by ";", CR LF
// after every line, no header, Windows-1252. The market's program reads the
// fields by the position of ";", so a ";", CR or LF inside a field is
// written as a blank.
//
// Fields: 1 record type ("2" sale, "4" credit note: a price beginning "-"),
// 2 the day "ddmmyyyy", 3 "QALBEN", 4 the agent code and 5 the customer code,
// both with zeros in front to eight characters, 6 the FAO code, 7 the catch
// zone code, 8 the origin code, 9 price, 10 weight and 11 amount (two
// decimals, decimal comma, no sign; weight and amount of a credit note with
// "-" in front), 12 the credited invoice (credit notes) or one blank, 13 the
// lot, 14 to 17 the codes of fishing gear, size, physical state and
// presentation (three characters; "XXX" gear and size empty), 18 the
// comment.

#include "core/TextTable.h"

#include <QString>
#include <QStringList>

#include <functional>

// The catch-zone code of a zone text: the text before its first blank,
// trimmed. With zone codes limited, a code beginning "A" keeps 5 characters
// ("A0837...": 6).
QString MarketZoneCode(const QString& zone, bool trimZoneCodes);

// The comment as exported: trimmed, one final "." and then one final ","
// taken off (trimming again each time); fewer than four characters left
// give an empty comment; at most 250 characters.
QString MarketComment(const QString& comment);

// A field made safe for the file: ";", CR and LF become blanks.
QString MarketField(const QString& text);

// An amount as the file writes it, the same text as FormatAmount: two
// decimals, ",", no grouping, rounded half away from zero on the number's
// 15-digit writing. Made here for speed: a day holds up to 32,767 rows of
// three amounts each.
QString MarketAmount(double value);

// The text with zeros in front up to eight characters; false when it is
// longer than eight.
bool PadTo8(const QString& text, QString* padded);

struct MarketExportInput {
    QString dayKeyDMY; // "ddmmyyyy"
    QString agentCode;
    bool trimZoneCodes = false;
    // Whether the registry flags the customer of a code as excluded.
    std::function<bool(const QString& code)> isExcludedCustomer;
};

struct MarketExportLines {
    QStringList lines; // the file's lines, without line ends
    int written = 0;   // rows written
    int imaginary = 0; // rows of imaginary customers (code "0000000x"), not written
    // Why the file cannot be made (empty when it can): a weight or price
    // that is not a number, a code longer than eight characters; with the
    // row number (field 1) of the row.
    QString error;
    int errorNumber = 0; // 13 a number that is not one, 5 a code too long
};

// The lines of the file for the work table, in its order.
MarketExportLines ComposeMarketStatistics(const TextTable& work, const MarketExportInput& input);

// True for the names the export gives its files: a day key (a real date
// "yyyymmdd") and ".txt" (the extension in either case).
bool IsMarketStatisticsFileName(const QString& name);
