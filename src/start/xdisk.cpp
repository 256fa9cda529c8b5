/*
 * Shows a modal list of removable drives and leaves the user's choice in the shared Modes() and
 * Choosers() values. ChooseTransferDrive runs the whole sequence: a fresh window, Form_Load, the
 * modal loop, the unloading. The drives go from the system into the hidden combo box Drive1 and
 * from there into the visible List1, so readDrives has to run before FillDriveList. Confirming and
 * cancelling both end in accept(); what tells them apart is whether TransferDrive is empty. The
 * flag answered_ records that one of them has already settled the answer.
 */
#include "start/xdisk.h"

#include "core/Globals.h"
#include "core/Startup.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "start/Choosers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

namespace {

int px(int twips) {
    return plat::TwipsToPixels(twips);
}

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString TransferChooserLabel(const QString& mode) {
    if (sameText(mode, QStringLiteral("NOTA")))
        return QStringLiteral(
            "Scegli nella lista dove vuoi salvare il file da inviare per fatturazione...");
    if (sameText(mode, QStringLiteral("COPIA_DA")))
        return QStringLiteral("Scegli la sorgente (Chiavetta) da dove copiare il file dati...");
    if (sameText(mode, QStringLiteral("COPIA_IN")))
        return QStringLiteral("Scegli la destinazione (Chiavetta) dove salvare il file dati...");
    // Any other mode, an empty one included, gets this general text.
    return QStringLiteral("Scegli la Chiavetta dove operare...");
}

// Builds the controls and their connections only; the mode's text, the drives and the list come
// with Form_Load, which must run before the window is shown.
xdisk::xdisk() {
    setObjectName(QStringLiteral("xdisk"));
    setWindowTitle(QStringLiteral("Scelta destinazione"));
    setAutoFillBackground(true);

    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    MenuAggiorna = MenuBar->addAction(QStringLiteral("AggiornaDischi"));
    MenuAggiorna->setObjectName(QStringLiteral("MenuAggiorna"));
    // The menu bar lies inside the window's own area, so its height is added to the vertical
    // position of every control below it.
    const int top = MenuBar->sizeHint().height();
    MenuBar->setGeometry(0, 0, px(6000), top);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(px(120), top + px(90), px(5760), px(600));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    List1->setGeometry(px(120), top + px(750), px(5760), px(1800));

    Check1 = new QCheckBox(QStringLiteral("Mostra la lista salvata"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(px(120), top + px(2640), px(3000), px(300));

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(px(3120), top + px(3060), px(1320), px(420));
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(px(4560), top + px(3060), px(1320), px(420));
    for (QPushButton* b : {Command1, Command2})
        b->setAutoDefault(false);
    // Enter takes the destination selected, wherever the focus is (the list
    // passes Enter on to the window).
    Command1->setDefault(true);

    // Never shown: it holds the drives last read, the text to display and the root path as item
    // data, for FillDriveList to copy.
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(px(120), top + px(3060), px(2800), px(315));
    Drive1->hide();

    // Leaves the same 120 twips free on the right and at the bottom: the buttons end at 4560 +
    // 1320 = 5880 of 6000 and at 3060 + 420 = 3480 of 3600.
    setFixedSize(px(6000), top + px(3600));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(MenuAggiorna, &QAction::triggered, this, [this] { MenuAggiorna_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(); });
}

void xdisk::readDrives() {
    Drive1->clear();
    for (const plat::Volume& v : plat::RemovableVolumes())
        Drive1->addItem(v.rootPath + QStringLiteral(" [") + v.label + QStringLiteral("]"),
                        v.rootPath);
}

void xdisk::Form_Load() {
    // Reset first, since a flag left over from an earlier answer would make Form_QueryUnload keep
    // old values.
    answered_ = false;
    readDrives();
    Drive1->hide();
    QPalette pal = Check1->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Window));
    Check1->setPalette(pal);
    Check1->setChecked(true);
    CenterForm(this);
    Label1->setText(TransferChooserLabel(Modes().TransferMode));
    FillDriveList();
}

void xdisk::FillDriveList() {
    List1->clear();
    if (sameText(Modes().TransferMode, QStringLiteral("NOTA"))) {
        // The folder is both the text and the data of this entry, while a drive shows its label
        // too and keeps the bare root path as data.
        const QString folder = StartVals().TransmissionFolder;
        auto* item = new QListWidgetItem(folder, List1);
        item->setData(Qt::UserRole, folder);
    }
    for (int i = 0; i < Drive1->count(); ++i) {
        auto* item = new QListWidgetItem(Drive1->itemText(i), List1);
        item->setData(Qt::UserRole, Drive1->itemData(i));
    }
    if (List1->count() > 0) List1->setCurrentRow(0);
}

void xdisk::Command1_Click() {
    const QListWidgetItem* item = List1->currentItem();
    // With an empty list "&OK" does nothing and the window stays open.
    if (!item || List1->currentRow() < 0) return;
    Modes().TransferDrive = item->text();
    Choosers().TransferFolder = item->data(Qt::UserRole).toString();
    Choosers().ShowExportInEditor = Check1->isChecked() ? kTrue : kFalse;
    // Set before accept(), so that if the closing passes through Form_QueryUnload the choice just
    // stored is not cleared.
    answered_ = true;
    accept();
}

// Clears the drive and the folder but leaves ShowExportInEditor as it was.
void xdisk::Command2_Click() {
    Modes().TransferDrive.clear();
    Choosers().TransferFolder.clear();
    answered_ = true;
    accept();
}

void xdisk::MenuAggiorna_Click() {
    // The list is filled from Drive1 and not from the system, so both steps are needed, in this
    // order; the selection goes back to the first entry.
    readDrives();
    FillDriveList();
}

void xdisk::Form_QueryUnload(bool& /*cancel*/) {
    if (answered_) return;
    // Closed by its frame: no answer, as with "&Annulla".
    Modes().TransferDrive.clear();
    Choosers().TransferFolder.clear();
    answered_ = true;
}

bool ChooseTransferDrive() {
    if (FormLoaded<xdisk>()) UnloadForm<xdisk>();
    // A guarded pointer, because the window may be destroyed while it is shown; it then reads as
    // null below instead of dangling.
    QPointer<xdisk> chooser = &TheForm<xdisk>();
    chooser->Form_Load();
    plat::ShowModal(chooser);
    // However the window went away without an answer, it was cancelled.
    if (!chooser || !chooser->Answered()) {
        Modes().TransferDrive.clear();
        Choosers().TransferFolder.clear();
    }
    UnloadForm<xdisk>();
    // Can be read after the unloading because the answer lives in Modes() and not in the window.
    return !Modes().TransferDrive.isEmpty();
}
