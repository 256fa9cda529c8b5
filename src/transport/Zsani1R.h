#pragma once
// The one-row document window: the transport or sanitary document of the
// day-book row selected in the editor (Modes().SelectedRowData).

#include "transport/DocWindow.h"

class Zsani1R : public DocWindow {
    Q_OBJECT
public:
    Zsani1R();

    QPushButton* Command5 = nullptr; // "Modifica Cliente"

    void Command2_Click(); // "&Chiudi"
    void Command5_Click();

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    void fillDestination(DocumentPrintInput& input, DocLayout layout) const override;
    void Form_Unload() override;
};
