/*
 * Builds the window that edits the six footer lines of each of four invoice layouts, with one
 * group of boxes for each layout inside a scroll area. The constructor builds the widgets, works
 * out a height that fits the screen and then fills the boxes from the settings. The default
 * commands pass through setDefault, which changes one layout and shows all the boxes again, while
 * Command2_Click hands the texts over to be stored. Command numbers and box numbers do not run in
 * the same order as the groups on screen.
 */
#include "settings/Personalizza_Fattura.h"

#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "settings/SettingsWindows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kLeftTwips = 120;
constexpr int kWidthTwips = 9420;
constexpr int kHeightTwips = 10080;
constexpr int kBoxMarginTwips = 240;
// Room kept for the title bar and the frame when the window is made as high
// as the screen's free area.
constexpr int kFrameAllowance = 32;

} // namespace

Personalizza_Fattura::Personalizza_Fattura() {
    setObjectName(QStringLiteral("Personalizza_Fattura"));
    setWindowTitle(QStringLiteral("Personalizzazione  Fattura"));
    build();
    // The four groups of lines are higher than the free area of an
    // 800-pixel screen: there the window takes the area's height and its
    // groups scroll, the command buttons staying in sight.
    const int whole = layout()->contentsMargins().top() + layout()->contentsMargins().bottom() +
                      Groups->widget()->sizeHint().height() + layout()->spacing() +
                      Command2->sizeHint().height();
    // The height is the larger of the designed one and what the whole content needs, then cut to
    // the screen. With a free area of 760 pixels the limit is 760 - 32 = 728. The height is fixed,
    // while the width below only has a minimum and can be stretched.
    int height = qMax(plat::TwipsToPixels(kHeightTwips), whole);
    if (QScreen* screen = this->screen())
        height = qMin(height, screen->availableGeometry().height() - kFrameAllowance);
    setFixedHeight(height);
    setMinimumWidth(sizeHint().width());
    resize(qMax(plat::TwipsToPixels(kWidthTwips), sizeHint().width()), height);
    move(plat::TwipsToPixels(kLeftTwips), plat::TwipsToPixels(kLeftTwips));
    // Needs the boxes that build creates, since showBoxes writes through their pointers.
    showBoxes(InvoiceFooterBoxesFromSettings());
}

void Personalizza_Fattura::build() {
    auto* all = new QVBoxLayout(this);
    // The boxes keep about 240 twips from the window's edges (frame
    // included) and follow its width.
    const int margin = plat::TwipsToPixels(kBoxMarginTwips) / 2;
    // The margin is half of the 240 twips because the group boxes add the same margin again inside
    // their frames, and the two together make the full distance.
    all->setContentsMargins(margin, margin, margin, margin);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    Groups = new QScrollArea(this);
    Groups->setObjectName(QStringLiteral("Groups"));
    Groups->setFrameShape(QFrame::NoFrame);
    // Lets the page follow the width of the scroll area, so the boxes grow with the window.
    // Without it the page would keep its own size.
    Groups->setWidgetResizable(true);
    Groups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Ties a group's caption to the prefix of its box names and to the member array that receives
    // the boxes. The order of the entries below is the order on screen from top to bottom.
    struct Group {
        const char* caption;
        const char* prefix;
        std::array<QLineEdit*, 6>* boxes;
    };
    const Group groups[] = {{"Fattura Personalizzata 1", "Text3", &Text3},
                            {"Fattura Grafica (generica)", "Text1", &Text1},
                            {"Fattura Completa", "Text2", &Text2},
                            {"Fattura Personalizzata 2", "Text4", &Text4}};
    // Every built-in line shows whole.
    int lineWidth = plat::TwipsToPixels(kWidthTwips - 2 * kBoxMarginTwips) - 24;
    // Two layouts are enough to measure. The generic and complete ones use the same sentences as
    // CustomA with trailing blanks removed, so they are never wider. The 20 pixels added leave
    // room around the text inside the box.
    for (FooterLayout layout : {FooterLayout::CustomA, FooterLayout::CustomB})
        for (const QString& line : BuiltInFooterLines(layout))
            lineWidth = qMax(lineWidth, fontMetrics().horizontalAdvance(line) + 20);
    for (const Group& g : groups) {
        auto* frame = new QGroupBox(QLatin1String(g.caption), page);
        auto* lines = new QVBoxLayout(frame);
        lines->setSpacing(2);
        // The top margin stays as the style set it, as the frame's caption needs that room.
        lines->setContentsMargins(margin, lines->contentsMargins().top(), margin, margin / 2);
        for (int k = 0; k < 6; ++k) {
            auto* box = new QLineEdit(frame);
            // The number in the name counts from 0: the first line of the first group is Text3_0
            // and its last is Text3_5.
            box->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(g.prefix)).arg(k));
            // Typing stops where the start-up would cut the line.
            box->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("^.{0,%1}$").arg(kSettingTextMax),
                                   QRegularExpression::DotMatchesEverythingOption),
                box));
            box->setMinimumWidth(lineWidth);
            (*g.boxes)[k] = box;
            lines->addWidget(box);
        }
        pageLayout->addWidget(frame);
    }
    pageLayout->addStretch(1);
    // The page is created without a parent and the scroll area becomes its owner here. Its layout
    // is filled before this point, so the size hint used next covers all four groups. The
    // horizontal scroll bar is off, so the minimum width must hold a whole line.
    Groups->setWidget(page);
    // As wide as its lines, with room for the scroll bar beside them.
    Groups->setMinimumWidth(page->sizeHint().width() +
                            Groups->verticalScrollBar()->sizeHint().width());
    all->addWidget(Groups, 1);

    auto make = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    Command4 = make("Command4", QStringLiteral("Default Personalizzata &1"));
    Command5 = make("Command5", QStringLiteral("generica"));
    Command6 = make("Command6", QStringLiteral("Default Completa"));
    Command1 = make("Command1", QStringLiteral("Default Personalizzata 2"));
    Command3 = make("Command3", QStringLiteral("&Chiudi"));
    Command2 = make("Command2", QStringLiteral("&Applica"));
    auto* commands = new QHBoxLayout;
    // The buttons follow the order of the groups above, not their numbers: Command4 is for the
    // first group and Command1 for the last.
    for (QPushButton* b : {Command4, Command5, Command6, Command1})
        commands->addWidget(b);
    commands->addStretch(1);
    commands->addWidget(Command3);
    commands->addWidget(Command2);
    all->addLayout(commands);

    connect(Command1, &QPushButton::clicked, this, &Personalizza_Fattura::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Personalizza_Fattura::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Personalizza_Fattura::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Personalizza_Fattura::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Personalizza_Fattura::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Personalizza_Fattura::Command6_Click);
}

// Collects the texts as typed; line breaks and tabs are dealt with when the lines are stored.
InvoiceFooterBoxes Personalizza_Fattura::readBoxes() const {
    InvoiceFooterBoxes b;
    for (int k = 0; k < 6; ++k) {
        b.Text1[k] = Text1[k]->text();
        b.Text2[k] = Text2[k]->text();
        b.Text3[k] = Text3[k]->text();
        b.Text4[k] = Text4[k]->text();
    }
    return b;
}

void Personalizza_Fattura::showBoxes(const InvoiceFooterBoxes& b) {
    for (int k = 0; k < 6; ++k) {
        Text1[k]->setText(b.Text1[k]);
        Text2[k]->setText(b.Text2[k]);
        Text3[k]->setText(b.Text3[k]);
        Text4[k]->setText(b.Text4[k]);
        // Setting a text leaves the cursor at its end, which would scroll a long line out of sight
        // at the start. Moving it to 0 shows the beginning.
        for (QLineEdit* box : {Text1[k], Text2[k], Text3[k], Text4[k]})
            box->setCursorPosition(0);
    }
}

// The boxes are read first so that unsaved typing in the other three groups survives showBoxes,
// which rewrites all 24 boxes. SetFooterDefault also changes the settings record, not only the
// struct.
void Personalizza_Fattura::setDefault(FooterLayout layout) {
    InvoiceFooterBoxes b = readBoxes();
    SetFooterDefault(layout, b);
    showBoxes(b);
}

void Personalizza_Fattura::Command1_Click() {
    setDefault(FooterLayout::CustomB);
}
void Personalizza_Fattura::Command4_Click() {
    setDefault(FooterLayout::CustomA);
}
void Personalizza_Fattura::Command5_Click() {
    setDefault(FooterLayout::Generic);
}
void Personalizza_Fattura::Command6_Click() {
    setDefault(FooterLayout::Complete);
}

void Personalizza_Fattura::Command2_Click() {
    QString failedKey;
    // The window stays open either way and the boxes are not refreshed, so they keep the text as
    // typed even where the stored line had a character replaced by a blank.
    if (!StoreInvoiceFooters(readBoxes(), &failedKey)) ReportSettingsWriteFailure(failedKey);
}

// Typed texts that were not applied are lost, but built-in lines already set by a default command
// stay in the settings record, since closing does not restore it.
void Personalizza_Fattura::Command3_Click() {
    close();
}

void ShowInvoiceFooterTexts() {
    // The boxes are filled in the constructor, so unloading after the modal call makes the next
    // opening start from the settings record again.
    plat::ShowModal(&TheForm<Personalizza_Fattura>());
    UnloadForm<Personalizza_Fattura>();
}
