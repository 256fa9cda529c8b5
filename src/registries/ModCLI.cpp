/*
 * Builds the window that edits one customer at a time and turns its buttons into changes of the
 * stored customers. ShowCustomerEditor leaves the chosen list line in Modes(), the constructor
 * builds the boxes and opens on the matching row, and from then on the stepper hs1 holds the row.
 * Add, modify and delete change the data, save it, load it again and then choose the row to show,
 * with the customer list hidden during the reload. The shared work is done by the inherited
 * TableEditorForm, which is given kCustomerTable.
 */
#include "registries/ModCLI.h"

#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "registries/Clienti.h"
#include "registries/RegistryRules.h"
#include "registries/RegistryWindowKit.h"
#include "registries/RegistryWindows.h"
#include "store/Customers.h"
#include "store/EditorBoxes.h"
#include "store/FormBusy.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

using regkit::px;

namespace {

// Ties the inherited editor to the customer table, its list and its store functions. At namespace
// scope &ValidateCustomerBoxes names a free function, not the ModCLI member of the same name. The
// designators have to keep the order in which RegistryTable declares its members.
const RegistryTable kCustomerTable = {
    .table = &DataTables::Customers,
    .list = &ListSinks::customers,
    .keyField = CustomerField::Code,
    .incomplete = &ValidateCustomerBoxes,
    .append = &AppendCustomer,
    .save = &SaveCustomers,
    .load = &LoadCustomers,
};

} // namespace

QString CustomCodeHelpText() {
    const QString& nl = Vals().NewLine;
    return QStringLiteral("Codice Personalizzato") + nl +
           QStringLiteral("il codice personalizzato si utilizza al posto del codice cliente "
                          "per richiamare un cliente.") +
           nl +
           QStringLiteral("Inserire il Codic Personalizzato nel secondo campo e "
                          "premere il bottone Modifica.") +
           nl + nl;
}

QString ExcludedAndRestaurantsHelpText() {
    const QString& nl = Vals().NewLine;
    return QStringLiteral("Esclusi  e Ristoranti") + nl +
           QStringLiteral("In sostanza la differenziazione tra Esclusi e Ristorante serve a non "
                          "fare confusione.") +
           nl + nl +
           QStringLiteral("Un cliente insolvente può essere classificato Escluso e non viene "
                          "inserito nella velmorina per la fatturazione.") +
           nl + QStringLiteral("L'esclusione è transitoria.") + nl + nl +
           QStringLiteral("Un Ristorante non viene inserito nella velmorina per la fatturazione.") +
           nl + nl +
           QStringLiteral("il Ristorante non ha un codice come gli altri clienti ma un codice di "
                          "fantasia.Si possono stampare le fatture dei Ristoranti.") +
           nl;
}

ModCLI::ModCLI() : TableEditorForm(kCustomerTable) {
    UnloadOnReset<ModCLI, Clienti>();
    setObjectName(QStringLiteral("ModCLI"));
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Lista dei Clienti Registrati"));

    auto* bar = new QMenuBar(this);
    // Keeps the bar inside the window on every platform, since layoutBoxes measures its height to
    // place everything below it.
    bar->setNativeMenuBar(false);
    MenuA = bar->addMenu(QStringLiteral("Aiuto"));
    MenuA->setObjectName(QStringLiteral("MenuA"));
    MenuAiuto = MenuA->addAction(QStringLiteral("Aiuto"));
    MenuAiuto->setObjectName(QStringLiteral("MenuAiuto"));
    MenuEsclusiRistoranti = MenuA->addAction(QStringLiteral("Esclusi e Ristoranti"));
    MenuEsclusiRistoranti->setObjectName(QStringLiteral("MenuEsclusiRistoranti"));
    connect(MenuAiuto, &QAction::triggered, this, [this] { MenuAiuto_Click(); });
    connect(MenuEsclusiRistoranti, &QAction::triggered, this,
            [this] { MenuEsclusiRistoranti_Click(); });
    bar->setGeometry(0, 0, px(8130), bar->sizeHint().height());

    for (int i = 0; i < kCustomerBoxes; ++i) {
        // The vertical position is provisional; layoutBoxes sets the final geometry of the boxes
        // it places.
        QLineEdit* box = addEntryBox(i, 3000, 480, 4755);
        PaintEntryBox(box);
        // Brings the box's mouse events to eventFilter, which handles the flags and the hint line.
        box->installEventFilter(this);
    }
    Label2 = new QLabel(QStringLiteral("<- doppio click"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("<- doppio click"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));

    addButtonRow(0, 3210); // placed by layoutBoxes
    addStepper(240, 0, 7515, 435);

    // Load.
    Label4->clear();
    Label5->setText(
        QStringLiteral("Indirizzo alternativo che compare nei documenti sanitari e DDT"));
    // A list line counted from 0; RowOfLine turns it into a table row when the window opens on it.
    const int index = Modes().SelectedCustomerIndex;
    const char* captions[] = {"Codice",
                              "Ragione Sociale 1 ",
                              "Soprannome ",
                              "Via + Civico",
                              "Cap + Citta' ",
                              "P.IVA",
                              "Cliente ESCLUSO",
                              "RISTORANTE",
                              "IBAN",
                              "Via + Civico destinazione",
                              "Cap + Città destinazione ",
                              "Codice Personalizzato"};
    // In the same box order as the captions. 0 means that no limit is set, which leaves the custom
    // code box out of LimitTyping.
    const int maxLength[] = {5, 64, 64, 64, 64, 31, 7, 10, 16, 64, 64, 0};
    for (int i = 0; i < kCustomerBoxes; ++i) {
        Label1[size_t(i)]->setText(QString::fromUtf8(captions[i]));
        if (maxLength[i] > 0) regkit::LimitTyping(Text1[size_t(i)], maxLength[i]);
    }
    constexpr int iban = RecordBoxOf(CustomerField::Iban);
    constexpr int customCode = RecordBoxOf(CustomerField::CustomCode);
    // Hidden rather than left out, so that the box numbers keep matching the record fields;
    // layoutBoxes gives it no place.
    Text1[iban]->hide();
    Label1[iban]->hide();
    // The help entry explains only the custom code, so it disappears together with that box.
    if (!IsCustomCodeAgent(Firm().AgentCode)) {
        MenuAiuto->setVisible(false);
        Text1[customCode]->hide();
        Label1[customCode]->hide();
    }
    Text1[RecordBoxOf(CustomerField::VatNumber)]->setToolTip(
        QStringLiteral("inserire eventualmente 12345678901 cf XXXXXX00Y00Z000Z"));
    // Has to follow the hiding above, because the layout closes the gap of a custom code box that
    // is not shown.
    layoutBoxes();
    chainTabOrder();

    openOnRow(RowOfLine(index));
    CenterForm(this);
}

// Works down the window in twips, with y as the top of the next item, and finally fixes the
// window's height from it. The menu bar, boxes, labels, buttons and stepper must all exist by
// then.
void ModCLI::layoutBoxes() {
    const int top = plat::PixelsToTwips(findChild<QMenuBar*>()->height()) + 120;
    const int step = 360;
    int y = top + 120;
    using namespace CustomerField;
    auto place = [&](int field) {
        const int i = RecordBoxOf(field);
        QLineEdit* box = Text1[size_t(i)];
        // The two flag boxes are short to make room for their double-click label: the box ends at
        // 3000 + 1500 = 4500 and the label starts at 4620.
        const bool flag = field == Excluded || field == Restaurant;
        box->setGeometry(px(3000), px(y), px(flag ? 1500 : 4755), px(345));
        PlaceCaptionLeft(Label1[size_t(i)], box, 240);
        if (flag)
            (field == Excluded ? Label3 : Label2)->setGeometry(px(4620), px(y), px(2000), px(345));
        y += step;
    };
    place(Code);
    // isHidden tells whether the box itself was hidden; isVisible would be false for every box
    // here, as the window is not on screen yet.
    if (!Text1[RecordBoxOf(CustomCode)]->isHidden()) place(CustomCode);
    // Relies on the field numbers from Name to Restaurant being consecutive, in the order the
    // boxes appear.
    for (int field = Name; field <= Restaurant; ++field)
        place(field);
    Label5->setGeometry(px(240), px(y + 60), px(7515), px(300));
    y += step;
    place(DeliveryStreet);
    place(DeliveryPostcodeTown);
    y += 120;
    // Only the height changes; the horizontal positions stay as addButtonRow left them.
    for (QPushButton* b : {Command5, Command2, Command3, Command4, Command1})
        b->move(b->x(), px(y));
    // Below the top of the buttons come 615 twips to the stepper, 495 to the hint line and 420 to
    // the window's edge, 1530 in all.
    y += 555 + 60;
    hs1->move(hs1->x(), px(y));
    y += 435 + 60;
    Label4->setGeometry(px(240), px(y), px(7515), px(300));
    y += 300 + 120;
    setFixedSize(px(8130), px(y));
}

void ModCLI::ShowCustomerRecord() {
    showRecord();
}

bool ModCLI::ValidateCustomerBoxes() {
    return checkRecordBoxes();
}

// Adds the boxes' texts as a new customer: the present table is saved first, then the record is
// appended, and the table is loaded again.
void ModCLI::Command2_Click() {
    if (refuseIncomplete(checkRecordBoxes())) return;
    const int position = hs1->value();
    // Makes room for the coming row: with 120 customers the stepper's range ends at 121.
    setStepperMaximumQuietly(table().rowCount() + 1);
    const QStringList fields = boxTexts();
    saveRecords();
    const bool added = appendRecord(fields);
    list()->setVisible(false);
    loadRecords();
    // If the append reports failure, the window goes back to the row shown before.
    setPosition(added ? rowOfAddedRecord(fields, position) : position);
    list()->setVisible(true);
    SetFormBusy(this, true);
    Text1[0]->setFocus();
    Command3->setEnabled(true);
}

// Replaces the shown row by the trimmed boxes once the user confirms. A refusal leaves the table
// as it was, since the changes are made in a local copy.
void ModCLI::Command3_Click() {
    if (refuseIncomplete(checkRecordBoxes())) return;
    const int v = hs1->value();
    TextTable& t = table();
    // Rows count from 1; with a stepper position outside the table there is nothing to replace.
    if (v < 1 || v > t.rowCount()) return;
    QStringList fields = boxTexts();
    for (QString& f : fields)
        f = plat::Trim(f);
    fields = t.fitted(fields);
    if (!confirmReplaceShown(fields)) return;
    t.row(v) = fields;
    list()->setVisible(false);
    saveRecords();
    loadRecords();
    // Moves on to the next customer, so that a run of changes needs no stepping: row 4 of 10 leads
    // to 5, while row 10 stays on 10.
    setPosition(v < hs1->maximum() ? v + 1 : v);
    list()->setVisible(true);
    SetFormBusy(this, true);
}

// Takes no row out of the table itself: the customer's code is blanked, and the table is then
// saved and loaded again.
void ModCLI::Command5_Click() {
    if (!confirmDeleteShown()) return;
    SetFormBusy(this, false);
    const int v = hs1->value();
    TextTable& t = table();
    if (v >= 1 && v <= t.rowCount()) t(CustomerField::Code, v).clear();
    Text1[RecordBoxOf(CustomerField::Code)]->clear();
    list()->setVisible(false);
    saveRecords();
    loadRecords();
    // At least 1, so that the stepper keeps a valid position even when the table is empty.
    setStepperMaximumQuietly(std::max(1, t.rowCount()));
    // Stays on the same number, which now shows the following customer, or steps back at the end:
    // after deleting row 10 of 10 it shows row 9.
    setPosition(std::min(v, hs1->maximum()));
    list()->setVisible(true);
    SetFormBusy(this, true);
}

// Switches the excluded or the restaurant flag from its present text; any other box number is
// ignored.
void ModCLI::Text1_DblClick(int index) {
    constexpr int excluded = RecordBoxOf(CustomerField::Excluded);
    constexpr int restaurant = RecordBoxOf(CustomerField::Restaurant);
    if (index == excluded) Text1[excluded]->setText(ToggleExcludedFlag(Text1[excluded]->text()));
    if (index == restaurant)
        Text1[restaurant]->setText(ToggleRestaurantFlag(Text1[restaurant]->text()));
}

void ModCLI::MenuAiuto_Click() {
    plat::MsgBox(CustomCodeHelpText(), plat::vbInformation);
}

void ModCLI::MenuEsclusiRistoranti_Click() {
    plat::MsgBox(ExcludedAndRestaurantsHelpText(), plat::vbInformation);
}

bool ModCLI::eventFilter(QObject* watched, QEvent* event) {
    // Enter goes round the boxes up to the VAT number.
    if (enterMovesFocus(watched, event, CustomerField::VatNumber)) return true;
    for (int i = 0; i < int(Text1.size()); ++i) {
        if (watched != Text1[size_t(i)]) continue;
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            // The excluded and restaurant boxes. Returning true keeps the double click from the
            // box, which would otherwise select a word.
            if (i == 6 || i == 7) {
                Text1_DblClick(i);
                return true;
            }
            break;
        // This is the mouse pointer entering a box, not the Enter key. Any box but the VAT number
        // clears the hint, which stays until another box is entered.
        case QEvent::Enter:
            Label4->setText(
                i == 5 ? QStringLiteral("Inserire partita iva ed eventualmente codice fiscale")
                       : QString());
            break;
        default:
            break;
        }
    }
    return TableEditorForm::eventFilter(watched, event);
}

// The line has to be stored before the window is built, because the constructor reads it.
void ShowCustomerEditor(int index) {
    Modes().SelectedCustomerIndex = index;
    ShowModalThenUnload<ModCLI>();
}
