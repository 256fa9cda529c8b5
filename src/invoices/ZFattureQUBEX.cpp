#include "invoices/ZFattureQUBEX.h"

#include "core/Files.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/WindowHelpers.h"
#include "invoices/PageFiles.h"
#include "invoices/TransactionFile.h"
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
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString CRLF = QStringLiteral("\r\n");

struct TransportKey {
    const char* key;
    const char* defaultValue;
};
// Text8, Text3, Text6, Text4, Text5, Text7(0..2), in that order.
constexpr TransportKey kTransportKeys[] = {
    {"Causale", "Vendita"}, {"Aspetto", "Casse"}, {"Mezzo", "Vettore"},     {"Spese", "0"},
    {"SpeseIVA", "22%"},    {"Vettore_1", "-"},   {"Vettore_2", "-"},       {"Vettore_3", "-"},
};

template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* b = named(new QPushButton(caption), name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString ReadIniString(const QString& key, const QString& defaultValue) {
    const QString value =
        plat::GetPrivateProfileString(Vals().SettingsSection, key, QString(), 128, Paths().SettingsFilePath);
    return value.trimmed().isEmpty() ? defaultValue : value;
}

ZFattureQUBEX::ZFattureQUBEX() {
    setObjectName(QStringLiteral("ZFattureQUBEX"));
    KeyPreview = true;
    build();
    SetCarrierReceiver(CarrierPickTarget::OperatorInvoice, [this](const QStringList& carrier) {
        for (int k = 0; k < 3; ++k) Text7[k]->setText(carrier.value(k));
    });
}

ZFattureQUBEX::~ZFattureQUBEX() {
    SetCarrierReceiver(CarrierPickTarget::OperatorInvoice, {});
}

void ZFattureQUBEX::build() {
    menuBar = named(new QMenuBar(this), "menuBar");
    MenuMenu = named(menuBar->addMenu(QStringLiteral("&Menu")), "MenuMenu");
    MenuPreferenza = named(MenuMenu->addAction(QStringLiteral("Preferenze")), "MenuPreferenza");
    MenuStampante = named(MenuMenu->addAction(QStringLiteral("Stampante")), "MenuStampante");
    MenuModifica = named(menuBar->addMenu(QStringLiteral("ModificaDDT")), "MenuModifica");
    MenuAggiungiDataDDT =
        named(MenuModifica->addAction(QStringLiteral("Aggiungi la data al DDT ")), "MenuAggiungiDataDDT");
    MenuTogliDataDDT = named(MenuModifica->addAction(QStringLiteral("Togli la data al DDT ")), "MenuTogliDataDDT");
    MenuNum = named(menuBar->addMenu(QStringLiteral("Numerazione")), "MenuNum");
    MenuNumeraTutto = named(MenuNum->addAction(QStringLiteral("Numera Tutto")), "MenuNumeraTutto");
    MenuNumAuto = named(MenuNum->addAction(QStringLiteral("Numerasolo Fatture")), "MenuNumAuto");
    MenuAutoNA = named(MenuNum->addAction(QStringLiteral("Numera solo Note di Credito")), "MenuAutoNA");
    MenuZepa2 = named(MenuNum->addAction(QStringLiteral("Annulla Numerazione")), "MenuZepa2");
    MenuAV = named(menuBar->addAction(QStringLiteral("Anagrafica_Vettori")), "MenuAV");
    menuaiuto1 = named(menuBar->addMenu(QStringLiteral("Aiuto")), "menuaiuto1");
    MenuAiuto = named(menuaiuto1->addAction(QStringLiteral("Istruzioni")), "MenuAiuto");
    MenuAiuto2 = named(menuaiuto1->addAction(QStringLiteral("Istruzioni Stampa")), "MenuAiuto2");

    ListaTitolo = named(new QListWidget, "ListaTitolo");
    MList2 = named(new QListWidget, "MList2");
    ListNA = named(new QListWidget, "ListNA");
    QFont mono(plat::PrinterFontFamily(QStringLiteral("Courier New")), 8);
    for (QListWidget* l : {ListaTitolo, MList2, ListNA}) l->setFont(mono);
    ListaTitolo->setMaximumHeight(22);
    ListNA->setMaximumHeight(90);
    ListNA->setStyleSheet(QStringLiteral("color: rgb(255,0,0)"));
    const char* text1Names[] = {"Text1_0", "Text1_1", "Text1_2", "Text1_3"};
    for (int k = 0; k < 4; ++k) Text1[k] = named(new QLineEdit, text1Names[k]);
    Text2 = named(new QLineEdit, "Text2");
    Text8 = named(new QLineEdit, "Text8");
    Text3 = named(new QLineEdit, "Text3");
    Text6 = named(new QLineEdit, "Text6");
    Text4 = named(new QLineEdit, "Text4");
    Text5 = named(new QLineEdit, "Text5");
    const char* text7Names[] = {"Text7_0", "Text7_1", "Text7_2"};
    for (int k = 0; k < 3; ++k) Text7[k] = named(new QLineEdit, text7Names[k]);
    Label3 = named(new QLabel, "Label3");
    Tutte = named(new QCheckBox(QStringLiteral("Tutte")), "Tutte");
    Combo2 = named(new QComboBox, "Combo2");
    Command1 = button("Command1", QStringLiteral("Ordina per Codice"));
    Command4 = button("Command4", QStringLiteral("Ordina per Numero"));
    Command5 = button("Command5", QStringLiteral("Ordina per DDT"));
    Command3 = button("Command3", QStringLiteral("Stampa Fat+Na"));
    Command6 = button("Command6", QStringLiteral("Scegli..."));
    Command7 = button("Command7", QStringLiteral("Seleziona Alfanumerici"));
    Command8 = button("Command8", QStringLiteral("Seleziona Ristoranti"));
    Command2 = button("Command2", QStringLiteral("Chiudi"));
    ModificaFAT = button("ModificaFAT", QStringLiteral("Modifica FAT"));
    ModificaNA = button("ModificaNA", QStringLiteral("Modifica NA"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Data")), 0, 0);
    grid->addWidget(Text1[0], 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cliente")), 1, 0);
    grid->addWidget(Text1[1], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("DDT")), 2, 0);
    grid->addWidget(Text1[2], 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Numero")), 3, 0);
    grid->addWidget(Text1[3], 3, 1);
    grid->addWidget(ModificaFAT, 4, 0);
    grid->addWidget(ModificaNA, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Luogo")), 5, 0);
    grid->addWidget(Text2, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Causale")), 0, 2);
    grid->addWidget(Text8, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Aspetto")), 1, 2);
    grid->addWidget(Text3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Mezzo")), 2, 2);
    grid->addWidget(Text6, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Spese")), 3, 2);
    grid->addWidget(Text4, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("IVA Spese")), 4, 2);
    grid->addWidget(Text5, 4, 3);
    grid->addWidget(Command6, 5, 2);
    for (int k = 0; k < 3; ++k) grid->addWidget(Text7[k], k, 4);
    grid->addWidget(Tutte, 3, 4);
    grid->addWidget(Combo2, 4, 4);
    grid->addWidget(Command3, 5, 4);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command4, Command5, Command7, Command8, Command2}) buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->setMenuBar(menuBar);
    v->addWidget(ListaTitolo);
    v->addWidget(ListNA);
    v->addWidget(MList2, 1);
    v->addLayout(grid);
    v->addLayout(buttons);
    v->addWidget(Label3);
    resize(774, 447);

    connect(MList2, &QListWidget::currentRowChanged, this, [this] { if (InvoiceMode) MList2_Click(); });
    connect(ListNA, &QListWidget::currentRowChanged, this, [this] { ListNA_Click(); });
    connect(MList2, &QListWidget::itemPressed, this, [this] { ShowInvoiceMode(); });
    connect(ListNA, &QListWidget::itemPressed, this, [this] { ShowCreditNoteMode(); });
    connect(MList2, &QListWidget::itemDoubleClicked, this, [this] { MList2_DblClick(); });
    connect(ListNA, &QListWidget::itemDoubleClicked, this, [this] { ListNA_DblClick(); });
    connect(Command1, &QPushButton::clicked, this, [this] { SortDocumentLists(EntryField::Code); });
    connect(Command4, &QPushButton::clicked, this, [this] { SortDocumentLists(EntryField::Number); });
    connect(Command5, &QPushButton::clicked, this, [this] { SortDocumentLists(EntryField::Reference); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    connect(ModificaFAT, &QPushButton::clicked, this, [this] { ModificaFAT_Click(); });
    connect(ModificaNA, &QPushButton::clicked, this, [this] { ModificaNA_Click(); });
    connect(MenuNumAuto, &QAction::triggered, this, [this] { MenuNumAuto_Click(); });
    connect(MenuAutoNA, &QAction::triggered, this, [this] { MenuAutoNA_Click(); });
    connect(MenuNumeraTutto, &QAction::triggered, this, [this] {
        SortDocumentLists(EntryField::Code);
        MenuNumAuto_Click();
        MenuAutoNA_Click();
    });
    connect(MenuZepa2, &QAction::triggered, this, [this] { MenuZepa2_Click(); });
    connect(MenuAggiungiDataDDT, &QAction::triggered, this, [this] {
        AddDateToReferences(InvoiceEntries, Day().DayDateText);
        fill(MList2, InvoiceEntries);
    });
    connect(MenuTogliDataDDT, &QAction::triggered, this, [this] {
        RemoveDateFromReferences(InvoiceEntries);
        fill(MList2, InvoiceEntries);
    });
    connect(MenuStampante, &QAction::triggered, this, [] { ChoosePrinter(QStringLiteral("stampante")); });
    connect(MenuAV, &QAction::triggered, this, [] { ShowCarrierList(); });
    connect(Tutte, &QCheckBox::toggled, this, [this] { Label3->setText(QStringLiteral("Stampa tutte le fatture (o NA)")); });
}

void ZFattureQUBEX::LoadTransportDefaults() {
    QLineEdit* boxes[] = {Text8, Text3, Text6, Text4, Text5, Text7[0], Text7[1], Text7[2]};
    for (int k = 0; k < 8; ++k)
        boxes[k]->setText(ReadIniString(QLatin1String(kTransportKeys[k].key),
                                        QLatin1String(kTransportKeys[k].defaultValue)));
}

bool ZFattureQUBEX::ReadTransportBlock(TransportBlock* block) {
    QString problem;
    if (!ReadTransportCosts(Text4->text(), Text5->text(), ConfiguredVatRates(), &block->Costs, &block->VatRate,
                            &problem)) {
        plat::MsgBox(problem, plat::vbExclamation);
        return false;
    }
    block->Reason = Text8->text();
    block->Appearance = Text3->text();
    block->Means = Text6->text();
    for (int k = 0; k < 3; ++k) block->Carrier[k] = Text7[k]->text();
    return true;
}

OperatorPrintJob ZFattureQUBEX::job(bool* ok) {
    OperatorPrintJob j;
    *ok = ReadTransportBlock(&j.Transport);
    j.Copies = Combo2->currentIndex() + 1;
    j.WriteRecords = Settings().QuorReport == kTrue;
    j.Window = this;
    return j;
}

bool ZFattureQUBEX::Form_Load() {
    CenterForm(this);
    Tutte->setChecked(false);
    LoadTransportDefaults();
    Text2->setText(Settings().ConsignmentCity);
    ListaTitolo->clear();
    ListaTitolo->addItem(DocumentListHeader());
    ListaTitolo->setEnabled(false);
    Combo2->clear();
    Combo2->addItems({QStringLiteral("1 copia"), QStringLiteral("2 copie"), QStringLiteral("3 copie")});
    Combo2->setCurrentIndex(0);
    Text1[1]->setEnabled(false);

    SortDayBook(DayField::CustomerName, false);
    InvoiceEntries = BuildDocumentEntries(Data().DayBookTable, DocumentKind::Invoice);
    CreditNoteEntries = BuildDocumentEntries(Data().DayBookTable, DocumentKind::CreditNote);
    fill(MList2, InvoiceEntries);
    fill(ListNA, CreditNoteEntries);
    if (MList2->count() == 0 && ListNA->count() == 0) {
        plat::MsgBox(QStringLiteral(" nulla da fare...."), plat::vbInformation);
        Form_Unload();
        return false;
    }
    Text1[0]->setText(Day().DayDateText);
    Text1[0]->setEnabled(false);
    if (MList2->count() > 0) ShowInvoiceMode();
    else ShowCreditNoteMode();

    // Opening the invoices makes the day's market export out of date.
    if (!StartVals().TransmissionFolder.isEmpty()) {
        const QString exportFile = JoinPath(StartVals().TransmissionFolder, Day().DayKey + QStringLiteral(".txt"));
        if (plat::FileExists(exportFile)) QFile::remove(plat::ResolvePath(exportFile));
    }
    SortDocumentLists(EntryField::Reference);
    SortDocumentLists(EntryField::Number);
    return true;
}

void ZFattureQUBEX::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    SetFormBusy(this, false);
    SortDocumentLists(EntryField::Number);
    Numbers().LastInvoiceNumber = LastInvoiceNumberOnClose(InvoiceEntries, Numbers().LastInvoiceNumber);
    const bool numbersSaved = SaveLastNumbers();
    SortDayBook(DayField::CustomerCode, false);
    WriteBackAllDocumentEntries(Data().DayBookTable, InvoiceEntries, CreditNoteEntries);
    RenumberDayBook(true);
    bool written = WriteSetting(QStringLiteral("CittaCV"), Settings().ConsignmentCity);
    QLineEdit* boxes[] = {Text8, Text3, Text6, Text4, Text5, Text7[0], Text7[1], Text7[2]};
    for (int k = 0; k < 8; ++k) {
        written &= WriteSetting(QLatin1String(kTransportKeys[k].key), boxes[k]->text());
        plat::DoEvents();
    }
    if (!written || !numbersSaved)
        plat::MsgBox(QStringLiteral("Le impostazioni della finestra non sono state salvate."), plat::vbExclamation);
    plat::MsgBox(QStringLiteral("Per salvare i numeri di fattura ") + CRLF +
                     QStringLiteral("salvare i dati prima di chiudere il programma."),
                 plat::vbInformation);
    SetFormBusy(this, true);
}

void ZFattureQUBEX::Form_QueryUnload(bool& cancel) {
    cancel = false;
    Form_Unload();
}

bool ZFattureQUBEX::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        close();
        return true;
    }
    const int n = MList2->count();
    if (keyCode == plat::vbKeyF8) {
        MList2->setFocus();
        ShowInvoiceMode();
        if (n > 0) MList2->setCurrentRow(MList2->currentRow() >= 1 ? MList2->currentRow() - 1 : n - 1);
        return true;
    }
    if (keyCode == plat::vbKeyF9) {
        if (n > 0) MList2->setCurrentRow(MList2->currentRow() >= 0 && MList2->currentRow() < n - 1
                                             ? MList2->currentRow() + 1
                                             : 0);
        return true;
    }
    return false;
}

void ZFattureQUBEX::fill(QListWidget* list, const TextTable& entries) {
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(DocumentListLines(entries));
    if (list->count() > 0) list->setCurrentRow(0);
}

void ZFattureQUBEX::SortDocumentLists(int column) {
    SortEntries(InvoiceEntries, column);
    SortEntries(CreditNoteEntries, column);
    fill(MList2, InvoiceEntries);
    fill(ListNA, CreditNoteEntries);
    if (InvoiceMode) MList2_Click();
    else ListNA_Click();
}

void ZFattureQUBEX::ShowInvoiceMode() {
    InvoiceMode = true;
    setWindowTitle(QStringLiteral("Fatturazione"));
    MenuZepa2->setText(QStringLiteral("AnnullaNum_FAT"));
    ModificaNA->hide();
    ModificaFAT->show();
    if (MList2->count() > 0 && MList2->currentRow() < 0) MList2->setCurrentRow(0);
    MList2_Click();
}

void ZFattureQUBEX::ShowCreditNoteMode() {
    InvoiceMode = false;
    setWindowTitle(QStringLiteral("Fatturazione - Note di Accredito"));
    MenuZepa2->setText(QStringLiteral("AnnullaNum_NA"));
    ModificaFAT->hide();
    ModificaNA->show();
    if (ListNA->count() > 0 && ListNA->currentRow() < 0) ListNA->setCurrentRow(0);
    ListNA_Click();
}

void ZFattureQUBEX::MList2_Click() {
    const int p = MList2->currentRow();
    if (!InvoiceMode || p < 0) return;
    for (int f : {EntryField::Name, EntryField::Reference, EntryField::Number})
        Text1[f - 1]->setText(InvoiceEntries(f, p + 1));
}

void ZFattureQUBEX::ListNA_Click() {
    const int p = ListNA->currentRow();
    if (InvoiceMode || p < 0) return;
    for (int f : {EntryField::Name, EntryField::Reference, EntryField::Number})
        Text1[f - 1]->setText(CreditNoteEntries(f, p + 1));
}

void ZFattureQUBEX::correct(DocumentKind kind) {
    const bool invoice = kind == DocumentKind::Invoice;
    QListWidget* list = invoice ? MList2 : ListNA;
    TextTable& entries = invoice ? InvoiceEntries : CreditNoteEntries;
    const int p = list->currentRow();
    if (p < 0) return;
    const QString number = invoice ? NormalisedInvoiceNumber(Text1[3]->text())
                                   : NormalisedCreditNoteNumber(Text1[3]->text());
    entries(EntryField::Reference, p + 1) = Text1[2]->text().trimmed();
    entries(EntryField::Number, p + 1) = number;
    Text1[3]->setText(number);
    list->item(p)->setText(FormatDocumentEntry(entries, p + 1));
    WriteBackDocumentEntry(Data().DayBookTable, entries, p + 1, kind);
    Data().DayBookChanged = true;
}

void ZFattureQUBEX::ModificaFAT_Click() {
    correct(DocumentKind::Invoice);
}

void ZFattureQUBEX::ModificaNA_Click() {
    correct(DocumentKind::CreditNote);
}

void ZFattureQUBEX::printOne(DocumentKind kind) {
    const bool invoice = kind == DocumentKind::Invoice;
    QListWidget* list = invoice ? MList2 : ListNA;
    if (list->count() == 0 || list->currentRow() < 0) return;
    Tutte->setChecked(false);
    plat::CurrentPrinter().setOrientation(plat::vbPRORPortrait);
    const QString ask = invoice ? CRLF + CRLF + QStringLiteral("OK per stampare questa fattura ...") + CRLF
                                : CRLF + QStringLiteral("OK per stampare questa nota di credito ...") + CRLF + CRLF;
    if (plat::MsgBox(PrinterOrientationText() + ask + CRLF + QStringLiteral("OK per continuare..."),
                     plat::vbOKCancel + plat::vbInformation) != plat::vbOK)
        return;
    bool ok = false;
    const OperatorPrintJob j = job(&ok);
    if (!ok) return;
    const int row = list->currentRow() + 1;
    QString problem;
    PrintOperatorDocument(Data().DayBookTable, invoice ? InvoiceEntries : CreditNoteEntries, row, kind, j,
                          &problem);
    if (!problem.isEmpty()) plat::MsgBox(problem, plat::vbExclamation);
    if (invoice) {
        MList2->setCurrentRow(0);
        ShowInvoiceMode();
    }
    SetFormBusy(this, true);
    plat::MsgBox(invoice ? QStringLiteral("Pronto per nuova operazione....")
                         : QStringLiteral("Pronto per nuova operazione..."),
                 plat::vbInformation);
}

void ZFattureQUBEX::MList2_DblClick() {
    printOne(DocumentKind::Invoice);
}

void ZFattureQUBEX::ListNA_DblClick() {
    printOne(DocumentKind::CreditNote);
}

void ZFattureQUBEX::Command3_Click() {
    if (MList2->count() == 0 && ListNA->count() == 0) {
        plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
        return;
    }
    if (!Tutte->isChecked()) {
        plat::MsgBox(QStringLiteral("per stampare un documento alla volta fare doppio click sulla lista..."),
                     plat::vbExclamation);
        return;
    }
    if (const int r = FirstUnnumberedEntry(InvoiceEntries); r > 0 && MList2->count() > 0) {
        plat::MsgBox(QStringLiteral("Mancano numeri di fattura...del cliente ") + InvoiceEntries(EntryField::Code, r),
                     plat::vbExclamation);
        return;
    }
    if (FirstBadlyNumberedCreditNote(CreditNoteEntries) > 0 && ListNA->count() > 0) {
        plat::MsgBox(QStringLiteral("Non tutte le note di accredito sono numerate correttamente... numerare tutte le "
                                    "note di accredito"),
                     plat::vbExclamation);
        return;
    }
    bool ok = false;
    const OperatorPrintJob j = job(&ok);
    if (!ok) return;
    plat::CurrentPrinter().setOrientation(plat::vbPRORPortrait);
    const QString ask = QStringList{PrinterOrientationText(), QString(),
                                    QStringLiteral("Stampa tutte le fatture e note di accredito personalizzate "),
                                    QStringLiteral("la stampa avviene nell'ordine che si vede in lista."), QString(),
                                    QString(), QStringLiteral("i dati devono essere giusti."),
                                    QStringLiteral("OK per continuare...")}
                            .join(CRLF);
    if (plat::MsgBox(ask, plat::vbOKCancel + plat::vbInformation) != plat::vbOK) return;
    SetFormBusy(this, false);
    Settings().ConsignmentCity = Text2->text().trimmed();
    setWindowTitle(QStringLiteral("Controlo numerazione...."));
    QStringList problems;
    PrintAllOperatorDocuments(Data().DayBookTable, MList2->count() > 0 ? InvoiceEntries : EmptyEntries(),
                              ListNA->count() > 0 ? CreditNoteEntries : EmptyEntries(), j, &problems);
    setWindowTitle(QStringLiteral("Prepara i report..."));
    const QString folder = DayInvoiceFolder();
    QString error;
    for (const QString& kind : {QStringLiteral("FAT"), QStringLiteral("NAC")})
        if (!WriteIssuedDocumentsReport(folder, kind, &error)) problems << error;
    setWindowTitle(QStringLiteral("Prepara file transazioni con vet_report"));
    QStringList unreadable;
    if (!WriteTransactionFile(&error, &unreadable)) problems << error;
    for (const QString& name : unreadable)
        problems << QStringLiteral("Nome di file non leggibile, escluso dalle transazioni: ") + name;
    SetFormBusy(this, true);
    Data().DayBookChanged = true;
    setWindowTitle(QStringLiteral("Fatturazione"));
    if (!problems.isEmpty()) {
        plat::MsgBox(problems.join(CRLF), plat::vbExclamation);
        return;
    }
    plat::MsgBox(QStringLiteral("quanto richiesto è stato fatto...."), plat::vbInformation);
}

void ZFattureQUBEX::Command7_Click() {
    for (auto [list, entries] : {std::pair{ListNA, &CreditNoteEntries}, std::pair{MList2, &InvoiceEntries}}) {
        for (int p = list->count() - 1; p >= 0; --p) {
            const QString line = list->item(p)->text();
            if (!line.isEmpty() && line.at(0).isDigit()) {
                // A table keeps one (empty) entry for an empty list.
                if (entries->rowCount() > 1) entries->removeRow(p + 1);
                else *entries = EmptyEntries();
                delete list->takeItem(p);
            }
        }
    }
}

void ZFattureQUBEX::Command8_Click() {
    if (MList2->count() == 0) return;
    FilterRestaurantEntries(InvoiceEntries, Data().Customers);
    fill(MList2, InvoiceEntries);
}

void ZFattureQUBEX::Command6_Click() {
    Modes().CarrierPickForSanitaryDoc = kFalse;
    Text6->setText(QStringLiteral("Vettore"));
    ShowCarrierList();
}

void ZFattureQUBEX::MenuNumAuto_Click() {
    if (MList2->count() == 0) return;
    const QString answer = plat::InputBox(QStringLiteral("immettere il numero della prima fattura di oggi... "),
                                          QStringLiteral("Numerazione Automatica Fatture"),
                                          QString::number(qint64(Numbers().LastInvoiceNumber) + 1));
    double first = 0;
    if (plat::ToDouble(answer, &first) && plat::RoundHalfEven(first) != 0) {
        SortDocumentLists(EntryField::Code);
        NumberInvoices(InvoiceEntries, plat::CLng(first));
        fill(MList2, InvoiceEntries);
    }
    MList2->setCurrentRow(0);
    ShowInvoiceMode();
}

void ZFattureQUBEX::MenuAutoNA_Click() {
    if (ListNA->count() == 0) return;
    const QString answer = plat::InputBox(QStringLiteral("immettere il numero della nota di accredito di oggi... "),
                                          QStringLiteral("Numerazione Automatica Note di Accredito"),
                                          QString::number(qint64(Numbers().LastCreditNoteNumber) + 1));
    // Cancel leaves every number as it was.
    if (answer.isEmpty()) return;
    double first = 0;
    if (!plat::ToDouble(answer, &first)) first = 0;
    SortDocumentLists(EntryField::Code);
    Numbers().LastCreditNoteNumber = NumberCreditNotes(CreditNoteEntries, plat::CLng(first));
    fill(ListNA, CreditNoteEntries);
    ShowCreditNoteMode();
}

void ZFattureQUBEX::MenuZepa2_Click() {
    SetFormBusy(this, false);
    for (int r = 1; r <= EntryCount(InvoiceEntries); ++r) InvoiceEntries(EntryField::Number, r).clear();
    for (int r = 1; r <= EntryCount(CreditNoteEntries); ++r) CreditNoteEntries(EntryField::Number, r).clear();
    fill(MList2, InvoiceEntries);
    fill(ListNA, CreditNoteEntries);
    TextTable& book = Data().DayBookTable;
    for (int r = 1; r <= book.rowCount(); ++r) book(DayField::InvoiceNumber, r).clear();
    const bool saved = SaveDayBook();
    ShowInvoiceMode();
    if (!saved) plat::MsgBox(QStringLiteral("Il file del giorno non è stato salvato."), plat::vbExclamation);
    SetFormBusy(this, true);
}

void ShowOperatorInvoiceWindow() {
    Settings().RestaurantsMode = kTrue;
    ZFattureQUBEX& w = TheForm<ZFattureQUBEX>();
    if (w.Form_Load()) plat::ShowModal(&w);
    UnloadForm<ZFattureQUBEX>();
}
