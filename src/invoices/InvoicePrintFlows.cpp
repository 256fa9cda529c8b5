#include "invoices/InvoicePrintFlows.h"

#include "core/Files.h"
#include "invoices/DocumentAssembly.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/PageFiles.h"
#include "invoices/PageProgress.h"
#include "invoices/SavedPagePrint.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"

namespace {

// A written document whose pages did not reach the printer: its outcome
// says so, as for a graphic print that failed, and a run's counts take it
// from the documents made to those not made (once, however many of its
// sheets failed).
void markNotPrinted(const QString& firstPage, DocumentOutcomes& outcomes,
                    BatchResult* counts = nullptr) {
    const PageFileName f = ParsePageFileName(FileNameOfPath(firstPage));
    if (!f.valid || f.Code.isEmpty()) return;
    const DocumentKind kind =
        DocumentKindOfCode(f.Kind, Qt::CaseInsensitive).value_or(DocumentKind::CreditNote);
    const bool counted = !outcomes.failed(kind, f.Code);
    outcomes.notProduced(kind, f.Code);
    if (!counts || !counted) return;
    int& made = kind == DocumentKind::Invoice ? counts->invoices : counts->creditNotes;
    if (made <= 0) return;
    --made;
    ++counts->notProduced;
}

} // namespace

DocumentRunSteps InvoiceDocumentSteps(const InvoicePrintOptions& options,
                                      const ProblemTeller& problem) {
    DocumentRunSteps steps;
    steps.problem = problem;
    steps.confirmCustomer = [](const QString& code, const CurrentRecords& customer) {
        return ConfirmCustomerDetails(code, customer);
    };
    steps.city = options.city;
    steps.issued = options.issued;
    const int copies = std::max(1, options.copies);
    // A document is on paper once its first copy is: a later copy the
    // printer does not take is told, and the document stays issued.
    auto printer = [copies, problem](GraphicLayout layout) {
        return [copies, layout, problem](const BatchDocument& doc) {
            if (!PrintGraphicDocument(layout, doc.data, doc.kind)) return false;
            for (int copy = 2; copy <= copies; ++copy)
                if (!PrintGraphicDocument(layout, doc.data, doc.kind)) {
                    problem(LaterCopyNotPrintedText(
                        copy,
                        PrintedDocumentText(doc.kind, doc.number, doc.code, doc.data.Party.Name)));
                    break;
                }
            return true;
        };
    };
    if (options.invoiceLayout) steps.printInvoice = printer(*options.invoiceLayout);
    if (options.creditNoteLayout) steps.printCreditNote = printer(*options.creditNoteLayout);
    return steps;
}

bool PrintInvoiceDocument(TextTable& dayBook, const TextTable& entries, const QString& code,
                          DocumentKind kind, const InvoicePrintOptions& options,
                          DocumentOutcomes& outcomes, const ProblemTeller& problem) {
    const int row = EntryOfCustomer(entries, code);
    if (row <= 0) {
        problem(DocumentNotListedText(kind, code));
        return false;
    }
    const DocumentRunSteps steps = InvoiceDocumentSteps(options, problem);
    RegisterBeforePrint before;
    before.add(entries, kind, row);
    before.take();
    const std::optional<BatchDocument> doc =
        PrepareDocument(dayBook, entries, row, kind, nullptr, steps, outcomes);
    if (!doc) return false;
    // The report is rewritten as after a whole run, so that it lists the
    // document once, as printed now.
    BatchOptions batch = steps.batchOptions(DayInvoiceFolder());
    batch.writeReport = true;
    // The caption shows the pages' progress while they are made and
    // printed, and the window's own caption again before anything is told.
    std::optional<ScopedProgressCaption> progress(std::in_place);
    const BatchResult done = WriteDocumentBatch({*doc}, batch, dayBook, outcomes);
    QStringList problems = done.problems;
    if (!done.written.isEmpty() && options.printPages)
        for (int copy = 1; copy <= std::max(1, options.copies); ++copy)
            if (QString why; !PrintSavedDocument(done.written.first(), &why)) {
                // Written all the same; on paper only with its first copy.
                if (copy == 1) {
                    problems << why;
                    markNotPrinted(done.written.first(), outcomes);
                } else {
                    problems << LaterCopyNotPrintedText(
                                    copy, PageFileDocumentText(done.written.first())) +
                                    QStringLiteral(" ") + why;
                }
                break;
            }
    // A document the register still holds as issued is named with the rest.
    before.withdrawUnmade(outcomes, &problems);
    progress.reset();
    for (const QString& why : problems)
        problem(why);
    if (done.written.isEmpty()) return done.invoices + done.creditNotes > 0;
    return true;
}

BatchResult PrintInvoiceLists(TextTable& dayBook, const TextTable& invoices,
                              const TextTable& creditNotes, const InvoicePrintOptions& options,
                              DocumentOutcomes& outcomes, const ProblemTeller& problem) {
    const QString folder = DayInvoiceFolder();
    RegisterBeforePrint before;
    before.add(invoices, DocumentKind::Invoice);
    before.add(creditNotes, DocumentKind::CreditNote);
    before.take();
    BatchResult done = RunDocumentBatch(dayBook, invoices, creditNotes, folder,
                                        InvoiceDocumentSteps(options, problem), outcomes);
    if (done.stopped) return done;
    const bool graphic = options.invoiceLayout || options.creditNoteLayout;
    // Every document the run wrote goes to paper, the credit notes as the
    // invoices: the question named them all. A document the printer did
    // not take is named, and marked as not made like a failed graphic print.
    // A printer that fails is told once for the run, with what it did and
    // did not print; pages that cannot be read are told apart.
    if (options.printPages && !options.twoPerSheet && !graphic) {
        plat::CurrentPrinter().setOrientation(plat::vbPRORLandscape);
        plat::DoEvents();
        plat::PrintRun run;
        FailureSummary notPrinted(QStringLiteral("Documenti non stampati"));
        for (const QString& name : done.written) {
            const int failures = run.Failures();
            QString why;
            if (PrintSavedDocument(name, &why)) {
                run.Printed(PageFileDocumentText(name));
                continue;
            }
            if (run.Failures() > failures)
                run.NotPrinted(PageFileDocumentText(name));
            else
                notPrinted.add(why);
            markNotPrinted(name, outcomes, &done);
        }
        for (const QString& why : notPrinted.texts() + QStringList{run.FailureText()})
            if (!why.isEmpty()) problem(why);
    }
    if (options.twoPerSheet) {
        // A sheet that did not print is named with the documents it held;
        // those are marked as not made, as a document printed alone.
        plat::PrintRun run;
        QStringList failed, notOnPaper;
        for (DocumentKind kind : {DocumentKind::Invoice, DocumentKind::CreditNote})
            PrintArchiveSheets(folder, DocumentCodeOf(kind), done.written, &failed, &notOnPaper);
        for (const QString& name : notOnPaper)
            markNotPrinted(name, outcomes, &done);
        FailureSummary notPrinted(QStringLiteral("Fogli non stampati"));
        for (const QString& why : failed)
            notPrinted.add(why);
        for (const QString& why : notPrinted.texts() + QStringList{run.FailureText()})
            if (!why.isEmpty()) problem(why);
    }
    QStringList stillIssued;
    before.withdrawUnmade(outcomes, &stillIssued);
    for (const QString& why : stillIssued)
        problem(why);
    return done;
}
