#include "consignment/AccountEntryBoxes.h"

#include "platform/Vb.h"

int AccountBoxFocusTarget(int index, int vbKeyCode) {
    if (vbKeyCode == plat::vbKeyReturn || vbKeyCode == plat::vbKeyDown) {
        switch (index) {
        case 2: return 3;
        case 3: return 4;
        case 4: return 5;
        case 5: return 2;
        default: return -1;
        }
    }
    if (vbKeyCode == plat::vbKeyUp) {
        switch (index) {
        case 0: return 5;
        case 2: return 5;
        case 3: return 2;
        case 4: return 3;
        default: return -1;
        }
    }
    return -1;
}

QChar AccountBoxCharacter(int index, QChar typed, const QString& currentText, QChar decimal) {
    const ushort code = typed.unicode();
    if (code == 8 || code == 9 || code == 13) return typed;
    if (index != 4 && index != 5) return typed;
    if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) return typed;
    return currentText.contains(decimal) ? QChar(9) : decimal;
}

QString AccountBoxDoubleClickText(int index, const QString& currentText, const QString& dayDateText) {
    if (index == 2) return dayDateText;
    if (index == 3) return currentText + QStringLiteral(" del ") + dayDateText;
    return currentText;
}
