/*
 * Lets the user pick a drive, a folder and a name, and leaves the full path of the result file in
 * Modes().ResultFilePath. ChooseResultFile runs the whole exchange: it loads a new form, fills it
 * with Form_Load, shows it modally and reads the answer from that shared path, where empty means
 * no choice. Inside the form, a change of drive or folder goes through SetDir1Path, which rebuilds
 * the folder list and then the file list. The name box has two roles: its text filters the file
 * list while it is typed and becomes the file name on "Applica".
 */
#include "start/SceltaFile.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "start/Choosers.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>

namespace {

// The root of the volume a folder lies on.
QString driveOf(const QString& folder) {
    // A folder Qt finds no valid volume for falls back to the system root, so the result can still
    // select a drive.
    const QStorageInfo info(folder);
    return info.isValid() ? info.rootPath() : QDir::rootPath();
}

// Gives an absolute path without "." or ".." parts or doubled separators, which the walk up to the
// root in SetDir1Path starts from.
QString cleanFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(plat::ResolvePath(folder)).absoluteFilePath());
}

} // namespace

QString ProposedResultFileName(const QString& resultFileName) {
    return plat::Trim(resultFileName).isEmpty() ? kDefaultResultFileName : resultFileName;
}

// Blank text gives an empty name. "conto.txt" and "conto.xls" stay as typed, "conto" becomes
// "conto.xls" and "conto.csv" becomes "conto.csv.xls".
QString ChosenResultFileName(const QString& typed) {
    if (plat::Trim(typed).isEmpty()) return QString();
    const QString last4 = typed.right(4);
    if (last4 == QLatin1String(".txt") || last4 == QLatin1String(".xls")) return typed;
    return typed + QStringLiteral(".xls");
}

bool HasWildcard(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

SceltaFile::SceltaFile() {
    setObjectName(QStringLiteral("SceltaFile"));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(10, 10, 250, 26);

    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setUniformItemSizes(true);
    Dir1->setGeometry(10, 42, 250, 250);

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setUniformItemSizes(true);
    File1->setSortingEnabled(false);
    File1->setGeometry(270, 10, 250, 282);

    Label1 = new QLabel(QStringLiteral("Nome del file"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 300, 250, 18);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(10, 320, 510, 26);

    Command1 = new QPushButton(QStringLiteral("Applica"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(310, 356, 100, 30);
    Command2 = new QPushButton(QStringLiteral("Chiudi"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(420, 356, 100, 30);
    // In a dialog, Enter also presses an auto-default button; here Enter must act only through
    // Text1's returnPressed or a list's activation.
    for (QPushButton* b : {Command1, Command2})
        b->setAutoDefault(false);

    setFixedSize(530, 396);

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openFolderItem(item); });
    connect(File1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { File1_DblClick(item->text()); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Command1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void SceltaFile::Form_Load() {
    WindowModes& m = Modes();
    ChooserState& c = Choosers();
    // No answer until "Applica": a requester finds the path empty after
    // "Chiudi" and knows the user gave up.
    m.ResultFilePath.clear();

    // An empty start folder is replaced in the shared state too; one that does not exist is
    // replaced only for this showing.
    if (c.FileChooserFolder.isEmpty()) c.FileChooserFolder = Paths().AppFolder;
    QString folder = c.FileChooserFolder;
    if (!plat::FolderExists(folder)) folder = Paths().AppFolder;
    if (!plat::FolderExists(folder)) folder = plat::AppFolder();
    folder = cleanFolder(folder);

    fillDrives(driveOf(folder));
    SetDir1Path(folder);

    m.ResultFileName = ProposedResultFileName(m.ResultFileName);
    setWindowTitle(c.FileChooserCaption);
    Text1->setText(m.ResultFileName); // filters the file list
    CenterForm(this);
}

// A root already listed is skipped and the first entry wins, so a removable volume found again
// under an earlier root shows no label.
void SceltaFile::fillDrives(const QString& selectRoot) {
    struct Drive {
        QString root, label;
    };
    QList<Drive> drives;
    auto add = [&drives](const QString& root, const QString& label) {
        for (const Drive& d : drives)
            if (d.root == root) return;
        drives.append({root, label});
    };
    add(QDir::rootPath(), QString());
    add(driveOf(Paths().AppFolder.isEmpty() ? plat::AppFolder() : Paths().AppFolder), QString());
    add(selectRoot, QString());
    for (const plat::Volume& v : plat::RemovableVolumes())
        add(v.rootPath, v.label);

    // Filling the box would otherwise fire Drive1_Change and open a drive's root in place of the
    // folder Form_Load is about to open.
    const QSignalBlocker block(Drive1);
    Drive1->clear();
    for (const Drive& d : drives) {
        const QString text = d.label.isEmpty()
                                 ? d.root
                                 : d.root + QStringLiteral(" [") + d.label + QStringLiteral("]");
        Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), text, d.root);
    }
    // selectRoot was added above, so it is found. driveIndex_ keeps the last drive that opened,
    // for Drive1_Change to go back to.
    driveIndex_ = Drive1->findData(selectRoot);
    Drive1->setCurrentIndex(driveIndex_);
}

// Returns false before touching anything when the folder is missing or unreadable, so the lists
// and dirPath_ keep their earlier state.
bool SceltaFile::SetDir1Path(const QString& folder) {
    const QString path = cleanFolder(folder);
    const QDir dir(path);
    if (!dir.exists() || !dir.isReadable()) return false;
    dirPath_ = path;

    Dir1->clear();
    // The chain of folders from the root down to the folder, then its
    // sub-folders one level deeper.
    QStringList chain;
    // Walks up from the folder, putting each parent in front: "/srv/lotti" gives "/", "/srv",
    // "/srv/lotti". They are shown indented by 0, 2 and 4 spaces, and the sub-folders by 6.
    for (QDir d(path);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    int depth = 0;
    for (const QString& p : std::as_const(chain)) {
        // A root has no file name, so its path is shown instead.
        const QString name = QDir(p).isRoot() ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, Dir1);
        // The row's text is indented and holds one name only; openFolderItem needs the full path.
        item->setData(Qt::UserRole, p);
        ++depth;
    }
    // Must come before the sub-folders are added, while the last row is still the open folder.
    Dir1->setCurrentRow(Dir1->count() - 1);
    for (const QString& sub :
         plat::ListFolder(path, QStringLiteral("*"), plat::ListKind::Folders)) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + sub, Dir1);
        item->setData(Qt::UserRole, JoinPath(path, sub));
    }
    Dir1_Change();
    return true;
}

// The path is taken out as a string of its own first, because SetDir1Path clears the list and
// deletes the item.
void SceltaFile::openFolderItem(QListWidgetItem* item) {
    if (item) SetDir1Path(item->data(Qt::UserRole).toString());
}

void SceltaFile::Drive1_Change() {
    const QString root = Drive1->currentData().toString();
    if (!root.isEmpty() && SetDir1Path(root)) {
        driveIndex_ = Drive1->currentIndex();
        return;
    }
    // A drive that cannot be read: the lists stay where they were.
    const QSignalBlocker block(Drive1);
    // Signals are blocked so that putting the old drive back does not run this method again.
    Drive1->setCurrentIndex(driveIndex_);
}

void SceltaFile::Dir1_Change() {
    filePath_ = dirPath_;
    refreshFiles();
}

// Both calls list the folder again; the list left on screen is that of the second, the trimmed
// text.
void SceltaFile::Text1_Change() {
    setFilePattern(QStringLiteral("!"));
    setFilePattern(plat::Trim(Text1->text()));
}

void SceltaFile::setFilePattern(const QString& pattern) {
    pattern_ = pattern;
    refreshFiles();
}

// The list is cleared before the folder is tested, so no old names remain when there is no folder.
// An empty pattern lists everything.
void SceltaFile::refreshFiles() {
    File1->clear();
    if (filePath_.isEmpty()) return;
    File1->addItems(plat::ListFolder(filePath_, pattern_.isEmpty() ? QStringLiteral("*") : pattern_,
                                     plat::ListKind::Files));
}

// Setting the text refreshes File1 through Text1_Change and deletes the activated item, so the
// name comes in as a string and not as the item.
void SceltaFile::File1_DblClick(const QString& fileName) {
    Text1->setText(fileName);
    Command1_Click();
}

// A blank name or one with a wildcard leaves the form open and the path empty.
void SceltaFile::Command1_Click() {
    const QString typed = Text1->text();
    if (plat::Trim(typed).isEmpty()) return;
    if (HasWildcard(typed)) {
        plat::MsgBox(QStringLiteral("Il nome del file non può contenere * o ?") + Vals().NewLine +
                         QStringLiteral("scegliere un file della lista o scrivere un nome."),
                     plat::vbOKOnly | plat::vbExclamation);
        return;
    }
    Modes().ResultFilePath = JoinPath(filePath_, ChosenResultFileName(typed));
    accept();
}

// Closes with accept as "Applica" does; the two differ only in ResultFilePath, which Form_Load
// emptied.
void SceltaFile::Command2_Click() {
    accept();
}

// A form still loaded is dropped first, so each choice starts afresh. Form_Load must run before
// the form is shown, since the constructor fills no lists, and the answer is read from Modes()
// because the form is already unloaded.
bool ChooseResultFile() {
    if (FormLoaded<SceltaFile>()) UnloadForm<SceltaFile>();
    SceltaFile& chooser = TheForm<SceltaFile>();
    chooser.Form_Load();
    plat::ShowModal(&chooser);
    UnloadForm<SceltaFile>();
    return !Modes().ResultFilePath.isEmpty();
}
