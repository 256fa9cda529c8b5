#pragma once
// The excluded-customers window Esclusi: a sorted list of customer codes
// typed, pasted or marked as reinstated ("_r_"), stored with "Salva" (and at
// once by "Marca" and the pastes). It does not block the day-book editor; it
// is created when opened and destroyed when closed, which hides the editor's
// "-" button again.

#include "core/Form.h"

class QAction;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class Esclusi : public Form {
    Q_OBJECT
public:
    Esclusi();
    ~Esclusi() override;

    QFrame* Picture1 = nullptr;
    QLineEdit* Text1 = nullptr;      // the code box
    QPushButton* Command4 = nullptr; // "Aggiungi"
    QPushButton* Command6 = nullptr; // "Cancella"
    QPushButton* Command2 = nullptr; // "Salva"
    QPushButton* Command5 = nullptr; // "Chiudi"
    QListWidget* List1 = nullptr;    // the entries, in text order
    QPlainTextEdit* Text2 = nullptr; // the pasted text, while the window is widened
    QAction *MenuMarca = nullptr, *MenuIncolla = nullptr, *MenuIncolla2 = nullptr;
    QMenu* MenuAiuto = nullptr;
    QAction *MenuManuale = nullptr, *MenuAutomatico = nullptr;

    void Command4_Click();  // add the typed code
    void Command6_Click();  // remove the selected line
    void Command2_Click();  // store the list
    void MenuMarca_Click(); // mark / unmark the selected line as reinstated, then store
    void MenuIncolla_Click();
    void MenuIncolla2_Click();
    void MenuManuale_Click();
    void MenuAutomatico_Click();
    void Text1_DblClick(); // today's date (after the lot code with automatic lots)

    // A line added by the editor's "-" button.
    void AddLine(const QString& line);

    // The normal width, and the width while a paste is shown (twips).
    static constexpr int kNormalWidth = 2610;
    static constexpr int kPasteWidth = 8205;

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Replaces the list by the codes and stores it; `preview` is what Text2
    // shows for a look first.
    void paste(QStringList (*codes)(const QString&), bool preview);
    void placeBesideEditor();
    void setNarrow(bool narrow);
    int normalWidth() const;
    QStringList lines() const;
};
