/*
 * Plays the user's part inside the benchmark process: writes a small program folder, starts the
 * program up to its start form and closes it again. State is reset both before a start and after a
 * close, so one process can go through many starts. Apart from that, GeneratedDayLines() fetches
 * raw day rows from an external script, and NumberedDay() numbers such rows and joins them into a
 * day file's bytes.
 */
#include "ProgramRun.h"

#include "app/ProgramWiring.h"
#include "core/Albero2.h"
#include "core/Form.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/B_Inizio.h"
#include "start/ProgramStart.h"
#include "store/RecordFields.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QProcess>

namespace bench {

namespace {

void write(const QString& folder, const char* name, const QString& text) {
    QFile f(folder + QLatin1Char('/') + QLatin1String(name));
    if (f.open(QIODevice::WriteOnly)) f.write(plat::EncodeCp1252(text));
}

} // namespace

void WriteProgramFiles(const QString& folder, const QList<int>& lastNumbers) {
    // One text of two species serves both reference files below.
    const QString reference = QStringLiteral(
        "10\tORATA\tSparus aurata\tSparidae\tORATA\tOrata\t1001\tSBG\r\n"
        "10\tSPIGOLA\tDicentrarchus labrax\tMoronidae\tSPIGOL\tSpigola\t1002\tBSS\r\n");
    write(folder, "Velmor_2020.ini",
          QStringLiteral("[VELMO]\r\nDS_intesta1=ITTICA PROVA s.r.l.\r\n"
                         "CodiceCOM=0457\r\nnposteggio=07\r\n"));
    write(folder, "_2020_Descri32_Brusk.txt", reference);
    write(folder, "_2020_Descri32.txt", reference);
    write(folder, "_2020_Fornitori.txt",
          QStringLiteral("0001\tPescherecci Adriatico 0\tdi Rossi\tVia Porto 1\t"
                         "47910 Orvanta\t01234567890\t6.5\tPAD\t\r\n"));
    write(folder, "_2020_Vettori.txt",
          QStringLiteral("Trasporti Orvanta\tVia Mare 2\t47910 Orvanta\r\n"));
    QString customers;
    // arg() replaces each %1 in the row with the same padded number: for 7 the code is 00007, the
    // name "Cliente 00007" and the last field G00007.
    for (int i = 1; i < 400; ++i)
        customers += QStringLiteral("%1\tCliente %1\tC%1\tVia Roma 1\t47910 Orvanta\t"
                                    "01234567890\t-\t-\t \t\t\tG%1\r\n")
                         .arg(i, 5, 10, QLatin1Char('0'));
    write(folder, "_2020_Client32.txt", customers);
    write(folder, "_2020_RAGIONE.txt",
          QStringLiteral("ITTICA PROVA s.r.l.\r\nRiga 2\r\nRiga 3\r\nRiga 4\r\n"
                         "Riga 5\r\nRiga 6\r\nRiga 7\r\n0457\r\n"));
    QString counters =
        QStringLiteral("Ultimo numero Conto Vendita,DDT, Nota Accredito, Fattura\r\n");
    for (int n : lastNumbers)
        counters += QString::number(n) + QStringLiteral("\r\n");
    write(folder, "_2020_ncv.txt", counters);
}

// Objects given to deleteLater() wait for an event loop, which a benchmark calling straight
// through never returns to. The deletes are therefore sent by name first, then the remaining
// events are run.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Leftovers of an earlier run are cleared before the wiring and the main window are set up. The
// form returned belongs to the program, so use it before CloseProgram().
B_Inizio& StartAtTheStartForm(const QString& day) {
    resetProgramState();
    plat::DialogScript::clear();
    plat::SetSystemDecimalChar(QLatin1Char(','));
    InstallProgramWiring();
    TheMainWindow().Form_Load();
    B_Inizio& f = TheStartForm();
    f.Text3->setText(QStringLiteral("2026"));
    // The list counts from 0, so 11 is December.
    f.Combo1->setCurrentIndex(11);
    f.Text1->setText(day);
    FlushDeletes();
    return f;
}

// The editor and list windows are unloaded only if the run opened them. Posted deletes run before
// the lock is released and the state reset, so no window outlives the state it was using.
void CloseProgram() {
    UnloadStartForm();
    if (FormLoaded<Edita>()) UnloadForm<Edita>();
    if (FormLoaded<Albero>()) UnloadForm<Albero>();
    UnloadMainWindow();
    FlushDeletes();
    ReleaseSingleCopyLock();
    resetProgramState();
}

// A party gets its number at its first row and keeps it on later ones. With *nextTransport at 19,
// customers A, B, A get 19, 20, 19 and the counter ends at 21, ready for the next day. The three
// pointers must not be null.
QByteArray NumberedDay(const QList<QByteArray>& lines, int* nextTransport, int* nextInvoice,
                       int* nextAccount) {
    QHash<QByteArray, int> transport, invoice, account;
    QByteArray out;
    out.reserve(lines.size() * 300);
    for (const QByteArray& line : lines) {
        QList<QByteArray> f = line.split('\t');
        // Short lines are dropped, among them the empty one that splitting a file at its last line
        // end leaves.
        if (f.size() < DayField::Count) continue;
        const QByteArray customer = f[DayField::CustomerCode - 1];
        const QByteArray supplier = f[DayField::Supplier - 1];
        if (!transport.contains(customer)) transport.insert(customer, (*nextTransport)++);
        if (!invoice.contains(customer)) invoice.insert(customer, (*nextInvoice)++);
        if (!account.contains(supplier)) account.insert(supplier, (*nextAccount)++);
        f[DayField::TransportDocNumber - 1] = QByteArray::number(transport.value(customer));
        // Invoice numbers are padded to five digits, 10 becoming 00010; the other two are written
        // plain.
        f[DayField::InvoiceNumber - 1] =
            QByteArray::number(invoice.value(customer)).rightJustified(5, '0');
        f[DayField::AccountNumber - 1] = QByteArray::number(account.value(supplier));
        out += f.join('\t') + "\r\n";
    }
    return out;
}

std::optional<QList<QByteArray>> GeneratedDayLines(int rows, const QString& source) {
    const QString generator =
        qEnvironmentVariable("VELMO_GEN_DAY", QStringLiteral("/work/shared/tools/gen_day.py"));
    if (!QFile::exists(generator)) return std::nullopt;
    QProcess p;
    p.start(QStringLiteral("python3"), {generator, QString::number(rows), source});
    // Waits up to five minutes. A python3 that can't be started also ends here, as
    // waitForFinished() then returns false.
    if (!p.waitForFinished(300000) || p.exitCode() != 0) return std::nullopt;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    // A file ending in a line end gives an empty last element, which stays in the result.
    QList<QByteArray> lines = in.readAll().split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    return lines;
}

} // namespace bench
