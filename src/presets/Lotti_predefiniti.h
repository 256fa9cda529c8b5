#pragma once
// Default lots: a short list of lot codes the agent uses again and again,
// kept in "LottiPredeiniti.txt" (spelled so) in the program folder, one lot
// per line. The window Lotti_predefiniti ("Lotti Predefiniti") reads the file
// when it opens; its list is a working copy that only "Salva" writes back. A
// double click on a lot puts it into the editor's lot box Text1(18) and
// closes the window.

#include "core/Form.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// ---- the lots file and its rules -------------------------------------------------------

// AppFolder joined with "LottiPredeiniti.txt".
QString LotsFilePath();

// The lots of the file, every line (an empty one too) one lot, in file
// order. False when the file is missing (or cannot be read).
bool ReadLotsFile(const QString& path, QStringList* lots);
// Writes the lots, one per line, replacing the file; false (and *error) when
// it cannot be written.
bool WriteLotsFile(const QString& path, const QStringList& lots, QString* error = nullptr);

// The lot "Aggiungi" adds for the entry box's text: the text without blanks
// around it when it is longer than 3 characters; "" (nothing added)
// otherwise.
QString LotToAdd(const QString& text);

// The lot proposed by a double click in the entry box: the computer's date
// (Vals().Today) as "yyyymmdd", after the last looked-up supplier lot code
// when automatic lots are on (AutoLots).
QString ProposedLot();

// ---- the window ------------------------------------------------------------------------------

class Lotti_predefiniti : public Form {
    Q_OBJECT
public:
    Lotti_predefiniti();

    QLineEdit* Text1 = nullptr;      // entry box for a new lot
    QPushButton* Command4 = nullptr; // "Aggiungi"
    QPushButton* Command6 = nullptr; // "Cancella"
    QListWidget* List1 = nullptr;    // the lots
    QLabel* Picture1 = nullptr;      // strip with the three buttons below
    QPushButton* Command3 = nullptr; // "Carica Lista"
    QPushButton* Command2 = nullptr; // "Salva"
    QPushButton* Command5 = nullptr; // "Reset"

    void Command3_Click(); // read the list from the file
    void Command4_Click(); // add the entry box's lot
    void Command6_Click(); // delete the selected lot
    void Command5_Click(); // empty the list
    void Command2_Click(); // write the list to the file
    void List1_DblClick(); // the selected lot into the editor; close
    void Text1_DblClick(); // propose a lot from today's date

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString path_;
};

// The editor's button Command33 ("lotti") and the right mouse button in its
// lot box Text1(18): shows Lotti_predefiniti modally and discards it.
void ShowDefaultLots();
