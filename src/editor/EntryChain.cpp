#include "editor/EntryChain.h"

#include "editor/EntryRules.h"

#include <algorithm>

namespace {

using namespace box;

const std::vector<int> kChain = {
    Supplier,      CustomerName, CustomerCode, Species,      Zone,   Origin, FishingGear, Size,
    PhysicalState, Processing,   Presentation, FirstLanding, Weight, Price,  Lot,         Packages};

} // namespace

const std::vector<int>& EntryChainBoxes() {
    return kChain;
}

bool IsChainBox(int b) {
    return std::find(kChain.begin(), kChain.end(), b) != kChain.end();
}

std::vector<int> ForwardCandidates(int b) {
    if (b == Packages) return {Supplier, CustomerName, CustomerCode};
    if (b == Supplier) return {CustomerName, CustomerCode};
    const auto at = std::find(kChain.begin(), kChain.end(), b);
    if (at == kChain.end()) return {};
    // The boxes after it, up to the lot; the packages box closes the walk.
    return std::vector<int>(at + 1, kChain.end() - 1);
}

int NextFieldTarget(int b, const std::function<bool(int)>& skipped) {
    if (!IsChainBox(b)) return -1;
    for (int k : ForwardCandidates(b))
        if (!skipped(k)) return k;
    if (b == Supplier || b == Packages) return -1;
    return Packages;
}

int PreviousFieldTarget(int b, bool customerCodeEnabled) {
    switch (b) {
    case Supplier:
        return Packages;
    case CustomerName:
    case CustomerCode:
        return Supplier;
    case Species:
        return customerCodeEnabled ? CustomerCode : CustomerName;
    default:
        break;
    }
    const auto at = std::find(kChain.begin(), kChain.end(), b);
    if (at == kChain.end()) return -1;
    return *(at - 1);
}

bool TakesListEntry(int b, const QString& typed) {
    const bool party = b == Supplier || b == CustomerName || b == CustomerCode;
    return !party || !typed.trimmed().isEmpty();
}

bool HasLookupList(int b) {
    switch (b) {
    case Supplier:
    case CustomerName:
    case CustomerCode:
    case Species:
    case Zone:
    case Origin:
    case FishingGear:
    case Size:
    case PhysicalState:
    case Processing:
    case Presentation:
    case FirstLanding:
        return true;
    default:
        return false;
    }
}

EnterAction EnterActionFor(int b, bool listShown) {
    switch (b) {
    case Supplier:
        return EnterAction::SupplierLot;
    case CustomerName:
        return EnterAction::CodeFromName;
    case CustomerCode:
        return EnterAction::NameFromCode;
    case Species:
        return listShown ? EnterAction::SpeciesFields : EnterAction::StepForward;
    case Weight:
    case Price:
    case Lot:
        return listShown ? EnterAction::HideListStepForward : EnterAction::StepForward;
    case Allergens:
        return EnterAction::Nothing;
    default:
        // The other boxes with a list step forward like the weight box.
        if (HasLookupList(b))
            return listShown ? EnterAction::HideListStepForward : EnterAction::StepForward;
        return EnterAction::NextIndex;
    }
}

TypedCharAction FilterTypedChar(int b, QChar ch, const QString& boxText, QChar decimal) {
    if (ch == u'\b' || ch == u'\t' || ch == u'\r' || ch == u'\n') return TypedCharAction::Accept;
    const bool digit = ch >= u'0' && ch <= u'9';
    // "." or "," types the decimal character, the first time. Any other key,
    // and a second separator, is entered as typed: a text that is no number
    // stays in the box as the agent wrote it and the add refuses it, telling
    // why, instead of taking it for another number ("1e3" for 1,3, "12 kg"
    // for 12, "1.234,5" for 1,2345).
    auto numberKey = [&] {
        if (digit) return TypedCharAction::Accept;
        if ((ch == u'.' || ch == u',') && !boxText.contains(decimal))
            return TypedCharAction::Decimal;
        return TypedCharAction::AsTyped;
    };
    switch (b) {
    case Weight:
    case AdvanceExpenses:
        return numberKey();
    case Price:
        if (ch == u'-') return TypedCharAction::CreditNote;
        // The mark of a price per package leaves the number as it is.
        if (ch == u'c' || ch == u'C') return TypedCharAction::Accept;
        return numberKey();
    case Packages:
    case AccountNumber:
        return digit ? TypedCharAction::Accept : TypedCharAction::Refuse;
    default:
        return TypedCharAction::Accept;
    }
}
