#pragma once
// SceltaFile: the file chooser, a small modal window in which the user picks
// the folder and types or picks the name of a file a statistics window is
// about to write. The requester sets ResultFileName (Modes(), the proposed
// name), Choosers().FileChooserFolder (the start folder, "" for the program
// folder) and Choosers().FileChooserCaption, opens it with
// ChooseResultFile() and then uses ResultFilePath (Modes()), which is empty
// when the user closed the chooser without choosing.
//
// Controls: the drive list Drive1, the folder list Dir1 (the chosen folder's
// parents, the folder itself and its sub-folders; a double click or Enter
// opens one), the file list File1 (the folder's files matching the typed
// name, which may hold "*" and "?"), the name box Text1 under "Nome del
// file", "Applica" and "Chiudi".

#include "core/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The name proposed when the requester's is blank.
inline const QString kDefaultResultFileName = QStringLiteral("dammi_un_nome.txt");

// The proposed name: the requester's, or "dammi_un_nome.txt" when it is
// blank.
QString ProposedResultFileName(const QString& resultFileName);

// The name "Applica" returns for the typed text: "" when the text is blank;
// otherwise the text as typed (blanks kept), with ".xls" appended unless it
// ends with ".txt" or ".xls" (letter case counts: "A.TXT" gives "A.TXT.xls").
QString ChosenResultFileName(const QString& typed);

// True when the name holds a wildcard ("*" or "?"), which names no file.
bool HasWildcard(const QString& name);

class SceltaFile : public Form {
    Q_OBJECT
public:
    SceltaFile();

    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // "Applica"
    QPushButton* Command2 = nullptr; // "Chiudi"

    // The folder the folder list shows and the file list lists.
    QString Dir1Path() const { return dirPath_; }
    QString File1Path() const { return filePath_; }
    QString File1Pattern() const { return pattern_; }

    // The opening: the answer emptied, the start folder, the proposed name,
    // the caption.
    void Form_Load();

    // Moves the folder list to a folder (which moves the file list); false
    // (nothing moved) when it cannot be read.
    bool SetDir1Path(const QString& folder);

    void Drive1_Change();
    void Dir1_Change();
    void Text1_Change();
    void File1_DblClick(const QString& fileName);
    void Command1_Click();
    void Command2_Click();

private:
    void fillDrives(const QString& selectRoot);
    void refreshFiles();
    void setFilePattern(const QString& pattern);
    void openFolderItem(QListWidgetItem* item);

    QString dirPath_, filePath_, pattern_;
    int driveIndex_ = -1;
};

// Opens the file chooser modally (a fresh window each time); true when a
// file was chosen (ResultFilePath not empty).
bool ChooseResultFile();
