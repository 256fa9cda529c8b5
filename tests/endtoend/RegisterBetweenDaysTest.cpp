// Between two days the register of issued documents is the file as it
// stands: the agent may put it back from a copy once a day is closed, and the
// start form's last numbers then rest on what the copy holds, not on what
// the program read when the day was opened.

#include "DemoDayFixture.h"

#include "platform/Dialogs.h"
#include "store/DayList.h"
#include "store/IssuedDocuments.h"

namespace {

class RegisterBetweenDaysTest : public DemoDayFixture {};

TEST_F(RegisterBetweenDaysTest, TheStartFormReadsTheRegisterPutBackAfterTheDayClosed) {
    Edita& e = openTheDay();
    ASSERT_TRUE(FormLoaded<Edita>());
    // The day closed untouched: nothing to save, nothing asked.
    plat::DialogScript::clear();
    e.close();
    flushDeletes();
    ASSERT_FALSE(FormLoaded<Edita>());
    ASSERT_TRUE(plat::DialogScript::messages().isEmpty())
        << plat::DialogScript::messages().join(" | ").toStdString();

    // A copy of the register where DDT 120 is printed for 00101 on 12/12.
    app.write(QStringLiteral("2026/_Documenti_emessi.txt"),
              QByteArray("DDT\t120\t00101\t") + QByteArray(40, 'a') + "\t20261212\r\n");

    // The last DDT typed below it is refused, naming it; nothing is stored.
    const QByteArray counters = app.read(QStringLiteral("_2020_ncv.txt"));
    plat::DialogScript::clear();
    B_Inizio& f = choose(QStringLiteral("14"), 11, QStringLiteral("2026"));
    f.Text6->setText(QStringLiteral("115"));
    f.Command2->click();
    flushDeletes();
    const QStringList said = plat::DialogScript::messages();
    ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("sotto un numero già stampato: DDT 120")))
        << said[0].toStdString();
    EXPECT_FALSE(FormLoaded<Edita>());
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), counters);
}

// A register whose check no longer holds (an account's line edited from 56
// to 68) is named at the start, before the start form shows any number it
// could change: the question comes while the last-number boxes are still
// empty, Annulla is its default and keeps it damaged, and the boxes then
// show what the documents on paper leave, never the edited line's number.
TEST_F(RegisterBetweenDaysTest, TheStartFormNamesADamagedRegisterBeforeItShowsANumber) {
    QByteArray bytes =
        RegisterFileBytes(app.file(QStringLiteral("2026")),
                          {QStringLiteral("CV\t56\tPesca Adriatica S.n.c.\t") +
                           QString(40, QLatin1Char('a')) + QStringLiteral("\t20261212")});
    bytes.replace("CV\t56\t", "CV\t68\t");
    app.write(QStringLiteral("2026/_Documenti_emessi.txt"), bytes);
    QString boxWhenAsked = QStringLiteral("(not asked)");
    int buttons = 0;
    plat::DialogScript::setShownHandler([&](const plat::ShownBox& b) {
        if (!b.text.contains(QStringLiteral("è segnato come danneggiato dal"))) return;
        // The form being loaded, as it stands when the question is shown.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* form = dynamic_cast<B_Inizio*>(w)) boxWhenAsked = form->Text2->text();
        buttons = b.buttons;
    });
    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbCancel);
    InstallProgramWiring();
    TheMainWindow().Form_Load();
    plat::DialogScript::setShownHandler({});
    EXPECT_EQ(boxWhenAsked, QString());
    EXPECT_EQ(buttons & plat::vbDefaultButton2, plat::vbDefaultButton2);
    EXPECT_EQ(plat::DialogScript::pending(), 0);
    EXPECT_EQ(TheStartForm().Text2->text(), QStringLiteral("56"));
    EXPECT_TRUE(app.read(QStringLiteral("2026/_Documenti_emessi.txt")) == bytes);
}

} // namespace
