#pragma once
// Edita: the day-book editor. One entry box per day-book field (Text1(k)
// shows field k + 1 of the row shown), their captions, the keep/lock check
// boxes, the command buttons, the menus, the row scroll bar hd, the three
// status faces and the status line.
//
// The row shown is the value of hd (1..rows); line k of the day list
// (Sinks().dayList) shows row k + 1. The entry rules live in EntryRules.h and
// RowStore.h; this window reads its boxes, calls them and shows the result.
//
// The day list window reaches the editor through EditorDayListSelected()
// (a line selected: the editor is enabled, opened first when needed) and
// EditorShowRow(row) (a mouse press on line row - 1). Both are ignored while
// one of the editor's commands runs.

#include "core/Form.h"
#include "core/Hooks.h"
#include "core/TextTable.h"
#include "editor/EditorLookups.h"
#include "editor/EntryRules.h"

#include <QKeyEvent>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QWidget;
class LineKeys;
class NoticeBoard;

// Program-wide values the editor sets for the other windows.
struct EditorState {
    QString ConsignmentFolder; // year folder + "CV_NO", set by the opening
    bool NumericPresetCodes = false;
    // The program folder's path holds "\DOC_SANI" (set by the start form):
    // the day-book note and consignment-account buttons are hidden.
    bool SanitaryDocFolderPresent = false;
    // The drop-down lookup list: the box it serves, and whether the next fill
    // lists every entry of the box's source (the Left and Right keys).
    int LookupListBox = 0;
    bool LookupListAll = false;
};
EditorState& EditorVals();

class Edita : public Form {
    Q_OBJECT
public:
    Edita();
    ~Edita() override;

    // ---- controls (member names and objectNames as the program names them)
    std::array<QLineEdit*, 35> Text1{};
    // Boxes by what they hold (box k holds day-book field k + 1).
    QLineEdit* invoiceNumberBox() const { return Text1[box::InvoiceNumber]; }
    QLineEdit* transportDocNumberBox() const { return Text1[box::TransportDocNumber]; }
    QLineEdit* lotBox() const { return Text1[box::Lot]; }
    std::array<QLabel*, 27> Label1{};
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr,
              *Check5 = nullptr, *Check6 = nullptr, *Check7 = nullptr, *Check8 = nullptr,
              *Check9 = nullptr, *Check10 = nullptr, *Check11 = nullptr, *Check12 = nullptr,
              *Check13 = nullptr, *Check14 = nullptr, *Check15 = nullptr, *Check16 = nullptr,
              *Check17 = nullptr, *Check18 = nullptr;
    QScrollBar* hd = nullptr;
    QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label100 = nullptr;
    // The text of the day's notices (editor/EditorNotices.h): what the agent
    // is told about the lines stored or refused; it takes no key, and stays
    // until the agent clears it.
    QLabel* Avviso = nullptr;
    // A key that reached the window itself is on its way to a box.
    bool routingStrayKey_ = false;
    // The last key a box was given (it comes up to the window when the box
    // leaves it).
    struct BoxKey {
        const QEvent* event = nullptr;
        quint64 timestamp = 0;
        int key = 0;
    } boxKey_;
    QLabel* Autosave = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QPushButton*, 10> Command4{};
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr, *Command9 = nullptr,
                *Command10 = nullptr, *Command11 = nullptr, *Command12 = nullptr,
                *Command13 = nullptr, *Command14 = nullptr, *Command15 = nullptr,
                *Command16 = nullptr, *Command17 = nullptr, *Command18 = nullptr,
                *Command19 = nullptr, *Command20 = nullptr, *Command21 = nullptr,
                *Command22 = nullptr, *Command23 = nullptr, *Command24 = nullptr,
                *Command25 = nullptr, *Command26 = nullptr, *Command27 = nullptr,
                *Command28 = nullptr, *Command29 = nullptr, *Command30 = nullptr,
                *Command31 = nullptr, *Command32 = nullptr, *Command33 = nullptr,
                *Command34 = nullptr, *Command35 = nullptr, *Command36 = nullptr,
                *Command37 = nullptr, *Command38 = nullptr, *Command39 = nullptr,
                *Command40 = nullptr, *Command41 = nullptr, *Command42 = nullptr,
                *Command43 = nullptr, *Command44 = nullptr, *Command45 = nullptr,
                *Command46 = nullptr, *Command47 = nullptr, *Command48 = nullptr,
                *Command49 = nullptr, *Command50 = nullptr, *Command51 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text2 = nullptr;

    QMenuBar* MenuBar = nullptr;
    QMenu *MenuFile = nullptr, *Menu_Preferenze = nullptr, *MenuMappe = nullptr,
          *MenuOrdina = nullptr, *menuAiuto0 = nullptr;
    QAction *MenuCancellaTutto = nullptr, *MenuSalva = nullptr, *MenuChiudi = nullptr;
    QAction *MenuReset = nullptr, *Menu_Preferenze_docSani = nullptr, *MenuPFP = nullptr,
            *MenuPrefStampante = nullptr, *MenuColoreLista = nullptr,
            *MenuCompletaTabella = nullptr;
    QAction *MenuMappa = nullptr, *MeniZonq27 = nullptr, *MenuMM = nullptr;
    QAction *MenuMostrePre = nullptr, *MenuAggPreferiti = nullptr, *MenuUndo = nullptr,
            *MenuMarca = nullptr;
    QAction *MenuAiuto2 = nullptr, *MenuAuitoLotti = nullptr, *AiutoDOC = nullptr,
            *AiutoPreDef = nullptr, *MenuAiuto4 = nullptr, *MenuNoteAccredito = nullptr,
            *MenuAiuto = nullptr, *MenuStampaListe = nullptr, *MenuAiutoEtichette = nullptr,
            *MenuAiutoTransazioni = nullptr, *MenuAiutoFatture1 = nullptr,
            *MenuAiutoFatture2 = nullptr;

    // ---- the opening: sets the window up for the chosen day and shows it.
    void Form_Load();

    // ---- showing a row and the status
    // Copies row hd of the day book into the boxes and selects its line; the
    // boxes then name that row (ShownRow).
    void ShowDayBookRow();
    // The row the boxes name, the one F4 writes and F3 deletes, by identity:
    // a sort, a renumbering, a delete or an add elsewhere never gives the
    // boxes another row.
    RowId ShownRow() const { return shownRow_; }
    // Its position in the day book now (from 1); 0 when it is no longer
    // there (deleted, or the day read again from another file).
    int ShownRowPosition() const;
    // After another window worked on the day (sorted, renumbered, numbered,
    // read it again): the scroll bar and the day list go to the row the
    // boxes name, wherever it is now, and the boxes show it again when it
    // moved or changed. A row no longer there leaves everything as it is
    // (F4 and F3 then say so).
    void FollowShownRow();
    // "ERRORE", "NORMALE" or "BENE" (case ignored); any other text: nothing.
    void ShowEntryStatus(const QString& state);
    // The state whose face is shown ("ERRORE", "NORMALE", "BENE").
    QString EntryStatus() const;
    // The transport-document number of the customer's rows ("" when none);
    // shows the day list and rewrites its selected line.
    QString SyncDayListSelection(const QString& customerName);
    // The price line in Label2 (and the credit-note layout of the boxes).
    void ShowPriceComputation();
    // The box a key that reached the window itself goes to (null: none can
    // take it).
    QLineEdit* boxForStrayKey();
    // Whether a key that reached the window came up from one of its
    // controls (which had it first) rather than to the window itself.
    bool keyCameFromAControl(const QKeyEvent* e) const;
    // Captions, enables and shows the consignment boxes for the price's sign;
    // the price text is trimmed in place.
    void ApplyCreditNoteLayout(QString& price);

    // ---- commands
    void Command5_Click(); // add
    bool Command2_Click(); // modify the row shown; true once it is written
    void Command6_Click(); // delete
    // Save; the result tells how it went.
    enum class SaveResult { Saved, NothingToDo, Cancelled, Failed };
    SaveResult Command20_Click();
    // The save: asked for by the agent (the keys typed after asking answer
    // its question), or made first by a command that opens a window (the
    // keys typed after it are the window's, never the question's).
    SaveResult saveDay(bool askedFor);
    void MenuCancellaTutto_Click();

    // The lock ticks.
    void Check5_Click();
    void Check6_Click();
    void Check7_Click();
    void Check8_Click();
    void Check9_Click();

    // Box k changed (typed or written by the program): the drop-down list of
    // the box is filled, or the price line refreshed.
    void Text1_Change(int k);
    // hd moved.
    void hd_Change();

    // ---- the entry chain and the keys of the boxes (EditaInput.cpp)
    // The box that last received the focus while the window was enabled; the
    // on-screen keypad types into it.
    int LastFocusedBox = 0;
    // Moves the focus forward / back along the entry chain from box k.
    void FocusNextField(int k);
    // The editor window made the active one and the first box of the entry
    // chain that takes input (not locked, not ticked to be skipped) given the
    // focus, its text selected so that typing replaces it: when a day opens
    // and after a line is stored.
    void FocusFirstEntryBox();
    // Box k given the focus with its text selected (a refused line's box at
    // fault); nothing when it cannot take the focus.
    void FocusBox(int k);
    // What the user calls box k: the caption beside it, or the day book's
    // title of its field for the boxes without a caption.
    QString BoxCaption(int k) const;
    void FocusPreviousField(int k);
    void Text1_GotFocus(int k);
    // A key pressed in box k (VB key code and shift bits); the key then still
    // reaches the box.
    void Text1_KeyDown(int k, int keyCode, int shift);
    // A character typed in box k; may be replaced; true drops it.
    bool Text1_KeyPress(int k, QChar& ch);
    void Text1_DblClick(int k);
    void Text1_MouseDown(int k, Qt::MouseButton button);
    void Text1_MouseMove(int k);

    // ---- the drop-down lookup list
    void OpenLookupList(int k);
    void FillLookupList(const LookupSource& source, int k);
    // The selected entry goes into box LookupListBox, which is completed.
    void List1_DblClick();
    void List1_KeyDown(int keyCode, int shift);
    // The entries the list shows.
    QStringList LookupListEntries() const;

    // ---- fill-in from the registries
    void SetLotFromSupplier(const QString& supplierName);
    void CustomerCodeFromName(const QString& name);
    void CustomerNameFromCode(const QString& code);
    void FillSpeciesFields(const QString& description);
    void Command51_Click(); // the customer of the custom code in Text2

    // ---- pickers (EditaCommands.cpp)
    void Command10_Click(); // suppliers
    void Command11_Click(); // customers (name)
    void Command23_Click(); // customers (code)
    void Command9_Click();  // species
    void Command13_Click(); // catch zones
    void Command17_Click(); // origins
    void Command24_Click(); // code lists 1..7: fishing gear,
    void Command34_Click(); // size,
    void Command35_Click(); // physical state,
    void Command36_Click(); // processing,
    void Command37_Click(); // presentation,
    void Command39_Click(); // first landing,
    void Command48_Click(); // allergens
    void Command33_Click(); // default lots
    void Command38_Click(); // hides or shows the ">>" buttons

    // ---- menus
    // Entry `index` (0..20) of "&Ordina".
    void SortMenu_Click(int index);
    void MenuReset_Click();
    void Menu_Preferenze_docSani_Click();
    void MenuPFP_Click();
    void MenuPrefStampante_Click();
    void MenuColoreLista_Click();
    void MenuCompletaTabella_Click();
    void MenuMappa_Click();
    void MeniZonq27_Click();
    void MenuMM_Click();
    void MenuMostrePre_Click();
    void MenuAggPreferiti_Click();
    void MenuUndo_Click();
    void MenuMarca_Click();
    void MenuAuitoLotti_Click();
    void MenuNoteAccredito_Click();
    bool AllMarked() const { return allMarked_; }

    // ---- rows, lots, numbers and the keypad
    void Command15_Click();                           // previous row (F8)
    void Command14_Click();                           // next row (F9)
    void Command27_Click();                           // automatic lots of the whole day
    void Command25_MouseDown(Qt::MouseButton button); // lot date +/- one day
    void Command31_Click();                           // unlocks, then stores, the invoice number
    // A locked invoice-number box is unlocked; an unlocked one's number is
    // stored on the row shown and its document's other rows (PlanTypedInvoiceNumber),
    // then the box is locked again.
    void UnlockOrStoreInvoiceNumber();
    void Command43_Click(); // shrinks the window to a strip and back
    void Command4_Click(int digit);
    void Command4_MouseDown(int digit, Qt::MouseButton button);
    void Command1_Click();  // the decimal character
    void Command49_Click(); // clears the box
    void Command7_Click();  // "000"
    void Command8_Click();  // Enter in the box

    // ---- the document and statistics windows (EditaDocuments.cpp)
    void Command12_Click(); // transport and sanitary documents of the whole day
    void Command30_Click(); // the document of the customer of the selected line
    void Command32_Click(); // the document of the selected row
    void Command16_Click(); // consignment accounts (F2)
    void Command21_Click(); // the day-book note (F6)
    void Command22_Click(); // invoices
    void Command19_Click(); // statistics over a date range
    void Command29_Click(); // weight per customer
    void Command42_Click(); // statistics of the day, without blocking
    // The day list holds one line and row 1 is the placeholder row.
    bool DayIsEmpty() const;

    // ---- the day list's hooks
    // A line of the day list was selected: the editor is enabled.
    void DayListLineSelected();
    // A mouse press on line row - 1 of the day list: the editor shows row
    // `row`, read again from the day book also when it is the row the scroll
    // bar stands on (after an add the boxes hold the next line).
    void ShowRow(int row);
    // True while one of the editor's commands runs (add, modify, delete,
    // save, empty the day, showing a row, closing).
    bool CommandRunning() const;

    // Whether the account number in the boxes is one the agent gave the line
    // (typed since a row was shown, or carried on from the agent's number of
    // the line added before, for the same supplier).
    bool AccountNumberGiven(const EntryBoxes& b) const;

    // The boxes' texts / writing them (only the boxes whose text differs).
    EntryBoxes Boxes() const;
    void SetBoxes(const EntryBoxes& b);

    // The fixed window width in twips (8205, or 7785 without the scroll bar).
    int EditorListLeft() const { return editorListLeft_; }

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;
    // Active and enabled again with no box holding the focus (after the
    // opening of a day, a busy command or another window): the first box of
    // the entry chain takes it, so the next key typed is not lost.
    void changeEvent(QEvent* e) override;
    // A key that reaches the window itself, no box holding the focus (a
    // window shown or hidden beside the editor took it), goes to the box the
    // agent typed in last, or to the first box of the line.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A busy editor keeps its picture, but never behind another window: one
    // shown in front of it (a document window, a question) lets it draw
    // itself again, so the place it uncovers is never left black.
    bool event(QEvent* e) override;

private:
    void buildControls();
    // The parts of the window buildControls makes, each in its place.
    void buildEntryBoxes();
    void buildCheckBoxes();
    void buildCommandButtons();
    void buildPickerButtons();
    void buildSearchAndCodeControls();
    void buildStatusControls();
    void buildKeypad();
    void buildLookupAndNotice();
    void buildMenus();
    // The steps of Form_Load, in order.
    void loadInstallationCommands();
    void loadWindowSize();
    void loadControlStates();
    void loadBoxCaptions();
    void makeConsignmentFolders();
    void loadDayRows();
    void SetFormBusy(bool enabled);
    void setCaptionCount(const QString& prefix, int count);
    bool ticked(const QCheckBox* c) const;
    // Whether the skip tick beside chain box k is ticked.
    bool skipTicked(int k) const;
    // Tells why a line is refused (the message names the box at fault, when
    // known), its boxes as they are and the box at fault ready to be corrected;
    // when the agent typed on past it instead, the line is left unstored
    // (the notice line says so), the boxes are made ready for the next line
    // from `line` and the keys typed on go there.
    void refuseLine(const QString& message, int buttons, int faultBox, const EntryBoxes& line,
                    LineKeys& keys);
    // The boxes made ready for the next line from `b`, the boxes the agent
    // keeps (the ticked ones, the settings') as they are.
    void readyNextLine(EntryBoxes b);
    // The document numbers kept for the next line follow a renumbering of
    // the sale they were kept from (the row at `at`).
    void followRenumberedKeptBoxes(int at);
    void lockBox(QCheckBox* check, int boxIndex);
    void installInputHandling();
    bool boxEvent(int k, QEvent* event);
    // A grey box (locked by its tick, or never typed in) cannot be scrolled
    // by the agent: it shows the start of its text, whoever wrote it, also
    // when it turns grey over a long text.
    void showStartIfGrey(int k);
    // Every box the agent is not typing in shows the start of its text,
    // however it was filled (a fill-in from a list or a registry, a row
    // shown, a lookup completing it).
    void showStartUnlessTypedIn(int k);
    bool listEvent(QEvent* event);
    void chooseStatusText(QObject* button);
    // The picker pattern: the editor disabled (and released from the top
    // when `release`), the picker shown, the editor back on top, enabled, and
    // the focus stepped forward from `stepFrom` (-1: not moved).
    void runPicker(const std::function<void()>& picker, bool release, int stepFrom);
    void showCodeListPicker(int kind, int stepFrom);
    // The editor active again after another window (pending events run).
    // Shown again once a window opened in its place has closed: the
    // keyboard back to the box the next key is for.
    void backFromWindow();
    // Runs the command of a menu entry once no command of a key runs.
    void runMenuCommand(void (Edita::*command)());
    // The focus given to box `k`; what going on to a box does is done also
    // in a window not active yet.
    void enterBox(int k);
    // What going on to box `k` does: the others show their start, its text
    // is selected, the list closed.
    void boxEntered(int k);
    void takeFocusBack();
    // Hides the editor around a window of the "Pref." and "Mappe" menus.
    void runHidden(const std::function<void()>& window);
    void showPresetList(const std::function<void()>& list);
    void typeIntoLastBox(const QString& text, bool replace);
    void creditNoteMinus();
    // Held around the add and the modify (Edita.cpp).
    // Opens a window through its entry of the editor's table; an entry still
    // empty says the command's window is not available (false).
    bool openDocumentWindow(const Hook<void()>& window, const QPushButton* command);
    // The cells of the sale the boxes show, as stored in the day book; told
    // and nothing when it is not stored, or when the customer's name, code
    // or transport number in the boxes are not what it stores.
    std::optional<QStringList> storedSaleShown() const;
    // hd := the position of row `id` now (the shown row when it is gone, within
    // the rows there are now) and that row shown.
    void moveToRow(RowId id);
    // The boxes name row `row` (its identity and the cells it had then).
    void rememberShownRow(int row);
    // After an add, the boxes cleared for the next line and still empty take
    // the added row's values (`row`, its position); true when one did.
    bool restoreClearedForNextLine(EntryBoxes& b, int row) const;
    // F4 or F3 on a row that is no longer in the day: told, nothing written.
    void tellShownRowGone(const QString& what);
    // The save first when the settings ask for it; the window opened with
    // the editor out of its top-most place.
    void showStatisticsBehind(const Hook<void()>& window, const QPushButton* command);

    QWidget* client_ = nullptr;
    NoticeBoard* notices_ = nullptr;
    int editorListLeft_ = 8205;
    bool sizeFixed_ = false;
    bool loaded_ = false;
    bool addFlag_ = false, modifyFlag_ = false, deleteFlag_ = false, saveFlag_ = false;
    bool clearAllFlag_ = false, showingRow_ = false, closing_ = false;
    bool fillFlag_ = false, codeFromNameFlag_ = false, allMarked_ = false;
    bool creditNoteOpen_ = false;
    int standardHeight_ = 0; // pixels, set by the opening
    RowId shownRow_ = 0;     // the row the boxes name
    QStringList shownCells_; // its cells when the boxes took them
    // The boxes an add cleared for the next line (while the added row is shown).
    QList<int> clearedForNextLine_;
    // The boxes were cleared for the line after the one just added (until
    // another row is shown): what they still hold is no row of the day's.
    bool boxesForNewLine_ = false;
    // The agent typed into the account box since a row was shown; the
    // supplier whose line added last went under a number the agent gave.
    bool accountTyped_ = false;
    // The box the last key was typed into, until another box takes the focus.
    int keyBox_ = -1;
    // The separator the character filter last changed into the decimal
    // character: its box, where it stands and the key typed. A key that
    // makes the text no number puts the typed one back (restoreTypedSeparator).
    struct ChangedSeparator {
        int box = -1;
        int at = -1;
        QChar typed;
    } changedSeparator_;
    void restoreTypedSeparator(int k);
    QString accountCarriedFor_;

    friend class EditaInputFilter;
    QString status_;
};

// The editor, created and opened (Form_Load) on first use.
Edita& TheEditor();

// The day list's way in: a line selected (the editor is created and opened
// when it does not exist, then enabled) / a mouse press on line row - 1
// (only while the editor is open).
void EditorDayListSelected();
void EditorShowRow(int row);

// What the program does around the editor window.
struct EditorWindowHooks {
    // Run after the editor has closed (the start form shows itself again).
    Hook<void()> closed{"closed", "B_Inizio"};

    template <class Visit> void forEachHook(Visit&& visit) const { visit(closed); }
};
HOOK_TABLE_SIZE(EditorWindowHooks, 1);
void SetEditorWindowHooks(EditorWindowHooks hooks);

// The font size of the editor's main boxes and captions := EditorFontSize.
void ApplyEditorFontSize();
void ApplyEditorFontSize(Edita& editor);
// Shows, hides, enables and disables the consignment boxes 10..15 and their
// captions from ShowConsignmentBoxes and EditConsignment.
void ShowEditorFields(Edita& editor);
