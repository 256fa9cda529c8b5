/*
 * Builds the fixed-size window for the page settings of the document and moves the texts between
 * its boxes and the settings functions. The constructor creates the widgets and then fills them
 * from the settings, and this order is needed because showBoxes writes through the pointers that
 * build sets. A default command reads all the boxes into one struct, lets a settings function
 * change it and shows the whole struct again. Command2_Click converts and stores the values and
 * closes the window when both steps succeed. Mouse events take a separate path through eventFilter
 * and mouseMoveEvent to showHint.
 */
#include "settings/DimDDT.h"

#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "settings/SettingsWindows.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The length limit is a validator and not setMaxLength: it stops typing and pasting beyond the
// limit, but a longer text put in with setText stays whole, where setMaxLength would cut it. A
// limit of 7 gives the pattern ^.{0,7}$, and the dot also matches line breaks, so only the length
// counts.
QLineEdit* makeBox(QWidget* parent, const QString& name, int maxLength, int widthChars = 0) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^.{0,%1}$").arg(maxLength),
                           QRegularExpression::DotMatchesEverythingOption),
        box));
    // A width of 0 leaves the box to the layout, which stretches it. Otherwise it takes the width
    // of that many zeros plus 12 pixels, so a box can hold more than it shows: Text17 takes 7
    // characters and shows about 5.
    if (widthChars > 0)
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * widthChars +
                           12);
    return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog an auto-default button is pressed by Enter, even while the focus is in a text
    // box. Without this line, Enter after typing a value could run a default command.
    b->setAutoDefault(false);
    return b;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    // showHint gets the object name of the widget under the pointer, so a label that is to have a
    // hint needs a name.
    if (name) l->setObjectName(QLatin1String(name));
    return l;
}

// Draws two strokes of 4 pixels from the tip, each 25 degrees off the line that leads back to the
// other end. Changing length or angle of a QLineF keeps its first point, so both strokes start at
// the tip. For an arrow whose shaft runs straight down from the tip, the back angle is 270 and the
// strokes lie at 295 and 245.
void arrowHead(QPainter& p, QPointF tip, QPointF from) {
    const QLineF back(tip, from);
    QLineF a = back;
    a.setLength(4);
    a.setAngle(back.angle() + 25);
    QLineF b = back;
    b.setLength(4);
    b.setAngle(back.angle() - 25);
    p.drawLine(a);
    p.drawLine(b);
}

// The second call swaps the ends, so each head opens towards the middle of the line.
void doubleArrow(QPainter& p, QPointF a, QPointF b) {
    p.drawLine(a, b);
    arrowHead(p, a, b);
    arrowHead(p, b, a);
}

} // namespace

// The drawing uses fixed pixel positions on a canvas of 109 by 125, the same size that build gives
// to Image1. Changing one of the sizes means changing the other. Most positions derive from the
// page rectangle, so moving that rectangle moves the parts inside it.
QPixmap DimDDT::PageSketch() {
    QPixmap pm(109, 125);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    QFont f = p.font();
    // A size in pixels, not points, keeps the words in proportion to the fixed drawing whatever
    // the screen resolution.
    f.setPixelSize(8);
    p.setFont(f);

    // QRect counts its last pixel as inside, so right() is 16 + 80 - 1 = 95 and bottom() is 4 +
    // 104 - 1 = 107. The width arrow at 112 is therefore below the sheet, and its caption, 11
    // pixels high from 114, ends just at the canvas height of 125.
    const QRect page(16, 4, 80, 104); // the sheet
    p.drawRect(page);
    // the logo box near the top left, and its offset from the left edge
    const QRect logo(page.left() + 18, page.top() + 6, 20, 14);
    p.drawRect(logo);
    p.drawText(logo, Qt::AlignCenter, QStringLiteral("logo"));
    doubleArrow(p, QPointF(page.left() + 1, logo.bottom() + 6),
                QPointF(logo.left(), logo.bottom() + 6));
    p.drawText(QPoint(page.left() + 2, logo.bottom() + 15), QStringLiteral("offset"));
    // the oval near the top right, with its distances from the top and right edges
    const QRectF oval(page.right() - 34, page.top() + 14, 14, 9);
    p.drawEllipse(oval);
    doubleArrow(p, QPointF(oval.center().x(), page.top() + 1),
                QPointF(oval.center().x(), oval.top()));
    doubleArrow(p, QPointF(oval.right() + 1, oval.center().y()),
                QPointF(page.right() - 1, oval.center().y()));
    // height along the left side, width along the foot
    doubleArrow(p, QPointF(3, page.top()), QPointF(3, page.bottom()));
    // The origin moves to where the word starts, then the axes turn, so the text runs upwards
    // beside the height arrow. Without the save and restore around it, the width arrow and its
    // caption would be drawn turned as well.
    p.save();
    p.translate(13, page.center().y() + 16);
    p.rotate(-90);
    p.drawText(QPoint(0, 0), QStringLiteral("altezza"));
    p.restore();
    doubleArrow(p, QPointF(page.left(), 112), QPointF(page.right(), 112));
    p.drawText(QRect(page.left(), 114, page.width(), 11), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("larghezza"));
    // a few lines of text on the page
    for (int y = page.top() + 44; y < page.bottom() - 8; y += 9)
        p.drawLine(page.left() + 8, y, page.right() - 8, y);
    return pm;
}

DimDDT::DimDDT() {
    // This name is also what mouseMoveEvent hands to showHint for the bare background of the
    // window.
    setObjectName(QStringLiteral("DimDDT"));
    build();
    // 1..4: the footer box, the caption, the boxes from the settings, an empty hint line.
    setWindowTitle(QString::fromUtf8("Dimensioni del documento Sanitario/DDT/tracciabilità"));
    showBoxes(SanitaryDocBoxesFromSettings());
    Label5->clear();
    // The size is taken once the layout is complete. The twips values are a minimum: where the
    // fonts need more room, the size hint wins.
    setFixedSize(
        sizeHint().expandedTo(QSize(plat::TwipsToPixels(6000), plat::TwipsToPixels(7250))));
    CenterForm(this);
}

// Runs once, from the constructor. The order in which the widgets are created is also their Tab
// order, so moving a block here changes how the keyboard walks through the window, not just how
// the code reads.
void DimDDT::build() {
    auto* all = new QVBoxLayout(this);

    auto* headerCaption =
        makeLabel(this, QStringLiteral("Intestazione del documento sanitario"), "Label1");
    all->addWidget(headerCaption);
    for (int i = 0; i < 6; ++i) {
        HeaderBoxes[i] = makeBox(this, QStringLiteral("Text%1").arg(9 + i), kSettingTextMax);
        all->addWidget(HeaderBoxes[i]);
    }
    Text6 = makeBox(this, QStringLiteral("Text6"), kSettingTextMax);
    all->addWidget(Text6);

    Text17 = makeBox(this, QStringLiteral("Text17"), 7, 5);
    Command5 = makeButton(this, "Command5", QStringLiteral("&Default"));
    auto* shiftRow = new QHBoxLayout;
    shiftRow->addWidget(makeLabel(this, QStringLiteral("Sposta tutto a destra (in mm.)")));
    shiftRow->addWidget(Text17);
    shiftRow->addStretch(1);
    shiftRow->addWidget(Command5);
    all->addLayout(shiftRow);

    // The sketch with the five page values beside it.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(PageSketch());
    Image1->setFixedSize(109, 125);
    Text1 = makeBox(this, QStringLiteral("Text1"), 7, 5);
    Text2 = makeBox(this, QStringLiteral("Text2"), 7, 5);
    Text3 = makeBox(this, QStringLiteral("Text3"), 7, 5);
    Text4 = makeBox(this, QStringLiteral("Text4"), 7, 5);
    Text5 = makeBox(this, QStringLiteral("Text5"), 7, 5);
    auto* pageGrid = new QGridLayout;
    pageGrid->setVerticalSpacing(3);
    const QString captions[] = {
        QStringLiteral("Larghezza in mm."), QStringLiteral("Altezza in mm."),
        QStringLiteral("Offset Logo in mm."), QStringLiteral("Sposta Intestazione a destra di mm."),
        QStringLiteral("Abbassare il destinatario di mm.")};
    // Goes with the captions by position: row i takes box i and caption i, so both arrays must
    // keep the same order and length. The loop covers rows 0 to 4 and the buttons take row 5
    // across both columns.
    QLineEdit* pageBoxes[] = {Text1, Text2, Text3, Text4, Text5};
    for (int i = 0; i < 5; ++i) {
        pageGrid->addWidget(pageBoxes[i], i, 0);
        pageGrid->addWidget(makeLabel(this, captions[i]), i, 1);
    }
    Command7 = makeButton(this, "Command7", QStringLiteral("D&efault A4"));
    Command3 = makeButton(this, "Command3", QStringLiteral("&Default"));
    auto* pageButtons = new QHBoxLayout;
    pageButtons->addWidget(Command7);
    pageButtons->addWidget(Command3);
    pageButtons->addStretch(1);
    pageGrid->addLayout(pageButtons, 5, 0, 1, 2);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(Image1, 0, Qt::AlignTop);
    pageRow->addSpacing(8);
    pageRow->addLayout(pageGrid, 1);
    all->addLayout(pageRow);

    // "Posizione ellisse da sinistra" [x] "dall'alto" [y] "mm."
    Text15 = makeBox(this, QStringLiteral("Text15"), 6, 4);
    Text16 = makeBox(this, QStringLiteral("Text16"), 6, 4);
    Command4 = makeButton(this, "Command4", QStringLiteral("&Default"));
    auto* ovalCaption = makeLabel(this, QStringLiteral("Posizione ellisse da sinistra"), "Label2");
    auto* ovalRow = new QHBoxLayout;
    ovalRow->addWidget(ovalCaption);
    ovalRow->addWidget(Text15);
    ovalRow->addWidget(makeLabel(this, QStringLiteral("dall'alto")));
    ovalRow->addWidget(Text16);
    ovalRow->addWidget(makeLabel(this, QStringLiteral("mm.")));
    ovalRow->addStretch(1);
    ovalRow->addWidget(Command4);
    all->addLayout(ovalRow);

    // The footer lines.
    Check1 = new QCheckBox(QStringLiteral("e Fat. Morvenda"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* footerRow = new QHBoxLayout;
    footerRow->addWidget(makeLabel(
        this, QString::fromUtf8("Nota a piè pagina (su due righe) solo doc sanitario"), "Label3"));
    footerRow->addStretch(1);
    footerRow->addWidget(Check1);
    all->addLayout(footerRow);
    Text7 = makeBox(this, QStringLiteral("Text7"), kSettingTextMax);
    Text8 = makeBox(this, QStringLiteral("Text8"), kSettingTextMax);
    // Wide enough for the built-in footer lines.
    const int footerWidth = Text7->fontMetrics().horizontalAdvance(QStringLiteral(
        "assolve gli obblighi di cui all'Art. 62 comma 1 del D.L.24 gennaio 2012 n. 1"));
    // These minimum widths feed the size hint from which the constructor fixes the window's width.
    // Since the window cannot be widened afterwards, this is what lets the built-in lines show
    // whole.
    Text7->setMinimumWidth(footerWidth + 16);
    Text8->setMinimumWidth(footerWidth + 16);
    all->addWidget(Text7);
    all->addWidget(Text8);
    Command6 = makeButton(this, "Command6", QStringLiteral("&Default"));
    auto* footerButtons = new QHBoxLayout;
    footerButtons->addStretch(1);
    footerButtons->addWidget(Command6);
    all->addLayout(footerButtons);

    // The hint line and the commands.
    Label5 = makeLabel(this, QString(), "Label5");
    Label5->setMinimumWidth(200);
    // With the horizontal policy Ignored, the length of a hint plays no part in the layout. A long
    // hint is cut at the label's edge and does not press on the two buttons beside it.
    Label5->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Command2 = makeButton(this, "Command2", QStringLiteral("S&alva"));
    Command1 = makeButton(this, "Command1", QStringLiteral("&Chiudi"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label5, 1);
    bottom->addWidget(Command2);
    bottom->addWidget(Command1);
    all->addSpacing(6);
    all->addLayout(bottom);

    connect(Command1, &QPushButton::clicked, this, &DimDDT::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &DimDDT::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &DimDDT::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &DimDDT::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &DimDDT::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &DimDDT::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &DimDDT::Command7_Click);

    // The hint line follows the mouse pointer.
    setMouseTracking(true);
    // These children receive the pointer themselves, so the window learns of it through an event
    // filter. A widget that is not in the list, such as a header box, leaves the hint line as it
    // was when the pointer enters it.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Command1, Command2, Command3, Command4, Command6, Command7, Image1, headerCaption,
             ovalCaption, Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8})
        w->installEventFilter(this);
}

// The hint is a side effect: the result is that of Form's filter, so showing a hint does not keep
// the event from the widget.
bool DimDDT::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) showHint(watched->objectName());
    return Form::eventFilter(watched, event);
}

void DimDDT::mouseMoveEvent(QMouseEvent* event) {
    // A move that a child ignores is passed up to the window too. Asking childAt makes sure that
    // the window's own hint appears only over the bare background.
    if (!childAt(event->position().toPoint())) showHint(objectName());
    Form::mouseMoveEvent(event);
}

// Text4 is read at this moment, so the lookup gets what is typed there now and not the stored
// value. When there is no hint for the control, the previous one stays on the line.
void DimDDT::showHint(const QString& control) {
    QString hint;
    if (SanitaryDocHint(control, Text4->text(), &hint)) Label5->setText(hint);
}

// Takes the texts as typed, without trimming or converting. This and showBoxes must cover the same
// fields: a box missing here would reach showBoxes with the struct's initial value, and the next
// default command would overwrite what the user typed in it.
SanitaryDocBoxes DimDDT::readBoxes() const {
    SanitaryDocBoxes b;
    b.Check1 = Check1->isChecked();
    b.Text1 = Text1->text();
    b.Text2 = Text2->text();
    b.Text3 = Text3->text();
    b.Text4 = Text4->text();
    b.Text5 = Text5->text();
    b.Text17 = Text17->text();
    b.Text6 = Text6->text();
    b.Text7 = Text7->text();
    b.Text8 = Text8->text();
    for (int i = 0; i < 6; ++i)
        b.header[i] = HeaderBoxes[i]->text();
    b.Text15 = Text15->text();
    b.Text16 = Text16->text();
    return b;
}

// Writes every box, so callers pass a complete struct, normally one that came from readBoxes.
// Setting the text also clears the undo history of each box.
void DimDDT::showBoxes(const SanitaryDocBoxes& b) {
    Check1->setChecked(b.Check1);
    Text1->setText(b.Text1);
    Text2->setText(b.Text2);
    Text3->setText(b.Text3);
    Text4->setText(b.Text4);
    Text5->setText(b.Text5);
    Text17->setText(b.Text17);
    Text6->setText(b.Text6);
    Text7->setText(b.Text7);
    Text8->setText(b.Text8);
    for (int i = 0; i < 6; ++i)
        HeaderBoxes[i]->setText(b.header[i]);
    Text15->setText(b.Text15);
    Text16->setText(b.Text16);
}

// Leaves without reading the boxes, so unsaved texts are dropped without a question.
void DimDDT::Command1_Click() {
    close();
}

void DimDDT::Command2_Click() {
    SanitaryDocBoxes boxes = readBoxes();
    SanitaryDocChoice choice;
    const bool accepted = ConvertSanitaryDocSettings(boxes, choice);
    // The boxes are shown again before the result is looked at, so that changes made to them by
    // the conversion are visible even when the values are refused.
    showBoxes(boxes);
    if (!accepted) {
        plat::MsgBox(SanitaryDocRefusedText(), plat::vbInformation | plat::vbOKOnly);
        return;
    }
    QString failedKey;
    // Reached only with accepted values. If the write fails, the window stays open with the texts
    // in place, so the user can try again.
    if (!StoreSanitaryDocSettings(choice, &failedKey)) {
        ReportSettingsWriteFailure(failedKey);
        return;
    }
    close();
}

void DimDDT::Command3_Click() {
    // showBoxes writes all the boxes, so the current texts are read first. Starting from an empty
    // struct would blank the boxes that the default does not set. The other default commands work
    // in the same way.
    SanitaryDocBoxes b = readBoxes();
    SanitaryDocPageDefault(b);
    showBoxes(b);
}

void DimDDT::Command4_Click() {
    SanitaryDocBoxes b = readBoxes();
    SanitaryDocOvalDefault(b);
    showBoxes(b);
}

void DimDDT::Command5_Click() {
    SanitaryDocBoxes b = readBoxes();
    SanitaryDocHeaderDefault(b);
    showBoxes(b);
}

void DimDDT::Command6_Click() {
    SanitaryDocBoxes b = readBoxes();
    SanitaryDocFooterDefault(b);
    showBoxes(b);
}

void DimDDT::Command7_Click() {
    SanitaryDocBoxes b = readBoxes();
    SanitaryDocA4Default(b);
    showBoxes(b);
}

void ShowSanitaryDocSettings() {
    // The window is unloaded only after the modal call has returned. The settings are read in the
    // constructor alone, so an instance kept for the next opening would still show its old texts.
    plat::ShowModal(&TheForm<DimDDT>());
    UnloadForm<DimDDT>();
}
