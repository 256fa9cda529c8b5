#include "editor/AddRow.h"

#include "platform/Vb.h"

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

void FillConsignmentBoxes(EntryBoxes& b, bool editConsignment, RowAction action) {
    using namespace box;
    if (editConsignment) {
        if (b[AdvanceExpenses].isEmpty()) b[AdvanceExpenses] = QStringLiteral("0");
        if (b[Commission].isEmpty()) b[Commission] = QStringLiteral("0");
        if (b[AccountNumber].isEmpty()) b[AccountNumber] = QStringLiteral("9999");
        if (b[ControlMark].isEmpty()) b[ControlMark] = QStringLiteral("no");
        return;
    }
    b[Weight] = b[Weight].trimmed();
    if (action == RowAction::Modify) b[Price] = b[Price].trimmed();
    b[AccountNumber] = QStringLiteral("-");
    b[AccountDate] = QStringLiteral("-");
    bool priceKeepsReference = false;
    if (action == RowAction::Add) {
        priceKeepsReference = plat::Val(b[Price]) < 0;
    } else {
        double price = 0;
        priceKeepsReference = !(plat::ToDouble(b[Price], &price) && price > 0);
    }
    if (!priceKeepsReference) b[AccountReference] = QStringLiteral("-");
    b[AdvanceExpenses] = QStringLiteral("0");
    b[ControlMark] = QStringLiteral("no");
    if (action == RowAction::Add) FindSupplierAccountNumber(b);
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
