#pragma once
// The help texts of the day-book editor's "?" menu: fixed Italian texts on
// the less obvious rules of data entry and of the documents, shown in a
// message box (information icon, OK, the program's title). "Campi" also
// lists the 35 fields of a day-book row and writes that list to
// "_Lista_Campi.txt" in the program folder.

#include <QString>
#include <QStringList>

// The entries of the help menu this module answers, by menu entry.
enum class HelpTopic {
    Program,      // MenuAiuto2 "Aiuto": program, folders, day file
    DocNumbers,   // AiutoDOC "Numerazione DDT e DS"
    Presets,      // AiutoPreDef "Specie e Fornitori Predefiniti"
    PricePerCase, // MenuAiuto4 "Prezzo per cassa"
    Fields,       // MenuAiuto "Campi" (also writes the field list file)
    Labels,       // MenuAiutoEtichette "Etichette"
    Transactions, // MenuAiutoTransazioni "Transazioni"
    Invoices1,    // MenuAiutoFatture1 "Fatture 1"
    Invoices2,    // MenuAiutoFatture2 "Fatture 2"
};

// The text shown for a topic, lines separated by CR LF, from the program's
// values as they stand (folders, day, agent code, today's date).
QString HelpText(HelpTopic topic);

// The 35 field lines: "01 : Num. di immissione della riga" .. "35 : ...".
QStringList FieldListLines();
// The text of "Campi": "Questi sono i 35 campi che formano un record (una
// registrazione)", an empty line and the 35 field lines, joined by CR LF.
QString FieldListText();

// The field list file "_Lista_Campi.txt" in the program folder.
QString FieldListFilePath();
// Rewrites it whole: "Lista dei campi contenuti nella tabella", an empty
// line and the text of "Campi", each line ending in CR LF. False (and the
// reason in *error) when it cannot be written.
bool WriteFieldListFile(QString* error = nullptr);

// Shows the topic's text. For "Campi", after OK the field list file is
// written; a failure to write it is reported.
void ShowEditorHelp(HelpTopic topic);
