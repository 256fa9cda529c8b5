// What a print cut short left behind is told at the program's start once the
// main window has been drawn, and before the start form is there: the first
// window waits for none of it, and the agent still reads it before he can do
// anything.

#include "DemoDayFixture.h"

#include "core/Albero2.h"
#include "platform/Dialogs.h"

#include <QObject>

namespace {

class StartMessagesTest : public DemoDayFixture {};

TEST_F(StartMessagesTest, AnAccountWithTwoSummariesIsToldBetweenTheFirstPaintAndTheStartForm) {
    // A reprint under another date cut short before it removed the earlier
    // summary: account 12 has two.
    app.write(QStringLiteral("2026/CV_NO/12100012.txt"), "Rossi Pesca\r\n");
    app.write(QStringLiteral("2026/CV_NO/12130012.txt"), "Rossi Pesca\r\n");
    plat::DialogScript::clear();
    InstallProgramWiring();

    bool drawn = false;
    int toldWhenDrawn = -1;
    QObject::connect(&TheMainWindow(), &Albero2::drawnAtLoad, [&] {
        drawn = true;
        toldWhenDrawn = int(plat::DialogScript::messages().size());
    });
    struct Seen {
        bool drawn;
        bool startForm;
    };
    QList<Seen> seen;
    plat::DialogScript::look([&](QWidget*) {
        seen.append({drawn, StartFormLoaded() && TheStartForm().isVisible()});
    });
    TheMainWindow().Form_Load();
    ASSERT_FALSE(ProgramEnded());

    const QStringList said = plat::DialogScript::messages();
    ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(said[0].startsWith(
        QStringLiteral("Conti vendita del 2026 con più di un file riassuntivo:\r\n"
                       "n. 12 (12100012.txt, 12130012.txt)")))
        << said[0].toStdString();
    EXPECT_EQ(toldWhenDrawn, 0);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].drawn);
    EXPECT_FALSE(seen[0].startForm);
    // The start form follows, in front, once the message is read.
    ASSERT_TRUE(StartFormLoaded());
    EXPECT_TRUE(TheStartForm().isVisible());
}

} // namespace
