#pragma once
// Opening a day, without the start form: the checks of the chosen date, the
// registries and reference lists loaded, the day's folders made, the day
// file (or its working copy) chosen and changed last numbers stored. The
// start form reads its boxes into a request, calls OpenDay and shows the
// result; what is opened goes to the program-wide state (Day(), StartVals(),
// Numbers()) as every window expects.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "core/DocumentKindTable.h"

// The start form's last-number box of the counter, in the order the form
// shows them (DocumentKindTable's startBox).
inline int LastNumberBoxOf(NumberCounter counter) {
    return FactsOf(counter).startBox;
}

struct OpenDayRequest {
    QString dayText;                        // the day box, as typed
    int monthIndex = -1;                    // the month list's position, 0 = January
    QString yearText;                       // the year box, as typed
    std::array<QString, 4> lastNumberTexts; // by LastNumberBoxOf
    QDate today;
    bool workingCopy = false; // the working-copy mode of Shift+F1
    // Run before and after the code lists are read (the code-list picker is
    // loaded around them when it is installed); either may be empty.
    std::function<void()> beforeCodeLists, afterCodeLists;
};

enum class OpenDayOutcome {
    Opened,
    YearNotFourDigits,           // messages: the typed date, "immettere una data valida..."
    YearAfterCurrent,            // no message; the year box is put back to the current year
    OlderProgram,                // a day before 2 March 2020: the older program opens it
    LastNumberNotANumber,        // badLastNumber names the box; nothing loaded or stored
    LastNumberTooLarge,          // the same; the message says the highest number
    LastNumberBelowPrinted,      // the same; the message names the printed document above it
    LastNumberLoweringCancelled, // a lower number asked and cancelled: nothing stored
    LastNumberGapCancelled,      // a number raised past the documents asked and cancelled: the same
    NotARealDate,                // messages: the date, "immettere una data valida..."
    DayAfterToday,               // messages: today according to this PC, no data for the future
    YearFolderNotMade,           // reported by the folder maker
    WorkingCopyNotMade,          // reported when the copy failed
};

struct OpenDayResult {
    OpenDayOutcome outcome = OpenDayOutcome::Opened;
    int badLastNumber = -1; // a LastNumberBoxOf, for the LastNumber... outcomes
    QStringList messages;   // to show in order, each an OK box with the warning icon
};

// Opens the requested day. The checks run in the order the user meets them:
// the year (four digits, not after the current one) and the older program's
// days, the last-number boxes, the real date and the future. Changed last
// numbers go through the numbering unit: a lower one is asked after every
// check has passed. Until then the open day stays as it was (its key, date,
// lists, folders and numbers), whatever stops the opening, Cancel included;
// then the year's folder is made, the day's key, date and paths are set,
// the lists loaded and the numbers stored (all together). A box of a
// counter that could not be read, left showing what the form showed for it
// (its file line, or "?": UnreadableCounterShown), stores nothing for it
// (the counter stays unknown and refuses numbering); a number typed there
// sets it. A day opened tells the agent again of sales left without a
// transport number (TellAgainOfWaitingTransportNumbers).
OpenDayResult OpenDay(const OpenDayRequest& request);

// Starts reading the file of the day the request names on other threads,
// when the date passes the checks that need no last number and no working
// copy is asked for, so that OpenDay finds the rows read or on their way.
// Nothing the program shows or keeps changes; a refused open drops the
// reading with the next day read (or ForgetDayReadAhead).
void ReadChosenDayAhead(const OpenDayRequest& request);

// The texts of the four last-number boxes (by LastNumberBoxOf) once a lowering
// was cancelled: a box whose number is below the stored one shows the stored
// number again, as Cancel kept it; the other boxes keep their text. So the
// form never shows a number that is not stored as if it were.
std::array<QString, 4> LastNumberTextsAfterCancel(const std::array<QString, 4>& texts);
