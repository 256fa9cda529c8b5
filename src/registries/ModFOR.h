#pragma once
// The supplier editor ModFOR: one supplier at a time; hs1 is the row shown
// and moves the supplier list's selection along. Every add, change or delete
// goes to the supplier file at once and the table and the list are read back
// from it.

#include "widgets/ListWindowShape.h"

class ModFOR : public TableEditorForm {
    Q_OBJECT
public:
    ModFOR();

    void ShowSupplierRecord();
    // True when incomplete; the boxes take the trimmed texts and the code
    // as stored.
    [[nodiscard]] bool CheckSupplierFields();

    void Command5_Click() override; // delete

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
