#pragma once
// The seven code lists of the traceability fields (fishing gear, size,
// physical state, processing, presentation, boat of first landing,
// allergens): the picker MetodoPesca and the editor ModMetodo, both serving
// the list chosen by Modes().CodeListKind (1 to 7). MetodoPesca is built
// afresh at each opening and discarded when it closes; its list box
// ListaMetodo is the one the data store's loaders fill (Sinks().codeList).

#include "widgets/ListWindowShape.h"

#include <memory>

struct CodeListInfo {
    QString listCaption; // "Attrezzo di Pesca"
    QString editorLabel; // "Attrezzo di Pesca "
    QString helpLine;    // the line of the help label that depends on the list
    int editorBox;       // the day-book editor's box that receives a pick
};

// The facts of a kind (1 to 7); nullptr for any other kind.
const CodeListInfo* CodeListKindInfo(int kind);

class MetodoPesca : public ListWindowForm {
    Q_OBJECT
public:
    MetodoPesca();

    QListWidget* ListaMetodo = nullptr;

    void MenuCopia_Click();
    void MenuEdit_Click();
    void MenuChiudi_Click();
    void ListaMetodo_Letter(QChar c);
};

class ModMetodo : public ListLineEditorForm {
    Q_OBJECT
public:
    ModMetodo();

    QLabel* Label2 = nullptr;        // the help label
    QPushButton* Command1 = nullptr; // "&Chiudi"
    QPushButton* Command2 = nullptr; // "Aggiugi &Nuovo"
    QPushButton* Command3 = nullptr; // "&Modifica"
    QPushButton* Command4 = nullptr; // "&Elimina"

    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    // Writes the list box to the kind's file and reads it back through the
    // kind's loader (which hides the list window).
    void SaveCodeList();

protected:
    QListWidget* editedList() const override;
    QPushButton* modifyButton() const override { return Command3; }
};

// What the day-book editor's code-list buttons do: sets CodeListKind, shows
// MetodoPesca modally and discards it when it closes.
void ShowCodeListPicker(int kind);
