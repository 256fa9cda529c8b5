#pragma once
// The program as the agent starts it, for the benchmarks that go through its
// windows: a program folder's files, the start form with a day chosen, and
// the program closed again.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class B_Inizio;

namespace bench {

// The files a program folder needs to start without a question (settings,
// reference list, suppliers, carriers, 399 customers, the firm), into
// `folder`; the last-numbers file holds `lastNumbers` (account, transport
// document, credit note, invoice).
void WriteProgramFiles(const QString& folder, const QList<int>& lastNumbers = {56, 18, 1, 9});

// The program started as it starts for the user: the main window with the
// empty day list and the start form over it, shown and painted; then the
// day chosen in the start form's boxes (2026, December, `day`).
B_Inizio& StartAtTheStartForm(const QString& day = QStringLiteral("13"));
// Closes every window and forgets the program's state.
void CloseProgram();
// Runs the deletes and events posted.
void FlushDeletes();

// The lines of a day file (CR LF taken off) numbered as the next day of a
// year numbers them, from the numbers the counters hold on (transport
// document and invoice for each customer, account for each supplier),
// moved on.
QByteArray NumberedDay(const QList<QByteArray>& lines, int* nextTransport, int* nextInvoice,
                       int* nextAccount);

// The lines (CR LF taken off) of a day of `rows` rows made by the project's
// day-file generator (VELMO_GEN_DAY, by default /work/shared/tools/gen_day.py)
// into the file `source`; nothing when the generator is missing or fails.
std::optional<QList<QByteArray>> GeneratedDayLines(int rows, const QString& source);

} // namespace bench
