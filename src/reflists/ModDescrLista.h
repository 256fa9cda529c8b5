#pragma once
// The full reference list ModDescrLista (the imported reference list),
// created at each opening from the species editor ModDescr.

#include "widgets/ListWindowShape.h"

#include <QStringList>

#include <vector>

class QRadioButton;

// One entry of the reference list window: the line it shows (the file line
// less its first three characters) and the pieces read from it when the
// file is read (ReferenceLinePieces).
struct ReferenceEntry {
    QString line;
    QStringList pieces;
    // The ALFA code (the last piece) without the blanks around it.
    QString alfa() const;
};

class ModDescrLista : public Form {
    Q_OBJECT
public:
    ModDescrLista();

    QWidget* Picture1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // "Cerca"
    QPushButton* Command2 = nullptr; // "Cerca  Ancora"
    QRadioButton* Option1 = nullptr; // "Tutto"
    QRadioButton* Option2 = nullptr; // "ALFA3"
    QLabel* Label1 = nullptr;        // ALFA code of the selected line
    QListWidget* List1 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void List1_DblClick();

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void search(bool again);
    // The entries the list shows, line for line.
    std::vector<ReferenceEntry> entries_;
};

// The entries of the reference list window, one per line of the imported
// reference file, sorted by line without regard to case (equal lines keep
// their order).
std::vector<ReferenceEntry> ReferenceListEntries(const QString& path);

// The position of the first entry from `start` on that matches `text`, -1
// when none. By ALFA code: the entry's code equals the text (case ignored).
// Otherwise the entry's line holds the text (case ignored), from its fourth
// character on unless `wholeLine`.
int FindReferenceEntry(const std::vector<ReferenceEntry>& entries, const QString& text, bool byAlfa,
                       bool wholeLine, int start);
