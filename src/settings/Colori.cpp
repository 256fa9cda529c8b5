/*
 * Lets the user choose the text and background colours of the lists, with a live preview. Four
 * radio buttons give the text colour and three bars the red, green and blue of the background;
 * their handlers repaint the small list List1 through Command1_Click. Only Command3_Click passes
 * the choice on to be stored, so closing without it drops the changes. build() creates and
 * connects the controls before the constructor fills them from Settings(), so the handlers already
 * run during that filling.
 */
#include "settings/Colori.h"

#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "settings/SettingsWindows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

void paintSwatch(QLabel* swatch, const QColor& colour) {
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, colour);
    swatch->setPalette(p);
}

} // namespace

Colori::Colori() {
    setObjectName(QStringLiteral("Colori"));
    setWindowTitle(QStringLiteral("ColoreLista"));
    // Must come first: the control pointers used below are set there, and the size hint needs the
    // finished layout.
    build();
    setFixedSize(sizeHint());

    // Top edge at a fifth of the screen height, left edge at a tenth of its width.
    if (QScreen* screen = this->screen()) {
        // On an available area of 1920 by 1040 at the origin the window goes to x 192, y 208.
        const QRect r = screen->availableGeometry();
        move(r.left() + r.width() / 10, r.top() + r.height() / 5);
    }

    List1->addItems({QStringLiteral("testo normale"), QStringLiteral("testo selezionato")});
    // The second line is selected so that the preview shows normal and selected text side by side.
    List1->setCurrentRow(1);
    // The range has to be set before the values: a new bar ends at 99 and would cut a stored 200
    // down to that.
    for (QScrollBar* bar : {HScroll1, HScroll2, HScroll3})
        bar->setRange(0, 255);

    const SettingsRecord& s = Settings();
    QRadioButton* options[] = {Option1, Option2, Option3, Option4};
    // TextColourOption counts from 1 and the array from 0, so its result must lie between 1 and 4;
    // 3 checks Option3.
    options[TextColourOption(s.ListTextColour) - 1]->setChecked(true);
    // Check1 is still unchecked here, so setting the first bar does not drag the other two along.
    HScroll1->setValue(s.ListBackColour1);
    HScroll2->setValue(s.ListBackColour2);
    HScroll3->setValue(s.ListBackColour3);
    // A bar already at its value sends no change: draw every swatch once.
    HScroll1_Change();
    HScroll2_Change();
    HScroll3_Change();
}

void Colori::build() {
    Frame1 = new QGroupBox(QStringLiteral("Testo"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* text = new QVBoxLayout(Frame1);
    const char* names[] = {"Option1", "Option2", "Option3", "Option4"};
    const char* captions[] = {"Bianco", "Nero", "Blu", "Giallo"};
    QRadioButton** options[] = {&Option1, &Option2, &Option3, &Option4};
    for (int i = 0; i < 4; ++i) {
        *options[i] = new QRadioButton(QLatin1String(captions[i]), Frame1);
        (*options[i])->setObjectName(QLatin1String(names[i]));
        text->addWidget(*options[i]);
        // A change of choice toggles two buttons, the old one off and the new one on; the test
        // lets only the new one repaint the preview.
        connect(*options[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) Command1_Click();
        });
    }
    text->addStretch(1);
    Command4 = new QPushButton(QStringLiteral("Default"), Frame1);
    Command4->setObjectName(QStringLiteral("Command4"));
    text->addWidget(Command4);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    List1->setFixedHeight(List1->fontMetrics().height() * 2 + 12);
    List1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* bars = new QGridLayout;
    const char* barNames[] = {"HScroll1", "HScroll2", "HScroll3"};
    const char* swatchNames[] = {"Picture1", "Picture2", "Picture3"};
    QScrollBar** barMembers[] = {&HScroll1, &HScroll2, &HScroll3};
    QLabel** swatchMembers[] = {&Picture1, &Picture2, &Picture3};
    for (int i = 0; i < 3; ++i) {
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QLatin1String(barNames[i]));
        bar->setMinimumWidth(200);
        bar->setPageStep(16);
        auto* swatch = new QLabel(this);
        swatch->setObjectName(QLatin1String(swatchNames[i]));
        swatch->setFixedSize(32, 18);
        // Without this the label would not paint the Window colour that paintSwatch puts into its
        // palette.
        swatch->setAutoFillBackground(true);
        swatch->setFrameShape(QFrame::Box);
        bars->addWidget(bar, i, 0);
        bars->addWidget(swatch, i, 1);
        *barMembers[i] = bar;
        *swatchMembers[i] = swatch;
    }

    Check1 = new QCheckBox(QStringLiteral("Grigio"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // "Prova" runs after every change; the button itself is not shown.
    Command1 = new QPushButton(QStringLiteral("Prova"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->hide();
    Command3 = new QPushButton(QStringLiteral("Applica"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = new QPushButton(QStringLiteral("Chiudi"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // In a dialog Enter presses an auto-default button; switched off, Enter in another control
    // does not apply, reset or close.
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        b->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(List1);
    right->addLayout(bars);
    right->addWidget(Check1);
    right->addStretch(1);
    auto* commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(Command3);
    commands->addWidget(Command2);
    right->addLayout(commands);

    auto* all = new QHBoxLayout(this);
    all->addWidget(Frame1);
    all->addLayout(right, 1);

    connect(Command1, &QPushButton::clicked, this, &Colori::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Colori::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Colori::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Colori::Command4_Click);
    connect(Check1, &QCheckBox::toggled, this, [this](bool) { Check1_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int) { HScroll1_Change(); });
    connect(HScroll2, &QScrollBar::valueChanged, this, [this](int) { HScroll2_Change(); });
    connect(HScroll3, &QScrollBar::valueChanged, this, [this](int) { HScroll3_Change(); });
}

// The codes 1 to 4 follow the order of the radio buttons. 1 is also the answer when none is
// checked.
int Colori::chosenCode() const {
    if (Option2->isChecked()) return 2;
    if (Option3->isChecked()) return 3;
    if (Option4->isChecked()) return 4;
    return 1;
}

ListColourChoice Colori::choice() const {
    return ListColourChoice{chosenCode(), HScroll1->value(), HScroll2->value(), HScroll3->value()};
}

void Colori::Command1_Click() {
    QPalette p = List1->palette();
    // Only the text and base colours change, so the selected line keeps its highlight colours.
    p.setColor(QPalette::Text, PreviewTextColour(chosenCode()));
    p.setColor(QPalette::Base, QColor(HScroll1->value(), HScroll2->value(), HScroll3->value()));
    List1->setPalette(p);
}

void Colori::HScroll1_Change() {
    paintSwatch(Picture1, QColor(HScroll1->value(), 0, 0));
    // In grey mode the first bar leads: at 120 the other two are set to 120 and the background
    // becomes 120, 120, 120. Their own change handlers repaint their swatches.
    if (Check1->isChecked()) {
        HScroll2->setValue(HScroll1->value());
        HScroll3->setValue(HScroll1->value());
    }
    // Needed even after the two calls above, because a bar already at its value sends no change.
    Command1_Click();
}

void Colori::HScroll2_Change() {
    paintSwatch(Picture2, QColor(0, HScroll2->value(), 0));
    Command1_Click();
}

void Colori::HScroll3_Change() {
    paintSwatch(Picture3, QColor(0, 0, HScroll3->value()));
    Command1_Click();
}

void Colori::Check1_Click() {
    const bool grey = Check1->isChecked();
    // A disabled bar refuses the user but still takes setValue, so both can go on following the
    // first bar.
    HScroll2->setEnabled(!grey);
    HScroll3->setEnabled(!grey);
    // Switching grey off leaves the bars where they are and only frees them again.
    if (grey) {
        HScroll2->setValue(HScroll1->value());
        HScroll3->setValue(HScroll1->value());
    }
}

void Colori::Command4_Click() {
    const ListColourChoice d = DefaultListColours();
    Option1->setChecked(true);
    // Red goes first: with grey on it also moves the other two bars, which then get their own
    // default values. This changes the controls and the preview, not the stored settings.
    HScroll1->setValue(d.red);
    HScroll2->setValue(d.green);
    HScroll3->setValue(d.blue);
}

void Colori::Command3_Click() {
    QString failedKey;
    // A failure is reported only when it names a key. The window stays open in either case.
    if (!StoreListColours(choice(), &failedKey) && !failedKey.isEmpty())
        ReportSettingsWriteFailure(failedKey);
}

void Colori::Command2_Click() {
    close();
}

void ShowListColours() {
    plat::ShowModal(&TheForm<Colori>());
    // Unloading makes the next opening build the window anew from Settings(), so choices that were
    // not applied do not come back.
    UnloadForm<Colori>();
}
