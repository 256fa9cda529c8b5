/*
 * Builds the modal preferences window in code and links its controls to the settings, leaving the
 * rules to the functions that work on PreferencesBoxes. The constructor creates the controls with
 * build() and fills them from the settings in force; readBoxes() and showBoxes() then carry the
 * contents between controls and plain values. "&Applica" reads, converts, shows, stores and
 * updates the open windows in that order, and closes the window only when the file was written.
 * The default buttons change the boxes alone. Each check box is reached both by name through
 * checks_ and through its own member.
 */
#include "settings/Preferenze.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbers.h"
#include "core/TextHelpers.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "settings/SettingsWindows.h"
#include "store/EditorBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kWidthTwips = 7785;
constexpr int kHeightTwips = 9135;

// Typing stops at `length` characters (a text set by the program is kept).
void limitTyping(QLineEdit* box, int length) {
    // A validator is used because setMaxLength() would also cut a longer text set by the program.
    // With length 5 the pattern is ^.{0,5}$, and the dot option makes line breaks count as
    // characters too. The box is the validator's parent and deletes it.
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^.{0,%1}$").arg(length),
                           QRegularExpression::DotMatchesEverythingOption),
        box));
}

// A maxLength of 0 means no typing limit, and a widthChars of 0 leaves the width to the layout.
// Otherwise the width is that many zeros plus 12 pixels: with digits 7 pixels wide, 5 characters
// give 47.
QLineEdit* makeBox(QWidget* parent, const char* name, int maxLength, int widthChars = 0) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0) limitTyping(box, maxLength);
    if (widthChars > 0)
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * widthChars +
                           12);
    return box;
}

// Combo1, Combo2 and Combo3 need editable as true: showBoxes() uses setEditText() on two of them,
// which does nothing on a fixed list, and Combo2 accepts a typed text.
QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& items, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(editable);
    combo->addItems(items);
    return combo;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // In a QDialog an auto-default button answers the Enter key; with this off, Enter in a text
    // box does not press one.
    b->setAutoDefault(false);
    return b;
}

void setLightYellow(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 192));
    w->setPalette(p);
}

} // namespace

// The order matters: build() has to create the controls before they are measured, hidden, filled
// or disabled.
Preferenze::Preferenze() {
    setObjectName(QStringLiteral("Preferenze"));
    KeyPreview = true;
    SetDocumentHeaderLines();
    build();
    setWindowTitle(QStringLiteral("Preferenze"));
    // The window keeps one size; it grows beyond its usual size only when the
    // captions need the room.
    const QSize hint = sizeHint();
    setFixedSize(qMax(hint.width(), plat::TwipsToPixels(kWidthTwips)),
                 qMax(hint.height(), plat::TwipsToPixels(kHeightTwips)));
    CenterForm(this);

    // Hidden but still in use: the view's text is filled, read back and stored with the rest, so
    // "&Applica" keeps it and "Prede&finiti" sets it to NOTA.
    Combo3->hide();
    Label8->hide();
    showBoxes(PreferencesBoxesFromSettings());
    // A disabled box still returns its tick, so these two options keep their state when the others
    // are saved.
    Check20->setEnabled(false);
    Check29->setEnabled(false);
    if (!CopyCustomNameAllowed()) Check30->setEnabled(false);

    List1->clear();
    List1->addItems(StandardFontNames());
}

// Called once, from the constructor. The widgets get a Qt parent that owns and deletes them, so
// the members are plain pointers valid as long as the window.
void Preferenze::build() {
    // ---- the on/off options ------------------------------------------------
    for (const PreferenceOption& o : PreferenceOptions()) {
        // The window is only the first parent; each box moves to Frame1 or Frame3 further down,
        // where it is laid out.
        auto* box = new QCheckBox(o.caption, this);
        box->setObjectName(o.control);
        checks_.insert(o.control, box);
    }
    // Same order as the rows of PreferenceOptions(): the sixteenth is Check15a in both. The loop
    // below advances through the two together, so they need the same length as well.
    QCheckBox** members[] = {&Check1,  &Check2,  &Check3,  &Check4,       &Check5,  &Check6,
                             &Check7,  &Check8,  &Check9,  &Check10,      &Check11, &Check12,
                             &Check13, &Check14, &Check15, &Check15a,     &Check16, &Check17,
                             &Check18, &Check19, &Check20, &Check21,      &Check22, &Check23,
                             &Check24, &Check25, &Check26, &Check27,      &Check28, &Check29,
                             &Check30, &Check31, &Check32, &CheckFatQubex};
    int i = 0;
    for (const PreferenceOption& o : PreferenceOptions())
        *members[i++] = checks_.value(o.control);
    Check4->setToolTip(QStringLiteral("Per immissione numeri con mouse"));

    // ---- "Stampa" ---------------------------------------------------------
    Frame1 = new QGroupBox(QStringLiteral("Stampa"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* stampa = new QGridLayout(Frame1);
    Combo4 = makeCombo(Frame1, "Combo4", ConsignmentLayoutItems(), false);
    Combo6 = makeCombo(Frame1, "Combo6", NoteLayoutItems(), false);
    Combo5 = makeCombo(Frame1, "Combo5", NoteSignatureItems(), false);
    // A label is placed with row and the last widget of its line with row++, so they share a line
    // and the next entry starts on the following one.
    int row = 0;
    stampa->addWidget(new QLabel(QStringLiteral("Stampa Grafica Conto Vendita"), Frame1), row, 0);
    stampa->addWidget(Combo4, row++, 1, 1, 2);
    stampa->addWidget(new QLabel(QStringLiteral("Stampa Grafica Velmorina"), Frame1), row, 0);
    stampa->addWidget(Combo6, row++, 1, 1, 2);
    stampa->addWidget(new QLabel(QStringLiteral("Firma nella Velmorina"), Frame1), row, 0);
    stampa->addWidget(Combo5, row++, 1, 1, 2);

    // Automatic saving: "Salvataggio Automatico ogni" [count] "immissioni".
    Text6 = makeBox(Frame1, "Text6", 5, 4);
    auto* autosave = new QHBoxLayout;
    autosave->setSpacing(4);
    // This box stands beside its count here, so the loop for Frame3 leaves it out, as it does
    // Check12.
    Check11->setParent(Frame1);
    autosave->addWidget(Check11);
    autosave->addWidget(Text6);
    autosave->addWidget(new QLabel(QStringLiteral("immissioni"), Frame1));
    autosave->addStretch(1);
    stampa->addLayout(autosave, row++, 0, 1, 3);

    auto* adjust = new QLabel(QStringLiteral("Regolazioni per inquadrare la stampa:"), Frame1);
    adjust->setObjectName(QStringLiteral("Label1"));
    Text1 = makeBox(Frame1, "Text1", 6, 5);
    Text3 = makeBox(Frame1, "Text3", 6, 5);
    Text7 = makeBox(Frame1, "Text7", 2, 3);
    Text11 = makeBox(Frame1, "Text11", kSettingTextMax);
    Text12 = makeBox(Frame1, "Text12", kSettingTextMax);
    Text13 = makeBox(Frame1, "Text13", kSettingTextMax);
    Text17 = makeBox(Frame1, "Text17", kSettingTextMax);
    Text17->setToolTip(QStringLiteral("Testo a piè pagina dei Conti Vendita stampati"));
    Command4 = makeButton(Frame1, "Command4", QStringLiteral("Personalizza"));
    Command4->setToolTip(QStringLiteral("Personalizza testi fissi delle fatture personalizzate"));

    Check12->setParent(Frame1);
    stampa->addWidget(Check12, row++, 0, 1, 3);
    stampa->addWidget(adjust, row++, 0, 1, 3);
    auto* offsets = new QHBoxLayout;
    offsets->addWidget(new QLabel(QStringLiteral("Millimetri dall'Alto (6)"), Frame1));
    offsets->addWidget(Text1);
    offsets->addSpacing(8);
    offsets->addWidget(new QLabel(QStringLiteral("Millimetri da Destra (5)"), Frame1));
    offsets->addWidget(Text3);
    offsets->addStretch(1);
    stampa->addLayout(offsets, row++, 0, 1, 3);
    stampa->addWidget(new QLabel(QStringLiteral("Numero del Posteggio"), Frame1), row, 0);
    auto* stall = new QHBoxLayout;
    stall->addWidget(Text7);
    stall->addStretch(1);
    stampa->addLayout(stall, row++, 1, 1, 2);
    stampa->addWidget(new QLabel(QStringLiteral("IBAN"), Frame1), row, 0);
    stampa->addWidget(Text11, row, 1);
    stampa->addWidget(Text12, row++, 2);
    stampa->addWidget(new QLabel(QStringLiteral("CEE"), Frame1), row, 0);
    stampa->addWidget(Text13, row, 1);
    stampa->addWidget(Command4, row++, 2);
    stampa->addWidget(new QLabel(QStringLiteral("Testo Conto Vendita"), Frame1), row, 0);
    stampa->addWidget(Text17, row++, 1, 1, 2);
    // row is now 11, an empty line below the last entry; it takes the spare height and keeps the
    // lines above together.
    stampa->setRowStretch(row, 1);

    // ---- "Font della Stampante" -------------------------------------------
    Frame2 = new QGroupBox(QStringLiteral("Font della Stampante"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* font = new QGridLayout(Frame2);
    Text4 = makeBox(Frame2, "Text4", kSettingShortTextMax);
    setLightYellow(Text4);
    List1 = new QListWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    setLightYellow(List1);
    Combo1 = makeCombo(Frame2, "Combo1", FontSizeItems(), true);
    // The line edit exists because the combo was made editable; its own name tells it apart from
    // the combo.
    Combo1->lineEdit()->setObjectName(QStringLiteral("Combo1_edit"));
    Command6 = makeButton(Frame2, "Command6", QStringLiteral("Default"));
    Command7 = makeButton(Frame2, "Command7", QStringLiteral("Tutti"));
    font->addWidget(Text4, 0, 0, 1, 2);
    font->addWidget(List1, 1, 0, 1, 2);
    font->addWidget(new QLabel(QStringLiteral("Dimensione del Font"), Frame2), 2, 0);
    font->addWidget(Combo1, 2, 1);
    font->addWidget(Command6, 3, 0);
    font->addWidget(Command7, 3, 1);
    font->setRowStretch(1, 1);

    // ---- "Varie" ----------------------------------------------------------
    Frame3 = new QGroupBox(QStringLiteral("Varie"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* varie = new QVBoxLayout(Frame3);
    auto* options = new QGridLayout;
    options->setHorizontalSpacing(14);
    options->setVerticalSpacing(2);
    QList<QCheckBox*> listed;
    for (const PreferenceOption& o : PreferenceOptions()) {
        QCheckBox* box = checks_.value(o.control);
        if (box == Check11 || box == Check12) continue;
        box->setParent(Frame3);
        listed.append(box);
    }
    // Four columns keep the window within the height of an 800-pixel screen.
    const int perColumn = int((listed.size() + 3) / 4);
    // Fills the grid column by column. The 34 options less Check11 and Check12 leave 32, and (32 +
    // 3) / 4 gives 8 rows, so index 9 lands in row 1 of column 1, counted from 0. Adding 3 rounds
    // up: 33 boxes would make 9 rows, not a fifth column.
    for (int k = 0; k < listed.size(); ++k)
        options->addWidget(listed[k], k % perColumn, k / perColumn);
    varie->addLayout(options);

    Text9 = makeBox(Frame3, "Text9", kSettingTextMax);
    Text8 = makeBox(Frame3, "Text8", kSettingTextMax);
    Text16 = makeBox(Frame3, "Text16", 6, 4);
    Text16->setToolTip(QStringLiteral("Dim Testo finestra Edita"));
    Text15 = makeBox(Frame3, "Text15", 6, 4);
    Text15->setToolTip(QStringLiteral("Dim Testo Liste"));
    Text14 = makeBox(Frame3, "Text14", 6, 4);
    Text2 = makeBox(Frame3, "Text2", 10, 5);
    Text5 = makeBox(Frame3, "Text5", 10, 5);
    Text10 = makeBox(Frame3, "Text10", 10, 5);
    Combo2 = makeCombo(Frame3, "Combo2", ExportSeparatorItems(), true);
    Combo3 = makeCombo(Frame3, "Combo3", DayListViewItems(), true);
    Label8 = new QLabel(QStringLiteral("Visualizzazione Lista"), Frame3);
    Label8->setObjectName(QStringLiteral("Label8"));

    auto* texts = new QGridLayout;
    texts->setHorizontalSpacing(6);
    texts->addWidget(new QLabel(QStringLiteral("B ="), Frame3), 0, 0);
    texts->addWidget(Text9, 0, 1);
    texts->addWidget(new QLabel(QStringLiteral("C ="), Frame3), 1, 0);
    texts->addWidget(Text8, 1, 1);
    varie->addLayout(texts);

    auto* sizes = new QHBoxLayout;
    sizes->addWidget(Text16);
    sizes->addWidget(Text15);
    sizes->addWidget(new QLabel(QStringLiteral("Dim. Testo/ Liste"), Frame3));
    sizes->addSpacing(10);
    sizes->addWidget(Text14);
    sizes->addWidget(new QLabel(QStringLiteral("Dim.Testo Etichetta"), Frame3));
    sizes->addSpacing(10);
    sizes->addWidget(new QLabel(QStringLiteral("Separatore Campi per Esportazione"), Frame3));
    sizes->addWidget(Combo2);
    sizes->addWidget(Label8);
    sizes->addWidget(Combo3);
    sizes->addStretch(1);
    varie->addLayout(sizes);

    auto* rates = new QHBoxLayout;
    rates->addWidget(new QLabel(QStringLiteral("Prima Aliquota IVA"), Frame3));
    rates->addWidget(Text2);
    rates->addSpacing(10);
    rates->addWidget(new QLabel(QStringLiteral("Seconda Aliquota IVA"), Frame3));
    rates->addWidget(Text5);
    rates->addSpacing(10);
    rates->addWidget(new QLabel(QStringLiteral("Terza Aliquota IVA"), Frame3));
    rates->addWidget(Text10);
    rates->addStretch(1);
    varie->addLayout(rates);

    Command5 = makeButton(Frame3, "Command5", QStringLiteral("Dimensioni DDT"));
    Command3 = makeButton(Frame3, "Command3", QStringLiteral("Prede&finiti"));
    Command2 = makeButton(Frame3, "Command2", QStringLiteral("&Applica"));
    Command1 = makeButton(Frame3, "Command1", QStringLiteral("&Chiudi"));
    auto* commands = new QHBoxLayout;
    commands->addWidget(Command5);
    commands->addWidget(Command3);
    commands->addStretch(1);
    commands->addWidget(Command2);
    commands->addWidget(Command1);
    varie->addLayout(commands);

    auto* top = new QHBoxLayout;
    top->addWidget(Frame1, 3);
    top->addWidget(Frame2, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(Frame3);

    connect(Command1, &QPushButton::clicked, this, &Preferenze::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Preferenze::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Preferenze::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Preferenze::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Preferenze::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Preferenze::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Preferenze::Command7_Click);
    // Follows the current row and not just clicks, so moving through the list with the arrow keys
    // also changes the font name.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int) { List1_Click(); });
}

// Takes the contents as they stand, hidden and disabled controls included; trimming, limits and
// number reading are left to ConvertPreferences().
PreferencesBoxes Preferenze::readBoxes() const {
    PreferencesBoxes b;
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        b.checks[it.key()] = it.value()->isChecked();
    b.Text1 = Text1->text();
    b.Text2 = Text2->text();
    b.Text3 = Text3->text();
    b.Text4 = Text4->text();
    b.Text5 = Text5->text();
    b.Text6 = Text6->text();
    b.Text7 = Text7->text();
    b.Text8 = Text8->text();
    b.Text9 = Text9->text();
    b.Text10 = Text10->text();
    b.Text11 = Text11->text();
    b.Text12 = Text12->text();
    b.Text13 = Text13->text();
    b.Text14 = Text14->text();
    b.Text15 = Text15->text();
    b.Text16 = Text16->text();
    b.Text17 = Text17->text();
    b.Combo1 = Combo1->currentText();
    // ";" only when that item is chosen; "TAB" or a typed text give TAB.
    b.Combo2 =
        (Combo2->currentIndex() == 0 && Combo2->currentText() == Combo2->itemText(0)) ? 0 : 1;
    b.Combo3 = Combo3->currentText();
    b.Combo4 = Combo4->currentIndex();
    b.Combo5 = Combo5->currentIndex();
    b.Combo6 = Combo6->currentIndex();
    return b;
}

// The counterpart of readBoxes(). It writes all the fields of b, so a caller that changes a few
// values has to start from readBoxes(), or the rest of the user's typing is lost.
void Preferenze::showBoxes(const PreferencesBoxes& b) {
    // A name without a check box gives a null pointer and is passed over.
    for (auto it = b.checks.cbegin(); it != b.checks.cend(); ++it)
        if (QCheckBox* box = checks_.value(it.key())) box->setChecked(it.value());
    const std::pair<QLineEdit*, const QString*> texts[] = {
        {Text1, &b.Text1},   {Text2, &b.Text2},   {Text3, &b.Text3},   {Text4, &b.Text4},
        {Text5, &b.Text5},   {Text6, &b.Text6},   {Text7, &b.Text7},   {Text8, &b.Text8},
        {Text9, &b.Text9},   {Text10, &b.Text10}, {Text11, &b.Text11}, {Text12, &b.Text12},
        {Text13, &b.Text13}, {Text14, &b.Text14}, {Text15, &b.Text15}, {Text16, &b.Text16},
        {Text17, &b.Text17},
    };
    // A long value (a bank's name, a footer) is read from its start.
    for (const auto& [box, text] : texts) {
        box->setText(*text);
        box->setCursorPosition(0);
    }
    // A size outside the list, such as 10.5, is not found; the index then stays and setEditText()
    // alone puts the size in the box.
    const int size = Combo1->findText(b.Combo1);
    if (size >= 0) Combo1->setCurrentIndex(size);
    Combo1->setEditText(b.Combo1);
    Combo2->setCurrentIndex(b.Combo2 == 0 ? 0 : 1);
    const int view = Combo3->findText(b.Combo3);
    if (view >= 0) Combo3->setCurrentIndex(view);
    Combo3->setEditText(b.Combo3);
    Combo4->setCurrentIndex(b.Combo4);
    Combo5->setCurrentIndex(b.Combo5);
    Combo6->setCurrentIndex(b.Combo6);
}

// Closes without storing, so changes not yet applied are dropped.
void Preferenze::Command1_Click() {
    close();
}

// Nothing is stored before the verdict is Accepted, and each early return leaves the window open
// with the corrected boxes on view.
void Preferenze::Command2_Click() {
    PreferencesBoxes boxes = readBoxes();
    PreferencesChoice choice;
    const PreferencesVerdict verdict = ConvertPreferences(boxes, choice);
    // Comes before the verdict is looked at, because a refusal may have corrected boxes as well.
    showBoxes(boxes);
    if (verdict == PreferencesVerdict::EqualRates) {
        plat::MsgBox(EqualRatesText(), plat::vbExclamation);
        return;
    }
    // The other refusals bring no message: the user sees the corrected rate box or the newly
    // ticked consignment boxes.
    if (verdict != PreferencesVerdict::Accepted) return;

    QString failedKey;
    const bool written = StorePreferences(choice, &failedKey);
    // Done even when the file could not be written: StorePreferences() has already changed the
    // settings in memory, and the open windows should agree with them. Both calls read those
    // settings, so they cannot come earlier.
    ApplyPreferencesToDayList();
    ApplyPreferencesToEditor(EditorWindow());
    if (!written) {
        // The window stays open, so saving can be tried again with the same contents.
        ReportSettingsWriteFailure(failedKey);
        return;
    }
    if (choice.restartNeeded) plat::MsgBox(RestartWarningText(), plat::vbExclamation);
    // With automatic lots the current supplier's lot code is at hand.
    if (Vals().EditorOpen && EditorWindow())
        if (QLineEdit* supplier = EditorBox(box::Supplier))
            LookupSupplierLotCode(supplier->text(), Settings().AutoLots != 0);
    close();
}

// Reads the boxes first so that those without a default, such as the IBANs, come back unchanged.
// Nothing is stored until "&Applica".
void Preferenze::Command3_Click() {
    PreferencesBoxes boxes = readBoxes();
    SetPreferenceDefaults(boxes);
    showBoxes(boxes);
}

void Preferenze::Command4_Click() {
    ShowInvoiceFooterTexts();
}

void Preferenze::Command5_Click() {
    ShowSanitaryDocSettings();
}

// Resets only the document font, to the same Arial and 11 that SetPreferenceDefaults() uses, and
// only in the boxes.
void Preferenze::Command6_Click() {
    Text4->setText(QStringLiteral("Arial"));
    Combo1->setCurrentIndex(Combo1->findText(QStringLiteral("11")));
    Combo1->setEditText(QStringLiteral("11"));
}

// Replaces the short font list with the installed families. The list is hidden and the window
// disabled during the refill, so a return added in between would leave the window unusable.
void Preferenze::Command7_Click() {
    List1->hide();
    setEnabled(false);
    List1->clear();
    List1->addItems(QFontDatabase::families());
    List1->show();
    // Boxes disabled on their own, such as Check20, stay disabled: Qt enables again only children
    // that were not disabled explicitly.
    setEnabled(true);
}

void Preferenze::List1_Click() {
    // Without a current item, as after the list is cleared, the font name is left alone.
    if (QListWidgetItem* item = List1->currentItem()) Text4->setText(item->text());
}

// Escape does the same as "&Chiudi". True reports the key as dealt with; other keys give false.
bool Preferenze::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        Command1_Click();
        return true;
    }
    return false;
}

bool Preferenze::Form_KeyPress(QChar& ch) {
    // In the rate boxes a typed "." or "," is the decimal character.
    QWidget* focus = focusWidget();
    if ((focus == Text2 || focus == Text5 || focus == Text10) &&
        (ch == QLatin1Char('.') || ch == QLatin1Char(','))) {
        // The cast holds because the three boxes compared above are QLineEdit. insert() replaces a
        // selection and obeys the limit of 10 characters set by makeBox(). True then marks the
        // typed character as used up, since its replacement is already in the box.
        static_cast<QLineEdit*>(focus)->insert(DecimalChar());
        return true;
    }
    return false;
}

// The form is unloaded once the modal window has closed, so the next opening constructs it again
// and shows the settings then in force.
void ShowPreferences() {
    plat::ShowModal(&TheForm<Preferenze>());
    UnloadForm<Preferenze>();
}
