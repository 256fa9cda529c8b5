#pragma once
// xdisk: the drive chooser ("Scelta destinazione"), a small modal window in
// which the user picks the removable drive a day file is copied to or from,
// or, for the market export (mode "NOTA"), the transmission folder or a
// drive. The requester sets TransferMode (Modes()), opens it with
// ChooseTransferDrive() and reads the answer: TransferDrive (Modes(), the
// entry's text, empty when cancelled), Choosers().TransferFolder (the
// entry's folder) and Choosers().ShowExportInEditor.
//
// Drives are the removable volumes mounted now (plat::RemovableVolumes), each
// shown as its root path and its volume label in brackets.

#include "core/Form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;

// The instruction for a TransferMode (compared without regard to case).
QString TransferChooserLabel(const QString& transferMode);

class xdisk : public Form {
    Q_OBJECT
public:
    xdisk();

    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr; // "&OK"
    QPushButton* Command2 = nullptr; // "&Annulla"
    QComboBox* Drive1 = nullptr;     // the system's drives (root paths), hidden
    QMenuBar* MenuBar = nullptr;
    QAction* MenuAggiorna = nullptr; // "AggiornaDischi"

    // The opening: the drives read, the window centred, the instruction of
    // the mode, the list filled.
    void Form_Load();
    // The list: the transmission folder first in mode "NOTA", then one entry
    // per drive; the first entry selected.
    void FillDriveList();
    void Command1_Click();
    void Command2_Click();
    void MenuAggiorna_Click();
    // True once "&OK", "&Annulla" or the frame has closed the window.
    bool Answered() const { return answered_; }

protected:
    // Closing by the window's frame counts as "&Annulla".
    void Form_QueryUnload(bool& cancel) override;

private:
    void readDrives();
    bool answered_ = false;
};

// Opens the drive chooser modally (a fresh window each time) and returns
// true when an entry was chosen (TransferDrive not empty).
bool ChooseTransferDrive();
