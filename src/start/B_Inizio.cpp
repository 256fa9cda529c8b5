#include "start/B_Inizio.h"

#include "core/Albero2.h"
#include "core/Dates.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/ScopedFlag.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/WindowHelpers.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "platform/Dialogs.h"
#include "platform/Parallel.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/DayTransfer.h"
#include "start/OpenDay.h"
#include "start/StartCommands.h"
#include "start/StartLogic.h"
#include "store/CodeLists.h"
#include "store/Customers.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DayList.h"
#include "store/DayListModel.h"
#include "store/Descriptions.h"
#include "store/FormBusy.h"
#include "store/IssuedDocuments.h"
#include "store/Origins.h"
#include "store/Suppliers.h"
#include "store/YearLedger.h"
#include "store/Zones.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>

#include <utility>

namespace {

StartFormHooks& hooks() {
    return ProgramState<StartFormHooks>();
}

// The window's size in twips (the height is the one of the design).
constexpr int kFormWidth = 11100;
constexpr int kFormHeight = 5805;

int px(int twips) {
    return plat::TwipsToPixels(twips);
}

// A damaged register of the form's year is named before any number it could
// change is shown, at every start: Annulla (the default) leaves it damaged;
// OK, once the agent has checked the numbers without a copy to put back,
// takes it as it reads now.
void askAboutDamagedRegister() {
    const QString folder = JoinPath(Paths().AppFolder, Day().DayYear);
    if (!IsYearText(Day().DayYear) || !plat::FolderExists(folder)) return;
    ReadIssuedDocumentsRegisterAfresh();
    RefreshYearLedger(folder);
    const QString question = TakeRegisterQuestion(folder);
    if (question.isEmpty()) return;
    if (plat::MsgBox(question, plat::vbOKCancel | plat::vbExclamation | plat::vbDefaultButton2) !=
        plat::vbOK)
        return;
    QString error;
    if (!TakeRegisterAsItIs(folder, &error))
        plat::MsgBox(QStringLiteral("Il registro dei documenti emessi non è stato scritto (") +
                         error + QStringLiteral("): resta segnato come danneggiato."),
                     plat::vbOKOnly | plat::vbExclamation);
}

// How long after the form is ready the editor's window is made, while the
// agent reads the form: past the form's own start, shorter than anyone
// takes to press Enter.
constexpr int kEditorAheadMs = 250;

// The program's threads started with the form: the day's reader, its
// pieces, and the lists written behind as the day opens.
constexpr int kThreadsAhead = 12;

const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kSanitaryOrange(255, 192, 128);

// One of the decorative fish pictures.
QPixmap fishPicture(const QColor& body, const QColor& fin) {
    QPixmap pm(120, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(body.darker(160), 1.5));
    // Tail.
    QPainterPath tail;
    tail.moveTo(24, 32);
    tail.lineTo(4, 14);
    tail.quadTo(10, 32, 4, 50);
    tail.closeSubpath();
    p.setBrush(fin);
    p.drawPath(tail);
    // Back fin.
    QPainterPath top;
    top.moveTo(48, 16);
    top.quadTo(66, 2, 82, 16);
    top.closeSubpath();
    p.drawPath(top);
    // Body.
    p.setBrush(body);
    p.drawEllipse(QRectF(18, 14, 96, 36));
    // Gill and eye.
    p.setPen(QPen(body.darker(180), 1.5));
    p.drawArc(QRectF(82, 20, 14, 24), 90 * 16, -180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(100, 28), 4.5, 4.5);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(101, 28), 2.2, 2.2);
    return pm;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A fish picture, drawn the first time it shows: most of them never do.
class FishLabel : public QLabel {
public:
    FishLabel(QWidget* parent, const QColor& body, const QColor& fin)
        : QLabel(parent), body_(body), fin_(fin) {}

protected:
    void showEvent(QShowEvent* e) override {
        if (pixmap().isNull()) setPixmap(fishPicture(body_, fin_));
        QLabel::showEvent(e);
    }

private:
    QColor body_, fin_;
};

QLabel* makeFish(QWidget* parent, const char* name, const QColor& body, const QColor& fin) {
    auto* l = new FishLabel(parent, body, fin);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* makeBox(QWidget* parent, const char* name) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    return t;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The excluded customers: "99999", or the lines of the excluded-customers
// file when there is one (used until the registries install their loader).
void loadExcludedListHere() {
    QStringList codes{QStringLiteral("99999")};
    QStringList lines;
    if (plat::FileExists(Paths().ExcludedFilePath) &&
        plat::ReadLines(Paths().ExcludedFilePath, &lines))
        codes = lines;
    Data().ExcludedCodes = codes;
}

QString dmy(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

void SetStartFormHooks(StartFormHooks h) {
    hooks() = std::move(h);
}

// ---------------------------------------------------------------------------
// The window

B_Inizio::B_Inizio() {
    setObjectName(QStringLiteral("B_Inizio"));
    KeyPreview = true;
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9);
    setFont(f);
    buildControls();
}

void B_Inizio::buildControls() {
    QFont bold = font();
    bold.setBold(true);

    // ---- the day
    Label2 = makeLabel(this, "Label2", QStringLiteral("Velmorina del"));
    QFont big = font();
    big.setPointSizeF(14);
    big.setBold(true);
    Label2->setFont(big);
    Label2->setGeometry(12, 8, 300, 26);
    Label1 = makeLabel(this, "Label1");
    Label1->setGeometry(12, 36, 320, 18);
    Label5 = makeLabel(this, "Label5", QStringLiteral("Giorno"));
    Label5->setGeometry(12, 58, 60, 16);
    Label11 = makeLabel(this, "Label11", QStringLiteral("Anno"));
    Label11->setGeometry(262, 58, 60, 16);
    Text1 = makeBox(this, "Text1");
    Text1->setGeometry(12, 76, 44, 26);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFont(bold);
    Command12 = makeButton(this, "Command12", QStringLiteral("-"));
    Command12->setGeometry(60, 76, 26, 26);
    Command11 = makeButton(this, "Command11", QStringLiteral("+"));
    Command11->setGeometry(88, 76, 26, 26);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(120, 76, 136, 26);
    Combo1->setFont(bold);
    Text3 = makeBox(this, "Text3");
    Text3->setGeometry(262, 76, 62, 26);
    Text3->setAlignment(Qt::AlignCenter);
    Text3->setFont(bold);
    Label13 = makeLabel(this, "Label13");
    Label13->setGeometry(12, 106, 200, 18);
    Label13->setFont(bold);

    // ---- the two main buttons (Command2 takes Command1's top and width)
    Command1 = makeButton(this, "Command1", QStringLiteral("&Abbandona"));
    Command1->setGeometry(172, 130, 152, 34);
    Command2 = makeButton(this, "Command2", QStringLiteral("&Continua ..."));
    Command2->setGeometry(12, 130, 152, 34);
    Command2->setFont(bold);

    // ---- the last numbers
    struct NumberBox {
        QLabel*& label;
        const char* labelName;
        const char* caption;
        QLineEdit*& box;
        const char* boxName;
        int x, y;
    } numbers[] = {
        {Label6, "Label6", "Ultimo NCV", Text2, "Text2", 12, 176},
        {Label3, "Label3", "Ultimo NA", Text4, "Text4", 172, 176},
        {Label8, "Label8", "Ultima FAT", Text5, "Text5", 12, 204},
        {Label9, "Label9", "Ultimo DDT", Text6, "Text6", 172, 204},
    };
    for (NumberBox& n : numbers) {
        n.label = makeLabel(this, n.labelName, QString::fromLatin1(n.caption));
        n.label->setGeometry(n.x, n.y + 4, 76, 16);
        n.box = makeBox(this, n.boxName);
        n.box->setGeometry(n.x + 78, n.y, 74, 24);
        n.box->setAlignment(Qt::AlignRight);
    }

    // ---- the other commands, three to a row
    Command18 = makeButton(this, "Command18", QStringLiteral("Copia da.."));
    Command7 = makeButton(this, "Command7", QStringLiteral("Copia in.."));
    Command10 = makeButton(this, "Command10", QStringLiteral("Gestione Liste"));
    Command13 = makeButton(this, "Command13", QStringLiteral("Rinnovo Liste"));
    Command17 = makeButton(this, "Command17", QStringLiteral("Kg/mese"));
    Command6 = makeButton(this, "Command6", QStringLiteral("Controllo CV"));
    Command8 = makeButton(this, "Command8", QStringLiteral("&Back Up"));
    Command8->setToolTip(QStringLiteral("Programma per il back up"));
    Command4 = makeButton(this, "Command4", QStringLiteral("Wipe"));
    Command4->setToolTip(QStringLiteral("Cancellazione definitiva dei dati su disco"));
    Command5 = makeButton(this, "Command5", QStringLiteral("Exp. Utente"));
    Command9 = makeButton(this, "Command9", QStringLiteral(".dat"));
    Command15 = makeButton(this, "Command15", QStringLiteral("Prepara .dat"));
    Command14 = makeButton(this, "Command14", QStringLiteral("Stampa Fatture"));
    Command16 = makeButton(this, "Command16", QStringLiteral("Servizio Stampa"));
    const QList<QPushButton*> grid = {Command18, Command7,  Command10, Command13, Command17,
                                      Command6,  Command8,  Command4,  Command5,  Command9,
                                      Command15, Command14, Command16};
    for (int i = 0; i < grid.size(); ++i)
        grid[i]->setGeometry(12 + (i % 3) * 106, 240 + (i / 3) * 28, 100, 25);
    // The two buttons that stay hidden share the places of visible ones.
    Command14->setGeometry(Command15->geometry());
    Command16->setGeometry(Command15->geometry());

    // ---- the firm, the program, the version, the printer
    Label4 = makeLabel(this, "Label4");
    Label4->setGeometry(350, 8, 370, 132);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4->setFont(bold);
    Label12 = makeLabel(this, "Label12");
    Label12->setGeometry(350, 142, 370, 48);
    Label12->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label12->setWordWrap(true);
    Label7 = makeLabel(this, "Label7");
    Label7->setGeometry(350, 272, 370, 16);
    Label14 = makeLabel(this, "Label14");
    Label14->setGeometry(350, 290, 370, 32);
    Label14->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label14->setWordWrap(true);
    Label15 = makeLabel(this, "Label15");
    Label15->setGeometry(350, 322, 370, 16);
    Label10 = makeLabel(this, "Label10", QStringLiteral("-"));
    Label10->setGeometry(350, 340, 370, 14);

    // ---- the pictures
    const QString fishTip = QStringLiteral("più pesci ci sono e meglio funziona....");
    struct Fish {
        QLabel*& image;
        const char* name;
        QColor body, fin;
    } fishes[] = {
        {Image1, "Image1", QColor(70, 130, 180), QColor(40, 90, 140)},
        {Image6, "Image6", QColor(230, 140, 60), QColor(200, 90, 40)},
        {Image7, "Image7", QColor(120, 170, 90), QColor(80, 130, 60)},
        {Image8, "Image8", QColor(200, 80, 110), QColor(150, 50, 80)},
    };
    for (Fish& fish : fishes) {
        fish.image = makeFish(this, fish.name, fish.body, fish.fin);
        fish.image->setGeometry(590, 200, 120, 64);
        fish.image->setToolTip(fishTip);
        fish.image->setCursor(Qt::PointingHandCursor);
        fish.image->installEventFilter(this);
    }
    const QColor greyBody(180, 180, 190), greyFin(140, 140, 150);
    Image2 = makeFish(this, "Image2", greyBody, greyFin);
    Image3 = makeFish(this, "Image3", greyBody, greyFin);
    Image4 = makeFish(this, "Image4", greyBody, greyFin);
    Image5 = makeFish(this, "Image5", greyBody, greyFin);
    Image2->setGeometry(350, 200, 120, 64);

    // ---- the file list of the working-copy routines
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(480, 200, 100, 60);
    File1->hide();

    // ---- events
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command18, &QPushButton::clicked, this, [this] { Command18_Click(); });
    // A mouse press on "Copia in.." runs its own flow (eventFilter); only the
    // keyboard's activation reaches clicked.
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    Command7->installEventFilter(this);
    Text1->installEventFilter(this);
    Text3->installEventFilter(this);
}

void B_Inizio::Form_Load() {
    ProgramValues& v = Vals();
    StartState& st = StartVals();
    const SettingsRecord& s = Settings();

    // The form's size inside the main window; the unused command hidden.
    ChildFrame(this)->resize(px(kFormWidth), px(kFormHeight));
    Command16->hide();
    Label10->clear();

    // Fixed texts and hints.
    Label15->setText(QString::fromUtf8(" Utilizza la modalità con codici ALFA3 dal  1 marzo 2020"));
    Command18->setToolTip(QStringLiteral("Importazione: Copia i dati di oggi da..."));
    Command7->setToolTip(QStringLiteral("Esportazione; Copia di oggi in..."));

    // The fish pictures, one on top of the other.
    for (QLabel* l : {Image6, Image7, Image8})
        l->move(Image1->pos());
    FishShown = {s.StartFishShown1, s.StartFishShown2, s.StartFishShown3, s.StartFishShown4};
    Image1->setVisible(FishShown[0] != 0);
    Image6->setVisible(FishShown[1] != 0);
    Image7->setVisible(FishShown[2] != 0);
    Image8->setVisible(FishShown[3] != 0);

    // Hints of the maintenance commands.
    Command14->setToolTip(QStringLiteral("Statistiche per Decade"));
    Command15->setToolTip(QStringLiteral("Prepara il file .dat"));
    Command16->setToolTip(
        QStringLiteral("Copia fatture e documenti nella chiavetta per servizio esterno di stampa"));
    SortField() = 1;

    // Which commands this installation offers.
    Command6->setVisible(true);
    Command14->setVisible(false);
    Command15->setEnabled(false);
    Command16->setEnabled(false);
    Command9->setEnabled(true);
    Command9->setText(SystemDate().toString(QStringLiteral("yyMM")) + QStringLiteral(".dat"));

    // The current printer and its orientation.
    ShowPrinterInCaption(Label14);
    Label14->setText(Label14->windowTitle() +
                     (v.DecimalSeparator == QLatin1String(".")
                          ? QStringLiteral(" -  Separatore decimali = PUNTO")
                          : QStringLiteral(" -  Separatore decimali = VIRGOLA")));

    // Only the first fish picture shows.
    for (QLabel* l : {Image2, Image3, Image4, Image5})
        l->hide();
    for (QLabel* l : {Image3, Image4, Image5})
        l->move(Image2->pos());

    // The line naming the documents the program makes.
    Label12->move(Label4->x(), Label12->y());
    Label12->setText(QStringLiteral("Velmorina, Conto Vendita, DDT, Documento di trasporto "
                                    "Sanitario, Privacy. ") +
                     QStringLiteral("Fatturazione (opzionale) ") + QStringLiteral("\n") +
                     st.ContactText);

    // The last-number boxes and their captions.
    for (QWidget* w : std::initializer_list<QWidget*>{Text4, Text5, Label3, Label8})
        w->show();

    // Today's date; the start form is open.
    v.Today = SystemDate();
    st.StartFormOpen = kTrue;
    Command2->move(Command2->x(), Command1->y());
    Label7->setText(st.VersionText);

    // The caption: program, today and the program folder.
    const QString folder = Paths().AppFolder.isEmpty() ? plat::AppFolder() : Paths().AppFolder;
    st.StartFormCaption = QStringLiteral("Velmorina ") + dmy(v.Today) + QStringLiteral(" - ") +
                          Firm().FirmName + QStringLiteral(" (") + QStorageInfo(folder).name() +
                          QStringLiteral("  ") + folder + QStringLiteral(") ");

    // The installation kind, and the grey of working-copy mode.
    const bool sanitary = folder.contains(QLatin1String("\\DOC_SANI"), Qt::CaseInsensitive) ||
                          folder.contains(QLatin1String("/DOC_SANI"), Qt::CaseInsensitive);
    EditorVals().SanitaryDocFolderPresent = sanitary;
    if (sanitary) {
        setBackColor(kSanitaryOrange);
        Command6->hide();
        Text2->setEnabled(false);
    } else {
        setBackColor(kWhite);
    }
    if (v.UseWorkingCopy == kTrue) setBackColor(kGrey);

    // The hidden file list; the open-day button beside the exit button.
    File1->hide();
    Command2->setGeometry(Command2->x(), Command1->y(), Command1->width(), Command2->height());

    // The month list and today's day, month and year.
    Combo1->blockSignals(true);
    Combo1->clear();
    Combo1->addItems(MonthNames());
    Combo1->blockSignals(false);
    Text1->setText(v.Today.toString(QStringLiteral("dd")));
    Combo1->setCurrentIndex(v.Today.month() - 1);
    Day().DayYear = SystemDate().toString(QStringLiteral("yyyy"));
    Text3->setText(Day().DayYear);

    // Tab from the open-day button to the day box and on to the exit.
    setTabOrder(Command2, Text1);
    setTabOrder(Text1, Command1);

    // The firm's header lines, agent code and stall.
    QString firm;
    for (int i = 1; i <= 7; ++i)
        firm += Firm().FirmHeader[size_t(i)] + QLatin1Char('\n');
    firm += QStringLiteral("Codice :") + Firm().AgentCode + QStringLiteral(" posteggio = ") +
            Firm().StallNumber;
    Label4->setText(firm);

    // The exit caption and the prompt.
    Command1->setText(QStringLiteral("&Abbandona"));
    Label1->setText(QStringLiteral("Scegliere Anno, Mese e il Giorno desiderato ... "));

    // The last day worked and the last document numbers.
    // A number the last-numbers file did not hold readably is shown as the
    // file has it (or "?"), for the user to correct, never as the 0 held
    // for it; a file put right since it was read is read again first.
    for (const DocumentKindFacts& kind : DocumentKindTable())
        (void)CounterReadableNow(kind.counter);
    askAboutDamagedRegister();
    showLastNumbers();

    setWindowTitle(st.StartFormCaption);

    // The day typed over, the form centred.
    SelectAllText(Text1);
    centreForm();

    // The day box's own check of what it holds.
    Text1_Change();

    // The excluded customers, for the entry checks.
    if (hooks().loadExcludedList)
        hooks().loadExcludedList();
    else
        loadExcludedListHere();

    // Painted, pointer back, focus on the open-day button.
    plat::DoEvents();
    plat::DoEvents();
    plat::SetBusyPointer(false);
    Command2->setFocus();

    // The threads the day is read on when it opens, started while the agent
    // reads the form; and the day the form proposes read on them meanwhile
    // (Enter on another day lets it go).
    plat::PrepareThreads(kThreadsAhead);
    ReadChosenDayAhead(chosenDay());
    // The editor's window, which the day opens in, made while the agent
    // reads the form (nothing sees it until the day is open).
    QTimer::singleShot(kEditorAheadMs, this, [] { MakeFormAhead<Edita>(); });
}

void B_Inizio::centreForm() {
    QWidget* frame = ChildFrame(this);
    if (frame == this) {
        CenterForm(this);
        return;
    }
    // Inside the main window: centred in its area.
    const QWidget* area = frame->parentWidget();
    if (!area) return;
    frame->move(std::max(0, (area->width() - frame->width()) / 2),
                std::max(0, (area->height() - frame->height()) / 2));
}

void B_Inizio::setBackColor(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

QColor B_Inizio::BackColor() const {
    return palette().color(QPalette::Window);
}

QString B_Inizio::ChosenDateText() const {
    return ::ChosenDateText(Text1->text(), Combo1->currentIndex(), Text3->text());
}

// ---------------------------------------------------------------------------
// The day boxes

void B_Inizio::Combo1_Click() {
    Combo1_Change();
}

void B_Inizio::Combo1_Change() {
    const int limit = MonthDayLimit(Combo1->currentIndex(), Text3->text());
    if (limit > 0 && WholeNumberValue(Text1->text()) > limit)
        Text1->setText(QString::number(limit));
    ShowWeekday();
}

void B_Inizio::Text1_Change() {
    ShowWeekday();
}

void B_Inizio::Text3_Change() {
    ShowWeekday();
}

void B_Inizio::ShowWeekday() {
    Label13->setText(WeekdayLabel(ChosenDateText()));
}

void B_Inizio::Text1_DblClick() {
    Text1->setText(Vals().Today.toString(QStringLiteral("dd")));
}

void B_Inizio::Text3_DblClick() {
    Text3->setText(Vals().Today.toString(QStringLiteral("yyyy")));
}

bool B_Inizio::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Text1) Text1_DblClick();
        if (watched == Text3) Text3_DblClick();
    }
    if (watched == Command7 && (event->type() == QEvent::MouseButtonPress ||
                                event->type() == QEvent::MouseButtonDblClick)) {
        Command7_MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    if (watched == Command7 && event->type() == QEvent::MouseButtonRelease) return true;
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == Image1 || watched == Image6 || watched == Image7 || watched == Image8)) {
        RotateStartFish();
        update();
        return true;
    }
    return Form::eventFilter(watched, event);
}

bool B_Inizio::Form_KeyDown(int keyCode, int shift) {
    if (shift == plat::vbShiftMask) {
        if (keyCode == plat::vbKeyF1) {
            Vals().UseWorkingCopy = Vals().UseWorkingCopy == kTrue ? kFalse : kTrue;
            setBackColor(Vals().UseWorkingCopy == kTrue ? kGrey : kWhite);
            return true;
        }
        if (keyCode == plat::vbKeyF2) {
            DeleteWorkingCopies();
            if (ProgramEnded()) return true;
            Vals().UseWorkingCopy = kFalse;
            setBackColor(kWhite);
            return true;
        }
        return false;
    }
    if (keyCode == plat::vbKeyReturn) {
        // The agent types the day's first line on at once: the keys typed
        // while the day opens are the editor's, for its first box once it
        // has the keyboard, never this form's nor a message's it raises.
        const plat::KeysHeld keys(plat::TypedAhead::IntoTheWindowThatOpens);
        Command2_Click();
        return true;
    }
    if (keyCode == plat::vbKeyEscape) {
        UnloadStartForm();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Opening a day

void B_Inizio::refuse() {
    ChildFrame(this)->show();
    show();
    SetFormBusy(this, true);
    plat::SetBusyPointer(false);
}

void B_Inizio::Command2_Click() {
    if (opening_) return;
    {
        ScopedFlag opening(opening_);
        if (!openChosenDay()) return;
    }
    setWindowTitle(StartVals().StartFormCaption);
    plat::SetBusyPointer(false);
    UnloadStartForm();
}

OpenDayRequest B_Inizio::chosenDay() const {
    OpenDayRequest request;
    request.dayText = Text1->text();
    request.monthIndex = Combo1->currentIndex();
    request.yearText = Text3->text();
    const QLineEdit* const numberBoxes[] = {Text2, Text4, Text5, Text6};
    for (size_t i = 0; i < 4; ++i)
        request.lastNumberTexts[i] = numberBoxes[i]->text();
    request.today = Vals().Today;
    request.workingCopy = Vals().UseWorkingCopy == kTrue;
    return request;
}

bool B_Inizio::openChosenDay() {
    const OpenDayRequest request = chosenDay();
    QLineEdit* const numberBoxes[] = {Text2, Text4, Text5, Text6};
    QLabel* const numberCaptions[] = {Label6, Label3, Label8, Label9};
    // The day's rows are read while the form goes and the day is checked
    // (unless the day the form proposed is being read already).
    ReadChosenDayAhead(request);

    // The form out of the way while the day opens (gone before it is made
    // busy: it is not drawn again in between).
    ChildFrame(this)->hide();
    SetFormBusy(this, false);
    File1->hide();
    const OpenDayResult result = OpenDay(request);
    if (result.outcome != OpenDayOutcome::Opened) ForgetDayReadAhead();

    switch (result.outcome) {
    case OpenDayOutcome::Opened:
        break;
    case OpenDayOutcome::OlderProgram:
        // When the older program is not in the program folder this is said
        // and another day can be chosen.
        if (!RunHelperAndEnd(QStringLiteral("Velmor_32.exe"), QString())) refuse();
        return false;
    case OpenDayOutcome::LastNumberNotANumber:
    case OpenDayOutcome::LastNumberTooLarge:
    case OpenDayOutcome::LastNumberBelowPrinted:
    case OpenDayOutcome::LastNumberLoweringCancelled:
    case OpenDayOutcome::LastNumberGapCancelled: {
        QLineEdit* box = numberBoxes[size_t(result.badLastNumber)];
        const QString what =
            result.outcome == OpenDayOutcome::LastNumberTooLarge ||
                    result.outcome == OpenDayOutcome::LastNumberBelowPrinted
                ? QStringLiteral("\" è ") + result.messages.value(0) + QStringLiteral(".")
                : QStringLiteral("\" non è un numero.");
        // A cancelled question has been asked: nothing more to say.
        const bool asked = result.outcome == OpenDayOutcome::LastNumberLoweringCancelled ||
                           result.outcome == OpenDayOutcome::LastNumberGapCancelled;
        // The refusal rests on the year's days as the questions do: a day
        // that cannot be read is named with it, once, as in them, so that the
        // number the agent types next is not chosen on a year read in part.
        if (!asked) {
            const QString note = LedgerProblemsToNameOnce();
            plat::MsgBox(numberCaptions[size_t(result.badLastNumber)]->text() +
                             QStringLiteral(": \"") + box->text() + what + Vals().NewLine +
                             QStringLiteral("Scrivere l'ultimo numero usato (0 se nessuno).") +
                             (note.isEmpty() ? QString() : Vals().NewLine + note),
                         plat::vbOKOnly | plat::vbExclamation);
        }
        if (asked) {
            const std::array<QString, 4> shown =
                LastNumberTextsAfterCancel(request.lastNumberTexts);
            for (size_t i = 0; i < 4; ++i)
                numberBoxes[i]->setText(shown[i]);
            // A raise whose numbers left empty were refused shows the number
            // kept.
            if (result.outcome == OpenDayOutcome::LastNumberGapCancelled)
                if (const DocumentKindFacts* facts = FactsAtStartBox(result.badLastNumber))
                    box->setText(QString::number(LastNumberOf(facts->counter)));
        }
        refuse();
        box->setFocus();
        SelectAllText(box);
        return false;
    }
    case OpenDayOutcome::YearAfterCurrent:
        Text3->setText(Vals().Today.toString(QStringLiteral("yyyy")));
        refuse();
        return false;
    case OpenDayOutcome::NotARealDate:
        Text1->setText(Vals().Today.toString(QStringLiteral("dd")));
        [[fallthrough]];
    default:
        for (const QString& message : result.messages)
            plat::MsgBox(message, plat::vbOKOnly | plat::vbExclamation);
        refuse();
        if (result.outcome == OpenDayOutcome::YearNotFourDigits) {
            Text3->setFocus();
            SelectAllText(Text3);
        }
        return false;
    }

    // The editor opens afresh on the new day.
    Vals().EditorOpen = kFalse;
    // The day list; selecting its first line opens the editor.
    prepareDayList();
    // A day of the year that cannot be read, or that carries a number past
    // its kind's highest, is named before any number is given.
    const QString problems = LedgerProblemsMessage(YearLedgerProblems(Day().YearFolder));
    if (!problems.isEmpty()) plat::MsgBox(problems, plat::vbOKOnly | plat::vbExclamation);
    return true;
}

void B_Inizio::prepareDayList() {
    Albero& list = TheDayList();
    SetDayListVisible(true);
    list.ListaVoci->hide();
    list.Titoli->hide();
    plat::DoEvents();

    list.ApplyListColours();
    list.Titoli->move(0, 0);
    list.Form_Resize();
    list.Titoli->update();
    list.ListaVoci->update();

    FillDayListHeader();
    Modes().ListsReloaded = kTrue;
    // The lists are drawn once, with the day in them and the editor open on
    // its row: every picture before that would be drawn over at once (a
    // maximum day's list costs more to draw than to load).
    for (QWidget* l : {static_cast<QWidget*>(list.Titoli), static_cast<QWidget*>(list.ListaVoci)})
        l->setUpdatesEnabled(false);
    // The day's rows are still being read on other threads (OpenDay): the
    // editor's window, which opens on them, is made meanwhile.
    if (!FormLoaded<Edita>()) MakeFormAhead<Edita>();
    LoadDayBook();
    plat::DoEvents();
    plat::DoEvents();
    list.Titoli->setCurrentRow(-1);
    list.Titoli->show();
    list.ListaVoci->show();
    list.ListaVoci->setCurrentRow(0);
    for (QWidget* l : {static_cast<QWidget*>(list.Titoli), static_cast<QWidget*>(list.ListaVoci)})
        l->setUpdatesEnabled(true);
}

void B_Inizio::Command1_Click() {
    StartVals().StartFormOpen = kFalse;
    EndProgram();
}

// ---------------------------------------------------------------------------
// Pictures and working copies

void B_Inizio::RotateStartFish() {
    for (size_t i = 0; i < 4; ++i) {
        if (FishShown[i] == -1) {
            FishShown[i] = 0;
            FishShown[(i + 1) % 4] = -1;
            break;
        }
    }
    Image1->setVisible(FishShown[0] != 0);
    Image6->setVisible(FishShown[1] != 0);
    Image7->setVisible(FishShown[2] != 0);
    Image8->setVisible(FishShown[3] != 0);
    for (size_t i = 0; i < 4; ++i) {
        WriteSettingFlag(Ini::StartFishShown[i], FishShown[i] == -1);
        plat::DoEvents();
    }
}

void B_Inizio::DeleteWorkingCopies() {
    const QString year = plat::Trim(Text3->text());
    // Only a year ever names the folder whose files are deleted.
    if (!IsYearText(year)) {
        plat::MsgBox(
            QStringLiteral("Anno non valido: \"") + year + QStringLiteral("\"") + Vals().NewLine +
                QStringLiteral("scrivere l'anno con quattro cifre, nessun file cancellato."),
            plat::vbOKOnly | plat::vbExclamation);
        return;
    }
    Vals().MsgAnswer =
        short(plat::MsgBox(QStringLiteral("Ok per cancellare tutti i .DAT del ") + year,
                           plat::vbOKCancel | plat::vbInformation | plat::vbDefaultButton2));
    if (Vals().MsgAnswer == plat::vbCancel) return;

    const QString folder = JoinPath(Paths().AppFolder, year);
    if (!plat::FolderExists(folder)) return;
    const QStringList files = plat::ListFolder(folder, QStringLiteral("*.dat"));
    File1->clear();
    File1->addItems(files);
    if (files.isEmpty()) return;

    int lastError = 0;
    for (const QString& name : files) {
        const QString path = JoinPath(folder, name);
        if (!plat::WriteLines(path, {QStringLiteral("file temporaneo da cancellare")}))
            lastError = 75;
        if (!plat::RemoveFile(path)) lastError = 75;
    }
    for (const QString& name : plat::ListFolder(folder, QStringLiteral("*.dat")))
        if (!plat::RemoveFile(JoinPath(folder, name))) lastError = 75;

    if (lastError == 0)
        plat::MsgBox(QStringLiteral("Tutto OK..."), plat::vbOKOnly | plat::vbInformation);
    else
        plat::MsgBox(QString::number(lastError) + Vals().NewLine + FileErrorDescription(lastError),
                     plat::vbOKOnly | plat::vbExclamation);
    UnloadStartForm();
    EndProgram();
}

// ---------------------------------------------------------------------------
// Maintenance commands and companion programs

void B_Inizio::Command11_Click() {
    Text1->setText(NextDayBoxText(Text1->text(), Combo1->currentIndex(), Text3->text()));
}

void B_Inizio::Command12_Click() {
    const QString previous = PreviousDayBoxText(Text1->text());
    if (previous != Text1->text()) Text1->setText(previous);
}

void B_Inizio::Command10_Click() {
    const QString nl = Vals().NewLine;
    const QString generator =
        Paths().ListGeneratorPath.isEmpty()
            ? JoinPath(Paths().AppFolder, QStringLiteral("Velmor_2020_Descri.exe"))
            : Paths().ListGeneratorPath;
    const QString name = FileNameOfPath(generator);
    if (plat::FindProgram(name).isEmpty()) {
        plat::MsgBox(generator + nl + QStringLiteral("non trovato.."),
                     plat::vbOKOnly | plat::vbExclamation);
        return;
    }
    plat::MsgBox(QStringLiteral("Questo programma viene chiuso e viene lanciato") + nl + generator,
                 plat::vbOKOnly | plat::vbInformation);
    plat::StartProgram(name);
    EndProgram();
}

void B_Inizio::Command13_Click() {
    const QString nl = Vals().NewLine;
    const QString question =
        QStringLiteral("OK per rinnovare le liste di:") + nl +
        QStringLiteral("Descrizioni Brusk,") + nl + QStringLiteral("Stato Fisico,") + nl +
        QStringLiteral("Pezzature,") + nl + QStringLiteral("Attrezzo di Pesca,") + nl +
        QStringLiteral("Zona Provenienza") + nl + QStringLiteral("Presentazione") + nl +
        QStringLiteral("Zona") + nl + nl +
        QStringLiteral("Queste liste non devono essere modificate (sono obbligatorie). Se sono "
                       "state modificate vanno ") +
        QStringLiteral("cancellate e rigenerate. ") +
        QStringLiteral("Pezzatura, Lavorazione, Prino Sbarco e Allergeni non sono obbligatori.");
    Vals().MsgAnswer = short(plat::MsgBox(question, plat::vbOKCancel | plat::vbInformation));
    if (Vals().MsgAnswer == plat::vbCancel) return;
    DeleteReferenceLists();
    plat::MsgBox(QStringLiteral("Le liste sono state cancellate. Il programma si chiude. Quando "
                                "riavviato rigenera le liste."),
                 plat::vbOKOnly | plat::vbInformation);
    EndProgram();
}

void B_Inizio::Command17_Click() {
    if (QWidget* window = hooks().monthlyKilosWindow()) plat::ShowModal(window);
}

void B_Inizio::Command6_Click() {
    const QString outside = OutsideConsignmentCheckProgram();
    if (!outside.isEmpty()) {
        RunHelperAndEnd(outside, QString());
        return;
    }
    if (!hooks().consignmentCheckWindow) {
        hooks().consignmentCheckWindow();
        return;
    }
    QWidget* frame = ChildFrame(this);
    frame->hide();
    if (QWidget* window = hooks().consignmentCheckWindow()) plat::ShowModal(window);
    frame->show();
    show();
}

void B_Inizio::Command4_Click() {
    Vals().MsgAnswer = short(plat::MsgBox(
        QStringLiteral("Questo programma cancella definitivamente i dati su disco fisso "
                       "rendendoli irrecuperabili ") +
            QStringLiteral("come richiesto dalla Legge sulla Privacy (richiede un certo tempo...)"),
        plat::vbOKCancel | plat::vbInformation | plat::vbDefaultButton2));
    if (Vals().MsgAnswer == plat::vbCancel) return;
    if (RunHelperAndEnd(QStringLiteral("Sbiancone.exe"), QString())) return;
    // The wiping program is missing: the program ends all the same.
    UnloadStartForm();
    EndProgram();
}

void B_Inizio::Command8_Click() {
    if (RunHelperAndEnd(QStringLiteral("Morsello.exe"), QString())) return;
    UnloadStartForm();
    EndProgram();
}

void B_Inizio::Command9_Click() {
    SetFormBusy(this, false);
    const QString nl = Vals().NewLine;
    const QString program = ConversionProgramName();
    Vals().MsgAnswer = short(
        plat::MsgBox(QStringLiteral("lancia ") + program + nl +
                         QStringLiteral("Travasino.exe è il programma di conversione per ZEPA"),
                     plat::vbOKCancel | plat::vbInformation));
    if (Vals().MsgAnswer == plat::vbCancel) {
        SetFormBusy(this, true);
        return;
    }
    // Only a plain file name in the program folder is ever started.
    if (plat::FindProgram(program).isEmpty()) {
        plat::MsgBox(JoinPath(Paths().AppFolder, program) + nl + QStringLiteral("non trovato"),
                     plat::vbOKOnly);
        SetFormBusy(this, true);
        return;
    }
    if (!RunHelperAndEnd(program, Firm().AgentCode)) SetFormBusy(this, true);
}

void B_Inizio::Command5_Click() {}

void B_Inizio::showLastNumbers() {
    // The boxes show the year's last numbers as its documents leave them
    // (the accounts' box after the scan of the year's day files).
    const QString lastAccount = ScanLastDayFile();
    QLineEdit* const numberBoxes[] = {Text2, Text4, Text5, Text6};
    for (const DocumentKindFacts& kind : DocumentKindTable()) {
        const QString number = kind.counter == NumberCounter::Consignment
                                   ? lastAccount
                                   : QString::number(LastNumberShown(kind.counter));
        numberBoxes[size_t(kind.startBox)]->setText(
            UnreadableCounterShown(kind.counter).value_or(number));
    }
}

void B_Inizio::Command18_Click() {
    Modes().TransferMode = QStringLiteral("COPIA_DA");
    TransferDay(TransferDirection::Import, TransferWording::Button, Text1->text(),
                Combo1->currentIndex(), Text3->text());
    // A day brought in counts at once: the boxes show what it moved.
    showLastNumbers();
}

void B_Inizio::Command7_Click() {
    Modes().TransferMode = QStringLiteral("COPIA_IN");
    TransferDay(TransferDirection::Export, TransferWording::Button, Text1->text(),
                Combo1->currentIndex(), Text3->text());
}

void B_Inizio::Command7_MouseDown(Qt::MouseButton button) {
    const bool left = button == Qt::LeftButton;
    Modes().TransferMode = left ? QStringLiteral("COPIA_IN") : QStringLiteral("COPIA_DA");
    Command7->setText(left ? QStringLiteral("copia in..") : QStringLiteral("copia da.."));
    TransferDay(left ? TransferDirection::Export : TransferDirection::Import,
                TransferWording::Mouse, Text1->text(), Combo1->currentIndex(), Text3->text());
    if (!left) showLastNumbers();
}

// ---------------------------------------------------------------------------

B_Inizio& TheStartForm() {
    const bool fresh = !FormLoaded<B_Inizio>();
    B_Inizio& form = TheForm<B_Inizio>();
    if (fresh) {
        PlaceInMainWindow(&form, true);
        form.Form_Load();
    }
    return form;
}

bool StartFormLoaded() {
    return FormLoaded<B_Inizio>();
}

void UnloadStartForm() {
    if (!FormLoaded<B_Inizio>()) return;
    // A day read ahead for the form and not opened goes with it.
    ForgetDayReadAhead();
    B_Inizio* form = FormSlot<B_Inizio>::instance.data();
    FormSlot<B_Inizio>::instance = nullptr;
    QWidget* frame = ChildFrame(form);
    frame->hide();
    frame->deleteLater();
}
