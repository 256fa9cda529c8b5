#include "invoices/ZFattureQUBEX.h"
#include "invoices/InvoiceWindowFlows.h"

#include "core/Files.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/WindowHelpers.h"
#include "invoices/DocumentListModes.h"
#include "invoices/InvoiceBatch.h"
#include "invoices/OperatorRecord.h"
#include "invoices/PageFiles.h"
#include "invoices/PageProgress.h"
#include "invoices/ZFatture.h"
#include "notes/NotesState.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "registries/RegistryWindows.h"
#include "settings/SettingsWindows.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/FormBusy.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The keys of Text8, Text3, Text6, Text4 and Text5, in that order; the
// three carrier lines Text7(0..2) are Ini::TransportCarrier 1..3.
constexpr const SettingDef* kTransportKeys[] = {
    &Ini::TransportReason, &Ini::TransportAppearance, &Ini::TransportMeans,
    &Ini::TransportCosts,  &Ini::TransportCostsVat,
};

} // namespace

int CaptionWidth(const QWidget* w) {
    // A button's size hint has a least width of its own; what must fit is
    // its text and margins.
    if (const auto* b = qobject_cast<const QPushButton*>(w))
        return b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) +
               2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    return w->sizeHint().width();
}

void ShowCaptionWhole(QWidget* w) {
    QFont font = w->font();
    while (CaptionWidth(w) > w->width() && font.pointSizeF() > 7.0) {
        font.setPointSizeF(std::max(7.0, font.pointSizeF() - 0.5));
        w->setFont(font);
    }
}

int OperatorInvoiceListHeight(int clientHeight) {
    constexpr int kTitle = 240, kCreditNotes = 660, kButton = 405, kGap = 120;
    const int height = clientHeight - (kPanelHeightTwips + kTitle + kCreditNotes + kButton + kGap);
    return height < 0 ? -1 : height;
}

QString OperatorHelpText() {
    // How to number and correct the documents reads as in the invoice
    // window, whose help begins with those six lines.
    QStringList lines = InvoiceHelpText().split(CRLF).mid(0, 6);
    lines << QStringLiteral("- per ordinare la lista usare i 3 bottoni a destra") << QString()
          << QStringLiteral("La stampa avviene in verticale ed in formato A4, una fattura per "
                            "pagina (o più pagine).")
          << QStringLiteral("Non memorizza il vettore e le spese.") << QString()
          << QStringLiteral(
                 "Si consiglia di usare una stampante virtuale PDF ottenendo così dei file ") +
                 QStringLiteral("molto facili da inviare per e_mail.")
          << QString()
          << QStringLiteral("Consente di emettere fatture ai Ristoranti") +
                 QStringLiteral(
                     "I Clienti Ristoranti non entrano nella lista trasmessa alla banca.");
    return lines.join(CRLF);
}

QString OperatorPrintHelpText() {
    return QStringList{
        QStringLiteral("per la stampa:"),
        QStringLiteral(
            "Per stampare una sinfola fattura o una nota di credito fare doppio click sulla "
            "lista."),
        QStringLiteral(
            "Per stampare tutte le fatture o le note di credito spuntare il check box Tutte "
            "e avviare ") +
            QStringLiteral("la stampa con il bottene Stampa.") +
            QStringLiteral("Non ci sono formati da scegliere.")}
        .join(CRLF);
}

ZFattureQUBEX::ZFattureQUBEX() {
    setObjectName(QStringLiteral("ZFattureQUBEX"));
    build();
    SetCarrierReceiver(CarrierPickTarget::OperatorInvoice, [this](const QStringList& carrier) {
        for (int k = 0; k < 3; ++k)
            Text7[k]->setText(carrier.value(k));
    });
}

ZFattureQUBEX::~ZFattureQUBEX() {
    SetCarrierReceiver(CarrierPickTarget::OperatorInvoice, {});
}

void ZFattureQUBEX::build() {
    buildMenuBar();
    // Showing the invoice folder, the report and the excluded customers is
    // the invoice window's business: here the menus exist but stay hidden.
    MenuMostra->menuAction()->setVisible(false);
    MenuEsclusi->setVisible(false);
    MenuAV = Named(new QAction(QStringLiteral("Anagrafica_Vettori"), menuBar), "MenuAV");
    menuBar->insertAction(menuaiuto1->menuAction(), MenuAV);

    // Everything below the menu bar lies on the client area, placed in
    // twips as the window was drawn; the bottom panel holds the document
    // boxes, the batch commands and the transport block.
    Client = Named(new QWidget(this), "Client");
    Picture1 = Named(new QWidget(Client), "Picture1");
    ListaTitolo = Named(new QListWidget(Client), "ListaTitolo");
    ListNA = Named(new QListWidget(Client), "ListNA");
    MList2 = Named(new QListWidget(Client), "MList2");
    placeTwips(ListaTitolo, 60, 60, 7755, 240);
    placeTwips(ListNA, 60, 300, 7755, 660);
    placeTwips(MList2, 60, 990, 7755, 2970);

    Command1 = CommandButton(Client, "Command1", QStringLiteral("Ordina per Codice"));
    Command5 = CommandButton(Client, "Command5", QStringLiteral("Ordina per Nome Cliente"));
    Command4 = CommandButton(Client, "Command4", QStringLiteral("Ordina per Numero Fattura"));
    Command7 = CommandButton(Client, "Command7", QStringLiteral("Seleziona Alfanumerici"));
    Command8 = CommandButton(Client, "Command8", QStringLiteral("Seleziona Ristoranti"));
    placeAllTwips({{Command1, 8160, 360, 2355, 405},
                   {Command5, 8160, 810, 2355, 405},
                   {Command4, 8160, 1260, 2355, 405},
                   {Command7, 8160, 1800, 2355, 405},
                   {Command8, 8160, 2250, 2355, 405}});

    QWidget* panel = Picture1;
    const char* label1Names[] = {"Label1_0", "Label1_1", "Label1_2", "Label1_3"};
    const char* label1Texts[] = {"Destinatario", "data", "riferimento DDT", "numero fattura"};
    for (int k = 0; k < 4; ++k)
        Label1[k] = Named(new QLabel(QLatin1String(label1Texts[k]), panel), label1Names[k]);
    const char* text1Names[] = {"Text1_0", "Text1_1", "Text1_2", "Text1_3"};
    for (int k = 0; k < 4; ++k)
        Text1[k] = Named(new QLineEdit(panel), text1Names[k]);
    Text2 = Named(new QLineEdit(panel), "Text2");
    auto* cityCaption = Named(new QLabel(QStringLiteral("Città"), panel), "LabelCitta");
    cityCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The boxes end before the correction buttons (from 5730 twips); "data"
    // is the caption of the date box, the city box has its own.
    placeAllTwips({{Label1[1], 270, 150, 1100, 270},
                   {Text1[0], 1440, 150, 1260, 270},
                   {cityCaption, 2760, 150, 540, 270},
                   {Text2, 3360, 150, 2310, 270},
                   {Label1[0], 270, 450, 1100, 270},
                   {Text1[1], 1440, 450, 4230, 270},
                   {Label1[3], 210, 750, 1200, 270},
                   {Text1[3], 1440, 720, 1695, 270},
                   {Label1[2], 240, 1020, 1200, 270},
                   {Text1[2], 1440, 990, 4230, 270}});
    ModificaFAT = CommandButton(panel, "ModificaFAT", QStringLiteral("Modifica FAT"));
    ModificaNA = CommandButton(panel, "ModificaNA", QStringLiteral("Modifica NA"));
    // The captions left of the boxes end where the boxes begin, so that the
    // longest ("riferimento DDT", "numero fattura") has room.
    for (QLabel* l : Label1) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(plat::TwipsToPixels(15), l->y(), plat::TwipsToPixels(1410), l->height());
    }
    // The two buttons take the room up to the transport block.
    for (QPushButton* b : {ModificaFAT, ModificaNA}) {
        b->setStyleSheet(QStringLiteral("text-align: center"));
        placeTwips(b, 5730, 360, 1170, 915);
    }
    // "Tutte" has room for the credit notes' caption "Stampa Tutte le N.di
    // Acc." it takes later.
    Tutte = Named(new QCheckBox(QStringLiteral("Tutte"), panel), "Tutte");
    placeTwips(Tutte, 60, 1350, 2760, 405);
    Combo2 = Named(new QComboBox(panel), "Combo2");
    placeTwips(Combo2, 2880, 1350, 1245, 315);
    Command3 = CommandButton(panel, "Command3", QStringLiteral("Stampa Fat+Na"));
    placeTwips(Command3, 4185, 1290, 1500, 525);
    Command2 = CommandButton(panel, "Command2", QStringLiteral("&Chiudi"));
    placeTwips(Command2, 5745, 1290, 930, 525);
    Label3 = Named(new QLabel(panel), "Label3");
    placeTwips(Label3, 270, 2100, 6765, 285);

    Label4 = Named(new QLabel(QStringLiteral("Causale del trasporto"), panel), "Label4");
    Text8 = Named(new QLineEdit(panel), "Text8");
    Label6 = Named(new QLabel(QStringLiteral("Aspetto esteriore dei beni"), panel), "Label6");
    Text3 = Named(new QLineEdit(panel), "Text3");
    Label8 = Named(new QLabel(QStringLiteral("Spese e  IVA spese"), panel), "Label8");
    Text4 = Named(new QLineEdit(panel), "Text4");
    Text5 = Named(new QLineEdit(panel), "Text5");
    Label2 = Named(new QLabel(QStringLiteral("%"), panel), "Label2");
    Label5 = Named(new QLabel(QStringLiteral("Trasporto a mezzo"), panel), "Label5");
    Text6 = Named(new QLineEdit(panel), "Text6");
    Label7 = Named(new QLabel(QStringLiteral("Incaricato del trasporto"), panel), "Label7");
    Command9 = CommandButton(panel, "Command9", QStringLiteral(">>"));
    Command6 = CommandButton(panel, "Command6", QStringLiteral("Scegli..."));
    const char* text7Names[] = {"Text7_0", "Text7_1", "Text7_2"};
    for (int k = 0; k < 3; ++k)
        Text7[k] = Named(new QLineEdit(panel), text7Names[k]);
    // Rows 270 twips apart, each as high, so that none runs into the next.
    placeAllTwips({{Label4, 6960, 0, 2300, 270},
                   {Text8, 9300, 0, 1815, 270},
                   {Label6, 6960, 270, 2300, 270},
                   {Text3, 9300, 270, 1815, 270},
                   {Label8, 6960, 570, 1850, 270},
                   {Text4, 8850, 540, 1245, 270},
                   {Text5, 10110, 540, 705, 270},
                   {Label2, 10845, 570, 200, 240},
                   {Label5, 6960, 870, 1850, 270},
                   {Text6, 8850, 810, 2265, 270},
                   {Label7, 6960, 1200, 2200, 270},
                   {Command9, 9210, 1200, 465, 270},
                   {Command6, 9750, 1200, 1395, 270}});
    for (int k = 0; k < 3; ++k)
        placeTwips(Text7[k], 7140, 1530 + 270 * k, 3855, 270);
    Text5->setToolTip(QStringLiteral("Aliquota IVA applicata alle spese"));
    Text8->setToolTip(QStringLiteral("Doppio click per Vendita"));
    for (QLineEdit* box : {Text8, Text3, Text6})
        box->installEventFilter(this);
    for (QWidget* w :
         {static_cast<QWidget*>(Tutte), static_cast<QWidget*>(Command2), Picture1, Client}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    setUpDocumentControls();

    // A caption that does not fit its place in this system's font is drawn
    // smaller rather than cut. "numero fattura" is the longer of the two
    // texts its label shows.
    for (QWidget* area : {Picture1, Client})
        for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w) ||
                qobject_cast<QCheckBox*>(w))
                ShowCaptionWhole(w);
    setFixedWidth(plat::TwipsToPixels(kOperatorWindowWidthTwips));
    resize(width(), plat::TwipsToPixels(6705) + menuBar->sizeHint().height());
    Form_Resize();

    connect(Command1, &QPushButton::clicked, this, [this] { SortDocumentLists(EntryField::Code); });
    connect(Command5, &QPushButton::clicked, this, [this] { SortDocumentLists(EntryField::Name); });
    connect(Command4, &QPushButton::clicked, this,
            [this] { SortDocumentLists(EntryField::Number); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command9, &QPushButton::clicked, this, [] { ShowCarrierList(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(MenuAV, &QAction::triggered, this, [] { ShowCarrierList(); });
    connect(MenuAiuto, &QAction::triggered, this,
            [] { plat::MsgBox(OperatorHelpText(), plat::vbInformation); });
    connect(MenuAiuto2, &QAction::triggered, this,
            [] { plat::MsgBox(OperatorPrintHelpText(), plat::vbInformation); });
}

void ZFattureQUBEX::placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(plat::TwipsToPixels(left), plat::TwipsToPixels(top), plat::TwipsToPixels(width),
                   plat::TwipsToPixels(height));
}

void ZFattureQUBEX::placeAllTwips(std::initializer_list<TwipsPlace> places) {
    for (const TwipsPlace& p : places)
        placeTwips(p.widget, p.left, p.top, p.width, p.height);
}

void ZFattureQUBEX::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    Form_Resize();
}

void ZFattureQUBEX::Form_Resize() {
    if (!Client) return;
    if (width() != plat::TwipsToPixels(kOperatorWindowWidthTwips))
        setFixedWidth(plat::TwipsToPixels(kOperatorWindowWidthTwips));
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    const int clientHeight = std::max(0, height() - menuHeight);
    Client->setGeometry(0, menuHeight, width(), clientHeight);
    // The bottom panel stays at the bottom of the client area.
    const int panelHeight = plat::TwipsToPixels(kPanelHeightTwips);
    Picture1->setGeometry(0, clientHeight - panelHeight, width(), panelHeight);
    if (isMinimized()) return;
    const int list = OperatorInvoiceListHeight(plat::PixelsToTwips(clientHeight));
    if (list >= 0) MList2->resize(MList2->width(), plat::TwipsToPixels(list));
}

bool ZFattureQUBEX::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Text8)
            Text8->setText(QStringLiteral("Vendita"));
        else if (watched == Text3)
            Text3->setText(QStringLiteral("Casse"));
        else if (watched == Text6)
            Text6->setText(QStringLiteral("Vettore"));
    } else if (event->type() == QEvent::MouseMove) {
        // Moves only: a window that opens under a pointer standing still
        // shows the line of its list.
        if (watched == Tutte)
            Label3->setText(QStringLiteral("Stampa tutte le fatture (o NA)"));
        else if (watched == Command2 || watched == Picture1 || watched == Client)
            Label3->clear();
    }
    return InvoiceWindowBase::eventFilter(watched, event);
}

void ZFattureQUBEX::LoadTransportDefaults() {
    QLineEdit* boxes[] = {Text8, Text3, Text6, Text4, Text5};
    for (int k = 0; k < 5; ++k)
        boxes[k]->setText(ReadSettingTextOrDefault(*kTransportKeys[k]));
    for (int n = 1; n <= 3; ++n)
        Text7[size_t(n - 1)]->setText(ReadSettingTextOrDefault(Ini::TransportCarrier, n));
}

bool ZFattureQUBEX::ReadTransportBlock(TransportBlock* block) {
    QString problem;
    if (!ReadTransportCosts(Text4->text(), Text5->text(), ConfiguredVatRates(), &block->Costs,
                            &block->VatRate, &problem)) {
        plat::MsgBox(problem, plat::vbExclamation);
        return false;
    }
    block->Reason = Text8->text();
    block->Appearance = Text3->text();
    block->Means = Text6->text();
    for (int k = 0; k < 3; ++k)
        block->Carrier[k] = Text7[k]->text();
    return true;
}

bool ZFattureQUBEX::readJob() {
    job_ = {};
    if (!ReadTransportBlock(&job_.Transport)) return false;
    job_.Copies = Combo2->currentIndex() + 1;
    job_.WriteRecords = Settings().QuorReport == kTrue;
    job_.Window = this;
    return true;
}

bool ZFattureQUBEX::Form_Load() {
    LoadTransportDefaults();
    if (!loadEntries()) return false;
    // The customers flagged as excluded get no invoice here, as in the
    // invoice window: they are not listed, numbered, printed or recorded.
    if (MList2->count() > 0) {
        FilterExcludedEntries(InvoiceEntries, Data().Customers, false);
        fillList(MList2, InvoiceEntries);
    }
    showLoadedEntries();
    return true;
}

bool ZFattureQUBEX::writeWindowSettings() {
    // The place is kept like the window's other boxes.
    Settings().ConsignmentCity = Text2->text().trimmed();
    bool written = WriteSettingText(Ini::ConsignmentCity, Settings().ConsignmentCity);
    QLineEdit* boxes[] = {Text8, Text3, Text6, Text4, Text5};
    for (int k = 0; k < 5; ++k) {
        written &= WriteSettingText(*kTransportKeys[k], boxes[k]->text());
        plat::DoEvents();
    }
    for (int n = 1; n <= 3; ++n) {
        written &= WriteSettingText(Ini::TransportCarrier, n, Text7[size_t(n - 1)]->text());
        plat::DoEvents();
    }
    return written;
}

int ZFattureQUBEX::singlePrintOrientation() const {
    return plat::vbPRORPortrait;
}

void ZFattureQUBEX::printOneDocument(DocumentKind kind, const TextTable& entries,
                                     const QString& code) {
    const bool invoice = kind == DocumentKind::Invoice;
    OperatorPrintJob j = job_;
    // The box and the printer take the print's choice once its last
    // question (a customer's details, the register) is answered.
    j.issued = [this] {
        Tutte->setChecked(false);
        plat::CurrentPrinter().setOrientation(plat::vbPRORPortrait);
    };
    std::optional<ScopedProgressCaption> progress(std::in_place, this);
    const QStringList problems =
        PrintOneOperatorDocument(Data().DayBookTable, entries, code, kind, j, &outcomes_);
    progress.reset(); // the print is over: the caption says so no more
    if (!problems.isEmpty()) plat::MsgBox(problems.join(CRLF), plat::vbExclamation);
    // The list stays on the document just printed, found by its customer,
    // and the boxes show it: the agent goes on from there.
    if (const int row = EntryOfCustomer(entries, code); row > 0)
        (invoice ? MList2 : ListNA)->setCurrentRow(row - 1);
    if (invoice)
        ShowInvoiceMode();
    else
        ShowCreditNoteMode();
}

void ZFattureQUBEX::printRun() {
    OperatorPrintJob j = job_;
    const QString ask =
        QStringList{PrinterOrientationText(),
                    QString(),
                    QStringLiteral("Stampa tutte le fatture e note di accredito personalizzate "),
                    QStringLiteral("la stampa avviene nell'ordine che si vede in lista."),
                    OrientationHint(plat::vbPRORPortrait),
                    RunDocumentsText(InvoiceEntries, CreditNoteEntries),
                    QString(),
                    QStringLiteral("i dati devono essere giusti."),
                    QStringLiteral("OK per continuare...")}
            .join(CRLF);
    if (plat::MsgBox(ask, plat::vbOKCancel + plat::vbInformation) != plat::vbOK) return;
    // The printer turns once the run's last question is answered.
    j.issued = [] { plat::CurrentPrinter().setOrientation(plat::vbPRORPortrait); };
    SetFormBusy(this, false);
    setWindowTitle(QStringLiteral("Controlo numerazione...."));
    const QStringList problems =
        RunOperatorBatch(Data().DayBookTable, InvoiceEntries, CreditNoteEntries, j, &outcomes_,
                         [](const QString& text) { plat::MsgBox(text, plat::vbExclamation); });
    SetFormBusy(this, true);
    Data().DayBookChanged = true;
    setWindowTitle(QStringLiteral("Fatturazione"));
    if (!problems.isEmpty()) {
        plat::MsgBox(QStringLiteral("Non tutto è stato fatto:") + CRLF + problems.join(CRLF),
                     plat::vbExclamation);
        return;
    }
    plat::MsgBox(QStringLiteral("quanto richiesto è stato fatto...."), plat::vbInformation);
}

void ZFattureQUBEX::Command7_Click() {
    DropDigitCodeEntries();
}

void ZFattureQUBEX::DropDigitCodeEntries() {
    RemoveDigitCodeEntries(CreditNoteEntries);
    RemoveDigitCodeEntries(InvoiceEntries);
    showEntries();
}

void ZFattureQUBEX::Command8_Click() {
    KeepRestaurantEntries();
}

void ZFattureQUBEX::KeepRestaurantEntries() {
    if (MList2->count() == 0) return;
    FilterRestaurantEntries(InvoiceEntries, Data().Customers);
    showEntries();
}

void ZFattureQUBEX::showEntries() {
    fillList(ListNA, CreditNoteEntries);
    fillList(MList2, InvoiceEntries);
    for (QListWidget* list : {ListNA, MList2})
        if (list->count() > 0) {
            const QSignalBlocker block(list);
            list->setCurrentRow(0);
        }
    // The boxes follow the active list's new selection, and only the active
    // list keeps one.
    if (InvoiceMode)
        ShowInvoiceMode();
    else
        ShowCreditNoteMode();
}

void ZFattureQUBEX::Command6_Click() {
    ChooseCarrier();
}

void ZFattureQUBEX::ChooseCarrier() {
    Modes().CarrierPickForSanitaryDoc = kFalse;
    Text6->setText(QStringLiteral("Vettore"));
    ShowCarrierList();
}

void ZFattureQUBEX::showAfterNumberingAll() {
    // Once both lists are numbered this window shows the credit notes, when
    // there are any.
    MList2->setCurrentRow(0);
    if (ListNA->count() > 0)
        ShowCreditNoteMode();
    else
        ShowInvoiceMode();
}

void ShowOperatorInvoiceWindow() {
    // The restaurant preference stays as the agent set it: the window reads
    // none of it, and turning it on here would have the next "Applica" of the
    // preferences save it without the agent asking.
    ZFattureQUBEX& w = TheForm<ZFattureQUBEX>();
    if (w.Form_Load()) plat::ShowModal(&w);
    UnloadForm<ZFattureQUBEX>();
}
