#pragma once
// The program as main() starts it on a copy of the demo folder, the computer's
// date 14/12/2026 and no printer, and that day opened from the start form into
// the day-book editor.

#include "../start/StartTestSupport.h"
#include "TestSupport.h"

#include "app/ProgramWiring.h"
#include "editor/Edita.h"
#include "platform/Printers.h"
#include "start/B_Inizio.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>

#include <gtest/gtest.h>

class DemoDayFixture : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        CopyFolder(QStringLiteral(VELMO_DEMO_DIR), app.path());
        SetSystemDate(QDate(2026, 12, 14));
        plat::UseTestPrinters({}, QStringLiteral("nessuna"));
    }
    void TearDown() override {
        StartFixture::TearDown();
        plat::ResetPrinters();
    }

    // The 14/12/2026 opened on the start form; the editor, active.
    Edita& openTheDay() {
        InstallProgramWiring();
        TheMainWindow().Form_Load();
        EXPECT_FALSE(ProgramEnded());
        choose(QStringLiteral("14"), 11, QStringLiteral("2026")).Command2->click();
        flushDeletes();
        Edita& e = TheEditor();
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        return e;
    }
};
