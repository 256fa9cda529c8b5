#pragma once
// The two preset list windows: DescPreFOR lists the supplier presets of
// Paths().SupplierPresetFolder, DescPre the species presets of
// Paths().SpeciesPresetFolder. Both are built afresh at each opening (the
// folder is read again), shown modally over the day-book editor and
// discarded when they close. A chosen preset is applied to the editor's
// boxes (LoadSupplierPreset / LoadSpeciesPreset) and the window closes.
//
// The window: a strip across the top with the code box Text1 (typing selects
// the first line whose code begins with the text), the button "Co&pia", the
// search box Text2 and the button "&Cerca"; below it the list ListaDescr;
// menus to apply, delete, rename and print presets and to read a help text.

#include "core/Form.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class TextTable;

class PresetListWindow : public Form {
    Q_OBJECT
public:
    enum class Kind { Supplier, Species };

    QLabel* Picture1 = nullptr;      // the strip holding the four controls below
    QLineEdit* Text1 = nullptr;      // the code box
    QPushButton* Command2 = nullptr; // "Co&pia"
    QLineEdit* Text2 = nullptr;      // the search box
    QPushButton* Command1 = nullptr; // "&Cerca"
    QListWidget* ListaDescr = nullptr;
    QListWidget* File1 = nullptr; // the folder's file names (hidden)

    QMenuBar* MenuBar = nullptr;
    QMenu* MenuFile = nullptr;
    QAction *MenuStampa = nullptr, *MenuChiudi = nullptr, *MenuCopia = nullptr,
            *MenuElimina = nullptr, *MenuRinomina = nullptr, *MenuAiuto = nullptr;

    Kind kind() const { return kind_; }

    // Apply: the selected preset goes into the editor's boxes; the window
    // closes (nothing without a selected line).
    void MenuCopia_Click();
    void MenuElimina_Click();
    void MenuRinomina_Click();
    void MenuStampa_Click();
    void MenuAiuto_Click();
    void MenuChiudi_Click();
    // Search by text ("&Cerca").
    void Command1_Click();
    // Search by code (every change of the code box).
    void Text1_Change();
    // The key jump of the list (a key's VB code taken as a character).
    void ListaDescr_KeyJump(QChar key);

protected:
    explicit PresetListWindow(Kind kind);

    bool Form_KeyDown(int keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The preset table the window lists (suppliers' or species').
    TextTable& presetTable() const;
    void buildControls();
    void layoutClient();
    void Form_Load();
    QStringList lines() const;
    // The preset codes of the table's rows, in list order.
    QStringList codes() const;
    QString folder() const;
    int codeField() const;
    QString rowLine(int row) const;

    Kind kind_;
};
