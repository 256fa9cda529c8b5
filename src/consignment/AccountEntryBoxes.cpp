/*
 * Decides what the account boxes do without touching any widget: each function takes a box index,
 * a key or a text and returns the result, and moving the focus or writing the box is left to the
 * caller. Number texts pass two stages. While they are typed, AccountBoxCharacter swaps at most a
 * separator; before an account is made, AccountAmountBoxesMessage reads both amounts through
 * ReadAccountAmountBox and returns the refusal text.
 */
#include "consignment/AccountEntryBoxes.h"

#include "core/Globals.h"
#include "platform/Vb.h"
#include "store/SaleNumbers.h"

// Enter and Down go round the ring 2, 3, 4, 5 and back to 2; Up goes round it the other way and
// also leads from box 0 to 5. Boxes 1, 6 and 7 give -1 for every key.
int AccountBoxFocusTarget(int index, int vbKeyCode) {
    if (vbKeyCode == plat::vbKeyReturn || vbKeyCode == plat::vbKeyDown) {
        switch (index) {
        case 2:
            return 3;
        case 3:
            return 4;
        case 4:
            return 5;
        case 5:
            return 2;
        default:
            return -1;
        }
    }
    if (vbKeyCode == plat::vbKeyUp) {
        switch (index) {
        case 0:
            return 5;
        case 2:
            return 5;
        case 3:
            return 2;
        case 4:
            return 3;
        default:
            return -1;
        }
    }
    return -1;
}

QChar AccountBoxCharacter(int index, QChar typed, const QString& currentText, QChar decimal) {
    const ushort code = typed.unicode();
    if (code == 8 || code == 9 || code == 13) return typed;
    if (index != 4 && index != 5) return typed;
    // With a decimal comma, typing 1.234,5 leaves "1,234,5": the point becomes the comma, and the
    // later comma stays as typed.
    const bool separator = typed == QLatin1Char('.') || typed == QLatin1Char(',');
    // Only the first separator becomes the decimal character; anything else
    // is kept as typed, so a box that is no number is refused when read
    // instead of being turned into one ("1.234,5" never becomes 1,2345).
    if (separator && !currentText.contains(decimal)) return decimal;
    return typed;
}

QString AccountBoxDoubleClickText(int index, const QString& currentText,
                                  const QString& dayDateText) {
    if (index == 2) return dayDateText;
    if (index == 3) return currentText + QStringLiteral(" del ") + dayDateText;
    return currentText;
}

bool ReadAccountAmountBox(const QString& text, double* value) {
    *value = 0;
    // A blank text stops here with the 0 set above, so ReadSaleNumber is not asked about it.
    return plat::Trim(text).isEmpty() || ReadSaleNumber(text, value);
}

QString AccountAmountBoxesMessage(const QString& accountNumber, const AccountAmountBox& expenses,
                                  const AccountAmountBox& commission) {
    QString boxes;
    for (const AccountAmountBox* box : {&expenses, &commission}) {
        double v = 0;
        // Only whether the box reads matters here; the value in v is dropped.
        if (ReadAccountAmountBox(box->text, &v)) continue;
        boxes += Vals().NewLine + plat::Trim(box->caption) + QStringLiteral(": \"") +
                 plat::Trim(box->text) + QStringLiteral("\"");
    }
    if (boxes.isEmpty()) return QString();
    return QStringLiteral("Spese anticipate e provvigione devono essere numeri: conto vendita ") +
           plat::Trim(accountNumber) + QStringLiteral(" non stampato.") + boxes;
}
