/*
 * Edits the species table one record at a time, beside a reference list from which fields can be
 * copied. The scroll bar hs1 holds the position: a change of its value runs hs1_Change, which
 * loads the record into the Text1 boxes and looks up its ALFA code to fill the Text2 boxes.
 * Changes, deletions and sorts go through Data().Species, SaveSpecies and LoadSpecies, after which
 * a record is shown again. The species searches move hs1 itself and compare what the boxes then
 * hold. The selected line in the Descrizioni window follows the position.
 */
#include "reflists/ModDescr.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Startup.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "reflists/DescriptionRules.h"
#include "reflists/Descrizioni.h"
#include "reflists/ModDescrLista.h"
#include "reflists/ReflistState.h"
#include "store/DayBook.h"
#include "store/Descriptions.h"
#include "store/FormBusy.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The list belongs to the Descrizioni window, not to this one: moving here selects and scrolls its
// lines, and the species searches hide it while they walk.
QListWidget* speciesList() {
    return TheForm<Descrizioni>().ListaDescr;
}

} // namespace

namespace {

// Top to bottom, the boxes stand in this order.
constexpr int kRowOrder[8] = {0, 1, 2, 7, 5, 3, 6, 4};
constexpr int kTop = 34, kRowStep = 30;

// Finds the box's place in kRowOrder and turns it into a height in pixels: box 7 stands fourth, at
// index 3, so 34 + 3 * 30 = 124. A number not in the order falls back to the first row.
int rowY(int box) {
    for (int i = 0; i < 8; ++i)
        if (kRowOrder[i] == box) return kTop + i * kRowStep;
    return kTop;
}

QPushButton* pixelButton(QWidget* parent, const QString& name, const QString& caption, QRect r) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog an auto-default button takes the Enter key; with this off, Enter stays free for
    // moving between the boxes.
    b->setAutoDefault(false);
    b->setGeometry(r);
    return b;
}

} // namespace

ModDescr::ModDescr() {
    setObjectName(QStringLiteral("ModDescr"));
    setWindowTitle(QStringLiteral("Aggiungi/Modifica Descrizioni delle Specie"));
    // Tracking is on here and on body so that moves arrive with no button held; mouseMoveEvent
    // needs them to clear the hint in Label5 once the pointer leaves a control.
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    layout->setMenuBar(bar);
    QMenu* sort = bar->addMenu(QStringLiteral("Ordina"));
    sort->setObjectName(QStringLiteral("MenuOrdina"));
    MenuOrdinaAlfa = sort->addAction(QStringLiteral("ALFA"));
    MenuOrdinaAlfa->setObjectName(QStringLiteral("MenuOrdinaAlfa"));
    MenuOrdinaLatino = sort->addAction(QStringLiteral("Latino"));
    MenuOrdinaLatino->setObjectName(QStringLiteral("MenuOrdinaLatino"));
    MenuOrdinaPersonalizzato = sort->addAction(QStringLiteral("Nome Personalizzato"));
    MenuOrdinaPersonalizzato->setObjectName(QStringLiteral("MenuOrdinaPersonalizzato"));
    MenuNIF = sort->addAction(QStringLiteral("Nome in FAttura"));
    MenuNIF->setObjectName(QStringLiteral("MenuNIF"));
    QMenu* checks = bar->addMenu(QStringLiteral("Controlli"));
    checks->setObjectName(QStringLiteral("MenuControlli"));
    MenuLatiniDiversi = checks->addAction(QStringLiteral("Lancia il programma di controllo liste"));
    MenuLatiniDiversi->setObjectName(QStringLiteral("MenuLatiniDiversi"));
    // The numbers are table fields, one above the box index: 8 is the ALFA code of box 7, 3 the
    // Latin name, 2 the own description and 6 the invoice name.
    connect(MenuOrdinaAlfa, &QAction::triggered, this, [this] { SortBy(8); });
    connect(MenuOrdinaLatino, &QAction::triggered, this, [this] { SortBy(3); });
    connect(MenuOrdinaPersonalizzato, &QAction::triggered, this, [this] { SortBy(2); });
    connect(MenuNIF, &QAction::triggered, this, [this] { SortBy(6); });
    connect(MenuLatiniDiversi, &QAction::triggered, this, [this] { MenuLatiniDiversi_Click(); });

    auto* body = new QWidget(this);
    body->setMouseTracking(true);
    layout->addWidget(body, 1);
    const QString firm = Firm().FirmName;

    Label2 = new QLabel(body);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 6, 90, 20);
    QPalette white = Label2->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    white.setColor(QPalette::Window, QColor(70, 90, 120));
    Label2->setPalette(white);
    Label2->setAutoFillBackground(true);
    Label2->setAlignment(Qt::AlignCenter);
    Label3 = new QLabel(body);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(165, 8, 440, 20);
    Label6 = new QLabel(QStringLiteral("Lista Brusk rev.10 (riferimento)"), body);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(615, 8, 270, 20);

    static const char* captions[8] = {"Aliquota IVA",
                                      "Descrizione Personalizzata",
                                      "Nome Latino",
                                      "Famiglia",
                                      "Vecchio Codice Mercato ",
                                      "Nome in fattura",
                                      "Codice numerico",
                                      "Codice ALFA"};
    static const char* hints[8] = {"doppio click per cambiare",
                                   "questo nome può essere personalizzato",
                                   "Nome latino obbligatorio e deve essere giusto",
                                   "doppio click per cambiare",
                                   "Il vecchio codice di mercato oppure un codice di fantasia",
                                   "Questo deve essere copiato dalla lista ufficiale",
                                   "non strettamente necessario -> un numro di fantasia",
                                   "Deve essere quello corrispondente al nome latino"};
    Text1.resize(8, nullptr);
    Label1.resize(8, nullptr);
    // Box k, its caption, button and reference box share the index k, and table field k + 1
    // belongs to them. Captions, hints and the saving code rely on that numbering, while the
    // height on screen comes from rowY alone.
    for (int k = 0; k < 8; ++k) {
        const int y = rowY(k);
        auto* caption = new QLabel(QString::fromUtf8(captions[k]), body);
        caption->setObjectName(QStringLiteral("Label1_%1").arg(k));
        caption->setGeometry(8, y + 3, 172, 20);
        auto* box = new QLineEdit(body);
        box->setObjectName(QStringLiteral("Text1_%1").arg(k));
        box->setGeometry(182, y, 253, 24);
        PaintEntryBox(box);
        if (k == 0 || k == 3) box->setFocusPolicy(Qt::ClickFocus); // out of the Tab order
        box->installEventFilter(this);
        status_.insert(box, QString::fromUtf8(hints[k]));
        Text1[k] = box;
        Label1[k] = caption;

        Command14[k] = pixelButton(body, QStringLiteral("Command14_%1").arg(k),
                                   QStringLiteral("<<"), QRect(583, y, 28, 24));
        connect(Command14[k], &QPushButton::clicked, this, [this, k] { Command14_Click(k); });
        auto* ref = new QLineEdit(body);
        ref->setObjectName(QStringLiteral("Text2_%1").arg(k));
        ref->setGeometry(615, y, 215, 24);
        QPalette rp = ref->palette();
        rp.setColor(QPalette::Base, QColor(255, 224, 192));
        ref->setPalette(rp);
        ref->installEventFilter(this);
        Text2[k] = ref;
    }
    // Searches of the species (left) and of the reference list (right).
    Command9 = pixelButton(body, QStringLiteral("Command9"), QStringLiteral("Trova"),
                           QRect(440, rowY(2), 55, 24));
    Command12 = pixelButton(body, QStringLiteral("Command12"), QStringLiteral("Successivo"),
                            QRect(497, rowY(2), 82, 24));
    Command8 = pixelButton(body, QStringLiteral("Command8"), QStringLiteral("Trova"),
                           QRect(440, rowY(7), 55, 24));
    Command13 = pixelButton(body, QStringLiteral("Command13"), QStringLiteral("Successivo"),
                            QRect(497, rowY(7), 82, 24));
    Command11 = pixelButton(body, QStringLiteral("Command11"), QStringLiteral("Trova"),
                            QRect(835, rowY(2), 55, 24));
    Command10 = pixelButton(body, QStringLiteral("Command10"), QStringLiteral("Trova"),
                            QRect(835, rowY(7), 55, 24));
    // First pixel below the eight rows: 34 + 8 * 30 = 274; the lower buttons and the window height
    // are counted from here.
    const int below = kTop + 8 * kRowStep;
    Label4 = new QLabel(body);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(165, below + 2, 440, 20);
    Command7 = pixelButton(body, QStringLiteral("Command7"), QStringLiteral("Lista Completa"),
                           QRect(720, below, 110, 26));
    Command6 = pixelButton(body, QStringLiteral("Command6"), QStringLiteral("<= Copia"),
                           QRect(615, below + 30, 215, 26));
    Command6->setToolTip(QStringLiteral("Copia dalla lista Brusk alla lista di ") + firm);
    Command5 = pixelButton(body, QStringLiteral("Command5"), QStringLiteral("&Elimina"),
                           QRect(8, below + 30, 95, 28));
    Command2 = pixelButton(body, QStringLiteral("Command2"), QStringLiteral("Aggiugi &Nuovo"),
                           QRect(108, below + 30, 115, 28));
    Command3 = pixelButton(body, QStringLiteral("Command3"), QStringLiteral("&Modifica"),
                           QRect(228, below + 30, 95, 28));
    Command4 = pixelButton(body, QStringLiteral("Command4"), QStringLiteral("&Pulisci"),
                           QRect(328, below + 30, 95, 28));
    Command1 = pixelButton(body, QStringLiteral("Command1"), QStringLiteral("&Chiudi"),
                           QRect(428, below + 30, 95, 28));
    hs1 = new QScrollBar(Qt::Horizontal, body);
    hs1->setObjectName(QStringLiteral("hs1"));
    hs1->setGeometry(8, below + 64, 597, 18);
    connect(hs1, &QScrollBar::valueChanged, this, [this] { hs1_Change(); });
    Label5 = new QLabel(body);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(0, below + 88, 900, 20);
    Label5->setFrameShape(QFrame::Panel);
    Label5->setFrameShadow(QFrame::Sunken);

    status_.insert(Command5, QStringLiteral("Elimina la voce dalla lista di ") + firm);
    status_.insert(Command2, QStringLiteral("Aggiunge la nuova voce dalla lista di ") + firm);
    status_.insert(Command3, QStringLiteral("Modifica la voce dalla lista di ") + firm);
    status_.insert(Command4,
                   QStringLiteral("Pulisce i campi dalla voce corrente nella lista di ") + firm);
    status_.insert(Command1, QStringLiteral("Chiude questa finestra"));
    status_.insert(Command6, QStringLiteral("Copia dalla lista di Brusk alla lista di ") + firm);
    status_.insert(Command7, QStringLiteral("Mostra tutta la lista di Brusk"));
    for (QPushButton* b : {Command8, Command9, Command10, Command11, Command12, Command13})
        status_.insert(b, QStringLiteral(" "));
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5, Command6, Command7,
                           Command8, Command9, Command10, Command11, Command12, Command13})
        b->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });

    // Opening: on the species selected in the list.
    for (QLineEdit* ref : Text2)
        ref->clear();
    Label5->clear();
    resize(900, below + 110 + bar->sizeHint().height());
    CenterForm(this);
    const int selected = std::max(0, speciesList()->currentRow());
    hs1->setSingleStep(1);
    hs1->setPageStep(10);
    hs1->setMinimum(1);
    // An empty table still leaves position 1, so the range stays valid; ShowSpeciesRecord then
    // shows empty boxes.
    hs1->setMaximum(std::max(1, Data().Species.rowCount()));
    const int value = std::min(RowOfLine(selected), hs1->maximum());
    // setValue emits nothing when the value stays the same, so the record is shown directly in
    // that case; walkTo does likewise.
    if (hs1->value() == value)
        hs1_Change();
    else
        hs1->setValue(value);
}

// Runs when the position changes, unless the signals of hs1 are blocked. Showing the record comes
// first, because the reference lookup reads the ALFA code from the box just filled.
void ModDescr::hs1_Change() {
    Label2->setText(QStringLiteral("%1/%2").arg(hs1->value()).arg(Data().Species.rowCount()));
    ShowSpeciesRecord();
    ReferenceLookupByAlfa();
}

// Puts the record at the position of hs1 into the boxes, replacing what was typed there, and names
// its neighbours before and after. It does not touch the reference boxes, so a caller that
// bypasses hs1_Change has to look those up itself where they should follow.
void ModDescr::ShowSpeciesRecord() {
    Label3->clear();
    Label4->clear();
    const int p = hs1->value();
    const TextTable& t = Data().Species;
    QListWidget* list = speciesList();
    if (LineOfRow(p) < list->count()) {
        list->setCurrentRow(LineOfRow(p));
        list->scrollToItem(list->item(LineOfRow(p)), QAbstractItemView::PositionAtTop);
    }
    if (p - 1 >= 1 && p - 1 <= t.rowCount())
        Label3->setText(QStringLiteral("Precedente:  ") + t.at(8, p - 1) + QLatin1Char(' ') +
                        t.at(2, p - 1));
    for (int k = 0; k < 8; ++k)
        Text1[k]->setText(p >= 1 && p <= t.rowCount() ? t.at(k + 1, p) : QString());
    if (p + 1 <= t.rowCount())
        Label4->setText(QStringLiteral("Successivo:  ") + t.at(8, p + 1) + QLatin1Char(' ') +
                        t.at(2, p + 1));
}

// Returns true when the record is incomplete, so true is the answer that stops the caller. The
// five boxes with a message end the check at the first that is empty; boxes 3, 5 and 6 have none,
// so an empty one is noted and the check goes on to the VAT rate.
bool ModDescr::CheckSpeciesFields() {
    static const QHash<int, QString> missing = {{0, QStringLiteral("manca IVA")},
                                                {1, QStringLiteral("manca DESCRIZIONE")},
                                                {2, QStringLiteral("manca Nome latino")},
                                                {4, QStringLiteral("manca CODICE")},
                                                {7, QStringLiteral("manca codice ALFA")}};
    bool incomplete = false;
    for (int k = 0; k < 8; ++k) {
        // The trimmed text stays in the box, so a box of blanks counts as empty and the saved text
        // has no outer blanks.
        Text1[k]->setText(plat::Trim(Text1[k]->text()));
        if (!Text1[k]->text().isEmpty()) continue;
        incomplete = true;
        if (missing.contains(k)) {
            plat::MsgBox(missing.value(k), plat::vbExclamation | plat::vbOKOnly);
            return true;
        }
    }
    // The whole VAT text must be one of the three rates ("10,5" is not 10).
    if (!IsConfiguredVatRate(Text1[0]->text())) {
        plat::MsgBox(QStringLiteral("ma che aliquota IVA hai messo?"),
                     plat::vbExclamation | plat::vbOKOnly);
        incomplete = true;
    }
    return incomplete;
}

void ModDescr::Command2_Click() {
    const int p = hs1->value();
    if (refuseIncomplete(CheckSpeciesFields())) return;
    AppendSpecies(boxTexts()); // reports a failure itself
    LoadSpecies();
    ShowSpeciesRecord();
    const int count = Data().Species.rowCount();
    // The signal is blocked because range and value are set in two steps, and a change in between
    // would already show a record. Position 5 of 6 rows is kept; a position at or past the count
    // goes to 1, and as no signal tells of it, the record is shown by hand.
    const QSignalBlocker block(hs1);
    hs1->setMaximum(std::max(1, count));
    hs1->setValue(p < count ? p : 1);
    Label2->setText(QStringLiteral("%1/%2").arg(hs1->value()).arg(count));
    if (hs1->value() != p) ShowSpeciesRecord();
}

void ModDescr::Command3_Click() {
    if (refuseIncomplete(CheckSpeciesFields())) return;
    const int p = hs1->value();
    TextTable& t = Data().Species;
    // With an empty table hs1 stands at 1 while there is no row 1 to write to.
    if (p < 1 || p > t.rowCount()) return;
    // Box k holds field k + 1; the VAT rate is stored in its own form.
    t(SpeciesField::VatRate, p) = StoredVatRate(Text1[0]->text());
    for (int field = SpeciesField::Description; field <= SpeciesField::Count; ++field)
        t(field, p) = Text1[size_t(field - 1)]->text();
    SaveSpecies();
    LoadSpecies();
    ShowSpeciesRecord();
    if (p + 1 <= hs1->maximum()) hs1->setValue(p + 1); // at the last species the window stays
}

void ModDescr::Command4_Click() {
    clearBoxes();
}

// Deletion goes by way of the file: the row is not written once its VAT rate is cleared, and the
// reload brings the table back without it. Until then the row still exists in memory.
void ModDescr::Command5_Click() {
    const int p = hs1->value();
    TextTable& t = Data().Species;
    if (p < 1 || p > t.rowCount() || !ConfirmDeletion(t(SpeciesField::Description, p).trimmed()))
        return;
    SetFormBusy(this, false);
    if (p >= 1 && p <= t.rowCount()) t(SpeciesField::VatRate, p).clear(); // left out of the file
    SaveSpecies();
    LoadSpecies();
    {
        const QSignalBlocker block(hs1);
        // t is a reference, so t.rowCount() already counts the reloaded rows. Deleting row 10 of
        // 10 leaves a maximum of 9 and the position goes to 9; deleting row 4 keeps position 4.
        hs1->setMaximum(std::max(1, t.rowCount()));
        hs1->setValue(std::min(p, hs1->maximum()));
    }
    Label2->setText(QStringLiteral("%1/%2").arg(hs1->value()).arg(t.rowCount()));
    // The position may have the same number as before and yet hold another species, so both halves
    // of hs1_Change are run by hand.
    ShowSpeciesRecord();
    ReferenceLookupByAlfa();
    SetFormBusy(this, true);
}

// Copies the Latin name, family, invoice name and ALFA code. The VAT rate, own description, old
// market code and numeric code keep their values, and nothing is stored until Command2 or Command3
// is pressed. An empty reference box empties its target.
void ModDescr::Command6_Click() {
    for (int k : {2, 3, 5, 7})
        Text1[k]->setText(Text2[k]->text());
}

void ModDescr::Command7_Click() {
    ShowModalThenUnload<ModDescrLista>();
}

// Goes to a position and makes sure that its record is shown, even if hs1 already stands there.
// Returns false, moving nothing, outside the range of hs1; the searches run up to the row count,
// so the maximum of hs1 has to follow it.
bool ModDescr::walkTo(int position) {
    if (position < hs1->minimum() || position > hs1->maximum()) return false;
    if (hs1->value() == position)
        hs1_Change();
    else
        hs1->setValue(position);
    return true;
}

// Walks the species from the first, loading one after another into the boxes, until box 7 equals
// the typed code, in whole and ignoring case: hke finds HKE, hk does not. The window therefore
// already stands on the hit when the loop ends. The answer is kept in Reflists() for Command13.
void ModDescr::Command8_Click() {
    const int p = hs1->value();
    const QString answer = plat::Trim(plat::InputBox(QStringLiteral("Immettere il codice ALFA")));
    if (answer.isEmpty()) return;
    Reflists().LastAlfaSearch = answer;
    QListWidget* list = speciesList();
    list->setVisible(false);
    bool found = false;
    for (int pos = 1; pos <= Data().Species.rowCount() && !found; ++pos) {
        walkTo(pos);
        found = Text1[7]->text().compare(answer, Qt::CaseInsensitive) == 0;
    }
    list->setVisible(true);
    if (!found) {
        plat::MsgBox(answer.toUpper() + Vals().NewLine + QStringLiteral("non trovato"),
                     plat::vbExclamation | plat::vbOKCancel);
        walkTo(p);
    }
}

// Continues after the current position with the code last given to Command8, so pressing it again
// steps from one match to the next. Without an earlier search it does nothing.
void ModDescr::Command13_Click() {
    const QString code = Reflists().LastAlfaSearch;
    if (code.isEmpty()) return;
    QListWidget* list = speciesList();
    list->setVisible(false);
    bool found = false;
    for (int pos = hs1->value() + 1; pos <= Data().Species.rowCount() && !found; ++pos) {
        walkTo(pos);
        found = Text1[7]->text().compare(code, Qt::CaseInsensitive) == 0;
    }
    list->setVisible(true);
    if (!found)
        plat::MsgBox(code.toUpper() + Vals().NewLine + QStringLiteral("non trovato"),
                     plat::vbExclamation | plat::vbOKCancel);
}

// Like Command8 but on the Latin name, where a part is enough: merl stops at Merluccius
// merluccius.
void ModDescr::Command9_Click() {
    const QString answer = plat::Trim(plat::InputBox(QStringLiteral("Immettere il Nome Latino")));
    if (answer.isEmpty()) return;
    const int p = hs1->value();
    Reflists().LastLatinSearch = answer;
    QListWidget* list = speciesList();
    list->setVisible(false);
    bool found = false;
    for (int pos = 1; pos <= Data().Species.rowCount() && !found; ++pos) {
        walkTo(pos);
        found = Text1[2]->text().contains(answer, Qt::CaseInsensitive);
    }
    list->setVisible(true);
    if (!found) {
        walkTo(p);
        plat::MsgBox(answer + Vals().NewLine + QStringLiteral("non tovato"),
                     plat::vbExclamation | plat::vbOKOnly);
    }
}

void ModDescr::Command12_Click() {
    const QString text = Reflists().LastLatinSearch;
    if (text.isEmpty()) return;
    // Kept because the walk has moved hs1 to the last row by the time a miss is known.
    const int p = hs1->value();
    QListWidget* list = speciesList();
    list->setVisible(false);
    bool found = false;
    for (int pos = p + 1; pos <= Data().Species.rowCount() && !found; ++pos) {
        walkTo(pos);
        found = Text1[2]->text().contains(text, Qt::CaseInsensitive);
    }
    list->setVisible(true);
    if (!found) {
        walkTo(p);
        plat::MsgBox(text + Vals().NewLine + QStringLiteral("non tovato"),
                     plat::vbExclamation | plat::vbOKOnly);
    }
}

// Shows one entry of the imported list, or clears all eight boxes when the entry is out of range.
// Box k needs field k + 1, so a table of 5 fields fills boxes 0 to 4 and leaves 5 to 7 empty.
void ModDescr::showReference(int entry) {
    const TextTable& t = Data().ImportedDescriptions;
    for (int k = 0; k < 8; ++k)
        Text2[k]->setText(entry >= 1 && entry <= t.rowCount() && t.fieldCount() > k
                              ? t.at(k + 1, entry)
                              : QString());
}

// Clears first, so a code without an entry leaves the reference boxes empty instead of showing the
// entry of the species before. The lookup reads the box, not the table, so after a double click on
// box 7 it follows a code just typed.
void ModDescr::ReferenceLookupByAlfa() {
    for (QLineEdit* ref : Text2)
        ref->clear();
    const int entry = FindImportedEntry(plat::Trim(Text1[7]->text()), false);
    if (entry > 0) showReference(entry);
}

void ModDescr::ReferenceLookupByLatin() {
    for (QLineEdit* ref : Text2)
        ref->clear();
    const int entry = FindImportedEntry(plat::Trim(Text1[2]->text()), true);
    if (entry > 0) showReference(entry);
    update();
}

// Searches the reference list without moving the species. On a miss the boxes keep the entry shown
// before, unlike the lookup that follows a change of position.
void ModDescr::Command10_Click() {
    const QString answer = plat::Trim(plat::InputBox(QStringLiteral("Immettere il codice ALFA")));
    if (answer.isEmpty()) return;
    const int entry = FindImportedEntry(answer, false);
    if (entry > 0)
        showReference(entry);
    else
        plat::MsgBox(answer.toUpper() + Vals().NewLine + QStringLiteral("non trovato"),
                     plat::vbExclamation | plat::vbOKOnly);
}

void ModDescr::Command11_Click() {
    const QString answer = plat::Trim(plat::InputBox(QStringLiteral("Immettere il Nome latino")));
    if (answer.isEmpty()) return;
    const int entry = FindImportedLatinContaining(answer);
    if (entry > 0)
        showReference(entry);
    else
        plat::MsgBox(answer + Vals().NewLine + QStringLiteral("non trovato"), plat::vbOKOnly);
}

// Reached from the << button of the row and from a double click on its reference box.
void ModDescr::Command14_Click(int k) {
    Text1[k]->setText(Text2[k]->text());
}

// The VAT rate and the family step to another value, boxes 2 and 7 look up the reference entry,
// and boxes 4 and 6 get a filler, so that CheckSpeciesFields no longer finds them empty. Boxes 1
// and 5 do nothing.
void ModDescr::Text1_DblClick(int k) {
    switch (k) {
    case 0:
        Text1[0]->setText(NextVatRate(Text1[0]->text()));
        break;
    case 2:
        ReferenceLookupByLatin();
        break;
    case 3:
        Text1[3]->setText(NextFamily(Text1[3]->text()));
        break;
    case 4:
        Text1[4]->setText(QStringLiteral("AAAAA"));
        break;
    case 6:
        Text1[6]->setText(QStringLiteral("99999"));
        break;
    case 7:
        ReferenceLookupByAlfa();
        break;
    default:
        break;
    }
}

// The new order is lasting: the sorted table is saved and read back before the window returns to
// the first species.
void ModDescr::SortBy(int field) {
    SetFormBusy(this, false);
    SortSpeciesTable(short(field), true);
    SaveSpecies();
    LoadSpecies();
    hs1->setMaximum(std::max(1, Data().Species.rowCount()));
    if (!walkTo(2)) hs1_Change(); // with one species there is no second position
    walkTo(1);
    SetFormBusy(this, true);
}

// The other program is looked for before anything is asked or saved, so if it is not there the
// user goes on as before. EndProgram comes last and is reached once the start has succeeded; a
// cancelled question, a failed save or a failed start returns earlier.
void ModDescr::MenuLatiniDiversi_Click() {
    const QString& path = Paths().ListGeneratorPath;
    const QString& nl = Vals().NewLine;
    if (plat::FindProgram(QStringLiteral("Velmor_2020_Descri.exe")).isEmpty()) {
        plat::MsgBox(path + nl + QStringLiteral("non trovato.."),
                     plat::vbExclamation | plat::vbOKOnly);
        return;
    }
    // The program ends at once: the sale lines not yet saved are saved first.
    if (Data().DayBookChanged) {
        const int answer = plat::MsgBox(
            QStringLiteral("Le righe del giorno non sono ancora salvate.") + nl +
                QStringLiteral("OK per salvarle e lanciare il programma di controllo liste"),
            plat::vbQuestion | plat::vbOKCancel);
        if (answer != plat::vbOK) return;
        if (!SaveDayBook()) return; // the save reported why; nothing is lost, the program goes on
    }
    plat::MsgBox(QStringLiteral("Questo programma viene chiuso e viene lanciato") + nl + path,
                 plat::vbInformation | plat::vbOKOnly);
    if (!plat::StartProgram(QStringLiteral("Velmor_2020_Descri.exe"))) {
        plat::MsgBox(path + nl + QStringLiteral("non trovato.."),
                     plat::vbExclamation | plat::vbOKOnly);
        return;
    }
    EndProgram();
}

// Serves the boxes and buttons on which it was installed: hints, double clicks, Enter and the keys
// of the VAT box. Returning true consumes the event, so a double click does not select a word in
// the box; what is not handled goes to ListEditorForm.
bool ModDescr::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        auto it = status_.find(watched);
        if (it != status_.end()) Label5->setText(*it);
    }
    for (int k = 0; k < 8; ++k) {
        if (watched == Text2[k] && event->type() == QEvent::MouseButtonDblClick) {
            Command14_Click(k);
            return true;
        }
        if (watched != Text1[k]) continue;
        if (event->type() == QEvent::MouseButtonDblClick) {
            Text1_DblClick(k);
            return true;
        }
        // Enter goes from the VAT box to the description and back.
        if (enterMovesFocus(watched, event, 2)) return true;
        if (event->type() != QEvent::KeyPress) continue;
        auto* ke = static_cast<QKeyEvent*>(event);
        if (k == 0) {
            // The VAT box takes digits; any other character becomes the
            // decimal separator, once.
            const QString typed = ke->text();
            // Keys without text, such as the arrows, and control characters such as Backspace are
            // left to the box. With 10 in it, a full stop or a letter adds DecimalChar(); a second
            // one is swallowed, as the box already has one.
            if (typed.size() != 1 || !typed[0].isPrint() || typed[0].isDigit()) continue;
            if (!Text1[0]->text().contains(DecimalChar())) Text1[0]->insert(DecimalChar());
            return true;
        }
    }
    return ListEditorForm::eventFilter(watched, event);
}

// Moves reach the form when no child takes them, so the hint disappears once the pointer is over
// free ground.
void ModDescr::mouseMoveEvent(QMouseEvent* event) {
    Label5->clear();
    ListEditorForm::mouseMoveEvent(event);
}
