/*
 * Shows a day's transport and sanitary documents in a list, lets the agent number them and sends
 * them to paper. The day book's rows become DocumentTable, Docs tracks which of its numbers are
 * saved, and MList2 shows one line per table row, line n standing for row n + 1. The choice is
 * held as a key in chosenKey_, so it survives sorting and refilling. Number changes are worked out
 * on a copy, put to the agent, and only then become the list; a save or a print writes them to the
 * day book. buildSharedControls has to run before loadDocuments, which fills the controls.
 */
#include "transport/DocWindow.h"

#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "editor/RowStore.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "registries/RegistryWindows.h"
#include "settings/SettingsWindows.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/FormBusy.h"
#include "store/RecordFields.h"
#include "store/SharedNumberMarks.h"
#include "transport/DocNumbers.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

// The printer's name heads the text, so MenuA_Click reads the current printer each time the help
// is opened.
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
    // In a dialog Enter would otherwise press an auto-default button, and here that could start a
    // print or a save.
    b->setAutoDefault(false);
    return b;
}

// The flag has to be taken before buildSharedControls runs: filling the date box there already
// runs Text1_Change, which sets DayBookChanged, and every later look would find the day changed.
DocWindow::DocWindow(const QString& name) {
    setObjectName(name);
    KeyPreview = true;
    DocumentTable = EmptyDocumentTable();
    // The window's own boxes mark the day changed as they fill; whether the
    // day book in memory is the day file is known only now.
    dayOnDiskAtOpen_ = !Data().DayBookChanged;
}

// The signals are connected before the boxes are filled, so the handlers also run for values the
// program sets. Every control has this window as parent and is deleted with it.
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

    // The signal also comes with -1 when the list loses its current line; ShowChosenDocument
    // ignores that and keeps the key it had.
    connect(MList2, &QListWidget::currentRowChanged, this, [this] { MList2_Click(); });
    // textChanged, unlike textEdited, fires for setText too, so merely choosing another line,
    // which refills the customer and number boxes, marks the day book changed.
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

    // The order matters: PrintRequest takes the copies as the index plus one, so "2 copie" at
    // index 1 gives 2.
    Combo2->addItems(
        {QStringLiteral("1 copia"), QStringLiteral("2 copie"), QStringLiteral("3 copie")});
    Combo2->setCurrentIndex(0);
    dayBox()->setText(Day().DayDateText);
    dayBox()->setEnabled(false);
    customerBox()->setEnabled(false);
    LoadTransportSettings();
}

// Fills the list either with the documents of the whole day or with the single one of the editor's
// sale. The index is rebuilt as soon as the rows are replaced, because it holds positions in them,
// and Docs receives the list before a line is selected, because selecting asks Docs for the key.
void DocWindow::loadDocuments(bool forEditorCustomer) {
    DocWindowRows = DocumentWindowRows(DocWindowRows);
    Docs.index = CustomerRowIndex(DocWindowRows);
    if (!forEditorCustomer) {
        DocumentTable = BuildDocumentList(DocWindowRows);
    } else {
        // The customer of the sale the editor shows, as the day book stores
        // it (Modes().SelectedRowData): never what its boxes hold unstored.
        const QStringList& sale = Modes().SelectedRowData;
        // The sale is a list counted from 0 while the DayField columns count from 1, hence the -
        // 1: column 3 is read at index 2. value() gives an empty text when the sale has fewer
        // fields, so a short row leaves blanks in the list.
        DocumentTable = EmptyDocumentTable();
        DocumentTable(DocListField::Customer, 1) = sale.value(DayField::CustomerName - 1);
        DocumentTable(DocListField::Code, 1) = plat::Trim(sale.value(DayField::CustomerCode - 1));
        // The row shown may be a credit note: the document goes under the
        // number of the customer's sales.
        DocumentTable(DocListField::Number, 1) = CustomerTransportDocNumber(
            sale.value(DayField::TransportDocNumber - 1), DocumentTable(DocListField::Code, 1));
    }
    // Numbers count as recorded only when the day book in memory was the
    // day file on disk.
    Docs.setDocuments(DocumentTable, dayOnDiskAtOpen_);
    FillDocumentList();
    // FillDocumentList keeps the list's signals blocked and leaves no line chosen, so this call is
    // what sets chosenKey_ and fills the customer and number boxes.
    selectLine(0);
    // Only a proposal: CheckAndSaveNumbering reads the box again, with whatever the agent has put
    // there.
    Text2->setText(ProposedFirstNumber(DocumentTable));
}

bool DocWindow::NumbersUnsaved() const {
    return Docs.numbersUnsaved();
}

// A document may have a name without a code or a code without a name; only a row lacking both is
// blank.
bool DocWindow::IsBlankLine(int row) const {
    return plat::Trim(DocumentTable(DocListField::Customer, row)).isEmpty() &&
           plat::Trim(DocumentTable(DocListField::Code, row)).isEmpty();
}

// The row count alone would not tell, since a list without documents can still hold a blank row.
bool DocWindow::HasDocuments() const {
    for (int r = 1; r <= DocumentTable.rowCount(); ++r)
        if (!IsBlankLine(r)) return true;
    return false;
}

// Gives the table row, counted from 1, or 0 when nothing can be worked on. The key is looked up
// anew at each call, because sorting may have moved the document. A blank line also gives 0 but is
// never told, as no document has been lost.
int DocWindow::ChosenDocument(bool tell) const {
    const int row = Docs.rowOf(chosenKey_);
    // The blank line of a list without documents is no document.
    if (row > 0 && IsBlankLine(row)) return 0;
    if (row == 0 && tell)
        plat::MsgBox(QStringLiteral("Il documento scelto non è più nella lista: scegliere il "
                                    "documento di nuovo."),
                     plat::vbOKOnly + plat::vbExclamation);
    return row;
}

void DocWindow::selectChosen() {
    const int row = Docs.rowOf(chosenKey_);
    selectLine(row > 0 ? row - 1 : 0);
}

// Compares with DocumentTable as it stands, so it must be called before `after` is put in its
// place; afterwards there would be no difference left to ask about.
bool DocWindow::confirmNumbersChange(const TextTable& after, const QString& okLine,
                                     bool askIssued) const {
    return ConfirmTransportNumbersChange(DocumentTable, after, okLine, askIssued,
                                         Check4->isChecked());
}

// setCurrentRow emits nothing when the line is already current, so the handler is then called
// directly; without that the boxes would keep old texts after a refill or a save. A line outside
// the list, as with an empty one, is ignored.
void DocWindow::selectLine(int line) {
    if (line < 0 || line >= MList2->count()) return;
    if (MList2->currentRow() == line)
        MList2_Click();
    else
        MList2->setCurrentRow(line);
}

// Rebuilds every line from DocumentTable and loses the current one, so callers follow it with
// selectLine or selectChosen. Signals are blocked because a change of current line during the
// refill would run ShowChosenDocument and could move chosenKey_ to another document.
void DocWindow::FillDocumentList() {
    const QSignalBlocker block(MList2);
    MList2->clear();
    QStringList lines = TransportListLines(DocumentTable);
    const QStringList others = TransportNumbersOfOthers(DocumentTable, Check4->isChecked());
    // A document a sale joined after it went to paper says so on its line
    // until it is printed again.
    const QList<DocumentToPrintAgain> reprint = DocumentsToPrintAgain();
    // The lines are remembered by position because their items, which take the colour and the tip,
    // exist only after addItems.
    QList<int> toPrintAgain;
    for (int i = 0; i < lines.size(); ++i) {
        const QString code = plat::Trim(DocumentTable(DocListField::Code, i + 1));
        // The code names the customer when there is one, else the trimmed name, the same choice
        // the ledger makes. A line with neither is not looked up.
        const QString party =
            code.isEmpty() ? plat::Trim(DocumentTable(DocListField::Customer, i + 1)) : code;
        // The transport kind is asked for even when sanitary documents are shown, since both
        // papers belong to one delivery under one number.
        if (!party.isEmpty() && IsToPrintAgain(reprint, IssuedKind::TransportDoc, party)) {
            lines[i] += kPrintAgainMark;
            toPrintAgain.append(i);
        }
        lines[i] = MarkedListLine(lines[i], others.value(i));
    }
    MList2->addItems(lines);
    // These tips go on first so that the loop below can put the print-again tip above them; in the
    // other order one could replace the other.
    SetSharedNumberTips(MList2, others);
    for (const int i : std::as_const(toPrintAgain)) {
        QListWidgetItem* item = MList2->item(i);
        item->setForeground(QColor(176, 0, 0));
        item->setToolTip(item->toolTip().isEmpty() ? kPrintAgainTip
                                                   : kPrintAgainTip + u'\n' + item->toolTip());
    }
}

void DocWindow::showPrinterFontCaption() {
    // buildSharedControls does not create mmmq, so the caption is skipped while there is none.
    if (mmmq) mmmq->setText(DocumentFontCaption());
}

// Only the height counts, and the horizontal place is kept: a screen 480 pixels high moves the
// window to the top edge, one of 600 leaves it where it is.
void DocWindow::moveToTopOnLowScreen() {
    if (const QScreen* screen = this->screen(); screen && screen->geometry().height() < 500)
        move(x(), 0);
}

void DocWindow::MList2_Click() {
    ShowChosenDocument();
}

void DocWindow::EditChosenCustomer() {
    if (MList2->currentRow() < 0) return;
    const int chosen = ChosenDocument();
    if (chosen == 0) return;
    const int row = FindCustomerByCode(DocumentTable(DocListField::Code, chosen),
                                       plat::Trim(DocumentTable(DocListField::Customer, chosen)));
    // A customer not found gives 0 and opens nothing. The row found counts from 1 and the editor's
    // from 0, so row 5 is passed as 4.
    if (row > 0) ShowCustomerEditor(row - 1);
}

// Turns the current line into the chosen key and refills the boxes from the table. A number typed
// but not stored is overwritten here, which is why StoreTypedNumber and PrintRequest must read the
// box before anything selects a line.
void DocWindow::ShowChosenDocument() {
    const int line = MList2->currentRow();
    if (line < 0 || line >= DocumentTable.rowCount()) return;
    chosenKey_ = Docs.keyOf(line + 1);
    customerBox()->setText(DocumentTable(DocListField::Customer, line + 1));
    numberBox()->setText(DocumentTable(DocListField::Number, line + 1));
}

void DocWindow::Text1_Change() {
    Data().DayBookChanged = true;
}

// Runs when Check4 changes state. It also replaces the window title, so the longer one from
// OpeningTitle, with the date, lasts only until the next toggle.
void DocWindow::ShowDocumentKindCaptions() {
    numberBox()->show();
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

// Only a stored value equal to kTrue ticks a box. toggled is emitted only on a real change, so
// when Check4 already stands as stored, the captions are not refreshed from here.
void DocWindow::loadPrintOptions() {
    Check6->setChecked(ReadSettingShort(Ini::DocPricesOption) == kTrue);
    Check4->setChecked(ReadSettingShort(Ini::DocTransportMode) == kTrue);
}

void DocWindow::savePrintOptions() {
    WriteSettingFlag(Ini::DocPricesOption, Check6->isChecked());
    // Waiting events run here, so Check4 is stored as it stands after them, not as it stood when
    // the method began.
    plat::DoEvents();
    WriteSettingFlag(Ini::DocTransportMode, Check4->isChecked());
    plat::DoEvents();
}

void DocWindow::Check4_Click() {
    ShowDocumentKindCaptions();
}

void DocWindow::Command3_Click() {
    StoreTypedNumber();
}

// Changes the list alone; the day book gets the number with the next save or print. The digits are
// checked first, then the questions are asked on a copy, so a refusal or Cancel leaves both the
// list and the typed text in place.
void DocWindow::StoreTypedNumber() {
    if (MList2->currentRow() < 0) return;
    const int row = ChosenDocument();
    if (row == 0) return;
    if (!TypedTransportNumberFits(numberBox()->text(), Check4->isChecked())) return;
    TextTable after = DocumentTable;
    after(DocListField::Number, row) = TypedNumberText(numberBox()->text());
    if (!confirmNumbersChange(after, QStringLiteral("OK per cambiare il numero ugualmente"), true))
        return;
    DocumentTable = after;
    FillDocumentList();
    // Besides restoring the line, this puts the stored form of the number into the box.
    // PrintRequest would take a remaining difference for a newly typed number.
    selectChosen();
}

void DocWindow::Command4_Click() {
    CheckAndSaveNumbering();
}

// Renumbers the list from the first number in Text2 and saves it. Whatever can refuse comes first,
// then up to three questions: what the check does, what it changes on issued documents, and the
// save. The list is replaced only after the last OK.
void DocWindow::CheckAndSaveNumbering() {
    if (!HasDocuments()) return;
    // The check gives numbers: never from a last number that cannot be read.
    if (!CheckCounterReadable(NumberCounter::TransportDoc)) return;
    const QString firstText = plat::Trim(Text2->text());
    // An unreadable text and a zero both end up as 0, so one test refuses them together with
    // negative numbers.
    const qint64 first = DocumentNumberValue(firstText).value_or(0);
    if (first <= 0) {
        plat::MsgBox(QStringLiteral("sistemare il Primo Numero..."),
                     plat::vbOKOnly + plat::vbExclamation);
        // The box is set to a usable start but nothing is numbered yet: the agent sees the value
        // and has to give the command again.
        Text2->setText(QStringLiteral("001"));
        return;
    }
    // Asked for one number per row: starting at 10 with 5 documents, the run reaches 14.
    if (!NumberRunFits(NumberCounter::TransportDoc, first, DocumentTable.rowCount(),
                       HighestNumberOf(NumberCounter::TransportDoc)))
        return;
    // The check is worked out first and changes the list only once the
    // questions are answered, so Cancel leaves everything as it was; a
    // number it would give that is another customer's is refused before
    // any question.
    TextTable checked = DocumentTable;
    // The copy is sorted before it is checked, and an accepted check brings the new order into the
    // list too. Line positions from before are then useless, and selectChosen finds the document
    // by its key.
    SortDocumentsByNumberValue(checked);
    CheckNumbering(checked, first);
    if (!TransportNumbersChangeFree(DocumentTable, checked, Check4->isChecked())) return;
    const QString nl = Vals().NewLine;
    const int answer = plat::MsgBox(
        QStringLiteral("Controlla che la numerazione sia progressiva e completa") + nl +
            QStringLiteral(
                "controlla il formato del numero del documento e riduce il numero di (ds) a uno") +
            nl + QStringLiteral("controlla i numeri doppi (cancella i numeri doppi)") + nl +
            QStringLiteral("controlla la progressione") + nl +
            QStringLiteral("controlla i senza numero") + nl +
            QStringLiteral("dei %1 documenti del ").arg(DocumentTable.rowCount()) +
            Day().DayDateText + QStringLiteral(", dal primo numero ") + firstText,
        plat::vbOKCancel + plat::vbExclamation);
    if (answer != plat::vbOK) return;
    if (!confirmNumbersChange(checked, QStringLiteral("OK per rinumerare ugualmente"), true))
        return;
    // The checked numbers reach the list with the save's OK only: Cancel
    // there leaves the list as it was, and its numbers still to be saved.
    if (!confirmSave(checked)) return;
    SetFormBusy(this, false);
    MList2->hide();
    DocumentTable = std::move(checked);
    FillDocumentList();
    // The result needs no handling here: a failure has already been told, and since rememberSaved
    // is not reached the numbers still count as unsaved, so closing the window tries again.
    saveConfirmed();
    selectChosen();
    MList2->show();
    SetFormBusy(this, true);
}

DocWindow::SaveResult DocWindow::Command6_Click() {
    return SaveNumbering();
}

// Saved also covers having nothing to save. Cancelled and Failed are kept apart because closing
// goes on after the first and stops after the second.
DocWindow::SaveResult DocWindow::SaveNumbering() {
    // Nothing to save, nothing to ask: a question answered without need
    // teaches OK.
    if (!NumbersUnsaved()) return SaveResult::Saved;
    if (!confirmSave(DocumentTable)) return SaveResult::Cancelled;
    return saveConfirmed();
}

// Takes the list as a parameter because CheckAndSaveNumbering asks about numbers that are not in
// DocumentTable yet. True without a question when no number differs from the saved one.
bool DocWindow::confirmSave(const TextTable& list) const {
    const QList<int> changing = Docs.unsaved(&list);
    if (changing.isEmpty()) return true;
    // OK writes numbers into the day: Cancel, which changes nothing, is the
    // default. The documents whose numbers change are named.
    QString text = QStringLiteral("Ok per salvare la attuale numerazione dei documenti....");
    constexpr int kNamed = 15;
    // With 18 numbers changing, 15 documents are named and the last line says "... e altri 3",
    // which keeps the message box within the screen on a long day.
    for (int i = 0; i < changing.size() && i < kNamed; ++i)
        text +=
            Vals().NewLine + DocumentNamed(list, changing[i], std::nullopt, Check4->isChecked());
    if (changing.size() > kNamed)
        text += Vals().NewLine + QStringLiteral("... e altri ") +
                QString::number(changing.size() - kNamed);
    const int answer =
        plat::MsgBox(text, plat::vbOKCancel + plat::vbExclamation + plat::vbDefaultButton2);
    // Set only when the question was really asked; with nothing to save MsgAnswer keeps its
    // earlier value.
    Vals().MsgAnswer = short(answer);
    return answer == plat::vbOK;
}

DocWindow::SaveResult DocWindow::saveConfirmed() {
    SetFormBusy(this, false);
    // The list is disabled so that no other document can be chosen while the save is running.
    MList2->setEnabled(false);
    const bool saved = SaveDocumentNumbers();
    MList2->setEnabled(true);
    SetFormBusy(this, true);
    return saved ? SaveResult::Saved : SaveResult::Failed;
}

bool DocWindow::SaveDocumentNumbers() {
    // Puts the stored number back into the box, so a number typed but never stored with Command3
    // is dropped, not saved.
    selectChosen();
    QList<int> rows;
    for (int r = 1; r <= DocumentTable.rowCount(); ++r)
        rows.append(r);
    if (!Docs.record(rows)) return false;
    // Only after a successful record: marking the numbers saved after a failure would let the
    // window close without asking and lose them.
    Docs.rememberSaved();
    return true;
}

// Reads the boxes and settings once, so that a whole run prints with the same choices. The layout
// is settled first because fillDestination needs it; the temporary input only carries the four
// destination values over.
PaperChoice DocWindow::ChosenPaper() const {
    PaperChoice choice;
    choice.transportDoc = Check4->isChecked();
    choice.prices = Check6->isChecked();
    choice.layout = ChooseDocLayout(Settings().NewSanitaryDocLayout, Settings().PrintAllergens);
    choice.faoZone = Settings().FaoZoneOnTransportDoc != 0;
    DocumentPrintInput destination;
    fillDestination(destination, choice.layout);
    choice.destination = destination.destination;
    choice.useDefaultAddress = destination.useDefaultAddress;
    choice.destinationHeading = destination.destinationHeading;
    choice.destinationLines = destination.destinationLines;
    return choice;
}

// Leaves `choice` and `showing` at their defaults; PrintDocuments fills them in. Must be read
// before the run starts, since showing a document changes both chosenKey_ and the number box.
TransportPrintRequest DocWindow::PrintRequest() const {
    TransportPrintRequest request;
    request.copies = Combo2->currentIndex() + 1;
    // A number typed for the chosen document is for that document: a
    // whole-day tick left from an earlier print does not print the list
    // over it.
    const int chosenRow = Docs.rowOf(chosenKey_);
    // Blanks at the ends and letter case do not count: with "12 ds" listed, " 12 DS" is the same
    // number and "13" is a typed one. When the chosen key is no longer listed, nothing counts as
    // typed.
    const bool typed = chosenRow > 0 &&
                       plat::Trim(numberBox()->text())
                               .compare(plat::Trim(DocumentTable(DocListField::Number, chosenRow)),
                                        Qt::CaseInsensitive) != 0;
    if (printsWholeDay() && typed) {
        request.keys = {chosenKey_};
        request.typedNumber = numberBox()->text();
        request.typedOverWholeDay = true;
    } else if (printsWholeDay()) {
        request.wholeDay = true;
        for (int r = 1; r <= DocumentTable.rowCount(); ++r)
            request.keys.append(Docs.keyOf(r));
    } else {
        request.keys = {chosenKey_};
        // Passed even when it equals the listed number; comparing the two is left to the print
        // command.
        request.typedNumber = numberBox()->text();
    }
    return request;
}

void DocWindow::Command1_Click() {
    PrintDocuments();
}

void DocWindow::PrintDocuments() {
    if (!HasDocuments()) return;
    // With no line chosen the first one is selected and nothing is printed, so the agent sees the
    // document before giving the command again.
    if (MList2->currentRow() < 0) {
        selectLine(0);
        return;
    }
    // The message boxes of a print keep handling events, so the command could arrive a second
    // time. Disabling the button stops clicks but not other calls of this method.
    if (printGuard_) return;
    if (!printsWholeDay() && ChosenDocument() == 0) return;
    // With the whole-day tick on, a typed number turns the request into one for a single document,
    // which then has to pass the same test as a plain single print.
    if (printsWholeDay() && !PrintRequest().wholeDay && ChosenDocument() == 0) return;
    printGuard_ = true;
    SetFormBusy(this, false);
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    TransportPrintRequest request = PrintRequest();
    request.choice = ChosenPaper();
    // The window shows each document as it goes to the printer; the list
    // keeps its rows while the command runs.
    const QHash<QString, int> rowOfKey = Docs.rowsByKey();
    // Selecting the line also makes that document the chosen one, so after a whole-day run the
    // choice rests on the last one shown. The row map is captured by reference and lives only as
    // long as this method, so the callback must not be kept.
    request.showing = [this, &rowOfKey](const QString& key) {
        if (const int row = rowOfKey.value(key); row > 0) selectLine(row - 1);
    };
    const TransportPrintResult result = PrintTransportDocuments(Docs, request);
    // Cancelled, nothing changed: the boxes keep what the agent typed, and
    // the kind and prices of the last print stay those it was made with.
    if (result.outcome != TransportPrintResult::Cancelled) {
        // A failed run comes here as well as a complete one, since some documents may already be
        // printed and numbers recorded.
        PricesOnDocument = request.choice.prices ? kTrue : kFalse;
        TransportDocMode = request.choice.transportDoc ? kTrue : kFalse;
        LastDocument = result.lastDocument;
        mmmq->setText(result.lastPrint.fontCaption);
        // The other layouts leave the caption of MenuRp as it was.
        if (result.layout == DocLayout::Old) MenuRp->setText(result.lastPrint.linesPagesCaption);
        // The list and the number box show the numbers as they now stand,
        // marks and all: a stale box would read as a number typed for the
        // next print.
        FillDocumentList();
        selectChosen();
    }
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    SetFormBusy(this, true);
    printGuard_ = false;
    // A window opened for one customer or one row serves a single command and closes after it,
    // even a cancelled one. The mode is cleared first so that the next window does not inherit it.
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

// Cancel at the save question still closes, leaving the numbers unsaved. closingSaved_ tells
// Form_QueryUnload that the question has been answered; without it, close() would ask a second
// time after a Cancel.
void DocWindow::closeAfterSave() {
    if (SaveNumbering() == SaveResult::Failed) return; // the numbers stay, and so does the window
    closingSaved_ = true;
    close();
}

// Covers the closings that do not come through closeAfterSave, such as the title bar or the close
// after a print. Only a failed save keeps the window open; Cancel lets it go without saving.
void DocWindow::Form_QueryUnload(bool& cancel) {
    if (!closingSaved_ && NumbersUnsaved() && SaveNumbering() == SaveResult::Failed) {
        cancel = true;
        return;
    }
    // Cleared so that the answer counts for this closing only, should the same window be shown
    // again.
    closingSaved_ = false;
    Form_Unload();
}
