#include "editor/AddRow.h"

#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "editor/RowStore.h"
#include "platform/Vb.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/SaleNumbers.h"

#include <algorithm>

AddStart StartOfAdd(short validation, bool placeholderDay, bool addOffered) {
    if (validation == kEntryRefused) return AddStart::Refused;
    // The first sale of an empty day takes the placeholder's place.
    if (placeholderDay) return AddStart::ReplacePlaceholder;
    if (!addOffered) return AddStart::NotOffered;
    return AddStart::Add;
}

QString AddRowErrorText() {
    return QStringLiteral("Dati errati o incompleti (o cliente escluso)");
}

void FillConsignmentBoxes(EntryBoxes& b, bool editConsignment, RowAction action, int modifiedRow) {
    using namespace box;
    if (editConsignment) {
        if (b[AdvanceExpenses].isEmpty()) b[AdvanceExpenses] = QStringLiteral("0");
        if (b[Commission].isEmpty()) b[Commission] = QStringLiteral("0");
        if (b[AccountNumber].isEmpty())
            b[AccountNumber] = QString::number(NotNumberedMarkOf(IssuedKind::ConsignmentAccount));
        if (b[ControlMark].isEmpty()) b[ControlMark] = QStringLiteral("no");
        return;
    }
    b[Weight] = b[Weight].trimmed();
    if (action == RowAction::Modify) b[Price] = b[Price].trimmed();
    b[AccountNumber] = QStringLiteral("-");
    b[AccountDate] = QStringLiteral("-");
    // A credit-note line keeps the invoice it refers to. A new line's price
    // may still carry its per-package mark ("-12c"): it is read without it.
    QString priceText = b[Price].trimmed();
    if (action == RowAction::Add && IsCasePrice(priceText)) priceText.chop(1);
    // A new line keeps it when it is a credit note's; a corrected one
    // unless it is a sale at a price read above 0 (a credit note's price
    // never is).
    double price = 0;
    const bool priceKeepsReference = action == RowAction::Add
                                         ? IsCreditNotePrice(priceText)
                                         : !(ReadSaleNumber(priceText, &price) && price > 0);
    if (!priceKeepsReference) b[AccountReference] = QStringLiteral("-");
    b[AdvanceExpenses] = QStringLiteral("0");
    b[ControlMark] = QStringLiteral("no");
    const TextTable& book = Data().DayBookTable;
    if (action == RowAction::Modify && modifiedRow >= 1 && modifiedRow <= book.rowCount() &&
        book.fieldCount() >= DayField::ControlMark &&
        plat::CompareText(plat::Trim(book(DayField::Supplier, modifiedRow)),
                          plat::Trim(b[Supplier])) == 0) {
        // A corrected line stays in the account it was sold in: the account
        // keeps its number, date and expenses, so a printed account is never
        // split into a new one by a correction.
        for (int field : {DayField::AccountNumber, DayField::AccountDate, DayField::AdvanceExpenses,
                          DayField::ControlMark})
            b[size_t(EditorBoxOf(field))] = book(field, modifiedRow);
        return;
    }
    // A new line, or a line moved to another supplier, joins the supplier's
    // account of the day.
    FindSupplierAccountNumber(b);
}

void ClearForNextLine(EntryBoxes& b, const NextLineRules& rules) {
    using namespace box;
    b[Comment].clear();
    if (rules.clearCustomer) {
        b[CustomerName].clear();
        b[CustomerCode].clear();
    }
    if (rules.clearWeight && !rules.keepWeight) b[Weight].clear();
    if (rules.clearPrice && !rules.keepPrice) b[Price].clear();
    const std::pair<bool, int> kept[] = {{rules.keepLot, Lot},
                                         {rules.keepFishingGear, FishingGear},
                                         {rules.keepSize, Size},
                                         {rules.keepPhysicalState, PhysicalState},
                                         {rules.keepProcessing, Processing},
                                         {rules.keepPresentation, Presentation},
                                         {rules.keepFirstLanding, FirstLanding}};
    for (const auto& [keep, k] : kept)
        if (!keep) b[size_t(k)].clear();
}

void PrepareAddedRow(EntryBoxes& b, bool editConsignment) {
    BuildMergeCodes(b);
    b[box::TransportDocNumber].clear();
    b[box::InvoiceNumber].clear();
    FillConsignmentBoxes(b, editConsignment, RowAction::Add);
}

AddedRow StoreAddedRow(EntryBoxes& b, bool autoNumber) {
    AddedRow added;
    ConvertCasePrice(b);
    // The number is given before anything changes: a refused number leaves
    // the day book as it was. A number that cannot be given because the
    // last one cannot be read refuses nothing: the sale is stored without
    // it and gets it once the counter is read again.
    if (autoNumber && SaleNumberOr0(b[box::Price]) > 0 &&
        !AssignTransportDocNumber(b, b[box::CustomerCode]))
        return added;
    // A line added to a customer's invoice or credit note of the day takes
    // the number that document carries.
    b[box::InvoiceNumber] =
        CustomerDocumentNumberOfDay(b[box::CustomerCode], IsCreditNotePrice(b[box::Price]));
    added.listLinesBefore = Sinks().dayList->count();
    added.row = AppendEmptyDayBookRow();
    added.autoSaveDue = CountAdditionForAutoSave();
    StoreDayBookRow(b, added.row);
    Data().DayBookChanged = true;
    added.stored = true;
    return added;
}

QString TransportNumberRefusedText() {
    return NumberPastHighestText(NumberCounter::TransportDoc,
                                 qint64(std::max(HighestTransportDocNumberOfDay(),
                                                 LastNumberOf(NumberCounter::TransportDoc))) +
                                     1,
                                 HighestNumberOf(NumberCounter::TransportDoc)) +
           Vals().NewLine +
           QStringLiteral("La riga non è stata registrata: togliere la spunta a #DDT automatico "
                          "per registrarla senza numero.");
}

NextLineRules NextLineRulesFromSettings() {
    const SettingsRecord& s = Settings();
    NextLineRules next;
    next.clearCustomer = s.ClearCustomer == kTrue;
    next.clearWeight = s.ClearWeight == kTrue;
    next.clearPrice = s.ClearPrice == kTrue;
    return next;
}
