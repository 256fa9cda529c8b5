// Between two days the register of issued documents is the file as it
// stands: the agent may put it back from a copy once a day is closed, and the
// start form's last numbers then rest on what the copy holds, not on what
// the program read when the day was opened.

#include "DemoDayFixture.h"

#include "platform/Dialogs.h"
#include "store/DayList.h"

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

} // namespace
