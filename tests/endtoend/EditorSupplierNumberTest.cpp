// A number typed in the editor's supplier box, on a copy of the demo folder
// through the program's own windows: it recalls the supplier preset of that
// code when there is one; a number that names no preset (a supplier's
// registry number, a slip) leaves the trace boxes the agent typed and the
// keep ticks as they were, and the line goes on.

#include "../editor/EditorTestSupport.h"
#include "DemoDayFixture.h"
#include "DemoTraceBoxes.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "editor/Edita.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using EditorSupplierNumber = DemoDayFixture;

TEST_F(EditorSupplierNumber, ANumberThatNamesNoPresetLeavesTheLineAsTyped) {
    Edita& e = openTheDay();
    // Supplier preset 12: a supplier and a zone of its own.
    QStringList preset(18);
    preset[0] = QStringLiteral("Pesca Adriatica S.n.c.");
    preset[2] = QStringLiteral("A0227 - Atlantico nord-orientale");
    preset.append(QStringLiteral("12"));
    ASSERT_TRUE(QDir().mkpath(Paths().SupplierPresetFolder));
    QFile file(Paths().SupplierPresetFolder + QStringLiteral("/12.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(preset.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    file.close();
    QCheckBox* const keeps[] = {e.Check1,  e.Check2,  e.Check3,  e.Check10, e.Check11,
                                e.Check13, e.Check14, e.Check15, e.Check16, e.Check4};
    const struct {
        const char* typed;
        bool recalled;
    } cases[] = {{"07", false}, {"0003", false}, {"12", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (QCheckBox* keep : keeps)
            keep->setChecked(false);
        FillDemoTraceBoxes(e);
        QStringList typedBoxes;
        for (int k = 0; k < box::Count; ++k)
            typedBoxes.append(e.Text1[size_t(k)]->text());

        QLineEdit* supplier = e.Text1[box::Supplier];
        supplier->setFocus(Qt::OtherFocusReason);
        supplier->clear();
        TypeText(supplier, QString::fromLatin1(c.typed));

        if (c.recalled) {
            EXPECT_EQ(supplier->text(), preset[0]);
            EXPECT_EQ(e.Text1[box::Zone]->text(), preset[2]);
            continue;
        }
        EXPECT_EQ(supplier->text(), QString::fromLatin1(c.typed));
        for (int k = 0; k < box::Count; ++k) {
            if (k == box::Supplier) continue;
            EXPECT_EQ(e.Text1[size_t(k)]->text(), typedBoxes[k]) << "box " << k;
        }
        for (QCheckBox* keep : keeps)
            EXPECT_FALSE(keep->isChecked()) << keep->objectName().toStdString();
        // The line goes on from the supplier box as after any supplier.
        PressKey(supplier, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_NE(QApplication::focusWidget(), supplier);
        EXPECT_EQ(e.Text1[box::Zone]->text(), typedBoxes[box::Zone]);
    }
    Data().DayBookChanged = false;
}

} // namespace
