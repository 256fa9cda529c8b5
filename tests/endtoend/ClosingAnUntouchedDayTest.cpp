// A day nobody changed closes without a question, through the program's own
// windows on the demo folder: a window opened and closed changes no field it
// was not asked to change (the demo's 12/12 holds fields ending in a blank,
// written elsewhere, which the day as read holds without it). Closing writes
// nothing: not the day file, not the counters.

#include "DemoDayFixture.h"

#include "consignment/Zvendita.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "transport/Zsani.h"

#include <functional>
#include <string>

namespace {

using plat::DialogScript;

// A window of the editor opened and closed at once.
template <class Window> void openAndClose(Edita& e, QPushButton* Edita::*button) {
    DialogScript::modal([](QWidget* w) {
        auto* window = qobject_cast<Window*>(w);
        ASSERT_NE(window, nullptr);
        window->close();
    });
    (e.*button)->click();
}

struct Case {
    const char* what;
    const char* day;
    std::function<void(Edita&, const TempAppFolder&)> act;
};

const Case kCases[] = {
    {"Doc. Trasporto opened and closed on 12/12", "12",
     [](Edita& e, const TempAppFolder&) { openAndClose<Zsani>(e, &Edita::Command12); }},
    {"the accounts opened and closed on 12/12", "12",
     [](Edita& e, const TempAppFolder&) { openAndClose<Zvendita>(e, &Edita::Command16); }},
};

class ClosingAnUntouchedDay : public DemoDayFixture, public ::testing::WithParamInterface<Case> {
protected:
    Edita& openDay(const char* day) {
        InstallProgramWiring();
        TheMainWindow().Form_Load();
        EXPECT_FALSE(ProgramEnded());
        choose(QString::fromLatin1(day), 11, QStringLiteral("2026")).Command2->click();
        flushDeletes();
        return TheEditor();
    }
};

TEST_P(ClosingAnUntouchedDay, AsksNothingAndWritesNothing) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.what);
    Edita& e = openDay(c.day);
    const QString dayFile =
        QStringLiteral("2026/202612") + QString::fromLatin1(c.day) + QStringLiteral(".txt");
    const QByteArray dayBefore = app.read(dayFile);
    const QByteArray countersBefore = app.read(QStringLiteral("_2020_ncv.txt"));
    DialogScript::clear();
    c.act(e, app);
    DialogScript::clear();
    // A question would find no answer scripted and fail the test.
    e.close();
    flushDeletes();
    EXPECT_TRUE(DialogScript::messages().isEmpty())
        << DialogScript::messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(FormLoaded<Edita>());
    EXPECT_EQ(app.read(dayFile), dayBefore);
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), countersBefore);
}

INSTANTIATE_TEST_SUITE_P(Windows, ClosingAnUntouchedDay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::to_string(info.index);
                         });

} // namespace
