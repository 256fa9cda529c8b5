#include "transport/DocWindow.h"

#include "core/EditorLink.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "editor/RowStore.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "settings/SettingsWindows.h"
#include "store/DayBook.h"
#include "store/FormBusy.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"
#include "transport/DocNumbers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace {

QString keyOf(const TextTable& documents, int row) {
    return DocumentKey(documents(DocListField::Code, row), documents(DocListField::Customer, row));
}

QHash<QString, QString> numbersByCustomer(const TextTable& documents) {
    QHash<QString, QString> out;
    for (int r = 1; r <= documents.rowCount(); ++r)
        out.insert(keyOf(documents, r), plat::Trim(documents(DocListField::Number, r)));
    return out;
}

// A number typed for a document: refused with a message when its digits do
// not read as one number (past what a transport document number can be, or
// split by blanks). A text without digits clears the number.
bool typedNumberFits(const QString& typed) {
    const QString t = plat::Trim(typed);
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    if (DocumentNumberValue(t) || !t.contains(digit)) return true;
    plat::MsgBox(QStringLiteral("Il numero di DDT \"") + t +
                     QStringLiteral("\" non è un numero da 1 a ") +
                     QString::number(kHighestTransportDocNumber) + QStringLiteral(".") +
                     Vals().NewLine + QStringLiteral("La numerazione non è stata cambiata."),
                 plat::vbExclamation);
    return false;
}

} // namespace

QString DocWindowHelpText(const QString& printerName) {
    const QString nl = Vals().NewLine;
    return printerName + nl + nl +
           QStringLiteral(
               "La procedura Consolida colli e quantità per Zona/provenienza e Specie. ") +
           QStringLiteral(
               "Il programma raggruppa le voci in modo che ad un cliente corrisponda un unico "
               "documento. ") +
           QStringLiteral(
               "Se viene aggiunta una voce per un cliente che aveva già un numoro di documento la "
               "nuova voce ") +
           QStringLiteral("viene aggiunta automaticamente al documento preesistente.") + nl + nl +
           QStringLiteral(
               "Selezionare l'Acquirente (F8, F9 freccette, pagina su e giù o iniziale cliente).") +
           nl + QStringLiteral("Stampare il documento selezionato con F2.") + nl +
           QStringLiteral("Stampare tutti i documenti: prima F4 e poi F2.") + nl + nl +
           QStringLiteral(
               "Il bottone CONTROLLA verifica se la numerazione è progresiva e completa. ") +
           QStringLiteral("Si può eseguire il controllo quante volte si vuole.") + nl +
           QStringLiteral("Le modifiche alla numerazione vanno salvate con il bottone SALVA.") +
           nl +
           QStringLiteral("I due bottoni posti sopra la lista permettono di ordinare la lista.") +
           nl;
}

QString DestinationHelpText() {
    const QString nl = Vals().NewLine;
    return QStringLiteral("Destinatario Merce:") + nl +
           QStringLiteral("La destinazione alternativa è scritta nella anagrafica deo clienti. ") +
           nl + QStringLiteral("Se si spunta l'opzione Predefinito viene stampato l'indirizzo ") +
           QStringLiteral("alternativo specificato nella anagrafica clienti.") + nl + nl +
           QStringLiteral("Se l'opzione Predefinito non è spuntata ") +
           QStringLiteral("viene stampato quanto scritto nelle tre caselle di testo in basso. ") +
           QStringLiteral("Si può anche scegliere un vettore.") + nl +
           QStringLiteral("In sostanza si può scrivere quello che si vuole.");
}

QPushButton* DocWindow::makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

DocWindow::DocWindow(const QString& name) {
    setObjectName(name);
    KeyPreview = true;
    DocumentTable = EmptyDocumentTable();
    // The window's own boxes mark the day changed as they fill; whether the
    // day book in memory is the day file is known only now.
    dayOnDiskAtOpen_ = !Data().DayBookChanged;
}

void DocWindow::buildSharedControls() {
    MList2 = new QListWidget(this);
    MList2->setObjectName(QStringLiteral("MList2"));
    MList2->setUniformItemSizes(true);
    QFont listFont(QStringLiteral("Liberation Mono"));
    listFont.setPointSizeF(9.25);
    listFont.setBold(false);
    MList2->setFont(listFont);
    const char* captions[3] = {"Destinatario", "Doc. Sanitario del", "numero DDT"};
    for (int i = 0; i < 3; ++i) {
        Text1[size_t(i)] = new QLineEdit(this);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Label1[size_t(i)] = new QLabel(QLatin1String(captions[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    // Each box is named by the caption beside it; the date box Text1(0) by
    // Label1(1), the customer box Text1(1) by Label1(0).
    const int labelOf[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i)
        Label1[size_t(labelOf[i])]->setBuddy(Text1[size_t(i)]);
    Label2 = new QLabel(QStringLiteral("Primo numero"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Check4 = new QCheckBox(QStringLiteral("Stampa DDT"), this);
    Check4->setObjectName(QStringLiteral("Check4"));
    Check6 = new QCheckBox(QStringLiteral("Prezzi (Quorvel)"), this);
    Check6->setObjectName(QStringLiteral("Check6"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Command1 = makeButton(this, "Command1", QStringLiteral("Stampa Doc. F2"));
    Command2 = makeButton(this, "Command2", QStringLiteral("&Chiudi"));
    Command3 = makeButton(this, "Command3", QStringLiteral("Modifica"));
    Command4 = makeButton(this, "Command4", QStringLiteral("Controlla"));
    Command6 = makeButton(this, "Command6", QStringLiteral("Salva"));

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    MenuMenu = menuBar->addMenu(QStringLiteral("&Menu"));
    MenuMenu->setObjectName(QStringLiteral("MenuMenu"));
    auto action = [](QAction* a, const char* name) {
        a->setObjectName(QLatin1String(name));
        return a;
    };
    MenuPO = action(MenuMenu->addAction(QStringLiteral("Preferenza Operative")), "MenuPO");
    MenuStampante = action(MenuMenu->addAction(QStringLiteral("Stampante")), "MenuStampante");
    MenuDimensioni =
        action(MenuMenu->addAction(QStringLiteral("Intestazione e dimensioni")), "MenuDimensioni");
    MenuStampante1 = action(menuBar->addAction(QStringLiteral("Stampante")), "MenuStampante1");

    connect(MList2, &QListWidget::currentRowChanged, this, [this] { MList2_Click(); });
    for (QLineEdit* box : Text1)
        connect(box, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeAfterSave(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Check4, &QCheckBox::toggled, this, [this] { Check4_Click(); });
    connect(MenuPO, &QAction::triggered, this, [this] { MenuPO_Click(); });
    connect(MenuDimensioni, &QAction::triggered, this, [this] { MenuDimensioni_Click(); });
    connect(MenuStampante, &QAction::triggered, this, [this] { MenuStampante_Click(); });
    connect(MenuStampante1, &QAction::triggered, this, [this] { MenuStampante_Click(); });

    Combo2->addItems(
        {QStringLiteral("1 copia"), QStringLiteral("2 copie"), QStringLiteral("3 copie")});
    Combo2->setCurrentIndex(0);
    Text1[0]->setText(Day().DayDateText);
    Text1[0]->setEnabled(false);
    Text1[1]->setEnabled(false);
    LoadTransportSettings();
}

void DocWindow::loadDocuments(bool forEditorCustomer) {
    DocWindowRows = DocumentWindowRows(DocWindowRows);
    rowIndex_ = CustomerRowIndex(DocWindowRows);
    if (!forEditorCustomer) {
        DocumentTable = BuildDocumentList(DocWindowRows);
    } else {
        DocumentTable = EmptyDocumentTable();
        QLineEdit* name = EditorBox(EditorBoxOf(DayField::CustomerName));
        QLineEdit* number = EditorBox(EditorBoxOf(DayField::TransportDocNumber));
        QLineEdit* code = EditorBox(EditorBoxOf(DayField::CustomerCode));
        DocumentTable(DocListField::Customer, 1) = name ? name->text() : QString();
        DocumentTable(DocListField::Code, 1) = code ? plat::Trim(code->text()) : QString();
        // The row shown may be a credit note: the document goes under the
        // number of the customer's sales.
        DocumentTable(DocListField::Number, 1) = CustomerTransportDocNumber(
            number ? number->text() : QString(), DocumentTable(DocListField::Code, 1));
    }
    FillDocumentList();
    selectLine(0);
    rememberSavedNumbers();
    recordedNumbers_.clear();
    // Numbers count as recorded only when the day book in memory was the
    // day file on disk.
    if (dayOnDiskAtOpen_) recordedNumbers_ = savedNumbers_;
    Text2->setText(ProposedFirstNumber(DocumentTable));
}

void DocWindow::rememberSavedNumbers() {
    savedNumbers_ = numbersByCustomer(DocumentTable);
}

bool DocWindow::NumbersUnsaved() const {
    return numbersByCustomer(DocumentTable) != savedNumbers_;
}

QList<int> DocWindow::unrecordedDocuments() const {
    const qint32 last = LastNumberOf(NumberCounter::TransportDoc);
    QList<int> rows;
    for (int r = 1; r <= DocumentTable.rowCount(); ++r) {
        const QString number = plat::Trim(DocumentTable(DocListField::Number, r));
        const auto it = recordedNumbers_.constFind(keyOf(DocumentTable, r));
        const std::optional<qint32> value = DocumentNumberValue(number);
        if (it == recordedNumbers_.constEnd() || it.value() != number || (value && *value > last))
            rows.append(r);
    }
    return rows;
}

bool DocWindow::recordDocuments(const QList<int>& rows) {
    if (rows.isEmpty()) return true;
    TextTable documents(DocListField::Count, 0);
    for (int r : rows)
        documents.appendRow(DocumentTable.row(r).toList());
    WriteDocumentNumbers(Data().DayBookTable, documents);
    Data().DayBookChanged = true;
    // The raised last number goes to disk with the day file, put in place
    // first: a number in the day file is never above the stored last one.
    RaiseLastTransportNumber(documents);
    if (!SaveDayBookWithLastNumbers()) return false;
    LoadDayBook();
    for (int r = 1; r <= documents.rowCount(); ++r) {
        const QString number = plat::Trim(documents(DocListField::Number, r));
        savedNumbers_.insert(keyOf(documents, r), number);
        recordedNumbers_.insert(keyOf(documents, r), number);
    }
    return true;
}

bool DocWindow::confirmNumbersChange(const TextTable& after, const QString& okLine,
                                     bool askIssued) const {
    if (!ConfirmPrintedNumbersChange(PrintedNumberChanges(DocumentTable, after), okLine))
        return false;
    if (!askIssued) return true;
    const QList<qint64> anew = NumbersGivenAnew(DocumentTable, after);
    if (anew.isEmpty()) return true;
    // A number given anew at or below the last one issued may already be on
    // another document's paper; while that last number cannot be read, none
    // is given.
    if (!CheckCounterReadable(NumberCounter::TransportDoc)) return false;
    const qint32 last = LastNumberOf(NumberCounter::TransportDoc);
    QList<qint64> issued;
    for (qint64 v : anew)
        if (v <= last) issued.append(v);
    return issued.isEmpty() ||
           ConfirmNumbersAtOrBelowLast(NumberCounter::TransportDoc, qint32(issued.first()),
                                       qint32(issued.last()));
}

void DocWindow::selectLine(int line) {
    if (line < 0 || line >= MList2->count()) return;
    if (MList2->currentRow() == line)
        MList2_Click();
    else
        MList2->setCurrentRow(line);
}

void DocWindow::FillDocumentList() {
    const QSignalBlocker block(MList2);
    MList2->clear();
    MList2->addItems(TransportListLines(DocumentTable));
}

void DocWindow::showPrinterFontCaption() {
    if (mmmq) mmmq->setText(DocumentFontCaption());
}

void DocWindow::moveToTopOnLowScreen() {
    if (const QScreen* screen = this->screen(); screen && screen->geometry().height() < 500)
        move(x(), 0);
}

void DocWindow::MList2_Click() {
    const int line = MList2->currentRow();
    if (line < 0 || line >= DocumentTable.rowCount()) return;
    Text1[1]->setText(DocumentTable(DocListField::Customer, line + 1));
    Text1[2]->setText(DocumentTable(DocListField::Number, line + 1));
}

void DocWindow::Text1_Change() {
    Data().DayBookChanged = true;
}

void DocWindow::ShowDocumentKindCaptions() {
    Text1[2]->show();
    Label1[2]->show();
    const bool transport = Check4->isChecked();
    Command1->setText(transport ? QStringLiteral("Stampa DDT F2")
                                : QStringLiteral("Stampa Doc. F2"));
    Label1[1]->setText(transport ? QStringLiteral("DDT del")
                                 : QStringLiteral("Doc. Sanitario del"));
    Label1[2]->setText(transport ? QStringLiteral("numero DDT") : QStringLiteral("DS numero"));
    setWindowTitle(transport ? QStringLiteral("Stampa DDT")
                             : QStringLiteral("Stampa Doc. Sanitario"));
}

QString DocWindow::OpeningTitle(bool oneRow) const {
    return (Check4->isChecked() ? QStringLiteral("Stampa DDT")
                                : QStringLiteral("Stampa Documento Sanitario")) +
           (oneRow ? QStringLiteral(" (1 Riga)") : QString()) + QStringLiteral(" del ") +
           Day().DayDateText;
}

void DocWindow::loadPrintOptions() {
    Check6->setChecked(ReadSettingShort(Ini::DocPricesOption) == kTrue);
    Check4->setChecked(ReadSettingShort(Ini::DocTransportMode) == kTrue);
}

void DocWindow::savePrintOptions() {
    WriteSettingFlag(Ini::DocPricesOption, Check6->isChecked());
    plat::DoEvents();
    WriteSettingFlag(Ini::DocTransportMode, Check4->isChecked());
    plat::DoEvents();
}

void DocWindow::Check4_Click() {
    ShowDocumentKindCaptions();
}

void DocWindow::Command3_Click() {
    const int line = MList2->currentRow();
    if (line < 0 || line >= DocumentTable.rowCount()) return;
    if (!typedNumberFits(Text1[2]->text())) return;
    TextTable after = DocumentTable;
    after(DocListField::Number, line + 1) = TypedNumberText(Text1[2]->text());
    if (!confirmNumbersChange(after, QStringLiteral("OK per cambiare il numero ugualmente"), true))
        return;
    DocumentTable = after;
    MList2->item(line)->setText(DocumentListLine(DocumentTable, line + 1));
}

void DocWindow::Command4_Click() {
    if (MList2->count() == 0) return;
    // The check gives numbers: never from a last number that cannot be read.
    if (!CheckCounterReadable(NumberCounter::TransportDoc)) return;
    const QString nl = Vals().NewLine;
    const int answer = plat::MsgBox(
        QStringLiteral("Controlla che la numerazione sia progressiva e completa") + nl +
            QStringLiteral(
                "controlla il formato del numero del documento e riduce il numero di (ds) a uno") +
            nl + QStringLiteral("controlla i numeri doppi (cancella i numeri doppi)") + nl +
            QStringLiteral("controlla la progressione") + nl +
            QStringLiteral("controlla i senza numero"),
        plat::vbOKCancel + plat::vbExclamation);
    if (answer != plat::vbOK) return;
    const QString firstText = plat::Trim(Text2->text());
    const qint64 first = DocumentNumberValue(firstText).value_or(0);
    if (first <= 0) {
        plat::MsgBox(QStringLiteral("sistemare il Primo Numero..."),
                     plat::vbOKOnly + plat::vbExclamation);
        Text2->setText(QStringLiteral("001"));
        return;
    }
    if (!NumberRunFits(NumberCounter::TransportDoc, first, DocumentTable.rowCount(),
                       kHighestTransportDocNumber))
        return;
    // The check is worked out first and changes the list only once the
    // questions are answered, so Cancel leaves everything as it was.
    TextTable checked = DocumentTable;
    SortDocumentsByNumberValue(checked);
    CheckNumbering(checked, first);
    if (!confirmNumbersChange(checked, QStringLiteral("OK per rinumerare ugualmente"), true))
        return;
    SetFormBusy(this, false);
    MList2->hide();
    DocumentTable = std::move(checked);
    FillDocumentList();
    SetFormBusy(this, true);
    Command6_Click();
    selectLine(0);
    MList2->show();
    SetFormBusy(this, true);
}

DocWindow::SaveResult DocWindow::Command6_Click() {
    const int answer =
        plat::MsgBox(QStringLiteral("Ok per salvare la attuale numerazione dei documenti...."),
                     plat::vbOKCancel + plat::vbExclamation);
    Vals().MsgAnswer = short(answer);
    if (answer != plat::vbOK) return SaveResult::Cancelled;
    SetFormBusy(this, false);
    MList2->setEnabled(false);
    const bool saved = SaveDocumentNumbers();
    MList2->setEnabled(true);
    SetFormBusy(this, true);
    return saved ? SaveResult::Saved : SaveResult::Failed;
}

bool DocWindow::SaveDocumentNumbers() {
    selectLine(0);
    QList<int> rows;
    for (int r = 1; r <= DocumentTable.rowCount(); ++r)
        rows.append(r);
    if (!recordDocuments(rows)) return false;
    rememberSavedNumbers();
    return true;
}

DocWindow::PrintResult DocWindow::PrintSelectedDocument(int index, bool useTypedNumber) {
    if (index < 1 || index > DocumentTable.rowCount()) return PrintResult::Skipped;
    const QString name = plat::Trim(DocumentTable(DocListField::Customer, index));
    const QString code = DocumentTable(DocListField::Code, index);
    if (FindCustomerByCode(code, name) == 0) {
        plat::MsgBox(QStringLiteral("Cliente non trovato..."),
                     plat::vbOKOnly + plat::vbExclamation);
        return PrintResult::Skipped;
    }
    const QString listed = plat::Trim(DocumentTable(DocListField::Number, index));
    QString number = listed;
    if (useTypedNumber) {
        const QString typed = plat::Trim(Text1[2]->text());
        if (typed.compare(listed, Qt::CaseInsensitive) != 0) {
            // A typed number becomes the document's number: asked for
            // before anything changes.
            if (!typedNumberFits(typed)) return PrintResult::Skipped;
            number = NormalisedNumberText(typed);
            TextTable after = DocumentTable;
            after(DocListField::Number, index) = number;
            if (!confirmNumbersChange(after, QStringLiteral("OK per cambiare il numero ugualmente"),
                                      true))
                return PrintResult::Skipped;
            const int answer = plat::MsgBox(QStringLiteral("OK per stampare questo Documento..."),
                                            plat::vbOKCancel + plat::vbInformation);
            Vals().MsgAnswer = short(answer);
            if (answer != plat::vbOK) return PrintResult::Skipped;
            DocumentTable(DocListField::Number, index) = number;
            if (index <= MList2->count())
                MList2->item(index - 1)->setText(DocumentListLine(DocumentTable, index));
        }
    }
    const TextTable rows = CollectDocumentRows(DocWindowRows, rowIndex_, DocumentKey(code, name),
                                               number, listed, nullptr);
    // Record first, then paper: the number is in the day file, with the
    // last number at or above it, before the printer gets the document.
    // One number, one document: the same number printed before for other
    // rows (a corrected line, a one-row document) is asked about first, and
    // goes to the register with the day file.
    const bool record = unrecordedDocuments().contains(index);
    if (!ClearDocumentsForPaper(
            {{IssuedKind::TransportDoc,
              DocumentNumberValue(DocumentTable(DocListField::Number, index)).value_or(0),
              code.trimmed().isEmpty() ? name : code.trimmed(), RowsFingerprint(rows)}},
            !record))
        return PrintResult::Skipped;
    if (record && !recordDocuments({index})) {
        ForgetUnsavedIssuedDocuments();
        return PrintResult::Failed;
    }
    plat::AtomicBatch::Step(QStringLiteral("stampa del documento"));

    CompositionOptions options;
    options.faoZone = Settings().FaoZoneOnTransportDoc != 0;
    options.zones = &Data().Zones;
    options.suppliers = &Data().Suppliers;
    LastDocument = ComposeDocument(rows, options);

    DocumentPrintInput input;
    input.doc = &LastDocument;
    input.transportDoc = TransportDocMode == kTrue;
    input.prices = Check6->isChecked();
    input.numberBox = DocumentTable(DocListField::Number, index);
    const DocLayout layout =
        ChooseDocLayout(Settings().NewSanitaryDocLayout, Settings().PrintAllergens);
    fillDestination(input, layout);
    const PrintOutcome outcome = PrintTransportDocument(layout, input);
    mmmq->setText(outcome.fontCaption);
    if (layout == DocLayout::Old) MenuRp->setText(outcome.linesPagesCaption);
    if (!outcome.printed) {
        plat::MsgBox(PrintFailureText(input, outcome), plat::vbOKOnly + plat::vbExclamation);
        return PrintResult::Failed;
    }

    if (MarkDocumentPrinted(DocumentTable, index, input.transportDoc) && index <= MList2->count()) {
        MList2->item(index - 1)->setText(DocumentListLine(DocumentTable, index));
        // The number box shows the number as it now stands, marks and all:
        // a stale one would read as a number typed for the next print.
        if (MList2->currentRow() == index - 1) MList2_Click();
    }
    if (!printedInRun_.contains(index)) printedInRun_.append(index);
    return PrintResult::Printed;
}

void DocWindow::Command1_Click() {
    if (MList2->count() == 0) return;
    if (MList2->currentRow() < 0) {
        selectLine(0);
        return;
    }
    PricesOnDocument = Check6->isChecked() ? kTrue : kFalse;
    TransportDocMode = Check4->isChecked() ? kTrue : kFalse;
    if (printGuard_) return;
    printGuard_ = true;
    SetFormBusy(this, false);
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    const int copies = Combo2->currentIndex() + 1;
    printedInRun_.clear();
    for (int c = 0; c < copies; ++c)
        if (!PrintAllDocuments()) break;
    // The print marks go to the day file at once, so a reopened day knows
    // which numbers are on paper (a failed save is told and they stay to be
    // saved).
    QList<int> marked;
    const QList<int> unrecorded = unrecordedDocuments();
    for (int r : std::as_const(printedInRun_))
        if (unrecorded.contains(r)) marked.append(r);
    printedInRun_.clear();
    recordDocuments(marked);
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    SetFormBusy(this, true);
    printGuard_ = false;
    if (Modes().SanitaryDocForCustomer != kFalse) {
        Modes().SanitaryDocForCustomer = kFalse;
        close();
    }
    if (Modes().SanitaryDocForRow != kFalse) {
        Modes().SanitaryDocForRow = kFalse;
        close();
    }
}

void DocWindow::MenuA_Click() {
    plat::MsgBox(DocWindowHelpText(CurrentPrinterName()), plat::vbOKOnly + plat::vbInformation);
}

void DocWindow::MenuPO_Click() {
    ShowPreferences();
}
void DocWindow::MenuDimensioni_Click() {
    ShowSanitaryDocSettings();
}
void DocWindow::MenuStampante_Click() {
    ChoosePrinter(QStringLiteral("stampante"));
}

void DocWindow::closeAfterSave() {
    if (Command6_Click() == SaveResult::Failed) return; // the numbers stay, and so does the window
    closingSaved_ = true;
    close();
}

void DocWindow::Form_QueryUnload(bool& cancel) {
    if (!closingSaved_ && NumbersUnsaved() && Command6_Click() == SaveResult::Failed) {
        cancel = true;
        return;
    }
    closingSaved_ = false;
    Form_Unload();
}
