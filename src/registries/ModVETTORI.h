#pragma once
// The carrier editor ModVETTORI, built like the supplier editor on three
// fields.

#include "widgets/ListWindowShape.h"

class ModVETTORI : public TableEditorForm {
    Q_OBJECT
public:
    ModVETTORI();

    void ShowCarrierRecord();
    // True when incomplete; the boxes take their trimmed texts.
    [[nodiscard]] bool CheckCarrierFields();

    void Command5_Click() override; // delete

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
