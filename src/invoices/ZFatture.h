#pragma once
// The invoice window: the day's invoices and credit notes, one per run of a
// customer's rows, their numbering and corrections, and the printing of one
// document, of a batch or of all of them, as graphic pages or as text page
// files with the report of issued documents. A document's rows take its
// number, and the day file is saved, once its pages are on disk or its print
// went through; closing writes the other listed numbers back.
//
// The lists, numbering, document assembly, page files, report, the run of
// a whole batch and the print flows are plain functions (InvoiceLists.h,
// DocumentAssembly.h, PageFiles.h, InvoiceBatch.h, InvoicePrintFlows.h);
// the window reads its boxes, calls them and shows the result.
//
// What it does as the operator window does (the lists and their modes, the
// keys, the closing, numbering and corrections, the checks before a print
// and the single print's question) lives once in InvoiceWindowBase.h.

#include "invoices/DocumentAssembly.h"
#include "invoices/InvoiceBatch.h"
#include "invoices/InvoicePrintFlows.h"
#include "invoices/InvoiceWindowBase.h"

#include <QStringList>

class QAction;
class QCheckBox;

// The layout flags the invoice window keeps for the program's run.
struct InvoiceLayoutFlags {
    short CustomInvoiceLayout = 0;   // FlagPersonalizzata
    short CompleteInvoiceLayout = 0; // FlagPersonalizzataCompleta
};
InvoiceLayoutFlags& InvoiceFlags();

class ZFatture : public InvoiceWindowBase {
    Q_OBJECT
public:
    ZFatture();

    // The opening steps; false when the window refused to open (it has then
    // run its closing steps and must not be shown).
    bool Form_Load();

    // ---- controls of this window alone --------------------------------------------
    QAction *MenuTransazioni = nullptr, *MenuQuor = nullptr, *MenuSemplice = nullptr;
    QCheckBox *Check1 = nullptr, *Personalizzata = nullptr, *Completa = nullptr,
              *Stampale = nullptr, *Paginax2 = nullptr, *Check2 = nullptr, *Check3 = nullptr;

    // ---- window state ------------------------------------------------------------
    short ExcludedOnly = 0;
    short RestaurantsOnly = 0;

    // ---- handlers (named after the events they stand for) ----------------------
    void MList2_GotFocus();
    void ListNA_GotFocus();
    void Personalizzata_Click();
    void Check1_Click();
    void Check2_Click();
    // "Esclusi" changed: the lists are made again only at the next opening,
    // so the window says so and closes.
    void CloseToListExcludedOnly();
    void Check3_Click();
    // The same for "Solo Ristoranti".
    void CloseToListRestaurantsOnly();
    void Command1_Click();
    // Both lists by customer code, one document a page.
    void SortListsByCode();
    void Command4_Click();
    // Both lists by number, two documents a page.
    void SortListsByNumber();
    void Command5_Click();
    void Command6_Click();
    // Switches the run's boxes between the archive run (printed, every
    // document, two a page, by number) and the customers' run (by code).
    void ToggleArchiveRun();
    void Command7_Click();
    // A run of text pages for the report of issued documents, then its
    // folder opened; the boxes come back when the run is not made.
    void WriteIssuedDocumentsReport();
    void MenuEsclusi_Click();
    void MenuAiuto_Click();
    void MenuAiuto2_Click();
    void MenuSemplice_Click();
    void MenuMostraFat_Click();
    // Opens the day's invoice folder (or says it is not there).
    void OpenInvoiceFolder();
    void MenuTransazioni_Click();
    // Opens the bank transactions' folder (or says it is not there).
    void OpenBankFolder();
    void MenuMostraReport_Click();
    // Opens the report of issued documents (or says it is not there).
    void OpenIssuedDocumentsReport();

    // ---- operations other commands use --------------------------------------------
    void Modifica_Vet_Tabella_Tutto(int field);
    QString PrinterOrientationPrompt(int wanted) const;
    // How the option boxes say to print (InvoicePrintFlows.h).
    InvoicePrintOptions PrintOptions() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool writeWindowSettings() override;
    void sortListsByCode() override { SortListsByCode(); }
    bool runChecksOfWindow() override { return !refuseCompleteLayoutAlone(); }
    void printRun() override;
    bool readyToPrintOne() override;
    int singlePrintOrientation() const override;
    void printOneDocument(DocumentKind kind, const TextTable& entries,
                          const QString& code) override;
    void refusingOneAtATime() override;

private:
    // The codes of the excluded customers listed when the window loaded.
    QStringList excludedCodes_;
    void build();
    int copies() const;
    bool anyCustomLayout() const;
    bool exactlyOneCustomLayout() const;
    // "Completa" chooses the layout Completa only together with one of the
    // custom layouts. Ticked alone it would be ignored: the agent is told why
    // and the box stays as the agent left it. True when so refused.
    bool refuseCompleteLayoutAlone();
    void openInvoiceFolder();
    void setCaption(const QString& text);
    void problem(const QString& text);

    // Set when "Stampa Fat+Na" got the agent's OK to its question.
    bool runConfirmed_ = false;
    bool loading_ = false;
    QStringList runProblems_;
};

// Shows the invoice window modally (the editor's invoice command).
void ShowInvoiceWindow();

// The help texts of the window's "Aiuto" menu.
QString InvoiceHelpText();
QString InvoicePrintHelpText();
QString SimpleRecordHelpText();
