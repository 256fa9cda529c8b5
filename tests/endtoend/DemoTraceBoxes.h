#pragma once
// The trace boxes of a sale typed in the editor, as the demo's days have
// them (zone, origin, gear, size, state, processing, presentation, first
// landing).

#include "editor/Edita.h"
#include "store/EditorBoxes.h"

#include <QLineEdit>

inline void FillDemoTraceBoxes(Edita& e) {
    using namespace box;
    e.Text1[size_t(Zone)]->setText(QStringLiteral("A083721 - Mediterraneo Adriatico"));
    e.Text1[size_t(Origin)]->setText(QStringLiteral("IT Italia"));
    e.Text1[size_t(FishingGear)]->setText(QStringLiteral("RDT Reti da traino"));
    e.Text1[size_t(Size)]->setText(QStringLiteral("MED Medio"));
    e.Text1[size_t(PhysicalState)]->setText(QStringLiteral("FRE Fresco / Refrigerato"));
    e.Text1[size_t(Processing)]->setText(QStringLiteral("XXX Non Lavorato"));
    e.Text1[size_t(Presentation)]->setText(QStringLiteral("WHL Intero"));
    e.Text1[size_t(FirstLanding)]->setText(QStringLiteral("."));
}
