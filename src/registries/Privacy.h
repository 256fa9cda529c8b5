#pragma once
// The privacy letters sent to customers and suppliers: the letter's title and
// body come from the text file "_2020_Privacy.txt" (Paths().PrivacyTextFilePath;
// line 1 the title, the other lines the body, printed as they stand), the
// address block from the registries. Every letter is a print job of its own
// on the current printer (plat::CurrentPrinter()).
//
// The addressee is held in Current().AddresseeName1, AddresseeName2,
// AddresseeStreet and AddresseeTown (core/TextHelpers.h), which the
// consignment-account printing uses as well.
//
// The letter commands work on the lists of the customer and supplier windows
// through their list sinks (Sinks().customers, Sinks().suppliers): they read
// the selection and the lines and move the selection as they go.

#include <QString>
#include <QStringList>

#include <optional>

// The letter's lines, trimmed: element 0 the title, then the body. Filled by
// LoadPrivacyText, emptied (one empty element) when a command has gone
// through its letters.
QStringList& PrivacyTextLines();

// The letter's lines as the file holds them, trimmed, without taking them
// into PrivacyTextLines(); nothing as LoadPrivacyText gives false.
std::optional<QStringList> ReadPrivacyText();

// True when the text is ready, taken into PrivacyTextLines(). A missing file is created with the
// line "Testo privacy....", the user is told to complete it and the file is opened in the text
// editor; an empty or unreadable file gives false silently.
[[nodiscard]] bool LoadPrivacyText();

// Prints one letter from PrivacyTextLines() and the addressee. A text too
// long for one page goes on on further pages.
void PrintPrivacyLetter();

// The addressee of customer row `row`: company name, street, postcode and
// town, no second name line.
void SetAddresseeFromCustomer(int row);
// The addressee of supplier row `row`: both name lines, street, postcode and
// town.
void SetAddresseeFromSupplier(int row);

// "Stampa Privacy per cliente selezionato".
void PrintPrivacyForSelectedCustomer();
// "Stampa Privacy per tutti": the customers from the selected one on. The
// second question offers: Yes, every letter after its own confirmation; No,
// the selected customer's letter only; Cancel (or closing the box), nothing.
void PrintPrivacyForCustomers();
// "StampaPrivacy" of the supplier list: every supplier in turn, each after a
// Yes / No / Cancel question (Cancel ends the run).
void PrintPrivacyForSuppliers();
