#pragma once
// The printed layouts of a computed consignment account. Each call prints
// one complete document on the current printer (one copy); the print driver
// calls the layout chosen by ConsignmentPrintLayout once per copy, once the
// account and its paper (addressee included) are composed. Each gives whether the document was
// produced whole (the printer's EndDoc): false after a failed print, the reason in the printer's
// LastError, and the caller then counts nothing as printed.

#include "consignment/AccountPaper.h"
#include "consignment/SaleAccount.h"

#include <QList>
#include <QString>

#include <functional>

struct SaleAccountPrintJob {
    const QList<SaleAccountLineValue>* Lines = nullptr;
    // The computed totals: a layout prints them as they are and changes
    // nothing in them.
    const SaleAccountTotals* Totals = nullptr;
    // Everything else the paper shows (heading, addressee, place, notes,
    // footer, the rates of the captions): the layouts read nothing else.
    AccountPaper Paper;
    // The window's caption while the layout works ("Pagina 1 di 2 in corso...").
    std::function<void(const QString&)> SetCaption;
};

// Layout 0, 5 and any other value: the default layout, 29 lines a page.
bool PrintSaleAccountDefault(const SaleAccountPrintJob& job);
// Layout 1: letterhead, boxes and rules, lines per page from the page height.
bool PrintSaleAccountLetterhead(const SaleAccountPrintJob& job);
// Layout 2: the plain layout, 18 lines a page with page subtotals.
bool PrintSaleAccountPlain(const SaleAccountPrintJob& job);
// Layouts 3 (with the ruled grid) and 4 (a rule under each description).
bool PrintSaleAccountNumbered(const SaleAccountPrintJob& job, bool withGrid);
// Layout 6: the lines with their number of cases.
bool PrintSaleAccountWithCases(const SaleAccountPrintJob& job);

// The layout of the setting `layout` (FlagStampaFrame).
bool PrintSaleAccountLayout(const SaleAccountPrintJob& job, int layout);

// The manual accounts (Zgemmit): the lines' amounts stand in their VAT
// class (a line in no class shows none), class 3 has its own totals rows.
// Layout 0, 5, 6 and any other value: the default layout, 30 lines a page.
bool PrintManualAccountDefault(const SaleAccountPrintJob& job);
// Layout 1: letterhead, frames and rules, lines per page from the page height.
bool PrintManualAccountLetterhead(const SaleAccountPrintJob& job);
// Layout 2: the plain layout, 18 lines a page with page partial sums.
bool PrintManualAccountPlain(const SaleAccountPrintJob& job);
// Layouts 3 (with the ruled grid) and 4 (a rule under each description).
bool PrintManualAccountEnvelope(const SaleAccountPrintJob& job, bool drawGrid);
// The layout of the setting `layout` (FlagStampaFrame).
bool PrintManualAccountLayout(const SaleAccountPrintJob& job, int layout);

// Prints `copies` copies (at least one) of an account with `printOne` (a
// layout above), the printer's own failure box silenced. Empty when every
// copy was produced; otherwise, at the first failed copy, the message that
// names the account (number and supplier), the printer, the reason (with
// the file for the PDF printer) and that no summary was written.
QString PrintAccountCopies(const std::function<bool()>& printOne, int copies,
                           const QString& accountNumber, const QString& supplier);
