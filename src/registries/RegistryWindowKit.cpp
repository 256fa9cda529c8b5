/*
 * Helpers the registry windows use to set up their boxes, menus and lists, and to insert a line at
 * its place in a sorted list box.
 */
#include "registries/RegistryWindowKit.h"

#include "platform/Vb.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpressionValidator>

namespace regkit {

int px(int twips) {
    return plat::TwipsToPixels(twips);
}

void LimitTyping(QLineEdit* box, int n) {
    // The box is the validator's parent and so deletes it. The pattern accepts an empty text too.
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^.{0,%1}$").arg(n),
                           QRegularExpression::DotMatchesEverythingOption),
        box));
}

ListWindowMenu BuildRegistryListMenu(QWidget* window, QVBoxLayout* layout) {
    ListWindowMenu menu = BuildListWindowMenu(window, layout);
    menu.menupop->setObjectName(QStringLiteral("Menupop"));
    // The indexes rely on the order in which BuildListWindowMenu fills the menu: positions 1 and 3
    // must be the separators.
    const QList<QAction*> items = menu.menupop->actions();
    items.at(1)->setObjectName(QStringLiteral("sep1"));
    items.at(3)->setObjectName(QStringLiteral("sep2"));
    return menu;
}

void UseMonospaceListFont(QListWidget* list) {
    QFont f = list->font();
    f.setFamily(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setBold(false);
    list->setFont(f);
}

int InsertSorted(QListWidget* list, const QString& line) {
    // Stays at the end when no line is greater, which also covers an empty list.
    int at = list->count();
    for (int i = 0; i < list->count(); ++i) {
        if (plat::CompareText(list->item(i)->text(), line) > 0) {
            at = i;
            break;
        }
    }
    list->insertItem(at, line);
    return at;
}

} // namespace regkit
