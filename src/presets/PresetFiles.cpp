/*
 * Turns the editor's entry boxes into small text files, one box per line, and back, and lists
 * those files as rows of fixed-width columns. Storing goes from a command through askPresetCode
 * and an answer check to the line builders and writePresetFile. Recalling uses the typed code as a
 * file name and puts the lines back into the boxes. Both directions follow the same two box
 * arrays, which therefore define the file format. The table loaders read the same files into the
 * tables held in PresetState, where the line formatters look rows up, so a row must be filled
 * before its line is made.
 */
#include "presets/PresetFiles.h"

#include "core/EditorLink.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/EditorBoxes.h"
#include "store/FormBusy.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QWidget>

#include <cmath>

// The position here is the line position in files already stored, so reordering or inserting an
// entry makes old files load into the wrong boxes. The first twelve entries also have to agree
// with the SupplierPresetField numbers, because LoadSupplierPresetTable copies line k straight
// into field k.
const int kSupplierPresetBoxes[18] = {
    box::Supplier,   box::Species,      box::Zone,        box::Vat,    box::SpeciesCode,
    box::Origin,     box::Lot,          box::LatinName,   box::Family, box::CommonName,
    box::CommonCode, box::FishingGear,  box::Fao,         box::Size,   box::PhysicalState,
    box::Processing, box::Presentation, box::FirstLanding};
// As above, the order is the file format. The first eight entries are matched by kField in
// LoadSpeciesPresetTable, and the -1 must be tested before the value is used as a box number.
const int kSpeciesPresetBoxes[16] = {
    box::Species,     box::Zone,          box::Origin,      box::Vat,
    box::SpeciesCode, box::LatinName,     box::Family,      -1,
    box::CommonName,  box::CommonCode,    box::FishingGear, box::Fao,
    box::Size,        box::PhysicalState, box::Processing,  box::Presentation};

namespace {

// The state behind the free functions here: the tables that the loaders fill and the formatters
// read, and the hooks that lead to the editor.
struct PresetState {
    PresetTables tables;
    PresetEditorHooks hooks;
};

PresetState& state() {
    return ProgramState<PresetState>();
}

// The boxes a supplier preset empties before it looks for its file.
constexpr int kClearedBeforeSupplierPreset[] = {1, 5, 17, 33, 25, 28, 29};

// The skip check boxes an applied preset ticks, in this order.
const char* const kSkipChecks[] = {"Check1",  "Check2",  "Check3",  "Check10", "Check11",
                                   "Check13", "Check14", "Check15", "Check16", "Check4"};

// A missing box reads as empty text, so a caller cannot tell it from a box that is there but
// empty.
QString boxText(int k) {
    const QLineEdit* box = EditorBox(k);
    return box ? box->text() : QString();
}

void setBoxText(int k, const QString& text) {
    if (QLineEdit* box = EditorBox(k)) box->setText(text);
}

void setBoxEnabled(int k, bool enabled) {
    if (QLineEdit* box = EditorBox(k)) box->setEnabled(enabled);
}

void setEditorEnabled(bool enabled) {
    if (QWidget* editor = EditorWindow()) editor->setEnabled(enabled);
}

// Only ticks, never unticks: a check box that is already on stays on, and a name the editor does
// not have is passed over.
void tickSkipChecks() {
    QWidget* editor = EditorWindow();
    if (!editor) return;
    for (const char* name : kSkipChecks)
        if (auto* check = editor->findChild<QCheckBox*>(QLatin1String(name)))
            check->setChecked(true);
}

void enableAddButton() {
    if (QWidget* editor = EditorWindow())
        if (auto* b = editor->findChild<QAbstractButton*>(QStringLiteral("Command5")))
            b->setEnabled(true);
}

void hideLookupList() {
    if (QWidget* editor = EditorWindow())
        if (auto* list = editor->findChild<QListWidget*>(QStringLiteral("List1"))) list->hide();
}

// Each character is replaced singly, so a CR LF pair becomes two blanks. Without this a line break
// inside one box would push every later box down a line when the file is read back.
QString cleanLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// A file that exists but cannot be read counts as a file of empty lines.
QStringList readPresetLines(const QString& path) {
    QStringList lines;
    // Callers index the result with value(i), which gives empty text past the end, so an empty
    // list and a file that is too short need no test of their own.
    if (!plat::ReadLines(path, &lines)) lines.clear();
    return lines;
}

// Pads but never cuts: 7 gives "07", 42 stays "42". Keeping the number in range is up to the
// caller.
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString threeDigits(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Keeps the editor busy (disabled, hourglass) for as long as it lives.
class EditorBusy {
public:
    // The window is looked up afresh here and in the destructor. The destructor runs on every way
    // out of a store command, early returns included, so the editor cannot stay disabled after a
    // cancelled prompt. Copying is forbidden because a destroyed copy would release the editor too
    // early.
    EditorBusy() { SetFormBusy(EditorWindow(), false); }
    ~EditorBusy() { SetFormBusy(EditorWindow(), true); }
    EditorBusy(const EditorBusy&) = delete;
    EditorBusy& operator=(const EditorBusy&) = delete;
};

// Asks for a code until the answer is accepted or the command ends; "" when
// it ends.
QString askPresetCode(const QString& prompt, const QString& title,
                      const std::function<PresetCodeAnswer(const QString&)>& check) {
    // The message is shown before the outcome is looked at, so an answer that ends the command can
    // still explain why. An accepted code is never empty, which is what lets "" stand for a
    // command that ended.
    for (;;) {
        const PresetCodeAnswer a = check(plat::Trim(plat::InputBox(prompt, title, QString())));
        if (!a.message.isEmpty()) plat::MsgBox(a.message, plat::vbExclamation);
        if (a.outcome == PresetCodeAnswer::Accepted) return a.code;
        if (a.outcome == PresetCodeAnswer::End) return QString();
    }
}

// Writes the preset file (asking before it replaces one) and shows the
// outcome on the editor's status face.
void writePresetFile(const QString& folder, const QString& code, const QStringList& lines) {
    const QString path = PresetFilePath(folder, code);
    if (path.isEmpty()) return;
    if (plat::FileExists(path)) {
        // The reply goes through the shared MsgAnswer value. Anything but OK returns with the old
        // file and the status face untouched.
        Vals().MsgAnswer = short(plat::MsgBox(QStringLiteral("OK per sovrascrivere"),
                                              plat::vbOKCancel | plat::vbExclamation));
        if (Vals().MsgAnswer != plat::vbOK) return;
    }
    // The folder may not exist before the first preset is stored. mkpath creates missing parents
    // too and counts an existing folder as success.
    QDir().mkpath(plat::ResolvePath(folder));
    QString error;
    if (!plat::WriteLines(plat::ResolvePath(path), lines, &error)) {
        plat::MsgBox(QStringLiteral("Il predefinito non è stato salvato:") + Vals().NewLine + path +
                         Vals().NewLine + error,
                     plat::vbExclamation);
        ShowPresetEntryStatus(QStringLiteral("ERRORE"));
        return;
    }
    ShowPresetEntryStatus(QStringLiteral("BENE"));
}

// Cuts first, then pads, so that the result is exactly `width` characters: with width 3, "ITALIA"
// gives "ITA" and "I" gives "I" and two blanks.
QString fixedColumn(const QString& text, int width) {
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

// Rows and fields count from 1. A position outside the table gives empty text, so a list line
// asked for a row that is not there comes out with blank columns.
QString cell(const TextTable& t, int field, int row) {
    if (row < 1 || row > t.rowCount() || field < 1 || field > t.fieldCount()) return QString();
    return t(field, row);
}

} // namespace

// ---- hooks ------------------------------------------------------------------------------

void SetPresetEditorHooks(PresetEditorHooks hooks) {
    // Replaces both hooks together. One left unset in the new table falls back to the behaviour of
    // the two functions below.
    state().hooks = std::move(hooks);
}

void ShowPresetEntryStatus(const QString& state_) {
    if (state().hooks.showEntryStatus) {
        state().hooks.showEntryStatus(state_);
        return;
    }
    QWidget* editor = EditorWindow();
    if (!editor) return;
    // The state is compared in capitals, so "bene" works as well as "BENE".
    const QString wanted = state_.toUpper();
    const char* face = wanted == QLatin1String("ERRORE")    ? "Image1"
                       : wanted == QLatin1String("NORMALE") ? "Image2"
                       : wanted == QLatin1String("BENE")    ? "Image3"
                                                            : nullptr;
    // An unknown state leaves the faces as they are. Without this return the null name would
    // differ from all three in qstrcmp and every face would be hidden.
    if (!face) return;
    for (const char* name : {"Image1", "Image2", "Image3"})
        if (auto* label = editor->findChild<QLabel*>(QLatin1String(name)))
            label->setVisible(qstrcmp(name, face) == 0);
}

bool NumericPresetCodesOn() {
    return state().hooks.numericPresetCodes && state().hooks.numericPresetCodes();
}

// ---- files ----------------------------------------------------------------------------------

QStringList SupplierPresetLines(const std::function<QString(int)>& box, const QString& code) {
    QStringList lines;
    for (int k : kSupplierPresetBoxes)
        lines.append(cleanLine(box(k)));
    // The code goes last so that the box lines keep their positions. Neither LoadSupplierPreset
    // nor LoadSupplierPresetTable uses this line: the first is given the code, the second takes it
    // from the file name.
    lines.append(code);
    return lines;
}

QStringList SpeciesPresetLines(const std::function<QString(int)>& box, const QString& code) {
    QStringList lines;
    for (int k : kSpeciesPresetBoxes)
        lines.append(k < 0 ? code : cleanLine(box(k)));
    return lines;
}

// The load commands pass typed text here without running IsPresetCodeWord on it, so this test is
// what keeps something like "../x" from naming a file elsewhere. A NUL is refused as well, since
// system calls would end the path there.
QString PresetFilePath(const QString& folder, const QString& code) {
    if (code.isEmpty() || code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')) ||
        code.contains(QChar(0)))
        return QString();
    return JoinPath(folder, code + QStringLiteral(".txt"));
}

// ---- codes -----------------------------------------------------------------------------------

bool IsPresetCodeWord(const QString& code) {
    if (code.isEmpty() || code.size() > kMaxPresetCodeLength) return false;
    for (QChar c : code) {
        const ushort u = c.unicode();
        // The ranges are written out because QChar's own letter test would also let accented and
        // non-Latin letters through; "è" is refused here.
        const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!ok) return false;
    }
    return true;
}

bool PresetAnswerNumber(const QString& answer, int* value) {
    if (!plat::IsNumeric(answer)) return false;
    // The sign is dropped and halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
    // The limit is tested on the double before it is converted, because converting a value that
    // int cannot hold is undefined. 40000 therefore comes back as 0, which the answer checks treat
    // as the end of the command.
    const double v = plat::RoundHalfEven(std::fabs(plat::Val(answer)));
    *value = (v > 32767.0 || !std::isfinite(v)) ? 0 : int(v);
    return true;
}

QString PresetCodeRuleMessage() {
    return QStringLiteral("il codice deve contenere solo lettere e numeri (massimo 12 "
                          "caratteri)....");
}

// `a` starts as End without a message, so a bare return closes the command silently; that is what
// an empty answer does. The number test comes before the word test, so "7" is stored as "07" and
// not as the word "7".
PresetCodeAnswer CheckSupplierPresetAnswer(const QString& answer) {
    PresetCodeAnswer a;
    if (answer.isEmpty()) return a;
    int n = 0;
    if (PresetAnswerNumber(answer, &n)) {
        if (n == 0) return a;
        // The outcome is still End here: after "massimo 99...." the prompt does not come back,
        // unlike after a badly formed word.
        if (n > 99) {
            a.message = QStringLiteral("massimo 99....");
            return a;
        }
        a.outcome = PresetCodeAnswer::Accepted;
        a.code = twoDigits(n);
        return a;
    }
    // Blanks at the ends are already gone, so this finds inner ones. IsPresetCodeWord would refuse
    // them too, but with the general message, so this test has to stay in front.
    if (answer.contains(QLatin1Char(' '))) {
        a.outcome = PresetCodeAnswer::AskAgain;
        a.message = QStringLiteral("immettere un codice senza spazi....");
        return a;
    }
    if (!IsPresetCodeWord(answer)) {
        a.outcome = PresetCodeAnswer::AskAgain;
        a.message = PresetCodeRuleMessage();
        return a;
    }
    a.outcome = PresetCodeAnswer::Accepted;
    a.code = answer;
    return a;
}

PresetCodeAnswer CheckSpeciesPresetAnswer(const QString& answer, bool numericCodes) {
    PresetCodeAnswer a;
    if (answer.isEmpty()) return a;
    int n = 0;
    if (PresetAnswerNumber(answer, &n)) {
        // Out of range ends the command without a word, where the supplier check shows a message
        // for numbers above 99. For 150 the result is "150" with numericCodes and the end of the
        // command without.
        if (n == 0 || n > (numericCodes ? 999 : 99)) return a;
        a.outcome = PresetCodeAnswer::Accepted;
        // The width is part of the file name: 7 is kept as "007.txt" in one mode and as "07.txt"
        // in the other, and these are two separate presets.
        a.code = numericCodes ? threeDigits(n) : twoDigits(n);
        return a;
    }
    // From here on the answer is a word. AskAgain is set once for the refusals below, which add
    // only their message; the end of the function replaces it when the word passes.
    a.outcome = PresetCodeAnswer::AskAgain;
    if (answer.size() < 2) {
        a.message = QStringLiteral("almeno 2 caratteri...");
        return a;
    }
    if (answer.contains(QLatin1Char(' '))) {
        a.message = QStringLiteral("togliere gli spazi dal nome..");
        return a;
    }
    if (!IsPresetCodeWord(answer)) {
        a.message = PresetCodeRuleMessage();
        return a;
    }
    a.outcome = PresetCodeAnswer::Accepted;
    a.code = answer;
    return a;
}

// ---- the editor's commands --------------------------------------------------------------------

void StoreSupplierPreset() {
    EditorBusy busy;
    // Only the supplier is required. The other boxes named in the message may be empty and are
    // then stored as empty lines.
    if (plat::Trim(boxText(box::Supplier)).isEmpty()) {
        const QString& nl = Vals().NewLine;
        plat::MsgBox(
            QStringLiteral("immettere:") + nl + QStringLiteral("Fornitore") + nl +
                QStringLiteral("Zona") + nl + QStringLiteral("provenienza") + nl +
                QStringLiteral("Attrezzo di pesca") + nl + QStringLiteral("Stato Fisico") + nl +
                QStringLiteral("Lavorazione") + nl + QStringLiteral("Preparazione") + nl +
                QStringLiteral("Primo Imbarco") + nl + QStringLiteral("Lotto") + nl + nl +
                QStringLiteral("e ripetere il comando...il fornitore verrà memorizzata") + nl +
                QStringLiteral("e sarà possibile richiamerlo con un numero (da 01 1 99)o "
                               "con un codice alfanumerico"),
            plat::vbExclamation);
        return;
    }
    const QString code =
        askPresetCode(QStringLiteral("a che numero (01-99) o codice (12 caratteri)  "),
                      QStringLiteral("Fornitore Predefinito"), &CheckSupplierPresetAnswer);
    // Empty means that the prompt was ended, with any message already shown, so nothing is
    // written.
    if (code.isEmpty()) return;
    writePresetFile(Paths().SupplierPresetFolder, code, SupplierPresetLines(&boxText, code));
}

void StoreSpeciesPreset() {
    const QString species = boxText(box::Species);
    if (plat::Trim(species).isEmpty()) {
        plat::MsgBox(
            QStringLiteral("Immettere Specie, provenienza e zona e ripetere il comando...la "
                           "specie verrà memorizzata e sarà possibile richiamerla con un "
                           "numero"),
            plat::vbExclamation);
        return;
    }
    EditorBusy busy;
    // Read once, so that the range named in the prompt and the one applied by the check are the
    // same for the whole dialog.
    const bool numeric = NumericPresetCodesOn();
    const QString prompt =
        (numeric ? QStringLiteral("a che numero (001-999) o codice (12 caratteri) vuoi associare ")
                 : QStringLiteral("a che numero (01-99) o codice (12 caratteri) vuoi associare ")) +
        species;
    const QString code =
        askPresetCode(prompt, QStringLiteral("Specie Predefinita"),
                      [numeric](const QString& a) { return CheckSpeciesPresetAnswer(a, numeric); });
    if (code.isEmpty()) return;
    writePresetFile(Paths().SpeciesPresetFolder, code, SpeciesPresetLines(&boxText, code));
}

bool LoadSupplierPreset(const QString& typed) {
    // Counts the raw text, so a single digit typed on the way to a two-digit code starts no
    // recall.
    if (typed.size() < 2) return false;
    const QString code = plat::Trim(typed);
    const QString path = PresetFilePath(Paths().SupplierPresetFolder, code);
    // A code that names no preset (a supplier's number typed in his box, a
    // preset deleted meanwhile) changes nothing: the trace boxes keep what
    // was typed and no keep box is ticked for a line that takes no preset.
    if (!plat::FileExists(path)) return false;
    for (int k : kClearedBeforeSupplierPreset)
        setBoxText(k, QString());
    if (Settings().PresetsNoLock != 0) tickSkipChecks();
    enableAddButton();
    hideLookupList();
    setEditorEnabled(false);
    const QStringList lines = readPresetLines(path);
    // Every box is written, so an empty or missing line empties its box. LoadSpeciesPreset differs
    // here: it leaves such boxes alone.
    for (int i = 0; i < 18; ++i)
        setBoxText(kSupplierPresetBoxes[i], lines.value(i));
    // Has to follow the loop, which has just put the stored lot into this box. The date is six
    // digits, so 5 March 2024 gives "240305"; with AutoLots on, the current LookupResult is put in
    // front of it.
    if (Settings().PresetDate != 0) {
        const QString date = Vals().Today.toString(QStringLiteral("yyMMdd"));
        setBoxText(box::Lot, Settings().AutoLots != 0 ? Current().LookupResult + date : date);
    }
    setEditorEnabled(true);
    return true;
}

// The species box is disabled separately from the window. In Qt a child disabled by its own call
// stays disabled when its parent is enabled again, so every return after this point must enable
// the box explicitly. The lookup list is hidden even when no preset is found.
bool LoadSpeciesPreset(const QString& typed) {
    if (typed.size() < (NumericPresetCodesOn() ? 3 : 2)) return false;
    setBoxEnabled(box::Species, false);
    const QString code = plat::Trim(typed);
    hideLookupList();
    const QString path = PresetFilePath(Paths().SpeciesPresetFolder, code);
    if (!plat::FileExists(path)) {
        setEditorEnabled(true);
        setBoxEnabled(box::Species, true);
        return false;
    }
    setEditorEnabled(false);
    if (Settings().PresetsNoLock != 0) tickSkipChecks();
    enableAddButton();
    const QStringList lines = readPresetLines(path);
    for (int i = 0; i < 16; ++i) {
        const int k = kSpeciesPresetBoxes[i];
        const QString line = lines.value(i);
        // Skips the code line, whose entry is -1, and blank lines, so a species preset fills in
        // what it knows and keeps whatever the other boxes already hold.
        if (k >= 0 && !plat::Trim(line).isEmpty()) setBoxText(k, line);
    }
    setBoxEnabled(box::Species, true);
    setEditorEnabled(true);
    return true;
}

// ---- tables and list lines ---------------------------------------------------------------------

PresetTables& Presets() {
    return state().tables;
}

QStringList PresetFolderFiles(const QString& folder) {
    QStringList files;
    for (const QString& name : plat::ListFolder(folder, QStringLiteral("*.txt")))
        if (!name.startsWith(QLatin1Char('.'))) files.append(name);
    return files;
}

QStringList LoadSupplierPresetTable(const QString& folder) {
    const QStringList files = PresetFolderFiles(folder);
    TextTable& t = Presets().SupplierPresetTable;
    // One row per file, and an unreadable file still gets its row, with the code and otherwise
    // empty fields. That keeps the returned lines in step with the table rows.
    t.resize(SupplierPresetField::Count, int(files.size()));
    QStringList out;
    for (int i = 1; i <= files.size(); ++i) {
        const QString& name = files[i - 1];
        // Drops the four characters of ".txt", which the folder filter guarantees: "07.txt" gives
        // "07".
        const QString code = name.left(name.size() - 4);
        const QStringList lines = readPresetLines(JoinPath(folder, name));
        for (int k = 1; k <= SupplierPresetField::Count; ++k)
            t(k, i) = lines.value(k - 1);
        t(SupplierPresetField::Code, i) = code;
        out.append(FormatSupplierPresetLine(code, i));
    }
    return out;
}

QStringList LoadSpeciesPresetTable(const QString& folder) {
    const QStringList files = PresetFolderFiles(folder);
    TextTable& t = Presets().SpeciesPresetTable;
    t.resize(SpeciesPresetField::Count, int(files.size()));
    // Line l of the file goes into field kField[l - 1].
    using namespace SpeciesPresetField;
    static constexpr int kField[8] = {Species,     Zone,      Origin, VatRate,
                                      SpeciesCode, LatinName, Family, Code};
    QStringList out;
    for (int i = 1; i <= files.size(); ++i) {
        const QString& name = files[i - 1];
        t(FileName, i) = name;
        const QStringList lines = readPresetLines(JoinPath(folder, name));
        for (int l = 0; l < 8; ++l)
            t(kField[l], i) = lines.value(l);
        t(Code, i) = name.left(name.size() - 4);
        out.append(FormatSpeciesPresetLine(i));
    }
    return out;
}

int PresetScreenFactor() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the width counts as 1024, which gives factor 1. The division drops the
    // remainder: 1920 pixels still give 1, 2560 give 2.
    const int width = screen ? screen->geometry().width() : 1024;
    return std::max(1, width / 1024);
}

QString FormatSupplierPresetLine(const QString& code, int row, int screenFactor) {
    const TextTable& t = Presets().SupplierPresetTable;
    // The width of the name column: a large window at factor 2 gives 30 * 2 = 60 characters, a
    // normal one at factor 1 gives 20.
    const int wide = (Settings().LargePresetWindow != 0 ? 30 : 20) * screenFactor;
    using namespace SupplierPresetField;
    // The code is taken from the argument and the other columns from the table row. Twelve
    // characters hold a code of kMaxPresetCodeLength uncut. The last two columns are not padded,
    // so lines differ in length.
    const QStringList columns = {fixedColumn(code, 12),
                                 plat::LCase(fixedColumn(cell(t, Supplier, row), wide)),
                                 plat::LCase(fixedColumn(cell(t, Lot, row), 10)),
                                 fixedColumn(cell(t, Species, row), 15),
                                 fixedColumn(cell(t, Zone, row), 10),
                                 cell(t, VatRate, row),
                                 cell(t, LatinName, row)};
    return columns.join(Vals().ColumnBar);
}

QString FormatSupplierPresetLine(const QString& code, int row) {
    return FormatSupplierPresetLine(code, row, PresetScreenFactor());
}

QString FormatSpeciesPresetLine(int row, int screenFactor) {
    const TextTable& t = Presets().SpeciesPresetTable;
    const int wide = (Settings().LargePresetWindow != 0 ? 30 : 20) * screenFactor;
    using namespace SpeciesPresetField;
    // Unlike the supplier line, the code comes from the table, so the row must already hold it.
    // The zone gets the wide column too, the origin is cut to 3 characters, and the file name
    // closes the line in full.
    const QStringList columns = {fixedColumn(cell(t, Code, row), 12),
                                 plat::LCase(fixedColumn(cell(t, Species, row), wide)),
                                 fixedColumn(cell(t, Zone, row), wide),
                                 fixedColumn(cell(t, Origin, row), 3),
                                 cell(t, VatRate, row),
                                 cell(t, FileName, row)};
    return columns.join(Vals().ColumnBar);
}

QString FormatSpeciesPresetLine(int row) {
    return FormatSpeciesPresetLine(row, PresetScreenFactor());
}
