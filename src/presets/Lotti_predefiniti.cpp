/*
 * Moves lot codes between a text file, a list on screen and the editor's lot box. The constructor
 * fixes path_ and then fills List1 through the load button's handler; adding, deleting and
 * emptying touch List1 alone, and saving gathers its rows in their order and writes them to the
 * same path_. The functions above the window hold the file access and the rules for a lot's length
 * and the proposed code, so they work without a window.
 */
#include "presets/Lotti_predefiniti.h"

#include "core/EditorLink.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/EditorBoxes.h"
#include "widgets/ListWindowShape.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

int px(int twips) {
    return plat::TwipsToPixels(twips);
}

void unloadLotsWindow() {
    UnloadForm<Lotti_predefiniti>();
}

} // namespace

// Falls back on plat::AppFolder() while Paths().AppFolder is empty, so the name is not joined to
// an empty folder.
QString LotsFilePath() {
    const QString folder = Paths().AppFolder.isEmpty() ? plat::AppFolder() : Paths().AppFolder;
    return JoinPath(folder, QStringLiteral("LottiPredeiniti.txt"));
}

bool ReadLotsFile(const QString& path, QStringList* lots) {
    // *lots is assigned only after the read has succeeded; on false the caller's list is as it
    // was.
    if (!plat::FileExists(path)) return false;
    QStringList lines;
    if (!plat::ReadLines(path, &lines)) return false;
    *lots = lines;
    return true;
}

bool WriteLotsFile(const QString& path, const QStringList& lots, QString* error) {
    return plat::WriteLines(plat::ResolvePath(path), lots, error);
}

// The length counts after trimming: " L12 " leaves 3 characters and gives "", while "L123" is
// kept.
QString LotToAdd(const QString& text) {
    const QString lot = plat::Trim(text);
    return lot.size() > 3 ? lot : QString();
}

// On 5 March 2026 the date is "20260305"; with AutoLots on and "AB" as the lookup result the
// proposal is "AB20260305".
QString ProposedLot() {
    const QString date = Vals().Today.toString(QStringLiteral("yyyyMMdd"));
    return Settings().AutoLots != 0 ? Current().LookupResult + date : date;
}

// ---- the window --------------------------------------------------------------------------

Lotti_predefiniti::Lotti_predefiniti() {
    registerStateReset(&unloadLotsWindow);
    setObjectName(QStringLiteral("Lotti_predefiniti"));
    setWindowTitle(QStringLiteral("Lotti Predefiniti"));
    KeyPreview = true;
    setFixedSize(px(2460), px(5325));

    // Takes the member by reference, so one call both makes the button and fills the field.
    // Positions are twips relative to the given parent, which for the last three buttons is
    // Picture1.
    auto button = [this](QWidget* parent, QPushButton*& member, const char* name,
                         const QString& caption, int x, int y, int w, int h) {
        member = new QPushButton(caption, parent);
        member->setObjectName(QLatin1String(name));
        member->setGeometry(px(x), px(y), px(w), px(h));
        member->setAutoDefault(false);
    };

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(px(60), px(30), px(2325), px(285));
    Text1->installEventFilter(this);
    button(this, Command4, "Command4", QStringLiteral("Aggiungi"), 60, 360, 1095, 285);
    button(this, Command6, "Command6", QStringLiteral("Cancella"), 1320, 360, 1095, 285);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setGeometry(px(60), px(660), px(2325), px(3570));
    // Mouse events over the rows go to the viewport, so a filter on List1 itself would miss the
    // right button.
    List1->viewport()->installEventFilter(this);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, px(4290), px(2460), px(1035));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    button(Picture1, Command3, "Command3", QStringLiteral("Carica Lista"), 30, 60, 2355, 375);
    button(Picture1, Command2, "Command2", QStringLiteral("Salva"), 30, 450, 1125, 345);
    button(Picture1, Command5, "Command5", QStringLiteral("Reset"), 1260, 450, 1125, 345);

    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    // Loading: just right of the editor, a quarter of the screen down.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    int left = area.x() + (area.width() - width()) / 2;
    // The editor's frame, borders included, sets the left edge: at x 100 and 800 wide it puts this
    // window at 900. Without an editor the centred value stays.
    if (const QWidget* editor = EditorWindow()) {
        const QRect ed = editor->frameGeometry();
        left = ed.x() + ed.width();
    }
    move(left, area.y() + area.height() / 4);

    Text1->clear();
    // Must come before Command3_Click below, which reads from path_.
    path_ = LotsFilePath();
    QFont f = List1->font();
    f.setPointSizeF(Settings().ListFontSize);
    List1->setFont(f);
    Command3_Click();
}

void Lotti_predefiniti::Command3_Click() {
    QStringList lots;
    if (!ReadLotsFile(path_, &lots)) {
        if (!plat::FileExists(path_))
            plat::MsgBox(QStringLiteral("nessuna lista disponibile"), plat::vbExclamation);
        return;
    }
    // Cleared only after a successful read, so a failed load keeps the entries already shown.
    List1->clear();
    List1->addItems(lots);
}

void Lotti_predefiniti::Command4_Click() {
    const QString lot = LotToAdd(Text1->text());
    // Goes to the end; duplicates are accepted, and the entry box keeps its text.
    if (!lot.isEmpty()) List1->addItem(lot);
}

void Lotti_predefiniti::Command6_Click() {
    if (List1->count() == 0) return;
    const int selected = List1->currentRow();
    if (selected < 0) {
        plat::MsgBox(QStringLiteral("selezionare il lotto da cancellare..."), plat::vbExclamation);
        List1->setCurrentRow(0);
        return;
    }
    if (!ConfirmDeletion(List1->item(selected)->text())) return;
    // takeItem gives up the item's ownership, hence the delete. Later rows move up by one: after
    // removing row 1 of rows 0 to 2, row 1 is selected again; after removing row 2, none is.
    delete List1->takeItem(selected);
    // The entry that took its place; none after the last entry.
    List1->setCurrentRow(selected < List1->count() ? selected : -1);
    if (List1->currentRow() < 0) List1->clearSelection();
}

void Lotti_predefiniti::Command5_Click() {
    // Cancel is the default button, so a stray Enter keeps the list.
    if (plat::MsgBox(QStringLiteral("OK per cancellare la lista attuale"),
                     plat::vbOKCancel | plat::vbExclamation | plat::vbDefaultButton2) == plat::vbOK)
        List1->clear();
}

void Lotti_predefiniti::Command2_Click() {
    QStringList lots;
    for (int i = 0; i < List1->count(); ++i)
        lots.append(List1->item(i)->text());
    QString error;
    // On failure the window stays open with List1 unchanged, so the save can be repeated.
    if (!WriteLotsFile(path_, lots, &error))
        plat::MsgBox(QStringLiteral("La lista dei lotti non è stata salvata:") + Vals().NewLine +
                         path_ + Vals().NewLine + error,
                     plat::vbExclamation);
}

void Lotti_predefiniti::List1_DblClick() {
    const int selected = List1->currentRow();
    if (selected < 0) return;
    // Without the editor's lot box nothing is copied, but the window closes all the same.
    if (QLineEdit* lot = EditorBox(box::Lot)) lot->setText(List1->item(selected)->text());
    close();
}

void Lotti_predefiniti::Text1_DblClick() {
    Text1->setText(ProposedLot());
}

bool Lotti_predefiniti::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        close();
        return true;
    }
    return false;
}

bool Lotti_predefiniti::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::MouseButtonDblClick) {
        Text1_DblClick();
        // Swallows the event, so the line edit does not also select the word clicked.
        return true;
    }
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        close();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void ShowDefaultLots() {
    plat::ShowModal(&TheForm<Lotti_predefiniti>());
    UnloadForm<Lotti_predefiniti>();
}
