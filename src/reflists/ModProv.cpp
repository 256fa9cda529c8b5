/*
 * Changes the text of existing origins in the list box of the Provenienza window. A successful
 * change saves the whole list through the origin store and then writes the same lines, in another
 * form, to a text file in the application folder. The list is not reloaded afterwards.
 */
#include "reflists/ModProv.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "reflists/Provenienza.h"
#include "store/Origins.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// Puts the item between exclamation marks after a fixed prefix: "Roma" gives "print #numfile,
// !Roma!".
QString OriginDumpLine(const QString& item) {
    return QStringLiteral("print #numfile, !") + item + QStringLiteral("!");
}

ModProv::ModProv() {
    setObjectName(QStringLiteral("ModProv"));
    setWindowTitle(QStringLiteral("Modifica Provenienza"));
    setFixedSize(plat::TwipsToPixels(8220), plat::TwipsToPixels(2430));
    addEntryBox(0, 210, 510, 7755);
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("&Elimina"), 210, 1020, 1575,
                         555, [] {});
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Aggiugi &Nuovo"), 1980, 1020,
                         1575, 555, [] {});
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("&Modifica"), 3750, 1020, 1575,
                         555, [this] { Command3_Click(); });
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Chiudi"), 6270, 1020, 1695,
                         555, [this] { close(); });
    addStepper(210, 1710, 7755, 435);
    Text1[0]->installEventFilter(this);

    // Origins are only changed here, never added or deleted.
    Command2->setEnabled(false);
    Command4->setEnabled(false);
    openOnSelectedLine();
    Label1[0]->setText(QStringLiteral("Provenienza"));
    CenterForm(this);
}

QListWidget* ModProv::editedList() const {
    return TheForm<Provenienza>().ListaProv;
}

void ModProv::Command3_Click() {
    if (changeSelectedLine()) SaveOriginList();
}

// The leading :: on the call below selects the global function; without it the name would find
// this member, which takes no argument. The items are read once, so the store and the text file
// get the same lines.
void ModProv::SaveOriginList() {
    const QStringList items = ListLines(editedList());
    ::SaveOriginList(items);
    QStringList dump;
    for (const QString& item : items)
        dump.append(OriginDumpLine(item));
    plat::WriteLines(JoinPath(Paths().AppFolder, QStringLiteral("zzzzz.txt")), dump);
}
