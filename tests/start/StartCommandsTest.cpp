// The start form's maintenance commands: stepping the day box, the companion
// programs (started by name from the program folder with their argument kept
// apart), renewing the reference lists, the conversion program of ".dat"
// and the consignment-account check.

#include "StartTestSupport.h"

#include "core/Files.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "start/ProgramStart.h"
#include "start/StartCommands.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using plat::DialogScript;

// Months count from 0, as the month list's index does, so 1 is February and 11 December. At the
// month's end the day stays: "30" in April (3) remains "30", while "30" in July (6) becomes "31".
// With -1, no month chosen, the day does not move but is still written with two digits, "7" giving
// "07".
TEST(DayStepping, PlusStaysInsideTheMonth) {
    const DayBoxCase cases[] = {
        {"28", 1, "2024", "29"},  {"29", 1, "2024", "29"}, {"28", 1, "2023", "28"},
        {"28", 1, "1900", "29"},  {"28", 1, "2100", "29"}, {"31", 3, "2024", "31"},
        {"30", 3, "2024", "30"},  {"29", 3, "2024", "30"}, {"30", 11, "2024", "31"},
        {"31", 11, "2024", "31"}, {"30", 6, "2024", "31"}, {"7", -1, "2024", "07"},
        {"9", 0, "2024", "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name());
        EXPECT_EQ(NextDayBoxText(c.dayText(), c.month, c.yearText()), c.expectedText());
    }
}

// A step down writes two digits, "2" giving "01". When there is nothing to step, the text returns
// untouched: "1" is not padded and an empty box stays empty.
TEST(DayStepping, MinusNeverGoesBelowOne) {
    EXPECT_EQ(PreviousDayBoxText(QStringLiteral("10")), QStringLiteral("09"));
    EXPECT_EQ(PreviousDayBoxText(QStringLiteral("2")), QStringLiteral("01"));
    EXPECT_EQ(PreviousDayBoxText(QStringLiteral("01")), QStringLiteral("01"));
    EXPECT_EQ(PreviousDayBoxText(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(PreviousDayBoxText(QStringLiteral("")), QStringLiteral(""));
}

class StartCommandsTest : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        // A fatal failure inside startProgram would only leave that function. The wrapper makes it
        // end SetUp as well, and googletest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }

    // What the commands asked to start, as noted by the fixture's recorder; the companion files
    // the tests write hold just "x".
    const QList<plat::Launch>& launched() const { return launches->launches(); }

    // Messages show this joined path as it is, while launch targets are compared after
    // plat::ResolvePath, so the tests use it both ways.
    QString path(const QString& name) const { return JoinPath(Paths().AppFolder, name); }
};

TEST_F(StartCommandsTest, PlusAndMinusButtonsStepTheDayBox) {
    // February 2024 has 29 days, so two steps up from 28 stop at 29 and two steps down from there
    // end at 27.
    B_Inizio& f = choose(QStringLiteral("28"), 1, QStringLiteral("2024"));
    f.Command11->click();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("29"));
    EXPECT_EQ(f.Label13->text(), QStringLiteral("(Giovedì)")); // the weekday follows
    f.Command11->click();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("29"));
    f.Command12->click();
    f.Command12->click();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("27"));
    f.Text1->setText(QStringLiteral("01"));
    f.Command12->click();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("01"));
}

TEST_F(StartCommandsTest, RunHelperAndEndStartsTheProgramWithItsOwnArgument) {
    app.write(QStringLiteral("Morsello.exe"), QByteArray("x"));
    // The argument has a blank and a semicolon to show that it is handed over as one element of
    // the list, neither split nor joined to the program's name.
    EXPECT_TRUE(RunHelperAndEnd(QStringLiteral("Morsello.exe"), QStringLiteral("a b; c")));
    ASSERT_EQ(launched().size(), 1);
    EXPECT_EQ(launched()[0].kind, plat::Launch::Program);
    EXPECT_EQ(launched()[0].target, plat::ResolvePath(path(QStringLiteral("Morsello.exe"))));
    EXPECT_EQ(launched()[0].args, QStringList{QStringLiteral("a b; c")});
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(StartCommandsTest, RunHelperAndEndReportsAMissingProgramAndReturns) {
    // When the program is missing the function returns false and does not end this one, so what
    // happens next is up to the caller.
    EXPECT_FALSE(RunHelperAndEnd(QStringLiteral("Spuntario.exe"), QString()));
    EXPECT_TRUE(launched().isEmpty());
    EXPECT_FALSE(ProgramEnded());
    EXPECT_EQ(DialogScript::messages(), QStringList{path(QStringLiteral("Spuntario.exe")) +
                                                    QStringLiteral("\r\nnon trovato...")});
    EXPECT_EQ(DialogScript::log()[0].buttons, plat::vbOKOnly | plat::vbExclamation);
}

TEST_F(StartCommandsTest, WipeAndBackUpEndTheProgramEvenWhenTheirProgramIsMissing) {
    B_Inizio& f = TheStartForm();
    // Cancel first: the question is shown and the program goes on. Only the second round, answered
    // OK, reaches the wipe program.
    DialogScript::answer(plat::vbCancel);
    f.Command4->click();
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(
        QStringLiteral("Questo programma cancella definitivamente i dati su disco fisso "
                       "rendendoli irrecuperabili come richiesto dalla Legge sulla Privacy")));

    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    TheStartForm().Command4->click();
    // "Sbiancone.exe" is not in the folder, yet the program ends. The command itself does that
    // after the helper is reported missing, where RunHelperAndEnd alone would have gone on.
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(DialogScript::messages().last(),
              path(QStringLiteral("Sbiancone.exe")) + QStringLiteral("\r\nnon trovato..."));
    // The form is gone after this command, so a reference taken earlier must not be used any more.
    EXPECT_FALSE(StartFormLoaded());
}

TEST_F(StartCommandsTest, BackUpStartsItsProgramWithoutAQuestion) {
    app.write(QStringLiteral("Morsello.exe"), QByteArray("x"));
    TheStartForm().Command8->click();
    // An empty log means that no box at all was shown, neither a question nor a notice.
    EXPECT_TRUE(DialogScript::log().isEmpty());
    ASSERT_EQ(launched().size(), 1);
    EXPECT_TRUE(launched()[0].args.isEmpty());
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(StartCommandsTest, ListGeneratorIsStartedAfterItsMessageOrReportedMissing) {
    // First round without the generator: its path is reported and the program stays, so the same
    // button can be tried again once the file is there.
    TheStartForm().Command10->click();
    EXPECT_EQ(DialogScript::messages(),
              QStringList{Paths().ListGeneratorPath + QStringLiteral("\r\nnon trovato..")});
    EXPECT_FALSE(ProgramEnded());

    DialogScript::clear();
    app.write(QStringLiteral("Velmor_2020_Descri.exe"), QByteArray("x"));
    TheStartForm().Command10->click();
    // The notice has to come before the start, and it is the only box shown: the whole list of
    // messages is compared.
    EXPECT_EQ(DialogScript::messages(),
              QStringList{QStringLiteral("Questo programma viene chiuso e viene lanciato\r\n") +
                          Paths().ListGeneratorPath});
    ASSERT_EQ(launched().size(), 1);
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(StartCommandsTest, RenewingTheListsDeletesTheSevenFilesAndEnds) {
    const QStringList names = {QStringLiteral("_2020_Descri32_Brusk.txt"),
                               QStringLiteral("_2020_StatoFisico.txt"),
                               QStringLiteral("_2020_Pezzatura.txt"),
                               QStringLiteral("_2020_MetodoPesca.txt"),
                               QStringLiteral("_2020_Proveni.txt"),
                               QStringLiteral("_2020_Presentazione.txt"),
                               QStringLiteral("_2020_Zona.txt")};
    QStringList expected;
    for (const QString& n : names)
        expected.append(plat::ResolvePath(path(n)));
    // Both lists pass through ResolvePath, so a different spelling of one path does not matter,
    // but the order of the seven files does.
    QStringList listed;
    for (const QString& p : RenewedListFiles())
        listed.append(plat::ResolvePath(p));
    EXPECT_EQ(listed, expected);

    // Only the second, third and fourth files are written here. The first must already be there
    // from the start of the program, since the check after Cancel finds it.
    for (const QString& n : names.mid(1, 3))
        app.write(n, QByteArray("x\r\n"));
    // A list of the same family that is not one of the seven; it must survive the renewal, so
    // deleting by a "_2020_" pattern would fail here.
    app.write(QStringLiteral("_2020_Lavorazione.txt"), QByteArray("kept\r\n"));

    DialogScript::answer(plat::vbCancel);
    TheStartForm().Command13->click();
    EXPECT_TRUE(app.exists(QStringLiteral("_2020_Descri32_Brusk.txt")));
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(
        QStringLiteral("OK per rinnovare le liste di:\r\nDescrizioni Brusk,\r\nStato Fisico,\r\n"
                       "Pezzature,\r\nAttrezzo di Pesca,\r\nZona Provenienza\r\nPresentazione\r\n"
                       "Zona\r\n\r\nQueste liste non devono")));

    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    TheStartForm().Command13->click();
    // All seven names are checked after OK, whether or not the test wrote them.
    for (const QString& n : names)
        EXPECT_FALSE(app.exists(n)) << n.toStdString();
    EXPECT_TRUE(app.exists(QStringLiteral("_2020_Lavorazione.txt")));
    EXPECT_EQ(DialogScript::messages().last(),
              QStringLiteral("Le liste sono state cancellate. Il programma si chiude. Quando "
                             "riavviato rigenera le liste."));
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(StartCommandsTest, ConversionProgramFileIsCreatedAndItsFirstLineRead) {
    // The test has not written "ProgDati.txt" yet, so both the name returned and the line found in
    // the file are the program's own default.
    EXPECT_EQ(ConversionProgramName(), QStringLiteral("Travasino.exe"));
    EXPECT_EQ(app.read(QStringLiteral("ProgDati.txt")), QByteArray("Travasino.exe\r\n"));
    // Only the first line counts, and the blanks round it are dropped: "   Altro.exe  " gives
    // "Altro.exe" and "Terzo.exe" is ignored.
    app.write(QStringLiteral("ProgDati.txt"), QByteArray("   Altro.exe  \r\nTerzo.exe\r\n"));
    EXPECT_EQ(ConversionProgramName(), QStringLiteral("Altro.exe"));
    // An empty file counts as no name, and the default is used again.
    app.write(QStringLiteral("ProgDati.txt"), QByteArray());
    EXPECT_EQ(ConversionProgramName(), QStringLiteral("Travasino.exe"));
}

TEST_F(StartCommandsTest, DatStartsTheNamedProgramWithTheAgentCodeAsItsArgument) {
    // Both programs exist, so the start of "Altro.exe" shows that the first line decides and not
    // which files are present.
    app.write(QStringLiteral("ProgDati.txt"), QByteArray("  Altro.exe \r\nTravasino.exe\r\n"));
    app.write(QStringLiteral("Altro.exe"), QByteArray("x"));
    app.write(QStringLiteral("Travasino.exe"), QByteArray("x"));
    DialogScript::answer(plat::vbOK);
    TheStartForm().Command9->click();
    EXPECT_EQ(DialogScript::messages(),
              QStringList{QString::fromUtf8("lancia Altro.exe\r\nTravasino.exe è il programma di "
                                            "conversione per ZEPA")});
    ASSERT_EQ(launched().size(), 1);
    EXPECT_EQ(launched()[0].target, plat::ResolvePath(path(QStringLiteral("Altro.exe"))));
    // The code is passed as text, so its leading zero is kept.
    EXPECT_EQ(launched()[0].args, QStringList{QStringLiteral("0457")});
    EXPECT_TRUE(ProgramEnded());
}

TEST_F(StartCommandsTest, DatCancelledOrMissingLeavesTheFormReady) {
    // Nothing may stay disabled after a refusal: the same form is used for both rounds, first
    // cancelled, then confirmed with "Travasino.exe" missing.
    DialogScript::answer(plat::vbCancel);
    B_Inizio& f = TheStartForm();
    f.Command9->click();
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(launched().isEmpty());

    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    f.Command9->click();
    EXPECT_EQ(DialogScript::messages().last(),
              path(QStringLiteral("Travasino.exe")) + QStringLiteral("\r\nnon trovato"));
    // This report has a plain OK button with no exclamation icon, unlike the one from
    // RunHelperAndEnd, and its text ends without dots.
    EXPECT_EQ(DialogScript::log().last().buttons, plat::vbOKOnly);
    EXPECT_TRUE(f.isEnabled());
    EXPECT_FALSE(ProgramEnded());
}

TEST_F(StartCommandsTest, DatStartsNothingOutsideTheProgramFolder) {
    // A program elsewhere, named with a path or with command-line text.
    app.write(QStringLiteral("sub/Travasino.exe"), QByteArray("x"));
    // The plain name exists in the program folder too, so "Travasino.exe & calc.exe" is refused
    // for its extra text and not because the program is absent.
    app.write(QStringLiteral("Travasino.exe"), QByteArray("x"));
    for (const char* name :
         {"sub/Travasino.exe", "..\\Travasino.exe", "/bin/sh", "Travasino.exe & calc.exe", ".."}) {
        SCOPED_TRACE(name);
        DialogScript::clear();
        // Each name replaces the first line of the file and is read at the next click. All of them
        // end in the same "non trovato" message as a missing program, with the form enabled for
        // the next round.
        app.write(QStringLiteral("ProgDati.txt"), QByteArray(name) + "\r\n");
        DialogScript::answer(plat::vbOK);
        TheStartForm().Command9->click();
        EXPECT_TRUE(launched().isEmpty());
        EXPECT_FALSE(ProgramEnded());
        EXPECT_TRUE(DialogScript::messages().last().endsWith(QStringLiteral("\r\nnon trovato")));
        EXPECT_TRUE(TheStartForm().isEnabled());
    }
}

TEST_F(StartCommandsTest, ConsignmentCheckWindowOrOutsideProgram) {
    QWidget check;
    check.setObjectName(QStringLiteral("ControlloCV"));
    QWidget kilos;
    kilos.setObjectName(QStringLiteral("KiliMese"));
    // The hooks hand out the two widgets above, which live on this test's stack, so they may be
    // called only while the test runs.
    StartFormHooks hooks;
    hooks.consignmentCheckWindow = [&] { return &check; };
    hooks.monthlyKilosWindow = [&] { return &kilos; };
    SetStartFormHooks(hooks);

    B_Inizio& f = TheStartForm();
    bool hiddenWhileOpen = false;
    // The script notes whether the start form is hidden while the check window is open; after the
    // click the form must be visible again.
    DialogScript::modal([&](QWidget* w) {
        EXPECT_EQ(w, &check);
        hiddenWhileOpen = !f.isVisible();
    });
    f.Command6->click();
    EXPECT_TRUE(hiddenWhileOpen);
    EXPECT_TRUE(f.isVisible());

    DialogScript::modal([&](QWidget* w) { EXPECT_EQ(w, &kilos); });
    f.Command17->click();
    // An expectation inside a script that never ran would pass unnoticed. No script left pending
    // shows that the second window did open.
    EXPECT_EQ(DialogScript::pending(), 0);

    // An operator whose accounts are checked outside: that program instead.
    writeSettings(QStringLiteral("ControlloCVEsterno=Spuntario\r\n"));
    // With only the plain file present that name is used; once "Spuntario_32.exe" exists too, it
    // is preferred.
    app.write(QStringLiteral("Spuntario.exe"), QByteArray("x"));
    EXPECT_EQ(OutsideConsignmentCheckProgram(), QStringLiteral("Spuntario.exe"));
    app.write(QStringLiteral("Spuntario_32.exe"), QByteArray("x"));
    EXPECT_EQ(OutsideConsignmentCheckProgram(), QStringLiteral("Spuntario_32.exe"));
    // The window hooks are still set, but the outside program named in the settings takes
    // precedence over them.
    f.Command6->click();
    ASSERT_EQ(launched().size(), 1);
    EXPECT_EQ(launched()[0].target, plat::ResolvePath(path(QStringLiteral("Spuntario_32.exe"))));
    EXPECT_TRUE(ProgramEnded());

    // No file is written for this value: "tovek" gives its program name even though the program is
    // not there.
    writeSettings(QStringLiteral("ControlloCVEsterno=tovek\r\n"));
    EXPECT_EQ(OutsideConsignmentCheckProgram(), QStringLiteral("CV_Tovek_32.exe"));
    // A value that is a command line is not passed on; the result is an empty name.
    writeSettings(QStringLiteral("ControlloCVEsterno=cmd.exe /c del\r\n"));
    EXPECT_EQ(OutsideConsignmentCheckProgram(), QString());
}

} // namespace
