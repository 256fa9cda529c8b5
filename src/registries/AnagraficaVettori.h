#pragma once
// The carrier list AnagraficaVettori, the picker of the two documents that
// print a carrier: a copy hands the carrier's three lines to the receiver of
// the window named by Modes().CarrierPickForSanitaryDoc (RegistryWindows.h). It
// is created and filled from the carrier file at each opening, and discarded by
// a copy, "Chiudi" and Esc; the right mouse button only hides it, so the next
// opening shows it as it was.

#include "widgets/ListWindowShape.h"

class QListWidget;

class AnagraficaVettori : public ListWindowForm {
    Q_OBJECT
public:
    AnagraficaVettori();

    QListWidget* ListaVettori = nullptr;

    void MenuCopia_Click();  // copy the selected carrier, then discard
    void MenuEdit_Click();   // the carrier editor, modally
    void MenuChiudi_Click(); // discard

    // Hands the selected carrier to the document window's receiver.
    void CopyCarrierToForm();

    // True once a copy, "Chiudi" or Esc asked for the window to be discarded
    // (the opener discards it when the modal showing ends).
    bool discardRequested() const { return discard_; }

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel) override; // the close box discards too

private:
    void discard();

    bool discard_ = false;
};
