#pragma once
// The entry points of the settings windows. Each opens its window modally
// (one instance, created for the occasion and discarded when it closes) and
// returns when it has closed. The caller does what its own window does around
// it (the day-book editor hides itself before the first three and shows
// itself again afterwards; after the preferences it also applies the editor
// font size).

// "Preferenze Operative": the preferences window Preferenze.
void ShowPreferences();

// "Preferenze per Doc. Sanitario e DDI" / "Intestazione e dimensioni": the
// page settings of the transport and sanitary document, DimDDT.
void ShowSanitaryDocSettings();

// "Preferenze Fatture Personalizzate" / "Personalizza Fatture": the invoice
// footer texts, Personalizza_Fattura.
void ShowInvoiceFooterTexts();

// "Colore Lista": the day-list colours, Colori.
void ShowListColours();
