#include "consignment/AccountPrintFlow.h"

#include "consignment/AccountEntryBoxes.h"
#include "consignment/AccountNumbering.h"
#include "consignment/AccountSummaryFile.h"
#include "consignment/ManualAccount.h"
#include "consignment/SaleAccountLayouts.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/DocumentNames.h"
#include "platform/Parallel.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <vector>

namespace {

QString nl() {
    return Vals().NewLine;
}

const QString& notPrinted() {
    static const QString text = QStringLiteral("Il conto vendita non è stato stampato.");
    return text;
}

// A figure as the fingerprint takes it: the same value always gives the
// same text, any other value another.
QString figure(double v) {
    return plat::GeneralNumberText15(v);
}

QString column(const QStringList& row, int c) {
    return row.value(c - 1);
}

// The register holds this supplier's account under this number as printed
// for the open day: printing it again issues no number.
bool issuedToday(const IssuedDocument& d) {
    const QString who = d.party.simplified().toUpper();
    for (const IssuedDocument& held : IssuedDocumentsOfDay(Day().DayKey))
        if (held.kind == d.kind && held.number == d.number &&
            held.party.simplified().toUpper() == who)
            return true;
    return false;
}

} // namespace

QString AccountExpensesCaption(bool manual) {
    return !manual && Settings().ExpensesPercentInConsignment != 0
               ? QStringLiteral("Spese acc. % imponibile")
               : QStringLiteral("Spese anticipate in Euro");
}

QString AccountCommissionCaption(bool manual) {
    return !manual && Settings().ExpensesPercentInConsignment != 0
               ? QStringLiteral("Provvigione % imponibile")
               : QStringLiteral("Provvigione %");
}

DocumentComposition ComposedAccount::composition() const {
    using P = DocumentPart;
    const SaleAccountTotals& t = account.Totals;
    DocumentComposition c;
    c.add(P::Settings, manual ? QStringLiteral("manuale") : QStringLiteral("automatico"));
    c.add(P::Party, supplier);
    c.add(P::Date, plat::Trim(t.AccountNumberText));
    c.add(P::Date, plat::Trim(t.AccountDateText));
    c.add(P::References, plat::Trim(t.TransportDocRefText));
    c.add(P::Charges, QStringLiteral("provvigione ") + figure(t.CommissionPercent));
    c.add(P::Charges, QStringLiteral("spese ") + figure(t.AdvanceExpenses));
    paper.addTo(c);
    c.add(P::Totals,
          {figure(t.TotalWeight), figure(t.Gross), figure(t.Commission), figure(t.Taxable1),
           figure(t.Taxable2), figure(t.Taxable3), figure(t.Vat1), figure(t.Vat2), figure(t.Vat3),
           figure(t.TaxableTotal), figure(t.Total), figure(t.Net)});
    for (const SaleAccountLineValue& v : account.Lines)
        c.addRow(QStringList{v.Description, v.AlphaCodeText, v.Packages, figure(v.Weight),
                             figure(v.Price), figure(v.VatRate), figure(v.Amount)}
                     .join(QLatin1Char('\x1f')));
    return c;
}

QStringList ComposedAccount::fingerprintHeading() const {
    return composition().heading();
}

QStringList ComposedAccount::fingerprintRows() const {
    return composition().rows();
}

IssuedDocument ComposedAccount::document() const {
    DocumentComposition::Prints prints = composition().prints();
    return {IssuedKind::ConsignmentAccount,
            AccountNumberValue(column(accountRow, AccountColumn::Number)), supplier,
            std::move(prints.fingerprint), std::move(prints.parts)};
}

ComposedAccount ComposeAccount(const TextTable& book, const QStringList& accountRow, bool manual,
                               const AccountPrintOptions& options) {
    ComposedAccount c;
    c.manual = manual;
    c.accountRow = accountRow;
    while (c.accountRow.size() < AccountColumn::Count)
        c.accountRow.append(QString());
    c.supplier = plat::Trim(column(c.accountRow, AccountColumn::Supplier));
    c.withoutCreditNotes = !manual && options.withoutCreditNotes;
    c.zeroVat = !manual && options.zeroVat;
    const QString number = plat::Trim(column(c.accountRow, AccountColumn::Number));

    const QString amounts = AccountAmountBoxesMessage(
        number,
        {AccountExpensesCaption(manual), column(c.accountRow, AccountColumn::AdvanceExpenses)},
        {AccountCommissionCaption(manual), column(c.accountRow, AccountColumn::Commission)});
    if (manual)
        for (int k : {AccountColumn::AdvanceExpenses, AccountColumn::Commission})
            c.accountRow[k - 1] = TypedDecimalText(c.accountRow[k - 1]);

    SupplierAddressee addressee;
    const bool known = FindSupplierAddressee(c.supplier, &addressee, options.supplierIndex);
    const QString unknown = SupplierNotFoundMessage(c.supplier);

    // A manual account's rows and the other suppliers of its number come
    // from one index of the day book.
    std::optional<AccountNumberRowIndex> ownIndex;
    const AccountNumberRowIndex* numbers = options.numberIndex;
    if (manual && !numbers) numbers = &ownIndex.emplace(book);

    SaleAccountOptions rates = SaleAccountOptionsFromSettings();
    QString unclassed;
    if (manual) {
        c.lines = CollectManualAccountRows(book, number, numbers);
        c.account = ComputeManualSaleAccount(c.accountRow, c.lines, rates);
        unclassed = UnclassedLinesMessage(c.account, c.lines, c.supplier, rates);
    } else {
        rates.ZeroVat = c.zeroVat;
        c.lines = CollectAccountLines(book, c.supplier, c.withoutCreditNotes, options.rowIndex);
        c.account = ComputeSaleAccount(c.accountRow, c.lines, rates);
        unclassed = UnclassedLinesMessage(c.account, c.lines, c.supplier, rates);
        const QStringList unreadable = UnreadablePriceRows(book, c.supplier, options.rowIndex);
        if (!unreadable.isEmpty())
            unclassed += (unclassed.isEmpty() ? QString() : nl()) +
                         QStringLiteral("Attenzione: prezzo non valido nel conto vendita di ") +
                         c.supplier + nl() + unreadable.join(nl());
    }

    const SaleAccountTotals& t = c.account.Totals;
    // The notes of this print are those of the automatic accounts.
    c.paper = AccountPaperNow(addressee, options.city.value_or(Settings().ConsignmentCity),
                              !manual && options.totalWeight, t.TotalWeight,
                              !manual && options.legalNote);
    if (!SummaryFileName(t.AccountDateText, t.AccountNumberText, &c.summaryName))
        c.summaryName.clear();
    c.summaryLines = manual ? ManualSummaryFileLines(c.supplier, t)
                            : SummaryFileLines(column(c.accountRow, AccountColumn::Supplier), t);

    // The first reason that keeps the account from paper, in the order each
    // window has always told them.
    QStringList reasons;
    if (manual) {
        if (!known) reasons << unknown + nl() + notPrinted();
        reasons << amounts;
    } else {
        reasons << amounts;
        if (!known) reasons << unknown;
    }
    if (!unclassed.isEmpty()) reasons << unclassed + nl() + notPrinted();
    if (IsUnnumbered(number) || !AccountNumberFits(number) || number.isEmpty())
        reasons << QStringLiteral("Il conto vendita di ") + c.supplier +
                       QStringLiteral(" non ha un numero (\"") + number + QStringLiteral("\").") +
                       nl() + notPrinted();
    if (manual)
        if (const QStringList others =
                OtherSuppliersOfAccountNumber(book, c.supplier, number, *numbers);
            !others.isEmpty())
            reasons << QStringLiteral("Il numero di conto vendita ") + number +
                           QStringLiteral(" è dato a più fornitori: ") + c.supplier +
                           QStringLiteral(", ") + others.join(QStringLiteral(", ")) +
                           QStringLiteral(".") + nl() +
                           QStringLiteral("Il conto vendita non è stato stampato: correggere la "
                                          "numerazione.");
    if (c.summaryName.isEmpty())
        reasons << QStringLiteral(
                       "Numero o data non validi per il file riassuntivo del conto vendita di ") +
                       c.supplier + QStringLiteral(": ") + t.AccountNumberText +
                       QStringLiteral(" ") + t.AccountDateText + nl() + notPrinted();
    for (const QString& r : std::as_const(reasons))
        if (!r.isEmpty()) {
            c.refusal = r;
            break;
        }
    return c;
}

QStringList ComposedAccountPreviewLines(const ComposedAccount& c) {
    const SaleAccountOptions rates = SaleAccountOptionsFromSettings();
    return c.manual ? ManualAccountPreviewLines(c.paper.addressee, c.accountRow, c.account, rates)
                    : SaleAccountPreviewLines(c.paper.addressee, c.accountRow, c.account, rates);
}

namespace {

// The questions of one account before anything changes: its refusal said
// (false), then, for a manual number at or below the stored last one that
// this supplier's account of the day does not hold yet, the numbering
// unit's question.
// A run over several accounts passes `toAsk`: the number is added there, to
// be asked once for the whole run, instead of asked here.
bool mayPrint(const ComposedAccount& c, const AccountPrintOptions& options,
              QList<qint32>* toAsk = nullptr) {
    if (!c.refusal.isEmpty()) {
        plat::MsgBox(c.refusal, plat::vbExclamation);
        return false;
    }
    if (!c.manual) return true;
    // A manual number is typed, not given: one that is not above the last
    // issued is asked first, unless it is this account's own, printed today.
    const IssuedDocument document = c.document();
    if (issuedToday(document)) return true;
    const bool aboveAtStart =
        options.lastNumberAtStart && document.number > *options.lastNumberAtStart;
    if (aboveAtStart) return CheckCounterReadable(NumberCounter::Consignment);
    if (toAsk) {
        toAsk->append(document.number);
        return true;
    }
    return ConfirmNumbersAtOrBelowLast(
        NumberCounter::Consignment, document.number, document.number,
        {AccountNamed(column(c.accountRow, AccountColumn::Number),
                      column(c.accountRow, AccountColumn::Date), c.supplier)});
}

// The accounts' summaries that exist and cannot be read, asked about with
// the print's other questions: the write that comes after the paper asks
// nothing. No stops the whole command, told with `notDone`, before anything
// has changed. The answers hold while `answers` lives.
bool mayReplaceSummaries(plat::ReplaceAnswers& answers,
                         const std::vector<const ComposedAccount*>& accounts,
                         const QString& notDone) {
    const QString folder = ConsignmentFolderPath();
    QStringList paths;
    for (const ComposedAccount* c : accounts)
        paths << JoinPath(folder, c->summaryName);
    QString error;
    if (answers.Ask(paths, &error, UnreadableSummaryText())) return true;
    plat::MsgBox(error + nl() + notDone, plat::vbExclamation);
    return false;
}

// Tells a summary that could not be written, or put in place.
void tellSummaryFailure(const QString& path, const QString& error) {
    plat::MsgBox(QStringLiteral("Errore durante il salvataggio del file riassuntivo") + nl() +
                     path + nl() + error,
                 plat::vbExclamation);
}

// The register asked about every account at once (one question naming the
// changed ones), then the register, the day file, the counter raised to
// the highest number above it and the accounts' summaries recorded as one
// group: what goes on paper is on disk first, and a crash never leaves an
// account registered without its summary. With nothing to record (every
// account as the register holds it, so its summary written already) the
// summaries are written after the paper, as a reprint always wrote them.
// False when the agent chose Cancel, a summary may not be written or the
// save failed (told); nothing is changed then. *writes gets each account's
// summary, in order.
bool recordAccounts(const std::vector<const ComposedAccount*>& accounts,
                    const AccountPrintOptions& options, std::vector<SummaryWrite>* writes) {
    const QString folder = ConsignmentFolderPath();
    writes->clear();
    for (const ComposedAccount* c : accounts) {
        SummaryWrite w;
        QString error;
        if (!PrepareSummaryWrite(folder, c->summaryName, c->summaryLines, c->manual, &w, &error)) {
            tellSummaryFailure(JoinPath(folder, c->summaryName), error);
            return false;
        }
        writes->push_back(std::move(w));
    }
    // Each account's fingerprint, its composition let go once its prints
    // are taken; the accounts side by side, as the transport documents'.
    std::vector<IssuedDocument> fingerprinted(accounts.size());
    plat::RunTasks(int(accounts.size()),
                   [&](int i) { fingerprinted[size_t(i)] = accounts[size_t(i)]->document(); });
    QList<IssuedDocument> documents;
    documents.reserve(qsizetype(accounts.size()));
    qint32 highest = 0;
    for (IssuedDocument& d : fingerprinted) {
        highest = std::max(highest, d.number);
        documents.append(std::move(d));
    }
    if (!ClearDocumentsForPaper(documents, false)) return false;
    // Every question is answered: the command's own change is made now, to
    // be saved with the register and the counter.
    const bool dayChanges = options.applyChange && options.applyChange();
    // An automatic account goes to paper with the number and date its list
    // row gives it (numbered and dated in the window's list as it opened):
    // the supplier's rows take them in the same save.
    // The run's index of the suppliers' rows holds while the command's
    // change leaves the day as it was (these writes change no supplier).
    const SupplierRowIndex* index = dayChanges ? nullptr : options.rowIndex;
    std::optional<TextTable> bookBefore;
    for (const ComposedAccount* c : accounts) {
        if (c->manual || !AccountRowUnsaved(Data().DayBookTable, c->accountRow, index)) continue;
        if (!bookBefore) bookBefore = Data().DayBookTable;
        AccountFieldValues values;
        values.number = plat::Trim(column(c->accountRow, AccountColumn::Number));
        values.date = plat::Trim(column(c->accountRow, AccountColumn::Date));
        WriteAccountFields(Data().DayBookTable, c->supplier, values, index);
    }
    if (options.accountList) {
        const TextTable& list = *options.accountList;
        // The suppliers printed now, by the key SameSupplier compares.
        QSet<QByteArray> printed;
        for (const ComposedAccount* c : accounts)
            printed.insert(plat::TextSortKeyBytes(plat::Trim(c->supplier)));
        for (int r = 1; r <= list.rowCount(); ++r) {
            const QString number = plat::Trim(list(AccountColumn::Number, r));
            const QString supplier = list(AccountColumn::Supplier, r);
            if (IsUnnumbered(number) || !AccountNumberFits(number) ||
                AccountNumberValue(number) >= highest ||
                printed.contains(plat::TextSortKeyBytes(plat::Trim(supplier))) ||
                !AccountRowUnsaved(Data().DayBookTable, list.row(r).toList(), index))
                continue;
            if (!bookBefore) bookBefore = Data().DayBookTable;
            AccountFieldValues values;
            values.number = number;
            values.date = plat::Trim(list(AccountColumn::Date, r));
            WriteAccountFields(Data().DayBookTable, supplier, values, index);
        }
    }
    QList<LedgerDocument> printed;
    for (const IssuedDocument& d : std::as_const(documents))
        printed.append({d.kind, d.number, d.party, Day().DayKey});
    const bool counterRises = WouldRaise(Day().DayKey, printed, RaiseCounts::DocumentsAlone)
                                  .of(IssuedKind::ConsignmentAccount) > 0;
    if (!IssuedDocumentsToWrite() && !counterRises && !dayChanges && !bookBefore) return true;
    for (SummaryWrite& w : *writes) {
        w.withRecord = true;
        QueueSummaryWithDaySave(w);
    }
    if (!RecordPrintedAccounts(printed)) {
        ForgetUnsavedIssuedDocuments();
        if (bookBefore) Data().DayBookTable = std::move(*bookBefore);
        if (options.takeBack) options.takeBack();
        return false;
    }
    return true;
}

// The copies of a recorded account on paper (none with options.checkOnly);
// then its summary, written with the record, replaces the account's
// summary under any other date. An account not on paper is not summarised,
// since the yearly check would count it: its summary file is put back as
// it was. False when the paper or the summary failed (told). A run over
// several accounts passes what it knows of the folder's summaries.
bool putOnPaper(const ComposedAccount& c, const AccountPrintOptions& options,
                const SummaryWrite& summary, SummaryFirstLines* summaries = nullptr) {
    plat::AtomicBatch::Step(QStringLiteral("stampa del conto vendita ") + c.supplier);
    if (!options.checkOnly) {
        // The layouts draw the composition only.
        SaleAccountPrintJob job;
        job.Lines = &c.account.Lines;
        job.Totals = &c.account.Totals;
        job.Paper = c.paper;
        job.SetCaption = options.setCaption;
        const QString& number = c.account.Totals.AccountNumberText;
        plat::NameDocuments(c.manual ? plat::DocKind::ManualAccount
                                     : plat::DocKind::ConsignmentAccount,
                            number, c.supplier, Day().DayKey);
        const int layout = Settings().ConsignmentPrintLayout;
        const QString failed = PrintAccountCopies(
            [&job, &c, layout] {
                return c.manual ? PrintManualAccountLayout(job, layout)
                                : PrintSaleAccountLayout(job, layout);
            },
            c.manual ? 1 : options.copies, number, c.supplier);
        if (!failed.isEmpty()) {
            QString why;
            if (summary.withRecord)
                plat::AtomicBatch::Step(QStringLiteral("riassunto tolto ") + c.supplier);
            if (!summary.withRecord || TakeBackSummaryWrite(summary, &why)) {
                plat::MsgBox(failed, plat::vbExclamation);
            } else {
                // The summary stays: the message says so instead.
                const QString notWritten =
                    QStringLiteral("Il file riassuntivo non è stato scritto.");
                QString text = failed;
                if (text.endsWith(notWritten)) text.chop(notWritten.size());
                plat::MsgBox(text + QStringLiteral("Il file riassuntivo ") + summary.path +
                                 QStringLiteral(" è stato scritto e non si è potuto togliere (") +
                                 why + QStringLiteral(")."),
                             plat::vbExclamation);
            }
            return false;
        }
    }

    const QString folder = ConsignmentFolderPath();
    QString error;
    bool written = false;
    if (summary.withRecord)
        written = FinishSummaryWrite(folder, c.summaryName, c.summaryLines.value(0), c.manual,
                                     &error, summaries);
    else if (c.manual)
        written = WriteSummaryFileOnly(folder, c.summaryName, c.summaryLines, &error);
    else
        written = WriteSummaryFile(folder, c.summaryName, c.summaryLines, &error, summaries);
    if (!written) {
        tellSummaryFailure(JoinPath(folder, c.summaryName), error);
        return false;
    }
    return true;
}

// Two accounts of a day under one number would share a summary file: the
// list row is refused (told) when another row carries its number.
// A run over every row of the list passes the list's rows by number
// (rowsByNumber), found once.
using RowsByNumber = QHash<qint32, std::vector<int>>;

RowsByNumber rowsByNumber(const TextTable& list) {
    RowsByNumber rows;
    for (int r = 1; r <= list.rowCount(); ++r)
        rows[AccountNumberValue(list(AccountColumn::Number, r))].push_back(r);
    return rows;
}

// The first row but `row` that AccountRowWithNumber would find.
int otherRowWithNumber(const RowsByNumber& rows, const QString& number, int row) {
    if (IsUnnumbered(number)) return 0;
    for (int r : rows.value(AccountNumberValue(number)))
        if (r != row) return r;
    return 0;
}

bool numberAlone(const TextTable& list, int row, const RowsByNumber* byNumber = nullptr) {
    const QString number = plat::Trim(list(AccountColumn::Number, row));
    const int other = byNumber ? otherRowWithNumber(*byNumber, number, row)
                               : AccountRowWithNumber(list, number, row);
    if (other == 0) return true;
    plat::MsgBox(QStringLiteral("Il numero di conto vendita ") + number +
                     QStringLiteral(" è dato a due fornitori: ") +
                     plat::Trim(list(AccountColumn::Supplier, row)) + QStringLiteral(" e ") +
                     plat::Trim(list(AccountColumn::Supplier, other)) + QStringLiteral(".") + nl() +
                     QStringLiteral("Il conto vendita non è stato stampato: correggere la "
                                    "numerazione."),
                 plat::vbExclamation);
    return false;
}

} // namespace

bool PrintComposedAccount(const ComposedAccount& c, const AccountPrintOptions& options) {
    plat::ReplaceAnswers answers;
    std::vector<SummaryWrite> writes;
    return mayPrint(c, options) && mayReplaceSummaries(answers, {&c}, notPrinted()) &&
           recordAccounts({&c}, options, &writes) && putOnPaper(c, options, writes.front());
}

AccountRunResult PrintEveryAccount(const TextTable& list, const QList<int>& rows, bool manual,
                                   const AccountPrintOptions& options,
                                   const std::function<void(int row)>& showing) {
    AccountRunResult result;
    // The day book's rows by supplier or by account number, and the
    // suppliers' registry by name, found once for the whole run.
    std::optional<SupplierRowIndex> index;
    std::optional<AccountNumberRowIndex> numberIndex;
    std::optional<SupplierRegistryIndex> supplierIndex;
    AccountPrintOptions each = options;
    if (!each.supplierIndex) each.supplierIndex = &supplierIndex.emplace(Data().Suppliers);
    if (!manual && !each.rowIndex) each.rowIndex = &index.emplace(Data().DayBookTable);
    if (manual && !each.numberIndex) each.numberIndex = &numberIndex.emplace(Data().DayBookTable);

    // Every account composed and asked about before anything changes; one
    // refused or cancelled is left out, the others go on.
    std::vector<ComposedAccount> composed;
    QList<int> printable;
    QList<qint32> atOrBelowLast;
    composed.reserve(size_t(rows.size()));
    const RowsByNumber byNumber = manual ? RowsByNumber() : rowsByNumber(list);
    for (int row : rows) {
        if (row < 1 || row > list.rowCount()) continue;
        if (!manual && !numberAlone(list, row, &byNumber)) {
            result.allDone = false;
            continue;
        }
        ComposedAccount c =
            ComposeAccount(Data().DayBookTable, list.row(row).toList(), manual, each);
        if (!mayPrint(c, each, &atOrBelowLast)) {
            result.allDone = false;
            continue;
        }
        composed.push_back(std::move(c));
        printable.append(row);
    }
    if (composed.empty()) return result;
    // The numbers at or below the last issued, in one question for the run.
    QStringList takers; // the accounts that take those numbers
    for (const ComposedAccount& c : composed)
        if (atOrBelowLast.contains(AccountNumberValue(column(c.accountRow, AccountColumn::Number))))
            takers << AccountNamed(column(c.accountRow, AccountColumn::Number),
                                   column(c.accountRow, AccountColumn::Date), c.supplier);
    if (!ConfirmAccountNumbersAtOrBelowLast(atOrBelowLast, takers)) {
        result.allDone = false;
        return result;
    }

    std::vector<const ComposedAccount*> all;
    for (const ComposedAccount& c : composed)
        all.push_back(&c);
    plat::ReplaceAnswers answers;
    if (!mayReplaceSummaries(answers, all,
                             QStringLiteral("Nessun conto vendita è stato stampato o salvato."))) {
        result.allDone = false;
        return result;
    }
    std::vector<SummaryWrite> writes;
    if (!recordAccounts(all, each, &writes)) {
        result.allDone = false;
        return result;
    }
    SummaryFirstLines summaries;
    for (size_t i = 0; i < composed.size(); ++i) {
        if (showing) showing(printable[qsizetype(i)]);
        if (putOnPaper(composed[i], each, writes[i], &summaries)) {
            result.printed.append(printable[qsizetype(i)]);
            result.last = composed[i].account;
        } else {
            result.allDone = false;
        }
    }
    return result;
}

bool PrintListedAccount(const TextTable& list, int row, const AccountPrintOptions& options,
                        ComposedAccount* composed, const TextTable* book) {
    if (row < 1 || row > list.rowCount() || !numberAlone(list, row)) return false;
    const ComposedAccount c =
        ComposeAccount(book ? *book : Data().DayBookTable, list.row(row).toList(), false, options);
    if (composed) *composed = c;
    return PrintComposedAccount(c, options);
}

bool PrintManualAccount(const QStringList& accountRow, const AccountPrintOptions& options,
                        ComposedAccount* composed) {
    const ComposedAccount c = ComposeAccount(Data().DayBookTable, accountRow, true, options);
    if (composed) *composed = c;
    return PrintComposedAccount(c, options);
}
