/*
 * Turns one day-book row into a document window: the constructor arranges the controls made by
 * buildSharedControls(), restores the print options and copies the selected row into a one-row
 * table before loading the document from it. The form is marked busy for the loading part, so the
 * user cannot act on half-filled boxes. Command2 saves the numbering and then closes the window,
 * while Escape closes it directly without that save. The print options are stored at unload.
 */
#include "transport/Zsani1R.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "registries/RegistryWindows.h"
#include "store/DayBook.h"
#include "store/FormBusy.h"
#include "store/StoreWindows.h"
#include "transport/DocNumbers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidthTwips = 7725;
constexpr int kHeightTwips = 4020;

} // namespace

Zsani1R::Zsani1R() : DocWindow(QStringLiteral("Zsani1R")) {
    buildSharedControls();
    Command5 = makeButton(this, "Command5", QStringLiteral("Modifica Cliente"));
    MenuA = menuBar->addAction(QStringLiteral("?"));
    MenuA->setObjectName(QStringLiteral("MenuA"));
    mmmq = menuBar->addAction(QStringLiteral("fonte"));
    mmmq->setObjectName(QStringLiteral("mmmq"));
    MenuRp = menuBar->addAction(QStringLiteral("r/p"));
    MenuRp->setObjectName(QStringLiteral("MenuRp"));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    root->addWidget(MList2, 1);
    auto* grid = new QGridLayout;
    grid->addWidget(Label1[1], 0, 0, Qt::AlignRight);
    grid->addWidget(dayBox(), 0, 1, 1, 2);
    grid->addWidget(Label2, 0, 3);
    grid->addWidget(Text2, 0, 4);
    grid->addWidget(Label1[0], 1, 0, Qt::AlignRight);
    grid->addWidget(customerBox(), 1, 1, 1, 2);
    grid->addWidget(Command5, 1, 3, 1, 2);
    grid->addWidget(Label1[2], 2, 0, Qt::AlignRight);
    grid->addWidget(numberBox(), 2, 1);
    grid->addWidget(Command3, 2, 2);
    grid->addWidget(Command4, 2, 3);
    grid->addWidget(Command6, 2, 4);
    grid->addWidget(Check4, 3, 0);
    grid->addWidget(Check6, 3, 1);
    grid->addWidget(Combo2, 3, 2);
    grid->addWidget(Command1, 3, 3);
    grid->addWidget(Command2, 3, 4);
    root->addLayout(grid);
    // The larger of the layout's need and the fixed twips size is taken, so a big font widens the
    // window instead of cutting controls off. At 15 twips to the pixel the floor is 515 by 268
    // pixels.
    const QSize hint = sizeHint();
    setFixedSize(qMax(hint.width(), plat::TwipsToPixels(kWidthTwips)),
                 qMax(hint.height(), plat::TwipsToPixels(kHeightTwips)));

    // Cuts whatever links Command2 already has to this window, so that one click runs just the
    // handler connected next. After the connect it would remove that one too.
    disconnect(Command2, nullptr, this, nullptr);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(MenuA, &QAction::triggered, this, [this] { MenuA_Click(); });

    // Busy while it loads: the list and boxes fill before the user can act.
    SetFormBusy(this, false);
    MList2->setStyleSheet(QStringLiteral("color: black"));
    showPrinterFontCaption();
    numberBox()->clear();
    loadPrintOptions();
    ShowDocumentKindCaptions();
    CenterForm(this);
    // Keyboard: the close button first; the print button, the date and the
    // list are reached by their keys (F2, the arrows), not by Tab.
    for (QWidget* w : std::initializer_list<QWidget*>{Command2, Command1, dayBox(), MList2})
        w->setFocusPolicy(Qt::ClickFocus);
    // Ten widgets give nine pairs, chained one after the other; customerBox() is left out because
    // it is disabled just below.
    const std::array<QWidget*, 10> tabOrder = {Command2, numberBox(), Command3, Command4, Command6,
                                               Text2,    Command5,    Check4,   Check6,   Combo2};
    for (size_t i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    customerBox()->setEnabled(false);
    setWindowTitle(OpeningTitle(true));

    // A fresh table replaces any rows left in DocWindowRows. Its rows count from 1, and fitted()
    // adapts the selected data to the table before it is stored.
    DocWindowRows = TextTable(kDayBookFieldCount, 1);
    DocWindowRows.row(1) = DocWindowRows.fitted(Modes().SelectedRowData);
    const bool forCustomer = Modes().SanitaryDocForCustomer != kFalse;
    loadDocuments(forCustomer);
    if (forCustomer) {
        Command4->setEnabled(false);
        Label2->hide();
        Text2->hide();
    }
    SetStoreWindowVisible(StoreWindow::DayList, true);
    moveToTopOnLowScreen();
    MList2->setStyleSheet(QStringLiteral("color: black"));
    SetFormBusy(this, true);
}

// Failed is the one result that keeps the window open. The busy state is lifted before that test,
// so the user can go on working after a failure, and closingSaved_ is set before close() so that
// it already holds while the window closes.
void Zsani1R::Command2_Click() {
    SetFormBusy(this, false);
    const SaveResult saved = SaveNumbering();
    SetStoreWindowVisible(StoreWindow::DayList, true);
    SetFormBusy(this, true);
    if (saved == SaveResult::Failed) return; // the numbers stay, and so does the window
    closingSaved_ = true;
    close();
}

void Zsani1R::Command5_Click() {
    EditChosenCustomer();
}

bool Zsani1R::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        close();
        return true;
    }
    if (keyCode == plat::vbKeyF2) {
        Command1_Click();
        return true;
    }
    return false;
}

// The destination is the customer's delivery data whatever the layout, hence the unused parameter.
void Zsani1R::fillDestination(DocumentPrintInput& input, DocLayout /*layout*/) const {
    input.destination = DestinationSource::CustomerDelivery;
}

void Zsani1R::Form_Unload() {
    plat::SetBusyPointer(true);
    savePrintOptions();
    plat::SetBusyPointer(false);
}
