#pragma once
// The graphic invoice and credit-note layouts, drawn on the current printer
// in millimetres. Every layout is one drawing routine over the same blocks
// (firm header, addressee, line table, VAT summary, footer); the print
// commands reach them through PrintGraphicDocument, which the settings and
// the window's option boxes steer.

#include "invoices/DocumentAssembly.h"
#include "invoices/InvoiceLists.h"

#include <QString>
#include <QStringList>

enum class GraphicLayout { CustomLayout1, CreditNoteWithHeader, Generic, CustomLayout2, Complete };

// The layout of an invoice: Completa when the complete layout is on, else
// Personalizzata 2 when that box is checked, else Personalizzata 1.
GraphicLayout InvoiceLayoutFor(bool completeLayout, bool customLayout2);
// The agent codes whose credit notes print in another layout: the settings
// keys "AgentiNAPersonalizzata2" and "AgentiNAGenerica", each a list of
// codes separated by commas or blanks. Both are empty unless set, and every
// agent then takes the usual credit-note layout.
struct CreditNoteAgents {
    QStringList CustomLayout2, Generic;
};
CreditNoteAgents ConfiguredCreditNoteAgents();
// The layout of a credit note for the agent code: the configured agents
// print in Personalizzata 2 or in the generic layout; any other agent in
// Completa when the complete layout is on, else with the firm header.
GraphicLayout
CreditNoteLayoutForAgent(const QString& agentCode, bool completeLayout,
                         const CreditNoteAgents& agents = ConfiguredCreditNoteAgents());

// Draws one copy of the document as a whole print job (ended on success).
// False when the printer refused it (the printer has said why).
bool PrintGraphicDocument(GraphicLayout layout, const DocumentPrintData& data, DocumentKind kind);

// The invoices a credit note corrects (its lines' references without their
// own "Rif.Fat."/"R.Fat." prefix), each once, joined with ", ".
QString CreditNoteReferences(const DocumentPrintData& data);
// Whether a text is the editor's reference to the invoice a credit note
// corrects ("Rif.Fat. 9 - 11/12/26"), which the editor also writes where a
// row keeps its transport document.
bool CreditNoteInvoiceReference(const QString& text);
// The line a credit note's heading names them with: "Riferimento fattura: "
// and the references without their own "Rif.Fat."/"R.Fat." prefix, so the
// word is printed once ("Riferimento fattura: 9 - 12/12/2026"); empty when
// the credit note has none.
QString CreditNoteReferenceLine(const DocumentPrintData& data);

// Breaks a text at the last blank before `maxWidth` millimetres (printed on
// the current font): `line` the part that fits, `rest` the remainder. A text
// that fits comes back whole with an empty rest; runs of blanks are collapsed
// first. A text without a blank leaves `line` and `rest` as they were.
void WrapToWidth(double maxWidth, QString& text, QString& line, QString& rest);
// Runs of blanks become one blank.
void CollapseSpaces(QString& text);
