/*
 * Shows the imported reference list in a window where a line can be searched for and copied into
 * the species editor. The constructor reads the file into the sorted entries_ and fills List1 in
 * the same order, so a row number is also an index into entries_; the search, the code label and
 * the double click all rely on this. Vals().ReferenceListIndex carries the selected row over to
 * the next opening. A confirmed double click fills the boxes of a loaded editor and closes the
 * window, without saving the species here.
 */
#include "reflists/ModDescrLista.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "reflists/DescriptionRules.h"
#include "reflists/Descrizioni.h"
#include "reflists/ModDescr.h"
#include "reflists/ScreenRect.h"
#include "store/DayBook.h"
#include "store/FormBusy.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

// value() yields an empty string when a line has fewer than seven pieces, so such an entry simply
// has no code.
QString ReferenceEntry::alfa() const {
    return pieces.value(6).trimmed();
}

std::vector<ReferenceEntry> ReferenceListEntries(const QString& path) {
    QStringList lines;
    plat::ReadLines(path, &lines);
    std::vector<ReferenceEntry> out;
    out.reserve(size_t(lines.size()));
    for (const QString& line : lines) {
        // The pieces are read after the cut, so "123abc" is both shown and split as "abc". A line
        // of three characters or fewer still becomes an entry, with empty text.
        const QString shown = line.mid(3);
        out.push_back({shown, ReferenceLinePieces(shown)});
    }
    std::stable_sort(out.begin(), out.end(), [](const ReferenceEntry& a, const ReferenceEntry& b) {
        return plat::CompareText(a.line, b.line) < 0;
    });
    return out;
}

int FindReferenceEntry(const std::vector<ReferenceEntry>& entries, const QString& text, bool byAlfa,
                       bool wholeLine, int start) {
    // A negative start counts as 0, and a start past the last entry skips the loop and gives -1.
    // The search does not wrap round to the top.
    for (int i = std::max(0, start); i < int(entries.size()); ++i) {
        const ReferenceEntry& e = entries[size_t(i)];
        const bool match =
            byAlfa ? e.alfa().compare(text, Qt::CaseInsensitive) == 0
                   : (wholeLine ? e.line : e.line.mid(3)).contains(text, Qt::CaseInsensitive);
        if (match) return i;
    }
    return -1;
}

ModDescrLista::ModDescrLista() {
    setObjectName(QStringLiteral("ModDescrLista"));
    KeyPreview = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    const SearchStrip strip = AddSearchStrip(this, layout);
    Picture1 = strip.Picture1;
    Text1 = strip.Text1;
    Command1 = StripButton(Picture1, QStringLiteral("Command1"), QStringLiteral("Cerca"));
    Command2 = StripButton(Picture1, QStringLiteral("Command2"), QStringLiteral("Cerca  Ancora"));
    Option1 = new QRadioButton(QStringLiteral("Tutto"), Picture1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("ALFA3"), Picture1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(50);
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command2, Option1, Option2, Label1})
        strip.row->addWidget(w);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    SetupListBox(List1);
    layout->addWidget(List1, 1);
    Option1->setChecked(true);

    ConnectSearch(Command1, Text1, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // With no selection the row is -1, which the range test turns into an empty label.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        Label1->setText(row >= 0 && row < int(entries_.size()) ? entries_[size_t(row)].alfa()
                                                               : QString());
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    // Loading.
    Text1->clear();
    const QRect screen = PrimaryScreenRect();
    const int width = screen.width() - plat::TwipsToPixels(240);
    resize(width, screen.height() / 2);
    move(screen.x() + (screen.width() - width) / 2, screen.y() + plat::TwipsToPixels(120));
    // A loaded editor is moved directly below this window and keeps its horizontal position, so
    // both can be seen while copying.
    if (FormLoaded<ModDescr>()) {
        ModDescr& editor = TheForm<ModDescr>();
        editor.move(editor.x(), y() + frameGeometry().height());
    }
    setWindowTitle(QStringLiteral("Descrizioni ufficiali - doppio click per copiare"));
    List1->setVisible(false);
    List1->clear();
    SetFormBusy(this, false);
    entries_ = ReferenceListEntries(Paths().ImportedDescriptionsFilePath);
    for (const ReferenceEntry& entry : entries_)
        List1->addItem(entry.line);
    // The stored row counts in sorted order, so after a change to the file it may point at a
    // different line. A row outside the list leaves nothing selected.
    const int index = Vals().ReferenceListIndex;
    if (index >= 0 && index < List1->count()) List1->setCurrentRow(index);
    List1->setVisible(true);
    SetFormBusy(this, true);
}

void ModDescrLista::search(bool again) {
    const QString text = plat::Trim(Text1->text());
    if (text.isEmpty()) return;
    // A repeat starts one row below the selection: from row 4 it begins at 5, and with no
    // selection (-1) at 0. In a text search `again` also serves as wholeLine, so a repeat looks at
    // the first three characters too, which the first search skips.
    const int start = again ? List1->currentRow() + 1 : 0;
    const int i = FindReferenceEntry(entries_, text, Option2->isChecked(), again, start);
    if (i < 0) return;
    List1->setCurrentRow(i);
    if (!again) List1->scrollToItem(List1->item(i), QAbstractItemView::PositionAtTop);
}

void ModDescrLista::Command1_Click() {
    search(false);
}
void ModDescrLista::Command2_Click() {
    search(true);
}

void ModDescrLista::List1_DblClick() {
    const int line = List1->currentRow();
    if (line < 0 || line >= int(entries_.size())) return;
    // Stored before the question, so the row is remembered even when the copy is cancelled.
    Vals().ReferenceListIndex = line;
    const QStringList& p = entries_[size_t(line)].pieces;
    const QString& nl = Vals().NewLine;
    const QString text =
        QStringLiteral("OK per copiare :") + nl + nl + QStringLiteral("Nome personalizzato = ") +
        p[0] + nl + QStringLiteral("Nome latino = ") + p[1] + nl + QStringLiteral("Famiglia = ") +
        p[2] + nl + QStringLiteral("Nome in fattura = ") + p[4] + nl +
        QStringLiteral("Codice ALFA ") + p[6] + nl;
    if (plat::MsgBox(text, plat::vbInformation | plat::vbOKCancel) != plat::vbOK) return;
    if (FormLoaded<ModDescr>()) {
        ModDescr& editor = TheForm<ModDescr>();
        // Boxes 1 to 7 take these values in order, so p[6] lands in Text1[7] and Text1[0] stays
        // untouched. Boxes 4 and 6 get fixed texts instead of p[3] and p[5].
        const QString values[7] = {
            p[0], p[1], p[2], QStringLiteral("BBBBB"), p[4], QStringLiteral("88888"), p[6]};
        for (int k = 1; k <= 7; ++k)
            editor.Text1[k]->setText(values[k - 1]);
    }
    close();
}

bool ModDescrLista::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape && List1->hasFocus()) {
        close();
        return true;
    }
    return false;
}

// No selection (-1) is stored as 0, so the next opening starts on the first line.
void ModDescrLista::Form_QueryUnload(bool& /*cancel*/) {
    Vals().ReferenceListIndex = std::max(0, List1->currentRow());
}
