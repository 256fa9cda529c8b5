// The market export as the note window runs it: the file written byte for
// byte where the drive chooser points, another drive's folder checked, a failed write or a row that
// cannot be exported reported without a summary, excluded customers left
// out, and the text viewer.

#include "NotesTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "notes/MarketExport.h"
#include "notes/NotesState.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "start/Choosers.h"
#include "start/xdisk.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using plat::DialogScript;

// Each test gets a fresh application folder, a temporary folder acting as a second drive, and a
// day book of three rows. The tests first queue what the dialogs will answer, then run the export,
// then look at the files and the recorded messages.
class MarketExportTest : public ::testing::Test {
protected:
    TempAppFolder app;
    QTemporaryDir usb;

    void SetUp() override {
        UseNotesFolder(app);
        const QString root = usb.path();
        // One volume is offered, so the drive chooser has two entries: row 0 leads to the
        // transmission folder and row 1 to this drive. The path is captured by value, so the
        // function does not depend on the fixture object.
        plat::SetVolumeSource([root] {
            return QList<plat::Volume>{{QStringLiteral("USB"), root}};
        });
        // Bianchi comes first once sorted; the credit note is Rossi's.
        QStringList credit =
            Sale(QStringLiteral("0002"), QStringLiteral("Rossi"), QStringLiteral("IT Italia"),
                 QStringLiteral("Orata"), QStringLiteral("1,5"), QStringLiteral("-10"));
        // Together with the price of -10 this gives the credit note's line: it starts with "4",
        // and the reference appears in the field that is a single blank for the two sales.
        credit[DayField::AccountTransportRef - 1] = QStringLiteral("12 del 01/03/2024");
        setDay(
            {Sale(QStringLiteral("0001"), QStringLiteral("Rossi"), QStringLiteral("IT Italia")),
             credit,
             Sale(QStringLiteral("0003"), QStringLiteral("Bianchi"), QStringLiteral("FR Francia"),
                  QStringLiteral("Alici"), QStringLiteral("2"), QStringLiteral("3,25"))});
    }
    // The volume source is shared by the whole program and would otherwise go on naming a
    // temporary folder that is deleted with the fixture.
    void TearDown() override { plat::SetVolumeSource({}); }

    // Replaces the whole day book, so a test that calls it again no longer has the three rows from
    // SetUp.
    static void setDay(const QList<QStringList>& rows) { SetDayBook(rows); }

    // The drive chooser answers with its entry `row` (-1: "&Annulla"), the
    // check box "Mostra la lista salvata" as given.
    static void choose(int row, bool showList = false) {
        // Only stores the handler; it runs later, when the export opens its dialog. By then this
        // function has returned, so both arguments must be captured by value.
        DialogScript::modal([row, showList](QWidget* w) {
            auto* chooser = qobject_cast<xdisk*>(w);
            // The handler takes any widget, so the type is checked before use. A failed ASSERT
            // leaves only the handler, not the test that queued it.
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->List1->count(), 2);
            // Set before either button is clicked, since the click is what settles the dialog's
            // answer.
            chooser->Check1->setChecked(showList);
            if (row < 0) {
                chooser->Command2_Click();
                return;
            }
            chooser->List1->setCurrentRow(row);
            chooser->Command1_Click();
        });
    }

    // The name is the day key with ".txt"; a test that changes the day would need another path.
    QString exportPath() const { return app.file(QStringLiteral("xBanca/20240315.txt")); }
};

TEST_F(MarketExportTest, TheFileInTheTransmissionFolderAndTheSummary) {
    choose(0);
    DialogScript::answer(plat::vbOK);
    // Taken before the export sorts the day book, to compare with the list afterwards.
    const QStringList dayList = Sinks().dayList->items();
    ExportMarketStatistics({});

    // Bianchi's sale comes first although it was entered last: 3,25 times 2,00 gives 6,50. In the
    // credit note the price -10 is written as 10,00 and the minus moves to the weight and the
    // amount: 1,5 times 10 gives -1,50 and -15,00.
    EXPECT_EQ(
        app.read(QStringLiteral("xBanca/20240315.txt")),
        QByteArray("2;15032024;QALBEN;00012345;00000120;;A0237;FR;3,25;2,00;6,50; ;l1;;;;;\r\n"
                   "2;15032024;QALBEN;00012345;00000120;;A0237;IT;5,00;10,00;50,00; ;l1;;;;;\r\n"
                   "4;15032024;QALBEN;00012345;00000120;;A0237;IT;10,00;-1,50;-15,00;"
                   "12 del 01/03/2024;l1;;;;;\r\n"));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const QString nl = QStringLiteral("\r\n");
    EXPECT_EQ(
        DialogScript::messages().at(0),
        QStringLiteral("Salvati 3 su 3") + nl + QStringLiteral("in:") + nl + exportPath() + nl +
            nl + QStringLiteral("Formato esteso con:") + nl +
            QStringLiteral("Attrezzo Pesca, Pezzatura, Stato Fisico, Lavorazione e Preparazione."));
    EXPECT_EQ(DialogScript::log().last().buttons, plat::vbInformation);
    // The full path is also kept in the shared note values, not only shown in the message.
    EXPECT_EQ(NoteVals().MarketExportFilePath, exportPath());
    EXPECT_EQ(Settings().ExportSeparator, QStringLiteral(";"));
    EXPECT_EQ(Modes().TransferMode, QStringLiteral("NOTA"));
    // The day book is now in supplier order; the day list still shows the
    // earlier one.
    EXPECT_EQ(Data().DayBookTable(DayField::Supplier, 1), QStringLiteral("Bianchi"));
    EXPECT_EQ(Sinks().dayList->items(), dayList);
}

TEST_F(MarketExportTest, CancellingTheChooserWritesNothing) {
    choose(-1);
    // Cancelling still ends in a message box, so an answer is needed besides the chooser's own
    // handler.
    DialogScript::answer(plat::vbOK);
    ExportMarketStatistics({});
    EXPECT_EQ(DialogScript::messages(), QStringList{"Operazione Annullata dall'Utente..."});
    EXPECT_EQ(DialogScript::log().last().buttons, plat::vbExclamation);
    EXPECT_FALSE(app.exists(QStringLiteral("xBanca/20240315.txt")));
}

// The drive's root is used directly, without an xBanca folder.
TEST_F(MarketExportTest, AnotherDriveGetsTheFileInItsRootReplacingOneThere) {
    QFile old(usb.filePath(QStringLiteral("20240315.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("vecchio contenuto del file\r\n");
    old.close();
    choose(1);
    DialogScript::answer(plat::vbOK);
    ExportMarketStatistics({});
    QFile written(usb.filePath(QStringLiteral("20240315.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("2;15032024;QALBEN;"));
    // The old file had one line of its own; three line ends therefore mean that it was replaced
    // and not appended to.
    EXPECT_EQ(bytes.count("\r\n"), 3);
    // The file goes to the chosen place only; no second copy is left in the transmission folder.
    EXPECT_FALSE(app.exists(QStringLiteral("xBanca/20240315.txt")));
    EXPECT_TRUE(
        DialogScript::messages().at(0).contains(usb.filePath(QStringLiteral("20240315.txt"))));
}

// An export on the drive that the program cannot read is replaced only after
// the agent's Yes to a question naming it; the new file can be read by all.
TEST_F(MarketExportTest, AnExportThatCannotBeReadIsReplacedOnlyAfterYes) {
    const QString path = usb.filePath(QStringLiteral("20240315.txt"));
    // Both answers run through the same steps, so only the reply can explain the difference in the
    // file and in the second message.
    for (int answer : {plat::vbNo, plat::vbYes}) {
        SCOPED_TRACE(answer);
        // The previous pass leaves a file behind; each pass must start from the same unreadable
        // one.
        QFile::remove(path);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("illeggibile\r\n");
        }
        QFile::setPermissions(path, QFile::WriteOwner);
        DialogScript::clear();
        choose(1);
        // The answers are used in order: the first goes to the question about replacing, the
        // second to the box that closes the export.
        DialogScript::answer(answer);
        DialogScript::answer(plat::vbOK);
        {
            // The fault lasts only for this block, so the test itself can read the file further
            // down. It is used besides the permissions because those alone do not stop a superuser
            // from reading on Unix.
            plat::ReadFault fault(QStringLiteral("20240315.txt"));
            ExportMarketStatistics({});
        }
        ASSERT_EQ(DialogScript::messages().size(), 2);
        EXPECT_TRUE(DialogScript::messages().at(0).contains(path));
        const QList<plat::ShownBox> boxes = DialogScript::log();
        // The log is searched for the buttons as well as the text, because a plain notice naming
        // the path would not be a question.
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const plat::ShownBox& b) {
            return b.buttons == (plat::vbYesNo | plat::vbExclamation) && b.text.contains(path);
        }));
        // Gives the test back its own right to read. Only the owner's bit is added, so the
        // ReadOther bit checked after Yes must come from the export.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner);
        QFile now(path);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        if (answer == plat::vbNo) {
            // After No the old bytes are intact, and the closing message must not claim that
            // anything was saved.
            EXPECT_EQ(now.readAll(), QByteArray("illeggibile\r\n"));
            EXPECT_FALSE(DialogScript::messages().at(1).contains(QStringLiteral("Salvati")));
        } else {
            EXPECT_TRUE(now.readAll().startsWith("2;15032024;QALBEN;"));
            EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOther);
        }
    }
}

TEST_F(MarketExportTest, ADriveFolderThatIsNotThereIsReportedBeforeAnythingIsWritten) {
    const QString gone = usb.path() + QStringLiteral("/rimossa");
    // Takes the place of the source set in SetUp, pointing the same entry of the chooser at a
    // folder that was never created.
    plat::SetVolumeSource([gone] { return QList<plat::Volume>{{QStringLiteral("USB"), gone}}; });
    choose(1);
    DialogScript::answer(plat::vbOK);
    ExportMarketStatistics({});
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().at(0).startsWith(
        QStringLiteral("Cartella di destinazione non trovata:")));
    EXPECT_TRUE(DialogScript::messages().at(0).contains(gone));
    // The export must not create the missing folder to get its file written.
    EXPECT_FALSE(QFileInfo::exists(gone));
}

TEST_F(MarketExportTest, AFailedWriteIsReportedWithItsPathAndNoSummary) {
    // A folder where the file should go: the file cannot take its place.
    QDir().mkpath(exportPath());
    choose(0);
    DialogScript::answer(plat::vbOK);
    ExportMarketStatistics({});
    ASSERT_EQ(DialogScript::messages().size(), 1);
    // Only the beginning is compared; the path shows that the failure is tied to the file and not
    // just to the export in general.
    EXPECT_TRUE(DialogScript::messages().at(0).startsWith(
        QStringLiteral("Errore durante il salvataggio di\r\n") + exportPath()));
    EXPECT_FALSE(DialogScript::messages().at(0).contains(QStringLiteral("Salvati")));
    // The folder that blocks the name is still a folder, so the failed write has not removed it.
    EXPECT_TRUE(QFileInfo(exportPath()).isDir());
}

// The first row is valid, yet no file may exist afterwards: one bad row stops the whole export and
// no partial file is left.
TEST_F(MarketExportTest, ARowThatIsNotANumberStopsTheExportWithItsRowAndWritesNothing) {
    QStringList bad = Sale(QStringLiteral("0004"), QStringLiteral("Verdi"), QStringLiteral("IT"));
    bad[DayField::Weight - 1] = QStringLiteral("abc");
    setDay({Sale(QStringLiteral("0001"), QStringLiteral("Rossi"), QStringLiteral("IT")), bad});
    choose(0);
    DialogScript::answer(plat::vbOK);
    ExportMarketStatistics({});
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const QString text = DialogScript::messages().at(0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Errore 13 durante il salvataggio")));
    // The row is named by its own number field, 0004, not by its position in the table, which is
    // 2.
    EXPECT_TRUE(text.contains(QStringLiteral("riga 0004")));
    EXPECT_FALSE(app.exists(QStringLiteral("xBanca/20240315.txt")));
}

TEST_F(MarketExportTest, ListedAndFlaggedExcludedCustomersAndImaginaryOnes) {
    auto sale = [](const char* number, const char* code) {
        QStringList r =
            Sale(QString::fromLatin1(number), QStringLiteral("Rossi"), QStringLiteral("IT"));
        r[DayField::CustomerCode - 1] = QString::fromLatin1(code);
        return r;
    };
    // Of these six rows 0002 and 0003 fall to the window's list and 0004 to the registry flag.
    // 0005 and 0006, with code 00003 and no code, count as imaginary, which leaves 0001 to be
    // written.
    setDay({sale("0001", "00120"), sale("0002", "00500"), sale("0003", "00500"),
            sale("0004", "00600"), sale("0005", "00003"), sale("0006", "")});
    // 00600 is flagged in the registry after the window listed its codes.
    TextTable& c = Data().Customers;
    // The registry ends up with a single customer. Code 00500 is not in it, so its message shows
    // the code without a name.
    c.resize(CustomerField::Count, 0);
    QStringList flagged(CustomerField::Count);
    flagged[CustomerField::Code - 1] = QStringLiteral("00600");
    flagged[CustomerField::Excluded - 1] = QStringLiteral("ESCLUSO");
    c.appendRow(flagged);

    choose(0);
    // One answer for the message about 00500, one for the summary.
    for (int i = 0; i < 2; ++i)
        DialogScript::answer(plat::vbOK);
    // The blanks around the listed code must not keep it from matching the rows.
    ExportMarketStatistics({QStringLiteral(" 00500 ")});
    const QStringList messages = DialogScript::messages();
    ASSERT_EQ(messages.size(), 2);
    // One message for the listed customer's two rows.
    EXPECT_EQ(
        messages.at(0),
        QStringLiteral("trovato 00500\r\ncliente escluso: le sue 2 righe sono lasciate fuori"));
    // The total of 6 counts the whole day, rows left out included. The summary has a line for the
    // imaginary customers but none for the flagged one.
    EXPECT_TRUE(
        messages.at(1).startsWith(QStringLiteral("Salvati 1 su 6\r\n2 clienti immaginari\r\nin:")));
    EXPECT_EQ(app.read(QStringLiteral("xBanca/20240315.txt")).count("\r\n"), 1);
    // The work table holds the day less the listed customer.
    EXPECT_EQ(Data().WorkTable.rowCount(), 4);
}

// The launch needs both conditions: the box ticked and the program present in the application
// folder. With either one missing the export still runs and nothing is launched.
TEST_F(MarketExportTest, TheViewerOpensTheFileWhenAskedAndPresent) {
    struct Case {
        bool viewerPresent, showList, expectLaunch;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        // Clears what an earlier case left, so that presence depends on this case alone.
        QFile::remove(app.file(QStringLiteral("Scrivello.exe")));
        if (c.viewerPresent) app.write(QStringLiteral("Scrivello.exe"), "MZ");
        // Made anew for each case, so launches do not add up across the loop.
        plat::LaunchRecorder launches;
        choose(0, c.showList);
        DialogScript::answer(plat::vbOK);
        ExportMarketStatistics({});
        ASSERT_EQ(launches.launches().size(), c.expectLaunch ? 1 : 0);
        if (c.expectLaunch) {
            EXPECT_TRUE(launches.launches().at(0).target.endsWith(QStringLiteral("Scrivello.exe")));
            // The exported file's full path is the only argument.
            EXPECT_EQ(launches.launches().at(0).args, QStringList{exportPath()});
        }
    }
}

TEST_F(MarketExportTest, AWorkingCopyDayStillExportsUnderTheDayKeyWithTxt) {
    // The day file has another extension and lies in a year folder; neither may reach the export's
    // name or place.
    Day().DayFilePath = app.file(QStringLiteral("2024/20240315.dat"));
    EXPECT_EQ(MarketStatisticsFileName(Day().DayFilePath), QStringLiteral("20240315.txt"));
    choose(0);
    DialogScript::answer(plat::vbOK);
    ExportMarketStatistics({});
    EXPECT_TRUE(app.exists(QStringLiteral("xBanca/20240315.txt")));
}

TEST_F(MarketExportTest, TheHelpTextNamesTheFileAndTheFolder) {
    const QString text = MarketExportHelpText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Il file da trasmettere alla Vortane (per eleborare "
                                               "le statistiche):\r\n\r\n20240315.txt\r\n")));
    // The folder is taken from the start values, so the text follows the configured place.
    EXPECT_TRUE(text.contains(StartVals().TransmissionFolder));
    EXPECT_TRUE(text.endsWith(QStringLiteral("(per esempio d:\\20240315.txt )")));
}

} // namespace
