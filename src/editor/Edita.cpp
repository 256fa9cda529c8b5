#include "editor/Edita.h"

#include "core/EditorLink.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/ScopedFlag.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "core/WindowHelpers.h"
#include "editor/AddRow.h"
#include "editor/EditorCommands.h"
#include "editor/EditorKeys.h"
#include "editor/EditorNotices.h"
#include "editor/EditorSorts.h"
#include "editor/HelpTexts.h"
#include "editor/Labels.h"
#include "editor/ListPrintouts.h"
#include "editor/RowStore.h"
#include "editor/SaleDocuments.h"
#include "platform/Dialogs.h"
#include "platform/LineKeysHeld.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DocumentKinds.h"
#include "store/ListSink.h"
#include "store/SaleNumbers.h"
#include "store/TableHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

using plat::TwipsToPixels;

EditorState gEditorState;
EditorWindowHooks gWindowHooks;

void resetEditorState() {
    gEditorState = EditorState{};
    gWindowHooks = EditorWindowHooks{};
}

// A rectangle given in twips.
struct TwipRect {
    int left, top, width, height;
};

QRect px(const TwipRect& r) {
    return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
                 TwipsToPixels(r.height));
}

// The entry boxes: position, size (twips) and background colour.
struct BoxDesign {
    TwipRect rect;
    QColor colour;
};

const QColor kYellow(255, 255, 224), kOrange(255, 224, 192), kBlue(192, 192, 255),
    kPink(255, 192, 192), kGrey(224, 224, 224);

const std::array<BoxDesign, box::Count> kBoxes = {{
    {{2490, 60, 1035, 360}, kYellow},   // 0 row number
    {{2490, 420, 4965, 360}, kOrange},  // 1 supplier
    {{2490, 780, 4965, 360}, kOrange},  // 2 customer
    {{2490, 1140, 2025, 360}, kOrange}, // 3 customer code
    {{2490, 1500, 4965, 360}, kYellow}, // 4 species
    {{1770, 2220, 2445, 360}, kYellow}, // 5 catch zone
    {{5700, 3600, 1755, 360}, kYellow}, // 6 weight
    {{5700, 3960, 975, 360}, kYellow},  // 7 price
    {{6660, 3960, 795, 360}, kYellow},  // 8 VAT
    {{5700, 4410, 1755, 360}, kYellow}, // 9 packages
    {{2490, 5250, 1755, 300}, kBlue},   // 10 account number
    {{5670, 5250, 1785, 300}, kBlue},   // 11 account date
    {{2490, 5550, 4965, 300}, kBlue},   // 12 account reference
    {{2490, 5850, 1035, 300}, kBlue},   // 13 advance expenses
    {{4980, 5850, 675, 300}, kBlue},    // 14 commission
    {{6780, 5850, 675, 300}, kBlue},    // 15 control mark
    {{3750, 1890, 915, 300}, kGrey},    // 16 species code
    {{1770, 2580, 2445, 360}, kYellow}, // 17 origin
    {{1020, 4410, 3195, 360}, kYellow}, // 18 lot
    {{2490, 6150, 1035, 300}, kPink},   // 19 transport document
    {{5820, 6150, 945, 300}, kPink},    // 20 invoice number
    {{450, 1890, 2175, 300}, kGrey},    // 21 Latin name
    {{2610, 1890, 1155, 300}, kGrey},   // 22 family
    {{4650, 1890, 1065, 300}, kGrey},   // 23 common name
    {{5700, 1890, 1035, 300}, kGrey},   // 24 common code
    {{1770, 2940, 2445, 360}, kYellow}, // 25 fishing gear
    {{6720, 1890, 735, 300}, kPink},    // 26 FAO code
    {{1770, 3630, 2445, 330}, kYellow}, // 27 size
    {{1770, 3960, 2445, 360}, kYellow}, // 28 physical state
    {{5700, 2220, 1755, 300}, kYellow}, // 29 processing
    {{5700, 2550, 1755, 300}, kYellow}, // 30 presentation
    {{5310, 8340, 1965, 300}, kGrey},   // 31 merge codes
    {{2490, 4800, 4965, 360}, kYellow}, // 32 comment
    {{5700, 2910, 1755, 300}, kYellow}, // 33 first landing
    {{5700, 3240, 1755, 300}, kYellow}, // 34 allergens
}};

// The captions: text of the window design and where they stand (twips,
// right-aligned against the box or its check box).
struct LabelDesign {
    QString text;
    TwipRect rect;
};

const std::array<LabelDesign, 27> kLabels = {{
    {QStringLiteral("Num."), {1755, 60, 705, 360}},
    {QStringLiteral("Fornitore"), {990, 420, 1260, 360}},
    {QStringLiteral("Cliente"), {990, 780, 1260, 360}},
    {QStringLiteral("Codice Cliente"), {60, 1140, 2190, 360}},
    {QStringLiteral("Specie"), {1440, 1500, 810, 360}},
    {QStringLiteral("ZonaPesca"), {30, 2220, 1500, 360}},
    {QStringLiteral("Peso"), {4230, 3600, 1230, 360}},
    {QStringLiteral("Prezzo"), {4230, 3960, 1230, 360}},
    {QStringLiteral("+ Iva"), {9000, 3960, 600, 360}}, // outside the visible area
    {QStringLiteral("N colli"), {4230, 4410, 1230, 360}},
    {QStringLiteral("N. Conto Vendita"), {975, 5250, 1485, 300}},
    {QStringLiteral("Data CV"), {4260, 5250, 1380, 300}},
    {QStringLiteral("Riferimento DDT"), {975, 5550, 1485, 300}},
    {QStringLiteral("Spese Anticipate"), {975, 5850, 1485, 300}},
    {QStringLiteral("Provvigione"), {3540, 5850, 1425, 300}},
    {QStringLiteral("Controllato"), {5670, 5850, 1095, 300}},
    {QStringLiteral("Attr.Pesca"), {30, 2940, 1500, 360}},
    {QStringLiteral("Provenienza"), {30, 2580, 1500, 360}},
    {QStringLiteral("Numero DDT Rif."), {975, 6150, 1500, 300}},
    {QStringLiteral("Numero FAT. NA"), {4215, 6150, 1590, 300}},
    {QStringLiteral("Pezzatura"), {30, 3630, 1500, 330}},
    {QStringLiteral("StatoFis."), {30, 3960, 1500, 360}},
    {QStringLiteral("Lavoraz."), {4230, 2220, 1230, 300}},
    {QStringLiteral("Presentaz"), {4230, 2550, 1230, 300}},
    {QStringLiteral("Commento"), {1020, 4800, 1440, 360}},
    {QStringLiteral("1° Sbarco"), {4230, 2910, 1230, 300}},
    {QStringLiteral("Allergeni"), {4230, 3240, 1230, 300}},
}};

// The tab order of the boxes.
const int kTabOrder[] = {2,  3,  5,  4,  1,  6,  7,  8,  0,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                         18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};

// The design font of the window; the main boxes and captions take the
// editor font size (ApplyEditorFontSize).
constexpr double kDesignFontSize = 8;

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A 32 x 32 face on its ground: mouth 0 straight, 1 smiling, 2 open laugh.
QPixmap facePicture(const QColor& ground, int mouth) {
    QPixmap pm(32, 32);
    pm.fill(ground);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(255, 221, 0));
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(10, 10, 3.5, 4.5));
    p.drawEllipse(QRectF(18.5, 10, 3.5, 4.5));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1.6));
    if (mouth == 0) {
        p.drawLine(QPointF(10.5, 21.5), QPointF(21.5, 21.5));
    } else if (mouth == 1) {
        p.drawArc(QRectF(9, 12, 14, 11), -20 * 16, -140 * 16);
    } else {
        QPainterPath path;
        path.moveTo(8.5, 17.5);
        path.lineTo(23.5, 17.5);
        path.arcTo(QRectF(8.5, 10, 15, 15), 0, -180);
        path.closeSubpath();
        p.setBrush(QColor(200, 0, 0));
        p.drawPath(path);
    }
    return pm;
}

void setBoxColour(QLineEdit* box, const QColor& colour) {
    QPalette pal = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, colour);
    // A locked box stays readable.
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(90, 90, 90));
    box->setPalette(pal);
}

void setFontSize(QWidget* w, double points) {
    QFont f = w->font();
    f.setPointSizeF(points);
    w->setFont(f);
}

} // namespace

EditorState& EditorVals() {
    static bool registered = [] {
        registerStateReset(&resetEditorState);
        return true;
    }();
    (void)registered;
    return gEditorState;
}

void SetEditorWindowHooks(EditorWindowHooks hooks) {
    EditorVals();
    gWindowHooks = std::move(hooks);
}

// ---------------------------------------------------------------------------
// Construction

Edita::Edita() {
    EditorVals();
    setObjectName(QStringLiteral("Edita"));
    setAttribute(Qt::WA_DeleteOnClose);
    KeyPreview = true;
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(kDesignFontSize);
    setFont(f);
    buildControls();
    buildMenus();
    installInputHandling();
    // The keys typed on after a click on a button go where they would have
    // gone had the agent waited for its command, as after the command's key.
    plat::KeysHeld::HoldOnClicks(this);
}

Edita::~Edita() = default;

namespace {

// The makers of the window's controls on `client`, each placed in twips.
auto buttonMaker(QWidget* client) {
    return [client](QPushButton*& member, const QString& name, const QString& caption,
                    const TwipRect& r) {
        member = new QPushButton(caption, client);
        member->setObjectName(name);
        member->setGeometry(px(r));
        member->setAutoDefault(false);
        return member;
    };
}
auto checkMaker(QWidget* client) {
    return [client](QCheckBox*& member, const QString& name, const TwipRect& r) {
        member = new QCheckBox(client);
        member->setObjectName(name);
        member->setGeometry(px(r));
        return member;
    };
}

} // namespace

void Edita::buildControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("EditaClient"));
    client_->setMouseTracking(true);
    client_->installEventFilter(this);

    buildEntryBoxes();
    buildCheckBoxes();
    buildCommandButtons();
    buildPickerButtons();
    buildSearchAndCodeControls();
    buildStatusControls();
    buildKeypad();
    buildLookupAndNotice();

    // Main boxes and captions take the editor font size; the rest the design
    // font.
    for (QLabel* l : Label1)
        setFontSize(l, kDesignFontSize);
}

void Edita::buildEntryBoxes() {
    // Entry boxes and captions.
    for (int k = 0; k < box::Count; ++k) {
        auto* box = new QLineEdit(client_);
        box->setObjectName(QStringLiteral("Text1_%1").arg(k));
        box->setGeometry(px(kBoxes[size_t(k)].rect));
        setBoxColour(box, kBoxes[size_t(k)].colour);
        Text1[size_t(k)] = box;
        connect(box, &QLineEdit::textChanged, this, [this, k] {
            showStartUnlessTypedIn(k);
            Text1_Change(k);
        });
        // A text set again unchanged moves the cursor to its end without a
        // change signal: the cursor itself is watched.
        connect(box, &QLineEdit::cursorPositionChanged, this, [this, k](int, int now) {
            if (now != 0) showStartUnlessTypedIn(k);
        });
        if (k == box::AccountNumber)
            connect(box, &QLineEdit::textEdited, this, [this] { accountTyped_ = true; });
    }
    for (int i = 0; i < 27; ++i) {
        auto* label = new QLabel(kLabels[size_t(i)].text, client_);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setGeometry(px(kLabels[size_t(i)].rect));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label1[size_t(i)] = label;
    }
    Text1[box::Species]->setToolTip(
        QStringLiteral("segno meno all'inizio per richiamare un predefinito"));
    Text1[box::Price]->setToolTip(QStringLiteral("segno meno per Nota di Accredito"));
    Text1[box::Lot]->setToolTip(QStringLiteral("Premere Stazio per Lotti Predefiniti"));
    Text1[box::Comment]->setToolTip(QStringLiteral("inserire prezzo - trattamento"));
    for (int k = 0; k < 34; ++k)
        QWidget::setTabOrder(Text1[size_t(kTabOrder[k])], Text1[size_t(kTabOrder[k + 1])]);
}

void Edita::buildCheckBoxes() {
    const auto check = checkMaker(client_);
    // A check box just left of box k.
    auto checkBeside = [&](QCheckBox*& member, const QString& name, int k) {
        const TwipRect& b = kBoxes[size_t(k)].rect;
        return check(member, name, {b.left - 225, b.top + (b.height - 240) / 2, 210, 240});
    };

    // Keep and lock check boxes.
    checkBeside(Check5, QStringLiteral("Check5"), 1);
    checkBeside(Check6, QStringLiteral("Check6"), 2);
    checkBeside(Check7, QStringLiteral("Check7"), 3);
    checkBeside(Check1, QStringLiteral("Check1"), 4);
    checkBeside(Check2, QStringLiteral("Check2"), 5);
    checkBeside(Check3, QStringLiteral("Check3"), 17);
    checkBeside(Check4, QStringLiteral("Check4"), 18);
    checkBeside(Check8, QStringLiteral("Check8"), 6);
    checkBeside(Check9, QStringLiteral("Check9"), 7);
    checkBeside(Check10, QStringLiteral("Check10"), 25);
    checkBeside(Check11, QStringLiteral("Check11"), 27);
    checkBeside(Check13, QStringLiteral("Check13"), 28);
    checkBeside(Check14, QStringLiteral("Check14"), 29);
    checkBeside(Check15, QStringLiteral("Check15"), 30);
    checkBeside(Check16, QStringLiteral("Check16"), 33);
    checkBeside(Check17, QStringLiteral("Check17"), 34);
    check(Check18, QStringLiteral("Check18"), {1215, 1560, 210, 240});
    Check18->setToolTip(QStringLiteral("Se marcato stampa tutto\""));
    check(Check12, QStringLiteral("Check12"), {60, 30, 1680, 270});
    Check12->setText(QStringLiteral("#DDT automatico "));
    for (QCheckBox* c : {Check6, Check7})
        c->setToolTip(QStringLiteral("usare PGSu PGGiù"));
    for (QCheckBox* c :
         {Check1, Check2, Check3, Check10, Check11, Check13, Check14, Check15, Check16})
        c->setToolTip(QStringLiteral("usare Alt Gr"));
    connect(Check5, &QCheckBox::toggled, this, [this] { Check5_Click(); });
    connect(Check6, &QCheckBox::toggled, this, [this] { Check6_Click(); });
    connect(Check7, &QCheckBox::toggled, this, [this] { Check7_Click(); });
    connect(Check8, &QCheckBox::toggled, this, [this] { Check8_Click(); });
    connect(Check9, &QCheckBox::toggled, this, [this] { Check9_Click(); });
}

void Edita::buildCommandButtons() {
    const auto button = buttonMaker(client_);
    // Command buttons.
    button(Command6, QStringLiteral("Command6"), QStringLiteral("&Elimina F3"),
           {420, 6510, 1500, 450});
    button(Command2, QStringLiteral("Command2"), QStringLiteral("&Modifica F4"),
           {2010, 6510, 1500, 450});
    button(Command5, QStringLiteral("Command5"), QStringLiteral("Ag&giungi F5"),
           {3600, 6510, 1500, 450});
    button(Command15, QStringLiteral("Command15"), QStringLiteral("< F8"), {5190, 6510, 780, 300});
    button(Command14, QStringLiteral("Command14"), QStringLiteral("> F9"), {6030, 6510, 720, 300});
    button(Command22, QStringLiteral("Command22"), QStringLiteral("Fat"), {6810, 6510, 645, 300});
    button(Command20, QStringLiteral("Command20"), QStringLiteral("Sal&va F7"),
           {5190, 6810, 1560, 300});
    button(Command3, QStringLiteral("Command3"), QStringLiteral("&Chiudi"),
           {5190, 7110, 1560, 300});
    button(Command21, QStringLiteral("Command21"), QStringLiteral("&Velmorina F6"),
           {420, 6990, 1500, 450});
    button(Command12, QStringLiteral("Command12"), QStringLiteral("&Doc. Trasporto"),
           {2010, 6990, 1500, 450});
    button(Command16, QStringLiteral("Command16"), QStringLiteral("Conti Ven&dita F2"),
           {3600, 6990, 1500, 450});
    // The two sanitary-document buttons stand left of the customer's name,
    // in room no box uses, so that they cover no text.
    button(Command32, QStringLiteral("Command32"), QStringLiteral("1R"), {60, 780, 465, 360});
    button(Command30, QStringLiteral("Command30"), QStringLiteral("DSI"), {540, 780, 495, 360});
    button(Command28, QStringLiteral("Command28"), QStringLiteral("DDT"), {3600, 6150, 600, 300});
    button(Command31, QStringLiteral("Command31"), QStringLiteral("N.Fat"), {6810, 6150, 645, 300});
    button(Command27, QStringLiteral("Command27"), QStringLiteral("Lotti"), {420, 5280, 540, 300});
    button(Command42, QStringLiteral("Command42"), QStringLiteral("Stat"), {420, 5580, 540, 300});
    button(Command29, QStringLiteral("Command29"), QStringLiteral("KgCli"), {420, 5880, 540, 300});
    button(Command19, QStringLiteral("Command19"), QStringLiteral("Saldo"), {420, 6180, 540, 300});
    button(Command45, QStringLiteral("Command45"), QStringLiteral("Etichetta"),
           {420, 1500, 840, 360});
    Command45->setToolTip(QStringLiteral("Stampa Etichetta"));
    button(Command33, QStringLiteral("Command33"), QStringLiteral("lotti"), {120, 4410, 675, 360});
    Command33->setToolTip(QStringLiteral("Imposta lista Lotti"));
    {
        const TwipRect& lot = kBoxes[box::Lot].rect;
        button(Command25, QStringLiteral("Command25"), QStringLiteral("+/-"),
               {lot.left + lot.width - 435, lot.top, 435, lot.height});
        Text1[box::Lot]->setTextMargins(0, 0, TwipsToPixels(435), 0);
    }
    button(Command43, QStringLiteral("Command43"), QStringLiteral("$"), {6990, 60, 465, 300});
    Command43->setToolTip(QStringLiteral("Riduce finestra Edita"));
    button(Command38, QStringLiteral("Command38"), QStringLiteral("€"), {6540, 60, 450, 300});
    Command38->setToolTip(QStringLiteral("Mostra/Nasconde bottoni"));
    {
        QFont bold = Command38->font();
        bold.setBold(true);
        Command38->setFont(bold);
        Command43->setFont(bold);
    }
    // The two preset picture buttons: a supplier (truck) and a species (fish).
    button(Command40, QStringLiteral("Command40"), QString(), {5550, 60, 450, 300});
    button(Command41, QStringLiteral("Command41"), QString(), {4560, 60, 450, 300});
    {
        QPixmap truck(24, 16), fish(24, 16);
        truck.fill(Qt::transparent);
        fish.fill(Qt::transparent);
        QPainter p(&truck);
        p.setBrush(QColor(40, 90, 170));
        p.drawRect(1, 3, 14, 8);
        p.drawRect(15, 6, 6, 5);
        p.setBrush(Qt::black);
        p.drawEllipse(3, 11, 4, 4);
        p.drawEllipse(15, 11, 4, 4);
        p.end();
        QPainter q(&fish);
        q.setRenderHint(QPainter::Antialiasing);
        q.setBrush(QColor(30, 140, 160));
        q.drawEllipse(3, 4, 14, 8);
        q.drawPolygon(QPolygon({QPoint(16, 8), QPoint(22, 3), QPoint(22, 13)}));
        q.end();
        Command40->setIcon(QIcon(truck));
        Command41->setIcon(QIcon(fish));
    }
}

void Edita::buildPickerButtons() {
    const auto button = buttonMaker(client_);
    // A ">>" picker button over the right end of box k.
    auto picker = [&](QPushButton*& member, const QString& name, int k) {
        const TwipRect& b = kBoxes[size_t(k)].rect;
        button(member, name, QStringLiteral(">>"), {b.left + b.width - 480, b.top, 480, b.height});
        member->setFocusPolicy(Qt::NoFocus);
        return member;
    };

    picker(Command10, QStringLiteral("Command10"), box::Supplier);
    picker(Command11, QStringLiteral("Command11"), box::CustomerName);
    button(Command23, QStringLiteral("Command23"), QStringLiteral(">>"), {4515, 1140, 480, 360});
    Command23->setFocusPolicy(Qt::NoFocus);
    picker(Command9, QStringLiteral("Command9"), box::Species);
    picker(Command13, QStringLiteral("Command13"), box::Zone);
    picker(Command17, QStringLiteral("Command17"), box::Origin);
    picker(Command24, QStringLiteral("Command24"), box::FishingGear);
    picker(Command34, QStringLiteral("Command34"), box::Size);
    picker(Command35, QStringLiteral("Command35"), box::PhysicalState);
    picker(Command36, QStringLiteral("Command36"), box::Processing);
    picker(Command37, QStringLiteral("Command37"), box::Presentation);
    picker(Command39, QStringLiteral("Command39"), box::FirstLanding);
    picker(Command48, QStringLiteral("Command48"), box::Allergens);
    for (int k : {box::Supplier, box::CustomerName, box::Species, box::Zone, box::Origin,
                  box::FishingGear, box::Size, box::PhysicalState, box::Processing,
                  box::Presentation, box::FirstLanding, box::Allergens})
        Text1[size_t(k)]->setTextMargins(0, 0, TwipsToPixels(480), 0);
    Command30->raise();
    Command32->raise();
}

void Edita::buildSearchAndCodeControls() {
    const auto button = buttonMaker(client_);
    button(Command18, QStringLiteral("Command18"), QStringLiteral("Cerca &Acquirente"),
           {6510, 1140, 945, 360});
    button(Command26, QStringLiteral("Command26"), QStringLiteral("Pulisci"),
           {6510, 1140, 945, 360});
    button(Command44, QStringLiteral("Command44"), QStringLiteral("Stat2"), {420, 6180, 540, 300});
    button(Command46, QStringLiteral("Command46"), QString(), {3570, 60, 450, 300});
    Command46->setToolTip(QStringLiteral("Esclusi"));
    button(Command47, QStringLiteral("Command47"), QStringLiteral("-"), {4515, 1140, 300, 360});
    Command47->setToolTip(QStringLiteral("Escludi questo codice"));
    button(Command50, QStringLiteral("Command50"), QString(), {3570, 60, 450, 300});

    // Custom code box and its button.
    Text2 = new QLineEdit(client_);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(px({5040, 1140, 1200, 360}));
    Text2->setToolTip(
        QStringLiteral("Inserire qui il codice personalizzate e premere il bottone a destra..."));
    button(Command51, QStringLiteral("Command51"), QStringLiteral(">"), {6255, 1140, 390, 360});
}

void Edita::buildStatusControls() {
    // Row scroll bar.
    hd = new QScrollBar(Qt::Vertical, client_);
    hd->setObjectName(QStringLiteral("hd"));
    hd->setGeometry(px({7665, 60, 255, 7395}));
    hd->setRange(1, 1);
    connect(hd, &QScrollBar::valueChanged, this, [this] { hd_Change(); });

    // Status faces.
    Image1 = new QLabel(client_);
    Image2 = new QLabel(client_);
    Image3 = new QLabel(client_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2->setObjectName(QStringLiteral("Image2"));
    Image3->setObjectName(QStringLiteral("Image3"));
    Image1->setPixmap(facePicture(QColor(192, 192, 192), 0));
    Image2->setPixmap(facePicture(QColor(200, 230, 255), 1));
    Image3->setPixmap(facePicture(QColor(200, 230, 255), 2));
    // Stacked in one place by the opening.
    Image1->setGeometry(TwipsToPixels(480), TwipsToPixels(330), 32, 32);
    Image2->setGeometry(TwipsToPixels(480), TwipsToPixels(330) + 34, 32, 32);
    Image3->setGeometry(TwipsToPixels(480), TwipsToPixels(330) + 68, 32, 32);

    // Status line, day, hidden label.
    Label2 = new QLabel(client_);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(px({450, 7470, 7005, 300}));
    // Beside the window, whose every part is a box or a command.
    notices_ = new NoticeBoard(this);
    Avviso = notices_->text();
    Label4 = new QLabel(client_);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(px({1800, 3330, 1800, 270}));
    {
        QFont bold = Label4->font();
        bold.setBold(true);
        Label4->setFont(bold);
    }
    Label100 = new QLabel(client_);
    Label100->setObjectName(QStringLiteral("Label100"));
    Label100->hide();
}

void Edita::buildKeypad() {
    // On-screen keypad.
    Frame1 = new QGroupBox(client_);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(px({1770, 2220, 1950, 1620}));
    auto pad = [this](QPushButton*& member, const QString& name, const QString& caption, int col,
                      int row, int span = 1) {
        member = new QPushButton(caption, Frame1);
        member->setObjectName(name);
        member->setGeometry(px({60 + col * 465, 90 + row * 375, 465 * span - 15, 360}));
        member->setAutoDefault(false);
        member->setFocusPolicy(Qt::NoFocus);
    };
    for (int d = 1; d <= 9; ++d)
        pad(Command4[size_t(d)], QStringLiteral("Command4_%1").arg(d), QString::number(d),
            (d - 1) % 3, 2 - (d - 1) / 3);
    pad(Command4[0], QStringLiteral("Command4_0"), QStringLiteral("0"), 0, 3);
    pad(Command1, QStringLiteral("Command1"), QStringLiteral(","), 1, 3);
    pad(Command7, QStringLiteral("Command7"), QStringLiteral("000"), 2, 3);
    pad(Command8, QStringLiteral("Command8"), QStringLiteral("Invio"), 3, 0, 1);
    pad(Command49, QStringLiteral("Command49"), QStringLiteral("Cancella"), 3, 1, 1);
    Frame1->hide();
}

void Edita::buildLookupAndNotice() {
    // Drop-down lookup list.
    List1 = new QListWidget(client_);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    List1->setGeometry(px({1770, 2580, 2445, 1500}));
    List1->hide();

    // Automatic-save curtain.
    Autosave = new QLabel(client_);
    Autosave->setObjectName(QStringLiteral("Autosave"));
    Autosave->setAutoFillBackground(true);
    {
        QPalette pal = Autosave->palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 192));
        Autosave->setPalette(pal);
    }
    Label3 = new QLabel(Autosave);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);
    {
        QFont big = Label3->font();
        big.setPointSizeF(16);
        big.setBold(true);
        Label3->setFont(big);
    }
    Autosave->hide();
}

void Edita::buildMenus() {
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    auto menu = [this](QMenu*& member, const QString& name, const QString& title) {
        member = MenuBar->addMenu(title);
        member->setObjectName(name);
        member->menuAction()->setObjectName(name);
        return member;
    };
    auto entry = [this](QMenu* in, QAction*& member, const QString& name, const QString& caption,
                        const QKeySequence& key = {}) {
        member = in->addAction(caption);
        member->setObjectName(name);
        if (!key.isEmpty()) member->setShortcut(key);
        member->setParent(this);
        return member;
    };
    auto topCommand = [this](QAction*& member, const QString& name, const QString& caption) {
        member = MenuBar->addAction(caption);
        member->setObjectName(name);
    };

    menu(MenuFile, QStringLiteral("MenuFile"), QStringLiteral("File"));
    entry(MenuFile, MenuCancellaTutto, QStringLiteral("MenuCancellaTutto"),
          QStringLiteral("Cancella Tutto"));
    entry(MenuFile, MenuSalva, QStringLiteral("MenuSalva"), QStringLiteral("Salva"));
    MenuFile->addSeparator();
    entry(MenuFile, MenuChiudi, QStringLiteral("MenuChiudi"), QStringLiteral("Chiudi"));

    menu(Menu_Preferenze, QStringLiteral("Menu_Preferenze"), QStringLiteral("Pref."));
    entry(Menu_Preferenze, MenuReset, QStringLiteral("MenuReset"),
          QStringLiteral("Preferenze Operative"));
    entry(Menu_Preferenze, Menu_Preferenze_docSani, QStringLiteral("Menu_Preferenze_docSani"),
          QStringLiteral("Preferenze per Doc. Sanitario e DDI"));
    entry(Menu_Preferenze, MenuPFP, QStringLiteral("MenuPFP"),
          QStringLiteral("Preferenze Fatture Personalizzate"));
    entry(Menu_Preferenze, MenuPrefStampante, QStringLiteral("MenuPrefStampante"),
          QStringLiteral("Stampante"));
    entry(Menu_Preferenze, MenuColoreLista, QStringLiteral("MenuColoreLista"),
          QStringLiteral("Colore Lista"));
    Menu_Preferenze->addSeparator();
    entry(Menu_Preferenze, MenuCompletaTabella, QStringLiteral("MenuCompletaTabella"),
          QStringLiteral("Rinnova Liste"));

    menu(MenuMappe, QStringLiteral("MenuMappe"), QStringLiteral("Mappe"));
    entry(MenuMappe, MenuMappa, QStringLiteral("MenuMappa"), QStringLiteral("Mediterraaneo FAO 37"),
          QKeySequence(Qt::CTRL | Qt::Key_F1));
    entry(MenuMappe, MeniZonq27, QStringLiteral("MeniZonq27"),
          QStringLiteral("Oceano Atlantico FAO 27"), QKeySequence(Qt::CTRL | Qt::Key_F2));
    entry(MenuMappe, MenuMM, QStringLiteral("MenuMM"), QStringLiteral("Tutto l Mondo"),
          QKeySequence(Qt::CTRL | Qt::Key_F3));

    menu(MenuOrdina, QStringLiteral("MenuOrdina"), QStringLiteral("&Ordina"));
    const std::vector<DayBookSortEntry>& sorts = DayBookSortEntries();
    for (int i = 0; i < int(sorts.size()); ++i) {
        const DayBookSortEntry& sort = sorts[size_t(i)];
        QAction* a = nullptr;
        entry(MenuOrdina, a, QString::fromLatin1(sort.name), QString::fromUtf8(sort.caption),
              sort.ctrlKey ? QKeySequence(Qt::CTRL | Qt::Key(sort.ctrlKey)) : QKeySequence());
        connect(a, &QAction::triggered, this, [this, i] { SortMenu_Click(i); });
    }

    topCommand(MenuMostrePre, QStringLiteral("MenuMostrePre"), QStringLiteral("PrefSpecie"));
    topCommand(MenuAggPreferiti, QStringLiteral("MenuAggPreferiti"),
               QStringLiteral("PrefFornitori"));
    topCommand(MenuUndo, QStringLiteral("MenuUndo"), QStringLiteral("&Lista_F12"));
    topCommand(MenuMarca, QStringLiteral("MenuMarca"), QStringLiteral("Marca"));

    menu(menuAiuto0, QStringLiteral("menuAiuto0"), QStringLiteral("?"));
    entry(menuAiuto0, MenuAiuto2, QStringLiteral("MenuAiuto2"), QStringLiteral("Aiuto"));
    entry(menuAiuto0, MenuAuitoLotti, QStringLiteral("MenuAuitoLotti"), QStringLiteral("Lotti"));
    entry(menuAiuto0, AiutoDOC, QStringLiteral("AiutoDOC"), QStringLiteral("Numerazione DDT e DS"));
    entry(menuAiuto0, AiutoPreDef, QStringLiteral("AiutoPreDef"),
          QStringLiteral("Specie e Fornitori Predefiniti"));
    entry(menuAiuto0, MenuAiuto4, QStringLiteral("MenuAiuto4"), QStringLiteral("Prezzo per cassa"));
    entry(menuAiuto0, MenuNoteAccredito, QStringLiteral("MenuNoteAccredito"),
          QStringLiteral("Note di accredito"));
    entry(menuAiuto0, MenuAiuto, QStringLiteral("MenuAiuto"), QStringLiteral("Campi"));
    menuAiuto0->addSeparator();
    entry(menuAiuto0, MenuStampaListe, QStringLiteral("MenuStampaListe"),
          QStringLiteral("Stampa Liste"));
    menuAiuto0->addSeparator();
    entry(menuAiuto0, MenuAiutoEtichette, QStringLiteral("MenuAiutoEtichette"),
          QStringLiteral("Etichette"));
    entry(menuAiuto0, MenuAiutoTransazioni, QStringLiteral("MenuAiutoTransazioni"),
          QStringLiteral("Transazioni"));
    entry(menuAiuto0, MenuAiutoFatture1, QStringLiteral("MenuAiutoFatture1"),
          QStringLiteral("Fatture 1"));
    entry(menuAiuto0, MenuAiutoFatture2, QStringLiteral("MenuAiutoFatture2"),
          QStringLiteral("Fatture 2"));

    // The commands of this window.
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    // Chosen with the mouse, the save's questions take no key typed before
    // they are on the screen: those are the line's the agent types on.
    connect(Command20, &QPushButton::clicked, this, [this] { saveDay(false); });
    connect(MenuSalva, &QAction::triggered, this, [this] { saveDay(false); });
    connect(MenuCancellaTutto, &QAction::triggered, this, [this] { MenuCancellaTutto_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { close(); });
    connect(MenuChiudi, &QAction::triggered, this, [this] { close(); });

    // Pickers.
    const std::pair<QPushButton*, void (Edita::*)()> pickers[] = {
        {Command10, &Edita::Command10_Click}, {Command11, &Edita::Command11_Click},
        {Command23, &Edita::Command23_Click}, {Command9, &Edita::Command9_Click},
        {Command13, &Edita::Command13_Click}, {Command17, &Edita::Command17_Click},
        {Command24, &Edita::Command24_Click}, {Command34, &Edita::Command34_Click},
        {Command35, &Edita::Command35_Click}, {Command36, &Edita::Command36_Click},
        {Command37, &Edita::Command37_Click}, {Command39, &Edita::Command39_Click},
        {Command48, &Edita::Command48_Click}, {Command33, &Edita::Command33_Click},
        {Command38, &Edita::Command38_Click}, {Command51, &Edita::Command51_Click},
        {Command15, &Edita::Command15_Click}, {Command14, &Edita::Command14_Click},
        {Command27, &Edita::Command27_Click}, {Command31, &Edita::Command31_Click},
        {Command43, &Edita::Command43_Click}, {Command1, &Edita::Command1_Click},
        {Command49, &Edita::Command49_Click}, {Command7, &Edita::Command7_Click},
        {Command8, &Edita::Command8_Click},   {Command12, &Edita::Command12_Click},
        {Command30, &Edita::Command30_Click}, {Command32, &Edita::Command32_Click},
        {Command16, &Edita::Command16_Click}, {Command21, &Edita::Command21_Click},
        {Command22, &Edita::Command22_Click}, {Command19, &Edita::Command19_Click},
        {Command29, &Edita::Command29_Click}, {Command42, &Edita::Command42_Click}};
    for (const auto& [button, handler] : pickers)
        connect(button, &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });
    for (int d = 0; d <= 9; ++d) {
        connect(Command4[size_t(d)], &QPushButton::clicked, this, [this, d] { Command4_Click(d); });
        Command4[size_t(d)]->installEventFilter(this);
    }
    // "+/-" works on the mouse press, left or right; the keyboard does not run it.
    Command25->setFocusPolicy(Qt::NoFocus);
    Command25->installEventFilter(this);
    // The buttons that write into the status line when the mouse is over them.
    for (QPushButton* b : {Command9, Command10, Command11, Command13, Command17, Command23,
                           Command24, Command34, Command35, Command36, Command37, Command33,
                           Command38, Command31, Command19, Command29, Command30, Command32}) {
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }

    // Menus.
    const std::pair<QAction*, void (Edita::*)()> menus[] = {
        {MenuReset, &Edita::MenuReset_Click},
        {Menu_Preferenze_docSani, &Edita::Menu_Preferenze_docSani_Click},
        {MenuPFP, &Edita::MenuPFP_Click},
        {MenuPrefStampante, &Edita::MenuPrefStampante_Click},
        {MenuColoreLista, &Edita::MenuColoreLista_Click},
        {MenuCompletaTabella, &Edita::MenuCompletaTabella_Click},
        {MenuMappa, &Edita::MenuMappa_Click},
        {MeniZonq27, &Edita::MeniZonq27_Click},
        {MenuMM, &Edita::MenuMM_Click},
        {MenuMostrePre, &Edita::MenuMostrePre_Click},
        {MenuAggPreferiti, &Edita::MenuAggPreferiti_Click},
        {MenuUndo, &Edita::MenuUndo_Click},
        {MenuMarca, &Edita::MenuMarca_Click},
        {MenuAuitoLotti, &Edita::MenuAuitoLotti_Click},
        {MenuNoteAccredito, &Edita::MenuNoteAccredito_Click}};
    for (const auto& [action, handler] : menus)
        connect(action, &QAction::triggered, this, [this, h = handler] { runMenuCommand(h); });
    // Labels, the list printout and the help texts.
    connect(Command45, &QPushButton::clicked, this, [this] { PrintLabels(*this); });
    connect(MenuStampaListe, &QAction::triggered, this, [] { PrintLists(); });
    const std::pair<QAction*, HelpTopic> help[] = {{MenuAiuto2, HelpTopic::Program},
                                                   {AiutoDOC, HelpTopic::DocNumbers},
                                                   {AiutoPreDef, HelpTopic::Presets},
                                                   {MenuAiuto4, HelpTopic::PricePerCase},
                                                   {MenuAiuto, HelpTopic::Fields},
                                                   {MenuAiutoEtichette, HelpTopic::Labels},
                                                   {MenuAiutoTransazioni, HelpTopic::Transactions},
                                                   {MenuAiutoFatture1, HelpTopic::Invoices1},
                                                   {MenuAiutoFatture2, HelpTopic::Invoices2}};
    for (const auto& [action, topic] : help)
        connect(action, &QAction::triggered, this, [t = topic] { ShowEditorHelp(t); });
    // The presets' picture buttons.
    // (The store shows the status face of its outcome itself.)
    connect(Command40, &QPushButton::clicked, this, [] { EditorHooks().storeSupplierPreset(); });
    connect(Command41, &QPushButton::clicked, this, [] { EditorHooks().storeSpeciesPreset(); });

    const int menuHeight = MenuBar->sizeHint().height();
    MenuBar->setGeometry(0, 0, TwipsToPixels(8205), menuHeight);
    client_->setGeometry(0, menuHeight, TwipsToPixels(8205), TwipsToPixels(7800));
}

// ---------------------------------------------------------------------------
// Opening

void Edita::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    loadInstallationCommands();
    loadWindowSize();
    loadControlStates();
    loadBoxCaptions();
    makeConsignmentFolders();
    loadDayRows();
    notices_->refresh();
}

void Edita::loadInstallationCommands() {
    EditorState& ed = EditorVals();
    // The preset-code box, the commands this installation offers and the
    // comment box's hint.
    Text2->clear();
    Text2->show();
    Command51->show();
    ed.NumericPresetCodes = false;
    for (QWidget* w : {static_cast<QWidget*>(Command50), static_cast<QWidget*>(Command44),
                       static_cast<QWidget*>(Command46), static_cast<QWidget*>(Command47)})
        w->hide();
    MenuAiutoTransazioni->setVisible(false);
    Command28->setEnabled(false);
    Command45->show();
    Check18->show();
    Check18->setChecked(true);
    MenuAiutoEtichette->setVisible(true);
    Text1[box::Comment]->setToolTip(QStringLiteral("inserire prezzo - trattamento"));
}

void Edita::loadWindowSize() {
    const SettingsRecord& s = Settings();
    // Hidden while it is laid out, in the user's font size.
    hide();
    ApplyEditorFontSize(*this);

    // A fixed size: the scroll bar on the side the settings choose.
    editorListLeft_ = s.ScrollBarRight == kTrue ? 8205 : 7785;
    hd->move(TwipsToPixels(s.ScrollBarRight == kTrue ? 7665 : 7785), hd->y());
    setFixedSize(TwipsToPixels(editorListLeft_), client_->geometry().bottom() + 1);
    standardHeight_ = height();
    CenterForm(this);
    if (const QScreen* screen = this->screen(); screen && screen->geometry().height() < 500)
        move(x(), 0);
    sizeFixed_ = true;
}

void Edita::loadControlStates() {
    const SettingsRecord& s = Settings();
    EditorState& ed = EditorVals();
    // The day's totals and the hidden boxes and commands start empty.
    Label100->hide();
    Check17->setChecked(true);
    Text1[box::FirstLanding]->clear();
    Label2->clear();
    Text1[box::MergeCodes]->hide();
    Text1[box::MergeCodes]->setEnabled(false);
    Command18->hide();
    Command26->hide();

    // The sanitary-document buttons the settings offer; no customer is
    // being picked for a note.
    Command30->setVisible(s.CustomerSanitaryDocButton != 0);
    Command32->setVisible(s.RowSanitaryDocButton != 0);
    Modes().CustomerPickForNote = kFalse;
    setEnabled(false);

    // The document-number boxes are shown only when the settings let the
    // user edit them, and stay locked.
    Text1[box::TransportDocNumber]->setEnabled(false);
    Text1[box::InvoiceNumber]->setEnabled(false);
    const bool docNumbers = s.EditDocNumbers != 0;
    for (QWidget* w : {static_cast<QWidget*>(Command28), static_cast<QWidget*>(Command31),
                       static_cast<QWidget*>(Text1[box::TransportDocNumber]),
                       static_cast<QWidget*>(Text1[box::InvoiceNumber]),
                       static_cast<QWidget*>(Label1[18]), static_cast<QWidget*>(Label1[19])})
        w->setVisible(docNumbers);

    // The scroll bar walks the rows of the day book.
    hd->setSingleStep(1);
    hd->setPageStep(10);
    hd->setRange(1, std::max(1, Data().DayBookTable.rowCount()));
    hd->setValue(1);

    // The lock ticks kept in the settings.
    Check5->setChecked(s.EditorOption5 == kTrue);
    Check6->setChecked(s.EditorOption6 == kTrue);
    Check7->setChecked(s.EditorOption7 == kTrue);
    Check5_Click();
    Check6_Click();
    Check7_Click();
    setEnabled(false);

    // The automatic-save notice covers the whole window while it shows.
    Autosave->hide();
    Autosave->setGeometry(0, 0, TwipsToPixels(editorListLeft_), client_->height());
    Label3->setGeometry(0, 0, Autosave->width(), Autosave->height());
    Label3->setText(QStringLiteral("Salvataggio Automatico in corso..."));

    // The document commands a sanitary installation does not offer.
    Command21->setVisible(!ed.SanitaryDocFolderPresent);
    Command16->setVisible(!ed.SanitaryDocFolderPresent);

    // Boxes filled by the program and the commands that need a row stay
    // locked until the day is shown.
    for (int k : {0, 16, 8, 10, 11, 12, 13, 14, 15})
        Text1[size_t(k)]->setEnabled(false);
    Command6->setEnabled(false);
    Command2->setEnabled(false);
    Command5->setEnabled(false);

    // The lookup frame over the zone box; the day list hidden while the
    // form is prepared; the status faces on one spot.
    Frame1->move(Text1[box::Zone]->pos());
    List1->hide();
    Data().DayBookChanged = false;
    Sinks().dayList->setVisible(false);
    Image2->move(Image1->pos());
    Image3->move(Image1->pos());
}

void Edita::loadBoxCaptions() {
    // The captions of the boxes, from the day book's field titles.
    const QStringList& titles = Vals().DayBookFieldTitles;
    for (int i = 0; i <= 8; ++i)
        Label1[size_t(i)]->setText(titles.value(i));
    Label1[3]->setText(titles.value(box::CustomerCode) + QStringLiteral(" Cliente"));
    Label1[5]->setText(titles.value(box::Zone) + QStringLiteral("esca"));
    Label1[8]->setText(QStringLiteral("+ ") + titles.value(box::Vat));
    Label1[9]->setText(QStringLiteral("N colli"));
    Label1[10]->setText(QStringLiteral("N. Conto Vendita"));
    Label1[11]->setText(QStringLiteral("Data CV"));
    Label1[12]->setText(QStringLiteral("Riferimento DDT"));
    Label1[13]->setText(QStringLiteral("Spese Anticipate"));
    Label1[14]->setText(QStringLiteral("Provvigione"));
    Label1[15]->setText(QStringLiteral("Controllato"));
    Label1[16]->setText(QStringLiteral("Attr.Pesca"));
    Label1[17]->setText(QStringLiteral("Provenienza"));
    Label1[25]->setText(QStringLiteral("1° Sbarco"));

    // No lookup open, the entry status plain.
    Frame1->hide();
    ShowEntryStatus(QStringLiteral("NORMALE"));
}

void Edita::makeConsignmentFolders() {
    EditorState& ed = EditorVals();
    // The consignment folders of the day's year.
    const QString year = Day().DayYear;
    if (year.size() == 4 &&
        std::all_of(year.begin(), year.end(), [](QChar c) { return c.isDigit(); })) {
        const QString yearFolder =
            JoinPath(Paths().AppFolder.isEmpty() ? plat::AppFolder() : Paths().AppFolder, year);
        EnsureFolder(JoinPath(yearFolder, QStringLiteral("CV_SI")));
        const QString withoutAccount = JoinPath(yearFolder, QStringLiteral("CV_NO"));
        EnsureFolder(withoutAccount);
        ed.ConsignmentFolder = withoutAccount;
    }
}

void Edita::loadDayRows() {
    // The day list back in view.
    Sinks().dayList->setVisible(true);
    SetFormBusy(false);

    // The day's date above the boxes.
    Label4->setText(Day().DayDateText);

    // The last row of a day with rows is shown; an empty day gets empty
    // boxes and the add command.
    ListSink* list = Sinks().dayList;
    if (list->count() > 0) {
        list->select(list->count() - 1);
        Command5->setEnabled(false);
    } else {
        for (int k = box::RowNumber + 1; k < box::Count; ++k)
            Text1[size_t(k)]->clear();
        Command5->setEnabled(true);
    }

    // The caption counts the rows.
    setWindowTitle(QStringLiteral("Aggiunge/Modifica/Cancella n.Voci = ") +
                   QString::number(list->count()));

    // Modify and delete are offered once a row is shown.
    Command2->setEnabled(true);
    Command6->setEnabled(true);

    // The boxes the settings show.
    ShowEditorFields(*this);

    // The editor is open and takes input.
    Vals().EditorOpen = kTrue;
    SetFormBusy(true);

    // The invoice-number and Latin-name boxes in the colours of the
    // fields they stand beside.
    setBoxColour(Text1[box::InvoiceNumber], kBoxes[box::Fao].colour);
    setBoxColour(Text1[box::LatinName], kBoxes[box::SpeciesCode].colour);

    // The scroll bar spans the rows; the first row shown.
    hd->setMaximum(std::max(1, DayBookRowCount()));
    hd->setValue(1);
    if (list->count() > 0) ShowDayBookRow();

    // Automatic numbering of the transport documents starts ticked.
    Check12->setChecked(true);

    // The editor stays above the day list.
    KeepOnTop(this, QStringLiteral("TOP"));
    // Typing starts at once, in the first box of the entry chain.
    FocusFirstEntryBox();
}

void Edita::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    // Shown again after another window: that window may have sorted or
    // renumbered the day under the boxes.
    FollowShownRow();
    // The first enabled box of the tab order takes the focus.
    for (int k : kTabOrder) {
        QLineEdit* box = Text1[size_t(k)];
        if (box->isEnabled() && box->isVisible()) {
            box->setFocus();
            break;
        }
    }
}

void Edita::changeEvent(QEvent* e) {
    Form::changeEvent(e);
    if (e->type() != QEvent::ActivationChange && e->type() != QEvent::EnabledChange) return;
    if (!loaded_ || closing_ || CommandRunning() || !isActiveWindow() || !isEnabled()) return;
    // An entry box that had the focus gets it back from the system, when it
    // can still take it (the activation is told before the focus comes back).
    const QWidget* last = focusWidget();
    if (last && last->isEnabled() && last->isVisible() &&
        std::find(Text1.begin(), Text1.end(), last) != Text1.end())
        return;
    FocusFirstEntryBox();
}

bool Edita::event(QEvent* e) {
    if ((e->type() == QEvent::WindowBlocked || e->type() == QEvent::WindowDeactivate) &&
        !updatesEnabled())
        setUpdatesEnabled(true);
    return Form::event(e);
}

bool Edita::eventFilter(QObject* watched, QEvent* event) {
    // The mouse over the bare window empties the status line.
    if (watched == client_ && event->type() == QEvent::MouseMove) Label2->clear();
    if (event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (watched == Command25) {
            Command25_MouseDown(button);
            return true;
        }
        for (int d = 0; d <= 9; ++d)
            if (watched == Command4[size_t(d)] && button == Qt::RightButton) {
                Command4_MouseDown(d, button);
                return true;
            }
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        chooseStatusText(watched);
    return Form::eventFilter(watched, event);
}

void Edita::chooseStatusText(QObject* button) {
    if (button == Command33)
        Label2->setText(QStringLiteral("lista dei lotti predefiniti"));
    else if (button == Command38)
        Label2->setText(QStringLiteral("nasconde i bottoni...usare il tasto destro del mouse..."));
    else if (button == Command31)
        Label2->setText(QStringLiteral("modifica il numero di fattura"));
    else if (button == Command19)
        Label2->setText(QStringLiteral("totale € e Kg per fornitore"));
    else if (button == Command29)
        Label2->setText(QStringLiteral("numero immissioni e Kg per cliente"));
    else if (button == Command30)
        Label2->setText(QStringLiteral("stampa documento sanitario per il cliente selezionato"));
    else if (button == Command32)
        Label2->setText(QStringLiteral("stampa documento sanitario per la riga selezionata"));
    else if (button == Command9 || button == Command10 || button == Command11 ||
             button == Command13 || button == Command17 || button == Command23 ||
             button == Command24 || button == Command34 || button == Command35 ||
             button == Command36 || button == Command37)
        Label2->clear();
}

// ---------------------------------------------------------------------------
// Small helpers

void Edita::SetFormBusy(bool enabled) {
    // While busy the window keeps its picture: it is not repainted greyed for
    // the moment of a command, and is drawn once when it is ready again.
    if (enabled) {
        setEnabled(true);
        setUpdatesEnabled(true);
        // What the command wrote or emptied while the window kept its
        // picture goes to the screen now, not at the next chance repaint.
        repaint();
    } else {
        setUpdatesEnabled(false);
        setEnabled(false);
    }
    plat::SetBusyPointer(!enabled);
    plat::DoEvents();
    plat::DoEvents();
}

bool Edita::ticked(const QCheckBox* c) const {
    return c->isChecked();
}

QString Edita::BoxCaption(int k) const {
    // The captions that stand beside a box of another index.
    static const std::pair<int, int> moved[] = {{19, 18}, {20, 19}, {25, 16}, {27, 20}, {28, 21},
                                                {29, 22}, {30, 23}, {32, 24}, {33, 25}, {34, 26}};
    int label = -1;
    if (k >= box::RowNumber && k <= box::Origin && k != box::Vat && k != box::SpeciesCode)
        label = k;
    for (const auto& [boxIndex, labelIndex] : moved)
        if (boxIndex == k) label = labelIndex;
    if (label >= 0 && !Label1[size_t(label)]->text().isEmpty())
        return Label1[size_t(label)]->text();
    const QStringList& titles = Vals().DayBookFieldTitles;
    return titles.isEmpty() ? DayBookFieldTitleList().value(k) : titles.value(k);
}

void Edita::refuseLine(const QString& message, int buttons, int faultBox, const EntryBoxes& line,
                       LineKeys& keys) {
    // The message keeps its words; the box at fault follows on a line of
    // its own, so that the user knows which one to correct.
    const QString caption = faultBox >= 0 ? BoxCaption(faultBox) : QString();
    const QString text = caption.isEmpty()
                             ? message
                             : message + Vals().NewLine + QStringLiteral("Campo: ") + caption;
    if (plat::MsgBoxUnlessTypedOn(text, buttons) == plat::Refusal::Seen) {
        FocusBox(faultBox);
        return;
    }
    notices_->keep(RefusedLineNotice(
        line, text + QStringLiteral(" (i tasti battuti dopo sono andati alla riga nuova)")));
    // The keys typed on are a new line's, in its first box.
    readyNextLine(line);
    keys.passOn();
    FocusFirstEntryBox();
}

void Edita::setCaptionCount(const QString& prefix, int count) {
    setWindowTitle(prefix + QString::number(count));
}

EntryBoxes Edita::Boxes() const {
    EntryBoxes b;
    for (int k = 0; k < box::Count; ++k)
        b[size_t(k)] = Text1[size_t(k)]->text();
    return b;
}

void Edita::SetBoxes(const EntryBoxes& b) {
    // What the boxes show now is written, not typed.
    changedSeparator_ = {};
    for (int k = 0; k < box::Count; ++k)
        if (Text1[size_t(k)]->text() != b[size_t(k)]) {
            Text1[size_t(k)]->setText(b[size_t(k)]);
            Text1[size_t(k)]->setCursorPosition(0);
        }
}

void Edita::runMenuCommand(void (Edita::*command)()) {
    // A menu entry chosen while the command of a key runs (the window busy,
    // the keys typed meanwhile held) waits for it to end: run inside it, it
    // would work on boxes the command is writing.
    if (CommandRunning()) {
        QTimer::singleShot(20, this, [this, command] { runMenuCommand(command); });
        return;
    }
    (this->*command)();
}

bool Edita::CommandRunning() const {
    return addFlag_ || modifyFlag_ || deleteFlag_ || saveFlag_ || clearAllFlag_ || showingRow_ ||
           closing_;
}

// ---------------------------------------------------------------------------
// Showing a row

void Edita::ShowDayBookRow() {
    if (Vals().EditorOpen != kTrue) return;
    const TextTable& t = Data().DayBookTable;
    const int row = hd->value();
    if (row < 1 || row > t.rowCount()) return;
    ScopedFlag showing(showingRow_);
    changedSeparator_ = {};
    const bool painting = updatesEnabled();
    setUpdatesEnabled(false);
    setEnabled(false);
    for (int k = 0; k < box::Count && DayFieldOfBox(k) <= t.fieldCount(); ++k) {
        QLineEdit* shown = Text1[size_t(k)];
        shown->setText(t(DayFieldOfBox(k), row));
        shown->setCursorPosition(0);
        shown->repaint();
    }
    rememberShownRow(row);
    LookupSupplierLotCode(Text1[box::Supplier]->text(), Settings().AutoLots != 0);
    ShowPriceComputation();
    Sinks().dayList->select(row - 1);
    setEnabled(true);
    setUpdatesEnabled(painting);
}

void Edita::rememberShownRow(int row) {
    const TextTable& t = Data().DayBookTable;
    if (row < 1 || row > t.rowCount()) return;
    shownRow_ = t.row(row).id();
    shownCells_ = t.row(row).toList();
    // The boxes hold a row of the day now: its account number is not one
    // the agent gave a new line.
    clearedForNextLine_.clear();
    boxesForNewLine_ = false;
    accountTyped_ = false;
    accountCarriedFor_.clear();
}

bool Edita::AccountNumberGiven(const EntryBoxes& b) const {
    if (accountTyped_) return true;
    return !accountCarriedFor_.isEmpty() &&
           accountCarriedFor_.compare(b[box::Supplier].trimmed(), Qt::CaseInsensitive) == 0;
}

bool Edita::restoreClearedForNextLine(EntryBoxes& b, int row) const {
    const TextTable& t = Data().DayBookTable;
    if (clearedForNextLine_.isEmpty() || row < 1 || row > t.rowCount()) return false;
    bool restored = false;
    for (int k : clearedForNextLine_) {
        if (!b[size_t(k)].trimmed().isEmpty() || DayFieldOfBox(k) > t.fieldCount()) continue;
        b[size_t(k)] = t(DayFieldOfBox(k), row);
        restored = true;
    }
    return restored;
}

int Edita::ShownRowPosition() const {
    return Data().DayBookTable.rowOf(shownRow_);
}

void Edita::FollowShownRow() {
    if (Vals().EditorOpen != kTrue || CommandRunning()) return;
    const int at = ShownRowPosition();
    bool moved = false;
    {
        // The scroll bar's own Change would show whatever row comes under it.
        const QSignalBlocker block(hd);
        hd->setMaximum(std::max(1, DayBookRowCount()));
        if (at == 0) return;
        moved = at != hd->value();
        hd->setValue(at);
    }
    // Boxes readied for a new line stay the new line's, and boxes over an
    // unchanged row keep what is being typed into them.
    if (boxesForNewLine_) {
        followRenumberedKeptBoxes(at);
        return;
    }
    if (moved || Data().DayBookTable.row(at) != shownCells_) ShowDayBookRow();
}

void Edita::followRenumberedKeptBoxes(int at) {
    // A window renumbered the sale just added: a document number the boxes
    // kept from it for the next line is its number now, so that neither the
    // next line nor a correction of that sale gives its document the number
    // it no longer has. A number typed since is the agent's and stays.
    const TextTable& t = Data().DayBookTable;
    if (at < 1 || at > t.rowCount() || shownCells_.isEmpty()) return;
    EntryBoxes b = Boxes();
    bool changed = false;
    for (int k : {int(box::TransportDocNumber), int(box::InvoiceNumber), int(box::AccountNumber)}) {
        const int field = DayFieldOfBox(k);
        if (field > t.fieldCount() || field > shownCells_.size()) continue;
        const QString was = shownCells_.at(field - 1);
        const QString now = t(field, at);
        if (now == was || b[size_t(k)].trimmed() != was.trimmed()) continue;
        b[size_t(k)] = now;
        changed = true;
    }
    shownCells_ = t.row(at).toList();
    if (changed) SetBoxes(b);
}

void Edita::moveToRow(RowId id) {
    if (Data().DayBookTable.rowOf(id) > 0) {
        shownRow_ = id;
        shownCells_.clear();
        clearedForNextLine_.clear();
        boxesForNewLine_ = false;
    }
    FollowShownRow();
}

void Edita::tellShownRowGone(const QString& what) {
    plat::MsgBox(QStringLiteral("La riga mostrata non è più nel giorno (cancellata, o il giorno è "
                                "stato letto di nuovo): ") +
                     what + Vals().NewLine +
                     QStringLiteral("Scegliere la riga sulla lista e ripetere."),
                 plat::vbExclamation);
}

void Edita::hd_Change() {
    if (!isEnabled()) return;
    Sinks().dayList->select(hd->value() - 1);
    ShowDayBookRow();
}

void Edita::ShowEntryStatus(const QString& state) {
    QLabel* shown = nullptr;
    if (sameText(state, QStringLiteral("ERRORE")))
        shown = Image1;
    else if (sameText(state, QStringLiteral("NORMALE")))
        shown = Image2;
    else if (sameText(state, QStringLiteral("BENE")))
        shown = Image3;
    if (!shown) return;
    status_ = state.toUpper();
    for (QLabel* face : {Image1, Image2, Image3})
        face->setVisible(face == shown);
    shown->repaint();
}

QString Edita::EntryStatus() const {
    return status_;
}

QString Edita::SyncDayListSelection(const QString& customerName) {
    ListSink* list = Sinks().dayList;
    const int selected = list->selected();
    QString result;
    for (const TextRow& row : Data().DayBookTable.rows()) {
        if (sameText(row.at(DayField::CustomerName - 1), customerName) &&
            !row.at(DayField::TransportDocNumber - 1).trimmed().isEmpty()) {
            result = row.at(DayField::TransportDocNumber - 1);
            break;
        }
    }
    list->setVisible(true);
    if (selected >= 0 && selected < list->count()) {
        list->select(selected);
        list->showDayBookRow(selected);
    }
    return result;
}

void Edita::ApplyCreditNoteLayout(QString& price) {
    price = price.trimmed();
    const bool credit = IsCreditNotePrice(price);
    if (credit) {
        Label1[12]->setText(QStringLiteral("Rif. Fattura"));
    } else {
        Label1[12]->setText(QStringLiteral("Rif. DDT"));
        if (StartsWithRowPrefix(IssuedKind::CreditNote, invoiceNumberBox()->text())) {
            invoiceNumberBox()->clear();
            transportDocNumberBox()->clear();
        }
    }
    const SettingsRecord& s = Settings();
    if (s.EditConsignment != kTrue) {
        for (int k : {10, 11, 13, 14}) {
            Text1[size_t(k)]->setEnabled(false);
            Label1[size_t(k)]->setEnabled(false);
        }
        Text1[box::AccountReference]->setEnabled(credit);
        Label1[12]->setEnabled(credit);
        if (s.ShowConsignmentBoxes != kTrue) {
            for (int k : {10, 11, 13, 14, 15}) {
                Text1[size_t(k)]->setVisible(false);
                Label1[size_t(k)]->setVisible(false);
            }
            Text1[box::AccountReference]->setVisible(credit);
            Label1[12]->setVisible(credit);
        }
    }
}

void Edita::ShowPriceComputation() {
    QString price = Text1[box::Price]->text().trimmed();
    ApplyCreditNoteLayout(price);
    if (const std::optional<QString> line = PriceLine(Boxes())) {
        Label2->setText(*line);
        Label2->repaint();
    }
}

// ---------------------------------------------------------------------------
// Boxes and ticks

void Edita::Text1_Change(int k) {
    if (!isEnabled() || Vals().EditorOpen != kTrue || !Text1[size_t(k)]->isEnabledTo(this) ||
        k == 32)
        return;
    const EditorCommands& h = EditorHooks();
    if (k == box::Supplier) {
        const QString t = Text1[size_t(k)]->text().trimmed();
        if (t.startsWith(u'-')) {
            h.showSupplierPresets();
            FocusNextField(box::FirstLanding);
            return;
        }
        if (plat::IsNumeric(t)) {
            if (h.loadSupplierPreset && h.loadSupplierPreset(t)) FocusNextField(box::FirstLanding);
            return;
        }
    }
    if (k == box::Species) {
        const QString t = Text1[size_t(k)]->text().trimmed();
        if (t.startsWith(u'-')) {
            h.showSpeciesPresets();
            FocusNextField(box::FirstLanding);
            return;
        }
        if (t.size() == 2 && plat::IsNumeric(t)) {
            if (h.loadSpeciesPreset && h.loadSpeciesPreset(t)) FocusNextField(box::FirstLanding);
            return;
        }
    }
    if (k == 8 || k == 15 || k == 16) return;
    Text1[box::Vat]->setEnabled(false);
    Text1[box::SpeciesCode]->setEnabled(false);
    Command2->setEnabled(true);
    Command5->setEnabled(true);
    Command6->setEnabled(true);
    ShowEntryStatus(QStringLiteral("NORMALE"));
    EditorVals().LookupListBox = k;
    OpenLookupList(k);
}

void Edita::lockBox(QCheckBox* check, int boxIndex) {
    Text1[size_t(boxIndex)]->setEnabled(!check->isChecked());
}

void Edita::Check5_Click() {
    lockBox(Check5, 1);
}
void Edita::Check8_Click() {
    lockBox(Check8, 6);
}
void Edita::Check9_Click() {
    lockBox(Check9, 7);
}

void Edita::Check6_Click() {
    lockBox(Check6, 2);
    if (Check6->isChecked()) Check7->setChecked(false);
}

void Edita::Check7_Click() {
    lockBox(Check7, 3);
    if (Check7->isChecked()) Check6->setChecked(false);
}

// ---------------------------------------------------------------------------
// The day list's hooks

void Edita::DayListLineSelected() {
    if (CommandRunning()) return;
    setEnabled(true);
}

void Edita::ShowRow(int row) {
    if (Vals().EditorOpen != kTrue || CommandRunning()) return;
    setEnabled(true);
    if (row < hd->minimum() || row > hd->maximum()) return;
    // The line pressed is the row the boxes then show, also when the scroll
    // bar already stood there: after an add the boxes hold the next line,
    // and another window may have moved a row under it.
    if (hd->value() != row)
        hd->setValue(row);
    else
        ShowDayBookRow();
}

Edita& TheEditor() {
    const bool fresh = !FormLoaded<Edita>();
    Edita& e = TheForm<Edita>();
    if (fresh) e.Form_Load();
    return e;
}

void EditorDayListSelected() {
    TheEditor().DayListLineSelected();
}

void EditorShowRow(int row) {
    if (Vals().EditorOpen != kTrue || !FormLoaded<Edita>()) return;
    TheForm<Edita>().ShowRow(row);
}

// ---------------------------------------------------------------------------
// Add

void Edita::Command5_Click() {
    if (addFlag_) return;
    LineKeys keys([this](const QString& text) { notices_->keep({QString(), text}); });
    ScopedFlag adding(addFlag_);
    const SettingsRecord& s = Settings();

    // Cancel at the zero-packages question gives the boxes back as typed.
    const EntryBoxes typed = Boxes();
    EntryBoxes b = typed;
    // With the consignment boxes typed by the agent, the account number a
    // new line goes under is the one the agent gave it, never the one a row
    // shown before left in the box.
    const bool accountGiven = s.EditConsignment == kTrue && AccountNumberGiven(b);
    if (s.EditConsignment == kTrue && !accountGiven) b[box::AccountNumber].clear();
    // A number another party's document carries is refused before anything
    // is asked.
    if (!RefuseLineNumbersOfOtherParties(b, 0, accountGiven)) {
        ShowEntryStatus(QStringLiteral("ERRORE"));
        FocusBox(box::AccountNumber);
        return;
    }
    int fault = -1;
    // A rule with a message of its own gives the one message of the refusal.
    QString ruleMessage;
    const short result = ValidateEntry(b, QString(), &fault, &ruleMessage);
    SetBoxes(ZeroPackagesCancelled(result, fault) ? typed : b);
    switch (StartOfAdd(result, IsPlaceholderDay(), Command5->isEnabledTo(this))) {
    case AddStart::Refused:
        // A refusal with a message of its own is told here; the others have
        // been told (or cancelled): the box to see to is ready.
        if (ruleMessage.isEmpty()) {
            FocusBox(fault);
        } else {
            refuseLine(ruleMessage, plat::vbExclamation, fault, typed, keys);
        }
        return;
    case AddStart::NotOffered:
        return;
    case AddStart::ReplacePlaceholder:
        adding.release();
        if (Command2_Click()) keys.stored();
        return;
    case AddStart::Add:
        break;
    }
    setEnabled(false);
    PrepareAddedRow(b, s.EditConsignment == kTrue);
    SetBoxes(b);
    if (Check5->isChecked()) Text1[box::Supplier]->setEnabled(false);
    Label1[12]->setText(QStringLiteral("Riferimento DDT"));
    SetFormBusy(false);
    Frame1->hide();
    ShowEntryStatus(QStringLiteral("NORMALE"));

    if (result != kEntryValid) {
        ShowEntryStatus(QStringLiteral("ERRORE"));
        SetFormBusy(true);
        refuseLine(ruleMessage.isEmpty() ? AddRowErrorText() : ruleMessage, plat::vbExclamation,
                   fault, typed, keys);
        return;
    }

    if (!ConfirmAccountNumberOfLine(b)) {
        // Cancel: nothing is added and no number given.
        SetFormBusy(true);
        FocusBox(box::AccountNumber);
        return;
    }

    if (EditorVals().SanitaryDocFolderPresent) SyncDayListSelection(b[box::CustomerName]);

    // What storing the line tells the agent goes to the notice line.
    const plat::MessagesAsNotices raised;
    const AddedRow added = StoreAddedRow(b, Check12->isChecked());
    SetBoxes(b);
    if (!added.stored) {
        ShowEntryStatus(QStringLiteral("ERRORE"));
        SetFormBusy(true);
        notices_->keep({NoticeLineName(b), raised.texts().join(QLatin1Char('\n'))});
        refuseLine(TransportNumberRefusedText(), plat::vbExclamation, -1, typed, keys);
        return;
    }
    ShowEntryStatus(QStringLiteral("BENE"));
    keys.stored();
    // What the agent is told about the line now that it is stored, once the
    // boxes are ready for the next one.
    const EntryBoxes stored = b;
    const DayNotice told = StoredLineNotice(Data().DayBookTable.row(added.row), stored);
    hd->setMaximum(added.row);
    hd->setValue(added.row);
    // The boxes go on to the next line; until another row is shown, F4 and
    // F3 work on the row just added.
    rememberShownRow(added.row);
    // The account number the agent gave goes on to the supplier's next line.
    accountCarriedFor_ = accountGiven ? stored[box::Supplier].trimmed() : QString();
    setWindowTitle(QStringLiteral("Aggiunge/Modifica/Cancella - n.Voci immesse = ") +
                   QString::number(added.row) + QStringLiteral(", totali = ") +
                   QString::number(added.listLinesBefore));

    if (added.autoSaveDue) {
        setEnabled(false);
        setUpdatesEnabled(true);
        Autosave->show();
        Autosave->raise();
        Autosave->repaint();
        // A failed write has been reported; the day stays marked changed.
        if (!SaveDayBookWithTransportNumbers()) ShowEntryStatus(QStringLiteral("ERRORE"));
        plat::WaitSeconds(0.5);
        Autosave->hide();
        setUpdatesEnabled(false);
        Vals().AddsSinceSave = 0;
    }

    Command5->setEnabled(false);
    readyNextLine(b);
    // F4 before another row is shown corrects the row just added: what was
    // cleared for the next line and not typed again comes from that row.
    b = Boxes();
    for (int k = 0; k < box::Count; ++k)
        if (!stored[size_t(k)].trimmed().isEmpty() && b[size_t(k)].trimmed().isEmpty())
            clearedForNextLine_.append(k);

    ListSink* list = Sinks().dayList;
    list->select(hd->maximum() - 1);
    list->setVisible(true);
    adding.release();
    SetFormBusy(true);
    // Told where it takes no key: the agent types the next line on.
    notices_->keep({NoticeLineName(stored), raised.texts().join(QLatin1Char('\n'))});
    notices_->keep(told);
    FocusFirstEntryBox();
}

void Edita::readyNextLine(EntryBoxes b) {
    // Ready for the next line of the same sale.
    NextLineRules next = NextLineRulesFromSettings();
    next.keepWeight = Check8->isChecked();
    next.keepPrice = Check9->isChecked();
    next.keepLot = Check4->isChecked();
    next.keepFishingGear = Check10->isChecked();
    next.keepSize = Check11->isChecked();
    next.keepPhysicalState = Check13->isChecked();
    next.keepProcessing = Check14->isChecked();
    next.keepPresentation = Check15->isChecked();
    next.keepFirstLanding = Check16->isChecked();
    ClearForNextLine(b, next);
    SetBoxes(b);
    boxesForNewLine_ = true;
}

// ---------------------------------------------------------------------------
// Modify

bool Edita::Command2_Click() {
    if (modifyFlag_) return false;
    LineKeys keys([this](const QString& text) { notices_->keep({QString(), text}); });
    ScopedFlag modifying(modifyFlag_);
    // The row the boxes name is the one written, wherever a sort or a
    // renumbering has put it and whatever line the day list has selected.
    int r = ShownRowPosition();
    const SettingsRecord& s = Settings();
    using namespace box;

    auto finish = [this, &modifying] {
        ShowDayBookRow();
        SetFormBusy(true);
        modifying.release();
    };
    if (r == 0) {
        ShowEntryStatus(QStringLiteral("ERRORE"));
        modifying.release();
        tellShownRowGone(QStringLiteral("la modifica non è stata scritta."));
        return false;
    }
    Frame1->hide();

    // A refused line keeps what was typed: only the boxes the check emptied
    // are to be typed again.
    auto refuse = [this, &modifying, &keys](const QString& message, int buttons, int fault) {
        SetFormBusy(true);
        modifying.release();
        // The row keeps what it held.
        refuseLine(message, buttons, fault, Boxes(), keys);
    };
    // Cancel at the zero-packages question gives the boxes back as typed.
    const EntryBoxes typed = Boxes();
    EntryBoxes b = typed;
    if (restoreClearedForNextLine(b, r)) SetBoxes(b);
    // A number another party's document carries is refused before anything
    // is asked.
    if (!RefuseLineNumbersOfOtherParties(b, r, s.EditConsignment == kTrue)) {
        ShowEntryStatus(QStringLiteral("ERRORE"));
        modifying.release();
        FocusBox(s.EditConsignment == kTrue ? AccountNumber : CustomerCode);
        return false;
    }
    // The customer documents on paper the row is on now: a change that puts
    // it on another one is told once stored.
    const QStringList printedBefore = PrintedDocumentsOfRow(Data().DayBookTable.row(r));
    int fault = -1;
    QString ruleMessage;
    const short first = ValidateEntry(b, QStringLiteral("MOD"), &fault, &ruleMessage);
    SetBoxes(ZeroPackagesCancelled(first, fault) ? typed : b);
    if (first == kEntryRefused) {
        // Told already (or cancelled): the box to see to is ready; a refusal
        // with a message of its own is told here.
        ShowEntryStatus(QStringLiteral("ERRORE"));
        if (!ruleMessage.isEmpty()) {
            refuse(ruleMessage, plat::vbExclamation, fault);
            return false;
        }
        SetFormBusy(true);
        modifying.release();
        FocusBox(fault);
        return false;
    }
    if (first == kEntryInvalid) {
        ShowEntryStatus(QStringLiteral("ERRORE"));
        if (ruleMessage.isEmpty())
            refuse(QStringLiteral("dati errati o mancanti..."),
                   plat::vbOKCancel + plat::vbExclamation, fault);
        else
            refuse(ruleMessage, plat::vbExclamation, fault);
        return false;
    }
    Label1[12]->setText(QStringLiteral("Riferimento DDT"));
    if (!Command2->isEnabledTo(this)) {
        finish();
        return false;
    }
    SetFormBusy(false);
    ShowEntryStatus(QStringLiteral("NORMALE"));

    b = Boxes();
    FillConsignmentBoxes(b, s.EditConsignment == kTrue, RowAction::Modify, r);
    b[Weight] = b[Weight].trimmed();
    SetBoxes(b);

    // The boxes are checked again once the consignment boxes are filled in;
    // a zero packages count the agent has just agreed to is not asked again.
    const bool zeroPackagesAgreed = SaleNumberOr0(b[Packages]) == 0;
    const short second =
        ValidateEntry(b, QStringLiteral("MOD"), &fault, &ruleMessage, zeroPackagesAgreed);
    if (ZeroPackagesCancelled(second, fault)) {
        SetBoxes(typed);
        ShowEntryStatus(QStringLiteral("ERRORE"));
        SetFormBusy(true);
        modifying.release();
        FocusBox(fault);
        return false;
    }
    ConvertCasePrice(b);
    SetBoxes(b);
    if (second != kEntryValid) {
        SetFormBusy(true);
        ShowEntryStatus(QStringLiteral("ERRORE"));
        refuse(ruleMessage.isEmpty() ? QStringLiteral("Dati errati o incompleti") : ruleMessage,
               plat::vbExclamation, fault);
        return false;
    }
    BuildMergeCodes(b);

    // The questions above let other work run: the row is looked for again
    // before anything is given or written.
    r = ShownRowPosition();
    if (r == 0) {
        ShowEntryStatus(QStringLiteral("ERRORE"));
        SetFormBusy(true);
        modifying.release();
        tellShownRowGone(QStringLiteral("la modifica non è stata scritta."));
        return false;
    }
    if (!ConfirmAccountNumberOfLine(b)) {
        // Cancel: the row, the day and the counter stay as they were.
        ShowEntryStatus(QStringLiteral("NORMALE"));
        SetFormBusy(true);
        modifying.release();
        FocusBox(AccountNumber);
        return false;
    }
    const plat::MessagesAsNotices raised;
    if (!NumberModifiedRow(b, r, Check12->isChecked(), Sinks().dayList->count() == 1)) {
        SetBoxes(b);
        ShowEntryStatus(QStringLiteral("ERRORE"));
        notices_->keep({NoticeLineName(b), raised.texts().join(QLatin1Char('\n'))});
        refuse(TransportNumberRefusedText(), plat::vbExclamation, -1);
        return false;
    }
    SetBoxes(b);

    Data().DayBookChanged = true;
    setCaptionCount(QStringLiteral("Aggiunge/Modifica/Cancella - n.Voci = "),
                    Sinks().dayList->count());
    ShowEntryStatus(QStringLiteral("BENE"));
    StoreDayBookRow(b, r);
    keys.stored();
    SetBoxes(b);
    const DayNotice told = StoredLineNotice(Data().DayBookTable.row(r), b, printedBefore);
    {
        const QSignalBlocker block(hd);
        hd->setValue(std::min(r + 1, hd->maximum()));
    }
    finish();
    notices_->keep({NoticeLineName(b), raised.texts().join(QLatin1Char('\n'))});
    notices_->keep(told);
    FocusFirstEntryBox();
    return true;
}

// ---------------------------------------------------------------------------
// Delete

void Edita::Command6_Click() {
    if (deleteFlag_) return;
    const plat::KeysHeld keys(plat::TypedAhead::IntoWhatOpens);
    ScopedFlag deleting(deleteFlag_);
    Frame1->hide();
    ListSink* list = Sinks().dayList;
    TextTable& t = Data().DayBookTable;

    // The row the boxes name is the one deleted, wherever it is now.
    const int before = ShownRowPosition();
    if (before < 1) {
        tellShownRowGone(QStringLiteral("nulla è stato cancellato."));
        return;
    }
    const bool onlyRow = list->count() == 1;
    if (!onlyRow && (!Command6->isEnabledTo(this) || before > list->count())) return;
    Vals().MsgAnswer =
        short(plat::MsgBox(DeleteSaleQuestionText(before, t.row(before)),
                           plat::vbOKCancel + plat::vbExclamation + plat::vbDefaultButton2));
    if (Vals().MsgAnswer != plat::vbOK) return;
    // The question let other work run: the row is looked for again.
    const int row = ShownRowPosition();
    if (row < 1) {
        tellShownRowGone(QStringLiteral("nulla è stato cancellato."));
        return;
    }
    if (list->count() == 1) {
        // The only row becomes the placeholder row; the next save writes the
        // emptied day.
        MakePlaceholderRow(row);
        list->select(0);
        Data().DayBookChanged = true;
        ShowEntryStatus(QStringLiteral("BENE"));
        return;
    }
    const int i = row - 1;
    SetFormBusy(false);
    list->removeDayBookRow(i);
    RemoveTableRow(t, row);
    DayBookRowCount() = t.rowCount();
    Data().DayBookChanged = true;
    hd->setMaximum(std::max(1, DayBookRowCount()));
    const int j = i > 0 ? i - 1 : 0;
    hd->setValue(j + 1);
    ShowDayBookRow();
    list->select(j);
    ShowEntryStatus(QStringLiteral("NORMALE"));
    setCaptionCount(QStringLiteral("Aggiunge/Modifica/Cancella - n.Voci = "), list->count());
    SetFormBusy(true);
    // The agent types the next line on: its keys go to its first box.
    readyNextLine(Boxes());
    FocusFirstEntryBox();
}

// ---------------------------------------------------------------------------
// Save

Edita::SaveResult Edita::Command20_Click() {
    return saveDay(true);
}

Edita::SaveResult Edita::saveDay(bool askedFor) {
    if (saveFlag_) return SaveResult::Cancelled;
    const plat::KeysHeld keys(askedFor ? plat::TypedAhead::IntoWhatOpens
                                       : plat::TypedAhead::IntoTheWindowThatOpens);
    ScopedFlag saving(saveFlag_);
    ListSink* list = Sinks().dayList;
    SaveResult result = SaveResult::Cancelled;

    // An untouched empty day has nothing to save; an emptied one is written.
    const bool nothingToDo = IsPlaceholderDay() && !Data().DayBookChanged;
    if (nothingToDo) {
        plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
        result = SaveResult::NothingToDo;
    } else {
        Vals().MsgAnswer = short(plat::MsgBox(SaveQuestionText(Data().DayBookTable.rowCount()),
                                              plat::vbOKCancel + plat::vbInformation));
    }
    if (!nothingToDo && Vals().MsgAnswer == plat::vbOK) {
        SetFormBusy(false);
        Frame1->hide();
        list->setVisible(false);
        if (SaveDayBookWithTransportNumbers()) {
            setCaptionCount(QStringLiteral("Aggiunge/Modifica/Cancella - n.Voci = "),
                            Data().DayBookTable.rowCount());
            ShowEntryStatus(QStringLiteral("BENE"));
            result = SaveResult::Saved;
        } else {
            // Reported by the writer; the day stays marked changed.
            ShowEntryStatus(QStringLiteral("ERRORE"));
            result = SaveResult::Failed;
        }
    }
    saving.release();
    Command5->setEnabled(true);
    list->setVisible(true);
    Vals().AddsSinceSave = 0;
    SetFormBusy(true);
    return result;
}

// ---------------------------------------------------------------------------
// Empty the day

void Edita::MenuCancellaTutto_Click() {
    const plat::KeysHeld keys(plat::TypedAhead::IntoWhatOpens);
    if (plat::MsgBox(QStringLiteral("OK per cancellare tutti i dati..."),
                     plat::vbOKCancel + plat::vbInformation + plat::vbDefaultButton2) != plat::vbOK)
        return;
    if (plat::MsgBox(QStringLiteral("Sei sicuro?...OK per confermare"),
                     plat::vbOKCancel + plat::vbInformation + plat::vbDefaultButton2) != plat::vbOK)
        return;
    {
        ScopedFlag clearing(clearAllFlag_);
        SetFormBusy(false);
        ClearWholeDay();
        // The scroll bar follows the one row left.
        hd->setMaximum(1);
        hd->setValue(1);
    }
    SetFormBusy(true);
    ShowDayBookRow();
}

// ---------------------------------------------------------------------------
// Closing

void Edita::Form_QueryUnload(bool& cancel) {
    ScopedFlag closingGuard(closing_);
    ListSink* list = Sinks().dayList;
    list->setVisible(false);
    list->refresh();
    // Changes taken back, or saved by another window, leave the day file as
    // the day is: nothing to ask.
    if (Data().DayBookChanged && !DayBookUnsaved()) Data().DayBookChanged = false;
    if (Data().DayBookChanged) {
        SaveResult saved;
        {
            // The save is a command of its own, not part of the closing.
            ScopedFlag saveRuns(closing_, false);
            saved = Command20_Click();
        }
        if (saved == SaveResult::Failed) {
            // The day could not be written: the editor stays open with the
            // rows still in memory.
            list->setVisible(true);
            cancel = true;
            return;
        }
        // Not saved at the question: the rows typed since the last save are
        // left behind, and the day list, still on screen behind the start
        // form, shows again what the day file holds.
        if (saved == SaveResult::Cancelled) {
            // The line selected stays selected: a list without a current
            // line would take its first one when it gets the focus, and
            // that would open the editor again.
            const int line = list->selected();
            LoadDayBook();
            if (list->count() > 0) list->select(std::clamp(line, 0, list->count() - 1));
        }
    }
    SettingsRecord& s = Settings();
    s.EditorOption5 = Check5->isChecked() ? kTrue : kFalse;
    s.EditorOption6 = Check6->isChecked() ? kTrue : kFalse;
    s.EditorOption7 = Check7->isChecked() ? kTrue : kFalse;
    WriteSettingInt(Ini::EditorOption5, s.EditorOption5);
    plat::DoEvents();
    WriteSettingInt(Ini::EditorOption6, s.EditorOption6);
    plat::DoEvents();
    WriteSettingInt(Ini::EditorOption7, s.EditorOption7);
    plat::DoEvents();
    Vals().EditorOpen = kFalse;
    closingGuard.release();
    gWindowHooks.closed();
}

// ---------------------------------------------------------------------------
// Display settings

void ApplyEditorFontSize(Edita& e) {
    const double size = Settings().EditorFontSize;
    for (int k = 0; k <= 9; ++k) {
        setFontSize(e.Text1[size_t(k)], size);
        setFontSize(e.Label1[size_t(k)], size);
    }
    for (int k : {17, 18, 25}) {
        setFontSize(e.Text1[size_t(k)], size);
        setFontSize(e.Label1[size_t(k)], size);
    }
    for (int k : {27, 28, 29, 30, 32, 33, 34})
        setFontSize(e.Text1[size_t(k)], size);
}

void ApplyEditorFontSize() {
    ApplyEditorFontSize(TheEditor());
}

void ShowEditorFields(Edita& e) {
    const SettingsRecord& s = Settings();
    const bool shown = s.ShowConsignmentBoxes != 0;
    const bool editable = s.EditConsignment != 0;
    for (int k = 10; k <= 15; ++k)
        e.Text1[size_t(k)]->setVisible(shown);
    for (int k = 10; k <= 15; ++k)
        e.Label1[size_t(k)]->setVisible(shown);
    for (int k = 10; k <= 14; ++k)
        e.Text1[size_t(k)]->setEnabled(editable);
    e.Text1[box::ControlMark]->setEnabled(false);
    for (int k = 10; k <= 14; ++k)
        e.Label1[size_t(k)]->setEnabled(editable);
    e.Label1[15]->setEnabled(false);
}
